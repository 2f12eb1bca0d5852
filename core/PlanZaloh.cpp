/*
 * Works out from dates alone whether the plan's backup is due or overdue, writes the archive and
 * deletes those the retention drops. An archive's time is taken from its file name: JmenoArchivu
 * writes it, CasZJmena reads it back, and ArchivySlozky builds its list from such names.
 * ZalohujPodlePlanu runs the steps in a fixed order: due check, writing, deleting. Nothing is
 * remembered between calls, so the caller passes in the date of the last good backup and the
 * present time.
 */
#include "PlanZaloh.h"

#include "Chyba.h"
#include "ZapisArchivu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace PlanZaloh {

namespace {

// JmenoArchivu and the folder filter share this prefix, but the pattern in CasZJmena spells it out
// again: change both together, or the plan no longer finds its own archives.
const QString Predpona = QStringLiteral("kalmedo-plan-");
const QString FormatCasu = QStringLiteral("yyyyMMdd-HHmmss");

// Days in a period. The off schedule would give 1 as well, so both callers return before asking.
int DelkaObdobi(TRozvrh rozvrh) {
    return rozvrh == TRozvrh::Tydne ? 7 : 1;
}

} // namespace

bool JeSplatna(TRozvrh rozvrh, std::optional<QDate> posledni, const QDate& dnes) {
    if (rozvrh == TRozvrh::Vypnuto)
        return false;
    if (!posledni || !posledni->isValid())
        return true;
    // Daily, a backup of the 10th is due again on the 11th (1 >= 1); weekly, one of the 3rd on the
    // 10th (7 >= 7).
    return posledni->daysTo(dnes) >= DelkaObdobi(rozvrh);
}

bool JeZpozdena(TRozvrh rozvrh, std::optional<QDate> posledni, const QDate& dnes) {
    if (rozvrh == TRozvrh::Vypnuto)
        return false;
    if (!posledni || !posledni->isValid())
        return true;
    // Strictly more, unlike JeSplatna: weekly, a backup of the 3rd is overdue from the 11th (8 >
    // 7).
    return posledni->daysTo(dnes) > DelkaObdobi(rozvrh);
}

QString JmenoArchivu(const QDateTime& cas) {
    return Predpona + cas.toString(FormatCasu) + QStringLiteral(".zip");
}

std::optional<QDateTime> CasZJmena(const QString& jmeno) {
    static const QRegularExpression vzor(QStringLiteral("^kalmedo-plan-(\\d{8}-\\d{6})\\.zip$"));
    const QRegularExpressionMatch shoda = vzor.match(jmeno);
    if (!shoda.hasMatch())
        return std::nullopt;
    // The pattern checks digits alone; 20250231-120000 fits it and is refused below as an invalid
    // date.
    const QDateTime cas = QDateTime::fromString(shoda.captured(1), FormatCasu);
    if (!cas.isValid())
        return std::nullopt;
    return cas;
}

