#include "Aplikace.h"
#include "UHlavni.h"

int main(int argc, char* argv[]) {
    TAplikace aplikace(argc, argv);
    TAplikace::NactiPreklady();
    TFormHlavni hlavni;
    if (hlavni.ZobrazitOkno)
        hlavni.showMaximized();
    return aplikace.exec();
}
