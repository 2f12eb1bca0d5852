/*
 * Turns stored values into display text and typed text back into numbers and times. Desetiny, Cas
 * and Datum give an empty string for a null value; PrevedCislo and PrevedCas return false for
 * unusable input and write their output argument only on success. Numbers follow the system locale
 * in both directions, while dates and times have fixed patterns.
 */
#include "Formaty.h"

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

// One to `nejvic` digits, blanks around them allowed; -1 otherwise.
int CastCasu(const QString& cast, int nejvic) {
    const QString s = cast.trimmed();
    if (s.isEmpty() || s.size() > nejvic)
        return -1;
    // toInt alone would also take a sign, so "+5" is stopped here.
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return -1;
    return s.toInt();
}
} // namespace

QString Desetiny(const QVariant& hodnota) {
    if (JeNull(hodnota))
        return {};
    const QLocale loc = QLocale::system();
    QString text = loc.toString(hodnota.toDouble(), 'f', 4);
    const QString desetinna = loc.decimalPoint();
    // Zeros are cut only behind a decimal point: with a decimal comma 5.25 goes from "5,2500" to
    // "5,25" and 7 from "7,0000" to "7", while the zeros of a whole number such as 100 must stay.
    if (text.contains(desetinna)) {
        while (text.endsWith(loc.zeroDigit()))
            text.chop(loc.zeroDigit().size());
        if (text.endsWith(desetinna))
            text.chop(desetinna.size());
    }
    // A tiny negative number rounds to zero: no minus sign before it.
    if (text == loc.negativeSign() + loc.zeroDigit())
        text = loc.zeroDigit();
    return text;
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

bool PrevedCislo(const QString& text, double& cislo) {
    QLocale loc = QLocale::system();
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double d = loc.toDouble(text.trimmed(), &ok);
    // "inf" and "nan" are no limits a column of numbers can hold.
    if (!ok || !std::isfinite(d))
        return false;
    cislo = d;
    return true;
}

// All three parts are required: "8:5:0" gives 08:05:00, "8:05" is refused.
bool PrevedCas(const QString& text, QTime& cas) {
    const QStringList casti = text.split(u':');
    if (casti.size() != 3)
        return false;
    const int h = CastCasu(casti[0], 2);
    const int m = CastCasu(casti[1], 2);
    const int s = CastCasu(casti[2], 2);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return false;
    cas = QTime(h, m, s);
    return true;
}

// Cuts from both ends every character up to the space in code order, so tabs and line ends go too;
// a no-break space (U+00A0) stays, unlike with QString::trimmed. Text of blanks alone comes out
// empty.
QString Orizni(const QString& text) {
    qsizetype zacatek = 0;
    qsizetype konec = text.size();
    while (zacatek < konec && text.at(zacatek).unicode() <= u' ')
        ++zacatek;
    while (konec > zacatek && text.at(konec - 1).unicode() <= u' ')
        --konec;
    return text.mid(zacatek, konec - zacatek);
}

} // namespace Formaty
