#include "KlientFB.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <cerrno>
#include <ibase.h>
#include <iberror.h>
#include <initializer_list>
#include <utility>

namespace KlientFB {

namespace {

// Walks the status vector: (kind, value) pairs, a counted string taking one more place.
// Whether an entry of the kind `druh` holds one of `hodnoty` (any value when none are given).
bool Obsahuje(const ISC_STATUS* stav, ISC_STATUS druh, std::initializer_list<ISC_STATUS> hodnoty) {
    for (const ISC_STATUS* s = stav; *s != isc_arg_end;) {
        const ISC_STATUS d = s[0];
        if (d == druh && hodnoty.size() == 0)
            return true;
        if (d == druh)
            for (ISC_STATUS h : hodnoty)
                if (s[1] == h)
                    return true;
        s += d == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

bool JeSitovaChyba(const ISC_STATUS* stav) {
    return Obsahuje(stav, isc_arg_gds,
                    {isc_network_error, isc_net_read_err, isc_net_write_err, isc_net_connect_err,
                     isc_lost_db_connection, isc_conn_lost, isc_att_shutdown, isc_shutdown,
                     isc_net_server_shutdown, isc_unavailable});
}

} // namespace

QByteArray ParametryPripojeni(const QString& uzivatel, const QString& heslo) {
    QByteArray dpb(1, char(isc_dpb_version1));
    for (const auto& [znacka, hodnota] :
         {std::pair{isc_dpb_user_name, uzivatel.toUtf8()}, std::pair{isc_dpb_password, heslo.toUtf8()}}) {
        dpb += char(znacka);
        dpb += char(qMin(hodnota.size(), qsizetype(255)));
        dpb += hodnota.left(255);
    }
    return dpb;
}

QByteArray ParametryPripojeni(const QString& cesta, const QString& uzivatel, const QString& heslo,
                              const QString& role) {
    QByteArray dpb = ParametryPripojeni(uzivatel, heslo);
    auto pridej = [&dpb](char znacka, const QByteArray& hodnota) {
        dpb += znacka;
        dpb += char(qMin(hodnota.size(), qsizetype(255)));
        dpb += hodnota.left(255);
    };
    if (!role.isEmpty())
        pridej(char(isc_dpb_sql_role_name), role.toUtf8());
    // "host:path" or "host/port:path"; a local path ("/..." or a drive letter) has no wire.
    const int dvojtecka = cesta.indexOf(QLatin1Char(':'));
    if (dvojtecka > 1 && !cesta.startsWith(QLatin1Char('/')))
        pridej(char(isc_dpb_config), QByteArrayLiteral("WireCrypt = Required"));
    return dpb;
}

QString RoleZVoleb(const QString& volby) {
    for (const QString& volba : volby.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int rovnitko = volba.indexOf(QLatin1Char('='));
        if (rovnitko > 0 && volba.left(rovnitko).trimmed().compare(QLatin1String("ISC_DPB_SQL_ROLE_NAME"),
                                                                   Qt::CaseInsensitive) == 0)
            return volba.mid(rovnitko + 1).trimmed();
    }
    return QString();
}

TPokus ZkusPripojit(const QString& cesta, const QString& uzivatel, const QString& heslo) {
    const QByteArray dpb = ParametryPripojeni(uzivatel, heslo);
    const QByteArray soubor = cesta.toUtf8();
    ISC_STATUS_ARRAY stav;
    isc_db_handle db = 0;
    if (!isc_attach_database(stav, short(soubor.size()), soubor.constData(), &db, short(dpb.size()),
                             dpb.constData())) {
        isc_detach_database(stav, &db);
        return TPokus::Pripojeno;
    }
    if (JeSitovaChyba(stav))
        return TPokus::Nedostupny;
    // The file could not be opened: locally the system's error number says why; a server sends
    // its text only, so any failure to open the file counts as a missing database there.
    if (Obsahuje(stav, isc_arg_gds, {isc_io_error}) && Obsahuje(stav, isc_arg_gds, {isc_io_open_err}) &&
        (Obsahuje(stav, isc_arg_unix, {ENOENT}) || !Obsahuje(stav, isc_arg_unix, {})))
        return TPokus::NeniSoubor;
    return TPokus::Jine;
}

bool SpojeniZije(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    if (db.driverName() != QLatin1String("QIBASE") ||
        handle.metaType() != QMetaType::fromType<isc_db_handle>())
        return true; // not a Firebird connection: nothing to ask
    isc_db_handle pripojeni = *static_cast<const isc_db_handle*>(handle.constData());
    // One round trip to the engine: the attachment's number.
    const char polozky[] = {isc_info_attachment_id, isc_info_end};
    char odpoved[32];
    ISC_STATUS_ARRAY stav;
    if (!isc_database_info(stav, &pripojeni, short(sizeof polozky), polozky, short(sizeof odpoved), odpoved))
        return true;
    return !JeSitovaChyba(stav) && !Obsahuje(stav, isc_arg_gds, {isc_bad_db_handle});
}

QStringList TextyChyby(const ISC_STATUS* stav) {
    QStringList radky;
    char radek[512];
    const ISC_STATUS* s = stav;
    while (fb_interpret(radek, sizeof radek, &s) > 0)
        radky << QString::fromUtf8(radek);
    return radky;
}

} // namespace KlientFB
