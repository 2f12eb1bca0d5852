/*
 * Works in two passes: the constructor of TSestava measures fonts and wrapped notes on the target
 * device and Rozvrhni cuts the items into pieces with fixed positions, then Vykresli draws those
 * pieces without measuring the layout again. Measuring and drawing therefore have to agree on
 * fonts, padding and column widths, which is why both take them from the same constants and
 * helpers. Lengths are in device units, converted from millimetres by m_mm. UlozPdf runs both
 * passes on a PDF writer.
 */
#include "ZpravaOsoby.h"

#include "CislaText.h"
#include "KresbaGrafu.h"
#include "Norma.h"
#include "UlozeniSouboru.h"
#include "ZnackaNormy.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <numeric>

namespace ZpravaOsoby {

namespace {

// Sizes in millimetres and points.
constexpr double VyskaGrafuMm = 55;
// Added after an item but left out of the test whether it fits, so the last item of a page may
// reach right down to the foot.
constexpr double MezeraMm = 6;     // between two items
constexpr double OdsazeniMm = 1.2; // inner padding of a table cell
// Shares of the width: date, time, value, flag, note; and with the values' own ranges date,
// time, value, flag, range, note.
const QList<double> Sloupce = {0.14, 0.09, 0.15, 0.17, 0.45};
// The shares of either list add up to 1, so the last column ends at the right edge. The note has
// to stay last and the range at index 4, because the measuring and KresliKus count on those
// places.
const QList<double> SloupceSNormou = {0.13, 0.08, 0.13, 0.15, 0.15, 0.36};

QFont Pismo(double body, bool tucne = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(body);
    f.setBold(tucne);
    return f;
}

// The fonts are local statics, built at the first call: a QFont made during static initialisation
// would come before the application object. The same object serves measuring and drawing.
const QFont& PismoTitulku() {
    static const QFont f = Pismo(16, true);
    return f;
}
const QFont& PismoUdaju() {
    static const QFont f = Pismo(10);
    return f;
}
const QFont& PismoNadpisu() {
    static const QFont f = Pismo(11, true);
    return f;
}
const QFont& PismoInfo() {
    static const QFont f = Pismo(9);
    return f;
}
const QFont& PismoTabulky() {
    static const QFont f = Pismo(8.5);
    return f;
}
const QFont& PismoHlavickyTabulky() {
    static const QFont f = Pismo(8.5, true);
    return f;
}
const QFont& PismoPaticky() {
    static const QFont f = Pismo(8);
    return f;
}

QString NazevPolozky(const TPolozkaVysledku& p) {
    return p.karta + QStringLiteral(" – ") + p.polozka;
}

QString InfoPolozky(const TPolozkaVysledku& p) {
    const QString norma =
        Norma::MaRozsah(p.dolni, p.horni)
            ? CislaText::Desetiny(p.dolni) + QStringLiteral(" – ") + CislaText::Desetiny(p.horni)
            : QStringLiteral("bez rozsahu");
    return QStringLiteral("Norma: %1    Hodnot: %2    Mimo normu: %3")
        .arg(norma)
        .arg(p.hodnoty.size())
        .arg(p.PocetMimoNormu());
}

} // namespace

// An invalid date leaves its side of the dash empty.
QString Obdobi(const QDate& od, const QDate& po) {
    return od.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" – ") +
           po.toString(QStringLiteral("dd.MM.yyyy"));
}

