// Two workstations on one database: the program (workstation A or B) and a second connection of
// this test process standing for the other workstation, each in transactions of its own.
#include "Databaze.h"
#include "HlidaniCekani.h"
#include "HtmlCombo.h"
#include "Import.h"
#include "MereniData.h"
#include "ModalniDialog.h"
#include "Mujedit.h"
#include "Sandbox.h"
#include "TestSoubory.h"
#include "UHlavni.h"
#include "UKarta.h"
#include "UMereniPrehled.h"
#include "UOsoba.h"
#include "Zpravy.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <functional>
#include <thread>

namespace {

// The other workstation: its own attachment to the sandbox's database.
// A person with one measurement holding one value of one item (all identifiers 1).
void JednoMereni() {
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Adam', 'A')"));
    Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Krev', 'A')"));
    Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                          "VALUES (1, 'Hemoglobin', 0, 10, 'A')"));
    Proved(QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '08:00:00')"));
    Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 5)"));
}

class TDruhaStanice {
public:
    explicit TDruhaStanice(const TSandbox& s) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), Jmeno);
        db.setDatabaseName(s.CestaSpojeni());
        db.setUserName(QStringLiteral("sysdba"));
        db.setPassword(s.HesloDB());
        if (!db.open())
            qFatal("second workstation: %s", qPrintable(db.lastError().text()));
    }
    ~TDruhaStanice() {
        {
            QSqlDatabase db = QSqlDatabase::database(Jmeno, false);
            if (db.isOpen())
                db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(Jmeno);
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(Jmeno, false); }

    // Each read in a transaction of its own, as the program's reads are.
    QStringList Cti(const QString& sql) const {
        QSqlQuery q(Db());
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        QStringList radky;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString().trimmed();
            radky << r.join(QLatin1Char(' '));
        }
        return radky;
    }
    bool Proved(const QString& sql) const {
        QSqlQuery q(Db());
        if (q.exec(sql))
            return true;
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }

private:
    static inline const QString Jmeno = QStringLiteral("druha_stanice");
};

std::function<void(int)> s_priZprave;
void PriZprave(int32_t poradi) {
    if (s_priZprave)
        s_priZprave(poradi);
}

// The values grid of the overview (the values of its current item), newest first.
QStringList Hodnoty(TFormMereniPrehled* f) {
    while (f->dsHodnoty->canFetchMore())
        f->dsHodnoty->fetchMore();
    QStringList p;
    for (int r = 0; r < f->dsHodnoty->rowCount(); ++r)
        p << f->dsHodnoty->record(r).value(QStringLiteral("hodnota")).toString();
    return p;
}

const QString HodnotyMereni1 =
    QStringLiteral("SELECT p.nazev, h.hodnota FROM hodnota h JOIN polozka p ON p.id_polozka = h.id_polozka "
                   "WHERE h.id_mereni = 1 ORDER BY p.nazev");

// A change of the measurements' data unit, `zmena` naming it ("UlozPoznamku": the note "A";
// "VymazHodnotyMereni"), on measurement 1; a failure is reported as a window reports it, with
// `textChyby`. True when committed.
bool ZmenMereni(TMereniData& data, const QString& zmena, const QString& textChyby) {
    try {
        if (zmena == QLatin1String("UlozPoznamku"))
            data.UlozPoznamku(1, QStringLiteral("A"));
        else
            data.VymazHodnotyMereni(1);
        return true;
    } catch (const EChyba& chyba) {
        Zpravy::Selhani(nullptr, textChyby, chyba);
        return false;
    }
}

// --- a second program ------------------------------------------------------------------------
// This test program started again stands for a second instance of the program (another
// workstation, or another program on the same computer): in a sandbox of its own it imports one
// archive, saves every register dialog, answers the questions as told and writes what it was
// shown on its output.
const char* const PromennaDruhehoProgramu = "KALMEDO_DRUHY_PROGRAM";
const QString ZnackaVysledku = QStringLiteral("VYSLEDEK ");

// "item value" of every stored value, by item and value.
const QString SqlHodnoty =
    QStringLiteral("SELECT p.nazev, h.hodnota FROM hodnota h JOIN polozka p ON p.id_polozka = h.id_polozka "
                   "ORDER BY p.nazev, h.hodnota");

