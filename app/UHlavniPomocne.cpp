// Main window: helpers shared by the register dialogs and the overview grids.
// (Filled in together with the register dialogs.)
#include "UHlavni.h"

int TFormHlavni::LastID(const QString&) { return -1; }
int TFormHlavni::KontrolaJedinecnosti(const QString&, const QString&, int) { return -1; }
bool TFormHlavni::KontrolaMujEdit(TMujEdit*) { return false; }
bool TFormHlavni::KontrolaDatum(TDateEdit*) { return false; }
void TFormHlavni::DBGridDrawColumnCell(QStyleOptionViewItem&, const QModelIndex&) const {}
QString TFormHlavni::FormatujDesetiny(const QVariant&) { return {}; }
QString TFormHlavni::FormatujCas(const QVariant&) { return {}; }
QString TFormHlavni::FormatujDatum(const QVariant&) { return {}; }
