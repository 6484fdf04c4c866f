#include "common/journal/docdep.h"
#include "common/journal/docdepvalues.h"

#include "common/journal/kanne.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"

#include <algorithm>

using namespace docdep_detail;

namespace docdep_detail
{

// The document container above a grid's own.
DepContainer *DepRoot(DepContainer *container)
{
    while (DepGrid *grid = container->AsGrid())
        container = grid->Owner();
    return container;
}

} // namespace docdep_detail

// --- the container

DepContainer::DepContainer(bool owning)
    : TIdDyn_mas<DepBase, QString>(owning)
{
}

DepContainer::~DepContainer() = default;

void DepContainer::EnsureMarked()
{
    if (!Marked) Marked = std::make_unique<TDyn_mas<DepBase>>(false);
}

// A document's changes sort the same few lists again and again (each field
// typed, each row stored, for every document of the form): the same list of
// the same graph sorts the same way, kept by the nodes' places.
void DepContainer::SortByDependency(TDyn_mas<DepBase> &list)
{
    if (list.Count() < 2) return;
    DepContainer *root = DepRoot(this);
    TKnownOfGraph *graph = root->KnownOfGraph();
    std::map<std::vector<int>, std::vector<int>> *known = graph ? &graph->sorts : nullptr;
    std::vector<int> places;
    if (known) {
        places.reserve(size_t(list.Count()));
        for (DepBase *node : list) {
            if (node->Place < 0 || node->Place >= root->Count() || (*root)[node->Place] != node) {
                known = nullptr;
                break;
            }
            places.push_back(node->Place);
        }
    }
    if (known)
        if (const auto hit = known->find(places); hit != known->end()) {
            list.Clear();
            for (int place : hit->second)
                list.Insert((*root)[place], -1);
            return;
        }
    // A cycle raises with the list as it was, and nothing is kept.
    list.DependantSort([](DepBase *a, DepBase *b) { return a->DependsOn(b); });
    if (!known) return;
    // A form's lists are few; the bound holds where they are not.
    if (known->size() >= 1024) known->clear();
    std::vector<int> sorted;
    sorted.reserve(places.size());
    for (DepBase *node : list)
        sorted.push_back(node->Place);
    known->emplace(std::move(places), std::move(sorted));
}

void DepContainer::NodeChanged(DepBase *node)
{
    SetChangedNode(node);
    EnsureMarked();
    node->MarkDependents();
}

bool DepContainer::AddToMarked(DepBase *node)
{
    EnsureMarked();
    if (Marked->IndexOf(node) >= 0) return false;
    Marked->Insert(node, -1);
    return true;
}

