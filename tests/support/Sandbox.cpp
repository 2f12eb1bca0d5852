/*
 * Gives a test its own temporary installation of the program, runs the main window in it and lets
 * the test read the messages and the database. The sandbox constructor first redirects the
 * settings, then copies libraries into Dlls/ and makes AppDir() the current folder, so the window
 * Spust() creates finds all of it. The settings path, current folder and database connection
 * belong to the whole process, so sandboxes must not run their programs side by side. Broken test
 * conditions end the process through qFatal instead of failing one check.
 */
#include "Sandbox.h"

#include "Databaze.h"
#include "Knihovny.h"
#include "UHlavni.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <optional>

namespace {
// A file that cannot be opened reads as empty, which Nacti() then treats like an empty one.
QByteArray Precti(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// --- msgkit double ---------------------------------------------------------------------------

TMsgkitDvojnik::TMsgkitDvojnik(const QString& cesta) : m_lib(std::make_unique<QLibrary>(cesta)) {
    // Kept mapped after the program unloads it, so the records stay readable.
    m_lib->setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_lib->load())
        qFatal("msgkit double not loadable: %s", qPrintable(m_lib->errorString()));
    // The type for the cast is taken from the member passed in, so the member declarations in the
    // header must match the signatures of the exports.
    auto f = [this](auto& ukazatel, const char* jmeno) {
        ukazatel = reinterpret_cast<std::remove_reference_t<decltype(ukazatel)>>(m_lib->resolve(jmeno));
        if (!ukazatel)
            qFatal("msgkit double lacks %s", jmeno);
    };
    f(m_zarad, "TestZaradOdpoved");
    f(m_zaradEnter, "TestZaradEnter");
    f(m_pocetOdpovedi, "TestPocetOdpovedi");
    f(m_pocet, "TestPocetZprav");
    f(m_zprava, "TestZprava");
    f(m_vymaz, "TestVymaz");
    f(m_priZprave, "TestPriZprave");
    Vymaz();
}

TMsgkitDvojnik::~TMsgkitDvojnik() = default;

void TMsgkitDvojnik::ZaradOdpoved(int vysledek) {
    m_zarad(vysledek);
}

void TMsgkitDvojnik::ZaradEnter() {
    m_zaradEnter();
}

int TMsgkitDvojnik::PocetNevyuzitychOdpovedi() const {
    return m_pocetOdpovedi();
}

QList<TZprava> TMsgkitDvojnik::Zpravy() const {
    QList<TZprava> vysledek;
    for (int i = 0; i < m_pocet(); ++i) {
        // fromUtf16 copies up to the terminating zero, so the returned records stay valid after
        // Vymaz().
        auto t = [&](int c) { return QString::fromUtf16(m_zprava(i, c)); };
        // The field numbers follow the declaration order of TZprava: 2 is text and 6 is vychozi.
        // Reordering the struct would silently mix them up.
        vysledek.append({t(0), t(1), t(2), t(3), t(4), t(5), t(6)});
    }
    return vysledek;
}

QStringList TMsgkitDvojnik::Texty() const {
    QStringList t;
    for (const TZprava& z : Zpravy())
        t << z.text;
    return t;
}

void TMsgkitDvojnik::Vymaz() {
    m_vymaz();
}

void TMsgkitDvojnik::PriZprave(TPriZprave f) {
    m_priZprave(f);
}

// --- test server ---------------------------------------------------------------------------

std::optional<TTestServer> TTestServer::Nacti(const QString& slozka) {
    TTestServer s;
    s.Slozka = slozka;
    bool ok = false;
    // The port is trimmed, so "3051\n" gives 3051; a missing file gives an empty text and ok stays
    // false. The password is taken byte for byte, line break included.
    s.Port = QString::fromLatin1(Precti(slozka + QStringLiteral("/port"))).trimmed().toInt(&ok);
    s.Heslo = QString::fromUtf8(Precti(slozka + QStringLiteral("/heslo")));
    if (!ok || s.Heslo.isEmpty())
        return std::nullopt;
    return s;
}

const TTestServer* TTestServer::Aktivni() {
    // Evaluated on the first call only; changing the environment variable later has no effect.
    static const std::optional<TTestServer> server = []() -> std::optional<TTestServer> {
        const QString slozka = qEnvironmentVariable("KALMEDO_TEST_FBSERVER");
        if (slozka.isEmpty())
            return std::nullopt;
        std::optional<TTestServer> s = Nacti(slozka);
        // A folder that is named but holds no server stops the run, so the tests do not quietly
        // fall back to the embedded engine.
        if (!s)
            qFatal("test server in %s not started (scripts/fbserver.sh spust)", qPrintable(slozka));
        return s;
    }();
    return server ? &*server : nullptr;
}

QString TTestServer::Cesta(const QString& soubor) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(Port).arg(soubor);
}

// --- sandbox ---------------------------------------------------------------------------------

