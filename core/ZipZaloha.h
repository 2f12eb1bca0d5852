// The automatic backup archive before a schema upgrade: files of a folder added to a zip archive.
// No widgets here; the main window calls it and lets its errors pass.
#pragma once

#include <QString>
#include <QStringList>

namespace ZipZaloha {

// Adds to the archive `archiv` every file directly in `slozka` (no subfolders, hidden and system
// files too) whose name matches `maska`, each under its bare file name. An existing archive is
// opened and keeps its entries; a name it already holds is not added again. New entries are
// deflated at the normal level, or stored when deflate does not make them smaller. The archive
// is written under a temporary name and renamed into place, so a failure leaves an existing
// archive as it was; a new archive is readable by its owner only. Once written, the archive and
// its folder are flushed to the disk. Gives the names added; throws EChyba when the archive cannot
// be opened, written or flushed (for example when the archive's folder does not exist).
QStringList PridejSoubory(const QString& archiv, const QString& slozka, const QString& maska);

} // namespace ZipZaloha
