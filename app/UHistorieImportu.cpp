/*
 * Shows the logged import runs as a table above a read-only text with the details of the selected
 * run. The constructor only builds and connects the widgets; Obnov() fills them, so the table
 * stays empty until it is called. Obnov() keeps the runs in m_behy and adds one table row per run
 * in the same order, so a row number is also the index of its run. Each change of the current row
 * leads to ZobrazPodrobnosti(), which uses that index. Sorting or filtering the table would break
 * this link.
 */
#include "UHistorieImportu.h"

#include "Ikony.h"
#include "Prehled.h"
#include "Pristupnost.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TFormHistorieImportu::TFormHistorieImportu(const QString& slozka, QWidget* parent)
    : QWidget(parent), m_slozka(slozka) {
    setObjectName(QStringLiteral("FormHistorieImportu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Historie importů"));
    setWindowIcon(IkonaAkce(QStringLiteral("actMereni_Historie")));

    splDeleni = new QSplitter(Qt::Vertical, this);
    splDeleni->setObjectName(QStringLiteral("splDeleni"));
    // Neither half can be dragged down to nothing, so the list and the details both stay in view.
    splDeleni->setChildrenCollapsible(false);

    // The labels' letters are none of the ribbon's "Měření" page, so Alt+letter reaches them at once.
    auto* horni = new QWidget(splDeleni);
    lblBehy = new QLabel(QStringLiteral("&Seznam importů:"), horni);
    lblBehy->setObjectName(QStringLiteral("lblBehy"));
    mdlBehy = new QStandardItemModel(0, 6, this);
    mdlBehy->setObjectName(QStringLiteral("mdlBehy"));
    mdlBehy->setHorizontalHeaderLabels({QStringLiteral("Začátek"), QStringLiteral("Archiv"),
                                        QStringLiteral("Stránky"), QStringLiteral("Uloženo"),
                                        QStringLiteral("Neuloženo"), QStringLiteral("Výsledek")});
    tvBehy = new QTableView(horni);
    tvBehy->setObjectName(QStringLiteral("tvBehy"));
    // setModel() gives the view a new selection model, so the currentRowChanged connection further
    // down has to come after it.
    tvBehy->setModel(mdlBehy);
    tvBehy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvBehy->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvBehy->setSelectionMode(QAbstractItemView::SingleSelection);
    tvBehy->setAlternatingRowColors(true);
    tvBehy->setTabKeyNavigation(false); // Tab leaves the grid for the details
    tvBehy->verticalHeader()->hide();
    tvBehy->horizontalHeader()->setStretchLastSection(true);
    lblBehy->setBuddy(tvBehy);
    auto* svisleHorni = new QVBoxLayout(horni);
    svisleHorni->setContentsMargins(0, 0, 0, 0);
    svisleHorni->addWidget(lblBehy);
    svisleHorni->addWidget(tvBehy, 1);

    auto* dolni = new QWidget(splDeleni);
    lblPodrobnosti = new QLabel(QStringLiteral("Podro&bnosti:"), dolni);
    lblPodrobnosti->setObjectName(QStringLiteral("lblPodrobnosti"));
    memPodrobnosti = new QPlainTextEdit(dolni);
    memPodrobnosti->setObjectName(QStringLiteral("memPodrobnosti"));
    // setReadOnly() replaces the text interaction flags with its own, so it has to run before
    // setTextInteractionFlags() adds selection by keyboard.
    memPodrobnosti->setReadOnly(true);
    memPodrobnosti->setTabChangesFocus(true);
    // Read-only, but a keyboard user still moves through the text and copies from it.
    memPodrobnosti->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    memPodrobnosti->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lblPodrobnosti->setBuddy(memPodrobnosti);
    auto* svisleDolni = new QVBoxLayout(dolni);
    svisleDolni->setContentsMargins(0, 0, 0, 0);
    svisleDolni->addWidget(lblPodrobnosti);
    svisleDolni->addWidget(memPodrobnosti, 1);
    splDeleni->setStretchFactor(0, 1);
    splDeleni->setStretchFactor(1, 1);

    btnObnovit = new QPushButton(QStringLiteral("N&ačíst znovu"), this);
    btnObnovit->setObjectName(QStringLiteral("btnObnovit"));
    btnZavrit = new QPushButton(QStringLiteral("&Zavřít"), this);
    btnZavrit->setObjectName(QStringLiteral("btnZavrit"));
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    tlacitka->addWidget(btnObnovit);
    tlacitka->addWidget(btnZavrit);

    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(4, 4, 4, 4);
    svisle->addWidget(splDeleni, 1);
    svisle->addLayout(tlacitka);

    setTabOrder(tvBehy, memPodrobnosti);
    setTabOrder(memPodrobnosti, btnObnovit);
    setTabOrder(btnObnovit, btnZavrit);
    Pristupnost::PojmenujPodlePopisku(this);

    connect(tvBehy->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormHistorieImportu::ZobrazPodrobnosti);
    connect(btnObnovit, &QPushButton::clicked, this, &TFormHistorieImportu::Obnov);
    connect(btnZavrit, &QPushButton::clicked, this, [this] { Prehled::ZavriOkno(this); });
}

// Rows are added in the order of m_behy and nothing is sorted here, so row 0 is the first run that
// Nacti() returned. The list is replaced before the old rows go, and removing them may move the
// current row; ZobrazPodrobnosti() therefore checks its index against the new list.
void TFormHistorieImportu::Obnov() {
    m_behy = TProtokolImportu::Nacti(m_slozka);
    mdlBehy->removeRows(0, mdlBehy->rowCount());
    for (const TBehProtokolu& b : std::as_const(m_behy)) {
        // The pages column shows the logged pages against the run's total: 3 entries in b.stranky
        // with b.stranek 5 give "3 z 5".
        QList<QStandardItem*> radek{
            new QStandardItem(b.zacatek.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
            new QStandardItem(QFileInfo(b.archiv).fileName()),
            new QStandardItem(QStringLiteral("%1 z %2").arg(b.stranky.size()).arg(b.stranek)),
            new QStandardItem(QString::number(b.Ulozene())),
            new QStandardItem(QString::number(b.Odmitnute())),
            new QStandardItem(TextStavu(b.stav))};
        // The cell holds the bare file name, so the full path stays reachable as a tooltip.
        radek[1]->setToolTip(b.archiv);
        for (int i = 2; i <= 4; ++i)
            radek[i]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mdlBehy->appendRow(radek); // the model owns the items
    }
    tvBehy->resizeColumnsToContents();
    // Selecting the first row fires currentRowChanged and so fills the details. With no runs there
    // is no row to select, and only the direct call below puts the "no import yet" text in place.
    if (mdlBehy->rowCount() > 0)
        tvBehy->setCurrentIndex(mdlBehy->index(0, 0));
    ZobrazPodrobnosti();
}

// Without a current row currentIndex() is invalid and its row is -1. The text then depends on the
// list: a message when no run is logged, an empty field when runs exist but none is selected.
void TFormHistorieImportu::ZobrazPodrobnosti() {
    const int radek = tvBehy->currentIndex().row();
    if (radek < 0 || radek >= m_behy.size()) {
        memPodrobnosti->setPlainText(m_behy.isEmpty() ? QStringLiteral("Žádný import zatím nebyl zaznamenán.")
                                                      : QString());
        return;
    }
    memPodrobnosti->setPlainText(PopisBehu(m_behy.at(radek)));
}
