// The plan of automatic backups: when one is due, when the last good one is overdue, what the
// archives of the plan are called, and which of them are kept. Rules only, no files or widgets,
// except ProvedZalohu, which writes one archive of the plan through the backup writer.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace PlanZaloh {

// How often a backup is made (the setting's values).
enum class TRozvrh { Vypnuto = 0, Denne = 1, Tydne = 2 };

// How many archives are kept: the last `dennich` days' newest archives, and the newest of each of
// the last `mesicu` months (the current month included).
struct TUchovani {
    int dennich = 7;
    int mesicu = 12;
};

// An archive of the plan found in the backup folder (only this program's own, verified ones carry
// the plan's name: the writer puts an archive in place only after reading it back).
struct TArchiv {
    QString cesta;
    QDateTime cas;
};

// Whether a backup is due on `dnes` after the last good one of `posledni` (none yet: due).
bool JeSplatna(TRozvrh rozvrh, std::optional<QDate> posledni, const QDate& dnes);

// Whether the last good backup is older than the schedule allows (one day more than its period,
// so a backup due today and not made yet is not overdue); never with the schedule off.
bool JeZpozdena(TRozvrh rozvrh, std::optional<QDate> posledni, const QDate& dnes);

// The name of the plan's archive made at `cas`: "kalmedo-plan-yyyyMMdd-HHmmss.zip".
QString JmenoArchivu(const QDateTime& cas);
// The time in a name of the plan's archive; nothing for any other name.
std::optional<QDateTime> CasZJmena(const QString& jmeno);

// The plan's archives of the folder `slozka`, newest first.
QList<TArchiv> ArchivySlozky(const QString& slozka);

// Of the plan's archives, those the retention does not keep (in the order given). The newest
// archive is always kept, whatever the numbers say.
QList<TArchiv> KeSmazani(const QList<TArchiv>& archivy, const TUchovani& uchovani, const QDate& dnes);

// Writes the database file `databaze` into a new archive of the plan in `slozka` (made when
// missing) at `cas`, encrypted under `heslo` when it is not empty, read back before it takes its
// name. Gives its path; throws EChyba naming the archive and the reason in Czech.
QString ProvedZalohu(const QString& databaze, const QString& slozka, const QString& heslo,
                     const QDateTime& cas);

// The plan's backup when one is due after the last good one of `posledni`: ProvedZalohu at `ted`,
// then the retention. Gives the archive made, or nothing when none was due.
std::optional<QString> ZalohujPodlePlanu(TRozvrh rozvrh, std::optional<QDate> posledni,
                                         const QString& databaze, const QString& slozka, const QString& heslo,
                                         const TUchovani& uchovani, const QDateTime& ted);

// Deletes the archives the retention does not keep; gives those it could not delete.
QStringList Procisti(const QString& slozka, const TUchovani& uchovani, const QDate& dnes);

} // namespace PlanZaloh
