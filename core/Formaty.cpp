/*
 * Turns stored values into display text and typed or reported text into numbers and times. Missing
 * or unconvertible dates and times become empty text, while a failed parse is reported to the
 * caller. Both number parsers share CisloPodle and differ only in the locale they pass.
 */
#include "Formaty.h"

#include "CislaText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace Formaty {

namespace {
bool JeNull(const QVariant& hodnota) {
    return !hodnota.isValid() || hodnota.isNull();
}

} // namespace

QString Desetiny(const QVariant& hodnota) {
    return JeNull(hodnota) ? QString() : CislaText::Desetiny(hodnota.toDouble());
}

QString Cas(const QVariant& hodnota) {
    if (JeNull(hodnota))
        return {};
    const QTime cas =
        hodnota.typeId() == QMetaType::QDateTime ? hodnota.toDateTime().time() : hodnota.toTime();
    return cas.isValid() ? cas.toString(QStringLiteral("hh:mm")) : QString();
}

QString Datum(const QVariant& hodnota) {
    if (JeNull(hodnota))
        return {};
    const QDate datum =
        hodnota.typeId() == QMetaType::QDateTime ? hodnota.toDateTime().date() : hodnota.toDate();
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yy")) : QString();
}

namespace {
std::optional<double> CisloPodle(QLocale loc, const QString& text) {
    // A group separator makes the text invalid instead of being skipped, so a misplaced separator
    // cannot silently change the number.
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double d = loc.toDouble(Orizni(text), &ok);
    // "inf" and "nan" read as numbers to QLocale; no column of numbers holds them.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}
} // namespace

std::optional<double> PrevedCislo(const QString& text) {
    return CisloPodle(QLocale::system(), text);
}

std::optional<double> PrevedCisloReportu(const QString& text) {
    // The pages come from one program that writes Czech numbers on every system.
    return CisloPodle(QLocale(QLocale::Czech, QLocale::Czechia), text);
}

// On failure `cislo` keeps its former value, so the caller's default survives.
bool PrevedCislo(const QString& text, double& cislo) {
    const std::optional<double> d = PrevedCislo(text);
    if (d)
        cislo = *d;
    return d.has_value();
}

// Removes only plain spaces at the end; leading blanks and a trailing tab stay, unlike in Orizni.
QString BezKoncovychMezer(QString text) {
    qsizetype konec = text.size();
    while (konec > 0 && text.at(konec - 1) == QLatin1Char(' '))
        --konec;
    text.truncate(konec);
    return text;
}

// Seconds are required: "8:30" has two parts and is refused. `cas` is written only after all three
// parts pass.
bool PrevedCas(const QString& text, QTime& cas) {
    const QStringList casti = text.split(u':');
    if (casti.size() != 3)
        return false;
    const int h = CislaText::CastCislic(casti[0], 2);
    const int m = CislaText::CastCislic(casti[1], 2);
    const int s = CislaText::CastCislic(casti[2], 2);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return false;
    cas = QTime(h, m, s);
    return true;
}

QString Orizni(const QString& text) {
    qsizetype zacatek = 0;
    qsizetype konec = text.size();
    while (zacatek < konec && text.at(zacatek).unicode() <= u' ')
        ++zacatek;
    // Stopping at `zacatek` makes a text of blanks alone come out empty. Everything up to U+0020
    // is cut, tabs and line breaks included, but a no-break space stays.
    while (konec > zacatek && text.at(konec - 1).unicode() <= u' ')
        --konec;
    return text.mid(zacatek, konec - zacatek);
}

} // namespace Formaty
