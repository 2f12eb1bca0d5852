#include "HtmlCombo.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// What assistive technologies see of the list: a combo box named by its label (Qt's own combo box
// on Linux gives its current entry as the name), whose value is the current entry and whose one
// child is the pop-up list. The current entry is also its read-only text: the AT-SPI bridge passes
// no value text on, and a screen reader reads a combo box's text interface.
class TPristupnyHtmlCombo : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TPristupnyHtmlCombo(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // --- the current entry as read-only text, without selection or caret ---
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString s = Combo()->currentText();
        start = std::clamp(start, 0, int(s.size()));
        end = end < 0 ? int(s.size()) : std::clamp(end, start, int(s.size()));
        return s.mid(start, end - start);
    }
    int characterCount() const override { return int(Combo()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            // its own accessible name, else the label whose buddy it is
            const QString jmeno = QAccessibleWidget::text(t);
            return jmeno.isEmpty() ? Combo()->currentText() : jmeno;
        }
        case QAccessible::Value:
            return Combo()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return Combo()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && Combo()->view() ? QAccessible::queryAccessibleInterface(Combo()->view())
                                             : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* dite) const override {
        return dite && Combo()->view() && dite->object() == Combo()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& akce) override {
        if (akce != showMenuAction() && akce != pressAction()) {
            QAccessibleWidget::doAction(akce);
            return;
        }
        if (Combo()->view() && Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }

private:
    THtmlCombo* Combo() const { return static_cast<THtmlCombo*>(widget()); }
};

QAccessibleInterface* TovarnaPristupnosti(const QString& trida, QObject* objekt) {
    if (trida == QLatin1String("THtmlCombo") && objekt && objekt->isWidgetType())
        return new TPristupnyHtmlCombo(static_cast<QWidget*>(objekt));
    return nullptr;
}

} // namespace

THtmlCombo::THtmlCombo(QWidget* parent) : QComboBox(parent) {
    static const bool tovarna = (QAccessible::installFactory(&TovarnaPristupnosti), true);
    Q_UNUSED(tovarna);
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
