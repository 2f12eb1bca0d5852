// The measurements' data unit without a window: what one filter gives (items and their
// out-of-range counts, the values of an item, the chart's rows, the export selection) and the three
// changes with their rollback.
#include "Databaze.h"
#include "MereniData.h"
#include "Sandbox.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// A null that still carries the type int. isNull() is true for it, so Filtr leaves the matching
// name empty and the filter stands for no person, or for all cards.
const QVariant NullInt{QMetaType::fromType<int>()};

// Turns the rows of an items query into texts such as "Krev/Hemoglobin 2", card, item and
// out-of-range count, so that a test compares order, names and counts at once. Reading starts with
// next(), so the query must come positioned before its first row.
QStringList PolozkySPocty(QSqlQuery q) {
    QStringList p;
    while (q.next())
        p << q.value(QStringLiteral("kartanazev")).toString() + QLatin1Char('/') +
                 q.value(QStringLiteral("polozkanazev")).toString() + QLatin1Char(' ') +
                 q.value(QStringLiteral("mimo_normu")).toString();
    return p;
}

// This overload and the next one reduce rows to their numbers in the order given, so the grid's
// rows, the chart's rows and the selection's values can be compared with the same kind of list.
QList<double> Hodnoty(const QList<TRadekMereni>& radky) {
    QList<double> h;
    for (const TRadekMereni& r : radky)
        h << r.hodnota;
    return h;
}

QList<double> Hodnoty(const QList<THodnotaVysledku>& hodnoty) {
    QList<double> h;
    for (const THodnotaVysledku& v : hodnoty)
        h << v.hodnota;
    return h;
}

// Counts the rows of all persons and items, 12 after init, straight from the table and not through
// TMereniData, so a change is judged by what the database holds.
int PocetHodnot() {
    return Dotaz(QStringLiteral("SELECT count(*) FROM hodnota")).at(0).at(0).toInt();
}

} // namespace

// Every test gets a fresh database from init and its own TMereniData. A test sets a filter first,
// then reads items, values or the selection, because those reads answer for the filter last set.
// Expected numbers all come from the twelve values inserted in init, so a change there shifts many
// of the expectations below.
class TstMereniData : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;

    // Builds a filter on the year 2024, both end days given. The names are made from the ids,
    // "osoba 1" or "karta 2", and differ on purpose from those in the database: a test can thus
    // tell a name taken over from the filter (Vyber) from one read with the rows (JmenoRadku gives
    // "Adam Novák").
    static TFiltrMereni Filtr(const QVariant& osoba, const QVariant& karta = NullInt) {
        TFiltrMereni f;
        f.osoba = osoba;
        f.jmenoOsoby = osoba.isNull() ? QString() : QStringLiteral("osoba %1").arg(osoba.toInt());
        f.karta = karta;
        if (!karta.isNull())
            f.nazevKarty = QStringLiteral("karta %1").arg(karta.toInt());
        f.datumOd = QDate(2024, 1, 1);
        f.datumDo = QDate(2024, 12, 31);
        return f;
    }

