// Unpacking the report pages of an import archive: every entry whose bare file name fits "*.htm"
// is written under that bare name into one folder, whatever folder the archive stores it in.
#pragma once

#include <QString>
#include <QStringList>

// True when a bare file name fits the mask "*.htm", letter case aside ("a.html" does not).
bool JeStrankaReportu(const QString& holeJmeno);

// Writes the pages of the zip archive `archiv` into the folder `cil` (created when missing) under
// their bare names; an existing file is overwritten, and of two entries with the same bare name
// the later one wins. Gives the bare names written, in archive order. Throws EChyba when the
// archive cannot be opened, or an entry cannot be read or written.
QStringList RozbalStranky(const QString& archiv, const QString& cil);
