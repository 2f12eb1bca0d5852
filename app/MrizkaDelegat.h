// The item delegate of every overview grid: banded rows (DBGridDrawColumnCell), and per column a
// routine that gives the display text of a value.
#pragma once

#include <QHash>
#include <QStyledItemDelegate>

class TMrizkaDelegat : public QStyledItemDelegate {
    Q_OBJECT
public:
    using TFormat = QString (*)(const QVariant&);
    explicit TMrizkaDelegat(QObject* parent);
    // Display text routine of a column (e.g. TMrizkaDelegat::FormatujDesetiny).
    void NastavFormat(int sloupec, TFormat format);
    void NastavZarovnani(int sloupec, Qt::Alignment a);

    // Banding of odd rows (counted from 1) before the default drawing of a cell.
    static void DBGridDrawColumnCell(QStyleOptionViewItem& option, const QModelIndex& index);
    static QString FormatujDesetiny(const QVariant& hodnota);
    static QString FormatujCas(const QVariant& hodnota);
    static QString FormatujDatum(const QVariant& hodnota);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QHash<int, TFormat> m_formaty;
    QHash<int, Qt::Alignment> m_zarovnani;
};
