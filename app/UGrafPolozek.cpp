/*
 * Draws one chart per item, stacked in a panel, with a common time span but a value scale for each
 * item, so that values of the same date stand above each other. NastavPolozky finds the span, has
 * NovyGraf build the charts and lets Zarovnej line up their plot areas, which is repeated after a
 * show or a resize. The exports draw that same panel as it is laid out on the screen: PNG from a
 * grab, SVG and PDF through Vykresli. They report an EChyba themselves and leave other errors to
 * Prikaz::Spust.
 */
#include "UGrafPolozek.h"

#include "CislaText.h"
#include "Ikony.h"
#include "KresbaGrafu.h"
#include "Kurzor.h"
#include "Prehled.h"
#include "Prikaz.h"
#include "UPrehledKarty.h"
#include "UlozeniSouboru.h"
#include "ZnackaNormy.h"
#include "Zpravy.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <limits>

namespace {

// The trend chart's marker of a value out of range, as the light marker of a scatter series.
QImage ZnackaMimoNormu(bool nahoru) {
    // A new QImage has undefined pixels, so it is cleared before painting. Its 16 pixels match the
    // marker size set in NovyGraf; change the two together.
    QImage obraz(QSize(16, 16), QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    ZnackaNormy::Kresli(p, QPointF(8, 8), 15, nahoru);
    return obraz;
}

// Milliseconds since the epoch, the unit QDateTimeAxis works in. A value without a valid time
// stands at midnight, the start of its day.
qreal X(const THodnotaVysledku& h) {
    return qreal(QDateTime(h.datum, h.cas.isValid() ? h.cas : QTime(0, 0)).toMSecsSinceEpoch());
}

constexpr int LevyOkraj = 8; // beside the widest value label
constexpr int PravyOkraj = 16;

} // namespace

TFormGrafPolozek::TFormGrafPolozek(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormGrafPolozek"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Graf položek"));
    setWindowIcon(IkonaAkce(QStringLiteral("actGraf_V_Okne")));

    auto* pnlHorni = new QWidget(this);
    pnlHorni->setObjectName(QStringLiteral("pnlHorni"));
    btnObrazek = new QPushButton(QStringLiteral("Jako &obrázek"), pnlHorni);
    btnObrazek->setObjectName(QStringLiteral("btnObrazek"));
    btnPdf = new QPushButton(QStringLiteral("Do P&DF"), pnlHorni);
    btnPdf->setObjectName(QStringLiteral("btnPdf"));
    btnZavrit = new QPushButton(QStringLiteral("&Zavřít"), pnlHorni);
    btnZavrit->setObjectName(QStringLiteral("btnZavrit"));
    auto* horni = new QHBoxLayout(pnlHorni);
    horni->setContentsMargins(4, 4, 4, 4);
    horni->addWidget(btnZavrit);
    horni->addStretch();
    horni->addWidget(btnObrazek);
    horni->addWidget(btnPdf);

    m_plocha = new QWidget(this);
    m_plocha->setObjectName(QStringLiteral("pnlGrafy"));
    m_grafy = new QVBoxLayout(m_plocha);
    m_grafy->setContentsMargins(0, 0, 0, 0);
    m_grafy->setSpacing(0);

    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(0);
    svisle->addWidget(pnlHorni);
    svisle->addWidget(m_plocha, 1);

    connect(btnObrazek, &QPushButton::clicked, this, [this] { Prikaz::Spust([this] { JakoObrazek(); }); });
    connect(btnPdf, &QPushButton::clicked, this, [this] { Prikaz::Spust([this] { DoPdf(); }); });
    connect(btnZavrit, &QPushButton::clicked, this, [this] { Prehled::ZavriOkno(this); });
    resize(800, 600);
}

