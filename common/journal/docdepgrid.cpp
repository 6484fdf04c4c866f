#include "common/journal/docdep.h"
#include "common/journal/docdepvalues.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <algorithm>

using namespace docdep_detail;

namespace
{

// A row handler of the grid on its dataset, known again by its type, grid
// and handler when the graph is kept for the next document.
struct TDepRowHook {
    DepGrid *grid;
    void (DepGrid::*handler)(db::DataSet &);
    void operator()(db::DataSet &dataSet) const { (grid->*handler)(dataSet); }
};

} // namespace

// --- grids

DepGrid::DepGrid(const QString &name, DepContainer *owner, db::DataSet *dataSet, const QStringList &sql)
    : DepBase(name, owner)
    , DepContainer(false)
    , DataSet(dataSet)
    , SQL(sql)
{
    if (!dataSet) return;
    FDataSetLife = dataSet->lifeToken();
    FPrevAfterPost = dataSet->AfterPost;
    FPrevAfterDelete = dataSet->AfterDelete;
    FPrevAfterInsert = dataSet->AfterInsert;
    FPrevAfterCancel = dataSet->AfterCancel;
    dataSet->AfterPost = TDepRowHook { this, &DepGrid::RowAfterPost };
    dataSet->AfterInsert = TDepRowHook { this, &DepGrid::RowAfterInsert };
    dataSet->AfterDelete = TDepRowHook { this, &DepGrid::RowAfterDelete };
    dataSet->AfterCancel = TDepRowHook { this, &DepGrid::RowAfterCancel };
}

bool DepGrid::BoundAgain(db::DataSet *dataSet, const QStringList &sql)
{
    if (dataSet != DataSet || sql != SQL) return false;
    if (DataSet) {
        if (FDataSetLife.expired()) return false;
        const std::pair<const db::DataSet::Event *, void (DepGrid::*)(db::DataSet &)> hooks[] = {
            { &DataSet->AfterPost, &DepGrid::RowAfterPost },
            { &DataSet->AfterInsert, &DepGrid::RowAfterInsert },
            { &DataSet->AfterDelete, &DepGrid::RowAfterDelete },
            { &DataSet->AfterCancel, &DepGrid::RowAfterCancel },
        };
        for (const auto &[event, handler] : hooks) {
            const auto *hook = event->target<TDepRowHook>();
            if (!hook || hook->grid != this || hook->handler != handler) return false;
        }
    }
    FHasValue = false;
    Recalculating = RowPosted = Deleting = FInserted = false;
    Marked.reset();
    CalcOrder.Clear();
    // The next document's rows are another query's answer.
    FQueryStamp.reset();
    return true;
}

QString DepGrid::GetFormula()
{
    // Lines not changed since share their data with the copy: equal at once.
    if (FJoinedFrom != SQL || (FJoined.isEmpty() && !SQL.isEmpty())) {
        FJoinedFrom = SQL;
        FJoined = SQL.join(QLatin1Char('\n'));
    }
    return FJoined;
}

TdmKanne::TLDokDepRows *DepGrid::LDokRows() const
{
    TdmKanne *module = FOwner->GetEntryModule();
    return module ? module->LDokDepRows() : nullptr;
}

struct DepGrid::TRowsWalk {
    explicit TRowsWalk(TdmKanne::TLDokDepRows *rows)
        : ldok(rows)
    {
        if (ldok) ldok->RowsRecalculating = true;
    }
    // The totals once, for the whole document.
    void finish()
    {
        if (!ldok || !ldok->RowsRecalculating) return;
        ldok->RowsRecalculating = false;
        if (ldok->RowsAfterPost) ldok->RowsAfterPost();
    }
    ~TRowsWalk()
    {
        try {
            finish();
        } catch (...) {
            // The walk's own error is the one that goes on.
        }
    }
    TdmKanne::TLDokDepRows *ldok;
};

