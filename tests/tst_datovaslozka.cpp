// The data folder decision: the program folder without the installation mark, the user's data
// folder with it; preparing that folder for a first start.
#include "Chyba.h"
#include "DatovaSlozka.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Runs the folder decision against a throwaway tree: a program folder and a data home under one
// temporary root, reached through XDG variables that point into it. The tests write the
// installation mark or leave it out, ask Urci() for the placement and hand that to Priprav(),
// except for the failure tests, which build the placement by hand. The working directory and the
// environment belong to the whole process, so init() saves them before each test and cleanup()
// puts them back.
class TestDatovaSlozka : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void UzivatelskaSlozka_data();
    void UzivatelskaSlozka();
    void Urci_data();
    void Urci();
    void PripravInstalace();
    void PripravZamkyNastavene();
    void PripravBezInstalace();
    void PripravSelhani_data();
    void PripravSelhani();

private:
    // A program folder <root>/lib/kalmedo/bin/ and an XDG data home <root>/home/data.
    std::unique_ptr<QTemporaryDir> m_koren;
    // Ends with a slash: the mark's name is appended to it directly, and Urci() must return it
    // unchanged as the folder when there is no mark. m_dataHome has no slash at its end.
    QString m_appDir;
    QString m_dataHome;
    QString m_puvodniSlozka;
    // A null array means that the variable was not set at all, which cleanup() has to tell from
    // one set to empty text.
    QByteArray m_puvodniXdg, m_puvodniHome, m_puvodniBeh, m_puvodniZamky;

    // Has to run before Urci(). The file closes when `f` goes out of scope, so the whole mark is
    // on disk once this returns.
    void ZapisZnacku(const QByteArray& obsah) {
        QFile f(m_appDir + DatovaSlozka::Znacka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(obsah), obsah.size());
    }
};

