// Main window: upgrade of an older schema with its automatic backup, backup and restore.
// (Filled in together with the backup library.)
#include "UHlavni.h"

void TFormHlavni::PovyseniNaVerzi2() {}
void TFormHlavni::ZalohaPredPovysenim() {}
void TFormHlavni::actDatabaze_ZalohaExecute() {}
void TFormHlavni::actDatabaze_ObnovaExecute() {}
