#include "UlozeniImportu.h"

#include "Registrace.h"
#include "VytvoreniDB.h"

#include <utility>

namespace {

int PrvniId(TDotaz& dotaz, const QString& sql, const TParametryDotazu& parametry, const QString& pole,
            bool jedinyRadek = false) {
    try {
        dotaz.Nastav({sql}, parametry);
        dotaz.Otevri();
        int id = -1;
        if (!dotaz.Eof()) {
            id = dotaz.Pole(pole).toInt();
            if (jedinyRadek && dotaz.Dalsi())
                id = -1;
        }
        return id;
    } catch (const EChyba&) {
        dotaz.Zavri();
        throw;
    }
}

// The claim was taken by a run that ended after this transaction began: begin again to see it.
bool Predbehnuto(const EChyba& chyba) {
    return chyba.Zprava().contains(QLatin1String("update conflicts with concurrent update"),
                                   Qt::CaseInsensitive);
}

} // namespace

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

namespace UlozeniImportu {

TParametryDotazu ParametryMereni(int idOsoby, const QDate& datum, const QTime& cas) {
    return {{QStringLiteral("POsoba"), idOsoby},
            {QStringLiteral("PDatum"), datum},
            {QStringLiteral("PCas"), cas}};
}

int VlozMereni(int idOsoby, const QDate& datum, const QTime& cas, const QString& poznamka, bool& nalezeno) {
    TDotaz dotaz;
    int id = -1;
    nalezeno = false;
    Registrace::ProvedUlozeni(dotaz, [&] {
        const int shoda =
            Registrace::NajdiShodu(dotaz,
                                   QStringLiteral("SELECT id_mereni AS id FROM mereni WHERE id_osoba = "
                                                  ":POsoba AND datum = :PDatum and cas = :PCas"),
                                   ParametryMereni(idOsoby, datum, cas));
        if (shoda > 0) {
            id = shoda;
            nalezeno = true;
            return false;
        }
        id = Databaze::Vloz(
            dotaz,
            {QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas, poznamka) VALUES (:POsoba, "
                            ":PDatum, :PCas, :PPoznamka)"),
             QStringLiteral("RETURNING id_mereni")},
            {{QStringLiteral("POsoba"), idOsoby},
             {QStringLiteral("PDatum"), datum},
             {QStringLiteral("PCas"), cas},
             {QStringLiteral("PPoznamka"), poznamka}});
        return true;
    });
    return id;
}

} // namespace UlozeniImportu

TUlozeniImportu::TUlozeniImportu() = default;

TUlozeniImportu::~TUlozeniImportu() {
    UkonciBeh();
}

void TUlozeniImportu::ZacniBeh() {
    m_souhrn = {};
    m_mereni = -1;
    m_polozky.clear();
    m_polozkyKaret.clear();
}

void TUlozeniImportu::UkonciBeh() {
    const bool zapsano = m_stranka.has_value();
    if (m_stranka)
        ZahodStranku();
    // The statements go before their connections.
    m_vlozeniHodnoty.Zavri();
    m_vymazaniHodnot.Zavri();
    m_stranka.reset();
    // The measurement stays the run's (MereniNalezeno); only its claim goes.
    const int mereni = m_mereni;
    UvolniMereni();
    m_mereni = mereni;
    if (zapsano && Databaze::JePripojeno() && !Databaze::Preruseno()) {
        try {
            SpoctiNespocitaneIndexy(Databaze::Spojeni());
        } catch (...) {
            // Statistics only: the look-ups of the next run plan themselves without them.
        }
    }
}

int TUlozeniImportu::NajdiKartu(const QString& nazev) {
    return PrvniId(m_hledaniKarty, QStringLiteral("SELECT id_karta FROM karta WHERE nazev = :PNazev"),
                   {{QStringLiteral("PNazev"), nazev}}, QStringLiteral("id_karta"));
}

int TUlozeniImportu::NajdiOsobu(const QString& jmeno) {
    return PrvniId(m_hledaniOsoby, QStringLiteral("SELECT id_osoba FROM osoba WHERE jmeno = :PJmeno"),
                   {{QStringLiteral("PJmeno"), jmeno}}, QStringLiteral("id_osoba"));
}

int TUlozeniImportu::NajdiMereni(int idOsoby, const QDate& datum, const QTime& cas) {
    return PrvniId(m_hledaniMereni, UlozeniImportu::SqlHledaniMereni,
                   UlozeniImportu::ParametryMereni(idOsoby, datum, cas), QStringLiteral("id_mereni"));
}

