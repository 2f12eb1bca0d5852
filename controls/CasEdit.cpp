#include "CasEdit.h"

namespace {
const QChar Prazdne = u'_';
} // namespace

TCasEdit::TCasEdit(QWidget* parent) : QLineEdit(parent) {
    // Optional first hour digit, then required digits ('0' optional, '9' required in a Qt mask).
    setInputMask(QStringLiteral("09:99;_"));
}

QString TCasEdit::Text() const {
    // text() drops the unfilled positions; displayText() keeps them as the mask's blank character.
    QString s = displayText();
    s.replace(Prazdne, u' ');
    return s;
}

void TCasEdit::SetText(const QString& Hodnota) {
    QString s = Hodnota;
    s.replace(u' ', Prazdne);
    setText(s);
}
