// Values against the normal range, the CSV files and the person's report, without a window: the
// marks of values on and around the limits, CSV read back field by field, the report's layout and
// its PDF read by another PDF reader.
#include "Chyba.h"
#include "CteniCsv.h"
#include "CteniPdf.h"
#include "ExportCsv.h"
#include "KresbaGrafu.h"
#include "Norma.h"
#include "UlozeniSouboru.h"
#include "Vysledky.h"
#include "ZpravaOsoby.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Shortens the value tables below; the note is left out where it doesn't matter.
THodnotaVysledku H(const QDate& d, const QTime& t, double v, const QString& poznamka = {}) {
    return {d, t, v, poznamka};
}

// Hemoglobin 120,5 - 160 with values below, on and above the limits; pH without values; a card
// item without a range.
TVyberVysledku Vyber() {
    // Builds a new selection on each call, so a test can change its own without touching the
    // others.
    TVyberVysledku v;
    v.osoba = QStringLiteral("Adam Novák");
    v.karta = QStringLiteral("všechny karty");
    v.datumOd = QDate(2024, 1, 1);
    v.datumDo = QDate(2024, 12, 31);
    TPolozkaVysledku hb{11, QStringLiteral("Krevní obraz"), QStringLiteral("Hemoglobin"), 120.5, 160, {}};
    // The values stand newest first, the order the CSV test expects back. Two share a date and
    // time to test the tie, and the first note holds a semicolon, quotes and a line break, which
    // CSV has to quote.
    hb.hodnoty = {H(QDate(2024, 12, 31), QTime(23, 59), 1250.5,
                    QStringLiteral("po jídle; \"nalačno\" ne\ndruhý řádek")),
                  H(QDate(2024, 6, 15), QTime(9, 0), 160),
                  H(QDate(2024, 6, 15), QTime(9, 0), 120.5, QStringLiteral("léto")),
                  H(QDate(2024, 1, 1), QTime(7, 30), 98.25)};
    TPolozkaVysledku ph{21, QStringLiteral("Moč"), QStringLiteral("pH"), 5, 7, {}};
    // Limits of 0 and 0 mean no range, so the value -3 must not count as below normal.
    TPolozkaVysledku bez{31, QStringLiteral("Moč"), QStringLiteral("Barva"), 0, 0, {}};
    bez.hodnoty = {H(QDate(2024, 3, 1), QTime(8, 0), -3)};
    v.polozky = {hb, ph, bez};
    return v;
}

} // namespace

// The class has no fields: each test makes its own data, so none depends on another having run
// before it.
class TstZprava : public QObject {
    Q_OBJECT

private slots:
    void poloha_data() {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<double>("dolni");
        QTest::addColumn<double>("horni");
        QTest::addColumn<int>("poloha");
        QTest::addColumn<QString>("priznak");
        const int pod = int(Norma::TPoloha::PodNormou);
        const int v = int(Norma::TPoloha::VNorme);
        const int nad = int(Norma::TPoloha::NadNormou);
        QTest::newRow("pod") << 120.4999 << 120.5 << 160.0 << pod << "↓ pod normou";
        QTest::newRow("na dolní mezi") << 120.5 << 120.5 << 160.0 << v << "";
        QTest::newRow("uvnitř") << 140.0 << 120.5 << 160.0 << v << "";
        QTest::newRow("na horní mezi") << 160.0 << 120.5 << 160.0 << v << "";
        QTest::newRow("nad") << 160.0001 << 120.5 << 160.0 << nad << "↑ nad normou";
        // a sum that misses the limit in binary still lies on it at the stored four decimals
        QTest::newRow("na mezi po výpočtu") << 0.1 + 0.2 << 0.0 << 0.3 << v << "";
        QTest::newRow("záporný rozsah pod") << -5.5 << -5.0 << -1.0 << pod << "↓ pod normou";
        // A lower limit of zero is a real limit as long as the upper one isn't zero as well; only
        // the pair 0 and 0 turns the check off, as the two rows below show.
        QTest::newRow("od nuly, pod") << -0.0001 << 0.0 << 5.0 << pod << "↓ pod normou";
        QTest::newRow("bez rozsahu (0 a 0)") << 1000.0 << 0.0 << 0.0 << v << "";
        QTest::newRow("bez rozsahu, záporná") << -1.0 << 0.0 << 0.0 << v << "";
    }
    void poloha() {
        QFETCH(double, hodnota);
        QFETCH(double, dolni);
        QFETCH(double, horni);
        QFETCH(int, poloha);
        QFETCH(QString, priznak);
        const Norma::TPoloha p = Norma::Poloha(hodnota, dolni, horni);
        QCOMPARE(int(p), poloha);
        QCOMPARE(Norma::Priznak(p), priznak);
        // The flag is an arrow, a blank and a description, so "↓ pod normou" splits into its first
        // character and the text from the third one on. An empty flag gives two empty parts.
        QCOMPARE(Norma::Sipka(p), priznak.left(1));
        QCOMPARE(Norma::Popis(p), priznak.mid(2));
    }

