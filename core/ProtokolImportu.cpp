/*
 * Records an import run as a file of JSON lines and turns such files back into run records and
 * readable text. Writing goes through one open file: ZacniBeh creates it, the calls during a page
 * gather facts in memory, and the page becomes a line when it is stored, when the next page starts
 * or when the run ends. Konec adds the closing line and lets go of the file. Reading is
 * independent of that state: Nacti lists the folder and rebuilds a run from the lines of its file,
 * which PopisBehu then lays out. The writer and the reader share the key names, state codes and
 * time format, so they have to change together.
 */
#include "ProtokolImportu.h"

#include "BezpecneSoubory.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Both the creation and the listing of logs use this prefix and suffix. Logs named by an older
// pattern would drop out of the history and of the clean-up in ZacniBeh.
const QString Predpona = QStringLiteral("import-");
const QString Pripona = QStringLiteral(".jsonl");
// Used to write and to parse the start and end times; it carries no time zone, so the times are
// read back as local time.
const QString FormatCasu = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// The codes stored in the file, kept apart from the Czech texts of TextStavu so that the wording
// can change without touching old logs. Nedokonceno has no code because it is never written: it is
// what a run without a closing line amounts to.
const char* KodStavu(TStavBehu stav) {
    switch (stav) {
    case TStavBehu::Dokonceno:
        return "dokonceno";
    case TStavBehu::Preruseno:
        return "preruseno";
    case TStavBehu::Chyba:
        return "chyba";
    case TStavBehu::Nedokonceno:
        break;
    }
    return "";
}

// Goes back from code to state by comparing with what KodStavu writes. An unknown, empty or
// missing code gives Nedokonceno.
TStavBehu StavKodu(const QString& kod) {
    for (TStavBehu s : {TStavBehu::Dokonceno, TStavBehu::Preruseno, TStavBehu::Chyba})
        if (kod == QLatin1String(KodStavu(s)))
            return s;
    return TStavBehu::Nedokonceno;
}

QJsonObject JsonStranky(const TStrankaProtokolu& s) {
    QJsonArray hodnoty;
    for (const THodnotaProtokolu& h : s.hodnoty) {
        QJsonObject o{{QStringLiteral("polozka"), h.polozka}, {QStringLiteral("hodnota"), h.hodnota}};
        // The key is left out for an accepted value; StrankaJsonu reads a missing key as an empty
        // string, which again means accepted.
        if (!h.duvod.isEmpty())
            o.insert(QStringLiteral("duvod"), h.duvod);
        hodnoty.append(o);
    }
    // A date or time that was not set becomes an empty string and is read back as invalid. The
    // time is kept to the minute only.
    return {{QStringLiteral("druh"), QStringLiteral("stranka")},
            {QStringLiteral("soubor"), s.soubor},
            {QStringLiteral("jazyk"), s.jazyk},
            {QStringLiteral("ulozena"), s.ulozena},
            {QStringLiteral("karta"), s.karta},
            {QStringLiteral("osoba"), s.osoba},
            {QStringLiteral("datum"), s.datum.toString(Qt::ISODate)},
            {QStringLiteral("cas"), s.cas.toString(QStringLiteral("HH:mm"))},
            {QStringLiteral("zaevidovano"), QJsonArray::fromStringList(s.zaevidovano)},
            {QStringLiteral("nahrazeno"), s.nahrazeno},
            {QStringLiteral("hodnoty"), hodnoty}};
}

