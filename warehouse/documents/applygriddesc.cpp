/*
 * Lays a document window's grid out from a description by putting a proxy model between the view
 * and the dataset model. Rows pass through one to one, while the columns are the proxy's own list,
 * tied to source columns by field name. ApplyGridDesc finds or creates the proxy, hands it the
 * visible columns, then sets widths and edit triggers on the view. Reads and writes go through
 * mapToSource, and the name mapping is rebuilt whenever the source resets or its columns change.
 */
#include "warehouse/documents/applygriddesc.h"

#include "common/docdesc/screenform.h"
#include "common/shell/helperfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"

#include <QHeaderView>
#include <QPalette>
#include <QTableView>
#include <algorithm>

namespace warehouse
{

TDocGridModel::TDocGridModel(db::DataSetModel *source, QObject *parent)
    : QAbstractProxyModel(parent)
    , m_source(source)
{
    setSourceModel(source);
    // The rows are the source's; the columns are ours and only follow which
    // fields the source shows.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex &, int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    // Row numbers are equal on both sides, so the ranges are relayed unchanged. The begin half
    // must go out before the source changes and the end half after it, or views would hold stale
    // rows.
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        // A reset may bring other fields, so the mapping is rebuilt before endResetModel lets
        // views read cells again.
        mapColumns();
        endResetModel();
    });
    connect(
        source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
    const auto remap = [this] {
        // Cells keep their place; only what they read moves.
        mapColumns();
        // An empty grid has no valid corner indexes to report.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    };
    connect(source, &QAbstractItemModel::columnsInserted, this, remap);
    connect(source, &QAbstractItemModel::columnsRemoved, this, remap);
    connect(source, &QAbstractItemModel::columnsMoved, this, remap);
    connect(source, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) {
            // The change is widened to the full width of the rows, because source column numbers
            // mean nothing here. A change in source column 5 of rows 2 to 4 repaints every column
            // of rows 2 to 4.
            if (columnCount() > 0 && from.isValid() && to.isValid())
                emit dataChanged(index(from.row(), 0), index(to.row(), columnCount() - 1));
        });
}

void TDocGridModel::setColumns(QList<TDocGridColumn> columns, bool readOnly, const QColor &shade)
{
    // A designed column titles its field itself, a key such as the row's
    // VAT rate included.
    QStringList fields;
    for (const TDocGridColumn &column : std::as_const(columns))
        fields << column.FieldName;
    // Done before beginResetModel, so whatever the source signals in response is relayed outside
    // this model's own reset. The mapping is built afresh below in either case.
    m_source->setTitledFields(fields);
    beginResetModel();
    m_columns = std::move(columns);
    m_readOnly = readOnly;
    m_shade = shade;
    mapColumns();
    endResetModel();
}

void TDocGridModel::mapColumns()
{
    // One entry per laid out column, in the same order, so both lists share an index. With
    // designed columns A, B and C over a source showing c and A, the result is 1, -1, 0: case is
    // ignored, and the first match wins.
    m_sourceColumns.clear();
    const int shown = m_source->columnCount();
    for (const TDocGridColumn &column : std::as_const(m_columns)) {
        int found = -1;
        for (int c = 0; c < shown && found < 0; ++c)
            if (const db::Field *field = m_source->fieldOfColumn(c))
                if (field->FieldName().compare(column.FieldName, Qt::CaseInsensitive) == 0) found = c;
        m_sourceColumns << found;
    }
}

int TDocGridModel::sourceColumnOf(int column) const
{
    // Answers -1 both for a column out of range and for a field the source does not show; callers
    // treat the two alike.
    return column >= 0 && column < m_sourceColumns.size() ? m_sourceColumns[column] : -1;
}

QModelIndex TDocGridModel::index(int row, int column, const QModelIndex &parent) const
{
    // The grid is a flat table: a valid parent has no children, and row and column alone identify
    // a cell.
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex TDocGridModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int TDocGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_source->rowCount();
}

int TDocGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QModelIndex TDocGridModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid()) return QModelIndex();
    const int column = sourceColumnOf(proxyIndex.column());
    // A valid cell can map to an invalid source index when its field is not shown, so callers must
    // expect that.
    return column < 0 ? QModelIndex() : m_source->index(proxyIndex.row(), column);
}

QModelIndex TDocGridModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid()) return QModelIndex();
    // A source column that is not laid out gives an invalid index. If a field is laid out twice,
    // the first of its columns is answered.
    const int column = int(m_sourceColumns.indexOf(sourceIndex.column()));
    return column < 0 ? QModelIndex() : index(sourceIndex.row(), column);
}

