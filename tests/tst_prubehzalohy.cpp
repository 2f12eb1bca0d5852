// The backup library's progress dialog: the zip work runs on a thread of its own while the dialog
// shows the step, the file and the share done, the test's event loop keeps running, and "Zrušit"
// leaves the files as they were. Through the exports, with real files of several tens of MB.
#include "DllRozhrani.h"
#include "ModalniDialog.h"
#include "OdpovedDialogu.h"
#include "TestSoubory.h"

#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLibrary>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using namespace TestPomoc;

// A file that deflates to about half: random bytes of 16 values.
QByteArray Databaze(qsizetype delka, quint32 semeno) {
    QByteArray data(delka, Qt::Uninitialized);
    QRandomGenerator generator(semeno);
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), delka / 4);
    for (char& c : data)
        c = char('a' + (uchar(c) & 0x0F));
    return data;
}

QProgressDialog* DialogPrubehu() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("dlgPrubehZalohy") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

// What the test saw of the progress dialog while an export ran.
struct TVideno {
    QList<int> hodnoty; // every value the bar took
    QStringList texty;  // the dialog's text at each value
    int maximum = 0;
    int tiku = 0; // ticks of the test's timer while the dialog showed
    qint64 nejdelsiMezera = 0;
    bool zruseno = false;
};

// Watches the progress dialog of the next export; `zrusit` decides, at each tick, whether to press
// "Zrušit" (or to reject the dialog, as a termination signal does: `odmitnout`).
class TPozorovatel {
public:
    explicit TPozorovatel(std::function<bool(QProgressDialog*)> zrusit = {}, bool odmitnout = false)
        : m_zrusit(std::move(zrusit)), m_odmitnout(odmitnout) {
        m_casovac.setInterval(10);
        QObject::connect(&m_casovac, &QTimer::timeout, [this] { Tik(); });
        m_casovac.start();
    }
    const TVideno& Videno() const { return m_videno; }

private:
    void Tik() {
        QProgressDialog* dlg = DialogPrubehu();
        if (!dlg) {
            m_odTiku.invalidate();
            return;
        }
        if (dlg != m_dlg) {
            m_dlg = dlg;
            m_videno.maximum = dlg->maximum();
            if (auto* pruh = dlg->findChild<QProgressBar*>())
                QObject::connect(pruh, &QProgressBar::valueChanged, [this, dlg](int hodnota) {
                    m_videno.hodnoty << hodnota;
                    m_videno.texty << dlg->labelText();
                });
        }
        if (m_odTiku.isValid())
            m_videno.nejdelsiMezera = std::max(m_videno.nejdelsiMezera, m_odTiku.elapsed());
        m_odTiku.start();
        ++m_videno.tiku;
        if (m_zrusit && !m_videno.zruseno && m_zrusit(dlg)) {
            m_videno.zruseno = true;
            if (m_odmitnout)
                dlg->reject();
            else
                dlg->findChild<QAbstractButton*>(QStringLiteral("btnZrusit"))->click();
        }
    }

    std::function<bool(QProgressDialog*)> m_zrusit;
    bool m_odmitnout;
    QTimer m_casovac;
    QElapsedTimer m_odTiku;
    QProgressDialog* m_dlg = nullptr;
    TVideno m_videno;
};

} // namespace

class TestPrubehZalohy : public QObject {
    Q_OBJECT

    QLibrary m_knihovna;
    TZalohujDB m_zalohujDB = nullptr;
    TObnovDB m_obnovDB = nullptr;
    std::unique_ptr<QTemporaryDir> m_koren;
    QString m_data, m_zalohy, m_databaze;
    std::unique_ptr<TestPomoc::TOdpovedDialogu> m_dialogy;

    // Answers the next file dialog with `cesta`.
    void Odpovez(const QString& cesta) { m_dialogy->Vyber(cesta); }

    QString Archiv() const {
        return m_zalohy + QStringLiteral("/kalmedo") +
               QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".zip");
    }
    QString JmenoArchivu() const { return QFileInfo(Archiv()).fileName(); }

    // The values rise and end at the maximum; the texts name the steps in their order.
    static void KontrolaPrubehu(const TVideno& v, const QStringList& kroky) {
        QCOMPARE(v.maximum, 1000);
        QVERIFY(!v.hodnoty.isEmpty());
        for (qsizetype i = 1; i < v.hodnoty.size(); ++i)
            QVERIFY2(v.hodnoty[i] >= v.hodnoty[i - 1], qPrintable(QString::number(v.hodnoty[i])));
        QCOMPARE(v.hodnoty.constLast(), 1000);
        qsizetype krok = 0;
        for (const QString& text : v.texty) {
            while (krok < kroky.size() && text != kroky[krok])
                ++krok;
            QVERIFY2(krok < kroky.size(), qPrintable(text + QStringLiteral(" (mimo pořadí)")));
        }
        // the first value during the first step, the last one in the last two
        QCOMPARE(v.texty.constFirst(), kroky.constFirst());
        QVERIFY2(kroky.mid(kroky.size() - 2).contains(v.texty.constLast()), qPrintable(v.texty.constLast()));
    }

