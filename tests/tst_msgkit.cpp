// The real msgkit library, loaded from Dlls/ as the program loads it.
#include "DllRozhrani.h"
#include "ModalniDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QTest>

using namespace TestPomoc;

namespace {

// What a test saw in the dialog before it closed it.
struct TVidenyDialog {
    // Stays false when no dialog came up or the one that did has another object name, so a test
    // that saw nothing fails on this flag first and not on some empty text further down.
    bool videl = false;
    QString titulek, text, tlacitko1, tlacitko2;
    bool maTlacitko1 = false, maTlacitko2 = false, maIkonu = false;
    bool aktivni = true;  // the dialog was active before a shortcut key was pressed
    bool nouzove = false; // the test's own fallback had to close the dialog
    // Kept to be compared with the owner's address after the dialog has closed; it is not
    // dereferenced.
    QWidget* rodic = nullptr;
};

} // namespace

// The library's dialogs are modal: a call into it returns after the dialog has closed. Each test
// therefore hands NaModalnimOkne a callback first, then makes the call; the callback records what
// the dialog shows and closes it, and the checks run once the call is back. The dialogs' classes
// belong to the library, so their parts are looked up by object name.
class TestMsgkit : public QObject {
    Q_OBJECT

    QLibrary m_knihovna;
    // Both pointers lead into the loaded library: initTestCase fills them in, and they must not be
    // called after cleanupTestCase has unloaded it.
    TZobrazDlgForm ZobrazDlgForm = nullptr;
    TZobrazAboutBox ZobrazAboutBox = nullptr;

private slots:
    void initTestCase() {
        // The name carries no extension; QLibrary adds the prefix and suffix of the platform.
        m_knihovna.setFileName(QStringLiteral(KALMEDO_DLLS_DIR "/msgkit"));
        QVERIFY2(m_knihovna.load(), qPrintable(m_knihovna.errorString()));
        // resolve() returns an untyped function pointer, so the compiler can't compare the
        // signature: the type in DllRozhrani.h has to match the exported function exactly. A name
        // that isn't exported gives null, caught below.
        ZobrazDlgForm = reinterpret_cast<TZobrazDlgForm>(m_knihovna.resolve("ZobrazDlgForm"));
        ZobrazAboutBox = reinterpret_cast<TZobrazAboutBox>(m_knihovna.resolve("ZobrazAboutBox"));
        QVERIFY(ZobrazDlgForm);
        QVERIFY(ZobrazAboutBox);
    }

    // Qt Test runs this after each test function and each data row, failed ones included, so a
    // dialog left open by one row doesn't disturb the next.
    void cleanup() { ZavriModalniOkna(); }

    void cleanupTestCase() { QVERIFY(m_knihovna.unload()); }

    void tlacitka_data() {
        // The names and types here must agree with the QFETCH lines of tlacitka(), and the order
        // with the values streamed into each row.
        QTest::addColumn<char>("druh");
        QTest::addColumn<QString>("tlacitko1");
        QTest::addColumn<QString>("tlacitko2");
        QTest::addColumn<int>("vysledek1");
        QTest::addColumn<int>("vysledek2");
        QTest::addColumn<bool>("sVlastnikem");
        QTest::addColumn<QString>("akce"); // btn1, btn2, krizek, esc, or a key pressed with Alt
        QTest::addColumn<int>("ocekavano");

        // The ampersand marks the letter that works with Alt, A and N here, and stays part of the
        // text that QPushButton::text() returns.
        const QString ano = QStringLiteral("&Ano"), ne = QStringLiteral("&Ne"),
                      budiz = QStringLiteral("&Budiž");
        // A message with one button uses the second one; the empty first text means that btn1 must
        // not be visible.
        QTest::newRow("zpráva, Budiž") << 'I' << QString() << budiz << 1 << 1 << true << "btn2" << 1;
        QTest::newRow("varování bez vlastníka")
            << 'W' << QString() << budiz << 1 << 1 << false << "btn2" << 1;
        QTest::newRow("zpráva zavřená křížkem")
            << 'W' << QString() << budiz << 1 << 1 << true << "krizek" << 1;
        QTest::newRow("otázka, Ano") << 'Q' << ano << ne << 6 << 7 << true << "btn1" << 6;
        QTest::newRow("otázka, Ne") << 'Q' << ano << ne << 6 << 7 << true << "btn2" << 7;
        // Closing by the cross counts as the second button. The rows with 1 and 1 can't tell the
        // two apart; here 6 and 7 differ, and 7 is expected. Esc in the next row follows the same
        // rule.
        QTest::newRow("otázka zavřená křížkem") << 'Q' << ano << ne << 6 << 7 << true << "krizek" << 7;
        QTest::newRow("otázka zavřená klávesou Esc") << 'Q' << ano << ne << 6 << 7 << true << "esc" << 7;
        QTest::newRow("otázka, Alt+A") << 'Q' << ano << ne << 6 << 7 << true << "A" << 6;
        QTest::newRow("otázka, Alt+N") << 'Q' << ano << ne << 6 << 7 << true << "N" << 7;
        // The kind chooses the icon, so an unknown one must show none, yet both buttons work. The
        // results -5 and 12 show that the caller's numbers come back as given, negative ones too.
        QTest::newRow("neznámý druh") << 'X' << QStringLiteral("&První") << QStringLiteral("&Druhé") << -5
                                      << 12 << true << "btn1" << -5;
    }

