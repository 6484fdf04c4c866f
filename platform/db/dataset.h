#pragma once

#include "platform/db/field.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace db
{

enum class DataSetState { Inactive, Browse, Edit, Insert };

// What a dataset tells its observers (grids, detail sets).
enum class DataEvent {
    Opened, // fields and rows are new
    Titled, // after Opened, once the AfterOpen handler has captioned and hidden the fields
    Closed,
    RowsAppended, // more rows were fetched at the end; row = first new row
    RowChanged, // the row at row was posted or its edit values changed
    RowInserted, // a row was inserted at row
    RowDeleted, // the row at row was removed
    Scrolled, // the current row moved to row
    StateChanged, // browse/edit/insert
    Reset, // rows were re-ordered or re-filtered
};

using Row = std::vector<QVariant>;

// The shape that queries and memory tables share: fields, a buffer of rows
// with a current row, the edit cycle (Insert/Append/Edit, Post, Cancel,
// Delete) and its events. A Before... event that throws abandons the
// operation and leaves the rows as they were; db::Abort does so silently.
//
// Derived classes supply rows through the protected hooks below: a query
// fetches from the server on demand, a memory table holds them all.
class DataSet
{
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    QString Name; // for messages

    // --- open and close
    void Open();
    void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool on) { on ? Open() : Close(); }
    DataSetState State() const { return m_state; }
    // In Edit or Insert: the current row has changes not yet posted.
    bool Editing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    void Refresh(); // close and open again, keeping the current row by position

    // --- fields
    int FieldCount() const { return int(m_fields.size()); }
    Field *Fields(int i) const;
    Field *FieldByName(const QString &name) const; // raises when absent
    Field *FindField(const QString &name) const; // nullptr when absent
    QStringList FieldNames() const;

    // --- navigation over the rows fetched so far (more are fetched as needed)
    void First();
    void Next();
    void Prior();
    void Last(); // fetches every row
    void MoveBy(int n);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const;
    int RecordCount() const; // rows fetched so far (not counting a row being inserted)
    int RecNo() const { return m_current; } // 0-based position; -1 when empty
    void setRecNo(int row);
    void FetchAll();
    bool Locate(const QString &fieldNames, const QVariantList &values, bool caseInsensitive = false,
        bool partialKey = false);
    bool Locate(const QString &fieldName, const QVariant &value)
    {
        return Locate(fieldName, QVariantList { value });
    }

    // Value of a field in any buffered row, without moving (for grids).
    // Rows are counted as a grid shows them: while inserting, the new row
    // stands at its position and the rows after it move down by one; the row
    // being edited shows its edit values.
    QVariant valueAt(int row, int field) const;
    // Field text of such a row (OnGetText sees that row through the fields).
    QString textAt(int row, int field, bool display = true) const;
    // Rows a grid shows: the fetched rows plus a row being inserted.
    int shownRowCount() const;
    // Fetches up to count more rows from the source; returns how many came.
    int fetchRows(int count);
    bool FetchedAll() const { return m_fetchedAll; }

    // Expires when the dataset is destroyed: holders of a pointer to it that
    // may outlive it (item models, blob streams) check it before use.
    std::weak_ptr<const void> lifeToken() const { return m_life; }

    // --- editing
    void Insert(); // a new row before the current one
    void Append(); // a new row at the end
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Post when editing or inserting with changes; a row left untouched
    // (an Append nobody typed into) is cancelled. Nothing in browse state.
    // Every move calls it first.
    void CheckBrowseMode();
    // The current row's value of a field as the database now holds it,
    // written there by a statement of the caller's own: the row is not
    // edited, nothing is posted and no edit event fires; the row's views
    // hear of the change. Refused while editing or without a current row.
    void StoreWrittenValue(const QString &fieldName, const QVariant &value);
    bool Modified() const { return m_modified; }
    bool ReadOnly = false;
    // A detail opens again when its master row is posted, for what the
    // master's post may have changed under it; one whose rows nothing of
    // the master's stored row reaches follows only its master's moves.
    bool FollowsMasterPosts = true;
    // Moves on at every opening and every row stored or deleted: what was
    // read from the source before may have changed when it moved.
    quint64 ChangeStamp() const { return m_changeStamp; }

    // --- events
    using Event = std::function<void(DataSet &)>;
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;

    // --- observers (item models, detail sets); returns a handle for remove
    using Observer = std::function<void(DataEvent, int row)>;
    int addObserver(Observer o);
    void removeObserver(int handle);
    // While controls are disabled observers hear nothing; on the last enable
    // they get one Reset.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // --- master-detail: the detail's parameters take the values of the
    // master's fields of the same name; the detail re-opens when the master
    // scrolls, and a new detail row takes those values into its fields of the
    // same name. The master posts first while it is inserting.
    void setMaster(DataSet *master);
    DataSet *master() const { return m_master; }

    // --- lookup fields: a read-only field whose value, row by row, is the
    // resultField of the row of lookupDataSet whose lookupKeyFields equal this
    // row's keyFields ("A;B" for several, in the same order). Declared while
    // closed, it stands after the columns from every Open on. Open opens the
    // lookup dataset when it is closed and fetches all its rows; the field
    // takes the result field's type unless one is given. The value is read
    // when asked for, so it follows a key changed in an edit and the lookup
    // dataset's rows as they are; it is NULL when a key is NULL, no row
    // matches, or the lookup dataset is closed or gone.
    void AddLookupField(const QString &name, const QString &keyFields, DataSet &lookupDataSet,
        const QString &lookupKeyFields, const QString &resultField, FieldType type = FieldType::Unknown,
        int size = 0);

    // --- calculated fields: fields beside the columns whose values
    // OnCalcFields works out, row by row, whenever a row is read (fetched,
    // scrolled to, re-read by a refresh, stored by a post) and after any
    // field of the row being edited changed. Declared while closed (type
    // String, Integer, Float or Date; size in characters for a text), they
    // stand after the lookup fields from every Open on. The handler reads the
    // row through the fields and sets only calculated fields, which start
    // NULL on each run; a text longer than its size is cut to it. Outside
    // the handler they cannot be set, and they never make a row modified,
    // never reach the source and never fire OnValidate or OnChange.
    void AddCalcField(const QString &name, FieldType type, int size = 0);
    Event OnCalcFields;
    // Where set, a change of a field of the row being edited leaves its
    // calculated fields to be worked out when one of them is next read, once
    // for any number of changes before, rather than after every change: for
    // a handler that only reads the row and whose fields are read less often
    // than the row changes. Off unless set.
    bool CalcFieldsWhenRead = false;
    // True while OnCalcFields runs.
    bool Calculating() const { return m_calcRow != nullptr; }

    // --- record filter: while Filtered is on, a row that OnFilterRecord
    // refuses is passed over as it is read (fetched, re-read by a refresh,
    // re-sorted), after its calculated fields are worked out, so that no move
    // and no grid ever reaches it. The handler reads the row through the
    // fields. Switching either takes effect from the next read; rows read
    // already stay, and a posted row is not judged again. Memory tables and
    // filter queries have filters of their own beside this one.
    std::function<bool(DataSet &)> OnFilterRecord;
    bool Filtered = false;

    // Changes whenever an opening makes its fields anew; an opening that
    // takes back the last one's fields, each at its place, keeps it. A
    // caller that keeps the fields it looked up looks them up again when it
    // changes.
    quint64 fieldsGeneration() const { return m_fieldsGeneration; }

protected:
    // Hooks of the derived classes.
    virtual void internalOpen(std::vector<FieldDef> &defs) = 0; // describe the columns
    virtual bool internalFetch(Row &row) = 0; // next row from the source; false at the end
    virtual void internalClose() { }
    // Store a posted row at the source (update SQL of a query); raise to refuse.
    // newRow is the dataset's copy of the edit row, taking what the source
    // gives back; a post that raises leaves it to be dropped.
    virtual void internalPost(const Row &oldRow, Row &newRow, bool inserting)
    {
        (void)oldRow;
        (void)newRow;
        (void)inserting;
    }
    virtual void internalDelete(const Row &row) { (void)row; }
    // Called when the master moved: bind parameters from the master and re-open.
    virtual void masterChanged();
    // Values of a new row before OnNewRecord (a detail query takes its
    // master's values into the fields named by its parameters).
    virtual void newRowDefaults(Row &row) { (void)row; }
    // The row buffer (for memory tables that sort and filter their rows).
    std::vector<Row> &rows() { return m_rows; }
    const std::vector<Row> &rows() const { return m_rows; }
    void notify(DataEvent e, int row);
    void checkActive() const;

    // Where a new row will stand (during internalPost of an insert).
    int insertPosition() const { return m_insertPos; }
    // A memory table that fetches everything at once answers true.
    virtual bool fetchesAllOnOpen() const { return false; }
    // Cells a derived class keeps in each row after the columns (a memory
    // table's row id); the calculated values stand after them.
    virtual int rowExtraCells() const { return 0; }
    // After a posted row was stored at row (a sorted table moves it).
    virtual void rowPosted(int row) { (void)row; }
    // Replaces the buffered rows (re-sorted or re-filtered) and tells the
    // observers Reset; every row is then fetched.
    void replaceRows(std::vector<Row> rows, int current);
    // True while Refresh closes and opens again.
    bool isRefreshing() const { return m_refreshing; }
    // While alive, the fields read the given row instead of the current one
    // (filter predicates, grid texts).
    class RowProbe
    {
    public:
        RowProbe(const DataSet &ds, const Row *row)
            : m_ds(ds)
            , m_saved(ds.m_probe)
        {
            m_ds.m_probe = row;
        }
        ~RowProbe() { m_ds.m_probe = m_saved; }
        RowProbe(const RowProbe &) = delete;
        RowProbe &operator=(const RowProbe &) = delete;

    private:
        const DataSet &m_ds;
        const Row *m_saved;
    };
    QString errorText(const QString &message) const; // prefixed with Name
    // The value of a field in a buffered row; a lookup field's is looked up.
    QVariant cellValue(const Row &row, int field) const;

    friend class Field;
    QVariant fieldValue(int index) const;
    // The same value where it stands in the row the fields read (a column),
    // else in held: for a read that converts it at once.
    const QVariant &fieldRef(int index, QVariant &held) const;
    // Whether fieldValue(index) would be null, without a copy of the value.
    bool fieldIsNull(int index) const;
    // The row the fields read now (the probed, the edited, the current one).
    const Row *readRow() const;
    void setFieldValue(int index, const QVariant &v);

private:
    bool fetchMore(int upToRow);
    void scrollTo(int row);
    void setState(DataSetState s);
    void openCursor();
    void closeCursor();
    void buildFields(std::vector<FieldDef> &defs);
    void beginInsert(bool append);
    void checkCanModify() const;
    void checkRequired() const;
    void storeEditValue(int index, const QVariant &v);
    const Row *shownRow(int row) const;
    int shownIndex(int bufferRow) const;
    void onMasterEvent(DataEvent e);
    struct LookupDef {
        FieldDef def;
        QStringList keyFields;
        DataSet *source = nullptr;
        std::weak_ptr<const void> sourceLife;
        QStringList sourceKeyFields;
        QString resultField;
        std::vector<int> keyIndexes; // of this dataset's fields, set at Open
    };
    void appendLookupDefs(std::vector<FieldDef> &defs);
    QVariant lookupValue(const LookupDef &lookup, const Row &row) const;
    bool isLookupIndex(int index) const { return index >= m_columnCount && index < m_lookupEnd; }
    bool isCalcIndex(int index) const { return index >= m_lookupEnd && index < int(m_fields.size()); }
    void appendCalcDefs(std::vector<FieldDef> &defs);
    // Runs OnCalcFields for the row: its calculated cells start NULL and take
    // what the handler sets.
    void calculate(Row &row);
    // Works out the edit row's calculated fields its changes left waiting.
    void settleEditCalc();
    void calculateBuffered(int row);
    bool acceptsRow(const Row &row);
    void setCalcValue(int index, const QVariant &v);

    std::vector<std::unique_ptr<Field>> m_fields;
    // The fields by their names in upper case, when every name is plain
    // ASCII (the case-insensitive match is then the same): FindField is asked
    // for every column of every row written.
    QHash<QString, Field *> m_fieldIndex;
    bool m_fieldIndexed = false;
    quint64 m_fieldsGeneration = 0;
    void indexFields();
    std::vector<Row> m_rows;
    Row m_editRow; // the row being edited or inserted
    int m_insertPos = -1; // where a new row will stand
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_fetchedAll = false;
    bool m_modified = false;
    quint64 m_changeStamp = 0;
    DataSetState m_state = DataSetState::Inactive;
    std::vector<std::pair<int, Observer>> m_observers;
    int m_nextObserver = 1;
    int m_disableCount = 0;
    DataSet *m_master = nullptr;
    int m_masterObserver = 0;

    std::vector<std::unique_ptr<Field>> m_closedFields; // kept for re-use by the next Open
    // The name index of the closed fields while it describes exactly them:
    // an opening with the same columns takes both back.
    QHash<QString, Field *> m_closedIndex;
    bool m_closedIndexed = false;
    void retireFields();
    // The closed fields carry these names, in this order.
    bool closedFieldsNamed(const std::vector<FieldDef> &defs) const;
    bool takeBackClosedFields(std::vector<FieldDef> &defs);
    void placeField(Field &field, const FieldDef &def, int index);
    std::vector<DataSet *> m_details;
    mutable const Row *m_probe = nullptr;
    int m_savedCurrent = -1; // current row before an insert
    bool m_savedEof = true, m_savedBof = true;
    bool m_refreshing = false;
    bool m_quiet = false; // no RowsAppended while opening
    std::shared_ptr<const void> m_life;
    std::vector<LookupDef> m_lookups;
    int m_columnCount = 0; // fields from the source; the lookup fields follow
    int m_lookupEnd = 0; // index of the first calculated field
    std::vector<FieldDef> m_calcDefs;
    int m_calcCell = 0; // the row cell of the first calculated value
    Row *m_calcRow = nullptr; // the row OnCalcFields works on
    bool m_editCalcDue = false; // the edit row's calculated fields wait for a read
};

// A dataset that is there and Editing().
inline bool IsEditing(const DataSet *ds)
{
    return ds && ds->Editing();
}

// Captions, visibility and the required mark of the fields of an open
// dataset by name; a name the dataset has not is passed over, so that one
// set-up serves selects that differ in their columns.
void SetDisplayLabels(DataSet &dataSet, std::initializer_list<std::pair<const char *, QString>> labels);
void HideFields(DataSet &dataSet, std::initializer_list<const char *> names);
void RequireFields(DataSet &dataSet, std::initializer_list<const char *> names);

} // namespace db
