// Care of the database file: the upgrade of an older schema at start-up with its automatic backup,
// and the commands "Záloha databáze" and "Obnova databáze" with the real safebox and cfgstore,
// the real embedded database and real zip archives; the file dialogs are answered by the test.
#include "Databaze.h"
#include "DllRozhrani.h"
#include "Knihovny.h"
#include "ModalniDialog.h"
#include "Nastaveni.h"
#include "OdpovedDialogu.h"
#include "Poruchy.h"
#include "Sandbox.h"
#include "Schema.h"
#include "TestSoubory.h"
#include "UHlavni.h"
#include "VytvoreniDB.h"
#include "ZachytavacZprav.h"
#include "Zpravy.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <zip.h>

#include <cerrno>
#include <memory>
#include <optional>

namespace {

using namespace TestPomoc;

// What the test saw of a file dialog before it answered it.
struct VidenyDialog {
    // Stays false until the answer given to the dialog runs, so a test can tell that a command
    // ended without opening a dialog. The text below is empty in that case.
    bool zobrazen = false;
    QString jmenoObjektu;
    // The directory at the moment of the answer, before a file is chosen. Tests compare it with
    // m_slozka to see that the command started in the folder remembered in the setting
    // adresar_zalohy.
    QString slozka;
};

// Compared as a whole text. After a successful restore it is the last message; a restore that was
// cancelled or failed ends without it.
const QString OtazkaRestart =
    QStringLiteral("Po obnově DB je doporučen restart programu. Přejete si ukončít program");
// The number comes from VerzeSchematu and follows a new schema version by itself. The rows
// expected from Verze() are written out by hand up to version 6, so a further version needs its
// row added there.
const QString Povyseno = QStringLiteral("Databáze byla úspěšně povýšena na verzi: %1").arg(VerzeSchematu);

// A copy of its own: texts of the library's dialogs may point into the library, which the command
// unloads.
QString Kopie(const QString& text) {
    // A plain QString copy shares the buffer of its source or points at the same literal data. The
    // way through UTF-8 and back allocates new memory that belongs to the test.
    return QString::fromUtf8(text.toUtf8());
}

// The day as archive names carry it: 15 March 2024 gives "240315". The date is read at each call,
// so an expected name fits the archive while the day does not change between the two.
QString Dnes() {
    return QDate::currentDate().toString(QStringLiteral("yyMMdd"));
}

// Stops every dialog waiter still pending, so it cannot answer a dialog of the next test.
void ZrusCekani() {
    // The list is collected first and deleted afterwards, because deleting a timer changes the
    // children of the application object. Timers that belong to deeper objects are left alone.
    const auto casovace = qApp->findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
    for (QTimer* c : casovace)
        delete c;
}

// The substitute text tells a setting that does not exist from one stored empty. The first backup
// relies on it: before it adresar_zalohy has to read "<chybí>", after it the chosen folder.
QString CtiRetezec(const QString& jmeno) {
    return Nastaveni::CtiRetezec(jmeno).value_or(QStringLiteral("<chybí>"));
}

// Dates are stored as a count of days, so -1 stands for a missing setting and cannot be mistaken
// for the 45000.0 or today's number the tests expect.
double CtiDatum(const QString& jmeno) {
    return Nastaveni::CtiDatum(jmeno).value_or(-1);
}

// How many user connections other than its own a connection of the test finds on the database file
// (the engine's own system connections do not count).
int CizichPripojeni(const QString& cesta) {
    const QString jmeno = QStringLiteral("tst_zaloha_sonda");
    // Stays -1 when the connection or the query fails. A caller that compares with 0 then fails,
    // instead of taking an unanswered question for a free file.
    int pocet = -1;
    {
        // A connection under a name of its own leaves the program's connection as it is, so the
        // probe can run while a command is under way. The block around it ends the life of `db`
        // before the connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), jmeno);
        db.setDatabaseName(cesta);
        db.setUserName(Databaze::Parametry().Uzivatel);
        db.setPassword(Databaze::Parametry().Heslo);
        if (db.open()) {
            {
                // The query has a block of its own so that its statement is finished before
                // close() below.
                QSqlQuery q(db);
                if (q.exec(
                        QStringLiteral("SELECT count(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND "
                                       "MON$ATTACHMENT_ID <> CURRENT_CONNECTION")) &&
                    q.next())
                    pocet = q.value(0).toInt();
            }
            db.close();
        }
    }
    // Qt wants no QSqlDatabase or QSqlQuery of this connection alive at this point, which the
    // blocks above ensure. Once removed, the name can be used again by the next call.
    QSqlDatabase::removeDatabase(jmeno);
    return pocet;
}

// Gives 1 when the column exists and 0 when it does not. The catalogue keeps unquoted names in
// upper case, so callers pass "MERENI" and "POZNAMKA" although the statements write them small.
int PocetSloupcu(const QString& tabulka, const QString& sloupec) {
    return Dotaz(QStringLiteral("SELECT count(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                                "AND RDB$FIELD_NAME = '%2'")
                     .arg(tabulka, sloupec))
        .value(0)
        .value(0)
        .toInt();
}

// The names of the program's own indexes (not those of keys), sorted.
QStringList Indexy() {
    // The catalogue may pad names with spaces, hence the trimming before they are compared with
    // plain texts. The prefix IX_ separates these indexes from the ones the engine makes for keys.
    QStringList jmena;
    for (const QVariantList& r :
         Dotaz(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME "
                              "STARTING WITH 'IX_' ORDER BY 1")))
        jmena << r[0].toString().trimmed();
    return jmena;
}

// The rows of `verze` as "version date", ordered by version.
QStringList Verze() {
    // One row reads for example "1 2020-01-02". An empty table gives an empty list, which is how
    // the tests see a database without a version row.
    QStringList radky;
    for (const QVariantList& r : Dotaz(QStringLiteral("SELECT verze, datum FROM verze ORDER BY verze")))
        radky
            << QStringLiteral("%1 %2").arg(r.value(0).toInt()).arg(r.value(1).toDate().toString(Qt::ISODate));
    return radky;
}

// Like the other queries it opens the database again when the program is disconnected. Tests
// therefore check JePripojeno() and the bytes of the file first and ask for the people last.
QStringList Osoby() {
    QStringList jmena;
    for (const QVariantList& r : Dotaz(QStringLiteral("SELECT jmeno FROM osoba ORDER BY id_osoba")))
        jmena << r.value(0).toString();
    return jmena;
}

} // namespace

// A test builds its database in a fresh sandbox, starts the program on it and triggers a start-up
// or a menu command. It then compares messages, files and content. The usual order of a restore
// test is: write data, take the bytes with DatabazeOdpojena(), put them into an archive, queue the
// dialog's answer, trigger the command, check messages and files, and query the database at the
// end, because a query connects again and touches the file.
class TestZaloha : public QObject {
    Q_OBJECT

private slots:
    // The test framework runs init() before and cleanup() after each row of data, so rows share no
    // files, settings or windows. The slots ending in _data only supply those rows.
    void init();
    void cleanup();

    void povyseniZeStarsiVerze_data();
    void povyseniZeStarsiVerze();
    void povyseniZVerze2();
    void zalohaPredPovysenimBereVsechnyFdb();
    void nepovedenyKrok2SeDokonciPriDalsimStartu();
    void nepovedenyKrok1();
    void zalohuPredPovysenimNelzeZapsat_data();
    void zalohuPredPovysenimNelzeZapsat();
    void zalohaPredPovysenimNenechaDocasnySoubor();
    void zalohaPredPovysenimNeprepiseArchivDne_data();
    void zalohaPredPovysenimNeprepiseArchivDne();
    void zalohaPredPovysenimSlozkuNelzeZapsat();

    void zalohaAObnovaVratiDatabazi();
    void vytvoreniZalohujePredchoziDatabazi();
    void vytvoreniBezZalohyNevymaze();
    void neprovedenaZalohaNicNemeni_data();
    void neprovedenaZalohaNicNemeni();
    void neprovedenaObnovaVratiDatabazi_data();
    void neprovedenaObnovaVratiDatabazi();
    void obnovaNajdeZaznamDatabaze_data();
    void obnovaNajdeZaznamDatabaze();
    void docasnySouborVCesteNicNezmeni();
    void obnovaOveriObnovenySoubor_data();
    void obnovaOveriObnovenySoubor();
    void obnovaPrevezmeOpravneni_data();
    void obnovaPrevezmeOpravneni();
    void predchoziDatabaziNelzeSmazat();
    void predchoziDatabaziNelzeVratit_data();
    void predchoziDatabaziNelzeVratit();
    void obnovaBezDatabazeJiVytvori();
    void bezDatabaze_data();
    void bezDatabaze();
    void otazkaNaRestart_data();
    void otazkaNaRestart();
    void knihovnaChybiNeboNejde_data();
    void knihovnaChybiNeboNejde();

private:
    // Answers the next file dialog: chooses `cesta` (under the name filter `filtr` when given), or
    // cancels when it is empty.
    std::shared_ptr<VidenyDialog> Odpovez(const QString& cesta, int filtr = -1);
    TFormHlavni* Spust();
    // Closes the main window (its shutdown runs).
    void Zavri();
    // A database of schema version 1 in Data/ (the full schema without mereni.poznamka), made from
    // the program's own empty database. `radekVerze` false leaves `verze` empty.
    void PripravVerzi1(bool radekVerze = true, const QStringList& navic = {});
    // The bytes of the database file while no connection holds it.
    QByteArray DatabazeOdpojena();
    // Closes the main window, puts `kopie` in place of the database and tells what it holds: the
    // rows of `verze` and whether mereni.poznamka exists. (Opening a database writes to its file,
    // so a copy made before an upgrade is known by its content.)
    QString ObsahKopie(const QByteArray& kopie);
    // The name the backup command gives its archive: for 15 March 2024 the folder followed by
    // "/kalmedo240315.zip". The folder is passed without a slash at the end.
    QString Archiv(const QString& slozka) const {
        return slozka + QStringLiteral("/kalmedo") + Dnes() + QStringLiteral(".zip");
    }
    // The automatic backup before an upgrade has no "kalmedo" in its name, for example
    // "240315.zip", and lies in the program's own folder. Zalohy() already ends with a slash, as
    // does Data() below.
    QString ArchivPredPovysenim() const { return m_s->Zalohy() + Dnes() + QStringLiteral(".zip"); }
    // The name under which a restore sets the previous database aside. It should exist only while
    // the command runs; after a success or a return to the old database the tests expect it gone.
    QString Docasna() const { return m_s->Data() + QStringLiteral("kalmedo.tmp"); }
    // Whether Data/ holds the database `vArchivu` restored, as the engine leaves it after the
    // restore's check has attached it: attaching rewrites a few counters in the header and in a few
    // pages, never the size. What the database holds is checked by the tests' queries.
    bool JeObnovena(const QByteArray& vArchivu) const {
        // The size is compared first, because the loop below indexes both arrays with the same
        // counter.
        const QByteArray obnovena = Precti(m_s->CestaDB());
        if (obnovena.size() != vArchivu.size())
            return false;
        qsizetype jine = 0;
        for (qsizetype i = 0; i < obnovena.size(); ++i)
            jine += obnovena.at(i) != vArchivu.at(i);
        // At least one differing byte is required: an exact copy gives 0 and returns false, since
        // it would mean that the engine never attached the restored file. The upper limit of 199
        // allows for the counters and little more.
        return jine > 0 && jine < 200;
    }