void TFormGrafPolozek::NastavPolozky(const QList<TPolozkaVysledku>& polozky, const QString& osoba) {
    // The charts of an earlier choice go with the event loop (the window owns them until then).
    for (QChartView* p : std::as_const(m_pohledy)) {
        m_grafy->removeWidget(p);
        // Out of the layout but not yet deleted, an old chart would still be painted in the panel,
        // so it is hidden at once.
        p->hide();
        p->deleteLater();
    }
    // Emptied before the new charts are made, so Zarovnej and Grafy do not touch views that are
    // waiting to be deleted.
    m_pohledy.clear();
    m_polozky = polozky;
    m_osoba = osoba;
    QStringList nazvy;
    for (const TPolozkaVysledku& p : polozky)
        nazvy << p.polozka;
    setWindowTitle(QStringLiteral("Graf položek - ") + osoba + QStringLiteral(": ") +
                   nazvy.join(QStringLiteral(", ")));

    // One span of time for all: from the oldest to the newest value of any item, a little margin
    // on both sides so the end points are not cut.
    qint64 od = std::numeric_limits<qint64>::max();
    // The bounds start the wrong way round, so the first value replaces both. If they are still
    // crossed after the loop, no item has a value.
    qint64 po = std::numeric_limits<qint64>::min();
    for (const TPolozkaVysledku& p : polozky)
        for (const THodnotaVysledku& h : p.hodnoty) {
            od = std::min(od, qint64(X(h)));
            po = std::max(po, qint64(X(h)));
        }
    // With no values the charts are built around today's midnight.
    if (od > po) {
        od = QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch();
        po = od;
    }
    const qint64 den = 24LL * 3600 * 1000;
    // The margin is a fortieth of the span but at least a day: 400 days get 10 days on each side,
    // 20 days get 1. A single value thus still has an axis two days wide instead of one of zero
    // length.
    const qint64 okraj = std::max(den, (po - od) / 40);
    m_od = QDateTime::fromMSecsSinceEpoch(od - okraj);
    m_do = QDateTime::fromMSecsSinceEpoch(po + okraj);

    // NovyGraf reads m_od and m_do for the axis and the band, so both must be set by now.
    for (const TPolozkaVysledku& p : polozky) {
        QChartView* pohled = NovyGraf(p);
        m_grafy->addWidget(pohled, 1);
        m_pohledy << pohled;
    }
    // The common left edge depends on the widest label, so it can be found only when the charts
    // are all there.
    Zarovnej();
}

