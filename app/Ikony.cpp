/*
 * Draws command icons from a table of shapes and colours instead of picture files. IkonaAkce looks
 * the action's name up in Popisy and wraps the found row in a drawing function; KresliIkonu then
 * paints the coloured tile and calls Kresli once or twice for the white shapes on it. Everything
 * is computed from the square handed in, so one row serves all sizes, but tiles under 24 units
 * show only one shape. The program's own icon goes the same way through KreslenaIkona, with an SVG
 * resource in place of the table.
 */
#include "Ikony.h"

#include "KreslenaIkona.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>

namespace {

// A new value needs a case in Kresli, which has no default branch: without one nothing is drawn.
enum class TTvar {
    Graf,
    Tabulka,
    Import,
    Poznamka,
    Vymaz,
    Okno,
    Kaskada,
    Dlazdice,
    Minimalizace,
    Osoba,
    Plus,
    Tuzka,
    Karta,
    Databaze,
    Zaloha,
    Obnova,
    Nastaveni,
    Kontrola,
    Stazeni,
    Napoveda,
    Info,
    Obrazek,
    Dokument,
    Tiskarna
};

struct TPopis {
    const char* akce;
    TTvar tvar;
    QColor barva;
    TTvar znacka; // a small second sign in the lower right corner, or the shape itself for none
};

const QColor Modra(0, 128, 255);
const QColor Zelena(46, 139, 87);
const QColor Oranzova(230, 126, 34);
const QColor Seda(96, 110, 128);
const QColor Cervena(192, 57, 43);
const QColor Fialova(125, 60, 152);

// A last column equal to the shape means no sign. "actMereni_ImportCsv" is a blue table with the
// import arrow as its sign.
const TPopis Popisy[] = {
    {"actMereni_Prehled", TTvar::Tabulka, Modra, TTvar::Tabulka},
    {"actGraf_V_Okne", TTvar::Graf, Modra, TTvar::Graf},
    {"actMereni_Import", TTvar::Import, Modra, TTvar::Import},
    {"actMereni_ImportCsv", TTvar::Tabulka, Modra, TTvar::Import},
    {"actMereni_ImportFhir", TTvar::Dokument, Modra, TTvar::Import},
    {"actMereni_Poznamka", TTvar::Poznamka, Modra, TTvar::Poznamka},
    {"actMereni_Historie", TTvar::Import, Modra, TTvar::Tabulka},
    {"actVymaz_Hodnoty", TTvar::Vymaz, Cervena, TTvar::Vymaz},
    {"actVymaz_Mereni", TTvar::Tabulka, Cervena, TTvar::Vymaz},
    {"actExport_Graf", TTvar::Obrazek, Modra, TTvar::Obrazek},
    {"actExport_Hodnoty", TTvar::Tabulka, Modra, TTvar::Stazeni},
    {"actExport_Polozky", TTvar::Karta, Modra, TTvar::Stazeni},
    {"actExport_Zprava", TTvar::Dokument, Modra, TTvar::Dokument},
    {"actExport_Tisk", TTvar::Tiskarna, Modra, TTvar::Tiskarna},
    {"actExport_Fhir", TTvar::Dokument, Modra, TTvar::Stazeni},
    {"wndwcls1", TTvar::Okno, Seda, TTvar::Vymaz},
    {"wndwcscd1", TTvar::Kaskada, Seda, TTvar::Kaskada},
    {"wndwtlvrtcl1", TTvar::Dlazdice, Seda, TTvar::Dlazdice},
    {"wndwtlhrzntl1", TTvar::Dlazdice, Seda, TTvar::Okno},
    {"wndwmnmzl1", TTvar::Minimalizace, Seda, TTvar::Minimalizace},
    {"wndwrng1", TTvar::Okno, Seda, TTvar::Okno},
    {"actOsoby_Prehled", TTvar::Osoba, Zelena, TTvar::Tabulka},
    {"actOsoba_Nova", TTvar::Osoba, Zelena, TTvar::Plus},
    {"actOsoba_Editovat", TTvar::Osoba, Zelena, TTvar::Tuzka},
    {"actKarty_Prehled", TTvar::Karta, Oranzova, TTvar::Tabulka},
    {"actKarta_Nova", TTvar::Karta, Oranzova, TTvar::Plus},
    {"actDatabaze_Vytvoreni", TTvar::Databaze, Fialova, TTvar::Plus},
    {"actDatabaze_Zaloha", TTvar::Databaze, Fialova, TTvar::Zaloha},
    {"actDatabaze_Obnova", TTvar::Databaze, Fialova, TTvar::Obnova},
    {"actDatabaze_ZkouskaObnovy", TTvar::Databaze, Zelena, TTvar::Obnova},
    {"actNastaveni_Kontroly", TTvar::Nastaveni, Seda, TTvar::Nastaveni},
    {"actNastaveni_HesloZaloh", TTvar::Nastaveni, Fialova, TTvar::Zaloha},
    {"actNastaveni_PlanZaloh", TTvar::Databaze, Seda, TTvar::Zaloha},
    {"actKontrola_Nove_Verze", TTvar::Kontrola, Seda, TTvar::Kontrola},
    {"actAktualizace", TTvar::Stazeni, Seda, TTvar::Stazeni},
    {"actNapoveda_Help", TTvar::Napoveda, Modra, TTvar::Napoveda},
    {"actNapoveda_About", TTvar::Info, Modra, TTvar::Info},
};

// Draws `tvar` in white into the square `r`.
void Kresli(QPainter& p, TTvar tvar, const QRectF& r) {
    // Shapes are laid out on a grid of 16 by 16 units with the origin at the top left. For r 32
    // wide u is 2, so bod(8, 8) lies 16 right of and below the corner and the pen is 2.8 wide. The
    // width scales both axes, so r must be square.
    const qreal u = r.width() / 16.0;
    auto bod = [&](qreal x, qreal y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    QPen pero(Qt::white, 1.4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pero);
    // The caller leaves the brush of the tile or of the sign's disc set; without this line the
    // rectangles and ellipses would be filled with it.
    p.setBrush(Qt::NoBrush);
    switch (tvar) {
    case TTvar::Graf: {
        QPainterPath c(bod(2, 12));
        c.lineTo(bod(6, 7));
        c.lineTo(bod(9, 10));
        c.lineTo(bod(14, 4));
        p.drawPath(c);
        p.drawLine(bod(2, 14), bod(14, 14));
        break;
    }
    case TTvar::Tabulka:
        p.drawRect(QRectF(bod(2, 3), bod(14, 13)));
        p.drawLine(bod(2, 6.5), bod(14, 6.5));
        p.drawLine(bod(2, 10), bod(14, 10));
        p.drawLine(bod(7, 3), bod(7, 13));
        break;
    case TTvar::Import:
        p.drawLine(bod(8, 2), bod(8, 10));
        p.drawPolyline(QPolygonF({bod(5, 7), bod(8, 10), bod(11, 7)}));
        p.drawPolyline(QPolygonF({bod(3, 10), bod(3, 14), bod(13, 14), bod(13, 10)}));
        break;
    case TTvar::Poznamka:
        p.drawRect(QRectF(bod(3, 2), bod(13, 14)));
        for (qreal y : {5.5, 8.5, 11.5})
            p.drawLine(bod(5, y), bod(11, y));
        break;
    case TTvar::Vymaz:
        p.drawLine(bod(4, 4), bod(12, 12));
        p.drawLine(bod(12, 4), bod(4, 12));
        break;
    case TTvar::Okno:
        p.drawRect(QRectF(bod(2, 3), bod(14, 13)));
        p.drawLine(bod(2, 5.5), bod(14, 5.5));
        break;
    case TTvar::Kaskada:
        p.drawRect(QRectF(bod(2, 2), bod(10, 9)));
        p.drawRect(QRectF(bod(6, 7), bod(14, 14)));
        break;
    case TTvar::Dlazdice:
        p.drawRect(QRectF(bod(2, 3), bod(7, 13)));
        p.drawRect(QRectF(bod(9, 3), bod(14, 13)));
        break;
    case TTvar::Minimalizace:
        p.drawLine(bod(3, 12), bod(13, 12));
        p.drawRect(QRectF(bod(4, 3), bod(12, 8)));
        break;
    case TTvar::Osoba:
        p.drawEllipse(QRectF(bod(5.5, 2), bod(10.5, 7)));
        // Angles count in sixteenths of a degree, counterclockwise from three o'clock. 0 to 180
        // degrees is the upper half of the ellipse, the shoulders; its lower half, which would
        // reach y 18 outside the grid, is not drawn.
        p.drawArc(QRectF(bod(3, 8.5), bod(13, 18)), 0, 180 * 16);
        break;
    case TTvar::Plus:
        p.drawLine(bod(8, 3), bod(8, 13));
        p.drawLine(bod(3, 8), bod(13, 8));
        break;
    case TTvar::Tuzka:
        p.drawLine(bod(4, 12), bod(12, 4));
        p.drawLine(bod(3, 13), bod(5, 13));
        break;
    case TTvar::Karta:
        p.drawRoundedRect(QRectF(bod(2, 4), bod(14, 12)), u, u);
        p.drawLine(bod(4, 7), bod(9, 7));
        p.drawLine(bod(4, 9.5), bod(12, 9.5));
        break;
    case TTvar::Databaze:
        p.drawEllipse(QRectF(bod(3, 2), bod(13, 5)));
        p.drawLine(bod(3, 3.5), bod(3, 12.5));
        p.drawLine(bod(13, 3.5), bod(13, 12.5));
        // From 180 degrees over another 180 runs the lower half. The ellipse's middle is at y
        // 12.5, where the sides end, so the curve joins them.
        p.drawArc(QRectF(bod(3, 11), bod(13, 14)), 180 * 16, 180 * 16);
        p.drawArc(QRectF(bod(3, 6.5), bod(13, 9.5)), 180 * 16, 180 * 16);
        break;
    case TTvar::Zaloha:
        p.drawLine(bod(8, 13), bod(8, 4));
        p.drawPolyline(QPolygonF({bod(4.5, 7.5), bod(8, 4), bod(11.5, 7.5)}));
        break;
    case TTvar::Obnova:
        // Starts at the top and runs 270 degrees counterclockwise, over the left and the bottom to
        // three o'clock; the upper right quarter stays open for the arrow head, whose tip is at
        // (10, 3).
        p.drawArc(QRectF(bod(3, 3), bod(13, 13)), 90 * 16, 270 * 16);
        p.drawPolyline(QPolygonF({bod(8, 1), bod(10, 3), bod(8, 5)}));
        break;
    case TTvar::Nastaveni:
        p.drawEllipse(QRectF(bod(5.5, 5.5), bod(10.5, 10.5)));
        for (int i = 0; i < 8; ++i) {
            // Each turn starts again from the saved state; otherwise the shifts and rotations
            // would add up. After the shift the origin is the middle of the wheel, so lengths are
            // given times u and not through bod.
            p.save();
            p.translate(bod(8, 8));
            p.rotate(i * 45);
            p.drawLine(QPointF(0, 3.5 * u), QPointF(0, 6 * u));
            p.restore();
        }
        break;
    case TTvar::Kontrola:
        p.drawPolyline(QPolygonF({bod(3, 8.5), bod(6.5, 12), bod(13, 4)}));
        break;
    case TTvar::Stazeni:
        p.drawLine(bod(8, 2), bod(8, 11));
        p.drawPolyline(QPolygonF({bod(4.5, 7.5), bod(8, 11), bod(11.5, 7.5)}));
        p.drawLine(bod(3, 14), bod(13, 14));
        break;
    case TTvar::Obrazek:
        p.drawRect(QRectF(bod(2, 3), bod(14, 13)));
        p.drawPolyline(QPolygonF({bod(3, 12), bod(7, 7), bod(10, 10), bod(12, 8), bod(14, 10)}));
        p.drawEllipse(QRectF(bod(10, 4.5), bod(12, 6.5)));
        break;
    case TTvar::Dokument:
        p.drawPolygon(QPolygonF({bod(4, 2), bod(10, 2), bod(13, 5), bod(13, 14), bod(4, 14)}));
        p.drawPolyline(QPolygonF({bod(10, 2), bod(10, 5), bod(13, 5)}));
        p.drawLine(bod(6, 8), bod(11, 8));
        p.drawLine(bod(6, 11), bod(11, 11));
        break;
    case TTvar::Tiskarna:
        p.drawRect(QRectF(bod(5, 2), bod(11, 6)));
        p.drawRect(QRectF(bod(2, 6), bod(14, 11)));
        p.drawRect(QRectF(bod(5, 9), bod(11, 14)));
        break;
    case TTvar::Napoveda:
    case TTvar::Info: {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(int(12 * u));
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, tvar == TTvar::Napoveda ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    }
    }
}

// The whole icon into the square `cele`, at whatever size it is shown.
void KresliIkonu(QPainter& p, const TPopis& popis, const QRectF& ctverec) {
    const qreal velikost = ctverec.width();
    // A pen of width 1 reaches half a unit to each side of its line; the inset keeps that outline
    // inside the square.
    const QRectF cele = ctverec.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient prechod(cele.topLeft(), cele.bottomLeft());
    prechod.setColorAt(0, popis.barva.lighter(125));
    prechod.setColorAt(1, popis.barva.darker(110));
    p.setPen(QPen(popis.barva.darker(140), std::max<qreal>(1, velikost / 32)));
    p.setBrush(prechod);
    p.drawRoundedRect(cele, velikost / 5.0, velikost / 5.0);
    const bool sZnackou = popis.znacka != popis.tvar;
    const qreal okraj = velikost / 8.0;
    if (sZnackou && velikost >= 24) {
        // At size 32 the shape covers 4.5 to 21.9 on each axis and the disc 16.5 to 30.9. They
        // overlap, so the disc must be painted after the shape.
        Kresli(p, popis.tvar, cele.adjusted(okraj, okraj, -velikost * 0.3, -velikost * 0.3));
        const QRectF roh(cele.left() + velikost * 0.5, cele.top() + velikost * 0.5, velikost * 0.45,
                         velikost * 0.45);
        p.setPen(Qt::NoPen);
        p.setBrush(popis.barva.darker(150));
        p.drawEllipse(roh);
        Kresli(p, popis.znacka,
               roh.adjusted(velikost * 0.05, velikost * 0.05, -velikost * 0.05, -velikost * 0.05));
    } else {
        // Below 24 a command with a sign shows the sign alone, in full size: the plus instead of
        // the person for actOsoba_Nova at 16. The tile's colour then tells it from the orange plus
        // of actKarta_Nova.
        Kresli(p, sZnackou && velikost < 24 ? popis.znacka : popis.tvar,
               cele.adjusted(okraj, okraj, -okraj, -okraj));
    }
}

} // namespace

QIcon IkonaAkce(const QString& akce) {
    // Stays in force when no row matches: a grey window, with the sign equal to the shape and so
    // none. The drawing function below takes its own copy, because it may run after this function
    // has returned.
    TPopis popis{"", TTvar::Okno, Seda, TTvar::Okno};
    for (const auto& p : Popisy)
        if (akce == QLatin1String(p.akce))
            popis = p;
    // Drawn at the size and pixel ratio it is shown with: sharp on every screen.
    return KreslenaIkona([popis](QPainter& p, const QRectF& r) { KresliIkonu(p, popis, r); });
}

QIcon IkonaAplikace() {
    return KreslenaIkona([](QPainter& p, const QRectF& r) {
        // Static, so the SVG is parsed at the first drawing and the one renderer serves all later
        // ones.
        static QSvgRenderer obrazek(QStringLiteral(":/ikony/kalmedo.svg"));
        obrazek.render(&p, r);
    });
}
