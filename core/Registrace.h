// Storing a row whose name must be unique (a person; a card; an item within its card) while other
// workstations may store the same name. The register dialogs check the name when the user confirms
// and store the row after the dialog closed: between the two, another workstation may store it.
// So the check runs again in the transaction that stores the row, and these transactions run one
// at a time: each first locks the oldest row of the table verze (its values stay as they are). A
// second workstation waits there until the first one commits (HlidaniCekani bounds the wait), then
// begins again and finds the first one's row.
#pragma once

#include "Databaze.h"

#include <functional>

namespace Registrace {

// In the transaction of the main connection, begun with the lock: the first row of `kontrola` (a
// SELECT of the identifier of a row with the same name; its parameters set here) tells whether the
// name is taken. Use it inside ProvedUlozeni only.
int NajdiShodu(TDotaz& dotaz, const QString& kontrola, const TParametryDotazu& parametry);

// Runs `ulozeni` in one transaction after taking the lock, and commits what it did; when it gives
// false (a name found taken) the transaction is rolled back instead. A transaction another
// workstation's registration overtook is begun again (a few times). Throws EChyba; the transaction
// is rolled back then.
void ProvedUlozeni(TDotaz& dotaz, const std::function<bool()>& ulozeni);

} // namespace Registrace
