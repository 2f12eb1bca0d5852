/*
 * Keeps one program-wide frame pointer, which it neither creates nor deletes.
 */
#include "Ramec.h"

namespace {
IRamec* g_ramec = nullptr;
}

IRamec* Ramec() {
    return g_ramec;
}

void NastavRamec(IRamec* ramec) {
    g_ramec = ramec;
}

QWidget* OknoRamce() {
    return g_ramec ? g_ramec->OknoRamce() : nullptr;
}
