// A Qt SQL driver of our own for reading only: one Firebird attachment with one read-only
// transaction that sees every commit as soon as it is made (read committed, record versions),
// begun when the connection opens and kept while it is open. A statement prepared on it runs again
// and again with new values, each time seeing the newest committed data, without a new prepare and
// without a transaction of its own (each transaction start costs the engine a synchronous write).
// The Qt driver cannot do this: it begins every transaction with the engine's defaults (a snapshot)
// and binds a prepared statement to the transaction it was prepared in.
// A statement's rows are read whole when it runs (the program reads screenfuls); only SELECTs are
// accepted. Used through QSqlDatabase::addDatabase(driver, name), so QSqlQuery and the models work
// on it unchanged.
#pragma once

#include <QList>
#include <QSqlDriver>
#include <QSqlQuery>

class TVysledekCteni;

class TOvladacCteni final : public QSqlDriver {
public:
    explicit TOvladacCteni(QObject* rodic = nullptr);
    ~TOvladacCteni() override;

    bool hasFeature(DriverFeature vlastnost) const override;
    // `databaze` as the engine takes it (a file, or host:path); the character set is UTF8 like the
    // Qt driver's.
    bool open(const QString& databaze, const QString& uzivatel, const QString& heslo, const QString& pocitac,
              int port, const QString& volby) override;
    void close() override;
    QSqlResult* createResult() const override;

    // The rows of the statement `dotaz` last ran on this driver, copied into a query of their own
    // that a model can keep while the statement runs again. An empty query for any other query.
    static QSqlQuery KopieVysledku(const QSqlQuery& dotaz);

private:
    friend class TVysledekCteni;
    // Engine handles (isc_db_handle, isc_tr_handle), kept as integers so that this header needs
    // no Firebird header.
    unsigned int m_pripojeni = 0;
    unsigned int m_transakce = 0;
    // The results with a prepared statement: released before the attachment goes.
    mutable QList<TVysledekCteni*> m_vysledky;
};
