// The persons overview: a read-only list of the registered persons filtered by the active flag.
// While it is open it serves the main window's command "Editovat osobu".
#pragma once

#include "Databaze.h"
#include "Prehled.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QFrame;
class QSqlQueryModel;
class QTableView;
class THtmlCombo;
class TMrizkaDelegat;

class TFormOsobyPrehled : public QWidget {
    Q_OBJECT
public:
    explicit TFormOsobyPrehled(QWidget* parent = nullptr);
    ~TFormOsobyPrehled() override;

    // Rebuilds and reopens the list; stands on the person PKtereID when it is above 0 and passes
    // the filter, else on the first row. "Editovat osobu" is enabled exactly when rows are shown.
    void SQL_Refresh(int PKtereID);

    THtmlCombo* hcAktivni = nullptr;
    QPushButton* btnFiltrovat = nullptr;
    QPushButton* btnZrusFiltr = nullptr;
    QPushButton* btnBtnZavrit = nullptr;
    QTableView* dbgrdPrehled = nullptr;
    QSqlQueryModel* dsPrehled = nullptr;

public slots:
    // Edits the person of the current row; a saved change reloads the list on that person.
    void EditujVybranouOsobu();

private slots:
    void btnFiltrovatClick();
    void btnZrusFiltrClick();
    void btnBtnZavritClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();

    TDotaz QPrehled;
    QFrame* pnl1 = nullptr;
    QLabel* lbl3 = nullptr;
    QLabel* lbl1 = nullptr;
    TMrizkaDelegat* m_delegat = nullptr;
    QPointer<QAction> m_actEditovat; // the lent command while this window serves it
    QMetaObject::Connection m_vazbaEditovat;
};
