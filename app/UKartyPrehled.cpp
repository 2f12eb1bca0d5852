/*
 * Shows the cards in one grid and the items of the current card in another beside it, and opens
 * the editing of an item. Moving to another card fires dsPrehledRadekZmenen, which reloads the
 * items through OtevriPolozky. SQL_Refresh replaces both lists and sets m_obnova meanwhile, so
 * that the row changes it causes do not load the items a second time. The items are filtered by
 * m_filtrPolozek, which SQL_Polozky_Refresh takes from hcAktivni; moving between cards does not
 * read that box again.
 */
#include "UKartyPrehled.h"

#include "Aplikace.h"
#include "HtmlCombo.h"
#include "Ikony.h"
#include "MrizkaDelegat.h"
#include "Prehled.h"
#include "Ramec.h"
#include "UMereniPrehled.h"
#include "UPolozka.h"
#include "Zpravy.h"

#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace {

const QList<Prehled::TSloupec>& SloupcePolozek() {
    static const QList<Prehled::TSloupec> sloupce = {
        {QStringLiteral("nazev"), QStringLiteral("Název"), 250},
        {QStringLiteral("dolni_mez"), QStringLiteral("Dolní mez"), 65, Qt::AlignRight | Qt::AlignVCenter,
         &TMrizkaDelegat::FormatujDesetiny},
        {QStringLiteral("horni_mez"), QStringLiteral("Horní mez"), 65, Qt::AlignRight | Qt::AlignVCenter,
         &TMrizkaDelegat::FormatujDesetiny},
        {QStringLiteral("aktivni"), QStringLiteral("Aktivní"), 40, Qt::AlignLeft | Qt::AlignVCenter,
         &Prehled::BezKoncovychMezer},
    };
    return sloupce;
}

} // namespace

TFormKartyPrehled::TFormKartyPrehled(QWidget* parent)
    : TPrehledRegistru(parent, QStringLiteral("FormKartyPrehled"),
                       QStringLiteral("Přehled karet a položek")) {
    setWindowIcon(IkonaAkce(QStringLiteral("actKarty_Prehled")));
    hcKarta = new THtmlCombo(pnl1);
    hcKarta->setObjectName(QStringLiteral("hcKarta"));
    hcKarta->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lb1 = PridejDoFiltru(QStringLiteral("lb1"), QStringLiteral("Karta:"), hcKarta);

    dsPolozky = new QSqlQueryModel(this);
    dsPolozky->setObjectName(QStringLiteral("dsPolozky"));
    auto* mrizky = new QSplitter(Qt::Horizontal, this);
    mrizky->setObjectName(QStringLiteral("spltMrizky"));
    mrizky->setChildrenCollapsible(false);
    // The items grid with the command that changes the current item under it.
    auto* pnlPolozky = new QWidget(mrizky);
    pnlPolozky->setObjectName(QStringLiteral("pnlPolozky"));
    dbgrdPolozky = Prehled::VytvorMrizku(pnlPolozky, QStringLiteral("dbgrdPolozky"), dsPolozky);
    btnUpravitPolozku = new QPushButton(QStringLiteral("&Upravit položku"), pnlPolozky);
    btnUpravitPolozku->setObjectName(QStringLiteral("btnUpravitPolozku"));
    btnUpravitPolozku->setEnabled(false);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->setContentsMargins(0, 0, 0, 0);
    tlacitka->addWidget(btnUpravitPolozku);
    tlacitka->addStretch();
    auto* svisle = new QVBoxLayout(pnlPolozky);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(4);
    svisle->addWidget(dbgrdPolozky, 1);
    svisle->addLayout(tlacitka);
    // pnlPolozky joined the splitter when it was constructed with mrizky as its parent. Adding it
    // again after dbgrdPrehled moves it to the right, so that index 0 is the cards and index 1 the
    // items, as the stretch factors and sizes below expect.
    mrizky->addWidget(dbgrdPrehled);
    mrizky->addWidget(pnlPolozky);
    mrizky->setStretchFactor(0, 0);
    mrizky->setStretchFactor(1, 1);
    // the cards grid as wide as its two columns
    mrizky->setSizes({300 + 40 + 24, 600});
    Dokonci(mrizky, {dbgrdPolozky, btnUpravitPolozku});
    connect(btnUpravitPolozku, &QPushButton::clicked, this, &TFormKartyPrehled::UpravitPolozku);
    // The index sent by the signal is dropped: UpravitPolozku works on the current row, from the
    // button as from a double click.
    connect(dbgrdPolozky, &QTableView::doubleClicked, this, &TFormKartyPrehled::UpravitPolozku);

    // The items keep the filter SQL_Polozky_Refresh took (none until then); the link only reads
    // them again.
    m_filtrPolozek = Evidence::TFiltrAktivni::Vsechny;

    // Tied to the selection model the grid has now; calling setModel on dbgrdPrehled later would
    // bring a new one, which this link does not follow.
    connect(dbgrdPrehled->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormKartyPrehled::dsPrehledRadekZmenen);

    FormCreate();
}

