// Main window: start-up, shutdown, ribbon, status bar and window management.
#include "UHlavni.h"
#include "Aplikace.h"
#include "Databaze.h"
#include "DatovaSlozka.h"
#include "HlidaniCekani.h"
#include "Ikony.h"
#include "Knihovny.h"
#include "Nastaveni.h"
#include "Prikaz.h"
#include "ProtokolImportu.h"
#include "Ribbon.h"
#include "Schema.h"
#include "Ukonceni.h"
#include "Zpravy.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Points at the main window from the first line of its constructor, so code called during start-up
// can already use it. The destructor clears it only if it still points at the window being
// destroyed.
TFormHlavni* FormHlavni = nullptr;

namespace {

const QString Titulek = QStringLiteral("Kalmedo - Zpracování naměřených hodnot");

// The platform's plain message box, for what msgkit cannot show.
void ProstaZprava(const QString& text) {
    Zpravy::ProstaZprava(nullptr, text);
}

// The call is queued because start-up runs inside the constructor: quit() has no effect before the
// event loop runs, while a queued call waits for the loop and ends it then.
void UkonciAplikaci() {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// The five panels of the status bar: 200 pixels each while the window has room; a narrow window
// (a laptop's screen) shares its width among them, so the status bar never sets the window's
// smallest width. They are placed once the window shows.
class TPanelyStavu : public QWidget {
public:
    // The constructor of the main window creates this many labels; the size hints count with the
    // same number.
    static constexpr int Pocet = 6;
    static constexpr int Sirka = 200;
    static constexpr int Mezera = 2;
    using QWidget::QWidget;

    // Six panels of 200 pixels with five gaps of 2 ask for 1210 pixels.
    QSize sizeHint() const override { return {Pocet * Sirka + (Pocet - 1) * Mezera, Vyska()}; }
    // At 40 pixels a panel the smallest width is 6 * 40 + 5 * 2 = 250, which leaves the window
    // free to become narrow.
    QSize minimumSizeHint() const override { return {Pocet * 40 + (Pocet - 1) * Mezera, Vyska()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        Rozmisti();
    }
    // Rozmisti() skips a hidden widget, so resizes before the first show place nothing; this call
    // does it once the widget is visible.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        Rozmisti();
    }

private:
    // The height of the tallest label, or 0 while there are no labels yet.
    int Vyska() const {
        int v = 0;
        for (const QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            v = std::max(v, l->sizeHint().height());
        return v;
    }
    // Lays the direct child labels side by side, in the order of their creation, over the full
    // height.
    void Rozmisti() {
        if (!isVisible())
            return;
        const auto panely = findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        if (panely.isEmpty())
            return;
        const int n = int(panely.size());
        // With a width of 1024 and six labels each gets (1024 - 10) / 6 = 169 pixels and starts
        // 171 after the one before it. From 1210 pixels on the result is capped at 200 and the
        // rest stays empty on the right.
        const int sirka = std::min(Sirka, (width() - (n - 1) * Mezera) / n);
        for (int i = 0; i < n; ++i)
            panely[i]->setGeometry(i * (sirka + Mezera), 0, sirka, height());
    }
};

} // namespace

// Passes on an empty optional: no credentials were given, and m_zadaneUdaje stays without a value.
TFormHlavni::TFormHlavni(const QString& appDir, QWidget* parent)
    : TFormHlavni(appDir, std::optional<Ucty::TUdaje>(), parent) {}

// The explicit std::optional picks the constructor below; passing `udaje` as it is would select
// this same overload again.
TFormHlavni::TFormHlavni(const QString& appDir, const Ucty::TUdaje& udaje, QWidget* parent)
    : TFormHlavni(appDir, std::optional<Ucty::TUdaje>(udaje), parent) {}

// Builds the whole window first and runs the start-up steps of FormCreate() last, because those
// write into the ribbon and the status panels. An exception from start-up is shown and goes no
// further, so the object still exists and its destructor still runs FormClose().
TFormHlavni::TFormHlavni(const QString& appDir, std::optional<Ucty::TUdaje> udaje, QWidget* parent)
    : QMainWindow(parent), m_zadaneUdaje(std::move(udaje)) {
    FormHlavni = this;
    NastavRamec(this);
    setObjectName(QStringLiteral("FormHlavni"));
    setWindowIcon(IkonaAplikace());
    // An empty `appDir` means the folder of the executable. The closing slash is a rule for
    // AppDir, since the paths built from it are plain concatenations.
    AppDir = appDir.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') : appDir;
    if (!AppDir.endsWith(QLatin1Char('/')))
        AppDir += QLatin1Char('/');
    const DatovaSlozka::TUmisteni umisteni = DatovaSlozka::Urci(AppDir);
    DataDir = umisteni.Slozka;
    Napoveda = umisteni.Napoveda;
    // "temp/" is appended without a separator, so DataDir has to end with a slash too.
    m_import = std::make_unique<TImport>(this, DataDir + QStringLiteral("temp/"));
    m_import->SlozkaProtokolu = ProtokolImportu::Slozka(DataDir);

    QFont pismo(QStringLiteral("Tahoma"));
    pismo.setPointSize(8);
    setFont(pismo);
    resize(1024, 700);
    setAcceptDrops(true);

    // The MDI area has to exist before VytvorAkce(), which connects the window commands to it; the
    // actions in turn have to exist before VytvorRibbon(), which reads their pointers.
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    VytvorAkce();

    auto* stred = new QWidget(this);
    auto* rozvrzeni = new QVBoxLayout(stred);
    rozvrzeni->setContentsMargins(0, 0, 0, 0);
    rozvrzeni->setSpacing(0);
    rbn1 = new TRibbon(stred);
    rbn1->setObjectName(QStringLiteral("rbn1"));
    rozvrzeni->addWidget(rbn1);
    rozvrzeni->addWidget(m_mdi, 1);
    setCentralWidget(stred);
    VytvorRibbon();

    auto* panely = new TPanelyStavu(statusBar());
    for (int i = 0; i < TPanelyStavu::Pocet; ++i) {
        // The panels are children of the container, which finds them by type and lays them out
        // itself. Their index is fixed by use: 0 shows the program version, 1 the database version
        // and 3 the hints.
        m_panely[i] = new QLabel(panely);
        m_panely[i]->setObjectName(QStringLiteral("sb1Panel%1").arg(i));
        m_panely[i]->resize(TPanelyStavu::Sirka, m_panely[i]->sizeHint().height());
        m_panely[i]->setFrameShape(QFrame::Panel);
        m_panely[i]->setFrameShadow(QFrame::Sunken);
    }
    statusBar()->addWidget(panely, 1);
    statusBar()->setObjectName(QStringLiteral("sb1"));

    // Opening, switching and closing child windows all change the active one, so the window
    // commands follow the list of windows.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TFormHlavni::AktualizujOkenniAkce);
    // Without a notifier there is nothing to listen to, and the window ends only by the ordinary
    // ways.
    if (Ukonceni::TOznamovatel* oznamovatel = Ukonceni::Oznamovatel())
        // Queued: the window closes, and the engine detaches, after the pipe's notifier has
        // returned; a detach inside its activation left the engine spinning and never ended.
        connect(oznamovatel, &Ukonceni::TOznamovatel::Pozadavek, this, &TFormHlavni::UkonciNaPozadavek,
                Qt::QueuedConnection);

    // An error that start-up does not catch (opening the database, the backup before an upgrade)
    // is reported by the default error handling; the rest of start-up is skipped.
    try {
        FormCreate();
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

// Covers a window that never got a closeEvent, for example when start-up ended with ZobrazitOkno
// false and the window was not shown; m_zavreno keeps the shutdown from running twice.
TFormHlavni::~TFormHlavni() {
    if (!m_zavreno)
        FormClose();
    // Both global pointers are cleared only if they still mean this window, so a main window
    // created later keeps its own registration.
    if (FormHlavni == this)
        FormHlavni = nullptr;
    if (Ramec() == this)
        NastavRamec(nullptr);
}

// The order matters: the message library first, then the settings, then the sign-in, the
// connection parameters and at last the database. Three cases end the program: msgkit is not on
// disk, the settings library does not load, or the sign-in does not succeed. Each sets
// ZobrazitOkno to false, queues the quit and returns. Exceptions are left to the constructor.
void TFormHlavni::FormCreate() {
    // 1.
    setWindowTitle(Titulek);
    rbn1->NastavTitulek(Titulek);

    // 2. AppDir is set by the constructor.

    // 3.
    const QString cestaMsgkit = CestaKnihovny(AppDir, QStringLiteral("msgkit"));
    if (!QFileInfo::exists(cestaMsgkit)) {
        // The message library is the very thing that is missing, so the plain box has to report
        // it.
        ProstaZprava(QStringLiteral("Nebyla nalezena knihovna msgkit.dll. Program bude ukončen."));
        ZobrazitOkno = false;
        UkonciAplikaci();
        return;
    }

    // 4. A library that does not load is not reported here; the steps that need it do nothing.
    QStringList chybejici;
    const bool msgkitNacten = Zpravy::NactiMsgkit(cestaMsgkit, chybejici);
    // A missing function gets a message of its own but does not stop start-up. One name is shown
    // in another spelling than the one it is reported under.
    for (const QString& jmeno : std::as_const(chybejici))
        ProstaZprava(
            QStringLiteral("Nepodařilo se načíst funkci %1!")
                .arg(jmeno == QLatin1String("ZobrazDlgForm") ? QStringLiteral("ZobrazDLGForm") : jmeno));

    // 5.
    chybejici.clear();
    // The list is emptied first, otherwise the names missing from msgkit would be reported a
    // second time as missing here.
    if (!Nastaveni::Nacti(CestaKnihovny(AppDir, QStringLiteral("cfgstore")), chybejici)) {
        ProstaZprava(QStringLiteral("Nepodařilo se načíst knihovnu cfgstore.dll, program bude ukončen."));
        ZobrazitOkno = false;
        UkonciAplikaci();
        return;
    }
    // FormClose() relies on this flag: the planned backup at the end and the release of the
    // settings library happen only when it is set.
    m_cfgstoreNacten = true;
    for (const QString& jmeno : std::as_const(chybejici))
        ProstaZprava(QStringLiteral("Nepodařilo se načíst funkci %1!").arg(jmeno));

    // 6. Only when both libraries are loaded.
    if (msgkitNacten) {
        // 6.1 The date separator "." and time separator ":" are the program's fixed formats.
        // 6.2 Hints reach ZobrazHint through event().
        // 6.4 / 6.5 A database on a server is reached by a signed-in user only.
        if (!PrihlasUzivatele(true)) {
            ZobrazitOkno = false;
            UkonciAplikaci();
            return;
        }
        NastavPodleRole();
        // Has to follow the sign-in, because for a server it copies the user, password and role
        // into the parameters, and has to precede Pripoj(), which opens the connection with them.
        NastavDatabazi();
        if (Databaze::DatabazeExistuje()) {
            // A due backup of the plan copies the file before any connection holds it.
            PlanovanaZaloha(true);
            Databaze::Pripoj();
            // The schema version is read once for the panel and the upgrade check.
            const int verzeDB = VerzeDB();
            QString verze;
            ZobrazVerze(verze, verzeDB);
            // ZobrazVerze() has already written the database version into panel 1; the program
            // version comes back as text and is put into its panel here.
            m_panely[0]->setText(verze);
            KontrolaVerze(verzeDB);
            SpoctiNespocitaneIndexy(Databaze::Spojeni());
        } else {
            // Called only for its warning; the result is not needed, since start-up goes on
            // without a database so that the user can create or restore one.
            DatabazePripravena();
        }
    }

    // 7.
    if (Zpravy::MaDialog())
        KontrolaNoveVerze(false);
}

void TFormHlavni::NastavDatabazi() {
    // The connection's user and password are settings; the database path may name a Firebird
    // server ("host:path"), else it is "Data/kalmedo.fdb" under the current folder.
    // On a server the user who signed in connects, with the role of the account.
    Databaze::TParametry p;
    // An empty setting means a local database file; any other text is taken as the complete
    // address of a database on a server.
    const QString server = Nastaveni::Retezec(QStringLiteral("db_server"));
    if (server.isEmpty()) {
        p.Uzivatel = Nastaveni::Retezec(QStringLiteral("db_uzivatel"), QStringLiteral("sysdba"));
        p.Heslo = Nastaveni::Retezec(QStringLiteral("db_heslo"), QStringLiteral("lockpanel"));
    } else {
        // These members are filled by the sign-in, so the method must not run before it when a
        // server is set.
        p.Uzivatel = m_uzivatel;
        p.Heslo = m_heslo;
        p.Role = Ucty::RolePripojeni(m_role);
    }
    // The local path is relative to the current folder, not to AppDir: started with the current
    // folder C:/Kalmedo it becomes C:/Kalmedo/Data/kalmedo.fdb.
    p.Cesta =
        server.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral("Data/kalmedo.fdb")) : server;
    Databaze::Nastav(p);
    // How long a change may wait for a row another workstation holds, in seconds (0: no bound).
    HlidaniCekani::NastavMez(
        Nastaveni::CtiInteger(QStringLiteral("db_cekani_zamku")).value_or(HlidaniCekani::VychoziMezSekundy) *
        1000);
}

namespace {
// Version numbers 1, 2, 3 and 4 give "v. 1.2.3 build 4".
QString TextVerzeProgramu() {
    return QStringLiteral("v. %1.%2.%3 build %4")
        .arg(KALMEDO_VERZE_1)
        .arg(KALMEDO_VERZE_2)
        .arg(KALMEDO_VERZE_3)
        .arg(KALMEDO_VERZE_4);
}
} // namespace

// The two versions leave by different ways: the program's is returned in `text` for the caller to
// place, the database's goes straight into panel 1.
void TFormHlavni::ZobrazVerze(QString& text, int verzeDB) {
    text = TextVerzeProgramu();
    m_panely[1]->setText(QStringLiteral("v. DB: %1").arg(verzeDB));
}

// Reads the schema version from the database again, so it needs a working connection, unlike
// ObnovPanelyPoObnove(), which copes without one.
void TFormHlavni::ObnovPanelyVerzi() {
    QString verze;
    ZobrazVerze(verze, VerzeDB());
    m_panely[0]->setText(verze);
}

// Shows the program version at once and empties the database panel, so no old number stays
// visible; the new one is read in a later turn of the event loop, after the caller has returned.
// The window is the context of the queued call, which is dropped if the window is destroyed first.
void TFormHlavni::ObnovPanelyPoObnove() {
    m_panely[0]->setText(TextVerzeProgramu());
    m_panely[1]->clear();
    QMetaObject::invokeMethod(
        this,
        [this] {
            // By the time this runs the window may have shut down and closed the connection, or
            // the database file may be gone.
            if (m_zavreno || !Databaze::DatabazeExistuje())
                return;
            // A version that cannot be read is no reason for a message here; the panel simply
            // stays empty.
            try {
                m_panely[1]->setText(QStringLiteral("v. DB: %1").arg(Schema::Verze()));
            } catch (const EChyba&) {
            }
        },
        Qt::QueuedConnection);
}

// Returns true without a word when the database exists. Otherwise the user is told how to get one
// and the caller receives false, so a command can use it as its first check.
bool TFormHlavni::DatabazePripravena() {
    if (Databaze::DatabazeExistuje())
        return true;
    Zpravy::Upozorneni(this, QStringLiteral("Nebyla nalezena databáze. Proveďte vytvoření nové nebo obnovu "
                                            "DB ze zálohy (Menu Servis)."));
    return false;
}

// A hint may have a short and a long part divided by a bar, and the status bar takes the long one:
// "Zavřít|Zavřít okno" shows "Zavřít okno". A text without a bar is shown whole, and an empty one
// clears the panel.
void TFormHlavni::ZobrazHint(const QString& hint) {
    const int svislitko = hint.indexOf(QLatin1Char('|'));
    m_panely[3]->setText(svislitko >= 0 ? hint.mid(svislitko + 1) : hint);
}

// Returning true keeps the event from QMainWindow, which would show the tip as a temporary status
// bar message and hide the panels while it lasts.
bool TFormHlavni::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        ZobrazHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// The shutdown is done before the event is accepted and closing is never refused. The destructor
// then finds m_zavreno set and does not repeat it.
void TFormHlavni::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// Closes the window from outside a user action, and may need several passes. Each pass closes at
// most one modal window and, if the program is still busy, plans the next one; only a pass that
// finds it idle calls close().
void TFormHlavni::UkonciNaPozadavek() {
    // Closing a dialog is the answer "no" or "cancel" to it, which no command takes as a reason to
    // change data; a command that runs without dialogs (the import) stops between its steps.
    if (QWidget* modalni = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modalni))
            dialog->reject();
        else
            modalni->close();
    }
    // Inside a command's own event loop, or while the import lets events run between its rows, the
    // window waits until the command has returned.
    if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1 || m_importBezi) {
        // With two dialogs open one above the other, the inner one goes now and the outer one in
        // the next pass. The timer is bound to the window, so no pass comes after its destruction.
        QTimer::singleShot(10, this, &TFormHlavni::UkonciNaPozadavek);
        return;
    }
    close();
}

