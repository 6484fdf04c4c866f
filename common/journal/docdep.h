#pragma once

// The dependency object of one document: the head fields, free variables and
// grids of its screen-form description as nodes of a graph, each node
// knowing the nodes its formula reads (sources) and the nodes that read it
// (dependents). A changed field recalculates its dependents in dependency
// order (push); a node never calculated is calculated when read (pull); a
// full recalculation calculates the nodes marked for it.
//
// Formulas are evaluated by the entry module that owns the object: plain
// expressions by TdmKanne::EvalExpression, SQL formulas on the module's
// calculation query. An SQL formula is one SELECT statement; the values its
// tags name reach the server as bound parameters, never as text of the
// statement.

#include "common/docdesc/vardata.h"
#include "common/journal/kanne.h"
#include "common/shell/dynmas.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class TdmKanne;
class TDocFormDesc;
class TGridDesc;
class DepBase;
class DepGrid;

namespace db
{
class DataSet;
class Field;
class Query;
}

namespace docdep_text
{
inline const char *const RecursionHeader = "============ Rekursioon =============";
inline const char *const FieldNotFound = "Ei leia välja! field: ";
inline const char *const UnknownError = "Tundmatu viga";
} // namespace docdep_text

// Whether a formula is an SQL formula: after leading blanks it starts with
// the word SELECT (any case) followed by a blank. A formula that merely
// contains the letters (a name such as SELECTED_SUM) is an expression.
bool IsSqlFormula(const QString &formula);

// An SQL formula with its tags turned into bound parameters. A tag outside
// quotes becomes a typed parameter; a tag inside a quoted literal splits the
// literal into its text pieces and the parameter, joined by "||". Raises
// EAppError for a text that is not a single SELECT statement (a statement
// separator, a row lock) and the tag expander's errors ("Tag end expected",
// "Invalid tag: " and the tag) for an unknown or unterminated tag.
struct TBoundSql {
    QString sql;
    std::vector<std::pair<QString, VarData>> params; // parameter name, value
};
// valueOf gives a tag's value and whether it knows the tag.
TBoundSql BindSqlTags(const QString &formula, const std::function<bool(const QString &, VarData &)> &valueOf);

// Type code of the values of a dataset field (VarData codes; 0 for other
// field types).
int FieldValueType(const db::Field &field);

// A keyed list of nodes, looked up by name (exact case).
class DepContainer : public TIdDyn_mas<DepBase, QString>
{
public:
    explicit DepContainer(bool owning);
    ~DepContainer() override;

    DepBase *Find(const QString &name) { return FindObject(name); }
    // The grid this container is, if it is one: asked for every node after
    // each change, where a cast would compare the classes' names.
    virtual DepGrid *AsGrid() { return nullptr; }

    virtual DepBase *GetChangedNode() = 0;
    virtual void SetChangedNode(DepBase *node) = 0;
    // The dependents of node are marked and recalculated; node itself is not.
    virtual void NodeChanged(DepBase *node);
    virtual void RecalcMarked();
    virtual db::Query *GetCalcQuery() = 0;
    virtual TdmKanne *GetEntryModule() = 0;
    // True when the node was not yet in the marked list.
    virtual bool AddToMarked(DepBase *node);
    virtual bool IsSuspended() = 0;
    virtual void SetSuspended(bool suspended) = 0;
    // Calculates every node marked for automatic recalculation, in
    // dependency order; the number of nodes in that order.
    virtual int CalculateAll();
    virtual void BuildCalcOrder();

