// Zip archives of the database file: writing a checked backup and taking the database file out again.
// No widgets here; the exports in safebox.cpp ask the user and call these.
#pragma once

#include "ZapisArchivu.h"

#include <QString>

#include <QtGlobal>

#include <functional>

namespace ZipArchiv {

// The steps of a backup and a restore, as the progress display names them.
enum class TFaze { Komprese, Overeni, Rozbaleni, Dokonceni };

// Watching a backup or a restore from the thread that does it: `prubeh` is told the step and the
// bytes done of the whole work (never fewer than before, reaching `celkem`); `zruseno` is asked
// between blocks and stops the work, leaving everything as it was, when it answers true. From the
// step Dokonceni on (the new file about to replace an older one) the work is no longer stopped.
struct TSledovani {
    std::function<void(TFaze faze, qint64 hotovo, qint64 celkem)> prubeh;
    std::function<bool()> zruseno;
};

using ZapisArchivu::TSelhani;

// Writes `archiv` holding the single file `soubor` under its bare file name through the backup writer
// (ZapisArchivu): deflate at the normal level (stored when deflate does not make it smaller), under a
// temporary name beside `archiv`, read back once (checksum), flushed to the disk and only then moved
// over an archive of that name, so a failure leaves nothing of the new archive and the previous one as
// it was. The archive is readable by its owner only. A missing `soubor` is a failure, and so is a flush
// that fails. Gives no reason (TDuvod::Zadny) when the archive was written, else why not.
// The work is compressing the file, then reading the archive back (twice the file's size in all).
// With a `heslo` the entry is encrypted (AES-256) under it.
TSelhani ZalohujSoubor(const QString& soubor, const QString& archiv, const TSledovani& sledovani = {},
                       const QString& heslo = {});

// Extracts from `archiv` the entry whose bare file name (any stored folder ignored) equals `jmenoSouboru`
// regardless of letter case into the folder `slozka` under the name `jmenoSouboru`. The file there is
// replaced only when the entry was read in full with a correct checksum and flushed to the disk;
// otherwise no file is left behind and an existing file of that name stays as it was. The file keeps
// the permissions of a file it replaces, else it is readable by its owner only.
// Gives no reason (TDuvod::Zadny) when the file was extracted, else why not.
// The work is extracting the entry (its size in all).
// An encrypted entry is decrypted with `heslo`; without it, or with a wrong one, the reason is
// TDuvod::SpatneHeslo and nothing is written.
TSelhani ObnovSoubor(const QString& archiv, const QString& jmenoSouboru, const QString& slozka,
                     const TSledovani& sledovani = {}, const QString& heslo = {});

} // namespace ZipArchiv
