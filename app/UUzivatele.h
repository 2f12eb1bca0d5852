// The accounts of the server and their roles in this database, for the administrator: a new
// account with its initial password and role, another password, another role, disabling and
// enabling. Every change goes through Ucty, which the engine checks.
#pragma once

#include "Ucty.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormUzivatele : public QDialog {
    Q_OBJECT
public:
    explicit TFormUzivatele(QWidget* parent);

    QTableWidget* grdUzivatele = nullptr;
    QLineEdit* edtJmeno = nullptr;
    QLineEdit* edtHeslo = nullptr;
    QComboBox* cmbRole = nullptr;
    QPushButton* btnVytvorit = nullptr;
    QPushButton* btnHeslo = nullptr;
    QPushButton* btnRole = nullptr;
    QPushButton* btnZablokovat = nullptr;
    QPushButton* btnOdblokovat = nullptr;

    // Reads the accounts again; false (after telling why) when they cannot be read.
    bool Nacti();

private:
    Ucty::TRole ZvolenaRole() const;
    // Runs `zmena` on the name in edtJmeno; the list is read again after it, a failure is told.
    void Proved(const QString& text, const std::function<void(const QString&)>& zmena);
    void RadekZvolen();
};
