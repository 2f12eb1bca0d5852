#include "UMereniPrehled.h"

#include "Aplikace.h"
#include "DateEdit.h"
#include "EnterDalsi.h"
#include "FormatMez.h"
#include "Formaty.h"
#include "Historie.h"
#include "HtmlCombo.h"
#include "Ikony.h"
#include "KodovaniDB.h"
#include "MrizkaDelegat.h"
#include "Nastaveni.h"
#include "Prehled.h"
#include "Pristupnost.h"
#include "Ramec.h"
#include "TrendGraf.h"
#include "UGraf.h"
#include "UPrehledKarty.h"
#include "Vysledky.h"
#include "Zpravy.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QSqlQueryModel>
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

// The width below which the chart hides its legend and breaks its title.
constexpr int CitelnyGraf = 420;

// Runs a command of the window; a failure is shown as the application shows any other, and goes
// no further.
template <typename F> void Obsluz(F&& prikaz) {
    try {
        prikaz();
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}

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

    auto* lblObdobi = new QLabel(QStringLiteral("&Období:"), pnl1);
    lblObdobi->setObjectName(QStringLiteral("lblObdobi"));
    cbObdobi = new THtmlCombo(pnl1);
    cbObdobi->setObjectName(QStringLiteral("cbObdobi"));
    cbObdobi->NaplnData(QStringLiteral("vlastní"), QStringLiteral("V"));
    cbObdobi->NaplnData(QStringLiteral("tento rok"), QStringLiteral("R"));
    cbObdobi->NaplnData(QStringLiteral("posledních 12 měsíců"), QStringLiteral("12"));
    cbObdobi->NaplnData(QStringLiteral("vše"), QStringLiteral("A"));
    lblObdobi->setBuddy(cbObdobi);
    btnObdobiImportu = new QPushButton(QStringLiteral("Zobrazit období importu"), pnl1);
    btnObdobiImportu->setObjectName(QStringLiteral("btnObdobiImportu"));
    btnObdobiImportu->setToolTip(
        QStringLiteral("Importovaná měření leží mimo zobrazené období: rozšíří období tak, aby je zahrnulo"));
    btnObdobiImportu->hide();
    btnPrehledKarty = new QPushButton(QStringLiteral("Přehled &karty"), pnl1);
    btnPrehledKarty->setObjectName(QStringLiteral("btnPrehledKarty"));
    btnPrehledKarty->setToolTip(QStringLiteral("Všechny položky karty podle měření zvolené osoby a období"));
    chkCasovaOsa = new QCheckBox(QStringLiteral("Časová &osa"), pnl1);
    chkCasovaOsa->setObjectName(QStringLiteral("chkCasovaOsa"));
    chkCasovaOsa->setToolTip(
        QStringLiteral("Body grafu podle data a času měření místo v pravidelných odstupech"));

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
    // The time axis beside the offer of the import's period, the flowsheet above them: the panel
    // keeps the width of a main window of 1024 pixels.
    auto* doplnky = new QHBoxLayout;
    doplnky->addStretch();
    doplnky->addWidget(chkCasovaOsa);
    doplnky->addWidget(btnObdobiImportu);
    filtr->addLayout(doplnky, 1, 4);
    filtr->addWidget(btnPrehledKarty, 0, 4, Qt::AlignRight);
    filtr->addWidget(lblObdobi, 1, 5, Qt::AlignRight);
    filtr->addWidget(cbObdobi, 1, 6, 1, 2);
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
    chkCasovaOsa->setChecked(Nastaveni::CtiBoolean(QStringLiteral("graf_casova_osa")).value_or(false));
    cht1->NastavCasovouOsu(chkCasovaOsa->isChecked());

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
    connect(cbObdobi, &QComboBox::activated, this, &TFormMereniPrehled::cbObdobiChange);
    connect(btnObdobiImportu, &QPushButton::clicked, this, &TFormMereniPrehled::btnObdobiImportuClick);
    connect(chkCasovaOsa, &QCheckBox::toggled, this, [this](bool casova) {
        cht1->NastavCasovouOsu(casova);
        Nastaveni::ZapisBoolean(QStringLiteral("graf_casova_osa"), casova);
    });
    connect(btnPrehledKarty, &QPushButton::clicked, this,
            [this] { Obsluz([this] { PrehledKartyVOkne(); }); });
    // Dates typed by hand are a period of the user's own.
    for (TDateEdit* d : {datum_od, datum_do})
        connect(d->Editor(), &QLineEdit::textEdited, cbObdobi, [this] { cbObdobi->setCurrentIndex(0); });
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
    int prehled = m_ulozeneSirky.isEmpty() ? 6 + SirkaMrizky(dbgrdPrehled) : m_ulozeneSirky[0];
    int hodnoty = m_ulozeneSirky.isEmpty() ? SirkaMrizky(dbgrdHodnoty) : m_ulozeneSirky[1];
    const int celkem = m_splitter->width() - 2 * m_splitter->handleWidth();
    // On a small screen the grids give up width (they scroll) so the chart stays readable: at least
    // two fifths of the width, its legend beside the plot when it fits. Widths the user chose stay.
    const int graf = std::max(celkem * 2 / 5, std::min(CitelnyGraf, celkem - prehled - hodnoty));
    if (m_ulozeneSirky.isEmpty() && prehled + hodnoty > celkem - graf && prehled + hodnoty > 0) {
        const double podil = double(std::max(celkem - graf, 0)) / (prehled + hodnoty);
        prehled = int(prehled * podil);
        hodnoty = int(hodnoty * podil);
    }
    m_splitter->setSizes({prehled, hodnoty, std::max(celkem - prehled - hodnoty, 0)});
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
    cbObdobi->setCurrentIndex(1);
    // 3. The three others get their state from the next rebuild of the values.
    // The frame lends its commands while the overview is open.
    if (const IRamec* ramec = Ramec()) {
        const char* const jmena[PocetAkci] = {"actGraf_V_Okne",     "actVymaz_Hodnoty", "actVymaz_Mereni",
                                              "actMereni_Poznamka", "actExport_Graf",   "actExport_Hodnoty",
                                              "actExport_Polozky",  "actExport_Zprava", "actExport_Tisk",
                                              "actExport_Fhir"};
        void (TFormMereniPrehled::*const obsluhy[PocetAkci])() = {
            &TFormMereniPrehled::GrafVOkne,       &TFormMereniPrehled::VymazHodnotu,
            &TFormMereniPrehled::VymazMereni,     &TFormMereniPrehled::UpravPoznamku,
            &TFormMereniPrehled::GrafJakoObrazek, &TFormMereniPrehled::HodnotyDoCsv,
            &TFormMereniPrehled::PolozkyDoCsv,    &TFormMereniPrehled::ZpravaPdf,
            &TFormMereniPrehled::TiskZpravy,      &TFormMereniPrehled::ExportFhir};
        for (int i = 0; i < PocetAkci; ++i) {
            m_akce[i] = ramec->Akce(QLatin1String(jmena[i]));
            if (m_akce[i])
                m_spojeni[i] = connect(m_akce[i], &QAction::triggered, this,
                                       [this, obsluha = obsluhy[i]] { Obsluz([&] { (this->*obsluha)(); }); });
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
    m_data.Zavri();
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
    TFiltrMereni filtr = m_data.Filtr();
    filtr.karta = NullInt;
    filtr.nazevKarty = QStringLiteral("všechny karty");
    if (hcKarta->currentIndex() > 0) {
        filtr.karta = hcKarta->Value().toInt();
        filtr.nazevKarty = hcKarta->currentText();
    }
    m_data.NastavFiltr(filtr);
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

    dsPrehled->clear();
    dsPrehled->setQuery(m_data.CtiPolozky());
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
    TFiltrMereni filtr = m_data.Filtr();
    filtr.osoba = osoba.isEmpty() ? NullInt : QVariant(osoba.toInt());
    filtr.jmenoOsoby = osoba.isEmpty() ? QString() : hcOsoba->currentText();
    filtr.datumOd = DatumFiltru(datum_od);
    filtr.datumDo = DatumFiltru(datum_do);
    m_data.NastavFiltr(filtr);
}

void TFormMereniPrehled::NastavSloupcePrehledu() {
    Prehled::NastavSloupce(dbgrdPrehled, {{QStringLiteral("polozkanazev"), QStringLiteral("Položka"), 240},
                                          {QStringLiteral("kartanazev"), QStringLiteral("Karta"), 152},
                                          {QStringLiteral("mimo_normu"), QStringLiteral("Mimo normu"), 60,
                                           Qt::AlignRight | Qt::AlignVCenter}});
}

void TFormMereniPrehled::NastavSloupceHodnot(bool sNormou) {
    m_sloupceSNormou = sNormou;
    // The display texts come with the columns, for every query the grid shows. Each value is judged
    // by its own range when it has one, else by the item's limits.
    const Qt::Alignment vpravo = Qt::AlignRight | Qt::AlignVCenter;
    QList<Prehled::TSloupec> sloupce{
        {QStringLiteral("datum"), QStringLiteral("Datum"), 54, vpravo, &TMrizkaDelegat::FormatujDatum,
         QStringLiteral("00.00.00")},
        {QStringLiteral("cas"), QStringLiteral("Čas"), 37, vpravo, &TMrizkaDelegat::FormatujCas,
         QStringLiteral("00:00")},
        {QStringLiteral("hodnota"), QStringLiteral("Hodnota"), 55, vpravo, &TMrizkaDelegat::FormatujDesetiny,
         QStringLiteral("↑ 00 000,00"), QStringLiteral("dolni_mez"), QStringLiteral("horni_mez"),
         QStringLiteral("norma_dolni"), QStringLiteral("norma_horni"), QStringLiteral("norma_text")}};
    // The range of a value that was judged by another range than the item's; only while the item
    // has such a value, so the grid of an item without one stays as it was.
    if (sNormou)
        sloupce.append({QStringLiteral("norma_text"), QStringLiteral("Norma"), 70,
                        Qt::AlignLeft | Qt::AlignVCenter, nullptr, QStringLiteral("000,00 - 000,00"),
                        QStringLiteral("dolni_mez"), QStringLiteral("horni_mez"),
                        QStringLiteral("norma_dolni"), QStringLiteral("norma_horni"),
                        QStringLiteral("norma_text"), true});
    sloupce.append({QStringLiteral("poznamka"), QStringLiteral("Poznámka"), 100});
    Prehled::NastavSloupce(dbgrdHodnoty, sloupce);
}

QDate TFormMereniPrehled::DatumFiltru(const TDateEdit* edit) {
    // An emptied date edit stands for the zero date of the platform's date type.
    const QDate d = edit->Date();
    return d.isValid() ? d : QDate(1899, 12, 30);
}

QVariant TFormMereniPrehled::IdPolozky() const {
    const QVariant polozka = PolePrehledu(QStringLiteral("id_polozka"));
    return polozka.isNull() ? NullInt : QVariant(polozka.toInt());
}

void TFormMereniPrehled::OtevriHodnoty() {
    dsHodnoty->clear();
    QSqlQuery hodnoty = m_data.CtiHodnoty(IdPolozky());
    if (const bool sNormou = m_data.MaJineNormy(); sNormou != m_sloupceSNormou)
        NastavSloupceHodnot(sNormou);
    dsHodnoty->setQuery(std::move(hodnoty));
    // The person's values are shown: the history keeps one record per person and session (the
    // chart, the exports, the report and print show the values this window read).
    if (!m_data.Radky().isEmpty() && !m_data.Filtr().osoba.isNull())
        Historie::ZapisZobrazeni(m_data.Filtr().osoba.toInt(), QStringLiteral("Přehled měření"));
    Prehled::NastavRadek(dbgrdHodnoty, 0);
    NaplnGraf();
}

void TFormMereniPrehled::SQL_Hodnoty_Refresh(int PKtereID) {
    {
        const TCekaciKurzor kurzor(this);
        // 1.
        PrevezmiFiltr();
        // 2. (3. The display texts are set with the columns.) The chart gets the same rows.
        OtevriHodnoty();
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

void TFormMereniPrehled::dsPrehledDataChange() {
    if (!m_sledovatPrehled || m_zavreno)
        return;
    // The detail link: the values reopen for the new item with the filter they were built with.
    Obsluz([this] {
        const TCekaciKurzor kurzor(this);
        OtevriHodnoty();
    });
}

QVariant TFormMereniPrehled::PolePrehledu(const QString& pole) const {
    return Prehled::PoleRadku(dbgrdPrehled, pole);
}

QVariant TFormMereniPrehled::PoleHodnot(const QString& pole) const {
    return Prehled::PoleRadku(dbgrdHodnoty, pole);
}

// --- chart -------------------------------------------------------------------------------------------

TPolozkaVysledku TFormMereniPrehled::PolozkaMrizky() const {
    return m_data.PolozkaRadku(PolePrehledu(QStringLiteral("kartanazev")).toString(),
                               PolePrehledu(QStringLiteral("polozkanazev")).toString(),
                               PolePrehledu(QStringLiteral("dolni_mez")).toDouble(),
                               PolePrehledu(QStringLiteral("horni_mez")).toDouble());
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
    cht1->NastavPaticku(m_data.JmenoRadku());
    // 5. The rows of the values grid, oldest first.
    int n = 1;
    for (const TRadekMereni& r : m_data.RadkyGrafu())
        cht1->PridejBod(n++, r.hodnota, dolni, horni, r.datum.toString(QStringLiteral("dd.MM.yy")),
                        TPodrobnostiBodu{r.datum, r.cas, r.poznamka, r.meze});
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
                      PolePrehledu(QStringLiteral("polozkanazev")).toString(), m_data.JmenoRadku(),
                      PolePrehledu(QStringLiteral("dolni_mez")).toDouble(),
                      PolePrehledu(QStringLiteral("horni_mez")).toDouble());
    // 3. The points the overview's chart shows.
    int n = 1;
    for (const TRadekMereni& r : m_data.RadkyGrafu())
        graf->PridejHodnotu(n++, r.hodnota, r.datum, r.cas, r.poznamka, r.meze);
    okno->show();
    ramec->MdiArea()->setActiveSubWindow(okno);
}

void TFormMereniPrehled::PrehledKartyVOkne() {
    // The filter as the values were last rebuilt with: the flowsheet shows the same selection.
    auto* prehled = new TFormPrehledKarty;
    IRamec* ramec = Ramec();
    QMdiSubWindow* okno = ramec ? ramec->PridejOkno(prehled) : nullptr;
    try {
        prehled->Nacti(m_data.Filtr());
    } catch (...) {
        Prehled::ZavriOkno(prehled);
        throw;
    }
    if (okno) {
        okno->show();
        ramec->MdiArea()->setActiveSubWindow(okno);
    } else {
        prehled->show();
    }
}

// --- commands ------------------------------------------------------------------------------------

void TFormMereniPrehled::VymazHodnotu() {
    // Nothing is shown (another item without values): there is nothing to delete.
    if (!dbgrdHodnoty->currentIndex().isValid())
        return;
    if (!Zpravy::OtazkaVymazani(this, QStringLiteral("Opravdu chcete vymazat tuto hodnotu?\n%1 %2, %3: %4")
                                          .arg(Formaty::Datum(PoleHodnot(QStringLiteral("datum"))),
                                               Formaty::Cas(PoleHodnot(QStringLiteral("cas"))),
                                               PolePrehledu(QStringLiteral("polozkanazev")).toString(),
                                               Formaty::Desetiny(PoleHodnot(QStringLiteral("hodnota"))))))
        return;
    try {
        m_data.VymazHodnotu(PoleHodnot(QStringLiteral("id_hodnota")).toInt());
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se vymazat hodnotu z měření."), chyba);
        return;
    }
    Obsluz([this] {
        ObnovPocty();
        SQL_Hodnoty_Refresh(-1);
    });
}

void TFormMereniPrehled::VymazMereni() {
    if (!dbgrdHodnoty->currentIndex().isValid())
        return;
    if (!Zpravy::OtazkaVymazani(this, QStringLiteral("Opravdu chcete vymazat všechny hodnoty tohoto měření?\n"
                                                     "Měření %1 %2, %3")
                                          .arg(Formaty::Datum(PoleHodnot(QStringLiteral("datum"))),
                                               Formaty::Cas(PoleHodnot(QStringLiteral("cas"))),
                                               m_data.JmenoRadku())))
        return;
    // Only the values go; the measurement's own row (person, date, time, note) stays.
    try {
        m_data.VymazHodnotyMereni(PoleHodnot(QStringLiteral("id_mereni")).toInt());
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se vymazat všechny hodnoty z měření."), chyba);
        return;
    }
    Obsluz([this] {
        ObnovPocty();
        SQL_Hodnoty_Refresh(-1);
    });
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
    // 3. - 5. Stored trimmed to the column's 120 characters.
    try {
        m_data.UlozPoznamku(idMereni, dlg.textValue());
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se upravit poznámku k měření."), chyba);
        return;
    }
    Obsluz([this, idHodnota] { SQL_Hodnoty_Refresh(idHodnota); });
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
    // Measurements imported outside the period shown (an older year) would look missing: the
    // overview offers to widen its period to them.
    try {
        const QDate nejnovejsi = ObdobiOsoby().second;
        btnObdobiImportu->setVisible(nejnovejsi.isValid() && (nejnovejsi < DatumFiltru(datum_od) ||
                                                              nejnovejsi > DatumFiltru(datum_do)));
    } catch (const EChyba&) {
        btnObdobiImportu->hide(); // only an offer: the import itself is done
    }
}

std::pair<QDate, QDate> TFormMereniPrehled::ObdobiOsoby() const {
    const QString osoba = hcOsoba->Value();
    if (osoba.isEmpty())
        return {};
    return TMereniData::ObdobiMereni(osoba.toInt());
}

void TFormMereniPrehled::NastavObdobi(const QDate& od, const QDate& do_) {
    datum_od->SetDate(od);
    datum_do->SetDate(do_);
}

void TFormMereniPrehled::btnObdobiImportuClick() {
    Obsluz([this] {
        const auto [nejstarsi, nejnovejsi] = ObdobiOsoby();
        if (nejstarsi.isValid())
            NastavObdobi(std::min(DatumFiltru(datum_od), nejstarsi),
                         std::max(DatumFiltru(datum_do), nejnovejsi));
        cbObdobi->setCurrentIndex(0);
        btnObdobiImportu->hide();
        SQL_Refresh(-1);
    });
}

void TFormMereniPrehled::cbObdobiChange(int index) {
    Obsluz([this, index] {
        const QDate dnes = QDate::currentDate();
        switch (index) {
        case 1:
            NastavObdobi(QDate(dnes.year(), 1, 1), QDate(dnes.year(), 12, 31));
            break;
        case 2:
            NastavObdobi(dnes.addMonths(-12).addDays(1), dnes);
            break;
        case 3: {
            // from the first to the last measurement of the person; this year when there is none
            const auto [nejstarsi, nejnovejsi] = ObdobiOsoby();
            if (nejstarsi.isValid())
                NastavObdobi(nejstarsi, std::max(nejnovejsi, dnes));
            else
                NastavObdobi(QDate(dnes.year(), 1, 1), QDate(dnes.year(), 12, 31));
            break;
        }
        default:
            return; // the dates as they are
        }
        btnObdobiImportu->hide();
        SQL_Refresh(-1);
    });
}

void TFormMereniPrehled::ObnovPoZmenePolozky() {
    if (m_zavreno)
        return;
    const TCekaciKurzor kurzor(this);
    // The export selection holds the old limits: read anew.
    m_data.NastavFiltr(m_data.Filtr());
    OtevriPrehled(PolePrehledu(QStringLiteral("id_polozka")).toInt());
    OtevriHodnoty();
    NastavAkce(dsHodnoty->rowCount() > 0);
}

// --- controls ------------------------------------------------------------------------------------

void TFormMereniPrehled::btnFiltrovatClick() {
    Obsluz([this] { SQL_Refresh(-1); });
}

void TFormMereniPrehled::btnZrusFiltrClick() {
    hcOsoba->setCurrentIndex(hcOsoba->count() > 0 ? 0 : -1);
    hcKarta->setCurrentIndex(hcKarta->count() > 0 ? 0 : -1);
    const int rok = QDate::currentDate().year();
    datum_od->SetDate(QDate(rok, 1, 1));
    datum_do->SetDate(QDate(rok, 12, 31));
    cbObdobi->setCurrentIndex(1);
    btnObdobiImportu->hide();
    Obsluz([this] { SQL_Refresh(-1); });
}

void TFormMereniPrehled::btnBtnZavritClick() {
    Prehled::ZavriOkno(this);
}

void TFormMereniPrehled::dbgrdPrehledDblClick() {
    if (m_akce[0] && m_akce[0]->isEnabled())
        Obsluz([this] { GrafVOkne(); });
}
