// The benchmark of Kalmedo: the program's own code against bare programs doing the same work on the
// same engine, measured side by side in one run and printed as ratios with the peak memory of each.
// Every measurement runs in a process of its own (this program started again with "--cast NAME").
//
//   kalmedo_bench [--maly] [--casti=import,prehled,start,zaloha,server,karta] [--slozka=DIR] [--ponechat]
#include "Aplikace.h"
#include "Casti.h"
#include "Data.h"
#include "Prostredi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Runs in two roles chosen in main: without "--cast" it is the parent that plans the run and
// prints the report, with it a child that does one part and exits. The parent's SpustBenchmark
// makes the working folder and databases, then calls the measuring methods of TBenchmark. These
// start children through Cast and Spust, and each child hands its figures back as "@ key value"
// lines on its standard output. The measuring methods gather them into medians and add table rows,
// notes and errors, which Vypis prints at the end. The database files are shared between the
// parts, so the order of copies and parts matters.
extern char** environ;

namespace {

// --- the parts -------------------------------------------------------------------------------------

enum class TAplikaceCasti { Konzole, Okna, Program };

// One entry of the table of parts: the name given after "--cast", the kind of application object
// the part needs, and the function that does the work.
struct TCast {
    const char* jmeno;
    TAplikaceCasti aplikace;
    void (*funkce)(const TSlozky&, const TVelikosti&);
};

// The names are matched as plain strings against those passed to TBenchmark::Cast, so the compiler
// does not notice a misspelt one. It shows only at run time, when the child ends with "unknown
// part" and status 1.
const TCast Casti[] = {
    {"sablona", TAplikaceCasti::Program, SablonaProgramu},
    {"data-import", TAplikaceCasti::Konzole, DataImportuHole},
    {"data-velka", TAplikaceCasti::Konzole, DataVelkeHole},
    {"zvetseni", TAplikaceCasti::Konzole, ZvetseniHole},
    {"import-program", TAplikaceCasti::Program, ImportProgramu},
    {"import-holy", TAplikaceCasti::Konzole, ImportHoly},
    {"import-csv-program", TAplikaceCasti::Program, ImportCsvProgramu},
    {"import-csv-holy", TAplikaceCasti::Konzole, ImportCsvHoly},
    {"prehled-program", TAplikaceCasti::Program, PrehledProgramu},
    {"prehled-holy", TAplikaceCasti::Konzole, PrehledHoly},
    {"start-program", TAplikaceCasti::Program, StartProgramu},
    {"start-holy", TAplikaceCasti::Okna, StartHoly},
    {"zaloha-program", TAplikaceCasti::Program, ZalohaProgramu},
    {"auto-zaloha-program", TAplikaceCasti::Konzole, AutoZalohaProgramu},
    {"sifrovana-zaloha-program", TAplikaceCasti::Konzole, SifrovanaZalohaProgramu},
    {"obnova-program", TAplikaceCasti::Program, ObnovaProgramu},
    {"import-server", TAplikaceCasti::Program, ImportServeru},
    {"prehled-server", TAplikaceCasti::Program, PrehledServeru},
    {"data-karta", TAplikaceCasti::Konzole, DataKarty},
    {"karta-program", TAplikaceCasti::Program, KartaProgramu},
    {"karta-holy", TAplikaceCasti::Okna, KartaHola},
};

// Returns the text after "--jmeno=" in the first argument that has this prefix, so
// "--slozka=/data" gives "/data". A missing option and one with nothing after the equals sign both
// give an empty string, and callers treat the two alike.
QString Hodnota(const QStringList& argumenty, const QString& jmeno) {
    const QString predpona = QStringLiteral("--%1=").arg(jmeno);
    for (const QString& a : argumenty)
        if (a.startsWith(predpona))
            return a.mid(predpona.size());
    return QString();
}

// The child's side of a measurement. The folder and the sizes come from the arguments the parent
// passed, so both processes work with the same files and amounts. The part functions return
// nothing; the parent judges a part by the exit status and by the lines it printed.
int SpustCast(int argc, char** argv, const TCast& cast, const QStringList& argumenty) {
    TSlozky s{Hodnota(argumenty, QStringLiteral("koren"))};
    TVelikosti v;
    v.Nacti(argumenty);
    // The application object is created here and not in main because its class depends on the
    // part. It is local to its case, so it exists before funkce starts and is destroyed only after
    // funkce has returned.
    switch (cast.aplikace) {
    case TAplikaceCasti::Konzole: {
        QCoreApplication aplikace(argc, argv);
        cast.funkce(s, v);
        return 0;
    }
    case TAplikaceCasti::Okna: {
        QApplication aplikace(argc, argv);
        cast.funkce(s, v);
        return 0;
    }
    case TAplikaceCasti::Program: {
        TAplikace aplikace(argc, argv);
        cast.funkce(s, v);
        return 0;
    }
    }
    // Reached only if aplikace holds a value outside the enumeration; the parent then sees a
    // failed part.
    return 1;
}

// --- running a process and reading what it reports -----------------------------------------------------

struct TBeh {
    // Starts as false, so a TBeh that was never filled, as returned when a command is missing,
    // counts as a failed run.
    bool ok = false;
    double sekund = 0;
    double rssMB = 0; // peak resident memory of the process
    // Kept as a list in the order of output, not as a map, because a part may report the same key
    // many times, once for each repetition.
    QList<QPair<QString, QString>> vysledky;
    QString chyba;

