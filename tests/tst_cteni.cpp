// The page reader against a recording implementation of the storing steps.
#include "Chyba.h"
#include "CteniReportu.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// Checks the page reader by feeding it report pages and comparing the storing steps it calls, as
// texts, with the expected list. Page text is built from small helpers, encoded to Windows-1250
// and passed to CtiReport, or written to a temporary file and passed to ZpracujSoubor, with a
// recorder standing where the storing would be. The recorder also hands out identifiers and ends
// pages on request, so later steps show which identifiers the reader carried along. Table-driven
// cases fix the exact behaviour, and a seeded random run checks the general promises.
Q_DECLARE_METATYPE(TJazyk)

using namespace Qt::StringLiterals;

namespace {

// Records every step as one text; can end the page at a named step or skip an item by its name.
// Card identifiers count from 10, the person is 20, the measurement `idMereni`, items count from 40.
class TZaznamKroku : public IUkladaniReportu {
public:
    // Steps in call order, each as its name and arguments joined by "|". The expected lists are
    // compared with this text for text, so a changed format here means changing them too.
    QStringList volani;
    QString konecNa;   // "Karta", "Osoba" or "Mereni": that step ends the page
    QString preskocit; // the item step skips the row of this item
    // The identifier KrokMereni hands out. Setting it to 0 or below imitates a measurement that
    // was not stored, after which KrokHodnota counts any value as a broken promise.
    int idMereni = 30;

    // Broken promises seen: a call after the page ended, a value under no measurement or item.
    QStringList poruseni;

    bool KrokKarta(const QString& nazev, int& idKarty) override {
        Zapis(QStringLiteral("Karta|") + nazev);
        // A new identifier for each call, even when the name repeats: the first header gets 10,
        // the second 11. That is how an item row shows which header its card came from.
        idKarty = 10 + m_karet++;
        return Pokracuj(QStringLiteral("Karta"));
    }
    bool KrokOsoba(const QString& jmeno, int& idOsoby) override {
        Zapis(QStringLiteral("Osoba|") + jmeno);
        idOsoby = 20;
        return Pokracuj(QStringLiteral("Osoba"));
    }
    bool KrokMereni(int idOsoby, const QDate& datum, const QTime& cas, int& id) override {
        // The number goes in first and the two texts together in one call. The date is written as
        // dd.MM.yyyy whatever form the page used, so both date forms can share one expected list.
        Zapis(
            QStringLiteral("Mereni|%1|%2|%3")
                .arg(idOsoby)
                .arg(datum.toString(QStringLiteral("dd.MM.yyyy")), cas.toString(QStringLiteral("hh:mm:ss"))));
        id = idMereni;
        return Pokracuj(QStringLiteral("Mereni"));
    }
    int KrokPolozka(int idKarty, const QString& nazev, const QString& dolni, const QString& horni) override {
        // All four texts are put in by a single arg call, because chained calls would treat a "%1"
        // inside a name or a limit as a place to fill.
        Zapis(QStringLiteral("Polozka|%1|%2|%3|%4").arg(QString::number(idKarty), nazev, dolni, horni));
        // A skipped item returns -1 and uses up no number, so the next stored item still gets 40
        // if it is the first. The result is kept for KrokHodnota to check against.
        m_posledniPolozka = nazev == preskocit ? -1 : m_polozek++;
        return m_posledniPolozka;
    }
    // The parameter idMereni hides the member of the same name, so the check looks at what the
    // reader passed and not at what the recorder is set to return.
    void KrokHodnota(int idMereni, int idPolozky, const QString& hodnota) override {
        Zapis(QStringLiteral("Hodnota|%1|%2|%3").arg(idMereni).arg(idPolozky).arg(hodnota));
        // A value must follow its own item directly: a measurement above 0, an item that was not
        // skipped, and the identifier just returned. The text comes from the list because Zapis
        // has already added it there.
        if (idMereni <= 0 || idPolozky < 0 || idPolozky != m_posledniPolozka)
            poruseni << volani.last();
        // Forgets the item once it has its value, so a second value for the same item is reported
        // too.
        m_posledniPolozka = -1;
    }
    void KrokBezMereni() override {
        Zapis(QStringLiteral("BezMereni"));
        m_konec = true;
    }

private:
    // Records the call even when it comes after the end, so it appears both in the list of steps
    // and among the broken promises. Every step calls this first, before Pokracuj can change
    // m_konec.
    void Zapis(const QString& text) {
        if (m_konec)
            poruseni << QStringLiteral("po konci stránky: ") + text;
        volani << text;
    }
    // Gives the answer of the three header steps: false tells the reader to stop the page. It
    // overwrites m_konec each time, which loses nothing, since Zapis has by then noted a call made
    // after the end.
    bool Pokracuj(const QString& krok) {
        m_konec = krok == konecNa;
        return !m_konec;
    }

