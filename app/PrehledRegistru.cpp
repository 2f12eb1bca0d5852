/*
 * Builds the common frame of a register overview: a filter panel on top, a labelled grid below,
 * and the buttons that reload or close it. The constructor creates the widgets, PridejDoFiltru may
 * then add more filter entries, and Dokonci closes the construction with the layout and the tab
 * order, so it has to come last. All three share m_poradi, the list of widgets in tab order. The
 * filter and cancel buttons lead through ObnovPoStisku to SQL_Refresh, while OtevriPrehled puts
 * the rows for the chosen filter into dsPrehled.
 */
#include "PrehledRegistru.h"

#include "Aplikace.h"
#include "EnterDalsi.h"
#include "HtmlCombo.h"
#include "Prehled.h"
#include "Pristupnost.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

TPrehledRegistru::TPrehledRegistru(QWidget* parent, const QString& jmeno, const QString& titulek)
    : QWidget(parent) {
    setObjectName(jmeno);
    // Closing frees the object, so a pointer to it must not be used after the window is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulek);

    pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    lbl3 = new QLabel(QStringLiteral("&Filtr Aktivni:"), pnl1);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    hcAktivni = new THtmlCombo(pnl1);
    hcAktivni->setObjectName(QStringLiteral("hcAktivni"));
    lbl3->setBuddy(hcAktivni);
    Prehled::VytvorTlacitkaFiltru(pnl1, btnFiltrovat, btnZrusFiltr, btnBtnZavrit);

    m_radekFiltru = new QHBoxLayout(pnl1);
    m_radekFiltru->setContentsMargins(4, 4, 4, 4);
    m_radekFiltru->addWidget(lbl3);
    m_radekFiltru->addWidget(hcAktivni);
    // The position just before the stretch, 2 at this point; PridejDoFiltru inserts here, so added
    // entries stay left of the buttons.
    m_konecFiltru = m_radekFiltru->count();
    m_radekFiltru->addStretch(1);
    m_radekFiltru->addWidget(btnFiltrovat);
    m_radekFiltru->addWidget(btnZrusFiltr);
    m_radekFiltru->addWidget(btnBtnZavrit);
    m_poradi << hcAktivni;

    lbl1 = new QLabel(QStringLiteral("&Tabulka:"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    dsPrehled = new QSqlQueryModel(this);
    dsPrehled->setObjectName(QStringLiteral("dsPrehled"));
    dbgrdPrehled = Prehled::VytvorMrizku(this, QStringLiteral("dbgrdPrehled"), dsPrehled);
    lbl1->setBuddy(dbgrdPrehled);

    // hcAktivniKeyPress: Enter acts as Tab; the filter takes effect only through "Filtrovat".
    TEnterDalsi::Sleduj(hcAktivni);
    connect(btnFiltrovat, &QPushButton::clicked, this, &TPrehledRegistru::btnFiltrovatClick);
    connect(btnZrusFiltr, &QPushButton::clicked, this, &TPrehledRegistru::btnZrusFiltrClick);
    connect(btnBtnZavrit, &QPushButton::clicked, this, &TPrehledRegistru::btnBtnZavritClick);

    Prehled::NaplnFiltrAktivni(hcAktivni);
}

// Each call adds three layout items and moves the insertion point past them: the first puts the
// gap at 2, the label at 3 and the entry at 4, and the next call starts at 5. Entries therefore
// stand, and are tabbed through, in the order of the calls.
QLabel* TPrehledRegistru::PridejDoFiltru(const QString& jmenoPopisu, const QString& popis, QWidget* prvek) {
    auto* label = new QLabel(popis, pnl1);
    label->setObjectName(jmenoPopisu);
    label->setBuddy(prvek);
    m_radekFiltru->insertSpacing(m_konecFiltru++, 12);
    m_radekFiltru->insertWidget(m_konecFiltru++, label);
    m_radekFiltru->insertWidget(m_konecFiltru++, prvek);
    m_poradi << prvek;
    return label;
}

// To be called once, as it installs the form's layout. `mrizky` takes all the spare height and has
// to contain dbgrdPrehled, or be it, for the grid to be laid out.
void TPrehledRegistru::Dokonci(QWidget* mrizky, const QList<QWidget*>& dalsi) {
    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(2);
    svisle->addWidget(pnl1);
    svisle->addWidget(lbl1);
    svisle->addWidget(mrizky, 1);

    m_poradi << btnFiltrovat << btnZrusFiltr << btnBtnZavrit << dbgrdPrehled << dalsi;
    // setTabOrder links only two widgets at a time, so the chain is built from neighbouring pairs.
    for (int i = 1; i < m_poradi.size(); ++i)
        setTabOrder(m_poradi[i - 1], m_poradi[i]);
    // Entries are announced by their labels (the lists, too, not by their current entry).
    Pristupnost::PojmenujPodlePopisku(this);
}

void TPrehledRegistru::OtevriPrehled(QSqlQuery (*nacti)(Evidence::TFiltrAktivni)) {
    // Emptied before the query runs, so if it fails the grid does not go on showing rows of the
    // previous filter.
    dsPrehled->clear();
    Prehled::OtevriDoModelu(nacti(Prehled::FiltrAktivni(hcAktivni)), dsPrehled);
}

// Position 0 is "Aktivní", so cancelling returns to the initial choice and does not show all rows.
void TPrehledRegistru::ZrusFiltr() {
    hcAktivni->setCurrentIndex(0);
}

// Runs from button slots, and an exception must not leave a slot into Qt's event loop, so the
// error is shown here.
void TPrehledRegistru::ObnovPoStisku() {
    try {
        SQL_Refresh(-1);
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

void TPrehledRegistru::btnFiltrovatClick() {
    ObnovPoStisku();
}

void TPrehledRegistru::btnZrusFiltrClick() {
    // The filter has to be reset before the reload, which reads the list's current position.
    ZrusFiltr();
    ObnovPoStisku();
}

void TPrehledRegistru::btnBtnZavritClick() {
    Prehled::ZavriOkno(this);
}
