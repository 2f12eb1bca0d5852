// How a value out of range is drawn wherever the program draws a trend (the chart on screen, its
// legend, the report): a circle of its own colour with an arrow up or down, big enough to cover
// the square marker of an ordinary point.
#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace ZnackaNormy {

inline const QColor BarvaHodnot{0, 128, 255};
inline const QColor BarvaMezi{255, 0, 0};
inline const QColor BarvaMimoNormu{255, 140, 0};
// The tint of a value out of range behind its text (grids, report tables).
inline const QColor PodkladMimoNormu{255, 232, 204};

// Centred on `stred`, `prumer` across; the arrow points up above the range, down below it.
void Kresli(QPainter& p, const QPointF& stred, double prumer, bool nahoru);

} // namespace ZnackaNormy
