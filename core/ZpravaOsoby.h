// The report of one person for the filtered card and period, laid out on A4 pages: a header with
// the person, card, period and date of printing; for every item with values its chart and its table
// of values with flags and notes; the page number at the foot of every page. An item starts on a
// new page rather than being cut, unless it is longer than a page by itself; then its table goes on
// over the next pages under a repeated heading. Drawn on any paged device (a PDF writer, a printer).
#pragma once

#include "Vysledky.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace ZpravaOsoby {

// One piece of an item on a page: the heading, with the chart when it is the item's first piece,
// and the rows [prvniRadek, prvniRadek + pocetRadku) of its table.
struct TKus {
    int polozka = 0;   // index into the report's items with values
    bool prvni = true; // the item's first piece: heading and chart; else "(pokračování)"
    int prvniRadek = 0;
    int pocetRadku = 0;
    double y = 0; // top on the page, device units
    double vyska = 0;
};

struct TStranka {
    QList<TKus> kusy;
};

class TSestava {
public:
    // The layout for `zarizeni` (its page size and resolution); the device is only measured.
    TSestava(const TVyberVysledku& vyber, const QDateTime& vytisteno, QPagedPaintDevice* zarizeni);

    const QList<TStranka>& Stranky() const { return m_stranky; }
    const QList<TPolozkaVysledku>& Polozky() const { return m_polozky; }
    // Page height for items: the device's page less the header of page `strana` and the foot.
    double VyskaTela(int strana) const;
    double Mm() const { return m_mm; }

    // Draws every page, starting a new page of the device between two.
    void Vykresli(QPainter& p, QPagedPaintDevice* zarizeni) const;

    // Texts of the header, as printed.
    QStringList Hlavicka() const;

private:
    void Rozvrhni();
    double Horni(int strana) const;
    double Spodni() const;
    void KresliHlavicku(QPainter& p, int strana) const;
    void KresliPaticku(QPainter& p, int strana) const;
    void KresliKus(QPainter& p, const TKus& kus) const;
    QRectF Sloupec(int i, double y, double vyska) const;
    int PocetSloupcu() const;

    TVyberVysledku m_vyber;
    QDateTime m_vytisteno;
    QList<TPolozkaVysledku> m_polozky; // items with values; each item's values oldest first
    QList<QList<double>> m_vyskyRadku;
    QList<TStranka> m_stranky;
    bool m_sNormou = false; // the table has the column "Norma"
    double m_mm = 1;
    double m_sirka = 0;
    double m_vyska = 0;
    double m_vyskaNadpisu = 0;
    double m_vyskaHlavickyTabulky = 0;
    double m_vyskaHlavicky1 = 0; // the first page's header: title, person, card, period, date
    double m_vyskaHlavicky2 = 0; // the following pages' line
    double m_vyskaPaticky = 0;
};

// Writes the report as an A4 PDF to `cesta` (under a temporary name, renamed when complete);
// gives the number of pages. Throws EChyba.
int UlozPdf(const QString& cesta, const TVyberVysledku& vyber, const QDateTime& vytisteno);

// "01.01.2024 – 31.12.2024"
QString Obdobi(const QDate& od, const QDate& po);

} // namespace ZpravaOsoby