    int m_karet = 0;
    int m_polozek = 40;
    int m_posledniPolozka = -1;
    bool m_konec = false;
};

// Turns test text into the bytes a page file holds. The QByteArray return type makes the
// conversion happen here, while the encoder it depends on still exists.
QByteArray Win1250(const QString& text) {
    QStringEncoder kodovani("windows-1250");
    return kodovani.encode(text);
}

// Reads a whole example page as raw bytes. The macro must expand to a string literal, as it is
// joined with "/" at compile time. A file that does not open aborts the run, so no test goes on
// with empty content.
QByteArray Soubor(const QString& nazev) {
    QFile f(QStringLiteral(KALMEDO_TEST_DATA "/") + nazev);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(nazev));
    return f.readAll();
}

// Header lines as the two variants write them; an empty time leaves the time cell out.
QString HlavickaCZ(const QString& karta, const QString& jmeno, const QString& cas = {}) {
    // The whole header is one line without a line end; callers add "\n" where the next part should
    // start a new line. The name follows the colon directly, so a Czech caller passes the leading
    // space itself, as in " Jana".
    return QStringLiteral("<p><font size=5>") + karta +
           QStringLiteral("</font></p><table><tr><td width=30%>Jméno:") + jmeno +
           (cas.isEmpty() ? QStringLiteral("</td><td></td>")
                          : QStringLiteral("</td><td align=right>Čas testu:") + cas) +
           QStringLiteral("</td></tr></table>");
}
QString HlavickaSK(const QString& karta, const QString& jmeno, const QString& cas = {}) {
    return QStringLiteral("<font size=6>") + karta + QStringLiteral("</font><table><tr><td width=30%>Meno:") +
           jmeno +
           (cas.isEmpty() ? QStringLiteral("</td><td></td>")
                          : QStringLiteral("</td><td align=right>Čas testovania:") + cas) +
           QStringLiteral("</td></tr></table>");
}

QString Radek(const QString& nazev, const QString& rozsah, const QString& hodnota,
              const QString& otevreni = QStringLiteral("<TR class=rw>")) {
    // Data cells carry this exact opening, while the header row in VysledkyCZ uses class=th. The
    // opening of the row is a parameter because "<TR class=rw>" and "<TR>" are expected to be read
    // differently.
    const QString bunka = QStringLiteral("<TD class=td align=middle>");
    return otevreni + bunka + nazev + QStringLiteral("</TD>") + bunka + rozsah + QStringLiteral("</TD>") +
           bunka + hodnota + QStringLiteral("</TD></TR>");
}

// A Czech results line with the table's header row and the given data rows.
QString VysledkyCZ(const QString& radky) {
    // Title, header row and data rows all stand on one line. Empty rows give a table with its
    // header only, which the tests use as a table with no value in it.
    return QStringLiteral("<p><STRONG>Aktuální testované výsledky</STRONG></p><table><TR class=hl><TD "
                          "class=th><STRONG>Testované polo&#382;ky</STRONG></TD><TD class=th>Rozsah</TD><TD "
                          "class=th>Hodnota</TD></TR>") +
           radky + QStringLiteral("</table>");
}

// The leading space belongs to the Czech form of the time cell; the Slovak cases put the date
// right after the colon.
const QString CasCZ = QStringLiteral(" 12.03.2015 10:30");
// The steps expected from a header with card "Karta", person " Jana" and the time above. Many
// cases append their rows to it, or cut it with mid(0, 2) when no measurement is expected.
const QStringList HlavickaBezna{QStringLiteral("Karta|Karta"), QStringLiteral("Osoba|Jana"),
                                QStringLiteral("Mereni|20|12.03.2015|10:30:00")};

// Limits and values are compared as texts, so the decimal dot of 0.75 and the comma of 2,10 both
// have to arrive unchanged.
const QStringList PrikladCZ{QStringLiteral("Karta|Minerály"),
                            QStringLiteral("Osoba|Jana Nováková"),
                            QStringLiteral("Mereni|20|12.03.2015|10:30:00"),
                            QStringLiteral("Polozka|10|Hořčík|0.75|1.05"),
                            QStringLiteral("Hodnota|30|40|0,86"),
                            QStringLiteral("Polozka|10|Vápník|2,10|2,60"),
                            QStringLiteral("Hodnota|30|41|2,35")};
