#include "UOsobyPrehled.h"

#include "EnterDalsi.h"
#include "HtmlCombo.h"
#include "Ramec.h"
#include "UOsoba.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

TFormOsobyPrehled::TFormOsobyPrehled(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormOsobyPrehled"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Přehled evidovaných osob"));

    pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    lbl3 = new QLabel(QStringLiteral("&Filtr Aktivni:"), pnl1);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    hcAktivni = new THtmlCombo(pnl1);
    hcAktivni->setObjectName(QStringLiteral("hcAktivni"));
    lbl3->setBuddy(hcAktivni);
    Prehled::VytvorTlacitkaFiltru(pnl1, btnFiltrovat, btnZrusFiltr, btnBtnZavrit);

    auto* radek = new QHBoxLayout(pnl1);
    radek->setContentsMargins(4, 4, 4, 4);
    radek->addWidget(lbl3);
    radek->addWidget(hcAktivni);
    radek->addStretch(1);
    radek->addWidget(btnFiltrovat);
    radek->addWidget(btnZrusFiltr);
    radek->addWidget(btnBtnZavrit);

    lbl1 = new QLabel(QStringLiteral("&Tabulka:"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    dsPrehled = new QSqlQueryModel(this);
    dsPrehled->setObjectName(QStringLiteral("dsPrehled"));
    dbgrdPrehled = Prehled::VytvorMrizku(this, QStringLiteral("dbgrdPrehled"), dsPrehled, m_delegat);
    lbl1->setBuddy(dbgrdPrehled);

    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(2);
    svisle->addWidget(pnl1);
    svisle->addWidget(lbl1);
    svisle->addWidget(dbgrdPrehled, 1);

    setTabOrder(hcAktivni, btnFiltrovat);
    setTabOrder(btnFiltrovat, btnZrusFiltr);
    setTabOrder(btnZrusFiltr, btnBtnZavrit);
    setTabOrder(btnBtnZavrit, dbgrdPrehled);

    // hcAktivniKeyPress: Enter acts as Tab; the filter takes effect only through "Filtrovat".
    TEnterDalsi::Sleduj(hcAktivni);
    connect(btnFiltrovat, &QPushButton::clicked, this, &TFormOsobyPrehled::btnFiltrovatClick);
    connect(btnZrusFiltr, &QPushButton::clicked, this, &TFormOsobyPrehled::btnZrusFiltrClick);
    connect(btnBtnZavrit, &QPushButton::clicked, this, &TFormOsobyPrehled::btnBtnZavritClick);

    FormCreate();
}

TFormOsobyPrehled::~TFormOsobyPrehled() {
    // Freed without a close (the main window going away): the command must not outlive the window.
    FormClose();
}

void TFormOsobyPrehled::FormCreate() {
    Prehled::NaplnFiltrAktivni(hcAktivni);
    if (QAction* akce = Ramec() ? Ramec()->Akce(QStringLiteral("actOsoba_Editovat")) : nullptr) {
        m_actEditovat = akce;
        m_vazbaEditovat =
            connect(m_actEditovat, &QAction::triggered, this, &TFormOsobyPrehled::EditujVybranouOsobu);
    }
}

void TFormOsobyPrehled::FormClose() {
    if (!m_actEditovat)
        return;
    disconnect(m_vazbaEditovat);
    m_actEditovat->setEnabled(false);
    m_actEditovat = nullptr;
}

void TFormOsobyPrehled::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TFormOsobyPrehled::SQL_Refresh(int PKtereID) {
    {
        Prehled::TCekaciKurzor kurzor(this);
        // The grid is empty while the statement runs, and stays so when it fails.
        dsPrehled->clear();
        QPrehled.Zavri();
        QPrehled.SQL.clear();
        QPrehled.SQL << QStringLiteral("SELECT *") << QStringLiteral("FROM osoba")
                     << QStringLiteral("WHERE id_osoba > 0");
        Prehled::PridejRadekFiltru(QPrehled.SQL, hcAktivni);
        QPrehled.SQL << QStringLiteral("ORDER BY jmeno");
        QPrehled.VymazParametry();
        Prehled::OtevriDoModelu(QPrehled, dsPrehled);
    }
    Prehled::NastavSloupce(dbgrdPrehled, dsPrehled, m_delegat,
                           {{QStringLiteral("jmeno"), QStringLiteral("Jméno"), 200},
                            {QStringLiteral("aktivni"), QStringLiteral("Aktivní"), 40,
                             Qt::AlignLeft | Qt::AlignVCenter, &Prehled::BezKoncovychMezer}});
    Prehled::NastavRadek(dbgrdPrehled,
                         PKtereID > 0 ? Prehled::NajdiRadek(dsPrehled, QStringLiteral("id_osoba"), PKtereID)
                                      : 0);
    if (m_actEditovat)
        m_actEditovat->setEnabled(dsPrehled->rowCount() > 0);
}

void TFormOsobyPrehled::EditujVybranouOsobu() {
    const QVariant id = Prehled::PoleRadku(dbgrdPrehled, QStringLiteral("id_osoba"));
    if (id.isNull())
        return; // no row to edit
    const int ID = id.toInt();
    if (EditujOsobu(ID))
        SQL_Refresh(ID);
}

void TFormOsobyPrehled::btnFiltrovatClick() {
    SQL_Refresh(-1);
}

void TFormOsobyPrehled::btnZrusFiltrClick() {
    hcAktivni->setCurrentIndex(0);
    SQL_Refresh(-1);
}

void TFormOsobyPrehled::btnBtnZavritClick() {
    Prehled::ZavriOkno(this);
}
