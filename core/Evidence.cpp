/*
 * Reads and stores the registers of persons, cards and the items of cards in the tables osoba,
 * karta and polozka. Reads build a statement, run it through a TDotaz and hand back values, or the
 * executed query itself for a grid. Writes go through Uloz, whose callback looks for a row of the
 * same name, stores the row and then records the change with Historie::Zapis. The callback gives
 * false when the name is taken, and the result then carries the identifier of the row found in
 * `shoda`. Limits of items are checked before Uloz is entered.
 */
#include "Evidence.h"

#include "Formaty.h"
#include "Historie.h"
#include "Registrace.h"

#include <QJsonObject>

namespace Evidence {

namespace {

// The column aktivni holds these letters; RadekFiltru and the readers Osoba and Polozka compare
// with the same "A", so the letters have to change together.
QString Aktivni(bool aktivni) {
    return aktivni ? QStringLiteral("A") : QStringLiteral("N");
}

QList<TVolba> Volby(const QString& sql, const QString& poleId, const QString& poleTextu) {
    TDotaz q;
    QList<TVolba> volby;
    q.Nastav({sql}, {});
    q.Otevri();
    // Otevri already stands on the first row, so the loop tests Eof before it moves on; a result
    // without rows gives an empty list.
    for (; !q.Eof(); q.Dalsi())
        volby.append({q.Pole(poleId).toInt(), q.Pole(poleTextu).toString()});
    return volby;
}

// The line of the active filter; none for all rows.
QString RadekFiltru(TFiltrAktivni filtr) {
    // Each line starts with AND and therefore has to follow a WHERE condition. Vsechny leaves the
    // switch and gives an empty text, which Prehled does not add.
    switch (filtr) {
    case TFiltrAktivni::Aktivni:
        return QStringLiteral("AND aktivni = 'A' ");
    case TFiltrAktivni::Neaktivni:
        return QStringLiteral("AND aktivni = 'N' ");
    case TFiltrAktivni::Vsechny:
        break;
    }
    return {};
}

QSqlQuery Prehled(const QString& tabulka, const QString& podminka, const QString& razeni, TFiltrAktivni filtr,
                  const TParametryDotazu& parametry = {}) {
    // Table, condition and order become part of the statement text, so they must be constants of
    // the code; values from outside belong in `parametry`. For active persons the lines read
    // SELECT *, FROM osoba, WHERE id_osoba > 0, AND aktivni = 'A', ORDER BY jmeno.
    QStringList sql{QStringLiteral("SELECT *"), QStringLiteral("FROM ") + tabulka,
                    QStringLiteral("WHERE ") + podminka};
    if (const QString radek = RadekFiltru(filtr); !radek.isEmpty())
        sql << radek;
    sql << QStringLiteral("ORDER BY ") + razeni;
    TDotaz q;
    q.Nastav(sql, parametry);
    q.Otevri();
    // The local TDotaz ends here, so the executed query is handed over to outlive it.
    return q.Prevezmi();
}

// The registration's checks for a row of the same name, each giving its identifier as `id`. The
// card is bound as a number, never pasted into the statement.
const QString ShodaOsoby =
    QStringLiteral("SELECT FIRST 1 id_osoba AS id FROM osoba WHERE jmeno = :PJmeno AND id_osoba <> :PID");
// No row is excluded, because cards are only created here, not changed. Like the other checks it
// does not look at aktivni, so an inactive row blocks its name too.
const QString ShodaKarty = QStringLiteral("SELECT FIRST 1 id_karta AS id FROM karta WHERE nazev = :PNazev");
// An item's name is compared within its card only; the same name on another card is no match.
const QString ShodaPolozky = QStringLiteral(
    "SELECT FIRST 1 id_polozka AS id FROM polozka WHERE nazev = :PNazev AND id_karta = :PKarta");

// The variant for an item being changed: without the last condition, saving an item under its
// unchanged name would find the item itself.
const QString ShodaJinePolozky = QStringLiteral(
    "SELECT FIRST 1 id_polozka AS id FROM polozka WHERE nazev = :PNazev AND id_karta = :PKarta "
    "AND id_polozka <> :PID");

// Two placeholders differ in case from the names VlozPolozku sets (PDolni_Mez and PDolni_mez),
// which works because names are matched without regard to case.
const QStringList VlozeniPolozky{
    QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez,  aktivni) "
                   "VALUES (:PKarta, :PNazev, :PDolni_Mez, :PHorni_mez, :PAktivni)"),
    QStringLiteral("RETURNING id_polozka")};

