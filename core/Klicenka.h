// The desktop's secret store (Qt Keychain), asked synchronously: the backup password and the
// server passwords live there, never in the settings file.
#pragma once

#include <QString>
#include <optional>

namespace Klicenka {

// A secret store answers on this desktop.
bool Dostupna();

// The secret stored under the key, nullopt when nothing is stored. Throws EChyba when the store
// fails (none running, locked and not opened, access refused).
std::optional<QString> Cti(const QString& klic);

// Stores (or replaces) the secret under the key. Throws EChyba.
void Uloz(const QString& klic, const QString& tajemstvi);

// Removes the secret under the key; nothing stored is no error. Throws EChyba.
void Smaz(const QString& klic);

} // namespace Klicenka
