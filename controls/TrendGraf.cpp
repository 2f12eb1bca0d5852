/*
 * Draws a line of values over their order or over time, with lower and upper limits, out-of-range
 * markers, a paged legend and tooltips. The point lists are the source of truth: m_body holds
 * values, lower and upper limits, and m_popisky, m_podrobnosti and m_poradi run parallel to it,
 * sorted by X. PridejBod changes the lists and queues Promitni, which carries them over to the
 * chart's series and axes; methods that hand out chart objects or positions run a pending Promitni
 * first. The legend reads the lists directly. Pictures are rendered from a separate copy of the
 * widget.
 */
#include "TrendGraf.h"

#include "CislaText.h"
#include "ZnackaNormy.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QColor barvaHodnot = ZnackaNormy::BarvaHodnot;
constexpr int sirkaCary = 4;
constexpr int velikostZnacky = 10;
constexpr int velikostZnackyMimoNormu = 16; // the circle covers the square of the point under it
constexpr int dosahTipu = 8;                // how near a point the mouse must be for its tooltip
constexpr int okrajLegendy = 4;             // inner padding of the legend's frame
constexpr int mezeraPopisku = 10;           // minimum free space between two date labels of the bottom axis

// Values in the legend read like the values grid: grouped digits, at most four decimals.
QImage CtvercovaZnacka(const QColor& barva) {
    QImage obraz(velikostZnacky, velikostZnacky, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(barva);
    return obraz;
}

// The smallest plot that still shows its axes, labels and limit lines.
const QSize NejmensiGraf(200, 160);

QString TextHodnoty(double hodnota, Norma::TPoloha poloha) {
    const QString text = CislaText::Desetiny(hodnota);
    // The arrow is part of the text, so the legend's width calculation, which uses this same
    // function, leaves room for it.
    return poloha == Norma::TPoloha::VNorme ? text : text + QLatin1Char(' ') + Norma::Sipka(poloha);
}

} // namespace

// The out-of-range markers over the value line: drawn in the chart's own scene, so they follow
// its axes and appear in every picture of it. The series keep their three lines untouched.
class TZnackyMimoNormu : public QGraphicsItem {
public:
    TZnackyMimoNormu(TTrendGraf* graf, QGraphicsItem* rodic) : QGraphicsItem(rodic), m_graf(graf) {
        // High enough to lie above the lines, whose own square markers would otherwise cover the
        // circles.
        setZValue(1000);
    }

    QRectF boundingRect() const override {
        // A marker centred on the edge of the plot reaches 8 pixels beyond it; the margin of 16
        // keeps it from being cut off.
        const double okraj = velikostZnackyMimoNormu;
        return m_graf->m_graf->plotArea().adjusted(-okraj, -okraj, okraj, okraj);
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        // The values as the series holds them, each judged by its own range.
        const QList<QPointF> hodnoty = m_graf->m_serie[0]->points();
        p->setClipRect(boundingRect());
        // While Promitni is still queued the series holds the earlier points and may differ in
        // length from the lists, so the loop stays within both.
        for (qsizetype i = 0; i < hodnoty.size() && i < m_graf->PocetBodu(); ++i) {
            const Norma::TPoloha poloha = m_graf->PolohaBodu(int(i));
            if (poloha != Norma::TPoloha::VNorme)
                ZnackaNormy::Kresli(*p, m_graf->m_graf->mapToPosition(hodnoty.at(i), m_graf->m_serie[0]),
                                    velikostZnackyMimoNormu, poloha == Norma::TPoloha::NadNormou);
        }
    }

    void Obnov() {
        // The bounding rectangle follows the plot area, so the scene has to be told that what it
        // remembers of this item's geometry is out of date.
        prepareGeometryChange();
        update();
    }

private:
    TTrendGraf* m_graf;
};

