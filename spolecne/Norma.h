// Where a measured value lies against the normal range of its test item, and how that is written.
#pragma once

#include <QString>

namespace Norma {

enum class TPoloha { VNorme, PodNormou, NadNormou };

// An item without a range carries the limits 0 and 0; none of its values is out of range.
bool MaRozsah(double dolni, double horni);

// Below the lower or above the upper limit; a value on a limit is inside. Compared at the four
// decimals that the database keeps, so a value read back equal to a limit is never outside.
TPoloha Poloha(double hodnota, double dolni, double horni);

// "↓" / "↑" beside a value outside the range; empty inside.
QString Sipka(TPoloha poloha);
// "pod normou" / "nad normou"; empty inside.
QString Popis(TPoloha poloha);
// Arrow and words together ("↑ nad normou"), as exported files and reports write the flag.
QString Priznak(TPoloha poloha);

} // namespace Norma
