#include "ZipRozbal.h"

#include "Chyba.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <zip.h>

#include <memory>

namespace {

struct TZavriArchiv {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using TArchiv = std::unique_ptr<zip_t, TZavriArchiv>;

struct TZavriPolozku {
    void operator()(zip_file_t* zf) const { zip_fclose(zf); }
};
using TPolozka = std::unique_ptr<zip_file_t, TZavriPolozku>;

QString TextChyby(int kod) {
    zip_error_t chyba;
    zip_error_init_with_code(&chyba, kod);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&chyba));
    zip_error_fini(&chyba);
    return text;
}

[[noreturn]] void ChybaPolozky(const QString& archiv, const QString& jmeno, const QString& duvod) {
    throw EChyba(
        QStringLiteral("Soubor %1 z archivu %2 se nepodařilo rozbalit: %3").arg(jmeno, archiv, duvod));
}

} // namespace

QString HoleJmenoPolozky(const QString& ulozeneJmeno) {
    const qsizetype lomitko =
        std::max(ulozeneJmeno.lastIndexOf(QLatin1Char('/')), ulozeneJmeno.lastIndexOf(QLatin1Char('\\')));
    return ulozeneJmeno.mid(lomitko + 1);
}

bool JeStrankaReportu(const QString& holeJmeno) {
    return holeJmeno.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
}

QStringList RozbalStranky(const QString& archiv, const QString& cil) {
    int kod = ZIP_ER_OK;
    const TArchiv za(zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &kod));
    if (!za)
        throw EChyba(QStringLiteral("Archiv %1 se nepodařilo otevřít: %2").arg(archiv, TextChyby(kod)));

    QString slozka = cil;
    if (!slozka.endsWith(QLatin1Char('/')))
        slozka += QLatin1Char('/');
    if (!QDir().mkpath(slozka))
        throw EChyba(QStringLiteral("Složku %1 se nepodařilo vytvořit.").arg(slozka));

    QStringList zapsane;
    const zip_int64_t pocet = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < pocet; ++i) {
        const char* ulozene = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!ulozene)
            throw EChyba(QStringLiteral("Archiv %1 se nepodařilo přečíst: %2")
                             .arg(archiv, QString::fromLocal8Bit(zip_strerror(za.get()))));
        // Only the bare name is used, so no stored folder (nor "..") can lead outside `cil`.
        const QString jmeno = HoleJmenoPolozky(QString::fromUtf8(ulozene));
        if (!JeStrankaReportu(jmeno))
            continue;

        const TPolozka zf(zip_fopen_index(za.get(), zip_uint64_t(i), 0));
        if (!zf)
            ChybaPolozky(archiv, jmeno, QString::fromLocal8Bit(zip_strerror(za.get())));
        QSaveFile vystup(slozka + jmeno);
        if (!vystup.open(QIODevice::WriteOnly))
            ChybaPolozky(archiv, jmeno, vystup.errorString());
        char blok[64 * 1024];
        for (;;) {
            const zip_int64_t precteno = zip_fread(zf.get(), blok, sizeof blok);
            if (precteno < 0) // also a failed CRC check at the entry's end
                ChybaPolozky(archiv, jmeno, QString::fromLocal8Bit(zip_file_strerror(zf.get())));
            if (precteno == 0)
                break;
            if (vystup.write(blok, precteno) != precteno)
                ChybaPolozky(archiv, jmeno, vystup.errorString());
        }
        if (!vystup.commit())
            ChybaPolozky(archiv, jmeno, vystup.errorString());
        zapsane.removeAll(jmeno);
        zapsane.append(jmeno);
    }
    return zapsane;
}