// Takes start-up apart in reverse: child windows with their queries, the connection, the settings
// library and at the end the message library, which the earlier steps may still need to report an
// error. The backup stands between the connection and the settings, because it copies the file
// with no connection open and reads its plan from the settings.
void TFormHlavni::FormClose() {
    if (m_zavreno)
        return;
    // Set before any work, because the steps below process events and could lead back here.
    m_zavreno = true;
    // 1.
    ZavriVsechnaOkna();
    // 2.
    Databaze::Odpoj();
    // A backup of the plan still due (the program ran past midnight) while settings are at hand.
    if (m_cfgstoreNacten && Databaze::DatabazeExistuje())
        PlanovanaZaloha(false);
    // 3.
    QString chyba;
    // `chyba` receives the reason when the release fails; shutdown reports it and carries on.
    if (m_cfgstoreNacten && !Nastaveni::Uvolni(chyba)) {
        Zpravy::ObnovKurzor();
        Zpravy::Upozorneni(this, QStringLiteral("Chyba unload cfgstore.dll"));
        Zpravy::ChybaDetail(this, EChyba(chyba));
    }
    // Cleared even after a failed release, so the settings are not treated as available from here
    // on.
    m_cfgstoreNacten = false;
    // 4.
    QCoreApplication::processEvents();
    // processEvents() does not reliably run deferred deletions when called outside an event loop,
    // so they are sent explicitly. The objects have to be gone before the message library is
    // released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // 5.
    if (Zpravy::MsgkitNacten() && !Zpravy::UvolniMsgkit(chyba)) {
        // The plain box is used because the message library was just being released and cannot be
        // counted on for its own failure.
        Zpravy::ObnovKurzor();
        ProstaZprava(chyba + QStringLiteral(" 0"));
    }
    // 6.
    QCoreApplication::processEvents();
}

