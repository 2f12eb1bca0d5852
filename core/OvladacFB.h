// A Qt SQL driver of our own over the Firebird client, for the two connections whose statements run
// again and again with new values: a prepared statement here stays prepared from one transaction to
// the next, and running it again costs one call to the engine. The Qt driver binds a prepared
// statement to the transaction it was prepared in, begins every transaction with the engine's
// defaults, and on every run of a prepared statement closes a cursor first, which for a statement
// without one costs an error and the lookup of its message text.
// - Cteni: one read-only transaction that sees every commit as soon as it is made (read committed,
//   record versions), begun when the connection opens and kept while it is open; only SELECTs.
// - Transakce: transactions begun and ended through QSqlDatabase::transaction(), commit() and
//   rollback() with the engine's defaults (as the Qt driver's); any statement, only inside one.
// A SELECT's rows are read whole when it runs (the program reads screenfuls). Used through
// QSqlDatabase::addDatabase(driver, name), so QSqlQuery and the models work on it unchanged.
#pragma once

#include <QList>
#include <QSqlDriver>
#include <QSqlQuery>

class TVysledekFB;

class TOvladacFB final : public QSqlDriver {
public:
    enum class TRezim { Cteni, Transakce };

    explicit TOvladacFB(TRezim rezim, QObject* rodic = nullptr);
    ~TOvladacFB() override;

    TRezim Rezim() const { return m_rezim; }

    bool hasFeature(DriverFeature vlastnost) const override;
    // `databaze` as the engine takes it (a file, or host:path); the character set is UTF8 like the
    // Qt driver's.
    bool open(const QString& databaze, const QString& uzivatel, const QString& heslo, const QString& pocitac,
              int port, const QString& volby) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    // The attachment (isc_db_handle), as the Qt driver gives it: the bound on lock waits cancels
    // a statement through it.
    QVariant handle() const override;

    // The rows of the statement `dotaz` last ran on this driver, copied into a query of their own
    // that a model can keep while the statement runs again. An empty query for any other query.
    static QSqlQuery KopieVysledku(const QSqlQuery& dotaz);

private:
    friend class TVysledekFB;
    bool KonecTransakce(bool potvrdit);

    TRezim m_rezim;
    // Engine handles (isc_db_handle, isc_tr_handle), kept as integers so that this header needs
    // no Firebird header.
    unsigned int m_pripojeni = 0;
    unsigned int m_transakce = 0;
    // The results with a prepared statement: released before the attachment goes.
    mutable QList<TVysledekFB*> m_vysledky;
};
