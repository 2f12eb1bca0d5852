#include "HlidaniCekani.h"

#include <QSqlDriver>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ibase.h>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace HlidaniCekani {

namespace {

using THodiny = std::chrono::steady_clock;

std::atomic<int> s_mez{VychoziMezSekundy * 1000};

// One thread for every guard: it sleeps until the earliest deadline (or until a guard with an
// earlier one is armed), so a statement costs a lock and no thread of its own.
class THlidac {
public:
    static THlidac& Instance() {
        static THlidac hlidac;
        return hlidac;
    }

    quint64 Zarad(isc_db_handle spojeni, THodiny::time_point termin) {
        std::lock_guard zamek(m_mutex);
        if (!m_vlakno.joinable())
            m_vlakno = std::thread([this] { Bez(); });
        const quint64 cislo = ++m_posledni;
        m_straze.emplace(cislo, TZaznam{spojeni, termin, false});
        // The thread wakes by itself at its deadline; a guard that ends sooner needs it earlier.
        if (!m_probuzeni || termin < *m_probuzeni)
            m_podminka.notify_one();
        return cislo;
    }

    // Removes the guard; true when its statement was cancelled. Under the lock, so after the
    // return no cancel for it can follow.
    bool Odeber(quint64 cislo) {
        std::lock_guard zamek(m_mutex);
        const auto it = m_straze.find(cislo);
        if (it == m_straze.end())
            return false;
        const bool zruseno = it->second.zruseno;
        m_straze.erase(it);
        return zruseno;
    }

private:
    struct TZaznam {
        isc_db_handle spojeni;
        THodiny::time_point termin;
        bool zruseno;
    };

    THlidac() = default;
    ~THlidac() {
        {
            std::lock_guard zamek(m_mutex);
            m_konec = true;
        }
        m_podminka.notify_one();
        if (m_vlakno.joinable())
            m_vlakno.join();
    }

    void Bez() {
        std::unique_lock zamek(m_mutex);
        while (!m_konec) {
            const auto ted = THodiny::now();
            std::optional<THodiny::time_point> nejblizsi;
            for (auto& [cislo, z] : m_straze) {
                if (z.zruseno)
                    continue;
                if (z.termin <= ted) {
                    ISC_STATUS_ARRAY stav;
                    fb_cancel_operation(stav, &z.spojeni, fb_cancel_raise);
                    z.zruseno = true;
                } else if (!nejblizsi || z.termin < *nejblizsi) {
                    nejblizsi = z.termin;
                }
            }
            m_probuzeni = nejblizsi;
            if (nejblizsi)
                m_podminka.wait_until(zamek, *nejblizsi);
            else
                m_podminka.wait(zamek);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_podminka;
    std::map<quint64, TZaznam> m_straze;
    quint64 m_posledni = 0;
    std::optional<THodiny::time_point> m_probuzeni; // when the thread wakes; none: when notified
    bool m_konec = false;
    std::thread m_vlakno;
};

} // namespace

void NastavMez(int milisekundy) {
    s_mez = milisekundy;
}

int Mez() {
    return s_mez;
}

TStraz::TStraz(const QSqlDriver* driver) : m_mez(s_mez) {
    if (m_mez <= 0 || !driver)
        return;
    const QVariant handle = driver->handle();
    if (handle.metaType() != QMetaType::fromType<isc_db_handle>())
        return;
    const isc_db_handle spojeni = *static_cast<const isc_db_handle*>(handle.constData());
    if (!spojeni)
        return;
    m_spojeni = spojeni;
    m_cislo = THlidac::Instance().Zarad(spojeni, THodiny::now() + std::chrono::milliseconds(m_mez));
}

TStraz::~TStraz() {
    Ukonci();
}

bool TStraz::Ukonci() {
    if (m_cislo) {
        m_vyprselo = THlidac::Instance().Odeber(m_cislo);
        m_cislo = 0;
        if (m_vyprselo) {
            // A cancel the statement did not see stays pending on the connection: disabling
            // cancels drops it, enabling them again restores the normal state.
            isc_db_handle spojeni = static_cast<isc_db_handle>(m_spojeni);
            ISC_STATUS_ARRAY stav;
            fb_cancel_operation(stav, &spojeni, fb_cancel_disable);
            fb_cancel_operation(stav, &spojeni, fb_cancel_enable);
        }
    }
    return m_vyprselo;
}

} // namespace HlidaniCekani
