/*
 * Copies the report pages of a zip archive into one folder, entry by entry, and gives the names it
 * wrote. A zip error, a folder that cannot be made and a failed write all end the run as an
 * EChyba; pages committed before that stay on the disk.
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

} // namespace

bool JeStrankaReportu(const QString& holeJmeno) {
    return holeJmeno.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
}

QStringList RozbalStranky(const QString& archiv, const QString& cil) {
    Zip::TArchiv za;
    try {
        za = Zip::Otevri(archiv, ZIP_RDONLY);
    } catch (const Zip::EZip& e) {
        throw EChyba(QStringLiteral("Archiv %1 se nepodařilo otevřít: %2").arg(archiv, e.Text()));
    }

    QString slozka = cil;
    if (!slozka.endsWith(QLatin1Char('/')))
        slozka += QLatin1Char('/');
    if (!QDir().mkpath(slozka))
        throw EChyba(QStringLiteral("Složku %1 se nepodařilo vytvořit.").arg(slozka));

    QStringList zapsane;
    const zip_int64_t pocet = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < pocet; ++i) {
        QString jmeno;
        try {
            jmeno = Zip::HoleJmeno(Zip::JmenoZaznamu(za.get(), zip_uint64_t(i)));
        } catch (const Zip::EZip& e) {
            throw EChyba(QStringLiteral("Archiv %1 se nepodařilo přečíst: %2").arg(archiv, e.Text()));
        }
        if (!JeStrankaReportu(jmeno))
            continue;

        // The data goes to a temporary file that replaces the target only at commit(), so a page
        // that fails halfway leaves an older file of that name as it was.
        QSaveFile vystup(slozka + jmeno);
        if (!vystup.open(QIODevice::WriteOnly))
            ChybaPolozky(archiv, jmeno, vystup.errorString());
        try {
            Zip::PrectiZaznam(za.get(), zip_uint64_t(i), [&](const char* data, qint64 delka) {
                if (vystup.write(data, delka) != delka)
                    ChybaPolozky(archiv, jmeno, vystup.errorString());
            });
        } catch (const Zip::EZip& e) {
            ChybaPolozky(archiv, jmeno, e.Text());
        }
        if (!vystup.commit())
            ChybaPolozky(archiv, jmeno, vystup.errorString());
        // A repeated name moves to its later place: a.htm, b.htm, a.htm gives b.htm, a.htm.
        zapsane.removeAll(jmeno);
        zapsane.append(jmeno);
    }
    return zapsane;
}