    // Nodes queued for recalculation (exists from NodeChanged to the end of
    // RecalcMarked) and the order of the last BuildCalcOrder.
    std::unique_ptr<TDyn_mas<DepBase>> Marked;
    TDyn_mas<DepBase> CalcOrder { false };
    // The document's grid whose current row was worked out in its edit and
    // waits for its post (DepGrid::StoreRowInHand); set on the document only.
    DepGrid *RowInHand = nullptr;
    // The document's own nodes a change of the row in hand reached and left
    // for the row's post, where the module lets them wait (HeadWaitsForRow):
    // the next walk takes them along, a read of one works them out first.
    // Set on the document only.
    std::vector<DepBase *> WaitingForRow;
    // Works out the nodes waiting for the row, at once.
    void WorkOutWaiting();
    // Works out the columns of the row in hand that wait for it, before it
    // is stored; the document's own nodes go on waiting. Set on the
    // document only.
    void WorkOutRow();
    // Drops what the grid's row left waiting in its columns: the row is gone.
    void DropWaitingColumns(DepGrid *grid);
    // A node given its value by a change of its own waits no more.
    void StopWaiting(DepBase *node);
    // The head fields a program changed while it fills a new document's head
    // (TLDokDepRows::HeadRuleReads), in the order of their changes, whose
    // dependents are not yet worked out: the head's post, a read of a node,
    // any other change and any walk work them out first, all together, where
    // each change walked its dependents at once. Set on the document only.
    std::vector<DepBase *> HeadChanges;
    // Works out what the waiting changes of the head give, at once; a node
    // given its value by hand meanwhile (handSet) keeps it.
    void WorkOutHeadChanges(DepBase *handSet = nullptr);
    // Whether the change of the head field's node may wait with the others,
    // asked before the field's rule (if it has one) runs: what waits is
    // worked out first where the rule may read it.
    bool HeadChangeMayWait(DepBase *node, db::Field &field, bool hasRule);
    // Puts the change with the waiting ones, after its rule; false where it
    // cannot wait now.
    bool QueueHeadChange(DepBase *node, db::Field &field);

protected:
    void EnsureMarked();
    // The dependency sort: a node after every node it depends on.
    void SortByDependency(TDyn_mas<DepBase> &list);

private:
    // Whether the rest of the walk, from the node at from on, may wait for
    // the row in hand: the document's own nodes only, none of them a grid
    // that walks its rows.
    bool RestWaitsForRow(const std::vector<DepBase *> &walk, size_t from);
    // Whether the whole walk may wait for the new row's post: the grid with
    // the row's own columns, reading nothing outside the row, and then the
    // document's own nodes.
    bool WalkWaitsForNewRow(const std::vector<DepBase *> &walk, DepGrid *grid);
    void TakeWaitingIntoMarked();
    // The conditions of a head change's waiting that do not depend on its
    // rule: a program fills the head of a document without rows.
    bool HeadFillWaits(DepBase *node, db::Field &field);
    bool FWorkingOutWaiting = false;
    bool FWorkingOutRow = false;

public:
    // What was worked out of this graph before, by the nodes' places in the
    // document; null while the graph is not the one it came from.
    struct TKnownOfGraph {
        std::map<std::vector<int>, std::vector<int>> sorts; // list, its dependency order
        std::map<std::pair<int, int>, bool> readsOutside; // column, changed node
    };
    virtual TKnownOfGraph *KnownOfGraph() { return nullptr; }
};

// A node of the graph.
class DepBase
{
public:
    DepBase(const QString &name, DepContainer *owner);
    virtual ~DepBase();
    DepBase(const DepBase &) = delete;
    DepBase &operator=(const DepBase &) = delete;

    const QString &GetKey() const { return FName; }

    virtual QString GetFormula() = 0;
    virtual bool EnsureValue();
    virtual void Calculate();
    virtual bool DependsOn(DepBase *node);
    virtual void MarkDependents();
    virtual void MarkOutsideDependents();
    virtual void Mark();
    virtual bool HasValue();
    virtual void ClearValue();
    virtual QString GetName() { return FName; }
    virtual qint32 AsInt() { return 0; }
    virtual double AsDouble() { return 0; }
    virtual QString AsText() { return QString(); }
    virtual rtl::TDateTime AsDateTime() { return 0; }
    virtual int GetValueType() { return vtUndefined; }
    virtual bool References(DepBase *target);
    virtual void Tokenize();
    // Whether the node's formula is an SQL statement (IsSQL, which
    // Tokenize sets along with the tokens).
    virtual bool SqlFormula() { return IsSqlFormula(GetFormula()); }
    virtual void FreeTokens() { Tokens.clear(); }
    virtual void Refresh(bool force) = 0;
    virtual void CalcIfAuto() = 0;
    // True when a cycle was found; path is the stack of the search.
    virtual bool CheckRecursion(std::vector<DepBase *> &path);
    virtual bool NeedsCalc();
    virtual void PrepareCalcOrder() { }

