/*
 * Turns the bytes of a CSV file into grouped measurements in two stages that meet in TSoubor.
 * Nacti and Rozloz decode the text and cut it into a header and rows without knowing what a column
 * means; a TMapovani, guessed by Odhad or recalled by ZapamatovaneMapovani, then tells Preved
 * which column feeds which field. Column numbers in a mapping hold only for the header they were
 * made for. A file that cannot be used throws EChyba, whereas a faulty row collects its reasons
 * and stays in the data.
 */
#include "ImportCsv.h"

#include "Chyba.h"
#include "Databaze.h"
#include "Formaty.h"
#include "Nastaveni.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace ImportCsv {

namespace {

// Indexed by TPole, so the order must follow the enum. These words are also written into the
// stored mappings: after a rename ZTextu rejects the texts that hold the old word.
const char* const KlicePoli[PocetPoli] = {"osoba",   "datum", "cas",   "karta",   "polozka",
                                          "hodnota", "dolni", "horni", "poznamka"};

// A header's name without diacritics, case and blanks, to be compared with the known ones.
QString Holy(const QString& text) {
    // Form D splits "í" into "i" and a combining mark, and the loop keeps letters and digits only,
    // so marks, blanks and punctuation all drop out: "Dolní mez" becomes "dolnimez".
    QString s = text.normalized(QString::NormalizationForm_D);
    QString vysledek;
    for (const QChar c : std::as_const(s))
        if (c.isLetterOrNumber() && c.category() != QChar::Mark_NonSpacing)
            vysledek += c.toLower();
    return vysledek;
}

// The order matters: Windows-1250 gives some character for nearly every byte, so it would hide
// real UTF-8. Strict UTF-8 is tried first and its error is the sign to fall back. After a byte
// order mark there is no fallback.
QString Dekoduj(const QByteArray& obsah, QString& kodovani) {
    if (obsah.startsWith("\xEF\xBB\xBF")) {
        kodovani = QStringLiteral("UTF-8 s BOM");
        return QString::fromUtf8(obsah.mid(3));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(obsah);
    if (!utf8.hasError()) {
        kodovani = QStringLiteral("UTF-8");
        return text;
    }
    QStringDecoder cp1250("windows-1250");
    if (!cp1250.isValid())
        throw EChyba(QStringLiteral("Kódování windows-1250 není k dispozici."));
    kodovani = QStringLiteral("Windows-1250");
    return cp1250.decode(obsah);
}

// The separator of the header line: the one of ";" and "," outside quotes that occurs more often.
QChar Oddelovac(const QString& radek) {
    // A doubled quote flips the state twice and so changes nothing. For "a;b;c,d" the counts are 2
    // and 1, which gives ";".
    int strednik = 0, carka = 0;
    bool vUvozovkach = false;
    for (const QChar c : radek) {
        if (c == u'"')
            vUvozovkach = !vUvozovkach;
        else if (!vUvozovkach && c == u';')
            ++strednik;
        else if (!vUvozovkach && c == u',')
            ++carka;
    }
    // A tie, including a header with neither character, gives ";".
    return carka > strednik ? u',' : u';';
}

// Blanks go first, so "5. 3. 2024" is read as "5.3.2024". With slashes the day comes first:
// "3/4/2024" is 3 April.
std::optional<QDate> CtiDatum(const QString& text) {
    static const QStringList formaty{QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd"),
                                     QStringLiteral("d/M/yyyy")};
    QString t = text;
    t.remove(QLatin1Char(' '));
    for (const QString& f : formaty)
        if (const QDate d = QDate::fromString(t, f); d.isValid())
            return d;
    return std::nullopt;
}

std::optional<QTime> CtiCas(const QString& text) {
    for (const QString& f : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")})
        if (const QTime t = QTime::fromString(text, f); t.isValid())
            return t;
    return std::nullopt;
}

// An unmapped field (-1) and a row shorter than the header both give an empty text, so callers
// need no bounds check of their own.
QString Pole(const QStringList& radek, int sloupec) {
    return sloupec >= 0 && sloupec < radek.size() ? Formaty::Orizni(radek.at(sloupec)) : QString();
}

QString Uvozeno(const QString& text) {
    return QStringLiteral("„%1“").arg(text);
}

} // namespace

QString NazevPole(int pole) {
    static const QString nazvy[PocetPoli] = {
        QStringLiteral("Osoba"),     QStringLiteral("Datum"),     QStringLiteral("Čas"),
        QStringLiteral("Karta"),     QStringLiteral("Položka"),   QStringLiteral("Hodnota"),
        QStringLiteral("Dolní mez"), QStringLiteral("Horní mez"), QStringLiteral("Poznámka")};
    return pole >= 0 && pole < PocetPoli ? nazvy[pole] : QString();
}

// Time, limits and note are not asked for because Preved manages without them: a missing time
// becomes midnight and a missing limit stays unset.
QStringList TMapovani::Chybejici() const {
    QStringList chybi;
    for (int p : {Osoba, Datum, Karta, Polozka, Hodnota})
        if (sloupec[p] < 0)
            chybi << NazevPole(p);
    return chybi;
}

QString TMapovani::Text() const {
    QStringList casti;
    for (int p = 0; p < PocetPoli; ++p)
        if (sloupec[p] >= 0)
            casti << QStringLiteral("%1=%2").arg(QLatin1String(KlicePoli[p])).arg(sloupec[p]);
    return casti.join(QLatin1Char(';'));
}

// All or nothing: one unknown key, a part without a number or a column outside the header rejects
// the whole text. With 7 columns "hodnota=6" passes and "hodnota=7" does not. Fields the text does
// not name stay at -1.
std::optional<TMapovani> TMapovani::ZTextu(const QString& text, int sloupcu) {
    TMapovani m;
    for (const QString& cast : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString klic = cast.section(QLatin1Char('='), 0, 0);
        bool ok = false;
        const int sloupec = cast.section(QLatin1Char('='), 1).toInt(&ok);
        int pole = 0;
        while (pole < PocetPoli && klic != QLatin1String(KlicePoli[pole]))
            ++pole;
        if (!ok || pole == PocetPoli || sloupec < 0 || sloupec >= sloupcu)
            return std::nullopt;
        m.sloupec[pole] = sloupec;
    }
    return m;
}

TSoubor Rozloz(const QByteArray& obsah) {
    TSoubor s;
    const QString text = Dekoduj(obsah, s.kodovani);
    const QString prvni = text.section(QLatin1Char('\n'), 0, 0);
    s.oddelovac = Oddelovac(prvni);

    QList<QStringList> radky;
    QList<int> cisla;
    QStringList radek;
    QString pole;
    // The first is true only between the quotes; the second stays true until the field ends, so
    // that konecPole keeps the blanks of a quoted field and trims those of a plain one.
    bool vUvozovkach = false, uvozeno = false;
    int cisloRadku = 1, zacatekRadku = 1;
    const auto konecPole = [&] {
        radek << (uvozeno ? pole : pole.trimmed());
        pole.clear();
        uvozeno = false;
    };
    const auto konecRadku = [&] {
        konecPole();
        // A line without any text is left out.
        if (!(radek.size() == 1 && radek.constFirst().isEmpty())) {
            radky << radek;
            cisla << zacatekRadku;
        }
        radek.clear();
        zacatekRadku = cisloRadku;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (vUvozovkach) {
            if (c == u'"') {
                // Two quotes inside a quoted field stand for one: the first is added and the
                // second skipped, so "a""b" yields a"b.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    pole += c;
                    ++i;
                } else {
                    vUvozovkach = false;
                }
            } else {
                if (c == u'\n')
                    ++cisloRadku;
                pole += c;
            }
        } else if (c == u'"' && pole.trimmed().isEmpty()) {
            // A quote opens a quoted field only when nothing but blanks precedes it, and those
            // blanks are dropped. Later in a plain field it is an ordinary character, as in 5"x.
            vUvozovkach = uvozeno = true;
            pole.clear();
        } else if (c == s.oddelovac) {
            konecPole();
        } else if (c == u'\n') {
            ++cisloRadku;
            konecRadku();
        } else if (c != u'\r') {
            pole += c;
        }
    }
    // Closes a last line that has no line break. After a final line break both are empty and no
    // extra row arises.
    if (!pole.isEmpty() || !radek.isEmpty())
        konecRadku();
    if (radky.isEmpty())
        throw EChyba(QStringLiteral("Soubor CSV neobsahuje řádek se záhlavím."));
    // The carriage return is cut off so that the same header gives the same settings key with
    // either kind of line ending.
    s.radekHlavicky = prvni.endsWith(QLatin1Char('\r')) ? prvni.chopped(1) : prvni;
    s.hlavicka = radky.takeFirst();
    // Removed together with the header, so that radky and cislaRadku keep matching indexes; Preved
    // relies on that.
    cisla.removeFirst();
    s.radky = radky;
    s.cislaRadku = cisla;
    return s;
}

TSoubor Nacti(const QString& cesta) {
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::ReadOnly))
        throw EChyba(QStringLiteral("Nepodařilo se otevřít soubor %1: %2").arg(cesta, soubor.errorString()));
    const QByteArray obsah = soubor.readAll();
    // readAll returns no failure of its own; without this check a broken read would pass for a
    // short or empty file.
    if (soubor.error() != QFileDevice::NoError)
        throw EChyba(QStringLiteral("Nepodařilo se přečíst soubor %1: %2").arg(cesta, soubor.errorString()));
    return Rozloz(obsah);
}

