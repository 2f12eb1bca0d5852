// The main window: MDI frame with the ribbon and status bar, the program's start-up and shutdown
// and the commands of the ribbon. Its methods are spread over UHlavni*.cpp by concern. The data
// lives in the data units of core/ (Evidence, MereniData, UlozeniImportu, Schema); settings are in
// Nastaveni, messages and msgkit in Zpravy, the import run in Import; windows inside the frame
// reach it through IRamec (Ramec).
#pragma once

#include "Import.h"
#include "Ramec.h"
#include "Ucty.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <memory>
#include <optional>

class QLabel;
class QMdiArea;
class TRibbon;

class TFormHlavni : public QMainWindow, public IRamec {
    Q_OBJECT
public:
    // `appDir` is the program's folder with a trailing "/"; empty means the folder of the program
    // file. Creation runs the start-up steps.
    explicit TFormHlavni(const QString& appDir = QString(), QWidget* parent = nullptr);
    // With a database on a server, `udaje` sign in without the sign-in dialog (when the server
    // takes them; else the dialog asks).
    TFormHlavni(const QString& appDir, const Ucty::TUdaje& udaje, QWidget* parent = nullptr);
    ~TFormHlavni() override;

    // --- program-wide state --------------------------------------------------------------------
    QString AppDir;
    // Folder of the import's temp/ and of the Data/ that backup and restore work on, with a trailing
    // "/": AppDir, or the user's data folder when the program runs installed (DatovaSlozka).
    QString DataDir;
    // The installed help document; empty: "Napoveda/kalmedo.pdf" in the current folder.
    QString Napoveda;
    bool ZobrazitOkno = true; // false when start-up decided the window is never shown

    QString dlgOpen1FileName; // the archive chosen last in the import's open dialog
    TImport& Import() { return *m_import; }

    // --- IRamec --------------------------------------------------------------------------------
    QWidget* OknoRamce() override { return this; }
    QMdiArea* MdiArea() const override { return m_mdi; }
    TRibbon* rbn1 = nullptr;
    QLabel* sb1Panel(int i) const { return m_panely[i]; }
    QAction* Akce(const QString& jmeno) const override; // by objectName, e.g. "actOsoba_Editovat"

    QAction* actMereni_Prehled = nullptr;
    QAction* actGraf_V_Okne = nullptr;
    QAction* actPrehled_Karty = nullptr;
    QAction* actMereni_Import = nullptr;
    QAction* actMereni_ImportCsv = nullptr;
    QAction* actMereni_ImportFhir = nullptr;
    QAction* actMereni_Poznamka = nullptr;
    QAction* actMereni_Historie = nullptr;
    QAction* actVymaz_Hodnoty = nullptr;
    QAction* actVymaz_Mereni = nullptr;
    QAction* actExport_Graf = nullptr;
    QAction* actExport_Hodnoty = nullptr;
    QAction* actExport_Polozky = nullptr;
    QAction* actExport_Zprava = nullptr;
    QAction* actExport_Tisk = nullptr;
    QAction* actExport_Fhir = nullptr;
    QAction* actOsoby_Prehled = nullptr;
    QAction* actOsoba_Nova = nullptr;
    QAction* actOsoba_Editovat = nullptr;
    QAction* actKarty_Prehled = nullptr;
    QAction* actKarta_Nova = nullptr;
    QAction* actDatabaze_Vytvoreni = nullptr;
    QAction* actDatabaze_Zaloha = nullptr;
    QAction* actDatabaze_Obnova = nullptr;
    QAction* actDatabaze_ZkouskaObnovy = nullptr;
    QAction* actNastaveni_Kontroly = nullptr;
    QAction* actNastaveni_HesloZaloh = nullptr;
    QAction* actNastaveni_PlanZaloh = nullptr;
    QAction* actKontrola_Nove_Verze = nullptr;
    QAction* actAktualizace = nullptr;
    QAction* actPrihlaseni = nullptr;
    QAction* actUzivatele = nullptr;
    QAction* actZmenaHesla = nullptr;
    QAction* actNapoveda_Help = nullptr;
    QAction* actNapoveda_About = nullptr;
    QAction* wndwcls1 = nullptr;
    QAction* wndwcscd1 = nullptr;
    QAction* wndwtlhrzntl1 = nullptr;
    QAction* wndwtlvrtcl1 = nullptr;
    QAction* wndwmnmzl1 = nullptr;
    QAction* wndwrng1 = nullptr;

    // --- window management ---------------------------------------------------------------------
    void ZavriVsechnaOkna();
    // First MDI child (creation order) whose form is of class `trida` or derived from it.
    bool NajdiOkno(const QMetaObject& trida, int& Index) const;
    template <class T> T* NajdiOkno() const {
        int i = -1;
        return NajdiOkno(T::staticMetaObject, i) ? qobject_cast<T*>(MdiOkno(i)->widget()) : nullptr;
    }
    QMdiSubWindow* MdiOkno(int Index) const;
    // Puts `form` into a new MDI child that frees itself (and the form) when closed.
    QMdiSubWindow* PridejOkno(QWidget* form) override;
    // The program's version into `text`, the database's (`verzeDB`) into its panel.
    void ZobrazVerze(QString& text, int verzeDB);
    // The program's and the database's version in the first two panels of the status bar.
    void ObnovPanelyVerzi();
    // The same after a restore: the program's version at once, the restored database's version
    // once the command has ended (reading it opens the file); nothing when it cannot be read.
    void ObnovPanelyPoObnove();
    void ZobrazHint(const QString& hint);
    // True when the database file is there; else the start-up's warning that it is missing.
    bool DatabazePripravena();

