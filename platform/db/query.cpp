#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/fbstatement.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <ibase.h>
#include <optional>

namespace db
{

namespace querybind
{

// Where an update statement's parameter takes its value from: a cell of the
// row as it was read, a cell of the posted row, or, found by its name at
// each post, the master's field or the query's own parameter.
struct ParamBind {
    enum class From { OldCell, NewCell, ByName } from = From::ByName;
    int cell = -1;
};

// The parameters of one statement text bound to the fields of one
// generation: a row posted again and again looks none of them up.
struct BindPlan {
    QString sql;
    quint64 generation = 0;
    bool made = false;
    std::vector<ParamBind> binds;
};

// A modify of one set of changed columns (UpdateSql::ChangedOnly) or an
// insert of one set of given ones (UpdateSql::GivenOnly), kept prepared for
// the next post of the same set.
struct ShapedStatement {
    char kind = 0; // 'm' a modify, 'i' an insert
    QString whole; // the statement that writes every column, which it stands for
    QString returning; // and what it takes back
    QByteArray mask; // '1' for each of its columns that it writes
    fb::Statement stmt;
    BindPlan plan;
};

// The field each column of a changed-columns modify or a given-columns
// insert is, for the fields of one generation; -1 for a column that names
// none, which is always written.
struct ChangedCells {
    QStringList columns, named;
    quint64 generation = 0;
    bool made = false;
    std::vector<int> cells;
    std::vector<char> always; // a column of named (one with a default)
    QByteArray mask; // of the post under way, kept for its buffer
    void follow(Query &q, const QStringList &names, const QStringList &alwaysNamed)
    {
        if (made && generation == q.fieldsGeneration() && columns == names && named == alwaysNamed) return;
        cells.clear();
        always.clear();
        for (const QString &name : names) {
            const Field *f = q.FindField(name);
            cells.push_back(f && !f->IsCalculated() && !f->IsLookup() ? f->Index() : -1);
            always.push_back(alwaysNamed.contains(name, Qt::CaseInsensitive) ? 1 : 0);
        }
        columns = names;
        named = alwaysNamed;
        generation = q.fieldsGeneration();
        made = true;
    }
};

} // namespace querybind

struct Query::Impl {
    Database *db = nullptr;
    Transaction *tra = nullptr;
    int listener = 0;
    fb::Statement stmt;
    bool singleRow = false; // an EXECUTE PROCEDURE opened as a dataset
    bool openEmpty = false; // the open under way runs nothing (OpenEmpty)
    bool noRows = false; // opened so: there is no cursor to fetch from
    int rowsAffected = 0;
    QVariantMap returning;
    // The joined text of the list it was joined from: a document's calculation
    // asks a statement's text hundreds of times between two changes of it.
    // Any change of SQL detaches it from this copy, which the check sees.
    QStringList joinedFrom;
    QString joined;
    fb::Statement insertStmt, modifyStmt, deleteStmt, refreshStmt;
    querybind::BindPlan insertPlan, modifyPlan, deletePlan, refreshPlan;
    // The changed-columns modifies and given-columns inserts made so far,
    // the latest used first: a document's head is posted with a few sets
    // of columns over and over, and its rows are inserted with one or two.
    std::vector<std::unique_ptr<querybind::ShapedStatement>> shaped;
    querybind::ChangedCells changedCells, givenCells;
    querybind::ShapedStatement &shapedModify(
        Query &q, const ChangedColumnsModify &m, const Row &oldRow, const Row &newRow);
    querybind::ShapedStatement &shapedInsert(Query &q, const GivenColumnsInsert &m, const Row &newRow);
    // The kept statement of the kind, standing for whole and taking back
    // returning, that writes the columns of the mask; text makes a new one's.
    querybind::ShapedStatement &shapedStatement(char kind, const QString &whole, const QString &returning,
        const QByteArray &mask, const std::function<QString()> &text);
};

Query::Query(Database *db, Transaction *t)
    : d(std::make_unique<Impl>())
{
    d->db = db;
    setTransaction(t);
}

Query::~Query()
{
    // A set that goes with its owner closes without its close hooks: they
    // may reach sets of the same owner that are already gone.
    BeforeClose = nullptr;
    AfterClose = nullptr;
    try {
        Close();
    } catch (...) {
        // Closing a cursor whose attachment is gone; nothing to report.
    }
    setMaster(nullptr);
    if (d->tra && d->listener) d->tra->removeListener(d->listener);
}

Database *Query::database() const
{
    if (d->db) return d->db;
    return d->tra ? d->tra->DefaultDatabase() : nullptr;
}

void Query::setDatabase(Database *db)
{
    if (db == d->db) return;
    Close();
    d->db = db;
}

Transaction *Query::transaction() const
{
    return d->tra;
}

void Query::setTransaction(Transaction *t)
{
    if (t == d->tra) return;
    Close();
    if (d->tra && d->listener) d->tra->removeListener(d->listener);
    d->listener = 0;
    d->tra = t;
    if (!t) return;
    // As with the transactions of the older programs: ending a transaction
    // closes the datasets on it; the retaining forms keep them open.
    d->listener = t->addListener([this](Transaction::Event e) {
        if (e == Transaction::Event::Ending) {
            try {
                Close();
            } catch (...) {
            }
            return;
        }
        try {
            Close();
        } catch (...) {
        }
        for (fb::Statement *s : { &d->stmt, &d->insertStmt, &d->modifyStmt, &d->deleteStmt, &d->refreshStmt })
            s->unprepare();
        d->shaped.clear();
        d->tra = nullptr;
        d->listener = 0;
    });
}

void Query::setSQL(const QString &sql)
{
    Close();
    SQL = sql.split(QLatin1Char('\n'));
    d->stmt.setSql(sqlText(), ParamCheck);
}

QString Query::sqlText() const
{
    if (d->joinedFrom.size() != SQL.size() || d->joinedFrom.constBegin() != SQL.constBegin()
        || SQL.isEmpty()) {
        d->joined = SQL.join(QLatin1Char('\n'));
        d->joinedFrom = SQL;
    }
    return d->joined;
}

Params &Query::params()
{
    d->stmt.setSql(sqlText(), ParamCheck);
    return d->stmt.params();
}

Param &Query::ParamByName(const QString &name)
{
    Param *p = params().FindParam(name);
    if (!p) throw DbError(errorText(QStringLiteral("Parameter %1 not found").arg(name)));
    return *p;
}

namespace
{

Transaction *resolveTransaction(Transaction *t, Database *db, const QString &name)
{
    if (t) return t;
    if (db && db->DefaultTransaction) return db->DefaultTransaction;
    throw DbError((name.isEmpty() ? QString() : name + QStringLiteral(": "))
        + QStringLiteral("Query has no transaction"));
}

} // namespace

void Query::Prepare()
{
    Transaction *t = resolveTransaction(d->tra, d->db, Name);
    d->stmt.setSql(sqlText(), ParamCheck);
    if (!d->stmt.isPreparedFor(t)) d->stmt.prepare(t);
}

ParamType Query::ParamTypeOf(const QString &name)
{
    Prepare();
    return d->stmt.paramType(name);
}

void Query::ExecSQL()
{
    Close();
    Prepare();
    Transaction *t = resolveTransaction(d->tra, d->db, Name);
    d->rowsAffected = 0;
    d->returning.clear();
    d->stmt.execute(t);
    if (d->stmt.cursorOpen()) {
        d->stmt.closeCursor();
        return;
    }
    d->rowsAffected = int(d->stmt.rowsAffected());
    if (d->stmt.hasRow())
        for (int i = 0; i < d->stmt.columnCount(); ++i)
            d->returning.insert(d->stmt.column(i).name.toUpper(), d->stmt.value(i));
    d->stmt.setHasRow(false);
}

int Query::RowsAffected() const
{
    return d->rowsAffected;
}

QVariant Query::returning(const QString &name) const
{
    const auto it = d->returning.constFind(name.toUpper());
    if (it == d->returning.constEnd()) throw DbError(QStringLiteral("Field %1 not found").arg(name));
    return it.value();
}

void Query::OpenEmpty()
{
    if (Active()) return;
    d->openEmpty = true;
    try {
        Open();
    } catch (...) {
        d->openEmpty = false;
        throw;
    }
    d->openEmpty = false;
}

void Query::internalOpen(std::vector<FieldDef> &defs)
{
    Transaction *t = resolveTransaction(d->tra, d->db, Name);
    d->stmt.setSql(sqlText(), ParamCheck);
    if (!d->stmt.isPreparedFor(t)) d->stmt.prepare(t);
    const unsigned type = d->stmt.statementType();
    if (!d->stmt.hasCursor() && type != isc_info_sql_stmt_exec_procedure)
        throw DbError(errorText(QStringLiteral("The statement returns no rows; run it with ExecSQL")));
    d->noRows = d->openEmpty;
    if (d->noRows) {
        d->stmt.closeCursor();
        d->singleRow = false;
        defs = d->stmt.fieldDefs();
        return;
    }

    // A detail takes its parameters from the master's fields of the same name.
    // Parameters that name no master field are the detail's own.
    DataSet *m = master();
    if (m && m->Active()) {
        const bool onRow = !m->IsEmpty() || m->State() == DataSetState::Insert;
        Params &ps = d->stmt.params();
        for (int i = 0; i < ps.Count(); ++i)
            if (const Field *f = m->FindField(ps[i].Name())) ps[i].setValue(onRow ? f->Value() : QVariant());
    }
    d->stmt.execute(t);
    d->singleRow = !d->stmt.cursorOpen() && d->stmt.hasRow();
    defs = d->stmt.fieldDefs();
}

bool Query::internalFetch(Row &row)
{
    if (d->noRows) return false;
    if (d->singleRow) {
        d->singleRow = false;
    } else if (!d->stmt.cursorOpen() || !d->stmt.fetch()) {
        return false;
    }
    const int n = d->stmt.columnCount();
    row.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        row[size_t(i)] = d->stmt.value(i);
    return true;
}

void Query::internalClose()
{
    d->singleRow = false;
    d->noRows = false;
    d->stmt.closeCursor();
}

// Values of an update statement's parameters: ":OLD_X" the field as it was
// read, ":X" and ":NEW_X" the posted value, then the master's field and the
// query's own parameter of that name. Where each own field stands is worked
// out once for the statement's text and the query's fields.
static void bindRowParams(Query &q, quint64 generation, querybind::BindPlan &plan, DataSet *master,
    fb::Statement &s, const Params &own, const Row &oldRow, const Row &newRow,
    const std::function<QString(const QString &)> &error)
{
    Params &ps = s.params();
    if (!plan.made || plan.generation != generation || plan.binds.size() != size_t(ps.Count())
        || plan.sql != s.sql()) {
        // A calculated field is the dataset's own and never reaches the source.
        const auto stored = [&q](const QString &name) -> const Field * {
            const Field *f = q.FindField(name);
            return f && !f->IsCalculated() ? f : nullptr;
        };
        plan.binds.assign(size_t(ps.Count()), querybind::ParamBind());
        for (int i = 0; i < ps.Count(); ++i) {
            const QString &name = ps[i].Name();
            querybind::ParamBind &b = plan.binds[size_t(i)];
            const Field *f = nullptr;
            if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive) && (f = stored(name.mid(4))))
                b = { querybind::ParamBind::From::OldCell, f->Index() };
            else if (name.startsWith(QLatin1String("NEW_"), Qt::CaseInsensitive) && (f = stored(name.mid(4))))
                b = { querybind::ParamBind::From::NewCell, f->Index() };
            else if ((f = stored(name)))
                b = { querybind::ParamBind::From::NewCell, f->Index() };
        }
        plan.sql = s.sql();
        plan.generation = generation;
        plan.made = true;
    }
    const auto cell = [](const Row &r, int index) {
        return index >= 0 && size_t(index) < r.size() ? r[size_t(index)] : QVariant();
    };
    for (int i = 0; i < ps.Count(); ++i) {
        Param &p = ps[i];
        const querybind::ParamBind &b = plan.binds[size_t(i)];
        if (b.from == querybind::ParamBind::From::OldCell) {
            p.setValue(cell(oldRow.empty() ? newRow : oldRow, b.cell));
            continue;
        }
        if (b.from == querybind::ParamBind::From::NewCell) {
            p.setValue(cell(newRow, b.cell));
            continue;
        }
        const QString &name = p.Name();
        if (master && master->Active()) {
            if (const Field *f = master->FindField(name)) {
                p.setValue(f->Value());
                continue;
            }
        }
        if (const Param *op = own.FindParam(name)) {
            p.setValue(op->Value());
            continue;
        }
        throw DbError(error(QStringLiteral("Field %1 not found").arg(name)));
    }
}

