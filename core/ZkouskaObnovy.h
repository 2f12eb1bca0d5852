// A trial restore: the database file of a backup archive is extracted into a folder of its own,
// checked as a restore checks it (the program's tables, a known version), every table read through,
// and its row counts set beside those of the live database. The live database is never touched.
#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace ZkouskaObnovy {

struct TVysledek {
    int verze = 0;               // the schema version of the archive's database
    QMap<QString, qint64> pocty; // rows of each table in the archive's database
    QStringList rozdily;         // "TABULKA: v záloze N, v databázi M" where the counts differ
};

// Whether the archive's database file is encrypted (a password is needed); throws EChyba for a
// damaged archive or one without it.
bool Zasifrovany(const QString& archiv);

// The rows of every table of the database on `db` (system tables left out), read through.
// Throws EChyba.
QMap<QString, qint64> PoctyRadku(QSqlDatabase db);

// Tries the archive `archiv` (its entry "kalmedo.fdb", decrypted with `heslo` when encrypted) in a
// new folder under `docasna`, which is removed afterwards; the engine attaches the copy as
// `uzivatel`/`hesloDB`. `zive`: the live database's row counts. Throws EChyba with the reason (a
// damaged archive, a wrong password, not a database of this program, a table that cannot be read).
TVysledek Zkus(const QString& archiv, const QString& heslo, const QString& docasna, const QString& uzivatel,
               const QString& hesloDB, const QMap<QString, qint64>& zive);

} // namespace ZkouskaObnovy
