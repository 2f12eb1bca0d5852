// Signing in and the accounts as the windows show them: the sign-in dialog's answers to a wrong
// password, an unknown and a disabled user, the commands a role may not use, the password in no
// file the program writes, an older settings file's password removed, an administrator creating a
// user who can then sign in; embedded, no sign-in at all.
#include "Databaze.h"
#include "ModalniDialog.h"
#include "Nastaveni.h"
#include "Sandbox.h"
#include "UHlavni.h"
#include "Ucty.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using Ucty::TRole;

namespace {

QString Jmeno(const QString& zaklad) {
    // Fixed for the whole run, so an account made in initTestCase is found again under the same
    // base name: with 123456, "blok" is "blok123456" each time.
    static const QString pripona = QString::number(QRandomGenerator::global()->bounded(100000, 999999));
    return zaklad + pripona;
}

// Opens the settings the program itself uses. The object cannot be copied and is returned in
// place; a caller using it as a temporary has its change written out when the statement ends.
QSettings NastaveniSandboxu() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                     QStringLiteral("Kalmedo"));
}

// Fills the sign-in dialog with each pair in turn, pressing "Přihlásit" after each; the last pair
// is expected to close it. Gives whether the dialog stayed open after every earlier pair.
void Prihlas(const QList<std::pair<QString, QString>>& pokusy, std::shared_ptr<bool> zustalo) {
    // Only registers the handler and returns, so it must be called before whatever opens the
    // dialog. The handler runs later, while the dialog is open, which is why the result is held by
    // a shared pointer.
    TestPomoc::NaModalnimOkne(
        [pokusy, zustalo](QWidget* w) {
            *zustalo = true;
            for (int i = 0; i < pokusy.size(); ++i) {
                w->findChild<QLineEdit*>(QStringLiteral("edtUzivatel"))->setText(pokusy[i].first);
                w->findChild<QLineEdit*>(QStringLiteral("edtHeslo"))->setText(pokusy[i].second);
                w->findChild<QPushButton*>(QStringLiteral("btnPrihlasit"))->click();
                // The last pair is left out, as it should close the dialog. With two pairs only
                // the first is checked; with a single pair nothing is, and the flag stays true.
                if (i + 1 < pokusy.size() && !w->isVisible())
                    *zustalo = false;
            }
            // If even the last pair was refused, cancelling ends the modal loop, so the test fails
            // on its later checks instead of hanging.
            if (w->isVisible())
                w->findChild<QPushButton*>(QStringLiteral("btnZrusit"))->click();
        },
        "TFormPrihlaseni");
}

} // namespace

// The accounts belong to the server and are made once, without roles; each server test then has
// its own sandbox, where PripravDatabazi grants the roles. A test first registers the dialog's
// answers with Prihlas, then starts a main window, whose constructor performs the sign-in, and
// checks its role, commands and messages. At the end the window is destroyed first, then the
// connection is closed, and the sandbox goes last.
class TestUctyOkna : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs after each test function and each data row, so a dialog left open by a failed check
    // does not block the next one.
    void cleanup() { TestPomoc::ZavriModalniOkna(); }

    void vestavenaBezPrihlaseni();
    void odmitnutiAZnovu_data();
    void odmitnutiAZnovu();
    void prikazyPodleRole();
    void hesloVZadnemSouboru();
    void staraNastaveniZtratiHeslo();
    void spravceZalozi();

private:
    // The sandbox's own database, with this run's accounts holding their roles in it (a role is
    // granted in one database).
    void PripravDatabazi(TSandbox& s);
    // A main window of `s` started without credentials (no older password in the settings).
    std::unique_ptr<TFormHlavni> SpustBezUdaju(TSandbox& s);

    // Used only for making and dropping the accounts; the tests have sandboxes of their own. It
    // stays null when embedded.
    std::unique_ptr<TSandbox> m_s;
    // Accounts to drop at the end, including the one created through the users window.
    QStringList m_ucty;
};

void TestUctyOkna::initTestCase() {
    if (!TSandbox::NaServeru())
        return;
    // The accounts of this run, made by the server's administrator.
    m_s = std::make_unique<TSandbox>();
    m_s->PripravDatabazi();
    m_s->Spust();
    for (const QString& jmeno : {QStringLiteral("spravce"), QStringLiteral("zapis"), QStringLiteral("cteni"),
                                 QStringLiteral("blok")}) {
        // No role is given here, because it would hold only in this sandbox's database.
        // PripravDatabazi grants the roles in the database each test really uses.
        Ucty::Vytvor(Jmeno(jmeno), QStringLiteral("Heslo-") + jmeno, TRole::Zadna);
        m_ucty << Jmeno(jmeno);
    }
    // Closes the window but keeps the sandbox, which cleanupTestCase starts again to drop the
    // accounts.
    m_s->Zavri();
}

