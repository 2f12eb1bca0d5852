// The parts that run the program's own code: its main window on the working folder, its import run,
// its measurement overview, its backup and restore commands. Questions are answered through the
// msgkit test double, file dialogs through the program's seam for them, other dialogs the way a user
// would.
#include "Casti.h"
#include "Data.h"

#include "Aplikace.h"
#include "Databaze.h"
#include "Import.h"
#include "ImportCsv.h"
#include "Knihovny.h"
#include "OdpovedDialogu.h"
#include "PlanZaloh.h"
#include "Prehled.h"
#include "UHlavni.h"
#include "UMereniPrehled.h"
#include "UPrehledKarty.h"
#include "ZipZaloha.h"

#include "HtmlCombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// The program on the working folder: settings and current folder there, the msgkit double bound.
class TProgram {
public:
    // `sDvojnikem` binds the double here already (for queuing answers and reading messages); the
    // start-up measurement leaves loading msgkit to the program.
    explicit TProgram(const TSlozky& s, bool sDvojnikem = true) : m_s(s) {
        // The working folder is set up before the double is bound and before Spust() creates the
        // window.
        s.Pouzij();
        if (sDvojnikem)
            NavazDvojnik();
        // A plain message box would wait for a user: it is noted, closed, and the part fails.
        auto* hlidac = new QTimer(qApp);
        // The timer also fires inside the event loop of a modal box, which is how a box that
        // blocks the program's code gets noticed. It belongs to qApp and its handler captures
        // nothing, so it can go on after this object is gone.
        hlidac->setInterval(100);
        QObject::connect(hlidac, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text is copied before done() ends the box, because the code that opened the
                // box may then destroy it.
                const QString text = box->text();
                box->done(0);
                Selhani(QStringLiteral("unexpected message box: ") + text);
            }
        });
        hlidac->start();
    }

    ~TProgram() { Zavri(); }

    // Closes a window from an earlier call first, so this object holds at most one. The returned
    // pointer stays owned here and is valid until the next Spust(), Zavri() or the destructor.
    TFormHlavni* Spust() {
        Zavri();
        m_hlavni = std::make_unique<TFormHlavni>(m_s.Bin());
        return m_hlavni.get();
    }

    // The window gets its close event while it still exists, is then destroyed, and only after
    // that is the database disconnected. A repeated call finds no window and just disconnects, so
    // parts may call it before the destructor does.
    void Zavri() {
        if (m_hlavni) {
            m_hlavni->close();
            m_hlavni.reset();
        }
        Databaze::Odpoj();
    }

    // Loads the double from the program's folder and looks up its four test functions. Until this
    // has run their pointers are null, so after construction with `sDvojnikem` false, Zarad(),
    // Vymaz() and Zpravy() must not be called.
    void NavazDvojnik() {
        m_msgkit.setFileName(CestaKnihovny(m_s.Bin(), QStringLiteral("msgkit")));
        // Keeps the library in memory once loaded, so the resolved pointers stay good.
        m_msgkit.setLoadHints(QLibrary::PreventUnloadHint);
        if (!m_msgkit.load())
            Selhani(QStringLiteral("msgkit double: ") + m_msgkit.errorString());
        // resolve() returns an untyped function pointer, so the compiler cannot check these casts;
        // a changed signature in the double has to be changed here too.
        m_zarad = reinterpret_cast<void (*)(int32_t)>(m_msgkit.resolve("TestZaradOdpoved"));
        m_vymaz = reinterpret_cast<void (*)()>(m_msgkit.resolve("TestVymaz"));
        m_pocet = reinterpret_cast<int32_t (*)()>(m_msgkit.resolve("TestPocetZprav"));
        m_zprava = reinterpret_cast<const char16_t* (*)(int32_t, int32_t)>(m_msgkit.resolve("TestZprava"));
        if (!m_zarad || !m_vymaz || !m_pocet || !m_zprava)
            Selhani(QStringLiteral("msgkit double lacks its test exports"));
        m_vymaz();
    }

    // An answer has to be queued before the command that asks, since the command does not return
    // until its questions are answered.
    void Zarad(int odpoved) { m_zarad(odpoved); }
    void Vymaz() { m_vymaz(); }
    // Every message shown since the last Vymaz(), as "kind:text".
    QStringList Zpravy() const {
        // Reading does not clear the list, so a part calls Vymaz() before the command whose
        // messages it wants to check.
        QStringList texty;
        for (int i = 0; i < m_pocet(); ++i) {
            const QString druh = QString::fromUtf16(m_zprava(i, 0));
            texty << druh + QLatin1Char(':') + QString::fromUtf16(m_zprava(i, 2));
        }
        return texty;
    }

