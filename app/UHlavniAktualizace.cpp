// Main window: update check, help and about box.
// (Filled in together with the update library.)
#include "UHlavni.h"

int TFormHlavni::VerzeProgramu() const { return KALMEDO_VERZE_2; }
void TFormHlavni::KontrolaNoveVerze(bool) {}
void TFormHlavni::actKontrola_Nove_VerzeExecute() {}
void TFormHlavni::actAktualizaceExecute() {}
void TFormHlavni::actNastaveni_KontrolyExecute() {}
void TFormHlavni::rbn1HelpButtonClick() {}
void TFormHlavni::actNapoveda_AboutExecute() {}