TStrankaProtokolu StrankaJsonu(const QJsonObject& o) {
    TStrankaProtokolu s;
    s.soubor = o.value(QStringLiteral("soubor")).toString();
    // A missing key counts as a recognised language, matching the default of the struct; the other
    // flags fall back to false.
    s.jazyk = o.value(QStringLiteral("jazyk")).toBool(true);
    s.ulozena = o.value(QStringLiteral("ulozena")).toBool();
    s.karta = o.value(QStringLiteral("karta")).toString();
    s.osoba = o.value(QStringLiteral("osoba")).toString();
    s.datum = QDate::fromString(o.value(QStringLiteral("datum")).toString(), Qt::ISODate);
    s.cas = QTime::fromString(o.value(QStringLiteral("cas")).toString(), QStringLiteral("HH:mm"));
    for (const QJsonValue& z : o.value(QStringLiteral("zaevidovano")).toArray())
        s.zaevidovano << z.toString();
    s.nahrazeno = o.value(QStringLiteral("nahrazeno")).toBool();
    for (const QJsonValue& h : o.value(QStringLiteral("hodnoty")).toArray()) {
        const QJsonObject ho = h.toObject();
        s.hodnoty.append({ho.value(QStringLiteral("polozka")).toString(),
                          ho.value(QStringLiteral("hodnota")).toString(),
                          ho.value(QStringLiteral("duvod")).toString()});
    }
    return s;
}

// Rebuilds a run line by line. When the file cannot be opened, the result carries only its path
// and the defaults, so it still appears in the history as unfinished.
TBehProtokolu CtiBeh(const QString& cesta) {
    TBehProtokolu beh;
    beh.soubor = cesta;
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return beh;
    while (!f.atEnd()) {
        // A line that does not parse gives an empty object, whose kind matches no branch below. A
        // last line cut off in the middle therefore costs only itself.
        const QJsonObject o = QJsonDocument::fromJson(f.readLine()).object();
        const QString druh = o.value(QStringLiteral("druh")).toString();
        if (druh == QLatin1String("beh")) {
            beh.archiv = o.value(QStringLiteral("archiv")).toString();
            beh.zacatek = QDateTime::fromString(o.value(QStringLiteral("zacatek")).toString(), FormatCasu);
        } else if (druh == QLatin1String("stranka")) {
            beh.stranky.append(StrankaJsonu(o));
        } else if (druh == QLatin1String("konec")) {
            // Only the closing line sets the end time, state, message and page total; without it
            // they keep their defaults.
            beh.konec = QDateTime::fromString(o.value(QStringLiteral("konec")).toString(), FormatCasu);
            beh.stav = StavKodu(o.value(QStringLiteral("stav")).toString());
            beh.zprava = o.value(QStringLiteral("zprava")).toString();
            beh.stranek = o.value(QStringLiteral("stranek")).toInt();
        }
    }
    return beh;
}

QStringList SouboryBehu(const QString& slozka) {
    // The names carry the start time: by name is by age.
    return QDir(slozka).entryList({Predpona + QLatin1Char('*') + Pripona}, QDir::Files, QDir::Name);
}

QString Kdy(const QDateTime& cas) {
    return cas.isValid() ? cas.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

} // namespace

namespace ProtokolImportu {

QString Slozka(const QString& dataDir) {
    return dataDir + QStringLiteral("Importy/");
}

} // namespace ProtokolImportu

// The values of a page stand or fall with its transaction. With three values, one of them carrying
// a reason, a stored page gives 2 and a page not stored gives 0.
int TStrankaProtokolu::Ulozene() const {
    if (!ulozena)
        return 0;
    int n = 0;
    for (const THodnotaProtokolu& h : hodnoty)
        n += h.duvod.isEmpty();
    return n;
}

int TStrankaProtokolu::Odmitnute() const {
    // Taken as the remainder, so both counts add up to the number of values: in the example of
    // three values, 1 for a stored page and 3 for one not stored.
    return int(hodnoty.size()) - Ulozene();
}

int TBehProtokolu::Ulozene() const {
    int n = 0;
    for (const TStrankaProtokolu& s : stranky)
        n += s.Ulozene();
    return n;
}

int TBehProtokolu::Odmitnute() const {
    int n = 0;
    for (const TStrankaProtokolu& s : stranky)
        n += s.Odmitnute();
    return n;
}

