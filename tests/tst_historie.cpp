// The history of changes without a window: every change leaves one record with its old and new
// rows, a change whose record cannot be written is rolled back, the chain finds a record changed or
// deleted with a plain SQL connection, deleted rows come back whole, views are recorded once per
// person, and each workstation's records name it.
#include "Databaze.h"
#include "Evidence.h"
#include "Historie.h"
#include "MereniData.h"
#include "Sandbox.h"
#include "UlozeniImportu.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Names a second connection to the same database, opened in init() and removed in cleanup(). It is
// kept apart from the program's own connection so that statements run on it do not belong to the
// program's transactions.
const QString Isql = QStringLiteral("kalmedo_test_isql");

// Records of the program (not those the triggers wrote for the fixture's own statements).
QList<Historie::TRadek> Zaznamy() {
    QList<Historie::TRadek> radky;
    // An empty filter reads the whole history, newest record first. The tests rely on that order
    // when they take first() as the change just made.
    for (const Historie::TRadek& r : Historie::Cti({}))
        if (r.druh != Historie::Druh::MimoProgram)
            radky << r;
    return radky;
}

// Flattens the whole table into one text, so that a single comparison shows whether any row was
// lost, added or altered. The fixture's second value becomes "102/1/12/15.25/-/-/-". The sort by
// id keeps the text independent of the order in which rows were written, and "-" keeps a NULL
// apart from a zero.
QString Hodnoty() {
    QStringList h;
    for (const QVariantList& r : Dotaz(QStringLiteral(
             "SELECT id_hodnota, id_mereni, id_polozka, hodnota, norma_dolni, norma_horni, norma_text "
             "FROM hodnota ORDER BY id_hodnota")))
        h << QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                 .arg(r[0].toInt())
                 .arg(r[1].toInt())
                 .arg(r[2].toInt())
                 .arg(r[3].toDouble())
                 .arg(r[4].isNull() ? QStringLiteral("-") : r[4].toString(),
                      r[5].isNull() ? QStringLiteral("-") : r[5].toString(),
                      r[6].isNull() ? QStringLiteral("-") : r[6].toString());
    return h.join(QLatin1Char(' '));
}

// The chain holds; the records the triggers wrote for the fixture's own statements are reported
// after it.
bool RetezecNeporusen() {
    // The neporuseno flag is false also when there are only records of changes made outside the
    // program, and the inserts in init() leave such records. The message therefore decides: one
    // that speaks of them means the chain itself held.
    const Historie::TOvereni o = Historie::Over();
    return o.neporuseno || o.zprava.contains(QStringLiteral("mimo program"));
}

// Both at(0) calls need measurement 1 to exist, as it does after init().
QString Poznamka() {
    return Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 1")).at(0).at(0).toString();
}

// A statement on a connection of its own, as isql runs it: no mark of the program's transactions.
QSqlError ProvedJakoIsql(const QString& sql) {
    // No transaction is started here, so the driver commits the statement by itself and the
    // program's connection can see the result. Success gives a default QSqlError, whose isValid()
    // is false, so callers write !ProvedJakoIsql(...).isValid() for "it went through".
    QSqlDatabase db = QSqlDatabase::database(Isql);
    QSqlQuery q(db);
    if (!q.exec(sql))
        return q.lastError();
    return {};
}

// Each value stands for one change made through the program's own functions, and Proved() maps it
// to the calls. The test tables carry the values as int and turn them back with TZmena(zmena).
enum TZmena {
    ZalozeniOsoby,
    UpravaOsoby,
    ZalozeniKarty,
    ZalozeniPolozky,
    UpravaPolozky,
    SmazaniHodnoty,
    SmazaniMereni,
    ZmenaPoznamky,
    ZalozeniMereni,
    ImportStranky,
    NahrazeniMereni
};

