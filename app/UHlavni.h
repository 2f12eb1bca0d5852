// The main window: MDI frame with the ribbon and status bar, the program's start-up and
// shutdown, the bound run-time libraries, the shared queries and the commands of the ribbon.
// Its methods are spread over UHlavni*.cpp by concern.
#pragma once

#include "Databaze.h"
#include "DllRozhrani.h"

#include <QLibrary>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStyleOptionViewItem>
#include <memory>

class QLabel;
class QMdiArea;
class QPainter;
class TRibbon;
class TMujEdit;
class TDateEdit;

class TFormHlavni : public QMainWindow {
    Q_OBJECT
public:
    // `appDir` is the program's folder with a trailing "/"; empty means the folder of the program
    // file. Creation runs the start-up steps.
    explicit TFormHlavni(const QString& appDir = QString(), QWidget* parent = nullptr);
    ~TFormHlavni() override;

    // --- program-wide state --------------------------------------------------------------------
    QString AppDir;
    bool MereniNalezeno = false;      // the import run has established its measurement
    bool PreruseniZpracovani = false; // a page asked the import run to stop
    bool ZobrazitOkno = true;         // false when start-up decided the window is never shown

    // Entry points bound at start-up; null when missing.
    TZobrazDlgForm ZobrazDlgForm = nullptr;
    TZobrazAboutBox ZobrazAboutBox = nullptr;
    TRegistryCtiDatum RegistryCtiDatum = nullptr;
    TRegistryZapisDatum RegistryZapisDatum = nullptr;
    TRegistryCtiRetezec RegistryCtiRetezec = nullptr;
    TRegistryZapisRetezec RegistryZapisRetezec = nullptr;
    TRegistryCtiInteger RegistryCtiInteger = nullptr;
    TRegistryZapisInteger RegistryZapisInteger = nullptr;
    TRegistryCtiBoolean RegistryCtiBoolean = nullptr;
    TRegistryZapisBoolean RegistryZapisBoolean = nullptr;

    // Settings key of the program in cfgstore.
    static inline const QString KlicNastaveni = QStringLiteral("Software\\Brenvik\\Kalmedo\\");
    // Reads a text setting through cfgstore; `vychozi` when cfgstore or the value is missing.
    QString CtiNastaveni(const QString& jmeno, const QString& vychozi = QString()) const;

    // --- shared components ---------------------------------------------------------------------
    TDotaz QLastID;  // identifier read-back
    TDotaz QPom1;    // general-purpose reading, one operation at a time
    TDotaz QInsUpd1; // statements that change data or schema
    TDotaz QDelete1; // deletes
    QString dlgOpen1FileName; // the archive chosen last in the import's open dialog

    QMdiArea* MdiArea() const { return m_mdi; }
    TRibbon* rbn1 = nullptr;
    QLabel* sb1Panel(int i) const { return m_panely[i]; }
    QAction* Akce(const QString& jmeno) const; // by objectName, e.g. "actOsoba_Editovat"

    QAction* actMereni_Prehled = nullptr;
    QAction* actGraf_V_Okne = nullptr;
    QAction* actMereni_Import = nullptr;
    QAction* actMereni_Poznamka = nullptr;
    QAction* actVymaz_Hodnoty = nullptr;
    QAction* actVymaz_Mereni = nullptr;
    QAction* actOsoby_Prehled = nullptr;
    QAction* actOsoba_Nova = nullptr;
    QAction* actOsoba_Editovat = nullptr;
    QAction* actKarty_Prehled = nullptr;
    QAction* actKarta_Nova = nullptr;
    QAction* actDatabaze_Vytvoreni = nullptr;
    QAction* actDatabaze_Zaloha = nullptr;
    QAction* actDatabaze_Obnova = nullptr;
    QAction* actNastaveni_Kontroly = nullptr;
    QAction* actKontrola_Nove_Verze = nullptr;
    QAction* actAktualizace = nullptr;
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
    QMdiSubWindow* PridejOkno(QWidget* form);
    void ZobrazVerze(QString& text);
    void ZobrazHint(const QString& hint);

    // --- shared helpers of dialogs and grids (UHlavniPomocne.cpp) ------------------------------
    int LastID(const QString& Generator);
    // `PDalsi`: further parameters of `PSql` beside :PHodnota and :PId (e.g. the item's card).
    int KontrolaJedinecnosti(const QString& PHodnota, const QString& PSql, int PId,
                             const QList<QPair<QString, QVariant>>& PDalsi = {});
    bool KontrolaMujEdit(TMujEdit* PMujEdit);
    bool KontrolaDatum(TDateEdit* PDatum);
    // Banding of odd rows (counted from 1) before the default drawing of a cell.
    void DBGridDrawColumnCell(QStyleOptionViewItem& option, const QModelIndex& index) const;
    static QString FormatujDesetiny(const QVariant& hodnota);
    static QString FormatujCas(const QVariant& hodnota);
    static QString FormatujDatum(const QVariant& hodnota);

    // --- database (UHlavniDatabaze.cpp) --------------------------------------------------------
    static QString VytvorGenerator(const QString& tabulka);
    static QString VytvorTrigger(const QString& tabulka);
    int VerzeDB();
    void KontrolaVerze();
    void PovyseniNaVerzi2();
    void ZalohaPredPovysenim();

    // --- import (UHlavniImport.cpp) ------------------------------------------------------------
    void VymazTemp();
    void RozbalSoubory(const QString& archiv);
    void ZpracujSoubory();
    void ZpracujSouborCZ(const QString& cesta);
    void ZpracujSouborSK(const QString& cesta);

    // --- update check, help, about (UHlavniAktualizace.cpp) ------------------------------------
    int VerzeProgramu() const;
    void KontrolaNoveVerze(bool hlasitNejnovejsi);

public slots:
    void actMereni_PrehledExecute();
    void actOsoby_PrehledExecute();
    void actKarty_PrehledExecute();
    void actOsoba_NovaExecute();
    void actKarta_NovaExecute();
    void actDatabaze_VytvoreniExecute();
    void actDatabaze_ZalohaExecute();
    void actDatabaze_ObnovaExecute();
    void actMereni_ImportExecute();
    void actKontrola_Nove_VerzeExecute();
    void actAktualizaceExecute();
    void actNastaveni_KontrolyExecute();
    void rbn1HelpButtonClick();
    void actNapoveda_AboutExecute();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void VytvorAkce();
    void VytvorRibbon();
    void AktualizujOkenniAkce();
    void NastavDatabazi();

    QMdiArea* m_mdi = nullptr;
    QLabel* m_panely[5] = {};
    std::unique_ptr<QLibrary> m_msgkit;
    std::unique_ptr<QLibrary> m_cfgstore;
    bool m_zavreno = false;
};

// The one main window of the program.
extern TFormHlavni* FormHlavni;
