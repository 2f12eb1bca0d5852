// The measurement header dialog and the functions through which the import uses it.
#pragma once

#include "DialogRegistru.h"

#include <QDate>
#include <QTime>

// Shows the dialog pre-filled with the person, the date and the time; true when the user saved.
// When another workstation stored that measurement meanwhile, `ID` is its header and `nalezeno`
// (if given) is set.
bool ZalozMereni(int& ID, int idOsoby, const QDate& datum, const QTime& cas, bool* nalezeno = nullptr);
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
    // Set by UlozData when the header was there already (another workstation stored it).
    bool Nalezeno = false;

private:
    void FormCreate();
};
