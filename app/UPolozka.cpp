// (Placeholder bodies until the item dialog lands.)
#include "UPolozka.h"

bool ZalozPolozku(int&, int, const QString&, const QString&, const QString&) {
    return false;
}
int ZjistiIdPolozky(int, const QString&) {
    return -2;
}