void DepGrid::RowAfterPost(db::DataSet &dataSet)
{
    DepContainer *root = DepRoot(FOwner);
    if (root->RowInHand == this) root->RowInHand = nullptr;
    // Worked out before the row was stored (WorkOutRow).
    root->DropWaitingColumns(this);
    // The row calculation posts rows itself; the totals follow at its end.
    if (Recalculating) return;
    if (FInserted) {
        // A new row gets every column formula computed before it counts,
        // in the order they read each other. The document waits meanwhile:
        // a column changed here must not start the grid's row calculation
        // again while this row is being worked out; what the row feeds
        // outside the grid follows through the propagation below.
        FInserted = false;
        Recalculating = true;
        const bool wasSuspended = root->IsSuspended();
        root->SetSuspended(true);
        const auto done = rtl::onScopeExit([this, root, wasSuspended] {
            root->SetSuspended(wasSuspended);
            Recalculating = false;
        });
        TDyn_mas<DepBase> formulas(false);
        for (DepBase *column : static_cast<DepContainer &>(*this))
            if (!column->GetFormula().trimmed().isEmpty()) formulas.Insert(column, -1);
        SortByDependency(formulas);
        for (DepBase *column : std::vector<DepBase *>(formulas.begin(), formulas.end()))
            column->Calculate();
        if (dataSet.Editing()) dataSet.Post();
    }
    if (FPrevAfterPost) FPrevAfterPost(dataSet);
    auto *document = dynamic_cast<DocDep *>(FOwner);
    if (!document || document->IsSuspended()) return;
    const int current = LDokRows() ? dataSet.RecNo() : -1;
    document->Propagate(this);
    if (current >= 0 && dataSet.Active() && dataSet.RecNo() != current) dataSet.setRecNo(current);
}

void DepGrid::RowAfterInsert(db::DataSet &dataSet)
{
    if (FPrevAfterInsert) FPrevAfterInsert(dataSet);
    for (DepBase *column : static_cast<DepContainer &>(*this))
        column->FHasValue = false;
    FInserted = true;
}

void DepGrid::RowAfterDelete(db::DataSet &dataSet)
{
    if (FPrevAfterDelete) FPrevAfterDelete(dataSet);
    FInserted = false;
    DepRoot(FOwner)->DropWaitingColumns(this);
    if (DepRoot(FOwner)->RowInHand == this) DepRoot(FOwner)->RowInHand = nullptr;
    auto *document = dynamic_cast<DocDep *>(FOwner);
    if (!document || document->IsSuspended()) return;
    {
        Deleting = true;
        const auto done = rtl::onScopeExit([this] { Deleting = false; });
        document->SetChangedNode(this);
        for (DepBase *column : std::vector<DepBase *>(begin(), end()))
            column->MarkOutsideDependents();
    }
    document->Propagate(this);
}

// A row kept in hand gave the document's totals its values: taken back,
// they follow the stored rows again.
void DepGrid::RowAfterCancel(db::DataSet &dataSet)
{
    if (FPrevAfterCancel) FPrevAfterCancel(dataSet);
    DepContainer *root = DepRoot(FOwner);
    root->DropWaitingColumns(this);
    if (root->RowInHand != this) return;
    root->RowInHand = nullptr;
    auto *document = dynamic_cast<DocDep *>(FOwner);
    if (Recalculating || !document || document->IsSuspended()) return;
    document->Propagate(this);
}

void DepGrid::StoreRowInHand()
{
    DepContainer *root = DepRoot(FOwner);
    if (root->RowInHand != this) return;
    root->RowInHand = nullptr;
    if (DataSet && !FDataSetLife.expired() && DataSet->Active() && DataSet->Editing()) DataSet->Post();
}

DepGrid::~DepGrid()
{
    if (!DataSet || FDataSetLife.expired()) return;
    DataSet->AfterPost = FPrevAfterPost;
    DataSet->AfterDelete = FPrevAfterDelete;
    DataSet->AfterInsert = FPrevAfterInsert;
    DataSet->AfterCancel = FPrevAfterCancel;
}

void DepGrid::Tokenize()
{
    IsSQL = SqlFormula();
    Tokens = SplitTokens(GetFormula(), true);
}

bool DepGrid::References(DepBase *target)
{
    if (SQL.isEmpty() || IsColumn(target)) return false;
    if (!dynamic_cast<DepVar *>(target) && !dynamic_cast<DepField *>(target)) return false;
    bool sqlParam = false;
    const bool refers = ReferencesInSql(target, sqlParam);
    if (refers) AddSource(target, sqlParam);
    return refers;
}

bool DepGrid::NeedsCalc()
{
    if (DepBase::NeedsCalc()) return true;
    for (DepBase *column : static_cast<DepContainer &>(*this))
        if (column->NeedsCalc()) return true;
    return false;
}

void DepGrid::Refresh(bool)
{
    if (!SQL.isEmpty()) Calculate();
}

void DepGrid::Calculate()
{
    if (SQL.isEmpty())
        CalculateRows();
    else
        CalculateQuery();
}

