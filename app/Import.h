// The import run of report archives: the pages of a zip archive are unpacked into the temporary
// folder, read one by one by the Czech or the Slovak page reader and stored through the storing
// steps; the temporary folder is emptied before and after. Holds the run's flags.
#pragma once

#include "CteniReportu.h"
#include "Databaze.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <optional>

class QWidget;

class TImport {
public:
    // `vlastnik` owns the run's messages and dialogs; `slozkaTemp` ends with "/".
    TImport(QWidget* vlastnik, const QString& slozkaTemp) : m_vlastnik(vlastnik), m_slozkaTemp(slozkaTemp) {}

    bool MereniNalezeno = false;      // the run has established its measurement
    bool PreruseniZpracovani = false; // a page asked the run to stop

    // Item identifiers the run has looked up or registered, by card and name as the page gives it.
    QHash<QPair<int, QString>, int> Polozky;

    QWidget* Vlastnik() const { return m_vlastnik; }
    // The transaction of the page being stored, on a connection of its own (opened on first use,
    // throws EChyba): a page's deletion and values are committed together when the page ends.
    Databaze::TVlastniTransakce& Stranka();
    static inline const QString JmenoSpojeniStranky = QStringLiteral("kalmedo_stranka");
    const QString& SlozkaTemp() const { return m_slozkaTemp; }

    // The whole run on `archiv`: VymazTemp, RozbalSoubory, ZpracujSoubory, VymazTemp.
    void Importuj(const QString& archiv);

    void VymazTemp();
    void RozbalSoubory(const QString& archiv);
    void ZpracujSoubory();
    // One page whose `text` has been read from `cesta`.
    void ZpracujSouborCZ(const QString& cesta, const QString& text);
    void ZpracujSouborSK(const QString& cesta, const QString& text);

private:
    void ZpracujStranku(const QString& cesta, const QString& text, TJazyk jazyk);

    QWidget* m_vlastnik;
    QString m_slozkaTemp;
    std::optional<Databaze::TVlastniTransakce> m_stranka;
};
