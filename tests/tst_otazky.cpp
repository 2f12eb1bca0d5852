// Questions whose "Ano" replaces data default to "Ne": Enter on them keeps what is stored. (The
// database creation and the overview's deletions are checked where those commands are tested.)
#include "Import.h"
#include "ModalniDialog.h"
#include "Sandbox.h"
#include "TestSoubory.h"

#include <QTest>

class TestOtazky : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TestPomoc::ZavriModalniOkna(); }

    // A page of a measurement already stored: "Přejete si nahradit toto měření?" answered by Enter
    // leaves its values as they were.
    void nahrazeniMereniEnterem() {
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
        Proved(
            QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '10:30:00')"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                              "VALUES (1, 'Vápník', 0, 10, 'A')"));
        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 9.5)"));
        const QString archiv = s.Koren() + QStringLiteral("import.zip");
        QVERIFY(TestPomoc::VytvorZip(
            archiv, {{"report.htm", TestPomoc::Precti(QStringLiteral(KALMEDO_TEST_DATA "/report_cz.htm"))}}));

        s.Zpravy().Vymaz();
        s.Zpravy().ZaradOdpoved(7); // already imported: do not stop
        s.Zpravy().ZaradEnter();    // replace it?
        TImport(nullptr, s.AppDir() + QStringLiteral("temp/")).Importuj(archiv);

        const QList<TZprava> z = s.Zpravy().Zpravy();
        QVERIFY(z.size() >= 2);
        QCOMPARE(z[0].vychozi, QStringLiteral("1"));
        QCOMPARE(z[1].text, QStringLiteral("Přejete si nahradit toto měření?"));
        QCOMPARE(z[1].vychozi, QStringLiteral("2"));
        QCOMPARE(s.Zpravy().PocetNevyuzitychOdpovedi(), 0);
        const QList<QVariantList> hodnoty = Dotaz(QStringLiteral("SELECT id_polozka, hodnota FROM hodnota"));
        QCOMPARE(hodnoty.size(), 1);
        QCOMPARE(hodnoty[0][0].toInt(), 1);
        QCOMPARE(hodnoty[0][1].toDouble(), 9.5);
    }
};

QTEST_MAIN(TestOtazky)
#include "tst_otazky.moc"
