// Turns the help document's Markdown source into the PDF that the program opens from "Napoveda/".
//
//   GenerujNapovedu <source.md> <target.pdf> <version>
//
// The source is GitHub-flavoured Markdown in UTF-8. "@VERZE@" anywhere in it becomes <version>; a
// paragraph "[[OBSAH]]" becomes the table of contents (headings of levels 1 and 2 with their page
// numbers). Every level-1 heading after the first starts a new page; the first page (the title
// page) has no footer. The chapters are bookmarks of the PDF (its outline) and each line of the
// table of contents links to its chapter. Needs a QGuiApplication: run it with
// QT_QPA_PLATFORM=offscreen.
#include "PdfOsnova.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <cstdio>
#include <memory>

namespace {

const QString ZnackaObsahu = QStringLiteral("[[OBSAH]]");
const QString NazevPrirucky = QStringLiteral("Kalmedo – uživatelská příručka");
const QColor BarvaNadpisu(0x1f, 0x4e, 0x79);
const QColor BarvaKodu(0xf2, 0xf2, 0xf2);
const QColor BarvaPoznamky(0xfd, 0xf6, 0xe3);
const QColor BarvaRamecku(0xa6, 0xa6, 0xa6);

constexpr double OkrajCm = 2.0;

struct TNadpis {
    int Uroven = 0;
    QString Text;
    int Strana = 0; // from 1
    double Y = 0;   // top of its first line in the document, device pixels
};

void Chyba(const QString& text) {
    std::fprintf(stderr, "GenerujNapovedu: %s\n", qPrintable(text));
}

// Lengths in the document's formats (margins, tabs, borders) count pixels of 96 dpi; the layout
// scales them to the device. The page size and the painter use the device's own pixels.
constexpr double DpiFormatu = 96.0;
double CmNaFormat(double cm) {
    return cm / 2.54 * DpiFormatu;
}
double CmNaZarizeni(double cm, const QPaintDevice& zarizeni) {
    return cm / 2.54 * zarizeni.logicalDpiY();
}

QFont ZakladniPismo() {
    QFont pismo;
    pismo.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                       QStringLiteral("Noto Sans"), QStringLiteral("Arial")});
    pismo.setStyleHint(QFont::SansSerif);
    pismo.setPointSizeF(10);
    return pismo;
}

bool JeKod(const QTextBlock& blok) {
    return blok.blockFormat().hasProperty(QTextFormat::BlockCodeFence) || blok.charFormat().fontFixedPitch();
}

// Top of the first line of `blok` in the document.
double VrchBloku(const QTextDocument& doc, const QTextBlock& blok) {
    double y = doc.documentLayout()->blockBoundingRect(blok).top();
    if (blok.layout() && blok.layout()->lineCount() > 0)
        y += blok.layout()->lineAt(0).y();
    return y;
}

// Page (from 1) on which the first line of `blok` lies.
int StranaBloku(const QTextDocument& doc, const QTextBlock& blok) {
    return int(VrchBloku(doc, blok) / doc.pageSize().height()) + 1;
}

void ObarviBlok(const QTextBlock& blok, const QTextCharFormat& format) {
    QTextCursor c(blok);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.mergeCharFormat(format);
}

