// The schema's data unit without a window: creating the schema in an empty database, each upgrade
// step from an older schema, a failed step handed up with its number, and the version read.
#include "Databaze.h"
#include "Sandbox.h"
#include "Schema.h"
#include "VytvoreniDB.h"

#include <QDate>
#include <QtTest>

#include <memory>

namespace {

// The program's own indexes (not those of keys), sorted.
QStringList Indexy() {
    QStringList jmena;
    for (const QVariantList& r : Dotaz(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE "
                                                      "RDB$INDEX_NAME STARTING WITH 'IX_' ORDER BY 1")))
        jmena << r[0].toString().trimmed();
    return jmena;
}

QStringList VsechnyIndexy() {
    QStringList jmena;
    for (const auto& index : IndexyVerze3())
        jmena << index.first;
    return jmena;
}

// The rows of `verze` as "version", ordered.
QList<int> Verze() {
    QList<int> verze;
    for (const QVariantList& r : Dotaz(QStringLiteral("SELECT verze FROM verze ORDER BY verze")))
        verze << r[0].toInt();
    return verze;
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void vytvoreni();
    void vytvoreniSelzeKrok();
    void povyseni_data();
    void povyseni();
    void nepovedenyKrokSeVratiAOhlasi_data();
    void nepovedenyKrokSeVratiAOhlasi();

private:
    std::unique_ptr<TSandbox> m_s;
};

void TestSchema::init() {
    m_s = std::make_unique<TSandbox>();
    Databaze::Nastav({m_s->CestaSpojeni(), QStringLiteral("sysdba"), m_s->HesloDB()});
    VytvorSouborDatabaze(m_s->CestaSpojeni(), QStringLiteral("sysdba"), m_s->HesloDB());
}

void TestSchema::cleanup() {
    Databaze::Odpoj();
    m_s.reset();
}

void TestSchema::vytvoreni() {
    Schema::Vytvor();

    QCOMPARE(Schema::Verze(), VerzeSchematu);
    QCOMPARE(Verze(), (QList<int>{2, 3, 4, 5, 6}));
    for (const auto& sloupec : SloupceVerze4())
        QVERIFY2(Schema::SloupecExistuje(QStringLiteral("HODNOTA"), sloupec.first),
                 qPrintable(sloupec.first));
    for (const auto& [tabulka, sloupec] : Schema::KlicoveSloupce())
        QVERIFY2(Schema::SloupecExistuje(tabulka, sloupec), qPrintable(tabulka + u'.' + sloupec));
    QVERIFY(Schema::SloupecExistuje(QStringLiteral("MERENI"), QStringLiteral("POZNAMKA")));
    QVERIFY(!Schema::SloupecExistuje(QStringLiteral("MERENI"), QStringLiteral("NENI")));
    QCOMPARE(Indexy(), VsechnyIndexy());
    QVERIFY(!Schema::IndexExistuje(QStringLiteral("IX_NENI")));
    // the triggers fill the keys
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Eva', 'A')"));
    QCOMPARE(Dotaz(QStringLiteral("SELECT id_osoba FROM osoba")).value(0).value(0).toInt(), 1);
}

// A schema that is there already: the first CREATE TABLE fails and is reported as step 2; the
// connection goes on (the failed step was rolled back).
void TestSchema::vytvoreniSelzeKrok() {
    Schema::Vytvor();
    try {
        Schema::Vytvor();
        QFAIL("the second creation did not fail");
    } catch (const Schema::EKrok& chyba) {
        QCOMPARE(chyba.Krok(), 2);
        QVERIFY2(chyba.Zprava().contains(QStringLiteral("VERZE")), qPrintable(chyba.Zprava()));
    }
    QCOMPARE(Schema::Verze(), VerzeSchematu);
}

// From each older state the steps reach the current version, numbered on across the versions; a step that an
// earlier, interrupted upgrade did already is skipped but counted.
void TestSchema::povyseni_data() {
    QTest::addColumn<int>("odVerze");
    QTest::addColumn<bool>("poznamka");       // mereni.poznamka exists before
    QTest::addColumn<QStringList>("indexy");  // the indexes there before
    QTest::addColumn<QStringList>("sloupce"); // the columns of version 4 there before
    QTest::addColumn<QList<int>>("verzePotom");
    const QStringList vsechnyIndexy = VsechnyIndexy();
    QTest::newRow("verze 1") << 1 << false << QStringList() << QStringList() << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("verze 1, sloupec už přidán")
        << 1 << true << QStringList() << QStringList() << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("verze 2") << 2 << true << QStringList() << QStringList() << QList<int>{2, 3, 4, 5, 6};
    QTest::newRow("verze 2, část indexů hotova")
        << 2 << true << QStringList{QStringLiteral("IX_MERENI_OSOBA")} << QStringList()
        << QList<int>{2, 3, 4, 5, 6};
    QTest::newRow("verze 3") << 3 << true << vsechnyIndexy << QStringList() << QList<int>{3, 4, 5, 6};
    QTest::newRow("verze 3, část sloupců hotova")
        << 3 << true << vsechnyIndexy << QStringList{QStringLiteral("NORMA_DOLNI")} << QList<int>{3, 4, 5, 6};
}

