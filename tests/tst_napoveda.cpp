// The help document's bookmarks and its clickable table of contents, read back by other PDF tools:
// qpdf for the structure, poppler's pdftotext for what the pages say where.
#include "Napoveda.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The form in which the Markdown source and the PDF's bookmarks are compared: two flat lists in
// document order, where the level alone tells a chapter (1) from a section (2).
struct TNadpis {
    int Uroven;
    QString Text;
};

// Headings of levels 1 and 2 of the Markdown source after the title, outside code blocks.
QList<TNadpis> NadpisyZdroje() {
    // A source that can't be opened gives an empty list; initTestCase turns that into a failure by
    // asking for at least 20 headings.
    QFile f(QStringLiteral(KALMEDO_NAPOVEDA_ZDROJ));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<TNadpis> nadpisy;
    bool kod = false, titul = true;
    for (const QString& radek : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // A fence at the start of a line switches the state, for its opening and its closing
        // alike. Without this a line such as "# comment" in a shell example would count as a
        // chapter.
        if (radek.startsWith(QStringLiteral("```")))
            kod = !kod;
        const auto shoda = QRegularExpression(QStringLiteral("^(#{1,6}) (.*)$")).match(radek);
        if (kod || !shoda.hasMatch())
            continue;
        // exchange() returns true just once, so the first heading outside a code block, the
        // document's title, is dropped whatever its level.
        if (std::exchange(titul, false))
            continue;
        // The number of # signs is the level: "## 5.4 Graf" gives 2 and the text "5.4 Graf", while
        // "### ..." gives 3 and is left out.
        if (shoda.captured(1).size() <= 2)
            nadpisy.append({int(shoda.captured(1).size()), shoda.captured(2).trimmed()});
    }
    return nadpisy;
}

// Makes text from the PDF comparable with the source. The compatibility form splits ligatures into
// letters and turns no-break spaces into plain ones; then each run of blanks and line ends becomes
// one space, so a heading wrapped onto two lines reads as one.
QString Jednoradkove(QString text) {
    return text.normalized(QString::NormalizationForm_KC)
        .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "))
        .trimmed();
}

} // namespace

// initTestCase reads the source's headings and qpdf's JSON of the PDF once, and the tests only
// read these members afterwards. Text() is the exception: it starts pdftotext anew for each
// question about a page.
class TestNapoveda : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void Struktura();
    void Zalozky();
    void Obsah();
    void CileOken_data();
    void CileOken();
    void Spusteni_data();
    void Spusteni();

private:
    QString m_pdf = QStringLiteral(KALMEDO_NAPOVEDA_PDF);
    QString m_qpdf, m_pdftotext;
    QJsonObject m_json;
    QJsonObject m_objekty; // "obj:N 0 R" -> {"value": ...}
    QStringList m_strany;  // page objects in order
    QList<TNadpis> m_nadpisy;

    // Follows an indirect reference: "12 0 R" is looked up as "obj:12 0 R" and its "value"
    // returned. A missing object gives an undefined value, whose toObject() and toArray() are
    // empty, so a broken chain ends in a failed check and not in a crash.
    QJsonValue Objekt(const QString& odkaz) const {
        return m_objekty.value(QStringLiteral("obj:") + odkaz).toObject().value(QStringLiteral("value"));
    }
    // Text of page `strana` (from 1), whole or in a rectangle given in points from the top left.
    QString Text(int strana, const QRectF& oblast = QRectF()) const {
        // First and last page are the same, which limits the output to one page. A null rectangle
        // leaves out the crop options and gives the whole page.
        QStringList argumenty{QStringLiteral("-enc"),  QStringLiteral("UTF-8"), QStringLiteral("-f"),
                              QString::number(strana), QStringLiteral("-l"),    QString::number(strana)};
        // pdftotext takes whole numbers here and works at 72 dots per inch by default, so its
        // units equal points. The corner is rounded down and the size up: left 72.4 and width
        // 100.2 become 72 and 101.
        if (!oblast.isNull())
            argumenty << QStringLiteral("-x") << QString::number(qFloor(oblast.left()))
                      << QStringLiteral("-y") << QString::number(qFloor(oblast.top())) << QStringLiteral("-W")
                      << QString::number(qCeil(oblast.width())) << QStringLiteral("-H")
                      << QString::number(qCeil(oblast.height()));
        QProcess p;
        // The final "-" sends the text to standard output. A failed or overlong run returns an
        // empty string, in which the callers don't find their heading.
        p.start(m_pdftotext, argumenty << m_pdf << QStringLiteral("-"));
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QString();
        return Jednoradkove(QString::fromUtf8(p.readAllStandardOutput()));
    }
    // Page numbers count from 1, as Text() expects; an object that isn't a page gives 0, because
    // indexOf() returns -1.
    int StranaObjektu(const QString& odkaz) const { return int(m_strany.indexOf(odkaz)) + 1; }
};

