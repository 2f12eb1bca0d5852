#include "Ribbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Long captions go on two lines, as ribbons show them, broken at the blank nearest the middle.
QString DvaRadky(const QString& popisek) {
    if (popisek.size() < 12)
        return popisek;
    qsizetype nejlepsi = -1;
    for (qsizetype i = 0; i < popisek.size(); ++i)
        if (popisek.at(i) == QLatin1Char(' ') &&
            (nejlepsi < 0 || qAbs(i - popisek.size() / 2) < qAbs(nejlepsi - popisek.size() / 2)))
            nejlepsi = i;
    if (nejlepsi < 0)
        return popisek;
    QString text = popisek;
    text[nejlepsi] = QLatin1Char('\n');
    return text;
}
} // namespace

TRibbonSkupina::TRibbonSkupina(const QString& popisek, QWidget* parent) : QFrame(parent), m_popisek(popisek) {
    setFrameShape(QFrame::StyledPanel);
    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(4, 2, 4, 2);
    svisle->setSpacing(0);
    m_tlacitka = new QHBoxLayout;
    m_tlacitka->setSpacing(2);
    svisle->addLayout(m_tlacitka, 1);
    auto* text = new QLabel(popisek, this);
    text->setAlignment(Qt::AlignCenter);
    text->setForegroundRole(QPalette::PlaceholderText);
    svisle->addWidget(text);
}

TRibbon::TRibbon(QWidget* parent) : QTabWidget(parent) {
    setDocumentMode(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_titulek = new QLabel(this);
    m_titulek->setContentsMargins(8, 0, 16, 0);
    QFont f = m_titulek->font();
    f.setBold(true);
    m_titulek->setFont(f);
    setCornerWidget(m_titulek, Qt::TopLeftCorner);

    m_napoveda = new QToolButton(this);
    m_napoveda->setObjectName(QStringLiteral("rbn1HelpButton"));
    m_napoveda->setAutoRaise(true);
    m_napoveda->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    m_napoveda->setToolTip(QStringLiteral("Nápověda"));
    m_napoveda->setAccessibleName(QStringLiteral("Nápověda"));
    setCornerWidget(m_napoveda, Qt::TopRightCorner);
    connect(m_napoveda, &QToolButton::clicked, this, &TRibbon::NapovedaKliknuti);
}

TRibbonSkupina* TRibbon::Skupina(const QString& zalozka, const QString& skupina) {
    QWidget* stranka = nullptr;
    for (int i = 0; i < count(); ++i)
        if (tabText(i) == zalozka)
            stranka = widget(i);
    if (!stranka) {
        stranka = new QWidget(this);
        auto* radek = new QHBoxLayout(stranka);
        radek->setContentsMargins(2, 2, 2, 2);
        radek->setSpacing(4);
        radek->addStretch(1);
        addTab(stranka, zalozka);
    }
    for (auto* s : stranka->findChildren<TRibbonSkupina*>(QString(), Qt::FindDirectChildrenOnly))
        if (s->Popisek() == skupina)
            return s;
    auto* nova = new TRibbonSkupina(skupina, stranka);
    auto* radek = static_cast<QHBoxLayout*>(stranka->layout());
    radek->insertWidget(radek->count() - 1, nova); // before the closing stretch
    return nova;
}

QToolButton* TRibbon::PridejPolozku(TRibbonSkupina* skupina, QAction* akce, const QString& popisek,
                                    bool mala) {
    auto* b = new QToolButton(skupina);
    b->setObjectName(QStringLiteral("btn_") + akce->objectName());
    b->setAutoRaise(true);
    if (mala) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(16, 16));
        b->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        b->setText(popisek);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(32, 32));
        b->setMinimumWidth(64);
        b->setText(DvaRadky(popisek));
    }
    b->setAccessibleName(akce->text());
    auto sync = [b, akce] {
        b->setEnabled(akce->isEnabled());
        b->setIcon(akce->icon());
        b->setStatusTip(akce->statusTip());
        b->setToolTip(akce->toolTip());
    };
    sync();
    connect(akce, &QAction::changed, b, sync);
    connect(b, &QToolButton::clicked, akce, [akce] { akce->trigger(); });
    if (!mala) {
        skupina->Tlacitka()->addWidget(b, 0, Qt::AlignTop);
        return b;
    }
    // The group's last column of small buttons while it has room, else a new column.
    QHBoxLayout* radek = skupina->Tlacitka();
    QLayoutItem* posledni = radek->count() > 0 ? radek->itemAt(radek->count() - 1) : nullptr;
    auto* sloupec = posledni ? qobject_cast<QVBoxLayout*>(posledni->layout()) : nullptr;
    if (!sloupec || sloupec->count() >= 3) {
        sloupec = new QVBoxLayout;
        sloupec->setSpacing(0);
        sloupec->setAlignment(Qt::AlignTop);
        radek->addLayout(sloupec);
    }
    sloupec->addWidget(b);
    return b;
}

QList<QToolButton*> TRibbon::Tlacitka(const TRibbonSkupina* skupina) {
    QList<QToolButton*> tlacitka;
    const QHBoxLayout* radek = skupina->Tlacitka();
    for (int i = 0; i < radek->count(); ++i) {
        QLayoutItem* polozka = radek->itemAt(i);
        if (auto* b = qobject_cast<QToolButton*>(polozka->widget()))
            tlacitka << b;
        else if (QLayout* sloupec = polozka->layout())
            for (int j = 0; j < sloupec->count(); ++j)
                if (auto* mb = qobject_cast<QToolButton*>(sloupec->itemAt(j)->widget()))
                    tlacitka << mb;
    }
    return tlacitka;
}

void TRibbon::NastavTitulek(const QString& titulek) {
    m_titulek->setText(titulek);
}

QString TRibbon::Titulek() const {
    return m_titulek->text();
}
