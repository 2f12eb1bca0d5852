// Line chart of one item's values against its lower and upper limit, with a pageable legend that
// lists the measured points. Used by the measurement overview and by the stand-alone chart window.
#pragma once

#include "Norma.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QWidget>
#include <memory>

class QAction;
class QHelpEvent;
class QLabel;
class QLineSeries;
class QChart;
class QChartView;
class QCategoryAxis;
class QValueAxis;
class QToolButton;
class QWheelEvent;
class TLegendaGrafu;
class TZnackyMimoNormu;

// What a point's tooltip tells besides its value: the measurement's date, time and note, and the
// value's own range when it has one (meze.vlastni): that range then judges the point and gives
// its limit points instead of the limits it was added with.
struct TPodrobnostiBodu {
    QDate datum;
    QTime cas;
    QString poznamka;
    Norma::TMeze meze = {};
};

class TTrendGraf : public QWidget {
    Q_OBJECT

public:
    explicit TTrendGraf(QWidget* parent = nullptr);
    ~TTrendGraf() override;

    // Empties the three series, the title and the foot, returns the axes to automatic scaling and
    // the legend to its first entry.
    void Vymaz();
    void NastavTitulek(const QString& radek1, const QString& radek2);
    void NastavPaticku(const QString& text);
    // One measurement: the same X (its ordinal number) and label in all three series.
    // A value below `dolni` or above `horni` gets the out-of-range marker, in the chart and in the
    // legend; `podrobnosti` fill its tooltip.
    void PridejBod(int poradi, double hodnota, double dolni, double horni, const QString& popisek,
                   const TPodrobnostiBodu& podrobnosti = {});

    int PocetBodu() const;

    // Points placed by their date and time (podrobnosti of PridejBod) instead of evenly by their
    // ordinal number; the axis then labels round dates. Off by default; switching moves the points
    // already added.
    void NastavCasovouOsu(bool casova);
    bool CasovaOsa() const { return m_casovaOsa; }
    // X of a point on the time axis: days since 30.12.1899, the time of day as a fraction.
    static double XCasu(const QDate& datum, const QTime& cas);
    // Points of series 0 (values), 1 (lower limit) or 2 (upper limit), one per value: the limit
    // each value is judged by (NaN where its own range gives none).
    QList<QPointF> BodySerie(int serie) const;
    // The drawn lines of the lower (1) or upper (2) limit: the limit of each point, a vertical step
    // halfway between two points whose limits differ, a gap where a point has none.
    QList<QList<QPointF>> CaryMeze(int serie) const;
    QStringList Popisky() const { return m_popisky; }
    // Where the value of point `i` lies against the limits it was added with.
    Norma::TPoloha PolohaBodu(int i) const;
    // The tooltip of point `i`: date, time, value in the shown form with its flag, note.
    QString TipBodu(int i) const;
    // The value point drawn at `pozice` (this widget's coordinates), or -1.
    int BodNaPozici(const QPoint& pozice) const;
    // Position of the value point `i` in this widget's coordinates.
    QPoint PoziceBodu(int i) const;

    // The chart as a picture of `velikost` (empty: the size it has on screen), without the paging
    // buttons; drawn by a hidden copy, so the chart on screen does not change.
    QImage Obrazek(const QSize& velikost = QSize()) const;
    // The same onto any painter (an SVG generator, a printer) over the rectangle (0, 0, velikost).
    void Vykresli(QPainter& p, const QSize& velikost = QSize()) const;
    QString Titulek1() const;
    QString Titulek2() const;
    QString Paticka() const;

    // Legend paging: index of the first and of the last entry shown (-1 when nothing is shown).
    int PrvniZobrazeny() const { return m_prvni; }
    int PosledniZobrazeny() const;
    // Entries the legend shows at once: fixed by NastavPocetRadkuLegendy(n > 0), otherwise as many
    // as fit its height (n = 0).
    void NastavPocetRadkuLegendy(int n);
    int PocetRadkuLegendy() const;
    // Frame of the legend's entries, in this widget's coordinates.
    QRect ObdelnikLegendy() const;

    QAction* actPosun_Dolu() const { return m_actPosunDolu; }
    QAction* actPosun_Nahoru() const { return m_actPosunNahoru; }
    QChart* Graf() const;
    QChartView* PohledGrafu() const { return m_pohled; }
    // The axes as drawn; points added since the last event loop pass are handed over first.
    QCategoryAxis* OsaX() const;
    QValueAxis* OsaY() const;

    // The paging shortcuts act while the focus is anywhere inside `okno` (the form holding the
    // chart); several charts in one main window therefore never compete for the same keys.
    void PridejZkratkyDo(QWidget* okno);

public slots:
    void PosunDolu();
    void PosunNahoru();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PouzijPaletu();
    void PrizpusobTitulky();
    void cht1MouseWheel(QWheelEvent* event, const QPoint& pozice);
    void NaplanujPromitnuti();
    void Promitni() const;
    void PrepocitejOsy() const;
    void ObnovPopiskyOsyX() const;
    void ObnovPopiskyCasoveOsy(double pixelyNaJednotku) const;
    bool ZobrazTip(QHelpEvent* event, QWidget* nad);
    std::unique_ptr<TTrendGraf> Kopie(const QSize& velikost) const;

    QChart* m_graf = nullptr;
    QChartView* m_pohled = nullptr;
    QLineSeries* m_serie[3] = {};
    // Further pieces of the limit lines where a gap parts them, made as needed.
    mutable QList<QLineSeries*> m_dalsiCary;
    QCategoryAxis* m_osaX = nullptr;
    QValueAxis* m_osaY = nullptr;
    QLabel* m_titulek1 = nullptr;
    QLabel* m_titulek2 = nullptr;
    QLabel* m_paticka = nullptr;
    TLegendaGrafu* m_legenda = nullptr;
    QToolButton* m_btnDolu = nullptr;
    QToolButton* m_btnNahoru = nullptr;
    QAction* m_actPosunDolu = nullptr;
    QAction* m_actPosunNahoru = nullptr;
    // The chart's own copy of the points; the series get it in one piece (adding to a shown
    // series point by point costs a redraw computation for every point).
    QList<QPointF> m_body[3];
    QStringList m_popisky;
    QList<TPodrobnostiBodu> m_podrobnosti;
    QList<int> m_poradi; // the ordinal number each point was added with
    bool m_casovaOsa = false;
    TZnackyMimoNormu* m_znacky = nullptr;
    mutable bool m_cekaPromitnuti = false;
    int m_prvni = 0;
    int m_pevnyPocetRadku = 0;

    friend class TLegendaGrafu;
    friend class TZnackyMimoNormu;
};
