// The program's own input controls: TMujEdit, THtmlCombo, TDateEdit, TCasEdit, and the Enter filter;
// the ribbon's small buttons.
#include "CasEdit.h"
#include "CisloValidator.h"
#include "DateEdit.h"
#include "EnterDalsi.h"
#include "HtmlCombo.h"
#include "Mujedit.h"
#include "Pristupnost.h"

#include "Ribbon.h"
#include <QAccessible>

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Lets the type travel in a QVariant, which the test tables, QFETCH and the property write in
// mujEditVychozi rely on.
Q_DECLARE_METATYPE(TMujEdit::TKeyLikeTab)
Q_DECLARE_METATYPE(TEnterDalsi::TRezim)

class TestControls : public QObject {
    Q_OBJECT

private slots:
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row. The tests build their own controls and share nothing, so they can be run singly or
    // reordered.
    void mujEditVychozi();
    void mujEditEnter_data();
    void mujEditEnter();

    void enterDalsi_data();
    void enterDalsi();
    void enterDalsiSmazanyPrvek();

    void htmlComboBezVyberu();
    void htmlComboNastavPrvekzHodnoty_data();
    void htmlComboNastavPrvekzHodnoty();
    void htmlComboNastavPrvek_data();
    void htmlComboNastavPrvek();
    void htmlComboBezSignalu();
    void htmlComboSouladHodnot();

    void dateEditPrazdny();
    void dateEditText_data();
    void dateEditText();
    void dateEditPsani();
    void dateEditSetDate_data();
    void dateEditSetDate();
    void dateEditKalendar();
    void dateEditFokus();

    void casEditPrazdny();
    void casEditSetText_data();
    void casEditSetText();
    void casEditPsani_data();
    void casEditPsani();

    void cisloValidator_data();
    void cisloValidator();
    void cisloValidatorOpravaTextu();

    void pristupnostJmena();
    void ribbonMalaTlacitka();
    void ribbonPosun();
};

// ---------------------------------------------------------------- TMujEdit

void TestControls::mujEditVychozi() {
    TMujEdit me;
    QCOMPARE(me.KeyLikeTab(), TMujEdit::TKeyLikeTab(TMujEdit::keyEnter));
    // setProperty returns true only for a declared property whose type accepts the value. For an
    // unknown name it would add a dynamic property and return false, so this also guards the
    // property's name.
    QVERIFY(me.setProperty("KeyLikeTab", QVariant::fromValue(TMujEdit::TKeyLikeTab(TMujEdit::keyDownUp))));
    QCOMPARE(me.KeyLikeTab(), TMujEdit::TKeyLikeTab(TMujEdit::keyDownUp));
}

void TestControls::mujEditEnter_data() {
    QTest::addColumn<TMujEdit::TKeyLikeTab>("keyLikeTab");
    QTest::addColumn<int>("klavesa");
    QTest::addColumn<bool>("posun");

    // A default-constructed set of flags is empty: no key acts like Tab.
    const TMujEdit::TKeyLikeTab nic;
    const TMujEdit::TKeyLikeTab enter(TMujEdit::keyEnter);
    const TMujEdit::TKeyLikeTab obe = TMujEdit::keyEnter | TMujEdit::keyDownUp;
    QTest::newRow("vychozi, Return") << enter << int(Qt::Key_Return) << true;
    QTest::newRow("vychozi, Enter na klavesnici") << enter << int(Qt::Key_Enter) << true;
    QTest::newRow("obe, Return") << obe << int(Qt::Key_Return) << true;
    QTest::newRow("prazdna, Return") << nic << int(Qt::Key_Return) << false;
    QTest::newRow("jen keyDownUp, Return")
        << TMujEdit::TKeyLikeTab(TMujEdit::keyDownUp) << int(Qt::Key_Return) << false;
    // Although the flag is set, the Down key must leave the focus where it is.
    QTest::newRow("keyDownUp nic nedela, Down") << obe << int(Qt::Key_Down) << false;
}

// In a dialog with a default button: with keyEnter the key moves on and never reaches the button;
// without it Enter does what it does in a plain line edit (the dialog's default button).
void TestControls::mujEditEnter() {
    QFETCH(TMujEdit::TKeyLikeTab, keyLikeTab);
    QFETCH(int, klavesa);
    QFETCH(bool, posun);

    QDialog dlg;
    auto* me = new TMujEdit(&dlg);
    auto* dalsi = new QLineEdit(&dlg);
    auto* btnUlozit = new QPushButton(QStringLiteral("&Uložit"), &dlg);
    // The default button is what an unhandled Enter in a dialog triggers, so its click count shows
    // whether the key got past the entry.
    btnUlozit->setDefault(true);
    auto* rozlozeni = new QVBoxLayout(&dlg);
    // The focus order follows the order in which the widgets were created, so dalsi comes right
    // after me.
    rozlozeni->addWidget(me);
    rozlozeni->addWidget(dalsi);
    rozlozeni->addWidget(btnUlozit);
    me->SetKeyLikeTab(keyLikeTab);
    me->setText(QStringLiteral("abc"));

    dlg.show();
    // Focus is given only in an active window; without this wait hasFocus() could fail at random.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    me->setFocus();
    QTRY_VERIFY(me->hasFocus());

    // Created after the setup, so the spies count nothing but the effects of the one key press
    // below.
    QSignalSpy returnPressed(me, &QLineEdit::returnPressed);
    QSignalSpy kliknuti(btnUlozit, &QPushButton::clicked);
    QTest::keyClick(me, Qt::Key(klavesa));

    QCOMPARE(me->text(), QStringLiteral("abc"));
    QCOMPARE(dalsi->hasFocus(), posun);
    const bool jeEnter = klavesa == Qt::Key_Return || klavesa == Qt::Key_Enter;
    // The line edit's own Enter handling still runs before the focus moves.
    QCOMPARE(returnPressed.count(), jeEnter ? 1 : 0);
    // With an empty set, Return gives one returnPressed and one click. With keyEnter it gives one
    // returnPressed, no click and a moved focus. Down gives neither signal.
    QCOMPARE(kliknuti.count(), jeEnter && !posun ? 1 : 0);
}

