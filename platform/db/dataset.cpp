/*
 * Keeps the rows of a data source in memory and gives them a cursor, one separate edit row, events
 * and observers; the source is reached through hooks such as internalOpen, internalFetch,
 * internalPost and internalDelete. Opening collects column, lookup and calculated definitions in
 * that order, and every field index and row cell is worked out from that order. Rows arrive on
 * demand through fetchMore, which calculates and filters each one before buffering it. Edits live
 * in m_editRow until Post, where the source must accept the row before the buffer changes. Reads
 * go through readRow, so a RowProbe can point all fields at another row for the length of a
 * handler. Detail sets follow their master as ordinary observers.
 */
#include "platform/db/dataset.h"

#include "platform/db/dberror.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>

namespace db
{

namespace
{

// Tells whether names may be matched by their upper-case form. Outside ASCII, upper-casing and
// case-insensitive comparison can disagree (the German sharp s becomes two letters), so such names
// are compared one by one instead.
bool PlainAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

bool isTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo;
}

// Field of a Locate that may match partially or without regard to case.
bool locateMatch(
    const Field &f, const QVariant &stored, const QVariant &key, bool caseInsensitive, bool partialKey)
{
    // A null key finds only null values, and a null value is found by nothing else; both cases
    // must be settled before the text conversion below, which would turn null into an empty text.
    if (key.isNull()) return stored.isNull();
    if (stored.isNull()) return false;
    if (isTextType(f.DataType())) {
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString s = stored.toString();
        const QString k = key.toString();
        // With caseInsensitive and partialKey both set, the key "mue" finds "Mueller". Fields that
        // are not text ignore both flags and go to compareValues.
        return partialKey ? s.startsWith(k, cs) : s.compare(k, cs) == 0;
    }
    return compareValues(stored, key) == 0;
}

// Keys match as the server compares them: a CHAR column's padding does not count.
bool lookupKeyMatch(const QVariant &stored, const QVariant &key)
{
    // Unlike Locate, a null never matches here, not even another null.
    if (stored.isNull()) return false;
    const auto isText = [](const QVariant &v) { return v.typeId() == QMetaType::QString; };
    if (isText(stored) && isText(key)) {
        const QString a = stored.toString(), b = key.toString();
        qsizetype na = a.size(), nb = b.size();
        // Only trailing blanks are dropped: "DE  " shrinks to length 2 and equals "DE", while "
        // DE" stays different. Case counts too. The lengths are lowered and views compared, so no
        // trimmed copies are made for each row scanned.
        while (na > 0 && a[na - 1] == QLatin1Char(' '))
            --na;
        while (nb > 0 && b[nb - 1] == QLatin1Char(' '))
            --nb;
        return QStringView(a).left(na) == QStringView(b).left(nb);
    }
    return compareValues(stored, key) == 0;
}

} // namespace

// The token does not hold anything of use itself; lookup fields of other sets keep lifeToken() and
// test whether it has expired before they follow their plain pointer to this set.
DataSet::DataSet()
    : m_life(std::make_shared<int>(0))
{
}

DataSet::~DataSet()
{
    // Let go of the links first so that nobody reaches a half-destroyed set.
    m_life.reset();
    for (DataSet *d : m_details) {
        // Clearing the details' pointers keeps them from calling removeObserver on a set that no
        // longer exists. Their callbacks are still in m_observers, but the Closed sent at the end
        // falls to the default branch of onMasterEvent and touches nothing.
        d->m_master = nullptr;
        d->m_masterObserver = 0;
    }
    m_details.clear();
    if (m_master) {
        m_master->removeObserver(m_masterObserver);
        auto &md = m_master->m_details;
        md.erase(std::remove(md.begin(), md.end(), this), md.end());
        m_master = nullptr;
    }
    // A derived class has closed its source already; here only the buffers go
    // and the observers hear Closed (the expired token tells them why).
    m_state = DataSetState::Inactive;
    m_rows.clear();
    m_editRow.clear();
    // notify stays silent while this count is above zero, so it is cleared for Closed to get
    // through even when the controls were disabled.
    m_disableCount = 0;
    m_quiet = false;
    notify(DataEvent::Closed, -1);
}

QString DataSet::errorText(const QString &message) const
{
    return Name.isEmpty() ? message : Name + QStringLiteral(": ") + message;
}

void DataSet::checkActive() const
{
    if (!Active()) throw DbError(errorText(QStringLiteral("Dataset not open")));
}

void DataSet::checkCanModify() const
{
    checkActive();
    if (ReadOnly) throw DbError(errorText(QStringLiteral("Cannot modify a read-only dataset")));
}

// --- open and close -------------------------------------------------------

void DataSet::Open()
{
    // Opening an open set does nothing and raises no events.
    if (Active()) return;
    if (BeforeOpen) BeforeOpen(*this);
    openCursor();
    ++m_changeStamp;
    // Observers first, as data-aware controls and detail sets hear of it
    // before the AfterOpen handler runs.
    notify(DataEvent::Opened, m_current);
    if (AfterOpen) AfterOpen(*this);
    // AfterOpen may have closed the set again, so its state is asked anew. A closed set has no
    // rows either, which keeps AfterScroll silent in that case.
    if (Active()) notify(DataEvent::Titled, m_current);
    if (!m_rows.empty() && AfterScroll) AfterScroll(*this);
}

void DataSet::openCursor()
{
    // The list grows in a fixed order: source columns first, then lookup fields, then calculated
    // ones. placeField and cellValue tell the three kinds apart by index alone, so the two append
    // calls must not change places.
    std::vector<FieldDef> defs;
    internalOpen(defs);
    try {
        appendLookupDefs(defs);
        appendCalcDefs(defs);
    } catch (...) {
        // An error while closing is swallowed here so that the caller gets the first error, the
        // one that explains why opening failed.
        try {
            internalClose();
        } catch (...) {
        }
        m_state = DataSetState::Inactive;
        throw;
    }
    buildFields(defs);
    m_rows.clear();
    m_editRow.clear();
    m_insertPos = -1;
    m_fetchedAll = false;
    m_modified = false;
    m_state = DataSetState::Browse;
    // No RowsAppended goes out for the first rows: observers learn of the whole opening from the
    // event that Open or Refresh sends afterwards.
    m_quiet = true;
    try {
        // The argument is a row index, not a count: 0 reads just the first accepted row, and the
        // huge index reads until the source has no more.
        fetchMore(fetchesAllOnOpen() ? INT_MAX - 1 : 0);
    } catch (...) {
        m_quiet = false;
        try {
            internalClose();
        } catch (...) {
        }
        m_state = DataSetState::Inactive;
        m_rows.clear();
        // Even after a failed opening the fields are kept for the next one, so Field pointers held
        // elsewhere do not lose their objects here.
        retireFields();
        throw;
    }
    m_quiet = false;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
}

