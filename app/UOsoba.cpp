#include "UOsoba.h"

#include "Databaze.h"
#include "Formaty.h"
#include "Mujedit.h"
#include "Ramec.h"
#include "Registrace.h"
#include "SdileneDotazy.h"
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
    TDotaz& q = Dotazy().QPom1;
    try {
        q.Zavri();
        q.SQL.clear();
        q.VymazParametry();
        q.SQL << QStringLiteral("SELECT * FROM osoba WHERE id_osoba = :PID");
        q.NastavParam(QStringLiteral("PID"), ID);
        q.Otevri();
        if (!q.Eof()) {
            // Typing stays limited to 60 characters, but a longer stored name (the import stores
            // up to 80) must come back whole, or saving would cut it.
            const QString jmeno = q.Pole(QStringLiteral("jmeno")).toString();
            meJmeno->setMaxLength(std::max(60, int(jmeno.size())));
            meJmeno->setText(jmeno);
            // A CHAR column comes back padded with blanks.
            const QString aktivni = Formaty::BezKoncovychMezer(q.Pole(QStringLiteral("aktivni")).toString());
            cbAktivni->setChecked(aktivni == QLatin1String("A"));
        } else {
            meJmeno->clear();
            cbAktivni->setChecked(false);
        }
        q.Zavri();
    } catch (const EChyba& chyba) {
        unsetCursor();
        q.Zavri();
        Zpravy::ChybaOperace(this, QStringLiteral("Nepořadilo se načísta data pro editaci."), chyba);
    }
}

bool TFormOsoba::KontrolaUdaju() {
    if (!KontrolaMujEdit(meJmeno))
        return false;
    const int pocet = KontrolaJedinecnosti(
        meJmeno->text(),
        QStringLiteral("SELECT count(*) as pocet FROM osoba WHERE jmeno = :PHodnota AND id_osoba <> :PId"),
        ID);
    if (pocet >= 1) {
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
        return false;
    }
    m_jmenoVolne = pocet == 0;
    return true;
}

void TFormOsoba::UlozData() {
    const QString jmeno = meJmeno->text();
    int shoda = -1;
    try {
        TDotaz& q = Dotazy().QInsUpd1;
        Registrace::ProvedUlozeni(q, [&] {
            // Another workstation may have stored the name since the dialog found it free.
            shoda = !m_jmenoVolne && !PrevzitShodu
                        ? -1
                        : Registrace::NajdiShodu(
                              q,
                              QStringLiteral("SELECT FIRST 1 id_osoba AS id FROM osoba WHERE jmeno "
                                             "= :PJmeno AND id_osoba <> :PID"),
                              {{QStringLiteral("PJmeno"), jmeno}, {QStringLiteral("PID"), ID}});
            if (shoda >= 0)
                return false;
            const TParametryDotazu parametry{
                {QStringLiteral("PJmeno"), jmeno},
                {QStringLiteral("PAktivni"), HodnotaAktivni(cbAktivni->isChecked())}};
            if (Operace == u'E') {
                q.Nastav({QStringLiteral(
                             "UPDATE osoba SET jmeno = :PJmeno, aktivni = :PAktivni WHERE id_osoba = :PID")},
                         parametry);
                q.NastavParam(QStringLiteral("PID"), ID);
                q.Proved();
            } else {
                ID = Databaze::Vloz(
                    q,
                    {QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES (:PJmeno, :PAktivni)"),
                     QStringLiteral("RETURNING id_osoba")},
                    parametry);
            }
            return true;
        });
    } catch (const EChyba& chyba) {
        ChybaUlozeni(chyba);
        return;
    }
    if (shoda >= 0 && PrevzitShodu)
        ID = shoda;
    else if (shoda >= 0)
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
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
    return {QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = :PJmeno"),
            {{QStringLiteral("PJmeno"), jmeno}},
            QStringLiteral("id_osoba"),
            false,
            -1,
            QStringLiteral("Nepodařilo se zjistit ID osoby.")};
}

int ZjistiIdOsoby(const QString& jmeno) {
    return ZjistiIdPresPom1(HledaniOsoby(jmeno));
}