void DepContainer::RecalcMarked()
{
    if (IsSuspended() || !Marked) return;
    TakeWaitingIntoMarked();
    TdmKanne *module = GetEntryModule();
    TdmKanne::TLDokDepRows *ldok = module ? module->LDokDepRows() : nullptr;
    // Whatever the head held unsaved before this change is the user's own
    // unless the module says it is only the rows' totals: that is posted.
    const bool pendingIsTotals = ldok && ldok->Head && ldok->HeadPendingIsTotals
        && (!ldok->Head->Modified() || ldok->HeadPendingIsTotals());
    // A read of the waiting nodes wants their values now.
    const bool mayWait = !FWorkingOutWaiting && ldok && ldok->HeadWaitsForRow && ldok->HeadWaitsForRow();
    // A row stored, taken back or deleted while a program fills the rows,
    // or a field of the row it edits changed: what that gives the head
    // waits for the filling's end, where each row's post ran the head's
    // formulas and the VAT rows' statement again.
    DepBase *changed = GetChangedNode();
    DepGrid *fromRows = !changed ? nullptr : changed->AsGrid() ? changed->AsGrid() : changed->OwnerGrid();
    const bool waitsForFill = mayWait && fromRows && fromRows->SQL.isEmpty()
        && (changed == fromRows || (fromRows->DataSet && fromRows->DataSet->Editing()))
        && ldok->HeadWaitsForFill && ldok->HeadWaitsForFill();
    bool rowsChanged = false, waited = false, headCalculated = false;
    {
        SetSuspended(true);
        const auto done = rtl::onScopeExit([this] {
            Marked.reset();
            SetSuspended(false);
        });
        SortByDependency(*Marked);
        const std::vector<DepBase *> walk(Marked->begin(), Marked->end());
        // The new document row's fields, set one after the other (its
        // article, its quantity): its formulas are worked out once, before
        // it is stored (the module's rows call WorkOutRow before their
        // post), where each field ran them all again.
        if (waitsForFill && !FWorkingOutRow && changed != fromRows && fromRows->DataSet == ldok->Rows
            && WalkWaitsForNewRow(walk, fromRows)) {
            for (DepBase *node : walk) {
                node->WaitsForRow = true;
                WaitingForRow.push_back(node);
            }
            RowInHand = fromRows;
            return;
        }
        DepGrid *pending = nullptr;
        const auto calcGrid = [&rowsChanged](DepGrid *grid) {
            grid->Calculate();
            rowsChanged = rowsChanged || grid->RowPosted;
        };
        for (size_t i = 0; i < walk.size(); ++i) {
            DepBase *node = walk[i];
            if (node->Owner() == this) {
                if (pending) calcGrid(std::exchange(pending, nullptr));
                // The row's article and its quantity follow each other: what
                // they give the head is worked out once, with the row's post.
                if (mayWait && (RowInHand || waitsForFill) && RestWaitsForRow(walk, i)) {
                    for (size_t j = i; j < walk.size(); ++j) {
                        walk[j]->WaitsForRow = true;
                        WaitingForRow.push_back(walk[j]);
                    }
                    waited = true;
                    break;
                }
                if (DepGrid *grid = node->AsGrid()) {
                    calcGrid(grid);
                } else {
                    node->Calculate();
                    headCalculated = true;
                }
                continue;
            }
            DepGrid *grid = node->OwnerGrid();
            if (!grid) continue;
            if (pending && pending != grid) calcGrid(pending);
            pending = grid;
            grid->QueueColumn(node);
        }
        if (pending) calcGrid(pending);
    }
    // The head stands as it stood before this change, its totals kept or
    // typed alike: nothing is left to keep or to post.
    if (waited && !headCalculated) return;
    // A change of the rows reaches the stored head: a pending head edit is
    // posted, unless a row is being edited, the head is itself posting or
    // the module keeps the head's new totals for its next save.
    const bool fromGrid = GetChangedNode() && GetChangedNode()->AsGrid();
    if (!ldok || !ldok->Head || !ldok->Rows || ldok->HeadPosting) return;
    if (!(fromGrid || rowsChanged)) {
        // The totals a row kept in hand gave the head wait with the row,
        // and are then the head's kept totals, not a typed change.
        if (RowInHand && pendingIsTotals && ldok->Head->State() == db::DataSetState::Edit
            && ldok->Head->Modified() && ldok->KeepHeadTotals)
            ldok->KeepHeadTotals();
        return;
    }
    if (ldok->Rows->State() != db::DataSetState::Browse) return;
    if (ldok->Head->State() != db::DataSetState::Edit || !ldok->Head->Modified()) return;
    // Totals alone wait for the head's next save, when the module keeps
    // them: a post after every row wrote the whole head once per row.
    if (pendingIsTotals && ldok->KeepHeadTotals && ldok->KeepHeadTotals()) return;
    // The head's post takes its rows back to the first: the row in hand,
    // which the change came from, stays the current one.
    db::DataSet &rows = *ldok->Rows;
    const int current = rows.RecNo();
    ldok->Head->Post();
    if (current >= 0 && rows.Active() && rows.RecNo() != current && rows.State() == db::DataSetState::Browse)
        rows.setRecNo(current);
}

