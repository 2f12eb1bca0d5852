// Entry of a decimal number as the user types it: digits, one decimal separator of the system's
// number settings and a minus at the front ("0,75", "-1,5" under Czech settings). Anything else is
// not typed. A text the program puts in is not checked, and can be corrected by typing.
#pragma once

#include <QLocale>
#include <QValidator>

class TCisloValidator : public QValidator {
    Q_OBJECT
public:
    explicit TCisloValidator(QObject* parent = nullptr, const QLocale& locale = QLocale::system());

    // Acceptable: a number; Intermediate: a beginning of one ("", "-", "12,"); Invalid: anything else.
    State validate(QString& text, int& pos) const override;

private:
    QLocale m_locale;
};
