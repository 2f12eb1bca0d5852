// A ribbon: tabs of captioned groups of large buttons, each button bound to an action owned by
// the window, and a help button at the ribbon's right.
#pragma once

#include <QFrame>
#include <QTabWidget>

class QAction;
class QHBoxLayout;
class QToolButton;

class TRibbonSkupina : public QFrame {
    Q_OBJECT
public:
    TRibbonSkupina(const QString& popisek, QWidget* parent);
    QString Popisek() const { return m_popisek; }
    QHBoxLayout* Tlacitka() const { return m_tlacitka; }

private:
    QString m_popisek;
    QHBoxLayout* m_tlacitka;
};

class TRibbon : public QTabWidget {
    Q_OBJECT
public:
    explicit TRibbon(QWidget* parent = nullptr);

    // The group `skupina` of the tab `zalozka`; tab and group are made when missing. A "&" in the
    // tab's caption is its key tip.
    TRibbonSkupina* Skupina(const QString& zalozka, const QString& skupina);
    // A large button with the item's caption (its "&" kept) that triggers `akce` and follows its
    // enabled state, icon and hint. A small one (`mala`) has its caption beside a small icon; small
    // buttons stand three above each other, so a group of them takes little of the ribbon's width.
    QToolButton* PridejPolozku(TRibbonSkupina* skupina, QAction* akce, const QString& popisek,
                               bool mala = false);
    // The buttons of a group in the order they were added.
    static QList<QToolButton*> Tlacitka(const TRibbonSkupina* skupina);
    QToolButton* TlacitkoNapovedy() const { return m_napoveda; }

    // Caption of the ribbon, shown at its left end.
    void NastavTitulek(const QString& titulek);
    QString Titulek() const;

signals:
    void NapovedaKliknuti();

private:
    QToolButton* m_napoveda;
    class QLabel* m_titulek;
};
