/*
 * Reads one person's measured values of a period from the database and changes them. The filter
 * from NastavFiltr feeds the item list, the values of one item and the whole selection. CtiHodnoty
 * also keeps its rows, and MaJineNormy, RadkyGrafu and PolozkaRadku work from those without
 * another query, so it has to run before them. Vyber caches its result until NastavFiltr or Zmen
 * drops it. Deletions and note changes go through Zmen, which puts the change and its history
 * record into one transaction.
 */
#include "MereniData.h"

#include "Evidence.h"
#include "Formaty.h"

#include <QJsonArray>

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

namespace {

// A null that still has the type int, bound for a missing person or item; in SQL a comparison with
// it matches no row.
const QVariant NullInt{QMetaType::fromType<int>()};

// Oldest first, equal date and time by value; equal rows keep their order.
bool DrivePred(const TRadekMereni& a, const TRadekMereni& b) {
    if (a.datum != b.datum)
        return a.datum < b.datum;
    if (a.cas != b.cas)
        return a.cas < b.cas;
    return a.hodnota < b.hodnota;
}

QStringList SqlPolozek(bool sKartou) {
    // The card condition goes into both halves of the union, so items and counted values are
    // restricted alike. The first half gives each active item a row with 0, which keeps items
    // without values in the list; an item with three values out of range has the rows 0, 1, 1, 1
    // and so a mimo_normu of 3.
    const QString karta = sKartou ? QStringLiteral("AND K.id_karta = :PKarta") : QString();
    // Each item with the number of the person's values of the period outside its range: the items,
    // and once more for each such value, summed up. The values are reached from the person's
    // measurements, one pass whatever the number of items.
    return {QStringLiteral("SELECT kartanazev, polozkanazev, id_polozka, dolni_mez, horni_mez, "
                           "SUM(mimo) AS mimo_normu FROM ("),
            QStringLiteral("SELECT K.nazev as kartanazev, P.nazev as polozkanazev, P.id_polozka, "
                           "P.dolni_mez, P.horni_mez, 0 AS mimo"),
            QStringLiteral("FROM karta K, polozka P"), QStringLiteral("WHERE P.id_karta = K.id_karta"),
            QStringLiteral("AND K.aktivni = 'A' "), QStringLiteral("AND P.aktivni = 'A' "), karta,
            QStringLiteral("UNION ALL"),
            QStringLiteral("SELECT K.nazev, P.nazev, P.id_polozka, P.dolni_mez, P.horni_mez, 1"),
            QStringLiteral("FROM mereni M JOIN hodnota H ON H.id_mereni = M.id_mereni"),
            QStringLiteral("JOIN polozka P ON P.id_polozka = H.id_polozka"),
            QStringLiteral("JOIN karta K ON K.id_karta = P.id_karta"),
            QStringLiteral("WHERE M.id_osoba = :POsoba AND M.datum >= :PDatumOd AND M.datum <= :PDatumDo"),
            QStringLiteral("AND K.aktivni = 'A' AND P.aktivni = 'A' "), karta,
            // A value with a range of its own is judged by it alone (a missing limit judges
            // nothing, a text none); one without by its item's limits (0 and 0: no range).
            QStringLiteral("AND (H.hodnota < H.norma_dolni OR H.hodnota > H.norma_horni"),
            QStringLiteral("OR (H.norma_dolni IS NULL AND H.norma_horni IS NULL"),
            QStringLiteral("AND (H.norma_text IS NULL OR TRIM(H.norma_text) = '')"),
            QStringLiteral("AND (P.dolni_mez <> 0 OR P.horni_mez <> 0)"),
            QStringLiteral("AND (H.hodnota < P.dolni_mez OR H.hodnota > P.horni_mez)))"),
            QStringLiteral(") X GROUP BY kartanazev, polozkanazev, id_polozka, dolni_mez, horni_mez"),
            QStringLiteral("ORDER BY kartanazev, polozkanazev")};
}

QStringList SqlVyberu(bool sKartou) {
    QStringList sql{QStringLiteral("SELECT K.nazev as kartanazev, P.nazev as polozkanazev, P.id_polozka, "
                                   "P.dolni_mez, P.horni_mez, M.datum, M.cas, H.hodnota, M.poznamka, "
                                   "H.norma_dolni, H.norma_horni, H.norma_text"),
                    QStringLiteral("FROM karta K, polozka P, hodnota H, mereni M"),
                    QStringLiteral("WHERE P.id_karta = K.id_karta"),
                    QStringLiteral("AND H.id_polozka = P.id_polozka"),
                    QStringLiteral("AND H.id_mereni = M.id_mereni"),
                    QStringLiteral("AND K.aktivni = 'A' "),
                    QStringLiteral("AND P.aktivni = 'A' ")};
    if (sKartou)
        sql << QStringLiteral("AND K.id_karta = :PKarta");
    // Sorting by id_polozka after the names keeps the rows of one item together even when two
    // items share a name; Vyber relies on that when it groups them.
    sql << QStringLiteral("AND M.id_osoba = :POsoba") << QStringLiteral("AND M.datum >= :PDatumOd")
        << QStringLiteral("AND M.datum <= :PDatumDo")
        << QStringLiteral("ORDER BY K.nazev, P.nazev, P.id_polozka, M.datum desc, M.cas desc, H.hodnota");
    return sql;
}

} // namespace

