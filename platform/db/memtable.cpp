/*
 * Keeps a table's rows in memory and hands them to the DataSet machinery through the internal
 * hooks. Two row lists exist: d->all holds every row in the table's own order, and rows() the
 * shown ones, copied out by chooseRows after filter and sort. A hidden id in the last cell ties a
 * shown row to its stored one, so posts and deletes find it whatever the order on screen. At open
 * the rows go out one by one through internalFetch; later, rebuild replaces the shown list as a
 * whole.
 */
#include "platform/db/memtable.h"

#include "platform/db/dberror.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace db
{

namespace
{

struct SortKey {
    QString name;
    bool descending = false;
};

// Reads "KUUP DESC; NR" as KUUP descending, then NR ascending. The suffix tests include the space,
// so a column named "DESC" or "X_DESC" keeps its name. Blank text gives no keys, which chooseRows
// takes as no sorting.
std::vector<SortKey> parseSortFields(const QString &text)
{
    std::vector<SortKey> keys;
    for (QString part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.isEmpty()) continue;
        SortKey k;
        if (part.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            k.descending = true;
            part.chop(5);
        } else if (part.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            part.chop(4);
        }
        k.name = part.trimmed();
        keys.push_back(k);
    }
    return keys;
}

// Texts sort by Estonian rules (s š z ž t ... w õ ä ö ü x y). Where the
// collation library lacks them the process locale's order stands in.
class TextOrder
{
public:
    TextOrder()
        : m_collator(QLocale(QLocale::Estonian, QLocale::Estonia))
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_estonian = m_collator.compare(QStringLiteral("z"), QStringLiteral("t")) < 0
            && m_collator.compare(QStringLiteral("w"), QStringLiteral("õ")) < 0;
    }
    int compare(const QString &a, const QString &b) const
    {
        int c = m_estonian ? m_collator.compare(a, b) : QString::localeAwareCompare(a, b);
        if (c == 0) c = a.compare(b); // "a" and "A" still get one fixed order
        return c;
    }

private:
    QCollator m_collator;
    bool m_estonian = false;
};

} // namespace

struct MemTable::Impl {
    std::vector<Row> all; // every row in the order added; the last cell is the row's id
    // Ids start at 1 and are not reset by a close or CreateDataSet. That leaves 0 free to mean "no
    // row": idOf gives it for a row without an id cell, and find then returns end().
    qlonglong nextId = 1;
    int width = 0; // columns; the id stands at this index
    bool prepared = false; // the rows to hand out at open are chosen
    std::vector<Row> pending;
    size_t fetchPos = 0;
    QString sortText;
    std::function<bool(DataSet &)> filter;
    bool filtered = false;

    qlonglong idOf(const Row &r) const
    {
        return r.size() > size_t(width) ? r[size_t(width)].toLongLong() : 0;
    }
    std::vector<Row>::iterator find(qlonglong id)
    {
        return std::find_if(all.begin(), all.end(), [&](const Row &r) { return idOf(r) == id; });
    }
};

MemTable::MemTable()
    : d(std::make_unique<Impl>())
{
}

MemTable::~MemTable() = default;

void MemTable::addField(const QString &name, FieldType type, int size, int scale)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.scale = scale;
    FieldDefs.push_back(def);
}

void MemTable::internalOpen(std::vector<FieldDef> &defs)
{
    if (FieldDefs.empty())
        throw DbError(errorText(QStringLiteral("Cannot open a memory table without fields")));
    defs = FieldDefs;
    d->width = int(defs.size());
    d->prepared = false;
    d->pending.clear();
    d->fetchPos = 0;
}

