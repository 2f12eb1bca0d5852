// Access to the one database connection "kalmedo" and the query object that the program's
// statements run through: statement text assembled from lines, parameters set by name.
#pragma once

#include "Chyba.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace Databaze {

inline constexpr char JmenoSpojeni[] = "kalmedo";
// The connection of reads that must be quick and see what any connection committed (TOvladacFB):
// its statements stay prepared while it is open. Opened with the main connection's settings on
// first use and closed whenever the main connection closes. Queries on it: TDotaz(JmenoCteni).
inline constexpr char JmenoCteni[] = "kalmedo_cteni";

struct TParametry {
    QString Cesta;    // database path handed to the engine: absolute file, or host:path for a server
    QString Uzivatel; // user name of the connection settings
    QString Heslo;    // password of the connection settings; never shown or logged
    QString Role;     // role the connection attaches with (a server's account); empty: none
};

// The option of Qt's driver (and ours) that attaches with the role `role`; empty without a role.
QString VolbaRole(const QString& role);

// Sets the connection's parameters (driver QIBASE); the connection stays closed.
void Nastav(const TParametry& parametry);
const TParametry& Parametry();

// True when the database path names a server ("host:path") rather than a local file.
bool JeNaServeru(const QString& cesta);
// True when the configured database exists (a local file) or lies on a server.
bool DatabazeExistuje();

// The connection, reopened first when it is closed and the database exists (the auto-connect
// that the program relies on after backup and restore).
QSqlDatabase Spojeni();
void Pripoj(); // opens the connection, throws EChyba
void Odpoj();  // rolls back an open transaction and closes the connection (and the reading one)
// The reading connection, opened first (with the main connection) when it is closed. Throws EChyba.
QSqlDatabase SpojeniCteni();
bool JePripojeno();
// True after a statement found the connection to the server broken, until it is open again.
bool Preruseno();

// One transaction per data-changing statement: the first statement begins it, the caller
// commits or rolls back.
void ZacniTransakci();
void Commit();
void Rollback();

EChyba ChybaZ(const QSqlError& chyba);
// What a statement meets when another connection holds the row it changes.
inline const QString TextKonfliktuZamku =
    QStringLiteral("Záznam právě mění jiné spojení s databází (konflikt zámků). Zkuste to znovu později.");
// The engine's common failures told in Czech, followed by the engine's own text as the detail;
// any other text is given back as it is.
QString CeskyTextChyby(const QString& textStroje);

// Counts every opening and closing of the connection; a statement prepared under another count
// belongs to a connection that is gone.
quint64 Generace();

// A second connection to the same database with a transaction of its own, for work that must be
// committed as one (an imported page) while the main connection goes on committing what it does
// (registers). Opens on creation (throws EChyba); what was not committed is rolled back when it
// goes away. Queries on it: TDotaz(Jmeno()), run after Zacni(); a statement stays prepared from one
// transaction to the next (TOvladacFB).
class TVlastniTransakce {
public:
    explicit TVlastniTransakce(const QString& jmeno);
    ~TVlastniTransakce();
    TVlastniTransakce(const TVlastniTransakce&) = delete;
    TVlastniTransakce& operator=(const TVlastniTransakce&) = delete;

    const QString& Jmeno() const { return m_jmeno; }
    // Begins the transaction unless it runs already. Throws EChyba.
    void Zacni();
    // Commits what runs (nothing without a transaction). Throws EChyba; the transaction is then
    // rolled back.
    void Commit();
    // Undoes what runs (nothing without a transaction); a failure leaves nothing to undo.
    void Rollback();

private:
    QString m_jmeno;
    bool m_aktivni = false;
};

// Whether `hodnota` fits a NUMERIC(9,4) column (a 32-bit integer of ten-thousandths). The driver
// rounds a bound double to that integer without a range check, so a larger magnitude would be
// stored wrapped: writers refuse such values themselves.
bool VejdeSeDoNumeric94(double hodnota);

} // namespace Databaze

// Parameters of a statement by name (without the colon), in the order they are set.
using TParametryDotazu = QList<QPair<QString, QVariant>>;

// A query of the connection "kalmedo". "Open" means a SELECT has run and its cursor is active.
class TDotaz {
public:
    // A query of the main connection, or of the connection `spojeni` (TVlastniTransakce::Jmeno()),
    // whose statements run inside its own transaction.
    explicit TDotaz(const QString& spojeni = QString());

    QStringList SQL;

    bool JeOtevren() const;
    // Closes the cursor and releases the prepared statement.
    void Zavri();
    void VymazParametry();
    // The statement `sql` with only the given parameters.
    void Nastav(const QStringList& sql, const TParametryDotazu& parametry);
    // Name without the colon, matched to the statement's placeholders without regard to case.
    void NastavParam(const QString& jmeno, const QVariant& hodnota);

    void Otevri(); // runs the SELECT and stands on its first row; throws EChyba
    void Proved(); // runs a data-changing statement inside the current transaction; throws EChyba
    // As Proved, for an INSERT ... RETURNING: gives the first value returned.
    QVariant ProvedSNavratem();

    bool Eof() const { return m_eof; }
    bool Dalsi();
    bool Prvni();
    QVariant Pole(const QString& jmeno) const;

    // Hands the executed query over (for a grid's model); the object is closed afterwards. On our
    // driver (TOvladacFB) the model gets a copy of the rows and the statement stays prepared.
    QSqlQuery Prevezmi();

private:
    void Priprav();
    // Runs the prepared data-changing statement under the bound of HlidaniCekani; false when it
    // failed otherwise, EChyba when the bound stopped it.
    bool ProvedHlidane();
    // Ends the cursor; the statement stays prepared for a run with new values.
    void UkonciKurzor();

    QString m_spojeni;
    // On a connection of its own, the statement stays prepared while the same text runs again.
    std::optional<QSqlQuery> m_q;
    QString m_pripravenyText;
    quint64 m_generace = 0;
    // The result's fields, taken once per open: the driver reads them from the catalogue.
    mutable std::optional<QSqlRecord> m_zaznam;
    TParametryDotazu m_parametry;
    bool m_eof = true;
};

namespace Databaze {
// One data-changing statement in a transaction of its own: `dotaz` gets the statement and only the
// given parameters, runs it and commits. Throws EChyba; the caller rolls back.
void ProvedZmenu(TDotaz& dotaz, const QStringList& sql, const TParametryDotazu& parametry = {});
// As ProvedZmenu for an INSERT that ends with "RETURNING <identifier column>": gives the identifier
// of the row this statement stored. (Reading the generator afterwards could give the row another
// workstation stored in between.)
int ProvedVlozeni(TDotaz& dotaz, const QStringList& sql, const TParametryDotazu& parametry);
// The INSERT ... RETURNING of ProvedVlozeni inside the running transaction, not committed.
int Vloz(TDotaz& dotaz, const QStringList& sql, const TParametryDotazu& parametry);
} // namespace Databaze

// A value of the field as stored: CHAR columns without the blanks the driver pads them with.
QVariant BezVyplne(const class QSqlField& pole, const QVariant& hodnota);

// Turns named placeholders ":PName" into positional ones and gives the names in their order;
// placeholders inside string literals and quoted identifiers are left alone.
QString PrevedNaPozicni(const QString& sql, QStringList& jmena);