// Moves the field objects into m_closedFields, where buildFields looks for them at the next
// opening. Only the owning pointers move, so the addresses of the Field objects, and the index
// that holds them, stay valid.
void DataSet::retireFields()
{
    if (!m_fields.empty()) {
        if (m_closedFields.empty()) {
            m_closedIndex = std::move(m_fieldIndex);
            m_closedIndexed = m_fieldIndexed;
            // The usual close: the fields move over whole, list and all.
            m_closedFields = std::move(m_fields);
        } else {
            // Fields left from before are joined by the new ones. The saved index covers only one
            // of the two lists, so it is dropped and takeBackClosedFields has to build a fresh
            // one.
            m_closedIndex.clear();
            m_closedIndexed = false;
            for (auto &f : m_fields)
                m_closedFields.push_back(std::move(f));
        }
        m_fields.clear();
    }
    // With m_fields now empty this leaves an empty index, so FindField finds nothing on a closed
    // set.
    indexFields();
}

// The field stands for the column at index of this opening: its definition, its
// place, and whether it is a lookup or calculated one after the columns.
void DataSet::placeField(Field &field, const FieldDef &def, int index)
{
    // With 5 columns and 2 lookup fields, m_columnCount is 5 and m_lookupEnd is 7: indexes 0 to 4
    // are columns, 5 and 6 lookups, and 7 onwards calculated.
    field.m_def = def;
    field.m_index = index;
    field.m_lookup = index >= m_columnCount && index < m_lookupEnd;
    field.m_calc = index >= m_lookupEnd;
    // ReadOnly is only ever switched on here; a column keeps whatever setting it was given during
    // an earlier opening.
    if (field.m_lookup || field.m_calc) field.ReadOnly = true;
}

// A set opened again with the columns of its last opening, in their order
// (a detail after each move of its master, a Refresh), takes its fields
// and their index back as they stand. The names the last opening gave are
// unique, so the columns' names matching them need no renaming.
bool DataSet::closedFieldsNamed(const std::vector<FieldDef> &defs) const
{
    // Names must agree in number, order and exact case. A mere difference in case is no error, it
    // just sends the opening down the longer path of buildFields.
    if (defs.size() != m_closedFields.size()) return false;
    for (size_t i = 0; i < defs.size(); ++i)
        if (!m_closedFields[i] || m_closedFields[i]->FieldName() != defs[i].name) return false;
    return true;
}

bool DataSet::takeBackClosedFields(std::vector<FieldDef> &defs)
{
    if (!closedFieldsNamed(defs)) return false;
    // All types are checked before anything is moved, so a refusal leaves m_closedFields whole for
    // buildFields to pick from.
    for (size_t i = 0; i < defs.size(); ++i)
        if (m_closedFields[i]->DataType() != defs[i].type) return false;
    m_fields = std::move(m_closedFields);
    m_closedFields.clear();
    // The definitions are set again even though name and type agree, because the size or another
    // property of a column may have changed since the last opening.
    for (size_t i = 0; i < defs.size(); ++i)
        placeField(*m_fields[i], defs[i], int(i));
    if (m_closedIndexed) {
        m_fieldIndex = std::move(m_closedIndex);
        m_fieldIndexed = true;
        m_closedIndex.clear();
        m_closedIndexed = false;
    } else {
        indexFields();
    }
    return true;
}

// Field objects of the same name and type live on from one opening to the
// next: code that keeps a Field pointer, and the presentation set on it
// (DisplayFormat, OnGetText), survive a re-open of a detail or a Refresh.
void DataSet::buildFields(std::vector<FieldDef> &defs)
{
    if (takeBackClosedFields(defs)) return;
    // A wide select opened after every change compared each name with every
    // name before it and with every field of the last opening: names in
    // plain ASCII are looked up by their upper case instead, others are
    // compared as before.
    const bool ascii
        = std::all_of(defs.begin(), defs.end(), [](const FieldDef &d) { return PlainAscii(d.name); })
        && std::all_of(m_closedFields.begin(), m_closedFields.end(),
            [](const auto &f) { return !f || PlainAscii(f->FieldName()); });
    QSet<QString> takenNames;
    // Maps an upper-case name to positions in m_closedFields. It is a list because fields piled up
    // by retireFields may share a name and differ in type.
    QHash<QString, std::vector<size_t>> closedByName;
    if (ascii) {
        takenNames.reserve(qsizetype(defs.size()));
        closedByName.reserve(qsizetype(m_closedFields.size()));
        for (size_t c = 0; c < m_closedFields.size(); ++c)
            if (m_closedFields[c]) closedByName[m_closedFields[c]->FieldName().toUpper()].push_back(c);
    }
    std::vector<std::unique_ptr<Field>> fields;
    fields.reserve(defs.size());
    const auto taken = [&](const QString &name) {
        if (ascii) return takenNames.contains(name.toUpper());
        return std::any_of(fields.begin(), fields.end(),
            [&](const auto &f) { return f->FieldName().compare(name, Qt::CaseInsensitive) == 0; });
    };
    const auto reused = [&](const FieldDef &def) -> std::unique_ptr<Field> {
        // The pointer is tested first because a field already handed out leaves an empty one
        // behind in m_closedFields, both there and in the positions kept by closedByName.
        const auto fits = [&](const std::unique_ptr<Field> &old) {
            return old && old->DataType() == def.type
                && old->FieldName().compare(def.name, Qt::CaseInsensitive) == 0;
        };
        if (ascii) {
            const auto it = closedByName.constFind(def.name.toUpper());
            if (it != closedByName.constEnd())
                for (const size_t c : *it)
                    if (fits(m_closedFields[c])) return std::move(m_closedFields[c]);
            return nullptr;
        }
        for (auto &old : m_closedFields)
            if (fits(old)) return std::move(old);
        return nullptr;
    };
    for (size_t i = 0; i < defs.size(); ++i) {
        FieldDef &def = defs[i];
        // Two columns of one name (a join selecting ID twice) get _1, _2.
        const QString base = def.name;
        // Three columns named ID become ID, ID_1 and ID_2: for the third, ID is taken, then ID_1
        // is taken, and ID_2 is free. A real column ID_1 standing earlier is stepped over in the
        // same way.
        for (int n = 1; taken(def.name); ++n)
            def.name = base + QLatin1Char('_') + QString::number(n);
        if (ascii) takenNames.insert(def.name.toUpper());
        // The search for an old field must come after the renaming, since the last opening stored
        // the final names: the second ID is found again as ID_1.
        std::unique_ptr<Field> field = reused(def);
        if (!field) field = std::make_unique<Field>(this, def, int(i));
        placeField(*field, def, int(i));
        fields.push_back(std::move(field));
    }
    // Fields that found no column of their name and type are destroyed here, so a pointer to a
    // field survives a re-open only as long as its column does.
    m_closedFields.clear();
    m_closedIndex.clear();
    m_closedIndexed = false;
    m_fields = std::move(fields);
    ++m_fieldsGeneration;
    indexFields();
}

