/*
 * Builds the grid of one person's measured values: a row for each active item, a column for each
 * measurement, and a last column with the change between the two latest values. PrehledKarty::Cti
 * fills a TDataKarty with two queries, the model turns it into texts, tints and headings, and Csv
 * and Vykresli take their cells from the model, so they follow its column order. An item's
 * `hodnoty` is indexed by the position in `mereni`, and the two must stay equally long.
 * MereniSloupce translates a column into that position, giving -1 for the change column.
 */
#include "PrehledKarty.h"

#include "CislaText.h"
#include "Databaze.h"
#include "ExportCsv.h"
#include "UlozeniSouboru.h"
#include "ZnackaNormy.h"
#include "ZpravaOsoby.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace {

// A null value that still carries the int type, for a parameter without a person.
const QVariant NullInt{QMetaType::fromType<int>()};

QString DatumCas(const TMereniKarty& m) {
    return m.datum.toString(QStringLiteral("dd.MM.yy")) + QLatin1Char(' ') +
           m.cas.toString(QStringLiteral("hh:mm"));
}

// The flags must match the text of the statement: PKarta is added exactly when Cti puts the
// condition on the card into the SQL, and the person with the period just for the query of the
// values.
TParametryDotazu Parametry(const TFiltrMereni& filtr, bool sKartou, bool sOsobou) {
    TParametryDotazu p;
    if (sOsobou)
        p << TParametryDotazu::value_type{QStringLiteral("POsoba"),
                                          filtr.osoba.isNull() ? NullInt : filtr.osoba}
          << TParametryDotazu::value_type{QStringLiteral("PDatumOd"), filtr.datumOd}
          << TParametryDotazu::value_type{QStringLiteral("PDatumDo"), filtr.datumDo};
    if (sKartou)
        p << TParametryDotazu::value_type{QStringLiteral("PKarta"), filtr.karta.toInt()};
    return p;
}

} // namespace

// Flattens the cells into one list of (measurement position, value), oldest first. Cells 5 and 7,
// none, then 6 give (0, 5), (0, 7), (2, 6): an empty cell adds nothing, but the positions still
// point into `mereni`.
QList<std::pair<int, THodnotaKarty>> TPolozkaKarty::Chronologicky() const {
    QList<std::pair<int, THodnotaKarty>> vysledek;
    for (int m = 0; m < hodnoty.size(); ++m)
        for (const THodnotaKarty& h : hodnoty.at(m))
            vysledek.append({m, h});
    return vysledek;
}

