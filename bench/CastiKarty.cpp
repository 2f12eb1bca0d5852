// The card's flowsheet (bare side and data): one person with one card of 50 items measured 200 times;
// the bare statements that fetch the same rows as the program's window, into a plain table model
// shown by a plain QTableView.
#include "Casti.h"
#include "Data.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// The same two statements the program runs: the card's items, the person's values of the period.
const QString SqlPolozekKarty = QStringLiteral(
    "SELECT K.nazev AS kartanazev, P.nazev AS polozkanazev, P.id_polozka, P.dolni_mez, P.horni_mez "
    "FROM karta K JOIN polozka P ON P.id_karta = K.id_karta WHERE K.aktivni = 'A' AND P.aktivni = 'A' "
    "AND K.id_karta = ? ORDER BY K.nazev, P.nazev, P.id_polozka");
// KartaHola reads these columns by position: 0 is the measurement, 1 its date, 4 the item, 5 the
// value. Sorting by date, time and id_mereni keeps the rows of one measurement together, and the
// column building there depends on it.
const QString SqlHodnotKarty = QStringLiteral(
    "SELECT M.id_mereni, M.datum, M.cas, M.poznamka, H.id_polozka, H.hodnota, H.norma_dolni, H.norma_horni, "
    "H.norma_text FROM mereni M JOIN hodnota H ON H.id_mereni = M.id_mereni JOIN polozka P ON P.id_polozka = "
    "H.id_polozka JOIN karta K ON K.id_karta = P.id_karta WHERE M.id_osoba = ? AND M.datum >= ? AND M.datum "
    "<= ? AND K.aktivni = 'A' AND P.aktivni = 'A' AND K.id_karta = ? ORDER BY M.datum, M.cas, M.id_mereni, "
    "H.hodnota");

} // namespace

