// Widget-free part of the update check: the check's settings, fetching the version file and
// reading it. The format of the version file is described in newcheck.cpp.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>

namespace newcheck {

// Upper bounds: the version file is a few lines, and the check must not hold up the program.
inline constexpr int LimitStazeniMs = 3000;
inline constexpr qint64 MaxVelikostSouboru = 64 * 1024;

struct TNastaveni {
    bool Kontrolovat = true;
    QString Adresa; // file://, http:// or https:// address of the version file
};

TNastaveni NactiNastaveni(const QString& produkt);
bool UlozNastaveni(const QString& produkt, const TNastaveni& nastaveni);

struct TInfoVerze {
    int32_t Verze = 0; // the newest version: the second number of the program's version
    QString Adresa;    // where to download it; may be empty
};

// The file's content, or nothing for an unsupported address, a missing or unreachable file, an
// HTTP status other than 200, a file over MaxVelikostSouboru, or no answer within limitMs.
std::optional<QByteArray> StahniSoubor(const QUrl& adresa, int limitMs = LimitStazeniMs);

// Nothing when the text is not a well-formed version file.
std::optional<TInfoVerze> RozeberSoubor(const QByteArray& obsah);

// Fetches and reads the version file named by the settings (regardless of Kontrolovat).
std::optional<TInfoVerze> ZjistiVerzi(const TNastaveni& nastaveni);

} // namespace newcheck
