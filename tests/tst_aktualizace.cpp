// Update check, help and about box of the main window, against the real newcheck library with its
// version file kept in the sandbox; and the help document that the build makes.
#include "Knihovny.h"
#include "ModalniDialog.h"
#include "Sandbox.h"
#include "Schema.h"
#include "UHlavni.h"
#include "Zpravy.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "Ribbon.h"

using namespace TestPomoc;

namespace {

// The group under which newcheck keeps this program's settings. NastavKontrolu writes under it and
// nastaveniKontroly reads from it, so both must use the same name.
const QString Produkt = QStringLiteral("Kalmedo");
// These texts are compared whole with the recorded messages, so a change of wording, an accent or
// the final full stop in the program must be made here too.
const QString NovaVerze = QStringLiteral("Na webu je nová verze programu.");
const QString PosledniVerze = QStringLiteral("Používáte poslední verzi programu.");
const QString ChybiKnihovna = QStringLiteral("Nepodařilo se načíst knihovnu newcheck.dll.");
const QString ChybiNastaveni = QStringLiteral("Nepodařilo se načíst funkci Nastavení kontroly.");

// A QSettings can be neither copied nor moved. Returning it works because C++17 builds the unnamed
// object directly in the caller's variable; a named local returned from here would not compile.
QSettings NastaveniNewchecku() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                     QStringLiteral("newcheck"));
}

QString Verze4() {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(KALMEDO_VERZE_1)
        .arg(KALMEDO_VERZE_2)
        .arg(KALMEDO_VERZE_3)
        .arg(KALMEDO_VERZE_4);
}

} // namespace

// Every test gets a fresh sandbox from init(). The state of newcheck has to be arranged before
// Spust(), because the start-up check already runs inside it. Tests that look at one command clear
// the recorded messages after the start, so that what remains belongs to that command alone.
class TestAktualizace : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_sb;

    // The help viewer as the tests see it: what was asked to open, under which cursor.
    QList<QUrl> m_otevreno;
    // One entry for each opened address, in the same order as m_otevreno: the shape of the
    // override cursor, or -1 when none was set.
    QList<int> m_kurzoryPriOtevreni;

    // newcheck in the sandbox, its settings pointing at a version file in the sandbox with
    // `obsah` (nothing written when empty: the file is missing).
    void NastavKontrolu(bool kontrolovat, const QByteArray& obsah) {
        m_sb->PridejKnihovnu(QStringLiteral("newcheck"));
        const QString soubor = m_sb->Koren() + QStringLiteral("verze.txt");
        // Removed first, so that an empty `obsah` means a missing file even if the method is
        // called again in the same sandbox.
        QFile::remove(soubor);
        if (!obsah.isEmpty()) {
            QFile f(soubor);
            // A failed check here leaves only this method: the test is marked as failed, but its
            // caller runs on.
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(obsah), obsah.size());
        }
        QSettings s = NastaveniNewchecku();
        s.beginGroup(Produkt);
        s.setValue(QStringLiteral("kontrolovat"), kontrolovat);
        // The version file is given as a file: URL in the setting that otherwise holds a web
        // address, so the check needs no network.
        s.setValue(QStringLiteral("adresa"), QUrl::fromLocalFile(soubor).toString());
        s.endGroup();
        // Writes the values out now instead of at some later moment. Only after that does status()
        // tell whether the write succeeded.
        s.sync();
        QCOMPARE(s.status(), QSettings::NoError);
    }

    // A library without newcheck's exports under newcheck's name.
    void PodvrhniKnihovnu() {
        const QString cil = CestaKnihovny(m_sb->AppDir(), QStringLiteral("newcheck"));
        QFile::remove(cil);
        QVERIFY(QFile::copy(CestaKnihovny(m_sb->AppDir(), QStringLiteral("cfgstore")), cil));
    }

