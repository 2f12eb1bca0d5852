// The backup library through its exports, loaded with QLibrary as the program loads it; the file
// dialogs are driven by the test, the archives are real zip files.
#include "DllRozhrani.h"
#include "ModalniDialog.h"
#include "OdpovedDialogu.h"
#include "Poruchy.h"
#include "TestSoubory.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibrary>
#include <QListView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <cerrno>
#include <memory>
#include <optional>

namespace {

using namespace TestPomoc;

// The permission bits of a file (owner, group, others).
int Prava(const QString& soubor) {
    // QFile::permissions() also reports the bits of the current user (ReadUser and so on). They
    // are masked out here, or a file with mode 0600 would not compare equal to JenVlastnik when
    // its owner runs the test.
    const QFile::Permissions bity = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return int(QFile::permissions(soubor) & bity);
}
// Kept as int, like the result of Prava(), so that the values can go through int columns of the
// test data and be compared directly. In Unix terms the three are 0600, 0644 and 0640.
const int JenVlastnik = int(QFile::ReadOwner | QFile::WriteOwner);
const int ProVsechny = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
const int SeSkupinou = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

// What the test saw of a file dialog before it answered it.
struct VidenyDialog {
    // Stays false when the dialog did not open; the other fields are then at their defaults and
    // say nothing about the library.
    bool zobrazen = false;
    QString jmenoObjektu;
    QString titulek;
    QString slozka;
    // True when the dialog both selects a directory and hides plain files; one of the two settings
    // alone does not count.
    bool jenSlozky = false;
    QStringList filtry; // as the user sees them in the filter list
    QString vybranyFiltr;
};

} // namespace

// Registers the record with Qt's meta-type system, so that a QList of it can be a test data
// column, as in obnovaNajdeZaznam().
Q_DECLARE_METATYPE(ZipZaznam)

class TestSafebox : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls these four by name: the first two once around the whole run, init() and
    // cleanup() around every data row, so each row starts with fresh folders and an empty set of
    // dialog answers.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // per row. A column name and type must match its QFETCH exactly, or the test aborts at run
    // time.
    void zalohaZapiseArchivDne_data();
    void zalohaZapiseArchivDne();
    void druhaZalohaTehozDnePrepiseArchiv();
    void druhaZalohaTehozDneVedle_data();
    void druhaZalohaTehozDneVedle();
    void zrusenaZalohaNechaSlozku_data();
    void zrusenaZalohaNechaSlozku();
    void neuspesnaZalohaNechaPredchoziArchiv_data();
    void neuspesnaZalohaNechaPredchoziArchiv();

    void zalohaAObnovaVratiStejnySoubor_data();
    void zalohaAObnovaVratiStejnySoubor();
    void obnovaNajdeZaznam_data();
    void obnovaNajdeZaznam();
    void obnovaNabidneDvaFiltry();
    void zrusenaObnovaNicNezmeni();
    void neuspesnaObnovaNicNenecha_data();
    void neuspesnaObnovaNicNenecha();

    void archivJenProVlastnika_data();
    void archivJenProVlastnika();
    void obnovenySouborSoukromy_data();
    void obnovenySouborSoukromy();
    void zapisNaDiskSelze_data();
    void zapisNaDiskSelze();
    void duvodSelhani_data();
    void duvodSelhani();

private:
    // Answers the next file dialog: chooses `cesta`, or cancels when it is empty.
    std::shared_ptr<VidenyDialog> Odpovez(const QString& cesta);
    QString Archiv(const QString& slozka) const;
    // Answers the question whether to replace the day's archive by the button `tlacitko` ("&Ano",
    // "&Ne") or, when empty, by Enter; `text` gets the question.
    void OdpovezNahrazeni(const QString& tlacitko, QString* text = nullptr);

    // The function pointers below point into this library and hold just as long as it stays
    // loaded, from initTestCase() to cleanupTestCase().
    QLibrary m_knihovna;
    TZalohujDB m_zalohujDB = nullptr;
    TObnovDB m_obnovDB = nullptr;
    TPosledniChyba m_posledniChyba = nullptr;
    TPosledniArchiv m_posledniArchiv = nullptr;
    // Owns the temporary folder in which m_data and m_zalohy lie; resetting it deletes them with
    // their contents.
    std::unique_ptr<QTemporaryDir> m_koren;
    std::unique_ptr<TestPomoc::TOdpovedDialogu> m_dialogy;
    QString m_data;   // the program's Data folder, with the database file
    QString m_zalohy; // a backup folder
    QString m_databaze;
};

void TestSafebox::initTestCase() {
    // The name has no suffix: QLibrary tries the prefix and suffix of the platform by itself.
    // KALMEDO_DLLS_DIR must be a string literal, since it is joined to the rest at compile time.
    m_knihovna.setFileName(QStringLiteral(KALMEDO_DLLS_DIR "/safebox"));
    QVERIFY2(m_knihovna.load(), qPrintable(m_knihovna.errorString()));
    m_zalohujDB = reinterpret_cast<TZalohujDB>(m_knihovna.resolve("ZalohujDB"));
    m_obnovDB = reinterpret_cast<TObnovDB>(m_knihovna.resolve("ObnovDB"));
    // resolve() gives null for a symbol that is not exported. A failure in initTestCase() keeps Qt
    // Test from running the test functions, so none of them calls a null pointer.
    QVERIFY(m_zalohujDB);
    QVERIFY(m_obnovDB);
    m_posledniChyba = reinterpret_cast<TPosledniChyba>(m_knihovna.resolve("PosledniChyba"));
    QVERIFY(m_posledniChyba);
    m_posledniArchiv = reinterpret_cast<TPosledniArchiv>(m_knihovna.resolve("PosledniArchiv"));
    QVERIFY(m_posledniArchiv);
}