QStringList HodnotyPolozek() {
    QStringList radky;
    for (const QVariantList& r : Dotaz(SqlHodnoty))
        radky << r[0].toString() + QLatin1Char(' ') + QString::number(r[1].toDouble());
    return radky;
}

// Saves every register dialog of a run and notes its class in `videne`. The measurement dialog is
// saved only once the other program has its own open too: each leaves a mark `ja` in `schuzka`
// and waits for the other's mark `druhy`, so both looked the measurement up before either saved it.
void UkladejDialogy(const std::weak_ptr<QStringList>& videne, const QString& schuzka = {},
                    const QString& ja = {}, const QString& druhy = {}) {
    TestPomoc::NaModalnimOkne(
        [=](QWidget* w) {
            const std::shared_ptr<QStringList> v = videne.lock();
            if (!v)
                return; // its test has ended
            const QString trida = QString::fromLatin1(w->metaObject()->className());
            *v << trida;
            if (trida == QLatin1String("TFormMereni") && !schuzka.isEmpty()) {
                QFile znacka(schuzka + ja);
                if (!znacka.open(QIODevice::WriteOnly))
                    qWarning("no mark %s", qPrintable(znacka.fileName()));
                QElapsedTimer cekani;
                cekani.start();
                while (!QFileInfo::exists(schuzka + druhy) && cekani.elapsed() < 60000)
                    QTest::qWait(10);
            }
            if (auto* b = w->findChild<QAbstractButton*>(QStringLiteral("btnUlozit")))
                b->click();
            else if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            // The next one once this is closed (or shown again when it refused to close).
            UkladejDialogy(videne, schuzka, ja, druhy);
        },
        nullptr, 120000);
}

// What the second program does. Its task (JSON in the environment): "archiv", "temp" (the folder of
// the runs' temporary folders), "databaze" (a file it takes as its own database) or "spojeni" and
// "heslo" (a database on a server that both programs use), "schuzka", "ja", "druhy" (see
// UkladejDialogy), "odpovedi" (answers to its questions in order). Writes "zpravy", "dialogy" and
// "hodnoty" (the values stored in the database it used) as JSON after ZnackaVysledku.
int DruhyProgram() {
    const QJsonObject uloha = QJsonDocument::fromJson(qgetenv(PromennaDruhehoProgramu)).object();
    auto text = [&](const char* klic) { return uloha.value(QLatin1String(klic)).toString(); };
    QJsonObject vysledek;
    {
        TSandbox s;
        if (!text("databaze").isEmpty()) {
            QFile::remove(s.CestaDB());
            if (!QFile::copy(text("databaze"), s.CestaDB()))
                qFatal("cannot copy %s", qPrintable(text("databaze")));
            QFile::setPermissions(s.CestaDB(), QFile::ReadOwner | QFile::WriteOwner);
        }
        if (!text("spojeni").isEmpty()) {
            QSettings nastaveni(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                                QStringLiteral("Kalmedo"));
            nastaveni.setValue(QStringLiteral("db_server"), text("spojeni"));
            nastaveni.setValue(QStringLiteral("db_heslo"), text("heslo"));
        }
        TFormHlavni* h = s.Spust();
        s.Zpravy().Vymaz();
        for (const QJsonValue& o : uloha.value(QLatin1String("odpovedi")).toArray())
            s.Zpravy().ZaradOdpoved(o.toInt());
        auto videne = std::make_shared<QStringList>();
        UkladejDialogy(videne, text("schuzka"), text("ja"), text("druhy"));
        QStringList zpravy;
        try {
            TImport(h, text("temp")).Importuj(text("archiv"));
        } catch (const EChyba& chyba) {
            zpravy << QStringLiteral("EChyba: ") + chyba.Zprava();
        }
        zpravy = s.Zpravy().Texty() + zpravy;
        vysledek.insert(QLatin1String("zpravy"), QJsonArray::fromStringList(zpravy));
        vysledek.insert(QLatin1String("dialogy"), QJsonArray::fromStringList(*videne));
        vysledek.insert(QLatin1String("hodnoty"), QJsonArray::fromStringList(HodnotyPolozek()));
        TestPomoc::ZavriModalniOkna();
    }
    const QByteArray vystup =
        ZnackaVysledku.toUtf8() + QJsonDocument(vysledek).toJson(QJsonDocument::Compact) + '\n';
    fwrite(vystup.constData(), 1, size_t(vystup.size()), stdout);
    fflush(stdout);
    return 0;
}

