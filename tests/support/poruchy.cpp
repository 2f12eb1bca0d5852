// Fault injection for tests: preloaded into a test program (LD_PRELOAD), it makes chosen calls of
// the C library fail with a chosen error number while the path they work on contains a given
// text. A test sets faults through the exports below (found with dlsym): each added fault holds
// until cleared; without one every call goes straight through.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct TPorucha {
    std::string funkce;
    std::string cast;
    int chyba = 0;
    int zbyva = 0; // calls still to fail; -1 every one
};

std::mutex g_zamek;
std::vector<TPorucha> g_poruchy; // each set fault, until cleared
std::atomic<bool> g_aktivni{false};
std::atomic<int> g_zasahu{0};

template <class F> F Puvodni(const char* jmeno) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, jmeno));
}

std::string CestaDeskriptoru(int fd) {
    char odkaz[64];
    std::snprintf(odkaz, sizeof odkaz, "/proc/self/fd/%d", fd);
    char cesta[4096];
    const ssize_t n = readlink(odkaz, cesta, sizeof cesta - 1);
    return n > 0 ? std::string(cesta, size_t(n)) : std::string();
}

// Whether this call of `funkce` on `cesta` (or `cesta2`) is to fail; sets errno when it is.
bool Selze(const char* funkce, const char* cesta, const char* cesta2 = nullptr) {
    if (!g_aktivni.load())
        return false;
    std::lock_guard<std::mutex> zamek(g_zamek);
    for (TPorucha& porucha : g_poruchy) {
        // A text ending in "$" matches the end of the path only (a folder, not the files in it).
        const auto obsahuje = [&porucha](const char* c) {
            if (!c)
                return false;
            const std::string& cast = porucha.cast;
            if (!cast.empty() && cast.back() == '$') {
                const size_t delka = cast.size() - 1;
                const size_t n = std::strlen(c);
                return n >= delka && std::strncmp(c + n - delka, cast.c_str(), delka) == 0;
            }
            return std::strstr(c, cast.c_str()) != nullptr;
        };
        if (porucha.zbyva == 0 || porucha.funkce != funkce || (!obsahuje(cesta) && !obsahuje(cesta2)))
            continue;
        if (porucha.zbyva > 0)
            --porucha.zbyva;
        ++g_zasahu;
        errno = porucha.chyba;
        return true;
    }
    return false;
}

bool SelzeDeskriptor(const char* funkce, int fd) {
    if (!g_aktivni.load())
        return false;
    const std::string cesta = CestaDeskriptoru(fd);
    return Selze(funkce, cesta.c_str());
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void PoruchaNastav(const char* funkce, const char* cast, int chyba,
                                                          int pocet) {
    std::lock_guard<std::mutex> zamek(g_zamek);
    if (g_poruchy.empty())
        g_zasahu = 0;
    g_poruchy.push_back({funkce, cast, chyba, pocet});
    g_aktivni.store(true);
}

__attribute__((visibility("default"))) void PoruchaZrus() {
    std::lock_guard<std::mutex> zamek(g_zamek);
    g_poruchy.clear();
    g_aktivni.store(false);
}

__attribute__((visibility("default"))) int PoruchaZasahu() {
    return g_zasahu.load();
}

__attribute__((visibility("default"))) int rename(const char* z, const char* na) {
    if (Selze("rename", z, na))
        return -1;
    static const auto puvodni = Puvodni<int (*)(const char*, const char*)>("rename");
    return puvodni(z, na);
}

__attribute__((visibility("default"))) int renameat(int dz, const char* z, int dna, const char* na) {
    if (Selze("rename", z, na))
        return -1;
    static const auto puvodni = Puvodni<int (*)(int, const char*, int, const char*)>("renameat");
    return puvodni(dz, z, dna, na);
}

__attribute__((visibility("default"))) int renameat2(int dz, const char* z, int dna, const char* na,
                                                     unsigned int priznaky) {
    if (Selze("rename", z, na))
        return -1;
    static const auto puvodni =
        Puvodni<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return puvodni(dz, z, dna, na, priznaky);
}

__attribute__((visibility("default"))) int unlink(const char* cesta) {
    if (Selze("unlink", cesta))
        return -1;
    static const auto puvodni = Puvodni<int (*)(const char*)>("unlink");
    return puvodni(cesta);
}

__attribute__((visibility("default"))) int remove(const char* cesta) {
    if (Selze("unlink", cesta))
        return -1;
    static const auto puvodni = Puvodni<int (*)(const char*)>("remove");
    return puvodni(cesta);
}

__attribute__((visibility("default"))) int fsync(int fd) {
    if (SelzeDeskriptor("fsync", fd))
        return -1;
    static const auto puvodni = Puvodni<int (*)(int)>("fsync");
    return puvodni(fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd) {
    if (SelzeDeskriptor("fsync", fd))
        return -1;
    static const auto puvodni = Puvodni<int (*)(int)>("fdatasync");
    return puvodni(fd);
}

// Writes: the system's write and the C library's fwrite (libzip writes its archives through it).
__attribute__((visibility("default"))) ssize_t write(int fd, const void* data, size_t delka) {
    if (SelzeDeskriptor("write", fd))
        return -1;
    static const auto puvodni = Puvodni<ssize_t (*)(int, const void*, size_t)>("write");
    return puvodni(fd, data, delka);
}

__attribute__((visibility("default"))) size_t fwrite(const void* data, size_t velikost, size_t pocet,
                                                     FILE* proud) {
    if (SelzeDeskriptor("write", fileno(proud)))
        return 0;
    static const auto puvodni = Puvodni<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    return puvodni(data, velikost, pocet, proud);
}

// A failing close still closes the descriptor, as the system's does.
__attribute__((visibility("default"))) int close(int fd) {
    static const auto puvodni = Puvodni<int (*)(int)>("close");
    if (SelzeDeskriptor("close", fd)) {
        const int chyba = errno;
        puvodni(fd);
        errno = chyba;
        return -1;
    }
    return puvodni(fd);
}

} // extern "C"
