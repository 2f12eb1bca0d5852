// The pictures of the program and of its commands, drawn at the size they are shown.
#pragma once

#include <QIcon>

// The icon of the action named `akce` (its objectName); a neutral icon for unknown names.
QIcon IkonaAkce(const QString& akce);

// The program's own icon (share/cz.brenvik.Kalmedo.svg): main window, task bar, about box.
QIcon IkonaAplikace();
