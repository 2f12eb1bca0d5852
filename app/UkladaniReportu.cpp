#include "UkladaniReportu.h"

#include "Formaty.h"
#include "Import.h"
#include "UKarta.h"
#include "UMereni.h"
#include "UOsoba.h"
#include "UPolozka.h"
#include "UPolozkyNove.h"
#include "Zpravy.h"

#include <utility>

TUkladaniReportu::TUkladaniReportu(TImport& import) : m_import(import) {}

// A page names a card's items one after another: the card's items are read once per run, and a
// name that one of them carries exactly, with no other of the card's names equal to it but for
// case, is taken from there. The database compares names without regard to case and to trailing
// blanks: any other name is looked up by it, and its answer holds.
int TUkladaniReportu::NajdiPolozku(int idKarty, const QString& nazev) {
    auto karta = m_import.PolozkyKaret.find(idKarty);
    if (karta == m_import.PolozkyKaret.end()) {
        QList<QPair<QString, int>> polozky;
        TDotaz& q = m_import.QPolozkyKarty;
        try {
            q.Nastav({QStringLiteral("SELECT id_polozka, nazev FROM polozka WHERE id_karta = :PKarta")},
                     {{QStringLiteral("PKarta"), idKarty}});
            for (q.Otevri(); !q.Eof(); q.Dalsi())
                polozky.append({q.Pole(QStringLiteral("nazev")).toString(),
                                q.Pole(QStringLiteral("id_polozka")).toInt()});
        } catch (const EChyba&) {
            // Each name is then looked up on its own, which tells the user about a failure.
            polozky.clear();
        }
        karta = m_import.PolozkyKaret.insert(idKarty, polozky);
    }
    int id = -1;
    int shodnych = 0;
    for (const auto& [jmeno, idPolozky] : std::as_const(*karta)) {
        if (jmeno.compare(nazev, Qt::CaseInsensitive) != 0)
            continue;
        ++shodnych;
        if (jmeno == nazev)
            id = idPolozky;
    }
    if (shodnych == 1 && id > 0)
        return id;
    return ZjistiId(m_import.QHledaniPolozky, HledaniPolozky(idKarty, nazev));
}

// The engine runs every statement under a savepoint of its own: a statement it refuses leaves
// nothing behind and the transaction goes on, so a refused value is undone alone without a
// savepoint of ours (which would cost two more statements per value).
bool TUkladaniReportu::ZmenaStranky(TDotaz& dotaz, const QString& sql, const TParametryDotazu& parametry,
                                    const QString& textChyby) {
    try {
        m_import.Stranka().Zacni();
        dotaz.Nastav({sql}, parametry);
        dotaz.Proved();
        return true;
    } catch (const EChyba& chyba) {
        dotaz.Zavri();
        Zpravy::Selhani(m_import.Vlastnik(), textChyby, chyba);
        return false;
    }
}

bool TUkladaniReportu::Dokonci() {
    TSouhrnArchivu& souhrn = m_import.Souhrn;
    try {
        m_import.Stranka().Commit();
        souhrn.ulozene += std::exchange(souhrn.ulozeneNaStrance, 0);
        return true;
    } catch (const EChyba& chyba) {
        souhrn.odmitnute += std::exchange(souhrn.ulozeneNaStrance, 0);
        Zpravy::Selhani(m_import.Vlastnik(), QStringLiteral("Nepodařilo se uložit data měření."), chyba);
        return false;
    }
}

EChyba TUkladaniReportu::ChybaStranky(const QString& stranka, const EChyba& chyba, int zeStranky,
                                      int predtim) {
    return EChyba(QStringLiteral("Stránku %1 se nepodařilo dočíst: %2\nImport byl ukončen. Co bylo uloženo "
                                 "před chybou, zůstává uloženo (hodnoty z této stránky: %3, z předchozích "
                                 "stránek: %4).")
                      .arg(stranka, chyba.Zprava(), QString::number(zeStranky), QString::number(predtim)),
                  chyba.Cislo());
}

bool TUkladaniReportu::Prerus(const QString& text) {
    Zpravy::Informace(m_import.Vlastnik(), text);
    m_import.PreruseniZpracovani = true;
    return false;
}