QString TextStavu(TStavBehu stav) {
    switch (stav) {
    case TStavBehu::Dokonceno:
        return QStringLiteral("dokončeno");
    case TStavBehu::Preruseno:
        return QStringLiteral("přerušeno");
    case TStavBehu::Chyba:
        return QStringLiteral("chyba");
    case TStavBehu::Nedokonceno:
        break;
    }
    return QStringLiteral("nedokončeno");
}

QString PopisBehu(const TBehProtokolu& beh) {
    QStringList r;
    r << QStringLiteral("Archiv: ") + beh.archiv;
    r << QStringLiteral("Začátek: ") + Kdy(beh.zacatek);
    r << QStringLiteral("Konec: ") + Kdy(beh.konec);
    r << QStringLiteral("Načtené stránky: %1 z %2").arg(beh.stranky.size()).arg(beh.stranek);
    r << QStringLiteral("Uložené hodnoty: %1, neuložené hodnoty: %2").arg(beh.Ulozene()).arg(beh.Odmitnute());
    r << QStringLiteral("Výsledek: ") + TextStavu(beh.stav);
    // Line breaks inside the message become spaces, which keeps it on one line of the text.
    if (!beh.zprava.isEmpty())
        r << QStringLiteral("Závěrečné hlášení: ") + QString(beh.zprava).replace(QLatin1Char('\n'), u' ');
    for (const TStrankaProtokolu& s : beh.stranky) {
        r << QString();
        if (!s.jazyk) {
            r << QStringLiteral("Stránka %1: nerozpoznaný jazyk, nezpracována").arg(s.soubor);
            continue;
        }
        // Both texts go into a single arg call, so a "%2" inside a file name is not taken for a
        // placeholder.
        r << QStringLiteral("Stránka %1: %2")
                 .arg(s.soubor, s.ulozena ? QStringLiteral("uložena") : QStringLiteral("neuložena"));
        if (!s.karta.isEmpty())
            r << QStringLiteral("  Karta: ") + s.karta;
        if (!s.osoba.isEmpty())
            r << QStringLiteral("  Osoba: ") + s.osoba;
        // The date is invalid when the page ended before its measurement was known; the line is
        // then left out.
        if (s.datum.isValid())
            r << QStringLiteral("  Měření: %1 %2%3")
                     .arg(s.datum.toString(QStringLiteral("dd.MM.yyyy")),
                          s.cas.toString(QStringLiteral("HH:mm")),
                          s.nahrazeno ? QStringLiteral(" (původní hodnoty nahrazeny)") : QString());
        if (!s.zaevidovano.isEmpty())
            r << QStringLiteral("  Nově zaevidováno: ") + s.zaevidovano.join(QStringLiteral(", "));
        // Accepted values are joined on one line, while refused ones get a line each with the
        // reason. A value without a reason on a page that was not stored goes among the refused
        // ones, in step with Odmitnute().
        QStringList ulozene;
        QStringList odmitnute;
        for (const THodnotaProtokolu& h : s.hodnoty) {
            const QString hodnota = h.polozka + QStringLiteral(" = ") + h.hodnota;
            if (!h.duvod.isEmpty())
                odmitnute << QStringLiteral("  Neuloženo: ") + hodnota + QStringLiteral(" (") + h.duvod +
                                 QLatin1Char(')');
            else if (s.ulozena)
                ulozene << hodnota;
            else
                odmitnute << QStringLiteral("  Neuloženo: ") + hodnota +
                                 QStringLiteral(" (stránka nebyla uložena)");
        }
        if (!ulozene.isEmpty())
            r << QStringLiteral("  Uloženo: ") + ulozene.join(QStringLiteral("; "));
        r << odmitnute;
    }
    return r.join(QLatin1Char('\n'));
}

TProtokolImportu::TProtokolImportu() = default;

TProtokolImportu::~TProtokolImportu() = default;

