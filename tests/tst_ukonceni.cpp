// Ending the program on a termination signal (SIGTERM at logout or shutdown, SIGINT from Ctrl+C,
// SIGHUP): the main window closes through its normal shutdown, an import under way stops between
// its rows, the database engine keeps working until the connection is closed, and the database
// file validates afterwards. The last test sends SIGTERM to the real program.
#include "Databaze.h"
#include "Nastaveni.h"
#include "Sandbox.h"
#include "UHlavni.h"
#include "Ukonceni.h"
#include "Zpravy.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

#include <zip.h>

#include <csignal>
#include <functional>
#include <memory>
#include <signal.h>
#include <sys/types.h>

namespace {

QStringList Osoby() {
    QStringList jmena;
    for (const QVariantList& r : Dotaz(QStringLiteral("SELECT jmeno FROM osoba ORDER BY id_osoba")))
        jmena << r.value(0).toString();
    return jmena;
}

// Runs `prace` inside an event loop, as in the program's main loop, until the main window's
// shutdown has run (it releases cfgstore) or 20 s have passed. True when the shutdown ran.
bool VeSmycce(const std::function<void()>& prace) {
    QEventLoop smycka;
    QTimer::singleShot(0, &smycka, prace);
    QTimer hlidac;
    hlidac.setInterval(10);
    QObject::connect(&hlidac, &QTimer::timeout, &smycka, [&smycka] {
        if (!Nastaveni::JeNacteno())
            smycka.quit();
    });
    hlidac.start();
    QTimer::singleShot(20000, &smycka, &QEventLoop::quit);
    smycka.exec();
    return !Nastaveni::JeNacteno();
}

// The engine's full validation of the database file (gfix -v -full): its output, empty when the
// file is sound; a note when gfix is missing or fails.
QString Validace(const QString& databaze) {
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"),
                                        QStringLiteral("-user"), QStringLiteral("SYSDBA"), databaze});
    if (!gfix.waitForFinished(60000))
        return QStringLiteral("<gfix did not run: %1>").arg(gfix.errorString());
    const QString vystup = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    if (gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        return QStringLiteral("<gfix exit %1> %2").arg(gfix.exitCode()).arg(vystup);
    return vystup;
}

// A page of the Czech example with the rows `radky` (item, value) in its results table.
QByteArray Stranka(const QList<QPair<QString, QString>>& radky) {
    QFile f(QStringLiteral(KALMEDO_TEST_DATA "/report_cz.htm"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("report_cz.htm not readable");
    QStringDecoder dekoder("windows-1250");
    QString text = dekoder.decode(f.readAll());
    const qsizetype zacatek = text.indexOf(QStringLiteral("<TR class=rw>"));
    const qsizetype konec = text.lastIndexOf(QStringLiteral("</TR>")) + 5;
    if (zacatek < 0 || konec < zacatek)
        qFatal("no result rows in report_cz.htm");
    QString tabulka;
    for (const auto& [polozka, hodnota] : radky)
        tabulka += QStringLiteral("<TR class=rw><TD class=td align=middle>%1</TD><TD class=td "
                                  "align=middle>1 - 9</TD><TD class=td align=middle>%2</TD></TR>")
                       .arg(polozka, hodnota);
    text.replace(zacatek, konec - zacatek, tabulka);
    QStringEncoder kodovani("windows-1250");
    return kodovani.encode(text);
}

void VytvorZip(const QString& cesta, const QList<QPair<QByteArray, QByteArray>>& stranky) {
    int kod = 0;
    zip_t* za = zip_open(QFile::encodeName(cesta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    for (const auto& [jmeno, data] : stranky) {
        zip_source_t* zdroj =
            za ? zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0) : nullptr;
        if (!zdroj || zip_file_add(za, jmeno.constData(), zdroj, ZIP_FL_ENC_UTF_8) < 0)
            qFatal("cannot write %s", qPrintable(cesta));
    }
    if (!za || zip_close(za) < 0)
        qFatal("cannot write %s", qPrintable(cesta));
}

// The text a message of the run raises SIGTERM at.
QString g_signalPriZprave;
TMsgkitDvojnik* g_msgkit = nullptr;
void SignalPriZprave(int32_t poradi) {
    if (g_msgkit && g_msgkit->Texty().value(poradi) == g_signalPriZprave)
        std::raise(SIGTERM);
}

} // namespace

class TestUkonceni : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(Ukonceni::Instaluj()); }
    void init() {
        Ukonceni::ZapomenPozadavek();
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
    }
    void cleanup() {
        g_msgkit = nullptr;
        m_s.reset();
        Ukonceni::ZapomenPozadavek();
    }

    void signalZavreProgram_data();
    void signalZavreProgram();
    void signalBehemImportu_data();
    void signalBehemImportu();
    void programSkonciPoSigtermu();

private:
    std::unique_ptr<TSandbox> m_s;
};