private:
    // Only a reference is kept, so the folders object must outlive this one.
    const TSlozky& m_s;
    std::unique_ptr<TFormHlavni> m_hlavni;
    QLibrary m_msgkit;
    void (*m_zarad)(int32_t) = nullptr;
    void (*m_vymaz)() = nullptr;
    int32_t (*m_pocet)() = nullptr;
    const char16_t* (*m_zprava)(int32_t, int32_t) = nullptr;
};

// Runs `akce` on the next modal widget of class `trida` as soon as it shows.
void NaModalnimOkne(const char* trida, std::function<void(QWidget*)> akce) {
    // Has to be called before the code that opens the dialog: that code blocks in the dialog's own
    // event loop, and the timer fires from there.
    auto* casovac = new QTimer(qApp);
    casovac->setInterval(0);
    // This function has returned by the time the timer fires, so everything is captured by value.
    // For `trida` that copies only the pointer, so the text must live on, as a string literal
    // does.
    QObject::connect(casovac, &QTimer::timeout, [casovac, trida, akce] {
        QWidget* w = QApplication::activeModalWidget();
        // The class is compared by its meta-object name, base classes included. A different
        // dialog, or one not yet visible, leaves the timer running for the next try.
        if (w && w->isVisible() && w->inherits(trida)) {
            // Stopped before the action, which may run an event loop of its own and would
            // otherwise be started a second time. The timer is inside its own signal here, so it
            // is deleted later rather than at once.
            casovac->stop();
            casovac->deleteLater();
            akce(w);
        }
    });
    casovac->start();
}

// Returns the first column of the first row over the program's own connection, so it also serves
// for a maximum; a NULL there comes back as 0.
qint64 PocetRadku(const QString& sql) {
    QSqlQuery q(Databaze::Spojeni());
    if (!q.exec(sql) || !q.next())
        Selhani(QStringLiteral("check ") + sql);
    return q.value(0).toLongLong();
}

// The lists must agree in number, order and wording, so an extra message fails the part as much as
// a missing one.
void Ocekavej(const QStringList& zpravy, const QStringList& ocekavane, const QString& co) {
    if (zpravy != ocekavane)
        Selhani(QStringLiteral("%1: messages %2, expected %3")
                    .arg(co, zpravy.join(QStringLiteral(" | ")), ocekavane.join(QStringLiteral(" | "))));
}

// Writes the pages as stranka001.htm, stranka002.htm and so on. The name is appended directly, so
// `slozka` must end with a separator.
void ZapisStranky(const QString& slozka, const TVelikosti& v) {
    QDir().mkpath(slozka);
    for (int p = 1; p <= v.stranek; ++p) {
        QFile f(slozka + QStringLiteral("stranka%1.htm").arg(p, 3, 10, QLatin1Char('0')));
        const QByteArray obsah = Data::StrankaImportu(p, v.radku);
        // A short write counts as a failure too. The file is closed at the end of each pass,
        // before the import reads it.
        if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size())
            Selhani(QStringLiteral("cannot write ") + f.fileName());
    }
}

} // namespace

// Lets the program create its database and moves the result to the template path, from which
// DataKarty takes its copy. It has to run before any part that needs the template.
void SablonaProgramu(const TSlozky& s, const TVelikosti&) {
    QFile::remove(s.DatabazeProgramu());
    TProgram program(s);
    TFormHlavni* hlavni = program.Spust();
    // Drops whatever the start-up reported, so the check below sees the messages of the creation
    // alone.
    program.Vymaz();
    hlavni->actDatabaze_VytvoreniExecute();
    Ocekavej(program.Zpravy(), {QStringLiteral("I:Databáze úspěšně vytvořena.")}, QStringLiteral("creation"));
    Vysledek(QStringLiteral("verze"), double(PocetRadku(QStringLiteral("SELECT max(verze) FROM verze"))));
    // The program must let go of the file before it is moved. The old template is removed first
    // because QFile::rename does not overwrite.
    program.Zavri();
    QFile::remove(s.Sablona());
    if (!QFile::rename(s.DatabazeProgramu(), s.Sablona()))
        Selhani(QStringLiteral("cannot move the new database"));
}