// A pending edit is thrown away, not posted; callers who want it stored must Post first. Observers
// hear of the closing before AfterClose runs.
void DataSet::Close()
{
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    closeCursor();
    notify(DataEvent::Closed, -1);
    if (AfterClose) AfterClose(*this);
}

void DataSet::closeCursor()
{
    // Shared by the normal and the failing path, so the set ends up Inactive and empty even when
    // internalClose throws.
    auto finish = [this] {
        m_editRow.clear();
        m_insertPos = -1;
        m_modified = false;
        m_state = DataSetState::Inactive;
        m_rows.clear();
        m_current = -1;
        m_eof = m_bof = true;
        m_fetchedAll = false;
        retireFields();
    };
    // A pending edit is dropped without its events.
    m_editRow.clear();
    // The edit is ended before the source closes, so internalClose already sees a set that is not
    // being edited.
    m_state = DataSetState::Browse;
    try {
        internalClose();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Reads everything again while staying at the same row number, not at the same record.
// BeforeClose, AfterClose, BeforeOpen and AfterOpen do not run, and observers get a single Reset.
// Changes in an open edit are posted first by CheckBrowseMode.
void DataSet::Refresh()
{
    CheckBrowseMode();
    const int pos = m_current;
    m_refreshing = true;
    try {
        closeCursor();
        openCursor();
    } catch (...) {
        m_refreshing = false;
        // Both halves leave the set Inactive when they throw, and neither tells the observers, so
        // they are told here.
        notify(DataEvent::Closed, -1);
        throw;
    }
    m_refreshing = false;
    // openCursor has already placed the cursor on row 0, so only a later position needs more rows.
    // With pos 7 and just 5 rows left, the cursor ends on index 4.
    if (pos > 0 && !m_rows.empty()) {
        m_quiet = true;
        try {
            fetchMore(pos);
        } catch (...) {
            m_quiet = false;
            throw;
        }
        m_quiet = false;
        m_current = std::min(pos, int(m_rows.size()) - 1);
        m_bof = m_eof = false;
    }
    notify(DataEvent::Reset, m_current);
}

// --- fields ----------------------------------------------------------------

Field *DataSet::Fields(int i) const
{
    checkActive();
    if (i < 0 || i >= int(m_fields.size()))
        throw DbError(errorText(QStringLiteral("Field index %1 out of range").arg(i)));
    return m_fields[size_t(i)].get();
}

// The index is all or nothing: one name outside ASCII leaves m_fieldIndexed false, and FindField
// then compares names in turn.
void DataSet::indexFields()
{
    m_fieldIndex.clear();
    m_fieldIndexed = false;
    for (const auto &f : m_fields)
        if (!PlainAscii(f->FieldName())) return;
    m_fieldIndex.reserve(qsizetype(m_fields.size()));
    for (const auto &f : m_fields)
        m_fieldIndex.insert(f->FieldName().toUpper(), f.get());
    m_fieldIndexed = true;
}

Field *DataSet::FindField(const QString &name) const
{
    // Most callers name a field as the index keys it (upper-case ASCII, no
    // blanks around it), and a key found as given is one: no pass over the
    // name, and no copies of it.
    if (m_fieldIndexed) {
        if (const auto it = m_fieldIndex.constFind(name); it != m_fieldIndex.cend()) return it.value();
        // A name already written as the keys are but not found in the index cannot be found by
        // trimming or upper-casing either, so the answer is final.
        if (!name.isEmpty() && !name.front().isSpace() && !name.back().isSpace()
            && std::none_of(name.begin(), name.end(), [](QChar c) {
                   return c.unicode() >= 0x80 || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
               }))
            return nullptr;
    }
    // Here " id " becomes "id" and is looked up as "ID".
    const QString n = name.trimmed();
    if (m_fieldIndexed && PlainAscii(n)) return m_fieldIndex.value(n.toUpper(), nullptr);
    for (const auto &f : m_fields)
        if (f->FieldName().compare(n, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field *DataSet::FieldByName(const QString &name) const
{
    // The search comes before the state check so that the usual case costs one lookup. On a closed
    // set nothing is found, and the caller then reads that the dataset is not open, not that the
    // field is missing.
    if (Field *f = FindField(name)) return f;
    checkActive();
    throw DbError(errorText(QStringLiteral("Field '%1' not found").arg(name)));
}

QStringList DataSet::FieldNames() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names << f->FieldName();
    return names;
}

// Picks the row that field reads refer to: a probed row first, then the edit row, then the
// buffered row under the cursor, or null when there is none. The probe comes first so that
// OnCalcFields, OnFilterRecord and textAt can read any row through the ordinary fields.
const Row *DataSet::readRow() const
{
    if (m_probe) return m_probe;
    checkActive();
    if (Editing()) return &m_editRow;
    if (m_current >= 0 && m_current < int(m_rows.size())) return &m_rows[size_t(m_current)];
    return nullptr;
}

QVariant DataSet::fieldValue(int index) const
{
    const Row *row = readRow();
    return row ? cellValue(*row, index) : QVariant();
}

// Gives a column's value where it stands, without copying it; lookup and calculated values are put
// into held, which must live as long as the result is used. The reference is good only until that
// row is changed or moved.
const QVariant &DataSet::fieldRef(int index, QVariant &held) const
{
    const Row *row = readRow();
    if (row && index >= 0 && index < m_columnCount && index < int(row->size())) return (*row)[size_t(index)];
    held = row ? cellValue(*row, index) : QVariant();
    return held;
}

bool DataSet::fieldIsNull(int index) const
{
    // Asked of every field the formulas read, most often a column in hand:
    // its value is looked at where it stands.
    const Row *row = readRow();
    if (!row) return true;
    if (isLookupIndex(index) || isCalcIndex(index)) return cellValue(*row, index).isNull();
    if (index < 0 || index >= int(row->size())) return true;
    return (*row)[size_t(index)].isNull();
}

QVariant DataSet::cellValue(const Row &row, int index) const
{
    // Lookup values are not stored in the row but searched for at every read, so they follow
    // changes in the source set.
    if (isLookupIndex(index)) return lookupValue(m_lookups[size_t(index - m_columnCount)], row);
    if (isCalcIndex(index)) {
        // The dataset is never const itself, only the view of it a reader has.
        if (m_editCalcDue && &row == &m_editRow) const_cast<DataSet *>(this)->settleEditCalc();
        // Calculated cells do not stand at their field index, because a derived class may keep
        // cells of its own before them. With m_lookupEnd 7 and 2 extra cells, m_calcCell is 9, and
        // field 8 is read from cell 9 + 8 - 7 = 10.
        index = m_calcCell + index - m_lookupEnd;
    }
    if (index < 0 || index >= int(row.size())) return QVariant();
    return row[size_t(index)];
}

void DataSet::storeEditValue(int index, const QVariant &v)
{
    if (index < 0) return;
    if (int(m_editRow.size()) <= index) m_editRow.resize(size_t(index) + 1);
    m_editRow[size_t(index)] = v;
}

void DataSet::setFieldValue(int index, const QVariant &v)
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DbError(errorText(QStringLiteral("Dataset not in edit or insert mode")));
    storeEditValue(index, v);
    // With CalcFieldsWhenRead a series of assignments costs one calculation, made when a
    // calculated field of the edit row is next read; otherwise OnCalcFields runs after each
    // assignment.
    if (CalcFieldsWhenRead && !m_calcDefs.empty())
        m_editCalcDue = true;
    else
        calculate(m_editRow);
    m_modified = true;
    notify(DataEvent::RowChanged, m_current);
}

// --- rows --------------------------------------------------------------------

bool DataSet::fetchMore(int upToRow)
{
    // upToRow is a zero-based index and the result says whether that row is now buffered. With 10
    // rows in hand, fetchMore(14) reads until there are 15 or the source ends.
    if (upToRow < int(m_rows.size())) return true;
    if (m_fetchedAll || !Active()) return false;
    const int first = int(m_rows.size());
    // One event covers the whole batch and names its first row as the user sees it. It is sent on
    // failure as well, since rows buffered before the error stay.
    auto tell = [&] {
        if (int(m_rows.size()) > first && !m_quiet) notify(DataEvent::RowsAppended, shownIndex(first));
    };
    try {
        while (int(m_rows.size()) <= upToRow) {
            Row row(m_fields.size());
            if (!internalFetch(row)) {
                m_fetchedAll = true;
                break;
            }
            if (row.size() < m_fields.size()) row.resize(m_fields.size());
            // Calculation must come before the filter so that OnFilterRecord can read calculated
            // fields. A rejected row does not count towards upToRow, so a strict filter may read
            // far into the source for a single row.
            calculate(row);
            if (!acceptsRow(row)) continue;
            m_rows.push_back(std::move(row));
        }
    } catch (...) {
        tell();
        throw;
    }
    tell();
    return upToRow < int(m_rows.size());
}

// Returns how many rows were really added, which is less than count when the source ends and 0
// once it has been read out.
int DataSet::fetchRows(int count)
{
    if (!Active() || count <= 0 || m_fetchedAll) return 0;
    const int before = int(m_rows.size());
    fetchMore(before + count - 1);
    return int(m_rows.size()) - before;
}

void DataSet::FetchAll()
{
    checkActive();
    fetchMore(INT_MAX - 1);
}

bool DataSet::IsEmpty() const
{
    return m_rows.empty() && m_state != DataSetState::Insert;
}

// Counts the rows buffered so far, not those the source still holds; call FetchAll first for the
// full number. A row being inserted is not counted, though shownRowCount includes it.
int DataSet::RecordCount() const
{
    return Active() ? int(m_rows.size()) : 0;
}

int DataSet::shownRowCount() const
{
    return int(m_rows.size()) + (m_state == DataSetState::Insert ? 1 : 0);
}

// Translates a buffer index into the row number shown while a new row is open. With m_insertPos 2,
// rows 0 and 1 keep their numbers and buffer row 2 is shown as 3.
int DataSet::shownIndex(int bufferRow) const
{
    if (m_state == DataSetState::Insert && bufferRow >= m_insertPos) return bufferRow + 1;
    return bufferRow;
}

const Row *DataSet::shownRow(int row) const
{
    if (!Active()) return nullptr;
    if (m_state == DataSetState::Insert) {
        if (row == m_insertPos) return &m_editRow;
        // The way back from shownIndex: with the new row at 2, shown row 3 is buffer row 2.
        if (row > m_insertPos) --row;
    } else if (m_state == DataSetState::Edit && row == m_current) {
        return &m_editRow;
    }
    if (row < 0 || row >= int(m_rows.size())) return nullptr;
    return &m_rows[size_t(row)];
}

QVariant DataSet::valueAt(int row, int field) const
{
    const Row *r = shownRow(row);
    return r ? cellValue(*r, field) : QVariant();
}

QString DataSet::textAt(int row, int field, bool display) const
{
    const Row *r = shownRow(row);
    if (!r || field < 0 || field >= int(m_fields.size())) return QString();
    // Field::Text takes its value from the row readRow gives, so the probe points it at this row
    // for the call without moving the cursor or raising scroll events.
    RowProbe probe(*this, r);
    return m_fields[size_t(field)]->Text(display);
}

// Takes over a complete set of rows from outside the fetch path, calculates and filters them as
// fetchMore would, and marks the set as read out so that nothing more is fetched.
void DataSet::replaceRows(std::vector<Row> rows, int current)
{
    m_rows = std::move(rows);
    for (Row &row : m_rows)
        calculate(row);
    if (Filtered && OnFilterRecord) {
        // The cursor stays on its row, or on the last kept one before it.
        std::vector<Row> kept;
        kept.reserve(m_rows.size());
        int keptCurrent = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (!acceptsRow(m_rows[i])) continue;
            // With current 3 and a filter that keeps rows 0, 2 and 4, keptCurrent goes to 0, then
            // to 1, and stays there because 4 lies beyond the cursor: it ends on old row 2.
            if (int(i) <= current) keptCurrent = int(kept.size());
            kept.push_back(std::move(m_rows[i]));
        }
        m_rows = std::move(kept);
        current = keptCurrent;
    }
    m_fetchedAll = true;
    if (m_rows.empty())
        m_current = -1;
    else
        m_current = std::clamp(current, 0, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    notify(DataEvent::Reset, m_current);
}

// --- navigation --------------------------------------------------------------

void DataSet::scrollTo(int row)
{
    // The row is calculated before Scrolled goes out, so observers read fresh values. Landing on
    // the same row sends nothing. The begin and end flags are left to the callers.
    const int old = m_current;
    m_current = row;
    calculateBuffered(m_current);
    if (m_current != old) notify(DataEvent::Scrolled, m_current);
}

void DataSet::First()
{
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    if (m_rows.empty()) fetchMore(0);
    scrollTo(m_rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.empty();
    if (AfterScroll) AfterScroll(*this);
}

void DataSet::Next()
{
    MoveBy(1);
}

void DataSet::Prior()
{
    MoveBy(-1);
}

void DataSet::MoveBy(int n)
{
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    // The flags, not the position, decide whether a move is possible: standing on the last row is
    // not yet the end, only an attempt to go past it is.
    if (!((n > 0 && !m_eof) || (n < 0 && !m_bof))) return;
    m_bof = m_eof = false;
    // The sum is made in a wider type because a large n could overflow an int. With 3 rows and the
    // cursor on 2, Next gives target 3, which falls back to 2 and sets m_eof; the following Next
    // returns early.
    long long target = (long long)m_current + n;
    if (n > 0) {
        fetchMore(int(std::min<long long>(target, INT_MAX - 1)));
        if (target >= (long long)m_rows.size()) {
            target = (long long)m_rows.size() - 1;
            m_eof = true;
        }
    } else if (target < 0) {
        target = 0;
        m_bof = true;
    }
    if (m_rows.empty()) {
        target = -1;
        m_eof = m_bof = true;
    }
    scrollTo(int(target));
    if (AfterScroll) AfterScroll(*this);
}

void DataSet::Last()
{
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    fetchMore(INT_MAX - 1);
    scrollTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
    if (AfterScroll) AfterScroll(*this);
}

// Rows are numbered from 0. Numbers outside the range are moved to the nearest row, and asking for
// the row already current raises no events and leaves the flags alone.
void DataSet::setRecNo(int row)
{
    CheckBrowseMode();
    if (row < 0) row = 0;
    fetchMore(row);
    if (m_rows.empty()) return;
    row = std::min(row, int(m_rows.size()) - 1);
    if (row == m_current) return;
    if (BeforeScroll) BeforeScroll(*this);
    scrollTo(row);
    m_bof = m_eof = false;
    if (AfterScroll) AfterScroll(*this);
}

bool DataSet::Locate(
    const QString &fieldNames, const QVariantList &values, bool caseInsensitive, bool partialKey)
{
    CheckBrowseMode();
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.isEmpty() || names.size() != values.size())
        throw DbError(errorText(QStringLiteral("Locate on '%1' needs one value per field").arg(fieldNames)));
    std::vector<Field *> fields;
    std::vector<QVariant> keys;
    for (int i = 0; i < names.size(); ++i) {
        Field *f = FieldByName(names[i].trimmed());
        fields.push_back(f);
        // Keys are brought to the type of their field once, before the scan. A null stays an empty
        // QVariant so that locateMatch can tell it from an empty text.
        const QVariant &v = values[i];
        if (v.isNull())
            keys.emplace_back();
        else if (isTextType(f->DataType()))
            keys.push_back(v.toString());
        else
            keys.push_back(f->convert(v));
    }
    if (BeforeScroll) BeforeScroll(*this);
    // The search starts at the first row wherever the cursor stands, fetching as it goes. Without
    // a match the cursor stays put, but by then all rows have been buffered.
    for (int r = 0;; ++r) {
        if (!fetchMore(r)) return false;
        // The reference has to be taken anew at each turn, after fetchMore, which may move the
        // rows when the buffer grows.
        const Row &row = m_rows[size_t(r)];
        bool match = true;
        for (size_t k = 0; k < fields.size() && match; ++k) {
            const QVariant stored = cellValue(row, fields[k]->Index());
            match = locateMatch(*fields[k], stored, keys[k], caseInsensitive, partialKey);
        }
        if (match) {
            scrollTo(r);
            m_bof = m_eof = false;
            if (AfterScroll) AfterScroll(*this);
            return true;
        }
    }
}

// --- editing -------------------------------------------------------------------

void DataSet::setState(DataSetState s)
{
    if (m_state == s) return;
    m_state = s;
    notify(DataEvent::StateChanged, m_current);
}

void DataSet::CheckBrowseMode()
{
    checkActive();
    // Every move and every insert passes here first. If Post is refused its error leaves this
    // method, so the caller's move does not happen and the edit stays open.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        // As data-aware code expects: an untouched new row is dropped, not posted.
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void DataSet::Insert()
{
    beginInsert(false);
}

void DataSet::Append()
{
    beginInsert(true);
}

void DataSet::beginInsert(bool append)
{
    CheckBrowseMode();
    checkCanModify();
    // A detail row needs its master row stored first.
    if (m_master && m_master->State() == DataSetState::Insert) m_master->Post();
    if (BeforeInsert) BeforeInsert(*this);
    if (BeforeScroll) BeforeScroll(*this);
    if (append) fetchMore(INT_MAX - 1);
    // Append needs all rows in the buffer for its position to be the true end. Insert goes before
    // the current row, and the -1 of an empty set becomes 0.
    const int pos = append ? int(m_rows.size()) : std::max(m_current, 0);
    Row row(m_fields.size());
    newRowDefaults(row);

    // Cancel and the failing OnNewRecord below return to these values. The rows themselves are
    // untouched until Post: the new one exists only in m_editRow, and shownRow fits it in at
    // m_insertPos.
    m_savedCurrent = m_current;
    m_savedEof = m_eof;
    m_savedBof = m_bof;
    m_insertPos = pos;
    m_editRow = std::move(row);
    m_current = pos;
    m_modified = false;
    if (append) {
        m_eof = true;
        m_bof = false;
    }
    m_state = DataSetState::Insert;
    m_editCalcDue = false;
    calculate(m_editRow);
    notify(DataEvent::RowInserted, pos);
    notify(DataEvent::StateChanged, pos);
    try {
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        // A handler that throws undoes the insert completely, and RowDeleted takes back the
        // RowInserted that observers have already seen.
        m_editRow.clear();
        m_insertPos = -1;
        m_state = DataSetState::Browse;
        m_current = m_savedCurrent;
        m_eof = m_savedEof;
        m_bof = m_savedBof;
        m_modified = false;
        notify(DataEvent::RowDeleted, pos);
        notify(DataEvent::StateChanged, m_current);
        throw;
    }
    // Values set by OnNewRecord do not count as the user's changes.
    m_modified = false;
    if (AfterInsert) AfterInsert(*this);
    if (AfterScroll) AfterScroll(*this);
}

// Changes the buffered row alone: internalPost is not called and no edit events run. It is refused
// during an edit because m_editRow is a copy taken earlier, and posting it would put the old value
// back.
void DataSet::StoreWrittenValue(const QString &fieldName, const QVariant &value)
{
    checkActive();
    if (Editing()) throw DbError(errorText(QStringLiteral("Dataset is being edited")));
    if (m_current < 0 || m_current >= int(m_rows.size()))
        throw DbError(errorText(QStringLiteral("Dataset has no current row")));
    const Field *field = FieldByName(fieldName);
    // Only for source columns is the field index also the cell index; lookup values have no cell
    // in use and calculated ones stand elsewhere.
    if (field->Index() >= m_columnCount)
        throw DbError(errorText(QStringLiteral("Field %1 is not a column of the rows").arg(fieldName)));
    Row &row = m_rows[size_t(m_current)];
    row[size_t(field->Index())] = value;
    calculateBuffered(m_current);
    notify(DataEvent::RowChanged, m_current);
}

void DataSet::Edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) return;
    if (m_rows.empty()) {
        Insert();
        return;
    }
    checkCanModify();
    if (BeforeEdit) BeforeEdit(*this);
    // The edit works on a copy. The buffered row keeps the old values, which Post hands to the
    // source beside the new ones and which Cancel brings back simply by dropping the copy.
    m_editRow = m_rows[size_t(m_current)];
    m_editCalcDue = false;
    m_modified = false;
    setState(DataSetState::Edit);
    if (AfterEdit) AfterEdit(*this);
}

void DataSet::checkRequired() const
{
    for (const auto &f : m_fields) {
        // Lookup and calculated fields are never written to the source, so they cannot be
        // demanded. Only null counts as missing; an empty text that is not null passes.
        if (!f->Required || f->m_lookup || f->m_calc) continue;
        const int i = f->Index();
        if (i >= int(m_editRow.size()) || m_editRow[size_t(i)].isNull())
            throw DbError(errorText(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName())));
    }
}

void DataSet::Post()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) return;
    if (BeforePost) BeforePost(*this);
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return; // the handler settled it itself
    checkRequired();

    // The source takes the row first; only then does the buffer change, so a
    // refusal leaves the edit buffer and the rows as they were.
    const bool inserting = m_state == DataSetState::Insert;
    // internalPost gets a copy it may alter. If it throws, m_editRow still holds what the user
    // entered. Calculated cells may still be due in this copy; calculateBuffered fills them once
    // the row is in the buffer.
    Row newRow = m_editRow;
    if (inserting)
        internalPost(Row(), newRow, true);
    else
        internalPost(m_rows[size_t(m_current)], newRow, false);
    ++m_changeStamp;

    if (inserting) {
        m_rows.insert(m_rows.begin() + m_insertPos, std::move(newRow));
        m_current = m_insertPos;
    } else {
        m_rows[size_t(m_current)] = std::move(newRow);
    }
    m_editRow.clear();
    m_insertPos = -1;
    m_modified = false;
    m_bof = m_eof = false;
    m_state = DataSetState::Browse;
    // The source may have changed the row (a refresh, RETURNING values).
    calculateBuffered(m_current);
    notify(DataEvent::StateChanged, m_current);
    // The state must already be Browse when this goes out: details with FollowsMasterPosts react
    // to RowChanged only then, which is how they tell a posted row from typing.
    notify(DataEvent::RowChanged, m_current);
    rowPosted(m_current);
    if (AfterPost) AfterPost(*this);
}

