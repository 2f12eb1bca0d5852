// Files that hold persons' data: moved only by a rename of the file system (never by a copy that
// could stop half way), written under a temporary name and flushed to the disk before they take
// the place of an older file, readable by the owner only unless they replace a file whose
// permissions they keep. Every failure of a flush, a close or a rename counts and is reported.
#pragma once

#include <QFile>
#include <QString>

namespace BezpecneSoubory {

// The outcome of a file operation: no error, or the system's error number and its text.
struct TChyba {
    int kod = 0;
    QString text;
    bool JeChyba() const { return kod != 0 || !text.isEmpty(); }
};

// Permissions of a new file that holds persons' data: the owner reads and writes, nobody else.
inline constexpr QFile::Permissions PravaVlastnika = QFile::ReadOwner | QFile::WriteOwner;

// Renames `z` to `na`. No copy is ever made: on another file system the move fails instead. An
// existing `na` is kept and the move refused.
TChyba Presun(const QString& z, const QString& na);
// Renames `z` to `na`, replacing an existing `na` in one step. No copy either.
TChyba PresunSNahrazenim(const QString& z, const QString& na);
// Writes the file's data through to the disk.
TChyba Synchronizuj(const QString& soubor);
// Writes the folder's entries (a file renamed, created or removed in it) through to the disk.
// Nothing to do on Windows, where a rename is written through by the system.
TChyba SynchronizujSlozku(const QString& slozka);

// A file written whole under a temporary name beside `cil` that takes its place only when
// Potvrd() succeeds: the data flushed to the disk, the file closed, renamed over `cil` and the
// folder flushed, each step checked. The temporary file is created with `prava` (owner only by
// default) or, when `cil` exists, gets the permissions of `cil`. Without Potvrd() (or after a
// failure) the temporary file is removed and `cil` stays as it was.
class TNovySoubor {
public:
    explicit TNovySoubor(const QString& cil, QFile::Permissions prava = PravaVlastnika);
    ~TNovySoubor();
    TNovySoubor(const TNovySoubor&) = delete;
    TNovySoubor& operator=(const TNovySoubor&) = delete;

    bool Otevri();
    bool Zapis(const char* data, qint64 delka);
    bool Potvrd();
    // Drops what was written.
    void Zrus();

    const TChyba& Chyba() const { return m_chyba; }
    QString DocasneJmeno() const { return m_docasny.fileName(); }

private:
    bool Selhani(int kod, const QString& text);

    QString m_cil;
    QFile::Permissions m_prava;
    QFile m_docasny;
    TChyba m_chyba;
};

} // namespace BezpecneSoubory
