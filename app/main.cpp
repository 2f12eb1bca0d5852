#include "Aplikace.h"
#include "Chyba.h"
#include "DatovaSlozka.h"
#include "UHlavni.h"
#include "Ukonceni.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>
#include <vector>

namespace {

// Whether the command line asks only for the help or the version: that is answered without a window,
// so also without a display.
bool JenPopis(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        for (const char* volba : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], volba) == 0)
                return true;
    return false;
}

// Prints the help or the version and ends the process (QCommandLineParser::process exits with 0;
// an unknown option beside them is reported and ends it with 1).
int Popis(int argc, char* argv[]) {
    // The help names the command the user types, not the program file behind the launcher.
    std::vector<char*> argumenty(argv, argv + argc);
    static char prikaz[] = "kalmedo";
    argumenty[0] = prikaz;
    QCoreApplication aplikace(argc, argumenty.data());
    QCoreApplication::setApplicationName(QStringLiteral("kalmedo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                                .arg(KALMEDO_VERZE_1)
                                                .arg(KALMEDO_VERZE_2)
                                                .arg(KALMEDO_VERZE_3)
                                                .arg(KALMEDO_VERZE_4));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Kalmedo - Zpracování naměřených hodnot.\n"
        "Importuje výsledky měření ze zip archivů se stránkami reportů, vede evidenci osob, karet a "
        "položek, ukazuje přehled měření s grafem vývoje, exportuje a tiskne výsledky osoby.\n"
        "Data ukládá do databáze Firebird ve složce uživatele (~/.local/share/Brenvik/Kalmedo).\n"
        "Program se spouští bez parametrů; nápovědu k oknům otevře klávesa F1."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(aplikace);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (JenPopis(argc, argv))
        return Popis(argc, argv);
    TAplikace aplikace(argc, argv);
    TAplikace::NactiPreklady();
    // An installed program works in the user's data folder; from the build tree nothing changes.
    try {
        DatovaSlozka::Priprav(DatovaSlozka::Urci(QCoreApplication::applicationDirPath() + QLatin1Char('/')));
    } catch (const EChyba& chyba) {
        TAplikace::ZobrazChybu(chyba);
        return 1;
    }
    Ukonceni::Instaluj();
    TFormHlavni hlavni;
    if (hlavni.ZobrazitOkno)
        hlavni.showMaximized();
    return aplikace.exec();
}