    void pocetMimoNormu() {
        const TVyberVysledku v = Vyber();
        // Of the four values 98.25 lies below 120.5 and 1250.5 above 160. The two that equal a
        // limit are within the range.
        QCOMPARE(v.polozky.at(0).PocetMimoNormu(), 2);
        QCOMPARE(v.polozky.at(1).PocetMimoNormu(), 0);
        QCOMPARE(v.polozky.at(2).PocetMimoNormu(), 0);
        // pH has no values in the selection and drops out, which leaves two of the three items.
        QCOMPARE(v.SHodnotami().size(), 2);
        // oldest first; equal date and time by value, as the chart runs
        QList<double> chronologicky;
        for (const THodnotaVysledku& h : v.polozky.at(0).Chronologicky())
            chronologicky << h.hodnota;
        // The outer parentheses keep the macro from taking the commas in the braces for separators
        // of its own arguments.
        QCOMPARE(chronologicky, (QList<double>{98.25, 120.5, 160, 1250.5}));
    }

    void cislo_data() {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<QString>("text");
        QTest::newRow("desetiny") << 1250.5 << "1250,5";
        QTest::newRow("celé") << 3.0 << "3";
        QTest::newRow("čtyři desetiny") << -0.1234 << "-0,1234";
        // Four decimals are kept: 2.00006 becomes 2,0001. The next row rounds to zero and must
        // then lose its minus sign too.
        QTest::newRow("zaokrouhlení") << 2.00006 << "2,0001";
        QTest::newRow("malá záporná") << -0.00001 << "0";
        // Even a large number carries no separator of thousands, unlike in the printed report,
        // where 1250.5 reads "1 250,5".
        QTest::newRow("největší") << 214748.3647 << "214748,3647";
    }
    void cislo() {
        QFETCH(double, hodnota);
        QFETCH(QString, text);
        QCOMPARE(ExportCsv::Cislo(hodnota), text);
    }

