// (Placeholder bodies until the measurement dialog lands.)
#include "UMereni.h"

bool ZalozMereni(int&, int, const QDate&, const QTime&) {
    return false;
}
int ZjistiIdMereni(int, const QDate&, const QTime&) {
    return -2;
}
