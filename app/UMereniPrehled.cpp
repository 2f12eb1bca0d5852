#include "UMereniPrehled.h"

#include "DateEdit.h"
#include "EnterDalsi.h"
#include "FormatMez.h"
#include "Formaty.h"
#include "HtmlCombo.h"
#include "Ikony.h"
#include "KodovaniDB.h"
#include "MrizkaDelegat.h"
#include "Nastaveni.h"
#include "Prehled.h"
#include "Pristupnost.h"
#include "Ramec.h"
#include "SdileneDotazy.h"
#include "TrendGraf.h"
#include "UGraf.h"
#include "Vysledky.h"
#include "Zpravy.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using Prehled::TCekaciKurzor;

namespace {

// The width that shows every column of the grid whole, with its frame and a vertical scroll bar.
int SirkaMrizky(const QTableView* grid) {
    int sirka = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    if (const TMrizkaModel* model = Prehled::ModelMrizky(grid))
        for (const Prehled::TSloupec& s : model->Definice())
            sirka += Prehled::SirkaSloupce(grid, s);
    return sirka;
}

const QVariant NullInt{QMetaType::fromType<int>()};

// Setting with the widths of the items and the values grid ("420,270"), once the user has set them.
const QString NastaveniRozdeleni = QStringLiteral("prehled_mereni_rozdeleni");

} // namespace

