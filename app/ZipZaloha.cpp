#include "ZipZaloha.h"
#include "Chyba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace ZipZaloha {

namespace {

struct ZahodArchiv {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using Archiv = std::unique_ptr<zip_t, ZahodArchiv>;

// libzip takes file names as UTF-8 on Windows and in the local 8-bit encoding elsewhere.
QByteArray ZipCesta(const QString& cesta) {
#ifdef _WIN32
    return QDir::toNativeSeparators(cesta).toUtf8();
#else
    return QFile::encodeName(cesta);
#endif
}

EChyba Chyba(const QString& archiv, zip_error_t* chyba) {
    return EChyba(
        QStringLiteral("Nepodařilo se zapsat archiv %1: %2")
            .arg(QDir::toNativeSeparators(archiv), QString::fromLocal8Bit(zip_error_strerror(chyba))),
        zip_error_code_zip(chyba));
}

EChyba Chyba(const QString& archiv, zip_t* za) {
    return Chyba(archiv, zip_get_error(za));
}

Archiv Otevri(const QString& archiv, int priznaky) {
    int kod = 0;
    Archiv za(zip_open(ZipCesta(archiv).constData(), priznaky, &kod));
    if (!za) {
        zip_error_t chyba;
        zip_error_init_with_code(&chyba, kod);
        EChyba e = Chyba(archiv, &chyba);
        zip_error_fini(&chyba);
        throw e;
    }
    return za;
}

// zip_close writes to a temporary file beside the archive and renames it over the archive.
void Zavri(const QString& archiv, Archiv& za) {
    if (zip_close(za.get()) < 0)
        throw Chyba(archiv, za.get()); // the handle stays valid and is discarded
    za.release();
}

} // namespace

QStringList PridejSoubory(const QString& archiv, const QString& slozka, const QString& maska) {
    Archiv za = Otevri(archiv, ZIP_CREATE);
    QStringList pridane;
    const QFileInfoList soubory =
        QDir(slozka).entryInfoList({maska}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& soubor : soubory) {
        const QByteArray jmeno = soubor.fileName().toUtf8();
        if (zip_name_locate(za.get(), jmeno.constData(), 0) >= 0)
            continue; // the archive keeps the copy it holds
        // length 0: the file up to its end, read when the archive is written
        zip_source_t* zdroj = zip_source_file(za.get(), ZipCesta(soubor.filePath()).constData(), 0, 0);
        if (!zdroj)
            throw Chyba(archiv, za.get());
        const zip_int64_t index = zip_file_add(za.get(), jmeno.constData(), zdroj, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(zdroj);
            throw Chyba(archiv, za.get());
        }
        if (zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0)
            throw Chyba(archiv, za.get());
        pridane << soubor.fileName();
    }
    Zavri(archiv, za);
    if (pridane.isEmpty())
        return pridane;

    // Entries that deflate did not make smaller are stored instead; libzip recompresses them from
    // the archive just written, which stays in place until the new one is complete.
    za = Otevri(archiv, 0);
    bool zmeneno = false;
    for (const QString& jmeno : std::as_const(pridane)) {
        const zip_int64_t index = zip_name_locate(za.get(), jmeno.toUtf8().constData(), 0);
        zip_stat_t stav;
        zip_stat_init(&stav);
        if (index < 0 || zip_stat_index(za.get(), zip_uint64_t(index), 0, &stav) < 0)
            throw Chyba(archiv, za.get());
        if (stav.comp_method != ZIP_CM_STORE && stav.comp_size >= stav.size) {
            if (zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)
                throw Chyba(archiv, za.get());
            zmeneno = true;
        }
    }
    if (zmeneno)
        Zavri(archiv, za);
    return pridane;
}

} // namespace ZipZaloha
