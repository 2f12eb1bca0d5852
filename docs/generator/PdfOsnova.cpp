/*
 * Reads a finished PDF as text, picks out the trailer, catalogue and page tree with regular
 * expressions, and appends an outline, link annotations and named destinations after the existing
 * bytes. Reading and all checks come first, so `pdf` is still unchanged whenever the result is
 * false. The new bodies are then gathered in one map keyed by object number, where reusing an
 * existing number replaces that object and a number from the old /Size upwards adds one. Last, the
 * map is written out with the offset of each object, from which the cross-reference section is
 * built.
 */
#include "PdfOsnova.h"

#include <QMap>
#include <QRegularExpression>

namespace PdfOsnova {

namespace {

// The file as Latin-1 text: every byte one character, so offsets stay byte offsets.
class TSoubor {
public:
    explicit TSoubor(const QByteArray& pdf) : m_text(QString::fromLatin1(pdf)) {}

    // The body of object `cislo` between "obj" and "endobj"; empty when missing.
    QString Objekt(int cislo) const {
        // The number must start a line, otherwise a search for object 2 would also hit "12 0 obj".
        // The lazy group stops at the first "endobj".
        const QRegularExpression vzor(QStringLiteral("(?:^|[\\r\\n])%1 0 obj\\s*(.*?)\\s*endobj").arg(cislo),
                                      QRegularExpression::DotMatchesEverythingOption);
        const auto shoda = vzor.match(m_text);
        return shoda.hasMatch() ? shoda.captured(1) : QString();
    }
    QString Trailer() const {
        // The text from the last trailer to the end of the file also takes in the startxref that
        // follows it.
        const qsizetype i = m_text.lastIndexOf(QStringLiteral("trailer"));
        return i < 0 ? QString() : m_text.mid(i);
    }

private:
    QString m_text;
};

// The object number of the reference under `klic` ("/Root 2 0 R" gives 2), or 0.
int Odkaz(const QString& slovnik, const QString& klic) {
    // Only generation 0 is recognised. The result 0 can mean "missing" because object 0 is
    // reserved in PDF and never holds content.
    const auto shoda = QRegularExpression(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(klic)).match(slovnik);
    return shoda.hasMatch() ? shoda.captured(1).toInt() : 0;
}

// Fixed notation, because PDF numbers may not have an exponent.
QByteArray Cislo(double x) {
    return QByteArray::number(x, 'f', 2);
}

// A text string of the PDF: UTF-16BE with its byte order mark, in hex.
QByteArray Text(const QString& text) {
    QByteArray utf16("\xfe\xff", 2);
    // Each QChar is one UTF-16 unit, so surrogate pairs pass through unchanged. "Č" (U+010C) gives
    // <feff010c>; hex also spares escaping brackets and backslashes.
    for (const QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xff));
    }
    return '<' + utf16.toHex() + '>';
}

QByteArray Ref(int cislo) {
    return QByteArray::number(cislo) + " 0 R";
}

} // namespace