    void tlacitka() {
        QFETCH(char, druh);
        QFETCH(QString, tlacitko1);
        QFETCH(QString, tlacitko2);
        QFETCH(int, vysledek1);
        QFETCH(int, vysledek2);
        QFETCH(bool, sVlastnikem);
        QFETCH(QString, akce);
        QFETCH(int, ocekavano);

        QWidget vlastnik;
        vlastnik.setWindowTitle(QStringLiteral("Vlastník"));
        if (sVlastnikem) {
            vlastnik.show();
            QVERIFY(QTest::qWaitForWindowExposed(&vlastnik));
        }

        TVidenyDialog v;
        // Registered before the call below, which blocks. The captured locals outlive the dialog
        // because that call returns into this function. Nothing is asserted inside: a failed
        // QVERIFY would leave just the lambda, with the dialog still open, so findings go to v and
        // are judged later.
        NaModalnimOkne([&](QWidget* w) {
            v.videl = w->objectName() == QLatin1String("ZobrazDlgForm");
            v.titulek = w->windowTitle();
            v.rodic = w->parentWidget();
            if (auto* lbl = w->findChild<QLabel*>(QStringLiteral("lblText")))
                v.text = lbl->text();
            if (auto* ikona = w->findChild<QLabel*>(QStringLiteral("lblIkona")))
                v.maIkonu = !ikona->pixmap().isNull();
            auto* b1 = w->findChild<QPushButton*>(QStringLiteral("btn1"));
            auto* b2 = w->findChild<QPushButton*>(QStringLiteral("btn2"));
            // isVisible() is true only while the window itself is shown, so this has to be read
            // before the action below closes the dialog.
            v.maTlacitko1 = b1 && b1->isVisible();
            v.maTlacitko2 = b2 && b2->isVisible();
            v.tlacitko1 = b1 ? b1->text() : QString();
            v.tlacitko2 = b2 ? b2->text() : QString();
            if (akce == QLatin1String("btn1") && b1)
                b1->click();
            else if (akce == QLatin1String("btn2") && b2)
                b2->click();
            else if (akce == QLatin1String("krizek"))
                w->close();
            else if (akce == QLatin1String("esc"))
                QTest::keyClick(w, Qt::Key_Escape);
            else if (akce.size() == 1) {
                // Alt shortcuts reach a button only in the active window. The outcome of the wait
                // is kept apart, so that a desktop which refused to activate the dialog isn't
                // mistaken for a shortcut that doesn't work.
                w->activateWindow();
                v.aktivni = QTest::qWaitForWindowActive(w);
                // The letter's distance from 'A' is added to Key_A: for "N" it is 13, which gives
                // Key_N. It holds for the capitals A to Z.
                QTest::keyClick(w, static_cast<Qt::Key>(Qt::Key_A + (akce.at(0).unicode() - 'A')),
                                Qt::AltModifier);
            }
            // Whatever went wrong above, never leave the dialog blocking the test. Generous: a loaded
            // machine may take seconds to activate the window, and a normal run closes it long before.
            QTimer::singleShot(30000, qApp, [dlg = QPointer<QWidget>(w), &v] {
                // The timer may still be pending when the test is long over. QPointer turns null
                // once the dialog is destroyed, and then neither the dialog nor v is touched.
                if (dlg) {
                    v.nouzove = true;
                    dlg->close();
                }
            });
        });

        const QString titulek = QStringLiteral("Informace");
        // The line break and the tag must come back unchanged: QLabel::text() returns what was
        // set, so a library that escaped or rewrote the text would fail. These short words must
        // not gain any extra break characters either.
        const QString text = QStringLiteral("Záloha úspěšně provedena\n<b>není značka</b>");
        // utf16() lends the string's own buffer, so the QStrings are named variables that live
        // through the call. An empty QString passes a terminated empty text, not a null pointer.
        const int32_t vysledek =
            ZobrazDlgForm(sVlastnikem ? &vlastnik : nullptr, static_cast<uint32_t>(druh),
                          reinterpret_cast<const char16_t*>(titulek.utf16()),
                          reinterpret_cast<const char16_t*>(text.utf16()),
                          reinterpret_cast<const char16_t*>(tlacitko1.utf16()),
                          reinterpret_cast<const char16_t*>(tlacitko2.utf16()), vysledek1, vysledek2);

        // These three come first because they tell whether the scenario took place at all; the
        // values compared after them mean little if the dialog wasn't seen, wasn't active or had
        // to be closed by the timer.
        QVERIFY(v.videl);
        QVERIFY(v.aktivni);
        QVERIFY(!v.nouzove);
        QCOMPARE(vysledek, ocekavano);
        QCOMPARE(v.titulek, titulek);
        QCOMPARE(v.text, text);
        QCOMPARE(v.rodic, sVlastnikem ? &vlastnik : nullptr);
        QCOMPARE(v.maIkonu, druh == 'I' || druh == 'W' || druh == 'Q');
        QCOMPARE(v.maTlacitko1, !tlacitko1.isEmpty());
        // A hidden first button may hold whatever text it likes, so its text is compared just when
        // it is shown.
        if (v.maTlacitko1)
            QCOMPARE(v.tlacitko1, tlacitko1);
        QVERIFY(v.maTlacitko2);
        QCOMPARE(v.tlacitko2, tlacitko2);
    }

