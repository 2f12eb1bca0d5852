// The measurement header dialog and the functions through which the import uses it.
#pragma once

#include "DialogRegistru.h"

#include <QDate>
#include <QTime>

// Shows the dialog pre-filled with the person, the date and the time; true when the user saved.
bool ZalozMereni(int& ID, int idOsoby, const QDate& datum, const QTime& cas);
// Identifier of the person's measurement at that date and time; -1 for none; -2 on failure.
int ZjistiIdMereni(int idOsoby, const QDate& datum, const QTime& cas);
// The statement of that look-up.
TDotazNaId HledaniMereni(int idOsoby, const QDate& datum, const QTime& cas);

class TCasEdit;
class TDateEdit;
class THtmlCombo;
class TMujEdit;

// The modal dialog of a new measurement header: person, date, time and note.
class TFormMereni : public TDialogRegistru {
    Q_OBJECT
public:
    explicit TFormMereni(QWidget* parent);

    THtmlCombo* hcOsoba;
    TDateEdit* datum_mereni;
    TCasEdit* medt_cas_mereni;
    TMujEdit* mePoznamka;

    void NaplnOsoby();
    bool KontrolaUdaju() override;
    void UlozData();

private:
    void FormCreate();
};
