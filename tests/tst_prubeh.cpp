// Long work with feedback: the import's progress dialog and its "Přerušit", on the real database
// with archives made here.
#include "HtmlCombo.h"
#include "ModalniDialog.h"
#include "Sandbox.h"
#include "TestSoubory.h"
#include "UHlavni.h"
#include "UMereniPrehled.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// The worked example page with texts replaced pairwise ({from, to, ...}), in Windows-1250.
QByteArray Stranka(const QStringList& nahrady = {}) {
    QStringDecoder dekoder("windows-1250");
    QString text = dekoder.decode(TestPomoc::Precti(QStringLiteral(KALMEDO_TEST_DATA "/report_cz.htm")));
    for (qsizetype i = 0; i + 1 < nahrady.size(); i += 2) {
        if (!text.contains(nahrady[i]))
            qFatal("%s not in the page", qPrintable(nahrady[i]));
        text.replace(nahrady[i], nahrady[i + 1]);
    }
    QStringEncoder kodovani("windows-1250");
    return kodovani.encode(text);
}

// Page `i` of an archive of pages of one measurement: its "Hořčík" value is 0,i; its "Vápník" value
// "x<i>" is no number, so every page tells "Nepodařilo se převést hodnotu: x<i> na číslo." while
// it is read (after its first value).
QByteArray StrankaSeZpravou(int i) {
    return Stranka({QStringLiteral(">0,86<"), QStringLiteral(">0,%1<").arg(i), QStringLiteral(">2,35<"),
                    QStringLiteral(">x%1<").arg(i)});
}

// A function called by the msgkit double while each message is shown.
std::function<void(const QString&)> g_priZprave;
TMsgkitDvojnik* g_msgkit = nullptr;
void PriZprave(int32_t poradi) {
    if (g_priZprave && g_msgkit)
        g_priZprave(g_msgkit->Texty().value(poradi));
}

int Pocet(const QString& tabulka) {
    return Dotaz(QStringLiteral("SELECT count(*) FROM ") + tabulka).value(0).value(0).toInt();
}

QStringList Hodnoty() {
    QStringList hodnoty;
    for (const QVariantList& r : Dotaz(QStringLiteral("SELECT hodnota FROM hodnota ORDER BY hodnota")))
        hodnoty << QString::number(r.value(0).toDouble());
    return hodnoty;
}

} // namespace