void TestNapoveda::initTestCase() {
    m_qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    m_pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (m_qpdf.isEmpty() || m_pdftotext.isEmpty())
        QFAIL("qpdf and pdftotext (Debian packages qpdf, poppler-utils) are needed to read the PDF");
    m_nadpisy = NadpisyZdroje();
    // A lower bound against an unreadable or misparsed source: with no headings, the comparisons
    // over the list would have nothing to compare.
    QVERIFY(m_nadpisy.size() >= 20);

    QProcess qpdf;
    qpdf.start(m_qpdf, {QStringLiteral("--json"), m_pdf});
    QVERIFY(qpdf.waitForFinished(60000));
    // qpdf returns 3 when it merely has warnings, so a file it had to repair fails here as well.
    QCOMPARE(qpdf.exitCode(), 0);
    QJsonParseError chyba;
    m_json = QJsonDocument::fromJson(qpdf.readAllStandardOutput(), &chyba).object();
    QVERIFY2(chyba.error == QJsonParseError::NoError, qPrintable(chyba.errorString()));
    // In qpdf's JSON this array holds a header first and the map of objects second.
    m_objekty = m_json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    // The array is in page order, so an object's position in m_strany is its page number less one.
    for (const QJsonValue& strana : m_json.value(QStringLiteral("pages")).toArray())
        m_strany << strana.toObject().value(QStringLiteral("object")).toString();
    QVERIFY(m_strany.size() >= 8);
}

void TestNapoveda::Struktura() {
    // The update appended to Qt's file keeps the cross-references sound.
    QProcess kontrola;
    // Errors and normal output are merged so that the failure message below shows whatever qpdf
    // said.
    kontrola.setProcessChannelMode(QProcess::MergedChannels);
    kontrola.start(m_qpdf, {QStringLiteral("--check"), m_pdf});
    QVERIFY(kontrola.waitForFinished(60000));
    QVERIFY2(kontrola.exitCode() == 0, kontrola.readAll().constData());

    // A reader opens the document with its bookmarks shown.
    const QString koren = m_objekty.value(QStringLiteral("trailer"))
                              .toObject()
                              .value(QStringLiteral("value"))
                              .toObject()
                              .value(QStringLiteral("/Root"))
                              .toString();
    // The trailer's /Root refers to the catalog, where /PageMode with /UseOutlines asks the reader
    // to show the bookmark panel.
    const QJsonObject katalog = Objekt(koren).toObject();
    QCOMPARE(katalog.value(QStringLiteral("/PageMode")).toString(), QStringLiteral("/UseOutlines"));
    QVERIFY(katalog.contains(QStringLiteral("/Outlines")));
}

void TestNapoveda::Zalozky() {
    // Chapters at the top, their sections under them, each leading to the page that starts it.
    const QJsonArray osnova = m_json.value(QStringLiteral("outlines")).toArray();
    // Filled chapter by chapter, each followed by its sections, which is the order of the headings
    // in the source; the lists can then be compared by index.
    QList<TNadpis> nalezene;
    for (const QJsonValue& kapitola : osnova) {
        const QJsonObject k = kapitola.toObject();
        nalezene.append({1, k.value(QStringLiteral("title")).toString()});
        // a chapter with sections starts closed
        if (!k.value(QStringLiteral("kids")).toArray().isEmpty())
            QVERIFY(!k.value(QStringLiteral("open")).toBool());
        const int strana = k.value(QStringLiteral("destpageposfrom1")).toInt();
        // A chapter has to begin its page, hence startsWith. A section may begin anywhere on its
        // page, so for sections the text only has to be there.
        QVERIFY2(Text(strana).startsWith(nalezene.last().Text), qPrintable(nalezene.last().Text));
        for (const QJsonValue& oddil : k.value(QStringLiteral("kids")).toArray()) {
            const QJsonObject o = oddil.toObject();
            nalezene.append({2, o.value(QStringLiteral("title")).toString()});
            QVERIFY2(Text(o.value(QStringLiteral("destpageposfrom1")).toInt()).contains(nalezene.last().Text),
                     qPrintable(nalezene.last().Text));
            QVERIFY(o.value(QStringLiteral("kids")).toArray().isEmpty());
        }
    }
    // Checked before the loop, as at(i) on the shorter list would run past its end.
    QCOMPARE(nalezene.size(), m_nadpisy.size());
    for (qsizetype i = 0; i < nalezene.size(); ++i) {
        QCOMPARE(nalezene.at(i).Text, m_nadpisy.at(i).Text);
        QCOMPARE(nalezene.at(i).Uroven, m_nadpisy.at(i).Uroven);
    }
}

