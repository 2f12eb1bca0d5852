#include "SdileneDotazy.h"

TSdileneDotazy& Dotazy() {
    static TSdileneDotazy dotazy;
    // Closed whenever the connection closes (before a backup or restore touches the file).
    static const bool zavirane = (Databaze::PriOdpojeni([] { dotazy.ZavriVse(); }), true);
    Q_UNUSED(zavirane);
    return dotazy;
}

int TSdileneDotazy::LastID(const QString& Generator) {
    // Increment 0 reads the generator without advancing it: the identifier handed out last.
    QLastID.Zavri();
    QLastID.SQL.clear();
    QLastID.VymazParametry();
    QLastID.SQL << QStringLiteral("SELECT GEN_ID(%1, 0) as ID FROM RDB$DATABASE").arg(Generator);
    QLastID.Otevri();
    int id = -1;
    try {
        id = QLastID.Pole(QStringLiteral("id")).toInt();
    } catch (...) {
        QLastID.Zavri();
        throw;
    }
    QLastID.Zavri();
    return id;
}

void TSdileneDotazy::ZavriVse() {
    QLastID.Zavri();
    QPom1.Zavri();
    QInsUpd1.Zavri();
    QDelete1.Zavri();
}
