// Stand-alone window with the trend chart of one item; it keeps the values it was given.
#pragma once

#include "Norma.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QWidget>

class QCheckBox;
class QPushButton;
class TTrendGraf;

class TFormGraf : public QWidget {
    Q_OBJECT
public:
    explicit TFormGraf(QWidget* parent = nullptr);

    // Empty chart for one item: card name, item name, person's name and the item's limits.
    void PripravGraf(const QString& PNazev1, const QString& PNazev2, const QString& PJmeno, double PDolniMez,
                     double PHorniMez);
    // The point of one measurement: its ordinal number, value and date; the time and note go to the
    // point's tooltip. A value with a range of its own (PMeze.vlastni) is judged by it and draws its
    // limits; else the item's limits do.
    void PridejHodnotu(int PPoradi, double PHodnota, const QDate& PDatum, const QTime& PCas = QTime(),
                       const QString& PPoznamka = QString(), const Norma::TMeze& PMeze = {});

    TTrendGraf* cht1() const { return m_cht1; }
    // "Časová osa": the points placed by date (kept in the settings for every chart).
    QCheckBox* chkCasovaOsa() const { return m_chkCasovaOsa; }

    double DolniMez = 0;
    double HorniMez = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void btnBtnZavritClick();

private:
    TTrendGraf* m_cht1 = nullptr;
    QPushButton* m_btnZavrit = nullptr;
    QCheckBox* m_chkCasovaOsa = nullptr;
    bool m_velikostObnovena = false;
};