    DepContainer *Owner() const { return FOwner; }
    // The grid that owns the node; null for a node of the document itself.
    DepGrid *OwnerGrid() const;
    // The grid this node is, if it is one (see DepContainer::AsGrid).
    virtual DepGrid *AsGrid() { return nullptr; }
    // Every node this one depends on (DependsOn is true of exactly these),
    // some perhaps twice.
    std::vector<DepBase *> Reached();
    // Records target as a source (and as an SQL parameter when asked).
    void AddSource(DepBase *target, bool sqlParam);
    // Steps whenever any node gains a source: what was known of the graph
    // before is known again.
    static unsigned SourcesGeneration() { return FSourcesGeneration; }
    // The node's position in its document's list, which a graph built
    // again for the next document of the form gives the same node.
    int Place = -1;

    bool FHasValue = false;
    TDyn_mas<DepBase> Dependents { false };
    TDyn_mas<DepBase> Sources { false };
    TDyn_mas<DepBase> SqlParams { false };
    QStringList Tokens; // upper case, only while the graph is built
    bool IsSQL = false;
    bool AutoCalc = false;
    // In its document's WaitingForRow.
    bool WaitsForRow = false;

protected:
    // Upper-case tokens of a text: SQL splits at commas too.
    static QStringList SplitTokens(const QString &text, bool sql, bool dotSeparates = false);
    // The SQL rule shared by SQL formulas and query grids: target is read
    // through its tag or in the select list. sqlParam tells whether it must
    // hold a value first.
    bool ReferencesInSql(DepBase *target, bool &sqlParam);

    QString FName;
    DepContainer *FOwner;

private:
    // What the node reads, directly or through other nodes, and the
    // containers of those nodes: the sort and the marking ask DependsOn of
    // every pair of nodes after each change, and the walk over the sources
    // was repeated for every question. Known again after any source is added.
    void KnowReach();
    std::unordered_set<DepBase *> FReach;
    std::unordered_set<DepContainer *> FReachOwners;
    unsigned FReachGeneration = 0;
    static inline unsigned FSourcesGeneration = 1;
};

// A node with a formula of its own.
class DepCalculated : public DepBase
{
public:
    DepCalculated(const QString &name, DepContainer *owner, const QString &formula);

    virtual void SetText(const QString &value) = 0;
    virtual void SetInt(qint32 value) = 0;
    virtual void SetFloat(double value) = 0;
    virtual void SetDateTime(rtl::TDateTime value) = 0;
    virtual void Assign(const VarData &value) = 0;

    QString GetFormula() override { return CalcFormula; }
    void Calculate() override;
    bool HasValue() override;
    bool References(DepBase *target) override;
    void Refresh(bool) override { Calculate(); }
    void CalcIfAuto() override;

    QString CalcFormula;

private:
    void CalculateSql();
    bool FCalculating = false; // a formula that reaches its own node reads no value
};

// A free variable of the form, holding its own value.
class DepVar : public DepCalculated
{
public:
    DepVar(const QString &name, DepContainer *owner, const QString &formula, int valueType);

    qint32 AsInt() override;
    double AsDouble() override;
    QString AsText() override;
    rtl::TDateTime AsDateTime() override;
    int GetValueType() override { return Value.Type(); }
    void ClearValue() override;
    void SetText(const QString &value) override;
    void SetInt(qint32 value) override;
    void SetFloat(double value) override;
    void SetDateTime(rtl::TDateTime value) override;
    void Assign(const VarData &value) override;

    VarData Value;
};

// A head field or a grid column, whose value lives in a dataset field.
class DepField : public DepCalculated
{
public:
    DepField(const QString &name, DepContainer *owner, const QString &formula);
    ~DepField() override;

    // Binds the node to the dataset's field of that name; a field the
    // dataset has not and its SQL does not name either is reported.
    void Bind(db::DataSet *dataSet, const QString &fieldName, const QStringList &gridSql = {});
    db::Field *BoundField() const { return FField; }
    // Whether the dataset has the field, or will once its select is open.
    static bool Expected(db::DataSet &dataSet, const QString &fieldName, const QStringList &gridSql);

