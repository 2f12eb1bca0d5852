// The card's flowsheet without a window: items by measurements, the marks of values out of range
// (by a value's own range where it has one), empty cells, the change column, the texts a screen
// reader reads, the order setting, and the CSV read back against the grid.
#include "CteniPdf.h"
#include "Databaze.h"
#include "Fhir.h"
#include "HtmlCombo.h"
#include "Knihovny.h"
#include "ModalniDialog.h"
#include "Napoveda.h"
#include "Nastaveni.h"
#include "OdpovedDialogu.h"
#include "PrehledKarty.h"
#include "Sandbox.h"
#include "TrendGraf.h"
#include "UGraf.h"
#include "UGrafPolozek.h"
#include "UHlavni.h"
#include "UMereniPrehled.h"
#include "UPrehledKarty.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QDir>
#include <QHeaderView>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

namespace {

// A QVariant typed as int but holding null, for a filter with nothing chosen: as the card it means
// all cards, as the person it means nobody, so the grid keeps its item rows and has no measurement
// column.
const QVariant NullInt{QMetaType::fromType<int>()};

// The CSV's fields, line by line (quoted fields with doubled quotes; no line breaks inside).
QList<QStringList> CtiCsv(const QByteArray& csv) {
    QString text = QString::fromUtf8(csv);
    // A leading byte order mark would stay glued to the first heading, and "Položka" would then no
    // longer compare equal.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> radky;
    // Empty parts, such as the one after a closing CRLF, make no row, so the size of the result is
    // the heading plus one entry per item.
    for (const QString& radek : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QStringList pole;
        QString p;
        // The quote state starts afresh on each line, which is why a quoted field must not contain
        // a CRLF.
        bool vUvozovkach = false;
        for (int i = 0; i < radek.size(); ++i) {
            const QChar z = radek.at(i);
            if (vUvozovkach) {
                // The doubled quote has to be tested before the single one. In "a""b" the first
                // inner quote sees its twin, adds one quote and skips the second, giving a"b;
                // tested the other way round, the field would close after a.
                if (z == QLatin1Char('"') && i + 1 < radek.size() && radek.at(i + 1) == QLatin1Char('"')) {
                    p += z;
                    ++i;
                } else if (z == QLatin1Char('"')) {
                    vUvozovkach = false;
                } else {
                    p += z;
                }
            } else if (z == QLatin1Char('"')) {
                vUvozovkach = true;
            } else if (z == QLatin1Char(';')) {
                pole << p;
                p.clear();
            } else {
                p += z;
            }
        }
        // The last field has no semicolon behind it, so it is added after the loop. A line "a;"
        // therefore yields two fields, "a" and an empty one, and empty cells at the end of a row
        // keep their place.
        pole << p;
        radky << pole;
    }
    return radky;
}

} // namespace

// Tests the flowsheet from the database outwards. init() stores a small fixed data set, Filtr()
// chooses a part of it, PrehledKarty::Cti() reads that part and the model turns it into headings,
// texts, marks and tooltips. Later tests pass the same data on to the CSV, the PDF, the FHIR
// bundle, the charts and the windows. The expected texts are worked out from the rows in init(),
// so a change to one of those rows touches many tests.
class TstPrehledKarty : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;

    // The period is the whole of 2024, and measurement 104 lies one day before it, on 31 December
    // 2023, to try the lower edge. The name is "Adam Novák" for any identifier, so a test for
    // person 2 shows that rows are chosen by the identifier and not by the name.
    static TFiltrMereni Filtr(const QVariant& osoba, const QVariant& karta = QVariant(1)) {
        TFiltrMereni f;
        f.osoba = osoba;
        f.jmenoOsoby = QStringLiteral("Adam Novák");
        f.karta = karta;
        f.nazevKarty = karta.isNull() ? QStringLiteral("všechny karty") : QStringLiteral("Krev");
        f.datumOd = QDate(2024, 1, 1);
        f.datumDo = QDate(2024, 12, 31);
        return f;
    }

