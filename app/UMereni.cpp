/*
 * Lets the user confirm or correct a measurement header and stores it, and looks up the id of an
 * existing one. ZalozMereni drives the dialog: it builds the form, which loads the list of
 * persons, fills in the given values, runs it modally and calls UlozData only after acceptance.
 * The outcome travels back through the form's ID and Nalezeno, which are read before the form goes
 * out of scope.
 */
#include "UMereni.h"

#include "CasEdit.h"
#include "DateEdit.h"
#include "Formaty.h"
#include "HtmlCombo.h"
#include "Mujedit.h"
#include "Prehled.h"
#include "Ramec.h"
#include "UlozeniImportu.h"
#include "Zpravy.h"

namespace {
// The entry shows hours and minutes; every stored time carries 00 seconds.
bool CasZeZadani(const TCasEdit* zadani, QTime& cas) {
    // An entry of "07:30" is converted as "07:30:00".
    return Formaty::PrevedCas(zadani->Text() + QStringLiteral(":00"), cas);
}
} // namespace

TFormMereni::TFormMereni(QWidget* parent)
    : TDialogRegistru(parent, QStringLiteral("FormMereni"), QStringLiteral("Datum a čas měření")),
      hcOsoba(new THtmlCombo(this)), datum_mereni(new TDateEdit(this)), medt_cas_mereni(new TCasEdit(this)),
      mePoznamka(new TMujEdit(this)) {
    hcOsoba->setObjectName(QStringLiteral("hcOsoba"));
    hcOsoba->setMinimumWidth(300);
    datum_mereni->setObjectName(QStringLiteral("datum_mereni"));
    medt_cas_mereni->setObjectName(QStringLiteral("medt_cas_mereni"));
    mePoznamka->setObjectName(QStringLiteral("mePoznamka"));
    mePoznamka->setMaxLength(120);
    PridejRadek(QStringLiteral("Osoba:"), hcOsoba);
    PridejRadek(QStringLiteral("Datum měření:"), datum_mereni);
    PridejRadek(QStringLiteral("Čas měření:"), medt_cas_mereni);
    PridejRadek(QStringLiteral("Poznámka:"), mePoznamka);
    Dokonci();
    FormCreate();
}

void TFormMereni::FormCreate() {
    Operace = u'N';
    ID = -1;
    NaplnOsoby();
}

void TFormMereni::NaplnOsoby() {
    NaplnVyber(hcOsoba, &Prehled::PridejOsoby, QStringLiteral("Nepořadilo se připravit seznam osob ."));
}

// Stops at the first entry that fails, so the user gets one message at a time; person, date, time
// and note are tested in that order.
bool TFormMereni::KontrolaUdaju() {
    if (hcOsoba->currentIndex() < 0) {
        Zpravy::Informace(this, QStringLiteral("Vyberte osobu"));
        hcOsoba->setFocus();
        return false;
    }
    if (!KontrolaDatum(datum_mereni))
        return false;
    QTime cas;
    // Only the success of the conversion matters here; UlozData converts the entry again for
    // storing.
    if (!CasZeZadani(medt_cas_mereni, cas)) {
        Zpravy::Informace(this, QStringLiteral("Zadejte čas měření"));
        medt_cas_mereni->setFocus();
        return false;
    }
    return KontrolaTextu(mePoznamka);
}

void TFormMereni::UlozData() {
    try {
        QTime cas;
        const QDate datum = datum_mereni->Date();
        // The exception lands in the catch below, so an unusable date or time is reported the same
        // way as a failed store, and ID is not assigned.
        if (!CasZeZadani(medt_cas_mereni, cas) || !datum.isValid())
            throw EChyba(QStringLiteral("Datum nebo čas měření není platný."));
        // Checked again under the registrations' lock: two workstations importing one archive store
        // one header.
        ID = UlozeniImportu::VlozMereni(hcOsoba->Value().toInt(), datum, cas, mePoznamka->text(), Nalezeno);
    } catch (const EChyba& chyba) {
        ChybaUlozeni(chyba);
    }
}

bool ZalozMereni(int& ID, int idOsoby, const QDate& datum, const QTime& cas, bool* nalezeno) {
    TFormMereni f(OknoRamce());
    f.ID = -1;
    f.Operace = u'N';
    // The person can be selected only because the constructor has already filled the list.
    f.hcOsoba->NastavPrvekzHodnoty(QString::number(idOsoby));
    f.datum_mereni->SetDate(datum);
    f.medt_cas_mereni->SetText(Formaty::Cas(cas));
    // On cancel the caller's ID and nalezeno stay untouched.
    if (f.exec() != QDialog::Accepted)
        return false;
    f.UlozData();
    ID = f.ID;
    if (nalezeno)
        *nalezeno = f.Nalezeno;
    return true;
}

TDotazNaId HledaniMereni(int idOsoby, const QDate& datum, const QTime& cas) {
    return {UlozeniImportu::SqlHledaniMereni,
            UlozeniImportu::ParametryMereni(idOsoby, datum, cas),
            QStringLiteral("id_mereni"),
            false,
            -2,
            QStringLiteral("Nepodařilo se zjistit ID měření.")};
}

int ZjistiIdMereni(int idOsoby, const QDate& datum, const QTime& cas) {
    return ZjistiId(HledaniMereni(idOsoby, datum, cas));
}