// ---------------------------------------------------------------- TEnterDalsi

void TestControls::enterDalsi_data() {
    QTest::addColumn<TEnterDalsi::TRezim>("rezim");
    QTest::addColumn<bool>("zapnuto");
    QTest::addColumn<bool>("naKonci"); // the watched entry is the last one of the focus chain
    QTest::addColumn<int>("klavesa");
    QTest::addColumn<Qt::KeyboardModifiers>("modifikatory");
    QTest::addColumn<QString>("fokus");     // who has the focus afterwards
    QTest::addColumn<int>("returnPressed"); // the entry's own handling of Enter
    QTest::addColumn<int>("kliknuti");      // the dialog's default button

    // In the Misto rows the filter takes Enter before the entry sees it, so returnPressed stays 0.
    // In the PoPrvku rows the entry handles it first and the count is 1. While the filter is on,
    // the default button is not clicked in either mode.
    const auto misto = TEnterDalsi::TRezim::Misto;
    const auto po = TEnterDalsi::TRezim::PoPrvku;
    const Qt::KeyboardModifiers bez = Qt::NoModifier;
    // Enter on the numeric keypad comes with this modifier, so the filter must not mistake it for
    // a modified key.
    const Qt::KeyboardModifiers numericka = Qt::KeypadModifier;
    const int ret = Qt::Key_Return;
    const int ent = Qt::Key_Enter;
    // clang-format off
    QTest::newRow("misto, Return")        << misto << true  << false << ret << bez << "dalsi" << 0 << 0;
    QTest::newRow("misto, Enter")         << misto << true  << false << ent << numericka << "dalsi" << 0 << 0;
    // In the Misto mode, Ctrl or Alt held with Enter does not stop the move; compare the Ctrl row
    // of the other mode, where the focus stays.
    QTest::newRow("misto, Ctrl+Return")   << misto << true  << false << ret << Qt::KeyboardModifiers(Qt::ControlModifier) << "dalsi" << 0 << 0;
    QTest::newRow("misto, Alt+Enter")     << misto << true  << false << ent << (Qt::AltModifier | Qt::KeypadModifier) << "dalsi" << 0 << 0;
    QTest::newRow("misto, Down")          << misto << true  << false << int(Qt::Key_Down) << bez << "sledovany" << 0 << 0;
    // After the last entry the focus wraps round to the first one.
    QTest::newRow("misto, na konci")      << misto << true  << true  << ret << bez << "prvni" << 0 << 0;
    QTest::newRow("po prvku, Return")     << po    << true  << false << ret << bez << "dalsi" << 1 << 0;
    QTest::newRow("po prvku, Enter")      << po    << true  << false << ent << numericka << "dalsi" << 1 << 0;
    QTest::newRow("po prvku, Shift+Return") << po  << true  << false << ret << Qt::KeyboardModifiers(Qt::ShiftModifier) << "dalsi" << 1 << 0;
    // The entry still handles the key, but the focus stays and the button is not clicked.
    // Shift+Return in the row above does move on.
    QTest::newRow("po prvku, Ctrl+Return") << po   << true  << false << ret << Qt::KeyboardModifiers(Qt::ControlModifier) << "sledovany" << 1 << 0;
    QTest::newRow("po prvku, na konci")   << po    << true  << true  << ret << bez << "prvni" << 1 << 0;
    // A switched-off filter leaves the dialog as it would be without it: the entry emits
    // returnPressed and Enter goes on to the default button. The next row checks that the mode
    // then makes no difference.
    QTest::newRow("vypnuto, Return")      << po    << false << false << ret << bez << "sledovany" << 1 << 1;
    QTest::newRow("vypnuto misto, Return") << misto << false << false << ret << bez << "sledovany" << 1 << 1;
    // clang-format on
}

// A dialog with a default button; the watched entry stands before "dalsi", or last in the chain.
void TestControls::enterDalsi() {
    QFETCH(TEnterDalsi::TRezim, rezim);
    QFETCH(bool, zapnuto);
    QFETCH(bool, naKonci);
    QFETCH(int, klavesa);
    QFETCH(Qt::KeyboardModifiers, modifikatory);
    QFETCH(QString, fokus);
    QFETCH(int, returnPressed);
    QFETCH(int, kliknuti);

    QDialog dlg;
    auto* rozlozeni = new QVBoxLayout(&dlg);
    auto* prvni = new QLineEdit(&dlg);
    prvni->setObjectName(QStringLiteral("prvni"));
    auto* sledovany = new QLineEdit(&dlg);
    sledovany->setObjectName(QStringLiteral("sledovany"));
    auto* dalsi = new QLineEdit(&dlg);
    dalsi->setObjectName(QStringLiteral("dalsi"));
    auto* btnUlozit = new QPushButton(QStringLiteral("&Uložit"), &dlg);
    btnUlozit->setDefault(true);
    // The explicit list type is needed because the pointers are of different classes and none
    // could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{prvni, sledovany, dalsi, btnUlozit})
        rozlozeni->addWidget(w);
    // The calls chain pairs one after another into prvni, dalsi, btnUlozit, sledovany, which puts
    // the watched entry last. Their order matters, since each pair builds on the one before. The
    // layout on screen does not change.
    if (naKonci) {
        QWidget::setTabOrder(prvni, dalsi);
        QWidget::setTabOrder(dalsi, btnUlozit);
        QWidget::setTabOrder(btnUlozit, sledovany);
    }
    // The filter belongs to the entry it watches and is deleted with it, so nobody has to keep or
    // free the returned pointer. It starts switched on.
    TEnterDalsi* filtr = TEnterDalsi::Sleduj(sledovany, rezim);
    QCOMPARE(filtr->parent(), sledovany);
    QVERIFY(filtr->Zapnuto());
    filtr->Zapni(zapnuto);
    QCOMPARE(filtr->Zapnuto(), zapnuto);
    sledovany->setText(QStringLiteral("abc"));

    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    sledovany->setFocus();
    QTRY_VERIFY(sledovany->hasFocus());

    QSignalSpy vlastni(sledovany, &QLineEdit::returnPressed);
    QSignalSpy kliknuto(btnUlozit, &QPushButton::clicked);
    QTest::keyClick(sledovany, Qt::Key(klavesa), modifikatory);

    // Without this check a lost focus would crash the next line instead of failing the test.
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
    QCOMPARE(vlastni.count(), returnPressed);
    QCOMPARE(kliknuto.count(), kliknuti);
    QCOMPARE(sledovany->text(), QStringLiteral("abc"));
}

