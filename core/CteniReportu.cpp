#include "CteniReportu.h"

#include "Chyba.h"
#include "Formaty.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>

#include <array>
#include <utility>

namespace {

// The page format counts characters from 1; these three keep that counting in one place.

// Position of the first occurrence of `co` in `kde`, from 1; 0 when it does not occur.
qsizetype Pozice(QStringView co, QStringView kde) {
    return kde.indexOf(co) + 1;
}

// At most `pocet` characters of `text` from position `od` on.
QString Vezmi(const QString& text, qsizetype od, qsizetype pocet) {
    if (pocet <= 0)
        return {};
    if (od < 1)
        od = 1;
    if (od > text.size())
        return {};
    return text.mid(od - 1, pocet);
}

// Removes the first `pocet` characters of `text`.
void Zahod(QString& text, qsizetype pocet) {
    if (pocet <= 0)
        return;
    if (pocet >= text.size())
        text.clear();
    else
        text.remove(0, pocet);
}

bool Obsahuje(const QString& text, QStringView co) {
    return text.contains(co);
}

// Markers of one page variant.
struct TZnacky {
    QString titul;           // marks a header line
    QString titul5;          // second title of the Czech pages, empty on the Slovak ones
    QString stitekOsoby;     // bounds a card name in parentheses
    QString zacatekJmena;    // start of the person's name
    qsizetype posunJmena;    // the name starts at this position after the label
    QString zacatekCasu;     // start of the test time
    QString vysledky;        // marks a results line
    QString hlavickaPolozek; // heading of the item column
};

const TZnacky& Znacky(TJazyk jazyk) {
    static const TZnacky cz{QStringLiteral("<font size=6>"),
                            QStringLiteral("<font size=5>"),
                            QStringLiteral("Jméno:"),
                            QStringLiteral("width=30%>Jméno:"),
                            8,
                            QStringLiteral("align=right>Čas testu:"),
                            QStringLiteral("<STRONG>Aktuální testované výsledky</STRONG>"),
                            QStringLiteral("<STRONG>Testované polo&#382;ky</STRONG>")};
    static const TZnacky sk{QStringLiteral("<font size=6>"),
                            QString(),
                            QStringLiteral("Meno:"),
                            QStringLiteral("width=30%>Meno:"),
                            6,
                            QStringLiteral("align=right>Čas testovania:"),
                            QStringLiteral("<STRONG>Skutočné výsledky testovania</STRONG>"),
                            QStringLiteral("<STRONG>Položka testovania</STRONG>")};
    return jazyk == TJazyk::CZ ? cz : sk;
}

const QString KonecJmena = QStringLiteral("</td><td");
const QString ZacatekRadku = QStringLiteral("<TR ");
const QString KonecRadku = QStringLiteral("</TR>");
const QString ZacatekBunky = QStringLiteral("<TD class=td align=middle>");
const QString KonecBunky = QStringLiteral("</TD>");
const QString OddelovacRozsahu = QStringLiteral(" - ");

// A part of the date: an integer after optional leading blanks, nothing after it.
int CastData(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool zaporne = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        zaporne = text.at(i) == QLatin1Char('-');
        ++i;
    }
    const qsizetype zacatekCislic = i;
    int hodnota = 0;
    // The parts are at most four characters long, so the value cannot overflow.
    for (; i < text.size() && i - zacatekCislic < 9; ++i) {
        const char16_t znak = text.at(i).unicode();
        if (znak < u'0' || znak > u'9')
            break;
        hodnota = hodnota * 10 + (znak - u'0');
    }
    if (i == zacatekCislic || i != text.size())
        throw EChyba(QStringLiteral("'%1' není platné celé číslo.").arg(text));
    return zaporne ? -hodnota : hodnota;
}

QDate SestavDatum(const QString& rok, const QString& mesic, const QString& den) {
    const int r = CastData(rok);
    const int m = CastData(mesic);
    const int d = CastData(den);
    // Years outside 1..9999 are no calendar dates of the reports (QDate would take them).
    if (r < 1 || r > 9999 || !QDate::isValid(r, m, d))
        throw EChyba(QStringLiteral("Datum testu %1.%2.%3 neexistuje.").arg(d).arg(m).arg(r));
    return QDate(r, m, d);
}

