/*
 * Finds the first character of a text that Windows-1250 cannot hold and words the refusal. The set
 * of storable characters is built once, on first use, by decoding the byte values one at a time;
 * the text is then looked up in it unit by unit.
 */
#include "KodovaniDB.h"

#include <QSet>
#include <QStringDecoder>

namespace KodovaniDB {

namespace {

// The characters of Windows-1250: what its 256 bytes decode to, without the five bytes the code
// page leaves undefined.
const QSet<char16_t>& Znaky() {
    static const QSet<char16_t> znaky = [] {
        QSet<char16_t> vysledek;
        QStringDecoder dekoder("windows-1250");
        for (int bajt = 0; bajt < 256; ++bajt) {
            const char c = char(bajt);
            const QString znak = dekoder.decode(QByteArrayView(&c, 1));
            // An undefined byte may decode to the replacement character or to a C1 control, such
            // as 0x81 to U+0081; both stay out.
            if (znak.size() == 1 && znak.at(0) != QChar::ReplacementCharacter &&
                !(znak.at(0).unicode() >= 0x80 && znak.at(0).unicode() <= 0x9f))
                vysledek.insert(znak.at(0).unicode());
        }
        return vysledek;
    }();
    return znaky;
}

} // namespace

QString NeulozitelnyZnak(const QString& text) {
    const QSet<char16_t>& znaky = Znaky();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return text.mid(i, 2);
        if (!znaky.contains(c.unicode()))
            return QString(c);
    }
    return {};
}

QString ZpravaOZnaku(const QString& znak) {
    // Needs a non-empty `znak`, since at(0) is read in either case.
    const char32_t kod =
        znak.size() == 2 ? QChar::surrogateToUcs4(znak.at(0), znak.at(1)) : znak.at(0).unicode();
    // Padded to four hex digits: 0x3b1 gives U+03B1, 0x1f600 keeps its five.
    const QString cislo = QStringLiteral("U+%1").arg(uint(kod), 4, 16, QChar(u'0')).toUpper();
    if (znak.size() == 1 && znak.at(0).isSurrogate())
        return QStringLiteral(
                   "Text obsahuje neúplný znak (%1), který nelze do databáze uložit. Opravte prosím "
                   "text.")
            .arg(cislo);
    return QStringLiteral("Znak „%1“ (%2) nelze do databáze uložit. Opravte prosím text.").arg(znak, cislo);
}

} // namespace KodovaniDB
