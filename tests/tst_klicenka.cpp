// The secret store through Klicenka against a real secret service (tests/klicenka.sh starts one).
#include "Chyba.h"
#include "Klicenka.h"

#include <QtTest>

// Checks a secret's round trip through the store and, in a separate mode, how the calls behave
// when no store answers. KALMEDO_TEST_BEZ_ULOZISTE selects the mode: with it set only
// bezUlozisteSelze does its checks and the others skip, without it initTestCase first demands an
// answering store. The tests share that store, so each works with keys of its own and deletes what
// it stored.
class TestKlicenka : public QObject {
    Q_OBJECT

    static bool BezUloziste() { return qEnvironmentVariableIsSet("KALMEDO_TEST_BEZ_ULOZISTE"); }

private slots:
    void initTestCase() {
        if (BezUloziste())
            return;
        // A failure here keeps Qt Test from running the test functions, so a missing store gives
        // one clear message.
        QVERIFY2(Klicenka::Dostupna(), "no secret store answers: run under tests/klicenka.sh");
    }

    // On a session bus that answers nothing the store is not available and every call says so.
    void bezUlozisteSelze() {
        if (!BezUloziste())
            QSKIP("runs on a bus without a store only (KALMEDO_TEST_BEZ_ULOZISTE)");
        QVERIFY(!Klicenka::Dostupna());
        QVERIFY_THROWS_EXCEPTION(EChyba, Klicenka::Cti(QStringLiteral("tst-heslo")));
        QVERIFY_THROWS_EXCEPTION(EChyba, Klicenka::Uloz(QStringLiteral("tst-heslo"), QStringLiteral("x")));
    }

    void nicUlozenoNeniChyba() {
        if (BezUloziste())
            QSKIP("needs a store");
        const QString klic = QStringLiteral("tst-nikdy-neulozeno");
        QCOMPARE(Klicenka::Cti(klic), std::nullopt);
        // Deleting a key that was never stored must pass without an exception, which would fail
        // the test.
        Klicenka::Smaz(klic);
        QCOMPARE(Klicenka::Cti(klic), std::nullopt);
    }

    void ulozeniCteniSmazani_data() {
        QTest::addColumn<QString>("tajemstvi");
        QTest::newRow("prosté") << QStringLiteral("heslo");
        // The closing space shows whether the text comes back untrimmed.
        QTest::newRow("české a mezery") << QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy ");
        // U+1F511 takes two UTF-16 units, so losing half of the pair would show.
        QTest::newRow("znaky mimo BMP") << QStringLiteral("klíč \U0001F511 ✓");
        QTest::newRow("dlouhé") << QString(4000, QLatin1Char('x'));
    }

    void ulozeniCteniSmazani() {
        if (BezUloziste())
            QSKIP("needs a store");
        QFETCH(QString, tajemstvi);
        const QString klic = QStringLiteral("tst-heslo");
        Klicenka::Uloz(klic, tajemstvi);
        QCOMPARE(Klicenka::Cti(klic), std::optional<QString>(tajemstvi));
        Klicenka::Smaz(klic);
        // The rows share one key, so this deletion also clears it for the next row.
        QCOMPARE(Klicenka::Cti(klic), std::nullopt);
    }

    void ulozeniNahradiPredchozi() {
        if (BezUloziste())
            QSKIP("needs a store");
        const QString klic = QStringLiteral("tst-nahrada");
        Klicenka::Uloz(klic, QStringLiteral("první"));
        Klicenka::Uloz(klic, QStringLiteral("druhé"));
        QCOMPARE(Klicenka::Cti(klic), std::optional<QString>(QStringLiteral("druhé")));
        // Another key stays apart.
        QCOMPARE(Klicenka::Cti(QStringLiteral("tst-nahrada-jiny")), std::nullopt);
        Klicenka::Smaz(klic);
    }
};

QTEST_GUILESS_MAIN(TestKlicenka)
#include "tst_klicenka.moc"
