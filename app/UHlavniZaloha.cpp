// Main window: upgrade of an older schema with its automatic backup, backup and restore.
#include "Aplikace.h"
#include "Databaze.h"
#include "DialogSouboru.h"
#include "DllRozhrani.h"
#include "Klicenka.h"
#include "Knihovny.h"
#include "Kurzor.h"
#include "Nastaveni.h"
#include "ObnovaDB.h"
#include "PlanZaloh.h"
#include "Schema.h"
#include "UHlavni.h"
#include "UNastaveniZaloh.h"
#include "ZipZaloha.h"
#include "ZkouskaObnovy.h"
#include "Zpravy.h"

#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QThread>

#include <exception>
#include <functional>

namespace {

// The common start of backup and restore: the backup folder setting read into `slozka`, every
// window and the connection closed. Gives the path of safebox, or an empty one after the message
// `chybi` when the library is not there.
QString ZacniSafebox(TFormHlavni& hlavni, QString& slozka, const QString& chybi) {
    slozka = Nastaveni::Retezec(QStringLiteral("adresar_zalohy"));
    {
        const TCekaciKurzor kurzor(nullptr);
        hlavni.ZavriVsechnaOkna();
        Databaze::Odpoj();
    }
    const QString cesta = CestaKnihovny(hlavni.AppDir, QStringLiteral("safebox"));
    if (QFileInfo::exists(cesta))
        return cesta;
    Zpravy::ProstaZprava(&hlavni, chybi);
    return QString();
}

// Runs the upgrade steps; a failed one is reported with its number: false then.
bool ProvedKroky(QWidget* okno, int& krok, const QList<Schema::TKrok>& kroky) {
    try {
        Schema::ProvedKroky(kroky, krok);
        return true;
    } catch (const Schema::EKrok& chyba) {
        Zpravy::Selhani(okno, QStringLiteral("Nepořadilo se krok: %1").arg(chyba.Krok()), chyba);
        return false;
    }
}

const QString JmenoDB = QStringLiteral("kalmedo");

// Why the library's last call gave 0, as the user reads it after the message that the command was
// not carried out; empty when the user cancelled, or the library (an older one) does not tell.
QString DuvodSelhani(TDocasnaKnihovna& safebox) {
    const auto posledniChyba = safebox.Funkce<TPosledniChyba>("PosledniChyba");
    if (!posledniChyba)
        return {};
    const char16_t* text = nullptr;
    const int32_t duvod = posledniChyba(&text);
    if (duvod == KALMEDO_DUVOD_ZADNY || duvod == KALMEDO_DUVOD_ZRUSENO || !text || !*text)
        return {};
    return QStringLiteral("Důvod: %1.").arg(QString::fromUtf16(text));
}

// The line naming the archive the backup wrote, for the success message; empty from a library that
// does not name it.
QString ZapsanyArchiv(TDocasnaKnihovna& safebox) {
    const auto posledniArchiv = safebox.Funkce<TPosledniArchiv>("PosledniArchiv");
    const char16_t* cesta = nullptr;
    if (!posledniArchiv || posledniArchiv(&cesta) != 1 || !cesta || !*cesta)
        return {};
    return QStringLiteral("\nArchiv: ") + QDir::toNativeSeparators(QString::fromUtf16(cesta));
}

void UkazDuvod(QWidget* okno, const QString& duvod) {
    if (!duvod.isEmpty())
        Zpravy::Upozorneni(okno, duvod);
}

QString Nativni(const QString& cesta) {
    return QDir::toNativeSeparators(cesta);
}

// Puts the previous database back after a restore that is not kept; false after telling the user
// where the previous database is when that fails.
bool VratPredchozi(TFormHlavni& hlavni, TObnovaDB& obnova) {
    try {
        obnova.Vrat();
        return true;
    } catch (const EChyba& chyba) {
        Zpravy::Upozorneni(&hlavni, QStringLiteral("Obnova nebyla provedena. Předchozí databáze zůstala v "
                                                   "souboru %1.")
                                        .arg(Nativni(obnova.Odlozena())));
        Zpravy::ChybaDetail(&hlavni, chyba);
        return false;
    }
}

// After safebox has (`rozbaleno`) or has not (for the reason `duvod`) extracted the database file:
// a restored file that is a database of this program replaces the previous database, anything else
// puts the previous one back. Gives false when the command ends without the restart question.
bool DokonciObnovu(TFormHlavni& hlavni, TObnovaDB& obnova, bool rozbaleno, const QString& duvod) {
    if (!rozbaleno) {
        // safebox leaves nothing of a failed extraction
        if (VratPredchozi(hlavni, obnova)) {
            Zpravy::Informace(&hlavni, QStringLiteral("Obnova nebyla provedena."));
            UkazDuvod(&hlavni, duvod);
        }
        return false;
    }
    try {
        const Databaze::TParametry& spojeni = Databaze::Parametry();
        const TCekaciKurzor kurzor(nullptr);
        obnova.Over(spojeni.Uzivatel, spojeni.Heslo);
    } catch (const EChyba& duvod) {
        if (VratPredchozi(hlavni, obnova)) {
            Zpravy::Informace(&hlavni, QStringLiteral("Obnova nebyla provedena."));
            Zpravy::ChybaDetail(&hlavni, duvod);
        }
        return false;
    }
    hlavni.ObnovPanelyPoObnove();
    Zpravy::Informace(&hlavni, QStringLiteral("Databáze byla úspěšně obnovena."));
    try {
        obnova.SmazOdlozenou(); // the previous database is not kept
    } catch (const EChyba& chyba) {
        Zpravy::Upozorneni(&hlavni,
                           QStringLiteral("Předchozí databázi se nepodařilo smazat, zůstala v souboru "
                                          "%1. Před další obnovou ji přesuňte jinam.")
                               .arg(Nativni(obnova.Odlozena())));
        Zpravy::ChybaDetail(&hlavni, chyba);
    }
    return true;
}

const QString KlicHesla = QStringLiteral("heslo_zaloh");
const QString HesloPokazde = QStringLiteral("zalohy_heslo_pokazde");
const QString HesloOdmitnuto = QStringLiteral("zalohy_heslo_odmitnuto");
const QString RozvrhPlanu = QStringLiteral("zalohy_plan");
const QString SlozkaPlanu = QStringLiteral("zalohy_slozka_planu");
const QString DennichPlanu = QStringLiteral("zalohy_dennich");
const QString MesicuPlanu = QStringLiteral("zalohy_mesicu");
const QString DatumPlanu = QStringLiteral("datum_planovane_zalohy");
const QString DatumZkousky = QStringLiteral("datum_zkousky_obnovy");

// The password kept in the secret store; empty without one or without a store that answers.
QString UlozeneHeslo() {
    try {
        return Klicenka::Cti(KlicHesla).value_or(QString());
    } catch (const EChyba&) {
        return {};
    }
}

std::optional<QDate> Datum(const QString& jmeno) {
    const std::optional<double> dny = Nastaveni::CtiDatum(jmeno);
    if (!dny || *dny <= 0)
        return std::nullopt;
    return QDate(1899, 12, 30).addDays(qint64(*dny));
}

// The day of the last good backup: of the backup command or of the plan.
std::optional<QDate> PosledniZaloha() {
    const std::optional<QDate> rucni = Datum(QStringLiteral("datum_zalohy"));
    const std::optional<QDate> planovana = Datum(DatumPlanu);
    if (!rucni)
        return planovana;
    if (!planovana)
        return rucni;
    return std::max(*rucni, *planovana);
}

PlanZaloh::TRozvrh Rozvrh() {
    const int hodnota = Nastaveni::CtiInteger(RozvrhPlanu).value_or(0);
    return hodnota == 1   ? PlanZaloh::TRozvrh::Denne
           : hodnota == 2 ? PlanZaloh::TRozvrh::Tydne
                          : PlanZaloh::TRozvrh::Vypnuto;
}

PlanZaloh::TUchovani Uchovani() {
    PlanZaloh::TUchovani u;
    u.dennich = Nastaveni::CtiInteger(DennichPlanu).value_or(u.dennich);
    u.mesicu = Nastaveni::CtiInteger(MesicuPlanu).value_or(u.mesicu);
    return u;
}

// Runs `prace` on a thread of its own behind a progress dialog that keeps repainting; rethrows
// what it threw.
void SPrubehem(QWidget* vlastnik, const QString& titulek, const QString& text,
               const std::function<void()>& prace) {
    std::exception_ptr chyba;
    std::unique_ptr<QThread> vlakno(QThread::create([&] {
        try {
            prace();
        } catch (...) {
            chyba = std::current_exception();
        }
    }));
    QProgressDialog dlgPrubeh(vlastnik);
    dlgPrubeh.setObjectName(QStringLiteral("dlgPrubehPlanovaneZalohy"));
    dlgPrubeh.setWindowTitle(titulek);
    dlgPrubeh.setLabelText(text);
    dlgPrubeh.setWindowModality(Qt::ApplicationModal);
    dlgPrubeh.setCancelButton(nullptr);
    dlgPrubeh.setRange(0, 0);
    dlgPrubeh.setMinimumDuration(0);
    dlgPrubeh.setMinimumWidth(360);
    QEventLoop smycka;
    QObject::connect(vlakno.get(), &QThread::finished, &smycka, &QEventLoop::quit);
    dlgPrubeh.show();
    vlakno->start();
    smycka.exec();
    vlakno->wait();
    if (chyba)
        std::rethrow_exception(chyba);
}

// 8. The restore does not reconnect: the next database access opens the restored file.
void OtazkaRestart(TFormHlavni& hlavni) {
    if (Zpravy::Otazka(
            &hlavni,
            QStringLiteral("Po obnově DB je doporučen restart programu. Přejete si ukončít program")))
        hlavni.close();
}

} // namespace

