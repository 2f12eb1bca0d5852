// TDateEdit: masked date entry "dd.mm.yyyy" that may be left empty, with a calendar pop-up.
#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

class TDateEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText NOTIFY textChanged)
    Q_PROPERTY(QDate Date READ Date WRITE SetDate NOTIFY dateChanged)

public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // The entry with the points and every unfilled position as a blank: "  .  .    " when empty
    // (".  ." once trimmed), "05.03.2015" when full.
    QString Text() const;
    // Shows a text like "dd.mm.yyyy"; blanks (or "_") mark unfilled positions, "" empties.
    void SetText(const QString& Hodnota);

    // The date of the entry; a null QDate when the entry is empty or no existing day. A day or
    // month typed with one digit counts ("1 .4 .2015"); a year of one or two digits is the year
    // ending so within 50 years back and 49 ahead of the current one ("01.04.15" in 2026: 2015).
    QDate Date() const;
    // Shows the date as "dd.mm.yyyy"; a null (or four-digit-less) date empties the entry.
    void SetDate(const QDate& Datum);

    QLineEdit* Editor() const { return meText; }
    QToolButton* Tlacitko() const { return btnKalendar; }
    // The pop-up; it exists from construction and is shown by the button.
    QCalendarWidget* Kalendar() const { return calKalendar; }

    // Parses a text of the form above; the null QDate when it is no existing day.
    static QDate PrevedText(const QString& Text);

signals:
    void textChanged(const QString& Text);
    // Emitted when Date() changes, including to and from the null date.
    void dateChanged(const QDate& Datum);

private:
    void btnKalendarClick();
    void calKalendarVyber(const QDate& Datum);
    void meTextChange();

    QLineEdit* meText;
    QToolButton* btnKalendar;
    QCalendarWidget* calKalendar;
    QDate FPosledniDatum;
};