// --- actions and ribbon ----------------------------------------------------------------------

void TFormHlavni::VytvorAkce() {
    // One row per action. `akce` is the address of the member that receives the new object,
    // `jmeno` becomes its object name, `povolena` its initial state, and `napoveda`, when not
    // null, both the status tip and the tooltip.
    struct TDefinice {
        QAction** akce;
        const char* jmeno;
        const char* kategorie;
        const char* popisek;
        bool povolena;
        const char* napoveda;
    };
    // Entries with false start disabled. Those of the "Window" category are switched by
    // AktualizujOkenniAkce() according to the open windows. A new command needs a row here, a
    // handler below and a row in VytvorRibbon().
    const TDefinice definice[] = {
        {&actMereni_Prehled, "actMereni_Prehled", "Mereni", "Přehled měření", true, nullptr},
        {&actGraf_V_Okne, "actGraf_V_Okne", "Mereni", "Graf v novém okně", false, nullptr},
        {&actPrehled_Karty, "actPrehled_Karty", "Mereni", "Přehled karty", true, nullptr},
        {&actMereni_Import, "actMereni_Import", "Mereni", "Import měření", true, nullptr},
        {&actMereni_ImportCsv, "actMereni_ImportCsv", "Mereni", "Import z CSV", true, nullptr},
        {&actMereni_ImportFhir, "actMereni_ImportFhir", "Mereni", "Import z FHIR", true, nullptr},
        {&actMereni_Poznamka, "actMereni_Poznamka", "Mereni", "Poznámka k měření", false, nullptr},
        {&actMereni_Historie, "actMereni_Historie", "Mereni", "Historie importů", true, nullptr},
        {&actVymaz_Hodnoty, "actVymaz_Hodnoty", "Mereni", "Výmaz hodnoty z měření", false, nullptr},
        {&actVymaz_Mereni, "actVymaz_Mereni", "Mereni", "Výmaz měření", false, nullptr},
        {&actExport_Graf, "actExport_Graf", "Export", "Graf jako obrázek", false, nullptr},
        {&actExport_Hodnoty, "actExport_Hodnoty", "Export", "Hodnoty do CSV", false, nullptr},
        {&actExport_Polozky, "actExport_Polozky", "Export", "Všechny položky do CSV", false, nullptr},
        {&actExport_Zprava, "actExport_Zprava", "Export", "Zpráva PDF", false, nullptr},
        {&actExport_Tisk, "actExport_Tisk", "Export", "Tisk", false, nullptr},
        {&actExport_Fhir, "actExport_Fhir", "Export", "Export FHIR", false, nullptr},
        {&actOsoby_Prehled, "actOsoby_Prehled", "Osoby", "Přehled osob", true, nullptr},
        {&actOsoba_Nova, "actOsoba_Nova", "Osoby", "Nová osoba", true, nullptr},
        {&actOsoba_Editovat, "actOsoba_Editovat", "Osoby", "Editovat osobu", false, nullptr},
        {&actKarty_Prehled, "actKarty_Prehled", "Karty", "Přehled karet", true, nullptr},
        {&actKarta_Nova, "actKarta_Nova", "Karty", "Nová karta", true, nullptr},
        {&actDatabaze_Vytvoreni, "actDatabaze_Vytvoreni", "Sprava", "Vytvoření databáze", true, nullptr},
        {&actDatabaze_Zaloha, "actDatabaze_Zaloha", "Sprava", "Záloha databáze", true, nullptr},
        {&actDatabaze_Obnova, "actDatabaze_Obnova", "Sprava", "Obnova databáze", true, nullptr},
        {&actDatabaze_ZkouskaObnovy, "actDatabaze_ZkouskaObnovy", "Sprava", "Zkouška obnovy", true,
         "Ověří, že se záloha dá obnovit, aniž by změnila databázi"},
        {&actNastaveni_Kontroly, "actNastaveni_Kontroly", "Sprava", "Nastavení kontroly aktualizací", true,
         nullptr},
        {&actNastaveni_HesloZaloh, "actNastaveni_HesloZaloh", "Sprava", "Heslo záloh", true,
         "Heslo, kterým se šifrují zálohy databáze"},
        {&actNastaveni_PlanZaloh, "actNastaveni_PlanZaloh", "Sprava", "Plán záloh", true,
         "Automatické zálohy databáze a jejich uchování"},
        {&actKontrola_Nove_Verze, "actKontrola_Nove_Verze", "Sprava", "Kontrola nové verze", true, nullptr},
        {&actAktualizace, "actAktualizace", "Sprava", "Aktualizace", true, nullptr},
        {&actPrihlaseni, "actPrihlaseni", "Sprava", "Přihlásit jiného uživatele", true, nullptr},
        {&actUzivatele, "actUzivatele", "Sprava", "Uživatelé", true, nullptr},
        {&actZmenaHesla, "actZmenaHesla", "Sprava", "Změna hesla", true, nullptr},
        {&actNapoveda_Help, "actNapoveda_Help", "Napoveda", "Nápověda", true, nullptr},
        {&actNapoveda_About, "actNapoveda_About", "Napoveda", "O programu", true, nullptr},
        {&wndwcls1, "wndwcls1", "Window", "Zavřít", false, "Zavřít okno"},
        {&wndwcscd1, "wndwcscd1", "Window", "Kaskáda", false, "Uspořádat okna do kaskády"},
        {&wndwtlhrzntl1, "wndwtlhrzntl1", "Window", "Horizontálně", false, "Uspořádat okna pod sebe"},
        {&wndwtlvrtcl1, "wndwtlvrtcl1", "Window", "Vertikálně", false, "Uspořádat okna vedle sebe"},
        {&wndwmnmzl1, "wndwmnmzl1", "Window", "Minimalizovat vše", false, "Minimalizovat všechna okna"},
        {&wndwrng1, "wndwrng1", "Window", "Uspořádat", false, nullptr},
    };
    for (const auto& d : definice) {
        // The captions are UTF-8 literals held as char pointers, so they are converted explicitly
        // to keep the Czech letters.
        auto* a = new QAction(QString::fromUtf8(d.popisek), this);
        a->setObjectName(QLatin1String(d.jmeno));
        a->setProperty("category", QLatin1String(d.kategorie));
        a->setEnabled(d.povolena);
        // The icon is looked up by the object name, so the name has to be set before this.
        a->setIcon(IkonaAkce(a->objectName()));
        if (d.napoveda) {
            a->setStatusTip(QString::fromUtf8(d.napoveda));
            a->setToolTip(QString::fromUtf8(d.napoveda));
        }
        // A shortcut works only for an action that belongs to some widget; adding it to the window
        // makes it independent of the ribbon page on view.
        addAction(a);
        *d.akce = a;
    }
    actMereni_Prehled->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    // The default context covers only the action's own window; this one lets the shortcut work
    // from other windows of the program as well.
    actMereni_Prehled->setShortcutContext(Qt::ApplicationShortcut);
    // F1 opens the help wherever the focus is, as in every desktop program.
    actNapoveda_Help->setShortcut(QKeySequence::HelpContents);
    actNapoveda_Help->setShortcutContext(Qt::ApplicationShortcut);

    // The rows that start enabled are connected here one by one. The disabled ones outside the
    // "Window" category get no handler in this method, and the window commands are connected
    // directly below.
    Prikaz::Pripoj(actMereni_Prehled, this, &TFormHlavni::actMereni_PrehledExecute);
    Prikaz::Pripoj(actMereni_Import, this, &TFormHlavni::actMereni_ImportExecute);
    Prikaz::Pripoj(actPrehled_Karty, this, &TFormHlavni::actPrehled_KartyExecute);
    Prikaz::Pripoj(actMereni_Historie, this, &TFormHlavni::actMereni_HistorieExecute);
    Prikaz::Pripoj(actMereni_ImportCsv, this, &TFormHlavni::actMereni_ImportCsvExecute);
    Prikaz::Pripoj(actMereni_ImportFhir, this, &TFormHlavni::actMereni_ImportFhirExecute);
    Prikaz::Pripoj(actOsoby_Prehled, this, &TFormHlavni::actOsoby_PrehledExecute);
    Prikaz::Pripoj(actOsoba_Nova, this, &TFormHlavni::actOsoba_NovaExecute);
    Prikaz::Pripoj(actKarty_Prehled, this, &TFormHlavni::actKarty_PrehledExecute);
    Prikaz::Pripoj(actKarta_Nova, this, &TFormHlavni::actKarta_NovaExecute);
    Prikaz::Pripoj(actDatabaze_Vytvoreni, this, &TFormHlavni::actDatabaze_VytvoreniExecute);
    Prikaz::Pripoj(actDatabaze_Zaloha, this, &TFormHlavni::actDatabaze_ZalohaExecute);
    Prikaz::Pripoj(actDatabaze_Obnova, this, &TFormHlavni::actDatabaze_ObnovaExecute);
    Prikaz::Pripoj(actDatabaze_ZkouskaObnovy, this, &TFormHlavni::actDatabaze_ZkouskaObnovyExecute);
    Prikaz::Pripoj(actNastaveni_Kontroly, this, &TFormHlavni::actNastaveni_KontrolyExecute);
    Prikaz::Pripoj(actNastaveni_HesloZaloh, this, &TFormHlavni::actNastaveni_HesloZalohExecute);
    Prikaz::Pripoj(actNastaveni_PlanZaloh, this, &TFormHlavni::actNastaveni_PlanZalohExecute);
    Prikaz::Pripoj(actKontrola_Nove_Verze, this, &TFormHlavni::actKontrola_Nove_VerzeExecute);
    Prikaz::Pripoj(actAktualizace, this, &TFormHlavni::actAktualizaceExecute);
    Prikaz::Pripoj(actNapoveda_Help, this, &TFormHlavni::rbn1HelpButtonClick);
    Prikaz::Pripoj(actNapoveda_About, this, &TFormHlavni::actNapoveda_AboutExecute);
    Prikaz::Pripoj(actPrihlaseni, this, &TFormHlavni::actPrihlaseniExecute);
    Prikaz::Pripoj(actUzivatele, this, &TFormHlavni::actUzivateleExecute);
    Prikaz::Pripoj(actZmenaHesla, this, &TFormHlavni::actZmenaHeslaExecute);

    connect(wndwcls1, &QAction::triggered, m_mdi, &QMdiArea::closeActiveSubWindow);
    connect(wndwcscd1, &QAction::triggered, m_mdi, &QMdiArea::cascadeSubWindows);
    // Horizontal tiling stacks the windows one above the other across the whole width; vertical
    // tiling puts them side by side.
    auto dlazdice = [this](bool vodorovne) {
        // Minimised and hidden windows are left out and take no share of the area.
        QList<QMdiSubWindow*> okna;
        for (QMdiSubWindow* o : m_mdi->subWindowList(QMdiArea::CreationOrder))
            if (!o->isMinimized() && o->isVisible())
                okna.append(o);
        // Also guards the divisions by n below.
        if (okna.isEmpty())
            return;
        const QRect plocha = m_mdi->viewport()->rect();
        const int n = int(okna.size());
        for (int i = 0; i < n; ++i) {
            // A maximised window has to return to its normal state first, or the new geometry
            // would not be what is shown.
            okna[i]->showNormal();
            if (vodorovne) {
                // Three windows in a height of 700 get 233 pixels each, at 0, 233 and 466; the
                // pixel left over by the integer division stays free at the bottom.
                const int h = plocha.height() / n;
                okna[i]->setGeometry(0, i * h, plocha.width(), h);
            } else {
                const int w = plocha.width() / n;
                okna[i]->setGeometry(i * w, 0, w, plocha.height());
            }
        }
    };
    // The helper is a local variable, so each connection keeps its own copy; a reference would
    // dangle once this method returns.
    connect(wndwtlhrzntl1, &QAction::triggered, this, [dlazdice] { dlazdice(true); });
    connect(wndwtlvrtcl1, &QAction::triggered, this, [dlazdice] { dlazdice(false); });
    connect(wndwmnmzl1, &QAction::triggered, this, [this] {
        for (QMdiSubWindow* o : m_mdi->subWindowList(QMdiArea::CreationOrder))
            o->showMinimized();
    });
    // Arranging lines the minimised windows up along the bottom edge.
    connect(wndwrng1, &QAction::triggered, this, [this] {
        // The windows are placed from the left in the order of their creation, each starting where
        // the one before it ends; the row does not wrap at the right edge.
        const QRect plocha = m_mdi->viewport()->rect();
        int x = 0;
        for (QMdiSubWindow* o : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
            if (!o->isMinimized())
                continue;
            const QSize s = o->size();
            // QRect::bottom() is the last row inside the rectangle, hence the + 1: in an area 500
            // high it is 499, and a window 30 high goes to 470 and fills rows 470 to 499.
            o->move(x, plocha.bottom() - s.height() + 1);
            x += s.width();
        }
    });
}

