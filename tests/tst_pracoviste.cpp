// Two workstations on one database: the program (workstation A or B) and a second connection of
// this test process standing for the other workstation, each in transactions of its own.
#include "Databaze.h"
#include "HlidaniCekani.h"
#include "HtmlCombo.h"
#include "Import.h"
#include "MereniData.h"
#include "Mujedit.h"
#include "Sandbox.h"
#include "TestSoubory.h"
#include "UHlavni.h"
#include "UKarta.h"
#include "UMereniPrehled.h"
#include "UOsoba.h"
#include "Zpravy.h"

#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <functional>
#include <thread>

namespace {

// The other workstation: its own attachment to the sandbox's database.
// A person with one measurement holding one value of one item (all identifiers 1).
void JednoMereni() {
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Adam', 'A')"));
    Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Krev', 'A')"));
    Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                          "VALUES (1, 'Hemoglobin', 0, 10, 'A')"));
    Proved(QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '08:00:00')"));
    Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 5)"));
}

class TDruhaStanice {
public:
    explicit TDruhaStanice(const TSandbox& s) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), Jmeno);
        db.setDatabaseName(s.CestaSpojeni());
        db.setUserName(QStringLiteral("sysdba"));
        db.setPassword(s.HesloDB());
        if (!db.open())
            qFatal("second workstation: %s", qPrintable(db.lastError().text()));
    }
    ~TDruhaStanice() {
        {
            QSqlDatabase db = QSqlDatabase::database(Jmeno, false);
            if (db.isOpen())
                db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(Jmeno);
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(Jmeno, false); }

    // Each read in a transaction of its own, as the program's reads are.
    QStringList Cti(const QString& sql) const {
        QSqlQuery q(Db());
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        QStringList radky;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString().trimmed();
            radky << r.join(QLatin1Char(' '));
        }
        return radky;
    }
    bool Proved(const QString& sql) const {
        QSqlQuery q(Db());
        if (q.exec(sql))
            return true;
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }

private:
    static inline const QString Jmeno = QStringLiteral("druha_stanice");
};

std::function<void(int)> s_priZprave;
void PriZprave(int32_t poradi) {
    if (s_priZprave)
        s_priZprave(poradi);
}

// The values grid of the overview (the values of its current item), newest first.
QStringList Hodnoty(TFormMereniPrehled* f) {
    while (f->dsHodnoty->canFetchMore())
        f->dsHodnoty->fetchMore();
    QStringList p;
    for (int r = 0; r < f->dsHodnoty->rowCount(); ++r)
        p << f->dsHodnoty->record(r).value(QStringLiteral("hodnota")).toString();
    return p;
}

const QString HodnotyMereni1 =
    QStringLiteral("SELECT p.nazev, h.hodnota FROM hodnota h JOIN polozka p ON p.id_polozka = h.id_polozka "
                   "WHERE h.id_mereni = 1 ORDER BY p.nazev");

// A change as a window makes it: the data unit changes and rolls back on failure, the window tells
// the failure with `text` and the detail. True when committed.
bool ZmenaOkna(const std::function<void()>& zmena, const QString& text) {
    try {
        zmena();
        return true;
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(nullptr, text, chyba);
        return false;
    }
}

} // namespace

