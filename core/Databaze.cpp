#include "Databaze.h"

#include "Formaty.h"
#include "HlidaniCekani.h"
#include "KlientFB.h"
#include "OvladacFB.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Databaze {

namespace {
TParametry s_parametry;
bool s_transakce = false;
quint64 s_generace = 1;
// The connection to the server broke and has not been opened again since.
bool s_preruseno = false;
// The generation under which the reading connection was opened.
quint64 s_generaceCteni = 0;

QSqlDatabase Registrovane() {
    if (QSqlDatabase::contains(JmenoSpojeni))
        return QSqlDatabase::database(JmenoSpojeni, false);
    return QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), JmenoSpojeni);
}

QSqlDatabase RegistrovaneCteni() {
    if (QSqlDatabase::contains(JmenoCteni))
        return QSqlDatabase::database(JmenoCteni, false);
    // The registration owns the driver.
    return QSqlDatabase::addDatabase(std::make_unique<TOvladacFB>(TOvladacFB::TRezim::Cteni).release(),
                                     JmenoCteni);
}

// Marks the transaction as the program's: the database's triggers record a change of the data made
// in an unmarked one (by another tool) in the history of changes.
// Gives the failure, an invalid error when it went well.
QSqlError OznacTransakci(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral(
            "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'KALMEDO_HISTORIE', '1') FROM rdb$database")))
        return {};
    return q.lastError();
}

// Its prepared statements belong to the attachment that goes; TDotaz prepares again under the new
// generation that the main connection's closing counts.
void ZavriCteni() {
    if (QSqlDatabase::contains(JmenoCteni))
        QSqlDatabase::database(JmenoCteni, false).close();
}
} // namespace

void Nastav(const TParametry& parametry) {
    QSqlDatabase db = Registrovane();
    if (parametry.Cesta == s_parametry.Cesta && parametry.Uzivatel == s_parametry.Uzivatel &&
        parametry.Heslo == s_parametry.Heslo && parametry.Role == s_parametry.Role &&
        db.databaseName() == parametry.Cesta)
        return;
    s_parametry = parametry;
    s_preruseno = false;
    if (db.isOpen())
        Odpoj();
    ZavriCteni();
    ++s_generace;
    db.setDatabaseName(parametry.Cesta);
    db.setUserName(parametry.Uzivatel);
    db.setPassword(parametry.Heslo);
    db.setConnectOptions(VolbaRole(parametry.Role));
}

QString VolbaRole(const QString& role) {
    return role.isEmpty() ? QString() : QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + role;
}

const TParametry& Parametry() {
    return s_parametry;
}

bool JeNaServeru(const QString& cesta) {
    // "host:path" or "host/port:path"; a drive letter ("C:/...") is a local path.
    const int dvojtecka = cesta.indexOf(QLatin1Char(':'));
    return dvojtecka > 1 && !cesta.startsWith(QLatin1Char('/'));
}

bool DatabazeExistuje() {
    if (s_parametry.Cesta.isEmpty())
        return false;
    if (!JeNaServeru(s_parametry.Cesta))
        return QFileInfo(s_parametry.Cesta).isFile();
    // Only the server knows its files: a database is missing when the server says there is no such
    // file; a server that does not answer may still hold it.
    if (Registrovane().isOpen())
        return true;
    return KlientFB::ZkusPripojit(s_parametry.Cesta, s_parametry.Uzivatel, s_parametry.Heslo) !=
           KlientFB::TPokus::NeniSoubor;
}

QSqlDatabase Spojeni() {
    QSqlDatabase db = Registrovane();
    if (!db.isOpen() && DatabazeExistuje()) {
        ++s_generace;
        if (db.open())
            s_preruseno = false;
    }
    return db;
}

quint64 Generace() {
    return s_generace;
}

void Pripoj() {
    QSqlDatabase db = Registrovane();
    if (db.isOpen())
        return;
    ++s_generace;
    if (!db.open())
        throw ChybaZ(db.lastError());
    s_preruseno = false;
}

void Odpoj() {
    QSqlDatabase db = Registrovane();
    if (s_transakce && db.isOpen())
        db.rollback();
    s_transakce = false;
    ++s_generace;
    ZavriCteni();
    db.close();
}

QSqlDatabase SpojeniCteni() {
    const QSqlDatabase hlavni = Spojeni();
    if (!hlavni.isOpen())
        throw ChybaZ(hlavni.lastError());
    QSqlDatabase db = RegistrovaneCteni();
    if (db.isOpen() && s_generaceCteni == s_generace)
        return db;
    db.close();
    db.setDatabaseName(hlavni.databaseName());
    db.setUserName(hlavni.userName());
    db.setPassword(hlavni.password());
    db.setConnectOptions(hlavni.connectOptions());
    if (!db.open())
        throw ChybaZ(db.lastError());
    s_generaceCteni = s_generace;
    return db;
}

