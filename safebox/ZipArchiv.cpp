#include "ZipArchiv.h"

#include "Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>

#include <filesystem>
#include <optional>
#include <system_error>

namespace ZipArchiv {

namespace {

std::filesystem::path SystemovaCesta(const QString& cesta) {
#ifdef _WIN32
    return std::filesystem::path(cesta.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(cesta).toStdString());
#endif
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

// Opens the archive just written, makes sure it holds exactly the entry `jmeno` and reads it through once.
bool ProverArchiv(const QString& archiv, const QByteArray& jmeno) {
    const Zip::TArchiv za = Zip::Otevri(archiv, ZIP_RDONLY | ZIP_CHECKCONS);
    if (zip_get_num_entries(za.get(), 0) != 1)
        return false;
    zip_stat_t stav;
    zip_stat_init(&stav);
    const zip_uint64_t potrebne = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
    if (zip_stat_index(za.get(), 0, 0, &stav) < 0 || (stav.valid & potrebne) != potrebne ||
        jmeno != stav.name)
        return false;
    Zip::PrectiZaznam(za.get(), 0, {});
    return true;
}

} // namespace

bool ZalohujSoubor(const QString& soubor, const QString& archiv) {
    const QFileInfo info(soubor);
    if (!info.isFile())
        return false; // an archive without the database would be no backup
    const QString docasny = DocasneJmeno(archiv);
    if (docasny.isEmpty())
        return false;
    auto uklid = qScopeGuard([&docasny] { QFile::remove(docasny); });
    try {
        if (Zip::PridejSoubory(docasny, ZIP_CREATE | ZIP_TRUNCATE, {soubor}).size() != 1 ||
            !ProverArchiv(docasny, info.fileName().toUtf8()))
            return false;
    } catch (const Zip::EZip&) {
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
    try {
        const Zip::TArchiv za = Zip::Otevri(archiv, ZIP_RDONLY); // fails on no zip, or one cut short
        const zip_int64_t pocet = zip_get_num_entries(za.get(), 0);
        std::optional<zip_uint64_t> nalezeny;
        for (zip_int64_t i = 0; i < pocet; ++i) {
            const char* ulozene = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            // With several such entries the last one counts, as if each had overwritten the one before.
            if (ulozene &&
                Zip::HoleJmeno(QString::fromUtf8(ulozene)).compare(jmenoSouboru, Qt::CaseInsensitive) == 0)
                nalezeny = zip_uint64_t(i);
        }
        if (!nalezeny)
            return false;

        // QSaveFile writes beside the target and renames only on commit(); without it the temporary
        // is removed.
        QSaveFile cil(QDir(slozka).filePath(jmenoSouboru));
        if (!cil.open(QIODevice::WriteOnly))
            return false;
        Zip::PrectiZaznam(za.get(), *nalezeny, [&cil](const char* data, qint64 delka) {
            if (cil.write(data, delka) != delka)
                throw Zip::EZip(cil.errorString());
        });
        return cil.commit();
    } catch (const Zip::EZip&) {
        return false;
    }
}

} // namespace ZipArchiv
