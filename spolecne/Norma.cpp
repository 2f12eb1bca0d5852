#include "Norma.h"

#include <cmath>

namespace Norma {

namespace {
// Ten-thousandths: the stored precision of values and limits.
long long NaDesetitisiciny(double x) {
    return std::llround(x * 10000.0);
}
} // namespace

bool MaRozsah(double dolni, double horni) {
    return NaDesetitisiciny(dolni) != 0 || NaDesetitisiciny(horni) != 0;
}

TPoloha Poloha(double hodnota, double dolni, double horni) {
    if (!std::isfinite(hodnota) || !MaRozsah(dolni, horni))
        return TPoloha::VNorme;
    const long long h = NaDesetitisiciny(hodnota);
    if (h < NaDesetitisiciny(dolni))
        return TPoloha::PodNormou;
    if (h > NaDesetitisiciny(horni))
        return TPoloha::NadNormou;
    return TPoloha::VNorme;
}

QString Sipka(TPoloha poloha) {
    switch (poloha) {
    case TPoloha::PodNormou:
        return QStringLiteral("↓");
    case TPoloha::NadNormou:
        return QStringLiteral("↑");
    case TPoloha::VNorme:
        break;
    }
    return {};
}

QString Popis(TPoloha poloha) {
    switch (poloha) {
    case TPoloha::PodNormou:
        return QStringLiteral("pod normou");
    case TPoloha::NadNormou:
        return QStringLiteral("nad normou");
    case TPoloha::VNorme:
        break;
    }
    return {};
}

QString Priznak(TPoloha poloha) {
    return poloha == TPoloha::VNorme ? QString() : Sipka(poloha) + QLatin1Char(' ') + Popis(poloha);
}

} // namespace Norma
