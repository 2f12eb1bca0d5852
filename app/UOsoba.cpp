/*
 * Lets the user enter or change one person in a modal dialog, and wraps that dialog in plain
 * functions for the callers. The functions build the dialog, set ID and Operace, fill the entries
 * where needed and call UlozData, which reads the entries back and leaves the resulting identifier
 * in ID. The entry check hands its finding to the save through m_jmenoVolne. ID and Operace have
 * to be set before loading and saving, which work from them.
 */
#include "UOsoba.h"

#include "Mujedit.h"
#include "Ramec.h"
#include "Zpravy.h"

#include <QCheckBox>
#include <algorithm>

TFormOsoba::TFormOsoba(QWidget* parent)
    : TDialogRegistru(parent, QStringLiteral("FormOsoba"), QStringLiteral("Osoba")),
      meJmeno(new TMujEdit(this)) {
    meJmeno->setObjectName(QStringLiteral("meJmeno"));
    meJmeno->setMaxLength(60);
    meJmeno->setMinimumWidth(300);
    PridejRadek(QStringLiteral("Jméno osoby:"), meJmeno);
    PridejAktivni();
    Dokonci();
    FormCreate();
}

void TFormOsoba::FormCreate() {
    Operace = u'N';
    ID = -1;
}

void TFormOsoba::NactiData() {
    try {
        if (const std::optional<Evidence::TOsoba> osoba = Evidence::Osoba(ID)) {
            // Typing stays limited to 60 characters, but a longer stored name (the import stores
            // up to 80) must come back whole, or saving would cut it.
            meJmeno->setMaxLength(std::max(60, int(osoba->jmeno.size())));
            meJmeno->setText(osoba->jmeno);
            cbAktivni->setChecked(osoba->aktivni);
        } else {
            meJmeno->clear();
            cbAktivni->setChecked(false);
        }
    } catch (const EChyba& chyba) {
        unsetCursor();
        Zpravy::ChybaOperace(this, QStringLiteral("Nepořadilo se načísta data pro editaci."), chyba);
    }
}

bool TFormOsoba::KontrolaUdaju() {
    if (!KontrolaMujEdit(meJmeno))
        return false;
    const int pocet = KontrolaJedinecnosti(Evidence::TRegistr::Osoba, meJmeno->text(), ID);
    if (pocet >= 1) {
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
        return false;
    }
    // The flag is set only by a count of exactly 0; a count below 0 also passes, but leaves the
    // flag false.
    m_jmenoVolne = pocet == 0;
    return true;
}

void TFormOsoba::UlozData() {
    Evidence::TUlozeni ulozeni;
    try {
        // Another workstation may have stored the name since the dialog found it free.
        ulozeni = Evidence::UlozOsobu(Operace == u'E' ? ID : -1, meJmeno->text(), cbAktivni->isChecked(),
                                      m_jmenoVolne || PrevzitShodu);
    } catch (const EChyba& chyba) {
        ChybaUlozeni(chyba);
        return;
    }
    // A shoda of 0 or more is a person already holding the name, who is either taken over or
    // reported. When reported, ID keeps its value, so a new person ends with -1.
    if (ulozeni.shoda >= 0 && PrevzitShodu)
        ID = ulozeni.shoda;
    else if (ulozeni.shoda >= 0)
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
    else if (Operace != u'E')
        ID = ulozeni.id;
}

bool NovaOsoba(int& ID) {
    TFormOsoba f(OknoRamce());
    f.ID = -1;
    f.Operace = u'N';
    if (f.exec() != QDialog::Accepted)
        return false;
    f.UlozData();
    ID = f.ID;
    return true;
}

bool ZalozOsobu(int& ID, const QString& jmeno, bool prevzitShodu) {
    // Stored as given, without the dialog's checks.
    TFormOsoba f(OknoRamce());
    f.ID = -1;
    f.Operace = u'N';
    f.PrevzitShodu = prevzitShodu;
    // The limit is raised before the text goes in, since a line edit cuts text beyond its limit: a
    // 75-character name would otherwise end at 60.
    f.meJmeno->setMaxLength(32767);
    f.meJmeno->setText(jmeno);
    f.UlozData();
    ID = f.ID;
    return true;
}

bool EditujOsobu(int ID) {
    TFormOsoba f(OknoRamce());
    f.ID = ID;
    f.Operace = u'E';
    f.NactiData();
    if (f.exec() != QDialog::Accepted)
        return false;
    f.UlozData();
    return true;
}

TDotazNaId HledaniOsoby(const QString& jmeno) {
    return HledaniNaId(Evidence::HledaniOsoby(jmeno), -1, QStringLiteral("Nepodařilo se zjistit ID osoby."));
}

int ZjistiIdOsoby(const QString& jmeno) {
    return ZjistiId(HledaniOsoby(jmeno));
}
