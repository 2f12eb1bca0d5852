// The help document's bookmarks and its clickable table of contents, read back by other PDF tools:
// qpdf for the structure, poppler's pdftotext for what the pages say where.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

struct TNadpis {
    int Uroven;
    QString Text;
};

// Headings of levels 1 and 2 of the Markdown source after the title, outside code blocks.
QList<TNadpis> NadpisyZdroje() {
    QFile f(QStringLiteral(KALMEDO_NAPOVEDA_ZDROJ));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<TNadpis> nadpisy;
    bool kod = false, titul = true;
    for (const QString& radek : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (radek.startsWith(QStringLiteral("```")))
            kod = !kod;
        const auto shoda = QRegularExpression(QStringLiteral("^(#{1,6}) (.*)$")).match(radek);
        if (kod || !shoda.hasMatch())
            continue;
        if (std::exchange(titul, false))
            continue;
        if (shoda.captured(1).size() <= 2)
            nadpisy.append({int(shoda.captured(1).size()), shoda.captured(2).trimmed()});
    }
    return nadpisy;
}

QString Jednoradkove(QString text) {
    return text.normalized(QString::NormalizationForm_KC)
        .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "))
        .trimmed();
}

} // namespace

class TestNapoveda : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void Struktura();
    void Zalozky();
    void Obsah();

private:
    QString m_pdf = QStringLiteral(KALMEDO_NAPOVEDA_PDF);
    QString m_qpdf, m_pdftotext;
    QJsonObject m_json;
    QJsonObject m_objekty; // "obj:N 0 R" -> {"value": ...}
    QStringList m_strany;  // page objects in order
    QList<TNadpis> m_nadpisy;

    QJsonValue Objekt(const QString& odkaz) const {
        return m_objekty.value(QStringLiteral("obj:") + odkaz).toObject().value(QStringLiteral("value"));
    }
    // Text of page `strana` (from 1), whole or in a rectangle given in points from the top left.
    QString Text(int strana, const QRectF& oblast = QRectF()) const {
        QStringList argumenty{QStringLiteral("-enc"),  QStringLiteral("UTF-8"), QStringLiteral("-f"),
                              QString::number(strana), QStringLiteral("-l"),    QString::number(strana)};
        if (!oblast.isNull())
            argumenty << QStringLiteral("-x") << QString::number(qFloor(oblast.left()))
                      << QStringLiteral("-y") << QString::number(qFloor(oblast.top())) << QStringLiteral("-W")
                      << QString::number(qCeil(oblast.width())) << QStringLiteral("-H")
                      << QString::number(qCeil(oblast.height()));
        QProcess p;
        p.start(m_pdftotext, argumenty << m_pdf << QStringLiteral("-"));
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QString();
        return Jednoradkove(QString::fromUtf8(p.readAllStandardOutput()));
    }
    int StranaObjektu(const QString& odkaz) const { return int(m_strany.indexOf(odkaz)) + 1; }
};

void TestNapoveda::initTestCase() {
    m_qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    m_pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (m_qpdf.isEmpty() || m_pdftotext.isEmpty())
        QFAIL("qpdf and pdftotext (Debian packages qpdf, poppler-utils) are needed to read the PDF");
    m_nadpisy = NadpisyZdroje();
    QVERIFY(m_nadpisy.size() >= 20);

    QProcess qpdf;
    qpdf.start(m_qpdf, {QStringLiteral("--json"), m_pdf});
    QVERIFY(qpdf.waitForFinished(60000));
    QCOMPARE(qpdf.exitCode(), 0);
    QJsonParseError chyba;
    m_json = QJsonDocument::fromJson(qpdf.readAllStandardOutput(), &chyba).object();
    QVERIFY2(chyba.error == QJsonParseError::NoError, qPrintable(chyba.errorString()));
    m_objekty = m_json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    for (const QJsonValue& strana : m_json.value(QStringLiteral("pages")).toArray())
        m_strany << strana.toObject().value(QStringLiteral("object")).toString();
    QVERIFY(m_strany.size() >= 8);
}

void TestNapoveda::Struktura() {
    // The update appended to Qt's file keeps the cross-references sound.
    QProcess kontrola;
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
    const QJsonObject katalog = Objekt(koren).toObject();
    QCOMPARE(katalog.value(QStringLiteral("/PageMode")).toString(), QStringLiteral("/UseOutlines"));
    QVERIFY(katalog.contains(QStringLiteral("/Outlines")));
}

void TestNapoveda::Zalozky() {
    // Chapters at the top, their sections under them, each leading to the page that starts it.
    const QJsonArray osnova = m_json.value(QStringLiteral("outlines")).toArray();
    QList<TNadpis> nalezene;
    for (const QJsonValue& kapitola : osnova) {
        const QJsonObject k = kapitola.toObject();
        nalezene.append({1, k.value(QStringLiteral("title")).toString()});
        // a chapter with sections starts closed
        if (!k.value(QStringLiteral("kids")).toArray().isEmpty())
            QVERIFY(!k.value(QStringLiteral("open")).toBool());
        const int strana = k.value(QStringLiteral("destpageposfrom1")).toInt();
        QVERIFY2(Text(strana).startsWith(nalezene.last().Text), qPrintable(nalezene.last().Text));
        for (const QJsonValue& oddil : k.value(QStringLiteral("kids")).toArray()) {
            const QJsonObject o = oddil.toObject();
            nalezene.append({2, o.value(QStringLiteral("title")).toString()});
            QVERIFY2(Text(o.value(QStringLiteral("destpageposfrom1")).toInt()).contains(nalezene.last().Text),
                     qPrintable(nalezene.last().Text));
            QVERIFY(o.value(QStringLiteral("kids")).toArray().isEmpty());
        }
    }
    QCOMPARE(nalezene.size(), m_nadpisy.size());
    for (qsizetype i = 0; i < nalezene.size(); ++i) {
        QCOMPARE(nalezene.at(i).Text, m_nadpisy.at(i).Text);
        QCOMPARE(nalezene.at(i).Uroven, m_nadpisy.at(i).Uroven);
    }
}

void TestNapoveda::Obsah() {
    // Every row of the contents is a link: the area shows the heading and leads to its page.
    int odkazu = 0;
    for (int s = 0; s < m_strany.size(); ++s) {
        const QJsonObject strana = Objekt(m_strany.at(s)).toObject();
        const double vyska = strana.value(QStringLiteral("/MediaBox")).toArray().at(3).toDouble();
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
            const QRectF oblast(QPointF(r.at(0).toDouble(), vyska - r.at(3).toDouble()),
                                QPointF(r.at(2).toDouble(), vyska - r.at(1).toDouble()));
            const QString vOblasti = Text(s + 1, oblast);
            QVERIFY2(vOblasti.startsWith(nadpis.Text),
                     qPrintable(vOblasti + QStringLiteral(" / ") + nadpis.Text));
            const QJsonArray cil = odkaz.value(QStringLiteral("/Dest")).toArray();
            const int cilova = StranaObjektu(cil.at(0).toString());
            QVERIFY2(cilova > s + 1, qPrintable(nadpis.Text));
            QVERIFY2(Text(cilova).contains(nadpis.Text), qPrintable(nadpis.Text));
            // The page number shown in the row is the page the link leads to.
            QVERIFY2(vOblasti.endsWith(QLatin1Char(' ') + QString::number(cilova)), qPrintable(vOblasti));
        }
    }
    QCOMPARE(odkazu, m_nadpisy.size());
}

QTEST_GUILESS_MAIN(TestNapoveda)
#include "tst_napoveda.moc"
