/*
 * Adds the files of a folder that fit a mask to a zip archive, made when missing, and passes a zip
 * failure on as an EChyba with its code.
 */
#include "ZipZaloha.h"
#include "Chyba.h"
#include "Zip.h"

#include <QDir>
#include <QFileInfo>

namespace ZipZaloha {

QStringList PridejSoubory(const QString& archiv, const QString& slozka, const QString& maska) {
    QStringList soubory;
    // Hidden and system files count too; sorting by name fixes their order.
    const QFileInfoList nalezene =
        QDir(slozka).entryInfoList({maska}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& soubor : nalezene)
        soubory << soubor.filePath();
    try {
        return Zip::PridejSoubory(archiv, ZIP_CREATE, soubory);
    } catch (const Zip::EZip& e) {
        throw EChyba(QStringLiteral("Nepodařilo se zapsat archiv %1: %2")
                         .arg(QDir::toNativeSeparators(archiv), e.Text()),
                     e.Kod());
    }
}

} // namespace ZipZaloha
