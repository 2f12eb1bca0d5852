// The item delegate of every overview grid: banded rows (DBGridDrawColumnCell). The display texts
// come from the grid's model (TMrizkaModel), which takes them from the format routines below; a
// value out of its range gets the arrow "↓"/"↑" before its number and the model's tint.
#pragma once

#include <QStyledItemDelegate>

class TMrizkaDelegat : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TMrizkaDelegat(QObject* parent);

    // Banding of odd rows (counted from 1) before the default drawing of a cell.
    static void DBGridDrawColumnCell(QStyleOptionViewItem& option, const QModelIndex& index);
    // The arrow and the tint of a value out of range (TMrizkaModel::PolohaRole), over the banding.
    static void ZnackaMimoNormu(QStyleOptionViewItem& option, const QModelIndex& index);
    // The contrast of two colours as screen readability rules count it (1 to 21).
    static double Kontrast(const QColor& a, const QColor& b);
    // `preferovana` when it reads well (at least 4.5:1) on `pozadi`, else black or white, whichever
    // reads better: a palette of the desktop's own may pair any text with any face.
    static QColor CitelnaNa(const QColor& pozadi, const QColor& preferovana);
    // Display text routines of a column (TSloupecMrizky::format).
    static QString FormatujDesetiny(const QVariant& hodnota);
    static QString FormatujCas(const QVariant& hodnota);
    static QString FormatujDatum(const QVariant& hodnota);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