// The list of the value series' points: date label and value per entry, paged by the chart.
class TLegendaGrafu : public QWidget {
public:
    explicit TLegendaGrafu(TTrendGraf* graf) : QWidget(graf), m_graf(graf) {
        setObjectName(QStringLiteral("pnlLegenda"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

    int VyskaRadku() const { return fontMetrics().height() + 4; }

    // Entries that fit the current height, never less than one.
    int Kapacita() const { return std::max(1, (height() - 2 * okrajLegendy - 2) / VyskaRadku()); }

    // The frame around the entries shown, in the legend's own coordinates. It is as tall as its
    // rows: ten rows of 17 pixels give 170 + 8 + 2 = 180. The chart also uses it to decide whether
    // the wheel turns the pages.
    QRect Ramecek() const {
        // With no points the last shown index is -1 and the first is 0, so the count is 0 and
        // there is no frame.
        const int zobrazeno = m_graf->PosledniZobrazeny() - m_graf->PrvniZobrazeny() + 1;
        if (zobrazeno <= 0)
            return {};
        return {0, 0, width(), zobrazeno * VyskaRadku() + 2 * okrajLegendy + 2};
    }

    QSize sizeHint() const override {
        const QFontMetrics fm = fontMetrics();
        // The samples set the least width of the two columns. The loops below then measure the
        // whole set of points, not just the page shown, so the legend keeps its width while it is
        // paged.
        int sirkaHodnot = fm.horizontalAdvance(CislaText::Desetiny(0.1234));
        int sirkaPopisku = fm.horizontalAdvance(QStringLiteral("00.00.00"));
        const QList<QPointF> body = m_graf->BodySerie(0);
        for (int i = 0; i < body.size(); ++i)
            sirkaHodnot = std::max(sirkaHodnot,
                                   fm.horizontalAdvance(TextHodnoty(body.at(i).y(), m_graf->PolohaBodu(i))));
        for (const QString& popisek : m_graf->m_popisky)
            sirkaPopisku = std::max(sirkaPopisku, fm.horizontalAdvance(popisek));
        // Frame, marker and gaps take 38 pixels (8 + 2 + 10 + 6 + 12), to which the widest label
        // and the widest value are added.
        const int sirka = 2 * okrajLegendy + 2 + velikostZnacky + 6 + sirkaPopisku + 12 + sirkaHodnot;
        return {sirka, 2 * okrajLegendy + 2 + VyskaRadku()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const QRect ramecek = Ramecek();
        if (ramecek.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.setBrush(palette().color(QPalette::Base));
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, hence
        // the -1.
        p.drawRect(ramecek.adjusted(0, 0, -1, -1));

        const QList<QPointF> body = m_graf->BodySerie(0);
        const int vyska = VyskaRadku();
        const int prvni = m_graf->PrvniZobrazeny();
        const int posledni = m_graf->PosledniZobrazeny();
        const int xZnacky = okrajLegendy + 1;
        const int xPopisku = xZnacky + velikostZnacky + 6;
        const int xKonec = width() - okrajLegendy - 1;
        p.setPen(palette().color(QPalette::Text));
        for (int i = prvni; i <= posledni; ++i) {
            // Rows are counted from the first entry shown: with prvni = 6, point 6 is in the top
            // row.
            const QRect radek(xZnacky, okrajLegendy + 1 + (i - prvni) * vyska, xKonec - xZnacky, vyska);
            const QRect znacka(xZnacky, radek.center().y() - velikostZnacky / 2, velikostZnacky,
                               velikostZnacky);
            const Norma::TPoloha poloha = m_graf->PolohaBodu(i);
            if (poloha == Norma::TPoloha::VNorme)
                p.fillRect(znacka, barvaHodnot);
            else
                ZnackaNormy::Kresli(p, QRectF(znacka).center(), std::min(vyska - 2, velikostZnacky + 4),
                                    poloha == Norma::TPoloha::NadNormou);
            // Label and value share one rectangle, aligned to its left and right edges; the width
            // from sizeHint keeps them apart.
            const QRect text(xPopisku, radek.top(), xKonec - xPopisku, vyska);
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_graf->m_popisky.value(i));
            p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, TextHodnoty(body.at(i).y(), poloha));
        }
    }

private:
    TTrendGraf* m_graf;
};

TTrendGraf::TTrendGraf(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cht1"));
    // The chart's face is the palette's base (white on a light desktop), as a document's is.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    m_graf = new QChart;
    m_graf->setAnimationOptions(QChart::NoAnimation);
    m_graf->setBackgroundRoundness(0);
    m_graf->setMargins(QMargins(4, 4, 4, 4));
    m_graf->legend()->hide();
    m_graf->setLocalizeNumbers(true);
    m_graf->setLocale(QLocale::system());

    m_osaX = new QCategoryAxis(m_graf);
    m_osaX->setObjectName(QStringLiteral("osaX"));
    m_osaX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Labels are thinned out below instead of being cut to their category's width.
    m_osaX->setTruncateLabels(false);
    m_osaY = new QValueAxis(m_graf);
    m_osaY->setObjectName(QStringLiteral("osaY"));
    m_graf->addAxis(m_osaX, Qt::AlignBottom);
    m_graf->addAxis(m_osaY, Qt::AlignLeft);

    const QColor barvy[3] = {barvaHodnot, Qt::red, Qt::red};
    // The index has a fixed meaning throughout: 0 is the value line, 1 the lower limit and 2 the
    // upper limit, in m_serie as in m_body.
    for (int i = 0; i < 3; ++i) {
        auto* serie = new QLineSeries(m_graf);
        serie->setObjectName(QStringLiteral("lnsrsSeries%1").arg(i + 1));
        serie->setPen(QPen(barvy[i], sirkaCary));
        serie->setLightMarker(CtvercovaZnacka(barvy[i]));
        serie->setMarkerSize(velikostZnacky);
        // The series has to be in the chart before its axes are attached; attachAxis fails for a
        // series that belongs to no chart.
        m_graf->addSeries(serie);
        serie->attachAxis(m_osaX);
        serie->attachAxis(m_osaY);
        m_serie[i] = serie;
    }
    m_znacky = new TZnackyMimoNormu(this, m_graf);

    m_pohled = new QChartView(m_graf, this); // the view takes ownership of the chart
    m_pohled->setObjectName(QStringLiteral("chvGraf"));
    m_pohled->setRenderHint(QPainter::Antialiasing);
    m_pohled->setRubberBand(QChartView::NoRubberBand);
    m_pohled->setFrameShape(QFrame::NoFrame);
    // Below this the plot area, its axis labels and the limits are no longer readable.
    m_pohled->setMinimumSize(NejmensiGraf);

    auto titulek = [this](const QString& jmeno, int pixely, const QColor& barva) {
        auto* l = new QLabel(this);
        l->setObjectName(jmeno);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        // A long title breaks into lines rather than widening the chart beyond its window.
        l->setWordWrap(true);
        QFont f = l->font();
        f.setPixelSize(pixely);
        l->setFont(f);
        // An invalid colour leaves the palette alone, so the two titles follow the desktop's text
        // colour while the footer has the colour of the value line.
        if (barva.isValid()) {
            QPalette pl = l->palette();
            pl.setColor(QPalette::WindowText, barva);
            l->setPalette(pl);
        }
        return l;
    };
    m_titulek1 = titulek(QStringLiteral("lblTitulek1"), 21, QColor());
    m_titulek2 = titulek(QStringLiteral("lblTitulek2"), 21, QColor());
    m_paticka = titulek(QStringLiteral("lblPaticka"), 19, barvaHodnot);
    for (QLabel* l : {m_titulek1, m_titulek2})
        l->setForegroundRole(QPalette::Text);

    m_actPosunDolu =
        new QAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Posun legendy dolů"), this);
    m_actPosunDolu->setObjectName(QStringLiteral("actPosun_Dolu"));
    m_actPosunDolu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    m_actPosunNahoru =
        new QAction(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Posun legendy nahoru"), this);
    m_actPosunNahoru->setObjectName(QStringLiteral("actPosun_Nahoru"));
    m_actPosunNahoru->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    // These shortcuts work while the focus is in the chart or its children; PridejZkratkyDo widens
    // that to another widget.
    for (QAction* a : {m_actPosunDolu, m_actPosunNahoru}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(m_actPosunDolu, &QAction::triggered, this, &TTrendGraf::PosunDolu);
    connect(m_actPosunNahoru, &QAction::triggered, this, &TTrendGraf::PosunNahoru);

    auto tlacitko = [this](const QString& jmeno, QAction* akce) {
        auto* b = new QToolButton(this);
        b->setObjectName(jmeno);
        b->setDefaultAction(akce);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_btnNahoru = tlacitko(QStringLiteral("btnPosun_Nahoru"), m_actPosunNahoru);
    m_btnDolu = tlacitko(QStringLiteral("btnPosun_Dolu"), m_actPosunDolu);

    m_legenda = new TLegendaGrafu(this);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->setSpacing(2);
    tlacitka->addStretch();
    tlacitka->addWidget(m_btnNahoru);
    tlacitka->addWidget(m_btnDolu);

    auto* mrizka = new QGridLayout(this);
    mrizka->setContentsMargins(4, 4, 4, 4);
    mrizka->setSpacing(2);
    mrizka->addWidget(m_titulek1, 0, 0);
    mrizka->addWidget(m_titulek2, 1, 0);
    mrizka->addWidget(m_pohled, 2, 0);
    mrizka->addWidget(m_paticka, 3, 0);
    mrizka->addLayout(tlacitka, 0, 1);
    // The legend stands beside the second title, the plot and the footer; the paging buttons are
    // above it, level with the first title.
    mrizka->addWidget(m_legenda, 1, 1, 3, 1);
    mrizka->setRowStretch(2, 1);
    mrizka->setColumnStretch(0, 1);

    // The wheel is handled once for the whole chart, wherever it is turned.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pohled, m_pohled->viewport(), m_legenda, m_btnDolu,
                                                      m_btnNahoru, m_titulek1, m_titulek2, m_paticka})
        w->installEventFilter(this);

    // The number of labels that fit depends on the plot's width, and the markers are placed by its
    // position, so both are renewed whenever the layout moves it.
    connect(m_graf, &QChart::plotAreaChanged, this, [this] {
        ObnovPopiskyOsyX();
        m_znacky->Obnov();
    });

    PouzijPaletu();
    // Comes last because it uses the titles, the legend and the axes made above. It also runs the
    // first Promitni, which gives an empty chart its default ranges.
    Vymaz();
}

TTrendGraf::~TTrendGraf() = default;

void TTrendGraf::PouzijPaletu() {
    if (!m_graf)
        return;
    // The plot, its axes and labels in the palette's colours, so a dark desktop gets light labels
    // on a dark face; the lines and markers keep their own colours, readable on both.
    const QPalette pal = palette();
    const QColor text = pal.color(QPalette::Text);
    m_graf->setBackgroundBrush(pal.color(QPalette::Base));
    m_graf->setTitleBrush(text);
    for (QAbstractAxis* osa : {static_cast<QAbstractAxis*>(m_osaX), static_cast<QAbstractAxis*>(m_osaY)}) {
        osa->setLabelsBrush(text);
        osa->setLinePenColor(pal.color(QPalette::Mid));
        osa->setGridLineColor(pal.color(QPalette::Midlight));
    }
    if (m_legenda)
        m_legenda->update();
}

void TTrendGraf::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        PouzijPaletu();
}

void TTrendGraf::Vymaz() {
    for (QList<QPointF>& body : m_body)
        body.clear();
    m_popisky.clear();
    m_podrobnosti.clear();
    m_poradi.clear();
    m_prvni = 0;
    m_titulek1->clear();
    m_titulek2->clear();
    m_paticka->clear();
    // The chart is emptied at once instead of through the event loop. A call queued earlier then
    // finds the flag cleared and does nothing. The kind of X axis and a fixed number of legend
    // rows survive the clearing.
    m_cekaPromitnuti = true;
    Promitni();
}

void TTrendGraf::NastavTitulek(const QString& radek1, const QString& radek2) {
    m_titulek1->setText(radek1);
    m_titulek2->setText(radek2);
    // The font size depends on the text, so a new title has to be fitted again.
    PrizpusobTitulky();
}

void TTrendGraf::NastavPaticku(const QString& text) {
    m_paticka->setText(text);
}

void TTrendGraf::PridejBod(int poradi, double hodnota, double dolni, double horni, const QString& popisek,
                           const TPodrobnostiBodu& podrobnosti) {
    // On the time axis poradi does not place the point, but it is kept in m_poradi so that
    // switching back can restore the old X.
    const double x = m_casovaOsa ? XCasu(podrobnosti.datum, podrobnosti.cas) : double(poradi);
    // X values stay ascending: a point goes after every point with the same or a smaller X.
    const auto za = std::upper_bound(m_body[0].cbegin(), m_body[0].cend(), x,
                                     [](double x, const QPointF& bod) { return x < bod.x(); });
    // The same index goes into all the lists, which is what keeps them parallel. With X values 1,
    // 2, 2, 4 a new point at 2 gets index 3, behind its equals, so points with the same X stay in
    // the order they were added.
    const qsizetype index = za - m_body[0].cbegin();
    m_body[0].insert(index, QPointF(x, hodnota));
    if (podrobnosti.meze.vlastni) {
        // NaN stands for a limit the point does not have. It keeps the limit lists as long as the
        // value list; CaryMeze and PrepocitejOsy treat it as absent.
        const double nic = std::numeric_limits<double>::quiet_NaN();
        m_body[1].insert(index, QPointF(x, podrobnosti.meze.dolni.value_or(nic)));
        m_body[2].insert(index, QPointF(x, podrobnosti.meze.horni.value_or(nic)));
    } else {
        m_body[1].insert(index, QPointF(x, dolni));
        m_body[2].insert(index, QPointF(x, horni));
    }
    m_poradi.insert(index, poradi);
    m_popisky.insert(index, popisek);
    m_podrobnosti.insert(index, podrobnosti);
    // The new label or value may be wider than those before, and then the legend needs more room.
    m_legenda->updateGeometry();
    m_legenda->update();
    NaplanujPromitnuti();
}

double TTrendGraf::XCasu(const QDate& datum, const QTime& cas) {
    // Days since 30 December 1899 with the time as a fraction of a day: 1 January 1900 at 12:00
    // gives 2.5. A missing time counts as midnight.
    return double(QDate(1899, 12, 30).daysTo(datum)) +
           (cas.isValid() ? cas.msecsSinceStartOfDay() / 86400000.0 : 0.0);
}

void TTrendGraf::NastavCasovouOsu(bool casova) {
    if (casova == m_casovaOsa)
        return;
    // The points are added again, each at its new X.
    QList<QPointF> body[3] = {m_body[0], m_body[1], m_body[2]};
    const QList<int> poradi = m_poradi;
    const QStringList popisky = m_popisky;
    const QList<TPodrobnostiBodu> podrobnosti = m_podrobnosti;
    for (QList<QPointF>& b : m_body)
        b.clear();
    m_poradi.clear();
    m_popisky.clear();
    m_podrobnosti.clear();
    // Must be set before the loop, because PridejBod chooses the kind of X by it.
    m_casovaOsa = casova;
    // A point with its own limits takes them from its details again; the others get back the
    // limits stored in the lists. Points that fall on the same new X keep their present order.
    for (int i = 0; i < poradi.size(); ++i)
        PridejBod(poradi.at(i), body[0].at(i).y(), body[1].at(i).y(), body[2].at(i).y(), popisky.at(i),
                  podrobnosti.at(i));
    // PridejBod may have set the flag already, and NaplanujPromitnuti would then return early.
    // Clearing it queues a hand-over even when there were no points; of two queued calls the first
    // does the work and the second finds nothing pending.
    m_cekaPromitnuti = false;
    NaplanujPromitnuti();
}

int TTrendGraf::PocetBodu() const {
    return int(m_body[0].size());
}

QList<QPointF> TTrendGraf::BodySerie(int serie) const {
    if (serie < 0 || serie > 2)
        return {};
    return m_body[serie];
}

// The pieces of one limit line, ready for drawing. The result is empty for an index other than 1
// or 2 and for a chart without points.
QList<QList<QPointF>> TTrendGraf::CaryMeze(int serie) const {
    if (serie != 1 && serie != 2)
        return {};
    QList<std::optional<double>> meze;
    QList<double> x;
    for (const QPointF& b : m_body[serie]) {
        // Turns the NaN of an absent limit into an empty optional, the form in which CaryMezi
        // takes its limits.
        meze << (std::isnan(b.y()) ? std::nullopt : std::optional<double>(b.y()));
        x << b.x();
    }
    // The first and last X are read below, which an empty list does not have.
    if (x.isEmpty())
        return {};
    // The lines span exactly the points of the value line.
    return ZnackaNormy::CaryMezi(meze, x, x.first(), x.last());
}

QCategoryAxis* TTrendGraf::OsaX() const {
    // Points added a moment ago may still wait for the event loop; handing them over here gives
    // the caller an axis that matches the lists.
    Promitni();
    return m_osaX;
}

QValueAxis* TTrendGraf::OsaY() const {
    Promitni();
    return m_osaY;
}

QChart* TTrendGraf::Graf() const {
    Promitni();
    return m_graf;
}

void TTrendGraf::NaplanujPromitnuti() {
    if (m_cekaPromitnuti)
        return;
    // The queued call has this chart as its context, so it is dropped if the chart is destroyed
    // first.
    m_cekaPromitnuti = true;
    // A whole fill runs before the event loop resumes, so the chart is recomputed once for it.
    QMetaObject::invokeMethod(
        this, [this] { Promitni(); }, Qt::QueuedConnection);
}

void TTrendGraf::Promitni() const {
    if (!m_cekaPromitnuti)
        return;
    // Cleared before the work starts, because PrepocitejOsy below calls ObnovPopiskyOsyX, which
    // returns without making labels while the flag is set.
    m_cekaPromitnuti = false;
    m_serie[0]->replace(m_body[0]);
    // The limits: the first piece of each line in its own series, further pieces (after a gap) in
    // series made alike. Corners that are no point of a value (steps, ends at a gap) get no marker.
    QSet<double> xBodu;
    for (const QPointF& b : m_body[0])
        xBodu.insert(b.x());
    // Counts the additional series used in this pass, across both limits. They are reused from the
    // front of m_dalsiCary and keep the pen they were made with, which works because both limit
    // lines look the same.
    int dalsi = 0;
    for (int s = 1; s <= 2; ++s) {
        const QList<QList<QPointF>> cary = CaryMeze(s);
        // The loop runs at least once: for a limit with no pieces, value(c) gives an empty list
        // and so clears the line left from before.
        for (qsizetype c = 0; c < std::max<qsizetype>(1, cary.size()); ++c) {
            QLineSeries* serie = m_serie[s];
            if (c > 0) {
                if (dalsi == m_dalsiCary.size()) {
                    auto* nova = new QLineSeries(m_graf);
                    nova->setPen(m_serie[s]->pen());
                    nova->setLightMarker(m_serie[s]->lightMarker());
                    nova->setMarkerSize(m_serie[s]->markerSize());
                    m_graf->addSeries(nova);
                    nova->attachAxis(m_osaX);
                    nova->attachAxis(m_osaY);
                    m_dalsiCary << nova;
                }
                serie = m_dalsiCary.at(dalsi++);
            }
            const QList<QPointF> body = cary.value(c);
            // Point settings are stored by index, so without this a marker hidden for the previous
            // points would stay hidden for a new point at the same index.
            serie->clearPointsConfiguration();
            serie->replace(body);
            for (qsizetype i = 0; i < body.size(); ++i)
                if (!xBodu.contains(body.at(i).x()))
                    serie->setPointConfiguration(int(i), QXYSeries::PointConfiguration::Visibility, false);
        }
    }
    // Removes series left from a fill with more gaps. A lower limit in 3 pieces and an upper one
    // in 1 use two additional series; if four existed, the last two go. removeSeries gives
    // ownership back to the caller, hence the delete.
    while (m_dalsiCary.size() > dalsi) {
        QLineSeries* navic = m_dalsiCary.takeLast();
        m_graf->removeSeries(navic);
        delete navic;
    }
    PrepocitejOsy();
    m_znacky->Obnov();
    m_legenda->updateGeometry();
    m_legenda->update();
}

QString TTrendGraf::Titulek1() const {
    return m_titulek1->text();
}
QString TTrendGraf::Titulek2() const {
    return m_titulek2->text();
}
QString TTrendGraf::Paticka() const {
    return m_paticka->text();
}

int TTrendGraf::PosledniZobrazeny() const {
    const int pocet = PocetBodu();
    if (pocet == 0)
        return -1;
    // Index of the last entry on the page: with the first at 6 and 10 rows it is 15 for 30 points,
    // but 11 for 12 points.
    return std::min(pocet - 1, m_prvni + PocetRadkuLegendy() - 1);
}

void TTrendGraf::NastavPocetRadkuLegendy(int n) {
    // Zero, and a negative number turned into zero, means that the legend's height decides how
    // many rows there are.
    m_pevnyPocetRadku = std::max(0, n);
    m_legenda->update();
}

int TTrendGraf::PocetRadkuLegendy() const {
    return m_pevnyPocetRadku > 0 ? m_pevnyPocetRadku : m_legenda->Kapacita();
}

QRect TTrendGraf::ObdelnikLegendy() const {
    const QRect r = m_legenda->Ramecek();
    // The frame moved from the legend's coordinates to the chart's, in which cht1MouseWheel gets
    // its position.
    return r.isEmpty() ? QRect() : r.translated(m_legenda->mapTo(this, QPoint(0, 0)));
}

void TTrendGraf::PridejZkratkyDo(QWidget* okno) {
    okno->addActions({m_actPosunDolu, m_actPosunNahoru});
}

void TTrendGraf::PosunDolu() {
    const int pocet = PocetBodu();
    const int posledni = PosledniZobrazeny();
    // Moves by six entries while at least six are hidden below, then one by one, so the page stops
    // exactly at the last entry. With 20 points and 10 rows the last shown index goes 9, 15, 16,
    // 17, 18, 19.
    if (posledni < pocet - 6)
        m_prvni += 6;
    else if (posledni < pocet - 1)
        m_prvni += 1;
    else
        return;
    m_legenda->update();
}

void TTrendGraf::PosunNahoru() {
    if (m_prvni <= 0)
        return;
    // Goes back five entries but not above the first: from 3 it goes to 0.
    m_prvni = std::max(0, m_prvni - 5);
    m_legenda->update();
}

bool TTrendGraf::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && watched == m_pohled->viewport())
        return ZobrazTip(static_cast<QHelpEvent*>(event), m_pohled->viewport());
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto* kolecko = static_cast<QWheelEvent*>(event);
        // The position is relative to the child under the mouse and has to be moved into the
        // chart's coordinates to be compared with the legend's frame.
        const QPoint pozice = static_cast<QWidget*>(watched)->mapTo(this, kolecko->position().toPoint());
        cht1MouseWheel(kolecko, pozice);
        // Reporting the event as handled keeps it from the child, so the view does not scroll, and
        // from a second handling in wheelEvent.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TTrendGraf::wheelEvent(QWheelEvent* event) {
    cht1MouseWheel(event, event->position().toPoint());
}

void TTrendGraf::cht1MouseWheel(QWheelEvent* event, const QPoint& pozice) {
    if (ObdelnikLegendy().contains(pozice)) {
        if (event->angleDelta().y() > 0)
            PosunNahoru();
        else
            PosunDolu();
    }
    // Handled either way: the chart itself never scrolls or zooms.
    event->accept();
}

void TTrendGraf::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A narrow chart gives its width to the plot: the legend (and its paging) hides and comes back
    // when there is room for both.
    const bool legenda = width() >= NejmensiGraf.width() + m_legenda->sizeHint().width() + 12;
    // isVisibleTo is also true of a legend that would show once the chart is shown, so the
    // comparison works before the window opens. With a legend 150 wide, the chart needs 200 + 150
    // + 12 = 362 pixels for both.
    if (m_legenda->isVisibleTo(this) != legenda) {
        m_legenda->setVisible(legenda);
        m_btnNahoru->setVisible(legenda);
        m_btnDolu->setVisible(legenda);
    }
    // Follows the decision about the legend, since the width left for the titles depends on it.
    PrizpusobTitulky();
    ObnovPopiskyOsyX();
}

