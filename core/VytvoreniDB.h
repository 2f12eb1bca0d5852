// Creating an empty Firebird database file: the one thing the Qt driver cannot do.
#pragma once

// The statements of the schema that callers of the creation run in the new file.
#include "Schema.h"

#include <QString>

// Creates the database `cesta` (a file, or host:path) with SQL dialect 3, page size 4096 and the
// default character set WIN1250, as the administrator `uzivatel`/`heslo`. Throws EChyba.
void VytvorSouborDatabaze(const QString& cesta, const QString& uzivatel, const QString& heslo);

// Deletes the database `cesta` through the engine (the way to delete one on a server), as the
// administrator `uzivatel`/`heslo`. Throws EChyba.
void SmazDatabazi(const QString& cesta, const QString& uzivatel, const QString& heslo);

// `text` as an SQL string literal: in single quotes, inner quotes doubled.
QString SqlRetezec(const QString& text);
