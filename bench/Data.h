// The benchmark's data: the report pages of the import, the register of the import's database and
// the big database of persons, measurements and values, all made the same way in every part.
#pragma once

#include "Prostredi.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

namespace Data {

inline const QString OsobaImportu = QStringLiteral("Jana Nováková");
inline const QDate DatumImportu{2015, 3, 12};
inline const QTime CasImportu{10, 30};

QString NazevKarty(int karta);     // from 1
QString NazevPolozky(int polozka); // from 1

// The value of a row of a page as the page shows it (two decimals) and as a number.
double HodnotaImportu(int stranka, int radek);
// A Czech report page of the card `stranka` (from 1) with `radku` rows, in Windows-1250; numbers
// are written as the system's locale writes them, as the program reads them.
QByteArray StrankaImportu(int stranka, int radku);

// The CSV import: at least 100,000 values as measurements of the import's person, each holding
// every page's rows (a measurement k from 0 at CasImportu plus k minutes on the day after
// DatumImportu), written with a semicolon and decimal commas in UTF-8.
inline constexpr int HodnotCsv = 100000;
int MereniCsv(const TVelikosti& v);
QTime CasCsv(int mereni);
QByteArray CsvImportu(const TVelikosti& v);

// The register of the import's database (made by the program, empty): the person and, for every
// page, its card with an item for every row, so that an import run opens no register dialog but
// the measurement's.
void PripravRegistrImportu(QSqlDatabase& db, const TVelikosti& v);

// Switches the engine's synchronous page writes of the database file off (for a bulk load) or on
// again (as the program creates its databases); persists in the file. Ends the part on failure.
void VynuceneZapisy(const QString& soubor, bool zapnout);

// The cards and items of the big database.
void PripravKartyVelke(QSqlDatabase& db, const TVelikosti& v);
// Adds the persons `od` .. `od + pocet - 1`, each with its measurements, each with a value of every
// item; bulk inserts inside the engine, committed every few hundred persons. The dates fall into
// the current year, which the measurement overview shows when it opens.
void PridejOsoby(QSqlDatabase& db, int od, int pocet, const TVelikosti& v);

// Indexes the look-ups of the overview, the import and the deletes need: the first column of each.
struct TIndex {
    const char* tabulka;
    const char* sloupec;
};
inline constexpr TIndex PotrebneIndexy[] = {
    {"HODNOTA", "ID_MERENI"}, {"HODNOTA", "ID_POLOZKA"}, {"MERENI", "ID_OSOBA"}};
// "TABLE(COLUMN, ...)" of every user index of the database (primary keys too).
QStringList Indexy(QSqlDatabase& db);
// "TABLE(COLUMN, ...)=selectivity" of every user index that is no key: what the optimizer goes by.
// The engine computes it when an index is made or when asked, never as the table fills.
QStringList Statistiky(QSqlDatabase& db);
// Creates every index of PotrebneIndexy whose column leads no index yet and has the statistics of
// every user index recomputed; gives the indexes created.
QStringList DoplnIndexy(QSqlDatabase& db);

// The row of the overview's items list that the k-th item switch goes to (never the first row,
// which is current when the overview opens, and never the row of the switch before).
inline int RadekPolozky(int k, int radku) {
    return radku > 1 ? 1 + (k * 13) % (radku - 1) : 0;
}
// The index in the overview's person list that the k-th person switch chooses.
inline int IndexOsoby(int k, int osob) {
    return osob > 1 ? 1 + (k * 37) % (osob - 1) : 0;
}

} // namespace Data
