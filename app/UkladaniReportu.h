// The storing steps of the report import: each step looks its thing up, creates it where it is
// missing (mostly through a register dialog the user confirms), asks the user where a choice is
// needed and decides whether the row, the page or the whole import run goes on. Values and
// the deletion of a replaced measurement's values go into the page's transaction, committed when
// the page ends (Dokonci); register dialogs commit on their own. The look-ups run on the reading
// connection, which starts no transaction for them, so that a page starts and commits one
// transaction only (each transaction costs the engine a synchronous write of the database header).
#pragma once

#include "CteniReportu.h"
#include "Databaze.h"
#include "DialogRegistru.h"

#include <QPair>
#include <QSet>
#include <optional>

class TImport;

class TUkladaniReportu final : public IUkladaniReportu {
public:
    // Works through the shared queries and the run's flags; the run's owner owns its messages.
    explicit TUkladaniReportu(TImport& import);

    bool KrokKarta(const QString& nazev, int& idKarty) override;
    bool KrokOsoba(const QString& jmeno, int& idOsoby) override;
    bool KrokMereni(int idOsoby, const QDate& datum, const QTime& cas, int& idMereni) override;
    int KrokPolozka(int idKarty, const QString& nazev, const QString& dolni, const QString& horni) override;
    void KrokHodnota(int idMereni, int idPolozky, const QString& hodnota) override;
    void KrokBezMereni() override;
    void PocetHodnot(int pocet) override { m_pocetHodnot = pocet; }
    // Looks the table's items up; when two or more are new, one dialog offers them all.
    void KrokTabulka(int idKarty, const QList<TRadekTabulky>& radky) override;
    // False once the program is asked to end (a termination signal) or the user stops the run
    // through its progress display: the run stops as an interrupted one.
    bool Pokracovat() override;

    // Commits what the page stored; a failure is told to the user ("Nepodařilo se uložit data
    // měření." with the detail) and the page's changes are gone. True when committed.
    bool Dokonci();

    // The error that ended the reading of the page `stranka` (a date or time that does not
    // convert), told with the page's name and what stays stored: `zeStranky` values of this page
    // and `predtim` of the run's earlier pages.
    static EChyba ChybaStranky(const QString& stranka, const EChyba& chyba, int zeStranky, int predtim);

private:
    // Tells the user why, asks the run to stop; the page ends.
    bool Prerus(const QString& text);
    bool VymazHodnotyMereni(int idMereni);
    // The item `nazev` (trimmed) of the card: -1 when there is none, -2 after a failed look-up.
    int NajdiPolozku(int idKarty, const QString& nazev);

    // A change inside the page's transaction, undone alone when the database refuses it: the
    // failure is told with `textChyby` and the detail. False after a failure.
    bool ZmenaStranky(TDotaz& dotaz, const QString& sql, const TParametryDotazu& parametry,
                      const QString& textChyby);

    TImport& m_import;
    int m_pocetHodnot = -1; // rows with an item name on the page, shown by the card dialog
    // Items of the page's tables, by card and trimmed name, that the table step looked up and did
    // not find (the row's own step offers the item dialog without asking again), whose look-up
    // failed (reported once), and that the user did not create in the dialog of new items.
    QSet<QPair<int, QString>> m_nenalezene;
    QSet<QPair<int, QString>> m_selhane;
    QSet<QPair<int, QString>> m_nezalozene;
};
