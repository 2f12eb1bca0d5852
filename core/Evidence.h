// The registers: persons (osoba), cards (karta) and the test items of a card (polozka). Every
// statement the register dialogs and overviews run lives here. Names are compared by the database
// (its collation decides letter case and trailing blanks), never in the program.
// Each function gives what it read or throws EChyba; a change runs in a transaction of its own that
// is rolled back when it fails.
#pragma once

#include "Databaze.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>

namespace Evidence {

// ------------------------------------------------------------------ reading

// One entry of a choice list: the identifier and the text shown.
struct TVolba {
    int id = -1;
    QString text;
};
// The active persons by name, the active cards by title.
QList<TVolba> AktivniOsoby();
QList<TVolba> AktivniKarty();

struct TOsoba {
    QString jmeno;
    bool aktivni = false;
};
// The person `idOsoby`; nothing when there is no such row.
std::optional<TOsoba> Osoba(int idOsoby);

struct TPolozka {
    int idKarty = -1;
    QString nazev;
    double dolniMez = 0;
    double horniMez = 0;
    bool aktivni = false;
};
// The item `idPolozky`; nothing when there is no such row.
std::optional<TPolozka> Polozka(int idPolozky);

// Which rows an overview shows by their active flag.
enum class TFiltrAktivni { Aktivni, Neaktivni, Vsechny };
// The rows of an overview's grid, executed and ready for a QSqlQueryModel: every column of the
// persons by name, of the cards by title, of the items of the card `idKarty` by name (a null
// `idKarty` matches no item).
QSqlQuery PrehledOsob(TFiltrAktivni filtr);
QSqlQuery PrehledKaret(TFiltrAktivni filtr);
QSqlQuery PolozkyKarty(const QVariant& idKarty, TFiltrAktivni filtr);

// ------------------------------------------------------------------ look-ups

// The look-up of one identifier: the statement with its parameters, the column whose value is the
// identifier, and whether the first row counts only when it is the only one.
struct THledani {
    QString sql;
    TParametryDotazu parametry;
    QString pole;
    bool jedinyRadek = false;
};
// The first person of that name; the first card of that title (inactive ones too); the only item of
// that name in the card (none for two).
THledani HledaniOsoby(const QString& jmeno);
THledani HledaniKarty(const QString& nazev);
THledani HledaniPolozky(int idKarty, const QString& nazev);
// Runs the look-up through `dotaz`, which stays prepared for the next run of the same statement;
// -1 when nothing (or, with jedinyRadek, more than one row) was found. `dotaz` is closed when it fails.
int Najdi(TDotaz& dotaz, const THledani& hledani);
// The same on a query of its own on the main connection.
int Najdi(const THledani& hledani);

// ------------------------------------------------------------------ uniqueness

enum class TRegistr { Osoba, Karta, Polozka };
// How many rows of the register other than `id` hold `nazev` (items: within the card `idKarty`).
int PocetShod(TRegistr registr, const QString& nazev, int id, int idKarty = -1);

// ------------------------------------------------------------------ changes

// What a registration did: the identifier of the row stored, or (`shoda` 0 or more) the row of that
// name that another workstation stored meanwhile, and then nothing was stored.
struct TUlozeni {
    int id = -1;
    int shoda = -1;
};

// Stores a new person (`idOsoby` -1) or changes the person `idOsoby`. With `kontrolaShody` the name
// is looked for again in the transaction that stores it (Registrace).
TUlozeni UlozOsobu(int idOsoby, const QString& jmeno, bool aktivni, bool kontrolaShody);
// Stores a new card.
TUlozeni ZalozKartu(const QString& nazev, bool aktivni, bool kontrolaShody);

struct TNovaPolozka {
    QString nazev;
    double dolniMez = 0;
    double horniMez = 0;
};
// Whether the limit fits the column (NUMERIC(9,4), see Databaze::VejdeSeDoNumeric94), and the
// message that refuses one that does not.
bool MezVRozsahu(double mez);
QString TextMimoRozsah(double mez);
// Stores a new item of the card `idKarty`. A limit out of range is refused (EChyba with
// TextMimoRozsah) before anything runs.
TUlozeni ZalozPolozku(int idKarty, const TNovaPolozka& polozka, bool aktivni, bool kontrolaShody);
// Changes the name, the limits and the active flag of the item `idPolozky` of the card `idKarty`.
// The name is checked again in the transaction (`kontrolaShody`) against the card's other items.
// Limits as in ZalozPolozku. The values' own ranges stay as they are: a value stored with one is
// still judged by it.
TUlozeni UlozPolozku(int idPolozky, int idKarty, const TNovaPolozka& polozka, bool aktivni,
                     bool kontrolaShody);
// Stores the items together in one transaction: all of them, each name checked again first, or none.
// Gives their identifiers in order; nothing when one of the names is stored in the card already.
// Limits as in ZalozPolozku.
std::optional<QList<int>> ZalozPolozky(int idKarty, const QList<TNovaPolozka>& polozky, bool aktivni);

} // namespace Evidence
