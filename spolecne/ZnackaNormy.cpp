/*
 * Paints the round marker with its arrow, and computes the corner points of the limit lines
 * without drawing them.
 */
#include "ZnackaNormy.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ZnackaNormy {

void Kresli(QPainter& p, const QPointF& stred, double prumer, bool nahoru) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(BarvaMimoNormu.darker(200), prumer / 12));
    p.setBrush(BarvaMimoNormu);
    p.drawEllipse(stred, prumer / 2, prumer / 2);
    const double s = prumer * 0.28;
    // Y grows downwards on a painter, so -1 puts the tip above the centre. For a diameter of 12,
    // `s` is 3.36: the tip lies 3.36 from the centre and the base 2.35 on the other side.
    const double smer = nahoru ? -1 : 1;
    QPainterPath sipka;
    sipka.moveTo(stred + QPointF(0, smer * s));
    sipka.lineTo(stred + QPointF(-s, -smer * s * 0.7));
    sipka.lineTo(stred + QPointF(s, -smer * s * 0.7));
    sipka.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(sipka);
    p.restore();
}

} // namespace ZnackaNormy

namespace ZnackaNormy {

QList<QList<QPointF>> CaryMezi(const QList<std::optional<double>>& meze, const QList<double>& x, double levy,
                               double pravy) {
    QList<QList<QPointF>> cary;
    // Points beyond the shorter list are ignored.
    const qsizetype n = std::min(meze.size(), x.size());
    // Needs a point at i + 1, which the conditions at its uses ensure.
    auto polovina = [&](qsizetype i) { return (x.at(i) + x.at(i + 1)) / 2; };
    // Limits 5, 7 and none at x 0, 10 and 20 with `levy` 0 give one line: (0,5), (5,5), (5,7),
    // (10,7), (15,7).
    for (qsizetype i = 0; i < n; ++i) {
        if (!meze.at(i))
            continue;
        const double y = *meze.at(i);
        const bool predchozi = i > 0 && meze.at(i - 1);
        if (!predchozi) {
            cary.append(QList<QPointF>());
            const double zacatek = i == 0 ? levy : polovina(i - 1);
            // Skipped when the edge coincides with the point, which would double the corner.
            if (zacatek != x.at(i))
                cary.last().append(QPointF(zacatek, y));
        } else if (const double y0 = *meze.at(i - 1); y0 != y) {
            cary.last().append(QPointF(polovina(i - 1), y0));
            cary.last().append(QPointF(polovina(i - 1), y));
        }
        cary.last().append(QPointF(x.at(i), y));
        const bool dalsi = i < n - 1 && meze.at(i + 1);
        if (!dalsi) {
            const double konec = i == n - 1 ? pravy : polovina(i);
            if (konec != x.at(i))
                cary.last().append(QPointF(konec, y));
        }
    }
    return cary;
}

} // namespace ZnackaNormy
