// The pictures of the program's commands, drawn in one style at 16 and 32 pixels.
#pragma once

#include <QIcon>

// The icon of the action named `akce` (its objectName); a neutral icon for unknown names.
QIcon IkonaAkce(const QString& akce);
