/*
 * Writes imported measurements to the database and keeps the run's state between calls. A run
 * starts with ZacniBeh and ends with UkonciBeh, which the destructor also calls. In between, the
 * look-ups turn names into ids, ZaberMereni holds a measurement for the run on one connection, and
 * the values of a page gather in a transaction on another. UlozStranku commits that page together
 * with its history record, while ZahodStranku rolls it back. The counts in m_souhrn follow the
 * outcome: values wait in ulozeneNaStrance until the page decides whether they become ulozene or
 * odmitnute.
 */
#include "UlozeniImportu.h"

#include "Formaty.h"
#include "Historie.h"
#include "KodovaniDB.h"
#include "Schema.h"

#include <QJsonObject>

#include "Registrace.h"
#include "VytvoreniDB.h"

#include <utility>

namespace {

// Gives the id in the first row, or -1 when there is no row. With jedinyRadek a second row also
// gives -1, so an ambiguous name counts as not found instead of picking one of the rows.
int PrvniId(TDotaz& dotaz, const QString& sql, const TParametryDotazu& parametry, const QString& pole,
            bool jedinyRadek = false) {
    try {
        dotaz.Nastav({sql}, parametry);
        dotaz.Otevri();
        int id = -1;
        if (!dotaz.Eof()) {
            id = dotaz.Pole(pole).toInt();
            if (jedinyRadek && dotaz.Dalsi())
                id = -1;
        }
        return id;
    } catch (const EChyba&) {
        // The query object belongs to the caller and is used again for later look-ups, so a failed
        // one is closed before the exception goes on.
        dotaz.Zavri();
        throw;
    }
}

// The claim was taken by a run that ended after this transaction began: begin again to see it.
bool Predbehnuto(const EChyba& chyba) {
    // The conflict is recognised only by the wording of the engine's message. Any other failure
    // gives false, and ZaberMereni then throws it on at once instead of trying again.
    return chyba.Zprava().contains(QLatin1String("update conflicts with concurrent update"),
                                   Qt::CaseInsensitive);
}

} // namespace

TPoctyRegistru PoctyRegistru() {
    TDotaz dotaz;
    // rdb$database holds exactly one row, so the three counts come back together in a single row
    // and no Eof test is needed.
    dotaz.SQL = {QStringLiteral("SELECT (SELECT count(*) FROM osoba) AS osoby, (SELECT count(*) FROM karta) "
                                "AS karty, (SELECT count(*) FROM polozka) AS polozky FROM rdb$database")};
    dotaz.Otevri();
    const TPoctyRegistru pocty{dotaz.Pole(QStringLiteral("osoby")).toInt(),
                               dotaz.Pole(QStringLiteral("karty")).toInt(),
                               dotaz.Pole(QStringLiteral("polozky")).toInt()};
    dotaz.Zavri();
    return pocty;
}

