// The register dialogs of persons, cards, test items and measurement headers and the functions
// through which the program uses them, against the real embedded database.
#include "CasEdit.h"
#include "DateEdit.h"
#include "HtmlCombo.h"
#include "ModalniDialog.h"
#include "Mujedit.h"
#include "Sandbox.h"
#include "UHlavni.h"
#include "UKarta.h"
#include "UMereni.h"
#include "UOsoba.h"
#include "UPolozka.h"
#include "UPolozkyNove.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// A character that the WIN1250 columns cannot hold: the engine refuses it.
const QString CiziZnak = QStringLiteral("\u4E2D");
// The message of the dialogs' check that refuses such a character.
QString ZpravaOZnaku(const QString& znak, const QString& kod) {
    // Both placeholders are filled in a single arg call, so a refused character that happened to
    // look like a placeholder would not be replaced again.
    return QStringLiteral("Znak „%1“ (%2) nelze do databáze uložit. Opravte prosím text.").arg(znak, kod);
}
// These texts are compared letter for letter with what the dialogs show, so a change of wording in
// the program has to be repeated here.
const QString TextJizExistuje = QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu.");
const QString TextMusiBytZadana = QStringLiteral("Položka musí být zadána");
const QString TextUlozit = QStringLiteral("Nepořadilo se uložit data");

// Searches all descendants of the window by object name and by type. A wrong name or type ends the
// whole test run through qFatal, because callers dereference the result at once and could not go
// on with null.
template <class T = QWidget> T* Prvek(QWidget* okno, const QString& jmeno) {
    T* p = okno->findChild<T*>(jmeno);
    if (!p)
        qFatal("no control %s", qPrintable(jmeno));
    return p;
}
// setText goes round the key handling of an entry but still cuts the text to its maxLength. Tests
// of what may be typed therefore send key clicks instead.
void Text(QWidget* okno, const QString& jmeno, const QString& text) {
    Prvek<QLineEdit>(okno, jmeno)->setText(text);
}
// click() runs the connected slots before it returns, so the caller can read the state of the
// dialog on the next line. On a disabled button it does nothing.
void Klik(QWidget* okno, const QString& jmeno) {
    Prvek<QAbstractButton>(okno, jmeno)->click();
}

// The name of the control that has the focus inside the dialog (a date edit for its entry).
QString Fokus(QWidget* okno) {
    // focusWidget() gives the child the dialog would focus, even when the dialog is not the active
    // window. A date edit hands its focus to an inner entry, so the search steps up to the parent,
    // whose name the tests know.
    QWidget* f = okno->focusWidget();
    if (f && qobject_cast<TDateEdit*>(f->parentWidget()))
        f = f->parentWidget();
    // No focus gives an empty name, which fails a comparison instead of crashing the test.
    return f ? f->objectName() : QString();
}

// What a test saw in a dialog it drove.
struct TPruchod {
    // Stays false when no dialog came up. Tests check it because the assertions inside a handler
    // prove nothing if the handler did not run.
    bool zobrazen = false;
    bool zustalOtevren = false;  // after "&Uložit" (then "Zpě&t" closed it)
    QString fokus;               // after "&Uložit"
    QMap<QString, QString> pred; // texts of the controls when the dialog appeared
};

// On the next register dialog: note what it shows, let `vyplnit` change it, then press
// "&Uložit" (or "Zpě&t" when `ulozit` is false); when the checks keep it open, "Zpě&t" ends it.
std::shared_ptr<TPruchod> Obsluz(std::function<void(QWidget*)> vyplnit = {}, bool ulozit = true) {
    // The handler and the test share this record. The handler has to be armed first, because the
    // call that opens the dialog returns only after the dialog has closed; the test reads the
    // record after that, when the window may no longer exist.
    auto p = std::make_shared<TPruchod>();
    TestPomoc::NaModalnimOkne(
        [=](QWidget* w) {
            p->zobrazen = true;
            // The texts are collected before the test's own changes, so they show what the program
            // loaded or proposed, not what the test entered.
            for (QLineEdit* e : w->findChildren<QLineEdit*>())
                p->pred.insert(e->objectName(), e->text());
            for (TDateEdit* d : w->findChildren<TDateEdit*>())
                p->pred.insert(d->objectName(), d->Text());
            for (TCasEdit* c : w->findChildren<TCasEdit*>())
                p->pred.insert(c->objectName(), c->Text());
            // For a combo the value behind the selection is noted, not the visible text: with a
            // card selected this is its identifier as a string, and with nothing selected it is
            // empty.
            for (THtmlCombo* c : w->findChildren<THtmlCombo*>())
                p->pred.insert(c->objectName(), c->Value());
            if (vyplnit)
                vyplnit(w);
            // On this path zustalOtevren stays false and fokus stays empty, since no check was
            // run.
            if (!ulozit) {
                Klik(w, QStringLiteral("btnZpet"));
                return;
            }
            Klik(w, QStringLiteral("btnUlozit"));
            // A save that passed the checks has already hidden the dialog here; a refused one
            // leaves it visible.
            p->zustalOtevren = w->isVisible();
            p->fokus = Fokus(w);
            // Without this the modal call in the test would not return after a refused save.
            if (p->zustalOtevren)
                Klik(w, QStringLiteral("btnZpet"));
        },
        "TDialogRegistru");
    return p;
}

// The controls the focus visits from `prvni` on with Tab, up to the last button.
QStringList PoradiTab(QWidget* okno, const QString& prvni) {
    // Qt moves the keyboard focus only within the active window, and a dialog opened during a test
    // run need not have become active by itself.
    QApplication::setActiveWindow(okno);
    Prvek<QWidget>(okno, prvni)->setFocus();
    QStringList poradi{Fokus(okno)};
    // The limit of ten names ends the loop when Tab never reaches btnZpet, for example when the
    // focus circles between two controls. The comparison with the expected list then fails instead
    // of the test hanging.
    while (poradi.size() < 10 && poradi.last() != QLatin1String("btnZpet")) {
        // The key is sent to the widget that really holds the focus, which for a date edit is its
        // inner entry and not the control named in the result.
        QTest::keyClick(okno->focusWidget(), Qt::Key_Tab);
        poradi << Fokus(okno);
    }
    return poradi;
}

// Gives -1 when the query returns no row: value(0) of an empty result is an empty row, and its
// value(0, -1) falls back to the default.
int Id(const QString& sql) {
    return Dotaz(sql).value(0).value(0, -1).toInt();
}

} // namespace

// Each test arms a handler for the next modal window, calls one of the program's functions, which
// blocks while the handler drives the dialog, and then compares three things: the returned flag
// and identifier, the captured messages and the rows in the database. Every data row runs between
// its own init and cleanup, so no row sees the data of another.
class TstRegistry : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_sb;
    TFormHlavni* m_hlavni = nullptr;

    // The texts of the messages captured since the last Vymaz, in the order they came. Comparing
    // the whole list also catches a message that should not have appeared.
    QStringList Texty() const { return m_sb->Zpravy().Texty(); }
    // The connection closes and the database file disappears: every statement fails.
    void ZrusDatabazi() {
        // The disconnect comes first because a system that locks open files would refuse to remove
        // the database. A failing QVERIFY leaves only this helper; the calling test carries on.
        Databaze::Odpoj();
        QVERIFY(QFile::remove(m_sb->CestaDB()));
    }
    // The database refuses every new row of `tabulka` (a trigger raises an exception).
    void OdmitniVkladani(const QString& tabulka) {
        // The exception must exist before the trigger that names it. Its name is fixed, so this
        // helper can be used once per database, that is once per test. The text is plain ASCII and
        // novaOsobaSelhani looks for it in the message.
        Proved(QStringLiteral("CREATE EXCEPTION odmitnuto 'Zkouska: radek odmitnut'"));
        // The table name is put in twice, into the name of the trigger and as its table.
        Proved(
            QStringLiteral("CREATE TRIGGER odmitni_%1 FOR %1 BEFORE INSERT AS BEGIN EXCEPTION odmitnuto; END")
                .arg(tabulka));
    }

