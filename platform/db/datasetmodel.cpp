#include "platform/db/datasetmodel.h"

#include "platform/db/dberror.h"
#include "platform/rtl/scopeguard.h"

#include <algorithm>

namespace db
{

namespace
{

// The model whose own first chunk is being read: the rows it asked for come
// back as RowsAppended while it is being reset, which counts them at its end.
thread_local const DataSetModel *g_readingModel = nullptr;

// A view asks for more rows only when it sees the last one in its first
// column, and the grids hide that column where it holds a key: such a grid
// stayed at the one or two rows the dataset fetched on opening, with no
// scroll bar to ask for more. So the model reads the first chunk itself,
// enough to fill any grid and give a longer result its scroll bar; scrolling
// to the end asks for the next chunk, and a huge table is never read whole.
// Returns why reading failed, empty after a success.
QString readFirstChunk(const DataSetModel *model, DataSet *ds, int chunk)
{
    if (!ds || !ds->Active() || ds->FetchedAll()) return QString();
    const int missing = std::max(1, chunk) - ds->RecordCount();
    if (missing <= 0) return QString();
    QString error;
    g_readingModel = model;
    try {
        ds->fetchRows(missing);
    } catch (const DbError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    g_readingModel = nullptr;
    return error;
}

} // namespace

DataSetModel::DataSetModel(DataSet *ds, QObject *parent)
    : QAbstractTableModel(parent)
{
    setDataSet(ds);
}

DataSetModel::~DataSetModel()
{
    detach();
}

void DataSetModel::detach()
{
    if (m_ds && m_observer && !m_life.expired()) m_ds->removeObserver(m_observer);
    m_ds = nullptr;
    m_observer = 0;
    m_life.reset();
}

void DataSetModel::setDataSet(DataSet *ds)
{
    m_busy = true;
    beginResetModel();
    detach();
    m_ds = ds;
    if (ds) {
        m_life = ds->lifeToken();
        m_observer = ds->addObserver([this](DataEvent e, int row) { onEvent(e, row); });
    }
    rebuildColumns();
    if (const QString error = readFirstChunk(this, m_ds, FetchChunk); !error.isEmpty()) m_lastError = error;
    m_rowCount = m_ds && m_ds->Active() ? m_ds->shownRowCount() : 0;
    m_pending = Pending();
    endResetModel();
    m_busy = false;
}

// Numbered keys and the row's bookkeeping tell a user nothing: a window that
// wants one shown gives it a caption. A key held as text is a code the user
// knows the row by.
bool DataSetModel::ShowsField(const Field &field) const
{
    if (!field.Visible) return false;
    if (!field.DisplayLabel.isEmpty() || !IsKeyName(field.FieldName())) return true;
    if (m_titledFields.contains(field.FieldName(), Qt::CaseInsensitive)) return true;
    return field.DataType() == FieldType::String && !IsBookkeepingName(field.FieldName());
}

void DataSetModel::setTitledFields(const QStringList &names)
{
    if (names == m_titledFields) return;
    m_titledFields = names;
    syncColumns();
}

std::vector<int> DataSetModel::shownFields() const
{
    std::vector<int> fields;
    if (!m_ds || !m_ds->Active()) return fields;
    for (int i = 0; i < m_ds->FieldCount(); ++i)
        if (ShowsField(*m_ds->Fields(i))) fields.push_back(i);
    return fields;
}

void DataSetModel::rebuildColumns()
{
    m_columns = shownFields();
    m_titles.clear();
    for (const int f : m_columns)
        m_titles << m_ds->Fields(f)->DisplayName();
}

// Whoever hears a change may ask for more rows at once; rows inserted inside
// the change's own signals would break the views' bookkeeping, so while a
// change is announced (m_busy) such a request waits for the next one.
void DataSetModel::resetAll()
{
    m_busy = true;
    beginResetModel();
    if (m_life.expired()) {
        m_ds = nullptr;
        m_observer = 0;
    }
    rebuildColumns();
    if (const QString error = readFirstChunk(this, m_ds, FetchChunk); !error.isEmpty()) m_lastError = error;
    m_rowCount = m_ds && m_ds->Active() ? m_ds->shownRowCount() : 0;
    m_pending = Pending();
    endResetModel();
    m_busy = false;
}

void DataSetModel::syncColumns()
{
    if (!m_ds || !m_ds->Active() || m_busy) return;
    const std::vector<int> wanted = shownFields();
    bool changed = false;
    m_syncing = true;
    const auto synced = rtl::onScopeExit([this] { m_syncing = false; });
    const auto isWanted
        = [&wanted](int field) { return std::find(wanted.begin(), wanted.end(), field) != wanted.end(); };
    // Neighbouring columns go and come together: a view answers each change
    // by walking all its sections, so column by column costs the square of
    // their number when a module hides most of a table's fields.
    for (int column = int(m_columns.size()) - 1; column >= 0;) {
        if (isWanted(m_columns[size_t(column)])) {
            --column;
            continue;
        }
        int first = column;
        while (first > 0 && !isWanted(m_columns[size_t(first - 1)]))
            --first;
        changed = true;
        beginRemoveColumns(QModelIndex(), first, column);
        m_columns.erase(m_columns.begin() + first, m_columns.begin() + column + 1);
        endRemoveColumns();
        column = first - 1;
    }
    for (int column = 0; column < int(wanted.size()); ++column) {
        const bool atEnd = column >= int(m_columns.size());
        if (!atEnd && m_columns[size_t(column)] == wanted[size_t(column)]) continue;
        // The wanted fields before the column standing here, or all the
        // rest at the end, come in before it.
        int last = column;
        while (
            last + 1 < int(wanted.size()) && (atEnd || wanted[size_t(last + 1)] != m_columns[size_t(column)]))
            ++last;
        changed = true;
        beginInsertColumns(QModelIndex(), column, last);
        m_columns.insert(m_columns.begin() + column, wanted.begin() + column, wanted.begin() + last + 1);
        endInsertColumns();
        column = last;
    }
    QStringList titles;
    for (int column = 0; column < int(m_columns.size()); ++column)
        titles << m_ds->Fields(m_columns[size_t(column)])->DisplayName();
    m_syncing = false;
    const bool titled = titles != m_titles && !m_columns.empty();
    m_titles = titles;
    if (titled) emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
    if (changed) emit columnsSynced();
}

void DataSetModel::onEvent(DataEvent e, int row)
{
    if (!m_ds || g_readingModel == this) return;
    const int count = m_ds->Active() ? m_ds->shownRowCount() : 0;
    switch (e) {
    case DataEvent::Opened: {
        resetAll();
        // The module titles and hides its fields in its AfterOpen handler,
        // which runs after the dataset told us it opened, and a window may do
        // so once Open has returned: then the columns follow the fields run
        // by run rather than by a reset, so that what a view set up on the
        // others (hidden columns, order, widths) stays.
        const std::weak_ptr<const void> life = m_life;
        QMetaObject::invokeMethod(
            this,
            [this, life] {
                if (!life.expired()) syncColumns();
            },
            Qt::QueuedConnection);
        break;
    }
    case DataEvent::Titled:
        syncColumns();
        break;
    case DataEvent::Closed:
    case DataEvent::Reset:
        resetAll();
        break;
    case DataEvent::RowsAppended:
        if (count <= m_rowCount) break;
        if (row != m_rowCount) {
            resetAll();
            break;
        }
        m_pending = { m_rowCount, count - m_rowCount, false };
        m_busy = true;
        beginInsertRows(QModelIndex(), m_rowCount, count - 1);
        m_rowCount = count;
        m_pending = Pending();
        endInsertRows();
        m_busy = false;
        break;
    case DataEvent::RowInserted:
        if (count != m_rowCount + 1 || row < 0 || row > m_rowCount) {
            resetAll();
            break;
        }
        m_pending = { row, 1, false };
        m_busy = true;
        beginInsertRows(QModelIndex(), row, row);
        m_rowCount = count;
        m_pending = Pending();
        endInsertRows();
        m_busy = false;
        break;
    case DataEvent::RowDeleted:
        if (count != m_rowCount - 1 || row < 0 || row >= m_rowCount) {
            resetAll();
            break;
        }
        m_pending = { row, 1, true };
        m_busy = true;
        beginRemoveRows(QModelIndex(), row, row);
        m_rowCount = count;
        m_pending = Pending();
        endRemoveRows();
        m_busy = false;
        break;
    case DataEvent::RowChanged:
        if (row >= 0 && row < m_rowCount && !m_columns.empty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        break;
    case DataEvent::Scrolled:
        if (row >= 0 && row < m_rowCount) emit currentRowMoved(row);
        break;
    case DataEvent::StateChanged:
        break;
    }
}

int DataSetModel::toDataSetRow(int modelRow) const
{
    if (m_pending.first < 0 || modelRow < m_pending.first) return modelRow;
    if (!m_pending.removing) return modelRow + m_pending.count;
    if (modelRow < m_pending.first + m_pending.count) return -1;
    return modelRow - m_pending.count;
}

Field *DataSetModel::fieldOfColumn(int column) const
{
    if (!m_ds || !m_ds->Active() || column < 0 || column >= int(m_columns.size())) return nullptr;
    const int f = m_columns[size_t(column)];
    return f < m_ds->FieldCount() ? m_ds->Fields(f) : nullptr;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount) return QVariant();
    Field *f = fieldOfColumn(index.column());
    if (!f) return QVariant();
    const int row = toDataSetRow(index.row());
    if (row < 0) return QVariant();
    // Qt must never see an exception: a handler that raises shows nothing.
    try {
        switch (role) {
        case Qt::DisplayRole:
            return m_ds->textAt(row, f->Index(), true);
        case Qt::EditRole:
            return m_ds->valueAt(row, f->Index());
        case KeyRole:
            if (const Field *key = m_keyField.isEmpty() ? nullptr : m_ds->FindField(m_keyField))
                return m_ds->valueAt(row, key->Index());
            return QVariant();
        case Qt::TextAlignmentRole:
            switch (f->DataType()) {
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::BigInt:
            case FieldType::Float:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            default:
                return QVariant();
            }
        default:
            return QVariant();
        }
    } catch (...) {
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole) {
        if (const Field *f = fieldOfColumn(section)) return f->DisplayName();
        return QVariant();
    }
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const Field *f = index.isValid() ? fieldOfColumn(index.column()) : nullptr;
    if (f && !m_ds->ReadOnly && !f->ReadOnly && f->DataType() != FieldType::Blob) fl |= Qt::ItemIsEditable;
    return fl;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    m_lastError.clear();
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rowCount) return false;
    Field *f = fieldOfColumn(index.column());
    if (!f) return false;
    const int row = toDataSetRow(index.row());
    try {
        if (m_ds->RecNo() != row) m_ds->setRecNo(row);
        m_ds->Edit();
        const bool textual = f->DataType() == FieldType::String || f->DataType() == FieldType::Memo;
        if (value.typeId() == QMetaType::QString && !textual)
            f->setText(value.toString());
        else
            f->setValue(value);
        m_ds->Post();
        return true;
    } catch (const DbError &e) {
        m_lastError = e.message();
    } catch (const Abort &) {
        // abandoned on purpose: no message
    } catch (const std::exception &e) {
        m_lastError = QString::fromLocal8Bit(e.what());
    }
    // Nothing half-done stays behind: the row is as it was before the edit.
    try {
        if (m_ds->Active() && m_ds->State() != DataSetState::Browse) m_ds->Cancel();
    } catch (...) {
    }
    return false;
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_busy && m_ds && m_ds->Active() && !m_ds->FetchedAll();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent)) return;
    m_lastError.clear();
    try {
        m_ds->fetchRows(std::max(1, FetchChunk));
    } catch (const DbError &e) {
        m_lastError = e.message();
    } catch (const std::exception &e) {
        m_lastError = QString::fromLocal8Bit(e.what());
    }
}

} // namespace db
