// The main window's accounts: signing in to a database on a server, the commands that follow the
// role, the administrator's accounts window and the user's own password.
#include "Klicenka.h"
#include "Nastaveni.h"
#include "UHlavni.h"
#include "UPrihlaseni.h"
#include "UUzivatele.h"
#include "Zpravy.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>

namespace {

QString KlicHesla(const QString& server, const QString& uzivatel) {
    return QStringLiteral("Kalmedo/%1/%2").arg(server, uzivatel.toUpper());
}

// The store may be missing or refuse: a password that cannot be read is simply not remembered.
std::optional<QString> ZapamatovaneHeslo(const QString& klic) {
    try {
        if (Klicenka::Dostupna())
            return Klicenka::Cti(klic);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

enum class TOmezeni { Zadne, Server, Zapis, Sprava };

} // namespace

bool TFormHlavni::PrihlasUzivatele(bool priStartu) {
    const QString server = Nastaveni::Retezec(QStringLiteral("db_server"));
    if (server.isEmpty()) {
        // Embedded: the one local user of the operating system does everything.
        m_role = Ucty::TRole::Spravce;
        m_uzivatel.clear();
        m_heslo.clear();
        return true;
    }
    QString uzivatel = Nastaveni::Retezec(QStringLiteral("db_uzivatel"));
    auto prijmi = [this](const Ucty::TUdaje& udaje, const Ucty::TPrihlaseni& p) {
        m_uzivatel = udaje.Uzivatel;
        m_heslo = udaje.Heslo;
        // Without an answer of the database (none there yet, the server away) the role is the
        // administrator's: the engine grants nothing a role the account does not hold.
        m_role = p.Vysledek == Ucty::TVysledek::Prihlasen ? p.Role : Ucty::TRole::Spravce;
    };
    if (priStartu) {
        std::optional<Ucty::TUdaje> kandidat = m_zadaneUdaje;
        // An older settings file kept the server's password: it leaves the file, this start tries it.
        const QString stare = Nastaveni::Retezec(QStringLiteral("db_heslo"));
        if (!stare.isEmpty()) {
            Nastaveni::ZapisRetezec(QStringLiteral("db_heslo"), QString());
            if (!kandidat)
                kandidat = Ucty::TUdaje{uzivatel.isEmpty() ? QStringLiteral("sysdba") : uzivatel, stare};
        }
        if (!kandidat && !uzivatel.isEmpty())
            if (const std::optional<QString> heslo = ZapamatovaneHeslo(KlicHesla(server, uzivatel)))
                kandidat = Ucty::TUdaje{uzivatel, *heslo};
        if (kandidat) {
            const Ucty::TPrihlaseni p = Ucty::Over(server, kandidat->Uzivatel, kandidat->Heslo);
            if (p.Vysledek == Ucty::TVysledek::Prihlasen || p.Vysledek == Ucty::TVysledek::BezDatabaze ||
                p.Vysledek == Ucty::TVysledek::Nedostupny) {
                prijmi(*kandidat, p);
                return true;
            }
            if (uzivatel.isEmpty())
                uzivatel = kandidat->Uzivatel;
        }
    }
    const bool klicenka = Klicenka::Dostupna();
    TFormPrihlaseni dlg(server, uzivatel, klicenka, this);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    prijmi({dlg.Uzivatel(), dlg.Heslo()}, dlg.Vysledek());
    Nastaveni::ZapisRetezec(QStringLiteral("db_uzivatel"), dlg.Uzivatel());
    if (klicenka) {
        try {
            if (dlg.Zapamatovat())
                Klicenka::Uloz(KlicHesla(server, dlg.Uzivatel()), dlg.Heslo());
            else
                Klicenka::Smaz(KlicHesla(server, dlg.Uzivatel()));
        } catch (const EChyba& chyba) {
            Zpravy::Selhani(this, QStringLiteral("Heslo se nepodařilo uložit do úložiště hesel."), chyba);
        }
    }
    return true;
}

void TFormHlavni::NastavPodleRole() {
    const bool naServeru = !Nastaveni::Retezec(QStringLiteral("db_server")).isEmpty();
    const std::pair<QAction*, TOmezeni> akce[] = {
        {actMereni_Import, TOmezeni::Zapis},    {actMereni_Poznamka, TOmezeni::Zapis},
        {actVymaz_Hodnoty, TOmezeni::Zapis},    {actVymaz_Mereni, TOmezeni::Zapis},
        {actOsoba_Nova, TOmezeni::Zapis},       {actOsoba_Editovat, TOmezeni::Zapis},
        {actKarta_Nova, TOmezeni::Zapis},       {actDatabaze_Vytvoreni, TOmezeni::Sprava},
        {actDatabaze_Obnova, TOmezeni::Sprava}, {actUzivatele, TOmezeni::Sprava},
        {actPrihlaseni, TOmezeni::Server},      {actZmenaHesla, TOmezeni::Server},
    };
    for (const auto& [a, omezeni] : akce) {
        QString duvod;
        if ((omezeni == TOmezeni::Server || a == actUzivatele) && !naServeru)
            duvod = QStringLiteral("Jen pro databázi na serveru.");
        else if (omezeni == TOmezeni::Zapis && !Ucty::SmiZapisovat(m_role))
            duvod = QStringLiteral("Role %1 nedovoluje měnit data.").arg(Ucty::NazevRole(m_role));
        else if (omezeni == TOmezeni::Sprava && !Ucty::SmiSpravovat(m_role))
            duvod = QStringLiteral("Jen pro roli správce.");
        // The tooltip says why while the role keeps the command disabled.
        if (!duvod.isEmpty() && !a->property("kalmedo_tip").isValid())
            a->setProperty("kalmedo_tip", a->toolTip());
        a->setProperty("kalmedo_zakazano", duvod);
        if (!duvod.isEmpty())
            a->setToolTip(duvod);
        else if (a->property("kalmedo_tip").isValid())
            a->setToolTip(a->property("kalmedo_tip").toString());
        // A command the role may not use stays disabled when a window lends it or enables it.
        if (!duvod.isEmpty())
            a->setEnabled(false);
        else if (omezeni == TOmezeni::Server || a == actUzivatele || a == actDatabaze_Vytvoreni ||
                 a == actDatabaze_Obnova || a == actMereni_Import || a == actOsoba_Nova || a == actKarta_Nova)
            a->setEnabled(true); // the commands that are always enabled otherwise
        if (!m_rolePripojena)
            connect(a, &QAction::enabledChanged, this, [a](bool povolena) {
                if (povolena && !a->property("kalmedo_zakazano").toString().isEmpty())
                    a->setEnabled(false);
            });
    }
    m_rolePripojena = true;
    sb1Panel(5)->setText(
        naServeru ? QStringLiteral("%1 (%2)").arg(m_uzivatel.toUpper(), Ucty::NazevRole(m_role)) : QString());
}

void TFormHlavni::actPrihlaseniExecute() {
    ZavriVsechnaOkna();
    if (!PrihlasUzivatele(false))
        return;
    Databaze::Odpoj();
    NastavPodleRole();
    NastavDatabazi();
    if (Databaze::DatabazeExistuje())
        Databaze::Pripoj();
}

void TFormHlavni::actUzivateleExecute() {
    TFormUzivatele dlg(this);
    if (dlg.Nacti())
        dlg.exec();
}

void TFormHlavni::actZmenaHeslaExecute() {
    bool ok = false;
    const QString heslo =
        QInputDialog::getText(this, QStringLiteral("Změna hesla"), QStringLiteral("Nové heslo:"),
                              QLineEdit::Password, QString(), &ok);
    if (!ok)
        return;
    const QString znovu =
        QInputDialog::getText(this, QStringLiteral("Změna hesla"), QStringLiteral("Nové heslo znovu:"),
                              QLineEdit::Password, QString(), &ok);
    if (!ok)
        return;
    if (heslo != znovu) {
        Zpravy::Upozorneni(this, QStringLiteral("Zadaná hesla se neshodují."));
        return;
    }
    try {
        Ucty::ZmenVlastniHeslo(heslo);
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(this, QStringLiteral("Heslo se nepodařilo změnit."), chyba);
        return;
    }
    m_heslo = heslo;
    const QString server = Nastaveni::Retezec(QStringLiteral("db_server"));
    // A remembered password follows the new one.
    if (ZapamatovaneHeslo(KlicHesla(server, m_uzivatel))) {
        try {
            Klicenka::Uloz(KlicHesla(server, m_uzivatel), heslo);
        } catch (const EChyba& chyba) {
            Zpravy::Selhani(this, QStringLiteral("Heslo se nepodařilo uložit do úložiště hesel."), chyba);
        }
    }
    NastavDatabazi();
    Zpravy::Informace(this, QStringLiteral("Heslo bylo změněno."));
}
