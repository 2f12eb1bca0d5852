// The automatic backup archive before a schema upgrade: files of a folder added to a zip archive.
// No widgets here; the main window calls it and lets its errors pass.
#pragma once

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

} // namespace ZipZaloha
