// The measurement overview on a real database: filter lists, the three statements and how they
// follow the current item, the lent commands, deleting, notes, the chart and the chart window.
#include "Chyba.h"
#include "CteniCsv.h"
#include "CteniPdf.h"
#include "Databaze.h"
#include "DateEdit.h"
#include "HtmlCombo.h"
#include "ModalniDialog.h"
#include "MrizkaDelegat.h"
#include "Norma.h"
#include "OdpovedDialogu.h"
#include "Prehled.h"
#include "PrvniZobrazeni.h"
#include "Sandbox.h"
#include "TrendGraf.h"
#include "UGraf.h"
#include "UHlavni.h"
#include "UMereniPrehled.h"
#include "ZnackaNormy.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The display text and background the grid's delegate gives a cell.
class TPristupDelegatu : public TMrizkaDelegat {
public:
    // initStyleOption is protected, so the pointer to it is taken through this derived class,
    // which may name it. The pointer's type belongs to the base that declares the method, so it
    // can be applied to the grid's own delegate and no TPristupDelegatu object is needed. The cast
    // requires that `d` really is a TMrizkaDelegat.
    static QStyleOptionViewItem Volby(const QAbstractItemDelegate* d, const QModelIndex& index) {
        QStyleOptionViewItem o;
        const auto init = &TPristupDelegatu::initStyleOption;
        (static_cast<const TMrizkaDelegat*>(d)->*init)(&o, index);
        return o;
    }
    static QString Text(const QAbstractItemDelegate* d, const QModelIndex& index) {
        return Volby(d, index).text;
    }
};

// QSqlQueryModel may load its rows in batches, and rowCount() then tells only those fetched so
// far. The loop fetches the rest first, otherwise a longer result would be compared incomplete.
QList<QSqlRecord> Radky(QSqlQueryModel* model) {
    while (model->canFetchMore())
        model->fetchMore();
    QList<QSqlRecord> radky;
    for (int r = 0; r < model->rowCount(); ++r)
        radky << model->record(r);
    return radky;
}

// The numbers of the values grid from its first row to its last, so comparisons check the sort
// order as well as the content. An empty list means that the current item has no value in the
// filtered period.
QList<double> Hodnoty(TFormMereniPrehled* f) {
    QList<double> h;
    for (const QSqlRecord& r : Radky(f->dsHodnoty))
        h << r.value(QStringLiteral("hodnota")).toDouble();
    return h;
}

// The y values of one chart series from left to right. Series 0 holds the measured values, 1 the
// lower limit and 2 the upper limit, the limits repeated for every point.
QList<double> BodyGrafu(const TTrendGraf* g, int serie = 0) {
    QList<double> h;
    for (const QPointF& b : g->BodySerie(serie))
        h << b.y();
    return h;
}

// The items grid as "card/item" in row order. The overload for a combo box below lists its entries
// in the same way, so both can be compared with plain string lists.
QStringList Polozky(TFormMereniPrehled* f) {
    QStringList p;
    for (const QSqlRecord& r : Radky(f->dsPrehled))
        p << r.value(QStringLiteral("kartanazev")).toString() + QLatin1Char('/') +
                 r.value(QStringLiteral("polozkanazev")).toString();
    return p;
}

QStringList Polozky(const QComboBox* c) {
    QStringList p;
    for (int i = 0; i < c->count(); ++i)
        p << c->itemText(i);
    return p;
}

// The last two digits of a year padded with a zero, as the grid and the chart labels show them:
// 2007 gives 7 and then "07".
QString Rok(int rok) {
    return QString::number(rok % 100).rightJustified(2, QLatin1Char('0'));
}

// Visible columns of a grid in their visual order: title, width, field.
QStringList Sloupce(const QTableView* m) {
    // Walks the header by visual position and translates each one to its logical column, because
    // columns may have been moved. Hidden columns are left out. An entry reads "Karta|152", title
    // and width, and the tests take it apart again at the bar.
    QStringList s;
    const QHeaderView* h = m->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int i = h->logicalIndex(v);
        if (!m->isColumnHidden(i))
            s << m->model()->headerData(i, Qt::Horizontal).toString() + QLatin1Char('|') +
                     QString::number(m->columnWidth(i));
    }
    return s;
}

// Returns the text of a UTF-8 file without its three-byte mark. A file without the mark gives a
// fixed text instead of its content, so a comparison with the expected export fails visibly. A
// file that cannot be opened gives an empty string.
QString TextSouboru(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return data.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(data.mid(3)) : QStringLiteral("(bez BOM)");
}

// Moves to a row as the user would with the arrow keys, keeping the column, or taking column 0
// when nothing is current yet. The change of the current index is what makes the overview load the
// values of another item.
void NaRadek(QTableView* m, int radek) {
    const QModelIndex aktualni = m->currentIndex();
    m->setCurrentIndex(m->model()->index(radek, aktualni.isValid() ? aktualni.column() : 0));
}

} // namespace

