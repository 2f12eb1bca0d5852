// Faults of file operations for tests, injected by the library poruchy that CTest preloads into
// the test program (LD_PRELOAD). While a TPorucha lives, the chosen calls of the C library
// ("rename", "unlink", "fsync", "close", "write" for write and fwrite) on a path that contains the given text
// fail with the given error number; a text ending in "$" must end the path. Several may live at once; the
// first one to go clears them all.
#pragma once

#include <QtGlobal>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define KALMEDO_PORUCHY 1
#endif

namespace TestPomoc {

class TPorucha {
public:
    // Whether the library is preloaded (a test without it is skipped).
    static bool Dostupna() { return Nastav() && Zrus() && Zasahu(); }

    // `pocet` calls fail (-1: every one while the object lives).
    TPorucha(const char* funkce, const char* castCesty, int chyba, int pocet = 1) {
        if (Dostupna())
            Nastav()(funkce, castCesty, chyba, pocet);
    }
    ~TPorucha() {
        if (Dostupna())
            Zrus()();
    }
    TPorucha(const TPorucha&) = delete;
    TPorucha& operator=(const TPorucha&) = delete;

    // How many calls have failed so far (by any fault set since none was left).
    int Zasahy() const { return Dostupna() ? Zasahu()() : 0; }

private:
    using TNastav = void (*)(const char*, const char*, int, int);
    using TZrus = void (*)();
    using TZasahu = int (*)();
    static void* Funkce(const char* jmeno) {
#ifdef KALMEDO_PORUCHY
        return dlsym(RTLD_DEFAULT, jmeno);
#else
        Q_UNUSED(jmeno);
        return nullptr;
#endif
    }
    static TNastav Nastav() {
        return reinterpret_cast<TNastav>(Funkce("PoruchaNastav"));
    }
    static TZrus Zrus() {
        return reinterpret_cast<TZrus>(Funkce("PoruchaZrus"));
    }
    static TZasahu Zasahu() {
        return reinterpret_cast<TZasahu>(Funkce("PoruchaZasahu"));
    }
};

} // namespace TestPomoc
