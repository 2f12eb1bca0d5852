/*
 * Presents chosen fields of a source model as a flat, read-only grid: rows keep their numbers, and
 * columns go through a map. Mapuj matches the requested definitions with the source's fields and
 * fills two parallel lists, the shown definitions and their source columns, which index, data and
 * headerData then rely on. It therefore runs whenever the source, its columns or the definitions
 * change, with a model reset around the change for the views. For a cell, data finds the source
 * cell through mapToSource, while Meze and Poloha fetch the limits by field name, so these need
 * not be shown.
 */
#include "MrizkaModel.h"

#include "CislaText.h"
#include "Norma.h"
#include "ZnackaNormy.h"

#include <QBrush>
#include <QSqlQueryModel>
#include <QSqlRecord>

TMrizkaModel::TMrizkaModel(QObject* parent) : QAbstractProxyModel(parent) {}

// A null source is accepted: Mapuj then finds no field, so the grid has neither rows nor columns,
// but the definitions stay for the next source.
void TMrizkaModel::setSourceModel(QAbstractItemModel* zdroj) {
    beginResetModel();
    // Only the connections made here are dropped, by their handles. Left in place, the former
    // source would go on resetting this model.
    for (const QMetaObject::Connection& s : std::as_const(m_spojeni))
        disconnect(s);
    m_spojeni.clear();
    QAbstractProxyModel::setSourceModel(zdroj);
    if (zdroj) {
        // Rows map one to one; anything that changes the columns or the order is a reset here.
        m_spojeni
            << connect(zdroj, &QAbstractItemModel::modelAboutToBeReset, this, &TMrizkaModel::ZacniReset)
            << connect(zdroj, &QAbstractItemModel::modelReset, this, &TMrizkaModel::DokonciReset)
            << connect(zdroj, &QAbstractItemModel::layoutAboutToBeChanged, this, &TMrizkaModel::ZacniReset)
            << connect(zdroj, &QAbstractItemModel::layoutChanged, this, &TMrizkaModel::DokonciReset)
            << connect(zdroj, &QAbstractItemModel::columnsAboutToBeInserted, this, &TMrizkaModel::ZacniReset)
            << connect(zdroj, &QAbstractItemModel::columnsInserted, this, &TMrizkaModel::DokonciReset)
            << connect(zdroj, &QAbstractItemModel::columnsAboutToBeRemoved, this, &TMrizkaModel::ZacniReset)
            << connect(zdroj, &QAbstractItemModel::columnsRemoved, this, &TMrizkaModel::DokonciReset)
            << connect(zdroj, &QAbstractItemModel::columnsAboutToBeMoved, this, &TMrizkaModel::ZacniReset)
            << connect(zdroj, &QAbstractItemModel::columnsMoved, this, &TMrizkaModel::DokonciReset)
            << connect(zdroj, &QAbstractItemModel::rowsAboutToBeMoved, this, &TMrizkaModel::ZacniReset)
            << connect(zdroj, &QAbstractItemModel::rowsMoved, this, &TMrizkaModel::DokonciReset)
            << connect(zdroj, &QAbstractItemModel::rowsAboutToBeInserted, this,
                       [this](const QModelIndex& rodic, int prvni, int posledni) {
                           // The grid is flat, so rows under a parent are ignored. The paired
                           // lambda for the end makes the same test; otherwise a begin would lack
                           // its end.
                           if (!rodic.isValid())
                               beginInsertRows({}, prvni, posledni);
                       })
            << connect(zdroj, &QAbstractItemModel::rowsInserted, this,
                       [this](const QModelIndex& rodic) {
                           if (!rodic.isValid())
                               endInsertRows();
                       })
            << connect(zdroj, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                       [this](const QModelIndex& rodic, int prvni, int posledni) {
                           if (!rodic.isValid())
                               beginRemoveRows({}, prvni, posledni);
                       })
            << connect(zdroj, &QAbstractItemModel::rowsRemoved, this,
                       [this](const QModelIndex& rodic) {
                           if (!rodic.isValid())
                               endRemoveRows();
                       })
            << connect(zdroj, &QAbstractItemModel::dataChanged, this,
                       [this](const QModelIndex& od, const QModelIndex& po) {
                           // Without shown columns the right-hand corner would be column -1, an
                           // invalid index.
                           if (od.parent().isValid() || m_mapa.isEmpty())
                               return;
                           // The whole width of the rows is reported, whichever source columns
                           // changed: a changed limit alters the tint of the value beside it,
                           // though the limit itself may not be shown. With four columns, a change
                           // in rows 3 to 5 is sent as (3,0) to (5,3).
                           emit dataChanged(index(od.row(), 0), index(po.row(), columnCount() - 1));
                       });
    }
    Mapuj();
    endResetModel();
}