// The second item expects limits 0 and 0, the same result the table cases below ask for when a
// range has no " - " in it.
const QStringList PrikladSK{QStringLiteral("Karta|Minerály"),
                            QStringLiteral("Osoba|Jana Nováková"),
                            QStringLiteral("Mereni|20|12.03.2015|10:30:00"),
                            QStringLiteral("Polozka|10|Horčík|0,75|1,05"),
                            QStringLiteral("Hodnota|30|40|0,86"),
                            QStringLiteral("Polozka|10|Vápnik|0|0"),
                            QStringLiteral("Hodnota|30|41|2,35")};

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot named with _data
// before its test, once for each row added there.
class TestCteni : public QObject {
    Q_OBJECT

private slots:
    void priklady_data();
    void priklady();
    void stranky_data();
    void stranky();
    void chyby_data();
    void chyby();
    void entity_data();
    void entity();
    void souborSeVzdyVymaze_data();
    void souborSeVzdyVymaze();
    void chybejiciSoubor();
    void nahodneStranky();
};

// The two pages documented as examples, read from their files (Windows-1250; CRLF and LF).
void TestCteni::priklady_data() {
    QTest::addColumn<QString>("soubor");
    QTest::addColumn<TJazyk>("jazyk");
    QTest::addColumn<QStringList>("ocekavano");
    QTest::newRow("cz, CRLF") << QStringLiteral("report_cz.htm") << TJazyk::CZ << PrikladCZ;
    QTest::newRow("sk, LF") << QStringLiteral("report_sk.htm") << TJazyk::SK << PrikladSK;
}

// Runs one example page through the file entry point, from the bytes on disk to the recorded
// steps.
void TestCteni::priklady() {
    QFETCH(QString, soubor);
    QFETCH(TJazyk, jazyk);
    QFETCH(QStringList, ocekavano);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString cesta = temp.filePath(soubor);
    // Works on a copy, because ZpracujSoubor deletes the page it has read and would otherwise
    // remove the example itself.
    QVERIFY(QFile::copy(QStringLiteral(KALMEDO_TEST_DATA "/") + soubor, cesta));

    TZaznamKroku kroky;
    ZpracujSoubor(cesta, jazyk, kroky);
    QCOMPARE(kroky.volani, ocekavano);
    QVERIFY(!QFile::exists(cesta));
}

