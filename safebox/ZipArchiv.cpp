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
bool ProverArchiv(const QString& archiv, const QByteArray& jmeno, const Zip::TSledovani& sledovani) {
    const Zip::TArchiv za = Zip::Otevri(archiv, ZIP_RDONLY | ZIP_CHECKCONS);
    if (zip_get_num_entries(za.get(), 0) != 1)
        return false;
    zip_stat_t stav;
    zip_stat_init(&stav);
    const zip_uint64_t potrebne = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
    if (zip_stat_index(za.get(), 0, 0, &stav) < 0 || (stav.valid & potrebne) != potrebne ||
        jmeno != stav.name)
        return false;
    Zip::PrectiZaznam(za.get(), 0, {}, sledovani);
    return true;
}

// Tells `sledovani` the step and the bytes done: `podil` of the step's `delka` bytes after `pred`.
void Hlas(const TSledovani& sledovani, TFaze faze, qint64 pred, double podil, qint64 delka, qint64 celkem) {
    if (sledovani.prubeh)
        sledovani.prubeh(faze, pred + qint64(podil * double(delka)), celkem);
}

bool Zruseno(const TSledovani& sledovani) {
    return sledovani.zruseno && sledovani.zruseno();
}

} // namespace

bool ZalohujSoubor(const QString& soubor, const QString& archiv, const TSledovani& sledovani) {
    const QFileInfo info(soubor);
    if (!info.isFile())
        return false; // an archive without the database would be no backup
    const qint64 velikost = info.size();
    const qint64 celkem = 2 * velikost;
    const Zip::TSledovani komprese{
        [&](double podil) { Hlas(sledovani, TFaze::Komprese, 0, podil, velikost, celkem); },
        sledovani.zruseno};
    const Zip::TSledovani overeni{
        [&](double podil) { Hlas(sledovani, TFaze::Overeni, velikost, podil, velikost, celkem); },
        sledovani.zruseno};
    const QString docasny = DocasneJmeno(archiv);
    if (docasny.isEmpty())
        return false;
    auto uklid = qScopeGuard([&docasny] { QFile::remove(docasny); });
    try {
        Hlas(sledovani, TFaze::Komprese, 0, 0, velikost, celkem);
        if (Zip::PridejSoubory(docasny, ZIP_CREATE | ZIP_TRUNCATE, {soubor}, komprese).size() != 1)
            return false;
        Hlas(sledovani, TFaze::Overeni, velikost, 0, velikost, celkem);
        if (!ProverArchiv(docasny, info.fileName().toUtf8(), overeni))
            return false;
    } catch (const Zip::EZip&) {
        return false; // also when stopped
    }
    if (Zruseno(sledovani))
        return false;
    Hlas(sledovani, TFaze::Dokonceni, celkem, 0, 0, celkem);

    // Only a complete, checked archive that is on the disk replaces the previous one of the same
    // name, by a rename (never a copy); the folder is flushed after it.
    if (BezpecneSoubory::Synchronizuj(docasny).JeChyba() ||
        BezpecneSoubory::PresunSNahrazenim(docasny, archiv).JeChyba())
        return false;
    uklid.dismiss();
    return !BezpecneSoubory::SynchronizujSlozku(QFileInfo(archiv).absolutePath()).JeChyba();
}

bool ObnovSoubor(const QString& archiv, const QString& jmenoSouboru, const QString& slozka,
                 const TSledovani& sledovani) {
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
        zip_stat_t stav;
        zip_stat_init(&stav);
        const qint64 velikost =
            zip_stat_index(za.get(), *nalezeny, 0, &stav) == 0 && (stav.valid & ZIP_STAT_SIZE)
                ? qint64(stav.size)
                : 0;
        const Zip::TSledovani rozbaleni{
            [&](double podil) { Hlas(sledovani, TFaze::Rozbaleni, 0, podil, velikost, velikost); },
            sledovani.zruseno};
        Hlas(sledovani, TFaze::Rozbaleni, 0, 0, velikost, velikost);
        Zip::PrectiZaznam(
            za.get(), *nalezeny,
            [&cil](const char* data, qint64 delka) {
                if (!cil.Zapis(data, delka))
                    throw Zip::EZip(cil.Chyba().text);
            },
            rozbaleni);
        // Stopped before the file takes its place: the temporary file goes, the folder stays as it was.
        if (Zruseno(sledovani))
            return false;
        Hlas(sledovani, TFaze::Dokonceni, velikost, 0, 0, velikost);
        return cil.Potvrd();
    } catch (const Zip::EZip&) {
        return false;
    }
}

} // namespace ZipArchiv
