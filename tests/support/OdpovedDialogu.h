// Answering the program's file and folder dialogs directly (DialogSouboru's seam): while an answerer
// lives, each dialog the program or a library opens is handed to the next queued answer, set up
// but not shown, and the files the answer gives are taken as the user's choice.
#pragma once

#include "DialogSouboru.h"

#include <QFileDialog>
#include <QObject>
#include <QQueue>
#include <QStringList>
#include <functional>

namespace TestPomoc {

class TOdpovedDialogu : public QObject {
    Q_OBJECT
public:
    // An answer: the dialog as the program set it up; gives the files chosen (empty: cancel).
    using TOdpoved = std::function<QStringList(QFileDialog&)>;

    TOdpovedDialogu() { DialogSouboru::NastavOdpovidajiciho(this); }
    ~TOdpovedDialogu() override { DialogSouboru::NastavOdpovidajiciho(nullptr); }

    // The next dialog gets `odpoved`.
    TOdpovedDialogu& Pak(TOdpoved odpoved) {
        m_fronta.enqueue(std::move(odpoved));
        return *this;
    }
    // The next dialog chooses `soubory` (a cancel when empty).
    TOdpovedDialogu& Vyber(const QStringList& soubory) {
        return Pak([soubory](QFileDialog&) { return soubory; });
    }
    TOdpovedDialogu& Vyber(const QString& soubor) { return Vyber(QStringList{soubor}); }
    TOdpovedDialogu& Zrus() { return Vyber(QStringList()); }

    // Dialogs answered so far, and those that came with no answer queued (answered by a cancel).
    int Zodpovezeno() const { return m_zodpovezeno; }
    int BezOdpovedi() const { return m_bezOdpovedi; }
    bool Prazdna() const { return m_fronta.isEmpty(); }

    Q_INVOKABLE QStringList Odpovez(QObject* dialog) {
        auto* dlg = qobject_cast<QFileDialog*>(dialog);
        if (!dlg || m_fronta.isEmpty()) {
            ++m_bezOdpovedi;
            return {};
        }
        ++m_zodpovezeno;
        return m_fronta.dequeue()(*dlg);
    }

private:
    QQueue<TOdpoved> m_fronta;
    int m_zodpovezeno = 0;
    int m_bezOdpovedi = 0;
};

} // namespace TestPomoc
