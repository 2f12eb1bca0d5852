/*
 * Shows a modal sign-in dialog and lets it close with acceptance only after the account has been
 * checked. The accept button leads to btnPrihlasitClick, which tests the form of the name, asks
 * Ucty::Over about the database path kept from the constructor and stores the answer in
 * m_vysledek. A refusal or an exception leaves the dialog open for another try. The getters read
 * the widgets live, so the caller asks them while the dialog still exists.
 */
#include "UPrihlaseni.h"

#include "Kurzor.h"
#include "Ramec.h"
#include "Zpravy.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TFormPrihlaseni::TFormPrihlaseni(const QString& cesta, const QString& uzivatel, bool klicenka,
                                 QWidget* parent)
    : QDialog(parent), m_cesta(cesta) {
    setObjectName(QStringLiteral("FormPrihlaseni"));
    setWindowTitle(QStringLiteral("Přihlášení"));
    setModal(true);
    // F1 opens the help at this dialog's section: the main window's shortcut does not reach a
    // modal dialog.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [] {
        if (IRamec* ramec = Ramec())
            if (QAction* napoveda = ramec->Akce(QStringLiteral("actNapoveda_Help")))
                napoveda->trigger();
    });

    auto* rozvrzeni = new QVBoxLayout(this);
    auto* server = new QLabel(QStringLiteral("Databáze: %1").arg(cesta), this);
    server->setObjectName(QStringLiteral("lblDatabaze"));
    server->setWordWrap(true);
    rozvrzeni->addWidget(server);

    auto* formular = new QFormLayout;
    edtUzivatel = new QLineEdit(uzivatel, this);
    edtUzivatel->setObjectName(QStringLiteral("edtUzivatel"));
    // Applies to the offered name too: QLineEdit cuts a text already present to the new limit.
    edtUzivatel->setMaxLength(31);
    auto* lblUzivatel = new QLabel(QStringLiteral("&Uživatel:"), this);
    lblUzivatel->setBuddy(edtUzivatel);
    formular->addRow(lblUzivatel, edtUzivatel);
    edtHeslo = new QLineEdit(this);
    edtHeslo->setObjectName(QStringLiteral("edtHeslo"));
    edtHeslo->setEchoMode(QLineEdit::Password);
    auto* lblHeslo = new QLabel(QStringLiteral("&Heslo:"), this);
    lblHeslo->setBuddy(edtHeslo);
    formular->addRow(lblHeslo, edtHeslo);
    rozvrzeni->addLayout(formular);

    chkZapamatovat = new QCheckBox(QStringLiteral("&Zapamatovat heslo"), this);
    chkZapamatovat->setObjectName(QStringLiteral("chkZapamatovat"));
    // Kept only in the desktop's secret store: without one there is nowhere to keep it.
    chkZapamatovat->setEnabled(klicenka);
    if (!klicenka)
        chkZapamatovat->setToolTip(QStringLiteral("Úložiště hesel není na tomto počítači dostupné."));
    rozvrzeni->addWidget(chkZapamatovat);

    auto* tlacitka = new QDialogButtonBox(this);
    QPushButton* btnPrihlasit =
        tlacitka->addButton(QStringLiteral("&Přihlásit"), QDialogButtonBox::AcceptRole);
    btnPrihlasit->setObjectName(QStringLiteral("btnPrihlasit"));
    btnPrihlasit->setDefault(true);
    QPushButton* btnZrusit = tlacitka->addButton(QStringLiteral("&Zrušit"), QDialogButtonBox::RejectRole);
    btnZrusit->setObjectName(QStringLiteral("btnZrusit"));
    rozvrzeni->addWidget(tlacitka);
    // Accepted goes to the check and not straight to accept(), otherwise the dialog would close
    // before the server has answered.
    connect(tlacitka, &QDialogButtonBox::accepted, this, &TFormPrihlaseni::btnPrihlasitClick);
    connect(tlacitka, &QDialogButtonBox::rejected, this, &QDialog::reject);

    (uzivatel.isEmpty() ? edtUzivatel : edtHeslo)->setFocus();
}

// Both the form check and Over get this trimmed name, so " jan " signs in as "jan".
QString TFormPrihlaseni::Uzivatel() const {
    return edtUzivatel->text().trimmed();
}

// Not trimmed, unlike the name: spaces at either end belong to the password.
QString TFormPrihlaseni::Heslo() const {
    return edtHeslo->text();
}

// A disabled box counts as no, whatever its tick says, so without a secret store the answer is
// false.
bool TFormPrihlaseni::Zapamatovat() const {
    return chkZapamatovat->isEnabled() && chkZapamatovat->isChecked();
}

void TFormPrihlaseni::btnPrihlasitClick() {
    try {
        if (!Ucty::PlatneJmeno(Uzivatel())) {
            Zpravy::Upozorneni(this, QStringLiteral("Zadejte platné jméno uživatele."));
            edtUzivatel->setFocus();
            return;
        }
        {
            // The inner block ends the cursor object's life before a message is shown or the
            // dialog closes.
            const TCekaciKurzor kurzor(this);
            m_vysledek = Ucty::Over(m_cesta, Uzivatel(), Heslo());
        }
        Zpravy::ObnovKurzor();
        // Both answers close the dialog the same way; the caller tells them apart through
        // Vysledek().
        if (m_vysledek.Vysledek == Ucty::TVysledek::Prihlasen ||
            m_vysledek.Vysledek == Ucty::TVysledek::BezDatabaze) {
            accept();
            return;
        }
        Zpravy::Upozorneni(this, Ucty::TextPrihlaseni(m_vysledek));
        // A new try starts from an empty password.
        edtHeslo->clear();
        edtHeslo->setFocus();
    } catch (const std::exception& chyba) {
        // When Over throws, m_vysledek keeps its previous value and the typed password stays in
        // the field; only a refusal clears it.
        Zpravy::ObnovKurzor();
        Zpravy::Upozorneni(this,
                           QStringLiteral("Přihlášení se nezdařilo.\n") + QString::fromUtf8(chyba.what()));
    }
}
