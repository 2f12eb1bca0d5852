// The plan of backups as the main window runs it: a due backup made once at closing or start-up,
// none when not due, the status line, and the warning when the last good backup is overdue.
#include "Nastaveni.h"
#include "Sandbox.h"
#include "UHlavni.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest>

class TestZalohyOkna : public QObject {
    Q_OBJECT

private slots:
    void planZalohujeJednouKdyzJeSplatna();
    void neuspesnaPlanovanaZalohaAVarovani();

private:
    static QStringList ArchivyPlanu(const QString& slozka) {
        return QDir(slozka).entryList({QStringLiteral("kalmedo-plan-*.zip")}, QDir::Files);
    }
};

void TestZalohyOkna::planZalohujeJednouKdyzJeSplatna() {
    if (TSandbox::NaServeru())
        QSKIP("the plan backs up the local database file");
    TSandbox s;
    s.PripravDatabazi();
    const QString slozka = s.Zalohy() + QStringLiteral("plan");
    s.Spust();
    // No plan: nothing made, nothing in the status bar.
    QCOMPARE(s.Zpravy().Texty(), QStringList());
    QVERIFY(Nastaveni::ZapisInteger(QStringLiteral("zalohy_plan"), 1));
    QVERIFY(Nastaveni::ZapisRetezec(QStringLiteral("zalohy_slozka_planu"), slozka));
    // Due at closing: made there, with no message.
    s.Zavri();
    QCOMPARE(ArchivyPlanu(slozka).size(), 1);
    // Not due again the same day: neither at start-up nor at closing.
    TFormHlavni* h = s.Spust();
    QCOMPARE(s.Zpravy().Texty(), QStringList());
    QCOMPARE(h->sb1Panel(4)->text(), QStringLiteral("Poslední záloha: %1")
                                         .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    s.Zavri();
    QCOMPARE(ArchivyPlanu(slozka).size(), 1);
}

void TestZalohyOkna::neuspesnaPlanovanaZalohaAVarovani() {
    if (TSandbox::NaServeru())
        QSKIP("the plan backs up the local database file");
    TSandbox s;
    s.PripravDatabazi();
    // A file in the folder's place: the backup cannot be written.
    const QString slozka = s.Zalohy() + QStringLiteral("plan");
    QFile soubor(slozka);
    QVERIFY(soubor.open(QIODevice::WriteOnly));
    soubor.close();
    s.Spust();
    QVERIFY(Nastaveni::ZapisInteger(QStringLiteral("zalohy_plan"), 2));
    QVERIFY(Nastaveni::ZapisRetezec(QStringLiteral("zalohy_slozka_planu"), slozka));
    QVERIFY(
        Nastaveni::ZapisDatum(QStringLiteral("datum_planovane_zalohy"), QDate::currentDate().addDays(-20)));
    s.Zavri();
    s.Zpravy().Vymaz();
    TFormHlavni* h = s.Spust();
    const QStringList texty = s.Zpravy().Texty();
    QCOMPARE(texty.value(0), QStringLiteral("Plánovaná záloha nebyla provedena."));
    QCOMPARE(texty.last(),
             QStringLiteral("Poslední úspěšná záloha databáze je starší, než plán záloh dovoluje. "
                            "Proveďte zálohu databáze."));
    QCOMPARE(h->sb1Panel(4)->text(),
             QStringLiteral("Poslední záloha: %1")
                 .arg(QDate::currentDate().addDays(-20).toString(QStringLiteral("dd.MM.yyyy"))));
}

QTEST_MAIN(TestZalohyOkna)
#include "tst_zalohy_okna.moc"
