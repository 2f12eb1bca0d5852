// The dialog of several new test items of one card, and the function through which the import uses
// it when a report page brings more than one item its card does not have.
#pragma once

#include "CteniReportu.h"
#include "DialogRegistru.h"

#include <QHash>
#include <QList>
#include <QString>

class QCheckBox;
class QScrollArea;
class THtmlCombo;
class TMujEdit;

// Shows the dialog with the card and one row per item (name and limits as written in the report,
// each ticked "Založit"); the ticked rows are saved together when the user saves. Gives the
// identifier of every item saved, by the name the page gives it; nothing when the user went back or
// saving failed.
QHash<QString, int> ZalozPolozky(int idKarty, const QList<TRadekTabulky>& polozky);

// The modal dialog of new test items: card, then per item the tick "Založit", name and both limits,
// and the active flag for all of them.
class TFormPolozkyNove : public TDialogRegistru {
    Q_OBJECT
public:
    TFormPolozkyNove(QWidget* parent, const QList<TRadekTabulky>& polozky);

    THtmlCombo* hcKarta;
    QScrollArea* saPolozky;
    // One per item, in the page's order.
    QList<QCheckBox*> cbZalozit;
    QList<TMujEdit*> meNazev;
    QList<TMujEdit*> meDolni_Mez;
    QList<TMujEdit*> meHorni_Mez;
    // After a successful UlozData: the new identifier of every ticked row, -1 for the others.
    QList<int> IDs;

    void NaplnKarty();
    // The checks of the item dialog for every ticked row in order (limits within what the database
    // stores, too), and no name twice among them.
    bool KontrolaUdaju() override;
    // Inserts the ticked rows in one transaction: all of them or none.
    void UlozData();

private:
    // The checks of one ticked row; the focus goes to what failed.
    bool KontrolaRadku(int i);
    // The dialog's own message, after scrolling the row of `prvek` into view.
    void Zprava(QWidget* prvek, const QString& text);
};