namespace PrehledKarty {

TDataKarty Cti(const TFiltrMereni& filtr) {
    TDataKarty data;
    data.filtr = filtr;
    const bool sKartou = !filtr.karta.isNull();
    // Both queries get this same piece, so the values belong to the same choice of cards as the
    // rows. A null card means all active cards and leaves it empty.
    const QString karta = sKartou ? QStringLiteral("AND K.id_karta = :PKarta") : QString();

    // The rows: every active item of the card(s), measured or not.
    TDotaz polozky{QLatin1String(Databaze::JmenoCteni)};
    polozky.Nastav({QStringLiteral("SELECT K.nazev AS kartanazev, P.nazev AS polozkanazev, P.id_polozka, "
                                   "P.dolni_mez, P.horni_mez"),
                    QStringLiteral("FROM karta K JOIN polozka P ON P.id_karta = K.id_karta"),
                    QStringLiteral("WHERE K.aktivni = 'A' AND P.aktivni = 'A'"), karta,
                    QStringLiteral("ORDER BY K.nazev, P.nazev, P.id_polozka")},
                   Parametry(filtr, sKartou, false));
    polozky.Otevri();
    QHash<int, int> radekPolozky;
    {
        QSqlQuery q = polozky.Prevezmi();
        const QSqlRecord z = q.record();
        const int iKarta = z.indexOf(QStringLiteral("kartanazev"));
        const int iPolozka = z.indexOf(QStringLiteral("polozkanazev"));
        const int iId = z.indexOf(QStringLiteral("id_polozka"));
        const int iDolni = z.indexOf(QStringLiteral("dolni_mez"));
        const int iHorni = z.indexOf(QStringLiteral("horni_mez"));
        for (bool radek = q.isActive() && q.first(); radek; radek = q.next()) {
            TPolozkaKarty p;
            p.id = q.value(iId).toInt();
            p.karta = BezVyplne(z.field(iKarta), q.value(iKarta)).toString();
            p.polozka = BezVyplne(z.field(iPolozka), q.value(iPolozka)).toString();
            // A NULL limit turns into 0 here.
            p.dolni = q.value(iDolni).toDouble();
            p.horni = q.value(iHorni).toDouble();
            // The size before the append is the row the item is about to get; the second query
            // finds its row through this map.
            radekPolozky.insert(p.id, int(data.polozky.size()));
            data.polozky << p;
        }
    }
    // Without a person there are rows but no measurements; the empty `hodnoty` lists then already
    // match the empty `mereni`.
    if (filtr.osoba.isNull() || data.polozky.isEmpty())
        return data;

    // The cells: the person's values of the period under those items, measurement by measurement.
    TDotaz hodnoty{QLatin1String(Databaze::JmenoCteni)};
    // The order carries the loop below: id_mereni after date and time keeps the rows of one
    // measurement together even when two measurements share the same minute, and H.hodnota puts
    // several values of one cell in ascending order.
    hodnoty.Nastav(
        {QStringLiteral("SELECT M.id_mereni, M.datum, M.cas, M.poznamka, H.id_polozka, H.hodnota, "
                        "H.norma_dolni, H.norma_horni, H.norma_text"),
         QStringLiteral("FROM mereni M JOIN hodnota H ON H.id_mereni = M.id_mereni"),
         QStringLiteral("JOIN polozka P ON P.id_polozka = H.id_polozka"),
         QStringLiteral("JOIN karta K ON K.id_karta = P.id_karta"),
         QStringLiteral("WHERE M.id_osoba = :POsoba AND M.datum >= :PDatumOd AND M.datum <= :PDatumDo"),
         QStringLiteral("AND K.aktivni = 'A' AND P.aktivni = 'A'"), karta,
         QStringLiteral("ORDER BY M.datum, M.cas, M.id_mereni, H.hodnota")},
        Parametry(filtr, sKartou, true));
    hodnoty.Otevri();
    QSqlQuery q = hodnoty.Prevezmi();
    const QSqlRecord z = q.record();
    const int iMereni = z.indexOf(QStringLiteral("id_mereni"));
    const int iDatum = z.indexOf(QStringLiteral("datum"));
    const int iCas = z.indexOf(QStringLiteral("cas"));
    const int iPoznamka = z.indexOf(QStringLiteral("poznamka"));
    const int iPolozka = z.indexOf(QStringLiteral("id_polozka"));
    const int iHodnota = z.indexOf(QStringLiteral("hodnota"));
    const int iNormaDolni = z.indexOf(QStringLiteral("norma_dolni"));
    const int iNormaHorni = z.indexOf(QStringLiteral("norma_horni"));
    const int iNormaText = z.indexOf(QStringLiteral("norma_text"));
    int posledniMereni = -1;
    for (bool radek = q.isActive() && q.first(); radek; radek = q.next()) {
        const int idMereni = q.value(iMereni).toInt();
        // A change of id between neighbouring rows starts a new column. The test for an empty list
        // covers the first row, whatever its id is.
        if (data.mereni.isEmpty() || idMereni != posledniMereni) {
            data.mereni << TMereniKarty{idMereni, q.value(iDatum).toDate(), q.value(iCas).toTime(),
                                        BezVyplne(z.field(iPoznamka), q.value(iPoznamka)).toString()};
            posledniMereni = idMereni;
        }
        // The two queries run one after the other, so a value may belong to an item the first one
        // did not give; it has no row and is left out.
        const auto r = radekPolozky.constFind(q.value(iPolozka).toInt());
        if (r == radekPolozky.cend())
            continue;
        TPolozkaKarty& p = data.polozky[*r];
        // Pads the measurements in which this item had no value. An item last seen in the first
        // measurement has size 1; at the third it grows to 3, position 1 stays empty and the value
        // goes to position 2. A second value in the same measurement changes no size and joins the
        // first in its cell.
        p.hodnoty.resize(data.mereni.size());
        // The range is settled here from the norm stored with the value and the item's limits, and
        // kept with the value, so two values in one row can be judged by different ranges.
        p.hodnoty.last() << THodnotaKarty{
            q.value(iHodnota).toDouble(),
            Norma::MezeHodnoty(q.value(iNormaDolni), q.value(iNormaHorni),
                               BezVyplne(z.field(iNormaText), q.value(iNormaText)), p.dolni, p.horni)};
    }
    // Items without a value in the latest measurements are still short. The model reads
    // `hodnoty.at(m)` for any measurement without checking the size, so all lists must end up as
    // long as `mereni`.
    for (TPolozkaKarty& p : data.polozky)
        p.hodnoty.resize(data.mereni.size());
    return data;
}

// Compares the last two values in time order, skipping measurements without this item. Both may
// come from one measurement when it holds several values. From 4 to 5 gives a difference of 1 and
// 25 %.
TZmena Zmena(const TPolozkaKarty& polozka) {
    const auto hodnoty = polozka.Chronologicky();
    TZmena z;
    if (hodnoty.size() < 2)
        return z;
    const double posledni = hodnoty.last().second.hodnota;
    const double predchozi = hodnoty.at(hodnoty.size() - 2).second.hodnota;
    z.platna = true;
    // At the four decimals the database keeps, so no "-0,0001" from a double's last bits.
    z.rozdil = std::round((posledni - predchozi) * 10000) / 10000;
    // A previous value of 0 has no percentage and `procenta` stays unset. Dividing by the absolute
    // value keeps the sign of the difference: from -4 to -5 is -1 and -25 %. The factors round to
    // one decimal: 1 / 3 gives 333, then 33.3.
    if (predchozi != 0)
        z.procenta = std::round(z.rozdil / std::abs(predchozi) * 1000) / 10;
    return z;
}

namespace {

// Adds the plus alone; a negative number brings its own sign and zero gets none.
QString SeZnamenkem(double cislo) {
    return (cislo > 0 ? QStringLiteral("+") : QString()) + CislaText::Desetiny(cislo);
}

QString CislaZmeny(const TZmena& zmena) {
    QString text = SeZnamenkem(zmena.rozdil);
    if (zmena.procenta)
        text += QStringLiteral(" (") + SeZnamenkem(*zmena.procenta) + QStringLiteral(" %)");
    return text;
}

} // namespace

QString TextZmeny(const TZmena& zmena) {
    if (!zmena.platna)
        return {};
    // Chosen from the rounded difference, so a change of 0.00004 counts as none and gets the level
    // arrow.
    const QString sipka = zmena.rozdil > 0   ? QStringLiteral("↗")
                          : zmena.rozdil < 0 ? QStringLiteral("↘")
                                             : QStringLiteral("→");
    return sipka + QLatin1Char(' ') + CislaZmeny(zmena);
}

// The same change in words, for tooltips and screen readers. Unlike TextZmeny it has a text even
// when there is no change to show.
QString PopisZmeny(const TZmena& zmena) {
    if (!zmena.platna)
        return QStringLiteral("bez změny, méně než dvě hodnoty");
    const QString smer = zmena.rozdil > 0   ? QStringLiteral("stoupá")
                         : zmena.rozdil < 0 ? QStringLiteral("klesá")
                                            : QStringLiteral("beze změny");
    return CislaZmeny(zmena) + QStringLiteral(", ") + smer;
}

// Turns one row of the grid into an item of the printed report, which UlozPdf uses. A row out of
// range gives an empty item.
TPolozkaVysledku Polozka(const TDataKarty& data, int radek) {
    TPolozkaVysledku p;
    if (radek < 0 || radek >= data.polozky.size())
        return p;
    const TPolozkaKarty& k = data.polozky.at(radek);
    p.id = k.id;
    p.karta = k.karta;
    p.polozka = k.polozka;
    p.dolni = k.dolni;
    p.horni = k.horni;
    const auto hodnoty = k.Chronologicky();
    // Walks backwards, so the report gets the newest value first; `first` leads back to the
    // measurement's date, time and note.
    for (auto i = hodnoty.crbegin(); i != hodnoty.crend(); ++i) {
        const TMereniKarty& m = data.mereni.at(i->first);
        // A range is handed over only when it is the value's own; otherwise it stays empty, as the
        // item's limits already travel in `dolni` and `horni`.
        p.hodnoty << THodnotaVysledku{m.datum, m.cas, i->second.hodnota, m.poznamka,
                                      i->second.meze.vlastni ? i->second.meze : Norma::TMeze{}};
    }
    return p;
}

} // namespace PrehledKarty

