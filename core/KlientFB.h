// Questions to the Firebird client that the Qt driver cannot answer: whether an attachment still
// reaches its database, and why an attempt to attach failed; and the attachment parameters of the
// engine's own API, which every direct use of the client shares.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ibase.h>

class QSqlDatabase;

namespace KlientFB {

enum class TPokus {
    Pripojeno,  // the database answered (the attachment is released again)
    NeniSoubor, // the engine has no database file at that path
    Nedostupny, // the server does not answer, or the connection broke
    Jine,       // any other refusal: password, a damaged or foreign file...
};

// The attachment parameters (DPB) of the engine's own API for the user `uzivatel`/`heslo`.
QByteArray ParametryPripojeni(const QString& uzivatel, const QString& heslo);
// The same with the role `role` (none when empty) and, for a database on a server (`cesta`
// "host:path"), the demand that the wire be encrypted: the client refuses a server that would not.
QByteArray ParametryPripojeni(const QString& cesta, const QString& uzivatel, const QString& heslo,
                              const QString& role);
// The role named in the connection options of the Qt drivers ("ISC_DPB_SQL_ROLE_NAME=..."); empty
// without one.
QString RoleZVoleb(const QString& volby);

// Attaches to `cesta` as `uzivatel`/`heslo` and detaches at once.
TPokus ZkusPripojit(const QString& cesta, const QString& uzivatel, const QString& heslo);

// Whether the open QIBASE connection `db` still reaches its database. The driver keeps calling a
// connection open after its server went away; this asks the engine itself.
bool SpojeniZije(const QSqlDatabase& db);

// The engine's messages of the status vector `stav`, one line each.
QStringList TextyChyby(const ISC_STATUS* stav);

} // namespace KlientFB
