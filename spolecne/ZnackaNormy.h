// How a value out of range is drawn wherever the program draws a trend (the chart on screen, its
// legend, the report): a circle of its own colour with an arrow up or down, big enough to cover
// the square marker of an ordinary point.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

#include <optional>

class QPainter;

namespace ZnackaNormy {

inline const QColor BarvaHodnot{0, 128, 255};
inline const QColor BarvaMezi{255, 0, 0};
inline const QColor BarvaMimoNormu{255, 140, 0};
// The tint of a value out of range behind its text (grids, report tables).
inline const QColor PodkladMimoNormu{255, 232, 204};

// Centred on `stred`, `prumer` across; the arrow points up above the range, down below it.
void Kresli(QPainter& p, const QPointF& stred, double prumer, bool nahoru);

// The lines of one limit under points at `x` (ascending) whose limits are `meze`: each point's
// limit runs across its share of the X range (from `levy` to halfway to the next point, the last
// to `pravy`), a change of limit between two points is a vertical step halfway between them, and a
// point without that limit leaves a gap. Each line is a list of (x, limit) corners.
QList<QList<QPointF>> CaryMezi(const QList<std::optional<double>>& meze, const QList<double>& x, double levy,
                               double pravy);

} // namespace ZnackaNormy