TFormMereniPrehled::TFormMereniPrehled(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormMereniPrehled"));
    setWindowTitle(QStringLiteral("Přehled měření"));
    setWindowIcon(IkonaAkce(QStringLiteral("actMereni_Prehled")));

    // --- filter panel ------------------------------------------------------------------------
    auto* pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto* lblOsoba = new QLabel(QStringLiteral("&Filtr Osoba:"), pnl1);
    lblOsoba->setObjectName(QStringLiteral("lblOsoba"));
    hcOsoba = new THtmlCombo(pnl1);
    hcOsoba->setObjectName(QStringLiteral("hcOsoba"));
    hcOsoba->setMinimumContentsLength(20);
    hcOsoba->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // hcOsobaKeyPress: Enter moves on to the next control and goes no further.
    TEnterDalsi::Sleduj(hcOsoba);
    lblOsoba->setBuddy(hcOsoba);

    auto* lblKarta = new QLabel(QStringLiteral("Karta:"), pnl1);
    lblKarta->setObjectName(QStringLiteral("lblKarta"));
    hcKarta = new THtmlCombo(pnl1);
    hcKarta->setObjectName(QStringLiteral("hcKarta"));
    hcKarta->setMinimumContentsLength(20);
    hcKarta->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblKarta->setBuddy(hcKarta);

    auto* lblDatumOd = new QLabel(QStringLiteral("Datum měření od:"), pnl1);
    lblDatumOd->setObjectName(QStringLiteral("lblDatumOd"));
    datum_od = new TDateEdit(pnl1);
    datum_od->setObjectName(QStringLiteral("datum_od"));
    lblDatumOd->setBuddy(datum_od);

    auto* lblDatumDo = new QLabel(QStringLiteral("Datum měření do:"), pnl1);
    lblDatumDo->setObjectName(QStringLiteral("lblDatumDo"));
    datum_do = new TDateEdit(pnl1);
    datum_do->setObjectName(QStringLiteral("datum_do"));
    lblDatumDo->setBuddy(datum_do);

    Prehled::VytvorTlacitkaFiltru(pnl1, btnFiltrovat, btnZrusFiltr, btnBtnZavrit);

    // Two rows, so the panel fits a main window of 1024 pixels: the choice of person and card with
    // the buttons at the right, the date range below.
    auto* filtr = new QGridLayout(pnl1);
    filtr->setContentsMargins(6, 6, 6, 4);
    filtr->setHorizontalSpacing(6);
    filtr->setVerticalSpacing(4);
    filtr->addWidget(lblOsoba, 0, 0);
    filtr->addWidget(hcOsoba, 0, 1);
    filtr->addWidget(lblKarta, 0, 2);
    filtr->addWidget(hcKarta, 0, 3);
    filtr->addWidget(lblDatumOd, 1, 0);
    filtr->addWidget(datum_od, 1, 1, Qt::AlignLeft);
    filtr->addWidget(lblDatumDo, 1, 2);
    filtr->addWidget(datum_do, 1, 3, Qt::AlignLeft);
    filtr->setColumnStretch(4, 1);
    filtr->addWidget(btnFiltrovat, 0, 5);
    filtr->addWidget(btnZrusFiltr, 0, 6);
    filtr->addWidget(btnBtnZavrit, 0, 7);
    // The date entries show the whole "dd.mm.yyyy".
    for (TDateEdit* d : {datum_od, datum_do})
        d->Editor()->setMinimumWidth(
            d->Editor()->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12);

    // --- items, values, chart ----------------------------------------------------------------
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);

    auto* pnlPrehled = new QWidget(m_splitter);
    pnlPrehled->setObjectName(QStringLiteral("pnlPrehled"));
    auto* lbl1 = new QLabel(QStringLiteral("&Tabulka:"), pnlPrehled);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    dsPrehled = new QSqlQueryModel(this);
    dsPrehled->setObjectName(QStringLiteral("dsPrehled"));
    dbgrdPrehled = Prehled::VytvorMrizku(pnlPrehled, QStringLiteral("dbgrdPrehled"), dsPrehled);
    lbl1->setBuddy(dbgrdPrehled);
    auto* svislePrehled = new QVBoxLayout(pnlPrehled);
    svislePrehled->setContentsMargins(6, 0, 0, 6);
    svislePrehled->setSpacing(2);
    svislePrehled->addWidget(lbl1);
    svislePrehled->addWidget(dbgrdPrehled, 1);

    dsHodnoty = new QSqlQueryModel(this);
    dsHodnoty->setObjectName(QStringLiteral("dsHodnoty"));
    dbgrdHodnoty = Prehled::VytvorMrizku(m_splitter, QStringLiteral("dbgrdHodnoty"), dsHodnoty);
    cht1 = new TTrendGraf(m_splitter);
    cht1->setObjectName(QStringLiteral("cht1"));
    // Ctrl+PgDn / Ctrl+PgUp page the legend wherever the focus is inside this window.
    cht1->PridejZkratkyDo(this);

    m_splitter->addWidget(pnlPrehled);
    m_splitter->addWidget(dbgrdHodnoty);
    m_splitter->addWidget(cht1);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setStretchFactor(2, 1);

    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(0);
    svisle->addWidget(pnl1);
    svisle->addWidget(m_splitter, 1);

    NastavSloupcePrehledu();
    NastavSloupceHodnot();

    // The widths the user gave the two grids last time (the chart takes the rest).
    for (const QString& s : Nastaveni::Retezec(NastaveniRozdeleni).split(QLatin1Char(',')))
        if (const int n = s.toInt(); n > 0)
            m_ulozeneSirky << n;
    if (m_ulozeneSirky.size() < 2)
        m_ulozeneSirky.clear();
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        // what the user chose, kept for the next time whatever the window's size is then
        m_splitterPosunut = true;
        m_ulozeneSirky = m_splitter->sizes().mid(0, 2);
    });

    connect(btnFiltrovat, &QPushButton::clicked, this, &TFormMereniPrehled::btnFiltrovatClick);
    connect(btnZrusFiltr, &QPushButton::clicked, this, &TFormMereniPrehled::btnZrusFiltrClick);
    connect(btnBtnZavrit, &QPushButton::clicked, this, &TFormMereniPrehled::btnBtnZavritClick);
    connect(dbgrdPrehled, &QTableView::doubleClicked, this, &TFormMereniPrehled::dbgrdPrehledDblClick);
    connect(dbgrdPrehled->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormMereniPrehled::dsPrehledDataChange);

    resize(1000, 600);
    // Entries are announced by their labels (the lists, too, not by their current entry).
    Pristupnost::PojmenujPodlePopisku(this);
    FormCreate();
}

TFormMereniPrehled::~TFormMereniPrehled() {
    // Freed without a close (the main window going away): the lent commands still go back.
    FormClose();
}

