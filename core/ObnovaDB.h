// Restoring the database file from a backup archive, the part without windows: the previous file
// is kept aside while the backup library extracts the new one; the new one is attached by the
// engine and read before the previous one is let go, and the previous one is put back otherwise.
// Files are only renamed, never copied, so the previous database is always whole under one of
// its two names. The main window's command asks and tells the user.
#pragma once

#include "Chyba.h"

#include <QString>

class TObnovaDB {
public:
    // `slozka`: the database folder; `jmeno`: the database name without its extension.
    TObnovaDB(const QString& slozka, const QString& jmeno);

    QString Databaze() const { return m_databaze; } // the database file (".fdb")
    QString Odlozena() const { return m_odlozena; } // the previous one while the restore runs (".tmp")
    bool JeOdlozena() const { return m_presunuta; }

    // Moves the database file aside. Without a database file there is nothing to move (a restore
    // into an installation without one goes on). A file already under the aside name, left by an
    // earlier restore, is never overwritten: EChyba names it and tells what to do. Throws EChyba.
    void Odloz();

    // Checks the restored file before the previous one is let go: it gets the permissions of the
    // previous file, then the engine attaches it (as `uzivatel`); it must hold this program's tables
    // with their key columns (Schema::KlicoveSloupce) and a schema version this program knows (not
    // above VerzeSchematu). Gives that version; throws EChyba with the reason.
    int Over(const QString& uzivatel, const QString& heslo) const;

    // After a restore that is not kept: the restored file (if any) goes and the previous one comes
    // back under its name. Throws EChyba when the previous file cannot be put back; it then stays
    // whole under Odlozena().
    void Vrat();

    // After a restore that is kept: deletes the previous file. Throws EChyba when that fails.
    void SmazOdlozenou();

private:
    QString m_slozka;
    QString m_databaze;
    QString m_odlozena;
    bool m_presunuta = false; // this run moved the database aside
};