private slots:
    // Runs before every test and every data row. The counts that the tests expect, two persons and
    // three cards, come from the rows inserted here, so a row added or removed changes many
    // expectations.
    void init() {
        m_sb = std::make_unique<TSandbox>();
        m_sb->PripravDatabazi();
        m_hlavni = m_sb->Spust();
        // Drops whatever the start of the program reported, so that tests can count their own
        // messages from zero.
        m_sb->Zpravy().Vymaz();
        // The order of the inserts matters: several tests write person 2 (Adam) and card 1 (Krev)
        // as literal identifiers, which relies on numbers given from 1 in this order.
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Eva', 'N')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Adam', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Krev', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Moč', 'A')"));
        // The inactive card serves two purposes: it must be missing from the card list of the item
        // dialog, and yet it still blocks its name for a new card and can be found by name.
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Stará', 'N')"));
    }
    void cleanup() {
        // A test that failed half way may leave a dialog open; it is closed while the sandbox it
        // belongs to still exists.
        TestPomoc::ZavriModalniOkna();
        m_sb.reset();
    }

    // ------------------------------------------------------------------ persons

    void novaOsoba_data() {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<bool>("aktivni");
        QTest::addColumn<bool>("ulozit");
        QTest::addColumn<QStringList>("texty");
        QTest::addColumn<QString>("ulozeno"); // the stored name; empty: nothing stored
        QTest::addColumn<QString>("ulozenoAktivni");
        QTest::newRow("nová") << "Jana" << true << true << QStringList() << "Jana"
                              << "A";
        QTest::newRow("neaktivní") << "Jana" << false << true << QStringList() << "Jana"
                                   << "N";
        // Blanks around the name are cut off before storing, so "  Jana  " and "Jana" end up as
        // the same name.
        QTest::newRow("mezery kolem") << "  Jana  " << true << true << QStringList() << "Jana"
                                      << "A";
        // After trimming nothing is left of three blanks, so the name counts as not entered.
        QTest::newRow("jen mezery") << "   " << true << true << QStringList{TextMusiBytZadana} << ""
                                    << "";
        // Eva is inactive and still blocks the name: the duplicate check does not look at the
        // flag.
        QTest::newRow("jméno neaktivní osoby") << "Eva" << true << true << QStringList{TextJizExistuje} << ""
                                               << "";
        QTest::newRow("zpět") << "Jana" << true << false << QStringList() << ""
                              << "";
    }
    // One body serves saved, refused and cancelled rows. An empty ulozeno selects the branch in
    // which the result is false, the identifier is untouched and the table still has its two
    // initial rows.
    void novaOsoba() {
        QFETCH(QString, jmeno);
        QFETCH(bool, aktivni);
        QFETCH(bool, ulozit);
        QFETCH(QStringList, texty);
        QFETCH(QString, ulozeno);
        QFETCH(QString, ulozenoAktivni);
        auto p = Obsluz(
            [=](QWidget* w) {
                Text(w, QStringLiteral("meJmeno"), jmeno);
                auto* cb = Prvek<QCheckBox>(w, QStringLiteral("cbAktivni"));
                cb->setChecked(aktivni);
                // The focus is parked on the check box so that its later position tells something:
                // a missing name moves it to meJmeno, while a duplicate name leaves it where it
                // was.
                cb->setFocus();
            },
            ulozit);
        // Any value that the function would not return by itself will do; it shows whether the
        // variable was written.
        int id = 42;
        const bool vysledek = NovaOsoba(id);
        QVERIFY(p->zobrazen);
        QCOMPARE(Texty(), texty);
        if (ulozeno.isEmpty()) {
            QVERIFY(!vysledek);
            QCOMPARE(id, 42); // cancel leaves the caller's variable alone
            // The dialog stays open exactly when the save was pressed and refused; after a plain
            // cancel the record keeps its false.
            QCOMPARE(p->zustalOtevren, ulozit);
            // The guard is needed for the cancelled row too: its list of messages is empty and
            // first() must not be called on it.
            if (ulozit)
                QCOMPARE(p->fokus, texty.first() == TextMusiBytZadana ? "meJmeno" : "cbAktivni");
            QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM osoba")).at(0).at(0).toInt(), 2);
        } else {
            QVERIFY(vysledek);
            // TRIM keeps the comparison independent of any blanks that pad the stored flag.
            QCOMPARE(
                Dotaz(QStringLiteral("SELECT jmeno, TRIM(aktivni) FROM osoba WHERE id_osoba = %1").arg(id)),
                (QList<QVariantList>{{ulozeno, ulozenoAktivni}}));
        }
    }

    // The checks run inside the open dialog. A failing one leaves only the handler's inner
    // function, after which Obsluz still presses btnZpet, so the modal call ends and the test is
    // reported as failed instead of hanging.
    void osobaFormular() {
        auto p = Obsluz(
            [](QWidget* w) {
                QCOMPARE(w->windowTitle(), QStringLiteral("Osoba"));
                QCOMPARE(w->parentWidget(), FormHlavni);
                auto* me = Prvek<TMujEdit>(w, QStringLiteral("meJmeno"));
                QCOMPARE(me->maxLength(), 60);
                QCOMPARE(Prvek<QLabel>(w, QStringLiteral("lblmeJmeno"))->buddy(), me);
                QCOMPARE(Prvek<QLabel>(w, QStringLiteral("lblmeJmeno"))->text(),
                         QStringLiteral("Jméno osoby:"));
                // A new person starts as active without the user touching the box.
                auto* cb = Prvek<QCheckBox>(w, QStringLiteral("cbAktivni"));
                QVERIFY(cb->isChecked());
                auto* ulozit = Prvek<QPushButton>(w, QStringLiteral("btnUlozit"));
                auto* zpet = Prvek<QPushButton>(w, QStringLiteral("btnZpet"));
                QCOMPARE(ulozit->text(), QStringLiteral("&Uložit"));
                QCOMPARE(zpet->text(), QStringLiteral("Zpě&t"));
                // Qt makes buttons of a dialog auto-default unless told otherwise, and Enter in an
                // entry would then press one of them. With both properties off, Enter is free to
                // move to the next control.
                QVERIFY(!ulozit->isDefault() && !ulozit->autoDefault() && !zpet->isDefault() &&
                        !zpet->autoDefault());
                QCOMPARE(PoradiTab(w, QStringLiteral("meJmeno")),
                         (QStringList{"meJmeno", "cbAktivni", "btnUlozit", "btnZpet"}));

                // PoradiTab has left the focus on btnZpet, so it is brought back to the name
                // before the keys are tested.
                QApplication::setActiveWindow(w);
                me->setFocus();
                me->setText(QStringLiteral("Jana"));
                // Enter in the name moves on and inserts nothing; Enter on the box does not toggle it.
                QTest::keyClick(me, Qt::Key_Return);
                QCOMPARE(Fokus(w), QStringLiteral("cbAktivni"));
                QCOMPARE(me->text(), QStringLiteral("Jana"));
                QTest::keyClick(cb, Qt::Key_Return);
                QCOMPARE(Fokus(w), QStringLiteral("btnUlozit"));
                QVERIFY(cb->isChecked());
                // Escape and Enter elsewhere never close the dialog.
                QTest::keyClick(ulozit, Qt::Key_Escape);
                QVERIFY(w->isVisible());
                cb->setFocus();
                // Key_Enter is the key of the numeric keypad and Key_Return the main one; Qt
                // reports them separately, so both are tried.
                QTest::keyClick(cb, Qt::Key_Enter);
                QVERIFY(w->isVisible());
                // Enter on a button presses it.
                zpet->setFocus();
                QTest::keyClick(zpet, Qt::Key_Return);
                QVERIFY(!w->isVisible());
            },
            false);
        int id = 7;
        // Leaving through the back button gives false and keeps the caller's 7, although a name
        // had been typed.
        QVERIFY(!NovaOsoba(id));
        QVERIFY(p->zobrazen);
        QCOMPARE(id, 7);
    }

    void novaOsobaSelhani() {
        // The check passes; the engine refuses to store the name.
        OdmitniVkladani(QStringLiteral("osoba"));
        auto p = Obsluz([](QWidget* w) { Text(w, QStringLiteral("meJmeno"), QStringLiteral("Jana")); });
        int id = 42;
        // True says only that the dialog was left through saving, not that a row exists. The
        // failed insert shows in the identifier, which is set to -1.
        QVERIFY(NovaOsoba(id));
        QCOMPARE(id, -1);
        QVERIFY(!p->zustalOtevren);
        // A failed statement gives a pair of messages: first the general sentence of the dialog,
        // then the detail from the engine. Other failure tests rely on the same pair when they
        // expect two messages.
        const auto z = m_sb->Zpravy().Zpravy();
        QCOMPARE(z.size(), 2);
        QCOMPARE(z[0].text, TextUlozit);
        QCOMPARE(z[0].druh, QStringLiteral("W"));
        QCOMPARE(z[0].titulek, QStringLiteral("Upozornění"));
        QCOMPARE(z[0].vlastnik, QStringLiteral("FormOsoba"));
        QVERIFY2(z[1].text.contains(QStringLiteral("Zkouska: radek odmitnut")), qPrintable(z[1].text));
        // The detail must end with a nonzero number. section with -1 takes the last word, and
        // toInt gives 0 for a word that is not a number, so a missing number fails here as well.
        QVERIFY(z[1].text.section(u' ', -1).toInt() != 0);
        QCOMPARE(z[1].vlastnik, QStringLiteral("FormOsoba"));
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM osoba")).at(0).at(0).toInt(), 2);
    }

    // ZalozOsobu stores a name without a dialog and without the dialog's checks: blanks are kept
    // and an existing name is stored a second time.
    void zalozOsobu_data() {
        QTest::addColumn<QString>("jmeno");
        QTest::newRow("mezery se nechávají") << "  Jan  ";
        QTest::newRow("existující jméno") << "Eva";
        // The letter takes one byte in WIN1250 and two in UTF-8. All 80 fitting shows that the
        // limit counts characters and not the 160 bytes of the UTF-8 form.
        QTest::newRow("80 znaků") << QString(80, u'ž');
    }
    void zalozOsobu() {
        QFETCH(QString, jmeno);
        int id = 42;
        QVERIFY(ZalozOsobu(id, jmeno));
        QVERIFY(id > 0);
        QCOMPARE(Dotaz(QStringLiteral("SELECT jmeno, TRIM(aktivni) FROM osoba WHERE id_osoba = %1").arg(id)),
                 (QList<QVariantList>{{jmeno, QStringLiteral("A")}}));
        QVERIFY(Texty().isEmpty());
        // For Eva there are now two rows of that name, so the test does not say what the look-up
        // returns; for the other names it must be the new row.
        const int nalezeno = ZjistiIdOsoby(jmeno);
        QVERIFY(nalezeno == id || jmeno == QLatin1String("Eva"));
    }

    // Both names get as far as the engine and are refused there, one for its character and one for
    // its length. The long one is plain ASCII, so that only the length can be the reason.
    void zalozOsobuSelhani_data() {
        QTest::addColumn<QString>("jmeno");
        QTest::newRow("znak mimo WIN1250") << QStringLiteral("Jana ") + CiziZnak;
        QTest::newRow("81 znaků") << QString(81, u'a');
    }
    void zalozOsobuSelhani() {
        QFETCH(QString, jmeno);
        int id = 42;
        QVERIFY(ZalozOsobu(id, jmeno)); // callers test the identifier
        // Unlike a cancelled dialog, a failed insert does overwrite the caller's variable.
        QCOMPARE(id, -1);
        QCOMPARE(Texty().value(0), TextUlozit);
        QCOMPARE(Texty().size(), 2);
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM osoba")).at(0).at(0).toInt(), 2);
    }

    void editujOsobu_data() {
        QTest::addColumn<QString>("aktivni");   // stored flag before the edit
        QTest::addColumn<QString>("noveJmeno"); // empty: keep the name
        QTest::addColumn<bool>("ulozit");
        QTest::addColumn<bool>("zaskrtnuto"); // the box as loaded
        QTest::addColumn<QStringList>("texty");
        QTest::addColumn<QString>("ulozeno"); // name and flag afterwards
        QTest::addColumn<QString>("ulozenoAktivni");
        // Saving under the unchanged name must pass, so the duplicate check has to leave out the
        // row being edited.
        QTest::newRow("beze změny") << "A"
                                    << "" << true << true << QStringList() << "Jana"
                                    << "A";
        QTest::newRow("přejmenování") << "A"
                                      << "Johana" << true << true << QStringList() << "Johana"
                                      << "A";
        // Here the name belongs to another row, Adam, so the save is refused and the stored row
        // stays as it was.
        QTest::newRow("na jméno jiné osoby")
            << "A"
            << "Adam" << true << true << QStringList{TextJizExistuje} << "Jana"
            << "A";
        QTest::newRow("neaktivní") << "N"
                                   << "" << true << false << QStringList() << "Jana"
                                   << "N";
        // A flag other than A loads as an unticked box, and saving then writes N. An edit without
        // any change by the user thus turns the stored X into N.
        QTest::newRow("jiný příznak") << "X"
                                      << "" << true << false << QStringList() << "Jana"
                                      << "N";
        QTest::newRow("zpět") << "A"
                              << "Johana" << false << true << QStringList() << "Jana"
                              << "A";
    }
    void editujOsobu() {
        QFETCH(QString, aktivni);
        QFETCH(QString, noveJmeno);
        QFETCH(bool, ulozit);
        QFETCH(bool, zaskrtnuto);
        QFETCH(QStringList, texty);
        QFETCH(QString, ulozeno);
        QFETCH(QString, ulozenoAktivni);
        // The row is inserted directly, which also allows flags such as X that the check box
        // cannot produce.
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana', '%1')").arg(aktivni));
        const int id = Id(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = 'Jana'"));
        bool nacteno = false;
        // The handler may keep a reference to nacteno because it runs inside the call of
        // EditujOsobu below, while the local variable is still alive.
        auto p = Obsluz(
            [&, noveJmeno](QWidget* w) {
                nacteno = Prvek<QCheckBox>(w, QStringLiteral("cbAktivni"))->isChecked();
                if (!noveJmeno.isEmpty())
                    Text(w, QStringLiteral("meJmeno"), noveJmeno);
            },
            ulozit);
        // True is expected only when the save was pressed and nothing refused it; a cancelled or
        // refused edit gives false.
        QCOMPARE(EditujOsobu(id), ulozit && texty.isEmpty());
        QCOMPARE(p->pred.value(QStringLiteral("meJmeno")), QStringLiteral("Jana"));
        QCOMPARE(nacteno, zaskrtnuto);
        QCOMPARE(Texty(), texty);
        QCOMPARE(Dotaz(QStringLiteral("SELECT jmeno, TRIM(aktivni) FROM osoba WHERE id_osoba = %1").arg(id)),
                 (QList<QVariantList>{{ulozeno, ulozenoAktivni}}));
    }

    // The field takes 60 typed characters, but a longer stored name (ZalozOsobu stores up to 80)
    // is loaded whole and saved back unchanged.
    void editujDlouheJmeno_data() {
        QTest::addColumn<QString>("jmeno");
        QTest::newRow("61 znaků") << QString(61, u'a');
        QTest::newRow("70 znaků") << QStringLiteral("Ž") + QString(69, u'x');
        QTest::newRow("80 znaků") << QString(80, u'ž');
    }
    // An entry cuts a text set into it to its maxLength, so a plain load into a field of 60
    // characters would shorten the stored name and the next save would make the loss permanent.
    void editujDlouheJmeno() {
        QFETCH(QString, jmeno);
        int id = -1;
        QVERIFY(ZalozOsobu(id, jmeno));
        QVERIFY(id > 0);
        auto p =
            Obsluz([](QWidget* w) { Prvek<QCheckBox>(w, QStringLiteral("cbAktivni"))->setChecked(false); });
        // The handler unticks the box so that the stored N proves the row was really written, and
        // not merely left alone with its old name.
        QVERIFY(EditujOsobu(id));
        QCOMPARE(p->pred.value(QStringLiteral("meJmeno")), jmeno);
        QVERIFY(Texty().isEmpty());
        QCOMPARE(Dotaz(QStringLiteral("SELECT jmeno, TRIM(aktivni) FROM osoba WHERE id_osoba = %1").arg(id)),
                 (QList<QVariantList>{{jmeno, QStringLiteral("N")}}));
    }

    void editujOsobuNactiSelhani() {
        // The dialog is shown after the warnings, with nothing loaded.
        ZrusDatabazi();
        // The back button is used because there is nothing sensible to save; the test looks at the
        // messages and at the empty entry only.
        auto p = Obsluz({}, false);
        QVERIFY(!EditujOsobu(1));
        QVERIFY(p->zobrazen);
        QCOMPARE(p->pred.value(QStringLiteral("meJmeno")), QString());
        const auto z = m_sb->Zpravy().Zpravy();
        // The general sentence and the engine's detail, both owned by the person dialog and not by
        // the main window.
        QCOMPARE(z.size(), 2);
        QCOMPARE(z[0].text, QStringLiteral("Nepořadilo se načísta data pro editaci."));
        QCOMPARE(z[0].vlastnik, QStringLiteral("FormOsoba"));
        QCOMPARE(z[1].vlastnik, QStringLiteral("FormOsoba"));
    }

    // ------------------------------------------------------------------ look-ups

    void zjisti_data() {
        QTest::addColumn<QString>("funkce");
        QTest::addColumn<QString>("pripad"); // nalezeno, nenalezeno, chyba
        QTest::addColumn<int>("vysledek");   // -3: the identifier of the row found
        QTest::addColumn<QString>("text");
        // The look-ups differ in what they return on a database error: persons and cards give -1,
        // the same as for a missing row, while items and measurements give -2, which callers can
        // tell from "not found". This table keeps the difference for each function.
        const struct {
            const char* funkce;
            int priChybe;
            const char* chyba;
        } funkce[] = {{"osoba", -1, "Nepodařilo se zjistit ID osoby."},
                      {"karta", -1, "Nepodařilo se zjistit ID karty."},
                      {"polozka", -2, "Nepodařilo se zjistit ID položky měření."},
                      {"mereni", -2, "Nepodařilo se zjistit ID měření."}};
        // Makes three rows for every function: found, not found and failed. The expected
        // identifier is not known yet when the rows are built, so the found case carries the
        // marker -3.
        for (const auto& f : funkce) {
            const QString jmeno = QLatin1String(f.funkce);
            QTest::addRow("%s nalezeno", f.funkce) << jmeno << "nalezeno" << -3 << "";
            QTest::addRow("%s nenalezeno", f.funkce) << jmeno << "nenalezeno" << -1 << "";
            QTest::addRow("%s chyba", f.funkce)
                << jmeno << "chyba" << f.priChybe << QString::fromUtf8(f.chyba);
        }
    }
    // Every call is prepared first and made only after the database has been removed, if the case
    // asks for it.
    void zjisti() {
        QFETCH(QString, funkce);
        QFETCH(QString, pripad);
        QFETCH(int, vysledek);
        QFETCH(QString, text);
        Proved(
            QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES (1, "
                           "'Hb', 1, 2, 'A')"));
        Proved(
            QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (2, '2024-03-09', '07:05:00')"));
        // In the error case this is true as well: the look-up asks for a row that did exist, so
        // only the lost database can explain the result.
        const bool najit = pripad != QLatin1String("nenalezeno");
        // The call is stored and not made at once, because the expected identifier has to be read
        // while the database still answers.
        std::function<int()> volani;
        int ocekavane = 0;
        if (funkce == QLatin1String("osoba")) {
            volani = [=] { return ZjistiIdOsoby(najit ? QStringLiteral("Adam") : QStringLiteral("Adéla")); };
            ocekavane = Id(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = 'Adam'"));
        } else if (funkce == QLatin1String("karta")) {
            // Inactive cards are found too.
            volani = [=] { return ZjistiIdKarty(najit ? QStringLiteral("Stará") : QStringLiteral("Stara")); };
            ocekavane = Id(QStringLiteral("SELECT id_karta FROM karta WHERE nazev = 'Stará'"));
        } else if (funkce == QLatin1String("polozka")) {
            // The missing case asks for the same name under card 2, which shows that the look-up
            // is limited to one card.
            volani = [=] { return ZjistiIdPolozky(najit ? 1 : 2, QStringLiteral("Hb")); };
            ocekavane = Id(QStringLiteral("SELECT id_polozka FROM polozka"));
        } else {
            // One second of difference is enough for "not found": 07:05:01 does not match the
            // stored 07:05:00.
            volani = [=] {
                return ZjistiIdMereni(2, QDate(2024, 3, 9), najit ? QTime(7, 5) : QTime(7, 5, 1));
            };
            ocekavane = Id(QStringLiteral("SELECT id_mereni FROM mereni"));
        }
        // Must stay below the queries that fill ocekavane; after this line no statement works.
        if (pripad == QLatin1String("chyba"))
            ZrusDatabazi();
        QCOMPARE(volani(), vysledek == -3 ? ocekavane : vysledek);
        const auto z = m_sb->Zpravy().Zpravy();
        if (text.isEmpty()) {
            QVERIFY(z.isEmpty());
        } else {
            QCOMPARE(z.value(0).text, text);
            // The look-ups open no dialog of their own, so their warning belongs to the main
            // window.
            QCOMPARE(z.value(0).vlastnik, QStringLiteral("FormHlavni"));
            QCOMPARE(z.value(0).titulek, QStringLiteral("Upozornění"));
            QCOMPARE(z.size(), 2);
        }
    }

    // Two items of the same name on one card give -1 without a message, so the caller cannot tell
    // a double from a missing item.
    void zjistiIdPolozkyDvojice() {
        for (int i = 0; i < 2; ++i)
            Proved(QStringLiteral(
                "INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES (1, "
                "'Hb', 1, 2, 'A')"));
        QCOMPARE(ZjistiIdPolozky(1, QStringLiteral("Hb")), -1);
        QVERIFY(Texty().isEmpty());
    }

    // Two headers of the same person, day and time: the look-up takes the first row the database
    // gives, unlike the item look-up, which refuses a double.
    void zjistiIdMereniDvojice() {
        for (int i = 0; i < 2; ++i)
            Proved(QStringLiteral(
                "INSERT INTO mereni (id_osoba, datum, cas) VALUES (2, '2024-03-09', '07:05:00')"));
        // The same conditions without ORDER BY show which row the engine returns first; the
        // look-up is expected to give that one. The order is the engine's own choice, so the test
        // reads it instead of assuming the lower identifier.
        const auto radky = Dotaz(QStringLiteral(
            "SELECT id_mereni FROM mereni WHERE id_osoba = 2 AND datum = '2024-03-09' and cas = '07:05:00'"));
        QCOMPARE(radky.size(), 2);
        // If both rows had the same identifier, the comparison below would prove nothing.
        QVERIFY(radky.at(0).at(0).toInt() != radky.at(1).at(0).toInt());
        QCOMPARE(ZjistiIdMereni(2, QDate(2024, 3, 9), QTime(7, 5)), radky.at(0).at(0).toInt());
        QVERIFY(Texty().isEmpty());
    }

    // ------------------------------------------------------------------ cards

    void karta_data() {
        QTest::addColumn<bool>("predvyplnit"); // ZalozKartu with the name, else NovaKarta
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<bool>("aktivni");
        QTest::addColumn<bool>("ulozit");
        QTest::addColumn<QStringList>("texty");
        QTest::addColumn<QString>("ulozeno");
        QTest::newRow("nová") << false << "Játra" << true << true << QStringList() << "Játra";
        QTest::newRow("nová neaktivní") << false << "Játra" << false << true << QStringList() << "Játra";
        QTest::newRow("prázdná") << false << "" << true << true << QStringList{TextMusiBytZadana} << "";
        // Stará is inactive, yet its name is taken: cards follow the same rule as persons.
        QTest::newRow("existující") << false << "Stará" << true << true << QStringList{TextJizExistuje} << "";
        // The proposed name appears in the entry with its blanks and loses them only when it is
        // saved.
        QTest::newRow("předvyplněná s mezerami")
            << true << " Játra  " << true << true << QStringList() << "Játra";
        // A proposed name goes through the duplicate check just like a typed one.
        QTest::newRow("předvyplněná existující")
            << true << "Krev" << true << true << QStringList{TextJizExistuje} << "";
        QTest::newRow("předvyplněná zpět") << true << "Játra" << true << false << QStringList() << "";
    }
    void karta() {
        QFETCH(bool, predvyplnit);
        QFETCH(QString, nazev);
        QFETCH(bool, aktivni);
        QFETCH(bool, ulozit);
        QFETCH(QStringList, texty);
        QFETCH(QString, ulozeno);
        auto p = Obsluz(
            [=](QWidget* w) {
                // With a proposed name the entry is left alone, so that saving tests the text the
                // program put there.
                if (!predvyplnit)
                    Text(w, QStringLiteral("meNazev"), nazev);
                Prvek<QCheckBox>(w, QStringLiteral("cbAktivni"))->setChecked(aktivni);
            },
            ulozit);
        int id = -1;
        const bool vysledek = predvyplnit ? ZalozKartu(id, nazev) : NovaKarta(id);
        QVERIFY(p->zobrazen);
        QCOMPARE(p->pred.value(QStringLiteral("meNazev")), predvyplnit ? nazev : QString());
        QCOMPARE(Texty(), texty);
        // Saved rows are the ones with an expected name; refused and cancelled rows both give
        // false.
        QCOMPARE(vysledek, !ulozeno.isEmpty());
        if (ulozeno.isEmpty()) {
            QCOMPARE(id, -1);
            QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM karta")).at(0).at(0).toInt(), 3);
        } else {
            QCOMPARE(
                Dotaz(QStringLiteral("SELECT nazev, TRIM(aktivni) FROM karta WHERE id_karta = %1").arg(id)),
                (QList<QVariantList>{{ulozeno, aktivni ? QStringLiteral("A") : QStringLiteral("N")}}));
        }
    }

    // The dialog is closed from its title bar, and this has to count as a cancel: the result is
    // false and the caller's 3 stays.
    void kartaFormular() {
        auto p = Obsluz(
            [](QWidget* w) {
                QCOMPARE(w->windowTitle(), QStringLiteral("Název karty"));
                auto* me = Prvek<TMujEdit>(w, QStringLiteral("meNazev"));
                QCOMPARE(me->maxLength(), 80);
                QCOMPARE(Prvek<QLabel>(w, QStringLiteral("lblmeNazev"))->buddy(), me);
                QCOMPARE(PoradiTab(w, QStringLiteral("meNazev")),
                         (QStringList{"meNazev", "cbAktivni", "btnUlozit", "btnZpet"}));
                // The close box cancels.
                w->close();
                QVERIFY(!w->isVisible());
            },
            false);
        int id = 3;
        QVERIFY(!NovaKarta(id));
        QVERIFY(p->zobrazen);
        QCOMPARE(id, 3);
    }

    // The handler changes nothing and saves the proposed name. The checks pass, the trigger
    // refuses the row, and the call returns true with the identifier -1, as for persons.
    void kartaSelhani() {
        OdmitniVkladani(QStringLiteral("karta"));
        auto p = Obsluz();
        int id = -1;
        QVERIFY(ZalozKartu(id, QStringLiteral("Játra")));
        QCOMPARE(id, -1);
        QCOMPARE(Texty().value(0), TextUlozit);
        QCOMPARE(Texty().size(), 2);
        QCOMPARE(m_sb->Zpravy().Zpravy().value(0).vlastnik, QStringLiteral("FormKarta"));
    }

    // A proposed name is shown as given, even beyond the 80 characters the field takes when typed;
    // one the column cannot hold is refused when saving, never stored cut under another name.
    void zalozKartuDlouhyNazev_data() {
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<bool>("ulozeno");
        QTest::newRow("80 znaků") << QString(80, u'č') << true;
        QTest::newRow("81 znaků") << QString(81, u'k') << false;
        QTest::newRow("120 znaků") << QString(120, u'č') << false;
    }
    // The dialog does not check the length. The save goes to the engine and the dialog closes even
    // when the engine refuses the row, hence true together with -1.
    void zalozKartuDlouhyNazev() {
        QFETCH(QString, nazev);
        QFETCH(bool, ulozeno);
        auto p = Obsluz();
        int id = -1;
        QVERIFY(ZalozKartu(id, nazev));
        QCOMPARE(p->pred.value(QStringLiteral("meNazev")), nazev);
        QVERIFY(!p->zustalOtevren);
        if (ulozeno) {
            QVERIFY(Texty().isEmpty());
            // Searching with the full name and getting the same identifier proves that nothing was
            // cut on the way.
            QCOMPARE(ZjistiIdKarty(nazev), id);
            QVERIFY(id > 0);
        } else {
            QCOMPARE(id, -1);
            QCOMPARE(Texty().value(0), TextUlozit);
            QCOMPARE(Texty().size(), 2);
            QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM karta")).at(0).at(0).toInt(), 3);
        }
    }

    // ------------------------------------------------------------------ items

    void polozka_data() {
        QTest::addColumn<QString>("karta"); // the card passed in
        QTest::addColumn<QString>("dolni"); // limits passed in
        QTest::addColumn<QString>("horni");
        QTest::addColumn<QString>("nazev"); // the name in the dialog when saving ("-": as passed)
        QTest::addColumn<QStringList>("texty");
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<QVariantList>("ulozeno"); // nazev, dolni_mez, horni_mez; empty: refused
        QTest::newRow("desetinné meze") << "Krev"
                                        << "0.5"
                                        << "12"
                                        << "-" << QStringList() << "" << QVariantList{"Hb", 0.5, 12.0};
        // Glukóza already exists, but on Krev. Names of items have to be unique only within one
        // card, so Moč may have its own.
        QTest::newRow("stejný název jiné karty")
            << "Moč"
            << "1.25"
            << "1000.5"
            << "Glukóza" << QStringList() << "" << QVariantList{"Glukóza", 1.25, 1000.5};
        // The column ends at these values, which are the bounds of a 32-bit integer with four
        // decimal places: 2147483647 / 10000 = 214748.3647 and -2147483648 / 10000 = -214748.3648.
        QTest::newRow("největší uložitelné meze")
            << "Krev"
            << "-214748.3648"
            << "214748.3647"
            << "-" << QStringList() << "" << QVariantList{"Hb", -214748.3648, 214748.3647};
        QTest::newRow("existující v kartě")
            << "Krev"
            << "1"
            << "2"
            << "Glukóza" << QStringList{TextJizExistuje} << "" << QVariantList();
        // The list offers active cards only, so an inactive card passed in leaves the combo
        // without a selection and the check asks for one.
        QTest::newRow("neaktivní karta")
            << "Stará"
            << "1"
            << "2"
            << "-" << QStringList{"Vyberte položku"} << "hcKarta" << QVariantList();
        QTest::newRow("bez názvu") << "Krev"
                                   << "1"
                                   << "2"
                                   << " " << QStringList{TextMusiBytZadana} << "meNazev" << QVariantList();
        // An empty limit is reported as missing, with a different message than a limit that is
        // filled in but is not a number.
        QTest::newRow("prázdná dolní mez")
            << "Krev"
            << ""
            << "2"
            << "-" << QStringList{TextMusiBytZadana} << "meDolni_Mez" << QVariantList();
        // The point is turned into a comma on loading, so the entry shows "1,2,3", and two commas
        // do not make a number. Such a text can get in only from the caller, as the key filter
        // would drop the second comma.
        QTest::newRow("dolní mez není číslo")
            << "Krev"
            << "1,2.3"
            << "2"
            << "-" << QStringList{"V položce Dolní mez není číslo."} << "meDolni_Mez" << QVariantList();
        QTest::newRow("horní mez není číslo")
            << "Krev"
            << "1"
            << "<5"
            << "-" << QStringList{"V položce Horni mez není číslo."} << "meHorni_Mez" << QVariantList();
    }
    // Starts with one item, Glukóza on Krev, which the duplicate row needs and which explains the
    // count of 1 after a refusal.
    void polozka() {
        QFETCH(QString, karta);
        QFETCH(QString, dolni);
        QFETCH(QString, horni);
        QFETCH(QString, nazev);
        QFETCH(QStringList, texty);
        QFETCH(QString, fokus);
        QFETCH(QVariantList, ulozeno);
        const int idKrev = Id(QStringLiteral("SELECT id_karta FROM karta WHERE nazev = 'Krev'"));
        Proved(
            QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES (%1, "
                           "'Glukóza', 1, 2, 'A')")
                .arg(idKrev));
        const int idKarty = Id(QStringLiteral("SELECT id_karta FROM karta WHERE nazev = '%1'").arg(karta));
        QStringList karty;
        // The list of cards is copied inside the dialog because the combo may be gone once the
        // call returns. The name is replaced only when the row does not say "-".
        auto p = Obsluz([&, nazev](QWidget* w) {
            auto* hc = Prvek<THtmlCombo>(w, QStringLiteral("hcKarta"));
            for (int i = 0; i < hc->count(); ++i)
                karty << hc->itemText(i);
            if (nazev != QLatin1String("-"))
                Text(w, QStringLiteral("meNazev"), nazev);
        });
        int id = -1;
        QCOMPARE(ZalozPolozku(id, idKarty, QStringLiteral("Hb"), dolni, horni), !ulozeno.isEmpty());
        // Active cards only, by name; the card passed in is selected; limits with a decimal comma.
        QCOMPARE(karty, (QStringList{"Krev", "Moč"}));
        QCOMPARE(p->pred.value(QStringLiteral("hcKarta")),
                 karta == QStringLiteral("Stará") ? QString() : QString::number(idKarty));
        QCOMPARE(p->pred.value(QStringLiteral("meNazev")), QStringLiteral("Hb"));
        // The same replacement as the dialog makes: "0.5" is shown as "0,5", and a text without a
        // point stays as it is.
        QCOMPARE(p->pred.value(QStringLiteral("meDolni_Mez")), QString(dolni).replace(u'.', u','));
        QCOMPARE(p->pred.value(QStringLiteral("meHorni_Mez")), QString(horni).replace(u'.', u','));
        QCOMPARE(Texty(), texty);
        // An empty fokus means that the row says nothing about the focus, so the value is compared
        // with itself and passes.
        QCOMPARE(p->fokus, fokus.isEmpty() ? p->fokus : fokus);
        if (ulozeno.isEmpty()) {
            QCOMPARE(id, -1);
            QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM polozka")).at(0).at(0).toInt(), 1);
        } else {
            // The row of data gives the name and the limits; the flag A and the card are added
            // here, in the order of the selected columns. The card is the one passed in, as the
            // handler does not change it.
            QCOMPARE(Dotaz(QStringLiteral(
                               "SELECT nazev, dolni_mez, horni_mez, TRIM(aktivni), id_karta FROM polozka "
                               "WHERE id_polozka = %1")
                               .arg(id)),
                     (QList<QVariantList>{ulozeno + QVariantList{"A", idKarty}}));
        }
    }

    void zalozPolozkuDlouhyNazev_data() {
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<bool>("ulozeno");
        QTest::newRow("80 znaků") << QString(80, u'ř') << true;
        QTest::newRow("81 znaků") << QString(81, u'p') << false;
        QTest::newRow("100 znaků") << QString(100, u'ř') << false;
    }
    // The counterpart of the test for cards: an 80 character name is stored whole, while a longer
    // one is shown whole and refused by the engine, so the table stays empty.
    void zalozPolozkuDlouhyNazev() {
        QFETCH(QString, nazev);
        QFETCH(bool, ulozeno);
        const int idKrev = Id(QStringLiteral("SELECT id_karta FROM karta WHERE nazev = 'Krev'"));
        auto p = Obsluz();
        int id = -1;
        QVERIFY(ZalozPolozku(id, idKrev, nazev, QStringLiteral("1"), QStringLiteral("2")));
        QCOMPARE(p->pred.value(QStringLiteral("meNazev")), nazev);
        QVERIFY(!p->zustalOtevren);
        if (ulozeno) {
            QVERIFY(Texty().isEmpty());
            QCOMPARE(ZjistiIdPolozky(idKrev, nazev), id);
            QVERIFY(id > 0);
        } else {
            QCOMPARE(id, -1);
            QCOMPARE(Texty().value(0), TextUlozit);
            QCOMPARE(Texty().size(), 2);
            QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM polozka")).at(0).at(0).toInt(), 0);
        }
    }

    void polozkaFormular() {
        auto p = Obsluz([](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Položka testování"));
            auto* dolni = Prvek<TMujEdit>(w, QStringLiteral("meDolni_Mez"));
            auto* horni = Prvek<TMujEdit>(w, QStringLiteral("meHorni_Mez"));
            QCOMPARE(Prvek<TMujEdit>(w, QStringLiteral("meNazev"))->maxLength(), 80);
            QCOMPARE(Prvek<QLabel>(w, QStringLiteral("lblhcKarta"))->buddy(), Prvek<QWidget>(w, "hcKarta"));
            QCOMPARE(PoradiTab(w, QStringLiteral("hcKarta")),
                     (QStringList{"hcKarta", "meNazev", "meDolni_Mez", "meHorni_Mez", "cbAktivni",
                                  "btnUlozit", "btnZpet"}));
            // Digits, one decimal comma and a leading minus can be typed; Enter still moves on.
            dolni->clear();
            QApplication::setActiveWindow(w);
            dolni->setFocus();
            // Of "1a,5.-2 " the letter, the point, the blank and the minus are dropped, the minus
            // because it is not at the start. What remains is 1, comma, 5, 2.
            QTest::keyClicks(dolni, QStringLiteral("1a,5.-2 "));
            QCOMPARE(dolni->text(), QStringLiteral("1,52"));
            QTest::keyClick(dolni, Qt::Key_Return);
            QCOMPARE(Fokus(w), QStringLiteral("meHorni_Mez"));
            QTest::keyClick(horni, Qt::Key_Return);
            QCOMPARE(Fokus(w), QStringLiteral("cbAktivni"));
            Prvek<QCheckBox>(w, QStringLiteral("cbAktivni"))->setChecked(false);
        });
        int id = -1;
        // The lower limit passed in, 0.5, is replaced by the typed 1,52, while 0.75 goes through
        // untouched. The stored pair 1.52 and 0.75 therefore covers a typed and a proposed
        // decimal. The lower limit is greater than the upper one here, and the dialog stores it.
        QVERIFY(ZalozPolozku(id, 1, QStringLiteral("Hb"), QStringLiteral("0.5"), QStringLiteral("0.75")));
        QVERIFY(p->zobrazen);
        QCOMPARE(Dotaz(QStringLiteral(
                           "SELECT dolni_mez, horni_mez, TRIM(aktivni) FROM polozka WHERE id_polozka = %1")
                           .arg(id)),
                 (QList<QVariantList>{{1.52, 0.75, "N"}}));
    }

    // What is typed into the limits is what is stored.
    void polozkaDesetinneMeze_data() {
        QTest::addColumn<QString>("napsano");
        QTest::addColumn<QString>("zobrazeno");
        QTest::addColumn<double>("ulozeno");
        QTest::newRow("0,75") << "0,75"
                              << "0,75" << 0.75;
        QTest::newRow("-1,5") << "-1,5"
                              << "-1,5" << -1.5;
        // Only the first comma is taken, the digits after the second one still are: "1,2,5"
        // becomes "1,25".
        QTest::newRow("second comma") << "1,2,5"
                                      << "1,25" << 1.25;
        // A minus is taken only at the start of the text; inside the number it is dropped and the
        // digits join up to 123.
        QTest::newRow("minus inside") << "12-3"
                                      << "123" << 123.0;
        QTest::newRow("two minuses") << "--4"
                                     << "-4" << -4.0;
        // A typed point is dropped and not turned into a comma, so "2.5" reads 25. Limits passed
        // in by a caller behave differently: there the point does become a comma.
        QTest::newRow("point") << "2.5"
                               << "25" << 25.0;
        QTest::newRow("blank and letters") << "1 e3x"
                                           << "13" << 13.0;
    }
    // Types the same text into both limits, which also shows that equal limits are accepted.
    void polozkaDesetinneMeze() {
        QFETCH(QString, napsano);
        QFETCH(QString, zobrazeno);
        QFETCH(double, ulozeno);
        QString videno[2];
        auto p = Obsluz([&](QWidget* w) {
            QApplication::setActiveWindow(w);
            int i = 0;
            for (const char* jmeno : {"meDolni_Mez", "meHorni_Mez"}) {
                auto* mez = Prvek<TMujEdit>(w, QLatin1String(jmeno));
                mez->clear();
                mez->setFocus();
                // Real key clicks are needed, because the filter works on keys and setText would
                // go past it.
                QTest::keyClicks(mez, napsano);
                videno[i++] = mez->text();
            }
        });
        int id = -1;
        QVERIFY(ZalozPolozku(id, 1, QStringLiteral("Hb"), QStringLiteral("1"), QStringLiteral("2")));
        QCOMPARE(videno[0], zobrazeno);
        QCOMPARE(videno[1], zobrazeno);
        QCOMPARE(Texty(), QStringList());
        QCOMPARE(
            Dotaz(QStringLiteral("SELECT dolni_mez, horni_mez FROM polozka WHERE id_polozka = %1").arg(id)),
            (QList<QVariantList>{{ulozeno, ulozeno}}));
    }

    // Three messages are expected: the sentence about the card list, the engine's detail, and then
    // the refusal of the check, which explains the index 2. The refused dialog is ended by the
    // back button, so the result is false and the identifier stays 5.
    void polozkaSelhani() {
        // Cards cannot be listed: the dialog opens with no card, which the check refuses.
        ZrusDatabazi();
        auto p = Obsluz();
        int id = 5;
        QVERIFY(!ZalozPolozku(id, 1, QStringLiteral("Hb"), QStringLiteral("1"), QStringLiteral("2")));
        QCOMPARE(id, 5);
        QCOMPARE(p->pred.value(QStringLiteral("hcKarta")), QString());
        const auto z = m_sb->Zpravy().Zpravy();
        QCOMPARE(z.size(), 3);
        QCOMPARE(z[0].text, QStringLiteral("Nepořadilo se připravit seznam karet."));
        QCOMPARE(z[0].vlastnik, QStringLiteral("FormPolozka"));
        QCOMPARE(z[2].text, QStringLiteral("Vyberte položku"));
    }

    void polozkaUlozeniSelhani() {
        // A limit beyond what the column holds is refused by the engine when saving.
        auto p = Obsluz();
        int id = 5;
        // 300000 is above the largest limit that can be stored, 214748.3647. This dialog lets it
        // through, the engine refuses the row, and the call still returns true with the identifier
        // -1.
        QVERIFY(ZalozPolozku(id, 1, QStringLiteral("Hb"), QStringLiteral("1"), QStringLiteral("300000")));
        QCOMPARE(id, -1);
        QCOMPARE(Texty().value(0), TextUlozit);
        QCOMPARE(Texty().size(), 2);
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM polozka")).at(0).at(0).toInt(), 0);
    }

    // A limit the column cannot hold keeps the dialog of new items open on that entry with the item
    // dialog's message; once the row is left out, the other items are stored.
    void polozkyNoveMezMimoRozsah_data() {
        QTest::addColumn<int>("radek"); // the row with the limit 1234567890, from 1
        QTest::addColumn<bool>("horni");
        QTest::newRow("dolní mez prvního") << 1 << false;
        QTest::newRow("horní mez čtvrtého") << 4 << true;
        QTest::newRow("horní mez posledního") << 6 << true;
    }
    // Six valid items are proposed, the first with the limits 1.5 and 11 and the last with 6.5 and
    // 16, and then one limit of the chosen row is overwritten. The handler saves twice: the first
    // save must be refused, the second must store the other five.
    void polozkyNoveMezMimoRozsah() {
        QFETCH(int, radek);
        QFETCH(bool, horni);
        QList<TRadekTabulky> polozky;
        for (int i = 1; i <= 6; ++i)
            polozky.append({QStringLiteral("Prvek %1").arg(i), QStringLiteral("%1.5").arg(i),
                            QStringLiteral("%1").arg(i + 10)});
        (horni ? polozky[radek - 1].horni : polozky[radek - 1].dolni) = QStringLiteral("1234567890");
        // The controls of the rows are numbered from 1, while the list is indexed from 0, hence
        // radek here and radek - 1 above.
        const QString chybne = (horni ? QStringLiteral("meHorni_Mez_") : QStringLiteral("meDolni_Mez_")) +
                               QString::number(radek);
        bool otevren = false;
        QString fokus;
        QStringList textyPoPrvnim;
        // Obsluz does not fit here: the window is of another class, and the test has to correct
        // the input and save again instead of leaving after the first refusal.
        TestPomoc::NaModalnimOkne(
            [&](QWidget* w) {
                Klik(w, QStringLiteral("btnUlozit"));
                otevren = w->isVisible();
                fokus = Fokus(w);
                // A copy made between the two saves, so that a message of the second save cannot
                // be mistaken for one of the first.
                textyPoPrvnim = Texty();
                // If the first save closed the window there is nothing more to click; the test
                // then fails on otevren.
                if (!otevren)
                    return;
                // Unticking the row takes it out of the save together with its limit, which is why
                // the second attempt passes although the wrong number is still in the entry.
                Prvek<QCheckBox>(w, QStringLiteral("cbZalozit_") + QString::number(radek))->setChecked(false);
                Klik(w, QStringLiteral("btnUlozit"));
                if (w->isVisible())
                    Klik(w, QStringLiteral("btnZpet"));
            },
            "TFormPolozkyNove");
        const QHash<QString, int> ulozene = ZalozPolozky(1, polozky);
        QVERIFY(otevren);
        QCOMPARE(fokus, chybne);
        // The number is shown in groups of three with no-break spaces, U+00A0, between them. An
        // ordinary blank in the expected text would not match.
        QCOMPARE(textyPoPrvnim,
                 QStringList{QStringLiteral(
                     "Mez 1\u00A0234\u00A0567\u00A0890 je mimo rozsah, který databáze uloží (nejvýše "
                     "214748,3647).")});
        QCOMPARE(m_sb->Zpravy().Zpravy().value(0).vlastnik, QStringLiteral("FormPolozkyNove"));
        // Still one message after both saves: the second one went through in silence.
        QCOMPARE(Texty().size(), 1);
        QCOMPARE(ulozene.size(), 5);
        // The result maps names of stored items to identifiers, so the item left out must not be a
        // key in it.
        QVERIFY(!ulozene.contains(polozky[radek - 1].nazev));
        QStringList ocekavano;
        // The names end in a single digit, so counting up gives the same order as ORDER BY nazev.
        for (int i = 1; i <= 6; ++i)
            if (i != radek)
                ocekavano << QStringLiteral("Prvek %1").arg(i);
        QStringList nazvy;
        for (const QVariantList& r :
             Dotaz(QStringLiteral("SELECT nazev FROM polozka WHERE id_karta = 1 ORDER BY nazev")))
            nazvy << r.value(0).toString();
        QCOMPARE(nazvy, ocekavano);
    }

    // ------------------------------------------------------------------ measurements

    void mereni_data() {
        QTest::addColumn<QString>("osoba"); // the person passed in
        QTest::addColumn<QString>("datum"); // the date entry when saving ("-": as passed)
        QTest::addColumn<QString>("cas");   // the time entry when saving ("-": as passed)
        QTest::addColumn<QString>("text");  // the refusal; empty: saved
        QTest::addColumn<QString>("fokus");
        QTest::newRow("předvyplněné") << "Adam"
                                      << "-"
                                      << "-"
                                      << ""
                                      << "";
        // The blank in "8 :30" stands in the place of a second digit of the hour; the entry is
        // still read as 8:30.
        QTest::newRow("změněné") << "Adam"
                                 << "01.02.2023"
                                 << "8 :30"
                                 << ""
                                 << "";
        // A year of two digits is completed, 23 to 2023, so this row must store the same date as
        // the one above.
        QTest::newRow("dvouciferný rok") << "Adam"
                                         << "01.02.23"
                                         << "8 :30"
                                         << ""
                                         << "";
        // Only active persons are offered, so Eva cannot be preselected and the check asks for a
        // person.
        QTest::newRow("neaktivní osoba") << "Eva"
                                         << "-"
                                         << "-"
                                         << "Vyberte osobu"
                                         << "hcOsoba";
        // Date and time are both empty and only the date is reported: the date is checked first
        // and the check stops at the first refusal.
        QTest::newRow("prázdné datum") << "Adam"
                                       << ""
                                       << ""
                                       << "Položka musí být zadána"
                                       << "datum_mereni";
        // April has 30 days. A date that does not exist gets the same message as an empty one.
        QTest::newRow("neexistující den") << "Adam"
                                          << "31.04.2024"
                                          << "-"
                                          << "Položka musí být zadána"
                                          << "datum_mereni";
        QTest::newRow("prázdný čas") << "Adam"
                                     << "-"
                                     << ""
                                     << "Zadejte čas měření"
                                     << "medt_cas_mereni";
        // Sixty minutes and, in the next row, hour 24 are just outside the clock and are refused
        // like an empty time.
        QTest::newRow("minuta 60") << "Adam"
                                   << "-"
                                   << "10:60"
                                   << "Zadejte čas měření"
                                   << "medt_cas_mereni";
        QTest::newRow("hodina 24") << "Adam"
                                   << "-"
                                   << "24:00"
                                   << "Zadejte čas měření"
                                   << "medt_cas_mereni";
    }
    void mereni() {
        QFETCH(QString, osoba);
        QFETCH(QString, datum);
        QFETCH(QString, cas);
        QFETCH(QString, text);
        QFETCH(QString, fokus);
        // A second active person makes the list worth checking: Adam and Bára have to be offered,
        // Eva must not.
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Bára', 'A')"));
        const int idOsoby = Id(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = '%1'").arg(osoba));
        QStringList osoby;
        auto p = Obsluz([&, datum, cas](QWidget* w) {
            auto* hc = Prvek<THtmlCombo>(w, QStringLiteral("hcOsoba"));
            for (int i = 0; i < hc->count(); ++i)
                osoby << hc->itemText(i);
            if (datum != QLatin1String("-"))
                Prvek<TDateEdit>(w, QStringLiteral("datum_mereni"))->SetText(datum);
            if (cas != QLatin1String("-"))
                Prvek<TCasEdit>(w, QStringLiteral("medt_cas_mereni"))->SetText(cas);
            Text(w, QStringLiteral("mePoznamka"), QStringLiteral("nalačno"));
        });
        int id = -1;
        // The time passed in has 59 seconds, but the entry shows hours and minutes only. The
        // untouched row is therefore stored as 07:05:00.
        QCOMPARE(ZalozMereni(id, idOsoby, QDate(2024, 3, 9), QTime(7, 5, 59)), text.isEmpty());
        QCOMPARE(osoby, (QStringList{"Adam", "Bára"}));
        QCOMPARE(p->pred.value(QStringLiteral("hcOsoba")),
                 osoba == QLatin1String("Eva") ? QString() : QString::number(idOsoby));
        QCOMPARE(p->pred.value(QStringLiteral("datum_mereni")), QStringLiteral("09.03.2024"));
        QCOMPARE(p->pred.value(QStringLiteral("medt_cas_mereni")), QStringLiteral("07:05"));
        QCOMPARE(p->pred.value(QStringLiteral("mePoznamka")), QString());
        QCOMPARE(Texty(), text.isEmpty() ? QStringList() : QStringList{text});
        // Refused rows end here; everything below reads a row that exists only after a save.
        if (!text.isEmpty()) {
            QCOMPARE(p->fokus, fokus);
            QCOMPARE(id, -1);
            QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM mereni")).at(0).at(0).toInt(), 0);
            return;
        }
        // Both rows that change the date also change the time, so a single flag picks the expected
        // pair: 1 February 2023 at 8:30, or the values passed in without the seconds.
        const bool zmeneno = datum != QLatin1String("-");
        const QDate d = zmeneno ? QDate(2023, 2, 1) : QDate(2024, 3, 9);
        const QTime t = zmeneno ? QTime(8, 30) : QTime(7, 5);
        QCOMPARE(
            Dotaz(QStringLiteral("SELECT id_osoba, datum, cas, poznamka FROM mereni WHERE id_mereni = %1")
                      .arg(id)),
            (QList<QVariantList>{{idOsoby, d, t, "nalačno"}}));
        // The look-up has to find the header by the values as stored, which it would not do if
        // seconds had been left in the column.
        QCOMPARE(ZjistiIdMereni(idOsoby, d, t), id);
    }

    void mereniFormular() {
        auto p = Obsluz([](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Datum a čas měření"));
            QCOMPARE(Prvek<TMujEdit>(w, QStringLiteral("mePoznamka"))->maxLength(), 120);
            auto* datum = Prvek<TDateEdit>(w, QStringLiteral("datum_mereni"));
            QCOMPARE(Prvek<QLabel>(w, QStringLiteral("lbldatum_mereni"))->buddy(), datum);
            // A measurement has no active flag, so this dialog has no check box.
            QVERIFY(w->findChild<QCheckBox*>() == nullptr);
            // Tab order: person, date, time, note, save, back.
            QCOMPARE(PoradiTab(w, QStringLiteral("hcOsoba")),
                     (QStringList{"hcOsoba", "datum_mereni", "medt_cas_mereni", "mePoznamka", "btnUlozit",
                                  "btnZpet"}));
            // Enter in the date or time entry does not close the dialog.
            for (const QString& jmeno : {QStringLiteral("datum_mereni"), QStringLiteral("medt_cas_mereni")}) {
                // Unlike in the name and limit entries, Enter does not move on here: the focus
                // must still be in the same control. The key goes to focusWidget() because a date
                // edit passes the focus to its inner entry.
                Prvek<QWidget>(w, jmeno)->setFocus();
                QTest::keyClick(w->focusWidget(), Qt::Key_Return);
                QCOMPARE(Fokus(w), jmeno);
            }
            QVERIFY(w->isVisible());
            // Fills the note to its full 120 characters, and the comparison after the save shows
            // that the column holds all of them.
            Text(w, QStringLiteral("mePoznamka"), QString(120, u'x'));
        });
        int id = -1;
        QVERIFY(ZalozMereni(id, Id(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = 'Adam'")),
                            QDate(2024, 1, 2), QTime(23, 59)));
        QVERIFY(p->zobrazen);
        QCOMPARE(Dotaz(QStringLiteral("SELECT cas, poznamka FROM mereni WHERE id_mereni = %1").arg(id)),
                 (QList<QVariantList>{{QTime(23, 59), QString(120, u'x')}}));
    }

    // Two failures one after the other: first the engine refuses the row, so the call returns true
    // with -1, then the database is gone and the list of persons cannot be filled.
    void mereniSelhani() {
        OdmitniVkladani(QStringLiteral("mereni"));
        auto p =
            Obsluz([](QWidget* w) { Text(w, QStringLiteral("mePoznamka"), QStringLiteral("po jídle")); });
        int id = 5;
        QVERIFY(ZalozMereni(id, Id(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = 'Adam'")),
                            QDate(2024, 1, 2), QTime(10, 0)));
        QCOMPARE(id, -1);
        QCOMPARE(Texty().value(0), TextUlozit);
        QCOMPARE(m_sb->Zpravy().Zpravy().value(0).vlastnik, QStringLiteral("FormMereni"));

        // Clears the first pair of messages, so that the positions checked below count from zero
        // again.
        m_sb->Zpravy().Vymaz();
        ZrusDatabazi();
        // The handler above has served its one dialog, so the second call needs its own.
        auto q = Obsluz();
        // With no person to select, the check refuses the save and the back button ends the
        // dialog, hence false. The refusal is the third message, after the pair about the failed
        // list.
        QVERIFY(!ZalozMereni(id, 1, QDate(2024, 1, 2), QTime(10, 0)));
        QCOMPARE(Texty().value(0), QStringLiteral("Nepořadilo se připravit seznam osob ."));
        QCOMPARE(Texty().value(2), QStringLiteral("Vyberte osobu"));
    }

    // ------------------------------------------------------------------ text the database cannot hold

    // A character outside Windows-1250, or half of a surrogate pair left by an entry's length limit,
    // is refused by the dialog's check: the message names it, the dialog stays open with the text as
    // typed and the focus in the entry, and the corrected text is saved.
    void neulozitelnyZnak_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("zadano");
        QTest::addColumn<QString>("zprava");
        const QString smajlik = QStringLiteral("\U0001F600");
        // The emoji takes two UTF-16 units but is named in the message as one character with one
        // code.
        QTest::newRow("osoba: emoji") << "osoba"
                                      << "meJmeno" << QStringLiteral("Jan ") + smajlik
                                      << ZpravaOZnaku(smajlik, QStringLiteral("U+1F600"));
        QTest::newRow("osoba: čínské znaky") << "osoba"
                                             << "meJmeno" << QStringLiteral("Jana ") + CiziZnak
                                             << ZpravaOZnaku(CiziZnak, QStringLiteral("U+4E2D"));
        // 59 letters and the emoji: the entry keeps 60 UTF-16 units, half of the emoji
        QTest::newRow("osoba: useknutá dvojice")
            << "osoba"
            << "meJmeno" << QString(59, u'a') + smajlik
            << QStringLiteral("Text obsahuje neúplný znak (U+D83D), který nelze do databáze uložit. Opravte "
                              "prosím text.");
        // All the letters are outside the character set, and the message names the first one only.
        QTest::newRow("karta: azbuka") << "karta"
                                       << "meNazev" << QStringLiteral("Кровь")
                                       << ZpravaOZnaku(QStringLiteral("К"), QStringLiteral("U+041A"));
        QTest::newRow("položka: název") << "polozka"
                                        << "meNazev" << QStringLiteral("Hb \u2713")
                                        << ZpravaOZnaku(QStringLiteral("\u2713"), QStringLiteral("U+2713"));
        QTest::newRow("měření: poznámka") << "mereni"
                                          << "mePoznamka" << QStringLiteral("po ") + smajlik
                                          << ZpravaOZnaku(smajlik, QStringLiteral("U+1F600"));
    }
    // The handler does the whole round in one dialog: it enters the wrong text, saves, notes the
    // refusal, corrects the text and saves again. The final checks then cover both the refusal and
    // the row that was stored.
    void neulozitelnyZnak() {
        QFETCH(QString, dialog);
        QFETCH(QString, pole);
        QFETCH(QString, zadano);
        QFETCH(QString, zprava);
        // letters of Central Europe that Windows-1250 has
        const QString opraveno = QStringLiteral("Łódź Ää ß ŕ");
        QString napsano, poPrvnim, fokus;
        QStringList textyPoPrvnim;
        bool zustalOtevren = false;
        TestPomoc::NaModalnimOkne(
            [&](QWidget* w) {
                auto* entry = Prvek<QLineEdit>(w, pole);
                entry->setText(zadano);
                // Read back because the entry may have cut the text: 59 letters and the emoji are
                // 61 units, of which 60 stay. Later comparisons use this value and not zadano.
                napsano = entry->text();
                Klik(w, QStringLiteral("btnUlozit"));
                zustalOtevren = w->isVisible();
                poPrvnim = entry->text();
                fokus = Fokus(w);
                // Has to be copied before the second save, otherwise a message of that save would
                // be mixed in.
                textyPoPrvnim = Texty();
                entry->setText(opraveno);
                Klik(w, QStringLiteral("btnUlozit"));
                if (w->isVisible())
                    Klik(w, QStringLiteral("btnZpet"));
            },
            "TDialogRegistru");
        int id = -1;
        const int adam = Id(QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = 'Adam'"));
        QString dotaz;
        // The other arguments are valid ones, so the entry under test is the only possible reason
        // for a refusal. For cards and items it replaces the proposed name.
        if (dialog == QLatin1String("osoba")) {
            QVERIFY(NovaOsoba(id));
            dotaz = QStringLiteral("SELECT jmeno FROM osoba WHERE id_osoba = %1");
        } else if (dialog == QLatin1String("karta")) {
            QVERIFY(ZalozKartu(id, QStringLiteral("Játra")));
            dotaz = QStringLiteral("SELECT nazev FROM karta WHERE id_karta = %1");
        } else if (dialog == QLatin1String("polozka")) {
            QVERIFY(ZalozPolozku(id, 1, QStringLiteral("Hb"), QStringLiteral("1"), QStringLiteral("2")));
            dotaz = QStringLiteral("SELECT nazev FROM polozka WHERE id_polozka = %1");
        } else {
            QVERIFY(ZalozMereni(id, adam, QDate(2024, 1, 2), QTime(10, 0)));
            dotaz = QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = %1");
        }
        QVERIFY(zustalOtevren);
        QCOMPARE(poPrvnim, napsano); // the text stays as typed
        QCOMPARE(fokus, pole);
        QCOMPARE(textyPoPrvnim, QStringList{zprava});
        // A refused input is reported with the kind I, while a failed save, as in
        // novaOsobaSelhani, comes with W.
        QCOMPARE(m_sb->Zpravy().Zpravy().value(0).druh, QStringLiteral("I"));
        // saved once, with the corrected text and nothing else
        QCOMPARE(Texty(), QStringList{zprava});
        QVERIFY(id > 0);
        // Comparing the text read back shows that the accented letters survive the way into the
        // WIN1250 column and out again.
        QCOMPARE(Dotaz(dotaz.arg(id)), (QList<QVariantList>{{opraveno}}));
    }
};

// Generates a main function with a QApplication, which the widgets need. The moc output is
// included below because the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TstRegistry)
#include "tst_registry.moc"
