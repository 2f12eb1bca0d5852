// The history of changes and views: one record for every change of the data, written in the
// transaction of the change itself (a change whose record cannot be written is rolled back with it),
// and one record per person and session when the person's values are shown. Each record carries
// the SHA-256 of its content chained to the record before it, so a record changed, deleted or
// inserted out of order afterwards is found by Over(). Records are appended one at a time: the
// position in the chain (poradi) is unique, a second workstation that took the same position waits
// for the first one's commit and takes the next one. Rows are never updated or deleted; the
// database refuses it and records changes of the data made by another tool (triggers). Widget-free:
// failures are thrown as EChyba.
#pragma once

#include "Databaze.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Historie {

// The kinds of records, as they are stored and shown.
namespace Druh {
inline const QString ImportStranky = QStringLiteral("Import stránky");
inline const QString NahrazeniMereni = QStringLiteral("Nahrazení měření");
inline const QString SmazaniHodnoty = QStringLiteral("Smazání hodnoty");
inline const QString SmazaniMereni = QStringLiteral("Smazání měření");
inline const QString ZmenaPoznamky = QStringLiteral("Změna poznámky");
inline const QString ZalozeniOsoby = QStringLiteral("Založení osoby");
inline const QString UpravaOsoby = QStringLiteral("Úprava osoby");
inline const QString ZalozeniKarty = QStringLiteral("Založení karty");
inline const QString ZalozeniPolozky = QStringLiteral("Založení položky");
inline const QString UpravaPolozky = QStringLiteral("Úprava položky");
inline const QString ZalozeniMereni = QStringLiteral("Založení měření");
inline const QString VytvoreniDatabaze = QStringLiteral("Vytvoření databáze");
inline const QString PovyseniDatabaze = QStringLiteral("Povýšení databáze");
inline const QString ObnovaDatabaze = QStringLiteral("Obnova databáze");
inline const QString VraceniZmeny = QStringLiteral("Vrácení změny");
inline const QString Zobrazeni = QStringLiteral("Zobrazení údajů");
// Written by the database's triggers for a change made without this program.
inline const QString MimoProgram = QStringLiteral("Změna mimo program");
} // namespace Druh
// Every kind, in the order the window offers them.
QStringList Druhy();

// One record to write. `stary` and `novy` hold the rows before and after the change, enough to put
// a deleted row back.
struct TZaznam {
    QString druh;
    QVariant idOsoba; // null when the record concerns no person
    QString popis;
    QJsonObject stary;
    QJsonObject novy;
};

// Writes `zaznam` in the running transaction of the connection `spojeni` (empty: the main one,
// whose transaction is begun when none runs); the caller commits. Throws EChyba.
void Zapis(const TZaznam& zaznam, const QString& spojeni = QString());
// Writes `zaznam` in a transaction of its own on the main connection and commits. Throws EChyba;
// nothing is kept then.
void ZapisSamostatne(const TZaznam& zaznam);

// After a restore, in the restored database of schema version `verze`: the record that it was
// restored. A database older than the history gets its records from its upgrade. Throws EChyba.
void ZapisObnovy(int verze);

// The workstation and the user of the operating system the records name. Taken from the system
// once; a test plays a second workstation by setting them.
QString Stanice();
QString UzivatelOs();
void NastavIdentitu(const QString& stanice, const QString& uzivatelOs);

// A person's values shown (`co`: the overview, the chart, an export, the report, print): one record
// per person and session of the program on a database. Throws EChyba.
void ZapisZobrazeni(int idOsoba, const QString& co);
// Forgets which persons were recorded (a new session).
void ZapomenZobrazeni();

// The content of a value row of the history, as the records keep it.
QJsonObject HodnotaJson(const QVariant& idHodnota, const QVariant& idMereni, const QVariant& idPolozka,
                        const QVariant& hodnota, const QVariant& normaDolni, const QVariant& normaHorni,
                        const QVariant& normaText);
// The values of the measurement `idMereni` (or only the value `idHodnota` when given) read in the
// running transaction of `spojeni`, as an array of HodnotaJson. Throws EChyba.
QJsonArray CtiHodnoty(TDotaz& dotaz, const QVariant& idMereni, const QVariant& idHodnota = QVariant());

// ------------------------------------------------------------------ reading

struct TFiltr {
    QVariant osoba; // id_osoba; null: all
    QDate od;       // invalid: open
    QDate az;
    QString druh;
    QString stanice;
    QString uzivatel; // of the operating system or the database
};

struct TRadek {
    int id = 0;
    QVariant poradi; // null for a record the triggers wrote
    QDateTime cas;
    QString stanice;
    QString uzivatelOs;
    QString uzivatelDb;
    QString druh;
    QVariant idOsoba;
    QString osoba; // the person's name, empty for none
    QString popis;
    QString stary;
    QString novy;
};

// The records under the filter, newest first. Throws EChyba.
QList<TRadek> Cti(const TFiltr& filtr);
// The workstations and users the records name, for the filters. Throw EChyba.
QStringList Stanice(bool vsechny);
QStringList Uzivatele();

// The record's old or new content as a reader reads it ("položka: 7, hodnota: 5,2").
QString Citelne(const QString& json);

// ------------------------------------------------------------------ verification

struct TOvereni {
    bool neporuseno = true;
    int zaznamu = 0;     // records of the chain checked
    int mimoProgram = 0; // records the triggers wrote for changes made without the program
    QVariant idChybneho; // the first record found wrong (id_historie), null when none
    QString zprava;      // what was found, in Czech
};
// Recomputes the chain from its first record and names the first record changed, missing or
// inserted out of order. Throws EChyba.
TOvereni Over();

// ------------------------------------------------------------------ undoing

// Whether the record can be undone: a value or a measurement's values deleted, a note changed.
bool LzeVratit(const TRadek& radek);
// Puts back what the record `idHistorie` changed (the deleted rows whole, the note's old text) as a
// new change with its own record. Throws EChyba (with a reason when the rows are back already).
void Vrat(int idHistorie);

// ------------------------------------------------------------------ export

// The records as CSV (ExportCsv's rules): "Čas;Stanice;Uživatel OS;Uživatel DB;Druh;Osoba;Popis;
// Původně;Nově".
QByteArray Csv(const QList<TRadek>& radky);

} // namespace Historie
