// File and folder dialogs of the program and of its run-time libraries go through Spust(), so that a
// test (or the benchmark) can answer the next one directly instead of waiting for a modal window.
// The answerer is kept as a property of the application object: the program and the libraries it
// loads share that one object, whatever copy of this header each of them was built with.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>

namespace DialogSouboru {

inline constexpr char VlastnostOdpovedi[] = "kalmedo_odpoved_dialogu_souboru";

// The object whose invokable `QStringList Odpovez(QObject* dialog)` answers the next dialogs
// instead of the user: it gets the dialog as the program set it up (not shown) and gives the chosen
// files, or an empty list for a cancel. Null: the user answers.
inline void NastavOdpovidajiciho(QObject* odpovidajici) {
    if (qApp)
        qApp->setProperty(VlastnostOdpovedi, QVariant::fromValue(QPointer<QObject>(odpovidajici)));
}

// Shows `dlg` (or lets the answerer answer it) and gives the files chosen; empty when cancelled.
inline QStringList Spust(QFileDialog& dlg) {
    if (qApp) {
        const QPointer<QObject> odpovidajici = qApp->property(VlastnostOdpovedi).value<QPointer<QObject>>();
        if (odpovidajici) {
            QStringList vyber;
            QMetaObject::invokeMethod(odpovidajici, "Odpovez", Qt::DirectConnection,
                                      Q_RETURN_ARG(QStringList, vyber), Q_ARG(QObject*, &dlg));
            return vyber;
        }
    }
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles();
}

} // namespace DialogSouboru