    // Holds the folders, the database, the recorded messages and the running program of one test.
    // cleanup() drops it so that the next test starts from nothing.
    std::unique_ptr<TSandbox> m_s;
    // Belongs to the sandbox, not to the test. It is null while the program is closed, and a new
    // start gives another window, so a pointer from before Zavri() must not be kept.
    TFormHlavni* m_h = nullptr;
    QString m_slozka; // the user's backup folder
    // Answers file dialogs in the order in which the answers were queued with Pak(). It also
    // counts the dialogs that found no answer, which cleanup() checks.
    std::unique_ptr<TestPomoc::TOdpovedDialogu> m_dialogy;
};

void TestZaloha::init() {
    // On a server only the upgrade runs: backup and restore refuse a server database at once
    // (tst_server), the local file they work on is not the database there.
    const QByteArray test = QTest::currentTestFunction();
    // The choice goes by the name of the test. A new test of the upgrade has to begin with
    // "povyseni" or "nepovedenyKrok", or contain "PredPovysenim", or it is skipped on a server.
    if (TSandbox::NaServeru() && !test.startsWith("povyseni") && !test.startsWith("nepovedenyKrok") &&
        !test.contains("PredPovysenim"))
        QSKIP("backup and restore of a server database are refused; tst_server tests that");
    m_dialogy = std::make_unique<TestPomoc::TOdpovedDialogu>();
    m_s = std::make_unique<TSandbox>();
    // The folder name has a space and an accented letter, so the dialog, the archive functions and
    // the stored setting are all exercised with such a path.
    m_slozka = m_s->Koren() + QStringLiteral("zalohy uživatele");
    QVERIFY(QDir().mkpath(m_slozka));
}

void TestZaloha::cleanup() {
    // Windows and waiting timers go first, while the application they act on is still whole. m_h
    // is cleared before the sandbox is destroyed, because it would point at a window that no
    // longer exists.
    TestPomoc::ZavriModalniOkna();
    ZrusCekani();
    m_h = nullptr;
    m_s.reset();
    // every file dialog that came had its answer
    if (m_dialogy)
        QCOMPARE(m_dialogy->BezOdpovedi(), 0);
    // An answer that was queued and not used is no failure here. Tests that expect no dialog still
    // queue one and look at `zobrazen` themselves.
    m_dialogy.reset();
}

std::shared_ptr<VidenyDialog> TestZaloha::Odpovez(const QString& cesta, int filtr) {
    // The record is shared by the caller and the queued answer, so it stays valid whichever of the
    // two is dropped first, including when no dialog ever comes.
    auto videny = std::make_shared<VidenyDialog>();
    // The values are captured by copy because the answer runs long after this method has returned.
    // An index of 0 or more selects that filter before the file is chosen, so 1 means the second
    // filter in the list.
    m_dialogy->Pak([videny, cesta, filtr](QFileDialog& dlg) {
        videny->zobrazen = true;
        if (filtr >= 0)
            dlg.selectNameFilter(dlg.nameFilters().value(filtr));
        videny->jmenoObjektu = Kopie(dlg.objectName());
        videny->slozka = Kopie(dlg.directory().absolutePath());
        // An empty list is what the responder takes for a cancel; otherwise the list holds the one
        // path to choose.
        return cesta.isEmpty() ? QStringList() : QStringList{cesta};
    });
    return videny;
}

// The start-up includes the check of the schema version, so this call is also what triggers an
// upgrade and its backup when the prepared database is older.
TFormHlavni* TestZaloha::Spust() {
    m_h = m_s->Spust();
    return m_h;
}

void TestZaloha::Zavri() {
    m_s->Zavri();
    m_h = nullptr;
}

// Works backwards: it starts the program on a current database and removes the column, the indexes
// and the columns of `hodnota` that later steps add. The next start then has to put them back.
void TestZaloha::PripravVerzi1(bool radekVerze, const QStringList& navic) {
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("ALTER TABLE mereni DROP poznamka"));
    for (const auto& index : IndexyVerze3())
        Proved(QStringLiteral("DROP INDEX ") + index.first);
    for (const auto& sloupec : SloupceVerze4())
        Proved(QStringLiteral("ALTER TABLE hodnota DROP ") + sloupec.first);
    // The rows are replaced after the structure has been cut back. The old date 2020-01-02 lets a
    // test tell this row from those the upgrade writes with today's date.
    Proved(QStringLiteral("DELETE FROM verze"));
    if (radekVerze)
        Proved(QStringLiteral("INSERT INTO verze (verze, datum) VALUES (1, DATE '2020-01-02')"));
    // The extra statements run last, on the finished version 1. One of them drops the trigger that
    // fills the key of `verze`, so it has to come after the insert above, which needs that
    // trigger.
    for (const QString& sql : navic)
        Proved(sql);
    // Closing releases the file, so callers may read its bytes right after this method. The
    // messages of this helper start are then cleared and the test sees those of its own start.
    Zavri();
    m_s->Zpravy().Vymaz();
}

// Disconnecting first means that the file is read with no connection of the program writing to it.
// The next Proved() or Dotaz() connects again, so a test can take this snapshot, change the data
// and later compare.
QByteArray TestZaloha::DatabazeOdpojena() {
    Databaze::Odpoj();
    return Precti(m_s->CestaDB());
}

// The test's current database is destroyed here and m_h becomes null, so this belongs at the very
// end of a test. A version 1 copy gives "1 2020-01-02 poznamka:0", and one with an empty table
// gives " poznamka:0".
QString TestZaloha::ObsahKopie(const QByteArray& kopie) {
    Zavri();
    // a file of its own, as a restore writes it
    const QString docasny = m_s->CestaDB() + QStringLiteral(".kopie");
    // The copy is written completely before the old file is removed and the name taken over. If
    // one step fails the rest is skipped, and the returned text matches none of the expected
    // contents.
    if (!Zapis(docasny, kopie) || !QFile::remove(m_s->CestaDB()) || !QFile::rename(docasny, m_s->CestaDB()))
        return QStringLiteral("<nelze zapsat>");
    return Verze().join(u'|') + QStringLiteral(" poznamka:%1")
                                    .arg(PocetSloupcu(QStringLiteral("MERENI"), QStringLiteral("POZNAMKA")));
}

// --- upgrade at start-up ---------------------------------------------------------------------

// A version 2 database (the tables, no indexes) gets the indexes and versions 3 and 4 after its backup;
// its data stays.
void TestZaloha::povyseniZVerze2() {
    // Only what versions 3 and 4 add is removed. The column mereni.poznamka stays, which is why
    // the archived copy is expected to report "poznamka:1" at the end.
    m_s->PripravDatabazi();
    Spust();
    for (const auto& index : IndexyVerze3())
        Proved(QStringLiteral("DROP INDEX ") + index.first);
    for (const auto& sloupec : SloupceVerze4())
        Proved(QStringLiteral("ALTER TABLE hodnota DROP ") + sloupec.first);
    // Leaves the row of version 2 that the new database got when it was made. Its date is
    // therefore today's, unlike the fixed date in the version 1 tests.
    Proved(QStringLiteral("DELETE FROM verze WHERE verze >= 3"));
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Eva', 'A')"));
    Zavri();
    m_s->Zpravy().Vymaz();

    Spust();

    // One message reports the whole upgrade, however many steps it took from version 2.
    QCOMPARE(m_s->Zpravy().Texty(), QStringList{Povyseno});
    QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: %1").arg(VerzeSchematu));
    QCOMPARE(Indexy(),
             QStringList({"IX_HODNOTA_MERENI", "IX_HODNOTA_POLOZKA", "IX_MERENI_OSOBA", "IX_POLOZKA_KARTA"}));
    const QString dnes = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(Verze(), (QStringList{QStringLiteral("2 ") + dnes, QStringLiteral("3 ") + dnes,
                                   QStringLiteral("4 ") + dnes, QStringLiteral("5 ") + dnes,
                                   QStringLiteral("6 ") + dnes}));
    QCOMPARE(Dotaz(QStringLiteral("SELECT jmeno FROM osoba")).size(), 1);
    // The entries are read into memory before ObsahKopie() below closes the program and replaces
    // the database with the archived copy.
    const auto zaznamy = PrectiZipPodleJmena(ArchivPredPovysenim());
    QCOMPARE(zaznamy.keys(), QList<QByteArray>{"kalmedo.fdb"});
    QCOMPARE(ObsahKopie(zaznamy["kalmedo.fdb"].data),
             QStringLiteral("2 ") + dnes + QStringLiteral(" poznamka:1"));
}

void TestZaloha::povyseniZeStarsiVerze_data() {
    QTest::addColumn<bool>("radekVerze");
    QTest::addColumn<QStringList>("verzePotom");
    QTest::addColumn<QString>("vZaloze");
    const QString dnes = QDate::currentDate().toString(Qt::ISODate);
    // The row of version 1 keeps its old date and the upgrade adds one row for each version after
    // it. The backup has no column `poznamka`, because it is taken before the first step.
    QTest::newRow("verze 1") << true
                             << QStringList{QStringLiteral("1 2020-01-02"), QStringLiteral("2 ") + dnes,
                                            QStringLiteral("3 ") + dnes,    QStringLiteral("4 ") + dnes,
                                            QStringLiteral("5 ") + dnes,    QStringLiteral("6 ") + dnes}
                             << QStringLiteral("1 2020-01-02 poznamka:0");
    // With no row to read the version counts as 0 and the same steps run, but no row for version 1
    // is added afterwards. The expected text of the backup starts with a space because the list of
    // rows before it is empty.
    QTest::newRow("prázdná tabulka verze čtená jako 0")
        << false
        << QStringList{QStringLiteral("2 ") + dnes, QStringLiteral("3 ") + dnes, QStringLiteral("4 ") + dnes,
                       QStringLiteral("5 ") + dnes, QStringLiteral("6 ") + dnes}
        << QStringLiteral(" poznamka:0");
}

