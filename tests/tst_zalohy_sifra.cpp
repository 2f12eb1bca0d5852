// Encrypted backup archives through the backup library's exports: what libzip and unzip make of
// an archive without its password, the restore with it, and a wrong password that changes nothing.
#include "DllRozhrani.h"
#include "ModalniDialog.h"
#include "OdpovedDialogu.h"
#include "TestSoubory.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <memory>

using namespace TestPomoc;

namespace {

// Letters outside ASCII and a blank make the test cover the encoding too: the library takes the
// password as UTF-16, while libzip is given its UTF-8 bytes.
const QString Heslo = QStringLiteral("Žluťoučký kůň 42");

// Answers the next password questions of a restore in turn: a text is typed and confirmed, a null
// one cancels. `videno` counts the questions shown.
void OdpovidejHeslem(QStringList odpovedi, std::shared_ptr<int> videno) {
    // Ends the chain: each handled question sets up the next with one answer fewer.
    if (odpovedi.isEmpty())
        return;
    // Has to be called before the restore, which blocks in its dialog until someone answers. The
    // lambda is mutable because it takes answers from its own copy of the list.
    NaModalnimOkne(
        [odpovedi, videno](QWidget* okno) mutable {
            auto* dlg = qobject_cast<QInputDialog*>(okno);
            ++*videno;
            const QString odpoved = odpovedi.takeFirst();
            // The next handler is set before this dialog is closed, because closing it lets the
            // restore go on and perhaps ask again. The shared counter lives on in every handler.
            OdpovidejHeslem(odpovedi, videno);
            if (odpoved.isNull()) {
                dlg->reject();
            } else {
                dlg->setTextValue(odpoved);
                dlg->accept();
            }
        },
        "QInputDialog", 30000);
}

// libzip's error code on opening the archive's first entry with `heslo` (none when null), 0 when
// it reads through; `data` gets what it read.
int OtevriZaznam(const QString& archiv, const char* heslo, QByteArray* data = nullptr) {
    // Gets libzip's code when the archive itself can't be opened, and that code is then the
    // result.
    int kod = 0;
    zip_t* za = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &kod);
    if (!za)
        return kod;
    zip_file_t* zf = heslo ? zip_fopen_index_encrypted(za, 0, 0, heslo) : zip_fopen_index(za, 0, 0);
    if (!zf) {
        // The error belongs to the open archive, so it must be read before zip_discard frees it.
        kod = zip_error_code_zip(zip_get_error(za));
        zip_discard(za);
        return kod;
    }
    char blok[65536];
    zip_int64_t n;
    // zip_fread gives the number of bytes read, 0 at the end of the entry and -1 on an error, so
    // both ends leave the loop and the sign of n tells them apart below.
    while ((n = zip_fread(zf, blok, sizeof blok)) > 0)
        if (data)
            data->append(blok, n);
    kod = n < 0 ? zip_error_code_zip(zip_file_get_error(zf)) : 0;
    zip_fclose(zf);
    zip_discard(za);
    return kod;
}

} // namespace

class TestZalohySifra : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test and every table row, as cleanup runs after it, so each row gets an
    // empty folder and a fresh set of dialog answers. initTestCase loads the library once for the
    // whole run.
    void init();
    void cleanup();

    void sifrovanyArchivBezHeslaNecitelny_data();
    void sifrovanyArchivBezHeslaNecitelny();
    void obnovaSeZeptaNaHeslo_data();
    void obnovaSeZeptaNaHeslo();
    void prostyArchivSeObnovi();

private:
    // A backup of the database into the backup folder under `heslo`; gives the archive.
    QString Zalohuj(const QString& heslo);
    // Gives only the reason code of the last call; the text is fetched because the export takes a
    // place for it, and is then dropped.
    int Duvod() {
        const char16_t* text = nullptr;
        return m_posledniChyba(&text);
    }

    // Destroying a QLibrary doesn't unload the library, so the function pointers below don't
    // depend on the order of destruction.
    QLibrary m_knihovna;
    TZalohujDB m_zalohujDB = nullptr;
    TObnovDB m_obnovDB = nullptr;
    TPosledniChyba m_posledniChyba = nullptr;
    TPosledniArchiv m_posledniArchiv = nullptr;
    TNastavHesloZaloh m_nastavHeslo = nullptr;
    std::unique_ptr<QTemporaryDir> m_koren;
    std::unique_ptr<TOdpovedDialogu> m_dialogy;
    QString m_data;
    QString m_zalohy;
    QString m_databaze;
};