TMapovani Odhad(const QStringList& hlavicka) {
    // The names must be written as Holy returns them, in lower case without diacritics or blanks,
    // or they never match.
    static const QList<QPair<int, QStringList>> nazvy{
        {Osoba,
         {QStringLiteral("osoba"), QStringLiteral("jmeno"), QStringLiteral("pacient"),
          QStringLiteral("klient")}},
        {Datum, {QStringLiteral("datum"), QStringLiteral("datummereni"), QStringLiteral("date")}},
        {Cas, {QStringLiteral("cas"), QStringLiteral("casmereni"), QStringLiteral("time")}},
        {Karta, {QStringLiteral("karta"), QStringLiteral("nazevkarty"), QStringLiteral("skupina")}},
        {Polozka,
         {QStringLiteral("polozka"), QStringLiteral("nazevpolozky"), QStringLiteral("parametr"),
          QStringLiteral("vysetreni")}},
        {Hodnota, {QStringLiteral("hodnota"), QStringLiteral("vysledek"), QStringLiteral("value")}},
        {Dolni, {QStringLiteral("dolnimez"), QStringLiteral("dolni"), QStringLiteral("min")}},
        {Horni, {QStringLiteral("hornimez"), QStringLiteral("horni"), QStringLiteral("max")}},
        {Poznamka, {QStringLiteral("poznamka"), QStringLiteral("note")}}};
    TMapovani m;
    for (int sloupec = 0; sloupec < hlavicka.size(); ++sloupec) {
        const QString h = Holy(hlavicka.at(sloupec));
        for (const auto& [pole, jmena] : nazvy)
            if (m.sloupec[pole] < 0 && jmena.contains(h)) {
                // The leftmost matching column wins and a later one with the same meaning stays
                // unmapped; the break gives a column to one field at most.
                m.sloupec[pole] = sloupec;
                break;
            }
    }
    return m;
}