// Reads "hh:mm:ss" with two digits in every part.
QTime CtiCas(const QString& text) {
    const auto cislice = [&text](qsizetype i) {
        return i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
    };
    const auto cislo = [&text](qsizetype i) {
        return (text.at(i).unicode() - u'0') * 10 + (text.at(i + 1).unicode() - u'0');
    };
    if (text.size() == 8 && cislice(0) && cislice(1) && text.at(2) == QLatin1Char(':') && cislice(3) &&
        cislice(4) && text.at(5) == QLatin1Char(':') && cislice(6) && cislice(7)) {
        const QTime cas(cislo(0), cislo(3), cislo(6));
        if (cas.isValid())
            return cas;
    }
    throw EChyba(QStringLiteral("'%1' není platný čas.").arg(text));
}

// Czech pages write some letters as character references.
QString EntityStranky(const QString& text, bool cesky) {
    return cesky && Obsahuje(text, u"&#") ? PrevedEntity(text) : text;
}

// The content of the first cell of `text`.
QString Bunka(const QString& text) {
    const qsizetype a = Pozice(ZacatekBunky, text) + 26;
    return Vezmi(text, a, Pozice(KonecBunky, text) - a);
}

// False for a line without the results marker; else the working text is made to begin at the
// first data row.
bool ZacatekTabulky(QString& text, const TZnacky& z) {
    if (!Obsahuje(text, z.vysledky))
        return false;
    Zahod(text, Pozice(z.hlavickaPolozek, text) + 7);
    Zahod(text, Pozice(ZacatekRadku, text) - 1);
    return true;
}

// The item name and limits of the row at the front of `text`; drops through its first cell.
TRadekTabulky CtiRadekTabulky(QString& text, bool cesky) {
    TRadekTabulky r{QString(), QStringLiteral("0"), QStringLiteral("0")};
    r.nazev = EntityStranky(Bunka(Vezmi(text, 1, Pozice(KonecRadku, text) + 4)), cesky);
    Zahod(text, Pozice(KonecBunky, text) + 4);
    const QString rozsah = Bunka(text);
    r.rozsah = EntityStranky(rozsah, cesky);
    if (const qsizetype p = Pozice(OddelovacRozsahu, rozsah)) {
        r.dolni = Vezmi(rozsah, 1, p - 1);
        r.horni = Vezmi(rozsah, p + 3, 10);
    }
    return r;
}

// The rows of the table at the front of `text`, read as the row loop of the results steps reads
// them when every row with a name has its item.
QList<TRadekTabulky> RadkyTabulky(QString text, bool cesky) {
    QList<TRadekTabulky> radky;
    while (Obsahuje(text, ZacatekRadku)) {
        radky << CtiRadekTabulky(text, cesky);
        if (!Formaty::Orizni(radky.constLast().nazev).isEmpty())
            Zahod(text, Pozice(KonecBunky, text) + 4);
        Zahod(text, Pozice(KonecRadku, text) + 4);
    }
    return radky;
}

// Calls `naRadek` with every line of `text`, without its line feed and carriage returns, until it
// gives false.
template <typename F> void ProRadky(const QString& text, F naRadek) {
    qsizetype zacatek = 0;
    while (zacatek < text.size()) {
        qsizetype konec = text.indexOf(QLatin1Char('\n'), zacatek);
        if (konec < 0)
            konec = text.size();
        QString radek = text.mid(zacatek, konec - zacatek);
        radek.remove(QLatin1Char('\r'));
        if (!naRadek(std::move(radek)))
            return;
        zacatek = konec + 1;
    }
}

// The state of one page and the steps applied to each of its lines.
class TCteniStranky {
public:
    TCteniStranky(TJazyk jazyk, IUkladaniReportu& kroky)
        : m_jazyk(jazyk), m_z(Znacky(jazyk)), m_kroky(kroky) {}

    // Returns false when the page ends.
    bool CtiRadek(QString text) {
        if (JeHlavicka(text) && !KrokyHlavicky(text))
            return false;
        return KrokyVysledku(text);
    }

private:
    bool Cesky() const { return m_jazyk == TJazyk::CZ; }

    QString Entity(const QString& text) const { return EntityStranky(text, Cesky()); }

    bool JeHlavicka(const QString& text) const {
        return Obsahuje(text, m_z.titul) || (Cesky() && Obsahuje(text, m_z.titul5));
    }

