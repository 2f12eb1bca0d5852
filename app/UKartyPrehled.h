// The cards overview: the cards in a read-only grid and, beside it, the test items of the current
// card with their limits. One active-flag filter applies to both grids.
#pragma once

#include "PrehledRegistru.h"

class TFormKartyPrehled : public TPrehledRegistru {
    Q_OBJECT
public:
    explicit TFormKartyPrehled(QWidget* parent = nullptr);

    // Rebuilds and reopens the cards, reloads the items of the current card; stands on the card
    // PKtereID when it is above 0 and passes the filter, else on the first card.
    void SQL_Refresh(int PKtereID) override;
    // Rebuilds and reopens the items of the current card; stands on the item PKtereID when above 0.
    void SQL_Polozky_Refresh(int PKtereID);

    THtmlCombo* hcKarta = nullptr;
    QTableView* dbgrdPolozky = nullptr;
    QSqlQueryModel* dsPolozky = nullptr;
    QPushButton* btnUpravitPolozku = nullptr;

    // "Upravit položku": the item dialog on the current item; after a change the items and any
    // open measurement overview are read again.
    void UpravitPolozku();

protected:
    // Also the card list back to "všechny karty".
    void ZrusFiltr() override;

private slots:
    // The detail link: the items follow the current card.
    void dsPrehledRadekZmenen();

private:
    void FormCreate();
    void NaplnKarty();
    // Reads the items of the current card under the active filter as it was when the items were
    // last rebuilt.
    void OtevriPolozky();

    Evidence::TFiltrAktivni m_filtrPolozek = Evidence::TFiltrAktivni::Aktivni;
    QLabel* lb1 = nullptr;
    bool m_obnova = false; // SQL_Refresh loads the items itself
};