// Stops a limit the column cannot hold before anything is stored. A limit of 300000 would be
// 3000000000 ten-thousandths, above the 32-bit maximum of 2147483647, so it throws.
void KontrolaMezi(const TNovaPolozka& polozka) {
    for (double mez : {polozka.dolniMez, polozka.horniMez})
        if (!MezVRozsahu(mez))
            throw EChyba(TextMimoRozsah(mez));
}

// Gives the new row's identifier and commits nothing, so that ZalozPolozky can insert many rows in
// one transaction. The caller has to run KontrolaMezi first.
int VlozPolozku(TDotaz& q, int idKarty, const TNovaPolozka& polozka, bool aktivni) {
    return Databaze::Vloz(q, VlozeniPolozky,
                          {{QStringLiteral("PKarta"), idKarty},
                           {QStringLiteral("PNazev"), polozka.nazev},
                           {QStringLiteral("PDolni_mez"), polozka.dolniMez},
                           {QStringLiteral("PHorni_mez"), polozka.horniMez},
                           {QStringLiteral("PAktivni"), Aktivni(aktivni)}});
}

// The row as the history keeps it, read in the storing transaction before it changes.
QJsonObject Radek(TDotaz& q, const QString& sql, int id) {
    // The query is shared with the statements that follow in the same callback, so its cursor is
    // closed before and after the read.
    q.Zavri();
    q.Nastav({sql}, {{QStringLiteral("PID"), id}});
    q.Otevri();
    QJsonObject radek;
    // A field is taken only when its name occurs in the statement text, which lets one loop serve
    // both tables: RadekOsoby yields jmeno and aktivni. Columns must therefore be written in lower
    // case in the statement. A missing row gives an empty object.
    if (!q.Eof())
        for (const QString& pole :
             {QStringLiteral("jmeno"), QStringLiteral("nazev"), QStringLiteral("id_karta"),
              QStringLiteral("dolni_mez"), QStringLiteral("horni_mez"), QStringLiteral("aktivni")})
            if (sql.contains(pole))
                radek.insert(pole, QJsonValue::fromVariant(
                                       pole == QLatin1String("aktivni")
                                           ? QVariant(Formaty::BezKoncovychMezer(q.Pole(pole).toString()))
                                           : q.Pole(pole)));
    q.Zavri();
    return radek;
}

// The identifier is not among the columns read; UlozOsobu and UlozPolozku insert it into the
// object themselves.
const QString RadekOsoby = QStringLiteral("SELECT jmeno, aktivni FROM osoba WHERE id_osoba = :PID");
const QString RadekPolozky = QStringLiteral(
    "SELECT id_karta, nazev, dolni_mez, horni_mez, aktivni FROM polozka WHERE id_polozka = :PID");

// The keys are those Radek gives for an item plus id_polozka, so the old and the new state in the
// history line up key by key.
QJsonObject NovaPolozka(int id, int idKarty, const TNovaPolozka& polozka, bool aktivni) {
    return {{QStringLiteral("id_polozka"), id},
            {QStringLiteral("id_karta"), idKarty},
            {QStringLiteral("nazev"), polozka.nazev},
            {QStringLiteral("dolni_mez"), polozka.dolniMez},
            {QStringLiteral("horni_mez"), polozka.horniMez},
            {QStringLiteral("aktivni"), Aktivni(aktivni)}};
}