    // --- database (UHlavniDatabaze.cpp) --------------------------------------------------------
    int VerzeDB();
    // Upgrades a database older than the program's schema (the version as read: `verze`).
    void KontrolaVerze(int verze);
    // The automatic backup, then the steps from `verze` up to the program's schema, numbered on;
    // each is committed on its own. The message names the version reached.
    void PovyseniDatabaze(int verze);
    bool PovyseniNaVerzi2(int& krok);
    bool PovyseniNaVerzi3(int& krok);
    void ZalohaPredPovysenim();

    // --- backup password and plan (UHlavniZaloha.cpp) -----------------------------------------
    // The password backups are encrypted with: kept in the secret store, or asked for when the user
    // chose so; empty for plain archives; nothing when the user cancelled the question for it. With
    // `nabidnout`, a user without a password is asked once whether to set one.
    std::optional<QString> HesloZaloh(bool nabidnout);
    // The plan's backup when one is due (at start-up and at closing, while no connection holds the
    // file); `upozornit`: warns when the last good backup is older than the plan allows.
    void PlanovanaZaloha(bool upozornit);
    // "Poslední záloha: …" in the status bar.
    void ObnovPanelZalohy();
    // --- accounts (UHlavniUcty.cpp) --------------------------------------------------------------
    // The signed-in user's role: Spravce in embedded mode, where one local user does everything.
    Ucty::TRole Role() const { return m_role; }
    const QString& Uzivatel() const { return m_uzivatel; }
    // With a database on a server: signs a user in (at start-up first with the credentials the
    // creator gave, a password an older settings file kept or one the secret store remembers) and
    // follows the role with the commands. False when the user cancelled the dialog.
    bool PrihlasUzivatele(bool priStartu);
    // Enables only the commands of the role (the others with a tooltip why) and shows user and role.
    void NastavPodleRole();

    // --- update check, help, about (UHlavniAktualizace.cpp) ------------------------------------
    int VerzeProgramu() const;
    void KontrolaNoveVerze(bool hlasitNejnovejsi);

public slots:
    void actMereni_PrehledExecute();
    void actPrehled_KartyExecute();
    void actOsoby_PrehledExecute();
    void actKarty_PrehledExecute();
    void actOsoba_NovaExecute();
    void actKarta_NovaExecute();
    void actDatabaze_VytvoreniExecute();
    void actDatabaze_ZalohaExecute();
    void actDatabaze_ObnovaExecute();
    void actDatabaze_ZkouskaObnovyExecute();
    void actMereni_ImportExecute();
    // The history of the import runs (UHistorieImportu): the open window is read again.
    void actMereni_HistorieExecute();
    void actMereni_ImportCsvExecute();
    void actMereni_ImportFhirExecute();
    void actKontrola_Nove_VerzeExecute();
    void actAktualizaceExecute();
    void actNastaveni_KontrolyExecute();
    void actNastaveni_HesloZalohExecute();
    void actNastaveni_PlanZalohExecute();
    void rbn1HelpButtonClick();
    void actNapoveda_AboutExecute();
    void actPrihlaseniExecute();
    void actUzivateleExecute();
    void actZmenaHeslaExecute();

    // Imports the archives one after another, each as the import command does; with two or more,
    // one summary replaces the closing message of each archive.
    void ImportujArchivy(const QStringList& archivy);
    // Reads the CSV file or FHIR bundle at `cesta`, shows its preview and, when the user confirms
    // it, imports its measurements.
    void ImportujSoubor(const QString& cesta, bool fhir);

    // A termination signal (Ukonceni): open dialogs are closed as if cancelled, and once no command
    // runs any more, the window closes through its normal shutdown.
    void UkonciNaPozadavek();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // Archives dropped from a file manager are imported.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TFormHlavni(const QString& appDir, std::optional<Ucty::TUdaje> udaje, QWidget* parent);
    void FormCreate();
    void FormClose();
    void VytvorAkce();
    void VytvorRibbon();
    void AktualizujOkenniAkce();
    void NastavDatabazi();

    QMdiArea* m_mdi = nullptr;
    QLabel* m_panely[6] = {}; // 4: the last backup, 5: the signed-in user and role
    std::unique_ptr<TImport> m_import;
    bool m_cfgstoreNacten = false;
    bool m_zavreno = false;
    bool m_importBezi = false; // the import command runs (it lets events run between its rows)
    std::optional<Ucty::TUdaje> m_zadaneUdaje;
    QString m_uzivatel, m_heslo; // who signed in to the server; the password only in memory
    Ucty::TRole m_role = Ucty::TRole::Spravce;
    bool m_rolePripojena = false; // the commands watch the role
};

// The one main window of the program.
extern TFormHlavni* FormHlavni;
