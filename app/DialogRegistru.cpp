/*
 * Builds a modal form row by row and gives it entry checks and identifier look-ups that report
 * their own failures. A derived dialog adds its rows and then calls Dokonci, which adds the
 * buttons and reads the collected m_poradi once for the tab order. The save button runs
 * KontrolaUdaju and closes the dialog with OK only when it returns true. The static checks and the
 * free look-ups have no dialog at hand, so their messages belong to OknoRamce(). Only EChyba is
 * caught here; other exceptions pass on to the caller.
 */
#include "DialogRegistru.h"

#include "Databaze.h"
#include "DateEdit.h"
#include "EnterDalsi.h"
#include "Formaty.h"
#include "HtmlCombo.h"
#include "KodovaniDB.h"
#include "Mujedit.h"
#include "Pristupnost.h"
#include "Ramec.h"
#include "Zpravy.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <functional>

TDialogRegistru::TDialogRegistru(QWidget* parent, const QString& jmeno, const QString& titulek)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_radky(new QFormLayout) {
    setObjectName(jmeno);
    setWindowTitle(titulek);
    setModal(true);
    auto* svisle = new QVBoxLayout(this);
    // A dialog border: the size follows the contents and cannot be changed.
    svisle->setSizeConstraint(QLayout::SetFixedSize);
    m_radky->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    svisle->addLayout(m_radky);
}

// `prvek` needs its objectName before the call, since the label's name is made from it: a control
// named "edKod" gets the label "lbledKod". The order of calls is also the tab order.
void TDialogRegistru::PridejRadek(const QString& popis, QWidget* prvek) {
    auto* lbl = new QLabel(popis, this);
    lbl->setObjectName(QStringLiteral("lbl") + prvek->objectName());
    lbl->setBuddy(prvek);
    Pristupnost::PojmenujPodlePopisku(lbl);
    m_radky->addRow(lbl, prvek);
    m_poradi << prvek;
}

void TDialogRegistru::PridejAktivni() {
    cbAktivni = new QCheckBox(QStringLiteral("Aktivní"), this);
    cbAktivni->setObjectName(QStringLiteral("cbAktivni"));
    cbAktivni->setChecked(true);
    // cbAktivniKeyPress: Enter is swallowed (no toggle) and the focus moves on.
    TEnterDalsi::Sleduj(cbAktivni);
    m_radky->addRow(QString(), cbAktivni);
    m_poradi << cbAktivni;
}

// Call it once, after the last row: a control added later would stand behind the buttons in
// m_poradi and get no place in the tab order set here.
void TDialogRegistru::Dokonci() {
    btnUlozit =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Uložit"), this);
    btnUlozit->setObjectName(QStringLiteral("btnUlozit"));
    btnZpet =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Zpě&t"), this);
    btnZpet->setObjectName(QStringLiteral("btnZpet"));
    // Neither button is the default one: Enter in an entry never closes the dialog.
    for (QPushButton* b : {btnUlozit, btnZpet}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(btnUlozit);
    tlacitka->addWidget(btnZpet);
    // The cast relies on the constructor having installed a QVBoxLayout as the dialog's layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(tlacitka);
    m_poradi << btnUlozit << btnZpet;
    // Links neighbours in pairs: two rows, the check box and the two buttons make five entries and
    // four links.
    for (int i = 1; i < m_poradi.size(); ++i)
        setTabOrder(m_poradi[i - 1], m_poradi[i]);
    if (!m_poradi.isEmpty())
        m_poradi.first()->setFocus();

    connect(btnUlozit, &QPushButton::clicked, this, &TDialogRegistru::btnUlozitClick);
    connect(btnZpet, &QPushButton::clicked, this, &QDialog::reject);
}

void TDialogRegistru::btnUlozitClick() {
    if (KontrolaUdaju())
        accept();
}

void TDialogRegistru::ChybaUlozeni(const EChyba& chyba) {
    // The rollback comes first, so the failed transaction is ended before the user is told.
    Databaze::Rollback();
    Zpravy::Selhani(this, QStringLiteral("Nepořadilo se uložit data"), chyba);
}

void TDialogRegistru::NaplnVyber(THtmlCombo* seznam, void (*pridej)(THtmlCombo*, QWidget*),
                                 const QString& textChyby) {
    seznam->Vymaz();
    try {
        pridej(seznam, this);
        if (seznam->count() > 0)
            seznam->setCurrentIndex(0);
    } catch (const EChyba& chyba) {
        // The error may come after some entries were added; -1 keeps one of them from being taken
        // for a choice.
        seznam->setCurrentIndex(-1);
        Zpravy::ChybaOperace(this, textChyby, chyba);
    }
}

void TDialogRegistru::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape does not cancel; only "Zpě&t" and the close box do.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the button that has the focus and nothing else.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && event->modifiers() == Qt::NoModifier)
            b->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