void DataSet::Cancel()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) return;
    if (BeforeCancel) BeforeCancel(*this);
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) return;
    const bool inserting = m_state == DataSetState::Insert;
    m_editRow.clear();
    m_modified = false;
    m_state = DataSetState::Browse;
    if (inserting) {
        const int pos = m_insertPos;
        m_insertPos = -1;
        // After Append from row 3 the cursor goes back to row 3, not to the end where the new row
        // stood.
        m_current = m_rows.empty() ? -1 : std::clamp(m_savedCurrent, 0, int(m_rows.size()) - 1);
        m_eof = m_savedEof;
        m_bof = m_savedBof;
        notify(DataEvent::RowDeleted, pos);
    } else {
        notify(DataEvent::RowChanged, m_current);
    }
    notify(DataEvent::StateChanged, m_current);
    if (AfterCancel) AfterCancel(*this);
}

void DataSet::Delete()
{
    checkActive();
    // A row still being inserted is unknown to the source, so deleting it means no more than
    // dropping it.
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_rows.empty())
        throw DbError(errorText(QStringLiteral("Cannot perform this operation on an empty dataset")));
    checkCanModify();
    if (BeforeDelete) BeforeDelete(*this);
    if (BeforeScroll) BeforeScroll(*this);
    // The source deletes first; if it refuses, buffer, cursor and edit state are unchanged.
    internalDelete(m_rows[size_t(m_current)]);
    ++m_changeStamp;

    const int pos = m_current;
    const bool wasEditing = m_state == DataSetState::Edit;
    m_rows.erase(m_rows.begin() + pos);
    m_editRow.clear();
    m_modified = false;
    m_state = DataSetState::Browse;
    // Deleting index 4 of 5 rows puts the cursor on 3 for the moment; if the source then yields
    // another row, that one takes index 4 and the cursor returns to it.
    m_current = m_rows.empty() ? -1 : std::min(pos, int(m_rows.size()) - 1);
    if (wasEditing) notify(DataEvent::StateChanged, m_current);
    notify(DataEvent::RowDeleted, pos);
    // The row that moves up into the place may still be at the source.
    if (pos >= int(m_rows.size()) && fetchMore(pos)) m_current = pos;
    m_eof = m_bof = m_rows.empty();
    calculateBuffered(m_current);
    if (AfterDelete) AfterDelete(*this);
    if (AfterScroll) AfterScroll(*this);
}