    void csvHodnot() {
        // Copied out, because the selection is a temporary that is gone at the end of this
        // statement.
        const TPolozkaVysledku hb = Vyber().polozky.at(0);
        const QByteArray data = ExportCsv::Hodnoty(hb);
        // The file starts with the three bytes of the UTF-8 byte order mark. They are cut off
        // before reading, or they would stick to the first heading.
        QVERIFY(data.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(data.mid(3));
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        const QList<QStringList> radky = TestPomoc::PrectiCsv(text);
        const QList<QStringList> ocekavano = {
            {"Datum", "Čas", "Hodnota", "Příznak", "Poznámka"},
            {"31.12.2024", "23:59", "1250,5", "↑ nad normou", "po jídle; \"nalačno\" ne\ndruhý řádek"},
            {"15.06.2024", "09:00", "160", "", ""},
            {"15.06.2024", "09:00", "120,5", "", "léto"},
            {"01.01.2024", "07:30", "98,25", "↓ pod normou", ""},
        };
        QCOMPARE(radky, ocekavano);
        // the note's line break stays inside its quoted field, not a row of its own
        QCOMPARE(text.count(QStringLiteral("\r\n")), 5);
    }

    void csvPolozek() {
        const QByteArray data = ExportCsv::Polozky(Vyber().SHodnotami());
        QVERIFY(data.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> radky = TestPomoc::PrectiCsv(QString::fromUtf8(data.mid(3)));
        // The heading, four values of Hemoglobin and one of Barva make six rows; pH was dropped by
        // SHodnotami.
        QCOMPARE(radky.size(), 6);
        QCOMPARE(radky.at(0), (QStringList{"Karta", "Položka", "Dolní mez", "Horní mez", "Datum", "Čas",
                                           "Hodnota", "Příznak", "Poznámka"}));
        QCOMPARE(radky.at(1),
                 (QStringList{"Krevní obraz", "Hemoglobin", "120,5", "160", "31.12.2024", "23:59", "1250,5",
                              "↑ nad normou", "po jídle; \"nalačno\" ne\ndruhý řádek"}));
        // Columns 6 and 7 are the value and its flag, here of the oldest Hemoglobin value, the
        // last one of its item.
        QCOMPARE(radky.at(4).mid(6, 2), (QStringList{"98,25", "↓ pod normou"}));
        // An item without a range still has both limits written, as "0", and its negative value
        // gets no flag.
        QCOMPARE(radky.at(5), (QStringList{"Moč", "Barva", "0", "0", "01.03.2024", "08:00", "-3", "", ""}));
        for (const QStringList& r : radky)
            QCOMPARE(r.size(), 9);
    }

    void ulozeni() {
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(QStringLiteral("hodnoty.csv"));
        UlozeniSouboru::Uloz(cesta, QByteArray("první"));
        QFile f(cesta);
        // The mask leaves the rights of group and others, and none of them may be set, so only the
        // owner can read or write the saved file.
        QCOMPARE(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup |
                                    QFileDevice::WriteOther | QFileDevice::WriteGroup),
                 QFileDevice::Permissions());
        // a write that fails leaves the file as it was, and says so
        bool chyba = false;
        try {
            // The writer puts out part of the data and then reports failure by returning false.
            // Had it written straight into the target, the old content would be lost by now.
            UlozeniSouboru::Uloz(cesta, [](QIODevice& d) {
                d.write("půlka");
                return false;
            });
        } catch (const EChyba& e) {
            // Set only when the message names the file, so an error that doesn't tell the user
            // which file failed doesn't pass either.
            chyba = e.Zprava().contains(QStringLiteral("hodnoty.csv"));
        }
        QVERIFY(chyba);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("první"));
        f.close();
        QCOMPARE(slozka.path().isEmpty(), false);
        // Hidden files are listed as well, so a temporary file left behind by the failed write
        // would show up here.
        QCOMPARE(QDir(slozka.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"hodnoty.csv"});
        // a folder that does not exist
        bool chybiSlozka = false;
        try {
            // Saving doesn't create a missing folder; it has to throw.
            UlozeniSouboru::Uloz(slozka.filePath(QStringLiteral("není/x.csv")), QByteArray("x"));
        } catch (const EChyba&) {
            chybiSlozka = true;
        }
        QVERIFY(chybiSlozka);
    }

    void znackyOsy_data() {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::newRow("běžný") << 98.25 << 1250.5;
        QTest::newRow("malý") << 0.0012 << 0.0031;
        QTest::newRow("záporný") << -12.0 << -3.5;
        // A single value gives a minimum equal to the maximum. The axis must still get some width,
        // or the scale of the chart would divide by zero.
        QTest::newRow("jeden bod") << 5.0 << 5.0;
        QTest::newRow("nula") << 0.0 << 0.0;
    }
    void znackyOsy() {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        double od = 0;
        double po = 0;
        // Besides the list of marks the call fills od and po, the two ends of the axis. The 5 is
        // no exact count, as the next check allows from 2 to 12 marks.
        const QList<double> z = KresbaGrafu::Znacky(minimum, maximum, 5, od, po);
        QVERIFY(z.size() >= 2 && z.size() <= 12);
        QCOMPARE(z.first(), od);
        // The last mark comes from calculation with fractions and may miss the end by a rounding
        // error. The tolerance grows with the size of po but never falls below 1e-9.
        QVERIFY(qAbs(z.last() - po) < 1e-9 * qMax(1.0, qAbs(po)));
        QVERIFY(od <= minimum && po >= maximum);
        QVERIFY(po > od);
        // equal steps of 1, 2 or 5 times a power of ten
        const double krok = z.at(1) - z.at(0);
        // Divides the step by the power of ten below it: for 200 the logarithm is about 2.3, its
        // floor 2, and 200 / 100 gives 2. Only 1, 2 and 5 are allowed.
        const double mantisa = krok / std::pow(10.0, std::floor(std::log10(krok)));
        QVERIFY2(qAbs(mantisa - 1) < 1e-6 || qAbs(mantisa - 2) < 1e-6 || qAbs(mantisa - 5) < 1e-6,
                 qPrintable(QString::number(krok)));
    }