// --- the model ---------------------------------------------------------------------------------

TPrehledKartyModel::TPrehledKartyModel(QObject* parent) : QAbstractTableModel(parent) {}

void TPrehledKartyModel::NastavData(TDataKarty data) {
    beginResetModel();
    m_data = std::move(data);
    // The changes are worked out once per load and matched to the items by row, so they must be
    // refilled within the same reset as the data.
    m_zmeny.clear();
    for (const TPolozkaKarty& p : std::as_const(m_data.polozky))
        m_zmeny << PrehledKarty::Zmena(p);
    endResetModel();
}

void TPrehledKartyModel::NastavNejnovejsiPrvni(bool prvni) {
    if (prvni == m_nejnovejsiPrvni)
        return;
    // Turning the order round moves the measurement columns, hence a full reset. The data and the
    // changes stay as they are: only MereniSloupce reads the flag.
    beginResetModel();
    m_nejnovejsiPrvni = prvni;
    endResetModel();
}

// With three measurements and the newest first, columns 0, 1, 2 give 2, 1, 0. Column 3 is the
// change column and gives -1, as does any column out of range, so callers must check the range
// before they take -1 for the change.
int TPrehledKartyModel::MereniSloupce(int sloupec) const {
    const int n = int(m_data.mereni.size());
    if (sloupec < 0 || sloupec >= n)
        return -1;
    return m_nejnovejsiPrvni ? n - 1 - sloupec : sloupec;
}

int TPrehledKartyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_data.polozky.size());
}

// One more than the measurements: the change column is there even when nothing was measured.
int TPrehledKartyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_data.mereni.size()) + 1;
}

// The first value outside its range decides for the whole cell. The change column, an empty cell
// and an invalid index all count as within the norm.
Norma::TPoloha TPrehledKartyModel::Poloha(const QModelIndex& index) const {
    const int m = MereniSloupce(index.column());
    if (!index.isValid() || m < 0 || index.row() >= m_data.polozky.size())
        return Norma::TPoloha::VNorme;
    for (const THodnotaKarty& h : m_data.polozky.at(index.row()).hodnoty.at(m))
        if (const Norma::TPoloha poloha = Norma::Poloha(h.hodnota, h.meze); poloha != Norma::TPoloha::VNorme)
            return poloha;
    return Norma::TPoloha::VNorme;
}

// The display text with an arrow in front when the cell is out of range, for CSV and paper. The
// arrow comes from Poloha, so a cell with several values gets one arrow for the first value that
// is out.
QString TPrehledKartyModel::TextBunky(const QModelIndex& index) const {
    const QString text = data(index, Qt::DisplayRole).toString();
    const Norma::TPoloha poloha = Poloha(index);
    return poloha == Norma::TPoloha::VNorme ? text : Norma::Sipka(poloha) + QLatin1Char(' ') + text;
}

