// (Placeholder bodies until the card dialog lands.)
#include "UKarta.h"

bool NovaKarta(int&) {
    return false;
}
bool ZalozKartu(int&, const QString&) {
    return false;
}
int ZjistiIdKarty(const QString&) {
    return -1;
}
