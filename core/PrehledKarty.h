// The whole card of one person at once: the active items of the filtered card(s) as rows, the
// person's measurements of the period as columns, each value in the cell of its item and
// measurement, judged by its own range when it has one (else by its item's limits), and a last
// column with the change of each item since its previous value. Read through the overview's filter
// (TFiltrMereni) on the reading connection; the model gives the shown texts, the marks in words for
// screen readers, and the CSV and the printed table are made from the same texts. No widgets.
#pragma once

#include "MereniData.h"
#include "Norma.h"
#include "Vysledky.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

class QPainter;
class QPagedPaintDevice;

// One measurement of the person (a column).
struct TMereniKarty {
    int id = 0;
    QDate datum;
    QTime cas;
    QString poznamka;
};

// One value and the range it is judged by (its own, else its item's).
struct THodnotaKarty {
    double hodnota = 0;
    Norma::TMeze meze = {};
};

// One item (a row) with its values: for each measurement, in the order of TDataKarty::mereni, the
// values stored under it (by value; mostly one, none where the item was not measured).
struct TPolozkaKarty {
    int id = 0;
    QString karta;
    QString polozka;
    double dolni = 0;
    double horni = 0;
    QList<QList<THodnotaKarty>> hodnoty;

    // The item's values oldest first, equal measurement by value, with their measurements.
    QList<std::pair<int, THodnotaKarty>> Chronologicky() const;
};

struct TDataKarty {
    TFiltrMereni filtr;
    QList<TMereniKarty> mereni;   // oldest first, equal date and time by id
    QList<TPolozkaKarty> polozky; // by card name, item name
};

// The change of an item since its previous value: the last value less the one before.
struct TZmena {
    bool platna = false; // false with fewer than two values
    double rozdil = 0;
    std::optional<double> procenta; // none when the previous value was 0
};

namespace PrehledKarty {

// The data of the filter: every active item of the filtered card(s), also those without values,
// and the person's measurements of the period that have a value of one of them. Throws EChyba.
TDataKarty Cti(const TFiltrMereni& filtr);

TZmena Zmena(const TPolozkaKarty& polozka);
// "↗ +20 (+13,3 %)", "↘ -5", "→ 0 (0 %)"; empty when there is no change to tell.
QString TextZmeny(const TZmena& zmena);
// The same in words: "+20 (+13,3 %), stoupá".
QString PopisZmeny(const TZmena& zmena);

// The item of row `radek` in the shape the charts and the report take (values newest first).
TPolozkaVysledku Polozka(const TDataKarty& data, int radek);

} // namespace PrehledKarty

class TPrehledKartyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Where a value lies against its range (Norma::TPoloha as int), as the overview's grid gives it.
    static constexpr int PolohaRole = Qt::UserRole + 1;

    explicit TPrehledKartyModel(QObject* parent = nullptr);

    void NastavData(TDataKarty data);
    const TDataKarty& Data() const { return m_data; }
    // Newest measurement in the first column (else in the last one, before "Změna").
    void NastavNejnovejsiPrvni(bool prvni);
    bool NejnovejsiPrvni() const { return m_nejnovejsiPrvni; }

    // The column of the change ("Změna"): the last one.
    int SloupecZmeny() const { return int(m_data.mereni.size()); }
    // The measurement (index into Data().mereni) of column `sloupec`, or -1 for "Změna".
    int MereniSloupce(int sloupec) const;
    // Where the cell's values lie: the first value out of its range decides; inside otherwise.
    Norma::TPoloha Poloha(const QModelIndex& index) const;
    // The text as painted: the arrow of a value out of range before the shown text.
    QString TextBunky(const QModelIndex& index) const;
    // The row's heading: the item (with its card when more cards are shown) and its range.
    QString NazevRadku(int radek) const;
    QString NormaRadku(int radek) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString NazevPolozky(int radek) const;
    QString TextHodnot(const QList<THodnotaKarty>& hodnoty) const;

    TDataKarty m_data;
    QList<TZmena> m_zmeny;
    bool m_nejnovejsiPrvni = true;
};

namespace PrehledKarty {

// The grid as CSV for a Czech spreadsheet (ExportCsv's form): "Položka;Norma;" the measurements'
// headings ";Změna", then a row per item with the texts the grid paints.
QByteArray Csv(const TPrehledKartyModel& model);

// The grid as a table on paged output (PDF, printer): a heading with the person, card and period,
// the item column on every page, as many measurement columns as fit a page, more pages to the right.
// `novaStranka`: the painter has drawn on the current page, the table starts on a new one. Gives
// the number of pages drawn.
int Vykresli(QPainter& p, QPagedPaintDevice* zarizeni, const TPrehledKartyModel& model,
             bool novaStranka = false);

// The person's report (ZpravaOsoby) of the model's items with values, then the grid as a section
// of its own on landscape pages; written whole to `cesta`. Gives the number of pages. Throws EChyba.
int UlozPdf(const QString& cesta, const TPrehledKartyModel& model, const QDateTime& vytisteno);

} // namespace PrehledKarty