void TestUkonceni::signalZavreProgram_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestUkonceni::signalZavreProgram() {
    QFETCH(int, signal);
    m_s->Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Osoba', 'A')"));
    QVERIFY(Databaze::JePripojeno());
    m_s->Zpravy().Vymaz();

    QVERIFY(VeSmycce([signal] { std::raise(signal); }));

    // the normal shutdown ran: windows, connection, libraries
    QVERIFY(Ukonceni::Pozadovano());
    QVERIFY(!Databaze::JePripojeno());
    QVERIFY(!Zpravy::MsgkitNacten());
    QCOMPARE(m_s->Zpravy().Texty(), QStringList());
    // The engine did not shut itself down under the program: it still attaches and reads.
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Osoba")});
    Databaze::Odpoj();
    QCOMPARE(Validace(m_s->CestaDB()), QString());
}

// The signal arrives while the import stores its rows: the row under way is finished, no further
// row is read, the run ends as an interrupted one, then the program ends. Through the command the
// run shows its progress dialog and lets events run between rows: the window still waits for it.
void TestUkonceni::signalBehemImportu_data() {
    QTest::addColumn<bool>("prikazem");
    QTest::newRow("běh importu") << false;
    QTest::newRow("příkaz s průběhem") << true;
}

void TestUkonceni::signalBehemImportu() {
    QFETCH(bool, prikazem);
    TFormHlavni* h = m_s->Spust();
    Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
    for (const char* polozka : {"P1", "P2", "P3", "P4", "P5"})
        Proved(
            QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES (1, "
                           "'%1', 1, 9, 'A')")
                .arg(QLatin1String(polozka)));
    const QString archiv = m_s->Koren() + QStringLiteral("import.zip");
    // The signal comes between the second and the third value of "stranka.htm"; "drivejsi.htm"
    // tells its own refused value, so the messages show whether it was read first.
    VytvorZip(archiv, {{"drivejsi.htm", Stranka({{QStringLiteral("P1"), QStringLiteral("11")},
                                                 {QStringLiteral("P2"), QStringLiteral("def")},
                                                 {QStringLiteral("P4"), QStringLiteral("14")}})},
                       {"stranka.htm", Stranka({{QStringLiteral("P1"), QStringLiteral("1")},
                                                {QStringLiteral("P2"), QStringLiteral("2")},
                                                {QStringLiteral("P3"), QStringLiteral("abc")},
                                                {QStringLiteral("P4"), QStringLiteral("4")},
                                                {QStringLiteral("P5"), QStringLiteral("5")}})}});
    m_s->Zpravy().Vymaz();
    // The measurement dialog is answered by the program's data: the person is known, the
    // measurement is new and confirmed.
    g_msgkit = &m_s->Zpravy();
    g_signalPriZprave = QStringLiteral("Nepodařilo se převést hodnotu: abc na číslo.");
    m_s->Zpravy().PriZprave(&SignalPriZprave);
    auto* potvrzeni = new QTimer(qApp);
    potvrzeni->setInterval(10);
    connect(potvrzeni, &QTimer::timeout, potvrzeni, [potvrzeni] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->inherits("TFormMereni")) {
            if (auto* b = w->findChild<QAbstractButton*>(QStringLiteral("btnUlozit")))
                b->click();
            potvrzeni->deleteLater();
        }
    });
    potvrzeni->start();

    if (prikazem) {
        auto* otevreni = new QTimer(qApp);
        otevreni->setInterval(10);
        connect(otevreni, &QTimer::timeout, otevreni, [otevreni, archiv] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            if (auto* jmeno = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                jmeno->setText(archiv);
            QMetaObject::invokeMethod(dlg, "accept");
            otevreni->deleteLater();
        });
        otevreni->start();
    }

    QVERIFY(VeSmycce([h, archiv, prikazem] {
        if (prikazem)
            h->actMereni_ImportExecute();
        else
            h->Import().Importuj(archiv);
    }));

    // The page under way is stored not at all, a page read before it whole; the closing message
    // says which.
    const QString def = QStringLiteral("Nepodařilo se převést hodnotu: def na číslo.");
    const bool drivejsiPrvni = m_s->Zpravy().Texty().value(0) == def;
    QStringList zpravy{QStringLiteral("Nepodařilo se převést hodnotu: abc na číslo.")};
    if (drivejsiPrvni)
        zpravy.prepend(def);
    zpravy << (drivejsiPrvni
                   ? QStringLiteral("Zpracování přerušeno\nUložena je celá stránka 1 ze 2. Stránka 2 "
                                    "nebyla uložena vůbec.")
                   : QStringLiteral("Zpracování přerušeno\nŽádná stránka nebyla uložena."));
    QCOMPARE(m_s->Zpravy().Texty(), zpravy);
    QVERIFY(!Databaze::JePripojeno());
    QVERIFY(!Zpravy::MsgkitNacten());
    QStringList hodnoty;
    for (const QVariantList& r :
         Dotaz(QStringLiteral("SELECT p.nazev, h.hodnota FROM hodnota h JOIN polozka p "
                              "ON p.id_polozka = h.id_polozka ORDER BY p.nazev")))
        hodnoty << r.value(0).toString() + u'=' + QString::number(r.value(1).toDouble());
    QCOMPARE(hodnoty,
             drivejsiPrvni ? (QStringList{QStringLiteral("P1=11"), QStringLiteral("P4=14")}) : QStringList());
    Databaze::Odpoj();
    QCOMPARE(Validace(m_s->CestaDB()), QString());
}

