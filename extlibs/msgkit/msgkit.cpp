// msgkit: the program's modal message box and about box. The library runs inside the calling
// program's QApplication and never creates one of its own.
#include "DllPomocne.h"
#include "DllRozhrani.h"
#include "ZalomeniTextu.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using DllPomocne::LzeZobrazit;
using DllPomocne::Text;

QStyle::StandardPixmap IkonaDruhu(uint32_t druh, bool* ma) {
    *ma = true;
    switch (druh) {
    case 'I':
        return QStyle::SP_MessageBoxInformation;
    case 'W':
        return QStyle::SP_MessageBoxWarning;
    case 'Q':
        return QStyle::SP_MessageBoxQuestion;
    default:
        *ma = false;
        return QStyle::SP_MessageBoxInformation;
    }
}

QLabel* TextovyLabel(const QString& text, QWidget* rodic) {
    auto* lbl = new QLabel(ZalomeniTextu::Zalomitelny(text), rodic);
    // Messages carry database errors and file names: never interpret them as markup.
    lbl->setTextFormat(Qt::PlainText);
    lbl->setWordWrap(true);
    lbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return lbl;
}

// The button Enter presses: 2 when the caller asked for the second one through the owner's (or,
// without an owner, the application's) property, else 1.
int VychoziTlacitko(QWidget* vlastnik) {
    const QObject* nositel = vlastnik ? static_cast<QObject*>(vlastnik) : QCoreApplication::instance();
    return nositel && nositel->property(KALMEDO_VLASTNOST_VYCHOZI_TLACITKO).toInt() == 2 ? 2 : 1;
}

// exec() codes of the two buttons; a close without a button is QDialog::Rejected (0).
constexpr int KodTlacitka1 = 1;
constexpr int KodTlacitka2 = 2;

int32_t DlgForm(QWidget* vlastnik, uint32_t druh, const QString& titulek, const QString& text,
                const QString& tlacitko1, const QString& tlacitko2, int32_t vysledek1, int32_t vysledek2) {
    QDialog dlg(vlastnik);
    dlg.setObjectName(QStringLiteral("ZobrazDlgForm"));
    dlg.setWindowTitle(titulek);
    dlg.setModal(true);

    auto* hlavni = new QVBoxLayout(&dlg);
    auto* radek = new QHBoxLayout;
    hlavni->addLayout(radek);

    bool maIkonu = false;
    const QStyle::StandardPixmap druhIkony = IkonaDruhu(druh, &maIkonu);
    if (maIkonu) {
        auto* lblIkona = new QLabel(&dlg);
        lblIkona->setObjectName(QStringLiteral("lblIkona"));
        const int vel = dlg.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dlg);
        lblIkona->setPixmap(dlg.style()->standardIcon(druhIkony, nullptr, &dlg).pixmap(vel, vel));
        lblIkona->setAlignment(Qt::AlignTop);
        radek->addWidget(lblIkona);
    }
    auto* lblText = TextovyLabel(text, &dlg);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setMinimumWidth(260);
    radek->addWidget(lblText, 1);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    hlavni->addLayout(tlacitka);

    QPushButton* prvni = nullptr;
    QPushButton* druhe = nullptr;
    if (!tlacitko1.isEmpty()) {
        prvni = new QPushButton(tlacitko1, &dlg);
        prvni->setObjectName(QStringLiteral("btn1"));
        QObject::connect(prvni, &QPushButton::clicked, &dlg, [&dlg] { dlg.done(KodTlacitka1); });
        tlacitka->addWidget(prvni);
    }
    // The second button is there whenever it has a caption, or when it is the only way out.
    if (!tlacitko2.isEmpty() || !prvni) {
        druhe = new QPushButton(tlacitko2, &dlg);
        druhe->setObjectName(QStringLiteral("btn2"));
        QObject::connect(druhe, &QPushButton::clicked, &dlg, [&dlg] { dlg.done(KodTlacitka2); });
        tlacitka->addWidget(druhe);
    }
    QPushButton* vychozi = druhe && (!prvni || VychoziTlacitko(vlastnik) == 2) ? druhe : prvni;
    vychozi->setDefault(true);
    // The focus starts on the default too, so Space and Enter press the same button.
    vychozi->setFocus();

    const int kod = dlg.exec();
    return kod == KodTlacitka1 ? vysledek1 : vysledek2;
}

void AboutBox(const QString& titulek, const QString& telo) {
    QDialog dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("ZobrazAboutBox"));
    dlg.setWindowTitle(titulek);
    dlg.setModal(true);

    auto* hlavni = new QVBoxLayout(&dlg);
    auto* zahlavi = new QHBoxLayout;
    // The calling program's icon beside its name (the dialog takes it from its owner window).
    const QIcon ikona = dlg.windowIcon();
    if (!ikona.isNull()) {
        auto* lblIkona = new QLabel(&dlg);
        lblIkona->setObjectName(QStringLiteral("lblIkona"));
        lblIkona->setPixmap(ikona.pixmap(QSize(64, 64), dlg.devicePixelRatioF()));
        lblIkona->setAlignment(Qt::AlignTop);
        zahlavi->addWidget(lblIkona);
    }
    auto* lblTitulek = TextovyLabel(titulek, &dlg);
    lblTitulek->setObjectName(QStringLiteral("lblTitulek"));
    QFont pismo = lblTitulek->font();
    pismo.setBold(true);
    pismo.setPointSizeF(pismo.pointSizeF() * 1.2);
    lblTitulek->setFont(pismo);
    zahlavi->addWidget(lblTitulek, 1);
    hlavni->addLayout(zahlavi);

    auto* lblTelo = TextovyLabel(telo, &dlg);
    lblTelo->setObjectName(QStringLiteral("lblTelo"));
    lblTelo->setMinimumWidth(320);
    hlavni->addWidget(lblTelo, 1);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    auto* btnOK = new QPushButton(QStringLiteral("&Budiž"), &dlg);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    QObject::connect(btnOK, &QPushButton::clicked, &dlg, &QDialog::accept);
    tlacitka->addWidget(btnOK);
    hlavni->addLayout(tlacitka);

    dlg.exec();
}

} // namespace

KALMEDO_EXPORT int32_t KALMEDO_API ZobrazDlgForm(void* owner, uint32_t kind, const char16_t* caption,
                                                 const char16_t* text, const char16_t* button1,
                                                 const char16_t* button2, int32_t result1, int32_t result2) {
    try {
        if (!LzeZobrazit())
            return 0;
        return DlgForm(static_cast<QWidget*>(owner), kind, Text(caption), Text(text), Text(button1),
                       Text(button2), result1, result2);
    } catch (...) {
        return 0;
    }
}

KALMEDO_EXPORT void KALMEDO_API ZobrazAboutBox(const char16_t* title, const char16_t* body) {
    try {
        if (LzeZobrazit())
            AboutBox(Text(title), Text(body));
    } catch (...) {
    }
}
