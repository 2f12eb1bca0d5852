// Main window: creating the database and reading its schema version.
#include "Aplikace.h"
#include "Databaze.h"
#include "Kurzor.h"
#include "Schema.h"
#include "UHlavni.h"
#include "VytvoreniDB.h"
#include "ZipZaloha.h"
#include "Zpravy.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>
#include <optional>

namespace {
// Relative to the current folder, as the automatic backup before an upgrade.
const QString SlozkaZaloh = QStringLiteral("Zalohy");

QString Nativni(const QString& cesta) {
    return QDir::toNativeSeparators(cesta);
}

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
            // A local file is copied into an archive before it goes, so a mistaken "Ano" can be undone
            // by a restore; a folder in its place is no database to keep.
            const bool zalohovat = !naServeru && QFileInfo(parametry.Cesta).isFile();
            QString otazka =
                QStringLiteral("Opravdu chcete vymazat a vytvořit prázdnou databázi?") +
                QStringLiteral("\nDatabáze: ") +
                (naServeru ? parametry.Cesta : Nativni(QFileInfo(parametry.Cesta).absoluteFilePath()));
            if (zalohovat)
                otazka += QStringLiteral("\nJejí kopie se před vymazáním uloží do složky ") +
                          Nativni(QDir(SlozkaZaloh).absolutePath()) + QLatin1Char('.');
            if (!Zpravy::OtazkaVymazani(this, otazka))
                return;
            ZavriVsechnaOkna();
            Databaze::Odpoj();
            if (zalohovat) {
                try {
                    const TCekaciKurzor kurzor(nullptr);
                    ZipZaloha::ZalohujSoubor(parametry.Cesta, SlozkaZaloh,
                                             QStringLiteral("kalmedo-pred-vytvorenim"),
                                             QDateTime::currentDateTime());
                } catch (const EChyba& chyba) {
                    Zpravy::ObnovKurzor();
                    Zpravy::Upozorneni(this,
                                       QStringLiteral("Nepodařilo se zálohovat původní databázi. Databáze "
                                                      "nebyla vymazána."));
                    Zpravy::ChybaDetail(this, chyba);
                    return;
                }
            }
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
