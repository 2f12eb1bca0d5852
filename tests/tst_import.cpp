// Import of report archives through the main window's command, on the real database with zip
// archives made here; the open dialog and the register dialogs are answered as a user would.
#include "Chyba.h"
#include "Formaty.h"
#include "HtmlCombo.h"
#include "Import.h"
#include "ModalniDialog.h"
#include "OdpovedDialogu.h"
#include "Sandbox.h"
#include "UHlavni.h"
#include "UMereniPrehled.h"
#include "UkladaniReportu.h"
#include "Zip.h"
#include "ZipRozbal.h"
#include "Zpravy.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QTime>
#include <QtEndian>

#include <zip.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

using TPolozkyArchivu = QList<QPair<QString, QByteArray>>;

// A file that cannot be opened ends the whole test process through qFatal, so callers get the
// content without checking for failure, and an empty result means the file itself is empty.
QByteArray Soubor(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(cesta));
    return f.readAll();
}

// Missing parent folders are created first, so a test can put a page into the temporary folder
// before any import has made that folder. An existing file is truncated and replaced.
void Zapis(const QString& cesta, const QByteArray& data) {
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    QFile f(cesta);
    // Comparing the written count with the full size catches a short write as well as the -1 of a
    // failed one.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(cesta));
}

// A worked example page (report_cz.htm, report_sk.htm) with texts replaced pairwise
// ({from, to, from, to, ...}), written back in Windows-1250 like the original.
QByteArray Stranka(const QString& soubor, const QStringList& nahrady = {}) {
    QStringDecoder dekoder("windows-1250");
    QString text = dekoder.decode(Soubor(QStringLiteral(KALMEDO_TEST_DATA "/") + soubor));
    // The pairs are applied one after another to the text changed so far, and each replaces every
    // occurrence, so a later pair can also hit text that an earlier pair put in. An odd last entry
    // has no partner and is ignored.
    for (qsizetype i = 0; i + 1 < nahrady.size(); i += 2) {
        // A text that is not on the page stops the process. Otherwise a test would run on an
        // unchanged page and could pass without having tested its case.
        if (!text.contains(nahrady[i]))
            qFatal("%s not in %s", qPrintable(nahrady[i]), qPrintable(soubor));
        text.replace(nahrady[i], nahrady[i + 1]);
    }
    // The page has to go back to bytes without a byte-order mark, because the import chooses the
    // encoding by that mark. The conversion itself runs when the result turns into a QByteArray.
    QStringEncoder kodovani("windows-1250");
    return kodovani.encode(text);
}

