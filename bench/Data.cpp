/*
 * Generates the benchmark's data by formulas on page, row, person and measurement numbers, so runs
 * with the same sizes get the same data, apart from the current year in the big database's dates.
 * The report pages, the CSV and the import's register take names and values from the same small
 * functions, which keeps them matching. For the big database the cards and items must be stored
 * before the persons, because each measurement gets its values from the items already there. The
 * index functions read the engine's system tables. Database errors end the process through
 * Selhani, so callers get no error back.
 */
#include "Data.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <algorithm>
#include <cstdio>
#include <ibase.h>

namespace Data {

// The number is padded to two digits, so 7 gives "Karta 07"; from 100 on the name just grows
// wider.
QString NazevKarty(int karta) {
    return QStringLiteral("Karta %1").arg(karta, 2, 10, QLatin1Char('0'));
}

QString NazevPolozky(int polozka) {
    return QStringLiteral("Položka %1").arg(polozka, 2, 10, QLatin1Char('0'));
}

// The remainder keeps values within 1.00 to 9.99, inside the limits 1 and 10 that the pages, the
// CSV and the register state. Page 1, row 1 gives 148 % 900, hence 2.48.
double HodnotaImportu(int stranka, int radek) {
    return 1.0 + double((stranka * 131 + radek * 17) % 900) / 100.0;
}

// Rounds up, so that at least HodnotCsv values come out: 40 pages of 50 rows give 2000 values per
// measurement and 50 measurements, while 40 pages of 30 rows give 84 measurements with 100,800
// values. Both sizes must be above zero.
int MereniCsv(const TVelikosti& v) {
    const int naMereni = v.stranek * v.radku;
    return (HodnotCsv + naMereni - 1) / naMereni;
}

// Counts minutes from midnight, so measurement 75 is at 01:15. QTime wraps after a day, which
// keeps the times distinct only up to 1440 measurements.
QTime CasCsv(int mereni) {
    return QTime(0, 0).addSecs(60 * mereni);
}

// The values do not depend on the measurement, so every measurement repeats the same rows and
// differs only in its time.
QByteArray CsvImportu(const TVelikosti& v) {
    const QLocale mistni(QLocale::Czech, QLocale::Czechia);
    QString text = QStringLiteral("Osoba;Datum;Čas;Karta;Položka;Hodnota;Dolní mez;Horní mez\n");
    // One day after the pages' date, so the CSV's measurements never share a date with the page
    // import.
    const QString datum = DatumImportu.addDays(1).toString(QStringLiteral("dd.MM.yyyy"));
    for (int m = 0; m < MereniCsv(v); ++m) {
        const QString cas = CasCsv(m).toString(QStringLiteral("hh:mm"));
        for (int p = 1; p <= v.stranek; ++p)
            for (int r = 1; r <= v.radku; ++r)
                text += QStringLiteral("%1;%2;%3;%4;%5;%6;1;10\n")
                            .arg(OsobaImportu, datum, cas, NazevKarty(p), NazevPolozky(r),
                                 mistni.toString(HodnotaImportu(p, r), 'f', 2));
    }
    return text.toUtf8();
}

// All placeholders are filled by one call of arg, so a percent sign inside the inserted rows would
// not be taken for another placeholder.
QByteArray StrankaImportu(int stranka, int radku) {
    // The pages' program writes Czech numbers whatever the system's settings, and the import reads them so.
    const QLocale mistni(QLocale::Czech, QLocale::Czechia);
    QString radky;
    for (int r = 1; r <= radku; ++r)
        radky += QStringLiteral("<TR class=rw><TD class=td align=middle>%1</TD><TD class=td align=middle>1 - "
                                "10</TD><TD class=td align=middle>%2</TD></TR>")
                     .arg(NazevPolozky(r), mistni.toString(HodnotaImportu(stranka, r), 'f', 2));
    const QString text =
        QStringLiteral("<html><head><title>Test</title></head><body>\n"
                       "<p><font size=5>%1</font></p><table><tr><td width=30%>Jméno: %2</td><td "
                       "align=right>Čas testu: %3 %4</td></tr></table>\n"
                       "<p><STRONG>Aktuální testované výsledky</STRONG></p><table><TR class=hl><TD "
                       "class=th><STRONG>Testované polo&#382;ky</STRONG></TD><TD class=th>Rozsah</TD><TD "
                       "class=th>Hodnota</TD></TR>%5</table>\n</body></html>\n")
            .arg(NazevKarty(stranka), OsobaImportu, DatumImportu.toString(QStringLiteral("dd.MM.yyyy")),
                 CasImportu.toString(QStringLiteral("hh:mm")), radky);
    QStringEncoder kodovani("windows-1250");
    return kodovani.encode(text);
}

namespace {

// Cards `karet` with `polozek` items each, in one transaction.
void PridejKarty(QSqlDatabase& db, int karet, int polozek) {
    // One transaction for all the cards spares a commit per row; a failure on the way ends the
    // process before the commit, and nothing of it is stored.
    db.transaction();
    QSqlQuery karta(db);
    HolePriprav(karta, QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES (?, 'A')"));
    QSqlQuery polozka(db);
    HolePriprav(polozka,
                QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                               "VALUES (?, ?, 1, 10, 'A')"));
    for (int k = 1; k <= karet; ++k) {
        karta.bindValue(0, NazevKarty(k));
        HoleProved(karta);
        // A step of 0 reads the generator without advancing it. This relies on the card's insert
        // having drawn its key from that generator, so it must run before another card is
        // inserted.
        const qint64 idKarty = HoleCislo(db, QStringLiteral("SELECT GEN_ID(karta, 0) FROM RDB$DATABASE"));
        for (int p = 1; p <= polozek; ++p) {
            polozka.bindValue(0, idKarty);
            // Item names start again from 1 in each card; only the card's id tells equal names
            // apart.
            polozka.bindValue(1, NazevPolozky(p));
            HoleProved(polozka);
        }
    }
    if (!db.commit())
        Selhani(QStringLiteral("commit: ") + db.lastError().text());
}

} // namespace

// The setting is changed by the act of attaching with this parameter, so the function attaches and
// detaches at once without running a statement. The database file must already exist.
void VynuceneZapisy(const QString& soubor, bool zapnout) {
    // The Qt driver cannot pass this attachment parameter; the client API can.
    QByteArray dpb(1, char(isc_dpb_version1));
    const QByteArray uzivatel("SYSDBA");
    // After the version byte each parameter is a tag, a one-byte length and the value: here the
    // length is 6, and the switch below has length 1 and the value 1 or 0.
    dpb += char(isc_dpb_user_name);
    dpb += char(uzivatel.size());
    dpb += uzivatel;
    dpb += char(isc_dpb_force_write);
    dpb += char(1);
    dpb += char(zapnout ? 1 : 0);
    const QByteArray cesta = soubor.toUtf8();
    ISC_STATUS_ARRAY stav;
    // The client library requires a zero handle before attaching.
    isc_db_handle db = 0;
    if (isc_attach_database(stav, short(cesta.size()), cesta.constData(), &db, short(dpb.size()),
                            dpb.constData()))
        Selhani(QStringLiteral("forced writes of %1: error %2").arg(soubor).arg(isc_sqlcode(stav)));
    isc_detach_database(stav, &db);
}

// The person is stored before PridejKarty opens its transaction, so that insert commits on its
// own. One card per page and one item per row give the names that StrankaImportu and CsvImportu
// write.
void PripravRegistrImportu(QSqlDatabase& db, const TVelikosti& v) {
    QSqlQuery osoba(db);
    HolePriprav(osoba, QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES (?, 'A')"));
    osoba.bindValue(0, OsobaImportu);
    HoleProved(osoba);
    PridejKarty(db, v.stranek, v.radku);
}

void PripravKartyVelke(QSqlDatabase& db, const TVelikosti& v) {
    PridejKarty(db, v.karet, v.polozekNaKartu);
}

// In the block, person 30 and measurement 2 fall 60 + 2 days after 1 January. With ten
// measurements the offset is at most 270 + 27 days, so it does not wrap at 365. Times run from
// 08:00 to 17:59. Without stored items the measurements would be left without values.
void PridejOsoby(QSqlDatabase& db, int od, int pocet, const TVelikosti& v) {
    constexpr int Davka = 250;
    const int rok = QDate::currentDate().year();
    // Ten measurements a month apart; the values spread over 0 .. 199.99.
    const QString blok = QStringLiteral(
        "EXECUTE BLOCK AS\n"
        "DECLARE p INTEGER; DECLARE m INTEGER; DECLARE id_o INTEGER; DECLARE id_m INTEGER;\n"
        "DECLARE id_p INTEGER;\n"
        "BEGIN\n"
        "  p = %1;\n"
        "  WHILE (p < %2) DO\n"
        "  BEGIN\n"
        "    INSERT INTO osoba (jmeno, aktivni) VALUES ('Osoba ' || LPAD(:p, 6, '0'), 'A')\n"
        "      RETURNING id_osoba INTO :id_o;\n"
        "    m = 0;\n"
        "    WHILE (m < %3) DO\n"
        "    BEGIN\n"
        "      INSERT INTO mereni (id_osoba, datum, cas, poznamka) VALUES (:id_o,\n"
        "        DATEADD(MOD(:m * 30 + MOD(:p, 28), 365) DAY TO DATE '%4-01-01'),\n"
        "        DATEADD(MOD(:p * 7 + :m * 13, 600) MINUTE TO TIME '08:00:00'), '')\n"
        "        RETURNING id_mereni INTO :id_m;\n"
        "      FOR SELECT id_polozka FROM polozka ORDER BY id_polozka INTO :id_p DO\n"
        "        INSERT INTO hodnota (id_mereni, id_polozka, hodnota)\n"
        "          VALUES (:id_m, :id_p, MOD(:p * 7919 + :m * 104729 + :id_p * 31, 20000) / 100.0000);\n"
        "      m = m + 1;\n"
        "    END\n"
        "    p = p + 1;\n"
        "  END\n"
        "END");
    for (int zacatek = od; zacatek < od + pocet; zacatek += Davka) {
        // The end is exclusive, as in the block's WHILE. For od 1 and pocet 600 the batches are 1
        // to 250, 251 to 500 and 501 to 600.
        const int konec = std::min(zacatek + Davka, od + pocet);
        db.transaction();
        // The block is executed as plain text, not prepared through QSqlQuery, so Qt does not take
        // its :p and :m variables for placeholders to bind.
        HoleProved(db, blok.arg(zacatek).arg(konec).arg(v.mereniNaOsobu).arg(rok));
        if (!db.commit())
            Selhani(QStringLiteral("commit: ") + db.lastError().text());
        std::fprintf(stderr, "  persons %d..%d stored\n", zacatek, konec - 1);
    }
}

// The query gives one row per index column, ordered by table, index and position, so the columns
// of an index are adjacent and in key order.
QStringList Indexy(QSqlDatabase& db) {
    QSqlQuery q(db);
    const QString sql =
        QStringLiteral("SELECT TRIM(i.RDB$RELATION_NAME), TRIM(i.RDB$INDEX_NAME), TRIM(s.RDB$FIELD_NAME) "
                       "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                       "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0 "
                       "ORDER BY 1, 2, s.RDB$FIELD_POSITION");
    if (!q.exec(sql))
        Selhani(QStringLiteral("index list: ") + q.lastError().text());
    QStringList indexy;
    QString index;
    QStringList sloupce;
    QString tabulka;
    // Closes the index collected so far; the name is empty only before the first row, when there
    // is nothing to close.
    auto dokonci = [&] {
        if (!index.isEmpty())
            indexy << QStringLiteral("%1(%2)").arg(tabulka, sloupce.join(QStringLiteral(", ")));
    };
    while (q.next()) {
        if (q.value(1).toString() != index) {
            dokonci();
            tabulka = q.value(0).toString();
            index = q.value(1).toString();
            sloupce.clear();
        }
        sloupce << q.value(2).toString();
    }
    // The last index has no following row to close it; with no indexes at all this adds nothing.
    dokonci();
    return indexy;
}

// Indexes that back a constraint are left out by the query. The selectivity is that of the whole
// index, about one divided by the number of distinct keys: ten distinct keys give 0.1, and lower
// is better.
QStringList Statistiky(QSqlDatabase& db) {
    QSqlQuery q(db);
    const QString sql = QStringLiteral(
        "SELECT TRIM(i.RDB$RELATION_NAME), TRIM(i.RDB$INDEX_NAME), TRIM(s.RDB$FIELD_NAME), i.RDB$STATISTICS "
        "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND i.RDB$FOREIGN_KEY IS NULL AND NOT EXISTS (SELECT 1 "
        "FROM RDB$RELATION_CONSTRAINTS c WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME) "
        "ORDER BY 1, 2, s.RDB$FIELD_POSITION");
    if (!q.exec(sql))
        Selhani(QStringLiteral("index statistics: ") + q.lastError().text());
    QStringList vysledek;
    QString index;
    while (q.next()) {
        if (q.value(1).toString() == index)
            continue; // the first column names the index
        index = q.value(1).toString();
        vysledek << QStringLiteral("%1(%2)=%3")
                        .arg(q.value(0).toString(), q.value(2).toString())
                        .arg(q.value(3).toDouble(), 0, 'g', 3);
    }
    return vysledek;
}

// Running it again creates nothing more, since the indexes of the first run are then found, but
// the statistics are recomputed each time.
QStringList DoplnIndexy(QSqlDatabase& db) {
    const QStringList existujici = Indexy(db);
    QStringList vytvorene;
    for (const TIndex& ix : PotrebneIndexy) {
        const QString tabulka = QLatin1String(ix.tabulka);
        const QString sloupec = QLatin1String(ix.sloupec);
        bool je = false;
        // Only a leading column counts. The comma or bracket after the name keeps a longer column
        // name with the same beginning from matching. The comparison is case-sensitive, so the
        // table of needed indexes has to use the engine's upper-case names.
        for (const QString& e : existujici)
            je = je || e.startsWith(QStringLiteral("%1(%2,").arg(tabulka, sloupec)) ||
                 e == QStringLiteral("%1(%2)").arg(tabulka, sloupec);
        if (je)
            continue;
        HoleProved(db, QStringLiteral("CREATE INDEX bench_%1_%2 ON %1 (%2)").arg(tabulka, sloupec));
        vytvorene << QStringLiteral("%1(%2)").arg(tabulka, sloupec);
    }
    // The names are read after the creation above, so the new indexes are included, and collected
    // first so that no statement changes statistics while the list is being read.
    QStringList jmena;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        Selhani(QStringLiteral("index names: ") + q.lastError().text());
    while (q.next())
        jmena << q.value(0).toString();
    // Quoted, because the name must be taken exactly as the system table holds it.
    for (const QString& jmeno : std::as_const(jmena))
        HoleProved(db, QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(jmeno));
    return vytvorene;
}

} // namespace Data