void TestSafebox::cleanupTestCase() {
    m_knihovna.unload();
}

void TestSafebox::init() {
    m_dialogy = std::make_unique<TestPomoc::TOdpovedDialogu>();
    m_koren = std::make_unique<QTemporaryDir>();
    QVERIFY(m_koren->isValid());
    m_data = m_koren->filePath(QStringLiteral("Data"));
    m_zalohy = m_koren->filePath(QStringLiteral("Zalohy"));
    m_databaze = m_data + QStringLiteral("/kalmedo.fdb");
    // Just the folders are made. The database file is left to each test, and
    // neuspesnaZalohaNechaPredchoziArchiv() relies on its absence in one row.
    QVERIFY(QDir().mkpath(m_data));
    QVERIFY(QDir().mkpath(m_zalohy));
}

void TestSafebox::cleanup() {
    TestPomoc::ZavriModalniOkna();
    // Goes before the checks below, because a failed QCOMPARE returns from the function at once
    // and the temporary folder would stay on the disk for longer.
    m_koren.reset();
    // every file dialog that came had its answer
    QCOMPARE(m_dialogy->BezOdpovedi(), 0);
    // The opposite case: an answer that a test prepared and nothing used up means that the library
    // did not show a dialog the test counted on.
    QVERIFY(m_dialogy->Prazdna());
    m_dialogy.reset();
}

// Must be called before the export, which blocks while its dialog is open. The record is filled
// during that call and may be read after it. The handler shares ownership of it, so a test that
// does not need the record can drop the result.
std::shared_ptr<VidenyDialog> TestSafebox::Odpovez(const QString& cesta) {
    auto videny = std::make_shared<VidenyDialog>();
    m_dialogy->Pak([videny, cesta](QFileDialog& dlg) {
        videny->zobrazen = true;
        videny->jmenoObjektu = dlg.objectName();
        videny->titulek = dlg.windowTitle();
        videny->slozka = dlg.directory().absolutePath();
        videny->jenSlozky =
            dlg.fileMode() == QFileDialog::Directory && dlg.testOption(QFileDialog::ShowDirsOnly);
        // "fileTypeCombo" is the object name of the filter list inside Qt's own dialog widget.
        // Where there is no such child, `filtry` stays empty.
        if (auto* typy = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < typy->count(); ++i)
                videny->filtry << typy->itemText(i);
        videny->vybranyFiltr = dlg.selectedNameFilter();
        // An empty list stands for Cancel, one path for choosing it.
        return cesta.isEmpty() ? QStringList() : QStringList{cesta};
    });
    return videny;
}

QString TestSafebox::Archiv(const QString& slozka) const {
    // The two-digit year comes first, then month and day: on 15 March 2024 the result ends in
    // "/kalmedo240315.zip".
    return slozka + QStringLiteral("/kalmedo") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
           QStringLiteral(".zip");
}

void TestSafebox::zalohaZapiseArchivDne_data() {
    QTest::addColumn<QByteArray>("obsah");
    QTest::addColumn<int>("metoda");
    // 17 bytes repeated 8192 times make 139264 bytes that shrink well, so the entry must be
    // deflated. The two rows below expect plain storing, as deflating would gain nothing there.
    QTest::newRow("stlačitelná databáze")
        << QByteArray("stranka databaze ").repeated(8192) << int(ZIP_CM_DEFLATE);
    QTest::newRow("nestlačitelná data") << NahodnaData(100000, 20240315) << int(ZIP_CM_STORE);
    // An empty database is still a successful backup: the archive must hold one entry of zero
    // length.
    QTest::newRow("prázdný soubor") << QByteArray() << int(ZIP_CM_STORE);
}

void TestSafebox::zalohaZapiseArchivDne() {
    QFETCH(QByteArray, obsah);
    QFETCH(int, metoda);
    QVERIFY(Zapis(m_databaze, obsah));
    // Named variable on purpose: `slozka` points into its buffer, which has to live through the
    // call and until the pointer has been replaced.
    const QString start = m_zalohy;
    // Passed by address because it works both ways: it brings the starting folder in, and after a
    // successful backup it points to the text of the folder that the user chose.
    const char16_t* slozka = U(start);

    const auto videny = Odpovez(m_zalohy);
    QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(1));

    QCOMPARE(videny->jmenoObjektu, QStringLiteral("dlgSlozka"));
    QCOMPARE(videny->titulek, QStringLiteral("Vyberte adresář pro zálohu"));
    QCOMPARE(videny->slozka, m_zalohy);
    QVERIFY(videny->jenSlozky);
    QCOMPARE(QString::fromUtf16(slozka), m_zalohy);
    // The whole listing is compared, so a temporary file left next to the archive would fail here
    // too.
    QCOMPARE(Obsah(m_zalohy), QStringList{QFileInfo(Archiv(m_zalohy)).fileName()});
    const QList<ZipZaznam> zaznamy = PrectiZip(Archiv(m_zalohy));
    QCOMPARE(zaznamy.size(), 1);
    QCOMPARE(zaznamy[0].jmeno, QByteArray("kalmedo.fdb"));
    QCOMPARE(zaznamy[0].data, obsah);
    QCOMPARE(zaznamy[0].metoda, metoda);
}

