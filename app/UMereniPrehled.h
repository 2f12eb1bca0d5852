// The measurement overview: for the chosen person, card and date range the active test items, the
// values of the current item and their trend chart. While it is open it serves four commands of
// the main window (delete a value, delete a measurement, edit a note, chart in a window).
#pragma once

#include <QPointer>

#include "MereniData.h"

#include <QDate>
#include <QList>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QSplitter;
class QSqlQueryModel;
class QTableView;
class TDateEdit;
class THtmlCombo;
class TTrendGraf;
struct TPolozkaVysledku;
struct TVyberVysledku;

class TFormMereniPrehled : public QWidget {
    Q_OBJECT
public:
    explicit TFormMereniPrehled(QWidget* parent = nullptr);
    ~TFormMereniPrehled() override;

    // Rebuilds the items list, then the values and the chart. `PKtereID` is not used.
    void SQL_Refresh(int PKtereID);
    // Rebuilds the values of the current item and its trend, stands on the value `PKtereID` when
    // it is above 0 and enables the four lent commands exactly when there are values.
    void SQL_Hodnoty_Refresh(int PKtereID);
    // After an import: reloads both filter lists keeping the chosen person and card, then refreshes.
    void Refresh_po_importu();
    // After an item was changed in its register: the items list and the current item's values and
    // chart again, with the filter they were built with, on the same item.
    void ObnovPoZmenePolozky();
    void NaplnOsoby();
    void NaplnKarty();
    void NaplnGraf();

    // Handlers of the lent commands.
    void VymazHodnotu();
    void VymazMereni();
    void UpravPoznamku();
    void GrafVOkne();
    // The whole card of the filter the values were last rebuilt with, in a window of its own.
    void PrehledKartyVOkne();
    // The chart as a PNG or SVG picture, the current item's values or all items' values as CSV,
    // the person's report as PDF and on paper.
    void GrafJakoObrazek();
    void HodnotyDoCsv();
    void PolozkyDoCsv();
    void ZpravaPdf();
    void TiskZpravy();
    // The person's values of the filtered card and period as one FHIR R4 bundle.
    void ExportFhir();
    // Every item of the filtered card with the person's values of the period, as the overview was
    // last filtered.
    TVyberVysledku NactiVyber();

    // Components.
    THtmlCombo* hcOsoba = nullptr;
    THtmlCombo* hcKarta = nullptr;
    TDateEdit* datum_od = nullptr;
    TDateEdit* datum_do = nullptr;
    QPushButton* btnFiltrovat = nullptr;
    QPushButton* btnZrusFiltr = nullptr;
    QPushButton* btnBtnZavrit = nullptr;
    // Quick choice of the period: "vlastní" (the dates as typed), "tento rok", "posledních 12
    // měsíců", "vše" (the person's first to last measurement); a choice filters at once.
    THtmlCombo* cbObdobi = nullptr;
    // Offered after an import whose measurements lie outside the period shown.
    QPushButton* btnObdobiImportu = nullptr;
    // Opens the card's flowsheet for the filter shown.
    QPushButton* btnPrehledKarty = nullptr;
    // "Časová osa": the chart's points placed by date (kept in the settings).
    QCheckBox* chkCasovaOsa = nullptr;
    QTableView* dbgrdPrehled = nullptr;
    QTableView* dbgrdHodnoty = nullptr;
    TTrendGraf* cht1 = nullptr;
    QSqlQueryModel* dsPrehled = nullptr; // the items of the filter, shown in dbgrdPrehled
    QSqlQueryModel* dsHodnoty = nullptr; // the values of the current item, shown in dbgrdHodnoty

    // What the overview shows, read through one filter; the grid, the chart and the exports get
    // the same rows from it.
    TMereniData& Data() { return m_data; }

    // Field `pole` of the current row of the items / values grid (invalid when there is none).
    QVariant PolePrehledu(const QString& pole) const;
    QVariant PoleHodnot(const QString& pole) const;

public slots:
    void btnFiltrovatClick();
    void btnZrusFiltrClick();
    void btnBtnZavritClick();
    void cbObdobiChange(int index);
    void btnObdobiImportuClick();
    void dbgrdPrehledDblClick();
    // The current row or the content of the items list changed: the values and the trend follow.
    void dsPrehledDataChange();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void NastavAkce(bool povolit);
    // Reopens the values query with the parameters of the last rebuild and the current item.
    void OtevriHodnoty();
    // Reopens the items list with the filter taken last and stands on the item `idPolozka` (the
    // first row when it is not there); the values are left to the caller.
    void OtevriPrehled(int idPolozka);
    // The item of the current row, null when there is none.
    QVariant IdPolozky() const;
    // After values were deleted: the out-of-range counts of the items list anew.
    void ObnovPocty();
    // Takes the person and the date range from the filter panel.
    void PrevezmiFiltr();
    // The values grid's columns; with the column "Norma" when `sNormou`.
    void NastavSloupceHodnot(bool sNormou = false);
    void NastavSloupcePrehledu();
    // The current item with the values the grid shows.
    TPolozkaVysledku PolozkaMrizky() const;
    // Date bound of a date edit: its date, or the zero date 30.12.1899 when it is empty.
    static QDate DatumFiltru(const TDateEdit* edit);

    // The chosen person's first and last measurement date (invalid without a person or a measurement).
    std::pair<QDate, QDate> ObdobiOsoby() const;
    void NastavObdobi(const QDate& od, const QDate& do_);

    QSplitter* m_splitter = nullptr;
    static constexpr int PocetAkci = 10;
    QPointer<QAction> m_akce[PocetAkci]; // the frame's commands, lent while the overview is open
    QMetaObject::Connection m_spojeni[PocetAkci];
    bool m_zavreno = false;
    bool m_splitterPosunut = false; // the user has set the widths of the three parts
    QList<int> m_ulozeneSirky;      // widths of the two grids kept from an earlier run
    bool m_sledovatPrehled = true;  // false while the items list is rebuilt as a whole
    bool m_sloupceSNormou = false;  // the values grid shows the column "Norma"

    // Holds the filter the values and trend were last rebuilt with; moving through the items keeps
    // it, so the grid and the chart always show the same selection.
    TMereniData m_data;
};