    // Enter presses the default button: the first one, unless the caller set the property for the
    // second on the owner (or on the application without an owner).
    void enterStiskneVychozi_data() {
        QTest::addColumn<bool>("sVlastnikem");
        QTest::addColumn<QVariant>("vychozi");
        QTest::addColumn<int>("ocekavano");
        // Setting an invalid QVariant removes a dynamic property, so this row stands for a caller
        // that never set it.
        QTest::newRow("bez vlastnosti") << true << QVariant() << 6;
        QTest::newRow("první") << true << QVariant(1) << 6;
        QTest::newRow("druhé") << true << QVariant(2) << 7;
        QTest::newRow("druhé bez vlastníka") << false << QVariant(2) << 7;
    }
    void enterStiskneVychozi() {
        QFETCH(bool, sVlastnikem);
        QFETCH(QVariant, vychozi);
        QFETCH(int, ocekavano);
        QWidget vlastnik;
        if (sVlastnikem) {
            vlastnik.show();
            QVERIFY(QTest::qWaitForWindowExposed(&vlastnik));
        }
        // The cast gives both branches one type, as QWidget and QApplication pointers don't
        // convert to each other. The application outlives the row, unlike the owner, which is why
        // the property is taken off again after the call.
        QObject* nositel = sVlastnikem ? static_cast<QObject*>(&vlastnik) : qApp;
        nositel->setProperty(KALMEDO_VLASTNOST_VYCHOZI_TLACITKO, vychozi);
        QString vychoziTlacitko;
        NaModalnimOkne([&](QWidget* w) {
            // The default button is noted before the key, since Return closes the dialog. The key
            // goes to the dialog itself: QDialog answers it by clicking its default button.
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->isDefault())
                    vychoziTlacitko = b->objectName();
            QTest::keyClick(w, Qt::Key_Return);
        });
        const QString titulek = QStringLiteral("Informace"), text = QStringLiteral("Opravdu?"),
                      ano = QStringLiteral("&Ano"), ne = QStringLiteral("&Ne");
        const int32_t vysledek = ZobrazDlgForm(
            sVlastnikem ? &vlastnik : nullptr, 'Q', reinterpret_cast<const char16_t*>(titulek.utf16()),
            reinterpret_cast<const char16_t*>(text.utf16()), reinterpret_cast<const char16_t*>(ano.utf16()),
            reinterpret_cast<const char16_t*>(ne.utf16()), 6, 7);
        // Cleared ahead of the checks, because a failed QCOMPARE returns at once and would leave
        // the application with the second button as default for later tests.
        nositel->setProperty(KALMEDO_VLASTNOST_VYCHOZI_TLACITKO, QVariant());
        QCOMPARE(vysledek, ocekavano);
        QCOMPARE(vychoziTlacitko, ocekavano == 6 ? QStringLiteral("btn1") : QStringLiteral("btn2"));
    }

    // A long name without blanks (a path, a page's file name) wraps inside the message instead of
    // widening it past the screen; the text reads as given.
    void dlouheJmenoSeZalomi_data() {
        QTest::addColumn<QString>("text");
        const QString cesta = QStringLiteral("/home/uzivatel/") + QString(20, u'a') + QStringLiteral("/") +
                              QString(150, u'b') + QStringLiteral(".htm");
        // The first row offers slashes to break at, though its part of 150 letters is still too
        // long for a line; the second has 300 letters in a row, so a break inside the name is the
        // only way.
        QTest::newRow("cesta") << QStringLiteral("Nepodařilo se vymazat soubor ") + cesta;
        QTest::newRow("jméno bez oddělovačů")
            << QStringLiteral("U souboru: ") + QString(300, u'x') +
                   QStringLiteral(".htm nebyl datekován jazyk. Nebude zpracován.");
    }
    void dlouheJmenoSeZalomi() {
        QFETCH(QString, text);
        QString videny;
        int sirka = 0, sirkaKratke = 0;
        NaModalnimOkne([&](QWidget* w) {
            if (auto* lbl = w->findChild<QLabel*>(QStringLiteral("lblText")))
                videny = lbl->text();
            // The size hint is the width the layout asks for, whatever the window manager later
            // makes of it.
            sirka = w->sizeHint().width();
            static_cast<QDialog*>(w)->reject();
        });
        const QString titulek = QStringLiteral("Informace"), budiz = QStringLiteral("&Budiž");
        ZobrazDlgForm(nullptr, 'I', reinterpret_cast<const char16_t*>(titulek.utf16()),
                      reinterpret_cast<const char16_t*>(text.utf16()), nullptr,
                      reinterpret_cast<const char16_t*>(budiz.utf16()), 1, 1);
        // The same message with the name cut short, for the width a message normally has.
        const QString kratky = text.left(60);
        // The short text is the first 60 characters, so it starts with the same words: in the
        // first row 29 of them are the sentence and 31 the beginning of the path.
        NaModalnimOkne([&](QWidget* w) {
            sirkaKratke = w->sizeHint().width();
            static_cast<QDialog*>(w)->reject();
        });
        ZobrazDlgForm(nullptr, 'I', reinterpret_cast<const char16_t*>(titulek.utf16()),
                      reinterpret_cast<const char16_t*>(kratky.utf16()), nullptr,
                      reinterpret_cast<const char16_t*>(budiz.utf16()), 1, 1);
        QVERIFY(videny.size() > text.size()); // break opportunities were added
        // The breaks are zero-width spaces, U+200B, which can't be seen but count in size(). With
        // them removed the text must equal the original character for character.
        QCOMPARE(QString(videny).remove(QChar(0x200B)), text);
        QVERIFY2(sirka <= 2 * sirkaKratke, qPrintable(QStringLiteral("%1 / %2").arg(sirka).arg(sirkaKratke)));
        // The width the whole text would take on a single line in the application's font. A dialog
        // narrower than half of it can't be showing the text unwrapped.
        const int sirkaJmena = QFontMetrics(QApplication::font()).horizontalAdvance(text);
        QVERIFY2(sirka < sirkaJmena / 2, qPrintable(QStringLiteral("%1 / %2").arg(sirka).arg(sirkaJmena)));
    }

    void aboutBox() {
        const QString titulek = QStringLiteral("Kalmedo - Zpracování naměřených hodnot");
        const QString telo = QStringLiteral("Verze 1.1.0.1\nBrenvik");
        QString videnyTitulek, videnyNadpis, videneTelo;
        bool videl = false;
        // The title is expected twice, in the window's title bar and in a label above the body.
        // Without the OK button the window is closed directly, so that the call below still
        // returns.
        NaModalnimOkne([&](QWidget* w) {
            videl = w->objectName() == QLatin1String("ZobrazAboutBox");
            videnyTitulek = w->windowTitle();
            if (auto* lbl = w->findChild<QLabel*>(QStringLiteral("lblTitulek")))
                videnyNadpis = lbl->text();
            if (auto* lbl = w->findChild<QLabel*>(QStringLiteral("lblTelo")))
                videneTelo = lbl->text();
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("btnOK")))
                b->click();
            else
                w->close();
        });
        ZobrazAboutBox(reinterpret_cast<const char16_t*>(titulek.utf16()),
                       reinterpret_cast<const char16_t*>(telo.utf16()));
        QVERIFY(videl);
        QCOMPARE(videnyTitulek, titulek);
        QCOMPARE(videnyNadpis, titulek);
        QCOMPARE(videneTelo, telo);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// QTEST_MAIN makes a QApplication, which widgets need. The .moc file is included below because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMsgkit)
#include "tst_msgkit.moc"