void TestSafebox::druhaZalohaTehozDnePrepiseArchiv() {
    // An empty starting folder is valid input; the folder then comes from the answer to the
    // dialog.
    const char16_t* slozka = u"";
    QVERIFY(Zapis(m_databaze, "prvni zaloha"));
    Odpovez(m_zalohy);
    QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(1));

    QVERIFY(Zapis(m_databaze, QByteArray("druha, novejsi zaloha ").repeated(100)));
    const QString vracena = QString::fromUtf16(slozka); // the caller's copy of the returned text
    slozka = U(vracena);
    // Both answers have to be ready before the call, as the export does not return until the
    // folder dialog and the question have been closed.
    Odpovez(m_zalohy);
    OdpovezNahrazeni(QStringLiteral("&Ano"));
    QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(1));

    // "&Ano" replaces the file in place: there is still a single archive, without a numbered one
    // beside it.
    QCOMPARE(Obsah(m_zalohy), QStringList{QFileInfo(Archiv(m_zalohy)).fileName()});
    const QList<ZipZaznam> zaznamy = PrectiZip(Archiv(m_zalohy));
    QCOMPARE(zaznamy.size(), 1);
    QCOMPARE(zaznamy[0].data, Precti(m_databaze));
}

void TestSafebox::OdpovezNahrazeni(const QString& tlacitko, QString* text) {
    TestPomoc::NaModalnimOkne(
        [tlacitko, text](QWidget* okno) {
            auto* box = qobject_cast<QMessageBox*>(okno);
            // Read before the answer is given, because answering closes the box. The string behind
            // `text` must outlive the export call, during which this handler runs.
            if (text)
                *text = box->text();
            // Enter goes to the box itself and so triggers its default button. This tests which
            // answer is the default, which a click on a named button could not show.
            if (tlacitko.isEmpty())
                QTest::keyClick(box, Qt::Key_Return);
            else if (QAbstractButton* b = TestPomoc::Tlacitko(box, tlacitko))
                b->click();
            // Without this the box would stay open and the export would not return, hanging the
            // run instead of failing the test.
            if (box->isVisible())
                box->reject(); // no such button: let the test fail on its checks
        },
        "QMessageBox", 30000);
}

// The day's archive is kept when the user does not choose to replace it ("Ne", or Enter: the
// default): the new backup goes beside it under the next free number, and the library names it.
void TestSafebox::druhaZalohaTehozDneVedle_data() {
    QTest::addColumn<QString>("odpoved");
    QTest::newRow("Ne") << QStringLiteral("&Ne");
    QTest::newRow("Enter") << QString();
}

void TestSafebox::druhaZalohaTehozDneVedle() {
    QFETCH(QString, odpoved);
    // completeBaseName() drops just the last suffix: "kalmedo240315.zip" gives "kalmedo240315", to
    // which the numbers are added.
    const QString den = QFileInfo(Archiv(m_zalohy)).completeBaseName();
    QVERIFY(Zapis(Archiv(m_zalohy), "archiv dne"));
    // With the plain name and "-2" both taken, the first free name is "-3". A library that simply
    // added "-2" would overwrite this file or fail.
    QVERIFY(Zapis(m_zalohy + u'/' + den + QStringLiteral("-2.zip"), "druhy archiv dne"));
    QVERIFY(Zapis(m_databaze, "treti zaloha"));
    const char16_t* slozka = u"";
    Odpovez(m_zalohy);
    QString otazka;
    OdpovezNahrazeni(odpoved, &otazka);
    QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(1));

    const QString novy = m_zalohy + u'/' + den + QStringLiteral("-3.zip");
    // The question shows the existing archive as a full path with the platform's separators, but
    // the new one as a bare file name. That name is worked out before the user answers, so it must
    // agree with the file written afterwards.
    QCOMPARE(otazka, QStringLiteral("Archiv %1 již existuje. Přejete si jej nahradit?\nPři odpovědi Ne se záloha "
                                    "uloží vedle něj do archivu %2.")
                         .arg(QDir::toNativeSeparators(Archiv(m_zalohy)), QFileInfo(novy).fileName()));
    QCOMPARE(Precti(Archiv(m_zalohy)), QByteArray("archiv dne"));
    const QList<ZipZaznam> zaznamy = PrectiZip(novy);
    QCOMPARE(zaznamy.size(), 1);
    QCOMPARE(zaznamy[0].data, QByteArray("treti zaloha"));
    // The pointer is set by the library. The full path is expected here, since the caller cannot
    // derive the number from the date.
    const char16_t* zapsany = nullptr;
    QCOMPARE(m_posledniArchiv(&zapsany), uint8_t(1));
    QCOMPARE(QString::fromUtf16(zapsany), novy);

    // a backup that is not made names no archive
    Odpovez(QString());
    QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(0));
    // The name from the successful backup above must be gone, or the caller could report an old
    // archive as the result of the cancelled run.
    QCOMPARE(m_posledniArchiv(&zapsany), uint8_t(0));
    QCOMPARE(QString::fromUtf16(zapsany), QString());
}