void TestUctyOkna::PripravDatabazi(TSandbox& s) {
    s.PripravDatabazi();
    // The role changes below need the connection that this start opens. It is closed again
    // afterwards, so the test begins with a sign-in of its own.
    s.Spust();
    Ucty::ZmenRoli(Jmeno(QStringLiteral("spravce")), TRole::Spravce);
    Ucty::ZmenRoli(Jmeno(QStringLiteral("zapis")), TRole::Zapis);
    Ucty::ZmenRoli(Jmeno(QStringLiteral("cteni")), TRole::Cteni);
    Ucty::Zablokuj(Jmeno(QStringLiteral("blok")));
    s.Zavri();
    // Tests compare the whole list of messages, so anything shown during the preparation must not
    // remain in it.
    s.Zpravy().Vymaz();
}

void TestUctyOkna::cleanupTestCase() {
    // Embedded, no sandbox was made and there are no accounts to drop.
    if (!m_s)
        return;
    // Dropping users needs an open connection, and the one from initTestCase was closed.
    m_s->Spust();
    for (const QString& jmeno : std::as_const(m_ucty))
        Proved(QStringLiteral("DROP USER %1 USING PLUGIN Srp").arg(Ucty::Identifikator(jmeno)));
    m_s.reset();
}

std::unique_ptr<TFormHlavni> TestUctyOkna::SpustBezUdaju(TSandbox& s) {
    // A stored password would sign the user in without the dialog, as staraNastaveniZtratiHeslo
    // shows, and the answers registered by Prihlas would wait unused. The temporary is gone before
    // the window reads the settings.
    NastaveniSandboxu().remove(QStringLiteral("db_heslo"));
    return std::make_unique<TFormHlavni>(s.AppDir());
}

void TestUctyOkna::vestavenaBezPrihlaseni() {
    if (TSandbox::NaServeru())
        QSKIP("embedded only");
    TSandbox s;
    s.PripravDatabazi();
    TFormHlavni* h = s.Spust();
    QVERIFY(Databaze::JePripojeno());
    // Without accounts the program acts with the administrator's role, so creating a database and
    // importing are enabled, while signing in and managing users are not.
    QCOMPARE(h->Role(), TRole::Spravce);
    QCOMPARE(h->sb1Panel(5)->text(), QString());
    QVERIFY(h->actDatabaze_Vytvoreni->isEnabled());
    QVERIFY(h->actMereni_Import->isEnabled());
    QVERIFY(!h->actPrihlaseni->isEnabled());
    QVERIFY(!h->actUzivatele->isEnabled());
    QCOMPARE(h->actPrihlaseni->toolTip(), QStringLiteral("Jen pro databázi na serveru."));
    // No message at all may appear during an embedded start.
    QCOMPARE(s.Zpravy().Texty(), QStringList());
}

void TestUctyOkna::odmitnutiAZnovu_data() {
    QTest::addColumn<QString>("ucet");
    QTest::addColumn<QString>("heslo");
    QTest::addColumn<QString>("zprava");
    QTest::newRow("špatné heslo") << Jmeno("zapis") << "spatne"
                                  << "Nesprávné jméno uživatele nebo heslo. Zkuste to znovu.";
    // The password belongs to a real account, but the name does not exist. The text must be the
    // same as for a wrong password.
    QTest::newRow("neznámý uživatel") << Jmeno("nikdo") << "Heslo-zapis"
                                      << "Nesprávné jméno uživatele nebo heslo. Zkuste to znovu.";
    // Only a blocked account is named in the answer, in upper case however it was typed.
    QTest::newRow("zablokovaný") << Jmeno("blok") << "Heslo-blok"
                                 << QStringLiteral("Účet %1 je zablokován. Obraťte se na správce programu.")
                                        .arg(Jmeno("blok").toUpper());
}

