// The backup library: backs the database file up into a dated zip archive in a folder the user
// chooses, and restores it from an archive the user chooses. Both exports show their own dialogs,
// among them a progress dialog while the zip work runs on a thread of its own.
#include "DialogSouboru.h"
#include "DllPomocne.h"
#include "DllRozhrani.h"
#include "ZipArchiv.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>

#include <optional>
#include <type_traits>

KALMEDO_EXPORT uint8_t KALMEDO_API ZalohujDB(const char16_t* databasePath, const char16_t** folder,
                                             void* ignored);
KALMEDO_EXPORT uint8_t KALMEDO_API ObnovDB(const char16_t* databaseName, const char16_t* startFolder,
                                           const char16_t* targetFolder);
KALMEDO_EXPORT int32_t KALMEDO_API PosledniChyba(const char16_t** text);
KALMEDO_EXPORT uint8_t KALMEDO_API PosledniArchiv(const char16_t** path);
KALMEDO_EXPORT uint8_t KALMEDO_API NastavHesloZaloh(const char16_t* password);

static_assert(std::is_same_v<decltype(&ZalohujDB), TZalohujDB>);
static_assert(std::is_same_v<decltype(&ObnovDB), TObnovDB>);
static_assert(std::is_same_v<decltype(&PosledniChyba), TPosledniChyba>);
static_assert(std::is_same_v<decltype(&PosledniArchiv), TPosledniArchiv>);
static_assert(std::is_same_v<decltype(&NastavHesloZaloh), TNastavHesloZaloh>);

