// Driving modal dialogs from tests the Qt way: a timer waits for the next modal widget to appear,
// then hands it to the test's action (fill it, press its button). For the program's own dialogs
// (register dialogs, progress dialogs); file dialogs are answered through OdpovedDialogu.h and the
// program's plain messages read through ZachytavacZprav.h.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace TestPomoc {

// Runs `akce` once on the next modal widget (optionally of class `trida`) that becomes active.
// A progress dialog is no dialog the user answers: it is taken only when `trida` names it.
// Gives up after `limitMs` so a test fails on its own checks instead of waiting forever.
inline void NaModalnimOkne(std::function<void(QWidget*)> akce, const char* trida = nullptr,
                           int limitMs = 10000) {
    auto* casovac = new QTimer(qApp);
    auto hodiny = std::make_shared<QElapsedTimer>();
    hodiny->start();
    casovac->setInterval(10);
    QObject::connect(casovac, &QTimer::timeout, casovac, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && (trida ? w->inherits(trida) : !w->inherits("QProgressDialog"))) {
            casovac->stop();
            casovac->deleteLater();
            akce(w);
        } else if (hodiny->elapsed() > limitMs) {
            casovac->stop();
            casovac->deleteLater();
        }
    });
    casovac->start();
}

// The push button of `okno` whose text (with its "&") is `text`, or nullptr.
inline QAbstractButton* Tlacitko(QWidget* okno, const QString& text) {
    const auto tlacitka = okno->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : tlacitka)
        if (b->text() == text)
            return b;
    return nullptr;
}

// While it lives, closes every plain message box that appears and keeps its text.
class TZachytavacBoxu {
public:
    TZachytavacBoxu() {
        m_casovac.setInterval(10);
        QObject::connect(&m_casovac, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible()) {
                m_texty << box->text().remove(QChar(0x200B)); // the break opportunities of long names
                box->done(0);
            }
        });
        m_casovac.start();
    }
    const QStringList& Texty() const { return m_texty; }

private:
    QTimer m_casovac;
    QStringList m_texty;
};

// Closes every modal widget still open, so one failed test does not block the next one.
inline void ZavriModalniOkna() {
    for (int i = 0; i < 20; ++i) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            break;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
        QApplication::processEvents();
    }
}

} // namespace TestPomoc
