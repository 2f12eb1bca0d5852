// Measurements from CSV files: decoding, separators and decimal signs, the column mapping, the
// grouping into measurements with the refused rows and their reasons (without a database), then
// the preview and the import run through the main window on the real database, re-imports included.
#include "Chyba.h"
#include "ImportCsv.h"
#include "ModalniDialog.h"
#include "Sandbox.h"
#include "UHlavni.h"
#include "UImportCsv.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QStandardItemModel>
#include <QStringEncoder>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// The file's rows with `oddelovac` between fields and `desetinna` as the decimal sign.
QString Obsah(QChar oddelovac, QChar desetinna, const QStringList& radky) {
    // Works on a copy of each row, so the shared constant lists keep their placeholders and serve
    // every combination of separators. With `;` and `,` the row "Vápník|2~45" becomes
    // "Vápník;2,45" plus CRLF, and an empty row becomes a bare line end. Signs already written in
    // a row, such as the "2,45" in chybneRadky, pass through untouched.
    QString text;
    for (QString r : radky) {
        r.replace(u'|', oddelovac);
        r.replace(u'~', desetinna);
        text += r + QStringLiteral("\r\n");
    }
    return text;
}

// The order of these nine names gives the column indexes 0 to 8 that rozlozeni expects from
// ImportCsv::Odhad.
const QStringList Hlavicka{
    QStringLiteral("Jméno|Datum|Čas|Karta|Položka|Hodnota|Dolní mez|Horní mez|Poznámka")};
const QStringList DvaMereni =
    Hlavicka + QStringList{QStringLiteral("Jana Nováková|05.03.2024|08:30|Minerály|Vápník|2~45|2~1|2~6|ráno"),
                           QStringLiteral("Jana Nováková|05.03.2024|08:30|Minerály|Hořčík|1~2|0~65|1~05|"),
                           QStringLiteral(""),
                           QStringLiteral("Jana Nováková|2024-03-06|9:15|Minerály|Vápník|-0~5E1||2~6|"),
                           QStringLiteral("Jana Nováková|06.03.2024|09:15|Minerály|Hořčík|0~9|||")};

// Both measurements as stored: "date time note|item value lower upper text".
const QStringList UlozenaDva{QStringLiteral("2024-03-05 08:30:00 ráno|Hořčík 1.2 0.65 1.05 "),
                             QStringLiteral("2024-03-05 08:30:00 ráno|Vápník 2.45 2.1 2.6 "),
                             QStringLiteral("2024-03-06 09:15:00 |Hořčík 0.9   "),
                             QStringLiteral("2024-03-06 09:15:00 |Vápník -5  2.6 <= 2,6")};

// The names are the ones ImportCsv::Rozloz reports in `kodovani`, so one test column both encodes
// the file and checks the detection. A name other than the two UTF-8 ones falls through to
// windows-1250.
QByteArray Kodovani(const QString& text, const QString& kodovani) {
    if (kodovani == QLatin1String("UTF-8 s BOM"))
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    if (kodovani == QLatin1String("UTF-8"))
        return text.toUtf8();
    QStringEncoder e("windows-1250");
    return e.encode(text);
}

// Ordering by item name makes the result independent of the file's order: Hořčík comes before
// Vápník although the file has them the other way round. The inner joins give no row for a
// measurement without values, which is why the tests also count `mereni`.
QStringList Ulozene() {
    QStringList radky;
    const auto r = Dotaz(QStringLiteral(
        "SELECT m.datum, m.cas, m.poznamka, p.nazev, h.hodnota, h.norma_dolni, h.norma_horni, h.norma_text "
        "FROM hodnota h JOIN mereni m ON m.id_mereni = h.id_mereni JOIN polozka p ON p.id_polozka = "
        "h.id_polozka ORDER BY m.datum, m.cas, p.nazev"));
    // Null becomes an empty text, which keeps a missing limit distinct from 0. A value 0.9 with
    // neither limits nor text therefore ends in three spaces, "0.9   ", as UlozenaDva has it.
    const auto cislo = [](const QVariant& v) {
        return v.isNull() ? QString() : QString::number(v.toDouble());
    };
    for (const QVariantList& v : r)
        radky << QStringLiteral("%1 %2 %3|%4 %5 %6 %7 %8")
                     .arg(v[0].toDate().toString(Qt::ISODate), v[1].toTime().toString(Qt::ISODate),
                          v[2].toString(), v[3].toString(), cislo(v[4]), cislo(v[5]), cislo(v[6]),
                          v[7].toString());
    return radky;
}

