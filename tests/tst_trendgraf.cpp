// The trend chart: points, labels and texts of a fill, automatic axes, legend paging by action,
// keyboard and wheel.
#include "TrendGraf.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHelpEvent>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>

class TstTrendGraf : public QObject {
    Q_OBJECT

private:
    // n points with values 10, 11, ..., limits 5 and 40, a label per point.
    static void Napln(TTrendGraf& g, int n, double posun = 0) {
        g.Vymaz();
        g.NastavTitulek(QStringLiteral("Karta - Položka"), QStringLiteral("5 - 40"));
        g.NastavPaticku(QStringLiteral("Novák"));
        for (int i = 1; i <= n; ++i)
            g.PridejBod(i, 9 + i + posun, 5, 40, QStringLiteral("%1.01.24").arg(i, 2, 10, QChar('0')));
    }

    // Pixels of the out-of-range marker's orange within `r` of `obraz`.
    static int Oranzovych(const QImage& obraz, const QRect& r) {
        int n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(obraz.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(obraz.width() - 1, r.right()); ++x) {
                const QColor c = obraz.pixelColor(x, y);
                n += c.red() > 230 && c.green() > 110 && c.green() < 170 && c.blue() < 60;
            }
        return n;
    }

    static int Barvy(const QImage& obraz, const QColor& barva) {
        int n = 0;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                n += obraz.pixelColor(x, y) == barva;
        return n;
    }

    // Sends a wheel event to whatever child of `g` lies at `pozice` (coordinates of `g`).
    static bool Kolecko(TTrendGraf& g, const QPoint& pozice, int delta) {
        QWidget* cil = g.childAt(pozice);
        if (!cil)
            cil = &g;
        const QPointF mistni = cil->mapFrom(&g, pozice);
        QWheelEvent ev(mistni, cil->mapToGlobal(mistni), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        ev.setAccepted(false);
        QApplication::sendEvent(cil, &ev);
        return ev.isAccepted();
    }

private slots:
    void naplneni() {
        TTrendGraf g;
        g.resize(900, 500);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.PridejBod(1, 99, 0, 1, QStringLiteral("x")); // left over from an earlier fill
        g.Vymaz();
        QCOMPARE(g.PocetBodu(), 0);
        g.NastavTitulek(QStringLiteral("Krevní obraz - Hemoglobin"), QStringLiteral("2,5 - 7"));
        g.NastavPaticku(QStringLiteral("Jana Nováková"));
        // Dates a day and a year apart: spacing follows the ordinal number only.
        g.PridejBod(1, 3.5, 2.5, 7, QStringLiteral("01.01.23"));
        g.PridejBod(2, 8.25, 2.5, 7, QStringLiteral("02.01.23"));
        g.PridejBod(3, 2, 2.5, 7, QStringLiteral("02.01.24"));
        g.PridejBod(4, 6, 2.5, 7, QStringLiteral("02.01.24"));

        QCOMPARE(g.Titulek1(), QStringLiteral("Krevní obraz - Hemoglobin"));
        QCOMPARE(g.Titulek2(), QStringLiteral("2,5 - 7"));
        QCOMPARE(g.Paticka(), QStringLiteral("Jana Nováková"));
        QCOMPARE(g.BodySerie(0), (QList<QPointF>{{1, 3.5}, {2, 8.25}, {3, 2}, {4, 6}}));
        QCOMPARE(g.Popisky(), (QStringList{"01.01.23", "02.01.23", "02.01.24", "02.01.24"}));
        // The limit lines are horizontal and span exactly the points of the value line.
        for (int s = 1; s <= 2; ++s) {
            const QList<QPointF> meze = g.BodySerie(s);
            QCOMPARE(meze.size(), 4);
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(meze[i].x(), g.BodySerie(0)[i].x());
                QCOMPARE(meze[i].y(), s == 1 ? 2.5 : 7.0);
            }
        }
        // Every point shows its date under it on the bottom axis (equal dates stay apart).
        QCategoryAxis* osa = g.OsaX();
        const QStringList kategorie = osa->categoriesLabels();
        QCOMPARE(kategorie.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(osa->endValue(kategorie[i]), double(i + 1));
            QCOMPARE(QString(kategorie[i]).remove(QChar(0x200B)), g.Popisky()[i]);
        }
        QVERIFY(osa->min() < 1 && osa->max() > 4);
        QVERIFY(g.OsaY()->min() <= 2 && g.OsaY()->max() >= 8.25);
    }

