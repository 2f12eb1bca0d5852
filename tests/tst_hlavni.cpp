// Main window: start-up with and without database and libraries, ribbon and actions, status bar,
// window management and shutdown.
#include "Databaze.h"
#include "ModalniDialog.h"
#include "Nastaveni.h"
#include "Prikaz.h"
#include "Ribbon.h"
#include "Sandbox.h"
#include "Schema.h"
#include "UHlavni.h"
#include "ZachytavacZprav.h"
#include "Zpravy.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// Drives the main window from start-up to shutdown under good, missing and damaged conditions, and
// checks its actions, ribbon, status bar and child windows in between. Apart from the first test,
// each one makes a TSandbox, prepares or spoils its files, and then calls Spust(), since start-up
// reacts to what it finds at that moment. Messages shown through msgkit are read from Zpravy(),
// plain platform boxes from TZachytavacZprav, so a test can tell which way a message went. The
// small window classes act as children, and two of them log their closing in shared static lists.
class TOknoA : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Static, because the windows are gone by the time the lists are read. They are shared by all
    // windows of this class and of TOknoB, so a test must clear them before the closing it wants
    // to observe.
    static inline QStringList poradiZavreni;
    static inline QList<bool> pripojenoPriZavreni;

protected:
    // Notes the name and whether the database was still connected at the very moment of closing,
    // which cannot be found out afterwards. The base class then handles the event as usual.
    void closeEvent(QCloseEvent* e) override {
        poradiZavreni << objectName();
        pripojenoPriZavreni << Databaze::JePripojeno();
        QWidget::closeEvent(e);
    }
};

// Adds nothing of its own. It exists so that a search for TOknoA has a derived class to find, and
// it inherits the logging of its closing.
class TOknoB : public TOknoA {
    Q_OBJECT
public:
    using TOknoA::TOknoA;
};