// Output columns (RETURNING, a refresh select) go into the row's fields of
// the same name.
static void takeOutputs(Query &q, const fb::Statement &s, Row &row)
{
    for (int i = 0; i < s.columnCount(); ++i)
        if (const Field *f = q.FindField(s.column(i).name))
            if (!f->IsCalculated() && size_t(f->Index()) < row.size()) row[size_t(f->Index())] = s.value(i);
}

namespace
{

// Whether the row's cell stands as it was read, so that leaving its column
// out of a modify stores what writing it would: a null is a null of any
// type; else the same type and the same value (a date and time also in the
// same zone, a number exactly).
bool sameCell(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.typeId() != b.typeId()) return false;
    switch (a.typeId()) {
    case QMetaType::Double:
        return a.toDouble() == b.toDouble();
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x == y && x.timeSpec() == y.timeSpec() && x.offsetFromUtc() == y.offsetFromUtc();
    }
    default:
        return a == b;
    }
}

constexpr size_t kShapedStatements = 12;

// The columns a post writes ('1'): every one but those of a field that
// leaveOut(column, cell) leaves out; the first where it would write none,
// so that the row is still written and its triggers run.
template <class LeaveOut> const QByteArray &markColumns(querybind::ChangedCells &cc, LeaveOut leaveOut)
{
    QByteArray &mask = cc.mask;
    mask.fill('0', qsizetype(cc.cells.size()));
    bool any = false;
    for (size_t i = 0; i < cc.cells.size(); ++i) {
        const int cell = cc.cells[i];
        if (cell >= 0 && leaveOut(i, cell)) continue;
        mask[qsizetype(i)] = '1';
        any = true;
    }
    if (!any && !mask.isEmpty()) mask[0] = '1';
    return mask;
}

} // namespace