// The rows to show: the filter passes them, then a stable sort orders them
// (ties keep the order in which they were added).
std::vector<Row> MemTable::chooseRows()
{
    std::vector<Row> out;
    out.reserve(d->all.size());
    for (const Row &r : d->all) {
        if (d->filtered && d->filter) {
            bool pass;
            {
                // The predicate is handed the table, not the row, so the probe has to be in place
                // during the call; the inner block ends it before the row is copied.
                RowProbe probe(*this, &r);
                pass = d->filter(*this);
            }
            if (!pass) continue;
        }
        out.push_back(r);
    }
    const auto keys = parseSortFields(d->sortText);
    if (keys.empty()) return out;
    std::vector<std::pair<int, bool>> cols; // field index, descending
    std::vector<bool> textual;
    for (const auto &k : keys) {
        Field *f = FieldByName(k.name);
        cols.emplace_back(f->Index(), k.descending);
        textual.push_back(f->DataType() == FieldType::String || f->DataType() == FieldType::Memo);
    }
    const TextOrder order;
    // With "KUUP DESC;NR" equal dates fall through to NR. Descending asks for r > 0 instead of
    // negating the ascending answer, so equal rows still give false, as stable_sort requires. NULL
    // comes first in ascending order and therefore last in descending.
    std::stable_sort(out.begin(), out.end(), [&](const Row &a, const Row &b) {
        for (size_t i = 0; i < cols.size(); ++i) {
            const QVariant x = cellValue(a, cols[i].first);
            const QVariant y = cellValue(b, cols[i].first);
            int r;
            if (textual[i] && !x.isNull() && !y.isNull())
                r = order.compare(x.toString(), y.toString());
            else
                r = compareValues(x, y);
            if (r != 0) return cols[i].second ? r > 0 : r < 0;
        }
        return false;
    });
    return out;
}

// The first call after an open chooses the rows. They are copies, so moving them out leaves d->all
// whole. prepared stays true at the end, so further calls go on returning false instead of
// starting over.
bool MemTable::internalFetch(Row &row)
{
    if (!d->prepared) {
        d->pending = chooseRows();
        d->fetchPos = 0;
        d->prepared = true;
    }
    if (d->fetchPos >= d->pending.size()) {
        d->pending.clear();
        d->pending.shrink_to_fit();
        return false;
    }
    row = std::move(d->pending[d->fetchPos++]);
    return true;
}

void MemTable::internalClose()
{
    d->prepared = false;
    d->pending.clear();
    d->fetchPos = 0;
    // Closing discards the stored rows; during a refresh they stay, for the next open to show
    // again.
    if (!isRefreshing()) d->all.clear();
}

void MemTable::internalPost(const Row &oldRow, Row &newRow, bool inserting)
{
    const size_t w = size_t(d->width);
    if (inserting) {
        newRow.resize(w + 1);
        newRow[w] = d->nextId++;
        // Insert puts the row before the current one in the table's own order too.
        const int pos = insertPosition();
        const auto &shown = rows();
        auto at = d->all.end();
        // The position counts shown rows, so it is turned into a place in d->all by id. With ids
        // 1, 2, 3, 4 stored and 2, 4 shown, position 1 means id 4, and the new row 5 goes between
        // 3 and 4. A position outside the shown rows appends.
        if (pos >= 0 && pos < int(shown.size())) at = d->find(d->idOf(shown[size_t(pos)]));
        d->all.insert(at, newRow);
        return;
    }
    const auto it = d->find(d->idOf(oldRow));
    if (it == d->all.end())
        throw DbError(errorText(QStringLiteral("The edited row is no longer in the table")));
    // A row stored without its id cell could not be found by a later post or delete, so it takes
    // over the old row's id.
    if (newRow.size() <= w) {
        newRow.resize(w + 1);
        newRow[w] = d->idOf(oldRow);
    }
    *it = newRow;
}

void MemTable::internalDelete(const Row &row)
{
    const auto it = d->find(d->idOf(row));
    if (it != d->all.end()) d->all.erase(it);
}

bool MemTable::fetchesAllOnOpen() const
{
    return true;
}

// If the filter now hides the posted row, the cursor keeps its row number: with ids 5, 7, 9 shown
// and 7 posted out of the filter, row 1 is then id 9.
void MemTable::rowPosted(int row)
{
    if (d->sortText.trimmed().isEmpty() && !d->filtered) return;
    // A sorted table moves the posted row to its place and the cursor with it.
    const qlonglong id = row >= 0 && row < int(rows().size()) ? d->idOf(rows()[size_t(row)]) : 0;
    rebuild(id, row);
}

// chooseRows runs the filter and may throw; the shown rows are replaced only after it has
// succeeded. The setters below rely on this when they put an old setting back. A keepId of 0
// matches no row and so selects fallbackRow.
void MemTable::rebuild(qlonglong keepId, int fallbackRow)
{
    std::vector<Row> shown = chooseRows();
    int current = fallbackRow;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (d->idOf(shown[i]) == keepId) {
            current = int(i);
            break;
        }
    }
    replaceRows(std::move(shown), current);
}