    // Values in blue, both limits in red, lines 4 wide with square markers; title 21 px, foot
    // 19 px in the values' blue; only the values have legend entries.
    void vzhled() {
        TTrendGraf g;
        g.resize(900, 500);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        Napln(g, 5);

        const QColor modra(0, 128, 255);
        const QColor cervena(255, 0, 0);
        const QColor barvy[3] = {modra, cervena, cervena};
        const QList<QAbstractSeries*> serie = g.Graf()->series();
        QCOMPARE(serie.size(), 3);
        for (int i = 0; i < 3; ++i) {
            auto* s = qobject_cast<QLineSeries*>(serie.at(i));
            QVERIFY(s);
            QCOMPARE(s->objectName(), QStringLiteral("lnsrsSeries%1").arg(i + 1));
            QCOMPARE(s->pen().color(), barvy[i]);
            QCOMPARE(s->pen().width(), 4);
            // The marker is a filled square of the line's colour.
            const QImage znacka = s->lightMarker();
            QVERIFY(!znacka.isNull());
            QCOMPARE(znacka.width(), znacka.height());
            QCOMPARE(s->markerSize(), qreal(znacka.width()));
            for (int y = 0; y < znacka.height(); ++y)
                for (int x = 0; x < znacka.width(); ++x)
                    QCOMPARE(znacka.pixelColor(x, y), barvy[i]);
        }
        QVERIFY(g.PohledGrafu()->renderHints().testFlag(QPainter::Antialiasing));

        auto* titulek1 = g.findChild<QLabel*>(QStringLiteral("lblTitulek1"));
        auto* titulek2 = g.findChild<QLabel*>(QStringLiteral("lblTitulek2"));
        auto* paticka = g.findChild<QLabel*>(QStringLiteral("lblPaticka"));
        QVERIFY(titulek1 && titulek2 && paticka);
        QCOMPARE(titulek1->font().pixelSize(), 21);
        QCOMPARE(titulek2->font().pixelSize(), 21);
        QCOMPARE(paticka->font().pixelSize(), 19);
        QCOMPARE(paticka->palette().color(QPalette::WindowText), modra);

        // The chart's own legend stays hidden; the pageable one has an entry per value, each with
        // a blue marker, and nothing red.
        QVERIFY(!g.Graf()->legend()->isVisible());
        QCOMPARE(g.PrvniZobrazeny(), 0);
        QCOMPARE(g.PosledniZobrazeny(), 4);
        auto* legenda = g.findChild<QWidget*>(QStringLiteral("pnlLegenda"));
        QVERIFY(legenda);
        const QImage obraz = legenda->grab().toImage();
        int modrych = 0;
        int cervenych = 0;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x) {
                const QColor c = obraz.pixelColor(x, y);
                modrych += c == modra;
                cervenych += c == cervena;
            }
        QVERIFY(modrych >= 5 * 10 * 10 * obraz.devicePixelRatio() * obraz.devicePixelRatio());
        QCOMPARE(cervenych, 0);
    }

    void vzestupneX() {
        TTrendGraf g;
        g.PridejBod(2, 20, 0, 1, QStringLiteral("b"));
        g.PridejBod(1, 10, 0, 1, QStringLiteral("a"));
        g.PridejBod(2, 21, 0, 1, QStringLiteral("c"));
        QCOMPARE(g.BodySerie(0), (QList<QPointF>{{1, 10}, {2, 20}, {2, 21}}));
        QCOMPARE(g.Popisky(), (QStringList{"a", "b", "c"}));
    }

    void popiskyOsySeNeprekryvaji() {
        TTrendGraf g;
        g.resize(480, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        Napln(g, 100);
        QTRY_VERIFY(g.OsaX()->count() > 1 && g.OsaX()->count() < 20);
        const QRectF plocha = g.Graf()->plotArea();
        const double pxNaBod = plocha.width() / (g.OsaX()->max() - g.OsaX()->min());
        const int sirka = QFontMetrics(g.OsaX()->labelsFont()).horizontalAdvance(QStringLiteral("00.00.00"));
        double predchozi = -1000;
        for (const QString& kategorie : g.OsaX()->categoriesLabels()) {
            const double x = g.OsaX()->endValue(kategorie);
            QCOMPARE(kategorie, g.Popisky().at(int(x) - 1));
            QVERIFY((x - predchozi) * pxNaBod > sirka);
            predchozi = x;
        }
    }

    void vymazaniAOsy() {
        TTrendGraf g;
        g.NastavPocetRadkuLegendy(10);
        Napln(g, 20, 1000);
        g.PosunDolu();
        QCOMPARE(g.PrvniZobrazeny(), 6);
        const double stareMaximum = g.OsaY()->max();
        QVERIFY(stareMaximum >= 1029);

        Napln(g, 5);
        QCOMPARE(g.PrvniZobrazeny(), 0);
        QCOMPARE(g.PosledniZobrazeny(), 4);
        QCOMPARE(g.OsaX()->min(), 0.5);
        QCOMPARE(g.OsaX()->max(), 5.5);
        QVERIFY(g.OsaY()->min() <= 5 && g.OsaY()->max() >= 40);
        QVERIFY(g.OsaY()->max() < stareMaximum);

        g.Vymaz();
        QCOMPARE(g.PocetBodu(), 0);
        QCOMPARE(g.PosledniZobrazeny(), -1);
        QVERIFY(g.BodySerie(1).isEmpty() && g.BodySerie(2).isEmpty());
        QVERIFY(g.Titulek1().isEmpty() && g.Titulek2().isEmpty() && g.Paticka().isEmpty());
        QVERIFY(g.OsaX()->categoriesLabels().isEmpty());
    }

    void strankovani_data() {
        QTest::addColumn<int>("body");
        QTest::addColumn<int>("kroku"); // forward steps taken before the checked one
        QTest::addColumn<bool>("dopredu");
        QTest::addColumn<int>("prvniPred");
        QTest::addColumn<int>("posledniPred");
        QTest::addColumn<int>("prvniPo");

        QTest::newRow("dopředu o 6") << 20 << 0 << true << 0 << 9 << 6;
        QTest::newRow("u konce o 1 (poslední 16)") << 20 << 2 << true << 7 << 16 << 8;
        QTest::newRow("poslední zobrazen") << 20 << 6 << true << 10 << 19 << 10;
        QTest::newRow("vše se vejde") << 8 << 0 << true << 0 << 7 << 0;
        QTest::newRow("zpět ze 3 na 0") << 13 << 3 << false << 3 << 12 << 0;
        QTest::newRow("zpět o 5") << 20 << 6 << false << 10 << 19 << 5;
        QTest::newRow("zpět z 0") << 20 << 0 << false << 0 << 9 << 0;
    }

    void strankovani() {
        QFETCH(int, body);
        QFETCH(int, kroku);
        QFETCH(bool, dopredu);
        QFETCH(int, prvniPred);
        QFETCH(int, posledniPred);
        QFETCH(int, prvniPo);

        TTrendGraf g;
        g.NastavPocetRadkuLegendy(10);
        Napln(g, body);
        for (int i = 0; i < kroku; ++i)
            g.PosunDolu();
        QCOMPARE(g.PrvniZobrazeny(), prvniPred);
        QCOMPARE(g.PosledniZobrazeny(), posledniPred);
        if (dopredu)
            g.actPosun_Dolu()->trigger();
        else
            g.actPosun_Nahoru()->trigger();
        QCOMPARE(g.PrvniZobrazeny(), prvniPo);
    }

    void legendaPodleVysky() {
        TTrendGraf g;
        g.resize(800, 300);
        Napln(g, 40);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const int radku = g.PocetRadkuLegendy();
        QVERIFY(radku > 1 && radku < 40);
        QCOMPARE(g.PosledniZobrazeny(), radku - 1);
        const QRect legenda = g.ObdelnikLegendy();
        QVERIFY(g.rect().contains(legenda));
        // The paging buttons sit above the legend in the top right corner.
        auto* dolu = g.findChild<QToolButton*>(QStringLiteral("btnPosun_Dolu"));
        auto* nahoru = g.findChild<QToolButton*>(QStringLiteral("btnPosun_Nahoru"));
        QVERIFY(dolu && nahoru);
        QCOMPARE(dolu->defaultAction(), g.actPosun_Dolu());
        QCOMPARE(nahoru->defaultAction(), g.actPosun_Nahoru());
        QVERIFY(dolu->text().isEmpty() || dolu->toolButtonStyle() == Qt::ToolButtonIconOnly);
        QVERIFY(dolu->geometry().bottom() <= legenda.top());
        QVERIFY(dolu->geometry().right() > g.width() - 40);

        g.resize(800, 600);
        QTRY_VERIFY(g.PocetRadkuLegendy() > radku);
        QTest::mouseClick(dolu, Qt::LeftButton);
        QCOMPARE(g.PrvniZobrazeny(), 6);
    }

    // A narrow chart keeps a readable plot: the legend hides and returns when there is room, and the
    // chart never gets smaller than a readable plot.
    void uzkyGraf() {
        TTrendGraf g;
        Napln(g, 12);
        g.resize(900, 500);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        auto* legenda = g.findChild<QWidget*>(QStringLiteral("pnlLegenda"));
        QVERIFY(legenda);
        QVERIFY(legenda->isVisible());
        QVERIFY(!g.ObdelnikLegendy().isEmpty());

        g.resize(260, 300);
        QTRY_VERIFY(!legenda->isVisible());
        QVERIFY(!g.findChild<QToolButton*>(QStringLiteral("btnPosun_Dolu"))->isVisible());
        QVERIFY(g.PohledGrafu()->width() >= 200);
        // The widget asks for a readable plot as its least size.
        QVERIFY(g.minimumSizeHint().width() >= 200);
        QVERIFY(g.minimumSizeHint().height() >= 160);

        g.resize(900, 500);
        QTRY_VERIFY(legenda->isVisible());
        QVERIFY(g.findChild<QToolButton*>(QStringLiteral("btnPosun_Dolu"))->isVisible());
    }

    void kolecko() {
        TTrendGraf g;
        g.resize(900, 500);
        g.NastavPocetRadkuLegendy(10);
        Napln(g, 20);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QRect legenda = g.ObdelnikLegendy();
        QVERIFY(!legenda.isEmpty());
        const QPointF osaX(g.OsaX()->min(), g.OsaX()->max());
        const QPointF osaY(g.OsaY()->min(), g.OsaY()->max());

        // Outside the legend: over the plot and over the paging buttons.
        const QPoint graf = g.PohledGrafu()->geometry().center();
        QVERIFY(Kolecko(g, graf, -120));
        QVERIFY(Kolecko(g, graf, 120));
        auto* dolu = g.findChild<QToolButton*>(QStringLiteral("btnPosun_Dolu"));
        QVERIFY(Kolecko(g, dolu->geometry().center(), -120));
        QCOMPARE(g.PrvniZobrazeny(), 0);
        QCOMPARE(QPointF(g.OsaX()->min(), g.OsaX()->max()), osaX);
        QCOMPARE(QPointF(g.OsaY()->min(), g.OsaY()->max()), osaY);

        // Inside: towards the user (or no delta) pages forward, away pages back.
        QVERIFY(Kolecko(g, legenda.center(), -120));
        QCOMPARE(g.PrvniZobrazeny(), 6);
        QVERIFY(Kolecko(g, legenda.center(), 0));
        QCOMPARE(g.PrvniZobrazeny(), 7);
        QVERIFY(Kolecko(g, legenda.center(), 120));
        QCOMPARE(g.PrvniZobrazeny(), 2);
        QCOMPARE(QPointF(g.OsaY()->min(), g.OsaY()->max()), osaY);
    }

    void klavesy() {
        QWidget okno;
        auto* g = new TTrendGraf(&okno);
        g->NastavPocetRadkuLegendy(10);
        Napln(*g, 20);
        QCOMPARE(g->actPosun_Dolu()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
        QCOMPARE(g->actPosun_Nahoru()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
        okno.resize(600, 400);
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        g->PohledGrafu()->setFocus();
        QTest::keyClick(g->PohledGrafu(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(g->PrvniZobrazeny(), 6);
        QTest::keyClick(g->PohledGrafu(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(g->PrvniZobrazeny(), 1);
    }

    // Values below and above the limits get a marker of their own shape and colour, on the line
    // and in the legend; values inside and on a limit keep the blue square. The three series stay.
    void znackyMimoNormu() {
        TTrendGraf g;
        g.resize(900, 500);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const double hodnoty[] = {5, 10, 15, 20, 25};
        for (int i = 0; i < 5; ++i)
            g.PridejBod(i + 1, hodnoty[i], 10, 20, QStringLiteral("0%1.01.24").arg(i + 1));
        const Norma::TPoloha ocekavano[] = {Norma::TPoloha::PodNormou, Norma::TPoloha::VNorme,
                                            Norma::TPoloha::VNorme, Norma::TPoloha::VNorme,
                                            Norma::TPoloha::NadNormou};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(g.PolohaBodu(i), ocekavano[i]);
        QCOMPARE(g.Graf()->series().size(), 3);

        QCoreApplication::processEvents();
        const QImage obraz = g.grab().toImage();
        QCOMPARE(obraz.devicePixelRatio(), 1.0);
        for (int i = 0; i < 5; ++i) {
            const QPoint bod = g.PoziceBodu(i);
            const int oranzovych = Oranzovych(obraz, QRect(bod - QPoint(7, 7), QSize(15, 15)));
            if (ocekavano[i] == Norma::TPoloha::VNorme)
                QVERIFY2(oranzovych == 0, qPrintable(QString::number(i)));
            else
                QVERIFY2(oranzovych > 40,
                         qPrintable(QString::number(i) + QLatin1Char(' ') + QString::number(oranzovych)));
        }
        // the legend: two orange markers, each row's value followed by its arrow
        const QImage legenda = g.findChild<QWidget*>(QStringLiteral("pnlLegenda"))->grab().toImage();
        QVERIFY(Oranzovych(legenda, legenda.rect()) > 2 * 40);
    }

    // The tooltip of a point: date, time, value as the grid shows it with its flag, note; the note
    // is shown as it is written, never as markup. Away from the points there is none.
    void tipBodu() {
        TTrendGraf g;
        g.resize(900, 500);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.PridejBod(1, 1250.5, 100, 200, QStringLiteral("15.06.24"),
                    {QDate(2024, 6, 15), QTime(9, 5), QStringLiteral("po jídle <b>ne</b>")});
        g.PridejBod(2, 150, 100, 200, QStringLiteral("16.06.24"));
        g.PridejBod(3, 99.5, 100, 200, QStringLiteral("17.06.24"), {QDate(2024, 6, 17), QTime(), QString()});
        QCOMPARE(g.TipBodu(0), QStringLiteral("Datum: 15.06.2024\nČas: 09:05\nHodnota: ") +
                                   QLocale::system().toString(1250.5) +
                                   QStringLiteral(" ↑ nad normou\nPoznámka: po jídle <b>ne</b>"));
        QCOMPARE(g.TipBodu(1), QStringLiteral("Datum: 16.06.24\nHodnota: 150"));
        QCOMPARE(g.TipBodu(2), QStringLiteral("Datum: 17.06.2024\nHodnota: 99,5 ↓ pod normou"));
        QCOMPARE(g.TipBodu(3), QString());

        QCoreApplication::processEvents();
        QWidget* plocha = g.PohledGrafu()->viewport();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(g.BodNaPozici(g.PoziceBodu(i) + QPoint(3, -2)), i);
        QCOMPARE(g.BodNaPozici(g.PoziceBodu(0) + QPoint(0, 40)), -1);

        const QPoint nad = plocha->mapFrom(&g, g.PoziceBodu(0) + QPoint(2, 1));
        QHelpEvent tip(QEvent::ToolTip, nad, plocha->mapToGlobal(nad));
        QApplication::sendEvent(plocha, &tip);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(QStringLiteral("po jídle &lt;b&gt;ne&lt;/b&gt;")),
                 qPrintable(QToolTip::text()));
        QVERIFY(QToolTip::text().contains(QStringLiteral("Čas: 09:05")));

        const QPoint mimo = plocha->mapFrom(&g, g.PoziceBodu(1) + QPoint(0, 60));
        QHelpEvent zadny(QEvent::ToolTip, mimo, plocha->mapToGlobal(mimo));
        QApplication::sendEvent(plocha, &zadny);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // A picture of the chart at the size it has or at a chosen one; the chart on screen stays as
    // it is.
    void obrazek() {
        TTrendGraf g;
        g.resize(700, 400);
        Napln(g, 6);
        g.PridejBod(7, 45, 5, 40, QStringLiteral("07.01.24"));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QImage naObrazovce = g.Obrazek();
        QCOMPARE(naObrazovce.size(), QSize(700, 400));
        for (const QSize velikost : {QSize(1600, 900), QSize(300, 200)}) {
            const QImage obraz = g.Obrazek(velikost);
            QCOMPARE(obraz.size(), velikost);
            QVERIFY(Barvy(obraz, QColor(0, 128, 255)) > 50);
            QVERIFY(Barvy(obraz, QColor(255, 0, 0)) > 50);
            // the out-of-range point's marker, and in a wide picture the legend's sample too (a
            // narrow chart hides its legend)
            QVERIFY(Oranzovych(obraz, obraz.rect()) > (velikost.width() >= 700 ? 20 : 3));
        }
        QCOMPARE(g.size(), QSize(700, 400));
        QCOMPARE(g.PocetBodu(), 7);
        QVERIFY(g.findChild<QToolButton*>(QStringLiteral("btnPosun_Dolu"))->isVisible());
    }
};

QTEST_MAIN(TstTrendGraf)
#include "tst_trendgraf.moc"
