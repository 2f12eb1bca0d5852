// The registers' data unit on its own, without a window: choice lists, look-ups, the uniqueness
// rule as the database compares names, registration and edit, and a failed change rolled back.
#include "Evidence.h"
#include "Sandbox.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

// Gives -1 when the query finds no row, the same value the data unit uses for "none", so a look-up
// that misses can be compared directly.
int Id(const QString& sql) {
    return Dotaz(sql).value(0).value(0, -1).toInt();
}
// Joins the table name into the SQL text, so it takes plain names only.
int Pocet(const QString& tabulka) {
    return Id(QStringLiteral("SELECT count(*) FROM ") + tabulka);
}
// Keeps the order of the list, so that comparing the texts checks the sorting as well.
QStringList Texty(const QList<Evidence::TVolba>& volby) {
    QStringList texty;
    for (const Evidence::TVolba& v : volby)
        texty << v.text;
    return texty;
}
QStringList Nazvy(QSqlQuery q, const char* pole) {
    // The query stands on its first row already.
    QStringList nazvy;
    // Starting with next() would lose the first row. With Adam and Bára, isValid() admits Adam,
    // the first next() brings Bára and the second one ends the loop; an empty result is not valid
    // and gives an empty list.
    for (bool radek = q.isValid(); radek; radek = q.next())
        nazvy << q.value(QLatin1String(pole)).toString();
    return nazvy;
}

} // namespace

// Calls the data unit directly and checks its answers against plain SQL run through Dotaz() and
// Proved(). Each test gets a new sandbox database with the same three persons, three cards and two
// items, so the expected counts start from those numbers and no test sees another's rows. Results
// come back in three ways that the tests keep apart: a key, -1 or an empty optional for "none" or
// a clash of names, and EChyba for a value out of range or a failure of the database.
class TstEvidence : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_sb;
    // Key of the card Krev, to which both prepared items belong; init() reads it again for each
    // test, since the database is new each time.
    int m_krev = -1;

    // The database refuses every new row of `tabulka` whose name is `nazev`.
    void OdmitniNazev(const QString& tabulka, const QString& nazev) {
        // The exception has to exist before the trigger whose body raises it. Both have fixed
        // names, so this can run once per database, and `nazev` goes between quotes as it is, so
        // it must hold no apostrophe.
        Proved(QStringLiteral("CREATE EXCEPTION odmitnuto 'Zkouska: radek odmitnut'"));
        Proved(QStringLiteral("CREATE TRIGGER odmitni FOR %1 BEFORE INSERT AS BEGIN IF (NEW.nazev = '%2') "
                              "THEN EXCEPTION odmitnuto; END")
                   .arg(tabulka, nazev));
    }

