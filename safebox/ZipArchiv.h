// Zip archives of the database file: writing a checked backup and taking the database file out again.
// No widgets here; the exports in safebox.cpp ask the user and call these.
#pragma once

#include <QString>

namespace ZipArchiv {

// Writes `archiv` holding the single file `soubor` under its bare file name (deflate at the normal level,
// stored when deflate does not make it smaller). The archive is written under a temporary name beside
// `archiv`, read back once (checksum), flushed to the disk and only then moved over an archive of that
// name, so a failure leaves nothing of the new archive and the previous one as it was. The archive is
// readable by its owner only. A missing `soubor` is a failure, and so is a flush that fails.
bool ZalohujSoubor(const QString& soubor, const QString& archiv);

// Extracts from `archiv` the entry whose bare file name (any stored folder ignored) equals `jmenoSouboru`
// regardless of letter case into the folder `slozka` under the name `jmenoSouboru`. The file there is
// replaced only when the entry was read in full with a correct checksum and flushed to the disk;
// otherwise no file is left behind and an existing file of that name stays as it was. The file keeps
// the permissions of a file it replaces, else it is readable by its owner only.
bool ObnovSoubor(const QString& archiv, const QString& jmenoSouboru, const QString& slozka);

} // namespace ZipArchiv