// Each row gives a page and the full list of steps it must cause. The columns konecNa and
// preskocit set up the recorder, and most rows leave them empty so that nothing is stopped or
// skipped.
void TestCteni::stranky_data() {
    QTest::addColumn<TJazyk>("jazyk");
    QTest::addColumn<QString>("stranka");
    QTest::addColumn<QString>("konecNa");
    QTest::addColumn<QString>("preskocit");
    QTest::addColumn<QStringList>("ocekavano");
    const auto cz = TJazyk::CZ;
    const auto sk = TJazyk::SK;
    const QString nic;

    // Names of persons.
    QTest::newRow("cz jméno bez mezery")
        << cz << HlavickaCZ(u"K"_s, u"Jana"_s) << nic << nic << QStringList{u"Karta|K"_s, u"Osoba|ana"_s};
    QTest::newRow("cz jméno oříznuté") << cz << HlavickaCZ(u"K"_s, u"   Jana  "_s) << nic << nic
                                       << QStringList{u"Karta|K"_s, u"Osoba|Jana"_s};
    // The Slovak form takes the name as it stands, so here the space stays part of it.
    QTest::newRow("sk jméno s mezerou")
        << sk << HlavickaSK(u"K"_s, u" Jana"_s) << nic << nic << QStringList{u"Karta|K"_s, u"Osoba| Jana"_s};
    QTest::newRow("cz jméno s odkazy") << cz << HlavickaCZ(u"K"_s, u" &#268;erná &#352;imková"_s) << nic
                                       << nic << QStringList{u"Karta|K"_s, u"Osoba|&#268;erná Šimková"_s};
    // The second line has a title but no name. The person step is still expected, with the name
    // kept from the line before.
    QTest::newRow("bez začátku jména zůstává jméno")
        << cz << HlavickaCZ(u"K"_s, u" Jana"_s) + u"\n<font size=5>L</font>"_s << nic << nic
        << QStringList{u"Karta|K"_s, u"Osoba|Jana"_s, u"Karta|L"_s, u"Osoba|Jana"_s};

    // Card names.
    QTest::newRow("karta v závorkách před jménem") << cz << HlavickaCZ(u"A (B) C"_s, u" Jana"_s) << nic << nic
                                                   << QStringList{u"Karta|A B"_s, u"Osoba|Jana"_s};
    // Only a bracket before the name touches the card: "A (B) C" above becomes "A B", losing the
    // opening bracket and everything from the closing one on. Here the bracket belongs to the
    // person and the card stays whole.
    QTest::newRow("závorka až za jménem") << cz << HlavickaCZ(u"Minerály"_s, u" Jana (B)"_s) << nic << nic
                                          << QStringList{u"Karta|Minerály"_s, u"Osoba|Jana (B)"_s};
    QTest::newRow("cz karta s odkazy") << cz << HlavickaCZ(u"&#268;erná &#344;e&#269;"_s, u" J"_s) << nic
                                       << nic << QStringList{u"Karta|&#268;erná Řeč"_s, u"Osoba|J"_s};
    QTest::newRow("sk odkazy zůstávají") << sk << HlavickaSK(u"&#352;tít"_s, u"J"_s) << nic << nic
                                         << QStringList{u"Karta|&#352;tít"_s, u"Osoba|J"_s};
    // The second title has no tag after it to close it, so its text is not taken; both header
    // steps come again with the earlier card and person.
    QTest::newRow("karta bez konce zůstává")
        << cz << HlavickaCZ(u"Minerály"_s, u" Jana"_s) + u"\n<font size=5>bez konce"_s << nic << nic
        << QStringList{u"Karta|Minerály"_s, u"Osoba|Jana"_s, u"Karta|Minerály"_s, u"Osoba|Jana"_s};
    QTest::newRow("titul mimo záhlaví") << cz << u"<p>Pozor: <font size=6>velké</font></p>"_s << nic << nic
                                        << QStringList{u"Karta|velké"_s, u"Osoba|"_s};
    // With both title sizes on one line, size 5 decides the card for the Czech form. The case
    // before shows that size 6 alone is enough.
    QTest::newRow("cz oba tituly") << cz << u"<font size=6>X</font><font size=5>Karta</font>"_s << nic << nic
                                   << QStringList{u"Karta|Karta"_s, u"Osoba|"_s};
    QTest::newRow("sk titul 5 není záhlaví")
        << sk << u"<font size=5>Karta</font>"_s << nic << nic << QStringList{};

    // Test date and time.
    QTest::newRow("cz dd.mm.yyyy") << cz << HlavickaCZ(u"Karta"_s, u" Jana"_s, CasCZ) << nic << nic
                                   << HlavickaBezna;
    QTest::newRow("cz yyyy-mm-dd") << cz << HlavickaCZ(u"Karta"_s, u" Jana"_s, u" 2015-03-12 10:30"_s) << nic
                                   << nic << HlavickaBezna;
    // A one-digit day and month match neither date form. The time is still taken and the date
    // stays at 30.12.1899, the zero day of OLE dates.
    QTest::newRow("cz d.m.yyyy nechá nulové datum")
        << cz << HlavickaCZ(u"Karta"_s, u" Jana"_s, u" 1.3.2015 10:30"_s) << nic << nic
        << QStringList{u"Karta|Karta"_s, u"Osoba|Jana"_s, u"Mereni|20|30.12.1899|10:30:00"_s};
    // The same short date after a good header: the date 12.03.2015 carries over from the first
    // one, while the time changes to 11:45.
    QTest::newRow("cz d.m.yyyy nechá předchozí datum")
        << cz
        << HlavickaCZ(u"Karta"_s, u" Jana"_s, CasCZ) + u"\n"_s +
               HlavickaCZ(u"Karta"_s, u" Jana"_s, u" 1.3.2015 11:45"_s)
        << nic << nic
        << HlavickaBezna + QStringList{u"Karta|Karta"_s, u"Osoba|Jana"_s, u"Mereni|20|12.03.2015|11:45:00"_s};
    QTest::newRow("sk datum hned za dvojtečkou")
        << sk << HlavickaSK(u"Karta"_s, u"Jana"_s, u"2015-03-12 10:30"_s) << nic << nic << HlavickaBezna;
    QTest::newRow("bez času není měření")
        << cz << HlavickaCZ(u"Karta"_s, u" Jana"_s) << nic << nic << HlavickaBezna.mid(0, 2);

    // Rows of the results table.
    const QString h = HlavickaCZ(u"Karta"_s, u" Jana"_s, CasCZ) + u"\n"_s;
    // The separator is a dash with a space on both sides. "1 -2" lacks the second space, so it
    // gives limits 0 and 0 just like plain text, and the value is stored all the same.
    QTest::newRow("rozsah bez oddělovače")
        << cz << h + VysledkyCZ(Radek(u"A"_s, u"bez rozsahu"_s, u"1"_s) + Radek(u"B"_s, u"1 -2"_s, u"2"_s))
        << nic << nic
        << HlavickaBezna + QStringList{u"Polozka|10|A|0|0"_s, u"Hodnota|30|40|1"_s, u"Polozka|10|B|0|0"_s,
                                       u"Hodnota|30|41|2"_s};
    // The upper limit is cut after ten characters: 12345678901234 becomes 1234567890.
    QTest::newRow("horní mez nejvýš 10 znaků")
        << cz << h + VysledkyCZ(Radek(u"A"_s, u"1 - 12345678901234"_s, u"5"_s)) << nic << nic
        << HlavickaBezna + QStringList{u"Polozka|10|A|1|1234567890"_s, u"Hodnota|30|40|5"_s};
    // A data row opened by a bare "<TR>" is left out when no "<TR " follows it; the case after
    // this one shows the same row read because row C comes later.
    QTest::newRow("poslední řádek <TR> se nečte")
        << cz
        << h + VysledkyCZ(Radek(u"A"_s, u"1 - 2"_s, u"3"_s) + Radek(u"B"_s, u"4 - 5"_s, u"6"_s, u"<TR>"_s))
        << nic << nic << HlavickaBezna + QStringList{u"Polozka|10|A|1|2"_s, u"Hodnota|30|40|3"_s};
    QTest::newRow("řádek <TR> před <TR  se čte")
        << cz
        << h + VysledkyCZ(Radek(u"A"_s, u"1 - 2"_s, u"3"_s) + Radek(u"B"_s, u"4 - 5"_s, u"6"_s, u"<TR>"_s) +
                          Radek(u"C"_s, u"7 - 8"_s, u"9"_s))
        << nic << nic
        << HlavickaBezna + QStringList{u"Polozka|10|A|1|2"_s, u"Hodnota|30|40|3"_s,  u"Polozka|10|B|4|5"_s,
                                       u"Hodnota|30|41|6"_s,  u"Polozka|10|C|7|8"_s, u"Hodnota|30|42|9"_s};
    // Only the first three data cells count, as name, range and value. Text between them and a
    // fourth cell must not shift or replace anything.
    QTest::newRow("text mezi buňkami a další buňky")
        << cz
        << h + VysledkyCZ(u"<TR class=rw><TD class=td align=middle>A</TD> <i>x</i> <TD class=td "
                          u"align=middle>1 - 2</TD>\t<TD class=td align=middle>3</TD><TD class=td "
                          u"align=middle>navíc</TD></TR>"_s)
        << nic << nic << HlavickaBezna + QStringList{u"Polozka|10|A|1|2"_s, u"Hodnota|30|40|3"_s};
    // Header and table share a line, so the header steps must run first or the row would have no
    // measurement to belong to.
    QTest::newRow("záhlaví a výsledky na jednom řádku")
        << cz << HlavickaCZ(u"Karta"_s, u" Jana"_s, CasCZ) + VysledkyCZ(Radek(u"A"_s, u"1 - 2"_s, u"3"_s))
        << nic << nic << HlavickaBezna + QStringList{u"Polozka|10|A|1|2"_s, u"Hodnota|30|40|3"_s};
    // Item A is refused by the recorder, so no value may follow it. B then gets 40, since the
    // refused item took no number.
    QTest::newRow("přeskočená položka")
        << cz << h + VysledkyCZ(Radek(u"A"_s, u"1 - 2"_s, u"3"_s) + Radek(u"B"_s, u"4 - 5"_s, u"6"_s)) << nic
        << u"A"_s
        << HlavickaBezna + QStringList{u"Polozka|10|A|1|2"_s, u"Polozka|10|B|4|5"_s, u"Hodnota|30|40|6"_s};
    // The second header has no time and starts no measurement. Its card 11 applies to the row,
    // while the value goes under measurement 30 from the first header.
    QTest::newRow("měření z dřívějšího záhlaví, karta z posledního")
        << cz
        << h + HlavickaCZ(u"Jiná"_s, u" Jana"_s) + u"\n"_s + VysledkyCZ(Radek(u"A"_s, u"1 - 2"_s, u"3"_s))
        << nic << nic
        << HlavickaBezna +
               QStringList{u"Karta|Jiná"_s, u"Osoba|Jana"_s, u"Polozka|11|A|1|2"_s, u"Hodnota|30|40|3"_s};

    // Ending the page.
    const QString vysledky = VysledkyCZ(Radek(u"A"_s, u"1 - 2"_s, u"3"_s));
    // The three endings keep one, two and three header steps: the step that ends the page is
    // itself recorded, and nothing after it is.
    QTest::newRow("karta ukončí stránku")
        << cz << h + vysledky << u"Karta"_s << nic << HlavickaBezna.mid(0, 1);
    QTest::newRow("osoba ukončí stránku")
        << cz << h + vysledky << u"Osoba"_s << nic << HlavickaBezna.mid(0, 2);
    QTest::newRow("měření ukončí stránku") << cz << h + vysledky << u"Mereni"_s << nic << HlavickaBezna;
    // Values without a measurement end the whole page: the good header and table that follow must
    // leave no trace in the list.
    QTest::newRow("výsledky před záhlavím")
        << cz << vysledky + u"\n"_s + h + vysledky << nic << nic << QStringList{u"BezMereni"_s};
    QTest::newRow("výsledky po záhlaví bez času")
        << cz << HlavickaCZ(u"Karta"_s, u" Jana"_s) + u"\n"_s + vysledky + u"\n"_s + h + vysledky << nic
        << nic << QStringList{u"Karta|Karta"_s, u"Osoba|Jana"_s, u"BezMereni"_s};
    // A results table without data rows has no value to lose: the page reads on.
    QTest::newRow("prázdná tabulka před záhlavím")
        << cz << VysledkyCZ({}) + u"\n"_s + h + vysledky << nic << nic
        << HlavickaBezna + QStringList{u"Polozka|10|A|1|2"_s, u"Hodnota|30|40|3"_s};
    // The item stands under card 11 because the header without a time already took 10.
    QTest::newRow("prázdná tabulka po záhlaví bez času")
        << cz << HlavickaCZ(u"Karta"_s, u" Jana"_s) + u"\n"_s + VysledkyCZ({}) + u"\n"_s + h + vysledky << nic
        << nic
        << QStringList{u"Karta|Karta"_s, u"Osoba|Jana"_s} + HlavickaBezna +
               QStringList{u"Polozka|11|A|1|2"_s, u"Hodnota|30|40|3"_s};

    // Line ends: a lone CR is dropped wherever it stands.
    QTest::newRow("CR uvnitř značek")
        << cz << u"<p><font si\rze=5>Karta</font><td width=30%>Jmé\rno: Jana</td><td>\r\r\n"_s << nic << nic
        << HlavickaBezna.mid(0, 2);
}

