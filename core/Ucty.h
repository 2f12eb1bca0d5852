// Accounts of a Firebird server and the program's roles: who signed in with which role, what each
// role may do, and the administration of accounts (the engine's SRP user management). The engine
// itself enforces the roles' grants; the program only follows them with its commands. No widgets:
// the windows ask and show.
#pragma once

#include "Chyba.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Ucty {

// A role of the program in one database, from the least to the most it may do. Zablokovano marks
// an account the administrator disabled: it keeps no grant on any table.
enum class TRole { Zadna, Zablokovano, Cteni, Zapis, Spravce };

// The roles' names in the database.
inline constexpr char RoleSpravce[] = "KALMEDO_SPRAVCE";
inline constexpr char RoleZapis[] = "KALMEDO_ZAPIS";
inline constexpr char RoleCteni[] = "KALMEDO_CTENI";
inline constexpr char RoleZablokovano[] = "KALMEDO_ZABLOKOVANO";
// The engine's administrator role: an administrator attaches with it, so the creation, the upgrade
// and the administration of accounts are theirs.
inline constexpr char RoleAdministratora[] = "RDB$ADMIN";

QString JmenoRole(TRole role); // name in the database; empty for Zadna
QString NazevRole(TRole role); // Czech name shown to the user
// The role the connection of a user of `role` attaches with.
QString RolePripojeni(TRole role);

// What a role may do: Zapis and above change data (import, notes, registrations, deleting values),
// only Spravce manages the database and the accounts.
inline bool SmiZapisovat(TRole role) {
    return role == TRole::Zapis || role == TRole::Spravce;
}
inline bool SmiSpravovat(TRole role) {
    return role == TRole::Spravce;
}

// A user name the program accepts: a letter, then letters, digits and "_", at most 31 characters.
bool PlatneJmeno(const QString& jmeno);
// The user name as a quoted identifier (upper case, as the engine keeps unquoted names). Throws
// EChyba for a name that is not PlatneJmeno.
QString Identifikator(const QString& jmeno);
// The password as an SQL string literal, quotes doubled. Throws EChyba for an empty password, one
// longer than 255 bytes or one with control characters.
QString Literal(const QString& heslo);

// --- sign-in ------------------------------------------------------------------------------------

// What a user signs in with.
struct TUdaje {
    QString Uzivatel;
    QString Heslo;
};

enum class TVysledek {
    Prihlasen,   // the account is valid and holds a role of the program
    SpatneUdaje, // wrong password or unknown user (the engine does not tell them apart)
    Zablokovan,  // the account was disabled by an administrator
    BezRole,     // a valid account with no role of the program in this database
    BezDatabaze, // the server has no database at that path yet: nothing to check against
    Nedostupny,  // the server does not answer
    Jine,        // any other failure; Detail says which
};

struct TPrihlaseni {
    TVysledek Vysledek = TVysledek::Jine;
    TRole Role = TRole::Zadna;
    QString Uzivatel; // as the engine keeps it
    QString Detail;   // the engine's text of a failure
};

// Checks `uzivatel`/`heslo` against the database `cesta` on a server and finds the account's role
// there (the server's administrator SYSDBA and the database's owner count as Spravce). Attaches
// without a role and detaches again.
TPrihlaseni Over(const QString& cesta, const QString& uzivatel, const QString& heslo);
// The Czech message of a failed sign-in; empty for Prihlasen and BezDatabaze.
QString TextPrihlaseni(const TPrihlaseni& prihlaseni);

// --- the roles in the database ------------------------------------------------------------------

// The statements that create the roles that are not there yet (reads the catalogue).
QStringList ChybejiciRole();
// The grants of the roles on every table and sequence the database holds now: the reader reads
// everything, the writer changes the registers and the measurements, the administrator everything;
// history rows (tables HISTORIE...) are only added and read, by every role. Granting again what
// is granted changes nothing, so the same statements cover tables added later.
QStringList PravaRoli();

// --- accounts (the administrator's connection) ---------------------------------------------------

struct TUcet {
    QString Jmeno;
    TRole Role = TRole::Zadna;
};

// The accounts of the server with their role in this database. Throws EChyba.
QList<TUcet> Seznam();
// A new SRP account with its initial password and role. Throws EChyba.
void Vytvor(const QString& jmeno, const QString& heslo, TRole role);
void ZmenHeslo(const QString& jmeno, const QString& heslo);
// The account's role in this database: the previous one is revoked. Zablokovano disables it.
void ZmenRoli(const QString& jmeno, TRole role);
inline void Zablokuj(const QString& jmeno) {
    ZmenRoli(jmeno, TRole::Zablokovano);
}
// The signed-in user's own password. Throws EChyba.
void ZmenVlastniHeslo(const QString& heslo);

} // namespace Ucty
