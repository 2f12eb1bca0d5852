// Small helpers of the run-time libraries' exports: texts handed over by the program, and whether
// the library may show a window.
#pragma once

#include <QApplication>
#include <QString>
#include <QThread>

namespace DllPomocne {

// A text handed over by the program; a null pointer is the empty text.
inline QString Text(const char16_t* s) {
    return s ? QString::fromUtf16(s) : QString();
}

// Widgets need the program's QApplication and its thread.
inline bool LzeZobrazit() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

} // namespace DllPomocne
