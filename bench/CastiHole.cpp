// The bare programs: plain Qt SQL on the same embedded engine (and a plain Qt window), doing the
// work the program does without any of its code. They also build the data the program works on.
#include "Casti.h"
#include "Data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVector>

namespace {

// Opens an explicit transaction, so that the statements up to Potvrd() are committed together and
// not one by one.
void Zacni(QSqlDatabase& db) {
    if (!db.transaction())
        Selhani(QStringLiteral("transaction: ") + db.lastError().text());
}

void Potvrd(QSqlDatabase& db) {
    if (!db.commit())
        Selhani(QStringLiteral("commit: ") + db.lastError().text());
}

void Kopiruj(const QString& zdroj, const QString& cil) {
    // QFile::copy does not overwrite, so an older copy has to go first.
    QFile::remove(cil);
    if (!QFile::copy(zdroj, cil))
        Selhani(QStringLiteral("cannot copy %1 to %2").arg(zdroj, cil));
    // The copy takes over the permissions of its source; a read-only template would otherwise give
    // a database that cannot be written.
    QFile::setPermissions(cil, QFile::ReadOwner | QFile::WriteOwner);
}

// Runs `f` on a bare connection to `soubor` that is gone afterwards.
template <class F> void SeSpojenim(const QString& soubor, F f) {
    // The connection is named after the file, so two files with the same base name must not be
    // open through here at the same time.
    const QString jmeno = QStringLiteral("holy-") + QFileInfo(soubor).baseName();
    {
        // The inner block destroys the connection object before removeDatabase(), which requires
        // that nothing uses the connection any more. For the same reason `f` must not keep a query
        // or a copy of `db` beyond its own run.
        QSqlDatabase db = HoleSpojeni(soubor, jmeno);
        f(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(jmeno);
}

// Reads every row of a prepared and executed look-up, every column, as a grid or a chart would.
int Precti(QSqlQuery& q, int sloupcu) {
    // `sloupcu` has to match the column list of the statement, as the query itself is not asked
    // for it.
    int radku = 0;
    while (q.next()) {
        for (int i = 0; i < sloupcu; ++i)
            (void)q.value(i);
        ++radku;
    }
    return radku;
}

// The overview's three statements, with positional parameters.
// The items list with each item's count of the person's out-of-range values in the period.
const QString SqlPolozky = QStringLiteral(
    "SELECT kartanazev, polozkanazev, id_polozka, dolni_mez, horni_mez, SUM(mimo) AS mimo_normu FROM ("
    "SELECT K.nazev as kartanazev, P.nazev as polozkanazev, P.id_polozka, P.dolni_mez, P.horni_mez, 0 AS "
    "mimo FROM karta K, polozka P WHERE P.id_karta = K.id_karta AND K.aktivni = 'A' AND P.aktivni = 'A' "
    "UNION ALL SELECT K.nazev, P.nazev, P.id_polozka, P.dolni_mez, P.horni_mez, 1 FROM mereni M JOIN "
    "hodnota H ON H.id_mereni = M.id_mereni JOIN polozka P ON P.id_polozka = H.id_polozka JOIN karta K ON "
    "K.id_karta = P.id_karta WHERE M.id_osoba = ? AND M.datum >= ? AND M.datum <= ? AND K.aktivni = 'A' "
    "AND P.aktivni = 'A' AND (P.dolni_mez <> 0 OR P.horni_mez <> 0) AND (H.hodnota < P.dolni_mez OR "
    "H.hodnota > P.horni_mez)) X GROUP BY kartanazev, polozkanazev, id_polozka, dolni_mez, horni_mez "
    "ORDER BY kartanazev, polozkanazev");
// The grid's rows, newest first: eight columns. The parameters are item, person, first day, last
// day, in the same order as in SqlVyvoj, so that one loop can bind both.
const QString SqlHodnoty = QStringLiteral(
    "SELECT M.id_mereni, datum, cas, H.hodnota, H.id_hodnota, M.poznamka, P.dolni_mez, P.horni_mez FROM "
    "mereni M, hodnota H, polozka P WHERE M.id_mereni = H.id_mereni AND H.id_polozka = ? AND P.id_polozka "
    "= H.id_polozka AND M.id_osoba = ? AND M.datum >= ? AND M.datum <= ? ORDER BY datum desc, cas desc, "
    "H.hodnota");
// The chart's rows, oldest first: three columns.
const QString SqlVyvoj =
    QStringLiteral("SELECT M.datum, H.hodnota, O.jmeno FROM karta K, polozka P, hodnota H, mereni M, osoba O "
                   "WHERE H.id_mereni = M.id_mereni AND H.id_polozka = P.id_polozka AND P.id_karta = "
                   "K.id_karta AND P.id_polozka = ? AND M.id_osoba = O.id_osoba AND M.id_osoba = ? AND "
                   "datum >= ? AND datum <= ? ORDER BY M.datum, M.cas, H.hodnota");
// The identifier comes first in the row; the order by name decides which person counts as the
// first one in PrehledHoly().
const QString SqlOsoby =
    QStringLiteral("SELECT id_osoba, jmeno FROM osoba WHERE aktivni = 'A' ORDER BY jmeno");
const QString SqlKarty =
    QStringLiteral("SELECT id_karta, nazev FROM karta WHERE aktivni = 'A' ORDER BY nazev");

} // namespace

void DataImportuHole(const TSlozky& s, const TVelikosti& v) {
    // Starting from a fresh copy of the template keeps values of an earlier run out of the counts.
    Kopiruj(s.Sablona(), s.DatabazeImportu());
    SeSpojenim(s.DatabazeImportu(), [&](QSqlDatabase& db) { Data::PripravRegistrImportu(db, v); });
}

void DataVelkeHole(const TSlozky& s, const TVelikosti& v) {
    Kopiruj(s.Sablona(), s.VelkaDatabaze());
    // Loaded without waiting for the disk at every page; the program's setting is back afterwards.
    Data::VynuceneZapisy(s.VelkaDatabaze(), false);
    SeSpojenim(s.VelkaDatabaze(), [&](QSqlDatabase& db) {
        Data::PripravKartyVelke(db, v);
        QElapsedTimer hodiny;
        hodiny.start();
        // Numbering starts at 0 and `v.osob` persons are made; PrehledHoly() later checks that it
        // reads exactly that many.
        Data::PridejOsoby(db, 0, v.osob, v);
        Vysledek(QStringLiteral("generovani"), Ms(hodiny.nsecsElapsed()));
        Vysledek(QStringLiteral("hodnot"),
                 double(HoleCislo(db, QStringLiteral("SELECT count(*) FROM hodnota"))));
        // Listed before any index is added, so this is the state the program itself works with.
        Vysledek(QStringLiteral("indexy_programu"), Data::Indexy(db).join(QLatin1Char(' ')));
        Vysledek(QStringLiteral("statistiky_programu"), Data::Statistiky(db).join(QLatin1Char(' ')));
    });
    // Switched back only when the filling connection is closed, and before the copy below is
    // taken, so the copy is made from the finished file.
    Data::VynuceneZapisy(s.VelkaDatabaze(), true);
    Vysledek(QStringLiteral("velikost_velke"), double(QFileInfo(s.VelkaDatabaze()).size()));

    // The bare look-up's copy has the indexes the program needs, whether the program made them or
    // not, with statistics of the data they hold.
    Kopiruj(s.VelkaDatabaze(), s.HolaDatabaze());
    SeSpojenim(s.HolaDatabaze(), [&](QSqlDatabase& db) {
        // Gives the indexes that had to be added; a dash in the report stands for none.
        const QStringList doplnene = Data::DoplnIndexy(db);
        Vysledek(QStringLiteral("doplnene_indexy"),
                 doplnene.isEmpty() ? QStringLiteral("-") : doplnene.join(QLatin1Char(' ')));
        Vysledek(QStringLiteral("statistiky_hole"), Data::Statistiky(db).join(QLatin1Char(' ')));
    });
}

void ZvetseniHole(const TSlozky& s, const TVelikosti& v) {
    // Widened before multiplying, as megabytes in bytes soon pass the range of int: 3000 MB are
    // 3145728000 bytes.
    const qint64 cil = qint64(v.zalohaMB) * 1024 * 1024;
    Data::VynuceneZapisy(s.DatabazeProgramu(), false);
    SeSpojenim(s.DatabazeProgramu(), [&](QSqlDatabase& db) {
        // New persons continue after those already stored: with 1 person in the table the batches
        // start at 1, 251, 501 and so on.
        int od = int(HoleCislo(db, QStringLiteral("SELECT count(*) FROM osoba")));
        // A new QFileInfo each time, because an existing one may keep the size it read before. The
        // size is checked between batches, so the file ends past the target by up to one batch,
        // and a file already large enough gets no more persons.
        while (QFileInfo(s.DatabazeProgramu()).size() < cil) {
            Data::PridejOsoby(db, od, 250, v);
            od += 250;
        }
        Vysledek(QStringLiteral("hodnot"),
                 double(HoleCislo(db, QStringLiteral("SELECT count(*) FROM hodnota"))));
    });
    Data::VynuceneZapisy(s.DatabazeProgramu(), true);
    Vysledek(QStringLiteral("velikost"), double(QFileInfo(s.DatabazeProgramu()).size()));
}

void ImportHoly(const TSlozky& s, const TVelikosti& v) {
    QSqlDatabase db = HoleSpojeni(s.HolyImport());
    // The items of every page's card, looked up before the run (the bare program only inserts).
    QVector<QVector<qint64>> polozky(v.stranek + 1, QVector<qint64>(v.radku + 1, -1));
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT k.nazev, p.nazev, p.id_polozka FROM polozka p JOIN karta k ON "
                                   "k.id_karta = p.id_karta")))
            Selhani(q.lastError().text());
        // Both indexes start at 1 like the page and row numbers, which is why the table has one
        // place more each way. A combination without an item keeps -1. The nested search is slow
        // but runs before the clock starts.
        while (q.next())
            for (int p = 1; p <= v.stranek; ++p)
                if (q.value(0).toString() == Data::NazevKarty(p))
                    for (int r = 1; r <= v.radku; ++r)
                        if (q.value(1).toString() == Data::NazevPolozky(r))
                            polozky[p][r] = q.value(2).toLongLong();
    }
    // There is no condition, so this suits a database whose register holds a single person.
    const qint64 idOsoby = HoleCislo(db, QStringLiteral("SELECT id_osoba FROM osoba"));

    // Kept outside the lambda: the first run stores the identifier here and the replacing runs
    // delete and insert under it, so the run with `nahradit` false has to come first.
    qint64 idMereni = -1;
    // One transaction per page; the first page makes the measurement or deletes its old values.
    // The Qt driver ties a prepared statement to the transaction it was prepared in, so each page
    // prepares its statements anew.
    // `savepointy`: each value between a savepoint and its release, so that it could be undone alone.
    auto stranky = [&](bool nahradit, bool savepointy) {
        for (int p = 1; p <= v.stranek; ++p) {
            // The transaction starts before the statements are prepared, since they belong to the
            // one they are prepared in.
            Zacni(db);
            QSqlQuery vloz(db), savepoint(db), uvolni(db);
            HolePriprav(vloz, QStringLiteral(
                                  "INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES (?, ?, ?)"));
            if (savepointy) {
                HolePriprav(savepoint, QStringLiteral("SAVEPOINT HODNOTA"));
                HolePriprav(uvolni, QStringLiteral("RELEASE SAVEPOINT HODNOTA ONLY"));
            }
            if (p == 1 && !nahradit) {
                QSqlQuery mereni(db);
                HolePriprav(mereni,
                            QStringLiteral(
                                "INSERT INTO mereni (id_osoba, datum, cas, poznamka) VALUES (?, ?, ?, ?)"));
                mereni.bindValue(0, idOsoby);
                mereni.bindValue(1, Data::DatumImportu);
                mereni.bindValue(2, Data::CasImportu);
                mereni.bindValue(3, QString());
                HoleProved(mereni);
                QSqlQuery posledni(db);
                // A step of 0 reads the generator without moving it. That is the new header's
                // number only if the insert drew it from this generator and no other connection
                // has inserted since.
                if (!posledni.exec(QStringLiteral("SELECT GEN_ID(mereni, 0) FROM RDB$DATABASE")) ||
                    !posledni.next())
                    Selhani(QStringLiteral("no measurement identifier"));
                idMereni = posledni.value(0).toLongLong();
            } else if (p == 1) {
                QSqlQuery vymaz(db);
                // Removes the values of all pages at once, in the transaction of page 1; the later
                // pages only add. With 3 pages of 20 rows, 60 values go and 20 come back with each
                // page.
                HolePriprav(vymaz, QStringLiteral("DELETE FROM hodnota WHERE id_mereni = ?"));
                vymaz.bindValue(0, idMereni);
                HoleProved(vymaz);
            }
            for (int r = 1; r <= v.radku; ++r) {
                // The same savepoint name serves every value: it is released right after the
                // insert, so savepoints do not pile up within the page.
                if (savepointy)
                    HoleProved(savepoint);
                vloz.bindValue(0, idMereni);
                vloz.bindValue(1, polozky[p][r]);
                vloz.bindValue(2, Data::HodnotaImportu(p, r));
                HoleProved(vloz);
                if (savepointy)
                    HoleProved(uvolni);
            }
            Potvrd(db);
        }
    };
    // The number of values expected after each run: 10 pages of 20 rows give 200. Replacing must
    // leave it unchanged. The checks count the whole table, so the database must hold no values at
    // the start.
    const qint64 hodnot = qint64(v.stranek) * v.radku;
    QElapsedTimer hodiny;
    hodiny.start();
    stranky(false, false);
    Vysledek(QStringLiteral("novy"), Ms(hodiny.nsecsElapsed()));
    if (HoleCislo(db, QStringLiteral("SELECT count(*) FROM hodnota")) != hodnot)
        Selhani(QStringLiteral("bare new import: not every value stored"));
    // Restarted after the check, so that counting the rows is not part of the next time.
    hodiny.start();
    stranky(true, false);
    Vysledek(QStringLiteral("nahrada"), Ms(hodiny.nsecsElapsed()));
    if (HoleCislo(db, QStringLiteral("SELECT count(*) FROM hodnota")) != hodnot)
        Selhani(QStringLiteral("bare replacing import: wrong number of values"));
    // For reference: what a savepoint per value costs a bare program.
    hodiny.start();
    stranky(true, true);
    Vysledek(QStringLiteral("nahrada_savepointy"), Ms(hodiny.nsecsElapsed()));
    if (HoleCislo(db, QStringLiteral("SELECT count(*) FROM hodnota")) != hodnot)
        Selhani(QStringLiteral("bare replacing import with savepoints: wrong number of values"));
}