// Builds the chart of one item and returns its view, a child of m_plocha. The view owns the chart,
// and the chart owns the axes and series added to it, so deleting the view frees them together.
QChartView* TFormGrafPolozek::NovyGraf(const TPolozkaVysledku& polozka) {
    auto* graf = new QChart;
    graf->setObjectName(QStringLiteral("graf_") + polozka.polozka);
    graf->legend()->hide();
    graf->setLocalizeNumbers(true);
    graf->setMargins(QMargins(4, 2, 4, 2));
    const QString norma = Norma::Text(Norma::MezePolozky(polozka.dolni, polozka.horni), &CislaText::Desetiny);
    graf->setTitle(norma.isEmpty() ? polozka.polozka
                                   : polozka.polozka + QStringLiteral(" (") + norma + QLatin1Char(')'));
    QFont pismo = graf->titleFont();
    pismo.setBold(true);
    graf->setTitleFont(pismo);

    auto* osaX = new QDateTimeAxis;
    osaX->setObjectName(QStringLiteral("osaX"));
    osaX->setFormat(QStringLiteral("dd.MM.yy"));
    osaX->setRange(m_od, m_do);
    // Range and tick count are the same in every chart, so the date marks also stand above each
    // other.
    osaX->setTickCount(6);
    auto* osaY = new QValueAxis;
    osaY->setObjectName(QStringLiteral("osaY"));
    // A series can be attached only to an axis its chart already has, so the axes go in first.
    graf->addAxis(osaX, Qt::AlignBottom);
    graf->addAxis(osaY, Qt::AlignLeft);

    // The value scale of this item alone: its values and limits (its own and those of its values).
    double minimum = std::numeric_limits<double>::max();
    // lowest() is needed here: min() of a double is the smallest positive number, and a maximum
    // below zero would never be found.
    double maximum = std::numeric_limits<double>::lowest();
    const auto zahrn = [&](double v) {
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    };
    const bool sRozsahem = Norma::MaRozsah(polozka.dolni, polozka.horni);
    // The limits widen the scale too, so the band stays in view even when the values lie far from
    // it.
    if (sRozsahem) {
        zahrn(polozka.dolni);
        zahrn(polozka.horni);
    }
    for (const THodnotaVysledku& h : polozka.hodnoty) {
        zahrn(h.hodnota);
        const Norma::TMeze meze = polozka.Meze(h);
        // A value's range may be open on one side; only the limit that is present counts.
        if (meze.dolni)
            zahrn(*meze.dolni);
        if (meze.horni)
            zahrn(*meze.horni);
    }
    // An item with neither values nor a range leaves the bounds crossed; it gets a scale around
    // zero.
    if (minimum > maximum)
        minimum = maximum = 0;
    double od = 0;
    double po = 0;
    // Five percent is added at both ends: bounds 4 and 6 give a margin of 0.1, so marks are asked
    // for from 3.9 to 6.1.
    const double okraj = (maximum - minimum) * 0.05;
    const QList<double> znacky = KresbaGrafu::Znacky(minimum - okraj, maximum + okraj, 4, od, po);
    osaY->setRange(od, po);
    // QValueAxis spreads its ticks evenly from one end to the other, so their number has to be
    // that of the marks for the labels to fall on them.
    osaY->setTickCount(int(znacky.size()));
    // Four significant digits: 123.456 reads 123.5. Zarovnej measures the labels in the same form,
    // so change both together.
    osaY->setLabelFormat(QStringLiteral("%.4g"));

    // The item's normal range as a band over the whole span.
    if (sRozsahem) {
        // QAreaSeries does not take over its two edge lines; the chart as their parent frees them.
        auto* horni = new QLineSeries(graf);
        auto* dolni = new QLineSeries(graf);
        horni->append({QPointF(m_od.toMSecsSinceEpoch(), polozka.horni),
                       QPointF(m_do.toMSecsSinceEpoch(), polozka.horni)});
        dolni->append({QPointF(m_od.toMSecsSinceEpoch(), polozka.dolni),
                       QPointF(m_do.toMSecsSinceEpoch(), polozka.dolni)});
        auto* pas = new QAreaSeries(horni, dolni);
        pas->setObjectName(QStringLiteral("norma"));
        pas->setName(QStringLiteral("Norma"));
        QColor barva(ZnackaNormy::BarvaMezi);
        barva.setAlpha(28);
        pas->setBrush(barva);
        QColor cara(ZnackaNormy::BarvaMezi);
        cara.setAlpha(120);
        pas->setPen(QPen(cara, 1, Qt::DashLine));
        // The band is added before the values, so that the line and the markers are drawn over it.
        graf->addSeries(pas);
        pas->attachAxis(osaX);
        pas->attachAxis(osaY);
    }

    auto* hodnoty = new QLineSeries;
    hodnoty->setObjectName(QStringLiteral("hodnoty"));
    hodnoty->setName(polozka.polozka);
    hodnoty->setPen(QPen(ZnackaNormy::BarvaHodnot, 2));
    hodnoty->setPointsVisible(true);
    auto* nad = new QScatterSeries;
    nad->setObjectName(QStringLiteral("nad_normou"));
    nad->setName(QStringLiteral("nad normou"));
    auto* pod = new QScatterSeries;
    pod->setObjectName(QStringLiteral("pod_normou"));
    pod->setName(QStringLiteral("pod normou"));
    for (auto* s : {nad, pod}) {
        s->setMarkerSize(16);
        s->setPen(Qt::NoPen);
        s->setLightMarker(ZnackaMimoNormu(s == nad));
    }
    // The line joins points in the order they are appended; out of time order it would run back
    // and forth.
    for (const THodnotaVysledku& h : polozka.Chronologicky()) {
        const QPointF bod(X(h), h.hodnota);
        hodnoty->append(bod);
        // A value out of range is in the line as well as in one of the marker series, so the line
        // has no gaps; a value within the range shows just the line's own point.
        switch (polozka.Poloha(h)) {
        case Norma::TPoloha::NadNormou:
            nad->append(bod);
            break;
        case Norma::TPoloha::PodNormou:
            pod->append(bod);
            break;
        case Norma::TPoloha::VNorme:
            break;
        }
    }
    for (QXYSeries* s :
         {static_cast<QXYSeries*>(hodnoty), static_cast<QXYSeries*>(nad), static_cast<QXYSeries*>(pod)}) {
        graf->addSeries(s);
        s->attachAxis(osaX);
        s->attachAxis(osaY);
    }

    auto* pohled = new QChartView(graf, m_plocha);
    pohled->setObjectName(QStringLiteral("cht_") + polozka.polozka);
    pohled->setRenderHint(QPainter::Antialiasing);
    // There is no spacing between the charts, so five of them need a panel at least 600 pixels
    // high.
    pohled->setMinimumHeight(120);
    pohled->setAccessibleName(graf->title());
    return pohled;
}