// `stary` stays empty for a new item. The second value of the record is null here, where UlozOsobu
// gives the person's identifier.
void ZapisPolozky(const QString& druh, int id, int idKarty, const TNovaPolozka& polozka, bool aktivni,
                  const QJsonObject& stary = {}) {
    Historie::Zapis({druh, QVariant(),
                     QStringLiteral("Položka %1 (karta č. %2)").arg(polozka.nazev).arg(idKarty), stary,
                     NovaPolozka(id, idKarty, polozka, aktivni)});
}

// Runs `ulozeni` through Registrace with a query of its own (released with it, also on failure).
void Uloz(const std::function<bool(TDotaz&)>& ulozeni) {
    TDotaz q;
    // The callback can run more than once when the transaction is begun again, so it must set its
    // results anew on every run and not build on an earlier one.
    Registrace::ProvedUlozeni(q, [&] { return ulozeni(q); });
}

} // namespace

QList<TVolba> AktivniOsoby() {
    return Volby(QStringLiteral("SELECT id_osoba, jmeno FROM osoba WHERE aktivni = 'A' ORDER BY jmeno"),
                 QStringLiteral("id_osoba"), QStringLiteral("jmeno"));
}

QList<TVolba> AktivniKarty() {
    return Volby(QStringLiteral("SELECT id_karta, nazev FROM karta WHERE aktivni = 'A' ORDER BY nazev"),
                 QStringLiteral("id_karta"), QStringLiteral("nazev"));
}

// Gives nullopt when no item has the identifier; an inactive item is still returned, with its flag
// false.
std::optional<TPolozka> Polozka(int idPolozky) {
    TDotaz q;
    std::optional<TPolozka> polozka;
    q.Nastav({QStringLiteral("SELECT id_karta, nazev, dolni_mez, horni_mez, aktivni FROM polozka "
                             "WHERE id_polozka = :PID")},
             {{QStringLiteral("PID"), idPolozky}});
    q.Otevri();
    if (!q.Eof())
        polozka = TPolozka{
            q.Pole(QStringLiteral("id_karta")).toInt(), q.Pole(QStringLiteral("nazev")).toString(),
            q.Pole(QStringLiteral("dolni_mez")).toDouble(), q.Pole(QStringLiteral("horni_mez")).toDouble(),
            Formaty::BezKoncovychMezer(q.Pole(QStringLiteral("aktivni")).toString()) == QLatin1String("A")};
    return polozka;
}

std::optional<TOsoba> Osoba(int idOsoby) {
    TDotaz q;
    std::optional<TOsoba> osoba;
    q.Nastav({QStringLiteral("SELECT jmeno, aktivni FROM osoba WHERE id_osoba = :PID")},
             {{QStringLiteral("PID"), idOsoby}});
    q.Otevri();
    if (!q.Eof())
        // A CHAR column comes back padded with blanks.
        osoba = TOsoba{q.Pole(QStringLiteral("jmeno")).toString(),
                       Formaty::BezKoncovychMezer(q.Pole(QStringLiteral("aktivni")).toString()) ==
                           QLatin1String("A")};
    return osoba;
}

// Rows with an identifier of zero or less stay out of the listing, whatever the filter;
// PrehledKaret does the same.
QSqlQuery PrehledOsob(TFiltrAktivni filtr) {
    return Prehled(QStringLiteral("osoba"), QStringLiteral("id_osoba > 0"), QStringLiteral("jmeno"), filtr);
}

QSqlQuery PrehledKaret(TFiltrAktivni filtr) {
    return Prehled(QStringLiteral("karta"), QStringLiteral("id_karta > 0"), QStringLiteral("nazev"), filtr);
}

// A null card is bound as a null of type int. The comparison id_karta = NULL is true for no row,
// so a grid gets an empty result that still has its columns.
QSqlQuery PolozkyKarty(const QVariant& idKarty, TFiltrAktivni filtr) {
    return Prehled(QStringLiteral("polozka"), QStringLiteral("id_karta = :PKarta"), QStringLiteral("nazev"),
                   filtr,
                   {{QStringLiteral("PKarta"),
                     idKarty.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(idKarty.toInt())}});
}

