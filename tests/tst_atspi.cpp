// What a screen reader hears of the running program: the real Kalmedo on a small database, read
// through the AT-SPI bus (tests/atspi.sh starts the bus and the display, tests/atspi_cteni.py reads).
// The lists are heard with their current entry, the fields with their text, the grids by their
// cells as shown.
#include "Sandbox.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

namespace {

// The reader's lines split at tabs.
QList<QStringList> Radky(const QByteArray& vystup) {
    // Empty lines are dropped but empty fields are kept, so a cell with no text still has its four
    // parts and the columns do not shift. No output gives an empty list.
    QList<QStringList> radky;
    for (const QString& radek : QString::fromUtf8(vystup).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        radky << radek.split(QLatin1Char('\t'));
    return radky;
}

// What the reader printed for the object of kind `druh` named `jmeno`, "(missing)" when it did not.
QString Hodnota(const QList<QStringList>& radky, const QString& druh, const QString& jmeno) {
    // The first match wins. The length is tested before the parts are read, as lines of other
    // kinds may be shorter.
    for (const QStringList& r : radky)
        if (r.size() >= 3 && r[0] == druh && r[1] == jmeno)
            return r[2];
    // Differs from an empty string, so a failed comparison shows whether the object was not found
    // or had no text.
    return QStringLiteral("(missing)");
}

// The rows of the table as "cell|cell|...".
QStringList Tabulka(const QList<QStringList>& radky) {
    // The first entry returned is the header, the rows follow. Headers "A", "B" and cells (0, 0,
    // x), (0, 1, y) give "A|B" and "x|y". Cells are joined in the order they arrive; the column
    // number only decides whether a separator goes before them, so the reader must print each row
    // from column 0 up.
    QStringList hlavicka, tabulka;
    for (const QStringList& r : radky) {
        if (r.size() == 3 && r[0] == QLatin1String("hlavicka"))
            hlavicka << r[2];
        if (r.size() == 4 && r[0] == QLatin1String("bunka")) {
            const int radek = r[1].toInt();
            // Adds empty rows up to the wanted index: a cell of row 2 arriving first makes three
            // rows.
            while (tabulka.size() <= radek)
                tabulka << QString();
            tabulka[radek] += (r[2] == QLatin1String("0") ? QString() : QStringLiteral("|")) + r[3];
        }
    }
    return QStringList{hlavicka.join(QLatin1Char('|'))} + tabulka;
}

} // namespace

// Two processes take part. The sandbox starts the program's code inside the test only to fill the
// database; what is read is a separately started Kalmedo, known to the reader by its process
// number.
class TstAtspi : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;
    QString m_cteni;
    // The sample measurement and the expected date range both use this year, so the measurement
    // lies inside the overview's initial filter whenever the test runs.
    const int Y = QDate::currentDate().year();

