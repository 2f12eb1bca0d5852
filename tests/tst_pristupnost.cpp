// What a screen reader gets from the program: the grids through the accessibility interface read
// as they look (shown texts, captions as headers, no identifier columns), and every entry is named
// by its label.
#include "DateEdit.h"
#include "HtmlCombo.h"
#include "ModalniDialog.h"
#include "MrizkaDelegat.h"
#include "MrizkaModel.h"
#include "Prehled.h"
#include "Sandbox.h"
#include "UHlavni.h"
#include "UKarta.h"
#include "UKartyPrehled.h"
#include "UMereni.h"
#include "UMereniPrehled.h"
#include "UOsoba.h"
#include "UOsobyPrehled.h"
#include "UPolozka.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The table as the accessibility interface reads it: the header captions, then one line per row
// with the cells' names joined by "|".
QStringList TabulkaPristupne(QTableView* grid) {
    QAccessibleInterface* rozhrani = QAccessible::queryAccessibleInterface(grid);
    // A widget without a table interface gives a one-entry list, so the caller's QCOMPARE fails
    // with a readable text instead of dereferencing null.
    if (!rozhrani || !rozhrani->tableInterface())
        return {QStringLiteral("(no table)")};
    QAccessibleTableInterface* tabulka = rozhrani->tableInterface();
    QStringList radky;
    QStringList hlavicka;
    for (int c = 0; c < tabulka->columnCount(); ++c)
        hlavicka << tabulka->columnDescription(c);
    radky << hlavicka.join(QLatin1Char('|'));
    for (int r = 0; r < tabulka->rowCount(); ++r) {
        QStringList bunky;
        for (int c = 0; c < tabulka->columnCount(); ++c) {
            // A cell the interface can't deliver reads as "(none)", which keeps it apart from a
            // cell that is there but has an empty name.
            QAccessibleInterface* bunka = tabulka->cellAt(r, c);
            bunky << (bunka ? bunka->text(QAccessible::Name) : QStringLiteral("(none)"));
        }
        radky << bunky.join(QLatin1Char('|'));
    }
    return radky;
}

// The captions of the column header cells among the table's children.
QStringList HlavickaPristupne(QTableView* grid) {
    QAccessibleInterface* rozhrani = QAccessible::queryAccessibleInterface(grid);
    QStringList titulky;
    // The null check sits in the loop condition, so a grid without an interface gives an empty
    // list.
    for (int i = 0; rozhrani && i < rozhrani->childCount(); ++i) {
        QAccessibleInterface* dite = rozhrani->child(i);
        // The table's children mix headers and data cells, so the role picks out the captions.
        // This is a second route to them, beside columnDescription() in TabulkaPristupne.
        if (dite && dite->role() == QAccessible::ColumnHeader)
            titulky << dite->text(QAccessible::Name);
    }
    return titulky;
}

// Every label with a buddy names its control (and the part of it that takes the focus) with the
// label's text without "&"; every entry, list, check box and tool button has a name. Gives the
// faults found, "<object>: <name read>".
QStringList ChybnaJmena(QWidget* okno) {
    QStringList chyby;
    QList<QWidget*> pojmenovane;
    for (QLabel* popisek : okno->findChildren<QLabel*>()) {
        if (!popisek->buddy())
            continue;
        // Works on a copy, so the label keeps its shortcut mark. Every "&" goes, a doubled one
        // too.
        const QString ocekavane = QString(popisek->text()).remove(QLatin1Char('&'));
        // Follows the focus proxies from the buddy to the widget that really takes the focus; each
        // widget on the way must read as the label. The walk ends at a widget with no proxy or one
        // that is its own proxy.
        for (QWidget* w = popisek->buddy(); w; w = w->focusProxy() == w ? nullptr : w->focusProxy()) {
            QAccessibleInterface* rozhrani = QAccessible::queryAccessibleInterface(w);
            const QString jmeno = rozhrani ? rozhrani->text(QAccessible::Name) : QString();
            // A missing interface counts as an empty name, so it is reported here too, with the
            // expected text in brackets.
            if (jmeno != ocekavane)
                chyby << w->objectName() + QStringLiteral(": ") + jmeno + QStringLiteral(" (") + ocekavane +
                             QStringLiteral(")");
            pojmenovane << w;
        }
    }
    // The second pass needs no label: it also catches controls that no buddy points to, for which
    // any non-empty name will do.
    const QList<QWidget*> vstupy = okno->findChildren<QWidget*>();
    for (QWidget* w : vstupy) {
        // qobject_cast accepts subclasses too, so the program's own kinds of these controls are
        // checked, as are line edits nested inside other widgets.
        const bool vstup = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QCheckBox*>(w) || qobject_cast<QToolButton*>(w);
        // isVisibleTo() asks whether the control would show once the window does, so only controls
        // hidden within the window are left out.
        if (!vstup || !w->isVisibleTo(okno))
            continue;
        QAccessibleInterface* rozhrani = QAccessible::queryAccessibleInterface(w);
        if (!rozhrani || rozhrani->text(QAccessible::Name).isEmpty())
            chyby << w->objectName() + QStringLiteral(" (") + QLatin1String(w->metaObject()->className()) +
                         QStringLiteral("): no name");
    }
    return chyby;
}

