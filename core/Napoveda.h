// Opening the help document where it speaks of the active window: each window with a section of its
// own has a named destination in the PDF ("kapitola-5"), and a viewer that takes a destination on
// its command line is started with it. Any other viewer gets the document as a whole.
#pragma once

#include <QString>
#include <QStringList>

namespace Napoveda {

// The named destination of the help section about a window of the class `trida` (its C++ class
// name, e.g. "TFormMereniPrehled"); empty when the help has no section of its own for it.
QString CilOkna(const QString& trida);

// How to start a viewer at a destination: a program with its arguments, or no program when the
// document is to be opened as a whole by the desktop.
struct TSpusteni {
    QString Program;
    QStringList Argumenty;
};

// The start of the viewer whose desktop entry is `prohlizec` (e.g. "org.gnome.Evince.desktop") for
// the document `dokument` at the destination `cil`: Evince takes "--named-dest", Okular the
// destination after "#", web browsers the PDF open parameter "#nameddest=". Nothing for another
// viewer, without a destination, or when the program is not found.
TSpusteni Spusteni(const QString& dokument, const QString& cil, const QString& prohlizec);

// The desktop entry of the desktop's PDF viewer (xdg-mime), empty when it cannot be told.
QString VychoziProhlizec();

} // namespace Napoveda
