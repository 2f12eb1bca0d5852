/*
 * Judges whether a value lies below, inside or above its limits and writes limits and verdict as
 * text. MezePolozky and MezeHodnoty build a TMeze, which Poloha, Text and JinaNezPolozky read; the
 * TPoloha that results feeds Sipka, Popis and Priznak. Comparisons are made in whole
 * ten-thousandths, so the rounding noise of doubles does not push a value over a limit.
 */
#include "Norma.h"

#include <cmath>

namespace Norma {

namespace {
// Ten-thousandths: the stored precision of values and limits.
long long NaDesetitisiciny(double x) {
    // 0.75 becomes 7500, while 0.00004 becomes 0 and so counts as zero in MaRozsah too.
    return std::llround(x * 10000.0);
}
} // namespace

// One limit other than zero is enough: 0 and 5 form a range whose lower limit 0 does judge.
bool MaRozsah(double dolni, double horni) {
    return NaDesetitisiciny(dolni) != 0 || NaDesetitisiciny(horni) != 0;
}

TMeze MezePolozky(double dolni, double horni) {
    TMeze meze;
    if (MaRozsah(dolni, horni)) {
        meze.dolni = dolni;
        meze.horni = horni;
    }
    return meze;
}

TMeze MezeHodnoty(const QVariant& dolni, const QVariant& horni, const QVariant& text, double dolniPolozky,
                  double horniPolozky) {
    const bool maText = !text.isNull() && !text.toString().trimmed().isEmpty();
    if (dolni.isNull() && horni.isNull() && !maText)
        return MezePolozky(dolniPolozky, horniPolozky);
    // From here the item's limits are not mixed in: a row with only an upper limit stays open
    // below.
    TMeze meze;
    meze.vlastni = true;
    if (!dolni.isNull())
        meze.dolni = dolni.toDouble();
    if (!horni.isNull())
        meze.horni = horni.toDouble();
    if (maText)
        meze.text = text.toString().trimmed();
    return meze;
}

TPoloha Poloha(double hodnota, const TMeze& meze) {
    // llround has no defined result for NaN or infinity, so these are sorted out first and count
    // as inside.
    if (!std::isfinite(hodnota))
        return TPoloha::VNorme;
    const long long h = NaDesetitisiciny(hodnota);
    if (meze.dolni && h < NaDesetitisiciny(*meze.dolni))
        return TPoloha::PodNormou;
    // With the limit 0.75, a value of 0.75004 rounds to 7500 and is inside; 0.7501 gives 7501 and
    // is above.
    if (meze.horni && h > NaDesetitisiciny(*meze.horni))
        return TPoloha::NadNormou;
    return TPoloha::VNorme;
}

QString Text(const TMeze& meze, QString (*cislo)(double)) {
    if (!meze.text.isEmpty())
        return meze.text;
    if (meze.dolni && meze.horni)
        return cislo(*meze.dolni) + QStringLiteral(" - ") + cislo(*meze.horni);
    if (meze.dolni)
        return QStringLiteral(">= ") + cislo(*meze.dolni);
    if (meze.horni)
        return QStringLiteral("<= ") + cislo(*meze.horni);
    return {};
}

bool JinaNezPolozky(const TMeze& meze, double dolniPolozky, double horniPolozky) {
    if (!meze.vlastni)
        return false;
    // Compared by what they judge: a text judges as much as an item without a range (nothing).
    const TMeze polozky = MezePolozky(dolniPolozky, horniPolozky);
    const auto jina = [](const std::optional<double>& a, const std::optional<double>& b) {
        // Once both sides agree on having a value, testing `a` alone makes reading `b` valid too.
        return a.has_value() != b.has_value() || (a && NaDesetitisiciny(*a) != NaDesetitisiciny(*b));
    };
    return jina(meze.dolni, polozky.dolni) || jina(meze.horni, polozky.horni);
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
