// The automatic backup archive before a schema upgrade: files of a folder added to a zip archive.
// No widgets here; the main window calls it and lets its errors pass.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ZipZaloha {

// Adds to the archive `archiv` every file directly in `slozka` (no subfolders, hidden and system
// files too) whose name matches `maska`, each under its bare file name. An existing archive is
// read and keeps its entries; a name it already holds is not added again. The archive is written
// by the backup writer (ZapisArchivu): under a temporary name, read back, flushed and renamed into
// place, readable by its owner only, so a failure leaves an existing archive byte for byte as it
// was. Gives the names added; throws EChyba whose text names the archive and the reason in Czech
// (for example when the archive's folder does not exist or the disk is full).
QStringList PridejSoubory(const QString& archiv, const QString& slozka, const QString& maska);

// A copy of the file `soubor` kept before it is deleted: a new archive in `slozka` (made when
// missing) holding that file alone, named `predpona` + "-yyMMdd-HHmmss.zip" at `cas` ("-2", "-3" ...
// before ".zip" when that name is taken), written and verified by the same writer. Gives the
// archive's path; throws EChyba whose text names the archive and the reason in Czech.
QString ZalohujSoubor(const QString& soubor, const QString& slozka, const QString& predpona,
                      const QDateTime& cas);

} // namespace ZipZaloha