void TTrendGraf::PrizpusobTitulky() {
    // A long title in a narrow chart takes a smaller font before a third line, so the plot keeps
    // its height; at the smallest font it wraps as it must.
    const int sirka = width() - (m_legenda->isVisibleTo(this) ? m_legenda->sizeHint().width() + 2 : 0) - 8;
    if (sirka <= 0)
        return;
    for (QLabel* l : {m_titulek1, m_titulek2}) {
        QFont f = l->font();
        // Starts from the full size each time, so a title grows back when the chart widens. Sizes
        // from 21 down to 15 are tried until the text fits in two lines; if none does, the loop
        // ends at 14.
        int px = 21;
        for (; px > 14; --px) {
            f.setPixelSize(px);
            const QFontMetrics fm(f);
            const QRect potreba =
                fm.boundingRect(QRect(0, 0, sirka, 100000), Qt::AlignCenter | Qt::TextWordWrap, l->text());
            if (potreba.height() <= 2 * fm.lineSpacing())
                break;
        }
        f.setPixelSize(px);
        // Setting a font asks for a new layout, so an unchanged one is left alone.
        if (f != l->font())
            l->setFont(f);
    }
}

void TTrendGraf::PrepocitejOsy() const {
    const QList<QPointF>& body = m_body[0];
    if (body.isEmpty()) {
        // An empty chart still gets ranges of non-zero width, which the conversion to pixels
        // needs.
        m_osaX->setRange(0, 1);
        m_osaY->setRange(0, 1);
        m_osaY->setTickCount(5);
    } else {
        // On the time axis a margin of its span (at least half a day) keeps the end points clear.
        const double okrajX = m_casovaOsa ? std::max(0.5, (body.last().x() - body.first().x()) * 0.03) : 0.5;
        // On the order axis half a step is added at both ends: points 1 to 10 give 0.5 to 10.5,
        // and a single point still gets a range one unit wide.
        m_osaX->setRange(body.first().x() - okrajX, body.last().x() + okrajX);
        double minimum = std::numeric_limits<double>::max();
        double maximum = std::numeric_limits<double>::lowest();
        // Limits count as well as values, so a limit line far from the values stays in view.
        for (const QList<QPointF>& serie : m_body) {
            for (const QPointF& bod : serie) {
                if (std::isnan(bod.y()))
                    continue; // a value without that limit
                minimum = std::min(minimum, bod.y());
                maximum = std::max(maximum, bod.y());
            }
        }
        // Values and limits from 2 to 12 get a margin of 0.5. When they are all equal the margin
        // would be 0 and the range empty, so a tenth of the value is used instead: 7 gives 6.3 to
        // 7.7, and 0 gives -1 to 1.
        double okraj = (maximum - minimum) * 0.05;
        if (okraj == 0)
            okraj = minimum == 0 ? 1 : std::abs(minimum) * 0.1;
        // applyNiceNumbers changes the tick count as well as the range, so the count is set back
        // to 5 before each calculation instead of starting from the previous result.
        m_osaY->setTickCount(5);
        m_osaY->setRange(minimum - okraj, maximum + okraj);
        m_osaY->applyNiceNumbers();
    }
    // The first label's category begins here, so its start has to move with the range before
    // labels are appended.
    m_osaX->setStartValue(m_osaX->min());
    ObnovPopiskyOsyX();
}

