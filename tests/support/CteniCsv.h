// A CSV reader of the tests' own (";" between fields, quoted fields with doubled quotes and line
// breaks, rows ended by CR LF), so exported files are checked by something other than the code
// that wrote them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace TestPomoc {

inline QList<QStringList> PrectiCsv(const QString& text) {
    QList<QStringList> radky;
    QStringList radek;
    QString pole;
    bool vUvozovkach = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (vUvozovkach) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                pole += u'"';
                ++i;
            } else if (c == u'"') {
                vUvozovkach = false;
            } else {
                pole += c;
            }
        } else if (c == u'"') {
            vUvozovkach = true;
        } else if (c == u';') {
            radek << pole;
            pole.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            radek << pole;
            radky << radek;
            radek.clear();
            pole.clear();
            ++i;
        } else {
            pole += c;
        }
    }
    if (!pole.isEmpty() || !radek.isEmpty())
        radky << (radek << pole);
    return radky;
}

} // namespace TestPomoc
