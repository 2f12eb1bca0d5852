// The values of one person for the filtered card and period, item by item: what the exports and
// the person's report are made from. Filled by the measurements' data unit (TMereniData), used
// without widgets.
#pragma once

#include "Norma.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

struct THodnotaVysledku {
    QDate datum;
    QTime cas;
    double hodnota = 0;
    QString poznamka;
    // The range of the value's report row; vlastni false: none, the item's limits judge it.
    Norma::TMeze meze = {};
};

struct TPolozkaVysledku {
    int id = 0;
    QString karta;
    QString polozka;
    double dolni = 0;
    double horni = 0;
    // In the values grid's order: newest first, equal date and time by value.
    QList<THodnotaVysledku> hodnoty;

    // The range value `h` is judged by: its own when it has one, else the item's limits.
    Norma::TMeze Meze(const THodnotaVysledku& h) const;
    // Where value `h` lies against that range.
    Norma::TPoloha Poloha(const THodnotaVysledku& h) const;
    // Values below or above their range.
    int PocetMimoNormu() const;
    // Oldest first, equal date and time by value: the order of the trend chart.
    QList<THodnotaVysledku> Chronologicky() const;
};

struct TVyberVysledku {
    QString osoba;
    QString karta; // the chosen card, or "všechny karty"
    QDate datumOd;
    QDate datumDo;
    QList<TPolozkaVysledku> polozky;

    // Items that have at least one value in the period.
    QList<TPolozkaVysledku> SHodnotami() const;
};