void TestSafebox::zrusenaZalohaNechaSlozku_data() {
    QTest::addColumn<QString>("start");
    // Tells whether the dialog is expected to open in the starting folder; that is possible just
    // for a folder that exists.
    QTest::addColumn<bool>("existuje");
    QTest::newRow("existující složka") << QStringLiteral("Zalohy") << true;
    QTest::newRow("neexistující složka") << QStringLiteral("Zalohy/nic") << false;
    QTest::newRow("prázdný text") << QString() << false;
}

void TestSafebox::zrusenaZalohaNechaSlozku() {
    QFETCH(QString, start);
    QFETCH(bool, existuje);
    // filePath() with an empty name would lead to the temporary folder itself, which exists, so
    // the empty text is passed on as it is.
    const QString pocatecni = start.isEmpty() ? QString() : m_koren->filePath(start);
    QVERIFY(Zapis(m_databaze, "databaze"));
    const char16_t* slozka = U(pocatecni);
    // Remembers the address, not the text, to show below that a cancel does not even redirect the
    // caller's pointer to an equal string.
    const char16_t* predtim = slozka;

    const auto videny = Odpovez(QString());
    QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(0));

    QVERIFY(videny->zobrazen);
    // For the missing folder and the empty text it is checked just that the dialog opened
    // somewhere else; where exactly is left open.
    QCOMPARE(videny->slozka == pocatecni, existuje);
    QCOMPARE(slozka, predtim);
    QCOMPARE(QString::fromUtf16(slozka), pocatecni);
    QVERIFY(Obsah(m_zalohy).isEmpty());
}

void TestSafebox::neuspesnaZalohaNechaPredchoziArchiv_data() {
    QTest::addColumn<QString>("prekazka");
    // "chybi" has no branch in the test: init() creates no database, so leaving the file out is
    // the whole obstacle.
    QTest::newRow("databáze chybí") << QStringLiteral("chybi");
    QTest::newRow("databáze je složka") << QStringLiteral("slozka");
    QTest::newRow("archiv dne nelze nahradit") << QStringLiteral("cil");
}

void TestSafebox::neuspesnaZalohaNechaPredchoziArchiv() {
    QFETCH(QString, prekazka);
    const QByteArray predchozi = "predchozi archiv dne";
    if (prekazka == QLatin1String("cil")) {
        // a folder in the archive's place cannot be replaced by the new archive
        QVERIFY(Zapis(m_databaze, "databaze"));
        // mkpath() creates a folder that bears the archive's own name, such as
        // "kalmedo240315.zip".
        QVERIFY(QDir().mkpath(Archiv(m_zalohy)));
    } else {
        if (prekazka == QLatin1String("slozka"))
            QVERIFY(QDir().mkpath(m_databaze));
        QVERIFY(Zapis(Archiv(m_zalohy), predchozi));
    }
    // Taken after the obstacle is set up and before the export runs, so the comparison below shows
    // exactly what the export added or removed.
    const QStringList obsahPredtim = Obsah(m_zalohy);
    const QString start = m_zalohy;
    const char16_t* slozka = U(start);

    // No answer to the replace question is prepared, although something already lies under the
    // archive's name: these failures are expected without the user being asked.
    Odpovez(m_zalohy);
    QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(0));

    // A failure differs from a cancel: the pointer is redirected to an empty text, yet not to
    // null, whereas a cancel leaves it untouched (see zrusenaZalohaNechaSlozku()).
    QVERIFY(slozka);
    QCOMPARE(QString::fromUtf16(slozka), QString());
    QCOMPARE(Obsah(m_zalohy), obsahPredtim); // no temporary file left behind
    if (prekazka != QLatin1String("cil"))
        QCOMPARE(Precti(Archiv(m_zalohy)), predchozi);
}

void TestSafebox::zalohaAObnovaVratiStejnySoubor_data() {
    // The database is deflated in blocks of 1 MiB side by side, each referring back into the one
    // before: sizes below, at and across block ends, with repeats that reach over them.
    QTest::addColumn<QByteArray>("obsah");
    // 300000 bytes that hardly compress and 200000 zeros that compress very well: 500000 in all,
    // under the 1048576 of one block.
    QByteArray jeden = NahodnaData(300000, 20240315);
    jeden.append(QByteArray(200000, '\0'));
    QTest::newRow("pod blokem") << jeden;
    QByteArray opakovani;
    // Random data has almost no repeats of its own, so it shrinks mainly by references 20000 bytes
    // back, which fits the 32 KiB window of deflate. A block is no multiple of 20000 (52 repeats
    // and 8576 bytes), so the pattern runs across the block end.
    const QByteArray vzor = NahodnaData(20000, 7); // repeated every 20000 bytes, across block ends
    while (opakovani.size() < (2 << 20))
        opakovani.append(vzor);
    // The loop stops at 105 repeats, 2100000 bytes; cutting to 2097152 makes the data end exactly
    // at the end of the second block.
    opakovani.truncate(2 << 20);
    QTest::newRow("přesně dva bloky") << opakovani;
    QByteArray smes = opakovani;
    // Adds a third full block that does not compress and a short fourth one of 12345 bytes,
    // 3158073 bytes in all.
    smes.append(NahodnaData(1 << 20, 11));
    smes.append(QByteArray(12345, 'x'));
    QTest::newRow("tři bloky a kus") << smes;
    QTest::newRow("jeden bajt") << QByteArray("k");
}