// Not derived from TOknoA, so a search for that class must pass it over, and its closing leaves no
// entry in the lists.
class TOknoC : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class TestHlavni : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after every test function and every data row, also after a failed one, so a
    // modal window left open cannot block the next.
    void cleanup() { TestPomoc::ZavriModalniOkna(); }

    // A command's error that the command does not handle itself ends the command where it runs,
    // shown in the plain message box; nothing leaves the slot, and the next command runs.
    void chybaPrikazuZustavaVPrikazu() {
        TestPomoc::TZachytavacZprav zpravy;
        QAction akce;
        // The counter goes up before the exception, so it shows that the command was entered each
        // time and not merely that an error was shown.
        struct TOkno {
            int behu = 0;
            void Prikaz() {
                ++behu;
                throw EChyba(QStringLiteral("Disk je plný."), 28);
            }
        } okno;
        QObject kontext;
        // Spust() returns false when the command ended with an error. The last line of the test
        // checks the opposite, a command that finishes and gives true.
        QObject::connect(&akce, &QAction::triggered, &kontext,
                         [&] { QVERIFY(!Prikaz::Spust([&] { okno.Prikaz(); })); });
        akce.trigger();
        akce.trigger();
        QCOMPARE(okno.behu, 2);
        QCOMPARE(zpravy.Texty(),
                 (QStringList{QStringLiteral("Disk je plný."), QStringLiteral("Disk je plný.")}));
        QVERIFY(Prikaz::Spust([] {}));
    }

    void startBezDatabaze() {
        // The sandbox is started without PripravDatabazi(), so there is no database file. Start-up
        // must then warn once, keep the window and leave the connection closed.
        TSandbox s;
        TFormHlavni* h = s.Spust();
        QVERIFY(h->ZobrazitOkno);
        QCOMPARE(h->windowTitle(), QStringLiteral("Kalmedo - Zpracování naměřených hodnot"));
        QCOMPARE(h->rbn1->Titulek(), h->windowTitle());
        // The warning sends the user to the Servis menu, and start-up has already switched to that
        // tab.
        QCOMPARE(h->rbn1->tabText(h->rbn1->currentIndex()), QStringLiteral("Servis"));
        const QList<TZprava> z = s.Zpravy().Zpravy();
        QCOMPARE(z.size(), 1);
        QCOMPARE(z[0].druh, QStringLiteral("W"));
        QCOMPARE(z[0].titulek, QStringLiteral("Upozornění"));
        QCOMPARE(z[0].text,
                 QStringLiteral("Nebyla nalezena databáze. Proveďte vytvoření nové nebo obnovu DB ze "
                                "zálohy (Menu Servis)."));
        // An empty caption means that the message has no first button, so the user can only
        // acknowledge it with the second.
        QCOMPARE(z[0].tlacitko1, QString());
        QCOMPARE(z[0].tlacitko2, QStringLiteral("&Budiž"));
        QCOMPARE(z[0].vlastnik, QStringLiteral("FormHlavni"));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(h->sb1Panel(i)->text(), QString());
            QCOMPARE(h->sb1Panel(i)->width(), 200);
        }
        QVERIFY(!Databaze::JePripojeno());
    }

    // Every command that needs the database says once that it is missing, as the start-up does,
    // and opens nothing.
    void prikazBezDatabaze_data() {
        QTest::addColumn<QString>("akce");
        for (const char* a : {"actMereni_Prehled", "actOsoby_Prehled", "actKarty_Prehled", "actOsoba_Nova",
                              "actKarta_Nova", "actMereni_Import"})
            QTest::newRow(a) << QString::fromLatin1(a);
    }
    void prikazBezDatabaze() {
        QFETCH(QString, akce);
        TSandbox s;
        TFormHlavni* h = s.Spust();
        // Start-up has given the same warning already. Clearing it lets the check below count only
        // what the command itself said.
        s.Zpravy().Vymaz();
        TestPomoc::TZachytavacZprav boxy;
        // a dialog that opened anyway is closed, so the check below tells
        TestPomoc::NaModalnimOkne([](QWidget* w) { w->close(); }, nullptr, 500);
        QAction* a = h->Akce(akce);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(s.Zpravy().Texty(),
                 QStringList{"Nebyla nalezena databáze. Proveďte vytvoření nové nebo obnovu DB ze "
                             "zálohy (Menu Servis)."});
        QCOMPARE(s.Zpravy().Zpravy().at(0).druh, QStringLiteral("W"));
        QCOMPARE(boxy.Texty(), QStringList());
        QVERIFY(h->MdiArea()->subWindowList().isEmpty());
        QVERIFY(!Databaze::JePripojeno());
        QTest::qWait(600); // the watcher above gives up before the next test
    }

    void startSDatabazi() {
        TSandbox s;
        // Has to come before Spust(), because start-up looks for the file and connects to it.
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        QCOMPARE(s.Zpravy().Texty(), QStringList());
        QCOMPARE(h->sb1Panel(0)->text(), QStringLiteral("v. %1.%2.%3 build %4")
                                             .arg(KALMEDO_VERZE_1)
                                             .arg(KALMEDO_VERZE_2)
                                             .arg(KALMEDO_VERZE_3)
                                             .arg(KALMEDO_VERZE_4));
        // The second panel is filled from the database, so it shows the schema version only when
        // the connection succeeded.
        QCOMPARE(h->sb1Panel(1)->text(), QStringLiteral("v. DB: %1").arg(VerzeSchematu));
        QCOMPARE(h->sb1Panel(2)->text(), QString());
        QVERIFY(Databaze::JePripojeno());
        s.Zavri();
        QVERIFY(!Databaze::JePripojeno());
    }

    // A database file that the engine cannot open: the default error handling shows the engine's
    // message and the rest of start-up is skipped.
    void startSPoskozenouDatabazi() {
        TSandbox s;
        QFile smeti(s.CestaDB());
        QVERIFY(smeti.open(QIODevice::WriteOnly));
        // The file exists, so the check for a missing database passes, but 8192 letters x are no
        // database and the engine refuses to open it.
        smeti.write(QByteArray(8192, 'x'));
        smeti.close();
        TestPomoc::TZachytavacZprav boxy;
        TFormHlavni* h = s.Spust();
        QCOMPARE(boxy.Texty().size(), 1);
        // The wording belongs to the engine, so only the file name is looked for.
        QVERIFY(boxy.Texty()[0].contains(QStringLiteral("kalmedo.fdb")));
        QCOMPARE(s.Zpravy().Texty(), QStringList()); // neither a warning nor the update check
        QCOMPARE(h->sb1Panel(0)->text(), QString());
        QCOMPARE(h->sb1Panel(1)->text(), QString());
        QVERIFY(!Databaze::JePripojeno());
    }

    // The database is looked up in the current folder, the libraries beside the program.
    void startZJineSlozky() {
        TSandbox s;
        s.PripravDatabazi();
        // The database was created before the current folder is changed, so it exists but no
        // longer lies where start-up looks. The libraries are found all the same, which shows that
        // their lookup does not depend on this folder.
        QDir::setCurrent(s.Koren());
        QVERIFY(s.Spust());
        QVERIFY(Zpravy::MaDialog());
        QVERIFY(Nastaveni::JeNacteno());
        QCOMPARE(s.Zpravy().Texty().size(), 1);
        QVERIFY(s.Zpravy().Texty()[0].startsWith(QStringLiteral("Nebyla nalezena databáze.")));
        QVERIFY(!Databaze::JePripojeno());
    }

    // The column boxy lists the plain boxes in the order they appear, zobrazit says whether the
    // main window is to be shown, and zprav counts the messages that went through msgkit. The last
    // one is compared only where the sandbox was given a working msgkit.
    void startSChybejiciKnihovnou_data() {
        QTest::addColumn<QString>("pripad");
        QTest::addColumn<QStringList>("boxy");
        QTest::addColumn<bool>("zobrazit");
        QTest::addColumn<int>("zprav");
        const QString varovani =
            QStringLiteral("Nebyla nalezena databáze. Proveďte vytvoření nové nebo obnovu DB ze "
                           "zálohy (Menu Servis).");
        QTest::newRow("msgkit missing")
            << "bezMsgkit" << QStringList{"Nebyla nalezena knihovna msgkit.dll. Program bude ukončen."}
            << false << 0;
        QTest::newRow("cfgstore missing")
            << "bezCfgstore"
            << QStringList{"Nepodařilo se načíst knihovnu cfgstore.dll, program bude ukončen."} << false << 0;
        // msgkit without its exports: both are named, start-up goes on and its warning falls
        // back to the platform's box.
        QTest::newRow("msgkit without exports")
            << "msgkitBezExportu"
            << QStringList{"Nepodařilo se načíst funkci ZobrazDLGForm!",
                           "Nepodařilo se načíst funkci ZobrazAboutBox!", varovani}
            << true << 0;
        // Each function that cannot be found gets a box of its own, so the expected list has eight
        // texts in this order. As msgkit works in this case, the warning about the database goes
        // through it and makes zprav 1.
        QStringList cfg;
        for (const char* f :
             {"RegistryCtiDatum", "RegistryZapisDatum", "RegistryCtiRetezec", "RegistryZapisRetezec",
              "RegistryCtiInteger", "RegistryZapisInteger", "RegistryCtiBoolean", "RegistryZapisBoolean"})
            cfg << QStringLiteral("Nepodařilo se načíst funkci %1!").arg(QLatin1String(f));
        QTest::newRow("cfgstore without exports") << "cfgstoreBezExportu" << cfg << true << 1;
        // present but not loadable: nothing is shown and the database is not opened
        QTest::newRow("msgkit not loadable") << "msgkitNejde" << QStringList{} << true << 0;
    }

    void startSChybejiciKnihovnou() {
        QFETCH(QString, pripad);
        QFETCH(QStringList, boxy);
        QFETCH(bool, zobrazit);
        QFETCH(int, zprav);
        // These three cases bring their own msgkit or none, so the sandbox must not put a working
        // one in its place.
        const bool sDvojnikem = pripad != QLatin1String("bezMsgkit") &&
                                pripad != QLatin1String("msgkitBezExportu") &&
                                pripad != QLatin1String("msgkitNejde");
        TSandbox s(sDvojnikem);
        // The database is prepared here on purpose: only then does a closed connection at the end
        // show that start-up left it alone. The file has the right name but is not a library, so
        // it is found and fails to load.
        if (pripad == QLatin1String("msgkitNejde")) {
            s.PripravDatabazi();
            QFile smeti(s.Dlls() + "libmsgkit.so");
            QVERIFY(smeti.open(QIODevice::WriteOnly));
            smeti.write("not a library");
        }
        if (pripad == QLatin1String("bezCfgstore"))
            s.OdeberKnihovnu(QStringLiteral("cfgstore"));
        // A real library under the wrong name: it loads, but the expected functions are not in it.
        if (pripad == QLatin1String("msgkitBezExportu"))
            QVERIFY(
                QFile::copy(QStringLiteral(KALMEDO_DLLS_DIR "/libnewcheck.so"), s.Dlls() + "libmsgkit.so"));
        if (pripad == QLatin1String("cfgstoreBezExportu")) {
            // QFile::copy() does not overwrite an existing file, so the working library has to be
            // removed first.
            s.OdeberKnihovnu(QStringLiteral("cfgstore"));
            QVERIFY(
                QFile::copy(QStringLiteral(KALMEDO_DLLS_DIR "/libnewcheck.so"), s.Dlls() + "libcfgstore.so"));
        }
        TestPomoc::TZachytavacZprav zachytavac;
        TFormHlavni* h = s.Spust();
        QCOMPARE(zachytavac.Texty(), boxy);
        QCOMPARE(h->ZobrazitOkno, zobrazit);
        if (sDvojnikem)
            QCOMPARE(s.Zpravy().Texty().size(), zprav);
        if (pripad == QLatin1String("msgkitNejde")) {
            QVERIFY(!Zpravy::MaDialog());
            QVERIFY(!Databaze::JePripojeno());
        }
    }

    void akce_data() {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("popisek");
        QTest::addColumn<QString>("kategorie");
        QTest::addColumn<bool>("povolena");
        QTest::addColumn<QString>("napoveda");
        // Names the data row after the action, so a failure points straight at it. The strings are
        // plain char literals with Czech letters and are therefore read as UTF-8. Without the last
        // argument, the action is expected to have an empty status tip.
        auto r = [](const char* j, const char* p, const char* k, bool e, const char* n = "") {
            QTest::newRow(j) << QString::fromUtf8(j) << QString::fromUtf8(p) << QString::fromUtf8(k) << e
                             << QString::fromUtf8(n);
        };
        // The enabled column holds the state right after a start without a database and without
        // child windows. Overviews and imports stay enabled even so, because they report the
        // missing database themselves when triggered.
        r("actMereni_Prehled", "Přehled měření", "Mereni", true);
        r("actGraf_V_Okne", "Graf v novém okně", "Mereni", false);
        r("actMereni_Import", "Import měření", "Mereni", true);
        r("actMereni_Poznamka", "Poznámka k měření", "Mereni", false);
        r("actVymaz_Hodnoty", "Výmaz hodnoty z měření", "Mereni", false);
        r("actVymaz_Mereni", "Výmaz měření", "Mereni", false);
        r("actExport_Graf", "Graf jako obrázek", "Export", false);
        r("actExport_Hodnoty", "Hodnoty do CSV", "Export", false);
        r("actExport_Polozky", "Všechny položky do CSV", "Export", false);
        r("actExport_Zprava", "Zpráva PDF", "Export", false);
        r("actExport_Tisk", "Tisk", "Export", false);
        r("actOsoby_Prehled", "Přehled osob", "Osoby", true);
        r("actOsoba_Nova", "Nová osoba", "Osoby", true);
        r("actOsoba_Editovat", "Editovat osobu", "Osoby", false);
        r("actKarty_Prehled", "Přehled karet", "Karty", true);
        r("actKarta_Nova", "Nová karta", "Karty", true);
        r("actDatabaze_Vytvoreni", "Vytvoření databáze", "Sprava", true);
        r("actDatabaze_Zaloha", "Záloha databáze", "Sprava", true);
        r("actDatabaze_Obnova", "Obnova databáze", "Sprava", true);
        r("actNastaveni_Kontroly", "Nastavení kontroly aktualizací", "Sprava", true);
        r("actKontrola_Nove_Verze", "Kontrola nové verze", "Sprava", true);
        r("actAktualizace", "Aktualizace", "Sprava", true);
        r("actNapoveda_Help", "Nápověda", "Napoveda", true);
        r("actNapoveda_About", "O programu", "Napoveda", true);
        r("wndwcls1", "Zavřít", "Window", false, "Zavřít okno");
        r("wndwcscd1", "Kaskáda", "Window", false, "Uspořádat okna do kaskády");
        r("wndwtlhrzntl1", "Horizontálně", "Window", false, "Uspořádat okna pod sebe");
        r("wndwtlvrtcl1", "Vertikálně", "Window", false, "Uspořádat okna vedle sebe");
        r("wndwmnmzl1", "Minimalizovat vše", "Window", false, "Minimalizovat všechna okna");
        r("wndwrng1", "Uspořádat", "Window", false, "");
    }

    void akce() {
        QFETCH(QString, jmeno);
        QFETCH(QString, popisek);
        QFETCH(QString, kategorie);
        QFETCH(bool, povolena);
        QFETCH(QString, napoveda);
        TSandbox s;
        TFormHlavni* h = s.Spust();
        QAction* a = h->Akce(jmeno);
        QVERIFY(a);
        QCOMPARE(a->text(), popisek);
        QCOMPARE(a->property("category").toString(), kategorie);
        QCOMPARE(a->isEnabled(), povolena);
        QCOMPARE(a->statusTip(), napoveda);
        // Ctrl+M opens the measurement overview, F1 the help; no other command has a key
        QKeySequence klavesa;
        // The default QKeySequence is empty and equals the shortcut of an action without a key, so
        // every other row checks that no key was assigned.
        if (jmeno == QLatin1String("actMereni_Prehled"))
            klavesa = QKeySequence(Qt::CTRL | Qt::Key_M);
        else if (jmeno == QLatin1String("actNapoveda_Help"))
            klavesa = QKeySequence(Qt::Key_F1);
        QCOMPARE(a->shortcut(), klavesa);
        // the ribbon button follows the action
        auto* b = h->rbn1->findChild<QToolButton*>(QStringLiteral("btn_") + jmeno);
        QVERIFY(b);
        QCOMPARE(b->isEnabled(), povolena);
        // Flips the state in whichever direction the row allows and reads the button again. This
        // proves a lasting link and not just the same value at start-up.
        a->setEnabled(!povolena);
        QCOMPARE(b->isEnabled(), !povolena);
    }

    void ribbon() {
        TSandbox s;
        TFormHlavni* h = s.Spust();
        // Turns the ribbon into lines of text: one for each tab, then an indented one for each
        // group with its buttons. A single comparison then covers captions, grouping, order and
        // the & access keys.
        QStringList obsah;
        for (int i = 0; i < h->rbn1->count(); ++i) {
            obsah << h->rbn1->tabText(i);
            // Searches direct children only, so each group is taken from the tab page it lies on
            // and nothing nested deeper is listed.
            for (auto* sk :
                 h->rbn1->widget(i)->findChildren<TRibbonSkupina*>(QString(), Qt::FindDirectChildrenOnly)) {
                QStringList tl;
                // A button may break its caption into two lines; the break is replaced by a space
                // to compare the wording alone.
                for (QToolButton* b : TRibbon::Tlacitka(sk))
                    tl << b->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
                obsah << QStringLiteral("  ") + sk->Popisek() + QStringLiteral(": ") +
                             tl.join(QStringLiteral(", "));
            }
        }
        const QStringList ocekavano = {
            "&Měření",
            "  Přehled: &Přehled měření, &Graf v novém okně",
            "  Měření: &Import měření, &Poznámka k měření",
            "  Výmaz hodnot: Vý&maz hodnoty z měření, &Výmaz měření",
            "  Export: Graf jako &obrázek, Hodnoty do &CSV, Všech&ny položky do CSV, Zpráva P&DF, &Tisk",
            "  Okna: &Zavřít, &Kaskáda, &Vertikálně, &Minimalizovat vše, &Uspořádat, &Horizontálně",
            "Nastavení",
            "  Osoby: &Přehled osob, &Nová osoba, &Editovat osobu",
            "  Karty a položky: &Přehled karet, &Nová karta",
            "Servis",
            "  Správa databáze: &Vytvoření databáze, &Záloha databáze, &Obnova databáze",
            "  Aktualizace: &Nastavení kontroly aktualizací, &Kontrola nové verze, &Aktualizace",
            "  Nápověda: &Nápověda, &O programu",
        };
        QCOMPARE(obsah, ocekavano);
        QVERIFY(h->rbn1->TlacitkoNapovedy());
        QVERIFY(!h->windowIcon().isNull() || !h->actMereni_Prehled->icon().isNull());
        QVERIFY(h->actMereni_Prehled->icon().availableSizes().contains(QSize(32, 32)));
        QVERIFY(h->actMereni_Prehled->icon().availableSizes().contains(QSize(16, 16)));
    }

    // The program has its own icon, every MDI window one of its own, and every icon is drawn at
    // the pixel ratio of the screen (the same picture as one drawn at the doubled size).
    void ikony() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        QVERIFY(!h->windowIcon().isNull());
        QVERIFY(QFile::exists(QStringLiteral(":/ikony/kalmedo.svg")));
        // These commands open their windows only with a database, which is why one was prepared
        // above.
        h->actOsoby_Prehled->trigger();
        h->actKarty_Prehled->trigger();
        h->actMereni_Prehled->trigger();
        const QList<QMdiSubWindow*> okna = h->MdiArea()->subWindowList();
        QCOMPARE(okna.size(), 3);
        // Starts with the program's icon and grows with each window, so every icon is compared
        // with all those before it. A repeated cacheKey would mean that two of them share one
        // icon.
        QList<qint64> klice{h->windowIcon().cacheKey()};
        for (QMdiSubWindow* o : okna) {
            const QIcon ikona = o->widget()->windowIcon();
            QVERIFY2(!ikona.isNull(), qPrintable(o->widget()->objectName()));
            QVERIFY2(!klice.contains(ikona.cacheKey()), qPrintable(o->widget()->objectName()));
            // The frame has to show the icon of the widget inside it, not one of its own.
            QCOMPARE(o->windowIcon().cacheKey(), ikona.cacheKey());
            klice << ikona.cacheKey();
        }
        for (const QIcon& ikona : {h->windowIcon(), okna.at(0)->widget()->windowIcon()}) {
            // 16 logical pixels at ratio 2.0 give a pixmap of 32 x 32 real pixels, which still
            // reports a size of 16 x 16 independent of the device.
            const QPixmap dvojite = ikona.pixmap(QSize(16, 16), 2.0);
            QCOMPARE(dvojite.deviceIndependentSize().toSize(), QSize(16, 16));
            QCOMPARE(dvojite.size(), QSize(32, 32));
            // Images in different formats do not compare as equal, so both sides are converted to
            // the same one.
            QImage ostre = dvojite.toImage().convertToFormat(QImage::Format_ARGB32);
            ostre.setDevicePixelRatio(1.0);
            QCOMPARE(ostre,
                     ikona.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
            // not empty: some pixels are drawn
            const QImage obraz = dvojite.toImage();
            // Counts the pixels that are not fully transparent. More than 512 of the 1024 must be
            // drawn, because two empty pictures would also have passed the comparison above.
            int kreseb = 0;
            for (int y = 0; y < obraz.height(); ++y)
                for (int x = 0; x < obraz.width(); ++x)
                    kreseb += qAlpha(obraz.pixel(x, y)) > 0;
            QVERIFY(kreseb > 32 * 32 / 2);
        }
        // the desktop gets the same picture as PNG sizes (installed beside the drawing)
        for (const char* n : {"16x16", "32x32", "48x48", "256x256"})
            QVERIFY2(
                !QImage(QStringLiteral(KALMEDO_IKONY_DIR "/%1/cz.brenvik.Kalmedo.png").arg(QLatin1String(n)))
                     .isNull(),
                n);
    }

    // The panel shows what follows the first bar, or the whole text when there is none. "a|b|c" is
    // cut once and gives "b|c".
    void zobrazHint_data() {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("panel");
        QTest::newRow("whole") << "Cascade"
                               << "Cascade";
        QTest::newRow("long part") << "Krátká|Dlouhá nápověda"
                                   << "Dlouhá nápověda";
        QTest::newRow("first bar only") << "a|b|c"
                                        << "b|c";
        QTest::newRow("empty") << ""
                               << "";
    }

    void zobrazHint() {
        QFETCH(QString, hint);
        QFETCH(QString, panel);
        TSandbox s;
        TFormHlavni* h = s.Spust();
        // Puts something in the panel first, so that the row with an empty hint proves the panel
        // is cleared and was not simply empty from the start.
        h->sb1Panel(3)->setText(QStringLiteral("x"));
        QStatusTipEvent udalost(hint);
        // sendEvent() handles the event before it returns, so the panel can be read on the next
        // line.
        QApplication::sendEvent(h, &udalost);
        QCOMPARE(h->sb1Panel(3)->text(), panel);
        // the window commands carry their hints to the ribbon
        QCOMPARE(h->rbn1->findChild<QToolButton*>(QStringLiteral("btn_wndwcscd1"))->statusTip(),
                 QStringLiteral("Uspořádat okna do kaskády"));
    }

    void najdiAZavriOkna() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        h->resize(900, 600);
        h->show();
        int index = -1;
        // A search that finds nothing has to leave index at -1.
        QVERIFY(!h->NajdiOkno(TOknoA::staticMetaObject, index));
        QCOMPARE(index, -1);
        QVERIFY(!h->wndwcscd1->isEnabled());

        // The frame returned by PridejOkno() is what gets shown, not the widget inside it. The
        // name is set beforehand, as the closing log uses it.
        auto pridej = [h](QWidget* w, const char* jmeno) {
            w->setObjectName(QLatin1String(jmeno));
            h->PridejOkno(w)->show();
        };
        // Created in the order c, b, a, which gives them the indexes 0, 1 and 2 used by the
        // searches below.
        pridej(new TOknoC, "c");
        pridej(new TOknoB, "b");
        pridej(new TOknoA, "a");
        QVERIFY(h->NajdiOkno(TOknoA::staticMetaObject, index));
        QCOMPARE(index, 1); // derived class counts, first in creation order
        QVERIFY(h->NajdiOkno(TOknoC::staticMetaObject, index));
        QCOMPARE(index, 0);
        QCOMPARE(h->NajdiOkno<TOknoB>()->objectName(), QStringLiteral("b"));
        for (QAction* a :
             {h->wndwcls1, h->wndwcscd1, h->wndwtlhrzntl1, h->wndwtlvrtcl1, h->wndwmnmzl1, h->wndwrng1})
            QVERIFY(a->isEnabled());

        // Vertical tiling puts the windows side by side: the same top edge, with x growing in
        // creation order. The horizontal one stacks them, so there the left edge is shared and y
        // grows.
        h->wndwtlvrtcl1->trigger();
        const auto okna = h->MdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(okna[0]->y(), okna[1]->y());
        QVERIFY(okna[0]->x() < okna[1]->x());
        h->wndwtlhrzntl1->trigger();
        QCOMPARE(okna[0]->x(), okna[1]->x());
        QVERIFY(okna[0]->y() < okna[1]->y());
        h->wndwmnmzl1->trigger();
        for (auto* o : okna)
            QVERIFY(o->isMinimized());

        // The lists are static and may hold entries from other tests.
        TOknoA::poradiZavreni.clear();
        TOknoA::pripojenoPriZavreni.clear();
        h->ZavriVsechnaOkna();
        // Closing goes through the indexes 2, 1, 0, that is a, b, c. The window c is a TOknoC and
        // logs nothing, so two names remain.
        QCOMPARE(TOknoA::poradiZavreni, (QStringList{"a", "b"})); // from the highest index down
        QVERIFY(h->MdiArea()->subWindowList().isEmpty());
        // The command may be disabled a little later than the last window closes, so the state is
        // polled.
        QTRY_VERIFY(!h->wndwcscd1->isEnabled());
    }

    // Shutdown closes every child while the connection is still open, then the connection.
    void ukonceni() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        for (const char* j : {"x", "y"}) {
            auto* w = new TOknoA;
            w->setObjectName(QLatin1String(j));
            h->PridejOkno(w)->show();
        }
        // Cleared just before the main window closes, so the lists hold the entries of this
        // shutdown alone.
        TOknoA::poradiZavreni.clear();
        TOknoA::pripojenoPriZavreni.clear();
        h->close();
        // y was added second and closes first, the same order from the highest index down as in
        // ZavriVsechnaOkna().
        QCOMPARE(TOknoA::poradiZavreni, (QStringList{"y", "x"}));
        // One entry for each window: both still had the connection while closing, as a child that
        // saves or releases data at that point would need.
        QCOMPARE(TOknoA::pripojenoPriZavreni, (QList<bool>{true, true}));
        QVERIFY(!Databaze::JePripojeno());
        // Shutdown also lets go of both libraries, so the next start in the same process has to
        // load them again.
        QVERIFY(!Zpravy::MaDialog());
        QVERIFY(!Nastaveni::JeNacteno());
    }
};

QTEST_MAIN(TestHlavni)
#include "tst_hlavni.moc"