// A slot of the entry's own Enter may delete it; the filter then moves nothing.
void TestControls::enterDalsiSmazanyPrvek() {
    QDialog dlg;
    auto* rozlozeni = new QVBoxLayout(&dlg);
    auto* sledovany = new QLineEdit(&dlg);
    auto* dalsi = new QLineEdit(&dlg);
    rozlozeni->addWidget(sledovany);
    rozlozeni->addWidget(dalsi);
    // The mode must be PoPrvku: in the other one the entry would not emit returnPressed and the
    // deleting slot would never run. The QPointers turn null when their objects are destroyed, so
    // they can be asked afterwards.
    QPointer<TEnterDalsi> filtr = TEnterDalsi::Sleduj(sledovany, TEnterDalsi::TRezim::PoPrvku);
    QPointer<QLineEdit> hlidac(sledovany);
    // The entry is destroyed in the middle of handling its own key, so the filter may touch
    // neither the entry nor itself once that handling returns.
    connect(sledovany, &QLineEdit::returnPressed, sledovany, [sledovany] { delete sledovany; });

    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    sledovany->setFocus();
    QTRY_VERIFY(sledovany->hasFocus());
    QTest::keyClick(sledovany, Qt::Key_Return);
    QVERIFY(!hlidac);
    // The filter is a child of the entry and goes with it.
    QVERIFY(!filtr);
    QVERIFY(!dalsi->hasFocus());
}

// ---------------------------------------------------------------- THtmlCombo

static void NaplnAktivni(THtmlCombo& hc) {
    // The tests below count on this order: index 0 has the value A, 1 has N and 2 has V, while the
    // labels are different texts.
    hc.NaplnData(QStringLiteral("Aktivní"), QStringLiteral("A"));
    hc.NaplnData(QStringLiteral("Neaktivní"), QStringLiteral("N"));
    hc.NaplnData(QStringLiteral("Všechny"), QStringLiteral("V"));
}

void TestControls::htmlComboBezVyberu() {
    THtmlCombo hc;
    QVERIFY(!hc.isEditable());
    QCOMPARE(hc.Value(), QString());
    // A plain QComboBox makes the first item added to an empty list current. Here the index must
    // stay at -1 and Value() must stay empty.
    NaplnAktivni(hc);
    // Filling does not select: the form chooses the entry itself.
    QCOMPARE(hc.currentIndex(), -1);
    QCOMPARE(hc.Value(), QString());
    QCOMPARE(hc.Values(), QStringList({"A", "N", "V"}));
    hc.setCurrentIndex(1);
    QCOMPARE(hc.Value(), QStringLiteral("N"));
}

void TestControls::htmlComboNastavPrvekzHodnoty_data() {
    QTest::addColumn<QString>("hodnota");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");

    // Values are compared whole and without regard to case, and Value() returns the stored form:
    // "a" selects index 0 and reads back as "A".
    QTest::newRow("mala pismena") << "a" << 0 << "A";
    QTest::newRow("presne") << "N" << 1 << "N";
    QTest::newRow("posledni") << "v" << 2 << "V";
    QTest::newRow("neznama") << "x" << -1 << "";
    // An empty value selects nothing, just like an unknown one.
    QTest::newRow("prazdna") << "" << -1 << "";
    // The trailing space counts; the value sought is not trimmed.
    QTest::newRow("cely text, ne zacatek") << "A " << -1 << "";
    QTest::newRow("popisek neni hodnota") << "Aktivní" << -1 << "";
}

void TestControls::htmlComboNastavPrvekzHodnoty() {
    QFETCH(QString, hodnota);
    QFETCH(int, index);
    QFETCH(QString, value);

    THtmlCombo hc;
    NaplnAktivni(hc);
    hc.setCurrentIndex(1); // an earlier choice is replaced, also by "nothing"
    hc.NastavPrvekzHodnoty(hodnota);
    QCOMPARE(hc.currentIndex(), index);
    QCOMPARE(hc.Value(), value);
}

void TestControls::htmlComboNastavPrvek_data() {
    QTest::addColumn<QString>("popisek");
    QTest::addColumn<int>("index");

    QTest::newRow("presne") << "Neaktivní" << 1;
    // Ignoring case must work for letters with diacritics too, here the š in Všechny.
    QTest::newRow("velka pismena s diakritikou") << "VŠECHNY" << 2;
    QTest::newRow("mala pismena") << "aktivní" << 0;
    // The beginning of a label is not enough, so a shortened label clears the choice rather than
    // picking a similar entry.
    QTest::newRow("jen zacatek") << "Aktiv" << -1;
    QTest::newRow("hodnota neni popisek") << "A" << -1;
}