namespace UlozeniImportu {

// The names must match the placeholders of the SQL. NajdiMereni and VlozMereni both take their
// parameters from here, so they identify a measurement by the same person, date and time.
TParametryDotazu ParametryMereni(int idOsoby, const QDate& datum, const QTime& cas) {
    return {{QStringLiteral("POsoba"), idOsoby},
            {QStringLiteral("PDatum"), datum},
            {QStringLiteral("PCas"), cas}};
}

// Returns the id of the measurement of this person, date and time, creating it if needed. nalezeno
// tells the two cases apart: true means the row was there already, and its note is left as it was,
// so poznamka is used only for a new row.
int VlozMereni(int idOsoby, const QDate& datum, const QTime& cas, const QString& poznamka, bool& nalezeno) {
    TDotaz dotaz;
    int id = -1;
    nalezeno = false;
    // The look-up runs inside the same step as the insert. The step returns false when it has
    // written nothing and true after the insert and its history record.
    Registrace::ProvedUlozeni(dotaz, [&] {
        const int shoda =
            Registrace::NajdiShodu(dotaz,
                                   QStringLiteral("SELECT id_mereni AS id FROM mereni WHERE id_osoba = "
                                                  ":POsoba AND datum = :PDatum and cas = :PCas"),
                                   ParametryMereni(idOsoby, datum, cas));
        if (shoda > 0) {
            id = shoda;
            nalezeno = true;
            return false;
        }
        id = Databaze::Vloz(
            dotaz,
            {QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas, poznamka) VALUES (:POsoba, "
                            ":PDatum, :PCas, :PPoznamka)"),
             QStringLiteral("RETURNING id_mereni")},
            {{QStringLiteral("POsoba"), idOsoby},
             {QStringLiteral("PDatum"), datum},
             {QStringLiteral("PCas"), cas},
             {QStringLiteral("PPoznamka"), poznamka}});
        Historie::Zapis(
            {Historie::Druh::ZalozeniMereni,
             idOsoby,
             QStringLiteral("Měření %1 %2").arg(Formaty::Datum(datum), cas.toString(QStringLiteral("hh:mm"))),
             {},
             {{QStringLiteral("id_mereni"), id},
              {QStringLiteral("id_osoba"), idOsoby},
              {QStringLiteral("datum"), datum.toString(Qt::ISODate)},
              {QStringLiteral("cas"), cas.toString(QStringLiteral("hh:mm:ss"))},
              {QStringLiteral("poznamka"), poznamka}}});
        return true;
    });
    return id;
}

} // namespace UlozeniImportu

TUlozeniImportu::TUlozeniImportu() = default;

// An object destroyed in the middle of a run rolls back its unfinished page and gives up its
// claim.
TUlozeniImportu::~TUlozeniImportu() {
    UkonciBeh();
}

// Drops the counts and everything remembered about items, so ids and limits cached in one run are
// not used in the next, when the registers may have changed.
void TUlozeniImportu::ZacniBeh() {
    m_souhrn = {};
    m_mereni = -1;
    m_polozky.clear();
    m_polozkyKaret.clear();
    m_mezePolozek.clear();
    m_jineNormy.clear();
    m_novePolozky.clear();
}

// Ends the run whether it succeeded or not: a page not committed by now is rolled back and its
// values are counted as odmitnute. After a successful UlozStranku the page's counter is 0, so
// nothing is counted twice.
void TUlozeniImportu::UkonciBeh() {
    // Read before m_stranka is reset below. It says that the page connection was opened during the
    // run, not that a page was committed.
    const bool zapsano = m_stranka.has_value();
    if (m_stranka)
        ZahodStranku();
    // The statements go before their connections.
    m_vlozeniHodnoty.Zavri();
    m_vymazaniHodnot.Zavri();
    m_historieStranky.Zavri();
    m_stranka.reset();
    // The measurement stays the run's (MereniNalezeno); only its claim goes.
    const int mereni = m_mereni;
    // UvolniMereni sets m_mereni to -1, which is why the id is put aside before the call and put
    // back after it.
    UvolniMereni();
    m_mereni = mereni;
    if (zapsano && Databaze::JePripojeno() && !Databaze::Preruseno()) {
        try {
            SpoctiNespocitaneIndexy(Databaze::Spojeni());
        } catch (...) {
            // Statistics only: the look-ups of the next run plan themselves without them.
        }
    }
}

// Gives -1 for an unknown name; if several cards match, the first row returned is taken.
int TUlozeniImportu::NajdiKartu(const QString& nazev) {
    return PrvniId(m_hledaniKarty, QStringLiteral("SELECT id_karta FROM karta WHERE nazev = :PNazev"),
                   {{QStringLiteral("PNazev"), nazev}}, QStringLiteral("id_karta"));
}

int TUlozeniImportu::NajdiOsobu(const QString& jmeno) {
    return PrvniId(m_hledaniOsoby, QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = :PJmeno"),
                   {{QStringLiteral("PJmeno"), jmeno}}, QStringLiteral("id_osoba"));
}