// The charts come in the order of the items. The pointers hold only until the next NastavPolozky,
// which discards the views.
QList<QChart*> TFormGrafPolozek::Grafy() const {
    QList<QChart*> grafy;
    for (QChartView* p : m_pohledy)
        grafy << p->chart();
    return grafy;
}

// Left to itself, a chart fits its left margin to its own labels, and the same date would land at
// different places. Once set by hand, a plot area no longer follows the size of its view, so this
// has to run again after a resize.
void TFormGrafPolozek::Zarovnej() {
    // The widest value label of all the charts sets the left edge of every plot area.
    int levy = 0;
    for (QChartView* pohled : std::as_const(m_pohledy)) {
        auto* osaY = qobject_cast<QValueAxis*>(pohled->chart()->axes(Qt::Vertical).value(0));
        if (!osaY)
            continue;
        const QFontMetrics fm(osaY->labelsFont());
        for (const double v : {osaY->min(), osaY->max()})
            levy = std::max(levy, fm.horizontalAdvance(QLocale().toString(v, 'g', 4)));
    }
    // A widest label of 30 pixels puts the left edge at 30 + 8 + 24 = 62.
    levy += LevyOkraj + 24;
    for (QChartView* pohled : std::as_const(m_pohledy)) {
        QChart* graf = pohled->chart();
        const QSizeF velikost = pohled->size();
        const QFontMetrics fmTitulek(graf->titleFont());
        const QFontMetrics fmOsa(graf->axes(Qt::Horizontal).value(0)
                                     ? graf->axes(Qt::Horizontal).value(0)->labelsFont()
                                     : graf->font());
        const double horni = fmTitulek.height() + 10;
        const double spodni = fmOsa.height() + 14;
        // With that edge, a title font 20 pixels high and a label font 16 high, a view of 400 x
        // 200 gets a plot of 322 x 140 starting at (62, 30). The floor of 10 keeps the size
        // positive while a view is still very small.
        const QRectF plocha(levy, horni, std::max(10.0, velikost.width() - levy - PravyOkraj),
                            std::max(10.0, velikost.height() - horni - spodni));
        graf->setPlotArea(plocha);
    }
}

void TFormGrafPolozek::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Queued, so that the layout has given the views their new sizes before they are read; the
    // call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(this, &TFormGrafPolozek::Zarovnej, Qt::QueuedConnection);
}

void TFormGrafPolozek::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The charts may have been made before the window was laid out, so their plot areas are set
    // again once it is shown.
    QMetaObject::invokeMethod(this, &TFormGrafPolozek::Zarovnej, Qt::QueuedConnection);
}

// Takes the panel alone, without the strip of buttons. The picture has the panel's current size,
// so a larger window gives a more detailed one.
QImage TFormGrafPolozek::Obrazek() const {
    return m_plocha->grab().toImage();
}