class TestPracoviste : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        s_priZprave = nullptr;
        HlidaniCekani::NastavMez(HlidaniCekani::VychoziMezSekundy * 1000);
    }

    // A imports a page while B reads the measurement: in the middle of the page B still sees the
    // measurement as it was before the page (the old values of a replaced measurement too); the
    // page's deletion and values appear together when the page is done.
    void importVidiDruhaStanice() {
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
        Proved(
            QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '10:30:00')"));
        for (const char* p : {"Hořčík", "Vápník", "Sodík"})
            Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                                  "VALUES (1, '%1', 0, 10, 'A')")
                       .arg(QString::fromUtf8(p)));
        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 2, 9.5)"));

        // The worked example with a third row; the second row's value is no number, so the page
        // stops for a message between its first and its last value.
        QString text = QStringDecoder("windows-1250")
                           .decode(TestPomoc::Precti(QStringLiteral(KALMEDO_TEST_DATA "/report_cz.htm")));
        const QString konec = QStringLiteral("<TD class=td align=middle>2,35</TD></TR></table>");
        QVERIFY(text.contains(konec));
        text.replace(konec, QStringLiteral("<TD class=td align=middle>x</TD></TR><TR class=rw><TD class=td "
                                           "align=middle>Sodík</TD><TD class=td align=middle>1 - 2</TD><TD "
                                           "class=td align=middle>1,5</TD></TR></table>"));
        const QString archiv = s.Koren() + QStringLiteral("import.zip");
        QVERIFY(TestPomoc::VytvorZip(archiv, {{"report.htm", QStringEncoder("windows-1250").encode(text)}}));

        TDruhaStanice b(s);
        QCOMPARE(b.Cti(HodnotyMereni1), QStringList{QStringLiteral("Vápník 9.5")});

        QStringList uprostred;
        s_priZprave = [&](int poradi) {
            if (s.Zpravy().Zpravy().value(poradi).text.startsWith(QStringLiteral("Nepodařilo se převést")))
                uprostred = b.Cti(HodnotyMereni1);
        };
        s.Zpravy().Vymaz(); // also drops the message hook: set it after
        s.Zpravy().PriZprave(PriZprave);
        s.Zpravy().ZaradOdpoved(7); // already imported: do not stop
        s.Zpravy().ZaradOdpoved(6); // replace it
        TImport(nullptr, s.AppDir() + QStringLiteral("temp/")).Importuj(archiv);
        s.Zpravy().PriZprave(nullptr);

        QCOMPARE(
            s.Zpravy().Texty(),
            (QStringList{"Toto měření je již importováno. Přejete si přerušit?",
                         "Přejete si nahradit toto měření?", "Nepodařilo se převést hodnotu: x na číslo.",
                         "Zpracování dokončeno.\nUloženo hodnot: 2, neuloženo hodnot: 1.\nPoložky s jinou normou "
                         "než v registru: Hořčík, Sodík"}));
        QCOMPARE(uprostred, QStringList{QStringLiteral("Vápník 9.5")});
        QCOMPARE(b.Cti(HodnotyMereni1), (QStringList{"Hořčík 0.86", "Sodík 1.5"}));
    }

    // B has "Přehled měření" open while A stores values: "Filtrovat" shows what A committed, never
    // what A has not committed yet, and does not wait for A.
    void filtrovatUkazujePotvrzene() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        const QString datum = QDate::currentDate().toString(Qt::ISODate);
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Adam', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Krev', 'A')"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                              "VALUES (1, 'Hemoglobin', 0, 10, 'A')"));
        for (const char* cas : {"08:00:00", "09:00:00", "10:00:00"})
            Proved(QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '%1', '%2')")
                       .arg(datum, QLatin1String(cas)));
        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 5)"));

        h->actMereni_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormMereniPrehled>();
        QVERIFY(f);
        QCOMPARE(Hodnoty(f), QStringList{QStringLiteral("5")});

        TDruhaStanice a(s);
        QVERIFY(a.Proved(
            QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (2, 1, 6)")));
        QVERIFY(a.Db().transaction());
        QVERIFY(a.Proved(
            QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (3, 1, 7)")));

        f->btnFiltrovat->click();
        QCOMPARE(Hodnoty(f), (QStringList{"6", "5"}));

        QVERIFY(a.Db().commit());
        f->btnFiltrovat->click();
        QCOMPARE(Hodnoty(f), (QStringList{"7", "6", "5"}));
        QCOMPARE(s.Zpravy().Texty(), QStringList());
    }

    // A registers a person while B stores one at the same moment (between A's insert and the
    // read-back of its identifier): A's dialogs and import get A's own row, not B's.
    void noveIdJeVlastni() {
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        // B's insert, committed on its own, right after every insert of A's name
        Proved(QStringLiteral("CREATE TRIGGER druha_stanice FOR osoba ACTIVE AFTER INSERT POSITION 10 AS "
                              "BEGIN IF (NEW.jmeno = 'Jana') THEN IN AUTONOMOUS TRANSACTION DO "
                              "INSERT INTO osoba (jmeno, aktivni) VALUES ('Petr', 'A'); END"));
        int id = -1;
        QVERIFY(ZalozOsobu(id, QStringLiteral("Jana")));
        QCOMPARE(s.Zpravy().Texty(), QStringList());
        const auto radky = Dotaz(QStringLiteral("SELECT id_osoba, jmeno FROM osoba ORDER BY id_osoba"));
        QCOMPARE(radky.size(), 2);
        QCOMPARE(radky[0][1].toString(), QStringLiteral("Jana"));
        QCOMPARE(radky[1][1].toString(), QStringLiteral("Petr"));
        QCOMPARE(id, radky[0][0].toInt());
    }

    // A deletes a measurement's values while B edits its note, B's change not yet committed: both
    // finish without waiting on each other, and nothing of the other's work is lost.
    void mazaniAPoznamka() {
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        JednoMereni();

        TDruhaStanice b(s);
        QVERIFY(b.Db().transaction());
        QVERIFY(b.Proved(QStringLiteral("UPDATE mereni SET poznamka = 'po kontrole' WHERE id_mereni = 1")));

        QVERIFY(ZmenaOkna([] { TMereniData().VymazHodnotyMereni(1); }, QStringLiteral("nesmí selhat")));
        QVERIFY(b.Db().commit());

        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM hodnota"))[0][0].toInt(), 0);
        QCOMPARE(Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 1"))[0][0].toString(),
                 QStringLiteral("po kontrole"));
        QCOMPARE(s.Zpravy().Texty(), QStringList());
    }

    // Both workstations register the same new name at once: B has stored it (uncommitted) when A,
    // whose dialog found the name free, saves. A waits for B and then finds B's row, so the dialog
    // refuses the name; past the bound A gives up with the lock message. The import's registration
    // of a person takes B's row instead. One row in every case.
    void stejnyNovyZaznam_data() {
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<int>("mez");
        QTest::addColumn<int>("drziB");
        QTest::addColumn<QStringList>("zpravy");
        const QStringList existuje{QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu.")};
        QTest::newRow("osoba") << "osoba" << 20000 << 800 << existuje;
        QTest::newRow("karta") << "karta" << 20000 << 800 << existuje;
        QTest::newRow("osoba z importu") << "import" << 20000 << 800 << QStringList();
        QTest::newRow("B drží déle než mez")
            << "osoba" << 500 << 4000 << QStringList{"Nepořadilo se uložit data", "*"};
    }
    void stejnyNovyZaznam() {
        QFETCH(QString, tabulka);
        QFETCH(int, mez);
        QFETCH(int, drziB);
        QFETCH(QStringList, zpravy);
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        HlidaniCekani::NastavMez(mez);
        const bool importem = tabulka == QLatin1String("import");
        if (importem)
            tabulka = QStringLiteral("osoba");
        const QString sloupec =
            tabulka == QLatin1String("osoba") ? QStringLiteral("jmeno") : QStringLiteral("nazev");

        // B: the registration's steps as another workstation's program runs them.
        QSemaphore pripraveno;
        QString chybaB;
        const QString cesta = s.CestaSpojeni();
        const QString heslo = s.HesloDB();
        std::thread stanice([&] {
            {
                QSqlDatabase db =
                    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("stanice_b"));
                db.setDatabaseName(cesta);
                db.setUserName(QStringLiteral("sysdba"));
                db.setPassword(heslo);
                const bool otevreno = db.open();
                QSqlQuery q(db);
                if (!otevreno || !db.transaction() ||
                    !q.exec(QStringLiteral(
                        "UPDATE verze SET verze = verze WHERE id_verze = (SELECT min(id_verze) "
                        "FROM verze)")) ||
                    !q.exec(
                        QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'Jana'").arg(tabulka, sloupec)) ||
                    !q.next() || q.value(0).toInt() != 0 ||
                    !q.exec(QStringLiteral("INSERT INTO %1 (%2, aktivni) VALUES ('Jana', 'A')")
                                .arg(tabulka, sloupec)))
                    chybaB = db.lastError().text() + q.lastError().text();
                pripraveno.release();
                std::this_thread::sleep_for(std::chrono::milliseconds(drziB));
                if (chybaB.isEmpty() && !db.commit())
                    chybaB = db.lastError().text();
                q = QSqlQuery();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("stanice_b"));
        });
        pripraveno.acquire();

        // A: the dialog's check (B's row is not committed yet), then saving.
        QElapsedTimer cas;
        cas.start();
        int id = -2;
        if (importem) {
            // The import's look-up found no such person; the user said to register it.
            QVERIFY(ZalozOsobu(id, QStringLiteral("Jana"), true));
        } else if (tabulka == QLatin1String("osoba")) {
            TFormOsoba f(nullptr);
            f.meJmeno->setText(QStringLiteral("Jana"));
            QVERIFY(f.KontrolaUdaju());
            f.UlozData();
            id = f.ID;
        } else {
            TFormKarta f(nullptr);
            f.meNazev->setText(QStringLiteral("Jana"));
            QVERIFY(f.KontrolaUdaju());
            f.UlozData();
            id = f.ID;
        }
        const qint64 cekani = cas.elapsed();
        stanice.join();
        QVERIFY2(chybaB.isEmpty(), qPrintable(chybaB));

        // A waited for B (or for the bound when B held longer).
        QVERIFY2(cekani >= std::min(mez, drziB) / 2, qPrintable(QString::number(cekani)));
        QCOMPARE(
            Dotaz(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'Jana'").arg(tabulka, sloupec))[0][0]
                .toInt(),
            1);
        QCOMPARE(id, importem ? Dotaz(QStringLiteral("SELECT id_osoba FROM osoba"))[0][0].toInt() : -1);
        QStringList texty = s.Zpravy().Texty();
        if (zpravy.value(1) == QLatin1String("*")) {
            QVERIFY2(texty.size() == 2, qPrintable(texty.join('|')));
            QVERIFY2(texty[1].contains(Databaze::TextKonfliktuZamku), qPrintable(texty[1]));
            texty[1] = QStringLiteral("*");
        }
        QCOMPARE(texty, zpravy);
    }

    // B changes a row and keeps its transaction open; A's change of the same row waits for it
    // only as long as the bound allows, then ends with the lock-conflict message; the connection
    // stays usable, and once B committed A's next attempt goes through.
    void cekaniNaZamekMaMez_data() {
        QTest::addColumn<QString>("zmenaB");
        QTest::addColumn<QString>("zmenaA");
        QTest::addColumn<QString>("stav");
        QTest::addColumn<QString>("poB");
        QTest::addColumn<QString>("poA");
        QTest::newRow("poznámka proti poznámce") << "UPDATE mereni SET poznamka = 'B' WHERE id_mereni = 1"
                                                 << "poznamka"
                                                 << "SELECT poznamka FROM mereni WHERE id_mereni = 1"
                                                 << "B"
                                                 << "A";
        QTest::newRow("mazání hodnot proti úpravě hodnoty")
            << "UPDATE hodnota SET hodnota = 6 WHERE id_mereni = 1"
            << "mazani"
            << "SELECT count(*) || '/' || coalesce(max(hodnota), 0) FROM hodnota"
            << "1/6.0000"
            << "0/0.0000";
    }
    void cekaniNaZamekMaMez() {
        QFETCH(QString, zmenaB);
        QFETCH(QString, zmenaA);
        QFETCH(QString, stav);
        QFETCH(QString, poB);
        QFETCH(QString, poA);
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        JednoMereni();
        constexpr int mez = 700;
        HlidaniCekani::NastavMez(mez);

        TDruhaStanice b(s);
        QVERIFY(b.Db().transaction());
        QVERIFY(b.Proved(zmenaB));

        // A's change as the measurement overview makes it, through the measurements' data unit.
        const auto zmena = [zmenaA] {
            TMereniData data;
            if (zmenaA == QLatin1String("poznamka"))
                data.UlozPoznamku(1, QStringLiteral("A"));
            else
                data.VymazHodnotyMereni(1);
        };
        QElapsedTimer cas;
        cas.start();
        QVERIFY(!ZmenaOkna(zmena, QStringLiteral("Změna se nepodařila.")));
        const qint64 cekani = cas.elapsed();
        QVERIFY2(cekani >= mez && cekani < 30000, qPrintable(QString::number(cekani)));
        const QStringList texty = s.Zpravy().Texty();
        QVERIFY(!texty.isEmpty());
        QCOMPARE(texty.first(), QStringLiteral("Změna se nepodařila."));
        QVERIFY2(texty.join(QLatin1Char('|')).contains(Databaze::TextKonfliktuZamku),
                 qPrintable(texty.join('|')));
        QVERIFY(!Databaze::Preruseno());

        QVERIFY(b.Db().commit());
        QCOMPARE(Dotaz(stav)[0][0].toString(), poB);
        s.Zpravy().Vymaz();
        QVERIFY(ZmenaOkna(zmena, QStringLiteral("nesmí selhat")));
        QCOMPARE(s.Zpravy().Texty(), QStringList());
        QCOMPARE(b.Cti(stav), QStringList{poA});
    }
};

QTEST_MAIN(TestPracoviste)
#include "tst_pracoviste.moc"
