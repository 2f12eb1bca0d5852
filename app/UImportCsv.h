// The preview of an import from a CSV file or a FHIR bundle: for a CSV the mapping of its columns
// (kept per header line), and for both the list of what the run would store, register anew and
// refuse with the reason, found by look-ups only. "Importovat" hands the measurements to the run.
#pragma once

#include "ImportCsv.h"
#include "UlozeniImportu.h"
#include "ZdrojMereni.h"

#include <QDialog>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TFormImportDat : public QDialog {
    Q_OBJECT
public:
    // A CSV file read as `soubor`, from the path `cesta`.
    TFormImportDat(QWidget* rodic, const QString& cesta, const ImportCsv::TSoubor& soubor);
    // A FHIR bundle read into `data`.
    TFormImportDat(QWidget* rodic, const QString& cesta, const TDataZdroje& data);

    // What the run is to store (the mapping as chosen when the dialog was accepted).
    const TDataZdroje& Data() const { return m_data; }

    std::array<QComboBox*, ImportCsv::PocetPoli> cbPole{};
    QLabel* lblSoubor = nullptr;
    QLabel* lblSouhrn = nullptr;
    QTableView* grdNahled = nullptr;
    QPushButton* btnImportovat = nullptr;
    QPushButton* btnStorno = nullptr;

private:
    void Sestav(const QString& cesta, const QString& popis, bool sMapovanim);
    // The mapping of the combo boxes read and the preview made anew.
    void Obnov();
    void Importovat();

    std::optional<ImportCsv::TSoubor> m_soubor;
    TDataZdroje m_data;
    QStandardItemModel* m_model = nullptr;
    TUlozeniImportu m_hledani; // look-ups only
};