// Headings, code, notes and tables get the look of a printed guide.
void Uprav(QTextDocument& doc) {
    bool prvniNadpis = true;
    bool titulniStrana = true; // until the table of contents
    for (QTextBlock blok = doc.begin(); blok.isValid(); blok = blok.next()) {
        QTextBlockFormat bf = blok.blockFormat();
        const int uroven = bf.headingLevel();
        if (blok.text().trimmed() == ZnackaObsahu)
            titulniStrana = false;
        if (titulniStrana && uroven == 0) {
            // the lines under the title; the last one heads the contents
            const bool nadpisObsahu = blok.next().text().trimmed() == ZnackaObsahu;
            bf.setTopMargin(nadpisObsahu ? 16 : 0);
            bf.setBottomMargin(nadpisObsahu ? 8 : 4);
            QTextCursor(blok).setBlockFormat(bf);
            QTextCharFormat cf;
            cf.setFontPointSize(13);
            ObarviBlok(blok, cf);
            continue;
        }
        if (uroven > 0) {
            QTextCharFormat cf;
            cf.setForeground(BarvaNadpisu);
            if (uroven == 1) {
                if (!prvniNadpis)
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                bf.setTopMargin(prvniNadpis ? 110 : 0);
                bf.setBottomMargin(14);
            } else {
                bf.setTopMargin(uroven == 2 ? 16 : 10);
                bf.setBottomMargin(6);
            }
            prvniNadpis = false;
            QTextCursor(blok).setBlockFormat(bf);
            ObarviBlok(blok, cf);
        } else if (JeKod(blok)) {
            bf.setBackground(BarvaKodu);
            bf.setNonBreakableLines(false); // long report lines wrap instead of leaving the page
            bf.setLeftMargin(bf.leftMargin() + 6);
            bf.setRightMargin(6);
            QTextCursor(blok).setBlockFormat(bf);
            QTextCharFormat cf;
            cf.setFontPointSize(8);
            ObarviBlok(blok, cf);
        } else if (bf.hasProperty(QTextFormat::BlockQuoteLevel)) {
            bf.setBackground(BarvaPoznamky);
            bf.setTopMargin(6);
            bf.setBottomMargin(6);
            QTextCursor(blok).setBlockFormat(bf);
        } else {
            bf.setBottomMargin(std::max(bf.bottomMargin(), 5.0));
            QTextCursor(blok).setBlockFormat(bf);
        }
    }
    const auto ramce = doc.rootFrame()->childFrames();
    for (QTextFrame* ramec : ramce) {
        auto* tabulka = qobject_cast<QTextTable*>(ramec);
        if (!tabulka)
            continue;
        QTextTableFormat tf = tabulka->format();
        tf.setBorder(1);
        tf.setBorderBrush(BarvaRamecku);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellPadding(3);
        tf.setCellSpacing(0);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tf.setHeaderRowCount(1);
        tf.setTopMargin(4);
        tf.setBottomMargin(8);
        tabulka->setFormat(tf);
        for (int s = 0; s < tabulka->columns(); ++s) {
            QTextTableCellFormat hlavicka;
            hlavicka.setBackground(QColor(0xdd, 0xe6, 0xf0));
            QTextTableCell bunka = tabulka->cellAt(0, s);
            QTextCursor c = bunka.firstCursorPosition();
            c.setPosition(bunka.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QTextCharFormat tucne;
            tucne.setFontWeight(QFont::Bold);
            c.mergeCharFormat(tucne);
            bunka.setFormat(hlavicka);
        }
    }
}

// A heading whose text would begin on the next page moves there with it. Earlier headings are
// settled first: moving one shifts only what follows it.
void NenechavejNadpisySamotne(QTextDocument& doc) {
    for (QTextBlock blok = doc.begin(); blok.isValid(); blok = blok.next()) {
        QTextBlockFormat bf = blok.blockFormat();
        if (bf.headingLevel() < 2 || !blok.next().isValid())
            continue;
        if (StranaBloku(doc, blok) != StranaBloku(doc, blok.next())) {
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(blok).setBlockFormat(bf);
        }
    }
}

// Replaces the paragraph "[[OBSAH]]" with a borderless table of the headings of levels 1 and 2,
// their page numbers in a narrow right-aligned column; without pages the column shows "–". Gives
// the table (one row per heading), or null when there is no contents.
QTextTable* VlozObsah(QTextDocument& doc, const QList<TNadpis>& nadpisy) {
    QTextBlock znacka;
    for (QTextBlock blok = doc.begin(); blok.isValid(); blok = blok.next())
        if (blok.text().trimmed() == ZnackaObsahu) {
            znacka = blok;
            break;
        }
    QList<TNadpis> radky;
    for (const TNadpis& n : nadpisy)
        if (n.Uroven <= 2)
            radky.append(n);
    if (!znacka.isValid() || radky.isEmpty())
        return nullptr;
    QTextCursor c(znacka);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();

    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    // Rows close enough that the contents of most chapters fit the title page.
    tf.setCellPadding(0);
    tf.setCellSpacing(0);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::VariableLength, 0), QTextLength(QTextLength::FixedLength, 40)});
    QTextTable* tabulka = c.insertTable(int(radky.size()), 2, tf);
    for (int i = 0; i < radky.size(); ++i) {
        const TNadpis& n = radky.at(i);
        QTextCharFormat cf;
        cf.setFontWeight(n.Uroven == 1 ? QFont::Bold : QFont::Normal);
        QTextBlockFormat bf;
        bf.setTopMargin(n.Uroven == 1 && i > 0 ? 6 : 0);
        bf.setLeftMargin(n.Uroven == 1 ? 0 : 16);
        QTextCursor bunka = tabulka->cellAt(i, 0).firstCursorPosition();
        bunka.setBlockFormat(bf);
        bunka.insertText(n.Text, cf);
        bf.setLeftMargin(0);
        bf.setAlignment(Qt::AlignRight);
        bunka = tabulka->cellAt(i, 1).firstCursorPosition();
        bunka.setBlockFormat(bf);
        bunka.insertText(n.Strana > 0 ? QString::number(n.Strana) : QStringLiteral("–"), cf);
    }
    return tabulka;
}