QList<TArchiv> ArchivySlozky(const QString& slozka) {
    QList<TArchiv> archivy;
    // The wildcard is a rough filter; CasZJmena decides which files belong to the plan. A missing
    // folder gives an empty list.
    const QFileInfoList soubory =
        QDir(slozka).entryInfoList({Predpona + QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& soubor : soubory)
        if (const auto cas = CasZJmena(soubor.fileName()))
            archivy << TArchiv{soubor.absoluteFilePath(), *cas};
    std::sort(archivy.begin(), archivy.end(),
              [](const TArchiv& a, const TArchiv& b) { return a.cas > b.cas; });
    return archivy;
}

QList<TArchiv> KeSmazani(const QList<TArchiv>& archivy, const TUchovani& uchovani, const QDate& dnes) {
    QList<TArchiv> serazene = archivy;
    std::stable_sort(serazene.begin(), serazene.end(),
                     [](const TArchiv& a, const TArchiv& b) { return a.cas > b.cas; });
    QSet<QString> ponechane;
    if (!serazene.isEmpty())
        ponechane.insert(serazene.first().cesta); // the newest good archive, always
    // The newest archive of each of the last days that have one.
    QSet<QDate> dny;
    for (const TArchiv& a : std::as_const(serazene)) {
        const QDate den = a.cas.date();
        if (dny.contains(den))
            continue;
        // Counts days that have an archive, not calendar days: with dennich 2 and archives of the
        // 10th, 8th and 5th, the first two days are kept. Stopping here relies on the newest-first
        // order.
        if (dny.size() >= uchovani.dennich)
            break;
        dny.insert(den);
        ponechane.insert(a.cesta);
    }
    // The newest archive of each of the last months, counted back from this month.
    const QDate prvniMesic = QDate(dnes.year(), dnes.month(), 1).addMonths(-(uchovani.mesicu - 1));
    QSet<int> mesice;
    for (const TArchiv& a : std::as_const(serazene)) {
        // With mesicu 12 on 2025-03-15 the first month kept starts on 2024-04-01.
        if (uchovani.mesicu <= 0 || a.cas.date() < prvniMesic)
            continue;
        // One number per month across years: December 2024 is 24300, January 2025 is 24301.
        const int mesic = a.cas.date().year() * 12 + a.cas.date().month();
        if (mesice.contains(mesic))
            continue;
        mesice.insert(mesic);
        ponechane.insert(a.cesta);
    }
    QList<TArchiv> smazat;
    for (const TArchiv& a : archivy)
        if (!ponechane.contains(a.cesta))
            smazat << a;
    return smazat;
}

QString ProvedZalohu(const QString& databaze, const QString& slozka, const QString& heslo,
                     const QDateTime& cas) {
    QDir cil(slozka);
    if (!cil.mkpath(QStringLiteral(".")))
        throw EChyba(
            QStringLiteral("Nepodařilo se vytvořit složku %1.").arg(QDir::toNativeSeparators(slozka)));
    const QString archiv = cil.filePath(JmenoArchivu(cas));
    if (!QFileInfo(databaze).isFile())
        throw EChyba(QStringLiteral("Archiv %1 nebyl zapsán: soubor %2 nebyl nalezen.")
                         .arg(QDir::toNativeSeparators(archiv), QDir::toNativeSeparators(databaze)));
    try {
        // An empty result is reported like the missing file above, which may have gone since that
        // check.
        if (ZapisArchivu::Zapis(archiv, {databaze}, false, {}, heslo).isEmpty())
            throw EChyba(QStringLiteral("Archiv %1 nebyl zapsán: soubor %2 nebyl nalezen.")
                             .arg(QDir::toNativeSeparators(archiv), QDir::toNativeSeparators(databaze)));
    } catch (const ZapisArchivu::EZapis& e) {
        throw EChyba(QStringLiteral("Nepodařilo se zapsat archiv %1: %2.")
                         .arg(QDir::toNativeSeparators(archiv), e.Text()));
    }
    return archiv;
}

QStringList Procisti(const QString& slozka, const TUchovani& uchovani, const QDate& dnes) {
    QStringList nesmazane;
    // A failed delete does not stop the loop.
    for (const TArchiv& a : KeSmazani(ArchivySlozky(slozka), uchovani, dnes))
        if (!QFile::remove(a.cesta))
            nesmazane << a.cesta;
    return nesmazane;
}

std::optional<QString> ZalohujPodlePlanu(TRozvrh rozvrh, std::optional<QDate> posledni,
                                         const QString& databaze, const QString& slozka, const QString& heslo,
                                         const TUchovani& uchovani, const QDateTime& ted) {
    if (!JeSplatna(rozvrh, posledni, ted.date()))
        return std::nullopt;
    // A throw here skips Procisti, so a failed backup costs no older archive.
    const QString archiv = ProvedZalohu(databaze, slozka, heslo, ted);
    // Only after a good new archive do older ones go; one that cannot be deleted stays for next time.
    Procisti(slozka, uchovani, ted.date());
    return archiv;
}

} // namespace PlanZaloh
