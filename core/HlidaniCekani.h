// A bound on how long one data-changing statement may run. The Qt driver begins its transactions
// with the engine's defaults, which wait without end for a row another connection has changed and
// not committed yet, and it takes no transaction parameters (no lock timeout). A statement still
// running when its bound passes is cancelled through the engine (fb_cancel_operation) from a
// watcher thread: it fails, its transaction stays usable for the rollback.
#pragma once

#include <QtGlobal>

class QSqlDriver;

namespace HlidaniCekani {

inline constexpr int VychoziMezSekundy = 10;

// The bound in milliseconds for the statements guarded from now on; 0 or less: no bound.
void NastavMez(int milisekundy);
int Mez();

// Guards the statement that runs on `driver`'s connection while the object lives (an engine
// connection only; another driver, or no bound set, guards nothing).
class TStraz {
public:
    explicit TStraz(const QSqlDriver* driver);
    ~TStraz();
    TStraz(const TStraz&) = delete;
    TStraz& operator=(const TStraz&) = delete;

    // Ends the guard (the statement has returned): true when the bound had passed and the
    // statement was cancelled. A cancel that came too late to stop the statement is withdrawn, so
    // it cannot stop the connection's next statement.
    bool Ukonci();
    // The bound this guard used, in milliseconds.
    int MezStraze() const { return m_mez; }

private:
    quint64 m_cislo = 0; // 0: nothing armed
    int m_mez = 0;
    bool m_vyprselo = false;
    quint64 m_spojeni = 0;
};

} // namespace HlidaniCekani
