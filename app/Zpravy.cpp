#include "Zpravy.h"
#include "UHlavni.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Zpravy {

int32_t Dialog(QWidget* vlastnik, char16_t druh, const QString& titulek, const QString& text,
               const QString& tlacitko1, const QString& tlacitko2, int32_t vysledek1, int32_t vysledek2) {
    if (FormHlavni && FormHlavni->ZobrazDlgForm)
        return FormHlavni->ZobrazDlgForm(vlastnik, druh, reinterpret_cast<const char16_t*>(titulek.utf16()),
                                         reinterpret_cast<const char16_t*>(text.utf16()),
                                         reinterpret_cast<const char16_t*>(tlacitko1.utf16()),
                                         reinterpret_cast<const char16_t*>(tlacitko2.utf16()), vysledek1,
                                         vysledek2);
    // msgkit present but its dialog missing: the platform's box keeps the message visible.
    QMessageBox box(druh == u'Q'   ? QMessageBox::Question
                    : druh == u'W' ? QMessageBox::Warning
                                   : QMessageBox::Information,
                    titulek, text, QMessageBox::NoButton, vlastnik);
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* prvni =
        tlacitko1.isEmpty() ? nullptr : box.addButton(tlacitko1, QMessageBox::AcceptRole);
    QAbstractButton* druhe = box.addButton(tlacitko2, QMessageBox::RejectRole);
    box.setEscapeButton(druhe);
    box.exec();
    return box.clickedButton() == prvni && prvni ? vysledek1 : vysledek2;
}

void ProstaZprava(QWidget* vlastnik, const QString& text, QMessageBox::Icon ikona) {
    QMessageBox box(ikona, QStringLiteral("Kalmedo"), text, QMessageBox::Ok, vlastnik);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void Informace(QWidget* vlastnik, const QString& text) {
    Dialog(vlastnik, u'I', QStringLiteral("Informace"), text, QString(), QStringLiteral("&Budiž"), 1, 1);
}

void Upozorneni(QWidget* vlastnik, const QString& text, const QString& titulek) {
    Dialog(vlastnik, u'W', titulek, text, QString(), QStringLiteral("&Budiž"), 1, 1);
}

bool Otazka(QWidget* vlastnik, const QString& text) {
    return Dialog(vlastnik, u'Q', QStringLiteral("Informace"), text, QStringLiteral("&Ano"),
                  QStringLiteral("&Ne"), Ano, Ne) == Ano;
}

void ChybaDetail(QWidget* vlastnik, const EChyba& chyba) {
    Upozorneni(vlastnik, chyba.Detail());
}

void Selhani(QWidget* vlastnik, const QString& text, const EChyba& chyba) {
    ObnovKurzor();
    Upozorneni(vlastnik, text);
    ChybaDetail(vlastnik, chyba);
}

void SelhaniZmeny(QWidget* vlastnik, TDotaz& dotaz, const QString& text, const EChyba& chyba) {
    dotaz.Zavri();
    Databaze::Rollback();
    Selhani(vlastnik, text, chyba);
}

bool ProvedZmenu(QWidget* vlastnik, TDotaz& dotaz, const QStringList& sql, const TParametryDotazu& parametry,
                 const QString& textChyby) {
    try {
        Databaze::ProvedZmenu(dotaz, sql, parametry);
        return true;
    } catch (const EChyba& chyba) {
        SelhaniZmeny(vlastnik, dotaz, textChyby, chyba);
        return false;
    }
}

void ObnovKurzor() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace Zpravy
