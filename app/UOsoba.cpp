// (Placeholder bodies until the person dialog lands.)
#include "UOsoba.h"

bool NovaOsoba(int&) {
    return false;
}
bool ZalozOsobu(int& ID, const QString&) {
    ID = -1;
    return true;
}
bool EditujOsobu(int) {
    return false;
}
int ZjistiIdOsoby(const QString&) {
    return -1;
}