// Imports the same pages twice, first as a new measurement and then as its replacement. The counts
// cover whole tables, so the database must hold no measurements at the start.
void ImportProgramu(const TSlozky& s, const TVelikosti& v) {
    TProgram program(s);
    TFormHlavni* hlavni = program.Spust();
    TImport& import = hlavni->Import();
    // Widened before the multiplication, so the product is computed in 64 bits.
    const qint64 hodnot = qint64(v.stranek) * v.radku;
    const QString dokonceno = QStringLiteral("I:Zpracování dokončeno.");
    QElapsedTimer hodiny;

    // A new measurement: its register dialog is confirmed as soon as it shows.
    ZapisStranky(import.SlozkaTemp(), v);
    program.Vymaz();
    // Armed before the import starts, because ZpracujSoubory does not come back while the dialog
    // is open. The button is found by its object name, so renaming it in the form breaks this
    // step.
    NaModalnimOkne("TFormMereni", [](QWidget* w) {
        if (auto* b = w->findChild<QAbstractButton*>(QStringLiteral("btnUlozit")))
            b->click();
    });
    hodiny.start();
    import.ZpracujSoubory(import.SlozkaTemp());
    Vysledek(QStringLiteral("novy"), Ms(hodiny.nsecsElapsed()));
    Ocekavej(program.Zpravy(), {dokonceno}, QStringLiteral("new import"));
    if (PocetRadku(QStringLiteral("SELECT count(*) FROM hodnota")) != hodnot)
        Selhani(QStringLiteral("new import: not every value stored"));

    // The same pages again, replacing the measurement.
    ZapisStranky(import.SlozkaTemp(), v);
    // Without this the message of the first import would still be in the list compared below.
    program.Vymaz();
    program.Zarad(7); // "already imported, stop?" no
    program.Zarad(6); // "replace?" yes
    hodiny.start();
    import.ZpracujSoubory(import.SlozkaTemp());
    Vysledek(QStringLiteral("nahrada"), Ms(hodiny.nsecsElapsed()));
    Ocekavej(program.Zpravy(),
             {QStringLiteral("Q:Toto měření je již importováno. Přejete si přerušit?"),
              QStringLiteral("Q:Přejete si nahradit toto měření?"), dokonceno},
             QStringLiteral("replacing import"));
    // Had the old values stayed, the count would be twice `hodnot`; the second query shows that no
    // other measurement was added beside the first.
    if (PocetRadku(QStringLiteral("SELECT count(*) FROM hodnota")) != hodnot ||
        PocetRadku(QStringLiteral("SELECT count(*) FROM mereni")) != 1)
        Selhani(QStringLiteral("replacing import: the measurement does not hold the new values alone"));
}

void ImportCsvProgramu(const TSlozky& s, const TVelikosti& v) {
    TProgram program(s);
    TFormHlavni* hlavni = program.Spust();
    TImport& import = hlavni->Import();
    QDir().mkpath(import.SlozkaTemp());
    const QString cesta = import.SlozkaTemp() + QStringLiteral("vysledky.csv");
    {
        // The block closes the file, which writes out its buffer, before the import opens it by
        // path.
        QFile f(cesta);
        const QByteArray obsah = Data::CsvImportu(v);
        if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size())
            Selhani(QStringLiteral("cannot write ") + cesta);
    }
    program.Vymaz();
    QElapsedTimer hodiny;
    // The file read, mapped and grouped, then stored as the preview's "Importovat" stores it.
    hodiny.start();
    // The clock covers reading the file, guessing the column mapping from its header, converting
    // the rows and storing them.
    const ImportCsv::TSoubor soubor = ImportCsv::Nacti(cesta);
    import.ImportujMereni(cesta, ImportCsv::Preved(soubor, ImportCsv::Odhad(soubor.hlavicka)));
    Vysledek(QStringLiteral("csv"), Ms(hodiny.nsecsElapsed()));
    Ocekavej(program.Zpravy(), {QStringLiteral("I:Zpracování dokončeno.")}, QStringLiteral("CSV import"));
    // Each measurement in the file is expected to bring pages times rows values, and the table
    // must have been empty before.
    if (PocetRadku(QStringLiteral("SELECT count(*) FROM hodnota")) !=
        qint64(Data::MereniCsv(v)) * v.stranek * v.radku)
        Selhani(QStringLiteral("CSV import: not every value stored"));
}