void TestControls::htmlComboNastavPrvek() {
    QFETCH(QString, popisek);
    QFETCH(int, index);

    THtmlCombo hc;
    NaplnAktivni(hc);
    hc.NastavPrvek(popisek);
    QCOMPARE(hc.currentIndex(), index);
}

void TestControls::htmlComboBezSignalu() {
    THtmlCombo hc;
    // The spies are connected before the filling, so signals caused by adding items would be
    // counted as well.
    QSignalSpy zmenaIndexu(&hc, &QComboBox::currentIndexChanged);
    QSignalSpy zmenaTextu(&hc, &QComboBox::currentTextChanged);

    NaplnAktivni(hc);
    // The fourth item's value "a" equals "A" when case is ignored, so the search below has two
    // candidates, index 0 and index 3.
    hc.NaplnData(QStringLiteral("Duplicita"), QStringLiteral("a"));
    hc.NastavPrvekzHodnoty(QStringLiteral("a"));
    QCOMPARE(hc.currentIndex(), 0); // two items carry the value: the first wins
    hc.NastavPrvek(QStringLiteral("Všechny"));
    QCOMPARE(hc.currentIndex(), 2);
    hc.NastavPrvekzHodnoty(QStringLiteral("neni"));
    QCOMPARE(hc.currentIndex(), -1);
    // Selects an entry first, so that Vymaz has a current choice to drop; that too must happen
    // silently.
    hc.NastavPrvek(QStringLiteral("Neaktivní"));
    hc.Vymaz();
    QCOMPARE(zmenaIndexu.count(), 0);
    QCOMPARE(zmenaTextu.count(), 0);

    // The spies do see an ordinary change.
    NaplnAktivni(hc);
    // Goes from -1 to 1 and gives exactly one signal. It shows that the zeros above were not
    // caused by dead spies and that the silent methods do not leave signals blocked.
    hc.setCurrentIndex(1);
    QCOMPARE(zmenaIndexu.count(), 1);
}

void TestControls::htmlComboSouladHodnot() {
    THtmlCombo hc;
    NaplnAktivni(hc);
    // removeItem and clear come from QComboBox itself, so the values must follow the items even
    // when the list is changed without the methods of THtmlCombo.
    hc.removeItem(1);
    QCOMPARE(hc.Values(), QStringList({"A", "V"}));
    // V has moved from index 2 to 1; finding its label proves that values and labels still belong
    // together.
    hc.NastavPrvekzHodnoty(QStringLiteral("V"));
    QCOMPARE(hc.currentText(), QStringLiteral("Všechny"));

    hc.clear();
    QCOMPARE(hc.Values(), QStringList());
    hc.NaplnData(QStringLiteral("Zeta"), QStringLiteral("2"));
    hc.NaplnData(QStringLiteral("Alfa"), QStringLiteral("1"));
    // Kept in the order of filling, never sorted.
    QCOMPARE(hc.itemText(0), QStringLiteral("Zeta"));
    QCOMPARE(hc.Values(), QStringList({"2", "1"}));

    hc.Vymaz();
    QCOMPARE(hc.count(), 0);
    QCOMPARE(hc.Values(), QStringList());
    QCOMPARE(hc.Value(), QString());
}

// ---------------------------------------------------------------- TDateEdit

void TestControls::dateEditPrazdny() {
    TDateEdit datum;
    // Unfilled places come back as spaces: two for the day, two for the month and four for the
    // year, always ten characters with the points. Code asking whether the entry is empty cannot
    // compare with an empty string.
    QCOMPARE(datum.Text(), QStringLiteral("  .  .    "));
    QCOMPARE(datum.Text().trimmed(), QStringLiteral(".  ."));
    QVERIFY(datum.Date().isNull());
}

void TestControls::dateEditText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("datum");

    QTest::newRow("platne") << "05.03.2015" << QDate(2015, 3, 5);
    QTest::newRow("31. dubna") << "31.04.2015" << QDate();
    QTest::newRow("29. unora prestupneho roku") << "29.02.2016" << QDate(2016, 2, 29);
    QTest::newRow("29. unora neprestupneho roku") << "29.02.2015" << QDate();
    QTest::newRow("31. prosince") << "31.12.2015" << QDate(2015, 12, 31);
    QTest::newRow("mesic 13") << "01.13.2015" << QDate();
    QTest::newRow("den 0") << "00.01.2015" << QDate();
    // A blank after a single digit is accepted in the day and the month, but a part left wholly
    // blank, as in the next row, gives no date.
    QTest::newRow("jednociferny den a mesic") << "1 .4 .2015" << QDate(2015, 4, 1);
    QTest::newRow("bez dne") << "  .04.2015" << QDate();
    QTest::newRow("prazdne") << "  .  .    " << QDate();
    QTest::newRow("bez roku") << "01.04.    " << QDate();

    // A year of one or two digits: the one ending so within 50 years back and 49 ahead.
    const int letos = QDate::currentDate().year();
    // The window holds exactly a hundred years, so each ending from 0 to 99 occurs in it once. If
    // the current year were 2030, it would run from 1980 to 2079: 15 gives 2015, 79 gives 2079 and
    // 80 gives 1980.
    const auto rokOkna = [letos](int dvojcisli) {
        for (int rok = letos - 50; rok <= letos + 49; ++rok)
            if (rok % 100 == dvojcisli)
                return rok;
        // Reached only for a number outside 0 to 99.
        return 0;
    };
    // Pads to two digits, so 2005 gives "05". With the two spaces added in the rows the year keeps
    // its four places.
    const auto dvojcisli = [](int rok) {
        return QStringLiteral("%1").arg(rok % 100, 2, 10, QLatin1Char('0'));
    };
    QTest::newRow("dvouciferny rok") << "01.04.15  " << QDate(rokOkna(15), 4, 1);
    QTest::newRow("dvouciferny rok 20") << "01.02.20  " << QDate(rokOkna(20), 2, 1);
    QTest::newRow("dvouciferny rok 80") << "01.02.80  " << QDate(rokOkna(80), 2, 1);
    QTest::newRow("rok 00") << "15.06.00  " << QDate(rokOkna(0), 6, 15);
    QTest::newRow("jednociferny rok") << "1 .4 .5   " << QDate(rokOkna(5), 4, 1);
    // These rows use 9 March, a day that exists in any year, so they hold whenever the test is
    // run.
    QTest::newRow("letosni rok dvema ciframi") << "09.03." + dvojcisli(letos) + "  " << QDate(letos, 3, 9);
    QTest::newRow("nejstarsi rok okna") << "09.03." + dvojcisli(letos - 50) + "  " << QDate(letos - 50, 3, 9);
    QTest::newRow("nejnovejsi rok okna")
        << "09.03." + dvojcisli(letos + 49) + "  " << QDate(letos + 49, 3, 9);
    // One year too far ahead has the same last two digits as the oldest year of the window, so the
    // result falls a hundred years lower: in 2030, 2080 is typed as 80 and read as 1980.
    QTest::newRow("o rok za oknem") << "09.03." + dvojcisli(letos + 50) + "  " << QDate(letos - 50, 3, 9);
    QTest::newRow("dvouciferny rok neexistujici den") << "31.04.24  " << QDate();
    // The century has to be settled before the day is checked, as 29 February exists only in some
    // years; 2000 was a leap year.
    QTest::newRow("29. unora dvouciferneho roku") << "29.02.00  " << QDate(rokOkna(0), 2, 29);
    // Three digits are neither a full nor a shortened year, so no guess is made.
    QTest::newRow("trojciferny rok") << "01.04.201 " << QDate();
}

