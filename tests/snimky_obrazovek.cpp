// Screenshots of the program's windows for checking by eye (not a test): a sandbox with a small
// database, the main window at each screen size, every overview maximized, a chart window after
// "Kaskáda", the register dialogs. Writes PNG files into the folder given, and lists every label,
// button and grid column whose text does not fit.
//   snimky_obrazovek <folder> [WxH ...]      (run under Xvfb: scripts/snimky.sh)
#include "Prehled.h"
#include "Sandbox.h"
#include "UHlavni.h"
#include "UKarta.h"
#include "UKartyPrehled.h"
#include "UMereni.h"
#include "UMereniPrehled.h"
#include "UOsoba.h"
#include "UOsobyPrehled.h"
#include "UPolozka.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextStream>

namespace {

// Shared by the functions below; it is buffered, so its text appears only after a flush.
QTextStream vystup(stdout);

// Fills the tables with fixed ids, and inserts persons, cards, items and measurements ahead of the
// rows that refer to them by those ids.
void Data() {
    const int rok = QDate::currentDate().year();
    const char* osoby[] = {"Adam Bílý", "Božena Nováková-Dvořáková", "Čeněk Malý"};
    for (int i = 0; i < 3; ++i)
        Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (%1, '%2', 'A')")
                   .arg(i + 1)
                   .arg(QString::fromUtf8(osoby[i])));
    Proved(QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (1, 'Krevní obraz', 'A')"));
    Proved(QStringLiteral(
        "INSERT INTO karta (id_karta, nazev, aktivni) VALUES (2, 'Biochemie - jaterní testy', 'A')"));
    const char* polozky[] = {"(11, 1, 'Hemoglobin', 120.5, 160, 'A')", "(12, 1, 'Leukocyty', 4, 10, 'A')",
                             "(13, 1, 'Trombocyty', 150, 400, 'A')", "(21, 2, 'ALT', 0.1, 0.75, 'A')",
                             "(22, 2, 'Bilirubin celkový', -1.5, 21000.1234, 'N')"};
    for (const char* p : polozky)
        Proved(
            QStringLiteral("INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                           "VALUES ") +
            QString::fromUtf8(p));
    int idHodnoty = 1;
    for (int m = 0; m < 14; ++m) {
        // The last date is 13 * 26 = 338 days after 1 January, so all the measurements stay within
        // the current year.
        const QDate datum = QDate(rok, 1, 1).addDays(m * 26);
        // The hour runs from 07 to 18 and starts again at 07 for the thirteenth measurement,
        // padded to two digits for the TIME literal. The longer note goes to each third
        // measurement, beginning with the first.
        Proved(QStringLiteral("INSERT INTO mereni (id_mereni, id_osoba, datum, cas, poznamka) VALUES "
                              "(%1, 1, DATE '%2', TIME '%3:05:00', '%4')")
                   .arg(100 + m)
                   .arg(datum.toString(Qt::ISODate))
                   .arg(7 + m % 12, 2, 10, QLatin1Char('0'))
                   .arg(m % 3 ? QStringLiteral("kontrola") : QStringLiteral("po léčbě, nalačno")));
        // The series cross their limits on purpose-made slopes: item 11 climbs from 118, under its
        // 120.5, to 160.25, over its 160; item 21 sits on its limit 0.75 at m = 4 and passes it at
        // m = 5. Item 12 starts at 120 and is above 10 throughout, and item 13 is below 150 for
        // the first three. `idHodnoty` runs on across measurements, so its ids reach 56 without
        // repeating.
        for (int p : {11, 12, 13, 21})
            Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES "
                                  "(%1, %2, %3, %4)")
                       .arg(idHodnoty++)
                       .arg(100 + m)
                       .arg(p)
                       .arg(p == 11   ? 118 + m * 3.25
                            : p == 21 ? 0.5 + m * 0.0625
                                      : p * 10 + m * 7.5));
    }
}

