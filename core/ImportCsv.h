// Measurements from a CSV file: the text decoded (UTF-8 with or without its mark, else
// Windows-1250), cut by its separator (";" or ","), the columns mapped to what they hold, numbers
// read with a decimal comma or point, and the rows grouped into measurements (ZdrojMereni). The
// mapping of a header line is kept in the settings. No widgets, no database.
#pragma once

#include "ZdrojMereni.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace ImportCsv {

enum TPole { Osoba, Datum, Cas, Karta, Polozka, Hodnota, Dolni, Horni, Poznamka, PocetPoli };

// The field's name as the mapping shows it ("Osoba", "Dolní mez").
QString NazevPole(int pole);

// The column of each field, -1 for none.
struct TMapovani {
    std::array<int, PocetPoli> sloupec;

    TMapovani() { sloupec.fill(-1); }
    // Person, date, card, item and value must have a column; the names of those that have none.
    QStringList Chybejici() const;
    // "osoba=0;datum=1;…" and back; nothing for a text that does not read so.
    QString Text() const;
    static std::optional<TMapovani> ZTextu(const QString& text, int sloupcu);
    bool operator==(const TMapovani&) const = default;
};

struct TSoubor {
    QString kodovani;      // "UTF-8 s BOM", "UTF-8", "Windows-1250"
    QChar oddelovac;       // ';' or ','
    QString radekHlavicky; // the header line as written: the key of its mapping
    QStringList hlavicka;
    QList<QStringList> radky; // the data rows, empty lines left out
    QList<int> cislaRadku;    // each data row's line in the file, from 1
};

// The file's text cut into rows; quoted fields may hold the separator, quotes doubled and line
// breaks. Throws EChyba for a file without a header line.
TSoubor Rozloz(const QByteArray& obsah);
// The same from a file; one that cannot be read throws EChyba.
TSoubor Nacti(const QString& cesta);

// The mapping guessed from the header's names (diacritics and case do not count).
TMapovani Odhad(const QStringList& hlavicka);
// ',' when the value column writes a decimal comma, '.' otherwise.
QChar DesetinnyOddelovac(const TSoubor& soubor, const TMapovani& mapovani);

// A number with a decimal comma or point, a sign and an exponent allowed, no grouping.
std::optional<double> Cislo(const QString& text);

// The rows read by the mapping and grouped into measurements; each faulty row with its reasons.
TDataZdroje Preved(const TSoubor& soubor, const TMapovani& mapovani);

// The mapping kept for the file's header line (Nastaveni), or nothing.
std::optional<TMapovani> ZapamatovaneMapovani(const TSoubor& soubor);
void ZapamatujMapovani(const TSoubor& soubor, const TMapovani& mapovani);

} // namespace ImportCsv