// Does not check the row; NazevRadku and data() do so before they call it.
QString TPrehledKartyModel::NazevPolozky(int radek) const {
    const TPolozkaKarty& p = m_data.polozky.at(radek);
    // Items of several cards may share a name: the card tells them apart.
    if (m_data.filtr.karta.isNull())
        return p.karta + QStringLiteral(" - ") + p.polozka;
    return p.polozka;
}

QString TPrehledKartyModel::NazevRadku(int radek) const {
    if (radek < 0 || radek >= m_data.polozky.size())
        return {};
    const QString norma = NormaRadku(radek);
    return norma.isEmpty() ? NazevPolozky(radek)
                           : NazevPolozky(radek) + QStringLiteral(" (") + norma + QLatin1Char(')');
}

// The item's own range, which a single value may override; the tooltip of a cell shows the one
// really used.
QString TPrehledKartyModel::NormaRadku(int radek) const {
    if (radek < 0 || radek >= m_data.polozky.size())
        return {};
    const TPolozkaKarty& p = m_data.polozky.at(radek);
    return Norma::Text(Norma::MezePolozky(p.dolni, p.horni), &CislaText::Desetiny);
}

QString TPrehledKartyModel::TextHodnot(const QList<THodnotaKarty>& hodnoty) const {
    QStringList texty;
    for (const THodnotaKarty& h : hodnoty)
        texty << CislaText::Desetiny(h.hodnota);
    return texty.join(QStringLiteral("; "));
}

