/*
 * Carries the sizes, folders, results and database helpers that the parts of the benchmark build
 * on. Sizes travel between processes as command-line arguments, and results go back as marked
 * lines on the standard output. Errors of the database helpers end the process through Selhani, so
 * their callers go on only after success. TKresleni watches the application's events to tell when
 * painting has settled.
 */
#include "Prostredi.h"

#include "Knihovny.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <cstdlib>

// Sizes not set here keep their defaults, so a page still has 50 rows and one import run brings
// 500 values instead of 2000.
TVelikosti TVelikosti::Maly() {
    TVelikosti v;
    v.stranek = 10;
    v.opakovaniImportu = 1;
    v.osob = 200;
    v.prepnutiPolozky = 10;
    v.prepnutiOsoby = 5;
    v.opakovaniPrehledu = 1;
    v.opakovaniStartu = 3;
    v.zalohaMB = 20;
    return v;
}

namespace {

struct TPolozkaVelikosti {
    const char* jmeno;
    int TVelikosti::*hodnota;
};

// Both Argumenty and Nacti go through this table, so a size missing here would neither be passed
// on nor read back.
const TPolozkaVelikosti PolozkyVelikosti[] = {
    {"stranek", &TVelikosti::stranek},
    {"radku", &TVelikosti::radku},
    {"opakovani-importu", &TVelikosti::opakovaniImportu},
    {"osob", &TVelikosti::osob},
    {"mereni-na-osobu", &TVelikosti::mereniNaOsobu},
    {"karet", &TVelikosti::karet},
    {"polozek-na-kartu", &TVelikosti::polozekNaKartu},
    {"prepnuti-polozky", &TVelikosti::prepnutiPolozky},
    {"prepnuti-osoby", &TVelikosti::prepnutiOsoby},
    {"opakovani-prehledu", &TVelikosti::opakovaniPrehledu},
    {"opakovani-startu", &TVelikosti::opakovaniStartu},
    {"zaloha-mb", &TVelikosti::zalohaMB},
};

} // namespace

QStringList TVelikosti::Argumenty() const {
    QStringList a;
    for (const TPolozkaVelikosti& p : PolozkyVelikosti)
        a << QStringLiteral("--%1=%2").arg(QLatin1String(p.jmeno)).arg(this->*p.hodnota);
    return a;
}

// When an argument is repeated, the last valid one wins.
void TVelikosti::Nacti(const QStringList& argumenty) {
    for (const QString& a : argumenty)
        for (const TPolozkaVelikosti& p : PolozkyVelikosti) {
            const QString predpona = QStringLiteral("--%1=").arg(QLatin1String(p.jmeno));
            bool ok = false;
            // "--osob=500" leaves "500" to convert. Text, overflow, zero and negative numbers are
            // ignored and the size keeps its value, so the divisions by sizes elsewhere cannot
            // meet a zero from here.
            const int n = a.startsWith(predpona) ? a.mid(predpona.size()).toInt(&ok) : 0;
            if (ok && n > 0)
                this->*p.hodnota = n;
        }
}

// The root must be an absolute path: mkpath would resolve a relative one against the root again.
// Existing folders are no error, so it can be repeated on the same root.
bool TSlozky::Vytvor(QString& chyba) const {
    QDir k(koren);
    for (const QString& s : {Data(), Bin() + QStringLiteral("Zalohy/"), Bin() + QStringLiteral("Napoveda/"),
                             Dlls(), Config(), Prace(), Logy()})
        if (!k.mkpath(s)) {
            chyba = QStringLiteral("cannot create ") + s;
            return false;
        }
    // The program finds its libraries as AppDir + "../Dlls/"; msgkit is the test double, which
    // answers the program's questions from a queue and records every message.
    for (const char* jmeno : {"cfgstore", "safebox", "msgkit"}) {
        const QString cil = CestaKnihovny(Bin(), QLatin1String(jmeno));
        const QString zdroj = qstrcmp(jmeno, "msgkit") == 0
                                  ? QStringLiteral(KALMEDO_MSGKIT_DOUBLE)
                                  : QStringLiteral(KALMEDO_DLLS_DIR "/") + QFileInfo(cil).fileName();
        // QFile::copy does not overwrite, so a library left from an earlier run has to go first.
        QFile::remove(cil);
        if (!QFile::copy(zdroj, cil)) {
            chyba = QStringLiteral("cannot copy ") + zdroj;
            return false;
        }
    }
    return true;
}

