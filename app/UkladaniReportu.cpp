/*
 * Stores the pages of a report in steps: the card, the person, the measurement, the page's items
 * and their values. The ids found by the earlier steps are the arguments of the later ones. A step
 * that returns false has set m_rizeni.preruseni and the run ends, whereas a refused item or value
 * is counted and logged and the run goes on. An EChyba that means a lost connection is thrown on
 * to the caller; the others are handled in the step. What is known of the items is kept between
 * pages, in m_ulozeni and in three sets keyed by card id and trimmed name.
 */
#include "UkladaniReportu.h"

#include "Formaty.h"
#include "MereniData.h"
#include "Ramec.h"
#include "RozsahNormy.h"
#include "UKarta.h"
#include "UMereni.h"
#include "UOsoba.h"
#include "UPolozka.h"
#include "UPolozkyNove.h"
#include "UlozeniImportu.h"
#include "Zpravy.h"

#include <utility>

namespace {
const QString TextUlozeni = QStringLiteral("Nepodařilo se uložit data měření.");
} // namespace

TUkladaniReportu::TUkladaniReportu(TUlozeniImportu& ulozeni, QWidget* vlastnik, TRizeniBehu& rizeni)
    : m_ulozeni(ulozeni), m_vlastnik(vlastnik), m_rizeni(rizeni) {}

// Turns a failed look-up into the value the caller chose. Measurements and items use -2, which
// keeps "could not ask" apart from -1, "not there", so that a failure does not lead to registering
// a duplicate. A lost connection passes through without a message here.
int TUkladaniReportu::Hledej(const std::function<int()>& hledani, int priChybe, const QString& textChyby) {
    try {
        return hledani();
    } catch (const EChyba& chyba) {
        if (chyba.SpojeniPreruseno())
            throw;
        Zpravy::Selhani(OknoRamce(), textChyby, chyba);
        return priChybe;
    }
}

// Each refusal is counted, but only the first one shows its message: exchange returns the old flag
// and leaves it true. Three bad values give a count of three and one dialog. The message comes as
// a function so that nothing is shown unless it is called.
void TUkladaniReportu::Odmitni(const std::function<void()>& zprava) {
    m_ulozeni.PocitejOdmitnutouHodnotu();
    if (!std::exchange(m_odmitnutiHlaseno, true))
        zprava();
}

EChyba TUkladaniReportu::ChybaStranky(const QString& stranka, const EChyba& chyba, int zeStranky,
                                      int predtim) {
    // All four texts go into one arg call, so a "%2" inside a page name is not taken for a place
    // to fill. The new error keeps the number of the original one.
    return EChyba(QStringLiteral("Stránku %1 se nepodařilo dočíst: %2\nImport byl ukončen. Co bylo uloženo "
                                 "před chybou, zůstává uloženo (hodnoty z této stránky: %3, z předchozích "
                                 "stránek: %4).")
                      .arg(stranka, chyba.Zprava(), QString::number(zeStranky), QString::number(predtim)),
                  chyba.Cislo());
}

// The result is false in every case, so a step can tell the reason, set the stop flag and leave in
// one return statement.
bool TUkladaniReportu::Prerus(const QString& text) {
    Zpravy::Informace(m_vlastnik, text);
    m_rizeni.preruseni = true;
    return false;
}

// Names are looked up as the register dialogs store them, trimmed; a name that is empty then is
// never registered.
bool TUkladaniReportu::KrokKarta(const QString& nazevStranky, int& idKarty) {
    const QString nazev = Formaty::Orizni(nazevStranky);
    idKarty = nazev.isEmpty() ? -1
                              : Hledej([&] { return m_ulozeni.NajdiKartu(nazev); }, -1,
                                       QStringLiteral("Nepodařilo se zjistit ID karty."));
    // The chain registers a card only when the look-up gave -1 and the name is not empty. The next
    // test looks at idKarty, not at nova, because a card that was found also leaves nova false.
    const bool nova = idKarty == -1 && !nazev.isEmpty() && ZalozKartu(idKarty, nazev, m_pocetHodnot);
    if (idKarty == -1)
        return Prerus(QStringLiteral("Karta nemá přiřazeno ID. Zpracování bude přerušeno."));
    m_rizeni.protokol.Karta(nazev, nova);
    return true;
}