void TestSafebox::zalohaAObnovaVratiStejnySoubor() {
    QFETCH(QByteArray, obsah);
    QVERIFY(Zapis(m_databaze, obsah));
    const char16_t* slozka = u"";
    Odpovez(m_zalohy);
    QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(1));
    const QString zalohy = QString::fromUtf16(slozka);
    // With the original gone, the file found after the restore can have come from nowhere but the
    // archive.
    QVERIFY(QFile::remove(m_databaze));

    // The target folder is passed with a closing slash and the database name without its suffix,
    // as in the other calls of ObnovDB here; the restored file is nevertheless "kalmedo.fdb".
    const QString cil = m_data + u'/';
    const auto videny = Odpovez(Archiv(m_zalohy));
    QCOMPARE(m_obnovDB(u"kalmedo", U(zalohy), U(cil)), uint8_t(1));

    QCOMPARE(videny->jmenoObjektu, QStringLiteral("dlgOtevrit"));
    QCOMPARE(videny->slozka, m_zalohy);
    QCOMPARE(Obsah(m_data), QStringList{QStringLiteral("kalmedo.fdb")});
    QVERIFY(Precti(m_databaze) == obsah);
}

void TestSafebox::obnovaNajdeZaznam_data() {
    QTest::addColumn<QString>("archiv");
    QTest::addColumn<QList<ZipZaznam>>("zaznamy");
    QTest::addColumn<bool>("predchozi");
    const QByteArray db = QByteArray("obnovena databaze ").repeated(500);
    // A foreign entry placed before the database in one row and after it in another, so taking
    // simply the first or the last entry would fail.
    const ZipZaznam jiny{"poznamka.txt", "jiny soubor", ZIP_CM_DEFLATE};
    // The entry is found regardless of letter case, but the file on the disk must get the
    // lower-case name, which the test compares exactly.
    QTest::newRow("velká písmena") << QStringLiteral("kalmedo240315.zip")
                                   << QList<ZipZaznam>{jiny, {"KALMEDO.FDB", db, ZIP_CM_DEFLATE}} << false;
    // The folder within the archive is ignored: the file is to land directly in Data, not in a
    // subfolder "dir".
    QTest::newRow("ve složce archivu")
        << QStringLiteral("kalmedo240315.zip")
        << QList<ZipZaznam>{{"dir/kalmedo.fdb", db, ZIP_CM_STORE}, jiny} << true;
    // The name neither matches the "kalmedo*.zip" filter nor has a suffix; what the file contains
    // decides.
    QTest::newRow("jakékoli jméno archivu")
        << QStringLiteral("pred_upgradem") << QList<ZipZaznam>{{"kalmedo.fdb", db, ZIP_CM_DEFLATE}} << true;
}

void TestSafebox::obnovaNajdeZaznam() {
    QFETCH(QString, archiv);
    QFETCH(QList<ZipZaznam>, zaznamy);
    QFETCH(bool, predchozi);
    const QString cesta = m_zalohy + u'/' + archiv;
    QVERIFY(VytvorZip(cesta, zaznamy));
    // An existing database is replaced without a question, so the test prepares no answer for one.
    if (predchozi)
        QVERIFY(Zapis(m_databaze, "predchozi databaze"));

    Odpovez(cesta);
    QCOMPARE(m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data + u'/')), uint8_t(1));

    QCOMPARE(Obsah(m_data), QStringList{QStringLiteral("kalmedo.fdb")});
    QCOMPARE(Precti(m_databaze), QByteArray("obnovena databaze ").repeated(500));
}

void TestSafebox::obnovaNabidneDvaFiltry() {
    // The contents are dummies. They can be, because the dialog ends with a cancel and no archive
    // gets opened.
    QVERIFY(Zapis(m_zalohy + QStringLiteral("/kalmedo240315.zip"), "zip"));
    QVERIFY(Zapis(m_zalohy + QStringLiteral("/zaloha"), "bez pripony"));
    QStringList viditelne;
    // Uses the handler directly instead of Odpovez(), since the filter has to be switched while
    // the dialog is still open.
    m_dialogy->Pak([&viditelne](QFileDialog& dlg) {
        // QVERIFY and QTRY_COMPARE leave by a plain `return;`, which does not fit a handler that
        // returns a QStringList. In this inner lambda a failed check ends just the inner part, and
        // the dialog still gets its cancel below.
        [&] {
            auto* seznam = dlg.findChild<QListView*>(QStringLiteral("listView"));
            QVERIFY(seznam);
            auto soubory = [seznam] {
                QStringList jmena;
                for (int i = 0; i < seznam->model()->rowCount(seznam->rootIndex()); ++i)
                    jmena << seznam->model()->index(i, 0, seznam->rootIndex()).data().toString();
                return jmena;
            };
            // The dialog's file model reads folders in the background, so the list may be empty or
            // out of date at first; QTRY_COMPARE runs the event loop and asks again until it
            // agrees or time runs out.
            QTRY_COMPARE(soubory(), QStringList{QStringLiteral("kalmedo240315.zip")});
            dlg.selectNameFilter(QStringLiteral("Všechny soubory (*.*)"));
            QTRY_COMPARE(soubory().size(), 2);
            // Copied out for the check after the export returns. If a check above failed, the list
            // stays empty and the final comparison fails as well.
            viditelne = soubory();
        }();
        return QStringList();
    });
    QCOMPARE(m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data + u'/')), uint8_t(0));
    QCOMPARE(viditelne, (QStringList{QStringLiteral("kalmedo240315.zip"), QStringLiteral("zaloha")}));
}

