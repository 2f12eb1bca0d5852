// The import run of report archives: the pages of a zip archive are unpacked into the temporary
// folder, read one by one by the Czech or the Slovak page reader and stored through the storing
// steps; the temporary folder is emptied before and after. Holds the run's flags.
#pragma once

#include "CteniReportu.h"
#include "Databaze.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <optional>

class QWidget;

// Where a run stands, for its progress display.
struct TStavImportu {
    QString archiv;  // the archive's file name
    int stranka = 0; // the page being read, from 1
    int stranek = 0; // pages unpacked from the archive
    int ulozeno = 0; // values stored so far
};

// What one archive's run did, counted by the storing steps.
struct TSouhrnArchivu {
    int stranky = 0;          // pages read (of a recognised language)
    int ulozene = 0;          // values committed
    int odmitnute = 0;        // rows whose value was not stored (no item, not a number, refused)
    int ulozeneNaStrance = 0; // values of the page under way, committed when the page ends
};

// A run's progress display, told where the run stands between rows; it may let the windows
// repaint. False when the user asked the run to stop.
class IPrubehImportu {
public:
    virtual ~IPrubehImportu() = default;
    virtual bool Pokracovat(const TStavImportu& stav) = 0;
    // The run is about to show its closing message.
    virtual void Konec() {}
};

// Persons, cards and items in the database: a batch tells what its archives registered.
struct TPoctyRegistru {
    int osoby = 0;
    int karty = 0;
    int polozky = 0;
};
// Counted on the main connection; throws EChyba.
TPoctyRegistru PoctyRegistru();

class TImport {
public:
    // `vlastnik` owns the run's messages and dialogs; `slozkaTemp` ends with "/".
    TImport(QWidget* vlastnik, const QString& slozkaTemp) : m_vlastnik(vlastnik), m_slozkaTemp(slozkaTemp) {}

    bool MereniNalezeno = false;      // the run has established its measurement
    bool PreruseniZpracovani = false; // a page asked the run to stop

    TSouhrnArchivu Souhrn; // counts of the run, cleared when its page walk starts
    // The run ends with its closing message; a batch of archives shows one summary instead.
    bool ZaverecnaZprava = true;
    // The display of the run under way, set by the command for its run; none by default.
    IPrubehImportu* Prubeh = nullptr;
    TStavImportu StavBehu() const;
    // False when the run is to stop between rows: a termination signal, or the user's wish told
    // through the progress display.
    bool Pokracovat();

    // Item identifiers the run has looked up or registered, by card and name as the page gives it.
    QHash<QPair<int, QString>, int> Polozky;
    // The look-ups of card, person, measurement and item, on the reading connection: they see what
    // any connection committed (the register dialogs' rows as soon as they are stored) and stay
    // prepared from page to page and run to run.
    TDotaz QHledaniKarty{QLatin1String(Databaze::JmenoCteni)};
    TDotaz QHledaniOsoby{QLatin1String(Databaze::JmenoCteni)};
    TDotaz QHledaniMereni{QLatin1String(Databaze::JmenoCteni)};
    TDotaz QHledaniPolozky{QLatin1String(Databaze::JmenoCteni)};
    // The items of each card the run has met, as (name, identifier), read once per run.
    QHash<int, QList<QPair<QString, int>>> PolozkyKaret;
    TDotaz QPolozkyKarty{QLatin1String(Databaze::JmenoCteni)};

    QWidget* Vlastnik() const { return m_vlastnik; }
    // The transaction of the page being stored, on a connection of its own (opened on first use,
    // throws EChyba): a page's deletion and values are committed together when the page ends.
    Databaze::TVlastniTransakce& Stranka();
    static inline const QString JmenoSpojeniStranky = QStringLiteral("kalmedo_stranka");
    // The page's changes on its connection, prepared once for the run: the values' INSERT and the
    // deletion of a replaced measurement's values.
    TDotaz QVlozeniHodnoty{JmenoSpojeniStranky};
    TDotaz QVymazaniHodnot{JmenoSpojeniStranky};
    const QString& SlozkaTemp() const { return m_slozkaTemp; }

    // The whole run on `archiv`: VymazTemp, RozbalSoubory, ZpracujSoubory, VymazTemp.
    void Importuj(const QString& archiv);

    void VymazTemp();
    void RozbalSoubory(const QString& archiv);
    void ZpracujSoubory();
    // One page whose `text` has been read from `cesta`.
    void ZpracujSouborCZ(const QString& cesta, const QString& text);
    void ZpracujSouborSK(const QString& cesta, const QString& text);

private:
    void ZpracujStranku(const QString& cesta, const QString& text, TJazyk jazyk);

    QWidget* m_vlastnik;
    QString m_slozkaTemp;
    QString m_archiv; // file name of the archive of the run
    int m_poradiStranky = 0;
    int m_pocetStranek = 0;
    std::optional<Databaze::TVlastniTransakce> m_stranka;
};
