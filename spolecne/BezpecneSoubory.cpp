/*
 * Wraps the rename and flush calls of Windows and POSIX so that each reports its outcome as a
 * TChyba, and builds on them a file that is written aside and then renamed into place. A
 * TNovySoubor goes through Otevri, any number of Zapis calls and then Potvrd; whether its
 * temporary file is open decides if a write or a commit may go on. A step that fails up to the
 * rename passes through Selhani, which keeps the first error and closes the file, so later writes
 * return false.
 */
#include "BezpecneSoubory.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif

namespace BezpecneSoubory {

namespace {

TChyba ChybaSystemu(int kod) {
    return {kod, qt_error_string(kod)};
}

#ifdef _WIN32
TChyba Prejmenuj(const QString& z, const QString& na, bool nahradit) {
    // Without MOVEFILE_COPY_ALLOWED the system never copies.
    DWORD priznaky = MOVEFILE_WRITE_THROUGH;
    if (nahradit)
        priznaky |= MOVEFILE_REPLACE_EXISTING;
    // The converted paths are temporaries that live until the end of this full expression, so the
    // utf16() pointers stay valid during the call.
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(z).utf16()),
                    reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(na).utf16()), priznaky))
        return {};
    return ChybaSystemu(int(GetLastError()));
}
#else
TChyba Prejmenuj(const QString& z, const QString& na, bool nahradit) {
    const QByteArray zdroj = QFile::encodeName(z);
    const QByteArray cil = QFile::encodeName(na);
    if (nahradit)
        return ::rename(zdroj.constData(), cil.constData()) == 0 ? TChyba() : ChybaSystemu(errno);
#ifdef RENAME_NOREPLACE
    // A plain rename() silently replaces an existing target; with this flag the kernel refuses it
    // with EEXIST, in the same step as the move.
    if (::renameat2(AT_FDCWD, zdroj.constData(), AT_FDCWD, cil.constData(), RENAME_NOREPLACE) == 0)
        return {};
    // A file system without the flag: the check below and a plain rename.
    if (errno != EINVAL && errno != ENOSYS)
        return ChybaSystemu(errno);
#endif
    // exists() follows links and is false for a link whose target is gone, hence the separate test
    // for the link itself.
    if (QFileInfo::exists(na) || QFileInfo(na).isSymLink())
        return ChybaSystemu(EEXIST);
    return ::rename(zdroj.constData(), cil.constData()) == 0 ? TChyba() : ChybaSystemu(errno);
}
#endif

// Flushes the open file `handle` (the C library's descriptor) to the disk.
TChyba SynchronizujHandle(int handle) {
#ifdef _WIN32
    return ::_commit(handle) == 0 ? TChyba() : ChybaSystemu(errno);
#else
    return ::fsync(handle) == 0 ? TChyba() : ChybaSystemu(errno);
#endif
}

// The system's error number of the file's last failure (so a full disk is told as such), else
// Qt's error code of the file.
int KodChyby(const QFile& soubor) {
    // Meaningful only when the caller set errno to 0 before the operation, as a successful call
    // does not clear an older number.
    return errno != 0 ? errno : int(soubor.error());
}

} // namespace

TChyba Presun(const QString& z, const QString& na) {
    return Prejmenuj(z, na, false);
}

TChyba PresunSNahrazenim(const QString& z, const QString& na) {
    return Prejmenuj(z, na, true);
}

TChyba Synchronizuj(const QString& soubor) {
    QFile f(soubor);
    // ReadWrite alone would create a missing file; ExistingOnly turns that into an error. Write
    // access is needed because Windows flushes only handles opened for writing.
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return {int(f.error()), f.errorString()};
    TChyba chyba = SynchronizujHandle(f.handle());
    f.close();
    // An error of the flush takes precedence; one from closing is reported only when the flush
    // succeeded.
    if (!chyba.JeChyba() && f.error() != QFileDevice::NoError)
        chyba = {int(f.error()), f.errorString()};
    return chyba;
}