bool JePripojeno() {
    return Registrovane().isOpen();
}

bool Preruseno() {
    return s_preruseno;
}

void ZacniTransakci() {
    if (s_transakce)
        return;
    QSqlDatabase db = Spojeni();
    if (!db.transaction())
        throw ChybaZ(db.lastError());
    if (const QSqlError chyba = OznacTransakci(db); chyba.isValid()) {
        db.rollback();
        throw ChybaZ(chyba);
    }
    s_transakce = true;
}

void Commit() {
    if (!s_transakce)
        return;
    s_transakce = false;
    QSqlDatabase db = Spojeni();
    if (!db.commit()) {
        const QSqlError chyba = db.lastError();
        db.rollback();
        throw ChybaZ(chyba);
    }
}

void Rollback() {
    if (!s_transakce)
        return;
    s_transakce = false;
    Spojeni().rollback();
}

void ProvedZmenu(TDotaz& dotaz, const QStringList& sql, const TParametryDotazu& parametry) {
    dotaz.Nastav(sql, parametry);
    dotaz.Proved();
    Commit();
}

int Vloz(TDotaz& dotaz, const QStringList& sql, const TParametryDotazu& parametry) {
    dotaz.Nastav(sql, parametry);
    bool ok = false;
    const int id = dotaz.ProvedSNavratem().toInt(&ok);
    if (!ok)
        throw EChyba(QStringLiteral("Nový záznam nevrátil své ID."));
    return id;
}

int ProvedVlozeni(TDotaz& dotaz, const QStringList& sql, const TParametryDotazu& parametry) {
    const int id = Vloz(dotaz, sql, parametry);
    Commit();
    dotaz.Zavri();
    return id;
}

bool VejdeSeDoNumeric94(double hodnota) {
    const double desetitisiciny = std::round(hodnota * 10000.0);
    return desetitisiciny >= double(std::numeric_limits<qint32>::min()) &&
           desetitisiciny <= double(std::numeric_limits<qint32>::max());
}

EChyba ChybaZ(const QSqlError& chyba) {
    QString text = chyba.databaseText().trimmed();
    if (text.isEmpty())
        text = chyba.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Neznámá chyba databáze.");
    bool ok = false;
    const int cislo = chyba.nativeErrorCode().toInt(&ok);
    EChyba vysledek(CeskyTextChyby(text), ok ? cislo : 0);
    // The driver keeps a connection "open" after its server went away: ask the engine. A broken
    // connection is closed, so the next access opens it again (Spojeni) once the server is back.
    QSqlDatabase db = Registrovane();
    if (db.isOpen() ? !KlientFB::SpojeniZije(db) : s_preruseno) {
        if (db.isOpen()) {
            s_transakce = false;
            ++s_generace;
            ZavriCteni();
            db.close();
        }
        s_preruseno = true;
        vysledek.OznacPreruseni();
    }
    return vysledek;
}

QString CeskyTextChyby(const QString& textStroje) {
    // The engine's texts are fixed English messages; its SQL codes lump several of them together
    // (-802 is any arithmetic or text conversion failure), so the text decides. A numeric overflow
    // also carries the general "..., or string truncation" text: only its secondary texts count.
    struct TPripad {
        QStringList znaky;
        QString cesky;
    };
    static const QList<TPripad> pripady{
        {{QStringLiteral("transliterate")},
         QStringLiteral("Text obsahuje znak, který databáze v kódování WIN1250 nedokáže uložit.")},
        {{QStringLiteral("string right truncation")},
         QStringLiteral("Text je delší, než databáze u tohoto údaje dovoluje.")},
        {{QStringLiteral("lock conflict"), QStringLiteral("deadlock"),
          QStringLiteral("update conflicts with concurrent update")},
         TextKonfliktuZamku},
        {{QStringLiteral("connection lost"), QStringLiteral("connection shutdown"),
          QStringLiteral("Error reading data from the connection"),
          QStringLiteral("Error writing data to the connection"),
          QStringLiteral("Unable to complete network request"), QStringLiteral("database shutdown")},
         QStringLiteral("Spojení s databází bylo přerušeno.")},
    };
    for (const TPripad& p : pripady)
        for (const QString& znak : p.znaky)
            if (textStroje.contains(znak, Qt::CaseInsensitive))
                return p.cesky + QStringLiteral("\nPodrobnosti: ") + textStroje;
    return textStroje;
}

} // namespace Databaze