    // Collects the values of every line with this key. An unknown key gives an empty list, which
    // Median turns into -1 and the table into "n/a". Text that is not a number becomes 0.
    QList<double> Cisla(const QString& klic) const {
        QList<double> c;
        for (const auto& [k, h] : vysledky)
            if (k == klic)
                c << h.toDouble();
        return c;
    }
    // Gives the first value only, for keys that carry text such as a path; an empty string if the
    // key was not reported.
    QString Text(const QString& klic) const {
        for (const auto& [k, h] : vysledky)
            if (k == klic)
                return h;
        return QString();
    }
};

// Runs `program` with `argumenty`, its output into `log`.out / .err, and waits for it (at most
// `limitS` seconds). The wall time and the peak memory are its own.
TBeh Spust(const QString& program, const QStringList& argumenty, const QString& log, int limitS = 1800) {
    TBeh beh;
    // Owns the bytes of the arguments. The pointers in argv point into these arrays, so texty must
    // be complete before argv is filled and must stay untouched until the process has been
    // spawned.
    std::vector<QByteArray> texty{QFile::encodeName(program)};
    for (const QString& a : argumenty)
        texty.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texty)
        argv.push_back(t.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    const QByteArray vystup = QFile::encodeName(log + QStringLiteral(".out"));
    const QByteArray chyby = QFile::encodeName(log + QStringLiteral(".err"));

    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    // Descriptors 1 and 2 are redirected in the child only; the parent's own output stays where it
    // was. Writing to files rather than pipes means that the child cannot block on a full pipe
    // while the parent just waits.
    posix_spawn_file_actions_addopen(&akce, 1, vystup.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&akce, 2, chyby.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QElapsedTimer hodiny;
    // Started before the spawn, so the measured time includes the creation of the process and its
    // loading, not just its work.
    hodiny.start();
    pid_t pid = 0;
    // Takes argv[0] as a path and does not search PATH, hence the full paths from Cast and Prikaz.
    // The child inherits the environment, including the QT_QPA_PLATFORM that main may have set.
    const int kod = posix_spawn(&pid, argv[0], &akce, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&akce);
    // posix_spawn returns the error code itself instead of setting errno, so strerror gets kod.
    if (kod != 0) {
        beh.chyba = QStringLiteral("cannot start %1: %2").arg(program, QString::fromLocal8Bit(strerror(kod)));
        return beh;
    }
    int stav = 0;
    rusage spotreba{};
    bool vyprselo = false;
    // With WNOHANG wait4 returns 0 as long as the child runs, which leaves room to check the time
    // limit between polls. When the child has ended, the same call reaps it and fills in its
    // status and its own resource usage.
    while (wait4(pid, &stav, WNOHANG, &spotreba) == 0) {
        // Widened to 64 bits before the multiplication; the default of 1800 seconds gives 1800000
        // ms.
        if (hodiny.elapsed() > qint64(limitS) * 1000) {
            kill(pid, SIGKILL);
            // Waits without WNOHANG this time, so that the killed child is reaped and spotreba is
            // filled before it is read below.
            wait4(pid, &stav, 0, &spotreba);
            vyprselo = true;
            break;
        }
        // The pause keeps the parent from taking processor time from the measured child. The price
        // is that the end may be noticed about a millisecond late, which matters little for the
        // zip and unzip times taken from sekund.
        QThread::usleep(1000);
    }
    beh.sekund = double(hodiny.nsecsElapsed()) / 1e9;
    // Linux gives ru_maxrss in kilobytes, so one division yields megabytes: 102400 becomes 100.
    beh.rssMB = double(spotreba.ru_maxrss) / 1024.0;

    QFile f(QString::fromLocal8Bit(vystup));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& radek : f.readAll().split('\n'))
            if (radek.startsWith("@ ")) {
                // For "@ novy 12.5" r is "novy 12.5" and the space is at index 4, giving the key
                // "novy" and the value "12.5". Only the first space separates, so a value may
                // contain spaces itself.
                const QString r = QString::fromUtf8(radek.mid(2));
                const qsizetype mezera = r.indexOf(QLatin1Char(' '));
                // Without a space indexOf gives -1; left(-1) then returns the whole string as the
                // key, and the value stays empty.
                beh.vysledky.append({r.left(mezera), mezera < 0 ? QString() : r.mid(mezera + 1)});
            }
    // Success needs all three: no time-out, a normal end rather than a signal, and exit status 0.
    // The results read above are kept even if the run failed.
    beh.ok = !vyprselo && WIFEXITED(stav) && WEXITSTATUS(stav) == 0;
    if (!beh.ok) {
        QFile e(QString::fromLocal8Bit(chyby));
        // Only the last 1500 characters of the error output go into the message, as the cause of a
        // failure usually stands at the end; the whole text remains in the .err file.
        const QString konec =
            e.open(QIODevice::ReadOnly) ? QString::fromUtf8(e.readAll()).right(1500) : QString();
        // The status shown is the raw value from wait4, not the exit code: on Linux a child that
        // exits with 1 appears as 256.
        beh.chyba = (vyprselo ? QStringLiteral("time limit exceeded; ") : QString()) +
                    QStringLiteral("%1 ended with status %2: %3")
                        .arg(QFileInfo(program).fileName())
                        .arg(stav)
                        .arg(konec);
    }
    return beh;
}

// Takes the list by value because it sorts it, so the caller's order is kept. An empty list gives
// -1, the mark for "no figure" that Cas and Vypis understand. For 4, 1, 3, 2 the sorted middle
// pair is 2 and 3, so the result is 2.5.
double Median(QList<double> c) {
    if (c.isEmpty())
        return -1;
    std::sort(c.begin(), c.end());
    const qsizetype n = c.size();
    return n % 2 ? c[n / 2] : (c[n / 2 - 1] + c[n / 2]) / 2;
}

// Formats milliseconds with fewer decimals the larger they are: 1.234 gives "1.23 ms", 12.34 gives
// "12.3 ms", 150.4 gives "150 ms" and 12345 gives "12.3 s". A negative time stands for a missing
// figure.
QString Cas(double ms) {
    if (ms < 0)
        return QStringLiteral("n/a");
    if (ms >= 10000)
        return QStringLiteral("%1 s").arg(ms / 1000, 0, 'f', 1);
    if (ms >= 100)
        return QStringLiteral("%1 ms").arg(ms, 0, 'f', 0);
    if (ms >= 10)
        return QStringLiteral("%1 ms").arg(ms, 0, 'f', 1);
    return QStringLiteral("%1 ms").arg(ms, 0, 'f', 2);
}

// Takes bytes, unlike Rss, which gets megabytes already.
QString MB(double bajtu) {
    return QStringLiteral("%1 MB").arg(bajtu / 1024 / 1024, 0, 'f', 1);
}

// --- the run -----------------------------------------------------------------------------------------

struct TRadek {
    QString mereni;
    // Stays at -1 when there is no figure; Vypis then prints "n/a" and gives no verdict.
    double program = -1; // ms
    double holy = -1;    // ms
    double cil = 0;      // the ratio program / bare must not exceed it; 0: no goal
    // Only printed, while the verdict is computed from cil; when a goal changes, both have to be
    // changed together.
    QString cilText;
    QString rss;
};

class TBenchmark {
public:
    // Keeps references, not copies: the TSlozky and TVelikosti passed in must outlive the object.
    TBenchmark(const TSlozky& s, const TVelikosti& v) : m_s(s), m_v(v) {}

