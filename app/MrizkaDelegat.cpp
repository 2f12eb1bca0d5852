#include "MrizkaDelegat.h"

#include "UHlavni.h"

TMrizkaDelegat::TMrizkaDelegat(QObject* parent) : QStyledItemDelegate(parent) {}

void TMrizkaDelegat::NastavFormat(int sloupec, TFormat format) {
    if (format)
        m_formaty.insert(sloupec, format);
    else
        m_formaty.remove(sloupec);
}

void TMrizkaDelegat::NastavZarovnani(int sloupec, Qt::Alignment a) {
    m_zarovnani.insert(sloupec, a);
}

void TMrizkaDelegat::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (FormHlavni)
        FormHlavni->DBGridDrawColumnCell(*option, index);
    if (const TFormat format = m_formaty.value(index.column())) {
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->text = format(index.data(Qt::DisplayRole));
    }
    if (m_zarovnani.contains(index.column()))
        option->displayAlignment = m_zarovnani.value(index.column());
}
