// Draws the README's picture of the measurement overview with its chart: the program's main window
// on a sandbox with a small generated database (one person, two cards, a year of measurements).
//
//   SnimekPrehledu <target.png>
//
// Beside the picture it writes <target>.txt, the window's layout facts that do not depend on the
// platform's drawing or the day (sizes, the visible tabs, buttons, column headers, window titles,
// the chart's title): the test SnimekPrehleduAktualni compares the committed facts with a fresh run,
// so a picture that no longer shows the window fails it until scripts/snimek.sh draws it again.
// scripts/snimek.sh runs it under Xvfb. Ends with 1 when the overview does not show the generated
// values, so a broken picture is never written.
#include "Aplikace.h"
#include "Ribbon.h"
#include "Sandbox.h"
#include "TrendGraf.h"
#include "UHlavni.h"
#include "UMereniPrehled.h"

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QSaveFile>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <functional>

namespace {

struct TPolozka {
    int Id, Karta;
    const char* Nazev;
    double Dolni, Horni;
    double Hodnoty[8]; // one per measurement
};

// Haemoglobin drifts below its range and back, the others stay within theirs.
const TPolozka Polozky[] = {
    {11, 1, "Hemoglobin", 120, 160, {138, 131, 124, 116, 112, 121, 133, 141}},
    {12, 1, "Leukocyty", 4, 10, {6.1, 7.4, 5.8, 8.9, 9.6, 7.2, 6.5, 6.9}},
    {13, 1, "Trombocyty", 150, 400, {245, 262, 231, 298, 310, 284, 256, 249}},
    {21, 2, "Glukóza", 3.9, 5.6, {5.1, 5.4, 5.9, 6.2, 5.7, 5.3, 5.0, 4.9}},
    {22, 2, "Cholesterol", 2.9, 5.2, {5.6, 5.4, 5.1, 4.9, 4.8, 4.6, 4.7, 4.5}},
};
const int Mesice[8] = {1, 2, 4, 5, 7, 8, 10, 11};

void Napln() {
    Proved(QStringLiteral("INSERT INTO osoba (id_osoba, jmeno, aktivni) VALUES (1, 'Jana Nováková', 'A')"));
    Proved(QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (1, 'Krevní obraz', 'A')"));
    Proved(QStringLiteral("INSERT INTO karta (id_karta, nazev, aktivni) VALUES (2, 'Biochemie', 'A')"));
    const int rok = QDate::currentDate().year();
    for (int m = 0; m < 8; ++m)
        Proved(QStringLiteral("INSERT INTO mereni (id_mereni, id_osoba, datum, cas) VALUES "
                              "(%1, 1, DATE '%2', TIME '07:%3:00')")
                   .arg(100 + m)
                   .arg(QDate(rok, Mesice[m], 10 + m).toString(Qt::ISODate))
                   .arg(15 + m));
    int id = 1;
    for (const TPolozka& p : Polozky) {
        Proved(
            QStringLiteral("INSERT INTO polozka (id_polozka, id_karta, nazev, dolni_mez, horni_mez, aktivni) "
                           "VALUES (%1, %2, '%3', %4, %5, 'A')")
                .arg(p.Id)
                .arg(p.Karta)
                .arg(QString::fromUtf8(p.Nazev))
                .arg(p.Dolni)
                .arg(p.Horni));
        for (int m = 0; m < 8; ++m)
            Proved(QStringLiteral("INSERT INTO hodnota (id_hodnota, id_mereni, id_polozka, hodnota) VALUES "
                                  "(%1, %2, %3, %4)")
                       .arg(id++)
                       .arg(100 + m)
                       .arg(p.Id)
                       .arg(p.Hodnoty[m]));
    }
}

// What the picture shows of the window, one fact a line, in the order of the widget tree.
QStringList Fakta(QWidget* hlavni, const QPixmap& obrazek, const QString& titulekGrafu) {
    QStringList fakta{QStringLiteral("obrázek %1x%2").arg(obrazek.width()).arg(obrazek.height())};
    const std::function<void(QWidget*)> projdi = [&](QWidget* w) {
        // The status bar shows the version and the database; they change without the window changing.
        if (!w->isVisibleTo(hlavni) || qobject_cast<QStatusBar*>(w))
            return;
        if (auto* okno = qobject_cast<QMdiSubWindow*>(w))
            fakta << QStringLiteral("okno: ") + okno->windowTitle();
        else if (auto* karty = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < karty->count(); ++i)
                fakta << QStringLiteral("karta: ") + karty->tabText(i);
        else if (auto* tlacitko = qobject_cast<QAbstractButton*>(w); tlacitko && !tlacitko->text().isEmpty())
            fakta << QStringLiteral("tlačítko: ") + tlacitko->text();
        else if (auto* hlavicka = qobject_cast<QHeaderView*>(w);
                 hlavicka && hlavicka->orientation() == Qt::Horizontal && hlavicka->model())
            for (int i = 0; i < hlavicka->count(); ++i)
                if (!hlavicka->isSectionHidden(i))
                    fakta << QStringLiteral("sloupec: ") +
                                 hlavicka->model()->headerData(i, Qt::Horizontal).toString();
        for (QObject* dite : w->children())
            if (auto* d = qobject_cast<QWidget*>(dite); d && !d->isWindow())
                projdi(d);
    };
    projdi(hlavni);
    fakta << QStringLiteral("graf: ") + titulekGrafu;
    return fakta;
}

int Chyba(const char* text) {
    std::fprintf(stderr, "SnimekPrehledu: %s\n", text);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    TAplikace aplikace(argc, argv);
    TAplikace::NactiPreklady();
    if (aplikace.arguments().size() != 2)
        return Chyba("usage: SnimekPrehledu <target.png>");

    // The sandbox becomes the current folder: the target is named before it.
    const QString cil = QFileInfo(aplikace.arguments().at(1)).absoluteFilePath();
    TSandbox sandbox;
    sandbox.PripravDatabazi();
    TFormHlavni* hlavni = sandbox.Spust();
    Napln();
    hlavni->resize(1200, 760);
    hlavni->show();
    hlavni->actMereni_Prehled->trigger();
    auto* prehled = hlavni->NajdiOkno<TFormMereniPrehled>();
    if (!prehled)
        return Chyba("the measurement overview did not open");
    // The ribbon on its measurement tab, the chart of the item that left its range.
    hlavni->rbn1->setCurrentIndex(0);
    for (int r = 0; r < prehled->dsPrehled->rowCount(); ++r)
        if (prehled->dsPrehled->record(r).value(QStringLiteral("polozkanazev")).toString() ==
            QLatin1String("Hemoglobin"))
            prehled->dbgrdPrehled->setCurrentIndex(prehled->dsPrehled->index(r, 1));
    QTest::qWait(500);

    if (prehled->dsPrehled->rowCount() != int(std::size(Polozky)) ||
        prehled->cht1->BodySerie(0).size() != 8 ||
        !prehled->cht1->Titulek1().endsWith(QLatin1String("Hemoglobin")))
        return Chyba("the overview does not show the generated values");
    if (!sandbox.Zpravy().Texty().isEmpty())
        return Chyba(qPrintable(sandbox.Zpravy().Texty().join(QLatin1Char('\n'))));

    const QPixmap obrazek = hlavni->grab();
    QSaveFile soubor(cil);
    if (!soubor.open(QIODevice::WriteOnly) || !obrazek.save(&soubor, "PNG") || !soubor.commit())
        return Chyba("cannot write the picture");
    QSaveFile fakta(QFileInfo(cil).path() + QLatin1Char('/') + QFileInfo(cil).completeBaseName() +
                    QStringLiteral(".txt"));
    if (!fakta.open(QIODevice::WriteOnly | QIODevice::Text) ||
        fakta.write(
            (Fakta(hlavni, obrazek, prehled->cht1->Titulek1()).join(QLatin1Char('\n')) + QLatin1Char('\n'))
                .toUtf8()) < 0 ||
        !fakta.commit())
        return Chyba("cannot write the layout facts");
    return 0;
}
