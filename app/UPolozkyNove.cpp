/*
 * Offers several new test items of one card in a scrolling grid and stores the ticked ones
 * together. The constructor builds one row of widgets per item and keeps them in parallel lists,
 * so index i means the same item in the lists, in IDs and in the caller's list. On confirming,
 * KontrolaUdaju checks the card and then the ticked rows; UlozData converts them and writes them
 * in one call. ZalozPolozky finally turns IDs into a table from the page's names to the new
 * identifiers.
 */
#include "UPolozkyNove.h"

#include "CisloValidator.h"
#include "EnterDalsi.h"
#include "Formaty.h"
#include "HtmlCombo.h"
#include "Mujedit.h"
#include "Prehled.h"
#include "Ramec.h"
#include "Zpravy.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <optional>
#include <tuple>

TFormPolozkyNove::TFormPolozkyNove(QWidget* parent, const QList<TRadekTabulky>& polozky)
    : TDialogRegistru(parent, QStringLiteral("FormPolozkyNove"), QStringLiteral("Nové položky testování")),
      hcKarta(new THtmlCombo(this)), saPolozky(new QScrollArea(this)) {
    hcKarta->setObjectName(QStringLiteral("hcKarta"));
    hcKarta->setMinimumWidth(300);
    saPolozky->setObjectName(QStringLiteral("saPolozky"));

    auto* obsah = new QWidget(saPolozky);
    auto* mrizka = new QGridLayout(obsah);
    const QStringList nadpisy{QString(), QStringLiteral("Název"), QStringLiteral("Dolní mez"),
                              QStringLiteral("Horní mez")};
    // Column 0 holds the tick boxes and has no heading, so the loop starts at 1.
    for (int s = 1; s < nadpisy.size(); ++s)
        mrizka->addWidget(new QLabel(nadpisy[s], obsah), 0, s);
    for (int i = 0; i < polozky.size(); ++i) {
        const TRadekTabulky& p = polozky[i];
        // Object names count from 1 and the headings take grid row 0: the item with i = 0 becomes
        // cbZalozit_1 in grid row 1.
        const QString cislo = QString::number(i + 1);
        auto* cb = new QCheckBox(QStringLiteral("Založit"), obsah);
        cb->setObjectName(QStringLiteral("cbZalozit_") + cislo);
        cb->setChecked(true);
        cb->setAccessibleName(QStringLiteral("Založit %1").arg(p.nazev));
        TEnterDalsi::Sleduj(cb);
        auto* nazev = new TMujEdit(obsah);
        nazev->setObjectName(QStringLiteral("meNazev_") + cislo);
        // The proposed name is shown whole (see ZalozPolozku).
        nazev->setMaxLength(std::max(80, int(p.nazev.size())));
        nazev->setText(p.nazev);
        nazev->setMinimumWidth(220);
        nazev->setAccessibleName(QStringLiteral("Název ") + cislo);
        auto* dolni = new TMujEdit(obsah);
        auto* horni = new TMujEdit(obsah);
        for (auto [mez, jmeno, popis, text] :
             {std::tuple{dolni, QStringLiteral("meDolni_Mez_"), QStringLiteral("Dolní mez "), p.dolni},
              std::tuple{horni, QStringLiteral("meHorni_Mez_"), QStringLiteral("Horní mez "), p.horni}}) {
            mez->setObjectName(jmeno + cislo);
            mez->setAccessibleName(popis + cislo);
            mez->setValidator(new TCisloValidator(mez));
            // The report writes limits with a decimal point: the entry takes them in the user's format.
            mez->setText(Formaty::MezReportuProZadani(text));
        }
        // An unticked row is left out: its entries are not checked.
        for (QWidget* w : std::initializer_list<QWidget*>{nazev, dolni, horni})
            connect(cb, &QCheckBox::toggled, w, &QWidget::setEnabled);
        mrizka->addWidget(cb, i + 1, 0);
        mrizka->addWidget(nazev, i + 1, 1);
        mrizka->addWidget(dolni, i + 1, 2);
        mrizka->addWidget(horni, i + 1, 3);
        cbZalozit << cb;
        meNazev << nazev;
        meDolni_Mez << dolni;
        meHorni_Mez << horni;
    }
    saPolozky->setWidget(obsah);
    saPolozky->setWidgetResizable(true);
    saPolozky->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Up to about twelve rows are seen at once; more scroll.
    const QSize velikost = obsah->sizeHint();
    // With the horizontal scroll bar switched off, the area has to be wide enough for the whole
    // grid, plus the vertical bar and the frame on both sides.
    saPolozky->setMinimumWidth(velikost.width() + saPolozky->verticalScrollBar()->sizeHint().width() +
                               2 * saPolozky->frameWidth());
    const int radek =
        meNazev.isEmpty() ? 0 : meNazev.constFirst()->sizeHint().height() + mrizka->verticalSpacing();
    // Thirteen lines are the headings and twelve items. With lines of 30 pixels the cap is 390: a
    // grid 200 high is shown whole, one 900 high scrolls. Without items radek is 0 and counts as
    // 1.
    saPolozky->setMinimumHeight(std::min(velikost.height(), 13 * std::max(radek, 1)) +
                                2 * saPolozky->frameWidth());

    PridejRadek(QStringLiteral("Karta:"), hcKarta);
    PridejRadek(QStringLiteral("Položky:"), saPolozky);
    PridejAktivni();
    Dokonci();
    Operace = u'N';
    ID = -1;
    NaplnKarty();
}

void TFormPolozkyNove::NaplnKarty() {
    NaplnVyber(hcKarta, &Prehled::PridejKarty, QStringLiteral("Nepořadilo se připravit seznam karet."));
}

