// A cursor shown while a piece of work runs; the previous one comes back on every path.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>

class TCekaciKurzor {
public:
    // Over the window `okno`; with a null `okno` over the whole application.
    explicit TCekaciKurzor(QWidget* okno, Qt::CursorShape tvar = Qt::WaitCursor);
    ~TCekaciKurzor();
    TCekaciKurzor(const TCekaciKurzor&) = delete;
    TCekaciKurzor& operator=(const TCekaciKurzor&) = delete;

private:
    bool m_aplikace;
    QPointer<QWidget> m_okno;
    bool m_melVlastni = false;
    QCursor m_puvodni;
};
