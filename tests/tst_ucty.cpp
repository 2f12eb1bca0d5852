// Accounts and roles without a window: the roles and grants made with a database on a server, the
// engine refusing each role what it may not do (through a plain SQL connection as that user), the
// sign-in's answers, and the administration of accounts. Embedded, the database has no roles.
#include "Databaze.h"
#include "Sandbox.h"
#include "Schema.h"
#include "Ucty.h"
#include "VytvoreniDB.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using Ucty::TRole;
using Ucty::TVysledek;

// Makes TRole a Qt metatype, which addColumn and QFETCH need to carry it from the data tables into
// the tests.
Q_DECLARE_METATYPE(Ucty::TRole)

namespace {

// Names of this run: the test server's accounts outlive one test program.
QString Jmeno(const QString& zaklad) {
    // Drawn once per process, so the data tables, the setup and the tests all get the same account
    // for one base name. The upper bound is exclusive, so the number runs from 100000 to 999998
    // and has six digits: with 123456, "zapis" becomes "zapis123456" and an empty base gives
    // "123456".
    static const QString pripona = QString::number(QRandomGenerator::global()->bounded(100000, 999999));
    return zaklad + pripona;
}

// A statement as `uzivatel` on a plain connection of its own, with the role of `role`; the engine's
// refusal as text, empty when it ran.
QString ProvedJako(const QString& cesta, const QString& uzivatel, const QString& heslo, TRole role,
                   const QString& sql) {
    QString chyba;
    {
        // A named connection apart from the program's own, so the statement does not go through
        // Databaze. The inner block destroys `db` and `q` before removeDatabase, which would
        // otherwise find the connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("cizi"));
        db.setDatabaseName(cesta);
        db.setUserName(uzivatel);
        db.setPassword(heslo);
        db.setConnectOptions(Databaze::VolbaRole(Ucty::RolePripojeni(role)));
        if (!db.open()) {
            // A refused connection is reported in the same way as a refused statement, so the
            // caller must look at the text to tell them apart.
            chyba = db.lastError().text();
        } else {
            // In a transaction of its own: some refusals (accounts) come only with the commit.
            db.transaction();
            QSqlQuery q(db);
            if (!q.exec(sql))
                chyba = q.lastError().text();
            // Releases the statement before the transaction ends. The commit is tried only when
            // the statement itself passed, so the first error is the one returned.
            q.finish();
            if (chyba.isEmpty() && !db.commit())
                chyba = db.lastError().text();
            // Ends the transaction after a failed statement or commit. After a successful commit
            // there is nothing left to undo and the result is ignored.
            db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cizi"));
    return chyba.isEmpty() ? QString() : chyba + QLatin1Char(' ');
}

} // namespace

// Qt Test runs the slots in the order of declaration on one shared database. initTestCase builds
// it as SYSDBA and, on a server, makes four accounts whose passwords are "he'slo:" plus the base
// name; later tests rebuild names and passwords by that rule. Tests that sign in as somebody else
// through Databaze::Nastav end by setting SYSDBA again, because cleanupTestCase drops the accounts
// over that same connection.
class TestUcty : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void jmenaAHesla_data();
    void jmenaAHesla();
    void vestavenaBezRoli();
    void roleAPrava();
    void strojOdmitaCoRoleNesmi_data();
    void strojOdmitaCoRoleNesmi();
    void prihlaseni_data();
    void prihlaseni();
    void spravceZalozi();
    void vlastniHeslo();

private:
    // Owns the sandbox from initTestCase to cleanupTestCase. Cesta() dereferences it, so it may be
    // called only between the two.
    std::unique_ptr<TSandbox> m_s;
    // Accounts to drop at the end. A test that creates another one must add it here; embedded, the
    // list stays empty.
    QStringList m_ucty;
    QString Cesta() const { return m_s->CestaSpojeni(); }
};

void TestUcty::initTestCase() {
    m_s = std::make_unique<TSandbox>();
    // The parameters must be set before Schema::Vytvor and Proved, which take no connection of
    // their own. The administrator role is asked for only on a server, since the embedded database
    // has no roles.
    Databaze::Nastav({Cesta(), QStringLiteral("sysdba"), m_s->HesloDB(),
                      TSandbox::NaServeru() ? QString::fromLatin1(Ucty::RoleAdministratora) : QString()});
    VytvorSouborDatabaze(Cesta(), QStringLiteral("sysdba"), m_s->HesloDB());
    Schema::Vytvor();
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Novák', 'A')"));
    // Embedded, the database and its schema are ready at this point and there are no accounts to
    // make.
    if (!TSandbox::NaServeru())
        return;
    for (const auto& [jmeno, role] :
         {std::pair{QStringLiteral("spravce"), TRole::Spravce},
          std::pair{QStringLiteral("zapis"), TRole::Zapis}, std::pair{QStringLiteral("cteni"), TRole::Cteni},
          std::pair{QStringLiteral("blok"), TRole::Cteni}}) {
        // The apostrophe in the password makes account creation, and later the sign-ins, depend on
        // correct quoting. The name goes on the list only after Vytvor returns, so an account that
        // failed to be created is not dropped later.
        Ucty::Vytvor(Jmeno(jmeno), QStringLiteral("he'slo:") + jmeno, role);
        m_ucty << Jmeno(jmeno);
    }
    // This account was created as a reader first, so the tests see a block that overrides a role
    // given earlier.
    Ucty::Zablokuj(Jmeno(QStringLiteral("blok")));
}

void TestUcty::cleanupTestCase() {
    // Runs on the program's connection, which must be SYSDBA's again by now. Identifikator quotes
    // the name in upper case, the form in which the server lists it.
    for (const QString& jmeno : std::as_const(m_ucty))
        Proved(QStringLiteral("DROP USER %1 USING PLUGIN Srp").arg(Ucty::Identifikator(jmeno)));
    // The connection is closed before the sandbox that its path comes from is released.
    Databaze::Odpoj();
    m_s.reset();
}

void TestUcty::jmenaAHesla_data() {
    QTest::addColumn<QString>("jmeno");
    QTest::addColumn<bool>("platne");
    QTest::newRow("obyčejné") << "sestra_1" << true;
    QTest::newRow("uvozovka") << "a\"b" << false;
    QTest::newRow("apostrof") << "a'b" << false;
    QTest::newRow("mezera") << "a b" << false;
    QTest::newRow("diakritika") << "Šárka" << false;
    QTest::newRow("číslice napřed") << "1a" << false;
    QTest::newRow("prázdné") << "" << false;
    // The length limit lies below 32 characters. The other refused rows each break one rule: a
    // quote, a space, a letter outside ASCII, a leading digit, no characters at all.
    QTest::newRow("32 znaků") << QString(32, QLatin1Char('a')) << false;
}

void TestUcty::jmenaAHesla() {
    QFETCH(QString, jmeno);
    QFETCH(bool, platne);
    QCOMPARE(Ucty::PlatneJmeno(jmeno), platne);
    // PlatneJmeno and Identifikator must agree: a name the first accepts is quoted in upper case
    // (sestra_1 gives "SESTRA_1" with the quotes), and one it refuses throws instead of reaching
    // an SQL text.
    if (platne)
        QCOMPARE(Ucty::Identifikator(jmeno), QLatin1Char('"') + jmeno.toUpper() + QLatin1Char('"'));
    else
        QVERIFY_THROWS_EXCEPTION(EChyba, Ucty::Identifikator(jmeno));
    // Each apostrophe is doubled and the whole is enclosed in a pair: the single one becomes two,
    // the two adjacent ones become four. Empty text and a line break throw.
    QCOMPARE(Ucty::Literal(QStringLiteral("a'b''c")), QStringLiteral("'a''b''''c'"));
    QVERIFY_THROWS_EXCEPTION(EChyba, Ucty::Literal(QString()));
    QVERIFY_THROWS_EXCEPTION(EChyba, Ucty::Literal(QStringLiteral("a\nb")));
}

void TestUcty::vestavenaBezRoli() {
    if (TSandbox::NaServeru())
        QSKIP("embedded only");
    // The schema reaches the current version without roles too, so leaving them out does not stop
    // its creation.
    QCOMPARE(Schema::Verze(), VerzeSchematu);
    QCOMPARE(
        Dotaz(QStringLiteral("SELECT count(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME STARTING WITH 'KALMEDO_'"))
            .value(0)
            .value(0)
            .toInt(),
        0);
}

void TestUcty::roleAPrava() {
    if (!TSandbox::NaServeru())
        QSKIP("server only");
    QCOMPARE(Schema::Verze(), VerzeSchematu);
    QStringList role;
    // The system table pads names with spaces, hence TRIM. The ordering makes the result
    // comparable with the fixed alphabetical list below.
    for (const QVariantList& r : Dotaz(QStringLiteral("SELECT TRIM(RDB$ROLE_NAME) FROM RDB$ROLES WHERE "
                                                      "RDB$ROLE_NAME STARTING WITH 'KALMEDO_' ORDER BY 1")))
        role << r[0].toString();
    QCOMPARE(role, (QStringList{"KALMEDO_CTENI", "KALMEDO_SPRAVCE", "KALMEDO_ZABLOKOVANO", "KALMEDO_ZAPIS"}));
    // Every table of the program has its grants, none left out of a hard-coded list.
    const int tabulek =
        Dotaz(QStringLiteral("SELECT count(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
                             "= 0 AND RDB$VIEW_BLR IS NULL"))
            .value(0)
            .value(0)
            .toInt();
    // Counts tables on which the reader role has SELECT ('S'). DISTINCT keeps a table with several
    // privilege rows from counting twice. A new table without a grant raises `tabulek` but not
    // this number, and the test fails.
    QCOMPARE(Dotaz(QStringLiteral("SELECT count(DISTINCT RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES "
                                  "WHERE RDB$USER = 'KALMEDO_CTENI' AND RDB$PRIVILEGE = 'S'"))
                 .value(0)
                 .value(0)
                 .toInt(),
             tabulek);
    QVERIFY(Ucty::ChybejiciRole().isEmpty());
    QList<Ucty::TUcet> seznam = Ucty::Seznam();
    // Looks an account up in the list read once above. The list holds names in upper case, so
    // "zapis123456" is sought as "ZAPIS123456"; an account not listed gives Zadna.
    auto roleUctu = [&](const QString& jmeno) {
        for (const Ucty::TUcet& u : seznam)
            if (u.Jmeno == jmeno.toUpper())
                return u.Role;
        return TRole::Zadna;
    };
    QCOMPARE(roleUctu(Jmeno(QStringLiteral("spravce"))), TRole::Spravce);
    QCOMPARE(roleUctu(Jmeno(QStringLiteral("zapis"))), TRole::Zapis);
    QCOMPARE(roleUctu(Jmeno(QStringLiteral("cteni"))), TRole::Cteni);
    // The block is reported in place of the reader role the account was created with.
    QCOMPARE(roleUctu(Jmeno(QStringLiteral("blok"))), TRole::Zablokovano);
}

// `ucet` is a base name that the test completes with the suffix and the password. `role` is the
// role asked for when connecting, which need not be one the account holds.
void TestUcty::strojOdmitaCoRoleNesmi_data() {
    QTest::addColumn<QString>("ucet");
    QTest::addColumn<TRole>("role");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("smi");
    const QString cti = QStringLiteral("SELECT count(*) FROM osoba");
    const QString zapis = QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Nová', 'A')");
    const QString vymaz = QStringLiteral("DELETE FROM hodnota");
    const QString verze = QStringLiteral("DELETE FROM verze WHERE verze = 1");
    // The empty base gives only the digits, so the X in front makes a valid unquoted name such as
    // X123456. Only a refused row uses it, so no account is left to drop.
    const QString uzivatel =
        QStringLiteral("CREATE USER X%1 PASSWORD 'x' USING PLUGIN Srp").arg(Jmeno(QString()));
    QTest::newRow("čtení čte") << "cteni" << TRole::Cteni << cti << true;
    QTest::newRow("čtení nezapíše") << "cteni" << TRole::Cteni << zapis << false;
    QTest::newRow("čtení nevymaže") << "cteni" << TRole::Cteni << vymaz << false;
    QTest::newRow("zápis zapíše") << "zapis" << TRole::Zapis << zapis << true;
    QTest::newRow("zápis vymaže hodnoty") << "zapis" << TRole::Zapis << vymaz << true;
    // The writer may delete measured values, as the row above shows, but not from the version
    // table: rights differ by table, not only by kind of statement.
    QTest::newRow("zápis nesmaže verzi") << "zapis" << TRole::Zapis << verze << false;
    QTest::newRow("zápis nezaloží účet") << "zapis" << TRole::Zapis << uzivatel << false;
    // The rights belong to the role, not to the user, so the same account connected without its
    // role cannot even read.
    QTest::newRow("zápis bez role nečte") << "zapis" << TRole::Zadna << cti << false;
    // Asks for the role this account had before the block, which must no longer help it.
    QTest::newRow("zablokovaný nečte") << "blok" << TRole::Cteni << cti << false;
    QTest::newRow("správce vymaže") << "spravce" << TRole::Spravce << vymaz << true;
}

void TestUcty::strojOdmitaCoRoleNesmi() {
    if (!TSandbox::NaServeru())
        QSKIP("server only");
    QFETCH(QString, ucet);
    QFETCH(TRole, role);
    QFETCH(QString, sql);
    QFETCH(bool, smi);
    const QString chyba = ProvedJako(Cesta(), Jmeno(ucet), QStringLiteral("he'slo:") + ucet, role, sql);
    // A refusal must speak of a permission. A failed connection or a mistyped statement also
    // returns text, but does not pass for a refusal by the engine.
    if (smi)
        QCOMPARE(chyba, QString());
    else
        QVERIFY2(chyba.contains(QLatin1String("no permission")) ||
                     chyba.contains(QLatin1String("permission")),
                 qPrintable(chyba));
}

void TestUcty::prihlaseni_data() {
    QTest::addColumn<QString>("ucet");
    QTest::addColumn<QString>("heslo");
    QTest::addColumn<TVysledek>("vysledek");
    QTest::addColumn<TRole>("role");
    QTest::newRow("správce") << Jmeno("spravce") << "he'slo:spravce" << TVysledek::Prihlasen
                             << TRole::Spravce;
    QTest::newRow("zápis") << Jmeno("zapis") << "he'slo:zapis" << TVysledek::Prihlasen << TRole::Zapis;
    // The server lists names in upper case, yet a name typed in lower case must sign in.
    QTest::newRow("čtení malými") << Jmeno("cteni").toLower() << "he'slo:cteni" << TVysledek::Prihlasen
                                  << TRole::Cteni;
    QTest::newRow("špatné heslo") << Jmeno("zapis") << "heslo" << TVysledek::SpatneUdaje << TRole::Zadna;
    // An unknown name gets the same result as a wrong password, so the answer does not tell which
    // names exist.
    QTest::newRow("neznámý") << Jmeno("nikdo") << "heslo" << TVysledek::SpatneUdaje << TRole::Zadna;
    // The password is the right one here, so the block alone decides the answer.
    QTest::newRow("zablokovaný") << Jmeno("blok") << "he'slo:blok" << TVysledek::Zablokovan
                                 << TRole::Zablokovano;
}

void TestUcty::prihlaseni() {
    if (!TSandbox::NaServeru())
        QSKIP("server only");
    QFETCH(QString, ucet);
    QFETCH(QString, heslo);
    QFETCH(TVysledek, vysledek);
    QFETCH(TRole, role);
    const Ucty::TPrihlaseni p = Ucty::Over(Cesta(), ucet, heslo);
    QCOMPARE(p.Vysledek, vysledek);
    QCOMPARE(p.Role, role);
    // There is a text for the user exactly when the sign-in did not succeed.
    QCOMPARE(Ucty::TextPrihlaseni(p).isEmpty(), vysledek == TVysledek::Prihlasen);
}

void TestUcty::spravceZalozi() {
    if (!TSandbox::NaServeru())
        QSKIP("server only");
    // An administrator who is not SYSDBA, on a connection with the role they sign in with.
    const QString spravce = Jmeno(QStringLiteral("spravce"));
    const QString novy = Jmeno(QStringLiteral("novy"));
    // From here the calls in Ucty that take no connection run as this administrator, while Over
    // gets its path, name and password each time.
    Databaze::Nastav(
        {Cesta(), spravce, QStringLiteral("he'slo:spravce"), Ucty::RolePripojeni(TRole::Spravce)});
    Ucty::Vytvor(novy, QStringLiteral("prvni"), TRole::Zapis);
    m_ucty << novy;
    QCOMPARE(Ucty::Over(Cesta(), novy, QStringLiteral("prvni")).Role, TRole::Zapis);
    // The role and the password are changed separately. The old password must then fail, and the
    // new one must bring the new role, so neither change undoes the other.
    Ucty::ZmenRoli(novy, TRole::Cteni);
    Ucty::ZmenHeslo(novy, QStringLiteral("druhe"));
    QCOMPARE(Ucty::Over(Cesta(), novy, QStringLiteral("prvni")).Vysledek, TVysledek::SpatneUdaje);
    QCOMPARE(Ucty::Over(Cesta(), novy, QStringLiteral("druhe")).Role, TRole::Cteni);
    Ucty::Zablokuj(novy);
    QCOMPARE(Ucty::Over(Cesta(), novy, QStringLiteral("druhe")).Vysledek, TVysledek::Zablokovan);
    // Giving a role also lifts the block, and the password set before the block still holds.
    Ucty::ZmenRoli(novy, TRole::Zapis);
    QCOMPARE(Ucty::Over(Cesta(), novy, QStringLiteral("druhe")).Role, TRole::Zapis);
    // A writer may not manage accounts.
    Databaze::Nastav({Cesta(), novy, QStringLiteral("druhe"), Ucty::RolePripojeni(TRole::Zapis)});
    // Vytvor must throw here, so this name is not added to the accounts to drop.
    QVERIFY_THROWS_EXCEPTION(EChyba,
                             Ucty::Vytvor(Jmeno(QStringLiteral("dalsi")), QStringLiteral("x"), TRole::Cteni));
    // Back to SYSDBA, which the final dropping of accounts relies on.
    Databaze::Nastav(
        {Cesta(), QStringLiteral("sysdba"), m_s->HesloDB(), QString::fromLatin1(Ucty::RoleAdministratora)});
}

void TestUcty::vlastniHeslo() {
    if (!TSandbox::NaServeru())
        QSKIP("server only");
    const QString ucet = Jmeno(QStringLiteral("cteni"));
    Databaze::Nastav({Cesta(), ucet, QStringLiteral("he'slo:cteni"), Ucty::RolePripojeni(TRole::Cteni)});
    // Takes no name: it changes the password of the user set in the connection above. The
    // apostrophe tests the quoting on this path too.
    Ucty::ZmenVlastniHeslo(QStringLiteral("nov'e"));
    QCOMPARE(Ucty::Over(Cesta(), ucet, QStringLiteral("nov'e")).Vysledek, TVysledek::Prihlasen);
    // Restores the password that initTestCase gave the account and the other tests expect.
    Ucty::ZmenVlastniHeslo(QStringLiteral("he'slo:cteni"));
    Databaze::Nastav(
        {Cesta(), QStringLiteral("sysdba"), m_s->HesloDB(), QString::fromLatin1(Ucty::RoleAdministratora)});
}

QTEST_MAIN(TestUcty)
#include "tst_ucty.moc"