// Must run before the settings are opened, as QSettings objects that already exist keep their old
// path. The current folder changes for the whole process.
void TSlozky::Pouzij() const {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Config());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Config());
    QDir::setCurrent(Bin());
}

void Vysledek(const QString& klic, double hodnota) {
    // Not printf's %f: the application sets the user's locale, whose decimal comma the parent
    // process would not read.
    std::printf("@ %s %s\n", qPrintable(klic), QByteArray::number(hodnota, 'f', 6).constData());
    // Flushed at once, because Selhani ends the process without flushing the standard output;
    // results reported before a failure still get out.
    std::fflush(stdout);
}

void Vysledek(const QString& klic, const QString& text) {
    std::printf("@ %s %s\n", qPrintable(klic), text.toUtf8().constData());
    std::fflush(stdout);
}

// _Exit runs no destructors or exit handlers, so an open transaction is never committed and no
// cleanup can hang or hide the failure.
void Selhani(const QString& duvod) {
    std::fprintf(stderr, "FAILED: %s\n", duvod.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(2);
}

// --- paint ---------------------------------------------------------------------------------------

TKresleni::TKresleni() {
    // A filter on the application object sees the events of all objects in its thread. The
    // application must therefore exist before this object and outlive it.
    QCoreApplication::instance()->installEventFilter(this);
}

TKresleni::~TKresleni() {
    QCoreApplication::instance()->removeEventFilter(this);
}

// Only counts; the event goes on to its receiver. One repaint may count several times, as each
// painted object gets its own event.
bool TKresleni::eventFilter(QObject* objekt, QEvent* udalost) {
    if (udalost->type() == QEvent::Paint)
        ++m_pocet;
    return QObject::eventFilter(objekt, udalost);
}

// The caller's clock gives the result, a clock of its own limits the wait. If both start together
// and paints end at 12 and 40 ms, the loop stops soon after 90 ms and returns 40 ms.
qint64 TKresleni::Dokresli(const QElapsedTimer& hodiny) {
    // Painting may take several passes of the event loop (a chart's scene updates its view in a
    // pass of its own, a platform may pace its update requests): the passes go on until nothing
    // has been painted for 50 ms. The quiet time after the last paint is not counted.
    constexpr qint64 Ticho = 50'000'000;
    // Caps the whole wait, so an endless animation ends it too, with the time of its last paint.
    constexpr qint64 Limit = 5'000'000'000;
    QElapsedTimer cekani;
    cekani.start();
    qint64 konec = -1;
    qint64 posledni = 0;
    while (cekani.nsecsElapsed() < Limit) {
        const int pred = m_pocet;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (m_pocet != pred) {
            konec = hodiny.nsecsElapsed();
            posledni = cekani.nsecsElapsed();
        } else if (konec >= 0 && cekani.nsecsElapsed() - posledni > Ticho) {
            break;
        } else {
            // A short sleep keeps the idle loop from using a full core, yet is small beside the
            // times measured.
            QThread::usleep(100);
        }
    }
    return konec;
}

// --- bare database access ------------------------------------------------------------------------

QSqlDatabase HoleSpojeni(const QString& soubor, const QString& jmeno) {
    // Adding a connection under a name already in use replaces the old one, so connections open at
    // the same time need different names.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), jmeno);
    db.setDatabaseName(soubor);
    db.setUserName(QStringLiteral("SYSDBA"));
    if (!db.open())
        Selhani(QStringLiteral("bare connection to %1: %2").arg(soubor, db.lastError().text()));
    return db;
}

void HoleProved(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        Selhani(QStringLiteral("%1: %2").arg(sql.left(200), q.lastError().text()));
}

void HolePriprav(QSqlQuery& q, const QString& sql) {
    if (!q.prepare(sql))
        Selhani(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
}

void HoleProved(QSqlQuery& q) {
    if (!q.exec())
        Selhani(QStringLiteral("%1: %2").arg(q.lastQuery(), q.lastError().text()));
}

// A query without a row is a failure as well, while a NULL in the first column comes back as 0.
qint64 HoleCislo(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        Selhani(QStringLiteral("%1: %2").arg(sql.left(200), q.lastError().text()));
    return q.value(0).toLongLong();
}
