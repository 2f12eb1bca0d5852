// How the limits of a test item are written in chart titles and captions.
#pragma once

#include <QString>

// Shortest general form (up to 15 significant digits) with the system's decimal separator and no
// thousands separator: 2.5 gives "2,5" under a Czech locale, 0 gives "0".
QString FormatujMez(double mez);
