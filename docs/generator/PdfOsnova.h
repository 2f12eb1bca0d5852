// Bookmarks (the PDF outline) and internal links for a PDF that QPdfWriter wrote: Qt's PDF writer
// makes neither, so they are added as an incremental update appended to the file. The original
// bytes stay as they are; a reader takes the objects of the update over the older ones.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

namespace PdfOsnova {

// A place in the document: page (from 0) and the distance from the page's top edge in points.
struct TCil {
    int Strana = 0;
    double Y = 0;
};

// One bookmark; level 1 items are the top of the outline, level 2 items belong to the level 1 item
// before them. Level 1 items start closed. A bookmark with `Jmeno` is also a named destination of
// the document (a viewer opens "kalmedo.pdf#nameddest=Jmeno" there).
struct TZalozka {
    int Uroven = 1;
    QString Text;
    TCil Cil;
    QByteArray Jmeno;
};

// A clickable area on page `Strana` (from 0), in points from the page's top left corner.
struct TOdkaz {
    int Strana = 0;
    QRectF Oblast;
    TCil Cil;
};

// Appends the outline, the named destinations and the links to `pdf` and makes the reader open with the
// outline shown. False (with the reason in `chyba`) when the file is not laid out as QPdfWriter writes it.
bool Dopln(QByteArray& pdf, const QList<TZalozka>& zalozky, const QList<TOdkaz>& odkazy, QString* chyba);

} // namespace PdfOsnova