bool DepContainer::RestWaitsForRow(const std::vector<DepBase *> &walk, size_t from)
{
    for (size_t i = from; i < walk.size(); ++i) {
        if (walk[i]->Owner() != this) return false;
        if (DepGrid *grid = walk[i]->AsGrid(); grid && grid->SQL.isEmpty()) return false;
    }
    return true;
}

bool DepContainer::WalkWaitsForNewRow(const std::vector<DepBase *> &walk, DepGrid *grid)
{
    // The row's columns are the grid's own list, which waits with it.
    db::DataSet *rows = grid->DataSet;
    if (walk.empty() || walk.front() != grid || !grid->Marked || !rows
        || rows->State() != db::DataSetState::Insert)
        return false;
    return RestWaitsForRow(walk, 1) && grid->OnlyItsRow({ grid->Marked->begin(), grid->Marked->end() });
}

namespace
{
// A grid of rows waiting for its new row's post, its columns marked.
bool RowsGrid(DepBase *node)
{
    DepGrid *grid = node->AsGrid();
    return grid && grid->SQL.isEmpty();
}
} // namespace

void DepContainer::WorkOutRow()
{
    if (FWorkingOutRow || std::none_of(WaitingForRow.begin(), WaitingForRow.end(), RowsGrid)) return;
    FWorkingOutRow = true;
    const auto done = rtl::onScopeExit([this] { FWorkingOutRow = false; });
    if (!IsSuspended()) {
        EnsureMarked();
        RecalcMarked();
        return;
    }
    // Stored from inside a walk, which cannot walk again: the rows here.
    std::vector<DepBase *> grids;
    for (DepBase *node : WaitingForRow)
        if (RowsGrid(node)) {
            node->WaitsForRow = false;
            grids.push_back(node);
        }
    WaitingForRow.erase(
        std::remove_if(WaitingForRow.begin(), WaitingForRow.end(), RowsGrid), WaitingForRow.end());
    for (DepBase *grid : grids)
        grid->Calculate();
}

void DepContainer::DropWaitingColumns(DepGrid *grid)
{
    if (!grid->WaitsForRow) return;
    StopWaiting(grid);
    grid->Marked.reset();
}

void DepContainer::TakeWaitingIntoMarked()
{
    if (WaitingForRow.empty()) return;
    EnsureMarked();
    for (DepBase *node : WaitingForRow) {
        node->WaitsForRow = false;
        if (Marked->IndexOf(node) < 0) Marked->Insert(node, -1);
    }
    WaitingForRow.clear();
}

void DepContainer::WorkOutWaiting()
{
    WorkOutHeadChanges();
    if (WaitingForRow.empty() || FWorkingOutWaiting) return;
    FWorkingOutWaiting = true;
    const auto done = rtl::onScopeExit([this] { FWorkingOutWaiting = false; });
    if (!IsSuspended()) {
        EnsureMarked();
        RecalcMarked();
        return;
    }
    // Read from inside a walk or a row's own calculation, which cannot walk
    // again: worked out here, in their order.
    TDyn_mas<DepBase> list(false);
    for (DepBase *node : WaitingForRow) {
        node->WaitsForRow = false;
        list.Insert(node, -1);
    }
    WaitingForRow.clear();
    SortByDependency(list);
    for (DepBase *node : std::vector<DepBase *>(list.begin(), list.end()))
        node->Calculate();
}

void DepContainer::StopWaiting(DepBase *node)
{
    // A column of a new row waiting for its post, given its value by hand.
    if (DepGrid *grid = node->OwnerGrid(); grid && grid->WaitsForRow && grid->Marked)
        if (const int at = grid->Marked->IndexOf(node); at >= 0) grid->Marked->Remove(at);
    if (!node->WaitsForRow) return;
    node->WaitsForRow = false;
    WaitingForRow.erase(std::remove(WaitingForRow.begin(), WaitingForRow.end(), node), WaitingForRow.end());
}

