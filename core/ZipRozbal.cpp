/*
 * Unpacks the report pages of a zip archive into one folder, within a bound on their number and on
 * the size of each. RozbalStranky walks the entries in archive order and writes each page through
 * its own QSaveFile. Pages over a bound are skipped with a message in the result, while a failure
 * of the archive or the disk ends the run with an EChyba. DuvodZip words libzip's error codes for
 * the user.
 */
#include "ZipRozbal.h"

#include "Chyba.h"
#include "Zip.h"

#include <QDir>
#include <QSaveFile>

namespace {

[[noreturn]] void ChybaPolozky(const QString& archiv, const QString& jmeno, const QString& duvod) {
    throw EChyba(
        QStringLiteral("Soubor %1 z archivu %2 se nepodařilo rozbalit: %3").arg(jmeno, archiv, duvod));
}

// The reasons a user meets with real archives; the rest are faults of the disk or of libzip.
QString CeskyDuvod(int kod) {
    switch (kod) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("Soubor není archiv zip.");
    case ZIP_ER_CRC:
        return QStringLiteral("Kontrolní součet nesouhlasí, data v archivu jsou poškozená.");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("Komprimovaná data v archivu jsou poškozená.");
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return QStringLiteral("Archiv je poškozený nebo neúplný.");
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("Archiv je zašifrovaný heslem, takový archiv nelze importovat.");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("Archiv je komprimovaný metodou, kterou program nepodporuje.");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("Archiv rozdělený do více souborů nelze importovat.");
    case ZIP_ER_NOENT:
        return QStringLiteral("Soubor neexistuje.");
    case ZIP_ER_OPEN:
        return QStringLiteral("Soubor nelze otevřít.");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("Soubor nelze přečíst.");
    case ZIP_ER_MEMORY:
        return QStringLiteral("Nedostatek paměti.");
    default:
        return QStringLiteral("Chyba při práci s archivem zip.");
    }
}

// Stops the reading of an entry that has passed the size bound.
struct TPrilisVelka {};

// The bound as the message states it: whole megabytes, else bytes.
QString Velikost(qint64 bajty) {
    // 52428800 gives "50 MB", while 1500000 is not a whole number of megabytes and gives "1500000
    // B".
    constexpr qint64 MB = 1024 * 1024;
    return bajty % MB == 0 ? QStringLiteral("%1 MB").arg(bajty / MB) : QStringLiteral("%1 B").arg(bajty);
}

} // namespace

QString DuvodZip(const Zip::EZip& chyba) {
    const QString cesky = CeskyDuvod(chyba.Kod());
    // The library's own text follows in brackets only when it adds something to the Czech reason.
    return chyba.Text().isEmpty() || chyba.Text() == cesky
               ? cesky
               : cesky + QStringLiteral(" (") + chyba.Text() + QLatin1Char(')');
}

bool JeStrankaReportu(const QString& holeJmeno) {
    // The name must end in ".htm" in any case: "A.HTM" passes, "a.html" does not.
    return holeJmeno.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
}

TRozbaleni RozbalStranky(const QString& archiv, const QString& cil, const TMezeRozbaleni& meze) {
    Zip::TArchiv za;
    try {
        za = Zip::Otevri(archiv, ZIP_RDONLY);
    } catch (const Zip::EZip& e) {
        throw EChyba(QStringLiteral("Archiv %1 se nepodařilo otevřít: %2").arg(archiv, DuvodZip(e)));
    }

    QString slozka = cil;
    // The file path is made below by joining folder and name, so the slash has to be there.
    if (!slozka.endsWith(QLatin1Char('/')))
        slozka += QLatin1Char('/');
    if (!QDir().mkpath(slozka))
        throw EChyba(QStringLiteral("Složku %1 se nepodařilo vytvořit.").arg(slozka));

    TRozbaleni vysledek;
    const auto prilisVelka = [&](const QString& jmeno) {
        vysledek.hlaseni << QStringLiteral("Soubor %1 z archivu %2 je větší než %3, nebude zpracován.")
                                .arg(jmeno, archiv, Velikost(meze.velikostStranky));
    };
    int rozbaleno = 0;
    QStringList vynechane;
    const zip_int64_t pocet = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < pocet; ++i) {
        QString jmeno;
        try {
            jmeno = Zip::HoleJmeno(Zip::JmenoZaznamu(za.get(), zip_uint64_t(i)));
        } catch (const Zip::EZip& e) {
            throw EChyba(QStringLiteral("Archiv %1 se nepodařilo přečíst: %2").arg(archiv, DuvodZip(e)));
        }
        if (!JeStrankaReportu(jmeno))
            continue;
        // Pages past the bound are still walked through, because the closing message gives their
        // count and the first name.
        if (rozbaleno >= meze.pocetStranek) {
            vynechane << jmeno;
            continue;
        }
        // Counted before the size check, so a page refused for its size uses up one of the allowed
        // places too.
        ++rozbaleno;

        // A size the archive states above the bound is refused before anything is written; the
        // count while writing catches a stated size that lies.
        zip_stat_t stav;
        zip_stat_init(&stav);
        // The stated size counts only when libzip marks it as valid; without it the check while
        // writing decides alone.
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &stav) == 0 && (stav.valid & ZIP_STAT_SIZE) &&
            stav.size > zip_uint64_t(meze.velikostStranky)) {
            prilisVelka(jmeno);
            continue;
        }

        // Until commit the data goes to a temporary file, so leaving by an exception keeps an
        // earlier file of this name intact. Pages committed before a failure stay in the folder.
        QSaveFile vystup(slozka + jmeno);
        if (!vystup.open(QIODevice::WriteOnly))
            ChybaPolozky(archiv, jmeno, vystup.errorString());
        qint64 zapsano = 0;
        try {
            Zip::PrectiZaznam(za.get(), zip_uint64_t(i), [&](const char* data, qint64 delka) {
                zapsano += delka;
                // Checked before the write, so the block that passes the bound is not written; a
                // page of exactly the bound is accepted.
                if (zapsano > meze.velikostStranky)
                    throw TPrilisVelka{};
                if (vystup.write(data, delka) != delka)
                    ChybaPolozky(archiv, jmeno, vystup.errorString());
            });
        } catch (const TPrilisVelka&) {
            vystup.cancelWriting(); // the partial file is removed, an existing one stays
            prilisVelka(jmeno);
            continue;
        } catch (const Zip::EZip& e) {
            ChybaPolozky(archiv, jmeno, DuvodZip(e));
        }
        if (!vystup.commit())
            ChybaPolozky(archiv, jmeno, vystup.errorString());
        // Two entries can yield the same bare name, and the later one then replaces the earlier
        // file. The name is therefore listed once, at the place of its last writing.
        vysledek.zapsane.removeAll(jmeno);
        vysledek.zapsane.append(jmeno);
    }
    if (!vynechane.isEmpty())
        vysledek.hlaseni << QStringLiteral(
                                "Archiv %1 obsahuje více než %2 stránek reportu. Dalších %3 stránek "
                                "nebude zpracováno (první z nich: %4).")
                                .arg(archiv, QString::number(meze.pocetStranek),
                                     QString::number(vynechane.size()), vynechane.constFirst());
    return vysledek;
}
