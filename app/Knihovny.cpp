/*
 * Joins appDir, which must end with a slash, with the sibling Dlls folder and the platform's
 * library prefix and suffix.
 */
#include "Knihovny.h"

QString CestaKnihovny(const QString& appDir, const QString& jmeno) {
#if defined(Q_OS_WIN)
    return appDir + QStringLiteral("../Dlls/") + jmeno + QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    return appDir + QStringLiteral("../Dlls/lib") + jmeno + QStringLiteral(".dylib");
#else
    return appDir + QStringLiteral("../Dlls/lib") + jmeno + QStringLiteral(".so");
#endif
}
