// What an import run stores and looks up: the look-ups of card, person, measurement and item on the
// reading connection (prepared once, they see what any connection committed), the page's values
// and the deletion of a replaced measurement's values in one transaction per page on a connection
// of its own, the claim on the run's measurement and the counts of the run. Widget-free: failures
// are thrown as EChyba, the run decides what the user is told.
#pragma once

#include "Databaze.h"
#include "Norma.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>
#include <optional>

// What one archive's run did.
struct TSouhrnArchivu {
    int stranky = 0;          // pages read (of a recognised language)
    int ulozene = 0;          // values committed
    int odmitnute = 0;        // rows whose value was not stored (no item, not a number, refused)
    int odmitnuteHodnoty = 0; // of them, values refused as values (not a number, out of range, refused)
    int ulozeneNaStrance = 0; // values of the page under way, committed when the page ends
};

// Persons, cards and items in the database: a batch tells what its archives registered.
struct TPoctyRegistru {
    int osoby = 0;
    int karty = 0;
    int polozky = 0;
};
// Counted on the main connection; throws EChyba.
TPoctyRegistru PoctyRegistru();

namespace UlozeniImportu {

// The header of a person's measurement at a date and time; of two such headers (older databases
// may hold them) the first row the database gives counts.
inline const QString SqlHledaniMereni = QStringLiteral(
    "SELECT id_mereni FROM mereni WHERE id_osoba = :POsoba AND datum = :PDatum and cas = :PCas");
TParametryDotazu ParametryMereni(int idOsoby, const QDate& datum, const QTime& cas);

// Stores a new measurement header on the main connection, unless another workstation stored one of
// the same person, date and time meanwhile: the check runs again under the registrations' lock
// (Registrace). Gives the identifier of the header stored, or of the one found (`nalezeno` set).
// Throws EChyba.
int VlozMereni(int idOsoby, const QDate& datum, const QTime& cas, const QString& poznamka, bool& nalezeno);

} // namespace UlozeniImportu

class TUlozeniImportu {
public:
    TUlozeniImportu();
    ~TUlozeniImportu();
    TUlozeniImportu(const TUlozeniImportu&) = delete;
    TUlozeniImportu& operator=(const TUlozeniImportu&) = delete;

    static inline const QString JmenoSpojeniStranky = QStringLiteral("kalmedo_stranka");
    static inline const QString JmenoSpojeniMereni = QStringLiteral("kalmedo_mereni_importu");

    // A run begins: counts and remembered items are cleared.
    void ZacniBeh();
    // The run ends: what a page left uncommitted is undone, the claim on the measurement released,
    // the run's connections closed; the first values of a new database give its indexes their
    // selectivity. Throws nothing.
    void UkonciBeh();

    // Identifiers by name (trimmed by the caller); -1 when there is none. Throw EChyba.
    int NajdiKartu(const QString& nazev);
    int NajdiOsobu(const QString& jmeno);
    int NajdiMereni(int idOsoby, const QDate& datum, const QTime& cas);
    // The item of the card: -1 when there is none or the name is not unique. The card's items are
    // read once per run; a name one of them carries exactly (and no other but for case) is taken
    // from there, any other is asked of the database, which compares without regard to case and
    // trailing blanks.
    int NajdiPolozku(int idKarty, const QString& nazev);
    // Items the run has had (found or registered), by card and trimmed name.
    std::optional<int> ZnamaPolozka(int idKarty, const QString& nazev) const;
    void ZapamatujPolozku(int idKarty, const QString& nazev, int idPolozky);

    // The run's measurement, once established (ZaberMereni), also after the run; -1 before.
    int Mereni() const { return m_mereni; }
    bool MereniNalezeno() const { return m_mereni > 0; }
    // Establishes `idMereni` as the run's measurement and keeps it claimed until the run ends: a run
    // of another workstation that claims it waits until this one ends (within the lock-wait bound
    // of HlidaniCekani), so two runs never store into one measurement together. Gives true when the
    // measurement holds values already (another run stored them). Throws EChyba.
    bool ZaberMereni(int idMereni);
    // Gives the claim up without establishing the measurement (the user stopped at a question).
    void UvolniMereni();

