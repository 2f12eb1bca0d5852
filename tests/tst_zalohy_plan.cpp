// The plan of automatic backups: when one is due or overdue, which archives the retention keeps,
// and the plan's backup itself on real files.
#include "Chyba.h"
#include "PlanZaloh.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

using PlanZaloh::TRozvrh;

// Registers the schedule type with QVariant, which carries it from addColumn to QFETCH. The macro
// must stand at global scope, so it can't move into the anonymous namespace below.
Q_DECLARE_METATYPE(PlanZaloh::TRozvrh)

namespace {

// Text that doesn't fit the pattern gives an invalid QDate and no error. In the due table an
// invalid last date means "none yet", so a mistyped date would quietly test another case.
QDate D(const char* text) {
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

// Reads to the minute only. A test that needs seconds adds them with addSecs.
QDateTime C(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// True only when the file opened and took every byte. QFile closes on leaving the function, so the
// data is on its way to the file before the caller goes on.
bool Zapis(const QString& cesta, const QByteArray& data) {
    QFile f(cesta);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Sorted by name, so a comparison doesn't hang on the order of the directory. A folder that
// doesn't exist gives an empty list, just as an empty one does.
QStringList Jmena(const QString& slozka) {
    return QDir(slozka).entryList(QDir::Files, QDir::Name);
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data only fills the table, and the
// slot of the same name without the ending then runs once for each row.
class TestZalohyPlan : public QObject {
    Q_OBJECT

private slots:
    void splatnost_data();
    void splatnost();
    void jmenoArchivu();
    void uchovani_data();
    void uchovani();
    void planZalohujeJenKdyzJeSplatna();
    void procisteniNechaCiziSoubory();
    void neuspesnaZalohaNicNesmaze();
};

void TestZalohyPlan::splatnost_data() {
    QTest::addColumn<TRozvrh>("rozvrh");
    QTest::addColumn<QDate>("posledni"); // invalid: none yet
    QTest::addColumn<QDate>("dnes");
    QTest::addColumn<bool>("splatna");
    QTest::addColumn<bool>("zpozdena");
    // A fixed today keeps the rows independent of the clock.
    const QDate dnes = D("2026-03-10");
    QTest::newRow("vypnuto, nikdy") << TRozvrh::Vypnuto << QDate() << dnes << false << false;
    QTest::newRow("vypnuto, dávno") << TRozvrh::Vypnuto << D("2020-01-01") << dnes << false << false;
    QTest::newRow("denně, nikdy") << TRozvrh::Denne << QDate() << dnes << true << true;
    QTest::newRow("denně, dnes") << TRozvrh::Denne << dnes << dnes << false << false;
    // A backup is due once its age reaches the interval and overdue only when the age passes it.
    // For the daily plan, 9 March is one day old: due, not overdue. 8 March is two days old: both.
    QTest::newRow("denně, včera") << TRozvrh::Denne << D("2026-03-09") << dnes << true << false;
    QTest::newRow("denně, předevčírem") << TRozvrh::Denne << D("2026-03-08") << dnes << true << true;
    // A last date after today, as when the clock was set back, gives an age of -2 days and so
    // neither state.
    QTest::newRow("denně, v budoucnu") << TRozvrh::Denne << D("2026-03-12") << dnes << false << false;
    QTest::newRow("týdně, před 6 dny") << TRozvrh::Tydne << D("2026-03-04") << dnes << false << false;
    QTest::newRow("týdně, před 7 dny") << TRozvrh::Tydne << D("2026-03-03") << dnes << true << false;
    QTest::newRow("týdně, před 8 dny") << TRozvrh::Tydne << D("2026-03-02") << dnes << true << true;
    // Four days from 28 December to 1 January and three more to 4 January make seven: due but not
    // yet overdue. The count must run in days, not within one year.
    QTest::newRow("týdně, přes přelom roku")
        << TRozvrh::Tydne << D("2025-12-28") << D("2026-01-04") << true << false;
}

void TestZalohyPlan::splatnost() {
    QFETCH(TRozvrh, rozvrh);
    QFETCH(QDate, posledni);
    QFETCH(QDate, dnes);
    QFETCH(bool, splatna);
    QFETCH(bool, zpozdena);
    // The table can't leave a QDate cell out, so the invalid date stands in it and becomes an
    // empty optional here, the form the plan's functions take.
    const std::optional<QDate> p = posledni.isValid() ? std::optional(posledni) : std::nullopt;
    QCOMPARE(PlanZaloh::JeSplatna(rozvrh, p, dnes), splatna);
    QCOMPARE(PlanZaloh::JeZpozdena(rozvrh, p, dnes), zpozdena);
}

void TestZalohyPlan::jmenoArchivu() {
    const QDateTime cas = C(QStringLiteral("2026-03-10 07:05")).addSecs(9);
    const QString jmeno = PlanZaloh::JmenoArchivu(cas);
    QCOMPARE(jmeno, QStringLiteral("kalmedo-plan-20260310-070509.zip"));
    // The name must give back the very time it was made from, because the retention knows an
    // archive's age by its name.
    QCOMPARE(PlanZaloh::CasZJmena(jmeno), std::optional(cas));
    // Archives of the backup command, of the upgrade, half-written ones and look-alikes are not the plan's.
    for (const char* cizi :
         {"kalmedo260310.zip", "260310.zip", "kalmedo-plan-20260310-070509.zip.1a2b3c4d.part",
          "kalmedo-plan-20261310-070509.zip", "kalmedo-plan-x.zip", "Kalmedo-plan-20260310-070509.zip"})
        QVERIFY2(!PlanZaloh::CasZJmena(QString::fromLatin1(cizi)), cizi);
}

// Archives given by their times ("yyyy-MM-dd HH:mm"), the retention's numbers and today; out come
// the times of the archives deleted.
void TestZalohyPlan::uchovani_data() {
    QTest::addColumn<QStringList>("archivy");
    QTest::addColumn<int>("dennich");
    QTest::addColumn<int>("mesicu");
    QTest::addColumn<QDate>("dnes");
    QTest::addColumn<QStringList>("smazane");
    const QDate dnes = D("2026-03-10");
    QTest::newRow("žádné") << QStringList() << 3 << 2 << dnes << QStringList();
    QTest::newRow("jediný, nic neponechávat")
        << QStringList{"2025-01-01 10:00"} << 0 << 0 << dnes << QStringList();
    // With zero days and zero months no rule keeps anything, yet the newest archive stays, so a
    // retention set to nothing can't empty the folder.
    QTest::newRow("nejnovější vždy, i bez dní a měsíců")
        << QStringList{"2026-03-09 10:00", "2026-03-08 10:00"} << 0 << 0 << dnes
        << QStringList{"2026-03-08 10:00"};
    QTest::newRow("posledních N dní")
        << QStringList{"2026-03-10 08:00", "2026-03-09 08:00", "2026-03-08 08:00", "2026-03-07 08:00"} << 2
        << 0 << dnes << QStringList{"2026-03-08 08:00", "2026-03-07 08:00"};
    // A day keeps only its newest archive: 18:00 takes the first of the two days, 9 March the
    // second, and 08:00 of 10 March goes.
    QTest::newRow("dva v jednom dni: novější")
        << QStringList{"2026-03-10 18:00", "2026-03-10 08:00", "2026-03-09 08:00"} << 2 << 0 << dnes
        << QStringList{"2026-03-10 08:00"};
    // Days without an archive don't use up the count: 10 March and 1 February fill the two places
    // although weeks lie between them.
    QTest::newRow("dny s archivem, ne kalendářní")
        << QStringList{"2026-03-10 08:00", "2026-02-01 08:00", "2026-01-01 08:00"} << 2 << 0 << dnes
        << QStringList{"2026-01-01 08:00"};
    // The one day keeps 10 March. The three months are March, February and January: 20 February
    // and 15 January stay as the newest of theirs, and 3 February and December go.
    QTest::newRow("jeden za měsíc, nejnovější z měsíce")
        << QStringList{"2026-03-10 08:00", "2026-02-20 08:00", "2026-02-03 08:00", "2026-01-15 08:00",
                       "2025-12-31 08:00"}
        << 1 << 3 << dnes << QStringList{"2026-02-03 08:00", "2025-12-31 08:00"};
    QTest::newRow("měsíce přes přelom roku")
        << QStringList{"2026-01-05 08:00", "2025-12-31 08:00", "2025-11-30 08:00", "2025-10-31 08:00"} << 1
        << 3 << D("2026-01-20") << QStringList{"2025-10-31 08:00"};
    // Months, unlike days, are counted by the calendar back from today: twelve months from March
    // 2026 reach April 2025, so neither archive falls within them. May 2024 stays only for being
    // the newest.
    QTest::newRow("staré archivy odejdou, nejnovější zůstane")
        << QStringList{"2024-05-01 08:00", "2024-04-01 08:00"} << 0 << 12 << dnes
        << QStringList{"2024-04-01 08:00"};
}

void TestZalohyPlan::uchovani() {
    QFETCH(QStringList, archivy);
    QFETCH(int, dennich);
    QFETCH(int, mesicu);
    QFETCH(QDate, dnes);
    QFETCH(QStringList, smazane);
    QList<PlanZaloh::TArchiv> vstup;
    for (const QString& cas : std::as_const(archivy))
        vstup << PlanZaloh::TArchiv{cas, C(cas)}; // the time stands for the path
    QStringList vysledek;
    for (const PlanZaloh::TArchiv& a : PlanZaloh::KeSmazani(vstup, {dennich, mesicu}, dnes))
        vysledek << a.cesta;
    // The lists are compared in order, so each row must name its deleted archives in the order
    // KeSmazani returns them, newest first.
    QCOMPARE(vysledek, smazane);
}

// Due: exactly one archive, readable with the password only; not due: none. The retention runs after it.
void TestZalohyPlan::planZalohujeJenKdyzJeSplatna() {
    QTemporaryDir koren;
    const QString databaze = koren.filePath(QStringLiteral("kalmedo.fdb"));
    // Neither folder exists yet, so the backup that is due has to create both.
    const QString slozka = koren.filePath(QStringLiteral("Zalohy/plan"));
    QVERIFY(Zapis(databaze, QByteArray("database ").repeated(10000)));
    const QDateTime ted = C(QStringLiteral("2026-03-10 07:00"));

    // Last backup today under the daily plan, then no backup at all with the plan off: both calls
    // must give no archive.
    QCOMPARE(PlanZaloh::ZalohujPodlePlanu(TRozvrh::Denne, ted.date(), databaze, slozka, QStringLiteral("h"),
                                          {}, ted),
             std::nullopt);
    QCOMPARE(PlanZaloh::ZalohujPodlePlanu(TRozvrh::Vypnuto, std::nullopt, databaze, slozka,
                                          QStringLiteral("h"), {}, ted),
             std::nullopt);
    QVERIFY(Jmena(slozka).isEmpty());

    const auto archiv = PlanZaloh::ZalohujPodlePlanu(TRozvrh::Denne, ted.date().addDays(-1), databaze, slozka,
                                                     QStringLiteral("h"), {}, ted);
    QVERIFY(archiv);
    QCOMPARE(Jmena(slozka), QStringList{QStringLiteral("kalmedo-plan-20260310-070000.zip")});
    // The mask leaves only the read rights of group and others, and neither may be set on the
    // archive.
    QCOMPARE(QFile::permissions(*archiv) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    int kod = 0;
    zip_t* za = zip_open(QFile::encodeName(*archiv).constData(), ZIP_RDONLY, &kod);
    QVERIFY(za);
    zip_stat_t stav;
    zip_stat_init(&stav);
    QCOMPARE(zip_stat_index(za, 0, 0, &stav), 0);
    QCOMPARE(stav.encryption_method, zip_uint16_t(ZIP_EM_AES_256));
    // The name points into memory owned by the open archive, so it must be read before
    // zip_discard.
    QCOMPARE(QString::fromUtf8(stav.name), QStringLiteral("kalmedo.fdb"));
    zip_discard(za);

    // The next day's backup with one day kept deletes yesterday's.
    const QDateTime zitra = ted.addDays(1);
    // One day and no months: the new archive of 11 March takes the only place, so that of 10 March
    // is deleted within the same call.
    QVERIFY(
        PlanZaloh::ZalohujPodlePlanu(TRozvrh::Denne, ted.date(), databaze, slozka, QString(), {1, 0}, zitra));
    QCOMPARE(Jmena(slozka), QStringList{QStringLiteral("kalmedo-plan-20260311-070000.zip")});
}

// Only the plan's archives are deleted: the backup command's, the upgrade's and other files stay.
void TestZalohyPlan::procisteniNechaCiziSoubory() {
    QTemporaryDir koren;
    const QString slozka = koren.path();
    const QStringList cizi{QStringLiteral("260101.zip"), QStringLiteral("kalmedo250101.zip"),
                           QStringLiteral("kalmedo-plan-20250101-070000.zip.0badf00d.part"),
                           QStringLiteral("poznamky.txt")};
    for (const QString& jmeno : cizi)
        QVERIFY(Zapis(QDir(slozka).filePath(jmeno), "x"));
    const QStringList plan{QStringLiteral("kalmedo-plan-20250101-070000.zip"),
                           QStringLiteral("kalmedo-plan-20260310-070000.zip")};
    // The content is no zip at all, so the clean-up has to decide by names alone.
    for (const QString& jmeno : plan)
        QVERIFY(Zapis(QDir(slozka).filePath(jmeno), "x"));
    // The archive of 10 March fills both the one day and the one month, and the one from January
    // 2025 goes. The list returned is empty although a file was deleted, so it doesn't name the
    // deleted files.
    QVERIFY(PlanZaloh::Procisti(slozka, {1, 1}, D("2026-03-10")).isEmpty());
    QStringList zustalo = cizi;
    zustalo << plan.last();
    // Jmena returns names sorted, while this list was put together in another order.
    zustalo.sort();
    QCOMPARE(Jmena(slozka), zustalo);
}

// A backup that fails (no database file) throws and deletes no older archive.
void TestZalohyPlan::neuspesnaZalohaNicNesmaze() {
    QTemporaryDir koren;
    const QString slozka = koren.path();
    const QString stary = QDir(slozka).filePath(QStringLiteral("kalmedo-plan-20200101-070000.zip"));
    QVERIFY(Zapis(stary, "x"));
    // With no backup so far the plan is due, so the call gets as far as the missing database
    // instead of returning early.
    QVERIFY_THROWS_EXCEPTION(EChyba, PlanZaloh::ZalohujPodlePlanu(TRozvrh::Denne, std::nullopt,
                                                                  koren.filePath(QStringLiteral("chybi.fdb")),
                                                                  slozka, QString(), {0, 0},
                                                                  C(QStringLiteral("2026-03-10 07:00"))));
    QCOMPARE(Jmena(slozka), QStringList{QFileInfo(stary).fileName()});
}

// No window is used here, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestZalohyPlan)
#include "tst_zalohy_plan.moc"