// --- observers -------------------------------------------------------------------

int DataSet::addObserver(Observer o)
{
    // Handles count upwards and are not used again, so an old handle cannot remove someone else's
    // observer.
    const int handle = m_nextObserver++;
    m_observers.emplace_back(handle, std::move(o));
    return handle;
}

void DataSet::removeObserver(int handle)
{
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                          [handle](const auto &p) { return p.first == handle; }),
        m_observers.end());
}

void DataSet::notify(DataEvent e, int row)
{
    // Events held back by DisableControls are lost, not queued; EnableControls makes up for them
    // with one Reset. Details are observers too, so they also stand still until then.
    if (m_disableCount > 0 || m_observers.empty()) return;
    // An observer may remove itself or others while being told.
    const auto observers = m_observers;
    for (const auto &[handle, observer] : observers) {
        // The loop runs over a copy, so each observer is looked up in the live list first: if the
        // first one removes the second, the second is no longer called.
        const bool still = std::any_of(
            m_observers.begin(), m_observers.end(), [h = handle](const auto &p) { return p.first == h; });
        if (still) observer(e, row);
    }
}

void DataSet::DisableControls()
{
    ++m_disableCount;
}

void DataSet::EnableControls()
{
    // Calls nest, and only the one that brings the count to zero sends Reset; a surplus call is
    // ignored.
    if (m_disableCount == 0) return;
    if (--m_disableCount == 0) notify(DataEvent::Reset, m_current);
}

