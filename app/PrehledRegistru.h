// What the persons and the cards overviews share: the MDI form with the filter panel (the active
// filter "&Filtr Aktivni:", in which Enter moves on, the form's own filter controls, "Filtrov&at",
// "Zruš filtr", "&Zavřít"), the label "&Tabulka:" and the read-only grid of the register's rows.
#pragma once

#include "Evidence.h"

#include <QList>
#include <QString>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class THtmlCombo;

class TPrehledRegistru : public QWidget {
    Q_OBJECT
public:
    // Rebuilds and reopens the list; stands on the row PKtereID when it is above 0 and passes the
    // filter, else on the first row.
    virtual void SQL_Refresh(int PKtereID) = 0;

    THtmlCombo* hcAktivni = nullptr;
    QPushButton* btnFiltrovat = nullptr;
    QPushButton* btnZrusFiltr = nullptr;
    QPushButton* btnBtnZavrit = nullptr;
    QTableView* dbgrdPrehled = nullptr;
    QSqlQueryModel* dsPrehled = nullptr;

protected:
    // The form `jmeno` with the title `titulek`, freed when closed, with its filter panel filled and
    // the grid created (in the form until Dokonci places it).
    TPrehledRegistru(QWidget* parent, const QString& jmeno, const QString& titulek);

    // Adds a labelled control `prvek` (a child of pnl1) to the filter panel, after the ones before
    // and ahead of the buttons.
    QLabel* PridejDoFiltru(const QString& jmenoPopisu, const QString& popis, QWidget* prvek);
    // Lays the form out (filter panel, "&Tabulka:", `mrizky` taking the rest; `mrizky` is the grid
    // or a container holding it) and sets the tab order: the filter controls, the buttons, the grid,
    // then `dalsi`.
    void Dokonci(QWidget* mrizky, const QList<QWidget*>& dalsi = {});

    // Puts the rows of the register that `nacti` reads under the active filter into dsPrehled. The
    // grid is empty while the statement runs, and stays so when it fails.
    void OtevriPrehled(QSqlQuery (*nacti)(Evidence::TFiltrAktivni));

    // "Zruš filtr" first sets the filter controls back; the active filter to its first entry.
    virtual void ZrusFiltr();

    void btnFiltrovatClick();
    void btnZrusFiltrClick();
    void btnBtnZavritClick();
    // SQL_Refresh for a button: a failure is shown as the application shows an error it did not expect.
    void ObnovPoStisku();

    QFrame* pnl1 = nullptr;
    QLabel* lbl3 = nullptr;
    QLabel* lbl1 = nullptr;

private:
    QHBoxLayout* m_radekFiltru;
    int m_konecFiltru; // where the next filter control goes in the panel's row
    QList<QWidget*> m_poradi;
};
