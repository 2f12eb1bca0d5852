// Helpers of the main window shared by the register dialogs and the overview grids: identifier
// read-back, uniqueness and entry checks, banded grid rows and display formats.
#include "DateEdit.h"
#include "DialogRegistru.h"
#include "Formaty.h"
#include "MrizkaDelegat.h"
#include "MrizkaModel.h"
#include "Mujedit.h"
#include "Sandbox.h"
#include "UHlavni.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QStandardItemModel>
#include <QTest>

namespace {
constexpr auto Osoby = Evidence::TRegistr::Osoba;

// Exposes the delegate's style option to the test.
class TDelegat : public TMrizkaDelegat {
public:
    using TMrizkaDelegat::TMrizkaDelegat;
    // The palette and the selected flag are filled in first, as a view would do it, because
    // initStyleOption reads the option it is given and adds the data of the index. It is protected
    // in the base class, so the test can reach it only through this subclass. No other state flag
    // is set.
    QStyleOptionViewItem Volba(const QModelIndex& index, bool vybrany) const {
        QStyleOptionViewItem o;
        o.palette = QApplication::palette();
        if (vybrany)
            o.state |= QStyle::State_Selected;
        initStyleOption(&o, index);
        return o;
    }
};
} // namespace

// The uniqueness and entry checks run against a real database and record their messages in the
// sandbox, so a test judges the return value together with the whole list of messages. The format,
// conversion and banding tests call their helpers directly and use neither the database nor the
// messages.
class TstPomocne : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_sb;
    TFormHlavni* m_hlavni = nullptr;

