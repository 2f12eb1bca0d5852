/*
 * Builds the schema either in an empty database or step by step on top of an older version. The
 * statement lists of versions 3, 4 and 5 serve both ways: KrokyVytvoreni strings them together for
 * a new database, while KrokyVerze3 to KrokyVerze5 pair the same statements with a check whether
 * the object is there already. ProvedKroky runs the steps in order. From version 3 on, the row in
 * the table verze follows the version's other steps, so Verze() reports such a version only after
 * they went through.
 */
#include "Schema.h"

#include "Historie.h"
#include "Ucty.h"

#include <QDate>
#include <QSqlQuery>

QString VytvorGenerator(const QString& tabulka) {
    return QStringLiteral("CREATE SEQUENCE %1").arg(tabulka);
}

// The trigger, its table, the key column and the sequence all take their names from `tabulka`: for
// osoba the trigger osoba fills id_osoba from the sequence osoba. A table whose key is named
// otherwise cannot use it. An INSERT that brings its own identifier keeps it, and the sequence
// does not move.
QString VytvorTrigger(const QString& tabulka) {
    return QStringLiteral(
               "CREATE TRIGGER %1 FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN IF (NEW.id_%1 IS "
               "NULL) THEN NEW.id_%1 = GEN_ID(%1,1); END")
        .arg(tabulka);
}

QList<QPair<QString, QString>> IndexyVerze3() {
    return {
        {QStringLiteral("IX_HODNOTA_MERENI"),
         QStringLiteral("CREATE INDEX IX_HODNOTA_MERENI ON hodnota (id_mereni)")},
        {QStringLiteral("IX_HODNOTA_POLOZKA"),
         QStringLiteral("CREATE INDEX IX_HODNOTA_POLOZKA ON hodnota (id_polozka)")},
        {QStringLiteral("IX_MERENI_OSOBA"),
         QStringLiteral("CREATE INDEX IX_MERENI_OSOBA ON mereni (id_osoba)")},
        {QStringLiteral("IX_POLOZKA_KARTA"),
         QStringLiteral("CREATE INDEX IX_POLOZKA_KARTA ON polozka (id_karta)")},
    };
}

QList<QPair<QString, QString>> SloupceVerze4() {
    return {
        {QStringLiteral("NORMA_DOLNI"), QStringLiteral("ALTER TABLE hodnota ADD norma_dolni NUMERIC (9,4)")},
        {QStringLiteral("NORMA_HORNI"), QStringLiteral("ALTER TABLE hodnota ADD norma_horni NUMERIC (9,4)")},
        {QStringLiteral("NORMA_TEXT"),
         QStringLiteral("ALTER TABLE hodnota ADD norma_text varchar(%1)").arg(DelkaTextuNormy)},
    };
}

namespace {

// A data table's trigger that records a change made without the program: the program marks each of
// its transactions, so a change in an unmarked one came from another tool. Only key columns are
// named, so the other columns may change without the trigger.
QString TriggerMimoProgram(const QString& tabulka, const QString& osoba) {
    // An INSERT has no OLD row and a DELETE no NEW one, so COALESCE takes the identifier from the
    // one that exists: deleting person 7 records "osoba č. 7: smazání". The address and the
    // process are cut to 80 characters, the width of their columns, because a longer value would
    // make the insert fail and with it the change itself. The columns poradi, predchozi_hash and
    // hash stay null in these rows; UNIQUE(poradi) admits several nulls.
    return QStringLiteral(
               "CREATE TRIGGER historie_%1 FOR %1 ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS "
               "BEGIN "
               "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'KALMEDO_HISTORIE') IS NULL) THEN "
               "INSERT INTO historie (stanice, uzivatel_os, druh, id_osoba, popis) VALUES ("
               "SUBSTRING(RDB$GET_CONTEXT('SYSTEM', 'CLIENT_ADDRESS') FROM 1 FOR 80), "
               "SUBSTRING(RDB$GET_CONTEXT('SYSTEM', 'CLIENT_PROCESS') FROM 1 FOR 80), "
               "'%2', %3, '%1 č. ' || COALESCE(NEW.id_%1, OLD.id_%1) || ': ' || "
               "CASE WHEN INSERTING THEN 'vložení' WHEN UPDATING THEN 'změna' ELSE 'smazání' END); "
               "END")
        .arg(tabulka, Historie::Druh::MimoProgram, osoba);
}

} // namespace

