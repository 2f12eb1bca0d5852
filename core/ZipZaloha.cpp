#include "ZipZaloha.h"
#include "Chyba.h"
#include "ZapisArchivu.h"

#include <QDir>
#include <QFileInfo>

namespace ZipZaloha {

QStringList PridejSoubory(const QString& archiv, const QString& slozka, const QString& maska) {
    QStringList soubory;
    const QFileInfoList nalezene =
        QDir(slozka).entryInfoList({maska}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& soubor : nalezene)
        soubory << soubor.filePath();
    try {
        return ZapisArchivu::Zapis(archiv, soubory, true);
    } catch (const ZapisArchivu::EZapis& e) {
        const QString nativni = QDir::toNativeSeparators(archiv);
        if (e.Nahrazen())
            throw EChyba(
                QStringLiteral("Archiv %1 byl zapsán, ale zápis složky %2 na disk se nepodařil: %3. "
                               "Záloha nemusí přečkat výpadek napájení, databáze proto nebyla "
                               "povýšena.")
                    .arg(nativni, QDir::toNativeSeparators(QFileInfo(archiv).absolutePath()), e.Text()));
        throw EChyba(QStringLiteral("Nepodařilo se zapsat archiv %1: %2. Předchozí archiv zůstal beze změny.")
                         .arg(nativni, e.Text()));
    }
}

} // namespace ZipZaloha
