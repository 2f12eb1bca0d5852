/*
 * Ties the KeyLikeTab property to a watcher on this line edit, switched on while keyEnter is set.
 */
#include "Mujedit.h"

#include "EnterDalsi.h"

TMujEdit::TMujEdit(QWidget* parent)
    : QLineEdit(parent), m_enter(TEnterDalsi::Sleduj(this, TEnterDalsi::TRezim::PoPrvku)) {}

void TMujEdit::SetKeyLikeTab(TKeyLikeTab Value) {
    if (Value != FKeyLikeTab)
        FKeyLikeTab = Value;
    m_enter->Zapni(FKeyLikeTab.testFlag(keyEnter));
}