void TestZaloha::povyseniZeStarsiVerze() {
    QFETCH(bool, radekVerze);
    QFETCH(QStringList, verzePotom);
    QFETCH(QString, vZaloze);
    PripravVerzi1(radekVerze);
    // Preparing the old database must not have made an archive itself, or the one found after the
    // start would prove nothing about the upgrade.
    QVERIFY(Obsah(m_s->Zalohy()).isEmpty());

    Spust();

    const QList<TZprava> zpravy = m_s->Zpravy().Zpravy();
    QCOMPARE(m_s->Zpravy().Texty(), QStringList{Povyseno});
    QCOMPARE(zpravy[0].druh, QStringLiteral("I"));
    QCOMPARE(zpravy[0].titulek, QStringLiteral("Informace"));
    QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: %1").arg(VerzeSchematu));
    QCOMPARE(Obsah(m_s->Zalohy()), QStringList{Dnes() + QStringLiteral(".zip")});
    QCOMPARE(Indexy(),
             QStringList({"IX_HODNOTA_MERENI", "IX_HODNOTA_POLOZKA", "IX_MERENI_OSOBA", "IX_POLOZKA_KARTA"}));
    // readable by the owner only, as the database
    QCOMPARE(int(QFile::permissions(ArchivPredPovysenim())) & 0x7077,
             int(QFile::ReadOwner | QFile::WriteOwner));
    // Kept until the last line of the test, where the archived copy is compared. By then a second
    // start has run, which must not have touched the archive.
    const auto zaznamy = PrectiZipPodleJmena(ArchivPredPovysenim());
    QCOMPARE(zaznamy.keys(), QList<QByteArray>{"kalmedo.fdb"});
    QCOMPARE(zaznamy["kalmedo.fdb"].metoda, int(ZIP_CM_DEFLATE));
    QCOMPARE(PocetSloupcu(QStringLiteral("MERENI"), QStringLiteral("POZNAMKA")), 1);
    // These names go into the catalogue query unchanged, so the list of version 4 has to give them
    // in upper case.
    for (const auto& sloupec : SloupceVerze4())
        QCOMPARE(PocetSloupcu(QStringLiteral("HODNOTA"), sloupec.first), 1);
    QCOMPARE(Verze(), verzePotom);
    // the new column takes a note
    Proved(QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas, poznamka) VALUES (1, DATE '2024-03-15', "
                          "TIME '10:30:00', 'po povýšení')"));

    // A second start finds version 4: no backup, no statement, no message.
    Zavri();
    m_s->Zpravy().Vymaz();
    // The bytes are taken before the second start. A backup added or rewritten by that start would
    // change the archive even though its name stays the same for the day.
    const QByteArray archiv = Precti(ArchivPredPovysenim());
    Spust();
    QCOMPARE(m_s->Zpravy().Texty(), QStringList());
    QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: %1").arg(VerzeSchematu));
    QCOMPARE(Obsah(m_s->Zalohy()), QStringList{Dnes() + QStringLiteral(".zip")});
    QVERIFY(Precti(ArchivPredPovysenim()) == archiv);
    QCOMPARE(Verze(), verzePotom);

    // the archive holds the database as it was before the upgrade
    QCOMPARE(ObsahKopie(zaznamy["kalmedo.fdb"].data), vZaloze);
}

// Shows which files the automatic backup takes: those directly in Data/ whose extension is .fdb in
// small or capital letters, hidden ones included. A longer extension such as .fdb.bak, another
// type and files in subfolders stay out.
void TestZaloha::zalohaPredPovysenimBereVsechnyFdb() {
    PripravVerzi1();
    const QString data = m_s->Data();
    // The same short text 2000 times shrinks well, so this entry is expected to be deflated. The
    // random bytes below give the opposite case, in which compression gains nothing.
    const QByteArray jina = QByteArray("jiná databáze ").repeated(2000);
    const QByteArray nahodna = NahodnaData(60000, 1899);
    QVERIFY(Zapis(data + QStringLiteral("jina.fdb"), jina));
    QVERIFY(Zapis(data + QStringLiteral("nahodna.fdb"), nahodna));
    QVERIFY(Zapis(data + QStringLiteral("VELKA.FDB"), "velka pismena"));
    QVERIFY(Zapis(data + QStringLiteral(".skryta.fdb"), "skryta"));
    QVERIFY(Zapis(data + QStringLiteral("poznamka.txt"), "jiny druh"));
    QVERIFY(Zapis(data + QStringLiteral("kalmedo.fdb.bak"), "jina pripona"));
    QVERIFY(QDir().mkpath(data + QStringLiteral("podslozka")));
    QVERIFY(Zapis(data + QStringLiteral("podslozka/vnorena.fdb"), "ve podslozce"));

    Spust();

    QCOMPARE(m_s->Zpravy().Texty(), QStringList{Povyseno});
    const auto zaznamy = PrectiZipPodleJmena(ArchivPredPovysenim());
    // The names come in byte order: the dot first, then capital letters, then small ones. That
    // puts "VELKA.FDB" before "jina.fdb".
    QCOMPARE(zaznamy.keys(),
             (QList<QByteArray>{".skryta.fdb", "VELKA.FDB", "jina.fdb", "kalmedo.fdb", "nahodna.fdb"}));
    QVERIFY(zaznamy["jina.fdb"].data == jina);
    QVERIFY(zaznamy["nahodna.fdb"].data == nahodna);
    QCOMPARE(zaznamy["VELKA.FDB"].data, QByteArray("velka pismena"));
    QCOMPARE(zaznamy["jina.fdb"].metoda, int(ZIP_CM_DEFLATE));
    // deflate would make it larger: stored as it is
    QCOMPARE(zaznamy["nahodna.fdb"].metoda, int(ZIP_CM_STORE));
    QCOMPARE(Obsah(m_s->Zalohy()), QStringList{Dnes() + QStringLiteral(".zip")}); // no temporary left
    QCOMPARE(ObsahKopie(zaznamy["kalmedo.fdb"].data), QStringLiteral("1 2020-01-02 poznamka:0"));
}

void TestZaloha::nepovedenyKrok2SeDokonciPriDalsimStartu() {
    // Without the trigger of `verze` the insert of step 2 fails (its identifier stays NULL).
    PripravVerzi1(true, {QStringLiteral("DROP TRIGGER verze")});

    Spust();

    const QList<TZprava> zpravy = m_s->Zpravy().Zpravy();
    // A failed step gives two warnings: the first names the step, the second carries the engine's
    // own error text, recognised here by the column it complains about.
    QCOMPARE(zpravy.size(), 2);
    QCOMPARE(zpravy[0].druh, QStringLiteral("W"));
    QCOMPARE(zpravy[0].titulek, QStringLiteral("Upozornění"));
    QCOMPARE(zpravy[0].text, QStringLiteral("Nepořadilo se krok: 2"));
    QCOMPARE(zpravy[1].druh, QStringLiteral("W"));
    QVERIFY2(zpravy[1].text.contains(QStringLiteral("ID_VERZE")), qPrintable(zpravy[1].text));
    // The version shown is the last one with a row in `verze`. The column of step 1 is in place,
    // but the row of version 2 was not written, so the database still counts as version 1.
    QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: 1"));
    QCOMPARE(PocetSloupcu(QStringLiteral("MERENI"), QStringLiteral("POZNAMKA")), 1); // step 1 stays
    QCOMPARE(Verze(), QStringList{QStringLiteral("1 2020-01-02")});
    // Kept for comparison with the archive after the second start. The emptiness check below
    // matters because value() also returns an empty record when the entry is missing.
    const QByteArray prvniKopie = PrectiZipPodleJmena(ArchivPredPovysenim()).value("kalmedo.fdb").data;
    QVERIFY(!prvniKopie.isEmpty());

    // The cause is mended; the next start (same day) completes the upgrade. That day's archive is
    // opened and keeps the copy made before the first attempt.
    Proved(VytvorTrigger(QStringLiteral("verze")));
    Zavri();
    m_s->Zpravy().Vymaz();
    // This start finds version 1 again although `poznamka` already exists, so step 1 has to accept
    // a column left by the earlier attempt and go on to step 2.
    Spust();

    QCOMPARE(m_s->Zpravy().Texty(), QStringList{Povyseno});
    QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: %1").arg(VerzeSchematu));
    QCOMPARE(Verze(), (QStringList{QStringLiteral("1 2020-01-02"),
                                   QStringLiteral("2 ") + QDate::currentDate().toString(Qt::ISODate),
                                   QStringLiteral("3 ") + QDate::currentDate().toString(Qt::ISODate),
                                   QStringLiteral("4 ") + QDate::currentDate().toString(Qt::ISODate),
                                   QStringLiteral("5 ") + QDate::currentDate().toString(Qt::ISODate),
                                   QStringLiteral("6 ") + QDate::currentDate().toString(Qt::ISODate)}));
    const auto zaznamy = PrectiZipPodleJmena(ArchivPredPovysenim());
    QCOMPARE(zaznamy.keys(), QList<QByteArray>{"kalmedo.fdb"});
    // The database on disk already had the new column at the second start. Had that start replaced
    // the entry, the bytes would differ and the state before the first attempt would be lost.
    QVERIFY(zaznamy["kalmedo.fdb"].data == prvniKopie);
    QCOMPARE(ObsahKopie(prvniKopie), QStringLiteral("1 2020-01-02 poznamka:0"));
}

void TestZaloha::nepovedenyKrok1() {
    // Without the table, step 1 has nothing to add the column to and fails at once, so the upgrade
    // must stop before it writes a version row.
    PripravVerzi1(true, {QStringLiteral("DROP TABLE mereni")});

    Spust();

    const QStringList texty = m_s->Zpravy().Texty();
    QCOMPARE(texty.size(), 2);
    QCOMPARE(texty[0], QStringLiteral("Nepořadilo se krok: 1"));
    QVERIFY2(texty[1].contains(QStringLiteral("MERENI")), qPrintable(texty[1]));
    QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: 1"));
    QCOMPARE(Verze(), QStringList{QStringLiteral("1 2020-01-02")}); // no row of version 2
    // The backup comes before the first step and therefore exists even though no step succeeded.
    QCOMPARE(PrectiZipPodleJmena(ArchivPredPovysenim()).keys(), QList<QByteArray>{"kalmedo.fdb"});
}

void TestZaloha::zalohuPredPovysenimNelzeZapsat_data() {
    QTest::addColumn<QString>("prekazka");
    // Two obstacles to the same archive: its folder does not exist, or a file that is no zip
    // already has the archive's name.
    QTest::newRow("chybí složka Zalohy") << QStringLiteral("slozka");
    QTest::newRow("archiv dne není zip") << QStringLiteral("archiv");
}

void TestZaloha::zalohuPredPovysenimNelzeZapsat() {
    QFETCH(QString, prekazka);
    PripravVerzi1();
    // Kept in a variable so that the test can show below that the foreign file was neither
    // overwritten nor repaired.
    const QByteArray neniZip = QByteArray("toto není zip ").repeated(40);
    if (prekazka == QLatin1String("slozka"))
        QVERIFY(QDir(m_s->Zalohy()).removeRecursively());
    else
        QVERIFY(Zapis(ArchivPredPovysenim(), neniZip));

    QStringList boxy;
    {
        // The catcher takes the message boxes of the start-up, which are a different channel from
        // the messages recorded by m_s->Zpravy(). It lives for this block, so its texts are copied
        // out before the end.
        TestPomoc::TZachytavacZprav zachytavac;
        Spust();
        boxy = zachytavac.Texty();
    }

    // No handler of the upgrade's own: the start-up's error box, and nothing of the upgrade ran.
    QCOMPARE(boxy.size(), 1);
    QVERIFY2(boxy[0].contains(Dnes() + QStringLiteral(".zip")), qPrintable(boxy[0]));
    QCOMPARE(m_s->Zpravy().Texty(), QStringList());
    QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: 1"));
    // The failed backup leaves the program disconnected. This is checked before the queries below,
    // since they open the database again.
    QVERIFY(!Databaze::JePripojeno());
    // The upgrade does not create a missing folder and does not touch a file it cannot read as an
    // archive.
    if (prekazka == QLatin1String("slozka"))
        QVERIFY(!QFileInfo::exists(m_s->Zalohy()));
    else
        QVERIFY(Precti(ArchivPredPovysenim()) == neniZip);
    // the next access opens the database again, still of version 1
    QCOMPARE(PocetSloupcu(QStringLiteral("MERENI"), QStringLiteral("POZNAMKA")), 0);
    QCOMPARE(Verze(), QStringList{QStringLiteral("1 2020-01-02")});
}

