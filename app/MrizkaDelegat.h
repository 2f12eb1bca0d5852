// The item delegate of every overview grid: banded rows through the main window's
// DBGridDrawColumnCell, and per column a routine that gives the display text of a value.
#pragma once

#include <QHash>
#include <QStyledItemDelegate>

class TMrizkaDelegat : public QStyledItemDelegate {
    Q_OBJECT
public:
    using TFormat = QString (*)(const QVariant&);
    explicit TMrizkaDelegat(QObject* parent);
    // Display text routine of a column (e.g. TFormHlavni::FormatujDesetiny).
    void NastavFormat(int sloupec, TFormat format);
    void NastavZarovnani(int sloupec, Qt::Alignment a);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QHash<int, TFormat> m_formaty;
    QHash<int, Qt::Alignment> m_zarovnani;
};