// The second program started on `uloha`.
class TDruhyProgram {
public:
    explicit TDruhyProgram(const QJsonObject& uloha) {
        QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
        prostredi.insert(QString::fromLatin1(PromennaDruhehoProgramu),
                         QString::fromUtf8(QJsonDocument(uloha).toJson(QJsonDocument::Compact)));
        m_proces.setProcessEnvironment(prostredi);
        m_proces.start(QCoreApplication::applicationFilePath(), {});
    }
    ~TDruhyProgram() {
        if (m_proces.state() != QProcess::NotRunning) {
            m_proces.kill();
            m_proces.waitForFinished();
        }
    }
    // Waits for its end; what it reported, empty when it did not end well.
    QJsonObject Vysledek() {
        if (!m_proces.waitForFinished(150000) || m_proces.exitStatus() != QProcess::NormalExit ||
            m_proces.exitCode() != 0) {
            qWarning().noquote() << "second program:" << m_proces.readAllStandardError();
            return {};
        }
        for (const QByteArray& radek : m_proces.readAllStandardOutput().split('\n'))
            if (radek.startsWith(ZnackaVysledku.toUtf8()))
                return QJsonDocument::fromJson(radek.mid(ZnackaVysledku.size())).object();
        return {};
    }
    static QStringList Texty(const QJsonObject& vysledek, const char* klic) {
        QStringList t;
        for (const QJsonValue& v : vysledek.value(QLatin1String(klic)).toArray())
            t << v.toString();
        return t;
    }

private:
    QProcess m_proces;
};

// The worked example page with its texts replaced pairwise, in Windows-1250.
QByteArray Stranka(const QStringList& nahrady = {}) {
    QString text = QStringDecoder("windows-1250")
                       .decode(TestPomoc::Precti(QStringLiteral(KALMEDO_TEST_DATA "/report_cz.htm")));
    for (qsizetype i = 0; i + 1 < nahrady.size(); i += 2) {
        if (!text.contains(nahrady[i]))
            qFatal("%s not in the page", qPrintable(nahrady[i]));
        text.replace(nahrady[i], nahrady[i + 1]);
    }
    return QStringEncoder("windows-1250").encode(text);
}

// The card, the person and the items of the worked example.
void EvidencePrikladu() {
    Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
    for (const char* p : {"Hořčík", "Vápník"})
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                              "VALUES (1, '%1', 0, 10, 'A')")
                   .arg(QString::fromUtf8(p)));
}

// Stops at the run's second page (whichever the file system lists second) once, to let `akce` run.
class TPauzaPredStrankou : public IPrubehImportu {
public:
    explicit TPauzaPredStrankou(std::function<void()> akce) : m_akce(std::move(akce)) {}
    bool Pokracovat(const TStavImportu& stav) override {
        if (stav.stranka >= 2 && m_akce)
            std::exchange(m_akce, nullptr)();
        return true;
    }

private:
    std::function<void()> m_akce;
};
} // namespace

