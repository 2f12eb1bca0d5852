// Renders the program's scalable icon into the PNG sizes of the hicolor icon theme:
// GenerujIkony <icon.svg> <output folder> <size>... writes <folder>/<size>x<size>/<name>.png.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Qt takes its own options, such as -platform, out of the list that arguments() returns, so
    // the count and positions below see the program's arguments alone.
    QGuiApplication app(argc, argv);
    const QStringList argumenty = app.arguments();
    if (argumenty.size() < 4) {
        std::fprintf(stderr, "usage: GenerujIkony icon.svg folder size...\n");
        return 2;
    }
    QSvgRenderer svg(argumenty.at(1));
    if (!svg.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(argumenty.at(1)));
        return 1;
    }
    // Only the last suffix is dropped: "a.b.svg" gives the name "a.b".
    const QString jmeno = QFileInfo(argumenty.at(1)).completeBaseName();
    for (const QString& text : argumenty.mid(3)) {
        bool ok = false;
        const int velikost = text.toInt(&ok);
        if (!ok || velikost <= 0) {
            std::fprintf(stderr, "bad size %s\n", qPrintable(text));
            return 2;
        }
        QImage obraz(velikost, velikost, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so the pixels the drawing leaves untouched must
        // be cleared first.
        obraz.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&obraz);
            p.setRenderHint(QPainter::Antialiasing);
            svg.render(&p);
        }
        // The second arg() fills both %2: folder "out" and size 48 give "out/48x48".
        const QString slozka = QStringLiteral("%1/%2x%2").arg(argumenty.at(2)).arg(velikost);
        QDir().mkpath(slozka);
        QSaveFile soubor(slozka + QLatin1Char('/') + jmeno + QStringLiteral(".png"));
        // QSaveFile replaces an older PNG only in commit(), so a failed encoding leaves that one
        // as it was.
        if (!soubor.open(QIODevice::WriteOnly) || !obraz.save(&soubor, "PNG") || !soubor.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(soubor.fileName()));
            return 1;
        }
    }
    return 0;
}
