/*
 * Enters a new test item or changes a stored one, with its card, name and two limits, in a modal
 * dialog. ZalozPolozku fills the entries from the caller's values and EditujPolozku from the
 * stored item; from there both run the dialog and then UlozData. The limits live as text in the
 * entries, so the check and the save each convert them. A name is checked within its card, which
 * is why IdKarty takes part in both steps.
 */
#include "UPolozka.h"

#include "CisloValidator.h"
#include "FormatMez.h"
#include "Formaty.h"
#include "HtmlCombo.h"
#include "Mujedit.h"
#include "Prehled.h"
#include "Ramec.h"
#include "Zpravy.h"

#include <QCheckBox>
#include <algorithm>

TFormPolozka::TFormPolozka(QWidget* parent)
    : TDialogRegistru(parent, QStringLiteral("FormPolozka"), QStringLiteral("Položka testování")),
      hcKarta(new THtmlCombo(this)), meNazev(new TMujEdit(this)), meDolni_Mez(new TMujEdit(this)),
      meHorni_Mez(new TMujEdit(this)) {
    hcKarta->setObjectName(QStringLiteral("hcKarta"));
    hcKarta->setMinimumWidth(300);
    meNazev->setObjectName(QStringLiteral("meNazev"));
    meNazev->setMaxLength(80);
    meDolni_Mez->setObjectName(QStringLiteral("meDolni_Mez"));
    meHorni_Mez->setObjectName(QStringLiteral("meHorni_Mez"));
    // Decimal entries: what is typed is checked as it is typed, so what the user sees is the number
    // stored; a text put in by the program is not checked here (the entry check does that).
    meDolni_Mez->setValidator(new TCisloValidator(meDolni_Mez));
    meHorni_Mez->setValidator(new TCisloValidator(meHorni_Mez));
    PridejRadek(QStringLiteral("Karta:"), hcKarta);
    PridejRadek(QStringLiteral("Název:"), meNazev);
    PridejRadek(QStringLiteral("Dolní mez:"), meDolni_Mez);
    PridejRadek(QStringLiteral("Horní mez:"), meHorni_Mez);
    PridejAktivni();
    Dokonci();
    FormCreate();
}

void TFormPolozka::FormCreate() {
    Operace = u'N';
    ID = -1;
    // The cards have to be listed here, before NactiData or ZalozPolozku selects one of them by
    // its identifier.
    NaplnKarty();
}

void TFormPolozka::NaplnKarty() {
    NaplnVyber(hcKarta, &Prehled::PridejKarty, QStringLiteral("Nepořadilo se připravit seznam karet."));
}

void TFormPolozka::NactiData() {
    try {
        if (const std::optional<Evidence::TPolozka> polozka = Evidence::Polozka(ID)) {
            // The card is kept apart from the combo box, so that IdKarty gives the right one even
            // if the box has no entry for it.
            m_idKarty = polozka->idKarty;
            hcKarta->NastavPrvekzHodnoty(QString::number(m_idKarty));
            // A longer stored name (the import stores up to 80) comes back whole.
            meNazev->setMaxLength(std::max(80, int(polozka->nazev.size())));
            meNazev->setText(polozka->nazev);
            meDolni_Mez->setText(FormatujMez(polozka->dolniMez));
            meHorni_Mez->setText(FormatujMez(polozka->horniMez));
            cbAktivni->setChecked(polozka->aktivni);
        }
    } catch (const EChyba& chyba) {
        unsetCursor();
        Zpravy::ChybaOperace(this, QStringLiteral("Nepořadilo se načísta data pro editaci."), chyba);
    }
    // The item stays in its card.
    hcKarta->setEnabled(false);
}

// The choice in the box counts only for a new item, where KontrolaUdaju has made sure that there
// is one.
int TFormPolozka::IdKarty() const {
    return Operace == u'E' ? m_idKarty : hcKarta->Value().toInt();
}

