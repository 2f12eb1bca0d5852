// The measurement overview's exports: the chart as a picture, the values as CSV, the person's
// report as PDF and on paper. The files are made by the widget-free units (ExportCsv, ZpravaOsoby)
// from the rows of the overview's data (TMereniData); the window asks where to save.
#include "UMereniPrehled.h"

#include "DialogSouboru.h"
#include "ExportCsv.h"
#include "Fhir.h"
#include "Kurzor.h"
#include "Nastaveni.h"
#include "Prehled.h"
#include "Ramec.h"
#include "TrendGraf.h"
#include "UlozeniSouboru.h"
#include "Vysledky.h"
#include "ZpravaOsoby.h"
#include "Zpravy.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QVBoxLayout>

namespace {

// Settings key of the folder saved to last. VyberSoubor reads and writes it for every kind of
// export here, so they all share one folder.
const QString NastaveniSlozky = QStringLiteral("export_slozka");
// VyberSoubor cuts the file suffix out of these texts, so each must hold exactly one pattern and
// end with the closing parenthesis right after it.
const QString FiltrPng = QStringLiteral("obrázek PNG (*.png)");
const QString FiltrSvg = QStringLiteral("obrázek SVG (*.svg)");
const QString FiltrCsv = QStringLiteral("CSV soubory (*.csv)");
const QString FiltrPdf = QStringLiteral("PDF soubory (*.pdf)");
const QString FiltrJson = QStringLiteral("FHIR JSON (*.json)");

// Asks where to save; the folder used last is offered again. Empty when the user cancels.
QString VyberSoubor(QWidget* rodic, const QString& titulek, const QStringList& filtry, const QString& navrh,
                    QString* filtr = nullptr) {
    QFileDialog dlg(rodic, titulek);
    dlg.setObjectName(QStringLiteral("dlgUlozit"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(filtry);
    dlg.selectNameFilter(filtry.constFirst());
    // The suffix is what follows "*." without the closing parenthesis: "obrázek PNG (*.png)" gives
    // "png)" and then "png".
    dlg.setDefaultSuffix(filtry.constFirst().section(QStringLiteral("*."), 1).chopped(1));
    QString slozka = Nastaveni::Retezec(NastaveniSlozky);
    // The empty text needs its own test, because QDir takes an empty path as the working
    // directory, which exists. A remembered folder that has since disappeared falls back to the
    // documents too.
    if (slozka.isEmpty() || !QDir(slozka).exists())
        slozka = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dlg.setDirectory(slozka);
    // `navrh` comes without a suffix, so the default suffix has to be set before this line.
    dlg.selectFile(navrh + QLatin1Char('.') + dlg.defaultSuffix());
    // The suffix follows the chosen type, also in the name offered.
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& f) {
        dlg.setDefaultSuffix(f.section(QStringLiteral("*."), 1).chopped(1));
        // Only the last suffix is dropped, so "a.b.png" becomes "a.b.svg" when the type changes to
        // SVG. With no file selected the name is empty and nothing is offered in its place.
        const QString jmeno = QFileInfo(dlg.selectedFiles().value(0)).completeBaseName();
        if (!jmeno.isEmpty())
            dlg.selectFile(jmeno + QLatin1Char('.') + dlg.defaultSuffix());
    });
    const QStringList vybrane = DialogSouboru::Spust(dlg);
    if (vybrane.isEmpty())
        return {};
    const QString cesta = vybrane.constFirst();
    // The folder is remembered as soon as it is confirmed, before anything is written, so it stays
    // remembered even when the export then fails.
    Nastaveni::ZapisRetezec(NastaveniSlozky, QFileInfo(cesta).absolutePath());
    // Written only after a confirmed choice; on cancel the caller's string stays as it was.
    // Exports with a single type leave the pointer null.
    if (filtr)
        *filtr = dlg.selectedNameFilter();
    return cesta;
}

// The size of a PNG picture: as on the screen or chosen. Invalid when the user cancels.
QSize VyberVelikost(QWidget* rodic, const QSize& naObrazovce) {
    QDialog dlg(rodic);
    dlg.setObjectName(QStringLiteral("dlgVelikost"));
    dlg.setWindowTitle(QStringLiteral("Velikost obrázku"));
    auto* naObrazovkuVolba = new QRadioButton(QStringLiteral("Jako na &obrazovce (%1 × %2 bodů)")
                                                  .arg(naObrazovce.width())
                                                  .arg(naObrazovce.height()),
                                              &dlg);
    naObrazovkuVolba->setObjectName(QStringLiteral("rbObrazovka"));
    auto* zvolenaVolba = new QRadioButton(QStringLiteral("&Zvolená velikost:"), &dlg);
    zvolenaVolba->setObjectName(QStringLiteral("rbZvolena"));
    auto cislo = [&dlg](const QString& jmeno, int hodnota) {
        auto* s = new QSpinBox(&dlg);
        s->setObjectName(jmeno);
        // The range must come before the value: a new spin box ends at 99 and would cut a width of
        // 640 down to that. A chart smaller than 100 is offered as 100.
        s->setRange(100, 10000);
        s->setSuffix(QStringLiteral(" bodů"));
        s->setValue(hodnota);
        return s;
    };
    QSpinBox* sirka = cislo(QStringLiteral("seSirka"), naObrazovce.width());
    QSpinBox* vyska = cislo(QStringLiteral("seVyska"), naObrazovce.height());
    auto* lblSirka = new QLabel(QStringLiteral("Šíř&ka:"), &dlg);
    lblSirka->setBuddy(sirka);
    auto* lblVyska = new QLabel(QStringLiteral("&Výška:"), &dlg);
    lblVyska->setBuddy(vyska);
    naObrazovkuVolba->setChecked(true);
    // The screen size is preselected and the other button has not been toggled yet, so its signal
    // cannot disable the two boxes; they start disabled by hand.
    for (QWidget* w : {static_cast<QWidget*>(sirka), static_cast<QWidget*>(vyska)})
        w->setEnabled(false);
    // One connection is enough: both radio buttons have the dialog as parent and exclude each
    // other, so picking the first one toggles this one off.
    QObject::connect(zvolenaVolba, &QRadioButton::toggled, &dlg, [sirka, vyska](bool zapnuto) {
        sirka->setEnabled(zapnuto);
        vyska->setEnabled(zapnuto);
    });
    auto* tlacitka = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(tlacitka, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(tlacitka, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* rozmery = new QFormLayout;
    rozmery->setContentsMargins(24, 0, 0, 0);
    rozmery->addRow(lblSirka, sirka);
    rozmery->addRow(lblVyska, vyska);
    auto* svisle = new QVBoxLayout(&dlg);
    svisle->addWidget(naObrazovkuVolba);
    svisle->addWidget(zvolenaVolba);
    svisle->addLayout(rozmery);
    svisle->addWidget(tlacitka);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    // The screen size is returned as it came, not through the spin boxes, so their limits of 100
    // to 10000 do not apply to it.
    return zvolenaVolba->isChecked() ? QSize(sirka->value(), vyska->value()) : naObrazovce;
}

// Tells where the file went: a note in the main window's status bar, or a message when the overview
// stands alone.
void OznamUlozeni(QWidget* okno, const QString& cesta) {
    const QString text = QStringLiteral("Uloženo do souboru %1").arg(QDir::toNativeSeparators(cesta));
    // Without a frame, or when its window is not a QMainWindow, the cast gives null and the
    // message box below is used. The note in the status bar disappears after 15 seconds.
    if (auto* hlavni = qobject_cast<QMainWindow*>(Ramec() ? Ramec()->OknoRamce() : nullptr)) {
        hlavni->statusBar()->showMessage(text, 15000);
        return;
    }
    Zpravy::Informace(okno, text);
}

} // namespace

// The CSV of all items, the FHIR export, the PDF and the print call this inside a try block, so an
// EChyba thrown while reading ends as a message to the user.
TVyberVysledku TFormMereniPrehled::NactiVyber() {
    const TCekaciKurzor kurzor(this);
    return m_data.Vyber();
}

void TFormMereniPrehled::GrafJakoObrazek() {
    QString filtr;
    // Without a current row the item's name is an empty text, and only the person and the dash go
    // into the proposed name.
    const QString navrh =
        UlozeniSouboru::JmenoSouboru(m_data.Filtr().jmenoOsoby + QStringLiteral(" - ") +
                                     PolePrehledu(QStringLiteral("polozkanazev")).toString());
    const QString cesta =
        VyberSoubor(this, QStringLiteral("Graf jako obrázek"), {FiltrPng, FiltrSvg}, navrh, &filtr);
    if (cesta.isEmpty())
        return;
    // A typed suffix wins over the chosen type: "graf.svg" is an SVG even under the PNG filter.
    // The filter decides only for other endings, so "graf.dat" under the SVG filter is written as
    // SVG and under the PNG filter as PNG.
    const bool svg = cesta.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
                     (!cesta.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) && filtr == FiltrSvg);
    const QSize naObrazovce = cht1->size();
    // Only a PNG asks for its size; an SVG scales without loss and takes the size of the chart
    // widget.
    const QSize velikost = svg ? naObrazovce : VyberVelikost(this, naObrazovce);
    // A cancelled size dialog returns a default QSize, which is -1 × -1 and so invalid. No file
    // has been touched yet.
    if (!velikost.isValid())
        return;
    try {
        const TCekaciKurzor kurzor(this);
        if (svg) {
            UlozeniSouboru::Uloz(cesta, [&](QIODevice& soubor) {
                // The generator takes its device, size, resolution and texts only before painting
                // starts, so all of them are set ahead of p.begin().
                QSvgGenerator generator;
                generator.setOutputDevice(&soubor);
                generator.setSize(velikost);
                generator.setResolution(96); // a pixel of the screen is a CSS pixel of the picture
                // For a chart of 640 × 400 the view box is 0 0 640 400, so the coordinates drawn
                // by Vykresli match the picture's size one to one.
                generator.setViewBox(QRect(QPoint(0, 0), velikost));
                generator.setTitle(cht1->Titulek1());
                generator.setDescription(cht1->Titulek2() + QLatin1Char('\n') + cht1->Paticka());
                QPainter p;
                if (!p.begin(&generator))
                    return false;
                cht1->Vykresli(p, velikost);
                // Ended explicitly, because the generator completes the SVG when painting ends;
                // the result tells Uloz whether that succeeded.
                return p.end();
            });
        } else {
            // The picture is drawn in full before Uloz is called, so the callback only encodes it
            // as PNG.
            const QImage obraz = cht1->Obrazek(velikost);
            UlozeniSouboru::Uloz(cesta, [&obraz](QIODevice& soubor) { return obraz.save(&soubor, "PNG"); });
        }
        OznamUlozeni(this, cesta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se uložit graf jako obrázek."), chyba);
    }
}

void TFormMereniPrehled::HodnotyDoCsv() {
    // The values grid as it is: the current item's values of the filtered period.
    const TPolozkaVysledku polozka = PolozkaMrizky();
    // The item was taken before the dialog opened, so the proposed name and the written values
    // belong to the same item.
    const QString cesta = VyberSoubor(
        this, QStringLiteral("Hodnoty do CSV"), {FiltrCsv},
        UlozeniSouboru::JmenoSouboru(m_data.Filtr().jmenoOsoby + QStringLiteral(" - ") + polozka.polozka));
    if (cesta.isEmpty())
        return;
    try {
        UlozeniSouboru::Uloz(cesta, ExportCsv::Hodnoty(polozka));
        OznamUlozeni(this, cesta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se uložit hodnoty do CSV."), chyba);
    }
}

void TFormMereniPrehled::PolozkyDoCsv() {
    const QString cesta =
        VyberSoubor(this, QStringLiteral("Všechny položky do CSV"), {FiltrCsv},
                    UlozeniSouboru::JmenoSouboru(m_data.Filtr().jmenoOsoby + QStringLiteral(" - ") +
                                                 m_data.Filtr().nazevKarty));
    if (cesta.isEmpty())
        return;
    try {
        // The selection is read only after a file was chosen, so a cancelled dialog costs no
        // reading.
        const TVyberVysledku vyber = NactiVyber();
        // Only what SHodnotami() returns goes into the CSV, while the FHIR export and the report
        // get the whole selection.
        UlozeniSouboru::Uloz(cesta, ExportCsv::Polozky(vyber.SHodnotami()));
        OznamUlozeni(this, cesta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se uložit hodnoty do CSV."), chyba);
    }
}

void TFormMereniPrehled::ExportFhir() {
    const QString cesta =
        VyberSoubor(this, QStringLiteral("Export FHIR"), {FiltrJson},
                    UlozeniSouboru::JmenoSouboru(m_data.Filtr().jmenoOsoby + QStringLiteral(" - ") +
                                                 m_data.Filtr().nazevKarty));
    if (cesta.isEmpty())
        return;
    try {
        const TVyberVysledku vyber = NactiVyber();
        // The time of the export is passed in from here, as it is for the report.
        UlozeniSouboru::Uloz(cesta, Fhir::Export(vyber, QDateTime::currentDateTime()));
        OznamUlozeni(this, cesta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se uložit export FHIR."), chyba);
    }
}

void TFormMereniPrehled::ZpravaPdf() {
    const QString cesta =
        VyberSoubor(this, QStringLiteral("Zpráva PDF"), {FiltrPdf},
                    UlozeniSouboru::JmenoSouboru(m_data.Filtr().jmenoOsoby + QStringLiteral(" - ") +
                                                 m_data.Filtr().nazevKarty));
    if (cesta.isEmpty())
        return;
    try {
        const TVyberVysledku vyber = NactiVyber();
        // The cursor object inside NactiVyber ended with that call, so making the PDF needs one of
        // its own.
        const TCekaciKurzor kurzor(this);
        ZpravaOsoby::UlozPdf(cesta, vyber, QDateTime::currentDateTime());
        OznamUlozeni(this, cesta);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se uložit zprávu PDF."), chyba);
    }
}

void TFormMereniPrehled::TiskZpravy() {
    // Declared outside the try block because the preview below draws from it until it is closed.
    TVyberVysledku vyber;
    try {
        vyber = NactiVyber();
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se připravit zprávu k tisku."), chyba);
        return;
    }
    // Taken once, so each repaint of the preview and the printed pages carry the same time.
    const QDateTime vytisteno = QDateTime::currentDateTime();
    QPrinter tiskarna(QPrinter::HighResolution);
    tiskarna.setPageSize(QPageSize(QPageSize::A4));
    tiskarna.setPageOrientation(QPageLayout::Portrait);
    // The order is left, top, right, bottom. On a portrait A4 page of 210 × 297 mm this leaves 180
    // × 273 mm for the report.
    tiskarna.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    tiskarna.setDocName(QStringLiteral("Výsledky měření – ") + vyber.osoba);
    // The preview keeps a pointer to the printer, so the printer is declared first and outlives
    // it.
    QPrintPreviewDialog nahled(&tiskarna, this);
    nahled.setObjectName(QStringLiteral("dlgNahledTisku"));
    nahled.setWindowTitle(QStringLiteral("Tisk"));
    // The same layout as the PDF, made for the printer's page and resolution.
    connect(&nahled, &QPrintPreviewDialog::paintRequested, this, [&vyber, &vytisteno](QPrinter* t) {
        const ZpravaOsoby::TSestava sestava(vyber, vytisteno, t);
        QPainter p(t);
        sestava.Vykresli(p, t);
    });
    // The result is not needed: printing is started from within the preview and goes through the
    // same handler.
    nahled.exec();
}