void TestSafebox::zrusenaObnovaNicNezmeni() {
    QVERIFY(VytvorZip(Archiv(m_zalohy), {{"kalmedo.fdb", "ze zalohy", ZIP_CM_DEFLATE}}));
    QVERIFY(Zapis(m_databaze, "stavajici"));
    const auto videny = Odpovez(QString());
    QCOMPARE(m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data + u'/')), uint8_t(0));
    QCOMPARE(videny->filtry, (QStringList{QStringLiteral("Soubory se zálohou (kalmedo*.zip)"),
                                          QStringLiteral("Všechny soubory (*.*)")}));
    // The narrower filter must be preselected, not merely offered.
    QCOMPARE(videny->vybranyFiltr, QStringLiteral("Soubory se zálohou (kalmedo*.zip)"));
    QCOMPARE(Obsah(m_data), QStringList{QStringLiteral("kalmedo.fdb")});
    QCOMPARE(Precti(m_databaze), QByteArray("stavajici"));
}

void TestSafebox::neuspesnaObnovaNicNenecha_data() {
    // Holds either a keyword for a branch of the test ("jine", "useknuty", "poskozeny") or, for
    // other values, the very bytes written as the archive.
    QTest::addColumn<QByteArray>("archiv");
    QTest::addColumn<bool>("predchozi");
    QTest::newRow("jen jiné soubory") << QByteArray("jine") << true;
    QTest::newRow("prázdný soubor") << QByteArray() << true;
    QTest::newRow("není zip") << QByteArray("Toto neni zip, jen text.").repeated(50) << true;
    QTest::newRow("useknutý archiv") << QByteArray("useknuty") << true;
    QTest::newRow("poškozená data, předchozí soubor") << QByteArray("poskozeny") << true;
    QTest::newRow("poškozená data, bez předchozího") << QByteArray("poskozeny") << false;
}

void TestSafebox::neuspesnaObnovaNicNenecha() {
    QFETCH(QByteArray, archiv);
    QFETCH(bool, predchozi);
    const QString cesta = Archiv(m_zalohy);
    const QByteArray db = QByteArray("databaze v archivu ").repeated(300);
    if (archiv == "jine") {
        // Three near misses: the right name with a further suffix, a folder entry, and the right
        // name with a letter in front. A search by substring would wrongly accept the first or the
        // last.
        QVERIFY(VytvorZip(cesta, {{"kalmedo.fdb.txt", db, ZIP_CM_DEFLATE},
                                  {"kalmedo/", {}, ZIP_CM_STORE},
                                  {"xkalmedo.fdb", db, ZIP_CM_STORE}}));
    } else if (archiv == "useknuty") {
        QVERIFY(VytvorZip(cesta, {{"kalmedo.fdb", db, ZIP_CM_DEFLATE}}));
        const QByteArray cely = Precti(cesta);
        // A zip keeps its central directory at the end, so the first half has lost the list of
        // entries even though the beginning looks like a zip.
        QVERIFY(Zapis(cesta, cely.left(cely.size() / 2)));
    } else if (archiv == "poskozeny") {
        // stored, so only the checksum can tell
        QVERIFY(VytvorZip(cesta, {{"kalmedo.fdb", db, ZIP_CM_STORE}}));
        QByteArray data = Precti(cesta);
        // A stored entry lies in the file byte for byte, so it can be searched for. Its position
        // must be above 0, as the local header comes first.
        const qsizetype i = data.indexOf(db);
        QVERIFY(i > 0);
        // Offset 1000 is well inside the 5700 bytes of data (19 times 300). The text contains no
        // 'X', so the byte really changes while the length and the headers stay valid.
        data[i + 1000] = 'X';
        QVERIFY(Zapis(cesta, data));
    } else {
        QVERIFY(Zapis(cesta, archiv));
    }
    if (predchozi)
        QVERIFY(Zapis(m_databaze, "predchozi databaze"));
    const QStringList obsahPredtim = Obsah(m_data);

    Odpovez(cesta);
    QCOMPARE(m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data + u'/')), uint8_t(0));

    QCOMPARE(Obsah(m_data), obsahPredtim); // no partly written or temporary file
    if (predchozi)
        QCOMPARE(Precti(m_databaze), QByteArray("predchozi databaze"));
}

// Archives hold persons' data: readable by their owner only, also when they replace a readable one.
void TestSafebox::archivJenProVlastnika_data() {
    QTest::addColumn<bool>("predchozi");
    QTest::newRow("nový archiv") << false;
    QTest::newRow("nahradí archiv čitelný všemi") << true;
}

void TestSafebox::archivJenProVlastnika() {
    QFETCH(bool, predchozi);
    QVERIFY(Zapis(m_databaze, "databaze"));
    if (predchozi) {
        QVERIFY(Zapis(Archiv(m_zalohy), "predchozi archiv"));
        // The old archive is readable by everyone, so a library that carried its permissions over
        // to the new one would be caught below.
        QVERIFY(QFile::setPermissions(Archiv(m_zalohy), QFile::Permissions(ProVsechny)));
    }
    const char16_t* slozka = u"";
    Odpovez(m_zalohy);
    // The question comes up just when the day's archive exists, so the row without one must not
    // wait for it.
    if (predchozi)
        OdpovezNahrazeni(QStringLiteral("&Ano"));
    QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(1));
    QCOMPARE(Prava(Archiv(m_zalohy)), JenVlastnik);
    // value(0) gives an empty record when the archive cannot be read, so the comparison fails
    // where operator[] would go out of range.
    QCOMPARE(PrectiZip(Archiv(m_zalohy)).value(0).data, QByteArray("databaze"));
}

