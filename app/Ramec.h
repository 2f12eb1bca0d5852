// What windows opened inside the program's frame may ask of it: the frame window (owner of
// messages and dialogs), the MDI area, adding a child window and the frame's shared commands.
// The main window provides it; code below it never includes the main window itself.
#pragma once

#include <QString>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

class IRamec {
public:
    virtual ~IRamec() = default;
    virtual QWidget* OknoRamce() = 0;
    virtual QMdiArea* MdiArea() const = 0;
    // Puts `form` into a new MDI child that frees itself (and the form) when closed.
    virtual QMdiSubWindow* PridejOkno(QWidget* form) = 0;
    // A command of the frame by its objectName, e.g. "actGraf_V_Okne"; null when there is none.
    virtual QAction* Akce(const QString& jmeno) const = 0;
};

// The frame of the running program; null before it exists and after it is gone.
IRamec* Ramec();
void NastavRamec(IRamec* ramec);
// The frame's window, or null without a frame.
QWidget* OknoRamce();