    bool KrokyHlavicky(QString& text) {
        // The title, through its closing ">".
        if (Cesky()) {
            if (const qsizetype p = Pozice(m_z.titul, text))
                Zahod(text, p + 12);
            if (const qsizetype p = Pozice(m_z.titul5, text))
                Zahod(text, p + 12);
        } else {
            Zahod(text, Pozice(m_z.titul, text) + 12);
        }

        // Card name: in parentheses before the person label, else up to the next tag.
        const qsizetype zavorka = Pozice(u")", text);
        if (zavorka > 0 && zavorka < Pozice(m_z.stitekOsoby, text)) {
            m_karta = Vezmi(text, 1, zavorka);
            m_karta.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            m_karta = Entity(m_karta);
        } else if (const qsizetype tag = Pozice(u"<", text)) {
            m_karta = Entity(Vezmi(text, 1, tag - 1));
        }
        if (!m_kroky.KrokKarta(m_karta, m_idKarty))
            return false;

        // Person's name: the working text is made to begin with the label.
        if (const qsizetype p = Pozice(m_z.zacatekJmena, text)) {
            Zahod(text, p + 9);
            const qsizetype konec = Pozice(KonecJmena, text);
            m_jmeno = Vezmi(text, m_z.posunJmena, konec - m_z.posunJmena);
            if (Cesky())
                m_jmeno = Entity(Formaty::Orizni(m_jmeno));
        }
        if (!m_kroky.KrokOsoba(m_jmeno, m_idOsoby))
            return false;

        const qsizetype p = Pozice(m_z.zacatekCasu, text);
        if (p == 0)
            return true;
        Zahod(text, p + 11);

        if (Cesky())
            CtiDatumCZ(text);
        else
            m_datum =
                SestavDatum(Vezmi(text, Pozice(u":", text) + 1, 4), Vezmi(text, Pozice(u"-", text) + 1, 2),
                            Vezmi(text, Pozice(u"-", text) + 4, 2));

        Zahod(text, Pozice(u":", text) + (Cesky() ? 1 : 0));
        m_cas = CtiCas(Vezmi(text, Pozice(u" ", text) + 1, 5) + QStringLiteral(":00"));

        return m_kroky.KrokMereni(m_idOsoby, m_datum, m_cas, m_idMereni);
    }

    // "dd.mm.yyyy" or "yyyy-mm-dd" after "testu: "; any other form leaves the date as it was.
    void CtiDatumCZ(const QString& text) {
        const qsizetype zacatek = Pozice(u"testu: ", text) + 7;
        const QString t = Vezmi(text, zacatek, 16);
        if (Pozice(u".", t) == 3) {
            const qsizetype tecka = Pozice(u".", text);
            m_datum =
                SestavDatum(Vezmi(text, tecka + 4, 4), Vezmi(text, tecka + 1, 2), Vezmi(text, zacatek, 2));
        }
        if (Pozice(u"-", t) == 5) {
            const qsizetype pomlcka = Pozice(u"-", text);
            m_datum = SestavDatum(Vezmi(text, zacatek, 4), Vezmi(text, pomlcka + 1, 2),
                                  Vezmi(text, pomlcka + 4, 2));
        }
    }

    bool KrokyVysledku(QString& text) {
        if (!ZacatekTabulky(text, m_z))
            return true;
        // The item steps see the whole table first; the dry reading assumes every named row's
        // item is had, as it mostly is.
        if (m_idMereni > 0 && Obsahuje(text, ZacatekRadku))
            m_kroky.KrokTabulka(m_idKarty, RadkyTabulky(text, Cesky()));

        // Every turn drops at least four characters, so the loop ends.
        while (Obsahuje(text, ZacatekRadku)) {
            if (!m_kroky.Pokracovat())
                return false;
            // Values are never stored under a measurement that does not exist; a table without
            // rows has nothing to store and reads on.
            if (m_idMereni <= 0) {
                m_kroky.KrokBezMereni();
                return false;
            }
            const TRadekTabulky r = CtiRadekTabulky(text, Cesky());
            const int idPolozky = m_kroky.KrokPolozka(m_idKarty, r.nazev, r.dolni, r.horni);
            if (idPolozky >= 0) {
                Zahod(text, Pozice(KonecBunky, text) + 4);
                m_kroky.KrokHodnotaRadku(m_idMereni, idPolozky, Bunka(text), r);
            }
            Zahod(text, Pozice(KonecRadku, text) + 4);
        }
        return true;
    }