void PrehledHoly(const TSlozky& s, const TVelikosti& v) {
    QSqlDatabase db = HoleSpojeni(s.HolaDatabaze());
    // The period is the current calendar year; the row check in `detail` holds only when the
    // measurements of the data fall into it.
    const QDate od(QDate::currentDate().year(), 1, 1);
    const QDate do_(QDate::currentDate().year(), 12, 31);

    QSqlQuery osoby(db), karty(db), polozky(db), hodnoty(db), vyvoj(db);
    // Prepared once and before the clock starts; the times below cover binding, running and
    // reading.
    HolePriprav(osoby, SqlOsoby);
    HolePriprav(karty, SqlKarty);
    HolePriprav(polozky, SqlPolozky);
    HolePriprav(hodnoty, SqlHodnoty);
    HolePriprav(vyvoj, SqlVyvoj);

    // The values of an item for a person: the grid's rows and the chart's rows.
    auto detail = [&](qint64 polozka, qint64 osoba) {
        int radku = 0;
        for (QSqlQuery* q : {&hodnoty, &vyvoj}) {
            q->bindValue(0, polozka);
            q->bindValue(1, osoba);
            q->bindValue(2, od);
            q->bindValue(3, do_);
            HoleProved(*q);
            // The column counts follow the two statements, eight for the grid and three for the
            // chart.
            radku += Precti(*q, q == &hodnoty ? 8 : 3);
        }
        // Each measurement is expected to hold one value of the item, seen once by the grid and
        // once by the chart: 40 measurements must give 80 rows.
        if (radku != 2 * v.mereniNaOsobu)
            Selhani(QStringLiteral("bare look-up: %1 rows").arg(radku));
    };
    // The items list of a person; gives the item identifiers in its order.
    auto seznamPolozek = [&](qint64 osoba) {
        polozky.bindValue(0, osoba);
        polozky.bindValue(1, od);
        polozky.bindValue(2, do_);
        HoleProved(polozky);
        QVector<qint64> id;
        while (polozky.next()) {
            // Reads all six columns, as a list on the screen would; the identifier is the third of
            // them.
            for (int i = 0; i < 6; ++i)
                (void)polozky.value(i);
            id << polozky.value(2).toLongLong();
        }
        return id;
    };

    QElapsedTimer hodiny;
    // The time of opening covers the persons, the cards, the items of the first person and the
    // values of the first item.
    hodiny.start();
    HoleProved(osoby);
    QVector<qint64> idOsob;
    while (osoby.next()) {
        idOsob << osoby.value(0).toLongLong();
        (void)osoby.value(1);
    }
    HoleProved(karty);
    Precti(karty, 2);
    const QVector<qint64> idPolozek = seznamPolozek(idOsob.constFirst());
    // The item list is complete even for a person with nothing out of range, because the first
    // half of SqlPolozky gives every active item a row with 0. So 5 cards of 20 items must give
    // 100.
    if (idOsob.size() != v.osob || idPolozek.size() != v.karet * v.polozekNaKartu)
        Selhani(QStringLiteral("bare look-up: wrong lists"));
    detail(idPolozek.constFirst(), idOsob.constFirst());
    Vysledek(QStringLiteral("otevreni"), Ms(hodiny.nsecsElapsed()));

    for (int k = 0; k < v.prepnutiPolozky; ++k) {
        hodiny.start();
        // Only the item changes here; the person stays the first one and the items list is not
        // read again.
        detail(idPolozek.at(Data::RadekPolozky(k, int(idPolozek.size()))), idOsob.constFirst());
        Vysledek(QStringLiteral("polozka"), Ms(hodiny.nsecsElapsed()));
    }
    for (int k = 0; k < v.prepnutiOsoby; ++k) {
        hodiny.start();
        const qint64 osoba = idOsob.at(Data::IndexOsoby(k, int(idOsob.size())));
        // Another person changes the counts in the items list, so it is read anew before the
        // values of its first item. Both belong to the measured time.
        const QVector<qint64> id = seznamPolozek(osoba);
        detail(id.constFirst(), osoba);
        Vysledek(QStringLiteral("osoba"), Ms(hodiny.nsecsElapsed()));
    }
}

