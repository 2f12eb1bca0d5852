/*
 * Gathers source paths, hands them to ZapisArchivu::Zapis and turns its EZapis into an EChyba with
 * a Czech text naming the archive. PridejSoubory adds to an archive that may already exist, while
 * ZalohujSoubor first looks for a free name and writes a single file there.
 */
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
        // Tested first because the new archive is already in place in this case, so the text below
        // about an unchanged previous archive would be false.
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

QString ZalohujSoubor(const QString& soubor, const QString& slozka, const QString& predpona,
                      const QDateTime& cas) {
    QDir cil(slozka);
    if (!cil.mkpath(QStringLiteral(".")))
        throw EChyba(
            QStringLiteral("Nepodařilo se vytvořit složku %1.").arg(QDir::toNativeSeparators(slozka)));
    // With the prefix "a" and 5 March 2024 14:07:09 this gives "a-240305-140709"; a second call
    // within the same second finds "a-240305-140709.zip" taken and gets "a-240305-140709-2.zip".
    const QString zaklad = predpona + cas.toString(QStringLiteral("-yyMMdd-HHmmss"));
    QString archiv = cil.filePath(zaklad + QStringLiteral(".zip"));
    // An archive is never replaced here: each deletion keeps its own copy.
    for (int i = 2; QFileInfo::exists(archiv); ++i)
        archiv = cil.filePath(zaklad + QStringLiteral("-%1.zip").arg(i));
    try {
        // An empty list of added names counts as a failure: the caller is about to delete the file
        // and relies on this copy.
        if (ZapisArchivu::Zapis(archiv, {soubor}, false).isEmpty())
            throw EChyba(QStringLiteral("Archiv %1 nebyl zapsán: soubor %2 nebyl nalezen.")
                             .arg(QDir::toNativeSeparators(archiv), QDir::toNativeSeparators(soubor)));
    } catch (const ZapisArchivu::EZapis& e) {
        // Even a replaced archive whose folder was not flushed is no copy to rely on.
        throw EChyba(QStringLiteral("Nepodařilo se zapsat archiv %1: %2.")
                         .arg(QDir::toNativeSeparators(archiv), e.Text()));
    }
    return archiv;
}

} // namespace ZipZaloha
