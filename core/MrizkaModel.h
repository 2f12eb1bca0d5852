// The model a read-only grid shows: a chosen set of fields of a query result, in a chosen order,
// each with its title, alignment and display text. The display role gives the text as the grid
// shows it (so a screen reader reads what the eye sees); the edit role and SurovaRole give the
// stored value. Fields that are not listed (identifiers and the like) are not columns at all.
// A column of measured values may be compared with the limits its row carries: a value out of
// range gets PolohaRole, a tint and an accessible text that says so.
#pragma once

#include <QAbstractProxyModel>
#include <QList>
#include <QString>
#include <QVariant>

// One shown column: the field, its title, design width in pixels, alignment of cell and title,
// the routine of its display text (none: the value as text), and a sample of the widest text
// the column is meant to show whole (none: the title and the design width decide), and the fields
// of the row holding the lower and upper limit its values are compared with (none: not compared).
// The fields of the value's own range (lower, upper limit, text), when the row has them: a value
// with a range of its own is judged by it alone. A range column (`norma`) shows that range where
// it differs from the row's limits, and is never compared itself.
#include "Norma.h"

struct TSloupecMrizky {
    QString pole;
    QString titulek;
    int sirka;
    Qt::Alignment zarovnani = Qt::AlignLeft | Qt::AlignVCenter;
    QString (*format)(const QVariant&) = nullptr;
    QString vzor = {};
    QString poleDolniMez = {};
    QString poleHorniMez = {};
    QString poleNormaDolni = {};
    QString poleNormaHorni = {};
    QString poleNormaText = {};
    bool norma = false;
};

class TMrizkaModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    // The stored value of a cell, as the query gave it.
    static constexpr int SurovaRole = Qt::UserRole;
    // Where the value of a compared column lies (Norma::TPoloha as int); invalid elsewhere.
    static constexpr int PolohaRole = Qt::UserRole + 1;

    explicit TMrizkaModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* zdroj) override;
    // The shown columns; fields missing from the source are left out. Kept across new queries.
    void NastavSloupce(const QList<TSloupecMrizky>& sloupce);
    // The definitions of the columns shown now, in their order.
    const QList<TSloupecMrizky>& Sloupce() const { return m_zobrazene; }
    // All columns as set, also those the current source lacks (or before the first query).
    const QList<TSloupecMrizky>& Definice() const { return m_sloupce; }
    // Column of a shown field, or -1.
    int Sloupec(const QString& pole) const;
    // Column of the source that holds field `pole` (shown or not), or -1.
    int SloupecZdroje(const QString& pole) const;
    // The stored value of any field of the source in row `radek`; invalid when there is none.
    QVariant Pole(int radek, const QString& pole) const;
    // Where the cell's value lies against its row's range; inside for a column not compared.
    Norma::TPoloha Poloha(const QModelIndex& index) const;
    // The range the values of column `s` in row `radek` are judged by: the row's own range when
    // it has one, else the limits of the row.
    Norma::TMeze Meze(int radek, const TSloupecMrizky& s) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void Mapuj();
    void ZacniReset();
    void DokonciReset();

    QList<TSloupecMrizky> m_sloupce;   // as requested
    QList<TSloupecMrizky> m_zobrazene; // those the source has
    QList<int> m_mapa;                 // source column of each shown column
    QList<QMetaObject::Connection> m_spojeni;
    bool m_vResetu = false;
};
