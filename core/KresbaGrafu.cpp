/*
 * Computes round axis ticks and paints one item's trend with them. Kresli gathers the limits of
 * the values, spans the range over values and limits, takes the axis ends from Znacky and maps
 * values and point indexes to device units through two lambdas. It paints from back to front:
 * grid, frame and labels, limits, value line, point marks.
 */
#include "KresbaGrafu.h"

#include "CislaText.h"
#include "Norma.h"
#include "ZnackaNormy.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace KresbaGrafu {

QList<double> Znacky(double minimum, double maximum, int pocet, double& od, double& po) {
    // Equal ends would make the step 0 and its logarithm infinite, so the range is opened first:
    // 50 becomes 45 to 55, and 0 becomes -1 to 1.
    if (!(maximum > minimum)) {
        const double okraj = minimum == 0 ? 1 : std::abs(minimum) * 0.1;
        minimum -= okraj;
        maximum += okraj;
    }
    // For 0 to 47 and five steps the raw step is 9.4 and its power of ten 1; 1, 2 and 5 are too
    // small, so the step is 10 and the ticks run from 0 to 50.
    const double hruby = (maximum - minimum) / std::max(1, pocet);
    const double rad = std::pow(10.0, std::floor(std::log10(hruby)));
    double krok = rad;
    for (const double nasobek : {1.0, 2.0, 5.0, 10.0}) {
        krok = nasobek * rad;
        if (krok >= hruby)
            break;
    }
    od = std::floor(minimum / krok) * krok;
    po = std::ceil(maximum / krok) * krok;
    QList<double> znacky;
    for (int i = 0;; ++i) {
        const double z = od + i * krok;
        // Half a step of slack keeps the last tick when rounding puts it just above `po`.
        if (z > po + krok / 2)
            break;
        // no "-0" from the rounding of the steps
        znacky << (std::abs(z) < krok * 1e-9 ? 0.0 : z);
    }
    return znacky;
}