QString HodnotaAktivni(bool zaskrtnuto) {
    return zaskrtnuto ? QStringLiteral("A") : QStringLiteral("N");
}

TDotazNaId HledaniNaId(const Evidence::THledani& hledani, int priChybe, const QString& textChyby) {
    return {hledani.sql, hledani.parametry, hledani.pole, hledani.jedinyRadek, priChybe, textChyby};
}

namespace {
// Shared body of both ZjistiId overloads, which differ only in the `najdi` they pass. A failure
// gives priChybe; with its default -1 the caller cannot tell it from a look-up that found no row,
// so a caller that must tell them apart needs another value, such as -2.
int ZjistiIdPres(const std::function<int(const Evidence::THledani&)>& najdi, const TDotazNaId& hledani) {
    try {
        return najdi({hledani.sql, hledani.parametry, hledani.pole, hledani.jedinyRadek});
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(OknoRamce(), hledani.textChyby, chyba);
        return hledani.priChybe;
    }
}
} // namespace

int ZjistiId(TDotaz& q, const TDotazNaId& hledani) {
    return ZjistiIdPres([&q](const Evidence::THledani& h) { return Evidence::Najdi(q, h); }, hledani);
}

int ZjistiId(const TDotazNaId& hledani) {
    return ZjistiIdPres([](const Evidence::THledani& h) { return Evidence::Najdi(h); }, hledani);
}

namespace {
const QString TextPolozkaMusiBytZadana = QStringLiteral("Položka musí být zadána");
} // namespace

bool TDialogRegistru::KontrolaMujEdit(TMujEdit* PMujEdit) {
    // Written back first, so the entry holds the very text that is checked: "  AB " becomes "AB",
    // and blanks alone become empty.
    PMujEdit->setText(Formaty::Orizni(PMujEdit->text()));
    if (PMujEdit->text().isEmpty()) {
        Zpravy::Informace(OknoRamce(), TextPolozkaMusiBytZadana);
        PMujEdit->setFocus();
        return false;
    }
    return KontrolaTextu(PMujEdit);
}

bool TDialogRegistru::KontrolaTextu(TMujEdit* PMujEdit) {
    const QString znak = KodovaniDB::NeulozitelnyZnak(PMujEdit->text());
    if (znak.isEmpty())
        return true;
    Zpravy::Informace(OknoRamce(), KodovaniDB::ZpravaOZnaku(znak));
    PMujEdit->setFocus();
    return false;
}

bool TDialogRegistru::KontrolaDatum(TDateEdit* PDatum) {
    // ".  ." is the untouched entry; anything else must be a day of the calendar.
    if (PDatum->Text().trimmed() == QStringLiteral(".  .") ||
        TDateEdit::PrevedText(PDatum->Text()).isNull()) {
        Zpravy::Informace(OknoRamce(), TextPolozkaMusiBytZadana);
        PDatum->setFocus();
        return false;
    }
    return true;
}

// Zero means the value is free, a positive count that it is taken and -1 that the query failed; a
// caller testing only for more than zero would let a failed query pass as unique. PId leaves out
// the row being edited, which would otherwise match itself.
int TDialogRegistru::KontrolaJedinecnosti(Evidence::TRegistr PRegistr, const QString& PHodnota, int PId,
                                          int PKarta) {
    try {
        return Evidence::PocetShod(PRegistr, PHodnota, PId, PKarta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(OknoRamce(), QStringLiteral("Nepodařilo se zkontrolovat jedinečnost údaje."), chyba);
        return -1;
    }
}
