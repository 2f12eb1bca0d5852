#include "ZipArchiv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace ZipArchiv {

namespace {

struct ZahodArchiv {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using Archiv = std::unique_ptr<zip_t, ZahodArchiv>;

struct ZavriZaznam {
    void operator()(zip_file_t* zf) const { zip_fclose(zf); }
};
using Zaznam = std::unique_ptr<zip_file_t, ZavriZaznam>;

// libzip takes file names as UTF-8 on Windows and as the local 8-bit encoding elsewhere.
QByteArray ZipCesta(const QString& cesta) {
#ifdef _WIN32
    return QDir::toNativeSeparators(cesta).toUtf8();
#else
    return QFile::encodeName(cesta);
#endif
}

std::filesystem::path SystemovaCesta(const QString& cesta) {
#ifdef _WIN32
    return std::filesystem::path(cesta.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(cesta).toStdString());
#endif
}

// The stored name without any folder stored with it (archives made on Windows may use "\").
QString HoleJmeno(const QString& ulozene) {
    const qsizetype oddelovac = std::max(ulozene.lastIndexOf(u'/'), ulozene.lastIndexOf(u'\\'));
    return ulozene.mid(oddelovac + 1);
}

// A name beside `archiv` that no file has yet; the archive is built there before it replaces `archiv`.
QString DocasneJmeno(const QString& archiv) {
    for (int pokus = 0; pokus < 16; ++pokus) {
        const QString jmeno =
            archiv +
            QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        if (!QFileInfo::exists(jmeno))
            return jmeno;
    }
    return {};
}

// Reads the entry `index` through to its end and hands the data to `prijemce` (may be empty). libzip
// checks the entry's CRC when the end is reached, so true means the whole entry came out undamaged.
bool PrectiZaznam(zip_t* za, zip_uint64_t index, const std::function<bool(const char*, qint64)>& prijemce) {
    zip_stat_t stav;
    zip_stat_init(&stav);
    if (zip_stat_index(za, index, 0, &stav) < 0 || !(stav.valid & ZIP_STAT_SIZE))
        return false;
    Zaznam zaznam(zip_fopen_index(za, index, 0));
    if (!zaznam)
        return false;
    std::vector<char> blok(64 * 1024);
    zip_uint64_t celkem = 0;
    for (;;) {
        const zip_int64_t precteno = zip_fread(zaznam.get(), blok.data(), blok.size());
        if (precteno < 0)
            return false; // damaged data or wrong CRC
        if (precteno == 0)
            break;
        celkem += zip_uint64_t(precteno);
        if (prijemce && !prijemce(blok.data(), precteno))
            return false;
    }
    return celkem == stav.size && zip_fclose(zaznam.release()) == 0;
}

// Writes `archiv` afresh with the one entry `jmeno` holding the file `soubor`, compressed by `metoda`.
bool ZapisArchiv(const QString& archiv, const QString& soubor, const QByteArray& jmeno, zip_int32_t metoda) {
    int kod = 0;
    Archiv za(zip_open(ZipCesta(archiv).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod));
    if (!za)
        return false;
    // length 0: the file up to its end
    zip_source_t* zdroj = zip_source_file(za.get(), ZipCesta(soubor).constData(), 0, 0);
    if (!zdroj)
        return false;
    const zip_int64_t index = zip_file_add(za.get(), jmeno.constData(), zdroj, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(zdroj);
        return false;
    }
    if (zip_set_file_compression(za.get(), zip_uint64_t(index), metoda, 0) < 0)
        return false;
    if (zip_close(za.get()) < 0)
        return false; // the handle stays valid and is discarded
    za.release();
    return true;
}

// Opens the archive just written, makes sure it holds exactly the entry `jmeno` and reads it through once.
std::optional<zip_stat_t> ProverArchiv(const QString& archiv, const QByteArray& jmeno) {
    int kod = 0;
    Archiv za(zip_open(ZipCesta(archiv).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &kod));
    if (!za || zip_get_num_entries(za.get(), 0) != 1)
        return std::nullopt;
    zip_stat_t stav;
    zip_stat_init(&stav);
    const zip_uint64_t potrebne = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
    if (zip_stat_index(za.get(), 0, 0, &stav) < 0 || (stav.valid & potrebne) != potrebne ||
        jmeno != stav.name)
        return std::nullopt;
    if (!PrectiZaznam(za.get(), 0, {}))
        return std::nullopt;
    return stav;
}

} // namespace

bool ZalohujSoubor(const QString& soubor, const QString& archiv) {
    const QFileInfo info(soubor);
    if (!info.isFile())
        return false; // an archive without the database would be no backup
    const QByteArray jmeno = info.fileName().toUtf8();
    const QString docasny = DocasneJmeno(archiv);
    if (docasny.isEmpty())
        return false;
    auto uklid = qScopeGuard([&docasny] { QFile::remove(docasny); });

    std::optional<zip_stat_t> stav;
    if (!ZapisArchiv(docasny, soubor, jmeno, ZIP_CM_DEFLATE) || !(stav = ProverArchiv(docasny, jmeno)))
        return false;
    if (stav->comp_size >= stav->size) {
        // deflate did not pay off: keep the file stored as it is
        if (!ZapisArchiv(docasny, soubor, jmeno, ZIP_CM_STORE) || !ProverArchiv(docasny, jmeno))
            return false;
    }

    // Only a complete, checked archive replaces the previous one of the same name.
    std::error_code chyba;
    std::filesystem::rename(SystemovaCesta(docasny), SystemovaCesta(archiv), chyba);
    if (chyba)
        return false;
    uklid.dismiss();
    return true;
}

bool ObnovSoubor(const QString& archiv, const QString& jmenoSouboru, const QString& slozka) {
    int kod = 0;
    Archiv za(zip_open(ZipCesta(archiv).constData(), ZIP_RDONLY, &kod));
    if (!za)
        return false; // not a zip archive, or cut short
    const zip_int64_t pocet = zip_get_num_entries(za.get(), 0);
    std::optional<zip_uint64_t> nalezeny;
    for (zip_int64_t i = 0; i < pocet; ++i) {
        const char* ulozene = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // With several such entries the last one counts, as if each had overwritten the one before.
        if (ulozene && HoleJmeno(QString::fromUtf8(ulozene)).compare(jmenoSouboru, Qt::CaseInsensitive) == 0)
            nalezeny = zip_uint64_t(i);
    }
    if (!nalezeny)
        return false;

    // QSaveFile writes beside the target and renames only on commit(); without it the temporary is removed.
    QSaveFile cil(QDir(slozka).filePath(jmenoSouboru));
    if (!cil.open(QIODevice::WriteOnly))
        return false;
    const bool precteno = PrectiZaznam(za.get(), *nalezeny, [&cil](const char* data, qint64 delka) {
        return cil.write(data, delka) == delka;
    });
    if (!precteno) {
        cil.cancelWriting();
        return false;
    }
    return cil.commit();
}

} // namespace ZipArchiv
