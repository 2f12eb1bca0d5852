// The person's whole card at once: the card's items by the measurements of the period, read through
// the overview's filter. The item column stays in place while the measurements scroll (the view's
// row headings); a value out of range has the overview's arrow and tint. Exports the grid as CSV,
// PDF and on paper, and opens the chosen items (up to six) as charts on one time axis.
#pragma once

#include "PrehledKarty.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TFormGrafPolozek;

// What the windows of the card's flowsheet share when they save a file.
namespace PrehledKartyOkna {
// Asks where to save (`filtr` as a file dialog takes it, ";;" between several), in the folder of the
// last export. Empty when the user cancels.
QString VyberSouborExportu(QWidget* rodic, const QString& titulek, const QString& filtr,
                           const QString& navrh);
// The note of a saved file: in the main window's status bar, else a message.
void OznamUlozeni(QWidget* okno, const QString& cesta);
} // namespace PrehledKartyOkna

class TFormPrehledKarty : public QWidget {
    Q_OBJECT
public:
    // The most items the charts show together.
    static constexpr int NejvicePolozekGrafu = 6;

    explicit TFormPrehledKarty(QWidget* parent = nullptr);

    // Reads the card of `filtr` anew and shows it. Throws EChyba.
    void Nacti(const TFiltrMereni& filtr);
    TPrehledKartyModel* Model() const { return m_model; }

    // The rows chosen for the charts: the selected items, else the current one.
    QList<int> VybraneRadky() const;
    // Opens the charts of the chosen items in a new window (null when nothing is chosen or there are
    // too many: the user is told).
    TFormGrafPolozek* GrafPolozek();
    void DoCsv();
    void DoPdf();
    void DoFhir();
    void Tisk();

    QTableView* tblPrehled = nullptr;
    QCheckBox* chkNejnovejsiPrvni = nullptr;
    QPushButton* btnGrafPolozek = nullptr;
    QPushButton* btnCsv = nullptr;
    QPushButton* btnPdf = nullptr;
    QPushButton* btnFhir = nullptr;
    QPushButton* btnTisk = nullptr;
    QPushButton* btnZavrit = nullptr;
    QLabel* lblFiltr = nullptr;

private:
    QString NavrhJmena() const;

    TPrehledKartyModel* m_model = nullptr;
};
