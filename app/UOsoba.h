// The person dialog and the functions through which the rest of the program uses it.
#pragma once

#include "DialogRegistru.h"

#include <QString>

// Creates a person through the empty dialog; true when the user saved (ID: the new identifier,
// -1 when storing failed); the caller's ID stays untouched on cancel.
bool NovaOsoba(int& ID);
// Stores a new active person of that name without a dialog; always true, ID -1 when storing failed.
// With `prevzitShodu` (the import, whose look-up found no such person): when another workstation
// has stored one since, that person's identifier is given and nothing is stored.
bool ZalozOsobu(int& ID, const QString& jmeno, bool prevzitShodu = false);
// Edits the person through the filled dialog; true when the user saved.
bool EditujOsobu(int ID);
// Identifier of the first person of that name, or -1.
int ZjistiIdOsoby(const QString& jmeno);
// The statement of that look-up.
TDotazNaId HledaniOsoby(const QString& jmeno);

class TMujEdit;

// The modal dialog of one person: name and active flag.
class TFormOsoba : public TDialogRegistru {
    Q_OBJECT
public:
    explicit TFormOsoba(QWidget* parent);

    TMujEdit* meJmeno;

    void NactiData();
    bool KontrolaUdaju() override;
    void UlozData();
    // The import's registration: a person of that name stored by the time of saving (another
    // workstation's, since the import's look-up) is taken, its identifier in ID, not refused.
    bool PrevzitShodu = false;

private:
    void FormCreate();
    // The entry check found the name free: saving checks it again in its own transaction.
    bool m_jmenoVolne = false;
};
