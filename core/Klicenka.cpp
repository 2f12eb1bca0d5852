/*
 * Wraps the asynchronous keychain jobs in blocking calls: each function sets up a job on its
 * stack, lets Proved run it to the end and then sorts its error code. A missing entry is an
 * ordinary answer; other errors leave through Selhani as EChyba, except in Dostupna, which returns
 * false.
 */
#include "Klicenka.h"

#include "Chyba.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

// Part of every entry's address: under another name the stored secrets are no longer found.
const QString SLUZBA = QStringLiteral("Kalmedo");
// A key no one stores: reading it tells whether a store answers at all.
const QString KLIC_ZKOUSKY = QStringLiteral("kalmedo-zkouska-dostupnosti");

// Runs the job to its end in a local event loop: the store answers over D-Bus asynchronously.
void Proved(QKeychain::Job& uloha) {
    // The jobs live on the callers' stack and must not delete themselves when finished.
    uloha.setAutoDelete(false);
    QEventLoop smycka;
    // Connected before the start so that the end cannot be missed. While the loop waits, other
    // events of this thread are still handled.
    QObject::connect(&uloha, &QKeychain::Job::finished, &smycka, &QEventLoop::quit);
    uloha.start();
    smycka.exec();
}

[[noreturn]] void Selhani(const QString& co, const QKeychain::Job& uloha) {
    throw EChyba(QStringLiteral("%1 (%2)").arg(co, uloha.errorString()), int(uloha.error()));
}

} // namespace

namespace Klicenka {

bool Dostupna() {
    QKeychain::ReadPasswordJob uloha(SLUZBA);
    uloha.setKey(KLIC_ZKOUSKY);
    Proved(uloha);
    // A missing entry also proves that the store answered.
    return uloha.error() == QKeychain::NoError || uloha.error() == QKeychain::EntryNotFound;
}

std::optional<QString> Cti(const QString& klic) {
    QKeychain::ReadPasswordJob uloha(SLUZBA);
    uloha.setKey(klic);
    Proved(uloha);
    if (uloha.error() == QKeychain::EntryNotFound)
        return std::nullopt;
    if (uloha.error() != QKeychain::NoError)
        Selhani(QStringLiteral("Úložiště hesel nevydalo heslo."), uloha);
    return uloha.textData();
}

void Uloz(const QString& klic, const QString& tajemstvi) {
    QKeychain::WritePasswordJob uloha(SLUZBA);
    uloha.setKey(klic);
    uloha.setTextData(tajemstvi);
    Proved(uloha);
    if (uloha.error() != QKeychain::NoError)
        Selhani(QStringLiteral("Heslo se nepodařilo uložit do úložiště hesel."), uloha);
}

void Smaz(const QString& klic) {
    QKeychain::DeletePasswordJob uloha(SLUZBA);
    uloha.setKey(klic);
    Proved(uloha);
    if (uloha.error() != QKeychain::NoError && uloha.error() != QKeychain::EntryNotFound)
        Selhani(QStringLiteral("Heslo se nepodařilo odstranit z úložiště hesel."), uloha);
}

} // namespace Klicenka
