// TEnterDalsi: Enter (Return or the keypad's Enter) on a watched control moves the focus on like
// Tab, wrapping round at the end of the window's focus chain.
#pragma once

#include <QObject>

class QWidget;

class TEnterDalsi : public QObject {
    Q_OBJECT

public:
    enum class TRezim {
        // The control never sees Enter, with whatever modifiers: the focus moves instead (choice
        // lists and check boxes, where Enter would otherwise reach the dialog's buttons).
        Misto,
        // Plain Enter first does what it does in the control (a line edit's returnPressed and
        // editingFinished), then the focus moves and the key goes no further. Ctrl/Alt/Meta+Enter
        // are other keystrokes and stay the control's.
        PoPrvku,
    };

    // Installs the filter on `prvek`, which owns it.
    static TEnterDalsi* Sleduj(QWidget* prvek, TRezim rezim = TRezim::Misto);

    // A switched-off filter lets every key through.
    bool Zapnuto() const { return m_zapnuto; }
    void Zapni(bool zapnuto) { m_zapnuto = zapnuto; }

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    TEnterDalsi(QWidget* prvek, TRezim rezim);

    QWidget* m_prvek;
    TRezim m_rezim;
    bool m_zapnuto = true;
};
