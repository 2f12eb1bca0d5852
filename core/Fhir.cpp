/*
 * Converts between measured results and FHIR JSON in both directions. Export writes the patient's
 * entry first and then an entry per value, all referring to the patient by one generated URN.
 * Import brings a bundle or a lone Observation to one list of resources and goes through it twice:
 * first to collect the patients' names by reference key, then to turn each Observation into a row.
 * A row gathers its own reasons for refusal instead of throwing, so one bad entry does not stop
 * the others, and ZdrojMereni::Seskup receives all the rows at the end.
 */
#include "Fhir.h"

#include "Chyba.h"
#include "Formaty.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace Fhir {

namespace {

const QString SystemInterpretace =
    QStringLiteral("http://terminology.hl7.org/CodeSystem/v3-ObservationInterpretation");

// Each call makes a new random identifier, so a caller that must refer to an entry later has to
// keep the returned string. Exporting the same selection twice gives different URNs.
QString Urn() {
    return QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The local date and time with its offset, as FHIR wants a time of day to carry one.
QString DatumCas(const QDate& datum, const QTime& cas) {
    // A QDateTime in local time prints no offset in ISODate form; converting it to a fixed offset
    // makes toString append one. In a zone one hour ahead of UTC, 08:30 ends as "T08:30:00+01:00".
    // The offset is taken for the measurement's own moment, so summer and winter values can carry
    // different ones.
    const QDateTime mistni(datum, cas);
    return mistni.toOffsetFromUtc(mistni.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonObject Mnozstvi(double hodnota) {
    return QJsonObject{{QStringLiteral("value"), hodnota}};
}

// `pacient` has to equal the fullUrl of the patient's entry in the same bundle, since a reader
// finds the person only through that match.
QJsonObject Pozorovani(const TPolozkaVysledku& p, const THodnotaVysledku& h, const QString& pacient) {
    QJsonObject o{{QStringLiteral("resourceType"), QStringLiteral("Observation")},
                  {QStringLiteral("status"), QStringLiteral("final")},
                  {QStringLiteral("category"), QJsonArray{QJsonObject{{QStringLiteral("text"), p.karta}}}},
                  {QStringLiteral("code"), QJsonObject{{QStringLiteral("text"), p.polozka}}},
                  {QStringLiteral("subject"), QJsonObject{{QStringLiteral("reference"), pacient}}},
                  {QStringLiteral("effectiveDateTime"), DatumCas(h.datum, h.cas)},
                  {QStringLiteral("valueQuantity"), Mnozstvi(h.hodnota)}};
    const Norma::TMeze meze = p.Meze(h);
    // A range known only as text still gets a referenceRange, holding just that text. Each limit
    // is inserted only when present, so a one-sided range has "low" or "high" alone and a reader
    // does not mistake a missing limit for zero.
    if (meze.MaRozsah() || !meze.text.isEmpty()) {
        QJsonObject rozsah;
        if (meze.dolni)
            rozsah.insert(QStringLiteral("low"), Mnozstvi(*meze.dolni));
        if (meze.horni)
            rozsah.insert(QStringLiteral("high"), Mnozstvi(*meze.horni));
        if (!meze.text.isEmpty())
            rozsah.insert(QStringLiteral("text"), meze.text);
        o.insert(QStringLiteral("referenceRange"), QJsonArray{rozsah});
    }
    // This condition is narrower than the one above: a value whose range is text only goes out
    // without an interpretation, as there is nothing to compare it with.
    if (meze.MaRozsah()) {
        const Norma::TPoloha poloha = p.Poloha(h);
        // std::pair deduces const char* for both members whatever the length of the literals,
        // which gives the three branches one common type. Any position other than above or below
        // the range is written as N.
        const auto [kod, popis] = poloha == Norma::TPoloha::NadNormou   ? std::pair("H", "High")
                                  : poloha == Norma::TPoloha::PodNormou ? std::pair("L", "Low")
                                                                        : std::pair("N", "Normal");
        o.insert(QStringLiteral("interpretation"),
                 QJsonArray{QJsonObject{
                     {QStringLiteral("coding"),
                      QJsonArray{QJsonObject{{QStringLiteral("system"), SystemInterpretace},
                                             {QStringLiteral("code"), QString::fromLatin1(kod)},
                                             {QStringLiteral("display"), QString::fromLatin1(popis)}}}}}});
    }
    if (!h.poznamka.isEmpty())
        o.insert(QStringLiteral("note"), QJsonArray{QJsonObject{{QStringLiteral("text"), h.poznamka}}});
    return o;
}

} // namespace

QByteArray Export(const TVyberVysledku& vyber, const QDateTime& vytvoreno) {
    const QString pacient = Urn();
    QJsonArray polozky{
        QJsonObject{{QStringLiteral("fullUrl"), pacient},
                    {QStringLiteral("resource"),
                     QJsonObject{{QStringLiteral("resourceType"), QStringLiteral("Patient")},
                                 {QStringLiteral("name"),
                                  QJsonArray{QJsonObject{{QStringLiteral("text"), vyber.osoba}}}}}}}};
    for (const TPolozkaVysledku& p : vyber.SHodnotami())
        for (const THodnotaVysledku& h : p.Chronologicky())
            polozky.append(QJsonObject{{QStringLiteral("fullUrl"), Urn()},
                                       {QStringLiteral("resource"), Pozorovani(p, h, pacient)}});
    // The creation time gets its offset the same way as in DatumCas; without the conversion a
    // local time would be written with none.
    const QJsonObject bundle{{QStringLiteral("resourceType"), QStringLiteral("Bundle")},
                             {QStringLiteral("type"), QStringLiteral("collection")},
                             {QStringLiteral("timestamp"),
                              vytvoreno.toOffsetFromUtc(vytvoreno.offsetFromUtc()).toString(Qt::ISODate)},
                             {QStringLiteral("entry"), polozky}};
    return QJsonDocument(bundle).toJson(QJsonDocument::Indented);
}

namespace {

// Anything but a JSON string gives an empty text, and so does a string of blanks after trimming.
// Callers can therefore test isEmpty alone to recognise a missing value.
QString Text(const QJsonValue& v) {
    return v.isString() ? Formaty::Orizni(v.toString()) : QString();
}

// A CodeableConcept's text, else its first coding's display, else its code.
QString TextPojmu(const QJsonObject& pojem) {
    if (const QString t = Text(pojem.value(QStringLiteral("text"))); !t.isEmpty())
        return t;
    // Display and code of one coding are both tried before the next coding is looked at. A first
    // coding with only a code thus wins over a second one with a display.
    for (const QJsonValue& c : pojem.value(QStringLiteral("coding")).toArray()) {
        const QJsonObject kod = c.toObject();
        if (const QString t = Text(kod.value(QStringLiteral("display"))); !t.isEmpty())
            return t;
        if (const QString t = Text(kod.value(QStringLiteral("code"))); !t.isEmpty())
            return t;
    }
    return {};
}

// The first name entry that yields anything is used. Its ready text has priority; otherwise the
// given names and the family name are joined in that order, so given "A", "B" with family "C"
// reads "A B C". An empty result means that no entry held a usable name.
QString JmenoPacienta(const QJsonObject& pacient) {
    for (const QJsonValue& v : pacient.value(QStringLiteral("name")).toArray()) {
        const QJsonObject jmeno = v.toObject();
        if (const QString t = Text(jmeno.value(QStringLiteral("text"))); !t.isEmpty())
            return t;
        QStringList casti;
        for (const QJsonValue& k : jmeno.value(QStringLiteral("given")).toArray())
            casti << Text(k);
        casti << Text(jmeno.value(QStringLiteral("family")));
        // Empty parts have to go before joining, or a missing family name would leave a trailing
        // space and a nameless entry would not be seen as empty.
        casti.removeAll(QString());
        if (!casti.isEmpty())
            return casti.join(QLatin1Char(' '));
    }
    return {};
}

std::optional<double> Cislo(const QJsonValue& mnozstvi) {
    const QJsonValue v = mnozstvi.toObject().value(QStringLiteral("value"));
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// The forms of an Observation's value that are not read as a number here. The list serves only to
// name the form found in the reason for refusal.
const QStringList JineHodnoty{QStringLiteral("valueCodeableConcept"), QStringLiteral("valueString"),
                              QStringLiteral("valueBoolean"),         QStringLiteral("valueInteger"),
                              QStringLiteral("valueRange"),           QStringLiteral("valueRatio"),
                              QStringLiteral("valueSampledData"),     QStringLiteral("valueTime"),
                              QStringLiteral("valueDateTime"),        QStringLiteral("valuePeriod")};

// Each check adds its reason to `chyby` and the reading goes on, so a row with no person and no
// value reports both at once.
TRadekZdroje Radek(const QJsonObject& o, const QString& puvod, const QHash<QString, QString>& pacienti) {
    TRadekZdroje r;
    r.hodnota.puvod = puvod;
    const QJsonObject subjekt = o.value(QStringLiteral("subject")).toObject();
    // An unknown reference gives an empty name, as does a patient without one; the display text of
    // the subject is then the second choice.
    r.osoba = pacienti.value(subjekt.value(QStringLiteral("reference")).toString());
    if (r.osoba.isEmpty())
        r.osoba = Text(subjekt.value(QStringLiteral("display")));
    if (r.osoba.isEmpty())
        r.chyby << QStringLiteral("osoba (subject) nenalezena");

    r.hodnota.polozka = TextPojmu(o.value(QStringLiteral("code")).toObject());
    if (r.hodnota.polozka.isEmpty())
        r.chyby << QStringLiteral("chybí název položky (code)");
    // QJsonArray::at gives an undefined value for an empty array, which converts to an empty
    // object. A missing category therefore ends in the reason below, not in a failed access.
    r.karta = TextPojmu(o.value(QStringLiteral("category")).toArray().at(0).toObject());
    if (r.karta.isEmpty())
        r.chyby << QStringLiteral("chybí karta (category)");

    const QJsonObject mnozstvi = o.value(QStringLiteral("valueQuantity")).toObject();
    // The order of the branches picks the most telling reason: another form of value, then
    // components, then no value at all. After that come a quantity without a number and one with a
    // comparator, because "<5" stored as 5 would claim an exact result. Only the last branch sets
    // the number.
    if (const std::optional<double> h = Cislo(mnozstvi); !o.contains(QStringLiteral("valueQuantity"))) {
        QString jina;
        for (const QString& k : JineHodnoty)
            if (o.contains(k))
                jina = k;
        r.chyby << (!jina.isEmpty() ? QStringLiteral("hodnota %1 nelze uložit jako číslo").arg(jina)
                    : o.contains(QStringLiteral("component"))
                        ? QStringLiteral("složené pozorování (component) nelze převést")
                        : QStringLiteral("chybí hodnota (valueQuantity)"));
    } else if (!h) {
        r.chyby << QStringLiteral("valueQuantity bez čísla");
    } else if (mnozstvi.contains(QStringLiteral("comparator"))) {
        r.chyby << QStringLiteral("hodnota s porovnáním „%1“ nelze uložit jako číslo")
                       .arg(mnozstvi.value(QStringLiteral("comparator")).toString());
    } else {
        r.hodnota.hodnota = *h;
    }

    const QString kdy = o.value(QStringLiteral("effectiveDateTime")).toString();
    if (kdy.isEmpty()) {
        r.chyby << QStringLiteral("chybí effectiveDateTime");
    } else if (kdy.size() == 10) {
        // Ten characters are a date without a time, which is stored as midnight. It is not shifted
        // between zones, so the day stays as written.
        r.datum = QDate::fromString(kdy, Qt::ISODate);
        r.cas = QTime(0, 0);
    } else {
        // A time with an offset is moved to local time, which can change the day: 23:30Z in a zone
        // one hour ahead becomes 00:30 of the next day. Milliseconds are accepted in the text but
        // dropped from the stored time.
        const QDateTime dt = QDateTime::fromString(kdy, Qt::ISODateWithMs).toLocalTime();
        r.datum = dt.date();
        r.cas = QTime(dt.time().hour(), dt.time().minute(), dt.time().second());
    }
    // An empty text has its own reason already, so the condition keeps it from being reported
    // twice.
    if (!kdy.isEmpty() && !r.datum.isValid())
        r.chyby << QStringLiteral("effectiveDateTime „%1“ nelze přečíst").arg(kdy);

    const QJsonObject rozsah = o.value(QStringLiteral("referenceRange")).toArray().at(0).toObject();
    const std::optional<double> dolni = Cislo(rozsah.value(QStringLiteral("low")));
    const std::optional<double> horni = Cislo(rozsah.value(QStringLiteral("high")));
    const QString text = Text(rozsah.value(QStringLiteral("text")));
    r.hodnota.dolni = dolni;
    r.hodnota.horni = horni;
    // The range's text is kept only when at least one limit is missing; with both numbers present
    // they alone describe the range.
    if (!(dolni && horni))
        r.hodnota.textNormy = text;

    QStringList poznamky;
    for (const QJsonValue& p : o.value(QStringLiteral("note")).toArray())
        if (const QString t = Text(p.toObject().value(QStringLiteral("text"))); !t.isEmpty())
            poznamky << t;
    r.poznamka = poznamky.join(QStringLiteral("; "));
    r.samostatne = true;
    return r;
}

} // namespace

TDataZdroje Import(const QByteArray& json) {
    QJsonParseError chyba;
    const QJsonDocument dokument = QJsonDocument::fromJson(json, &chyba);
    // Valid JSON whose root is an array is refused here as well, since the type can be read only
    // from an object.
    if (chyba.error != QJsonParseError::NoError || !dokument.isObject())
        throw EChyba(QStringLiteral("Soubor není platný JSON: %1").arg(chyba.errorString()));
    const QJsonObject koren = dokument.object();
    const QString typ = koren.value(QStringLiteral("resourceType")).toString();

    QList<QPair<QString, QJsonObject>> zdroje; // each resource with the key of its entry
    if (typ == QLatin1String("Bundle")) {
        for (const QJsonValue& v : koren.value(QStringLiteral("entry")).toArray()) {
            const QJsonObject polozka = v.toObject();
            zdroje << qMakePair(polozka.value(QStringLiteral("fullUrl")).toString(),
                                polozka.value(QStringLiteral("resource")).toObject());
        }
    } else if (typ == QLatin1String("Observation")) {
        // A lone Observation has no entry and so no URL. Its person can then come only from the
        // subject's display text, as no patient is collected.
        zdroje << qMakePair(QString(), koren);
    } else {
        throw EChyba(QStringLiteral("Soubor není FHIR Bundle ani Observation."));
    }

    // A subject is referenced by the entry's full URL or as "Patient/id".
    QHash<QString, QString> pacienti;
    // This pass must be finished before any Observation is read, because a bundle may list a
    // patient after the observations that refer to it.
    for (const auto& [url, zdroj] : std::as_const(zdroje)) {
        if (zdroj.value(QStringLiteral("resourceType")).toString() != QLatin1String("Patient"))
            continue;
        const QString jmeno = JmenoPacienta(zdroj);
        const QString id = zdroj.value(QStringLiteral("id")).toString();
        // Empty keys are left out; otherwise an Observation without a reference would look up the
        // empty key and get some patient's name.
        if (!url.isEmpty())
            pacienti.insert(url, jmeno);
        if (!id.isEmpty())
            pacienti.insert(QStringLiteral("Patient/") + id, jmeno);
    }

    QList<TRadekZdroje> radky;
    QList<TOdmitnutiZdroje> jine;
    int poradi = 0;
    for (const auto& [url, zdroj] : std::as_const(zdroje)) {
        // Counted before any entry is skipped, so the number in `puvod` is the position in the
        // bundle: an Observation without an id in third place is "Observation č. 3", even behind
        // two patients.
        ++poradi;
        const QString typZdroje = zdroj.value(QStringLiteral("resourceType")).toString();
        const QString id = zdroj.value(QStringLiteral("id")).toString();
        const QString puvod =
            QStringLiteral("%1 %2").arg(typZdroje.isEmpty() ? QStringLiteral("záznam") : typZdroje,
                                        !id.isEmpty() ? id : QStringLiteral("č. %1").arg(poradi));
        // Patients are passed over silently, having served in the first pass; other types that are
        // not Observations are listed as refused.
        if (typZdroje == QLatin1String("Patient"))
            continue;
        if (typZdroje != QLatin1String("Observation")) {
            jine << TOdmitnutiZdroje{puvod, QStringLiteral("záznam tohoto typu nelze převést na měření")};
            continue;
        }
        radky << Radek(zdroj, puvod, pacienti);
    }
    TDataZdroje data = ZdrojMereni::Seskup(radky);
    // Entries refused for their type come before those that Seskup refused, whatever their order
    // in the bundle.
    data.odmitnute = jine + data.odmitnute;
    return data;
}

TDataZdroje NactiSoubor(const QString& cesta) {
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::ReadOnly))
        throw EChyba(QStringLiteral("Nepodařilo se otevřít soubor %1: %2").arg(cesta, soubor.errorString()));
    const QByteArray obsah = soubor.readAll();
    // readAll has no failure result of its own and returns whatever it got, so only this check
    // tells a broken read from a short or empty file.
    if (soubor.error() != QFileDevice::NoError)
        throw EChyba(QStringLiteral("Nepodařilo se přečíst soubor %1: %2").arg(cesta, soubor.errorString()));
    return Import(obsah);
}

} // namespace Fhir
