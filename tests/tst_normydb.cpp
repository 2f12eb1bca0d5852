// Values judged by the range of their own report row, against the real engine and without a
// window: two persons whose pages gave one item different ranges, a one-sided and a text range;
// the out-of-range counts, the values grid, the chart's limit points, the CSV and the report all
// follow each value's own range; the upgrade to version 4 keeps every older value's judgement; a
// change of the item's limits keeps the judgement of the values that have their own range.
#include "CteniPdf.h"
#include "Databaze.h"
#include "Evidence.h"
#include "ExportCsv.h"
#include "MereniData.h"
#include "MrizkaModel.h"
#include "Sandbox.h"
#include "Schema.h"
#include "TrendGraf.h"
#include "ZpravaOsoby.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

QStringList PolozkySPocty(QSqlQuery q) {
    QStringList p;
    while (q.next())
        p << q.value(QStringLiteral("polozkanazev")).toString() + QLatin1Char(' ') +
                 q.value(QStringLiteral("mimo_normu")).toString();
    return p;
}

TFiltrMereni Filtr(int osoba) {
    TFiltrMereni f;
    f.osoba = osoba;
    f.jmenoOsoby = QStringLiteral("osoba %1").arg(osoba);
    f.datumOd = QDate(2024, 1, 1);
    f.datumDo = QDate(2024, 12, 31);
    return f;
}

// The values grid's columns, as the measurement overview sets them.
QList<TSloupecMrizky> SloupceHodnot() {
    return {{QStringLiteral("hodnota"),
             QStringLiteral("Hodnota"),
             55,
             Qt::AlignRight,
             nullptr,
             {},
             QStringLiteral("dolni_mez"),
             QStringLiteral("horni_mez"),
             QStringLiteral("norma_dolni"),
             QStringLiteral("norma_horni"),
             QStringLiteral("norma_text")},
            {QStringLiteral("norma_text"),
             QStringLiteral("Norma"),
             70,
             Qt::AlignLeft,
             nullptr,
             {},
             QStringLiteral("dolni_mez"),
             QStringLiteral("horni_mez"),
             QStringLiteral("norma_dolni"),
             QStringLiteral("norma_horni"),
             QStringLiteral("norma_text"),
             true}};
}

// The grid's rows as "value flag|range".
QStringList Mrizka(TMereniData& data, int idPolozky) {
    QSqlQueryModel zdroj;
    zdroj.setQuery(data.CtiHodnoty(idPolozky));
    TMrizkaModel model;
    model.setSourceModel(&zdroj);
    model.NastavSloupce(SloupceHodnot());
    QStringList radky;
    for (int r = 0; r < model.rowCount(); ++r) {
        // out of range, the value is read with its words
        const QModelIndex hodnota = model.index(r, 0);
        const bool mimo = hodnota.data(TMrizkaModel::PolohaRole).toInt() != int(Norma::TPoloha::VNorme);
        radky << hodnota.data(mimo ? Qt::AccessibleTextRole : Qt::DisplayRole).toString() + QLatin1Char('|') +
                     model.index(r, 1).data().toString();
    }
    return radky;
}

QStringList Priznaky(const TPolozkaVysledku& p) {
    QStringList s;
    for (const THodnotaVysledku& h : p.hodnoty)
        s << Norma::Priznak(p.Poloha(h));
    return s;
}

} // namespace

class TstNormyDB : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;

