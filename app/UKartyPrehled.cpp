#include "UKartyPrehled.h"

#include "EnterDalsi.h"
#include "HtmlCombo.h"
#include "MrizkaDelegat.h"
#include "Prehled.h"
#include "Zpravy.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QList<Prehled::TSloupec>& SloupcePolozek() {
    static const QList<Prehled::TSloupec> sloupce = {
        {QStringLiteral("nazev"), QStringLiteral("Název"), 250},
        {QStringLiteral("dolni_mez"), QStringLiteral("Dolní mez"), 65, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("horni_mez"), QStringLiteral("Horní mez"), 65, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("aktivni"), QStringLiteral("Aktivní"), 40, Qt::AlignLeft | Qt::AlignVCenter,
         &Prehled::BezKoncovychMezer},
    };
    return sloupce;
}

} // namespace

TFormKartyPrehled::TFormKartyPrehled(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormKartyPrehled"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Přehled karet a položek"));

    pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    lbl3 = new QLabel(QStringLiteral("&Filtr Aktivni:"), pnl1);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    hcAktivni = new THtmlCombo(pnl1);
    hcAktivni->setObjectName(QStringLiteral("hcAktivni"));
    lbl3->setBuddy(hcAktivni);
    lb1 = new QLabel(QStringLiteral("Karta:"), pnl1);
    lb1->setObjectName(QStringLiteral("lb1"));
    hcKarta = new THtmlCombo(pnl1);
    hcKarta->setObjectName(QStringLiteral("hcKarta"));
    hcKarta->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lb1->setBuddy(hcKarta);
    Prehled::VytvorTlacitkaFiltru(pnl1, btnFiltrovat, btnZrusFiltr, btnBtnZavrit);

    auto* radek = new QHBoxLayout(pnl1);
    radek->setContentsMargins(4, 4, 4, 4);
    radek->addWidget(lbl3);
    radek->addWidget(hcAktivni);
    radek->addSpacing(12);
    radek->addWidget(lb1);
    radek->addWidget(hcKarta);
    radek->addStretch(1);
    radek->addWidget(btnFiltrovat);
    radek->addWidget(btnZrusFiltr);
    radek->addWidget(btnBtnZavrit);

    lbl1 = new QLabel(QStringLiteral("&Tabulka:"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    dsPrehled = new QSqlQueryModel(this);
    dsPrehled->setObjectName(QStringLiteral("dsPrehled"));
    dsPolozky = new QSqlQueryModel(this);
    dsPolozky->setObjectName(QStringLiteral("dsPolozky"));
    auto* mrizky = new QSplitter(Qt::Horizontal, this);
    mrizky->setObjectName(QStringLiteral("spltMrizky"));
    mrizky->setChildrenCollapsible(false);
    dbgrdPrehled = Prehled::VytvorMrizku(mrizky, QStringLiteral("dbgrdPrehled"), dsPrehled, m_delegatPrehled);
    dbgrdPolozky = Prehled::VytvorMrizku(mrizky, QStringLiteral("dbgrdPolozky"), dsPolozky, m_delegatPolozky);
    mrizky->addWidget(dbgrdPrehled);
    mrizky->addWidget(dbgrdPolozky);
    mrizky->setStretchFactor(0, 0);
    mrizky->setStretchFactor(1, 1);
    // the cards grid as wide as its two columns
    mrizky->setSizes({300 + 40 + 24, 600});
    lbl1->setBuddy(dbgrdPrehled);

    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(2);
    svisle->addWidget(pnl1);
    svisle->addWidget(lbl1);
    svisle->addWidget(mrizky, 1);

    setTabOrder(hcAktivni, hcKarta);
    setTabOrder(hcKarta, btnFiltrovat);
    setTabOrder(btnFiltrovat, btnZrusFiltr);
    setTabOrder(btnZrusFiltr, btnBtnZavrit);
    setTabOrder(btnBtnZavrit, dbgrdPrehled);
    setTabOrder(dbgrdPrehled, dbgrdPolozky);

    // The items statement stays as SQL_Polozky_Refresh built it; the link only reruns it.
    QPolozky.SQL << QStringLiteral("SELECT *") << QStringLiteral("FROM polozka")
                 << QStringLiteral("WHERE id_karta = :id_karta") << QStringLiteral("ORDER BY nazev");

    // hcAktivniKeyPress: Enter acts as Tab; the filter takes effect only through "Filtrovat".
    TEnterDalsi::Sleduj(hcAktivni);
    connect(btnFiltrovat, &QPushButton::clicked, this, &TFormKartyPrehled::btnFiltrovatClick);
    connect(btnZrusFiltr, &QPushButton::clicked, this, &TFormKartyPrehled::btnZrusFiltrClick);
    connect(btnBtnZavrit, &QPushButton::clicked, this, &TFormKartyPrehled::btnBtnZavritClick);
    connect(dbgrdPrehled->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormKartyPrehled::dsPrehledRadekZmenen);

    FormCreate();
}

void TFormKartyPrehled::FormCreate() {
    Prehled::NaplnFiltrAktivni(hcAktivni);
    NaplnKarty();
}

void TFormKartyPrehled::NaplnKarty() {
    hcKarta->Vymaz();
    hcKarta->NaplnData(QStringLiteral("všechny karty"), QStringLiteral("-1"));
    try {
        Prehled::PridejKarty(hcKarta, this);
    } catch (const EChyba& chyba) {
        Zpravy::Upozorneni(this, QStringLiteral("Nepořadilo se připravit seznam karet."));
        Zpravy::ChybaDetail(this, chyba);
        return;
    }
    hcKarta->setCurrentIndex(0);
}

void TFormKartyPrehled::SQL_Refresh(int PKtereID) {
    {
        Prehled::TCekaciKurzor kurzor(this);
        // The items are reloaded here once; the link stays quiet while the cards are replaced.
        const QScopedValueRollback<bool> obnova(m_obnova, true);
        dsPrehled->clear();
        QPrehled.Zavri();
        QPrehled.SQL.clear();
        QPrehled.SQL << QStringLiteral("SELECT *") << QStringLiteral("FROM karta")
                     << QStringLiteral("WHERE id_karta > 0");
        Prehled::PridejRadekFiltru(QPrehled.SQL, hcAktivni);
        QPrehled.SQL << QStringLiteral("ORDER BY nazev");
        QPrehled.VymazParametry();
        Prehled::OtevriDoModelu(QPrehled, dsPrehled);
        Prehled::NastavSloupce(dbgrdPrehled, dsPrehled, m_delegatPrehled,
                               {{QStringLiteral("nazev"), QStringLiteral("Název"), 300},
                                {QStringLiteral("aktivni"), QStringLiteral("Aktivní"), 40,
                                 Qt::AlignLeft | Qt::AlignVCenter, &Prehled::BezKoncovychMezer}});
        Prehled::NastavRadek(dbgrdPrehled, 0);
        SQL_Polozky_Refresh(-1);
    }
    // Another card than the first one: the link brings its items.
    if (PKtereID > 0)
        Prehled::NastavRadek(dbgrdPrehled,
                             Prehled::NajdiRadek(dsPrehled, QStringLiteral("id_karta"), PKtereID));
}

void TFormKartyPrehled::SQL_Polozky_Refresh(int PKtereID) {
    QPolozky.SQL.clear();
    QPolozky.SQL << QStringLiteral("SELECT *") << QStringLiteral("FROM polozka")
                 << QStringLiteral("WHERE id_karta = :id_karta");
    Prehled::PridejRadekFiltru(QPolozky.SQL, hcAktivni);
    QPolozky.SQL << QStringLiteral("ORDER BY nazev");
    OtevriPolozky();
    if (PKtereID > 0)
        Prehled::NastavRadek(dbgrdPolozky,
                             Prehled::NajdiRadek(dsPolozky, QStringLiteral("id_polozka"), PKtereID));
    const QSqlRecord zaznam = dsPolozky->record();
    m_delegatPolozky->NastavFormat(zaznam.indexOf(QStringLiteral("dolni_mez")),
                                   &TMrizkaDelegat::FormatujDesetiny);
    m_delegatPolozky->NastavFormat(zaznam.indexOf(QStringLiteral("horni_mez")),
                                   &TMrizkaDelegat::FormatujDesetiny);
}

void TFormKartyPrehled::OtevriPolozky() {
    {
        Prehled::TCekaciKurzor kurzor(this);
        dsPolozky->clear();
        QPolozky.Zavri();
        // No current card (an empty card list): a null identifier matches no item.
        const QVariant karta = Prehled::PoleRadku(dbgrdPrehled, QStringLiteral("id_karta"));
        QPolozky.VymazParametry();
        QPolozky.NastavParam(QStringLiteral("id_karta"),
                             karta.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(karta.toInt()));
        Prehled::OtevriDoModelu(QPolozky, dsPolozky);
    }
    Prehled::NastavSloupce(dbgrdPolozky, dsPolozky, m_delegatPolozky, SloupcePolozek());
    Prehled::NastavRadek(dbgrdPolozky, 0);
}

void TFormKartyPrehled::dsPrehledRadekZmenen() {
    if (!m_obnova)
        OtevriPolozky();
}

void TFormKartyPrehled::btnFiltrovatClick() {
    SQL_Refresh(-1);
}

void TFormKartyPrehled::btnZrusFiltrClick() {
    hcAktivni->setCurrentIndex(0);
    hcKarta->setCurrentIndex(0);
    SQL_Refresh(-1);
}

void TFormKartyPrehled::btnBtnZavritClick() {
    Prehled::ZavriOkno(this);
}
