// Where a command runs, it catches: a handler bound through Prikaz::Pripoj (or run through
// Prikaz::Spust) reports any error that it did not handle itself in the program's plain message
// box and returns, so no exception leaves a slot into Qt's event loop (where Qt leaves it
// undefined). The application's notify() stays as a last guard only.
#pragma once

#include "Aplikace.h"

#include <QAction>
#include <QObject>
#include <exception>
#include <utility>

namespace Prikaz {

// Runs `prikaz`; an error escaping it is shown (TAplikace::ZobrazChybu). False then.
template <typename F> bool Spust(F&& prikaz) {
    try {
        std::forward<F>(prikaz)();
        return true;
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    } catch (...) {
        TAplikace::ZobrazChybu(std::runtime_error("Neznámá chyba."));
    }
    return false;
}

// Binds the command `akce` to the handler `obsluha` of `prijemce` (a member without parameters),
// run through Spust. Gives the connection.
template <typename T> QMetaObject::Connection Pripoj(QAction* akce, T* prijemce, void (T::*obsluha)()) {
    return QObject::connect(akce, &QAction::triggered, prijemce,
                            [prijemce, obsluha] { Spust([&] { (prijemce->*obsluha)(); }); });
}

} // namespace Prikaz
