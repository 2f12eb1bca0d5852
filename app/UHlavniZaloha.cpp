// Main window: upgrade of an older schema with its automatic backup, backup and restore.
#include "Aplikace.h"
#include "Databaze.h"
#include "DllRozhrani.h"
#include "Knihovny.h"
#include "Kurzor.h"
#include "Nastaveni.h"
#include "ObnovaDB.h"
#include "Schema.h"
#include "UHlavni.h"
#include "ZipZaloha.h"
#include "Zpravy.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    if (!ProvedKroky(this, krok, Schema::KrokyVerze4()))
        return;
    if (!ProvedKroky(this, krok, Schema::KrokyVerze5()))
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
