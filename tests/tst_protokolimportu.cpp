// The log of the import runs: written and read back without a window, filled by real runs on the
// embedded database (stored, refused and registered, replaced, stopped), the window of the history,
// and the folder the import's open dialog starts in.
#include "Import.h"
#include "ModalniDialog.h"
#include "OdpovedDialogu.h"
#include "ProtokolImportu.h"
#include "Sandbox.h"
#include "TestSoubory.h"
#include "UHistorieImportu.h"
#include "UHlavni.h"

#include <QAccessible>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The Czech example page with texts replaced pairwise ({from, to, ...}), in Windows-1250.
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

// "item=value" of stored values, "item=value (reason)" of the others, in page order.
QStringList Hodnoty(const TStrankaProtokolu& s) {
    QStringList h;
    for (const THodnotaProtokolu& v : s.hodnoty)
        h << v.polozka + u'=' + v.hodnota +
                 (v.duvod.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(v.duvod));
    return h;
}

// Saves the next modal register dialogs, which must be of the classes `tridy` in that order; any
// other is recorded in `necekane` and rejected.
void Potvrzuj(QStringList tridy, std::shared_ptr<QStringList> necekane) {
    if (tridy.isEmpty())
        return;
    TestPomoc::NaModalnimOkne([tridy, necekane](QWidget* w) mutable {
        const QString trida = QString::fromLatin1(w->metaObject()->className());
        auto* ulozit = w->findChild<QAbstractButton*>(QStringLiteral("btnUlozit"));
        if (trida != tridy.constFirst() || !ulozit) {
            *necekane << trida;
            Potvrzuj(tridy, necekane);
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            return;
        }
        tridy.removeFirst();
        Potvrzuj(tridy, necekane);
        ulozit->click();
    });
}

} // namespace

class TestProtokolImportu : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;
    TFormHlavni* m_h = nullptr;

    QString Slozka() const { return ProtokolImportu::Slozka(m_h->DataDir); }

    // The import command on `archiv` with the register dialogs `dialogy` confirmed and the
    // questions answered by `odpovedi`.
    QString ImportujPrikazem(const QString& archiv, const QStringList& dialogy = {},
                             const QList<int>& odpovedi = {}) {
        m_s->Zpravy().Vymaz();
        for (int o : odpovedi)
            m_s->Zpravy().ZaradOdpoved(o);
        QString slozkaDialogu;
        TestPomoc::TOdpovedDialogu otevreni;
        otevreni.Pak([&](QFileDialog& dlg) {
            slozkaDialogu = dlg.directory().absolutePath();
            return archiv.isEmpty() ? QStringList() : QStringList{archiv};
        });
        auto necekane = std::make_shared<QStringList>();
        Potvrzuj(dialogy, necekane);
        m_h->actMereni_ImportExecute();
        TestPomoc::ZavriModalniOkna();
        [&] { QCOMPARE(*necekane, QStringList()); }();
        return slozkaDialogu;
    }