// Every shown label, button and grid column whose text needs more room than it has.
void Orezane(QWidget* okno, const QString& nazev) {
    // Labels with word wrap are left out, since their text can continue on another line. The
    // comparison allows one pixel of difference before it reports a label.
    for (QLabel* l : okno->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty() && !l->wordWrap() &&
            l->sizeHint().width() > l->width() + 1)
            vystup << nazev << ": label " << l->objectName() << " '" << l->text() << "' " << l->width()
                   << " < " << l->sizeHint().width() << "\n";
    for (QAbstractButton* b : okno->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->sizeHint().width() > b->width() + 1)
            vystup << nazev << ": button " << b->objectName() << " '" << b->text() << "' " << b->width()
                   << " < " << b->sizeHint().width() << "\n";
    // A list is measured by its minimum size hint, not by the preferred one used for labels and
    // buttons.
    for (QComboBox* c : okno->findChildren<QComboBox*>())
        if (c->isVisible() && c->minimumSizeHint().width() > c->width() + 1)
            vystup << nazev << ": list " << c->objectName() << " " << c->width() << "\n";
    for (QTableView* t : okno->findChildren<QTableView*>()) {
        if (!t->isVisible())
            continue;
        QHeaderView* h = t->horizontalHeader();
        // count() includes hidden sections, so these are skipped one by one. The hint covers the
        // header of the column, not the contents of its cells.
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c) && h->sectionSizeHint(c) > h->sectionSize(c))
                vystup << nazev << ": column " << t->objectName() << "/" << c << " '"
                       << t->model()->headerData(c, Qt::Horizontal).toString() << "'\n";
        // Single columns may all fit their headers while together they are wider than the grid; a
        // visible scroll bar shows that case.
        if (t->horizontalScrollBar()->isVisible())
            vystup << nazev << ": grid " << t->objectName() << " scrolls horizontally\n";
    }
}

// Pending events and the short wait come first, so that layouts and repaints can settle before
// Orezane measures widths and grab() takes the picture. The flush at the end puts the messages out
// window by window, so they are not lost if a later window brings the program down.
void Snimek(QWidget* okno, const QString& soubor, const QString& nazev) {
    QApplication::processEvents();
    QTest::qWait(150);
    Orezane(okno, nazev);
    okno->grab().save(soubor);
    vystup << "saved " << soubor << "\n";
    vystup.flush();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication aplikace(argc, argv);
    if (argc < 2) {
        vystup << "usage: snimky_obrazovek <folder> [WxH ...]\n";
        return 2;
    }
    const QDir cil(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(cil.path());
    QStringList velikosti;
    for (int i = 2; i < argc; ++i)
        velikosti << QString::fromLocal8Bit(argv[i]);
    // Used only when no size was given; sizes on the command line replace both.
    if (velikosti.isEmpty())
        velikosti = {QStringLiteral("1024x768"), QStringLiteral("1600x1000")};

    // Declared after the QApplication, so it is destroyed before it. The sample rows are inserted
    // before the first action is triggered.
    TSandbox sandbox;
    sandbox.PripravDatabazi();
    TFormHlavni* h = sandbox.Spust();
    Data();
    for (const QString& v : velikosti) {
        // "1024x768" is split at the x into 1024 and 768; a part that is missing or not a number
        // becomes 0.
        const QSize velikost(v.section(u'x', 0, 0).toInt(), v.section(u'x', 1, 1).toInt());
        h->ZavriVsechnaOkna();
        // The window leaves a maximized state first, so that the geometry set next applies to a
        // normal window.
        h->showNormal();
        h->setGeometry(QRect(QPoint(0, 0), velikost));
        QApplication::processEvents();
        auto soubor = [&](const char* jmeno) {
            // The size is part of the name, "osoby_1024x768.png", so the pictures of different
            // sizes do not overwrite each other.
            return cil.filePath(QStringLiteral("%1_%2.png").arg(QLatin1String(jmeno), v));
        };

        h->actOsoby_Prehled->trigger();
        Snimek(h, soubor("osoby"), QStringLiteral("osoby ") + v);
        h->actKarty_Prehled->trigger();
        Snimek(h, soubor("karty"), QStringLiteral("karty ") + v);
        h->actMereni_Prehled->trigger();
        Snimek(h, soubor("mereni"), QStringLiteral("mereni ") + v);
        // Triggered while the windows of the three overviews are the ones opened before it in this
        // pass, so the cascade has several windows to arrange.
        h->actGraf_V_Okne->trigger();
        h->MdiArea()->cascadeSubWindows();
        Snimek(h, soubor("kaskada"), QStringLiteral("kaskada ") + v);
    }
    // The list type is spelled out because four different dialog classes give no common type to
    // deduce. All four are created before the first is shown, and each picture is taken once, not
    // per screen size.
    for (QDialog* d : std::initializer_list<QDialog*>{new TFormOsoba(h), new TFormKarta(h),
                                                      new TFormPolozka(h), new TFormMereni(h)}) {
        // show() returns at once, where exec() would wait for someone to close the dialog.
        d->show();
        Snimek(d, cil.filePath(d->objectName() + QStringLiteral(".png")), d->objectName());
        // Deleting a dialog also takes it off its parent's list of children, so `h` does not
        // delete it again.
        delete d;
    }
    return 0;
}
