// The sign-in dialog of a database on a server: user name and password, checked against the
// server; a refusal is told and the dialog stays for a new try.
#pragma once

#include "Ucty.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

class TFormPrihlaseni : public QDialog {
    Q_OBJECT
public:
    // `cesta`: the database on the server; `uzivatel`: the name offered; `klicenka`: a secret store
    // answers, so the password may be remembered there.
    TFormPrihlaseni(const QString& cesta, const QString& uzivatel, bool klicenka, QWidget* parent);

    QLineEdit* edtUzivatel = nullptr;
    QLineEdit* edtHeslo = nullptr;
    QCheckBox* chkZapamatovat = nullptr;

    QString Uzivatel() const;
    QString Heslo() const;
    bool Zapamatovat() const;
    // The server's answer that closed the dialog (Prihlasen, or BezDatabaze before its creation).
    const Ucty::TPrihlaseni& Vysledek() const { return m_vysledek; }

private:
    void btnPrihlasitClick();

    QString m_cesta;
    Ucty::TPrihlaseni m_vysledek;
};