// The table name is pasted into the statement, so pass only a literal name. A result without rows
// reads as 0 through the default values of QList::value.
int Pocet(const QString& tabulka) {
    return Dotaz(QStringLiteral("SELECT count(*) FROM ") + tabulka).value(0).value(0).toInt();
}

// Joins the first three columns as "column 0: column 1 | column 2". An empty third column still
// leaves " | " at the end, and the expected texts contain it.
QStringList RadkyNahledu(TFormImportDat* d) {
    QStringList radky;
    const QAbstractItemModel* m = d->grdNahled->model();
    for (int i = 0; i < m->rowCount(); ++i)
        radky << m->index(i, 0).data().toString() + QStringLiteral(": ") + m->index(i, 1).data().toString() +
                     QStringLiteral(" | ") + m->index(i, 2).data().toString();
    return radky;
}

} // namespace

// Each test function and each data row gets its own sandbox, database and main window. rozlozeni,
// chybneRadky and mapovaniZapamatovane call the ImportCsv functions directly. The others go
// through Importuj, which queues the answers to message boxes, lets Hlidej operate the dialogs,
// and then checks that exactly the expected dialogs came and that no answer was left over.
class TestImportCsv : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;
    // Obtained from the sandbox's Spust() and not deleted here; it is cleared together with the
    // sandbox.
    TFormHlavni* m_h = nullptr;
    // Class names of the dialogs in the order they appeared. An unexpected one carries a suffix,
    // so the comparison in Importuj fails and names it.
    QStringList m_videne;
    // Rows of the last preview seen, copied because the dialog is gone by the time the tests
    // compare them.
    QStringList m_nahled;

    // The name is fixed, so a second call within one test overwrites the first file. Failure ends
    // the whole program with qFatal, because QVERIFY returns without a value and cannot be used in
    // a function that returns a QString. The file is closed when `f` goes out of scope, before the
    // caller uses the path.
    QString Soubor(const QByteArray& obsah) {
        const QString cesta = m_s->Koren() + QStringLiteral("vysledky.csv");
        QFile f(cesta);
        if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size())
            qFatal("cannot write %s", qPrintable(cesta));
        return cesta;
    }

    // Presses `tlacitko` on each dialog of `dialogy` ("Třída:tlačítko") in turn; the preview's rows
    // are kept. An unexpected dialog is recorded and rejected.
    void Hlidej(std::shared_ptr<QStringList> dialogy) {
        TestPomoc::NaModalnimOkne([this, dialogy](QWidget* w) {
            const QString trida = QString::fromLatin1(w->metaObject()->className());
            // Every dialog uses up one step, an unexpected one too. An empty step matches no class
            // name and so counts as unexpected.
            const QString krok = dialogy->isEmpty() ? QString() : dialogy->takeFirst();
            // The next step is armed before any button is pressed, since a press can open the next
            // dialog before click() returns. Arming it afterwards would leave that dialog with
            // nobody to close it. The list is shared, so the new handler goes on where this one
            // stopped.
            if (!dialogy->isEmpty())
                Hlidej(dialogy);
            if (krok.section(u':', 0, 0) != trida) {
                m_videne << trida + QStringLiteral(" (nečekaný)");
                // The cast is unchecked, so the modal windows met here have to be QDialogs.
                // Rejecting the dialog lets the import return and the test fail on the list
                // instead of waiting.
                static_cast<QDialog*>(w)->reject();
                return;
            }
            m_videne << trida;
            // Read before the click below, which ends the preview.
            if (auto* d = qobject_cast<TFormImportDat*>(w))
                m_nahled = RadkyNahledu(d);
            // The part after the colon is the button's object name: "TFormKarta:btnUlozit" presses
            // btnUlozit. If there is no such button the dialog is rejected, so that the run does
            // not hang.
            if (auto* b = w->findChild<QAbstractButton*>(krok.section(u':', 1)))
                b->click();
            else
                static_cast<QDialog*>(w)->reject();
        });
    }

    // `dialogy` lists the dialogs in order as "class:button", and `odpovedi` the answers to the
    // message boxes, also in order. Messages and records of an earlier run are cleared first, so a
    // test may call this repeatedly and look only at the latest run.
    void Importuj(const QString& cesta, const QStringList& dialogy, const QList<int>& odpovedi) {
        m_s->Zpravy().Vymaz();
        for (int o : odpovedi)
            m_s->Zpravy().ZaradOdpoved(o);
        m_videne.clear();
        m_nahled.clear();
        // The handler has to be in place before the import starts, because the dialogs come up
        // inside the call to ImportujSoubor.
        if (!dialogy.isEmpty())
            Hlidej(std::make_shared<QStringList>(dialogy));
        m_h->ImportujSoubor(cesta, false);
        QStringList tridy;
        for (const QString& d : dialogy)
            tridy << d.section(u':', 0, 0);
        // Only the classes are compared. A dialog that failed to appear makes the list shorter, an
        // additional one makes it differ.
        QCOMPARE(m_videne, tridy);
        // An answer left in the queue means that a question the test counted on was not asked.
        QCOMPARE(m_s->Zpravy().PocetNevyuzitychOdpovedi(), 0);
    }

    // The first import of DvaMereni into the empty database: the preview, the card dialog, the
    // person's question and the dialog of the two new items.
    void PrvniImport(const QString& cesta) {
        // The single answer belongs to the question about the unknown person. Card and items are
        // registered through dialogs, so they need steps here and no answer.
        Importuj(cesta,
                 {QStringLiteral("TFormImportDat:btnImportovat"), QStringLiteral("TFormKarta:btnUlozit"),
                  QStringLiteral("TFormPolozkyNove:btnUlozit")},
                 {6});
    }