bool TUkladaniReportu::KrokOsoba(const QString& jmenoStranky, int& idOsoby) {
    const QString jmeno = Formaty::Orizni(jmenoStranky);
    idOsoby = jmeno.isEmpty() ? -1
                              : Hledej([&] { return m_ulozeni.NajdiOsobu(jmeno); }, -1,
                                       QStringLiteral("Nepodařilo se zjistit ID osoby."));
    // The user's consent comes before ZalozOsobu; a "no" leaves idOsoby at -1 and the run ends
    // below.
    const bool nova =
        idOsoby == -1 && !jmeno.isEmpty() &&
        Zpravy::Otazka(m_vlastnik, QStringLiteral("Osoba ") + jmeno +
                                       QStringLiteral(" nenalezena. Přejete si jí zaevidovat?")) &&
        ZalozOsobu(idOsoby, jmeno, true);
    if (idOsoby == -1)
        return Prerus(QStringLiteral("Osoba nemá přiřazeno ID. Zpracování bude přerušeno."));
    m_rizeni.protokol.Osoba(jmeno, nova);
    return true;
}

// Finds or creates the measurement of this person and time, then claims it before any value is
// written. The id is positive when found, -1 when there is none and -2 when the look-up failed; -2
// skips both creation and claim and ends in the last test. When a measurement is found on the
// first page, the user must answer no to stopping and then yes to replacing before the old values
// go and the step returns true.
bool TUkladaniReportu::KrokMereni(int idOsoby, const QDate& datum, const QTime& cas, int& idMereni) {
    idMereni = Hledej([&] { return m_ulozeni.NajdiMereni(idOsoby, datum, cas); }, -2,
                      QStringLiteral("Nepodařilo se zjistit ID měření."));
    // Once the run has its measurement, later pages only add their values to the one they find.
    if (!m_ulozeni.MereniNalezeno()) {
        // True means the measurement was there before this run: found by the look-up, or reported
        // so by the call that was to create it. Only a false value is logged as a new measurement.
        bool importovano = idMereni > 0;
        if (idMereni == -1 && !m_rizeni.poznamkaMereni) {
            if (ZalozMereni(idMereni, idOsoby, datum, cas, &importovano) && !importovano)
                m_rizeni.protokol.Mereni(datum, cas, true);
        } else if (idMereni == -1) {
            // A note given in m_rizeni creates the header directly with that note, in place of
            // ZalozMereni.
            try {
                idMereni = UlozeniImportu::VlozMereni(idOsoby, datum, cas,
                                                      TMereniData::UpravenaPoznamka(*m_rizeni.poznamkaMereni),
                                                      importovano);
                if (!importovano)
                    m_rizeni.protokol.Mereni(datum, cas, true);
            } catch (const EChyba& chyba) {
                if (chyba.SpojeniPreruseno())
                    throw;
                Zpravy::Selhani(m_vlastnik, TextUlozeni, chyba);
                idMereni = -1;
            }
        }
        if (idMereni > 0) {
            // Another workstation's run into the same measurement is waited for; a header this
            // run made that holds values by then was imported by that run.
            try {
                // ZaberMereni has to stand on the left of the ||. The other way round, a
                // measurement already known as imported would skip the call and go on unclaimed.
                importovano = m_ulozeni.ZaberMereni(idMereni) || importovano;
            } catch (const EChyba& chyba) {
                if (chyba.SpojeniPreruseno())
                    throw;
                Zpravy::Selhani(m_vlastnik, TextUlozeni, chyba);
                m_rizeni.preruseni = true;
                return false;
            }
        }
        if (idMereni > 0 && importovano) {
            if (Zpravy::Otazka(m_vlastnik,
                               QStringLiteral("Toto měření je již importováno. Přejete si přerušit?"))) {
                // From here on, each way out that does not go on to store values gives the claim
                // back first.
                m_ulozeni.UvolniMereni();
                m_rizeni.preruseni = true;
                return false;
            }
            if (!Zpravy::OtazkaVymazani(m_vlastnik, QStringLiteral("Přejete si nahradit toto měření?"))) {
                m_ulozeni.UvolniMereni();
                return Prerus(QStringLiteral("Zpracování bude přerušeno."));
            }
            // Every card's values of the measurement go, so a replaced measurement holds only what
            // the run stores again.
            try {
                m_ulozeni.VymazHodnoty(idMereni);
                m_rizeni.protokol.Nahrazeno();
            } catch (const EChyba& chyba) {
                if (chyba.SpojeniPreruseno())
                    throw;
                Zpravy::Selhani(m_vlastnik, QStringLiteral("Nepodařilo se vymazat původní hodnoty měření."),
                                chyba);
                m_ulozeni.UvolniMereni();
                m_rizeni.preruseni = true;
                return false;
            }
        }
    }
    // Reached with -1 when nothing was created and with -2 after a failed look-up.
    if (idMereni < 0)
        return Prerus(QStringLiteral("Měření nemá přiřazeno ID. Zpracování bude přerušeno."));
    m_rizeni.protokol.Mereni(datum, cas, false);
    return true;
}