void DepGrid::QueueColumn(DepBase *column)
{
    EnsureMarked();
    if (Marked->IndexOf(column) < 0) Marked->Insert(column, -1);
}

bool DepGrid::AddToMarked(DepBase *column)
{
    DepContainer *document = FOwner;
    DepBase *changed = document->GetChangedNode();
    const bool waits = changed && ReadsChangeOutside(column, changed);
    bool added;
    if (waits) {
        added = document->AddToMarked(column);
    } else {
        EnsureMarked();
        added = Marked->IndexOf(column) < 0;
        if (added) Marked->Insert(column, -1);
    }
    if (added) document->AddToMarked(this);
    return added;
}

void DepGrid::CalculateRows()
{
    if (!Marked) return;
    if (Marked->Count() == 0 || !DataSet || FDataSetLife.expired() || !DataSet->Active()) {
        Marked.reset();
        return;
    }
    db::DataSet &rows = *DataSet;
    if (Recalculating)
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
            _(QStringLiteral("Sisemine viga: DepGrid::DoCalc rekursioon")), ui::mbOK);
    RowPosted = false;
    Recalculating = true;
    bool disabled = false, keptInHand = false;
    TdmKanne::TLDokDepRows *ldok = LDokRows();
    TRowsWalk walk(ldok);
    const auto done = rtl::onScopeExit([&] {
        if (rows.Editing() && !keptInHand) rows.Cancel();
        Recalculating = false;
        Marked.reset();
        if (disabled) rows.EnableControls();
    });
    SortByDependency(*Marked);
    const std::vector<DepBase *> columns(Marked->begin(), Marked->end());
    // A row changed in hand whose formulas read only itself is worked out
    // in the edit and stored once, a new one inserted with its formulas'
    // values; a walk of the rows stores it before it leaves it.
    const bool inHand = rows.Editing() && (rows.State() == db::DataSetState::Insert || rows.RecNo() >= 0)
        && OnlyItsRow(columns);
    if (rows.Editing() && !inHand) rows.Post();
    // Where the module lets it, the row in hand is stored by its own post,
    // once, with every field typed into it and what its formulas made of
    // them; the totals meanwhile count it as it stands in the edit.
    const bool keep = inHand && ldok && ldok->KeepRowInHand && ldok->KeepRowInHand();
    const int current = rows.RecNo();
    rows.DisableControls();
    disabled = true;
    const auto calcRow = [&] {
        for (DepBase *column : columns)
            column->Calculate();
        if (rows.Editing() && !keep) {
            rows.Post();
            RowPosted = true;
        }
    };
    if (inHand) {
        CalcRowKeepingTyped(columns, calcRow);
        keptInHand = keep && rows.Editing();
        if (keptInHand) {
            // Its formulas are worked out: its post has no new row's to do.
            if (rows.State() == db::DataSetState::Insert) FInserted = false;
            DepRoot(FOwner)->RowInHand = this;
        }
    } else if (current >= 0 && !rows.IsEmpty() && OnlyItsRow(columns)) {
        calcRow();
    } else {
        rows.First();
        while (!rows.Eof()) {
            calcRow();
            rows.Next();
        }
        if (current >= 0) rows.setRecNo(current);
    }
    FHasValue = true;
    walk.finish();
}

// What was typed into the row is kept when a formula then fails: the
// columns go back to what they held and the row is stored so, as a post
// before the formulas would have stored it; the formula's error goes on.
void DepGrid::CalcRowKeepingTyped(const std::vector<DepBase *> &columns, const std::function<void()> &calcRow)
{
    db::DataSet &rows = *DataSet;
    std::vector<std::pair<db::Field *, QVariant>> before;
    for (DepBase *column : columns)
        if (auto *node = dynamic_cast<DepField *>(column))
            if (db::Field *f = node->BoundField(); f && f->dataSet() == &rows)
                before.emplace_back(f, f->Value());
    try {
        calcRow();
    } catch (...) {
        if (rows.Editing()) {
            DepContainer *root = DepRoot(FOwner);
            const bool wasSuspended = root->IsSuspended();
            root->SetSuspended(true);
            const auto resumed = rtl::onScopeExit([root, wasSuspended] { root->SetSuspended(wasSuspended); });
            try {
                for (const auto &[field, value] : before)
                    if (field->Value() != value) field->setValue(value);
                rows.Post();
                RowPosted = true;
            } catch (...) {
                // The formula's error is the one that goes on.
            }
        }
        throw;
    }
}