bool Dopln(QByteArray& pdf, const QList<TZalozka>& zalozky, const QList<TOdkaz>& odkazy, QString* chyba) {
    const TSoubor soubor(pdf);
    // Writes through `chyba` unconditionally, so the caller must pass a valid pointer.
    auto selhani = [chyba](const QString& text) {
        *chyba = text;
        return false;
    };

    const QString trailer = soubor.Trailer();
    const auto velikost = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const auto start = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(trailer);
    const int koren = Odkaz(trailer, QStringLiteral("Root"));
    const int info = Odkaz(trailer, QStringLiteral("Info"));
    if (!velikost.hasMatch() || !start.hasMatch() || koren == 0)
        return selhani(QStringLiteral("no trailer with /Size, /Root and startxref"));
    const QString katalog = soubor.Objekt(koren);
    // A missing /Pages gives object 0, hence normally an empty text, and the check of /Kids below
    // reports it.
    const QString stromStran = soubor.Objekt(Odkaz(katalog, QStringLiteral("Pages")));
    const auto deti = QRegularExpression(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]")).match(stromStran);
    if (!katalog.endsWith(QStringLiteral(">>")) || !deti.hasMatch())
        return selhani(QStringLiteral("no catalogue with a page tree"));

    // The pages in order, each with the height of its media box and its list of annotations.
    struct TStrana {
        int Cislo = 0;
        double Vyska = 0;
        int Anotace = 0;
        QString StareAnotace;
    };
    QList<TStrana> strany;
    auto it = QRegularExpression(QStringLiteral("(\\d+)\\s+0\\s+R")).globalMatch(deti.captured(1));
    while (it.hasNext()) {
        TStrana strana;
        strana.Cislo = it.next().captured(1).toInt();
        const QString telo = soubor.Objekt(strana.Cislo);
        // Captures the fourth number, the upper edge: 842 from "[0 0 595 842]". It equals the page
        // height when the box starts at 0.
        const auto box =
            QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*[-\\d.]+\\s+[-\\d.]+\\s+[-\\d.]+"
                                              "\\s+([-\\d.]+)\\s*\\]"))
                .match(telo);
        // The annotations must be a separate object: the update replaces that array under its own
        // number and leaves the page object alone.
        strana.Anotace = Odkaz(telo, QStringLiteral("Annots"));
        const QString anotace = soubor.Objekt(strana.Anotace);
        if (!box.hasMatch() || strana.Anotace == 0 || !anotace.startsWith(QLatin1Char('[')) ||
            !anotace.endsWith(QLatin1Char(']')))
            return selhani(
                QStringLiteral("page %1 has no media box or no annotation array").arg(strana.Cislo));
        strana.Vyska = box.captured(1).toDouble();
        strana.StareAnotace = anotace.mid(1, anotace.size() - 2).trimmed();
        strany.append(strana);
    }
    // PDF measures y upwards from the bottom, TCil downwards from the top: Y 100 on a page 842
    // high becomes 742.00. The final null keeps the viewer's zoom. The page index is used as it
    // is, so the range checks below must run before the first call.
    auto cil = [&strany](const TCil& c) {
        const TStrana& s = strany.at(c.Strana);
        return "[" + Ref(s.Cislo) + " /XYZ 0 " + Cislo(s.Vyska - c.Y) + " null]";
    };
    for (const TZalozka& z : zalozky)
        if (z.Cil.Strana < 0 || z.Cil.Strana >= strany.size())
            return selhani(QStringLiteral("bookmark \"%1\" points past the pages").arg(z.Text));
    for (const TOdkaz& o : odkazy)
        if (o.Strana < 0 || o.Strana >= strany.size() || o.Cil.Strana < 0 || o.Cil.Strana >= strany.size())
            return selhani(QStringLiteral("a link lies or points past the pages"));

    // /Size is one more than the highest object number in use, hence the first free one. After all
    // the increments `dalsi` is the /Size of the new trailer.
    int dalsi = velikost.captured(1).toInt();
    QMap<int, QByteArray> objekty; // the update: new objects and the new versions of changed ones

    // The outline: level 1 items under the root, level 2 items under the level 1 item before them.
    const int osnova = dalsi++;
    QList<int> cisla;
    QList<int> rodice; // index of the parent item, -1 for the root
    // All items get their numbers before any is written, since /Next and /First refer to later
    // ones. Levels 1, 2, 2, 1, 2 give the parents -1, 0, 0, -1, 3. An item with no top item before
    // it becomes one itself, whatever its level.
    for (const TZalozka& z : zalozky) {
        cisla.append(dalsi++);
        int rodic = -1;
        if (z.Uroven > 1)
            for (qsizetype j = rodice.size() - 1; j >= 0; --j)
                if (rodice.at(j) == -1) {
                    rodic = int(j);
                    break;
                }
        rodice.append(rodic);
    }
    auto potomci = [&rodice](int rodic) {
        QList<int> vysledek;
        for (qsizetype i = 0; i < rodice.size(); ++i)
            if (rodice.at(i) == rodic)
                vysledek.append(int(i));
        return vysledek;
    };
    const QList<int> hlavni = potomci(-1);
    if (!hlavni.isEmpty())
        objekty[osnova] = "<<\n/Type /Outlines\n/First " + Ref(cisla.at(hlavni.first())) + "\n/Last " +
                          Ref(cisla.at(hlavni.last())) + "\n/Count " + QByteArray::number(hlavni.size()) +
                          "\n>>";
    // Goes through the sibling groups, the root's first. Each item has exactly one parent, so it
    // is written once.
    for (int rodic = -1; rodic < int(zalozky.size()); ++rodic) {
        const QList<int> skupina = potomci(rodic);
        for (qsizetype k = 0; k < skupina.size(); ++k) {
            const int i = skupina.at(k);
            QByteArray telo = "<<\n/Title " + Text(zalozky.at(i).Text) + "\n/Parent " +
                              Ref(rodic < 0 ? osnova : cisla.at(rodic)) + "\n/Dest " + cil(zalozky.at(i).Cil);
            if (k > 0)
                telo += "\n/Prev " + Ref(cisla.at(skupina.at(k - 1)));
            if (k + 1 < skupina.size())
                telo += "\n/Next " + Ref(cisla.at(skupina.at(k + 1)));
            // A negative /Count marks the item as closed; the root's count therefore covers the
            // top items alone.
            const QList<int> vlastni = potomci(i);
            if (!vlastni.isEmpty())
                telo += "\n/First " + Ref(cisla.at(vlastni.first())) + "\n/Last " +
                        Ref(cisla.at(vlastni.last())) + "\n/Count -" + QByteArray::number(vlastni.size());
            objekty[cisla.at(i)] = telo + "\n>>";
        }
    }

    // Links: new annotations, and each page that gets some a new annotation array.
    QMap<int, QByteArray> pridane; // page index: references of its new annotations
    for (const TOdkaz& o : odkazy) {
        const double vyska = strany.at(o.Strana).Vyska;
        const int cislo = dalsi++;
        // /Rect wants the lower left corner, then the upper right. An area from 100 to 112 below
        // the top of a page 842 high spans 730.00 to 742.00.
        objekty[cislo] = "<<\n/Type /Annot\n/Subtype /Link\n/Rect [" + Cislo(o.Oblast.left()) + ' ' +
                         Cislo(vyska - o.Oblast.bottom()) + ' ' + Cislo(o.Oblast.right()) + ' ' +
                         Cislo(vyska - o.Oblast.top()) + "]\n/Border [0 0 0]\n/Dest " + cil(o.Cil) + "\n>>";
        pridane[o.Strana] += ' ' + Ref(cislo);
    }
    for (auto i = pridane.cbegin(); i != pridane.cend(); ++i) {
        const TStrana& s = strany.at(i.key());
        // Keeps the old entries, as this array replaces the previous one entirely.
        objekty[s.Anotace] = "[" + s.StareAnotace.toLatin1() + i.value() + " ]";
    }

    // Named destinations: one dictionary in the catalog (names of letters, digits, "." and "-" only).
    QByteArray jmena;
    for (const TZalozka& z : zalozky)
        if (!z.Jmeno.isEmpty())
            jmena += "\n/" + z.Jmeno + ' ' + cil(z.Cil);
    // The catalogue is repeated whole, with its closing ">>" cut off to make room for the new
    // entries. `hlavni` is empty only without bookmarks, and then there are no names to store
    // either.
    if (!hlavni.isEmpty())
        objekty[koren] = katalog.left(katalog.size() - 2).toLatin1() + "/Outlines " + Ref(osnova) +
                         (jmena.isEmpty() ? QByteArray() : "\n/Dests <<" + jmena + "\n>>") +
                         "\n/PageMode /UseOutlines\n>>";

    // The update: its objects, a cross-reference section of them and a trailer pointing back.
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    QMap<int, qsizetype> polohy;
    for (auto i = objekty.cbegin(); i != objekty.cend(); ++i) {
        // Offsets count from the start of the whole file, so the object must be appended right
        // after this.
        polohy[i.key()] = pdf.size();
        pdf += QByteArray::number(i.key()) + " 0 obj\n" + i.value() + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n";
    // Each run of consecutive numbers forms one subsection: objects 2, 7, 40, 41, 42 give the
    // headers "2 1", "7 1" and "40 3".
    for (auto i = polohy.cbegin(); i != polohy.cend();) {
        auto konec = i;
        int pocet = 0;
        while (konec != polohy.cend() && konec.key() == i.key() + pocet) {
            ++konec;
            ++pocet;
        }
        pdf += QByteArray::number(i.key()) + ' ' + QByteArray::number(pocet) + '\n';
        // An entry must be exactly 20 bytes, which is why a space precedes the newline.
        for (; i != konec; ++i)
            pdf += QByteArray::number(i.value()).rightJustified(10, '0') + " 00000 n \n";
    }
    // /Prev holds the old startxref value, through which a reader finds the objects not replaced
    // here.
    pdf += "trailer\n<<\n/Size " + QByteArray::number(dalsi) + "\n/Root " + Ref(koren) +
           (info ? "\n/Info " + Ref(info) : QByteArray()) + "\n/Prev " + start.captured(1).toLatin1() +
           "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return true;
}

} // namespace PdfOsnova