TMereniData::TMereniData() {
    // Until a person is set the value queries find no rows, while CtiPolozky still lists the
    // active items, each with a count of 0.
    m_filtr.osoba = NullInt;
    m_filtr.karta = NullInt;
}

// A null of another type is replaced by the int one before it can be bound. The cached selection
// belongs to the old filter and is dropped; the rows kept by CtiHodnoty stay as they are until it
// is called again.
void TMereniData::NastavFiltr(const TFiltrMereni& filtr) {
    m_filtr = filtr;
    if (m_filtr.osoba.isNull())
        m_filtr.osoba = NullInt;
    if (m_filtr.karta.isNull())
        m_filtr.karta = NullInt;
    m_vyber.reset();
}

QSqlQuery TMereniData::CtiPolozky() {
    const bool sKartou = !m_filtr.karta.isNull();
    // One query object for each form of the statement, so each gets the same SQL text every time
    // and only its parameters change.
    TDotaz& dotaz = sKartou ? m_polozkyKarty : m_polozky;
    TParametryDotazu parametry{{QStringLiteral("POsoba"), m_filtr.osoba},
                               {QStringLiteral("PDatumOd"), m_filtr.datumOd},
                               {QStringLiteral("PDatumDo"), m_filtr.datumDo}};
    // Bound only when the text names it: SqlPolozek leaves :PKarta out without a card.
    if (sKartou)
        parametry.append({QStringLiteral("PKarta"), m_filtr.karta.toInt()});
    dotaz.Nastav(SqlPolozek(sKartou), parametry);
    dotaz.Otevri();
    return dotaz.Prevezmi();
}