void TestUctyOkna::odmitnutiAZnovu() {
    if (!TSandbox::NaServeru())
        QSKIP("server only");
    QFETCH(QString, ucet);
    QFETCH(QString, heslo);
    QFETCH(QString, zprava);
    TSandbox s;
    PripravDatabazi(s);
    auto zustalo = std::make_shared<bool>(false);
    // The first pair must be refused with the dialog still open, the second must succeed in the
    // same dialog.
    Prihlas({{ucet, heslo}, {Jmeno("zapis"), QStringLiteral("Heslo-zapis")}}, zustalo);
    auto h = SpustBezUdaju(s);
    QVERIFY(*zustalo);
    // Exactly one message: the refusal of the first pair. The successful second attempt adds none.
    QCOMPARE(s.Zpravy().Texty(), QStringList{zprava});
    QCOMPARE(h->Role(), TRole::Zapis);
    // The status bar shows the name in upper case with the role, for example "ZAPIS123456
    // (zápis)".
    QCOMPARE(h->sb1Panel(5)->text(), QStringLiteral("%1 (zápis)").arg(Jmeno("zapis").toUpper()));
    QVERIFY(Databaze::JePripojeno());
    // The connection itself carries the engine's role, so the limits do not rest on the windows
    // alone.
    QCOMPARE(Databaze::Parametry().Role, QString::fromLatin1(Ucty::RoleZapis));
    h.reset();
    Databaze::Odpoj();
}

void TestUctyOkna::prikazyPodleRole() {
    if (!TSandbox::NaServeru())
        QSKIP("server only");
    TSandbox s;
    PripravDatabazi(s);
    auto zustalo = std::make_shared<bool>(false);
    Prihlas({{Jmeno("cteni"), QStringLiteral("Heslo-cteni")}}, zustalo);
    auto h = SpustBezUdaju(s);
    QCOMPARE(h->Role(), TRole::Cteni);
    // Commands that change data are disabled for a reader with one explanation, and those reserved
    // for the administrator, below, with another.
    for (QAction* a : {h->actMereni_Import, h->actOsoba_Nova, h->actKarta_Nova}) {
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QCOMPARE(a->toolTip(), QStringLiteral("Role čtení nedovoluje měnit data."));
    }
    for (QAction* a : {h->actDatabaze_Vytvoreni, h->actDatabaze_Obnova, h->actUzivatele}) {
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QCOMPARE(a->toolTip(), QStringLiteral("Jen pro roli správce."));
    }
    // A window that lends a command does not enable what the role may not use.
    h->actVymaz_Hodnoty->setEnabled(true);
    QVERIFY(!h->actVymaz_Hodnoty->isEnabled());
    // Reading and signing in as another user stay available to a reader.
    QVERIFY(h->actMereni_Prehled->isEnabled());
    QVERIFY(h->actPrihlaseni->isEnabled());
    // The engine refuses a reader's change whatever the windows do.
    QVERIFY_THROWS_EXCEPTION(EChyba, {
        TDotaz d;
        Databaze::ProvedZmenu(d, {QStringLiteral("DELETE FROM hodnota")});
    });
    // Ends the transaction in which the change was refused, before another user signs in.
    Databaze::Rollback();

    // Another user signs in: the commands follow the new role.
    Prihlas({{Jmeno("spravce"), QStringLiteral("Heslo-spravce")}}, zustalo);
    h->actPrihlaseni->trigger();
    QCOMPARE(h->Role(), TRole::Spravce);
    QVERIFY(h->actDatabaze_Vytvoreni->isEnabled());
    QVERIFY(h->actMereni_Import->isEnabled());
    QCOMPARE(h->sb1Panel(5)->text(), QStringLiteral("%1 (správce)").arg(Jmeno("spravce").toUpper()));
    h.reset();
    Databaze::Odpoj();
}

