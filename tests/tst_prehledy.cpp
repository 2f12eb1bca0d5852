// The persons overview and the cards overview with their items, and the main window's commands
// that open them, run against the real embedded database.
#include "Chyba.h"
#include "Databaze.h"
#include "HtmlCombo.h"
#include "ModalniDialog.h"
#include "MrizkaDelegat.h"
#include "Prehled.h"
#include "PrehledRegistru.h"
#include "PrvniZobrazeni.h"
#include "Sandbox.h"
#include "UHlavni.h"
#include "UKartyPrehled.h"
#include "UOsobyPrehled.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// The display text the grid's delegate gives a cell (initStyleOption is protected; a member
// pointer taken through a derived class reaches it legally).
struct TPristup : TMrizkaDelegat {
    using TMrizkaDelegat::initStyleOption;
};

// Lets the grid's own delegate fill in the style options, so a test sees the text, alignment and
// background a cell would be painted with, without painting it. The column is looked up by the
// database field. The grid must use a TMrizkaDelegat.
QStyleOptionViewItem VolbyBunky(QTableView* grid, int radek, const QString& pole) {
    const TMrizkaModel* model = Prehled::ModelMrizky(grid);
    const QModelIndex index = model->index(radek, model->Sloupec(pole));
    // A field that has no column is only reported in the log; the options are then filled for an
    // invalid index.
    if (!index.isValid())
        qWarning("no shown column %s", qPrintable(pole));
    QStyleOptionViewItem volby;
    auto* delegat = qobject_cast<TMrizkaDelegat*>(grid->itemDelegate());
    // A call through this pointer is still virtual, so a delegate derived from TMrizkaDelegat
    // would answer with its own version.
    void (TMrizkaDelegat::*init)(QStyleOptionViewItem*, const QModelIndex&) const =
        &TPristup::initStyleOption;
    (delegat->*init)(&volby, index);
    return volby;
}

// The text after formatting, in contrast to Hodnoty(), which returns the stored value: a limit of
// 2.5 reads "2,5" here.
QString TextBunky(QTableView* grid, int radek, const QString& pole) {
    return VolbyBunky(grid, radek, pole).text;
}

// The values of one field, row by row (the whole result).
QStringList Hodnoty(QTableView* grid, const QString& pole) {
    // Goes past the grid's model to the SQL model beneath it, so it can read any field of the
    // query, shown or not. That model fetches its rows in batches, and without NactiVse()
    // rowCount() would cover only those fetched so far.
    auto* model = qobject_cast<QSqlQueryModel*>(Prehled::ModelMrizky(grid)->sourceModel());
    Prehled::NactiVse(model);
    QStringList hodnoty;
    for (int r = 0; r < model->rowCount(); ++r)
        hodnoty << model->record(r).value(pole).toString().trimmed();
    return hodnoty;
}

// The field of the grid's current row.
QString Aktualni(QTableView* grid, const QString& pole) {
    // Reads a field of the query even when the grid does not show it; novy() uses it for the key
    // of the current row.
    return Prehled::PoleRadku(grid, pole).toString().trimmed();
}

// The shown columns in display order: title and design width. A column narrower than its design
// width, or than its title needs under the header's font, shows its real width with a "!".
QStringList Sloupce(QTableView* grid) {
    QStringList sloupce;
    QHeaderView* h = grid->horizontalHeader();
    const QList<TSloupecMrizky>& definice = Prehled::ModelMrizky(grid)->Sloupce();
    // v is the position on the screen and c the column of the model, so moved columns would come
    // out in the order the user sees.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (grid->isColumnHidden(c))
            continue;
        const int sirka = grid->columnWidth(c);
        // The bound is tested first because c indexes the list of definitions, and the design
        // width is read below only when this holds. "Jméno/200" means the column has its full
        // width; the same column squeezed to 150 would read "Jméno/150!".
        const bool cela = c < definice.size() && sirka >= definice[c].sirka && sirka >= h->sectionSizeHint(c);
        sloupce << QStringLiteral("%1/%2%3")
                       .arg(grid->model()->headerData(c, Qt::Horizontal).toString())
                       .arg(cela ? definice[c].sirka : sirka)
                       .arg(cela ? QString() : QStringLiteral("!"));
    }
    return sloupce;
}

// The first field of the first row as a number. It is 0 when the query finds nothing, which novy()
// uses as the sign that no row was stored.
int Id(const QString& sql) {
    return Dotaz(sql).value(0).value(0).toInt();
}