// When libzip cannot put the archive in place and cannot remove its temporary file either, that
// file ("yymmdd.zip.XXXXXX") is not left in Zalohy/; the upgrade does not run.
void TestZaloha::zalohaPredPovysenimNenechaDocasnySoubor() {
    if (!TestPomoc::TPorucha::Dostupna())
        QSKIP("the fault library is not preloaded");
    PripravVerzi1();
    // The dot at the end limits both faults to libzip's temporary name, such as
    // "240315.zip.XXXXXX". The finished archive name "240315.zip" does not contain it.
    const QByteArray docasny = (Dnes() + QStringLiteral(".zip.")).toUtf8();
    TestPomoc::TPorucha prejmenovani("rename", docasny.constData(), EIO, -1);
    // The refusal is limited to one. A further attempt to delete the file can then succeed, and
    // the folder is expected to be empty at the end.
    TestPomoc::TPorucha smazani("unlink", docasny.constData(), EACCES, 1);

    QStringList boxy;
    {
        TestPomoc::TZachytavacZprav zachytavac;
        Spust();
        boxy = zachytavac.Texty();
    }

    QCOMPARE(prejmenovani.Zasahy(), 2); // the rename, then libzip's removal of its temporary file
    QCOMPARE(boxy.size(), 1);
    QVERIFY2(boxy[0].contains(Dnes() + QStringLiteral(".zip")), qPrintable(boxy[0]));
    QCOMPARE(Obsah(m_s->Zalohy()), QStringList());
    QCOMPARE(m_s->Zpravy().Texty(), QStringList());
    QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: 1"));
}

// A write of the automatic backup that the disk does not take (write, flush, close, rename of the
// new archive) leaves the day's previous archive byte for byte as it was and the database not
// upgraded, and the message says what happened in Czech.
void TestZaloha::zalohaPredPovysenimNeprepiseArchivDne_data() {
    // `volani` is the system call made to fail, `chyba` the error number it reports and `duvod`
    // the Czech wording expected for it in the message.
    QTest::addColumn<QByteArray>("volani");
    QTest::addColumn<int>("chyba");
    QTest::addColumn<QString>("duvod");
    QTest::newRow("zápis: plný disk")
        << QByteArray("write") << ENOSPC << QStringLiteral("na disku není dost místa");
    QTest::newRow("flush: plný disk")
        << QByteArray("fsync") << ENOSPC << QStringLiteral("na disku není dost místa");
    // No wording of the reason is demanded for this error; the row checks the beginning and the
    // end of the message and that the old archive is unchanged.
    QTest::newRow("zavření") << QByteArray("close") << EIO << QString();
    QTest::newRow("přejmenování: bez oprávnění")
        << QByteArray("rename") << EACCES << QStringLiteral("chybí oprávnění k souboru nebo složce");
}

void TestZaloha::zalohaPredPovysenimNeprepiseArchivDne() {
    QFETCH(QByteArray, volani);
    QFETCH(int, chyba);
    QFETCH(QString, duvod);
    if (!TestPomoc::TPorucha::Dostupna())
        QSKIP("the fault library is not preloaded");
    PripravVerzi1();
    // A readable archive from earlier in the day, with an entry of another name. It must survive,
    // and its exact bytes are taken below before the program starts.
    QVERIFY(VytvorZip(ArchivPredPovysenim(), {{"dopoledne.fdb", "zaloha z dopoledne"}}));
    const QByteArray predchozi = Precti(ArchivPredPovysenim());

    // the new archive is built as "yymmdd.zip.XXXXXXXX.part" (and libzip's file beside it)
    QStringList boxy;
    int zasahy = 0;
    {
        // The pattern meets the archive under construction and not the finished one. The fault is
        // declared before the start and ends with this block, so the files can be read normally
        // afterwards.
        TestPomoc::TPorucha porucha(volani.constData(), ".part", chyba, -1);
        TestPomoc::TZachytavacZprav zachytavac;
        Spust();
        boxy = zachytavac.Texty();
        // Read while the fault object still exists, because it is gone after the block.
        zasahy = porucha.Zasahy();
    }

    // Shows that the chosen call was really hit. The exact number is left open because the rows
    // fail at different calls.
    QVERIFY(zasahy >= 1);
    QCOMPARE(boxy.size(), 1);
    QVERIFY2(boxy[0].startsWith(QStringLiteral("Nepodařilo se zapsat archiv %1: ")
                                    .arg(QDir::toNativeSeparators(QStringLiteral("Zalohy/") + Dnes() +
                                                                  QStringLiteral(".zip")))),
             qPrintable(boxy[0]));
    QVERIFY2(boxy[0].contains(duvod), qPrintable(boxy[0]));
    QVERIFY2(boxy[0].endsWith(QStringLiteral("Předchozí archiv zůstal beze změny.")), qPrintable(boxy[0]));
    QVERIFY(Precti(ArchivPredPovysenim()) == predchozi);
    // Besides the old archive nothing may remain, neither the unfinished ".part" file nor libzip's
    // own temporary file.
    QCOMPARE(Obsah(m_s->Zalohy()), QStringList{Dnes() + QStringLiteral(".zip")});
    QCOMPARE(m_s->Zpravy().Texty(), QStringList());
    QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: 1"));
    QCOMPARE(PocetSloupcu(QStringLiteral("MERENI"), QStringLiteral("POZNAMKA")), 0);
    QCOMPARE(Verze(), QStringList{QStringLiteral("1 2020-01-02")});
}

// The archive has taken its place but its folder cannot be flushed: the message says so (the
// archive holds the day's earlier entry and the database), and the upgrade does not run.
void TestZaloha::zalohaPredPovysenimSlozkuNelzeZapsat() {
    if (!TestPomoc::TPorucha::Dostupna())
        QSKIP("the fault library is not preloaded");
    PripravVerzi1();
    QVERIFY(VytvorZip(ArchivPredPovysenim(), {{"dopoledne.fdb", "zaloha z dopoledne"}}));

    QStringList boxy;
    {
        // The pattern ends at the folder's name, so the flush of the folder fails while the flush
        // of the archive inside it goes through. The single hit checked below confirms that.
        TestPomoc::TPorucha porucha("fsync", "/Zalohy$", ENOSPC, -1);
        TestPomoc::TZachytavacZprav zachytavac;
        Spust();
        boxy = zachytavac.Texty();
        QCOMPARE(porucha.Zasahy(), 1);
    }

    QCOMPARE(boxy.size(), 1);
    QVERIFY2(boxy[0].startsWith(QStringLiteral("Archiv %1 byl zapsán, ale zápis složky ")
                                    .arg(QDir::toNativeSeparators(QStringLiteral("Zalohy/") + Dnes() +
                                                                  QStringLiteral(".zip")))),
             qPrintable(boxy[0]));
    QVERIFY2(boxy[0].contains(QStringLiteral("na disku není dost místa")), qPrintable(boxy[0]));
    QVERIFY2(boxy[0].contains(QStringLiteral("databáze proto nebyla povýšena")), qPrintable(boxy[0]));
    // In contrast to a failed write, the new archive is already in place: the day's earlier entry
    // was carried over and the database added beside it.
    const auto zaznamy = PrectiZipPodleJmena(ArchivPredPovysenim());
    QCOMPARE(zaznamy.keys(), (QList<QByteArray>{"dopoledne.fdb", "kalmedo.fdb"}));
    QCOMPARE(zaznamy["dopoledne.fdb"].data, QByteArray("zaloha z dopoledne"));
    QCOMPARE(m_s->Zpravy().Texty(), QStringList());
    QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: 1"));
    // The upgrade waits for a backup that the disk has confirmed; with the folder not flushed the
    // schema stays at version 1.
    QCOMPARE(Verze(), QStringList{QStringLiteral("1 2020-01-02")});
}

// --- backup and restore commands -------------------------------------------------------------

void TestZaloha::zalohaAObnovaVratiDatabazi() {
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Zálohovaná Osoba', 'A')"));
    // An open child window, so that the test can see that the command closes the windows before it
    // works with the database file.
    m_h->PridejOkno(new QWidget);
    QCOMPARE(CtiRetezec(QStringLiteral("adresar_zalohy")), QStringLiteral("<chybí>"));

    // The backup: the folder dialog starts without a selection the first time.
    QByteArray zalohovana;
    // Starts as true and is overwritten when the dialog is answered. That the answer ran at all is
    // shown by `zalohovana`, which would otherwise stay empty and fail its check.
    bool odpojenoBehemZalohy = true;
    QString jmenoDialogu;
    // The answer may capture local variables by reference because trigger() returns after the
    // dialog has been answered, while they are still alive.
    m_dialogy->Pak([&](QFileDialog& dlg) {
        // Two views of the same fact: the program says that it is disconnected, and a separate
        // connection finds no other one on the file. The second would also reveal a connection
        // that the program forgot.
        odpojenoBehemZalohy = !Databaze::JePripojeno() && CizichPripojeni(m_s->CestaDB()) == 0;
        // Must stay after the probe above. Attaching a database changes counters in its file, so
        // bytes read earlier would not equal those that go into the archive.
        zalohovana = Precti(m_s->CestaDB());
        jmenoDialogu = Kopie(dlg.objectName());
        return QStringList{m_slozka};
    });
    m_h->actDatabaze_Zaloha->trigger();

    QCOMPARE(jmenoDialogu, QStringLiteral("dlgSlozka"));

    // the message names the archive on a line of its own
    QCOMPARE(m_s->Zpravy().Texty(), QStringList{QStringLiteral("Záloha úspěšně provedena\nArchiv: ") +
                                                QDir::toNativeSeparators(Archiv(m_slozka))});
    QVERIFY(odpojenoBehemZalohy);
    QVERIFY(!zalohovana.isEmpty());
    QVERIFY(m_h->MdiArea()->subWindowList().isEmpty());
    // Backup and restore differ here: the backup connects again when it is done, while the restore
    // leaves the program disconnected.
    QVERIFY(Databaze::JePripojeno()); // reconnected at the end
    QCOMPARE(Obsah(m_slozka), QStringList{QFileInfo(Archiv(m_slozka)).fileName()});
    const auto zaznamy = PrectiZipPodleJmena(Archiv(m_slozka));
    QCOMPARE(zaznamy.keys(), QList<QByteArray>{"kalmedo.fdb"});
    QVERIFY(zaznamy["kalmedo.fdb"].data == zalohovana);
    QCOMPARE(CtiRetezec(QStringLiteral("adresar_zalohy")), m_slozka);
    // The setting counts days from 30 December 1899, as Delphi dates do: 15 March 2023 is stored
    // as 45000.
    QCOMPARE(CtiDatum(QStringLiteral("datum_zalohy")),
             double(QDate(1899, 12, 30).daysTo(QDate::currentDate())));

    // The database changes after the backup ...
    Proved(QStringLiteral("DELETE FROM osoba"));
    // The person and the flag both differ from the backed-up row, so the names read after the
    // restore show clearly which database is in place.
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Pozdější Osoba', 'N')"));
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Pozdější Osoba")});
    m_s->Zpravy().Vymaz();

    // ... and the restore brings back the file as it was backed up. The open dialog starts in the
    // remembered folder.
    const auto videny = Odpovez(Archiv(m_slozka));
    // Both panels are emptied first. The texts found in them later must then have been written by
    // the restore and cannot be left from the start-up.
    m_h->sb1Panel(0)->clear();
    m_h->sb1Panel(1)->clear();
    m_h->actDatabaze_Obnova->trigger();

    QCOMPARE(videny->jmenoObjektu, QStringLiteral("dlgOtevrit"));
    QCOMPARE(videny->slozka, m_slozka);
    const QList<TZprava> zpravy = m_s->Zpravy().Zpravy();
    QCOMPARE(m_s->Zpravy().Texty(),
             (QStringList{QStringLiteral("Databáze byla úspěšně obnovena."), OtazkaRestart}));
    QCOMPARE(zpravy[1].druh, QStringLiteral("Q"));
    QCOMPARE(zpravy[1].tlacitko1, QStringLiteral("&Ano"));
    QCOMPARE(zpravy[1].tlacitko2, QStringLiteral("&Ne"));
    QVERIFY(!Databaze::JePripojeno()); // the restore does not reconnect
    // The previous database, set aside as kalmedo.tmp during the command, is deleted after a
    // success.
    QCOMPARE(Obsah(m_s->Data()), QStringList{QStringLiteral("kalmedo.fdb")});
    // Compared before a query connects to the file again, since a further connection changes more
    // of the counters that JeObnovena() tolerates.
    QVERIFY(JeObnovena(zalohovana));
    // the status bar shows the versions again, the database's read from the restored file
    QVERIFY(m_h->sb1Panel(0)->text().startsWith(QStringLiteral("v. ")));
    // The version is waited for with running events, because the panel need not be filled yet when
    // the command returns.
    QTRY_COMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: %1").arg(VerzeSchematu));
    QVERIFY(Zpravy::MaDialog()); // "&Ne" by default: the program goes on
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Zálohovaná Osoba")});
    // the restore writes no setting
    QCOMPARE(CtiRetezec(QStringLiteral("adresar_zalohy")), m_slozka);
}