querybind::ShapedStatement &Query::Impl::shapedModify(
    Query &q, const ChangedColumnsModify &m, const Row &oldRow, const Row &newRow)
{
    changedCells.follow(q, m.columns, {});
    const QByteArray &mask = markColumns(changedCells, [&](size_t, int cell) {
        return !oldRow.empty() && size_t(cell) < oldRow.size() && size_t(cell) < newRow.size()
            && sameCell(oldRow[size_t(cell)], newRow[size_t(cell)]);
    });
    return shapedStatement('m', m.wholeRow, m.returning, mask, [&m, &mask] {
        QStringList sets;
        for (qsizetype i = 0; i < mask.size(); ++i)
            if (mask[i] == '1') sets << m.columns[i] + QStringLiteral(" = :") + m.columns[i];
        QString sql = QStringLiteral("update ") + m.table + QStringLiteral(" set ")
            + sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") + m.where;
        if (!m.returning.isEmpty()) sql += QStringLiteral(" returning ") + m.returning;
        return sql;
    });
}

querybind::ShapedStatement &Query::Impl::shapedInsert(
    Query &q, const GivenColumnsInsert &m, const Row &newRow)
{
    querybind::ChangedCells &cc = givenCells;
    cc.follow(q, m.columns, m.defaulted);
    const QByteArray &mask = markColumns(cc, [&](size_t i, int cell) {
        return !cc.always[i] && size_t(cell) < newRow.size() && newRow[size_t(cell)].isNull();
    });
    return shapedStatement('i', m.wholeRow, m.returning, mask, [&m, &mask] {
        QStringList names;
        for (qsizetype i = 0; i < mask.size(); ++i)
            if (mask[i] == '1') names << m.columns[i];
        QString sql = QStringLiteral("insert into %1 (%2)\nvalues (:%3)")
                          .arg(m.table, names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :")));
        if (!m.returning.isEmpty()) sql += QStringLiteral("\nreturning ") + m.returning;
        return sql;
    });
}

querybind::ShapedStatement &Query::Impl::shapedStatement(char kind, const QString &whole,
    const QString &returning, const QByteArray &mask, const std::function<QString()> &text)
{
    for (size_t i = 0; i < shaped.size(); ++i) {
        const querybind::ShapedStatement &k = *shaped[i];
        if (k.kind != kind || k.mask != mask || k.whole != whole || k.returning != returning) continue;
        if (i > 0)
            std::rotate(shaped.begin(), shaped.begin() + qsizetype(i), shaped.begin() + qsizetype(i) + 1);
        return *shaped.front();
    }
    if (shaped.size() >= kShapedStatements) shaped.pop_back();
    auto made = std::make_unique<querybind::ShapedStatement>();
    made->kind = kind;
    made->whole = whole;
    made->returning = returning;
    made->mask = mask;
    made->stmt.setSql(text(), true);
    shaped.insert(shaped.begin(), std::move(made));
    return *shaped.front();
}

void Query::internalPost(const Row &oldRow, Row &newRow, bool inserting)
{
    const QString sql = inserting ? Update.InsertSQL : Update.ModifySQL;
    if (sql.trimmed().isEmpty())
        throw DbError(
            errorText(inserting ? QStringLiteral("Cannot insert: the query has no insert statement")
                                : QStringLiteral("Cannot modify: the query has no modify statement")));
    Transaction *t = resolveTransaction(d->tra, d->db, Name);
    t->ensureStarted();
    auto error = [this](const QString &m) { return errorText(m); };
    const bool refresh = !Update.RefreshSQL.trimmed().isEmpty() && (!inserting || Update.RefreshInserted);
    // A post that runs two statements undoes the first when the second fails.
    std::optional<Savepoint> sp;
    if (refresh) sp.emplace(*t, QStringLiteral("TOLVAR_POST"));

    const ChangedColumnsModify &changed = Update.ChangedOnly;
    const GivenColumnsInsert &given = Update.GivenOnly;
    querybind::ShapedStatement *shaped = nullptr;
    if (!inserting && !changed.empty() && Update.ModifySQL == changed.wholeRow)
        shaped = &d->shapedModify(*this, changed, oldRow, newRow);
    else if (inserting && !given.empty() && Update.InsertSQL == given.wholeRow)
        shaped = &d->shapedInsert(*this, given, newRow);
    fb::Statement &s = shaped ? shaped->stmt : inserting ? d->insertStmt : d->modifyStmt;
    if (!shaped) s.setSql(sql, true);
    bindRowParams(*this, fieldsGeneration(),
        shaped          ? shaped->plan
            : inserting ? d->insertPlan
                        : d->modifyPlan,
        master(), s, d->stmt.params(), oldRow, newRow, error);
    s.execute(t);
    // What the statements give back goes straight into the posted row: the
    // dataset takes it only from a post that succeeds, and drops it else.
    Row &result = newRow;
    if (s.cursorOpen()) {
        if (s.fetch()) takeOutputs(*this, s, result);
        s.closeCursor();
    } else if (s.hasRow() && (inserting || s.rowsAffected() > 0)) {
        // The engine answers a RETURNING that changed no row with a row of
        // nulls, which is not the row.
        takeOutputs(*this, s, result);
    }
    if (refresh) {
        fb::Statement &r = d->refreshStmt;
        r.setSql(Update.RefreshSQL, true);
        bindRowParams(
            *this, fieldsGeneration(), d->refreshPlan, master(), r, d->stmt.params(), oldRow, result, error);
        r.execute(t);
        if (r.cursorOpen()) {
            if (r.fetch()) takeOutputs(*this, r, result);
            r.closeCursor();
        } else if (r.hasRow()) {
            takeOutputs(*this, r, result);
        }
        sp->release();
    }
}

void Query::internalDelete(const Row &row)
{
    if (Update.DeleteSQL.trimmed().isEmpty())
        throw DbError(errorText(QStringLiteral("Cannot delete: the query has no delete statement")));
    Transaction *t = resolveTransaction(d->tra, d->db, Name);
    t->ensureStarted();
    d->deleteStmt.setSql(Update.DeleteSQL, true);
    bindRowParams(*this, fieldsGeneration(), d->deletePlan, master(), d->deleteStmt, d->stmt.params(), row,
        row, [this](const QString &m) { return errorText(m); });
    d->deleteStmt.execute(t);
    d->deleteStmt.closeCursor();
}

void Query::masterChanged()
{
    if (!Active()) return;
    CheckBrowseMode();
    Close();
    Open();
}

void Query::newRowDefaults(Row &row)
{
    DataSet *m = master();
    if (!m || !m->Active() || (m->IsEmpty() && m->State() != DataSetState::Insert)) return;
    const Params &ps = d->stmt.params();
    for (int i = 0; i < ps.Count(); ++i) {
        const Field *mf = m->FindField(ps[i].Name());
        const Field *own = FindField(ps[i].Name());
        if (mf && own && !own->IsCalculated() && size_t(own->Index()) < row.size())
            row[size_t(own->Index())] = mf->Value();
    }
}

int FirstIntOf(Query &query, const char *field)
{
    query.Close();
    query.Open();
    const int value = query.IsEmpty() ? 0 : query.FieldByName(QLatin1String(field))->AsInteger();
    query.Close();
    return value;
}

} // namespace db