// A zip archive of the entries (stored name, content); a name ending with "/" is a folder entry.
// `metoda` is the compression of the files.
void VytvorZip(const QString& cesta, const TPolozkyArchivu& polozky, zip_int32_t metoda = ZIP_CM_DEFLATE) {
    if (polozky.isEmpty()) { // libzip writes no file for an empty archive: the end record alone
        // The record is 22 bytes long: the 4-byte signature and 18 zero bytes, so the entry
        // counts, sizes and comment length all read as zero. The explicit length 4 keeps the
        // signature apart from the literal's closing zero.
        Zapis(cesta, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        return;
    }
    // ZIP_TRUNCATE drops the entries of an archive already standing at this path, so a test may
    // build a second archive under the same name.
    int kod = 0;
    zip_t* za = zip_open(QFile::encodeName(cesta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!za)
        qFatal("zip_open %d", kod);
    // libzip reads a buffer source when the archive is closed, not when it is added. The bytes
    // therefore have to stay valid until zip_close, which they do because `data` refers into
    // `polozky`, held by the caller for the whole call.
    for (const auto& [jmeno, data] : polozky) {
        const QByteArray j = jmeno.toUtf8();
        // A folder entry has no content, so the bytes paired with such a name are ignored.
        if (jmeno.endsWith(QLatin1Char('/'))) {
            if (zip_dir_add(za, j.constData(), ZIP_FL_ENC_UTF_8) < 0)
                qFatal("zip_dir_add: %s", zip_strerror(za));
            continue;
        }
        zip_source_t* zdroj = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        // A source that could not be made counts as index -1, so the next check covers both
        // failures. Adding a name that the archive already holds fails too, since no overwrite
        // flag is given; the entries of one archive need different stored names.
        const zip_int64_t i = zdroj ? zip_file_add(za, j.constData(), zdroj, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0 || zip_set_file_compression(za, zip_uint64_t(i), metoda, 0) < 0)
            qFatal("zip_file_add: %s", zip_strerror(za));
    }
    // The archive is written to disk here. Until this call returns successfully there is no
    // finished file for the import to open.
    if (zip_close(za) < 0)
        qFatal("zip_close: %s", zip_strerror(za));
}

// Folders are left out, hidden files are included, and a missing folder gives an empty list just
// as an empty one does. Tests that care about the difference check the folder separately. The
// order is by name with capitals first: "REPORT.HTM" comes before "a.htm".
QStringList Soubory(const QString& slozka) {
    return QDir(slozka).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The name goes into the statement as it stands, so it has to be a plain table name from the
// test's own code. A result without rows reads as 0.
int Pocet(const QString& tabulka) {
    return Dotaz(QStringLiteral("SELECT count(*) FROM ") + tabulka).value(0).value(0).toInt();
}

// Twelve significant digits hide the rounding tail of a double and drop trailing zeros, yet keep
// every digit of the largest value tested: 2.10 gives "2.1", 214748.3647 stays whole, -150.0 gives
// "-150".
QString Cislo(const QVariant& v) {
    return QString::number(v.toDouble(), 'g', 12);
}

// Every stored value with what it hangs on: "card|person|active|date|time|item|lower|upper|value".
QStringList UlozeneHodnoty() {
    QStringList radky;
    // Sorting by item name and then by value makes the result independent of the order in which
    // pages and rows were stored. A NULL limit comes out of Cislo as 0, so this list cannot tell a
    // missing limit from a zero one.
    const auto vysledek =
        Dotaz(QStringLiteral("SELECT k.nazev, o.jmeno, o.aktivni, m.datum, m.cas, p.nazev, p.dolni_mez, "
                             "p.horni_mez, h.hodnota FROM hodnota h "
                             "JOIN mereni m ON m.id_mereni = h.id_mereni "
                             "JOIN osoba o ON o.id_osoba = m.id_osoba "
                             "JOIN polozka p ON p.id_polozka = h.id_polozka "
                             "JOIN karta k ON k.id_karta = p.id_karta ORDER BY p.nazev, h.hodnota"));
    for (const QVariantList& r : vysledek)
        radky << QStringList{r[0].toString(),
                             r[1].toString(),
                             r[2].toString().trimmed(), // the driver pads CHAR(1)
                             r[3].toDate().toString(Qt::ISODate),
                             r[4].toTime().toString(QStringLiteral("hh:mm:ss")),
                             r[5].toString(),
                             Cislo(r[6]),
                             Cislo(r[7]),
                             Cislo(r[8])}
                     .join(QLatin1Char('|'));
    return radky;
}

// Only "item value" of every stored value.
QStringList HodnotyPolozek() {
    QStringList radky;
    for (const QString& r : UlozeneHodnoty()) {
        // Field 5 is the item name and field 8 the value in the nine-part row, which holds as long
        // as no name contains "|". The row order of UlozeneHodnoty is kept.
        const QStringList c = r.split(QLatin1Char('|'));
        radky << c[5] + QLatin1Char(' ') + c[8];
    }
    return radky;
}

// The expected messages have the form that TestImport::Zpravy builds: a kind letter, a colon and
// the text. They are compared character by character, so any change of wording in the program has
// to be repeated here.
const QString OtazkaOsoba = QStringLiteral("Q:Osoba Jana Nováková nenalezena. Přejete si jí zaevidovat?");
const QString Dokonceno = QStringLiteral("I:Zpracování dokončeno.");
const QString Preruseno = QStringLiteral("I:Zpracování přerušeno");
// The closing message of a run that refused values: it counts them.
QString DokoncenoOdmitnuto(int ulozeno, int neulozeno) {
    // For one stored and one refused value, (1, 1), the second line reads "Uloženo hodnot: 1,
    // neuloženo hodnot: 1."
    return QStringLiteral("I:Zpracování dokončeno.\nUloženo hodnot: %1, neuloženo hodnot: %2.")
        .arg(ulozeno)
        .arg(neulozeno);
}
const QString MereniBezId = QStringLiteral("I:Měření nemá přiřazeno ID. Zpracování bude přerušeno.");
const QString OtazkaImportovano = QStringLiteral("Q:Toto měření je již importováno. Přejete si přerušit?");
const QString OtazkaNahradit = QStringLiteral("Q:Přejete si nahradit toto měření?");
// Stands for the error detail of a refusal by the test's trigger (the database's text varies).
const QString DetailOdmitnuti = QStringLiteral("W:(odmítnuto)");

// What report_cz.htm has to leave in the database, in the row order of UlozeneHodnoty. The page
// writes the limits as "0.75 - 1.05" and "2,10 - 2,60" and the values as "0,86" and "2,35"; stored
// as numbers they lose their notation and trailing zeros.
const QStringList PrikladCZ{
    QStringLiteral("Minerály|Jana Nováková|A|2015-03-12|10:30:00|Hořčík|0.75|1.05|0.86"),
    QStringLiteral("Minerály|Jana Nováková|A|2015-03-12|10:30:00|Vápník|2.1|2.6|2.35")};
// The same for report_sk.htm. The limits of its second item print as 0, which stands for a NULL as
// well as for a stored zero.
const QStringList PrikladSK{
    QStringLiteral("Minerály|Jana Nováková|A|2015-03-12|10:30:00|Horčík|0.75|1.05|0.86"),
    QStringLiteral("Minerály|Jana Nováková|A|2015-03-12|10:30:00|Vápnik|0|0|2.35")};

// One modal dialog a run is expected to show (class name) and what the user does in it.
struct TDialog {
    // Compared with the class name from the window's meta-object, so it has to be spelled exactly
    // like the class.
    QString trida;
    // Runs while the dialog's modal loop is waiting, so it is expected to end by closing the
    // dialog; otherwise the import does not go on.
    std::function<void(QWidget*)> akce;
};

// Presses the button of a register dialog (btnUlozit, btnZpet).
TDialog Stiskni(const QString& trida, const QString& tlacitko) {
    // The button name is captured by value because the action runs long after this call has
    // returned. If the dialog has no such button it is rejected, so the run can finish and the
    // test fails on its results instead of hanging. That branch needs the window to be a QDialog.
    return {trida, [tlacitko](QWidget* w) {
                if (auto* b = w->findChild<QAbstractButton*>(tlacitko))
                    b->click();
                else
                    static_cast<QDialog*>(w)->reject();
            }};
}
// "TFormKarta:btnUlozit" as a table cell; "TFormPolozkyNove:btnUlozit:1,3" first unticks the
// rows 1 and 3 of the dialog of new items.
QList<TDialog> Dialogy(const QStringList& popis) {
    QList<TDialog> d;
    for (const QString& p : popis) {
        // Each description needs at least the class and the button. The optional third part lists
        // the rows to untick: "TFormPolozkyNove:btnUlozit:4,8" gives c[2] = "4,8", so cbZalozit_4
        // and cbZalozit_8 are cleared before the button is pressed.
        const QStringList c = p.split(QLatin1Char(':'));
        TDialog krok = Stiskni(c[0], c[1]);
        // The new action keeps a copy of the plain button press, taken before krok.akce is
        // overwritten, and calls it last. A row number without a check box is passed over
        // silently.
        if (c.size() > 2)
            krok.akce = [radky = c[2].split(QLatin1Char(',')), stisk = krok.akce](QWidget* w) {
                for (const QString& r : radky)
                    if (auto* cb = w->findChild<QCheckBox*>(QStringLiteral("cbZalozit_") + r))
                        cb->setChecked(false);
                stisk(w);
            };
        d << krok;
    }
    return d;
}

// The example page brings two new items: one dialog offers both.
const QStringList PrikladDialogy{QStringLiteral("TFormKarta:btnUlozit"),
                                 QStringLiteral("TFormMereni:btnUlozit"),
                                 QStringLiteral("TFormPolozkyNove:btnUlozit")};

// What the test saw of the open dialog.
struct TVidenyDialog {
    // The fields are copied while the dialog is open, because it is gone by the time the test
    // compares them.
    QString jmeno;
    QStringList filtry;
    // The texts the user reads in the type list, taken from the combo box of Qt's own file dialog.
    // They are kept apart from `filtry` because the two may differ.
    QStringList textyFiltru;
    QString vybranyFiltr;
    QString pripona;
    QStringList vybraneSoubory;
    QString slozka;
    bool existujiciSoubory = false; // opens existing files, several at once
};

} // namespace

// Ends the test function when a helper's check failed.
#define KONTROLA(volani)                                                                                     \
    do {                                                                                                     \
        volani;                                                                                              \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)

// QTest calls init and cleanup around every test function and around every row of its table, so
// each case starts with its own sandbox, database and main window. A slot ending in _data fills
// the table for the slot of the same name. Most tests build an archive, call Importuj and then
// compare the messages, the stored rows and the files left in the temporary folder.
class TestImport : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;
    // Belongs to the sandbox. It has to be taken anew after each Spust and must not be used once
    // the sandbox is closed or reset.
    TFormHlavni* m_h = nullptr;
    QStringList m_videne;           // class names of the modal dialogs met, in order
    std::shared_ptr<bool> m_hlidat; // false once the run its dialog watchers belong to has ended
    // Overwritten each time the open dialog appears and not cleared between runs, so it describes
    // the latest dialog shown.
    TVidenyDialog m_otevreni;

    // Only builds the path, including the closing "/", so that file names can be appended
    // directly. The folder may not exist yet.
    QString Temp() const { return m_s->AppDir() + QStringLiteral("temp/"); }

    // Answers the modal dialogs of a run in order; an unexpected one is recorded and rejected.
    void Hlidej(std::shared_ptr<QList<TDialog>> fronta) {
        // The watcher keeps the flag of the run it was set up for. Importuj gives each run a new
        // flag, so a watcher left over from an earlier run finds its own flag false and cannot
        // answer a dialog of the next one.
        const std::shared_ptr<bool> hlidat = m_hlidat;
        TestPomoc::NaModalnimOkne([this, fronta, hlidat](QWidget* w) {
            if (!*hlidat)
                return;
            const QString trida = QString::fromLatin1(w->metaObject()->className());
            // The expected entry stays in the queue when another window comes first, so it can
            // still be matched by a later dialog.
            if (fronta->isEmpty() || fronta->constFirst().trida != trida) {
                // The added word makes the comparison at the end of Importuj fail and shows in its
                // output which dialog came up and at which point.
                m_videne << trida + QStringLiteral(" (nečekaný)");
                // The next watcher is set before the window is closed, since closing lets the
                // import go on and it may open its next dialog straight away.
                Hlidej(fronta);
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
                return;
            }
            m_videne << trida;
            // Taken out of the queue by value, so the action stays alive while it runs, even if it
            // leads to another dialog whose watcher changes the same queue.
            const TDialog krok = fronta->takeFirst();
            Hlidej(fronta); // also after the last one, so a dialog left open cannot block the run
            krok.akce(w);
        });
    }

    // The open dialog: notes what it shows, then chooses `archiv`; a null one cancels.
    TestPomoc::TOdpovedDialogu::TOdpoved Otevri(const QString& archiv) {
        // Only builds the answer. It runs later, when the command opens the dialog, so the path is
        // captured by value.
        return [this, archiv](QFileDialog& dlg) {
            // Recorded in the same list as the register dialogs, so Importuj can check that the
            // open dialog came before them.
            m_videne << QStringLiteral("QFileDialog");
            m_otevreni.jmeno = dlg.objectName();
            m_otevreni.filtry = dlg.nameFilters();
            m_otevreni.textyFiltru.clear();
            if (auto* typy = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                for (int i = 0; i < typy->count(); ++i)
                    m_otevreni.textyFiltru << typy->itemText(i);
            m_otevreni.vybranyFiltr = dlg.selectedNameFilter();
            m_otevreni.pripona = dlg.defaultSuffix();
            m_otevreni.vybraneSoubory = dlg.selectedFiles();
            m_otevreni.slozka = dlg.directory().absolutePath();
            m_otevreni.existujiciSoubory =
                dlg.fileMode() == QFileDialog::ExistingFiles && dlg.acceptMode() == QFileDialog::AcceptOpen;
            // Null and empty are different here: QString() gives an empty list, which cancels the
            // dialog, while an empty but not null text would be handed over as a chosen file.
            return archiv.isNull() ? QStringList() : QStringList{archiv};
        };
    }

    // One import run: the open dialog chooses `archiv`, then `dialogy` are answered in order and the
    // questions get `odpovedi`. Checks that every dialog and answer was used; the command's own
    // error (EChyba) is handed on.
    void Importuj(const QString& archiv, const QList<TDialog>& dialogy = {},
                  const QList<int>& odpovedi = {}) {
        // The messages of the previous run go first, so Zpravy() afterwards lists this run alone.
        m_s->Zpravy().Vymaz();
        // The answers are used up in the order in which the message boxes appear. In the tests
        // below 6 accepts a question and 7 declines it: 6 to the question about an unknown person
        // registers that person, 7 leaves the person out.
        for (int o : odpovedi)
            m_s->Zpravy().ZaradOdpoved(o);
        m_videne.clear();
        TestPomoc::TOdpovedDialogu otevreni;
        otevreni.Pak(Otevri(archiv));
        // Shared rather than local because the watchers hold on to it and the last one set is
        // still waiting when the run ends.
        auto fronta = std::make_shared<QList<TDialog>>(dialogy);
        QStringList ocekavane{QStringLiteral("QFileDialog")};
        // The expected names are collected before the run, as the watchers empty the queue while
        // it goes on.
        for (const TDialog& d : std::as_const(*fronta))
            ocekavane << d.trida;
        // Has to be set before Hlidej, which copies the pointer into the watcher.
        m_hlidat = std::make_shared<bool>(true);
        Hlidej(fronta);
        // The checks stand in a scope guard so that they also run when the command throws EChyba.
        // Declared last, the guard is destroyed first, while `otevreni` and `ocekavane` still
        // exist. A failing QCOMPARE leaves just this lambda, so callers have to look at
        // currentTestFailed, as KONTROLA does.
        const auto kontrola = qScopeGuard([&] {
            *m_hlidat = false;
            QCOMPARE(m_videne.join(QLatin1Char(',')), ocekavane.join(QLatin1Char(',')));
            QCOMPARE(otevreni.BezOdpovedi(), 0);
            QCOMPARE(m_s->Zpravy().PocetNevyuzitychOdpovedi(), 0);
        });
        // Returns when the whole import is over; the dialogs and message boxes are answered by the
        // watchers and queued answers from inside this call.
        m_h->actMereni_ImportExecute();
    }

    // The messages of the run as "kind:text"; every one has the caption of its kind and the main
    // window as its owner.
    QStringList Zpravy() {
        QStringList texty;
        for (const TZprava& z : m_s->Zpravy().Zpravy()) {
            texty << z.druh + QLatin1Char(':') + z.text;
            // Questions and information share one caption; warnings have their own.
            const QString titulek =
                z.druh == QLatin1String("W") ? QStringLiteral("Upozornění") : QStringLiteral("Informace");
            // A deviation is added as a line of its own after the message. Tests that do not
            // expect one fail on it, and the test of a dialog that owns its messages lists the
            // line explicitly.
            if (z.titulek != titulek || z.vlastnik != QLatin1String("FormHlavni"))
                texty << QStringLiteral("(titulek %1, vlastník %2)").arg(z.titulek, z.vlastnik);
        }
        return texty;
    }

    // A second archive of the same name replaces the first, so tests that need both, or need to
    // tell them apart, pass a name of their own.
    QString Archiv(const TPolozkyArchivu& polozky, const QString& jmeno = QStringLiteral("archiv.zip")) {
        const QString cesta = m_s->Koren() + jmeno;
        VytvorZip(cesta, polozky);
        return cesta;
    }

    // The Czech worked example imported into the empty database, every dialog confirmed.
    void ImportujPriklad(const QString& archiv) {
        // The checks here leave only this helper when they fail, so callers wrap it in KONTROLA
        // again to end the test function as well.
        KONTROLA(Importuj(archiv, Dialogy(PrikladDialogy), {6}));
        QCOMPARE(Zpravy(), (QStringList{OtazkaOsoba, Dokonceno}));
        QCOMPARE(UlozeneHodnoty(), PrikladCZ);
    }

private slots:
    void init() {
        // Gives cleanup a flag to write to even when the test runs no import, and lets no watcher
        // act before Importuj sets its own.
        m_hlidat = std::make_shared<bool>(false);
        m_s = std::make_unique<TSandbox>();
        // The database has to stand before Spust, because the main window starts on it. Messages
        // from the start are then dropped so that they do not mix with those of the test.
        m_s->PripravDatabazi();
        m_h = m_s->Spust();
        m_s->Zpravy().Vymaz();
    }

    void cleanup() {
        *m_hlidat = false;
        // With the flag already false the watchers ignore the windows closed here. Modal windows
        // have to go before the sandbox that owns the main window does.
        TestPomoc::ZavriModalniOkna();
        m_s.reset();
        m_h = nullptr;
    }

    // The worked examples from an archive into the empty database; there is no temporary folder yet.
    // The open measurement overview is refreshed afterwards.
    void priklady_data() {
        QTest::addColumn<QString>("stranka");
        QTest::addColumn<QString>("polozka");
        QTest::addColumn<QStringList>("ulozeno");
        QTest::newRow("český") << "report_cz.htm"
                               << "report_cz.htm" << PrikladCZ;
        // The second row also covers an entry inside a folder of the archive and a name in capital
        // letters.
        QTest::newRow("slovenský, ve složce archivu") << "report_sk.htm"
                                                      << "stranky/REPORT.HTM" << PrikladSK;
    }
    void priklady() {
        QFETCH(QString, stranka);
        QFETCH(QString, polozka);
        QFETCH(QStringList, ulozeno);
        // The import has to create the folder itself; if the sandbox had it already, the check
        // after the run would prove nothing.
        QVERIFY(!QFileInfo::exists(Temp()));
        // The overview is opened on the empty database, so the person and card found in it later
        // can only come from a refresh made by the import.
        m_h->actMereni_PrehledExecute();
        auto* prehled = m_h->NajdiOkno<TFormMereniPrehled>();
        QVERIFY(prehled);
        QCOMPARE(prehled->hcOsoba->count(), 0);
        QCOMPARE(prehled->hcKarta->findText(QStringLiteral("Minerály")), -1);

        const QString archiv = Archiv({{polozka, Soubor(QStringLiteral(KALMEDO_TEST_DATA "/") + stranka)}});
        KONTROLA(Importuj(archiv, Dialogy(PrikladDialogy), {6}));

        QCOMPARE(Zpravy(), (QStringList{OtazkaOsoba, Dokonceno}));
        QCOMPARE(UlozeneHodnoty(), ulozeno);
        QCOMPARE(Pocet(QStringLiteral("karta")), 1);
        QCOMPARE(Pocet(QStringLiteral("osoba")), 1);
        QCOMPARE(Pocet(QStringLiteral("mereni")), 1);
        QCOMPARE(Pocet(QStringLiteral("polozka")), 2);
        // The folder stays after the run while the page unpacked into it is gone.
        QVERIFY(QFileInfo(Temp()).isDir());
        QCOMPARE(Soubory(Temp()), QStringList());
        QVERIFY(m_h->Import().MereniNalezeno());
        QVERIFY(!m_h->Import().PreruseniZpracovani());
        QCOMPARE(prehled->hcOsoba->count(), 1);
        QCOMPARE(prehled->hcOsoba->itemText(0), QStringLiteral("Jana Nováková"));
        QVERIFY(prehled->hcKarta->findText(QStringLiteral("Minerály")) >= 0);
        // The first values of the new database gave the look-ups' indexes their selectivity;
        // with the 0 of an index made on an empty table the engine plans full scans.
        for (const char* index :
             {"IX_HODNOTA_MERENI", "IX_HODNOTA_POLOZKA", "IX_MERENI_OSOBA", "IX_POLOZKA_KARTA"}) {
            const QList<QVariantList> r =
                Dotaz(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'")
                          .arg(index));
            QVERIFY2(r.size() == 1 && r[0].value(0).toDouble() > 0, index);
        }
    }

    // The page's numbers are read by the page's own rules under any number settings of the user
    // (CTest runs this also under the C locale): every value is stored as under Czech settings, also
    // when the page brings new items and the item dialogs take its limits ("0.75" and "2,10" on the
    // page) in the user's number format.
    void cislaStrankyNezavisleNaNastaveni_data() {
        QTest::addColumn<QStringList>("zalozene");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("meze");
        // The expected texts follow the settings the test runs under. With a decimal comma the
        // page's "2,10" keeps its last zero; with a decimal point it is written anew as "2.1".
        const bool carka = QLocale::system().decimalPoint() == QStringLiteral(",");
        const QString horcik = carka ? QStringLiteral("0,75 1,05") : QStringLiteral("0.75 1.05");
        const QString vapnik = carka ? QStringLiteral("2,10 2,60") : QStringLiteral("2.1 2.6");
        // The number of unknown items decides the dialog: none brings no dialog, one brings
        // TFormPolozka, and two bring TFormPolozkyNove with a row for each.
        QTest::newRow("položky evidované") << QStringList{"Hořčík", "Vápník"} << QString() << QStringList();
        QTest::newRow("nová položka") << QStringList{"Vápník"} << "TFormPolozka" << QStringList{horcik};
        QTest::newRow("nové položky") << QStringList() << "TFormPolozkyNove" << QStringList{horcik, vapnik};
    }
    void cislaStrankyNezavisleNaNastaveni() {
        QFETCH(QStringList, zalozene);
        QFETCH(QString, dialog);
        QFETCH(QStringList, meze);
        // The first card of the new database gets the id 1, which the item inserts below rely on.
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
        if (zalozene.contains(QStringLiteral("Hořčík")))
            Proved(
                QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                               "(1, 'Hořčík', 0.75, 1.05, 'A')"));
        if (zalozene.contains(QStringLiteral("Vápník")))
            Proved(
                QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                               "(1, 'Vápník', 2.1, 2.6, 'A')"));
        // Card and person are registered already, so the run asks for neither and starts with the
        // measurement dialog.
        QList<TDialog> dialogy = Dialogy({QStringLiteral("TFormMereni:btnUlozit")});
        // The limits the item dialog shows, row by row ("lower upper"), before it is saved.
        QStringList videneMeze;
        if (!dialog.isEmpty())
            dialogy << TDialog{
                dialog, [&videneMeze, ulozit = Stiskni(dialog, QStringLiteral("btnUlozit"))](QWidget* w) {
                    // The single dialog names its fields without a suffix and the dialog of
                    // several items numbers them from 1. Names that are not found are skipped, so
                    // one action serves both: TFormPolozka yields one text and TFormPolozkyNove
                    // two.
                    for (const QString& pripona : {QString(), QStringLiteral("_1"), QStringLiteral("_2")}) {
                        auto* dolni = w->findChild<QLineEdit*>(QStringLiteral("meDolni_Mez") + pripona);
                        auto* horni = w->findChild<QLineEdit*>(QStringLiteral("meHorni_Mez") + pripona);
                        if (dolni && horni)
                            videneMeze << dolni->text() + QLatin1Char(' ') + horni->text();
                    }
                    // Saved without touching the fields, so the stored limits prove that the
                    // dialog reads its own prefilled text back as the same numbers.
                    ulozit.akce(w);
                }};
        const QString archiv =
            Archiv({{QStringLiteral("report.htm"), Stranka(QStringLiteral("report_cz.htm"))}});
        // No answers are queued because a known person brings no question.
        KONTROLA(Importuj(archiv, dialogy, {}));
        QCOMPARE(videneMeze, meze);
        QCOMPARE(Zpravy(), QStringList{Dokonceno});
        QCOMPARE(UlozeneHodnoty(), PrikladCZ);
    }

    // A limit of the page put into an item dialog's entry: under Czech settings exactly as the
    // page writes it with "," for "."; under settings with a decimal point (C) in their format.
    void mezStrankyVZadani_data() {
        QTest::addColumn<QString>("stranka");
        QTest::addColumn<QString>("cesky");
        QTest::addColumn<QString>("tecka");
        QTest::newRow("tečka") << "0.75"
                               << "0,75"
                               << "0.75";
        QTest::newRow("čárka, nula na konci") << "2,10"
                                              << "2,10"
                                              << "2.1";
        QTest::newRow("celé číslo") << "0"
                                    << "0"
                                    << "0";
        // The point is a decimal one here, not a thousands separator: "1.000" is the number one,
        // shown as "1,000" or "1".
        QTest::newRow("tisíc s tečkou") << "1.000"
                                        << "1,000"
                                        << "1";
        QTest::newRow("znaménko a exponent") << "-1.5E2"
                                             << "-1,5E2"
                                             << "-150";
        QTest::newRow("mezery okolo") << " 0.5 "
                                      << " 0,5 "
                                      << "0.5";
        // Neither an exponent form nor group separators may appear for a large number.
        QTest::newRow("milion") << "1000000"
                                << "1000000"
                                << "1000000";
        // Not a number in either notation, so even under settings with a decimal point the text is
        // not reformatted; just the point is exchanged for a comma.
        QTest::newRow("dvě desetinná místa") << "1,2.3"
                                             << "1,2,3"
                                             << "1,2,3";
        QTest::newRow("není číslo") << "<5"
                                    << "<5"
                                    << "<5";
        QTest::newRow("prázdná") << ""
                                 << ""
                                 << "";
    }
    // Besides the table, each text that reads as a number is checked for its round trip: the limit
    // prepared for the entry has to convert to the same number as the page's text. For "1.000"
    // both sides give 1. Texts such as "<5" give no number and skip that part.
    void mezStrankyVZadani() {
        QFETCH(QString, stranka);
        QFETCH(QString, cesky);
        QFETCH(QString, tecka);
        const QLocale system = QLocale::system();
        if (system.decimalPoint() == QStringLiteral(",") && system.language() == QLocale::Czech)
            QCOMPARE(Formaty::MezReportuProZadani(stranka), cesky);
        else if (system.decimalPoint() == QStringLiteral("."))
            QCOMPARE(Formaty::MezReportuProZadani(stranka), tecka);
        else
            QSKIP("the table knows Czech settings and settings with a decimal point");
        // What the page reads as a number the entry reads as the same number.
        if (const std::optional<double> mez =
                Formaty::PrevedCisloReportu(QString(stranka).replace(u'.', u',')))
            QVERIFY(Formaty::PrevedCislo(Formaty::MezReportuProZadani(stranka)) == mez);
    }

    // Each row's range is stored with its value, also for items the register holds already: a
    // one-sided range gives its one limit, a text stays text. Items whose page range judges otherwise
    // than their limits are named in the closing message; the register keeps its limits.
    void normyRadku_data() {
        QTest::addColumn<QStringList>("nahrady");
        QTest::addColumn<QStringList>("normy"); // item lower|upper|text of its value
        QTest::addColumn<QString>("zaver");
        const QString jine = QStringLiteral("\nPoložky s jinou normou než v registru: ");
        // The ranges come back with four decimals because the query casts the columns to text:
        // 0.75 is read as "0.7500".
        QTest::newRow("jako v registru")
            << QStringList() << QStringList{"Hořčík 0.7500|1.0500|", "Vápník 2.1000|2.6000|"} << Dokonceno;
        // "&lt; 0,9" on the page is the text "< 0,9". It has no lower limit, an upper limit of
        // 0.9, and is also kept as text. The other item changes both limits from 2.1 and 2.6 to
        // 2.2 and 2.8, so both names stand in the closing message.
        QTest::newRow("jednostranná a jiná")
            << QStringList{">0.75 - 1.05<", ">&lt; 0,9<", ">2,10 - 2,60<", ">2,2 - 2,8<"}
            << QStringList{"Hořčík |0.9000|< 0,9", "Vápník 2.2000|2.8000|"}
            << Dokonceno + jine + "Hořčík, Vápník";
        // A range in words gives no limits at all: both come back empty and the words are stored
        // as they are.
        QTest::newRow("text") << QStringList{">2,10 - 2,60<", ">negativní<"}
                              << QStringList{"Hořčík 0.7500|1.0500|", "Vápník ||negativní"}
                              << Dokonceno + jine + "Vápník";
    }
    void normyRadku() {
        QFETCH(QStringList, nahrady);
        QFETCH(QStringList, normy);
        QFETCH(QString, zaver);
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                              "(1, 'Hořčík', 0.75, 1.05, 'A')"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                              "(1, 'Vápník', 2.1, 2.6, 'A')"));
        const QString archiv =
            Archiv({{QStringLiteral("report.htm"), Stranka(QStringLiteral("report_cz.htm"), nahrady)}});
        // With card, person and both items registered, only the new measurement needs a dialog.
        KONTROLA(Importuj(archiv, Dialogy({QStringLiteral("TFormMereni:btnUlozit")}), {}));
        QCOMPARE(Zpravy(), QStringList{zaver});
        QStringList ulozene;
        // COALESCE turns a missing limit into an empty text, which keeps it apart from a stored 0.
        // Cislo could not show that difference.
        for (const QVariantList& r :
             Dotaz(QStringLiteral("SELECT p.nazev, COALESCE(CAST(h.norma_dolni AS VARCHAR(20)), ''), "
                                  "COALESCE(CAST(h.norma_horni "
                                  "AS VARCHAR(20)), ''), h.norma_text FROM hodnota h JOIN "
                                  "polozka p ON p.id_polozka = h.id_polozka ORDER BY p.nazev")))
            ulozene << r[0].toString() + QLatin1Char(' ') + r[1].toString() + QLatin1Char('|') +
                           r[2].toString() + QLatin1Char('|') + r[3].toString();
        QCOMPARE(ulozene, normy);
        // The register has to hold the limits inserted above, whatever range the page brought.
        QCOMPARE(Dotaz(QStringLiteral("SELECT dolni_mez, horni_mez FROM polozka ORDER BY nazev")),
                 (QList<QVariantList>{{0.75, 1.05}, {2.1, 2.6}}));
    }

    // The open dialog: its filters, cancelling, and the archive it remembers.
    void dialogOtevreni() {
        // An old page in the temporary folder shows when the folder is cleared: it survives a
        // cancelled dialog and is gone after an archive has been chosen.
        Zapis(Temp() + QStringLiteral("stara.htm"), Stranka(QStringLiteral("report_cz.htm")));

        // The null path cancels the dialog. No message may appear and no file name may be
        // remembered.
        KONTROLA(Importuj(QString()));
        QCOMPARE(m_otevreni.jmeno, QStringLiteral("dlgOpen1"));
        QCOMPARE(m_otevreni.filtry,
                 (QStringList{QStringLiteral("zip soubory (*.zip)"), QStringLiteral("všechny soubory (*)")}));
        QCOMPARE(m_otevreni.textyFiltru, (QStringList{QStringLiteral("zip soubory (*.zip)"),
                                                      QStringLiteral("všechny soubory (*.*")}));
        QCOMPARE(m_otevreni.vybranyFiltr, QStringLiteral("zip soubory (*.zip)"));
        QCOMPARE(m_otevreni.pripona, QStringLiteral("zip"));
        QVERIFY(m_otevreni.existujiciSoubory);
        QCOMPARE(Zpravy(), QStringList());
        QCOMPARE(Soubory(Temp()), QStringList{QStringLiteral("stara.htm")});
        QCOMPARE(m_h->dlgOpen1FileName, QString());

        // An archive without entries is enough here, since only the remembered name and the
        // cleared folder matter.
        const QString archiv = Archiv({});
        KONTROLA(Importuj(archiv));
        QCOMPARE(m_h->dlgOpen1FileName, archiv);
        QCOMPARE(Soubory(Temp()), QStringList());

        // Cancelling again keeps the remembered archive, which the dialog now offers as its
        // selected file.
        KONTROLA(Importuj(QString()));
        QCOMPARE(m_otevreni.vybraneSoubory, QStringList{archiv});
        QCOMPARE(m_h->dlgOpen1FileName, archiv);

        // After a restart the dialog opens in the folder of the last archive.
        const QString slozka = QFileInfo(archiv).absolutePath();
        // If the archive lay in the current folder, a dialog that had forgotten the last folder
        // could still pass the check below.
        QVERIFY(slozka != QDir::currentPath());
        // The second start gives a new main window, so the old pointer is replaced before the next
        // import.
        m_h = m_s->Spust();
        m_s->Zpravy().Vymaz();
        KONTROLA(Importuj(QString()));
        QCOMPARE(m_otevreni.slozka, slozka);
    }

    // Archives that hold no page: nothing is read and the user is told so; pages left in the
    // temporary folder by an earlier run are deleted unread, folders in it are left alone.
    void bezStranek_data() {
        QTest::addColumn<TPolozkyArchivu>("polozky");
        QTest::addColumn<QStringList>("ulozeno");
        QTest::newRow("prázdný archiv") << TPolozkyArchivu{} << QStringList();
        QTest::newRow("jen .html") << TPolozkyArchivu{
            {QStringLiteral("a.html"), Stranka(QStringLiteral("report_cz.htm"))}};
        // Three near misses: a page stored as .txt, a folder whose own name ends in .htm, and a
        // file whose name merely contains .htm.
        QTest::newRow("jiné soubory a složka")
            << TPolozkyArchivu{{QStringLiteral("a.txt"), Stranka(QStringLiteral("report_cz.htm"))},
                               {QStringLiteral("slozka.htm/"), QByteArray()},
                               {QStringLiteral("slozka.htm/b.htm.bak"), QByteArray("x")}};
    }
    void bezStranek() {
        QFETCH(TPolozkyArchivu, polozky);
        // Both files are valid report pages. Had the import read either of them it would have
        // asked for a card, which would fail the run as an unexpected dialog.
        Zapis(Temp() + QStringLiteral("stara.htm"), Stranka(QStringLiteral("report_cz.htm")));
        Zapis(Temp() + QStringLiteral("podslozka/c.htm"), Stranka(QStringLiteral("report_cz.htm")));

        KONTROLA(Importuj(Archiv(polozky)));

        QCOMPARE(Zpravy(), QStringList{QStringLiteral("I:V archivu nebyla nalezena žádná stránka reportu.")});
        QCOMPARE(Soubory(Temp()), QStringList());
        QVERIFY(QFileInfo::exists(Temp() + QStringLiteral("podslozka/c.htm")));
        QCOMPARE(Pocet(QStringLiteral("karta")), 0);
        QCOMPARE(Pocet(QStringLiteral("hodnota")), 0);
    }

    // Pages of neither language are named and skipped; a byte-order mark decides how the language
    // test reads a page.
    void jazyk_data() {
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<bool>("rozpoznana");
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("žádný jazyk") << QByteArray("<html><body>Report</body></html>") << false;
        // Without a byte-order mark the page is taken as Windows-1250. The two UTF-8 bytes of "é"
        // then read as two other characters, so "Jméno" is not found.
        QTest::newRow("UTF-8 bez BOM") << QStringLiteral("<html>Jméno</html>").toUtf8() << false;
        QTest::newRow("UTF-8 s BOM") << QByteArray("\xEF\xBB\xBF") +
                                            QStringLiteral("<html>Jméno</html>").toUtf8()
                                     << true;
        QTest::newRow("UTF-16 s BOM")
            << QByteArray(utf16.encode(QStringLiteral("<html>Meno</html>"))) << true;
        // "Meno" consists of ASCII letters, so it reads the same without any mark.
        QTest::newRow("Windows-1250") << QByteArray("<html>Meno</html>") << true;
    }
    void jazyk() {
        QFETCH(QByteArray, obsah);
        QFETCH(bool, rozpoznana);
        // The page under test holds just the language word, so a recognised one adds no values and
        // no message. The full page beside it shows that the run goes on either way.
        const QString archiv =
            Archiv({{QStringLiteral("x.htm"), obsah},
                    {QStringLiteral("report.htm"), Stranka(QStringLiteral("report_cz.htm"))}});
        KONTROLA(Importuj(archiv, Dialogy(PrikladDialogy), {6}));

        QStringList zpravy = Zpravy();
        // The closing message has to be the last one and is taken off first. The others are sorted
        // before comparing, because which of the two pages is read first is not fixed.
        QCOMPARE(zpravy.takeLast(), Dokonceno);
        QStringList ocekavane{OtazkaOsoba};
        if (!rozpoznana)
            ocekavane << QStringLiteral("I:U souboru: x.htm nebyl datekován jazyk. Nebude zpracován.");
        zpravy.sort();
        ocekavane.sort();
        QCOMPARE(zpravy, ocekavane);
        QCOMPARE(UlozeneHodnoty(), PrikladCZ);
        QCOMPARE(Soubory(Temp()), QStringList());
    }

    // A page holding both "Jméno" and "Meno" is read as Czech: on this Slovak page the Czech reader
    // takes the card name with its parentheses.
    void obaJazyky() {
        // The Slovak page already has "Meno"; the added word makes it hold both.
        const QString archiv = Archiv({{QStringLiteral("report.htm"),
                                        Stranka(QStringLiteral("report_sk.htm"),
                                                {QStringLiteral("<html>"), QStringLiteral("<html>Jméno")})}});
        QString karta;
        // The card dialog is cancelled once its name has been read, which ends the run before the
        // person is looked up, so no answer is needed. The Slovak reader drops the parentheses, as
        // the name "Minerály" in PrikladSK shows.
        KONTROLA(
            Importuj(archiv, {{QStringLiteral("TFormKarta"), [&karta](QWidget* w) {
                                   if (auto* nazev = w->findChild<QLineEdit*>(QStringLiteral("meNazev")))
                                       karta = nazev->text();
                                   Stiskni(QStringLiteral("TFormKarta"), QStringLiteral("btnZpet")).akce(w);
                               }}}));
        QCOMPARE(karta, QStringLiteral("(Minerály)"));
        QCOMPARE(Zpravy(),
                 (QStringList{QStringLiteral("I:Karta nemá přiřazeno ID. Zpracování bude přerušeno."),
                              Preruseno}));
    }

    // The same archive again: stop, decline to replace, or replace every value of the measurement
    // (also those of another card).
    void opakovanyImport_data() {
        QTest::addColumn<QList<int>>("odpovedi");
        QTest::addColumn<QStringList>("zpravy");
        QTest::addColumn<bool>("nahrazeno");
        // The first question asks whether to stop, so 6 ends the run there. The other rows decline
        // with 7 and reach the question about replacing, where 7 stops and 6 replaces.
        QTest::newRow("přerušit") << QList<int>{6} << QStringList{OtazkaImportovano, Preruseno} << false;
        QTest::newRow("nenahradit") << QList<int>{7, 7}
                                    << QStringList{OtazkaImportovano, OtazkaNahradit,
                                                   QStringLiteral("I:Zpracování bude přerušeno."), Preruseno}
                                    << false;
        QTest::newRow("nahradit") << QList<int>{7, 6}
                                  << QStringList{OtazkaImportovano, OtazkaNahradit, Dokonceno} << true;
    }
    void opakovanyImport() {
        QFETCH(QList<int>, odpovedi);
        QFETCH(QStringList, zpravy);
        QFETCH(bool, nahrazeno);
        const QString archiv =
            Archiv({{QStringLiteral("report.htm"), Stranka(QStringLiteral("report_cz.htm"))}});
        KONTROLA(ImportujPriklad(archiv));
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Vitamíny', 'A')"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                              "SELECT id_karta, 'C', 1, 2, 'A' FROM karta WHERE nazev = 'Vitamíny'"));
        // With one measurement in the database and one item named C the unrestricted join gives
        // exactly one row, a value of another card on the same measurement.
        Proved(QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) SELECT m.id_mereni, "
                              "p.id_polozka, 1.5 FROM mereni m, polozka p WHERE p.nazev = 'C'"));
        // The ids tell rows that were left alone from rows deleted and inserted again with equal
        // content.
        const auto idHodnot = [] {
            QList<int> id;
            for (const QVariantList& r : Dotaz(QStringLiteral("SELECT id_hodnota FROM hodnota ORDER BY 1")))
                id << r[0].toInt();
            return id;
        };
        const QList<int> pred = idHodnot();
        // Two values from the page and the one added by hand.
        QCOMPARE(pred.size(), 3);

        KONTROLA(Importuj(archiv, {}, odpovedi));

        QCOMPARE(Zpravy(), zpravy);
        const QList<int> po = idHodnot();
        if (nahrazeno) {
            QCOMPARE(UlozeneHodnoty(), PrikladCZ);
            QCOMPARE(po.size(), 2);
            // Both new ids lie above the highest old one, so every value was inserted anew, and
            // the value of the other card is gone with the rest.
            QVERIFY(po[0] > pred[2]);
        } else {
            QCOMPARE(po, pred);
        }
        QCOMPARE(Pocet(QStringLiteral("mereni")), 1);
        QCOMPARE(Soubory(Temp()), QStringList());
    }

    // The database refuses the deletion of the old values or one value insert (a trigger raising
    // an exception): the change is rolled back and reported with its detail. A refused deletion
    // stops the run before anything is stored and establishes no measurement; a refused value
    // leaves the next row to be stored.
    void odmitnutiDatabazi_data() {
        QTest::addColumn<bool>("nahradit"); // the example imported first, then replaced
        QTest::addColumn<QString>("spoustec");
        QTest::addColumn<QStringList>("zpravy");
        QTest::addColumn<QStringList>("hodnoty");
        QTest::addColumn<bool>("mereniNalezeno");
        // The trigger refuses each deletion, so both old values stay. The run stops after the
        // question about replacing was accepted.
        QTest::newRow("vymazání původních hodnot")
            << true
            << QStringLiteral("CREATE TRIGGER hodnota_odmitni FOR hodnota ACTIVE BEFORE DELETE POSITION 0 "
                              "AS BEGIN EXCEPTION E_ODMITNUTO; END")
            << QStringList{OtazkaImportovano, OtazkaNahradit,
                           QStringLiteral("W:Nepodařilo se vymazat původní hodnoty měření."), DetailOdmitnuti,
                           Preruseno}
            << QStringList{QStringLiteral("Hořčík 0.86"), QStringLiteral("Vápník 2.35")} << false;
        // The trigger refuses just the value 0.86, the page's first row. The second row is stored
        // all the same, which makes the count one stored and one refused.
        QTest::newRow("vložení hodnoty")
            << false
            << QStringLiteral("CREATE TRIGGER hodnota_odmitni FOR hodnota ACTIVE BEFORE INSERT POSITION 0 "
                              "AS BEGIN IF (NEW.hodnota = 0.86) THEN EXCEPTION E_ODMITNUTO; END")
            << QStringList{OtazkaOsoba, QStringLiteral("W:Nepodařilo se uložit data měření."),
                           DetailOdmitnuti, DokoncenoOdmitnuto(1, 1)}
            << QStringList{QStringLiteral("Vápník 2.35")} << true;
    }
    void odmitnutiDatabazi() {
        QFETCH(bool, nahradit);
        QFETCH(QString, spoustec);
        QFETCH(QStringList, zpravy);
        QFETCH(QStringList, hodnoty);
        QFETCH(bool, mereniNalezeno);
        const QString archiv =
            Archiv({{QStringLiteral("report.htm"), Stranka(QStringLiteral("report_cz.htm"))}});
        if (nahradit)
            KONTROLA(ImportujPriklad(archiv));
        // The exception has to exist before the trigger that names it. Both come after the first
        // import, which has to succeed undisturbed.
        Proved(QStringLiteral("CREATE EXCEPTION E_ODMITNUTO 'změna odmítnuta'"));
        Proved(spoustec);

        if (nahradit)
            KONTROLA(Importuj(archiv, {}, {7, 6}));
        else
            KONTROLA(Importuj(archiv, Dialogy(PrikladDialogy), {6}));

        QStringList videne = Zpravy();
        // The database's own wording varies, so a warning that contains the exception's text is
        // replaced by the fixed DetailOdmitnuti before the whole list is compared.
        for (QString& z : videne)
            if (z.startsWith(QLatin1String("W:")) && z.contains(QStringLiteral("změna odmítnuta")))
                z = DetailOdmitnuti;
        QCOMPARE(videne, zpravy);
        QCOMPARE(HodnotyPolozek(), hodnoty);
        QCOMPARE(m_h->Import().MereniNalezeno(), mereniNalezeno);
        // Of the two cases only the refused deletion, the one with `nahradit`, interrupts the run.
        QCOMPARE(m_h->Import().PreruseniZpracovani(), nahradit);
        // The wait cursor must not be left behind when the database refuses a change.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(Soubory(Temp()), QStringList());
    }

    // The process dies (kill -9) in the middle of a replacing page: after the old values' deletion
    // and the first new value, when the second row's value (no number) is reported. Nothing of the
    // page was committed, so the measurement keeps all its old values.
    void padUprostredNahrazovaniStranky() {
        const QString archiv =
            Archiv({{QStringLiteral("report.htm"), Stranka(QStringLiteral("report_cz.htm"))}});
        KONTROLA(ImportujPriklad(archiv));
        // Read before the crash and compared with the state after the restart.
        const QStringList puvodni = HodnotyPolozek();
        QCOMPARE(puvodni.size(), 2);
        // The first row gets a valid new value, which is written after the deletion. The second
        // becomes "x", whose error message is the moment at which the child is killed.
        const QString nahrada = Archiv({{QStringLiteral("report.htm"),
                                         Stranka(QStringLiteral("report_cz.htm"),
                                                 {QStringLiteral("0,86</TD>"), QStringLiteral("0,9</TD>"),
                                                  QStringLiteral("2,35</TD>"), QStringLiteral("x</TD>")})}},
                                       QStringLiteral("nahrada.zip"));
        // The embedded engine opens the file for one process at a time.
        m_s->Zavri();
        // Closing the sandbox's program takes the main window with it. The window is started again
        // after the child has ended.
        m_h = nullptr;

        QProcess potomek;
        QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
        // main() sees this variable and runs PotomekImportu instead of the tests. Counted from 0,
        // message 0 asks whether to stop, message 1 whether to replace, and message 2 reports the
        // value that is not a number.
        prostredi.insert(QStringLiteral("KALMEDO_POTOMEK_IMPORTU"),
                         m_s->AppDir() + QLatin1Char('|') + nahrada + QStringLiteral("|2"));
        potomek.setProcessEnvironment(prostredi);
        // The child's output goes into the output of this test, where a failed start can be read.
        potomek.setProcessChannelMode(QProcess::ForwardedChannels);
        potomek.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(potomek.waitForFinished(120000));
        // A child that returns, even with an error code, ends normally. CrashExit therefore proves
        // that it reached the chosen message and died there.
        QCOMPARE(potomek.exitStatus(), QProcess::CrashExit);

        // The new start opens the database file that the killed process left behind.
        m_h = m_s->Spust();
        QCOMPARE(HodnotyPolozek(), puvodni);
    }

    // A run stopped by a page reads none of the pages after it (the second page, the same as the
    // first, would ask again or add its values again). The open measurement overview is refreshed
    // after the interrupted run, and after a run of an archive without pages, which starts with
    // both run flags cleared.
    void preruseniBehu_data() {
        QTest::addColumn<QStringList>("nahrady");
        QTest::addColumn<QStringList>("dialogy");
        QTest::addColumn<QStringList>("hodnoty");
        QTest::addColumn<bool>("mereniNalezeno");
        // Card and person are stored before the measurement dialog is cancelled. That is why the
        // overview shows one person although no value exists.
        QTest::newRow("měření zrušeno")
            << QStringList()
            << QStringList{QStringLiteral("TFormKarta:btnUlozit"), QStringLiteral("TFormMereni:btnZpet")}
            << QStringList() << false;
        // The second header on the page has another test time, 11:45. The first table is stored by
        // then, so its values stay and the measurement counts as found, but the run stops there.
        QTest::newRow("měření jiného času na téže stránce")
            << QStringList{QStringLiteral("</body>"),
                           QStringLiteral(
                               "<p><font size=5>Minerály</font></p><table><tr><td width=30%>Jméno: "
                               "Jana Nováková</td><td align=right>Čas testu: 12.03.2015 "
                               "11:45</td></tr></table>\n</body>")}
            << PrikladDialogy << QStringList{QStringLiteral("Hořčík 0.86"), QStringLiteral("Vápník 2.35")}
            << true;
    }
    void preruseniBehu() {
        QFETCH(QStringList, nahrady);
        QFETCH(QStringList, dialogy);
        QFETCH(QStringList, hodnoty);
        QFETCH(bool, mereniNalezeno);
        m_h->actMereni_PrehledExecute();
        auto* prehled = m_h->NajdiOkno<TFormMereniPrehled>();
        QVERIFY(prehled);
        QCOMPARE(prehled->hcOsoba->count(), 0);
        const QByteArray stranka = Stranka(QStringLiteral("report_cz.htm"), nahrady);
        // Both pages have the same content, so it does not matter which is read first.
        const QString archiv =
            Archiv({{QStringLiteral("a.htm"), stranka}, {QStringLiteral("b.htm"), stranka}});

        KONTROLA(Importuj(archiv, Dialogy(dialogy), {6}));

        QCOMPARE(Zpravy(), (QStringList{OtazkaOsoba, MereniBezId, Preruseno}));
        QCOMPARE(HodnotyPolozek(), hodnoty);
        QCOMPARE(m_h->Import().MereniNalezeno(), mereniNalezeno);
        QVERIFY(m_h->Import().PreruseniZpracovani());
        QCOMPARE(Soubory(Temp()), QStringList());
        // The person was registered before the interruption, so the overview has to show the name
        // even though the run did not finish.
        QCOMPARE(prehled->hcOsoba->count(), 1);

        // Written straight into the database. The count of 2 at the end can therefore only come
        // from a refresh after the run with the empty archive.
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Eva Malá', 'A')"));
        KONTROLA(Importuj(Archiv({}, QStringLiteral("prazdny.zip"))));
        QCOMPARE(Zpravy(), QStringList{QStringLiteral("I:V archivu nebyla nalezena žádná stránka reportu.")});
        // Both flags come from the earlier run and have to be cleared although this run read no
        // page.
        QVERIFY(!m_h->Import().MereniNalezeno());
        QVERIFY(!m_h->Import().PreruseniZpracovani());
        QCOMPARE(prehled->hcOsoba->count(), 2);
    }

    // Replacing a measurement asks and deletes once per run: the second page of the same
    // measurement adds its values to those of the first.
    void nahrazeniDvemaStranami() {
        KONTROLA(ImportujPriklad(
            Archiv({{QStringLiteral("report.htm"), Stranka(QStringLiteral("report_cz.htm"))}})));
        // The two pages differ in their values alone, so the result shows which page each stored
        // value came from. If the second page deleted again, two of the four values would be
        // missing.
        const QString archiv = Archiv(
            {{QStringLiteral("a.htm"),
              Stranka(QStringLiteral("report_cz.htm"), {QStringLiteral(">0,86<"), QStringLiteral(">0,5<"),
                                                        QStringLiteral(">2,35<"), QStringLiteral(">2<")})},
             {QStringLiteral("b.htm"),
              Stranka(QStringLiteral("report_cz.htm"), {QStringLiteral(">0,86<"), QStringLiteral(">0,91<"),
                                                        QStringLiteral(">2,35<"), QStringLiteral(">2,4<")})}},
            QStringLiteral("nahrada.zip"));

        // Each transaction costs the engine a synchronous write: the look-ups run in the reading
        // connection's lasting transaction, so the run starts one per page, one for the indexes'
        // statistics at its end, the one that claims the run's measurement against other
        // workstations and the one reading the counter (not one per look-up and value).
        const auto transakce = [] {
            // The number of the transaction that runs this very query. Numbers grow with each
            // transaction started, so the difference of two readings counts those begun in
            // between, the second reading included.
            return Dotaz(QStringLiteral("SELECT CURRENT_TRANSACTION FROM rdb$database"))
                .value(0)
                .value(0)
                .toInt();
        };
        const int predBehem = transakce();
        KONTROLA(Importuj(archiv, {}, {7, 6}));
        const int zacatych = transakce() - predBehem;
        // Two pages give 2 transactions. The indexes' statistics, the claim on the measurement and
        // the second reading of the counter give the other 3, so 5 is the most allowed.
        QVERIFY2(zacatych <= 2 + 3, qPrintable(QString::number(zacatych)));

        QCOMPARE(Zpravy(), (QStringList{OtazkaImportovano, OtazkaNahradit, Dokonceno}));
        QCOMPARE(HodnotyPolozek(), (QStringList{QStringLiteral("Hořčík 0.5"), QStringLiteral("Hořčík 0.91"),
                                                QStringLiteral("Vápník 2"), QStringLiteral("Vápník 2.4")}));
        QCOMPARE(Pocet(QStringLiteral("mereni")), 1);
    }

    // Runs of one Czech page: interruptions by the card, person and measurement steps, results
    // without a measurement, a cancelled item, values that cannot be stored.
    void jednaStranka_data() {
        QTest::addColumn<QStringList>("nahrady");
        QTest::addColumn<QStringList>("dialogy");
        QTest::addColumn<QList<int>>("odpovedi");
        QTest::addColumn<QStringList>("zpravy");
        QTest::addColumn<QList<int>>("pocty"); // karta, osoba, mereni, polozka
        QTest::addColumn<QStringList>("hodnoty");
        // Shorthands for confirmed dialogs; a cancelled one is written out in its row with
        // btnZpet.
        const QString karta = QStringLiteral("TFormKarta:btnUlozit");
        const QString mereni = QStringLiteral("TFormMereni:btnUlozit");
        const QString polozka = QStringLiteral("TFormPolozka:btnUlozit");

        // The card dialog comes first, so cancelling it leaves all four tables empty and the
        // person is not asked for.
        QTest::newRow("karta zrušena")
            << QStringList() << QStringList{QStringLiteral("TFormKarta:btnZpet")} << QList<int>()
            << QStringList{QStringLiteral("I:Karta nemá přiřazeno ID. Zpracování bude přerušeno."), Preruseno}
            << QList<int>{0, 0, 0, 0} << QStringList();
        // The card was saved before the person was declined with 7, and it stays: the counts are
        // 1, 0, 0, 0.
        QTest::newRow("osoba nezaevidována")
            << QStringList() << QStringList{karta} << QList<int>{7}
            << QStringList{OtazkaOsoba,
                           QStringLiteral("I:Osoba nemá přiřazeno ID. Zpracování bude přerušeno."), Preruseno}
            << QList<int>{1, 0, 0, 0} << QStringList();
        QTest::newRow("měření zrušeno")
            << QStringList() << QStringList{karta, QStringLiteral("TFormMereni:btnZpet")} << QList<int>{6}
            << QStringList{OtazkaOsoba, MereniBezId, Preruseno} << QList<int>{1, 1, 0, 0} << QStringList();
        // Without a test time no measurement dialog is offered at all. The results that follow
        // then have nothing to belong to, which stops the run.
        QTest::newRow("výsledky bez času testu")
            << QStringList{QStringLiteral("Čas testu: 12.03.2015 10:30"), QString()} << QStringList{karta}
            << QList<int>{6} << QStringList{OtazkaOsoba, MereniBezId, Preruseno} << QList<int>{1, 1, 0, 0}
            << QStringList();
        const QString bezIdPolozky = QStringLiteral(
            "I:Položka testování nemá přiřazeno ID. Zpracování bude pokračovat další položkou.");
        // The name consists of blanks and a tab, so it counts as missing and no card dialog
        // appears.
        QTest::newRow("karta bez názvu")
            << QStringList{QStringLiteral(">Minerály<"), QStringLiteral("> \t <")} << QStringList()
            << QList<int>()
            << QStringList{QStringLiteral("I:Karta nemá přiřazeno ID. Zpracování bude přerušeno."), Preruseno}
            << QList<int>{0, 0, 0, 0} << QStringList();
        // A blank name brings no question about registering the person, which is why no answer is
        // queued.
        QTest::newRow("osoba bez jména")
            << QStringList{QStringLiteral("Jana Nováková"), QStringLiteral(" ")} << QStringList{karta}
            << QList<int>()
            << QStringList{QStringLiteral("I:Osoba nemá přiřazeno ID. Zpracování bude přerušeno."), Preruseno}
            << QList<int>{1, 0, 0, 0} << QStringList();
        // The row without a name is not offered for registration. One new item remains, so the
        // single dialog TFormPolozka appears instead of the one for several.
        QTest::newRow("položka bez názvu")
            << QStringList{QStringLiteral(">Vápník<"), QStringLiteral(">  <")}
            << QStringList{karta, mereni, polozka} << QList<int>{6}
            << QStringList{OtazkaOsoba, bezIdPolozky, Dokonceno} << QList<int>{1, 1, 1, 1}
            << QStringList{QStringLiteral("Hořčík 0.86")};
        // The inserted markup opens two more rows without a usable name. Each costs one message,
        // and the two real rows are stored as usual.
        QTest::newRow("řádky s rozbitým značením")
            << QStringList{QStringLiteral(">2,35</TD></TR>"), QStringLiteral(">2,35</TD></TR><TR junk<TR x>")}
            << PrikladDialogy << QList<int>{6}
            << QStringList{OtazkaOsoba, bezIdPolozky, bezIdPolozky, Dokonceno} << QList<int>{1, 1, 1, 2}
            << QStringList{QStringLiteral("Hořčík 0.86"), QStringLiteral("Vápník 2.35")};
        // One message belongs to the row without a name and the other to the item whose dialog was
        // cancelled. The run still ends normally, with a measurement that has no values.
        QTest::newRow("jediná nová položka zrušena")
            << QStringList{QStringLiteral(">Vápník<"), QStringLiteral(">  <")}
            << QStringList{karta, mereni, QStringLiteral("TFormPolozka:btnZpet")} << QList<int>{6}
            << QStringList{OtazkaOsoba, bezIdPolozky, bezIdPolozky, Dokonceno} << QList<int>{1, 1, 1, 0}
            << QStringList();
        // The second row names the first item again, written with character references for ř and
        // č. It counts as one new item, and both values are stored under it.
        QTest::newRow("jediná nová položka, druhá známá z téže stránky")
            << QStringList{QStringLiteral(">Vápník<"), QStringLiteral(">Ho&#345;&#269;ík<")}
            << QStringList{karta, mereni, polozka} << QList<int>{6} << QStringList{OtazkaOsoba, Dokonceno}
            << QList<int>{1, 1, 1, 1}
            << QStringList{QStringLiteral("Hořčík 0.86"), QStringLiteral("Hořčík 2.35")};
        // Row 1 of the dialog is unticked, which is Hořčík. Its value is passed over with a
        // message, while the other item and its value are stored.
        QTest::newRow("položka nezaložena")
            << QStringList() << QStringList{karta, mereni, QStringLiteral("TFormPolozkyNove:btnUlozit:1")}
            << QList<int>{6} << QStringList{OtazkaOsoba, bezIdPolozky, Dokonceno} << QList<int>{1, 1, 1, 1}
            << QStringList{QStringLiteral("Vápník 2.35")};
        QTest::newRow("nové položky zrušeny")
            << QStringList() << QStringList{karta, mereni, QStringLiteral("TFormPolozkyNove:btnZpet")}
            << QList<int>{6} << QStringList{OtazkaOsoba, bezIdPolozky, bezIdPolozky, Dokonceno}
            << QList<int>{1, 1, 1, 0} << QStringList();
        // A value takes a decimal comma and not a point, unlike a limit. The item itself is
        // registered, so the item count stays 2 while one value is refused.
        QTest::newRow("hodnota s tečkou")
            << QStringList{QStringLiteral(">0,86<"), QStringLiteral(">4.2<")} << PrikladDialogy
            << QList<int>{6}
            << QStringList{OtazkaOsoba, QStringLiteral("I:Nepodařilo se převést hodnotu: 4.2 na číslo."),
                           DokoncenoOdmitnuto(1, 1)}
            << QList<int>{1, 1, 1, 2} << QStringList{QStringLiteral("Vápník 2.35")};
        // The value is refused for its size, with the reason in a second warning. The next row is
        // stored.
        QTest::newRow("hodnota mimo rozsah sloupce")
            << QStringList{QStringLiteral(">0,86<"), QStringLiteral(">300000<")} << PrikladDialogy
            << QList<int>{6}
            << QStringList{OtazkaOsoba, QStringLiteral("W:Nepodařilo se uložit data měření."),
                           QStringLiteral("W:Hodnota 300000 je mimo rozsah sloupce hodnota. 0"),
                           DokoncenoOdmitnuto(1, 1)}
            << QList<int>{1, 1, 1, 2} << QStringList{QStringLiteral("Vápník 2.35")};
        // The column reaches from -214748.3648 to 214748.3647, a 32-bit whole number with four
        // decimals: 2147483647 / 10000 = 214748.3647. Both ends have to be accepted.
        QTest::newRow("hodnoty na hranicích sloupce")
            << QStringList{QStringLiteral(">0,86<"), QStringLiteral(">214748,3647<"),
                           QStringLiteral(">2,35<"), QStringLiteral(">-214748,3648<")}
            << PrikladDialogy << QList<int>{6} << QStringList{OtazkaOsoba, Dokonceno}
            << QList<int>{1, 1, 1, 2}
            << QStringList{QStringLiteral("Hořčík 214748.3647"), QStringLiteral("Vápník -214748.3648")};
        // Half a unit of the fourth decimal above the upper end. It has to be refused as out of
        // range and not cut down to the nearest value that fits. The message repeats the page's
        // own text.
        QTest::newRow("hodnota těsně za hranicí sloupce")
            << QStringList{QStringLiteral(">0,86<"), QStringLiteral(">214748,36475<")} << PrikladDialogy
            << QList<int>{6}
            << QStringList{OtazkaOsoba, QStringLiteral("W:Nepodařilo se uložit data měření."),
                           QStringLiteral("W:Hodnota 214748,36475 je mimo rozsah sloupce hodnota. 0"),
                           DokoncenoOdmitnuto(1, 1)}
            << QList<int>{1, 1, 1, 2} << QStringList{QStringLiteral("Vápník 2.35")};
        // Blanks around the number are dropped and the exponent is read: -1,5E2 is -150.
        QTest::newRow("hodnota s mezerami a exponentem")
            << QStringList{QStringLiteral(">0,86<"), QStringLiteral("> -1,5E2 <")} << PrikladDialogy
            << QList<int>{6} << QStringList{OtazkaOsoba, Dokonceno} << QList<int>{1, 1, 1, 2}
            << QStringList{QStringLiteral("Hořčík -150"), QStringLiteral("Vápník 2.35")};
    }
    void jednaStranka() {
        QFETCH(QStringList, nahrady);
        QFETCH(QStringList, dialogy);
        QFETCH(QList<int>, odpovedi);
        QFETCH(QStringList, zpravy);
        QFETCH(QList<int>, pocty);
        QFETCH(QStringList, hodnoty);
        const QString archiv =
            Archiv({{QStringLiteral("report.htm"), Stranka(QStringLiteral("report_cz.htm"), nahrady)}});

        KONTROLA(Importuj(archiv, Dialogy(dialogy), odpovedi));

        QCOMPARE(Zpravy(), zpravy);
        // Taken in the order of the `pocty` column: card, person, measurement, item.
        const QList<int> skutecnePocty{Pocet(QStringLiteral("karta")), Pocet(QStringLiteral("osoba")),
                                       Pocet(QStringLiteral("mereni")), Pocet(QStringLiteral("polozka"))};
        QCOMPARE(skutecnePocty, pocty);
        QCOMPARE(HodnotyPolozek(), hodnoty);
        QCOMPARE(Soubory(Temp()), QStringList());
    }

    // A second page of the run that leads to no measurement stops the run; the first page's values
    // stay. The pages are read in the file system's order, so either page may come first.
    void dalsiStrana_data() {
        QTest::addColumn<QStringList>("nahrady");
        QTest::addColumn<QList<int>>("odpovedi");
        QTest::addColumn<QStringList>("otazky");
        QTest::addColumn<int>("osob");
        // The second person is registered before the missing measurement stops the run, so two
        // persons remain although just one has values.
        QTest::newRow("jiná osoba")
            << QStringList{QStringLiteral("Jana Nováková"), QStringLiteral("Eva Malá")} << QList<int>{6, 6}
            << QStringList{OtazkaOsoba,
                           QStringLiteral("Q:Osoba Eva Malá nenalezena. Přejete si jí zaevidovat?")}
            << 2;
        // Card and person are the same, so there is a single question. Only the time differs, and
        // the run does not open a second measurement for it.
        QTest::newRow("jiný čas testu") << QStringList{QStringLiteral("10:30"), QStringLiteral("11:45")}
                                        << QList<int>{6} << QStringList{OtazkaOsoba} << 1;
    }
    void dalsiStrana() {
        QFETCH(QStringList, nahrady);
        QFETCH(QList<int>, odpovedi);
        QFETCH(QStringList, otazky);
        QFETCH(int, osob);
        // The replacements change no result values, so the stored values are the same whichever
        // page comes first.
        const QString archiv =
            Archiv({{QStringLiteral("a.htm"), Stranka(QStringLiteral("report_cz.htm"))},
                    {QStringLiteral("b.htm"), Stranka(QStringLiteral("report_cz.htm"), nahrady)}});

        KONTROLA(Importuj(archiv, Dialogy(PrikladDialogy), odpovedi));

        QStringList zpravy = Zpravy();
        // The last two messages are fixed. Those before them are sorted, since the order of the
        // questions depends on which page was read first.
        QCOMPARE(zpravy.mid(zpravy.size() - 2), (QStringList{MereniBezId, Preruseno}));
        zpravy.resize(zpravy.size() - 2);
        zpravy.sort();
        otazky.sort();
        QCOMPARE(zpravy, otazky);
        QCOMPARE(Pocet(QStringLiteral("osoba")), osob);
        QCOMPARE(Pocet(QStringLiteral("mereni")), 1);
        QCOMPARE(HodnotyPolozek(),
                 (QStringList{QStringLiteral("Hořčík 0.86"), QStringLiteral("Vápník 2.35")}));
        QCOMPARE(Soubory(Temp()), QStringList());
    }

    // Two pages of one card, person and time: both pages' values land in the one measurement.
    void dveStranyKarty() {
        // The pages carry different values for the same items, so four rows have to appear and
        // nothing may be overwritten. The card, person, measurement and item dialogs are expected
        // once for both pages.
        const QString archiv =
            Archiv({{QStringLiteral("a.htm"), Stranka(QStringLiteral("report_cz.htm"))},
                    {QStringLiteral("b.htm"), Stranka(QStringLiteral("report_cz.htm"),
                                                      {QStringLiteral(">0,86<"), QStringLiteral(">0,91<"),
                                                       QStringLiteral(">2,35<"), QStringLiteral(">2,4<")})}});
        KONTROLA(Importuj(archiv, Dialogy(PrikladDialogy), {6}));

        QCOMPARE(Zpravy(), (QStringList{OtazkaOsoba, Dokonceno}));
        QCOMPARE(HodnotyPolozek(),
                 (QStringList{QStringLiteral("Hořčík 0.86"), QStringLiteral("Hořčík 0.91"),
                              QStringLiteral("Vápník 2.35"), QStringLiteral("Vápník 2.4")}));
        QCOMPARE(Pocet(QStringLiteral("mereni")), 1);
        QCOMPARE(Pocet(QStringLiteral("polozka")), 2);
    }

    // Errors that end the command through the program's default error handling: no closing
    // message, and what was stored before stays stored.
    void chybyKonciPrikaz_data() {
        QTest::addColumn<QString>("druh");
        QTest::addColumn<QStringList>("dialogy");
        QTest::addColumn<QList<int>>("odpovedi");
        QTest::addColumn<QStringList>("zpravy");
        QTest::addColumn<int>("osob");
        QTest::addColumn<QString>("text"); // the error's message, libzip's own text in parentheses
        QTest::newRow("není zip") << "nezip" << QStringList() << QList<int>() << QStringList() << 0
                                  << "se nepodařilo otevřít: Soubor není archiv zip. (Not a zip archive)";
        QTest::newRow("poškozená data v archivu")
            << "poskozeny" << QStringList() << QList<int>() << QStringList() << 0
            << "Kontrolní součet nesouhlasí, data v archivu jsou poškozená. (CRC error)";
        QTest::newRow("zašifrovaný archiv")
            << "sifrovany" << QStringList() << QList<int>() << QStringList() << 0
            << "Archiv je zašifrovaný heslem, takový archiv nelze importovat. (No password provided)";
        // The page has 31.02.2015, and the message writes it without leading zeros. Card and
        // person precede the date check and stay stored, so `osob` is 1 while no value was saved.
        QTest::newRow("neexistující datum")
            << "datum" << QStringList{QStringLiteral("TFormKarta:btnUlozit")} << QList<int>{6}
            << QStringList{OtazkaOsoba} << 1
            << "Stránku report.htm se nepodařilo dočíst: Datum testu 31.2.2015 neexistuje.\nImport byl "
               "ukončen. Co bylo uloženo před chybou, zůstává uloženo (hodnoty z této stránky: 0, z "
               "předchozích stránek: 0).";
    }
    void chybyKonciPrikaz() {
        QFETCH(QString, druh);
        QFETCH(QStringList, dialogy);
        QFETCH(QList<int>, odpovedi);
        QFETCH(QStringList, zpravy);
        QFETCH(int, osob);
        QFETCH(QString, text);
        const QString archiv = m_s->Koren() + QStringLiteral("archiv.zip");
        if (druh == QLatin1String("sifrovany")) {
            // Encryption is an optional part of libzip; without it the case cannot be set up and
            // is skipped.
            if (!zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1))
                QSKIP("libzip cannot encrypt here");
            VytvorZip(archiv, {{QStringLiteral("report.htm"), Stranka(QStringLiteral("report_cz.htm"))}});
            int kod = 0;
            // The finished archive is opened once more, because encryption is set on an entry by
            // its index. Index 0 is the only entry, and closing writes the archive again.
            zip_t* za = zip_open(QFile::encodeName(archiv).constData(), 0, &kod);
            QVERIFY(za);
            QVERIFY(zip_file_set_encryption(za, 0, ZIP_EM_TRAD_PKWARE, "heslo") == 0);
            QVERIFY(zip_close(za) == 0);
        } else if (druh == QLatin1String("nezip")) {
            Zapis(archiv, QByteArray("Toto není archiv zip."));
        } else if (druh == QLatin1String("poskozeny")) {
            // Stored uncompressed, so one changed byte of the page fails the entry's CRC check.
            const QByteArray stranka = Stranka(QStringLiteral("report_cz.htm"));
            VytvorZip(archiv, {{QStringLiteral("report.htm"), stranka}}, ZIP_CM_STORE);
            QByteArray data = Soubor(archiv);
            // The page's first 40 bytes locate its content in the archive. The position has to be
            // above 0, because the entry's header stands before the content.
            const qsizetype i = data.indexOf(stranka.left(40));
            QVERIFY(i > 0);
            // The byte lies inside the page, so the headers and sizes stay valid, the archive
            // opens, and the damage shows when the content is read.
            data[i + 5] = 'X';
            Zapis(archiv, data);
        } else {
            VytvorZip(archiv, {{QStringLiteral("report.htm"),
                                Stranka(QStringLiteral("report_cz.htm"),
                                        {QStringLiteral("12.03.2015"), QStringLiteral("31.02.2015")})}});
        }

        QString chyba;
        // The exception reaches this point after the scope guard in Importuj has made its checks,
        // so a wrong dialog is reported also in these runs.
        try {
            Importuj(archiv, Dialogy(dialogy), odpovedi);
        } catch (const EChyba& e) {
            chyba = e.Zprava();
        }
        // The test that KONTROLA makes, written out here because the call stands inside the try
        // block.
        if (QTest::currentTestFailed())
            return;
        // A part of the text is enough, since the rest of the message may name the archive's
        // changing path.
        QVERIFY2(chyba.contains(text), qPrintable(chyba));
        QCOMPARE(Zpravy(), zpravy);
        // The same expected number serves cards and persons, as both are stored in the one case
        // that gets that far.
        QCOMPARE(Pocet(QStringLiteral("karta")), osob);
        QCOMPARE(Pocet(QStringLiteral("osoba")), osob);
        QCOMPARE(Pocet(QStringLiteral("mereni")), 0);
        QCOMPARE(Pocet(QStringLiteral("hodnota")), 0);
    }

    // A page with ten new items: the card dialog tells how many values the page holds, one dialog
    // offers all ten with their limits, and the ticked ones are stored (with their values) as edited.
    void desetNovychPolozek() {
        QString radky;
        // The rows 3 to 10 are generated. For i = 3 this gives the name "Prvek 3", the range "3.5
        // - 4.25" and the value "3,75".
        for (int i = 3; i <= 10; ++i)
            radky += QStringLiteral("<TR class=rw><TD class=td align=middle>Prvek %1</TD><TD class=td "
                                    "align=middle>%1.5 - %2.25</TD><TD class=td align=middle>%1,75</TD></TR>")
                         .arg(i)
                         .arg(i + 1);
        // The page's own two rows become Prvek 1 and Prvek 2 by the same pattern, and the
        // generated rows go in before the end of the table, so the page holds ten items in order.
        const QString archiv =
            Archiv({{QStringLiteral("report.htm"),
                     Stranka(QStringLiteral("report_cz.htm"),
                             {QStringLiteral(">Ho&#345;&#269;ík<"), QStringLiteral(">Prvek 1<"),
                              QStringLiteral(">0.75 - 1.05<"), QStringLiteral(">1.5 - 2.25<"),
                              QStringLiteral(">0,86<"), QStringLiteral(">1,75<"), QStringLiteral(">Vápník<"),
                              QStringLiteral(">Prvek 2<"), QStringLiteral(">2,10 - 2,60<"),
                              QStringLiteral(">2.5 - 3.25<"), QStringLiteral(">2,35<"),
                              QStringLiteral(">2,75<"), QStringLiteral("</TR></table>"),
                              QStringLiteral("</TR>") + radky + QStringLiteral("</table>")})}});
        QString pocetHodnot;
        QStringList nabidnuto;
        // The variables are captured by reference, which works because Importuj returns only after
        // the dialogs have been closed.
        TDialog karta{QStringLiteral("TFormKarta"), [&](QWidget* w) {
                          // The text is taken just when the label can be seen, so a hidden label
                          // leaves the text empty and fails the comparison.
                          if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblPocetHodnot"));
                              l && l->isVisible())
                              pocetHodnot = l->text();
                          Stiskni(QStringLiteral("TFormKarta"), QStringLiteral("btnUlozit")).akce(w);
                      }};
        TDialog nove{
            QStringLiteral("TFormPolozkyNove"), [&](QWidget* w) {
                // The rows are numbered from 1 without gaps, so the first missing name field ends
                // the list. This counts the offered rows instead of assuming ten.
                for (int i = 1; w->findChild<QLineEdit*>(QStringLiteral("meNazev_%1").arg(i)); ++i) {
                    const auto pole = [&](const QString& jmeno) {
                        return w->findChild<QLineEdit*>(jmeno + QString::number(i))->text();
                    };
                    nabidnuto << pole(QStringLiteral("meNazev_")) + QLatin1Char('|') +
                                     pole(QStringLiteral("meDolni_Mez_")) + QLatin1Char('|') +
                                     pole(QStringLiteral("meHorni_Mez_"));
                }
                // Edits made before saving: the upper limit of row 1 changes from 2,25 to 3 and
                // row 2 gets another name. Both have to show in the stored rows.
                w->findChild<QLineEdit*>(QStringLiteral("meHorni_Mez_1"))->setText(QStringLiteral("3"));
                w->findChild<QLineEdit*>(QStringLiteral("meNazev_2"))->setText(QStringLiteral("Druhý"));
                // Reuses the table notation to untick the rows 4 and 8 and press the button.
                Dialogy({QStringLiteral("TFormPolozkyNove:btnUlozit:4,8")}).constFirst().akce(w);
            }};
        KONTROLA(Importuj(
            archiv, {karta, Stiskni(QStringLiteral("TFormMereni"), QStringLiteral("btnUlozit")), nove}, {6}));

        QCOMPARE(pocetHodnot, QStringLiteral("Hodnot na stránce reportu: 10"));
        QStringList ocekavano;
        // The dialog shows the page's "1.5" as "1,5", so this expects settings with a decimal
        // comma. Row 10 reads "Prvek 10|10,5|11,25".
        for (int i = 1; i <= 10; ++i)
            ocekavano << QStringLiteral("Prvek %1|%1,5|%2,25").arg(i).arg(i + 1);
        QCOMPARE(nabidnuto, ocekavano);
        const QString bezIdPolozky = QStringLiteral(
            "I:Položka testování nemá přiřazeno ID. Zpracování bude pokračovat další položkou.");
        // One message for each of the two unticked items; their values are left out.
        QCOMPARE(Zpravy(), (QStringList{OtazkaOsoba, bezIdPolozky, bezIdPolozky, Dokonceno}));
        QCOMPARE(Pocet(QStringLiteral("polozka")), 8);
        const QStringList ulozeno = UlozeneHodnoty();
        QCOMPARE(ulozeno.size(), 8);
        QVERIFY(ulozeno.contains(
            QStringLiteral("Minerály|Jana Nováková|A|2015-03-12|10:30:00|Prvek 1|1.5|3|1.75")));
        // The renamed item still gets the value of its row, 2.75, so values follow the row of the
        // dialog and not the name on the page.
        QVERIFY(ulozeno.contains(
            QStringLiteral("Minerály|Jana Nováková|A|2015-03-12|10:30:00|Druhý|2.5|3.25|2.75")));
        // The separators on both sides make the whole name match, so "Prvek 1" would not be found
        // in "Prvek 10".
        QVERIFY(ulozeno.filter(QStringLiteral("|Prvek 4|")).isEmpty());
        QVERIFY(ulozeno.filter(QStringLiteral("|Prvek 8|")).isEmpty());
        QVERIFY(!ulozeno.filter(QStringLiteral("|Prvek 10|")).isEmpty());
    }

    // The dialog of new items checks every ticked row as the item dialog does, stays open with the
    // item dialog's message and the focus on the entry, and refuses a name ticked twice.
    void kontrolyNovychPolozek() {
        // The lower limit of the first item becomes "x", which the dialog has to refuse when it is
        // saved unchanged.
        const QString archiv =
            Archiv({{QStringLiteral("report.htm"),
                     Stranka(QStringLiteral("report_cz.htm"),
                             {QStringLiteral("0.75 - 1.05"), QStringLiteral("x - 1.05")})}});
        QStringList fokus;
        TDialog nove{
            QStringLiteral("TFormPolozkyNove"), [&](QWidget* w) {
                auto* ulozit = w->findChild<QAbstractButton*>(QStringLiteral("btnUlozit"));
                auto* dolni = w->findChild<QLineEdit*>(QStringLiteral("meDolni_Mez_1"));
                auto* nazev2 = w->findChild<QLineEdit*>(QStringLiteral("meNazev_2"));
                ulozit->click();
                // The focus is asked of the dialog and not of the application, so the result does
                // not depend on the window being active on the desktop. A dialog that closed by
                // mistake gives an empty text.
                fokus << (w->isVisible() && w->focusWidget() ? w->focusWidget()->objectName() : QString());
                dolni->setText(QStringLiteral("0,5"));
                // The blanks around the name must not hide that it equals the name in row 1.
                nazev2->setText(QStringLiteral(" Hořčík "));
                ulozit->click();
                fokus << (w->isVisible() && w->focusWidget() ? w->focusWidget()->objectName() : QString());
                nazev2->setText(QStringLiteral("Vápník"));
                // The third attempt has a valid limit and two different names, so the dialog
                // closes and the run goes on.
                ulozit->click();
            }};
        KONTROLA(Importuj(archiv,
                          {Stiskni(QStringLiteral("TFormKarta"), QStringLiteral("btnUlozit")),
                           Stiskni(QStringLiteral("TFormMereni"), QStringLiteral("btnUlozit")), nove},
                          {6}));
        QCOMPARE(fokus, (QStringList{QStringLiteral("meDolni_Mez_1"), QStringLiteral("meNazev_2")}));
        // The messages belong to the dialog instead of the main window, so Zpravy() adds this line
        // after each of them.
        const QString vlastnik = QStringLiteral("(titulek Informace, vlastník FormPolozkyNove)");
        QCOMPARE(Zpravy(),
                 (QStringList{OtazkaOsoba, QStringLiteral("I:V položce Dolní mez není číslo."), vlastnik,
                              QStringLiteral("I:Tato hodnota již existuje. Zadejte jinou hodnotu."), vlastnik,
                              Dokonceno}));
        QCOMPARE(HodnotyPolozek(),
                 (QStringList{QStringLiteral("Hořčík 0.86"), QStringLiteral("Vápník 2.35")}));
        // The limit typed in on the second attempt, "0,5", is what the register holds.
        QCOMPARE(Dotaz(QStringLiteral("SELECT dolni_mez FROM polozka WHERE nazev = 'Hořčík'"))
                     .value(0)
                     .value(0)
                     .toDouble(),
                 0.5);
    }

    // A second header line whose date does not convert, after the page's first table was stored:
    // the error names the page and what stays stored, and the values stay.
    void chybaDataPoUlozenychHodnotach() {
        // The month 13 does not exist. The header stands before the end of the page, after the
        // complete results table, so its date is reached when both values are already stored.
        const QString hlavicka = QStringLiteral(
            "<p><font size=5>Minerály</font></p><table><tr><td width=30%>Jméno: Jana Nováková</td><td "
            "align=right>Čas testu: 12.13.2015 10:30</td></tr></table>\n</body>");
        const QString archiv =
            Archiv({{QStringLiteral("zkouska.htm"),
                     Stranka(QStringLiteral("report_cz.htm"), {QStringLiteral("</body>"), hlavicka})}});
        QString chyba;
        try {
            Importuj(archiv, Dialogy(PrikladDialogy), {6});
        } catch (const EChyba& e) {
            chyba = e.Zprava();
        }
        if (QTest::currentTestFailed())
            return;
        // The count of 2 for this page matches the two rows that stay in the database; no earlier
        // page was read, hence the 0.
        QCOMPARE(chyba,
                 QStringLiteral("Stránku zkouska.htm se nepodařilo dočíst: Datum testu 12.13.2015 "
                                "neexistuje.\nImport byl ukončen. Co bylo uloženo před chybou, zůstává "
                                "uloženo (hodnoty z této stránky: 2, z předchozích stránek: 0)."));
        // The question about the person is the only message, since a run ended by an error shows
        // no closing message.
        QCOMPARE(Zpravy(), QStringList{OtazkaOsoba});
        QCOMPARE(UlozeneHodnoty(), PrikladCZ);
    }

    // Names with blanks around them are looked up as the dialogs store them, trimmed: the next
    // import of the page finds its card, person and items and stores every value again.
    void jmenaSMezerami_data() {
        QTest::addColumn<QString>("stranka");
        QTest::addColumn<QStringList>("nahrady");
        QTest::addColumn<QString>("polozka");
        QTest::newRow("český") << "report_cz.htm"
                               << QStringList{QStringLiteral(">Minerály<"), QStringLiteral("> Minerály <"),
                                              QStringLiteral(">Vápník<"), QStringLiteral(">  Vápník <")}
                               << "Vápník";
        QTest::newRow("slovenský") << "report_sk.htm" << QStringList{QStringLiteral("(Minerály)"),
                                                                     QStringLiteral("( Minerály )"),
                                                                     QStringLiteral("Meno:Jana"),
                                                                     QStringLiteral("Meno: Jana"),
                                                                     QStringLiteral(">Vápnik<"),
                                                                     QStringLiteral("> Vápnik <")}
                                   << "Vápnik";
    }
    void jmenaSMezerami() {
        QFETCH(QString, stranka);
        QFETCH(QStringList, nahrady);
        QFETCH(QString, polozka);
        // The first import registers everything from the names with blanks, through the dialogs.
        KONTROLA(Importuj(Archiv({{QStringLiteral("report.htm"), Stranka(stranka, nahrady)}}),
                          Dialogy(PrikladDialogy), {6}));
        QCOMPARE(Zpravy(), (QStringList{OtazkaOsoba, Dokonceno}));

        // The same page measured again later: only the new measurement is asked for.
        const QString archiv = Archiv(
            {{QStringLiteral("report.htm"),
              Stranka(stranka, nahrady + QStringList{QStringLiteral("10:30"), QStringLiteral("11:45"),
                                                     QStringLiteral(">2,35<"), QStringLiteral(">2,4<")})}},
            QStringLiteral("druhy.zip"));
        // A single expected dialog and no queued answer: another dialog would fail the run, and a
        // question would show among the messages, if card, person or items were not found.
        KONTROLA(Importuj(archiv, Dialogy({QStringLiteral("TFormMereni:btnUlozit")})));
        QCOMPARE(Zpravy(), QStringList{Dokonceno});
        QCOMPARE(Pocet(QStringLiteral("mereni")), 2);
        QCOMPARE(Dotaz(QStringLiteral("SELECT nazev FROM karta")).value(0).value(0).toString(),
                 QStringLiteral("Minerály"));
        QCOMPARE(Dotaz(QStringLiteral("SELECT jmeno FROM osoba")).value(0).value(0).toString(),
                 QStringLiteral("Jana Nováková"));
        const QStringList hodnoty = HodnotyPolozek();
        QCOMPARE(hodnoty.filter(polozka),
                 (QStringList{polozka + QStringLiteral(" 2.35"), polozka + QStringLiteral(" 2.4")}));
        // Two items in each of two measurements.
        QCOMPARE(hodnoty.size(), 4);
    }

    // The database compares item names without regard to case and to trailing blanks: a page that
    // writes a stored item so is stored under it, without a dialog, as when each name was looked up
    // by the database alone.
    void polozkaPodobnehoJmena_data() {
        QTest::addColumn<QString>("ulozene"); // the item's name as stored before the second page
        QTest::addColumn<QString>("naStrance");
        QTest::newRow("velká písmena") << "Vápník"
                                       << "VÁPNÍK";
        QTest::newRow("mezera za jménem") << "Vápník "
                                          << "Vápník";
    }
    void polozkaPodobnehoJmena() {
        QFETCH(QString, ulozene);
        QFETCH(QString, naStrance);
        const QString stranka = QStringLiteral("report_cz.htm");
        KONTROLA(Importuj(Archiv({{QStringLiteral("report.htm"), Stranka(stranka, {})}}),
                          Dialogy(PrikladDialogy), {6}));
        // The stored name is changed behind the program's back, so that the second page differs
        // from it only in letter case or in a trailing blank.
        Proved(QStringLiteral("UPDATE polozka SET nazev = '%1' WHERE nazev = 'Vápník'").arg(ulozene));
        const QString archiv = Archiv(
            {{QStringLiteral("report.htm"),
              Stranka(stranka, {QStringLiteral(">Vápník<"), QLatin1Char('>') + naStrance + QLatin1Char('<'),
                                QStringLiteral("10:30"), QStringLiteral("11:45"), QStringLiteral(">2,35<"),
                                QStringLiteral(">2,4<")})}},
            QStringLiteral("druhy.zip"));
        KONTROLA(Importuj(archiv, Dialogy({QStringLiteral("TFormMereni:btnUlozit")})));
        QCOMPARE(Zpravy(), QStringList{Dokonceno});
        // Still two items, so the page's spelling did not create a third one.
        QCOMPARE(Pocet(QStringLiteral("polozka")), 2);
        QCOMPARE(HodnotyPolozek().filter(ulozene.trimmed()).size(), 2);
        // The stored name is kept as it is. For the name with a trailing blank the expected text
        // has two blanks before the number.
        QVERIFY(HodnotyPolozek().contains(ulozene + QStringLiteral(" 2.4")));
    }

    // A page with a byte-order mark is read in its own encoding and stores what its Windows-1250
    // twin stores.
    void kodovaniStranky_data() {
        QTest::addColumn<int>("kodovani"); // QStringConverter::Encoding; -1 Windows-1250
        QTest::newRow("Windows-1250") << -1;
        QTest::newRow("UTF-8 s BOM") << int(QStringConverter::Utf8);
        QTest::newRow("UTF-16LE s BOM") << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16BE s BOM") << int(QStringConverter::Utf16BE);
    }
    void kodovaniStranky() {
        QFETCH(int, kodovani);
        QByteArray obsah = Stranka(QStringLiteral("report_cz.htm"));
        // The page is decoded and encoded anew with a byte-order mark, so its text is the same in
        // all four rows and only the bytes differ.
        if (kodovani >= 0) {
            QStringDecoder dekoder("windows-1250");
            QStringEncoder koder(QStringConverter::Encoding(kodovani), QStringEncoder::Flag::WriteBom);
            obsah = koder.encode(dekoder.decode(obsah));
        }
        KONTROLA(Importuj(Archiv({{QStringLiteral("report.htm"), obsah}}), Dialogy(PrikladDialogy), {6}));
        QCOMPARE(Zpravy(), (QStringList{OtazkaOsoba, Dokonceno}));
        QCOMPARE(UlozeneHodnoty(), PrikladCZ);
    }

    // A page that unpacks to more than the bound is left out with a message naming it, nothing of it
    // is written; the other pages are imported.
    void velkaStranka() {
        // 100 MB of zero bytes compress to a small archive, so the size shows only on unpacking.
        // The bound named in the message is 64 MB.
        const QByteArray velka(100 * 1024 * 1024, '\0');
        const QString archiv =
            Archiv({{QStringLiteral("velka.htm"), velka},
                    {QStringLiteral("report.htm"), Stranka(QStringLiteral("report_cz.htm"))}});
        QElapsedTimer stopky;
        stopky.start();
        // The message about the large page comes before the question about the person, so the
        // first queued answer, 1, goes to that message and 6 to the question.
        KONTROLA(Importuj(archiv, Dialogy(PrikladDialogy), {1, 6}));
        // The time is only printed; the test sets no limit for it.
        qInfo("import s odmítnutou stránkou 100 MB: %lld ms", qint64(stopky.elapsed()));
        QCOMPARE(Zpravy(),
                 (QStringList{QStringLiteral("I:Soubor velka.htm z archivu %1 je větší než 64 MB, nebude "
                                             "zpracován.")
                                  .arg(archiv),
                              OtazkaOsoba, Dokonceno}));
        QCOMPARE(UlozeneHodnoty(), PrikladCZ);
        QCOMPARE(Soubory(Temp()), QStringList());
    }

    // The bounds counted while unpacking: a stated size that lies does not let a page through, and
    // the pages over the count are reported in one message.
    void mezeRozbaleni() {
        const QByteArray stranka(5000, 'x');
        const QString archiv = m_s->Koren() + QStringLiteral("lze.zip");
        VytvorZip(archiv, {{QStringLiteral("a.htm"), stranka}});
        // Both headers state 100 bytes instead of 5000 (deflated, the entry is far smaller).
        QByteArray data = Soubor(archiv);
        // The sizes are stored as four little-endian bytes: 5000 is 88 13 00 00 and 100 is 64 00
        // 00 00, both in hexadecimal.
        QByteArray velikost(4, '\0');
        qToLittleEndian<quint32>(5000, velikost.data());
        QByteArray mala(4, '\0');
        qToLittleEndian<quint32>(100, mala.data());
        // Exactly two finds also make sure that the pattern does not occur by chance in the
        // compressed data, where replacing it would damage the page.
        QCOMPARE(data.count(velikost), 2); // the local and the central header
        // The replacement has the same length, so the offsets in the archive stay valid.
        data.replace(velikost, mala);
        Zapis(archiv, data);
        const QString cil = m_s->Koren() + QStringLiteral("meze/");
        TRozbaleni r;
        try {
            // The bounds are 1000 bytes for a page and 10 pages. The stated 100 bytes would pass,
            // but the 5000 bytes that really come out do not.
            r = RozbalStranky(archiv, cil, {1000, 10});
        } catch (const EChyba& e) {
            QFAIL(qPrintable(e.Zprava()));
        }
        QCOMPARE(r.zapsane, QStringList());
        QCOMPARE(r.hlaseni,
                 QStringList{QStringLiteral("Soubor a.htm z archivu %1 je větší než 1000 B, nebude "
                                            "zpracován.")
                                 .arg(archiv)});
        // The part unpacked before the bound was reached must not remain in the folder.
        QCOMPARE(Soubory(cil), QStringList());

        TPolozkyArchivu mnoho;
        // Seven pages and one other file against a bound of 4 pages: s0 to s3 are written and 7 -
        // 4 = 3 are reported, the first of them s4.htm. The text file is not a page and does not
        // count.
        for (int i = 0; i < 7; ++i)
            mnoho << qMakePair(QStringLiteral("s%1.htm").arg(i), QByteArray("x"));
        mnoho << qMakePair(QStringLiteral("jine.txt"), QByteArray("x"));
        const QString archiv2 = Archiv(mnoho, QStringLiteral("mnoho.zip"));
        r = RozbalStranky(archiv2, cil, {1000, 4});
        QCOMPARE(r.zapsane, (QStringList{QStringLiteral("s0.htm"), QStringLiteral("s1.htm"),
                                         QStringLiteral("s2.htm"), QStringLiteral("s3.htm")}));
        QCOMPARE(r.hlaseni,
                 QStringList{QStringLiteral("Archiv %1 obsahuje více než 4 stránek reportu. Dalších "
                                            "3 stránek nebude zpracováno (první z nich: s4.htm).")
                                 .arg(archiv2)});
        QCOMPARE(Soubory(cil), r.zapsane);
    }

    // Unpacking: pages by bare file name and letter case aside, written only into the target
    // folder (created when missing), the later of two equal names winning over an existing file.
    void rozbaleni_data() {
        QTest::addColumn<QStringList>("polozky");
        QTest::addColumn<QStringList>("soubory"); // file name=entry whose content it holds
        // Folders are dropped, so the page from the folder lies beside the others. The entry of
        // the folder itself, the .html file, the text file and the .bak file are not written.
        QTest::newRow("stránky v kořeni i ve složce")
            << QStringList{QStringLiteral("a.htm"),          QStringLiteral("sub/"),
                           QStringLiteral("sub/REPORT.HTM"), QStringLiteral("b.html"),
                           QStringLiteral("c.txt"),          QStringLiteral("d.htm.bak")}
            << QStringList{QStringLiteral("REPORT.HTM=sub/REPORT.HTM"), QStringLiteral("a.htm=a.htm")};
        // Both entries have the bare name a.htm; the content has to be that of the second.
        QTest::newRow("stejné jméno ve dvou složkách")
            << QStringList{QStringLiteral("x/a.htm"), QStringLiteral("y/a.htm")}
            << QStringList{QStringLiteral("a.htm=y/a.htm")};
        // Whatever path an entry states, with either kind of slash or a drive letter, only the
        // part after the last slash or backslash is used as the file name inside the target
        // folder.
        QTest::newRow("cesty ven ze složky")
            << QStringList{QStringLiteral("../ven1.htm"), QStringLiteral("a/../../ven2.htm"),
                           QStringLiteral("..\\ven3.htm"), QStringLiteral("/ven4.htm"),
                           QStringLiteral("c:\\ven5.htm")}
            << QStringList{QStringLiteral("ven1.htm=../ven1.htm"),
                           QStringLiteral("ven2.htm=a/../../ven2.htm"),
                           QStringLiteral("ven3.htm=..\\ven3.htm"), QStringLiteral("ven4.htm=/ven4.htm"),
                           QStringLiteral("ven5.htm=c:\\ven5.htm")};
    }
    void rozbaleni() {
        QFETCH(QStringList, polozky);
        QFETCH(QStringList, soubory);
        TPolozkyArchivu archivPolozky;
        // Each file holds its own stored name as content, which shows afterwards which entry it
        // was written from.
        for (const QString& p : polozky)
            archivPolozky << qMakePair(p, p.toUtf8());
        const QString archiv = Archiv(archivPolozky);
        // The targets lie two levels below `koren`, so a file written one or more levels up would
        // land in a folder that the checks at the end list.
        const QString koren = m_s->Koren() + QStringLiteral("rozbaleni/");
        const QString cil = koren + QStringLiteral("a/temp/");
        Zapis(cil + QStringLiteral("a.htm"), "stará");
        QDir(cil).removeRecursively(); // the missing folder is created
        const QString cil2 = koren + QStringLiteral("b/temp/");
        // The second target already holds an a.htm, which the archive either replaces or leaves
        // alone.
        Zapis(cil2 + QStringLiteral("a.htm"), "stará");

        for (const QString& slozka : {cil, cil2}) {
            const TRozbaleni rozbaleni = RozbalStranky(archiv, slozka);
            QCOMPARE(rozbaleni.hlaseni, QStringList());
            const QStringList& zapsane = rozbaleni.zapsane;
            QStringList skutecne;
            for (const QString& s : Soubory(slozka))
                skutecne << s + QLatin1Char('=') + QString::fromUtf8(Soubor(slozka + s));
            QStringList ocekavane = soubory;
            // An older file survives if the archive has no page of that name. It is then expected
            // beside the unpacked ones.
            if (slozka == cil2 && !zapsane.contains(QStringLiteral("a.htm")))
                ocekavane << QStringLiteral("a.htm=stará");
            ocekavane.sort();
            QCOMPARE(skutecne, ocekavane);
        }
        // Nothing was written beside the target folders or above them.
        QCOMPARE(Soubory(koren + QStringLiteral("a/")), QStringList());
        QCOMPARE(Soubory(koren), QStringList());
        QCOMPARE(Soubory(m_s->Koren()), QStringList{QStringLiteral("archiv.zip")});
        // No subfolder may appear either, although one of the archives contains a folder entry.
        QCOMPARE(QDir(koren + QStringLiteral("a/temp/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The bare name is what follows the last slash or backslash, also on systems where a backslash
    // is an ordinary character. "x\y/z.htm" gives "z.htm", and a folder entry gives an empty name,
    // which is not a page. The ending has to be .htm in any letter case; a name that consists of
    // the ending alone still counts.
    void jmenaPolozek_data() {
        QTest::addColumn<QString>("ulozene");
        QTest::addColumn<QString>("hole");
        QTest::addColumn<bool>("stranka");
        QTest::newRow("holé") << "a.htm"
                              << "a.htm" << true;
        QTest::newRow("velká písmena") << "REPORT.HTM"
                                       << "REPORT.HTM" << true;
        QTest::newRow("složka") << "x/y/Rep.Htm"
                                << "Rep.Htm" << true;
        QTest::newRow("zpětné lomítko") << "x\\y.htm"
                                        << "y.htm" << true;
        QTest::newRow("obě lomítka") << "x\\y/z.htm"
                                     << "z.htm" << true;
        QTest::newRow("html") << "a.html"
                              << "a.html" << false;
        QTest::newRow("složka bez souboru") << "x.htm/"
                                            << "" << false;
        QTest::newRow("jen přípona") << ".htm"
                                     << ".htm" << true;
    }
    void jmenaPolozek() {
        QFETCH(QString, ulozene);
        QFETCH(QString, hole);
        QFETCH(bool, stranka);
        QCOMPARE(Zip::HoleJmeno(ulozene), hole);
        QCOMPARE(JeStrankaReportu(hole), stranka);
    }

    // Value texts under the Czech number settings of the test run.
    void prevodHodnoty_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cislo");
        QTest::addColumn<double>("hodnota");
        // In the rows without a number the last column is a filler, as the test compares it only
        // after a successful conversion.
        QTest::newRow("desetinná čárka") << "0,86" << true << 0.86;
        QTest::newRow("mezery kolem") << " \t2,35 \r" << true << 2.35;
        QTest::newRow("znaménko plus") << "+3" << true << 3.0;
        QTest::newRow("záporné s exponentem") << "-1,5E2" << true << -150.0;
        // 1,5e-3 is 1.5 / 1000 = 0.0015; a small "e" is accepted like a capital one.
        QTest::newRow("malé e a záporný exponent") << "1,5e-3" << true << 0.0015;
        QTest::newRow("desetinná tečka") << "4.2" << false << 0.0;
        QTest::newRow("oddělovač tisíců mezera") << "1 000,5" << false << 0.0;
        // The no-break space is the group separator of Czech settings, yet a value written with it
        // is refused just like one with a plain space.
        QTest::newRow("oddělovač tisíců nezlomitelná mezera")
            << QStringLiteral("1\u00a0000,5") << false << 0.0;
        QTest::newRow("prázdné") << "" << false << 0.0;
        QTest::newRow("jen mezery") << "   " << false << 0.0;
        QTest::newRow("text za číslem") << "2,35 mg" << false << 0.0;
        // Words that a number parser may accept as special values are not numbers here.
        QTest::newRow("nekonečno") << "inf" << false << 0.0;
        QTest::newRow("nečíslo") << "nan" << false << 0.0;
        // Too large for a double. It has to be refused instead of becoming infinity.
        QTest::newRow("přetečení") << "1e400" << false << 0.0;
    }
    void prevodHodnoty() {
        QFETCH(QString, text);
        QFETCH(bool, cislo);
        QFETCH(double, hodnota);
        if (QLocale::system().decimalPoint() != QLatin1String(","))
            QSKIP("needs Czech number settings (the test's CTest environment sets them)");
        const std::optional<double> vysledek = Formaty::PrevedCislo(text);
        // The presence of a result is compared first; a mismatch ends the test before the empty
        // result could be read.
        QCOMPARE(vysledek.has_value(), cislo);
        if (cislo)
            QCOMPARE(*vysledek, hodnota);
    }
};

// The child process of padUprostredNahrazovaniStranky: one import run on the sandbox's database
// without the main window, killed (as by kill -9) when the msgkit double shows the message
// numbered as given (counted from 0). `zadani` is "AppDir|archive|message number".
int PotomekImportu(const QString& zadani) {
    const QStringList c = zadani.split(QLatin1Char('|'));
    // The child has no sandbox of its own, so it is pointed at the parent's database file, which
    // the parent closed before starting it.
    Databaze::Nastav(
        {c[0] + QStringLiteral("Data/kalmedo.fdb"), QStringLiteral("sysdba"), QStringLiteral("lockpanel")});
    QStringList chybejici;
    // Returning 2 is a normal exit. The parent expects a crash and so fails the test if the
    // message library cannot be loaded.
    if (!Zpravy::NactiMsgkit(QStringLiteral(KALMEDO_MSGKIT_DOUBLE), chybejici))
        return 2;
    TMsgkitDvojnik dvojnik(QStringLiteral(KALMEDO_MSGKIT_DOUBLE));
    // Static, so that the handler below can read it without capturing anything.
    static int zabitNa = -1;
    zabitNa = c[2].toInt();
    // SIGKILL cannot be caught: no destructor runs and no transaction is ended in order, just as
    // in a real crash at that moment.
    dvojnik.PriZprave([](int32_t poradi) {
        if (poradi == zabitNa)
            ::kill(::getpid(), SIGKILL);
    });
    dvojnik.ZaradOdpoved(7); // "Toto měření je již importováno. Přejete si přerušit?"
    dvojnik.ZaradOdpoved(6); // "Přejete si nahradit toto měření?"
    // There is no main window in this process, hence the null pointer. The temporary folder is the
    // same one that the parent's program uses.
    TImport beh(nullptr, c[0] + QStringLiteral("temp/"));
    beh.Importuj(c[1]);
    // Reached only if the chosen message did not come up, which the parent sees as a normal exit
    // and reports as a failure.
    return 0;
}

int main(int argc, char** argv) {
    // Sets up the application object before the branch below, so the child process has one as
    // well.
    QTEST_MAIN_SETUP()
    if (qEnvironmentVariableIsSet("KALMEDO_POTOMEK_IMPORTU"))
        return PotomekImportu(qEnvironmentVariable("KALMEDO_POTOMEK_IMPORTU"));
    TestImport test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_import.moc"
