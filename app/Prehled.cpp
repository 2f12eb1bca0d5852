/*
 * Holds the steps the overview windows share: filling filter lists, showing a query in a read-only
 * grid, finding and selecting rows, and placing, showing and closing the window. A query result
 * goes through OtevriDoModelu into a QSqlQueryModel and from there through the grid's own
 * TMrizkaModel to the view. VytvorMrizku has to build the grid first, because NastavSloupce and
 * PoleRadku look for that model and do nothing, or return null, without it. The functions keep no
 * state themselves; it lives in the widgets and models passed to them.
 */
#include "Prehled.h"

#include "Formaty.h"
#include "HtmlCombo.h"
#include "MrizkaDelegat.h"
#include "MrizkaModel.h"
#include "Ramec.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>

namespace {

// Appends to the list without clearing it, so entries the caller added earlier stay in front.
void Pridej(THtmlCombo* seznam, QWidget* okno, QList<Evidence::TVolba> (*nacti)()) {
    QList<Evidence::TVolba> volby;
    {
        // The inner block ends the wait cursor as soon as the rows are read, and also when nacti
        // throws; the list is then still untouched.
        const Prehled::TCekaciKurzor kurzor(okno);
        volby = nacti();
    }
    for (const Evidence::TVolba& v : volby)
        seznam->NaplnData(v.text, QString::number(v.id));
}

} // namespace

namespace Prehled {

// Clearing first lets it be called again without doubled entries. The order of the three entries
// is fixed by FiltrAktivni, which decides by position and not by the stored letter.
void NaplnFiltrAktivni(THtmlCombo* hcAktivni) {
    hcAktivni->Vymaz();
    hcAktivni->NaplnData(QStringLiteral("Aktivní"), QStringLiteral("A"));
    hcAktivni->NaplnData(QStringLiteral("Neaktivní"), QStringLiteral("N"));
    hcAktivni->NaplnData(QStringLiteral("Všechny"), QStringLiteral("V"));
    hcAktivni->setCurrentIndex(0);
}

Evidence::TFiltrAktivni FiltrAktivni(const THtmlCombo* hcAktivni) {
    switch (hcAktivni->currentIndex()) {
    case 0:
        return Evidence::TFiltrAktivni::Aktivni;
    case 1:
        return Evidence::TFiltrAktivni::Neaktivni;
    // Covers position 2 and also -1, a list with nothing selected, so without a choice no row is
    // filtered out.
    default:
        return Evidence::TFiltrAktivni::Vsechny;
    }
}

void OtevriDoModelu(QSqlQuery vysledek, QSqlQueryModel* model) {
    model->setQuery(std::move(vysledek));
    // The model does not throw on a failed query, it only records the error, so the error is
    // turned into an exception here.
    if (model->lastError().isValid())
        throw Databaze::ChybaZ(model->lastError());
}

void PridejOsoby(THtmlCombo* seznam, QWidget* okno) {
    Pridej(seznam, okno, &Evidence::AktivniOsoby);
}

void PridejKarty(THtmlCombo* seznam, QWidget* okno) {
    Pridej(seznam, okno, &Evidence::AktivniKarty);
}

void VytvorTlacitkaFiltru(QWidget* panel, QPushButton*& btnFiltrovat, QPushButton*& btnZrusFiltr,
                          QPushButton*& btnBtnZavrit) {
    btnFiltrovat = new QPushButton(QStringLiteral("Filtrov&at"), panel);
    btnFiltrovat->setObjectName(QStringLiteral("btnFiltrovat"));
    btnZrusFiltr = new QPushButton(QStringLiteral("Zruš filtr"), panel);
    btnZrusFiltr->setObjectName(QStringLiteral("btnZrusFiltr"));
    btnBtnZavrit = new QPushButton(panel->style()->standardIcon(QStyle::SP_DialogCloseButton),
                                   QStringLiteral("&Zavřít"), panel);
    btnBtnZavrit->setObjectName(QStringLiteral("btnBtnZavrit"));
}

QTableView* VytvorMrizku(QWidget* rodic, const QString& jmeno, QAbstractItemModel* zdroj) {
    auto* grid = new QTableView(rodic);
    grid->setObjectName(jmeno);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    // rows as compact as a line of text
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // The model and the delegate get the grid as parent and go with it, since neither setModel nor
    // setItemDelegate takes ownership.
    auto* model = new TMrizkaModel(grid);
    model->setObjectName(jmeno + QStringLiteral("Model"));
    model->setSourceModel(zdroj);
    grid->setModel(model);
    grid->setItemDelegate(new TMrizkaDelegat(grid));
    // A reset of the model (every new query) forgets the widths of the header's sections.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, model] {
        // The columns are read at each reset and not captured, so the widths follow the latest
        // NastavSloupce.
        const QList<TSloupec>& sloupce = model->Sloupce();
        for (int c = 0; c < sloupce.size(); ++c)
            grid->setColumnWidth(c, SirkaSloupce(grid, sloupce[c]));
    });
    return grid;
}