// Times three things in one window: opening the overview, moving through its items and switching
// persons. The checks rely on generated data in which every person has all items and the same
// number of values for each.
void PrehledProgramu(const TSlozky& s, const TVelikosti& v) {
    TProgram program(s);
    TFormHlavni* hlavni = program.Spust();
    TKresleni kresleni;
    QElapsedTimer hodiny;
    // This first wait is not reported. It makes sure the opening is timed from a main window
    // already painted and connected.
    hodiny.start();
    hlavni->showMaximized();
    if (kresleni.Dokresli(hodiny) < 0 || !Databaze::JePripojeno())
        Selhani(QStringLiteral("the main window is not painted with the database open"));

    hodiny.start();
    hlavni->actMereni_PrehledExecute();
    // Two readings of one clock: the first when the command returns, the second once the window is
    // painted, so the second includes the first.
    const qint64 otevreni = hodiny.nsecsElapsed();
    const qint64 otevreniKresleni = kresleni.Dokresli(hodiny);
    auto* prehled = hlavni->NajdiOkno<TFormMereniPrehled>();
    const int polozek = v.karet * v.polozekNaKartu;
    // The null test comes first, so a window that was not found is reported and not dereferenced.
    if (!prehled || prehled->dsPrehled->rowCount() != polozek ||
        prehled->dsHodnoty->rowCount() != v.mereniNaOsobu || otevreniKresleni < 0)
        Selhani(QStringLiteral("the overview does not show the items and values of the first person"));
    Vysledek(QStringLiteral("otevreni"), Ms(otevreni));
    Vysledek(QStringLiteral("otevreni_kresleni"), Ms(otevreniKresleni));

    // Moving through the items list: the values and the trend follow the current row.
    for (int k = 0; k < v.prepnutiPolozky; ++k) {
        const int radek = Data::RadekPolozky(k, polozek);
        hodiny.start();
        Prehled::NastavRadek(prehled->dbgrdPrehled, radek);
        const qint64 obsluha = hodiny.nsecsElapsed();
        const qint64 sKreslenim = kresleni.Dokresli(hodiny);
        // The current row is checked as well, because the value count is the same for every item
        // and would not reveal a switch that did nothing.
        if (prehled->dbgrdPrehled->currentIndex().row() != radek ||
            prehled->dsHodnoty->rowCount() != v.mereniNaOsobu || sKreslenim < 0)
            Selhani(QStringLiteral("item switch %1 shows no values").arg(k));
        Vysledek(QStringLiteral("polozka"), Ms(obsluha));
        Vysledek(QStringLiteral("polozka_kresleni"), Ms(sKreslenim));
    }

    // Another person chosen and the filter applied: the items, values and trend are rebuilt.
    const int osob = prehled->hcOsoba->count();
    if (osob != v.osob)
        Selhani(QStringLiteral("the overview lists %1 persons").arg(osob));
    for (int k = 0; k < v.prepnutiOsoby; ++k) {
        // Choosing the person happens before the clock starts, so only the filter and the repaint
        // are timed.
        prehled->hcOsoba->setCurrentIndex(Data::IndexOsoby(k, osob));
        hodiny.start();
        prehled->btnFiltrovat->click();
        const qint64 obsluha = hodiny.nsecsElapsed();
        const qint64 sKreslenim = kresleni.Dokresli(hodiny);
        if (prehled->dsPrehled->rowCount() != polozek || prehled->dsHodnoty->rowCount() != v.mereniNaOsobu ||
            sKreslenim < 0)
            Selhani(QStringLiteral("person switch %1 shows no values").arg(k));
        Vysledek(QStringLiteral("osoba"), Ms(obsluha));
        Vysledek(QStringLiteral("osoba_kresleni"), Ms(sKreslenim));
    }
}

