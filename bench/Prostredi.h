// What the parts of the benchmark share: the sizes of the data, the working folder laid out as the
// program expects it, the results a part hands back to the run, and the waiting for paint.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

class QLibrary;

// How much data each measurement works on. `Maly` gives a quick run on smaller data.
struct TVelikosti {
    int stranek = 40; // pages of one import run
    int radku = 50;   // rows of a page
    int opakovaniImportu = 3;
    int osob = 2000; // persons of the big database
    int mereniNaOsobu = 10;
    int karet = 5; // cards of the big database; each has `polozekNaKartu` items
    int polozekNaKartu = 10;
    int prepnutiPolozky = 20;
    int prepnutiOsoby = 10;
    int opakovaniPrehledu = 2;
    int opakovaniStartu = 5;
    int zalohaMB = 200; // the database the backup and the restore work on

    static TVelikosti Maly();
    QStringList Argumenty() const;
    // Reads the values of Argumenty() from `argumenty`; others are left alone.
    void Nacti(const QStringList& argumenty);
};

// The working folder: bin/ as the program's folder and current folder (with Data/ and Zalohy/),
// Dlls/ beside it with the run-time libraries and the msgkit test double, config/ for the settings,
// prace/ for what the bare programs and the run itself keep.
struct TSlozky {
    QString koren; // ends with "/"

    QString Bin() const { return koren + QStringLiteral("bin/"); }
    QString Dlls() const { return koren + QStringLiteral("Dlls/"); }
    QString Data() const { return Bin() + QStringLiteral("Data/"); }
    QString DatabazeProgramu() const { return Data() + QStringLiteral("kalmedo.fdb"); }
    QString Config() const { return koren + QStringLiteral("config/"); }
    QString Prace() const { return koren + QStringLiteral("prace/"); }
    QString Logy() const { return koren + QStringLiteral("logy/"); }

    QString Sablona() const { return Prace() + QStringLiteral("sablona.fdb"); } // empty, by the program
    QString DatabazeImportu() const { return Prace() + QStringLiteral("import.fdb"); }
    QString VelkaDatabaze() const { return Prace() + QStringLiteral("velka.fdb"); }
    QString HolaDatabaze() const { return Prace() + QStringLiteral("holy.fdb"); } // the bare look-up's copy
    QString HolyImport() const { return Prace() + QStringLiteral("holy-import.fdb"); }
    QString SlozkaZaloh() const { return Prace() + QStringLiteral("zalohy/"); }
    QString AutoZaloha() const { return Prace() + QStringLiteral("auto/kalmedo.zip"); }

    // Creates the folders and copies the libraries into Dlls/; false with `chyba`.
    bool Vytvor(QString& chyba) const;
    // Points the settings into config/ and makes bin/ the current folder.
    void Pouzij() const;
};

// A result of a part: one line "@ key value" on its standard output.
void Vysledek(const QString& klic, double hodnota);
void Vysledek(const QString& klic, const QString& text);
// The part failed: the reason goes to the error output, the process ends with code 2.
[[noreturn]] void Selhani(const QString& duvod);

// Milliseconds of a nanosecond count.
inline double Ms(qint64 ns) {
    return double(ns) / 1e6;
}

// Counts the paint events of the whole application.
class TKresleni : public QObject {
public:
    TKresleni();
    ~TKresleni() override;
    // Runs the event loop until the painting that is due has been done (no paint for a while after
    // the last one); gives the time of `hodiny` in nanoseconds when the last paint pass ended, or
    // -1 when nothing was painted within a few seconds.
    qint64 Dokresli(const QElapsedTimer& hodiny);
    int Pocet() const { return m_pocet; }

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    int m_pocet = 0;
};

// A connection of the bare programs: plain Qt SQL on the embedded engine, nothing of the program.
// The embedded engine trusts the user name it is given; no password is needed.
QSqlDatabase HoleSpojeni(const QString& soubor, const QString& jmeno = QStringLiteral("holy"));
// Runs `sql` on `db` or ends the part with the database's error.
void HoleProved(QSqlDatabase& db, const QString& sql);
// The first column of the first row of `sql` (an integer), or ends the part.
qint64 HoleCislo(QSqlDatabase& db, const QString& sql);
// Prepares and runs a statement of the bare programs; a failure ends the part.
void HolePriprav(QSqlQuery& q, const QString& sql);
void HoleProved(QSqlQuery& q);
