// The card dialog and the functions through which the rest of the program uses it.
#pragma once

#include <QString>

bool NovaKarta(int& ID);
// Shows the dialog with the proposed name; true when the user saved.
bool ZalozKartu(int& ID, const QString& nazev);
// Identifier of the first card of that name, or -1.
int ZjistiIdKarty(const QString& nazev);

#include "DialogRegistru.h"

class TMujEdit;

// The modal dialog of a new card: name and active flag.
class TFormKarta : public TDialogRegistru {
    Q_OBJECT
public:
    explicit TFormKarta(QWidget* parent);

    TMujEdit* meNazev;

    bool KontrolaUdaju() override;
    void UlozData();

private:
    void FormCreate();
};