// Names are looked up as the register dialogs store them, trimmed; a name that is empty then is
// never registered.
bool TUkladaniReportu::KrokKarta(const QString& nazevStranky, int& idKarty) {
    const QString nazev = Formaty::Orizni(nazevStranky);
    idKarty = nazev.isEmpty() ? -1 : ZjistiId(m_import.QHledaniKarty, HledaniKarty(nazev));
    if (idKarty == -1 && !nazev.isEmpty())
        ZalozKartu(idKarty, nazev, m_pocetHodnot);
    if (idKarty == -1)
        return Prerus(QStringLiteral("Karta nemá přiřazeno ID. Zpracování bude přerušeno."));
    return true;
}

bool TUkladaniReportu::KrokOsoba(const QString& jmenoStranky, int& idOsoby) {
    const QString jmeno = Formaty::Orizni(jmenoStranky);
    idOsoby = jmeno.isEmpty() ? -1 : ZjistiId(m_import.QHledaniOsoby, HledaniOsoby(jmeno));
    if (idOsoby == -1 && !jmeno.isEmpty() &&
        Zpravy::Otazka(m_import.Vlastnik(), QStringLiteral("Osoba ") + jmeno +
                                                QStringLiteral(" nenalezena. Přejete si jí zaevidovat?")))
        ZalozOsobu(idOsoby, jmeno, true);
    if (idOsoby == -1)
        return Prerus(QStringLiteral("Osoba nemá přiřazeno ID. Zpracování bude přerušeno."));
    return true;
}

bool TUkladaniReportu::KrokMereni(int idOsoby, const QDate& datum, const QTime& cas, int& idMereni) {
    idMereni = ZjistiId(m_import.QHledaniMereni, HledaniMereni(idOsoby, datum, cas));
    // Once the run has its measurement, later pages only add their values to the one they find.
    if (!m_import.MereniNalezeno) {
        if (idMereni < 0) {
            ZalozMereni(idMereni, idOsoby, datum, cas);
        } else {
            if (Zpravy::Otazka(m_import.Vlastnik(),
                               QStringLiteral("Toto měření je již importováno. Přejete si přerušit?"))) {
                m_import.PreruseniZpracovani = true;
                return false;
            }
            if (!Zpravy::OtazkaVymazani(m_import.Vlastnik(),
                                        QStringLiteral("Přejete si nahradit toto měření?")))
                return Prerus(QStringLiteral("Zpracování bude přerušeno."));
            if (!VymazHodnotyMereni(idMereni))
                return false;
        }
    }
    if (idMereni > 0)
        m_import.MereniNalezeno = true;
    if (idMereni < 0)
        return Prerus(QStringLiteral("Měření nemá přiřazeno ID. Zpracování bude přerušeno."));
    return true;
}

// Deletes the values of every card of the measurement, so a replaced measurement holds only what
// the run stores again.
bool TUkladaniReportu::VymazHodnotyMereni(int idMereni) {
    if (!ZmenaStranky(m_import.QVymazaniHodnot,
                      QStringLiteral("DELETE from hodnota WHERE id_mereni = :PMereni"),
                      {{QStringLiteral("PMereni"), idMereni}},
                      QStringLiteral("Nepodařilo se vymazat původní hodnoty měření."))) {
        m_import.PreruseniZpracovani = true;
        return false;
    }
    return true;
}