// --- master-detail -------------------------------------------------------------------

void DataSet::setMaster(DataSet *master)
{
    if (m_master == master) return;
    // Walks up the chain of masters, so a ring through several sets is refused as well as a direct
    // one. This comes before any link is cut, and an error leaves the old master in place.
    for (DataSet *m = master; m; m = m->m_master)
        if (m == this) throw DbError(errorText(QStringLiteral("A dataset cannot be its own master")));
    if (m_master) {
        m_master->removeObserver(m_masterObserver);
        auto &md = m_master->m_details;
        md.erase(std::remove(md.begin(), md.end(), this), md.end());
    }
    m_master = master;
    m_masterObserver = 0;
    if (master) {
        master->m_details.push_back(this);
        // The callback holds a plain pointer to this set, so it must be removed before the set
        // goes; the destructor and a later setMaster do so. Linking alone does not call
        // masterChanged, the next event of the master does.
        m_masterObserver = master->addObserver([this](DataEvent e, int) { onMasterEvent(e); });
    }
}

void DataSet::onMasterEvent(DataEvent e)
{
    switch (e) {
    case DataEvent::Opened:
    case DataEvent::Scrolled:
    case DataEvent::Reset:
    case DataEvent::RowDeleted:
        masterChanged();
        break;
    case DataEvent::RowChanged:
        // Only a posted row; typing into the master's fields is not a move.
        if (FollowsMasterPosts && m_master && m_master->State() == DataSetState::Browse) masterChanged();
        break;
    default:
        break;
    }
}