    // Reflects errors only. A missed goal is not an error and does not change the exit status of
    // the benchmark.
    bool ok() const { return m_chyby.isEmpty(); }

    // Starts this same executable as a child for the named part and waits for it. A failure is
    // recorded by Chyba and the result is still returned, so a caller may go on and its missing
    // figures show as "n/a".
    TBeh Cast(const QString& jmeno) {
        QStringList argumenty{QStringLiteral("--cast"), jmeno, QStringLiteral("--koren=") + m_s.koren};
        argumenty << m_v.Argumenty();
        const QString log =
            m_s.Logy() + QStringLiteral("%1-%2").arg(++m_poradi, 2, 10, QLatin1Char('0')).arg(jmeno);
        TBeh beh = Spust(QCoreApplication::applicationFilePath(), argumenty, log);
        if (!beh.ok)
            Chyba(jmeno + QStringLiteral(": ") + beh.chyba);
        return beh;
    }

    // The counterpart of Cast for foreign tools. They print no "@" lines, so their result is the
    // wall time and memory that Spust measured.
    TBeh Prikaz(const QString& jmeno, const QString& program, const QStringList& argumenty) {
        // Looks the tool up in PATH, because Spust needs a path. If it is not found, an error is
        // recorded and the empty TBeh with ok false is returned.
        const QString cesta = QStandardPaths::findExecutable(program);
        if (cesta.isEmpty()) {
            Chyba(program + QStringLiteral(" is not installed"));
            return TBeh();
        }
        const QString log =
            m_s.Logy() + QStringLiteral("%1-%2").arg(++m_poradi, 2, 10, QLatin1Char('0')).arg(jmeno);
        TBeh beh = Spust(cesta, argumenty, log);
        if (!beh.ok)
            Chyba(jmeno + QStringLiteral(": ") + beh.chyba);
        return beh;
    }