void TTrendGraf::ObnovPopiskyOsyX() const {
    // Every point gets its date under it unless the labels would overlap; then labels are left
    // out so that the ones shown keep a readable gap.
    if (m_cekaPromitnuti)
        return; // the coming hand-over of the points rebuilds the labels
    const QList<QPointF>& body = m_body[0];
    const double rozsah = m_osaX->max() - m_osaX->min();
    double sirkaPlochy = m_graf->plotArea().width();
    if (sirkaPlochy <= 0) // not laid out yet: a guess from the view, corrected once it is
        sirkaPlochy = std::max(100, m_pohled->width() - 60);
    // A result of 0 means the scale is unknown; the overlap test below is then skipped.
    const double pixelyNaJednotku = rozsah > 0 ? sirkaPlochy / rozsah : 0;
    const int sirkaPopisku = QFontMetrics(m_osaX->labelsFont()).horizontalAdvance(QStringLiteral("00.00.00"));
    if (m_casovaOsa) {
        ObnovPopiskyCasoveOsy(pixelyNaJednotku);
        return;
    }

    QStringList popisky;
    QSet<QString> pouzite;
    QList<double> konce;
    // So low that the first point passes the distance test and gets its label.
    double posledniX = -std::numeric_limits<double>::max();
    for (int i = 0; i < body.size(); ++i) {
        const double x = body.at(i).x();
        // Distance is measured from the last label shown, not from the previous point. At 5 pixels
        // per unit, a label 50 wide and a gap of 10 need 60 pixels, so labels are at least 12
        // units apart.
        if (pixelyNaJednotku > 0 && (x - posledniX) * pixelyNaJednotku < sirkaPopisku + mezeraPopisku)
            continue;
        if (!konce.isEmpty() && x <= konce.last())
            continue; // equal X values share one label
        QString popisek = m_popisky.at(i);
        // The axis keys categories by their text; equal dates differ by invisible zero-width spaces.
        while (pouzite.contains(popisek))
            popisek += QChar(0x200B);
        pouzite.insert(popisek);
        popisky.append(popisek);
        konce.append(x);
        posledniX = x;
    }

    // When texts and positions are unchanged the axis is left alone, so a change of the plot area
    // that moves no label causes no rebuilding.
    if (popisky == m_osaX->categoriesLabels()) {
        bool stejne = true;
        for (int i = 0; i < popisky.size() && stejne; ++i)
            stejne = m_osaX->endValue(popisky.at(i)) == konce.at(i);
        if (stejne)
            return;
    }
    for (const QString& stary : m_osaX->categoriesLabels())
        m_osaX->remove(stary);
    m_osaX->setStartValue(m_osaX->min());
    // A category's label stands at its end value, so ending the category at the point's X puts the
    // label under the point. The ends must be appended in ascending order.
    for (int i = 0; i < popisky.size(); ++i)
        m_osaX->append(popisky.at(i), konce.at(i));
}