    bool EnsureValue() override;
    bool HasValue() override;
    qint32 AsInt() override;
    double AsDouble() override;
    QString AsText() override;
    rtl::TDateTime AsDateTime() override;
    int GetValueType() override;
    void ClearValue() override;
    void SetText(const QString &value) override;
    void SetInt(qint32 value) override;
    void SetFloat(double value) override;
    void SetDateTime(rtl::TDateTime value) override;
    void Assign(const VarData &value) override;
    void Refresh(bool force) override;

    bool CanEdit();
    void OnFieldChange(db::Field &field);
    // Whether the node is bound as Bind would bind it now, its handler the
    // field's own still; so, it starts the next document with the field's
    // value, as a node bound anew would.
    bool BoundAgain(db::DataSet *dataSet, const QString &fieldName, const QStringList &gridSql = {});

private:
    bool Alive() const;
    db::Field *FField = nullptr;
    std::weak_ptr<const void> FDataSetLife;
    db::DataSet *FDataSet = nullptr;
    // The set's fields as Bind found them: a re-open with other columns
    // makes new fields and may free this one while the set lives on.
    mutable quint64 FFieldsGeneration = 0;
    std::function<void(db::Field &)> FPrevOnChange;
};

// A grid of rows: a node of the document and the container of its column
// nodes (owned by the document). Without SQL lines the grid recalculates
// its marked columns row by row; with them it is a query rebuilt from the
// document's values and reopened.
class DepGrid : public DepBase, public DepContainer
{
public:
    DepGrid(const QString &name, DepContainer *owner, db::DataSet *dataSet, const QStringList &sql);
    ~DepGrid() override;

    // --- node
    DepGrid *AsGrid() override { return this; }
    QString GetFormula() override;
    void Calculate() override;
    void ClearValue() override { }
    bool References(DepBase *target) override;
    void Tokenize() override;
    bool SqlFormula() override { return !SQL.isEmpty(); }
    void Refresh(bool) override;
    void CalcIfAuto() override;
    bool NeedsCalc() override;
    void PrepareCalcOrder() override { DepContainer::BuildCalcOrder(); }

    // --- container, mostly the owner's
    DepBase *GetChangedNode() override { return FOwner->GetChangedNode(); }
    void SetChangedNode(DepBase *node) override { FOwner->SetChangedNode(node); }
    db::Query *GetCalcQuery() override { return FOwner->GetCalcQuery(); }
    TdmKanne *GetEntryModule() override { return FOwner->GetEntryModule(); }
    bool AddToMarked(DepBase *column) override;
    bool IsSuspended() override { return FOwner->IsSuspended(); }
    void SetSuspended(bool suspended) override { FOwner->SetSuspended(suspended); }
    void BuildCalcOrder() override { PrepareCalcOrder(); }

    // A column is made with the grid as its owner and lives in no other
    // grid: asked of every node after each change, the owner answers at
    // once where a search of the columns would not.
    bool IsColumn(DepBase *node) const { return node && node->Owner() == this; }
    // A queued column (from the document's walk).
    void QueueColumn(DepBase *column);
    // A column of one row changed, and the columns to recalculate read
    // nothing outside the row that the change reaches, nor the database.
    bool OnlyItsRow(const std::vector<DepBase *> &columns);

    db::DataSet *DataSet = nullptr;
    bool Recalculating = false; // busy with the row calculation
    bool RowPosted = false; // the row calculation had to post a changed row
    bool Deleting = false; // handling a row deletion
    QStringList SQL;

