// Text the database can hold: its text columns keep Windows-1250, so a character outside that code
// page cannot be stored (the engine refuses it), nor can half of a surrogate pair, which an entry's
// length limit may leave of a character outside the Basic Multilingual Plane.
#pragma once

#include <QString>

namespace KodovaniDB {

// The first character of `text` that Windows-1250 lacks: a surrogate pair as one character, half
// of one on its own. Empty when the whole text can be stored.
QString NeulozitelnyZnak(const QString& text);

// The message that refuses `znak`, naming it and its code.
QString ZpravaOZnaku(const QString& znak);

} // namespace KodovaniDB
