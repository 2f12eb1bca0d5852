// Break opportunities for message texts: a label wraps only at blanks, so a long file name or path
// would widen a message box past the screen. Zero-width spaces let it wrap inside such a name.
#pragma once

#include <QString>

namespace ZalomeniTextu {

// `text` with a zero-width space (U+200B) inside every run of more than `delka` characters without
// a blank: after a path or name separator where one comes, else after `delka` characters.
inline QString Zalomitelny(const QString& text, qsizetype delka = 30) {
    constexpr char16_t MezeraNulove = 0x200B;
    QString vysledek;
    vysledek.reserve(text.size() + text.size() / delka + 1);
    qsizetype beh = 0; // characters since the last break opportunity
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar znak = text.at(i);
        vysledek += znak;
        if (znak.isSpace() || znak.unicode() == MezeraNulove) {
            beh = 0;
            continue;
        }
        ++beh;
        if (znak.isHighSurrogate() || i + 1 == text.size() || text.at(i + 1).isSpace())
            continue;
        const bool oddelovac = znak == u'/' || znak == u'\\' || znak == u'_' || znak == u'.' || znak == u'-';
        if (beh >= delka || (oddelovac && beh >= delka / 2)) {
            vysledek += QChar(MezeraNulove);
            beh = 0;
        }
    }
    return vysledek;
}

} // namespace ZalomeniTextu