bool DepContainer::HeadFillWaits(DepBase *node, db::Field &field)
{
    if (IsSuspended() || node->Owner() != this || node->AsGrid() || RowInHand || !WaitingForRow.empty())
        return false;
    TdmKanne *module = GetEntryModule();
    TdmKanne::TLDokDepRows *ldok = module ? module->LDokDepRows() : nullptr;
    if (!ldok || !ldok->HeadRuleReads || !ldok->HeadWaitsForFill || !ldok->Head || !ldok->Rows) return false;
    // A document without rows: what the head gives its rows and VAT rows is
    // nothing yet, and its first row's insert works the head out first.
    if (field.dataSet() != ldok->Head || !ldok->Head->Editing() || !ldok->Rows->Active()
        || ldok->Rows->State() != db::DataSetState::Browse || !ldok->Rows->IsEmpty())
        return false;
    return ldok->HeadWaitsForFill();
}

bool DepContainer::HeadChangeMayWait(DepBase *node, db::Field &field, bool hasRule)
{
    if (!HeadFillWaits(node, field)) return false;
    if (HeadChanges.empty() || !hasRule) return true;
    // The field's rule runs before its change walks; it reads what the
    // waiting changes would have given by now.
    TdmKanne::TLDokDepRows *ldok = GetEntryModule()->LDokDepRows();
    QStringList reads;
    bool reached = !ldok->HeadRuleReads(field.FieldName(), reads);
    for (int i = 0; !reached && !reads.isEmpty() && i < Count(); ++i) {
        DepBase *read = (*this)[i];
        auto *bound = read->Owner() == this ? dynamic_cast<DepField *>(read) : nullptr;
        if (!bound || !bound->BoundField() || !reads.contains(bound->BoundField()->FieldName())) continue;
        reached = std::any_of(HeadChanges.begin(), HeadChanges.end(),
            [read](DepBase *changed) { return read->DependsOn(changed); });
    }
    if (reached) WorkOutHeadChanges();
    return true;
}

bool DepContainer::QueueHeadChange(DepBase *node, db::Field &field)
{
    if (!HeadFillWaits(node, field)) return false;
    // A node the waiting changes reach, set by hand: what they give is
    // worked out first, the node keeping its own value, as their walks
    // would have run before its change.
    if (std::any_of(HeadChanges.begin(), HeadChanges.end(),
            [node](DepBase *changed) { return node->DependsOn(changed); }))
        WorkOutHeadChanges(node);
    if (std::find(HeadChanges.begin(), HeadChanges.end(), node) == HeadChanges.end())
        HeadChanges.push_back(node);
    return true;
}

void DepContainer::WorkOutHeadChanges(DepBase *handSet)
{
    if (HeadChanges.empty()) return;
    const std::vector<DepBase *> changed = std::exchange(HeadChanges, {});
    if (IsSuspended()) {
        // Read from inside a walk, which cannot walk again: their dependents
        // here, in their order.
        TDyn_mas<DepBase> list(false);
        for (DepBase *node : *this)
            if (node->Owner() == this && node != handSet
                && std::any_of(changed.begin(), changed.end(),
                    [node](DepBase *source) { return node != source && node->DependsOn(source); }))
                list.Insert(node, -1);
        SortByDependency(list);
        for (DepBase *node : std::vector<DepBase *>(list.begin(), list.end()))
            node->Calculate();
        return;
    }
    EnsureMarked();
    SetChangedNode(changed.back());
    for (DepBase *node : changed)
        node->MarkDependents();
    if (handSet)
        if (const int at = Marked->IndexOf(handSet); at >= 0) Marked->Remove(at);
    RecalcMarked();
}

void DepContainer::BuildCalcOrder()
{
    CalcOrder.Clear();
    for (DepBase *node : *this) {
        if (node->Owner() != this) continue;
        node->PrepareCalcOrder();
        if (node->NeedsCalc()) CalcOrder.Insert(node, -1);
    }
    SortByDependency(CalcOrder);
}

