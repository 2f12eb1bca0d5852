// Ending the program when the system asks: SIGTERM (logout, shutdown), SIGINT (Ctrl+C) and
// SIGHUP (the terminal gone). The handlers only note the request and wake the main thread through
// a pipe; the main window then closes through its normal shutdown. The database engine's own
// answer to these signals (shutting itself down under the running program) is refused.
#pragma once

#include <QObject>

namespace Ukonceni {

// Emits Pozadavek in the main thread for every termination signal that arrives.
class TOznamovatel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void Pozadavek(int signal);
};

// Installs the handlers and refuses the engine's shutdown on a signal; in the main thread, with
// the application object made. Once per process: later calls give the same object. nullptr where
// the platform has no such signals.
TOznamovatel* Instaluj();
// The object made by Instaluj(), or nullptr before.
TOznamovatel* Oznamovatel();

// True once a termination signal has arrived (noted in the handler itself), so that work running
// without the event loop, such as an import, stops between its steps.
bool Pozadovano();
// Forgets a request that has been dealt with.
void ZapomenPozadavek();

} // namespace Ukonceni