void TestControls::dateEditText() {
    QFETCH(QString, text);
    QFETCH(QDate, datum);

    TDateEdit de;
    de.SetText(text);
    // Date() only interprets. The text must stay as it was set, so a short year is not rewritten
    // to four digits.
    QCOMPARE(de.Text(), text);
    QCOMPARE(de.Date(), datum);
}

void TestControls::dateEditPsani() {
    TDateEdit de;
    de.show();
    // In a masked entry typing goes to the cursor's place, so it has to start at the beginning.
    de.Editor()->setCursorPosition(0);
    // A point jumps over the unfilled rest of the day or month.
    QTest::keyClicks(de.Editor(), QStringLiteral("1.4.2015"));
    QCOMPARE(de.Text(), QStringLiteral("1 .4 .2015"));
    QCOMPARE(de.Date(), QDate(2015, 4, 1));

    // Setting an empty text brings back the blank mask; the cursor is then moved to the start
    // again for the next typing.
    de.SetText(QString());
    de.Editor()->setCursorPosition(0);
    // The letters are dropped and the digits fill the places in turn, passing over the points by
    // themselves. The entry is complete, but 31 April does not exist, so the date is null.
    QTest::keyClicks(de.Editor(), QStringLiteral("x31o042015"));
    QCOMPARE(de.Text(), QStringLiteral("31.04.2015"));
    QVERIFY(de.Date().isNull());

    // A year typed short gets its century.
    de.SetText(QString());
    de.Editor()->setCursorPosition(0);
    // The number is not padded: in 2030 the keys are 1.2.30, and in a year ending in 00 to 09 just
    // one digit is typed, which is read by the same rule.
    QTest::keyClicks(de.Editor(),
                     QStringLiteral("1.2.") + QString::number(QDate::currentDate().year() % 100));
    QCOMPARE(de.Date(), QDate(QDate::currentDate().year(), 2, 1));
}

void TestControls::dateEditSetDate_data() {
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("text");

    QTest::newRow("bezne") << QDate(2015, 3, 5) << "05.03.2015";
    QTest::newRow("prestupny den") << QDate(2016, 2, 29) << "29.02.2016";
    QTest::newRow("1. ledna") << QDate(2024, 1, 1) << "01.01.2024";
    QTest::newRow("prazdne datum") << QDate() << "  .  .    ";
}

void TestControls::dateEditSetDate() {
    QFETCH(QDate, datum);
    QFETCH(QString, text);

    TDateEdit de;
    // This starting date is in none of the rows, so each row is a real change and has to be
    // announced, the empty date included.
    de.SetDate(QDate(2000, 6, 15));
    QSignalSpy zmena(&de, &TDateEdit::dateChanged);
    de.SetDate(datum);
    QCOMPARE(de.Text(), text);
    QCOMPARE(de.Date(), datum);
    QCOMPARE(zmena.count(), 1);
    // The signal carries the new date, and a null date when the entry was emptied.
    QCOMPARE(zmena.at(0).at(0).toDate(), datum);
}