// Returns the item's id, or a negative number for a row to be left out; unlike the steps before
// it, this one never stops the run. What is already known is tried first, then the database, and
// only a plain -1 leads to registering.
int TUkladaniReportu::KrokPolozka(int idKarty, const QString& nazevStranky, const QString& dolni,
                                  const QString& horni) {
    const QString nazev = Formaty::Orizni(nazevStranky);
    // The run remembers the items it has found or registered: a page of 50 rows asks the database
    // once per item, not once per row of every page. A row without a name (also broken row
    // markup) opens no dialog.
    const QPair<int, QString> klic(idKarty, nazev);
    // An item that KrokTabulka found to be the page's only new one is in m_nenalezene: the look-up
    // is skipped, the id stays -1 and the item dialog opens below.
    int idPolozky = m_ulozeni.ZnamaPolozka(idKarty, nazev).value_or(-1);
    if (m_selhane.contains(klic))
        idPolozky = -2;
    else if (idPolozky < 0 && !nazev.isEmpty() && !m_nenalezene.contains(klic) &&
             !m_nezalozene.contains(klic))
        idPolozky = Hledej([&] { return m_ulozeni.NajdiPolozku(idKarty, nazev); }, -2,
                           QStringLiteral("Nepodařilo se zjistit ID položky měření."));
    // -2 is a failed look-up, reported there already: no dialog for it. An item the user left out
    // of the dialog of new items is not offered again.
    if (idPolozky == -1 && !nazev.isEmpty() && !m_nezalozene.contains(klic)) {
        ZalozPolozku(idPolozky, idKarty, nazev, dolni, horni);
        if (idPolozky > 0) {
            m_ulozeni.ZapamatujNovouPolozku(idPolozky);
            m_rizeni.protokol.Polozka(idPolozky, nazev, true);
        }
    }
    if (idPolozky > 0) {
        m_ulozeni.ZapamatujPolozku(idKarty, nazev, idPolozky);
        m_rizeni.protokol.Polozka(idPolozky, nazev);
    }
    if (idPolozky < 0) {
        m_rizeni.protokol.BezPolozky(nazev);
        m_ulozeni.PocitejOdmitnutou();
        Zpravy::Informace(
            m_vlastnik,
            QStringLiteral(
                "Položka testování nemá přiřazeno ID. Zpracování bude pokračovat další položkou."));
    }
    return idPolozky;
}