// Gives the caller the query and keeps the same rows in m_radky. Both kept members are cleared
// first, so if the opening throws, nothing of the previous item remains. A null `idPolozka` is
// bound as null and finds no rows.
QSqlQuery TMereniData::CtiHodnoty(const QVariant& idPolozka) {
    m_radky.clear();
    m_jmenoRadku.clear();
    // The item's limits come with every row: the grid marks the values out of range.
    m_hodnoty.Nastav(
        {QStringLiteral("SELECT M.id_mereni, M.datum, M.cas, H.hodnota, H.id_hodnota, M.poznamka, "
                        "P.dolni_mez, P.horni_mez, H.norma_dolni, H.norma_horni, H.norma_text, O.jmeno"),
         QStringLiteral("FROM mereni M, hodnota H, polozka P, osoba O"),
         QStringLiteral("WHERE M.id_mereni = H.id_mereni"), QStringLiteral("AND H.id_polozka = :id_polozka"),
         QStringLiteral("AND P.id_polozka = H.id_polozka"), QStringLiteral("AND O.id_osoba = M.id_osoba"),
         QStringLiteral("AND M.id_osoba = :POsoba"), QStringLiteral("AND M.datum >= :PDatumOd"),
         QStringLiteral("AND M.datum <= :PDatumDo"),
         QStringLiteral("ORDER BY M.datum desc, M.cas desc, H.hodnota")},
        {{QStringLiteral("id_polozka"), idPolozka.isNull() ? NullInt : QVariant(idPolozka.toInt())},
         {QStringLiteral("POsoba"), m_filtr.osoba},
         {QStringLiteral("PDatumOd"), m_filtr.datumOd},
         {QStringLiteral("PDatumDo"), m_filtr.datumDo}});
    m_hodnoty.Otevri();
    QSqlQuery q = m_hodnoty.Prevezmi();
    // The record once: a driver may read the catalogue for every record() of a NUMERIC result.
    const QSqlRecord z = q.record();
    const int iMereni = z.indexOf(QStringLiteral("id_mereni"));
    const int iDatum = z.indexOf(QStringLiteral("datum"));
    const int iCas = z.indexOf(QStringLiteral("cas"));
    const int iHodnota = z.indexOf(QStringLiteral("hodnota"));
    const int iId = z.indexOf(QStringLiteral("id_hodnota"));
    const int iPoznamka = z.indexOf(QStringLiteral("poznamka"));
    const int iDolni = z.indexOf(QStringLiteral("dolni_mez"));
    const int iHorni = z.indexOf(QStringLiteral("horni_mez"));
    const int iJmeno = z.indexOf(QStringLiteral("jmeno"));
    const int iNormaDolni = z.indexOf(QStringLiteral("norma_dolni"));
    const int iNormaHorni = z.indexOf(QStringLiteral("norma_horni"));
    const int iNormaText = z.indexOf(QStringLiteral("norma_text"));
    // An inactive query skips the loop and leaves m_radky empty. The result is walked here and
    // then again by the caller, so it must be able to go back; a forward-only one could not.
    for (bool radek = q.isActive() && q.first(); radek; radek = q.next()) {
        const double dolni = q.value(iDolni).toDouble();
        const double horni = q.value(iHorni).toDouble();
        m_radky << TRadekMereni{q.value(iId).toInt(),
                                q.value(iMereni).toInt(),
                                q.value(iDatum).toDate(),
                                q.value(iCas).toTime(),
                                q.value(iHodnota).toDouble(),
                                BezVyplne(z.field(iPoznamka), q.value(iPoznamka)).toString(),
                                dolni,
                                horni,
                                Norma::MezeHodnoty(q.value(iNormaDolni), q.value(iNormaHorni),
                                                   BezVyplne(z.field(iNormaText), q.value(iNormaText)), dolni,
                                                   horni)};
        // The query is bound to one person, so the first name found serves for all rows; without
        // rows it stays empty.
        if (m_jmenoRadku.isEmpty())
            m_jmenoRadku = BezVyplne(z.field(iJmeno), q.value(iJmeno)).toString();
    }
    // The model reads the rows from the start.
    q.seek(QSql::BeforeFirstRow);
    return q;
}

// Judges the rows of the last CtiHodnoty; with no rows the answer is false.
bool TMereniData::MaJineNormy() const {
    return std::any_of(m_radky.cbegin(), m_radky.cend(),
                       [](const TRadekMereni& r) { return Norma::JinaNezPolozky(r.meze, r.dolni, r.horni); });
}

QList<TRadekMereni> TMereniData::RadkyGrafu() const {
    // A copy is sorted, because m_radky has to keep the order of the query handed out, newest
    // first.
    QList<TRadekMereni> serazene = m_radky;
    std::stable_sort(serazene.begin(), serazene.end(), DrivePred);
    return serazene;
}

