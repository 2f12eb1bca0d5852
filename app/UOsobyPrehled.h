// The persons overview: a read-only list of the registered persons filtered by the active flag.
// While it is open it serves the main window's command "Editovat osobu".
#pragma once

#include "PrehledRegistru.h"

#include <QMetaObject>
#include <QPointer>

class QAction;

class TFormOsobyPrehled : public TPrehledRegistru {
    Q_OBJECT
public:
    explicit TFormOsobyPrehled(QWidget* parent = nullptr);
    ~TFormOsobyPrehled() override;

    // Rebuilds and reopens the list; stands on the person PKtereID when it is above 0 and passes
    // the filter, else on the first row. "Editovat osobu" is enabled exactly when rows are shown.
    void SQL_Refresh(int PKtereID) override;

public slots:
    // Edits the person of the current row; a saved change reloads the list on that person.
    void EditujVybranouOsobu();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();

    QPointer<QAction> m_actEditovat; // the lent command while this window serves it
    QMetaObject::Connection m_vazbaEditovat;
};