void TFormHlavni::PovyseniDatabaze(int verze) {
    // 1.-3. The backup copies the database file while no connection holds it. It has no handler
    // of its own: an archive that cannot be written ends the upgrade before any statement.
    if (Databaze::JePripojeno())
        Databaze::Odpoj();
    ZalohaPredPovysenim();
    Databaze::Pripoj();

    // 4. - 5. The steps are numbered on across the versions.
    int krok = 0;
    if (verze < 2 && !PovyseniNaVerzi2(krok))
        return;
    if (verze < 3 && !PovyseniNaVerzi3(krok))
        return;
    if (verze < 4 && !ProvedKroky(this, krok, Schema::KrokyVerze4()))
        return;
    if (verze < 5 && !ProvedKroky(this, krok, Schema::KrokyVerze5()))
        return;
    // Built when reached: the grants cover every table the steps before made.
    if (verze < 6 && !ProvedKroky(this, krok, Schema::KrokyVerze6()))
        return;

    // 6.
    Zpravy::Informace(this, QStringLiteral("Databáze byla úspěšně povýšena na verzi: %1").arg(VerzeSchematu));
}

bool TFormHlavni::PovyseniNaVerzi2(int& krok) {
    return ProvedKroky(this, krok, Schema::KrokyVerze2());
}

