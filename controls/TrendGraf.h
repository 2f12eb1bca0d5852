// Line chart of one item's values against its lower and upper limit, with a pageable legend that
// lists the measured points. Used by the measurement overview and by the stand-alone chart window.
#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QLineSeries;
class QChart;
class QChartView;
class QCategoryAxis;
class QValueAxis;
class QToolButton;
class QWheelEvent;
class TLegendaGrafu;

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
    void PridejBod(int poradi, double hodnota, double dolni, double horni, const QString& popisek);

    int PocetBodu() const;
    // Points of series 0 (values), 1 (lower limit) or 2 (upper limit).
    QList<QPointF> BodySerie(int serie) const;
    QStringList Popisky() const { return m_popisky; }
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

private:
    void cht1MouseWheel(QWheelEvent* event, const QPoint& pozice);
    void NaplanujPromitnuti();
    void Promitni() const;
    void PrepocitejOsy() const;
    void ObnovPopiskyOsyX() const;

    QChart* m_graf = nullptr;
    QChartView* m_pohled = nullptr;
    QLineSeries* m_serie[3] = {};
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
    mutable bool m_cekaPromitnuti = false;
    int m_prvni = 0;
    int m_pevnyPocetRadku = 0;

    friend class TLegendaGrafu;
};