private slots:
    void initTestCase() {
        m_knihovna.setFileName(QStringLiteral(KALMEDO_DLLS_DIR "/safebox"));
        QVERIFY2(m_knihovna.load(), qPrintable(m_knihovna.errorString()));
        m_zalohujDB = reinterpret_cast<TZalohujDB>(m_knihovna.resolve("ZalohujDB"));
        m_obnovDB = reinterpret_cast<TObnovDB>(m_knihovna.resolve("ObnovDB"));
        QVERIFY(m_zalohujDB && m_obnovDB);
    }
    void init() {
        m_dialogy = std::make_unique<TestPomoc::TOdpovedDialogu>();
        m_koren = std::make_unique<QTemporaryDir>();
        m_data = m_koren->filePath(QStringLiteral("Data"));
        m_zalohy = m_koren->filePath(QStringLiteral("Zalohy"));
        m_databaze = m_data + QStringLiteral("/kalmedo.fdb");
        QVERIFY(QDir().mkpath(m_data) && QDir().mkpath(m_zalohy));
    }
    void cleanup() {
        ZavriModalniOkna();
        m_koren.reset();
        // every file dialog that came had its answer
        QCOMPARE(m_dialogy->BezOdpovedi(), 0);
        QVERIFY(m_dialogy->Prazdna());
        m_dialogy.reset();
    }

    // A backup and a restore of a 48 MB database report rising progress up to 100 %, name their
    // steps and files, and the GUI thread keeps handling events meanwhile.
    void prubehZalohyAObnovy() {
        const QByteArray obsah = Databaze(48 * 1024 * 1024, 20261216);
        QVERIFY(Zapis(m_databaze, obsah));
        const char16_t* slozka = u"";
        {
            TPozorovatel pozorovatel;
            Odpovez(m_zalohy);
            QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(1));
            const TVideno& v = pozorovatel.Videno();
            qInfo("backup: %d ticks while the dialog showed, longest gap %lld ms, %lld values", v.tiku,
                  v.nejdelsiMezera, qint64(v.hodnoty.size()));
            KontrolaPrubehu(v, {QStringLiteral("Komprese: kalmedo.fdb"),
                                QStringLiteral("Ověření: ") + JmenoArchivu(),
                                QStringLiteral("Dokončení: ") + JmenoArchivu()});
            QVERIFY2(v.tiku >= 2, qPrintable(QString::number(v.tiku)));
        }
        QCOMPARE(PrectiZip(Archiv()).value(0).data, obsah);

        QVERIFY(QFile::remove(m_databaze));
        {
            TPozorovatel pozorovatel;
            Odpovez(Archiv());
            QCOMPARE(m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data)), uint8_t(1));
            const TVideno& v = pozorovatel.Videno();
            qInfo("restore: %d ticks while the dialog showed, longest gap %lld ms, %lld values", v.tiku,
                  v.nejdelsiMezera, qint64(v.hodnoty.size()));
            KontrolaPrubehu(
                v, {QStringLiteral("Rozbalení: kalmedo.fdb"), QStringLiteral("Dokončení: kalmedo.fdb")});
            QVERIFY2(v.tiku >= 2, qPrintable(QString::number(v.tiku)));
        }
        QVERIFY(Precti(m_databaze) == obsah);
        QCOMPARE(Obsah(m_data), QStringList{QStringLiteral("kalmedo.fdb")});
    }

    // Stopping a backup keeps the day's previous archive byte for byte and leaves no other file;
    // stopping a restore keeps the file in the target folder. At once, or once the work is under way;
    // by "Zrušit" or by rejecting the dialog.
    void zruseni_data() {
        QTest::addColumn<int>("odHodnoty"); // stop once the bar shows at least this
        QTest::addColumn<bool>("odmitnout");
        QTest::newRow("hned") << 0 << false;
        QTest::newRow("během práce") << 1 << false;
        QTest::newRow("odmítnutí dialogu") << 1 << true;
    }
    void zruseni() {
        QFETCH(int, odHodnoty);
        QFETCH(bool, odmitnout);
        const QByteArray obsah = Databaze(48 * 1024 * 1024, 7);
        QVERIFY(Zapis(m_databaze, obsah));
        const QByteArray predchozi = "predchozi archiv dne";
        QVERIFY(Zapis(Archiv(), predchozi));
        const auto zrusit = [odHodnoty](QProgressDialog* dlg) { return dlg->value() >= odHodnoty; };

        const char16_t* slozka = u"";
        {
            TPozorovatel pozorovatel(zrusit, odmitnout);
            Odpovez(m_zalohy);
            // the day's archive is there: the backup is to replace it
            NaModalnimOkne(
                [](QWidget* w) {
                    if (QAbstractButton* ano = Tlacitko(w, QStringLiteral("&Ano")))
                        ano->click();
                },
                "QMessageBox");
            QCOMPARE(m_zalohujDB(U(m_databaze), &slozka, nullptr), uint8_t(0));
            QVERIFY(pozorovatel.Videno().zruseno);
        }
        QCOMPARE(Obsah(m_zalohy), QStringList{JmenoArchivu()});
        QVERIFY(Precti(Archiv()) == predchozi);

        // a real archive of the database, then a restore over a different file, stopped
        const QString archiv = m_zalohy + QStringLiteral("/kalmedo_cela.zip");
        QVERIFY(VytvorZip(archiv, {{"kalmedo.fdb", obsah, ZIP_CM_DEFLATE}}));
        const QByteArray puvodni = "puvodni databaze";
        QVERIFY(Zapis(m_databaze, puvodni));
        {
            TPozorovatel pozorovatel(zrusit, odmitnout);
            Odpovez(archiv);
            QCOMPARE(m_obnovDB(u"kalmedo", U(m_zalohy), U(m_data)), uint8_t(0));
            QVERIFY(pozorovatel.Videno().zruseno);
        }
        QCOMPARE(Obsah(m_data), QStringList{QStringLiteral("kalmedo.fdb")});
        QVERIFY(Precti(m_databaze) == puvodni);
    }
};

QTEST_MAIN(TestPrubehZalohy)
#include "tst_prubehzalohy.moc"
