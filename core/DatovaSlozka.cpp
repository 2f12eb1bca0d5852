/*
 * Tells a program run in place from an installed one and readies the folders the latter writes to.
 * Urci looks for the mark beside the program and returns a TUmisteni; Priprav takes that result
 * and does the work that changes anything: folders, the environment variable FIREBIRD_LOCK, the
 * current folder. Priprav has to come before the database engine first looks up its lock folder.
 */
#include "DatovaSlozka.h"
#include "Chyba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace DatovaSlozka {

QString UzivatelskaSlozka() {
    const QString domov = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (domov.isEmpty())
        return QString();
    // cleanPath drops a trailing slash, so it is added last; Priprav appends names such as "Data"
    // directly.
    return QDir::cleanPath(domov + QStringLiteral("/Brenvik/Kalmedo")) + QLatin1Char('/');
}

TUmisteni Urci(const QString& appDir) {
    TUmisteni umisteni;
    umisteni.Slozka = appDir;
    const QString znacka = appDir + Znacka;
    if (!QFileInfo(znacka).isFile())
        return umisteni;

    umisteni.Instalace = true;
    umisteni.Slozka = UzivatelskaSlozka();
    const QSettings nastaveni(znacka, QSettings::IniFormat);
    const QString napoveda = nastaveni.value(QStringLiteral("Instalace/Napoveda")).toString();
    // An absolute path passes through unchanged; with appDir "/opt/x/bin/", the value
    // "../share/a.pdf" becomes "/opt/x/share/a.pdf".
    if (!napoveda.isEmpty())
        umisteni.Napoveda = QDir::cleanPath(QDir(appDir).absoluteFilePath(napoveda));
    return umisteni;
}

namespace {

void VytvorSlozku(const QString& cesta, bool jenVlastnik) {
    // A folder that already exists keeps its permissions, even when jenVlastnik is set.
    if (QFileInfo(cesta).isDir())
        return;
    if (!QDir().mkpath(cesta))
        throw EChyba(QStringLiteral("Nepodařilo se vytvořit složku %1").arg(QDir::toNativeSeparators(cesta)));
    if (jenVlastnik && !QFile::setPermissions(cesta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw EChyba(
            QStringLiteral("Nepodařilo se nastavit práva složky %1").arg(QDir::toNativeSeparators(cesta)));
}

} // namespace

QString SlozkaZamku() {
    const QString beh = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return beh.isEmpty() ? QString() : beh + QStringLiteral("/firebird");
}

void Priprav(const TUmisteni& umisteni) {
    if (!umisteni.Instalace)
        return;
    if (umisteni.Slozka.isEmpty())
        throw EChyba(QStringLiteral("Nebyla nalezena domovská složka uživatele pro data programu."));
    VytvorSlozku(umisteni.Slozka, true);
    for (const char* podslozka : {"Data", "Zalohy", "temp"})
        VytvorSlozku(umisteni.Slozka + QLatin1String(podslozka), false);
    // A variable set to an empty text counts as unset here.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QString zamky = SlozkaZamku();
        if (zamky.isEmpty())
            throw EChyba(QStringLiteral("Nebyla nalezena složka pro zámky databáze."));
        VytvorSlozku(zamky, true);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(zamky));
    }
    if (!QDir::setCurrent(umisteni.Slozka))
        throw EChyba(QStringLiteral("Nepodařilo se přejít do složky %1")
                         .arg(QDir::toNativeSeparators(umisteni.Slozka)));
}

} // namespace DatovaSlozka