void TFormMereniPrehled::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Until the user drags a splitter, both grids keep the width that shows their columns whole
    // (or the widths the user gave them in an earlier run) and the chart takes the rest.
    if (m_splitterPosunut)
        return;
    const int prehled = m_ulozeneSirky.isEmpty() ? 6 + SirkaMrizky(dbgrdPrehled) : m_ulozeneSirky[0];
    const int hodnoty = m_ulozeneSirky.isEmpty() ? SirkaMrizky(dbgrdHodnoty) : m_ulozeneSirky[1];
    const int zbytek = m_splitter->width() - prehled - hodnoty - 2 * m_splitter->handleWidth();
    m_splitter->setSizes({prehled, hodnoty, std::max(zbytek, 0)});
}

// --- creation and closing ----------------------------------------------------------------------

void TFormMereniPrehled::FormCreate() {
    // 1.
    NaplnOsoby();
    NaplnKarty();
    // 2.
    const int rok = QDate::currentDate().year();
    datum_od->SetDate(QDate(rok, 1, 1));
    datum_do->SetDate(QDate(rok, 12, 31));
    // 3. The three others get their state from the next rebuild of the values.
    // The frame lends its commands while the overview is open.
    if (const IRamec* ramec = Ramec()) {
        const char* const jmena[PocetAkci] = {"actGraf_V_Okne",     "actVymaz_Hodnoty", "actVymaz_Mereni",
                                              "actMereni_Poznamka", "actExport_Graf",   "actExport_Hodnoty",
                                              "actExport_Polozky",  "actExport_Zprava", "actExport_Tisk"};
        void (TFormMereniPrehled::*const obsluhy[PocetAkci])() = {
            &TFormMereniPrehled::GrafVOkne,       &TFormMereniPrehled::VymazHodnotu,
            &TFormMereniPrehled::VymazMereni,     &TFormMereniPrehled::UpravPoznamku,
            &TFormMereniPrehled::GrafJakoObrazek, &TFormMereniPrehled::HodnotyDoCsv,
            &TFormMereniPrehled::PolozkyDoCsv,    &TFormMereniPrehled::ZpravaPdf,
            &TFormMereniPrehled::TiskZpravy};
        for (int i = 0; i < PocetAkci; ++i) {
            m_akce[i] = ramec->Akce(QLatin1String(jmena[i]));
            if (m_akce[i])
                m_spojeni[i] = connect(m_akce[i], &QAction::triggered, this, obsluhy[i]);
        }
        if (m_akce[0])
            m_akce[0]->setEnabled(false);
    }
    // 4.
    cht1->Vymaz();
}

void TFormMereniPrehled::FormClose() {
    if (m_zavreno)
        return;
    m_zavreno = true;
    if (m_splitterPosunut) {
        QStringList sirky;
        for (int s : std::as_const(m_ulozeneSirky))
            sirky << QString::number(s);
        Nastaveni::ZapisRetezec(NastaveniRozdeleni, sirky.join(QLatin1Char(',')));
    }
    for (auto& spojeni : m_spojeni)
        disconnect(spojeni);
    NastavAkce(false);
    QPrehled.Zavri();
    QHodnoty.Zavri();
    QVyvoj.Zavri();
    QVyber.Zavri();
}

void TFormMereniPrehled::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TFormMereniPrehled::NastavAkce(bool povolit) {
    for (const QPointer<QAction>& a : m_akce)
        if (a)
            a->setEnabled(povolit);
}

// --- filter lists --------------------------------------------------------------------------------

void TFormMereniPrehled::NaplnOsoby() {
    hcOsoba->Vymaz();
    try {
        Prehled::PridejOsoby(hcOsoba, this);
        if (hcOsoba->count() > 0)
            hcOsoba->setCurrentIndex(0);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepořadilo se připravit seznam osob ."), chyba);
    }
}

void TFormMereniPrehled::NaplnKarty() {
    hcKarta->Vymaz();
    hcKarta->NaplnData(QStringLiteral("všechny karty"), QStringLiteral("-1"));
    try {
        Prehled::PridejKarty(hcKarta, this);
        hcKarta->setCurrentIndex(0);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepořadilo se připravit seznam karet."), chyba);
    }
}

// --- rebuilding the queries ----------------------------------------------------------------------