bool TFormHlavni::PovyseniNaVerzi3(int& krok) {
    return ProvedKroky(this, krok, Schema::KrokyVerze3());
}

void TFormHlavni::ZalohaPredPovysenim() {
    const TCekaciKurzor kurzor(nullptr);
    // Relative to the current folder, as the connection's database file.
    const QString archiv = QStringLiteral("Zalohy/") +
                           QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".zip");
    ZipZaloha::PridejSoubory(archiv, QStringLiteral("Data"), QStringLiteral("*.fdb"));
}

namespace {
// Backup and restore work on the local database file; a database on a server is backed up and
// restored with the server's own tools. Tells so and gives true for such a database.
bool OdmitniServer(QWidget* vlastnik, const QString& text) {
    if (!Databaze::JeNaServeru(Databaze::Parametry().Cesta))
        return false;
    Zpravy::Upozorneni(vlastnik, text);
    return true;
}
} // namespace

void TFormHlavni::actDatabaze_ZalohaExecute() {
    // Nothing of the command escapes into the event loop: an error it does not handle itself is
    // shown as the default error handling shows it.
    try {
        if (OdmitniServer(this,
                          QStringLiteral("Databáze je uložena na serveru. Zálohu databáze proveďte nástroji "
                                         "serveru Firebird (gbak nebo nbackup).")))
            return;
        // 1. - 3. The connection stays closed; the next database access opens it again.
        QString slozka;
        const QString cesta = ZacniSafebox(
            *this, slozka,
            QStringLiteral("Nebyla nalezena knihovna safebox.dll. Záloha DB nemůže být provedena."));
        if (cesta.isEmpty())
            return;

        {
            TDocasnaKnihovna safebox(cesta);
            // 4. A library that does not load goes straight to reconnecting, without a message.
            if (safebox.Nacti()) {
                // 5.
                const auto zalohujDB = safebox.Funkce<TZalohujDB>("ZalohujDB");
                if (!zalohujDB) {
                    Zpravy::Informace(this, QStringLiteral("Nepodařilo se načíst funkci ZalohaDB."));
                    return;
                }

                // The archive is encrypted under the backup password (a library without the export
                // writes a plain one).
                if (const auto nastavHeslo = safebox.Funkce<TNastavHesloZaloh>("NastavHesloZaloh")) {
                    const std::optional<QString> heslo = HesloZaloh(true);
                    if (!heslo) {
                        Zpravy::Informace(this, QStringLiteral("Záloha nebyla provedena."));
                        safebox.Uvolni();
                        if (Databaze::DatabazeExistuje())
                            Databaze::Pripoj();
                        return;
                    }
                    nastavHeslo(U16(*heslo));
                }

                // 6. The folder handed back belongs to the library: copied before it is unloaded.
                const QString databaze = DataDir + QStringLiteral("Data/") + JmenoDB + QStringLiteral(".fdb");
                const char16_t* vybrana = U16(slozka);
                uint8_t priznak = 0;
                const bool zalohovano = zalohujDB(U16(databaze), &vybrana, &priznak) == 1;
                const QString novaSlozka = vybrana ? QString::fromUtf16(vybrana) : QString();

                // 7. The settings change only after a backup that was made.
                if (zalohovano) {
                    Zpravy::Informace(this,
                                      QStringLiteral("Záloha úspěšně provedena") + ZapsanyArchiv(safebox));
                    Nastaveni::ZapisRetezec(QStringLiteral("adresar_zalohy"), novaSlozka);
                    Nastaveni::ZapisDatum(QStringLiteral("datum_zalohy"), QDate::currentDate());
                    ObnovPanelZalohy();
                } else {
                    const QString duvod = DuvodSelhani(safebox);
                    Zpravy::Informace(this, QStringLiteral("Záloha nebyla provedena."));
                    UkazDuvod(this, duvod);
                }

                // 8.
                safebox.Uvolni();
            }
        }

        // 9. Without a database file there is nothing to reconnect to (the user has just been told
        // that no backup was made); the engine's error would only repeat it.
        if (Databaze::DatabazeExistuje()) {
            const TCekaciKurzor kurzor(nullptr);
            Databaze::Pripoj();
        }
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

void TFormHlavni::actDatabaze_ObnovaExecute() {
    // Nothing of the command escapes into the event loop: an error it does not handle itself is
    // shown as the default error handling shows it.
    try {
        if (OdmitniServer(this,
                          QStringLiteral("Databáze je uložena na serveru. Obnovu databáze proveďte nástroji "
                                         "serveru Firebird (gbak).")))
            return;
        // 1. - 3.
        QString slozka;
        const QString cesta = ZacniSafebox(
            *this, slozka,
            QStringLiteral("Nebyla nalezena knihovna safebox.dll. Obnova DB nemůže být provedena."));
        if (cesta.isEmpty())
            return;

        {
            TDocasnaKnihovna safebox(cesta);
            // 4. A library that does not load goes straight to the restart question.
            if (safebox.Nacti()) {
                // 5.
                const auto obnovDB = safebox.Funkce<TObnovDB>("ObnovDB");
                if (!obnovDB) {
                    Zpravy::Informace(this, QStringLiteral("Nepodařilo se načíst funkci ObnovDB."));
                    return;
                }

                const QString data = DataDir + QStringLiteral("Data/");
                TObnovaDB obnova(data, JmenoDB);
                try {
                    // 6. The previous database is kept aside while the restore runs. A ".tmp" of an
                    // earlier run in the way stops the restore before anything is extracted. Without a
                    // database file the restore goes on and creates it.
                    obnova.Odloz();
                } catch (const EChyba& chyba) {
                    Zpravy::Upozorneni(this, QStringLiteral("Nepodařilo se přejmenovat DB na dočasnou."));
                    Zpravy::ChybaDetail(this, chyba);
                    safebox.Uvolni();
                    OtazkaRestart(*this);
                    return;
                }

                // An encrypted archive opens with the kept password; safebox asks for it otherwise.
                if (const auto nastavHeslo = safebox.Funkce<TNastavHesloZaloh>("NastavHesloZaloh"))
                    nastavHeslo(U16(UlozeneHeslo()));

                // 7. Only the file this run moved aside is removed or put back.
                const bool rozbaleno = obnovDB(U16(JmenoDB), U16(slozka), U16(data)) == 1;
                const QString duvod = rozbaleno ? QString() : DuvodSelhani(safebox);
                if (!DokonciObnovu(*this, obnova, rozbaleno, duvod))
                    return;
                safebox.Uvolni();
            }
        }
        OtazkaRestart(*this);
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

std::optional<QString> TFormHlavni::HesloZaloh(bool nabidnout) {
    if (Nastaveni::CtiBoolean(HesloPokazde).value_or(false)) {
        QInputDialog dlgHeslo(this);
        dlgHeslo.setObjectName(QStringLiteral("dlgHesloZaloh"));
        dlgHeslo.setWindowTitle(QStringLiteral("Heslo záloh"));
        dlgHeslo.setLabelText(QStringLiteral("Zadejte heslo, kterým se záloha zašifruje:"));
        dlgHeslo.setTextEchoMode(QLineEdit::Password);
        dlgHeslo.setOkButtonText(QStringLiteral("OK"));
        dlgHeslo.setCancelButtonText(QStringLiteral("Zrušit"));
        if (dlgHeslo.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlgHeslo.textValue();
    }
    const QString ulozene = UlozeneHeslo();
    if (!ulozene.isEmpty() || !nabidnout || Nastaveni::CtiBoolean(HesloOdmitnuto).value_or(false) ||
        !Klicenka::Dostupna())
        return ulozene;
    // Asked once: an answer "Ne" is kept, the command "Heslo záloh" sets one later.
    if (!Zpravy::Otazka(this, QStringLiteral("Zálohy databáze nejsou chráněny heslem. Přejete si nastavit "
                                             "heslo záloh?"))) {
        Nastaveni::ZapisBoolean(HesloOdmitnuto, true);
        return QString();
    }
    actNastaveni_HesloZalohExecute();
    return Nastaveni::CtiBoolean(HesloPokazde).value_or(false) ? HesloZaloh(false) : UlozeneHeslo();
}

void TFormHlavni::actNastaveni_HesloZalohExecute() {
    try {
        TFormHesloZaloh dlg(this, Nastaveni::CtiBoolean(HesloPokazde).value_or(false));
        if (dlg.exec() != QDialog::Accepted)
            return;
        if (dlg.Pokazde()) {
            Klicenka::Smaz(KlicHesla);
        } else {
            if (!Klicenka::Dostupna()) {
                Zpravy::Upozorneni(this, QStringLiteral("Úložiště hesel není dostupné. Zvolte zadávání hesla "
                                                        "při každé záloze."));
                return;
            }
            Klicenka::Uloz(KlicHesla, dlg.Heslo());
        }
        Nastaveni::ZapisBoolean(HesloPokazde, dlg.Pokazde());
        Nastaveni::ZapisBoolean(HesloOdmitnuto, false);
        Zpravy::Informace(this, QStringLiteral("Heslo záloh bylo nastaveno."));
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Heslo záloh se nepodařilo nastavit."), chyba);
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

void TFormHlavni::actNastaveni_PlanZalohExecute() {
    try {
        TFormPlanZaloh dlg(this, Rozvrh(), Nastaveni::Retezec(SlozkaPlanu), Uchovani());
        if (dlg.exec() != QDialog::Accepted)
            return;
        Nastaveni::ZapisInteger(RozvrhPlanu, int(dlg.Rozvrh()));
        Nastaveni::ZapisRetezec(SlozkaPlanu, dlg.Slozka());
        Nastaveni::ZapisInteger(DennichPlanu, dlg.Uchovani().dennich);
        Nastaveni::ZapisInteger(MesicuPlanu, dlg.Uchovani().mesicu);
        ObnovPanelZalohy();
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

void TFormHlavni::ObnovPanelZalohy() {
    if (const std::optional<QDate> zkouska = Datum(DatumZkousky))
        m_panely[2]->setText(QStringLiteral("Poslední úspěšná zkouška obnovy: %1")
                                 .arg(zkouska->toString(QStringLiteral("dd.MM.yyyy"))));
    const std::optional<QDate> posledni = PosledniZaloha();
    if (posledni)
        m_panely[4]->setText(
            QStringLiteral("Poslední záloha: %1").arg(posledni->toString(QStringLiteral("dd.MM.yyyy"))));
    else if (Rozvrh() != PlanZaloh::TRozvrh::Vypnuto)
        m_panely[4]->setText(QStringLiteral("Poslední záloha: žádná"));
    else
        m_panely[4]->clear();
}

void TFormHlavni::PlanovanaZaloha(bool upozornit) {
    try {
        ObnovPanelZalohy();
        const PlanZaloh::TRozvrh rozvrh = Rozvrh();
        if (rozvrh == PlanZaloh::TRozvrh::Vypnuto || Databaze::JeNaServeru(Databaze::Parametry().Cesta))
            return;
        const QString slozka = Nastaveni::Retezec(SlozkaPlanu);
        std::optional<QDate> posledni = PosledniZaloha();
        const QDateTime ted = QDateTime::currentDateTime();
        if (!slozka.isEmpty() && PlanZaloh::JeSplatna(rozvrh, posledni, ted.date())) {
            if (const std::optional<QString> heslo = HesloZaloh(false)) {
                const QString databaze = DataDir + QStringLiteral("Data/") + JmenoDB + QStringLiteral(".fdb");
                try {
                    SPrubehem(this, QStringLiteral("Plánovaná záloha"),
                              QStringLiteral("Záloha databáze: %1").arg(QFileInfo(databaze).fileName()), [&] {
                                  PlanZaloh::ZalohujPodlePlanu(rozvrh, posledni, databaze, slozka, *heslo,
                                                               Uchovani(), ted);
                              });
                    Nastaveni::ZapisDatum(DatumPlanu, ted.date());
                    posledni = ted.date();
                } catch (const EChyba& chyba) {
                    Zpravy::Selhani(this, QStringLiteral("Plánovaná záloha nebyla provedena."), chyba);
                }
            }
        }
        ObnovPanelZalohy();
        if (upozornit && PlanZaloh::JeZpozdena(rozvrh, posledni, ted.date()))
            Zpravy::Upozorneni(this,
                               QStringLiteral("Poslední úspěšná záloha databáze je starší, než plán záloh "
                                              "dovoluje. Proveďte zálohu databáze."));
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

void TFormHlavni::actDatabaze_ZkouskaObnovyExecute() {
    try {
        if (OdmitniServer(this,
                          QStringLiteral("Databáze je uložena na serveru. Zkoušku obnovy proveďte nástroji "
                                         "serveru Firebird (gbak).")))
            return;
        if (!DatabazePripravena())
            return;
        // The newest archive of the plan is offered; any other archive can be chosen.
        QString slozka = Nastaveni::Retezec(SlozkaPlanu);
        const QList<PlanZaloh::TArchiv> planu = PlanZaloh::ArchivySlozky(slozka);
        if (planu.isEmpty())
            slozka = Nastaveni::Retezec(QStringLiteral("adresar_zalohy"));
        QFileDialog dlg(this, QStringLiteral("Vyberte archiv pro zkoušku obnovy"));
        dlg.setObjectName(QStringLiteral("dlgZkouskaObnovy"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setNameFilters(
            {QStringLiteral("Soubory se zálohou (*.zip)"), QStringLiteral("Všechny soubory (*)")});
        if (!slozka.isEmpty() && QFileInfo(slozka).isDir())
            dlg.setDirectory(slozka);
        if (!planu.isEmpty())
            dlg.selectFile(planu.first().cesta);
        const QString archiv = DialogSouboru::Spust(dlg).value(0);
        if (archiv.isEmpty())
            return;

        QString heslo = UlozeneHeslo();
        if (ZkouskaObnovy::Zasifrovany(archiv) && heslo.isEmpty()) {
            QInputDialog dlgHeslo(this);
            dlgHeslo.setObjectName(QStringLiteral("dlgHesloZaloh"));
            dlgHeslo.setWindowTitle(QStringLiteral("Zkouška obnovy"));
            dlgHeslo.setLabelText(QStringLiteral("Archiv %1 je zašifrovaný. Zadejte heslo záloh:")
                                      .arg(QFileInfo(archiv).fileName()));
            dlgHeslo.setTextEchoMode(QLineEdit::Password);
            dlgHeslo.setOkButtonText(QStringLiteral("OK"));
            dlgHeslo.setCancelButtonText(QStringLiteral("Zrušit"));
            if (dlgHeslo.exec() != QDialog::Accepted)
                return;
            heslo = dlgHeslo.textValue();
        }

        // The live database is only read: its row counts, on the program's connection.
        const QMap<QString, qint64> zive = ZkouskaObnovy::PoctyRadku(Databaze::Spojeni());
        const Databaze::TParametry& spojeni = Databaze::Parametry();
        ZkouskaObnovy::TVysledek vysledek;
        try {
            SPrubehem(this, QStringLiteral("Zkouška obnovy"),
                      QStringLiteral("Zkouška obnovy: %1").arg(QFileInfo(archiv).fileName()), [&] {
                          vysledek = ZkouskaObnovy::Zkus(archiv, heslo, DataDir + QStringLiteral("temp"),
                                                         spojeni.Uzivatel, spojeni.Heslo, zive);
                      });
        } catch (const EChyba& chyba) {
            Zpravy::Selhani(this, QStringLiteral("Zkouška obnovy se nezdařila."), chyba);
            return;
        }
        Nastaveni::ZapisDatum(DatumZkousky, QDate::currentDate());
        ObnovPanelZalohy();
        QString text =
            QStringLiteral("Zkouška obnovy proběhla úspěšně.\nArchiv: %1\nVerze databáze v záloze: %2")
                .arg(QDir::toNativeSeparators(archiv))
                .arg(vysledek.verze);
        text += vysledek.rozdily.isEmpty()
                    ? QStringLiteral("\nPočty řádků všech tabulek souhlasí s databází.")
                    : QStringLiteral("\nPočty řádků se od databáze liší (data změněná po záloze):\n") +
                          vysledek.rozdily.join(QLatin1Char('\n'));
        Zpravy::Informace(this, text);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Zkouška obnovy se nezdařila."), chyba);
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}
