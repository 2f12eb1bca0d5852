// The import run of report archives: the pages of a zip archive are unpacked into a temporary
// folder of the run's own, read one by one by the Czech or the Slovak page reader and stored
// through the storing steps, one page whole or not at all; the folder goes when the run ends.
#pragma once

#include "CteniReportu.h"
#include "UkladaniReportu.h"
#include "UlozeniImportu.h"
#include "ZdrojMereni.h"

#include <QString>
#include <functional>

class QWidget;

// Where a run stands, for its progress display.
struct TStavImportu {
    QString archiv;  // the archive's file name
    int stranka = 0; // the page being read, from 1
    int stranek = 0; // pages unpacked from the archive
    int ulozeno = 0; // values stored so far
};

// A run's progress display, told where the run stands between rows; it may let the windows
// repaint. False when the user asked the run to stop.
class IPrubehImportu {
public:
    virtual ~IPrubehImportu() = default;
    virtual bool Pokracovat(const TStavImportu& stav) = 0;
    // The run is about to show its closing message.
    virtual void Konec() {}
};

class TImport {
public:
    // `vlastnik` owns the run's messages and dialogs; `slozkaTemp` (ending with "/") holds the
    // runs' own temporary folders, so that several programs may import from one data folder.
    TImport(QWidget* vlastnik, const QString& slozkaTemp);

    // The run has established its measurement.
    bool MereniNalezeno() const { return m_ulozeni.MereniNalezeno(); }
    // The run stopped before its last page.
    bool PreruseniZpracovani() const { return m_rizeni.preruseni; }
    // Counts of the last run.
    const TSouhrnArchivu& Souhrn() const { return m_ulozeni.Souhrn(); }

    // The run ends with its closing message; a batch of archives shows one summary instead.
    bool ZaverecnaZprava = true;
    // The display of the run under way, set by the command for its run; none by default.
    IPrubehImportu* Prubeh = nullptr;
    TStavImportu StavBehu() const;

    const QString& SlozkaTemp() const { return m_slozkaTemp; }

    // Where each run leaves its log (ProtokolImportu); empty: the runs are not logged.
    QString SlozkaProtokolu;
    // The log of the last run.
    const TProtokolImportu& Protokol() const { return m_rizeni.protokol; }

    // The whole run on `archiv`: its pages are unpacked into a folder of the run's own inside
    // SlozkaTemp(), stored, and the folder removed. Folders that runs of ended programs left
    // behind are removed first.
    void Importuj(const QString& archiv);
    // The pages ("*.htm") in `slozka`, in the order the file system lists them; each is deleted
    // once read.
    void ZpracujSoubory(const QString& slozka);
    // The measurements read from the exchange file `soubor` (a CSV, a FHIR bundle), each stored as
    // a page of an archive is: whole or not at all, with the same steps, questions, progress and
    // closing message. Each is a measurement of its own; a new header is stored with the file's
    // note and without its dialog, as the preview showed it. What the file's reading refused is
    // counted in the closing message.
    void ImportujMereni(const QString& soubor, const TDataZdroje& data);

private:
    void VymazStareStranky();
    bool Pokracovat();
    // One page named `stranka`, read into the steps by `cti`; false when the run ends with it.
    bool ZpracujStranku(const QString& stranka, const std::function<void(IUkladaniReportu&)>& cti);
    // "Zpracování dokončeno." with the counts of the run.
    QString TextDokonceni() const;
    // The closing message of a run stopped by the user or a signal, with the pages stored.
    QString TextZastaveni(bool stranaZahozena) const;
    void Konec(const QString& zprava);
    // The connection to the database broke: the run ends with one message, shown also in a batch.
    void KonecSpojeni();

    QWidget* m_vlastnik;
    QString m_slozkaTemp;
    QString m_archiv; // file name of the archive of the run
    int m_poradiStranky = 0;
    int m_pocetStranek = 0;
    TUlozeniImportu m_ulozeni;
    TRizeniBehu m_rizeni;
};
