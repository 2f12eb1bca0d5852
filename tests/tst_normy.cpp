// Ranges of values without a database: how a report row's range is read, how a value is judged by
// its own range or else its item's, the limit lines with their steps and gaps, and the chart, CSV
// and report of values that carry ranges of their own.
#include "CteniCsv.h"
#include "CteniPdf.h"
#include "ExportCsv.h"
#include "Norma.h"
#include "RozsahNormy.h"
#include "TrendGraf.h"
#include "Vysledky.h"
#include "ZnackaNormy.h"
#include "ZpravaOsoby.h"

#include <QApplication>
#include <QChart>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

const QVariant Nic;

// A value's own range from nullable fields, as the database gives them.
Norma::TMeze Vlastni(const QVariant& dolni, const QVariant& horni, const QString& text = {}) {
    return Norma::MezeHodnoty(dolni, horni, text.isEmpty() ? QVariant() : QVariant(text), 0, 0);
}

QVariant Mez(const std::optional<double>& mez) {
    return mez ? QVariant(*mez) : QVariant();
}

// Hemoglobin 120 - 160 in the register: a man's values with the range his page gave (135 - 175),
// a woman's with hers (120 - 160), an old value without a range of its own.
TPolozkaVysledku Hemoglobin() {
    TPolozkaVysledku p{11, QStringLiteral("Krev"), QStringLiteral("Hemoglobin"), 120, 160, {}};
    p.hodnoty = {{QDate(2024, 3, 1), QTime(8, 0), 130, QStringLiteral("muž"), Vlastni(135, 175)},
                 {QDate(2024, 2, 1), QTime(8, 0), 130, QStringLiteral("žena"), Vlastni(120, 160)},
                 {QDate(2024, 1, 1), QTime(8, 0), 118, QStringLiteral("dřívější"), {}}};
    return p;
}

} // namespace

class TstNormy : public QObject {
    Q_OBJECT

private slots:
    void rozsah_data() {
        QTest::addColumn<QString>("bunka");
        QTest::addColumn<bool>("vlastni");
        QTest::addColumn<QVariant>("dolni");
        QTest::addColumn<QVariant>("horni");
        QTest::addColumn<QString>("text");
        QTest::newRow("desetinná čárka") << "120,5 - 160" << true << QVariant(120.5) << QVariant(160.0) << "";
        QTest::newRow("desetinná tečka") << "0.75 - 1.05" << true << QVariant(0.75) << QVariant(1.05) << "";
        QTest::newRow("smíšené, mezery okolo")
            << "  1.5 - 2,5 " << true << QVariant(1.5) << QVariant(2.5) << "";
        QTest::newRow("záporná dolní") << "-1,5 - 2" << true << QVariant(-1.5) << QVariant(2.0) << "";
        QTest::newRow("nezlomitelné mezery")
            << "1&nbsp;-&nbsp;2" << true << QVariant(1.0) << QVariant(2.0) << "";
        QTest::newRow("menší než") << "< 0,41" << true << Nic << QVariant(0.41) << "< 0,41";
        QTest::newRow("menší bez mezery") << "<0.41" << true << Nic << QVariant(0.41) << "<0.41";
        QTest::newRow("menší nebo rovno") << "<= 5" << true << Nic << QVariant(5.0) << "<= 5";
        QTest::newRow("znak ≤") << "≤ 5,5" << true << Nic << QVariant(5.5) << "≤ 5,5";
        QTest::newRow("odkaz &lt;") << "&lt; 0,41" << true << Nic << QVariant(0.41) << "< 0,41";
        QTest::newRow("větší než") << "> 60" << true << QVariant(60.0) << Nic << "> 60";
        QTest::newRow("větší nebo rovno") << ">= 1,5" << true << QVariant(1.5) << Nic << ">= 1,5";
        QTest::newRow("znak ≥") << "≥ 2" << true << QVariant(2.0) << Nic << "≥ 2";
        QTest::newRow("odkaz &gt;") << "&gt;60" << true << QVariant(60.0) << Nic << ">60";
        QTest::newRow("text") << "negativní" << true << Nic << Nic << "negativní";
        QTest::newRow("znak bez čísla") << "< neg." << true << Nic << Nic << "< neg.";
        QTest::newRow("neúplná dvojice") << "5 -" << true << Nic << Nic << "5 -";
        QTest::newRow("dvojice s textem") << "5 - 7 mmol" << true << Nic << Nic << "5 - 7 mmol";
        QTest::newRow("tisíce oddělené mezerou") << "1 000 - 2 000" << true << Nic << Nic << "1 000 - 2 000";
        QTest::newRow("prázdná") << "" << false << Nic << Nic << "";
        QTest::newRow("jen mezery") << "   " << false << Nic << Nic << "";
    }
    void rozsah() {
        QFETCH(QString, bunka);
        QFETCH(bool, vlastni);
        QFETCH(QVariant, dolni);
        QFETCH(QVariant, horni);
        QFETCH(QString, text);
        const Norma::TMeze meze = RozsahNormy::Cti(bunka);
        QCOMPARE(meze.vlastni, vlastni);
        QCOMPARE(Mez(meze.dolni), dolni);
        QCOMPARE(Mez(meze.horni), horni);
        QCOMPARE(meze.text, text);
    }

