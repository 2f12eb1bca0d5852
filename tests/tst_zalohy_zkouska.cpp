// The trial restore of a backup archive against the real embedded engine: a good archive passes
// with its row counts, a damaged one or a wrong password fails with the reason, and the live
// database stays byte for byte as it was.
#include "Chyba.h"
#include "Databaze.h"
#include "PlanZaloh.h"
#include "Sandbox.h"
#include "Schema.h"
#include "ZkouskaObnovy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

namespace {

QByteArray Otisk(const QString& soubor) {
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

} // namespace

class TestZalohyZkouska : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dobryArchivProjde_data();
    void dobryArchivProjde();
    void rozdilPoctuSeUkaze();
    void vadnyArchivSelze_data();
    void vadnyArchivSelze();

private:
    // A backup of the sandbox's database under `heslo`, taken while no connection holds the file.
    QString Archiv(const QString& heslo);
    ZkouskaObnovy::TVysledek Zkus(const QString& archiv, const QString& heslo);

    std::unique_ptr<TSandbox> m_sb;
    bool m_zmenena = true; // the last Zkus changed the live database file
};

void TestZalohyZkouska::init() {
    if (TSandbox::NaServeru())
        QSKIP("the trial restore attaches its copy with the embedded engine");
    m_sb = std::make_unique<TSandbox>();
    m_sb->PripravDatabazi();
    Databaze::Nastav({m_sb->CestaSpojeni(), QStringLiteral("sysdba"), m_sb->HesloDB()});
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Eva', 'A')"));
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Adam', 'A')"));
    Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Krev', 'A')"));
}

void TestZalohyZkouska::cleanup() {
    Databaze::Odpoj();
    m_sb.reset();
}

QString TestZalohyZkouska::Archiv(const QString& heslo) {
    Databaze::Odpoj();
    const QString archiv =
        PlanZaloh::ProvedZalohu(m_sb->CestaDB(), m_sb->Zalohy(), heslo, QDateTime::currentDateTime());
    Databaze::Pripoj();
    return archiv;
}

ZkouskaObnovy::TVysledek TestZalohyZkouska::Zkus(const QString& archiv, const QString& heslo) {
    const QMap<QString, qint64> zive = ZkouskaObnovy::PoctyRadku(Databaze::Spojeni());
    // The engine writes to a file it attaches: the live file is compared while nothing attaches it.
    Databaze::Odpoj();
    const QByteArray predtim = Otisk(m_sb->CestaDB());
    m_zmenena = true;
    auto porovnej = qScopeGuard([&] { m_zmenena = Otisk(m_sb->CestaDB()) != predtim; });
    return ZkouskaObnovy::Zkus(archiv, heslo, m_sb->Koren() + QStringLiteral("temp"),
                               QStringLiteral("sysdba"), m_sb->HesloDB(), zive);
}

void TestZalohyZkouska::dobryArchivProjde_data() {
    QTest::addColumn<QString>("heslo");
    QTest::newRow("nešifrovaný") << QString();
    QTest::newRow("šifrovaný") << QStringLiteral("tajné heslo");
}

void TestZalohyZkouska::dobryArchivProjde() {
    QFETCH(QString, heslo);
    const QString archiv = Archiv(heslo);
    const ZkouskaObnovy::TVysledek v = Zkus(archiv, heslo);
    QVERIFY(!m_zmenena);
    QCOMPARE(v.verze, VerzeSchematu);
    QCOMPARE(v.pocty.value(QStringLiteral("OSOBA")), 2);
    QCOMPARE(v.pocty.value(QStringLiteral("KARTA")), 1);
    QCOMPARE(v.rozdily, QStringList());
    // the copy is gone with its folder
    QCOMPARE(QDir(m_sb->Koren() + QStringLiteral("temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestZalohyZkouska::rozdilPoctuSeUkaze() {
    const QString archiv = Archiv(QString());
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Bára', 'A')"));
    const ZkouskaObnovy::TVysledek v = Zkus(archiv, QString());
    // The insert made outside the program left its record in the history as well.
    QCOMPARE(v.rozdily.size(), 2);
    QVERIFY2(v.rozdily.contains(QStringLiteral("OSOBA: v záloze 2, v databázi 3")),
             qPrintable(v.rozdily.join('|')));
    QVERIFY2(
        v.rozdily.filter(QRegularExpression(QStringLiteral("^HISTORIE: v záloze (\\d+), v databázi \\d+$")))
                .size() == 1,
        qPrintable(v.rozdily.join('|')));
}

// Faults of the archive: each fails with its reason, and the live database is untouched.
void TestZalohyZkouska::vadnyArchivSelze_data() {
    QTest::addColumn<QString>("heslo");
    QTest::addColumn<QString>("zadane");
    QTest::addColumn<bool>("poskodit");
    QTest::addColumn<QString>("duvod");
    QTest::newRow("poškozená data") << QString() << QString() << true
                                    << QStringLiteral("archiv je poškozený");
    QTest::newRow("poškozený šifrovaný")
        << QStringLiteral("h") << QStringLiteral("h") << true << QStringLiteral("poškozený");
    QTest::newRow("špatné heslo") << QStringLiteral("h") << QStringLiteral("jiné") << false
                                  << QStringLiteral("heslo záloh není správné");
    QTest::newRow("bez hesla") << QStringLiteral("h") << QString() << false
                               << QStringLiteral("heslo záloh není správné");
}

void TestZalohyZkouska::vadnyArchivSelze() {
    QFETCH(QString, heslo);
    QFETCH(QString, zadane);
    QFETCH(bool, poskodit);
    QFETCH(QString, duvod);
    const QString archiv = Archiv(heslo);
    if (poskodit) {
        QFile f(archiv);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 stred = f.size() / 2;
        QVERIFY(f.seek(stred));
        QByteArray blok = f.read(64);
        for (char& c : blok)
            c = char(~c);
        QVERIFY(f.seek(stred));
        QCOMPARE(f.write(blok), qint64(blok.size()));
    }
    try {
        Zkus(archiv, zadane);
        QFAIL("the trial restore passed");
    } catch (const EChyba& e) {
        QVERIFY2(e.Zprava().contains(duvod), qPrintable(e.Zprava()));
    }
    QVERIFY(!m_zmenena);
}

QTEST_MAIN(TestZalohyZkouska)
#include "tst_zalohy_zkouska.moc"