TChyba SynchronizujSlozku(const QString& slozka) {
#ifdef _WIN32
    Q_UNUSED(slozka);
    return {};
#else
    // An empty name stands for the current folder, as open() would fail on an empty path.
    const QByteArray cesta = QFile::encodeName(slozka.isEmpty() ? QStringLiteral(".") : slozka);
    const int fd = ::open(cesta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return ChybaSystemu(errno);
    TChyba chyba;
    if (::fsync(fd) != 0)
        chyba = ChybaSystemu(errno);
    // The descriptor is closed even after a failed fsync, and the earlier error is the one kept.
    if (::close(fd) != 0 && !chyba.JeChyba())
        chyba = ChybaSystemu(errno);
    return chyba;
#endif
}

// --- TNovySoubor -----------------------------------------------------------------------------

TNovySoubor::TNovySoubor(const QString& cil, QFile::Permissions prava) : m_cil(cil), m_prava(prava) {}

// After a successful rename the temporary name is empty, so this removes nothing then.
TNovySoubor::~TNovySoubor() {
    Zrus();
}

// The result is false in every case, so callers can return it directly. The error is stored before
// Zrus closes the file, which may change the file's own error state.
bool TNovySoubor::Selhani(int kod, const QString& text) {
    if (!m_chyba.JeChyba())
        m_chyba = {kod, text};
    Zrus();
    return false;
}

bool TNovySoubor::Otevri() {
    m_chyba = {};
    for (int pokus = 0; pokus < 16; ++pokus) {
        // The random number is padded to eight hex digits: 0x1a2b gives the ending
        // ".00001a2b.part". Lying beside the target keeps the final rename inside one folder.
        m_docasny.setFileName(
            m_cil +
            QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        // NewOnly: never a file of someone else's under that name.
        if (m_docasny.open(QIODevice::WriteOnly | QIODevice::NewOnly, m_prava))
            break;
        // A name already taken is worth another try; any other reason, such as a missing folder,
        // would fail again and ends the loop at once.
        if (QFileInfo::exists(m_docasny.fileName()))
            continue;
        return Selhani(int(m_docasny.error()), m_docasny.errorString());
    }
    if (!m_docasny.isOpen())
        return Selhani(EEXIST, qt_error_string(EEXIST));
    if (QFileInfo::exists(m_cil) && !m_docasny.setPermissions(QFile::permissions(m_cil)))
        return Selhani(int(m_docasny.error()), m_docasny.errorString());
    return true;
}

bool TNovySoubor::Zapis(const char* data, qint64 delka) {
    if (!m_docasny.isOpen())
        return false;
    // Cleared for KodChyby. QFile buffers, so a full disk may show up only at the flush in Potvrd.
    errno = 0;
    if (m_docasny.write(data, delka) != delka)
        return Selhani(KodChyby(m_docasny), m_docasny.errorString());
    return true;
}

// The order matters: flush() hands Qt's buffer to the system, the synchronisation brings it to the
// disk, and only then does the rename give the data its final name.
bool TNovySoubor::Potvrd() {
    if (!m_docasny.isOpen())
        return false;
    errno = 0;
    if (!m_docasny.flush())
        return Selhani(KodChyby(m_docasny), m_docasny.errorString());
    if (const TChyba chyba = SynchronizujHandle(m_docasny.handle()); chyba.JeChyba())
        return Selhani(chyba.kod, chyba.text);
    m_docasny.close();
    if (m_docasny.error() != QFileDevice::NoError)
        return Selhani(int(m_docasny.error()), m_docasny.errorString());
    if (const TChyba chyba = PresunSNahrazenim(m_docasny.fileName(), m_cil); chyba.JeChyba())
        return Selhani(chyba.kod, chyba.text);
    // The file is in place now; a folder that cannot be flushed still makes the write a failure.
    m_docasny.setFileName(QString());
    // Selhani is bypassed here, as no temporary file is left to remove.
    if (const TChyba chyba = SynchronizujSlozku(QFileInfo(m_cil).absolutePath()); chyba.JeChyba()) {
        m_chyba = chyba;
        return false;
    }
    return true;
}

// An empty name marks that there is nothing to drop, so repeated calls are harmless. The file is
// closed first because Windows does not delete an open one.
void TNovySoubor::Zrus() {
    if (m_docasny.fileName().isEmpty())
        return;
    if (m_docasny.isOpen())
        m_docasny.close();
    QFile::remove(m_docasny.fileName());
    m_docasny.setFileName(QString());
}

} // namespace BezpecneSoubory
