/*
 * Prints decimals under the system's locale with the needless zeros cut off, and reads short runs
 * of digits, giving -1 for other input.
 */
#include "CislaText.h"

#include <QLocale>

namespace CislaText {

QString Desetiny(double hodnota) {
    const QLocale loc = QLocale::system();
    QString text = loc.toString(hodnota, 'f', 4);
    const QString desetinna = loc.decimalPoint();
    // Without a separator the final zeros belong to the whole number. With a point as separator,
    // "2.5000" becomes "2.5" and "7.0000" first "7.", then "7".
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

int CastCislic(const QString& cast, int nejvic) {
    const QString s = cast.trimmed();
    if (s.isEmpty() || s.size() > nejvic)
        return -1;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return -1;
    return s.toInt();
}

} // namespace CislaText
