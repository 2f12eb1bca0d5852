#include "UPolozka.h"

#include "CisloValidator.h"
#include "Databaze.h"
#include "Formaty.h"
#include "HtmlCombo.h"
#include "Mujedit.h"
#include "Prehled.h"
#include "Ramec.h"
#include "Registrace.h"
#include "SdileneDotazy.h"
#include "Zpravy.h"

#include <QCheckBox>
#include <algorithm>
#include <cmath>
#include <limits>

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
    NaplnKarty();
}

void TFormPolozka::NaplnKarty() {
    NaplnVyber(hcKarta, &Prehled::PridejKarty, QStringLiteral("Nepořadilo se připravit seznam karet."));
}

bool TFormPolozka::KontrolaUdaju() {
    if (hcKarta->currentIndex() < 0) {
        Zpravy::Informace(this, QStringLiteral("Vyberte položku"));
        hcKarta->setFocus();
        return false;
    }
    if (!KontrolaMujEdit(meNazev))
        return false;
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
    // The card is bound as a number, never pasted into the statement.
    const int pocet = KontrolaJedinecnosti(
        meNazev->text(),
        QStringLiteral("SELECT count(*) as pocet FROM polozka WHERE nazev = :PHodnota and id_karta = :PKarta "
                       "AND id_polozka <> :PId"),
        ID, {{QStringLiteral("PKarta"), hcKarta->Value().toInt()}});
    if (pocet >= 1) {
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
        return false;
    }
    m_jmenoVolne = pocet == 0;
    return true;
}

namespace {
// NUMERIC(9,4) is kept as a 32-bit count of ten-thousandths; the driver would wrap a larger
// limit silently instead of refusing it.
void KontrolaRozsahu(double mez) {
    if (!Databaze::VejdeSeDoNumeric94(mez))
        throw EChyba(QStringLiteral("Mez %1 je mimo rozsah, který databáze uloží (nejvýše 214748,3647).")
                         .arg(Formaty::Desetiny(mez)));
}
} // namespace

void TFormPolozka::UlozData() {
    int shoda = -1;
    try {
        double dolni = 0;
        double horni = 0;
        if (!Formaty::PrevedCislo(meDolni_Mez->text(), dolni) ||
            !Formaty::PrevedCislo(meHorni_Mez->text(), horni))
            throw EChyba(QStringLiteral("Mez není číslo."));
        KontrolaRozsahu(dolni);
        KontrolaRozsahu(horni);
        TDotaz& q = Dotazy().QInsUpd1;
        Registrace::ProvedUlozeni(q, [&] {
            // Another workstation may have stored the name in the card since the dialog found it
            // free.
            shoda = !m_jmenoVolne
                        ? -1
                        : Registrace::NajdiShodu(q, TextShodyPolozky,
                                                 {{QStringLiteral("PNazev"), meNazev->text()},
                                                  {QStringLiteral("PKarta"), hcKarta->Value().toInt()}});
            if (shoda >= 0)
                return false;
            ID = Databaze::Vloz(
                q,
                {QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez,  aktivni) "
                                "VALUES (:PKarta, :PNazev, :PDolni_Mez, :PHorni_mez, :PAktivni)"),
                 QStringLiteral("RETURNING id_polozka")},
                {{QStringLiteral("PKarta"), hcKarta->Value().toInt()},
                 {QStringLiteral("PNazev"), meNazev->text()},
                 {QStringLiteral("PDolni_mez"), dolni},
                 {QStringLiteral("PHorni_mez"), horni},
                 {QStringLiteral("PAktivni"), HodnotaAktivni(cbAktivni->isChecked())}});
            return true;
        });
    } catch (const EChyba& chyba) {
        ChybaUlozeni(chyba);
        return;
    }
    if (shoda >= 0)
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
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
    // The report writes limits with a decimal point.
    f.meDolni_Mez->setText(QString(dolniMez).replace(u'.', u','));
    f.meHorni_Mez->setText(QString(horniMez).replace(u'.', u','));
    if (f.exec() != QDialog::Accepted)
        return false;
    f.UlozData();
    ID = f.ID;
    return true;
}

TDotazNaId HledaniPolozky(int idKarty, const QString& nazev) {
    return {QStringLiteral("SELECT id_polozka FROM polozka WHERE id_karta = :PKarta AND nazev = :PNazev"),
            {{QStringLiteral("PKarta"), idKarty}, {QStringLiteral("PNazev"), nazev}},
            QStringLiteral("id_polozka"),
            true,
            -2,
            QStringLiteral("Nepodařilo se zjistit ID položky měření.")};
}

int ZjistiIdPolozky(int idKarty, const QString& nazev) {
    return ZjistiIdPresPom1(HledaniPolozky(idKarty, nazev));
}
