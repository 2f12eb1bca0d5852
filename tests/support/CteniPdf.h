// Reading a PDF with another reader (poppler-utils): its text, its page count and size, and its
// pages rendered as pictures.
#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace TestPomoc {

struct TVystupPdf {
    bool ok = false;
    QString text;
    QString chyba;
};

inline TVystupPdf SpustPoppler(const QString& program, const QStringList& argumenty) {
    TVystupPdf v;
    const QString cesta = QStandardPaths::findExecutable(program);
    if (cesta.isEmpty()) {
        v.chyba = program + QStringLiteral(" (Debian package poppler-utils) is needed to read the PDF");
        return v;
    }
    QProcess p;
    p.start(cesta, argumenty);
    if (!p.waitForFinished(120000)) {
        v.chyba = program + QStringLiteral(" did not finish");
        return v;
    }
    v.text = QString::fromUtf8(p.readAllStandardOutput());
    v.chyba = QString::fromUtf8(p.readAllStandardError());
    v.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return v;
}

// The text of every page, pages ended by a form feed; -layout keeps a table's row on one line.
inline TVystupPdf TextPdf(const QString& soubor) {
    return SpustPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                      QStringLiteral("UTF-8"), soubor, QStringLiteral("-")});
}

// A field of pdfinfo ("Pages", "Page size", "Title"), empty when it is missing.
inline QString InfoPdf(const QString& soubor, const QString& pole) {
    const TVystupPdf v = SpustPoppler(QStringLiteral("pdfinfo"), {soubor});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(pole)),
                           QRegularExpression::MultilineOption)
            .match(v.text);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Every page rendered by pdftoppm at `dpi`, in page order; empty when it fails.
inline QList<QImage> StrankyPdf(const QString& soubor, int dpi = 30) {
    QTemporaryDir slozka;
    const TVystupPdf v = SpustPoppler(QStringLiteral("pdftoppm"),
                                      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                       soubor, slozka.filePath(QStringLiteral("s"))});
    if (!v.ok)
        return {};
    QList<QImage> stranky;
    for (const QString& jmeno :
         QDir(slozka.path()).entryList({QStringLiteral("s-*.png")}, QDir::Files, QDir::Name))
        stranky << QImage(slozka.filePath(jmeno));
    return stranky;
}

} // namespace TestPomoc
