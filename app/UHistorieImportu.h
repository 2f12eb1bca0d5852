// The history of the import runs: the runs that the log of the data folder holds, newest first,
// and what the chosen one did page by page (ProtokolImportu). It needs no database.
#pragma once

#include "ProtokolImportu.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class QTableView;

class TFormHistorieImportu : public QWidget {
    Q_OBJECT
public:
    // The runs logged in `slozka`; read by Obnov().
    explicit TFormHistorieImportu(const QString& slozka, QWidget* parent = nullptr);

    // Reads the runs again and stands on the newest.
    void Obnov();

    QLabel* lblBehy = nullptr;
    QTableView* tvBehy = nullptr;
    QStandardItemModel* mdlBehy = nullptr;
    QLabel* lblPodrobnosti = nullptr;
    QPlainTextEdit* memPodrobnosti = nullptr;
    QPushButton* btnObnovit = nullptr;
    QPushButton* btnZavrit = nullptr;
    QSplitter* splDeleni = nullptr;

private:
    void ZobrazPodrobnosti();

    QString m_slozka;
    QList<TBehProtokolu> m_behy;
};
