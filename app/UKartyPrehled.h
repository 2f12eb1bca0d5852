// The cards overview: the cards in a read-only grid and, beside it, the test items of the current
// card with their limits. One active-flag filter applies to both grids.
#pragma once

#include "Databaze.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class THtmlCombo;
class TMrizkaDelegat;

class TFormKartyPrehled : public QWidget {
    Q_OBJECT
public:
    explicit TFormKartyPrehled(QWidget* parent = nullptr);

    // Rebuilds and reopens the cards, reloads the items of the current card; stands on the card
    // PKtereID when it is above 0 and passes the filter, else on the first card.
    void SQL_Refresh(int PKtereID);
    // Rebuilds and reopens the items of the current card; stands on the item PKtereID when above 0.
    void SQL_Polozky_Refresh(int PKtereID);

    THtmlCombo* hcAktivni = nullptr;
    THtmlCombo* hcKarta = nullptr;
    QPushButton* btnFiltrovat = nullptr;
    QPushButton* btnZrusFiltr = nullptr;
    QPushButton* btnBtnZavrit = nullptr;
    QTableView* dbgrdPrehled = nullptr;
    QTableView* dbgrdPolozky = nullptr;
    QSqlQueryModel* dsPrehled = nullptr;
    QSqlQueryModel* dsPolozky = nullptr;

private slots:
    void btnFiltrovatClick();
    void btnZrusFiltrClick();
    void btnBtnZavritClick();
    // The detail link: the items follow the current card.
    void dsPrehledRadekZmenen();

private:
    void FormCreate();
    void NaplnKarty();
    // Runs the items statement as it stands for the current card.
    void OtevriPolozky();

    TDotaz QPrehled;
    TDotaz QPolozky;
    QFrame* pnl1 = nullptr;
    QLabel* lbl3 = nullptr;
    QLabel* lb1 = nullptr;
    QLabel* lbl1 = nullptr;
    TMrizkaDelegat* m_delegatPrehled = nullptr;
    TMrizkaDelegat* m_delegatPolozky = nullptr;
    bool m_obnova = false; // SQL_Refresh loads the items itself
};
