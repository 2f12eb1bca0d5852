// Run-time libraries of the program: where they live and how their exports are found.
#pragma once

#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// A QString handed to a library export as UTF-16 (valid while the QString lives).
inline const char16_t* U16(const QString& s) {
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// AppDir + "../Dlls/" + the platform's file name of the library `jmeno` (libjmeno.so, jmeno.dll).
QString CestaKnihovny(const QString& appDir, const QString& jmeno);

// Binds the export `jmeno` of the loaded `knihovna` to `funkce`; a missing export is named in
// `chybejici`.
template <class F>
void NavazFunkci(QLibrary& knihovna, F& funkce, const char* jmeno, QStringList& chybejici) {
    funkce = reinterpret_cast<F>(knihovna.resolve(jmeno));
    if (!funkce)
        chybejici << QLatin1String(jmeno);
}
// Unloads a library bound for the program's run and lets it go; false with the loader's `chyba`
// when it refuses to unload.
bool UvolniKnihovnu(std::unique_ptr<QLibrary>& knihovna, QString& chyba);

// A library loaded for one command and unloaded when the command ends, also on failure.
class TDocasnaKnihovna {
public:
    explicit TDocasnaKnihovna(const QString& cesta) : m_cesta(cesta), m_lib(cesta) {}
    ~TDocasnaKnihovna() { Uvolni(); }
    TDocasnaKnihovna(const TDocasnaKnihovna&) = delete;
    TDocasnaKnihovna& operator=(const TDocasnaKnihovna&) = delete;

    bool Nacti() { return m_lib.load(); }
    // Loads only when the file itself is there; no other name or folder is tried.
    bool NactiExistujici() { return QFileInfo::exists(m_cesta) && Nacti(); }
    template <class F> F Funkce(const char* jmeno) { return reinterpret_cast<F>(m_lib.resolve(jmeno)); }
    void Uvolni() {
        if (m_lib.isLoaded())
            m_lib.unload();
    }

private:
    QString m_cesta;
    QLibrary m_lib;
};

// newcheck, loaded for one command from the program's Dlls/ (only when its file is there). Each
// call gives nothing when the export is missing, else whether the library reported success.
class TNewcheck {
public:
    explicit TNewcheck(const QString& appDir);
    bool Nacti() { return m_lib.NactiExistujici(); }
    void Uvolni() { m_lib.Uvolni(); }

    std::optional<bool> VratVerzi(const QString& produkt, int& nejnovejsi);
    std::optional<bool> ZobrazUpdateFormOdVerze(const QString& produkt, int bezici);
    std::optional<bool> NastaveniKontroly(void* vlastnik, const QString& produkt);

private:
    TDocasnaKnihovna m_lib;
};
