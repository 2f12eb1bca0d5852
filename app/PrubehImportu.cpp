#include "PrubehImportu.h"

#include "Zpravy.h"

#include <QCoreApplication>
#include <QPushButton>

#include <limits>
#include <utility>

namespace {
// The dialog's text and bar are brought up to date and events run this often between rows: the
// window repaints and "Přerušit" answers at once, while a page of short rows is not slowed down by
// an event round or a new label (whose text is measured again) per row.
constexpr int IntervalUdalostiMs = 50;
} // namespace

TPrubehImportu::TPrubehImportu(QWidget* okno) : m_dlgPrubeh(okno) {
    m_dlgPrubeh.setObjectName(QStringLiteral("dlgPrubehImportu"));
    m_dlgPrubeh.setWindowTitle(QStringLiteral("Import měření"));
    m_dlgPrubeh.setWindowModality(Qt::WindowModal);
    auto* prerusit = new QPushButton(QStringLiteral("Přerušit"), &m_dlgPrubeh);
    prerusit->setObjectName(QStringLiteral("btnPrerusit"));
    m_dlgPrubeh.setCancelButton(prerusit);
    // Shown and hidden by the run only: the dialog's own timer would show it again after the run.
    m_dlgPrubeh.setAutoReset(false);
    m_dlgPrubeh.setAutoClose(false);
    m_dlgPrubeh.setMinimumDuration(std::numeric_limits<int>::max());
    m_dlgPrubeh.setMinimumWidth(360);
    m_dlgPrubeh.hide();
    // "Přerušit", Esc and closing the dialog cancel it; a rejected dialog (closed as a dialog is
    // answered "no", also when the program is asked to end) stops the run the same way.
    QObject::connect(&m_dlgPrubeh, &QProgressDialog::canceled, [this] { m_preruseno = true; });
    QObject::connect(&m_dlgPrubeh, &QDialog::rejected, [this] { m_preruseno = true; });
    // A message or question of the run shows the state it speaks of.
    m_predZpravou = Zpravy::NastavPredZpravou([this] {
        if (m_dlgPrubeh.isVisible())
            Ukaz();
    });
}

TPrubehImportu::~TPrubehImportu() {
    Zpravy::NastavPredZpravou(std::move(m_predZpravou));
}

void TPrubehImportu::Ukaz() {
    if (m_dlgPrubeh.maximum() != m_stav.stranek)
        m_dlgPrubeh.setRange(0, m_stav.stranek);
    // The share done: the pages before the one being read.
    if (m_dlgPrubeh.value() != m_stav.stranka - 1)
        m_dlgPrubeh.setValue(m_stav.stranka - 1);
    const QString text = Text(m_stav);
    if (m_dlgPrubeh.labelText() != text)
        m_dlgPrubeh.setLabelText(text);
}

void TPrubehImportu::Davka(int poradi, int pocet) {
    m_poradiArchivu = poradi;
    m_pocetArchivu = pocet;
}

QString TPrubehImportu::Text(const TStavImportu& stav) const {
    const QString archiv =
        m_pocetArchivu > 1
            ? QStringLiteral("%1 (%2 ze %3)").arg(stav.archiv).arg(m_poradiArchivu).arg(m_pocetArchivu)
            : stav.archiv;
    return QStringLiteral("Stránka %1 ze %2\nArchiv: %3\nUloženo hodnot: %4")
        .arg(stav.stranka)
        .arg(stav.stranek)
        .arg(archiv)
        .arg(stav.ulozeno);
}

bool TPrubehImportu::Pokracovat(const TStavImportu& stav) {
    if (m_preruseno || m_konec)
        return !m_preruseno;
    m_stav = stav;
    if (!m_dlgPrubeh.isVisible()) {
        m_dlgPrubeh.show();
        m_odUdalosti.invalidate();
    }
    if (!m_odUdalosti.isValid() || m_odUdalosti.elapsed() >= IntervalUdalostiMs) {
        Ukaz();
        QCoreApplication::processEvents();
        m_odUdalosti.start();
    }
    return !m_preruseno;
}

void TPrubehImportu::Konec() {
    m_konec = true;
    m_dlgPrubeh.hide();
}
