#include "Pristupnost.h"

#include <QLabel>
#include <QWidget>

namespace Pristupnost {

QString BezMnemoniky(const QString& text) {
    QString vysledek;
    vysledek.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'&') {
            vysledek += text.at(i);
            continue;
        }
        // "&&" is a literal ampersand; a single "&" only marks the next letter.
        if (i + 1 < text.size() && text.at(i + 1) == u'&') {
            vysledek += u'&';
            ++i;
        }
    }
    return vysledek;
}

void PojmenujPodlePopisku(const QLabel* popisek) {
    if (!popisek || !popisek->buddy())
        return;
    const QString jmeno = BezMnemoniky(popisek->text()).trimmed();
    if (jmeno.isEmpty())
        return;
    // A composite control hands its focus on: the part that takes it is what a reader announces.
    for (QWidget* w = popisek->buddy(); w; w = w->focusProxy()) {
        if (w->accessibleName().isEmpty())
            w->setAccessibleName(jmeno);
        if (w->focusProxy() == w)
            break;
    }
}

void PojmenujPodlePopisku(const QWidget* okno) {
    if (!okno)
        return;
    for (const QLabel* popisek : okno->findChildren<QLabel*>())
        PojmenujPodlePopisku(popisek);
}

} // namespace Pristupnost