QVariant TDocGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount()) return QVariant();
    const TDocGridColumn &column = m_columns[index.column()];
    // Alignment and background come from the description alone and the source is not asked for
    // them. Text, edit value and the other roles are the source's.
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(column.Alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return column.Shaded ? QVariant(m_shade) : QVariant();
    default:
        return m_source->data(mapToSource(index), role);
    }
}

QVariant TDocGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers are the source's. Column headers offer only title and alignment, so the source's
    // own captions do not show through.
    if (orientation == Qt::Vertical) return m_source->headerData(section, orientation, role);
    if (section < 0 || section >= columnCount()) return QVariant();
    const TDocGridColumn &column = m_columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return column.Title;
    case Qt::TextAlignmentRole:
        return int(column.Alignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

Qt::ItemFlags TDocGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    const QModelIndex source = mapToSource(index);
    // A column without its field can be stood on, never typed into.
    Qt::ItemFlags flags
        = source.isValid() ? m_source->flags(source) : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Closing only takes the editable flag away. A column left open here still cannot be typed
    // into when the source refuses it.
    if (m_readOnly || m_columns[index.column()].ReadOnly) flags &= ~Qt::ItemIsEditable;
    return flags;
}

bool TDocGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Asks flags, so a write from code obeys the same closing as typing. A column without its
    // field is refused here too, before an invalid index could reach the source.
    if (!(flags(index) & Qt::ItemIsEditable)) return false;
    return m_source->setData(mapToSource(index), value, role);
}

bool TDocGridModel::canFetchMore(const QModelIndex &parent) const
{
    // Passes the view's request for further rows to the source. Only the root is asked, as rows
    // have no children.
    return !parent.isValid() && m_source->canFetchMore(QModelIndex());
}

void TDocGridModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid()) m_source->fetchMore(QModelIndex());
}

namespace
{

Qt::Alignment alignmentOf(int code)
{
    // An unknown code falls back to left. Only the horizontal part is chosen here; the model adds
    // vertical centring itself.
    switch (code) {
    case kAlignCenter:
        return Qt::AlignHCenter;
    case kAlignRight:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

TDocGridModel &gridModelOf(QTableView &grid)
{
    // A grid laid out before already has the proxy, which is reused rather than stacked on
    // another. Otherwise the dataset model is wrapped, and the grid becomes the proxy's parent and
    // so deletes it. A grid without any model fails both casts and raises.
    if (auto *model = qobject_cast<TDocGridModel *>(grid.model())) return *model;
    auto *rows = qobject_cast<db::DataSetModel *>(grid.model());
    if (!rows) throw EAppError(QStringLiteral("Tabelil %1 puudub andmestik").arg(grid.objectName()));
    auto *model = new TDocGridModel(rows, &grid);
    grid.setModel(model);
    return *model;
}

} // namespace

void ApplyGridDesc(QTableView &grid, const TGridDesc &gridDesc)
{
    TDocGridModel &model = gridModelOf(grid);
    const bool byHand = gridDesc.GridEnabled;
    QList<TDocGridColumn> columns;
    for (const TGridColDesc *desc : gridDesc.Columns) {
        // Hidden descriptions take no place, so view columns are counted over the visible ones:
        // with A, hidden B and C, column 1 is C.
        if (!desc->Visible) continue;
        TDocGridColumn column;
        // Mapping compares whole names, so padding left around one would keep it from finding its
        // field.
        column.FieldName = desc->FieldName.trimmed();
        column.Title = desc->Label;
        column.Width = desc->Width;
        column.Alignment = alignmentOf(desc->Align);
        column.ReadOnly = !desc->Enabled;
        // Shading marks the closed columns among open ones. In a grid closed as a whole it would
        // mark nothing, so none is shaded there.
        column.Shaded = column.ReadOnly && byHand;
        columns << column;
    }
    // Must come before the widths: setColumnWidth and the header's size hint need the new columns
    // and titles in the model. A width of 40 under a title that asks for 70 becomes 70.
    model.setColumns(columns, !byHand, grid.palette().color(QPalette::Button));
    // A described width narrower than the column's title would cut the title
    // off: a column is at least as wide as its header asks.
    for (int i = 0; i < columns.size(); ++i)
        grid.setColumnWidth(i, std::max(columns[i].Width, grid.horizontalHeader()->sectionSizeHint(i)));
    // A grid laid out again as filled by hand gets back the way of typing
    // its window gave it.
    const char *const own = "docGridEditTriggers";
    // Saved only once, on the first layout. Saving each time would record NoEditTriggers after a
    // read-only layout, and a later layout filled by hand could then not be typed into.
    if (!grid.property(own).isValid()) grid.setProperty(own, int(grid.editTriggers()));
    grid.setEditTriggers(byHand ? QAbstractItemView::EditTriggers(grid.property(own).toInt())
                                : QAbstractItemView::NoEditTriggers);
}

} // namespace warehouse
