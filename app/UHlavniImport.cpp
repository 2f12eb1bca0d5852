// Main window: the import command. It asks for the archive and runs the import (Import.h) on it.
#include "UHlavni.h"

#include "Import.h"
#include "Nastaveni.h"
#include "PrubehImportu.h"
#include "UMereniPrehled.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString FiltrZip = QStringLiteral("zip soubory (*.zip)");
// Shown as the user knows it, without its closing parenthesis; "*.*" of a Qt filter would hide
// files without an extension, so the filter behind this entry is "*".
const QString FiltrVseTitulek = QStringLiteral("všechny soubory (*.*");
const QString FiltrVse = QStringLiteral("všechny soubory (*)");

} // namespace

void TFormHlavni::actMereni_ImportExecute() {
    if (!DatabazePripravena())
        return;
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
    else if (const QString slozka = Nastaveni::Retezec(QStringLiteral("adresar_importu")); !slozka.isEmpty())
        dlgOpen1.setDirectory(slozka); // where the last archive came from, also in an earlier run
    if (dlgOpen1.exec() != QDialog::Accepted || dlgOpen1.selectedFiles().isEmpty())
        return;
    dlgOpen1FileName = dlgOpen1.selectedFiles().constFirst();
    Nastaveni::ZapisRetezec(QStringLiteral("adresar_importu"), QFileInfo(dlgOpen1FileName).absolutePath());

    // The run shows its progress; the window waits for it before it closes on a termination signal.
    TPrubehImportu prubeh(this);
    m_import->Prubeh = &prubeh;
    m_importBezi = true;
    const auto konecBehu = qScopeGuard([this] {
        m_import->Prubeh = nullptr;
        m_importBezi = false;
    });
    m_import->Importuj(dlgOpen1FileName);

    if (auto* prehled = NajdiOkno<TFormMereniPrehled>())
        prehled->Refresh_po_importu();
}