int TUlozeniImportu::NajdiMereni(int idOsoby, const QDate& datum, const QTime& cas) {
    return PrvniId(m_hledaniMereni, UlozeniImportu::SqlHledaniMereni,
                   UlozeniImportu::ParametryMereni(idOsoby, datum, cas), QStringLiteral("id_mereni"));
}

// Finds an item of a card by name, or gives -1. The card's items are read once and kept, so most
// of the work for a page with many values of one card needs no further query. The kept list
// answers only the clear case; the database decides the rest.
int TUlozeniImportu::NajdiPolozku(int idKarty, const QString& nazev) {
    auto karta = m_polozkyKaret.find(idKarty);
    if (karta == m_polozkyKaret.end()) {
        QList<QPair<QString, int>> polozky;
        TDotaz& q = m_polozkyKarty;
        try {
            // The limits come along: the values' ranges are compared with them.
            q.Nastav({QStringLiteral("SELECT id_polozka, nazev, dolni_mez, horni_mez FROM polozka WHERE "
                                     "id_karta = :PKarta")},
                     {{QStringLiteral("PKarta"), idKarty}});
            for (q.Otevri(); !q.Eof(); q.Dalsi()) {
                const int id = q.Pole(QStringLiteral("id_polozka")).toInt();
                polozky.append({q.Pole(QStringLiteral("nazev")).toString(), id});
                // JinaNorma reads these limits later, which saves it a query per item. A NULL
                // limit becomes 0 here.
                m_mezePolozek.insert(id, {q.Pole(QStringLiteral("dolni_mez")).toDouble(),
                                          q.Pole(QStringLiteral("horni_mez")).toDouble()});
            }
        } catch (const EChyba& chyba) {
            q.Zavri();
            // With the connection lost, the single look-ups would fail as well, so the failure
            // goes straight to the caller.
            if (chyba.SpojeniPreruseno())
                throw;
            // Each name is then looked up on its own, which tells about a failure.
            polozky.clear();
        }
        // After a failed read an empty list is kept too, so the card is not read again in this run
        // and each of its names goes to the query below.
        karta = m_polozkyKaret.insert(idKarty, polozky);
    }
    int id = -1;
    int shodnych = 0;
    for (const auto& [jmeno, idPolozky] : std::as_const(*karta)) {
        if (jmeno.compare(nazev, Qt::CaseInsensitive) != 0)
            continue;
        ++shodnych;
        if (jmeno == nazev)
            id = idPolozky;
    }
    // The list is trusted only if exactly one name matches regardless of case and that one is
    // identical. With items "ALT" and "alt", the name "ALT" gives shodnych 2 and goes to the
    // database; with only "Alt" it gives shodnych 1 but id -1, and goes there as well. So does a
    // name missing from the list, which finds items added since it was read.
    if (shodnych == 1 && id > 0)
        return id;
    return PrvniId(
        m_hledaniPolozky,
        QStringLiteral("SELECT id_polozka FROM polozka WHERE id_karta = :PKarta AND nazev = :PNazev"),
        {{QStringLiteral("PKarta"), idKarty}, {QStringLiteral("PNazev"), nazev}},
        QStringLiteral("id_polozka"), true);
}

// nullopt means that nothing was remembered for this card and name in the run, which differs from
// a remembered number. The name is compared exactly, including case.
std::optional<int> TUlozeniImportu::ZnamaPolozka(int idKarty, const QString& nazev) const {
    const auto i = m_polozky.constFind({idKarty, nazev});
    if (i == m_polozky.cend())
        return std::nullopt;
    return *i;
}

// A later call for the same card and name replaces the earlier id.
void TUlozeniImportu::ZapamatujPolozku(int idKarty, const QString& nazev, int idPolozky) {
    m_polozky.insert({idKarty, nazev}, idPolozky);
}