std::optional<double> Cislo(const QString& text) {
    static const QRegularExpression vzor(
        QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = Formaty::Orizni(text);
    if (!vzor.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// One comma anywhere in the value column decides. Preved does not depend on the answer, as Cislo
// reads both forms row by row.
QChar DesetinnyOddelovac(const TSoubor& soubor, const TMapovani& mapovani) {
    for (const QStringList& r : soubor.radky)
        if (Pole(r, mapovani.sloupec[Hodnota]).contains(QLatin1Char(',')))
            return u',';
    return u'.';
}

// Checks go on after the first fault, so a row reports all its reasons at once, and faulty rows
// are handed to Seskup too.
TDataZdroje Preved(const TSoubor& soubor, const TMapovani& mapovani) {
    QList<TRadekZdroje> radky;
    const auto& sl = mapovani.sloupec;
    for (qsizetype i = 0; i < soubor.radky.size(); ++i) {
        const QStringList& r = soubor.radky.at(i);
        TRadekZdroje z;
        z.hodnota.puvod = QStringLiteral("řádek %1").arg(soubor.cislaRadku.value(i));
        z.osoba = Pole(r, sl[Osoba]);
        z.karta = Pole(r, sl[Karta]);
        z.hodnota.polozka = Pole(r, sl[Polozka]);
        z.poznamka = Pole(r, sl[Poznamka]);
        if (z.osoba.isEmpty())
            z.chyby << QStringLiteral("chybí osoba");
        if (z.karta.isEmpty())
            z.chyby << QStringLiteral("chybí karta");
        if (z.hodnota.polozka.isEmpty())
            z.chyby << QStringLiteral("chybí položka");

        // A date column may carry the time too ("05.03.2024 08:30", "2024-03-05T08:30").
        QString datum = Pole(r, sl[Datum]);
        QString cas = Pole(r, sl[Cas]);
        // Looks for a blank or "T" followed by an hour and a colon. In "2024-03-05T08:30" it is
        // found at 10, leaving "2024-03-05" and "08:30"; "5. 3. 2024" has no colon and stays
        // whole. A filled time column takes precedence, but the date is cut either way.
        if (const qsizetype mezera = datum.indexOf(QRegularExpression(QStringLiteral("[ T][0-9]{1,2}:")));
            mezera > 0) {
            if (cas.isEmpty())
                cas = datum.mid(mezera + 1).trimmed();
            datum.truncate(mezera);
        }
        if (datum.isEmpty())
            z.chyby << QStringLiteral("chybí datum");
        else if (const std::optional<QDate> d = CtiDatum(datum))
            z.datum = *d;
        else
            z.chyby << QStringLiteral("datum %1 nelze přečíst").arg(Uvozeno(datum));
        if (cas.isEmpty())
            z.cas = QTime(0, 0);
        else if (const std::optional<QTime> t = CtiCas(cas))
            z.cas = *t;
        else {
            z.chyby << QStringLiteral("čas %1 nelze přečíst").arg(Uvozeno(cas));
            // An unreadable time invalidates the date as well, so the row does not keep a date
            // whose time is unknown.
            z.datum = {};
        }

        const QString hodnota = Pole(r, sl[Hodnota]);
        // The variable stays in scope in the branches below, which run only when it holds a
        // number.
        if (const std::optional<double> h = Cislo(hodnota); !h)
            z.chyby << (hodnota.isEmpty() ? QStringLiteral("chybí hodnota")
                                          : QStringLiteral("hodnota %1 není číslo").arg(Uvozeno(hodnota)));
        else if (!Databaze::VejdeSeDoNumeric94(*h))
            z.chyby << QStringLiteral("hodnota %1 je mimo rozsah sloupce hodnota").arg(hodnota);
        else
            z.hodnota.hodnota = *h;

        // An empty limit leaves the target unset and counts as no fault.
        const auto mez = [&](int pole, std::optional<double>& cil, const QString& nazev) {
            const QString text = Pole(r, sl[pole]);
            if (text.isEmpty())
                return;
            if (const std::optional<double> m = Cislo(text); m && Databaze::VejdeSeDoNumeric94(*m))
                cil = m;
            else
                z.chyby << QStringLiteral("%1 %2 není číslo").arg(nazev, Uvozeno(text));
        };
        mez(Dolni, z.hodnota.dolni, QStringLiteral("dolní mez"));
        mez(Horni, z.hodnota.horni, QStringLiteral("horní mez"));
        radky << z;
    }
    return ZdrojMereni::Seskup(radky);
}

namespace {

// The hash turns a header of any length into a short key of fixed form. It is taken from the
// decoded text, so the same header saved in UTF-8 or Windows-1250 shares one mapping, while
// reordered columns get their own. Changing this computation orphans the stored mappings.
QString KlicNastaveni(const TSoubor& soubor) {
    return QStringLiteral("import_csv_") +
           QString::fromLatin1(
               QCryptographicHash::hash(soubor.radekHlavicky.toUtf8(), QCryptographicHash::Sha1)
                   .toHex()
                   .left(16));
}

} // namespace

std::optional<TMapovani> ZapamatovaneMapovani(const TSoubor& soubor) {
    const QString text = Nastaveni::Retezec(KlicNastaveni(soubor));
    if (text.isEmpty())
        return std::nullopt;
    // A stored mapping that does not fit the present column count is treated like none.
    return TMapovani::ZTextu(text, int(soubor.hlavicka.size()));
}

void ZapamatujMapovani(const TSoubor& soubor, const TMapovani& mapovani) {
    Nastaveni::ZapisRetezec(KlicNastaveni(soubor), mapovani.Text());
}

} // namespace ImportCsv
