#include "Ukonceni.h"

#include <QCoreApplication>

#include <csignal>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>
#endif

namespace Ukonceni {

namespace {

volatile std::sig_atomic_t g_pozadavek = 0;
TOznamovatel* g_oznamovatel = nullptr;

#ifdef Q_OS_UNIX
int g_roura[2] = {-1, -1};

// Only what is safe inside a signal handler: note the signal, wake the main thread.
void Obsluha(int signal) {
    const int ulozene = errno;
    g_pozadavek = signal;
    const char bajt = char(signal);
    [[maybe_unused]] const ssize_t zapsano = ::write(g_roura[1], &bajt, 1);
    errno = ulozene;
}

// The engine asks before it shuts down. On a signal it would shut down under the running program
// (every later statement failing); the program ends itself instead, closing its connection first.
int PotvrzeniVypnuti(const int duvod, const int, void*) {
    return duvod == fb_shutrsn_signal ? 1 : 0;
}
#endif

} // namespace

TOznamovatel* Instaluj() {
#ifdef Q_OS_UNIX
    if (g_oznamovatel)
        return g_oznamovatel;
    if (::pipe2(g_roura, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;

    ISC_STATUS_ARRAY stav;
    fb_shutdown_callback(stav, PotvrzeniVypnuti, fb_shut_confirmation, nullptr);

    g_oznamovatel = new TOznamovatel(QCoreApplication::instance());
    auto* notifikator = new QSocketNotifier(g_roura[0], QSocketNotifier::Read, g_oznamovatel);
    QObject::connect(notifikator, &QSocketNotifier::activated, g_oznamovatel, [] {
        char bajty[16];
        ssize_t precteno;
        while ((precteno = ::read(g_roura[0], bajty, sizeof bajty)) > 0)
            for (ssize_t i = 0; i < precteno; ++i)
                emit g_oznamovatel->Pozadavek(int(bajty[i]));
    });

    struct sigaction akce = {};
    akce.sa_handler = Obsluha;
    akce.sa_flags = SA_RESTART;
    sigemptyset(&akce.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&akce.sa_mask, signal);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &akce, nullptr);
    return g_oznamovatel;
#else
    return nullptr;
#endif
}

TOznamovatel* Oznamovatel() {
    return g_oznamovatel;
}

bool Pozadovano() {
    return g_pozadavek != 0;
}

void ZapomenPozadavek() {
    g_pozadavek = 0;
}

} // namespace Ukonceni