// The flag lets a source announce one change inside another: the second announcement finds the
// reset open and does not begin it again.
void TMrizkaModel::ZacniReset() {
    if (m_vResetu)
        return;
    m_vResetu = true;
    beginResetModel();
}

void TMrizkaModel::DokonciReset() {
    Mapuj();
    // After nested announcements the first end has already closed the reset. The next one opens a
    // short reset of its own, so that endResetModel has its partner.
    if (!m_vResetu)
        beginResetModel();
    m_vResetu = false;
    endResetModel();
}

// May be called before there is a source; the definitions are kept and take effect once
// setSourceModel or a reset of the source maps them.
void TMrizkaModel::NastavSloupce(const QList<TSloupecMrizky>& sloupce) {
    beginResetModel();
    m_sloupce = sloupce;
    Mapuj();
    endResetModel();
}

// Entry i of m_zobrazene describes source column m_mapa[i], so both lists must grow together. If
// the source has datum in column 1 and hodnota in column 3, the definitions hodnota, an unknown
// field and datum give the map 3, 1.
void TMrizkaModel::Mapuj() {
    m_zobrazene.clear();
    m_mapa.clear();
    for (const TSloupecMrizky& s : std::as_const(m_sloupce)) {
        const int c = SloupecZdroje(s.pole);
        // A second definition of the same source column is dropped and the first wins, since
        // mapFromSource can give just one grid column for a source column.
        if (c < 0 || m_mapa.contains(c))
            continue;
        m_zobrazene << s;
        m_mapa << c;
    }
}

int TMrizkaModel::Sloupec(const QString& pole) const {
    for (int i = 0; i < m_zobrazene.size(); ++i)
        if (m_zobrazene[i].pole.compare(pole, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TMrizkaModel::SloupecZdroje(const QString& pole) const {
    const QAbstractItemModel* zdroj = sourceModel();
    if (!zdroj)
        return -1;
    // A query result knows its field names; any other model names its columns by their titles.
    if (const auto* sql = qobject_cast<const QSqlQueryModel*>(zdroj))
        return sql->record().indexOf(pole);
    for (int c = 0; c < zdroj->columnCount(); ++c)
        if (zdroj->headerData(c, Qt::Horizontal).toString().compare(pole, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Reads by name straight from the source, so fields that are not shown, such as identifiers, can
// be had too.
QVariant TMrizkaModel::Pole(int radek, const QString& pole) const {
    const QAbstractItemModel* zdroj = sourceModel();
    if (!zdroj || radek < 0 || radek >= zdroj->rowCount())
        return {};
    if (const auto* sql = qobject_cast<const QSqlQueryModel*>(zdroj))
        return sql->record(radek).value(pole);
    const int c = SloupecZdroje(pole);
    return c < 0 ? QVariant() : zdroj->index(radek, c).data(Qt::EditRole);
}

// Whatever cannot be judged counts as inside: a foreign index, a range column, a column lacking
// the name of either limit, or a null value.
Norma::TPoloha TMrizkaModel::Poloha(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || index.column() >= m_zobrazene.size())
        return Norma::TPoloha::VNorme;
    const TSloupecMrizky& s = m_zobrazene[index.column()];
    if (s.norma || s.poleDolniMez.isEmpty() || s.poleHorniMez.isEmpty())
        return Norma::TPoloha::VNorme;
    const QVariant hodnota = mapToSource(index).data(Qt::EditRole);
    // A null would turn into 0 below and, with limits 4 and 6, be marked as too low.
    if (hodnota.isNull())
        return Norma::TPoloha::VNorme;
    return Norma::Poloha(hodnota.toDouble(), Meze(index.row(), s));
}

// For a row outside the query result the record stays empty, so both limits read as 0.
Norma::TMeze TMrizkaModel::Meze(int radek, const TSloupecMrizky& s) const {
    // A query result's row is read once for all five fields (each record() copies the whole row).
    QSqlRecord zaznam;
    const auto* sql = qobject_cast<const QSqlQueryModel*>(sourceModel());
    if (sql && radek >= 0 && radek < sql->rowCount())
        zaznam = sql->record(radek);
    const auto pole = [&](const QString& jmeno) {
        if (jmeno.isEmpty())
            return QVariant();
        return sql ? zaznam.value(jmeno) : Pole(radek, jmeno);
    };
    const double dolni = pole(s.poleDolniMez).toDouble();
    const double horni = pole(s.poleHorniMez).toDouble();
    // A column that names no field of an own range is judged by the row's limits alone.
    if (s.poleNormaDolni.isEmpty() && s.poleNormaHorni.isEmpty() && s.poleNormaText.isEmpty())
        return Norma::MezePolozky(dolni, horni);
    // A field the row lacks reads as null: no range of its own from it.
    return Norma::MezeHodnoty(pole(s.poleNormaDolni), pole(s.poleNormaHorni), pole(s.poleNormaText), dolni,
                              horni);
}

QModelIndex TMrizkaModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TMrizkaModel::parent(const QModelIndex&) const {
    return {};
}

int TMrizkaModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !sourceModel())
        return 0;
    return sourceModel()->rowCount();
}

int TMrizkaModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_mapa.size());
}

// Answered from the grid's own counts: a source with rows but none of the listed fields counts as
// empty.
bool TMrizkaModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QModelIndex TMrizkaModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.model() != this ||
        proxyIndex.column() >= m_mapa.size())
        return {};
    return sourceModel()->index(proxyIndex.row(), m_mapa[proxyIndex.column()]);
}

