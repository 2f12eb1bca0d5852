/*
 * Writes, lists, verifies, undoes and exports the rows of the table historie. A record goes
 * through Zapis(), which brings its texts to the form the columns store, finds the end of the
 * chain, hashes the content together with the previous hash and inserts the row. Over() later
 * rebuilds the same content from the stored row and compares hashes, so both sides must agree on
 * the field order, the trimming and the form of empty values. Vrat() turns the old content kept in
 * a record back into table rows and writes its own record before the commit. The cached identity
 * and the set of views already recorded are shared by the whole process.
 */
#include "Historie.h"

#include "ExportCsv.h"
#include "Formaty.h"
#include "KodovaniDB.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSysInfo>

#include <optional>

namespace Historie {

namespace {

// The longest texts the columns hold (Schema::KrokyVerze5).
constexpr int DelkaKratka = 80;
// A longer description is cut to this length without an error, because it is only read by people.
constexpr int DelkaPopisu = 1000;
// The limit for old and new content. Text beyond it is refused rather than cut, since cut JSON
// could no longer be parsed by Vrat().
constexpr int DelkaObsahu = 30000;

// Optional rather than an empty string, so that an empty name found once also counts as known and
// is not looked up again.
std::optional<QString> s_stanice;
std::optional<QString> s_uzivatelOs;
// The pairs of database path and person whose view has been recorded. The path is part of the key
// because the same person number can mean somebody else in another database.
QSet<QPair<QString, int>> s_zobrazene;

// Text the WIN1250 columns hold as it is: a character they lack becomes "?", so the hash is
// computed over what is stored.
QString Ulozitelny(const QString& text, int delka) {
    // Cutting comes first. The replacement then swaps one character for one, so the length stays
    // within the limit.
    QString vysledek = text.left(delka);
    for (qsizetype i = 0; i < vysledek.size(); ++i)
        if (!KodovaniDB::NeulozitelnyZnak(vysledek.at(i)).isEmpty())
            vysledek[i] = QLatin1Char('?');
    return vysledek;
}

// Compact JSON of the object. An empty object gives an empty text instead of "{}", which Zapis()
// then stores as NULL.
QString Json(const QJsonObject& objekt) {
    if (objekt.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(objekt).toJson(QJsonDocument::Compact));
}

// A value that arrives as bytes is decoded as UTF-8, any other is converted by QVariant. Null
// becomes an empty text, the same form in which Zapis() hashed it.
QString Text(const QVariant& hodnota) {
    if (hodnota.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(hodnota.toByteArray());
    return hodnota.toString();
}

// The record's fields in a fixed order, each with its length, so no two records serialise alike.
struct TObsah {
    int poradi = 0;
    QDateTime cas;
    QString stanice, uzivatelOs, uzivatelDb, druh;
    QVariant idOsoba;
    QString popis, stary, novy, predchoziHash;
};

// Each field is written as its UTF-8 byte count, a colon, the bytes and a line end. "ab" and "c"
// give "2:ab", "1:c", while "a" and "bc" give "1:a", "2:bc", so moving text between neighbouring
// fields changes the hash. The length counts bytes, not characters: "č" is written with 2.
// Changing the order of the fields or a format here would make Over() report existing records as
// changed.
QString Hash(const TObsah& o) {
    QByteArray data;
    const auto pridej = [&data](const QString& pole) {
        const QByteArray utf8 = pole.toUtf8();
        data += QByteArray::number(utf8.size()) + ':' + utf8 + '\n';
    };
    pridej(QString::number(o.poradi));
    pridej(o.cas.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    pridej(o.stanice);
    pridej(o.uzivatelOs);
    pridej(o.uzivatelDb);
    pridej(o.druh);
    // No person is hashed as an empty field ("0:"), which differs from a person numbered 0
    // ("1:0").
    pridej(o.idOsoba.isNull() ? QString() : QString::number(o.idOsoba.toInt()));
    pridej(o.popis);
    pridej(o.stary);
    pridej(o.novy);
    pridej(o.predchoziHash);
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// The end of the chain. The condition leaves out records of the triggers, whose position is null.
// Zapis() runs it both as a statement of its own and as a derived table, so it must stay a plain
// SELECT.
const QString SqlPosledni =
    QStringLiteral("SELECT FIRST 1 poradi, hash FROM historie WHERE poradi > 0 ORDER BY poradi DESC");

// Recognises a taken position by the text of the engine's message. The retry in Zapis() depends on
// this wording; an error with any other text is passed on to the caller at once.
bool JeObsazeno(const EChyba& chyba) {
    return chyba.Zprava().contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive);
}

// A null that still carries its type, so the parameter is bound as an integer and not as a value
// of unknown type.
QVariant NullInt() {
    return QVariant(QMetaType::fromType<int>());
}

QVariant NullText() {
    return QVariant(QMetaType::fromType<QString>());
}

// The way back from HodnotaJson(): a JSON null or a missing key becomes a typed null, so a value
// that had no lower limit gets NULL back and not 0, and a missing norm text does not turn into an
// empty one.
QVariant JsonNaParametr(const QJsonValue& v, bool cislo) {
    if (v.isNull() || v.isUndefined())
        return cislo ? QVariant(QMetaType::fromType<double>()) : NullText();
    return cislo ? QVariant(v.toDouble()) : QVariant(v.toString());
}

} // namespace

// A new kind has to be added here as well as in the header, otherwise its records are stored but
// the kind is absent from this list.
QStringList Druhy() {
    return {Druh::ImportStranky,    Druh::NahrazeniMereni, Druh::SmazaniHodnoty, Druh::SmazaniMereni,
            Druh::ZmenaPoznamky,    Druh::ZalozeniOsoby,   Druh::UpravaOsoby,    Druh::ZalozeniKarty,
            Druh::ZalozeniPolozky,  Druh::UpravaPolozky,   Druh::ZalozeniMereni, Druh::VytvoreniDatabaze,
            Druh::PovyseniDatabaze, Druh::ObnovaDatabaze,  Druh::VraceniZmeny,   Druh::Zobrazeni,
            Druh::MimoProgram};
}

QString Stanice() {
    if (!s_stanice)
        s_stanice = QSysInfo::machineHostName();
    return *s_stanice;
}

QString UzivatelOs() {
    // USER is asked first and USERNAME, which Windows sets, only when it is empty. With neither
    // set, the name stays empty.
    if (!s_uzivatelOs) {
        QString jmeno = qEnvironmentVariable("USER");
        if (jmeno.isEmpty())
            jmeno = qEnvironmentVariable("USERNAME");
        s_uzivatelOs = jmeno;
    }
    return *s_uzivatelOs;
}

// Replaces the cached names, so it takes effect for the records written from now on, whether or
// not the system was asked before.
void NastavIdentitu(const QString& stanice, const QString& uzivatelOs) {
    s_stanice = stanice;
    s_uzivatelOs = uzivatelOs;
}

// Fills the content first and the position last, because the hash covers both. The row is left
// uncommitted in the caller's transaction, which lets the change and its record stand or fall
// together.
void Zapis(const TZaznam& zaznam, const QString& spojeni) {
    TObsah o;
    // The texts are put into their stored form before hashing. If the hash were computed over the
    // original text, a character replaced by "?" would make Over() report the record as changed.
    o.stanice = Ulozitelny(Stanice(), DelkaKratka);
    o.uzivatelOs = Ulozitelny(UzivatelOs(), DelkaKratka);
    o.druh = zaznam.druh;
    o.idOsoba = zaznam.idOsoba.isNull() ? QVariant() : QVariant(zaznam.idOsoba.toInt());
    o.popis = Ulozitelny(zaznam.popis, DelkaPopisu);
    o.stary = Json(zaznam.stary);
    o.novy = Json(zaznam.novy);
    // Content of 30000 characters passes and 30001 throws. The caller is then expected to roll its
    // change back, as it would have no record.
    if (o.stary.size() > DelkaObsahu || o.novy.size() > DelkaObsahu)
        throw EChyba(QStringLiteral("Záznam historie je delší, než databáze dovoluje."));
    o.stary = Ulozitelny(o.stary, DelkaObsahu);
    o.novy = Ulozitelny(o.novy, DelkaObsahu);

    TDotaz dotaz(spojeni);
    try {
        // Only the main connection gets a transaction here. On a named connection the caller
        // manages its own.
        if (spojeni.isEmpty())
            Databaze::ZacniTransakci();
        // The database's time and user, and the last record this transaction sees (its own one
        // written before included).
        dotaz.Nastav({QStringLiteral("SELECT CURRENT_TIMESTAMP AS cas, CURRENT_USER AS uzivatel, h.poradi, "
                                     "h.hash FROM rdb$database LEFT JOIN (") +
                      SqlPosledni + QStringLiteral(") h ON 1 = 1")},
                     {});
        // rdb$database has exactly one row and the join is a left one, so a row with the time and
        // user comes back even while the history is empty.
        dotaz.Otevri();
        o.cas = dotaz.Pole(QStringLiteral("cas")).toDateTime();
        o.uzivatelDb = Formaty::BezKoncovychMezer(dotaz.Pole(QStringLiteral("uzivatel")).toString());
        // In an empty history the position is null and reads as 0, so the first record gets
        // position 1 and an empty previous hash. Over() starts from the same two values.
        int posledni = dotaz.Pole(QStringLiteral("poradi")).toInt();
        QString predchozi = Formaty::BezKoncovychMezer(dotaz.Pole(QStringLiteral("hash")).toString());
        // The query is closed here because the same object runs the INSERT below.
        dotaz.Zavri();

        // A taken position is tried again up to this many times; the error of the last attempt is
        // thrown to the caller.
        constexpr int Pokusu = 50;
        for (int pokus = 1;; ++pokus) {
            // What other workstations committed meanwhile: the reading connection sees every commit.
            TDotaz cteni(QLatin1String(Databaze::JmenoCteni));
            cteni.Nastav({SqlPosledni}, {});
            cteni.Otevri();
            // The higher of the two ends wins. If this transaction sees 7 and others have
            // committed 8 and 9, the new record takes 10 and the hash of 9. If this transaction
            // has itself written 10 already, the reading connection still shows 9, so 10 is kept
            // and the next record becomes 11.
            if (!cteni.Eof() && cteni.Pole(QStringLiteral("poradi")).toInt() > posledni) {
                posledni = cteni.Pole(QStringLiteral("poradi")).toInt();
                predchozi = Formaty::BezKoncovychMezer(cteni.Pole(QStringLiteral("hash")).toString());
            }
            cteni.Zavri();

            // The position and the previous hash are set anew in each attempt, and Hash() below is
            // computed from them. The time stays the one read before the first attempt.
            o.poradi = posledni + 1;
            o.predchoziHash = predchozi;
            try {
                // Empty old or new content and a missing person go in as NULL. Over() reads them
                // back as empty fields, so the hash computed here still matches.
                dotaz.Nastav(
                    {QStringLiteral(
                         "INSERT INTO historie (poradi, cas, stanice, uzivatel_os, uzivatel_db, druh, "
                         "id_osoba, popis, stary, novy, predchozi_hash, hash)"),
                     QStringLiteral("VALUES (:PPoradi, :PCas, :PStanice, :PUzivatelOs, :PUzivatelDb, :PDruh, "
                                    ":POsoba, :PPopis, :PStary, :PNovy, :PPredchozi, :PHash)")},
                    {{QStringLiteral("PPoradi"), o.poradi},
                     {QStringLiteral("PCas"), o.cas},
                     {QStringLiteral("PStanice"), o.stanice},
                     {QStringLiteral("PUzivatelOs"), o.uzivatelOs},
                     {QStringLiteral("PUzivatelDb"), o.uzivatelDb},
                     {QStringLiteral("PDruh"), o.druh},
                     {QStringLiteral("POsoba"), o.idOsoba.isNull() ? NullInt() : o.idOsoba},
                     {QStringLiteral("PPopis"), o.popis},
                     {QStringLiteral("PStary"), o.stary.isEmpty() ? NullText() : QVariant(o.stary)},
                     {QStringLiteral("PNovy"), o.novy.isEmpty() ? NullText() : QVariant(o.novy)},
                     {QStringLiteral("PPredchozi"), o.predchoziHash},
                     {QStringLiteral("PHash"), Hash(o)}});
                dotaz.Proved();
                dotaz.Zavri();
                return;
            } catch (const EChyba& chyba) {
                // Another workstation committed a record at this position after it was read: the
                // engine waited for it; the next position is read again.
                if (!JeObsazeno(chyba) || pokus == Pokusu)
                    throw;
            }
        }
    } catch (const EChyba&) {
        // Only the query is closed. Rolling back is left to the caller, whose own changes are in
        // the same transaction.
        dotaz.Zavri();
        throw;
    }
}

// Commit and rollback end the main connection's transaction as a whole, so a caller must have no
// unfinished change of its own there.
void ZapisSamostatne(const TZaznam& zaznam) {
    try {
        Zapis(zaznam);
        Databaze::Commit();
    } catch (const EChyba&) {
        Databaze::Rollback();
        throw;
    }
}

void ZapisObnovy(int verze) {
    // Version 4 returns here without touching the database; version 5 and above write one record
    // whose new content holds the version.
    if (verze < 5)
        return;
    ZapisSamostatne({Druh::ObnovaDatabaze,
                     QVariant(),
                     QStringLiteral("Obnova databáze ze zálohy (verze %1)").arg(verze),
                     {},
                     {{QStringLiteral("verze"), verze}}});
}

// Does nothing for a person number of 0 or less, or for a pair already recorded. As it commits on
// the main connection, it must not be called in the middle of a change.
void ZapisZobrazeni(int idOsoba, const QString& co) {
    const QPair<QString, int> klic{Databaze::Parametry().Cesta, idOsoba};
    if (idOsoba <= 0 || s_zobrazene.contains(klic))
        return;
    ZapisSamostatne({Druh::Zobrazeni, idOsoba, co, {}, {}});
    // Remembered only after the record is committed. When the write throws, the person stays
    // unrecorded and the next view tries again.
    s_zobrazene.insert(klic);
}

void ZapomenZobrazeni() {
    s_zobrazene.clear();
}

QJsonObject HodnotaJson(const QVariant& idHodnota, const QVariant& idMereni, const QVariant& idPolozka,
                        const QVariant& hodnota, const QVariant& normaDolni, const QVariant& normaHorni,
                        const QVariant& normaText) {
    // A null limit is kept as a JSON null instead of 0, so that undoing a deletion can tell "no
    // limit" from a limit of zero.
    const auto cislo = [](const QVariant& v) { return v.isNull() ? QJsonValue() : QJsonValue(v.toDouble()); };
    return {
        {QStringLiteral("id_hodnota"), idHodnota.toInt()},
        {QStringLiteral("id_mereni"), idMereni.toInt()},
        {QStringLiteral("id_polozka"), idPolozka.toInt()},
        {QStringLiteral("hodnota"), hodnota.toDouble()},
        {QStringLiteral("norma_dolni"), cislo(normaDolni)},
        {QStringLiteral("norma_horni"), cislo(normaHorni)},
        {QStringLiteral("norma_text"), normaText.isNull() ? QJsonValue() : QJsonValue(normaText.toString())}};
}

// With `idHodnota` given, `idMereni` is not used. No matching row gives an empty array. For a
// deletion it has to run before the rows are deleted, since its result is what Vrat() later
// inserts from. The caller's query is closed on success and on failure, so it can be used again.
QJsonArray CtiHodnoty(TDotaz& dotaz, const QVariant& idMereni, const QVariant& idHodnota) {
    QJsonArray hodnoty;
    try {
        if (idHodnota.isNull())
            dotaz.Nastav({QStringLiteral("SELECT id_hodnota, id_mereni, id_polozka, hodnota, norma_dolni, "
                                         "norma_horni, norma_text FROM hodnota WHERE id_mereni = :PMereni "
                                         "ORDER BY id_hodnota")},
                         {{QStringLiteral("PMereni"), idMereni.toInt()}});
        else
            dotaz.Nastav(
                {QStringLiteral("SELECT id_hodnota, id_mereni, id_polozka, hodnota, norma_dolni, "
                                "norma_horni, norma_text FROM hodnota WHERE id_hodnota = :PHodnota")},
                {{QStringLiteral("PHodnota"), idHodnota.toInt()}});
        for (dotaz.Otevri(); !dotaz.Eof(); dotaz.Dalsi())
            hodnoty.append(HodnotaJson(
                dotaz.Pole(QStringLiteral("id_hodnota")), dotaz.Pole(QStringLiteral("id_mereni")),
                dotaz.Pole(QStringLiteral("id_polozka")), dotaz.Pole(QStringLiteral("hodnota")),
                dotaz.Pole(QStringLiteral("norma_dolni")), dotaz.Pole(QStringLiteral("norma_horni")),
                dotaz.Pole(QStringLiteral("norma_text"))));
        dotaz.Zavri();
    } catch (const EChyba&) {
        dotaz.Zavri();
        throw;
    }
    return hodnoty;
}

// ------------------------------------------------------------------ reading

namespace {

// Expects a row selected by SqlRadku. Of the texts, only the database user is trimmed, just as
// Zapis() trims it before hashing; trimming another field here would break the hash of a record
// whose text ends in a blank. The position stays a QVariant because null marks a record of the
// triggers.
TRadek RadekZ(const TDotaz& q) {
    TRadek r;
    r.id = q.Pole(QStringLiteral("id_historie")).toInt();
    r.poradi = q.Pole(QStringLiteral("poradi"));
    r.cas = q.Pole(QStringLiteral("cas")).toDateTime();
    r.stanice = Text(q.Pole(QStringLiteral("stanice")));
    r.uzivatelOs = Text(q.Pole(QStringLiteral("uzivatel_os")));
    r.uzivatelDb = Formaty::BezKoncovychMezer(Text(q.Pole(QStringLiteral("uzivatel_db"))));
    r.druh = Text(q.Pole(QStringLiteral("druh")));
    r.idOsoba = q.Pole(QStringLiteral("id_osoba"));
    r.osoba = Text(q.Pole(QStringLiteral("jmeno")));
    r.popis = Text(q.Pole(QStringLiteral("popis")));
    r.stary = Text(q.Pole(QStringLiteral("stary")));
    r.novy = Text(q.Pole(QStringLiteral("novy")));
    return r;
}

// The beginning of a statement, to which callers add WHERE or ORDER BY. The left join keeps
// records that concern no person or one no longer in the table. The name is the person's present
// one, not the one at the time of the record.
const QString SqlRadku = QStringLiteral(
    "SELECT h.id_historie, h.poradi, h.cas, h.stanice, h.uzivatel_os, h.uzivatel_db, h.druh, h.id_osoba, "
    "o.jmeno, h.popis, h.stary, h.novy, h.predchozi_hash, h.hash FROM historie h LEFT JOIN osoba o ON "
    "o.id_osoba = h.id_osoba");

// The statement must call its column "hodnota". Empty texts are dropped, and duplicates are
// checked after trimming because two values different for the database can become equal by it.
QStringList Seznam(const QString& sql) {
    TDotaz q;
    QStringList seznam;
    q.Nastav({sql}, {});
    for (q.Otevri(); !q.Eof(); q.Dalsi()) {
        const QString text = Formaty::BezKoncovychMezer(Text(q.Pole(QStringLiteral("hodnota"))));
        if (!text.isEmpty() && !seznam.contains(text))
            seznam << text;
    }
    q.Zavri();
    return seznam;
}

} // namespace

QList<TRadek> Cti(const TFiltr& filtr) {
    // The condition that always holds lets each filter below be added with AND, whichever of them
    // is the first. Values go in as parameters and never into the text of the statement.
    QStringList sql{SqlRadku, QStringLiteral("WHERE 1 = 1")};
    TParametryDotazu parametry;
    if (!filtr.osoba.isNull()) {
        sql << QStringLiteral("AND h.id_osoba = :POsoba");
        parametry.append({QStringLiteral("POsoba"), filtr.osoba.toInt()});
    }
    if (filtr.od.isValid()) {
        sql << QStringLiteral("AND h.cas >= :POd");
        parametry.append({QStringLiteral("POd"), QDateTime(filtr.od, QTime(0, 0))});
    }
    if (filtr.az.isValid()) {
        sql << QStringLiteral("AND h.cas < :PAz");
        // The end day is included whole by comparing with the next midnight: up to 31 March means
        // before 1 April 00:00, so a record of 31 March 23:59:59.5 is still found.
        parametry.append({QStringLiteral("PAz"), QDateTime(filtr.az.addDays(1), QTime(0, 0))});
    }
    if (!filtr.druh.isEmpty()) {
        sql << QStringLiteral("AND h.druh = :PDruh");
        parametry.append({QStringLiteral("PDruh"), filtr.druh});
    }
    if (!filtr.stanice.isEmpty()) {
        sql << QStringLiteral("AND h.stanice = :PStanice");
        parametry.append({QStringLiteral("PStanice"), filtr.stanice});
    }
    if (!filtr.uzivatel.isEmpty()) {
        // One field of the filter is compared with both user columns, so the parameter occurs
        // twice in the text but is added once.
        sql << QStringLiteral("AND (h.uzivatel_os = :PUzivatel OR h.uzivatel_db = :PUzivatel)");
        parametry.append({QStringLiteral("PUzivatel"), filtr.uzivatel});
    }
    // The record number decides the order of records with the same time, as when one transaction
    // writes several.
    sql << QStringLiteral("ORDER BY h.cas DESC, h.id_historie DESC");
    TDotaz q;
    QList<TRadek> radky;
    try {
        q.Nastav(sql, parametry);
        for (q.Otevri(); !q.Eof(); q.Dalsi())
            radky << RadekZ(q);
        q.Zavri();
    } catch (const EChyba&) {
        q.Zavri();
        throw;
    }
    return radky;
}

// The parameter only separates this overload from Stanice(), which returns this workstation's
// name. Its value has no influence on the list.
QStringList Stanice(bool) {
    return Seznam(QStringLiteral("SELECT DISTINCT stanice AS hodnota FROM historie ORDER BY 1"));
}

QStringList Uzivatele() {
    QStringList uzivatele =
        Seznam(QStringLiteral("SELECT DISTINCT uzivatel_os AS hodnota FROM historie ORDER BY 1"));
    // Database users come after those of the operating system; a name found in both lists appears
    // once.
    for (const QString& u :
         Seznam(QStringLiteral("SELECT DISTINCT uzivatel_db AS hodnota FROM historie ORDER BY 1")))
        if (!uzivatele.contains(u))
            uzivatele << u;
    return uzivatele;
}

QString Citelne(const QString& json) {
    if (json.isEmpty())
        return QString();
    // Text that is not a JSON object, or is an empty one, is returned as it stands, so the reader
    // still sees what is stored.
    const QJsonObject objekt = QJsonDocument::fromJson(json.toUtf8()).object();
    if (objekt.isEmpty())
        return json;
    // The list sets both the captions and the order of the output. A key not listed here is left
    // out of the readable text, so a new key in a record needs a line here.
    static const QList<QPair<QString, QString>> nazvy{
        {QStringLiteral("id_hodnota"), QStringLiteral("hodnota č.")},
        {QStringLiteral("id_mereni"), QStringLiteral("měření č.")},
        {QStringLiteral("id_polozka"), QStringLiteral("položka č.")},
        {QStringLiteral("id_osoba"), QStringLiteral("osoba č.")},
        {QStringLiteral("id_karta"), QStringLiteral("karta č.")},
        {QStringLiteral("hodnota"), QStringLiteral("hodnota")},
        {QStringLiteral("norma_dolni"), QStringLiteral("dolní mez hodnoty")},
        {QStringLiteral("norma_horni"), QStringLiteral("horní mez hodnoty")},
        {QStringLiteral("norma_text"), QStringLiteral("norma hodnoty")},
        {QStringLiteral("jmeno"), QStringLiteral("jméno")},
        {QStringLiteral("nazev"), QStringLiteral("název")},
        {QStringLiteral("aktivni"), QStringLiteral("aktivní")},
        {QStringLiteral("dolni_mez"), QStringLiteral("dolní mez")},
        {QStringLiteral("horni_mez"), QStringLiteral("horní mez")},
        {QStringLiteral("datum"), QStringLiteral("datum")},
        {QStringLiteral("cas"), QStringLiteral("čas")},
        {QStringLiteral("poznamka"), QStringLiteral("poznámka")},
        {QStringLiteral("pocet"), QStringLiteral("počet hodnot")},
        {QStringLiteral("verze"), QStringLiteral("verze")},
        {QStringLiteral("vraceno"), QStringLiteral("vrácený záznam č.")},
        {QStringLiteral("hodnoty"), QStringLiteral("hodnoty")}};
    // A std::function, because the description calls itself for the objects inside an array.
    const std::function<QString(const QJsonObject&)> popis = [&](const QJsonObject& o) {
        QStringList casti;
        for (const auto& [klic, nazev] : nazvy) {
            if (!o.contains(klic))
                continue;
            const QJsonValue v = o.value(klic);
            QString text;
            // Each element of an array is put in parentheses: "(hodnota č.: 3, …); (hodnota č.: 4,
            // …)".
            if (v.isArray()) {
                QStringList prvky;
                for (const QJsonValue& prvek : v.toArray())
                    prvky << QLatin1Char('(') + popis(prvek.toObject()) + QLatin1Char(')');
                text = prvky.join(QStringLiteral("; "));
            } else if (v.isDouble()) {
                // Numbers of records, counts and versions are written as plain integers.
                // Formaty::Desetiny would group them, showing record 1000 as "1 000" in some
                // locales.
                text = klic.startsWith(QLatin1String("id_")) || klic == QLatin1String("pocet") ||
                               klic == QLatin1String("vraceno") || klic == QLatin1String("verze")
                           ? QString::number(v.toInteger())
                           : Formaty::Desetiny(v.toDouble());
            } else if (v.isNull()) {
                // A limit that was not set is left out entirely instead of being shown with an
                // empty text.
                continue;
            } else {
                text = v.toVariant().toString();
            }
            casti << nazev + QStringLiteral(": ") + text;
        }
        return casti.join(QStringLiteral(", "));
    };
    return popis(objekt);
}

// ------------------------------------------------------------------ verification

TOvereni Over() {
    TOvereni vysledek;
    TDotaz q;
    try {
        // The chain comes first in order of position and the triggers' records after it. As only
        // the first finding is kept, a break in the chain takes precedence over a change made
        // outside the program.
        q.Nastav({SqlRadku, QStringLiteral("ORDER BY h.poradi NULLS LAST, h.id_historie")}, {});
        QString predchozi;
        int ocekavane = 1;
        QString popisPredchoziho;
        // Keeps the first finding and ignores later ones, because one damaged record can make
        // those after it look wrong too.
        const auto chyba = [&vysledek](int id, const QString& zprava) {
            if (!vysledek.neporuseno)
                return;
            vysledek.neporuseno = false;
            vysledek.idChybneho = id;
            vysledek.zprava = zprava;
        };
        for (q.Otevri(); !q.Eof(); q.Dalsi()) {
            const TRadek r = RadekZ(q);
            const QString oznaceni = QStringLiteral("č. %1 (%2, %3)")
                                         .arg(r.id)
                                         .arg(r.cas.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), r.druh);
            // A record of the triggers has no position in the chain, so its hash is not checked
            // and the expected position does not move. Its presence alone still makes the result
            // negative.
            if (r.poradi.isNull()) {
                ++vysledek.mimoProgram;
                chyba(
                    r.id,
                    QStringLiteral("Záznam %1 zapsala databáze při změně údajů mimo program.").arg(oznaceni));
                continue;
            }
            ++vysledek.zaznamu;
            TObsah o;
            o.poradi = r.poradi.toInt();
            o.cas = r.cas;
            o.stanice = r.stanice;
            o.uzivatelOs = r.uzivatelOs;
            o.uzivatelDb = r.uzivatelDb;
            o.druh = r.druh;
            o.idOsoba = r.idOsoba;
            o.popis = r.popis;
            o.stary = r.stary;
            o.novy = r.novy;
            o.predchoziHash = Formaty::BezKoncovychMezer(Text(q.Pole(QStringLiteral("predchozi_hash"))));
            const QString ulozeny = Formaty::BezKoncovychMezer(Text(q.Pole(QStringLiteral("hash"))));
            // The order of the tests decides the message. When position 7 follows 4, 5 was
            // expected and 7 - 5 = 2 records are reported missing. A repeated position or a
            // different previous hash means a broken link. Only a record that fits its place has
            // its own content recomputed.
            if (o.poradi > ocekavane)
                chyba(r.id, QStringLiteral("Před záznamem %1 chybí %2 záznam(y) historie (byly smazány).")
                                .arg(oznaceni)
                                .arg(o.poradi - ocekavane));
            else if (o.poradi < ocekavane || o.predchoziHash != predchozi)
                chyba(r.id, QStringLiteral("Záznam %1 nenavazuje na předchozí záznam %2 (byl vložen mimo "
                                           "pořadí nebo předchozí záznam změněn).")
                                .arg(oznaceni, popisPredchoziho));
            else if (Hash(o) != ulozeny)
                chyba(r.id, QStringLiteral("Záznam %1 byl změněn.").arg(oznaceni));
            // The next record is compared with the hash as stored, not as recomputed. If record 3
            // was altered together with its hash, the mismatch therefore shows at record 4.
            predchozi = ulozeny;
            ocekavane = o.poradi + 1;
            popisPredchoziho = oznaceni;
        }
        q.Zavri();
    } catch (const EChyba&) {
        q.Zavri();
        throw;
    }
    // The number in the message counts the records of the chain; those of the triggers are counted
    // separately in mimoProgram.
    if (vysledek.neporuseno)
        vysledek.zprava = QStringLiteral("Historie je neporušená (%1 záznamů).").arg(vysledek.zaznamu);
    return vysledek;
}

// ------------------------------------------------------------------ undoing

bool LzeVratit(const TRadek& radek) {
    // These are the kinds whose old content Vrat() knows how to put back. It handles a note apart
    // and treats the others as deleted values, so a kind added here must keep its rows under
    // "hodnoty" or get a branch there.
    return radek.druh == Druh::SmazaniHodnoty || radek.druh == Druh::SmazaniMereni ||
           radek.druh == Druh::ZmenaPoznamky;
}

// The data are changed first, then the record is written and both are committed together. Any
// EChyba, also one from writing the record, rolls back what was put in so far.
void Vrat(int idHistorie) {
    TDotaz q;
    try {
        q.Nastav({SqlRadku, QStringLiteral("WHERE h.id_historie = :PId")},
                 {{QStringLiteral("PId"), idHistorie}});
        q.Otevri();
        if (q.Eof())
            throw EChyba(QStringLiteral("Záznam historie č. %1 nebyl nalezen.").arg(idHistorie));
        const TRadek r = RadekZ(q);
        q.Zavri();
        if (!LzeVratit(r))
            throw EChyba(QStringLiteral("Změnu druhu „%1“ nelze vrátit.").arg(r.druh));
        const QJsonObject stary = QJsonDocument::fromJson(r.stary.toUtf8()).object();
        TZaznam zaznam{Druh::VraceniZmeny,
                       r.idOsoba,
                       QStringLiteral("Vrácení záznamu č. %1: %2").arg(r.id).arg(r.popis),
                       {},
                       {}};
        if (r.druh == Druh::ZmenaPoznamky) {
            const int idMereni = stary.value(QStringLiteral("id_mereni")).toInt();
            // The present note is read because it may have been edited again since the record. It
            // becomes the old content of the new record, so the text replaced now is not lost from
            // the history.
            q.Nastav({QStringLiteral("SELECT poznamka FROM mereni WHERE id_mereni = :PId")},
                     {{QStringLiteral("PId"), idMereni}});
            q.Otevri();
            if (q.Eof())
                throw EChyba(QStringLiteral("Měření č. %1 už v databázi není.").arg(idMereni));
            zaznam.stary = {{QStringLiteral("id_mereni"), idMereni},
                            {QStringLiteral("poznamka"), Text(q.Pole(QStringLiteral("poznamka")))}};
            // Closed only after the note was read from the current row above, and before the
            // object is given the UPDATE.
            q.Zavri();
            zaznam.novy = {{QStringLiteral("id_mereni"), idMereni},
                           {QStringLiteral("poznamka"), stary.value(QStringLiteral("poznamka"))},
                           {QStringLiteral("vraceno"), r.id}};
            q.Nastav({QStringLiteral("UPDATE mereni SET poznamka = :PPoznamka WHERE id_mereni = :PId")},
                     {{QStringLiteral("PPoznamka"), stary.value(QStringLiteral("poznamka")).toString()},
                      {QStringLiteral("PId"), idMereni}});
            q.Proved();
        } else {
            const QJsonArray hodnoty = stary.value(QStringLiteral("hodnoty")).toArray();
            for (const QJsonValue& v : hodnoty) {
                const QJsonObject h = v.toObject();
                // Checked for each row so that a second undo ends with an understandable reason
                // instead of a key violation. count(*) returns a row in any case, so Eof() need
                // not be asked.
                q.Nastav({QStringLiteral("SELECT count(*) AS pocet FROM hodnota WHERE id_hodnota = :PId")},
                         {{QStringLiteral("PId"), h.value(QStringLiteral("id_hodnota")).toInt()}});
                q.Otevri();
                const bool je = q.Pole(QStringLiteral("pocet")).toInt() > 0;
                q.Zavri();
                if (je)
                    throw EChyba(QStringLiteral("Smazané hodnoty už byly vráceny."));
                // The row gets its original number back, so older records naming that value still
                // refer to it.
                q.Nastav({QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota, "
                                         "norma_dolni, norma_horni, norma_text) VALUES (:PId, :PMereni, "
                                         ":PPolozka, :PHodnota, :PNormaDolni, :PNormaHorni, :PNormaText)")},
                         {{QStringLiteral("PId"), h.value(QStringLiteral("id_hodnota")).toInt()},
                          {QStringLiteral("PMereni"), h.value(QStringLiteral("id_mereni")).toInt()},
                          {QStringLiteral("PPolozka"), h.value(QStringLiteral("id_polozka")).toInt()},
                          {QStringLiteral("PHodnota"), h.value(QStringLiteral("hodnota")).toDouble()},
                          {QStringLiteral("PNormaDolni"),
                           JsonNaParametr(h.value(QStringLiteral("norma_dolni")), true)},
                          {QStringLiteral("PNormaHorni"),
                           JsonNaParametr(h.value(QStringLiteral("norma_horni")), true)},
                          {QStringLiteral("PNormaText"),
                           JsonNaParametr(h.value(QStringLiteral("norma_text")), false)}});
                q.Proved();
            }
            // The old content stays empty because the rows did not exist before the undo.
            // "vraceno" links the new record to the undone one.
            zaznam.novy = {{QStringLiteral("hodnoty"), hodnoty}, {QStringLiteral("vraceno"), r.id}};
        }
        q.Zavri();
        Zapis(zaznam);
        Databaze::Commit();
    } catch (const EChyba&) {
        // The query is closed before the transaction it read in is rolled back.
        q.Zavri();
        Databaze::Rollback();
        throw;
    }
}

// ------------------------------------------------------------------ export

QByteArray Csv(const QList<TRadek>& radky) {
    const QString konec = QStringLiteral("\r\n");
    QString text =
        QStringLiteral("Čas;Stanice;Uživatel OS;Uživatel DB;Druh;Osoba;Popis;Původně;Nově") + konec;
    for (const TRadek& r : radky) {
        // The time is written with seconds, unlike Formaty::Cas, so that records close together
        // can be told apart: "05.03.24 14:07:09".
        const QStringList pole{Formaty::Datum(r.cas.date()) + QLatin1Char(' ') +
                                   r.cas.time().toString(QStringLiteral("hh:mm:ss")),
                               r.stanice,
                               r.uzivatelOs,
                               r.uzivatelDb,
                               r.druh,
                               r.osoba,
                               r.popis,
                               Citelne(r.stary),
                               Citelne(r.novy)};
        QStringList radek;
        // Each field passes through ExportCsv::Pole before joining, as descriptions and readable
        // contents can themselves contain the semicolon ("; " separates array elements).
        for (const QString& p : pole)
            radek << ExportCsv::Pole(p);
        text += radek.join(QLatin1Char(';')) + konec;
    }
    // The text starts with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding and show Czech letters correctly.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace Historie