QList<QPair<QString, QString>> ObjektyVerze5() {
    // The order matters: the table comes before its indexes and triggers, and the exception before
    // the trigger that raises it. The part before the colon is the kind by which ObjektExistuje
    // picks the system table; it is needed because the table, its sequence and its trigger are all
    // called HISTORIE. A new entry must give the name in upper case.
    QList<QPair<QString, QString>> objekty{
        {QStringLiteral("RELATION:HISTORIE"),
         QStringLiteral("CREATE TABLE historie (id_historie integer not null, poradi integer, "
                        "cas timestamp default CURRENT_TIMESTAMP not null, stanice varchar(80), "
                        "uzivatel_os varchar(80), uzivatel_db varchar(63) default CURRENT_USER, "
                        "druh varchar(40) not null, id_osoba integer, popis varchar(1000), "
                        "stary varchar(30000), novy varchar(30000), predchozi_hash varchar(64), "
                        "hash varchar(64), PRIMARY KEY(id_historie), UNIQUE(poradi) ) ")},
        {QStringLiteral("GENERATOR:HISTORIE"), VytvorGenerator(QStringLiteral("historie"))},
        {QStringLiteral("TRIGGER:HISTORIE"), VytvorTrigger(QStringLiteral("historie"))},
        // The last record of the chain is read before every record is appended.
        {QStringLiteral("INDEX:HISTORIE_PORADI"),
         QStringLiteral("CREATE DESCENDING INDEX historie_poradi ON historie (poradi)")},
        {QStringLiteral("INDEX:HISTORIE_OSOBA"),
         QStringLiteral("CREATE INDEX historie_osoba ON historie (id_osoba)")},
        {QStringLiteral("EXCEPTION:HISTORIE_NEMENNA"),
         QStringLiteral("CREATE EXCEPTION historie_nemenna 'Záznamy historie změn nelze měnit ani mazat.'")},
        {QStringLiteral("TRIGGER:HISTORIE_NEMENNA"),
         QStringLiteral(
             "CREATE TRIGGER historie_nemenna FOR historie ACTIVE BEFORE UPDATE OR DELETE POSITION 0 "
             "AS BEGIN EXCEPTION historie_nemenna; END")},
    };
    // The second text goes into the trigger as an SQL expression. Cards and items belong to no
    // person, and a value names only its measurement, so their records carry a null person.
    const QList<QPair<QString, QString>> tabulky{
        {QStringLiteral("osoba"), QStringLiteral("COALESCE(NEW.id_osoba, OLD.id_osoba)")},
        {QStringLiteral("karta"), QStringLiteral("NULL")},
        {QStringLiteral("polozka"), QStringLiteral("NULL")},
        {QStringLiteral("mereni"), QStringLiteral("COALESCE(NEW.id_osoba, OLD.id_osoba)")},
        {QStringLiteral("hodnota"), QStringLiteral("NULL")}};
    // These triggers write into historie and so come after everything that makes that table.
    for (const auto& [tabulka, osoba] : tabulky)
        objekty.append(
            {QStringLiteral("TRIGGER:HISTORIE_") + tabulka.toUpper(), TriggerMimoProgram(tabulka, osoba)});
    return objekty;
}

QStringList SpoctiNespocitaneIndexy(QSqlDatabase db) {
    QStringList spocitane;
    // Without a transaction nothing is computed, and the empty list says so.
    if (!db.transaction())
        return spocitane;
    for (const auto& index : IndexyVerze3()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The names are the program's own constants, not input.
        q.prepare(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$STATISTICS FROM RDB$INDICES "
                                 "WHERE RDB$INDEX_NAME = ?"));
        q.addBindValue(index.first);
        // Skips an index the database does not have and one whose selectivity is known already; a
        // null selectivity converts to 0 and goes on to be computed.
        if (!q.exec() || !q.next() || q.value(1).toDouble() != 0)
            continue;
        const QString tabulka = q.value(0).toString();
        q.finish();
        // An empty table is left for a later call, since computing now would only give 0 again.
        // One row is enough to decide, so the table is not counted.
        if (!q.exec(QStringLiteral("SELECT FIRST 1 1 FROM %1").arg(tabulka)) || !q.next())
            continue;
        q.finish();
        if (q.exec(QStringLiteral("SET STATISTICS INDEX %1").arg(index.first)))
            spocitane << index.first;
    }
    // The list may name only indexes whose new selectivity was committed, so a failed commit
    // empties it.
    if (!db.commit()) {
        db.rollback();
        spocitane.clear();
    }
    return spocitane;
}

