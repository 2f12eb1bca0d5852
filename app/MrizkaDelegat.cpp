#include "MrizkaDelegat.h"

#include "Formaty.h"
#include "MrizkaModel.h"
#include "Norma.h"

#include <QApplication>
#include <QStyle>

TMrizkaDelegat::TMrizkaDelegat(QObject* parent) : QStyledItemDelegate(parent) {}

void TMrizkaDelegat::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    DBGridDrawColumnCell(*option, index);
    ZnackaMimoNormu(*option, index);
}

void TMrizkaDelegat::ZnackaMimoNormu(QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant poloha = index.data(TMrizkaModel::PolohaRole);
    if (!poloha.isValid() || poloha.toInt() == static_cast<int>(Norma::TPoloha::VNorme))
        return;
    // Before the number, so the numbers of a right-aligned column keep their right edge.
    option.text = Norma::Sipka(static_cast<Norma::TPoloha>(poloha.toInt())) + QLatin1Char(' ') + option.text;
    if (option.state.testFlag(QStyle::State_Selected))
        return;
    option.backgroundBrush = index.data(Qt::BackgroundRole).value<QBrush>();
    option.palette.setColor(QPalette::Text, Qt::black);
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
