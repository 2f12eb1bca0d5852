// THtmlCombo: drop-down list that keeps a hidden value (an identifier or a code) beside each caption.
#pragma once

#include <QComboBox>
#include <QStringList>

class THtmlCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Values READ Values)
    Q_PROPERTY(QString Value READ Value)

public:
    explicit THtmlCombo(QWidget* parent = nullptr);

    // One value per item, same length and order as the items. Each value is kept as the item's
    // Qt::UserRole data, so removing or clearing items can never leave the two lists out of step.
    QStringList Values() const;
    // Value of the selected item; empty when nothing is selected.
    QString Value() const;

    // Appends the caption Item with its value; the selection does not change.
    void NaplnData(const QString& Item, const QString& value);
    // Selects the first item whose caption / value equals Hodnota (whole text, any letter case);
    // no match selects nothing (index -1). Neither fires the change signals.
    void NastavPrvek(const QString& Hodnota);
    void NastavPrvekzHodnoty(const QString& Hodnota);
    // Removes all items with their values, without firing the change signals.
    void Vymaz();

private:
    void VyberBezSignalu(int index);
};