    // The page's changes, in its transaction. Throw EChyba; a value the database refuses is undone
    // alone (the engine runs each statement under a savepoint of its own) and the page goes on.
    void VymazHodnoty(int idMereni);
    // The value with the range of its report row (`meze.vlastni`; none: the item's limits judge it).
    // A limit the column cannot hold is left out (the text stays), a text is cut to the column and
    // a character the database cannot hold becomes "?".
    void VlozHodnotu(int idMereni, int idPolozky, double hodnota, const Norma::TMeze& meze = {});

    // Whether the range `meze` a page gave for a value of the item `idPolozky` judges otherwise than
    // the item's stored limits. The limits come with the card's items, else from one look-up per
    // item and run. An item the run registered counts as agreeing: the user has just given its
    // limits with the page's range before them. Throws EChyba.
    bool JinaNorma(int idPolozky, const Norma::TMeze& meze);
    void ZapamatujNovouPolozku(int idPolozky) { m_novePolozky.insert(idPolozky); }
    // Items (as the page names them) whose range on a page differed from their stored one, in the
    // order met, each once.
    void PoznamenejJinouNormu(const QString& nazev);
    const QStringList& JineNormy() const { return m_jineNormy; }
    // Commits the page: its values count as stored. Throws EChyba; the page's changes are gone then.
    void UlozStranku();
    // Undoes the page: its values count as refused.
    void ZahodStranku();

    const TSouhrnArchivu& Souhrn() const { return m_souhrn; }
    void PocitejStranku() { ++m_souhrn.stranky; }
    void PocitejOdmitnutou() { ++m_souhrn.odmitnute; }
    void PocitejOdmitnutouHodnotu() {
        ++m_souhrn.odmitnute;
        ++m_souhrn.odmitnuteHodnoty;
    }

private:
    Databaze::TVlastniTransakce& Stranka();
    // The page's record of the history, in the page's transaction. Throws EChyba.
    void ZapisStrankuDoHistorie();

    TSouhrnArchivu m_souhrn;
    int m_mereni = -1;
    QHash<QPair<int, QString>, int> m_polozky;
    QHash<int, QList<QPair<QString, int>>> m_polozkyKaret;
    QHash<int, QPair<double, double>> m_mezePolozek;
    QStringList m_jineNormy;
    QSet<int> m_novePolozky;

    TDotaz m_hledaniKarty{QLatin1String(Databaze::JmenoCteni)};
    TDotaz m_hledaniOsoby{QLatin1String(Databaze::JmenoCteni)};
    TDotaz m_hledaniMereni{QLatin1String(Databaze::JmenoCteni)};
    TDotaz m_hledaniPolozky{QLatin1String(Databaze::JmenoCteni)};
    TDotaz m_polozkyKarty{QLatin1String(Databaze::JmenoCteni)};
    TDotaz m_hledaniMezi{QLatin1String(Databaze::JmenoCteni)};

    std::optional<Databaze::TVlastniTransakce> m_stranka;
    TDotaz m_vlozeniHodnoty{JmenoSpojeniStranky};
    TDotaz m_vymazaniHodnot{JmenoSpojeniStranky};
    TDotaz m_historieStranky{JmenoSpojeniStranky};
    // The page's measurement and the values it replaced, for its record of the history.
    int m_mereniStranky = -1;
    QJsonArray m_nahrazene;

    std::optional<Databaze::TVlastniTransakce> m_zamekMereni;
    TDotaz m_zamceni{JmenoSpojeniMereni};
    TDotaz m_hodnotyMereni{JmenoSpojeniMereni};
};
