/*
 * Finds out the newest published version of a product from a small text file whose address is kept
 * in the per-user settings. ZjistiVerzi passes the configured address to StahniSoubor, which picks
 * a local or a network read by the URL scheme, and then has RozeberSoubor parse the bytes. A
 * failure at any of these steps comes back as an empty optional, without the reason. Settings are
 * stored in one group per product, and saving and loading them is independent of the check.
 */
#include "VerzniSoubor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QStringList>
#include <QTimer>

namespace newcheck {

namespace {

const QString KlicKontrolovat = QStringLiteral("kontrolovat");
const QString KlicAdresa = QStringLiteral("adresa");

// QSettings cannot be copied; returning the temporary directly constructs it in the caller's
// variable.
QSettings OtevriNastaveni() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                     QStringLiteral("newcheck"));
}

std::optional<QByteArray> CtiMistni(const QString& cesta) {
    QFile f(cesta);
    if (cesta.isEmpty() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte beyond the limit is requested, so a file of exactly MaxVelikostSouboru bytes passes
    // and a longer one is recognised without reading it whole.
    QByteArray obsah = f.read(MaxVelikostSouboru + 1);
    if (obsah.size() > MaxVelikostSouboru || f.error() != QFileDevice::NoError)
        return std::nullopt;
    return obsah;
}

std::optional<QByteArray> CtiSit(const QUrl& adresa, int limitMs) {
    // A local event loop needs the program's event dispatcher.
    if (!QCoreApplication::instance())
        return std::nullopt;
    QNetworkAccessManager nam;
    QNetworkRequest pozadavek(adresa);
    // This limit applies to a stalled transfer and starts again with progress; the timer below
    // bounds the whole wait, so a slow trickle cannot prolong it.
    pozadavek.setTransferTimeout(limitMs);
    pozadavek.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                           QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* odpoved = nam.get(pozadavek); // owned by nam
    QEventLoop smycka;
    QTimer casovac;
    casovac.setSingleShot(true);
    QObject::connect(&casovac, &QTimer::timeout, &smycka, &QEventLoop::quit);
    QObject::connect(odpoved, &QNetworkReply::finished, &smycka, &QEventLoop::quit);
    // Aborting makes the reply emit finished, which ends the loop; the error check below then
    // rejects the oversized answer.
    QObject::connect(odpoved, &QNetworkReply::downloadProgress, odpoved, [odpoved](qint64 prijato, qint64) {
        if (prijato > MaxVelikostSouboru)
            odpoved->abort();
    });
    casovac.start(limitMs);
    // The user cannot act on the program's windows while it waits for the answer.
    if (!odpoved->isFinished())
        smycka.exec(QEventLoop::ExcludeUserInputEvents);
    // Still unfinished here means that the timer ended the loop.
    if (!odpoved->isFinished()) {
        odpoved->abort();
        return std::nullopt;
    }
    if (odpoved->error() != QNetworkReply::NoError ||
        odpoved->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return std::nullopt;
    QByteArray obsah = odpoved->read(MaxVelikostSouboru + 1);
    if (obsah.size() > MaxVelikostSouboru)
        return std::nullopt;
    return obsah;
}

} // namespace

// A product with nothing stored gets checking switched on and an empty address, for which
// ZjistiVerzi gives no result.
TNastaveni NactiNastaveni(const QString& produkt) {
    QSettings s = OtevriNastaveni();
    s.beginGroup(produkt);
    TNastaveni n;
    n.Kontrolovat = s.value(KlicKontrolovat, true).toBool();
    n.Adresa = s.value(KlicAdresa).toString();
    return n;
}

bool UlozNastaveni(const QString& produkt, const TNastaveni& nastaveni) {
    QSettings s = OtevriNastaveni();
    if (!s.isWritable())
        return false;
    s.beginGroup(produkt);
    s.setValue(KlicKontrolovat, nastaveni.Kontrolovat);
    s.setValue(KlicAdresa, nastaveni.Adresa);
    s.endGroup();
    // Writes the values out now, so that the status below reflects the write itself.
    s.sync();
    return s.status() == QSettings::NoError;
}

std::optional<QByteArray> StahniSoubor(const QUrl& adresa, int limitMs) {
    if (!adresa.isValid())
        return std::nullopt;
    const QString schema = adresa.scheme().toLower();
    if (schema == QLatin1String("file"))
        return CtiMistni(adresa.toLocalFile());
    if ((schema == QLatin1String("http") || schema == QLatin1String("https")) && !adresa.host().isEmpty())
        return CtiSit(adresa, limitMs);
    return std::nullopt;
}

// "Verze = 12" gives version 12: names ignore case and blanks around both parts are dropped.
// Unknown names are skipped, a repeated name takes its last value, and the version is required
// while the address may be missing.
std::optional<TInfoVerze> RozeberSoubor(const QByteArray& obsah) {
    QString text = QString::fromUtf8(obsah);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Kept apart from info because 0 is a valid version and must differ from a missing one.
    std::optional<int32_t> verze;
    TInfoVerze info;
    const QStringList radky = text.split(QLatin1Char('\n'));
    for (const QString& puvodni : radky) {
        const QString radek = puvodni.trimmed();
        if (radek.isEmpty() || radek.startsWith(QLatin1Char('#')) || radek.startsWith(QLatin1Char(';')))
            continue;
        // Only the first "=" separates, so an address may contain more of them. A line without
        // one, or with nothing before it, rejects the whole file.
        const qsizetype rovnitko = radek.indexOf(QLatin1Char('='));
        if (rovnitko <= 0)
            return std::nullopt;
        const QString nazev = radek.left(rovnitko).trimmed().toLower();
        const QString hodnota = radek.mid(rovnitko + 1).trimmed();
        if (nazev == QLatin1String("verze")) {
            bool ok = false;
            const int32_t v = hodnota.toInt(&ok, 10);
            if (!ok || v < 0)
                return std::nullopt;
            verze = v;
        } else if (nazev == QLatin1String("adresa")) {
            info.Adresa = hodnota;
        }
    }
    if (!verze)
        return std::nullopt;
    info.Verze = *verze;
    return info;
}

std::optional<TInfoVerze> ZjistiVerzi(const TNastaveni& nastaveni) {
    const QString adresa = nastaveni.Adresa.trimmed();
    if (adresa.isEmpty())
        return std::nullopt;
    // Strict parsing makes a malformed address an invalid URL, which StahniSoubor refuses, instead
    // of correcting it.
    const auto obsah = StahniSoubor(QUrl(adresa, QUrl::StrictMode));
    if (!obsah)
        return std::nullopt;
    return RozeberSoubor(*obsah);
}

} // namespace newcheck
