#include "Registrace.h"

namespace Registrace {

namespace {
// A lock on the row, without changing it: the engine keeps it to the end of the transaction.
const QString Zamek =
    QStringLiteral("UPDATE verze SET verze = verze WHERE id_verze = (SELECT min(id_verze) FROM verze)");

// The lock was taken by a transaction that committed after this one began: this transaction's
// snapshot would not see what that one stored.
bool Predbehnuto(const EChyba& chyba) {
    return chyba.Zprava().contains(QLatin1String("update conflicts with concurrent update"),
                                   Qt::CaseInsensitive);
}
} // namespace

int NajdiShodu(TDotaz& dotaz, const QString& kontrola, const TParametryDotazu& parametry) {
    dotaz.Zavri();
    dotaz.Nastav({kontrola}, parametry);
    dotaz.Otevri();
    const int id = dotaz.Eof() ? -1 : dotaz.Pole(QStringLiteral("id")).toInt();
    dotaz.Zavri();
    return id;
}

void ProvedUlozeni(TDotaz& dotaz, const std::function<bool()>& ulozeni) {
    constexpr int Pokusu = 5;
    for (int pokus = 1;; ++pokus) {
        bool zamceno = false;
        try {
            dotaz.Zavri();
            dotaz.Nastav({Zamek}, {});
            dotaz.Proved();
            zamceno = true;
            if (ulozeni())
                Databaze::Commit();
            else
                Databaze::Rollback();
            return;
        } catch (const EChyba& chyba) {
            dotaz.Zavri();
            Databaze::Rollback();
            if (zamceno || pokus == Pokusu || !Predbehnuto(chyba))
                throw;
        }
    }
}

} // namespace Registrace
