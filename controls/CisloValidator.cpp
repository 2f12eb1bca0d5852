/*
 * Judges a typed decimal number in two passes: a scan refuses the text at the first character that
 * has no place in a number, then the locale's own conversion tells a finished number from a
 * beginning.
 */
#include "CisloValidator.h"

TCisloValidator::TCisloValidator(QObject* parent, const QLocale& locale)
    : QValidator(parent), m_locale(locale) {
    m_locale.setNumberOptions(QLocale::RejectGroupSeparator);
}

QValidator::State TCisloValidator::validate(QString& text, int&) const {
    const QString oddelovac = m_locale.decimalPoint();
    bool cislice = false;
    bool desetinna = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar z = text.at(i);
        if (z >= u'0' && z <= u'9') {
            cislice = true;
        } else if (i == 0 && (z == u'-' || QString(z) == m_locale.negativeSign())) {
            continue;
        } else if (!desetinna && text.mid(i, oddelovac.size()) == oddelovac) {
            desetinna = true;
            // The loop's own step adds the last one, so a separator of several characters is
            // skipped whole.
            i += oddelovac.size() - 1;
        } else {
            return Invalid;
        }
    }
    if (!cislice)
        return Intermediate;
    bool ok = false;
    m_locale.toDouble(text, &ok);
    return ok ? Acceptable : Intermediate;
}
