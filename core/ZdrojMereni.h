// Measurements read from an exchange file (a CSV, a FHIR bundle) before anything is stored: the
// rows the file gave, grouped into measurements (one person, card, date and time each), what was
// refused and why, the preview of what a run would store or register, and the reading of one
// measurement into the same storing steps a report page goes through. No widgets; the preview
// only looks things up.
#pragma once

#include "CteniReportu.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

class TUlozeniImportu;

// One value as the file gave it.
struct THodnotaZdroje {
    QString karta;
    QString polozka;
    double hodnota = 0;
    std::optional<double> dolni;
    std::optional<double> horni;
    // The range as written when it is not two numbers (a one-sided "< 0,41", "negativní").
    QString textNormy;
    QString puvod; // where in the file: "řádek 5", "Observation obs-1"
};

// One measurement (a person at a date and time, as the database keeps it, with values of one
// card or more): the unit stored whole or not at all.
struct TMereniZdroje {
    QString osoba;
    QDate datum;
    QTime cas;
    QString poznamka;
    QList<THodnotaZdroje> hodnoty;
    QString puvod; // "řádky 2–6"

    // The cards of its values, in the order first met.
    QStringList Karty() const;
    QString Popis() const;
};

// A row or entry of the file that nothing will be stored from, with the reason.
struct TOdmitnutiZdroje {
    QString puvod;
    QString duvod;
};

struct TDataZdroje {
    QList<TMereniZdroje> mereni;
    QList<TOdmitnutiZdroje> odmitnute;

    int PocetHodnot() const;
};

// A row as a reader made it, before the grouping: `chyby` empty when it can be stored.
struct TRadekZdroje {
    QString osoba;
    QString karta;
    QDate datum;
    QTime cas;
    QString poznamka;
    THodnotaZdroje hodnota;
    QStringList chyby;
    // An entry another system wrote that this program cannot hold (a text result, a value with a
    // comparator): refused alone, its measurement keeps the other values.
    bool samostatne = false;
};

namespace ZdrojMereni {

// Groups rows by person, date and time in the order first met. A row with an error refuses
// its whole measurement: the faulty rows are listed with their reasons, the measurement with the
// count of rows it loses; a row that names no measurement is listed alone.
TDataZdroje Seskup(const QList<TRadekZdroje>& radky);

// A number as the storing steps read it (a decimal comma, no grouping), exact to the digits kept.
QString CisloReportu(double cislo);
// The range cell a value's limits make, as a report page writes one: "a - b", ">= a", "<= b", or
// the text; empty for none.
QString RozsahReportu(const THodnotaZdroje& h);

// Reads the measurement into the storing steps as a report page is read: card, person,
// measurement, the table's items, then each row's item and value with its own range; the values
// of each further card follow under the same measurement with their card and table steps.
void CtiMereni(const TMereniZdroje& mereni, IUkladaniReportu& kroky);

enum class TAkceNahledu { Ulozit, Zaevidovat, Odmitnout };

struct TRadekNahledu {
    TAkceNahledu akce;
    QString co;    // "osoba Jana Nováková", "měření Jana Nováková 05.03.2024 08:30, karta Minerály"
    QString popis; // counts, the reason of a refusal, "již importováno: bude položena otázka"
};

// "uložit", "zaevidovat", "odmítnout".
QString TextAkce(TAkceNahledu akce);

// What a run would do with `data`, found by look-ups only: the persons, cards and items it would
// register, the measurements it would store (one already in the database is marked, the run asks
// about it) and everything refused with its reason. Throws EChyba when a look-up fails.
QList<TRadekNahledu> Nahled(const TDataZdroje& data, TUlozeniImportu& hledani);

} // namespace ZdrojMereni
