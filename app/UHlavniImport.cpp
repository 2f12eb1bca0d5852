// Main window: the import command. It asks for archives, or takes those dropped onto the window,
// and runs the import (Import.h) on each in turn.
#include "UHlavni.h"

#include "Aplikace.h"
#include "DialogSouboru.h"
#include "Fhir.h"
#include "Import.h"
#include "ImportCsv.h"
#include "Nastaveni.h"
#include "Prehled.h"
#include "ProtokolImportu.h"
#include "PrubehImportu.h"
#include "UHistorieImportu.h"
#include "UImportCsv.h"
#include "UMereniPrehled.h"
#include "Zpravy.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

namespace {

const QString FiltrZip = QStringLiteral("zip soubory (*.zip)");
// Shown as the user knows it, without its closing parenthesis; "*.*" of a Qt filter would hide
// files without an extension, so the filter behind this entry is "*".
const QString FiltrVseTitulek = QStringLiteral("všechny soubory (*.*");
const QString FiltrVse = QStringLiteral("všechny soubory (*)");

// Persons, cards and items now; nothing when the database does not answer (the summary then
// leaves them out).
std::optional<TPoctyRegistru> PoctyNeboNic() {
    try {
        return PoctyRegistru();
    } catch (const EChyba&) {
        return std::nullopt;
    }
}

// The archives of a drop: local files named *.zip, and only they; anything else refuses the drop.
QStringList ArchivyZ(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    QStringList archivy;
    for (const QUrl& url : data->urls()) {
        const QFileInfo info(url.toLocalFile());
        if (!url.isLocalFile() || !info.isFile() ||
            info.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) != 0)
            return {};
        archivy << info.absoluteFilePath();
    }
    return archivy;
}

} // namespace

void TFormHlavni::actMereni_ImportExecute() {
    if (!DatabazePripravena())
        return;
    QFileDialog dlgOpen1(this);
    dlgOpen1.setObjectName(QStringLiteral("dlgOpen1"));
    dlgOpen1.setAcceptMode(QFileDialog::AcceptOpen);
    // Several archives may be chosen: they are imported one after another.
    dlgOpen1.setFileMode(QFileDialog::ExistingFiles);
    dlgOpen1.setNameFilters({FiltrZip, FiltrVse});
    dlgOpen1.selectNameFilter(FiltrZip);
    dlgOpen1.setDefaultSuffix(QStringLiteral("zip"));
    // The filter list of Qt's own dialog shows the entry's text; the pattern stays "*".
    if (auto* typy = dlgOpen1.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        const int i = typy->findText(FiltrVse);
        if (i >= 0)
            typy->setItemText(i, FiltrVseTitulek);
    }
    // Where the last archive came from, also in an earlier run; else the user's home. Never the
    // current folder: an installed program works in its data folder, where no archive belongs.
    const QString slozka = Nastaveni::Retezec(QStringLiteral("adresar_importu"));
    dlgOpen1.setDirectory(!slozka.isEmpty() && QFileInfo(slozka).isDir() ? slozka : QDir::homePath());
    if (!dlgOpen1FileName.isEmpty())
        dlgOpen1.selectFile(dlgOpen1FileName);
    const QStringList vybrane = DialogSouboru::Spust(dlgOpen1);
    if (vybrane.isEmpty())
        return;
    dlgOpen1FileName = vybrane.constFirst();
    Nastaveni::ZapisRetezec(QStringLiteral("adresar_importu"), QFileInfo(dlgOpen1FileName).absolutePath());

    ImportujArchivy(vybrane);
}

void TFormHlavni::actMereni_HistorieExecute() {
    auto* form = NajdiOkno<TFormHistorieImportu>();
    if (!form) {
        form = new TFormHistorieImportu(ProtokolImportu::Slozka(DataDir));
        Prehled::Umisti(this, form);
    }
    form->Obnov();
    Prehled::Zobraz(form);
}

