// Benchmark of the person's report: a person with 50 items of 40 values each (every fifth value
// with a note, some out of range) made into the A4 PDF by the program (layout measured from the
// fonts, charts with axes and marks, tables with flags, page numbers) and by a bare program that
// draws comparable pages with QPdfWriter directly: for each item a heading, a frame with the value
// polyline, the two limit lines and the marks of the values out of range, and the table's texts and
// tints in rows of a fixed height, a new page whenever an item does not fit. Each is run several
// times in this process; the medians, page counts, file sizes and their ratio are printed.
//
//   QT_QPA_PLATFORM=offscreen kalmedo_bench_zprava [polozek] [hodnot] [opakovani]
#include "CislaText.h"
#include "Norma.h"
#include "Vysledky.h"
#include "ZnackaNormy.h"
#include "ZpravaOsoby.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Builds one set of data for both reports. The fixed seed repeats the same values on each run of
// the benchmark, and ten items in a row share a card.
TVyberVysledku Data(int polozek, int hodnot) {
    QRandomGenerator nahoda(18);
    TVyberVysledku v;
    v.osoba = QStringLiteral("Jana Nováková");
    v.karta = QStringLiteral("všechny karty");
    v.datumOd = QDate(2021, 1, 1);
    v.datumDo = QDate(2024, 12, 31);
    for (int p = 0; p < polozek; ++p) {
        TPolozkaVysledku polozka{p + 1,
                                 QStringLiteral("Karta %1").arg(p / 10 + 1),
                                 QStringLiteral("Položka testování %1").arg(p + 1),
                                 10.0 + p,
                                 20.0 + p,
                                 {}};
        // Going back 30 days a step, the default 40 values reach 39 * 30 = 1170 days before
        // datumDo, inside the period of 1460 days.
        for (int h = 0; h < hodnot; ++h) {
            // newest first, as the overview reads them
            const QDate datum = v.datumDo.addDays(-h * 30);
            // Values run from dolni - 1.5 to dolni + 11.49 while the limits are 10 apart, so some
            // can fall outside on either side: the first item has limits 10 and 20 and values
            // between 8.50 and 21.49.
            const double hodnota = polozka.dolni - 1.5 + nahoda.bounded(1300) / 100.0;
            polozka.hodnoty << THodnotaVysledku{
                datum, QTime(8 + h % 10, 15), hodnota,
                h % 5 == 0 ? QStringLiteral("Poznámka k měření číslo %1, po jídle a s kontrolou").arg(h)
                           : QString()};
        }
        v.polozky << polozka;
    }
    return v;
}

// Comparable pages drawn directly: no font metrics, no axes, no word wrap, fixed row height.
int HolaZprava(const QString& cesta, const TVyberVysledku& v) {
    QPdfWriter pdf(cesta);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    QPainter p(&pdf);
    QFont pismo(QStringLiteral("DejaVu Sans"));
    pismo.setPointSizeF(8.5);
    p.setFont(pismo);
    // Device units per millimetre. Positions are counted from the corner inside the margins, and
    // this factor keeps the layout independent of the writer's resolution.
    const double mm = pdf.logicalDpiY() / 25.4;
    const double radek = 5 * mm;
    const double vyskaGrafu = 55 * mm;
    // The last 8 mm are kept free for the page number; of the 273 mm between the margins, 265 mm
    // remain for content.
    const double dole = pdf.height() - 8 * mm;
    const double sloupce[] = {0, 25 * mm, 42 * mm, 70 * mm, 100 * mm};
    int stran = 1;
    double y = 35 * mm;
    auto cisloStrany = [&] {
        p.drawText(QPointF(pdf.width() / 2.0, pdf.height() - 2 * mm), QStringLiteral("Strana %1").arg(stran));
    };
    // Numbers the page before leaving it, since the painter draws only on the current page. It
    // also resets y, so the caller must go on from the new value.
    auto novaStrana = [&] {
        cisloStrany();
        pdf.newPage();
        ++stran;
        y = 10 * mm;
    };
    p.drawText(QPointF(0, 8 * mm), QStringLiteral("Výsledky měření"));
    p.drawText(QPointF(0, 14 * mm), QStringLiteral("Osoba: ") + v.osoba);
    p.drawText(QPointF(0, 19 * mm), QStringLiteral("Karta: ") + v.karta);
    for (const TPolozkaVysledku& pol : v.polozky) {
        const QList<THodnotaVysledku> hodnoty = pol.Chronologicky();
        // Two heading lines with a little slack, the chart, and a row for the table's header and
        // for each value. For 40 values that is 12 + 55 + 5 * 41 = 272 mm, more than a page holds,
        // so such an item starts a new page and its table runs on to the next.
        if (y + 12 * mm + vyskaGrafu + radek * (hodnoty.size() + 1) > dole)
            novaStrana();
        p.drawText(QPointF(0, y += radek), pol.karta + QStringLiteral(" – ") + pol.polozka);
        p.drawText(QPointF(0, y += radek),
                   QStringLiteral("Norma: %1 – %2")
                       .arg(CislaText::Desetiny(pol.dolni), CislaText::Desetiny(pol.horni)));
        const QRectF graf(10 * mm, y + mm, pdf.width() - 12 * mm, vyskaGrafu - 4 * mm);
        // Each value sits in the middle of its equal share of the width. The height spans 16 units
        // from dolni - 2, which suits the values from Data: dolni lies at 2/16 of the frame, horni
        // at 12/16. An empty item would divide by zero; main asks for at least one value.
        auto bod = [&](int i, double h) {
            return QPointF(graf.left() + (i + 0.5) * graf.width() / hodnoty.size(),
                           graf.bottom() - (h - pol.dolni + 2) / 16 * graf.height());
        };
        p.setPen(Qt::black);
        p.drawRect(graf);
        p.setPen(QPen(ZnackaNormy::BarvaMezi, 0.4 * mm));
        p.drawLine(bod(0, pol.dolni), bod(int(hodnoty.size()) - 1, pol.dolni));
        p.drawLine(bod(0, pol.horni), bod(int(hodnoty.size()) - 1, pol.horni));
        QPolygonF cara;
        for (int i = 0; i < hodnoty.size(); ++i)
            cara << bod(i, hodnoty[i].hodnota);
        p.setPen(QPen(ZnackaNormy::BarvaHodnot, 0.4 * mm));
        p.drawPolyline(cara);
        for (int i = 0; i < hodnoty.size(); ++i) {
            const Norma::TPoloha poloha = Norma::Poloha(hodnoty[i].hodnota, pol.dolni, pol.horni);
            if (poloha != Norma::TPoloha::VNorme)
                ZnackaNormy::Kresli(p, cara[i], 3 * mm, poloha == Norma::TPoloha::NadNormou);
        }
        // Text is drawn with the pen, so the chart's colour must not stay set for the table and
        // the next headings.
        p.setPen(Qt::black);
        y += vyskaGrafu;
        p.fillRect(QRectF(0, y, pdf.width(), radek), QColor(225, 225, 225));
        p.drawText(QPointF(0, y + radek - mm), QStringLiteral("Datum   Čas   Hodnota   Příznak   Poznámka"));
        for (const THodnotaVysledku& h : hodnoty) {
            y += radek;
            // Here y is the row's top. A table longer than the page breaks between rows, and its
            // header row is not repeated.
            if (y + radek > dole)
                novaStrana();
            const Norma::TPoloha poloha = Norma::Poloha(h.hodnota, pol.dolni, pol.horni);
            if (poloha != Norma::TPoloha::VNorme)
                p.fillRect(QRectF(0, y, pdf.width(), radek), ZnackaNormy::PodkladMimoNormu);
            const double z = y + radek - mm;
            p.drawText(QPointF(sloupce[0], z), h.datum.toString(QStringLiteral("dd.MM.yyyy")));
            p.drawText(QPointF(sloupce[1], z), h.cas.toString(QStringLiteral("hh:mm")));
            p.drawText(QPointF(sloupce[2], z), CislaText::Desetiny(h.hodnota));
            p.drawText(QPointF(sloupce[3], z), Norma::Priznak(poloha));
            p.drawText(QPointF(sloupce[4], z), h.poznamka);
        }
        y += radek + 6 * mm;
    }
    // A page is otherwise numbered only on leaving it, so the last one gets its number here.
    cisloStrany();
    p.end();
    return stran;
}