void TestZalohySifra::initTestCase() {
    // Named without prefix or suffix: QLibrary tries those of the platform.
    m_knihovna.setFileName(QStringLiteral(KALMEDO_DLLS_DIR "/safebox"));
    QVERIFY2(m_knihovna.load(), qPrintable(m_knihovna.errorString()));
    // resolve gives a bare address, or null for a missing export. The compiler can't check the
    // cast, so the types in DllRozhrani.h must match the exports exactly.
    m_zalohujDB = reinterpret_cast<TZalohujDB>(m_knihovna.resolve("ZalohujDB"));
    m_obnovDB = reinterpret_cast<TObnovDB>(m_knihovna.resolve("ObnovDB"));
    m_posledniChyba = reinterpret_cast<TPosledniChyba>(m_knihovna.resolve("PosledniChyba"));
    m_posledniArchiv = reinterpret_cast<TPosledniArchiv>(m_knihovna.resolve("PosledniArchiv"));
    m_nastavHeslo = reinterpret_cast<TNastavHesloZaloh>(m_knihovna.resolve("NastavHesloZaloh"));
    QVERIFY(m_zalohujDB && m_obnovDB && m_posledniChyba && m_posledniArchiv && m_nastavHeslo);
    // libzip can be built without encryption. Checking for it here, with 1 asking for the
    // encrypting side, gives a clear failure before any archive is made.
    QVERIFY(zip_encryption_method_supported(ZIP_EM_AES_256, 1));
}

void TestZalohySifra::init() {
    m_dialogy = std::make_unique<TOdpovedDialogu>();
    m_koren = std::make_unique<QTemporaryDir>();
    QVERIFY(m_koren->isValid());
    m_data = m_koren->filePath(QStringLiteral("Data"));
    m_zalohy = m_koren->filePath(QStringLiteral("Zalohy"));
    m_databaze = m_data + QStringLiteral("/kalmedo.fdb");
    QVERIFY(QDir().mkpath(m_data));
    QVERIFY(QDir().mkpath(m_zalohy));
}

void TestZalohySifra::cleanup() {
    ZavriModalniOkna();
    // The library stays loaded for the whole run and keeps the password, so it is reset here lest
    // it reach the next test.
    m_nastavHeslo(u"");
    m_koren.reset();
    // A failed QCOMPARE returns at once, so the folder is removed before it.
    QCOMPARE(m_dialogy->BezOdpovedi(), 0);
    m_dialogy.reset();
}

// The password stays set in the library afterwards, so a test that restores under another one must
// set it anew. A failed backup gives an empty path, which the callers check.
QString TestZalohySifra::Zalohuj(const QString& heslo) {
    m_nastavHeslo(U(heslo));
    const QString slozka = m_zalohy;
    // The answer is queued before the export is called, since the call waits in its folder dialog.
    // The folder is captured by value, not through the object.
    m_dialogy->Pak([slozka](QFileDialog&) { return QStringList{slozka}; });
    const char16_t* vybrana = u"";
    if (m_zalohujDB(U(m_databaze), &vybrana, nullptr) != 1)
        return {};
    const char16_t* cesta = nullptr;
    return m_posledniArchiv(&cesta) == 1 ? QString::fromUtf16(cesta) : QString();
}

// Without the password neither libzip nor unzip gives the data; with it libzip reads it whole.
// Random data is stored (deflate makes it no smaller), and stays encrypted then too.
void TestZalohySifra::sifrovanyArchivBezHeslaNecitelny_data() {
    QTest::addColumn<QByteArray>("obsah");
    QTest::newRow("zhustitelný") << QByteArray("KALMEDO ").repeated(200000);
    QTest::newRow("nahodná data") << NahodnaData(300000, 7);
}

void TestZalohySifra::sifrovanyArchivBezHeslaNecitelny() {
    QFETCH(QByteArray, obsah);
    QVERIFY(Zapis(m_databaze, obsah));
    const QString archiv = Zalohuj(Heslo);
    QVERIFY(!archiv.isEmpty());
    // For the repeated text compression alone would hide these 64 bytes. The random row, which is
    // stored uncompressed, shows that encryption hides them.
    QVERIFY2(!Precti(archiv).contains(obsah.left(64)), "the data must not be readable in the archive");

    int kod = 0;
    zip_t* za = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &kod);
    QVERIFY(za);
    zip_stat_t stav;
    zip_stat_init(&stav);
    QCOMPARE(zip_stat_index(za, 0, 0, &stav), 0);
    // The method is a number already copied into stav, so the archive can be closed before the
    // check, which would return on a failure and leave it open.
    zip_discard(za);
    QCOMPARE(stav.encryption_method, zip_uint16_t(ZIP_EM_AES_256));

    QCOMPARE(OtevriZaznam(archiv, nullptr), ZIP_ER_NOPASSWD);
    QCOMPARE(OtevriZaznam(archiv, "spatne"), ZIP_ER_WRONGPASSWD);
    QByteArray precteno;
    QCOMPARE(OtevriZaznam(archiv, Heslo.toUtf8().constData(), &precteno), 0);
    QCOMPARE(precteno, obsah);

    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // The skip comes after the checks with libzip, so those have run even where unzip is absent.
    if (unzip.isEmpty())
        QSKIP("unzip is not installed (scripts/instaluj.sh installs it)");
    QProcess proces;
    proces.start(unzip, {QStringLiteral("-P"), QStringLiteral("spatne"), QStringLiteral("-p"), archiv});
    // With its input closed unzip can't sit waiting there for an answer.
    proces.closeWriteChannel();
    QVERIFY(proces.waitForFinished(30000));
    QVERIFY(proces.exitCode() != 0);
    QVERIFY(!proces.readAllStandardOutput().contains(obsah.left(64)));
}