    void Kopiruj(const QString& zdroj, const QString& cil) {
        // QFile::copy refuses to overwrite an existing file, so the old copy has to go first.
        QFile::remove(cil);
        if (!QFile::copy(zdroj, cil))
            Chyba(QStringLiteral("cannot copy %1 to %2").arg(zdroj, cil));
        // The copy takes over the permissions of its source; this makes it writable for the owner,
        // since the parts write to their databases.
        QFile::setPermissions(cil, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Shows the error at once and keeps it for the report. It does not stop the run; callers that
    // cannot go on have to return themselves.
    void Chyba(const QString& text) {
        m_chyby << text;
        std::fprintf(stderr, "  ERROR: %s\n", qPrintable(text));
    }

    // Progress goes to stderr, so that stdout holds nothing but the report and can be redirected
    // to a file.
    void Krok(const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::fflush(stderr);
    }

    void Poznamka(const QString& text) { m_poznamky << text; }

    void Pridej(const TRadek& r) { m_radky << r; }

    void Import();
    void Prehled();
    void Start();
    void Zaloha();
    void Server();
    void Karta();
    void Vypis(QTextStream& out) const;

    const TSlozky& m_s;
    const TVelikosti& m_v;
    int m_poradi = 0;
    QStringList m_chyby;
    QStringList m_poznamky;
    QList<TRadek> m_radky;
    // Remains -1 unless Prehled has run; Vypis leaves out its memory line in that case.
    double m_rssPrehledu = -1;
};

// Shows a missing figure as a dash, since the callers start from 0 when no process was measured:
// 84.4 and 0 give "84 / - MB".
QString Rss(double program, double holy) {
    const auto t = [](double mb) { return mb > 0 ? QString::number(mb, 'f', 0) : QStringLiteral("-"); };
    return QStringLiteral("%1 / %2 MB").arg(t(program), t(holy));
}

// Measures the page import in alternating runs of the program and the bare inserts, then the CSV
// import once. Needs the database that the part "data-import" prepares.
void TBenchmark::Import() {
    Krok(QStringLiteral("import: %1 pages x %2 rows, %3 run(s) of the program and of the bare inserts")
             .arg(m_v.stranek)
             .arg(m_v.radku)
             .arg(m_v.opakovaniImportu));
    QList<double> pNovy, pNahrada, hNovy, hNahrada;
    double pRss = 0, hRss = 0;
    double sekund = 0;
    int behu = 0;
    // A slow import is measured once or twice only: its noise is small against its length.
    for (int i = 0; i < m_v.opakovaniImportu && (i == 0 || sekund < 90); ++i, ++behu) {
        // Both sides get a fresh copy in every run. The import writes to its database, so without
        // the copy the second run would find its measurements already stored and "novy" would no
        // longer time new ones.
        Kopiruj(m_s.DatabazeImportu(), m_s.DatabazeProgramu());
        const TBeh p = Cast(QStringLiteral("import-program"));
        Kopiruj(m_s.DatabazeImportu(), m_s.HolyImport());
        const TBeh h = Cast(QStringLiteral("import-holy"));
        // Appends all the figures of the run, not their median, so the final median is taken over
        // the single values of all runs together.
        pNovy << p.Cisla(QStringLiteral("novy"));
        pNahrada << p.Cisla(QStringLiteral("nahrada"));
        hNovy << h.Cisla(QStringLiteral("novy"));
        hNahrada << h.Cisla(QStringLiteral("nahrada"));
        // The highest peak of all runs is reported, not an average.
        pRss = std::max(pRss, p.rssMB);
        hRss = std::max(hRss, h.rssMB);
        // Counts only the program's processes towards the limit of 90 seconds. With 50 s per run
        // the sum is 50 after the first and 100 after the second, so there is no third and behu
        // ends at 2.
        sekund += p.sekund;
        Krok(QStringLiteral("  run %1: program %2 / %3, bare %4 / %5 (new / replace)")
                 .arg(i + 1)
                 .arg(Cas(Median(p.Cisla(QStringLiteral("novy")))),
                      Cas(Median(p.Cisla(QStringLiteral("nahrada")))),
                      Cas(Median(h.Cisla(QStringLiteral("novy")))),
                      Cas(Median(h.Cisla(QStringLiteral("nahrada"))))));
    }
    const QString velikost = QStringLiteral("%1 x %2").arg(m_v.stranek).arg(m_v.radku);
    Pridej({QStringLiteral("import %1, new measurement").arg(velikost), Median(pNovy), Median(hNovy), 1.5,
            QStringLiteral("<= 1.5x"), Rss(pRss, hRss)});
    Pridej({QStringLiteral("import %1, replacing").arg(velikost), Median(pNahrada), Median(hNahrada), 1.5,
            QStringLiteral("<= 1.5x"), Rss(pRss, hRss)});
    // A CSV file of Data::HodnotCsv values or more, once: file read, mapped, grouped and stored.
    Kopiruj(m_s.DatabazeImportu(), m_s.DatabazeProgramu());
    const TBeh pCsv = Cast(QStringLiteral("import-csv-program"));
    Kopiruj(m_s.DatabazeImportu(), m_s.HolyImport());
    const TBeh hCsv = Cast(QStringLiteral("import-csv-holy"));
    // The first factor is widened to 64 bits, so the whole product is computed in that width.
    const qint64 hodnotCsv = qint64(Data::MereniCsv(m_v)) * m_v.stranek * m_v.radku;
    Pridej(
        {QStringLiteral("CSV import, %1 values in %2 measurements").arg(hodnotCsv).arg(Data::MereniCsv(m_v)),
         Median(pCsv.Cisla(QStringLiteral("csv"))), Median(hCsv.Cisla(QStringLiteral("csv"))), 1.5,
         QStringLiteral("<= 1.5x"), Rss(pCsv.rssMB, hCsv.rssMB)});
    Poznamka(
        QStringLiteral("CSV import: the file read and decoded, its columns mapped by the header, the rows "
                       "grouped into measurements and each stored as one page by TImport::ImportujMereni "
                       "(person, cards and items registered; each measurement new, stored without a "
                       "dialog). Bare: per measurement one transaction with the header's INSERT and "
                       "prepared value INSERTs with their range."));
    Poznamka(
        QStringLiteral("import: the program's import run (TImport::ZpracujSoubory) on %1 pages of %2 rows "
                       "written to its temporary folder, the card, items and person registered, the "
                       "measurement's dialog confirmed at once; replacing: the same pages again, "
                       "\"replace\" answered yes. Bare: prepared INSERTs (and the measurement's INSERT "
                       "or DELETE, statements prepared in each page's transaction) on a copy of the same "
                       "database, one transaction per page. Median of %3 run(s).")
            .arg(m_v.stranek)
            .arg(m_v.radku)
            .arg(behu));
}

// Measures switching items and persons in the overview against the same statements run bare.
// Memory from these runs also feeds the separate line below the table.
void TBenchmark::Prehled() {
    const qint64 hodnot = qint64(m_v.osob) * m_v.mereniNaOsobu * m_v.karet * m_v.polozekNaKartu;
    Krok(
        QStringLiteral("measurement overview at %1 values: %2 item and %3 person switches per run, %4 run(s)")
            .arg(hodnot)
            .arg(m_v.prepnutiPolozky)
            .arg(m_v.prepnutiOsoby)
            .arg(m_v.opakovaniPrehledu));
    QList<double> pOtevreni, pPolozka, pPolozkaK, pOsoba, pOsobaK, hOtevreni, hPolozka, hOsoba;
    double pRss = 0, hRss = 0;
    // Copied once before the loop, unlike in Import: the repetitions all work on this one copy.
    Kopiruj(m_s.VelkaDatabaze(), m_s.DatabazeProgramu());
    for (int i = 0; i < m_v.opakovaniPrehledu; ++i) {
        const TBeh p = Cast(QStringLiteral("prehled-program"));
        const TBeh h = Cast(QStringLiteral("prehled-holy"));
        pOtevreni << p.Cisla(QStringLiteral("otevreni_kresleni"));
        pPolozka << p.Cisla(QStringLiteral("polozka"));
        pPolozkaK << p.Cisla(QStringLiteral("polozka_kresleni"));
        pOsoba << p.Cisla(QStringLiteral("osoba"));
        pOsobaK << p.Cisla(QStringLiteral("osoba_kresleni"));
        hOtevreni << h.Cisla(QStringLiteral("otevreni"));
        hPolozka << h.Cisla(QStringLiteral("polozka"));
        hOsoba << h.Cisla(QStringLiteral("osoba"));
        pRss = std::max(pRss, p.rssMB);
        hRss = std::max(hRss, h.rssMB);
        Krok(QStringLiteral("  run %1: item switch %2 (bare %3), person switch %4 (bare %5)")
                 .arg(i + 1)
                 .arg(Cas(Median(p.Cisla(QStringLiteral("polozka")))),
                      Cas(Median(h.Cisla(QStringLiteral("polozka")))),
                      Cas(Median(p.Cisla(QStringLiteral("osoba")))),
                      Cas(Median(h.Cisla(QStringLiteral("osoba"))))));
    }
    const QString rss = Rss(pRss, hRss);
    Pridej({QStringLiteral("item switch, handler"), Median(pPolozka), Median(hPolozka), 2,
            QStringLiteral("<= 2x"), rss});
    // The bare part reports no time with painting, so this row is held against the same bare
    // figure as the one above; the wider goal of 5 leaves room for the painting.
    Pridej({QStringLiteral("item switch, with repaint"), Median(pPolozkaK), Median(hPolozka), 5,
            QStringLiteral("<= 5x"), rss});
    Pridej({QStringLiteral("person switch, handler"), Median(pOsoba), Median(hOsoba), 2,
            QStringLiteral("<= 2x"), rss});
    Pridej({QStringLiteral("person switch, with repaint"), Median(pOsobaK), Median(hOsoba), 5,
            QStringLiteral("<= 5x"), rss});
    // A goal of 0 means that the ratio is shown without a verdict.
    Pridej({QStringLiteral("overview opening, with repaint"), Median(pOtevreni), Median(hOtevreni), 0,
            QStringLiteral("-"), rss});
    m_rssPrehledu = pRss;
    Poznamka(QStringLiteral(
                 "overview: TFormMereniPrehled in the shown main window at %1 persons x %2 measurements "
                 "x %3 items = %4 values. Item switch: the items grid's current row moved "
                 "(Prehled::NastavRadek); person switch: another person chosen and \"Filtrovat\" "
                 "clicked. Handler: until the call returns; with repaint: until the painting it "
                 "caused has been done. Bare: the same statements prepared once on a copy of the "
                 "database with the indexes, run with the new parameters, every row and column "
                 "read (item switch: values and trend; person switch: items list with its "
                 "out-of-range counts, values and trend; opening: persons, cards, items, values, "
                 "trend). Median of %5 item and %6 "
                 "person switches.")
                 .arg(m_v.osob)
                 .arg(m_v.mereniNaOsobu)
                 .arg(m_v.karet * m_v.polozekNaKartu)
                 .arg(hodnot)
                 .arg(pPolozka.size())
                 .arg(pOsoba.size()));
}

void TBenchmark::Karta() {
    Krok(QStringLiteral("card flowsheet: %1 items x %2 measurements, %3 run(s)")
             .arg(PolozekKarty)
             .arg(MereniKarty)
             .arg(m_v.opakovaniPrehledu));
    // Without its database there is nothing to compare. Cast has already recorded the error, so it
    // is enough to leave without adding a row.
    if (!Cast(QStringLiteral("data-karta")).ok)
        return;
    // Replaces whatever database the program had before, which is why SpustBenchmark runs this
    // measurement last.
    Kopiruj(m_s.Prace() + QStringLiteral("karta.fdb"), m_s.DatabazeProgramu());
    QList<double> p, h;
    double pRss = 0, hRss = 0;
    // At least three runs are made, even if opakovaniPrehledu is smaller.
    for (int i = 0; i < std::max(3, m_v.opakovaniPrehledu); ++i) {
        const TBeh bp = Cast(QStringLiteral("karta-program"));
        const TBeh bh = Cast(QStringLiteral("karta-holy"));
        p << bp.Cisla(QStringLiteral("karta"));
        h << bh.Cisla(QStringLiteral("karta"));
        pRss = std::max(pRss, bp.rssMB);
        hRss = std::max(hRss, bh.rssMB);
    }
    Pridej({QStringLiteral("card flowsheet, open and paint"), Median(p), Median(h), 2,
            QStringLiteral("<= 2x"), Rss(pRss, hRss)});
    Poznamka(QStringLiteral(
                 "card flowsheet: TFormPrehledKarty opened in the shown main window for one person's card "
                 "of %1 items x %2 measurements (%3 values), read and painted; bare: the same two "
                 "statements prepared and run on an open connection, every column read, the values "
                 "put into a QStandardItemModel shown by a plain QTableView of the same size, painted. "
                 "Median of %4 run(s).")
                 .arg(PolozekKarty)
                 .arg(MereniKarty)
                 .arg(PolozekKarty * MereniKarty)
                 .arg(p.size()));
}

// Copies no database itself: the program opens the big one that SpustBenchmark, or Prehled after
// it, has put in place.
void TBenchmark::Start() {
    Krok(
        QStringLiteral("start-up: %1 run(s) of the program and of the bare window").arg(m_v.opakovaniStartu));
    QList<double> p, h;
    double pRss = 0, hRss = 0;
    for (int i = 0; i < m_v.opakovaniStartu; ++i) {
        const TBeh bp = Cast(QStringLiteral("start-program"));
        const TBeh bh = Cast(QStringLiteral("start-holy"));
        p << bp.Cisla(QStringLiteral("start"));
        h << bh.Cisla(QStringLiteral("start"));
        pRss = std::max(pRss, bp.rssMB);
        hRss = std::max(hRss, bh.rssMB);
    }
    Pridej({QStringLiteral("start-up to painted window"), Median(p), Median(h), 1.3,
            QStringLiteral("<= 1.3x"), Rss(pRss, hRss)});
    Poznamka(
        QStringLiteral("start-up: from creating TFormHlavni (application object and translations made "
                       "before) until its maximized window has been painted with the database open, in a "
                       "fresh process each time; bare: a QMainWindow with a status label that opens the "
                       "same database and reads its version once. Median of %1 runs.")
            .arg(m_v.opakovaniStartu));
}

// Compares the backups with zip and the restore with unzip, all on one database that is first
// grown. The order is fixed: growing, the backups, unpacking the command's archive and last the
// restore, whose result is checked against the figures reported after growing.
void TBenchmark::Zaloha() {
    Krok(QStringLiteral("backup and restore: the program's database grown to %1 MB").arg(m_v.zalohaMB));
    const TBeh z = Cast(QStringLiteral("zvetseni"));
    // The size reported after growing is the reference for both size checks below; it is 0 if the
    // part gave none.
    const double velikost = z.Cisla(QStringLiteral("velikost")).value(0);

    const QString zip6 = m_s.Prace() + QStringLiteral("zip6.zip");
    // zip would update an existing archive instead of writing a new one, which would be different
    // work.
    QFile::remove(zip6);
    Krok(QStringLiteral("  zip -6"));
    const TBeh bz = Prikaz(
        QStringLiteral("zip"), QStringLiteral("zip"),
        {QStringLiteral("-6"), QStringLiteral("-q"), QStringLiteral("-j"), zip6, m_s.DatabazeProgramu()});
    Krok(QStringLiteral("  the backup command"));
    const TBeh pz = Cast(QStringLiteral("zaloha-program"));
    Krok(QStringLiteral("  the automatic backup"));
    const TBeh pa = Cast(QStringLiteral("auto-zaloha-program"));
    Krok(QStringLiteral("  the encrypted backup of the plan"));
    const TBeh ps = Cast(QStringLiteral("sifrovana-zaloha-program"));

    const QString archiv = pz.Text(QStringLiteral("archiv"));
    const QString rozbaleno = m_s.Prace() + QStringLiteral("rozbaleno");
    // Clears an earlier unpacking, so that the size check cannot pick up an old file.
    QDir(rozbaleno).removeRecursively();
    Krok(QStringLiteral("  unzip"));
    // Without an archive path from the backup command unzip is not started, and the empty result
    // shows as "n/a". The option -o makes unzip overwrite without asking, as nobody is there to
    // answer.
    const TBeh bu =
        archiv.isEmpty()
            ? TBeh()
            : Prikaz(QStringLiteral("unzip"), QStringLiteral("unzip"),
                     {QStringLiteral("-q"), QStringLiteral("-o"), archiv, QStringLiteral("-d"), rozbaleno});
    // The engine writes to the file whenever it is attached, so the restored file is held against
    // the size and the number of values of the database.
    const QString rozbalena = rozbaleno + QStringLiteral("/kalmedo.fdb");
    if (bu.ok && double(QFileInfo(rozbalena).size()) != velikost)
        Chyba(QStringLiteral("unzip of the program's backup gives a file of another size than the database"));
    Krok(QStringLiteral("  the restore command"));
    const TBeh po = Cast(QStringLiteral("obnova-program"));
    // Checked only after a successful restore: the file must have the size the database had after
    // growing, and the number of values must match what was counted then.
    if (po.ok && (double(QFileInfo(m_s.DatabazeProgramu()).size()) != velikost ||
                  po.Cisla(QStringLiteral("hodnot")) != z.Cisla(QStringLiteral("hodnot"))))
        Chyba(QStringLiteral("the restored database differs from the archive's content"));

    // The tools are timed from outside in seconds and converted to the milliseconds the program's
    // parts report. A failed tool gives -1, so its time is never compared.
    const double zipMs = bz.ok ? bz.sekund * 1000 : -1;
    const double unzipMs = bu.ok ? bu.sekund * 1000 : -1;
    // The goal is stated as speed but checked as time: at least 0.9 of zip's speed means at most 1
    // / 0.9 = 1.11 of its time. With zip at 9000 ms a backup of 9900 ms gives 1.10 and passes, one
    // of 10100 ms gives 1.12 and misses.
    Pridej({QStringLiteral("backup command vs zip -6"), pz.Cisla(QStringLiteral("zaloha")).value(0, -1),
            zipMs, 1 / 0.9, QStringLiteral("<= 1.11x (>= 0.9x speed)"), Rss(pz.rssMB, bz.rssMB)});
    Pridej({QStringLiteral("automatic backup vs zip -6"),
            pa.Cisla(QStringLiteral("auto_zaloha")).value(0, -1), zipMs, 1 / 0.9,
            QStringLiteral("<= 1.11x (>= 0.9x speed)"), Rss(pa.rssMB, bz.rssMB)});
    Pridej({QStringLiteral("encrypted backup (AES-256) vs zip -6"),
            ps.Cisla(QStringLiteral("sifrovana_zaloha")).value(0, -1), zipMs, 1 / 0.9,
            QStringLiteral("<= 1.11x (>= 0.9x speed)"), Rss(ps.rssMB, bz.rssMB)});
    Pridej({QStringLiteral("restore command vs unzip"), po.Cisla(QStringLiteral("obnova")).value(0, -1),
            unzipMs, 1, QStringLiteral("<= 1x"), Rss(po.rssMB, bu.rssMB)});
    QFileInfo zipInfo(zip6);
    Poznamka(
        QStringLiteral("backup: a database of %1 (%2 values); the backup command (safebox, folder chosen in "
                       "its dialog, archive read back for its checksum) made %3, the automatic backup "
                       "before an upgrade (ZipZaloha) %4, zip -6 %5. Restore: the restore command "
                       "(archive chosen in its dialog, the restart question answered no) against unzip, "
                       "both from the command's archive; both results checked against the database.")
            .arg(MB(velikost))
            .arg(z.Cisla(QStringLiteral("hodnot")).value(0), 0, 'f', 0)
            .arg(MB(pz.Cisla(QStringLiteral("velikost_archivu")).value(0)),
                 MB(pa.Cisla(QStringLiteral("velikost_archivu")).value(0)), MB(double(zipInfo.size()))));
}

// Runs the program's own parts twice, on the embedded engine and through a server, so here both
// columns are the program.
void TBenchmark::Server() {
    Krok(QStringLiteral("embedded vs a Firebird server on this machine: import and item switch"));
    QString chyba;
    // If the server does not start, the error is recorded and no rows are added.
    if (!SpustServer(m_s, chyba))
        return Chyba(chyba);
    // Index 0 holds the embedded engine and index 1 the server, the same numbers the loop below
    // runs through.
    QList<double> import[2], nahrada[2], polozka[2];
    for (int server : {0, 1}) {
        for (int i = 0; i < m_v.opakovaniImportu; ++i) {
            Kopiruj(m_s.DatabazeImportu(), m_s.DatabazeProgramu());
            const TBeh b = Cast(server ? QStringLiteral("import-server") : QStringLiteral("import-program"));
            import[server] << b.Cisla(QStringLiteral("novy"));
            nahrada[server] << b.Cisla(QStringLiteral("nahrada"));
        }
        // The item switch needs the big database, so it replaces the one used for the imports. One
        // run per engine is enough here, as it reports many switches.
        Kopiruj(m_s.VelkaDatabaze(), m_s.DatabazeProgramu());
        polozka[server] << Cast(server ? QStringLiteral("prehled-server") : QStringLiteral("prehled-program"))
                               .Cisla(QStringLiteral("polozka"));
    }
    // Nothing between the start and this call returns early, even when a part fails; keep it so,
    // or the server would be left running.
    ZastavServer(m_s);
    const QString velikost = QStringLiteral("%1 x %2").arg(m_v.stranek).arg(m_v.radku);
    // The server's figure goes first, so the ratio tells how many times slower the server is than
    // the embedded engine.
    Pridej({QStringLiteral("import %1 new: server/embedded").arg(velikost), Median(import[1]),
            Median(import[0]), 0, QStringLiteral("-"), QString()});
    Pridej({QStringLiteral("import %1 replace: server/emb.").arg(velikost), Median(nahrada[1]),
            Median(nahrada[0]), 0, QStringLiteral("-"), QString()});
    Pridej({QStringLiteral("item switch: server/embedded"), Median(polozka[1]), Median(polozka[0]), 0,
            QStringLiteral("-"), QString()});
    Poznamka(QStringLiteral("server / embedded: the program's import and item switch as above, once on the "
                            "embedded engine and once through a Firebird 3 SuperServer on 127.0.0.1 "
                            "(scripts/fbserver.sh, started and stopped by the run; setting db_server); "
                            "the column \"program\" holds the server, \"bare\" the embedded engine. "
                            "Median of %1 import run(s) and %2 item switches each.")
                 .arg(import[0].size())
                 .arg(polozka[0].size()));
}

// Prints the table, the memory line, the notes and the errors. Ratios and verdicts are worked out
// only here, from the raw times in the rows.
void TBenchmark::Vypis(QTextStream& out) const {
    const int w[] = {36, 11, 11, 9, 26, 16};
    // Pads the first cell on the right and the others on the left. A text longer than its column
    // is not cut but shifts the rest of its line. The list must not have more cells than w has
    // widths.
    const auto radek = [&](const QStringList& b) {
        QString t;
        for (int i = 0; i < b.size(); ++i)
            t += i == 0 ? b[i].leftJustified(w[i]) + QLatin1Char(' ')
                        : b[i].rightJustified(w[i]) + QLatin1Char(' ');
        out << t.trimmed() << '\n';
    };
    radek({QStringLiteral("measurement"), QStringLiteral("program"), QStringLiteral("bare"),
           QStringLiteral("ratio"), QStringLiteral("goal"), QStringLiteral("peak RSS p / b")});
    // The widths add up to 109, and five more dashes cover the spaces between the six columns, 114
    // in all.
    out << QString(36 + 11 + 11 + 9 + 26 + 16 + 5, QLatin1Char('-')) << '\n';
    for (const TRadek& r : m_radky) {
        // Both times must be above zero, which rules out the -1 of a missing figure as well as a
        // division by zero.
        const bool lzeSrovnat = r.program > 0 && r.holy > 0;
        const double pomer = lzeSrovnat ? r.program / r.holy : -1;
        QString cil = r.cilText;
        // Reaching the goal exactly still passes: 300 ms against 200 ms is 1.5, printed as
        // "1.50x", and is ok for a goal of 1.5.
        if (lzeSrovnat && r.cil > 0)
            cil += pomer <= r.cil ? QStringLiteral(" ok") : QStringLiteral(" MISSED");
        radek({r.mereni, Cas(r.program), Cas(r.holy),
               lzeSrovnat ? QStringLiteral("%1x").arg(pomer, 0, 'f', pomer >= 100 ? 0 : 2)
                          : QStringLiteral("n/a"),
               cil, r.rss});
    }
    if (m_rssPrehledu > 0)
        out << QStringLiteral("\npeak RSS with the overview open: %1 MB (goal <= 100 MB%2)\n")
                   .arg(m_rssPrehledu, 0, 'f', 0)
                   .arg(m_rssPrehledu <= 100 ? QStringLiteral(", ok") : QStringLiteral(", MISSED"));
    out << '\n';
    for (const QString& p : m_poznamky)
        out << "- " << p << '\n';
    if (!m_chyby.isEmpty()) {
        out << "\nERRORS (the figures concerned are missing or not to be trusted):\n";
        for (const QString& c : m_chyby)
            out << "- " << c << '\n';
    }
}

// The parent's side: reads the options, prepares the folder and databases, runs the chosen
// measurements in a fixed order and prints the report.
int SpustBenchmark(int argc, char** argv) {
    // Needed before arguments() here and applicationFilePath() in Cast can be used.
    QCoreApplication aplikace(argc, argv);
    const QStringList argumenty = QCoreApplication::arguments().mid(1);
    for (const QString& a : argumenty)
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::printf(
                "kalmedo_bench [--maly] [--casti=import,prehled,start,zaloha,server,karta] [--slozka=DIR] "
                "[--ponechat]\n  --maly       smaller data, fewer runs (a quick look)\n"
                "  --casti      only these measurements\n  --slozka     where the working "
                "folder is made (default: the system's temporary folder)\n  --ponechat   keep "
                "the working folder (its logy/ holds every part's output)\n");
            return 0;
        }
    // The preset is chosen first and Nacti is applied to it afterwards; in the opposite order the
    // preset would wipe out what Nacti had read.
    TVelikosti v = argumenty.contains(QStringLiteral("--maly")) ? TVelikosti::Maly() : TVelikosti();
    v.Nacti(argumenty);
    QStringList casti =
        Hodnota(argumenty, QStringLiteral("casti")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Without "--casti" the server and card measurements are left out; they run only when named. A
    // name that is not known matches none of the checks below and has no effect.
    if (casti.isEmpty())
        casti = {QStringLiteral("import"), QStringLiteral("prehled"), QStringLiteral("start"),
                 QStringLiteral("zaloha")};

    const QString zaklad = Hodnota(argumenty, QStringLiteral("slozka"));
    // QTemporaryDir replaces the XXXXXX with characters that make the name unique, so runs side by
    // side do not share a folder.
    QTemporaryDir slozka(zaklad.isEmpty() ? QDir::tempPath() + QStringLiteral("/kalmedo-bench-XXXXXX")
                                          : zaklad + QStringLiteral("/kalmedo-bench-XXXXXX"));
    if (!slozka.isValid()) {
        std::fprintf(stderr, "cannot create the working folder\n");
        return 1;
    }
    // Unless "--ponechat" is given, the folder is removed with all logs when this function
    // returns, also on the early returns below.
    slozka.setAutoRemove(!argumenty.contains(QStringLiteral("--ponechat")));
    // The slash is part of koren and is passed on with it to the children.
    const TSlozky s{slozka.path() + QLatin1Char('/')};
    QString chyba;
    if (!s.Vytvor(chyba)) {
        std::fprintf(stderr, "%s\n", qPrintable(chyba));
        return 1;
    }

    // Declared after s and v, so the references it holds stay valid until it is destroyed.
    TBenchmark b(s, v);
    QElapsedTimer celkem;
    celkem.start();
    b.Krok(QStringLiteral("working folder %1").arg(s.koren));
    b.Krok(QStringLiteral("an empty database by the program's creation command"));
    const TBeh sablona = b.Cast(QStringLiteral("sablona"));
    // The one part whose failure ends the run, because the other databases and measurements have
    // nothing to stand on without it.
    if (!sablona.ok) {
        std::fprintf(stderr, "the program could not create its database; nothing measured\n");
        return 1;
    }
    b.Poznamka(QStringLiteral("a new database of the program is at schema version %1")
                   .arg(sablona.Cisla(QStringLiteral("verze")).value(0), 0, 'f', 0));

    // Import and Server use the same prepared database, so it is made once if either is wanted,
    // while the import itself is measured only when named.
    if (casti.contains(QStringLiteral("import")) || casti.contains(QStringLiteral("server"))) {
        b.Cast(QStringLiteral("data-import"));
        if (casti.contains(QStringLiteral("import")))
            b.Import();
    }
    // These measurements share the big database, which is therefore generated once, and only if
    // one of them was chosen.
    const bool velka = casti.contains(QStringLiteral("prehled")) || casti.contains(QStringLiteral("start")) ||
                       casti.contains(QStringLiteral("zaloha")) || casti.contains(QStringLiteral("server"));
    if (velka) {
        b.Krok(QStringLiteral("the big database: %1 persons, bulk inserts inside the engine").arg(v.osob));
        const TBeh d = b.Cast(QStringLiteral("data-velka"));
        b.Poznamka(
            QStringLiteral("big database: %1 values, %2, generated in %3; indexes of the program's "
                           "schema: %4; their statistics (selectivity) in the program's database as "
                           "the program left them: %5; added to the bare look-up's copy: %6; "
                           "statistics there recomputed (SET STATISTICS INDEX): %7")
                .arg(d.Cisla(QStringLiteral("hodnot")).value(0), 0, 'f', 0)
                .arg(MB(d.Cisla(QStringLiteral("velikost_velke")).value(0)),
                     Cas(d.Cisla(QStringLiteral("generovani")).value(0)),
                     d.Text(QStringLiteral("indexy_programu")), d.Text(QStringLiteral("statistiky_programu")),
                     d.Text(QStringLiteral("doplnene_indexy")), d.Text(QStringLiteral("statistiky_hole"))));
        // Start and Zaloha do not copy it themselves, so it has to be in the program's place
        // before them.
        b.Kopiruj(s.VelkaDatabaze(), s.DatabazeProgramu());
    }
    if (casti.contains(QStringLiteral("prehled")))
        b.Prehled();
    if (casti.contains(QStringLiteral("start")))
        b.Start();
    // Comes after the overview and the start-up because it grows the program's database, which
    // would change what Start opens. Server and Karta can follow, as they bring their own copies.
    if (casti.contains(QStringLiteral("zaloha")))
        b.Zaloha();
    if (casti.contains(QStringLiteral("server")))
        b.Server();
    if (casti.contains(QStringLiteral("karta")))
        b.Karta();

    QTextStream out(stdout);
    out << "\nKalmedo benchmark: the program against bare programs doing the same work (build "
        << KALMEDO_BENCH_SESTAVENI << ", QT_QPA_PLATFORM=" << qEnvironmentVariable("QT_QPA_PLATFORM")
        << ", total " << Cas(double(celkem.elapsed())) << ")\n\n";
    b.Vypis(out);
    // Written out before the return, so the report is complete whatever the exit status is.
    out.flush();
    // Status 1 means that some part, command, copy or check failed; a missed goal alone still
    // gives 0.
    return b.ok() ? 0 : 1;
}

} // namespace

// Sets the platform before any application object exists, since Qt reads it when a GUI application
// is created, and then decides between the child's and the parent's role.
int main(int argc, char** argv) {
    // Painting is measured without a display unless one is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The arguments are read straight from argv, because no application object may be made yet:
    // SpustCast picks its class.
    QStringList argumenty;
    for (int i = 1; i < argc; ++i)
        argumenty << QString::fromLocal8Bit(argv[i]);
    // "--cast" counts only when a name follows it; as the last argument it is passed over and the
    // whole benchmark runs.
    const qsizetype i = argumenty.indexOf(QStringLiteral("--cast"));
    if (i >= 0 && i + 1 < argumenty.size()) {
        for (const TCast& c : Casti)
            if (argumenty.at(i + 1) == QLatin1String(c.jmeno))
                return SpustCast(argc, argv, c, argumenty);
        // Goes to the child's .err file, from where Spust puts it into the error the parent
        // reports.
        std::fprintf(stderr, "unknown part %s\n", qPrintable(argumenty.at(i + 1)));
        return 1;
    }
    return SpustBenchmark(argc, argv);
}
