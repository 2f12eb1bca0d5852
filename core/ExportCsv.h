// Values as CSV for a Czech spreadsheet: UTF-8 with a byte-order mark, fields separated by ";",
// numbers with a decimal comma and no thousands separator, lines ended by CR LF. A field holding
// ";", a quote or a line break is quoted, its quotes doubled.
#pragma once

#include "Vysledky.h"

#include <QByteArray>
#include <QString>

namespace ExportCsv {

// One item: "Datum;Čas;Hodnota;Příznak;Poznámka", a row per value in the item's order.
// The flag follows the value's own range when it has one. When any value was judged by another
// range than its item's, three columns follow: "Norma hodnoty;Dolní mez hodnoty;Horní mez hodnoty", the range each value was
// judged by (its own, else the item's; a missing limit empty).
QByteArray Hodnoty(const TPolozkaVysledku& polozka);
// Every item with values in one file: "Karta;Položka;Dolní mez;Horní mez;Datum;Čas;Hodnota;
// Příznak;Poznámka", item after item; the item's limits in columns 3 and 4, and the same three
// columns of each value's range when any value was judged by another range than its item's.
QByteArray Polozky(const QList<TPolozkaVysledku>& polozky);

// A number as the file writes it: "1250,5", "-0,0001", "3".
QString Cislo(double hodnota);
// A field, quoted when it needs to be.
QString Pole(const QString& text);

} // namespace ExportCsv