    const TJazyk m_jazyk;
    const TZnacky& m_z;
    IUkladaniReportu& m_kroky;

    int m_idKarty = 0;
    int m_idOsoby = 0;
    int m_idMereni = 0;
    QString m_karta;
    QString m_jmeno;
    QDate m_datum{1899, 12, 30};
    QTime m_cas{0, 0};
};

} // namespace

QString PrevedEntity(QString text) {
    static const std::array<std::pair<QStringView, QStringView>, 13> odkazy{{
        {u"&#352;", u"Š"},
        {u"&#382;", u"ž"},
        {u"&#345;", u"ř"},
        {u"&#356;", u"Ť"},
        {u"&#269;", u"č"},
        {u"&#283;", u"ě"},
        {u"&#367;", u"ů"},
        {u"&#353;", u"š"},
        {u"&#328;", u"ň"},
        {u"&#381;", u"Ž"},
        {u"&#357;", u"ť"},
        {u"&#271;", u"ď"},
        {u"&#344;", u"Ř"},
    }};
    for (const auto& [odkaz, pismeno] : odkazy)
        text.replace(odkaz.data(), odkaz.size(), pismeno.data(), pismeno.size());
    return text;
}

QString DekodujStranku(const QByteArray& obsah) {
    if (const std::optional<QStringConverter::Encoding> kodovani = QStringConverter::encodingForData(obsah)) {
        QStringDecoder dekoder(*kodovani);
        return dekoder.decode(obsah);
    }
    QStringDecoder dekoder("windows-1250");
    if (!dekoder.isValid())
        throw EChyba(QStringLiteral("Kódování windows-1250 není k dispozici."));
    return dekoder.decode(obsah);
}

QString NactiStranku(const QString& cesta) {
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::ReadOnly))
        throw EChyba(QStringLiteral("Nepodařilo se otevřít soubor %1: %2").arg(cesta, soubor.errorString()));
    const QByteArray obsah = soubor.readAll();
    if (soubor.error() != QFileDevice::NoError)
        throw EChyba(QStringLiteral("Nepodařilo se přečíst soubor %1: %2").arg(cesta, soubor.errorString()));
    return DekodujStranku(obsah);
}

std::optional<TJazyk> JazykStranky(const QString& text) {
    if (text.contains(QStringLiteral("Jméno")))
        return TJazyk::CZ;
    if (text.contains(QStringLiteral("Meno")))
        return TJazyk::SK;
    return std::nullopt;
}

int PocetHodnotStranky(const QString& text, TJazyk jazyk) {
    const TZnacky& z = Znacky(jazyk);
    int pocet = 0;
    ProRadky(text, [&](QString radek) {
        if (ZacatekTabulky(radek, z))
            for (const TRadekTabulky& r : RadkyTabulky(radek, jazyk == TJazyk::CZ))
                pocet += Formaty::Orizni(r.nazev).isEmpty() ? 0 : 1;
        return true;
    });
    return pocet;
}

void CtiReport(const QString& text, TJazyk jazyk, IUkladaniReportu& kroky) {
    kroky.PocetHodnot(PocetHodnotStranky(text, jazyk));
    TCteniStranky stranka(jazyk, kroky);
    ProRadky(text, [&](QString radek) { return kroky.Pokracovat() && stranka.CtiRadek(std::move(radek)); });
}

void CtiReport(const QByteArray& obsah, TJazyk jazyk, IUkladaniReportu& kroky) {
    CtiReport(DekodujStranku(obsah), jazyk, kroky);
}

void ZpracujText(const QString& cesta, const QString& text, TJazyk jazyk, IUkladaniReportu& kroky) {
    // A failed deletion is left to the emptying of the temporary folder, which reports it.
    const auto vymazani = qScopeGuard([&cesta] { QFile::remove(cesta); });
    CtiReport(text, jazyk, kroky);
}

void ZpracujSoubor(const QString& cesta, TJazyk jazyk, IUkladaniReportu& kroky) {
    ZpracujText(cesta, NactiStranku(cesta), jazyk, kroky);
}