    // Items short enough for a page never cross one; a longer one goes on under a repeated heading,
    // every row exactly once and in order; nothing leaves the body of its page.
    void rozvrzeni() {
        TVyberVysledku v = Vyber();
        v.polozky.clear();
        for (int i = 0; i < 12; ++i) {
            TPolozkaVysledku p{i, QStringLiteral("K"), QStringLiteral("P%1").arg(i), 1, 2, {}};
            // Item 5 gets 150 rows, too many for a page, while the others get from 3 to 14 and
            // must fit on one.
            const int pocet = i == 5 ? 150 : 3 + i;
            for (int j = 0; j < pocet; ++j)
                p.hodnoty << H(QDate(2024, 1, 1).addDays(pocet - j), QTime(8, 0), j % 3,
                               j % 7 == 0 ? QStringLiteral("dlouhá poznámka ").repeated(7) : QString());
            v.polozky << p;
        }
        // Declared before the writer, so it is destroyed after it; the writer may still write to
        // its device when it closes.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // The layout measures against this writer, so page size and margins must be set before
        // TSestava is built. Nothing is painted here.
        pdf.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
        const ZpravaOsoby::TSestava s(v, QDateTime(QDate(2025, 2, 3), QTime(10, 5)), &pdf);
        QCOMPARE(s.Polozky().size(), 12);

        // Collects the pieces of each item over all pages, in page order. It holds pointers, not
        // copies, so the layout must outlive it.
        QMap<int, QList<const ZpravaOsoby::TKus*>> kusy;
        for (int strana = 0; strana < s.Stranky().size(); ++strana) {
            const QList<ZpravaOsoby::TKus>& naStrane = s.Stranky().at(strana).kusy;
            QVERIFY2(!naStrane.isEmpty(), qPrintable(QString::number(strana)));
            // The lower edge of the piece before, starting at the top again on each page. A piece
            // that begins above it would overlap its neighbour.
            double konec = 0;
            for (const ZpravaOsoby::TKus& k : naStrane) {
                QVERIFY(k.y >= konec);
                konec = k.y + k.vyska;
                // The small allowance takes up rounding in the summed heights.
                QVERIFY2(konec <= pdf.height() + 0.01, qPrintable(QString::number(strana)));
                kusy[k.polozka] << &k;
            }
        }
        for (int i = 0; i < 12; ++i) {
            const QList<const ZpravaOsoby::TKus*>& k = kusy.value(i);
            QVERIFY(!k.isEmpty());
            QVERIFY(k.first()->prvni);
            // The row the next piece has to start with. If the first piece held 50 rows, the
            // second must start at row 50; a gap or a repeated row breaks the chain, and the final
            // sum must equal the number of values.
            int dalsi = 0;
            for (const ZpravaOsoby::TKus* kus : k) {
                QCOMPARE(kus->prvniRadek, dalsi);
                QVERIFY(kus->pocetRadku > 0);
                // Only the first piece of an item carries the mark; the later ones are
                // continuations.
                QCOMPARE(kus->prvni, kus == k.first());
                dalsi += kus->pocetRadku;
            }
            QCOMPARE(dalsi, s.Polozky().at(i).hodnoty.size());
            // The 150 rows need at least three pieces, so there is also a middle piece that
            // neither starts nor ends the item. Every other item must stay whole.
            if (i == 5)
                QVERIFY(k.size() >= 3);
            else
                QCOMPARE(k.size(), 1);
        }
        QCOMPARE(s.Hlavicka(),
                 (QStringList{"Výsledky měření", "Osoba: Adam Novák", "Karta: všechny karty",
                              "Období: 01.01.2024 – 31.12.2024", "Vytištěno: 03.02.2025 10:05"}));
    }