QList<TNadpis> Nadpisy(const QTextDocument& doc, bool sestranami) {
    QList<TNadpis> vysledek;
    bool prvni = true;
    for (QTextBlock blok = doc.begin(); blok.isValid(); blok = blok.next()) {
        const int uroven = blok.blockFormat().headingLevel();
        if (uroven <= 0)
            continue;
        if (prvni) { // the title of the title page is no chapter
            prvni = false;
            continue;
        }
        vysledek.append({uroven, blok.text(), sestranami ? StranaBloku(doc, blok) : 0, VrchBloku(doc, blok)});
    }
    return vysledek;
}

std::unique_ptr<QTextDocument> Sestav(const QString& markdown, QPdfWriter& pdf, const QList<TNadpis>& obsah,
                                      QTextTable** tabulkaObsahu = nullptr) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(ZakladniPismo());
    QTextOption volba = doc->defaultTextOption();
    volba.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(volba);
    doc->documentLayout()->setPaintDevice(&pdf);
    doc->setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);

    const double okraj = CmNaFormat(OkrajCm);
    QTextFrameFormat koren = doc->rootFrame()->frameFormat();
    koren.setMargin(okraj);
    doc->rootFrame()->setFrameFormat(koren);
    doc->setPageSize(QSizeF(pdf.width(), pdf.height()));

    Uprav(*doc);
    QTextTable* tabulka = VlozObsah(*doc, obsah);
    if (tabulkaObsahu)
        *tabulkaObsahu = tabulka;
    NenechavejNadpisySamotne(*doc);
    return doc;
}

bool Vytiskni(QTextDocument& doc, QPdfWriter& pdf) {
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    const QSizeF strana = doc.pageSize();
    const int pocet = doc.pageCount();
    const double okraj = CmNaZarizeni(OkrajCm, pdf);
    QFont pismoPaticky = ZakladniPismo();
    pismoPaticky.setPointSizeF(8);
    for (int i = 0; i < pocet; ++i) {
        if (i > 0 && !pdf.newPage())
            return false;
        p.save();
        p.translate(0, -i * strana.height());
        QAbstractTextDocumentLayout::PaintContext kontext;
        kontext.clip = QRectF(0, i * strana.height(), strana.width(), strana.height());
        kontext.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&p, kontext);
        p.restore();
        if (i == 0)
            continue;
        p.save();
        p.setFont(pismoPaticky);
        p.setPen(QPen(BarvaRamecku, 0));
        const double y = strana.height() - okraj * 0.75;
        p.drawLine(QPointF(okraj, y), QPointF(strana.width() - okraj, y));
        p.setPen(Qt::darkGray);
        const QRectF radek(okraj, y + 4, strana.width() - 2 * okraj, okraj / 2);
        p.drawText(radek, Qt::AlignLeft | Qt::AlignTop, NazevPrirucky);
        p.drawText(radek, Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("strana %1 z %2").arg(i + 1).arg(pocet));
        p.restore();
    }
    return p.end();
}

// A place in the document, in the PDF's points from the top of its page.
PdfOsnova::TCil Cil(const QTextDocument& doc, double y, double naBody) {
    const double vyska = doc.pageSize().height();
    const int strana = int(y / vyska);
    return {strana, (y - strana * vyska) * naBody};
}

