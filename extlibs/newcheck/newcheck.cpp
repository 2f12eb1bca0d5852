// newcheck: the update check. It learns the newest version of a product from a small version file
// and shows it; it installs nothing itself.
//
// Settings: QSettings (native format) of the organisation "Brenvik", application "newcheck", one
// group per product identifier, with the values
//   kontrolovat  Boolean, whether the program checks for a new version (default true)
//   adresa       address of the version file: file://..., http://... or https://...
//
// Version file: UTF-8 text (an initial byte order mark is allowed) of at most 64 KiB, one
// "name=value" per line; blanks around names and values are ignored, blank lines and lines that
// start with "#" or ";" are comments, names are matched without regard to case, unknown names are
// ignored and a later line overrides an earlier one of the same name.
//   verze=9                                      required: the newest version number, that is the
//                                                second number of the four-number version (decimal,
//                                                0 to 2147483647)
//   adresa=https://example.org/kalmedo/stahnout  optional: where to download the new version
// A line without "=" (or with nothing before it), a missing or non-numeric "verze" make the file
// malformed. Over http(s) only the status 200 counts; the whole fetch has 3 seconds.
#include "DllPomocne.h"
#include "DllRozhrani.h"
#include "VerzniSoubor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace newcheck;

namespace {

using DllPomocne::LzeZobrazit;
using DllPomocne::Text;

// The wait cursor while the version file is fetched; restored however the fetch ends.
class TCekaciKurzor {
public:
    TCekaciKurzor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCekaciKurzor() { QGuiApplication::restoreOverrideCursor(); }
    TCekaciKurzor(const TCekaciKurzor&) = delete;
    TCekaciKurzor& operator=(const TCekaciKurzor&) = delete;
};

// The download address as a link when it is a web address, otherwise as plain text: the address
// comes from outside and must not inject markup.
QString OdkazNaAdresu(const QString& adresa) {
    const QUrl url(adresa, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() &&
        (schema == QLatin1String("http") || schema == QLatin1String("https")))
        return QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QString::fromUtf8(url.toEncoded()).toHtmlEscaped(), adresa.toHtmlEscaped());
    return adresa.toHtmlEscaped();
}

QLabel* ProstyLabel(const QString& text, const char* jmeno, QWidget* rodic) {
    auto* lbl = new QLabel(text, rodic);
    lbl->setObjectName(QLatin1String(jmeno));
    lbl->setTextFormat(Qt::PlainText);
    lbl->setWordWrap(true);
    return lbl;
}

void UpdateForm(const QString& produkt, int32_t bezici) {
    std::optional<TInfoVerze> info;
    // Asked for by the user: fetched even when the check at start-up is switched off.
    {
        TCekaciKurzor kurzor;
        info = ZjistiVerzi(NactiNastaveni(produkt));
    }

    QDialog dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("ZobrazUpdateFormOdVerze"));
    dlg.setWindowTitle(QStringLiteral("Aktualizace - %1").arg(produkt));
    dlg.setModal(true);
    auto* hlavni = new QVBoxLayout(&dlg);

    hlavni->addWidget(
        ProstyLabel(QStringLiteral("Používaná verze: %1").arg(bezici), "lblPouzivanaVerze", &dlg));
    const QString nejnovejsi = info ? QString::number(info->Verze) : QStringLiteral("nezjištěna");
    hlavni->addWidget(
        ProstyLabel(QStringLiteral("Nejnovější verze: %1").arg(nejnovejsi), "lblNejnovejsiVerze", &dlg));

    QString stav;
    if (!info)
        stav = QStringLiteral("Nejnovější verzi se nepodařilo zjistit. Zkontrolujte nastavení kontroly "
                              "aktualizací a připojení k síti.");
    else if (bezici < info->Verze)
        stav = QStringLiteral("Na webu je nová verze programu.");
    else
        stav = QStringLiteral("Používáte poslední verzi programu.");
    hlavni->addWidget(ProstyLabel(stav, "lblStav", &dlg));

    if (info && !info->Adresa.isEmpty()) {
        auto* lblAdresa = new QLabel(&dlg);
        lblAdresa->setObjectName(QStringLiteral("lblAdresa"));
        lblAdresa->setTextFormat(Qt::RichText);
        lblAdresa->setText(QStringLiteral("Ke stažení: ") + OdkazNaAdresu(info->Adresa));
        lblAdresa->setOpenExternalLinks(true);
        lblAdresa->setTextInteractionFlags(Qt::TextBrowserInteraction);
        lblAdresa->setWordWrap(true);
        hlavni->addWidget(lblAdresa);
    }

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    auto* btnZavrit = new QPushButton(QStringLiteral("&Zavřít"), &dlg);
    btnZavrit->setObjectName(QStringLiteral("btnZavrit"));
    btnZavrit->setDefault(true);
    QObject::connect(btnZavrit, &QPushButton::clicked, &dlg, &QDialog::accept);
    tlacitka->addWidget(btnZavrit);
    hlavni->addLayout(tlacitka);

    dlg.exec();
}

