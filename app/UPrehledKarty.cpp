/*
 * Shows one card's measurements of a person over a period as a table and sends them on to charts,
 * CSV, PDF, FHIR or the printer. Nacti reads the data for a filter into m_model, and the commands
 * work from that model: charts take the selected rows, CSV, PDF and print take the whole model,
 * and FHIR takes only its filter and collects the values anew. The file exports share one save
 * dialog, which remembers its folder, and one way of reporting success. Nacti has to run before
 * the commands have anything to work on.
 */
#include "UPrehledKarty.h"

#include "DialogSouboru.h"
#include "Fhir.h"
#include "Ikony.h"
#include "Kurzor.h"
#include "MereniData.h"
#include "MrizkaDelegat.h"
#include "Nastaveni.h"
#include "Prehled.h"
#include "Prikaz.h"
#include "Ramec.h"
#include "UGrafPolozek.h"
#include "UlozeniSouboru.h"
#include "Zpravy.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace {

const QString NastaveniPoradi = QStringLiteral("prehled_karty_nejnovejsi_prvni");
const QString NastaveniSlozky = QStringLiteral("export_slozka");

// Asks where to save, in the folder of the last export. Empty when the user cancels.
QString VyberSoubor(QWidget* rodic, const QString& titulek, const QString& filtr, const QString& navrh) {
    QFileDialog dlg(rodic, titulek);
    dlg.setObjectName(QStringLiteral("dlgUlozit"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(filtr);
    // The extension is cut from the filter: "CSV soubory (*.csv)" gives "csv)" after "*.", and
    // dropping the last character leaves "csv". The filter must therefore hold a single pattern
    // and end with its bracket.
    dlg.setDefaultSuffix(filtr.section(QStringLiteral("*."), 1).chopped(1));
    QString slozka = Nastaveni::Retezec(NastaveniSlozky);
    // A remembered folder may be gone by now, for example on a removed drive; the documents folder
    // is used then and when none is remembered.
    if (slozka.isEmpty() || !QDir(slozka).exists())
        slozka = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dlg.setDirectory(slozka);
    dlg.selectFile(navrh + QLatin1Char('.') + dlg.defaultSuffix());
    const QStringList vybrane = DialogSouboru::Spust(dlg);
    if (vybrane.isEmpty())
        return {};
    Nastaveni::ZapisRetezec(NastaveniSlozky, QFileInfo(vybrane.constFirst()).absolutePath());
    return vybrane.constFirst();
}

} // namespace

namespace PrehledKartyOkna {

void OznamUlozeni(QWidget* okno, const QString& cesta) {
    const QString text = QStringLiteral("Uloženo do souboru %1").arg(QDir::toNativeSeparators(cesta));
    // In the main window the notice appears in the status bar for 15 seconds (15000 ms) and needs
    // no answer. Without a frame, or if it is no QMainWindow, a message box takes its place.
    if (auto* hlavni = qobject_cast<QMainWindow*>(Ramec() ? Ramec()->OknoRamce() : nullptr)) {
        hlavni->statusBar()->showMessage(text, 15000);
        return;
    }
    Zpravy::Informace(okno, text);
}

QString VyberSouborExportu(QWidget* rodic, const QString& titulek, const QString& filtr,
                           const QString& navrh) {
    // Opens the file-local dialog to other callers, so their exports start in the same remembered
    // folder.
    return VyberSoubor(rodic, titulek, filtr, navrh);
}

} // namespace PrehledKartyOkna

TFormPrehledKarty::TFormPrehledKarty(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormPrehledKarty"));
    // The window deletes itself when closed, so it has to be created with new and a pointer to it
    // must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Přehled karty"));
    setWindowIcon(IkonaAkce(QStringLiteral("actMereni_Prehled")));

    auto* pnlHorni = new QWidget(this);
    pnlHorni->setObjectName(QStringLiteral("pnlHorni"));
    lblFiltr = new QLabel(pnlHorni);
    lblFiltr->setObjectName(QStringLiteral("lblFiltr"));
    chkNejnovejsiPrvni = new QCheckBox(QStringLiteral("&Nejnovější měření vlevo"), pnlHorni);
    chkNejnovejsiPrvni->setObjectName(QStringLiteral("chkNejnovejsiPrvni"));
    // Without a stored choice the newest measurement comes first. The box is set before its signal
    // is connected, so opening the window does not write the setting.
    chkNejnovejsiPrvni->setChecked(Nastaveni::CtiBoolean(NastaveniPoradi).value_or(true));
    btnGrafPolozek = new QPushButton(QStringLiteral("&Graf položek"), pnlHorni);
    btnGrafPolozek->setObjectName(QStringLiteral("btnGrafPolozek"));
    btnGrafPolozek->setToolTip(
        QStringLiteral("Vybrané položky (nejvýše šest) v malých grafech nad společnou časovou osou"));
    btnCsv = new QPushButton(QStringLiteral("Do &CSV"), pnlHorni);
    btnCsv->setObjectName(QStringLiteral("btnCsv"));
    btnPdf = new QPushButton(QStringLiteral("Do P&DF"), pnlHorni);
    btnPdf->setObjectName(QStringLiteral("btnPdf"));
    btnFhir = new QPushButton(QStringLiteral("Do &FHIR"), pnlHorni);
    btnFhir->setObjectName(QStringLiteral("btnFhir"));
    btnFhir->setToolTip(QStringLiteral("Hodnoty osoby za období jako svazek FHIR R4 (JSON)"));
    btnTisk = new QPushButton(QStringLiteral("&Tisk"), pnlHorni);
    btnTisk->setObjectName(QStringLiteral("btnTisk"));
    btnZavrit = new QPushButton(QStringLiteral("&Zavřít"), pnlHorni);
    btnZavrit->setObjectName(QStringLiteral("btnZavrit"));
    auto* horni = new QHBoxLayout(pnlHorni);
    horni->setContentsMargins(6, 6, 6, 4);
    horni->addWidget(lblFiltr, 1);
    horni->addWidget(chkNejnovejsiPrvni);
    for (QPushButton* b : {btnGrafPolozek, btnCsv, btnPdf, btnFhir, btnTisk, btnZavrit})
        horni->addWidget(b);

    m_model = new TPrehledKartyModel(this);
    m_model->setObjectName(QStringLiteral("dsPrehledKarty"));
    m_model->NastavNejnovejsiPrvni(chkNejnovejsiPrvni->isChecked());
    tblPrehled = new QTableView(this);
    tblPrehled->setObjectName(QStringLiteral("tblPrehled"));
    tblPrehled->setAccessibleName(QStringLiteral("Přehled karty"));
    tblPrehled->setModel(m_model);
    tblPrehled->setItemDelegate(new TMrizkaDelegat(tblPrehled));
    tblPrehled->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPrehled->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblPrehled->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the table for the next control instead of moving from cell to cell.
    tblPrehled->setTabKeyNavigation(false);
    tblPrehled->setWordWrap(false);
    // The items are the row headings: they stay in place while the measurements scroll sideways.
    tblPrehled->verticalHeader()->setVisible(true);
    tblPrehled->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tblPrehled->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblPrehled->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    tblPrehled->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(0);
    svisle->addWidget(pnlHorni);
    svisle->addWidget(tblPrehled, 1);

    connect(chkNejnovejsiPrvni, &QCheckBox::toggled, this, [this](bool prvni) {
        m_model->NastavNejnovejsiPrvni(prvni);
        Nastaveni::ZapisBoolean(NastaveniPoradi, prvni);
    });
    connect(btnGrafPolozek, &QPushButton::clicked, this,
            [this] { Prikaz::Spust([this] { GrafPolozek(); }); });
    connect(btnCsv, &QPushButton::clicked, this, [this] { Prikaz::Spust([this] { DoCsv(); }); });
    connect(btnPdf, &QPushButton::clicked, this, [this] { Prikaz::Spust([this] { DoPdf(); }); });
    connect(btnFhir, &QPushButton::clicked, this, [this] { Prikaz::Spust([this] { DoFhir(); }); });
    connect(btnTisk, &QPushButton::clicked, this, [this] { Prikaz::Spust([this] { Tisk(); }); });
    connect(btnZavrit, &QPushButton::clicked, this, [this] { Prehled::ZavriOkno(this); });
    resize(900, 500);
}

void TFormPrehledKarty::Nacti(const TFiltrMereni& filtr) {
    const TCekaciKurzor kurzor(this);
    // If reading throws, nothing has been changed yet: the table, the filter text and the title
    // still belong together. The exception goes on to the caller.
    m_model->NastavData(PrehledKarty::Cti(filtr));
    lblFiltr->setText(filtr.jmenoOsoby + QStringLiteral(", ") + filtr.nazevKarty + QStringLiteral(", ") +
                      filtr.datumOd.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                      filtr.datumDo.toString(QStringLiteral("dd.MM.yyyy")));
    setWindowTitle(QStringLiteral("Přehled karty - ") + filtr.jmenoOsoby);
    // The headers do not follow the contents in their Interactive and Fixed modes, so the sizes
    // are worked out after each load.
    tblPrehled->resizeColumnsToContents();
    tblPrehled->resizeRowsToContents();
    // A current cell gives VybraneRadky something to fall back on before the user has selected
    // anything.
    if (m_model->rowCount() > 0)
        tblPrehled->setCurrentIndex(m_model->index(0, 0));
}

QList<int> TFormPrehledKarty::VybraneRadky() const {
    // The set drops repeats and sorts: cells in rows 4, 2 and 4 give 2, 4, so the charts get the
    // table's order, not that of the clicks.
    std::set<int> radky;
    for (const QModelIndex& i : tblPrehled->selectionModel()->selectedIndexes())
        radky.insert(i.row());
    if (radky.empty() && tblPrehled->currentIndex().isValid())
        radky.insert(tblPrehled->currentIndex().row());
    // The braces build the list from the range between the two iterators, not from two elements.
    return {radky.begin(), radky.end()};
}

TFormGrafPolozek* TFormPrehledKarty::GrafPolozek() {
    const QList<int> radky = VybraneRadky();
    if (radky.isEmpty()) {
        Zpravy::Informace(this, QStringLiteral("Vyberte položky, které chcete vidět v grafu."));
        return nullptr;
    }
    if (radky.size() > NejvicePolozekGrafu) {
        Zpravy::Informace(
            this, QStringLiteral("V jednom grafu lze zobrazit nejvýše %1 položek.").arg(NejvicePolozekGrafu));
        return nullptr;
    }
    QList<TPolozkaVysledku> polozky;
    // The table row serves as the item's index in the data, so the model has to keep its rows in
    // the order of the data.
    for (const int r : radky)
        polozky << PrehledKarty::Polozka(m_model->Data(), r);
    // Created without a parent: the frame puts it into an MDI subwindow, and without a frame it is
    // a top-level window.
    auto* graf = new TFormGrafPolozek;
    graf->NastavPolozky(polozky, m_model->Data().filtr.jmenoOsoby);
    if (IRamec* ramec = Ramec()) {
        QMdiSubWindow* okno = ramec->PridejOkno(graf);
        okno->show();
        ramec->MdiArea()->setActiveSubWindow(okno);
    } else {
        graf->show();
    }
    return graf;
}

QString TFormPrehledKarty::NavrhJmena() const {
    const TFiltrMereni& f = m_model->Data().filtr;
    return UlozeniSouboru::JmenoSouboru(f.jmenoOsoby + QStringLiteral(" - ") + f.nazevKarty +
                                        QStringLiteral(" - přehled"));
}

void TFormPrehledKarty::DoCsv() {
    const QString cesta = VyberSoubor(this, QStringLiteral("Přehled karty do CSV"),
                                      QStringLiteral("CSV soubory (*.csv)"), NavrhJmena());
    if (cesta.isEmpty())
        return;
    try {
        // Csv gets the model, which has also been told the chosen order of measurements. The
        // success notice is reached only if neither step throws.
        UlozeniSouboru::Uloz(cesta, PrehledKarty::Csv(*m_model));
        PrehledKartyOkna::OznamUlozeni(this, cesta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se uložit přehled karty do CSV."), chyba);
    }
}

void TFormPrehledKarty::DoPdf() {
    const QString cesta = VyberSoubor(this, QStringLiteral("Přehled karty do PDF"),
                                      QStringLiteral("PDF soubory (*.pdf)"), NavrhJmena());
    if (cesta.isEmpty())
        return;
    try {
        // Declared inside the try block, the wait cursor is gone before the error message opens in
        // the handler.
        const TCekaciKurzor kurzor(this);
        PrehledKarty::UlozPdf(cesta, *m_model, QDateTime::currentDateTime());
        PrehledKartyOkna::OznamUlozeni(this, cesta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se uložit přehled karty do PDF."), chyba);
    }
}

void TFormPrehledKarty::DoFhir() {
    const QString cesta =
        VyberSoubor(this, QStringLiteral("Export FHIR"), QStringLiteral("FHIR JSON (*.json)"), NavrhJmena());
    if (cesta.isEmpty())
        return;
    try {
        const TCekaciKurzor kurzor(this);
        // The overview's export selection for the same person, card and period.
        TMereniData data;
        // Only the filter comes from the table's model; the values are selected anew, so the order
        // shown there plays no part.
        data.NastavFiltr(m_model->Data().filtr);
        UlozeniSouboru::Uloz(cesta, Fhir::Export(data.Vyber(), QDateTime::currentDateTime()));
        data.Zavri();
        PrehledKartyOkna::OznamUlozeni(this, cesta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se uložit export FHIR."), chyba);
    }
}

void TFormPrehledKarty::Tisk() {
    QPrinter tiskarna(QPrinter::HighResolution);
    tiskarna.setPageSize(QPageSize(QPageSize::A4));
    tiskarna.setPageOrientation(QPageLayout::Landscape);
    // On landscape A4, 297 by 210 mm, margins of 12 mm leave 273 by 186 mm for drawing.
    tiskarna.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    tiskarna.setDocName(QStringLiteral("Přehled karty – ") + m_model->Data().filtr.jmenoOsoby);
    // The preview keeps a pointer to the printer, which is declared earlier and thus outlives it.
    QPrintPreviewDialog nahled(&tiskarna, this);
    nahled.setObjectName(QStringLiteral("dlgNahledTisku"));
    nahled.setWindowTitle(QStringLiteral("Tisk"));
    // The signal comes again whenever the preview has to be redone, for instance after a change of
    // page setup, so the drawing starts from the model each time. The painter ends with the
    // function, which finishes the document.
    connect(&nahled, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* t) {
        QPainter p(t);
        PrehledKarty::Vykresli(p, t, *m_model);
    });
    nahled.exec();
}