void TestSchema::povyseni() {
    QFETCH(int, odVerze);
    QFETCH(bool, poznamka);
    QFETCH(QStringList, indexy);
    QFETCH(QStringList, sloupce);
    QFETCH(QList<int>, verzePotom);
    Schema::Vytvor();
    for (const auto& index : IndexyVerze3())
        if (!indexy.contains(index.first))
            Proved(QStringLiteral("DROP INDEX ") + index.first);
    for (const auto& sloupec : SloupceVerze4())
        if (!sloupce.contains(sloupec.first))
            Proved(QStringLiteral("ALTER TABLE hodnota DROP ") + sloupec.first);
    if (!poznamka)
        Proved(QStringLiteral("ALTER TABLE mereni DROP poznamka"));
    Proved(QStringLiteral("DELETE FROM verze"));
    Proved(QStringLiteral("INSERT INTO verze (verze, datum) VALUES (%1, DATE '2020-01-02')").arg(odVerze));
    QCOMPARE(Schema::Verze(), odVerze);

    int krok = 0;
    if (odVerze < 2)
        Schema::ProvedKroky(Schema::KrokyVerze2(), krok);
    if (odVerze < 3)
        Schema::ProvedKroky(Schema::KrokyVerze3(), krok);
    Schema::ProvedKroky(Schema::KrokyVerze4(), krok);
    Schema::ProvedKroky(Schema::KrokyVerze5(), krok);
    const QList<Schema::TKrok> kroky6 = Schema::KrokyVerze6();
    Schema::ProvedKroky(kroky6, krok);

    QCOMPARE(krok, (odVerze < 2 ? 2 : 0) + (odVerze < 3 ? 5 : 0) + 4 + int(ObjektyVerze5().size()) + 1 +
                       int(kroky6.size()));
    QCOMPARE(Schema::Verze(), VerzeSchematu);
    QCOMPARE(Verze(), verzePotom);
    QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM verze WHERE datum = CURRENT_DATE"))
                 .value(0)
                 .value(0)
                 .toInt(),
             verzePotom.size() - 1);
    QVERIFY(Schema::SloupecExistuje(QStringLiteral("MERENI"), QStringLiteral("POZNAMKA")));
    QCOMPARE(Indexy(), VsechnyIndexy());
    for (const auto& sloupec : SloupceVerze4())
        QVERIFY2(Schema::SloupecExistuje(QStringLiteral("HODNOTA"), sloupec.first),
                 qPrintable(sloupec.first));
}

// A failing step is rolled back and handed up with its number; the steps before it stay, those
// after it do not run.
void TestSchema::nepovedenyKrokSeVratiAOhlasi_data() {
    QTest::addColumn<QString>("prekazka");
    QTest::addColumn<int>("krok");
    QTest::addColumn<bool>("poznamkaPotom");
    QTest::addColumn<QString>("vZprave");
    QTest::newRow("krok 1: chybí tabulka mereni")
        << QStringLiteral("DROP TABLE mereni") << 1 << false << QStringLiteral("MERENI");
    // without the trigger the row of version 2 gets no identifier
    QTest::newRow("krok 2: chybí trigger verze")
        << QStringLiteral("DROP TRIGGER verze") << 2 << true << QStringLiteral("ID_VERZE");
}

void TestSchema::nepovedenyKrokSeVratiAOhlasi() {
    QFETCH(QString, prekazka);
    QFETCH(int, krok);
    QFETCH(bool, poznamkaPotom);
    QFETCH(QString, vZprave);
    Schema::Vytvor();
    for (const auto& index : IndexyVerze3())
        Proved(QStringLiteral("DROP INDEX ") + index.first);
    Proved(QStringLiteral("ALTER TABLE mereni DROP poznamka"));
    Proved(QStringLiteral("DELETE FROM verze"));
    Proved(QStringLiteral("INSERT INTO verze (verze, datum) VALUES (1, DATE '2020-01-02')"));
    Proved(prekazka);

    int cislo = 0;
    try {
        Schema::ProvedKroky(Schema::KrokyVerze2(), cislo);
        QFAIL("the upgrade did not fail");
    } catch (const Schema::EKrok& chyba) {
        QCOMPARE(chyba.Krok(), krok);
        QVERIFY2(chyba.Zprava().contains(vZprave), qPrintable(chyba.Zprava()));
    }
    QCOMPARE(cislo, krok);
    QCOMPARE(Schema::SloupecExistuje(QStringLiteral("MERENI"), QStringLiteral("POZNAMKA")), poznamkaPotom);
    QCOMPARE(Verze(), QList<int>{1});
    QVERIFY(Indexy().isEmpty());
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
