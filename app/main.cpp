#include "Aplikace.h"
#include "Chyba.h"
#include "DatovaSlozka.h"
#include "UHlavni.h"
#include "Ukonceni.h"

int main(int argc, char* argv[]) {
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