void TestDatovaSlozka::init() {
    m_puvodniSlozka = QDir::currentPath();
    m_puvodniXdg = qgetenv("XDG_DATA_HOME");
    m_puvodniHome = qgetenv("HOME");
    m_puvodniBeh = qgetenv("XDG_RUNTIME_DIR");
    m_puvodniZamky = qgetenv("FIREBIRD_LOCK");
    m_koren = std::make_unique<QTemporaryDir>();
    QVERIFY(m_koren->isValid());
    m_appDir = m_koren->path() + QStringLiteral("/lib/kalmedo/bin/");
    m_dataHome = m_koren->path() + QStringLiteral("/home/data");
    QVERIFY(QDir().mkpath(m_appDir));
    // The data home is only named here, not created, so that tests can prove by its absence that
    // nothing was written there.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));
    const QString beh = m_koren->path() + QStringLiteral("/run");
    QVERIFY(QDir().mkpath(beh));
    QVERIFY(QFile::setPermissions(beh, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(beh));
    // Priprav() keeps a lock folder that is already set, so a value inherited from the shell would
    // hide the one it picks itself.
    qunsetenv("FIREBIRD_LOCK");
}

void TestDatovaSlozka::cleanup() {
    // Comes before the root is removed, because a successful Priprav() leaves the process standing
    // inside it.
    QDir::setCurrent(m_puvodniSlozka);
    qputenv("XDG_DATA_HOME", m_puvodniXdg);
    // qputenv() with a null array would leave the variable set but empty, so one that was missing
    // before has to be unset.
    if (m_puvodniXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", m_puvodniHome);
    for (auto [jmeno, hodnota] :
         {std::pair{"XDG_RUNTIME_DIR", &m_puvodniBeh}, {"FIREBIRD_LOCK", &m_puvodniZamky}}) {
        if (hodnota->isNull())
            qunsetenv(jmeno);
        else
            qputenv(jmeno, *hodnota);
    }
    m_koren.reset();
}

void TestDatovaSlozka::UzivatelskaSlozka_data() {
    QTest::addColumn<bool>("sXdg");
    QTest::addColumn<QString>("ocekavana"); // under the temporary root
    QTest::newRow("XDG_DATA_HOME") << true << QStringLiteral("/home/data/Brenvik/Kalmedo/");
    QTest::newRow("home only") << false << QStringLiteral("/home/.local/share/Brenvik/Kalmedo/");
}

void TestDatovaSlozka::UzivatelskaSlozka() {
    QFETCH(bool, sXdg);
    QFETCH(QString, ocekavana);
    // HOME is moved in both rows: in the first it shows that XDG_DATA_HOME wins over it, in the
    // second that the folder falls back to .local/share below it.
    qputenv("HOME", QFile::encodeName(m_koren->path() + QStringLiteral("/home")));
    if (!sXdg)
        qunsetenv("XDG_DATA_HOME");
    QCOMPARE(DatovaSlozka::UzivatelskaSlozka(), m_koren->path() + ocekavana);
}

void TestDatovaSlozka::Urci_data() {
    QTest::addColumn<QByteArray>("znacka"); // content of the mark; null: no mark
    QTest::addColumn<bool>("instalace");
    QTest::addColumn<QString>("napoveda"); // "@" stands for the temporary root
    // A null array writes no mark, while an empty one would still create the file.
    QTest::newRow("no mark: the build tree") << QByteArray() << false << QString();
    // The path counts from the program folder: from <root>/lib/kalmedo/bin/ three steps up lead to
    // <root>, which gives <root>/share/kalmedo/Napoveda/kalmedo.pdf with no ".." left in it.
    QTest::newRow("relative help")
        << QByteArray("[Instalace]\nNapoveda=../../../share/kalmedo/Napoveda/kalmedo.pdf\n") << true
        << QStringLiteral("@/share/kalmedo/Napoveda/kalmedo.pdf");
    QTest::newRow("absolute help") << QByteArray("[Instalace]\nNapoveda=/usr/share/doc/kalmedo/kalmedo.pdf\n")
                                   << true << QStringLiteral("/usr/share/doc/kalmedo/kalmedo.pdf");
    // The presence of the mark decides, not what it holds: a lone comment line still means an
    // installation, with an empty help path.
    QTest::newRow("mark without help") << QByteArray("; installed\n") << true << QString();
}

void TestDatovaSlozka::Urci() {
    QFETCH(QByteArray, znacka);
    QFETCH(bool, instalace);
    QFETCH(QString, napoveda);
    if (!znacka.isNull())
        ZapisZnacku(znacka);

    const DatovaSlozka::TUmisteni u = DatovaSlozka::Urci(m_appDir);
    QCOMPARE(u.Instalace, instalace);
    QCOMPARE(u.Slozka, instalace ? m_dataHome + QStringLiteral("/Brenvik/Kalmedo/") : m_appDir);
    QCOMPARE(u.Napoveda, QString(napoveda).replace(QLatin1Char('@'), m_koren->path()));
    // Deciding creates nothing.
    QVERIFY(!QFileInfo::exists(m_dataHome));
    QCOMPARE(QDir::currentPath(), m_puvodniSlozka);
}

void TestDatovaSlozka::PripravInstalace() {
    ZapisZnacku("[Instalace]\n");
    const DatovaSlozka::TUmisteni u = DatovaSlozka::Urci(m_appDir);
    DatovaSlozka::Priprav(u);

    const QString slozka = m_dataHome + QStringLiteral("/Brenvik/Kalmedo");
    // currentPath() gives no slash at the end, so `slozka` is written without one, although Urci()
    // returns the folder with it.
    QCOMPARE(QDir::currentPath(), slozka);
    for (const char* podslozka : {"Data", "Zalohy", "temp"})
        QVERIFY2(QFileInfo(slozka + QLatin1Char('/') + QLatin1String(podslozka)).isDir(), podslozka);
    // Masks out the owner's bits and expects nothing to remain: rights of 0700 pass, while 0750
    // would leave ReadGroup and ExeGroup.
    QCOMPARE(QFile::permissions(slozka) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    // The embedded engine locks in a folder of this user's own.
    const QString zamky = m_koren->path() + QStringLiteral("/run/firebird");
    QCOMPARE(DatovaSlozka::SlozkaZamku(), zamky);
    QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), zamky);
    QVERIFY(QFileInfo(zamky).isDir());
    QCOMPARE(QFile::permissions(zamky) &
                 (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
             QFile::Permissions());
    // Nothing was written beside the program.
    QCOMPARE(QDir(m_appDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{DatovaSlozka::Znacka});

    // A second start keeps what is there.
    QDir::setCurrent(m_puvodniSlozka);
    QFile databaze(slozka + QStringLiteral("/Data/kalmedo.fdb"));
    QVERIFY(databaze.open(QIODevice::WriteOnly));
    databaze.write("db");
    databaze.close();
    // The first call has already set FIREBIRD_LOCK and made the folders, so this one meets its own
    // results and must accept them.
    DatovaSlozka::Priprav(u);
    QCOMPARE(QDir::currentPath(), slozka);
    // Two bytes are the "db" written above; a database file created anew or emptied would have
    // another size.
    QCOMPARE(databaze.size(), qint64(2));
}

void TestDatovaSlozka::PripravZamkyNastavene() {
    // A lock folder chosen by the user's environment stays.
    ZapisZnacku("[Instalace]\n");
    qputenv("FIREBIRD_LOCK", "/var/lib/kalmedo-zamky");
    DatovaSlozka::Priprav(DatovaSlozka::Urci(m_appDir));
    QCOMPARE(qgetenv("FIREBIRD_LOCK"), QByteArray("/var/lib/kalmedo-zamky"));
    // With the user's choice in force, the program's own lock folder must not be created either.
    QVERIFY(!QFileInfo::exists(DatovaSlozka::SlozkaZamku()));
}

void TestDatovaSlozka::PripravBezInstalace() {
    // Without the mark Priprav() must leave everything alone: the working directory, the lock
    // variable, the data home and the program folder.
    const DatovaSlozka::TUmisteni u = DatovaSlozka::Urci(m_appDir);
    DatovaSlozka::Priprav(u);
    QCOMPARE(QDir::currentPath(), m_puvodniSlozka);
    QVERIFY(qgetenv("FIREBIRD_LOCK").isNull());
    QVERIFY(!QFileInfo::exists(m_dataHome));
    QVERIFY(QDir(m_appDir).isEmpty());
}

void TestDatovaSlozka::PripravSelhani_data() {
    QTest::addColumn<QString>("soubor"); // a file in the way, under the XDG data home
    QTest::addColumn<QString>("vZprave");
    // The file takes the name of the upper folder, so nothing below it can be made; the message
    // has to name the folder that was wanted.
    QTest::newRow("maker folder is a file") << QStringLiteral("Brenvik") << QStringLiteral("Brenvik/Kalmedo");
    QTest::newRow("Data is a file") << QStringLiteral("Brenvik/Kalmedo/Data")
                                    << QStringLiteral("Kalmedo/Data");
    // An empty file name skips the setup in the test, so the placement keeps an empty folder and
    // the message must speak of the home folder.
    QTest::newRow("no home") << QString() << QStringLiteral("domovská složka");
}

void TestDatovaSlozka::PripravSelhani() {
    QFETCH(QString, soubor);
    QFETCH(QString, vZprave);
    DatovaSlozka::TUmisteni u;
    u.Instalace = true;
    if (!soubor.isEmpty()) {
        const QString cesta = m_dataHome + QLatin1Char('/') + soubor;
        // Makes just the parents: for "Brenvik/Kalmedo/Data" the data folder itself exists and
        // only the step to its subfolder fails.
        QVERIFY(QDir().mkpath(QFileInfo(cesta).path()));
        QFile f(cesta);
        // Opening for writing creates an empty file, which is enough to block a folder of that
        // name.
        QVERIFY(f.open(QIODevice::WriteOnly));
        u.Slozka = DatovaSlozka::UzivatelskaSlozka();
    }
    try {
        DatovaSlozka::Priprav(u);
        QFAIL("no error reported");
    } catch (const EChyba& chyba) {
        QVERIFY2(chyba.Zprava().contains(vZprave), qPrintable(chyba.Zprava()));
    }
    // A failed preparation must not move the process, even where the data folder itself was usable
    // and only Data failed.
    QCOMPARE(QDir::currentPath(), m_puvodniSlozka);
}

QTEST_GUILESS_MAIN(TestDatovaSlozka)
#include "tst_datovaslozka.moc"