// Puts the rows already read into the shape that Vyber builds, with names and limits supplied by
// the caller; `id` is not set. A range that is not the value's own is stored as an empty TMeze, so
// the item's limits stand only in `dolni` and `horni`.
TPolozkaVysledku TMereniData::PolozkaRadku(const QString& karta, const QString& polozka, double dolni,
                                           double horni) const {
    TPolozkaVysledku p;
    p.karta = karta;
    p.polozka = polozka;
    p.dolni = dolni;
    p.horni = horni;
    for (const TRadekMereni& r : m_radky)
        p.hodnoty << THodnotaVysledku{r.datum, r.cas, r.hodnota, r.poznamka,
                                      r.meze.vlastni ? r.meze : Norma::TMeze{}};
    return p;
}

// The reference points into the cache, which NastavFiltr and Zmen empty; do not hold it across a
// call of either.
const TVyberVysledku& TMereniData::Vyber() {
    if (m_vyber)
        return *m_vyber;
    // Filled as a local and moved into the cache at the end: if a query throws on the way, the
    // cache stays empty and the next call reads again instead of returning half a selection.
    TVyberVysledku vyber;
    vyber.osoba = m_filtr.jmenoOsoby;
    vyber.karta = m_filtr.nazevKarty;
    vyber.datumOd = m_filtr.datumOd;
    vyber.datumDo = m_filtr.datumDo;

    const bool sKartou = !m_filtr.karta.isNull();
    TParametryDotazu parametry{{QStringLiteral("POsoba"), m_filtr.osoba},
                               {QStringLiteral("PDatumOd"), m_filtr.datumOd},
                               {QStringLiteral("PDatumDo"), m_filtr.datumDo}};
    if (sKartou)
        parametry.append({QStringLiteral("PKarta"), m_filtr.karta.toInt()});
    m_vyberDotaz.Nastav(SqlVyberu(sKartou), parametry);
    m_vyberDotaz.Otevri();
    QSqlQuery q = m_vyberDotaz.Prevezmi();
    const QSqlRecord z = q.record();
    const int iKarta = z.indexOf(QStringLiteral("kartanazev"));
    const int iPolozka = z.indexOf(QStringLiteral("polozkanazev"));
    const int iId = z.indexOf(QStringLiteral("id_polozka"));
    const int iDolni = z.indexOf(QStringLiteral("dolni_mez"));
    const int iHorni = z.indexOf(QStringLiteral("horni_mez"));
    const int iDatum = z.indexOf(QStringLiteral("datum"));
    const int iCas = z.indexOf(QStringLiteral("cas"));
    const int iHodnota = z.indexOf(QStringLiteral("hodnota"));
    const int iPoznamka = z.indexOf(QStringLiteral("poznamka"));
    const int iNormaDolni = z.indexOf(QStringLiteral("norma_dolni"));
    const int iNormaHorni = z.indexOf(QStringLiteral("norma_horni"));
    const int iNormaText = z.indexOf(QStringLiteral("norma_text"));
    for (bool radek = q.isActive() && q.first(); radek; radek = q.next()) {
        const int id = q.value(iId).toInt();
        // A new item starts whenever the id differs from the last one: rows with the ids 4, 4, 7
        // give two items, the first with two values. Items without a value in the period do not
        // appear, since the query reaches items through their values.
        if (vyber.polozky.isEmpty() || vyber.polozky.last().id != id)
            vyber.polozky << TPolozkaVysledku{id,
                                              BezVyplne(z.field(iKarta), q.value(iKarta)).toString(),
                                              BezVyplne(z.field(iPolozka), q.value(iPolozka)).toString(),
                                              q.value(iDolni).toDouble(),
                                              q.value(iHorni).toDouble(),
                                              {}};
        // Only the value's own range is kept with it; the item's limits are the item's.
        Norma::TMeze meze = Norma::MezeHodnoty(q.value(iNormaDolni), q.value(iNormaHorni),
                                               BezVyplne(z.field(iNormaText), q.value(iNormaText)), 0, 0);
        if (!meze.vlastni)
            meze = {};
        vyber.polozky.last().hodnoty << THodnotaVysledku{
            q.value(iDatum).toDate(), q.value(iCas).toTime(), q.value(iHodnota).toDouble(),
            BezVyplne(z.field(iPoznamka), q.value(iPoznamka)).toString(), meze};
    }
    m_vyber = std::move(vyber);
    return *m_vyber;
}

