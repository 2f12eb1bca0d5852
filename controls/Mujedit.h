// TMujEdit: single-line text entry in which Enter moves the focus on like Tab.
#pragma once

#include <QFlags>
#include <QLineEdit>

class TEnterDalsi;

class TMujEdit : public QLineEdit {
    Q_OBJECT

public:
    // Keys that behave like Tab. Only keyEnter acts; keyDownUp is kept for forms that set it.
    enum TKeyLikeTabItem { keyEnter = 0x1, keyDownUp = 0x2 };
    Q_DECLARE_FLAGS(TKeyLikeTab, TKeyLikeTabItem)
    Q_FLAG(TKeyLikeTab)
    Q_PROPERTY(TKeyLikeTab KeyLikeTab READ KeyLikeTab WRITE SetKeyLikeTab)

    explicit TMujEdit(QWidget* parent = nullptr);

    TKeyLikeTab KeyLikeTab() const { return FKeyLikeTab; }
    void SetKeyLikeTab(TKeyLikeTab Value);

private:
    TKeyLikeTab FKeyLikeTab{keyEnter};
    TEnterDalsi* m_enter; // Enter moves on after the line edit's own handling (returnPressed)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TMujEdit::TKeyLikeTab)