// Fills the ribbon from a table, row by row in the order shown. The table copies the action
// pointers as they are now, so VytvorAkce() has to run first or every button would get a null
// action.
void TFormHlavni::VytvorRibbon() {
    // The caption is kept apart from the action's own text, because here it carries the & of its
    // access key. `mala` is passed on to the ribbon and is false unless a row sets it.
    struct TPolozka {
        const char* zalozka;
        const char* skupina;
        const char* popisek;
        QAction* akce;
        bool mala = false;
    };
    const TPolozka polozky[] = {
        {"&Měření", "Přehled", "&Přehled měření", actMereni_Prehled},
        {"&Měření", "Přehled", "&Graf v novém okně", actGraf_V_Okne},
        {"&Měření", "Přehled", "Přehled &karty", actPrehled_Karty},
        {"&Měření", "Měření", "&Import měření", actMereni_Import},
        {"&Měření", "Měření", "Import z C&SV", actMereni_ImportCsv},
        {"&Měření", "Měření", "Import z &FHIR", actMereni_ImportFhir},
        {"&Měření", "Měření", "&Poznámka k měření", actMereni_Poznamka},
        {"&Měření", "Měření", "Histo&rie importů", actMereni_Historie},
        {"&Měření", "Výmaz hodnot", "Vý&maz hodnoty z měření", actVymaz_Hodnoty},
        {"&Měření", "Výmaz hodnot", "&Výmaz měření", actVymaz_Mereni},
        {"&Měření", "Export", "Graf jako &obrázek", actExport_Graf, true},
        {"&Měření", "Export", "Hodnoty do &CSV", actExport_Hodnoty, true},
        {"&Měření", "Export", "Všech&ny položky do CSV", actExport_Polozky, true},
        {"&Měření", "Export", "Zpráva P&DF", actExport_Zprava, true},
        {"&Měření", "Export", "&Tisk", actExport_Tisk, true},
        {"&Měření", "Export", "&Export FHIR", actExport_Fhir, true},
        {"&Měření", "Okna", "&Zavřít", wndwcls1},
        {"&Měření", "Okna", "&Kaskáda", wndwcscd1},
        {"&Měření", "Okna", "&Vertikálně", wndwtlvrtcl1},
        {"&Měření", "Okna", "&Minimalizovat vše", wndwmnmzl1},
        {"&Měření", "Okna", "&Uspořádat", wndwrng1},
        {"&Měření", "Okna", "&Horizontálně", wndwtlhrzntl1},
        {"Nastavení", "Osoby", "&Přehled osob", actOsoby_Prehled},
        {"Nastavení", "Osoby", "&Nová osoba", actOsoba_Nova},
        {"Nastavení", "Osoby", "&Editovat osobu", actOsoba_Editovat},
        {"Nastavení", "Karty a položky", "&Přehled karet", actKarty_Prehled},
        {"Nastavení", "Karty a položky", "&Nová karta", actKarta_Nova},
        {"Nastavení", "Zálohy", "&Heslo záloh", actNastaveni_HesloZaloh},
        {"Nastavení", "Zálohy", "Plán &záloh", actNastaveni_PlanZaloh},
        {"Servis", "Správa databáze", "&Vytvoření databáze", actDatabaze_Vytvoreni},
        {"Servis", "Správa databáze", "&Záloha databáze", actDatabaze_Zaloha},
        {"Servis", "Správa databáze", "&Obnova databáze", actDatabaze_Obnova},
        {"Servis", "Správa databáze", "Zkouška o&bnovy", actDatabaze_ZkouskaObnovy},
        {"Servis", "Uživatelé", "Přihlásit &jiného uživatele", actPrihlaseni, true},
        {"Servis", "Uživatelé", "&Uživatelé", actUzivatele, true},
        {"Servis", "Uživatelé", "Změna &hesla", actZmenaHesla, true},
        {"Servis", "Aktualizace", "&Nastavení kontroly aktualizací", actNastaveni_Kontroly},
        {"Servis", "Aktualizace", "&Kontrola nové verze", actKontrola_Nove_Verze},
        {"Servis", "Aktualizace", "&Aktualizace", actAktualizace},
        {"Servis", "Nápověda", "&Nápověda", actNapoveda_Help},
        {"Servis", "Nápověda", "&O programu", actNapoveda_About},
    };
    // The tab and group are looked up by their texts for each row, so a row belongs to a group
    // only if both texts match exactly, including the &.
    for (const auto& p : polozky)
        rbn1->PridejPolozku(rbn1->Skupina(QString::fromUtf8(p.zalozka), QString::fromUtf8(p.skupina)), p.akce,
                            QString::fromUtf8(p.popisek), p.mala);
    // Counted from 0 in the order in which the tabs first appear in the table: "Měření",
    // "Nastavení", "Servis". A new tab placed before the last one shifts this index.
    rbn1->setCurrentIndex(2); // "Servis"
    // The ribbon's help button and the help action, with its F1 shortcut, end in the same handler.
    connect(rbn1, &TRibbon::NapovedaKliknuti, this, &TFormHlavni::rbn1HelpButtonClick);
}