QString PrevedNaPozicni(const QString& sql, QStringList& jmena) {
    QString vysledek;
    vysledek.reserve(sql.size());
    QChar uvozovka;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!uvozovka.isNull()) {
            vysledek += c;
            if (c == uvozovka)
                uvozovka = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            uvozovka = c;
            vysledek += c;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < sql.size() &&
            (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            qsizetype konec = i + 1;
            while (konec < sql.size() &&
                   (sql.at(konec).isLetterOrNumber() || sql.at(konec) == QLatin1Char('_')))
                ++konec;
            jmena.append(sql.mid(i + 1, konec - i - 1));
            vysledek += QLatin1Char('?');
            i = konec - 1;
            continue;
        }
        vysledek += c;
    }
    return vysledek;
}

QVariant BezVyplne(const QSqlField& pole, const QVariant& hodnota) {
    // The driver reads CHAR(n) over its UTF8 connection as n*4 characters padded with blanks.
    constexpr int SqlText = 452;
    if ((pole.typeID() & ~1) != SqlText || hodnota.isNull()) // the low bit marks a nullable column
        return hodnota;
    return Formaty::BezKoncovychMezer(hodnota.toString());
}

namespace Databaze {

TVlastniTransakce::TVlastniTransakce(const QString& jmeno) : m_jmeno(jmeno) {
    // Our driver: a statement stays prepared from one transaction to the next and runs again at the
    // cost of one call to the engine (the imported values, one INSERT after another).
    const QSqlDatabase hlavni = Registrovane();
    QSqlDatabase db = QSqlDatabase::addDatabase(
        std::make_unique<TOvladacFB>(TOvladacFB::TRezim::Transakce).release(), m_jmeno);
    db.setDatabaseName(hlavni.databaseName());
    db.setUserName(hlavni.userName());
    db.setPassword(hlavni.password());
    db.setConnectOptions(hlavni.connectOptions());
    if (!db.open()) {
        const EChyba chyba = ChybaZ(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_jmeno);
        throw chyba;
    }
}

TVlastniTransakce::~TVlastniTransakce() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_jmeno, false);
        if (m_aktivni)
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_jmeno);
}

void TVlastniTransakce::Zacni() {
    if (m_aktivni)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_jmeno, false);
    if (!db.transaction())
        throw ChybaZ(db.lastError());
    if (const QSqlError chyba = OznacTransakci(db); chyba.isValid()) {
        db.rollback();
        throw ChybaZ(chyba);
    }
    m_aktivni = true;
}

void TVlastniTransakce::Commit() {
    if (!m_aktivni)
        return;
    m_aktivni = false;
    QSqlDatabase db = QSqlDatabase::database(m_jmeno, false);
    if (!db.commit()) {
        const QSqlError chyba = db.lastError();
        db.rollback();
        throw ChybaZ(chyba);
    }
}

void TVlastniTransakce::Rollback() {
    if (!m_aktivni)
        return;
    m_aktivni = false;
    QSqlDatabase::database(m_jmeno, false).rollback();
}

} // namespace Databaze

TDotaz::TDotaz(const QString& spojeni) : m_spojeni(spojeni) {}

bool TDotaz::JeOtevren() const {
    return m_q && m_q->isActive() && m_q->isSelect();
}

void TDotaz::Zavri() {
    // Releasing the statement, not only its cursor, lets later DDL change the tables it used.
    m_q.reset();
    m_pripravenyText.clear();
    m_zaznam.reset();
    m_eof = true;
}

void TDotaz::UkonciKurzor() {
    if (m_q)
        m_q->finish();
    m_zaznam.reset();
    m_eof = true;
}

void TDotaz::VymazParametry() {
    m_parametry.clear();
}

void TDotaz::Nastav(const QStringList& sql, const TParametryDotazu& parametry) {
    SQL = sql;
    m_parametry.clear();
    for (const auto& p : parametry)
        NastavParam(p.first, p.second);
}

void TDotaz::NastavParam(const QString& jmeno, const QVariant& hodnota) {
    for (auto& p : m_parametry) {
        if (p.first.compare(jmeno, Qt::CaseInsensitive) == 0) {
            p.second = hodnota;
            return;
        }
    }
    m_parametry.append({jmeno, hodnota});
}