// Claims the measurement for this run and returns whether it already has values. Only one claim is
// held at a time, so the previous one is given up first. A conflict with another run is tried
// again: conflicts in attempts 1 to 4 start a new transaction, the fifth is thrown.
bool TUlozeniImportu::ZaberMereni(int idMereni) {
    UvolniMereni();
    constexpr int Pokusu = 5;
    for (int pokus = 1;; ++pokus) {
        try {
            // The claim has its own connection, because its transaction must outlast the commits
            // and rollbacks of the single pages.
            if (!m_zamekMereni)
                m_zamekMereni.emplace(JmenoSpojeniMereni);
            m_zamekMereni->Zacni();
            // A lock on the header without changing it: the engine keeps it to the end of the
            // transaction, which lasts as long as the run.
            m_zamceni.Nastav(
                {QStringLiteral("UPDATE mereni SET poznamka = poznamka WHERE id_mereni = :PMereni")},
                {{QStringLiteral("PMereni"), idMereni}});
            m_zamceni.Proved();
            // Counted only after the lock is held and in the same transaction, so the answer
            // belongs to the state that was claimed.
            m_hodnotyMereni.Nastav(
                {QStringLiteral("SELECT count(*) AS pocet FROM hodnota WHERE id_mereni = :PMereni")},
                {{QStringLiteral("PMereni"), idMereni}});
            m_hodnotyMereni.Otevri();
            const bool maHodnoty = m_hodnotyMereni.Pole(QStringLiteral("pocet")).toInt() > 0;
            m_hodnotyMereni.Zavri();
            // Set last, so m_mereni names a measurement only when both the lock and the count
            // succeeded.
            m_mereni = idMereni;
            return maHodnoty;
        } catch (const EChyba& chyba) {
            m_zamceni.Zavri();
            m_hodnotyMereni.Zavri();
            // The rollback ends the old transaction, so that Zacni in the next attempt begins one
            // that sees what the other run has committed.
            if (m_zamekMereni)
                m_zamekMereni->Rollback();
            if (pokus == Pokusu || !Predbehnuto(chyba)) {
                UvolniMereni();
                throw;
            }
        }
    }
}

// The statements are closed before the connection they use is destroyed.
void TUlozeniImportu::UvolniMereni() {
    m_zamceni.Zavri();
    m_hodnotyMereni.Zavri();
    m_zamekMereni.reset(); // rolls the claim back: nothing of the header changed
    m_mereni = -1;
}

// Opens the page's connection at the first write of the run; it then stays for the following
// pages. It is called before each write, also in the middle of a page, so the page relies on Zacni
// leaving a running transaction as it is.
Databaze::TVlastniTransakce& TUlozeniImportu::Stranka() {
    if (!m_stranka)
        m_stranka.emplace(JmenoSpojeniStranky);
    m_stranka->Zacni();
    return *m_stranka;
}

// Deletes the measurement's values within the page's transaction, so they are back if the page is
// rolled back. They must be read before the DELETE, since afterwards the same transaction no
// longer sees them.
void TUlozeniImportu::VymazHodnoty(int idMereni) {
    Stranka();
    // The values replaced go to the page's record whole, so they can be read again.
    const QJsonArray nahrazene = Historie::CtiHodnoty(m_historieStranky, idMereni);
    for (const QJsonValue& h : nahrazene)
        m_nahrazene.append(h);
    // ZapisStrankuDoHistorie describes the page by this id. It holds the measurement of the last
    // write, so one page should carry values of one measurement.
    m_mereniStranky = idMereni;
    try {
        m_vymazaniHodnot.Nastav({QStringLiteral("DELETE from hodnota WHERE id_mereni = :PMereni")},
                                {{QStringLiteral("PMereni"), idMereni}});
        m_vymazaniHodnot.Proved();
    } catch (const EChyba&) {
        m_vymazaniHodnot.Zavri();
        throw;
    }
}