void TestNapoveda::Obsah() {
    // Every row of the contents is a link: the area shows the heading and leads to its page.
    int odkazu = 0;
    // The counter runs on across the pages, so the links must come in the order of the headings. A
    // link annotation anywhere else in the document would be counted too and upset the pairing.
    for (int s = 0; s < m_strany.size(); ++s) {
        const QJsonObject strana = Objekt(m_strany.at(s)).toObject();
        const double vyska = strana.value(QStringLiteral("/MediaBox")).toArray().at(3).toDouble();
        // PDF allows the annotations either as an array in the page or as a reference to one, so
        // both are accepted.
        const QJsonValue anotace = strana.value(QStringLiteral("/Annots"));
        const QJsonArray seznam =
            anotace.isString() ? Objekt(anotace.toString()).toArray() : anotace.toArray();
        for (const QJsonValue& a : seznam) {
            const QJsonObject odkaz = Objekt(a.toString()).toObject();
            if (odkaz.value(QStringLiteral("/Subtype")).toString() != QLatin1String("/Link"))
                continue;
            QVERIFY2(odkazu < m_nadpisy.size(), "more links than headings");
            const TNadpis& nadpis = m_nadpisy.at(odkazu++);
            const QJsonArray r = odkaz.value(QStringLiteral("/Rect")).toArray();
            // PDF measures upwards from the bottom of the page, pdftotext downwards from the top.
            // On a page 842 high, a /Rect from 700 to 715 becomes the band from 127 to 142; the
            // upper edge, item 3, gives the top.
            const QRectF oblast(QPointF(r.at(0).toDouble(), vyska - r.at(3).toDouble()),
                                QPointF(r.at(2).toDouble(), vyska - r.at(1).toDouble()));
            const QString vOblasti = Text(s + 1, oblast);
            QVERIFY2(vOblasti.startsWith(nadpis.Text),
                     qPrintable(vOblasti + QStringLiteral(" / ") + nadpis.Text));
            const QJsonArray cil = odkaz.value(QStringLiteral("/Dest")).toArray();
            const int cilova = StranaObjektu(cil.at(0).toString());
            // The contents precede what they list, so a link must lead forward. This also stops a
            // target that isn't a page, for which the number is 0.
            QVERIFY2(cilova > s + 1, qPrintable(nadpis.Text));
            QVERIFY2(Text(cilova).contains(nadpis.Text), qPrintable(nadpis.Text));
            // The page number shown in the row is the page the link leads to.
            QVERIFY2(vOblasti.endsWith(QLatin1Char(' ') + QString::number(cilova)), qPrintable(vOblasti));
        }
    }
    // Fewer links than headings would pass the loop unnoticed; this makes sure that no heading is
    // left without a row.
    QCOMPARE(odkazu, m_nadpisy.size());
}

// F1 opens the section of the active window: its named destination leads to the page with the
// section's heading; a window without a section of its own opens the document as a whole.
void TestNapoveda::CileOken_data() {
    QTest::addColumn<QString>("trida");
    QTest::addColumn<QString>("nadpis");
    QTest::newRow("přehled měření") << "TFormMereniPrehled"
                                    << "5 Přehled měření a graf";
    QTest::newRow("graf") << "TFormGraf"
                          << "5.4 Graf v novém okně";
    QTest::newRow("přehled osob") << "TFormOsobyPrehled"
                                  << "6.1 Přehled osob";
    QTest::newRow("přehled karet") << "TFormKartyPrehled"
                                   << "6.4 Přehled karet a položek";
    QTest::newRow("historie importů") << "TFormHistorieImportu"
                                      << "4.7 Historie importů";
    QTest::newRow("přihlášení") << "TFormPrihlaseni"
                                << "11 Práce se serverem (více stanic)";
    QTest::newRow("uživatelé") << "TFormUzivatele"
                               << "11 Práce se serverem (více stanic)";
    // An empty heading stands for a window that must have no destination.
    QTest::newRow("hlavní okno") << "TFormHlavni" << QString();
}

