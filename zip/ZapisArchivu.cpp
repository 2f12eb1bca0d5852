/*
 * Writes files into a zip archive so that the archive under its final name is replaced only by a
 * finished one. `Zapis` builds the new archive under a temporary name in the same folder, either
 * empty or from a copy of the previous one, has `Over` read it back, then flushes it to the disk
 * and renames it. Errors from libzip and from the system are sorted into a `TDuvod` with a text
 * for the user by `ZChybyZipu` and `ZChybySystemu`, which both end in `Selhani`, and leave `Zapis`
 * as `EZapis`.
 */
#include "ZapisArchivu.h"

#include "BezpecneSoubory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>

namespace ZapisArchivu {

using Zip::EZip;

namespace {

// The switch has no default, so a compiler can warn when a new reason lacks its text; `Jiny` falls
// out to the general text at the end.
QString TextDuvodu(TDuvod duvod) {
    switch (duvod) {
    case TDuvod::Zadny:
        return {};
    case TDuvod::PlnyDisk:
        return QStringLiteral("na disku není dost místa");
    case TDuvod::BezOpravneni:
        return QStringLiteral("chybí oprávnění k souboru nebo složce");
    case TDuvod::PoskozenyArchiv:
        return QStringLiteral("archiv je poškozený nebo to není archiv zip");
    case TDuvod::CiziSoubor:
        return QStringLiteral("soubor není databáze tohoto programu");
    case TDuvod::Zruseno:
        return QStringLiteral("zrušeno uživatelem");
    case TDuvod::SpatneHeslo:
        return QStringLiteral("heslo záloh není správné");
    case TDuvod::Jiny:
        break;
    }
    return QStringLiteral("chyba souboru");
}

// A name beside `archiv` that no file has yet; the new archive is built there.
QString DocasneJmeno(const QString& archiv) {
    for (int pokus = 0; pokus < 16; ++pokus) {
        const QString jmeno =
            archiv +
            QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        // `exists` follows links and says no for a link whose target is gone, hence the separate
        // test for a link.
        if (!QFileInfo::exists(jmeno) && !QFileInfo(jmeno).isSymLink())
            return jmeno;
    }
    throw EZapis(ZChybySystemu(EEXIST, qt_error_string(EEXIST)));
}

// The file `z` copied into the new file `na` (owner only), which must not exist yet.
void Zkopiruj(const QString& z, const QString& na) {
    QFile zdroj(z);
    QFile cil(na);
    // Reads `errno` at the moment of the throw, so nothing that could change it may come between
    // the failed call and this one.
    const auto chyba = [](const QFile& f) { return EZapis(ZChybySystemu(errno, f.errorString())); };
    if (!zdroj.open(QIODevice::ReadOnly))
        throw chyba(zdroj);
    if (!cil.open(QIODevice::WriteOnly | QIODevice::NewOnly, BezpecneSoubory::PravaVlastnika))
        throw chyba(cil);
    QByteArray blok(1024 * 1024, Qt::Uninitialized);
    for (;;) {
        // Cleared before the call so that a failure which sets no `errno` is not classified by an
        // older value; with 0 it ends as `Jiny` with Qt's own text.
        errno = 0;
        const qint64 precteno = zdroj.read(blok.data(), blok.size());
        if (precteno < 0)
            throw chyba(zdroj);
        if (precteno == 0)
            break;
        errno = 0;
        if (cil.write(blok.constData(), precteno) != precteno)
            throw chyba(cil);
    }
    errno = 0;
    // `QFile` buffers writes, so a full disk may show up only here or at the close.
    if (!cil.flush())
        throw chyba(cil);
    cil.close();
    // `close` returns nothing, so its failure has to be looked up afterwards.
    if (cil.error() != QFileDevice::NoError)
        throw chyba(cil);
}

// Opens the archive just written and reads every entry through (libzip checks each CRC); it must
// hold `pocet` entries, among them each of `jmena`.
void Over(const QString& archiv, zip_int64_t pocet, const QStringList& jmena,
          const Zip::TSledovani& sledovani, const QString& heslo) {
    const Zip::TArchiv za = Zip::Otevri(archiv, ZIP_RDONLY | ZIP_CHECKCONS);
    Zip::NastavHeslo(za.get(), heslo);
    const zip_int64_t nalezeno = zip_get_num_entries(za.get(), 0);
    // The count must match exactly, so a lost older entry is noticed as well as a missing new one.
    bool uplny = nalezeno == pocet;
    for (const QString& jmeno : jmena)
        uplny = uplny && zip_name_locate(za.get(), jmeno.toUtf8().constData(), 0) >= 0;
    if (!uplny)
        throw EZip(QStringLiteral("Zapsaný archiv neobsahuje všechny soubory."), ZIP_ER_INCONS);
    // the share of the bytes read over all entries
    qint64 celkem = 0;
    QList<qint64> velikosti;
    for (zip_int64_t i = 0; i < nalezeno; ++i) {
        zip_stat_t stav;
        zip_stat_init(&stav);
        // An entry whose size is not known counts as 0: it is still read below, but has no weight
        // in the progress.
        const qint64 velikost =
            zip_stat_index(za.get(), zip_uint64_t(i), 0, &stav) == 0 && (stav.valid & ZIP_STAT_SIZE)
                ? qint64(stav.size)
                : 0;
        velikosti << velikost;
        celkem += velikost;
    }
    qint64 pred = 0;
    for (zip_int64_t i = 0; i < nalezeno; ++i) {
        const qint64 velikost = velikosti.at(i);
        Zip::TSledovani zaznam{nullptr, sledovani.zruseno};
        // Turns the share of one entry into the share of the whole: with entries of 100 and 300
        // bytes, half of the second gives (100 + 0.5 * 300) / 400 = 0.625. The sizes had to be
        // summed beforehand for this. With a total of 0 nothing is reported.
        if (sledovani.prubeh && celkem > 0)
            zaznam.prubeh = [&sledovani, pred, velikost, celkem](double podil) {
                sledovani.prubeh((double(pred) + podil * double(velikost)) / double(celkem));
            };
        Zip::PrectiZaznam(za.get(), zip_uint64_t(i), {}, zaznam);
        pred += velikost;
    }
}

zip_int64_t PocetZaznamu(const QString& archiv) {
    const Zip::TArchiv za = Zip::Otevri(archiv, ZIP_RDONLY | ZIP_CHECKCONS);
    return zip_get_num_entries(za.get(), 0);
}

} // namespace

// Joins the reason's text and the detail: `PlnyDisk` with the detail "X" gives "na disku není dost
// místa (X)". `Jiny` shows the detail alone, as its general text would add nothing, and falls back
// to that text when the detail is empty.
TSelhani Selhani(TDuvod duvod, const QString& detail) {
    const QString text = TextDuvodu(duvod);
    if (detail.isEmpty() || detail == text)
        return {duvod, text.isEmpty() ? detail : text};
    return {duvod, duvod == TDuvod::Jiny ? detail : text + QStringLiteral(" (") + detail + u')'};
}

TSelhani ZChybySystemu(int kod, const QString& detail) {
    switch (kod) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines this code. An exceeded quota and a file over the size limit are
    // reported like a full disk.
    case EDQUOT:
#endif
    case EFBIG:
        return Selhani(TDuvod::PlnyDisk, detail);
    case EACCES:
    case EPERM:
    case EROFS:
        return Selhani(TDuvod::BezOpravneni, detail);
    default:
        return Selhani(TDuvod::Jiny, detail.isEmpty() ? qt_error_string(kod) : detail);
    }
}

