#include "DateEdit.h"

#include "CislaText.h"
#include "KreslenaIkona.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

namespace {
const QChar Prazdne = u'_';

// A year typed with one or two digits lies within 50 years of the current one: from 50 years back
// to 49 years ahead (in 2026 "76" is 1976, "75" is 2075).
int RokSeStoletim(int dvojcisli) {
    const int zacatek = QDate::currentDate().year() - 50;
    const int rok = zacatek - zacatek % 100 + dvojcisli;
    return rok < zacatek ? rok + 100 : rok;
}
} // namespace

TDateEdit::TDateEdit(QWidget* parent)
    : QWidget(parent), meText(new QLineEdit(this)), btnKalendar(new QToolButton(this)),
      calKalendar(new QCalendarWidget(this)) {
    meText->setObjectName(QStringLiteral("meText"));
    // Every position optional ('0'), so a half-typed date still finishes editing and can be checked.
    meText->setInputMask(QStringLiteral("00.00.0000;_"));

    btnKalendar->setObjectName(QStringLiteral("btnKalendar"));
    // A picture on the button; its name is what a screen reader says and the tip shows.
    btnKalendar->setText(QStringLiteral("Kalendář"));
    btnKalendar->setAccessibleName(QStringLiteral("Kalendář"));
    btnKalendar->setToolTip(QStringLiteral("Kalendář"));
    btnKalendar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnKalendar->setIcon(KreslenaIkona([tlacitko = QPointer<QToolButton>(btnKalendar)](QPainter& p,
                                                                                       const QRectF& r) {
        KresliKalendar(p, r, tlacitko ? tlacitko->palette().color(QPalette::ButtonText) : QColor(Qt::black));
    }));
    btnKalendar->setFocusPolicy(Qt::NoFocus);
    btnKalendar->setCursor(Qt::ArrowCursor);

    calKalendar->setObjectName(QStringLiteral("calKalendar"));
    calKalendar->setWindowFlags(Qt::Popup);
    calKalendar->setGridVisible(true);
    calKalendar->hide();

    auto* rozlozeni = new QHBoxLayout(this);
    rozlozeni->setContentsMargins(0, 0, 0, 0);
    rozlozeni->setSpacing(0);
    rozlozeni->addWidget(meText);
    rozlozeni->addWidget(btnKalendar);

    // setFocus(), hasFocus() and label buddies of the control all go to the entry.
    setFocusProxy(meText);
    setFocusPolicy(meText->focusPolicy());
    setSizePolicy(meText->sizePolicy());

    connect(btnKalendar, &QToolButton::clicked, this, &TDateEdit::btnKalendarClick);
    connect(calKalendar, &QCalendarWidget::clicked, this, &TDateEdit::calKalendarVyber);
    connect(calKalendar, &QCalendarWidget::activated, this, &TDateEdit::calKalendarVyber);
    connect(meText, &QLineEdit::textChanged, this, &TDateEdit::meTextChange);
}

QString TDateEdit::Text() const {
    QString s = meText->displayText();
    s.replace(Prazdne, u' ');
    return s;
}

void TDateEdit::SetText(const QString& Hodnota) {
    QString s = Hodnota;
    s.replace(u' ', Prazdne);
    meText->setText(s);
}

QDate TDateEdit::Date() const {
    return PrevedText(Text());
}

void TDateEdit::SetDate(const QDate& Datum) {
    if (Datum.isValid() && Datum.year() >= 1 && Datum.year() <= 9999)
        meText->setText(Datum.toString(QStringLiteral("dd.MM.yyyy")));
    else
        meText->clear();
}

QDate TDateEdit::PrevedText(const QString& Text) {
    const QStringList casti = Text.split(u'.');
    if (casti.size() != 3)
        return {};
    const int den = CislaText::CastCislic(casti[0], 2);
    const int mesic = CislaText::CastCislic(casti[1], 2);
    const QString rok = casti[2].trimmed();
    int r = CislaText::CastCislic(rok, 4);
    // Two digits at most get their century; a year of three digits is taken for a typing error.
    if (den < 0 || mesic < 0 || r < 0 || rok.size() == 3)
        return {};
    if (rok.size() <= 2)
        r = RokSeStoletim(r);
    else if (r < 1)
        return {};
    // QDate(y, m, d) is null for a day the calendar does not have (31.04., 29.02. of a common year).
    return QDate::isValid(r, mesic, den) ? QDate(r, mesic, den) : QDate();
}

void TDateEdit::btnKalendarClick() {
    const QDate datum = Date();
    calKalendar->setSelectedDate(datum.isValid() ? datum : QDate::currentDate());

    // Below the control, kept on the screen.
    calKalendar->adjustSize();
    QPoint kde = mapToGlobal(QPoint(0, height()));
    if (const QScreen* obrazovka = screen()) {
        const QRect plocha = obrazovka->availableGeometry();
        const QSize velikost = calKalendar->sizeHint();
        if (kde.x() + velikost.width() > plocha.right())
            kde.setX(plocha.right() - velikost.width());
        if (kde.y() + velikost.height() > plocha.bottom())
            kde.setY(mapToGlobal(QPoint(0, 0)).y() - velikost.height());
        kde.setX(qMax(kde.x(), plocha.left()));
        kde.setY(qMax(kde.y(), plocha.top()));
    }
    calKalendar->move(kde);
    calKalendar->show();
    calKalendar->setFocus(Qt::PopupFocusReason);
}

void TDateEdit::calKalendarVyber(const QDate& Datum) {
    calKalendar->hide();
    SetDate(Datum);
    meText->setFocus(Qt::PopupFocusReason);
}

void TDateEdit::meTextChange() {
    emit textChanged(Text());
    const QDate datum = Date();
    if (datum != FPosledniDatum) {
        FPosledniDatum = datum;
        emit dateChanged(datum);
    }
}