// Only describes the search; Najdi runs it. The last value is jedinyRadek: for persons and cards
// the first row found is enough.
THledani HledaniOsoby(const QString& jmeno) {
    return {QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = :PJmeno"),
            {{QStringLiteral("PJmeno"), jmeno}},
            QStringLiteral("id_osoba"),
            false};
}

THledani HledaniKarty(const QString& nazev) {
    return {QStringLiteral("SELECT id_karta FROM karta WHERE nazev = :PNazev"),
            {{QStringLiteral("PNazev"), nazev}},
            QStringLiteral("id_karta"),
            false};
}

// Here the match has to be the only one: when two items of the card share the name, Najdi gives -1
// rather than pick one of them.
THledani HledaniPolozky(int idKarty, const QString& nazev) {
    return {QStringLiteral("SELECT id_polozka FROM polozka WHERE id_karta = :PKarta AND nazev = :PNazev"),
            {{QStringLiteral("PKarta"), idKarty}, {QStringLiteral("PNazev"), nazev}},
            QStringLiteral("id_polozka"),
            true};
}

// Gives -1 both for no row and for an ambiguous match. After a normal return the cursor of `q` is
// left open; after an error it is closed, so the caller can use the query again once it has
// handled the exception.
int Najdi(TDotaz& q, const THledani& hledani) {
    try {
        q.Nastav({hledani.sql}, hledani.parametry);
        q.Otevri();
        int id = -1;
        if (!q.Eof()) {
            id = q.Pole(hledani.pole).toInt();
            if (hledani.jedinyRadek && q.Dalsi())
                id = -1;
        }
        return id;
    } catch (const EChyba&) {
        q.Zavri();
        throw;
    }
}

int Najdi(const THledani& hledani) {
    TDotaz q;
    return Najdi(q, hledani);
}

// Counts the other rows with the same name, so 0 means the name is free. The row `id` itself is
// left out; idKarty matters for items only, whose statement alone has the placeholder PKarta.
int PocetShod(TRegistr registr, const QString& nazev, int id, int idKarty) {
    QString sql;
    TParametryDotazu parametry{{QStringLiteral("PId"), id}, {QStringLiteral("PHodnota"), nazev}};
    switch (registr) {
    case TRegistr::Osoba:
        sql = QStringLiteral(
            "SELECT count(*) as pocet FROM osoba WHERE jmeno = :PHodnota AND id_osoba <> :PId");
        break;
    case TRegistr::Karta:
        sql = QStringLiteral(
            "SELECT count(*) as pocet FROM karta WHERE nazev = :PHodnota AND id_karta <> :PId");
        break;
    case TRegistr::Polozka:
        sql = QStringLiteral("SELECT count(*) as pocet FROM polozka WHERE nazev = :PHodnota and id_karta = "
                             ":PKarta AND id_polozka <> :PId");
        parametry.append({QStringLiteral("PKarta"), idKarty});
        break;
    }
    TDotaz q;
    int pocet = 0;
    q.Nastav({sql}, parametry);
    q.Otevri();
    // count(*) without grouping returns exactly one row, so no test of Eof is needed.
    pocet = q.Pole(QStringLiteral("pocet")).toInt();
    return pocet;
}

