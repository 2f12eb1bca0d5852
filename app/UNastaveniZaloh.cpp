/*
 * Builds two modal-style dialogs for backups: one sets the password or the choice to be asked each
 * time, the other the schedule, the folder and how many backups to keep. Neither stores anything:
 * the current settings come in through the constructor and the entered ones are read back through
 * the getters. Both constructors finish with Dokonci, which adds the buttons and the line for
 * errors. OK leads to the dialog's own accept(), which on bad input fills that line and leaves the
 * dialog open.
 */
#include "UNastaveniZaloh.h"

#include "DialogSouboru.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// OK and Zrušit under the form, with a line for what is wrong.
QLabel* Dokonci(QDialog* dlg, QFormLayout* formular) {
    auto* chyba = new QLabel(dlg);
    chyba->setObjectName(QStringLiteral("lblChyba"));
    chyba->setWordWrap(true);
    auto* tlacitka = new QDialogButtonBox(dlg);
    tlacitka->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("btnOK"));
    tlacitka->addButton(QStringLiteral("Zrušit"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnZrusit"));
    // accept() is virtual, so although QDialog's is named here, OK runs the override with its
    // checks.
    QObject::connect(tlacitka, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(tlacitka, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    // Installing this layout gives the dialog ownership of the form and of the labels that were
    // created without a parent.
    auto* svisle = new QVBoxLayout(dlg);
    svisle->addLayout(formular);
    svisle->addWidget(chyba);
    svisle->addWidget(tlacitka);
    return chyba;
}

void PridejRadek(QFormLayout* formular, const QString& popisek, QWidget* pole) {
    auto* lbl = new QLabel(popisek);
    // The buddy makes the letter marked with & in the label move the focus to the field.
    lbl->setBuddy(pole);
    formular->addRow(lbl, pole);
}

} // namespace

TFormHesloZaloh::TFormHesloZaloh(QWidget* vlastnik, bool pokazde) : QDialog(vlastnik) {
    setObjectName(QStringLiteral("FormHesloZaloh"));
    setWindowTitle(QStringLiteral("Heslo záloh"));
    auto* formular = new QFormLayout;
    edtHeslo = new QLineEdit(this);
    edtHeslo->setObjectName(QStringLiteral("edtHeslo"));
    edtHeslo->setEchoMode(QLineEdit::Password);
    edtHesloZnovu = new QLineEdit(this);
    edtHesloZnovu->setObjectName(QStringLiteral("edtHesloZnovu"));
    edtHesloZnovu->setEchoMode(QLineEdit::Password);
    chkPokazde = new QCheckBox(QStringLiteral("&Ptát se na heslo při každé záloze (heslo se neuloží)"), this);
    chkPokazde->setObjectName(QStringLiteral("chkPokazde"));
    chkPokazde->setChecked(pokazde);
    PridejRadek(formular, QStringLiteral("&Nové heslo:"), edtHeslo);
    PridejRadek(formular, QStringLiteral("&Heslo znovu:"), edtHesloZnovu);
    formular->addRow(chkPokazde);
    const auto prepni = [this](bool zaskrtnuto) {
        edtHeslo->setEnabled(!zaskrtnuto);
        edtHesloZnovu->setEnabled(!zaskrtnuto);
    };
    connect(chkPokazde, &QCheckBox::toggled, this, prepni);
    // Called once by hand, because the box was set before the signal was connected, and setting it
    // to unchecked would not have emitted one anyway.
    prepni(pokazde);
    lblChyba = Dokonci(this, formular);
}

QString TFormHesloZaloh::Heslo() const {
    // A password typed before the box was ticked stays in the disabled field, so it is withheld
    // here.
    return Pokazde() ? QString() : edtHeslo->text();
}

bool TFormHesloZaloh::Pokazde() const {
    return chkPokazde->isChecked();
}

void TFormHesloZaloh::accept() {
    if (!Pokazde()) {
        // The empty field is tested first, since two empty fields would pass as matching. The text
        // is not trimmed, so spaces count as part of the password.
        if (edtHeslo->text().isEmpty()) {
            lblChyba->setText(QStringLiteral("Zadejte heslo."));
            return;
        }
        if (edtHeslo->text() != edtHesloZnovu->text()) {
            lblChyba->setText(QStringLiteral("Hesla se neshodují."));
            return;
        }
    }
    QDialog::accept();
}

TFormPlanZaloh::TFormPlanZaloh(QWidget* vlastnik, PlanZaloh::TRozvrh rozvrh, const QString& slozka,
                               const PlanZaloh::TUchovani& uchovani)
    : QDialog(vlastnik) {
    setObjectName(QStringLiteral("FormPlanZaloh"));
    setWindowTitle(QStringLiteral("Plán záloh"));
    auto* formular = new QFormLayout;
    cmbRozvrh = new QComboBox(this);
    cmbRozvrh->setObjectName(QStringLiteral("cmbRozvrh"));
    cmbRozvrh->addItems({QStringLiteral("Vypnuto"), QStringLiteral("Denně"), QStringLiteral("Týdně")});
    // The position in the list is the number of the TRozvrh value, and Rozvrh() converts it back
    // the same way, so the order of the texts must follow the enum.
    cmbRozvrh->setCurrentIndex(int(rozvrh));
    edtSlozka = new QLineEdit(slozka, this);
    edtSlozka->setObjectName(QStringLiteral("edtSlozka"));
    auto* btnSlozka = new QPushButton(QStringLiteral("&Vybrat..."), this);
    btnSlozka->setObjectName(QStringLiteral("btnSlozka"));
    connect(btnSlozka, &QPushButton::clicked, this, [this] {
        QFileDialog dlg(this, QStringLiteral("Vyberte adresář pro zálohy"));
        dlg.setObjectName(QStringLiteral("dlgSlozkaPlanu"));
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOptions(QFileDialog::ShowDirsOnly);
        // The path may have been typed by hand; when it is not an existing folder, the dialog
        // opens at its own default place.
        if (QFileInfo(edtSlozka->text()).isDir())
            dlg.setDirectory(edtSlozka->text());
        // An empty list gives an empty string here, and the path in the field then stays
        // unchanged.
        const QString vybrana = DialogSouboru::Spust(dlg).value(0);
        if (!vybrana.isEmpty())
            edtSlozka->setText(QDir::toNativeSeparators(QDir::cleanPath(vybrana)));
    });
    auto* radekSlozky = new QHBoxLayout;
    radekSlozky->addWidget(edtSlozka, 1);
    radekSlozky->addWidget(btnSlozka);
    auto* slozkaPole = new QWidget(this);
    slozkaPole->setLayout(radekSlozky);
    // Without this the layout's own margins would indent the folder row against the other fields.
    radekSlozky->setContentsMargins(0, 0, 0, 0);
    spnDennich = new QSpinBox(this);
    spnDennich->setObjectName(QStringLiteral("spnDennich"));
    // At least one daily backup is always kept, while the months may be 0. A value outside the
    // range is moved to its nearest end, so 400 shows as 365.
    spnDennich->setRange(1, 365);
    spnDennich->setValue(uchovani.dennich);
    spnMesicu = new QSpinBox(this);
    spnMesicu->setObjectName(QStringLiteral("spnMesicu"));
    spnMesicu->setRange(0, 120);
    spnMesicu->setValue(uchovani.mesicu);
    PridejRadek(formular, QStringLiteral("&Zálohovat:"), cmbRozvrh);
    // PridejRadek would make the wrapping widget the buddy; the shortcut has to reach the edit
    // inside it, so this row is put together here.
    auto* lblSlozka = new QLabel(QStringLiteral("&Složka záloh:"));
    lblSlozka->setBuddy(edtSlozka);
    formular->addRow(lblSlozka, slozkaPole);
    PridejRadek(formular, QStringLiteral("Ponechat &denních záloh:"), spnDennich);
    PridejRadek(formular, QStringLiteral("Ponechat &měsíčních záloh (měsíců):"), spnMesicu);
    lblChyba = Dokonci(this, formular);
}

PlanZaloh::TRozvrh TFormPlanZaloh::Rozvrh() const {
    return PlanZaloh::TRozvrh(cmbRozvrh->currentIndex());
}

QString TFormPlanZaloh::Slozka() const {
    // Undoes the native separators shown in the field, so on Windows "C:\zalohy" is returned as
    // "C:/zalohy". Trimming makes a path of spaces only count as empty in accept().
    return QDir::fromNativeSeparators(edtSlozka->text().trimmed());
}

PlanZaloh::TUchovani TFormPlanZaloh::Uchovani() const {
    return {spnDennich->value(), spnMesicu->value()};
}

void TFormPlanZaloh::accept() {
    // The folder is required only when a schedule is on; a plan that is switched off can be
    // confirmed with the field empty.
    if (Rozvrh() != PlanZaloh::TRozvrh::Vypnuto && Slozka().isEmpty()) {
        lblChyba->setText(QStringLiteral("Zadejte složku záloh."));
        return;
    }
    QDialog::accept();
}
