/*
 * Manages the database accounts and their roles with SQL on the main connection, and tests a login
 * on separate connections that are closed again. Role memberships are read from
 * RDB$USER_PRIVILEGES and reduced to one TRole by NejvyssiRole. The statements for users take no
 * parameters for a name or a password, so these pass through Identifikator or Literal before they
 * become part of the text that Proved runs. A new account gets its role through ZmenRoli, the same
 * way as a later change.
 */
#include "Ucty.h"

#include "Databaze.h"
#include "KlientFB.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <ibase.h>
#include <iberror.h>

namespace Ucty {

namespace {

// A connection name of its own, since addDatabase replaces a connection registered under the same
// name.
constexpr char JmenoOvereni[] = "kalmedo_prihlaseni";

// Letter case is ignored. A name outside the four gives Zadna, by which ZmenRoli recognises roles
// that are not the program's.
TRole RoleZeJmena(const QString& jmeno) {
    for (TRole r : {TRole::Spravce, TRole::Zapis, TRole::Cteni, TRole::Zablokovano})
        if (jmeno.compare(JmenoRole(r), Qt::CaseInsensitive) == 0)
            return r;
    return TRole::Zadna;
}

// The strongest of the program's roles in `jmena`; a disabled account stays disabled whatever
// else it holds.
TRole NejvyssiRole(const QStringList& jmena) {
    TRole role = TRole::Zadna;
    for (const QString& jmeno : jmena) {
        const TRole r = RoleZeJmena(jmeno);
        if (r == TRole::Zablokovano)
            return r;
        // Compares the enumerators' values, so TRole has to be declared from the weakest role to
        // the strongest. An account without roles keeps Zadna.
        role = std::max(role, r);
    }
    return role;
}

// The status vector is a run of pairs, a kind and its value, closed by isc_arg_end. Only
// isc_arg_cstring takes three places (kind, length, pointer); a step of two there would read the
// pointer as a kind. The whole vector is searched, because the wanted code may stand behind
// another one.
bool JeChyba(const ISC_STATUS* stav, ISC_STATUS kod) {
    for (const ISC_STATUS* s = stav; *s != isc_arg_end;) {
        if (s[0] == isc_arg_gds && s[1] == kod)
            return true;
        s += s[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// The rows of the SELECT `sql` on the main connection, the first `sloupcu` fields each.
QList<QStringList> Radky(const QString& sql, const TParametryDotazu& parametry, const QStringList& pole) {
    // All rows are copied and the query is closed before returning, so a caller may run statements
    // of its own while it goes through them, as ZmenRoli does. The values are trimmed because the
    // system tables pad names with blanks.
    TDotaz dotaz;
    QList<QStringList> radky;
    dotaz.Nastav({sql}, parametry);
    dotaz.Otevri();
    while (!dotaz.Eof()) {
        QStringList radek;
        for (const QString& p : pole)
            radek << dotaz.Pole(p).toString().trimmed();
        radky << radek;
        dotaz.Dalsi();
    }
    dotaz.Zavri();
    return radky;
}

void Proved(const QString& sql) {
    TDotaz dotaz;
    try {
        Databaze::ProvedZmenu(dotaz, {sql});
        dotaz.Zavri();
    } catch (const EChyba&) {
        dotaz.Zavri();
        // Ends the failed transaction, so the next statement on the main connection does not start
        // inside it; the caller still gets the exception.
        Databaze::Rollback();
        throw;
    }
}

} // namespace

// Gives the role's name for SQL, while NazevRole gives the wording for people. Zadna yields an
// empty string, which must not reach a GRANT, so ZmenRoli tests for it first.
QString JmenoRole(TRole role) {
    switch (role) {
    case TRole::Spravce:
        return QLatin1String(RoleSpravce);
    case TRole::Zapis:
        return QLatin1String(RoleZapis);
    case TRole::Cteni:
        return QLatin1String(RoleCteni);
    case TRole::Zablokovano:
        return QLatin1String(RoleZablokovano);
    case TRole::Zadna:
        break;
    }
    return QString();
}

QString NazevRole(TRole role) {
    switch (role) {
    case TRole::Spravce:
        return QStringLiteral("správce");
    case TRole::Zapis:
        return QStringLiteral("zápis");
    case TRole::Cteni:
        return QStringLiteral("čtení");
    case TRole::Zablokovano:
        return QStringLiteral("zablokován");
    case TRole::Zadna:
        break;
    }
    return QStringLiteral("bez role");
}

// An administrator connects under the engine's administrator role instead of the program's own,
// which is why ZmenRoli grants both.
QString RolePripojeni(TRole role) {
    return role == TRole::Spravce ? QString::fromLatin1(RoleAdministratora) : JmenoRole(role);
}

// One letter followed by up to 30 letters, digits or underscores: "Sestra_2" passes, "2sestra" and
// an empty name do not. Identifikator relies on the double quote not being among the allowed
// characters.
bool PlatneJmeno(const QString& jmeno) {
    static const QRegularExpression vzor(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    return vzor.match(jmeno).hasMatch();
}

// A quoted name is case-sensitive, and the engine keeps unquoted ones in upper case, so "sestra"
// has to become "SESTRA" to mean the same account. The quotes also allow a name that is a reserved
// word.
QString Identifikator(const QString& jmeno) {
    if (!PlatneJmeno(jmeno))
        throw EChyba(QStringLiteral("Jméno uživatele smí obsahovat jen písmena bez diakritiky, číslice a "
                                    "podtržítko, musí začínat písmenem a mít nejvýše 31 znaků."));
    return QLatin1Char('"') + jmeno.toUpper() + QLatin1Char('"');
}

QString Literal(const QString& heslo) {
    if (heslo.isEmpty())
        throw EChyba(QStringLiteral("Heslo nesmí být prázdné."));
    // The limit counts bytes in UTF-8, not characters: 128 letters "č" take 256 bytes and are
    // refused.
    if (heslo.toUtf8().size() > 255)
        throw EChyba(QStringLiteral("Heslo je příliš dlouhé."));
    for (const QChar c : heslo)
        if (c.category() == QChar::Other_Control)
            throw EChyba(QStringLiteral("Heslo nesmí obsahovat řídicí znaky."));
    QString text = heslo;
    // Doubling keeps an apostrophe inside the literal: a'b becomes 'a''b'.
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Works in two stages. A bare attach through the client library shows the engine's status and ends
// the check when it fails; a Qt connection then reads the account's name and roles. Neither stays
// open, so the caller still has to connect.
TPrihlaseni Over(const QString& cesta, const QString& uzivatel, const QString& heslo) {
    TPrihlaseni vysledek;
    {
        // The engine's own answer first: the Qt driver does not tell a refused password apart.
        const QByteArray dpb = KlientFB::ParametryPripojeni(cesta, uzivatel, heslo, QString());
        const QByteArray soubor = cesta.toUtf8();
        ISC_STATUS_ARRAY stav;
        isc_db_handle db = 0;
        if (isc_attach_database(stav, short(soubor.size()), soubor.constData(), &db, short(dpb.size()),
                                dpb.constData())) {
            vysledek.Detail = KlientFB::TextyChyby(stav).join(QLatin1Char('\n'));
            // A refused login is settled by the status alone. For other errors ZkusPripojit tries
            // again to tell a missing file from an unreachable server.
            if (JeChyba(stav, isc_login))
                vysledek.Vysledek = TVysledek::SpatneUdaje;
            else
                switch (KlientFB::ZkusPripojit(cesta, uzivatel, heslo)) {
                case KlientFB::TPokus::NeniSoubor:
                    vysledek.Vysledek = TVysledek::BezDatabaze;
                    break;
                case KlientFB::TPokus::Nedostupny:
                    vysledek.Vysledek = TVysledek::Nedostupny;
                    break;
                default:
                    vysledek.Vysledek = TVysledek::Jine;
                }
            return vysledek;
        }
        // The attach served only as a test; the Qt connection below opens its own.
        isc_detach_database(stav, &db);
    }
    {
        // The enclosing block matters: the connection object and its query have to be destroyed
        // before removeDatabase below, or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QLatin1String(JmenoOvereni));
        db.setDatabaseName(cesta);
        db.setUserName(uzivatel);
        db.setPassword(heslo);
        if (!db.open()) {
            vysledek.Detail = db.lastError().text();
        } else {
            QSqlQuery q(db);
            QStringList role;
            QString vlastnik;
            if (q.exec(QStringLiteral("SELECT CURRENT_USER, (SELECT TRIM(MON$OWNER) FROM MON$DATABASE) "
                                      "FROM RDB$DATABASE")) &&
                q.next()) {
                vysledek.Uzivatel = q.value(0).toString().trimmed();
                vlastnik = q.value(1).toString().trimmed();
            }
            q.finish();
            // Privilege 'M' marks membership in a role, and RDB$RELATION_NAME then holds the
            // role's name instead of a table's.
            if (q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES "
                                      "WHERE RDB$USER = CURRENT_USER AND RDB$PRIVILEGE = 'M'")))
                while (q.next())
                    role << q.value(0).toString();
            else
                vysledek.Detail = q.lastError().text();
            q.finish();
            vysledek.Role = NejvyssiRole(role);
            if (vysledek.Role != TRole::Zablokovano &&
                (vysledek.Uzivatel == QLatin1String("SYSDBA") || vysledek.Uzivatel == vlastnik))
                vysledek.Role = TRole::Spravce;
            vysledek.Vysledek = vysledek.Role == TRole::Zablokovano ? TVysledek::Zablokovan
                                : vysledek.Role == TRole::Zadna     ? TVysledek::BezRole
                                                                    : TVysledek::Prihlasen;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QLatin1String(JmenoOvereni));
    // When the engine supplied no name, the typed one in upper case takes its place, so a message
    // can still name the account.
    if (vysledek.Uzivatel.isEmpty() && vysledek.Vysledek != TVysledek::Prihlasen)
        vysledek.Uzivatel = uzivatel.toUpper();
    return vysledek;
}

// The text is empty both for a successful login and for a missing database, so an empty text alone
// does not mean that the user is logged in.
QString TextPrihlaseni(const TPrihlaseni& p) {
    switch (p.Vysledek) {
    case TVysledek::Prihlasen:
    case TVysledek::BezDatabaze:
        return QString();
    case TVysledek::SpatneUdaje:
        return QStringLiteral("Nesprávné jméno uživatele nebo heslo. Zkuste to znovu.");
    case TVysledek::Zablokovan:
        return QStringLiteral("Účet %1 je zablokován. Obraťte se na správce programu.").arg(p.Uzivatel);
    case TVysledek::BezRole:
        return QStringLiteral("Účet %1 nemá v této databázi žádnou roli programu. Obraťte se na správce "
                              "programu.")
            .arg(p.Uzivatel);
    case TVysledek::Nedostupny:
        return QStringLiteral("Server databáze neodpovídá.");
    case TVysledek::Jine:
        break;
    }
    return QStringLiteral("Přihlášení se nezdařilo.");
}

QStringList ChybejiciRole() {
    QStringList existujici;
    for (const QStringList& r : Radky(QStringLiteral("SELECT TRIM(RDB$ROLE_NAME) AS jmeno FROM RDB$ROLES"),
                                      {}, {QStringLiteral("jmeno")}))
        existujici << r.first();
    // CREATE ROLE fails for an existing role, so only missing ones are listed. The comparison
    // minds letter case: the role constants have to be written as the engine stores them.
    QStringList prikazy;
    for (TRole r : {TRole::Spravce, TRole::Zapis, TRole::Cteni, TRole::Zablokovano})
        if (!existujici.contains(JmenoRole(r)))
            prikazy << QStringLiteral("CREATE ROLE %1").arg(JmenoRole(r));
    return prikazy;
}

QStringList PravaRoli() {
    QStringList prikazy;
    // Takes the tables that exist at this moment, without system tables and views. A table added
    // later has no grants until these statements are made and run again.
    const auto tabulky =
        Radky(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS jmeno FROM RDB$RELATIONS "
                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                             "ORDER BY 1"),
              {}, {QStringLiteral("jmeno")});
    auto historie = [](const QString& jmeno) { return jmeno.startsWith(QLatin1String("HISTORIE")); };
    for (const QStringList& r : tabulky) {
        const QString& t = r.first();
        const bool h = historie(t);
        // The registrations' lock updates the version row: a writer needs it.
        const QString zapis = h ? QStringLiteral("SELECT, INSERT")
                              : t == QLatin1String("VERZE")
                                  ? QStringLiteral("SELECT, UPDATE")
                                  : QStringLiteral("SELECT, INSERT, UPDATE, DELETE");
        // For OSOBA this gives ALL to the administrator, all four data rights to the writer and
        // SELECT to the reader. On the history tables all three get only SELECT and INSERT, the
        // administrator included. The role for disabled accounts receives nothing.
        for (const auto& [role, prava] :
             {std::pair{RoleSpravce, h ? QStringLiteral("SELECT, INSERT") : QStringLiteral("ALL")},
              std::pair{RoleZapis, zapis},
              std::pair{RoleCteni, h ? QStringLiteral("SELECT, INSERT") : QStringLiteral("SELECT")}})
            prikazy << QStringLiteral("GRANT %1 ON \"%2\" TO ROLE %3").arg(prava, t, QLatin1String(role));
    }
    const auto sekvence = Radky(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) AS jmeno FROM RDB$GENERATORS "
                                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"),
                                {}, {QStringLiteral("jmeno")});
    for (const QStringList& r : sekvence) {
        const QString& g = r.first();
        // The reader may use only the history's sequences: its INSERT there draws id_historie from
        // one, and it inserts nowhere else.
        for (const char* role : {RoleSpravce, RoleZapis, RoleCteni})
            if (role != RoleCteni || historie(g))
                prikazy << QStringLiteral("GRANT USAGE ON SEQUENCE \"%1\" TO ROLE %2")
                               .arg(g, QLatin1String(role));
    }
    return prikazy;
}

QList<TUcet> Seznam() {
    QMap<QString, QStringList> role;
    for (const QStringList& r :
         Radky(QStringLiteral("SELECT TRIM(RDB$USER) AS uzivatel, TRIM(RDB$RELATION_NAME) AS role "
                              "FROM RDB$USER_PRIVILEGES WHERE RDB$PRIVILEGE = 'M' AND RDB$USER_TYPE = 8"),
               {}, {QStringLiteral("uzivatel"), QStringLiteral("role")}))
        role[r[0]] << r[1];
    QList<TUcet> ucty;
    for (const QStringList& r :
         Radky(QStringLiteral("SELECT TRIM(SEC$USER_NAME) AS jmeno FROM SEC$USERS ORDER BY 1"), {},
               {QStringLiteral("jmeno")})) {
        TUcet u;
        u.Jmeno = r.first();
        // SEC$USERS also lists accounts without any role in this database; value() gives an empty
        // list for them, which becomes Zadna. SYSDBA counts as administrator whatever it was
        // granted.
        u.Role = u.Jmeno == QLatin1String("SYSDBA") ? TRole::Spravce : NejvyssiRole(role.value(u.Jmeno));
        ucty << u;
    }
    return ucty;
}

void Vytvor(const QString& jmeno, const QString& heslo, TRole role) {
    // Identifikator and Literal throw before anything is sent, so a refused name or password
    // creates no account. ZmenRoli gets the plain name, because it quotes the name itself.
    const QString id = Identifikator(jmeno);
    Proved(QStringLiteral("CREATE USER %1 PASSWORD %2 USING PLUGIN Srp").arg(id, Literal(heslo)));
    ZmenRoli(jmeno, role);
}

// Names the same plugin as the CREATE USER above, since each plugin keeps its own list of users.
void ZmenHeslo(const QString& jmeno, const QString& heslo) {
    Proved(QStringLiteral("ALTER USER %1 PASSWORD %2 USING PLUGIN Srp")
               .arg(Identifikator(jmeno), Literal(heslo)));
}

void ZmenRoli(const QString& jmeno, TRole role) {
    const QString id = Identifikator(jmeno);
    // The identifier is already in upper case and quoted, so "sysdba" in any letter case is caught
    // here.
    if (id == QLatin1String("\"SYSDBA\""))
        throw EChyba(QStringLiteral("Účet SYSDBA je správcem serveru; jeho roli nelze měnit."));
    // Every role of the program and the engine's administrator role, each revoked from whoever
    // granted it.
    const auto granty =
        Radky(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS role, TRIM(RDB$GRANTOR) AS grantor "
                             "FROM RDB$USER_PRIVILEGES WHERE RDB$PRIVILEGE = 'M' AND RDB$USER_TYPE = 8 "
                             "AND RDB$USER = :PUzivatel"),
              {{QStringLiteral("PUzivatel"), jmeno.toUpper()}},
              {QStringLiteral("role"), QStringLiteral("grantor")});
    for (const QStringList& g : granty) {
        // Roles that belong neither to the program nor to the engine's administration stay as they
        // are.
        if (RoleZeJmena(g[0]) == TRole::Zadna && g[0] != QLatin1String(RoleAdministratora))
            continue;
        // REVOKE takes back only the grant of one grantor, by default the current user. Without
        // GRANTED BY, a role given by another administrator would stay.
        const QString grantor =
            PlatneJmeno(g[1]) ? QStringLiteral(" GRANTED BY %1").arg(Identifikator(g[1])) : QString();
        Proved(QStringLiteral("REVOKE %1 FROM USER %2%3").arg(g[0], id, grantor));
    }
    const bool spravce = role == TRole::Spravce;
    // ADMIN ROLE concerns the right to manage users, while the administrator role granted below
    // holds in this database; an administrator needs both. Turning an administrator into a reader
    // revokes the old roles, takes ADMIN ROLE away here and then grants the reader's role alone.
    Proved(QStringLiteral("ALTER USER %1 %2 ADMIN ROLE USING PLUGIN Srp")
               .arg(id, spravce ? QStringLiteral("GRANT") : QStringLiteral("REVOKE")));
    if (role != TRole::Zadna)
        Proved(QStringLiteral("GRANT %1 TO USER %2").arg(JmenoRole(role), id));
    if (spravce)
        Proved(QStringLiteral("GRANT %1 TO USER %2").arg(QLatin1String(RoleAdministratora), id));
}

// Needs neither a name nor administrator rights, unlike ZmenHeslo, because the statement concerns
// the account that is connected.
void ZmenVlastniHeslo(const QString& heslo) {
    Proved(QStringLiteral("ALTER CURRENT USER SET PASSWORD %1 USING PLUGIN Srp").arg(Literal(heslo)));
}

} // namespace Ucty