void TTrendGraf::ObnovPopiskyCasoveOsy(double pixelyNaDen) const {
    // Round dates under the points' span: the shortest step of days, months or years whose labels
    // keep a readable gap; a day as "dd.MM.yy", a month as "MM/yyyy", a year as "yyyy".
    enum class TJednotka { Den, Mesic, Rok };
    struct TKrok {
        TJednotka jednotka;
        int pocet;
        double dni;
        const char* format;
    };
    static const TKrok kroky[] = {
        {TJednotka::Den, 1, 1, "dd.MM.yy"},     {TJednotka::Den, 2, 2, "dd.MM.yy"},
        {TJednotka::Den, 7, 7, "dd.MM.yy"},     {TJednotka::Den, 14, 14, "dd.MM.yy"},
        {TJednotka::Mesic, 1, 30.4, "MM/yyyy"}, {TJednotka::Mesic, 2, 60.9, "MM/yyyy"},
        {TJednotka::Mesic, 3, 91.3, "MM/yyyy"}, {TJednotka::Mesic, 6, 182.6, "MM/yyyy"},
        {TJednotka::Rok, 1, 365.25, "yyyy"},    {TJednotka::Rok, 2, 730.5, "yyyy"},
        {TJednotka::Rok, 5, 1826.3, "yyyy"},    {TJednotka::Rok, 10, 3652.5, "yyyy"},
        {TJednotka::Rok, 50, 18262.5, "yyyy"}};
    const QFontMetrics fm(m_osaX->labelsFont());
    // The longest step serves when even that one leaves less than the wanted gap.
    const TKrok* krok = &kroky[std::size(kroky) - 1];
    // The steps are ordered from shortest to longest, so the first that fits wins. At 10 pixels a
    // day and labels 50 wide, 60 pixels are needed: one day gives 10, two give 20 and seven give
    // 70, so labels are weekly. With an unknown scale the first step is taken.
    for (const TKrok& k : kroky)
        if (pixelyNaDen <= 0 ||
            k.dni * pixelyNaDen >= fm.horizontalAdvance(QString::fromLatin1(k.format)) + mezeraPopisku) {
            krok = &k;
            break;
        }
    // Has to be the same origin as in XCasu, or the labels would shift against the points.
    const QDate nula(1899, 12, 30);
    const double od = m_osaX->min();
    const double po = m_osaX->max();
    // The first midnight that is not before the start of the axis.
    QDate d = nula.addDays(qint64(std::ceil(od)));
    if (krok->jednotka == TJednotka::Mesic) {
        // Back to the first of the month, then on to a month that is a multiple of the step from
        // January. For an axis starting on 10 May with a step of 3, 1 May lies before the start,
        // June does not fit the step, and the first label is 1 July.
        d = QDate(d.year(), d.month(), 1);
        if (XCasu(d, QTime()) < od)
            d = d.addMonths(1);
        while ((d.month() - 1) % krok->pocet != 0)
            d = d.addMonths(1);
    } else if (krok->jednotka == TJednotka::Rok) {
        d = QDate(d.year(), 1, 1);
        if (XCasu(d, QTime()) < od)
            d = d.addYears(1);
        // Years are aligned to multiples of the step: with a step of 5, a start at 2023 moves to
        // 2025.
        while (d.year() % krok->pocet != 0)
            d = d.addYears(1);
    }
    QStringList popisky;
    QList<double> konce;
    // The limit of 200 labels bounds the loop for very long spans, and a date that is no longer
    // valid ends it.
    for (; d.isValid() && XCasu(d, QTime()) <= po && popisky.size() < 200;) {
        popisky << d.toString(QString::fromLatin1(krok->format));
        konce << XCasu(d, QTime());
        d = krok->jednotka == TJednotka::Den     ? d.addDays(krok->pocet)
            : krok->jednotka == TJednotka::Mesic ? d.addMonths(krok->pocet)
                                                 : d.addYears(krok->pocet);
    }
    if (popisky == m_osaX->categoriesLabels()) {
        bool stejne = true;
        for (int i = 0; i < popisky.size() && stejne; ++i)
            stejne = m_osaX->endValue(popisky.at(i)) == konce.at(i);
        if (stejne)
            return;
    }
    // categoriesLabels gives a copy of the list, so removing categories while going through it is
    // possible.
    for (const QString& stary : m_osaX->categoriesLabels())
        m_osaX->remove(stary);
    m_osaX->setStartValue(m_osaX->min());
    for (int i = 0; i < popisky.size(); ++i)
        m_osaX->append(popisky.at(i), konce.at(i));
}