TSandbox::TSandbox(bool sMsgkitem) : m_puvodniSlozka(QDir::currentPath()) {
    QDir koren(m_dir.path());
    for (const char* s : {"bin", "Dlls", "bin/Data", "bin/Zalohy", "bin/Napoveda", "config"})
        koren.mkpath(QLatin1String(s));
    // setPath affects only QSettings objects created afterwards, so it has to precede
    // PouzijServer(), which writes the settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Koren() + QStringLiteral("config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Koren() + QStringLiteral("config"));
    PridejKnihovnu(QStringLiteral("cfgstore"));
    PridejKnihovnu(QStringLiteral("safebox"));
    if (const TTestServer* server = TTestServer::Aktivni())
        PouzijServer(*server);
    if (sMsgkitem) {
        const QString cil = CestaKnihovny(AppDir(), QStringLiteral("msgkit"));
        QFile::copy(QStringLiteral(KALMEDO_MSGKIT_DOUBLE), cil);
        m_msgkit = std::make_unique<TMsgkitDvojnik>(cil);
    }
    QDir::setCurrent(AppDir());
}

TSandbox::~TSandbox() {
    // The window and the connection go first, while the folder still exists; m_dir is the first
    // member, so it is destroyed last and removes the folder then.
    Zavri();
    if (m_msgkit)
        m_msgkit->Vymaz();
    QDir::setCurrent(m_puvodniSlozka);
}

QString TSandbox::CestaSpojeni() const {
    return m_server ? m_server->Cesta(CestaDB()) : CestaDB();
}

QString TSandbox::HesloDB() const {
    return m_server ? m_server->Heslo : QStringLiteral("lockpanel");
}

void TSandbox::PouzijServer(const TTestServer& server) {
    // Spust() picks the window's constructor by m_server, so this has to be called before it.
    m_server = server;
    QSettings nastaveni(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                        QStringLiteral("Kalmedo"));
    nastaveni.setValue(QStringLiteral("db_server"), server.Cesta(CestaDB()));
    nastaveni.setValue(QStringLiteral("db_heslo"), server.Heslo);
}

void TSandbox::PridejKnihovnu(const QString& jmeno) {
    const QString cil = CestaKnihovny(AppDir(), jmeno);
    const QString zdroj = QStringLiteral(KALMEDO_DLLS_DIR "/") + QFileInfo(cil).fileName();
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(cil);
    if (!QFile::copy(zdroj, cil))
        qFatal("cannot copy %s", qPrintable(zdroj));
}

void TSandbox::OdeberKnihovnu(const QString& jmeno) {
    QFile::remove(CestaKnihovny(AppDir(), jmeno));
}

void TSandbox::PripravDatabazi() {
    // Shared by all sandboxes of the process: the first call builds the template, later ones only
    // copy it.
    static QTemporaryDir sablony;
    const QString sablona = sablony.path() + QStringLiteral("/kalmedo.fdb");
    if (!QFile::exists(sablona)) {
        // Closing the inner sandbox disconnects the shared connection, which would cut off a
        // window already open here.
        Q_ASSERT(!m_hlavni);
        {
            TSandbox tvorba;
            TFormHlavni* hlavni = tvorba.Spust();
            hlavni->actDatabaze_VytvoreniExecute();
            // Success is recognised by the exact message text, so rewording it in the program
            // stops the tests here.
            const QStringList texty = tvorba.Zpravy().Texty();
            if (!texty.contains(QStringLiteral("Databáze úspěšně vytvořena.")))
                qFatal("template database not created: %s", qPrintable(texty.join(QLatin1Char('|'))));
            // Closed before copying, so the template is taken from a database the program no
            // longer holds open.
            tvorba.Zavri();
            QFile::copy(tvorba.CestaDB(), sablona);
        }
        // the inner sandbox restored the folder and settings of its own; take ours again
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Koren() + QStringLiteral("config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Koren() + QStringLiteral("config"));
        QDir::setCurrent(AppDir());
        if (m_msgkit)
            m_msgkit->Vymaz();
    }
    QFile::remove(CestaDB());
    if (!QFile::copy(sablona, CestaDB()))
        qFatal("cannot copy the template database");
    QFile::setPermissions(CestaDB(), QFile::ReadOwner | QFile::WriteOwner);
}

TFormHlavni* TSandbox::Spust() {
    Zavri();
    // On the test server the window signs in as its administrator, without the dialog.
    m_hlavni =
        m_server
            ? std::make_unique<TFormHlavni>(AppDir(), Ucty::TUdaje{QStringLiteral("sysdba"), m_server->Heslo})
            : std::make_unique<TFormHlavni>(AppDir());
    // The sandbox keeps ownership; the pointer is valid until the next Spust() or Zavri().
    return m_hlavni.get();
}

void TSandbox::Zavri() {
    if (m_hlavni) {
        m_hlavni->close();
        m_hlavni.reset();
    }
    // Disconnects after the window is gone, because its shutdown may still need the database, and
    // also when no window was open.
    Databaze::Odpoj();
}

QList<QVariantList> Dotaz(const QString& sql) {
    QSqlQuery q(Databaze::Spojeni());
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    QList<QVariantList> radky;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i);
        radky << r;
    }
    return radky;
}

void Proved(const QString& sql) {
    // No transaction is begun here, so Qt's automatic commit applies unless one is already open on
    // this connection.
    QSqlDatabase db = Databaze::Spojeni();
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}