void TFormKartyPrehled::FormCreate() {
    NaplnKarty();
}

void TFormKartyPrehled::NaplnKarty() {
    hcKarta->Vymaz();
    // Added before the cards, so it is entry 0 and remains in the list if loading them fails.
    // ZrusFiltr relies on that position.
    hcKarta->NaplnData(QStringLiteral("všechny karty"), QStringLiteral("-1"));
    try {
        Prehled::PridejKarty(hcKarta, this);
    } catch (const EChyba& chyba) {
        Zpravy::ChybaOperace(this, QStringLiteral("Nepořadilo se připravit seznam karet."), chyba);
        return;
    }
    hcKarta->setCurrentIndex(0);
}

// Loads the cards and the items of the first one, then moves to the card PKtereID if it is above
// 0. The rollback ends with the inner block, also after an exception, so that last move does fire
// the link: for a card in row 3 the items are read for row 0 and then once more for row 3.
void TFormKartyPrehled::SQL_Refresh(int PKtereID) {
    {
        Prehled::TCekaciKurzor kurzor(this);
        // The items are reloaded here once; the link stays quiet while the cards are replaced.
        const QScopedValueRollback<bool> obnova(m_obnova, true);
        OtevriPrehled(&Evidence::PrehledKaret);
        // The widths 300 and 40 also go into the starting sizes of the splitter in the
        // constructor; change them together.
        Prehled::NastavSloupce(dbgrdPrehled,
                               {{QStringLiteral("nazev"), QStringLiteral("Název"), 300},
                                {QStringLiteral("aktivni"), QStringLiteral("Aktivní"), 40,
                                 Qt::AlignLeft | Qt::AlignVCenter, &Prehled::BezKoncovychMezer}});
        // The first card must be current before SQL_Polozky_Refresh, which reads the items for the
        // current row.
        Prehled::NastavRadek(dbgrdPrehled, 0);
        SQL_Polozky_Refresh(-1);
    }
    // Another card than the first one: the link brings its items.
    if (PKtereID > 0)
        Prehled::NastavRadek(dbgrdPrehled,
                             Prehled::NajdiRadek(dsPrehled, QStringLiteral("id_karta"), PKtereID));
}

void TFormKartyPrehled::SQL_Polozky_Refresh(int PKtereID) {
    m_filtrPolozek = Prehled::FiltrAktivni(hcAktivni);
    OtevriPolozky();
    if (PKtereID > 0)
        Prehled::NastavRadek(dbgrdPolozky,
                             Prehled::NajdiRadek(dsPolozky, QStringLiteral("id_polozka"), PKtereID));
}

void TFormKartyPrehled::OtevriPolozky() {
    {
        Prehled::TCekaciKurzor kurzor(this);
        // Emptied before the query, so that a failed one does not leave the items of another card
        // in the grid.
        dsPolozky->clear();
        // No current card (an empty card list): a null identifier matches no item.
        Prehled::OtevriDoModelu(
            Evidence::PolozkyKarty(Prehled::PoleRadku(dbgrdPrehled, QStringLiteral("id_karta")),
                                   m_filtrPolozek),
            dsPolozky);
    }
    Prehled::NastavSloupce(dbgrdPolozky, SloupcePolozek());
    Prehled::NastavRadek(dbgrdPolozky, 0);
    btnUpravitPolozku->setEnabled(dsPolozky->rowCount() > 0);
}

void TFormKartyPrehled::UpravitPolozku() {
    const QVariant id = Prehled::PoleRadku(dbgrdPolozky, QStringLiteral("id_polozka"));
    if (id.isNull())
        return; // no item to change
    const int ID = id.toInt();
    try {
        if (!EditujPolozku(ID))
            return;
        // Reloads under the filter now set in hcAktivni and looks the changed item up again by its
        // identifier.
        SQL_Polozky_Refresh(ID);
        // The measurements shown against the item's limits follow its new limits.
        if (const IRamec* ramec = Ramec())
            for (QMdiSubWindow* okno : ramec->MdiArea()->subWindowList())
                if (auto* mereni = qobject_cast<TFormMereniPrehled*>(okno->widget()))
                    mereni->ObnovPoZmenePolozky();
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

// Runs as a slot, where an exception must not escape into Qt, so a failed loading is reported
// here.
void TFormKartyPrehled::dsPrehledRadekZmenen() {
    if (m_obnova)
        return;
    try {
        OtevriPolozky();
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

void TFormKartyPrehled::ZrusFiltr() {
    TPrehledRegistru::ZrusFiltr();
    // Entry 0 is the one for all cards, put there by NaplnKarty.
    hcKarta->setCurrentIndex(0);
}
