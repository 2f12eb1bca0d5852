// The card dialog and the functions through which the rest of the program uses it.
#pragma once

#include "DialogRegistru.h"

#include <QString>

bool NovaKarta(int& ID);
// Shows the dialog with the proposed name; true when the user saved. A `pocetHodnot` of 0 or more
// is shown as the number of values the report page holds.
bool ZalozKartu(int& ID, const QString& nazev, int pocetHodnot = -1);
// Identifier of the first card of that name, or -1.
int ZjistiIdKarty(const QString& nazev);
// The statement of that look-up.
TDotazNaId HledaniKarty(const QString& nazev);

class QLabel;
class TMujEdit;

// The modal dialog of a new card: name and active flag.
class TFormKarta : public TDialogRegistru {
    Q_OBJECT
public:
    explicit TFormKarta(QWidget* parent);

    TMujEdit* meNazev;
    QLabel* lblPocetHodnot; // how many values the page to be imported holds; hidden otherwise

    bool KontrolaUdaju() override;
    void UlozData();

private:
    void FormCreate();
    // The entry check found the name free: saving checks it again in its own transaction.
    bool m_jmenoVolne = false;
};