// Bookmarks for the chapters and sections, links from the rows of the contents to them.
void Osnova(const QTextDocument& doc, QTextTable* tabulka, const QList<TNadpis>& nadpisy, double naBody,
            QList<PdfOsnova::TZalozka>& zalozky, QList<PdfOsnova::TOdkaz>& odkazy) {
    const double nadHlavou = 12 / naBody; // the destination shows a little above the heading
    QList<TNadpis> radky;
    for (const TNadpis& n : nadpisy)
        if (n.Uroven <= 2) {
            radky.append(n);
            // "5.1 Otevření a filtr" is also the destination "kapitola-5.1", which F1 opens.
            const QString cislo = n.Text.section(QLatin1Char(' '), 0, 0);
            const bool cislovana =
                QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)*$")).match(cislo).hasMatch();
            zalozky.append({n.Uroven, n.Text, Cil(doc, std::max(0.0, n.Y - nadHlavou), naBody),
                            cislovana ? "kapitola-" + cislo.toLatin1() : QByteArray()});
        }
    if (!tabulka || tabulka->rows() != radky.size())
        return;
    for (int i = 0; i < tabulka->rows(); ++i) {
        const QRectF text =
            doc.documentLayout()->blockBoundingRect(tabulka->cellAt(i, 0).firstCursorPosition().block());
        const QRectF cislo =
            doc.documentLayout()->blockBoundingRect(tabulka->cellAt(i, 1).firstCursorPosition().block());
        const QRectF radek = text.united(cislo);
        const PdfOsnova::TCil poloha = Cil(doc, radek.top(), naBody);
        odkazy.append(
            {poloha.Strana,
             QRectF(radek.left() * naBody, poloha.Y, radek.width() * naBody, radek.height() * naBody),
             zalozky.at(i).Cil});
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication aplikace(argc, argv);
    const QStringList argumenty = aplikace.arguments();
    if (argumenty.size() != 4) {
        Chyba(QStringLiteral("použití: GenerujNapovedu <zdroj.md> <cil.pdf> <verze>"));
        return 2;
    }
    QFile zdroj(argumenty.at(1));
    if (!zdroj.open(QIODevice::ReadOnly)) {
        Chyba(QStringLiteral("nelze číst %1: %2").arg(zdroj.fileName(), zdroj.errorString()));
        return 1;
    }
    QString markdown = QString::fromUtf8(zdroj.readAll());
    markdown.replace(QStringLiteral("@VERZE@"), argumenty.at(3));

    // Written in memory first: the outline is appended to what Qt's writer made.
    QBuffer pamet;
    pamet.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&pamet);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    pdf.setResolution(300);
    pdf.setTitle(NazevPrirucky);
    pdf.setCreator(QStringLiteral("Kalmedo %1").arg(argumenty.at(3)));

    // The contents' page numbers come from a layout that already holds the contents; lay out again
    // until they no longer move.
    QList<TNadpis> obsah = Nadpisy(*Sestav(markdown, pdf, {}), false);
    std::unique_ptr<QTextDocument> doc;
    QTextTable* tabulka = nullptr;
    for (int pruchod = 0; pruchod < 4; ++pruchod) {
        doc = Sestav(markdown, pdf, obsah, &tabulka);
        const QList<TNadpis> nove = Nadpisy(*doc, true);
        bool stejne = nove.size() == obsah.size();
        for (qsizetype i = 0; stejne && i < nove.size(); ++i)
            stejne = nove.at(i).Strana == obsah.at(i).Strana;
        obsah = nove;
        if (stejne)
            break;
    }

    if (!Vytiskni(*doc, pdf)) {
        Chyba(QStringLiteral("PDF se nepodařilo vykreslit"));
        return 1;
    }

    QList<PdfOsnova::TZalozka> zalozky;
    QList<PdfOsnova::TOdkaz> odkazy;
    Osnova(*doc, tabulka, obsah, 72.0 / pdf.resolution(), zalozky, odkazy);
    QByteArray data = pamet.data();
    QString chyba;
    if (!PdfOsnova::Dopln(data, zalozky, odkazy, &chyba)) {
        Chyba(QStringLiteral("osnovu PDF se nepodařilo doplnit: %1").arg(chyba));
        return 1;
    }

    // The PDF appears under its name only when it was written whole.
    QSaveFile cil(argumenty.at(2));
    if (!cil.open(QIODevice::WriteOnly) || cil.write(data) != data.size() || !cil.commit()) {
        Chyba(QStringLiteral("nelze uložit %1: %2").arg(cil.fileName(), cil.errorString()));
        return 1;
    }
    return 0;
}