void TestControls::dateEditKalendar() {
    QWidget okno;
    auto* de = new TDateEdit(&okno);
    de->setObjectName(QStringLiteral("datum_mereni"));
    auto* rozlozeni = new QVBoxLayout(&okno);
    rozlozeni->addWidget(de);
    de->SetDate(QDate(2015, 3, 5));
    okno.show();
    // Being exposed is enough here, since the button is clicked with the mouse.
    QVERIFY(QTest::qWaitForWindowExposed(&okno));

    TDateEdit* nalezeny = okno.findChild<TDateEdit*>(QStringLiteral("datum_mereni"));
    QCOMPARE(nalezeny, de);
    // Connected after the first SetDate, so it counts only the change made through the calendar.
    QSignalSpy zmena(de, &TDateEdit::textChanged);

    QTest::mouseClick(de->Tlacitko(), Qt::LeftButton);
    QCalendarWidget* kalendar = de->Kalendar();
    QTRY_VERIFY(kalendar->isVisible());
    // The pop-up opens on the entry's date.
    QCOMPARE(kalendar->selectedDate(), QDate(2015, 3, 5));

    // Moves the selection without confirming it; the pop-up stays open until Return is pressed in
    // the grid. The key is sent to the table inside QCalendarWidget, because that is the part that
    // handles it.
    kalendar->setSelectedDate(QDate(2015, 3, 17));
    auto* mrizka = kalendar->findChild<QTableView*>();
    QVERIFY(mrizka);
    QTest::keyClick(mrizka, Qt::Key_Return);

    QTRY_VERIFY(!kalendar->isVisible());
    QCOMPARE(de->Text(), QStringLiteral("17.03.2015"));
    QCOMPARE(de->Date(), QDate(2015, 3, 17));
    // Exactly one change: an entry that first cleared its text and then filled it would announce
    // two.
    QCOMPARE(zmena.count(), 1);
    QCOMPARE(zmena.at(0).at(0).toString(), QStringLiteral("17.03.2015"));
}

void TestControls::dateEditFokus() {
    QWidget okno;
    auto* predtim = new QLineEdit(&okno);
    auto* de = new TDateEdit(&okno);
    auto* rozlozeni = new QVBoxLayout(&okno);
    rozlozeni->addWidget(predtim);
    rozlozeni->addWidget(de);
    okno.show();
    QVERIFY(QTest::qWaitForWindowActive(&okno));

    // The focus is asked for on the whole control but must end in its inner entry; hasFocus() on
    // the control follows its focus proxy, so both checks hold together.
    de->setFocus();
    QTRY_VERIFY(de->hasFocus());
    QVERIFY(de->Editor()->hasFocus());

    // Tab from the control before it lands in the entry, not on the calendar button.
    predtim->setFocus();
    QTRY_VERIFY(predtim->hasFocus());
    QTest::keyClick(predtim, Qt::Key_Tab);
    QTRY_VERIFY(de->Editor()->hasFocus());
}

// ---------------------------------------------------------------- TCasEdit

void TestControls::casEditPrazdny() {
    TCasEdit medt;
    // Blank places are returned as spaces, so an empty time is five characters long, not an empty
    // string.
    QCOMPARE(medt.Text(), QStringLiteral("  :  "));
    QCOMPARE(medt.maxLength(), 5);
}

void TestControls::casEditSetText_data() {
    QTest::addColumn<QString>("vstup");
    QTest::addColumn<QString>("text");

    QTest::newRow("cely cas") << "10:30" << QStringLiteral("10:30");
    QTest::newRow("nula na zacatku") << "07:05" << QStringLiteral("07:05");
    QTest::newRow("pulnoc") << "00:00" << QStringLiteral("00:00");
    // The colon in the input skips the unfilled place, so the hour stays on the left with a space
    // after it and no zero is added. Code reading the time must cope with such a space, or with
    // one in front as in the next row.
    QTest::newRow("jednociferna hodina") << "7:05" << QStringLiteral("7 :05");
    QTest::newRow("mezera pred hodinou") << " 8:05" << QStringLiteral(" 8:05");
    QTest::newRow("prazdny text") << "" << QStringLiteral("  :  ");
    QTest::newRow("prazdna maska") << "  :  " << QStringLiteral("  :  ");
    // Letters are dropped and just the fixed colon remains.
    QTest::newRow("pismena se nevezmou") << "ab:cd" << QStringLiteral("  :  ");
}

void TestControls::casEditSetText() {
    QFETCH(QString, vstup);
    QFETCH(QString, text);

    TCasEdit medt;
    medt.SetText(vstup);
    QCOMPARE(medt.Text(), text);
}

void TestControls::casEditPsani_data() {
    QTest::addColumn<QString>("klavesy");
    QTest::addColumn<QString>("text");

    QTest::newRow("ctyri cislice") << "1030" << QStringLiteral("10:30");
    QTest::newRow("jednociferna hodina s dvojteckou") << "8:05" << QStringLiteral("8 :05");
    QTest::newRow("pismena") << "ab" << QStringLiteral("  :  ");
    // Four digits fill the mask; 5 and 6 have no place left and must not overwrite what is there.
    QTest::newRow("vic nez pet znaku") << "123456" << QStringLiteral("12:34");
}

void TestControls::casEditPsani() {
    QFETCH(QString, klavesy);
    QFETCH(QString, text);

    TCasEdit medt;
    medt.show();
    // Puts the first key into the tens of the hour; elsewhere the digits would fall into other
    // places.
    medt.setCursorPosition(0);
    QTest::keyClicks(&medt, klavesy);
    QCOMPARE(medt.Text(), text);
}

// ---------------------------------------------------------------- TCisloValidator

