// The reading connection (TOvladacFB through TDotaz): values as the Qt driver gives them, its
// parameters, what it sees of other connections' work and when, that it changes nothing, and how
// it follows the main connection's closing.
#include "Databaze.h"
#include "HlidaniCekani.h"
#include "Sandbox.h"
#include "UHlavni.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTest>
#include <QTime>

namespace {

QString JmenoCteni() {
    return QLatin1String(Databaze::JmenoCteni);
}

// All rows of `q` (opened), each value as the query gives it.
QList<QVariantList> Radky(TDotaz& q) {
    QList<QVariantList> radky;
    QSqlQuery kopie = q.Prevezmi();
    const int sloupcu = kopie.record().count();
    while (kopie.next()) {
        QVariantList r;
        for (int i = 0; i < sloupcu; ++i)
            r << kopie.value(i);
        radky << r;
    }
    return radky;
}

QList<QVariantList> Cti(TDotaz& q, const QStringList& sql, const TParametryDotazu& parametry = {}) {
    q.Nastav(sql, parametry);
    q.Otevri();
    return Radky(q);
}

} // namespace

class TestSpojeniCteni : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        m_s->Spust();
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Žluťoučký kůň', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Ödön Łukasz', NULL)"));
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Krev', 'A')"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                              "VALUES (1, 'Hemoglobin', -12.3456, 214748.3647, 'A')"));
        Proved(QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas, poznamka) "
                              "VALUES (1, '2015-03-12', '08:05:09', 'po jídle; \"nalačno\"')"));
        Proved(QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas, poznamka) "
                              "VALUES (1, '1899-12-30', '23:59:59.999', NULL)"));
        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 0.0001)"));
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (2, 1, -214748.3648)"));
    }
    void cleanup() { m_s.reset(); }

    // Each column as the Qt driver of the main connection gives it (type, name, value), so that the
    // grids and the code reading fields work alike on both.
    void hodnotyJakoHlavniSpojeni_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<QVariantList>>("ocekavane");
        QTest::newRow("texts, CHAR padded, null")
            << "SELECT id_osoba, jmeno, aktivni FROM osoba ORDER BY id_osoba"
            << QList<QVariantList>{
                   {1, QStringLiteral("Žluťoučký kůň"), QStringLiteral("A   ")},
                   {2, QStringLiteral("Ödön Łukasz"), QVariant(QMetaType::fromType<QString>())}};
        QTest::newRow("dates, times, notes")
            << "SELECT datum, cas, poznamka FROM mereni ORDER BY id_mereni"
            << QList<QVariantList>{
                   {QDate(2015, 3, 12), QTime(8, 5, 9), QStringLiteral("po jídle; \"nalačno\"")},
                   {QDate(1899, 12, 30), QTime(23, 59, 59, 999), QVariant(QMetaType::fromType<QString>())}};
        QTest::newRow("NUMERIC(9,4) at its ends")
            << "SELECT P.dolni_mez, P.horni_mez, H.hodnota FROM hodnota H JOIN polozka P "
               "ON P.id_polozka = H.id_polozka ORDER BY H.id_hodnota"
            << QList<QVariantList>{{-12.3456, 214748.3647, 0.0001}, {-12.3456, 214748.3647, -214748.3648}};
        QTest::newRow("computed: count, scaled sum, double")
            << "SELECT count(*), sum(hodnota), CAST(1.5 AS DOUBLE PRECISION) FROM hodnota"
            << QList<QVariantList>{{qlonglong(2), -214748.3647, 1.5}};
        QTest::newRow("no rows") << "SELECT jmeno FROM osoba WHERE id_osoba < 0" << QList<QVariantList>{};
    }

    void hodnotyJakoHlavniSpojeni() {
        QFETCH(QString, sql);
        QFETCH(QList<QVariantList>, ocekavane);
        TDotaz cteni(JmenoCteni());
        const QList<QVariantList> radky = Cti(cteni, {sql});
        QCOMPARE(radky.size(), ocekavane.size());
        for (int r = 0; r < radky.size(); ++r) {
            QCOMPARE(radky[r].size(), ocekavane[r].size());
            for (int i = 0; i < radky[r].size(); ++i) {
                const QVariant& v = radky[r][i];
                const QVariant& o = ocekavane[r][i];
                QCOMPARE(v.metaType(), o.metaType());
                QCOMPARE(v.isNull(), o.isNull());
                if (o.metaType() == QMetaType::fromType<double>())
                    QCOMPARE(v.toDouble(), o.toDouble()); // the nearest double to the stored decimal
                else
                    QCOMPARE(v, o);
            }
        }
        // The columns are described as the Qt driver describes them.
        QSqlQuery hlavni(Databaze::Spojeni());
        QVERIFY2(hlavni.exec(sql), qPrintable(hlavni.lastError().text()));
        cteni.Otevri();
        const QSqlRecord z = cteni.Prevezmi().record();
        const QSqlRecord h = hlavni.record();
        QCOMPARE(z.count(), h.count());
        for (int i = 0; i < h.count(); ++i) {
            QCOMPARE(z.fieldName(i), h.fieldName(i));
            QCOMPARE(z.field(i).metaType(), h.field(i).metaType());
            QCOMPARE(z.field(i).typeID(), h.field(i).typeID());
        }
        // The field reading of the program: CHAR without its padding.
        if (sql.contains(QLatin1String("aktivni"))) {
            cteni.Otevri();
            QCOMPARE(cteni.Pole(QStringLiteral("AKTIVNI")).toString(), QStringLiteral("A"));
        }
    }

    // One prepared statement run with new values each time: integers, dates, text, decimals, null.
    void parametry() {
        TDotaz q(JmenoCteni());
        const QStringList sql{
            "SELECT count(*) FROM mereni M JOIN osoba O ON O.id_osoba = M.id_osoba",
            "JOIN hodnota H ON H.id_mereni = M.id_mereni",
            "WHERE O.jmeno = :PJmeno AND M.datum >= :PDatumOd AND M.id_osoba = :POsoba",
            "AND H.hodnota >= :PMez AND COALESCE(:PPoznamka, M.poznamka, '') = COALESCE(M.poznamka, '')"};
        struct TPripad {
            QVariant jmeno, od, osoba, mez, poznamka;
            int pocet;
        };
        const QList<TPripad> pripady{
            {QStringLiteral("Žluťoučký kůň"), QDate(1899, 12, 30), 1, -214748.3648, QVariant(), 2},
            {QStringLiteral("Žluťoučký kůň"), QDate(1900, 1, 1), 1, -214748.3648, QVariant(), 1},
            {QStringLiteral("Žluťoučký kůň"), QDate(1899, 12, 30), 1, 0.0, QVariant(), 1},
            {QStringLiteral("Žluťoučký kůň"), QDate(1899, 12, 30), 1, 0.0001, QVariant(), 1},
            {QStringLiteral("Žluťoučký kůň"), QDate(1899, 12, 30), 1, 0.0002, QVariant(), 0},
            {QStringLiteral("Žluťoučký kůň"), QDate(1899, 12, 30), 1, -214748.3648,
             QStringLiteral("po jídle; \"nalačno\""), 1},
            {QStringLiteral("Zlutoucky kun"), QDate(1899, 12, 30), 1, -214748.3648, QVariant(), 0},
            {QStringLiteral("Žluťoučký kůň"), QDate(1899, 12, 30), QVariant(QMetaType::fromType<int>()),
             -214748.3648, QVariant(), 0},
        };
        for (const TPripad& p : pripady) {
            q.Nastav(sql, {{"PJmeno", p.jmeno},
                           {"PDatumOd", p.od},
                           {"POsoba", p.osoba},
                           {"PMez", p.mez},
                           {"PPoznamka", p.poznamka}});
            q.Otevri();
            QCOMPARE(q.Pole(QStringLiteral("COUNT")).toInt(), p.pocet);
        }

        // A value the column cannot hold is refused, not wrapped around.
        const QList<QPair<QStringList, QVariant>> mimo{
            {{"SELECT count(*) FROM osoba WHERE id_osoba = :PId"}, qlonglong(1) << 31},
            {{"SELECT count(*) FROM hodnota WHERE hodnota = :PId"}, 214748.3648},
            {{"SELECT count(*) FROM hodnota WHERE hodnota = :PId"}, -214748.36485},
            {{"SELECT count(*) FROM hodnota WHERE CAST(id_hodnota AS BIGINT) = :PId"}, 9.3e18},
        };
        for (const auto& [sql, hodnota] : mimo) {
            q.Nastav(sql, {{"PId", hodnota}});
            try {
                q.Otevri();
                QFAIL(qPrintable(QStringLiteral("%1 was bound").arg(hodnota.toString())));
            } catch (const EChyba& chyba) {
                QVERIFY2(chyba.Zprava().contains(QLatin1String("mimo rozsah")), qPrintable(chyba.Zprava()));
            }
        }
        q.Nastav({"SELECT count(*) FROM osoba WHERE id_osoba = :PId"}, {});
        q.NastavParam(QStringLiteral("PId"), 1);
        q.Otevri();
        QCOMPARE(q.Pole(QStringLiteral("COUNT")).toInt(), 1);
    }

    // Every run sees what other connections committed up to then, never what they have not
    // committed yet, and waits for none of them; all in the one transaction of the connection.
    void vidiPotvrzene() {
        TDotaz q(JmenoCteni());
        const QStringList sql{"SELECT count(*) AS pocet, CURRENT_TRANSACTION AS transakce FROM hodnota",
                              "WHERE id_polozka = :PPolozka"};
        const auto spust = [&] {
            q.Nastav(sql, {{"PPolozka", 1}});
            q.Otevri();
            return QPair<int, qlonglong>(q.Pole(QStringLiteral("pocet")).toInt(),
                                         q.Pole(QStringLiteral("transakce")).toLongLong());
        };
        const auto [pred, transakce] = spust();
        QCOMPARE(pred, 2);

        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 3)"));
        QCOMPARE(spust(), (QPair<int, qlonglong>(3, transakce)));

        // The main connection's transaction left open: a deletion not committed yet.
        TDotaz zmena;
        zmena.Nastav({"DELETE FROM hodnota WHERE id_polozka = :PPolozka"}, {{"PPolozka", 1}});
        zmena.Proved();
        QElapsedTimer hodiny;
        hodiny.start();
        QCOMPARE(spust(), (QPair<int, qlonglong>(3, transakce)));
        QVERIFY(hodiny.elapsed() < 5000); // no wait for the rows locked by the deletion
        Databaze::Commit();
        QCOMPARE(spust(), (QPair<int, qlonglong>(0, transakce)));
        // The engine counts such a transaction as committed from its start: kept open, it holds back
        // no garbage collection.
        const qlonglong nejstarsi =
            Dotaz(QStringLiteral("SELECT MON$OLDEST_ACTIVE FROM MON$DATABASE")).at(0).at(0).toLongLong();
        QVERIFY2(nejstarsi > transakce, qPrintable(QStringLiteral("%1 <= %2").arg(nejstarsi).arg(transakce)));
    }

    // Only SELECTs: a statement that would change data is refused before it runs.
    void jenCteni_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("delete") << "DELETE FROM hodnota";
        QTest::newRow("update") << "UPDATE osoba SET jmeno = 'X'";
        QTest::newRow("insert") << "INSERT INTO karta (nazev, aktivni) VALUES ('Moč', 'A')";
        QTest::newRow("procedure block") << "EXECUTE BLOCK AS BEGIN DELETE FROM hodnota; END";
    }

    void jenCteni() {
        QFETCH(QString, sql);
        TDotaz q(JmenoCteni());
        q.Nastav({sql}, {});
        for (const bool otevrit : {true, false}) {
            try {
                if (otevrit)
                    q.Otevri();
                else
                    q.Proved();
                QFAIL("a changing statement ran on the reading connection");
            } catch (const EChyba& chyba) {
                QVERIFY2(chyba.Zprava().contains(QLatin1String("jen dotazy SELECT")),
                         qPrintable(chyba.Zprava()));
            }
        }
        QCOMPARE(Dotaz(QStringLiteral("SELECT (SELECT count(*) FROM hodnota), (SELECT count(*) FROM karta), "
                                      "(SELECT jmeno FROM osoba WHERE id_osoba = 2) FROM rdb$database")),
                 (QList<QVariantList>{{qlonglong(2), qlonglong(1), QStringLiteral("Ödön Łukasz")}}));
    }

    void chybaPrikazu() {
        TDotaz q(JmenoCteni());
        q.Nastav({"SELECT neni_takovy_sloupec FROM osoba"}, {});
        try {
            q.Otevri();
            QFAIL("an unknown column was read");
        } catch (const EChyba& chyba) {
            QVERIFY2(chyba.Zprava().contains(QLatin1String("NENI_TAKOVY_SLOUPEC")),
                     qPrintable(chyba.Zprava()));
        }
        // The connection goes on.
        QCOMPARE(Cti(q, {"SELECT count(*) FROM osoba"}), (QList<QVariantList>{{qlonglong(2)}}));
    }

    // A connection with transactions of its own (the import's page) on the same driver: a statement
    // prepared once runs in transaction after transaction, a refused one leaves the rest of its
    // transaction, a rollback takes all back, and a wait for another connection's lock is bounded.
    void vlastniTransakce() {
        Databaze::TVlastniTransakce stranka(QStringLiteral("tst_stranka"));
        TDotaz vloz(stranka.Jmeno());
        const auto vlozHodnotu = [&](const QVariant& hodnota) {
            vloz.Nastav({"INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, :PHodnota)"},
                        {{"PHodnota", hodnota}});
            vloz.Proved();
        };
        const auto hodnoty = [] {
            QStringList h;
            for (const auto& r : Dotaz(QStringLiteral("SELECT hodnota FROM hodnota WHERE id_mereni = 1 "
                                                      "ORDER BY hodnota")))
                h << QString::number(r[0].toDouble());
            return h;
        };
        // Without a transaction nothing runs.
        QVERIFY_THROWS_EXCEPTION(EChyba, vlozHodnotu(7.0));

        stranka.Zacni();
        vlozHodnotu(7.0);
        // NOT NULL refused: the statement alone is undone.
        QVERIFY_THROWS_EXCEPTION(EChyba, vlozHodnotu(QVariant(QMetaType::fromType<double>())));
        vlozHodnotu(8.5);
        QCOMPARE(hodnoty(), (QStringList{"0.0001"})); // not committed yet
        stranka.Commit();
        QCOMPARE(hodnoty(), (QStringList{"0.0001", "7", "8.5"}));

        stranka.Zacni();
        vlozHodnotu(9.0);
        stranka.Commit();
        {
            // What a page connection did not commit goes with it.
            Databaze::TVlastniTransakce jinaStranka(QStringLiteral("tst_stranka2"));
            jinaStranka.Zacni();
            TDotaz q(jinaStranka.Jmeno());
            q.Nastav({"INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 10)"}, {});
            q.Proved();
        }
        QCOMPARE(hodnoty(), (QStringList{"0.0001", "7", "8.5", "9"}));

        // Another connection holds the row; the page's deletion gives up after the bound and its
        // transaction stays usable.
        QSqlDatabase jina = QSqlDatabase::cloneDatabase(Databaze::Spojeni(), QStringLiteral("tst_jina"));
        QVERIFY(jina.open());
        QVERIFY(jina.transaction());
        QSqlQuery zamek(jina);
        QVERIFY(zamek.exec(QStringLiteral("UPDATE hodnota SET hodnota = 7.5 WHERE hodnota = 7")));
        const int mez = HlidaniCekani::Mez();
        HlidaniCekani::NastavMez(300);
        stranka.Zacni();
        TDotaz vymaz(stranka.Jmeno());
        vymaz.Nastav({"DELETE FROM hodnota WHERE hodnota = :PHodnota"}, {{"PHodnota", 7.0}});
        QElapsedTimer hodiny;
        hodiny.start();
        try {
            vymaz.Proved();
            QFAIL("the deletion went through another connection's lock");
        } catch (const EChyba& chyba) {
            QVERIFY2(chyba.Zprava().startsWith(Databaze::TextKonfliktuZamku), qPrintable(chyba.Zprava()));
        }
        QVERIFY(hodiny.elapsed() < 5000);
        HlidaniCekani::NastavMez(mez);
        vlozHodnotu(11.0);
        stranka.Commit();
        QVERIFY(jina.rollback());
        zamek = QSqlQuery();
        jina = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tst_jina"));
        QCOMPARE(hodnoty(), (QStringList{"0.0001", "7", "8.5", "9", "11"}));
    }

    // The main connection's closing (backup, restore, a lost server) closes the reading one; the
    // next statement opens it again and prepares anew. A model keeps the rows it was given.
    void poOdpojeni() {
        TDotaz q(JmenoCteni());
        const QStringList sql{"SELECT jmeno FROM osoba WHERE id_osoba = :PId"};
        q.Nastav(sql, {{"PId", 1}});
        q.Otevri();
        QSqlQueryModel model;
        model.setQuery(q.Prevezmi());
        QCOMPARE(model.rowCount(), 1);

        QCOMPARE(Cti(q, sql, {{"PId", 2}}), (QList<QVariantList>{{QStringLiteral("Ödön Łukasz")}}));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Žluťoučký kůň"));

        Databaze::Odpoj();
        QVERIFY(!QSqlDatabase::database(JmenoCteni(), false).isOpen());
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Žluťoučký kůň"));

        Proved(QStringLiteral("UPDATE osoba SET jmeno = 'Adam' WHERE id_osoba = 2"));
        q.Otevri();
        QVERIFY(QSqlDatabase::database(JmenoCteni(), false).isOpen());
        QCOMPARE(q.Pole(QStringLiteral("jmeno")).toString(), QStringLiteral("Adam"));
    }

private:
    std::unique_ptr<TSandbox> m_s;
};

QTEST_MAIN(TestSpojeniCteni)
#include "tst_spojenicteni.moc"
