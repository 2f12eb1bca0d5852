/*
 * Adjusts how a grid cell looks just before it is drawn. initStyleOption lets the base class fill
 * the option, then applies the banding, then the mark of a value out of range, each step building
 * on what the previous one left in the option. Both colouring steps pass their text colour through
 * CitelnaNa, which relies on Kontrast, so a tint never leaves the text unreadable. The format
 * routines at the end only forward to Formaty.
 */
#include "MrizkaDelegat.h"

#include "Formaty.h"
#include "MrizkaModel.h"
#include "Norma.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>
#include <cmath>

TMrizkaDelegat::TMrizkaDelegat(QObject* parent) : QStyledItemDelegate(parent) {}

void TMrizkaDelegat::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The banding has to come first: the mark replaces its background and starts from the text
    // colour it has set.
    DBGridDrawColumnCell(*option, index);
    ZnackaMimoNormu(*option, index);
}

void TMrizkaDelegat::ZnackaMimoNormu(QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant poloha = index.data(TMrizkaModel::PolohaRole);
    if (!poloha.isValid() || poloha.toInt() == static_cast<int>(Norma::TPoloha::VNorme))
        return;
    // Before the number, so the numbers of a right-aligned column keep their right edge.
    option.text = Norma::Sipka(static_cast<Norma::TPoloha>(poloha.toInt())) + QLatin1Char(' ') + option.text;
    // A selected cell gets the arrow but keeps the selection colours, so the current row stays
    // evenly coloured.
    if (option.state.testFlag(QStyle::State_Selected))
        return;
    QColor podklad = index.data(Qt::BackgroundRole).value<QBrush>().color();
    // On a dark palette the light tint would glare among dark rows: the same hue, dark.
    if (option.palette.color(QPalette::Base).lightnessF() < 0.5)
        podklad = QColor::fromHslF(podklad.hslHueF(), podklad.hslSaturationF(), 0.25);
    option.backgroundBrush = podklad;
    option.palette.setColor(QPalette::Text, CitelnaNa(podklad, option.palette.color(QPalette::Text)));
}

void TMrizkaDelegat::DBGridDrawColumnCell(QStyleOptionViewItem& option, const QModelIndex& index) {
    const int cisloZaznamu = index.row() + 1;
    // Model rows count from 0, so rows 0, 2 and 4 are numbers 1, 3 and 5 and get the band; the
    // others keep the view's own background.
    if (cisloZaznamu % 2 == 0)
        return;
    const QPalette system = QApplication::palette();
    if (option.state.testFlag(QStyle::State_Selected)) {
        const QColor zvyrazneni = system.color(QPalette::Active, QPalette::Highlight);
        option.backgroundBrush = zvyrazneni;
        // The style paints a selected cell from these roles, in every colour group.
        option.palette.setColor(QPalette::Highlight, zvyrazneni);
        // the desktop's own pair of selection colours
        const QColor text = system.color(QPalette::Active, QPalette::HighlightedText);
        option.palette.setColor(QPalette::HighlightedText, text);
        option.palette.setColor(QPalette::Text, text);
    } else {
        // The button face, with the text the palette writes on it (black on a light one).
        const QColor tvar = system.color(QPalette::Active, QPalette::Button);
        option.backgroundBrush = tvar;
        option.palette.setColor(QPalette::Text,
                                CitelnaNa(tvar, system.color(QPalette::Active, QPalette::ButtonText)));
    }
}

// Each colour is reduced to its relative luminance, from 0 for black to 1 for white, and the
// lighter is divided by the darker. Black on white gives 1.05 / 0.05 = 21, two equal colours give
// 1; the order of the arguments does not matter.
double TMrizkaDelegat::Kontrast(const QColor& a, const QColor& b) {
    auto jas = [](const QColor& c) {
        auto slozka = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * slozka(c.redF()) + 0.7152 * slozka(c.greenF()) + 0.0722 * slozka(c.blueF());
    };
    const double ja = jas(a), jb = jas(b);
    return (std::max(ja, jb) + 0.05) / (std::min(ja, jb) + 0.05);
}

// For white text on the grey 128,128,128 the contrast is about 3.9, below the limit, so black with
// about 5.3 is returned.
QColor TMrizkaDelegat::CitelnaNa(const QColor& pozadi, const QColor& preferovana) {
    if (Kontrast(pozadi, preferovana) >= 4.5)
        return preferovana;
    const QColor cerna(Qt::black), bila(Qt::white);
    return Kontrast(pozadi, cerna) >= Kontrast(pozadi, bila) ? cerna : bila;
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
