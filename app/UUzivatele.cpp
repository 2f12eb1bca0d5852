/*
 * Lists the accounts in a read-only grid and changes one account at a time through the form below
 * it. Choosing a row copies its name and role into the form; each action button then passes a
 * change to Proved, which runs it, tells a failure and reads the list again with Nacti. The name
 * in edtJmeno decides which account is changed, not the selected row, so a name typed over the
 * copied one is the one that counts. The constructor leaves the grid empty until Nacti is called.
 */
#include "UUzivatele.h"

#include "Ramec.h"
#include "Zpravy.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

TFormUzivatele::TFormUzivatele(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormUzivatele"));
    setWindowTitle(QStringLiteral("Uživatelé"));
    setModal(true);
    // F1 opens the help at this dialog's section: the main window's shortcut does not reach a
    // modal dialog.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [] {
        if (IRamec* ramec = Ramec())
            if (QAction* napoveda = ramec->Akce(QStringLiteral("actNapoveda_Help")))
                napoveda->trigger();
    });
    resize(520, 420);

    auto* rozvrzeni = new QVBoxLayout(this);
    grdUzivatele = new QTableWidget(0, 2, this);
    grdUzivatele->setObjectName(QStringLiteral("grdUzivatele"));
    grdUzivatele->setHorizontalHeaderLabels({QStringLiteral("Uživatel"), QStringLiteral("Role")});
    grdUzivatele->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUzivatele->setSelectionMode(QAbstractItemView::SingleSelection);
    grdUzivatele->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUzivatele->horizontalHeader()->setStretchLastSection(true);
    grdUzivatele->verticalHeader()->hide();
    grdUzivatele->setAccessibleName(QStringLiteral("Uživatelé"));
    rozvrzeni->addWidget(grdUzivatele, 1);

    auto* formular = new QFormLayout;
    edtJmeno = new QLineEdit(this);
    edtJmeno->setObjectName(QStringLiteral("edtJmeno"));
    edtJmeno->setMaxLength(31);
    auto* lblJmeno = new QLabel(QStringLiteral("&Jméno:"), this);
    lblJmeno->setBuddy(edtJmeno);
    formular->addRow(lblJmeno, edtJmeno);
    edtHeslo = new QLineEdit(this);
    edtHeslo->setObjectName(QStringLiteral("edtHeslo"));
    edtHeslo->setEchoMode(QLineEdit::Password);
    auto* lblHeslo = new QLabel(QStringLiteral("&Heslo:"), this);
    lblHeslo->setBuddy(edtHeslo);
    formular->addRow(lblHeslo, edtHeslo);
    cmbRole = new QComboBox(this);
    cmbRole->setObjectName(QStringLiteral("cmbRole"));
    // The role travels as an int in the item data: ZvolenaRole casts it back and RadekZvolen
    // searches by it, so the shown text can change freely.
    for (Ucty::TRole r : {Ucty::TRole::Cteni, Ucty::TRole::Zapis, Ucty::TRole::Spravce})
        cmbRole->addItem(Ucty::NazevRole(r), int(r));
    auto* lblRole = new QLabel(QStringLiteral("&Role:"), this);
    lblRole->setBuddy(cmbRole);
    formular->addRow(lblRole, cmbRole);
    rozvrzeni->addLayout(formular);

    auto* radek = new QHBoxLayout;
    auto tlacitko = [&](const char* jmeno, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(jmeno));
        // In a QDialog push buttons are auto-default, so without this Enter in a text field could
        // press one of these and change an account.
        b->setAutoDefault(false);
        radek->addWidget(b);
        return b;
    };
    btnVytvorit = tlacitko("btnVytvorit", QStringLiteral("&Vytvořit"));
    btnHeslo = tlacitko("btnHeslo", QStringLiteral("Změnit &heslo"));
    btnRole = tlacitko("btnRole", QStringLiteral("Změnit r&oli"));
    btnZablokovat = tlacitko("btnZablokovat", QStringLiteral("Za&blokovat"));
    btnOdblokovat = tlacitko("btnOdblokovat", QStringLiteral("O&dblokovat"));
    rozvrzeni->addLayout(radek);
    auto* zavrit = new QDialogButtonBox(QDialogButtonBox::Close, this);
    zavrit->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Zavřít"));
    zavrit->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnZavrit"));
    rozvrzeni->addWidget(zavrit);
    connect(zavrit, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The lambda reads the password and role when the button is clicked, not when the connection
    // is made. The password goes on untrimmed, while Proved trims the name.
    connect(btnVytvorit, &QPushButton::clicked, this, [this] {
        Proved(QStringLiteral("Uživatele se nepodařilo vytvořit."),
               [this](const QString& jmeno) { Ucty::Vytvor(jmeno, edtHeslo->text(), ZvolenaRole()); });
    });
    connect(btnHeslo, &QPushButton::clicked, this, [this] {
        Proved(QStringLiteral("Heslo se nepodařilo změnit."),
               [this](const QString& jmeno) { Ucty::ZmenHeslo(jmeno, edtHeslo->text()); });
    });
    connect(btnRole, &QPushButton::clicked, this, [this] {
        Proved(QStringLiteral("Roli se nepodařilo změnit."),
               [this](const QString& jmeno) { Ucty::ZmenRoli(jmeno, ZvolenaRole()); });
    });
    connect(btnZablokovat, &QPushButton::clicked, this, [this] {
        Proved(QStringLiteral("Účet se nepodařilo zablokovat."),
               [](const QString& jmeno) { Ucty::Zablokuj(jmeno); });
    });
    // Enabling is the same call as changing the role: the account gets the role now chosen in
    // cmbRole, so that choice matters here as well as the name.
    connect(btnOdblokovat, &QPushButton::clicked, this, [this] {
        Proved(QStringLiteral("Účet se nepodařilo odblokovat."),
               [this](const QString& jmeno) { Ucty::ZmenRoli(jmeno, ZvolenaRole()); });
    });
    connect(grdUzivatele, &QTableWidget::itemSelectionChanged, this, &TFormUzivatele::RadekZvolen);
}