void DataSet::masterChanged()
{
}

// --- lookup fields ------------------------------------------------------------------

void DataSet::AddLookupField(const QString &name, const QString &keyFields, DataSet &lookupDataSet,
    const QString &lookupKeyFields, const QString &resultField, FieldType type, int size)
{
    // Definitions are read only while opening, so an open set would not notice a new one.
    if (Active())
        throw DbError(errorText(QStringLiteral("Cannot add lookup field '%1' to an open dataset").arg(name)));
    if (&lookupDataSet == this)
        throw DbError(
            errorText(QStringLiteral("Lookup field '%1' cannot look up its own dataset").arg(name)));
    // Empty parts and blanks are dropped, so "A; B;" gives A and B. The two key lists are paired
    // by position.
    const auto split = [](const QString &text) {
        QStringList out;
        for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty()) out << part.trimmed();
        return out;
    };
    LookupDef lookup;
    lookup.def.name = name.trimmed();
    lookup.def.type = type;
    lookup.def.size = size;
    lookup.keyFields = split(keyFields);
    lookup.source = &lookupDataSet;
    lookup.sourceLife = lookupDataSet.lifeToken();
    lookup.sourceKeyFields = split(lookupKeyFields);
    lookup.resultField = resultField.trimmed();
    if (lookup.def.name.isEmpty() || lookup.keyFields.isEmpty() || lookup.resultField.isEmpty()
        || lookup.keyFields.size() != lookup.sourceKeyFields.size())
        throw DbError(errorText(
            QStringLiteral("Lookup field '%1' needs a result field and one lookup key per key field")
                .arg(name)));
    // Only other lookup fields can be checked now; the columns are not known before the set opens,
    // and appendLookupDefs checks against them then.
    const bool taken = std::any_of(m_lookups.begin(), m_lookups.end(),
        [&](const LookupDef &l) { return l.def.name.compare(lookup.def.name, Qt::CaseInsensitive) == 0; });
    if (taken) throw DbError(errorText(QStringLiteral("Lookup field '%1' is declared twice").arg(name)));
    m_lookups.push_back(std::move(lookup));
}

