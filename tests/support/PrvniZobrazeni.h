// What an overview looked like the moment its MDI child first appeared: the rows its list (the
// grid "dbgrdPrehled") held then.
#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QTableView>

namespace TestPomoc {

class TPrvniZobrazeni : public QObject {
public:
    TPrvniZobrazeni() { qApp->installEventFilter(this); }
    ~TPrvniZobrazeni() override { qApp->removeEventFilter(this); }

    bool zobrazeno = false;
    int radku = -1;

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override {
        if (event->type() == QEvent::Show && !zobrazeno) {
            auto* ram = qobject_cast<QMdiSubWindow*>(objekt);
            auto* grid = ram && ram->widget()
                             ? ram->widget()->findChild<QTableView*>(QStringLiteral("dbgrdPrehled"))
                             : nullptr;
            if (grid) {
                zobrazeno = true;
                radku = grid->model() ? grid->model()->rowCount() : -1;
            }
        }
        return QObject::eventFilter(objekt, event);
    }
};

} // namespace TestPomoc
