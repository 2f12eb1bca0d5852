// The measurements of one person as the overview filters them: the items of the chosen card with
// their out-of-range counts, the values of one item (which the grid, the trend chart and the CSV of
// the item share: one read), the selection of every item's values for the exports and the report
// (read once per filter), and the three changes the overview makes (a value deleted, the values of
// a measurement deleted, a measurement's note). Reads run on the reading connection, whose
// statements stay prepared: a switch of item or filter starts no transaction and prepares nothing.
// Changes run on the main connection, each in its own transaction. Failures throw EChyba.
#pragma once

#include <utility>

#include "Databaze.h"
#include "Historie.h"
#include "Vysledky.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <optional>

// What the overview filters by.
struct TFiltrMereni {
    QVariant osoba; // id_osoba; null when no person is chosen (then nothing matches)
    QString jmenoOsoby;
    QVariant karta;                                       // id_karta; null for all cards
    QString nazevKarty = QStringLiteral("všechny karty"); // the card's name, or "všechny karty"
    QDate datumOd;
    QDate datumDo;
};

// One value of the item with its measurement, the item's limits and the range it is judged by (its
// own when its report row gave one, else the item's: meze.vlastni tells which).
struct TRadekMereni {
    int idHodnota = 0;
    int idMereni = 0;
    QDate datum;
    QTime cas;
    double hodnota = 0;
    QString poznamka;
    double dolni = 0;
    double horni = 0;
    Norma::TMeze meze = {};
};

class TMereniData {
public:
    TMereniData();
    TMereniData(const TMereniData&) = delete;
    TMereniData& operator=(const TMereniData&) = delete;

    // A new filter: what is read from now on follows it; the export selection is read anew.
    void NastavFiltr(const TFiltrMereni& filtr);
    const TFiltrMereni& Filtr() const { return m_filtr; }

    // Active items of active cards (the filtered card only, if any), by card and item name, each with
    // the number of the person's values of the period outside their range (a value's own range when
    // it has one, else the item's; an item without a range, 0 and 0, judges none). Fields kartanazev,
    // polozkanazev, id_polozka, dolni_mez, horni_mez, mimo_normu; a query a model can keep.
    QSqlQuery CtiPolozky();

    // The person's values of the item `idPolozka` (null: none) in the period, newest first, equal date
    // and time by value. Fields id_mereni, datum, cas, hodnota, id_hodnota, poznamka, dolni_mez,
    // horni_mez (the item's), norma_dolni, norma_horni, norma_text (the value's own range, null
    // when it has none), jmeno; a query a model can keep. The same rows stay in Radky().
    QSqlQuery CtiHodnoty(const QVariant& idPolozka);
    // The rows read last by CtiHodnoty, in its order.
    const QList<TRadekMereni>& Radky() const { return m_radky; }
    // Whether a row read last was judged by a range of its own that differs from its item's limits.
    bool MaJineNormy() const;
    // The same rows oldest first, equal date and time by value: the points of the trend chart.
    QList<TRadekMereni> RadkyGrafu() const;
    // The person's name as stored, when the last read gave any value; else empty.
    const QString& JmenoRadku() const { return m_jmenoRadku; }
    // The item shown with the rows of the last read, in the grid's order.
    TPolozkaVysledku PolozkaRadku(const QString& karta, const QString& polozka, double dolni,
                                  double horni) const;

    // Every active item of the filter's card(s) with the person's values of the period, item by
    // item (by card name, item name), values newest first. Read on the first call after a new
    // filter or a change; later calls give the same selection.
    const TVyberVysledku& Vyber();

    // The dates of the person's oldest and newest measurement (both invalid when there is none);
    // the overview offers them as its period. Throws EChyba.
    static std::pair<QDate, QDate> ObdobiMereni(int idOsoba);

    // Changes, each committed on its own or rolled back (EChyba then).
    void VymazHodnotu(int idHodnota);
    // The values of the measurement under every item; the measurement's own row stays.
    void VymazHodnotyMereni(int idMereni);
    // The note of the measurement, as stored: trimmed, at most 120 characters, empty text for none.
    void UlozPoznamku(int idMereni, const QString& poznamka);
    // The note as UlozPoznamku stores it.
    static QString UpravenaPoznamka(const QString& poznamka);

    // Closes every statement (the window closes).
    void Zavri();

private:
    // Runs the change with the history's record that `zaznam` makes of the rows before it.
    void Zmen(const QStringList& sql, const TParametryDotazu& parametry,
              const std::function<Historie::TZaznam(TDotaz&)>& zaznam);

    TFiltrMereni m_filtr;
    QList<TRadekMereni> m_radky;
    QString m_jmenoRadku;
    std::optional<TVyberVysledku> m_vyber;

    // On the reading connection: prepared once, run again with new values.
    // The items of all cards and of one card are two statements, both kept prepared.
    TDotaz m_polozky{QLatin1String(Databaze::JmenoCteni)};
    TDotaz m_polozkyKarty{QLatin1String(Databaze::JmenoCteni)};
    TDotaz m_hodnoty{QLatin1String(Databaze::JmenoCteni)};
    TDotaz m_vyberDotaz{QLatin1String(Databaze::JmenoCteni)};
    // Changes, on the main connection.
    TDotaz m_zmena;
};
