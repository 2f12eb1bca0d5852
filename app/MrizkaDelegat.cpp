#include "MrizkaDelegat.h"

#include "Formaty.h"

#include <QApplication>
#include <QStyle>

TMrizkaDelegat::TMrizkaDelegat(QObject* parent) : QStyledItemDelegate(parent) {}

void TMrizkaDelegat::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    DBGridDrawColumnCell(*option, index);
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