// A negative idOsoby stores a new person, any other value changes that person. When the name is
// taken, nothing is written and `id` keeps the value passed in. Without kontrolaShody the name is
// not checked and `shoda` is -1.
TUlozeni UlozOsobu(int idOsoby, const QString& jmeno, bool aktivni, bool kontrolaShody) {
    TUlozeni vysledek{idOsoby, -1};
    Uloz([&](TDotaz& q) {
        // Another workstation may have stored the name since the dialog found it free.
        vysledek.shoda = kontrolaShody ? Registrace::NajdiShodu(q, ShodaOsoby,
                                                                {{QStringLiteral("PJmeno"), jmeno},
                                                                 {QStringLiteral("PID"), idOsoby}})
                                       : -1;
        if (vysledek.shoda >= 0)
            return false;
        const TParametryDotazu parametry{{QStringLiteral("PJmeno"), jmeno},
                                         {QStringLiteral("PAktivni"), Aktivni(aktivni)}};
        QJsonObject stary;
        if (idOsoby >= 0) {
            stary = Radek(q, RadekOsoby, idOsoby);
            stary.insert(QStringLiteral("id_osoba"), idOsoby);
            q.Nastav({QStringLiteral(
                         "UPDATE osoba SET jmeno = :PJmeno, aktivni = :PAktivni WHERE id_osoba = :PID")},
                     parametry);
            // PID is added after Nastav, which keeps only the parameters it is given; the shared
            // list lacks it because the INSERT has no such placeholder.
            q.NastavParam(QStringLiteral("PID"), idOsoby);
            q.Proved();
        } else {
            vysledek.id = Databaze::Vloz(
                q,
                {QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES (:PJmeno, :PAktivni)"),
                 QStringLiteral("RETURNING id_osoba")},
                parametry);
        }
        // The history comes after the write because a new person's identifier is known only once
        // the INSERT has returned it. For a new person `stary` is still empty.
        Historie::Zapis({idOsoby >= 0 ? Historie::Druh::UpravaOsoby : Historie::Druh::ZalozeniOsoby,
                         vysledek.id, QStringLiteral("Osoba %1").arg(jmeno), stary,
                         QJsonObject{{QStringLiteral("id_osoba"), vysledek.id},
                                     {QStringLiteral("jmeno"), jmeno},
                                     {QStringLiteral("aktivni"), Aktivni(aktivni)}}});
        return true;
    });
    return vysledek;
}

TUlozeni ZalozKartu(const QString& nazev, bool aktivni, bool kontrolaShody) {
    TUlozeni vysledek;
    Uloz([&](TDotaz& q) {
        vysledek.shoda =
            kontrolaShody ? Registrace::NajdiShodu(q, ShodaKarty, {{QStringLiteral("PNazev"), nazev}}) : -1;
        if (vysledek.shoda >= 0)
            return false;
        vysledek.id = Databaze::Vloz(
            q,
            {QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES (:PNazev, :PAktivni)"),
             QStringLiteral("RETURNING id_karta")},
            {{QStringLiteral("PNazev"), nazev}, {QStringLiteral("PAktivni"), Aktivni(aktivni)}});
        Historie::Zapis({Historie::Druh::ZalozeniKarty,
                         QVariant(),
                         QStringLiteral("Karta %1").arg(nazev),
                         {},
                         QJsonObject{{QStringLiteral("id_karta"), vysledek.id},
                                     {QStringLiteral("nazev"), nazev},
                                     {QStringLiteral("aktivni"), Aktivni(aktivni)}}});
        return true;
    });
    return vysledek;
}

bool MezVRozsahu(double mez) {
    return Databaze::VejdeSeDoNumeric94(mez);
}

// The bound in the text is 2147483647 divided by 10000, the largest value of a NUMERIC(9,4)
// column; it has to change with the column's type.
QString TextMimoRozsah(double mez) {
    return QStringLiteral("Mez %1 je mimo rozsah, který databáze uloží (nejvýše 214748,3647).")
        .arg(Formaty::Desetiny(mez));
}