int TUkladaniReportu::KrokPolozka(int idKarty, const QString& nazevStranky, const QString& dolni,
                                  const QString& horni) {
    const QString nazev = Formaty::Orizni(nazevStranky);
    // The run remembers the items it has found or registered: a page of 50 rows asks the database
    // once per item, not once per row of every page. A row without a name (also broken row
    // markup) opens no dialog.
    const QPair<int, QString> klic(idKarty, nazev);
    int idPolozky = m_import.Polozky.value(klic, -1);
    if (m_selhane.contains(klic))
        idPolozky = -2;
    else if (idPolozky < 0 && !nazev.isEmpty() && !m_nenalezene.contains(klic) &&
             !m_nezalozene.contains(klic))
        idPolozky = NajdiPolozku(idKarty, nazev);
    // -2 is a failed look-up, reported there already: no dialog for it. An item the user left out
    // of the dialog of new items is not offered again.
    if (idPolozky == -1 && !nazev.isEmpty() && !m_nezalozene.contains(klic))
        ZalozPolozku(idPolozky, idKarty, nazev, dolni, horni);
    if (idPolozky > 0)
        m_import.Polozky.insert(klic, idPolozky);
    if (idPolozky < 0) {
        ++m_import.Souhrn.odmitnute;
        Zpravy::Informace(
            m_import.Vlastnik(),
            QStringLiteral(
                "Položka testování nemá přiřazeno ID. Zpracování bude pokračovat další položkou."));
    }
    return idPolozky;
}

void TUkladaniReportu::KrokTabulka(int idKarty, const QList<TRadekTabulky>& radky) {
    QList<TRadekTabulky> nove;
    for (const TRadekTabulky& r : radky) {
        const QString nazev = Formaty::Orizni(r.nazev);
        const QPair<int, QString> klic(idKarty, nazev);
        if (nazev.isEmpty() || m_import.Polozky.contains(klic) || m_nenalezene.contains(klic) ||
            m_selhane.contains(klic) || m_nezalozene.contains(klic))
            continue;
        const int idPolozky = NajdiPolozku(idKarty, nazev);
        if (idPolozky > 0) {
            m_import.Polozky.insert(klic, idPolozky);
        } else if (idPolozky == -1) {
            m_nenalezene.insert(klic);
            nove << TRadekTabulky{nazev, r.dolni, r.horni};
        } else {
            m_selhane.insert(klic);
        }
    }
    // One new item keeps the item dialog of its row.
    if (nove.size() < 2)
        return;
    const QHash<QString, int> zalozene = ZalozPolozky(idKarty, nove);
    for (const TRadekTabulky& r : std::as_const(nove)) {
        const QPair<int, QString> klic(idKarty, r.nazev);
        m_nenalezene.remove(klic);
        if (const int idPolozky = zalozene.value(r.nazev, -1); idPolozky > 0)
            m_import.Polozky.insert(klic, idPolozky);
        else
            m_nezalozene.insert(klic);
    }
}

void TUkladaniReportu::KrokHodnota(int idMereni, int idPolozky, const QString& hodnota) {
    const std::optional<double> cislo = Formaty::PrevedCislo(hodnota);
    if (!cislo) {
        ++m_import.Souhrn.odmitnute;
        Zpravy::Informace(m_import.Vlastnik(), QStringLiteral("Nepodařilo se převést hodnotu: ") + hodnota +
                                                   QStringLiteral(" na číslo."));
        return;
    }
    const QString textChyby = QStringLiteral("Nepodařilo se uložit data měření.");
    if (!Databaze::VejdeSeDoNumeric94(*cislo)) {
        ++m_import.Souhrn.odmitnute;
        Zpravy::Selhani(
            m_import.Vlastnik(), textChyby,
            EChyba(QStringLiteral("Hodnota %1 je mimo rozsah sloupce hodnota.").arg(hodnota.trimmed())));
        return;
    }
    const bool ulozeno =
        ZmenaStranky(m_import.QVlozeniHodnoty,
                     QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES "
                                    "(:PMereni, :PPolozka, :PHodnota)"),
                     {{QStringLiteral("PMereni"), idMereni},
                      {QStringLiteral("PPolozka"), idPolozky},
                      {QStringLiteral("PHodnota"), *cislo}},
                     textChyby);
    ++(ulozeno ? m_import.Souhrn.ulozeneNaStrance : m_import.Souhrn.odmitnute);
}

void TUkladaniReportu::KrokBezMereni() {
    Prerus(QStringLiteral("Měření nemá přiřazeno ID. Zpracování bude přerušeno."));
}

bool TUkladaniReportu::Pokracovat() {
    if (m_import.Pokracovat())
        return true;
    m_import.PreruseniZpracovani = true;
    return false;
}
