// Several items of a card together: one small chart per item, one above the other, all over the
// same span of time (points placed by their date and time), each with its own value scale and its
// normal range as a band; a value out of range has the trend chart's marker. Saved as PNG, SVG or
// PDF. The window keeps its own copy of the values.
#pragma once

#include "Vysledky.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QWidget>

class QChart;
class QChartView;
class QPushButton;
class QVBoxLayout;

class TFormGrafPolozek : public QWidget {
    Q_OBJECT
public:
    explicit TFormGrafPolozek(QWidget* parent = nullptr);

    // One chart per item (values in any order); `osoba` goes into the title.
    void NastavPolozky(const QList<TPolozkaVysledku>& polozky, const QString& osoba);
    const QList<TPolozkaVysledku>& Polozky() const { return m_polozky; }
    QList<QChart*> Grafy() const;
    // The span of the shared time axis.
    QDateTime Od() const { return m_od; }
    QDateTime Do() const { return m_do; }

    // The charts as one picture of the size they have on screen, and onto any painter.
    QImage Obrazek() const;
    void Vykresli(QPainter& p, const QRectF& cil) const;

    void JakoObrazek();
    void DoPdf();

    QPushButton* btnObrazek = nullptr;
    QPushButton* btnPdf = nullptr;
    QPushButton* btnZavrit = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QChartView* NovyGraf(const TPolozkaVysledku& polozka);
    // Every plot area at the same left and right edge, so the time axes line up.
    void Zarovnej();

    QWidget* m_plocha = nullptr;
    QVBoxLayout* m_grafy = nullptr;
    QList<QChartView*> m_pohledy;
    QList<TPolozkaVysledku> m_polozky;
    QString m_osoba;
    QDateTime m_od;
    QDateTime m_do;
};