// "Vytvoření databáze" first copies the database it deletes into an archive of Zalohy/ that the
// restore command finds under its usual filter and brings back.
void TestZaloha::vytvoreniZalohujePredchoziDatabazi() {
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Před vytvořením', 'A')"));
    // The bytes are taken disconnected, which makes an exact comparison with the archive possible.
    // The command that follows must archive the file in this very state.
    const QByteArray puvodni = DatabazeOdpojena();
    m_s->Zpravy().Vymaz();
    // The answer 6 is "&Ano" to the question whether the existing database may be deleted. It has
    // to be queued before the command asks.
    m_s->Zpravy().ZaradOdpoved(6);
    m_h->actDatabaze_VytvoreniExecute();
    // The first message is the question, examined separately below, so mid(1) leaves what was
    // reported after the answer.
    QCOMPARE(m_s->Zpravy().Texty().mid(1), QStringList{QStringLiteral("Databáze úspěšně vytvořena.")});
    QVERIFY(m_s->Zpravy().Texty().at(0).endsWith(
        QStringLiteral("\nJejí kopie se před vymazáním uloží do složky %1.")
            .arg(QDir::toNativeSeparators(QDir(m_s->Zalohy()).absolutePath()))));
    QVERIFY(Osoby().isEmpty());

    const QStringList archivy = QDir(m_s->Zalohy()).entryList({QStringLiteral("*.zip")}, QDir::Files);
    QCOMPARE(archivy.size(), 1);
    // The name carries the date and six more digits, for example
    // "kalmedo-pred-vytvorenim-240315-101530.zip". It differs from the archive of an upgrade made
    // on the same day.
    QVERIFY2(QRegularExpression(QStringLiteral("^kalmedo-pred-vytvorenim-%1-\\d{6}\\.zip$").arg(Dnes()))
                 .match(archivy.at(0))
                 .hasMatch(),
             qPrintable(archivy.at(0)));
    const QString archiv = m_s->Zalohy() + archivy.at(0);
    const auto zaznamy = PrectiZipPodleJmena(archiv);
    QCOMPARE(zaznamy.keys(), QList<QByteArray>{"kalmedo.fdb"});
    QVERIFY(zaznamy["kalmedo.fdb"].data == puvodni);
    // The archive holds the same data as the database, so neither the group nor others may read
    // it.
    QCOMPARE(QFile::permissions(archiv) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    m_s->Zpravy().Vymaz();
    // No filter is selected here, so the archive is chosen under the one the dialog starts with.
    Odpovez(archiv);
    m_h->actDatabaze_Obnova->trigger();
    QCOMPARE(m_s->Zpravy().Texty(),
             (QStringList{QStringLiteral("Databáze byla úspěšně obnovena."), OtazkaRestart}));
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Před vytvořením")});
}

// A backup that cannot be written stops the command before anything is deleted.
void TestZaloha::vytvoreniBezZalohyNevymaze() {
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Zůstane', 'A')"));
    // a file in place of the backup folder
    QVERIFY(QDir(m_s->Zalohy()).removeRecursively());
    // absolutePath() drops the slash at the end, which lets a file be created under the folder's
    // name. Creating the folder or an archive in it then fails.
    QVERIFY(Zapis(QDir(m_s->Zalohy()).absolutePath(), "není složka"));
    m_s->Zpravy().Vymaz();
    m_s->Zpravy().ZaradOdpoved(6);
    m_h->actDatabaze_VytvoreniExecute();
    const QStringList texty = m_s->Zpravy().Texty();
    // The question, the announcement that nothing was deleted and the reason, in this order.
    QCOMPARE(texty.size(), 3);
    QCOMPARE(texty.at(1),
             QStringLiteral("Nepodařilo se zálohovat původní databázi. Databáze nebyla vymazána."));
    QVERIFY(!texty.at(2).isEmpty());
    // The wait cursor must be taken back on the failing path too, or the program would keep
    // showing it.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Zůstane")});
}

void TestZaloha::neprovedenaZalohaNicNemeni_data() {
    QTest::addColumn<bool>("zrusit");
    QTest::addColumn<bool>("plnyDisk");
    // the reason follows the message; a cancel is no failure and tells none
    QTest::addColumn<QString>("duvod");
    // A cancel ends with the one message. The other rows expect a second one with the reason, and
    // only a full disk fixes its wording.
    QTest::newRow("zrušená") << true << false << QString();
    QTest::newRow("archiv nelze zapsat") << false << false << QStringLiteral("Důvod: ");
    QTest::newRow("plný disk") << false << true << QStringLiteral("Důvod: na disku není dost místa");
}

void TestZaloha::neprovedenaZalohaNicNemeni() {
    QFETCH(bool, zrusit);
    QFETCH(bool, plnyDisk);
    QFETCH(QString, duvod);
    if (plnyDisk && !TestPomoc::TPorucha::Dostupna())
        QSKIP("the fault library is not preloaded");
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Osoba', 'A')"));
    // Both settings get known values first. A backup that was not made must leave them alone, or
    // the program would report a backup date for which no archive exists.
    QVERIFY(Nastaveni::ZapisRetezec(QStringLiteral("adresar_zalohy"), m_slozka));
    QVERIFY(Nastaveni::ZapisDatum(QStringLiteral("datum_zalohy"), 45000.0));
    if (!zrusit && !plnyDisk) // a folder in the archive's place: the archive cannot be written
        QVERIFY(QDir().mkpath(Archiv(m_slozka)));
    // Optional, because one row alone needs the fault. It is set after the database and the
    // settings have been written, so the preparation is not affected.
    std::optional<TestPomoc::TPorucha> porucha;
    if (plnyDisk)
        porucha.emplace("write", ".part", ENOSPC, -1);
    // Taken after the obstacle has been created, so the folder standing in the archive's place is
    // part of the expected content.
    const QStringList obsahPredtim = Obsah(m_slozka);
    m_h->PridejOkno(new QWidget);

    const auto videny = Odpovez(zrusit ? QString() : m_slozka);
    m_h->actDatabaze_Zaloha->trigger();

    QVERIFY(videny->zobrazen);
    QVERIFY(!porucha || porucha->Zasahy() >= 1);
    // The fault ends here, before the checks below read the settings and the database again.
    porucha.reset();
    QCOMPARE(videny->slozka, m_slozka); // started in the remembered folder
    const QStringList texty = m_s->Zpravy().Texty();
    QCOMPARE(texty.value(0), QStringLiteral("Záloha nebyla provedena."));
    QCOMPARE(m_s->Zpravy().Zpravy()[0].druh, QStringLiteral("I"));
    if (duvod.isEmpty()) {
        QCOMPARE(texty, QStringList{QStringLiteral("Záloha nebyla provedena.")});
    } else {
        QCOMPARE(texty.size(), 2);
        QCOMPARE(m_s->Zpravy().Zpravy()[1].druh, QStringLiteral("W"));
        QVERIFY2(texty[1].startsWith(duvod), qPrintable(texty[1]));
    }
    QCOMPARE(CtiRetezec(QStringLiteral("adresar_zalohy")), m_slozka);
    QCOMPARE(CtiDatum(QStringLiteral("datum_zalohy")), 45000.0);
    QCOMPARE(Obsah(m_slozka), obsahPredtim);
    // The windows are closed and the connection is restored even when no archive was made, so the
    // program can go on working with the old data.
    QVERIFY(m_h->MdiArea()->subWindowList().isEmpty());
    QVERIFY(Databaze::JePripojeno());
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Osoba")});
}

void TestZaloha::neprovedenaObnovaVratiDatabazi_data() {
    QTest::addColumn<QString>("archiv");
    // the reason after the message; a cancel is no failure and tells none
    QTest::addColumn<QString>("duvod");
    QTest::newRow("zrušená") << QString() << QString();
    QTest::newRow("jen jiné soubory")
        << QStringLiteral("jine") << QStringLiteral("Důvod: soubor není databáze tohoto programu");
    const QString poskozeny = QStringLiteral("Důvod: archiv je poškozený nebo to není archiv zip");
    QTest::newRow("prázdný soubor") << QStringLiteral("prazdny") << poskozeny;
    QTest::newRow("není zip") << QStringLiteral("nezip") << poskozeny;
    QTest::newRow("useknutý archiv") << QStringLiteral("useknuty") << poskozeny;
    // a database the disk does not confirm (its flush fails) is no restore
    QTest::newRow("zápis na disk selže") << QStringLiteral("flush") << QStringLiteral("Důvod: ");
    QTest::newRow("plný disk") << QStringLiteral("plny") << QStringLiteral("Důvod: na disku není dost místa");
}

void TestZaloha::neprovedenaObnovaVratiDatabazi() {
    QFETCH(QString, archiv);
    QFETCH(QString, duvod);
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Stávající Osoba', 'A')"));
    QVERIFY(Nastaveni::ZapisRetezec(QStringLiteral("adresar_zalohy"), m_slozka));
    QVERIFY(Nastaveni::ZapisDatum(QStringLiteral("datum_zalohy"), 45000.0));
    // The exact state to which a failed or cancelled restore has to return. It also serves as the
    // good content of the archives that fail for another reason.
    const QByteArray predtim = DatabazeOdpojena();

    const QString cesta = Archiv(m_slozka);
    const QByteArray db = QByteArray("databaze v archivu ").repeated(300);
    // Names that merely resemble the database: a longer extension, a folder and a prefix. The
    // entry must match the whole file name, so none of them may be restored.
    if (archiv == QLatin1String("jine")) {
        QVERIFY(VytvorZip(cesta,
                          {{"kalmedo.fdb.txt", db}, {"kalmedo/", {}, ZIP_CM_STORE}, {"xkalmedo.fdb", db}}));
    } else if (archiv == QLatin1String("prazdny")) {
        QVERIFY(Zapis(cesta, QByteArray()));
    } else if (archiv == QLatin1String("nezip")) {
        QVERIFY(Zapis(cesta, QByteArray("Toto není zip, jen text.").repeated(50)));
    } else if (archiv == QLatin1String("useknuty")) {
        QVERIFY(VytvorZip(cesta, {{"kalmedo.fdb", predtim}}));
        // The directory of a zip lies at its end. Half of the file therefore has the data of the
        // entry but not the directory needed to find it.
        const QByteArray cely = Precti(cesta);
        QVERIFY(Zapis(cesta, cely.left(cely.size() / 2)));
    } else if (archiv == QLatin1String("flush") || archiv == QLatin1String("plny")) {
        if (!TestPomoc::TPorucha::Dostupna())
            QSKIP("the fault library is not preloaded");
        // The archive itself is good, so the failure can come only from the fault placed on
        // writing the restored file.
        QVERIFY(VytvorZip(cesta, {{"kalmedo.fdb", predtim}}));
    }
    // the restored file is written as "kalmedo.fdb.XXXXXXXX.part" until it takes its place
    std::optional<TestPomoc::TPorucha> porucha;
    // The dot at the end of the pattern keeps the finished "kalmedo.fdb" out; what fails is the
    // temporary file beside it.
    if (archiv == QLatin1String("flush"))
        porucha.emplace("fsync", "kalmedo.fdb.", EIO, -1);
    else if (archiv == QLatin1String("plny"))
        porucha.emplace("write", "kalmedo.fdb.", ENOSPC, -1);

    bool odlozena = false;
    auto videny = std::make_shared<VidenyDialog>();
    // An answer of its own instead of Odpovez(), because the state of the files has to be examined
    // while the dialog is open. The copied `videny` is used below as in the other tests.
    m_dialogy->Pak([&, videny](QFileDialog& dlg) {
        // while the dialog is open the previous database waits aside
        odlozena = !QFileInfo::exists(m_s->CestaDB()) && Precti(Docasna()) == predtim;
        videny->zobrazen = true;
        videny->slozka = Kopie(dlg.directory().absolutePath());
        return archiv.isEmpty() ? QStringList() : QStringList{cesta};
    });
    m_h->actDatabaze_Obnova->trigger();

    QVERIFY(videny->zobrazen);
    QVERIFY(odlozena);
    QVERIFY(!porucha || porucha->Zasahy() >= 1);
    QCOMPARE(videny->slozka, m_slozka);
    // no restart question follows
    const QStringList texty = m_s->Zpravy().Texty();
    QCOMPARE(texty.value(0), QStringLiteral("Obnova nebyla provedena."));
    QCOMPARE(m_s->Zpravy().Zpravy()[0].druh, QStringLiteral("I"));
    if (duvod.isEmpty()) {
        QCOMPARE(texty, QStringList{QStringLiteral("Obnova nebyla provedena.")});
    } else {
        QCOMPARE(texty.size(), 2);
        QCOMPARE(m_s->Zpravy().Zpravy()[1].druh, QStringLiteral("W"));
        QVERIFY2(texty[1].startsWith(duvod), qPrintable(texty[1]));
    }
    // The old database has its name back and neither kalmedo.tmp nor an unfinished ".part" file is
    // left beside it.
    QCOMPARE(Obsah(m_s->Data()), QStringList{QStringLiteral("kalmedo.fdb")});
    QVERIFY(Precti(m_s->CestaDB()) == predtim);
    QCOMPARE(CtiRetezec(QStringLiteral("adresar_zalohy")), m_slozka);
    QCOMPARE(CtiDatum(QStringLiteral("datum_zalohy")), 45000.0);
    // After a restore that was not made the program stays disconnected as well. The query below
    // then connects to the returned database.
    QVERIFY(!Databaze::JePripojeno());
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Stávající Osoba")});
}

void TestZaloha::obnovaNajdeZaznamDatabaze_data() {
    QTest::addColumn<QByteArray>("jmeno");
    QTest::addColumn<QString>("archiv");
    QTest::addColumn<int>("filtr");
    // The entry is found whatever the case of its letters and, in the next row, inside a folder of
    // the archive. -1 leaves the dialog's filter as it is.
    QTest::newRow("velká písmena") << QByteArray("KALMEDO.FDB") << QStringLiteral("kalmedo240315.zip") << -1;
    QTest::newRow("ve složce archivu")
        << QByteArray("dir/kalmedo.fdb") << QStringLiteral("kalmedo240315.zip") << -1;
    // the archive of the automatic backup, chosen under the second filter (all files)
    QTest::newRow("archiv před povýšením") << QByteArray("kalmedo.fdb") << QStringLiteral("240315.zip") << 1;
}

void TestZaloha::obnovaNajdeZaznamDatabaze() {
    QFETCH(QByteArray, jmeno);
    QFETCH(QString, archiv);
    QFETCH(int, filtr);
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Ze zálohy', 'A')"));
    const QByteArray zeZalohy = DatabazeOdpojena();
    // The current database is made to differ from the one saved above, so finding "Ze zálohy" at
    // the end proves that the restore took place.
    Proved(QStringLiteral("DELETE FROM osoba"));
    const QString cesta = m_slozka + u'/' + archiv;
    // The text file comes first in the archive, so taking simply the first entry would fail.
    QVERIFY(VytvorZip(cesta, {{"navod.txt", "jiny soubor"}, {jmeno, zeZalohy}}));

    Odpovez(cesta, filtr);
    m_h->actDatabaze_Obnova->trigger();

    QCOMPARE(m_s->Zpravy().Texty(),
             (QStringList{QStringLiteral("Databáze byla úspěšně obnovena."), OtazkaRestart}));
    QCOMPARE(Obsah(m_s->Data()), QStringList{QStringLiteral("kalmedo.fdb")});
    QVERIFY(JeObnovena(zeZalohy));
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Ze zálohy")});
}

void TestZaloha::docasnySouborVCesteNicNezmeni() {
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Stávající Osoba', 'A')"));
    const QByteArray databaze = DatabazeOdpojena();
    const QByteArray stara = "docasny soubor z drivejska";
    // The restore needs this name for the previous database. A file left there may be somebody's
    // last copy, so it has to be neither overwritten nor deleted.
    QVERIFY(Zapis(Docasna(), stara));
    QVERIFY(VytvorZip(Archiv(m_slozka), {{"kalmedo.fdb", "ze zalohy"}}));

    // The answer is queued although no dialog should come; the shared record shows whether one
    // did.
    const auto videny = Odpovez(Archiv(m_slozka));
    m_h->actDatabaze_Obnova->trigger();

    // Nothing is extracted: no dialog, the warning with the detail, then the restart question.
    QVERIFY(!videny->zobrazen);
    const QList<TZprava> zpravy = m_s->Zpravy().Zpravy();
    QCOMPARE(zpravy.size(), 3);
    QCOMPARE(zpravy[0].druh, QStringLiteral("W"));
    QCOMPARE(zpravy[0].text, QStringLiteral("Nepodařilo se přejmenovat DB na dočasnou."));
    QCOMPARE(zpravy[1].druh, QStringLiteral("W"));
    QCOMPARE(zpravy[1].titulek, QStringLiteral("Upozornění"));
    // the detail names the file in the way and what to do with it
    QVERIFY2(zpravy[1].text.contains(QDir::toNativeSeparators(Docasna())), qPrintable(zpravy[1].text));
    QVERIFY2(zpravy[1].text.contains(QStringLiteral("přesuňte ho jinam a obnovu spusťte znovu")),
             qPrintable(zpravy[1].text));
    QCOMPARE(zpravy[2].text, OtazkaRestart);
    QCOMPARE(Obsah(m_s->Data()), (QStringList{QStringLiteral("kalmedo.fdb"), QStringLiteral("kalmedo.tmp")}));
    // Nothing was moved, so the database keeps its name and its bytes, and the file in the way is
    // unchanged too.
    QVERIFY(Precti(m_s->CestaDB()) == databaze);
    QCOMPARE(Precti(Docasna()), stara);
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Stávající Osoba")});
}

// The restored file must be a database the engine attaches and reads; anything else leaves the
// previous database as it was and tells why.
void TestZaloha::obnovaOveriObnovenySoubor_data() {
    // `obsah` selects how the archived file is made, `obnovena` says whether the restore has to
    // accept it.
    QTest::addColumn<QString>("obsah");
    QTest::addColumn<bool>("obnovena");
    QTest::newRow("textový soubor") << QStringLiteral("text") << false;
    QTest::newRow("useknutá kopie databáze") << QStringLiteral("useknuta") << false;
    QTest::newRow("platná databáze") << QStringLiteral("platna") << true;
    // an older schema restores and is upgraded at the next start
    QTest::newRow("platná databáze verze 1") << QStringLiteral("verze1") << true;
    // a database of another program that has a table VERZE too
    QTest::newRow("cizí databáze s tabulkou VERZE") << QStringLiteral("cizi") << false;
    QTest::newRow("novější verze schématu") << QStringLiteral("novejsi") << false;
}

void TestZaloha::obnovaOveriObnovenySoubor() {
    QFETCH(QString, obsah);
    QFETCH(bool, obnovena);
    const QString vlozOsobu = QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Ze zálohy', 'A')");
    QByteArray vArchivu;
    if (obsah == QLatin1String("verze1")) {
        // The helper has closed the program by the time it returns, so the next line can read the
        // file directly.
        PripravVerzi1(true, {vlozOsobu});
        vArchivu = Precti(m_s->CestaDB());
    } else if (obsah == QLatin1String("cizi")) {
        // The program is not running in this branch. The test makes the foreign database itself
        // with the program's functions, after any file in its place has been removed.
        Databaze::Odpoj();
        QVERIFY(QFile::remove(m_s->CestaDB()) || !QFile::exists(m_s->CestaDB()));
        const Databaze::TParametry spojeni{m_s->CestaSpojeni(), QStringLiteral("sysdba"), m_s->HesloDB()};
        Databaze::Nastav(spojeni);
        VytvorSouborDatabaze(spojeni.Cesta, spojeni.Uzivatel, spojeni.Heslo);
        // The tables VERZE and OSOBA exist, KARTA does not. The version 2 stored below is one the
        // program knows, so the refusal has to come from the missing table.
        Proved(QStringLiteral("CREATE TABLE verze (id_verze integer not null, verze integer not null, "
                              "PRIMARY KEY(id_verze))"));
        Proved(QStringLiteral("CREATE TABLE osoba (id_osoba integer not null, jmeno varchar(80))"));
        Proved(QStringLiteral("INSERT INTO verze (id_verze, verze) VALUES (1, 2)"));
        vArchivu = DatabazeOdpojena();
    } else {
        m_s->PripravDatabazi();
        Spust();
        Proved(vlozOsobu);
        // A row one higher than VerzeSchematu: if the program knows version 6, the database claims
        // 7. The schema itself is unchanged, so the row alone must lead to the refusal.
        if (obsah == QLatin1String("novejsi"))
            Proved(QStringLiteral("INSERT INTO verze (verze, datum) VALUES (%1, CURRENT_DATE)")
                       .arg(VerzeSchematu + 1));
        vArchivu = DatabazeOdpojena();
        Zavri();
    }
    if (obsah == QLatin1String("text"))
        vArchivu = QByteArray("Toto je textový soubor, žádná databáze.\n").repeated(200);
    else if (obsah == QLatin1String("useknuta"))
        vArchivu = vArchivu.left(vArchivu.size() / 2);
    QVERIFY(VytvorZip(Archiv(m_slozka), {{"kalmedo.fdb", vArchivu}}));

    // The program gets a fresh database with another person in it. The archive was finished before
    // this, so the two contents cannot be mixed up.
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Stávající Osoba', 'A')"));
    const QByteArray predtim = DatabazeOdpojena();
    m_s->Zpravy().Vymaz();

    Odpovez(Archiv(m_slozka));
    m_h->actDatabaze_Obnova->trigger();

    QCOMPARE(Obsah(m_s->Data()), QStringList{QStringLiteral("kalmedo.fdb")});
    // Holds for both outcomes: the check of the restored file has to release its connection,
    // whether it accepted the file or not.
    QVERIFY(!Databaze::JePripojeno());
    if (!obnovena) {
        // no restart question: nothing was restored
        const QList<TZprava> zpravy = m_s->Zpravy().Zpravy();
        QCOMPARE(zpravy.size(), 2);
        QCOMPARE(zpravy[0].druh, QStringLiteral("I"));
        QCOMPARE(zpravy[0].text, QStringLiteral("Obnova nebyla provedena."));
        QCOMPARE(zpravy[1].druh, QStringLiteral("W"));
        QCOMPARE(zpravy[1].titulek, QStringLiteral("Upozornění"));
        // The message names the place the database would have taken, not the temporary name under
        // which the file was examined.
        QVERIFY2(zpravy[1].text.startsWith(QStringLiteral("Soubor %1 z archivu není použitelná databáze: ")
                                               .arg(QDir::toNativeSeparators(m_s->CestaDB()))),
                 qPrintable(zpravy[1].text));
        if (obsah == QLatin1String("cizi"))
            QVERIFY2(zpravy[1].text.contains(
                         QStringLiteral("není to databáze tohoto programu (chybí tabulka KARTA)")),
                     qPrintable(zpravy[1].text));
        if (obsah == QLatin1String("novejsi"))
            QVERIFY2(
                zpravy[1].text.contains(QStringLiteral("databáze má verzi schématu %1, tento program zná "
                                                       "nejvýše verzi %2")
                                            .arg(VerzeSchematu + 1)
                                            .arg(VerzeSchematu)),
                qPrintable(zpravy[1].text));
        // The bytes are compared before the query, since connecting would already change the file.
        QVERIFY(Precti(m_s->CestaDB()) == predtim);
        QCOMPARE(Osoby(), QStringList{QStringLiteral("Stávající Osoba")});
        return;
    }
    QCOMPARE(m_s->Zpravy().Texty(),
             (QStringList{QStringLiteral("Databáze byla úspěšně obnovena."), OtazkaRestart}));
    QVERIFY(JeObnovena(vArchivu));
    // The person can be read from a version 1 database too: the restore does not upgrade it. That
    // happens at the next start, which the following block runs.
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Ze zálohy")});
    if (obsah == QLatin1String("verze1")) {
        Zavri();
        m_s->Zpravy().Vymaz();
        Spust();
        QCOMPARE(m_s->Zpravy().Texty(), QStringList{Povyseno});
        QCOMPARE(m_h->sb1Panel(1)->text(), QStringLiteral("v. DB: %1").arg(VerzeSchematu));
        QCOMPARE(Osoby(), QStringList{QStringLiteral("Ze zálohy")});
    }
}

// The restored database is as private as the one it replaces; without one it is the owner's only.
void TestZaloha::obnovaPrevezmeOpravneni_data() {
    QTest::addColumn<bool>("predchozi");
    QTest::addColumn<int>("prava");
    QTest::addColumn<int>("obnovena");
    // In Qt's flags the owner's read and write rights are 0x6000, and the group's read right adds
    // 0x0040, giving 0x6040 for the second row.
    const int vlastnik = int(QFile::ReadOwner | QFile::WriteOwner);
    const int skupina = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QTest::newRow("předchozí jen pro vlastníka") << true << vlastnik << vlastnik;
    QTest::newRow("předchozí čitelná skupinou") << true << skupina << skupina;
    QTest::newRow("bez předchozí databáze") << false << 0 << vlastnik;
}

void TestZaloha::obnovaPrevezmeOpravneni() {
    QFETCH(bool, predchozi);
    QFETCH(int, prava);
    QFETCH(int, obnovena);
    // The mask leaves out the flags Qt reports for the current user. They depend on who runs the
    // test and would make the comparison with the owner's flags fail.
    const QFile::Permissions maska = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    m_s->PripravDatabazi();
    // Read before the program starts, so nobody is connected to the file yet.
    const QByteArray zeZalohy = Precti(m_s->CestaDB());
    QVERIFY(VytvorZip(Archiv(m_slozka), {{"kalmedo.fdb", zeZalohy}}));
    if (predchozi)
        QVERIFY(QFile::setPermissions(m_s->CestaDB(), QFile::Permissions(prava)));
    else
        QVERIFY(QFile::remove(m_s->CestaDB()));
    Spust();
    // Clears what the start-up reported. In the row without a database that includes the message
    // that none was found.
    m_s->Zpravy().Vymaz();

    Odpovez(Archiv(m_slozka));
    m_h->actDatabaze_Obnova->trigger();

    QCOMPARE(m_s->Zpravy().Texty(),
             (QStringList{QStringLiteral("Databáze byla úspěšně obnovena."), OtazkaRestart}));
    QCOMPARE(int(QFile::permissions(m_s->CestaDB()) & maska), obnovena);
}

// The previous database that cannot be deleted after a restore is named, and stays whole.
void TestZaloha::predchoziDatabaziNelzeSmazat() {
    if (!TestPomoc::TPorucha::Dostupna())
        QSKIP("the fault library is not preloaded");
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Ze zálohy', 'A')"));
    const QByteArray zeZalohy = DatabazeOdpojena();
    QVERIFY(VytvorZip(Archiv(m_slozka), {{"kalmedo.fdb", zeZalohy}}));
    Proved(QStringLiteral("DELETE FROM osoba"));
    const QByteArray predtim = DatabazeOdpojena();
    m_s->Zpravy().Vymaz();

    // Only the deletion of the set-aside database fails. The restore itself has succeeded by then
    // and must be reported as such.
    TestPomoc::TPorucha porucha("unlink", "kalmedo.tmp", EACCES);
    Odpovez(Archiv(m_slozka));
    m_h->actDatabaze_Obnova->trigger();

    QCOMPARE(porucha.Zasahy(), 1);
    const QList<TZprava> zpravy = m_s->Zpravy().Zpravy();
    // Success, then the name of the file left behind, then the system's reason, and finally the
    // question about a restart.
    QCOMPARE(m_s->Zpravy().Texty().size(), 4);
    QCOMPARE(zpravy[0].text, QStringLiteral("Databáze byla úspěšně obnovena."));
    QCOMPARE(zpravy[1].druh, QStringLiteral("W"));
    QCOMPARE(zpravy[1].text, QStringLiteral("Předchozí databázi se nepodařilo smazat, zůstala v souboru %1. "
                                            "Před další obnovou ji přesuňte jinam.")
                                 .arg(QDir::toNativeSeparators(Docasna())));
    QCOMPARE(zpravy[2].druh, QStringLiteral("W"));
    QVERIFY2(zpravy[2].text.contains(QDir::toNativeSeparators(Docasna())), qPrintable(zpravy[2].text));
    QCOMPARE(zpravy[3].text, OtazkaRestart);
    QCOMPARE(Obsah(m_s->Data()), (QStringList{QStringLiteral("kalmedo.fdb"), QStringLiteral("kalmedo.tmp")}));
    // The remaining file is the complete state before the restore, with the person already
    // deleted, and not the content of the archive.
    QVERIFY(Precti(Docasna()) == predtim);
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Ze zálohy")});
}

// Putting the previous database back is a rename and nothing else: when it fails, the previous
// database stays whole under the name the message gives, and nothing else takes its place.
void TestZaloha::predchoziDatabaziNelzeVratit_data() {
    QTest::addColumn<bool>("zrusit");
    QTest::newRow("zrušená obnova") << true;
    QTest::newRow("archiv bez použitelné databáze") << false;
}

void TestZaloha::predchoziDatabaziNelzeVratit() {
    QFETCH(bool, zrusit);
    if (!TestPomoc::TPorucha::Dostupna())
        QSKIP("the fault library is not preloaded");
    // The archive opens normally but its entry is no database. The second row thus fails at the
    // check of the file, after the dialog, while the first row is cancelled in it.
    QVERIFY(VytvorZip(Archiv(m_slozka), {{"kalmedo.fdb", QByteArray("žádná databáze").repeated(500)}}));
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Stávající Osoba', 'A')"));
    const QByteArray predtim = DatabazeOdpojena();
    m_s->Zpravy().Vymaz();

    // The database has been moved aside when the dialog opens; from then on renames of it fail.
    std::unique_ptr<TestPomoc::TPorucha> porucha;
    m_dialogy->Pak([&](QFileDialog&) {
        // Created inside the answer, because the same pattern set earlier would hit the rename
        // that moves the database aside, and the command would stop before the dialog.
        porucha = std::make_unique<TestPomoc::TPorucha>("rename", "kalmedo.tmp", EIO, -1);
        return zrusit ? QStringList() : QStringList{Archiv(m_slozka)};
    });
    m_h->actDatabaze_Obnova->trigger();

    QVERIFY(porucha);
    // One hit means one attempt to put the database back, with no second try and no copying in its
    // place.
    QCOMPARE(porucha->Zasahy(), 1);
    // The fault would otherwise also hit the rename the test does itself at the end.
    porucha.reset();
    // no restart question
    const QList<TZprava> zpravy = m_s->Zpravy().Zpravy();
    QCOMPARE(zpravy.size(), 2);
    QCOMPARE(zpravy[0].druh, QStringLiteral("W"));
    QCOMPARE(zpravy[0].text,
             QStringLiteral("Obnova nebyla provedena. Předchozí databáze zůstala v souboru %1.")
                 .arg(QDir::toNativeSeparators(Docasna())));
    QCOMPARE(zpravy[1].druh, QStringLiteral("W"));
    QVERIFY2(zpravy[1].text.contains(QDir::toNativeSeparators(Docasna())), qPrintable(zpravy[1].text));
    // neither an empty nor the unusable file in the database's place
    QCOMPARE(Obsah(m_s->Data()), QStringList{QStringLiteral("kalmedo.tmp")});
    // The previous database is complete under the temporary name, so renaming it by hand, as done
    // below, is a full repair.
    QVERIFY(Precti(Docasna()) == predtim);

    // What the message says is enough to get the database back.
    QVERIFY(QFile::rename(Docasna(), m_s->CestaDB()));
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Stávající Osoba")});
}

void TestZaloha::obnovaBezDatabazeJiVytvori() {
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Ze zálohy', 'A')"));
    const QByteArray zeZalohy = DatabazeOdpojena();
    QVERIFY(VytvorZip(Archiv(m_slozka), {{"kalmedo.fdb", zeZalohy}}));
    // The program is closed before its file is removed, so that no connection still holds it. The
    // next start then finds no database and says so.
    Zavri();
    QVERIFY(QFile::remove(m_s->CestaDB()));
    m_s->Zpravy().Vymaz();
    Spust();
    QCOMPARE(m_s->Zpravy().Texty(),
             QStringList{QStringLiteral("Nebyla nalezena databáze. Proveďte vytvoření "
                                        "nové nebo obnovu DB ze zálohy (Menu Servis).")});
    m_s->Zpravy().Vymaz();

    // There is no previous database to set aside in this case, and the restored file simply takes
    // the free name.
    Odpovez(Archiv(m_slozka));
    m_h->actDatabaze_Obnova->trigger();

    QCOMPARE(m_s->Zpravy().Texty(),
             (QStringList{QStringLiteral("Databáze byla úspěšně obnovena."), OtazkaRestart}));
    QCOMPARE(Obsah(m_s->Data()), QStringList{QStringLiteral("kalmedo.fdb")});
    QVERIFY(JeObnovena(zeZalohy));
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Ze zálohy")});
}

// Without a database file: a backup is not made and nothing tries to reconnect; a restore never
// turns a ".tmp" left by an earlier run into the database, nor deletes it.
void TestZaloha::bezDatabaze_data() {
    // `texty` lists all messages of the command. `zArchivu` says whether the dialog gets an
    // archive or a cancel.
    QTest::addColumn<QString>("prikaz");
    QTest::addColumn<bool>("zArchivu");
    QTest::addColumn<QStringList>("texty");
    QTest::newRow("backup") << "zaloha" << false << QStringList{QStringLiteral("Záloha nebyla provedena.")};
    QTest::newRow("restore cancelled")
        << "obnova" << false << QStringList{QStringLiteral("Obnova nebyla provedena.")};
    QTest::newRow("restore") << "obnova" << true
                             << QStringList{QStringLiteral("Databáze byla úspěšně obnovena."), OtazkaRestart};
}

void TestZaloha::bezDatabaze() {
    QFETCH(QString, prikaz);
    QFETCH(bool, zArchivu);
    QFETCH(QStringList, texty);
    // a real database in the archive, none in Data/
    m_s->PripravDatabazi();
    const QByteArray zeZalohy = Precti(m_s->CestaDB());
    QVERIFY(QFile::remove(m_s->CestaDB()));
    const QByteArray stara = "docasny soubor z drivejska";
    // A leftover of an earlier run under the temporary name. With no database to set aside, the
    // command has no need of that name and must leave the file alone.
    QVERIFY(Zapis(Docasna(), stara));
    QVERIFY(VytvorZip(Archiv(m_slozka), {{"kalmedo.fdb", zeZalohy}}));
    Spust();
    m_s->Zpravy().Vymaz();
    // Lives until the end of the test and catches message boxes. An attempt to connect to the
    // missing file would show up as an error box here.
    TestPomoc::TZachytavacZprav boxy;

    Odpovez(zArchivu ? Archiv(m_slozka) : QString());
    (prikaz == QLatin1String("zaloha") ? m_h->actDatabaze_Zaloha : m_h->actDatabaze_Obnova)->trigger();

    QCOMPARE(m_s->Zpravy().Texty(), texty);
    QCOMPARE(boxy.Texty(), QStringList());
    QVERIFY(!Databaze::JePripojeno());
    QCOMPARE(Precti(Docasna()), stara);
    QCOMPARE(Obsah(m_s->Data()),
             zArchivu ? (QStringList{QStringLiteral("kalmedo.fdb"), QStringLiteral("kalmedo.tmp")})
                      : QStringList{QStringLiteral("kalmedo.tmp")});
    if (zArchivu) {
        QVERIFY(JeObnovena(zeZalohy));
        // The archived database was fresh and had no people, so an empty list is the right
        // content. The other rows have no database to ask.
        QCOMPARE(Osoby(), QStringList());
    }
}

void TestZaloha::otazkaNaRestart_data() {
    QTest::addColumn<int>("odpoved");
    // 6 is the result of the first button and 7 of the second, as the recorded dialog returns them
    // to the program.
    QTest::newRow("&Ano ukončí program") << 6;
    QTest::newRow("&Ne nechá program běžet") << 7;
}

void TestZaloha::otazkaNaRestart() {
    QFETCH(int, odpoved);
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Ze zálohy', 'A')"));
    QVERIFY(VytvorZip(Archiv(m_slozka), {{"kalmedo.fdb", DatabazeOdpojena()}}));
    Proved(QStringLiteral("DELETE FROM osoba"));
    // The answers are used in the order of the messages: 1 closes the report of success, the
    // second one answers the question about the restart.
    m_s->Zpravy().ZaradOdpoved(1);
    m_s->Zpravy().ZaradOdpoved(odpoved);

    Odpovez(Archiv(m_slozka));
    m_h->actDatabaze_Obnova->trigger();

    QCOMPARE(m_s->Zpravy().Texty(),
             (QStringList{QStringLiteral("Databáze byla úspěšně obnovena."), OtazkaRestart}));
    // After "&Ano" the program has shut down. This branch therefore asks only for the state of the
    // libraries and the connection and does not touch the main window.
    if (odpoved == 6) {
        // the shutdown ran: the libraries bound at start-up are released
        QVERIFY(!Zpravy::MaDialog());
        QVERIFY(!Nastaveni::JeNacteno());
        QVERIFY(!Databaze::JePripojeno());
    } else {
        QVERIFY(Zpravy::MaDialog());
        QVERIFY(Nastaveni::JeNacteno());
        QCOMPARE(Osoby(), QStringList{QStringLiteral("Ze zálohy")});
    }
}

void TestZaloha::knihovnaChybiNeboNejde_data() {
    QTest::addColumn<bool>("obnova");
    QTest::addColumn<QString>("knihovna");
    QTest::addColumn<QStringList>("boxy");
    QTest::addColumn<QStringList>("zpravy");
    QTest::addColumn<bool>("pripojeno");
    // A missing file is reported in a message box, before the message channel is used, and the
    // program ends up disconnected.
    QTest::newRow("záloha: soubor chybí")
        << false << QStringLiteral("chybi")
        << QStringList{QStringLiteral(
               "Nebyla nalezena knihovna safebox.dll. Záloha DB nemůže být provedena.")}
        << QStringList() << false;
    QTest::newRow("obnova: soubor chybí")
        << true << QStringLiteral("chybi")
        << QStringList{QStringLiteral(
               "Nebyla nalezena knihovna safebox.dll. Obnova DB nemůže být provedena.")}
        << QStringList() << false;
    // The backup says nothing when the file is there but cannot be loaded, and the program is
    // connected afterwards. The restore still asks about the restart and stays disconnected.
    QTest::newRow("záloha: nelze načíst")
        << false << QStringLiteral("nenacte") << QStringList() << QStringList() << true;
    QTest::newRow("obnova: nelze načíst")
        << true << QStringLiteral("nenacte") << QStringList() << QStringList{OtazkaRestart} << false;
    // The library loads, but the needed function is not found in it. The message names that
    // function, and the two commands need different ones.
    QTest::newRow("záloha: chybí funkce")
        << false << QStringLiteral("bez funkce") << QStringList()
        << QStringList{QStringLiteral("Nepodařilo se načíst funkci ZalohaDB.")} << false;
    QTest::newRow("obnova: chybí funkce")
        << true << QStringLiteral("bez funkce") << QStringList()
        << QStringList{QStringLiteral("Nepodařilo se načíst funkci ObnovDB.")} << false;
}

void TestZaloha::knihovnaChybiNeboNejde() {
    QFETCH(bool, obnova);
    QFETCH(QString, knihovna);
    QFETCH(QStringList, boxy);
    QFETCH(QStringList, zpravy);
    QFETCH(bool, pripojeno);
    m_s->PripravDatabazi();
    Spust();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Osoba', 'A')"));
    QVERIFY(Nastaveni::ZapisRetezec(QStringLiteral("adresar_zalohy"), m_slozka));
    // The path is worked out once, so the substitutes below land exactly where the program looks
    // for the library just removed.
    const QString safebox = CestaKnihovny(m_s->AppDir(), QStringLiteral("safebox"));
    m_s->OdeberKnihovnu(QStringLiteral("safebox"));
    if (knihovna == QLatin1String("nenacte"))
        QVERIFY(Zapis(safebox, "toto neni knihovna"));
    else if (knihovna == QLatin1String("bez funkce")) // a real library without the export
        QVERIFY(QFile::copy(CestaKnihovny(m_s->AppDir(), QStringLiteral("cfgstore")), safebox));
    m_h->PridejOkno(new QWidget);
    // A dialog that came against expectation would be cancelled here, and the test would fail on
    // `zobrazen` instead of waiting for an answer.
    const auto videny = Odpovez(QString());

    QStringList zachycene;
    {
        TestPomoc::TZachytavacZprav zachytavac;
        (obnova ? m_h->actDatabaze_Obnova : m_h->actDatabaze_Zaloha)->trigger();
        zachycene = zachytavac.Texty();
    }

    QVERIFY(!videny->zobrazen);
    QCOMPARE(zachycene, boxy);
    QCOMPARE(m_s->Zpravy().Texty(), zpravy);
    // The windows are closed in all of these cases, including those in which the library turns out
    // to be unusable.
    QVERIFY(m_h->MdiArea()->subWindowList().isEmpty());
    // Checked before the last line, because the query for the people connects again and would hide
    // the state the command left.
    QCOMPARE(Databaze::JePripojeno(), pripojeno);
    QCOMPARE(Obsah(m_s->Data()), QStringList{QStringLiteral("kalmedo.fdb")});
    QVERIFY(Obsah(m_slozka).isEmpty());
    QCOMPARE(CtiRetezec(QStringLiteral("adresar_zalohy")), m_slozka);
    QCOMPARE(Osoby(), QStringList{QStringLiteral("Osoba")});
}

// Creates the application object that the windows and dialogs need and runs the slots. The moc
// output is included after it because the class with Q_OBJECT is declared in this source and not
// in a header.
QTEST_MAIN(TestZaloha)
#include "tst_zaloha.moc"