// The real program with its database attached ends on SIGTERM within seconds, with exit code 0.
void TestUkonceni::programSkonciPoSigtermu() {
    const QString program = m_s->AppDir() + QStringLiteral("Kalmedo");
    QVERIFY(QFile::copy(QStringLiteral(KALMEDO_PROGRAM), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString databaze = QFileInfo(m_s->CestaDB()).canonicalFilePath();

    QProcess kalmedo;
    // a program that does not end is not left running
    const auto zastav = qScopeGuard([&kalmedo] {
        if (kalmedo.state() != QProcess::NotRunning) {
            kalmedo.kill();
            kalmedo.waitForFinished(5000);
        }
    });
    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    prostredi.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    prostredi.insert(QStringLiteral("XDG_CONFIG_HOME"), m_s->Koren() + QStringLiteral("config"));
    kalmedo.setProcessEnvironment(prostredi);
    kalmedo.setWorkingDirectory(m_s->AppDir());
    kalmedo.setProcessChannelMode(QProcess::ForwardedChannels);
    kalmedo.start(program, {});
    QVERIFY(kalmedo.waitForStarted(10000));

    // The program has attached its database once it holds the file open.
    const QString deskriptory = QStringLiteral("/proc/%1/fd").arg(kalmedo.processId());
    auto otevreno = [&] {
        const QFileInfoList odkazy = QDir(deskriptory).entryInfoList(QDir::AllEntries | QDir::System);
        for (const QFileInfo& odkaz : odkazy)
            if (odkaz.symLinkTarget() == databaze)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(otevreno(), 60000);
    QTest::qWait(200);

    QElapsedTimer hodiny;
    hodiny.start();
    QVERIFY(::kill(pid_t(kalmedo.processId()), SIGTERM) == 0);
    QVERIFY2(kalmedo.waitForFinished(10000), "the program did not end within 10 s");
    qInfo("ended %lld ms after SIGTERM", hodiny.elapsed());
    QCOMPARE(kalmedo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kalmedo.exitCode(), 0);
    QCOMPARE(Validace(m_s->CestaDB()), QString());
}

QTEST_MAIN(TestUkonceni)
#include "tst_ukonceni.moc"