    // The system's locale never changes how the page's numbers read.
    void rozsahBezOhleduNaNastaveni() {
        const QLocale puvodni;
        for (const QLocale& l :
             {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
            QLocale::setDefault(l);
            QCOMPARE(Mez(RozsahNormy::Cti(QStringLiteral("1,5 - 2.5")).dolni), QVariant(1.5));
            QCOMPARE(Mez(RozsahNormy::Cti(QStringLiteral("< 0,41")).horni), QVariant(0.41));
        }
        QLocale::setDefault(puvodni);
    }

    // A value's own range judges it alone (a missing limit judges nothing on its side, a text
    // nothing at all); without one, its item's limits do, and 0 and 0 is no range.
    void poloha_data() {
        QTest::addColumn<QVariant>("dolni");
        QTest::addColumn<QVariant>("horni");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<int>("poloha");
        const int v = int(Norma::TPoloha::VNorme);
        const int pod = int(Norma::TPoloha::PodNormou);
        const int nad = int(Norma::TPoloha::NadNormou);
        // the item: 120 - 160
        QTest::newRow("vlastní, uvnitř, nad mezí položky")
            << QVariant(135) << QVariant(175) << "" << 165.0 << v;
        QTest::newRow("vlastní, pod, uvnitř mezí položky")
            << QVariant(135) << QVariant(175) << "" << 130.0 << pod;
        QTest::newRow("vlastní, nad") << QVariant(135) << QVariant(175) << "" << 175.0001 << nad;
        QTest::newRow("jednostranná horní, nad") << Nic << QVariant(0.41) << "< 0,41" << 0.5 << nad;
        QTest::newRow("jednostranná horní, na mezi") << Nic << QVariant(0.41) << "< 0,41" << 0.41 << v;
        QTest::newRow("jednostranná horní, hodně pod") << Nic << QVariant(0.41) << "< 0,41" << -1000.0 << v;
        QTest::newRow("jednostranná dolní, pod") << QVariant(60) << Nic << "> 60" << 30.0 << pod;
        QTest::newRow("jednostranná dolní, hodně nad") << QVariant(60) << Nic << "> 60" << 1e5 << v;
        QTest::newRow("text nesoudí") << Nic << Nic << "negativní" << 999.0 << v;
        QTest::newRow("bez vlastní: mez položky") << Nic << Nic << "" << 170.0 << nad;
        QTest::newRow("bez vlastní: pod položkou") << Nic << Nic << "" << 119.0 << pod;
    }
    void poloha() {
        QFETCH(QVariant, dolni);
        QFETCH(QVariant, horni);
        QFETCH(QString, text);
        QFETCH(double, hodnota);
        QFETCH(int, poloha);
        const Norma::TMeze meze =
            Norma::MezeHodnoty(dolni, horni, text.isEmpty() ? QVariant() : QVariant(text), 120, 160);
        QCOMPARE(int(Norma::Poloha(hodnota, meze)), poloha);
        // an item without a range judges nothing
        if (!meze.vlastni)
            QCOMPARE(Norma::Poloha(hodnota, Norma::MezeHodnoty({}, {}, {}, 0, 0)), Norma::TPoloha::VNorme);
    }

    // Each point's limit over its share of the width: a step halfway where it changes, a gap where
    // a point has none; the same limit throughout is one straight line through the points.
    void caryMezi() {
        const QList<double> x{1, 2, 3, 4};
        QCOMPARE(ZnackaNormy::CaryMezi({5, 5, 5, 5}, x, 1, 4),
                 (QList<QList<QPointF>>{{{1, 5}, {2, 5}, {3, 5}, {4, 5}}}));
        QCOMPARE(ZnackaNormy::CaryMezi({5, 5, 7, 7}, x, 1, 4),
                 (QList<QList<QPointF>>{{{1, 5}, {2, 5}, {2.5, 5}, {2.5, 7}, {3, 7}, {4, 7}}}));
        QCOMPARE(ZnackaNormy::CaryMezi({5, std::nullopt, 5, 6}, x, 0.5, 4.5),
                 (QList<QList<QPointF>>{{{0.5, 5}, {1, 5}, {1.5, 5}},
                                        {{2.5, 5}, {3, 5}, {3.5, 5}, {3.5, 6}, {4, 6}, {4.5, 6}}}));
        QVERIFY(ZnackaNormy::CaryMezi({std::nullopt, std::nullopt}, {1, 2}, 1, 2).isEmpty());
    }

    // The chart: the limit points follow each value's range (NaN where it has none), the drawn
    // limit lines step where the range changes and break off where it is missing, the out-of-range
    // marks and tooltips follow the value's own range.
    void graf() {
        TTrendGraf g;
        g.resize(900, 500);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // the item's limits are 120 - 160 throughout
        g.PridejBod(1, 130, 120, 160, QStringLiteral("01.01.24"),
                    {QDate(2024, 1, 1), {}, {}, Vlastni(135, 175)});
        g.PridejBod(2, 130, 120, 160, QStringLiteral("01.02.24"),
                    {QDate(2024, 2, 1), {}, {}, Vlastni(120, 160)});
        g.PridejBod(3, 165, 120, 160, QStringLiteral("01.03.24"));
        g.PridejBod(4, 170, 120, 160, QStringLiteral("01.04.24"),
                    {QDate(2024, 4, 1), {}, {}, Vlastni(Nic, 150, QStringLiteral("< 150"))});
        QCOMPARE(g.PolohaBodu(0), Norma::TPoloha::PodNormou);
        QCOMPARE(g.PolohaBodu(1), Norma::TPoloha::VNorme);
        QCOMPARE(g.PolohaBodu(2), Norma::TPoloha::NadNormou);
        QCOMPARE(g.PolohaBodu(3), Norma::TPoloha::NadNormou);
        const QList<QPointF> dolni = g.BodySerie(1);
        QCOMPARE(dolni.size(), 4);
        QCOMPARE(dolni[0].y(), 135.0);
        QCOMPARE(dolni[1].y(), 120.0);
        QCOMPARE(dolni[2].y(), 120.0);
        QVERIFY(std::isnan(dolni[3].y()));
        QCOMPARE(g.BodySerie(2).at(3), QPointF(4, 150));
        // a step halfway between two points of other ranges; the missing lower limit ends its line
        QCOMPARE(g.CaryMeze(1),
                 (QList<QList<QPointF>>{{{1, 135}, {1.5, 135}, {1.5, 120}, {2, 120}, {3, 120}, {3.5, 120}}}));
        QCOMPARE(
            g.CaryMeze(2),
            (QList<QList<QPointF>>{
                {{1, 175}, {1.5, 175}, {1.5, 160}, {2, 160}, {3, 160}, {3.5, 160}, {3.5, 150}, {4, 150}}}));
        // the chart draws those lines
        const auto* spodni = qobject_cast<QLineSeries*>(g.Graf()->series().at(1));
        QVERIFY(spodni);
        QCOMPARE(spodni->points(), g.CaryMeze(1).first());
        QCOMPARE(g.TipBodu(0),
                 QStringLiteral("Datum: 01.01.2024\nHodnota: 130 ↓ pod normou\nNorma: 135 - 175"));
        QCOMPARE(g.TipBodu(2), QStringLiteral("Datum: 01.03.24\nHodnota: 165 ↑ nad normou"));
        QCOMPARE(g.TipBodu(3), QStringLiteral("Datum: 01.04.2024\nHodnota: 170 ↑ nad normou\nNorma: < 150"));
    }

    // A gap in a limit line is a second series, gone again when the gap is.
    void grafMezera() {
        TTrendGraf g;
        g.resize(900, 500);
        g.PridejBod(1, 5, 0, 10, QStringLiteral("a"), {{}, {}, {}, Vlastni(1, 9)});
        g.PridejBod(2, 5, 0, 10, QStringLiteral("b"),
                    {{}, {}, {}, Vlastni(Nic, Nic, QStringLiteral("negativní"))});
        g.PridejBod(3, 5, 0, 10, QStringLiteral("c"), {{}, {}, {}, Vlastni(2, 8)});
        QCOMPARE(g.CaryMeze(1).size(), 2);
        QCOMPARE(g.Graf()->series().size(), 5);
        QCOMPARE(g.PolohaBodu(1), Norma::TPoloha::VNorme);
        g.Vymaz();
        g.PridejBod(1, 5, 0, 10, QStringLiteral("a"));
        QCOMPARE(g.Graf()->series().size(), 3);
    }

    // The CSV: each value's flag by its own range, and the range it was judged by in columns of its
    // own (the item's limits for a value without one).
    void csv() {
        const QList<QStringList> radky =
            TestPomoc::PrectiCsv(QString::fromUtf8(ExportCsv::Hodnoty(Hemoglobin()).mid(3)));
        QCOMPARE(radky,
                 (QList<QStringList>{
                     {"Datum", "Čas", "Hodnota", "Příznak", "Poznámka", "Norma hodnoty", "Dolní mez hodnoty",
                      "Horní mez hodnoty"},
                     {"01.03.2024", "08:00", "130", "↓ pod normou", "muž", "135 - 175", "135", "175"},
                     {"01.02.2024", "08:00", "130", "", "žena", "120 - 160", "120", "160"},
                     {"01.01.2024", "08:00", "118", "↓ pod normou", "dřívější", "120 - 160", "120", "160"},
                 }));
        TPolozkaVysledku crp{12, QStringLiteral("Krev"), QStringLiteral("CRP"), 0, 0, {}};
        crp.hodnoty = {
            {QDate(2024, 1, 1), QTime(8, 0), 7, {}, Vlastni(Nic, 5, QStringLiteral("< 5"))},
            {QDate(2024, 1, 2), QTime(8, 0), 7, {}, Vlastni(Nic, Nic, QStringLiteral("negativní"))}};
        const QList<QStringList> vsechny =
            TestPomoc::PrectiCsv(QString::fromUtf8(ExportCsv::Polozky({Hemoglobin(), crp}).mid(3)));
        QCOMPARE(vsechny.size(), 6);
        QCOMPARE(vsechny.at(4), (QStringList{"Krev", "CRP", "0", "0", "01.01.2024", "08:00", "7",
                                             "↑ nad normou", "", "< 5", "", "5"}));
        QCOMPARE(vsechny.at(5).mid(7), (QStringList{"", "", "negativní", "", ""}));
    }

    // The report: flags by each value's own range, the range beside a value that had another than
    // its item's, the item's counts by the same rule.
    void pdf() {
        TVyberVysledku v;
        v.osoba = QStringLiteral("Adam Novák");
        v.karta = QStringLiteral("Krev");
        v.datumOd = QDate(2024, 1, 1);
        v.datumDo = QDate(2024, 12, 31);
        v.polozky = {Hemoglobin()};
        QCOMPARE(v.polozky.first().PocetMimoNormu(), 2);
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(QStringLiteral("zprava.pdf"));
        QCOMPARE(ZpravaOsoby::UlozPdf(cesta, v, QDateTime(QDate(2025, 1, 2), QTime(9, 0))), 1);
        const TestPomoc::TVystupPdf t = TestPomoc::TextPdf(cesta);
        QVERIFY2(t.ok, qPrintable(t.chyba));
        const QStringList radky = t.text.split(QLatin1Char('\n'));
        auto radek = [&](const QStringList& casti) {
            for (const QString& r : radky) {
                qsizetype od = 0;
                bool vse = true;
                for (const QString& c : casti)
                    if ((od = r.indexOf(c, od)) < 0) {
                        vse = false;
                        break;
                    }
                if (vse)
                    return true;
            }
            return false;
        };
        for (const QStringList& casti :
             QList<QStringList>{{"Norma: 120 – 160", "Hodnot: 3", "Mimo normu: 2"},
                                {"Datum", "Čas", "Hodnota", "Příznak", "Norma", "Poznámka"},
                                {"01.01.2024", "118", "↓ pod normou", "dřívější"},
                                {"01.03.2024", "130", "↓ pod normou", "135 - 175", "muž"}})
            QVERIFY2(radek(casti),
                     qPrintable(casti.join(QStringLiteral(" … ")) + QStringLiteral("\n") + t.text));
        // the woman's value: in range, her range is the item's and is not repeated
        QVERIFY2(radek({"01.02.2024", "130", "žena"}) && !radek({"01.02.2024", "120 - 160"}),
                 qPrintable(t.text));
    }
};

QTEST_MAIN(TstNormy)
#include "tst_normy.moc"
