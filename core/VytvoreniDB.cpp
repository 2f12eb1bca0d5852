/*
 * Creates and drops a Firebird database directly through the client's C API. Creation runs a
 * CREATE DATABASE statement, deletion attaches first and then drops. Both start from a zero handle
 * and turn a failed status vector into an EChyba that carries the SQL code.
 */
#include "VytvoreniDB.h"
#include "Chyba.h"
#include "KlientFB.h"

#include <ibase.h>
#include <utility>

QString SqlRetezec(const QString& text) {
    QString vnitrek = text;
    // Doubling keeps a quote inside the literal: a'b becomes 'a''b'.
    vnitrek.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + vnitrek + QLatin1Char('\'');
}

namespace {

EChyba ChybaFirebirdu(const ISC_STATUS* stav) {
    const QString text = KlientFB::TextyChyby(stav).join(QLatin1Char(' '));
    return EChyba(text.isEmpty() ? QStringLiteral("Databázi se nepodařilo vytvořit.") : text,
                  int(isc_sqlcode(stav)));
}

} // namespace

void VytvorSouborDatabaze(const QString& cesta, const QString& uzivatel, const QString& heslo) {
    // The arg call with several strings fills all places in one pass, so a "%2" inside the path or
    // password stays as it is.
    const QString prikaz = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 4096 "
                                          "DEFAULT CHARACTER SET WIN1250 COLLATION WIN1250")
                               .arg(SqlRetezec(cesta), SqlRetezec(uzivatel), SqlRetezec(heslo));
    const QByteArray text = prikaz.toUtf8();
    ISC_STATUS_ARRAY stav;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(stav, &db, &tr, 0, text.constData(), SQL_DIALECT_V6, nullptr))
        throw ChybaFirebirdu(stav);
    // CREATE DATABASE leaves the new database attached through db.
    isc_detach_database(stav, &db);
}

void SmazDatabazi(const QString& cesta, const QString& uzivatel, const QString& heslo) {
    const QByteArray dpb = KlientFB::ParametryPripojeni(uzivatel, heslo);
    const QByteArray soubor = cesta.toUtf8();
    ISC_STATUS_ARRAY stav;
    isc_db_handle db = 0;
    if (isc_attach_database(stav, short(soubor.size()), soubor.constData(), &db, short(dpb.size()),
                            dpb.constData()))
        throw ChybaFirebirdu(stav);
    if (isc_drop_database(stav, &db)) {
        // The message is built first, because the detach writes its own result into the same
        // status vector.
        const EChyba chyba = ChybaFirebirdu(stav);
        isc_detach_database(stav, &db);
        throw chyba;
    }
}
