// The program's settings, kept by the run-time library cfgstore under the key Nastaveni::Klic.
// The library is bound once at start-up and released at shutdown; reads and writes are one call
// each and do nothing (give nothing) while the library or the function is missing.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace Nastaveni {

// Settings key of the program in cfgstore.
inline const QString Klic = QStringLiteral("Software\\Brenvik\\Kalmedo\\");

// Loads cfgstore from `cesta` and binds its exports; false when the library does not load.
// `chybejici` gets the names of the exports the library lacks.
bool Nacti(const QString& cesta, QStringList& chybejici);
// Unbinds and unloads; false with the loader's `chyba` when the library refuses to unload.
bool Uvolni(QString& chyba);
// True while the library is loaded and its text reader is bound.
bool JeNacteno();

std::optional<QString> CtiRetezec(const QString& jmeno);
// A date kept as a count of days since 30 December 1899.
std::optional<double> CtiDatum(const QString& jmeno);
std::optional<int> CtiInteger(const QString& jmeno);
std::optional<bool> CtiBoolean(const QString& jmeno);

// The text setting, or `vychozi` when it (or cfgstore) is missing.
QString Retezec(const QString& jmeno, const QString& vychozi = QString());

bool ZapisRetezec(const QString& jmeno, const QString& hodnota);
bool ZapisDatum(const QString& jmeno, double dny);
bool ZapisDatum(const QString& jmeno, const QDate& datum);
bool ZapisInteger(const QString& jmeno, int hodnota);
bool ZapisBoolean(const QString& jmeno, bool hodnota);

} // namespace Nastaveni
