// The stand-alone chart window and the way limits are written.
#include "FormatMez.h"
#include "TrendGraf.h"
#include "UGraf.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Checks how a limit is written as text, what the chart window holds once it is prepared and
// filled, and how the window takes shortcuts and closing. Each window test builds its own
// TFormGraf, so nothing carries over between them. PripravGraf comes first, since it sets the
// titles and both limits and empties the chart. PridejHodnotu then adds one point at a time to the
// chart cht1, whose accessors the assertions read.
class TstGraf : public QObject {
    Q_OBJECT

private slots:
    // The rows fix a decimal comma, no thousands separator and no trailing zeros. The largest
    // value is 2147483647 / 10000, the top of a 32-bit integer that keeps four decimals.
    void formatujMez_data() {
        QTest::addColumn<double>("mez");
        QTest::addColumn<QString>("text");
        QTest::newRow("desetiny") << 2.5 << "2,5";
        QTest::newRow("nula") << 0.0 << "0";
        QTest::newRow("tisíc bez oddělovače") << 1000.0 << "1000";
        QTest::newRow("čtyři desetiny") << 0.1234 << "0,1234";
        QTest::newRow("záporná") << -12.75 << "-12,75";
        QTest::newRow("největší uložitelná") << 214748.3647 << "214748,3647";
    }
    void formatujMez() {
        QFETCH(double, mez);
        QFETCH(QString, text);
        QCOMPARE(FormatujMez(mez), text);
    }

    void pripravAPridej() {
        TFormGraf f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Přehled naměřených hodnot"));
        f.PripravGraf(QStringLiteral("Krevní obraz"), QStringLiteral("Hemoglobin"),
                      QStringLiteral("Jana Nováková"), 2.5, 7);
        QCOMPARE(f.windowTitle(), QStringLiteral("Krevní obraz - Hemoglobin: 2,5 - 7"));
        QCOMPARE(f.DolniMez, 2.5);
        QCOMPARE(f.HorniMez, 7.0);
        // The same pointer is read again after the second PripravGraf, so preparing must empty
        // this chart object and not replace it.
        TTrendGraf* g = f.findChild<TTrendGraf*>(QStringLiteral("cht1"));
        QVERIFY(g);
        QCOMPARE(g->Titulek1(), QStringLiteral("Krevní obraz - Hemoglobin"));
        QCOMPARE(g->Titulek2(), QStringLiteral("2,5 - 7"));
        QCOMPARE(g->Paticka(), QStringLiteral("Jana Nováková"));
        QCOMPARE(g->PocetBodu(), 0);

        // One call adds a point to three series at the same x: the value to series 0, the lower
        // limit to series 1 and the upper to series 2. Here x = 1 gives 3.25, 2.5 and 7.
        f.PridejHodnotu(1, 3.25, QDate(2023, 1, 1));
        f.PridejHodnotu(2, 8, QDate(2024, 12, 31));
        QCOMPARE(g->BodySerie(0), (QList<QPointF>{{1, 3.25}, {2, 8}}));
        QCOMPARE(g->BodySerie(1), (QList<QPointF>{{1, 2.5}, {2, 2.5}}));
        QCOMPARE(g->BodySerie(2), (QList<QPointF>{{1, 7}, {2, 7}}));
        QCOMPARE(g->Popisky(), (QStringList{"01.01.23", "31.12.24"}));

        // Preparing again starts an empty chart with the new limits.
        f.PripravGraf(QString(), QString(), QString(), 0, 0);
        // Empty names leave their separators in place.
        QCOMPARE(f.windowTitle(), QStringLiteral(" - : 0 - 0"));
        QCOMPARE(g->Titulek1(), QStringLiteral(" - "));
        QCOMPARE(g->Titulek2(), QStringLiteral("0 - 0"));
        QVERIFY(g->Paticka().isEmpty());
        QCOMPARE(g->PocetBodu(), 0);
    }

    void zkratkyVOkne() {
        TFormGraf f;
        f.PripravGraf(QStringLiteral("K"), QStringLiteral("P"), QStringLiteral("J"), 0, 30);
        for (int i = 1; i <= 20; ++i)
            f.PridejHodnotu(i, i, QDate(2024, 1, i));
        f.cht1()->NastavPocetRadkuLegendy(10);
        f.show();
        f.activateWindow();
        // Shortcuts reach a window only while it is active, so the key press has to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The focus on the close button, outside the chart: the shortcuts still page the legend.
        auto* zavrit = f.findChild<QPushButton*>(QStringLiteral("btnBtnZavrit"));
        zavrit->setFocus();
        QTest::keyClick(zavrit, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(f.cht1()->PrvniZobrazeny(), 6);
    }

    void zavreniVMdi() {
        QMdiArea mdi;
        // QPointer turns null when its object is destroyed, which is how the end of the test sees
        // that both the frame and the form are gone.
        QPointer<TFormGraf> f = new TFormGraf;
        QPointer<QMdiSubWindow> ram = mdi.addSubWindow(f);
        mdi.show();
        f->PripravGraf(QStringLiteral("K"), QStringLiteral("P"), QString(), 1, 2);
        QCOMPARE(ram->windowTitle(), QStringLiteral("K - P: 1 - 2"));
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("btnBtnZavrit")), Qt::LeftButton);
        // The frame is not required to vanish within the click, so this polls. The form is the
        // frame's child and goes with it, so it needs no wait of its own.
        QTRY_VERIFY(ram.isNull());
        QVERIFY(f.isNull());
        QVERIFY(mdi.subWindowList().isEmpty());
    }
};

QTEST_MAIN(TstGraf)
#include "tst_graf.moc"
