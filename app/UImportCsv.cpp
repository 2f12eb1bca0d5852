/*
 * Shows what an import would do before it runs and keeps the data for the run. Both constructors
 * build the widgets through Sestav and end in Obnov; m_soubor is filled for a CSV only and later
 * tells the two sources apart. For a CSV each change of a combo box runs Obnov, which converts the
 * file anew into m_data, while FHIR data arrives converted. Obnov then fills the table from m_data
 * and decides whether btnImportovat is enabled, so acceptance hands over what the last preview
 * showed.
 */
#include "UImportCsv.h"

#include "Kurzor.h"
#include "Zpravy.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString Neprirazeno = QStringLiteral("(nepřiřazeno)");
// Indexed by field number like cbPole, so the order must match the numbering in ImportCsv; the
// names end up in object names such as cbPole_osoba.
const char* const JmenaPoli[ImportCsv::PocetPoli] = {"osoba",   "datum", "cas",   "karta",   "polozka",
                                                     "hodnota", "dolni", "horni", "poznamka"};
} // namespace

TFormImportDat::TFormImportDat(QWidget* rodic, const QString& cesta, const ImportCsv::TSoubor& soubor)
    : QDialog(rodic), m_soubor(soubor) {
    setWindowTitle(QStringLiteral("Import z CSV"));
    const ImportCsv::TMapovani odhad = ImportCsv::Odhad(soubor.hlavicka);
    // A remembered mapping replaces the guess as a whole; the two are not mixed field by field.
    const ImportCsv::TMapovani mapovani = ImportCsv::ZapamatovaneMapovani(soubor).value_or(odhad);
    Sestav(cesta,
           QStringLiteral("Kódování: %1, oddělovač „%2“, desetinná %3, řádků s daty: %4")
               .arg(soubor.kodovani, QString(soubor.oddelovac),
                    ImportCsv::DesetinnyOddelovac(soubor, mapovani) == u',' ? QStringLiteral("čárka")
                                                                            : QStringLiteral("tečka"))
               .arg(soubor.radky.size()),
           true);
    for (int p = 0; p < ImportCsv::PocetPoli; ++p) {
        // Entry 0 means no column, so column 2 selects entry 3 and an unmapped field (-1) entry 0.
        // Connecting after the selection keeps Obnov from running once per box; the single call
        // after the loop does it.
        cbPole[p]->setCurrentIndex(mapovani.sloupec[p] + 1);
        connect(cbPole[p], &QComboBox::currentIndexChanged, this, [this] { Obnov(); });
    }
    Obnov();
}

// m_soubor stays empty and cbPole holds null pointers here, so code that reads the boxes must test
// m_soubor first.
TFormImportDat::TFormImportDat(QWidget* rodic, const QString& cesta, const TDataZdroje& data)
    : QDialog(rodic), m_data(data) {
    setWindowTitle(QStringLiteral("Import z FHIR"));
    Sestav(cesta, QStringLiteral("FHIR R4 (JSON)"), false);
    Obnov();
}

