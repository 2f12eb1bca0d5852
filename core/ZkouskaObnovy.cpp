/*
 * Extracts the database file of an archive into a temporary folder, has TObnovaDB check it, then
 * opens it under a connection of its own and counts the rows of its tables. The order matters: the
 * copy must be complete before it is attached, and the connection must be gone before the folder
 * is removed. Errors of libzip and of the counting are rethrown as EChyba with the archive's name
 * in the text.
 */
#include "ZkouskaObnovy.h"

#include "BezpecneSoubory.h"
#include "Chyba.h"
#include "Databaze.h"
#include "ObnovaDB.h"
#include "ZapisArchivu.h"
#include "Zip.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <optional>

namespace ZkouskaObnovy {

namespace {

const QString JmenoSouboru = QStringLiteral("kalmedo.fdb");

EChyba ChybaArchivu(const QString& archiv, const QString& duvod) {
    return EChyba(
        QStringLiteral("Archiv %1 nelze obnovit: %2.").arg(QDir::toNativeSeparators(archiv), duvod));
}

// The index of the database file in the archive; throws EChyba when there is none.
zip_uint64_t Zaznam(zip_t* za, const QString& archiv) {
    const zip_int64_t pocet = zip_get_num_entries(za, 0);
    // The loop has no early exit, so of two matching entries the later one is taken. Letter case
    // does not count: "KALMEDO.FDB" matches too.
    std::optional<zip_uint64_t> nalezeny;
    for (zip_int64_t i = 0; i < pocet; ++i)
        if (Zip::HoleJmeno(Zip::JmenoZaznamu(za, zip_uint64_t(i)))
                .compare(JmenoSouboru, Qt::CaseInsensitive) == 0)
            nalezeny = zip_uint64_t(i);
    if (!nalezeny)
        throw ChybaArchivu(archiv, QStringLiteral("archiv neobsahuje soubor %1").arg(JmenoSouboru));
    return *nalezeny;
}

// The database file of the archive written whole into `cil` (owner-only); throws EChyba.
void Rozbal(const QString& archiv, const QString& heslo, const QString& cil) {
    try {
        const Zip::TArchiv za = Zip::Otevri(archiv, ZIP_RDONLY | ZIP_CHECKCONS);
        const std::optional<zip_uint64_t> nalezeny = Zaznam(za.get(), archiv);
        // Refused before the output file is created, with the same text as a wrong password.
        if (Zip::Zasifrovany(za.get(), *nalezeny) && heslo.isEmpty())
            throw ChybaArchivu(archiv, ZapisArchivu::Selhani(ZapisArchivu::TDuvod::SpatneHeslo).text);
        Zip::NastavHeslo(za.get(), heslo);
        QFile soubor(cil);
        // NewOnly fails on an existing file instead of overwriting it, and passing the permissions
        // to open() applies them from the creation of the file, not after data is in it.
        if (!soubor.open(QIODevice::WriteOnly | QIODevice::NewOnly, BezpecneSoubory::PravaVlastnika))
            throw ChybaArchivu(archiv, soubor.errorString());
        Zip::PrectiZaznam(za.get(), *nalezeny, [&soubor, &archiv](const char* data, qint64 delka) {
            if (soubor.write(data, delka) != delka)
                throw ChybaArchivu(archiv, soubor.errorString());
        });
        // QFile buffers its writes, so a full disk may show up only here; leaving it to the
        // destructor would lose that error.
        if (!soubor.flush())
            throw ChybaArchivu(archiv, soubor.errorString());
    } catch (const Zip::EZip& e) {
        throw ChybaArchivu(archiv, ZapisArchivu::ZChybyZipu(e).text);
    }
}

} // namespace

bool Zasifrovany(const QString& archiv) {
    try {
        const Zip::TArchiv za = Zip::Otevri(archiv, ZIP_RDONLY | ZIP_CHECKCONS);
        return Zip::Zasifrovany(za.get(), Zaznam(za.get(), archiv));
    } catch (const Zip::EZip& e) {
        throw ChybaArchivu(archiv, ZapisArchivu::ZChybyZipu(e).text);
    }
}

QMap<QString, qint64> PoctyRadku(QSqlDatabase db) {
    QMap<QString, qint64> pocty;
    QStringList tabulky;
    {
        QSqlQuery dotaz(db);
        dotaz.setForwardOnly(true);
        // Firebird pads the name column with blanks; TRIM takes them off so that the quoted name
        // below and the map key are exact. A NULL system flag counts as a user table, and a filled
        // RDB$VIEW_BLR marks a view.
        if (!dotaz.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL")))
            throw Databaze::ChybaZ(dotaz.lastError());
        while (dotaz.next())
            tabulky << dotaz.value(0).toString();
    }
    for (const QString& tabulka : std::as_const(tabulky)) {
        // COUNT(*) reads every record of the table: a damaged page fails here.
        QSqlQuery dotaz(db);
        dotaz.setForwardOnly(true);
        if (!dotaz.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabulka)) || !dotaz.next())
            throw Databaze::ChybaZ(dotaz.lastError());
        pocty.insert(tabulka, dotaz.value(0).toLongLong());
    }
    return pocty;
}