// The year's last two digits as the grids show them: 2031 gives "31", and 2005 gives 5, padded to
// "05".
QString Rok(int rok) {
    return QString::number(rok % 100).rightJustified(2, QLatin1Char('0'));
}

// Expected text of a number from 1000 to 1999: Tisic("234,5678") is "1", the group separator and
// "234,5678". The separator comes from the system locale because it differs between systems, while
// the decimal comma is written out by the caller.
QString Tisic(const char* zbytek) {
    return QStringLiteral("1") + QLocale::system().groupSeparator() + QLatin1String(zbytek);
}

} // namespace

// Drives the real main window over a prepared database and compares what the accessibility
// interface reads with literal texts. Qt Test calls init() and cleanup() around every test
// function and every data row, so each starts with a new sandbox and the rows of NaplnData(), and
// may add its own.
class TstPristupnost : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_sandbox;
    // Comes from the sandbox's Spust() and isn't deleted here; it is valid only between init() and
    // cleanup().
    TFormHlavni* m_hlavni = nullptr;
    // Read once, so the stored dates and the expected texts share one year. It has to be the
    // current one: the measurement tests leave the overview's period as it opens and expect both
    // the February and the December row.
    const int Y = QDate::currentDate().year();

    // Rows that others refer to by id go in first: persons and cards, then items and measurements,
    // then values. The tests compare whole grids, so a row added here changes their expected
    // texts.
    void NaplnData() {
        Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (7, 'Adam Bílý', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (8, 'Běla Malá', 'N')"));
        Proved(
            QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (5, 'Krevní obraz', 'A')"));
        Proved(
            QStringLiteral("INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                           "VALUES (51, 5, 'Hemoglobin', 0.75, 1000, 'A')"));
        // This item gets no values, so it must appear in the overview with a count of 0. Its
        // limits test the minus sign, the thousands separator and four decimals.
        Proved(
            QStringLiteral("INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                           "VALUES (52, 5, 'Leukocyty', -1.5, 1234.5678, 'A')"));
        Proved(QStringLiteral("INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) VALUES "
                              "(61, 7, DATE '%1', TIME '23:59:00', 'večer')")
                   .arg(QDate(Y, 12, 31).toString(Qt::ISODate)));
        // The NULL note must read as an empty cell, and the one-digit day, month and hour as
        // "03.02." and "07:05".
        Proved(QStringLiteral("INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) VALUES "
                              "(62, 7, DATE '%1', TIME '07:05:00', NULL)")
                   .arg(QDate(Y, 2, 3).toString(Qt::ISODate)));
        Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) "
                              "VALUES (71, 61, 51, 0.85)"));
        // Exactly the item's upper limit of 1000. A value on the limit is within range, so
        // mrizkyMereni expects a count of 0 and no words after the number.
        Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) "
                              "VALUES (72, 62, 51, 1000)"));
    }

