// Values as CSV for a Czech spreadsheet: UTF-8 with a byte-order mark, fields separated by ";",
// numbers with a decimal comma and no thousands separator, lines ended by CR LF. A field holding
// ";", a quote or a line break is quoted, its quotes doubled.
#pragma once

#include "Vysledky.h"

#include <QByteArray>
#include <QString>

namespace ExportCsv {

// One item: "Datum;Čas;Hodnota;Příznak;Poznámka", a row per value in the item's order.
QByteArray Hodnoty(const TPolozkaVysledku& polozka);
// Every item with values in one file: "Karta;Položka;Dolní mez;Horní mez;Datum;Čas;Hodnota;
// Příznak;Poznámka", item after item.
QByteArray Polozky(const QList<TPolozkaVysledku>& polozky);

// A number as the file writes it: "1250,5", "-0,0001", "3".
QString Cislo(double hodnota);
// A field, quoted when it needs to be.
QString Pole(const QString& text);

} // namespace ExportCsv