void PridejOsobu(const QString& jmeno, const QString& aktivni) {
    // The text goes into the statement as it is, so a test name must not contain an apostrophe.
    // The identifier is left to the database; look it up afterwards with IdOsoby().
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('%1', '%2')").arg(jmeno, aktivni));
}
void PridejKartu(const QString& nazev, const QString& aktivni) {
    Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('%1', '%2')").arg(nazev, aktivni));
}
void PridejPolozku(int karta, const QString& nazev, const QString& dolni, const QString& horni,
                   const QString& aktivni) {
    // The limits are pasted in as SQL numbers and need a decimal point, not a comma. The first
    // arg() fills %1, and the one with four texts then fills %2 to %5 in a single pass.
    Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                          "VALUES (%1, '%2', %3, %4, '%5')")
               .arg(karta)
               .arg(nazev, dolni, horni, aktivni));
}
int IdOsoby(const QString& jmeno) {
    return Id(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = '%1'").arg(jmeno));
}
int IdKarty(const QString& nazev) {
    return Id(QStringLiteral("SELECT id_karta FROM karta WHERE nazev = '%1'").arg(nazev));
}

// Five persons, two of them inactive, and one row 0 that no overview shows.
void OsobyProTest() {
    // This row is active, so nothing but its identifier 0 can be what keeps it out of the lists.
    Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (0, 'Nikdo', 'A')"));
    // The names are stored out of alphabetical order, so an overview that forgot to sort would
    // show a different list.
    PridejOsobu(QStringLiteral("Dvořák"), QStringLiteral("A"));
    PridejOsobu(QStringLiteral("Čermák"), QStringLiteral("N"));
    PridejOsobu(QStringLiteral("Adámek"), QStringLiteral("A"));
    PridejOsobu(QStringLiteral("Cibulka"), QStringLiteral("N"));
    PridejOsobu(QStringLiteral("Bílá"), QStringLiteral("A"));
}

// Cards "Krevní obraz" and "Moč" (active), "Archiv" (inactive), each with items of both kinds.
void KartyProTest() {
    // "Moč" is stored before "Krevní obraz", so the order by identifier differs from the order by
    // name that the overview has to show.
    PridejKartu(QStringLiteral("Moč"), QStringLiteral("A"));
    PridejKartu(QStringLiteral("Krevní obraz"), QStringLiteral("A"));
    PridejKartu(QStringLiteral("Archiv"), QStringLiteral("N"));
    const int ko = IdKarty(QStringLiteral("Krevní obraz"));
    // The limits are chosen for their formatting, which kartyAPolozky() checks: 0.1234 keeps four
    // decimals, 3.0 loses its zero, and 1000 of the next item gets a thousands separator.
    PridejPolozku(ko, QStringLiteral("Leukocyty"), QStringLiteral("0.1234"), QStringLiteral("3.0"),
                  QStringLiteral("A"));
    PridejPolozku(ko, QStringLiteral("Hemoglobin"), QStringLiteral("2.5"), QStringLiteral("1000"),
                  QStringLiteral("A"));
    // An inactive item on an active card shows that the filter applies to the items too and not
    // just to the cards.
    PridejPolozku(ko, QStringLiteral("Erytrocyty"), QStringLiteral("4"), QStringLiteral("5"),
                  QStringLiteral("N"));
    const int moc = IdKarty(QStringLiteral("Moč"));
    PridejPolozku(moc, QStringLiteral("pH"), QStringLiteral("5"), QStringLiteral("7.5"), QStringLiteral("A"));
    const int archiv = IdKarty(QStringLiteral("Archiv"));
    PridejPolozku(archiv, QStringLiteral("Stará"), QStringLiteral("1"), QStringLiteral("2"),
                  QStringLiteral("N"));
    PridejPolozku(archiv, QStringLiteral("Živá"), QStringLiteral("1"), QStringLiteral("2"),
                  QStringLiteral("A"));
}

// The next control that Tab reaches.
QWidget* DalsiVPoradi(QWidget* w) {
    // Follows Qt's focus chain and skips widgets whose policy does not accept Tab, such as labels.
    // It looks at the policy only, not at whether a widget is visible or enabled, and returns w
    // itself when there is no other.
    QWidget* dalsi = w->nextInFocusChain();
    while (dalsi != w && !(dalsi->focusPolicy() & Qt::TabFocus))
        dalsi = dalsi->nextInFocusChain();
    return dalsi;
}

// Creation order, not stacking order: at(0) stays the first window opened even when another one is
// in front.
QList<QMdiSubWindow*> Okna(TFormHlavni* h) {
    return h->MdiArea()->subWindowList(QMdiArea::CreationOrder);
}

// Lets closed windows free themselves.
void Uklid() {
    // Objects released with deleteLater() wait for an event loop, and a test function runs none of
    // its own. The pending deletions are therefore delivered by hand before the remaining events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The persons and the cards overview through what they share, with the rows of the test data that
// the mirrored tests use.
struct TDruh {
    QString prikaz;          // the command that opens the overview
    QString prikazNovy;      // the command that registers a new row
    const char* poleDialogu; // the name entry of the register dialog
    QString tabulka;
    QString klic;
    QString pole; // the name field
    void (*pripravData)();
    QStringList aktivni;   // the list under "Aktivní"
    QStringList neaktivni; // the list under "Neaktivní"
    QString stojiNa;       // a row other than the first
    QString pozdeji;       // a row added while the overview is open
    QString novy;          // registered through the command
    QStringList sNovym;    // the list under "Aktivní" with it
    QString poFiltru;      // the control after the active filter
    bool editovat;         // the overview serves "Editovat osobu"
};

// Returns the description of one overview; any name other than "karty" gives the persons. Both are
// built once and filled in by position, so a field added to TDruh has to be added at the same
// place in both lists.
const TDruh& Druh(const QString& jmeno) {
    static const TDruh osoby{QStringLiteral("actOsoby_Prehled"),
                             QStringLiteral("actOsoba_Nova"),
                             "meJmeno",
                             QStringLiteral("osoba"),
                             QStringLiteral("id_osoba"),
                             QStringLiteral("jmeno"),
                             &OsobyProTest,
                             {"Adámek", "Bílá", "Dvořák"},
                             {"Cibulka", "Čermák"},
                             QStringLiteral("Dvořák"),
                             QStringLiteral("Ambrož"),
                             QStringLiteral("Chalupová"),
                             {"Adámek", "Bílá", "Dvořák", "Chalupová"}, // Czech collation: "Ch" after "H"
                             QStringLiteral("btnFiltrovat"),
                             true};
    // The card combo stands between the active filter and the button, so here Enter in the filter
    // leads to hcKarta, while for the persons it leads straight to btnFiltrovat.
    static const TDruh karty{QStringLiteral("actKarty_Prehled"),
                             QStringLiteral("actKarta_Nova"),
                             "meNazev",
                             QStringLiteral("karta"),
                             QStringLiteral("id_karta"),
                             QStringLiteral("nazev"),
                             &KartyProTest,
                             {"Krevní obraz", "Moč"},
                             {"Archiv"},
                             QStringLiteral("Moč"),
                             QStringLiteral("Alergie"),
                             QStringLiteral("Lipidy"),
                             {"Krevní obraz", "Lipidy", "Moč"},
                             QStringLiteral("hcKarta"),
                             false};
    return jmeno == QLatin1String("karty") ? karty : osoby;
}

// Gives 0 when the register has no row of that name.
int IdRadku(const TDruh& d, const QString& nazev) {
    return Id(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'").arg(d.klic, d.tabulka, d.pole, nazev));
}
void PridejRadek(const TDruh& d, const QString& nazev) {
    // Written straight to the database, past the program's dialogs, so an open overview is not
    // told about it. The row is active and would appear after a reload, which makes it a detector
    // of unwanted reloads.
    Proved(QStringLiteral("INSERT INTO %1 (%2, aktivni) VALUES ('%3', 'A')").arg(d.tabulka, d.pole, nazev));
}
int PocetRadku(const TDruh& d) {
    // Counts the whole table, inactive rows and row 0 included, so it is good for comparing before
    // and after, not for comparing with what a list shows.
    return Id(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d.tabulka));
}

// The rows "osoby" and "karty" of a test run on both overviews.
void RadkyDruhu() {
    QTest::addColumn<QString>("druh");
    QTest::newRow("osoby") << "osoby";
    QTest::newRow("karty") << "karty";
}

// Starts the program on a new database holding the test rows of the overview's register.
TFormHlavni* SpustSDaty(TSandbox& s, const TDruh& d) {
    // The program opens the connection when it starts, so the test rows can be stored only after
    // Spust(). No overview is open at that point, and the first one loads them.
    s.PripravDatabazi();
    TFormHlavni* h = s.Spust();
    d.pripravData();
    return h;
}

// Opens the overview through its command.
TPrehledRegistru* OtevriPrehled(TFormHlavni* h, const TDruh& d) {
    // trigger() runs the command before it returns, so the window can be looked up at once. The
    // lookup goes by the common base class, which suits both overviews as long as a test opens one
    // kind only.
    h->Akce(d.prikaz)->trigger();
    return h->NajdiOkno<TPrehledRegistru>();
}

// Fills the person or card dialog and saves it, or leaves it with "Zpět".
void VyplnDialog(const char* pole, const QString& text, bool ulozit) {
    // Call this before the command that opens the dialog, because that command does not return
    // while the dialog is open. The action runs later, after this function has ended, hence the
    // capture by value; the field name must be a string that outlives the call, such as a literal.
    TestPomoc::NaModalnimOkne([=](QWidget* w) {
        if (auto* e = w->findChild<QLineEdit*>(QLatin1String(pole)))
            e->setText(text);
        if (auto* b = w->findChild<QAbstractButton*>(ulozit ? QStringLiteral("btnUlozit")
                                                            : QStringLiteral("btnZpet")))
            b->click();
    });
}

} // namespace

// Runs both overviews inside the started program. The first group of tests takes its rows from
// RadkyDruhu() or a table of its own and reads the differences between persons and cards from
// Druh(), so each behaviour is written once; after it come tests for the persons and for the cards
// alone. Every test builds its own sandbox, stores rows with the helpers above, acts through
// commands, buttons or SQL_Refresh(), and compares the grid with the database.
class TestPrehledy : public QObject {
    Q_OBJECT

private slots:
    // A test that fails while a dialog is open may leave it standing, and a modal window would
    // block the input of the next test.
    void cleanup() { TestPomoc::ZavriModalniOkna(); }

    // --- what both overviews share ---------------------------------------------------------------

    void filtr_data() {
        QTest::addColumn<QString>("druh");
        QTest::addColumn<QString>("titulek");
        QTest::addColumn<QStringList>("sloupce");
        // The index in the filter combo: 0 active, 1 inactive, 2 all.
        QTest::addColumn<int>("filtr");
        QTest::addColumn<QStringList>("nazvy");
        QTest::addColumn<QStringList>("aktivni");
        QTest::addColumn<QStringList>("polozkyPrvni"); // the items of the first card
        const QString osoby = QStringLiteral("Přehled evidovaných osob");
        const QStringList sloupceOsob{"Jméno/200", "Aktivní/40"};
        QTest::newRow("osoby, Aktivní")
            << "osoby" << osoby << sloupceOsob << 0 << QStringList{"Adámek", "Bílá", "Dvořák"}
            << QStringList{"A", "A", "A"} << QStringList();
        QTest::newRow("osoby, Neaktivní")
            << "osoby" << osoby << sloupceOsob << 1 << QStringList{"Cibulka", "Čermák"}
            << QStringList{"N", "N"} << QStringList();
        // Even here the person with identifier 0 is missing: five names, not six.
        QTest::newRow("osoby, Všechny") << "osoby" << osoby << sloupceOsob << 2
                                        << QStringList{"Adámek", "Bílá", "Cibulka", "Čermák", "Dvořák"}
                                        << QStringList{"A", "A", "N", "N", "A"} << QStringList();
        const QString karty = QStringLiteral("Přehled karet a položek");
        const QStringList sloupceKaret{"Název/300", "Aktivní/40"};
        QTest::newRow("karty, Aktivní")
            << "karty" << karty << sloupceKaret << 0 << QStringList{"Krevní obraz", "Moč"}
            << QStringList{"A", "A"} << QStringList{"Hemoglobin", "Leukocyty"};
        // The filter reaches the items as well. "Archiv" has one item of each kind, and this row
        // expects only the inactive one, while "Všechny" expects both.
        QTest::newRow("karty, Neaktivní") << "karty" << karty << sloupceKaret << 1 << QStringList{"Archiv"}
                                          << QStringList{"N"} << QStringList{"Stará"};
        QTest::newRow("karty, Všechny")
            << "karty" << karty << sloupceKaret << 2 << QStringList{"Archiv", "Krevní obraz", "Moč"}
            << QStringList{"N", "A", "A"} << QStringList{"Stará", "Živá"};
    }
    void filtr() {
        QFETCH(QString, druh);
        QFETCH(QString, titulek);
        QFETCH(QStringList, sloupce);
        QFETCH(int, filtr);
        QFETCH(QStringList, nazvy);
        QFETCH(QStringList, aktivni);
        QFETCH(QStringList, polozkyPrvni);
        const TDruh& d = Druh(druh);
        TSandbox s;
        TFormHlavni* h = SpustSDaty(s, d);
        TPrehledRegistru* f = OtevriPrehled(h, d);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), titulek);
        QVERIFY(Okna(h).at(0)->isMaximized());
        QCOMPARE(f->hcAktivni->count(), 3);
        // The values behind the three entries: A and N are the same letters as in the column
        // "aktivni", and V stands for no restriction.
        QCOMPARE(f->hcAktivni->Values(), (QStringList{"A", "N", "V"}));
        QCOMPARE(f->hcAktivni->itemText(0), QStringLiteral("Aktivní"));
        QCOMPARE(f->hcAktivni->itemText(1), QStringLiteral("Neaktivní"));
        QCOMPARE(f->hcAktivni->itemText(2), QStringLiteral("Všechny"));
        QCOMPARE(f->hcAktivni->currentIndex(), 0);

        f->hcAktivni->setCurrentIndex(filtr);
        // Null for the persons overview, so the checks on the card combo and the items are skipped
        // there.
        auto* karty = qobject_cast<TFormKartyPrehled*>(f);
        if (karty)
            karty->hcKarta->setCurrentIndex(2); // the card combo restricts nothing
        // The choice takes effect only with this click; until then the grid holds the list loaded
        // at opening.
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        // ordered by name under the Czech collation: "Č" between "C" and "D"
        QCOMPARE(Hodnoty(f->dbgrdPrehled, d.pole), nazvy);
        QCOMPARE(Hodnoty(f->dbgrdPrehled, QStringLiteral("aktivni")), aktivni);
        QCOMPARE(Sloupce(f->dbgrdPrehled), sloupce);
        // After filtering, the first row is the current one without any action of the user; for
        // the cards this also decides whose items are shown.
        QCOMPARE(Aktualni(f->dbgrdPrehled, d.pole), nazvy.first());
        QCOMPARE(TextBunky(f->dbgrdPrehled, 0, QStringLiteral("aktivni")), aktivni.first());
        if (karty)
            QCOMPARE(Hodnoty(karty->dbgrdPolozky, QStringLiteral("nazev")), polozkyPrvni);
        // only the persons overview lends the command
        QCOMPARE(h->actOsoba_Editovat->isEnabled(), d.editovat);
    }

    void ovladani_data() {
        QTest::addColumn<QString>("druh");
        QTest::addColumn<QStringList>("prvky");
        // The widgets in the order that Tab visits them. Labels and panels are in the list before
        // this one only, as they take no focus.
        QTest::addColumn<QStringList>("poradi"); // the tab order
        QTest::newRow("osoby") << "osoby"
                               << QStringList{"pnl1",         "lbl3",         "hcAktivni", "btnFiltrovat",
                                              "btnZrusFiltr", "btnBtnZavrit", "lbl1",      "dbgrdPrehled"}
                               << QStringList{"hcAktivni", "btnFiltrovat", "btnZrusFiltr", "btnBtnZavrit",
                                              "dbgrdPrehled"};
        QTest::newRow("karty") << "karty"
                               << QStringList{"pnl1",    "lbl3",         "hcAktivni",    "lb1",
                                              "hcKarta", "btnFiltrovat", "btnZrusFiltr", "btnBtnZavrit",
                                              "lbl1",    "dbgrdPrehled", "dbgrdPolozky"}
                               << QStringList{"hcAktivni",    "hcKarta",      "btnFiltrovat", "btnZrusFiltr",
                                              "btnBtnZavrit", "dbgrdPrehled", "dbgrdPolozky"};
    }
    void ovladani() {
        QFETCH(QString, druh);
        QFETCH(QStringList, prvky);
        QFETCH(QStringList, poradi);
        const TDruh& d = Druh(druh);
        TSandbox s;
        TFormHlavni* h = SpustSDaty(s, d);
        TPrehledRegistru* f = OtevriPrehled(h, d);
        QVERIFY(f);
        for (const QString& jmeno : prvky)
            QVERIFY2(f->findChild<QWidget*>(jmeno), qPrintable(jmeno));
        QCOMPARE(f->btnFiltrovat->text(), QStringLiteral("Filtrov&at"));
        QCOMPARE(f->btnZrusFiltr->text(), QStringLiteral("Zruš filtr"));
        QCOMPARE(f->btnBtnZavrit->text(), QStringLiteral("&Zavřít"));
        auto* lbl3 = f->findChild<QLabel*>(QStringLiteral("lbl3"));
        QCOMPARE(lbl3->text(), QStringLiteral("&Filtr Aktivni:"));
        // The buddy is the control that gets the focus from the label's shortcut, the letter after
        // the ampersand, so text and buddy have to be right together.
        QCOMPARE(lbl3->buddy(), f->hcAktivni);
        auto* lbl1 = f->findChild<QLabel*>(QStringLiteral("lbl1"));
        QCOMPARE(lbl1->text(), QStringLiteral("&Tabulka:"));
        QCOMPARE(lbl1->buddy(), f->dbgrdPrehled);
        if (auto* karty = qobject_cast<TFormKartyPrehled*>(f)) {
            auto* lb1 = f->findChild<QLabel*>(QStringLiteral("lb1"));
            QCOMPARE(lb1->text(), QStringLiteral("Karta:"));
            QCOMPARE(lb1->buddy(), karty->hcKarta);
        }
        // Compares each neighbouring pair, so a failure shows the place where the order breaks.
        // The step from the last control back to the first is not compared.
        for (int i = 1; i < poradi.size(); ++i)
            QCOMPARE(DalsiVPoradi(f->findChild<QWidget*>(poradi[i - 1])), f->findChild<QWidget*>(poradi[i]));
        QCOMPARE(f->dbgrdPrehled->editTriggers(), QAbstractItemView::NoEditTriggers);

        // "Zavřít" closes the window inside the main window
        QPointer<TPrehledRegistru> hlidac(f);
        QTest::mouseClick(f->btnBtnZavrit, Qt::LeftButton);
        Uklid();
        QVERIFY(!hlidac);
        QVERIFY(Okna(h).isEmpty());
    }

    // Choosing another filter entry, Enter included, changes nothing until "Filtrov&at"; Enter
    // only moves the focus on. "Zruš filtr" goes back to the active rows.
    void filtrBezFiltrovat_data() { RadkyDruhu(); }
    void filtrBezFiltrovat() {
        QFETCH(QString, druh);
        const TDruh& d = Druh(druh);
        TSandbox s;
        TFormHlavni* h = SpustSDaty(s, d);
        h->show();
        // Keys move the focus, and focusWidget() reports it, only while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(h));
        TPrehledRegistru* f = OtevriPrehled(h, d);
        QWidget* dalsi = f->findChild<QWidget*>(d.poFiltru);
        QVERIFY(dalsi);
        QCOMPARE(Hodnoty(f->dbgrdPrehled, d.pole), d.aktivni);

        f->hcAktivni->setFocus();
        // The arrow key changes the entry from 0 to 1, yet the list read again below must still be
        // the active rows.
        QTest::keyClick(f->hcAktivni, Qt::Key_Down); // "Neaktivní"
        QCOMPARE(f->hcAktivni->currentIndex(), 1);
        QCOMPARE(Hodnoty(f->dbgrdPrehled, d.pole), d.aktivni);
        QTest::keyClick(f->hcAktivni, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dalsi);
        QCOMPARE(f->hcAktivni->currentIndex(), 1);
        QCOMPARE(Hodnoty(f->dbgrdPrehled, d.pole), d.aktivni);
        f->hcAktivni->setFocus();
        // Key_Enter is the key on the numeric keypad and reaches the program as a different code
        // than Key_Return, so both are tried.
        QTest::keyClick(f->hcAktivni, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), dalsi);
        QCOMPARE(Hodnoty(f->dbgrdPrehled, d.pole), d.aktivni);
        f->hcAktivni->setFocus();
        f->hcAktivni->setCurrentIndex(2);
        QTest::keyClick(f->hcAktivni, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dalsi);
        QCOMPARE(Hodnoty(f->dbgrdPrehled, d.pole), d.aktivni);
        // Set back to the inactive rows before the button is pressed; the list after it then
        // proves that the button uses the entry chosen last.
        f->hcAktivni->setCurrentIndex(1);

        QTest::keyClick(f->btnFiltrovat, Qt::Key_Space);
        QCOMPARE(Hodnoty(f->dbgrdPrehled, d.pole), d.neaktivni);

        // "Všechny" is chosen but not applied, so the button has to reset the combo and also leave
        // the inactive list of the previous step.
        f->hcAktivni->setCurrentIndex(2);
        QTest::mouseClick(f->btnZrusFiltr, Qt::LeftButton);
        QCOMPARE(f->hcAktivni->currentIndex(), 0);
        QCOMPARE(Hodnoty(f->dbgrdPrehled, d.pole), d.aktivni);
    }

    // The command of an open overview brings it to the front as it is: not reloaded, on its row.
    void druhyPrehled_data() { RadkyDruhu(); }
    void druhyPrehled() {
        QFETCH(QString, druh);
        const TDruh& d = Druh(druh);
        TSandbox s;
        TFormHlavni* h = SpustSDaty(s, d);
        TPrehledRegistru* f = OtevriPrehled(h, d);
        QCOMPARE(f->dsPrehled->rowCount(), d.aktivni.size());
        // The overview is moved off its first row, because a reload without a position would put
        // it back there and give itself away.
        f->SQL_Refresh(IdRadku(d, d.stojiNa));
        // another window in front, a new row in the database
        auto* jine = new QWidget;
        h->PridejOkno(jine)->show();
        h->MdiArea()->setActiveSubWindow(Okna(h).at(1));
        // For the persons the list has 3 rows; if the command reloaded it, "Ambrož" would make it
        // 4.
        PridejRadek(d, d.pozdeji);

        h->Akce(d.prikaz)->trigger();
        QCOMPARE(Okna(h).size(), 2);
        QCOMPARE(h->NajdiOkno<TPrehledRegistru>(), f);
        QCOMPARE(h->MdiArea()->activeSubWindow(), Okna(h).at(0));
        QCOMPARE(f->dsPrehled->rowCount(), d.aktivni.size()); // not reloaded
        QCOMPARE(Aktualni(f->dbgrdPrehled, d.pole), d.stojiNa);
    }

    // A new person or card through the command: saved, the overview is opened or refreshed on it;
    // left with "Zpět", nothing is stored and an open overview stays as it was.
    void novy_data() {
        QTest::addColumn<QString>("druh");
        QTest::addColumn<bool>("otevreno");
        QTest::addColumn<bool>("ulozit");
        // Both overviews, each closed or open beforehand, and each time saved or cancelled: eight
        // rows in all.
        for (const char* druh : {"osoby", "karty"}) {
            QTest::addRow("%s, zavřený, uložen", druh) << druh << false << true;
            QTest::addRow("%s, otevřený, uložen", druh) << druh << true << true;
            QTest::addRow("%s, zavřený, zrušen", druh) << druh << false << false;
            QTest::addRow("%s, otevřený, zrušen", druh) << druh << true << false;
        }
    }
    void novy() {
        QFETCH(QString, druh);
        QFETCH(bool, otevreno);
        QFETCH(bool, ulozit);
        const TDruh& d = Druh(druh);
        TSandbox s;
        TFormHlavni* h = SpustSDaty(s, d);
        TPrehledRegistru* f = nullptr;
        if (otevreno) {
            f = OtevriPrehled(h, d);
            f->SQL_Refresh(IdRadku(d, d.stojiNa));
            // Only before a cancelled dialog: the extra row would show up if the open overview
            // were refreshed without reason. Before a saved one it would spoil the expected list,
            // because there the refresh is wanted.
            if (!ulozit)
                PridejRadek(d, d.pozdeji);
        }
        const int radku = PocetRadku(d);
        // Prepared before the trigger below, which returns only when the dialog has been closed.
        VyplnDialog(d.poleDialogu, d.novy, ulozit);
        h->Akce(d.prikazNovy)->trigger();
        if (!ulozit) {
            QCOMPARE(PocetRadku(d), radku);
            QCOMPARE(IdRadku(d, d.novy), 0);
            // When no overview was open, f is null, so this also checks that cancelling opens
            // none.
            QCOMPARE(h->NajdiOkno<TPrehledRegistru>(), f);
            QCOMPARE(Okna(h).size(), otevreno ? 1 : 0);
            if (f) { // not refreshed
                QCOMPARE(f->dsPrehled->rowCount(), d.aktivni.size());
                QCOMPARE(Aktualni(f->dbgrdPrehled, d.pole), d.stojiNa);
            }
            return;
        }
        QCOMPARE(PocetRadku(d), radku + 1);
        // If the overview was closed, f is still null and the window found differs from it, which
        // matches otevreno being false.
        QCOMPARE(h->NajdiOkno<TPrehledRegistru>() == f, otevreno); // the open one is reused
        f = h->NajdiOkno<TPrehledRegistru>();
        QVERIFY(f);
        QCOMPARE(Okna(h).size(), 1);
        QVERIFY(Okna(h).at(0)->isVisibleTo(h));
        QCOMPARE(h->MdiArea()->activeSubWindow(), Okna(h).at(0));
        QCOMPARE(Hodnoty(f->dbgrdPrehled, d.pole), d.sNovym);
        // The overview has to stand on the new row and not on the first one; the key below
        // confirms that it is the stored row itself and not just the same name.
        QCOMPARE(Aktualni(f->dbgrdPrehled, d.pole), d.novy);
        QCOMPARE(Aktualni(f->dbgrdPrehled, d.klic).toInt(), IdRadku(d, d.novy));
        QCOMPARE(h->actOsoba_Editovat->isEnabled(), d.editovat);
        // A card registered a moment ago has no items, so the lower grid must not keep those of
        // the card shown before.
        if (auto* karty = qobject_cast<TFormKartyPrehled*>(f))
            QCOMPARE(karty->dsPolozky->rowCount(), 0);
    }

    // A failing statement is not caught: it reaches the program's error handling, the grid is
    // empty and the command keeps its state.
    void chybaDotazu_data() { RadkyDruhu(); }
    void chybaDotazu() {
        QFETCH(QString, druh);
        const TDruh& d = Druh(druh);
        TSandbox s;
        TFormHlavni* h = SpustSDaty(s, d);
        TPrehledRegistru* f = OtevriPrehled(h, d);
        QCOMPARE(h->actOsoba_Editovat->isEnabled(), d.editovat);
        // Qt leaves WA_SetCursor on a widget whose cursor was reset while it was a window of its own
        // (the cards form filling its card list before it is put into the frame): the cursor's
        // state and shape before the failure are what must come back.
        const bool vlastniKurzor = f->testAttribute(Qt::WA_SetCursor);
        const Qt::CursorShape kurzor = f->cursor().shape();
        QCOMPARE(kurzor, Qt::ArrowCursor);
        // the database is gone from under the connection
        Databaze::Odpoj();
        QVERIFY(QFile::rename(s.CestaDB(), s.CestaDB() + QStringLiteral(".pryc")));
        // The exception has to pass through SQL_Refresh() to the caller. The checks after it look
        // at what the failed refresh leaves behind: an empty grid, an unchanged command and the
        // earlier cursor.
        QVERIFY_THROWS_EXCEPTION(EChyba, f->SQL_Refresh(-1));
        QCOMPARE(f->dsPrehled->rowCount(), 0);
        QCOMPARE(h->actOsoba_Editovat->isEnabled(), d.editovat);
        // the wait cursor is gone again
        QCOMPARE(f->testAttribute(Qt::WA_SetCursor), vlastniKurzor);
        QCOMPARE(f->cursor().shape(), kurzor);
        // The file is put back under its name, so the sandbox ends with its database in place.
        QVERIFY(QFile::rename(s.CestaDB() + QStringLiteral(".pryc"), s.CestaDB()));
    }

    // A new overview appears maximized with its list already loaded, whichever command opens it.
    void noveOknoAzNactene_data() {
        QTest::addColumn<QString>("prikaz");
        QTest::addColumn<int>("radku");
        // The counts are of active rows: 3 persons and 2 cards from the test data, and one more of
        // each when the command registers a new one.
        QTest::newRow("Přehled osob") << "actOsoby_Prehled" << 3;
        QTest::newRow("Nová osoba") << "actOsoba_Nova" << 4;
        QTest::newRow("Přehled karet") << "actKarty_Prehled" << 2;
        QTest::newRow("Nová karta") << "actKarta_Nova" << 3;
    }
    void noveOknoAzNactene() {
        QFETCH(QString, prikaz);
        QFETCH(int, radku);
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        OsobyProTest();
        KartyProTest();
        h->show();
        QVERIFY(QTest::qWaitForWindowExposed(h));
        // The commands for a new row open their dialog first, so its answer must be ready; the
        // other two show the overview directly.
        if (prikaz == QLatin1String("actOsoba_Nova"))
            VyplnDialog("meJmeno", QStringLiteral("Chalupová"), true);
        else if (prikaz == QLatin1String("actKarta_Nova"))
            VyplnDialog("meNazev", QStringLiteral("Játra"), true);
        // The watcher has to exist before the command runs, since it notes how many rows the grid
        // had when the window was first displayed. A window shown first and loaded afterwards
        // would not have the expected number.
        TestPomoc::TPrvniZobrazeni zobrazeni;
        h->findChild<QAction*>(prikaz)->trigger();
        QVERIFY(zobrazeni.zobrazeno);
        QCOMPARE(zobrazeni.radku, radku);
        QCOMPARE(Okna(h).size(), 1);
        QVERIFY(Okna(h).at(0)->isVisible() && Okna(h).at(0)->isMaximized());
        QCOMPARE(h->MdiArea()->activeSubWindow(), Okna(h).at(0));
    }

    // When the list cannot be loaded, the error goes on to the program's handling and no empty
    // overview is left behind, shown or hidden.
    void noveOknoChybaNacteni_data() { RadkyDruhu(); }
    void noveOknoChybaNacteni() {
        QFETCH(QString, druh);
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        Databaze::Odpoj();
        // a file that is no database: opening it fails (a missing file is refused before, with the
        // start-up's warning)
        QFile soubor(s.CestaDB());
        QVERIFY(soubor.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file exists, so the check for a missing file lets it through, but its content is no
        // database and the failure comes only when it is opened.
        soubor.write(QByteArray(8192, 'x'));
        soubor.close();
        // The handlers are called directly and not through the actions, because Qt does not
        // support exceptions thrown through its signal delivery; this way EChyba reaches the test.
        if (druh == QLatin1String("osoby"))
            QVERIFY_THROWS_EXCEPTION(EChyba, h->actOsoby_PrehledExecute());
        else
            QVERIFY_THROWS_EXCEPTION(EChyba, h->actKarty_PrehledExecute());
        // First the window that may still wait for its deletion: it must not be visible. After
        // Uklid() it has to be gone altogether.
        for (QMdiSubWindow* okno : Okna(h))
            QVERIFY(!okno->isVisibleTo(h));
        Uklid();
        QVERIFY(Okna(h).isEmpty());
        QVERIFY(!h->actOsoba_Editovat->isEnabled());
    }

    // --- persons overview ------------------------------------------------------------------------

    void osobyNaId() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        OsobyProTest();
        // The form stands on its own, outside the main window, but the program has to be running:
        // its connection is used, and the form switches the main window's command, as the last
        // check shows.
        TFormOsobyPrehled f;
        QAbstractItemModelTester tester(f.dsPrehled, QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.SQL_Refresh(IdOsoby(QStringLiteral("Dvořák")));
        QCOMPARE(Aktualni(f.dbgrdPrehled, QStringLiteral("jmeno")), QStringLiteral("Dvořák"));
        // Under "Aktivní" the order is Adámek, Bílá, Dvořák, so Dvořák is row 2. The whole row
        // must be selected, not just one cell.
        QVERIFY(f.dbgrdPrehled->selectionModel()->isRowSelected(2, QModelIndex()));
        // an inactive person under "Aktivní", an identifier that does not exist: the first row
        f.SQL_Refresh(IdOsoby(QStringLiteral("Čermák")));
        QCOMPARE(Aktualni(f.dbgrdPrehled, QStringLiteral("jmeno")), QStringLiteral("Adámek"));
        f.SQL_Refresh(987654);
        QCOMPARE(Aktualni(f.dbgrdPrehled, QStringLiteral("jmeno")), QStringLiteral("Adámek"));
        // Moved to the second person first; otherwise the grid would already stand on Adámek and
        // the refresh with -1 would prove nothing.
        f.SQL_Refresh(IdOsoby(QStringLiteral("Bílá")));
        f.SQL_Refresh(-1);
        QCOMPARE(Aktualni(f.dbgrdPrehled, QStringLiteral("jmeno")), QStringLiteral("Adámek"));
        QVERIFY(h->actOsoba_Editovat->isEnabled());
    }

    // Beyond the driver's first fetch the row is still found.
    void osobyNaIdVDlouhemSeznamu() {
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        // 600 rows are more than QSqlQueryModel fetches at once. The numbers are padded to three
        // digits so that the order by name equals the order by number and "Osoba 599" comes last.
        for (int i = 0; i < 600; ++i)
            PridejOsobu(QStringLiteral("Osoba %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("A"));
        TFormOsobyPrehled f;
        f.SQL_Refresh(IdOsoby(QStringLiteral("Osoba 599")));
        QCOMPARE(Aktualni(f.dbgrdPrehled, QStringLiteral("jmeno")), QStringLiteral("Osoba 599"));
        // Finding the last row means that the rest was fetched too, so all 600 are counted.
        QCOMPARE(f.dsPrehled->rowCount(), 600);
    }

    void editovatPovoleni() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        QAction* akce = h->Akce(QStringLiteral("actOsoba_Editovat"));
        QVERIFY(!akce->isEnabled());

        // an empty list
        h->actOsoby_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormOsobyPrehled>();
        QVERIFY(f);
        // The overview is open, but without a row there is no person to edit, so opening it is not
        // enough to enable the command.
        QCOMPARE(f->dsPrehled->rowCount(), 0);
        QVERIFY(!akce->isEnabled());

        // rows, none chosen by the user
        PridejOsobu(QStringLiteral("Nováková"), QStringLiteral("A"));
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        QVERIFY(akce->isEnabled());

        // a filter that leaves nothing
        f->hcAktivni->setCurrentIndex(1);
        // There is no inactive person, so the grid empties and the command has to follow; "Zruš
        // filtr" brings the row and the command back.
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        QVERIFY(!akce->isEnabled());
        QTest::mouseClick(f->btnZrusFiltr, Qt::LeftButton);
        QVERIFY(akce->isEnabled());

        // closing disables it although the list had rows
        QTest::mouseClick(f->btnBtnZavrit, Qt::LeftButton);
        Uklid();
        QVERIFY(!akce->isEnabled());

        // opened again: bound, but disabled until the first refresh
        auto* g = new TFormOsobyPrehled;
        // A window added by hand has not loaded its list yet, unlike one opened by the command,
        // which loads first.
        h->PridejOkno(g)->show();
        QVERIFY(!akce->isEnabled());
        g->SQL_Refresh(-1);
        QVERIFY(akce->isEnabled());
        bool dialog = false;
        // Capturing by reference is possible here because the dialog opens and closes within
        // trigger() below, while these variables still exist. The QVERIFY inside leaves only the
        // lambda, not the test, which is why the flag is checked afterwards.
        TestPomoc::NaModalnimOkne([&](QWidget* w) {
            dialog = true;
            auto* e = w->findChild<QLineEdit*>(QStringLiteral("meJmeno"));
            QVERIFY(e);
            QCOMPARE(e->text(), QStringLiteral("Nováková"));
            w->findChild<QAbstractButton*>(QStringLiteral("btnZpet"))->click();
        });
        akce->trigger();
        QVERIFY(dialog);

        // the main window's close of all windows unbinds it as well
        h->ZavriVsechnaOkna();
        QVERIFY(!akce->isEnabled());
        QVERIFY(Okna(h).isEmpty());
    }

    // Only one overview serves the command: after close nothing is bound any more.
    void editovatPoZavreniNicNevola() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        PridejOsobu(QStringLiteral("Nováková"), QStringLiteral("A"));
        h->actOsoby_Prehled->trigger();
        h->NajdiOkno<TFormOsobyPrehled>()->btnBtnZavrit->click();
        Uklid();
        // trigger() does nothing on a disabled action, so the command is enabled by force;
        // otherwise the test would pass without trying anything.
        h->actOsoba_Editovat->setEnabled(true);
        // a dialog would keep trigger() from returning until this watcher closes it
        bool dialog = false;
        QTimer hlidac;
        hlidac.setInterval(10);
        // A modal dialog runs an event loop of its own, in which the timer still fires. It closes
        // the dialog and notes that there was one, so a failure ends the test instead of hanging
        // it.
        connect(&hlidac, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                dialog = true;
                w->close();
            }
        });
        hlidac.start();
        h->actOsoba_Editovat->trigger();
        hlidac.stop();
        QVERIFY(!dialog);
    }

    void editovatUlozeni() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        OsobyProTest();
        h->actOsoby_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormOsobyPrehled>();
        f->SQL_Refresh(IdOsoby(QStringLiteral("Bílá")));

        // renamed: the list follows and stays on the person
        QString nacteno;
        TestPomoc::NaModalnimOkne([&](QWidget* w) {
            auto* e = w->findChild<QLineEdit*>(QStringLiteral("meJmeno"));
            nacteno = e->text(); // the dialog edits the person of the current row
            e->setText(QStringLiteral("Zelená"));
            // The state is set explicitly, so the renamed person stays under "Aktivní" whatever
            // the dialog had filled in.
            w->findChild<QAbstractButton*>(QStringLiteral("cbAktivni"))->setChecked(true);
            w->findChild<QAbstractButton*>(QStringLiteral("btnUlozit"))->click();
        });
        h->actOsoba_Editovat->trigger();
        QCOMPARE(nacteno, QStringLiteral("Bílá"));
        // "Zelená" now sorts last: the person moves from row 1 to row 2 and the grid goes along,
        // so the position is restored by the person and not by the row number.
        QCOMPARE(Hodnoty(f->dbgrdPrehled, QStringLiteral("jmeno")),
                 (QStringList{"Adámek", "Dvořák", "Zelená"}));
        QCOMPARE(Aktualni(f->dbgrdPrehled, QStringLiteral("jmeno")), QStringLiteral("Zelená"));

        // made inactive under "Aktivní": gone from the list, the grid on its first row
        TestPomoc::NaModalnimOkne([](QWidget* w) {
            w->findChild<QAbstractButton*>(QStringLiteral("cbAktivni"))->setChecked(false);
            w->findChild<QAbstractButton*>(QStringLiteral("btnUlozit"))->click();
        });
        h->actOsoba_Editovat->trigger();
        QCOMPARE(Hodnoty(f->dbgrdPrehled, QStringLiteral("jmeno")), (QStringList{"Adámek", "Dvořák"}));
        QCOMPARE(Aktualni(f->dbgrdPrehled, QStringLiteral("jmeno")), QStringLiteral("Adámek"));
    }

    void novaOsobaPodFiltremNeaktivni() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        OsobyProTest();
        h->actOsoby_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormOsobyPrehled>();
        f->hcAktivni->setCurrentIndex(1);
        f->btnFiltrovat->click();
        // Placed on the second row, so that the later return to "Cibulka" shows that the list was
        // refreshed.
        f->SQL_Refresh(IdOsoby(QStringLiteral("Čermák")));
        QCOMPARE(Aktualni(f->dbgrdPrehled, QStringLiteral("jmeno")), QStringLiteral("Čermák"));
        VyplnDialog("meJmeno", QStringLiteral("Adamcová"), true);
        h->actOsoba_Nova->trigger();
        QVERIFY(IdOsoby(QStringLiteral("Adamcová")) > 0);
        QCOMPARE(Okna(h).size(), 1);
        // The new person is active and the filter is left on "Neaktivní", so she is stored but not
        // listed, and the grid falls back to its first row. The same window is reused.
        QCOMPARE(Hodnoty(f->dbgrdPrehled, QStringLiteral("jmeno")), (QStringList{"Cibulka", "Čermák"}));
        QCOMPARE(Aktualni(f->dbgrdPrehled, QStringLiteral("jmeno")), QStringLiteral("Cibulka"));
    }

    // --- cards overview --------------------------------------------------------------------------

    void kartyAPolozky() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        KartyProTest();
        h->actKarty_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormKartyPrehled>();
        QVERIFY(f);
        QCOMPARE(Hodnoty(f->dbgrdPrehled, QStringLiteral("nazev")), (QStringList{"Krevní obraz", "Moč"}));
        QCOMPARE(Aktualni(f->dbgrdPrehled, QStringLiteral("nazev")), QStringLiteral("Krevní obraz"));

        // the active items of the current card with their limits
        QCOMPARE(Hodnoty(f->dbgrdPolozky, QStringLiteral("nazev")), (QStringList{"Hemoglobin", "Leukocyty"}));
        QCOMPARE(Sloupce(f->dbgrdPolozky),
                 (QStringList{"Název/250", "Dolní mez/65", "Horní mez/65", "Aktivní/40"}));
        // The thousands separator comes from the system's locale, so the expected text is built
        // from it and not written out.
        const QString tisic =
            QStringLiteral("1") + QLocale::system().groupSeparator() + QStringLiteral("000");
        QCOMPARE(TextBunky(f->dbgrdPolozky, 0, QStringLiteral("dolni_mez")), QStringLiteral("2,5"));
        QCOMPARE(TextBunky(f->dbgrdPolozky, 0, QStringLiteral("horni_mez")), tisic);
        QCOMPARE(TextBunky(f->dbgrdPolozky, 1, QStringLiteral("dolni_mez")), QStringLiteral("0,1234"));
        QCOMPARE(TextBunky(f->dbgrdPolozky, 1, QStringLiteral("horni_mez")), QStringLiteral("3"));
        QCOMPARE(TextBunky(f->dbgrdPolozky, 0, QStringLiteral("nazev")), QStringLiteral("Hemoglobin"));
        QCOMPARE(TextBunky(f->dbgrdPolozky, 0, QStringLiteral("aktivni")), QStringLiteral("A"));
        QCOMPARE(TextBunky(f->dbgrdPrehled, 1, QStringLiteral("aktivni")), QStringLiteral("A"));

        // limits right-aligned, cell and title
        const TMrizkaModel* model = Prehled::ModelMrizky(f->dbgrdPolozky);
        const int dolni = model->Sloupec(QStringLiteral("dolni_mez"));
        const int horni = model->Sloupec(QStringLiteral("horni_mez"));
        // The alignment may carry a vertical part as well; the mask leaves just the horizontal one
        // to compare. The titles are asked of the model, the cells of the delegate.
        for (int c : {dolni, horni})
            QCOMPARE(Qt::Alignment(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
                         Qt::AlignHorizontal_Mask,
                     Qt::AlignRight);
        for (const QString& pole : {QStringLiteral("dolni_mez"), QStringLiteral("horni_mez")})
            QCOMPARE(VolbyBunky(f->dbgrdPolozky, 0, pole).displayAlignment & Qt::AlignHorizontal_Mask,
                     Qt::AlignRight);
        QCOMPARE(VolbyBunky(f->dbgrdPolozky, 0, QStringLiteral("nazev")).displayAlignment &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);

        // both grids banded: odd records (the first row is record 1) on the button face
        const QColor pruh = QApplication::palette().color(QPalette::Active, QPalette::Button);
        // Row 0 is record 1, an odd one, and gets the band colour. Row 1 has no brush of its own
        // and shows the grid's normal background.
        for (QTableView* grid : {f->dbgrdPrehled, f->dbgrdPolozky}) {
            QCOMPARE(VolbyBunky(grid, 0, QStringLiteral("nazev")).backgroundBrush.color(), pruh);
            QCOMPARE(VolbyBunky(grid, 1, QStringLiteral("nazev")).backgroundBrush.style(), Qt::NoBrush);
        }
    }

    void masterDetail() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        KartyProTest();
        h->actKarty_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormKartyPrehled>();
        // Watches the model of the items, which is loaded again each time the current card
        // changes.
        QAbstractItemModelTester tester(f->dsPolozky, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // the user moves to the second card
        f->dbgrdPrehled->setFocus();
        // The items follow the current row of the upper grid: the key moves it from "Krevní obraz"
        // to "Moč", and the lower grid must hold the items of "Moč" without a further call.
        QTest::keyClick(f->dbgrdPrehled, Qt::Key_Down);
        QCOMPARE(Aktualni(f->dbgrdPrehled, QStringLiteral("nazev")), QStringLiteral("Moč"));
        QCOMPARE(Hodnoty(f->dbgrdPolozky, QStringLiteral("nazev")), QStringList{"pH"});
        QCOMPARE(TextBunky(f->dbgrdPolozky, 0, QStringLiteral("horni_mez")), QStringLiteral("7,5"));
        // Loading the items of another card must not lose the titles and widths of the columns.
        QCOMPARE(Sloupce(f->dbgrdPolozky),
                 (QStringList{"Název/250", "Dolní mez/65", "Horní mez/65", "Aktivní/40"}));
        QTest::keyClick(f->dbgrdPrehled, Qt::Key_Up);
        QCOMPARE(Hodnoty(f->dbgrdPolozky, QStringLiteral("nazev")), (QStringList{"Hemoglobin", "Leukocyty"}));

        // positioned on a card: its items
        f->SQL_Refresh(IdKarty(QStringLiteral("Moč")));
        QCOMPARE(Aktualni(f->dbgrdPrehled, QStringLiteral("nazev")), QStringLiteral("Moč"));
        QCOMPARE(Hodnoty(f->dbgrdPolozky, QStringLiteral("nazev")), QStringList{"pH"});
        // a card that does not pass the filter: the first card and its items
        f->SQL_Refresh(IdKarty(QStringLiteral("Archiv")));
        QCOMPARE(Aktualni(f->dbgrdPrehled, QStringLiteral("nazev")), QStringLiteral("Krevní obraz"));
        QCOMPARE(Hodnoty(f->dbgrdPolozky, QStringLiteral("nazev")), (QStringList{"Hemoglobin", "Leukocyty"}));
        // positioning on an item
        f->SQL_Polozky_Refresh(
            Id(QStringLiteral("SELECT id_polozka FROM polozka WHERE nazev = 'Leukocyty'")));
        // The second of the two items, so this is not just the default position on the first row.
        QCOMPARE(Aktualni(f->dbgrdPolozky, QStringLiteral("nazev")), QStringLiteral("Leukocyty"));
        QCOMPARE(TextBunky(f->dbgrdPolozky, 1, QStringLiteral("dolni_mez")), QStringLiteral("0,1234"));
    }

    void kartaBezPolozek() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        KartyProTest();
        // The new card is active and has no item, so it passes the filter while its lower grid
        // stays empty.
        PridejKartu(QStringLiteral("Prázdná"), QStringLiteral("A"));
        h->actKarty_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormKartyPrehled>();
        f->SQL_Refresh(IdKarty(QStringLiteral("Prázdná")));
        QCOMPARE(Aktualni(f->dbgrdPrehled, QStringLiteral("nazev")), QStringLiteral("Prázdná"));
        QCOMPARE(f->dsPolozky->rowCount(), 0);
        // The columns come from the definition of the grid and not from the rows, so titles and
        // widths stay the same with an empty result.
        QCOMPARE(Sloupce(f->dbgrdPolozky),
                 (QStringList{"Název/250", "Dolní mez/65", "Horní mez/65", "Aktivní/40"}));
    }

    void zadneKarty() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        h->actKarty_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormKartyPrehled>();
        QCOMPARE(f->dsPrehled->rowCount(), 0);
        // With no current card there is nothing to look up items for; the lower grid must be empty
        // and must not fail.
        QCOMPARE(f->dsPolozky->rowCount(), 0);
        QVERIFY(!f->dbgrdPrehled->currentIndex().isValid());
        // The one entry is "všechny karty", which is there even when no card exists.
        QCOMPARE(f->hcKarta->count(), 1);
    }

    void kartaCombo() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        KartyProTest();
        h->actKarty_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormKartyPrehled>();
        // Three entries for three stored cards, but not the same three: "všechny karty" is added
        // and the inactive "Archiv" is left out.
        QCOMPARE(f->hcKarta->count(), 3);
        QCOMPARE(f->hcKarta->itemText(0), QStringLiteral("všechny karty"));
        QCOMPARE(f->hcKarta->itemText(1), QStringLiteral("Krevní obraz"));
        QCOMPARE(f->hcKarta->itemText(2), QStringLiteral("Moč"));
        // The value behind each entry is the card's identifier, with -1 for all cards, so a choice
        // is tied to the card and not to its name.
        QCOMPARE(f->hcKarta->Values(),
                 (QStringList{"-1", QString::number(IdKarty(QStringLiteral("Krevní obraz"))),
                              QString::number(IdKarty(QStringLiteral("Moč")))}));
        QCOMPARE(f->hcKarta->currentIndex(), 0);
    }

    void zrusFiltrKaret() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        KartyProTest();
        h->actKarty_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormKartyPrehled>();
        f->hcAktivni->setCurrentIndex(2);
        f->btnFiltrovat->click();
        // Everything the button has to undo is set up first: the filter on all rows, the grid away
        // from its first row and a card in the combo.
        f->SQL_Refresh(IdKarty(QStringLiteral("Moč")));
        f->hcKarta->setCurrentIndex(2);
        QTest::mouseClick(f->btnZrusFiltr, Qt::LeftButton);
        // Both combos go back to their first entry, and the list is loaded again at once, without
        // "Filtrovat".
        QCOMPARE(f->hcAktivni->currentIndex(), 0);
        QCOMPARE(f->hcKarta->currentIndex(), 0);
        QCOMPARE(Hodnoty(f->dbgrdPrehled, QStringLiteral("nazev")), (QStringList{"Krevní obraz", "Moč"}));
        QCOMPARE(Aktualni(f->dbgrdPrehled, QStringLiteral("nazev")), QStringLiteral("Krevní obraz"));
        QCOMPARE(Hodnoty(f->dbgrdPolozky, QStringLiteral("nazev")), (QStringList{"Hemoglobin", "Leukocyty"}));
    }

    void naplnKartySelhani() {
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        // The table disappears only after the program has started, so nothing but the form created
        // below runs into it.
        Proved(QStringLiteral("DROP TABLE karta"));
        // Messages from the start are forgotten, so the count below covers the new form alone.
        s.Zpravy().Vymaz();
        // The constructor fills the card combo, so the failure is reported while the form is being
        // created, and the form still comes into being.
        TFormKartyPrehled f;
        const QList<TZprava> z = s.Zpravy().Zpravy();
        QCOMPARE(z.size(), 2);
        QCOMPARE(z[0].druh, QStringLiteral("W"));
        QCOMPARE(z[0].titulek, QStringLiteral("Upozornění"));
        QCOMPARE(z[0].text, QStringLiteral("Nepořadilo se připravit seznam karet."));
        QCOMPARE(z[0].vlastnik, QStringLiteral("FormKartyPrehled"));
        QCOMPARE(z[1].titulek, QStringLiteral("Upozornění"));
        // The second message holds the text from the database. It names the table in capitals
        // because SQL turns unquoted names into upper case.
        QVERIFY(z[1].text.contains(QStringLiteral("KARTA")));
        // The combo has one entry but none is selected, unlike after a successful fill, which
        // leaves entry 0 selected.
        QCOMPARE(f.hcKarta->count(), 1);
        QCOMPARE(f.hcKarta->currentIndex(), -1);
        // The same missing table is handled in two ways: filling the combo only warns, while
        // loading the list throws to the caller.
        QVERIFY_THROWS_EXCEPTION(EChyba, f.SQL_Refresh(-1));
    }
};

QTEST_MAIN(TestPrehledy)
#include "tst_prehledy.moc"