// Finds an action by the object name given in VytvorAkce(), for example "actMereni_Import"; an
// unknown name gives nullptr.
QAction* TFormHlavni::Akce(const QString& jmeno) const {
    return findChild<QAction*>(jmeno);
}

// --- window management -----------------------------------------------------------------------

void TFormHlavni::AktualizujOkenniAkce() {
    // Minimised windows count as well, so the commands are disabled only when no child window is
    // left.
    const bool okna = !m_mdi->subWindowList().isEmpty();
    for (QAction* a : {wndwcls1, wndwcscd1, wndwtlhrzntl1, wndwtlvrtcl1, wndwmnmzl1, wndwrng1})
        a->setEnabled(okna);
}

// Wraps a form in a child window of the MDI area, which takes over its ownership: closing the
// child window deletes it together with the form. Neither the returned pointer nor the one to the
// form may be used after that.
QMdiSubWindow* TFormHlavni::PridejOkno(QWidget* form) {
    QMdiSubWindow* okno = m_mdi->addSubWindow(form);
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setWindowIcon(form->windowIcon());
    // The window list changes once the child is really gone.
    connect(okno, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &TFormHlavni::AktualizujOkenniAkce); });
    // The new window is in the list already, so its commands are enabled without waiting for the
    // activation signal.
    AktualizujOkenniAkce();
    return okno;
}