private slots:
    // The order matters: the database is prepared before the program starts, and the rows are in
    // place before a test opens an overview. Clearing the messages last leaves the test with none
    // from the start.
    void init() {
        m_sandbox = std::make_unique<TSandbox>();
        m_sandbox->PripravDatabazi();
        m_hlavni = m_sandbox->Spust();
        NaplnData();
        m_sandbox->Zpravy().Vymaz();
    }

    void cleanup() {
        // Modal windows left by a failed test are closed while the program they belong to still
        // exists.
        TestPomoc::ZavriModalniOkna();
        m_sandbox.reset();
        m_hlavni = nullptr;
    }

    // The measurement overview's two grids: shown dates, times and numbers, no identifiers.
    void mrizkyMereni() {
        m_hlavni->actMereni_Prehled->trigger();
        auto* f = m_hlavni->NajdiOkno<TFormMereniPrehled>();
        QVERIFY(f);
        const QString r = Rok(Y);
        // No item is chosen in the test, yet the values grid below must hold the values of the
        // first one, Hemoglobin.
        QCOMPARE(TabulkaPristupne(f->dbgrdPrehled),
                 (QStringList{"Položka|Karta|Mimo normu", "Hemoglobin|Krevní obraz|0",
                              "Leukocyty|Krevní obraz|0"}));
        QCOMPARE(TabulkaPristupne(f->dbgrdHodnoty),
                 (QStringList{"Datum|Čas|Hodnota|Poznámka", "31.12." + r + "|23:59|0,85|večer",
                              "03.02." + r + "|07:05|" + Tisic("000") + "|"}));
        QCOMPARE(HlavickaPristupne(f->dbgrdHodnoty), (QStringList{"Datum", "Čas", "Hodnota", "Poznámka"}));

        // The stored values stay within reach of the program: edit role and raw role.
        const QAbstractItemModel* model = f->dbgrdHodnoty->model();
        // The shown text has only two digits of the year; the edit role must still give the full
        // date.
        QCOMPARE(model->index(0, 0).data(Qt::EditRole).toDate(), QDate(Y, 12, 31));
        QCOMPARE(model->index(0, 2).data(TMrizkaModel::SurovaRole).toDouble(), 0.85);
        // The id is no column of the grid, so it is asked for by field name; 71 belongs to the top
        // row.
        QCOMPARE(Prehled::PoleRadku(f->dbgrdHodnoty, QStringLiteral("id_hodnota")).toInt(), 71);
    }

    // A value out of range is read with its words ("pod normou", "nad normou"); the items list
    // reads how many of the period's values lie outside.
    void mrizkyMereniMimoNormu() {
        // Below the lower limit of 0.75, in the December measurement that already holds 0.85.
        Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) "
                              "VALUES (73, 61, 51, 0.7)"));
        // Just above the upper limit of 1000, beside the stored 1000 that stays within range.
        Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) "
                              "VALUES (74, 62, 51, 1000.5)"));
        // Opened only after the inserts, since nothing here makes an open overview read its data
        // again.
        m_hlavni->actMereni_Prehled->trigger();
        auto* f = m_hlavni->NajdiOkno<TFormMereniPrehled>();
        QVERIFY(f);
        const QString r = Rok(Y);
        // The 2 counts 0.7 and 1000.5; 0.85 and the limit value 1000 are not included.
        QCOMPARE(TabulkaPristupne(f->dbgrdPrehled),
                 (QStringList{"Položka|Karta|Mimo normu", "Hemoglobin|Krevní obraz|2",
                              "Leukocyty|Krevní obraz|0"}));
        // The words follow the number inside the same cell. Within one measurement the smaller
        // value comes first, so 0.7 stands before 0.85 though it was inserted later.
        QCOMPARE(
            TabulkaPristupne(f->dbgrdHodnoty),
            (QStringList{"Datum|Čas|Hodnota|Poznámka", "31.12." + r + "|23:59|0,7 pod normou|večer",
                         "31.12." + r + "|23:59|0,85|večer", "03.02." + r + "|07:05|" + Tisic("000") + "|",
                         "03.02." + r + "|07:05|" + Tisic("000,5") + " nad normou|"}));
    }

    void mrizkyOsob() {
        m_hlavni->actOsoby_Prehled->trigger();
        auto* f = m_hlavni->NajdiOkno<TFormOsobyPrehled>();
        QVERIFY(f);
        // With this choice the list must hold both the active and the inactive person; the test
        // then applies it with the filter button.
        f->hcAktivni->setCurrentIndex(2);
        QTest::mouseClick(f->btnFiltrovat, Qt::LeftButton);
        // the active flag without the padding of its CHAR column
        QCOMPARE(TabulkaPristupne(f->dbgrdPrehled),
                 (QStringList{"Jméno|Aktivní", "Adam Bílý|A", "Běla Malá|N"}));
        QCOMPARE(HlavickaPristupne(f->dbgrdPrehled), (QStringList{"Jméno", "Aktivní"}));
    }

    void mrizkyKaret() {
        m_hlavni->actKarty_Prehled->trigger();
        auto* f = m_hlavni->NajdiOkno<TFormKartyPrehled>();
        QVERIFY(f);
        QCOMPARE(TabulkaPristupne(f->dbgrdPrehled), (QStringList{"Název|Aktivní", "Krevní obraz|A"}));
        // The items of the only card are expected without choosing it. All four decimals of
        // 1234.5678 must survive the formatting.
        QCOMPARE(TabulkaPristupne(f->dbgrdPolozky),
                 (QStringList{"Název|Dolní mez|Horní mez|Aktivní", "Hemoglobin|0,75|" + Tisic("000") + "|A",
                              "Leukocyty|-1,5|" + Tisic("234,5678") + "|A"}));
    }

    void jmenaOvladacu_data() {
        QTest::addColumn<QString>("okno");
        // Each text is both the row's name in the test output and the key for jmenaOvladacu(),
        // which also looks up the three overviews by it as an object name.
        for (const char* o : {"FormOsoba", "FormKarta", "FormPolozka", "FormMereni", "FormOsobyPrehled",
                              "FormKartyPrehled", "FormMereniPrehled"})
            QTest::newRow(o) << QString::fromLatin1(o);
    }
    void jmenaOvladacu() {
        QFETCH(QString, okno);
        // Owns the four entry forms, which also have the main window as parent. They are destroyed
        // when the test function ends, before cleanup() takes the main window down. For the
        // overviews it stays empty.
        std::unique_ptr<QWidget> dialog;
        QWidget* w = nullptr;
        if (okno == QLatin1String("FormOsoba"))
            dialog = std::make_unique<TFormOsoba>(m_hlavni);
        else if (okno == QLatin1String("FormKarta"))
            dialog = std::make_unique<TFormKarta>(m_hlavni);
        else if (okno == QLatin1String("FormPolozka"))
            dialog = std::make_unique<TFormPolozka>(m_hlavni);
        else if (okno == QLatin1String("FormMereni"))
            dialog = std::make_unique<TFormMereni>(m_hlavni);
        else if (okno == QLatin1String("FormOsobyPrehled"))
            m_hlavni->actOsoby_Prehled->trigger();
        else if (okno == QLatin1String("FormKartyPrehled"))
            m_hlavni->actKarty_Prehled->trigger();
        else
            m_hlavni->actMereni_Prehled->trigger();
        if (dialog) {
            w = dialog.get();
            w->show();
        } else {
            // An overview is a descendant of the main window, so that window has to be shown for
            // the overview to be visible.
            m_hlavni->show();
            w = m_hlavni->findChild<QWidget*>(okno);
        }
        QVERIFY(w);
        // Exposure is a matter of the top-level window, hence window(): the form itself or, for an
        // overview, the window around it.
        QVERIFY(QTest::qWaitForWindowExposed(w->window()));
        const QStringList chyby = ChybnaJmena(w);
        // The joined list puts all faults of the window into one failure message.
        QVERIFY2(chyby.isEmpty(), qPrintable(chyby.join(QStringLiteral("; "))));

        // The lists are named by their labels, their value is the entry shown.
        for (QComboBox* c : w->findChildren<QComboBox*>()) {
            QAccessibleInterface* rozhrani = QAccessible::queryAccessibleInterface(c);
            QCOMPARE(rozhrani->role(), QAccessible::ComboBox);
            QCOMPARE(rozhrani->text(QAccessible::Value), c->currentText());
            // Guards against a list that reads its current entry as its name. With an empty entry
            // there is nothing to tell apart, so that case passes.
            QVERIFY(rozhrani->text(QAccessible::Name) != c->currentText() || c->currentText().isEmpty());
        }
        // The calendar button of a date edit: a picture with a name.
        for (TDateEdit* d : w->findChildren<TDateEdit*>()) {
            QAccessibleInterface* tlacitko = QAccessible::queryAccessibleInterface(d->Tlacitko());
            QCOMPARE(tlacitko->text(QAccessible::Name), QStringLiteral("Kalendář"));
            QVERIFY(!d->Tlacitko()->icon().isNull());
        }
    }

    // The model on its own: only the listed fields, in the listed order, and consistent while
    // its source changes.
    void modelMrizky() {
        // The header labels serve as field names. Their case differs on purpose from the names
        // used below ("ID_X" and "id_x", "nazev" and "NAZEV"), so the lookups must ignore case.
        QStandardItemModel zdroj(2, 3);
        zdroj.setHorizontalHeaderLabels(
            {QStringLiteral("ID_X"), QStringLiteral("hodnota"), QStringLiteral("nazev")});
        for (int r = 0; r < 2; ++r) {
            zdroj.setData(zdroj.index(r, 0), 100 + r);
            // Shown as "0,85", while the edit role must return the double unrounded.
            zdroj.setData(zdroj.index(r, 1), r == 0 ? 0.8500000000000001 : 2.0);
            zdroj.setData(zdroj.index(r, 2), QStringLiteral("A   "));
        }
        TMrizkaModel model;
        // Attached before the source and the columns are set, so it watches those changes as well
        // as the later inserts and removals, and reports a broken model rule as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSourceModel(&zdroj);
        // The list reverses the source's order, gives two columns their own formatting function
        // and ends with a field the source lacks, which must be dropped without a gap.
        model.NastavSloupce({{QStringLiteral("NAZEV"), QStringLiteral("Název"), 40,
                              Qt::AlignLeft | Qt::AlignVCenter, &Prehled::BezKoncovychMezer},
                             {QStringLiteral("hodnota"), QStringLiteral("Hodnota"), 40,
                              Qt::AlignRight | Qt::AlignVCenter, &TMrizkaDelegat::FormatujDesetiny},
                             {QStringLiteral("chybi"), QStringLiteral("Chybí"), 40}});
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Název"));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("A"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("0,85"));
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("2"));
        QCOMPARE(model.index(0, 1).data(Qt::EditRole).toDouble(), 0.8500000000000001);
        // Pole() reaches any source field by name, even one that isn't shown: row 1 holds 100 + 1.
        QCOMPARE(model.Pole(1, QStringLiteral("id_x")).toInt(), 101);
        // Sloupec() knows only shown columns, so a field that exists just in the source gives -1.
        QCOMPARE(model.Sloupec(QStringLiteral("id_x")), -1);
        QCOMPARE(model.mapToSource(model.index(1, 1)), zdroj.index(1, 1));
        // Source column 0 is the unshown id, so it has no counterpart and maps to an invalid
        // index.
        QCOMPARE(model.mapFromSource(zdroj.index(1, 0)), QModelIndex());

        // rows come and go, the shown columns stay
        zdroj.insertRow(0);
        // The new row is the top one and moves the old two to 1 and 2; the model must pass on its
        // value formatted.
        zdroj.setData(zdroj.index(0, 1), 1.25);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("1,25"));
        zdroj.removeRow(2);
        QCOMPARE(model.rowCount(), 2);
        // Source column 1 is "hodnota", a shown field, so its column goes too and only "nazev" is
        // left.
        zdroj.removeColumn(1);
        QCOMPARE(model.columnCount(), 1);
    }
};

QTEST_MAIN(TstPristupnost)
#include "tst_pristupnost.moc"