// Besides the exact steps it checks the promises kept by the recorder, which would point to a
// wrong identifier or a call after the end directly.
void TestCteni::stranky() {
    QFETCH(TJazyk, jazyk);
    QFETCH(QString, stranka);
    QFETCH(QString, konecNa);
    QFETCH(QString, preskocit);
    QFETCH(QStringList, ocekavano);
    TZaznamKroku kroky;
    kroky.konecNa = konecNa;
    kroky.preskocit = preskocit;
    CtiReport(Win1250(stranka), jazyk, kroky);
    QCOMPARE(kroky.volani, ocekavano);
    QCOMPARE(kroky.poruseni, QStringList{});
}

// Dates and times that do not convert end the reading with an error after the steps before them.
void TestCteni::chyby_data() {
    QTest::addColumn<TJazyk>("jazyk");
    QTest::addColumn<QString>("stranka");
    const auto cz = TJazyk::CZ;
    const auto sk = TJazyk::SK;
    QTest::newRow("sk mezera za dvojtečkou") << sk << HlavickaSK(u"K"_s, u"J"_s, u" 2015-03-12 10:30"_s);
    QTest::newRow("sk jednomístná hodina") << sk << HlavickaSK(u"K"_s, u"J"_s, u"2015-03-12 8:05"_s);
    // Here the time is the last text on the line with no tag behind it, so cutting out five
    // characters would run past the end.
    QTest::newRow("sk jednomístná hodina na konci řádku")
        << sk
        << u"<font size=6>K</font><td width=30%>Meno:J</td><td align=right>Čas testovania:2015-03-12 8:05"_s;
    QTest::newRow("sk měsíc jednomístný") << sk << HlavickaSK(u"K"_s, u"J"_s, u"2015-3-12 10:30"_s);
    QTest::newRow("cz jednomístná hodina") << cz << HlavickaCZ(u"K"_s, u" J"_s, u" 12.03.2015 8:05"_s);
    QTest::newRow("cz hodina 24") << cz << HlavickaCZ(u"K"_s, u" J"_s, u" 12.03.2015 24:00"_s);
    QTest::newRow("cz neexistující datum") << cz << HlavickaCZ(u"K"_s, u" J"_s, u" 31.02.2015 10:30"_s);
    // The Gregorian calendar as QDate implements it has no year 0, so the date is invalid although
    // its digits are well formed.
    QTest::newRow("cz rok 0") << cz << HlavickaCZ(u"K"_s, u" J"_s, u" 12.03.0000 10:30"_s);
    QTest::newRow("cz den není číslo") << cz << HlavickaCZ(u"K"_s, u" J"_s, u" ab.03.2015 10:30"_s);
}

