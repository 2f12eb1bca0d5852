#include "Aplikace.h"
#include "UHlavni.h"
#include "Ukonceni.h"

int main(int argc, char* argv[]) {
    TAplikace aplikace(argc, argv);
    TAplikace::NactiPreklady();
    Ukonceni::Instaluj();
    TFormHlavni hlavni;
    if (hlavni.ZobrazitOkno)
        hlavni.showMaximized();
    return aplikace.exec();
}
