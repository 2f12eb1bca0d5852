/*
 * Lets the user enter a new card and stores it. ZobrazKartu runs the whole course: it fills the
 * dialog, waits for exec(), calls UlozData and passes back the identifier, which stays -1 when
 * nothing was stored. KontrolaUdaju looks the name up and leaves its finding in m_jmenoVolne,
 * which UlozData hands to Evidence::ZalozKartu together with the name and the active flag.
 */
#include "UKarta.h"

#include "Mujedit.h"
#include "Ramec.h"
#include "Zpravy.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

TFormKarta::TFormKarta(QWidget* parent)
    : TDialogRegistru(parent, QStringLiteral("FormKarta"), QStringLiteral("Název karty")),
      meNazev(new TMujEdit(this)), lblPocetHodnot(new QLabel(this)) {
    meNazev->setObjectName(QStringLiteral("meNazev"));
    meNazev->setMaxLength(80);
    meNazev->setMinimumWidth(300);
    PridejRadek(QStringLiteral("Název:"), meNazev);
    PridejAktivni();
    lblPocetHodnot->setObjectName(QStringLiteral("lblPocetHodnot"));
    lblPocetHodnot->hide();
    // The cast is unchecked: the layout set by the base class must be a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(lblPocetHodnot);
    Dokonci();
    FormCreate();
}

void TFormKarta::FormCreate() {
    Operace = u'N';
    ID = -1;
}

bool TFormKarta::KontrolaUdaju() {
    if (!KontrolaMujEdit(meNazev))
        return false;
    const int pocet = KontrolaJedinecnosti(Evidence::TRegistr::Karta, meNazev->text(), ID);
    if (pocet >= 1) {
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
        return false;
    }
    // Only a count of exactly 0 marks the name as free; a negative one would pass this check too,
    // but with the flag false.
    m_jmenoVolne = pocet == 0;
    return true;
}

void TFormKarta::UlozData() {
    Evidence::TUlozeni ulozeni;
    try {
        // Another workstation may have stored the name since the dialog found it free.
        ulozeni = Evidence::ZalozKartu(meNazev->text(), cbAktivni->isChecked(), m_jmenoVolne);
    } catch (const EChyba& chyba) {
        ChybaUlozeni(chyba);
        return;
    }
    // A shoda of 0 or more means the name was already there; ID then keeps its value, as it does
    // after an error.
    if (ulozeni.shoda >= 0)
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
    else
        ID = ulozeni.id;
}

namespace {
bool ZobrazKartu(int& ID, const QString* nazev, int pocetHodnot = -1) {
    TFormKarta f(OknoRamce());
    f.ID = -1;
    f.Operace = u'N';
    if (pocetHodnot >= 0) {
        f.lblPocetHodnot->setText(QStringLiteral("Hodnot na stránce reportu: %1").arg(pocetHodnot));
        f.lblPocetHodnot->show();
    }
    if (nazev) {
        // The proposed name is shown whole: one the column cannot hold is refused when saving
        // instead of being stored cut under a name the next import would not find.
        f.meNazev->setMaxLength(std::max(80, int(nazev->size())));
        // Set after the limit: a name of 95 characters raises it to 95, one of 20 leaves it at 80.
        f.meNazev->setText(*nazev);
    }
    if (f.exec() != QDialog::Accepted)
        return false;
    f.UlozData();
    ID = f.ID;
    return true;
}
} // namespace

bool NovaKarta(int& ID) {
    return ZobrazKartu(ID, nullptr);
}

bool ZalozKartu(int& ID, const QString& nazev, int pocetHodnot) {
    return ZobrazKartu(ID, &nazev, pocetHodnot);
}

TDotazNaId HledaniKarty(const QString& nazev) {
    return HledaniNaId(Evidence::HledaniKarty(nazev), -1, QStringLiteral("Nepodařilo se zjistit ID karty."));
}

int ZjistiIdKarty(const QString& nazev) {
    return ZjistiId(HledaniKarty(nazev));
}
