// Main window: import of report archives.
// (Filled in together with the page reader and the storing steps.)
#include "UHlavni.h"

void TFormHlavni::actMereni_ImportExecute() {}
void TFormHlavni::VymazTemp() {}
void TFormHlavni::RozbalSoubory(const QString&) {}
void TFormHlavni::ZpracujSoubory() {}
void TFormHlavni::ZpracujSouborCZ(const QString&) {}
void TFormHlavni::ZpracujSouborSK(const QString&) {}