// Fills a copy of the empty database in one transaction and leaves it as karta.fdb in the working
// folder, where KartaHola opens it.
void DataKarty(const TSlozky& s, const TVelikosti&) {
    const QString soubor = s.Prace() + QStringLiteral("karta.fdb");
    // QFile::copy does not overwrite, so a file left from an earlier run has to go first. A
    // missing file is no error here.
    QFile::remove(soubor);
    if (!QFile::copy(s.Sablona(), soubor))
        Selhani(QStringLiteral("cannot copy the empty database"));
    // The copy takes over the permissions of its source, so a read-only template would otherwise
    // give a database that cannot be written.
    QFile::setPermissions(soubor, QFile::ReadOwner | QFile::WriteOwner);
    Data::VynuceneZapisy(soubor, false);
    {
        // The inner block ends the life of the connection object and its queries before
        // removeDatabase, which needs the connection to be out of use.
        QSqlDatabase db = HoleSpojeni(soubor, QStringLiteral("holy-karta"));
        if (!db.transaction())
            Selhani(db.lastError().text());
        HoleProved(db, QStringLiteral(
                           "INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (1, 'Jana Nováková', 'A')"));
        HoleProved(db,
                   QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (1, 'Krev', 'A')"));
        QSqlQuery polozka(db), mereni(db), hodnota(db);
        HolePriprav(polozka,
                    QStringLiteral("INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, "
                                   "aktivni) VALUES (?, 1, ?, 10, 20, 'A')"));
        HolePriprav(
            mereni,
            QStringLiteral("INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) VALUES (?, 1, "
                           "?, ?, NULL)"));
        HolePriprav(hodnota,
                    QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES "
                                   "(?, ?, ?, ?)"));
        for (int p = 1; p <= PolozekKarty; ++p) {
            polozka.bindValue(0, p);
            polozka.bindValue(1, Data::NazevPolozky(p));
            HoleProved(polozka);
        }
        // Runs on across measurements, so id_hodnota stays unique: with 50 items, measurement 2
        // starts at 51.
        int id = 0;
        for (int m = 1; m <= MereniKarty; ++m) {
            mereni.bindValue(0, m);
            // One measurement a week: m = 1 falls on 8 January 2021 and m = 200 on 1 November
            // 2024. The period OdKarty to DoKarty has to cover them all, or KartaHola counts too
            // few columns.
            mereni.bindValue(1, QDate(2021, 1, 1).addDays(m * 7));
            // The hour stays between 7 and 16, so the time is valid for every m.
            mereni.bindValue(2, QTime(7 + m % 10, 15));
            HoleProved(mereni);
            // The values run from 5 to 25. For m = 1, item 1 gets 5 + 48 % 21 = 11, item 2 gets 7
            // and item 3 gets 24.
            for (int p = 1; p <= PolozekKarty; ++p) {
                hodnota.bindValue(0, ++id);
                hodnota.bindValue(1, m);
                hodnota.bindValue(2, p);
                // some below, some above the range 10-20
                hodnota.bindValue(3, 5 + (m * 31 + p * 17) % 21);
                HoleProved(hodnota);
            }
        }
        if (!db.commit())
            Selhani(db.lastError().text());
        Data::DoplnIndexy(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holy-karta"));
    Data::VynuceneZapisy(soubor, true);
}

// Turns the item rows into table rows and each measurement into a column, and times it from
// preparing the statements to the painted table.
void KartaHola(const TSlozky& s, const TVelikosti&) {
    // Connected before, as the program is when its window opens.
    QSqlDatabase db = HoleSpojeni(s.Prace() + QStringLiteral("karta.fdb"));
    TKresleni kresleni;
    QElapsedTimer hodiny;
    hodiny.start();
    QSqlQuery polozky(db), hodnoty(db);
    HolePriprav(polozky, SqlPolozekKarty);
    HolePriprav(hodnoty, SqlHodnotKarty);
    polozky.bindValue(0, 1);
    HoleProved(polozky);
    QStandardItemModel model;
    // Maps id_polozka to its table row, so a value finds its row without a search.
    QHash<qint64, int> radky;
    while (polozky.next()) {
        // The row count is read before the append, so it is the index the new row will get,
        // starting at 0.
        radky.insert(polozky.value(2).toLongLong(), model.rowCount());
        model.appendRow(new QStandardItem(polozky.value(1).toString()));
    }
    hodnoty.bindValue(0, 1);
    hodnoty.bindValue(1, OdKarty);
    hodnoty.bindValue(2, DoKarty);
    hodnoty.bindValue(3, 1);
    HoleProved(hodnoty);
    // The ids start at 1, so the first fetched row differs from -1 and opens a column.
    qint64 posledni = -1;
    int sloupec = 0;
    // Column 0 holds the item names. The first measurement therefore lands in column 1, and 200 of
    // them make 201 columns.
    model.setColumnCount(1);
    while (hodnoty.next()) {
        const qint64 m = hodnoty.value(0).toLongLong();
        if (m != posledni) {
            posledni = m;
            sloupec = model.columnCount();
            model.setColumnCount(sloupec + 1);
            model.setHeaderData(sloupec, Qt::Horizontal,
                                hodnoty.value(1).toDate().toString(QStringLiteral("dd.MM.yy")));
        }
        // The values are read and dropped, so the time includes reading the columns that the table
        // does not show.
        for (int i = 2; i < 9; ++i)
            (void)hodnoty.value(i);
        // An unknown item would fall to row 0, the default of the lookup; both statements filter
        // the same card and active items, so each value has its row. The model takes ownership of
        // the new item.
        model.setItem(radky.value(hodnoty.value(4).toLongLong()), sloupec,
                      new QStandardItem(QString::number(hodnoty.value(5).toDouble())));
    }
    // Declared after the model, so the view is destroyed first and does not outlive what it shows.
    QTableView tabulka;
    tabulka.resize(1200, 800);
    tabulka.setModel(&model);
    tabulka.show();
    const qint64 konec = kresleni.Dokresli(hodiny);
    if (konec < 0 || model.rowCount() != PolozekKarty || model.columnCount() != MereniKarty + 1)
        Selhani(QStringLiteral("the bare table does not show the card"));
    Vysledek(QStringLiteral("karta"), Ms(konec));
}
