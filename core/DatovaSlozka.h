// Where the program keeps the files its user writes. Started from a folder of its own (the build
// tree) it works as always: the database, backups and help relative to the current folder, the
// import's temp/ and the Data/ of backup and restore under the program folder. An installed program
// carries the mark "instalace.ini" in its program folder; that folder is not the user's to write, so
// it works in the user's data folder instead and opens the help from the installed share folder.
#pragma once

#include <QString>

namespace DatovaSlozka {

// The mark of an installed program, in its program folder. Its key Instalace/Napoveda names the
// help document, absolute or relative to the program folder.
inline const QString Znacka = QStringLiteral("instalace.ini");

struct TUmisteni {
    bool Instalace = false; // started from an installed layout
    // Folder of the import's temp/ and of the Data/ that backup and restore work on, with a trailing
    // "/": the program folder, or the user's data folder of an installed program.
    QString Slozka;
    // The installed help document, absolute; empty: "Napoveda/kalmedo.pdf" in the current folder.
    QString Napoveda;
};

// The user's data folder of an installed program: <XDG data home>/Brenvik/Kalmedo/ (by default
// ~/.local/share/Brenvik/Kalmedo/); empty when there is no home to put it in.
QString UzivatelskaSlozka();

// Decides from the program folder `appDir` (with a trailing "/"); reads the mark, changes nothing.
TUmisteni Urci(const QString& appDir);

// For an installed program: creates the data folder (readable by its owner only, it holds persons'
// data) with Data/, Zalohy/ and temp/, and makes it the current folder, so that a first start
// behaves as one in the build tree. The embedded database engine gets a lock folder of the user's
// own (FIREBIRD_LOCK, unless set): its shared default /tmp/firebird is made private to the first
// user, and every other user of the machine could then open no database. Does nothing for a
// program that is not installed. Throws EChyba when a folder cannot be made or entered.
void Priprav(const TUmisteni& umisteni);

// The lock folder the embedded engine of an installed program uses: "firebird" in the user's
// runtime folder (XDG_RUNTIME_DIR).
QString SlozkaZamku();

} // namespace DatovaSlozka
