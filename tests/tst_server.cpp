// The program on a Firebird server: the server goes away under the running program and comes back.
#include "Databaze.h"
#include "Sandbox.h"
#include "TestSoubory.h"
#include "UHlavni.h"
#include "UOsoba.h"
#include "VlastniServer.h"
#include "VytvoreniDB.h"
#include "Zpravy.h"

#include <QAction>
#include <QMdiArea>
#include <QTest>
#include <functional>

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