void TFormHlavni::ImportujArchivy(const QStringList& archivy) {
    if (archivy.isEmpty() || m_importBezi)
        return;
    // The run shows its progress; the window waits for it before it closes on a termination signal.
    TPrubehImportu prubeh(this);
    const bool davka = archivy.size() > 1;
    m_import->Prubeh = &prubeh;
    m_import->ZaverecnaZprava = !davka;
    m_importBezi = true;
    const auto konecBehu = qScopeGuard([this] {
        m_import->Prubeh = nullptr;
        m_import->ZaverecnaZprava = true;
        m_importBezi = false;
    });

    if (!davka) {
        m_import->Importuj(archivy.constFirst());
    } else {
        // The archives one after another, each with its pages, questions and messages; an archive
        // that is interrupted, or ends in an error, ends the batch.
        const std::optional<TPoctyRegistru> predtim = PoctyNeboNic();
        TSouhrnArchivu celkem;
        QStringList radky;
        qsizetype i = 0;
        for (; i < archivy.size(); ++i) {
            prubeh.Davka(int(i + 1), int(archivy.size()));
            QString vysledek;
            bool dal = true;
            try {
                m_import->Importuj(archivy.at(i));
                dal = !m_import->PreruseniZpracovani();
                vysledek = !dal                              ? QStringLiteral("přerušeno")
                           : m_import->Souhrn().stranky == 0 ? QStringLiteral("bez stránek reportu")
                                                             : QStringLiteral("dokončeno");
            } catch (const std::exception& chyba) {
                // Shown as the default error handling shows it; the batch then tells what was done.
                prubeh.Konec();
                TAplikace::ZobrazChybu(chyba);
                dal = false;
                vysledek = QStringLiteral("chyba");
            }
            const TSouhrnArchivu& s = m_import->Souhrn();
            celkem.stranky += s.stranky;
            celkem.ulozene += s.ulozene;
            celkem.odmitnute += s.odmitnute;
            radky << QStringLiteral("%1: %2 (stránky: %3, uložené hodnoty: %4, odmítnuté hodnoty: %5)")
                         .arg(QFileInfo(archivy.at(i)).fileName(), vysledek)
                         .arg(s.stranky)
                         .arg(s.ulozene)
                         .arg(s.odmitnute);
            if (!dal) {
                ++i;
                break;
            }
        }
        for (; i < archivy.size(); ++i)
            radky << QFileInfo(archivy.at(i)).fileName() + QStringLiteral(": nezpracováno");

        const std::optional<TPoctyRegistru> potom = PoctyNeboNic();
        QString registry;
        if (predtim && potom)
            registry = QStringLiteral("\nZaevidováno osob: %1, karet: %2, položek: %3")
                           .arg(potom->osoby - predtim->osoby)
                           .arg(potom->karty - predtim->karty)
                           .arg(potom->polozky - predtim->polozky);
        prubeh.Konec();
        Zpravy::Informace(this, QStringLiteral("Import archivů: %1\nStránky: %2, uložené hodnoty: %3, "
                                               "odmítnuté hodnoty: %4%5\n\n%6")
                                    .arg(archivy.size())
                                    .arg(celkem.stranky)
                                    .arg(celkem.ulozene)
                                    .arg(celkem.odmitnute)
                                    .arg(registry, radky.join(QLatin1Char('\n'))));
    }

    if (auto* prehled = NajdiOkno<TFormMereniPrehled>())
        prehled->Refresh_po_importu();
}

void TFormHlavni::actMereni_ImportCsvExecute() {
    if (!DatabazePripravena())
        return;
    QFileDialog dlg(this);
    dlg.setObjectName(QStringLiteral("dlgOpenCsv"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("CSV soubory (*.csv *.txt)"), FiltrVse});
    if (const QString slozka = Nastaveni::Retezec(QStringLiteral("adresar_importu_dat")); !slozka.isEmpty())
        dlg.setDirectory(slozka);
    const QStringList vybrane = DialogSouboru::Spust(dlg);
    if (vybrane.isEmpty())
        return;
    Nastaveni::ZapisRetezec(QStringLiteral("adresar_importu_dat"),
                            QFileInfo(vybrane.constFirst()).absolutePath());
    ImportujSoubor(vybrane.constFirst(), false);
}

void TFormHlavni::actMereni_ImportFhirExecute() {
    if (!DatabazePripravena())
        return;
    QFileDialog dlg(this);
    dlg.setObjectName(QStringLiteral("dlgOpenFhir"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("FHIR JSON (*.json)"), FiltrVse});
    if (const QString slozka = Nastaveni::Retezec(QStringLiteral("adresar_importu_dat")); !slozka.isEmpty())
        dlg.setDirectory(slozka);
    const QStringList vybrane = DialogSouboru::Spust(dlg);
    if (vybrane.isEmpty())
        return;
    Nastaveni::ZapisRetezec(QStringLiteral("adresar_importu_dat"),
                            QFileInfo(vybrane.constFirst()).absolutePath());
    ImportujSoubor(vybrane.constFirst(), true);
}

void TFormHlavni::ImportujSoubor(const QString& cesta, bool fhir) {
    if (m_importBezi)
        return;
    TDataZdroje data;
    {
        // The preview's look-ups end with its dialog, before anything is stored.
        std::unique_ptr<TFormImportDat> nahled;
        try {
            if (fhir)
                nahled = std::make_unique<TFormImportDat>(this, cesta, Fhir::NactiSoubor(cesta));
            else
                nahled = std::make_unique<TFormImportDat>(this, cesta, ImportCsv::Nacti(cesta));
        } catch (const EChyba& chyba) {
            Zpravy::Selhani(
                this, QStringLiteral("Soubor %1 se nepodařilo načíst.").arg(QFileInfo(cesta).fileName()),
                chyba);
            return;
        }
        if (nahled->exec() != QDialog::Accepted)
            return;
        data = nahled->Data();
    }
    TPrubehImportu prubeh(this);
    m_import->Prubeh = &prubeh;
    m_importBezi = true;
    const auto konecBehu = qScopeGuard([this] {
        m_import->Prubeh = nullptr;
        m_importBezi = false;
    });
    m_import->ImportujMereni(cesta, data);
    if (auto* prehled = NajdiOkno<TFormMereniPrehled>())
        prehled->Refresh_po_importu();
}

void TFormHlavni::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_importBezi && !ArchivyZ(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormHlavni::dropEvent(QDropEvent* event) {
    const QStringList archivy = ArchivyZ(event->mimeData());
    if (archivy.isEmpty() || m_importBezi)
        return;
    event->acceptProposedAction();
    // After the drop has returned to the file manager: the import asks and waits.
    QTimer::singleShot(0, this, [this, archivy] {
        if (DatabazePripravena())
            ImportujArchivy(archivy);
    });
}
