// The test item dialog and the functions through which the import uses it.
#pragma once

#include "DialogRegistru.h"

#include <QString>

// Shows the dialog pre-filled with the card, the name and both limits (as written in the report);
// true when the user saved.
bool ZalozPolozku(int& ID, int idKarty, const QString& nazev, const QString& dolniMez,
                  const QString& horniMez);
// Shows the dialog on the item ID (its name, limits and active flag; its card stays); true when
// the user confirmed.
bool EditujPolozku(int ID);
// Identifier of the only item of that name in the card; -1 for none or several; -2 on failure.
int ZjistiIdPolozky(int idKarty, const QString& nazev);
// The statement of that look-up.
TDotazNaId HledaniPolozky(int idKarty, const QString& nazev);

class THtmlCombo;
class TMujEdit;

// The modal dialog of a test item, new ("N") or changed ("E"): card, name, both limits and the
// active flag.
class TFormPolozka : public TDialogRegistru {
    Q_OBJECT
public:
    explicit TFormPolozka(QWidget* parent);

    THtmlCombo* hcKarta;
    TMujEdit* meNazev;
    TMujEdit* meDolni_Mez;
    TMujEdit* meHorni_Mez;

    void NaplnKarty();
    // The item ID into the entries; its card is kept and cannot be changed here.
    void NactiData();
    bool KontrolaUdaju() override;
    void UlozData();

private:
    void FormCreate();
    // The card of the item: the chosen one, or the stored one of an item being changed.
    int IdKarty() const;
    int m_idKarty = -1; // the card of the item being changed
    // The entry check found the name free: saving checks it again in its own transaction.
    bool m_jmenoVolne = false;
};