void TestCteni::chyby() {
    QFETCH(TJazyk, jazyk);
    QFETCH(QString, stranka);
    TZaznamKroku kroky;
    try {
        // A table with one row follows the bad header, so a reader that swallowed the error would
        // give itself away by further steps.
        CtiReport(Win1250(stranka + u"\n"_s + VysledkyCZ(Radek(u"A"_s, u"1 - 2"_s, u"3"_s))), jazyk, kroky);
        QFAIL("no error");
    } catch (const EChyba& e) {
        qInfo() << e.Zprava();
        QVERIFY(!e.Zprava().isEmpty());
    }
    // Exactly the card and the person may be recorded: the error comes before the measurement step
    // and nothing runs after it.
    QCOMPARE(kroky.volani.size(), 2);
    QVERIFY(kroky.volani.at(1).startsWith(u"Osoba|"_s));
}

void TestCteni::entity_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ocekavano");
    // The references expected to be converted, each paired with its letter. The one for Č, &#268;,
    // is not among them, and the row after the loop checks that it stays as written.
    const char16_t* odkazy[][2] = {{u"&#352;", u"Š"}, {u"&#382;", u"ž"}, {u"&#345;", u"ř"}, {u"&#356;", u"Ť"},
                                   {u"&#269;", u"č"}, {u"&#283;", u"ě"}, {u"&#367;", u"ů"}, {u"&#353;", u"š"},
                                   {u"&#328;", u"ň"}, {u"&#381;", u"Ž"}, {u"&#357;", u"ť"}, {u"&#271;", u"ď"},
                                   {u"&#344;", u"Ř"}};
    for (const auto& [odkaz, pismeno] : odkazy)
        QTest::newRow(QString::fromUtf16(odkaz).toUtf8())
            << QString::fromUtf16(odkaz) << QString::fromUtf16(pismeno);
    QTest::newRow("Č zůstává") << u"&#268;erná &#352;imková"_s << u"&#268;erná Šimková"_s;
    QTest::newRow("každý výskyt") << u"&#345;e&#345;&#345;"_s << u"řeřř"_s;
    // The first reference lacks its semicolon and the second has a number outside the list, so the
    // text must come back unchanged.
    QTest::newRow("neúplný odkaz") << u"&#352&#3;"_s << u"&#352&#3;"_s;
}