namespace {

// Nulls that still carry their type, so a parameter of the shared INSERT has the same type with or
// without a value.
const QVariant NullDouble{QMetaType::fromType<double>()};
const QVariant NullText{QMetaType::fromType<QString>()};

// A missing limit and one outside the column's range are both stored as NULL; for the latter
// TextProUlozeni keeps the limits as text.
QVariant MezProUlozeni(const std::optional<double>& mez) {
    return mez && Databaze::VejdeSeDoNumeric94(*mez) ? QVariant(*mez) : NullDouble;
}

QVariant TextProUlozeni(const Norma::TMeze& meze) {
    QString text = meze.text;
    // A limit the column cannot hold is kept as the text the page wrote.
    const auto nevejdeSe = [](const std::optional<double>& mez) {
        // A missing limit is not one that does not fit, so it alone does not cause a text to be
        // made.
        return mez && !Databaze::VejdeSeDoNumeric94(*mez);
    };
    if (text.isEmpty() && (nevejdeSe(meze.dolni) || nevejdeSe(meze.horni)))
        text = Norma::Text(meze, [](double mez) { return QString::number(mez); });
    if (text.isEmpty())
        return NullText;
    // Each character that cannot be stored becomes one "?", so the length stays the same and one
    // odd character does not make the whole value fail. The cut to DelkaTextuNormy comes last and
    // covers a generated text too.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!KodovaniDB::NeulozitelnyZnak(text.at(i)).isEmpty())
            text[i] = QLatin1Char('?');
    return text.left(DelkaTextuNormy);
}

} // namespace

// Tells whether the value's own range differs from the limits of its item. Values without a range
// of their own and items listed in m_novePolozky are never reported.
bool TUlozeniImportu::JinaNorma(int idPolozky, const Norma::TMeze& meze) {
    if (!meze.vlastni || m_novePolozky.contains(idPolozky))
        return false;
    auto i = m_mezePolozek.constFind(idPolozky);
    if (i == m_mezePolozek.cend()) {
        TDotaz& q = m_hledaniMezi;
        // Inside this block meze means the item's limits and hides the parameter; the comparison
        // at the end uses the parameter again. If the item has no row, 0 and 0 are kept for it.
        QPair<double, double> meze{0, 0};
        try {
            q.Nastav(
                {QStringLiteral("SELECT dolni_mez, horni_mez FROM polozka WHERE id_polozka = :PPolozka")},
                {{QStringLiteral("PPolozka"), idPolozky}});
            q.Otevri();
            if (!q.Eof())
                meze = {q.Pole(QStringLiteral("dolni_mez")).toDouble(),
                        q.Pole(QStringLiteral("horni_mez")).toDouble()};
            q.Zavri();
        } catch (const EChyba&) {
            q.Zavri();
            throw;
        }
        i = m_mezePolozek.insert(idPolozky, meze);
    }
    return Norma::JinaNezPolozky(meze, i->first, i->second);
}

// Each name is kept once, in the order of first appearance.
void TUlozeniImportu::PoznamenejJinouNormu(const QString& nazev) {
    if (!m_jineNormy.contains(nazev))
        m_jineNormy << nazev;
}

// Adds one value to the open page; it is not permanent until UlozStranku commits. All three range
// columns are NULL when the value brought no range of its own.
void TUlozeniImportu::VlozHodnotu(int idMereni, int idPolozky, double hodnota, const Norma::TMeze& meze) {
    Stranka();
    m_mereniStranky = idMereni;
    try {
        // One statement for every value, with or without a range: prepared once per run.
        m_vlozeniHodnoty.Nastav(
            {QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota, norma_dolni, norma_horni, "
                            "norma_text) VALUES (:PMereni, :PPolozka, :PHodnota, :PNormaDolni, :PNormaHorni, "
                            ":PNormaText)")},
            {{QStringLiteral("PMereni"), idMereni},
             {QStringLiteral("PPolozka"), idPolozky},
             {QStringLiteral("PHodnota"), hodnota},
             {QStringLiteral("PNormaDolni"), meze.vlastni ? MezProUlozeni(meze.dolni) : NullDouble},
             {QStringLiteral("PNormaHorni"), meze.vlastni ? MezProUlozeni(meze.horni) : NullDouble},
             {QStringLiteral("PNormaText"), meze.vlastni ? TextProUlozeni(meze) : NullText}});
        m_vlozeniHodnoty.Proved();
    } catch (const EChyba&) {
        m_vlozeniHodnoty.Zavri();
        throw;
    }
    // Reached only after a successful insert, so a value that threw is not counted here.
    ++m_souhrn.ulozeneNaStrance;
}

