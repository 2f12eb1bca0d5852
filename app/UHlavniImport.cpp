// Main window: import of report archives. The pages of the chosen zip archive are unpacked into
// AppDir + "temp/", read one by one by the Czech or the Slovak page reader and stored through the
// storing steps; the temporary folder is emptied before and after.
#include "UHlavni.h"

#include "Chyba.h"
#include "CteniReportu.h"
#include "UMereniPrehled.h"
#include "UkladaniReportu.h"
#include "ZipRozbal.h"
#include "Zpravy.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringDecoder>

namespace {

const QString MaskaStranek = QStringLiteral("*.htm");
const QString FiltrZip = QStringLiteral("zip soubory (*.zip)");
// Shown as the user knows it, without its closing parenthesis; "*.*" of a Qt filter would hide
// files without an extension, so the filter behind this entry is "*".
const QString FiltrVseTitulek = QStringLiteral("všechny soubory (*.*");
const QString FiltrVse = QStringLiteral("všechny soubory (*)");

// The page's text for the language test: a byte-order mark selects UTF-8, UTF-16 or UTF-32;
// without one the page is Windows-1250, as the readers take it.
QString TextStranky(const QByteArray& obsah) {
    if (const std::optional<QStringConverter::Encoding> kodovani = QStringConverter::encodingForData(obsah)) {
        QStringDecoder dekoder(*kodovani);
        return dekoder.decode(obsah);
    }
    QStringDecoder dekoder("windows-1250");
    if (!dekoder.isValid())
        throw EChyba(QStringLiteral("Kódování windows-1250 není k dispozici."));
    return dekoder.decode(obsah);
}

QByteArray NactiSoubor(const QString& cesta) {
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::ReadOnly))
        throw EChyba(QStringLiteral("Nepodařilo se otevřít soubor %1: %2").arg(cesta, soubor.errorString()));
    const QByteArray obsah = soubor.readAll();
    if (soubor.error() != QFileDevice::NoError)
        throw EChyba(QStringLiteral("Nepodařilo se přečíst soubor %1: %2").arg(cesta, soubor.errorString()));
    return obsah;
}

enum class TJazykStranky { CZ, SK, Nezjisten };

// The page's whole text is held only while its language is decided, not while the page is read.
TJazykStranky JazykStranky(const QString& cesta) {
    const QString memo2 = TextStranky(NactiSoubor(cesta));
    // "Jméno" first: a page holding both words is Czech.
    if (memo2.contains(QStringLiteral("Jméno")))
        return TJazykStranky::CZ;
    if (memo2.contains(QStringLiteral("Meno")))
        return TJazykStranky::SK;
    return TJazykStranky::Nezjisten;
}

} // namespace

void TFormHlavni::actMereni_ImportExecute() {
    QFileDialog dlgOpen1(this);
    dlgOpen1.setObjectName(QStringLiteral("dlgOpen1"));
    dlgOpen1.setAcceptMode(QFileDialog::AcceptOpen);
    dlgOpen1.setFileMode(QFileDialog::ExistingFile);
    dlgOpen1.setNameFilters({FiltrZip, FiltrVse});
    dlgOpen1.selectNameFilter(FiltrZip);
    dlgOpen1.setDefaultSuffix(QStringLiteral("zip"));
    // The filter list of Qt's own dialog shows the entry's text; the pattern stays "*".
    if (auto* typy = dlgOpen1.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        const int i = typy->findText(FiltrVse);
        if (i >= 0)
            typy->setItemText(i, FiltrVseTitulek);
    }
    if (!dlgOpen1FileName.isEmpty())
        dlgOpen1.selectFile(dlgOpen1FileName);
    if (dlgOpen1.exec() != QDialog::Accepted || dlgOpen1.selectedFiles().isEmpty())
        return;
    dlgOpen1FileName = dlgOpen1.selectedFiles().constFirst();

    VymazTemp();
    RozbalSoubory(dlgOpen1FileName);
    ZpracujSoubory();
    VymazTemp();

    if (auto* prehled = NajdiOkno<TFormMereniPrehled>())
        prehled->Refresh_po_importu();
}

void TFormHlavni::VymazTemp() {
    const QString slozka = AppDir + QStringLiteral("temp/");
    // A missing folder lists nothing; folders inside it are left alone.
    const QStringList soubory =
        QDir(slozka).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& jmeno : soubory) {
        const QString cesta = slozka + jmeno;
        if (!QFile::remove(cesta))
            Zpravy::Informace(this, QStringLiteral("Nepodařilo se vymazat soubor ") + cesta);
    }
}

void TFormHlavni::RozbalSoubory(const QString& archiv) {
    RozbalStranky(archiv, AppDir + QStringLiteral("temp/"));
}

void TFormHlavni::ZpracujSoubory() {
    MereniNalezeno = false;
    PreruseniZpracovani = false;

    const QString slozka = AppDir + QStringLiteral("temp/");
    // The pages are taken in the order the file system lists them.
    const QStringList stranky =
        QDir(slozka).entryList({MaskaStranek}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    if (stranky.isEmpty())
        return;

    for (const QString& jmeno : stranky) {
        const QString cesta = slozka + jmeno;
        switch (JazykStranky(cesta)) {
        case TJazykStranky::CZ:
            ZpracujSouborCZ(cesta);
            break;
        case TJazykStranky::SK:
            ZpracujSouborSK(cesta);
            break;
        case TJazykStranky::Nezjisten:
            Zpravy::Informace(this, QStringLiteral("U souboru: ") + jmeno +
                                        QStringLiteral(" nebyl datekován jazyk. Nebude zpracován."));
            break;
        }
        if (PreruseniZpracovani) {
            Zpravy::Informace(this, QStringLiteral("Zpracování přerušeno"));
            return;
        }
    }
    Zpravy::Informace(this, QStringLiteral("Zpracování dokončeno."));
}

void TFormHlavni::ZpracujSouborCZ(const QString& cesta) {
    TUkladaniReportu kroky(*this);
    ZpracujSoubor(cesta, TJazyk::CZ, kroky);
}

void TFormHlavni::ZpracujSouborSK(const QString& cesta) {
    TUkladaniReportu kroky(*this);
    ZpracujSoubor(cesta, TJazyk::SK, kroky);
}
