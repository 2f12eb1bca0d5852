// The database schema of the program: the steps that create it in an empty database, the steps that
// upgrade an older one, and the version a database has reached. Each step is committed before the
// next begins; a failed step is rolled back and handed to the caller with its number. No widgets:
// the main window asks the questions and shows the messages.
#pragma once

#include "Chyba.h"
#include "Databaze.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// The schema version this program creates and upgrades to.
inline constexpr int VerzeSchematu = 6;

// The statements that create a sequence and the trigger that fills `id_<tabulka>` from it.
QString VytvorGenerator(const QString& tabulka);
QString VytvorTrigger(const QString& tabulka);

// The indexes of schema version 3, as (name, CREATE INDEX statement): the look-ups of a
// measurement's values, an item's values, a person's measurements and a card's items.
QList<QPair<QString, QString>> IndexyVerze3();

// The columns of version 4, as (name as the engine keeps it, ALTER TABLE statement): the range of
// the report row a value came with; a limit is null where the range gives none, the text is null
// when the range is two numbers.
QList<QPair<QString, QString>> SloupceVerze4();
// The longest range text the column holds.
inline constexpr int DelkaTextuNormy = 80;

// The statements of version 5, in order: the history of changes (Historie) with its sequence,
// indexes, the trigger that refuses to change or delete its rows, and the triggers of the data
// tables that record a change made without the program (which marks its transactions with the
// context variable KALMEDO_HISTORIE). As (name as the engine keeps it, statement); the name tells
// the upgrade whether an earlier, interrupted run made the object already.
QList<QPair<QString, QString>> ObjektyVerze5();

// The steps of creating the schema in an empty database, each committed on its own; the steps
// that record a version take the parameter :PDatum. The tables come first (version 2), then the
// indexes and version 3, then the values' own ranges and version 4.
QStringList KrokyVytvoreni();

// Has the engine compute the selectivity of those indexes whose table holds rows but whose
// selectivity was never computed (0: an index made on an empty table, as in a new database). The
// engine computes it only when an index is made or when asked, and plans with 0 as full scans of
// the values. One transaction of its own on `db` (which has none open); quiet: a failure leaves
// the plans as they were. Gives the indexes computed.
QStringList SpoctiNespocitaneIndexy(QSqlDatabase db);

namespace Schema {

// A step of creation or upgrade that failed: the engine's reason and the step's number, counted
// from 1 over all steps of the run.
class EKrok : public EChyba {
public:
    EKrok(int krok, const EChyba& chyba) : EChyba(chyba), m_krok(krok) {}
    int Krok() const { return m_krok; }

private:
    int m_krok;
};

// One step of an upgrade: skipped when `hotovo` finds it done already (an earlier run that stopped
// after it).
struct TKrok {
    std::function<bool()> hotovo;
    QString sql;
    TParametryDotazu parametry;
    // Runs in the step's transaction before its statement (the history's record of the step).
    std::function<void()> predtim = nullptr;
};

// The program's tables with the columns that tie them together (keys and references), as the
// engine keeps the names (upper case): what a database must hold to be one of this program's.
QList<QPair<QString, QString>> KlicoveSloupce();

// The largest version recorded in `verze` (an empty table reads as 0). Throws EChyba.
int Verze();

// Whether the column `sloupec` of the table `tabulka` exists, and whether the index `jmeno` exists
// (names as the engine keeps them: upper case). Throw EChyba.
bool SloupecExistuje(const QString& tabulka, const QString& sloupec);
bool IndexExistuje(const QString& jmeno);

// Creates the schema in the empty database of the connection: KrokyVytvoreni() one by one, each
// committed; the last one with the history's record of the creation. Throws EKrok; the failed step is rolled
// back and those before it stay.
void Vytvor();

// The upgrade to version 2 (mereni.poznamka and its row in `verze`), to version 3 (the indexes
// and the row) and to version 4 (each value's own range: hodnota.norma_dolni, norma_horni,
// norma_text, and the row). Values stored before version 4 keep no range of their own.
QList<TKrok> KrokyVerze2();
QList<TKrok> KrokyVerze3();
QList<TKrok> KrokyVerze4();
// The upgrade to version 5: the history of changes (ObjektyVerze5) and the row, written with the
// history's record of the upgrade.
QList<TKrok> KrokyVerze5();
// Version 6: on a server, the program's roles (Ucty) and their grants on every table and sequence
// there is when the steps are made; embedded, where one local user does everything, only the row.
QList<TKrok> KrokyVerze6();

// Runs `kroky`, each committed before the next one begins, counting them on in `krok`. Throws EKrok
// for the step that failed, rolled back.
void ProvedKroky(const QList<TKrok>& kroky, int& krok);

} // namespace Schema
