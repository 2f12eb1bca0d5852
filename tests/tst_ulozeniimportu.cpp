// The import's storage without a window: look-ups, a page stored whole or not at all, the header
// checked again when it is stored, and the claim on a run's measurement against another workstation.
#include "Databaze.h"
#include "Sandbox.h"
#include "UlozeniImportu.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <chrono>
#include <future>

// Exercises the import's storage class directly against a real database, with no window involved.
// Before each test a fresh sandbox database is connected and seeded, and the tests rely on the ids
// this gives: card 1, person 1, items 1 to 4 and headers 1 and 2. A test opens a run with
// ZacniBeh, works inside it and closes it with UkonciBeh, while Dotaz and Hodnoty show what is
// visible outside the run's open page. Header insertion is static and needs no run.
class TestUlozeniImportu : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;

    // Gives each stored value as "item=value", for example "2=2.25". Sorting by item and then
    // value keeps comparisons independent of storage order; the measurement's id is not part of
    // the text.
    static QStringList Hodnoty() {
        QStringList h;
        for (const QVariantList& r :
             Dotaz(QStringLiteral("SELECT id_polozka, hodnota FROM hodnota ORDER BY 1, 2")))
            h << r.value(0).toString() + u'=' + QString::number(r.value(1).toDouble());
        return h;
    }