// The lookup fields follow the source's columns. Their lookup datasets are
// opened and read to the end here, so that a grid reading names does not
// fetch from another dataset in the middle of painting.
void DataSet::appendLookupDefs(std::vector<FieldDef> &defs)
{
    // Taken before any lookup is appended, so it counts the source's columns only. columnIndex
    // stops there too, which means a lookup field cannot serve as the key of another.
    m_columnCount = int(defs.size());
    const auto columnIndex = [&](const QString &name) {
        for (int i = 0; i < m_columnCount; ++i)
            if (defs[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    for (LookupDef &lookup : m_lookups) {
        const QString &name = lookup.def.name;
        if (columnIndex(name) >= 0)
            throw DbError(errorText(QStringLiteral("Lookup field '%1' has the name of a column").arg(name)));
        // Positions are worked out again at each opening, since the columns may come in another
        // order.
        lookup.keyIndexes.clear();
        for (const QString &key : lookup.keyFields) {
            const int i = columnIndex(key);
            if (i < 0)
                throw DbError(errorText(
                    QStringLiteral("Key field '%1' of lookup field '%2' not found").arg(key, name)));
            lookup.keyIndexes.push_back(i);
        }
        if (lookup.sourceLife.expired())
            throw DbError(errorText(QStringLiteral("The lookup dataset of field '%1' is gone").arg(name)));
        DataSet &source = *lookup.source;
        if (!source.Active()) source.Open();
        source.FetchAll();
        // The result is not used; the call is there to raise an error at opening if a key field is
        // missing.
        for (const QString &key : lookup.sourceKeyFields)
            source.FieldByName(key);
        const Field *result = source.FieldByName(lookup.resultField);
        FieldDef def = lookup.def;
        // A lookup declared without a type takes type, size and scale from the field it shows.
        if (def.type == FieldType::Unknown) {
            def.type = result->DataType();
            def.size = result->Size();
            def.scale = result->Scale();
        }
        def.required = false;
        defs.push_back(def);
    }
}

QVariant DataSet::lookupValue(const LookupDef &lookup, const Row &row) const
{
    QVariantList keys;
    for (int i : lookup.keyIndexes) {
        const QVariant v = i < int(row.size()) ? row[size_t(i)] : QVariant();
        // One null key part makes the whole result null, without looking at the source.
        if (v.isNull()) return QVariant();
        keys << v;
    }
    if (lookup.sourceLife.expired() || !lookup.source->Active()) return QVariant();
    DataSet &source = *lookup.source;
    // The source may have been reopened since this set was, and may then hold only its first rows.
    if (!source.m_fetchedAll) source.FetchAll();
    std::vector<int> sourceKeys;
    // Indexes are asked for by name at each read because the source may have been reopened with
    // other columns.
    for (const QString &key : lookup.sourceKeyFields)
        sourceKeys.push_back(source.FieldByName(key)->Index());
    const int result = source.FieldByName(lookup.resultField)->Index();
    // The first matching row in buffer order wins. Rows dropped by the source's own filter are not
    // found, and neither is an edit there before it is posted.
    for (const Row &r : source.m_rows) {
        bool match = true;
        for (size_t k = 0; k < sourceKeys.size() && match; ++k)
            match = lookupKeyMatch(source.cellValue(r, sourceKeys[k]), keys[qsizetype(k)]);
        if (match) return source.cellValue(r, result);
    }
    return QVariant();
}

// --- calculated fields ------------------------------------------------------------

void DataSet::AddCalcField(const QString &name, FieldType type, int size)
{
    const QString n = name.trimmed();
    if (Active())
        throw DbError(
            errorText(QStringLiteral("Cannot add calculated field '%1' to an open dataset").arg(n)));
    // Unlike a lookup field, a calculated one has no source field to take its type from, so
    // Unknown is refused.
    if (n.isEmpty() || type == FieldType::Unknown)
        throw DbError(errorText(QStringLiteral("A calculated field needs a name and a type")));
    const auto same = [&](const QString &other) { return other.compare(n, Qt::CaseInsensitive) == 0; };
    const bool taken
        = std::any_of(m_calcDefs.begin(), m_calcDefs.end(), [&](const FieldDef &d) { return same(d.name); })
        || std::any_of(
            m_lookups.begin(), m_lookups.end(), [&](const LookupDef &l) { return same(l.def.name); });
    if (taken) throw DbError(errorText(QStringLiteral("Calculated field '%1' is declared twice").arg(n)));
    FieldDef def;
    def.name = n;
    def.type = type;
    def.size = size > 0 ? size : 0;
    m_calcDefs.push_back(def);
}

// The calculated fields follow the lookup fields; their values stand in
// the row after the cells the source fills, so that no column, lookup or
// cell of a derived class shares a cell with them.
void DataSet::appendCalcDefs(std::vector<FieldDef> &defs)
{
    m_lookupEnd = int(defs.size());
    defs.insert(defs.end(), m_calcDefs.begin(), m_calcDefs.end());
    // Opened again with the names of its last opening, calculated fields
    // included, the set passed this check then: a detail reopened at every
    // move of its master would compare each of them with every column.
    const bool checked = closedFieldsNamed(defs);
    // Each calculated field is compared with everything before it, columns and lookup fields
    // included.
    for (size_t c = size_t(m_lookupEnd); !checked && c < defs.size(); ++c) {
        const FieldDef &def = defs[c];
        const bool taken = std::any_of(defs.begin(), defs.begin() + qsizetype(c),
            [&](const FieldDef &d) { return d.name.compare(def.name, Qt::CaseInsensitive) == 0; });
        if (taken)
            throw DbError(errorText(
                QStringLiteral("Calculated field '%1' has the name of another field").arg(def.name)));
    }
    m_calcCell = m_lookupEnd + rowExtraCells();
}

void DataSet::calculate(Row &row)
{
    // A handler that reached another row of this dataset would work on
    // that row's cells through this one's: the inner row is left alone.
    if (m_calcDefs.empty() || m_calcRow) return;
    const size_t first = size_t(m_calcCell), end = first + m_calcDefs.size();
    if (row.size() < end) row.resize(end);
    // The cells are emptied first, so a field the handler does not set comes out null and not with
    // the value of an earlier run.
    for (size_t i = first; i < end; ++i)
        row[i] = QVariant();
    if (!OnCalcFields) return;
    RowProbe probe(*this, &row);
    m_calcRow = &row;
    // Resets m_calcRow even when the handler throws; left set, it would stop all later
    // calculations of this set.
    struct Done {
        DataSet &ds;
        ~Done() { ds.m_calcRow = nullptr; }
    } done { *this };
    OnCalcFields(*this);
}

void DataSet::settleEditCalc()
{
    // Inside a handler the edit row waits for the read after it.
    if (m_calcRow) return;
    m_editCalcDue = false;
    calculate(m_editRow);
}

// A buffered row is worked on as a copy: the buffer may grow while the
// handler runs.
void DataSet::calculateBuffered(int row)
{
    if (m_calcDefs.empty() || row < 0 || row >= int(m_rows.size())) return;
    Row copy = m_rows[size_t(row)];
    calculate(copy);
    // The index is tested again because the handler may have changed the number of rows.
    if (row < int(m_rows.size())) m_rows[size_t(row)] = std::move(copy);
}

bool DataSet::acceptsRow(const Row &row)
{
    // A rejected row is not kept anywhere, so changing the filter on an open set brings nothing
    // back by itself; the rows have to be read or supplied again.
    if (!Filtered || !OnFilterRecord) return true;
    RowProbe probe(*this, &row);
    return OnFilterRecord(*this);
}

void DataSet::setCalcValue(int index, const QVariant &v)
{
    // Calculated fields can be written only while OnCalcFields runs, and only in the row being
    // calculated; at other times the value is quietly ignored.
    if (!m_calcRow || !isCalcIndex(index)) return;
    const size_t cell = size_t(m_calcCell + index - m_lookupEnd);
    if (cell < m_calcRow->size()) (*m_calcRow)[cell] = v;
}

void SetDisplayLabels(DataSet &dataSet, std::initializer_list<std::pair<const char *, QString>> labels)
{
    // Names that are not found are skipped. The set must be open, as a closed one finds no fields;
    // the label then stays with its Field object when a re-open takes that object back.
    for (const auto &[name, label] : labels)
        if (Field *f = dataSet.FindField(QLatin1String(name))) f->DisplayLabel = label;
}

void HideFields(DataSet &dataSet, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (Field *f = dataSet.FindField(QLatin1String(name))) f->Visible = false;
}

void RequireFields(DataSet &dataSet, std::initializer_list<const char *> names)
{
    // checkRequired reads this flag at Post, so it takes effect even for a row already being
    // edited.
    for (const char *name : names)
        if (Field *f = dataSet.FindField(QLatin1String(name))) f->Required = true;
}

} // namespace db