// Has to run before Obnov, which uses the widgets made here. With sMapovanim true, m_soubor must
// already hold the file, as its header gives the entries of the boxes.
void TFormImportDat::Sestav(const QString& cesta, const QString& popis, bool sMapovanim) {
    setObjectName(QStringLiteral("FormImportDat"));
    resize(820, 560);
    auto* svisle = new QVBoxLayout(this);
    lblSoubor = new QLabel(QFileInfo(cesta).fileName() + QStringLiteral("\n") + popis, this);
    lblSoubor->setObjectName(QStringLiteral("lblSoubor"));
    svisle->addWidget(lblSoubor);

    if (sMapovanim) {
        auto* skupina = new QGroupBox(QStringLiteral("Přiřazení sloupců"), this);
        skupina->setObjectName(QStringLiteral("gbMapovani"));
        auto* formular = new QFormLayout(skupina);
        QStringList sloupce{Neprirazeno};
        for (int i = 0; i < m_soubor->hlavicka.size(); ++i)
            sloupce << QStringLiteral("%1: %2").arg(i + 1).arg(m_soubor->hlavicka.at(i));
        for (int p = 0; p < ImportCsv::PocetPoli; ++p) {
            auto* cb = new QComboBox(skupina);
            cb->setObjectName(QStringLiteral("cbPole_") + QLatin1String(JmenaPoli[p]));
            cb->addItems(sloupce);
            auto* popisek = new QLabel(ImportCsv::NazevPole(p) + QLatin1Char(':'), skupina);
            popisek->setBuddy(cb);
            formular->addRow(popisek, cb);
            cbPole[p] = cb;
        }
        svisle->addWidget(skupina);
    }

    auto* nadpis = new QLabel(QStringLiteral("&Náhled importu:"), this);
    grdNahled = new QTableView(this);
    grdNahled->setObjectName(QStringLiteral("grdNahled"));
    nadpis->setBuddy(grdNahled);
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Akce"), QStringLiteral("Co"), QStringLiteral("Podrobnosti")});
    grdNahled->setModel(m_model);
    grdNahled->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNahled->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNahled->horizontalHeader()->setStretchLastSection(true);
    grdNahled->verticalHeader()->hide();
    svisle->addWidget(nadpis);
    svisle->addWidget(grdNahled, 1);
    lblSouhrn = new QLabel(this);
    lblSouhrn->setObjectName(QStringLiteral("lblSouhrn"));
    svisle->addWidget(lblSouhrn);

    auto* tlacitka = new QDialogButtonBox(this);
    btnImportovat = tlacitka->addButton(QStringLiteral("Importovat"), QDialogButtonBox::AcceptRole);
    btnImportovat->setObjectName(QStringLiteral("btnImportovat"));
    btnStorno = tlacitka->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    btnStorno->setObjectName(QStringLiteral("btnStorno"));
    // Accepting goes through Importovat so that the mapping is remembered first; the signals of
    // the button box itself are not connected.
    connect(btnImportovat, &QPushButton::clicked, this, [this] { Importovat(); });
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);
    svisle->addWidget(tlacitka);
}

// The button goes off first and comes back only at the very end, so both early returns leave it
// disabled.
void TFormImportDat::Obnov() {
    m_model->removeRows(0, m_model->rowCount());
    btnImportovat->setEnabled(false);
    if (m_soubor) {
        ImportCsv::TMapovani mapovani;
        for (int p = 0; p < ImportCsv::PocetPoli; ++p)
            mapovani.sloupec[p] = cbPole[p]->currentIndex() - 1;
        if (const QStringList chybi = mapovani.Chybejici(); !chybi.isEmpty()) {
            // Data of the previous mapping must not remain for Data() once a required column is
            // missing.
            m_data = {};
            lblSouhrn->setText(QStringLiteral("Přiřaďte sloupce: ") + chybi.join(QStringLiteral(", ")));
            return;
        }
        m_data = ImportCsv::Preved(*m_soubor, mapovani);
    }
    QList<ZdrojMereni::TRadekNahledu> nahled;
    try {
        // Lives only inside the try block, so it is destroyed before the catch shows its message.
        const TCekaciKurzor kurzor(this);
        nahled = ZdrojMereni::Nahled(m_data, m_hledani);
    } catch (const EChyba& chyba) {
        lblSouhrn->setText(QStringLiteral("Náhled se nepodařilo připravit."));
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se připravit náhled importu."), chyba);
        return;
    }
    int zaevidovat = 0;
    for (const ZdrojMereni::TRadekNahledu& r : std::as_const(nahled)) {
        QList<QStandardItem*> radek{new QStandardItem(ZdrojMereni::TextAkce(r.akce)), new QStandardItem(r.co),
                                    new QStandardItem(r.popis)};
        m_model->appendRow(radek);
        zaevidovat += r.akce == ZdrojMereni::TAkceNahledu::Zaevidovat ? 1 : 0;
    }
    grdNahled->resizeColumnToContents(0);
    grdNahled->resizeColumnToContents(1);
    lblSouhrn->setText(QStringLiteral("Uložit: %1 měření (%2 hodnot), zaevidovat: %3, odmítnout: %4")
                           .arg(m_data.mereni.size())
                           .arg(m_data.PocetHodnot())
                           .arg(zaevidovat)
                           .arg(m_data.odmitnute.size()));
    // With refused rows only, the summary still counts them, but there is nothing to accept.
    btnImportovat->setEnabled(!m_data.mereni.isEmpty());
}

// The mapping is remembered only here, so choices tried and then cancelled are not kept. m_data
// needs no new conversion: every change of a box has already run Obnov.
void TFormImportDat::Importovat() {
    if (m_soubor) {
        ImportCsv::TMapovani mapovani;
        for (int p = 0; p < ImportCsv::PocetPoli; ++p)
            mapovani.sloupec[p] = cbPole[p]->currentIndex() - 1;
        ImportCsv::ZapamatujMapovani(*m_soubor, mapovani);
    }
    accept();
}