void TestUctyOkna::hesloVZadnemSouboru() {
    if (!TSandbox::NaServeru())
        QSKIP("server only");
    TSandbox s;
    PripravDatabazi(s);
    auto zustalo = std::make_shared<bool>(false);
    Prihlas({{Jmeno("zapis"), QStringLiteral("Heslo-zapis")}}, zustalo);
    auto h = SpustBezUdaju(s);
    QCOMPARE(h->Role(), TRole::Zapis);
    // The window is closed before the search, so whatever it writes on closing is searched as
    // well.
    h.reset();
    Databaze::Odpoj();
    // The user name may be remembered, and is kept as typed, not in upper case.
    QCOMPARE(NastaveniSandboxu().value(QStringLiteral("db_uzivatel")).toString(), Jmeno("zapis"));
    // Searches the whole sandbox with its subfolders and hidden files, not only the settings, for
    // the password as plain bytes.
    QDirIterator soubory(s.Koren(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int precteno = 0;
    while (soubory.hasNext()) {
        QFile f(soubory.next());
        // Database files are left out, as are files that cannot be opened; neither is counted as
        // read.
        if (f.fileName().endsWith(QLatin1String(".fdb")) || !f.open(QIODevice::ReadOnly))
            continue;
        ++precteno;
        QVERIFY2(!f.readAll().contains("Heslo-zapis"), qPrintable(f.fileName()));
    }
    // Without this, a search that found no readable file would pass without having checked
    // anything.
    QVERIFY(precteno > 0);
}

void TestUctyOkna::staraNastaveniZtratiHeslo() {
    if (!TSandbox::NaServeru())
        QSKIP("server only");
    TSandbox s;
    PripravDatabazi(s);
    {
        // The block destroys the settings object, which writes both values to the file before the
        // main window reads them.
        QSettings n = NastaveniSandboxu();
        n.setValue(QStringLiteral("db_uzivatel"), Jmeno("zapis"));
        n.setValue(QStringLiteral("db_heslo"), QStringLiteral("Heslo-zapis"));
    }
    // Built directly, because SpustBezUdaju would remove the stored password. No dialog answers
    // are registered: the old credentials must sign the user in by themselves, once.
    auto h = std::make_unique<TFormHlavni>(s.AppDir());
    QCOMPARE(h->Role(), TRole::Zapis);
    QVERIFY(Databaze::JePripojeno());
    h.reset();
    Databaze::Odpoj();
    // Reads the raw file instead of asking for db_heslo, so the password would be found under any
    // other key too.
    QFile f(s.Koren() + QStringLiteral("config/Brenvik/Kalmedo.conf"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(!f.readAll().contains("Heslo-zapis"));
}

void TestUctyOkna::spravceZalozi() {
    if (!TSandbox::NaServeru())
        QSKIP("server only");
    TSandbox s;
    PripravDatabazi(s);
    auto zustalo = std::make_shared<bool>(false);
    Prihlas({{Jmeno("spravce"), QStringLiteral("Heslo-spravce")}}, zustalo);
    auto h = SpustBezUdaju(s);
    QCOMPARE(h->Role(), TRole::Spravce);
    const QString novy = Jmeno(QStringLiteral("novy"));
    // Listed before the window creates it, so a check that fails later does not leave the account
    // off the list.
    m_ucty << novy;
    // Filled inside the handler while the users window is open and read after it has closed, hence
    // shared.
    auto seznam = std::make_shared<QStringList>();
    TestPomoc::NaModalnimOkne(
        [novy, seznam](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("edtJmeno"))->setText(novy);
            w->findChild<QLineEdit*>(QStringLiteral("edtHeslo"))->setText(QStringLiteral("po'cat:ecni"));
            auto* role = w->findChild<QComboBox*>(QStringLiteral("cmbRole"));
            // Picks the role by its stored value, so the test does not depend on the order or
            // wording of the items.
            role->setCurrentIndex(role->findData(int(TRole::Zapis)));
            w->findChild<QPushButton*>(QStringLiteral("btnVytvorit"))->click();
            auto* grd = w->findChild<QTableWidget*>(QStringLiteral("grdUzivatele"));
            // Copies the grid after the creation, as name and role in one text such as "NOVY123456
            // zápis". The new row must be there without reopening the window.
            for (int i = 0; i < grd->rowCount(); ++i)
                *seznam << grd->item(i, 0)->text() + QLatin1Char(' ') + grd->item(i, 1)->text();
            // Closing ends the modal window, and only then does the trigger below return.
            w->findChild<QPushButton*>(QStringLiteral("btnZavrit"))->click();
        },
        "TFormUzivatele");
    h->actUzivatele->trigger();
    QCOMPARE(s.Zpravy().Texty(), QStringList());
    QVERIFY2(seznam->contains(novy.toUpper() + QStringLiteral(" zápis")),
             qPrintable(seznam->join(QLatin1Char('|'))));
    // The administrator's window and connection must be gone before the new user's sign-in, so
    // that the role checked below comes from the new account.
    h.reset();
    Databaze::Odpoj();

    // The new user signs in through the dialog.
    Prihlas({{novy, QStringLiteral("po'cat:ecni")}}, zustalo);
    h = SpustBezUdaju(s);
    QCOMPARE(h->Role(), TRole::Zapis);
    QVERIFY(Databaze::JePripojeno());
    h.reset();
    Databaze::Odpoj();
}

// Supplies main() with the application object that the widgets in these tests need.
QTEST_MAIN(TestUctyOkna)
#include "tst_uctyokna.moc"