void TestNapoveda::CileOken() {
    QFETCH(QString, trida);
    QFETCH(QString, nadpis);
    const QString cil = Napoveda::CilOkna(trida);
    if (nadpis.isEmpty()) {
        QVERIFY(cil.isEmpty());
        return;
    }
    const QString koren = m_objekty.value(QStringLiteral("trailer"))
                              .toObject()
                              .value(QStringLiteral("value"))
                              .toObject()
                              .value(QStringLiteral("/Root"))
                              .toString();
    const QJsonObject cile = Objekt(koren).toObject().value(QStringLiteral("/Dests")).toObject();
    // The names are keys of the catalog's /Dests dictionary and are written there with a slash,
    // which CilOkna() doesn't include. The first item of the entry found is the page object.
    const QJsonArray misto = cile.value(QLatin1Char('/') + cil).toArray();
    QVERIFY2(!misto.isEmpty(), qPrintable(cil));
    const int strana = StranaObjektu(misto.at(0).toString());
    QVERIFY2(strana > 0 && Text(strana).contains(nadpis), qPrintable(cil));
}

void TestNapoveda::Spusteni_data() {
    QTest::addColumn<QString>("prohlizec");
    QTest::addColumn<QString>("cil");
    QTest::addColumn<QString>("program"); // empty: the document is opened as a whole
    QTest::addColumn<QStringList>("argumenty");
    const QString dokument = QStringLiteral("/usr/share/kalmedo/Napoveda/kalmedo.pdf");
    // Each viewer takes the destination in its own way: Evince as an option, Okular as a fragment
    // after the path, Firefox as a nameddest fragment of a file URL. The desktop file's name need
    // not match the program, as Okular's shows.
    QTest::newRow("Evince") << "org.gnome.Evince.desktop"
                            << "kapitola-5"
                            << "evince" << QStringList{"--named-dest=kapitola-5", dokument};
    QTest::newRow("Okular") << "okularApplication_pdf.desktop"
                            << "kapitola-6.1"
                            << "okular" << QStringList{dokument + "#kapitola-6.1"};
    QTest::newRow("Firefox ESR") << "firefox-esr.desktop"
                                 << "kapitola-5.4"
                                 << "firefox-esr"
                                 << QStringList{"file://" + dokument + "#nameddest=kapitola-5.4"};
    QTest::newRow("jiný prohlížeč") << "xpdf.desktop"
                                    << "kapitola-5" << QString() << QStringList{};
    // With no destination there is nothing to pass on, so even a viewer that is present gives an
    // empty program.
    QTest::newRow("bez cíle") << "org.gnome.Evince.desktop" << QString() << QString() << QStringList{};
    QTest::newRow("prohlížeč chybí") << "chromium.desktop"
                                     << "kapitola-5" << QString() << QStringList{};
}

void TestNapoveda::Spusteni() {
    QFETCH(QString, prohlizec);
    QFETCH(QString, cil);
    QFETCH(QString, program);
    QFETCH(QStringList, argumenty);
    // Stand-ins of the viewers on a PATH of the test's own (Chromium is left out).
    QTemporaryDir slozka;
    QVERIFY(slozka.isValid());
    // The scripts do nothing; the test compares the command that is returned, and for that a file
    // with the right name and the right to execute is enough.
    for (const char* jmeno : {"evince", "okular", "firefox-esr"}) {
        QFile f(slozka.filePath(QString::fromLatin1(jmeno)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray puvodni = qgetenv("PATH");
    // PATH is replaced, not extended, so viewers installed on the machine can't change the
    // outcome. It is put back before the comparisons, which return from the function when they
    // fail.
    qputenv("PATH", QFile::encodeName(slozka.path()));
    const Napoveda::TSpusteni s =
        Napoveda::Spusteni(QStringLiteral("/usr/share/kalmedo/Napoveda/kalmedo.pdf"), cil, prohlizec);
    qputenv("PATH", puvodni);
    // The program is expected with its full path. The empty case is kept apart because filePath()
    // of an empty name would give the folder and not an empty string.
    QCOMPARE(s.Program, program.isEmpty() ? QString() : slozka.filePath(program));
    QCOMPARE(s.Argumenty, argumenty);
}

// No widget is used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestNapoveda)
#include "tst_napoveda.moc"