// Draws the panel into `cil` with an active painter, keeping its proportions, from the top left
// corner. A panel of 800 x 560 in a space of 1100 x 1600 is scaled by 1.375, the smaller ratio, to
// 1100 x 770; the rest below stays empty.
void TFormGrafPolozek::Vykresli(QPainter& p, const QRectF& cil) const {
    const QSizeF zdroj = m_plocha->size();
    // A panel without an area would make the scale divide by zero.
    if (zdroj.isEmpty())
        return;
    const double meritko = std::min(cil.width() / zdroj.width(), cil.height() / zdroj.height());
    p.save();
    p.translate(cil.topLeft());
    p.scale(meritko, meritko);
    // Only the charts are drawn, not the panel's own background.
    m_plocha->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.restore();
}

void TFormGrafPolozek::JakoObrazek() {
    const QString png = QStringLiteral("obrázek PNG (*.png)");
    const QString svg = QStringLiteral("obrázek SVG (*.svg)");
    const QString cesta = PrehledKartyOkna::VyberSouborExportu(
        this, QStringLiteral("Graf položek jako obrázek"), png + QStringLiteral(";;") + svg,
        UlozeniSouboru::JmenoSouboru(m_osoba + QStringLiteral(" - graf položek")));
    // An empty path ends the command with nothing written and no message.
    if (cesta.isEmpty())
        return;
    try {
        const TCekaciKurzor kurzor(this);
        // The ending of the name decides, not the filter picked in the dialog: "graf.SVG" is
        // written as SVG, and any other ending gets PNG data.
        if (cesta.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
            UlozeniSouboru::Uloz(cesta, [this](QIODevice& soubor) {
                const QSize velikost = m_plocha->size();
                QSvgGenerator generator;
                generator.setOutputDevice(&soubor);
                generator.setSize(velikost);
                generator.setResolution(96);
                // The view box equals the size, so one unit is one pixel of the panel and Vykresli
                // draws at scale 1.
                generator.setViewBox(QRect(QPoint(0, 0), velikost));
                generator.setTitle(windowTitle());
                QPainter p;
                if (!p.begin(&generator))
                    return false;
                Vykresli(p, QRectF(QPointF(0, 0), velikost));
                // Ended here explicitly, while the generator and the file still exist, so that a
                // failure to finish the drawing reaches Uloz as false.
                return p.end();
            });
        } else {
            const QImage obraz = Obrazek();
            UlozeniSouboru::Uloz(cesta, [&obraz](QIODevice& soubor) { return obraz.save(&soubor, "PNG"); });
        }
        PrehledKartyOkna::OznamUlozeni(this, cesta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se uložit graf jako obrázek."), chyba);
    }
}

void TFormGrafPolozek::DoPdf() {
    const QString cesta = PrehledKartyOkna::VyberSouborExportu(
        this, QStringLiteral("Graf položek do PDF"), QStringLiteral("PDF soubory (*.pdf)"),
        UlozeniSouboru::JmenoSouboru(m_osoba + QStringLiteral(" - graf položek")));
    if (cesta.isEmpty())
        return;
    try {
        const TCekaciKurzor kurzor(this);
        UlozeniSouboru::Uloz(cesta, [this](QIODevice& soubor) {
            QPdfWriter pdf(&soubor);
            // Page size, margins and resolution have to be set before the painter begins, as it
            // opens the first page with them.
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
            pdf.setResolution(150);
            pdf.setTitle(windowTitle());
            QPainter p;
            if (!p.begin(&pdf))
                return false;
            QFont pismo = p.font();
            pismo.setPointSizeF(12);
            pismo.setBold(true);
            p.setFont(pismo);
            // Dots per millimetre, about 5.9 at 150 dpi. The title strip of 8 mm is thus some 47
            // dots high, enough for the 12 point font of 25 dots, and the charts start at about
            // 59.
            const double mm = pdf.resolution() / 25.4;
            p.drawText(QRectF(0, 0, pdf.width(), 8 * mm), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
            // Inside the margins the page leaves 186 x 263 mm below the title. A panel of 800 x
            // 560 is limited by the width and comes out about 186 x 130 mm.
            Vykresli(p, QRectF(0, 10 * mm, pdf.width(), pdf.height() - 10 * mm));
            return p.end();
        });
        PrehledKartyOkna::OznamUlozeni(this, cesta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se uložit graf do PDF."), chyba);
    }
}
