// Main window: update check through newcheck, the help document and the about box.
#include "Knihovny.h"
#include "UHlavni.h"
#include "Zpravy.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

// How this program names itself to newcheck.
const QString Produkt = QStringLiteral("Kalmedo");

const char16_t* U(const QString& s) {
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// The application-starting cursor while the help viewer is being started; restored however the
// start ends.
class TKurzorSpousteni {
public:
    TKurzorSpousteni() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~TKurzorSpousteni() { QApplication::restoreOverrideCursor(); }
    TKurzorSpousteni(const TKurzorSpousteni&) = delete;
    TKurzorSpousteni& operator=(const TKurzorSpousteni&) = delete;
};

} // namespace

// Only the second number takes part in the comparison with the update service.
int TFormHlavni::VerzeProgramu() const {
    return KALMEDO_VERZE_2;
}

// newcheck is optional: without it (or when it does not load) its commands do nothing.
void TFormHlavni::KontrolaNoveVerze(bool hlasitNejnovejsi) {
    TDocasnaKnihovna newcheck(CestaKnihovny(AppDir, QStringLiteral("newcheck")));
    if (!newcheck.NactiExistujici())
        return;
    const auto VratVerzi = newcheck.Funkce<TVratVerzi>("VratVerzi");
    if (!VratVerzi) {
        Zpravy::Informace(this, QStringLiteral("Nepodařilo se načíst knihovnu newcheck.dll."));
        return;
    }
    int32_t nejnovejsi = 0;
    if (!VratVerzi(U(Produkt), &nejnovejsi))
        return; // no information (check switched off, service unreachable): silence
    if (VerzeProgramu() < nejnovejsi)
        Zpravy::Informace(this, QStringLiteral("Na webu je nová verze programu."));
    else if (hlasitNejnovejsi)
        Zpravy::Informace(this, QStringLiteral("Používáte poslední verzi programu."));
}

void TFormHlavni::actKontrola_Nove_VerzeExecute() {
    KontrolaNoveVerze(true);
}

void TFormHlavni::actAktualizaceExecute() {
    TDocasnaKnihovna newcheck(CestaKnihovny(AppDir, QStringLiteral("newcheck")));
    if (!newcheck.NactiExistujici())
        return;
    const int32_t verze = VerzeProgramu();
    const auto ZobrazUpdateFormOdVerze = newcheck.Funkce<TZobrazUpdateFormOdVerze>("ZobrazUpdateFormOdVerze");
    if (!ZobrazUpdateFormOdVerze)
        return;
    const bool ukoncit = ZobrazUpdateFormOdVerze(U(Produkt), verze) != 0;
    newcheck.Uvolni();
    // An update is about to replace the program: end through the normal shutdown.
    if (ukoncit)
        close();
}

void TFormHlavni::actNastaveni_KontrolyExecute() {
    TDocasnaKnihovna newcheck(CestaKnihovny(AppDir, QStringLiteral("newcheck")));
    if (!newcheck.NactiExistujici())
        return;
    const auto NastaveniKontroly = newcheck.Funkce<TNastaveniKontroly>("NastaveniKontroly");
    if (!NastaveniKontroly) {
        Zpravy::Informace(this, QStringLiteral("Nepodařilo se načíst funkci Nastavení kontroly."));
        return;
    }
    if (!NastaveniKontroly(static_cast<QWidget*>(this), U(Produkt)))
        Zpravy::Informace(this, QStringLiteral("Nepodařilo se zobrazit nastavení kontroly nové verze."));
}

void TFormHlavni::rbn1HelpButtonClick() {
    // The document is looked for in the current folder, not in AppDir. Whether a viewer opened it
    // is not checked: a missing document or viewer shows nothing.
    TKurzorSpousteni kurzor;
    const QString dokument = QDir::current().absoluteFilePath(QStringLiteral("Napoveda/kalmedo.pdf"));
    QDesktopServices::openUrl(QUrl::fromLocalFile(dokument));
}

void TFormHlavni::actNapoveda_AboutExecute() {
    if (!ZobrazAboutBox)
        return; // start-up has already reported the missing export
    const QString titulek = QStringLiteral("Kalmedo - Zpracování naměřených hodnot");
    const QString telo = QStringLiteral("Evidence výsledků opakovaných testů osob a vývoj naměřených hodnot "
                                        "vůči normálnímu rozsahu testovaných položek.\n\n"
                                        "Verze programu: v. %1.%2.%3 build %4\n"
                                        "Databáze: Firebird 3.0 embedded\n\n"
                                        "Copyright © Brenvik. Všechna práva vyhrazena.")
                             .arg(KALMEDO_VERZE_1)
                             .arg(KALMEDO_VERZE_2)
                             .arg(KALMEDO_VERZE_3)
                             .arg(KALMEDO_VERZE_4);
    ZobrazAboutBox(U(titulek), U(telo));
}