// The cast gives null for a grid with another kind of model or with none, which callers have to
// check.
TMrizkaModel* ModelMrizky(const QTableView* grid) {
    return qobject_cast<TMrizkaModel*>(grid->model());
}

void NastavSloupce(QTableView* grid, const QList<TSloupec>& sloupce) {
    if (TMrizkaModel* model = ModelMrizky(grid))
        model->NastavSloupce(sloupce);
}

// Takes the largest of the design width, the title's width and the sample text's width. With a
// design width of 80, a title needing 95 and a sample of 90 plus a margin of 12, the column gets
// 102.
int SirkaSloupce(const QTableView* grid, const TSloupec& sloupec) {
    // The title as the header draws it, with the style's margins.
    const QHeaderView* hlavicka = grid->horizontalHeader();
    QStyleOptionHeader volby;
    volby.initFrom(hlavicka);
    // measured in bold, as the header measures its own sections (a style may draw a title bold)
    QFont pismo = hlavicka->font();
    pismo.setBold(true);
    volby.fontMetrics = QFontMetrics(pismo);
    volby.text = sloupec.titulek;
    volby.textAlignment = sloupec.zarovnani;
    int sirka = std::max(
        sloupec.sirka,
        hlavicka->style()->sizeFromContents(QStyle::CT_HeaderSection, &volby, QSize(), hlavicka).width());
    if (!sloupec.vzor.isEmpty()) {
        // Room on both sides of the text, as the style keeps it around an item, and 6 pixels more:
        // a focus margin of 2 gives 2 * (2 + 1) + 6 = 12.
        const int okraj =
            2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 6;
        sirka = std::max(sirka, grid->fontMetrics().horizontalAdvance(sloupec.vzor) + okraj);
    }
    return sirka;
}

QString BezKoncovychMezer(const QVariant& hodnota) {
    return Formaty::BezKoncovychMezer(hodnota.toString());
}

void NactiVse(QSqlQueryModel* model) {
    while (model->canFetchMore())
        model->fetchMore();
}

// Returns the first match; an unknown field gives -1 before any further row is fetched.
int NajdiRadek(QSqlQueryModel* model, const QString& pole, int id) {
    const int sloupec = model->record().indexOf(pole);
    if (sloupec < 0)
        return -1;
    // rowCount counts only the rows fetched so far, so without this a match further down would be
    // missed.
    NactiVse(model);
    for (int r = 0; r < model->rowCount(); ++r) {
        const QVariant hodnota = model->data(model->index(r, sloupec));
        // A null converts to 0, so without the null test it would pass for the identifier 0.
        if (!hodnota.isNull() && hodnota.toInt() == id)
            return r;
    }
    return -1;
}

void NastavRadek(QTableView* grid, int radek) {
    QAbstractItemModel* model = grid->model();
    // With no rows the current index is cleared, and PoleRadku then returns null.
    if (model->rowCount() == 0) {
        grid->setCurrentIndex(QModelIndex());
        return;
    }
    // Once there are rows, one is always made current: -1, as NajdiRadek returns it for no match,
    // becomes row 0.
    if (radek < 0 || radek >= model->rowCount())
        radek = 0;
    // the first shown column, so the current cell is a visible one
    const int sloupec = grid->horizontalHeader()->logicalIndex(0);
    // logicalIndex gives -1 when the header has no sections; column 0 is then asked for instead.
    const QModelIndex index = model->index(radek, sloupec < 0 ? 0 : sloupec);
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
}

// The value comes from the model by field name, so it does not depend on which column the current
// cell is in.
QVariant PoleRadku(const QTableView* grid, const QString& pole) {
    const QModelIndex aktualni = grid->currentIndex();
    const TMrizkaModel* model = ModelMrizky(grid);
    if (!aktualni.isValid() || !model)
        return {};
    return model->Pole(aktualni.row(), pole);
}

void ZavriOkno(QWidget* form) {
    // Inside the main window the sub-window frame closes (and is freed) together with the form.
    if (auto* ram = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        ram->close();
    else
        form->close();
}

void Umisti(IRamec* ramec, QWidget* form) {
    // Hidden explicitly: a child only added would also appear whenever the main window is shown.
    ramec->PridejOkno(form)->hide();
}

// Only a hidden child is maximized; one already on screen keeps the size the user gave it. A form
// without a sub-window frame is simply shown as a window of its own.
void Zobraz(QWidget* form) {
    if (auto* ram = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        if (ram->isHidden())
            ram->showMaximized();
        else
            ram->show();
        if (QMdiArea* plocha = ram->mdiArea())
            plocha->setActiveSubWindow(ram);
        ram->raise();
    } else {
        // Raising as well matters for a window already open behind others, where show alone
        // changes nothing.
        form->show();
        form->raise();
    }
}

} // namespace Prehled
