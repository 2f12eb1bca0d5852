#include "HtmlCombo.h"

#include <QSignalBlocker>

THtmlCombo::THtmlCombo(QWidget* parent) : QComboBox(parent) {
    // Drop-down list only; item order must follow the order of NaplnData.
    setEditable(false);
}

QStringList THtmlCombo::Values() const {
    QStringList hodnoty;
    hodnoty.reserve(count());
    for (int i = 0; i < count(); ++i)
        hodnoty.append(itemData(i, Qt::UserRole).toString());
    return hodnoty;
}

QString THtmlCombo::Value() const {
    const int i = currentIndex();
    return i >= 0 ? itemData(i, Qt::UserRole).toString() : QString();
}

void THtmlCombo::NaplnData(const QString& Item, const QString& value) {
    // QComboBox selects the first item put into an empty list; filling here leaves the selection
    // alone, the form chooses the entry itself.
    const int vybrany = currentIndex();
    const QSignalBlocker blokace(this);
    addItem(Item, value);
    if (currentIndex() != vybrany)
        setCurrentIndex(vybrany);
}

void THtmlCombo::NastavPrvek(const QString& Hodnota) {
    int nalezeno = -1;
    for (int i = 0; i < count() && nalezeno < 0; ++i)
        if (itemText(i).compare(Hodnota, Qt::CaseInsensitive) == 0)
            nalezeno = i;
    VyberBezSignalu(nalezeno);
}

void THtmlCombo::NastavPrvekzHodnoty(const QString& Hodnota) {
    int nalezeno = -1;
    for (int i = 0; i < count() && nalezeno < 0; ++i)
        if (itemData(i, Qt::UserRole).toString().compare(Hodnota, Qt::CaseInsensitive) == 0)
            nalezeno = i;
    VyberBezSignalu(nalezeno);
}

void THtmlCombo::Vymaz() {
    const QSignalBlocker blokace(this);
    clear();
}

void THtmlCombo::VyberBezSignalu(int index) {
    const QSignalBlocker blokace(this);
    setCurrentIndex(index);
}
