#include "EnterDalsi.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// QWidget::focusNextPrevChild is protected; a pointer to it named through a subclass is a pointer
// to the member of QWidget, so it calls the real (virtual) member of any widget.
struct TPristupFokusu : QWidget {
    using QWidget::focusNextPrevChild;
};

void PosunFokus(QWidget* prvek) {
    constexpr bool (QWidget::*dalsi)(bool) = &TPristupFokusu::focusNextPrevChild;
    (prvek->*dalsi)(true);
}

} // namespace

TEnterDalsi::TEnterDalsi(QWidget* prvek, TRezim rezim) : QObject(prvek), m_prvek(prvek), m_rezim(rezim) {}

TEnterDalsi* TEnterDalsi::Sleduj(QWidget* prvek, TRezim rezim) {
    auto* filtr = new TEnterDalsi(prvek, rezim);
    prvek->installEventFilter(filtr);
    return filtr;
}

bool TEnterDalsi::eventFilter(QObject* objekt, QEvent* udalost) {
    if (!m_zapnuto || objekt != m_prvek || udalost->type() != QEvent::KeyPress)
        return QObject::eventFilter(objekt, udalost);
    auto* klavesa = static_cast<QKeyEvent*>(udalost);
    if (klavesa->key() != Qt::Key_Return && klavesa->key() != Qt::Key_Enter)
        return false;
    if (m_rezim == TRezim::PoPrvku) {
        if (klavesa->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // The control's own handling, as if the filter were not there (event() is public on QObject).
        const QPointer<QWidget> prvek(m_prvek);
        static_cast<QObject*>(m_prvek)->event(udalost);
        if (!prvek)
            return true; // a slot of the control's own signal deleted it
    }
    PosunFokus(m_prvek);
    // Swallowed: Enter would otherwise go on to the window (a dialog's default button).
    klavesa->accept();
    return true;
}
