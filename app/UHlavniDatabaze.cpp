// Main window: creating the database and reading its schema version.
#include "UHlavni.h"
#include "VytvoreniDB.h"
#include "Zpravy.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>

QString TFormHlavni::VytvorGenerator(const QString& tabulka) {
    return QStringLiteral("CREATE SEQUENCE %1").arg(tabulka);
}

QString TFormHlavni::VytvorTrigger(const QString& tabulka) {
    return QStringLiteral(
               "CREATE TRIGGER %1 FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN IF (NEW.id_%1 IS "
               "NULL) THEN NEW.id_%1 = GEN_ID(%1,1); END")
        .arg(tabulka);
}

namespace {
bool ServerovaDatabazeOdpovida() {
    try {
        Databaze::Pripoj();
        return true;
    } catch (const EChyba&) {
        return false;
    }
}
} // namespace

void TFormHlavni::actDatabaze_VytvoreniExecute() {
    NastavDatabazi();
    const Databaze::TParametry parametry = Databaze::Parametry();

    // 1. An existing database is deleted only after the user agreed. A database on a server is
    // there when it answers, and only the engine can delete it.
    const bool naServeru = Databaze::JeNaServeru(parametry.Cesta);
    if (naServeru ? ServerovaDatabazeOdpovida() : QFile::exists(parametry.Cesta)) {
        if (!Zpravy::Otazka(this, QStringLiteral("Opravdu chcete vymazat a vytvořit prázdnou databázi?")))
            return;
        ZavriVsechnaOkna();
        QPom1.Zavri();
        Databaze::Odpoj();
        try {
            if (naServeru) {
                SmazDatabazi(parametry.Cesta, parametry.Uzivatel, parametry.Heslo);
            } else {
                QFile soubor(parametry.Cesta);
                if (!soubor.remove())
                    throw EChyba(soubor.errorString(), int(soubor.error()));
            }
        } catch (const EChyba& chyba) {
            Zpravy::Upozorneni(this, QStringLiteral("Nepodařilo se vymazat původní databázi."));
            Zpravy::ChybaDetail(this, chyba);
            return;
        }
    }

    // 2. The creation's own outcome is not examined: when it failed, the first step fails and
    // reports why.
    Databaze::Odpoj();
    try {
        VytvorSouborDatabaze(parametry.Cesta, parametry.Uzivatel, parametry.Heslo);
    } catch (const EChyba&) {
    }

    // 3.
    QInsUpd1.Zavri();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // 4. Each step is committed before the next one begins.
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

    for (int krok = 1; krok <= kroky.size(); ++krok) {
        try {
            QInsUpd1.SQL = {kroky.at(krok - 1)};
            QInsUpd1.VymazParametry();
            if (krok == 5)
                QInsUpd1.NastavParam(QStringLiteral("PDatum"), QDate::currentDate());
            QInsUpd1.Proved();
            Databaze::Commit();
        } catch (const EChyba& chyba) {
            Databaze::Rollback();
            Zpravy::ObnovKurzor();
            Zpravy::Upozorneni(this, QStringLiteral("Nepořadilo se krok: %1").arg(krok));
            Zpravy::ChybaDetail(this, chyba);
            return;
        }
    }

    // 5.
    Zpravy::ObnovKurzor();
    Zpravy::Informace(this, QStringLiteral("Databáze úspěšně vytvořena."));
}

int TFormHlavni::VerzeDB() {
    int vysledek = -1;
    try {
        QPom1.Zavri();
        QPom1.SQL = {QStringLiteral("SELECT max(verze) as verze FROM verze")};
        QPom1.VymazParametry();
        QPom1.Otevri();
        vysledek = QPom1.Pole(QStringLiteral("verze")).toInt(); // NULL of an empty table reads as 0
        QPom1.Zavri();
    } catch (const EChyba& chyba) {
        QPom1.Zavri();
        Zpravy::Upozorneni(this, QStringLiteral("Nepořadilo se zjistit verzi databáze."));
        Zpravy::ChybaDetail(this, chyba);
        vysledek = -1;
    }
    return vysledek;
}

void TFormHlavni::KontrolaVerze() {
    // Only version 2 has an upgrade step; a version that cannot be read counts as older.
    if (VerzeDB() < 2)
        PovyseniNaVerzi2();
    sb1Panel(1)->setText(QStringLiteral("v. DB: %1").arg(VerzeDB()));
}
