// Reading the program's plain messages (Zpravy::ProstaZprava) as they are given, through the
// message seam, instead of waiting for their modal box; a box that a run-time library shows on its
// own is still taken from the screen.
#pragma once

#include "ModalniDialog.h"
#include "Zpravy.h"

namespace TestPomoc {

class TZachytavacZprav {
public:
    TZachytavacZprav() {
        Zpravy::NastavPrijemceZprav([this](const QString& text, QMessageBox::Icon) { m_texty << text; });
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
    ~TZachytavacZprav() { Zpravy::NastavPrijemceZprav({}); }
    TZachytavacZprav(const TZachytavacZprav&) = delete;
    TZachytavacZprav& operator=(const TZachytavacZprav&) = delete;

    const QStringList& Texty() const { return m_texty; }

private:
    QTimer m_casovac;
    QStringList m_texty;
};

} // namespace TestPomoc