// Index counts in order of creation, the same order NajdiOkno() uses, so a result of that method
// can be passed here. It holds only until a window is closed, since the later ones then move down;
// an index out of range gives nullptr.
QMdiSubWindow* TFormHlavni::MdiOkno(int Index) const {
    const auto okna = m_mdi->subWindowList(QMdiArea::CreationOrder);
    return Index >= 0 && Index < okna.size() ? okna.at(Index) : nullptr;
}

// Finds the oldest child window whose form is of the given class or derived from it. With forms of
// classes A, B and B a search for B sets Index to 1. When nothing matches, Index keeps its old
// value, so the result has to be tested first.
bool TFormHlavni::NajdiOkno(const QMetaObject& trida, int& Index) const {
    const auto okna = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < okna.size(); ++i) {
        QWidget* form = okna.at(i)->widget();
        if (form && form->metaObject()->inherits(&trida)) {
            Index = i;
            return true;
        }
    }
    return false;
}

// Works from the newest window to the oldest on a copy of the list, so windows leaving the area do
// not disturb the loop. The closed windows are deleted only by the call at the end, which keeps
// the pointers in the copy valid until then.
void TFormHlavni::ZavriVsechnaOkna() {
    const auto okna = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = okna.size() - 1; i >= 0; --i) {
        try {
            okna.at(i)->close();
        } catch (...) {
            // a child that fails to close does not stop the others
        }
    }
    // Closed children free themselves once pending deletions run; their queries must be gone
    // before the connection is closed or the database file replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