// The other rows keep their values, and only this row is recalculated.
bool DepGrid::OnlyItsRow(const std::vector<DepBase *> &columns)
{
    DepBase *changed = FOwner->GetChangedNode();
    if (!changed || !IsColumn(changed)) return false;
    for (DepBase *column : columns)
        if (column->IsSQL || ReadsChangeOutside(column, changed)) return false;
    return true;
}

// Only the nodes the column depends on can be such a node: the document's
// whole list was walked for every column marked, after every change.
// Asked of each column marked, at every change, the same few pairs for every
// document of the form: the answer is the graph's, kept by the places.
bool DepGrid::ReadsChangeOutside(DepBase *column, DepBase *changed)
{
    DepContainer *root = DepRoot(FOwner);
    TKnownOfGraph *graph = IsColumn(column) ? root->KnownOfGraph() : nullptr;
    const auto placed = [root](DepBase *node) {
        return node->Place >= 0 && node->Place < root->Count() && (*root)[node->Place] == node;
    };
    if (graph && !(placed(column) && placed(changed))) graph = nullptr;
    const std::pair<int, int> key(column->Place, changed->Place);
    if (graph)
        if (const auto known = graph->readsOutside.find(key); known != graph->readsOutside.end())
            return known->second;
    bool reads = false;
    for (DepBase *node : column->Reached())
        if (!IsColumn(node) && node->DependsOn(changed)) {
            reads = true;
            break;
        }
    if (graph) graph->readsOutside.emplace(key, reads);
    return reads;
}

void DepGrid::CalculateQuery()
{
    auto *query = dynamic_cast<db::Query *>(DataSet);
    if (!query || FDataSetLife.expired()) return;
    const QString formula = GetFormula();
    const TBoundSql bound = BindSqlTags(
        formula, [this](const QString &name, VarData &value) { return DepSqlTagValue(FOwner, name, value); });
    // A change of the head reaches the grid through the rows' columns that
    // read it; while no row, nor the head, was stored since the query last
    // ran with the same values, it would read the same rows again. A
    // statement that reads the rows alone does not follow the head's saves.
    const TdmKanne::TLDokDepRows *ldok = LDokRows();
    if (ldok && formula != FStampedSql) {
        FStampedSql = formula;
        FReadsHead = !ldok->RowsWriteStamp || !ldok->ReadsStoredHead || ldok->ReadsStoredHead(formula);
    }
    const std::function<quint64()> *writeStamp = nullptr;
    if (ldok) writeStamp = FReadsHead ? &ldok->WriteStamp : &ldok->RowsWriteStamp;
    const std::optional<quint64> stamp
        = writeStamp && *writeStamp ? std::optional<quint64>((*writeStamp)()) : std::nullopt;
    if (stamp && FQueryStamp == stamp && FHasValue && query->Active() && query->sqlText() == bound.sql
        && std::all_of(bound.params.begin(), bound.params.end(),
            [&](const auto &p) { return query->ParamByName(p.first).Value() == DepParamValue(p.second); }))
        return;
    if (query->Active()) query->Close();
    if (query->sqlText() != bound.sql) query->setSQL(bound.sql);
    DepBindParams(*query, bound);
    query->Open();
    FQueryStamp = stamp;
    FHasValue = true;
    for (int i = 0; i < query->FieldCount(); ++i) {
        db::Field *field = query->Fields(i);
        if (DepIsFloatField(*field) && field->DisplayFormat.trimmed().isEmpty())
            field->DisplayFormat = DepFloatFormat;
    }
}

void DepGrid::CalcIfAuto()
{
    if (Recalculating || !DataSet || FDataSetLife.expired() || !DataSet->Active()) return;
    db::DataSet &rows = *DataSet;
    rows.DisableControls();
    Recalculating = true;
    TRowsWalk walk(LDokRows());
    const auto done = rtl::onScopeExit([this, &rows] {
        if (rows.Editing()) rows.Cancel();
        Recalculating = false;
        rows.EnableControls();
    });
    const std::vector<DepBase *> columns(begin(), end());
    for (DepBase *node : columns) {
        auto *column = dynamic_cast<DepCalculated *>(node);
        if (!column || !column->AutoCalc || column->CalcFormula.trimmed().isEmpty()) continue;
        const int current = rows.RecNo();
        rows.First();
        while (!rows.Eof()) {
            column->Calculate();
            if (rows.Editing()) rows.Post();
            rows.Next();
        }
        if (current >= 0) rows.setRecNo(current);
    }
}