TSestava::TSestava(const TVyberVysledku& vyber, const QDateTime& vytisteno, QPagedPaintDevice* zarizeni)
    : m_vyber(vyber), m_vytisteno(vytisteno) {
    // Dots per inch over 25.4 mm: at 1200 dpi one millimetre is about 47.2 units.
    m_mm = zarizeni->logicalDpiY() / 25.4;
    m_sirka = zarizeni->width();
    m_vyska = zarizeni->height();
    // Taken by value because the values are put into time order here. The position in m_polozky is
    // the index that TKus::polozka and m_vyskyRadku use.
    for (TPolozkaVysledku p : vyber.SHodnotami()) {
        p.hodnoty = p.Chronologicky();
        m_polozky << p;
    }
    // The column of the values' ranges only when a value was judged by another range than its
    // item's, so a report without such values keeps its layout.
    for (const TPolozkaVysledku& p : std::as_const(m_polozky))
        for (const THodnotaVysledku& h : p.hodnoty)
            m_sNormou = m_sNormou || Norma::JinaNezPolozky(h.meze, p.dolni, p.horni);
    // Metrics of the device the report goes to.
    for (const TPolozkaVysledku& p : std::as_const(m_polozky)) {
        QList<double> vysky;
        const QFontMetricsF fm(PismoTabulky(), zarizeni);
        // The note's width depends on m_sNormou, so the loop above must have finished for all
        // items. On a 180 mm wide page the column has 81 mm without the range column and 64.8 mm
        // with it, less 2.4 mm of padding.
        const double sirkaPoznamky = Sloupec(PocetSloupcu() - 1, 0, 0).width() - 2 * OdsazeniMm * m_mm;
        for (const THodnotaVysledku& h : p.hodnoty) {
            // One text line is the least height, so a row without a note still has room for its
            // other cells. The note is the one cell that may wrap; the huge rectangle height
            // leaves its line count unlimited.
            double vyska = fm.height();
            if (!h.poznamka.isEmpty())
                vyska = std::max(
                    vyska,
                    fm.boundingRect(QRectF(0, 0, sirkaPoznamky, 1e6), Qt::TextWordWrap, h.poznamka).height());
            vysky << vyska + 2 * OdsazeniMm * m_mm;
        }
        m_vyskyRadku << vysky;
    }
    m_vyskaNadpisu = QFontMetricsF(PismoNadpisu(), zarizeni).height() +
                     QFontMetricsF(PismoInfo(), zarizeni).height() + 2 * m_mm;
    m_vyskaHlavickyTabulky = QFontMetricsF(PismoHlavickyTabulky(), zarizeni).height() + 2 * OdsazeniMm * m_mm;
    // Mirrors KresliHlavicku: the title with its 1.4 factor, then four lines, one for each text of
    // Hlavicka() after the title. Of the 6 mm, 2 lie above the rule and 4 below it. Another header
    // line needs a higher factor here, or the items would overlap it.
    m_vyskaHlavicky1 = QFontMetricsF(PismoTitulku(), zarizeni).height() * 1.4 +
                       4 * QFontMetricsF(PismoUdaju(), zarizeni).lineSpacing() + 6 * m_mm;
    m_vyskaHlavicky2 = QFontMetricsF(PismoPaticky(), zarizeni).height() + 4 * m_mm;
    m_vyskaPaticky = QFontMetricsF(PismoPaticky(), zarizeni).height() + 3 * m_mm;
    // Comes last, since the layout reads the heights and the page size set above.
    Rozvrhni();
}

double TSestava::Horni(int strana) const {
    return strana == 0 ? m_vyskaHlavicky1 : m_vyskaHlavicky2;
}

double TSestava::Spodni() const {
    return m_vyska - m_vyskaPaticky;
}

double TSestava::VyskaTela(int strana) const {
    return Spodni() - Horni(strana);
}

int TSestava::PocetSloupcu() const {
    return int((m_sNormou ? SloupceSNormou : Sloupce).size());
}

// The left edge is the sum of the shares before column i. Without the range column, i = 2 on a 180
// mm wide page starts at 0.23 * 180 = 41.4 mm and is 27 mm wide.
QRectF TSestava::Sloupec(int i, double y, double vyska) const {
    const QList<double>& podily = m_sNormou ? SloupceSNormou : Sloupce;
    double x = 0;
    for (int j = 0; j < i; ++j)
        x += podily[j] * m_sirka;
    return {x, y, podily[i] * m_sirka, vyska};
}

