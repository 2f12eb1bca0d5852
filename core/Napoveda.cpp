/*
 * Chooses how to open the help at the section about a window. CilOkna turns the window's class
 * into a destination, VychoziProhlizec asks the desktop for its PDF viewer, and Spusteni joins the
 * two into a command line. An empty result at any step leads to an empty program, which tells the
 * caller to open the whole document.
 */
#include "Napoveda.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace Napoveda {

// The class name must match exactly, including case; a name not in the table gives an empty
// string, which Spusteni answers with no program.
QString CilOkna(const QString& trida) {
    // The numbers of the sections in docs/kalmedo.md; tst_napoveda checks that each leads to the
    // page that speaks of the window.
    static const QHash<QString, QString> cile{
        {QStringLiteral("TFormMereniPrehled"), QStringLiteral("kapitola-5")},
        {QStringLiteral("TFormGraf"), QStringLiteral("kapitola-5.4")},
        {QStringLiteral("TFormPrehledKarty"), QStringLiteral("kapitola-5.8")},
        {QStringLiteral("TFormGrafPolozek"), QStringLiteral("kapitola-5.8")},
        {QStringLiteral("TFormOsobyPrehled"), QStringLiteral("kapitola-6.1")},
        {QStringLiteral("TFormKartyPrehled"), QStringLiteral("kapitola-6.4")},
        {QStringLiteral("TFormHistorieImportu"), QStringLiteral("kapitola-4.7")},
        {QStringLiteral("TFormHesloZaloh"), QStringLiteral("kapitola-7.2")},
        {QStringLiteral("TFormPlanZaloh"), QStringLiteral("kapitola-7.7")},
        {QStringLiteral("TFormImportDat"), QStringLiteral("kapitola-4.6")},
        {QStringLiteral("TFormPrihlaseni"), QStringLiteral("kapitola-11")},
        {QStringLiteral("TFormUzivatele"), QStringLiteral("kapitola-11")},
    };
    return cile.value(trida);
}

TSpusteni Spusteni(const QString& dokument, const QString& cil, const QString& prohlizec) {
    if (cil.isEmpty())
        return {};
    // Desktop entries differ in case and prefix, so a lower-case part is looked for:
    // "org.gnome.Evince.desktop" contains "evince".
    const QString jmeno = prohlizec.toLower();
    const auto program = [](const QString& nazev) { return QStandardPaths::findExecutable(nazev); };
    QUrl url = QUrl::fromLocalFile(dokument);
    // Used for the browsers only, which get an encoded URL ending in, say,
    // "#nameddest=kapitola-5"; Evince and Okular take the plain path.
    url.setFragment(QStringLiteral("nameddest=") + cil);
    TSpusteni s;
    if (jmeno.contains(QLatin1String("evince")))
        s = {program(QStringLiteral("evince")), {QStringLiteral("--named-dest=") + cil, dokument}};
    else if (jmeno.contains(QLatin1String("okular")))
        s = {program(QStringLiteral("okular")), {dokument + QLatin1Char('#') + cil}};
    else if (jmeno.contains(QLatin1String("firefox")))
        s = {program(jmeno.contains(QLatin1String("firefox-esr")) ? QStringLiteral("firefox-esr")
                                                                  : QStringLiteral("firefox")),
             {url.toString(QUrl::FullyEncoded)}};
    else if (jmeno.contains(QLatin1String("chromium")))
        s = {program(QStringLiteral("chromium")), {url.toString(QUrl::FullyEncoded)}};
    // Empty for an unknown viewer as well as for a known one that findExecutable did not find.
    if (s.Program.isEmpty())
        return {};
    return s;
}

// Blocks the caller while it waits: up to three seconds for the answer, and up to one more after a
// kill.
QString VychoziProhlizec() {
    QProcess xdgMime;
    xdgMime.start(QStringLiteral("xdg-mime"),
                  {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    // A desktop that does not answer at once gets the document as a whole.
    if (!xdgMime.waitForFinished(3000) || xdgMime.exitStatus() != QProcess::NormalExit ||
        xdgMime.exitCode() != 0) {
        xdgMime.kill();
        // Lets the killed process end before the QProcess object is destroyed.
        xdgMime.waitForFinished(1000);
        return {};
    }
    // Trimming removes the line end that would otherwise stay in the entry's name.
    return QString::fromUtf8(xdgMime.readAllStandardOutput()).trimmed();
}

} // namespace Napoveda