void Nastaveni(QWidget* vlastnik, const QString& produkt) {
    const TNastaveni puvodni = NactiNastaveni(produkt);

    QDialog dlg(vlastnik);
    dlg.setObjectName(QStringLiteral("NastaveniKontroly"));
    dlg.setWindowTitle(QStringLiteral("Nastavení kontroly aktualizací - %1").arg(produkt));
    dlg.setModal(true);
    auto* hlavni = new QVBoxLayout(&dlg);

    auto* cbKontrolovat = new QCheckBox(QStringLiteral("&Kontrolovat nové verze při spuštění"), &dlg);
    cbKontrolovat->setObjectName(QStringLiteral("cbKontrolovat"));
    cbKontrolovat->setChecked(puvodni.Kontrolovat);
    hlavni->addWidget(cbKontrolovat);

    auto* mrizka = new QGridLayout;
    auto* lblAdresa = new QLabel(QStringLiteral("&Adresa souboru s verzí:"), &dlg);
    lblAdresa->setObjectName(QStringLiteral("lblAdresa"));
    auto* edAdresa = new QLineEdit(puvodni.Adresa, &dlg);
    edAdresa->setObjectName(QStringLiteral("edAdresa"));
    edAdresa->setPlaceholderText(QStringLiteral("https://... nebo file:///..."));
    edAdresa->setMinimumWidth(360);
    lblAdresa->setBuddy(edAdresa);
    mrizka->addWidget(lblAdresa, 0, 0);
    mrizka->addWidget(edAdresa, 0, 1);
    hlavni->addLayout(mrizka);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    auto* btnOK = new QPushButton(QStringLiteral("&OK"), &dlg);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto* btnZrusit = new QPushButton(QStringLiteral("&Storno"), &dlg);
    btnZrusit->setObjectName(QStringLiteral("btnZrusit"));
    QObject::connect(btnOK, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(btnZrusit, &QPushButton::clicked, &dlg, &QDialog::reject);
    tlacitka->addWidget(btnOK);
    tlacitka->addWidget(btnZrusit);
    hlavni->addLayout(tlacitka);

    if (dlg.exec() != QDialog::Accepted)
        return;
    TNastaveni nove;
    nove.Kontrolovat = cbKontrolovat->isChecked();
    nove.Adresa = edAdresa->text().trimmed();
    if (!UlozNastaveni(produkt, nove))
        QMessageBox::warning(vlastnik, QStringLiteral("Upozornění"),
                             QStringLiteral("Nastavení kontroly aktualizací se nepodařilo uložit."));
}

} // namespace

KALMEDO_EXPORT uint8_t KALMEDO_API VratVerzi(const char16_t* product, int32_t* newestVersion) {
    try {
        const QString produkt = Text(product);
        if (produkt.isEmpty() || !newestVersion)
            return 0;
        const TNastaveni nastaveni = NactiNastaveni(produkt);
        if (!nastaveni.Kontrolovat)
            return 0;
        const auto info = ZjistiVerzi(nastaveni);
        if (!info)
            return 0;
        *newestVersion = info->Verze;
        return 1;
    } catch (...) {
        return 0;
    }
}

// Shows the versions and where to download; it never installs, so the program goes on (0).
KALMEDO_EXPORT uint8_t KALMEDO_API ZobrazUpdateFormOdVerze(const char16_t* product, int32_t runningVersion) {
    try {
        const QString produkt = Text(product);
        if (!produkt.isEmpty() && LzeZobrazit())
            UpdateForm(produkt, runningVersion);
    } catch (...) {
    }
    return 0;
}

KALMEDO_EXPORT uint8_t KALMEDO_API NastaveniKontroly(void* owner, const char16_t* product) {
    try {
        const QString produkt = Text(product);
        if (produkt.isEmpty() || !LzeZobrazit())
            return 0;
        Nastaveni(static_cast<QWidget*>(owner), produkt);
        return 1;
    } catch (...) {
        return 0;
    }
}