// Drops whatever is left of an earlier run before anything can fail. A run still open at this
// point is closed without its closing line, so it reads back as unfinished, and its pending page
// is not written.
void TProtokolImportu::ZacniBeh(const QString& slozka, const QString& archiv) {
    m_soubor.reset();
    m_chyba.clear();
    m_maStranku = false;
    m_polozky.clear();
    if (slozka.isEmpty())
        return;
    QDir dir(slozka);
    // The folder and the files are the owner's only: they name persons and their values.
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return void(m_chyba = QStringLiteral("Složku %1 se nepodařilo vytvořit.").arg(slozka));
    // Set on each run, so a folder that already existed is narrowed too. The execute right is what
    // lets the owner enter the directory.
    QFile::setPermissions(dir.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QStringList stare = SouboryBehu(slozka);
    // Makes room for the new file: with 100 logs present one is removed, leaving 99 plus the new
    // one. Taking the name off the list even when the removal fails guarantees that the loop ends.
    while (stare.size() >= ProtokolImportu::NejvicBehu)
        QFile::remove(dir.filePath(stare.takeFirst()));

    const QDateTime ted = QDateTime::currentDateTime();
    const QString zaklad = dir.filePath(Predpona + ted.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    // The first try has no number, later ones end in "-2" to "-20". Another number is tried only
    // if the name is already taken; when the file does not exist after a failed open, the cause
    // lies elsewhere and the error is kept at once.
    for (int i = 1; i <= 20 && !m_soubor; ++i) {
        auto f =
            std::make_unique<QFile>(zaklad + (i > 1 ? QStringLiteral("-%1").arg(i) : QString()) + Pripona);
        // NewOnly: two programs starting a run at once never share a file.
        if (f->open(QIODevice::WriteOnly | QIODevice::NewOnly, BezpecneSoubory::PravaVlastnika))
            m_soubor = std::move(f);
        else if (!f->exists())
            return void(m_chyba = f->errorString());
    }
    if (!m_soubor)
        return void(m_chyba = QStringLiteral("Soubor protokolu importu se nepodařilo vytvořit."));
    // The compact form matters: it puts the object on one line, with line breaks in texts escaped,
    // and CtiBeh reads one object per line.
    Zapis(QJsonDocument(QJsonObject{{QStringLiteral("druh"), QStringLiteral("beh")},
                                    {QStringLiteral("archiv"), archiv},
                                    {QStringLiteral("zacatek"), ted.toString(FormatCasu)}})
              .toJson(QJsonDocument::Compact));
}

void TProtokolImportu::ZacniStranku(const QString& soubor, bool jazyk) {
    if (!Bezi())
        return;
    // Has to come before m_stranka is reset, otherwise the facts of the previous page would be
    // lost.
    ZapisStranku(); // one that ended without being stored
    m_stranka = TStrankaProtokolu{};
    m_stranka.soubor = soubor;
    m_stranka.jazyk = jazyk;
    m_maStranku = true;
}

void TProtokolImportu::Karta(const QString& nazev, bool nova) {
    // Stranka() is null outside a page, so this call and the similar ones below do nothing then.
    if (auto* s = Stranka()) {
        s->karta = nazev;
        if (nova)
            s->zaevidovano << QStringLiteral("karta ") + nazev;
    }
}

void TProtokolImportu::Osoba(const QString& jmeno, bool nova) {
    if (auto* s = Stranka()) {
        s->osoba = jmeno;
        if (nova)
            s->zaevidovano << QStringLiteral("osoba ") + jmeno;
    }
}

void TProtokolImportu::Mereni(const QDate& datum, const QTime& cas, bool nove) {
    if (auto* s = Stranka()) {
        s->datum = datum;
        s->cas = cas;
        if (nove)
            s->zaevidovano << QStringLiteral("měření");
    }
}

void TProtokolImportu::Nahrazeno() {
    if (auto* s = Stranka())
        s->nahrazeno = true;
}

void TProtokolImportu::Polozka(int idPolozky, const QString& nazev, bool nova) {
    if (auto* s = Stranka()) {
        // The names stay for the whole run, not just for this page, so an item named once can be
        // referred to by its number on later pages.
        m_polozky.insert(idPolozky, nazev);
        if (nova)
            s->zaevidovano << QStringLiteral("položka ") + nazev;
    }
}

void TProtokolImportu::Ulozena(int idPolozky, const QString& hodnota) {
    // The empty reason marks the value as accepted, yet it counts as stored only once
    // StrankaUlozena is called. A number not passed to Polozka before gives an empty item name.
    if (auto* s = Stranka())
        s->hodnoty.append({m_polozky.value(idPolozky), hodnota.trimmed(), {}});
}

void TProtokolImportu::Odmitnuta(int idPolozky, const QString& hodnota, const QString& duvod) {
    // The reason must not be empty, or the value would count as accepted.
    if (auto* s = Stranka())
        s->hodnoty.append({m_polozky.value(idPolozky), hodnota.trimmed(), duvod});
}

void TProtokolImportu::BezPolozky(const QString& nazev) {
    // There is no number to look up in m_polozky, so the name is taken directly, and the value is
    // left empty.
    if (auto* s = Stranka())
        s->hodnoty.append({nazev, QString(), QStringLiteral("položka nemá přiřazeno ID")});
}

void TProtokolImportu::StrankaUlozena() {
    if (auto* s = Stranka()) {
        // The flag is set before writing because the line is made from m_stranka as it stands.
        // Afterwards no page is open, so facts reported before the next ZacniStranku are ignored.
        s->ulozena = true;
        ZapisStranku();
    }
}

void TProtokolImportu::KonecBehu(bool preruseno, const QString& zprava, int stranek) {
    Konec(preruseno ? TStavBehu::Preruseno : TStavBehu::Dokonceno, zprava, stranek);
}

void TProtokolImportu::KonecChybou(const QString& zprava, int stranek) {
    Konec(TStavBehu::Chyba, zprava, stranek);
}

// Common end of both public calls. A second call finds no open file and does nothing, so the first
// outcome stands.
void TProtokolImportu::Konec(TStavBehu stav, const QString& zprava, int stranek) {
    if (!Bezi())
        return;
    // A page still pending here was not stored; its line must precede the closing one.
    ZapisStranku();
    Zapis(QJsonDocument(
              QJsonObject{{QStringLiteral("druh"), QStringLiteral("konec")},
                          {QStringLiteral("konec"), QDateTime::currentDateTime().toString(FormatCasu)},
                          {QStringLiteral("stav"), QLatin1String(KodStavu(stav))},
                          {QStringLiteral("zprava"), zprava},
                          {QStringLiteral("stranek"), stranek}})
              .toJson(QJsonDocument::Compact));
    // An earlier error is kept, since it tells where the log first broke off.
    if (m_soubor && !m_soubor->flush() && m_chyba.isEmpty())
        m_chyba = m_soubor->errorString();
    m_soubor.reset();
}

void TProtokolImportu::ZapisStranku() {
    if (!m_maStranku)
        return;
    // Clearing the flag keeps the page from being written twice, once when stored and again at the
    // next page or at the end.
    m_maStranku = false;
    Zapis(QJsonDocument(JsonStranky(m_stranka)).toJson(QJsonDocument::Compact));
}

// After the first failure nothing more is written in this run, so m_chyba keeps the original
// cause. The file stays open and Bezi() true until the run ends, and the import can go on making
// its calls.
void TProtokolImportu::Zapis(const QByteArray& radek) {
    if (!m_soubor || !m_chyba.isEmpty())
        return;
    // Handed to the system at once: a program that ends during the run leaves what was done.
    if (m_soubor->write(radek + '\n') != radek.size() + 1 || !m_soubor->flush())
        m_chyba = m_soubor->errorString();
}

QList<TBehProtokolu> TProtokolImportu::Nacti(const QString& slozka) {
    QList<TBehProtokolu> behy;
    const QStringList soubory = SouboryBehu(slozka);
    // The list comes oldest first, so it is walked backwards to give the newest run first.
    for (auto i = soubory.crbegin(); i != soubory.crend(); ++i)
        behy.append(CtiBeh(QDir(slozka).filePath(*i)));
    return behy;
}
