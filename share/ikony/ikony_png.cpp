// Renders the program's icon (an SVG drawing) as the PNG sizes a desktop's icon theme holds:
// ikony_png <kalmedo.svg> <folder>  writes <folder>/<n>x<n>/apps/kalmedo.png and
// <folder>/scalable/apps/kalmedo.svg.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Returns 2 for a wrong argument count and 1 for an unreadable drawing or a failed write; sizes
// finished before a failure stay on the disk.
int main(int argc, char* argv[]) {
    QGuiApplication aplikace(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: ikony_png <svg> <folder>\n");
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QDir cil(QString::fromLocal8Bit(argv[2]));
    QSvgRenderer obrazek(svg);
    if (!obrazek.isValid()) {
        std::fprintf(stderr, "ikony_png: %s is no drawing\n", argv[1]);
        return 1;
    }
    for (int n : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // A path relative to `cil`, through which mkpath and filePath resolve it: 16 gives
        // "16x16/apps".
        const QString slozka = QStringLiteral("%1x%1/apps").arg(n);
        QImage png(n, n, QImage::Format_ARGB32_Premultiplied);
        png.fill(Qt::transparent);
        QPainter p(&png);
        p.setRenderHint(QPainter::Antialiasing);
        // The target rectangle stretches the drawing over the whole square, whatever size the SVG
        // states.
        obrazek.render(&p, QRectF(0, 0, n, n));
        // Painting has to be finished before save() reads the pixels, while `p` itself lives until
        // the end of the pass.
        p.end();
        if (!cil.mkpath(slozka) || !png.save(cil.filePath(slozka + QStringLiteral("/kalmedo.png")))) {
            std::fprintf(stderr, "ikony_png: cannot write %s\n", qPrintable(cil.filePath(slozka)));
            return 1;
        }
    }
    const QString skalovatelna = cil.filePath(QStringLiteral("scalable/apps/kalmedo.svg"));
    // QFile::copy refuses an existing target, so the result of an earlier run has to go first; on
    // a first run there is nothing to remove.
    QFile::remove(skalovatelna);
    if (!cil.mkpath(QStringLiteral("scalable/apps")) || !QFile::copy(svg, skalovatelna)) {
        std::fprintf(stderr, "ikony_png: cannot write %s\n", qPrintable(skalovatelna));
        return 1;
    }
    return 0;
}