// Fills m_stranky from top to bottom, y being the next free position on the last page. It starts
// with one page, so a report without items still has a page for its header and message.
void TSestava::Rozvrhni() {
    m_stranky = {TStranka{}};
    double y = Horni(0);
    auto novaStrana = [&] {
        m_stranky << TStranka{};
        y = Horni(int(m_stranky.size()) - 1);
    };
    const double vyskaGrafu = VyskaGrafuMm * m_mm;
    for (int i = 0; i < m_polozky.size(); ++i) {
        const QList<double>& radky = m_vyskyRadku.at(i);
        const int n = int(radky.size());
        const double celek = m_vyskaNadpisu + vyskaGrafu + m_vyskaHlavickyTabulky +
                             std::accumulate(radky.cbegin(), radky.cend(), 0.0);
        // Whole where it is, else whole at the top of the next page.
        if (y + celek > Spodni() && !m_stranky.last().kusy.isEmpty())
            novaStrana();
        // Example in millimetres with the foot at 260: an item 90 high at y = 200 would end at
        // 290, so a new page begins; from 7 it ends at 97 and the next item starts at 103. A page
        // still empty is not left, which would only produce a blank one.
        if (y + celek <= Spodni()) {
            m_stranky.last().kusy << TKus{i, true, 0, n, y, celek};
            y += celek + MezeraMm * m_mm;
            continue;
        }
        // Longer than a page: the table goes on over the following pages.
        int j = 0;
        bool prvni = true;
        while (prvni || j < n) {
            // Later pieces repeat the heading and the table header but not the chart, so they hold
            // more rows.
            const double hlava = m_vyskaNadpisu + (prvni ? vyskaGrafu : 0) + m_vyskaHlavickyTabulky;
            double vyska = hlava;
            int k = j;
            // Takes rows while they end above the foot. With the foot at 260, y = 60, a head of 75
            // and rows of 6, the first piece ends at 135 + 20 * 6 = 255 with 20 rows. On the next
            // page, from 7 with a head of 20, up to 38 rows fit.
            while (k < n && y + vyska + radky.at(k) <= Spodni())
                vyska += radky.at(k++);
            if (k == j && j < n) // not even one row fits: always at least one, so the layout ends
                vyska += radky.at(k++);
            m_stranky.last().kusy << TKus{i, prvni, j, k - j, y, vyska};
            y += vyska;
            j = k;
            prvni = false;
            // A new page starts only while rows remain, so the next item can follow under the last
            // piece.
            if (j < n)
                novaStrana();
        }
        y += MezeraMm * m_mm;
    }
}

// The first text is the title; the others have the form "label: value", which KresliHlavicku
// splits at the first colon. A label must therefore not contain a colon of its own.
QStringList TSestava::Hlavicka() const {
    return {QStringLiteral("Výsledky měření"), QStringLiteral("Osoba: ") + m_vyber.osoba,
            QStringLiteral("Karta: ") + m_vyber.karta,
            QStringLiteral("Období: ") + Obdobi(m_vyber.datumOd, m_vyber.datumDo),
            QStringLiteral("Vytištěno: ") + m_vytisteno.toString(QStringLiteral("dd.MM.yyyy hh:mm"))};
}