// Looks up the page's items ahead of KrokPolozka, so that two or more new ones are offered
// together. With rows A (known), B, B and C, the list becomes B, C. If the user registers only B,
// it is remembered with its id, while C goes to m_nezalozene and KrokPolozka does not offer it
// again.
void TUkladaniReportu::KrokTabulka(int idKarty, const QList<TRadekTabulky>& radky) {
    QList<TRadekTabulky> nove;
    for (const TRadekTabulky& r : radky) {
        const QString nazev = Formaty::Orizni(r.nazev);
        const QPair<int, QString> klic(idKarty, nazev);
        // Besides the items settled on earlier pages, this drops a name repeated on the same page,
        // since its first row has already put it into one of the sets or the known items.
        if (nazev.isEmpty() || m_ulozeni.ZnamaPolozka(idKarty, nazev) || m_nenalezene.contains(klic) ||
            m_selhane.contains(klic) || m_nezalozene.contains(klic))
            continue;
        const int idPolozky = Hledej([&] { return m_ulozeni.NajdiPolozku(idKarty, nazev); }, -2,
                                     QStringLiteral("Nepodařilo se zjistit ID položky měření."));
        if (idPolozky > 0) {
            m_ulozeni.ZapamatujPolozku(idKarty, nazev, idPolozky);
        } else if (idPolozky == -1) {
            m_nenalezene.insert(klic);
            // The trimmed name is stored, because the loop below builds its keys and searches the
            // result by it.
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
        // Each offered item leaves this set and becomes either known or not registered, so no
        // later page takes it for a waiting one.
        m_nenalezene.remove(klic);
        if (const int idPolozky = zalozene.value(r.nazev, -1); idPolozky > 0) {
            m_ulozeni.ZapamatujPolozku(idKarty, r.nazev, idPolozky);
            m_ulozeni.ZapamatujNovouPolozku(idPolozky);
            m_rizeni.protokol.Polozka(idPolozky, r.nazev, true);
        } else
            m_nezalozene.insert(klic);
    }
}

// Empty limits: the value is stored without a range of its own.
void TUkladaniReportu::KrokHodnota(int idMereni, int idPolozky, const QString& hodnota) {
    UlozHodnotu(idMereni, idPolozky, hodnota, {});
}

void TUkladaniReportu::KrokHodnotaRadku(int idMereni, int idPolozky, const QString& hodnota,
                                        const TRadekTabulky& radek) {
    const Norma::TMeze meze = RozsahNormy::Cti(radek.rozsah);
    if (!UlozHodnotu(idMereni, idPolozky, hodnota, meze))
        return;
    // Told once for the run, not asked per row: the value keeps its own range either way.
    try {
        // Asked only after the value has been stored, so a refused value does not put its item on
        // the list.
        if (m_ulozeni.JinaNorma(idPolozky, meze))
            m_ulozeni.PoznamenejJinouNormu(Formaty::Orizni(radek.nazev));
    } catch (const EChyba& chyba) {
        if (chyba.SpojeniPreruseno())
            throw;
        // Only the closing list misses the item; the value is stored with its range.
    }
}

// Converts, checks the column's range and inserts, in that order. Each refusal is logged with the
// text from the page and counted through Odmitni, and false tells the caller that nothing was
// stored.
bool TUkladaniReportu::UlozHodnotu(int idMereni, int idPolozky, const QString& hodnota,
                                   const Norma::TMeze& meze) {
    // The page's own way of writing numbers, whatever the user's settings are.
    const std::optional<double> cislo = Formaty::PrevedCisloReportu(hodnota);
    if (!cislo) {
        m_rizeni.protokol.Odmitnuta(idPolozky, hodnota, QStringLiteral("není číslo"));
        Odmitni([&] {
            Zpravy::Informace(m_vlastnik, QStringLiteral("Nepodařilo se převést hodnotu: ") + hodnota +
                                              QStringLiteral(" na číslo."));
        });
        return false;
    }
    if (!Databaze::VejdeSeDoNumeric94(*cislo)) {
        m_rizeni.protokol.Odmitnuta(idPolozky, hodnota, QStringLiteral("mimo rozsah sloupce hodnota"));
        Odmitni([&] {
            Zpravy::Selhani(
                m_vlastnik, TextUlozeni,
                EChyba(QStringLiteral("Hodnota %1 je mimo rozsah sloupce hodnota.").arg(hodnota.trimmed())));
        });
        return false;
    }
    try {
        m_ulozeni.VlozHodnotu(idMereni, idPolozky, *cislo, meze);
    } catch (const EChyba& chyba) {
        // A lost connection must leave before the lines below, or it would be logged and counted
        // as a refused value.
        if (chyba.SpojeniPreruseno())
            throw;
        m_rizeni.protokol.Odmitnuta(idPolozky, hodnota, chyba.Zprava());
        Odmitni([&] { Zpravy::Selhani(m_vlastnik, TextUlozeni, chyba); });
        return false;
    }
    m_rizeni.protokol.Ulozena(idPolozky, hodnota);
    return true;
}

// Has no result, so the caller learns of the stop from m_rizeni.preruseni.
void TUkladaniReportu::KrokBezMereni() {
    Prerus(QStringLiteral("Měření nemá přiřazeno ID. Zpracování bude přerušeno."));
}

// Without a callback the answer is yes. A refusal sets m_zastaveno besides the stop flag, which
// the steps' own stops do not, so the two kinds can be told apart.
bool TUkladaniReportu::Pokracovat() {
    if (!m_rizeni.pokracovat || m_rizeni.pokracovat())
        return true;
    m_rizeni.preruseni = true;
    m_zastaveno = true;
    return false;
}
