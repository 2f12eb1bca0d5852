// The application object: the program's default error handling for errors that no command
// catches, and the Czech texts of Qt's own dialogs.
#pragma once

#include <QApplication>
#include <exception>

class TAplikace : public QApplication {
public:
    TAplikace(int& argc, char** argv);
    bool notify(QObject* prijemce, QEvent* udalost) override;

    // Shows the error's message in a plain message box; the program keeps running.
    static void ZobrazChybu(const std::exception& chyba);
    // Loads Qt's Czech translations, when installed.
    static void NactiPreklady();
};
