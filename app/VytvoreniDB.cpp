/*
 * Creates and drops a Firebird database file through the engine's C interface, with no Qt
 * connection. Both operations report a failure as an EChyba built from the engine's status vector.
 */
#include "VytvoreniDB.h"
#include "Chyba.h"

#include <ibase.h>
#include <utility>

// Doubles each apostrophe inside the quotes, so that O'Brien gives 'O''Brien' and the literal does
// not end early.
QString SqlRetezec(const QString& text) {
    QString vnitrek = text;
    vnitrek.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + vnitrek + QLatin1Char('\'');
}

namespace {

EChyba ChybaFirebirdu(const ISC_STATUS* stav) {
    QString text;
    char radek[512];
    // fb_interpret moves this pointer on by one message a call; `stav` stays at the start for
    // isc_sqlcode.
    const ISC_STATUS* s = stav;
    while (fb_interpret(radek, sizeof radek, &s) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::fromUtf8(radek);
    }
    return EChyba(text.isEmpty() ? QStringLiteral("Databázi se nepodařilo vytvořit.") : text,
                  int(isc_sqlcode(stav)));
}

} // namespace

void VytvorSouborDatabaze(const QString& cesta, const QString& uzivatel, const QString& heslo) {
    const QString prikaz = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 4096 "
                                          "DEFAULT CHARACTER SET WIN1250 COLLATION WIN1250")
                               .arg(SqlRetezec(cesta), SqlRetezec(uzivatel), SqlRetezec(heslo));
    const QByteArray text = prikaz.toUtf8();
    ISC_STATUS_ARRAY stav;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(stav, &db, &tr, 0, text.constData(), SQL_DIALECT_V6, nullptr))
        throw ChybaFirebirdu(stav);
    // The statement leaves the new database attached through `db`; detaching lets go of the file.
    isc_detach_database(stav, &db);
}

void SmazDatabazi(const QString& cesta, const QString& uzivatel, const QString& heslo) {
    // After the version byte each parameter is a tag, one length byte and its data, hence the cut
    // at 255 bytes.
    QByteArray dpb(1, char(isc_dpb_version1));
    for (const auto& [znacka, hodnota] :
         {std::pair{isc_dpb_user_name, uzivatel.toUtf8()}, std::pair{isc_dpb_password, heslo.toUtf8()}}) {
        dpb += char(znacka);
        dpb += char(qMin(hodnota.size(), qsizetype(255)));
        dpb += hodnota.left(255);
    }
    const QByteArray soubor = cesta.toUtf8();
    ISC_STATUS_ARRAY stav;
    isc_db_handle db = 0;
    if (isc_attach_database(stav, short(soubor.size()), soubor.constData(), &db, short(dpb.size()),
                            dpb.constData()))
        throw ChybaFirebirdu(stav);
    if (isc_drop_database(stav, &db)) {
        // Read first, because the detach below overwrites `stav`.
        const EChyba chyba = ChybaFirebirdu(stav);
        isc_detach_database(stav, &db);
        throw chyba;
    }
}
