// Unpacking the report pages of an import archive: every entry whose bare file name fits "*.htm"
// is written under that bare name into one folder, whatever folder the archive stores it in.
#pragma once

#include <QString>
#include <QStringList>

namespace Zip {
class EZip;
}

// True when a bare file name fits the mask "*.htm", letter case aside ("a.html" does not).
bool JeStrankaReportu(const QString& holeJmeno);

// libzip's reason in Czech, followed by libzip's own text in parentheses: "Soubor není archiv
// zip. (Not a zip archive)". A code without a Czech text gives a general one.
QString DuvodZip(const Zip::EZip& chyba);

// Bounds of what one archive may unpack. Real pages are far below both; a page above them is a
// broken or hostile archive that would fill the disk and the memory of the reader.
struct TMezeRozbaleni {
    qint64 velikostStranky = qint64(64) * 1024 * 1024; // bytes of one page, as unpacked
    int pocetStranek = 1000;                           // pages unpacked from one archive
};

// What one unpacking wrote and what it left out.
struct TRozbaleni {
    QStringList zapsane; // bare names written, in archive order
    QStringList hlaseni; // a message for every page left out (the pages over the count in one)
};

// Writes the pages of the zip archive `archiv` into the folder `cil` (created when missing) under
// their bare names; an existing file is overwritten, and of two entries with the same bare name
// the later one wins. A page that unpacks to more than `meze.velikostStranky` bytes (counted while
// unpacking, whatever the archive claims) is left out, nothing of it stays in `cil`; the pages over
// `meze.pocetStranek` are left out as well. Throws EChyba when the archive cannot be opened, or an
// entry cannot be read or written.
TRozbaleni RozbalStranky(const QString& archiv, const QString& cil, const TMezeRozbaleni& meze = {});
