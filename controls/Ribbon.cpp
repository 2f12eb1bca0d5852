/*
 * Builds a ribbon on a tab widget whose pages hold a row of groups and whose groups hold buttons
 * bound to actions. Skupina finds or makes the page and the group, and PridejPolozku then puts a
 * button into that group and ties it to its action in both directions. A page lets its row be
 * wider than itself: the row's layout holds the sideways shift, and the page moves it by arrows or
 * wheel and shows the arrows that still lead somewhere. Tlacitka reads the buttons back from the
 * layouts, so no separate list has to be kept in step.
 */
#include "Ribbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Long captions go on two lines, as ribbons show them, broken at the blank nearest the middle.
QString DvaRadky(const QString& popisek) {
    if (popisek.size() < 12)
        return popisek;
    // Index of the best blank so far, -1 for none. In "Tisk sestavy osob" (17 characters, middle
    // 8) the blanks at 4 and 12 are equally near; the strict comparison keeps the earlier one,
    // giving "Tisk" above "sestavy osob".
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
// The ribbon's caption: shown whole when there is room, shortened with "…" when the window is
// narrow, so it never sets the window's smallest width.
class TTitulekRibbonu : public QLabel {
public:
    using QLabel::QLabel;
    // Width 0 lets the layout squeeze the caption below its text, while sizeHint still asks for
    // the full width.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return QLabel::sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QString cely = text();
        const QString zkraceny = fontMetrics().elidedText(cely, Qt::ElideRight, contentsRect().width());
        if (zkraceny == cely) {
            QLabel::paintEvent(event);
            return;
        }
        // QLabel would draw the full text and cut it at the edge, so the shortened one is drawn
        // here with the label's own colour, font and alignment.
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        p.setFont(font());
        p.drawText(contentsRect(), int(alignment()), zkraceny);
    }
};