int TUlozeniImportu::NajdiPolozku(int idKarty, const QString& nazev) {
    auto karta = m_polozkyKaret.find(idKarty);
    if (karta == m_polozkyKaret.end()) {
        QList<QPair<QString, int>> polozky;
        TDotaz& q = m_polozkyKarty;
        try {
            q.Nastav({QStringLiteral("SELECT id_polozka, nazev FROM polozka WHERE id_karta = :PKarta")},
                     {{QStringLiteral("PKarta"), idKarty}});
            for (q.Otevri(); !q.Eof(); q.Dalsi())
                polozky.append({q.Pole(QStringLiteral("nazev")).toString(),
                                q.Pole(QStringLiteral("id_polozka")).toInt()});
        } catch (const EChyba& chyba) {
            q.Zavri();
            if (chyba.SpojeniPreruseno())
                throw;
            // Each name is then looked up on its own, which tells about a failure.
            polozky.clear();
        }
        karta = m_polozkyKaret.insert(idKarty, polozky);
    }
    int id = -1;
    int shodnych = 0;
    for (const auto& [jmeno, idPolozky] : std::as_const(*karta)) {
        if (jmeno.compare(nazev, Qt::CaseInsensitive) != 0)
            continue;
        ++shodnych;
        if (jmeno == nazev)
            id = idPolozky;
    }
    if (shodnych == 1 && id > 0)
        return id;
    return PrvniId(
        m_hledaniPolozky,
        QStringLiteral("SELECT id_polozka FROM polozka WHERE id_karta = :PKarta AND nazev = :PNazev"),
        {{QStringLiteral("PKarta"), idKarty}, {QStringLiteral("PNazev"), nazev}},
        QStringLiteral("id_polozka"), true);
}

std::optional<int> TUlozeniImportu::ZnamaPolozka(int idKarty, const QString& nazev) const {
    const auto i = m_polozky.constFind({idKarty, nazev});
    if (i == m_polozky.cend())
        return std::nullopt;
    return *i;
}

void TUlozeniImportu::ZapamatujPolozku(int idKarty, const QString& nazev, int idPolozky) {
    m_polozky.insert({idKarty, nazev}, idPolozky);
}

bool TUlozeniImportu::ZaberMereni(int idMereni) {
    UvolniMereni();
    constexpr int Pokusu = 5;
    for (int pokus = 1;; ++pokus) {
        try {
            if (!m_zamekMereni)
                m_zamekMereni.emplace(JmenoSpojeniMereni);
            m_zamekMereni->Zacni();
            // A lock on the header without changing it: the engine keeps it to the end of the
            // transaction, which lasts as long as the run.
            m_zamceni.Nastav(
                {QStringLiteral("UPDATE mereni SET poznamka = poznamka WHERE id_mereni = :PMereni")},
                {{QStringLiteral("PMereni"), idMereni}});
            m_zamceni.Proved();
            m_hodnotyMereni.Nastav(
                {QStringLiteral("SELECT count(*) AS pocet FROM hodnota WHERE id_mereni = :PMereni")},
                {{QStringLiteral("PMereni"), idMereni}});
            m_hodnotyMereni.Otevri();
            const bool maHodnoty = m_hodnotyMereni.Pole(QStringLiteral("pocet")).toInt() > 0;
            m_hodnotyMereni.Zavri();
            m_mereni = idMereni;
            return maHodnoty;
        } catch (const EChyba& chyba) {
            m_zamceni.Zavri();
            m_hodnotyMereni.Zavri();
            if (m_zamekMereni)
                m_zamekMereni->Rollback();
            if (pokus == Pokusu || !Predbehnuto(chyba)) {
                UvolniMereni();
                throw;
            }
        }
    }
}

void TUlozeniImportu::UvolniMereni() {
    m_zamceni.Zavri();
    m_hodnotyMereni.Zavri();
    m_zamekMereni.reset(); // rolls the claim back: nothing of the header changed
    m_mereni = -1;
}

Databaze::TVlastniTransakce& TUlozeniImportu::Stranka() {
    if (!m_stranka)
        m_stranka.emplace(JmenoSpojeniStranky);
    m_stranka->Zacni();
    return *m_stranka;
}

void TUlozeniImportu::VymazHodnoty(int idMereni) {
    Stranka();
    try {
        m_vymazaniHodnot.Nastav({QStringLiteral("DELETE from hodnota WHERE id_mereni = :PMereni")},
                                {{QStringLiteral("PMereni"), idMereni}});
        m_vymazaniHodnot.Proved();
    } catch (const EChyba&) {
        m_vymazaniHodnot.Zavri();
        throw;
    }
}

void TUlozeniImportu::VlozHodnotu(int idMereni, int idPolozky, double hodnota) {
    Stranka();
    try {
        m_vlozeniHodnoty.Nastav({QStringLiteral("INSERT INTO hodnota (id_mereni, id_polozka, hodnota) VALUES "
                                                "(:PMereni, :PPolozka, :PHodnota)")},
                                {{QStringLiteral("PMereni"), idMereni},
                                 {QStringLiteral("PPolozka"), idPolozky},
                                 {QStringLiteral("PHodnota"), hodnota}});
        m_vlozeniHodnoty.Proved();
    } catch (const EChyba&) {
        m_vlozeniHodnoty.Zavri();
        throw;
    }
    ++m_souhrn.ulozeneNaStrance;
}

void TUlozeniImportu::UlozStranku() {
    if (!m_stranka) {
        m_souhrn.ulozene += std::exchange(m_souhrn.ulozeneNaStrance, 0);
        return;
    }
    try {
        m_stranka->Commit();
    } catch (const EChyba&) {
        m_souhrn.odmitnute += std::exchange(m_souhrn.ulozeneNaStrance, 0);
        throw;
    }
    m_souhrn.ulozene += std::exchange(m_souhrn.ulozeneNaStrance, 0);
}

void TUlozeniImportu::ZahodStranku() {
    if (m_stranka)
        m_stranka->Rollback();
    m_souhrn.odmitnute += std::exchange(m_souhrn.ulozeneNaStrance, 0);
}