// Makes one change against the rows that init() inserted, so the literal ids (person 1, item 11,
// value 101, measurement 1) must match the fixture. It overloads the function that runs SQL text;
// the calls written ::Proved with a string reach that one.
void Proved(TZmena zmena) {
    TMereniData data;
    switch (zmena) {
    case ZalozeniOsoby:
        // An id of -1 asks for a new person, while the existing id 1 in the next case updates that
        // row.
        Evidence::UlozOsobu(-1, QStringLiteral("Cyril Nový"), true, true);
        break;
    case UpravaOsoby:
        Evidence::UlozOsobu(1, QStringLiteral("Adam Nováček"), false, true);
        break;
    case ZalozeniKarty:
        Evidence::ZalozKartu(QStringLiteral("Moč"), true, true);
        break;
    case ZalozeniPolozky:
        Evidence::ZalozPolozku(1, {QStringLiteral("Zinek"), 1, 2}, true, true);
        break;
    case UpravaPolozky:
        Evidence::UlozPolozku(11, 1, {QStringLiteral("Hemoglobin"), 110, 150}, true, true);
        break;
    case SmazaniHodnoty:
        data.VymazHodnotu(101);
        break;
    case SmazaniMereni:
        data.VymazHodnotyMereni(1);
        break;
    case ZmenaPoznamky:
        // The spaces around the text are deliberate: the test table expects the record to hold "po
        // jídle" without them.
        data.UlozPoznamku(1, QStringLiteral("  po jídle "));
        break;
    case ZalozeniMereni: {
        // The date differs from the fixture's 2024-03-01, so a new measurement is created and not
        // found. The call needs nalezeno as an output argument, but no test reads it.
        bool nalezeno = false;
        UlozeniImportu::VlozMereni(1, QDate(2024, 5, 1), QTime(7, 0), QString(), nalezeno);
        break;
    }
    case ImportStranky:
    // Both cases store the same two values, and UlozStranku() closes the page with one record for
    // both, hence "pocet":2 in the expected content. Replacing first deletes the existing values
    // of measurement 1 within the same run, so that the old rows end up in the same record as the
    // new count.
    case NahrazeniMereni: {
        TUlozeniImportu u;
        u.ZacniBeh();
        if (zmena == NahrazeniMereni)
            u.VymazHodnoty(1);
        u.VlozHodnotu(1, 11, 150.5);
        u.VlozHodnotu(1, 12, 3.25);
        u.UlozStranku();
        u.UkonciBeh();
        break;
    }
    }
    data.Zavri();
}

} // namespace

// Each test, and each row of a data table, runs on a fresh database that init() fills and
// cleanup() throws away, so ids and record numbers can be written as constants. The usual path is
// a change through Proved(), then a look at the newest record from Zaznamy(), at the data through
// Hodnoty() or Poznamka(), and at the chain through Historie::Over(). Interventions from outside
// go through ProvedJakoIsql().
class TstHistorie : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;

