#include "ObnovaDB.h"

#include "BezpecneSoubory.h"
#include "Databaze.h"
#include "Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <QSet>

#include <optional>

namespace {

QString Nativni(const QString& cesta) {
    return QDir::toNativeSeparators(cesta);
}

// The folder's entries on the disk as well; a failure here changes nothing of what was done.
void ZapisSlozku(const QString& slozka) {
    BezpecneSoubory::SynchronizujSlozku(slozka);
}

// Why the attached database `db` is not one of this program's that it can open: a table or key
// column missing, or a schema version newer than this program knows. Empty when it is one; throws
// EChyba when the catalogue cannot be read.
QString CiziDatabaze(const QSqlDatabase& db, int& verze) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(
            QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                           "WHERE RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL")))
        throw Databaze::ChybaZ(q.lastError());
    QSet<QString> tabulky;
    QSet<QString> sloupce;
    while (q.next()) {
        tabulky << q.value(0).toString();
        sloupce << q.value(0).toString() + u'.' + q.value(1).toString();
    }
    q.finish();
    for (const auto& [tabulka, sloupec] : Schema::KlicoveSloupce()) {
        if (!tabulky.contains(tabulka))
            return QStringLiteral("není to databáze tohoto programu (chybí tabulka %1).").arg(tabulka);
        if (!sloupce.contains(tabulka + u'.' + sloupec))
            return QStringLiteral("není to databáze tohoto programu (tabulce %1 chybí sloupec %2).")
                .arg(tabulka, sloupec);
    }
    if (!q.exec(QStringLiteral("SELECT max(verze) FROM verze")) || !q.next())
        throw Databaze::ChybaZ(q.lastError());
    verze = q.value(0).toInt(); // NULL of an empty table reads as 0
    if (verze > VerzeSchematu)
        return QStringLiteral("databáze má verzi schématu %1, tento program zná nejvýše verzi %2. Použijte "
                              "novější verzi programu.")
            .arg(verze)
            .arg(VerzeSchematu);
    return {};
}

} // namespace

TObnovaDB::TObnovaDB(const QString& slozka, const QString& jmeno)
    : m_slozka(slozka), m_databaze(QDir(slozka).filePath(jmeno + QStringLiteral(".fdb"))),
      m_odlozena(QDir(slozka).filePath(jmeno + QStringLiteral(".tmp"))) {}

void TObnovaDB::Odloz() {
    m_presunuta = false;
    if (!QFileInfo::exists(m_databaze))
        return;
    if (QFileInfo::exists(m_odlozena) || QFileInfo(m_odlozena).isSymLink())
        throw EChyba(QStringLiteral("Soubor %1 už existuje. Zůstal z dřívější obnovy a může obsahovat "
                                    "předchozí databázi: přesuňte ho jinam a obnovu spusťte znovu.")
                         .arg(Nativni(m_odlozena)));
    const BezpecneSoubory::TChyba chyba = BezpecneSoubory::Presun(m_databaze, m_odlozena);
    if (chyba.JeChyba())
        throw EChyba(QStringLiteral("Soubor %1 nelze přejmenovat na %2: %3")
                         .arg(Nativni(m_databaze), Nativni(m_odlozena), chyba.text),
                     chyba.kod);
    m_presunuta = true;
    ZapisSlozku(m_slozka);
}

int TObnovaDB::Over(const QString& uzivatel, const QString& heslo) const {
    auto chyba = [this](const QString& duvod, int cislo = 0) {
        return EChyba(QStringLiteral("Soubor %1 z archivu není použitelná databáze: %2")
                          .arg(Nativni(m_databaze), duvod),
                      cislo);
    };
    if (!QFileInfo(m_databaze).isFile())
        throw chyba(QStringLiteral("soubor nebyl vytvořen."));
    if (m_presunuta && !QFile::setPermissions(m_databaze, QFile::permissions(m_odlozena)))
        throw chyba(QStringLiteral("nelze nastavit jeho oprávnění."));

    // A connection of its own to the restored file; the program's connection stays closed.
    const QString jmenoSpojeni = QStringLiteral("kalmedo_obnova");
    int verze = -1;
    std::optional<EChyba> selhani;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), jmenoSpojeni);
        db.setDatabaseName(m_databaze);
        db.setUserName(uzivatel);
        db.setPassword(heslo);
        if (db.open()) {
            try {
                const QString cizi = CiziDatabaze(db, verze);
                if (!cizi.isEmpty())
                    selhani = chyba(cizi);
            } catch (const EChyba& e) {
                selhani = chyba(e.Zprava(), e.Cislo());
            }
            db.close();
        } else {
            const EChyba e = Databaze::ChybaZ(db.lastError());
            selhani = chyba(e.Zprava(), e.Cislo());
        }
    }
    QSqlDatabase::removeDatabase(jmenoSpojeni);
    if (selhani)
        throw *selhani;
    return verze;
}

void TObnovaDB::Vrat() {
    if (!m_presunuta) {
        // Nothing to put back: only the restored file goes.
        QFile::remove(m_databaze);
        return;
    }
    // The previous file replaces a restored one in one step.
    const BezpecneSoubory::TChyba chyba = BezpecneSoubory::PresunSNahrazenim(m_odlozena, m_databaze);
    if (chyba.JeChyba()) {
        // A restored file that is not kept must not be opened as the database.
        QFile::remove(m_databaze);
        throw EChyba(QStringLiteral("Soubor %1 nelze přejmenovat na %2: %3")
                         .arg(Nativni(m_odlozena), Nativni(m_databaze), chyba.text),
                     chyba.kod);
    }
    m_presunuta = false;
    ZapisSlozku(m_slozka);
}

void TObnovaDB::SmazOdlozenou() {
    if (!m_presunuta)
        return;
    QFile soubor(m_odlozena);
    if (!soubor.remove())
        throw EChyba(
            QStringLiteral("Soubor %1 nelze smazat: %2").arg(Nativni(m_odlozena), soubor.errorString()));
    m_presunuta = false;
    ZapisSlozku(m_slozka);
}
