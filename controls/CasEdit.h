// TCasEdit: masked entry of a time of day "h:mm" / "hh:mm" (one or two hour digits, two minute digits).
#pragma once

#include <QLineEdit>

class TCasEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TCasEdit(QWidget* parent = nullptr);

    // The entry with the colon and with every unfilled position as a blank: "  :  " when empty,
    // "10:30" when full. A one-digit hour stays where it was typed, so typing "8:05" gives "8 :05".
    QString Text() const;
    // Shows a text like "hh:mm"; blanks (or "_") mark unfilled positions, "" or "  :  " empties.
    void SetText(const QString& Hodnota);
};
