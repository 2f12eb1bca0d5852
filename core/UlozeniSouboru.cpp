/*
 * Writes a whole file through QSaveFile, so the target changes only at the final commit, and turns
 * free text into a usable file name. The byte-array overload of Uloz hands a small writer to the
 * callback overload, so failures to open, write or commit end as the same EChyba with path and
 * reason.
 */
#include "UlozeniSouboru.h"

#include "Chyba.h"

#include <QDir>
#include <QSaveFile>

namespace UlozeniSouboru {

namespace {
EChyba Chyba(const QString& cesta, const QString& duvod) {
    return EChyba(
        QStringLiteral("Nepodařilo se uložit soubor %1: %2").arg(QDir::toNativeSeparators(cesta), duvod));
}
} // namespace

void Uloz(const QString& cesta, const std::function<bool(QIODevice&)>& zapis) {
    QSaveFile soubor(cesta);
    if (!soubor.open(QIODevice::WriteOnly))
        throw Chyba(cesta, soubor.errorString());
    // The person's results: not for other users of the machine.
    soubor.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool zapsano = false;
    try {
        zapsano = zapis(soubor);
    } catch (...) {
        soubor.cancelWriting();
        throw;
    }
    if (!zapsano || soubor.error() != QFileDevice::NoError) {
        // Read before cancelWriting, which sets an error of its own; the general text serves when
        // the callback returned false without a device error.
        const QString duvod = soubor.error() != QFileDevice::NoError ? soubor.errorString()
                                                                     : QStringLiteral("zápis se nezdařil");
        soubor.cancelWriting();
        throw Chyba(cesta, duvod);
    }
    if (!soubor.commit())
        throw Chyba(cesta, soubor.errorString());
}

QString JmenoSouboru(const QString& text) {
    QString jmeno;
    jmeno.reserve(text.size());
    for (const QChar c : text)
        jmeno += c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c) ? QChar(u'_') : c;
    // Trimming follows the replacement: " a/b. " ends as "a_b", while ".." loses everything and
    // becomes "export".
    while (!jmeno.isEmpty() && (jmeno.front() == QLatin1Char('.') || jmeno.front().isSpace()))
        jmeno.remove(0, 1);
    while (!jmeno.isEmpty() && (jmeno.back() == QLatin1Char('.') || jmeno.back().isSpace()))
        jmeno.chop(1);
    return jmeno.isEmpty() ? QStringLiteral("export") : jmeno.left(120);
}

void Uloz(const QString& cesta, const QByteArray& data) {
    Uloz(cesta, [&data](QIODevice& d) { return d.write(data) == data.size(); });
}

} // namespace UlozeniSouboru
