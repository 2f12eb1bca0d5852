// Numbers as text, shared by the program's formats and the controls: the shown form of a decimal
// value and the digit parts of typed dates and times.
#pragma once

#include <QString>

namespace CislaText {

// At most four decimals under the system's locale, no trailing zeros, no separator for whole
// numbers, grouped thousands ("1 000", "2,5", "0,1234"); a value that rounds to zero has no minus.
QString Desetiny(double hodnota);

// One to `nejvic` digits, blanks around them allowed (an unfilled mask position); -1 otherwise.
int CastCislic(const QString& cast, int nejvic);

} // namespace CislaText
