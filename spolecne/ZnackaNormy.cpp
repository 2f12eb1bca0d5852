#include "ZnackaNormy.h"

#include <QPainter>
#include <QPainterPath>

namespace ZnackaNormy {

void Kresli(QPainter& p, const QPointF& stred, double prumer, bool nahoru) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(BarvaMimoNormu.darker(200), prumer / 12));
    p.setBrush(BarvaMimoNormu);
    p.drawEllipse(stred, prumer / 2, prumer / 2);
    const double s = prumer * 0.28;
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