Norma::TPoloha TTrendGraf::PolohaBodu(int i) const {
    // An index outside the lists counts as within the norm, so the drawing code gets no marker for
    // it.
    if (i < 0 || i >= PocetBodu())
        return Norma::TPoloha::VNorme;
    // A point's own limits are judged in their full form from its details; the limit lists hold
    // just their numbers.
    if (const Norma::TMeze& meze = m_podrobnosti.at(i).meze; meze.vlastni)
        return Norma::Poloha(m_body[0].at(i).y(), meze);
    return Norma::Poloha(m_body[0].at(i).y(), m_body[1].at(i).y(), m_body[2].at(i).y());
}

QString TTrendGraf::TipBodu(int i) const {
    if (i < 0 || i >= PocetBodu())
        return {};
    const TPodrobnostiBodu& d = m_podrobnosti.at(i);
    QStringList radky;
    // A point without a valid date shows its axis label instead. The later lines appear just when
    // the point has that detail.
    radky << QStringLiteral("Datum: ") +
                 (d.datum.isValid() ? d.datum.toString(QStringLiteral("dd.MM.yyyy")) : m_popisky.at(i));
    if (d.cas.isValid())
        radky << QStringLiteral("Čas: ") + d.cas.toString(QStringLiteral("hh:mm"));
    QString hodnota = QStringLiteral("Hodnota: ") + CislaText::Desetiny(m_body[0].at(i).y());
    const Norma::TPoloha poloha = PolohaBodu(i);
    if (poloha != Norma::TPoloha::VNorme)
        hodnota += QLatin1Char(' ') + Norma::Priznak(poloha);
    radky << hodnota;
    if (d.meze.vlastni)
        radky << QStringLiteral("Norma: ") + Norma::Text(d.meze, &CislaText::Desetiny);
    if (!d.poznamka.isEmpty())
        radky << QStringLiteral("Poznámka: ") + d.poznamka;
    return radky.join(QLatin1Char('\n'));
}

