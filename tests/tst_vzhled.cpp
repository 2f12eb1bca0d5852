// How the program looks on a user's desktop: the windows fit a laptop's screen (1024x768, and
// 1366x768 at 125 %), the ribbon's captions are never cut, its tooltips name the keys, and a dark
// palette leaves every grid cell and the chart readable.
#include "ModalniDialog.h"
#include "MrizkaDelegat.h"
#include "MrizkaModel.h"
#include "Prehled.h"
#include "Pristupnost.h"
#include "Ribbon.h"
#include "Sandbox.h"
#include "TrendGraf.h"
#include "UHlavni.h"
#include "UKartyPrehled.h"
#include "UMereniPrehled.h"
#include "UOsobyPrehled.h"
#include "ZnackaNormy.h"

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

namespace {

// The palette of a dark desktop theme.
QPalette TmavaPaleta() {
    QPalette p;
    const QColor okno(53, 53, 53), zaklad(35, 35, 35), text(230, 230, 230);
    p.setColor(QPalette::Window, okno);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, zaklad);
    p.setColor(QPalette::AlternateBase, okno);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, okno);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Mid, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(70, 70, 70));
    return p;
}

// A dark palette whose button text is as dark as the default's: the banding must not take it.
QPalette TmavaPaletaSCernymPismem() {
    QPalette p = TmavaPaleta();
    p.setColor(QPalette::ButtonText, Qt::black);
    return p;
}

class TDelegat : public TMrizkaDelegat {
public:
    using TMrizkaDelegat::TMrizkaDelegat;
    QStyleOptionViewItem Volba(const QAbstractItemView* v, const QModelIndex& i, bool vybrany) const {
        QStyleOptionViewItem o;
        o.initFrom(v);
        if (vybrany)
            o.state |= QStyle::State_Selected;
        initStyleOption(&o, i);
        return o;
    }
};

// The screen a laptop gives the program, in the program's own (logical) pixels, less the title
// bar and a panel of the desktop.
QSize Obrazovka() {
    const double meritko = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                               ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                               : 1.0;
    const QSize fyzicka = meritko > 1.0 ? QSize(1366, 768) : QSize(1024, 768);
    return QSize(int(fyzicka.width() / meritko), int(fyzicka.height() / meritko) - 60);
}

} // namespace

class TstVzhled : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> m_s;