private slots:
    void init() {
        // The order matters: the sandbox prepares the database before the main window is started
        // on it.
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        m_h = m_s->Spust();
    }
    void cleanup() {
        // Runs after a failed test as well, when a modal window may still be open. Such windows
        // are closed before the sandbox goes away.
        TestPomoc::ZavriModalniOkna();
        m_s.reset();
        m_h = nullptr;
    }

    // Comma as both separator and decimal sign is not among the rows: an unquoted 2,45 would split
    // into two fields. ulozeni_data reuses this table, so a row added here also runs through the
    // database.
    void rozlozeni_data() {
        QTest::addColumn<QString>("kodovani");
        QTest::addColumn<QChar>("oddelovac");
        QTest::addColumn<QChar>("desetinna");
        QTest::newRow("UTF-8 s BOM, středník, čárka") << "UTF-8 s BOM" << QChar(u';') << QChar(u',');
        QTest::newRow("UTF-8, čárka, tečka") << "UTF-8" << QChar(u',') << QChar(u'.');
        QTest::newRow("Windows-1250, středník, tečka") << "Windows-1250" << QChar(u';') << QChar(u'.');
        QTest::newRow("Windows-1250, středník, čárka") << "Windows-1250" << QChar(u';') << QChar(u',');
    }
    void rozlozeni() {
        QFETCH(QString, kodovani);
        QFETCH(QChar, oddelovac);
        QFETCH(QChar, desetinna);
        QStringList radky = DvaMereni;
        // A quoted field may hold the separator and quotes.
        radky[1].replace(QStringLiteral("|ráno"), QStringLiteral("|\"ráno, \"\"nalačno\"\"\""));
        const ImportCsv::TSoubor s =
            ImportCsv::Rozloz(Kodovani(Obsah(oddelovac, desetinna, radky), kodovani));
        QCOMPARE(s.kodovani, kodovani);
        QCOMPARE(s.oddelovac, oddelovac);
        QCOMPARE(s.hlavicka.size(), 9);
        QCOMPARE(s.radky.size(), 4);
        QCOMPARE(s.cislaRadku, (QList<int>{2, 3, 5, 6}));
        const ImportCsv::TMapovani m = ImportCsv::Odhad(s.hlavicka);
        QCOMPARE(
            m.Text(),
            QStringLiteral("osoba=0;datum=1;cas=2;karta=3;polozka=4;hodnota=5;dolni=6;horni=7;poznamka=8"));
        // The decimal sign is found from the data, given the mapping. It has to be right in the
        // row with a comma separator as well.
        QCOMPARE(ImportCsv::DesetinnyOddelovac(s, m), desetinna);
        const TDataZdroje d = ImportCsv::Preved(s, m);
        QCOMPARE(d.odmitnute.size(), 0);
        // Four rows give two measurements, because "2024-03-06 9:15" and "06.03.2024 09:15" are
        // read as the same moment.
        QCOMPARE(d.mereni.size(), 2);
        const TMereniZdroje& prvni = d.mereni[0];
        QCOMPARE(prvni.osoba, QStringLiteral("Jana Nováková"));
        QCOMPARE(prvni.Karty(), QStringList{QStringLiteral("Minerály")});
        QCOMPARE(prvni.datum, QDate(2024, 3, 5));
        QCOMPARE(prvni.cas, QTime(8, 30));
        // The doubled quotes in the file come back as single ones and the comma stays in the text.
        // The note stands only in the first of the two rows and still belongs to the whole
        // measurement.
        QCOMPARE(prvni.poznamka, QStringLiteral("ráno, \"nalačno\""));
        QCOMPARE(prvni.puvod, QStringLiteral("řádek 2 až řádek 3"));
        QCOMPARE(prvni.hodnoty.size(), 2);
        QCOMPARE(prvni.hodnoty[0].hodnota, 2.45);
        QCOMPARE(prvni.hodnoty[0].dolni, std::optional<double>(2.1));
        QCOMPARE(prvni.hodnoty[1].horni, std::optional<double>(1.05));
        const TMereniZdroje& druhe = d.mereni[1];
        QCOMPARE(druhe.cas, QTime(9, 15));
        // The file has -0.5E1, which is -0.5 times 10: sign and exponent are both accepted.
        QCOMPARE(druhe.hodnoty[0].hodnota, -5.0);
        QCOMPARE(druhe.hodnoty[0].dolni, std::nullopt);
        // The range text has a decimal comma whatever sign the file uses; with no lower limit only
        // "<=" and the upper one remain.
        QCOMPARE(ZdrojMereni::RozsahReportu(druhe.hodnoty[0]), QStringLiteral("<= 2,6"));
    }

    // A faulty row refuses its whole measurement with its reasons; a row that names no measurement
    // is refused alone; the other measurements stay.
    void chybneRadky() {
        const ImportCsv::TSoubor s = ImportCsv::Rozloz(
            Obsah(u';', u',',
                  Hlavicka +
                      QStringList{
                          QStringLiteral("Jana Nováková|05.03.2024|08:30|Minerály|Vápník|2,45|2,1|2,6|"),
                          QStringLiteral("Jana Nováková|06.03.2024|09:15|Minerály|Vápník|abc|x||"),
                          QStringLiteral("Jana Nováková|06.03.2024|09:15|Minerály|Hořčík|0,9|||"),
                          QStringLiteral("Jana Nováková|31.02.2024|09:15|Minerály|Hořčík|0,9|||"),
                          QStringLiteral("Jana Nováková|07.03.2024|25:00|Minerály||1|||")})
                .toUtf8());
        const TDataZdroje d = ImportCsv::Preved(s, ImportCsv::Odhad(s.hlavicka));
        QCOMPARE(d.mereni.size(), 1);
        QCOMPARE(d.mereni[0].datum, QDate(2024, 3, 5));
        QStringList odmitnute;
        for (const TOdmitnutiZdroje& o : d.odmitnute)
            odmitnute << o.puvod + QStringLiteral(": ") + o.duvod;
        QCOMPARE(odmitnute,
                 (QStringList{QStringLiteral("řádek 5: datum „31.02.2024“ nelze přečíst"),
                              QStringLiteral("řádek 6: chybí položka; čas „25:00“ nelze přečíst"),
                              QStringLiteral("řádek 3: hodnota „abc“ není číslo; dolní mez „x“ není číslo"),
                              QStringLiteral("měření Jana Nováková 06.03.2024 09:15, karta Minerály: chybné "
                                             "údaje (1 z 2), nic z měření nebude uloženo")}));
    }

    void mapovaniZapamatovane() {
        const ImportCsv::TSoubor s = ImportCsv::Rozloz(QByteArray("a;b;c;d;e\n1;2;3;4;5\n"));
        // Must precede ZapamatujMapovani: it shows that the mapping found further down comes from
        // that call.
        QVERIFY(!ImportCsv::ZapamatovaneMapovani(s));
        ImportCsv::TMapovani m;
        // Nine entries, as many as the fields listed by Text() in rozlozeni. The columns 0 to 4 of
        // this file each occur once; -1 fills the entries without a column.
        m.sloupec = {4, 3, -1, 2, 1, 0, -1, -1, -1};
        ImportCsv::ZapamatujMapovani(s, m);
        QCOMPARE(ImportCsv::ZapamatovaneMapovani(s), std::optional<ImportCsv::TMapovani>(m));
        // Another header line has a mapping of its own.
        QVERIFY(!ImportCsv::ZapamatovaneMapovani(ImportCsv::Rozloz(QByteArray("a;b;c;d;f\n"))));
        // A kept mapping that names a column the file lacks is not used.
        QVERIFY(!ImportCsv::TMapovani::ZTextu(QStringLiteral("osoba=7"), 5));
    }

    // What the preview lists is what the run stores, in every encoding and separator.
    void ulozeni_data() { rozlozeni_data(); }
    void ulozeni() {
        QFETCH(QString, kodovani);
        QFETCH(QChar, oddelovac);
        QFETCH(QChar, desetinna);
        PrvniImport(Soubor(Kodovani(Obsah(oddelovac, desetinna, DvaMereni), kodovani)));
        // A failed QCOMPARE leaves only the helper it stands in. Without this check the test would
        // run on and report follow-up errors.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(
            m_nahled,
            (QStringList{QStringLiteral("zaevidovat: osoba Jana Nováková | "),
                         QStringLiteral("zaevidovat: karta Minerály | "),
                         QStringLiteral("zaevidovat: položka Vápník (karta Minerály) | 2,1 - 2,6"),
                         QStringLiteral("zaevidovat: položka Hořčík (karta Minerály) | 0,65 - 1,05"),
                         QStringLiteral("uložit: měření Jana Nováková 05.03.2024 08:30, karta Minerály | "
                                        "hodnot: 2 (řádek 2 až řádek 3)"),
                         QStringLiteral("uložit: měření Jana Nováková 06.03.2024 09:15, karta Minerály | "
                                        "hodnot: 2 (řádek 5 až řádek 6)")}));
        QCOMPARE(m_s->Zpravy().Texty(),
                 (QStringList{QStringLiteral("Osoba Jana Nováková nenalezena. Přejete si "
                                             "jí zaevidovat?"),
                              QStringLiteral("Zpracování dokončeno.")}));
        QCOMPARE(Ulozene(), UlozenaDva);
        QCOMPARE(Pocet(QStringLiteral("mereni")), 2);
    }

    // Nothing of a measurement with a faulty row is stored; the preview told why.
    void chybneRadkyNeukladaji() {
        QStringList radky = DvaMereni;
        radky[5].replace(QStringLiteral("|0~9|"), QStringLiteral("|n/a|"));
        PrvniImport(Soubor(Obsah(u';', u',', radky).toUtf8()));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_nahled.contains(QStringLiteral("odmítnout: řádek 6 | hodnota „n/a“ není číslo")));
        QCOMPARE(Ulozene(), UlozenaDva.mid(0, 2));
        QCOMPARE(Pocet(QStringLiteral("mereni")), 1);
        QCOMPARE(m_s->Zpravy().Texty().last(),
                 QStringLiteral("Zpracování dokončeno.\nOdmítnuto při čtení souboru: 2 (viz náhled)."));
    }

    // A re-import asks about each measurement already imported: stop, keep, or replace it.
    void opakovanyImport() {
        const QString cesta = Soubor(Obsah(u';', u',', DvaMereni).toUtf8());
        PrvniImport(cesta);
        if (QTest::currentTestFailed())
            return;
        const QString Otazka = QStringLiteral("Toto měření je již importováno. Přejete si přerušit?");
        const QString Nahradit = QStringLiteral("Přejete si nahradit toto měření?");

        // Answer 6 to the first question ends the run, so the second measurement is not asked
        // about. Person, card and items are known from the first import, and only the preview
        // opens.
        Importuj(cesta, {QStringLiteral("TFormImportDat:btnImportovat")}, {6});
        QVERIFY(
            m_nahled.contains(QStringLiteral("uložit: měření Jana Nováková 05.03.2024 08:30, karta "
                                             "Minerály | hodnot: 2 (řádek 2 až řádek 3); již importováno: "
                                             "bude položena otázka")));
        QCOMPARE(m_s->Zpravy().Texty(), (QStringList{Otazka, QStringLiteral("Zpracování přerušeno")}));
        QCOMPARE(Ulozene(), UlozenaDva);

        // Answer 7 to the first question leads to the second one. Another 7 there keeps the stored
        // measurement and also ends the run before the second measurement.
        Importuj(cesta, {QStringLiteral("TFormImportDat:btnImportovat")}, {7, 7});
        QCOMPARE(m_s->Zpravy().Texty(),
                 (QStringList{Otazka, Nahradit, QStringLiteral("Zpracování bude přerušeno."),
                              QStringLiteral("Zpracování přerušeno")}));
        QCOMPARE(Ulozene(), UlozenaDva);

        // Replaced: each measurement holds the file's values once.
        Importuj(cesta, {QStringLiteral("TFormImportDat:btnImportovat")}, {7, 6, 7, 6});
        QCOMPARE(m_s->Zpravy().Texty(),
                 (QStringList{Otazka, Nahradit, Otazka, Nahradit,
                              // The one-sided range of the second measurement is not the item's.
                              QStringLiteral(
                                  "Zpracování dokončeno.\nPoložky s jinou normou než v registru: Vápník")}));
        QCOMPARE(Ulozene(), UlozenaDva);
        // Still 2, not 4: replacing leaves no second copy of a measurement behind.
        QCOMPARE(Pocet(QStringLiteral("mereni")), 2);
    }

    // Values of two cards at one date and time are one measurement: asked about once, replaced whole.
    void dveKarty() {
        const QString cesta = Soubor(
            Obsah(u';', u',',
                  DvaMereni.mid(0, 3) +
                      QStringList{
                          QStringLiteral("Jana Nováková|05.03.2024|08:30|Cukry|Glukóza|5,1|3,9|5,6|"),
                          QStringLiteral("Jana Nováková|05.03.2024|08:30|Cukry|Fruktosamin|250|205|285|")})
                .toUtf8());
        // Each new card brings its own pair of dialogs, the card and then its new items, while the
        // person is asked about once.
        Importuj(cesta,
                 {QStringLiteral("TFormImportDat:btnImportovat"), QStringLiteral("TFormKarta:btnUlozit"),
                  QStringLiteral("TFormPolozkyNove:btnUlozit"), QStringLiteral("TFormKarta:btnUlozit"),
                  QStringLiteral("TFormPolozkyNove:btnUlozit")},
                 {6});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_nahled.filter(QStringLiteral("uložit: ")),
                 QStringList{
                     QStringLiteral("uložit: měření Jana Nováková 05.03.2024 08:30, karta Minerály, Cukry | "
                                    "hodnot: 4 (řádek 2 až řádek 5)")});
        // Kept as the reference for the re-import below. Ulozene reads no ids, so the comparison
        // holds even if the replaced rows get new ones.
        const QStringList ulozene = Ulozene();
        QCOMPARE(ulozene.size(), 4);
        QCOMPARE(Pocet(QStringLiteral("mereni")), 1);

        // One pair of answers covers both cards. Were they two measurements, further questions
        // would come, as in opakovanyImport with its four answers.
        Importuj(cesta, {QStringLiteral("TFormImportDat:btnImportovat")}, {7, 6});
        QCOMPARE(m_s->Zpravy().Texty(),
                 (QStringList{QStringLiteral("Toto měření je již importováno. Přejete si přerušit?"),
                              QStringLiteral("Přejete si nahradit toto měření?"),
                              QStringLiteral("Zpracování dokončeno.")}));
        QCOMPARE(Ulozene(), ulozene);
    }

    // "Storno" in the preview stores nothing.
    void storno() {
        Importuj(Soubor(Obsah(u';', u',', DvaMereni).toUtf8()), {QStringLiteral("TFormImportDat:btnStorno")},
                 {});
        // Not even the closing message appears, and the person whom the preview would offer for
        // registration is not created.
        QCOMPARE(m_s->Zpravy().Texty(), QStringList());
        QCOMPARE(Pocet(QStringLiteral("hodnota")), 0);
        QCOMPARE(Pocet(QStringLiteral("osoba")), 0);
    }
};

// Supplies a main() with a QApplication, which the dialogs need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestImportCsv)
#include "tst_importcsv.moc"
