// Where a measured value lies against its normal range, and how that is written. A value stored
// with the range of its report row is judged by that range alone; a value without one by its
// item's limits.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace Norma {

enum class TPoloha { VNorme, PodNormou, NadNormou };

// The range a value is judged by: a limit that is missing judges nothing on its side (a one-sided
// range like "< 0,41"; a range given only as text like "negativní" has neither).
struct TMeze {
    std::optional<double> dolni;
    std::optional<double> horni;
    // The range as the page wrote it when it is not two numbers; empty otherwise.
    QString text;
    // The value's own range (from its report row), not its item's limits.
    bool vlastni = false;

    bool MaRozsah() const { return dolni.has_value() || horni.has_value(); }
    bool operator==(const TMeze& jine) const = default;
};

// An item without a range carries the limits 0 and 0; none of its values is out of range.
bool MaRozsah(double dolni, double horni);

// The item's limits as a range: none for 0 and 0.
TMeze MezePolozky(double dolni, double horni);
// The value's own range when it was stored with one (any of the three fields not null), else its
// item's limits.
TMeze MezeHodnoty(const QVariant& dolni, const QVariant& horni, const QVariant& text, double dolniPolozky,
                  double horniPolozky);

// Below the lower or above the upper limit; a value on a limit is inside. Compared at the four
// decimals that the database keeps, so a value read back equal to a limit is never outside.
TPoloha Poloha(double hodnota, double dolni, double horni);
// The same against a range; a missing limit judges nothing.
TPoloha Poloha(double hodnota, const TMeze& meze);

// The range as shown: its text when it has one, else "dolní - horní" with the numbers written by
// `cislo`; empty for no range.
QString Text(const TMeze& meze, QString (*cislo)(double));
// Whether the value's own range judges otherwise than its item's limits would: another limit, or
// a limit on a side where the other has none (a text judges like an item without a range).
bool JinaNezPolozky(const TMeze& meze, double dolniPolozky, double horniPolozky);

// "↓" / "↑" beside a value outside the range; empty inside.
QString Sipka(TPoloha poloha);
// "pod normou" / "nad normou"; empty inside.
QString Popis(TPoloha poloha);
// Arrow and words together ("↑ nad normou"), as exported files and reports write the flag.
QString Priznak(TPoloha poloha);

} // namespace Norma
