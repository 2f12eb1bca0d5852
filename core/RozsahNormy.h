// The normal range of a report row as the page writes it, read into the limits it gives: "a - b"
// both, "< a", "<= a", "≤ a" the upper and "> a", ">= a", "≥ a" the lower one; numbers with a
// decimal comma or point whatever the system's locale. Any other text is kept as it is written and
// judges nothing. No widgets, no database.
#pragma once

#include "Norma.h"

#include <QString>

#include <optional>

namespace RozsahNormy {

// The range of the cell text `bunka` (the markup's references of the signs and of a non-breaking
// space read as what they stand for); an empty cell gives no range (vlastni false). The text is
// kept for everything that is not two numbers, one-sided ranges included.
Norma::TMeze Cti(const QString& bunka);

// A number as the page writes it: optional sign, digits, at most one decimal comma or point.
std::optional<double> Cislo(const QString& text);

} // namespace RozsahNormy
