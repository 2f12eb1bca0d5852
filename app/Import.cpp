#include "Import.h"
#include "VytvoreniDB.h"

#include "CteniReportu.h"
#include "UkladaniReportu.h"
#include "Ukonceni.h"
#include "ZipRozbal.h"
#include "Zpravy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {
const QString MaskaStranek = QStringLiteral("*.htm");
} // namespace

void TImport::Importuj(const QString& archiv) {
    m_archiv = QFileInfo(archiv).fileName();
    VymazTemp();
    RozbalSoubory(archiv);
    ZpracujSoubory();
    VymazTemp();
}

TPoctyRegistru PoctyRegistru() {
    TDotaz dotaz;
    dotaz.SQL = {QStringLiteral("SELECT (SELECT count(*) FROM osoba) AS osoby, (SELECT count(*) FROM karta) "
                                "AS karty, (SELECT count(*) FROM polozka) AS polozky FROM rdb$database")};
    dotaz.Otevri();
    const TPoctyRegistru pocty{dotaz.Pole(QStringLiteral("osoby")).toInt(),
                               dotaz.Pole(QStringLiteral("karty")).toInt(),
                               dotaz.Pole(QStringLiteral("polozky")).toInt()};
    dotaz.Zavri();
    return pocty;
}

TStavImportu TImport::StavBehu() const {
    return {m_archiv, m_poradiStranky, m_pocetStranek, Souhrn.ulozene + Souhrn.ulozeneNaStrance};
}

bool TImport::Pokracovat() {
    if (Ukonceni::Pozadovano())
        return false;
    return !Prubeh || Prubeh->Pokracovat(StavBehu());
}

void TImport::VymazTemp() {
    // A missing folder lists nothing; folders inside it are left alone.
    const QStringList soubory =
        QDir(m_slozkaTemp).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& jmeno : soubory) {
        const QString cesta = m_slozkaTemp + jmeno;
        if (!QFile::remove(cesta))
            Zpravy::Informace(m_vlastnik, QStringLiteral("Nepodařilo se vymazat soubor ") + cesta);
    }
}

void TImport::RozbalSoubory(const QString& archiv) {
    for (const QString& hlaseni : RozbalStranky(archiv, m_slozkaTemp).hlaseni)
        Zpravy::Informace(m_vlastnik, hlaseni);
}

Databaze::TVlastniTransakce& TImport::Stranka() {
    if (!m_stranka)
        m_stranka.emplace(JmenoSpojeniStranky);
    return *m_stranka;
}

void TImport::ZpracujSoubory() {
    MereniNalezeno = false;
    PreruseniZpracovani = false;
    Polozky.clear();
    PolozkyKaret.clear();
    Souhrn = {};
    m_poradiStranky = m_pocetStranek = 0;
    // The page connection lasts for the run only. The first values of a new database give its
    // indexes their selectivity, without which the look-ups are planned as full scans.
    const auto konecBehu = qScopeGuard([this] {
        // The statements go before their connection.
        QVlozeniHodnoty.Zavri();
        QVymazaniHodnot.Zavri();
        m_stranka.reset();
        if (Databaze::JePripojeno())
            SpoctiNespocitaneIndexy(Databaze::Spojeni());
    });

    // The pages are taken in the order the file system lists them.
    const QStringList stranky =
        QDir(m_slozkaTemp)
            .entryList({MaskaStranek}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    const auto konec = [this](const QString& zprava) {
        if (!ZaverecnaZprava)
            return;
        if (Prubeh)
            Prubeh->Konec();
        Zpravy::Informace(m_vlastnik, zprava);
    };
    if (stranky.isEmpty()) {
        konec(QStringLiteral("V archivu nebyla nalezena žádná stránka reportu."));
        return;
    }
    m_pocetStranek = int(stranky.size());

    for (const QString& jmeno : stranky) {
        ++m_poradiStranky;
        // A stop asked for before the page is read ends the run as a stop inside a page does.
        if (!Pokracovat()) {
            PreruseniZpracovani = true;
            konec(QStringLiteral("Zpracování přerušeno"));
            return;
        }
        const QString cesta = m_slozkaTemp + jmeno;
        // Each page is read and decoded once: the language is decided on the text that is read.
        const QString text = NactiStranku(cesta);
        switch (JazykStranky(text).value_or(TJazyk(-1))) {
        case TJazyk::CZ:
            ++Souhrn.stranky;
            ZpracujSouborCZ(cesta, text);
            break;
        case TJazyk::SK:
            ++Souhrn.stranky;
            ZpracujSouborSK(cesta, text);
            break;
        default:
            Zpravy::Informace(m_vlastnik, QStringLiteral("U souboru: ") + jmeno +
                                              QStringLiteral(" nebyl datekován jazyk. Nebude zpracován."));
            break;
        }
        if (PreruseniZpracovani) {
            konec(QStringLiteral("Zpracování přerušeno"));
            return;
        }
    }
    konec(QStringLiteral("Zpracování dokončeno."));
}

void TImport::ZpracujSouborCZ(const QString& cesta, const QString& text) {
    ZpracujStranku(cesta, text, TJazyk::CZ);
}

void TImport::ZpracujSouborSK(const QString& cesta, const QString& text) {
    ZpracujStranku(cesta, text, TJazyk::SK);
}

void TImport::ZpracujStranku(const QString& cesta, const QString& text, TJazyk jazyk) {
    TUkladaniReportu kroky(*this);
    // What the page stored is committed when it ends, also when reading it ends in an error or
    // the run is interrupted: the steps already done stay done.
    try {
        ZpracujText(cesta, text, jazyk, kroky);
    } catch (const EChyba& chyba) {
        const int predtim = Souhrn.ulozene;
        const int zeStranky = Souhrn.ulozeneNaStrance;
        throw TUkladaniReportu::ChybaStranky(QFileInfo(cesta).fileName(), chyba,
                                             kroky.Dokonci() ? zeStranky : 0, predtim);
    } catch (...) {
        kroky.Dokonci();
        throw;
    }
    kroky.Dokonci();
}