namespace {

// The measurement's person and when it was taken, read in the change's transaction.
struct TMereniHistorie {
    QVariant osoba;
    QString kdy;
    QString poznamka;
};

// Runs on the query object lent by Zmen and closes it again, ready for the next statement. When no
// measurement has the id, the person stays null and both texts empty.
TMereniHistorie MereniProHistorii(TDotaz& q, int idMereni) {
    TMereniHistorie m;
    q.Nastav({QStringLiteral("SELECT id_osoba, datum, cas, poznamka FROM mereni WHERE id_mereni = :PId")},
             {{QStringLiteral("PId"), idMereni}});
    q.Otevri();
    if (!q.Eof()) {
        m.osoba = q.Pole(QStringLiteral("id_osoba"));
        // Seconds are dropped, not rounded: 08:05:40 is written as 08:05.
        m.kdy = Formaty::Datum(q.Pole(QStringLiteral("datum"))) + QLatin1Char(' ') +
                q.Pole(QStringLiteral("cas")).toTime().toString(QStringLiteral("hh:mm"));
        m.poznamka = q.Pole(QStringLiteral("poznamka")).toString();
    }
    q.Zavri();
    return m;
}

} // namespace

// `sql` with `parametry` makes the change and `zaznam` describes it for the history. The callback
// is given m_zmena, the object that runs the change right after it, so it must copy out what it
// needs before it returns.
void TMereniData::Zmen(const QStringList& sql, const TParametryDotazu& parametry,
                       const std::function<Historie::TZaznam(TDotaz&)>& zaznam) {
    // Whatever the outcome, the selection is read again: a failed change has been rolled back, a
    // good one changed what it holds.
    m_vyber.reset();
    try {
        // The rows as they were, read in the transaction that changes them, go to the history
        // together with the change.
        Databaze::ZacniTransakci();
        // Has to come before Proved(): afterwards a deleted row can no longer be read and an
        // updated note has lost its old text.
        const Historie::TZaznam z = zaznam(m_zmena);
        m_zmena.Nastav(sql, parametry);
        m_zmena.Proved();
        // Before the commit, so that an EChyba thrown while the record is written takes the change
        // back as well.
        Historie::Zapis(z);
        Databaze::Commit();
    } catch (const EChyba&) {
        // The statement is closed before its transaction is rolled back, and the same exception
        // then goes on to the caller, who learns that nothing was changed.
        m_zmena.Zavri();
        Databaze::Rollback();
        throw;
    }
}

// Collects the record in steps: the value's row names its measurement and item, the measurement
// gives the person and the time, and Evidence gives the item's name, left empty when it finds no
// such item.
void TMereniData::VymazHodnotu(int idHodnota) {
    Zmen({QStringLiteral("DELETE FROM hodnota WHERE id_hodnota = :PId")},
         {{QStringLiteral("PId"), idHodnota}}, [idHodnota](TDotaz& q) {
             const QJsonArray hodnoty = Historie::CtiHodnoty(q, QVariant(), idHodnota);
             // With no such value the array is empty, and first() must not be called on it; the
             // empty object then makes both ids below read as 0.
             const QJsonObject h = hodnoty.isEmpty() ? QJsonObject() : hodnoty.first().toObject();
             const TMereniHistorie m = MereniProHistorii(q, h.value(QStringLiteral("id_mereni")).toInt());
             QString polozka;
             if (const auto p = Evidence::Polozka(h.value(QStringLiteral("id_polozka")).toInt()))
                 polozka = p->nazev;
             // The last two members are the state before and the state after; a deletion has
             // nothing to put in the second.
             return Historie::TZaznam{
                 Historie::Druh::SmazaniHodnoty,
                 m.osoba,
                 QStringLiteral("Hodnota %1 položky %2, měření %3")
                     .arg(Formaty::Desetiny(h.value(QStringLiteral("hodnota")).toDouble()), polozka, m.kdy),
                 {{QStringLiteral("hodnoty"), hodnoty}},
                 {}};
         });
}