void TestControls::cisloValidator_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stav");
    // The states are kept as int for the table. Invalid blocks the keystroke in a line edit, while
    // Intermediate lets the user go on typing but is not yet a finished value.
    const int ano = QValidator::Acceptable, rozpracovano = QValidator::Intermediate, ne = QValidator::Invalid;
    QTest::newRow("prazdny") << "cs_CZ"
                             << "" << rozpracovano;
    // A lone minus or comma is no number, yet it has to be allowed, or -1,5 and ,5 could never be
    // typed.
    QTest::newRow("minus") << "cs_CZ"
                           << "-" << rozpracovano;
    QTest::newRow("carka") << "cs_CZ"
                           << "," << rozpracovano;
    QTest::newRow("cele") << "cs_CZ"
                          << "12" << ano;
    QTest::newRow("desetinne") << "cs_CZ"
                               << "0,75" << ano;
    QTest::newRow("zaporne") << "cs_CZ"
                             << "-1,5" << ano;
    // A number with nothing after its comma counts as finished, so leaving the entry in this state
    // is allowed.
    QTest::newRow("carka na konci") << "cs_CZ"
                                    << "12," << ano;
    QTest::newRow("dve carky") << "cs_CZ"
                               << "1,2,3" << ne;
    // The point is refused, not converted to a comma; a decimal separator is taken only from the
    // given locale.
    QTest::newRow("tecka v cestine") << "cs_CZ"
                                     << "1.5" << ne;
    QTest::newRow("minus uvnitr") << "cs_CZ"
                                  << "1-5" << ne;
    QTest::newRow("dva minusy") << "cs_CZ"
                                << "--5" << ne;
    // Thousands may not be separated. The English row with 1,5 says the same of the comma, which
    // is a group separator there.
    QTest::newRow("mezera") << "cs_CZ"
                            << "1 000" << ne;
    QTest::newRow("exponent") << "cs_CZ"
                              << "1e3" << ne;
    QTest::newRow("pismeno") << "cs_CZ"
                             << "a" << ne;
    QTest::newRow("tecka v anglictine") << "en_US"
                                        << "1.5" << ano;
    QTest::newRow("carka v anglictine") << "en_US"
                                        << "1,5" << ne;
}

void TestControls::cisloValidator() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, stav);
    const TCisloValidator v(nullptr, QLocale(locale));
    // validate takes the position by reference, so it needs a variable. The cursor is placed at
    // the end, as after typing.
    int pozice = int(text.size());
    QCOMPARE(int(v.validate(text, pozice)), stav);
}

void TestControls::cisloValidatorOpravaTextu() {
    // A text the program put in that is no number can still be corrected by typing.
    QLineEdit e;
    // The line edit owns the validator through the parent and deletes it at the end.
    e.setValidator(new TCisloValidator(&e, QLocale(QStringLiteral("cs_CZ"))));
    e.show();
    // setText does not ask the validator, so the program can put in a text the user could not have
    // typed.
    e.setText(QStringLiteral("1.5"));
    QCOMPARE(e.text(), QStringLiteral("1.5"));
    QVERIFY(!e.hasAcceptableInput());
    e.setCursorPosition(3);
    // QLineEdit takes back an edit only if it turns an accepted text into an invalid one. 1.5 was
    // invalid already, so both deletions are kept and leave 1, after which the comma may follow.
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClicks(&e, QStringLiteral(",5"));
    QCOMPARE(e.text(), QStringLiteral("1,5"));
    QVERIFY(e.hasAcceptableInput());
}

// ---------------------------------------------------------------- accessible names

void TestControls::pristupnostJmena() {
    // A single ampersand marks the shortcut letter and is removed, also inside a word; a doubled
    // one stands for a real ampersand and becomes one.
    QCOMPARE(Pristupnost::BezMnemoniky(QStringLiteral("&Filtr Osoba:")), QStringLiteral("Filtr Osoba:"));
    QCOMPARE(Pristupnost::BezMnemoniky(QStringLiteral("Zpě&t")), QStringLiteral("Zpět"));
    QCOMPARE(Pristupnost::BezMnemoniky(QStringLiteral("A && B")), QStringLiteral("A & B"));

    QWidget okno;
    auto* lblOsoba = new QLabel(QStringLiteral("&Filtr Osoba:"), &okno);
    auto* hcOsoba = new THtmlCombo(&okno);
    hcOsoba->NaplnData(QStringLiteral("Adam Bílý"), QStringLiteral("7"));
    hcOsoba->setCurrentIndex(0);
    lblOsoba->setBuddy(hcOsoba);
    auto* lblDatum = new QLabel(QStringLiteral("Datum měření od:"), &okno);
    auto* datum = new TDateEdit(&okno);
    lblDatum->setBuddy(datum);
    auto* lblVlastni = new QLabel(QStringLiteral("Jiný:"), &okno);
    auto* vlastni = new QLineEdit(&okno);
    vlastni->setAccessibleName(QStringLiteral("Vlastní"));
    lblVlastni->setBuddy(vlastni);
    // Has to run after the labels have their buddies and vlastni its own name, for it works with
    // what it finds set at that moment.
    Pristupnost::PojmenujPodlePopisku(&okno);

    auto jmeno = [](QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); };
    // the list is called by its label, its value is the entry shown
    QCOMPARE(jmeno(hcOsoba), QStringLiteral("Filtr Osoba:"));
    QCOMPARE(QAccessible::queryAccessibleInterface(hcOsoba)->text(QAccessible::Value),
             QStringLiteral("Adam Bílý"));
    QCOMPARE(QAccessible::queryAccessibleInterface(hcOsoba)->role(), QAccessible::ComboBox);
    // its text is the entry shown (what the AT-SPI bridge passes on), following a new choice
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(hcOsoba)->textInterface();
    // The pointer is used again after the choice changes, so it must read the current entry at
    // each call and not keep a copy.
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Adam Bílý"));
    hcOsoba->NaplnData(QStringLiteral("Běla Malá"), QStringLiteral("8"));
    // This method emits no change signal, as htmlComboBezSignalu checks, so the accessible text
    // cannot rely on one to stay current.
    hcOsoba->NastavPrvekzHodnoty(QStringLiteral("8"));
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Běla Malá"));
    // -1 as the end means up to the end of the text. In Běla Malá the letter M has the position 5.
    QCOMPARE(text->text(5, -1), QStringLiteral("Malá"));
    // the entry inside the date edit too, and its button has a name and a picture
    QCOMPARE(jmeno(datum->Editor()), QStringLiteral("Datum měření od:"));
    QCOMPARE(jmeno(datum->Tlacitko()), QStringLiteral("Kalendář"));
    QVERIFY(!datum->Tlacitko()->icon().pixmap(16, 16).isNull());
    // a name of its own stays
    QCOMPARE(jmeno(vlastni), QStringLiteral("Vlastní"));
    // without a label the list still says something: its entry
    THtmlCombo samotny;
    samotny.NaplnData(QStringLiteral("jediná"), QStringLiteral("1"));
    samotny.setCurrentIndex(0);
    QCOMPARE(jmeno(&samotny), QStringLiteral("jediná"));
}

