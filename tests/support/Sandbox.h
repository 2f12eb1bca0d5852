// A sandbox for one test: a temporary folder laid out as the program expects (bin/ as AppDir and
// current folder, Dlls/ with the built libraries and the msgkit double, Data/, Zalohy/), with the
// settings redirected into it.
#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class QLibrary;
class TFormHlavni;

struct TZprava {
    QString druh, titulek, text, tlacitko1, tlacitko2, vlastnik;
    QString vychozi; // the button Enter presses: "1" or "2"
};

// The msgkit double loaded from the sandbox (the same instance the program binds).
class TMsgkitDvojnik {
public:
    using TPriZprave = void (*)(int32_t poradi);
    explicit TMsgkitDvojnik(const QString& cesta);
    ~TMsgkitDvojnik();
    void ZaradOdpoved(int vysledek); // 6 yes, 7 no, 1 for a message
    void ZaradEnter();               // the next message is answered by Enter (its default button)
    int PocetNevyuzitychOdpovedi() const;
    QList<TZprava> Zpravy() const;
    QStringList Texty() const; // only the texts, in order
    void Vymaz();
    void PriZprave(TPriZprave f);

private:
    std::unique_ptr<QLibrary> m_lib;
    // Resolved once: the program unloads msgkit at shutdown while the test still reads it.
    void (*m_zarad)(int32_t) = nullptr;
    void (*m_zaradEnter)() = nullptr;
    int32_t (*m_pocetOdpovedi)() = nullptr;
    int32_t (*m_pocet)() = nullptr;
    const char16_t* (*m_zprava)(int32_t, int32_t) = nullptr;
    void (*m_vymaz)() = nullptr;
    void (*m_priZprave)(TPriZprave) = nullptr;
};

// The Firebird server the database tests run against a second time (scripts/fbserver.sh): named by
// the environment variable KALMEDO_TEST_FBSERVER (its folder); without it they run embedded.
struct TTestServer {
    QString Slozka;
    int Port = 0;
    QString Heslo; // SYSDBA password of that server

    static const TTestServer* Aktivni(); // nullptr when the tests run embedded
    // The server started in `slozka` (its port and password); nothing when it never started there.
    static std::optional<TTestServer> Nacti(const QString& slozka);
    // The engine's path of the database file `soubor` on this server ("127.0.0.1/port:file").
    QString Cesta(const QString& soubor) const;
};

class TSandbox {
public:
    // `sMsgkitem`: put the double into Dlls/ (false leaves msgkit missing).
    explicit TSandbox(bool sMsgkitem = true);
    ~TSandbox();

    QString Koren() const { return m_dir.path() + QLatin1Char('/'); }
    QString AppDir() const { return Koren() + QStringLiteral("bin/"); }
    QString Dlls() const { return Koren() + QStringLiteral("Dlls/"); }
    QString Data() const { return AppDir() + QStringLiteral("Data/"); }
    QString Zalohy() const { return AppDir() + QStringLiteral("Zalohy/"); }
    QString CestaDB() const { return Data() + QStringLiteral("kalmedo.fdb"); }

    // Whether the program of this sandbox reaches its database through the test server; then the
    // settings db_server and db_heslo point it there (the database file stays CestaDB()).
    static bool NaServeru() { return TTestServer::Aktivni() != nullptr; }
    // The path handed to the engine, the administrator's password the program connects with.
    QString CestaSpojeni() const;
    QString HesloDB() const;
    // Points the program of this sandbox at the database file CestaDB() on `server`.
    void PouzijServer(const TTestServer& server);

    // Copies the library `jmeno` (msgkit, cfgstore, safebox, newcheck) built by the project into Dlls/.
    void PridejKnihovnu(const QString& jmeno);
    void OdeberKnihovnu(const QString& jmeno);

    // Puts an empty database of the current schema into Data/ (made once per test program by the
    // program's own creation command, then copied).
    void PripravDatabazi();

    // The main window created on this sandbox (start-up runs); closes the previous one first.
    TFormHlavni* Spust();
    void Zavri(); // closes the main window (shutdown runs) and disconnects

    TMsgkitDvojnik& Zpravy() { return *m_msgkit; }

private:
    QTemporaryDir m_dir;
    std::optional<TTestServer> m_server;
    QString m_puvodniSlozka;
    std::unique_ptr<TFormHlavni> m_hlavni;
    std::unique_ptr<TMsgkitDvojnik> m_msgkit;
};

// Runs a SELECT on the program's connection and gives its rows as lists of values.
QList<QVariantList> Dotaz(const QString& sql);
// Runs a statement on the program's connection and commits it.
void Proved(const QString& sql);