private slots:
    // A person with a measurement of two values (one with a range of its own) and a note.
    void init() {
        // The sandbox comes first because it supplies the path and the password, and the settings
        // must be in place before Pripoj() uses them.
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        Databaze::Nastav({m_s->CestaSpojeni(), QStringLiteral("sysdba"), m_s->HesloDB()});
        Databaze::Pripoj();
        // The list of persons already viewed outlives a single test because it belongs to the
        // running process. Without this call, a view recorded in one test could suppress the
        // record expected in the next.
        Historie::ZapomenZobrazeni();
        Historie::NastavIdentitu(QStringLiteral("stanice-a"), QStringLiteral("eva"));
        // The rows get fixed ids, which do not move the generators. Setting those to 100 makes the
        // first id handed out by the program 101, clear of the fixture's rows; the new person in
        // the table below is expected under that number.
        for (const char* sql :
             {"INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (1, 'Adam Novák', 'A')",
              "INSERT INTO karta (id_karta, nazev, aktivni) VALUES (1, 'Krev', 'A')",
              "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
              "VALUES (11, 1, 'Hemoglobin', 120, 160, 'A')",
              "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
              "VALUES (12, 1, 'Železo', 10, 20, 'A')",
              "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) "
              "VALUES (1, 1, DATE '2024-03-01', TIME '08:30:00', 'nalačno')",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota, norma_dolni, norma_horni, "
              "norma_text) VALUES (101, 1, 11, 141.5, 130, 170, NULL)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (102, 1, 12, 15.25)",
              "SET GENERATOR osoba TO 100", "SET GENERATOR karta TO 100", "SET GENERATOR mereni TO 100"})
            ::Proved(QString::fromUtf8(sql));
        // Opened once the database exists, with the same account as the program. The difference
        // the tests need lies in the connection, not in the user's rights.
        QSqlDatabase isql = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), Isql);
        isql.setDatabaseName(m_s->CestaSpojeni());
        isql.setUserName(QStringLiteral("sysdba"));
        isql.setPassword(m_s->HesloDB());
        QVERIFY2(isql.open(), qPrintable(isql.lastError().text()));
    }

    void cleanup() {
        // A connection has to be closed and unused before removeDatabase() takes it away. Both
        // connections end before m_s.reset() removes the sandbox they point into.
        QSqlDatabase::database(Isql).close();
        QSqlDatabase::removeDatabase(Isql);
        Databaze::Odpoj();
        m_s.reset();
    }

    // Each row names a change, the kind of record expected, the person it belongs to, and a part
    // of the old and new content. The texts depend on the JSON keys being in alphabetical order,
    // since some of them span several neighbouring keys.
    void zmenaMaPraveJedenZaznam_data() {
        QTest::addColumn<int>("zmena");
        QTest::addColumn<QString>("druh");
        QTest::addColumn<QVariant>("osoba");
        QTest::addColumn<QString>("stary"); // a part of the old content; empty: none
        QTest::addColumn<QString>("novy");
        const QVariant adam = 1;
        // An invalid QVariant stands for "no person": cards and items are not tied to anybody.
        const QVariant nikdo;
        QTest::newRow("založení osoby")
            << int(ZalozeniOsoby) << Historie::Druh::ZalozeniOsoby << QVariant(101) << QString()
            << QStringLiteral("\"jmeno\":\"Cyril Nový\"");
        QTest::newRow("úprava osoby")
            << int(UpravaOsoby) << Historie::Druh::UpravaOsoby << adam
            << QStringLiteral("\"aktivni\":\"A\",\"id_osoba\":1,\"jmeno\":\"Adam Novák\"")
            << QStringLiteral("\"aktivni\":\"N\",\"id_osoba\":1,\"jmeno\":\"Adam Nováček\"");
        QTest::newRow("založení karty") << int(ZalozeniKarty) << Historie::Druh::ZalozeniKarty << nikdo
                                        << QString() << QStringLiteral("\"nazev\":\"Moč\"");
        QTest::newRow("založení položky") << int(ZalozeniPolozky) << Historie::Druh::ZalozeniPolozky << nikdo
                                          << QString() << QStringLiteral("\"horni_mez\":2,\"id_karta\":1");
        QTest::newRow("úprava položky") << int(UpravaPolozky) << Historie::Druh::UpravaPolozky << nikdo
                                        << QStringLiteral("\"dolni_mez\":120,\"horni_mez\":160")
                                        << QStringLiteral("\"dolni_mez\":110,\"horni_mez\":150");
        // Compared as a complete object, so every column of the deleted row must be present,
        // including the NULL, which has to stay null and not turn into an empty text.
        QTest::newRow("smazání hodnoty")
            << int(SmazaniHodnoty) << Historie::Druh::SmazaniHodnoty << adam
            << QStringLiteral(
                   "{\"hodnoty\":[{\"hodnota\":141.5,\"id_hodnota\":101,\"id_mereni\":1,\"id_polozka\":11,"
                   "\"norma_dolni\":130,\"norma_horni\":170,\"norma_text\":null}]}")
            << QString();
        QTest::newRow("smazání měření")
            << int(SmazaniMereni) << Historie::Druh::SmazaniMereni << adam
            << QStringLiteral("\"id_hodnota\":101") + QStringLiteral(",\"id_mereni\":1,\"id_polozka\":11")
            << QString();
        QTest::newRow("změna poznámky")
            << int(ZmenaPoznamky) << Historie::Druh::ZmenaPoznamky << adam
            << QStringLiteral("\"poznamka\":\"nalačno\"") << QStringLiteral("\"poznamka\":\"po jídle\"");
        QTest::newRow("založení měření") << int(ZalozeniMereni) << Historie::Druh::ZalozeniMereni << adam
                                         << QString() << QStringLiteral("\"datum\":\"2024-05-01\"");
        QTest::newRow("import stránky") << int(ImportStranky) << Historie::Druh::ImportStranky << adam
                                        << QString() << QStringLiteral("{\"id_mereni\":1,\"pocet\":2}");
        // Value 102 is looked for in the old content because it is the second row of the
        // measurement: the record must hold all the replaced values, not just the first.
        QTest::newRow("nahrazení měření")
            << int(NahrazeniMereni) << Historie::Druh::NahrazeniMereni << adam
            << QStringLiteral("\"id_hodnota\":102") << QStringLiteral("\"pocet\":2");
    }

    void zmenaMaPraveJedenZaznam() {
        QFETCH(int, zmena);
        QFETCH(QString, druh);
        QFETCH(QVariant, osoba);
        QFETCH(QString, stary);
        QFETCH(QString, novy);
        // The history is not empty at this point, as the creation of the database has a record of
        // its own. The test therefore compares with the count before the change and not with 1.
        const int predtim = int(Zaznamy().size());
        try {
            Proved(TZmena(zmena));
        } catch (const EChyba& chyba) {
            QFAIL(qPrintable(chyba.Zprava()));
        }
        const QList<Historie::TRadek> zaznamy = Zaznamy();
        QCOMPARE(zaznamy.size(), predtim + 1);
        const Historie::TRadek& r = zaznamy.first();
        QCOMPARE(r.druh, druh);
        // A null read from the database still carries a type, so it is turned into an invalid
        // QVariant to equal nikdo; a real id is reduced to int to match the type in the table.
        QCOMPARE(r.idOsoba.isNull() ? QVariant() : QVariant(r.idOsoba.toInt()), osoba);
        QCOMPARE(r.stanice, QStringLiteral("stanice-a"));
        QCOMPARE(r.uzivatelOs, QStringLiteral("eva"));
        // The connection was made as "sysdba". Firebird keeps an unquoted user name in capitals,
        // and that is the form the record holds.
        QCOMPARE(r.uzivatelDb, QStringLiteral("SYSDBA"));
        // An empty expectation is strict: the record must then have no old content at all.
        // Otherwise the expected text has to occur somewhere in it.
        QVERIFY2(stary.isEmpty() ? r.stary.isEmpty() : r.stary.contains(stary), qPrintable(r.stary));
        QVERIFY2(novy.isEmpty() ? r.novy.isEmpty() : r.novy.contains(novy), qPrintable(r.novy));
        QVERIFY2(RetezecNeporusen(), qPrintable(Historie::Over().zprava));
    }

    // A record the database refuses takes its change with it.
    void bezZaznamuNeniZmeny_data() {
        // Covers deletion, update and import. The import row uses NahrazeniMereni, so the rollback
        // has to bring back deleted values as well as drop the newly inserted ones.
        QTest::addColumn<int>("zmena");
        QTest::newRow("smazání hodnoty") << int(SmazaniHodnoty);
        QTest::newRow("smazání měření") << int(SmazaniMereni);
        QTest::newRow("změna poznámky") << int(ZmenaPoznamky);
        QTest::newRow("úprava osoby") << int(UpravaOsoby);
        QTest::newRow("import stránky") << int(NahrazeniMereni);
    }

    // A trigger added here raises an exception for every history row with a poradi, which makes
    // the program's own record fail while the change is already under way. The state is captured
    // before the change and compared after it. All three parts are checked for every row, so a
    // change that spilled into another table would show too.
    void bezZaznamuNeniZmeny() {
        QFETCH(int, zmena);
        ::Proved(QStringLiteral("CREATE EXCEPTION test_bez_historie 'historie nepřijímá'"));
        ::Proved(QStringLiteral("CREATE TRIGGER test_bez_historie FOR historie BEFORE INSERT AS BEGIN "
                                "IF (NEW.poradi IS NOT NULL) THEN EXCEPTION test_bez_historie; END"));
        // Taken after the trigger is created and before the change, as this is the state the
        // rollback must restore.
        const QString hodnoty = Hodnoty();
        const QString osoby =
            Dotaz(QStringLiteral("SELECT jmeno || aktivni FROM osoba")).at(0).at(0).toString();
        try {
            // QFAIL is reached only when nothing was thrown, that is, when the change was saved
            // although its record was refused.
            Proved(TZmena(zmena));
            QFAIL("the change went through without its record");
        } catch (const EChyba& chyba) {
            // The exception was created without quotes, so Firebird stores and reports its name in
            // capitals. Finding it proves that the change failed for the intended reason and not
            // for some other error.
            QVERIFY2(chyba.Zprava().contains(QStringLiteral("TEST_BEZ_HISTORIE")),
                     qPrintable(chyba.Zprava()));
        }
        QCOMPARE(Hodnoty(), hodnoty);
        QCOMPARE(Poznamka(), QStringLiteral("nalačno"));
        QCOMPARE(Dotaz(QStringLiteral("SELECT jmeno || aktivni FROM osoba")).at(0).at(0).toString(), osoby);
    }

    // Rows of the history changed or deleted outside the program are found and named.
    void overeniNajdeZasah_data() {
        // The numbers follow from the changes made in the test: record 1 is the creation, 2 the
        // note, 3 the deleted value and 4 the person. A changed record is named itself. After
        // record 2 is deleted, record 3 is named, since it is the first one whose predecessor is
        // missing.
        QTest::addColumn<QString>("zasah");
        QTest::addColumn<int>("chybny"); // the record named, by its position among the program's (from 1)
        QTest::addColumn<QString>("vZprave");
        QTest::newRow("změněný popis")
            << QStringLiteral("UPDATE historie SET popis = 'jinak' WHERE poradi = 2") << 2
            << QStringLiteral("byl změněn");
        QTest::newRow("změněný čas") << QStringLiteral("UPDATE historie SET cas = cas - 1 WHERE poradi = 3")
                                     << 3 << QStringLiteral("byl změněn");
        QTest::newRow("smazaný záznam") << QStringLiteral("DELETE FROM historie WHERE poradi = 2") << 3
                                        << QStringLiteral("chybí 1 záznam");
        QTest::newRow("vložený záznam")
            << QStringLiteral(
                   "INSERT INTO historie (poradi, druh, predchozi_hash, hash) VALUES (3, 'Import stránky', "
                   "'x', 'y')")
            << 3 << QStringLiteral("nenavazuje");
    }

    void overeniNajdeZasah() {
        QFETCH(QString, zasah);
        QFETCH(int, chybny);
        QFETCH(QString, vZprave);
        // The order of these three calls fixes the numbers 2, 3 and 4 used in the table.
        Proved(ZmenaPoznamky);
        Proved(SmazaniHodnoty);
        Proved(UpravaOsoby);
        QVERIFY(RetezecNeporusen());
        QCOMPARE(Historie::Over().zaznamu, 4); // the creation and three changes
        // The database refuses to change a record ...
        QVERIFY(
            ProvedJakoIsql(QStringLiteral("UPDATE historie SET popis = 'jinak' WHERE poradi = 2")).isValid());
        QVERIFY(ProvedJakoIsql(QStringLiteral("DELETE FROM historie WHERE poradi = 2")).isValid());
        // ... until its owner turns the guard off; then the check finds what was done.
        QVERIFY(!ProvedJakoIsql(QStringLiteral("ALTER TRIGGER historie_nemenna INACTIVE")).isValid());
        // The forged record is to take place 3, so the real records 3 and 4 make room first.
        // Record 2 then stays as the last true one, and the forged 'x' does not match its hash.
        if (zasah.startsWith(QLatin1String("INSERT")))
            QVERIFY(!ProvedJakoIsql(QStringLiteral("DELETE FROM historie WHERE poradi >= 3")).isValid());
        const QSqlError chyba = ProvedJakoIsql(zasah);
        QVERIFY2(!chyba.isValid(), qPrintable(chyba.text()));
        // Over() names a record by id_historie, while the table counts by poradi, so the id is
        // looked up here. This happens after the intervention because the inserted row gets its id
        // only then. value(0) gives an empty value where at(0) would stop the test if no row were
        // found.
        const QVariant id =
            Dotaz(
                QStringLiteral("SELECT id_historie FROM historie WHERE poradi = %1 ORDER BY id_historie DESC")
                    .arg(chybny))
                .value(0)
                .value(0);
        const Historie::TOvereni po = Historie::Over();
        QVERIFY(!po.neporuseno);
        QCOMPARE(po.idChybneho.toInt(), id.toInt());
        QVERIFY2(po.zprava.contains(vZprave), qPrintable(po.zprava));
        // The space after the number matters: without it, "č. 1" would also be found in "č. 12".
        QVERIFY2(po.zprava.contains(QStringLiteral("č. %1 ").arg(id.toInt())), qPrintable(po.zprava));
    }

    // A change of the data made with another tool is recorded by the database and reported.
    void zmenaMimoProgram() {
        // The fixture's own inserts already count as changes outside the program, so the test
        // needs the earlier number and expects it to grow by exactly one.
        const Historie::TOvereni pred = Historie::Over();
        const int mimo = pred.mimoProgram;
        QVERIFY(!ProvedJakoIsql(QStringLiteral("DELETE FROM hodnota WHERE id_hodnota = 102")).isValid());
        Historie::TFiltr filtr;
        filtr.druh = Historie::Druh::MimoProgram;
        const QList<Historie::TRadek> radky = Historie::Cti(filtr);
        QVERIFY(!radky.isEmpty());
        // The record is written by the database, not by the program, so it names the table, the
        // row id and the operation.
        QCOMPARE(radky.first().popis, QStringLiteral("hodnota č. 102: smazání"));
        QCOMPARE(radky.first().uzivatelDb, QStringLiteral("SYSDBA"));
        const Historie::TOvereni po = Historie::Over();
        QCOMPARE(po.mimoProgram, mimo + 1);
        QVERIFY(!po.neporuseno);
        QVERIFY2(po.zprava.contains(QStringLiteral("mimo program")), qPrintable(po.zprava));
    }

    void vraceniZmeny_data() {
        QTest::addColumn<int>("zmena");
        QTest::newRow("smazaná hodnota") << int(SmazaniHodnoty);
        QTest::newRow("smazané měření") << int(SmazaniMereni);
        QTest::newRow("změněná poznámka") << int(ZmenaPoznamky);
    }

    // Takes a change back and compares the data with the state before it. The reversal is itself a
    // change, so it must leave its own record, which points to the one it undid and cannot be
    // reversed in turn.
    void vraceniZmeny() {
        QFETCH(int, zmena);
        const QString hodnoty = Hodnoty();
        Proved(TZmena(zmena));
        // Makes sure the change really happened, or the comparison after Vrat() would prove
        // nothing. A deletion shows in the values, a changed note in the second condition, which
        // is evaluated only when the values are the same.
        QVERIFY(Hodnoty() != hodnoty || Poznamka() != QStringLiteral("nalačno"));
        // Read before Vrat() is called, because afterwards the newest record is the reversal.
        const Historie::TRadek zaznam = Zaznamy().first();
        QVERIFY(Historie::LzeVratit(zaznam));
        Historie::Vrat(zaznam.id);
        QCOMPARE(Hodnoty(), hodnoty);
        QCOMPARE(Poznamka(), QStringLiteral("nalačno"));
        const Historie::TRadek vraceni = Zaznamy().first();
        QCOMPARE(vraceni.druh, Historie::Druh::VraceniZmeny);
        QCOMPARE(vraceni.idOsoba.toInt(), 1);
        QVERIFY2(vraceni.novy.contains(QStringLiteral("\"vraceno\":%1").arg(zaznam.id)),
                 qPrintable(vraceni.novy));
        QVERIFY(!Historie::LzeVratit(vraceni));
        // After a deletion is taken back, its rows exist again, so a second attempt must be
        // refused with EChyba. The note is left out of this check.
        if (zmena != ZmenaPoznamky)
            QVERIFY_THROWS_EXCEPTION(EChyba, Historie::Vrat(zaznam.id));
        // The refused second attempt must not have added or altered any value.
        QCOMPARE(Hodnoty(), hodnoty);
    }

    // A person's history: views once per person and session, with the changes, in the CSV.
    void zobrazeniAExport() {
        // Two views of the same person in one session give one record, and it keeps the text of
        // the first: the CSV below is expected to say "Přehled měření".
        Historie::ZapisZobrazeni(1, QStringLiteral("Přehled měření"));
        Historie::ZapisZobrazeni(1, QStringLiteral("Graf"));
        Proved(ZmenaPoznamky);
        Historie::TFiltr filtr;
        filtr.osoba = 1;
        const QList<Historie::TRadek> radky = Historie::Cti(filtr);
        QStringList druhy;
        for (const Historie::TRadek& r : radky)
            if (r.druh != Historie::Druh::MimoProgram)
                druhy << r.druh;
        // Newest first, so the note comes before the view although the view was recorded earlier.
        QCOMPARE(druhy, (QStringList{Historie::Druh::ZmenaPoznamky, Historie::Druh::Zobrazeni}));
        const QString csv = QString::fromUtf8(Historie::Csv(radky));
        // Checked on the raw bytes: the export has to begin with the UTF-8 byte order mark.
        QVERIFY(Historie::Csv(radky).startsWith("\xEF\xBB\xBF"));
        QVERIFY(csv.contains(
            QStringLiteral("Čas;Stanice;Uživatel OS;Uživatel DB;Druh;Osoba;Popis;Původně;Nově\r\n")));
        // The time is left out of the expected text because it differs from run to run. A view has
        // neither old nor new content, so the line ends with two empty fields.
        QVERIFY2(csv.contains(
                     QStringLiteral(";stanice-a;eva;SYSDBA;Zobrazení údajů;Adam Novák;Přehled měření;;\r\n")),
                 qPrintable(csv));
        QVERIFY2(csv.contains(QStringLiteral("poznámka: nalačno;měření č.: 1, poznámka: po jídle")) ||
                     csv.contains(
                         QStringLiteral("měření č.: 1, poznámka: nalačno;měření č.: 1, poznámka: po jídle")),
                 qPrintable(csv));
        // A new session records the view again.
        Historie::ZapomenZobrazeni();
        Historie::ZapisZobrazeni(1, QStringLiteral("Tisk"));
        filtr.druh = Historie::Druh::Zobrazeni;
        // One view from the first session and one from the second. The filter still holds person
        // 1, so both conditions apply together.
        QCOMPARE(Historie::Cti(filtr).size(), 2);
    }

    // Two workstations: each record names its own, and records written in transactions that overlap
    // keep one chain.
    void dveStanice() {
        // Opens a second transaction on its own connection beside the main one. Its record is
        // committed after the main transaction has taken its snapshot, so the main transaction
        // must continue the chain from a record that was not there when it began.
        Databaze::TVlastniTransakce druha(QStringLiteral("kalmedo_test_druha"));
        druha.Zacni();
        Databaze::ZacniTransakci();
        Dotaz(QStringLiteral("SELECT count(*) FROM historie")); // the main transaction's snapshot begins
        // The identity is shared by the whole process, so it is switched before each record to
        // play the two workstations in turn.
        Historie::NastavIdentitu(QStringLiteral("stanice-b"), QStringLiteral("petr"));
        // The connection name makes the record part of the second transaction. The call without a
        // name further down writes in the main one.
        Historie::Zapis({Historie::Druh::Zobrazeni, 1, QStringLiteral("druhá"), {}, {}}, druha.Jmeno());
        druha.Commit();
        Historie::NastavIdentitu(QStringLiteral("stanice-a"), QStringLiteral("eva"));
        Historie::Zapis({Historie::Druh::Zobrazeni, 1, QStringLiteral("první"), {}, {}});
        Databaze::Commit();
        const QList<Historie::TRadek> radky = Zaznamy();
        // Text, workstation and user are joined so that one comparison checks that they belong to
        // the same record. The record written last stands at index 0.
        QCOMPARE(radky.at(0).popis + radky.at(0).stanice + radky.at(0).uzivatelOs,
                 QStringLiteral("prvnístanice-aeva"));
        QCOMPARE(radky.at(1).popis + radky.at(1).stanice + radky.at(1).uzivatelOs,
                 QStringLiteral("druhástanice-bpetr"));
        Historie::TFiltr filtr;
        filtr.stanice = QStringLiteral("stanice-b");
        QCOMPARE(Historie::Cti(filtr).size(), 1);
        filtr = {};
        filtr.uzivatel = QStringLiteral("eva");
        // The expected count is taken from the unfiltered list, because user eva also has records
        // from init(), such as the creation.
        QCOMPARE(Historie::Cti(filtr).size(),
                 std::count_if(radky.cbegin(), radky.cend(), [](const Historie::TRadek& r) {
                     return r.uzivatelOs == QLatin1String("eva");
                 }));
        const Historie::TOvereni overeni = Historie::Over();
        // Over() counts the records in the chain, and these must be the same ones that Zaznamy()
        // keeps after leaving out the changes made outside the program.
        QCOMPARE(overeni.zaznamu, radky.size());
        QVERIFY2(RetezecNeporusen(), qPrintable(overeni.zprava));
    }
};

QTEST_MAIN(TstHistorie)
#include "tst_historie.moc"