QStringList KrokyVytvoreni() {
    const QStringList tabulky = {QStringLiteral("verze"),   QStringLiteral("osoba"),
                                 QStringLiteral("karta"),   QStringLiteral("mereni"),
                                 QStringLiteral("polozka"), QStringLiteral("hodnota")};
    // The statement at position i creates the table at position i of `tabulky`. Both lists must
    // keep the same length and order, otherwise a sequence and a trigger would be made for a table
    // that does not exist yet.
    const QString tvorba[] = {
        QStringLiteral("CREATE TABLE verze (id_verze integer not null, verze integer not null, datum date, "
                       "PRIMARY KEY(id_verze) ) "),
        QStringLiteral("CREATE TABLE osoba (id_osoba integer not null, jmeno varchar(80) not null, aktivni "
                       "char(1), PRIMARY KEY(id_osoba) ) "),
        QStringLiteral("CREATE TABLE karta (id_karta integer not null, nazev varchar(80) not null, aktivni "
                       "char(1), PRIMARY KEY(id_karta) ) "),
        QStringLiteral(
            "CREATE TABLE mereni (id_mereni integer not null, id_osoba integer not null, datum date "
            "not null, cas time not null, poznamka varchar(120), PRIMARY KEY(id_mereni) ) "),
        QStringLiteral(
            "CREATE TABLE polozka (id_polozka integer not null, id_karta integer not null, nazev "
            "varchar(80) not null, dolni_mez NUMERIC (9,4) not null, horni_mez NUMERIC (9,4) not null, "
            "aktivni char(1), PRIMARY KEY(id_polozka) ) "),
        QStringLiteral(
            "CREATE TABLE hodnota (id_hodnota integer not null, id_mereni integer not null, "
            "id_polozka integer not null, hodnota NUMERIC (9,4) not null, PRIMARY KEY(id_hodnota) ) "),
    };
    // Runs before the first table, because a changed default collation applies only to columns
    // created afterwards.
    QStringList kroky = {QStringLiteral("ALTER CHARACTER SET WIN1250 SET DEFAULT COLLATION WIN_CZ")};
    for (int i = 0; i < tabulky.size(); ++i) {
        kroky << tvorba[i] << VytvorGenerator(tabulky[i]) << VytvorTrigger(tabulky[i]);
        // This row needs the table verze together with its sequence and trigger, since the INSERT
        // leaves id_verze to be filled in.
        if (i == 0)
            kroky << QStringLiteral("INSERT INTO verze (verze, datum) VALUES (2, :PDatum)");
    }
    for (const auto& index : IndexyVerze3())
        kroky << index.second;
    kroky << QStringLiteral("INSERT INTO verze (verze, datum) VALUES (3, :PDatum)");
    for (const auto& sloupec : SloupceVerze4())
        kroky << sloupec.second;
    kroky << QStringLiteral("INSERT INTO verze (verze, datum) VALUES (4, :PDatum)");
    for (const auto& objekt : ObjektyVerze5())
        kroky << objekt.second;
    // Has to remain the last statement: Vytvor attaches the history's first record to the last
    // step, and the table historie exists by then.
    kroky << QStringLiteral("INSERT INTO verze (verze, datum) VALUES (5, :PDatum)");
    return kroky;
}