class TestPrubeh : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;
    TFormHlavni* m_h = nullptr;

    QProgressDialog* DialogPrubehu() const {
        return m_h->findChild<QProgressDialog*>(QStringLiteral("dlgPrubehImportu"));
    }

    // The open dialog chooses `archivy` (one or more), as a user would type them.
    void VyberVOtevreni(const QStringList& archivy) {
        TestPomoc::NaModalnimOkne(
            [archivy](QWidget* w) {
                auto* dlg = static_cast<QFileDialog*>(w);
                QStringList jmena;
                for (const QString& a : archivy)
                    jmena << QLatin1Char('"') + a + QLatin1Char('"');
                if (auto* jmeno = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    jmeno->setText(archivy.size() == 1 ? archivy.constFirst() : jmena.join(QLatin1Char(' ')));
                QMetaObject::invokeMethod(dlg, "accept");
            },
            "QFileDialog");
    }

    // Confirms the register dialogs of a first import of the example: card, measurement, items.
    void PotvrzujDialogy(int pocet) {
        if (pocet <= 0)
            return;
        TestPomoc::NaModalnimOkne([this, pocet](QWidget* w) {
            if (w->inherits("QFileDialog")) { // answered by VyberVOtevreni
                PotvrzujDialogy(pocet);
                return;
            }
            if (auto* b = w->findChild<QAbstractButton*>(QStringLiteral("btnUlozit")))
                b->click();
            PotvrzujDialogy(pocet - 1);
        });
    }

    QString Archiv(const QString& jmeno, const QList<QByteArray>& stranky) {
        QList<TestPomoc::ZipZaznam> zaznamy;
        for (int i = 0; i < stranky.size(); ++i)
            zaznamy.append({QStringLiteral("s%1.htm").arg(i + 1).toUtf8(), stranky[i]});
        const QString cesta = m_s->Koren() + jmeno;
        if (!TestPomoc::VytvorZip(cesta, zaznamy))
            qFatal("cannot write %s", qPrintable(cesta));
        return cesta;
    }

private slots:
    void init() {
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        m_h = m_s->Spust();
        m_s->Zpravy().Vymaz();
        g_msgkit = &m_s->Zpravy();
    }
    void cleanup() {
        g_priZprave = nullptr;
        g_msgkit = nullptr;
        TestPomoc::ZavriModalniOkna();
        m_s.reset();
        m_h = nullptr;
    }

    // The dialog shows the page, the archive and the values stored so far while each page is read,
    // and is gone when the closing message comes. Stopping it ("Přerušit", closing it, or rejecting
    // it as a termination signal does) ends the run after the row under way, as an interrupted run:
    // what is stored stays, the closing message of an interrupted run, the overview refreshed.
    void prubehImportu_data() {
        QTest::addColumn<QString>("zastaveni"); // how the dialog is stopped at the second page
        QTest::newRow("bez zastavení") << QString();
        QTest::newRow("Přerušit") << QStringLiteral("tlačítko");
        QTest::newRow("zavření okna") << QStringLiteral("zavření");
        QTest::newRow("odmítnutí dialogu") << QStringLiteral("odmítnutí");
    }
    void prubehImportu() {
        QFETCH(QString, zastaveni);
        m_h->actMereni_PrehledExecute();
        auto* prehled = m_h->NajdiOkno<TFormMereniPrehled>();
        QVERIFY(prehled);
        QCOMPARE(prehled->hcOsoba->count(), 0);
        const QString archiv = Archiv(QStringLiteral("prubeh.zip"),
                                      {StrankaSeZpravou(1), StrankaSeZpravou(2), StrankaSeZpravou(3)});

        // What the progress dialog showed at each message of the run.
        QStringList videno;
        QStringList cteneStranky; // the "Vápník" values met, page by page
        g_priZprave = [&](const QString& text) {
            QProgressDialog* dlg = DialogPrubehu();
            if (!dlg) {
                videno << QStringLiteral("(žádný dialog)");
                return;
            }
            videno << QStringLiteral("%1|%2/%3|%4|%5")
                          .arg(text, QString::number(dlg->value()), QString::number(dlg->maximum()),
                               dlg->labelText().replace(QLatin1Char('\n'), QLatin1Char('|')))
                          .arg(dlg->isVisible() && dlg->isModal() ? QStringLiteral("vidět")
                                                                  : QStringLiteral("skrytý"));
            if (text.startsWith(QStringLiteral("Nepodařilo se převést hodnotu: x"))) {
                cteneStranky << text.section(QLatin1Char(' '), 4, 4);
                if (cteneStranky.size() == 2) {
                    if (zastaveni == QStringLiteral("tlačítko"))
                        dlg->findChild<QAbstractButton*>(QStringLiteral("btnPrerusit"))->click();
                    else if (zastaveni == QStringLiteral("zavření"))
                        dlg->close();
                    else if (zastaveni == QStringLiteral("odmítnutí"))
                        dlg->reject();
                }
            }
        };
        m_s->Zpravy().PriZprave(&PriZprave);
        m_s->Zpravy().ZaradOdpoved(6); // the person is registered
        VyberVOtevreni({archiv});
        PotvrzujDialogy(3); // card, measurement, the two new items

        m_h->actMereni_ImportExecute();

        const int precteno = zastaveni.isEmpty() ? 3 : 2;
        QCOMPARE(cteneStranky.size(), precteno);
        QStringList ocekavano{QStringLiteral("Osoba Jana Nováková nenalezena. Přejete si jí zaevidovat?|0/3|"
                                             "Stránka 1 ze 3|Archiv: prubeh.zip|Uloženo hodnot: 0|vidět")};
        for (int i = 1; i <= precteno; ++i)
            ocekavano << QStringLiteral(
                             "Nepodařilo se převést hodnotu: %1 na číslo.|%2/3|Stránka %3 ze 3|Archiv: "
                             "prubeh.zip|Uloženo hodnot: %3|vidět")
                             .arg(cteneStranky[i - 1])
                             .arg(i - 1)
                             .arg(i);
        // the closing message with the dialog gone
        // Every page refused its "x" value; a stopped run stored the pages before the one it was
        // stopped in, and nothing of that one.
        const QString zaver =
            zastaveni.isEmpty()
                ? QStringLiteral("Zpracování dokončeno.\nUloženo hodnot: 3, neuloženo hodnot: 3.")
                : QStringLiteral("Zpracování přerušeno\nUložena je celá stránka 1 ze 3. "
                                 "Stránka 2 nebyla uložena vůbec.");
        QCOMPARE(videno.size(), ocekavano.size() + 1);
        QVERIFY2(videno.constLast().startsWith(zaver + QLatin1Char('|')) &&
                     videno.constLast().endsWith(QStringLiteral("|skrytý")),
                 qPrintable(videno.constLast()));
        videno.removeLast();
        QCOMPARE(videno, ocekavano);

        // The pages read whole stored their "Hořčík" value, and only they.
        QStringList ocekavaneHodnoty;
        for (const QString& x : cteneStranky.mid(0, zastaveni.isEmpty() ? 3 : 1))
            ocekavaneHodnoty << QStringLiteral("0.") + x.mid(1);
        ocekavaneHodnoty.sort();
        QCOMPARE(Hodnoty(), ocekavaneHodnoty);
        QCOMPARE(m_h->Import().PreruseniZpracovani(), !zastaveni.isEmpty());
        QCOMPARE(TestPomoc::Obsah(m_s->AppDir() + QStringLiteral("temp")), QStringList());
        QCOMPARE(prehled->hcOsoba->count(), 1);
        QVERIFY(!DialogPrubehu()); // gone with the command
    }

    // A batch of three archives, chosen together in the open dialog or dropped onto the main window:
    // each runs with its own dialogs and questions, and one summary replaces the closing messages.
    void davka_data() {
        QTest::addColumn<bool>("pretazenim");
        QTest::newRow("otevření") << false;
        QTest::newRow("přetažení") << true;
    }
    void davka() {
        QFETCH(bool, pretazenim);
        m_h->actMereni_PrehledExecute();
        auto* prehled = m_h->NajdiOkno<TFormMereniPrehled>();
        QVERIFY(prehled);
        const QStringList archivy{
            Archiv(QStringLiteral("a.zip"), {Stranka()}),
            Archiv(QStringLiteral("b.zip"), {Stranka({QStringLiteral("10:30"), QStringLiteral("11:45")})}),
            Archiv(QStringLiteral("c.zip"),
                   {Stranka({QStringLiteral("10:30"), QStringLiteral("12:00"), QStringLiteral("Vápník"),
                             QStringLiteral("Draslík"), QStringLiteral(">2,35<"), QStringLiteral(">x<")})})};
        m_s->Zpravy().ZaradOdpoved(6); // the person of the first archive is registered
        // a: card, measurement, two items; b: measurement; c: measurement, the new item
        PotvrzujDialogy(7);
        const QString souhrn = QStringLiteral(
            "Import archivů: 3\nStránky: 3, uložené hodnoty: 5, odmítnuté hodnoty: 1\nZaevidováno osob: 1, "
            "karet: "
            "1, položek: 3\n\na.zip: dokončeno (stránky: 1, uložené hodnoty: 2, odmítnuté hodnoty: "
            "0)\nb.zip: "
            "dokončeno (stránky: 1, uložené hodnoty: 2, odmítnuté hodnoty: 0)\nc.zip: dokončeno (stránky: 1, "
            "uložené hodnoty: 1, odmítnuté hodnoty: 1)");

        if (pretazenim) {
            // Only local zip files are taken.
            QMimeData jine;
            jine.setUrls({QUrl::fromLocalFile(archivy[0]), QUrl::fromLocalFile(m_s->AppDir())});
            QDragEnterEvent odmitnute(QPoint(50, 50), Qt::CopyAction, &jine, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_h, &odmitnute);
            QVERIFY(!odmitnute.isAccepted());

            QMimeData data;
            QList<QUrl> adresy;
            for (const QString& a : archivy)
                adresy << QUrl::fromLocalFile(a);
            data.setUrls(adresy);
            QDragEnterEvent vstup(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_h, &vstup);
            QVERIFY(vstup.isAccepted());
            QDropEvent pusteni(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_h, &pusteni);
            QVERIFY(pusteni.isAccepted());
            QTRY_COMPARE_WITH_TIMEOUT(m_s->Zpravy().Texty().size(), 3, 60000);
        } else {
            VyberVOtevreni(archivy);
            m_h->actMereni_ImportExecute();
        }

        QCOMPARE(m_s->Zpravy().Texty(),
                 (QStringList{QStringLiteral("Osoba Jana Nováková nenalezena. Přejete si jí zaevidovat?"),
                              QStringLiteral("Nepodařilo se převést hodnotu: x na číslo."), souhrn}));
        QCOMPARE(Pocet(QStringLiteral("mereni")), 3);
        QCOMPARE(Pocet(QStringLiteral("hodnota")), 5);
        QCOMPARE(prehled->hcOsoba->count(), 1);
        QVERIFY(!DialogPrubehu());
    }

    // An archive that is interrupted ends the batch: the archives after it are not read.
    void davkaPrerusena() {
        const QStringList archivy{
            Archiv(QStringLiteral("a.zip"), {Stranka()}),
            Archiv(QStringLiteral("b.zip"), {Stranka()}), // the same measurement again
            Archiv(QStringLiteral("c.zip"), {Stranka({QStringLiteral("10:30"), QStringLiteral("12:00")})})};
        m_s->Zpravy().ZaradOdpoved(6); // the person is registered
        m_s->Zpravy().ZaradOdpoved(6); // "již importováno": stop
        PotvrzujDialogy(4);
        VyberVOtevreni(archivy);
        m_h->actMereni_ImportExecute();

        QCOMPARE(
            m_s->Zpravy().Texty(),
            (QStringList{QStringLiteral("Osoba Jana Nováková nenalezena. Přejete si jí zaevidovat?"),
                         QStringLiteral("Toto měření je již importováno. Přejete si přerušit?"),
                         QStringLiteral("Import archivů: 3\nStránky: 2, uložené hodnoty: 2, odmítnuté "
                                        "hodnoty: 0\nZaevidováno osob: 1, karet: 1, položek: 2\n\na.zip: "
                                        "dokončeno (stránky: 1, uložené hodnoty: 2, odmítnuté hodnoty: "
                                        "0)\nb.zip: přerušeno (stránky: 1, uložené hodnoty: 0, odmítnuté "
                                        "hodnoty: 0)\nc.zip: nezpracováno")}));
        QCOMPARE(Pocet(QStringLiteral("mereni")), 1);
        QCOMPARE(Pocet(QStringLiteral("hodnota")), 2);
    }

    // The window's event loop keeps running while a 40-page archive is imported without any dialog:
    // a timer of the test ticks while the progress dialog is shown.
    void udalostiBehemImportu() {
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                              "(1, 'Hořčík', 0.75, 1.05, 'A')"));
        Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                              "(1, 'Vápník', 2.1, 2.6, 'A')"));
        Proved(QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '10:30')"));
        QList<QByteArray> stranky;
        for (int i = 0; i < 40; ++i)
            stranky << Stranka();
        const QString archiv = Archiv(QStringLiteral("stranky40.zip"), stranky);
        m_s->Zpravy().ZaradOdpoved(7); // not stopped by "již importováno"
        m_s->Zpravy().ZaradOdpoved(6); // replaced

        int tiku = 0;
        qint64 nejdelsiMezera = 0;
        QElapsedTimer odTiku;
        QTimer casovac;
        casovac.setInterval(10);
        connect(&casovac, &QTimer::timeout, this, [&] {
            QProgressDialog* dlg = DialogPrubehu();
            if (!dlg || !dlg->isVisible()) {
                odTiku.invalidate();
                return;
            }
            if (odTiku.isValid())
                nejdelsiMezera = std::max(nejdelsiMezera, odTiku.elapsed());
            odTiku.start();
            ++tiku;
        });
        casovac.start();
        VyberVOtevreni({archiv});
        QElapsedTimer hodiny;
        hodiny.start();
        m_h->actMereni_ImportExecute();
        qInfo("40 pages in %lld ms: %d ticks while the progress showed, longest gap %lld ms",
              hodiny.elapsed(), tiku, nejdelsiMezera);

        QCOMPARE(m_s->Zpravy().Texty(),
                 (QStringList{QStringLiteral("Toto měření je již importováno. Přejete si přerušit?"),
                              QStringLiteral("Přejete si nahradit toto měření?"),
                              QStringLiteral("Zpracování dokončeno.")}));
        QCOMPARE(Pocet(QStringLiteral("hodnota")), 80);
        QVERIFY2(tiku >= 2, qPrintable(QString::number(tiku)));
    }
};

QTEST_MAIN(TestPrubeh)
#include "tst_prubeh.moc"
