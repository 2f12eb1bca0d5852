// The program's import and overview on a database of a Firebird server on this machine
// (scripts/fbserver.sh) instead of the embedded engine: the same parts of the program, pointed at
// the server through the settings db_server and db_heslo, as a workstation of a practice would be.
#include "Casti.h"

#include "Databaze.h"

#include <QFile>
#include <QProcess>
#include <QSettings>

namespace {

QString SlozkaServeru(const TSlozky& s) {
    return s.Prace() + QStringLiteral("fbserver");
}

bool Skript(const TSlozky& s, const QString& prikaz, QString& chyba) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(KALMEDO_FBSERVER_SKRIPT), prikaz, SlozkaServeru(s)});
    const bool ok = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        chyba =
            QStringLiteral("fbserver.sh %1: %2").arg(prikaz, QString::fromLocal8Bit(p.readAll()).trimmed());
    return ok;
}

QSettings Nastaveni(const TSlozky& s) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s.Config());
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                     QStringLiteral("Kalmedo"));
}

// Points the program's settings at the working folder's database on the server.
void PouzijServer(const TSlozky& s) {
    QFile port(SlozkaServeru(s) + QStringLiteral("/port"));
    QFile heslo(SlozkaServeru(s) + QStringLiteral("/heslo"));
    if (!port.open(QIODevice::ReadOnly) || !heslo.open(QIODevice::ReadOnly))
        Selhani(QStringLiteral("the server is not running"));
    s.Pouzij();
    QSettings n = Nastaveni(s);
    n.setValue(QStringLiteral("db_server"),
               QStringLiteral("127.0.0.1/%1:%2")
                   .arg(QString::fromLatin1(port.readAll()).trimmed(), s.DatabazeProgramu()));
    n.setValue(QStringLiteral("db_heslo"), QString::fromUtf8(heslo.readAll()));
    n.sync();
}

// The program worked through the server, not on the file itself.
void OverServer() {
    if (!Databaze::JeNaServeru(Databaze::Parametry().Cesta))
        Selhani(QStringLiteral("the program did not use the server: ") + Databaze::Parametry().Cesta);
}

} // namespace

bool SpustServer(const TSlozky& s, QString& chyba) {
    return Skript(s, QStringLiteral("spust"), chyba);
}

void ZastavServer(const TSlozky& s) {
    QSettings n = Nastaveni(s);
    n.remove(QStringLiteral("db_server"));
    n.remove(QStringLiteral("db_heslo"));
    n.sync();
    QString chyba;
    if (!Skript(s, QStringLiteral("zastav"), chyba))
        std::fprintf(stderr, "  %s\n", qPrintable(chyba));
}

void ImportServeru(const TSlozky& s, const TVelikosti& v) {
    PouzijServer(s);
    ImportProgramu(s, v);
    OverServer();
}

void PrehledServeru(const TSlozky& s, const TVelikosti& v) {
    PouzijServer(s);
    PrehledProgramu(s, v);
    OverServer();
}
