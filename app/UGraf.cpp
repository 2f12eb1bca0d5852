/*
 * Shows a trend chart in a window of its own, under a strip with the close button and the time
 * axis box. PripravGraf has to come before PridejHodnotu: it clears the chart and stores the
 * limits that are then handed over with the points. The box and the window size live in the
 * settings, so one chart window passes them to the next; the size is read on the first show and
 * written on closing.
 */
#include "UGraf.h"
#include "Ikony.h"

#include "FormatMez.h"
#include "Nastaveni.h"
#include "TrendGraf.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormGraf::TFormGraf(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormGraf"));
    // Closing frees the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Přehled naměřených hodnot"));
    setWindowIcon(IkonaAkce(QStringLiteral("actGraf_V_Okne")));

    auto* pnlHorni = new QFrame(this);
    pnlHorni->setObjectName(QStringLiteral("pnlHorni"));
    m_btnZavrit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                  QStringLiteral("&Zavřít"), pnlHorni);
    m_btnZavrit->setObjectName(QStringLiteral("btnBtnZavrit"));
    auto* horni = new QHBoxLayout(pnlHorni);
    horni->setContentsMargins(4, 4, 4, 4);
    horni->addWidget(m_btnZavrit);
    horni->addStretch();

    m_cht1 = new TTrendGraf(this);
    m_cht1->setObjectName(QStringLiteral("cht1"));
    m_chkCasovaOsa = new QCheckBox(QStringLiteral("Časová &osa"), pnlHorni);
    m_chkCasovaOsa->setObjectName(QStringLiteral("chkCasovaOsa"));
    m_chkCasovaOsa->setToolTip(
        QStringLiteral("Body podle data a času měření místo v pravidelných odstupech"));
    // The stored choice, off when there is none, is set before toggled is connected. Loading it
    // therefore writes nothing back, and the chart has to be told separately.
    m_chkCasovaOsa->setChecked(Nastaveni::CtiBoolean(QStringLiteral("graf_casova_osa")).value_or(false));
    m_cht1->NastavCasovouOsu(m_chkCasovaOsa->isChecked());
    horni->addWidget(m_chkCasovaOsa);
    connect(m_chkCasovaOsa, &QCheckBox::toggled, this, [this](bool casova) {
        m_cht1->NastavCasovouOsu(casova);
        Nastaveni::ZapisBoolean(QStringLiteral("graf_casova_osa"), casova);
    });
    // Ctrl+PgDn / Ctrl+PgUp page the legend wherever the focus is inside this window.
    m_cht1->PridejZkratkyDo(this);

    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(0);
    svisle->addWidget(pnlHorni);
    svisle->addWidget(m_cht1, 1);

    connect(m_btnZavrit, &QPushButton::clicked, this, &TFormGraf::btnBtnZavritClick);
    resize(800, 500);
}

void TFormGraf::PripravGraf(const QString& PNazev1, const QString& PNazev2, const QString& PJmeno,
                            double PDolniMez, double PHorniMez) {
    m_cht1->Vymaz();
    DolniMez = PDolniMez;
    HorniMez = PHorniMez;
    const QString meze = FormatujMez(DolniMez) + QStringLiteral(" - ") + FormatujMez(HorniMez);
    // Names "A" and "B" give the heading "A - B", with the limits as a line of their own; the
    // window title joins both as "A - B: " and the limits.
    m_cht1->NastavTitulek(PNazev1 + QStringLiteral(" - ") + PNazev2, meze);
    setWindowTitle(PNazev1 + QStringLiteral(" - ") + PNazev2 + QStringLiteral(": ") + meze);
    m_cht1->NastavPaticku(PJmeno);
}

void TFormGraf::PridejHodnotu(int PPoradi, double PHodnota, const QDate& PDatum, const QTime& PCas,
                              const QString& PPoznamka, const Norma::TMeze& PMeze) {
    // The date goes in twice: as the short label, 5 March 2024 becoming "05.03.24", and whole
    // among the details.
    m_cht1->PridejBod(PPoradi, PHodnota, DolniMez, HorniMez, PDatum.toString(QStringLiteral("dd.MM.yy")),
                      TPodrobnostiBodu{PDatum, PCas, PPoznamka, PMeze});
}

void TFormGraf::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window gets a show event again after being hidden; without the flag that would undo a size
    // the user has set meanwhile.
    if (m_velikostObnovena)
        return;
    m_velikostObnovena = true;
    // The size the user gave the last chart window; set once the MDI area has placed the new
    // window (it sizes a window on its first show).
    const std::optional<int> sirka = Nastaveni::CtiInteger(QStringLiteral("graf_sirka"));
    const std::optional<int> vyska = Nastaveni::CtiInteger(QStringLiteral("graf_vyska"));
    // Half a size is of no use: unless both numbers are stored and positive, the window keeps the
    // size it already has.
    if (!sirka || !vyska || *sirka <= 0 || *vyska <= 0)
        return;
    const QSize velikost(*sirka, *vyska);
    QMetaObject::invokeMethod(
        this,
        [this, velikost] {
            // Must pick the same widget as closeEvent does. Measuring the frame but resizing the
            // form inside it would make the window grow by its borders with each opening.
            QWidget* okno = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
            // A stored 250 x 600 with a smallest size of 300 x 200 gives 300 x 600.
            if (!okno->isMaximized() && !okno->isMinimized())
                okno->resize(okno->minimumSizeHint().expandedTo(velikost));
        },
        Qt::QueuedConnection);
}

void TFormGraf::closeEvent(QCloseEvent* event) {
    const QWidget* okno = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    // The size of a maximized or minimized window is not stored, so the last ordinary size stays
    // in the settings.
    if (!okno->isMaximized() && !okno->isMinimized()) {
        Nastaveni::ZapisInteger(QStringLiteral("graf_sirka"), okno->width());
        Nastaveni::ZapisInteger(QStringLiteral("graf_vyska"), okno->height());
    }
    QWidget::closeEvent(event);
}

void TFormGraf::btnBtnZavritClick() {
    // Inside the main window the sub-window frame closes (and is freed) together with the form.
    if (auto* ram = qobject_cast<QMdiSubWindow*>(parentWidget()))
        ram->close();
    else
        close();
}