private slots:
    void cleanup() {
        TestPomoc::ZavriModalniOkna();
        m_s.reset();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // The text a grid cell is drawn with reads on the background it is drawn on (4.5:1 at least)
    // on the banded and the plain rows, for a value in and out of range, on a light and a dark
    // palette.
    void kontrastMrizky_data() {
        QTest::addColumn<QPalette>("paleta");
        QTest::addColumn<int>("radek");
        QTest::addColumn<bool>("mimoNormu");
        const QList<QPair<const char*, QPalette>> palety{
            {"světlá", QApplication::style()->standardPalette()},
            {"tmavá", TmavaPaleta()},
            {"tmavá, černé písmo tlačítek", TmavaPaletaSCernymPismem()}};
        for (const auto& [nazev, paleta] : palety) {
            QTest::addRow("%s, pruh", nazev) << paleta << 0 << false;
            QTest::addRow("%s, bez pruhu", nazev) << paleta << 1 << false;
            QTest::addRow("%s, pruh mimo normu", nazev) << paleta << 2 << true;
            QTest::addRow("%s, bez pruhu mimo normu", nazev) << paleta << 3 << true;
        }
    }

    void kontrastMrizky() {
        QFETCH(QPalette, paleta);
        QFETCH(int, radek);
        QFETCH(bool, mimoNormu);
        QApplication::setPalette(paleta);
        QStandardItemModel zdroj(4, 3);
        zdroj.setHorizontalHeaderLabels(
            {QStringLiteral("hodnota"), QStringLiteral("dolni_mez"), QStringLiteral("horni_mez")});
        for (int r = 0; r < 4; ++r) {
            zdroj.setData(zdroj.index(r, 0), r < 2 ? 5.0 : 50.0);
            zdroj.setData(zdroj.index(r, 1), 1.0);
            zdroj.setData(zdroj.index(r, 2), 10.0);
        }
        QTableView grid;
        TMrizkaModel model;
        model.setSourceModel(&zdroj);
        model.NastavSloupce({{QStringLiteral("hodnota"), QStringLiteral("Hodnota"), 60,
                              Qt::AlignRight | Qt::AlignVCenter, &TMrizkaDelegat::FormatujDesetiny, QString(),
                              QStringLiteral("dolni_mez"), QStringLiteral("horni_mez")}});
        grid.setModel(&model);
        const QModelIndex bunka = model.index(radek, 0);
        QCOMPARE(model.data(bunka, TMrizkaModel::PolohaRole).toInt() != int(Norma::TPoloha::VNorme),
                 mimoNormu);

        TDelegat d(nullptr);
        const QStyleOptionViewItem o = d.Volba(&grid, bunka, false);
        const QColor pozadi = o.backgroundBrush.style() == Qt::NoBrush ? o.palette.color(QPalette::Base)
                                                                       : o.backgroundBrush.color();
        const QColor text = o.palette.color(QPalette::Text);
        const double kontrast = TMrizkaDelegat::Kontrast(text, pozadi);
        QVERIFY2(kontrast >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), pozadi.name()).arg(kontrast)));
        if (mimoNormu) // the tint stays a tint of its hue, light or dark
            QCOMPARE(pozadi.hslHue(), ZnackaNormy::PodkladMimoNormu.hslHue());
    }

    void kontrast() {
        QCOMPARE(TMrizkaDelegat::Kontrast(Qt::black, Qt::white), 21.0);
        QCOMPARE(TMrizkaDelegat::Kontrast(Qt::red, Qt::red), 1.0);
        QCOMPARE(TMrizkaDelegat::CitelnaNa(QColor(35, 35, 35), Qt::black), QColor(Qt::white));
        QCOMPARE(TMrizkaDelegat::CitelnaNa(Qt::white, Qt::blue), QColor(Qt::blue));
    }

    // The chart on a dark palette: a dark face, labels and titles in the palette's text colour;
    // a picture of it stays white paper with black labels.
    void grafNaTmavePalete() {
        QApplication::setPalette(TmavaPaleta());
        TTrendGraf g;
        g.resize(600, 400);
        g.NastavTitulek(QStringLiteral("Krevní obraz - Hemoglobin"), QStringLiteral("120 - 160"));
        g.PridejBod(1, 130, 120, 160, QStringLiteral("01.02.25"));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QColor zaklad = TmavaPaleta().color(QPalette::Base);
        QCOMPARE(g.Graf()->backgroundBrush().color(), zaklad);
        for (const QColor& c :
             {g.OsaX()->labelsBrush().color(), g.OsaY()->labelsBrush().color(),
              g.findChild<QLabel*>(QStringLiteral("lblTitulek1"))->palette().color(QPalette::Text)})
            QVERIFY2(TMrizkaDelegat::Kontrast(c, zaklad) >= 4.5, qPrintable(c.name()));
        const QImage obraz = g.Obrazek(QSize(400, 300));
        QCOMPARE(obraz.pixelColor(2, 2), QColor(Qt::white));
        // the window follows a change of the desktop's palette
        QApplication::setPalette(QApplication::style()->standardPalette());
        QCoreApplication::processEvents();
        QCOMPARE(g.Graf()->backgroundBrush().color(),
                 QApplication::style()->standardPalette().color(QPalette::Base));
    }

    // A long title in a narrow chart takes a smaller font rather than a third line.
    void titulekGrafu() {
        TTrendGraf g;
        g.resize(400, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        auto* l = g.findChild<QLabel*>(QStringLiteral("lblTitulek1"));
        // a title that at the full size needs three lines of the label's width
        QFont plne = l->font();
        plne.setPixelSize(21);
        const QFontMetrics fmPlne(plne);
        QString titulek = QStringLiteral("Biochemie -");
        auto radku = [&](const QString& t) {
            return fmPlne.boundingRect(QRect(0, 0, l->width(), 100000), Qt::AlignCenter | Qt::TextWordWrap, t)
                       .height() /
                   fmPlne.lineSpacing();
        };
        while (radku(titulek) < 3)
            titulek += QStringLiteral(" Alaninaminotransferáza");
        g.NastavTitulek(titulek, QStringLiteral("0,1 - 0,8"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QFontMetrics fm(l->font());
        QVERIFY2(l->height() <= 2 * fm.lineSpacing() + 4,
                 qPrintable(QStringLiteral("%1 px for lines of %2").arg(l->height()).arg(fm.lineSpacing())));
        QVERIFY(l->font().pixelSize() < 21);
        // a wide chart has it at full size again
        g.resize(1600, 400);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(l->font().pixelSize(), 21);
    }

    // The tooltips of the ribbon's buttons name the key of their command.
    void tipySeZkratkou() {
        m_s = std::make_unique<TSandbox>();
        TFormHlavni* h = m_s->Spust();
        auto tip = [h](const char* jmeno) {
            return h->rbn1->findChild<QToolButton*>(QLatin1String(jmeno))->toolTip();
        };
        const QString ctrlM = QKeySequence(Qt::CTRL | Qt::Key_M).toString(QKeySequence::NativeText);
        QCOMPARE(tip("btn_actMereni_Prehled"), QStringLiteral("Přehled měření (%1)").arg(ctrlM));
        QCOMPARE(tip("btn_actNapoveda_Help"), QStringLiteral("Nápověda (F1)"));
        QCOMPARE(h->rbn1->TlacitkoNapovedy()->toolTip(), QStringLiteral("Nápověda (F1)"));
        QCOMPARE(tip("btn_actOsoby_Prehled"), QStringLiteral("Přehled osob"));
        QCOMPARE(tip("btn_wndwcscd1"), QStringLiteral("Uspořádat okna do kaskády"));
    }

    // F1 without a program that shows PDF files: the user is told where the help is.
    void napovedaBezProhlizece() {
        m_s = std::make_unique<TSandbox>();
        TFormHlavni* h = m_s->Spust();
        m_s->Zpravy().Vymaz();
        // a desktop without xdg-open or any viewer
        const QByteArray cesta = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_s->Koren() + QStringLiteral("prazdna")));
        const auto obnova = qScopeGuard([&cesta] { qputenv("PATH", cesta); });
        h->actNapoveda_Help->trigger();
        QCOMPARE(m_s->Zpravy().Texty(),
                 QStringList{QStringLiteral("Nápovědu se nepodařilo otevřít: v systému není program pro "
                                            "zobrazení souborů PDF.\nNápověda je v souboru ") +
                             QDir::current().absoluteFilePath(QStringLiteral("Napoveda/kalmedo.pdf"))});
        QVERIFY(!QApplication::overrideCursor());
    }

    // The main window and every overview inside it fit the screen: nothing wider or higher than
    // it, no ribbon caption cut, the chart wide enough for its legend.
    void oknaNaObrazovce() {
        m_s = std::make_unique<TSandbox>();
        m_s->PripravDatabazi();
        TFormHlavni* h = m_s->Spust();
        const QSize obrazovka = Obrazovka();
        h->resize(obrazovka);
        h->show();
        QVERIFY(QTest::qWaitForWindowExposed(h));
        QVERIFY2(h->minimumSizeHint().width() <= obrazovka.width() &&
                     h->minimumSizeHint().height() <= obrazovka.height(),
                 qPrintable(QStringLiteral("%1x%2")
                                .arg(h->minimumSizeHint().width())
                                .arg(h->minimumSizeHint().height())));
        QCOMPARE(h->size(), obrazovka);

        // every caption of the ribbon whole, on each tab, broken only between words
        for (int i = 0; i < h->rbn1->count(); ++i) {
            h->rbn1->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (auto* sk :
                 h->rbn1->widget(i)->findChildren<TRibbonSkupina*>(QString(), Qt::FindDirectChildrenOnly))
                for (QToolButton* b : TRibbon::Tlacitka(sk)) {
                    QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
                    QCOMPARE(Pristupnost::BezMnemoniky(QString(b->text()).replace(u'\n', u' ')),
                             b->accessibleName());
                    for (const QString& radek : b->text().split(QLatin1Char('\n')))
                        QVERIFY2(b->fontMetrics().horizontalAdvance(radek) <= b->width(), qPrintable(radek));
                }
        }

        // the overviews, each maximized in the frame
        h->actOsoby_Prehled->trigger();
        h->actKarty_Prehled->trigger();
        h->actMereni_Prehled->trigger();
        QCoreApplication::processEvents();
        const QSize plocha = h->MdiArea()->viewport()->size();
        for (QMdiSubWindow* o : h->MdiArea()->subWindowList()) {
            QWidget* form = o->widget();
            const QSize nejmensi = form->minimumSizeHint().expandedTo(form->minimumSize());
            QVERIFY2(nejmensi.width() <= plocha.width() && nejmensi.height() <= plocha.height(),
                     qPrintable(QStringLiteral("%1: %2x%3 in %4x%5")
                                    .arg(form->objectName())
                                    .arg(nejmensi.width())
                                    .arg(nejmensi.height())
                                    .arg(plocha.width())
                                    .arg(plocha.height())));
        }
        auto* f = h->NajdiOkno<TFormMereniPrehled>();
        QVERIFY(f);
        Prehled::Zobraz(f);
        QCoreApplication::processEvents();
        // no control of the overview beyond its window
        const QRect okno = f->rect();
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->isWindow())
                continue;
            const QRect r(w->mapTo(f, QPoint(0, 0)), w->size());
            QVERIFY2(okno.contains(r), qPrintable(w->objectName()));
        }
        // the chart keeps a readable share of the width
        QVERIFY2(f->cht1->width() >= f->width() * 2 / 5 - 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(f->cht1->width()).arg(f->width())));
        h->close();
    }
};

QTEST_MAIN(TstVzhled)
#include "tst_vzhled.moc"
