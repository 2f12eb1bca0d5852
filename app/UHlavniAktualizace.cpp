// Main window: update check through newcheck, the help document and the about box.
#include "Knihovny.h"
#include "Kurzor.h"
#include "Napoveda.h"
#include "UHlavni.h"
#include "Zpravy.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QUrl>

namespace {

// How this program names itself to newcheck.
const QString Produkt = QStringLiteral("Kalmedo");

} // namespace

// Only the second number takes part in the comparison with the update service.
int TFormHlavni::VerzeProgramu() const {
    return KALMEDO_VERZE_2;
}

// newcheck is optional: without it (or when it does not load) its commands do nothing.
void TFormHlavni::KontrolaNoveVerze(bool hlasitNejnovejsi) {
    TNewcheck newcheck(AppDir);
    if (!newcheck.Nacti())
        return;
    int nejnovejsi = 0;
    const std::optional<bool> zjisteno = newcheck.VratVerzi(Produkt, nejnovejsi);
    if (!zjisteno) {
        Zpravy::Informace(this, QStringLiteral("Nepodařilo se načíst knihovnu newcheck.dll."));
        return;
    }
    if (!*zjisteno)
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
    TNewcheck newcheck(AppDir);
    if (!newcheck.Nacti())
        return;
    const std::optional<bool> ukoncit = newcheck.ZobrazUpdateFormOdVerze(Produkt, VerzeProgramu());
    if (!ukoncit)
        return;
    newcheck.Uvolni();
    // An update is about to replace the program: end through the normal shutdown.
    if (*ukoncit)
        close();
}

void TFormHlavni::actNastaveni_KontrolyExecute() {
    TNewcheck newcheck(AppDir);
    if (!newcheck.Nacti())
        return;
    const std::optional<bool> zobrazeno = newcheck.NastaveniKontroly(static_cast<QWidget*>(this), Produkt);
    if (!zobrazeno) {
        Zpravy::Informace(this, QStringLiteral("Nepodařilo se načíst funkci Nastavení kontroly."));
        return;
    }
    if (!*zobrazeno)
        Zpravy::Informace(this, QStringLiteral("Nepodařilo se zobrazit nastavení kontroly nové verze."));
}

void TFormHlavni::rbn1HelpButtonClick() {
    // The document is looked for in the current folder, not in AppDir; an installed program opens
    // its installed one. The desktop starts the viewer; when it has none to start, the user is told
    // where the document is.
    const QString dokument = Napoveda.isEmpty()
                                 ? QDir::current().absoluteFilePath(QStringLiteral("Napoveda/kalmedo.pdf"))
                                 : Napoveda;
    // In the context of the active window where the help has a section for it and the viewer can
    // be told where to open; otherwise the document as a whole.
    // An open dialog with a section of its own (sign-in, accounts) comes first.
    const QWidget* modalni = QApplication::activeModalWidget();
    QString cil =
        modalni ? Napoveda::CilOkna(QString::fromLatin1(modalni->metaObject()->className())) : QString();
    const QMdiSubWindow* okno = MdiArea()->activeSubWindow();
    if (cil.isEmpty() && okno && okno->widget())
        cil = Napoveda::CilOkna(QString::fromLatin1(okno->widget()->metaObject()->className()));
    const Napoveda::TSpusteni spusteni =
        Napoveda::Spusteni(dokument, cil, cil.isEmpty() ? QString() : Napoveda::VychoziProhlizec());
    if (!spusteni.Program.isEmpty() && QProcess::startDetached(spusteni.Program, spusteni.Argumenty))
        return;
    bool otevreno = false;
    {
        // The application-starting cursor while the help viewer is being started.
        const TCekaciKurzor kurzor(nullptr, Qt::BusyCursor);
        otevreno = QDesktopServices::openUrl(QUrl::fromLocalFile(dokument));
    }
    if (!otevreno)
        Zpravy::Informace(this, QStringLiteral("Nápovědu se nepodařilo otevřít: v systému není program pro "
                                               "zobrazení souborů PDF.\nNápověda je v souboru %1")
                                    .arg(QDir::toNativeSeparators(dokument)));
}

void TFormHlavni::actNapoveda_AboutExecute() {
    if (!Zpravy::MaAboutBox())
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
    Zpravy::AboutBox(titulek, telo);
}