int DepContainer::CalculateAll()
{
    WorkOutHeadChanges();
    if (RowInHand) RowInHand->StoreRowInHand();
    WorkOutWaiting();
    BuildCalcOrder();
    const std::vector<DepBase *> order(CalcOrder.begin(), CalcOrder.end());
    for (DepBase *node : order)
        node->CalcIfAuto();
    return int(order.size());
}

// --- nodes

DepBase::DepBase(const QString &name, DepContainer *owner)
    : FName(name)
    , FOwner(owner)
{
}

DepBase::~DepBase() = default;

DepGrid *DepBase::OwnerGrid() const
{
    return FOwner->AsGrid();
}

bool DepBase::EnsureValue()
{
    if (DepContainer *root = DepRoot(FOwner); !root->HeadChanges.empty()) root->WorkOutHeadChanges();
    if (WaitsForRow) DepRoot(FOwner)->WorkOutWaiting();
    if (!FHasValue) Calculate();
    return FHasValue;
}

void DepBase::Calculate()
{
    FHasValue = true;
}

// A node depends on what it reads, on what those read, and on a grid one of
// whose columns it so reads.
bool DepBase::DependsOn(DepBase *node)
{
    if (FReachGeneration != FSourcesGeneration) KnowReach();
    if (FReach.count(node)) return true;
    DepGrid *grid = node->AsGrid();
    return grid && FReachOwners.count(static_cast<DepContainer *>(grid));
}

std::vector<DepBase *> DepBase::Reached()
{
    if (FReachGeneration != FSourcesGeneration) KnowReach();
    std::vector<DepBase *> nodes(FReach.begin(), FReach.end());
    for (DepContainer *owner : FReachOwners)
        if (DepGrid *grid = owner->AsGrid()) nodes.push_back(grid);
    return nodes;
}

void DepBase::KnowReach()
{
    FReach.clear();
    FReachOwners.clear();
    // Marked first: a cycle (reported by FindCycles) ends the walk.
    FReachGeneration = FSourcesGeneration;
    for (DepBase *source : Sources) {
        if (source->FReachGeneration != FSourcesGeneration) source->KnowReach();
        FReach.insert(source);
        FReachOwners.insert(source->Owner());
        if (source == this) continue;
        FReach.insert(source->FReach.begin(), source->FReach.end());
        FReachOwners.insert(source->FReachOwners.begin(), source->FReachOwners.end());
    }
}

void DepBase::MarkDependents()
{
    const std::vector<DepBase *> dependents(Dependents.begin(), Dependents.end());
    for (DepBase *dependent : dependents)
        dependent->Mark();
}

void DepBase::MarkOutsideDependents()
{
    const std::vector<DepBase *> dependents(Dependents.begin(), Dependents.end());
    for (DepBase *dependent : dependents)
        if (dependent->Owner() != FOwner) dependent->Mark();
}

void DepBase::Mark()
{
    if (FOwner->AddToMarked(this)) MarkDependents();
}

bool DepBase::HasValue()
{
    return FHasValue;
}

void DepBase::ClearValue()
{
    FHasValue = false;
}

bool DepBase::References(DepBase *)
{
    return false;
}

