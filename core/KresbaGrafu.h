// The trend of one item drawn with a painter, for reports and print: the values as a line from the
// oldest, the limits as red lines, values out of range with a marker of their own. Vector output on
// a PDF or printer; needs no widgets.
#pragma once

#include "Vysledky.h"

#include <QList>
#include <QRectF>

class QPainter;

namespace KresbaGrafu {

// Draws into `obdelnik` (device units); `mm` is the number of device units in a millimetre.
void Kresli(QPainter& p, const QRectF& obdelnik, const TPolozkaVysledku& polozka, double mm);

// Round tick values covering [minimum, maximum] with about `pocet` steps of 1, 2 or 5 times a
// power of ten; `od` and `po` get the axis ends (the first and the last tick).
QList<double> Znacky(double minimum, double maximum, int pocet, double& od, double& po);

} // namespace KresbaGrafu
