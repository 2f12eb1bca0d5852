/*
 * Turns the rows of an exchange file into whole measurements, previews them and feeds them to the
 * storing steps. Seskup comes first: it groups and trims the rows and moves each group with a
 * faulty row to the refusals. Its result goes to Nahled, which only asks the look-ups and lists
 * what would happen, while CtiMereni takes one measurement and drives the IUkladaniReportu steps.
 * Numbers and ranges reach those steps as text, made by CisloReportu and RozsahReportu.
 */
#include "ZdrojMereni.h"

#include "Formaty.h"
#include "UlozeniImportu.h"

#include <QHash>
#include <QSet>

QStringList TMereniZdroje::Karty() const {
    QStringList karty;
    // The first spelling met is kept. CtiMereni compares cards in the same case-blind way, so each
    // value falls under exactly one of the names given here.
    for (const THodnotaZdroje& h : hodnoty)
        if (!karty.contains(h.karta, Qt::CaseInsensitive))
            karty << h.karta;
    return karty;
}

QString TMereniZdroje::Popis() const {
    return QStringLiteral("%1 %2 %3, karta %4")
        .arg(osoba, datum.toString(QStringLiteral("dd.MM.yyyy")), cas.toString(QStringLiteral("hh:mm")),
             Karty().join(QStringLiteral(", ")));
}

int TDataZdroje::PocetHodnot() const {
    int pocet = 0;
    for (const TMereniZdroje& m : mereni)
        pocet += int(m.hodnoty.size());
    return pocet;
}

