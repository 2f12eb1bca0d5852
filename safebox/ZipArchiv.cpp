#include "ZipArchiv.h"

#include "BezpecneSoubory.h"
#include "Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <optional>

namespace ZipArchiv {

namespace {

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

    // Only a complete, checked archive that is on the disk replaces the previous one of the same
    // name, by a rename (never a copy); the folder is flushed after it.
    if (BezpecneSoubory::Synchronizuj(docasny).JeChyba() ||
        BezpecneSoubory::PresunSNahrazenim(docasny, archiv).JeChyba())
        return false;
    uklid.dismiss();
    return !BezpecneSoubory::SynchronizujSlozku(QFileInfo(archiv).absolutePath()).JeChyba();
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

        // Written beside the target, owner-only (or as private as a file it replaces), flushed and
        // renamed into place only when whole; without that the temporary file is removed.
        BezpecneSoubory::TNovySoubor cil(QDir(slozka).filePath(jmenoSouboru));
        if (!cil.Otevri())
            return false;
        Zip::PrectiZaznam(za.get(), *nalezeny, [&cil](const char* data, qint64 delka) {
            if (!cil.Zapis(data, delka))
                throw Zip::EZip(cil.Chyba().text);
        });
        return cil.Potvrd();
    } catch (const Zip::EZip&) {
        return false;
    }
}

} // namespace ZipArchiv