private slots:
    // Qt Test calls this before every test and again before every row of a data-driven one, so no
    // row sees persons or messages left by another. The messages are cleared after Spust(), since
    // the tests compare the complete list and anything shown at the start would be counted.
    void init() {
        m_sb = std::make_unique<TSandbox>();
        m_sb->PripravDatabazi();
        m_hlavni = m_sb->Spust();
        m_sb->Zpravy().Vymaz();
    }
    void cleanup() { m_sb.reset(); }

    // The result tells whether a row other than the given one has the name, and inactive rows
    // count too. With Jana's own identifier her name gives 0, so saving her unchanged is allowed;
    // with -1, for a person not stored yet, no row is excepted and the same name gives 1.
    void kontrolaJedinecnosti() {
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Petr', 'N')"));
        const int jana =
            Dotaz(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = 'Jana'")).at(0).at(0).toInt();
        QCOMPARE(TDialogRegistru::KontrolaJedinecnosti(Osoby, QStringLiteral("Jana"), jana), 0); // own row
        QCOMPARE(TDialogRegistru::KontrolaJedinecnosti(Osoby, QStringLiteral("Petr"), jana),
                 1); // other, inactive
        QCOMPARE(TDialogRegistru::KontrolaJedinecnosti(Osoby, QStringLiteral("Jana"), -1), 1); // new row
        QCOMPARE(TDialogRegistru::KontrolaJedinecnosti(Osoby, QStringLiteral("Eva"), -1), 0);
        QVERIFY(m_sb->Zpravy().Zpravy().isEmpty());
    }

    // A check that could not run returns -1, distinct from both 0 (free) and 1 (taken), so a
    // caller must not read the result as a plain yes or no.
    void kontrolaJedinecnostiChyba() {
        // The statement names a column the table no longer has.
        Proved(QStringLiteral("ALTER TABLE osoba ALTER COLUMN jmeno TO neni"));
        // The wait cursor is set as if the check were called in the middle of a longer operation.
        // overrideCursor() is null only when the whole stack of cursors is empty, so the failing
        // check must have taken this one off.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCOMPARE(TDialogRegistru::KontrolaJedinecnosti(Osoby, QStringLiteral("Jana"), -1), -1);
        QVERIFY(!QApplication::overrideCursor());
        const auto z = m_sb->Zpravy().Zpravy();
        QCOMPARE(z.size(), 2);
        QCOMPARE(z[0].titulek, QStringLiteral("Upozornění"));
        QCOMPARE(z[0].text, QStringLiteral("Nepodařilo se zkontrolovat jedinečnost údaje."));
        QCOMPARE(z[1].titulek, QStringLiteral("Upozornění"));
        // The engine folds unquoted identifiers to upper case, hence JMENO although the statements
        // here write jmeno.
        QVERIFY2(z[1].text.contains(QStringLiteral("JMENO")), qPrintable(z[1].text));
        // The last word of the message is taken; toInt() gives 0 for anything that is not a
        // number, so a nonzero result proves that the text ends with a code.
        QVERIFY(z[1].text.section(u' ', -1).toInt() != 0); // the engine's error code
        // The next check runs as usual.
        Proved(QStringLiteral("ALTER TABLE osoba ALTER COLUMN neni TO jmeno"));
        // This test stores no person, so 0 is the right answer once the column has its name back;
        // another -1 would mean that the failure had outlived its statement.
        QCOMPARE(TDialogRegistru::KontrolaJedinecnosti(Osoby, QStringLiteral("Jana"), -1), 0);
    }

    // The column "potom" is the field's text after the check: the field is trimmed even when the
    // entry is refused, so three spaces become an empty text.
    void kontrolaMujEdit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("vysledek");
        QTest::addColumn<QString>("potom");
        QTest::newRow("prázdné") << "" << false << "";
        QTest::newRow("mezery") << "   " << false << "";
        // QString::trimmed() would keep the character \x01, as it is not white space; this row
        // requires control characters to count as blank too.
        QTest::newRow("tabulátor a řídicí znaky") << "\t\x01 " << false << "";
        QTest::newRow("slovo v mezerách") << "  Jana Nová \t" << true << "Jana Nová";
        QTest::newRow("slovo") << "Jana" << true << "Jana";
    }
    void kontrolaMujEdit() {
        QFETCH(QString, text);
        QFETCH(bool, vysledek);
        QFETCH(QString, potom);
        QWidget okno;
        auto* me = new TMujEdit(&okno);
        // This second field takes the focus first, so finding the focus in the checked field later
        // proves that the refusal moved it there.
        auto* jiny = new TMujEdit(&okno);
        okno.show();
        // A widget reports hasFocus() only inside the active window, so the window is activated
        // before any focus is set.
        QApplication::setActiveWindow(&okno);
        jiny->setFocus();
        me->setText(text);
        QCOMPARE(TDialogRegistru::KontrolaMujEdit(me), vysledek);
        QCOMPARE(me->text(), potom);
        const QStringList texty = m_sb->Zpravy().Texty();
        QCOMPARE(texty, vysledek ? QStringList() : QStringList{QStringLiteral("Položka musí být zadána")});
        if (!vysledek) {
            QCOMPARE(m_sb->Zpravy().Zpravy()[0].druh, QStringLiteral("I"));
            QCOMPARE(m_sb->Zpravy().Zpravy()[0].titulek, QStringLiteral("Informace"));
            // The focus may arrive only after events are processed, so the condition is retried
            // instead of being tested once.
            QTRY_VERIFY(me->hasFocus());
        }
    }

    // The texts are ten characters long, with blanks where digits of the year are missing. One or
    // two digits are completed and accepted, three are refused, and a completed year does not
    // excuse an impossible day: 31.04.24 still fails.
    void kontrolaDatum_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("vysledek");
        QTest::newRow("nedotčené") << "" << false;
        QTest::newRow("31. dubna") << "31.04.2024" << false;
        QTest::newRow("29. února běžného roku") << "29.02.2023" << false;
        QTest::newRow("bez roku") << "12.05.    " << false;
        QTest::newRow("platné") << "30.04.2024" << true;
        QTest::newRow("přestupný rok") << "29.02.2024" << true;
        // A year of one or two digits gets its century.
        QTest::newRow("dvouciferný rok") << "01.02.20  " << true;
        QTest::newRow("jednociferný rok") << "01.02.5   " << true;
        QTest::newRow("dvouciferný rok, 31. dubna") << "31.04.24  " << false;
        QTest::newRow("trojciferný rok") << "01.02.202 " << false;
    }
    void kontrolaDatum() {
        QFETCH(QString, text);
        QFETCH(bool, vysledek);
        QWidget okno;
        auto* de = new TDateEdit(&okno);
        okno.show();
        de->SetText(text);
        // The expected text is read back from the field, which may show a text differently from
        // how it was set. Unlike the check of a text field, this one must not rewrite the entry,
        // even when it accepts a short year.
        const QString pred = de->Text();
        QCOMPARE(TDialogRegistru::KontrolaDatum(de), vysledek);
        QCOMPARE(de->Text(), pred);
        QCOMPARE(m_sb->Zpravy().Texty(),
                 vysledek ? QStringList() : QStringList{QStringLiteral("Položka musí být zadána")});
    }

    void formaty_data() {
        QTest::addColumn<QVariant>("hodnota");
        QTest::addColumn<QString>("desetiny");
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("datum");
        // Only the group separator follows the system's locale; the decimal comma is written into
        // the expected texts, so 1000 is expected as "1", separator, "000" and 2.5 as "2,5".
        const QString g = QLocale::system().groupSeparator();
        QTest::newRow("null") << QVariant() << ""
                              << ""
                              << "";
        QTest::newRow("null double") << QVariant(QMetaType::fromType<double>()) << ""
                                     << ""
                                     << "";
        QTest::newRow("celé") << QVariant(2.0) << "2"
                              << ""
                              << "";
        QTest::newRow("desetina") << QVariant(2.5) << "2,5"
                                  << ""
                                  << "";
        QTest::newRow("tisíc") << QVariant(1000.0) << "1" + g + "000"
                               << ""
                               << "";
        QTest::newRow("čtyři desetiny") << QVariant(0.1234) << "0,1234"
                                        << ""
                                        << "";
        QTest::newRow("zaokrouhlení na čtyři") << QVariant(0.12346) << "0,1235"
                                               << ""
                                               << "";
        QTest::newRow("záporná") << QVariant(-12345.5) << "-12" + g + "345,5"
                                 << ""
                                 << "";
        QTest::newRow("nula") << QVariant(0.0) << "0"
                              << ""
                              << "";
        // Seconds are cut, not rounded: 07:05:59 shows as 07:05.
        QTest::newRow("čas") << QVariant(QTime(7, 5, 59)) << ""
                             << "07:05"
                             << "";
        QTest::newRow("datum") << QVariant(QDate(2024, 3, 9)) << ""
                               << ""
                               << "09.03.24";
        QTest::newRow("datum a čas") << QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 1))) << ""
                                     << "23:01"
                                     << "31.12.99";
    }
    void formaty() {
        QFETCH(QVariant, hodnota);
        QFETCH(QString, desetiny);
        QFETCH(QString, cas);
        QFETCH(QString, datum);
        // The two conditions overlap only for the untyped null, which goes through all three
        // formatters. A double, null or not, is checked as a number only, and a time or date never
        // as a number, so the other expected texts in those rows are not compared.
        if (hodnota.typeId() == QMetaType::Double || hodnota.isNull())
            QCOMPARE(TMrizkaDelegat::FormatujDesetiny(hodnota), desetiny);
        if (hodnota.typeId() != QMetaType::Double) {
            QCOMPARE(TMrizkaDelegat::FormatujCas(hodnota), cas);
            QCOMPARE(TMrizkaDelegat::FormatujDatum(hodnota), datum);
        }
    }

    // Entry is stricter than display: the group separator that FormatujDesetiny writes into 1000
    // is refused here, and so is "inf", which Qt's own conversion would take as a number. The
    // value in a refused row is a filler and is not compared.
    void prevedCislo_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("cislo");
        QTest::newRow("čárka") << "0,5" << true << 0.5;
        QTest::newRow("celé") << "12" << true << 12.0;
        QTest::newRow("tečka") << "0.5" << false << 0.0;
        QTest::newRow("oddělovač tisíců") << "1" + QLocale::system().groupSeparator() + "000" << false << 0.0;
        QTest::newRow("písmena") << "abc" << false << 0.0;
        QTest::newRow("nekonečno") << "inf" << false << 0.0;
        QTest::newRow("prázdné") << "" << false << 0.0;
    }
    void prevedCislo() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, cislo);
        double d = -1;
        QCOMPARE(Formaty::PrevedCislo(text, d), ok);
        if (ok)
            QCOMPARE(d, cislo);
    }

    // An invalid QTime as the expected time means that the text must be refused, so one column
    // carries both the verdict and the value. The text needs all three parts, while a blank left
    // by the mask beside a single digit is ignored: "8 :05:00" is 8:05.
    void prevedCas_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("cas");
        QTest::newRow("hh:mm:ss") << "07:05:00" << QTime(7, 5);
        QTest::newRow("jednomístná hodina z masky") << "8 :05:00" << QTime(8, 5);
        QTest::newRow("23:59") << "23:59:00" << QTime(23, 59);
        QTest::newRow("prázdná maska") << "  :  :00" << QTime();
        QTest::newRow("hodina 24") << "24:00:00" << QTime();
        QTest::newRow("minuta 60") << "10:60:00" << QTime();
        QTest::newRow("bez minut") << "10:00" << QTime();
        QTest::newRow("písmeno") << "1a:00:00" << QTime();
    }
    void prevedCas() {
        QFETCH(QString, text);
        QFETCH(QTime, cas);
        QTime t;
        QCOMPARE(Formaty::PrevedCas(text, t), cas.isValid());
        if (cas.isValid())
            QCOMPARE(t, cas);
    }

    void pruhovani() {
        QStandardItemModel model(4, 2);
        for (int r = 0; r < 4; ++r) {
            model.setItem(r, 0, new QStandardItem(QString::number(r)));
            model.setData(model.index(r, 1), 1000.5);
        }
        model.setHorizontalHeaderLabels({QStringLiteral("n"), QStringLiteral("hodnota")});
        // The grid's model gives the display text and the alignment of a column.
        TMrizkaModel mrizka;
        // The delegate is given indexes of this model, not of the source, because the column
        // settings, and with them the formatter and alignment, are applied here.
        mrizka.setSourceModel(&model);
        mrizka.NastavSloupce({{QStringLiteral("n"), QStringLiteral("N"), 40},
                              {QStringLiteral("hodnota"), QStringLiteral("Hodnota"), 60,
                               Qt::AlignRight | Qt::AlignVCenter, &TMrizkaDelegat::FormatujDesetiny}});
        TDelegat d(nullptr);
        const QPalette p = QApplication::palette();

        // Record 1 (row 0) and 3 are banded, 2 and 4 keep the grid's look.
        const QStyleOptionViewItem lichy = d.Volba(mrizka.index(0, 0), false);
        QCOMPARE(lichy.backgroundBrush.color(), p.color(QPalette::Active, QPalette::Button));
        QCOMPARE(lichy.palette.color(QPalette::Text), QColor(Qt::black));
        // Row 2 is record 3, a banded one, so the selection must replace the band's colour. The
        // text colour is read from the inactive group, which is used when the window is not
        // active.
        const QStyleOptionViewItem vybrany = d.Volba(mrizka.index(2, 0), true);
        QCOMPARE(vybrany.backgroundBrush.color(), p.color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(vybrany.palette.color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::white));
        QCOMPARE(vybrany.palette.color(QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
        // Rows 1 and 3 are records 2 and 4. Even when selected they get no brush and an unchanged
        // palette, so the drawing of their selection is left to the style.
        for (int r : {1, 3}) {
            for (bool vyber : {false, true}) {
                const QStyleOptionViewItem sudy = d.Volba(mrizka.index(r, 0), vyber);
                QCOMPARE(sudy.backgroundBrush.style(), Qt::NoBrush);
                QCOMPARE(sudy.palette, p);
            }
        }

        // The source holds the number 1000.5; the text comes from the formatter set for the
        // column. Column 0 has no formatter, so its text "1" passes through as it is.
        const QStyleOptionViewItem cislo = d.Volba(mrizka.index(1, 1), false);
        QCOMPARE(cislo.text, "1" + QLocale::system().groupSeparator() + "000,5");
        QCOMPARE(cislo.displayAlignment, Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(d.Volba(mrizka.index(1, 0), false).text, QStringLiteral("1"));
    }
};

// The macro's main() creates the QApplication that the widgets need. The .moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstPomocne)
#include "tst_pomocne.moc"
