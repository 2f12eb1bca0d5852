#include "MrizkaDelegat.h"

#include "Formaty.h"

#include <QApplication>
#include <QStyle>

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
    DBGridDrawColumnCell(*option, index);
    if (const TFormat format = m_formaty.value(index.column())) {
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->text = format(index.data(Qt::DisplayRole));
    }
    if (m_zarovnani.contains(index.column()))
        option->displayAlignment = m_zarovnani.value(index.column());
}

void TMrizkaDelegat::DBGridDrawColumnCell(QStyleOptionViewItem& option, const QModelIndex& index) {
    const int cisloZaznamu = index.row() + 1;
    if (cisloZaznamu % 2 == 0)
        return;
    const QPalette system = QApplication::palette();
    if (option.state.testFlag(QStyle::State_Selected)) {
        const QColor zvyrazneni = system.color(QPalette::Active, QPalette::Highlight);
        option.backgroundBrush = zvyrazneni;
        // The style paints a selected cell from these roles, in every colour group.
        option.palette.setColor(QPalette::Highlight, zvyrazneni);
        option.palette.setColor(QPalette::HighlightedText, Qt::white);
        option.palette.setColor(QPalette::Text, Qt::white);
    } else {
        option.backgroundBrush = system.color(QPalette::Active, QPalette::Button);
        option.palette.setColor(QPalette::Text, Qt::black);
    }
}

QString TMrizkaDelegat::FormatujDesetiny(const QVariant& hodnota) {
    return Formaty::Desetiny(hodnota);
}
QString TMrizkaDelegat::FormatujCas(const QVariant& hodnota) {
    return Formaty::Cas(hodnota);
}
QString TMrizkaDelegat::FormatujDatum(const QVariant& hodnota) {
    return Formaty::Datum(hodnota);
}