// Builds the window itself, not through Spust(), so the clock starts right at the constructor and
// the double is not loaded beforehand.
void StartProgramu(const TSlozky& s, const TVelikosti&) {
    TProgram program(s, false);
    // Loaded before the clock starts, so the translations are not part of the result.
    TAplikace::NactiPreklady();
    TKresleni kresleni;
    QElapsedTimer hodiny;
    hodiny.start();
    auto hlavni = std::make_unique<TFormHlavni>(s.Bin());
    hlavni->showMaximized();
    const qint64 konec = kresleni.Dokresli(hodiny);
    if (konec < 0 || !Databaze::JePripojeno())
        Selhani(QStringLiteral("the main window is not painted with the database open"));
    Vysledek(QStringLiteral("start"), Ms(konec));
    // The same order as in Zavri(), repeated here because `program` does not own this window. Its
    // destructor then finds none and only disconnects.
    hlavni->close();
    hlavni.reset();
    Databaze::Odpoj();
}

void ZalohaProgramu(const TSlozky& s, const TVelikosti&) {
    // cleanPath drops a trailing separator, which is why one is added when the archive path is put
    // together below.
    const QString slozka = QDir::cleanPath(s.SlozkaZaloh());
    // Emptied first because both the check below and ObnovaProgramu expect exactly one archive in
    // this folder.
    QDir(slozka).removeRecursively();
    QDir().mkpath(slozka);
    TProgram program(s);
    TFormHlavni* hlavni = program.Spust();
    program.Vymaz();
    // The folder browser chooses the folder.
    TestPomoc::TOdpovedDialogu dialogy;
    // The answer is prepared before the command, which does not return until the folder is chosen.
    dialogy.Vyber(slozka);
    QElapsedTimer hodiny;
    hodiny.start();
    hlavni->actDatabaze_ZalohaExecute();
    Vysledek(QStringLiteral("zaloha"), Ms(hodiny.nsecsElapsed()));
    if (dialogy.Zodpovezeno() != 1)
        Selhani(QStringLiteral("the backup asked for no folder"));
    Ocekavej(program.Zpravy(), {QStringLiteral("I:Záloha úspěšně provedena")}, QStringLiteral("backup"));
    // Named by the day the command ran (which may have changed meanwhile): the folder was empty.
    const QStringList archivy = QDir(slozka).entryList({QStringLiteral("kalmedo*.zip")}, QDir::Files);
    if (archivy.size() != 1)
        Selhani(QStringLiteral("the backup folder holds ") + archivy.join(QLatin1Char(' ')));
    const QString archiv = slozka + QLatin1Char('/') + archivy.constFirst();
    Vysledek(QStringLiteral("archiv"), archiv);
    Vysledek(QStringLiteral("velikost_archivu"), double(QFileInfo(archiv).size()));
}

// Calls the zip code directly, without a main window. The source folder "Data" is relative, so
// Pouzij() has to set the current folder first.
void AutoZalohaProgramu(const TSlozky& s, const TVelikosti&) {
    s.Pouzij();
    // An archive from an earlier run would otherwise be added to, and its size would not be that
    // of one backup.
    QFile::remove(s.AutoZaloha());
    QDir().mkpath(QFileInfo(s.AutoZaloha()).absolutePath());
    QElapsedTimer hodiny;
    hodiny.start();
    // The automatic backup before a schema upgrade: the database folder relative to bin/.
    const QStringList pridane =
        ZipZaloha::PridejSoubory(s.AutoZaloha(), QStringLiteral("Data"), QStringLiteral("*.fdb"));
    Vysledek(QStringLiteral("auto_zaloha"), Ms(hodiny.nsecsElapsed()));
    // Exactly one file may be added; a second database in the folder fails the part.
    if (pridane != QStringList{QStringLiteral("kalmedo.fdb")})
        Selhani(QStringLiteral("automatic backup added: ") + pridane.join(QLatin1Char(' ')));
    Vysledek(QStringLiteral("velikost_archivu"), double(QFileInfo(s.AutoZaloha()).size()));
}

void SifrovanaZalohaProgramu(const TSlozky& s, const TVelikosti&) {
    s.Pouzij();
    const QString slozka = s.Prace() + QStringLiteral("plan");
    // Starts without the archives of earlier runs, so the plan's backup finds an empty place.
    QDir(slozka).removeRecursively();
    QElapsedTimer hodiny;
    hodiny.start();
    // The plan's backup: AES-256 over the deflated entry, read back (decrypted) before it is kept.
    const QString archiv = PlanZaloh::ProvedZalohu(
        s.DatabazeProgramu(), slozka, QStringLiteral("heslo benchmarku"), QDateTime::currentDateTime());
    Vysledek(QStringLiteral("sifrovana_zaloha"), Ms(hodiny.nsecsElapsed()));
    Vysledek(QStringLiteral("velikost_archivu"), double(QFileInfo(archiv).size()));
}

