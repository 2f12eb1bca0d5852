#include "ZipArchiv.h"

#include "BezpecneSoubory.h"
#include "Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

namespace ZipArchiv {

namespace {

// Tells `sledovani` the step and the bytes done: `podil` of the step's `delka` bytes after `pred`.
void Hlas(const TSledovani& sledovani, TFaze faze, qint64 pred, double podil, qint64 delka, qint64 celkem) {
    if (sledovani.prubeh)
        sledovani.prubeh(faze, pred + qint64(podil * double(delka)), celkem);
}

bool Zruseno(const TSledovani& sledovani) {
    return sledovani.zruseno && sledovani.zruseno();
}

} // namespace

TSelhani ZalohujSoubor(const QString& soubor, const QString& archiv, const TSledovani& sledovani,
                       const QString& heslo) {
    const QFileInfo info(soubor);
    if (!info.isFile()) // an archive without the database would be no backup
        return ZapisArchivu::Selhani(
            ZapisArchivu::TDuvod::Jiny,
            QStringLiteral("soubor databáze %1 neexistuje").arg(QDir::toNativeSeparators(soubor)));
    const qint64 velikost = info.size();
    const qint64 celkem = 2 * velikost;
    ZapisArchivu::TSledovani zapis;
    zapis.zapis = {[&](double podil) { Hlas(sledovani, TFaze::Komprese, 0, podil, velikost, celkem); },
                   sledovani.zruseno};
    zapis.overeni = {
        [&](double podil) { Hlas(sledovani, TFaze::Overeni, velikost, podil, velikost, celkem); },
        sledovani.zruseno};
    zapis.dokonceni = [&] { Hlas(sledovani, TFaze::Dokonceni, celkem, 0, 0, celkem); };
    try {
        Hlas(sledovani, TFaze::Komprese, 0, 0, velikost, celkem);
        if (ZapisArchivu::Zapis(archiv, {soubor}, false, zapis, heslo).size() != 1)
            return ZapisArchivu::Selhani(ZapisArchivu::TDuvod::Jiny);
    } catch (const ZapisArchivu::EZapis& e) {
        return e.Selhani(); // also when stopped
    }
    return {};
}

TSelhani ObnovSoubor(const QString& archiv, const QString& jmenoSouboru, const QString& slozka,
                     const TSledovani& sledovani, const QString& heslo) {
    using ZapisArchivu::TDuvod;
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
            return ZapisArchivu::Selhani(TDuvod::CiziSoubor,
                                         QStringLiteral("archiv neobsahuje soubor %1").arg(jmenoSouboru));
        // An encrypted entry without a password is refused before any file is made.
        if (Zip::Zasifrovany(za.get(), *nalezeny) && heslo.isEmpty())
            return ZapisArchivu::Selhani(TDuvod::SpatneHeslo);
        Zip::NastavHeslo(za.get(), heslo);

        // Written beside the target, owner-only (or as private as a file it replaces), flushed and
        // renamed into place only when whole; without that the temporary file is removed.
        BezpecneSoubory::TNovySoubor cil(QDir(slozka).filePath(jmenoSouboru));
        if (!cil.Otevri())
            return ZapisArchivu::ZChybySystemu(cil.Chyba().kod, cil.Chyba().text);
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
                    throw ZapisArchivu::EZapis(ZapisArchivu::ZChybySystemu(errno, cil.Chyba().text));
            },
            rozbaleni);
        // Stopped before the file takes its place: the temporary file goes, the folder stays as it was.
        if (Zruseno(sledovani))
            return ZapisArchivu::Selhani(TDuvod::Zruseno);
        Hlas(sledovani, TFaze::Dokonceni, velikost, 0, 0, velikost);
        if (!cil.Potvrd())
            return ZapisArchivu::ZChybySystemu(cil.Chyba().kod, cil.Chyba().text);
        return {};
    } catch (const Zip::EZip& e) {
        return ZapisArchivu::ZChybyZipu(e);
    } catch (const ZapisArchivu::EZapis& e) {
        return e.Selhani();
    }
}

} // namespace ZipArchiv
