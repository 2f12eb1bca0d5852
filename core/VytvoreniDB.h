// Creating an empty Firebird database file: the one thing the Qt driver cannot do.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Creates the database `cesta` (a file, or host:path) with SQL dialect 3, page size 4096 and the
// default character set WIN1250, as the administrator `uzivatel`/`heslo`. Throws EChyba.
void VytvorSouborDatabaze(const QString& cesta, const QString& uzivatel, const QString& heslo);

// Deletes the database `cesta` through the engine (the way to delete one on a server), as the
// administrator `uzivatel`/`heslo`. Throws EChyba.
void SmazDatabazi(const QString& cesta, const QString& uzivatel, const QString& heslo);

// The attachment parameters (DPB) of the engine's own API for the user `uzivatel`/`heslo`.
QByteArray ParametryPripojeni(const QString& uzivatel, const QString& heslo);

// `text` as an SQL string literal: in single quotes, inner quotes doubled.
QString SqlRetezec(const QString& text);

// The statements that create a sequence and the trigger that fills `id_<tabulka>` from it.
QString VytvorGenerator(const QString& tabulka);
QString VytvorTrigger(const QString& tabulka);

// The schema version this program creates and upgrades to.
inline constexpr int VerzeSchematu = 3;

// The indexes of schema version 3, as (name, CREATE INDEX statement): the look-ups of a
// measurement's values, an item's values, a person's measurements and a card's items.
QList<QPair<QString, QString>> IndexyVerze3();

// Has the engine compute the selectivity of those indexes whose table holds rows but whose
// selectivity was never computed (0: an index made on an empty table, as in a new database). The
// engine computes it only when an index is made or when asked, and plans with 0 as full scans of
// the values. One transaction of its own on `db` (which has none open); quiet: a failure leaves
// the plans as they were. Gives the indexes computed.
QStringList SpoctiNespocitaneIndexy(QSqlDatabase db);

// The steps of creating the schema in an empty database, each committed on its own; the steps
// that record a version take the parameter :PDatum. The tables come first (version 2), then the
// indexes and version 3.
QStringList KrokyVytvoreni();
