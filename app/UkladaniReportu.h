// The storing steps of the report import: each step looks its thing up (TUlozeniImportu), creates
// it where it is missing (mostly through a register dialog the user confirms), asks the user where
// a choice is needed and decides whether the row, the page or the whole import run goes on. Values
// and the deletion of a replaced measurement's values go into the page's transaction, which the run
// commits when the page is read whole; register dialogs commit on their own. A look-up or change
// that finds the connection to the database broken is thrown on (EChyba::SpojeniPreruseno): the
// run ends there, and no dialog opens on a look-up that could not be made.
#pragma once

#include "CteniReportu.h"
#include "Databaze.h"
#include "Norma.h"
#include "ProtokolImportu.h"

#include <QPair>
#include <QSet>
#include <functional>
#include <optional>

class QWidget;
class TUlozeniImportu;

// What the steps of one page share with their run.
struct TRizeniBehu {
    bool preruseni = false;           // a step or the user asked the run to stop
    std::function<bool()> pokracovat; // false: the run is to stop between rows
    TProtokolImportu protokol;        // what the run's pages stored, refused and registered
    // Set while the pages are measurements of an exchange file: a new header is stored with this
    // note and without the measurement dialog (the user saw it in the preview).
    std::optional<QString> poznamkaMereni;
};

class TUkladaniReportu final : public IUkladaniReportu {
public:
    // The steps of one page; `vlastnik` owns the run's messages.
    TUkladaniReportu(TUlozeniImportu& ulozeni, QWidget* vlastnik, TRizeniBehu& rizeni);

    bool KrokKarta(const QString& nazev, int& idKarty) override;
    bool KrokOsoba(const QString& jmeno, int& idOsoby) override;
    bool KrokMereni(int idOsoby, const QDate& datum, const QTime& cas, int& idMereni) override;
    int KrokPolozka(int idKarty, const QString& nazev, const QString& dolni, const QString& horni) override;
    void KrokHodnota(int idMereni, int idPolozky, const QString& hodnota) override;
    // The value with the range of its row; an item whose stored limits say otherwise is noted for
    // the run's closing message (no question per row).
    void KrokHodnotaRadku(int idMereni, int idPolozky, const QString& hodnota,
                          const TRadekTabulky& radek) override;
    void KrokBezMereni() override;
    void PocetHodnot(int pocet) override { m_pocetHodnot = pocet; }
    // Looks the table's items up; when two or more are new, one dialog offers them all.
    void KrokTabulka(int idKarty, const QList<TRadekTabulky>& radky) override;
    // False once the program is asked to end (a termination signal) or the user stops the run
    // through its progress display: the page ends unstored and the run stops as an interrupted one.
    bool Pokracovat() override;
    // The page was stopped that way.
    bool Zastaveno() const { return m_zastaveno; }

    // The error that ended the reading of the page `stranka` (a date or time that does not
    // convert), told with the page's name and what stays stored: `zeStranky` values of this page
    // and `predtim` of the run's earlier pages.
    static EChyba ChybaStranky(const QString& stranka, const EChyba& chyba, int zeStranky, int predtim);

private:
    // Tells the user why, asks the run to stop; the page ends.
    bool Prerus(const QString& text);
    // A look-up: a failure is told with `textChyby` and gives `priChybe`; a broken connection is
    // thrown on.
    int Hledej(const std::function<int()>& hledani, int priChybe, const QString& textChyby);
    // A value not stored: counted; the page tells the first of them only, the closing message the count.
    void Odmitni(const std::function<void()>& zprava);
    // Converts and stores the value with the range `meze` of its row; gives whether it was stored.
    bool UlozHodnotu(int idMereni, int idPolozky, const QString& hodnota, const Norma::TMeze& meze);

    TUlozeniImportu& m_ulozeni;
    QWidget* m_vlastnik;
    TRizeniBehu& m_rizeni;
    int m_pocetHodnot = -1; // rows with an item name on the page, shown by the card dialog
    bool m_zastaveno = false;
    bool m_odmitnutiHlaseno = false;
    // Items of the page's tables, by card and trimmed name, that the table step looked up and did
    // not find (the row's own step offers the item dialog without asking again), whose look-up
    // failed (reported once), and that the user did not create in the dialog of new items.
    QSet<QPair<int, QString>> m_nenalezene;
    QSet<QPair<int, QString>> m_selhane;
    QSet<QPair<int, QString>> m_nezalozene;
};