// The extracted file is as private as the file it replaces; a new one is the owner's only.
void TestSafebox::obnovenySouborSoukromy_data() {
    QTest::addColumn<int>("predtim"); // -1: no file there
    QTest::addColumn<int>("potom");
    QTest::newRow("bez předchozího souboru") << -1 << JenVlastnik;
    // The wider of the two kept modes: 0640 has to stay 0640, so giving every restored file 0600
    // would not pass.
    QTest::newRow("předchozí čitelný skupinou") << SeSkupinou << SeSkupinou;
    QTest::newRow("předchozí jen pro vlastníka") << JenVlastnik << JenVlastnik;
}

void TestSafebox::obnovenySouborSoukromy() {
    QFETCH(int, predtim);
    QFETCH(int, potom);
    QVERIFY(VytvorZip(Archiv(m_zalohy), {{"kalmedo.fdb", "ze zalohy", ZIP_CM_DEFLATE}}));
    if (predtim >= 0) {
        QVERIFY(Zapis(m_databaze, "predchozi"));
        // Set explicitly after writing, because the mode of a newly created file depends on the
        // umask of whoever runs the test.
        QVERIFY(QFile::setPermissions(m_databaze, QFile::Permissions(predtim)));
    }
    Odpovez(Archiv(m_zalohy));
    QCOMPARE(m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data + u'/')), uint8_t(1));
    QCOMPARE(Precti(m_databaze), QByteArray("ze zalohy"));
    QCOMPARE(Prava(m_databaze), potom);
}

// A write that the disk does not confirm (flush or close failing) is a failure: nothing of it is
// left and the previous file stays as it was.
void TestSafebox::zapisNaDiskSelze_data() {
    QTest::addColumn<bool>("obnova");
    QTest::addColumn<QByteArray>("volani");
    QTest::newRow("záloha: flush archivu") << false << QByteArray("fsync");
    QTest::newRow("obnova: flush databáze") << true << QByteArray("fsync");
    QTest::newRow("obnova: zavření databáze") << true << QByteArray("close");
}

void TestSafebox::zapisNaDiskSelze() {
    QFETCH(bool, obnova);
    QFETCH(QByteArray, volani);
    // The faults need a library preloaded into the process. Without it the writes would succeed
    // and the test would fail for no fault of the program, so it is skipped.
    if (!TPorucha::Dostupna())
        QSKIP("the fault library is not preloaded");
    const QByteArray predchozi = "predchozi soubor";
    // The roles swap with the direction: in a restore the database is the previous file to be
    // kept, in a backup it is the source and the archive is the one to be kept.
    QVERIFY(Zapis(m_databaze, obnova ? predchozi : QByteArray("databaze")));
    if (obnova)
        QVERIFY(VytvorZip(Archiv(m_zalohy), {{"kalmedo.fdb", "ze zalohy", ZIP_CM_DEFLATE}}));
    else
        QVERIFY(Zapis(Archiv(m_zalohy), predchozi));
    const QString slozkaSouboru = obnova ? m_data : m_zalohy;
    const QStringList obsahPredtim = Obsah(slozkaSouboru);

    // the file being written carries ".part" until it takes its place
    TPorucha porucha(volani.constData(), ".part", EIO, -1);
    const char16_t* slozka = u"";
    Odpovez(obnova ? Archiv(m_zalohy) : m_zalohy);
    if (!obnova)
        OdpovezNahrazeni(QStringLiteral("&Ano")); // the day's archive is there
    const uint8_t vysledek = obnova ? m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data + u'/'))
                                    : m_zalohujDB(U(m_databaze), &slozka, nullptr);

    // Proves that the prepared fault was really hit. Otherwise a 0 returned for another reason
    // would pass as a handled disk error.
    QVERIFY(porucha.Zasahy() >= 1);
    QCOMPARE(vysledek, uint8_t(0));
    QCOMPARE(Obsah(slozkaSouboru), obsahPredtim);
    QCOMPARE(Precti(obnova ? m_databaze : Archiv(m_zalohy)), predchozi);
}