// What a button's tooltip says: the command and, when it has one, its key.
QString TipSeZkratkou(const QAction* akce) {
    const QString tip = akce->toolTip();
    const QKeySequence zkratka = akce->shortcut();
    if (zkratka.isEmpty())
        return tip;
    return tip + QStringLiteral(" (") + zkratka.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

// The row of a tab's groups: every group keeps the width its captions need; when the tab is
// narrower than the row, the row is shifted sideways (`Posun`) instead of squeezing the captions.
class TRadekRibbonu : public QHBoxLayout {
public:
    using QHBoxLayout::QHBoxLayout;
    // Without the zero width the groups' total would become the smallest width of the tab, and
    // with it of the window.
    QSize minimumSize() const override { return {0, QHBoxLayout::minimumSize().height()}; }
    void setGeometry(const QRect& r) override {
        m_sirka = r.width();
        // The new width must be stored first, because Presah() reads it. A row of 900 in a tab of
        // 600 can shift by up to 300; when the tab grows to 700, a shift of 300 is cut to 200 and
        // no gap opens at the right end.
        m_posun = std::clamp(m_posun, 0, Presah());
        // The row gets at least its preferred width and starts left of the tab by the shift; the
        // page clips what sticks out.
        QHBoxLayout::setGeometry(
            QRect(r.x() - m_posun, r.y(), std::max(r.width(), sizeHint().width()), r.height()));
    }
    // How far the row reaches beyond the tab.
    int Presah() const { return std::max(0, sizeHint().width() - m_sirka); }
    int Posun() const { return m_posun; }
    void NastavPosun(int posun) {
        m_posun = std::clamp(posun, 0, Presah());
        // Laid out at once, so that the shift is in effect when the page decides which arrows to
        // show.
        if (parentWidget())
            setGeometry(parentWidget()->rect());
    }

private:
    int m_posun = 0;
    int m_sirka = 0;
};

// A tab of the ribbon: the groups with arrows at the ends that scroll the row when it does not fit
// (the wheel scrolls it too), as ribbons do in a narrow window.
class TStrankaRibbonu : public QWidget {
public:
    explicit TStrankaRibbonu(QWidget* parent) : QWidget(parent) {
        m_radek = new TRadekRibbonu(this);
        m_radek->setContentsMargins(2, 2, 2, 2);
        m_radek->setSpacing(4);
        // The closing stretch takes the spare width and keeps the groups at the left. It must stay
        // the last item, since Skupina inserts new groups just before it.
        m_radek->addStretch(1);
        auto sipka = [this](const QString& jmeno, Qt::ArrowType smer, const QString& popis, int krok) {
            auto* b = new QToolButton(this);
            b->setObjectName(jmeno);
            b->setArrowType(smer);
            b->setAutoRaise(true);
            // A held arrow repeats its clicked signal, so the row keeps moving.
            b->setAutoRepeat(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setToolTip(popis);
            b->setAccessibleName(popis);
            b->hide();
            connect(b, &QToolButton::clicked, this, [this, krok] { Posun(krok); });
            return b;
        };
        m_vlevo =
            sipka(QStringLiteral("btnPosunVlevo"), Qt::LeftArrow, QStringLiteral("Posunout doleva"), -60);
        m_vpravo =
            sipka(QStringLiteral("btnPosunVpravo"), Qt::RightArrow, QStringLiteral("Posunout doprava"), 60);
    }
    QHBoxLayout* Radek() const { return m_radek; }
    void Posun(int krok) {
        m_radek->NastavPosun(m_radek->Posun() + krok);
        UmistiSipky();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        UmistiSipky();
    }
    void wheelEvent(QWheelEvent* event) override {
        const QPoint d = event->angleDelta();
        // One usual wheel notch of 120 gives a step of 60, the same as an arrow click; turning up
        // moves towards the left end. The horizontal delta counts when there is no vertical one.
        Posun(-(d.y() != 0 ? d.y() : d.x()) / 2);
        event->accept();
    }

private:
    void UmistiSipky() {
        const int sirka = 16;
        m_vlevo->setGeometry(0, 0, sirka, height());
        m_vpravo->setGeometry(width() - sirka, 0, sirka, height());
        m_vlevo->setVisible(m_radek->Posun() > 0);
        m_vpravo->setVisible(m_radek->Posun() < m_radek->Presah());
        // Groups added after the arrows are stacked above them, so the arrows are brought to the
        // front again.
        m_vlevo->raise();
        m_vpravo->raise();
    }

    TRadekRibbonu* m_radek;
    QToolButton* m_vlevo;
    QToolButton* m_vpravo;
};

} // namespace

TRibbonSkupina::TRibbonSkupina(const QString& popisek, QWidget* parent) : QFrame(parent), m_popisek(popisek) {
    setFrameShape(QFrame::StyledPanel);
    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(4, 2, 4, 2);
    svisle->setSpacing(0);
    // The row that PridejPolozku fills; it takes the height left over by the caption below it.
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
    // The fixed vertical policy holds the ribbon at its preferred height, so spare height goes to
    // the window's content.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_titulek = new TTitulekRibbonu(this);
    m_titulek->setObjectName(QStringLiteral("lblTitulek"));
    m_titulek->setContentsMargins(8, 0, 16, 0);
    QFont f = m_titulek->font();
    f.setBold(true);
    m_titulek->setFont(f);
    setCornerWidget(m_titulek, Qt::TopLeftCorner);

    m_napoveda = new QToolButton(this);
    m_napoveda->setObjectName(QStringLiteral("rbn1HelpButton"));
    m_napoveda->setAutoRaise(true);
    m_napoveda->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    m_napoveda->setToolTip(QStringLiteral("Nápověda (F1)"));
    m_napoveda->setAccessibleName(QStringLiteral("Nápověda"));
    setCornerWidget(m_napoveda, Qt::TopRightCorner);
    connect(m_napoveda, &QToolButton::clicked, this, &TRibbon::NapovedaKliknuti);
}

TRibbonSkupina* TRibbon::Skupina(const QString& zalozka, const QString& skupina) {
    TStrankaRibbonu* stranka = nullptr;
    // Captions are compared with their "&", so "&Filtr" and "Filtr" are two tabs. The cast relies
    // on the matching page having been made by this method.
    for (int i = 0; i < count(); ++i)
        if (tabText(i) == zalozka)
            stranka = static_cast<TStrankaRibbonu*>(widget(i));
    if (!stranka) {
        stranka = new TStrankaRibbonu(this);
        addTab(stranka, zalozka);
    }
    // Groups are direct children of their page, so the same group caption may occur on different
    // tabs.
    for (auto* s : stranka->findChildren<TRibbonSkupina*>(QString(), Qt::FindDirectChildrenOnly))
        if (s->Popisek() == skupina)
            return s;
    auto* nova = new TRibbonSkupina(skupina, stranka);
    QHBoxLayout* radek = stranka->Radek();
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
    // Copies the action's state by hand, because setDefaultAction would also replace the ribbon's
    // caption with the action's text. Caption and accessible name are set once and do not follow
    // later changes.
    auto sync = [b, akce] {
        b->setEnabled(akce->isEnabled());
        b->setIcon(akce->icon());
        b->setStatusTip(akce->statusTip());
        b->setToolTip(TipSeZkratkou(akce));
    };
    sync();
    // The button is the context of this connection and the action that of the next, so destroying
    // either one ends the calls that use it.
    connect(akce, &QAction::changed, b, sync);
    connect(b, &QToolButton::clicked, akce, [akce] { akce->trigger(); });
    if (!mala) {
        skupina->Tlacitka()->addWidget(b, 0, Qt::AlignTop);
        return b;
    }
    // The group's last column of small buttons while it has room, else a new column.
    QHBoxLayout* radek = skupina->Tlacitka();
    // A column is a nested layout, while a large button is a widget item whose layout() is null.
    // Seven small buttons in a row thus make columns of 3, 3 and 1, and a small button added after
    // a large one starts a new column.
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
    // New buttons go to the end of the row or of its last column, so walking the layout from left
    // to right and down the columns gives the order of adding.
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