bool TFormPolozka::KontrolaUdaju() {
    // Only a new item needs a choice; when editing, the box is disabled and the card comes from
    // m_idKarty.
    if (Operace != u'E' && hcKarta->currentIndex() < 0) {
        Zpravy::Informace(this, QStringLiteral("Vyberte položku"));
        hcKarta->setFocus();
        return false;
    }
    if (!KontrolaMujEdit(meNazev))
        return false;
    // Takes the converted limits only to learn whether they are numbers; the values are dropped
    // and UlozData converts the texts again.
    double mez = 0;
    if (!KontrolaMujEdit(meDolni_Mez))
        return false;
    if (!Formaty::PrevedCislo(meDolni_Mez->text(), mez)) {
        Zpravy::Informace(this, QStringLiteral("V položce Dolní mez není číslo."));
        meDolni_Mez->setFocus();
        return false;
    }
    if (!KontrolaMujEdit(meHorni_Mez))
        return false;
    if (!Formaty::PrevedCislo(meHorni_Mez->text(), mez)) {
        Zpravy::Informace(this, QStringLiteral("V položce Horni mez není číslo."));
        meHorni_Mez->setFocus();
        return false;
    }
    // The look-up of the name comes last, once the entries have passed their own checks. For a new
    // item ID is -1; for an edited one it is the item itself.
    const int pocet = KontrolaJedinecnosti(Evidence::TRegistr::Polozka, meNazev->text(), ID, IdKarty());
    if (pocet >= 1) {
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
        return false;
    }
    m_jmenoVolne = pocet == 0;
    return true;
}

void TFormPolozka::UlozData() {
    Evidence::TUlozeni ulozeni;
    try {
        double dolni = 0;
        double horni = 0;
        // A text that is no number is thrown as EChyba, so it ends in the same handler as a failed
        // store and nothing is written.
        if (!Formaty::PrevedCislo(meDolni_Mez->text(), dolni) ||
            !Formaty::PrevedCislo(meHorni_Mez->text(), horni))
            throw EChyba(QStringLiteral("Mez není číslo."));
        // Another workstation may have stored the name in the card since the dialog found it free.
        if (Operace == u'E')
            ulozeni = Evidence::UlozPolozku(ID, IdKarty(), {meNazev->text(), dolni, horni},
                                            cbAktivni->isChecked(), m_jmenoVolne);
        else
            ulozeni = Evidence::ZalozPolozku(IdKarty(), {meNazev->text(), dolni, horni},
                                             cbAktivni->isChecked(), m_jmenoVolne);
    } catch (const EChyba& chyba) {
        ChybaUlozeni(chyba);
        return;
    }
    // A match means the name was taken in the meantime: the user is told and ID stays as it was,
    // so ZalozPolozku then hands out -1.
    if (ulozeni.shoda >= 0)
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
    else
        ID = ulozeni.id;
}

bool ZalozPolozku(int& ID, int idKarty, const QString& nazev, const QString& dolniMez,
                  const QString& horniMez) {
    TFormPolozka f(OknoRamce());
    f.ID = -1;
    f.Operace = u'N';
    f.hcKarta->NastavPrvekzHodnoty(QString::number(idKarty));
    // The proposed name is shown whole (see ZalozKartu).
    f.meNazev->setMaxLength(std::max(80, int(nazev.size())));
    f.meNazev->setText(nazev);
    // The report writes limits with a decimal point: the entries take them in the user's format.
    f.meDolni_Mez->setText(Formaty::MezReportuProZadani(dolniMez));
    f.meHorni_Mez->setText(Formaty::MezReportuProZadani(horniMez));
    if (f.exec() != QDialog::Accepted)
        return false;
    // From here the result is true even if saving fails; the caller recognises a failure by ID,
    // which is then still -1.
    f.UlozData();
    ID = f.ID;
    return true;
}

bool EditujPolozku(int ID) {
    TFormPolozka f(OknoRamce());
    f.ID = ID;
    f.Operace = u'E';
    f.NactiData();
    if (f.exec() != QDialog::Accepted)
        return false;
    f.UlozData();
    return true;
}

TDotazNaId HledaniPolozky(int idKarty, const QString& nazev) {
    return HledaniNaId(Evidence::HledaniPolozky(idKarty, nazev), -2,
                       QStringLiteral("Nepodařilo se zjistit ID položky měření."));
}

int ZjistiIdPolozky(int idKarty, const QString& nazev) {
    return ZjistiId(HledaniPolozky(idKarty, nazev));
}