private slots:
    // Two persons; the card "Krev" with Albumin (never measured), Hemoglobin 120-160 and Zinek
    // without a range; "Moč" with pH 5-7. The first person's three measurements of 2024 (the
    // second Hemoglobin with a range of its own, 100-140) and one of 2023; the second person's one.
    void init() {
        // QtTest calls init() before each test function and before each of its data rows, so every
        // run starts on a new sandbox and database and cannot see what an earlier one changed.
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        // The order matters: the database file is prepared, the connection is pointed at it, and
        // only then is it opened, because the statements below run over that connection.
        Databaze::Nastav({m_s->CestaSpojeni(), QStringLiteral("sysdba"), m_s->HesloDB()});
        Databaze::Pripoj();
        // Parents come before children, so no value names a measurement or an item that is not
        // stored yet. The identifiers are fixed to keep the rows easy to trace. Zinek has limits 0
        // and 0, which the tests expect to be treated as no range at all.
        for (const char* sql :
             {"INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (1, 'Adam Novák', 'A')",
              "INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (2, 'Božena Malá', 'A')",
              "INSERT INTO karta (id_karta, nazev, aktivni) VALUES (1, 'Krev', 'A')",
              "INSERT INTO karta (id_karta, nazev, aktivni) VALUES (2, 'Moč', 'A')",
              "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
              "VALUES (10, 1, 'Albumin', 35, 50, 'A')",
              "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
              "VALUES (11, 1, 'Hemoglobin', 120, 160, 'A')",
              "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
              "VALUES (12, 1, 'Zinek', 0, 0, 'A')",
              "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
              "VALUES (21, 2, 'pH', 5, 7, 'A')",
              "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) "
              "VALUES (101, 1, '2024-01-10', '08:00:00', 'ráno')",
              "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) "
              "VALUES (102, 1, '2024-03-05', '09:30:00', NULL)",
              "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) "
              "VALUES (103, 1, '2024-07-14', '07:19:00', NULL)",
              "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) "
              "VALUES (104, 1, '2023-12-31', '10:00:00', 'loni')",
              "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) "
              "VALUES (201, 2, '2024-02-01', '07:00:00', 'jiná osoba')",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (1, 101, 11, 110)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (2, 101, 21, 6)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota, norma_dolni, norma_horni) "
              "VALUES (3, 102, 11, 150, 100, 140)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (4, 102, 12, 5)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (5, 103, 11, 112)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (6, 103, 21, 8)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (7, 104, 11, 100)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (8, 201, 11, 90)",
              "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (9, 201, 12, 7)"})
            Proved(QString::fromUtf8(sql));
    }

    void cleanup() {
        // The connection is closed before reset() destroys the sandbox, so the database is not
        // taken away while it is still open.
        Databaze::Odpoj();
        m_s.reset();
    }

    // Rows are the card's items (also one never measured), columns the person's measurements of
    // the period with a value of the card, newest first, then "Změna".
    void rozvrzeni() {
        TPrehledKartyModel model;
        // The tester is attached before any data arrive, so it also checks the signals and indexes
        // of the model while NastavData() fills it and while the order is switched below. A broken
        // rule fails the test at once.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.NastavData(PrehledKarty::Cti(Filtr(1)));
        QStringList radky;
        for (int r = 0; r < model.rowCount(); ++r)
            radky << model.headerData(r, Qt::Vertical).toString();
        // Albumin has no value anywhere and still gets its row, and Zinek, stored with 0 and 0,
        // shows no range in its heading.
        QCOMPARE(radky, (QStringList{"Albumin (35 - 50)", "Hemoglobin (120 - 160)", "Zinek"}));
        QStringList sloupce;
        for (int c = 0; c < model.columnCount(); ++c)
            sloupce << model.headerData(c, Qt::Horizontal).toString();
        // Measurement 104 is dropped by the period and 201 by the person, which leaves 103, 102
        // and 101. Each heading carries the date and the time on two lines.
        QCOMPARE(sloupce, (QStringList{"14.07.24\n07:19", "05.03.24\n09:30", "10.01.24\n08:00", "Změna"}));
        // Turning the order round moves the measurements only; the change column stays last, at
        // index 3.
        model.NastavNejnovejsiPrvni(false);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("10.01.24\n08:00"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("14.07.24\n07:19"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Změna"));
    }

    void bunky_data() {
        // Row numbers follow the items by name: 0 Albumin, 1 Hemoglobin, 2 Zinek. Columns run from
        // the newest: 0 is 14 July, 1 is 5 March, 2 is 10 January and 3 is the change.
        QTest::addColumn<int>("radek");
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("namalovano");
        QTest::addColumn<int>("poloha");
        QTest::addColumn<QString>("nahlas");
        // The positions are kept as int so that the same column can also hold -1, the sign for a
        // cell that has no position.
        const int v = int(Norma::TPoloha::VNorme), pod = int(Norma::TPoloha::PodNormou),
                  nad = int(Norma::TPoloha::NadNormou);
        QTest::newRow("pod normou") << 1 << 0 << "112"
                                    << "↓ 112" << pod << "Hemoglobin, 14.07.24 07:19: 112 pod normou";
        // 150 lies inside the item's 120-160, but its own range 100-140 judges it
        QTest::newRow("vlastní norma") << 1 << 1 << "150"
                                       << "↑ 150" << nad << "Hemoglobin, 05.03.24 09:30: 150 nad normou";
        // Were 0 and 0 taken for a real range, 5 would be marked as too high. A measured value
        // without a range is expected to count as within it, not as having no position.
        QTest::newRow("bez normy") << 2 << 1 << "5"
                                   << "5" << v << "Zinek, 05.03.24 09:30: 5";
        // The column exists because Hemoglobin was measured that day; Zinek was not, so its cell
        // is empty but is still read aloud with words.
        QTest::newRow("neměřeno") << 2 << 0 << ""
                                  << "" << -1 << "Zinek, 14.07.24 07:19: neměřeno";
        QTest::newRow("nikdy neměřeno") << 0 << 2 << ""
                                        << "" << -1 << "Albumin, 10.01.24 08:00: neměřeno";
        // The two latest values are 150 and 112: 112 - 150 = -38, and -38 / 150 is -25.3 %. For
        // the screen reader the arrow is replaced by the word "klesá".
        QTest::newRow("změna") << 1 << 3 << "↘ -38 (-25,3 %)"
                               << "↘ -38 (-25,3 %)" << -1 << "Hemoglobin, změna: -38 (-25,3 %), klesá";
        // Zinek has a single value in the period, so there is nothing to compare. The cell is
        // blank, while the spoken text gives the reason.
        QTest::newRow("jediná hodnota") << 2 << 3 << ""
                                        << "" << -1 << "Zinek, změna: bez změny, méně než dvě hodnoty";
    }

    void bunky() {
        QFETCH(int, radek);
        QFETCH(int, sloupec);
        QFETCH(QString, text);
        QFETCH(QString, namalovano);
        QFETCH(int, poloha);
        QFETCH(QString, nahlas);
        TPrehledKartyModel model;
        model.NastavData(PrehledKarty::Cti(Filtr(1)));
        const QModelIndex i = model.index(radek, sloupec);
        QCOMPARE(i.data().toString(), text);
        QCOMPARE(model.TextBunky(i), namalovano);
        const QVariant p = i.data(TPrehledKartyModel::PolohaRole);
        // toInt() on an invalid QVariant returns 0, which could pass for a real position, so a
        // missing role is turned into -1 first.
        QCOMPARE(p.isValid() ? p.toInt() : -1, poloha);
        // the tint goes with the mark
        QCOMPARE(i.data(Qt::BackgroundRole).isValid(),
                 poloha == int(Norma::TPoloha::PodNormou) || poloha == int(Norma::TPoloha::NadNormou));
        QCOMPARE(i.data(Qt::AccessibleTextRole).toString(), nahlas);
    }

    // The tooltip gives the exact value, the range that judged it and the measurement's note.
    void tipy() {
        TPrehledKartyModel model;
        model.NastavData(PrehledKarty::Cti(Filtr(1)));
        // The value is given to four decimals and the year in full, unlike in the cell. "(z
        // reportu)" marks a range that came with the value, and there is no note line because
        // measurement 102 has a NULL note.
        QCOMPARE(
            model.index(1, 1).data(Qt::ToolTipRole).toString(),
            QStringLiteral("Hemoglobin, 05.03.2024 09:30\nHodnota: 150,0000, norma: 100 - 140 (z reportu), "
                           "↑ nad normou"));
        // This value has no range of its own, so the item's 120 - 160 is shown without the "(z
        // reportu)" mark, and the note of measurement 101 adds a third line.
        QCOMPARE(
            model.index(1, 2).data(Qt::ToolTipRole).toString(),
            QStringLiteral("Hemoglobin, 10.01.2024 08:00\nHodnota: 110,0000, norma: 120 - 160, ↓ pod normou\n"
                           "Poznámka: ráno"));
        QVERIFY(model.index(0, 0).data(Qt::ToolTipRole).toString().isEmpty());
    }

    // Nothing of the other person, of another year or of another card shows; every card when no
    // card is chosen, the card's name with the item.
    void jenOsobaAObdobi() {
        TPrehledKartyModel model;
        model.NastavData(PrehledKarty::Cti(Filtr(1)));
        QStringList vse;
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                vse << model.index(r, c).data().toString();
        // The list compares whole cell texts, so "7" is not found inside "112" or a percentage. 90
        // and 7 belong to the second person, 100 to the measurement of 2023.
        QVERIFY(!vse.contains(QStringLiteral("90")));
        QVERIFY(!vse.contains(QStringLiteral("7")));
        QVERIFY(!vse.contains(QStringLiteral("100")));
        QCOMPARE(model.Data().mereni.size(), 3);

        model.NastavData(PrehledKarty::Cti(Filtr(2)));
        // One measurement of the second person and the change column make two columns.
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("90"));
        QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("7"));

        model.NastavData(PrehledKarty::Cti(Filtr(1, NullInt)));
        // With no card chosen, the three items of "Krev" are followed by pH of "Moč", whose
        // heading is prefixed by its card. Its 8 from July lies above 5 - 7.
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.headerData(3, Qt::Vertical).toString(), QStringLiteral("Moč - pH (5 - 7)"));
        QCOMPARE(model.index(3, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Moč - pH, 14.07.24 07:19: 8 nad normou"));

        // Without a person there are no measurements, but the rows still come from the card, which
        // leaves three items and the change column alone.
        model.NastavData(PrehledKarty::Cti(Filtr(NullInt)));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 1);
    }

    // The change against a previous value of 0 has no percentage; no change is "→".
    void zmena_data() {
        // The values are listed from the oldest, and only the last two count: 50, 10, 5 gives 5 -
        // 10 = -5, which is -50 % of 10. After 0 the percentage is left out because it would
        // divide by zero, and a single value gives an empty text.
        QTest::addColumn<QList<double>>("hodnoty");
        QTest::addColumn<QString>("text");
        QTest::newRow("stoupá") << QList<double>{100, 112.5} << "↗ +12,5 (+12,5 %)";
        QTest::newRow("beze změny") << QList<double>{4, 4} << "→ 0 (0 %)";
        QTest::newRow("z nuly") << QList<double>{0, 3} << "↗ +3";
        QTest::newRow("poslední dvě") << QList<double>{50, 10, 5} << "↘ -5 (-50 %)";
        QTest::newRow("jedna") << QList<double>{7} << "";
    }

    void zmena() {
        QFETCH(QList<double>, hodnoty);
        QFETCH(QString, text);
        // The item is put together by hand, so the calculation is tested apart from the reading
        // and the model.
        TPolozkaKarty p;
        for (const double h : hodnoty)
            p.hodnoty << QList<THodnotaKarty>{{h, {}}};
        QCOMPARE(PrehledKarty::TextZmeny(PrehledKarty::Zmena(p)), text);
    }

    // The CSV holds what the grid shows, cell for cell, with the items' names and ranges.
    void csvJakoMrizka() {
        TPrehledKartyModel model;
        model.NastavData(PrehledKarty::Cti(Filtr(1)));
        const QList<QStringList> csv = CtiCsv(PrehledKarty::Csv(model));
        QCOMPARE(csv.size(), model.rowCount() + 1);
        // Two fields stand before the grid's own columns, so grid column c is CSV field c + 2. The
        // line break inside a column heading becomes a space, which keeps the heading record on
        // one line.
        QStringList hlavicka{QStringLiteral("Položka"), QStringLiteral("Norma")};
        for (int c = 0; c < model.columnCount(); ++c)
            hlavicka << model.headerData(c, Qt::Horizontal)
                            .toString()
                            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        QCOMPARE(csv.at(0), hlavicka);
        for (int r = 0; r < model.rowCount(); ++r) {
            // The CSV separates what the row heading joins: the bare item name in one field and
            // its range in the next. The cells are compared with TextBunky(), the painted text
            // including the arrows, not with the plain display text.
            QStringList radek{model.Data().polozky.at(r).polozka, model.NormaRadku(r)};
            for (int c = 0; c < model.columnCount(); ++c)
                radek << model.TextBunky(model.index(r, c));
            QCOMPARE(csv.at(r + 1), radek);
        }
        QCOMPARE(csv.at(2).at(2), QStringLiteral("↓ 112"));
        QCOMPARE(csv.at(2).at(5), QStringLiteral("↘ -38 (-25,3 %)"));
    }

    // The PDF: the person's report of the card, then the grid as a section of its own, with its marks.
    void pdf() {
        TPrehledKartyModel model;
        model.NastavData(PrehledKarty::Cti(Filtr(1)));
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(QStringLiteral("karta.pdf"));
        const int stran = PrehledKarty::UlozPdf(cesta, model, QDateTime(QDate(2024, 8, 1), QTime(10, 0)));
        // The page count that UlozPdf() returns has to agree with the one recorded in the finished
        // file.
        QCOMPARE(TestPomoc::InfoPdf(cesta, QStringLiteral("Pages")), QString::number(stran));
        const TestPomoc::TVystupPdf t = TestPomoc::TextPdf(cesta);
        QVERIFY2(t.ok, qPrintable(t.chyba));
        // Non-breaking spaces in the extracted text are turned into ordinary ones, as the expected
        // strings are written with those.
        const QString text = QString(t.text).replace(QChar(0xA0), u' ');
        for (const QString& nutne :
             {QStringLiteral("Krev – Hemoglobin"), QStringLiteral("Přehled karty: Adam Novák"),
              QStringLiteral("Hemoglobin (120 - 160)"), QStringLiteral("↓ 112"), QStringLiteral("↑ 150"),
              QStringLiteral("↘ -38 (-25,3 %)")})
            QVERIFY2(text.contains(nutne), qPrintable(nutne + "\n" + text));
        // the grid's page lies on its side
        const QList<QImage> stranky = TestPomoc::StrankyPdf(cesta);
        QCOMPARE(stranky.size(), stran);
        // The orientation changes within one document: the report starts upright and the last
        // page, with the grid, is wider than it is high.
        QVERIFY(stranky.first().height() > stranky.first().width());
        QVERIFY(stranky.last().width() > stranky.last().height());
    }

    // Opened by the command of the ribbon (the overview first, when it is not open) and by the
    // overview's button, for the overview's person, card and period as last filtered; F1 leads to
    // its section of the help.
    void otevreni() {
        // Spust() starts the program, which opens its own connection to the database, so the one
        // opened in init() is closed first.
        Databaze::Odpoj();
        TFormHlavni* h = m_s->Spust();
        QVERIFY(h->actPrehled_Karty->isEnabled());
        h->actPrehled_Karty->trigger();
        auto* prehled = h->NajdiOkno<TFormMereniPrehled>();
        QVERIFY(prehled);
        // Collects the flowsheet windows anew at each call. Creation order keeps at(0) and at(1)
        // the first and second one opened, whichever window is in front.
        const auto karty = [h] {
            QList<TFormPrehledKarty*> k;
            for (QMdiSubWindow* o : h->MdiArea()->subWindowList(QMdiArea::CreationOrder))
                if (auto* f = qobject_cast<TFormPrehledKarty*>(o->widget()))
                    k << f;
            return k;
        };
        QCOMPARE(karty().size(), 1);
        QCOMPARE(karty().at(0)->Model()->Data().filtr.osoba, prehled->Data().Filtr().osoba);
        QCOMPARE(karty().at(0)->Model()->Data().filtr.datumOd, prehled->Data().Filtr().datumOd);
        QCOMPARE(h->MdiArea()->activeSubWindow()->widget(), karty().at(0));

        // every measurement of the first person, every card
        prehled->cbObdobi->setCurrentIndex(3);
        prehled->cbObdobiChange(3);
        QTest::mouseClick(prehled->btnPrehledKarty, Qt::LeftButton);
        // The button opens a second flowsheet instead of reusing the first.
        QCOMPARE(karty().size(), 2);
        const TPrehledKartyModel* model = karty().at(1)->Model();
        QCOMPARE(model->Data().filtr.osoba.toInt(), 1);
        // Four rows are the items of both cards. Five columns are the four measurements of the
        // first person, the one of 2023 included, and the change; so column 3 is the oldest, with
        // Hemoglobin 100.
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->columnCount(), 5);
        QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("100"));

        QCOMPARE(Napoveda::CilOkna(QStringLiteral("TFormPrehledKarty")), QStringLiteral("kapitola-5.8"));
        QCOMPARE(Napoveda::CilOkna(QStringLiteral("TFormGrafPolozek")), QStringLiteral("kapitola-5.8"));
        m_s->Zavri();
    }

    // The chart's shape of an item: newest first, a value's own range kept.
    void polozkaProGraf() {
        const TDataKarty data = PrehledKarty::Cti(Filtr(1));
        // The second argument is the row of the item in the data, here 1 for Hemoglobin.
        const TPolozkaVysledku p = PrehledKarty::Polozka(data, 1);
        QCOMPARE(p.polozka, QStringLiteral("Hemoglobin"));
        QCOMPARE(p.hodnoty.size(), 3);
        QCOMPARE(p.hodnoty.at(0).hodnota, 112.0);
        QCOMPARE(p.hodnoty.at(2).datum, QDate(2024, 1, 10));
        // The flag for a range of its own has to survive the conversion, because the position
        // depends on it: 150 is above 100 - 140 but would be within the item's 120 - 160.
        QVERIFY(p.hodnoty.at(1).meze.vlastni);
        QCOMPARE(p.Poloha(p.hodnoty.at(1)), Norma::TPoloha::NadNormou);
    }

    // The window: the items stay as row headings, a screen reader reads the cell with its words,
    // the chosen rows go to the charts.
    void okno() {
        TFormPrehledKarty f;
        f.Nacti(Filtr(1));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.tblPrehled->verticalHeader()->isVisible());
        QCOMPARE(f.tblPrehled->model(), f.Model());
        QAccessibleInterface* tabulka = QAccessible::queryAccessibleInterface(f.tblPrehled);
        QVERIFY(tabulka && tabulka->tableInterface());
        // cellAt() counts without the headings, so 1, 0 is the same cell as in the model:
        // Hemoglobin on 14 July. The interface belongs to Qt and must not be deleted here.
        QAccessibleInterface* bunka = tabulka->tableInterface()->cellAt(1, 0);
        QVERIFY(bunka);
        QCOMPARE(bunka->text(QAccessible::Name),
                 QStringLiteral("Hemoglobin, 14.07.24 07:19: 112 pod normou"));
        // the arrow keys move through the cells
        f.tblPrehled->setFocus();
        f.tblPrehled->setCurrentIndex(f.Model()->index(0, 0));
        QTest::keyClick(f.tblPrehled, Qt::Key_Down);
        QTest::keyClick(f.tblPrehled, Qt::Key_Right);
        QCOMPARE(f.tblPrehled->currentIndex(), f.Model()->index(1, 1));

        // Select adds to the selection instead of replacing it. VybraneRadky() turns the selected
        // cells into row numbers, expected in ascending order and each named once.
        f.tblPrehled->selectionModel()->select(f.Model()->index(1, 0), QItemSelectionModel::Select);
        f.tblPrehled->selectionModel()->select(f.Model()->index(2, 1), QItemSelectionModel::Select);
        QCOMPARE(f.VybraneRadky(), (QList<int>{1, 2}));
        // The test takes over the returned chart window, and the unique_ptr deletes it at the end.
        std::unique_ptr<TFormGrafPolozek> graf(f.GrafPolozek());
        QVERIFY(graf);
        QCOMPARE(graf->Grafy().size(), 2);
    }

    // "Do FHIR" writes the window's person, card and period as a bundle: the other person, the
    // other card and the other year stay out; a value keeps the range it was reported with.
    void fhir() {
        TFormPrehledKarty f;
        f.Nacti(Filtr(1));
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(QStringLiteral("karta.json"));
        TestPomoc::TOdpovedDialogu odpoved;
        // The answer to the file dialog is prepared before the click, since the click does not
        // return until the dialog has been answered.
        odpoved.Vyber(cesta);
        {
            // The catcher of message boxes lives only for this block, so it holds just the texts
            // that the click produced: exactly one, naming the saved file.
            const TestPomoc::TZachytavacBoxu boxy;
            f.btnFhir->click();
            QCOMPARE(
                boxy.Texty(),
                QStringList{QStringLiteral("Uloženo do souboru %1").arg(QDir::toNativeSeparators(cesta))});
        }
        QVERIFY(QFileInfo::exists(cesta));
        const TDataZdroje data = Fhir::NactiSoubor(cesta);
        QCOMPARE(data.odmitnute.size(), 0);
        QStringList videno;
        for (const TMereniZdroje& m : data.mereni) {
            QCOMPARE(m.osoba, QStringLiteral("Adam Novák"));
            // Each value becomes one line of text, with -1 for a missing limit. Zinek, without a
            // range, therefore reads "-1--1": minus one, the dash, minus one.
            for (const THodnotaZdroje& h : m.hodnoty)
                videno << QStringLiteral("%1 %2 %3 %4 %5-%6")
                              .arg(m.datum.toString(Qt::ISODate), h.karta, h.polozka)
                              .arg(h.hodnota)
                              .arg(h.dolni.value_or(-1))
                              .arg(h.horni.value_or(-1));
        }
        // Sorting makes the comparison independent of the order in the bundle; ISO dates at the
        // start put the lines in time order.
        videno.sort();
        QCOMPARE(videno, (QStringList{QStringLiteral("2024-01-10 Krev Hemoglobin 110 120-160"),
                                      QStringLiteral("2024-03-05 Krev Hemoglobin 150 100-140"),
                                      QStringLiteral("2024-03-05 Krev Zinek 5 -1--1"),
                                      QStringLiteral("2024-07-14 Krev Hemoglobin 112 120-160")}));
    }

    // One chart per item over the same span of time, each with its own scale and band; the values
    // out of range in series of their own; the points placed by date and time.
    void grafPolozek() {
        const TDataKarty data = PrehledKarty::Cti(Filtr(1));
        TFormGrafPolozek f;
        f.NastavPolozky({PrehledKarty::Polozka(data, 1), PrehledKarty::Polozka(data, 2)},
                        QStringLiteral("Adam"));
        const QList<QChart*> grafy = f.Grafy();
        QCOMPARE(grafy.size(), 2);
        QCOMPARE(grafy.at(0)->title(), QStringLiteral("Hemoglobin (120 - 160)"));
        QCOMPARE(grafy.at(1)->title(), QStringLiteral("Zinek"));
        // Both charts must have exactly the window's common span, although Zinek has one value
        // only; otherwise the same day would lie at different places in charts shown together.
        for (QChart* g : grafy) {
            auto* osaX = qobject_cast<QDateTimeAxis*>(g->axes(Qt::Horizontal).value(0));
            QVERIFY(osaX);
            QCOMPARE(osaX->min(), f.Od());
            QCOMPARE(osaX->max(), f.Do());
        }
        QVERIFY(f.Od() < QDateTime(QDate(2024, 1, 10), QTime(8, 0)));
        QVERIFY(f.Do() > QDateTime(QDate(2024, 7, 14), QTime(7, 19)));

        // Finds a series by its object name and returns nullptr when the chart has none;
        // qobject_cast passes a null pointer through, so the checks below still work.
        const auto serie = [](QChart* g, const QString& jmeno) -> QAbstractSeries* {
            for (QAbstractSeries* s : g->series())
                if (s->objectName() == jmeno)
                    return s;
            return nullptr;
        };
        // Hemoglobin: the band of 120-160, its own scale over the values and the range
        auto* pas = qobject_cast<QAreaSeries*>(serie(grafy.at(0), QStringLiteral("norma")));
        QVERIFY(pas);
        QCOMPARE(pas->upperSeries()->at(0).y(), 160.0);
        QCOMPARE(pas->lowerSeries()->at(0).y(), 120.0);
        auto* osaY = qobject_cast<QValueAxis*>(grafy.at(0)->axes(Qt::Vertical).value(0));
        // The scale has to reach from the lowest value, 110, which is below the range, up to the
        // upper limit of 160, which is above all the values.
        QVERIFY(osaY->min() <= 110 && osaY->max() >= 160);
        auto* osaY2 = qobject_cast<QValueAxis*>(grafy.at(1)->axes(Qt::Vertical).value(0));
        // Zinek's only value is 5. A scale shared with Hemoglobin would go beyond 100 and flatten
        // it.
        QVERIFY(osaY2->max() < 100);
        QVERIFY(!serie(grafy.at(1), QStringLiteral("norma")));

        auto* hodnoty = qobject_cast<QLineSeries*>(serie(grafy.at(0), QStringLiteral("hodnoty")));
        QVERIFY(hodnoty);
        QCOMPARE(hodnoty->count(), 3);
        // Here the points run from the oldest, although Polozka() delivers the values newest
        // first. The x of a point is in milliseconds since the epoch, the unit of QDateTimeAxis.
        const QList<QDateTime> kdy{QDateTime(QDate(2024, 1, 10), QTime(8, 0)),
                                   QDateTime(QDate(2024, 3, 5), QTime(9, 30)),
                                   QDateTime(QDate(2024, 7, 14), QTime(7, 19))};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(qint64(hodnoty->at(i).x()), kdy.at(i).toMSecsSinceEpoch());
        QCOMPARE(hodnoty->at(0).y(), 110.0);
        auto* pod = qobject_cast<QScatterSeries*>(serie(grafy.at(0), QStringLiteral("pod_normou")));
        auto* nad = qobject_cast<QScatterSeries*>(serie(grafy.at(0), QStringLiteral("nad_normou")));
        // The marked points coincide with points of the line: 110 and 112 are both below 120.
        QCOMPARE(pod->points(), (QList<QPointF>{hodnoty->at(0), hodnoty->at(2)}));
        // judged by its own range 100-140
        QCOMPARE(nad->points(), (QList<QPointF>{hodnoty->at(1)}));
    }

    // The time axis places the points by date and time (evenly spaced stays the default), with
    // round dates as labels; switching moves the points already there, and back.
    void casovaOsa() {
        QStringList chybi;
        // The settings are loaded because the choice of the axis is kept in them and passed on to
        // the next chart window, which the end of this test checks.
        QVERIFY(Nastaveni::Nacti(CestaKnihovny(m_s->AppDir(), QStringLiteral("cfgstore")), chybi));
        // A failed QCOMPARE or QVERIFY returns from the function at once, so the settings are
        // released in a destructor and not by a last statement that might be skipped.
        struct TUvolni {
            ~TUvolni() {
                QString chyba;
                Nastaveni::Uvolni(chyba);
            }
        } uvolni;
        TFormGraf f;
        f.PripravGraf(QStringLiteral("Krev"), QStringLiteral("Hemoglobin"), QStringLiteral("Adam"), 120, 160);
        QVERIFY(!f.chkCasovaOsa()->isChecked());
        const QList<QDateTime> kdy{QDateTime(QDate(2024, 1, 1), QTime(12, 0)),
                                   QDateTime(QDate(2024, 1, 2), QTime(12, 0)),
                                   QDateTime(QDate(2024, 3, 1), QTime(0, 0))};
        // The first argument, 1 to 3, is the even position that comes back as x while the time
        // axis is off. The values are 130, 131 and 132.
        for (int i = 0; i < kdy.size(); ++i)
            f.PridejHodnotu(i + 1, 130 + i, kdy.at(i).date(), kdy.at(i).time());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        TTrendGraf* g = f.cht1();
        const auto xy = [g] {
            QList<double> x;
            for (const QPointF& b : g->BodySerie(0))
                x << b.x();
            return x;
        };
        QCOMPARE(xy(), (QList<double>{1, 2, 3}));
        QCOMPARE(g->Popisky(), (QStringList{"01.01.24", "02.01.24", "01.03.24"}));

        f.chkCasovaOsa()->setChecked(true);
        QVERIFY(g->CasovaOsa());
        const QList<double> x = xy();
        QCOMPARE(x.size(), 3);
        // On the time axis x is a number of days counted from 30 December 1899, with the time as a
        // fraction, so noon adds 0.5.
        QCOMPARE(x.at(0), double(QDate(1899, 12, 30).daysTo(QDate(2024, 1, 1))) + 0.5);
        QCOMPARE(x.at(1) - x.at(0), 1.0);
        // From 2 January to 1 March 2024 there are 59 days, and going from noon to midnight takes
        // off half a day.
        QCOMPARE(x.at(2) - x.at(1), 58.5); // 2024 is a leap year
        // the limits and values move with their points
        QCOMPARE(g->BodySerie(1).at(2), QPointF(x.at(2), 120));
        QCOMPARE(g->BodySerie(0).at(2).y(), 132.0);
        QCoreApplication::processEvents();
        // A label may be a day, such as 01.02.24, or a month, such as 02/2024. The month is given
        // a first day only so that QDate can parse it.
        const QStringList popisky = g->OsaX()->categoriesLabels();
        QVERIFY(!popisky.isEmpty());
        for (const QString& p : popisky)
            QVERIFY2(QDate::fromString(p, QStringLiteral("dd.MM.yy")).isValid() ||
                         QDate::fromString(QStringLiteral("01/") + p, QStringLiteral("dd/MM/yyyy")).isValid(),
                     qPrintable(p));
        QVERIFY(g->OsaX()->min() < x.at(0) && g->OsaX()->max() > x.at(2));

        // kept for the next chart
        TFormGraf dalsi;
        // The new window is never told about the choice; it has to take it from the settings that
        // the first window changed.
        QVERIFY(dalsi.chkCasovaOsa()->isChecked());
        QVERIFY(dalsi.cht1()->CasovaOsa());
        f.chkCasovaOsa()->setChecked(false);
        QCOMPARE(xy(), (QList<double>{1, 2, 3}));
    }
};

QTEST_MAIN(TstPrehledKarty)
#include "tst_prehledkarty.moc"
