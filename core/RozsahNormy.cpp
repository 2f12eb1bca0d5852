/*
 * Reads a range cell in two attempts: first as two numbers around " - ", then as one sign followed
 * by one number. Both attempts rely on Cislo, which accepts only a complete plain number, so a
 * text that fits neither form comes back as text without limits.
 */
#include "RozsahNormy.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace RozsahNormy {

std::optional<double> Cislo(const QString& text) {
    static const QRegularExpression tvar(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString t = text.trimmed();
    // A minus sign set as a dash by the page.
    t.replace(QChar(0x2212), QLatin1Char('-'));
    if (!tvar.match(t).hasMatch())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

Norma::TMeze Cti(const QString& bunka) {
    Norma::TMeze meze;
    // The signs as the page's markup may write them; non-breaking spaces count as spaces.
    QString text = bunka;
    // The ampersand's own reference stays last, so "&amp;lt;" ends as the text "&lt;" and is not
    // decoded twice.
    static const std::pair<QStringView, QStringView> odkazy[] = {
        {u"&lt;", u"<"},    {u"&gt;", u">"},  {u"&le;", u"≤"},  {u"&ge;", u"≥"},   {u"&#8804;", u"≤"},
        {u"&#8805;", u"≥"}, {u"&#60;", u"<"}, {u"&#62;", u">"}, {u"&nbsp;", u" "}, {u"&amp;", u"&"}};
    if (text.contains(QLatin1Char('&')))
        for (const auto& [odkaz, znak] : odkazy)
            text.replace(odkaz.toString(), znak.toString(), Qt::CaseInsensitive);
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text = text.simplified();
    if (text.isEmpty())
        return meze;
    meze.vlastni = true;

    // The spaces belong to the separator, so a minus sign is not mistaken for it: "-1,5 - 2"
    // splits at index 4 into -1.5 and 2.
    const qsizetype oddelovac = text.indexOf(QStringLiteral(" - "));
    if (oddelovac > 0) {
        const std::optional<double> dolni = Cislo(text.left(oddelovac));
        const std::optional<double> horni = Cislo(text.mid(oddelovac + 3));
        if (dolni && horni) {
            meze.dolni = dolni;
            meze.horni = horni;
            return meze;
        }
    }

    meze.text = text;
    // The longer signs first, so "<=" is not read as "<" followed by "=".
    static const struct {
        QString znak;
        bool horni;
    } znaky[] = {{QStringLiteral("<="), true}, {QStringLiteral(">="), false}, {QStringLiteral("≤"), true},
                 {QStringLiteral("≥"), false}, {QStringLiteral("<"), true},   {QStringLiteral(">"), false}};
    for (const auto& z : znaky) {
        if (!text.startsWith(z.znak))
            continue;
        if (const std::optional<double> mez = Cislo(text.mid(z.znak.size()))) {
            if (z.horni)
                meze.horni = mez;
            else
                meze.dolni = mez;
        }
        // The first matching sign decides: "<=abc" stops here with its text and no limit.
        break;
    }
    return meze;
}

} // namespace RozsahNormy