TUlozeni ZalozPolozku(int idKarty, const TNovaPolozka& polozka, bool aktivni, bool kontrolaShody) {
    // Checked outside the callback, so a limit out of range throws before Uloz starts any work.
    KontrolaMezi(polozka);
    TUlozeni vysledek;
    Uloz([&](TDotaz& q) {
        vysledek.shoda = kontrolaShody ? Registrace::NajdiShodu(q, ShodaPolozky,
                                                                {{QStringLiteral("PNazev"), polozka.nazev},
                                                                 {QStringLiteral("PKarta"), idKarty}})
                                       : -1;
        if (vysledek.shoda >= 0)
            return false;
        vysledek.id = VlozPolozku(q, idKarty, polozka, aktivni);
        ZapisPolozky(Historie::Druh::ZalozeniPolozky, vysledek.id, idKarty, polozka, aktivni);
        return true;
    });
    return vysledek;
}

// The UPDATE does not touch id_karta, so idKarty must be the card the item already belongs to: it
// bounds the search for the same name and goes into the history as the new state.
TUlozeni UlozPolozku(int idPolozky, int idKarty, const TNovaPolozka& polozka, bool aktivni,
                     bool kontrolaShody) {
    KontrolaMezi(polozka);
    TUlozeni vysledek;
    Uloz([&](TDotaz& q) {
        vysledek.shoda = kontrolaShody ? Registrace::NajdiShodu(q, ShodaJinePolozky,
                                                                {{QStringLiteral("PNazev"), polozka.nazev},
                                                                 {QStringLiteral("PKarta"), idKarty},
                                                                 {QStringLiteral("PID"), idPolozky}})
                                       : -1;
        if (vysledek.shoda >= 0)
            return false;
        QJsonObject stary = Radek(q, RadekPolozky, idPolozky);
        stary.insert(QStringLiteral("id_polozka"), idPolozky);
        q.Nastav({QStringLiteral("UPDATE polozka SET nazev = :PNazev, dolni_mez = :PDolni_Mez, "
                                 "horni_mez = :PHorni_Mez, aktivni = :PAktivni WHERE id_polozka = :PID")},
                 {{QStringLiteral("PNazev"), polozka.nazev},
                  {QStringLiteral("PDolni_Mez"), polozka.dolniMez},
                  {QStringLiteral("PHorni_Mez"), polozka.horniMez},
                  {QStringLiteral("PAktivni"), Aktivni(aktivni)},
                  {QStringLiteral("PID"), idPolozky}});
        q.Proved();
        // Set only after the UPDATE; when the name is taken, `id` keeps the initial value of
        // TUlozeni.
        vysledek.id = idPolozky;
        ZapisPolozky(Historie::Druh::UpravaPolozky, idPolozky, idKarty, polozka, aktivni, stary);
        return true;
    });
    return vysledek;
}

// Stores all the items or reports none: limits of the whole list are checked first, and one taken
// name ends the run. The identifiers come back in the order of `polozky`.
std::optional<QList<int>> ZalozPolozky(int idKarty, const QList<TNovaPolozka>& polozky, bool aktivni) {
    for (const TNovaPolozka& p : polozky)
        KontrolaMezi(p);
    QList<int> nove;
    bool obsazeno = false;
    Uloz([&](TDotaz& q) {
        // A transaction begun again after another workstation's registration starts from scratch.
        nove.clear();
        for (const TNovaPolozka& p : polozky) {
            obsazeno = Registrace::NajdiShodu(
                           q, ShodaPolozky,
                           {{QStringLiteral("PNazev"), p.nazev}, {QStringLiteral("PKarta"), idKarty}}) >= 0;
            // With three items and the second name taken, the first is already inserted at this
            // point; its identifier in `nove` is dropped and the caller gets nullopt.
            if (obsazeno)
                return false;
            // Each row's own identifier comes back with it (the generator may have moved on for
            // another workstation's row).
            nove << VlozPolozku(q, idKarty, p, aktivni);
            ZapisPolozky(Historie::Druh::ZalozeniPolozky, nove.last(), idKarty, p, aktivni);
        }
        return true;
    });
    // Nullopt means a taken name. An empty `polozky` never sets the flag and gives an empty list
    // instead, so callers must tell the two apart.
    if (obsazeno)
        return std::nullopt;
    return nove;
}

} // namespace Evidence