// Sorts its own copy. For an even count it takes the upper of the two middle values, the third
// smallest of four. The list must not be empty, which main ensures with at least one run.
double Median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication aplikace(argc, argv);
    const QStringList a = aplikace.arguments();
    // A missing argument gives the default; a text that is no number reads as 0 and is raised to
    // 1, as a negative number is.
    const int polozek = a.size() > 1 ? std::max(1, a[1].toInt()) : 50;
    const int hodnot = a.size() > 2 ? std::max(1, a[2].toInt()) : 40;
    const int opakovani = a.size() > 3 ? std::max(1, a[3].toInt()) : 5;
    const TVyberVysledku data = Data(polozek, hodnot);
    QTemporaryDir slozka;
    if (!slozka.isValid()) {
        std::fprintf(stderr, "Nelze vytvořit dočasnou složku.\n");
        return 1;
    }

    // Each run writes to the same path, so the page count and the size are those of the last run.
    // The size is read outside the timed part.
    auto mer = [&](const std::function<int(const QString&)>& prace, const QString& jmeno, int& stran,
                   qint64& velikost) {
        std::vector<double> casy;
        const QString cesta = slozka.filePath(jmeno);
        for (int i = 0; i < opakovani; ++i) {
            QElapsedTimer t;
            t.start();
            stran = prace(cesta);
            casy.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        velikost = QFileInfo(cesta).size();
        return Median(casy);
    };

    int stranProgram = 0;
    int stranHole = 0;
    qint64 velikostProgram = 0;
    qint64 velikostHole = 0;
    const QDateTime vytisteno(QDate(2025, 1, 1), QTime(8, 0));
    const double program = mer([&](const QString& c) { return ZpravaOsoby::UlozPdf(c, data, vytisteno); },
                               QStringLiteral("program.pdf"), stranProgram, velikostProgram);
    const double hole = mer([&](const QString& c) { return HolaZprava(c, data); }, QStringLiteral("hole.pdf"),
                            stranHole, velikostHole);

    std::printf("Zpráva PDF: %d položek × %d hodnot, medián z %d běhů\n", polozek, hodnot, opakovani);
    std::printf("  program (rozvržení, grafy, tabulky):  %8.1f ms  %3d stran  %7lld kB\n", program,
                stranProgram, static_cast<long long>(velikostProgram / 1024));
    std::printf("  holý QPdfWriter (texty a čáry):       %8.1f ms  %3d stran  %7lld kB\n", hole, stranHole,
                static_cast<long long>(velikostHole / 1024));
    std::printf("  poměr program / holý:                 %8.2f\n", program / hole);
    // A page count of 0 is taken as 1, so the time per page stays finite.
    std::printf("  na stranu: program %.1f ms, holý %.1f ms\n", program / std::max(stranProgram, 1),
                hole / std::max(stranHole, 1));
    return 0;
}
