/*
 * Reads and writes the settings through functions looked up in a library at run time. One shared
 * binding holds the library and its function pointers: Nacti fills it, Uvolni empties it, and
 * every read or write first tests the pointer it needs. Calls before Nacti or after Uvolni
 * therefore fail quietly, with nullopt or false.
 */
#include "Nastaveni.h"

#include "DllRozhrani.h"
#include "Knihovny.h"

#include <QLibrary>
#include <memory>

namespace Nastaveni {

namespace {

// A null pointer means that the function is not bound. The others are valid only as long as the
// library stays loaded.
struct TVazba {
    std::unique_ptr<QLibrary> knihovna;
    TRegistryCtiDatum ctiDatum = nullptr;
    TRegistryZapisDatum zapisDatum = nullptr;
    TRegistryCtiRetezec ctiRetezec = nullptr;
    TRegistryZapisRetezec zapisRetezec = nullptr;
    TRegistryCtiInteger ctiInteger = nullptr;
    TRegistryZapisInteger zapisInteger = nullptr;
    TRegistryCtiBoolean ctiBoolean = nullptr;
    TRegistryZapisBoolean zapisBoolean = nullptr;
};

TVazba& Vazba() {
    static TVazba vazba;
    return vazba;
}

} // namespace

bool Nacti(const QString& cesta, QStringList& chybejici) {
    QString chyba;
    // An earlier binding goes first, so no pointer into the former library survives; an error from
    // this release is not reported.
    Uvolni(chyba);
    TVazba& v = Vazba();
    v.knihovna = std::make_unique<QLibrary>(cesta);
    if (!v.knihovna->load()) {
        v.knihovna.reset();
        return false;
    }
    QLibrary& k = *v.knihovna;
    // A missing export does not make the result false, so the caller has to look into `chybejici`
    // as well.
    NavazFunkci(k, v.ctiDatum, "RegistryCtiDatum", chybejici);
    NavazFunkci(k, v.zapisDatum, "RegistryZapisDatum", chybejici);
    NavazFunkci(k, v.ctiRetezec, "RegistryCtiRetezec", chybejici);
    NavazFunkci(k, v.zapisRetezec, "RegistryZapisRetezec", chybejici);
    NavazFunkci(k, v.ctiInteger, "RegistryCtiInteger", chybejici);
    NavazFunkci(k, v.zapisInteger, "RegistryZapisInteger", chybejici);
    NavazFunkci(k, v.ctiBoolean, "RegistryCtiBoolean", chybejici);
    NavazFunkci(k, v.zapisBoolean, "RegistryZapisBoolean", chybejici);
    return true;
}

bool Uvolni(QString& chyba) {
    TVazba& v = Vazba();
    // The library is taken out and all pointers are cleared before it is unloaded, so no later
    // call can jump into code that is gone. They stay cleared even if unloading fails.
    std::unique_ptr<QLibrary> knihovna = std::move(v.knihovna);
    v = TVazba();
    return UvolniKnihovnu(knihovna, chyba);
}

bool JeNacteno() {
    return Vazba().ctiRetezec != nullptr;
}

std::optional<QString> CtiRetezec(const QString& jmeno) {
    const char16_t* hodnota = nullptr;
    // Success with a null text counts as a missing setting.
    if (!Vazba().ctiRetezec || !Vazba().ctiRetezec(U16(Klic), U16(jmeno), &hodnota) || !hodnota)
        return std::nullopt;
    // Copies the text at once, so nothing here keeps the library's pointer.
    return QString::fromUtf16(hodnota);
}

std::optional<double> CtiDatum(const QString& jmeno) {
    double hodnota = 0;
    if (!Vazba().ctiDatum || !Vazba().ctiDatum(U16(Klic), U16(jmeno), &hodnota))
        return std::nullopt;
    return hodnota;
}

std::optional<int> CtiInteger(const QString& jmeno) {
    int32_t hodnota = 0;
    if (!Vazba().ctiInteger || !Vazba().ctiInteger(U16(Klic), U16(jmeno), &hodnota))
        return std::nullopt;
    return hodnota;
}

std::optional<bool> CtiBoolean(const QString& jmeno) {
    uint8_t hodnota = 0;
    if (!Vazba().ctiBoolean || !Vazba().ctiBoolean(U16(Klic), U16(jmeno), &hodnota))
        return std::nullopt;
    // Any non-zero byte is true, so 2 reads as true as well.
    return hodnota != 0;
}

// A setting stored as empty text is returned empty; `vychozi` stands in only for a missing one.
QString Retezec(const QString& jmeno, const QString& vychozi) {
    return CtiRetezec(jmeno).value_or(vychozi);
}

// False means either that the function is not bound or that the library reported failure; the
// caller cannot tell which.
bool ZapisRetezec(const QString& jmeno, const QString& hodnota) {
    return Vazba().zapisRetezec && Vazba().zapisRetezec(U16(Klic), U16(jmeno), U16(hodnota));
}

bool ZapisDatum(const QString& jmeno, double dny) {
    return Vazba().zapisDatum && Vazba().zapisDatum(U16(Klic), U16(jmeno), dny);
}

bool ZapisDatum(const QString& jmeno, const QDate& datum) {
    // Gives whole days without a time of day: 1 January 1900 is stored as 2.
    return ZapisDatum(jmeno, double(datum.toJulianDay() - KALMEDO_DATUM_NULA_JD));
}

bool ZapisInteger(const QString& jmeno, int hodnota) {
    return Vazba().zapisInteger && Vazba().zapisInteger(U16(Klic), U16(jmeno), hodnota);
}

bool ZapisBoolean(const QString& jmeno, bool hodnota) {
    return Vazba().zapisBoolean && Vazba().zapisBoolean(U16(Klic), U16(jmeno), hodnota ? 1 : 0);
}

} // namespace Nastaveni