private slots:
    // Two persons; the cards "Krev" and "Moč"; Hemoglobin 120-160, Zinek without a range, an inactive
    // item, pH 5-7. The first person's values of 2024, one of 2023, the second person's of 2024.
    void init() {
        // The order matters: the sandbox prepares the database, its path and password go into the
        // connection settings, and only then can the connection open. The rows follow with parents
        // first: persons, cards, items, measurements, values.
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        Databaze::Nastav({m_s->CestaSpojeni(), QStringLiteral("sysdba"), m_s->HesloDB()});
        Databaze::Pripoj();
        for (const char* sql :
             {"INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (1, 'Adam Novák', 'A')",
              "INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (2, 'Božena Malá', 'A')",
              "INSERT INTO karta (id_karta, nazev, aktivni) VALUES (1, 'Krev', 'A')",
              "INSERT INTO karta (id_karta, nazev, aktivni) VALUES (2, 'Moč', 'A')",
              "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
              "VALUES (11, 1, 'Hemoglobin', 120, 160, 'A')",
              "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
              "VALUES (12, 1, 'Zinek', 0, 0, 'A')",
              "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
              "VALUES (13, 1, 'Železo', 10, 20, 'N')",
              "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
              "VALUES (21, 2, 'pH', 5, 7, 'A')",
              "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) "
              "VALUES (101, 1, '2024-01-10', '08:00:00', 'ráno')",
              "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) "
              "VALUES (102, 1, '2024-03-05', '09:30:00', NULL)",
              "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) "
              "VALUES (103, 1, '2023-12-31', '10:00:00', 'loni')",
              "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) "
              "VALUES (201, 2, '2024-02-01', '07:00:00', 'jiná osoba')",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (1, 101, 11, 110)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (2, 101, 12, -5)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (3, 101, 21, 6)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (4, 102, 11, 170)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (5, 102, 11, 150)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (6, 102, 12, 5)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (7, 102, 21, 8)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (8, 102, 13, 50)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (9, 103, 11, 100)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (10, 201, 11, 90)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (11, 201, 11, 95)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (12, 201, 21, 1)"})
            Proved(QString::fromUtf8(sql));
    }

    void cleanup() {
        // The connection is closed before the sandbox that provides its database goes away.
        Databaze::Odpoj();
        m_s.reset();
    }

    // Every active item, each with the person's values of the period outside its range only.
    void polozky_data() {
        QTest::addColumn<QVariant>("osoba");
        QTest::addColumn<QVariant>("karta");
        QTest::addColumn<QStringList>("polozky");
        // Hemoglobin counts 110 and 170 against 120-160 but not 150, pH counts 8 against 5-7 but
        // not 6. Zinek with limits 0 and 0 has no range, so -5 and 5 count nothing. The inactive
        // Železo is not listed although its 50 lies above 20.
        QTest::newRow("první osoba") << QVariant(1) << NullInt
                                     << QStringList{"Krev/Hemoglobin 2", "Krev/Zinek 0", "Moč/pH 1"};
        // The counts equal the first row's but come from other values: 90 and 95 below 120, and pH
        // 1 below 5.
        QTest::newRow("druhá osoba") << QVariant(2) << NullInt
                                     << QStringList{"Krev/Hemoglobin 2", "Krev/Zinek 0", "Moč/pH 1"};
        QTest::newRow("jedna karta") << QVariant(1) << QVariant(2) << QStringList{"Moč/pH 1"};
        // Without a person the items are still listed, each with the count 0.
        QTest::newRow("bez osoby") << NullInt << NullInt
                                   << QStringList{"Krev/Hemoglobin 0", "Krev/Zinek 0", "Moč/pH 0"};
    }
    void polozky() {
        QFETCH(QVariant, osoba);
        QFETCH(QVariant, karta);
        QFETCH(QStringList, polozky);
        TMereniData data;
        data.NastavFiltr(Filtr(osoba, karta));
        QCOMPARE(PolozkySPocty(data.CtiPolozky()), polozky);
        // The period counts: the first person's value of 2023 below the range joins.
        if (osoba == QVariant(1) && karta.isNull()) {
            // Only the start of the period moves, to 2023-01-01, so the value 100 of 2023-12-31
            // joins 110 and 170 and the count rises from 2 to 3.
            TFiltrMereni f = Filtr(1);
            f.datumOd = QDate(2023, 1, 1);
            data.NastavFiltr(f);
            QCOMPARE(PolozkySPocty(data.CtiPolozky()).first(), QStringLiteral("Krev/Hemoglobin 3"));
        }
    }

    // The values of an item: newest first, ties by value, with the item's limits and the
    // measurement's note; the chart's rows are the same rows oldest first; the model gets them too.
    void hodnoty_data() {
        QTest::addColumn<int>("osoba");
        QTest::addColumn<int>("polozka");
        QTest::addColumn<QList<double>>("mrizka");
        QTest::addColumn<QList<double>>("graf");
        QTest::addColumn<QString>("jmeno");
        // 150 and 170 belong to the same measurement and stay ascending in both lists. The chart's
        // order is therefore not the grid's list reversed, which would give 110, 170, 150.
        QTest::newRow("Hemoglobin") << 1 << 11 << QList<double>{150, 170, 110} << QList<double>{110, 150, 170}
                                    << "Adam Novák";
        QTest::newRow("druhá osoba") << 2 << 11 << QList<double>{90, 95} << QList<double>{90, 95}
                                     << "Božena Malá";
        QTest::newRow("bez rozsahu") << 1 << 12 << QList<double>{5, -5} << QList<double>{-5, 5}
                                     << "Adam Novák";
        // No item has the id 99: the result is empty lists and an empty name, not an error.
        QTest::newRow("bez hodnot") << 1 << 99 << QList<double>{} << QList<double>{} << "";
    }
    void hodnoty() {
        QFETCH(int, osoba);
        QFETCH(int, polozka);
        QFETCH(QList<double>, mrizka);
        QFETCH(QList<double>, graf);
        QFETCH(QString, jmeno);
        TMereniData data;
        data.NastavFiltr(Filtr(osoba));
        // This one call fills what Radky, RadkyGrafu and JmenoRadku return and also hands out the
        // query, which the loop below reads from its start.
        QSqlQuery q = data.CtiHodnoty(polozka);
        QCOMPARE(Hodnoty(data.Radky()), mrizka);
        QCOMPARE(Hodnoty(data.RadkyGrafu()), graf);
        QCOMPARE(data.JmenoRadku(), jmeno);
        // The query handed to a model holds the same rows, from its first one.
        QList<double> model;
        while (q.next()) {
            model << q.value(QStringLiteral("hodnota")).toDouble();
            // The value was just appended, so size() - 1 is the index of the row matching the
            // query's current one.
            const TRadekMereni& r = data.Radky().at(model.size() - 1);
            QCOMPARE(q.value(QStringLiteral("id_hodnota")).toInt(), r.idHodnota);
            QCOMPARE(q.value(QStringLiteral("id_mereni")).toInt(), r.idMereni);
            QCOMPARE(q.value(QStringLiteral("dolni_mez")).toDouble(), r.dolni);
        }
        QCOMPARE(model, mrizka);
        if (polozka == 11 && osoba == 1) {
            const TRadekMereni& posledni = data.Radky().last();
            QCOMPARE(posledni.datum, QDate(2024, 1, 10));
            QCOMPARE(posledni.cas, QTime(8, 0));
            QCOMPARE(posledni.poznamka, QStringLiteral("ráno"));
            QCOMPARE(posledni.dolni, 120.0);
            QCOMPARE(posledni.horni, 160.0);
            // The newest row belongs to measurement 102, whose note is NULL in the database and
            // arrives as empty text.
            QVERIFY(data.Radky().first().poznamka.isEmpty());
            // The names and limits are passed in by the caller, the values come from the rows last
            // read. Two of them lie outside 120-160: 170 and 110.
            const TPolozkaVysledku p =
                data.PolozkaRadku(QStringLiteral("Krev"), QStringLiteral("Hemoglobin"), 120, 160);
            QCOMPARE(Hodnoty(p.hodnoty), mrizka);
            QCOMPARE(p.PocetMimoNormu(), 2);
        }
    }

    // An item switch and a new filter run the prepared statements again: no transaction begins.
    void prepnutiBezTransakce() {
        TMereniData data;
        data.NastavFiltr(Filtr(1));
        data.CtiPolozky();
        data.CtiHodnoty(11);
        const auto transakce = [] {
            return Dotaz(QStringLiteral("SELECT CURRENT_TRANSACTION FROM rdb$database")).at(0).at(0).toInt();
        };
        // The first load has already run, so only repeated reads fall between the two counter
        // values. Reading the counter takes a transaction of its own, hence a difference of 1 and
        // not 0 when the reads start none.
        const int predtim = transakce();
        data.CtiHodnoty(21);
        data.NastavFiltr(Filtr(2));
        data.CtiPolozky();
        data.CtiHodnoty(11);
        QCOMPARE(transakce() - predtim, 1); // the counter's own read
        // The last read must show the second person: the repeated statement took the new filter's
        // value and did not keep the old one.
        QCOMPARE(Hodnoty(data.Radky()), (QList<double>{90, 95}));
    }

    // The selection for the exports: the filtered card's active items with the person's values of
    // the period; read once per filter.
    void vyber() {
        TMereniData data;
        data.NastavFiltr(Filtr(1));
        const TVyberVysledku v = data.Vyber();
        QCOMPARE(v.osoba, QStringLiteral("osoba 1"));
        // The filter has no card, and the selection then carries this fixed text in place of a
        // name.
        QCOMPARE(v.karta, QStringLiteral("všechny karty"));
        QCOMPARE(v.datumOd, QDate(2024, 1, 1));
        QCOMPARE(v.datumDo, QDate(2024, 12, 31));
        QStringList polozky;
        for (const TPolozkaVysledku& p : v.polozky)
            polozky << QStringLiteral("%1 %2/%3 %4-%5")
                           .arg(p.id)
                           .arg(p.karta, p.polozka)
                           .arg(p.dolni)
                           .arg(p.horni);
        QCOMPARE(polozky, (QStringList{"11 Krev/Hemoglobin 120-160", "12 Krev/Zinek 0-0", "21 Moč/pH 5-7"}));
        QCOMPARE(Hodnoty(v.polozky.at(0).hodnoty), (QList<double>{150, 170, 110}));
        QCOMPARE(Hodnoty(v.polozky.at(1).hodnoty), (QList<double>{5, -5}));
        QCOMPARE(Hodnoty(v.polozky.at(2).hodnoty), (QList<double>{8, 6}));
        QCOMPARE(v.polozky.at(0).hodnoty.last().poznamka, QStringLiteral("ráno"));
        // The grid's rows of an item are the selection's rows of it.
        data.CtiHodnoty(11);
        // The names are left empty here because only the values are compared.
        QCOMPARE(Hodnoty(data.PolozkaRadku({}, {}, 120, 160).hodnoty), Hodnoty(v.polozky.at(0).hodnoty));

        // What another connection commits meanwhile waits for the next filter.
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (20, 101, 21, 5.5)"));
        // The new 5.5 is already committed, yet the selection was read for this filter before and
        // is returned as it was.
        QCOMPARE(Hodnoty(data.Vyber().polozky.at(2).hodnoty), (QList<double>{8, 6}));
        data.NastavFiltr(Filtr(1, 2));
        const TVyberVysledku moc = data.Vyber();
        QCOMPARE(moc.karta, QStringLiteral("karta 2"));
        QCOMPARE(moc.polozky.size(), 1);
        // 5.5 and 6 share measurement 101 of January and stand in ascending order after the 8 of
        // March.
        QCOMPARE(Hodnoty(moc.polozky.at(0).hodnoty), (QList<double>{8, 5.5, 6}));
    }

    void zmena_data() {
        QTest::addColumn<int>("druh"); // 0 a value, 1 a measurement's values, 2 a note
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("zbyva");
        QTest::newRow("hodnota") << 0 << 4 << 11;
        // Measurement 102 holds the values with ids 4 to 8, so five of the twelve go and seven
        // stay.
        QTest::newRow("měření") << 1 << 102 << 7;
        QTest::newRow("poznámka") << 2 << 102 << 12;
    }
    void zmena() {
        QFETCH(int, druh);
        QFETCH(int, id);
        QFETCH(int, zbyva);
        TMereniData data;
        data.NastavFiltr(Filtr(1));
        // Reading the selection before the change matters: it is now kept for this filter, so the
        // last check can pass only if the change makes it be read again.
        QCOMPARE(data.Vyber().polozky.at(0).hodnoty.size(), 3);
        if (druh == 0)
            data.VymazHodnotu(id);
        else if (druh == 1)
            data.VymazHodnotyMereni(id);
        else
            data.UlozPoznamku(id, QStringLiteral("  po jídle  "));
        QCOMPARE(PocetHodnot(), zbyva);
        // The measurement's own row stays.
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM mereni")).at(0).at(0).toInt(), 4);
        if (druh == 2)
            QCOMPARE(Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 102")).at(0).at(0),
                     QVariant(QStringLiteral("po jídle")));
        // The selection after a change is read again.
        const int hemoglobin = druh == 0 ? 2 : druh == 1 ? 1 : 3;
        QCOMPARE(data.Vyber().polozky.at(0).hodnoty.size(), hemoglobin);
    }

    // A refused change throws, leaves the data as it was and ends its transaction: the next change
    // goes through.
    void zmenaSelhani_data() { zmena_data(); }
    void zmenaSelhani() {
        QFETCH(int, druh);
        QFETCH(int, id);
        QFETCH(int, zbyva);
        // One trigger refuses deleting a value, the other updating a measurement, so each of the
        // three kinds of change meets a refusal.
        Proved(QStringLiteral("CREATE EXCEPTION E_ZAKAZ 'změna zakázána'"));
        Proved(QStringLiteral(
            "CREATE TRIGGER zakaz_h FOR hodnota ACTIVE BEFORE DELETE AS BEGIN EXCEPTION E_ZAKAZ; END"));
        Proved(QStringLiteral(
            "CREATE TRIGGER zakaz_m FOR mereni ACTIVE BEFORE UPDATE AS BEGIN EXCEPTION E_ZAKAZ; END"));
        TMereniData data;
        // The same change runs twice on the same object: first refused by a trigger, then again
        // once the triggers are gone.
        const auto zmen = [&] {
            if (druh == 0)
                data.VymazHodnotu(id);
            else if (druh == 1)
                data.VymazHodnotyMereni(id);
            else
                data.UlozPoznamku(id, QStringLiteral("nová"));
        };
        try {
            zmen();
            QFAIL("the change went through");
        } catch (const EChyba& chyba) {
            QVERIFY2(chyba.Zprava().contains(QStringLiteral("změna zakázána")), qPrintable(chyba.Zprava()));
        }
        QCOMPARE(PocetHodnot(), 12);
        QVERIFY(
            Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 102")).at(0).at(0).isNull());
        // No transaction of the main connection is left open (the one listed is this read's own).
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM mon$transactions "
                                      "WHERE mon$attachment_id = CURRENT_CONNECTION"))
                     .at(0)
                     .at(0)
                     .toInt(),
                 1);
        Proved(QStringLiteral("DROP TRIGGER zakaz_h"));
        Proved(QStringLiteral("DROP TRIGGER zakaz_m"));
        zmen();
        QCOMPARE(PocetHodnot(), zbyva);
    }

    // The note as stored: trimmed, 120 characters at most, empty text rather than null.
    void upravenaPoznamka_data() {
        QTest::addColumn<QString>("zadano");
        QTest::addColumn<QString>("ulozeno");
        QTest::newRow("mezery kolem") << "  po jídle  "
                                      << "po jídle";
        // Cut to the limit: of 130 characters the first 120 remain.
        QTest::newRow("přes 120 znaků") << QString(130, u'ř') << QString(120, u'ř');
        QTest::newRow("jen mezery") << "   "
                                    << "";
    }
    void upravenaPoznamka() {
        QFETCH(QString, zadano);
        QFETCH(QString, ulozeno);
        const QString nova = TMereniData::UpravenaPoznamka(zadano);
        QCOMPARE(nova, ulozeno);
        // QCOMPARE treats a null and an empty QString as equal, so null needs a check of its own.
        // Qt binds a null QString as SQL NULL, an empty one as text.
        QVERIFY(!nova.isNull());
    }
};

QTEST_MAIN(TstMereniData)
#include "tst_merenidata.moc"