// Each test runs the whole main window over its own sandbox database. The usual path is Otevri, a
// filter or a row change, a command of the main window, and then checks of the grid, the chart,
// the recorded messages and the database itself. Answers to questions and dialogs must be prepared
// before the command is triggered, because the command returns only after they are closed. Row
// numbers and expected values rest on the data of NaplnData.
class TstMereniPrehled : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_sandbox;
    // Not owned here: the sandbox hands the window out from Spust. The pointer is cleared or
    // replaced whenever the sandbox closes that window, as nothing may use it afterwards.
    TFormHlavni* m_hlavni = nullptr;
    std::unique_ptr<TestPomoc::TOdpovedDialogu> m_dialogy;
    // The overview opens on the current year, so the test data is dated relative to it and not to
    // fixed years.
    const int Y = QDate::currentDate().year();

    // The frame's commands the overview serves: its four own and the five of the group "Export".
    static constexpr int PocetZapujcenych = 9;
    QList<QAction*> Zapujcene() const {
        return {m_hlavni->actGraf_V_Okne,     m_hlavni->actVymaz_Hodnoty, m_hlavni->actVymaz_Mereni,
                m_hlavni->actMereni_Poznamka, m_hlavni->actExport_Graf,   m_hlavni->actExport_Hodnoty,
                m_hlavni->actExport_Polozky,  m_hlavni->actExport_Zprava, m_hlavni->actExport_Tisk};
    }
    // Adds up the enabled flags, true counting as 1. The tests expect 0 or PocetZapujcenych, so a
    // command left in a different state from the others is noticed.
    int PovolenychAkci() const {
        int n = 0;
        for (QAction* a : Zapujcene())
            n += a->isEnabled();
        return n;
    }

    // Answers the next save dialog: `cesta` chosen under the name filter `filtr` (by position; -1
    // keeps the one offered), then `dalsi` on the dialog that follows, if any. An empty `cesta`
    // cancels. `nabidka` gets the file name the dialog offered.
    void UlozVDialogu(const QString& cesta, int filtr = -1, std::function<void(QWidget*)> dalsi = {},
                      QString* nabidka = nullptr) {
        // The answer runs later, when the file dialog appears, so the arguments are captured by
        // value. `nabidka` is a copied pointer: the string it points to must still exist when the
        // command is triggered.
        m_dialogy->Pak([=](QFileDialog& dlg) {
            if (nabidka)
                *nabidka = QFileInfo(dlg.selectedFiles().value(0)).fileName();
            if (cesta.isEmpty())
                return QStringList();
            if (filtr >= 0)
                dlg.selectNameFilter(dlg.nameFilters().value(filtr));
            // The answer for the following dialog is set up only now, from inside the file dialog,
            // so it cannot be taken by the file dialog itself.
            if (dalsi)
                TestPomoc::NaModalnimOkne(dalsi, "QDialog");
            return QStringList{cesta};
        });
    }

    // Opens the overview through the main window's command, the user's way, and then looks the
    // window up. When one is already open, the same window comes back, which druhePrehledMereni
    // checks.
    TFormMereniPrehled* Otevri() {
        m_hlavni->actMereni_Prehled->trigger();
        return m_hlavni->NajdiOkno<TFormMereniPrehled>();
    }

    // Lists the chart windows in the order they were created, not by stacking, so index 0 stays
    // the first one opened whichever window is active.
    QList<TFormGraf*> GrafoveOkna() const {
        QList<TFormGraf*> g;
        for (QMdiSubWindow* o : m_hlavni->MdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (auto* f = qobject_cast<TFormGraf*>(o->widget()))
                g << f;
        return g;
    }

    // An SQL date literal such as DATE '2024-03-10'. The ISO form does not depend on the locale of
    // the machine.
    QString D(int rok, int mesic, int den) const {
        return QStringLiteral("DATE '%1'").arg(QDate(rok, mesic, den).toString(Qt::ISODate));
    }

    // Two active persons and an inactive one; two active cards, an inactive one and an empty one;
    // active and inactive items; measurements over last year, this year and the next one.
    void NaplnData() {
        // Names and flags are chosen for the filter lists: the inactive person 3 and the inactive
        // card 3 must not be offered, while card 4 is offered although its only item is inactive.
        Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (1, 'Adam Novák', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (2, 'Božena Malá', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (3, 'Áda Stará', 'N')"));
        Proved(
            QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (1, 'Krevní obraz', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (2, 'Moč', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (3, 'Archiv', 'N')"));
        Proved(QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (4, 'Prázdná', 'A')"));
        const char* polozky[] = {"(11, 1, 'Hemoglobin', 120.5, 160, 'A')",
                                 "(12, 1, 'Leukocyty', 4, 10, 'A')",
                                 "(13, 1, 'Erytrocyty', 4.5, 5.9, 'N')",
                                 "(14, 1, 'Trombocyty', 150, 400, 'A')",
                                 "(21, 2, 'pH', 5, 7, 'A')",
                                 "(31, 3, 'Glukóza', 0, 1, 'A')",
                                 "(41, 4, 'Nic', 0, 1, 'N')"};
        for (const char* p : polozky)
            Proved(QStringLiteral(
                       "INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                       "VALUES ") +
                   QString::fromUtf8(p));
        // A missing note becomes the bare word NULL, a given one is put in quotes. A note
        // containing an apostrophe would break the statement, so PridejMimoNormu writes its
        // special note directly.
        auto mereni = [this](int id, int osoba, const QString& datum, const char* cas, const char* poznamka) {
            Proved(QStringLiteral("INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) VALUES "
                                  "(%1, %2, %3, TIME '%4', %5)")
                       .arg(id)
                       .arg(osoba)
                       .arg(datum, QLatin1String(cas),
                            poznamka ? QStringLiteral("'%1'").arg(QString::fromUtf8(poznamka))
                                     : QStringLiteral("NULL")));
        };
        // The dates sit on the edges of the current year: 102 on its first day and 105 on its last
        // at 23:59 belong to it, 101 of last year and 106 at midnight of the next 1 January do
        // not.
        mereni(101, 1, D(Y - 1, 3, 10), "08:00:00", "loni");
        mereni(102, 1, D(Y, 1, 1), "07:30:00", "začátek");
        mereni(103, 1, D(Y, 6, 15), "09:00:00", "léto");
        mereni(105, 1, D(Y, 12, 31), "23:59:00", nullptr);
        mereni(106, 1, D(Y + 1, 1, 1), "00:00:00", "příští rok");
        mereni(201, 2, D(Y, 5, 5), "10:00:00", nullptr);
        auto hodnota = [](int id, int mereni, int polozka, const char* h) {
            Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES "
                                  "(%1, %2, %3, %4)")
                       .arg(id)
                       .arg(mereni)
                       .arg(polozka)
                       .arg(QLatin1String(h)));
        };
        // Fourteen values in all, the number the deleting tests start from. Values 5 and 6 belong
        // to an inactive item and to an item of an inactive card. Measurement 103 has four values,
        // 7 to 10, two of them for Hemoglobin.
        hodnota(1, 101, 11, "125.25");
        hodnota(2, 101, 12, "5");
        hodnota(3, 102, 11, "135");
        hodnota(4, 102, 12, "6.5");
        hodnota(5, 102, 13, "5");
        hodnota(6, 102, 31, "0.5");
        hodnota(7, 103, 11, "150");
        hodnota(8, 103, 11, "130"); // same measurement, same item: ties ordered by value
        hodnota(9, 103, 12, "7");
        hodnota(10, 103, 21, "6");
        hodnota(11, 105, 11, "145.5");
        hodnota(12, 105, 21, "5.5");
        hodnota(13, 106, 11, "999");
        hodnota(14, 201, 11, "140");
    }

    // Out-of-range values of the period, the note with a separator, quotes and a line break.
    void PridejMimoNormu() {
        // The note holds the CSV separator, quotes and a line break, the characters that must be
        // quoted in an export. The break is added with ASCII_CHAR(10) because a Firebird string
        // literal knows no escape for it.
        Proved(QStringLiteral(
                   "INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) VALUES (104, 1, %1, "
                   "TIME '11:15:00', 'nalačno; \"kontrola\"' || ASCII_CHAR(10) || 'znovu')")
                   .arg(D(Y, 8, 20)));
        // The three values test the limits: 118.75 is below 120.5, 10.0001 is just above 10, and
        // the 7 for pH lies exactly on its upper limit and so counts as inside.
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (15, 104, 11, 118.75)"));
        Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (16, "
                              "104, 12, 10.0001)"));
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (17, 104, 21, 7)"));
    }

private slots:
    // Runs before every test and every data row. The data goes in after the program has started,
    // which is early enough because the overview reads it only when it is opened. The messages are
    // cleared last, so a test sees only those it caused itself.
    void init() {
        m_dialogy = std::make_unique<TestPomoc::TOdpovedDialogu>();
        m_sandbox = std::make_unique<TSandbox>();
        m_sandbox->PripravDatabazi();
        m_hlavni = m_sandbox->Spust();
        NaplnData();
        m_sandbox->Zpravy().Vymaz();
    }

    // Modal windows are closed first, so none is left over the main window when the sandbox shuts
    // it down. The checks of the dialogs come after the teardown, because a failed QCOMPARE
    // returns at once and would skip it. They fail the test when a file dialog came unexpectedly
    // or when a prepared answer was never used.
    void cleanup() {
        TestPomoc::ZavriModalniOkna();
        m_sandbox.reset();
        m_hlavni = nullptr;
        // every file dialog that came had its answer
        QCOMPARE(m_dialogy->BezOdpovedi(), 0);
        QVERIFY(m_dialogy->Prazdna());
        m_dialogy.reset();
    }

    void noveOkno() {
        // Before the overview exists its commands are disabled, since there is nothing for them to
        // work on.
        for (QAction* a : Zapujcene())
            QVERIFY(!a->isEnabled());
        QCOMPARE(m_hlavni->actMereni_Prehled->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));

        TFormMereniPrehled* f = Otevri();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Přehled měření"));
        QVERIFY(m_hlavni->MdiOkno(0)->isMaximized());
        QCOMPARE(m_hlavni->MdiOkno(0)->widget(), f);

        // Filter: the first active person, all cards, the current year.
        QCOMPARE(Polozky(f->hcOsoba), (QStringList{"Adam Novák", "Božena Malá"}));
        QCOMPARE(f->hcOsoba->currentIndex(), 0);
        QCOMPARE(f->hcOsoba->Values(), (QStringList{"1", "2"}));
        QCOMPARE(Polozky(f->hcKarta), (QStringList{"všechny karty", "Krevní obraz", "Moč", "Prázdná"}));
        // The entry for all cards has the value -1, the others their card ids. Card 3 is inactive
        // and therefore missing.
        QCOMPARE(f->hcKarta->Values(), (QStringList{"-1", "1", "2", "4"}));
        QCOMPARE(f->hcKarta->currentIndex(), 0);
        QCOMPARE(f->datum_od->Date(), QDate(Y, 1, 1));
        QCOMPARE(f->datum_do->Date(), QDate(Y, 12, 31));

        // Items: active items of active cards, by card and item name.
        QCOMPARE(Polozky(f), (QStringList{"Krevní obraz/Hemoglobin", "Krevní obraz/Leukocyty",
                                          "Krevní obraz/Trombocyty", "Moč/pH"}));
        QCOMPARE(f->dbgrdPrehled->currentIndex().row(), 0);
        const QStringList polozky = Sloupce(f->dbgrdPrehled);
        QCOMPARE(polozky.mid(0, 2), (QStringList{"Položka|240", "Karta|152"}));
        QCOMPARE(polozky.size(), 3);
        QCOMPARE(polozky.at(2).section(QLatin1Char('|'), 0, 0), QStringLiteral("Mimo normu"));
        // The width of this column is checked only as a minimum, because the room its title needs
        // depends on the font.
        QVERIFY(polozky.at(2).section(QLatin1Char('|'), 1).toInt() >=
                f->dbgrdPrehled->fontMetrics().horizontalAdvance(QStringLiteral("Mimo normu")));
        // Date and time columns never narrower than their design width, and wide enough for their text.
        const QStringList hodnoty = Sloupce(f->dbgrdHodnoty);
        QCOMPARE(hodnoty.size(), 4);
        QCOMPARE(hodnoty.at(2).section(QLatin1Char('|'), 0, 0), QStringLiteral("Hodnota"));
        QCOMPARE(hodnoty.at(3), QStringLiteral("Poznámka|100"));
        const QFontMetrics fm = f->dbgrdHodnoty->fontMetrics();
        const QString datum = hodnoty.at(0).section(QLatin1Char('|'), 0, 0);
        const int sirkaData = hodnoty.at(0).section(QLatin1Char('|'), 1).toInt();
        const int sirkaCasu = hodnoty.at(1).section(QLatin1Char('|'), 1).toInt();
        QCOMPARE(datum, QStringLiteral("Datum"));
        QCOMPARE(hodnoty.at(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("Čas"));
        QVERIFY(sirkaData >= 54 && sirkaData > fm.horizontalAdvance(QStringLiteral("31.12.24")));
        QVERIFY(sirkaCasu >= 37 && sirkaCasu > fm.horizontalAdvance(QStringLiteral("23:59")));
        const int sirkaHodnoty = hodnoty.at(2).section(QLatin1Char('|'), 1).toInt();
        QVERIFY(sirkaHodnoty >= 55 && sirkaHodnoty > fm.horizontalAdvance(QStringLiteral("1 234,56")));

        // Values of the first item, newest first, ties by value; the chart oldest first.
        QCOMPARE(Hodnoty(f), (QList<double>{145.5, 130, 150, 135}));
        QCOMPARE(f->dbgrdHodnoty->currentIndex().row(), 0);
        QCOMPARE(BodyGrafu(f->cht1), (QList<double>{135, 130, 150, 145.5}));
        // The points stand at 1, 2, 3, 4 by their order, not at distances matching the dates, so
        // the two values of one measurement do not fall on each other.
        QCOMPARE(f->cht1->BodySerie(0).first().x(), 1.0);
        QCOMPARE(f->cht1->BodySerie(0).last().x(), 4.0);
        QCOMPARE(BodyGrafu(f->cht1, 1), (QList<double>{120.5, 120.5, 120.5, 120.5}));
        QCOMPARE(BodyGrafu(f->cht1, 2), (QList<double>{160, 160, 160, 160}));
        const QString r = Rok(Y);
        QCOMPARE(f->cht1->Popisky(), (QStringList{"01.01." + r, "15.06." + r, "15.06." + r, "31.12." + r}));
        QCOMPARE(f->cht1->Titulek1(), QStringLiteral("Krevní obraz - Hemoglobin"));
        QCOMPARE(f->cht1->Titulek2(), QStringLiteral("120,5 - 160"));
        QCOMPARE(f->cht1->Paticka(), QStringLiteral("Adam Novák"));
        for (QAction* a : Zapujcene())
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));

        // Display texts and alignment of the values grid.
        const TMrizkaModel* model = Prehled::ModelMrizky(f->dbgrdHodnoty);
        // Finds the column by its field name, so the check does not depend on the column order,
        // and asks the grid's delegate for the text it would draw rather than the raw value of the
        // model.
        auto text = [&](const char* pole) {
            const QModelIndex bunka = model->index(0, model->Sloupec(QLatin1String(pole)));
            return TPristupDelegatu::Text(f->dbgrdHodnoty->itemDelegate(), bunka);
        };
        QCOMPARE(text("datum"), "31.12." + r);
        QCOMPARE(text("cas"), QStringLiteral("23:59"));
        QCOMPARE(text("hodnota"), QStringLiteral("145,5"));
        // Measurement 105 has a NULL note, which shows as an empty cell.
        QCOMPARE(text("poznamka"), QString());
        const int h = model->Sloupec(QStringLiteral("hodnota"));
        // The role returns horizontal and vertical alignment combined in one number. The mask
        // keeps only the horizontal part.
        QCOMPARE(model->headerData(h, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
                     Qt::AlignHorizontal_Mask,
                 int(Qt::AlignRight));

        // Labels name their entries.
        auto popisek = [f](const QString& text) -> QWidget* {
            for (QLabel* l : f->findChildren<QLabel*>())
                if (l->text() == text)
                    return l->buddy();
            return nullptr;
        };
        QCOMPARE(popisek(QStringLiteral("&Filtr Osoba:")), f->hcOsoba);
        QCOMPARE(popisek(QStringLiteral("Karta:")), f->hcKarta);
        QCOMPARE(popisek(QStringLiteral("Datum měření od:")), f->datum_od);
        QCOMPARE(popisek(QStringLiteral("Datum měření do:")), f->datum_do);
        QCOMPARE(popisek(QStringLiteral("&Tabulka:")), f->dbgrdPrehled);
        QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());
    }

    // The window appears maximized with its items already loaded.
    void noveOknoAzNactene() {
        m_hlavni->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_hlavni));
        // The watcher must exist before the window is opened, as it records the state at the first
        // showing. It found four rows, the active items of the active cards.
        TestPomoc::TPrvniZobrazeni zobrazeni;
        TFormMereniPrehled* f = Otevri();
        QVERIFY(zobrazeni.zobrazeno);
        QCOMPARE(zobrazeni.radku, 4);
        QVERIFY(m_hlavni->MdiOkno(0)->isVisible());
        QCOMPARE(m_hlavni->MdiArea()->activeSubWindow()->widget(), f);
    }

    // A failed load goes on to the program's error handling and leaves no empty window behind.
    void noveOknoChybaNacteni() {
        // Disconnecting first lets the file be overwritten and forces the next command to connect
        // again, which then meets 8192 bytes that are no database.
        Databaze::Odpoj();
        // a file that is no database: opening it fails (a missing file is refused before, with the
        // start-up's warning)
        QFile soubor(m_sandbox->CestaDB());
        QVERIFY(soubor.open(QIODevice::WriteOnly | QIODevice::Truncate));
        soubor.write(QByteArray(8192, 'x'));
        soubor.close();
        // The handler is called directly and not through the action's trigger, so the exception
        // reaches the macro without passing through Qt's signal delivery.
        QVERIFY_THROWS_EXCEPTION(EChyba, m_hlavni->actMereni_PrehledExecute());
        for (QMdiSubWindow* okno : m_hlavni->MdiArea()->subWindowList())
            QVERIFY(!okno->isVisibleTo(m_hlavni));
        // A window closed with deleteLater disappears only when its deferred deletion is
        // processed. A test function has no returning event loop that would do it, so it is
        // requested here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(m_hlavni->MdiArea()->subWindowList().isEmpty());
        for (QAction* a : Zapujcene())
            QVERIFY(!a->isEnabled());
    }

    void filtr_data() {
        // The columns "osoba" and "karta" are positions in the combo boxes, not ids: card 2 is
        // "Moč", card 3 is "Prázdná". Only the first item of the result is compared, which is
        // Hemoglobin except under "Moč".
        QTest::addColumn<int>("osoba");
        QTest::addColumn<int>("karta");
        QTest::addColumn<QDate>("od");
        QTest::addColumn<QDate>("do_");
        QTest::addColumn<QStringList>("polozky");
        QTest::addColumn<QList<double>>("mrizka");
        QTest::addColumn<QList<double>>("graf");
        const QStringList vse{"Krevní obraz/Hemoglobin", "Krevní obraz/Leukocyty", "Krevní obraz/Trombocyty",
                              "Moč/pH"};
        QTest::newRow("celý rok") << 0 << 0 << QDate(Y, 1, 1) << QDate(Y, 12, 31) << vse
                                  << QList<double>{145.5, 130, 150, 135}
                                  << QList<double>{135, 130, 150, 145.5};
        // The period includes both of its end days. With one day as start and end the values of
        // that day must still appear, here 135, and in the next row 145.5 taken at 23:59.
        QTest::newRow("první den obě meze")
            << 0 << 0 << QDate(Y, 1, 1) << QDate(Y, 1, 1) << vse << QList<double>{135} << QList<double>{135};
        QTest::newRow("poslední den obě meze") << 0 << 0 << QDate(Y, 12, 31) << QDate(Y, 12, 31) << vse
                                               << QList<double>{145.5} << QList<double>{145.5};
        // The two values share date and time, so only the number orders them. Both lists are
        // ascending, and the chart is thus not simply the grid read backwards.
        QTest::newRow("stejné datum a čas podle hodnoty")
            << 0 << 0 << QDate(Y, 6, 15) << QDate(Y, 6, 15) << vse << QList<double>{130, 150}
            << QList<double>{130, 150};
        // The wider period brings in the values next to the year's edges: 125.25 from last March
        // and 999 from the next 1 January.
        QTest::newRow("tři roky") << 0 << 0 << QDate(Y - 1, 1, 1) << QDate(Y + 1, 12, 31) << vse
                                  << QList<double>{999, 145.5, 130, 150, 135, 125.25}
                                  << QList<double>{125.25, 135, 130, 150, 145.5, 999};
        QTest::newRow("prázdný rozsah")
            << 0 << 0 << QDate(Y, 7, 1) << QDate(Y, 7, 31) << vse << QList<double>{} << QList<double>{};
        QTest::newRow("druhá osoba") << 1 << 0 << QDate(Y, 1, 1) << QDate(Y, 12, 31) << vse
                                     << QList<double>{140} << QList<double>{140};
        QTest::newRow("karta Moč") << 0 << 2 << QDate(Y, 1, 1) << QDate(Y, 12, 31) << QStringList{"Moč/pH"}
                                   << QList<double>{5.5, 6} << QList<double>{6, 5.5};
        // The card is offered because it is active, but its only item is not, so the items list
        // and everything below it are empty.
        QTest::newRow("karta bez aktivních položek") << 0 << 3 << QDate(Y, 1, 1) << QDate(Y, 12, 31)
                                                     << QStringList{} << QList<double>{} << QList<double>{};
    }
    void filtr() {
        QFETCH(int, osoba);
        QFETCH(int, karta);
        QFETCH(QDate, od);
        QFETCH(QDate, do_);
        QFETCH(QStringList, polozky);
        QFETCH(QList<double>, mrizka);
        QFETCH(QList<double>, graf);

        TFormMereniPrehled* f = Otevri();
        // Setting the fields only prepares the filter. The check after them proves that the grid
        // still shows the old one until the button is pressed.
        f->hcOsoba->setCurrentIndex(osoba);
        f->hcKarta->setCurrentIndex(karta);
        f->datum_od->SetDate(od);
        f->datum_do->SetDate(do_);
        // Nothing changes before the filter is applied.
        QCOMPARE(Hodnoty(f), (QList<double>{145.5, 130, 150, 135}));
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);

        QCOMPARE(Polozky(f), polozky);
        QCOMPARE(Hodnoty(f), mrizka);
        QCOMPARE(BodyGrafu(f->cht1), graf);
        QCOMPARE(f->cht1->PocetBodu(), graf.size());
        // The commands follow the values shown after the filter: enabled when the current item has
        // at least one, otherwise all disabled.
        QCOMPARE(PovolenychAkci(), mrizka.isEmpty() ? 0 : PocetZapujcenych);
        if (polozky.isEmpty()) {
            // No item at all: the chart names nothing and shows zero limits.
            QCOMPARE(f->cht1->Titulek1(), QStringLiteral(" - "));
            QCOMPARE(f->cht1->Titulek2(), QStringLiteral("0 - 0"));
        }
        if (graf.isEmpty())
            QVERIFY(f->cht1->Paticka().isEmpty());
        QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());

        // "Zruš filtr" returns to the first person, all cards and the current year.
        QTest::mouseClick(f->btnZrusFiltr, Qt::LeftButton);
        QCOMPARE(f->hcOsoba->currentIndex(), 0);
        QCOMPARE(f->hcKarta->currentIndex(), 0);
        QCOMPARE(f->datum_od->Date(), QDate(Y, 1, 1));
        QCOMPARE(f->datum_do->Date(), QDate(Y, 12, 31));
        // Resetting the filter also applies it at once, without a press of the filter button, and
        // the commands come back with the values.
        QCOMPARE(Hodnoty(f), (QList<double>{145.5, 130, 150, 135}));
        QCOMPARE(PovolenychAkci(), PocetZapujcenych);
    }

    // Range dates typed with a two-digit year filter on that year.
    void filtrDvoucifernyRok() {
        TFormMereniPrehled* f = Otevri();
        // Last year as two digits, padded with a zero. The number passes through arg with width 2
        // and base 10, so 2010 as the current year would give "09".
        const QString loni = QStringLiteral("%1").arg((Y - 1) % 100, 2, 10, QLatin1Char('0'));
        // The text is set as if typed, not as a date, so the conversion of the two digits to the
        // right century is part of the test.
        f->datum_od->SetText(QStringLiteral("01.01.") + loni);
        f->datum_do->SetText(QStringLiteral("31.12.") + loni);
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        QCOMPARE(Hodnoty(f), QList<double>{125.25});
        QCOMPARE(BodyGrafu(f->cht1), QList<double>{125.25});
        QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());
    }

    void posunPoPolozkach() {
        TFormMereniPrehled* f = Otevri();
        const QString r = Rok(Y);

        // Each transaction costs the engine a synchronous write: an item switch (values and trend)
        // and "Filtrovat" (items, values and trend) start none, they run on the reading connection's
        // lasting one; the one counted here is the one reading the counter.
        const auto transakce = [] {
            return Dotaz(QStringLiteral("SELECT CURRENT_TRANSACTION FROM rdb$database")).at(0).at(0).toInt();
        };
        // Reading the counter starts a transaction itself. When the action between two readings
        // starts none, the difference is exactly 1, and every additional transaction would raise
        // it.
        int predtim = transakce();
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        QCOMPARE(transakce() - predtim, 1);
        predtim = transakce();
        NaRadek(f->dbgrdPrehled, 1);
        QCOMPARE(transakce() - predtim, 1);
        // Leukocyty has 7 on 15 June and 6.5 on 1 January. The 5 belongs to last year and is
        // outside the period.
        QCOMPARE(Hodnoty(f), (QList<double>{7, 6.5}));
        QCOMPARE(BodyGrafu(f->cht1), (QList<double>{6.5, 7}));
        QCOMPARE(BodyGrafu(f->cht1, 1), (QList<double>{4, 4}));
        QCOMPARE(f->cht1->Popisky(), (QStringList{"01.01." + r, "15.06." + r}));
        QCOMPARE(f->cht1->Titulek1(), QStringLiteral("Krevní obraz - Leukocyty"));
        QCOMPARE(f->cht1->Titulek2(), QStringLiteral("4 - 10"));
        QCOMPARE(f->cht1->Paticka(), QStringLiteral("Adam Novák"));

        // An item without values: empty grid and chart, the item and its limits in the title; the
        // lent commands keep the state of the last rebuild.
        NaRadek(f->dbgrdPrehled, 2);
        QCOMPARE(Hodnoty(f), QList<double>{});
        QCOMPARE(f->cht1->PocetBodu(), 0);
        QCOMPARE(f->cht1->Titulek1(), QStringLiteral("Krevní obraz - Trombocyty"));
        QCOMPARE(f->cht1->Titulek2(), QStringLiteral("150 - 400"));
        QVERIFY(f->cht1->Paticka().isEmpty());
        QCOMPARE(PovolenychAkci(), PocetZapujcenych);
        // With no value shown the commands have nothing to work on: no question, nothing deleted.
        m_hlavni->actVymaz_Hodnoty->trigger();
        // Both deleting commands are still enabled here, so they must cope with an empty grid
        // themselves: they return before asking. The 14 rows checked below prove that nothing was
        // deleted.
        m_hlavni->actVymaz_Mereni->trigger();
        QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM hodnota")).at(0).at(0).toInt(), 14);

        // A person chosen but not applied does not leak into the grid or the chart.
        f->hcOsoba->setCurrentIndex(1);
        NaRadek(f->dbgrdPrehled, 3);
        QCOMPARE(Hodnoty(f), (QList<double>{5.5, 6}));
        QCOMPARE(BodyGrafu(f->cht1), (QList<double>{6, 5.5}));
        QCOMPARE(f->cht1->Titulek1(), QStringLiteral("Moč - pH"));
        QCOMPARE(f->cht1->Paticka(), QStringLiteral("Adam Novák"));
    }

    void vymaz_data() {
        QTest::addColumn<QString>("akce");
        QTest::addColumn<int>("radek");
        QTest::addColumn<QString>("otazka");
        QTest::addColumn<QString>("chyba");
        QTest::addColumn<QList<double>>("zbyva");
        QTest::addColumn<int>("smazano");
        // Row 1 of the grid is 130, the lower of two values from measurement 103. Deleting the
        // value leaves 150 of the same measurement in place.
        QTest::newRow("hodnota") << "actVymaz_Hodnoty" << 1 << "Opravdu chcete vymazat tuto hodnotu?"
                                 << "Nepodařilo se vymazat hodnotu z měření."
                                 << QList<double>{145.5, 150, 135} << 1;
        // The same row stands for the whole measurement here: all four values of 103 go, 130 and
        // 150 from this grid and two more from the grids of other items.
        QTest::newRow("měření") << "actVymaz_Mereni" << 1
                                << "Opravdu chcete vymazat všechny hodnoty tohoto měření?"
                                << "Nepodařilo se vymazat všechny hodnoty z měření."
                                << QList<double>{145.5, 135} << 4;
    }
    void vymaz() {
        QFETCH(QString, akce);
        QFETCH(int, radek);
        QFETCH(QString, otazka);
        QFETCH(QList<double>, zbyva);
        QFETCH(int, smazano);
        TFormMereniPrehled* f = Otevri();
        NaRadek(f->dbgrdHodnoty, radek);
        QAction* a = m_hlavni->Akce(akce);

        // "Ne": nothing happens.
        m_sandbox->Zpravy().ZaradOdpoved(7);
        a->trigger();
        QCOMPARE(m_sandbox->Zpravy().Zpravy().size(), 1);
        const TZprava z = m_sandbox->Zpravy().Zpravy().at(0);
        QCOMPARE(z.druh, QStringLiteral("Q"));
        QCOMPARE(z.titulek, QStringLiteral("Informace"));
        QCOMPARE(z.text.section(u'\n', 0, 0), otazka);
        // the second line names what goes: the date and time of the current row
        QVERIFY2(QRegularExpression(QStringLiteral("^(Měření )?\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d, \\S"))
                     .match(z.text.section(u'\n', 1))
                     .hasMatch(),
                 qPrintable(z.text));
        QCOMPARE(z.vychozi, QStringLiteral("2")); // Enter answers "Ne"
        QCOMPARE(z.tlacitko1, QStringLiteral("&Ano"));
        QCOMPARE(z.tlacitko2, QStringLiteral("&Ne"));
        QCOMPARE(z.vlastnik, f->objectName());
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM hodnota")).at(0).at(0).toInt(), 14);
        // Refusing must not move the current row, since the second attempt below works on the same
        // one.
        QCOMPARE(f->dbgrdHodnoty->currentIndex().row(), radek);

        m_sandbox->Zpravy().ZaradOdpoved(6);
        a->trigger();
        QCOMPARE(m_sandbox->Zpravy().Zpravy().size(), 2);
        // Counted in the database and not in the grid, because a measurement also loses values
        // that the current item does not show.
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM hodnota")).at(0).at(0).toInt(), 14 - smazano);
        QCOMPARE(Hodnoty(f), zbyva);
        QCOMPARE(BodyGrafu(f->cht1).size(), zbyva.size());
        // The measurement's own row stays, with its note.
        QCOMPARE(Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 103")),
                 (QList<QVariantList>{{QStringLiteral("léto")}}));
        if (smazano > 1) {
            // ... and its values are gone under every item.
            NaRadek(f->dbgrdPrehled, 1);
            // Leukocyty had 7 and 6.5. The 7 belonged to measurement 103 and is gone, which the
            // grid shows only because it is read again for the newly chosen item.
            QCOMPARE(Hodnoty(f), QList<double>{6.5});
        }
        QCOMPARE(PovolenychAkci(), PocetZapujcenych);
    }

    void vymazSelhani_data() { vymaz_data(); }
    void vymazSelhani() {
        QFETCH(QString, akce);
        QFETCH(int, radek);
        QFETCH(QString, chyba);
        Proved(QStringLiteral("CREATE EXCEPTION E_ZAKAZ 'mazání zakázáno'"));
        // A trigger that raises an exception makes the engine refuse each delete, and the whole
        // path of a failed change runs with a real database error.
        Proved(
            QStringLiteral("CREATE TRIGGER hodnota_bd FOR hodnota ACTIVE BEFORE DELETE POSITION 0 AS BEGIN "
                           "EXCEPTION E_ZAKAZ; END"));
        TFormMereniPrehled* f = Otevri();
        NaRadek(f->dbgrdHodnoty, radek);
        m_sandbox->Zpravy().ZaradOdpoved(6);
        m_hlavni->Akce(akce)->trigger();

        const QList<TZprava> z = m_sandbox->Zpravy().Zpravy();
        // Three messages in order: the question, the overview's own warning that the deletion
        // failed, and then the error text that came from the database.
        QCOMPARE(z.size(), 3);
        QCOMPARE(z.at(1).druh, QStringLiteral("W"));
        QCOMPARE(z.at(1).titulek, QStringLiteral("Upozornění"));
        QCOMPARE(z.at(1).text, chyba);
        QCOMPARE(z.at(1).tlacitko2, QStringLiteral("&Budiž"));
        QCOMPARE(z.at(2).titulek, QStringLiteral("Upozornění"));
        QVERIFY2(z.at(2).text.contains(QStringLiteral("mazání zakázáno")), qPrintable(z.at(2).text));
        // Rolled back, the grid as it was, and the connection usable for the next change.
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM hodnota")).at(0).at(0).toInt(), 14);
        QCOMPARE(Hodnoty(f), (QList<double>{145.5, 130, 150, 135}));
        QCOMPARE(f->dbgrdHodnoty->currentIndex().row(), radek);
        // The wait cursor must be gone after an error as well, both the application-wide one and
        // the one of the window itself.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(f->cursor().shape() != Qt::WaitCursor);
        Proved(QStringLiteral("DROP TRIGGER hodnota_bd"));
        m_sandbox->Zpravy().ZaradOdpoved(6);
        m_hlavni->Akce(akce)->trigger();
        // One condition for both data rows, as one deletes a single value and the other four. The
        // exact counts are checked in vymaz.
        QVERIFY(Dotaz(QStringLiteral("SELECT count(*) FROM hodnota")).at(0).at(0).toInt() < 14);
    }

    void vymazPosledniHodnoty() {
        TFormMereniPrehled* f = Otevri();
        // Božena Malá has only one value in the year, 140, so deleting it empties the grid and the
        // chart and disables the commands.
        f->hcOsoba->setCurrentIndex(1);
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        QCOMPARE(Hodnoty(f), QList<double>{140});
        QCOMPARE(PovolenychAkci(), PocetZapujcenych);

        m_sandbox->Zpravy().ZaradOdpoved(6);
        m_hlavni->actVymaz_Hodnoty->trigger();
        QCOMPARE(Hodnoty(f), QList<double>{});
        QCOMPARE(f->cht1->PocetBodu(), 0);
        QCOMPARE(PovolenychAkci(), 0);
        // Moving through the items leaves them disabled; a double click opens no chart.
        NaRadek(f->dbgrdPrehled, 1);
        QCOMPARE(PovolenychAkci(), 0);
        // The signal is emitted directly instead of simulating a mouse click. Without a value
        // shown it must not open a chart window.
        emit f->dbgrdPrehled->doubleClicked(f->dbgrdPrehled->currentIndex());
        QVERIFY(GrafoveOkna().isEmpty());
    }

    void poznamka_data() {
        QTest::addColumn<QString>("zadano");
        QTest::addColumn<QString>("ulozeno");
        QTest::newRow("mezery kolem") << "  po jídle  "
                                      << "po jídle";
        QTest::newRow("přes 120 znaků") << QString(130, u'ř') << QString(120, u'ř');
        // The cut at 120 keeps 115 letters and 5 of the 10 spaces, and those must go as well.
        // Trimming only before the cut would store a note ending in spaces.
        QTest::newRow("mezery za 120. znakem")
            << QString(115, u'x') + QString(10, u' ') + "konec" << QString(115, u'x');
        QTest::newRow("jen mezery") << "     "
                                    << "";
        QTest::newRow("prázdná") << ""
                                 << "";
    }
    void poznamka() {
        QFETCH(QString, zadano);
        QFETCH(QString, ulozeno);
        TFormMereniPrehled* f = Otevri();
        // Rows 1 and 2 are 130 and 150 of the same measurement. The test stands on the second one,
        // so returning to the first row with a matching measurement id would be noticed: the
        // value's id 7 must be current again.
        NaRadek(f->dbgrdHodnoty, 2); // measurement 103, value 150
        const int idHodnota = f->PoleHodnot(QStringLiteral("id_hodnota")).toInt();
        QCOMPARE(idHodnota, 7);

        QString titulek, vyzva, puvodni;
        int sirkaPole = 0, potrebnaSirka = 1;
        // Set up before the command, because the command does not return until the dialog closes.
        // The values are only collected inside and compared afterwards, when the dialog is gone.
        TestPomoc::NaModalnimOkne(
            [&](QWidget* w) {
                auto* d = qobject_cast<QInputDialog*>(w);
                QVERIFY(d);
                titulek = d->windowTitle();
                vyzva = d->labelText();
                puvodni = d->textValue();
                // the entry shows a whole note of 120 characters (as far as the screen allows)
                auto* pole = d->findChild<QLineEdit*>();
                const int potreba = pole->fontMetrics().horizontalAdvance(QString(120, QLatin1Char('n')));
                sirkaPole = pole->width();
                // On a small screen the required width is reduced to the available width less 120
                // pixels, so the check does not demand a dialog wider than the screen.
                potrebnaSirka = std::min(potreba, d->screen()->availableGeometry().width() - 120);
                pole->setText(zadano);
                d->accept();
            },
            "QInputDialog");
        m_hlavni->actMereni_Poznamka->trigger();
        QCOMPARE(titulek, QStringLiteral("Poznámka k měření"));
        QCOMPARE(vyzva, QStringLiteral("Poznámka:"));
        QCOMPARE(puvodni, QStringLiteral("léto"));
        QVERIFY2(sirkaPole >= potrebnaSirka,
                 qPrintable(QStringLiteral("%1 < %2").arg(sirkaPole).arg(potrebnaSirka)));

        // Null is asked for separately in SQL: a NULL note would also turn into an empty string in
        // toString() and pass the first comparison.
        const QList<QVariantList> r = Dotaz(QStringLiteral("SELECT poznamka, CASE WHEN poznamka IS NULL THEN "
                                                           "1 ELSE 0 END FROM mereni WHERE id_mereni = 103"));
        QCOMPARE(r.at(0).at(0).toString(), ulozeno);
        QCOMPARE(r.at(0).at(1).toInt(), 0); // empty text, never null
        // The same value row is current again and shows the note; so does the other value of the
        // measurement.
        QCOMPARE(f->dbgrdHodnoty->currentIndex().row(), 2);
        QCOMPARE(f->PoleHodnot(QStringLiteral("id_hodnota")).toInt(), idHodnota);
        QCOMPARE(f->PoleHodnot(QStringLiteral("poznamka")).toString(), ulozeno);
        // Row 1 is the other value of measurement 103. The note belongs to the measurement, so
        // both rows must show the new text.
        QCOMPARE(f->dsHodnoty->record(1).value(QStringLiteral("poznamka")).toString(), ulozeno);
        QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());
    }

    void poznamkaZrusena() {
        TFormMereniPrehled* f = Otevri();
        // Row 3 is 135 of measurement 102 with the note "začátek". The text typed before
        // cancelling must not reach the database.
        NaRadek(f->dbgrdHodnoty, 3);
        TestPomoc::NaModalnimOkne(
            [](QWidget* w) {
                qobject_cast<QInputDialog*>(w)->findChild<QLineEdit*>()->setText(QStringLiteral("jiná"));
                qobject_cast<QDialog*>(w)->reject();
            },
            "QInputDialog");
        m_hlavni->actMereni_Poznamka->trigger();
        QCOMPARE(
            Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 102")).at(0).at(0).toString(),
            QStringLiteral("začátek"));
        QCOMPARE(f->dbgrdHodnoty->currentIndex().row(), 3);
    }

    void poznamkaSelhani() {
        TFormMereniPrehled* f = Otevri();
        NaRadek(f->dbgrdHodnoty, 1);
        // The engine refuses the change (a trigger raises an exception).
        Proved(QStringLiteral("CREATE EXCEPTION odmitnuto 'Zkouska: zmena odmitnuta'"));
        // Refuses updates of measurements only, which is what saving a note does. The dialog
        // therefore works normally and the failure comes with the statement.
        Proved(QStringLiteral("CREATE TRIGGER odmitni_mereni FOR mereni BEFORE UPDATE AS BEGIN EXCEPTION "
                              "odmitnuto; END"));
        TestPomoc::NaModalnimOkne(
            [](QWidget* w) {
                auto* d = qobject_cast<QInputDialog*>(w);
                d->findChild<QLineEdit*>()->setText(QStringLiteral("zima"));
                d->accept();
            },
            "QInputDialog");
        m_hlavni->actMereni_Poznamka->trigger();
        const QList<TZprava> z = m_sandbox->Zpravy().Zpravy();
        // No question is asked for a note, so there are two messages: the overview's warning and
        // the text of the database error.
        QCOMPARE(z.size(), 2);
        QCOMPARE(z.at(0).druh, QStringLiteral("W"));
        QCOMPARE(z.at(0).text, QStringLiteral("Nepodařilo se upravit poznámku k měření."));
        QCOMPARE(z.at(0).tlacitko2, QStringLiteral("&Budiž"));
        QCOMPARE(z.at(1).titulek, QStringLiteral("Upozornění"));
        QVERIFY2(z.at(1).text.contains(QStringLiteral("Zkouska: zmena odmitnuta")), qPrintable(z.at(1).text));
        QCOMPARE(
            Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 103")).at(0).at(0).toString(),
            QStringLiteral("léto"));
        QCOMPARE(f->dbgrdHodnoty->currentIndex().row(), 1);
        // The next change goes through.
        Proved(QStringLiteral("DROP TRIGGER odmitni_mereni"));
        TestPomoc::NaModalnimOkne(
            [](QWidget* w) {
                auto* d = qobject_cast<QInputDialog*>(w);
                d->findChild<QLineEdit*>()->setText(QStringLiteral("podzim"));
                d->accept();
            },
            "QInputDialog");
        m_hlavni->actMereni_Poznamka->trigger();
        QCOMPARE(
            Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 103")).at(0).at(0).toString(),
            QStringLiteral("podzim"));
    }

    // A character the database cannot hold is refused while the editor stays open with the text as
    // typed; the corrected note is stored. The length limit can never leave half of a character.
    void poznamkaNeulozitelnyZnak_data() {
        QTest::addColumn<QString>("zadano");
        QTest::addColumn<QString>("zprava");
        QTest::newRow("čínský znak") << QStringLiteral("\u4E2D")
                                     << QStringLiteral(
                                            "Znak „\u4E2D“ (U+4E2D) nelze do databáze uložit. Opravte "
                                            "prosím text.");
        // the emoji would straddle the 120th character
        QTest::newRow("emoji na hranici délky")
            << QString(119, u'x') + QStringLiteral("\U0001F34E")
            << QStringLiteral("Znak „\U0001F34E“ (U+1F34E) nelze do databáze uložit. Opravte prosím text.");
    }
    void poznamkaNeulozitelnyZnak() {
        QFETCH(QString, zadano);
        QFETCH(QString, zprava);
        TFormMereniPrehled* f = Otevri();
        NaRadek(f->dbgrdHodnoty, 1);
        bool zustalOtevren = false;
        QString poPrvnim;
        QStringList textyPoPrvnim;
        TestPomoc::NaModalnimOkne(
            [&](QWidget* w) {
                // Accepts twice within one dialog. The first accept is refused, and what it left
                // behind is noted: the dialog still visible, the text as typed, one message. The
                // second one, with a corrected text, closes it.
                auto* d = qobject_cast<QInputDialog*>(w);
                d->findChild<QLineEdit*>()->setText(zadano);
                d->accept();
                zustalOtevren = d->isVisible();
                poPrvnim = d->textValue();
                textyPoPrvnim = m_sandbox->Zpravy().Texty();
                d->findChild<QLineEdit*>()->setText(QStringLiteral("podzim"));
                d->accept();
                // A way out for a failing run: if the corrected text were refused too, the dialog
                // would stay open and the command would never return.
                if (d->isVisible())
                    d->reject();
            },
            "QInputDialog");
        m_hlavni->actMereni_Poznamka->trigger();
        QVERIFY(zustalOtevren);
        QCOMPARE(poPrvnim, zadano);
        QCOMPARE(textyPoPrvnim, QStringList{zprava});
        // Still a single message: the corrected text has been accepted without another one.
        QCOMPARE(m_sandbox->Zpravy().Texty(), QStringList{zprava});
        QCOMPARE(
            Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 103")).at(0).at(0).toString(),
            QStringLiteral("podzim"));
    }

    void zapujceniAkci_data() {
        QTest::addColumn<int>("zpusob");
        QTest::newRow("tlačítko Zavřít") << 0;
        QTest::newRow("zavření okna MDI") << 1;
        QTest::newRow("ZavriVsechnaOkna") << 2;
    }
    void zapujceniAkci() {
        QFETCH(int, zpusob);
        // The second round opens the overview again after it was destroyed, to prove that the
        // commands are bound afresh and that nothing of the first window gets in the way.
        for (int kolo = 0; kolo < 2; ++kolo) {
            TFormMereniPrehled* f = Otevri();
            QVERIFY(f);
            QCOMPARE(PovolenychAkci(), PocetZapujcenych);
            m_hlavni->actGraf_V_Okne->trigger();
            QCOMPARE(GrafoveOkna().size(), 1);
            // The chart window is closed first through its MDI frame, so the overview is the only
            // window left and window 0 is certain to be it.
            GrafoveOkna().first()->parentWidget()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(GrafoveOkna().isEmpty());

            // A QPointer becomes null when the object is destroyed, so it proves the window was
            // deleted and not just hidden.
            QPointer<TFormMereniPrehled> hlidac(f);
            if (zpusob == 0)
                QTest::mouseClick(f->btnBtnZavrit, Qt::LeftButton);
            else if (zpusob == 1)
                m_hlavni->MdiOkno(0)->close();
            else
                m_hlavni->ZavriVsechnaOkna();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(hlidac.isNull());
            QVERIFY(!m_hlavni->NajdiOkno<TFormMereniPrehled>());
            QCOMPARE(PovolenychAkci(), 0);

            // Unbound: even enabled by force, they do nothing.
            for (QAction* a : Zapujcene()) {
                // A disabled action ignores trigger(), and that would hide a connection left
                // behind. Enabling each one by force shows that nothing answers any more: no
                // message, no chart window, no dialog.
                a->setEnabled(true);
                a->trigger();
                a->setEnabled(false);
            }
            QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());
            QVERIFY(GrafoveOkna().isEmpty());
            QVERIFY(!QApplication::activeModalWidget());
        }
    }

    void zavreniHlavnihoOkna() {
        Otevri();
        m_hlavni->actGraf_V_Okne->trigger();
        QCOMPARE(m_hlavni->MdiArea()->subWindowList().size(), 2);
        QAction* akce = m_hlavni->actVymaz_Hodnoty;
        // The spy keeps copies of the signal's arguments, so they can be read after the window and
        // its actions are gone. Exactly one change is expected, to disabled.
        QSignalSpy zmena(akce, &QAction::enabledChanged);
        m_sandbox->Zavri();
        m_hlavni = nullptr;
        // The overview gave its commands back before the main window went away.
        QCOMPARE(zmena.size(), 1);
        QCOMPARE(zmena.at(0).at(0).toBool(), false);
    }

    // The widths of the overview's three parts and the size of a chart window are kept for the
    // next time, also across starts.
    void zapamatovaneRozmery() {
        m_hlavni->show();
        TFormMereniPrehled* f = Otevri();
        auto* splitter = f->findChild<QSplitter*>(QStringLiteral("splitter"));
        QVERIFY(splitter);
        QList<int> sirky = splitter->sizes();
        // The three changes add up to zero, 40 + 30 - 70, so the total width stays and the
        // splitter need not redistribute it. The sizes are read back afterwards, because minimum
        // widths may still alter them.
        splitter->setSizes({sirky[0] + 40, sirky[1] + 30, sirky[2] - 70});
        sirky = splitter->sizes();
        // setSizes does not emit splitterMoved, which Qt sends only for a move by the user, so the
        // signal is emitted by hand.
        emit splitter->splitterMoved(sirky[0], 1);

        m_hlavni->actGraf_V_Okne->trigger();
        QMdiSubWindow* graf = m_hlavni->MdiArea()->activeSubWindow();
        QVERIFY(qobject_cast<TFormGraf*>(graf->widget()));
        // A maximized window has no size of its own worth keeping, so it is made normal before it
        // is resized and closed.
        graf->showNormal();
        graf->resize(640, 430);
        graf->close();
        m_hlavni->MdiOkno(0)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // a new start of the program
        m_hlavni = m_sandbox->Spust();
        m_hlavni->show();
        f = Otevri();
        splitter = f->findChild<QSplitter*>(QStringLiteral("splitter"));
        // Only the first two widths are compared. The third part takes whatever the window leaves,
        // so it says nothing new.
        QCOMPARE(splitter->sizes().mid(0, 2), sirky.mid(0, 2));
        // (beside a maximized window a new one opens maximized too)
        m_hlavni->MdiOkno(0)->showNormal();
        m_hlavni->actGraf_V_Okne->trigger();
        graf = m_hlavni->MdiArea()->activeSubWindow();
        QVERIFY(qobject_cast<TFormGraf*>(graf->widget()));
        // The size is waited for, as the window system may apply it only after some events have
        // been processed.
        QTRY_COMPARE(graf->size(), QSize(640, 430));
    }

    void grafVOkne() {
        TFormMereniPrehled* f = Otevri();
        m_hlavni->actGraf_V_Okne->trigger();
        QCOMPARE(GrafoveOkna().size(), 1);
        TFormGraf* g = GrafoveOkna().first();
        QCOMPARE(g->windowTitle(), QStringLiteral("Krevní obraz - Hemoglobin: 120,5 - 160"));
        QCOMPARE(g->cht1()->Titulek1(), QStringLiteral("Krevní obraz - Hemoglobin"));
        QCOMPARE(g->cht1()->Titulek2(), QStringLiteral("120,5 - 160"));
        QCOMPARE(g->cht1()->Paticka(), QStringLiteral("Adam Novák"));
        // The points of all three series are compared, values and both limits, together with the
        // labels: the window is filled from the chart as it stands, without a filter of its own.
        QCOMPARE(g->cht1()->BodySerie(0), f->cht1->BodySerie(0));
        QCOMPARE(g->cht1()->BodySerie(1), f->cht1->BodySerie(1));
        QCOMPARE(g->cht1()->BodySerie(2), f->cht1->BodySerie(2));
        QCOMPARE(g->cht1()->Popisky(), f->cht1->Popisky());
        QCOMPARE(m_hlavni->MdiArea()->activeSubWindow()->widget(), g);
        const QList<QPointF> body = g->cht1()->BodySerie(0);

        // The overview moves on and values go: the window keeps its copy.
        NaRadek(f->dbgrdPrehled, 1);
        // The answer is queued ahead of two row changes. That works because neither of them asks
        // anything, so it is still waiting when the delete command puts its question.
        m_sandbox->Zpravy().ZaradOdpoved(6);
        NaRadek(f->dbgrdPrehled, 0);
        // Makes the newest value current, 145.5 of measurement 105. Deleting that measurement
        // changes the overview's Hemoglobin chart, while the points in the window must stay the
        // copy taken before.
        f->dbgrdHodnoty->setCurrentIndex(f->dbgrdHodnoty->model()->index(0, 1));
        m_hlavni->actVymaz_Mereni->trigger();
        NaRadek(f->dbgrdPrehled, 1);
        QCOMPARE(f->cht1->Titulek1(), QStringLiteral("Krevní obraz - Leukocyty"));
        QCOMPARE(g->cht1()->BodySerie(0), body);
        QCOMPARE(g->cht1()->Titulek1(), QStringLiteral("Krevní obraz - Hemoglobin"));

        // Every command opens a window of its own, also the double click on the items grid.
        emit f->dbgrdPrehled->doubleClicked(f->dbgrdPrehled->currentIndex());
        QCOMPARE(GrafoveOkna().size(), 2);
        QCOMPARE(GrafoveOkna().at(1)->cht1()->Titulek1(), QStringLiteral("Krevní obraz - Leukocyty"));
        QCOMPARE(BodyGrafu(GrafoveOkna().at(1)->cht1()), (QList<double>{6.5, 7}));
        // The first window is checked again after a second one opened, so that the two do not
        // share their points.
        QCOMPARE(GrafoveOkna().at(0)->cht1()->BodySerie(0), body);
    }

    void bezOsoby_data() {
        QTest::addColumn<bool>("poImportu");
        QTest::newRow("žádná aktivní osoba") << false;
        QTest::newRow("osoba zmizela po importu") << true;
    }
    void bezOsoby() {
        QFETCH(bool, poImportu);
        if (!poImportu)
            Proved(QStringLiteral("UPDATE osoba SET aktivni = 'N'"));
        TFormMereniPrehled* f = Otevri();
        QVERIFY(f);
        if (poImportu) {
            QCOMPARE(PovolenychAkci(), PocetZapujcenych);
            // Deactivates the person now filtered. The overview must not move on to Božena Malá,
            // the only one left: nobody is chosen, so no other person's values appear under the
            // filter.
            Proved(QStringLiteral("UPDATE osoba SET aktivni = 'N' WHERE id_osoba = 1"));
            f->Refresh_po_importu();
            QCOMPARE(Polozky(f->hcOsoba), QStringList{"Božena Malá"});
        }
        QCOMPARE(f->hcOsoba->currentIndex(), -1);
        // Without a person the items are still listed and the title still names the first one.
        // Only the values, the chart's points and its footer are empty.
        QCOMPARE(Polozky(f).size(), 4);
        QCOMPARE(Hodnoty(f), QList<double>{});
        QCOMPARE(f->cht1->PocetBodu(), 0);
        QVERIFY(f->cht1->Paticka().isEmpty());
        QCOMPARE(f->cht1->Titulek1(), QStringLiteral("Krevní obraz - Hemoglobin"));
        QCOMPARE(PovolenychAkci(), 0);
        NaRadek(f->dbgrdPrehled, 1);
        QCOMPARE(Hodnoty(f), QList<double>{});
        QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());
    }

    void refreshPoImportu() {
        TFormMereniPrehled* f = Otevri();
        // The choices are made by position: person 1 is Božena Malá, card 2 is "Moč". She has no
        // pH value yet, so the grid is empty until the import below.
        f->hcOsoba->setCurrentIndex(1);
        f->hcKarta->setCurrentIndex(2);
        f->datum_od->SetDate(QDate(Y, 5, 1));
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        QCOMPARE(Polozky(f), QStringList{"Moč/pH"});

        // What an import adds: a person sorting before the chosen one, a card, a value.
        Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (4, 'Aleš Nový', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (5, 'Biochemie', 'A')"));
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (15, 201, 21, 6.25)"));
        f->Refresh_po_importu();

        QCOMPARE(Polozky(f->hcOsoba), (QStringList{"Adam Novák", "Aleš Nový", "Božena Malá"}));
        // Aleš Nový and "Biochemie" sort before the chosen entries and push both one place down.
        // The selection must follow the person and the card, not the position, hence the
        // comparison by text.
        QCOMPARE(f->hcOsoba->currentText(), QStringLiteral("Božena Malá"));
        QCOMPARE(Polozky(f->hcKarta),
                 (QStringList{"všechny karty", "Biochemie", "Krevní obraz", "Moč", "Prázdná"}));
        QCOMPARE(f->hcKarta->currentText(), QStringLiteral("Moč"));
        // Only the start of the period was changed by the test, and it survives the refresh. The
        // value 6.25 of 5 May falls into the period.
        QCOMPARE(f->datum_od->Date(), QDate(Y, 5, 1));
        QCOMPARE(Polozky(f), QStringList{"Moč/pH"});
        QCOMPARE(Hodnoty(f), QList<double>{6.25});
        QCOMPARE(f->cht1->Paticka(), QStringLiteral("Božena Malá"));
        QCOMPARE(PovolenychAkci(), PocetZapujcenych);
    }

    void druhePrehledMereni() {
        TFormMereniPrehled* f = Otevri();
        // The added value works as a marker: the item now has five values in the database, so a
        // grid that still shows four has not been read again.
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (15, 102, 11, 121)"));
        QMdiSubWindow* okno = m_hlavni->MdiOkno(0);

        // Open: shown again as it is, not reloaded.
        QCOMPARE(Otevri(), f);
        QCOMPARE(m_hlavni->MdiArea()->subWindowList().size(), 1);
        QCOMPARE(Hodnoty(f).size(), 4);

        // Minimised: only restored to normal size.
        okno->showMinimized();
        QVERIFY(okno->isMinimized());
        QCOMPARE(Otevri(), f);
        QVERIFY(!okno->isMinimized());
        // The window was maximized before it was minimised, yet it comes back in normal size,
        // neither minimised nor maximized.
        QVERIFY(!okno->isMaximized());
        QCOMPARE(m_hlavni->MdiArea()->subWindowList().size(), 1);
        QCOMPARE(Hodnoty(f).size(), 4);

        // Behind a chart window: brought to the front.
        m_hlavni->actGraf_V_Okne->trigger();
        // Compares the meta objects, so the active window must be exactly a TFormGraf. This makes
        // sure the overview really is behind when it is opened again.
        QCOMPARE(m_hlavni->MdiArea()->activeSubWindow()->widget()->metaObject(),
                 &TFormGraf::staticMetaObject);
        QCOMPARE(Otevri(), f);
        QCOMPARE(m_hlavni->MdiArea()->activeSubWindow(), okno);
    }

    void enterVOsobe() {
        TFormMereniPrehled* f = Otevri();
        m_hlavni->show();
        // Keyboard focus is given only in an active window, so the test waits until the main
        // window is one.
        QVERIFY(QTest::qWaitForWindowActive(m_hlavni));
        f->hcOsoba->setFocus();
        QTRY_VERIFY(f->hcOsoba->hasFocus());
        const int osoba = f->hcOsoba->currentIndex();
        // Return in the person field moves on to the card field. It neither changes the chosen
        // person nor applies the filter.
        QTest::keyClick(f->hcOsoba, Qt::Key_Return);
        QTRY_VERIFY(f->hcKarta->hasFocus());
        QCOMPARE(f->hcOsoba->currentIndex(), osoba);
        QCOMPARE(Hodnoty(f).size(), 4);
    }

    // The chart marks the values out of range and tells the time and note of every point; the
    // chart window gets the same.
    void grafMimoNormuATipy() {
        PridejMimoNormu();
        TFormMereniPrehled* f = Otevri();
        // The added measurement of 20 August puts 118.75 fourth, between June and December, which
        // is the one point expected to be below the limits.
        QCOMPARE(BodyGrafu(f->cht1), (QList<double>{135, 130, 150, 118.75, 145.5}));
        const Norma::TPoloha v = Norma::TPoloha::VNorme;
        QList<Norma::TPoloha> polohy;
        for (int i = 0; i < f->cht1->PocetBodu(); ++i)
            polohy << f->cht1->PolohaBodu(i);
        QCOMPARE(polohy, (QList<Norma::TPoloha>{v, v, v, Norma::TPoloha::PodNormou, v}));
        const QString r = QString::number(Y);
        QCOMPARE(f->cht1->TipBodu(0), "Datum: 01.01." + r + "\nČas: 07:30\nHodnota: 135\nPoznámka: začátek");
        QCOMPARE(f->cht1->TipBodu(1), "Datum: 15.06." + r + "\nČas: 09:00\nHodnota: 130\nPoznámka: léto");
        // A value outside its range gets an arrow and words after the number, and the note keeps
        // its line break and quotes. The year has four digits here, unlike in the grid.
        QCOMPARE(f->cht1->TipBodu(3), "Datum: 20.08." + r +
                                          "\nČas: 11:15\nHodnota: 118,75 ↓ pod normou\nPoznámka: nalačno; "
                                          "\"kontrola\"\nznovu");
        // This measurement has no note, so the line for it is left out altogether instead of being
        // shown empty.
        QCOMPARE(f->cht1->TipBodu(4), "Datum: 31.12." + r + "\nČas: 23:59\nHodnota: 145,5");

        m_hlavni->actGraf_V_Okne->trigger();
        TTrendGraf* okno = GrafoveOkna().first()->cht1();
        for (int i = 0; i < f->cht1->PocetBodu(); ++i) {
            // Tips and positions must be passed to the chart window along with the points, for
            // every one of them.
            QCOMPARE(okno->TipBodu(i), f->cht1->TipBodu(i));
            QCOMPARE(okno->PolohaBodu(i), f->cht1->PolohaBodu(i));
        }
        // Leukocyty 4 - 10: 10,0001 lies above.
        NaRadek(f->dbgrdPrehled, 1);
        // The last Leukocyty point is the one of 20 August. 10.0001 exceeds the limit 10 by so
        // little that rounding the value would hide it.
        QCOMPARE(f->cht1->PolohaBodu(f->cht1->PocetBodu() - 1), Norma::TPoloha::NadNormou);
    }

    // A value of the values grid against its item's limits: outside it has an arrow before the
    // number, a tint and says so to a screen reader; on a limit or inside it has none; an item
    // without a range (0 and 0) marks nothing.
    void znackyMimoNormu_data() {
        // Numbers are given as texts because they go straight into the SQL statements. "text" is
        // what the cell draws, "precteno" what a screen reader is told, and the two differ exactly
        // in the rows that are to be marked.
        QTest::addColumn<QString>("dolni");
        QTest::addColumn<QString>("horni");
        QTest::addColumn<QString>("hodnota");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("precteno");
        QTest::newRow("pod dolní mezí") << "120.5"
                                        << "160"
                                        << "118.75"
                                        << "↓ 118,75"
                                        << "118,75 pod normou";
        QTest::newRow("těsně pod") << "120.5"
                                   << "160"
                                   << "120.4999"
                                   << "↓ 120,4999"
                                   << "120,4999 pod normou";
        // The limit itself belongs to the range, so equality marks nothing. The row before it,
        // 120.4999, shows the closest step below.
        QTest::newRow("na dolní mezi") << "120.5"
                                       << "160"
                                       << "120.5"
                                       << "120,5"
                                       << "120,5";
        QTest::newRow("uvnitř") << "120.5"
                                << "160"
                                << "135"
                                << "135"
                                << "135";
        QTest::newRow("na horní mezi") << "120.5"
                                       << "160"
                                       << "160"
                                       << "160"
                                       << "160";
        QTest::newRow("nad horní mezí") << "120.5"
                                        << "160"
                                        << "160.0001"
                                        << "↑ 160,0001"
                                        << "160,0001 nad normou";
        // One limit of 0 does not mean that the range is missing. Only 0 for both does, as in the
        // next rows, where -1 and 5 stay unmarked.
        QTest::newRow("záporná dolní mez") << "-2.5"
                                           << "0"
                                           << "-3"
                                           << "↓ -3"
                                           << "-3 pod normou";
        QTest::newRow("bez rozsahu") << "0"
                                     << "0"
                                     << "-1"
                                     << "-1"
                                     << "-1";
        QTest::newRow("bez rozsahu kladná") << "0"
                                            << "0"
                                            << "5"
                                            << "5"
                                            << "5";
    }
    void znackyMimoNormu() {
        QFETCH(QString, dolni);
        QFETCH(QString, horni);
        QFETCH(QString, hodnota);
        QFETCH(QString, text);
        QFETCH(QString, precteno);
        Proved(QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (9, 'Zkouška', 'A')"));
        Proved(
            QStringLiteral("INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                           "VALUES (91, 9, 'Zkoušená', %1, %2, 'A')")
                .arg(dolni, horni));
        Proved(
            QStringLiteral("INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) VALUES (901, 1, "
                           "%1, TIME '10:00:00', NULL)")
                .arg(D(Y, 2, 2)));
        Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (901, "
                              "901, 91, %1)")
                   .arg(hodnota));
        // and one inside, so the second row shows an unmarked cell next to it
        Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (902, "
                              "901, 91, %1)")
                   .arg(horni));
        TFormMereniPrehled* f = Otevri();
        // Chooses the card by its id 9, independent of where "Zkouška" sorts in the list.
        f->hcKarta->NastavPrvekzHodnoty(QStringLiteral("9"));
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        QCOMPARE(Hodnoty(f).size(), 2);
        const TMrizkaModel* model = Prehled::ModelMrizky(f->dbgrdHodnoty);
        const int sloupec = model->Sloupec(QStringLiteral("hodnota"));
        // the row of the value tried (the driver's double may differ in the last digit)
        const QList<double> hodnoty = Hodnoty(f);
        // Finds the row by closeness: 1e-9 forgives the last digits of a double but still tells
        // 160.0001 from 160. When nothing matches, the result is the number of rows, 2, which the
        // check after it rejects.
        const int radek = int(std::find_if(hodnoty.cbegin(), hodnoty.cend(),
                                           [&](double h) { return qAbs(h - hodnota.toDouble()) < 1e-9; }) -
                              hodnoty.cbegin());
        QVERIFY(radek < 2);
        const QModelIndex bunka = model->index(radek, sloupec);
        const QStyleOptionViewItem volby = TPristupDelegatu::Volby(f->dbgrdHodnoty->itemDelegate(), bunka);
        QCOMPARE(volby.text, text);
        // The expectation for the background follows from the two texts: they differ only when the
        // cell has a mark. The tint must then be present, and in the other rows absent.
        const bool oznacena = text != precteno;
        QCOMPARE(volby.backgroundBrush.color() == ZnackaNormy::PodkladMimoNormu, oznacena);
        // Asks the table's accessibility interface for the cell, the same way a screen reader
        // does, and expects words instead of the arrow.
        QCOMPARE(QAccessible::queryAccessibleInterface(f->dbgrdHodnoty)
                     ->tableInterface()
                     ->cellAt(radek, sloupec)
                     ->text(QAccessible::Name),
                 precteno);
        // The other columns of the row are never marked.
        const QModelIndex datum = model->index(radek, model->Sloupec(QStringLiteral("datum")));
        QCOMPARE(TPristupDelegatu::Text(f->dbgrdHodnoty->itemDelegate(), datum), "02.02." + Rok(Y));
        QVERIFY(TPristupDelegatu::Volby(f->dbgrdHodnoty->itemDelegate(), datum).backgroundBrush.color() !=
                ZnackaNormy::PodkladMimoNormu);
        // The value at the upper limit, in the other row, is inside.
        const QModelIndex mez = model->index(1 - radek, sloupec);
        QVERIFY(!TPristupDelegatu::Text(f->dbgrdHodnoty->itemDelegate(), mez)
                     .contains(QRegularExpression(QStringLiteral("[↓↑]"))));
    }

    // "Mimo normu" in the items list: the person's values of the filtered period outside the item's
    // range; values on a limit, of another person or outside the period do not count. Deleting a
    // value in the overview updates the count and stays on the item.
    void pocetMimoNormu_data() {
        QTest::addColumn<int>("osoba");
        QTest::addColumn<QDate>("od");
        QTest::addColumn<QDate>("do_");
        QTest::addColumn<QStringList>("pocty");
        // Hemoglobin counts only 118.75, as 120.5 lies on its limit, and Leukocyty counts 10.0001.
        // Zinek has 5 and -5 but no range, pH has a 7 on its limit.
        QTest::newRow("letošní rok") << 0 << QDate(Y, 1, 1) << QDate(Y, 12, 31)
                                     << QStringList{"Hemoglobin 1", "Leukocyty 1", "Trombocyty 0", "Zinek 0",
                                                    "pH 0"};
        // Two more for Hemoglobin: 100 from last March and 999 from the next 1 January. 125.25 of
        // last year lies inside the range.
        QTest::newRow("tři roky") << 0 << QDate(Y - 1, 1, 1) << QDate(Y + 1, 12, 31)
                                  << QStringList{"Hemoglobin 3", "Leukocyty 1", "Trombocyty 0", "Zinek 0",
                                                 "pH 0"};
        QTest::newRow("jediný den") << 0 << QDate(Y, 8, 20) << QDate(Y, 8, 20)
                                    << QStringList{"Hemoglobin 1", "Leukocyty 1", "Trombocyty 0", "Zinek 0",
                                                   "pH 0"};
        QTest::newRow("mimo hodnoty")
            << 0 << QDate(Y, 7, 1) << QDate(Y, 7, 31)
            << QStringList{"Hemoglobin 0", "Leukocyty 0", "Trombocyty 0", "Zinek 0", "pH 0"};
        // Of this person's values 140 is inside and 170 above 160. Adam Novák's values must not be
        // added to it.
        QTest::newRow("druhá osoba") << 1 << QDate(Y, 1, 1) << QDate(Y, 12, 31)
                                     << QStringList{"Hemoglobin 1", "Leukocyty 0", "Trombocyty 0", "Zinek 0",
                                                    "pH 0"};
    }
    void pocetMimoNormu() {
        QFETCH(int, osoba);
        QFETCH(QDate, od);
        QFETCH(QDate, do_);
        QFETCH(QStringList, pocty);
        // Below last year, on the lower limit this year, another person's value below, an item
        // without a range with values on both sides of 0; pH 7 lies on its upper limit.
        PridejMimoNormu();
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (18, 101, "
            "11, 100)"));
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (19, 103, "
            "11, 120.5)"));
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (20, 201, "
            "11, 170)"));
        Proved(
            QStringLiteral("INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                           "VALUES (15, 1, 'Zinek', 0, 0, 'A')"));
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (21, 102, "
            "15, 5)"));
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (22, 104, "
            "15, -5)"));
        TFormMereniPrehled* f = Otevri();
        f->hcOsoba->setCurrentIndex(osoba);
        f->datum_od->SetDate(od);
        f->datum_do->SetDate(do_);
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        // Reads names and counts from the grid's model at each call, so the same function gives
        // the state before and after the deletion.
        auto pocty_ = [f] {
            const TMrizkaModel* model = Prehled::ModelMrizky(f->dbgrdPrehled);
            QStringList p;
            for (int r = 0; r < model->rowCount(); ++r)
                p << model->index(r, model->Sloupec(QStringLiteral("polozkanazev"))).data().toString() +
                         QLatin1Char(' ') +
                         model->index(r, model->Sloupec(QStringLiteral("mimo_normu"))).data().toString();
            return p;
        };
        QCOMPARE(pocty_(), pocty);

        // Hemoglobin's value 118,75 of 20.08. goes: the count follows, the item stays current.
        if (osoba != 0 || !(od <= QDate(Y, 8, 20) && QDate(Y, 8, 20) <= do_))
            return;
        // An exact search is possible because 118.75 has an exact binary form. A missing value
        // gives -1 and fails the next check.
        const int radek = int(Hodnoty(f).indexOf(118.75));
        QVERIFY(radek >= 0);
        NaRadek(f->dbgrdHodnoty, radek);
        m_sandbox->Zpravy().ZaradOdpoved(6);
        m_hlavni->actVymaz_Hodnoty->trigger();
        QVERIFY(!Hodnoty(f).contains(118.75));
        QStringList potom = pocty;
        // Takes the number out of the expected text and lowers it by one, "Hemoglobin 3" becoming
        // "Hemoglobin 2". The other items must keep their counts.
        potom[0] = QStringLiteral("Hemoglobin %1").arg(pocty[0].section(QLatin1Char(' '), 1).toInt() - 1);
        QCOMPARE(pocty_(), potom);
        // The items list was read again for the new count, and the current row must still be the
        // item 11 and not just any first row.
        QCOMPARE(Prehled::PoleRadku(f->dbgrdPrehled, QStringLiteral("id_polozka")).toInt(), 11);
    }

    // "Hodnoty do CSV": the values grid of the current item, read back field by field.
    void exportHodnotDoCsv() {
        PridejMimoNormu();
        TFormMereniPrehled* f = Otevri();
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(QStringLiteral("hemoglobin.csv"));
        QString nabidka;
        UlozVDialogu(cesta, -1, {}, &nabidka);
        m_hlavni->actExport_Hodnoty->trigger();
        // The offered name is made of the person and the item.
        QCOMPARE(nabidka, QStringLiteral("Adam Novák - Hemoglobin.csv"));
        const QList<QStringList> radky = TestPomoc::PrectiCsv(TextSouboru(cesta));
        // The expected table is built from the grid's own records, with the dates, decimal commas
        // and flags written out here a second time, so both the content and the formats of the
        // export are compared.
        QList<QStringList> mrizka{{"Datum", "Čas", "Hodnota", "Příznak", "Poznámka"}};
        for (const QSqlRecord& z : Radky(f->dsHodnoty))
            mrizka << QStringList{
                z.value(QStringLiteral("datum")).toDate().toString(QStringLiteral("dd.MM.yyyy")),
                z.value(QStringLiteral("cas")).toTime().toString(QStringLiteral("hh:mm")),
                QString::number(z.value(QStringLiteral("hodnota")).toDouble()).replace(u'.', u','),
                z.value(QStringLiteral("hodnota")).toDouble() < 120.5 ? "↓ pod normou" : "",
                z.value(QStringLiteral("poznamka")).toString()};
        QCOMPARE(radky, mrizka);
        // A heading and five values. Row 2 of the file is the second newest value, and its note
        // must survive the separator, the quotes and the line break.
        QCOMPARE(radky.size(), 6);
        QCOMPARE(radky.at(2), (QStringList{"20.08." + QString::number(Y), "11:15", "118,75", "↓ pod normou",
                                           "nalačno; \"kontrola\"\nznovu"}));
        QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());
        // the status bar tells where the file went
        QCOMPARE(m_hlavni->statusBar()->currentMessage(),
                 QStringLiteral("Uloženo do souboru ") + QDir::toNativeSeparators(cesta));

        // Cancelled: nothing is written, nothing is said.
        m_hlavni->statusBar()->clearMessage();
        // The file of the first export is removed, so its existence after the cancelled one would
        // mean that something was written.
        QFile::remove(cesta);
        UlozVDialogu(QString());
        m_hlavni->actExport_Hodnoty->trigger();
        QVERIFY(!QFile::exists(cesta));
        QCOMPARE(m_hlavni->statusBar()->currentMessage(), QString());
    }

    // An import of older measurements than the period shows: the overview offers to widen its
    // period, and the offer widens it to them.
    void obdobiImportu() {
        TFormMereniPrehled* f = Otevri();
        QVERIFY(f->btnObdobiImportu->isHidden());
        f->hcOsoba->setCurrentIndex(1); // Božena Malá: this year's measurement only
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        // A refresh with no measurement outside the period must not offer anything: the button
        // stays hidden.
        f->Refresh_po_importu();
        QVERIFY(f->btnObdobiImportu->isHidden());

        // the import brings her tests of two years ago
        Proved(QStringLiteral("INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) VALUES "
                              "(202, 2, %1, TIME '08:00:00', NULL)")
                   .arg(D(Y - 2, 4, 7)));
        Proved(QStringLiteral(
            "INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES (15, 202, 21, 6.5)"));
        // Her measurement of this year is removed, so the current period shows nothing and only
        // the older one from two years ago is left.
        Proved(QStringLiteral("DELETE FROM hodnota WHERE id_mereni = 201"));
        Proved(QStringLiteral("DELETE FROM mereni WHERE id_mereni = 201"));
        f->Refresh_po_importu();
        QVERIFY(!f->btnObdobiImportu->isHidden());
        QCOMPARE(f->btnObdobiImportu->text(), QStringLiteral("Zobrazit období importu"));
        QVERIFY(Hodnoty(f).isEmpty());

        QTest::mouseClick(f->btnObdobiImportu, Qt::LeftButton);
        QVERIFY(f->btnObdobiImportu->isHidden());
        // Only the start moves, to the day of the older measurement. The end of the period and the
        // chosen person stay as they were.
        QCOMPARE(f->datum_od->Date(), QDate(Y - 2, 4, 7));
        QCOMPARE(f->datum_do->Date(), QDate(Y, 12, 31));
        QCOMPARE(f->hcOsoba->currentText(), QStringLiteral("Božena Malá"));
        // The imported value belongs to pH. Among all cards Hemoglobin would be the first item and
        // its grid empty, so the card is chosen before comparing.
        f->hcKarta->setCurrentIndex(f->hcKarta->findText(QStringLiteral("Moč")));
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        QCOMPARE(Hodnoty(f), QList<double>{6.5});
    }

    // The quick choice of the period sets both dates and filters at once.
    void obdobiVolba_data() {
        QTest::addColumn<int>("volba");
        QTest::addColumn<QDate>("od");
        QTest::addColumn<QDate>("do_");
        const QDate dnes = QDate::currentDate();
        QTest::newRow("tento rok") << 1 << QDate(Y, 1, 1) << QDate(Y, 12, 31);
        // Twelve months ending today, both days included: on 15 May 2024 this gives 16 May 2023 to
        // 15 May 2024. One day is added, since the same date would otherwise be counted twice.
        QTest::newRow("posledních 12 měsíců") << 2 << dnes.addMonths(-12).addDays(1) << dnes;
        // Adam Novák: from last year's to next year's measurement
        QTest::newRow("vše") << 3 << QDate(Y - 1, 3, 10) << QDate(Y + 1, 1, 1);
    }

    void obdobiVolba() {
        QFETCH(int, volba);
        QFETCH(QDate, od);
        QFETCH(QDate, do_);
        TFormMereniPrehled* f = Otevri();
        QCOMPARE(f->cbObdobi->currentText(), QStringLiteral("tento rok"));
        QCOMPARE(f->cbObdobi->count(), 4);
        // Moves the start off its default first. Otherwise the choice of this year would find the
        // dates already right and the test would prove nothing.
        f->datum_od->SetDate(QDate(Y, 7, 1));
        f->cbObdobi->setCurrentIndex(volba);
        // Setting the index in code does not emit activated(), which Qt keeps for a choice made by
        // the user, so it is emitted here.
        emit f->cbObdobi->activated(volba);
        QCOMPARE(f->datum_od->Date(), od);
        QCOMPARE(f->datum_do->Date(), do_);
        // filtered at once: the first item's values of the new period
        QList<double> cekane;
        // The expected values come from a query of the test's own with the overview's order. The
        // period depends on today's date, so they cannot be written down as fixed numbers.
        for (const QVariantList& r :
             Dotaz(QStringLiteral(
                       "SELECT h.hodnota FROM hodnota h JOIN mereni m ON m.id_mereni = h.id_mereni "
                       "WHERE m.id_osoba = 1 AND h.id_polozka = 11 AND m.datum BETWEEN '%1' AND '%2' "
                       "ORDER BY m.datum DESC, m.cas DESC, h.hodnota")
                       .arg(od.toString(Qt::ISODate), do_.toString(Qt::ISODate))))
            cekane << r.value(0).toDouble();
        QCOMPARE(Hodnoty(f), cekane);
    }

    // "Všechny položky do CSV": every item of the filtered card and period with its values.
    void exportPolozekDoCsv() {
        PridejMimoNormu();
        TFormMereniPrehled* f = Otevri();
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(QStringLiteral("vse.csv"));
        UlozVDialogu(cesta);
        m_hlavni->actExport_Polozky->trigger();
        const QList<QStringList> radky = TestPomoc::PrectiCsv(TextSouboru(cesta));
        // The heading, five values of Hemoglobin, three of Leukocyty and three of pH. Trombocyty
        // has no value in the period and therefore no line.
        QCOMPARE(radky.size(), 1 + 5 + 3 + 3);
        QStringList polozky;
        // Columns 0 to 3 are card, item and the two limits, 6 the value and 7 its flag. An empty
        // flag leaves a space at the end of the text, which the expected lines contain too.
        for (const QStringList& r : radky.mid(1))
            polozky << r.at(0) + "/" + r.at(1) + " " + r.at(2) + "-" + r.at(3) + " " + r.at(6) + " " +
                           r.at(7);
        QCOMPARE(polozky, (QStringList{"Krevní obraz/Hemoglobin 120,5-160 145,5 ",
                                       "Krevní obraz/Hemoglobin 120,5-160 118,75 ↓ pod normou",
                                       "Krevní obraz/Hemoglobin 120,5-160 130 ",
                                       "Krevní obraz/Hemoglobin 120,5-160 150 ",
                                       "Krevní obraz/Hemoglobin 120,5-160 135 ",
                                       "Krevní obraz/Leukocyty 4-10 10,0001 ↑ nad normou",
                                       "Krevní obraz/Leukocyty 4-10 7 ", "Krevní obraz/Leukocyty 4-10 6,5 ",
                                       "Moč/pH 5-7 5,5 ", "Moč/pH 5-7 7 ", "Moč/pH 5-7 6 "}));

        // The card chosen in the filter: only its items.
        f->hcKarta->setCurrentIndex(2);
        // The export follows the filter applied, so the card takes effect only after the button is
        // pressed.
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        const QString cestaMoc = slozka.filePath(QStringLiteral("moč.csv"));
        UlozVDialogu(cestaMoc);
        m_hlavni->actExport_Polozky->trigger();
        const QList<QStringList> moc = TestPomoc::PrectiCsv(TextSouboru(cestaMoc));
        // The heading and the three pH values. The last line is the oldest, 6 of 15 June, with an
        // empty flag and its note.
        QCOMPARE(moc.size(), 4);
        QCOMPARE(moc.at(3), (QStringList{"Moč", "pH", "5", "7", "15.06." + QString::number(Y), "09:00", "6",
                                         "", "léto"}));
    }

    // "Graf jako obrázek": PNG at the size on screen or a chosen one, or SVG.
    void exportGrafu_data() {
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<int>("filtr");
        QTest::addColumn<QSize>("zvolena"); // invalid: as on the screen
        QTest::newRow("PNG jako na obrazovce") << "graf.png" << 0 << QSize();
        QTest::newRow("PNG zvolené velikosti") << "graf.png" << 0 << QSize(1234, 567);
        QTest::newRow("SVG") << "graf.svg" << 1 << QSize();
        // The filter -1 leaves the offered file type alone, so the format must be taken from the
        // extension of the chosen name.
        QTest::newRow("SVG podle přípony") << "graf.svg" << -1 << QSize();
    }
    void exportGrafu() {
        QFETCH(QString, soubor);
        QFETCH(int, filtr);
        QFETCH(QSize, zvolena);
        PridejMimoNormu();
        TFormMereniPrehled* f = Otevri();
        m_hlavni->show();
        // The export takes the chart's size on screen, which is final only after the window has
        // been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_hlavni));
        QVERIFY(f->cht1->width() > 300);
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(soubor);
        const bool png = soubor.endsWith(QStringLiteral(".png"));
        QString nabidnuto;
        // Answers the dialog for the size: it notes the text of the first choice and, if the data
        // row gives a size, switches to the second choice and fills in both numbers.
        const std::function<void(QWidget*)> velikost = [zvolena, &nabidnuto](QWidget* w) {
            QCOMPARE(w->objectName(), QStringLiteral("dlgVelikost"));
            nabidnuto = w->findChild<QRadioButton*>(QStringLiteral("rbObrazovka"))->text();
            if (zvolena.isValid()) {
                w->findChild<QRadioButton*>(QStringLiteral("rbZvolena"))->setChecked(true);
                w->findChild<QSpinBox*>(QStringLiteral("seSirka"))->setValue(zvolena.width());
                w->findChild<QSpinBox*>(QStringLiteral("seVyska"))->setValue(zvolena.height());
            }
            qobject_cast<QDialog*>(w)->accept();
        };
        // the size is asked for a PNG only
        UlozVDialogu(cesta, filtr, png ? velikost : std::function<void(QWidget*)>());
        m_hlavni->actExport_Graf->trigger();
        const QSize naObrazovce = f->cht1->size();
        if (png) {
            QCOMPARE(nabidnuto, QStringLiteral("Jako na &obrazovce (%1 × %2 bodů)")
                                    .arg(naObrazovce.width())
                                    .arg(naObrazovce.height()));
            QImageReader obraz(cesta);
            QCOMPARE(QString::fromLatin1(obraz.format()), QStringLiteral("png"));
            QCOMPARE(obraz.size(), zvolena.isValid() ? zvolena : naObrazovce);
            const QImage nacteny = obraz.read();
            QVERIFY(!nacteny.isNull());
            // Leaves a copy of each picture in the system's temporary folder, named after the data
            // row with spaces replaced, so it can be looked at after the sandbox and its files are
            // gone.
            nacteny.save(QDir::temp().filePath(
                QStringLiteral("kalmedo_graf_%1.png").arg(QTest::currentDataTag()).replace(u' ', u'_')));
        } else {
            QVERIFY(nabidnuto.isEmpty()); // no size to choose for a vector picture
            QSvgRenderer svg(cesta);
            QVERIFY(svg.isValid());
            // The drawing's coordinates start at zero and span the chart's size on screen, so it
            // keeps the proportions seen there.
            QCOMPARE(svg.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(naObrazovce)));
            QFile f2(cesta);
            QVERIFY(f2.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f2.readAll());
            QVERIFY(text.contains(QStringLiteral("Krevní obraz - Hemoglobin")));
        }
        QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());
        // the folder is offered again next time
        QString nabidka;
        // A second export only reads the folder offered and cancels, which is enough to see that
        // the folder of the first one was remembered.
        m_dialogy->Pak([&nabidka](QFileDialog& dlg) {
            nabidka = dlg.directory().absolutePath();
            return QStringList();
        });
        m_hlavni->actExport_Graf->trigger();
        QCOMPARE(nabidka, QDir(slozka.path()).absolutePath());
    }

    // "Zpráva PDF": the report of the filtered person, card and period, read by another reader.
    void exportZpravy() {
        PridejMimoNormu();
        TFormMereniPrehled* f = Otevri();
        // The shorter period lets the report prove that it follows the filter: the January value
        // must be missing and the heading must start on 1 June.
        f->datum_od->SetDate(QDate(Y, 6, 1));
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        QTemporaryDir slozka;
        const QString cesta = slozka.filePath(QStringLiteral("zpráva.pdf"));
        QString nabidka;
        UlozVDialogu(cesta, -1, {}, &nabidka);
        m_hlavni->actExport_Zprava->trigger();
        QCOMPARE(nabidka, QStringLiteral("Adam Novák - všechny karty.pdf"));
        QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());
        // three items with their charts take two pages
        QCOMPARE(TestPomoc::InfoPdf(cesta, QStringLiteral("Pages")), QStringLiteral("2"));
        const TestPomoc::TVystupPdf t = TestPomoc::TextPdf(cesta);
        QVERIFY2(t.ok, qPrintable(t.chyba));
        // The PDF may use no-break spaces, so they are turned into plain ones before the texts are
        // searched.
        const QString text = QString(t.text).replace(QChar(0xA0), u' ');
        const QString r = QString::number(Y);
        for (const QString& nutne :
             {QStringLiteral("Adam Novák"), QStringLiteral("všechny karty"), "01.06." + r + " – 31.12." + r,
              QStringLiteral("Krevní obraz – Hemoglobin"), QStringLiteral("Norma: 120,5 – 160"),
              QStringLiteral("Krevní obraz – Leukocyty"), QStringLiteral("Moč – pH"),
              QStringLiteral("118,75"), QStringLiteral("↓ pod normou"), QStringLiteral("10,0001"),
              QStringLiteral("↑ nad normou"), QStringLiteral("Strana 1 z 2"), QStringLiteral("Strana 2 z 2")})
            QVERIFY2(text.contains(nutne), qPrintable(nutne + "\n" + text));
        // the period starts in June: the January value is not in it
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("01\\.01\\.%1\\s+07:30").arg(Y))));
        // Date, time, value and flag must follow one another as one line of the table. \s+ allows
        // for whatever gaps the text extraction puts between the columns.
        QVERIFY(text.contains(
            QRegularExpression(QStringLiteral("20\\.08\\.%1\\s+11:15\\s+118,75\\s+↓ pod normou").arg(Y))));
        QCOMPARE(TestPomoc::StrankyPdf(cesta).size(), 2);
    }

    // "Tisk": the report's layout in the print preview.
    void tiskZpravy() {
        PridejMimoNormu();
        Otevri();
        int stran = -1;
        QString titulek;
        // The preview is modal, so its check runs from inside and ends with reject(), which closes
        // it without printing.
        TestPomoc::NaModalnimOkne(
            [&](QWidget* w) {
                titulek = w->windowTitle();
                if (auto* nahled = w->findChild<QPrintPreviewWidget*>()) {
                    // The page count is known only after the preview has laid out the report, so
                    // this is requested first. If no preview widget is found, -1 stays and the
                    // comparison fails.
                    nahled->updatePreview();
                    stran = nahled->pageCount();
                }
                qobject_cast<QDialog*>(w)->reject();
            },
            "QPrintPreviewDialog");
        m_hlavni->actExport_Tisk->trigger();
        QCOMPARE(titulek, QStringLiteral("Tisk"));
        QCOMPARE(stran, 2);
        QVERIFY(m_sandbox->Zpravy().Zpravy().isEmpty());
    }
};

QTEST_MAIN(TstMereniPrehled)
#include "tst_mereniprehled.moc"