QVariant TPrehledKartyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this || index.row() >= rowCount() ||
        index.column() >= columnCount())
        return {};
    const int radek = index.row();
    const TPolozkaKarty& p = m_data.polozky.at(radek);
    const int m = MereniSloupce(index.column());
    // After the checks above, -1 can only mean the last column.
    if (m < 0) {
        // the column "Změna"
        const TZmena& zmena = m_zmeny.at(radek);
        switch (role) {
        case Qt::DisplayRole:
            return PrehledKarty::TextZmeny(zmena);
        case Qt::AccessibleTextRole:
            return NazevPolozky(radek) + QStringLiteral(", změna: ") + PrehledKarty::PopisZmeny(zmena);
        case Qt::ToolTipRole:
            return zmena.platna
                       ? QStringLiteral("Změna od předchozí hodnoty: ") + PrehledKarty::PopisZmeny(zmena)
                       : QStringLiteral("Položka nemá v období dvě hodnoty");
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    }
    const QList<THodnotaKarty>& hodnoty = p.hodnoty.at(m);
    const TMereniKarty& mereni = m_data.mereni.at(m);
    switch (role) {
    case Qt::DisplayRole:
        return TextHodnot(hodnoty);
    case Qt::EditRole:
        // The number itself rather than its text. Of several values it is the first, which is the
        // lowest as Cti orders them.
        return hodnoty.isEmpty() ? QVariant() : QVariant(hodnoty.constFirst().hodnota);
    case Qt::AccessibleTextRole: {
        // Read aloud with its words, since the arrow and the tint only show it.
        QStringList texty;
        for (const THodnotaKarty& h : hodnoty) {
            const Norma::TPoloha poloha = Norma::Poloha(h.hodnota, h.meze);
            texty << CislaText::Desetiny(h.hodnota) + (poloha == Norma::TPoloha::VNorme
                                                           ? QString()
                                                           : QLatin1Char(' ') + Norma::Popis(poloha));
        }
        // An empty cell is spoken as not measured, so it cannot be confused with a value within
        // the norm.
        return NazevPolozky(radek) + QStringLiteral(", ") + DatumCas(mereni) + QStringLiteral(": ") +
               (texty.isEmpty() ? QStringLiteral("neměřeno") : texty.join(QStringLiteral(", ")));
    }
    case Qt::ToolTipRole: {
        if (hodnoty.isEmpty())
            return QString();
        QStringList radky{NazevPolozky(radek) + QStringLiteral(", ") +
                          mereni.datum.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') +
                          mereni.cas.toString(QStringLiteral("hh:mm"))};
        for (const THodnotaKarty& h : hodnoty) {
            // the exact value, as stored (four decimals), and the range that judged it
            QString radekHodnoty = QStringLiteral("Hodnota: ") + QLocale().toString(h.hodnota, 'f', 4);
            const QString norma = Norma::Text(h.meze, &CislaText::Desetiny);
            radekHodnoty += QStringLiteral(", norma: ") + (norma.isEmpty() ? QStringLiteral("žádná") : norma);
            // Marks a range that came with the value instead of from the item.
            if (h.meze.vlastni)
                radekHodnoty += QStringLiteral(" (z reportu)");
            const Norma::TPoloha poloha = Norma::Poloha(h.hodnota, h.meze);
            if (poloha != Norma::TPoloha::VNorme)
                radekHodnoty += QStringLiteral(", ") + Norma::Priznak(poloha);
            radky << radekHodnoty;
        }
        if (!mereni.poznamka.isEmpty())
            radky << QStringLiteral("Poznámka: ") + mereni.poznamka;
        return radky.join(QLatin1Char('\n'));
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case PolohaRole:
        // Empty for a cell without a value, because Poloha alone would report it as within the
        // norm.
        return hodnoty.isEmpty() ? QVariant() : QVariant(static_cast<int>(Poloha(index)));
    case Qt::BackgroundRole:
        if (Poloha(index) != Norma::TPoloha::VNorme)
            return QBrush(ZnackaNormy::PodkladMimoNormu);
        return {};
    default:
        return {};
    }
}

QVariant TPrehledKartyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return NazevRadku(section);
        case Qt::ToolTipRole:
            return m_data.polozky.at(section).karta + QStringLiteral(" - ") + NazevRadku(section);
        default:
            return {};
        }
    }
    if (section < 0 || section >= columnCount())
        return {};
    const int m = MereniSloupce(section);
    switch (role) {
    case Qt::DisplayRole:
        if (m < 0)
            return QStringLiteral("Změna");
        // Date above time. The line break is relied on elsewhere: Vykresli gives the heading row
        // double height, and Csv replaces the break with a space.
        return m_data.mereni.at(m).datum.toString(QStringLiteral("dd.MM.yy")) + QLatin1Char('\n') +
               m_data.mereni.at(m).cas.toString(QStringLiteral("hh:mm"));
    case Qt::AccessibleTextRole:
        return m < 0 ? QStringLiteral("Změna") : DatumCas(m_data.mereni.at(m));
    case Qt::ToolTipRole: {
        if (m < 0)
            return QStringLiteral("Změna od předchozí hodnoty položky");
        const TMereniKarty& mereni = m_data.mereni.at(m);
        QString tip = QStringLiteral("Měření ") + mereni.datum.toString(QStringLiteral("dd.MM.yyyy")) +
                      QLatin1Char(' ') + mereni.cas.toString(QStringLiteral("hh:mm"));
        if (!mereni.poznamka.isEmpty())
            tip += QStringLiteral("\nPoznámka: ") + mereni.poznamka;
        return tip;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

Qt::ItemFlags TPrehledKartyModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

// --- CSV and paper -------------------------------------------------------------------------------

namespace PrehledKarty {

QByteArray Csv(const TPrehledKartyModel& model) {
    // One CSV line: fields passed through ExportCsv::Pole, joined by semicolons and ended with
    // CRLF.
    const auto radek = [](const QStringList& pole) {
        QStringList r;
        for (const QString& p : pole)
            r << ExportCsv::Pole(p);
        return r.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    QStringList hlavicka{QStringLiteral("Položka"), QStringLiteral("Norma")};
    for (int c = 0; c < model.columnCount(); ++c)
        hlavicka
            << model.headerData(c, Qt::Horizontal).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString text = radek(hlavicka);
    for (int r = 0; r < model.rowCount(); ++r) {
        const TPolozkaKarty& p = model.Data().polozky.at(r);
        // Put together here instead of through NazevRadku, which would add the norm in brackets;
        // in the CSV the norm has a column of its own.
        QStringList pole{model.Data().filtr.karta.isNull() ? p.karta + QStringLiteral(" - ") + p.polozka
                                                           : p.polozka,
                         model.NormaRadku(r)};
        for (int c = 0; c < model.columnCount(); ++c)
            pole << model.TextBunky(model.index(r, c));
        text += radek(pole);
    }
    // The UTF-8 byte order mark lets spreadsheet programs such as Excel recognise the encoding of
    // the accented letters and arrows.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// Splits the grid in both directions: the outer loop takes blocks of measurement columns, the
// inner one pages of rows within a block. `novaStranka` says that the current page is already
// used, so the first page drawn here must be a new one. Returns the number of pages drawn.
int Vykresli(QPainter& p, QPagedPaintDevice* zarizeni, const TPrehledKartyModel& model, bool novaStranka) {
    // Device units per millimetre; all sizes below are in device units.
    const double mm = zarizeni->logicalDpiX() / 25.4;
    const QRectF stranka(0, 0, zarizeni->width(), zarizeni->height());
    p.save();
    QFont pismo = p.font();
    pismo.setPointSizeF(8);
    QFont tucne = pismo;
    tucne.setBold(true);
    QFont titulek = pismo;
    titulek.setPointSizeF(12);
    titulek.setBold(true);
    // Measured for the target device, since widths taken for the screen would not fit its
    // resolution.
    const QFontMetricsF fm(pismo, zarizeni);
    const double vyskaRadku = fm.height() * 1.4;

    // The item column as wide as its longest heading, at most a third of the page.
    double sirkaPolozek = fm.horizontalAdvance(QStringLiteral("Položka"));
    for (int r = 0; r < model.rowCount(); ++r)
        sirkaPolozek = std::max(sirkaPolozek, fm.horizontalAdvance(model.NazevRadku(r)));
    sirkaPolozek = std::min(sirkaPolozek + 3 * mm, stranka.width() / 3);
    // Widths come from sample texts, not from the data, so the columns are equally wide on all
    // pages.
    double sirkaBunky = fm.horizontalAdvance(QStringLiteral("↑ 00 000,00")) + 2 * mm;
    const double sirkaZmeny = fm.horizontalAdvance(QStringLiteral("↗ +000,00 (+000,0 %)")) + 2 * mm;
    // At least one measurement, even when the fixed columns leave too little room. For instance
    // 273 mm less 60 and 35 leaves 178, which holds 8 cells of 20 mm.
    const int naStranku = std::max(1, int((stranka.width() - sirkaPolozek - sirkaZmeny) / sirkaBunky));

    const TFiltrMereni& f = model.Data().filtr;
    const QString nadpis = QStringLiteral("Přehled karty: ") + f.jmenoOsoby + QStringLiteral(", ") +
                           f.nazevKarty + QStringLiteral(", ") +
                           f.datumOd.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                           f.datumDo.toString(QStringLiteral("dd.MM.yyyy"));
    const int sloupcuMereni = model.columnCount() - 1;
    bool prvni = !novaStranka;
    int stran = 0;
    // Twenty measurements at 8 per page start blocks at 0, 8 and 16, the last with 4 columns. The
    // test for 0 lets one block through when there are no measurements.
    for (int od = 0; od == 0 || od < sloupcuMereni; od += naStranku) {
        QList<int> sloupce;
        for (int c = od; c < std::min(sloupcuMereni, od + naStranku); ++c)
            sloupce << c;
        // The change column closes each block, so it is repeated on every page.
        sloupce << model.SloupecZmeny();
        int radek = 0;
        // The check comes at the end, so a grid without rows still gets a page with its title and
        // heading. `radek` lives outside the loop and carries on from page to page.
        do {
            if (!prvni)
                zarizeni->newPage();
            prvni = false;
            ++stran;
            double y = 0;
            p.setFont(titulek);
            p.setPen(Qt::black);
            p.drawText(QRectF(0, y, stranka.width(), 8 * mm), Qt::AlignLeft | Qt::AlignVCenter, nadpis);
            y += 10 * mm;
            // the heading row
            p.setFont(tucne);
            double x = sirkaPolozek;
            p.drawText(QRectF(0, y, sirkaPolozek, 2 * vyskaRadku), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Položka"));
            for (const int c : sloupce) {
                const double w = c == model.SloupecZmeny() ? sirkaZmeny : sirkaBunky;
                p.drawText(QRectF(x, y, w, 2 * vyskaRadku), Qt::AlignCenter,
                           model.headerData(c, Qt::Horizontal).toString());
                x += w;
            }
            y += 2 * vyskaRadku;
            p.setPen(QPen(Qt::black, 0.2 * mm));
            p.drawLine(QPointF(0, y), QPointF(x, y));
            p.setFont(pismo);
            // A row is drawn only when its whole height fits; otherwise `radek` stays on it for
            // the next page.
            for (; radek < model.rowCount() && y + vyskaRadku <= stranka.height(); ++radek) {
                p.setPen(Qt::black);
                p.drawText(QRectF(0, y, sirkaPolozek, vyskaRadku), Qt::AlignLeft | Qt::AlignVCenter,
                           fm.elidedText(model.NazevRadku(radek), Qt::ElideRight, sirkaPolozek - mm));
                double xx = sirkaPolozek;
                for (const int c : sloupce) {
                    const double w = c == model.SloupecZmeny() ? sirkaZmeny : sirkaBunky;
                    const QModelIndex i = model.index(radek, c);
                    const QRectF bunka(xx, y, w, vyskaRadku);
                    // The tint goes first, or it would cover the text.
                    if (model.Poloha(i) != Norma::TPoloha::VNorme)
                        p.fillRect(bunka, ZnackaNormy::PodkladMimoNormu);
                    p.drawText(bunka.adjusted(0, 0, -mm, 0), Qt::AlignRight | Qt::AlignVCenter,
                               model.TextBunky(i));
                    xx += w;
                }
                y += vyskaRadku;
                p.setPen(QPen(QColor(200, 200, 200), 0.1 * mm));
                p.drawLine(QPointF(0, y), QPointF(xx, y));
            }
        } while (radek < model.rowCount());
        if (sloupcuMereni == 0)
            break;
    }
    p.restore();
    return stran;
}

// Writes one PDF of two parts: the person's report upright, then the grid on its side. Returns the
// pages of both.
int UlozPdf(const QString& cesta, const TPrehledKartyModel& model, const QDateTime& vytisteno) {
    const TDataKarty& data = model.Data();
    TVyberVysledku vyber;
    vyber.osoba = data.filtr.jmenoOsoby;
    vyber.karta = data.filtr.nazevKarty;
    vyber.datumOd = data.filtr.datumOd;
    vyber.datumDo = data.filtr.datumDo;
    // Takes the rows in grid order, including items without a value in the period.
    for (int r = 0; r < data.polozky.size(); ++r)
        vyber.polozky << Polozka(data, r);
    int stran = 0;
    UlozeniSouboru::Uloz(cesta, [&](QIODevice& soubor) {
        QPdfWriter pdf(&soubor);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
        pdf.setTitle(QStringLiteral("Výsledky měření – ") + vyber.osoba);
        pdf.setCreator(QStringLiteral("Kalmedo"));
        // The layout is built for this device, so the paper size, orientation and margins have to
        // be set before it.
        const ZpravaOsoby::TSestava sestava(vyber, vytisteno, &pdf);
        QPainter p;
        if (!p.begin(&pdf))
            return false;
        sestava.Vykresli(p, &pdf);
        stran = int(sestava.Stranky().size());
        // The grid is wide: its pages lie on their side.
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
        // QPdfWriter applies a new orientation from the next page on, so Vykresli must start one
        // once the report has pages; it reads the page size afterwards and gets the wide one.
        stran += Vykresli(p, &pdf, model, stran > 0);
        // Ending the painter completes the PDF while `soubor` is still open, and its result
        // becomes the result of the whole write.
        return p.end();
    });
    return stran;
}

} // namespace PrehledKarty