private slots:
    void init() {
        m_sb = std::make_unique<TSandbox>();
        m_sb->PripravDatabazi();
        // The connection has to be set before the first Proved(), which works on whatever database
        // is current.
        Databaze::Nastav({m_sb->CestaSpojeni(), QStringLiteral("sysdba"), m_sb->HesloDB()});
        // Eva goes in first and is inactive, so a list in order of insertion, or one that ignores
        // the flag, differs from the expected lists.
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Eva', 'N')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Adam', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Bára', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Krev', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Moč', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Stará', 'N')"));
        m_krev = Id(QStringLiteral("SELECT id_karta FROM karta WHERE nazev = 'Krev'"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                              "(%1, 'Hb', 1, 2, 'A')")
                   .arg(m_krev));
        // The inactive item is added after Hb but sorts before it, which lets the unfiltered list
        // prove the order by name.
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                              "(%1, 'Ery', 3, 4, 'N')")
                   .arg(m_krev));
    }
    void cleanup() {
        // The connection is dropped before the sandbox that holds the database file goes away.
        // After selhaniCteni() this is the second Odpoj() in a row.
        Databaze::Odpoj();
        m_sb.reset();
    }

    void volby() {
        const QList<Evidence::TVolba> osoby = Evidence::AktivniOsoby();
        QCOMPARE(Texty(osoby), (QStringList{"Adam", "Bára"}));
        // Checks that text and key belong to the same row; the texts alone would not show keys
        // shifted by one.
        QCOMPARE(osoby.at(0).id, Id(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = 'Adam'")));
        const QList<Evidence::TVolba> karty = Evidence::AktivniKarty();
        QCOMPARE(Texty(karty), (QStringList{"Krev", "Moč"}));
        QCOMPARE(karty.at(0).id, m_krev);
    }

    void osoba() {
        const int eva = Id(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = 'Eva'"));
        const std::optional<Evidence::TOsoba> o = Evidence::Osoba(eva);
        QVERIFY(o);
        QCOMPARE(o->jmeno, QStringLiteral("Eva"));
        QCOMPARE(o->aktivni, false);
        // An unknown key is an ordinary answer and gives an empty optional; exceptions are left to
        // reads that fail, as in selhaniCteni().
        QVERIFY(Evidence::Osoba(eva + 100) == std::nullopt);
    }

    void prehledy_data() {
        // The filter travels through the table as a number and is cast back to its enum in
        // prehledy().
        QTest::addColumn<int>("filtr");
        QTest::addColumn<QStringList>("osoby");
        QTest::addColumn<QStringList>("karty");
        QTest::addColumn<QStringList>("polozky"); // of the card Krev
        QTest::newRow("aktivní") << int(Evidence::TFiltrAktivni::Aktivni) << QStringList{"Adam", "Bára"}
                                 << QStringList{"Krev", "Moč"} << QStringList{"Hb"};
        QTest::newRow("neaktivní") << int(Evidence::TFiltrAktivni::Neaktivni) << QStringList{"Eva"}
                                   << QStringList{"Stará"} << QStringList{"Ery"};
        // Sorted by name across both states: Eva comes after Bára and Ery before Hb, whatever
        // their flags.
        QTest::newRow("všechny") << int(Evidence::TFiltrAktivni::Vsechny)
                                 << QStringList{"Adam", "Bára", "Eva"} << QStringList{"Krev", "Moč", "Stará"}
                                 << QStringList{"Ery", "Hb"};
    }
    void prehledy() {
        QFETCH(int, filtr);
        QFETCH(QStringList, osoby);
        QFETCH(QStringList, karty);
        QFETCH(QStringList, polozky);
        const auto f = Evidence::TFiltrAktivni(filtr);
        QCOMPARE(Nazvy(Evidence::PrehledOsob(f), "jmeno"), osoby);
        QCOMPARE(Nazvy(Evidence::PrehledKaret(f), "nazev"), karty);
        QCOMPARE(Nazvy(Evidence::PolozkyKarty(m_krev, f), "nazev"), polozky);
        // No card: no item.
        QCOMPARE(Nazvy(Evidence::PolozkyKarty(QVariant(), f), "nazev"), QStringList());
    }

    // Names as the database compares them: letter case and trailing blanks aside, accents not.
    void hledani_data() {
        QTest::addColumn<int>("registr");
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<QString>("nalezeno"); // the stored name found; empty: none
        const int osoba = int(Evidence::TRegistr::Osoba);
        const int karta = int(Evidence::TRegistr::Karta);
        const int polozka = int(Evidence::TRegistr::Polozka);
        QTest::newRow("osoba stejně") << osoba << "Adam"
                                      << "Adam";
        QTest::newRow("osoba velkými") << osoba << "ADAM"
                                       << "Adam";
        QTest::newRow("osoba s mezerou") << osoba << "Adam  "
                                         << "Adam";
        QTest::newRow("osoba s čárkou") << osoba << "Adám"
                                        << "";
        // Inactive rows are found too, so a name stays taken after its person has been switched
        // off.
        QTest::newRow("osoba neaktivní") << osoba << "eva"
                                         << "Eva";
        QTest::newRow("karta malými") << karta << "stará"
                                      << "Stará";
        // Case is folded but accents are not: "stará" finds Stará, "Stara" finds nothing.
        QTest::newRow("karta bez čárky") << karta << "Stara"
                                         << "";
        QTest::newRow("položka malými") << polozka << "hb "
                                        << "Hb";
        QTest::newRow("položka jiné karty") << polozka << "Glukóza"
                                            << "";
    }
    void hledani() {
        QFETCH(int, registr);
        QFETCH(QString, nazev);
        QFETCH(QString, nalezeno);
        Evidence::THledani h;
        QString tabulka, pole, klic;
        // Picks the search under test and, beside it, the table and columns for the control query,
        // which must name the same register.
        switch (Evidence::TRegistr(registr)) {
        case Evidence::TRegistr::Osoba:
            h = Evidence::HledaniOsoby(nazev);
            tabulka = QStringLiteral("osoba"), pole = QStringLiteral("jmeno"),
            klic = QStringLiteral("id_osoba");
            break;
        case Evidence::TRegistr::Karta:
            h = Evidence::HledaniKarty(nazev);
            tabulka = QStringLiteral("karta"), pole = QStringLiteral("nazev"),
            klic = QStringLiteral("id_karta");
            break;
        case Evidence::TRegistr::Polozka:
            h = Evidence::HledaniPolozky(m_krev, nazev);
            tabulka = QStringLiteral("polozka"), pole = QStringLiteral("nazev"),
            klic = QStringLiteral("id_polozka");
            break;
        }
        // The control query looks for the stored spelling exactly, so the expected key does not
        // depend on the comparison rules being tested. With no name expected it is -1, which is
        // what Najdi() returns for no match.
        const int ocekavane =
            nalezeno.isEmpty()
                ? -1
                : Id(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'").arg(klic, tabulka, pole, nalezeno));
        QCOMPARE(Evidence::Najdi(h), ocekavane);
        // The overload that works on the caller's query must agree with the one above.
        TDotaz q;
        QCOMPARE(Evidence::Najdi(q, h), ocekavane);
        // The uniqueness check counts the same rows, except the row being edited.
        QCOMPARE(Evidence::PocetShod(Evidence::TRegistr(registr), nazev, -1, m_krev), ocekavane > 0 ? 1 : 0);
        // For "ADAM" the count without an exception is 1, and leaving out Adam's own key makes it
        // 0, so a row never clashes with itself when it is edited. Where nothing was expected the
        // key is -1 and both counts are 0.
        QCOMPARE(Evidence::PocetShod(Evidence::TRegistr(registr), nazev, ocekavane, m_krev), 0);
    }

    void polozkaDvakratNenalezena() {
        // Written by SQL, past the check of the data unit; the table itself accepts HB beside Hb.
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                              "(%1, 'HB', 1, 2, 'A')")
                   .arg(m_krev));
        // Two matches give no key at all, as picking either could attach data to the wrong item.
        // PocetShod() still reports both.
        QCOMPARE(Evidence::Najdi(Evidence::HledaniPolozky(m_krev, QStringLiteral("Hb"))), -1);
        QCOMPARE(Evidence::PocetShod(Evidence::TRegistr::Polozka, QStringLiteral("Hb"), -1, m_krev), 2);
        // Another card's items do not count.
        QCOMPARE(Evidence::PocetShod(Evidence::TRegistr::Polozka, QStringLiteral("Hb"), -1, m_krev + 1), 0);
    }

    void registraceAUprava() {
        // The key -1 asks for a new row, a real key for a change of that row. The last two
        // arguments are the active flag and whether the name is checked against the others.
        const Evidence::TUlozeni jana = Evidence::UlozOsobu(-1, QStringLiteral("Jana"), false, true);
        QVERIFY(jana.id > 0);
        QCOMPARE(jana.shoda, -1);
        // TRIM drops any padding of the flag, so that it compares equal to the single letter.
        QCOMPARE(
            Dotaz(QStringLiteral("SELECT jmeno, TRIM(aktivni) FROM osoba WHERE id_osoba = %1").arg(jana.id)),
            (QList<QVariantList>{{QStringLiteral("Jana"), QStringLiteral("N")}}));
        const Evidence::TUlozeni uprava =
            Evidence::UlozOsobu(jana.id, QStringLiteral("Jana Nová"), true, true);
        // An edit hands back the key it was given, so the caller can treat both cases alike.
        QCOMPARE(uprava.id, jana.id);
        QCOMPARE(uprava.shoda, -1);
        QCOMPARE(
            Dotaz(QStringLiteral("SELECT jmeno, TRIM(aktivni) FROM osoba WHERE id_osoba = %1").arg(jana.id)),
            (QList<QVariantList>{{QStringLiteral("Jana Nová"), QStringLiteral("A")}}));
        // Another row of that name (as the database compares it) stores nothing and names that row.
        const int adam = Id(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = 'Adam'"));
        // "ADAM " equals Adam once case and the trailing blank are set aside, so Adam's key comes
        // back as the clash.
        QCOMPARE(Evidence::UlozOsobu(jana.id, QStringLiteral("ADAM "), true, true).shoda, adam);
        // Still finding the old name proves that the refused edit left Jana's row untouched.
        QCOMPARE(Id(QStringLiteral("SELECT count(*) FROM osoba WHERE jmeno = 'Jana Nová'")), 1);
        QCOMPARE(Evidence::ZalozKartu(QStringLiteral("krev"), true, true).shoda, m_krev);
        // Krev, Moč and Stará: the refused card added nothing.
        QCOMPARE(Pocet(QStringLiteral("karta")), 3);
        // Without the check the name is stored as given.
        QVERIFY(Evidence::ZalozKartu(QStringLiteral("Játra"), true, false).id > 0);
        const Evidence::TUlozeni hb =
            Evidence::ZalozPolozku(m_krev, {QStringLiteral("HB"), 1, 2}, true, true);
        // On a clash no key is given and `shoda` holds the key of the row in the way, here Hb.
        QCOMPARE(hb.id, -1);
        QVERIFY(hb.shoda > 0);
        // These are the outermost limits that can be stored; both have to come back exactly, to
        // the fourth decimal place.
        const Evidence::TUlozeni plt =
            Evidence::ZalozPolozku(m_krev, {QStringLiteral("Plt"), -214748.3648, 214748.3647}, true, true);
        QVERIFY(plt.id > 0);
        QCOMPARE(Dotaz(QStringLiteral(
                           "SELECT dolni_mez, horni_mez, TRIM(aktivni) FROM polozka WHERE id_polozka = %1")
                           .arg(plt.id)),
                 (QList<QVariantList>{{-214748.3648, 214748.3647, QStringLiteral("A")}}));
    }

    void mezMimoRozsah() {
        QVERIFY(Evidence::MezVRozsahu(214748.3647));
        // One ten-thousandth above the upper end is refused, although the same figure with a minus
        // sign was stored as a lower limit in registraceAUprava().
        QVERIFY(!Evidence::MezVRozsahu(214748.3648));
        QVERIFY_THROWS_EXCEPTION(
            EChyba, Evidence::ZalozPolozku(m_krev, {QStringLiteral("Plt"), 1, 300000}, true, true));
        // The first item is fine and the second is out of range, so the whole batch is refused.
        QVERIFY_THROWS_EXCEPTION(
            EChyba, Evidence::ZalozPolozky(
                        m_krev, {{QStringLiteral("A"), 1, 2}, {QStringLiteral("B"), -300000, 2}}, true));
        // Only Hb and Ery are left: neither the single item nor the good half of the batch was
        // stored.
        QCOMPARE(Pocet(QStringLiteral("polozka")), 2);
    }

    void polozkyNaraz() {
        const std::optional<QList<int>> nove = Evidence::ZalozPolozky(
            m_krev, {{QStringLiteral("Leu"), 4, 10}, {QStringLiteral("Plt"), 150, 400}}, false);
        // An empty optional would mean a clash of names, which is a normal outcome and not an
        // error.
        QVERIFY(nove);
        QCOMPARE(nove->size(), 2);
        // The keys come in the order of the items passed in, so the second one belongs to Plt.
        QCOMPARE(Id(QStringLiteral("SELECT id_polozka FROM polozka WHERE nazev = 'Plt'")), nove->at(1));
        // One name stored already: none of them.
        QVERIFY(!Evidence::ZalozPolozky(
            m_krev, {{QStringLiteral("Mono"), 1, 2}, {QStringLiteral("LEU"), 1, 2}}, true));
        // Hb, Ery, Leu and Plt. Mono was free, but it was passed together with LEU, which clashes
        // with Leu, so it was not stored either.
        QCOMPARE(Pocet(QStringLiteral("polozka")), 4);
    }

    // The second insert fails: the first one is rolled back with it, and the next change runs.
    void selhaniVraceno() {
        // The range and name checks have nothing against this name, so the failure comes from the
        // database in the middle of the batch, after Dobrá has been inserted.
        OdmitniNazev(QStringLiteral("polozka"), QStringLiteral("Zlá"));
        QVERIFY_THROWS_EXCEPTION(
            EChyba, Evidence::ZalozPolozky(
                        m_krev, {{QStringLiteral("Dobrá"), 1, 2}, {QStringLiteral("Zlá"), 1, 2}}, true));
        QCOMPARE(Pocet(QStringLiteral("polozka")), 2);
        // The name check is on, so this succeeds only if the earlier Dobrá is really gone; a
        // leftover row would turn it into a clash.
        QVERIFY(Evidence::ZalozPolozky(m_krev, {{QStringLiteral("Dobrá"), 1, 2}}, true));
        QCOMPARE(Pocet(QStringLiteral("polozka")), 3);
    }

    void selhaniCteni() {
        // Disconnecting first makes the calls below need a new connection, which cannot succeed
        // once the file has been removed. Reads and writes alike must then throw and not return
        // empty lists or -1.
        Databaze::Odpoj();
        QVERIFY(QFile::remove(m_sb->CestaDB()));
        QVERIFY_THROWS_EXCEPTION(EChyba, Evidence::AktivniOsoby());
        QVERIFY_THROWS_EXCEPTION(EChyba, Evidence::Osoba(1));
        QVERIFY_THROWS_EXCEPTION(EChyba, Evidence::PrehledKaret(Evidence::TFiltrAktivni::Vsechny));
        QVERIFY_THROWS_EXCEPTION(EChyba,
                                 Evidence::PocetShod(Evidence::TRegistr::Karta, QStringLiteral("K"), -1));
        QVERIFY_THROWS_EXCEPTION(EChyba, Evidence::UlozOsobu(-1, QStringLiteral("Jana"), true, true));
    }
};

QTEST_MAIN(TstEvidence)
#include "tst_evidence.moc"
