// What the four register dialogs (person, card, item, measurement header) share: the public
// fields Operace and ID, a form of labelled rows with the buttons "&Uložit" and "Zpě&t", keys
// that never close the dialog by themselves, and the look-ups of the registers (Evidence) with
// their failures told to the user.
#pragma once

#include "Chyba.h"
#include "Evidence.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>

class TDotaz;

class QCheckBox;
class QFormLayout;
class QPushButton;
class TDateEdit;
class THtmlCombo;
class TMujEdit;

class TDialogRegistru : public QDialog {
    Q_OBJECT
public:
    QChar Operace = u'N'; // "N" inserts a new row, "E" updates the row ID
    int ID = -1;          // the row worked on; -1 until it exists

    QPushButton* btnUlozit = nullptr;
    QPushButton* btnZpet = nullptr;
    QCheckBox* cbAktivni = nullptr;

    // Runs the entry checks; true when the dialog may close with OK.
    virtual bool KontrolaUdaju() = 0;

    // The checks the dialogs' entry checks are made of. A failed one tells the user
    // "Položka musí být zadána" and puts the focus on the field.
    // The text trimmed (and written back); false when nothing is left, or as KontrolaTextu.
    static bool KontrolaMujEdit(TMujEdit* PMujEdit);
    // False, after a message naming it, for a character the database cannot hold (KodovaniDB);
    // the focus goes to the entry and its text stays as typed.
    static bool KontrolaTextu(TMujEdit* PMujEdit);
    // False for the untouched entry ".  ." and for a day that is not in the calendar.
    static bool KontrolaDatum(TDateEdit* PDatum);
    // How many rows of the register other than PId hold PHodnota (items: within the card PKarta);
    // -1 after telling the user when the query fails.
    static int KontrolaJedinecnosti(Evidence::TRegistr PRegistr, const QString& PHodnota, int PId,
                                    int PKarta = -1);

protected:
    TDialogRegistru(QWidget* parent, const QString& jmeno, const QString& titulek);

    // Adds a row: the label (the buddy of `prvek`) and the control.
    void PridejRadek(const QString& popis, QWidget* prvek);
    // Adds the check box "Aktivní", checked.
    void PridejAktivni();
    // Adds the buttons and sets the tab order: the controls in the order added, then the buttons.
    void Dokonci();

    void btnUlozitClick();

    // The failure of a save: normal cursor, rollback, the warning and the error detail.
    void ChybaUlozeni(const EChyba& chyba);

    // Fills the choice list through `pridej` (Prehled::PridejOsoby, PridejKarty) and selects its
    // first entry; a failure leaves nothing selected and shows `textChyby` with the error detail.
    void NaplnVyber(THtmlCombo* seznam, void (*pridej)(THtmlCombo*, QWidget*), const QString& textChyby);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QFormLayout* m_radky;
    QList<QWidget*> m_poradi;
};

// "A" for a checked active flag, else "N".
QString HodnotaAktivni(bool zaskrtnuto);

// A look-up of one identifier: the statement with its parameters, the column `pole` whose value
// is the identifier, whether the first row counts only when it is the only one (`jedinyRadek`),
// what a failure gives (`priChybe`) and the message that tells it (`textChyby`).
struct TDotazNaId {
    QString sql;
    QList<QPair<QString, QVariant>> parametry;
    QString pole;
    bool jedinyRadek = false;
    int priChybe = -1;
    QString textChyby;
};

// The look-up of a register (Evidence) with what its failure gives and the message that tells it.
TDotazNaId HledaniNaId(const Evidence::THledani& hledani, int priChybe, const QString& textChyby);

// Look-up of one identifier on a query of its own: the column `pole` of the first row (with
// `jedinyRadek` only when it is the only row), -1 when there is none; a failure shows `textChyby`
// with the error detail and gives `priChybe`.
int ZjistiId(const TDotazNaId& hledani);
// The same look-up through `dotaz`, which stays prepared for the next run of the same statement
// (the import's look-ups on the reading connection).
int ZjistiId(TDotaz& dotaz, const TDotazNaId& hledani);
