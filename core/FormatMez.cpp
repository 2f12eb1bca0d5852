/*
 * Formats a limit through a locale copy that omits group separators.
 */
#include "FormatMez.h"

#include <QLocale>

QString FormatujMez(double mez) {
    QLocale loc = QLocale::system();
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(mez, 'g', 15);
}