void TFormMereniPrehled::SQL_Refresh(int) {
    const TCekaciKurzor kurzor(this);
    PrevezmiFiltr();
    // The same text keeps its prepared statement.
    QPrehled.SQL.clear();
    QPrehled.VymazParametry();
    m_karta = NullInt;
    m_nazevKarty = QStringLiteral("všechny karty");
    if (hcKarta->currentIndex() > 0) {
        QPrehled.NastavParam(QStringLiteral("PKarta"), hcKarta->Value().toInt());
        m_karta = hcKarta->Value().toInt();
        m_nazevKarty = hcKarta->currentText();
    }
    const QString karta = m_karta.isNull() ? QString() : QStringLiteral("AND K.id_karta = :PKarta");
    // Each item with the number of the person's values of the period outside its range (an item
    // without a range has none): the items, and once more for each such value, summed up. The
    // values are reached from the person's measurements, one pass whatever the number of items.
    QPrehled.SQL << QStringLiteral("SELECT kartanazev, polozkanazev, id_polozka, dolni_mez, horni_mez, "
                                   "SUM(mimo) AS mimo_normu FROM (")
                 << QStringLiteral("SELECT K.nazev as kartanazev, P.nazev as polozkanazev, P.id_polozka, "
                                   "P.dolni_mez, P.horni_mez, 0 AS mimo")
                 << QStringLiteral("FROM karta K, polozka P")
                 << QStringLiteral("WHERE P.id_karta = K.id_karta") << QStringLiteral("AND K.aktivni = 'A' ")
                 << QStringLiteral("AND P.aktivni = 'A' ") << karta << QStringLiteral("UNION ALL")
                 << QStringLiteral("SELECT K.nazev, P.nazev, P.id_polozka, P.dolni_mez, P.horni_mez, 1")
                 << QStringLiteral("FROM mereni M JOIN hodnota H ON H.id_mereni = M.id_mereni")
                 << QStringLiteral("JOIN polozka P ON P.id_polozka = H.id_polozka")
                 << QStringLiteral("JOIN karta K ON K.id_karta = P.id_karta")
                 << QStringLiteral(
                        "WHERE M.id_osoba = :POsoba AND M.datum >= :PDatumOd AND M.datum <= :PDatumDo")
                 << QStringLiteral("AND K.aktivni = 'A' AND P.aktivni = 'A' ") << karta
                 << QStringLiteral("AND (P.dolni_mez <> 0 OR P.horni_mez <> 0)")
                 << QStringLiteral("AND (H.hodnota < P.dolni_mez OR H.hodnota > P.horni_mez)")
                 << QStringLiteral(") X GROUP BY kartanazev, polozkanazev, id_polozka, dolni_mez, horni_mez")
                 << QStringLiteral("ORDER BY kartanazev, polozkanazev");
    OtevriPrehled(-1);

    SQL_Hodnoty_Refresh(-1);
}

void TFormMereniPrehled::OtevriPrehled(int idPolozka) {
    // The whole list is rebuilt here; the values follow once, after, not for every row change.
    m_sledovatPrehled = false;
    struct TObnova {
        bool& b;
        ~TObnova() { b = true; }
    } obnova{m_sledovatPrehled};

    QPrehled.NastavParam(QStringLiteral("POsoba"), m_osoba);
    QPrehled.NastavParam(QStringLiteral("PDatumOd"), m_datumOd);
    QPrehled.NastavParam(QStringLiteral("PDatumDo"), m_datumDo);
    dsPrehled->clear();
    QPrehled.Otevri();
    dsPrehled->setQuery(QPrehled.Prevezmi());
    Prehled::NastavRadek(
        dbgrdPrehled,
        idPolozka > 0 ? Prehled::NajdiRadek(dsPrehled, QStringLiteral("id_polozka"), idPolozka) : 0);
}

void TFormMereniPrehled::ObnovPocty() {
    // The values changed under the current filter: the counts of the items list follow, on the
    // same item.
    const TCekaciKurzor kurzor(this);
    PrevezmiFiltr();
    OtevriPrehled(PolePrehledu(QStringLiteral("id_polozka")).toInt());
}

void TFormMereniPrehled::PrevezmiFiltr() {
    // Without a chosen person there is nothing to filter on: the selection stays empty.
    const QString osoba = hcOsoba->Value();
    m_osoba = osoba.isEmpty() ? NullInt : QVariant(osoba.toInt());
    m_jmenoOsoby = osoba.isEmpty() ? QString() : hcOsoba->currentText();
    m_datumOd = DatumFiltru(datum_od);
    m_datumDo = DatumFiltru(datum_do);
}

