// The program on a Firebird server: the server goes away under the running program and comes back.
#include "Databaze.h"
#include "Import.h"
#include "Sandbox.h"
#include "TestSoubory.h"
#include "UHlavni.h"
#include "UOsoba.h"
#include "VlastniServer.h"
#include "VytvoreniDB.h"
#include "Zpravy.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Stops the server when the import tells its first refused value (inside the page).
TVlastniServer* g_zastavit = nullptr;
TMsgkitDvojnik* g_zpravy = nullptr;
void ZastavPriOdmitnuti(int32_t poradi) {
    if (g_zastavit &&
        g_zpravy->Zpravy().value(poradi).text.startsWith(QStringLiteral("Nepodařilo se převést")))
        std::exchange(g_zastavit, nullptr)->Zastav();
}
} // namespace

class TestServer : public QObject {
    Q_OBJECT

private slots:
    // Server stopped while the program runs: the next command shows one clear message and the
    // connection is closed; the command after the server is back reconnects by itself.
    void preruseneSpojeni_data() {
        QTest::addColumn<QString>("prikaz");
        QTest::newRow("look-up") << "ZjistiIdOsoby";
        QTest::newRow("insert") << "ZalozOsobu";
        QTest::newRow("version") << "VerzeDB";
    }
    void preruseneSpojeni() {
        QFETCH(QString, prikaz);
        TVlastniServer server;
        QVERIFY(server.Spust());
        TSandbox s;
        s.PripravDatabazi();
        s.PouzijServer(server.Server());
        TFormHlavni* h = s.Spust();
        QVERIFY(Databaze::JePripojeno());
        QCOMPARE(Databaze::Parametry().Cesta, server.Server().Cesta(s.CestaDB()));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana', 'A')"));
        s.Zpravy().Vymaz();

        // the command's outcome: true when it reached the database
        const std::function<bool()> spust = [&]() -> bool {
            if (prikaz == QLatin1String("ZjistiIdOsoby"))
                return ZjistiIdOsoby(QStringLiteral("Jana")) == 1;
            if (prikaz == QLatin1String("ZalozOsobu")) {
                int id = -1;
                ZalozOsobu(id, QStringLiteral("Petr"));
                return id > 0;
            }
            return h->VerzeDB() == VerzeSchematu;
        };

        QVERIFY(server.Zastav());
        for (int pokus = 0; pokus < 2; ++pokus) { // the second while the server is still away
            QVERIFY(!spust());
            const QStringList texty = s.Zpravy().Texty();
            QCOMPARE(texty.size(), 2);
            QCOMPARE(texty.at(0), Zpravy::TextPreruseni);
            QVERIFY(!texty.at(1).trimmed().isEmpty());
            QVERIFY(!Databaze::JePripojeno());
            QVERIFY(!QApplication::overrideCursor());
            s.Zpravy().Vymaz();
        }

        QVERIFY(server.Spust());
        QVERIFY(spust());
        QCOMPARE(s.Zpravy().Texty(), QStringList());
        QVERIFY(Databaze::JePripojeno());
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM osoba"))[0][0].toInt(),
                 prikaz == QLatin1String("ZalozOsobu") ? 2 : 1);
    }

    // The server goes away in the middle of an import of two pages: the run ends there with one
    // message, no register dialog opens on a look-up that could not be made, nothing of the page is
    // stored.
    void preruseneSpojeniBehemImportu() {
        TVlastniServer server;
        QVERIFY(server.Spust());
        TSandbox s;
        s.PripravDatabazi();
        s.PouzijServer(server.Server());
        s.Spust();
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
        Proved(
            QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '10:30:00')"));
        for (const char* p : {"Hořčík", "Vápník"})
            Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                                  "VALUES (1, '%1', 0, 10, 'A')")
                       .arg(QString::fromUtf8(p)));
        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 2, 9.5)"));
        // The first value is no number: the server stops at its message, before the second.
        QString text = QStringDecoder("windows-1250")
                           .decode(TestPomoc::Precti(QStringLiteral(KALMEDO_TEST_DATA "/report_cz.htm")));
        QVERIFY(text.contains(QStringLiteral(">0,86<")));
        text.replace(QStringLiteral(">0,86<"), QStringLiteral(">x<"));
        const QByteArray stranka = QStringEncoder("windows-1250").encode(text);
        const QString archiv = s.Koren() + QStringLiteral("import.zip");
        QVERIFY(TestPomoc::VytvorZip(archiv, {{"a.htm", stranka}, {"b.htm", stranka}}));

        QStringList dialogy;
        QTimer hlidka;
        hlidka.setInterval(10);
        connect(&hlidka, &QTimer::timeout, &hlidka, [&dialogy] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
                dialogy << QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        hlidka.start();
        s.Zpravy().Vymaz();
        g_zastavit = &server;
        g_zpravy = &s.Zpravy();
        s.Zpravy().PriZprave(&ZastavPriOdmitnuti);
        s.Zpravy().ZaradOdpoved(7); // already imported: do not stop
        s.Zpravy().ZaradOdpoved(6); // replace it
        TImport(nullptr, s.AppDir() + QStringLiteral("temp/")).Importuj(archiv);
        s.Zpravy().PriZprave(nullptr);
        hlidka.stop();

        QCOMPARE(s.Zpravy().Texty(),
                 (QStringList{QStringLiteral("Toto měření je již importováno. Přejete si přerušit?"),
                              QStringLiteral("Přejete si nahradit toto měření?"),
                              QStringLiteral("Nepodařilo se převést hodnotu: x na číslo."),
                              Zpravy::TextPreruseni +
                                  QStringLiteral("\nZpracování přerušeno\nŽádná stránka nebyla uložena.")}));
        QCOMPARE(dialogy, QStringList());
        QVERIFY(server.Spust());
        Databaze::Odpoj();
        QCOMPARE(Dotaz(QStringLiteral("SELECT id_polozka, hodnota FROM hodnota")).size(), 1);
    }

    // Backup and restore work on a local file: for a database on a server they refuse at once,
    // naming the server's tools; no window closes and the connection stays.
    void zalohaAObnovaOdmitnuty_data() {
        QTest::addColumn<QString>("prikaz");
        QTest::addColumn<QString>("text");
        QTest::newRow("backup")
            << "actDatabaze_Zaloha"
            << "Databáze je uložena na serveru. Zálohu databáze proveďte nástroji serveru "
               "Firebird (gbak nebo nbackup).";
        QTest::newRow("restore")
            << "actDatabaze_Obnova"
            << "Databáze je uložena na serveru. Obnovu databáze proveďte nástroji serveru "
               "Firebird (gbak).";
    }
    void zalohaAObnovaOdmitnuty() {
        QFETCH(QString, prikaz);
        QFETCH(QString, text);
        TVlastniServer server;
        QVERIFY(server.Spust());
        TSandbox s;
        s.PripravDatabazi();
        s.PouzijServer(server.Server());
        TFormHlavni* h = s.Spust();
        QVERIFY(Databaze::JePripojeno());
        h->PridejOkno(new QWidget)->show();
        s.Zpravy().Vymaz();
        h->findChild<QAction*>(prikaz)->trigger();
        const QList<TZprava> z = s.Zpravy().Zpravy();
        QCOMPARE(z.size(), 1);
        QCOMPARE(z[0].druh, QStringLiteral("W"));
        QCOMPARE(z[0].text, text);
        QCOMPARE(h->MdiArea()->subWindowList().size(), 1);
        QVERIFY(Databaze::JePripojeno());
        QCOMPARE(TestPomoc::Obsah(s.Zalohy()), QStringList());
    }
};

QTEST_MAIN(TestServer)
#include "tst_server.moc"