private slots:
    void init() {
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        Databaze::Nastav({m_s->CestaSpojeni(), QStringLiteral("sysdba"), m_s->HesloDB()});
        Databaze::Pripoj();
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana', 'A')"));
        // The order matters: Hořčík gets id 1, Vápník 2, Hb 3 and HB 4, and the tests use these
        // numbers.
        for (const char* p : {"Hořčík", "Vápník", "Hb", "HB"})
            Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                                  "VALUES (1, '%1', 0, 10, 'A')")
                       .arg(QString::fromUtf8(p)));
        for (int i = 0; i < 2; ++i) // an older database may hold a header twice
            Proved(QStringLiteral(
                "INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '10:30:00')"));
    }
    void cleanup() {
        // The connection is closed before the sandbox that supplied its database path is
        // destroyed.
        Databaze::Odpoj();
        m_s.reset();
    }

    void hledani() {
        TUlozeniImportu u;
        u.ZacniBeh();
        QCOMPARE(u.NajdiKartu(QStringLiteral("Minerály")), 1);
        QCOMPARE(u.NajdiKartu(QStringLiteral("Krev")), -1);
        QCOMPARE(u.NajdiOsobu(QStringLiteral("Jana")), 1);
        QCOMPARE(u.NajdiOsobu(QStringLiteral("Petr")), -1);
        // Two headers match here, so the expected id comes from running the program's own look-up
        // SQL with literals in place of its parameters, not from a fixed number.
        QCOMPARE(u.NajdiMereni(1, QDate(2015, 3, 12), QTime(10, 30)),
                 Dotaz(QString(UlozeniImportu::SqlHledaniMereni)
                           .replace(QStringLiteral(":POsoba"), QStringLiteral("1"))
                           .replace(QStringLiteral(":PDatum"), QStringLiteral("'2015-03-12'"))
                           .replace(QStringLiteral(":PCas"), QStringLiteral("'10:30:00'")))
                     .value(0)
                     .value(0)
                     .toInt());
        QCOMPARE(u.NajdiMereni(1, QDate(2015, 3, 12), QTime(10, 31)), -1);
        QCOMPARE(u.NajdiPolozku(1, QStringLiteral("Vápník")), 2);
        QCOMPARE(u.NajdiPolozku(1, QStringLiteral("VÁPNÍK")), 2); // as the database compares
        // "Hb" and "HB" differ by case only: neither is taken from the card's items, and the database
        // finds two.
        QCOMPARE(u.NajdiPolozku(1, QStringLiteral("hb")), -1);
        // Even the exact spelling does not win: an ambiguous name gives -1, just like an unknown
        // one.
        QCOMPARE(u.NajdiPolozku(1, QStringLiteral("Hb")), -1);
        u.UkonciBeh();
    }

    void stranka_data() {
        QTest::addColumn<bool>("ulozit");
        QTest::newRow("uložena celá") << true;
        QTest::newRow("zahozena celá") << false;
    }
    void stranka() {
        QFETCH(bool, ulozit);
        // An old value of 9 lets the test tell a replaced page from an untouched one.
        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 9)"));
        TUlozeniImportu u;
        u.ZacniBeh();
        QCOMPARE(u.ZaberMereni(1), true); // it holds a value
        // The deletion belongs to the page too, so discarding the page brings "1=9" back along
        // with dropping the two new values.
        u.VymazHodnoty(1);
        u.VlozHodnotu(1, 1, 0.5);
        u.VlozHodnotu(1, 2, 2.25);
        QCOMPARE(u.Souhrn().ulozeneNaStrance, 2);
        QCOMPARE(Hodnoty(), QStringList{QStringLiteral("1=9")}); // nothing seen before the page ends
        if (ulozit)
            u.UlozStranku();
        else
            u.ZahodStranku();
        u.UkonciBeh();
        QCOMPARE(Hodnoty(), ulozit ? (QStringList{QStringLiteral("1=0.5"), QStringLiteral("2=2.25")})
                                   : QStringList{QStringLiteral("1=9")});
        // When the page ends, its count of 2 moves to the stored total or to the refused one, and
        // the page's own counter returns to 0.
        QCOMPARE(u.Souhrn().ulozene, ulozit ? 2 : 0);
        QCOMPARE(u.Souhrn().odmitnute, ulozit ? 0 : 2);
        QCOMPARE(u.Souhrn().ulozeneNaStrance, 0);
        QVERIFY(u.MereniNalezeno());
    }

    // The header is checked again when stored: a second workstation gets the first one's header.
    void vlozeniMereni() {
        // Starts as true so that the first call has to set it to false itself.
        bool nalezeno = true;
        const int nove = UlozeniImportu::VlozMereni(1, QDate(2016, 1, 2), QTime(8, 0), QString(), nalezeno);
        QVERIFY(nove > 2);
        QVERIFY(!nalezeno);
        // The same person, date and time again: the existing id comes back, the flag turns true
        // and the row count stays at 1.
        QCOMPARE(UlozeniImportu::VlozMereni(1, QDate(2016, 1, 2), QTime(8, 0), QString(), nalezeno), nove);
        QVERIFY(nalezeno);
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM mereni WHERE datum = '2016-01-02'"))
                     .value(0)
                     .value(0)
                     .toInt(),
                 1);
    }

    // Another workstation that claims the measurement waits until the run ends.
    void zaberMereniCeka() {
        TUlozeniImportu u;
        u.ZacniBeh();
        // Header 2 holds no value, hence false, yet the claim is still held until the run ends.
        QVERIFY(!u.ZaberMereni(2));
        const QString cesta = m_s->CestaSpojeni();
        const QString heslo = m_s->HesloDB();
        // The second workstation is a thread with its own named connection, since a Qt database
        // connection may be used only in the thread that created it. The path and password are
        // copied in, so the thread never touches the sandbox.
        std::future<QString> druha = std::async(std::launch::async, [cesta, heslo] {
            const QString jmeno = QStringLiteral("druha_stanice");
            QString vysledek;
            {
                // The inner block ends the life of the connection and query objects before
                // removeDatabase, which requires that none is still in use.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), jmeno);
                db.setDatabaseName(cesta);
                db.setUserName(QStringLiteral("sysdba"));
                db.setPassword(heslo);
                if (!db.open())
                    return db.lastError().text();
                db.transaction();
                QSqlQuery q(db);
                // Setting the note to itself changes no data but still needs the row for writing,
                // so it has to wait for the claim.
                vysledek = q.exec(QStringLiteral("UPDATE mereni SET poznamka = poznamka WHERE id_mereni = 2"))
                               ? QStringLiteral("ok")
                               : q.lastError().text();
                db.rollback();
                db.close();
            }
            QSqlDatabase::removeDatabase(jmeno);
            return vysledek;
        });
        // Gives the thread time to connect and reach its update; the zero-length wait below then
        // only asks whether it has finished.
        QTest::qWait(1500);
        QVERIFY(druha.wait_for(std::chrono::seconds(0)) == std::future_status::timeout);
        // The run must end before get() is called, otherwise this thread would wait for an update
        // that is itself waiting for the run.
        u.UkonciBeh();
        QCOMPARE(druha.get(), QStringLiteral("ok"));
    }
};

QTEST_MAIN(TestUlozeniImportu)
#include "tst_ulozeniimportu.moc"