void TFormMereniPrehled::NastavSloupcePrehledu() {
    Prehled::NastavSloupce(dbgrdPrehled, {{QStringLiteral("polozkanazev"), QStringLiteral("Položka"), 240},
                                          {QStringLiteral("kartanazev"), QStringLiteral("Karta"), 152},
                                          {QStringLiteral("mimo_normu"), QStringLiteral("Mimo normu"), 60,
                                           Qt::AlignRight | Qt::AlignVCenter}});
}

void TFormMereniPrehled::NastavSloupceHodnot() {
    // The display texts come with the columns, for every query the grid shows.
    const Qt::Alignment vpravo = Qt::AlignRight | Qt::AlignVCenter;
    Prehled::NastavSloupce(dbgrdHodnoty, {{QStringLiteral("datum"), QStringLiteral("Datum"), 54, vpravo,
                                           &TMrizkaDelegat::FormatujDatum, QStringLiteral("00.00.00")},
                                          {QStringLiteral("cas"), QStringLiteral("Čas"), 37, vpravo,
                                           &TMrizkaDelegat::FormatujCas, QStringLiteral("00:00")},
                                          {QStringLiteral("hodnota"), QStringLiteral("Hodnota"), 55, vpravo,
                                           &TMrizkaDelegat::FormatujDesetiny, QStringLiteral("↑ 00 000,00"),
                                           QStringLiteral("dolni_mez"), QStringLiteral("horni_mez")},
                                          {QStringLiteral("poznamka"), QStringLiteral("Poznámka"), 100}});
}

QDate TFormMereniPrehled::DatumFiltru(const TDateEdit* edit) {
    // An emptied date edit stands for the zero date of the platform's date type.
    const QDate d = edit->Date();
    return d.isValid() ? d : QDate(1899, 12, 30);
}

void TFormMereniPrehled::OtevriHodnoty() {
    QHodnoty.NastavParam(QStringLiteral("id_polozka"),
                         PolePrehledu(QStringLiteral("id_polozka")).isNull()
                             ? NullInt
                             : QVariant(PolePrehledu(QStringLiteral("id_polozka")).toInt()));
    dsHodnoty->clear();
    QHodnoty.Otevri();
    dsHodnoty->setQuery(QHodnoty.Prevezmi());
    Prehled::NastavRadek(dbgrdHodnoty, 0);
}

void TFormMereniPrehled::SQL_Hodnoty_Refresh(int PKtereID) {
    {
        const TCekaciKurzor kurzor(this);
        // 1.
        PrevezmiFiltr();

        QHodnoty.SQL.clear();
        QHodnoty.VymazParametry();
        // The item's limits come with every row: the grid marks the values out of range.
        QHodnoty.SQL << QStringLiteral("SELECT M.id_mereni, datum, cas, H.hodnota, H.id_hodnota, M.poznamka, "
                                       "P.dolni_mez, P.horni_mez")
                     << QStringLiteral("FROM mereni M, hodnota H, polozka P")
                     << QStringLiteral("WHERE M.id_mereni = H.id_mereni")
                     << QStringLiteral("AND H.id_polozka = :id_polozka")
                     << QStringLiteral("AND P.id_polozka = H.id_polozka")
                     << QStringLiteral("AND M.id_osoba = :POsoba")
                     << QStringLiteral("AND M.datum >= :PDatumOd")
                     << QStringLiteral("AND M.datum <= :PDatumDo")
                     << QStringLiteral("ORDER BY datum desc, cas desc, H.hodnota");
        QHodnoty.NastavParam(QStringLiteral("POsoba"), m_osoba);
        QHodnoty.NastavParam(QStringLiteral("PDatumOd"), m_datumOd);
        QHodnoty.NastavParam(QStringLiteral("PDatumDo"), m_datumDo);
        // 2. (3. The display texts are set with the columns.)
        OtevriHodnoty();
        SQL_Vyvoj_Refresh(-1);
    }

    // 4.
    if (PKtereID > 0) {
        const int radek = Prehled::NajdiRadek(dsHodnoty, QStringLiteral("id_hodnota"), PKtereID);
        if (radek >= 0)
            Prehled::NastavRadek(dbgrdHodnoty, radek);
    }

    // 5.
    if (!m_zavreno)
        NastavAkce(dsHodnoty->rowCount() > 0);
}

