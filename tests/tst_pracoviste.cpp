// Two workstations on one database: the program (workstation A or B) and a second connection of
// this test process standing for the other workstation, each in transactions of its own.
#include "Databaze.h"
#include "HtmlCombo.h"
#include "Import.h"
#include "Sandbox.h"
#include "TestSoubory.h"
#include "UHlavni.h"
#include "UMereniPrehled.h"
#include "UOsoba.h"
#include "Zpravy.h"

#include <QDate>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <functional>

namespace {

// The other workstation: its own attachment to the sandbox's database.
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

} // namespace

class TestPracoviste : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { s_priZprave = nullptr; }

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

        QCOMPARE(s.Zpravy().Texty(),
                 (QStringList{"Toto měření je již importováno. Přejete si přerušit?",
                              "Přejete si nahradit toto měření?",
                              "Nepodařilo se převést hodnotu: x na číslo.", "Zpracování dokončeno."}));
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
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Adam', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Krev', 'A')"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                              "VALUES (1, 'Hemoglobin', 0, 10, 'A')"));
        Proved(
            QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '08:00:00')"));
        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 5)"));

        TDruhaStanice b(s);
        QVERIFY(b.Db().transaction());
        QVERIFY(b.Proved(QStringLiteral("UPDATE mereni SET poznamka = 'po kontrole' WHERE id_mereni = 1")));

        TDotaz q;
        QVERIFY(Zpravy::ProvedZmenu(nullptr, q,
                                    {QStringLiteral("DELETE from hodnota WHERE id_mereni = :PMereni")},
                                    {{QStringLiteral("PMereni"), 1}}, QStringLiteral("nesmí selhat")));
        QVERIFY(b.Db().commit());

        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM hodnota"))[0][0].toInt(), 0);
        QCOMPARE(Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 1"))[0][0].toString(),
                 QStringLiteral("po kontrole"));
        QCOMPARE(s.Zpravy().Texty(), QStringList());
    }
};

QTEST_MAIN(TestPracoviste)
#include "tst_pracoviste.moc"