private slots:
    void init() {
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        m_h = m_s->Spust();
    }
    void cleanup() {
        TestPomoc::ZavriModalniOkna();
        m_s.reset();
        m_h = nullptr;
    }

    // What a run tells the log comes back as it was told; the files are the owner's only, a run
    // that never ended reads as unfinished, and the oldest runs give way to new ones.
    void zapisACteni() {
        QTemporaryDir tmp;
        const QString slozka = tmp.path() + QStringLiteral("/Importy/");
        TProtokolImportu p;
        p.ZacniBeh(slozka, QStringLiteral("/a/archiv.zip"));
        QVERIFY(p.Bezi());
        p.ZacniStranku(QStringLiteral("x.htm"), false);
        p.ZacniStranku(QStringLiteral("a.htm"));
        p.Karta(QStringLiteral("Minerály"), true);
        p.Osoba(QStringLiteral("Jana"), false);
        p.Mereni(QDate(2015, 3, 12), QTime(10, 30), false);
        p.Nahrazeno();
        p.Polozka(4, QStringLiteral("Hořčík"), true);
        p.Ulozena(4, QStringLiteral(" 0,86 "));
        p.Odmitnuta(4, QStringLiteral("abc"), QStringLiteral("není číslo"));
        p.BezPolozky(QStringLiteral("Zinek"));
        p.StrankaUlozena();
        p.ZacniStranku(QStringLiteral("b.htm"));
        p.Ulozena(4, QStringLiteral("1"));
        p.KonecBehu(true, QStringLiteral("Zpracování přerušeno"), 3);
        QVERIFY(!p.Bezi());
        QCOMPARE(p.ChybaZapisu(), QString());

        QTest::qWait(2); // the next run's file is named by a later time
        p.ZacniBeh(slozka, QStringLiteral("/a/nedokonceny.zip"));

        const QList<TBehProtokolu> behy = TProtokolImportu::Nacti(slozka);
        QCOMPARE(behy.size(), 2);
        QCOMPARE(behy[0].archiv, QStringLiteral("/a/nedokonceny.zip"));
        QCOMPARE(behy[0].stav, TStavBehu::Nedokonceno);
        const TBehProtokolu& b = behy[1];
        QCOMPARE(b.archiv, QStringLiteral("/a/archiv.zip"));
        QCOMPARE(b.stav, TStavBehu::Preruseno);
        QCOMPARE(b.zprava, QStringLiteral("Zpracování přerušeno"));
        QCOMPARE(b.stranek, 3);
        QVERIFY(b.zacatek.isValid() && b.konec >= b.zacatek);
        QCOMPARE(b.stranky.size(), 3);
        QCOMPARE(b.stranky[0].soubor, QStringLiteral("x.htm"));
        QVERIFY(!b.stranky[0].jazyk);
        const TStrankaProtokolu& a = b.stranky[1];
        QVERIFY(a.ulozena && a.nahrazeno);
        QCOMPARE(a.karta, QStringLiteral("Minerály"));
        QCOMPARE(a.osoba, QStringLiteral("Jana"));
        QCOMPARE(a.datum, QDate(2015, 3, 12));
        QCOMPARE(a.cas, QTime(10, 30));
        QCOMPARE(a.zaevidovano, (QStringList{"karta Minerály", "položka Hořčík"}));
        QCOMPARE(Hodnoty(a), (QStringList{"Hořčík=0,86", "Hořčík=abc (není číslo)",
                                          "Zinek= (položka nemá přiřazeno ID)"}));
        QVERIFY(!b.stranky[2].ulozena); // stopped before it was stored: its value is lost with it
        QCOMPARE(b.Ulozene(), 1);
        QCOMPARE(b.Odmitnute(), 3);
        const QString popis = PopisBehu(b);
        QVERIFY2(popis.contains(QStringLiteral("Výsledek: přerušeno")), qPrintable(popis));
        QVERIFY2(popis.contains(QStringLiteral("Neuloženo: Hořčík = 1 (stránka nebyla uložena)")),
                 qPrintable(popis));

        const QFile::Permissions vlastnik = QFile::ReadOwner | QFile::WriteOwner;
        QCOMPARE(QFileInfo(b.soubor).permissions() & ~(QFile::ReadUser | QFile::WriteUser), vlastnik);
        QCOMPARE(QFileInfo(slozka).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());

        // Without a folder nothing is written and nothing fails.
        TProtokolImportu bez;
        bez.ZacniBeh(QString(), QStringLiteral("/a/b.zip"));
        QVERIFY(!bez.Bezi());
        bez.ZacniStranku(QStringLiteral("a.htm"));
        bez.KonecBehu(false, QString(), 1);

        // The newest runs are kept.
        for (int i = 0; i < ProtokolImportu::NejvicBehu + 3; ++i) {
            TestPomoc::Zapis(
                slozka + QStringLiteral("import-19990101-000000-%1.jsonl").arg(i, 3, 10, QLatin1Char('0')),
                "{}\n");
        }
        p.ZacniBeh(slozka, QStringLiteral("/a/novy.zip"));
        p.KonecBehu(false, QString(), 0);
        const QList<TBehProtokolu> zbyle = TProtokolImportu::Nacti(slozka);
        QCOMPARE(zbyle.size(), ProtokolImportu::NejvicBehu);
        QCOMPARE(zbyle[0].archiv, QStringLiteral("/a/novy.zip"));
    }

    // A run of the import command logs what it stored, refused and registered, page by page; the
    // same archive again logs the replaced measurement and registers nothing.
    void behPrikazu() {
        const QString archiv = m_s->Koren() + QStringLiteral("vysledky.zip");
        QVERIFY(TestPomoc::VytvorZip(
            archiv, {{"x.htm", "<html>Report</html>"},
                     {"report.htm", Stranka({QStringLiteral(">2,35<"), QStringLiteral(">abc<")})}}));
        ImportujPrikazem(archiv, {"TFormKarta", "TFormMereni", "TFormPolozkyNove"}, {6});
        QCOMPARE(m_s->Zpravy().Texty().constLast(),
                 QStringLiteral("Zpracování dokončeno.\nUloženo hodnot: 1, neuloženo hodnot: 1."));

        QList<TBehProtokolu> behy = TProtokolImportu::Nacti(Slozka());
        QCOMPARE(behy.size(), 1);
        TBehProtokolu b = behy[0];
        QCOMPARE(b.archiv, archiv);
        QCOMPARE(b.stav, TStavBehu::Dokonceno);
        QCOMPARE(b.zprava, m_s->Zpravy().Texty().constLast());
        QCOMPARE(b.stranek, 2);
        QCOMPARE(b.stranky.size(), 2);
        std::sort(b.stranky.begin(), b.stranky.end(),
                  [](const auto& x, const auto& y) { return x.soubor < y.soubor; });
        QCOMPARE(b.stranky[0].soubor, QStringLiteral("report.htm"));
        QCOMPARE(b.stranky[1].soubor, QStringLiteral("x.htm"));
        QVERIFY(!b.stranky[1].jazyk);
        const TStrankaProtokolu& s = b.stranky[0];
        QVERIFY(s.ulozena);
        QVERIFY(!s.nahrazeno);
        QCOMPARE(s.karta, QStringLiteral("Minerály"));
        QCOMPARE(s.osoba, QStringLiteral("Jana Nováková"));
        QCOMPARE(s.datum, QDate(2015, 3, 12));
        QCOMPARE(s.cas, QTime(10, 30));
        QCOMPARE(s.zaevidovano, (QStringList{"karta Minerály", "osoba Jana Nováková", "měření",
                                             "položka Hořčík", "položka Vápník"}));
        QCOMPARE(Hodnoty(s), (QStringList{"Hořčík=0,86", "Vápník=abc (není číslo)"}));
        QCOMPARE(b.Ulozene(), 1);
        QCOMPARE(b.Odmitnute(), 1);

        // Again: not stopped, replaced.
        QTest::qWait(2);
        ImportujPrikazem(archiv, {}, {7, 6});
        behy = TProtokolImportu::Nacti(Slozka());
        QCOMPARE(behy.size(), 2);
        QCOMPARE(behy[0].stav, TStavBehu::Dokonceno);
        for (const TStrankaProtokolu& t : std::as_const(behy[0].stranky)) {
            if (!t.jazyk)
                continue;
            QVERIFY(t.nahrazeno);
            QCOMPARE(t.zaevidovano, QStringList());
            QCOMPARE(Hodnoty(t), (QStringList{"Hořčík=0,86", "Vápník=abc (není číslo)"}));
        }
    }

    // A run the user stops is logged as stopped, with the pages stored before the stop.
    void zastavenyBeh() {
        Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
        Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
        Proved(
            QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '10:30:00')"));
        for (const char* p : {"Hořčík", "Vápník"})
            Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                                  "VALUES (1, '%1', 0, 10, 'A')")
                       .arg(QString::fromUtf8(p)));
        const QString archiv = m_s->Koren() + QStringLiteral("dve.zip");
        QVERIFY(TestPomoc::VytvorZip(archiv, {{"a.htm", Stranka()}, {"b.htm", Stranka()}}));

        struct TZastaveni : IPrubehImportu {
            bool Pokracovat(const TStavImportu& stav) override { return stav.stranka < 2; }
        } zastaveni;
        TImport beh(nullptr, m_s->AppDir() + QStringLiteral("temp/"));
        beh.SlozkaProtokolu = Slozka();
        beh.Prubeh = &zastaveni;
        m_s->Zpravy().Vymaz();
        m_s->Zpravy().ZaradOdpoved(7); // the header is there: not stopped
        m_s->Zpravy().ZaradOdpoved(6); // replaced
        beh.Importuj(archiv);
        QVERIFY(beh.PreruseniZpracovani());

        const QList<TBehProtokolu> behy = TProtokolImportu::Nacti(Slozka());
        QCOMPARE(behy.size(), 1);
        QCOMPARE(behy[0].stav, TStavBehu::Preruseno);
        QCOMPARE(behy[0].zprava, m_s->Zpravy().Texty().constLast());
        QCOMPARE(behy[0].zprava, QStringLiteral("Zpracování přerušeno\nUložena je celá stránka 1 ze 2."));
        QCOMPARE(behy[0].stranek, 2);
        QCOMPARE(behy[0].stranky.size(), 1);
        QVERIFY(behy[0].stranky[0].ulozena);
        QCOMPARE(behy[0].Ulozene(), 2);
    }

    // A run that ends in an error is logged with the error.
    void behSChybou() {
        const QString archiv = m_s->Koren() + QStringLiteral("poskozeny.zip");
        QVERIFY(TestPomoc::Zapis(archiv, "toto není zip"));
        TImport beh(nullptr, m_s->AppDir() + QStringLiteral("temp/"));
        beh.SlozkaProtokolu = Slozka();
        QString chyba;
        try {
            beh.Importuj(archiv);
        } catch (const std::exception& e) {
            chyba = QString::fromStdString(e.what());
        }
        QVERIFY(!chyba.isEmpty());
        const QList<TBehProtokolu> behy = TProtokolImportu::Nacti(Slozka());
        QCOMPARE(behy.size(), 1);
        QCOMPARE(behy[0].stav, TStavBehu::Chyba);
        QCOMPARE(behy[0].zprava, chyba);
    }

    // "Historie importů" lists the runs newest first and shows the chosen one's details; the
    // command brings the one window back, read again.
    void oknoHistorie() {
        for (const char* archiv : {"/a/prvni.zip", "/a/druhy.zip"}) {
            TProtokolImportu p;
            p.ZacniBeh(Slozka(), QString::fromUtf8(archiv));
            p.ZacniStranku(QStringLiteral("a.htm"));
            p.Osoba(QStringLiteral("Jana Nováková"), true);
            p.StrankaUlozena();
            p.KonecBehu(false, QStringLiteral("Zpracování dokončeno."), 1);
            QTest::qWait(2);
        }
        QAction* akce = m_h->Akce(QStringLiteral("actMereni_Historie"));
        QVERIFY(akce && akce->isEnabled());
        QCOMPARE(akce->text(), QStringLiteral("Historie importů"));
        akce->trigger();
        auto* okno = m_h->NajdiOkno<TFormHistorieImportu>();
        QVERIFY(okno);
        QCOMPARE(okno->windowTitle(), QStringLiteral("Historie importů"));
        QCOMPARE(okno->mdlBehy->rowCount(), 2);
        QCOMPARE(okno->mdlBehy->index(0, 1).data().toString(), QStringLiteral("druhy.zip"));
        QCOMPARE(okno->mdlBehy->index(1, 1).data().toString(), QStringLiteral("prvni.zip"));
        QCOMPARE(okno->mdlBehy->index(0, 5).data().toString(), QStringLiteral("dokončeno"));
        QVERIFY(okno->memPodrobnosti->toPlainText().startsWith(QStringLiteral("Archiv: /a/druhy.zip\n")));
        okno->tvBehy->setCurrentIndex(okno->mdlBehy->index(1, 0));
        const QString podrobnosti = okno->memPodrobnosti->toPlainText();
        QVERIFY(podrobnosti.startsWith(QStringLiteral("Archiv: /a/prvni.zip\n")));
        QVERIFY2(podrobnosti.contains(QStringLiteral("Nově zaevidováno: osoba Jana Nováková")),
                 qPrintable(podrobnosti));

        // Screen readers name the list and the details by their labels.
        for (QWidget* w :
             {static_cast<QWidget*>(okno->tvBehy), static_cast<QWidget*>(okno->memPodrobnosti)}) {
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            QVERIFY(i && !i->text(QAccessible::Name).isEmpty());
        }
        QCOMPARE(okno->lblBehy->buddy(), okno->tvBehy);
        QCOMPARE(okno->lblPodrobnosti->buddy(), okno->memPodrobnosti);

        TProtokolImportu p;
        p.ZacniBeh(Slozka(), QStringLiteral("/a/treti.zip"));
        p.KonecBehu(false, QString(), 0);
        akce->trigger();
        QCOMPARE(m_h->NajdiOkno<TFormHistorieImportu>(), okno);
        QCOMPARE(okno->mdlBehy->rowCount(), 3);
        QCOMPARE(okno->mdlBehy->index(0, 1).data().toString(), QStringLiteral("treti.zip"));
    }

    // The open dialog starts in the user's home, later in the folder of the last archive (also after
    // a restart), and in the home again when that folder is gone; never in the current folder.
    void slozkaDialogu() {
        QCOMPARE(ImportujPrikazem(QString()), QDir::homePath());
        QVERIFY(QDir::homePath() != QDir::currentPath());

        const QString slozka = m_s->Koren() + QStringLiteral("archivy");
        QVERIFY(QDir().mkpath(slozka));
        const QString archiv = slozka + QStringLiteral("/prazdny.zip");
        QVERIFY(TestPomoc::VytvorZip(archiv, {{"a.txt", "x"}}));
        ImportujPrikazem(archiv);
        QCOMPARE(ImportujPrikazem(QString()), slozka);

        m_h = m_s->Spust();
        QCOMPARE(ImportujPrikazem(QString()), slozka);

        QVERIFY(QDir(slozka).removeRecursively());
        m_h = m_s->Spust();
        QCOMPARE(ImportujPrikazem(QString()), QDir::homePath());
    }
};

QTEST_MAIN(TestProtokolImportu)
#include "tst_protokolimportu.moc"