void TFormMereniPrehled::SQL_Vyvoj_Refresh(int) {
    const TCekaciKurzor kurzor(this);
    QVyvoj.SQL.clear();
    QVyvoj.VymazParametry();
    QVyvoj.SQL << QStringLiteral("SELECT M.datum, H.hodnota, O.jmeno")
               << QStringLiteral("FROM karta K, polozka P, hodnota H, mereni M, osoba O")
               << QStringLiteral("WHERE H.id_mereni = M.id_mereni")
               << QStringLiteral("AND H.id_polozka = P.id_polozka")
               << QStringLiteral("AND P.id_karta = K.id_karta")
               << QStringLiteral("AND P.id_polozka = :id_polozka ")
               << QStringLiteral("AND M.id_osoba = O.id_osoba ") << QStringLiteral("AND M.id_osoba = :POsoba")
               << QStringLiteral("AND datum >= :PDatumOd") << QStringLiteral("AND datum <= :PDatumDo")
               << QStringLiteral("ORDER BY M.datum, M.cas, H.hodnota");
    const QVariant polozka = PolePrehledu(QStringLiteral("id_polozka"));
    QVyvoj.NastavParam(QStringLiteral("id_polozka"), polozka.isNull() ? NullInt : QVariant(polozka.toInt()));
    QVyvoj.NastavParam(QStringLiteral("POsoba"), m_osoba);
    QVyvoj.NastavParam(QStringLiteral("PDatumOd"), m_datumOd);
    QVyvoj.NastavParam(QStringLiteral("PDatumDo"), m_datumDo);
    QVyvoj.Otevri();
    NaplnGraf();
}

void TFormMereniPrehled::dsPrehledDataChange() {
    if (!m_sledovatPrehled || m_zavreno)
        return;
    // The detail link: the values reopen for the new item with the filter they were built with.
    {
        const TCekaciKurzor kurzor(this);
        OtevriHodnoty();
    }
    SQL_Vyvoj_Refresh(-1);
}

QVariant TFormMereniPrehled::PolePrehledu(const QString& pole) const {
    return Prehled::PoleRadku(dbgrdPrehled, pole);
}

QVariant TFormMereniPrehled::PoleHodnot(const QString& pole) const {
    return Prehled::PoleRadku(dbgrdHodnoty, pole);
}

// --- chart -------------------------------------------------------------------------------------------

TPolozkaVysledku TFormMereniPrehled::PolozkaMrizky() {
    TPolozkaVysledku polozka;
    polozka.karta = PolePrehledu(QStringLiteral("kartanazev")).toString();
    polozka.polozka = PolePrehledu(QStringLiteral("polozkanazev")).toString();
    polozka.dolni = PolePrehledu(QStringLiteral("dolni_mez")).toDouble();
    polozka.horni = PolePrehledu(QStringLiteral("horni_mez")).toDouble();
    Prehled::NactiVse(dsHodnoty);
    for (int r = 0; r < dsHodnoty->rowCount(); ++r) {
        const QSqlRecord z = dsHodnoty->record(r);
        polozka.hodnoty << THodnotaVysledku{
            z.value(QStringLiteral("datum")).toDate(), z.value(QStringLiteral("cas")).toTime(),
            z.value(QStringLiteral("hodnota")).toDouble(), z.value(QStringLiteral("poznamka")).toString()};
    }
    return polozka;
}

QList<TPodrobnostiBodu> TFormMereniPrehled::PodrobnostiVyvoje() {
    // The values of the same item and filter, in the trend's order: time and note of each point.
    QList<TPodrobnostiBodu> podrobnosti;
    for (const THodnotaVysledku& h : PolozkaMrizky().Chronologicky())
        podrobnosti << TPodrobnostiBodu{h.datum, h.cas, h.poznamka};
    return podrobnosti;
}

TPodrobnostiBodu TFormMereniPrehled::PodrobnostiBodu(const QList<TPodrobnostiBodu>& podrobnosti, int i,
                                                     const QDate& datum) {
    // Both lists come from the same filter; a point that does not match (the data changed in
    // between) keeps its date only.
    if (i < podrobnosti.size() && podrobnosti.at(i).datum == datum)
        return podrobnosti.at(i);
    return {datum, {}, {}};
}