public slots:
    // Stands in for the desktop's viewer of local files.
    void OtevriSoubor(const QUrl& url) {
        // QDesktopServices calls this by its name, as a string, so it must stay a slot, and a new
        // name must also be put into setUrlHandler() in napoveda(). It only records the address
        // and opens nothing.
        m_otevreno << url;
        // The cursor has to be read during the call: by the time the command returns, it is
        // expected to be gone again.
        m_kurzoryPriOtevreni << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape())
                                                                : -1);
    }

private slots:
    // QTest calls this before each test function and before each row of a data-driven one. The
    // test object itself lives through all of them, so the recorded lists must be emptied by hand.
    void init() {
        m_sb = std::make_unique<TSandbox>();
        m_sb->PripravDatabazi();
        m_otevreno.clear();
        m_kurzoryPriOtevreni.clear();
    }

    // Runs after a failed test too, which may have stopped halfway. Modal windows left open are
    // therefore closed first, while the sandbox still exists, and the handler of file addresses is
    // taken back even if the test never set one.
    void cleanup() {
        ZavriModalniOkna();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_sb.reset();
    }

    // The program reports only the second of its four version numbers here. The same number is the
    // one compared with the version file in the tests below.
    void verzeProgramu() {
        TFormHlavni* hlavni = m_sb->Spust();
        QCOMPARE(hlavni->VerzeProgramu(), KALMEDO_VERZE_2);
    }

    // What the start-up check and the command "Kontrola nové verze" say for a version file.
    void kontrolaNoveVerze_data() {
        // An empty `soubor` stands for a missing file, as NastavKontrolu writes none then. The
        // last two columns are the complete lists of expected messages; an empty list means
        // silence.
        QTest::addColumn<bool>("kontrolovat");
        QTest::addColumn<QByteArray>("soubor");
        QTest::addColumn<QStringList>("priSpusteni");
        QTest::addColumn<QStringList>("naPrikaz");

        // Derived from the running version, so the rows stay right when it is raised: with 5 as
        // the second number they are 6, 5 and 4.
        const QByteArray vyssi = QByteArray::number(KALMEDO_VERZE_2 + 1);
        const QByteArray stejna = QByteArray::number(KALMEDO_VERZE_2);
        const QByteArray nizsi = QByteArray::number(KALMEDO_VERZE_2 - 1);
        QTest::newRow("vyšší druhé číslo")
            << true << "verze=" + vyssi + "\nadresa=https://example.org/kalmedo\n"
            << QStringList{NovaVerze} << QStringList{NovaVerze};
        // The largest signed 32-bit number: it must still be read as a number and count as higher.
        QTest::newRow("mnohem vyšší")
            << true << QByteArray("verze=2147483647\n") << QStringList{NovaVerze} << QStringList{NovaVerze};
        // From here to the row with zero the file is readable but offers nothing newer. The
        // start-up check keeps quiet about that, while the command, which the user asked for,
        // answers that the version is the latest.
        QTest::newRow("stejná") << true << "verze=" + stejna + "\n"
                                << QStringList{} << QStringList{PosledniVerze};
        QTest::newRow("nižší") << true << "verze=" + nizsi + "\n"
                               << QStringList{} << QStringList{PosledniVerze};
        QTest::newRow("nula") << true << QByteArray("verze=0\n") << QStringList{}
                              << QStringList{PosledniVerze};
        // no information: silent, also on the command
        QTest::newRow("kontrola vypnutá") << false << "verze=" + vyssi + "\n"
                                          << QStringList{} << QStringList{};
        QTest::newRow("soubor chybí") << true << QByteArray() << QStringList{} << QStringList{};
        // The file exists but has no "verze=" line with a number. The result must be the same as
        // with no file, not the answer that the version is the latest.
        QTest::newRow("soubor vadný")
            << true << QByteArray("nejnovejsi verze je devet\n") << QStringList{} << QStringList{};
    }

    void kontrolaNoveVerze() {
        QFETCH(bool, kontrolovat);
        QFETCH(QByteArray, soubor);
        QFETCH(QStringList, priSpusteni);
        QFETCH(QStringList, naPrikaz);
        // Must come before Spust(), which already runs the start-up check with these settings.
        NastavKontrolu(kontrolovat, soubor);

        TFormHlavni* hlavni = m_sb->Spust();
        // Whatever was recorded during the start comes from the start-up check. For rows expecting
        // silence the loop below has nothing to go through.
        QCOMPARE(m_sb->Zpravy().Texty(), priSpusteni);
        for (const TZprava& z : m_sb->Zpravy().Zpravy()) {
            QCOMPARE(z.druh, QStringLiteral("I"));
            QCOMPARE(z.titulek, QStringLiteral("Informace"));
            // The only button is passed as the second one. With the first one empty, the msgkit
            // double takes the second as the default and answers with its result.
            QCOMPARE(z.tlacitko1, QString());
            QCOMPARE(z.tlacitko2, QStringLiteral("&Budiž"));
            QCOMPARE(z.vlastnik, QStringLiteral("FormHlavni"));
        }

        // Without this the start-up message would be counted with the command's, and the first two
        // rows would find two messages instead of one.
        m_sb->Zpravy().Vymaz();
        hlavni->Akce(QStringLiteral("actKontrola_Nove_Verze"))->trigger();
        QCOMPARE(m_sb->Zpravy().Texty(), naPrikaz);
        for (const TZprava& z : m_sb->Zpravy().Zpravy()) {
            QCOMPARE(z.druh, QStringLiteral("I"));
            QCOMPARE(z.titulek, QStringLiteral("Informace"));
            QCOMPARE(z.vlastnik, QStringLiteral("FormHlavni"));
        }
    }

    // Without newcheck the start-up check and all three update commands do nothing and say nothing.
    void chybejiciNewcheck() {
        // Taken away before the start, so that the start-up check meets the missing library as
        // well.
        m_sb->OdeberKnihovnu(QStringLiteral("newcheck"));
        TFormHlavni* hlavni = m_sb->Spust();
        // Messages are not cleared between the commands: the one comparison after the loop covers
        // the start and all three of them. The name given to QVERIFY2 tells which command opened a
        // window.
        for (const char* akce : {"actKontrola_Nove_Verze", "actAktualizace", "actNastaveni_Kontroly"}) {
            hlavni->Akce(QLatin1String(akce))->trigger();
            QVERIFY2(!QApplication::activeModalWidget(), akce);
        }
        QCOMPARE(m_sb->Zpravy().Texty(), QStringList{});
        QVERIFY(Zpravy::MaDialog()); // still running
    }

    // A library under newcheck's name that lacks its exports: the messages of the missing exports;
    // none for the update dialog.
    void chybejiciExporty() {
        PodvrhniKnihovnu();
        TFormHlavni* hlavni = m_sb->Spust();
        // The library file itself does load here. The program uses this same text when the
        // function for the check is not found in it.
        QCOMPARE(m_sb->Zpravy().Texty(), QStringList{ChybiKnihovna});

        m_sb->Zpravy().Vymaz();
        hlavni->Akce(QStringLiteral("actKontrola_Nove_Verze"))->trigger();
        QCOMPARE(m_sb->Zpravy().Texty(), QStringList{ChybiKnihovna});

        m_sb->Zpravy().Vymaz();
        hlavni->Akce(QStringLiteral("actNastaveni_Kontroly"))->trigger();
        // The settings command has its own text for its missing function, so the two cases can be
        // told apart.
        QCOMPARE(m_sb->Zpravy().Texty(), QStringList{ChybiNastaveni});
        QCOMPARE(m_sb->Zpravy().Zpravy().first().druh, QStringLiteral("I"));
        QCOMPARE(m_sb->Zpravy().Zpravy().first().vlastnik, QStringLiteral("FormHlavni"));

        m_sb->Zpravy().Vymaz();
        hlavni->Akce(QStringLiteral("actAktualizace"))->trigger();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m_sb->Zpravy().Texty(), QStringList{});
        QVERIFY(Zpravy::MaDialog());
    }

    // The settings dialog belongs to the main window and keeps what the user entered.
    void nastaveniKontroly() {
        // Version 0 is never newer, so the start-up check says nothing and the list of messages
        // can be expected empty below without clearing it.
        NastavKontrolu(true, QByteArray("verze=0\n"));
        TFormHlavni* hlavni = m_sb->Spust();
        const QString novaAdresa = QStringLiteral("https://example.org/kalmedo/verze.txt");
        QPointer<QWidget> vlastnik;
        QString objekt;
        // Arranged before the command is triggered, because trigger() does not return until the
        // dialog is closed. The function runs meanwhile and its click on OK is what lets the test
        // go on.
        NaModalnimOkne([&](QWidget* dlg) {
            objekt = dlg->objectName();
            vlastnik = dlg->parentWidget();
            dlg->findChild<QCheckBox*>(QStringLiteral("cbKontrolovat"))->setChecked(false);
            dlg->findChild<QLineEdit*>(QStringLiteral("edAdresa"))->setText(novaAdresa);
            dlg->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        hlavni->Akce(QStringLiteral("actNastaveni_Kontroly"))->trigger();

        // The values were only collected inside the dialog and are compared here, because a failed
        // QCOMPARE in the lambda would return from the lambda and not from the test.
        QCOMPARE(objekt, QStringLiteral("NastaveniKontroly"));
        QCOMPARE(vlastnik.data(), static_cast<QWidget*>(hlavni));
        QCOMPARE(m_sb->Zpravy().Texty(), QStringList{});
        // Opened only after the dialog has closed, and read from the same group that
        // NastavKontrolu filled with the opposite tick and another address.
        QSettings s = NastaveniNewchecku();
        s.beginGroup(Produkt);
        QCOMPARE(s.value(QStringLiteral("kontrolovat")).toBool(), false);
        QCOMPARE(s.value(QStringLiteral("adresa")).toString(), novaAdresa);
    }

    // "Aktualizace": the update dialog learns the running version; it installs nothing (0), so the
    // program goes on.
    void aktualizace() {
        // One above the running version, so the two labels must differ, for example 5 and 6, and
        // swapped values would be noticed. It also causes a message at the start, which is cleared
        // below.
        NastavKontrolu(true, "verze=" + QByteArray::number(KALMEDO_VERZE_2 + 1) +
                                 "\nadresa=https://example.org/k\n");
        TFormHlavni* hlavni = m_sb->Spust();
        m_sb->Zpravy().Vymaz();
        QString pouzivana, nejnovejsi;
        NaModalnimOkne(
            [&](QWidget* dlg) {
                // The texts are copied before the click, since the labels need not outlive the
                // dialog.
                pouzivana = dlg->findChild<QLabel*>(QStringLiteral("lblPouzivanaVerze"))->text();
                nejnovejsi = dlg->findChild<QLabel*>(QStringLiteral("lblNejnovejsiVerze"))->text();
                dlg->findChild<QPushButton*>(QStringLiteral("btnZavrit"))->click();
            },
            "QDialog");
        hlavni->Akce(QStringLiteral("actAktualizace"))->trigger();

        QCOMPARE(pouzivana, QStringLiteral("Používaná verze: %1").arg(KALMEDO_VERZE_2));
        QCOMPARE(nejnovejsi, QStringLiteral("Nejnovější verze: %1").arg(KALMEDO_VERZE_2 + 1));
        QCOMPARE(m_sb->Zpravy().Texty(), QStringList{});
        // no shutdown: msgkit is still bound and the database still answers
        QVERIFY(Zpravy::MaDialog());
        QCOMPARE(Dotaz(QStringLiteral("SELECT max(verze) FROM verze")).value(0).value(0).toInt(),
                 VerzeSchematu);
    }

    // The about box goes through its own msgkit function, which the double records as kind "A"
    // with no buttons or owner and without using up a queued answer.
    void oProgramu() {
        TFormHlavni* hlavni = m_sb->Spust();
        m_sb->Zpravy().Vymaz();
        hlavni->Akce(QStringLiteral("actNapoveda_About"))->trigger();

        const QList<TZprava> zpravy = m_sb->Zpravy().Zpravy();
        QCOMPARE(zpravy.size(), 1);
        QCOMPARE(zpravy.first().druh, QStringLiteral("A"));
        QCOMPARE(zpravy.first().titulek, QStringLiteral("Kalmedo - Zpracování naměřených hodnot"));
        const QString telo = zpravy.first().text;
        QVERIFY2(telo.contains(QStringLiteral("v. %1.%2.%3 build %4")
                                   .arg(KALMEDO_VERZE_1)
                                   .arg(KALMEDO_VERZE_2)
                                   .arg(KALMEDO_VERZE_3)
                                   .arg(KALMEDO_VERZE_4)),
                 qPrintable(telo));
        QVERIFY2(telo.contains(QStringLiteral("Firebird")) && telo.contains(QStringLiteral("embedded")),
                 qPrintable(telo));
        QVERIFY2(telo.contains(QStringLiteral("Copyright © Brenvik")), qPrintable(telo));
    }

    // "Nápověda" asks the desktop to open Napoveda/kalmedo.pdf of the current folder under the
    // application-starting cursor, also when the document is missing; nothing is reported.
    void napoveda_data() {
        QTest::addColumn<QString>("slozka"); // current folder, relative to the sandbox root
        QTest::addColumn<bool>("tlacitkoPasu");
        QTest::newRow("složka programu") << QStringLiteral("bin") << false;
        QTest::newRow("jiná složka") << QStringLiteral("Data") << false;
        QTest::newRow("tlačítko nápovědy pásu karet") << QStringLiteral("bin") << true;
    }

    void napoveda() {
        QFETCH(QString, slozka);
        QFETCH(bool, tlacitkoPasu);
        // Catches file addresses inside this process, so no real viewer is started during the
        // test.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "OtevriSoubor");
        TFormHlavni* hlavni = m_sb->Spust();
        m_sb->Zpravy().Vymaz();
        const QString aktualni = m_sb->Koren() + slozka + QLatin1Char('/');
        // Creates the folder if it is missing and succeeds if it is already there; setCurrent()
        // needs it to exist.
        QDir().mkpath(aktualni);
        // Changed only after the start, so the test also shows that the path is worked out when
        // the command runs and not when the program starts.
        QVERIFY(QDir::setCurrent(aktualni));
        QVERIFY(!QFile::exists(aktualni + QStringLiteral("Napoveda/kalmedo.pdf")));

        // The ribbon's help button and the menu command must lead to the same single request.
        if (tlacitkoPasu)
            hlavni->rbn1->TlacitkoNapovedy()->click();
        else
            hlavni->Akce(QStringLiteral("actNapoveda_Help"))->trigger();

        QCOMPARE(m_otevreno,
                 QList<QUrl>{QUrl::fromLocalFile(aktualni + QStringLiteral("Napoveda/kalmedo.pdf"))});
        QCOMPARE(m_kurzoryPriOtevreni, QList<int>{int(Qt::BusyCursor)});
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(m_sb->Zpravy().Texty(), QStringList{});
    }

    // The help document as the build leaves it beside the program.
    void dokumentNapovedy() {
        const QString cesta = QStringLiteral(KALMEDO_NAPOVEDA_PDF);
        QVERIFY2(cesta.endsWith(QStringLiteral("/bin/Napoveda/kalmedo.pdf")), qPrintable(cesta));
        QFile soubor(cesta);
        QVERIFY2(soubor.open(QIODevice::ReadOnly), qPrintable(cesta));
        // Read as bytes, since a PDF holds binary streams. The Latin-1 conversion below turns each
        // byte into one character, so the pattern can search the whole file.
        const QByteArray obsah = soubor.readAll();
        QVERIFY(obsah.startsWith("%PDF-"));
        QVERIFY(obsah.trimmed().endsWith("%%EOF"));

        // the page tree's count, read from the file itself
        const QRegularExpressionMatch pocet =
            QRegularExpression(QStringLiteral("/Type\\s*/Pages\\b[^>]*?/Count\\s+(\\d+)"))
                .match(QString::fromLatin1(obsah));
        // The number comes from the first page tree node that matches: "/Type /Pages /Kids [3 0 R]
        // /Count 12" gives 12. The pattern does not cross a ">", so the count belongs to the same
        // dictionary as the type.
        QVERIFY(pocet.hasMatch());
        const int stran = pocet.captured(1).toInt();
        QVERIFY2(stran >= 8, qPrintable(QString::number(stran)));

        // rendered by another PDF reader: the pages read as the guide
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // Missing tools fail the test instead of skipping it, so the content of the guide cannot
        // go unchecked unnoticed.
        if (pdftotext.isEmpty() || pdftoppm.isEmpty())
            QFAIL("pdftotext and pdftoppm (Debian package poppler-utils) are needed to read the PDF");

        QProcess text;
        text.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), cesta, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        QCOMPARE(text.exitCode(), 0);
        QString prirucka = QString::fromUtf8(text.readAllStandardOutput());
        // pdftotext ends every page with a form feed, so their number must equal the page count.
        // This has to be counted before the white space is joined below, because \s matches form
        // feeds as well.
        QCOMPARE(int(prirucka.count(QLatin1Char('\f'))), stran);
        // lines wrap anywhere; the reader gives ligatures ("fi") as single characters
        prirucka = prirucka.normalized(QString::NormalizationForm_KC);
        prirucka.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        for (const QString& nutne :
             {QStringLiteral("Kalmedo – Zpracování naměřených hodnot"),
              QStringLiteral("Uživatelská příručka"), QStringLiteral("Verze programu ") + Verze4(),
              QStringLiteral("Obsah"), QStringLiteral("Import měření"), QStringLiteral("Přehled měření"),
              QStringLiteral("Graf v novém okně"), QStringLiteral("Záloha databáze"),
              QStringLiteral("Obnova databáze"), QStringLiteral("Vytvoření databáze"),
              QStringLiteral("Kontrola nové verze"), QStringLiteral("Na webu je nová verze programu."),
              QStringLiteral("Ctrl+Page Down"), QStringLiteral("Jana Nováková"),
              QStringLiteral("Všechny soubory (*.*)"), QStringLiteral("strana 2 z %1").arg(stran)})
            QVERIFY2(prirucka.contains(nutne), qPrintable(nutne));

        // one page drawn as a picture: dark text on white
        QTemporaryDir slozka;
        QProcess obrazek;
        // Only page 2 is drawn, at 40 dots per inch. With -singlefile the tool adds no page
        // number, so the picture is named exactly strana.png.
        obrazek.start(pdftoppm,
                      {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"),
                       QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"),
                       QStringLiteral("-png"), QStringLiteral("-singlefile"), cesta,
                       slozka.filePath(QStringLiteral("strana"))});
        QVERIFY(obrazek.waitForFinished(60000));
        QCOMPARE(obrazek.exitCode(), 0);
        const QImage strana(slozka.filePath(QStringLiteral("strana.png")));
        QVERIFY(!strana.isNull());
        // Counts the pixels in the darker half of the grey scale. An A4 page at this resolution
        // has about 331 × 468 = 154,908 pixels, so between roughly 1,550 and 77,450 must be dark:
        // a blank page falls below that, a mostly black one above.
        qsizetype tmavych = 0;
        for (int y = 0; y < strana.height(); ++y)
            for (int x = 0; x < strana.width(); ++x)
                if (qGray(strana.pixel(x, y)) < 128)
                    ++tmavych;
        const double podil = double(tmavych) / (double(strana.width()) * strana.height());
        QVERIFY2(podil > 0.01 && podil < 0.5, qPrintable(QString::number(podil)));
    }
};

// The class is defined in this source file and not in a header, so the moc output must be included
// below it.
QTEST_MAIN(TestAktualizace)
#include "tst_aktualizace.moc"
