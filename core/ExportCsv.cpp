/*
 * Builds the CSV bytes for one item or for a list of items. SNormou first looks through all the
 * values and settles whether the range columns are needed. The title row and each value row must
 * then follow that one answer, or the columns would no longer line up. Radek passes every field
 * through Pole, so callers hand over raw text, and SBom encodes the finished text last.
 */
#include "ExportCsv.h"

#include "Norma.h"

#include <QLocale>
#include <QStringList>

namespace ExportCsv {

namespace {

const QString Oddelovac = QStringLiteral(";");
const QString KonecRadku = QStringLiteral("\r\n");

QString Radek(const QStringList& pole) {
    QStringList s;
    s.reserve(pole.size());
    for (const QString& p : pole)
        s << Pole(p);
    return s.join(Oddelovac) + KonecRadku;
}

// Gives the five fields shared by both exports, plus three when `sNormou` is set. An invalid date
// or time leaves its field empty rather than dropping it, so later fields keep their columns.
QStringList PoleHodnoty(const THodnotaVysledku& h, const TPolozkaVysledku& p, bool sNormou) {
    QStringList pole{h.datum.isValid() ? h.datum.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                     h.cas.isValid() ? h.cas.toString(QStringLiteral("hh:mm")) : QString(), Cislo(h.hodnota),
                     Norma::Priznak(p.Poloha(h)), h.poznamka};
    if (sNormou) {
        const Norma::TMeze meze = p.Meze(h);
        pole << Norma::Text(meze, &Cislo) << (meze.dolni ? Cislo(*meze.dolni) : QString())
             << (meze.horni ? Cislo(*meze.horni) : QString());
    }
    return pole;
}

// The columns of the values' ranges are written only when some value was judged by another range
// than its item's, so a file of values judged by their items' limits stays as it always was.
bool SNormou(const QList<TPolozkaVysledku>& polozky) {
    // One value with a differing range is enough to widen the whole file, for rows must all have
    // the same number of fields.
    for (const TPolozkaVysledku& p : polozky)
        for (const THodnotaVysledku& h : p.hodnoty)
            if (Norma::JinaNezPolozky(h.meze, p.dolni, p.horni))
                return true;
    return false;
}

QStringList TitulkyNormy() {
    return {QStringLiteral("Norma hodnoty"), QStringLiteral("Dolní mez hodnoty"),
            QStringLiteral("Horní mez hodnoty")};
}

QByteArray SBom(const QString& text) {
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

// 1250.5 is first written as "1250.5000", loses its zeros and becomes "1250,5"; 3 goes from
// "3.0000" through "3." to "3".
QString Cislo(double hodnota) {
    // Fixed, not the system's locale: the file is read by a Czech spreadsheet wherever it was written.
    QString text = QLocale::c().toString(hodnota, 'f', 4);
    // Zeros are cut only behind a decimal point; without this condition a text such as "100" would
    // shrink to "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0", so the sign is
    // removed here.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString Pole(const QString& text) {
    const bool uvozovky = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
                          text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!uvozovky)
        return text;
    QString s = text;
    // Inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
    // doubled too: 5" x becomes "5"" x".
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QByteArray Hodnoty(const TPolozkaVysledku& polozka) {
    const bool sNormou = SNormou({polozka});
    QString text =
        Radek(QStringList{QStringLiteral("Datum"), QStringLiteral("Čas"), QStringLiteral("Hodnota"),
                          QStringLiteral("Příznak"), QStringLiteral("Poznámka")} +
              (sNormou ? TitulkyNormy() : QStringList()));
    for (const THodnotaVysledku& h : polozka.hodnoty)
        text += Radek(PoleHodnoty(h, polozka, sNormou));
    return SBom(text);
}

QByteArray Polozky(const QList<TPolozkaVysledku>& polozky) {
    const bool sNormou = SNormou(polozky);
    QString text =
        Radek(QStringList{QStringLiteral("Karta"), QStringLiteral("Položka"), QStringLiteral("Dolní mez"),
                          QStringLiteral("Horní mez"), QStringLiteral("Datum"), QStringLiteral("Čas"),
                          QStringLiteral("Hodnota"), QStringLiteral("Příznak"), QStringLiteral("Poznámka")} +
              (sNormou ? TitulkyNormy() : QStringList()));
    for (const TPolozkaVysledku& p : polozky)
        for (const THodnotaVysledku& h : p.hodnoty)
            text += Radek(QStringList{p.karta, p.polozka, Cislo(p.dolni), Cislo(p.horni)} +
                          PoleHodnoty(h, p, sNormou));
    return SBom(text);
}

} // namespace ExportCsv