void TSestava::KresliHlavicku(QPainter& p, int strana) const {
    p.setPen(Qt::black);
    if (strana == 0) {
        const QStringList texty = Hlavicka();
        p.setFont(PismoTitulku());
        const double vyskaTitulku = QFontMetricsF(PismoTitulku(), p.device()).height();
        p.drawText(QRectF(0, 0, m_sirka, vyskaTitulku), Qt::AlignLeft | Qt::AlignVCenter, texty.at(0));
        p.setFont(PismoUdaju());
        const QFontMetricsF fm(PismoUdaju(), p.device());
        double y = vyskaTitulku * 1.4;
        const double sirkaPopisku = 25 * m_mm;
        for (int i = 1; i < texty.size(); ++i) {
            // "Vytištěno: 05.03.2024 14:07" has its first colon at index 9: left(10) gives the
            // label with the colon, mid(11) skips the space and gives the value. The colon in the
            // time is not reached.
            const int dvojtecka = int(texty.at(i).indexOf(QLatin1Char(':')));
            p.drawText(QRectF(0, y, sirkaPopisku, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       texty.at(i).left(dvojtecka + 1));
            p.drawText(QRectF(sirkaPopisku, y, m_sirka - sirkaPopisku, fm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, texty.at(i).mid(dvojtecka + 2));
            y += fm.lineSpacing();
        }
        y += 2 * m_mm;
        p.setPen(QPen(Qt::black, 0.3 * m_mm));
        p.drawLine(QPointF(0, y), QPointF(m_sirka, y));
    } else {
        p.setFont(PismoPaticky());
        const QFontMetricsF fm(PismoPaticky(), p.device());
        p.setPen(Qt::darkGray);
        p.drawText(QRectF(0, 0, m_sirka, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   m_vyber.osoba + QStringLiteral(" · ") + m_vyber.karta + QStringLiteral(" · ") +
                       Obdobi(m_vyber.datumOd, m_vyber.datumDo));
        p.setPen(QPen(Qt::darkGray, 0.2 * m_mm));
        const double y = fm.height() + 1.5 * m_mm;
        p.drawLine(QPointF(0, y), QPointF(m_sirka, y));
    }
}

// Pages count from 0 inside and from 1 in print. The total is known already because the layout is
// complete before drawing starts.
void TSestava::KresliPaticku(QPainter& p, int strana) const {
    p.setFont(PismoPaticky());
    p.setPen(Qt::darkGray);
    const QFontMetricsF fm(PismoPaticky(), p.device());
    const QRectF radek(0, m_vyska - fm.height(), m_sirka, fm.height());
    p.drawText(radek, Qt::AlignLeft | Qt::AlignVCenter, m_vyber.osoba);
    p.drawText(radek, Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Strana %1 z %2").arg(strana + 1).arg(m_stranky.size()));
    p.drawText(radek, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Kalmedo"));
}

void TSestava::KresliKus(QPainter& p, const TKus& kus) const {
    const TPolozkaVysledku& polozka = m_polozky.at(kus.polozka);
    double y = kus.y;
    // Heading.
    p.setPen(Qt::black);
    p.setFont(PismoNadpisu());
    const QFontMetricsF fmNadpis(PismoNadpisu(), p.device());
    p.drawText(QRectF(0, y, m_sirka, fmNadpis.height()), Qt::AlignLeft | Qt::AlignVCenter,
               NazevPolozky(polozka) + (kus.prvni ? QString() : QStringLiteral(" (pokračování)")));
    y += fmNadpis.height();
    p.setFont(PismoInfo());
    const QFontMetricsF fmInfo(PismoInfo(), p.device());
    p.drawText(QRectF(0, y, m_sirka, fmInfo.height()), Qt::AlignLeft | Qt::AlignVCenter,
               InfoPolozky(polozka));
    // Goes by the reserved heading height, not by the two text heights, so the 2 mm of space are
    // kept and the piece matches its layout.
    y = kus.y + m_vyskaNadpisu;
    // Chart.
    if (kus.prvni) {
        // The chart is 2 mm lower than the space reserved for it, which leaves a gap above the
        // table.
        KresbaGrafu::Kresli(p, QRectF(0, y, m_sirka, VyskaGrafuMm * m_mm - 2 * m_mm), polozka, m_mm);
        y += VyskaGrafuMm * m_mm;
    }
    // Table.
    const double odsazeni = OdsazeniMm * m_mm;
    QStringList titulky = {QStringLiteral("Datum"), QStringLiteral("Čas"), QStringLiteral("Hodnota"),
                           QStringLiteral("Příznak"), QStringLiteral("Poznámka")};
    QList<Qt::Alignment> zarovnani = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft,
                                      Qt::AlignLeft};
    // Index 4 puts the range before the note, as in SloupceSNormou; the row texts below are
    // extended at the same index.
    if (m_sNormou) {
        titulky.insert(4, QStringLiteral("Norma"));
        zarovnani.insert(4, Qt::AlignLeft);
    }
    const int sloupcu = PocetSloupcu();
    p.fillRect(QRectF(0, y, m_sirka, m_vyskaHlavickyTabulky), QColor(225, 225, 225));
    p.setFont(PismoHlavickyTabulky());
    p.setPen(Qt::black);
    for (int c = 0; c < sloupcu; ++c)
        p.drawText(Sloupec(c, y, m_vyskaHlavickyTabulky).adjusted(odsazeni, 0, -odsazeni, 0),
                   zarovnani[c] | Qt::AlignVCenter, titulky.at(c));
    y += m_vyskaHlavickyTabulky;
    p.setFont(PismoTabulky());
    // r counts the rows of the whole item, not of the piece, so it indexes the values and the
    // measured heights directly.
    for (int r = kus.prvniRadek; r < kus.prvniRadek + kus.pocetRadku; ++r) {
        const THodnotaVysledku& h = polozka.hodnoty.at(r);
        const double vyska = m_vyskyRadku.at(kus.polozka).at(r);
        const Norma::TPoloha poloha = polozka.Poloha(h);
        // The tint of a value outside VNorme takes precedence over the striping. Stripes count
        // from the start of the piece, so a continued table begins with an unstriped row again.
        if (poloha != Norma::TPoloha::VNorme)
            p.fillRect(QRectF(0, y, m_sirka, vyska), ZnackaNormy::PodkladMimoNormu);
        else if ((r - kus.prvniRadek) % 2 == 1)
            p.fillRect(QRectF(0, y, m_sirka, vyska), QColor(245, 245, 245));
        QStringList texty = {h.datum.toString(QStringLiteral("dd.MM.yyyy")),
                             h.cas.isValid() ? h.cas.toString(QStringLiteral("hh:mm")) : QString(),
                             CislaText::Desetiny(h.hodnota), Norma::Priznak(poloha), h.poznamka};
        // The cell stays empty when the value was judged by its item's range, which the heading
        // already shows.
        if (m_sNormou)
            texty.insert(4, Norma::JinaNezPolozky(h.meze, polozka.dolni, polozka.horni)
                                ? Norma::Text(h.meze, &CislaText::Desetiny)
                                : QString());
        p.setPen(Qt::black);
        // Cells align to the top so that the short ones stand level with the first line of a
        // wrapped note. Only the note may wrap, since the row height was measured from it alone.
        for (int c = 0; c < sloupcu; ++c)
            p.drawText(Sloupec(c, y, vyska).adjusted(odsazeni, odsazeni, -odsazeni, -odsazeni),
                       zarovnani[c] | Qt::AlignTop | (c == sloupcu - 1 ? Qt::TextWordWrap : 0), texty.at(c));
        y += vyska;
    }
    p.setPen(QPen(Qt::darkGray, 0.2 * m_mm));
    p.drawLine(QPointF(0, y), QPointF(m_sirka, y));
}

// The painter must be active on `zarizeni`, and that device must have the size and resolution
// given to the constructor, as the positions are in its units. A paged device starts on its first
// page, hence no newPage before page 0.
void TSestava::Vykresli(QPainter& p, QPagedPaintDevice* zarizeni) const {
    for (int s = 0; s < m_stranky.size(); ++s) {
        if (s > 0)
            zarizeni->newPage();
        KresliHlavicku(p, s);
        if (m_polozky.isEmpty()) {
            p.setFont(PismoUdaju());
            p.setPen(Qt::black);
            p.drawText(QRectF(0, Horni(0), m_sirka, 10 * m_mm), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Ve zvoleném výběru nejsou žádné hodnoty."));
        }
        for (const TKus& kus : m_stranky.at(s).kusy)
            KresliKus(p, kus);
        KresliPaticku(p, s);
    }
}

int UlozPdf(const QString& cesta, const TVyberVysledku& vyber, const QDateTime& vytisteno) {
    int stran = 0;
    UlozeniSouboru::Uloz(cesta, [&](QIODevice& soubor) {
        QPdfWriter pdf(&soubor);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
        pdf.setTitle(QStringLiteral("Výsledky měření – ") + vyber.osoba);
        pdf.setCreator(QStringLiteral("Kalmedo"));
        // Built after the page size, orientation and margins are set, because the constructor
        // measures the printable area at once.
        const TSestava sestava(vyber, vytisteno, &pdf);
        QPainter p;
        if (!p.begin(&pdf))
            return false;
        sestava.Vykresli(p, &pdf);
        stran = int(sestava.Stranky().size());
        // Ended explicitly so that a failure to finish the drawing becomes the result; the
        // destructor of QPainter would drop it.
        return p.end();
    });
    return stran;
}

} // namespace ZpravaOsoby