private slots:
    // Hemoglobin 120 - 160 in the register. Adam's page gave 135 - 175, Božena's 120 - 160; one of
    // Adam's values is older than the ranges. CRP without limits in the register, "< 5" on the
    // pages; Antigen "negativní".
    void init() {
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        Databaze::Nastav({m_s->CestaSpojeni(), QStringLiteral("sysdba"), m_s->HesloDB()});
        Databaze::Pripoj();
        for (
            const char* sql :
            {"INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (1, 'Adam Novák', 'A')",
             "INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (2, 'Božena Malá', 'A')",
             "INSERT INTO karta (id_karta, nazev, aktivni) VALUES (1, 'Krev', 'A')",
             "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
             "VALUES (11, 1, 'Hemoglobin', 120, 160, 'A')",
             "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
             "VALUES (12, 1, 'CRP', 0, 0, 'A')",
             "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
             "VALUES (13, 1, 'Antigen', 0, 1, 'A')",
             "INSERT INTO mereni (id_mereni, id_osoba, datum, cas) VALUES (101, 1, '2024-01-10', '08:00:00')",
             "INSERT INTO mereni (id_mereni, id_osoba, datum, cas) VALUES (102, 1, '2024-03-05', '09:30:00')",
             "INSERT INTO mereni (id_mereni, id_osoba, datum, cas) VALUES (103, 1, '2024-05-05', '09:30:00')",
             "INSERT INTO mereni (id_mereni, id_osoba, datum, cas) VALUES (201, 2, '2024-02-01', '07:00:00')",
             "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (1, 101, 11, 118)",
             "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota, norma_dolni, norma_horni) "
             "VALUES (2, 102, 11, 130, 135, 175)",
             "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota, norma_dolni, norma_horni) "
             "VALUES (3, 103, 11, 170, 135, 175)",
             "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota, norma_horni, norma_text) "
             "VALUES (4, 102, 12, 7, 5, '< 5')",
             "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota, norma_horni, norma_text) "
             "VALUES (5, 103, 12, -3, 5, '< 5')",
             "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota, norma_text) "
             "VALUES (6, 102, 13, 7, 'negativní')",
             "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota, norma_dolni, norma_horni) "
             "VALUES (7, 201, 11, 130, 120, 160)",
             "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota, norma_dolni, norma_horni) "
             "VALUES (8, 201, 11, 170, 120, 160)"})
            Proved(QString::fromUtf8(sql));
    }

    void cleanup() {
        Databaze::Odpoj();
        m_s.reset();
    }

    // The counts of the items list, the grid, the export selection, the CSV and the chart: each
    // value by its own range, the older value by the item's.
    void kazdaHodnotaSvouNormou() {
        TMereniData data;
        data.NastavFiltr(Filtr(1));
        QCOMPARE(PolozkySPocty(data.CtiPolozky()), (QStringList{"Antigen 0", "CRP 1", "Hemoglobin 2"}));
        QCOMPARE(Mrizka(data, 11),
                 (QStringList{"170|135 - 175", "130 pod normou|135 - 175", "118 pod normou|"}));
        QVERIFY(data.MaJineNormy());
        QCOMPARE(Mrizka(data, 12), (QStringList{"-3|< 5", "7 nad normou|< 5"}));
        QCOMPARE(Mrizka(data, 13), (QStringList{"7|negativní"}));

        // the chart's points, oldest first, as the overview fills it
        Mrizka(data, 11);
        TTrendGraf g;
        int n = 1;
        for (const TRadekMereni& r : data.RadkyGrafu())
            g.PridejBod(n++, r.hodnota, r.dolni, r.horni, {}, {r.datum, r.cas, r.poznamka, r.meze});
        QCOMPARE(g.BodySerie(1), (QList<QPointF>{{1, 120}, {2, 135}, {3, 135}}));
        QCOMPARE(g.BodySerie(2), (QList<QPointF>{{1, 160}, {2, 175}, {3, 175}}));
        QCOMPARE(g.CaryMeze(1),
                 (QList<QList<QPointF>>{{{1, 120}, {1.5, 120}, {1.5, 135}, {2, 135}, {3, 135}}}));
        QCOMPARE(g.PolohaBodu(0), Norma::TPoloha::PodNormou);
        QCOMPARE(g.PolohaBodu(2), Norma::TPoloha::VNorme);

        const TVyberVysledku& vyber = data.Vyber();
        QCOMPARE(vyber.polozky.size(), 3);
        const TPolozkaVysledku& hb = vyber.polozky.at(2);
        QCOMPARE(hb.polozka, QStringLiteral("Hemoglobin"));
        QCOMPARE(Priznaky(hb), (QStringList{"", "↓ pod normou", "↓ pod normou"}));
        QCOMPARE(hb.PocetMimoNormu(), 2);
        QCOMPARE(Priznaky(vyber.polozky.at(1)), (QStringList{"", "↑ nad normou"}));
        QCOMPARE(Priznaky(vyber.polozky.at(0)), (QStringList{""}));
        const QString csv = QString::fromUtf8(ExportCsv::Hodnoty(hb));
        QVERIFY2(csv.contains(QStringLiteral("05.03.2024;09:30;130;↓ pod normou;;135 - 175;135;175\r\n")),
                 qPrintable(csv));
        QVERIFY2(csv.contains(QStringLiteral("10.01.2024;08:00;118;↓ pod normou;;120 - 160;120;160\r\n")),
                 qPrintable(csv));

        // The other person, the same item, her own range.
        data.NastavFiltr(Filtr(2));
        QCOMPARE(PolozkySPocty(data.CtiPolozky()), (QStringList{"Antigen 0", "CRP 0", "Hemoglobin 1"}));
        QCOMPARE(Mrizka(data, 11), (QStringList{"130|", "170 nad normou|"}));
        QVERIFY(!data.MaJineNormy());
        QCOMPARE(Priznaky(data.Vyber().polozky.at(0)), (QStringList{"", "↑ nad normou"}));
    }

    // The person's report from the same selection.
    void zprava() {
        TMereniData data;
        data.NastavFiltr(Filtr(1));
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(QStringLiteral("zprava.pdf"));
        ZpravaOsoby::UlozPdf(cesta, data.Vyber(), QDateTime(QDate(2025, 1, 2), QTime(9, 0)));
        const TestPomoc::TVystupPdf t = TestPomoc::TextPdf(cesta);
        QVERIFY2(t.ok, qPrintable(t.chyba));
        const QString text = QString(t.text).replace(QChar(0xA0), QLatin1Char(' '));
        for (const QString& s :
             {QStringLiteral("Hodnot: 3    Mimo normu: 2"), QStringLiteral("Hodnot: 2    Mimo normu: 1")})
            QVERIFY2(text.simplified().contains(QString(s).simplified()), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("negativní")), qPrintable(text));
    }

    // A database of version 3 (values without ranges of their own) upgraded: every value keeps
    // the judgement it had by its item's limits.
    void povyseniZachovaPosouzeni() {
        Proved(
            QStringLiteral("DELETE FROM hodnota WHERE norma_dolni IS NOT NULL OR norma_horni IS NOT NULL OR "
                           "norma_text IS NOT NULL"));
        Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES "
                              "(20, 102, 11, 161)"));
        Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES "
                              "(21, 103, 11, 140)"));
        for (const auto& sloupec : SloupceVerze4())
            Proved(QStringLiteral("ALTER TABLE hodnota DROP ") + sloupec.first);
        Proved(QStringLiteral("DELETE FROM verze WHERE verze >= 4"));
        Databaze::Odpoj();
        Databaze::Pripoj();
        QCOMPARE(Schema::Verze(), 3);
        int krok = 0;
        Schema::ProvedKroky(Schema::KrokyVerze4(), krok);
        QCOMPARE(krok, 4);
        QCOMPARE(Schema::Verze(), 4);
        Databaze::Odpoj();
        Databaze::Pripoj();
        TMereniData data;
        data.NastavFiltr(Filtr(1));
        QCOMPARE(PolozkySPocty(data.CtiPolozky()), (QStringList{"Antigen 0", "CRP 0", "Hemoglobin 2"}));
        QCOMPARE(Mrizka(data, 11), (QStringList{"140|", "161 nad normou|", "118 pod normou|"}));
        QVERIFY(!data.MaJineNormy());
        for (const TRadekMereni& r : data.Radky())
            QVERIFY(!r.meze.vlastni);
        QCOMPARE(Priznaky(data.Vyber().polozky.at(0)), (QStringList{"", "↑ nad normou", "↓ pod normou"}));
    }

    // New limits of the item judge only the values without a range of their own.
    void zmenaMeziPolozky() {
        const std::optional<Evidence::TPolozka> hb = Evidence::Polozka(11);
        QVERIFY(hb);
        QCOMPARE(hb->nazev, QStringLiteral("Hemoglobin"));
        QCOMPARE(hb->dolniMez, 120.0);
        const Evidence::TUlozeni ulozeni =
            Evidence::UlozPolozku(11, 1, {QStringLiteral("Hemoglobin"), 100, 125}, true, true);
        QCOMPARE(ulozeni.id, 11);
        QCOMPARE(ulozeni.shoda, -1);
        TMereniData data;
        data.NastavFiltr(Filtr(1));
        QCOMPARE(PolozkySPocty(data.CtiPolozky()), (QStringList{"Antigen 0", "CRP 1", "Hemoglobin 1"}));
        QCOMPARE(Mrizka(data, 11), (QStringList{"170|135 - 175", "130 pod normou|135 - 175", "118|"}));
        data.NastavFiltr(Filtr(2));
        // Božena's own 120 - 160 still judges her values, though it is not the item's any more
        QCOMPARE(Mrizka(data, 11), (QStringList{"130|120 - 160", "170 nad normou|120 - 160"}));
    }

    // The item dialog's checks in the data unit: another item's name in the card is refused, a
    // limit the column cannot hold too, and nothing changes.
    void zmenaPolozkyOdmitnuta() {
        const Evidence::TUlozeni shoda =
            Evidence::UlozPolozku(11, 1, {QStringLiteral("CRP"), 1, 2}, true, true);
        QCOMPARE(shoda.shoda, 12);
        QVERIFY_THROWS_EXCEPTION(EChyba,
                                 Evidence::UlozPolozku(11, 1, {QStringLiteral("Hb"), 0, 300000}, true, true));
        const std::optional<Evidence::TPolozka> hb = Evidence::Polozka(11);
        QCOMPARE(hb->nazev, QStringLiteral("Hemoglobin"));
        QCOMPARE(hb->horniMez, 160.0);
        QVERIFY(!Evidence::Polozka(999));
    }
};

QTEST_MAIN(TstNormyDB)
#include "tst_normydb.moc"
