/*
 * Builds the path of a library under ../Dlls/ and wraps three exports of newcheck, each looked up
 * by name when it is called; a missing export gives nullopt, distinct from a failure the library
 * reports.
 */
#include "Knihovny.h"

#include "DllRozhrani.h"

QString CestaKnihovny(const QString& appDir, const QString& jmeno) {
#if defined(Q_OS_WIN)
    return appDir + QStringLiteral("../Dlls/") + jmeno + QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    return appDir + QStringLiteral("../Dlls/lib") + jmeno + QStringLiteral(".dylib");
#else
    return appDir + QStringLiteral("../Dlls/lib") + jmeno + QStringLiteral(".so");
#endif
}

bool UvolniKnihovnu(std::unique_ptr<QLibrary>& knihovna, QString& chyba) {
    // Ownership moves here first, so the caller's pointer is empty afterwards even when the unload
    // fails. A null pointer or a library not loaded counts as success.
    const std::unique_ptr<QLibrary> k = std::move(knihovna);
    if (k && k->isLoaded() && !k->unload()) {
        chyba = k->errorString();
        return false;
    }
    return true;
}

TNewcheck::TNewcheck(const QString& appDir) : m_lib(CestaKnihovny(appDir, QStringLiteral("newcheck"))) {}

std::optional<bool> TNewcheck::VratVerzi(const QString& produkt, int& nejnovejsi) {
    const auto f = m_lib.Funkce<TVratVerzi>("VratVerzi");
    if (!f)
        return std::nullopt;
    int32_t verze = 0;
    const bool ok = f(U16(produkt), &verze) != 0;
    // Overwritten even when the export reports failure, with 0 if it wrote nothing.
    nejnovejsi = verze;
    return ok;
}

std::optional<bool> TNewcheck::ZobrazUpdateFormOdVerze(const QString& produkt, int bezici) {
    const auto f = m_lib.Funkce<TZobrazUpdateFormOdVerze>("ZobrazUpdateFormOdVerze");
    if (!f)
        return std::nullopt;
    return f(U16(produkt), bezici) != 0;
}

std::optional<bool> TNewcheck::NastaveniKontroly(void* vlastnik, const QString& produkt) {
    const auto f = m_lib.Funkce<TNastaveniKontroly>("NastaveniKontroly");
    if (!f)
        return std::nullopt;
    return f(vlastnik, U16(produkt)) != 0;
}