// The DELETE names only hodnota, so it leaves the measurement's own row in mereni, with its date
// and note. The record holds all the deleted values together and gives their number in its text.
void TMereniData::VymazHodnotyMereni(int idMereni) {
    Zmen({QStringLiteral("DELETE FROM hodnota WHERE id_mereni = :PId")}, {{QStringLiteral("PId"), idMereni}},
         [idMereni](TDotaz& q) {
             const QJsonArray hodnoty = Historie::CtiHodnoty(q, idMereni);
             const TMereniHistorie m = MereniProHistorii(q, idMereni);
             return Historie::TZaznam{
                 Historie::Druh::SmazaniMereni,
                 m.osoba,
                 QStringLiteral("Měření %1, hodnot: %2").arg(m.kdy).arg(hodnoty.size()),
                 {{QStringLiteral("id_mereni"), idMereni}, {QStringLiteral("hodnoty"), hodnoty}},
                 {}};
         });
}

QString TMereniData::UpravenaPoznamka(const QString& poznamka) {
    // The column holds 120 characters; an empty note is stored as empty text, not as null.
    QString nova = Formaty::Orizni(poznamka.left(120));
    // Qt tells a null QString from an empty one and would bind the null one as SQL NULL.
    if (nova.isNull())
        nova = QStringLiteral("");
    return nova;
}

void TMereniData::UlozPoznamku(int idMereni, const QString& poznamka) {
    // The adjusted text goes both to the column and to the history, so the record shows what was
    // stored, not what was typed.
    const QString nova = UpravenaPoznamka(poznamka);
    Zmen({QStringLiteral("UPDATE mereni SET poznamka = :PPoznamka WHERE id_mereni = :PId")},
         {{QStringLiteral("PId"), idMereni}, {QStringLiteral("PPoznamka"), nova}},
         [idMereni, nova](TDotaz& q) {
             // Read before the UPDATE runs, so m.poznamka is still the old note.
             const TMereniHistorie m = MereniProHistorii(q, idMereni);
             return Historie::TZaznam{
                 Historie::Druh::ZmenaPoznamky,
                 m.osoba,
                 QStringLiteral("Poznámka měření %1").arg(m.kdy),
                 {{QStringLiteral("id_mereni"), idMereni}, {QStringLiteral("poznamka"), m.poznamka}},
                 {{QStringLiteral("id_mereni"), idMereni}, {QStringLiteral("poznamka"), nova}}};
         });
}

// Closes the query objects only. The rows in m_radky and the cached selection stay, so Vyber can
// still answer from its cache.
void TMereniData::Zavri() {
    m_polozky.Zavri();
    m_polozkyKarty.Zavri();
    m_hodnoty.Zavri();
    m_vyberDotaz.Zavri();
    m_zmena.Zavri();
}

// Takes the person as a parameter and ignores the filter, its period included. MIN and MAX without
// grouping return one row even for a person without measurements; its nulls become invalid dates,
// which the caller has to test for.
std::pair<QDate, QDate> TMereniData::ObdobiMereni(int idOsoba) {
    TDotaz q;
    q.Nastav({QStringLiteral("SELECT MIN(datum) AS nejstarsi, MAX(datum) AS nejnovejsi FROM mereni"),
              QStringLiteral("WHERE id_osoba = :POsoba")},
             {{QStringLiteral("POsoba"), idOsoba}});
    q.Otevri();
    const std::pair<QDate, QDate> obdobi{q.Pole(QStringLiteral("nejstarsi")).toDate(),
                                         q.Pole(QStringLiteral("nejnovejsi")).toDate()};
    q.Zavri();
    return obdobi;
}