namespace Schema {

namespace {

// The first value of the single-row SELECT `sql`; the query is closed whatever happens.
QVariant Hodnota(const QString& sql, const TParametryDotazu& parametry, const QString& pole) {
    // The callers pass an aggregate without GROUP BY, which gives one row even when nothing
    // matches, so the field is read without testing for the end.
    TDotaz dotaz;
    try {
        dotaz.Nastav({sql}, parametry);
        dotaz.Otevri();
        const QVariant hodnota = dotaz.Pole(pole);
        dotaz.Zavri();
        return hodnota;
    } catch (const EChyba&) {
        dotaz.Zavri();
        throw;
    }
}

// Has no `hotovo`, so ProvedKroky runs it even when the steps before it were all skipped as done.
// That is how an interrupted upgrade gets its version row in the end. The identifier is left to
// the table's trigger.
TKrok ZapisVerze(int verze) {
    return {nullptr,
            QStringLiteral("INSERT INTO verze (verze, datum) VALUES (:PVer, :PDat)"),
            {{QStringLiteral("PVer"), verze}, {QStringLiteral("PDat"), QDate::currentDate()}}};
}

} // namespace

// Columns added by an upgrade (poznamka, norma_dolni) and the table historie are not listed, so a
// database still at an older version can match too.
QList<QPair<QString, QString>> KlicoveSloupce() {
    return {{QStringLiteral("VERZE"), QStringLiteral("ID_VERZE")},
            {QStringLiteral("VERZE"), QStringLiteral("VERZE")},
            {QStringLiteral("OSOBA"), QStringLiteral("ID_OSOBA")},
            {QStringLiteral("KARTA"), QStringLiteral("ID_KARTA")},
            {QStringLiteral("MERENI"), QStringLiteral("ID_MERENI")},
            {QStringLiteral("MERENI"), QStringLiteral("ID_OSOBA")},
            {QStringLiteral("POLOZKA"), QStringLiteral("ID_POLOZKA")},
            {QStringLiteral("POLOZKA"), QStringLiteral("ID_KARTA")},
            {QStringLiteral("HODNOTA"), QStringLiteral("ID_HODNOTA")},
            {QStringLiteral("HODNOTA"), QStringLiteral("ID_MERENI")},
            {QStringLiteral("HODNOTA"), QStringLiteral("ID_POLOZKA")}};
}

int Verze() {
    // NULL of an empty table reads as 0
    return Hodnota(QStringLiteral("SELECT max(verze) as verze FROM verze"), {}, QStringLiteral("verze"))
        .toInt();
}

// The names are compared exactly. A name given in lower case would count as missing, and the
// upgrade step that asks would run its ALTER TABLE on a column already there and fail.
bool SloupecExistuje(const QString& tabulka, const QString& sloupec) {
    return Hodnota(QStringLiteral("SELECT count(*) AS pocet FROM RDB$RELATION_FIELDS "
                                  "WHERE RDB$RELATION_NAME = :PTabulka AND RDB$FIELD_NAME = :PSloupec"),
                   {{QStringLiteral("PTabulka"), tabulka}, {QStringLiteral("PSloupec"), sloupec}},
                   QStringLiteral("pocet"))
               .toInt() > 0;
}

bool IndexExistuje(const QString& jmeno) {
    return Hodnota(QStringLiteral("SELECT count(*) AS pocet FROM RDB$INDICES WHERE RDB$INDEX_NAME = :PIndex"),
                   {{QStringLiteral("PIndex"), jmeno}}, QStringLiteral("pocet"))
               .toInt() > 0;
}

void Vytvor() {
    QList<TKrok> kroky;
    for (const QString& sql : KrokyVytvoreni()) {
        TParametryDotazu parametry;
        // The statements that record a version are recognised by their text; the others get no
        // parameters.
        if (sql.contains(QLatin1String(":PDatum")))
            parametry.append({QStringLiteral("PDatum"), QDate::currentDate()});
        // No step has a check for work already done, so this works on an empty database only:
        // CREATE TABLE fails when the table exists.
        kroky.append({nullptr, sql, parametry});
    }
    // The row of the last version comes with the history's first record.
    kroky.last().predtim = [] {
        Historie::Zapis({Historie::Druh::VytvoreniDatabaze,
                         QVariant(),
                         QStringLiteral("Vytvoření databáze verze %1").arg(VerzeSchematu),
                         {},
                         {{QStringLiteral("verze"), VerzeSchematu}}});
    };
    // One counter runs through both calls. KrokyVytvoreni gives 42 statements, so a failure in the
    // first step of KrokyVerze6 is reported as step 43. The second list must not be built earlier,
    // because KrokyVerze6 reads the existing tables from the database while it is being put
    // together.
    int krok = 0;
    ProvedKroky(kroky, krok);
    // The grants cover the tables just made.
    ProvedKroky(KrokyVerze6(), krok);
}

QList<TKrok> KrokyVerze2() {
    // Step 1 counts as done when the column is there already, so an upgrade whose step 2 failed
    // completes at the next start.
    return {{[] { return SloupecExistuje(QStringLiteral("MERENI"), QStringLiteral("POZNAMKA")); },
             QStringLiteral("ALTER TABLE mereni ADD poznamka varchar(120)"),
             {}},
            ZapisVerze(2)};
}

QList<TKrok> KrokyVerze3() {
    // The indexes of the overview's, the import's and the deletes' look-ups; one made by an
    // earlier, interrupted upgrade counts as done.
    QList<TKrok> kroky;
    for (const auto& index : IndexyVerze3()) {
        // Captured by value: the check runs in ProvedKroky, when this loop and its list are gone.
        const QString jmeno = index.first;
        kroky.append({[jmeno] { return IndexExistuje(jmeno); }, index.second, {}});
    }
    kroky.append(ZapisVerze(3));
    return kroky;
}

QList<TKrok> KrokyVerze4() {
    // A column added by an earlier, interrupted upgrade counts as done.
    QList<TKrok> kroky;
    for (const auto& sloupec : SloupceVerze4()) {
        const QString jmeno = sloupec.first;
        kroky.append(
            {[jmeno] { return SloupecExistuje(QStringLiteral("HODNOTA"), jmeno); }, sloupec.second, {}});
    }
    kroky.append(ZapisVerze(4));
    return kroky;
}

namespace {
// "KIND:NAME" of ObjektyVerze5.
bool ObjektExistuje(const QString& druhAJmeno) {
    // "TRIGGER:HISTORIE_OSOBA" splits into the kind TRIGGER and the name HISTORIE_OSOBA.
    const QString druh = druhAJmeno.section(QLatin1Char(':'), 0, 0);
    const QString jmeno = druhAJmeno.section(QLatin1Char(':'), 1);
    if (druh == QLatin1String("INDEX"))
        return IndexExistuje(jmeno);
    // A kind not named here is looked up among the triggers, so a new kind in ObjektyVerze5 needs
    // a branch of its own.
    const QString sql =
        druh == QLatin1String("RELATION")
            ? QStringLiteral("SELECT count(*) AS pocet FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :PJmeno")
        : druh == QLatin1String("GENERATOR")
            ? QStringLiteral(
                  "SELECT count(*) AS pocet FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :PJmeno")
        : druh == QLatin1String("EXCEPTION")
            ? QStringLiteral(
                  "SELECT count(*) AS pocet FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = :PJmeno")
            : QStringLiteral("SELECT count(*) AS pocet FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :PJmeno");
    return Hodnota(sql, {{QStringLiteral("PJmeno"), jmeno}}, QStringLiteral("pocet")).toInt() > 0;
}
} // namespace

QList<TKrok> KrokyVerze5() {
    // An object made by an earlier, interrupted upgrade counts as done.
    QList<TKrok> kroky;
    for (const auto& objekt : ObjektyVerze5()) {
        const QString jmeno = objekt.first;
        kroky.append({[jmeno] { return ObjektExistuje(jmeno); }, objekt.second, {}});
    }
    // The record needs the table historie, which the steps above have made by now. It shares the
    // transaction of the version row, so a failure takes both back.
    TKrok zapis = ZapisVerze(5);
    zapis.predtim = [] {
        Historie::Zapis({Historie::Druh::PovyseniDatabaze,
                         QVariant(),
                         QStringLiteral("Povýšení databáze na verzi 5"),
                         {},
                         {{QStringLiteral("verze"), 5}}});
    };
    kroky.append(zapis);
    return kroky;
}

QList<TKrok> KrokyVerze6() {
    QList<TKrok> kroky;
    // The role and grant statements are worked out by querying the database right here, so an
    // EChyba from those queries leaves this function directly, without a step number. Roles come
    // before grants, as a grant to a missing role fails.
    if (Databaze::JeNaServeru(Databaze::Parametry().Cesta)) {
        // A role made by an earlier, interrupted upgrade is not made again; a grant given again
        // changes nothing.
        for (const QString& sql : Ucty::ChybejiciRole())
            kroky.append({nullptr, sql, {}});
        for (const QString& sql : Ucty::PravaRoli())
            kroky.append({nullptr, sql, {}});
    }
    kroky.append(ZapisVerze(6));
    return kroky;
}

void ProvedKroky(const QList<TKrok>& kroky, int& krok) {
    for (const TKrok& k : kroky) {
        // Counted before the check, so a skipped step keeps its number: when the first step is
        // done already and the second fails, the error says 2.
        ++krok;
        TDotaz dotaz;
        try {
            // Inside the try block, so a failing check is reported with the step's number as well.
            if (k.hotovo && k.hotovo())
                continue;
            // Not committed by itself: the statement below commits it, or the rollback in the
            // handler undoes it.
            if (k.predtim)
                k.predtim();
            Databaze::ProvedZmenu(dotaz, {k.sql}, k.parametry);
        } catch (const EChyba& chyba) {
            // The query is closed before the rollback ends its transaction. The exception then
            // leaves the loop, so no later step runs on top of a failed one.
            dotaz.Zavri();
            Databaze::Rollback();
            throw EKrok(krok, chyba);
        }
    }
}

} // namespace Schema