// A source column that is not shown has no counterpart here and gives an invalid index.
QModelIndex TMrizkaModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.parent().isValid())
        return {};
    const int c = int(m_mapa.indexOf(sourceIndex.column()));
    return c < 0 ? QModelIndex() : index(sourceIndex.row(), c);
}

QVariant TMrizkaModel::data(const QModelIndex& index, int role) const {
    const QModelIndex zdroj = mapToSource(index);
    if (!zdroj.isValid())
        return {};
    // The valid source index proves that the column lies within m_mapa, and so within m_zobrazene,
    // which has the same length.
    const TSloupecMrizky& s = m_zobrazene[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        if (s.norma) {
            const Norma::TMeze meze = Meze(index.row(), s);
            // The cell stays blank without an own range, and also when that range equals the row's
            // limits: with limits 4 and 6, an own range of 4 to 6 shows nothing, one of 3.5 to 6
            // is written out.
            if (!meze.vlastni)
                return QString();
            return Norma::JinaNezPolozky(meze, Pole(index.row(), s.poleDolniMez).toDouble(),
                                         Pole(index.row(), s.poleHorniMez).toDouble())
                       ? Norma::Text(meze, &CislaText::Desetiny)
                       : QString();
        }
        const QVariant hodnota = zdroj.data(Qt::EditRole);
        // The routine is also called for null values, so each one has to cope with them.
        if (s.format)
            return s.format(hodnota);
        return hodnota.isNull() ? QString() : hodnota.toString();
    }
    case Qt::EditRole:
    case SurovaRole:
        return zdroj.data(Qt::EditRole);
    case Qt::TextAlignmentRole:
        return static_cast<int>(s.zarovnani.toInt());
    case PolohaRole:
        // A null value in a compared column still gets a number here, that of a value inside.
        return s.poleDolniMez.isEmpty() || s.norma ? QVariant() : QVariant(static_cast<int>(Poloha(index)));
    case Qt::AccessibleTextRole: {
        // Read aloud with its words, since the arrow and the tint only show it.
        const Norma::TPoloha poloha = Poloha(index);
        // This test must come before the next one: Poloha calls a range column inside, and its
        // computed text would be passed over for the source's.
        if (s.norma)
            return data(index, Qt::DisplayRole);
        if (poloha == Norma::TPoloha::VNorme)
            return zdroj.data(role);
        return data(index, Qt::DisplayRole).toString() + QLatin1Char(' ') + Norma::Popis(poloha);
    }
    case Qt::BackgroundRole:
        if (Poloha(index) != Norma::TPoloha::VNorme)
            return QBrush(ZnackaNormy::PodkladMimoNormu);
        return zdroj.data(role);
    default:
        return zdroj.data(role);
    }
}

QVariant TMrizkaModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Rows are numbered from 1 in the grid's order, whatever the source's own vertical header
    // says.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole && section >= 0 && section < rowCount() ? QVariant(section + 1)
                                                                               : QVariant();
    if (section < 0 || section >= m_zobrazene.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_zobrazene[section].titulek;
    case Qt::TextAlignmentRole:
        return static_cast<int>(m_zobrazene[section].zarovnani.toInt());
    default:
        return {};
    }
}

Qt::ItemFlags TMrizkaModel::flags(const QModelIndex& index) const {
    // Read-only: the grids are changed only through the register dialogs and commands.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

// Refuses every write; the base class would pass it on to the source model.
bool TMrizkaModel::setData(const QModelIndex&, const QVariant&, int) {
    return false;
}