// Commits the page, or rolls it back and throws. With 12 values waiting, success adds 12 to
// ulozene and failure adds 12 to odmitnute; in both cases the page's counter returns to 0, ready
// for the next page.
void TUlozeniImportu::UlozStranku() {
    if (!m_stranka) {
        m_souhrn.ulozene += std::exchange(m_souhrn.ulozeneNaStrance, 0);
        return;
    }
    try {
        // Written before the commit and on the same connection, so the values and their history
        // record are saved together or not at all.
        ZapisStrankuDoHistorie();
        m_stranka->Commit();
    } catch (const EChyba&) {
        m_stranka->Rollback();
        m_nahrazene = {};
        m_souhrn.odmitnute += std::exchange(m_souhrn.ulozeneNaStrance, 0);
        throw;
    }
    m_souhrn.ulozene += std::exchange(m_souhrn.ulozeneNaStrance, 0);
}

void TUlozeniImportu::ZapisStrankuDoHistorie() {
    // Taking the list also empties it, so the values replaced on this page cannot appear in the
    // record of the next one.
    const QJsonArray nahrazene = std::exchange(m_nahrazene, {});
    // A page that deleted values but inserted none is still recorded, with a count of 0, as the
    // old values would otherwise be lost without a trace.
    if (m_souhrn.ulozeneNaStrance == 0 && nahrazene.isEmpty())
        return;
    // One record per page: the measurement, how many values, and the values it replaced.
    QVariant osoba;
    QString kdy;
    try {
        m_historieStranky.Nastav(
            {QStringLiteral("SELECT id_osoba, datum, cas FROM mereni WHERE id_mereni = :PMereni")},
            {{QStringLiteral("PMereni"), m_mereniStranky}});
        m_historieStranky.Otevri();
        // If the header is not found, the record is still written, with no person and an empty
        // time.
        if (!m_historieStranky.Eof()) {
            osoba = m_historieStranky.Pole(QStringLiteral("id_osoba"));
            kdy = Formaty::Datum(m_historieStranky.Pole(QStringLiteral("datum"))) + QLatin1Char(' ') +
                  m_historieStranky.Pole(QStringLiteral("cas")).toTime().toString(QStringLiteral("hh:mm"));
        }
        m_historieStranky.Zavri();
    } catch (const EChyba&) {
        m_historieStranky.Zavri();
        throw;
    }
    Historie::TZaznam zaznam{
        nahrazene.isEmpty() ? Historie::Druh::ImportStranky : Historie::Druh::NahrazeniMereni,
        osoba,
        QStringLiteral("Měření %1, importováno hodnot: %2").arg(kdy).arg(m_souhrn.ulozeneNaStrance),
        {},
        {{QStringLiteral("id_mereni"), m_mereniStranky},
         {QStringLiteral("pocet"), m_souhrn.ulozeneNaStrance}}};
    // The old values are attached only when there were some, the same condition that chose
    // NahrazeniMereni above.
    if (!nahrazene.isEmpty())
        zaznam.stary = {{QStringLiteral("id_mereni"), m_mereniStranky},
                        {QStringLiteral("hodnoty"), nahrazene}};
    // The connection name puts the record into the page's transaction; without it, the record
    // would not share the page's rollback.
    Historie::Zapis(zaznam, JmenoSpojeniStranky);
}

// Gives up the page: its writes are rolled back, the replaced values forgotten and the waiting
// count moved to odmitnute. Without an open page connection only the lists and counts change.
void TUlozeniImportu::ZahodStranku() {
    m_nahrazene = {};
    if (m_stranka)
        m_stranka->Rollback();
    m_souhrn.odmitnute += std::exchange(m_souhrn.ulozeneNaStrance, 0);
}
