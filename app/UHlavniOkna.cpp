// Main window: commands that open the overview windows and register new rows.
#include "Prehled.h"
#include "UHlavni.h"
#include "UKarta.h"
#include "UKartyPrehled.h"
#include "UMereniPrehled.h"
#include "UOsoba.h"
#include "UOsobyPrehled.h"

#include <QMdiArea>

void TFormHlavni::actMereni_PrehledExecute() {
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
    auto* form = new TFormMereniPrehled;
    Prehled::Umisti(this, form);
    form->SQL_Refresh(-1);
    Prehled::Zobraz(form);
}

void TFormHlavni::actOsoby_PrehledExecute() {
    if (auto* form = NajdiOkno<TFormOsobyPrehled>()) {
        Prehled::Zobraz(form); // as it is, without reloading
        return;
    }
    auto* form = new TFormOsobyPrehled;
    Prehled::Umisti(this, form);
    form->SQL_Refresh(-1);
    Prehled::Zobraz(form);
}

void TFormHlavni::actKarty_PrehledExecute() {
    if (auto* form = NajdiOkno<TFormKartyPrehled>()) {
        Prehled::Zobraz(form); // as it is, without reloading
        return;
    }
    auto* form = new TFormKartyPrehled;
    Prehled::Umisti(this, form);
    form->SQL_Refresh(-1);
    Prehled::Zobraz(form);
}

void TFormHlavni::actOsoba_NovaExecute() {
    int ID = -1;
    if (!NovaOsoba(ID))
        return;
    // A saved person is always shown in the persons overview, open or new.
    auto* form = NajdiOkno<TFormOsobyPrehled>();
    if (!form) {
        form = new TFormOsobyPrehled;
        Prehled::Umisti(this, form);
    }
    form->SQL_Refresh(ID);
    Prehled::Zobraz(form);
}

void TFormHlavni::actKarta_NovaExecute() {
    int ID = -1;
    if (!NovaKarta(ID))
        return;
    auto* form = NajdiOkno<TFormKartyPrehled>();
    if (!form) {
        form = new TFormKartyPrehled;
        Prehled::Umisti(this, form);
    }
    form->SQL_Refresh(ID);
    Prehled::Zobraz(form);
}