TVysledek Zkus(const QString& archiv, const QString& heslo, const QString& docasna, const QString& uzivatel,
               const QString& hesloDB, const QMap<QString, qint64>& zive) {
    if (!QDir().mkpath(docasna))
        throw EChyba(
            QStringLiteral("Nepodařilo se vytvořit složku %1.").arg(QDir::toNativeSeparators(docasna)));
    // The destructor removes the folder with its content, also when an exception leaves this
    // function.
    QTemporaryDir slozka(QDir(docasna).filePath(QStringLiteral("zkouska-XXXXXX")));
    if (!slozka.isValid())
        throw EChyba(QStringLiteral("Nepodařilo se vytvořit dočasnou složku ve složce %1.")
                         .arg(QDir::toNativeSeparators(docasna)));
    const QString soubor = slozka.filePath(JmenoSouboru);
    Rozbal(archiv, heslo, soubor);

    TVysledek vysledek;
    vysledek.verze = TObnovaDB(slozka.path(), QStringLiteral("kalmedo")).Over(uzivatel, hesloDB);

    const QString jmenoSpojeni = QStringLiteral("kalmedo_zkouska");
    // An error is kept here instead of thrown, so that removeDatabase also runs after a failed
    // open or count. That call stays outside the block because Qt wants no QSqlDatabase or query
    // of the connection alive by then.
    std::optional<EChyba> selhani;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), jmenoSpojeni);
        db.setDatabaseName(soubor);
        db.setUserName(uzivatel);
        db.setPassword(hesloDB);
        if (db.open()) {
            try {
                vysledek.pocty = PoctyRadku(db);
            } catch (const EChyba& e) {
                selhani = e;
            }
            db.close();
        } else {
            selhani = Databaze::ChybaZ(db.lastError());
        }
    }
    QSqlDatabase::removeDatabase(jmenoSpojeni);
    if (selhani)
        throw ChybaArchivu(archiv, selhani->Zprava());

    for (auto i = vysledek.pocty.cbegin(); i != vysledek.pocty.cend(); ++i) {
        // -1 cannot be a row count, so it marks a table the live database lacks, printed as
        // "chybí". With 120 rows in the archive and 125 live, the line ends "v záloze 120, v
        // databázi 125".
        const qint64 ziva = zive.value(i.key(), -1);
        if (ziva != i.value())
            vysledek.rozdily << QStringLiteral("%1: v záloze %2, v databázi %3")
                                    .arg(i.key())
                                    .arg(i.value())
                                    .arg(ziva < 0 ? QStringLiteral("chybí") : QString::number(ziva));
    }
    return vysledek;
}

} // namespace ZkouskaObnovy
