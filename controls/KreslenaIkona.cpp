/*
 * Wraps a drawing function in an icon engine, so a requested size is drawn afresh by that function
 * instead of being scaled from a stored bitmap. pixmap() prepares a transparent canvas and passes
 * it to paint(), which picks the square, applies the disabled fade and calls the function.
 * KresliKalendar is a function of that kind and measures in sixteenths of the square's width.
 */
#include "KreslenaIkona.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

class TKreslenaIkona : public QIconEngine {
public:
    explicit TKreslenaIkona(std::function<void(QPainter&, const QRectF&)> kresba)
        : m_kresba(std::move(kresba)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        // The largest centred square: a rectangle of 40 x 24 at the origin gives side 24, starting
        // at x = 8, y = 0.
        const int strana = std::min(rect.width(), rect.height());
        const QRectF ctverec(rect.x() + (rect.width() - strana) / 2.0,
                             rect.y() + (rect.height() - strana) / 2.0, strana, strana);
        m_kresba(*painter, ctverec);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pix(size);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pix;
    }

    // Any size can be drawn; these are the ones the desktop usually asks for.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> velikosti;
        for (int n : {16, 22, 24, 32, 48, 64, 128, 256})
            velikosti << QSize(n, n);
        return velikosti;
    }

    // A clone carries its own copy of the drawing function, so whatever that function captured by
    // reference must outlive the clones too.
    QIconEngine* clone() const override { return new TKreslenaIkona(m_kresba); }
    QString key() const override { return QStringLiteral("KreslenaIkona"); }

private:
    std::function<void(QPainter&, const QRectF&)> m_kresba;
};

} // namespace

QIcon KreslenaIkona(std::function<void(QPainter&, const QRectF&)> kresba) {
    // The QIcon takes ownership of the engine.
    return QIcon(new TKreslenaIkona(std::move(kresba)));
}

void KresliKalendar(QPainter& p, const QRectF& r, const QColor& barva) {
    const qreal u = r.width() / 16.0;
    auto bod = [&](qreal x, qreal y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    p.setPen(QPen(barva, 1.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(bod(1.5, 3), bod(14.5, 14.5)), u, u);
    p.setBrush(barva);
    p.drawRect(QRectF(bod(1.5, 3), bod(14.5, 6)));
    p.drawLine(bod(5, 1.5), bod(5, 4));
    p.drawLine(bod(11, 1.5), bod(11, 4));
    p.setPen(Qt::NoPen);
    // Columns start at 3.2, 5.8, 8.4 and 11 and the last ends at 12.5, inside the sheet's edge at
    // 14.5.
    for (int radek = 0; radek < 3; ++radek)
        for (int sloupec = 0; sloupec < 4; ++sloupec)
            p.drawRect(QRectF(bod(3.2 + sloupec * 2.6, 7.5 + radek * 2.2), QSizeF(1.5 * u, 1.3 * u)));
}
