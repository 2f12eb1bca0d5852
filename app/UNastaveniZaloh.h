// The dialogs of the backups' settings: the backup password and the plan of automatic backups.
// They only take and give values; the main window keeps them (secret store, settings).
#pragma once

#include "PlanZaloh.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// "Heslo záloh": the new password twice, or asking at each backup instead of keeping it.
class TFormHesloZaloh : public QDialog {
    Q_OBJECT
public:
    explicit TFormHesloZaloh(QWidget* vlastnik, bool pokazde);
    QString Heslo() const;
    bool Pokazde() const;
    void accept() override;

private:
    QLineEdit* edtHeslo = nullptr;
    QLineEdit* edtHesloZnovu = nullptr;
    QCheckBox* chkPokazde = nullptr;
    QLabel* lblChyba = nullptr;
};

// "Plán záloh": off, daily or weekly, the folder, and how many archives are kept.
class TFormPlanZaloh : public QDialog {
    Q_OBJECT
public:
    TFormPlanZaloh(QWidget* vlastnik, PlanZaloh::TRozvrh rozvrh, const QString& slozka,
                   const PlanZaloh::TUchovani& uchovani);
    PlanZaloh::TRozvrh Rozvrh() const;
    QString Slozka() const;
    PlanZaloh::TUchovani Uchovani() const;
    void accept() override;

private:
    QComboBox* cmbRozvrh = nullptr;
    QLineEdit* edtSlozka = nullptr;
    QSpinBox* spnDennich = nullptr;
    QSpinBox* spnMesicu = nullptr;
    QLabel* lblChyba = nullptr;
};