QPoint TTrendGraf::PoziceBodu(int i) const {
    // The conversion below uses the chart's axis ranges, which are out of date while points are
    // waiting to be handed over.
    Promitni();
    if (i < 0 || i >= PocetBodu())
        return {};
    // The position goes through the coordinates of the chart, the scene and the view's viewport
    // before it ends in those of this widget.
    const QPointF vGrafu = m_graf->mapToPosition(m_body[0].at(i), m_serie[0]);
    const QPoint vPohledu = m_pohled->mapFromScene(m_graf->mapToScene(vGrafu));
    return m_pohled->viewport()->mapTo(this, vPohledu);
}

int TTrendGraf::BodNaPozici(const QPoint& pozice) const {
    int nejblizsi = -1;
    // Squared distances save the root. Starting at 8 * 8 + 1 = 65 lets a point exactly 8 pixels
    // away count: an offset of (5, 6) gives 61 and hits, (6, 6) gives 72 and misses. Of equally
    // near points the earlier one is kept.
    int nejmensi = dosahTipu * dosahTipu + 1;
    for (int i = 0; i < PocetBodu(); ++i) {
        const QPoint d = PoziceBodu(i) - pozice;
        const int vzdalenost = d.x() * d.x() + d.y() * d.y();
        if (vzdalenost < nejmensi) {
            nejmensi = vzdalenost;
            nejblizsi = i;
        }
    }
    return nejblizsi;
}

