/*
 * Delivers the program's events inside a try block, so an exception that leaves an event handler
 * ends in a message box and the event loop goes on. ZobrazChybu turns the exception into text,
 * with a text of its own for a broken connection. NactiPreklady hands its translators to qApp, so
 * the application object must exist before it is called.
 */
#include "Aplikace.h"
#include "Chyba.h"
#include "Ikony.h"
#include "Zpravy.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <memory>

TAplikace::TAplikace(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Kalmedo"));
    // Ties the windows to the installed desktop entry (the desktop's task list, Wayland); the icon
    // is drawn from the same file the installed icon theme gets.
    setDesktopFileName(QStringLiteral("cz.brenvik.Kalmedo"));
    setWindowIcon(IkonaAplikace());
}

bool TAplikace::notify(QObject* prijemce, QEvent* udalost) {
    try {
        return QApplication::notify(prijemce, udalost);
    } catch (const std::exception& chyba) {
        ZobrazChybu(chyba);
    } catch (...) {
        ZobrazChybu(std::runtime_error("Neznámá chyba."));
    }
    return false;
}

void TAplikace::ZobrazChybu(const std::exception& chyba) {
    // Override cursors form a stack, so one restore may uncover another wait cursor; the loop
    // empties it before the box opens.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    const auto* vlastni = dynamic_cast<const EChyba*>(&chyba);
    QString text = vlastni ? vlastni->Zprava() : QString::fromUtf8(chyba.what());
    if (vlastni && vlastni->SpojeniPreruseno())
        text = Zpravy::TextPreruseni + QStringLiteral("\n\n") + vlastni->Detail();
    Zpravy::ProstaZprava(QApplication::activeWindow(), text, QMessageBox::Critical);
}

void TAplikace::NactiPreklady() {
    const QString slozka = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* modul : {"qtbase", "qt"}) {
        auto preklad = std::make_unique<QTranslator>();
        // A translator that fails to load is deleted by its unique_ptr; a loaded one passes to
        // qApp.
        if (preklad->load(QLocale(QLocale::Czech), QLatin1String(modul), QStringLiteral("_"), slozka)) {
            preklad->setParent(qApp);
            QCoreApplication::installTranslator(preklad.release());
        }
    }
}
