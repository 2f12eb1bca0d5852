// Main window: commands that open the overview windows and register new rows.
// (Filled in together with the overview windows.)
#include "UHlavni.h"

void TFormHlavni::actMereni_PrehledExecute() {}
void TFormHlavni::actOsoby_PrehledExecute() {}
void TFormHlavni::actKarty_PrehledExecute() {}
void TFormHlavni::actOsoba_NovaExecute() {}
void TFormHlavni::actKarta_NovaExecute() {}
