// Display formats of numbers, dates and times, and the conversions of entered texts back to
// values. Numbers follow the system's locale (QLocale::system()); dates and times use the
// program's fixed separators "." and ":".
#pragma once

#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

namespace Formaty {

// ",0.####": grouped thousands, the locale's decimal separator, at most four decimals, no
// trailing zeros, no separator for whole numbers ("1 000", "2,5", "0,1234"). Null: empty text.
QString Desetiny(const QVariant& hodnota);
// "hh:mm" of a time (or date-time); null: empty text.
QString Cas(const QVariant& hodnota);
// "dd.MM.yy" of a date (or date-time); null: empty text.
QString Datum(const QVariant& hodnota);

// A number typed or read under the system's locale: blanks around it (codes 32 and below, as
// Orizni), a sign and an exponent are allowed, thousands separators are not ("0,5", "12").
// Nothing for any other text, also for "inf" and "nan".
std::optional<double> PrevedCislo(const QString& text);
bool PrevedCislo(const QString& text, double& cislo);
// A value as report pages write it, whatever the user's settings: a decimal comma, blanks around
// it, a sign and an exponent allowed, no thousands separators ("0,86", "-1,5E2"). Nothing for any
// other text.
std::optional<double> PrevedCisloReportu(const QString& text);
// A time of day "h:mm:ss" or "hh:mm:ss" (blanks of an unfilled mask position around the digits
// are allowed); hour 0-23, minute and second 0-59.
bool PrevedCas(const QString& text, QTime& cas);

// The text without leading and trailing blanks and control characters (codes 32 and below; a
// no-break space stays).
QString Orizni(const QString& text);
// The text without trailing blanks (the padding of a CHAR column).
QString BezKoncovychMezer(QString text);

} // namespace Formaty