void StartHoly(const TSlozky& s, const TVelikosti&) {
    // Set up before the clock starts, so that its own cost is left out.
    TKresleni kresleni;
    QElapsedTimer hodiny;
    hodiny.start();
    QMainWindow okno;
    okno.setWindowTitle(QStringLiteral("Kalmedo"));
    okno.resize(1024, 700);
    okno.setCentralWidget(new QWidget(&okno));
    auto* popisek = new QLabel(&okno);
    okno.statusBar()->addWidget(popisek);
    // Opening the database and reading its version fall within the measured time, between building
    // the window and showing it.
    QSqlDatabase db = HoleSpojeni(s.DatabazeProgramu());
    popisek->setText(
        QStringLiteral("v. DB: %1").arg(HoleCislo(db, QStringLiteral("SELECT max(verze) FROM verze"))));
    okno.showMaximized();
    // The time ends with the painting of the window, not with showMaximized(), which returns
    // earlier; a negative result means that no painting was seen.
    const qint64 konec = kresleni.Dokresli(hodiny);
    if (konec < 0)
        Selhani(QStringLiteral("the bare window is not painted"));
    Vysledek(QStringLiteral("start"), Ms(konec));
}

void ImportCsvHoly(const TSlozky& s, const TVelikosti& v) {
    QSqlDatabase db = HoleSpojeni(s.HolyImport());
    // The items of every card, looked up before the run (the bare program only inserts).
    QHash<QPair<QString, QString>, qint64> polozky;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT k.nazev, p.nazev, p.id_polozka FROM polozka p JOIN karta k ON "
                                   "k.id_karta = p.id_karta")))
            Selhani(q.lastError().text());
        // Keyed by card and item name together, as the same item name may stand on several cards.
        while (q.next())
            polozky.insert({q.value(0).toString(), q.value(1).toString()}, q.value(2).toLongLong());
    }
    const qint64 idOsoby = HoleCislo(db, QStringLiteral("SELECT id_osoba FROM osoba"));
    QElapsedTimer hodiny;
    hodiny.start();
    // One transaction per measurement: its header, then its values.
    for (int m = 0; m < Data::MereniCsv(v); ++m) {
        Zacni(db);
        // Made anew for each measurement, for the reason given in ImportHoly(): a prepared
        // statement does not outlive its transaction.
        QSqlQuery mereni(db), vloz(db);
        HolePriprav(mereni, QStringLiteral(
                                "INSERT INTO mereni (id_osoba, datum, cas, poznamka) VALUES (?, ?, ?, ?)"));
        HolePriprav(vloz, QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota, norma_dolni, "
                                         "norma_horni) VALUES (?, ?, ?, ?, ?)"));
        mereni.bindValue(0, idOsoby);
        // One day after the date ImportHoly() uses; within that day the measurements differ by the
        // time CasCsv() gives for their number.
        mereni.bindValue(1, Data::DatumImportu.addDays(1));
        mereni.bindValue(2, Data::CasCsv(m));
        mereni.bindValue(3, QString());
        HoleProved(mereni);
        QSqlQuery posledni(db);
        // Read in the same transaction, right after the header's insert, before its values need
        // the number.
        if (!posledni.exec(QStringLiteral("SELECT GEN_ID(mereni, 0) FROM RDB$DATABASE")) || !posledni.next())
            Selhani(QStringLiteral("no measurement identifier"));
        const qint64 idMereni = posledni.value(0).toLongLong();
        for (int p = 1; p <= v.stranek; ++p)
            for (int r = 1; r <= v.radku; ++r) {
                vloz.bindValue(0, idMereni);
                vloz.bindValue(1, polozky.value({Data::NazevKarty(p), Data::NazevPolozky(r)}, -1));
                vloz.bindValue(2, Data::HodnotaImportu(p, r));
                // Every value gets the same range, 1 to 10, so that the two range columns are
                // written as well.
                vloz.bindValue(3, 1.0);
                vloz.bindValue(4, 10.0);
                HoleProved(vloz);
            }
        Potvrd(db);
    }
    Vysledek(QStringLiteral("csv"), Ms(hodiny.nsecsElapsed()));
    // Counts the whole table: 3 measurements of 10 pages with 20 rows must give 600. The database
    // therefore has to start without values, so it cannot be one that ImportHoly() has already
    // filled.
    if (HoleCislo(db, QStringLiteral("SELECT count(*) FROM hodnota")) !=
        qint64(Data::MereniCsv(v)) * v.stranek * v.radku)
        Selhani(QStringLiteral("bare CSV import: not every value stored"));
}
