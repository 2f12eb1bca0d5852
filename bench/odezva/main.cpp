// How long the window stops answering during long work: a timer of 5 ms ticks on the GUI thread
// and the longest gap between its ticks is the stall. The program's backup (safebox, the zip work
// on a thread of its own) and import (events let run between rows) are measured against bare
// programs that do the same work on the GUI thread; the ratios are printed. Run offscreen:
//   QT_QPA_PLATFORM=offscreen kalmedo_bench_odezva [MB of the database, default 200]
#include "OdpovedDialogu.h"
#include "Sandbox.h"
#include "TestSoubory.h"
#include "UHlavni.h"
#include "Zip.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLibrary>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// The longest gap between the ticks of a 5 ms timer while `prace` runs, and the time it took.
struct TMereni {
    qint64 zastaveniMs = 0;
    qint64 trvaniMs = 0;
};

TMereni Zmer(const std::function<void()>& prace) {
    TMereni m;
    QElapsedTimer odTiku;
    QTimer casovac;
    casovac.setInterval(5);
    QObject::connect(&casovac, &QTimer::timeout, [&] {
        if (odTiku.isValid())
            m.zastaveniMs = std::max(m.zastaveniMs, odTiku.elapsed());
        odTiku.start();
    });
    QElapsedTimer hodiny;
    casovac.start();
    QCoreApplication::processEvents();
    odTiku.start();
    hodiny.start();
    prace();
    m.trvaniMs = hodiny.elapsed();
    // the gap up to the end of the work counts too
    m.zastaveniMs = std::max(m.zastaveniMs, odTiku.elapsed());
    return m;
}

void Tiskni(const char* co, const TMereni& program, const TMereni& hole) {
    std::printf("%-26s program: stall %6lld ms in %6lld ms | bare: stall %6lld ms in %6lld ms | stall ratio "
                "%.3f\n",
                co, program.zastaveniMs, program.trvaniMs, hole.zastaveniMs, hole.trvaniMs,
                hole.zastaveniMs > 0 ? double(program.zastaveniMs) / double(hole.zastaveniMs) : 0.0);
    std::fflush(stdout);
}

void Zaloha(int megabajty) {
    QTemporaryDir koren;
    const QString databaze = koren.filePath(QStringLiteral("kalmedo.fdb"));
    const QString zalohy = koren.filePath(QStringLiteral("Zalohy"));
    QDir().mkpath(zalohy);
    // deflates to about half, as a database does
    QByteArray data(qsizetype(megabajty) * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
    for (char& c : data)
        c = char('a' + (uchar(c) & 0x0F));
    TestPomoc::Zapis(databaze, data);
    data.clear();

    QLibrary safebox(QStringLiteral(KALMEDO_DLLS_DIR "/safebox"));
    auto zalohujDB =
        reinterpret_cast<uint8_t (*)(const char16_t*, const char16_t**, void*)>(safebox.resolve("ZalohujDB"));
    if (!zalohujDB) {
        std::printf("safebox not loaded: %s\n", qPrintable(safebox.errorString()));
        return;
    }
    const char16_t* slozka = u"";
    uint8_t vysledek = 0;
    TestPomoc::TOdpovedDialogu dialogy; // the folder browser chooses the backup folder
    dialogy.Vyber(zalohy);
    const TMereni program = Zmer([&] { vysledek = zalohujDB(TestPomoc::U(databaze), &slozka, nullptr); });
    const TMereni hole = Zmer([&] {
        Zip::PridejSoubory(koren.filePath(QStringLiteral("hole.zip")), ZIP_CREATE | ZIP_TRUNCATE, {databaze});
    });
    if (vysledek != 1)
        std::printf("the backup failed\n");
    char co[64];
    std::snprintf(co, sizeof co, "backup of %d MB", megabajty);
    Tiskni(co, program, hole);
}

// The worked example page, in Windows-1250.
QByteArray Stranka() {
    QStringDecoder dekoder("windows-1250");
    const QString text =
        dekoder.decode(TestPomoc::Precti(QStringLiteral(KALMEDO_TEST_DATA "/report_cz.htm")));
    QStringEncoder kodovani("windows-1250");
    return kodovani.encode(text);
}

void Import() {
    TSandbox s;
    s.PripravDatabazi();
    TFormHlavni* h = s.Spust();
    Proved(QStringLiteral("INSERT INTO karta (nazev, aktivni) VALUES ('Minerály', 'A')"));
    Proved(QStringLiteral("INSERT INTO osoba (jmeno, aktivni) VALUES ('Jana Nováková', 'A')"));
    Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                          "(1, 'Hořčík', 0.75, 1.05, 'A')"));
    Proved(QStringLiteral("INSERT INTO polozka (id_karta, nazev, dolni_mez, horni_mez, aktivni) VALUES "
                          "(1, 'Vápník', 2.1, 2.6, 'A')"));
    Proved(QStringLiteral("INSERT INTO mereni (id_osoba, datum, cas) VALUES (1, '2015-03-12', '10:30')"));
    QList<TestPomoc::ZipZaznam> stranky;
    for (int i = 0; i < 40; ++i)
        stranky.append({QStringLiteral("s%1.htm").arg(i + 1).toUtf8(), Stranka()});
    const QString archiv = s.Koren() + QStringLiteral("stranky40.zip");
    TestPomoc::VytvorZip(archiv, stranky);

    // The measurement exists: not stopped, replaced, so every run stores the same 80 values.
    s.Zpravy().Vymaz();
    s.Zpravy().ZaradOdpoved(7);
    s.Zpravy().ZaradOdpoved(6);
    TestPomoc::TOdpovedDialogu dialogy; // the open dialog chooses the archive
    dialogy.Vyber(archiv);
    const TMereni program = Zmer([&] { h->actMereni_ImportExecute(); });
    s.Zpravy().Vymaz();
    s.Zpravy().ZaradOdpoved(7);
    s.Zpravy().ZaradOdpoved(6);
    const TMereni hole = Zmer([&] { h->Import().Importuj(archiv); }); // no progress display
    Tiskni("import of 40 pages", program, hole);
    s.Zavri();
}

} // namespace

int main(int argc, char** argv) {
    QApplication aplikace(argc, argv);
    const int megabajty = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    Zaloha(megabajty);
    Import();
    return 0;
}
