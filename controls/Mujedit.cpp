#include "Mujedit.h"

#include <QKeyEvent>

TMujEdit::TMujEdit(QWidget* parent) : QLineEdit(parent) {}

void TMujEdit::SetKeyLikeTab(TKeyLikeTab Value) {
    if (Value != FKeyLikeTab)
        FKeyLikeTab = Value;
}

void TMujEdit::keyPressEvent(QKeyEvent* event) {
    // The line edit's own handling runs first, so returnPressed/editingFinished still reach the form.
    QLineEdit::keyPressEvent(event);

    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ctrl/Alt/Meta+Enter are other keystrokes, not Enter.
    const bool jinaKlavesa = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (enter && !jinaKlavesa && FKeyLikeTab.testFlag(keyEnter)) {
        focusNextChild();
        // Swallowed: the line edit ignores Enter, which would otherwise reach the dialog's default button.
        event->accept();
    }
}