// Seznam runs before the grid is touched, so when it throws EChyba the earlier rows stay on show.
bool TFormUzivatele::Nacti() {
    try {
        const QList<Ucty::TUcet> ucty = Ucty::Seznam();
        grdUzivatele->setRowCount(int(ucty.size()));
        for (int i = 0; i < ucty.size(); ++i) {
            // The table owns its items and setItem deletes the one it replaces, so repeated
            // reading needs no clearing first.
            grdUzivatele->setItem(i, 0, new QTableWidgetItem(ucty[i].Jmeno));
            auto* role = new QTableWidgetItem(Ucty::NazevRole(ucty[i].Role));
            // The number behind the role's name; RadekZvolen needs it to find the same role in the
            // combo box.
            role->setData(Qt::UserRole, int(ucty[i].Role));
            grdUzivatele->setItem(i, 1, role);
        }
        return true;
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Seznam uživatelů se nepodařilo načíst."), chyba);
        return false;
    }
}

Ucty::TRole TFormUzivatele::ZvolenaRole() const {
    return Ucty::TRole(cmbRole->currentData().toInt());
}

void TFormUzivatele::RadekZvolen() {
    const int r = grdUzivatele->currentRow();
    // There may be no current row, and rows just added by setRowCount have no items until Nacti
    // fills them.
    if (r < 0 || !grdUzivatele->item(r, 0))
        return;
    edtJmeno->setText(grdUzivatele->item(r, 0)->text());
    // findData gives -1 for a role the box does not offer; the box then keeps its choice.
    const int i = cmbRole->findData(grdUzivatele->item(r, 1)->data(Qt::UserRole));
    if (i >= 0)
        cmbRole->setCurrentIndex(i);
}

// The change reports failure only by throwing: a normal return counts as success and clears the
// password. After a failure the name and password stay, so the user can correct them and press
// again.
void TFormUzivatele::Proved(const QString& text, const std::function<void(const QString&)>& zmena) {
    try {
        zmena(edtJmeno->text().trimmed());
        edtHeslo->clear();
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, text, chyba);
    } catch (const std::exception& chyba) {
        // Selhani takes an EChyba, so the text of another exception is wrapped in one.
        Zpravy::Selhani(this, text, EChyba(QString::fromUtf8(chyba.what())));
    }
    // Stands outside the try, so the grid is read again after a failed change too. Nacti tells its
    // own failure, hence the unused result.
    Nacti();
}