// The restore of an encrypted archive: with the program's password at once; else the user is
// asked, and a wrong password (or none) leaves the database and the folder as they were.
void TestZalohySifra::obnovaSeZeptaNaHeslo_data() {
    QTest::addColumn<QString>("hesloProgramu");
    QTest::addColumn<QStringList>("odpovedi");
    QTest::addColumn<int>("otazek");
    QTest::addColumn<bool>("obnoveno");
    QTest::addColumn<int>("duvod");
    QTest::newRow("heslo programu") << Heslo << QStringList() << 0 << true << int(KALMEDO_DUVOD_ZADNY);
    QTest::newRow("bez hesla, zadáno")
        << QString() << QStringList{Heslo} << 1 << true << int(KALMEDO_DUVOD_ZADNY);
    // The program's password fails without a question, "x" fails the first one and the right
    // password passes the second, hence two questions.
    QTest::newRow("jiné heslo, zadáno napodruhé")
        << QStringLiteral("jine") << QStringList{QStringLiteral("x"), Heslo} << 2 << true
        << int(KALMEDO_DUVOD_ZADNY);
    // Three wrong answers end the restore with the reason of a wrong password, not of a cancel.
    QTest::newRow("špatné heslo") << QStringLiteral("jine")
                                  << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                 QStringLiteral("c")}
                                  << 3 << false << int(KALMEDO_DUVOD_SPATNE_HESLO);
    // A list holding one null string means one question that is cancelled; an empty list, as in
    // the first row, means no question is expected.
    QTest::newRow("zrušeno") << QString() << QStringList{QString()} << 1 << false
                             << int(KALMEDO_DUVOD_ZRUSENO);
}

void TestZalohySifra::obnovaSeZeptaNaHeslo() {
    QFETCH(QString, hesloProgramu);
    QFETCH(QStringList, odpovedi);
    QFETCH(int, otazek);
    QFETCH(bool, obnoveno);
    QFETCH(int, duvod);
    // Half random and half one repeated letter, 200000 bytes in all, so the restored data has a
    // part that compresses and a part that doesn't.
    const QByteArray zalohovano = NahodnaData(100000, 3) + QByteArray(100000, 'a');
    QVERIFY(Zapis(m_databaze, zalohovano));
    const QString archiv = Zalohuj(Heslo);
    QVERIFY(!archiv.isEmpty());
    const QByteArray predchozi("database in its place before the restore");
    QVERIFY(Zapis(m_databaze, predchozi));

    // Replaces the password that Zalohuj left set; otherwise every row would restore at once.
    m_nastavHeslo(U(hesloProgramu));
    m_dialogy->Pak([archiv](QFileDialog&) { return QStringList{archiv}; });
    auto videno = std::make_shared<int>(0);
    OdpovidejHeslem(odpovedi, videno);
    QCOMPARE(m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data)), uint8_t(obnoveno ? 1 : 0));
    QCOMPARE(*videno, otazek);
    QCOMPARE(Duvod(), duvod);
    QCOMPARE(Precti(m_databaze), obnoveno ? zalohovano : predchozi);
    // Whatever the outcome, no temporary or set-aside file may remain beside the database.
    QCOMPARE(Obsah(m_data), QStringList{QStringLiteral("kalmedo.fdb")});
}

// An archive of an earlier version (no encryption) restores with a password set, without a question.
void TestZalohySifra::prostyArchivSeObnovi() {
    const QByteArray obsah = QByteArray("plain ").repeated(50000);
    QVERIFY(Zapis(m_databaze, obsah));
    const QString archiv = Zalohuj(QString());
    QVERIFY(!archiv.isEmpty());
    // Reading through without a password proves that the archive really is unencrypted, which the
    // rest of the test builds on.
    QCOMPARE(OtevriZaznam(archiv, nullptr), 0);
    // With the database gone the restore can't pass by leaving the old file in place.
    QVERIFY(QFile::remove(m_databaze));
    m_nastavHeslo(U(Heslo));
    m_dialogy->Pak([archiv](QFileDialog&) { return QStringList{archiv}; });
    QCOMPARE(m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data)), uint8_t(1));
    QCOMPARE(Precti(m_databaze), obsah);
}

// The file and password dialogs are widgets, so the test needs a full application.
QTEST_MAIN(TestZalohySifra)
#include "tst_zalohy_sifra.moc"