void TFormMereniPrehled::NaplnGraf() {
    // 1.
    cht1->Vymaz();
    // 2. / 3.
    const double dolni = PolePrehledu(QStringLiteral("dolni_mez")).toDouble();
    const double horni = PolePrehledu(QStringLiteral("horni_mez")).toDouble();
    cht1->NastavTitulek(PolePrehledu(QStringLiteral("kartanazev")).toString() + QStringLiteral(" - ") +
                            PolePrehledu(QStringLiteral("polozkanazev")).toString(),
                        FormatujMez(dolni) + QStringLiteral(" - ") + FormatujMez(horni));
    // 4.
    cht1->NastavPaticku(QVyvoj.Pole(QStringLiteral("jmeno")).toString());
    // 5.
    if (!QVyvoj.JeOtevren())
        return;
    const QList<TPodrobnostiBodu> podrobnosti = PodrobnostiVyvoje();
    int n = 1;
    for (QVyvoj.Prvni(); !QVyvoj.Eof(); QVyvoj.Dalsi(), ++n) {
        const QDate datum = QVyvoj.Pole(QStringLiteral("datum")).toDate();
        cht1->PridejBod(n, QVyvoj.Pole(QStringLiteral("hodnota")).toDouble(), dolni, horni,
                        datum.toString(QStringLiteral("dd.MM.yy")),
                        PodrobnostiBodu(podrobnosti, n - 1, datum));
    }
    // 6.
    QVyvoj.Prvni();
}

void TFormMereniPrehled::GrafVOkne() {
    IRamec* ramec = Ramec();
    if (!ramec)
        return;
    // 1. A new window every time; it keeps its own copy of the points.
    auto* graf = new TFormGraf;
    QMdiSubWindow* okno = ramec->PridejOkno(graf);
    // 2.
    graf->PripravGraf(PolePrehledu(QStringLiteral("kartanazev")).toString(),
                      PolePrehledu(QStringLiteral("polozkanazev")).toString(),
                      QVyvoj.Pole(QStringLiteral("jmeno")).toString(),
                      PolePrehledu(QStringLiteral("dolni_mez")).toDouble(),
                      PolePrehledu(QStringLiteral("horni_mez")).toDouble());
    // 3.
    if (QVyvoj.JeOtevren()) {
        const QList<TPodrobnostiBodu> podrobnosti = PodrobnostiVyvoje();
        int n = 1;
        for (QVyvoj.Prvni(); !QVyvoj.Eof(); QVyvoj.Dalsi(), ++n) {
            const QDate datum = QVyvoj.Pole(QStringLiteral("datum")).toDate();
            const TPodrobnostiBodu bod = PodrobnostiBodu(podrobnosti, n - 1, datum);
            graf->PridejHodnotu(n, QVyvoj.Pole(QStringLiteral("hodnota")).toDouble(), datum, bod.cas,
                                bod.poznamka);
        }
        // 4.
        QVyvoj.Prvni();
    }
    okno->show();
    ramec->MdiArea()->setActiveSubWindow(okno);
}

// --- commands ------------------------------------------------------------------------------------

void TFormMereniPrehled::VymazHodnotu() {
    // Nothing is shown (another item without values): there is nothing to delete.
    if (!dbgrdHodnoty->currentIndex().isValid())
        return;
    if (!Zpravy::Otazka(this, QStringLiteral("Opravdu chcete vymazat tuto hodnotu?")))
        return;
    if (Zpravy::ProvedZmenu(this, Dotazy().QDelete1,
                            {QStringLiteral("DELETE FROM hodnota WHERE id_hodnota = :PId")},
                            {{QStringLiteral("PId"), PoleHodnot(QStringLiteral("id_hodnota")).toInt()}},
                            QStringLiteral("Nepodařilo se vymazat hodnotu z měření."))) {
        ObnovPocty();
        SQL_Hodnoty_Refresh(-1);
    }
}

void TFormMereniPrehled::VymazMereni() {
    if (!dbgrdHodnoty->currentIndex().isValid())
        return;
    if (!Zpravy::Otazka(this, QStringLiteral("Opravdu chcete vymazat všechny hodnoty tohoto měření?")))
        return;
    // Only the values go; the measurement's own row (person, date, time, note) stays.
    if (Zpravy::ProvedZmenu(this, Dotazy().QDelete1,
                            {QStringLiteral("DELETE FROM hodnota WHERE id_mereni = :PId")},
                            {{QStringLiteral("PId"), PoleHodnot(QStringLiteral("id_mereni")).toInt()}},
                            QStringLiteral("Nepodařilo se vymazat všechny hodnoty z měření."))) {
        ObnovPocty();
        SQL_Hodnoty_Refresh(-1);
    }
}

