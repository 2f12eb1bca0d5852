#include "ZipZaloha.h"
#include "BezpecneSoubory.h"
#include "Chyba.h"
#include "Zip.h"

#include <QDir>
#include <QFileInfo>

namespace ZipZaloha {

QStringList PridejSoubory(const QString& archiv, const QString& slozka, const QString& maska) {
    QStringList soubory;
    const QFileInfoList nalezene =
        QDir(slozka).entryInfoList({maska}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& soubor : nalezene)
        soubory << soubor.filePath();
    QStringList pridane;
    try {
        pridane = Zip::PridejSoubory(archiv, ZIP_CREATE, soubory);
    } catch (const Zip::EZip& e) {
        throw EChyba(QStringLiteral("Nepodařilo se zapsat archiv %1: %2")
                         .arg(QDir::toNativeSeparators(archiv), e.Text()),
                     e.Kod());
    }
    // The archive is on the disk before anything goes on (libzip renamed it into place itself).
    if (!pridane.isEmpty()) {
        BezpecneSoubory::TChyba chyba = BezpecneSoubory::Synchronizuj(archiv);
        if (!chyba.JeChyba())
            chyba = BezpecneSoubory::SynchronizujSlozku(QFileInfo(archiv).absolutePath());
        if (chyba.JeChyba())
            throw EChyba(QStringLiteral("Nepodařilo se zapsat archiv %1: %2")
                             .arg(QDir::toNativeSeparators(archiv), chyba.text));
    }
    return pridane;
}

} // namespace ZipZaloha
