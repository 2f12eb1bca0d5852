// The one writer of backup archives, for the backup library's command and for the automatic backup
// before an upgrade: the archive is built under a temporary name beside it (readable by its owner
// only), every entry read back once with its checksum, the file flushed to the disk, renamed over
// an archive of that name and the folder flushed. A failure leaves the previous archive as it was,
// and says why in Czech (full disk, missing right, damaged archive, cancelled).
#pragma once

#include "DllRozhrani.h"
#include "Zip.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace ZapisArchivu {

// Why a backup or a restore did not happen; the values are those the backup library hands out.
enum class TDuvod : int32_t {
    Zadny = KALMEDO_DUVOD_ZADNY,
    PlnyDisk = KALMEDO_DUVOD_PLNY_DISK,
    BezOpravneni = KALMEDO_DUVOD_BEZ_OPRAVNENI,
    PoskozenyArchiv = KALMEDO_DUVOD_POSKOZENY_ARCHIV,
    CiziSoubor = KALMEDO_DUVOD_CIZI_SOUBOR,
    Zruseno = KALMEDO_DUVOD_ZRUSENO,
    Jiny = KALMEDO_DUVOD_JINY,
    SpatneHeslo = KALMEDO_DUVOD_SPATNE_HESLO,
};

// A failure with its reason: `text` says it in Czech for the user ("na disku není dost místa (No
// space left on device)"), lower case, without a full stop, so it can follow a message.
struct TSelhani {
    TDuvod duvod = TDuvod::Zadny;
    QString text;
};

// The reason of a system error number (errno) with the system's `detail`.
TSelhani ZChybySystemu(int kod, const QString& detail);
// The reason of a libzip failure.
TSelhani ZChybyZipu(const Zip::EZip& chyba);
// `duvod` with `detail` in brackets after its Czech text (no brackets without a detail).
TSelhani Selhani(TDuvod duvod, const QString& detail = QString());

// A backup archive that was not written. Nahrazen(): the archive did take its place but its folder
// could not be flushed, so the new entry is in the archive yet not sure to survive a power cut.
class EZapis : public std::runtime_error {
public:
    EZapis(const TSelhani& selhani, bool nahrazen = false)
        : std::runtime_error(selhani.text.toStdString()), m_selhani(selhani), m_nahrazen(nahrazen) {}
    const TSelhani& Selhani() const { return m_selhani; }
    TDuvod Duvod() const { return m_selhani.duvod; }
    const QString& Text() const { return m_selhani.text; }
    bool Nahrazen() const { return m_nahrazen; }

private:
    TSelhani m_selhani;
    bool m_nahrazen;
};

// Watching the writing: `zapis` the deflating of the new entries, `overeni` the reading back (its
// `zruseno` is asked once more before the archive takes its place); `dokonceni` is told when the
// archive is about to replace the previous one, after which nothing stops it any more.
struct TSledovani {
    Zip::TSledovani zapis;
    Zip::TSledovani overeni;
    std::function<void()> dokonceni;
};

// Writes the files `soubory` into `archiv`, each under its bare file name (deflate at the normal
// level, stored when deflate does not make it smaller). With `ponechat` an existing archive keeps
// its entries and a name it holds already is not added again; without it the archive holds the new
// files only. Gives the names added; when nothing is added the archive stays as it was (none is
// made). Throws EZapis; the previous archive is then byte for byte as it was (unless Nahrazen()).
// With a `heslo` the new entries are encrypted with AES-256 under it and read back with it.
QStringList Zapis(const QString& archiv, const QStringList& soubory, bool ponechat,
                  const TSledovani& sledovani = {}, const QString& heslo = {});

} // namespace ZapisArchivu