void TFormPolozkyNove::Zprava(QWidget* prvek, const QString& text) {
    // Scrolled first, so the entry is in view when the message appears; the focus is set after the
    // message has been closed.
    saPolozky->ensureWidgetVisible(prvek);
    Zpravy::Informace(this, text);
    prvek->setFocus();
}

bool TFormPolozkyNove::KontrolaRadku(int i) {
    // KontrolaMujEdit is called without Zprava and its scrolling, so the row is brought into view
    // beforehand.
    for (TMujEdit* e : {meNazev[i], meDolni_Mez[i], meHorni_Mez[i]})
        saPolozky->ensureWidgetVisible(e);
    if (!KontrolaMujEdit(meNazev[i]))
        return false;
    double mez = 0;
    if (!KontrolaMujEdit(meDolni_Mez[i]))
        return false;
    if (!Formaty::PrevedCislo(meDolni_Mez[i]->text(), mez)) {
        Zprava(meDolni_Mez[i], QStringLiteral("V položce Dolní mez není číslo."));
        return false;
    }
    // A number may still be beyond what can be stored; it is stopped here, with the focus on the
    // entry, before the common save.
    if (!Evidence::MezVRozsahu(mez)) {
        Zprava(meDolni_Mez[i], Evidence::TextMimoRozsah(mez));
        return false;
    }
    if (!KontrolaMujEdit(meHorni_Mez[i]))
        return false;
    if (!Formaty::PrevedCislo(meHorni_Mez[i]->text(), mez)) {
        Zprava(meHorni_Mez[i], QStringLiteral("V položce Horni mez není číslo."));
        return false;
    }
    if (!Evidence::MezVRozsahu(mez)) {
        Zprava(meHorni_Mez[i], Evidence::TextMimoRozsah(mez));
        return false;
    }
    // A name ticked twice would be stored twice in the card, just as one the card has.
    for (int j = 0; j < i; ++j)
        if (cbZalozit[j]->isChecked() && meNazev[j]->text() == meNazev[i]->text()) {
            // Only earlier rows are compared, so a pair is found at its second member: with rows 0
            // and 2 alike, row 2 is reported.
            Zprava(meNazev[i], QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
            return false;
        }
    const int pocet =
        KontrolaJedinecnosti(Evidence::TRegistr::Polozka, meNazev[i]->text(), ID, hcKarta->Value().toInt());
    if (pocet >= 1) {
        Zprava(meNazev[i], QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
        return false;
    }
    // A count below 0 stops the dialog as well; no flag is carried to the save as in the single
    // item dialog.
    return pocet == 0;
}

bool TFormPolozkyNove::KontrolaUdaju() {
    if (hcKarta->currentIndex() < 0) {
        Zpravy::Informace(this, QStringLiteral("Vyberte položku"));
        hcKarta->setFocus();
        return false;
    }
    for (int i = 0; i < cbZalozit.size(); ++i)
        if (cbZalozit[i]->isChecked() && !KontrolaRadku(i))
            return false;
    return true;
}

void TFormPolozkyNove::UlozData() {
    // Filled with -1 before anything can fail, so after an early return IDs has its full length
    // and names no item.
    IDs = QList<int>(cbZalozit.size(), -1);
    std::optional<QList<int>> nove;
    QList<int> radky; // the ticked rows, in the order stored
    try {
        QList<Evidence::TNovaPolozka> polozky;
        for (int i = 0; i < cbZalozit.size(); ++i) {
            if (!cbZalozit[i]->isChecked())
                continue;
            double dolni = 0;
            double horni = 0;
            // One bad limit throws before ZalozPolozky is reached, so no ticked row is stored.
            if (!Formaty::PrevedCislo(meDolni_Mez[i]->text(), dolni) ||
                !Formaty::PrevedCislo(meHorni_Mez[i]->text(), horni))
                throw EChyba(QStringLiteral("Mez není číslo."));
            polozky.append({meNazev[i]->text(), dolni, horni});
            radky << i;
        }
        // The items are saved together: one commit for all of them, none when another workstation
        // has stored one of the names in the card since the dialog checked them.
        nove = Evidence::ZalozPolozky(hcKarta->Value().toInt(), polozky, cbAktivni->isChecked());
    } catch (const EChyba& chyba) {
        ChybaUlozeni(chyba);
        return;
    }
    if (!nove) {
        Zpravy::Informace(this, QStringLiteral("Tato hodnota již existuje. Zadejte jinou hodnotu."));
        return;
    }
    // Results come in the order of the ticked rows. With rows 0 and 2 of three ticked and nove =
    // {41, 42}, IDs becomes {41, -1, 42}.
    for (int k = 0; k < radky.size(); ++k)
        IDs[radky[k]] = nove->at(k);
}

QHash<QString, int> ZalozPolozky(int idKarty, const QList<TRadekTabulky>& polozky) {
    TFormPolozkyNove f(OknoRamce(), polozky);
    f.hcKarta->NastavPrvekzHodnoty(QString::number(idKarty));
    QHash<QString, int> vysledek;
    if (f.exec() != QDialog::Accepted)
        return vysledek;
    f.UlozData();
    // The key is the name from the page, even if the user changed it in the dialog, so the caller
    // can find its own row. If the page has a name twice, the later saved row replaces the
    // earlier.
    for (int i = 0; i < polozky.size(); ++i)
        if (f.IDs.value(i, -1) > 0)
            vysledek.insert(polozky[i].nazev, f.IDs[i]);
    return vysledek;
}