// Each export tells why it gave 0 through PosledniChyba, in Czech; a cancel is told as such, and a
// success leaves no reason.
void TestSafebox::duvodSelhani_data() {
    QTest::addColumn<bool>("obnova");
    QTest::addColumn<QString>("pripad");
    QTest::addColumn<int>("duvod");
    // The expected beginning of the text. The disk-full message is given up to its bracket, since
    // what follows in it is not fixed here.
    QTest::addColumn<QString>("text");
    QTest::newRow("záloha provedena") << false << "" << int(KALMEDO_DUVOD_ZADNY) << QString();
    QTest::newRow("záloha zrušena") << false << "zrusit" << int(KALMEDO_DUVOD_ZRUSENO)
                                    << QStringLiteral("zrušeno uživatelem");
    QTest::newRow("záloha na plný disk")
        << false << "plny" << int(KALMEDO_DUVOD_PLNY_DISK) << QStringLiteral("na disku není dost místa (");
    QTest::newRow("záloha do složky bez práva zápisu")
        << false << "pravo" << int(KALMEDO_DUVOD_BEZ_OPRAVNENI)
        << QStringLiteral("chybí oprávnění k souboru nebo složce");
    QTest::newRow("obnova provedena") << true << "" << int(KALMEDO_DUVOD_ZADNY) << QString();
    QTest::newRow("obnova zrušena") << true << "zrusit" << int(KALMEDO_DUVOD_ZRUSENO)
                                    << QStringLiteral("zrušeno uživatelem");
    QTest::newRow("obnova z poškozeného archivu")
        << true << "poskozeny" << int(KALMEDO_DUVOD_POSKOZENY_ARCHIV)
        << QStringLiteral("archiv je poškozený nebo to není archiv zip");
    QTest::newRow("obnova z archivu bez databáze") << true << "jine" << int(KALMEDO_DUVOD_CIZI_SOUBOR)
                                                   << QStringLiteral("soubor není databáze tohoto programu");
    QTest::newRow("obnova na plný disk")
        << true << "plny" << int(KALMEDO_DUVOD_PLNY_DISK) << QStringLiteral("na disku není dost místa (");
}

void TestSafebox::duvodSelhani() {
    QFETCH(bool, obnova);
    QFETCH(QString, pripad);
    QFETCH(int, duvod);
    QFETCH(QString, text);
    // Just the disk-full rows need the fault library; the others run without it.
    if (pripad == QLatin1String("plny") && !TPorucha::Dostupna())
        QSKIP("the fault library is not preloaded");
    const QByteArray predchozi = "predchozi soubor";
    QVERIFY(Zapis(m_databaze, obnova ? predchozi : QByteArray("databaze")));
    QVERIFY(QDir().mkpath(m_zalohy));
    if (!obnova)
        QVERIFY(Zapis(Archiv(m_zalohy), predchozi));
    else if (pripad == QLatin1String("poskozeny"))
        QVERIFY(Zapis(Archiv(m_zalohy), QByteArray("Toto neni zip, jen text.").repeated(50)));
    else if (pripad == QLatin1String("jine"))
        QVERIFY(VytvorZip(Archiv(m_zalohy), {{"jiny.fdb", "jiny"}}));
    else
        QVERIFY(VytvorZip(Archiv(m_zalohy), {{"kalmedo.fdb", "ze zalohy", ZIP_CM_DEFLATE}}));
    // Reading and entering the folder stay allowed, so the archive in it can be seen, but no new
    // file can be created there.
    if (pripad == QLatin1String("pravo"))
        QVERIFY(QFile::setPermissions(m_zalohy, QFile::ReadOwner | QFile::ExeOwner));
    // Runs on every way out, including a failed check or a skip. Without the write permission the
    // temporary folder could not be emptied and deleted in cleanup().
    auto vratPravo = qScopeGuard(
        [this] { QFile::setPermissions(m_zalohy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    // Root is not held back by permission bits, so the folder would still be writable and the
    // expected failure would not come.
    if (pripad == QLatin1String("pravo") && QFileInfo(m_zalohy).isWritable())
        QSKIP("the test runs with rights over every file (root)");
    // Optional, so that the fault exists in the disk-full rows alone; it has to stay alive
    // throughout the export call.
    std::optional<TPorucha> porucha;
    if (pripad == QLatin1String("plny"))
        porucha.emplace("write", ".part", ENOSPC, -1);

    const char16_t* slozka = u"";
    const bool zrusit = pripad == QLatin1String("zrusit");
    Odpovez(zrusit ? QString() : obnova ? Archiv(m_zalohy) : m_zalohy);
    // Asked in the failing rows too: a full disk or a write-protected folder does not prevent the
    // question. A cancelled folder dialog does.
    if (!obnova && !zrusit)
        OdpovezNahrazeni(QStringLiteral("&Ano")); // the day's archive is there
    const uint8_t vysledek = obnova ? m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data + u'/'))
                                    : m_zalohujDB(U(m_databaze), &slozka, nullptr);
    const char16_t* duvodText = nullptr;
    // Read straight after the export, before another call into the library could change the
    // reason.
    const int32_t kod = m_posledniChyba(&duvodText);
    const QString prectenyText = duvodText ? QString::fromUtf16(duvodText) : QString();

    QVERIFY(!porucha || porucha->Zasahy() >= 1);
    // The number of hits is read first, as the object is gone after this. The fault is lifted
    // before the files are checked.
    porucha.reset();
    // The expected return value follows from the reason: 1 when there is none, 0 for all the
    // others, a cancel included.
    QCOMPARE(vysledek, uint8_t(duvod == KALMEDO_DUVOD_ZADNY ? 1 : 0));
    QCOMPARE(kod, duvod);
    // An empty expected text has its own branch, because startsWith() with an empty string is true
    // for any text and would let a leftover reason pass after a success.
    QVERIFY2(text.isEmpty() ? prectenyText.isEmpty() : prectenyText.startsWith(text),
             qPrintable(prectenyText));
    if (duvod != KALMEDO_DUVOD_ZADNY) // the previous file as it was
        QCOMPARE(Precti(obnova ? m_databaze : Archiv(m_zalohy)), predchozi);
}

// Creates a QApplication, as the file dialogs and message boxes need one. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSafebox)
#include "tst_safebox.moc"