// Restores the archive that ZalohaProgramu left, so that part has to run first. None or several
// archives in the folder stop it before the program starts.
void ObnovaProgramu(const TSlozky& s, const TVelikosti&) {
    const QStringList archivy = QDir(s.SlozkaZaloh()).entryList({QStringLiteral("*.zip")}, QDir::Files);
    if (archivy.size() != 1)
        Selhani(QStringLiteral("no backup archive to restore"));
    const QString archiv = s.SlozkaZaloh() + archivy.constFirst();
    TProgram program(s);
    TFormHlavni* hlavni = program.Spust();
    program.Vymaz();
    // The answers are queued in the order of the two messages; the success message takes one as
    // well, so leaving it out would shift the second answer.
    program.Zarad(1); // the success message
    program.Zarad(7); // "restart the program?" no
    // The open dialog chooses the archive.
    TestPomoc::TOdpovedDialogu dialogy;
    dialogy.Vyber(archiv);
    QElapsedTimer hodiny;
    hodiny.start();
    hlavni->actDatabaze_ObnovaExecute();
    Vysledek(QStringLiteral("obnova"), Ms(hodiny.nsecsElapsed()));
    if (dialogy.Zodpovezeno() != 1)
        Selhani(QStringLiteral("the restore asked for no archive"));
    Ocekavej(program.Zpravy(),
             {QStringLiteral("I:Databáze byla úspěšně obnovena."),
              QStringLiteral("Q:Po obnově DB je doporučen restart programu. Přejete si ukončít program")},
             QStringLiteral("restore"));
    // The engine rewrites header counters whenever a file is attached (the restore command reads
    // the restored file before it lets the old one go), so the content is compared, not the bytes.
    if (!Databaze::JePripojeno())
        Databaze::Pripoj();
    QSqlQuery q(Databaze::Spojeni());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM hodnota")) || !q.next())
        Selhani(QStringLiteral("the restored database cannot be read"));
    // The count is reported and not compared here, since this part does not know how many values
    // the backup held.
    Vysledek(QStringLiteral("hodnot"), q.value(0).toDouble());
}

// The program's side of KartaHola: the same period, the same expected size and the same result
// name, so the two times can be set side by side. The database must hold person 1 and card 1, as
// DataKarty inserts them.
void KartaProgramu(const TSlozky& s, const TVelikosti&) {
    TProgram program(s);
    TFormHlavni* hlavni = program.Spust();
    TKresleni kresleni;
    QElapsedTimer hodiny;
    // Waits for the main window without reporting it; the clock is started again for the
    // flowsheet.
    hodiny.start();
    hlavni->showMaximized();
    if (kresleni.Dokresli(hodiny) < 0 || !Databaze::JePripojeno())
        Selhani(QStringLiteral("the main window is not painted with the database open"));
    TFiltrMereni filtr;
    filtr.osoba = 1;
    filtr.jmenoOsoby = QStringLiteral("Jana Nováková");
    filtr.karta = 1;
    filtr.nazevKarty = QStringLiteral("Krev");
    filtr.datumOd = OdKarty;
    filtr.datumDo = DoKarty;

    // As the overview opens it: a new MDI window, read, shown, painted.
    hodiny.start();
    // The window is added to the main window and filled before it is shown maximized, and the time
    // runs from its construction to the finished painting.
    auto* okno = new TFormPrehledKarty;
    QMdiSubWindow* ram = hlavni->PridejOkno(okno);
    okno->Nacti(filtr);
    ram->showMaximized();
    const qint64 konec = kresleni.Dokresli(hodiny);
    // One column more than there are measurements, as in the bare table.
    if (konec < 0 || okno->Model()->rowCount() != PolozekKarty ||
        okno->Model()->columnCount() != MereniKarty + 1)
        Selhani(QStringLiteral("the flowsheet does not show %1 items x %2 measurements")
                    .arg(PolozekKarty)
                    .arg(MereniKarty));
    Vysledek(QStringLiteral("karta"), Ms(konec));
}