namespace ZdrojMereni {

namespace {

// Names as the register dialogs store them; the database compares them without regard to case.
QString Klic(const QString& jmeno) {
    return Formaty::Orizni(jmeno).toCaseFolded();
}

QString Rozsah(const QString& prvni, const QString& posledni) {
    // A group of one row names its place once; otherwise the result reads like "řádek 2 až řádek
    // 6".
    return prvni == posledni ? prvni : prvni + QStringLiteral(" až ") + posledni;
}

} // namespace

TDataZdroje Seskup(const QList<TRadekZdroje>& radky) {
    struct TSkupina {
        TMereniZdroje mereni;
        QList<TOdmitnutiZdroje> chyby;
        int radku = 0;
        QString prvni, posledni;
    };
    QList<TSkupina> skupiny;
    // Maps a group's key to its position in skupiny; a position stays right when the list grows,
    // where a pointer might not.
    QHash<QString, qsizetype> index;
    TDataZdroje data;
    for (const TRadekZdroje& r : radky) {
        // Such a row never enters a group, so it neither spoils a measurement nor counts among its
        // rows. A faulty row without samostatne passes on when its date, person and card are
        // given.
        if ((r.samostatne && !r.chyby.isEmpty()) || !r.datum.isValid() ||
            Formaty::Orizni(r.osoba).isEmpty() || Formaty::Orizni(r.karta).isEmpty()) {
            // Nothing tells which measurement the row belongs to.
            data.odmitnute << TOdmitnutiZdroje{r.hodnota.puvod, r.chyby.join(QStringLiteral("; "))};
            continue;
        }
        // The separator character keeps neighbouring parts from running together. The card is not
        // part of the key, so values of several cards at one time form one measurement. The ISO
        // time stops at seconds: rows that differ only in milliseconds share a group, which keeps
        // the time of its first row.
        const QString klic = Klic(r.osoba) + QChar(0x1f) + r.datum.toString(Qt::ISODate) + QChar(0x1f) +
                             r.cas.toString(Qt::ISODate);
        auto i = index.constFind(klic);
        if (i == index.cend()) {
            TSkupina s;
            s.mereni.osoba = Formaty::Orizni(r.osoba);
            s.mereni.datum = r.datum;
            s.mereni.cas = r.cas;
            s.prvni = r.hodnota.puvod;
            skupiny << s;
            i = index.insert(klic, skupiny.size() - 1);
        }
        // Taken only after a possible append, which could move the elements; the reference must
        // not outlive this turn of the loop.
        TSkupina& s = skupiny[*i];
        ++s.radku;
        s.posledni = r.hodnota.puvod;
        // The first note that is not blank wins; later ones in the group are dropped.
        if (s.mereni.poznamka.isEmpty())
            s.mereni.poznamka = Formaty::Orizni(r.poznamka);
        THodnotaZdroje h = r.hodnota;
        h.karta = Formaty::Orizni(r.karta);
        if (!r.chyby.isEmpty())
            s.chyby << TOdmitnutiZdroje{r.hodnota.puvod, r.chyby.join(QStringLiteral("; "))};
        else
            s.mereni.hodnoty << h;
    }
    for (TSkupina& s : skupiny) {
        s.mereni.puvod = Rozsah(s.prvni, s.posledni);
        if (s.chyby.isEmpty()) {
            data.mereni << s.mereni;
            continue;
        }
        // With five rows of which one is faulty, the list gets that row with its reason and then
        // the measurement with "1 z 5"; the four good values are dropped with it.
        data.odmitnute << s.chyby;
        data.odmitnute << TOdmitnutiZdroje{
            QStringLiteral("měření ") + s.mereni.Popis(),
            QStringLiteral("chybné údaje (%1 z %2), nic z měření nebude uloženo")
                .arg(s.chyby.size())
                .arg(s.radku)};
    }
    return data;
}

QString CisloReportu(double cislo) {
    // Four decimals always give a dot, and the zeros are cut only as far as it, so those of a
    // whole number survive: 100 goes "100.0000", "100.", "100". 0.41 ends as "0,41", and -0.00001
    // goes "-0.0000", "-0.", "-0" and then "0".
    QString text = QString::number(cislo, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString RozsahReportu(const THodnotaZdroje& h) {
    // A range given as text takes precedence over the numeric limits, which are then not shown
    // here.
    if (!h.textNormy.isEmpty())
        return h.textNormy;
    if (h.dolni && h.horni)
        return CisloReportu(*h.dolni) + QStringLiteral(" - ") + CisloReportu(*h.horni);
    if (h.dolni)
        return QStringLiteral(">= ") + CisloReportu(*h.dolni);
    if (h.horni)
        return QStringLiteral("<= ") + CisloReportu(*h.horni);
    return {};
}

namespace {

TRadekTabulky RadekTabulky(const THodnotaZdroje& h) {
    return {h.polozka, h.dolni ? CisloReportu(*h.dolni) : QString(),
            h.horni ? CisloReportu(*h.horni) : QString(), RozsahReportu(h)};
}

} // namespace

void CtiMereni(const TMereniZdroje& mereni, IUkladaniReportu& kroky) {
    kroky.PocetHodnot(int(mereni.hodnoty.size()));
    int idOsoby = -1;
    int idMereni = -1;
    for (const QString& karta : mereni.Karty()) {
        if (!kroky.Pokracovat())
            return;
        int idKarty = -1;
        if (!kroky.KrokKarta(karta, idKarty) || !kroky.Pokracovat())
            return;
        // Person and measurement are asked for in the first card's round, after the card; further
        // cards reuse the identifier obtained there.
        if (idMereni < 0) {
            if (!kroky.KrokOsoba(mereni.osoba, idOsoby) || !kroky.Pokracovat())
                return;
            if (!kroky.KrokMereni(idOsoby, mereni.datum, mereni.cas, idMereni))
                return;
        }
        // Both lists are filled in step, so index i means the same value in each. The pointers
        // lead into the caller's measurement, which must stay unchanged during the run.
        QList<const THodnotaZdroje*> hodnoty;
        QList<TRadekTabulky> radky;
        for (const THodnotaZdroje& h : mereni.hodnoty)
            if (h.karta.compare(karta, Qt::CaseInsensitive) == 0) {
                hodnoty << &h;
                radky << RadekTabulky(h);
            }
        kroky.KrokTabulka(idKarty, radky);
        for (qsizetype i = 0; i < hodnoty.size(); ++i) {
            if (!kroky.Pokracovat())
                return;
            const TRadekTabulky& r = radky.at(i);
            const int idPolozky = kroky.KrokPolozka(idKarty, r.nazev, r.dolni, r.horni);
            // Without an item only this value is skipped; the rest of the table goes on.
            if (idPolozky < 0)
                continue;
            kroky.KrokHodnotaRadku(idMereni, idPolozky, CisloReportu(hodnoty.at(i)->hodnota), r);
        }
    }
}

QString TextAkce(TAkceNahledu akce) {
    switch (akce) {
    case TAkceNahledu::Ulozit:
        return QStringLiteral("uložit");
    case TAkceNahledu::Zaevidovat:
        return QStringLiteral("zaevidovat");
    case TAkceNahledu::Odmitnout:
        break;
    }
    return QStringLiteral("odmítnout");
}

QList<TRadekNahledu> Nahled(const TDataZdroje& data, TUlozeniImportu& hledani) {
    QList<TRadekNahledu> nahled;
    // Each name is looked up once per preview, and a new one is announced once even when many
    // measurements carry it.
    QHash<QString, int> osoby, karty; // by folded name: the identifier, -1 for a new one
    QSet<QPair<QString, QString>> novePolozky;
    for (const TMereniZdroje& m : data.mereni) {
        const QString klicOsoby = Klic(m.osoba);
        if (!osoby.contains(klicOsoby)) {
            const int id = hledani.NajdiOsobu(m.osoba);
            osoby.insert(klicOsoby, id);
            if (id < 0)
                nahled << TRadekNahledu{TAkceNahledu::Zaevidovat, QStringLiteral("osoba ") + m.osoba, {}};
        }
        for (const THodnotaZdroje& h : m.hodnoty) {
            const QString klicKarty = Klic(h.karta);
            if (!karty.contains(klicKarty)) {
                const int id = hledani.NajdiKartu(h.karta);
                karty.insert(klicKarty, id);
                if (id < 0)
                    nahled << TRadekNahledu{TAkceNahledu::Zaevidovat, QStringLiteral("karta ") + h.karta, {}};
            }
            const int idKarty = karty.value(klicKarty);
            const QPair<QString, QString> klic(klicKarty, Klic(h.polozka));
            // Only items already announced as new are remembered here; an item that was found is
            // looked up again at its next value.
            if (novePolozky.contains(klic))
                continue;
            // A card still to be registered has -1 and can hold no items, so its items count as
            // new without a look-up.
            if (idKarty > 0 && hledani.NajdiPolozku(idKarty, Formaty::Orizni(h.polozka)) > 0)
                continue;
            novePolozky.insert(klic);
            nahled << TRadekNahledu{
                TAkceNahledu::Zaevidovat,
                QStringLiteral("položka %1 (karta %2)").arg(Formaty::Orizni(h.polozka), h.karta),
                RozsahReportu(h)};
        }
        // A person not yet registered cannot have a stored measurement, so the look-up is made for
        // known persons only.
        const int idOsoby = osoby.value(klicOsoby);
        const bool existuje = idOsoby > 0 && hledani.NajdiMereni(idOsoby, m.datum, m.cas) > 0;
        QString popis = QStringLiteral("hodnot: %1 (%2)").arg(m.hodnoty.size()).arg(m.puvod);
        if (existuje)
            popis += QStringLiteral("; již importováno: bude položena otázka");
        nahled << TRadekNahledu{TAkceNahledu::Ulozit, QStringLiteral("měření ") + m.Popis(), popis};
    }
    // Refusals come last, after the measurements, each of which follows the registrations it
    // needs.
    for (const TOdmitnutiZdroje& o : data.odmitnute)
        nahled << TRadekNahledu{TAkceNahledu::Odmitnout, o.puvod, o.duvod};
    return nahled;
}

} // namespace ZdrojMereni