bool TTrendGraf::ZobrazTip(QHelpEvent* event, QWidget* nad) {
    const int i = BodNaPozici(nad->mapTo(this, event->pos()));
    if (i < 0) {
        QToolTip::hideText();
        event->ignore();
        // The event counts as handled even without a point nearby, so the view does not process it
        // further.
        return true;
    }
    // The note is the user's text: shown as it is, never read as markup.
    const QString html = QStringLiteral("<p style='white-space:pre'>") +
                         TipBodu(i).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                         QStringLiteral("</p>");
    // The rectangle around the point, in the viewport's coordinates, is as large as the tooltip's
    // reach; Qt hides the tip once the mouse leaves it.
    const QPoint bod = nad->mapFrom(this, PoziceBodu(i));
    QToolTip::showText(event->globalPos(), html, nad,
                       QRect(bod - QPoint(dosahTipu, dosahTipu), QSize(2 * dosahTipu, 2 * dosahTipu)));
    return true;
}

// Builds a second chart with the same points, texts and legend page, so a picture can have another
// size and palette without disturbing the one on screen. The caller owns the copy.
std::unique_ptr<TTrendGraf> TTrendGraf::Kopie(const QSize& velikost) const {
    auto kopie = std::make_unique<TTrendGraf>();
    // show() below then runs the layout without a window appearing on the desktop.
    kopie->setAttribute(Qt::WA_DontShowOnScreen);
    // A picture or a page is white paper, whatever the desktop's palette.
    QPalette papir = kopie->palette();
    for (auto role : {QPalette::Base, QPalette::Window})
        papir.setColor(role, Qt::white);
    for (auto role : {QPalette::Text, QPalette::WindowText})
        papir.setColor(role, Qt::black);
    papir.setColor(QPalette::Mid, Qt::darkGray);
    papir.setColor(QPalette::Midlight, Qt::lightGray);
    // Setting the palette sends a palette change, through which PouzijPaletu colours the copy's
    // plot and axes.
    kopie->setPalette(papir);
    kopie->setFont(font());
    for (int i = 0; i < 3; ++i)
        kopie->m_body[i] = m_body[i];
    kopie->m_popisky = m_popisky;
    kopie->m_podrobnosti = m_podrobnosti;
    kopie->m_poradi = m_poradi;
    kopie->m_casovaOsa = m_casovaOsa;
    kopie->m_prvni = m_prvni;
    kopie->m_pevnyPocetRadku = m_pevnyPocetRadku;
    kopie->NastavTitulek(Titulek1(), Titulek2());
    kopie->NastavPaticku(Paticka());
    // A picture has nothing to click.
    kopie->m_btnDolu->hide();
    kopie->m_btnNahoru->hide();
    // An empty or invalid size means the size of the original.
    kopie->resize(velikost.isValid() && !velikost.isEmpty() ? velikost : size());
    // The lists were copied directly, without PridejBod, so the copy does not know that its series
    // are out of date; the flag makes Promitni do its work.
    kopie->m_cekaPromitnuti = true;
    kopie->Promitni();
    kopie->show();
    // The chart lays itself out through posted requests; they must run before it is drawn.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Only after the layout is the plot's final width known, and the choice of labels depends on
    // it.
    kopie->ObnovPopiskyOsyX();
    return kopie;
}

void TTrendGraf::Vykresli(QPainter& p, const QSize& velikost) const {
    const std::unique_ptr<TTrendGraf> kopie = Kopie(velikost);
    kopie->render(&p);
}

QImage TTrendGraf::Obrazek(const QSize& velikost) const {
    // The same fallback as in Kopie, so that the image and the copy drawn into it agree in size.
    const QSize s = velikost.isValid() && !velikost.isEmpty() ? velikost : size();
    QImage obraz(s, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    Vykresli(p, s);
    // The painter has to finish with the image before the image is handed out.
    p.end();
    return obraz;
}
