/*
 * Swaps the cursor in the constructor and puts the old one back in the destructor.
 */
#include "Kurzor.h"

#include <QApplication>

TCekaciKurzor::TCekaciKurzor(QWidget* okno, Qt::CursorShape tvar) : m_aplikace(!okno), m_okno(okno) {
    if (m_aplikace) {
        QApplication::setOverrideCursor(tvar);
        return;
    }
    // Remembered because a window without a cursor of its own must go back to inheriting its
    // parent's.
    m_melVlastni = okno->testAttribute(Qt::WA_SetCursor);
    m_puvodni = okno->cursor();
    okno->setCursor(tvar);
}

TCekaciKurzor::~TCekaciKurzor() {
    if (m_aplikace) {
        // A message shown meanwhile may already have restored the normal cursor.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        return;
    }
    // Null when the window was destroyed in the meantime.
    if (!m_okno)
        return;
    if (m_melVlastni)
        m_okno->setCursor(m_puvodni);
    else
        m_okno->unsetCursor();
}
