// Main window: commands that open the overview windows and register new rows.
#include "Prehled.h"
#include "UHlavni.h"
#include "UKarta.h"
#include "UKartyPrehled.h"
#include "UMereniPrehled.h"
#include "UOsoba.h"
#include "UOsobyPrehled.h"

#include <QMdiArea>

namespace {

// The open overview of type T is brought back as it is, without reloading; else a new one opens on
// its first row.
template <class T> void OtevriPrehled(TFormHlavni& hlavni) {
    if (auto* form = hlavni.NajdiOkno<T>()) {
        Prehled::Zobraz(form);
        return;
    }
    Prehled::OtevriNove<T>(&hlavni, -1);
}

// A saved row is always shown in its overview of type T, open or new, as the current row.
template <class T> void ZobrazNaRadku(TFormHlavni& hlavni, int ID) {
    if (auto* form = hlavni.NajdiOkno<T>()) {
        form->SQL_Refresh(ID);
        Prehled::Zobraz(form);
        return;
    }
    Prehled::OtevriNove<T>(&hlavni, ID);
}

} // namespace

void TFormHlavni::actMereni_PrehledExecute() {
    if (!DatabazePripravena())
        return;
    int i = -1;
    if (NajdiOkno(TFormMereniPrehled::staticMetaObject, i)) {
        // At most one overview: the open one is only brought back, never reloaded.
        QMdiSubWindow* okno = MdiOkno(i);
        if (okno->isMinimized()) {
            okno->showNormal();
        } else {
            okno->show();
            m_mdi->setActiveSubWindow(okno);
        }
        return;
    }
    Prehled::OtevriNove<TFormMereniPrehled>(this, -1);
}

void TFormHlavni::actPrehled_KartyExecute() {
    if (!DatabazePripravena())
        return;
    // The card of the overview's person, card and period; the overview opens first when it is not open.
    auto* prehled = NajdiOkno<TFormMereniPrehled>();
    if (!prehled)
        prehled = Prehled::OtevriNove<TFormMereniPrehled>(this, -1);
    prehled->PrehledKartyVOkne();
}

void TFormHlavni::actOsoby_PrehledExecute() {
    if (!DatabazePripravena())
        return;
    OtevriPrehled<TFormOsobyPrehled>(*this);
}

void TFormHlavni::actKarty_PrehledExecute() {
    if (!DatabazePripravena())
        return;
    OtevriPrehled<TFormKartyPrehled>(*this);
}

void TFormHlavni::actOsoba_NovaExecute() {
    if (!DatabazePripravena())
        return;
    int ID = -1;
    if (NovaOsoba(ID))
        ZobrazNaRadku<TFormOsobyPrehled>(*this, ID);
}

void TFormHlavni::actKarta_NovaExecute() {
    if (!DatabazePripravena())
        return;
    int ID = -1;
    if (NovaKarta(ID))
        ZobrazNaRadku<TFormKartyPrehled>(*this, ID);
}