// Small buttons stand three above each other, the fourth opens a new column; each triggers its
// action and follows its state; the group lists them in the order they were added.
void TestControls::ribbonMalaTlacitka() {
    QWidget okno;
    auto* r = new TRibbon(&okno);
    TRibbonSkupina* sk = r->Skupina(QStringLiteral("&Karta"), QStringLiteral("Skupina"));
    QList<QAction*> akce;
    // Action 0 gets the large button and actions 1 to 4 the small ones, so male[i] belongs to
    // akce[i + 1]. The checks at the end therefore pair male[2] with akce[3].
    for (int i = 0; i < 5; ++i) {
        akce << new QAction(QStringLiteral("Akce %1").arg(i), &okno);
        // The button's object name is derived from this one: act3 gives btn_act3.
        akce.last()->setObjectName(QStringLiteral("act%1").arg(i));
    }
    QToolButton* velke = r->PridejPolozku(sk, akce[0], QStringLiteral("&Velké"));
    QList<QToolButton*> male;
    for (int i = 1; i < 5; ++i)
        male << r->PridejPolozku(sk, akce[i], QStringLiteral("&Malé %1").arg(i), true);
    okno.resize(800, 200);
    okno.show();
    // Positions are meaningful only after the layout has run, so the geometry is compared after
    // the window is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&okno));

    QCOMPARE(TRibbon::Tlacitka(sk), (QList<QToolButton*>{velke, male[0], male[1], male[2], male[3]}));
    QCOMPARE(velke->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    for (QToolButton* b : male) {
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(b->iconSize(), QSize(16, 16));
        QVERIFY(b->geometry().left() > velke->geometry().right());
    }
    // The first three share a column with growing y; the fourth starts again at the height of the
    // first, to the right of it.
    QCOMPARE(male[1]->x(), male[0]->x());
    QCOMPARE(male[2]->x(), male[0]->x());
    QVERIFY(male[1]->y() > male[0]->y() && male[2]->y() > male[1]->y());
    QVERIFY(male[3]->x() > male[0]->geometry().right());
    QCOMPARE(male[3]->y(), male[0]->y());

    QSignalSpy spusteno(akce[3], &QAction::triggered);
    QTest::mouseClick(male[2], Qt::LeftButton);
    QCOMPARE(spusteno.size(), 1);
    akce[3]->setEnabled(false);
    QVERIFY(!male[2]->isEnabled());
    QCOMPARE(male[2]->objectName(), QStringLiteral("btn_act3"));
    // The caption passed in wins over the action's own text, which is "Akce 3", and it must
    // survive the action's change of state.
    QCOMPARE(male[2]->text(), QStringLiteral("&Malé 3"));
}

// A ribbon narrower than its groups keeps every button at its size (no caption cut) and scrolls
// the row with the arrows at its ends.
void TestControls::ribbonPosun() {
    QWidget okno;
    auto* r = new TRibbon(&okno);
    QList<QToolButton*> tlacitka;
    for (int i = 0; i < 12; ++i) {
        auto* a = new QAction(QStringLiteral("Dlouhý příkaz %1").arg(i), &okno);
        a->setObjectName(QStringLiteral("act%1").arg(i));
        // i / 3 gives 0, 0, 0, 1 and so on up to 3, so Skupina is called three times in a row with
        // the same captions.
        tlacitka << r->PridejPolozku(
            r->Skupina(QStringLiteral("&Karta"), QStringLiteral("Skupina %1").arg(i / 3)), a, a->text());
    }
    // The row may be far wider than this, but the ribbon must not force the window to its full
    // width.
    QVERIFY(r->minimumSizeHint().width() < 300);
    // The window has no layout, so the ribbon's size is set by hand here and again at the end.
    r->setGeometry(0, 0, 300, r->sizeHint().height());
    okno.resize(300, 200);
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    for (QToolButton* b : tlacitka)
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
    auto* vlevo = r->findChild<QToolButton*>(QStringLiteral("btnPosunVlevo"));
    auto* vpravo = r->findChild<QToolButton*>(QStringLiteral("btnPosunVpravo"));
    QVERIFY(vlevo && vpravo);
    // The row starts at its left end, so there is something to scroll to only on the right and
    // just that arrow shows.
    QVERIFY(vpravo->isVisible());
    QVERIFY(!vlevo->isVisible());
    // Measured in the ribbon's coordinates. The button's own x is relative to its parent and would
    // stay the same if the whole row moved.
    const int x = tlacitka[0]->mapTo(r, QPoint()).x();
    vpravo->click();
    QVERIFY(tlacitka[0]->mapTo(r, QPoint()).x() < x);
    QVERIFY(vlevo->isVisible());
    // One click back must undo one click forward exactly, ending at the same pixel.
    vlevo->click();
    QCOMPARE(tlacitka[0]->mapTo(r, QPoint()).x(), x);
    // wide enough: no arrows
    r->setGeometry(0, 0, r->sizeHint().width() + 200, r->sizeHint().height());
    okno.resize(r->width(), 200);
    // Delivers the waiting layout requests at once, so the arrows are updated before they are
    // checked and the test need not wait for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(!vpravo->isVisible() && !vlevo->isVisible());
}

// Creates a full QApplication, which widgets, focus and accessibility need, so a display or
// another Qt platform plugin must be available.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