    // The PDF read by poppler: person, card, period, every item with values, its limits, every
    // value with its flag and note; pages numbered; every page renders.
    void pdf() {
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(QStringLiteral("zpráva.pdf"));
        // The time of printing is passed in, so the text searched for below doesn't depend on the
        // clock.
        const int stran = ZpravaOsoby::UlozPdf(cesta, Vyber(), QDateTime(QDate(2025, 2, 3), QTime(10, 5)));
        QCOMPARE(stran, 1);
        QCOMPARE(TestPomoc::InfoPdf(cesta, QStringLiteral("Pages")), QString::number(stran));
        QVERIFY2(TestPomoc::InfoPdf(cesta, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")),
                 qPrintable(TestPomoc::InfoPdf(cesta, QStringLiteral("Page size"))));
        QCOMPARE(TestPomoc::InfoPdf(cesta, QStringLiteral("Title")),
                 QStringLiteral("Výsledky měření – Adam Novák"));

        const TestPomoc::TVystupPdf t = TestPomoc::TextPdf(cesta);
        QVERIFY2(t.ok, qPrintable(t.chyba));
        // the reader may give the locale's no-break group separator as a plain blank
        const QStringList radky =
            QString(t.text).replace(QChar(0xA0), QLatin1Char(' ')).split(QLatin1Char('\n'));
        // Looks for one line that holds all the parts from left to right, whatever blanks the PDF
        // reader puts between the columns.
        auto radek = [&](const QStringList& casti) {
            // the parts in this order on one line of the page
            for (const QString& r : radky) {
                qsizetype od = 0;
                bool vse = true;
                for (const QString& c : casti) {
                    od = r.indexOf(c, od);
                    if (od < 0) {
                        vse = false;
                        break;
                    }
                    // The search goes on behind the part just found, so one piece of text can't
                    // serve for two parts and their order counts.
                    od += c.size();
                }
                if (vse)
                    return true;
            }
            return false;
        };
        // Each entry is searched for on its own, so this proves that the lines are there, not
        // their order on the page. The note with a line break prints as two lines and is therefore
        // looked up in two entries.
        for (const QStringList& casti : QList<QStringList>{
                 {"Výsledky měření"},
                 {"Osoba:", "Adam Novák"},
                 {"Karta:", "všechny karty"},
                 {"Období:", "01.01.2024 – 31.12.2024"},
                 {"Vytištěno:", "03.02.2025 10:05"},
                 {"Krevní obraz – Hemoglobin"},
                 {"Norma: 120,5 – 160", "Hodnot: 4", "Mimo normu: 2"},
                 {"Datum", "Čas", "Hodnota", "Příznak", "Poznámka"},
                 {"01.01.2024", "07:30", "98,25", "↓ pod normou"},
                 {"15.06.2024", "09:00", "120,5", "léto"},
                 {"15.06.2024", "09:00", "160"},
                 {"31.12.2024", "23:59", "1 250,5", "↑ nad normou", "po jídle; \"nalačno\" ne"},
                 {"druhý řádek"},
                 {"Moč – Barva"},
                 {"Norma: bez rozsahu", "Hodnot: 1", "Mimo normu: 0"},
                 {"01.03.2024", "08:00", "-3"},
                 {"Strana 1 z 1"},
             })
            QVERIFY2(radek(casti),
                     qPrintable(casti.join(QStringLiteral(" … ")) + QStringLiteral("\n") + t.text));
        // an item without values in the period is left out
        QVERIFY(!t.text.contains(QStringLiteral("pH")));

        const QList<QImage> obrazky = TestPomoc::StrankyPdf(cesta, 100);
        QCOMPARE(obrazky.size(), stran);
        // Saved outside the test's own folder, which is deleted at the end, so the picture can
        // still be looked at afterwards.
        obrazky.at(0).save(QDir::temp().filePath(QStringLiteral("kalmedo_zprava.png")));
        // the chart draws the out-of-range markers in their own colour
        int oranzovych = 0;
        for (int y = 0; y < obrazky.at(0).height(); ++y)
            for (int x = 0; x < obrazky.at(0).width(); ++x) {
                const QColor c = obrazky.at(0).pixelColor(x, y);
                // Adds 1 for a pixel with strong red, middling green and little blue. An orange of
                // 230, 140, 40 counts; pure red fails on green, and grey or white on blue.
                oranzovych += c.red() > 200 && c.green() > 100 && c.green() < 180 && c.blue() < 80;
            }
        QVERIFY2(oranzovych > 0, qPrintable(QString::number(oranzovych)));
    }

    // Long reports: numbered "Strana n z N" on every page, each page renders, and every value of
    // an item longer than a page is printed once.
    void pdfViceStran() {
        TVyberVysledku v = Vyber();
        v.polozky.clear();
        for (int i = 0; i < 8; ++i) {
            TPolozkaVysledku p{i, QStringLiteral("Karta"), QStringLiteral("Položka %1").arg(i), 10, 20, {}};
            const int pocet = i == 3 ? 90 : 6;
            // The values differ across the whole report: item 3 has 1300 to 1389 and item 4 starts
            // at 1400. All lie above the limit of 20, so each one is printed with the flag that
            // the search below relies on.
            for (int j = 0; j < pocet; ++j)
                p.hodnoty << H(QDate(2024, 1, 1).addDays(j), QTime(8, 0), 1000 + i * 100 + j);
            v.polozky << p;
        }
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(QStringLiteral("z.pdf"));
        const int stran = ZpravaOsoby::UlozPdf(cesta, v, QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
        QVERIFY(stran >= 4);
        QCOMPARE(TestPomoc::InfoPdf(cesta, QStringLiteral("Pages")), QString::number(stran));
        TestPomoc::TVystupPdf t = TestPomoc::TextPdf(cesta);
        QVERIFY(t.ok);
        t.text.replace(QChar(0xA0), QLatin1Char(' '));
        // The text tool ends every page with a form feed. Skipping empty parts drops the one
        // behind the last page, so the count can match the number of pages.
        const QStringList strany = t.text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(strany.size(), stran);
        for (int s = 0; s < stran; ++s)
            QVERIFY2(strany.at(s).contains(QStringLiteral("Strana %1 z %2").arg(s + 1).arg(stran)),
                     qPrintable(QString::number(s)));
        for (int j = 0; j < 90; ++j) {
            const QString hodnota = CislaTextHodnota(1300 + j);
            // The flag must follow the number, so the same number elsewhere, as on the chart's
            // axis, isn't counted. Exactly one match shows that the row was neither lost nor
            // repeated at a page break.
            QCOMPARE(t.text.count(QRegularExpression(
                         QStringLiteral("\\b%1\\s+↑ nad normou").arg(QRegularExpression::escape(hodnota)))),
                     1);
        }
        // An item that runs over a page repeats its heading with this addition.
        QVERIFY(t.text.contains(QStringLiteral("Karta – Položka 3 (pokračování)")));
        QCOMPARE(TestPomoc::StrankyPdf(cesta).size(), stran);
    }

private:
    // Turns the no-break blank into a plain one just as was done to the text of the PDF; without
    // that the two forms of the same number would never match.
    static QString CislaTextHodnota(int n) {
        // grouped as the report shows numbers: "1 300" with the locale's group separator
        return QLocale::system().toString(n).replace(QChar(0xA0), QLatin1Char(' '));
    }
};

// Measuring and painting text needs fonts, so a core application without the GUI part wouldn't do,
// even though no window is opened.
QTEST_MAIN(TstZprava)
#include "tst_zprava.moc"