    // The row events of the grid's dataset, hooked when the grid is made;
    // each calls the handler it replaced first.
    void RowAfterPost(db::DataSet &dataSet);
    void RowAfterInsert(db::DataSet &dataSet);
    void RowAfterDelete(db::DataSet &dataSet);
    void RowAfterCancel(db::DataSet &dataSet);
    // Stores the row kept in hand, so that what follows reads it stored:
    // before a change outside the row and before a full recalculation.
    void StoreRowInHand();
    // Whether the grid is the one it would be made now, its row handlers
    // the dataset's own still; so, it starts the next document as a grid
    // made anew would.
    bool BoundAgain(db::DataSet *dataSet, const QStringList &sql);

private:
    void CalculateRows();
    void CalcRowKeepingTyped(const std::vector<DepBase *> &columns, const std::function<void()> &calcRow);
    // Whether the column reads, through a node outside this grid, what
    // depends on the changed node.
    bool ReadsChangeOutside(DepBase *column, DepBase *changed);
    void CalculateQuery();
    // The warehouse document's totals suspended for a walk over the rows and
    // computed once when it ends, also after a failure.
    struct TRowsWalk;
    TdmKanne::TLDokDepRows *LDokRows() const;
    bool FInserted = false; // a row was inserted and is not yet posted
    std::function<void(db::DataSet &)> FPrevAfterPost, FPrevAfterDelete, FPrevAfterInsert, FPrevAfterCancel;
    std::weak_ptr<const void> FDataSetLife;
    // The document's write stamp when the query last ran.
    std::optional<quint64> FQueryStamp;
    // Whether the query's text reads the stored head, known for that text.
    QString FStampedSql;
    bool FReadsHead = true;
    // The SQL lines joined, for the lines they were joined from: asked for
    // at every change, the lines change only where a caller sets them.
    QStringList FJoinedFrom;
    QString FJoined;
};

// The dependency object of one document (owns its nodes).
class DocDep : public DepContainer
{
public:
    // Builds the nodes and the graph of the description, its grids left
    // out; a cycle raises EAppError with the cycle report.
    DocDep(db::Query *calcQuery, TdmKanne *module, TDocFormDesc *desc);
    // The same with the grids of the description as nodes (BuildDeps), in
    // the warehouse program; the finance program makes no grid nodes.
    enum TWithGrids { WithGrids };
    DocDep(db::Query *calcQuery, TdmKanne *module, TDocFormDesc *desc, TWithGrids);
    ~DocDep() override;

    DepBase *GetChangedNode() override { return FChanged; }
    void SetChangedNode(DepBase *node) override { FChanged = node; }
    db::Query *GetCalcQuery() override { return FCalcQuery; }
    TdmKanne *GetEntryModule() override { return FModule; }
    bool IsSuspended() override { return FSuspended; }
    void SetSuspended(bool suspended) override { FSuspended = suspended; }
    TKnownOfGraph *KnownOfGraph() override;

    // Builds the nodes of the description, its grids included.
    void BuildDeps(TDocFormDesc *desc);
    // The next document of the form keeps the graph: true when every node is
    // the description's still, bound to the fields and datasets as a graph
    // built now would be, and the graph the one whose knowledge is kept; the
    // nodes' values and the walks' state are then a new graph's. False asks
    // for a graph built anew.
    bool Rebind(TDocFormDesc *desc);
    // Recalculates what depends on the trigger: for a grid, what reads its
    // columns outside it.
    void Propagate(DepBase *trigger);
    // The full recalculation; for a document just made (initial) every
    // node with a formula is calculated in dependency order, not only those
    // still waiting for their first value.
    int CalcAll(bool initial);

    // The node of that name, the first as Find gives it; the formulas ask
    // for their names thousands of times a document, where Find compares
    // every node's name in turn.
    DepBase *FindNode(const QString &name);
    // The value of the node of that name as text; false when there is none.
    bool ValueText(const QString &name, QString &text);
    // The same as a number, at full precision.
    bool ValueNumber(const QString &name, double &value);

private:
    void BuildNodes(TDocFormDesc *desc, bool grids);
    void Finish();
    // True when the graph is one already checked for cycles.
    bool BuildGraph();
    void FindCycles();

    db::Query *FCalcQuery;
    TdmKanne *FModule;
    bool FSuspended = true;
    DepBase *FChanged = nullptr;
    // The graph memo's serial this graph was built by, and the sources'
    // generation it ended with: a source gained since makes it another.
    quint64 FGraphSerial = 0;
    unsigned FBuiltGeneration = 0;
    bool FWithGrids = false; // the grids are nodes
    bool RebindGrids(TDocFormDesc *desc, int &at);
    // Names to places, for the list of the count they were taken from.
    QHash<QString, int> FPlaceOfName;
    int FNamedCount = -1;
};
