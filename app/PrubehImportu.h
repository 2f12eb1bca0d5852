// The progress dialog of an import run: the page of the archive, the archive's name and the values
// stored so far, with "Přerušit", which stops the run between rows as an interrupted run. The run
// goes on in the GUI thread; the dialog lets the windows repaint between rows.
#pragma once

#include "Import.h"
#include "Zpravy.h"

#include <QElapsedTimer>
#include <QProgressDialog>

class TPrubehImportu final : public IPrubehImportu {
public:
    // Over the window `okno`, which it blocks while shown (no command starts meanwhile).
    explicit TPrubehImportu(QWidget* okno);
    ~TPrubehImportu() override;
    TPrubehImportu(const TPrubehImportu&) = delete;
    TPrubehImportu& operator=(const TPrubehImportu&) = delete;

    bool Pokracovat(const TStavImportu& stav) override;
    void Konec() override;

    QProgressDialog& Dialog() { return m_dlgPrubeh; }
    bool Preruseno() const { return m_preruseno; }

    // The archive `poradi` (from 1) of a batch of `pocet` is run next.
    void Davka(int poradi, int pocet);
    // The text shown for `stav`.
    QString Text(const TStavImportu& stav) const;

private:
    // Shows the last state given.
    void Ukaz();

    QProgressDialog m_dlgPrubeh;
    TStavImportu m_stav;
    Zpravy::TPredZpravou m_predZpravou; // the one in place before this dialog's
    QElapsedTimer m_odUdalosti;         // since the events were last let run
    bool m_preruseno = false;
    bool m_konec = false;
    int m_poradiArchivu = 1;
    int m_pocetArchivu = 1;
};