class TestPracoviste : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        s_priZprave = nullptr;
        HlidaniCekani::NastavMez(HlidaniCekani::VychoziMezSekundy * 1000);
    }

    // A imports a page while B reads the measurement: in the middle of the page B still sees the
    // measurement as it was before the page (the old values of a replaced measurement too); the
    // page's deletion and values appear together when the page is done.
    void importVidiDruhaStanice() {
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
        Proved(
            QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '10:30:00')"));
        for (const char* p : {"Hořčík", "Vápník", "Sodík"})
            Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                                  "VALUES (1, '%1', 0, 10, 'A')")
                       .arg(QString::fromUtf8(p)));
        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 2, 9.5)"));

        // The worked example with a third row; the second row's value is no number, so the page
        // stops for a message between its first and its last value.
        QString text = QStringDecoder("windows-1250")
                           .decode(TestPomoc::Precti(QStringLiteral(KALMEDO_TEST_DATA "/report_cz.htm")));
        const QString konec = QStringLiteral("<TD class=td align=middle>2,35</TD></TR></table>");
        QVERIFY(text.contains(konec));
        text.replace(konec, QStringLiteral("<TD class=td align=middle>x</TD></TR><TR class=rw><TD class=td "
                                           "align=middle>Sodík</TD><TD class=td align=middle>1 - 2</TD><TD "
                                           "class=td align=middle>1,5</TD></TR></table>"));
        const QString archiv = s.Koren() + QStringLiteral("import.zip");
        QVERIFY(TestPomoc::VytvorZip(archiv, {{"report.htm", QStringEncoder("windows-1250").encode(text)}}));

        TDruhaStanice b(s);
        QCOMPARE(b.Cti(HodnotyMereni1), QStringList{QStringLiteral("Vápník 9.5")});

        QStringList uprostred;
        s_priZprave = [&](int poradi) {
            if (s.Zpravy().Zpravy().value(poradi).text.startsWith(QStringLiteral("Nepodařilo se převést")))
                uprostred = b.Cti(HodnotyMereni1);
        };
        s.Zpravy().Vymaz(); // also drops the message hook: set it after
        s.Zpravy().PriZprave(PriZprave);
        s.Zpravy().ZaradOdpoved(7); // already imported: do not stop
        s.Zpravy().ZaradOdpoved(6); // replace it
        TImport(nullptr, s.AppDir() + QStringLiteral("temp/")).Importuj(archiv);
        s.Zpravy().PriZprave(nullptr);

        QCOMPARE(s.Zpravy().Texty(),
                 (QStringList{
                     "Toto měření je již importováno. Přejete si přerušit?",
                     "Přejete si nahradit toto měření?", "Nepodařilo se převést hodnotu: x na číslo.",
                     "Zpracování dokončeno.\nUloženo hodnot: 2, neuloženo hodnot: 1.\nPoložky s jinou normou "
                     "než v registru: Hořčík, Sodík"}));
        QCOMPARE(uprostred, QStringList{QStringLiteral("Vápník 9.5")});
        QCOMPARE(b.Cti(HodnotyMereni1), (QStringList{"Hořčík 0.86", "Sodík 1.5"}));
    }

    // B has "Přehled měření" open while A stores values: "Filtrovat" shows what A committed, never
    // what A has not committed yet, and does not wait for A.
    void filtrovatUkazujePotvrzene() {
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        const QString datum = QDate::currentDate().toString(Qt::ISODate);
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Adam', 'A')"));
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Krev', 'A')"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                              "VALUES (1, 'Hemoglobin', 0, 10, 'A')"));
        for (const char* cas : {"08:00:00", "09:00:00", "10:00:00"})
            Proved(QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '%1', '%2')")
                       .arg(datum, QLatin1String(cas)));
        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (1, 1, 5)"));

        h->actMereni_Prehled->trigger();
        auto* f = h->NajdiOkno<TFormMereniPrehled>();
        QVERIFY(f);
        QCOMPARE(Hodnoty(f), QStringList{QStringLiteral("5")});

        TDruhaStanice a(s);
        QVERIFY(a.Proved(
            QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (2, 1, 6)")));
        QVERIFY(a.Db().transaction());
        QVERIFY(a.Proved(
            QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (3, 1, 7)")));

        f->btnFiltrovat->click();
        QCOMPARE(Hodnoty(f), (QStringList{"6", "5"}));

        QVERIFY(a.Db().commit());
        f->btnFiltrovat->click();
        QCOMPARE(Hodnoty(f), (QStringList{"7", "6", "5"}));
        QCOMPARE(s.Zpravy().Texty(), QStringList());
    }

    // A registers a person while B stores one at the same moment (between A's insert and the
    // read-back of its identifier): A's dialogs and import get A's own row, not B's.
    void noveIdJeVlastni() {
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        // B's insert, committed on its own, right after every insert of A's name
        Proved(QStringLiteral("CREATE TRIGGER druha_stanice FOR osoba ACTIVE AFTER INSERT POSITION 10 AS "
                              "BEGIN IF (NEW.jmeno = 'Jana') THEN IN AUTONOMOUS TRANSACTION DO "
                              "INSERT INTO osoba (jmeno, aktivni) VALUES ('Petr', 'A'); END"));
        int id = -1;
        QVERIFY(ZalozOsobu(id, QStringLiteral("Jana")));
        QCOMPARE(s.Zpravy().Texty(), QStringList());
        const auto radky = Dotaz(QStringLiteral("SELECT id_osoba, jmeno FROM osoba ORDER BY id_osoba"));
        QCOMPARE(radky.size(), 2);
        QCOMPARE(radky[0][1].toString(), QStringLiteral("Jana"));
        QCOMPARE(radky[1][1].toString(), QStringLiteral("Petr"));
        QCOMPARE(id, radky[0][0].toInt());
    }

    // A deletes a measurement's values while B edits its note, B's change not yet committed: both
    // finish without waiting on each other, and nothing of the other's work is lost.
    void mazaniAPoznamka() {
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        JednoMereni();

        TDruhaStanice b(s);
        QVERIFY(b.Db().transaction());
        QVERIFY(b.Proved(QStringLiteral("UPDATE mereni SET poznamka = 'po kontrole' WHERE id_mereni = 1")));

        TMereniData data;
        QVERIFY(ZmenMereni(data, QStringLiteral("VymazHodnotyMereni"), QStringLiteral("nesmí selhat")));
        QVERIFY(b.Db().commit());

        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM hodnota"))[0][0].toInt(), 0);
        QCOMPARE(Dotaz(QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = 1"))[0][0].toString(),
                 QStringLiteral("po kontrole"));
        QCOMPARE(s.Zpravy().Texty(), QStringList());
    }

    // Both workstations register the same new name at once: B has stored it (uncommitted) when A,
    // whose dialog found the name free, saves. A waits for B and then finds B's row, so the dialog
    // refuses the name; past the bound A gives up with the lock message. The import's registration
    // of a person takes B's row instead. One row in every case.
    void stejnyNovyZaznam_data() {
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<int>("mez");
        QTest::addColumn<int>("drziB");
        QTest::addColumn<QStringList>("zpravy");
        const QStringList existuje{QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu.")};
        QTest::newRow("osoba") << "osoba" << 20000 << 800 << existuje;
        QTest::newRow("karta") << "karta" << 20000 << 800 << existuje;
        QTest::newRow("osoba z importu") << "import" << 20000 << 800 << QStringList();
        QTest::newRow("B drží déle než mez")
            << "osoba" << 500 << 4000 << QStringList{"Nepořadilo se uložit data", "*"};
    }
    void stejnyNovyZaznam() {
        QFETCH(QString, tabulka);
        QFETCH(int, mez);
        QFETCH(int, drziB);
        QFETCH(QStringList, zpravy);
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        HlidaniCekani::NastavMez(mez);
        const bool importem = tabulka == QLatin1String("import");
        if (importem)
            tabulka = QStringLiteral("osoba");
        const QString sloupec =
            tabulka == QLatin1String("osoba") ? QStringLiteral("jmeno") : QStringLiteral("nazev");

        // B: the registration's steps as another workstation's program runs them.
        QSemaphore pripraveno;
        QString chybaB;
        const QString cesta = s.CestaSpojeni();
        const QString heslo = s.HesloDB();
        std::thread stanice([&] {
            {
                QSqlDatabase db =
                    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("stanice_b"));
                db.setDatabaseName(cesta);
                db.setUserName(QStringLiteral("sysdba"));
                db.setPassword(heslo);
                const bool otevreno = db.open();
                QSqlQuery q(db);
                if (!otevreno || !db.transaction() ||
                    !q.exec(QStringLiteral(
                        "UPDATE verze SET verze = verze WHERE id_verze = (SELECT min(id_verze) "
                        "FROM verze)")) ||
                    !q.exec(
                        QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'Jana'").arg(tabulka, sloupec)) ||
                    !q.next() || q.value(0).toInt() != 0 ||
                    !q.exec(QStringLiteral("INSERT INTO %1 (%2, aktivni) VALUES ('Jana', 'A')")
                                .arg(tabulka, sloupec)))
                    chybaB = db.lastError().text() + q.lastError().text();
                pripraveno.release();
                std::this_thread::sleep_for(std::chrono::milliseconds(drziB));
                if (chybaB.isEmpty() && !db.commit())
                    chybaB = db.lastError().text();
                q = QSqlQuery();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("stanice_b"));
        });
        pripraveno.acquire();

        // A: the dialog's check (B's row is not committed yet), then saving.
        QElapsedTimer cas;
        cas.start();
        int id = -2;
        if (importem) {
            // The import's look-up found no such person; the user said to register it.
            QVERIFY(ZalozOsobu(id, QStringLiteral("Jana"), true));
        } else if (tabulka == QLatin1String("osoba")) {
            TFormOsoba f(nullptr);
            f.meJmeno->setText(QStringLiteral("Jana"));
            QVERIFY(f.KontrolaUdaju());
            f.UlozData();
            id = f.ID;
        } else {
            TFormKarta f(nullptr);
            f.meNazev->setText(QStringLiteral("Jana"));
            QVERIFY(f.KontrolaUdaju());
            f.UlozData();
            id = f.ID;
        }
        const qint64 cekani = cas.elapsed();
        stanice.join();
        QVERIFY2(chybaB.isEmpty(), qPrintable(chybaB));

        // A waited for B (or for the bound when B held longer).
        QVERIFY2(cekani >= std::min(mez, drziB) / 2, qPrintable(QString::number(cekani)));
        QCOMPARE(
            Dotaz(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'Jana'").arg(tabulka, sloupec))[0][0]
                .toInt(),
            1);
        QCOMPARE(id, importem ? Dotaz(QStringLiteral("SELECT id_osoba FROM osoba"))[0][0].toInt() : -1);
        QStringList texty = s.Zpravy().Texty();
        if (zpravy.value(1) == QLatin1String("*")) {
            QVERIFY2(texty.size() == 2, qPrintable(texty.join('|')));
            QVERIFY2(texty[1].contains(Databaze::TextKonfliktuZamku), qPrintable(texty[1]));
            texty[1] = QStringLiteral("*");
        }
        QCOMPARE(texty, zpravy);
    }

    // Two workstations import one archive at the same moment: both looked the measurement up and
    // have its dialog open before either saves it. One header is stored and each value once: the
    // one run stores the page, the other finds the header, waits for that run and is asked whether
    // to stop (it stops), or gives up at the lock-wait bound.
    void jedenArchivNaDvouStanicich() {
        if (!TSandbox::NaServeru())
            QSKIP("two programs share one database through a server");
        TSandbox s;
        s.PripravDatabazi();
        TFormHlavni* h = s.Spust();
        EvidencePrikladu();
        const QString archiv = s.Koren() + QStringLiteral("import.zip");
        QVERIFY(TestPomoc::VytvorZip(archiv, {{"report.htm", Stranka()}}));
        const QString schuzka = s.Koren() + QStringLiteral("schuzka/");
        QVERIFY(QDir().mkpath(schuzka));

        TDruhyProgram b(QJsonObject{{"archiv", archiv},
                                    {"temp", s.Koren() + QStringLiteral("b/temp/")},
                                    {"spojeni", s.CestaSpojeni()},
                                    {"heslo", s.HesloDB()},
                                    {"schuzka", schuzka},
                                    {"ja", "B"},
                                    {"druhy", "A"},
                                    {"odpovedi", QJsonArray{6}}});
        s.Zpravy().Vymaz();
        s.Zpravy().ZaradOdpoved(6); // already imported: stop
        auto videneA = std::make_shared<QStringList>();
        UkladejDialogy(videneA, schuzka, QStringLiteral("A"), QStringLiteral("B"));
        try {
            TImport(h, s.AppDir() + QStringLiteral("temp/")).Importuj(archiv);
        } catch (const EChyba& chyba) {
            QFAIL(qPrintable(chyba.Zprava()));
        }
        const QJsonObject vysledekB = b.Vysledek();
        QVERIFY(!vysledekB.isEmpty());

        QCOMPARE(*videneA, QStringList{QStringLiteral("TFormMereni")});
        QCOMPARE(TDruhyProgram::Texty(vysledekB, "dialogy"), QStringList{QStringLiteral("TFormMereni")});
        const QStringList zpravyA = s.Zpravy().Texty();
        const QStringList zpravyB = TDruhyProgram::Texty(vysledekB, "zpravy");
        // the fixture's items carry other limits than the page's rows
        const QStringList ulozil{
            QStringLiteral("Zpracování dokončeno.\nPoložky s jinou normou než v registru: Hořčík, Vápník")};
        const auto ustoupil = [](const QStringList& z) {
            if (z == QStringList{QStringLiteral("Toto měření je již importováno. Přejete si přerušit?"),
                                 QStringLiteral("Zpracování přerušeno")})
                return true;
            return z.size() >= 2 && z.first() == QStringLiteral("Nepodařilo se uložit data měření.") &&
                   z.join(QLatin1Char('|')).contains(Databaze::TextKonfliktuZamku);
        };
        QVERIFY2((zpravyA == ulozil && ustoupil(zpravyB)) || (zpravyB == ulozil && ustoupil(zpravyA)),
                 qPrintable(zpravyA.join('|') + QStringLiteral(" / ") + zpravyB.join('|')));
        QCOMPARE(Dotaz(QStringLiteral("SELECT count(*) FROM mereni"))[0][0].toInt(), 1);
        QCOMPARE(HodnotyPolozek(), (QStringList{"Hořčík 0.86", "Vápník 2.35"}));
    }

    // Two programs import from one data folder at once: while one run walks its pages, the other
    // unpacks its archive into the same temporary folder, reads it and cleans up. Both store all
    // their values, and no folder of theirs stays behind.
    void dvaProgramyJednaSlozka() {
        TSandbox s;
        s.PripravDatabazi();
        const QString databazeB = s.Koren() + QStringLiteral("b.fdb");
        QVERIFY(QFile::copy(s.CestaDB(), databazeB)); // an empty database of the other program's own
        TFormHlavni* h = s.Spust();
        EvidencePrikladu();
        const QString temp = s.AppDir() + QStringLiteral("temp/");
        // A: three pages of one measurement, each with values of its own.
        QList<TestPomoc::ZipZaznam> strankyA;
        for (const char* c : {"1", "2", "3"})
            strankyA.append({QByteArray("report") + c + ".htm",
                             Stranka({QStringLiteral("0,86"), QStringLiteral("0,8") + QLatin1String(c),
                                      QStringLiteral("2,35"), QStringLiteral("2,3") + QLatin1String(c)})});
        const QString archivA = s.Koren() + QStringLiteral("a.zip");
        QVERIFY(TestPomoc::VytvorZip(archivA, strankyA));
        // B: two pages of another person, one of which is named as one of A's.
        const QString archivB = s.Koren() + QStringLiteral("b.zip");
        QVERIFY(TestPomoc::VytvorZip(
            archivB,
            {{"report1.htm", Stranka({QStringLiteral("Jana Nováková"), QStringLiteral("Petr Novák")})},
             {"report9.htm", Stranka({QStringLiteral("Jana Nováková"), QStringLiteral("Petr Novák"),
                                      QStringLiteral("0,86"), QStringLiteral("0,99")})}}));

        QJsonObject vysledekB;
        QStringList tempBehemB;
        TPauzaPredStrankou pauza([&] {
            tempBehemB = TestPomoc::Obsah(temp);
            TDruhyProgram b(QJsonObject{
                {"archiv", archivB}, {"temp", temp}, {"databaze", databazeB}, {"odpovedi", QJsonArray{6}}});
            vysledekB = b.Vysledek();
        });
        s.Zpravy().Vymaz();
        auto videneA = std::make_shared<QStringList>();
        UkladejDialogy(videneA);
        TImport a(h, temp);
        a.Prubeh = &pauza;
        try {
            a.Importuj(archivA);
        } catch (const EChyba& chyba) {
            QFAIL(qPrintable(chyba.Zprava()));
        }

        // B ran while A's run had its folder in temp/.
        QVERIFY(!tempBehemB.isEmpty());
        QCOMPARE(*videneA, QStringList{QStringLiteral("TFormMereni")});
        QCOMPARE(s.Zpravy().Texty(),
                 QStringList{QStringLiteral(
                     "Zpracování dokončeno.\nPoložky s jinou normou než v registru: Hořčík, Vápník")});
        QCOMPARE(HodnotyPolozek(), (QStringList{"Hořčík 0.81", "Hořčík 0.82", "Hořčík 0.83", "Vápník 2.31",
                                                "Vápník 2.32", "Vápník 2.33"}));
        QVERIFY(!vysledekB.isEmpty());
        QCOMPARE(TDruhyProgram::Texty(vysledekB, "dialogy"),
                 (QStringList{"TFormKarta", "TFormMereni", "TFormPolozkyNove"}));
        QCOMPARE(
            TDruhyProgram::Texty(vysledekB, "zpravy"),
            (QStringList{"Osoba Petr Novák nenalezena. Přejete si jí zaevidovat?", "Zpracování dokončeno."}));
        QCOMPARE(TDruhyProgram::Texty(vysledekB, "hodnoty"),
                 (QStringList{"Hořčík 0.86", "Hořčík 0.99", "Vápník 2.35", "Vápník 2.35"}));
        QCOMPARE(TestPomoc::Obsah(temp), QStringList());
    }

    // B changes a row and keeps its transaction open; A's change of the same row waits for it
    // only as long as the bound allows, then ends with the lock-conflict message; the connection
    // stays usable, and once B committed A's next attempt goes through.
    void cekaniNaZamekMaMez_data() {
        QTest::addColumn<QString>("zmenaB");
        QTest::addColumn<QString>("zmenaA");
        QTest::addColumn<QString>("stav");
        QTest::addColumn<QString>("poB");
        QTest::addColumn<QString>("poA");
        QTest::newRow("poznámka proti poznámce") << "UPDATE mereni SET poznamka = 'B' WHERE id_mereni = 1"
                                                 << "UlozPoznamku"
                                                 << "SELECT poznamka FROM mereni WHERE id_mereni = 1"
                                                 << "B"
                                                 << "A";
        QTest::newRow("mazání hodnot proti úpravě hodnoty")
            << "UPDATE hodnota SET hodnota = 6 WHERE id_mereni = 1"
            << "VymazHodnotyMereni"
            << "SELECT count(*) || '/' || coalesce(max(hodnota), 0) FROM hodnota"
            << "1/6.0000"
            << "0/0.0000";
    }
    void cekaniNaZamekMaMez() {
        QFETCH(QString, zmenaB);
        QFETCH(QString, zmenaA);
        QFETCH(QString, stav);
        QFETCH(QString, poB);
        QFETCH(QString, poA);
        TSandbox s;
        s.PripravDatabazi();
        s.Spust();
        JednoMereni();
        constexpr int mez = 700;
        HlidaniCekani::NastavMez(mez);

        TDruhaStanice b(s);
        QVERIFY(b.Db().transaction());
        QVERIFY(b.Proved(zmenaB));

        TMereniData data;
        QElapsedTimer cas;
        cas.start();
        QVERIFY(!ZmenMereni(data, zmenaA, QStringLiteral("Změna se nepodařila.")));
        const qint64 cekani = cas.elapsed();
        QVERIFY2(cekani >= mez && cekani < 30000, qPrintable(QString::number(cekani)));
        const QStringList texty = s.Zpravy().Texty();
        QVERIFY(!texty.isEmpty());
        QCOMPARE(texty.first(), QStringLiteral("Změna se nepodařila."));
        QVERIFY2(texty.join(QLatin1Char('|')).contains(Databaze::TextKonfliktuZamku),
                 qPrintable(texty.join('|')));
        QVERIFY(!Databaze::Preruseno());

        QVERIFY(b.Db().commit());
        QCOMPARE(Dotaz(stav)[0][0].toString(), poB);
        s.Zpravy().Vymaz();
        QVERIFY(ZmenMereni(data, zmenaA, QStringLiteral("nesmí selhat")));
        QCOMPARE(s.Zpravy().Texty(), QStringList());
        QCOMPARE(b.Cti(stav), QStringList{poA});
    }
};

// The test program, or the second program of a test when the test started it as one.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet(PromennaDruhehoProgramu))
        return DruhyProgram();
    TestPracoviste test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pracoviste.moc"
