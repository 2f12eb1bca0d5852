// What the overviews (persons, cards and items, measurements) share: the active-flag filter, the
// choice lists filled from the database (the register dialogs fill theirs the same way), read-only
// grids with their columns and current row, the wait cursor and the MDI child they live in.
#pragma once

#include "Evidence.h"
#include "Kurzor.h"
#include "MrizkaModel.h"

#include <QCursor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QPushButton;
class QSqlQueryModel;
class QTableView;
class QWidget;
class THtmlCombo;
class IRamec;
class QSqlQuery;

namespace Prehled {

// Fills the active filter with "Aktivní"/"A", "Neaktivní"/"N", "Všechny"/"V" and selects the first.
void NaplnFiltrAktivni(THtmlCombo* hcAktivni);
// The rows the filter lets through, chosen by the position of the selected entry.
Evidence::TFiltrAktivni FiltrAktivni(const THtmlCombo* hcAktivni);
// Hands the executed query `vysledek` to `model`; throws EChyba when the model cannot take it.
void OtevriDoModelu(QSqlQuery vysledek, QSqlQueryModel* model);

// Add to `seznam` the active persons (by name) or the active cards (by title), each with its
// identifier as the value, read under the wait cursor over `okno`. Throw EChyba.
void PridejOsoby(THtmlCombo* seznam, QWidget* okno);
void PridejKarty(THtmlCombo* seznam, QWidget* okno);

// The buttons "Filtrov&at", "Zruš filtr" and "&Zavřít" of an overview's filter panel.
void VytvorTlacitkaFiltru(QWidget* panel, QPushButton*& btnFiltrovat, QPushButton*& btnZrusFiltr,
                          QPushButton*& btnBtnZavrit);

// One shown column of a grid (see TSloupecMrizky).
using TSloupec = TSloupecMrizky;

// A read-only grid on the query result `zdroj`, one row selected at a time, banded rows. It shows
// the result through a TMrizkaModel of its own, with the columns of NastavSloupce; their widths
// come back after every new query.
QTableView* VytvorMrizku(QWidget* rodic, const QString& jmeno, QAbstractItemModel* zdroj);
// The grid's model (null for a grid not made by VytvorMrizku).
TMrizkaModel* ModelMrizky(const QTableView* grid);
// Shows exactly the listed fields in the listed order. A column is as wide as its design width,
// and wider when the font needs more for its title or its sample text.
void NastavSloupce(QTableView* grid, const QList<TSloupec>& sloupce);
// The width a column needs under the grid's font.
int SirkaSloupce(const QTableView* grid, const TSloupec& sloupec);
// Display text of a fixed-length text field: the driver pads CHAR values to the byte length of
// the connection's character set ("A   "); the grid shows the stored letter.
QString BezKoncovychMezer(const QVariant& hodnota);
// Reads every row of the model (the Firebird driver reports no size, the model fetches in steps).
void NactiVse(QSqlQueryModel* model);
// Row whose field `pole` equals `id`, or -1. Reads the whole result first.
int NajdiRadek(QSqlQueryModel* model, const QString& pole, int id);
// Makes `radek` the grid's current row (-1 for none); an invalid row falls back to the first one.
void NastavRadek(QTableView* grid, int radek);
// The field `pole` of the grid's current row; null without a current row.
QVariant PoleRadku(const QTableView* grid, const QString& pole);

// The wait cursor over a window while a statement runs.
using ::TCekaciKurzor;

// Closes the MDI child that holds `form`, or the form itself when it stands alone.
void ZavriOkno(QWidget* form);
// Puts a new overview into an MDI child of the main window; the child stays hidden until Zobraz.
void Umisti(IRamec* ramec, QWidget* form);
// Brings the overview's MDI child to the front (as it is: nothing is reloaded); a child not shown
// before appears maximized.
void Zobraz(QWidget* form);

// A new overview of type T: put into a hidden MDI child, loaded (SQL_Refresh with PKtereID), then
// shown maximized, so a failure never shows over an empty window. When loading fails the child
// closes and the error goes on to the caller.
template <class T> T* OtevriNove(IRamec* ramec, int PKtereID) {
    auto* form = new T;
    Umisti(ramec, form);
    try {
        form->SQL_Refresh(PKtereID);
    } catch (...) {
        ZavriOkno(form);
        throw;
    }
    Zobraz(form);
    return form;
}

} // namespace Prehled