void TDotaz::Priprav() {
    QSqlDatabase db = m_spojeni.isEmpty() ? Databaze::Spojeni()
                      : m_spojeni == QLatin1String(Databaze::JmenoCteni)
                          ? Databaze::SpojeniCteni()
                          : QSqlDatabase::database(m_spojeni, false);
    if (!db.isOpen())
        throw Databaze::ChybaZ(db.lastError());
    QStringList jmena;
    const QString text = PrevedNaPozicni(SQL.join(QLatin1Char('\n')), jmena);
    m_zaznam.reset();
    // On a connection of its own (one explicit transaction at a time) the same statement runs
    // again with new values without a new prepare. The driver keeps the transaction a statement was
    // prepared in, so on the main connection, whose transactions come and go, every run prepares.
    const bool znovu =
        !m_spojeni.isEmpty() && m_q && text == m_pripravenyText && m_generace == Databaze::Generace();
    if (!znovu) {
        m_pripravenyText.clear();
        m_q.emplace(db);
        if (!m_q->prepare(text)) {
            const EChyba chyba = Databaze::ChybaZ(m_q->lastError());
            m_q.reset();
            throw chyba;
        }
        m_pripravenyText = text;
        m_generace = Databaze::Generace();
    }
    for (int i = 0; i < jmena.size(); ++i) {
        QVariant hodnota;
        bool nalezen = false;
        for (const auto& p : std::as_const(m_parametry)) {
            if (p.first.compare(jmena.at(i), Qt::CaseInsensitive) == 0) {
                hodnota = p.second;
                nalezen = true;
                break;
            }
        }
        if (!nalezen)
            throw EChyba(QStringLiteral("Parametr %1 nebyl nastaven.").arg(jmena.at(i)));
        m_q->bindValue(i, hodnota);
    }
}

void TDotaz::Otevri() {
    UkonciKurzor();
    Priprav();
    if (!m_q->exec())
        throw Databaze::ChybaZ(m_q->lastError());
    m_eof = !m_q->first();
}

void TDotaz::Proved() {
    UkonciKurzor();
    // A query of its own connection runs inside that connection's transaction.
    if (m_spojeni.isEmpty())
        Databaze::ZacniTransakci();
    Priprav();
    if (!ProvedHlidane())
        throw Databaze::ChybaZ(m_q->lastError());
    m_q->finish();
}

QVariant TDotaz::ProvedSNavratem() {
    Zavri();
    Databaze::ZacniTransakci();
    Priprav();
    if (!ProvedHlidane())
        throw Databaze::ChybaZ(m_q->lastError());
    const QVariant hodnota = m_q->next() ? m_q->value(0) : QVariant();
    m_q->finish();
    return hodnota;
}

bool TDotaz::ProvedHlidane() {
    HlidaniCekani::TStraz straz(m_q->driver());
    if (m_q->exec()) {
        straz.Ukonci();
        return true;
    }
    if (!straz.Ukonci())
        return false;
    // Stopped by the bound: most likely it waited for a row another connection keeps locked.
    EChyba chyba = Databaze::ChybaZ(m_q->lastError());
    if (chyba.SpojeniPreruseno())
        throw chyba;
    throw EChyba(Databaze::TextKonfliktuZamku + QStringLiteral("\nPodrobnosti: Příkaz nedoběhl do %1 s a byl "
                                                               "zastaven (%2).")
                                                    .arg(straz.MezStraze() / 1000.0)
                                                    .arg(m_q->lastError().databaseText().trimmed()),
                 chyba.Cislo());
}

bool TDotaz::Dalsi() {
    m_eof = !(m_q && m_q->next());
    return !m_eof;
}

bool TDotaz::Prvni() {
    m_eof = !(m_q && m_q->first());
    return !m_eof;
}

QVariant TDotaz::Pole(const QString& jmeno) const {
    if (!m_q || m_eof)
        return {};
    if (!m_zaznam)
        m_zaznam = m_q->record();
    const QSqlRecord& r = *m_zaznam;
    const int i = r.indexOf(jmeno); // field names compare without regard to case
    if (i < 0)
        throw EChyba(QStringLiteral("Pole %1 nebylo nalezeno.").arg(jmeno));
    return BezVyplne(r.field(i), m_q->value(i));
}

QSqlQuery TDotaz::Prevezmi() {
    // On our driver the model gets a copy of the rows and the statement stays prepared.
    if (m_q) {
        if (QSqlQuery kopie = TOvladacFB::KopieVysledku(*m_q); kopie.isActive()) {
            UkonciKurzor();
            return kopie;
        }
    }
    QSqlQuery q = m_q ? std::move(*m_q) : QSqlQuery();
    Zavri();
    return q;
}