void Kresli(QPainter& p, const QRectF& obdelnik, const TPolozkaVysledku& polozka, double mm) {
    const QList<THodnotaVysledku> body = polozka.Chronologicky();
    // Each value's limits: its own range's, else the item's.
    QList<std::optional<double>> dolniMeze;
    // Both lists follow the order of `body`, so index i means the same value in all three.
    QList<std::optional<double>> horniMeze;
    for (const THodnotaVysledku& h : body) {
        const Norma::TMeze meze = polozka.Meze(h);
        dolniMeze << meze.dolni;
        horniMeze << meze.horni;
    }

    double minimum = std::numeric_limits<double>::max();
    double maximum = std::numeric_limits<double>::lowest();
    for (const THodnotaVysledku& h : body) {
        minimum = std::min(minimum, h.hodnota);
        maximum = std::max(maximum, h.hodnota);
    }
    for (const auto* meze : {&dolniMeze, &horniMeze})
        for (const std::optional<double>& mez : *meze)
            if (mez) {
                minimum = std::min(minimum, *mez);
                maximum = std::max(maximum, *mez);
            }
    // Without values no limits were gathered either; the item's own replace the starting extremes.
    if (body.isEmpty()) {
        minimum = std::min({minimum, polozka.dolni, polozka.horni});
        maximum = std::max({maximum, polozka.dolni, polozka.horni});
    }
    // When all values and limits are equal this margin is 0, and Znacky opens the range itself.
    const double okraj = (maximum - minimum) * 0.05;
    double od = 0;
    double po = 0;
    const QList<double> znacky = Znacky(minimum - okraj, maximum + okraj, 5, od, po);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont pismo = p.font();
    pismo.setPointSizeF(7);
    p.setFont(pismo);
    // The font size is in points, so its width in device units depends on the device's resolution.
    const QFontMetricsF fm(pismo, p.device());

    double sirkaPopisku = 0;
    QStringList popiskyY;
    for (const double z : znacky) {
        popiskyY << CislaText::Desetiny(z);
        sirkaPopisku = std::max(sirkaPopisku, fm.horizontalAdvance(popiskyY.last()));
    }
    // Leaves room for the widest value label on the left, half a text line above for the top
    // label, and a line with a gap below for the dates.
    const QRectF plocha(obdelnik.left() + sirkaPopisku + 2 * mm, obdelnik.top() + fm.height() / 2,
                        obdelnik.width() - sirkaPopisku - 3 * mm,
                        obdelnik.height() - fm.height() / 2 - fm.height() - 2 * mm);
    // Device y grows downwards: `od` lies at the bottom edge, `po` at the top.
    auto yHodnoty = [&](double v) { return plocha.bottom() - (v - od) / (po - od) * plocha.height(); };
    const int n = int(body.size());
    // Each point sits in the middle of an equal share of the width; with four points the first is
    // at one eighth.
    auto xBodu = [&](int i) { return plocha.left() + (i + 0.5) * plocha.width() / std::max(1, n); };

    // Grid and the value axis.
    p.setPen(QPen(QColor(215, 215, 215), 0.2 * mm));
    for (int i = 0; i < znacky.size(); ++i) {
        const double y = yHodnoty(znacky.at(i));
        p.drawLine(QPointF(plocha.left(), y), QPointF(plocha.right(), y));
    }
    p.setPen(QPen(Qt::black, 0.25 * mm));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plocha);
    for (int i = 0; i < znacky.size(); ++i) {
        const double y = yHodnoty(znacky.at(i));
        p.drawText(QRectF(obdelnik.left(), y - fm.height() / 2, sirkaPopisku + mm, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, popiskyY.at(i));
    }

    // Date labels under the points, left out where they would overlap.
    const double sirkaData = fm.horizontalAdvance(QStringLiteral("00.00.00")) + 2 * mm;
    // Shares of 5 mm and labels of 12 mm give 3, so every third point is dated.
    const int krok = n > 0 ? std::max(1, int(std::ceil(sirkaData / (plocha.width() / n)))) : 1;
    for (int i = 0; i < n; i += krok)
        p.drawText(QRectF(xBodu(i) - sirkaData / 2, plocha.bottom() + mm, sirkaData, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, body.at(i).datum.toString(QStringLiteral("dd.MM.yy")));

    // Set only after the axis labels, which reach beyond it; the 3 mm of slack keep markers at the
    // frame whole.
    p.setClipRect(plocha.adjusted(-3 * mm, -3 * mm, 3 * mm, 3 * mm));
    // The limits across the whole width, each value's over its share of it: a change of range is a
    // step, a value without a limit leaves a gap.
    p.setPen(QPen(ZnackaNormy::BarvaMezi, 0.5 * mm));
    // Positions are point indexes: with n = 4 the lines span -0.5 to 3.5, and the 0.5 added below
    // makes that 0 to 4 shares of the width.
    QList<double> poradi;
    for (int i = 0; i < n; ++i)
        poradi << i;
    for (const auto* meze : {&dolniMeze, &horniMeze})
        for (const QList<QPointF>& cara : ZnackaNormy::CaryMezi(*meze, poradi, -0.5, n - 0.5)) {
            QPolygonF lomena;
            for (const QPointF& roh : cara)
                lomena << QPointF(plocha.left() + (roh.x() + 0.5) * plocha.width() / std::max(1, n),
                                  yHodnoty(roh.y()));
            p.drawPolyline(lomena);
        }
    // The values: a line, a square at each point, the out-of-range marker over it.
    if (n > 1) {
        QPolygonF cara;
        for (int i = 0; i < n; ++i)
            cara << QPointF(xBodu(i), yHodnoty(body.at(i).hodnota));
        p.setPen(QPen(ZnackaNormy::BarvaHodnot, 0.6 * mm, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(cara);
    }
    const double ctverec = 1.6 * mm;
    for (int i = 0; i < n; ++i) {
        const QPointF bod(xBodu(i), yHodnoty(body.at(i).hodnota));
        const Norma::TPoloha poloha = polozka.Poloha(body.at(i));
        if (poloha == Norma::TPoloha::VNorme)
            p.fillRect(QRectF(bod.x() - ctverec / 2, bod.y() - ctverec / 2, ctverec, ctverec),
                       ZnackaNormy::BarvaHodnot);
        else
            ZnackaNormy::Kresli(p, bod, 3 * mm, poloha == Norma::TPoloha::NadNormou);
    }
    p.restore();
}

} // namespace KresbaGrafu
