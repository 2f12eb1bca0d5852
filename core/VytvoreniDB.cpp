#include "VytvoreniDB.h"
#include "Chyba.h"
#include "KlientFB.h"

#include <QSqlQuery>

#include <ibase.h>
#include <utility>

QString SqlRetezec(const QString& text) {
    QString vnitrek = text;
    vnitrek.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + vnitrek + QLatin1Char('\'');
}

namespace {

EChyba ChybaFirebirdu(const ISC_STATUS* stav) {
    const QString text = KlientFB::TextyChyby(stav).join(QLatin1Char(' '));
    return EChyba(text.isEmpty() ? QStringLiteral("Databázi se nepodařilo vytvořit.") : text,
                  int(isc_sqlcode(stav)));
}

} // namespace

void VytvorSouborDatabaze(const QString& cesta, const QString& uzivatel, const QString& heslo) {
    const QString prikaz = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 4096 "
                                          "DEFAULT CHARACTER SET WIN1250 COLLATION WIN1250")
                               .arg(SqlRetezec(cesta), SqlRetezec(uzivatel), SqlRetezec(heslo));
    const QByteArray text = prikaz.toUtf8();
    ISC_STATUS_ARRAY stav;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(stav, &db, &tr, 0, text.constData(), SQL_DIALECT_V6, nullptr))
        throw ChybaFirebirdu(stav);
    isc_detach_database(stav, &db);
}

void SmazDatabazi(const QString& cesta, const QString& uzivatel, const QString& heslo) {
    const QByteArray dpb = ParametryPripojeni(uzivatel, heslo);
    const QByteArray soubor = cesta.toUtf8();
    ISC_STATUS_ARRAY stav;
    isc_db_handle db = 0;
    if (isc_attach_database(stav, short(soubor.size()), soubor.constData(), &db, short(dpb.size()),
                            dpb.constData()))
        throw ChybaFirebirdu(stav);
    if (isc_drop_database(stav, &db)) {
        const EChyba chyba = ChybaFirebirdu(stav);
        isc_detach_database(stav, &db);
        throw chyba;
    }
}

QString VytvorGenerator(const QString& tabulka) {
    return QStringLiteral("CREATE SEQUENCE %1").arg(tabulka);
}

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

QByteArray ParametryPripojeni(const QString& uzivatel, const QString& heslo) {
    QByteArray dpb(1, char(isc_dpb_version1));
    for (const auto& [znacka, hodnota] :
         {std::pair{isc_dpb_user_name, uzivatel.toUtf8()}, std::pair{isc_dpb_password, heslo.toUtf8()}}) {
        dpb += char(znacka);
        dpb += char(qMin(hodnota.size(), qsizetype(255)));
        dpb += hodnota.left(255);
    }
    return dpb;
}

QStringList SpoctiNespocitaneIndexy(QSqlDatabase db) {
    QStringList spocitane;
    if (!db.transaction())
        return spocitane;
    for (const auto& index : IndexyVerze3()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The names are the program's own constants, not input.
        q.prepare(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$STATISTICS FROM RDB$INDICES "
                                 "WHERE RDB$INDEX_NAME = ?"));
        q.addBindValue(index.first);
        if (!q.exec() || !q.next() || q.value(1).toDouble() != 0)
            continue;
        const QString tabulka = q.value(0).toString();
        q.finish();
        if (!q.exec(QStringLiteral("SELECT FIRST 1 1 FROM %1").arg(tabulka)) || !q.next())
            continue;
        q.finish();
        if (q.exec(QStringLiteral("SET STATISTICS INDEX %1").arg(index.first)))
            spocitane << index.first;
    }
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
    QStringList kroky = {QStringLiteral("ALTER CHARACTER SET WIN1250 SET DEFAULT COLLATION WIN_CZ")};
    for (int i = 0; i < tabulky.size(); ++i) {
        kroky << tvorba[i] << VytvorGenerator(tabulky[i]) << VytvorTrigger(tabulky[i]);
        if (i == 0)
            kroky << QStringLiteral("INSERT INTO verze (verze, datum) VALUES (2, :PDatum)");
    }
    for (const auto& index : IndexyVerze3())
        kroky << index.second;
    kroky << QStringLiteral("INSERT INTO verze (verze, datum) VALUES (3, :PDatum)");
    return kroky;
}