void TestCteni::entity() {
    QFETCH(QString, text);
    QFETCH(QString, ocekavano);
    QCOMPARE(PrevedEntity(text), ocekavano);
}

// The page file is gone however its reading ends.
void TestCteni::souborSeVzdyVymaze_data() {
    QTest::addColumn<QString>("konecNa");
    QTest::addColumn<QByteArray>("obsah");
    QTest::addColumn<bool>("chyba");
    const QByteArray priklad = Soubor(QStringLiteral("report_cz.htm"));
    // The rows cover three ways out of the reading: a step that stops it, an exception, and a file
    // with nothing to read.
    QTest::newRow("krok ukončí stránku") << u"Osoba"_s << priklad << false;
    QTest::newRow("chyba času") << QString() << Win1250(HlavickaCZ(u"K"_s, u" J"_s, u" 12.03.2015 8:05"_s))
                                << true;
    QTest::newRow("prázdný soubor") << QString() << QByteArray() << false;
}

void TestCteni::souborSeVzdyVymaze() {
    QFETCH(QString, konecNa);
    QFETCH(QByteArray, obsah);
    QFETCH(bool, chyba);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString cesta = temp.filePath(u"a.htm"_s);
    QFile f(cesta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(obsah), obsah.size());
    // Closing writes out what is still buffered, and on Windows an open file could not be deleted
    // by the code under test.
    f.close();

    TZaznamKroku kroky;
    kroky.konecNa = konecNa;
    bool vyhozeno = false;
    try {
        ZpracujSoubor(cesta, TJazyk::CZ, kroky);
    } catch (const EChyba&) {
        vyhozeno = true;
    }
    // The exception is caught and only noted, so the check that the file is gone runs on both
    // paths.
    QCOMPARE(vyhozeno, chyba);
    QVERIFY(!QFile::exists(cesta));
}

void TestCteni::chybejiciSoubor() {
    QTemporaryDir temp;
    TZaznamKroku kroky;
    // Passes only if EChyba itself is thrown. The empty list afterwards shows that no step ran
    // before the error.
    QVERIFY_THROWS_EXCEPTION(EChyba, ZpracujSoubor(temp.filePath(u"neni.htm"_s), TJazyk::SK, kroky));
    QCOMPARE(kroky.volani, QStringList{});
}

