// The log of the import runs: each run gets a file of its own in the data folder ("Importy/"), one
// JSON object a line: the run's start, one line per page when the page ends (what it stored, what
// it refused and why, what it registered), and the run's end with its closing message. The file is
// readable by its owner only (it names persons and their values); the newest runs are kept. The
// window of the history reads the files back. Widget-free; writing never stops an import: a
// failure is kept and told by ChybaZapisu().
#pragma once

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>

namespace ProtokolImportu {

// The folder of the logs inside the data folder `dataDir` (with a trailing "/").
QString Slozka(const QString& dataDir);
// How many runs' files are kept; older ones go when a run begins.
inline constexpr int NejvicBehu = 100;

} // namespace ProtokolImportu

// A value of a page: stored when `duvod` is empty, else refused for that reason.
struct THodnotaProtokolu {
    QString polozka;
    QString hodnota;
    QString duvod;
};

struct TStrankaProtokolu {
    QString soubor;
    bool jazyk = true;    // read as a Czech or Slovak page
    bool ulozena = false; // its transaction was committed
    QString karta;
    QString osoba;
    QDate datum;
    QTime cas;
    QStringList zaevidovano; // registered by this page: "karta Minerály", "položka Hořčík", ...
    bool nahrazeno = false;  // the measurement's earlier values were deleted
    QList<THodnotaProtokolu> hodnoty;

    int Ulozene() const;   // values committed
    int Odmitnute() const; // values refused, or lost with a page not stored
};

enum class TStavBehu { Nedokonceno, Dokonceno, Preruseno, Chyba };

struct TBehProtokolu {
    QString soubor; // the log file
    QString archiv; // the archive, as chosen
    QDateTime zacatek;
    QDateTime konec;
    int stranek = 0; // pages in the archive
    TStavBehu stav = TStavBehu::Nedokonceno;
    QString zprava; // the closing message, or the error that ended the run
    QList<TStrankaProtokolu> stranky;

    int Ulozene() const;
    int Odmitnute() const;
};

// "dokončeno", "přerušeno", "chyba", "nedokončeno" (the program ended during the run).
QString TextStavu(TStavBehu stav);
// The run's details as the history window shows them, in Czech, one fact a line.
QString PopisBehu(const TBehProtokolu& beh);

class TProtokolImportu {
public:
    TProtokolImportu();
    ~TProtokolImportu();
    TProtokolImportu(const TProtokolImportu&) = delete;
    TProtokolImportu& operator=(const TProtokolImportu&) = delete;

    // A run begins on `archiv`; its file is made in `slozka` (created, owner-only). An empty folder
    // logs nothing; neither does any call while no run is logged.
    void ZacniBeh(const QString& slozka, const QString& archiv);
    // A page is taken; `jazyk`: it is read (a page of neither language is only named).
    void ZacniStranku(const QString& soubor, bool jazyk = true);
    void Karta(const QString& nazev, bool nova);
    void Osoba(const QString& jmeno, bool nova);
    void Mereni(const QDate& datum, const QTime& cas, bool nove);
    void Nahrazeno();
    // The item `idPolozky` is named `nazev` on the pages; `nova`: registered now.
    void Polozka(int idPolozky, const QString& nazev, bool nova = false);
    void Ulozena(int idPolozky, const QString& hodnota);
    void Odmitnuta(int idPolozky, const QString& hodnota, const QString& duvod);
    // A row whose item has no identifier: its value is not stored.
    void BezPolozky(const QString& nazev);
    // The page's transaction was committed: the page is written out.
    void StrankaUlozena();
    // The run ends with its closing message (`preruseno`: it stopped early); written and closed.
    void KonecBehu(bool preruseno, const QString& zprava, int stranek);
    // The run ends by an error that no step handled.
    void KonecChybou(const QString& zprava, int stranek);

    bool Bezi() const { return m_soubor != nullptr; }
    // Why the run's log could not be written (empty: it was); cleared when a run begins.
    const QString& ChybaZapisu() const { return m_chyba; }

    // The runs logged in `slozka`, newest first. An unreadable line is skipped.
    static QList<TBehProtokolu> Nacti(const QString& slozka);

private:
    void ZapisStranku();
    void Zapis(const QByteArray& radek);
    void Konec(TStavBehu stav, const QString& zprava, int stranek);
    TStrankaProtokolu* Stranka() { return m_maStranku ? &m_stranka : nullptr; }

    std::unique_ptr<QFile> m_soubor;
    QString m_chyba;
    bool m_maStranku = false;
    TStrankaProtokolu m_stranka;
    QHash<int, QString> m_polozky;
};
