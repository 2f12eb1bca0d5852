// Reader of report pages: cuts the card, the person, the test date and time and the rows of the
// results table out of a page's raw text by fixed markers and hands each field at once to the
// storing steps. Knows nothing of windows or the database; the steps do the storing.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

// Variant of a report page.
enum class TJazyk { CZ, SK };

// A row of a results table as the item step gets it: the item's name and limits, as cut, and the
// whole range cell as the page writes it (its letters' references replaced).
struct TRadekTabulky {
    QString nazev;
    QString dolni;
    QString horni;
    QString rozsah = {};
};

// The storing steps, called in page order while the page is read.
class IUkladaniReportu {
public:
    virtual ~IUkladaniReportu() = default;
    // Each step returns false when it ends the page (the reader then stops reading).
    virtual bool KrokKarta(const QString& nazev, int& idKarty) = 0;
    virtual bool KrokOsoba(const QString& jmeno, int& idOsoby) = 0;
    virtual bool KrokMereni(int idOsoby, const QDate& datum, const QTime& cas, int& idMereni) = 0;
    // Gives the item identifier, or a negative value when the row is to be skipped.
    virtual int KrokPolozka(int idKarty, const QString& nazev, const QString& dolni,
                            const QString& horni) = 0;
    virtual void KrokHodnota(int idMereni, int idPolozky, const QString& hodnota) = 0;
    // The value of the row `radek` (whose range it was reported with); by default the value alone.
    virtual void KrokHodnotaRadku(int idMereni, int idPolozky, const QString& hodnota,
                                  const TRadekTabulky& radek) {
        (void)radek;
        KrokHodnota(idMereni, idPolozky, hodnota);
    }
    // A row of the results table met while the page has established no measurement: there is
    // nothing to store its value under. Called before the row's item step. The implementation
    // tells the user and asks the run to stop; the page ends.
    virtual void KrokBezMereni() = 0;
    // Asked before each line of the page and each row of the results table: false ends the page
    // there (the run is to stop).
    virtual bool Pokracovat() { return true; }
    // Told before the first line: how many rows with an item name the page's results tables hold.
    virtual void PocetHodnot(int pocet) { (void)pocet; }
    // Called before the item steps of a results table that has a measurement to store under, with
    // its rows in order, as the item steps will get them when each row's item is had.
    virtual void KrokTabulka(int idKarty, const QList<TRadekTabulky>& radky) {
        (void)idKarty;
        (void)radky;
    }
};

// Replaces the character references of the Czech pages' letters (Š ž ř Ť č ě ů š ň Ž ť ď Ř) by
// the letters; any other reference stays as it is.
QString PrevedEntity(QString text);

// The text of a page: a byte-order mark selects UTF-8, UTF-16 or UTF-32 (and is dropped); without
// one the page is Windows-1250.
QString DekodujStranku(const QByteArray& obsah);
// Reads and decodes the page file; a file that cannot be opened or read throws EChyba.
QString NactiStranku(const QString& cesta);

// The language of a page's text: "Jméno" makes it Czech (also when "Meno" is there too), "Meno"
// Slovak; nothing when neither is there.
std::optional<TJazyk> JazykStranky(const QString& text);

// The number of rows with an item name in the results tables of a page's text.
int PocetHodnotStranky(const QString& text, TJazyk jazyk);

// Reads one page from its text and calls the steps. A date part that is not a number, a date that
// does not exist and a time that does not read as hh:mm throw EChyba; the steps already called
// stay done.
void CtiReport(const QString& text, TJazyk jazyk, IUkladaniReportu& kroky);
// The same from the page's bytes, decoded by DekodujStranku.
void CtiReport(const QByteArray& obsah, TJazyk jazyk, IUkladaniReportu& kroky);

// Reads the page's `text` (already read from the file `cesta`) and deletes the file afterwards,
// however the reading ends (a step ends the page, an exception escapes).
void ZpracujText(const QString& cesta, const QString& text, TJazyk jazyk, IUkladaniReportu& kroky);
// Reads the page file and goes on as ZpracujText. A file that cannot be opened or read throws EChyba.
void ZpracujSoubor(const QString& cesta, TJazyk jazyk, IUkladaniReportu& kroky);