namespace {

using DllPomocne::LzeZobrazit;
using DllPomocne::Text;

// The folder handed back by ZalohujDB; the caller copies it before the next call or unloading.
QString VracenaSlozka;

using ZapisArchivu::TDuvod;
using ZapisArchivu::TSelhani;

// The archive the last successful ZalohujDB wrote; handed out by PosledniArchiv.
QString Zapsany;

// The backup password the program handed over (NastavHesloZaloh); empty: plain archives.
QString HesloZaloh;

// Asks for the password of the encrypted archive `archiv`; nothing when the user cancels.
std::optional<QString> ZeptejSeNaHeslo(const QString& archiv, bool opakovane) {
    QInputDialog dlgHeslo(QApplication::activeWindow());
    dlgHeslo.setObjectName(QStringLiteral("dlgHesloZaloh"));
    dlgHeslo.setWindowTitle(QStringLiteral("Obnova databáze"));
    dlgHeslo.setInputMode(QInputDialog::TextInput);
    dlgHeslo.setTextEchoMode(QLineEdit::Password);
    dlgHeslo.setLabelText(
        (opakovane ? QStringLiteral("Zadané heslo není správné.\n") : QString()) +
        QStringLiteral("Archiv %1 je zašifrovaný. Zadejte heslo záloh:").arg(QFileInfo(archiv).fileName()));
    dlgHeslo.setOkButtonText(QStringLiteral("OK"));
    dlgHeslo.setCancelButtonText(QStringLiteral("Zrušit"));
    if (dlgHeslo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlgHeslo.textValue();
}

// Why the last call of an export gave 0; handed out by PosledniChyba.
TSelhani Posledni;
QString PosledniText;

void Zaznamenej(const TSelhani& selhani) {
    Posledni = selhani;
}

void VratSlozku(const char16_t** folder, const QString& slozka) {
    VracenaSlozka = slozka;
    if (folder)
        *folder = reinterpret_cast<const char16_t*>(VracenaSlozka.utf16());
}

// The folder browser; the chosen folder without a trailing separator (a root keeps its own), or
// nothing when the user cancels.
std::optional<QString> VyberSlozku(const QString& pocatecni) {
    QFileDialog dlgSlozka(QApplication::activeWindow(), QStringLiteral("Vyberte adresář pro zálohu"));
    dlgSlozka.setObjectName(QStringLiteral("dlgSlozka"));
    dlgSlozka.setFileMode(QFileDialog::Directory);
    // ReadOnly: folders are chosen here, not created
    dlgSlozka.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    if (!pocatecni.isEmpty() && QFileInfo(pocatecni).isDir())
        dlgSlozka.setDirectory(pocatecni);
    const QString vybrana = DialogSouboru::Spust(dlgSlozka).value(0);
    if (vybrana.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(QFileInfo(vybrana).absoluteFilePath());
}

// The open dialog for a backup archive, or nothing when the user cancels.
std::optional<QString> VyberArchiv(const QString& jmenoDb, const QString& pocatecni) {
    QFileDialog dlgOtevrit(QApplication::activeWindow());
    dlgOtevrit.setObjectName(QStringLiteral("dlgOtevrit"));
    dlgOtevrit.setFileMode(QFileDialog::ExistingFile);
    dlgOtevrit.setAcceptMode(QFileDialog::AcceptOpen);
    if (!pocatecni.isEmpty() && QFileInfo(pocatecni).isDir())
        dlgOtevrit.setDirectory(pocatecni);
    const QString vsechny = QStringLiteral("Všechny soubory (*.*)");
    // The second filter shows every file: Qt's pattern "*.*" would hide names without a dot, so the
    // pattern is "*" and Qt's own dialog shows the usual text in its filter list (a native one shows "(*)").
    dlgOtevrit.setNameFilters(
        {QStringLiteral("Soubory se zálohou (%1*.zip)").arg(jmenoDb), QStringLiteral("Všechny soubory (*)")});
    if (auto* typy = dlgOtevrit.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        typy && typy->count() == 2)
        typy->setItemText(1, vsechny);
    const QString vybrany = DialogSouboru::Spust(dlgOtevrit).value(0);
    if (vybrany.isEmpty())
        return std::nullopt;
    return vybrany;
}

// The archive a backup writes in `slozka`: `jmeno` + ".zip", the day's name. When an archive of that
// name is there already, the user chooses: "Ano" replaces it, "Ne" (the default, as for everything
// that deletes data, and closing the question) keeps it and writes "<jmeno>-2.zip" beside it (or
// -3, ...). Something else than a file in its place is left to the writer, which refuses it.
QString CestaArchivu(const QString& slozka, const QString& jmeno, const QString& databaze) {
    const QDir cil(slozka);
    const QString archiv = cil.filePath(jmeno + QStringLiteral(".zip"));
    // Without a database file there is nothing to back up: the writer says so, nothing is asked.
    if (!QFileInfo(archiv).isFile() || !QFileInfo(databaze).isFile())
        return archiv;
    QString vedle;
    for (int i = 2; vedle.isEmpty() || QFileInfo::exists(vedle); ++i)
        vedle = cil.filePath(jmeno + QStringLiteral("-%1.zip").arg(i));
    QMessageBox otazka(QMessageBox::Question, QStringLiteral("Záloha databáze"),
                       QStringLiteral("Archiv %1 již existuje. Přejete si jej nahradit?\nPři odpovědi Ne "
                                      "se záloha uloží vedle něj do archivu %2.")
                           .arg(QDir::toNativeSeparators(archiv), QFileInfo(vedle).fileName()),
                       QMessageBox::NoButton, QApplication::activeWindow());
    otazka.setObjectName(QStringLiteral("dlgNahraditArchiv"));
    otazka.setTextFormat(Qt::PlainText);
    QPushButton* ano = otazka.addButton(QStringLiteral("&Ano"), QMessageBox::YesRole);
    QPushButton* ne = otazka.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
    otazka.setDefaultButton(ne);
    otazka.setEscapeButton(ne);
    otazka.exec();
    return otazka.clickedButton() == ano ? archiv : vedle;
}

// What a progress dialog tells of the work; written by the working thread, read by the dialog.
struct TStavPrace {
    std::atomic<int> faze{-1};
    std::atomic<qint64> hotovo{0};
    std::atomic<qint64> celkem{0};
    std::atomic<bool> zruseno{false};
};

// The file each step works on, as the dialog names it.
using TNazvyFazi = std::array<QString, 4>;

// Runs `prace` on a thread of its own while a progress dialog over the active window shows the step,
// the file and the share done, and keeps repainting; "Zrušit" (or closing the dialog) asks the work
// to stop until it reaches its last step. The dialog is modal, so nothing else starts meanwhile.
// Gives what `prace` gave; a reason of its own when it threw.
TSelhani SPrubehem(const QString& titulek, const TNazvyFazi& soubory,
                   const std::function<TSelhani(const ZipArchiv::TSledovani&)>& prace) {
    TStavPrace stav;
    const ZipArchiv::TSledovani sledovani{[&stav](ZipArchiv::TFaze faze, qint64 hotovo, qint64 celkem) {
                                              stav.celkem = celkem;
                                              stav.hotovo = hotovo;
                                              stav.faze = int(faze);
                                          },
                                          [&stav] { return stav.zruseno.load(); }};
    TSelhani vysledek = ZapisArchivu::Selhani(TDuvod::Jiny);
    std::unique_ptr<QThread> vlakno(QThread::create([&] {
        try {
            vysledek = prace(sledovani);
        } catch (const std::exception& e) {
            vysledek = ZapisArchivu::Selhani(TDuvod::Jiny, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            vysledek = ZapisArchivu::Selhani(TDuvod::Jiny);
        }
    }));

    QProgressDialog dlgPrubeh(QApplication::activeWindow());
    dlgPrubeh.setObjectName(QStringLiteral("dlgPrubehZalohy"));
    dlgPrubeh.setWindowTitle(titulek);
    dlgPrubeh.setWindowModality(Qt::ApplicationModal);
    auto* zrusit = new QPushButton(QStringLiteral("Zrušit"), &dlgPrubeh);
    zrusit->setObjectName(QStringLiteral("btnZrusit"));
    dlgPrubeh.setCancelButton(zrusit);
    // Shown and closed here, not by the dialog's own timing.
    dlgPrubeh.setAutoReset(false);
    dlgPrubeh.setAutoClose(false);
    dlgPrubeh.setMinimumDuration(std::numeric_limits<int>::max());
    dlgPrubeh.setMinimumWidth(360);
    dlgPrubeh.setRange(0, 1000);
    dlgPrubeh.setValue(0);
    const auto zrus = [&stav] {
        if (stav.faze.load() != int(ZipArchiv::TFaze::Dokonceni))
            stav.zruseno = true;
    };
    QObject::connect(&dlgPrubeh, &QProgressDialog::canceled, zrus);
    QObject::connect(&dlgPrubeh, &QDialog::rejected, zrus);

    static const std::array<QString, 4> jmenaFazi{QStringLiteral("Komprese"), QStringLiteral("Ověření"),
                                                  QStringLiteral("Rozbalení"), QStringLiteral("Dokončení")};
    const auto ukaz = [&] {
        const int faze = stav.faze.load();
        if (faze < 0)
            return;
        const qint64 celkem = stav.celkem.load();
        const int promile =
            celkem > 0 ? int(std::min<qint64>(1000, stav.hotovo.load() * 1000 / celkem)) : 1000;
        // The text first: whoever watches the value reads the step it belongs to.
        const QString text = jmenaFazi.at(faze) + QStringLiteral(": ") + soubory.at(faze);
        if (dlgPrubeh.labelText() != text)
            dlgPrubeh.setLabelText(text);
        if (promile > dlgPrubeh.value())
            dlgPrubeh.setValue(promile);
        // The new file is about to take its place: no stopping any more.
        if (faze == int(ZipArchiv::TFaze::Dokonceni))
            zrusit->setEnabled(false);
    };
    QTimer obnova;
    obnova.setInterval(50);
    QObject::connect(&obnova, &QTimer::timeout, &dlgPrubeh, ukaz);

    QEventLoop smycka;
    QObject::connect(vlakno.get(), &QThread::finished, &smycka, &QEventLoop::quit);
    dlgPrubeh.show();
    vlakno->start();
    obnova.start();
    smycka.exec();
    vlakno->wait();
    obnova.stop();
    ukaz();
    return vysledek;
}

} // namespace

KALMEDO_EXPORT uint8_t KALMEDO_API ZalohujDB(const char16_t* databasePath, const char16_t** folder,
                                             void* /*ignored*/) {
    bool vybrano = false;
    try {
        Zaznamenej(ZapisArchivu::Selhani(TDuvod::Jiny));
        const QString databaze = Text(databasePath);
        const QString pocatecni = folder ? Text(*folder) : QString();
        if (databaze.isEmpty() || !LzeZobrazit())
            return 0;
        Zapsany.clear();
        const QString denniJmeno =
            QFileInfo(databaze).completeBaseName() + QDate::currentDate().toString(QStringLiteral("yyMMdd"));

        const std::optional<QString> slozka = VyberSlozku(pocatecni);
        if (!slozka) {
            Zaznamenej(ZapisArchivu::Selhani(TDuvod::Zruseno));
            return 0; // cancelled: the folder argument stays as it was
        }
        vybrano = true;

        const QString archiv = CestaArchivu(*slozka, denniJmeno, databaze);
        const QString jmenoArchivu = QFileInfo(archiv).fileName();
        const QString soubor = QFileInfo(databaze).fileName();
        const TSelhani selhani =
            SPrubehem(QStringLiteral("Záloha databáze"), {soubor, jmenoArchivu, soubor, jmenoArchivu},
                      [&](const ZipArchiv::TSledovani& sledovani) {
                          return ZipArchiv::ZalohujSoubor(databaze, archiv, sledovani, HesloZaloh);
                      });
        Zaznamenej(selhani);
        if (selhani.duvod != TDuvod::Zadny) {
            VratSlozku(folder, QString());
            return 0;
        }
        Zapsany = QDir::cleanPath(archiv);
        VratSlozku(folder, *slozka);
        return 1;
    } catch (...) {
        if (vybrano) {
            try {
                VratSlozku(folder, QString());
            } catch (...) {
            }
        }
        return 0;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API ObnovDB(const char16_t* databaseName, const char16_t* startFolder,
                                           const char16_t* targetFolder) {
    try {
        Zaznamenej(ZapisArchivu::Selhani(TDuvod::Jiny));
        const QString jmenoDb = Text(databaseName);
        const QString pocatecni = Text(startFolder);
        const QString cil = Text(targetFolder);
        if (jmenoDb.isEmpty() || cil.isEmpty() || !LzeZobrazit())
            return 0;

        const std::optional<QString> archiv = VyberArchiv(jmenoDb, pocatecni);
        if (!archiv) {
            Zaznamenej(ZapisArchivu::Selhani(TDuvod::Zruseno));
            return 0;
        }
        const QString soubor = jmenoDb + QStringLiteral(".fdb");
        const QString jmenoArchivu = QFileInfo(*archiv).fileName();
        // An encrypted archive that the program's password does not open: the user is asked, three
        // times at most; a wrong password leaves everything as it was.
        QString heslo = HesloZaloh;
        TSelhani selhani;
        for (int pokus = 0;; ++pokus) {
            selhani = SPrubehem(QStringLiteral("Obnova databáze"), {soubor, jmenoArchivu, soubor, soubor},
                                [&](const ZipArchiv::TSledovani& sledovani) {
                                    return ZipArchiv::ObnovSoubor(*archiv, soubor, cil, sledovani, heslo);
                                });
            if (selhani.duvod != TDuvod::SpatneHeslo || pokus == 3)
                break;
            const std::optional<QString> zadane = ZeptejSeNaHeslo(*archiv, pokus > 0);
            if (!zadane) {
                selhani = ZapisArchivu::Selhani(TDuvod::Zruseno);
                break;
            }
            heslo = *zadane;
        }
        Zaznamenej(selhani);
        return selhani.duvod == TDuvod::Zadny ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

KALMEDO_EXPORT int32_t KALMEDO_API PosledniChyba(const char16_t** text) {
    try {
        PosledniText = Posledni.text;
        if (text)
            *text = reinterpret_cast<const char16_t*>(PosledniText.utf16());
        return int32_t(Posledni.duvod);
    } catch (...) {
        return KALMEDO_DUVOD_JINY;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API PosledniArchiv(const char16_t** path) {
    try {
        if (path)
            *path = reinterpret_cast<const char16_t*>(Zapsany.utf16());
        return Zapsany.isEmpty() ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API NastavHesloZaloh(const char16_t* password) {
    try {
        HesloZaloh = Text(password);
        return 1;
    } catch (...) {
        return 0;
    }
}