void MemTable::rebuildKeepingCurrent()
{
    if (!Active()) return;
    CheckBrowseMode();
    const int cur = RecNo();
    const qlonglong id = cur >= 0 && cur < int(rows().size()) ? d->idOf(rows()[size_t(cur)]) : 0;
    // A row that the filter now hides leaves the cursor on the first row.
    rebuild(id, 0);
}

void MemTable::CreateDataSet()
{
    Close();
    d->all.clear();
    Open();
}

void MemTable::EmptyTable()
{
    checkActive();
    if (State() != DataSetState::Browse) Cancel();
    d->all.clear();
    replaceRows({}, -1);
}

void MemTable::CopyFrom(DataSet &source)
{
    if (&source == this) return;
    source.CheckBrowseMode();
    source.FetchAll();
    const bool newColumns = FieldDefs.empty();
    if (newColumns) {
        for (int i = 0; i < source.FieldCount(); ++i)
            FieldDefs.push_back(source.Fields(i)->def());
    }
    if (Active()) {
        if (State() != DataSetState::Browse) Cancel();
    } else {
        d->all.clear();
        Open();
    }
    if (newColumns) {
        for (int i = 0; i < source.FieldCount() && i < FieldCount(); ++i) {
            const Field *from = source.Fields(i);
            Field *to = Fields(i);
            to->DisplayLabel = from->DisplayLabel;
            to->DisplayFormat = from->DisplayFormat;
            to->DisplayWidth = from->DisplayWidth;
            to->Visible = from->Visible;
        }
    }
    // Lookup fields after the columns are not stored; they are looked up.
    const int n = d->width;
    // Columns pair up by name, not by position: a target of NR, KUUP, NIMI and a source of KUUP,
    // NR give 1, 0, -1. A column with -1 stays NULL in the copied rows.
    std::vector<int> map(size_t(n), -1);
    for (int i = 0; i < n; ++i)
        if (const Field *f = source.FindField(Fields(i)->FieldName())) map[size_t(i)] = f->Index();

    // Filled aside and put in place after the loop, so a value that convert rejects does not leave
    // d->all half copied.
    std::vector<Row> all;
    all.reserve(size_t(source.RecordCount()));
    for (int r = 0; r < source.RecordCount(); ++r) {
        Row row(size_t(n) + 1);
        for (int i = 0; i < n; ++i)
            if (map[size_t(i)] >= 0) row[size_t(i)] = Fields(i)->convert(source.valueAt(r, map[size_t(i)]));
        row[size_t(n)] = d->nextId++;
        all.push_back(std::move(row));
    }
    d->all = std::move(all);
    rebuild(0, 0);
}

void MemTable::setSortFields(const QString &fields)
{
    // Looking the names up before sortText changes lets a failing lookup leave the old order in
    // force. In a closed table the text is only stored, and its names are first looked up when
    // rows are chosen.
    if (Active()) {
        for (const auto &k : parseSortFields(fields))
            FieldByName(k.name);
    }
    const QString old = d->sortText;
    d->sortText = fields;
    try {
        rebuildKeepingCurrent();
    } catch (...) {
        d->sortText = old;
        throw;
    }
}

QString MemTable::sortFields() const
{
    return d->sortText;
}

void MemTable::setFilter(std::function<bool(DataSet &)> predicate)
{
    // After the swap predicate holds the old filter, which the second swap brings back on failure.
    // With filtering off the new one is only stored.
    std::swap(d->filter, predicate);
    if (!d->filtered) return;
    try {
        rebuildKeepingCurrent();
    } catch (...) {
        // A predicate that fails leaves the table filtered as it was.
        std::swap(d->filter, predicate);
        throw;
    }
}

void MemTable::setFiltered(bool on)
{
    if (d->filtered == on) return;
    d->filtered = on;
    try {
        rebuildKeepingCurrent();
    } catch (...) {
        // The old value is !on, since an unchanged setting has already returned.
        d->filtered = !on;
        throw;
    }
}

bool MemTable::Filtered() const
{
    return d->filtered;
}

} // namespace db
