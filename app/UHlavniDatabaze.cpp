// Main window: creating the database and reading its schema version.
#include "Aplikace.h"
#include "Databaze.h"
#include "Kurzor.h"
#include "Schema.h"
#include "UHlavni.h"
#include "VytvoreniDB.h"
#include "Zpravy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <algorithm>
#include <optional>

namespace {
bool ServerovaDatabazeOdpovida() {
    try {
        Databaze::Pripoj();
        return true;
    } catch (const EChyba&) {
        return false;
    }
}
} // namespace

void TFormHlavni::actDatabaze_VytvoreniExecute() {
    // Nothing of the command escapes into the event loop: an error it does not handle itself is
    // shown as the default error handling shows it.
    try {
        NastavDatabazi();
        const Databaze::TParametry parametry = Databaze::Parametry();

        // 1. An existing database is deleted only after the user agreed. A database on a server is
        // there when it answers, and only the engine can delete it.
        const bool naServeru = Databaze::JeNaServeru(parametry.Cesta);
        if (naServeru ? ServerovaDatabazeOdpovida() : QFile::exists(parametry.Cesta)) {
            if (!Zpravy::Otazka(this, QStringLiteral("Opravdu chcete vymazat a vytvořit prázdnou databázi?")))
                return;
            ZavriVsechnaOkna();
            Databaze::Odpoj();
            try {
                if (naServeru) {
                    SmazDatabazi(parametry.Cesta, parametry.Uzivatel, parametry.Heslo);
                } else {
                    QFile soubor(parametry.Cesta);
                    if (!soubor.remove())
                        throw EChyba(soubor.errorString(), int(soubor.error()));
                }
            } catch (const EChyba& chyba) {
                Zpravy::Upozorneni(this, QStringLiteral("Nepodařilo se vymazat původní databázi."));
                Zpravy::ChybaDetail(this, chyba);
                return;
            }
        }

        // 2. The creation's own outcome is not examined: when it failed, the first step fails and
        // reports why.
        Databaze::Odpoj();
        try {
            VytvorSouborDatabaze(parametry.Cesta, parametry.Uzivatel, parametry.Heslo);
        } catch (const EChyba&) {
        }

        // 3. - 4. Each step is committed before the next one begins.
        std::optional<TCekaciKurzor> kurzor(std::in_place, nullptr);
        try {
            Schema::Vytvor();
        } catch (const Schema::EKrok& chyba) {
            kurzor.reset();
            Zpravy::ObnovKurzor();
            Zpravy::Upozorneni(this, QStringLiteral("Nepořadilo se krok: %1").arg(chyba.Krok()));
            Zpravy::ChybaDetail(this, chyba);
            return;
        }

        // 5.
        kurzor.reset();
        Zpravy::ObnovKurzor();
        // The status bar shows the new database, not what was (or was not) there before.
        ObnovPanelyVerzi();
        Zpravy::Informace(this, QStringLiteral("Databáze úspěšně vytvořena."));
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

int TFormHlavni::VerzeDB() {
    try {
        return Schema::Verze();
    } catch (const EChyba& chyba) {
        Zpravy::ChybaOperace(this, QStringLiteral("Nepořadilo se zjistit verzi databáze."), chyba);
        return -1;
    }
}

void TFormHlavni::KontrolaVerze(int verze) {
    // A version that cannot be read counts as older; the panel shows it as read after an upgrade.
    if (verze < VerzeSchematu) {
        PovyseniDatabaze(verze);
        verze = VerzeDB();
    }
    sb1Panel(1)->setText(QStringLiteral("v. DB: %1").arg(verze));
}
