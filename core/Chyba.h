// The program's own error type: a failed database statement or file operation. The number is the
// engine's error code where there is one, else 0 (shown as the "help-context number").
#pragma once

#include <QString>
#include <stdexcept>

class EChyba : public std::runtime_error {
public:
    explicit EChyba(const QString& zprava, int cislo = 0)
        : std::runtime_error(zprava.toStdString()), m_zprava(zprava), m_cislo(cislo) {}

    const QString& Zprava() const { return m_zprava; }
    int Cislo() const { return m_cislo; }
    // "message number", as shown in the second warning after a failure.
    QString Detail() const { return m_zprava + QLatin1Char(' ') + QString::number(m_cislo); }

    // Set when the statement failed because the connection to the database server broke (or was
    // not there again yet): the messages then say so instead of naming the operation.
    bool SpojeniPreruseno() const { return m_preruseno; }
    void OznacPreruseni() { m_preruseno = true; }

private:
    QString m_zprava;
    int m_cislo;
    bool m_preruseno = false;
};