    // Runs the reader against the program `pid` with the commands `prikazy`.
    QByteArray Cti(qint64 pid, const QStringList& prikazy) {
        QProcess cteni;
        cteni.setProcessChannelMode(QProcess::SeparateChannels);
        cteni.start(QStringLiteral("/usr/bin/python3"), QStringList{m_cteni, QString::number(pid)} + prikazy);
        // A reader that hangs is killed after 150 seconds and counts as having read nothing.
        if (!cteni.waitForFinished(150000)) {
            cteni.kill();
            cteni.waitForFinished();
            qWarning("the reader did not finish");
            return {};
        }
        // Error output is only passed on as a warning. The exit code decides whether the result is
        // used, so partial output of a failed reader is thrown away.
        const QByteArray chyby = cteni.readAllStandardError();
        if (cteni.exitCode() != 0 || !chyby.isEmpty())
            qWarning("reader (exit %d): %s", cteni.exitCode(), chyby.constData());
        return cteni.exitCode() == 0 ? cteni.readAllStandardOutput() : QByteArray();
    }

private slots:
    // Skipping here skips every test of the class, not just this function.
    void initTestCase() {
        m_cteni = qEnvironmentVariable("KALMEDO_ATSPI_CTENI");
        if (m_cteni.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs the accessibility bus and a display: run through tests/atspi.sh");
    }

    void init() {
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        // Started in this process to have a database connection for the inserts. It is closed
        // again at the end, before the real program opens the same file.
        m_s->Spust();
        Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (7, 'Adam Bílý', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (8, 'Běla Malá', 'A')"));
        Proved(
            QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (5, 'Krevní obraz', 'A')"));
        // The limits are 0.75 and 1000. The value 0.85 inserted below lies between them, hence the
        // 0 expected in the column "Mimo normu".
        Proved(
            QStringLiteral("INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                           "VALUES (51, 5, 'Hemoglobin', 0.75, 1000, 'A')"));
        Proved(QStringLiteral("INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) VALUES "
                              "(61, 7, DATE '%1', TIME '23:59:00', 'večer')")
                   .arg(QDate(Y, 3, 4).toString(Qt::ISODate)));
        Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) "
                              "VALUES (71, 61, 51, 0.85)"));
        // the program opens the database file itself
        m_s->Zavri();
    }

    void cleanup() { m_s.reset(); }

    // The measurement overview opened from the ribbon as a reader's user opens it, then the persons
    // overview: every list is heard with its entry, the dates with their text, the grid by cells.
    void prehledyNahlas() {
        // The program runs from a copy in the sandbox, so that it works with the sandbox's files.
        const QString program = m_s->AppDir() + QStringLiteral("Kalmedo");
        QVERIFY(QFile::copy(QStringLiteral(KALMEDO_PROGRAM), program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QProcess kalmedo;
        // Runs however the test ends, also when a failed check returns early, so no program is
        // left behind. It asks politely first and kills after 10 seconds. Being declared after the
        // process, it runs before the process object is destroyed.
        const auto zastav = qScopeGuard([&kalmedo] {
            if (kalmedo.state() != QProcess::NotRunning) {
                kalmedo.terminate();
                if (!kalmedo.waitForFinished(10000)) {
                    kalmedo.kill();
                    kalmedo.waitForFinished(5000);
                }
            }
        });
        QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
        // Set explicitly, because the test's own environment may name a platform without a real
        // display.
        prostredi.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        prostredi.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        prostredi.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
        // Keeps the started program's settings in the sandbox, away from the user's own.
        prostredi.insert(QStringLiteral("XDG_CONFIG_HOME"), m_s->Koren() + QStringLiteral("config"));
        kalmedo.setProcessEnvironment(prostredi);
        kalmedo.setWorkingDirectory(m_s->AppDir());
        kalmedo.setProcessChannelMode(QProcess::ForwardedChannels);
        kalmedo.start(program, {});
        QVERIFY(kalmedo.waitForStarted(10000));

        // The commands are passed in this order: the button is pressed and the table waited for
        // before anything is read.
        const auto mereni =
            Radky(Cti(kalmedo.processId(),
                      {QStringLiteral("stiskni"), QStringLiteral("Přehled měření"), QStringLiteral("cekej"),
                       QStringLiteral("table"), QStringLiteral("Tabulka:"), QStringLiteral("seznamy"),
                       QStringLiteral("pole"), QStringLiteral("tabulka"), QStringLiteral("Tabulka:")}));
        // Cti() also returns nothing on a time-out or a failed exit, so those cases stop here with
        // a clear message.
        QVERIFY2(!mereni.isEmpty(), "nothing read through the accessibility bus");
        QCOMPARE(Hodnota(mereni, QStringLiteral("seznam"), QStringLiteral("Filtr Osoba:")),
                 QStringLiteral("Adam Bílý"));
        QCOMPARE(Hodnota(mereni, QStringLiteral("seznam"), QStringLiteral("Karta:")),
                 QStringLiteral("všechny karty"));
        QCOMPARE(Hodnota(mereni, QStringLiteral("pole"), QStringLiteral("Datum měření od:")),
                 QDate(Y, 1, 1).toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(Hodnota(mereni, QStringLiteral("pole"), QStringLiteral("Datum měření do:")),
                 QDate(Y, 12, 31).toString(QStringLiteral("dd.MM.yyyy")));
        // The extra parentheses are needed: without them the macro would split the list at its
        // commas.
        QCOMPARE(Tabulka(mereni), (QStringList{QStringLiteral("Položka|Karta|Mimo normu"),
                                               QStringLiteral("Hemoglobin|Krevní obraz|0")}));

        // A second reader joins the same running program, so this overview is opened after the
        // first one.
        const auto osoby =
            Radky(Cti(kalmedo.processId(), {QStringLiteral("stiskni"), QStringLiteral("Přehled osob"),
                                            QStringLiteral("cekej"), QStringLiteral("combo box"),
                                            QStringLiteral("Filtr Aktivni:"), QStringLiteral("seznamy")}));
        QCOMPARE(Hodnota(osoby, QStringLiteral("seznam"), QStringLiteral("Filtr Aktivni:")),
                 QStringLiteral("Aktivní"));
    }
};

QTEST_MAIN(TstAtspi)
#include "tst_atspi.moc"