// Pages put together at random from the markers, or the example pages cut about at random, some of
// their bytes then garbled: the reader ends every one of them, fails only with EChyba, stores no
// value under a missing measurement or item and calls nothing after a step ended the page.
void TestCteni::nahodneStranky() {
    // Whole markers of both languages stand beside fragments of them, lone punctuation and line
    // ends, so that joined pieces give valid, broken and half-finished pages.
    const QStringList kusy{u"<font size=6>"_s,
                           u"<font size=5>"_s,
                           u"Jméno:"_s,
                           u"Meno:"_s,
                           u"width=30%>Jméno:"_s,
                           u"width=30%>Meno:"_s,
                           u"</td><td"_s,
                           u"align=right>Čas testu:"_s,
                           u"align=right>Čas testovania:"_s,
                           u"testu: "_s,
                           u" 12.03.2015 10:30"_s,
                           u"2015-03-12 10:30"_s,
                           u"12.03.2015"_s,
                           u" 10:30"_s,
                           u"8:05"_s,
                           u":"_s,
                           u"-"_s,
                           u"."_s,
                           u" "_s,
                           u"("_s,
                           u")"_s,
                           u"<"_s,
                           u">"_s,
                           u"<STRONG>Aktuální testované výsledky</STRONG>"_s,
                           u"<STRONG>Skutočné výsledky testovania</STRONG>"_s,
                           u"<STRONG>Testované polo&#382;ky</STRONG>"_s,
                           u"<STRONG>Položka testovania</STRONG>"_s,
                           u"<TR "_s,
                           u"<TR>"_s,
                           u"</TR>"_s,
                           u"<TD class=td align=middle>"_s,
                           u"</TD>"_s,
                           u" - "_s,
                           u"&#352;"_s,
                           u"&#"_s,
                           u"&#268;"_s,
                           u"0,86"_s,
                           u"Jana"_s,
                           u"A"_s,
                           u"\r"_s,
                           u"\n"_s,
                           u"12345678901234"_s};
    const auto nacti = [](const QString& nazev) -> QString {
        // The declared return type matters: decode gives a proxy that refers to the temporary
        // decoder and bytes, so it has to become a QString within this statement.
        return QStringDecoder("windows-1250").decode(Soubor(nazev));
    };
    const QStringList vzory{nacti(u"report_cz.htm"_s), nacti(u"report_sk.htm"_s)};
    // The fixed seed repeats the same pages on every run, so a page number in a failure message
    // leads back to the same page.
    QRandomGenerator nahoda(1250);
    const auto kus = [&] { return kusy.at(nahoda.bounded(kusy.size())); };

    int chyb = 0;
    int hodnot = 0;
    const int stranek = 4000;
    for (int i = 0; i < stranek; ++i) {
        QString text;
        TJazyk jazyk = nahoda.bounded(2) ? TJazyk::CZ : TJazyk::SK;
        if (nahoda.bounded(2)) {
            // The upper bound is exclusive: one to five lines, each of up to 29 pieces.
            for (int r = nahoda.bounded(1, 6); r > 0; --r) {
                for (int k = nahoda.bounded(0, 30); k > 0; --k)
                    text += kus();
                text += u'\n';
            }
        } else {
            const int vzor = nahoda.bounded(vzory.size());
            text = vzory.at(vzor);
            // Nine times in ten the language is set to match the example; otherwise the random
            // choice made above stays, so some pages are read as the wrong language.
            if (nahoda.bounded(10))
                jazyk = vzor == 0 ? TJazyk::CZ : TJazyk::SK;
            for (int z = nahoda.bounded(0, 6); z > 0; --z) {
                // The position may be the very end of the text. Inserting there appends, and
                // remove cuts only what exists, so no edit needs its own check.
                const qsizetype misto = nahoda.bounded(text.size() + 1);
                if (nahoda.bounded(2))
                    text.insert(misto, kus());
                else
                    text.remove(misto, nahoda.bounded(1, 40));
            }
        }
        QByteArray obsah = Win1250(text);
        // Up to two bytes are replaced after encoding, which lets in values that no encoded text
        // would give. An empty page is left alone, as it has no byte to choose.
        for (int z = nahoda.bounded(0, 3); z > 0 && !obsah.isEmpty(); --z)
            obsah[nahoda.bounded(obsah.size())] = char(nahoda.bounded(256));

        TZaznamKroku kroky;
        // Four empty entries against three step names: about three pages in seven have a step set
        // to end them if it is reached.
        const QStringList konce{QString(),  QString(),  QString(),  QString(),
                                u"Karta"_s, u"Osoba"_s, u"Mereni"_s};
        kroky.konecNa = konce.at(nahoda.bounded(konce.size()));
        kroky.preskocit = nahoda.bounded(2) ? u"Vápník"_s : QString();
        // Half the pages get a valid measurement, the rest 0 or -1, for which the reader must not
        // store any value.
        kroky.idMereni = QList<int>{30, 30, 0, -1}.at(nahoda.bounded(4));
        try {
            CtiReport(obsah, jazyk, kroky);
        } catch (const EChyba&) {
            ++chyb;
        } catch (...) {
            // Anything other than EChyba fails the test, with the page text put in last so that a
            // "%1" inside it is not filled.
            QFAIL(qPrintable(u"unexpected exception on page %1: %2"_s.arg(i).arg(text)));
        }
        if (!kroky.poruseni.isEmpty())
            QFAIL(qPrintable(u"page %1: %2\n%3"_s.arg(i).arg(kroky.poruseni.join(u'\n'), text)));
        // Counts stored values across all pages for the check after the loop.
        hodnot += int(kroky.volani.filter(u"Hodnota|"_s).size());
    }
    qInfo("%d pages, %d ended with EChyba, %d values stored", stranek, chyb, hodnot);
    // The pages must reach the results table often enough for the checks above to mean something.
    QVERIFY(hodnot > stranek / 20);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCteni)
#include "tst_cteni.moc"
