// The backup library: backs the database file up into a dated zip archive in a folder the user
// chooses, and restores it from an archive the user chooses. Both exports show their own dialogs.
#include "DllPomocne.h"
#include "DllRozhrani.h"
#include "ZipArchiv.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <optional>
#include <type_traits>

KALMEDO_EXPORT uint8_t KALMEDO_API ZalohujDB(const char16_t* databasePath, const char16_t** folder,
                                             void* ignored);
KALMEDO_EXPORT uint8_t KALMEDO_API ObnovDB(const char16_t* databaseName, const char16_t* startFolder,
                                           const char16_t* targetFolder);

static_assert(std::is_same_v<decltype(&ZalohujDB), TZalohujDB>);
static_assert(std::is_same_v<decltype(&ObnovDB), TObnovDB>);

namespace {

using DllPomocne::LzeZobrazit;
using DllPomocne::Text;

// The folder handed back by ZalohujDB; the caller copies it before the next call or unloading.
QString VracenaSlozka;

void VratSlozku(const char16_t** folder, const QString& slozka) {
    VracenaSlozka = slozka;
    if (folder)
        *folder = reinterpret_cast<const char16_t*>(VracenaSlozka.utf16());
}

// The folder browser; the chosen folder without a trailing separator (a root keeps its own), or
// nothing when the user cancels.
std::optional<QString> VyberSlozku(const QString& pocatecni) {
    QFileDialog dlgSlozka(QApplication::activeWindow(), QStringLiteral("Vyberte adresář pro zálohu"));
    dlgSlozka.setObjectName(QStringLiteral("dlgSlozka"));
    dlgSlozka.setFileMode(QFileDialog::Directory);
    // ReadOnly: folders are chosen here, not created
    dlgSlozka.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    if (!pocatecni.isEmpty() && QFileInfo(pocatecni).isDir())
        dlgSlozka.setDirectory(pocatecni);
    if (dlgSlozka.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString vybrana = dlgSlozka.selectedFiles().value(0);
    if (vybrana.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(QFileInfo(vybrana).absoluteFilePath());
}

// The open dialog for a backup archive, or nothing when the user cancels.
std::optional<QString> VyberArchiv(const QString& jmenoDb, const QString& pocatecni) {
    QFileDialog dlgOtevrit(QApplication::activeWindow());
    dlgOtevrit.setObjectName(QStringLiteral("dlgOtevrit"));
    dlgOtevrit.setFileMode(QFileDialog::ExistingFile);
    dlgOtevrit.setAcceptMode(QFileDialog::AcceptOpen);
    if (!pocatecni.isEmpty() && QFileInfo(pocatecni).isDir())
        dlgOtevrit.setDirectory(pocatecni);
    const QString vsechny = QStringLiteral("Všechny soubory (*.*)");
    // The second filter shows every file: Qt's pattern "*.*" would hide names without a dot, so the
    // pattern is "*" and Qt's own dialog shows the usual text in its filter list (a native one shows "(*)").
    dlgOtevrit.setNameFilters(
        {QStringLiteral("Soubory se zálohou (%1*.zip)").arg(jmenoDb), QStringLiteral("Všechny soubory (*)")});
    if (auto* typy = dlgOtevrit.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        typy && typy->count() == 2)
        typy->setItemText(1, vsechny);
    if (dlgOtevrit.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString vybrany = dlgOtevrit.selectedFiles().value(0);
    if (vybrany.isEmpty())
        return std::nullopt;
    return vybrany;
}

} // namespace

KALMEDO_EXPORT uint8_t KALMEDO_API ZalohujDB(const char16_t* databasePath, const char16_t** folder,
                                             void* /*ignored*/) {
    bool vybrano = false;
    try {
        const QString databaze = Text(databasePath);
        const QString pocatecni = folder ? Text(*folder) : QString();
        if (databaze.isEmpty() || !LzeZobrazit())
            return 0;
        const QString jmenoArchivu = QFileInfo(databaze).completeBaseName() +
                                     QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                                     QStringLiteral(".zip");

        const std::optional<QString> slozka = VyberSlozku(pocatecni);
        if (!slozka)
            return 0; // cancelled: the folder argument stays as it was
        vybrano = true;

        const QString archiv =
            slozka->endsWith(u'/') ? *slozka + jmenoArchivu : *slozka + u'/' + jmenoArchivu;
        if (!ZipArchiv::ZalohujSoubor(databaze, archiv)) {
            VratSlozku(folder, QString());
            return 0;
        }
        VratSlozku(folder, *slozka);
        return 1;
    } catch (...) {
        if (vybrano) {
            try {
                VratSlozku(folder, QString());
            } catch (...) {
            }
        }
        return 0;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API ObnovDB(const char16_t* databaseName, const char16_t* startFolder,
                                           const char16_t* targetFolder) {
    try {
        const QString jmenoDb = Text(databaseName);
        const QString pocatecni = Text(startFolder);
        const QString cil = Text(targetFolder);
        if (jmenoDb.isEmpty() || cil.isEmpty() || !LzeZobrazit())
            return 0;

        const std::optional<QString> archiv = VyberArchiv(jmenoDb, pocatecni);
        if (!archiv)
            return 0;
        return ZipArchiv::ObnovSoubor(*archiv, jmenoDb + QStringLiteral(".fdb"), cil) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
