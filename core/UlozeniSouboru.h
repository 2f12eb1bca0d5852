// Writing a whole file that the user asked for (an export, a report): under a temporary name beside
// it, renamed into place only when everything was written, readable by its owner only.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace UlozeniSouboru {

// `zapis` writes the content into the device it gets and returns false (or throws) when it fails;
// the file at `cesta` is then left as it was. Throws EChyba with the reason.
void Uloz(const QString& cesta, const std::function<bool(QIODevice&)>& zapis);
void Uloz(const QString& cesta, const QByteArray& data);

// A file name made of `text` (a person's or item's name): characters that a path or the file
// system gives a meaning to become "_", blanks and dots at the ends go; never empty.
QString JmenoSouboru(const QString& text);

} // namespace UlozeniSouboru