QStringList DepBase::SplitTokens(const QString &text, bool sql, bool dotSeparates)
{
    static const QString separators = QStringLiteral("';*+/-()<>#=! \t\n\r");
    QStringList tokens;
    QString token;
    for (const QChar c : text) {
        if (separators.contains(c) || (sql && c == QLatin1Char(','))
            || (dotSeparates && c == QLatin1Char('.'))) {
            if (!token.isEmpty()) tokens << token.toUpper();
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.isEmpty()) tokens << token.toUpper();
    return tokens;
}

void DepBase::Tokenize()
{
    IsSQL = SqlFormula();
    Tokens = SplitTokens(GetFormula(), IsSQL);
}

void DepBase::AddSource(DepBase *target, bool sqlParam)
{
    if (Sources.IndexOf(target) < 0) {
        Sources.Insert(target, -1);
        ++FSourcesGeneration;
    }
    if (sqlParam && SqlParams.IndexOf(target) < 0) SqlParams.Insert(target, -1);
}

bool DepBase::ReferencesInSql(DepBase *target, bool &sqlParam)
{
    sqlParam = false;
    const QString name = target->GetName().toUpper();
    const QString upperTag = DepTagOpen + target->GetName().trimmed().toUpper() + DepTagClose;
    const int W = int(Tokens.indexOf(QStringLiteral("WHERE")));
    if (GetFormula().trimmed().toUpper().contains(upperTag)) {
        sqlParam = W < int(Tokens.indexOf(name));
        return true;
    }
    if (!dynamic_cast<DepField *>(target)) return false;
    const int S = int(Tokens.indexOf(QStringLiteral("SELECT")));
    const int F = int(Tokens.indexOf(QStringLiteral("FROM")));
    const int J = int(Tokens.indexOf(QStringLiteral("JOIN")));
    DepGrid *grid = target->OwnerGrid();
    const QString prefix = grid ? grid->GetName().toUpper() : QString();
    const int plain = int(Tokens.indexOf(name));
    const int dotted = prefix.isEmpty() ? -1 : int(Tokens.indexOf(prefix + QLatin1Char('.') + name));
    const int prefixAt = prefix.isEmpty() ? -1 : int(Tokens.indexOf(prefix));
    const auto between = [](int at, int from, int to) { return at >= 0 && at > from && at < to; };
    if ((between(plain, S, F) || between(dotted, S, F)) && prefixAt > F && (W == -1 || prefixAt < W))
        return true;
    return J != -1 && !prefix.isEmpty() && between(dotted, J, W);
}

bool DepBase::CheckRecursion(std::vector<DepBase *> &path)
{
    bool found = std::find(path.begin(), path.end(), this) != path.end() || Sources.IndexOf(this) >= 0;
    path.push_back(this);
    if (!found)
        for (DepBase *dependent : Dependents)
            if (dependent->CheckRecursion(path)) {
                found = true;
                break;
            }
    if (!found) path.pop_back();
    return found;
}

bool DepBase::NeedsCalc()
{
    if (AutoCalc && !GetFormula().trimmed().isEmpty()) return true;
    for (DepBase *source : Sources)
        if (source->NeedsCalc()) return true;
    return false;
}

// --- calculated nodes

DepCalculated::DepCalculated(const QString &name, DepContainer *owner, const QString &formula)
    : DepBase(name, owner)
    , CalcFormula(formula)
{
}

bool DepCalculated::HasValue()
{
    // A calculation that gave no value is not repeated by the read below.
    const bool has = EnsureValue();
    if (GetValueType() == vtText) return has && !AsText().trimmed().isEmpty();
    return has;
}

void DepCalculated::CalcIfAuto()
{
    if (AutoCalc && !CalcFormula.trimmed().isEmpty()) Calculate();
}

bool DepCalculated::References(DepBase *target)
{
    const QString name = target->GetName();
    const QString upperTag = DepTagOpen + name.trimmed().toUpper() + DepTagClose;
    const bool named = Tokens.contains(name.toUpper());
    bool refers = false;
    bool sqlParam = false;
    if (dynamic_cast<DepVar *>(target)) {
        if (IsSQL || GetValueType() == vtText)
            refers = CalcFormula.trimmed().toUpper().contains(upperTag);
        else
            refers = named;
    } else if (dynamic_cast<DepField *>(target)) {
        if (IsSQL) {
            refers = ReferencesInSql(target, sqlParam);
        } else if (GetValueType() == vtText) {
            refers = CalcFormula.contains(DepTagOpen + name + DepTagClose)
                || (CalcFormula.trimmed().startsWith(QLatin1Char('$')) && named);
        } else {
            refers = named;
            if (!refers && target->OwnerGrid()) {
                refers = Tokens.contains(QStringLiteral("SUM_") + name.toUpper());
                if (!refers)
                    if (TdmKanne *module = FOwner->GetEntryModule())
                        refers = module->UsesGroupSums(Tokens, name.toUpper());
            }
        }
    }
    if (refers) AddSource(target, sqlParam);
    return refers;
}

void DepCalculated::Calculate()
{
    AutoCalc = false;
    if (CalcFormula.trimmed().isEmpty() || FCalculating) return;
    FCalculating = true;
    const auto done = rtl::onScopeExit([this] { FCalculating = false; });
    TdmKanne *module = FOwner->GetEntryModule();
    try {
        if (!IsSQL) {
            if (!module) return;
            Assign(module->EvalExpression(CalcFormula, GetValueType()));
            FHasValue = true;
        } else {
            CalculateSql();
        }
    } catch (const TEvalExpError &e) {
        ClearValue();
        if (e.code == eeDivideByZero) return;
        throw EAppError(FormulaErrorText(e) + QStringLiteral("\n\rat position: ")
            + QString::number(e.position) + QStringLiteral("\n\rformula: ") + CalcFormula
            + QStringLiteral("\n\rvariable ") + FName);
    } catch (const EAppError &e) {
        ClearValue();
        if (module) module->ShowWarning(e.message());
    } catch (const std::exception &e) {
        ClearValue();
        const QString text = QString::fromUtf8(e.what());
        if (module)
            module->ShowWarning(text.isEmpty() ? _(QString::fromUtf8(docdep_text::UnknownError)) : text);
    } catch (...) {
        ClearValue();
        if (module) module->ShowWarning(_(QString::fromUtf8(docdep_text::UnknownError)));
    }
}

void DepCalculated::CalculateSql()
{
    db::Query *query = FOwner->GetCalcQuery();
    if (!query) return;
    const std::vector<DepBase *> params(SqlParams.begin(), SqlParams.end());
    for (DepBase *param : params)
        if (!param->HasValue()) {
            ClearValue();
            return;
        }
    const auto close = rtl::onScopeExit([query] {
        if (query->Active()) query->Close();
    });
    const TBoundSql bound = BindSqlTags(CalcFormula,
        [this](const QString &name, VarData &value) { return DepSqlTagValue(FOwner, name, value); });
    query->SQL.clear();
    query->setSQL(bound.sql);
    DepBindParams(*query, bound);
    query->Open();
    if (query->IsEmpty() || query->FieldCount() == 0 || query->Fields(0)->IsNull()) {
        ClearValue();
        return;
    }
    const db::Field &first = *query->Fields(0);
    switch (GetValueType()) {
    case vtInt:
        SetInt(first.AsInteger());
        break;
    case vtFloat:
        SetFloat(first.AsFloat());
        break;
    case vtDate:
    case vtTime:
    case vtDateTime:
        SetDateTime(DepFieldDateTime(first));
        break;
    case vtText:
        SetText(first.AsString());
        break;
    default:
        break;
    }
    FHasValue = true;
}

// --- variables

DepVar::DepVar(const QString &name, DepContainer *owner, const QString &formula, int valueType)
    : DepCalculated(name, owner, formula)
    , Value(valueType)
{
}

qint32 DepVar::AsInt()
{
    EnsureValue();
    return Value.AsInt();
}

double DepVar::AsDouble()
{
    EnsureValue();
    return Value.AsDouble();
}

QString DepVar::AsText()
{
    EnsureValue();
    return Value.AsText();
}

rtl::TDateTime DepVar::AsDateTime()
{
    EnsureValue();
    return Value.AsDateTime();
}

void DepVar::ClearValue()
{
    Value.Clear();
    FHasValue = false;
}

void DepVar::SetText(const QString &value)
{
    Value.SetText(value);
}

void DepVar::SetInt(qint32 value)
{
    Value.SetInt(value);
}

void DepVar::SetFloat(double value)
{
    Value.SetFloat(value);
}

void DepVar::SetDateTime(rtl::TDateTime value)
{
    Value.SetDateTime(value);
}

void DepVar::Assign(const VarData &value)
{
    Value.Assign(value);
}
