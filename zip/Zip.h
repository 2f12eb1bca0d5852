// The zip layer under the import, the backups and the backup library: handles that close
// themselves, the bare-name rule for stored names, adding files ("deflate, store if not smaller")
// and reading an entry through with its checksum. No widgets; libzip's failures are thrown as EZip.
#pragma once

#include <QString>
#include <QStringList>

#include <zip.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace Zip {

// A libzip failure: libzip's own text and its error code (0 where libzip gave none), and the
// system's error number behind it (errno; 0 when the failure was not the system's).
class EZip : public std::runtime_error {
public:
    explicit EZip(const QString& text, int kod = 0, int systemova = 0)
        : std::runtime_error(text.toStdString()), m_text(text), m_kod(kod), m_systemova(systemova) {}

    const QString& Text() const { return m_text; }
    int Kod() const { return m_kod; }
    int Systemova() const { return m_systemova; }

private:
    QString m_text;
    int m_kod;
    int m_systemova;
};

// An open archive; dropping it discards whatever was not written by Zavri().
struct TZahodArchiv {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using TArchiv = std::unique_ptr<zip_t, TZahodArchiv>;

// An open entry of an archive.
struct TZavriZaznam {
    void operator()(zip_file_t* zf) const { zip_fclose(zf); }
};
using TZaznam = std::unique_ptr<zip_file_t, TZavriZaznam>;

// Watching long work: `prubeh` is told the share done (0 to 1) of the step under way, `zruseno`
// is asked between blocks and stops the step with EZip (ZIP_ER_CANCELLED) when it answers true.
// Both are called on the thread that does the work; either may be empty.
struct TSledovani {
    std::function<void(double)> prubeh;
    std::function<bool()> zruseno;
};

// A file name as libzip takes it: UTF-8 on Windows, the local 8-bit encoding elsewhere.
QByteArray Cesta(const QString& cesta);

// The file-name part of an entry's stored name: what follows its last "/" or "\" (archives made
// on Windows may use "\"). Only this part is ever used, so no stored folder (nor "..") can lead
// out of the folder an entry is written to.
QString HoleJmeno(const QString& ulozene);

// Opens the archive with libzip's `priznaky` (ZIP_RDONLY, ZIP_CREATE, ...); throws EZip.
TArchiv Otevri(const QString& archiv, int priznaky);

// Writes the archive: libzip writes a temporary file beside it and renames it over the archive, so
// a failure leaves an existing archive as it was. Throws EZip (the handle is discarded then).
void Zavri(TArchiv& za);

// The stored name of the entry `index`, decoded as libzip guesses; throws EZip.
QString JmenoZaznamu(zip_t* za, zip_uint64_t index);

// Adds to the archive `archiv` (opened with `priznaky`, e.g. ZIP_CREATE | ZIP_TRUNCATE) each of the
// files `soubory` under its bare file name. A name the archive already holds is not added again.
// New entries are deflated at the normal level (6) on every core (ParalelniDeflate.h), or stored
// when deflate does not make them smaller. A new archive is readable by its owner only. Gives the file names
// added; throws EZip, leaving an existing archive as it was and no temporary file of libzip's beside it.
// `sledovani` watches the writing of the archive (the deflating of its entries). With a `heslo` the
// new entries are encrypted with AES-256 (WinZip AES, as libzip writes it) under it.
QStringList PridejSoubory(const QString& archiv, int priznaky, const QStringList& soubory,
                          const TSledovani& sledovani = {}, const QString& heslo = {});

// The password libzip decrypts the archive's encrypted entries with (none: an empty one).
void NastavHeslo(zip_t* za, const QString& heslo);

// Whether the entry `index` is encrypted; throws EZip.
bool Zasifrovany(zip_t* za, zip_uint64_t index);

// Reads the entry `index` through to its end and hands its data to `prijemce` (may be empty; it
// may throw to stop). libzip checks the entry's CRC at the end, so returning means the whole entry
// came out undamaged; a damaged or short entry throws EZip.
// `sledovani` watches the reading by the share of the entry's size read.
void PrectiZaznam(zip_t* za, zip_uint64_t index, const std::function<void(const char*, qint64)>& prijemce,
                  const TSledovani& sledovani = {});

} // namespace Zip
