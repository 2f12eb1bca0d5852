// Database: the query object, creating the database with its full schema, reading the version.
#include "Databaze.h"
#include "ModalniDialog.h"
#include "Sandbox.h"
#include "Schema.h"
#include "UHlavni.h"
#include "VytvoreniDB.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QSettings>
#include <QTest>

namespace {
// Takes column i of each row as text. A row with fewer columns gives an empty string, because
// value() never reads past the end. simplified() removes the padding of fixed-width system names
// and a trailing space, so results compare equal to plain literals.
QStringList Sloupec(const QList<QVariantList>& radky, int i = 0) {
    QStringList s;
    for (const auto& r : radky)
        s << r.value(i).toString().simplified();
    return s;
}
// A message's first line: a question may name on further lines what it is about.
QString PrvniRadek(const QString& text) {
    // A text without a line break comes back whole, so one-line and longer messages can be
    // compared the same way.
    return text.section(u'\n', 0, 0);
}
} // namespace

// The tests that need a database build a TSandbox, call PripravDatabazi for an existing one or
// leave it out to start with none, then call Spust. Messages are recorded by s.Zpravy(), which
// also holds the answers queued for questions, so an answer has to be queued before the command
// that asks. Results are then read back with SQL rather than taken from the program's own word.
class TestDatabaze : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function and data row, also after a failed one. A failed
    // check returns from its function at once, so a modal window could otherwise stay open into
    // the next test.
    void cleanup() { TestPomoc::ZavriModalniOkna(); }

    void pozicniParametry_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("prevedeno");
        QTest::addColumn<QStringList>("jmena");
        // Names are listed without the colon and in the order of the question marks: the first
        // mark belongs to PJmeno, the second to PId.
        QTest::newRow("two") << "SELECT * FROM osoba WHERE jmeno = :PJmeno AND id_osoba <> :PId"
                             << "SELECT * FROM osoba WHERE jmeno = ? AND id_osoba <> ?"
                             << QStringList{"PJmeno", "PId"};
        // A colon inside single or double quotes is part of the text. Only :PAno, outside them,
        // becomes a mark, so one name is listed although three colons occur.
        QTest::newRow("literal and quoted name")
            << "SELECT ':PNe', \"a:b\" FROM t WHERE x=:PAno"
            << "SELECT ':PNe', \"a:b\" FROM t WHERE x=?" << QStringList{"PAno"};
        // A repeated name is listed once for each mark, since binding by position needs a value
        // for every one of them.
        QTest::newRow("same twice") << ":PA + :PA"
                                    << "? + ?" << QStringList{"PA", "PA"};
        // Neither colon is followed by a name, so the statement stays as it was and the list is
        // empty.
        QTest::newRow("no name after colon") << "x :: y"
                                             << "x :: y" << QStringList{};
    }

    void pozicniParametry() {
        QFETCH(QString, sql);
        QFETCH(QString, prevedeno);
        QFETCH(QStringList, jmena);
        QStringList nalezena;
        // The call fills nalezena while it translates, so the names can be compared only after it.
        QCOMPARE(PrevedNaPozicni(sql, nalezena), prevedeno);
        QCOMPARE(nalezena, jmena);
    }

    // One query object goes through the insert, the select, the failures and the reconnection on
    // purpose: what it keeps between statements is part of the test.
    void dotaz() {
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        TDotaz q;
        // The entries are lines of a single statement, not two statements.
        q.SQL = {"INSERT INTO osoba (jmeno, aktivni)", "VALUES (:PJmeno, :PAktivni)"};
        q.NastavParam(QStringLiteral("pjmeno"),
                      QStringLiteral("Řehoř Žák")); // names match without regard to case
        q.NastavParam(QStringLiteral("PAktivni"), QStringLiteral("A"));
        q.Proved();
        // The committed row has to outlive the two rollbacks further down; the counts of 1 at the
        // end depend on it.
        Databaze::Commit();
        QVERIFY(!q.JeOtevren());

        // PJmeno is not set again: the value given for the insert, under the name "pjmeno",
        // survives the change of SQL and is found here.
        q.SQL = {"SELECT id_osoba, jmeno, aktivni FROM osoba WHERE jmeno = :PJmeno"};
        q.Otevri();
        QVERIFY(q.JeOtevren());
        // Opening already stands on the first row, so its fields are read without a call to Dalsi.
        // As just one row matches, the first Dalsi below returns false.
        QVERIFY(!q.Eof());
        QCOMPARE(q.Pole(QStringLiteral("aktivni")).toString(),
                 QStringLiteral("A")); // CHAR(1) without padding
        QCOMPARE(q.Pole(QStringLiteral("JMENO")).toString(), QStringLiteral("Řehoř Žák"));
        QCOMPARE(q.Pole(QStringLiteral("id_osoba")).toInt(), 1);
        QVERIFY(!q.Dalsi());
        q.Zavri();
        QVERIFY(!q.JeOtevren());

        // a parameter that was not set, a failing statement, a rolled-back insert
        q.VymazParametry();
        // The SQL still contains :PJmeno, which now has no value. Opening has to throw instead of
        // quietly searching for null.
        QVERIFY_THROWS_EXCEPTION(EChyba, q.Otevri());
        q.SQL = {"INSERT INTO neni (x) VALUES (1)"};
        try {
            q.Proved();
            QFAIL("statement should fail");
        } catch (const EChyba& e) {
            // The engine turns unquoted names into capitals, so the table written as "neni" is
            // reported as NENI.
            QVERIFY(e.Zprava().contains(QStringLiteral("NENI")));
            // The detail is the message, a space and the error number, in this order.
            QCOMPARE(e.Detail(), e.Zprava() + QLatin1Char(' ') + QString::number(e.Cislo()));
            Databaze::Rollback();
        }
        q.SQL = {"INSERT INTO osoba (jmeno, aktivni) VALUES ('Zrušená', 'A')"};
        q.Proved();
        // The insert itself succeeded, so the count below stays at 1 only if the rollback really
        // removes the row.
        Databaze::Rollback();
        QCOMPARE(Dotaz("SELECT count(*) FROM osoba")[0][0].toInt(), 1);

        // a closed connection opens again on the next access while the file exists
        Databaze::Odpoj();
        // The same object is used across the disconnection; opening it has to bring the connection
        // back without an explicit call. The alias gives the count a name for Pole to find.
        q.SQL = {"SELECT count(*) as pocet FROM osoba"};
        q.Otevri();
        QCOMPARE(q.Pole(QStringLiteral("pocet")).toInt(), 1);
        q.Zavri();
    }

    // The engine's common failures are told in Czech, its own text following as the detail; any
    // other failure keeps the engine's text alone.
    void ceskeChybyStroje_data() {
        // An empty "cesky" marks a failure that has no Czech wording and must come through
        // unchanged.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("cesky");
        QTest::addColumn<QString>("puvodni"); // a part of the engine's own text
        // The column jmeno holds 80 characters and the text has 81, one more than fits.
        QTest::newRow("příliš dlouhý text")
            << QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('%1', 'A')").arg(QString(81, u'x'))
            << "Text je delší, než databáze u tohoto údaje dovoluje."
            << "string right truncation";
        // The character has no place in WIN1250, so the engine fails when converting the text,
        // before its length matters.
        QTest::newRow("znak mimo WIN1250")
            << "INSERT INTO osoba (jmeno, aktivni) VALUES ('中', 'A')"
            << "Text obsahuje znak, který databáze v kódování WIN1250 nedokáže uložit."
            << "transliterate";
        QTest::newRow("jiná chyba") << "INSERT INTO neni (x) VALUES (1)" << QString() << "NENI";
    }
    void ceskeChybyStroje() {
        QFETCH(QString, sql);
        QFETCH(QString, cesky);
        QFETCH(QString, puvodni);
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        TDotaz q;
        q.SQL = {sql};
        try {
            q.Proved();
            QFAIL("statement should fail");
        } catch (const EChyba& e) {
            // The rollback comes before the checks, because a failed check leaves the function and
            // would leave the transaction open.
            Databaze::Rollback();
            QVERIFY2(e.Zprava().contains(puvodni), qPrintable(e.Zprava()));
            // Without a Czech wording the label "Podrobnosti:" must be missing too. With one, the
            // message has to start with the Czech sentence, and the engine's text follows on the
            // next line after the label.
            if (cesky.isEmpty())
                QVERIFY(!e.Zprava().contains(QStringLiteral("Podrobnosti:")));
            else
                QVERIFY2(e.Zprava().startsWith(cesky + QStringLiteral("\nPodrobnosti: ")),
                         qPrintable(e.Zprava()));
        }
    }

    // Texts the engine gives for a lock conflict or a lost connection, which a test cannot provoke
    // with one embedded user.
    void ceskyTextChyby_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cesky");
        const QString zamek = QStringLiteral(
            "Záznam právě mění jiné spojení s databází (konflikt zámků). Zkuste to znovu později.");
        const QString spojeni = QStringLiteral("Spojení s databází bylo přerušeno.");
        // One text carries several engine phrases joined by dashes, yet a single Czech sentence
        // has to come out.
        QTest::newRow("konflikt zámků")
            << "lock conflict on no wait transaction - deadlock - update conflicts "
               "with concurrent update - concurrent transaction number is 12"
            << zamek;
        QTest::newRow("ztracené spojení") << "connection lost to database" << spojeni;
        // A lost connection is worded in more than one way by the engine; both wordings lead to
        // the same sentence.
        QTest::newRow("chyba čtení ze spojení") << "Error reading data from the connection." << spojeni;
        // This text mentions string truncation but is about a number. It must not be reported as a
        // text that is too long, so it is expected back unchanged.
        QTest::newRow("přetečení čísla")
            << "arithmetic exception, numeric overflow, or string truncation - numeric value is out of range"
            << QString();
    }
    void ceskyTextChyby() {
        QFETCH(QString, text);
        QFETCH(QString, cesky);
        QCOMPARE(Databaze::CeskyTextChyby(text),
                 cesky.isEmpty() ? text : cesky + QStringLiteral("\nPodrobnosti: ") + text);
    }

    // PripravDatabazi is left out, so the command starts with no database. The test then reads the
    // new one's system tables and compares them with the full expected schema, and last inserts
    // rows to see the generators and the sorting at work.
    void vytvoreni() {
        TSandbox s;
        TFormHlavni* h = s.Spust();
        // An open window is needed to show that creation without a question leaves windows alone.
        h->PridejOkno(new QWidget)->show();
        // Messages from the start of the program are dropped, so the count below covers the
        // creation alone.
        s.Zpravy().Vymaz();
        h->actDatabaze_VytvoreniExecute();
        const QList<TZprava> z = s.Zpravy().Zpravy();
        QCOMPARE(z.size(), 1);                             // no question without a file
        QCOMPARE(h->MdiArea()->subWindowList().size(), 1); // and no window closed
        QCOMPARE(z[0].druh, QStringLiteral("I"));
        QCOMPARE(z[0].titulek, QStringLiteral("Informace"));
        QCOMPARE(z[0].text, QStringLiteral("Databáze úspěšně vytvořena."));
        QVERIFY(QFile::exists(s.CestaDB()));
        QVERIFY(Databaze::JePripojeno());
        // the status bar shows the versions of the program and of the new database
        QVERIFY(h->sb1Panel(0)->text().startsWith(QStringLiteral("v. ")));
        QCOMPARE(h->sb1Panel(1)->text(), QStringLiteral("v. DB: %1").arg(VerzeSchematu));
        // overrideCursor() returns null when no override is set, so this shows that a busy cursor
        // was not left behind.
        QVERIFY(!QApplication::overrideCursor());

        const auto hlavicka = Dotaz("SELECT MON$PAGE_SIZE, MON$SQL_DIALECT FROM MON$DATABASE");
        QCOMPARE(hlavicka[0][0].toInt(), 4096);
        QCOMPARE(hlavicka[0][1].toInt(), 3);
        QCOMPARE(Dotaz("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")[0][0].toString().trimmed(),
                 QStringLiteral("WIN1250"));

        // One list serves three checks: each table has a generator and an insert trigger of the
        // same name. It is in alphabetical order because the queries sort by name.
        const QStringList tabulky = {"HISTORIE", "HODNOTA", "KARTA", "MERENI", "OSOBA", "POLOZKA", "VERZE"};
        QCOMPARE(Sloupec(Dotaz("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                               "ORDER BY 1")),
                 tabulky);
        QCOMPARE(Sloupec(Dotaz(
                     "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1")),
                 tabulky);
        // Triggers whose names begin with HISTORIE_ are left out. The trigger HISTORIE itself
        // stays in, as STARTING WITH takes the underscore literally and not as a wildcard.
        const auto spoustece = Dotaz("SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, "
                                     "RDB$TRIGGER_SEQUENCE, RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS "
                                     "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$TRIGGER_NAME NOT STARTING WITH "
                                     "'HISTORIE_' ORDER BY 1");
        QCOMPARE(Sloupec(spoustece, 0), tabulky);
        QCOMPARE(Sloupec(spoustece, 1), tabulky);
        // Every one of these triggers must also have position 0 and not be switched off, which an
        // inactive flag of 0 says.
        for (const auto& t : spoustece) {
            QCOMPARE(t[2].toInt(), 1); // before insert
            QCOMPARE(t[3].toInt(), 0);
            QCOMPARE(t[4].toInt(), 0);
        }

        // columns: table.column type(length,scale) null, in order of declaration
        const auto sloupce = Dotaz(
            "SELECT TRIM(rf.RDB$RELATION_NAME) || '.' || TRIM(rf.RDB$FIELD_NAME) || ' ' || f.RDB$FIELD_TYPE "
            "|| '/' || COALESCE(f.RDB$CHARACTER_LENGTH, 0) || '/' || f.RDB$FIELD_SCALE || "
            "IIF(rf.RDB$NULL_FLAG = 1, ' not null', '') || ' ' || COALESCE(TRIM(c.RDB$COLLATION_NAME), '') "
            "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "LEFT JOIN RDB$COLLATIONS c ON c.RDB$COLLATION_ID = COALESCE(rf.RDB$COLLATION_ID, "
            "f.RDB$COLLATION_ID) AND c.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
            "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME AND r.RDB$SYSTEM_FLAG = 0 "
            "ORDER BY rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION");
        // Tables go by name and columns by position, so a new column has to be added here at its
        // exact place. For example "HODNOTA.HODNOTA 8/0/-4 not null" reads: type code 8, no
        // character length, four decimal places, null refused. Text columns end with their
        // collation.
        const QStringList ocekavane = {
            "HISTORIE.ID_HISTORIE 8/0/0 not null",
            "HISTORIE.PORADI 8/0/0",
            "HISTORIE.CAS 35/0/0 not null",
            "HISTORIE.STANICE 37/80/0 WIN_CZ",
            "HISTORIE.UZIVATEL_OS 37/80/0 WIN_CZ",
            "HISTORIE.UZIVATEL_DB 37/63/0 WIN_CZ",
            "HISTORIE.DRUH 37/40/0 not null WIN_CZ",
            "HISTORIE.ID_OSOBA 8/0/0",
            "HISTORIE.POPIS 37/1000/0 WIN_CZ",
            "HISTORIE.STARY 37/30000/0 WIN_CZ",
            "HISTORIE.NOVY 37/30000/0 WIN_CZ",
            "HISTORIE.PREDCHOZI_HASH 37/64/0 WIN_CZ",
            "HISTORIE.HASH 37/64/0 WIN_CZ",
            "HODNOTA.ID_HODNOTA 8/0/0 not null",
            "HODNOTA.ID_MERENI 8/0/0 not null",
            "HODNOTA.ID_POLOZKA 8/0/0 not null",
            "HODNOTA.HODNOTA 8/0/-4 not null",
            "HODNOTA.NORMA_DOLNI 8/0/-4",
            "HODNOTA.NORMA_HORNI 8/0/-4",
            "HODNOTA.NORMA_TEXT 37/80/0 WIN_CZ",
            "KARTA.ID_KARTA 8/0/0 not null",
            "KARTA.NAZEV 37/80/0 not null WIN_CZ",
            "KARTA.AKTIVNI 14/1/0 WIN_CZ",
            "MERENI.ID_MERENI 8/0/0 not null",
            "MERENI.ID_OSOBA 8/0/0 not null",
            "MERENI.DATUM 12/0/0 not null",
            "MERENI.CAS 13/0/0 not null",
            "MERENI.POZNAMKA 37/120/0 WIN_CZ",
            "OSOBA.ID_OSOBA 8/0/0 not null",
            "OSOBA.JMENO 37/80/0 not null WIN_CZ",
            "OSOBA.AKTIVNI 14/1/0 WIN_CZ",
            "POLOZKA.ID_POLOZKA 8/0/0 not null",
            "POLOZKA.ID_KARTA 8/0/0 not null",
            "POLOZKA.NAZEV 37/80/0 not null WIN_CZ",
            "POLOZKA.DOLNI_MEZ 8/0/-4 not null",
            "POLOZKA.HORNI_MEZ 8/0/-4 not null",
            "POLOZKA.AKTIVNI 14/1/0 WIN_CZ",
            "VERZE.ID_VERZE 8/0/0 not null",
            "VERZE.VERZE 8/0/0 not null",
            "VERZE.DATUM 12/0/0",
        };
        // For a column without a collation the query leaves a space at the end; Sloupec removes
        // it, which is why the expected lines have none.
        QCOMPARE(Sloupec(sloupce), ocekavane);

        // the look-ups' indexes, as created by the upgrade to version 3
        QStringList indexy;
        for (const auto& r :
             Dotaz("SELECT TRIM(RDB$INDEX_NAME) || ' ' || TRIM(RDB$RELATION_NAME) FROM RDB$INDICES "
                   "WHERE RDB$INDEX_NAME STARTING WITH 'IX_' ORDER BY 1"))
            indexy << r[0].toString();
        QCOMPARE(indexy, QStringList({"IX_HODNOTA_MERENI HODNOTA", "IX_HODNOTA_POLOZKA HODNOTA",
                                      "IX_MERENI_OSOBA MERENI", "IX_POLOZKA_KARTA POLOZKA"}));

        const auto verze = Dotaz("SELECT id_verze, verze, datum FROM verze ORDER BY id_verze");
        // The table has one row for each version from 2 on, so the identifier is the version less
        // one: row 1 holds 2 and row 5 holds 6.
        const QList<int> cisla = {2, 3, 4, 5, 6};
        QCOMPARE(verze.size(), cisla.size());
        for (int i = 0; i < cisla.size(); ++i) {
            QCOMPARE(verze[i][0].toInt(), i + 1);
            QCOMPARE(verze[i][1].toInt(), cisla[i]);
            QCOMPARE(verze[i][2].toDate(), QDate::currentDate());
        }
        // The last version recorded has to be the one the program expects; otherwise a new
        // database would look outdated or too new.
        QCOMPARE(h->VerzeDB(), VerzeSchematu);

        // the first row of every table gets identifier 1 from its generator
        Proved("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')");
        // No person has been inserted yet, so the schema accepts a measurement whose id_osoba
        // points to no row.
        Proved("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '10:30:00')");
        Proved("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES (1, 'Hořčík', "
               "0.75, 1.05, 'A')");
        // Both identifiers rely on the inserts above having received 1 from their generators.
        Proved("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 0.86)");
        for (const char* t : {"karta", "mereni", "polozka", "hodnota"})
            QCOMPARE(Dotaz(QStringLiteral("SELECT id_%1 FROM %1").arg(QLatin1String(t)))[0][0].toInt(), 1);

        // identifiers from the generators; a supplied one is kept; Czech sorting ("ch" after "h")
        Proved("INSERT INTO osoba (jmeno, aktivni) VALUES ('Hrubý', 'A')");
        Proved("INSERT INTO osoba (jmeno, aktivni) VALUES ('Chaloupka', 'A')");
        // The supplied 40 does not move the generator: Hrubý and Chaloupka got 1 and 2, and
        // Čermák, inserted after this row, gets 3.
        Proved("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (40, 'Adámek', 'A')");
        Proved("INSERT INTO osoba (jmeno, aktivni) VALUES ('Čermák', 'A')");
        const auto osoby = Dotaz("SELECT id_osoba, jmeno FROM osoba ORDER BY jmeno");
        QCOMPARE(Sloupec(osoby, 1), (QStringList{"Adámek", "Čermák", "Hrubý", "Chaloupka"}));
        // The identifiers follow the order by name, so each one is tied to its person: Adámek 40,
        // Čermák 3, Hrubý 1, Chaloupka 2.
        QCOMPARE(Sloupec(osoby, 0), (QStringList{"40", "3", "1", "2"}));
    }

    void vytvoreniPresExistujici_data() {
        QTest::addColumn<int>("odpoved");
        QTest::newRow("no") << 7;
        // Closing the question without choosing a button must count as a refusal, exactly as "Ne"
        // does.
        QTest::newRow("closed without a button") << 1;
        QTest::newRow("yes") << 6;
    }

    void vytvoreniPresExistujici() {
        QFETCH(int, odpoved);
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        // The row is a marker: a count of 1 afterwards means the old database is still there, 0
        // means a new one took its place.
        Proved("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana', 'A')");
        h->PridejOkno(new QWidget)->show();
        s.Zpravy().Vymaz();
        // The question appears and is answered inside the command below, so the answer has to be
        // waiting already.
        s.Zpravy().ZaradOdpoved(odpoved);
        h->actDatabaze_VytvoreniExecute();
        const QList<TZprava> z = s.Zpravy().Zpravy();
        QCOMPARE(z[0].druh, QStringLiteral("Q"));
        QCOMPARE(PrvniRadek(z[0].text),
                 QStringLiteral("Opravdu chcete vymazat a vytvořit prázdnou databázi?"));
        QCOMPARE(z[0].tlacitko1, QStringLiteral("&Ano"));
        QCOMPARE(z[0].tlacitko2, QStringLiteral("&Ne"));
        QCOMPARE(z[0].vychozi, QStringLiteral("2")); // Enter answers "Ne"
        // the question names the database it deletes
        QVERIFY2(z[0].text.section(u'\n', 1, 1) ==
                     QStringLiteral("Databáze: ") +
                         (TSandbox::NaServeru() ? s.CestaSpojeni() : QDir::toNativeSeparators(s.CestaDB())),
                 qPrintable(z[0].text));
        if (odpoved == 6) {
            // The question is skipped and the rest joined, so an unexpected extra message shows
            // its text when the comparison fails.
            QCOMPARE(s.Zpravy().Texty().mid(1).join("|"), QStringLiteral("Databáze úspěšně vytvořena."));
            QCOMPARE(z[1].text, QStringLiteral("Databáze úspěšně vytvořena."));
            QVERIFY(h->MdiArea()->subWindowList().isEmpty());
            QCOMPARE(Dotaz("SELECT count(*) FROM osoba")[0][0].toInt(), 0);
        } else {
            // After a refusal nothing may have changed: no second message, the window still open,
            // the connection alive and the row in place.
            QCOMPARE(z.size(), 1);
            QCOMPARE(h->MdiArea()->subWindowList().size(), 1);
            QVERIFY(Databaze::JePripojeno());
            QCOMPARE(Dotaz("SELECT count(*) FROM osoba")[0][0].toInt(), 1);
        }
    }

    // Enter on the question keeps the database: its default button is "Ne".
    void enterDatabaziNevymaze() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        Proved("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana', 'A')");
        s.Zpravy().Vymaz();
        // Unlike a queued answer code, this goes through the default button, so it would catch a
        // default changed to "Ano".
        s.Zpravy().ZaradEnter();
        h->actDatabaze_VytvoreniExecute();
        QCOMPARE(s.Zpravy().Zpravy().size(), 1);
        // No answer left over proves that the question really took the Enter.
        QCOMPARE(s.Zpravy().PocetNevyuzitychOdpovedi(), 0);
        QCOMPARE(Dotaz("SELECT count(*) FROM osoba")[0][0].toInt(), 1);
        if (!TSandbox::NaServeru())
            QVERIFY(QDir(s.Zalohy()).entryList({"*.zip"}, QDir::Files).isEmpty()); // nothing was backed up
    }

    void vytvoreniSelze_data() {
        QTest::addColumn<QString>("pripad");
        // The expected messages without the last one, which is a detail whose wording is not fixed
        // here.
        QTest::addColumn<QStringList>("texty");
        QTest::newRow("old file not deletable")
            << "adresar"
            << QStringList{"Opravdu chcete vymazat a vytvořit prázdnou databázi?",
                           "Nepodařilo se vymazat původní databázi."};
        // Without the folder there is no database file either, so no question is asked and the
        // first step of creation fails.
        QTest::newRow("no Data folder") << "bezData" << QStringList{"Nepořadilo se krok: 1"};
    }

    void vytvoreniSelze() {
        QFETCH(QString, pripad);
        QFETCH(QStringList, texty);
        if (pripad == QLatin1String("adresar") && TSandbox::NaServeru())
            QSKIP("a folder in place of the local database file; a server deletes through the engine");
        // The obstacle is set up before the program starts. A folder at the database's path passes
        // for an existing database, which brings up the question, but it cannot be removed as a
        // file.
        TSandbox s;
        if (pripad == QLatin1String("adresar"))
            QVERIFY(QDir().mkpath(s.CestaDB() +
                                  QStringLiteral("/obsah"))); // a folder cannot be deleted as a file
        else
            QVERIFY(QDir(s.Data()).removeRecursively());
        TFormHlavni* h = s.Spust();
        s.Zpravy().Vymaz();
        // Queued for both cases, though only the one with the folder asks; in the other the answer
        // stays unused.
        s.Zpravy().ZaradOdpoved(6);
        h->actDatabaze_VytvoreniExecute();
        QStringList dostal;
        for (const QString& t : s.Zpravy().Texty())
            dostal << PrvniRadek(t);
        // One message more than listed is expected. The size is checked before takeLast, which
        // shortens the list and must not be called on an empty one.
        QCOMPARE(dostal.size(), texty.size() + 1);
        const QString detail = dostal.takeLast();
        QCOMPARE(dostal, texty);
        QVERIFY(!detail.isEmpty());
        QCOMPARE(s.Zpravy().Zpravy().last().druh, QStringLiteral("W"));
        // The busy cursor has to be gone after a failure as well as after a success.
        QVERIFY(!QApplication::overrideCursor());
    }

    // The administrator's password comes from the settings and is never part of a message; a
    // quote in it does not change the statement. (The embedded engine takes any password; the test
    // server's has a quote of its own.)
    void hesloZNastaveni() {
        TSandbox s;
        const QString heslo = TSandbox::NaServeru() ? s.HesloDB() : QStringLiteral("ta'jne");
        // Without a quote in the password the test would pass and prove nothing about quoting.
        QVERIFY(heslo.contains(QLatin1Char('\'')));
        {
            // The inner block destroys the settings object, which writes the value out before the
            // program starts and reads it.
            QSettings nastaveni(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                                QStringLiteral("Kalmedo"));
            nastaveni.setValue(QStringLiteral("db_heslo"), heslo);
        }
        TFormHlavni* h = s.Spust();
        QCOMPARE(Databaze::Parametry().Heslo, heslo);
        h->actDatabaze_VytvoreniExecute();
        // Success is checked first: it shows that the quoted password got through, and that there
        // is at least one message for the loop below to search.
        QVERIFY(s.Zpravy().Texty().contains(QStringLiteral("Databáze úspěšně vytvořena.")));
        for (const QString& t : s.Zpravy().Texty())
            QVERIFY(!t.contains(heslo));
    }

    // Deleting through the engine, as a database on a server is deleted.
    void smazaniPresStroj() {
        TSandbox s;
        s.PripravDatabazi();
        const Databaze::TParametry p{s.CestaSpojeni(), QStringLiteral("sysdba"), s.HesloDB()};
        // Called directly, without the main window and its question. The path is the connection's,
        // so the same test works for a local file and for a server.
        SmazDatabazi(p.Cesta, p.Uzivatel, p.Heslo);
        QVERIFY(!QFile::exists(s.CestaDB()));
        // Deleting a database that no longer exists must be reported as an error and not pass
        // silently.
        QVERIFY_THROWS_EXCEPTION(EChyba, SmazDatabazi(p.Cesta, p.Uzivatel, p.Heslo));
    }

    // Goes through what the version can be: current, newer than the program, 0 for an empty table
    // and -1 when it cannot be read.
    void verzeDB() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        QCOMPARE(h->VerzeDB(), VerzeSchematu);
        Proved(QStringLiteral("INSERT INTO verze (verze, datum) VALUES (%1, '2030-01-01')")
                   .arg(VerzeSchematu + 1));
        // A version above the program's own is returned as it is, not cut down to the one the
        // program knows.
        QCOMPARE(h->VerzeDB(), VerzeSchematu + 1);
        Proved("DELETE FROM verze");
        QCOMPARE(h->VerzeDB(), 0);
        Proved("DROP TABLE verze");
        // Cleared just before the failing call, so the two messages counted below come from it
        // alone.
        s.Zpravy().Vymaz();
        QCOMPARE(h->VerzeDB(), -1);
        const QStringList texty = s.Zpravy().Texty();
        QCOMPARE(texty.size(), 2);
        QCOMPARE(texty[0], QStringLiteral("Nepořadilo se zjistit verzi databáze."));
        // The second message passes on the engine's text, recognised by the name of the missing
        // table.
        QVERIFY(texty[1].contains(QStringLiteral("VERZE")));
    }
};

// The tests open windows, so a QApplication is needed, and this macro creates it. The moc file is
// included below because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestDatabaze)
#include "tst_databaze.moc"
