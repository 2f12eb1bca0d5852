// Names for assistive technologies (screen readers, UI automation): every entry is called what
// its label says.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace Pristupnost {

// The label's text as read aloud: "&Filtr Osoba:" gives "Filtr Osoba:", "&&" stays one "&".
QString BezMnemoniky(const QString& text);

// Gives the buddy of `popisek` (and the widget that takes its focus, e.g. the entry inside a date
// edit) the label's text as its accessible name, unless it has a name of its own.
void PojmenujPodlePopisku(const QLabel* popisek);
// The same for every label with a buddy inside `okno`.
void PojmenujPodlePopisku(const QWidget* okno);

} // namespace Pristupnost