// The libzip code decides first; only a code not listed here is judged by the system error behind
// it, so a failed write with ENOSPC is reported as a full disk. Cancelling and a wrong password go
// without libzip's text.
TSelhani ZChybyZipu(const EZip& chyba) {
    switch (chyba.Kod()) {
    case ZIP_ER_CANCELLED:
        return Selhani(TDuvod::Zruseno);
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return Selhani(TDuvod::SpatneHeslo);
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return Selhani(TDuvod::PoskozenyArchiv, chyba.Text());
    default:
        break;
    }
    if (chyba.Systemova() != 0)
        return ZChybySystemu(chyba.Systemova(), chyba.Text());
    return Selhani(TDuvod::Jiny, chyba.Text());
}

// Returns the names of the entries added. An empty list means that nothing was added and `archiv`
// was not touched. Failures are thrown as `EZapis`.
QStringList Zapis(const QString& archiv, const QStringList& soubory, bool ponechat,
                  const TSledovani& sledovani, const QString& heslo) {
    const bool predchozi = ponechat && QFileInfo::exists(archiv);
    const QString docasny = DocasneJmeno(archiv);
    // Set up before the file exists, so that every way out up to the `dismiss` below removes what
    // was begun, including the return with nothing new.
    auto uklid = qScopeGuard([&docasny] { QFile::remove(docasny); });
    QStringList pridane;
    try {
        zip_int64_t pocet = 0;
        if (predchozi) {
            // The day's archive is read first: a damaged one is not built upon.
            pocet = PocetZaznamu(archiv);
            // The entries are added to a copy, so a failure or cancelling leaves the previous
            // archive as it was.
            Zkopiruj(archiv, docasny);
            pridane = Zip::PridejSoubory(docasny, 0, soubory, sledovani.zapis, heslo);
        } else {
            pridane = Zip::PridejSoubory(docasny, ZIP_CREATE | ZIP_TRUNCATE, soubory, sledovani.zapis, heslo);
        }
        if (pridane.isEmpty())
            return pridane; // nothing new: the archive stays as it was
        // With 5 entries before and 2 added, 7 are expected; for a new archive `pocet` is 0.
        Over(docasny, pocet + pridane.size(), pridane, sledovani.overeni, heslo);
    } catch (const EZip& chyba) {
        throw EZapis(ZChybyZipu(chyba));
    }
    // The last point at which cancelling is asked; after `dokonceni` the replacing runs through.
    if (sledovani.overeni.zruseno && sledovani.overeni.zruseno())
        throw EZapis(Selhani(TDuvod::Zruseno));
    if (sledovani.dokonceni)
        sledovani.dokonceni();

    // Only a complete, checked archive that is on the disk replaces the previous one, by a rename
    // (never a copy); the folder is flushed after it.
    BezpecneSoubory::TChyba chyba = BezpecneSoubory::Synchronizuj(docasny);
    if (!chyba.JeChyba())
        chyba = BezpecneSoubory::PresunSNahrazenim(docasny, archiv);
    if (chyba.JeChyba())
        throw EZapis(ZChybySystemu(chyba.kod, chyba.text));
    // The rename took the temporary name away, so there is nothing left to remove.
    uklid.dismiss();
    chyba = BezpecneSoubory::SynchronizujSlozku(QFileInfo(archiv).absolutePath());
    // By now `archiv` is already the new one and just the flush of the folder failed; the `true`
    // sets this error apart from those thrown above, after which the previous archive is still in
    // place.
    if (chyba.JeChyba())
        throw EZapis(ZChybySystemu(chyba.kod, chyba.text), true);
    return pridane;
}

} // namespace ZapisArchivu
