// The installed program: `cmake --install` into a temporary prefix gives the layout the program
// expects, the desktop entry and metainfo pass their validators, and the installed launcher, started
// offscreen with a fresh home, works in the user's data folder and starts without a database.
#include "DatovaSlozka.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Installs the built program once into a temporary prefix and checks the result from several
// sides. initTestCase runs the installation and sets the prefix that all other tests read. Some
// tests compare the file tree with a fixed list or look into single files, with outside validators
// where there are any. Two start the installed launcher as a separate process, each with a home
// folder of its own beside the prefix. The prefix has to stay unchanged throughout, since later
// tests compare against the same tree.
class TestInstalace : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others; if it fails, none of the test functions is
    // run, so they may rely on a finished installation.
    void initTestCase();
    void Soubory_data();
    void Soubory();
    void JenOcekavaneSoubory();
    void Ikony_data();
    void Ikony();
    void DesktopSoubor();
    void Metainfo();
    void Napoveda();
    void PrvniSpusteni();
    void ManualovaStranka();
    void LicenceAZmeny();
    void PrikazovaRadka_data();
    void PrikazovaRadka();

private:
    // Holds the prefix and also the home, runtime and working folders of the started programs.
    // Everything in it is deleted with the test object.
    QTemporaryDir m_tmp;
    // A subfolder of m_tmp, so the folders made for the started programs do not show up in
    // Instalovano().
    QString m_prefix;

    // The one list of sizes behind both the expected files and the rows of Ikony: a new size needs
    // an entry here and an installed PNG.
    static const QStringList& Ikony_velikosti() {
        static const QStringList v{"16", "22", "24", "32", "48", "64", "128", "256"};
        return v;
    }
    // Every file and link under the prefix, relative to it.
    QStringList Instalovano() const {
        QStringList soubory;
        // QDir::System is there for links whose target is missing and QDir::Hidden for dot files,
        // so such leftovers are reported too. Empty directories are not listed.
        QDirIterator it(m_prefix, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            soubory << QDir(m_prefix).relativeFilePath(it.next());
        // The iterator promises no order; the list is sorted to be comparable with Ocekavano(),
        // which sorts as well.
        soubory.sort();
        return soubory;
    }
    static QStringList Ocekavano() {
        QStringList soubory{"bin/kalmedo",
                            "lib/kalmedo/bin/Kalmedo",
                            "lib/kalmedo/bin/instalace.ini",
                            "lib/kalmedo/Dlls/libcfgstore.so",
                            "lib/kalmedo/Dlls/libmsgkit.so",
                            "lib/kalmedo/Dlls/libnewcheck.so",
                            "lib/kalmedo/Dlls/libsafebox.so",
                            "share/applications/cz.brenvik.Kalmedo.desktop",
                            "share/doc/kalmedo/changelog.gz",
                            "share/doc/kalmedo/copyright",
                            "share/man/man1/kalmedo.1.gz",
                            "share/icons/hicolor/scalable/apps/cz.brenvik.Kalmedo.svg",
                            "share/kalmedo/Napoveda/kalmedo.pdf",
                            "share/metainfo/cz.brenvik.Kalmedo.metainfo.xml"};
        // arg() fills both places of %1, so "48" gives the folder 48x48. The eight sizes and the
        // 14 fixed entries make 22 files.
        for (const QString& v : Ikony_velikosti())
            soubory << QStringLiteral("share/icons/hicolor/%1x%1/apps/cz.brenvik.Kalmedo.png").arg(v);
        soubory.sort();
        return soubory;
    }
    // Runs a tool to its end; its exit code, and its output in `vystup`.
    static int Spust(const QString& program, const QStringList& argumenty, QString* vystup) {
        // `vystup` must not be null and is written only when the tool has finished. Failing to
        // start, running longer than two minutes and crashing all give -1, which callers see as a
        // failure like any other non-zero code.
        QProcess p;
        // Error output is merged in, so that a failed check can show the tool's own explanation.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, argumenty);
        if (!p.waitForFinished(120000))
            return -1;
        *vystup = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    static QString Nastroj(const char* jmeno) {
        // Empty when the tool is not in PATH. The caller decides what that means: the two
        // validators are required, while a missing man only skips the rest of its test.
        const QString cesta = QStandardPaths::findExecutable(QLatin1String(jmeno));
        if (cesta.isEmpty())
            qWarning("%s is missing: scripts/instaluj.sh installs it", jmeno);
        return cesta;
    }
};

void TestInstalace::initTestCase() {
    QVERIFY(m_tmp.isValid());
    m_prefix = m_tmp.path() + QStringLiteral("/predpona");
    QString vystup;
    // Path of cmake and build folder come from the build as string macros. --prefix replaces the
    // configured prefix for this one installation, so the system's own folders are not touched.
    const int kod = Spust(QStringLiteral(KALMEDO_CMAKE),
                          {QStringLiteral("--install"), QStringLiteral(KALMEDO_BUILD_DIR),
                           QStringLiteral("--prefix"), m_prefix},
                          &vystup);
    QVERIFY2(kod == 0, qPrintable(vystup));
}

void TestInstalace::Soubory_data() {
    QTest::addColumn<QString>("soubor");
    QTest::addColumn<bool>("spustitelny");
    // One row for each expected file. Only the launcher and the program itself may be executable;
    // for the rest, the libraries included, the test demands that the bit is not set.
    for (const QString& soubor : Ocekavano())
        QTest::newRow(qPrintable(soubor))
            << soubor
            << (soubor == QLatin1String("bin/kalmedo") || soubor == QLatin1String("lib/kalmedo/bin/Kalmedo"));
}

void TestInstalace::Soubory() {
    QFETCH(QString, soubor);
    QFETCH(bool, spustitelny);
    const QFileInfo info(m_prefix + QLatin1Char('/') + soubor);
    // isFile() follows links, so a link to a missing target fails here.
    QVERIFY2(info.isFile(), qPrintable(info.filePath()));
    QVERIFY(info.size() > 0);
    QCOMPARE(info.isExecutable(), spustitelny);
}

// Soubory finds missing files; comparing the complete lists also finds surplus ones. Whatever is
// newly installed has to be added to Ocekavano().
void TestInstalace::JenOcekavaneSoubory() {
    // No test program, test double or build helper is installed.
    QCOMPARE(Instalovano(), Ocekavano());
}

void TestInstalace::Ikony_data() {
    QTest::addColumn<int>("velikost");
    for (const QString& v : Ikony_velikosti())
        QTest::newRow(qPrintable(v)) << v.toInt();
}

void TestInstalace::Ikony() {
    QFETCH(int, velikost);
    const QImage ikona(
        m_prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/cz.brenvik.Kalmedo.png").arg(velikost));
    // A picture that cannot be loaded has the size 0x0 and ends the test here, before any pixel is
    // read.
    QCOMPARE(ikona.size(), QSize(velikost, velikost));
    // The rounded corner is transparent, the middle is painted.
    QCOMPARE(qAlpha(ikona.pixel(0, 0)), 0);
    QVERIFY(qAlpha(ikona.pixel(velikost / 2, velikost / 2)) > 0);
}

void TestInstalace::DesktopSoubor() {
    const QString cesta = m_prefix + QStringLiteral("/share/applications/cz.brenvik.Kalmedo.desktop");
    // A desktop entry has the form of an INI file, so QSettings can read its keys.
    QSettings zaznam(cesta, QSettings::IniFormat);
    zaznam.beginGroup(QStringLiteral("Desktop Entry"));
    // Exec has to hold the full path under the prefix really used for this installation, not a
    // bare command name.
    QCOMPARE(zaznam.value(QStringLiteral("Exec")).toString(), m_prefix + QStringLiteral("/bin/kalmedo"));
    QCOMPARE(zaznam.value(QStringLiteral("Icon")).toString(), QStringLiteral("cz.brenvik.Kalmedo"));
    QCOMPARE(zaznam.value(QStringLiteral("GenericName[cs]")).toString(),
             QStringLiteral("Zpracování naměřených hodnot"));

    const QString validator = Nastroj("desktop-file-validate");
    QVERIFY(!validator.isEmpty());
    QString vystup;
    QCOMPARE(Spust(validator, {cesta}, &vystup), 0);
    // The validator can print warnings and still end with 0, so its output has to be empty as
    // well.
    QVERIFY2(vystup.trimmed().isEmpty(), qPrintable(vystup));
}

void TestInstalace::Metainfo() {
    const QString cesta = m_prefix + QStringLiteral("/share/metainfo/cz.brenvik.Kalmedo.metainfo.xml");
    QFile f(cesta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    // The version macro of the build has to appear among the releases, so raising the version
    // without a new release entry fails here.
    QVERIFY(xml.contains(QStringLiteral("<release version=\"%1\"").arg(QStringLiteral(KALMEDO_VERZE))));
    QVERIFY(xml.contains(QStringLiteral("<summary xml:lang=\"cs\">")));

    const QString validator = Nastroj("appstreamcli");
    QVERIFY(!validator.isEmpty());
    QString vystup;
    // --no-net keeps the result independent of a network connection. Only the exit code decides;
    // the output is shown when the check fails.
    QVERIFY2(Spust(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), cesta}, &vystup) == 0,
             qPrintable(vystup));
}

void TestInstalace::Napoveda() {
    // Calls the program's own lookup inside the test process, with the installed binary's folder
    // as the starting point, and expects the help file in the share folder of the same prefix.
    const DatovaSlozka::TUmisteni u = DatovaSlozka::Urci(m_prefix + QStringLiteral("/lib/kalmedo/bin/"));
    QVERIFY(u.Instalace);
    QCOMPARE(u.Napoveda, m_prefix + QStringLiteral("/share/kalmedo/Napoveda/kalmedo.pdf"));
}

void TestInstalace::PrvniSpusteni() {
    // Taken before the start, to compare with the tree after the run.
    const QStringList predtim = Instalovano();
    const QString domov = m_tmp.path() + QStringLiteral("/domov");
    // The launcher is started from this folder, which must still be empty at the end: the program
    // may not leave files where the user happens to be.
    const QString jinde = m_tmp.path() + QStringLiteral("/jinde");
    const QString beh = m_tmp.path() + QStringLiteral("/beh");
    QVERIFY(QDir().mkpath(domov));
    QVERIFY(QDir().mkpath(jinde));
    QVERIFY(QDir().mkpath(beh));
    // A runtime folder is expected to be accessible to its owner only, mode 0700.
    QVERIFY(QFile::setPermissions(beh, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    // With these variables set, the program would use the folders of whoever runs the test.
    // Without them the defaults under HOME apply, which gives the .local/share path checked below.
    for (const char* promenna : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        prostredi.remove(QLatin1String(promenna));
    // An inherited value would direct the lock folder elsewhere, and the check for it under the
    // runtime folder would fail.
    prostredi.remove(QStringLiteral("FIREBIRD_LOCK"));
    prostredi.insert(QStringLiteral("HOME"), domov);
    prostredi.insert(QStringLiteral("XDG_RUNTIME_DIR"), beh);
    prostredi.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Switches on the category that logs messages. The log is how the test learns that the warning
    // was shown, as nobody sees the offscreen window.
    prostredi.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kalmedo.zpravy.info=true"));

    QProcess program;
    program.setProcessEnvironment(prostredi);
    program.setWorkingDirectory(jinde);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QString vystup;
    // Connected before the start, so that no output is missed. It keeps collecting while the QTRY
    // macro below runs the event loop.
    connect(&program, &QProcess::readyRead, this, [&] { vystup += QString::fromUtf8(program.readAll()); });
    program.start(m_prefix + QStringLiteral("/bin/kalmedo"), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    // The first start's warning, shown by the running program.
    QTRY_VERIFY2_WITH_TIMEOUT(vystup.contains(QStringLiteral("Nebyla nalezena databáze.")),
                              qPrintable(vystup), 60000);
    // The warning must not end the program; the checks below also need the process alive to read
    // its /proc entry.
    QCOMPARE(program.state(), QProcess::Running);

    // It works in the data folder it made under the fresh home.
    const QString data = domov + QStringLiteral("/.local/share/Brenvik/Kalmedo");
    // The cwd entry is a link to the working folder of the started process. Both sides are made
    // canonical, so a temporary path that itself contains links does not spoil the comparison.
    const QString pracovni =
        QFileInfo(QStringLiteral("/proc/%1/cwd").arg(program.processId())).canonicalFilePath();
    QCOMPARE(pracovni, QFileInfo(data).canonicalFilePath());
    for (const char* podslozka : {"Data", "Zalohy", "temp"})
        QVERIFY2(QFileInfo(data + QLatin1Char('/') + QLatin1String(podslozka)).isDir(), podslozka);
    // Empty means that the start without a database did not create one.
    QVERIFY(QDir(data + QStringLiteral("/Data")).isEmpty());
    // The embedded engine's lock folder is the user's own, not the machine's shared one.
    QVERIFY(QFileInfo(beh + QStringLiteral("/firebird")).isDir());
    QVERIFY(QDir(jinde).isEmpty());
    // Nothing was written into the installed tree.
    QCOMPARE(Instalovano(), predtim);

    // The program does not end by itself here. Waiting for its end makes sure that it no longer
    // uses the temporary folders when they are deleted.
    program.kill();
    QVERIFY(program.waitForFinished(10000));
}

// The manual page kalmedo(1): installed compressed, of this version, and man finds nothing to warn
// about in it.
void TestInstalace::ManualovaStranka() {
    const QString cesta = m_prefix + QStringLiteral("/share/man/man1/kalmedo.1.gz");
    QString text;
    // -dc writes the unpacked text to standard output and leaves the installed file as it is.
    QCOMPARE(Spust(QStringLiteral("gzip"), {QStringLiteral("-dc"), cesta}, &text), 0);
    QVERIFY2(text.startsWith(QStringLiteral(".TH KALMEDO 1 ")), qPrintable(text.left(80)));
    QVERIFY(text.contains(QStringLiteral("\"Kalmedo " KALMEDO_VERZE "\"")));
    for (const char* cast :
         {".SH NAME", ".SH SYNOPSIS", ".SH OPTIONS", ".SH FILES", "apt-get remove kalmedo"})
        QVERIFY2(text.contains(QLatin1String(cast)), cast);
    const QString man = Nastroj("man");
    // The skip comes only after the checks of the text, which therefore run on a machine without
    // man too.
    if (man.isEmpty())
        QSKIP("man is not installed");
    QString vystup;
    // The shell is needed for the redirection. Its order counts: error output is first sent to
    // where standard output goes, then standard output is dropped, so only warnings arrive in
    // `vystup`. The second "sh" becomes $0, the man program $1 and the page $2; passed as
    // arguments, the paths need no quoting of their own. The fixed locale and width keep the
    // warnings the same on every machine.
    QCOMPARE(
        Spust(QStringLiteral("sh"),
              {QStringLiteral("-c"),
               QStringLiteral("LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \"$1\" --warnings -E UTF-8 -l -Tutf8 "
                              "-Z \"$2\" 2>&1 >/dev/null"),
               QStringLiteral("sh"), man, cesta},
              &vystup),
        0);
    QVERIFY2(vystup.trimmed().isEmpty(), qPrintable(vystup));
}

void TestInstalace::LicenceAZmeny() {
    QFile copyright(m_prefix + QStringLiteral("/share/doc/kalmedo/copyright"));
    QVERIFY(copyright.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(copyright.readAll());
    QVERIFY(text.startsWith(
        QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    // The line breaks on both sides demand a line of its own with exactly this licence, not a
    // mention inside a sentence.
    QVERIFY(text.contains(QStringLiteral("\nLicense: GPL-3.0+\n")));
    QVERIFY(text.contains(QStringLiteral("/usr/share/common-licenses/GPL-3")));
    // Only the form is checked, a name followed by an address in angle brackets, so a change of
    // contact does not break the test.
    QVERIFY(QRegularExpression(QStringLiteral("\\nUpstream-Contact: [^<\\n]+ <[^@>\\s]+@[^@>\\s]+>\\n"))
                .match(text)
                .hasMatch());

    QString zmeny;
    QCOMPARE(Spust(QStringLiteral("gzip"),
                   {QStringLiteral("-dc"), m_prefix + QStringLiteral("/share/doc/kalmedo/changelog.gz")},
                   &zmeny),
             0);
    // The newest entry stands first in a Debian changelog, so the file has to begin with the
    // version being built.
    QVERIFY2(zmeny.startsWith(QStringLiteral("kalmedo (" KALMEDO_VERZE ") ")), qPrintable(zmeny.left(80)));
    // The closing line of an entry has a fixed form: a space, two dashes, the name and address,
    // then exactly two spaces before the date.
    QVERIFY(QRegularExpression(
                QStringLiteral("\\n -- [^<\\n]+ <[^@>\\s]+@[^@>\\s]+>  \\w{3}, \\d{1,2} \\w{3} \\d{4} "))
                .match(zmeny)
                .hasMatch());
}

// --help and --version answer on the command line and end with 0, without a display and without
// a platform plug-in chosen.
void TestInstalace::PrikazovaRadka_data() {
    // An expected text that ends in a line break has to be the whole output; one without it only
    // has to occur in it. So --version is checked exactly, while the help may grow.
    QTest::addColumn<QString>("volba");
    QTest::addColumn<QString>("ocekavano");
    QTest::newRow("--version") << "--version"
                               << "kalmedo " KALMEDO_VERZE "\n";
    QTest::newRow("-v") << "-v"
                        << "kalmedo " KALMEDO_VERZE "\n";
    QTest::newRow("--help") << "--help"
                            << "--version";
    QTest::newRow("-h") << "-h"
                        << "Zpracování naměřených hodnot";
}

void TestInstalace::PrikazovaRadka() {
    QFETCH(QString, volba);
    QFETCH(QString, ocekavano);
    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    // Without these variables an answer that first had to open a display would fail, so the
    // options have to be handled before that.
    for (const char* promenna : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        prostredi.remove(QLatin1String(promenna));
    // A home of its own, not the one from PrvniSpusteni, where a data folder already exists. The
    // rows share it, so a folder made by one option would also fail the rows after it.
    prostredi.insert(QStringLiteral("HOME"), m_tmp.path() + QStringLiteral("/domov-prikazu"));
    QProcess program;
    program.setProcessEnvironment(prostredi);
    program.start(m_prefix + QStringLiteral("/bin/kalmedo"), {volba});
    QVERIFY(program.waitForFinished(30000));
    // The two channels are kept apart here, unlike in the other tests, so a message on the error
    // output cannot spoil the exact comparison.
    const QString vystup = QString::fromUtf8(program.readAllStandardOutput());
    // Checked before the exit code, which means something only after a normal end.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(QString::fromUtf8(program.readAllStandardError())));
    QVERIFY2(ocekavano.endsWith(QLatin1Char('\n')) ? vystup == ocekavano : vystup.contains(ocekavano),
             qPrintable(vystup));
    // No data folder is made for a question on the command line.
    QVERIFY(!QFileInfo::exists(m_tmp.path() + QStringLiteral("/domov-prikazu/.local/share/Brenvik")));
}

// Creates just a QCoreApplication, so the test itself needs no display. QImage works without a GUI
// application, and the installed program runs in its own process.
QTEST_GUILESS_MAIN(TestInstalace)
#include "tst_instalace.moc"