namespace {

// The note editor: a character the database cannot hold is refused while the dialog stays open with
// the text as typed.
class TDlgPoznamka : public QInputDialog {
public:
    using QInputDialog::QInputDialog;
    void done(int vysledek) override {
        if (vysledek == QDialog::Accepted) {
            if (const QString znak = KodovaniDB::NeulozitelnyZnak(textValue()); !znak.isEmpty()) {
                Zpravy::Informace(this, KodovaniDB::ZpravaOZnaku(znak));
                return;
            }
        }
        QInputDialog::done(vysledek);
    }
};

} // namespace

void TFormMereniPrehled::UpravPoznamku() {
    if (!dbgrdHodnoty->currentIndex().isValid())
        return;
    // 1.
    const int idMereni = PoleHodnot(QStringLiteral("id_mereni")).toInt();
    const int idHodnota = PoleHodnot(QStringLiteral("id_hodnota")).toInt();
    const QString poznamka = PoleHodnot(QStringLiteral("poznamka")).toString();
    // 2.
    TDlgPoznamka dlg(this);
    dlg.setObjectName(QStringLiteral("dlgPoznamka"));
    dlg.setWindowTitle(QStringLiteral("Poznámka k měření"));
    dlg.setLabelText(QStringLiteral("Poznámka:"));
    dlg.setTextEchoMode(QLineEdit::Normal);
    dlg.setTextValue(poznamka);
    // Wide enough to show a whole note of the column's 120 characters, within the screen.
    const int sirka = dlg.fontMetrics().horizontalAdvance(QString(120, QLatin1Char('n'))) + 48;
    const int nejvic = screen() ? screen()->availableGeometry().width() - 40 : sirka;
    dlg.resize(std::min(sirka, nejvic), dlg.sizeHint().height());
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString text = dlg.textValue();
    // 3. The column holds 120 characters; an empty note is stored as empty text, not as null.
    QString nova = Formaty::Orizni(text.left(120));
    if (nova.isNull())
        nova = QStringLiteral("");
    // 4. / 5.
    if (Zpravy::ProvedZmenu(
            this, Dotazy().QInsUpd1,
            {QStringLiteral("UPDATE mereni SET poznamka = :PPoznamka WHERE id_mereni = :PId")},
            {{QStringLiteral("PId"), idMereni}, {QStringLiteral("PPoznamka"), nova}},
            QStringLiteral("Nepodařilo se upravit poznámku k měření.")))
        SQL_Hodnoty_Refresh(idHodnota);
}

void TFormMereniPrehled::Refresh_po_importu() {
    // 1.
    const QString osoba = hcOsoba->Value();
    const QString karta = hcKarta->Value();
    // 2.
    NaplnOsoby();
    NaplnKarty();
    // 3. A choice that is gone selects nothing.
    hcOsoba->NastavPrvekzHodnoty(osoba);
    hcKarta->NastavPrvekzHodnoty(karta);
    // 4.
    SQL_Refresh(-1);
}

// --- controls ------------------------------------------------------------------------------------

void TFormMereniPrehled::btnFiltrovatClick() {
    SQL_Refresh(-1);
}

void TFormMereniPrehled::btnZrusFiltrClick() {
    hcOsoba->setCurrentIndex(hcOsoba->count() > 0 ? 0 : -1);
    hcKarta->setCurrentIndex(hcKarta->count() > 0 ? 0 : -1);
    const int rok = QDate::currentDate().year();
    datum_od->SetDate(QDate(rok, 1, 1));
    datum_do->SetDate(QDate(rok, 12, 31));
    SQL_Refresh(-1);
}

void TFormMereniPrehled::btnBtnZavritClick() {
    Prehled::ZavriOkno(this);
}

void TFormMereniPrehled::dbgrdPrehledDblClick() {
    if (m_akce[0] && m_akce[0]->isEnabled())
        GrafVOkne();
}
