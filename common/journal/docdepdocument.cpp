#include "common/journal/docdep.h"

#include "common/docdesc/screenform.h"
#include "common/journal/kanne.h"
#include "common/journal/kanneprogram.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

// --- the document

DocDep::DocDep(db::Query *calcQuery, TdmKanne *module, TDocFormDesc *desc)
    : DepContainer(true)
    , FCalcQuery(calcQuery)
    , FModule(module)
{
    if (desc) BuildNodes(desc, false);
    Finish();
}

DocDep::DocDep(db::Query *calcQuery, TdmKanne *module, TDocFormDesc *desc, TWithGrids)
    : DepContainer(true)
    , FCalcQuery(calcQuery)
    , FModule(module)
{
    if (desc) {
        if (kanne::WarehouseProgram())
            BuildDeps(desc);
        else
            BuildNodes(desc, false);
    }
    Finish();
}

DocDep::~DocDep() = default;

void DocDep::BuildDeps(TDocFormDesc *desc)
{
    BuildNodes(desc, true);
}

void DocDep::Propagate(DepBase *trigger)
{
    WorkOutHeadChanges();
    SetChangedNode(trigger);
    EnsureMarked();
    if (DepGrid *grid = trigger->AsGrid()) {
        for (DepBase *column : std::vector<DepBase *>(grid->begin(), grid->end()))
            column->MarkOutsideDependents();
        grid->MarkDependents();
    } else {
        trigger->MarkDependents();
    }
    RecalcMarked();
}

void DocDep::BuildNodes(TDocFormDesc *desc, bool grids)
{
    for (const TVariableDesc *variable : desc->Variables) {
        auto *node = new DepVar(variable->SysName, this, variable->CalcFormula, variable->DataType);
        node->AutoCalc = variable->AutoCalc;
        Insert(node, -1);
    }
    db::DataSet *head = FModule ? FModule->GetDataSetByName(QString()) : nullptr;
    for (const TFormControlDesc *control : desc->Controls) {
        auto *node = new DepField(control->SysName, this, control->CalcFormula);
        node->AutoCalc = control->AutoCalc;
        Insert(node, -1);
        node->Bind(head, control->FieldName);
    }
    FWithGrids = grids;
    auto *withGrids = dynamic_cast<TDocFormDescGrids *>(desc);
    if (!grids || !withGrids) return;
    for (const TGridDesc *gridDesc : withGrids->Grids) {
        db::DataSet *rows = FModule ? FModule->GetDataSetByName(gridDesc->DepName) : nullptr;
        auto *grid = new DepGrid(gridDesc->DepName, this, rows, gridDesc->SQL);
        // Every column is a node, with a formula or without: the rows'
        // formulas and the functions they call read the other columns of
        // the row by name, and a typed quantity must reach what reads it.
        for (const TGridColDesc *columnDesc : gridDesc->Columns) {
            // A column only shown (a looked-up name the rows do not keep)
            // is nothing anyone reads or writes.
            if (columnDesc->CalcFormula.trimmed().isEmpty()
                && (!rows || !DepField::Expected(*rows, columnDesc->FieldName, gridDesc->SQL)))
                continue;
            auto *column = new DepField(columnDesc->SysName, grid, columnDesc->CalcFormula);
            column->AutoCalc = columnDesc->AutoCalc;
            Insert(column, -1);
            grid->Insert(column, -1);
            column->Bind(rows, columnDesc->FieldName, gridDesc->SQL);
        }
        Insert(grid, -1);
    }
}

// The nodes are walked in the order BuildNodes made them.
bool DocDep::Rebind(TDocFormDesc *desc)
{
    if (!desc || FWithGrids != kanne::WarehouseProgram() || !KnownOfGraph()) return false;
    db::DataSet *head = FModule ? FModule->GetDataSetByName(QString()) : nullptr;
    int at = 0;
    for (const TVariableDesc *variable : desc->Variables) {
        auto *node = at < Count() ? dynamic_cast<DepVar *>((*this)[at++]) : nullptr;
        if (!node || node->GetKey() != variable->SysName || node->CalcFormula != variable->CalcFormula)
            return false;
        node->Value = VarData(variable->DataType);
        node->FHasValue = false;
        node->AutoCalc = variable->AutoCalc;
    }
    for (const TFormControlDesc *control : desc->Controls) {
        auto *node = at < Count() ? dynamic_cast<DepField *>((*this)[at++]) : nullptr;
        if (!node || node->OwnerGrid() || node->GetKey() != control->SysName
            || node->CalcFormula != control->CalcFormula || !node->BoundAgain(head, control->FieldName))
            return false;
        node->AutoCalc = control->AutoCalc;
    }
    if (FWithGrids && !RebindGrids(desc, at)) return false;
    if (at != Count()) return false;
    Marked.reset();
    CalcOrder.Clear();
    RowInHand = nullptr;
    for (DepBase *node : WaitingForRow)
        node->WaitsForRow = false;
    WaitingForRow.clear();
    HeadChanges.clear();
    FChanged = nullptr;
    SetSuspended(false);
    return true;
}

namespace
{

// DepField::Expected as the binding of a grid's columns asks it: a field of
// this opening, or a name the grid's select gives. Every document asks it
// of the same columns, and where the opening has no such field the answer
// is the select text's: it is kept by text and name.
bool ExpectedColumn(db::DataSet &rows, const QString &fieldName, const QStringList &gridSql)
{
    if (rows.FindField(fieldName)) return true;
    // The dataset's own statement stands in for a grid without one.
    const bool ownSql = gridSql.isEmpty() || (gridSql.size() == 1 && gridSql.front().isEmpty());
    auto *query = ownSql ? dynamic_cast<db::Query *>(&rows) : nullptr;
    const QString text = query ? query->sqlText() : QString();
    struct TAnswers {
        QStringList sql;
        QString text;
        QHash<QString, bool> byName;
    };
    static std::vector<TAnswers> known;
    auto it = std::find_if(
        known.begin(), known.end(), [&](const TAnswers &a) { return a.sql == gridSql && a.text == text; });
    if (it == known.end()) {
        if (known.size() >= 16) known.clear();
        known.push_back({ gridSql, text, {} });
        it = known.end() - 1;
    }
    const auto answer = it->byName.constFind(fieldName);
    if (answer != it->byName.constEnd()) return *answer;
    const bool expected = DepField::Expected(rows, fieldName, gridSql);
    it->byName.insert(fieldName, expected);
    return expected;
}

} // namespace

bool DocDep::RebindGrids(TDocFormDesc *desc, int &at)
{
    auto *withGrids = dynamic_cast<TDocFormDescGrids *>(desc);
    if (!withGrids) return true;
    for (const TGridDesc *gridDesc : withGrids->Grids) {
        db::DataSet *rows = FModule ? FModule->GetDataSetByName(gridDesc->DepName) : nullptr;
        const int first = at;
        for (const TGridColDesc *columnDesc : gridDesc->Columns) {
            if (columnDesc->CalcFormula.trimmed().isEmpty()
                && (!rows || !ExpectedColumn(*rows, columnDesc->FieldName, gridDesc->SQL)))
                continue;
            auto *column = at < Count() ? dynamic_cast<DepField *>((*this)[at++]) : nullptr;
            if (!column || column->GetKey() != columnDesc->SysName
                || column->CalcFormula != columnDesc->CalcFormula
                || !column->BoundAgain(rows, columnDesc->FieldName, gridDesc->SQL))
                return false;
            column->AutoCalc = columnDesc->AutoCalc;
        }
        DepGrid *grid = at < Count() ? (*this)[at++]->AsGrid() : nullptr;
        if (!grid || grid->GetKey() != gridDesc->DepName || grid->Count() != at - 1 - first) return false;
        for (int i = 0; i < grid->Count(); ++i)
            if ((*grid)[i] != (*this)[first + i] || (*grid)[i]->Owner() != grid) return false;
        if (!grid->BoundAgain(rows, gridDesc->SQL)) return false;
    }
    return true;
}

namespace
{

// The edges of the graph last built, by the places of their nodes: a module
// builds the same graph for every document of a kind, and finding the edges
// asks every pair of nodes. What decides an edge is in the signature: the
// module's kind, and each node's kind, name, formula, value type and grid.
struct TGraphMemo {
    QString signature;
    struct Edge {
        int node, target;
        bool sqlParam;
    };
    std::vector<Edge> edges;
    bool acyclic = false; // the search for cycles found none
    // Steps with every graph that is not the last one; what is known belongs to it.
    quint64 serial = 1;
    DepContainer::TKnownOfGraph known;
};

TGraphMemo &LastGraph()
{
    static TGraphMemo memo;
    return memo;
}

QString GraphSignature(DocDep &document, TdmKanne *module)
{
    const QChar unit(0x1f), record(0x1e);
    QString signature = module ? QString::fromLatin1(typeid(*module).name()) : QString();
    // Made for every document: grown once, not node by node.
    qsizetype length = signature.size();
    for (DepBase *node : document)
        length += node->GetName().size() + node->GetFormula().size() + 24;
    signature.reserve(length);
    for (DepBase *node : document) {
        const char kind = node->AsGrid() ? 'G' : dynamic_cast<DepVar *>(node) ? 'V' : 'F';
        const DepGrid *grid = node->OwnerGrid();
        signature.append(record).append(QLatin1Char(kind)).append(node->GetName()).append(unit);
        signature.append(node->GetFormula()).append(unit).append(QString::number(node->GetValueType()));
        signature.append(unit);
        if (grid) signature.append(const_cast<DepGrid *>(grid)->GetName());
    }
    return signature;
}

} // namespace

bool DocDep::BuildGraph()
{
    const std::vector<DepBase *> nodes(begin(), end());
    for (int i = 0; i < int(nodes.size()); ++i)
        nodes[size_t(i)]->Place = i;
    TGraphMemo &memo = LastGraph();
    QString signature = GraphSignature(*this, FModule);
    if (signature == memo.signature) {
        // The tokens only serve to find the edges, which are known.
        for (DepBase *node : nodes)
            node->IsSQL = node->SqlFormula();
        for (const TGraphMemo::Edge &edge : memo.edges) {
            nodes[size_t(edge.node)]->AddSource(nodes[size_t(edge.target)], edge.sqlParam);
            nodes[size_t(edge.target)]->Dependents.Insert(nodes[size_t(edge.node)], -1);
        }
    } else {
        memo.signature.clear();
        memo.edges.clear();
        memo.acyclic = false;
        memo.known = {};
        ++memo.serial;
        for (DepBase *node : nodes)
            node->Tokenize();
        for (int i = 0; i < int(nodes.size()); ++i) {
            DepBase *node = nodes[size_t(i)];
            // A node without a formula reads nothing: most head fields of a form.
            if (node->GetFormula().trimmed().isEmpty()) continue;
            for (int j = 0; j < int(nodes.size()); ++j) {
                DepBase *target = nodes[size_t(j)];
                if (node == target || !node->References(target)) continue;
                target->Dependents.Insert(node, -1);
                memo.edges.push_back({ i, j, node->SqlParams.IndexOf(target) >= 0 });
            }
        }
        memo.signature = std::move(signature);
    }
    for (DepBase *node : *this)
        node->FreeTokens();
    return memo.acyclic;
}

void DocDep::FindCycles()
{
    QStringList report;
    for (DepBase *node : *this) {
        std::vector<DepBase *> path;
        if (!node->CheckRecursion(path)) continue;
        report << QString::fromUtf8(docdep_text::RecursionHeader);
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            report << (*it)->GetName() + QStringLiteral(" ::: ") + (*it)->GetFormula();
        report << QString() << QString();
    }
    if (!report.isEmpty()) throw EAppError(report.join(QLatin1Char('\n')));
    // The graph just built is the one the memo holds.
    LastGraph().acyclic = true;
}

void DocDep::Finish()
{
    if (!BuildGraph()) FindCycles();
    FGraphSerial = LastGraph().serial;
    FBuiltGeneration = DepBase::SourcesGeneration();
    SetSuspended(false);
}

DepContainer::TKnownOfGraph *DocDep::KnownOfGraph()
{
    TGraphMemo &memo = LastGraph();
    if (FGraphSerial != memo.serial || FBuiltGeneration != DepBase::SourcesGeneration()) return nullptr;
    return &memo.known;
}

DepBase *DocDep::FindNode(const QString &name)
{
    if (FNamedCount != Count()) {
        FPlaceOfName.clear();
        for (int i = Count() - 1; i >= 0; --i)
            if (DepBase *node = (*this)[i]) FPlaceOfName.insert(node->GetKey(), i);
        FNamedCount = Count();
    }
    const auto known = FPlaceOfName.constFind(name);
    if (known == FPlaceOfName.constEnd()) return nullptr;
    // A list changed in place since is searched as Find searches it.
    DepBase *node = (*this)[*known];
    if (!node || node->GetKey() != name) {
        FNamedCount = -1;
        return Find(name);
    }
    return node;
}

bool DocDep::ValueText(const QString &name, QString &text)
{
    DepBase *node = FindNode(name);
    if (!node) return false;
    text = node->AsText();
    return true;
}

bool DocDep::ValueNumber(const QString &name, double &value)
{
    DepBase *node = FindNode(name);
    if (!node) return false;
    value = node->AsDouble();
    return true;
}

// --- the entry module's share

void TdmKanne::FreeDocDep()
{
    delete std::exchange(FDocDep, nullptr);
}

void TdmKanne::SetDocDep(TDocFormDesc *desc)
{
    FreeDocDep();
    DocForm = desc;
    if (desc) FDocDep = new DocDep(&quCalcQuery, this, desc);
}

void TdmKanne::SetDocDepWithGrids(TDocFormDesc *desc)
{
    // The next document of the form keeps the form's graph, bound to the
    // fields of this opening.
    if (desc && FDocDep && DocForm == desc && FDocDep->Rebind(desc)) return;
    FreeDocDep();
    DocForm = desc;
    if (desc) FDocDep = new DocDep(&quCalcQuery, this, desc, DocDep::WithGrids);
}

int DocDep::CalcAll(bool initial)
{
    if (!initial) return CalculateAll();
    WorkOutHeadChanges();
    if (RowInHand) RowInHand->StoreRowInHand();
    WorkOutWaiting();
    CalcOrder.Clear();
    for (DepBase *node : *this) {
        if (node->Owner() != this || node->GetFormula().trimmed().isEmpty()) continue;
        node->PrepareCalcOrder();
        CalcOrder.Insert(node, -1);
    }
    SortByDependency(CalcOrder);
    const std::vector<DepBase *> order(CalcOrder.begin(), CalcOrder.end());
    for (DepBase *node : order)
        node->Calculate();
    return int(order.size());
}

int TdmKanne::RecalcDocDep()
{
    if (!FDocDep) throw EAppError(_(QStringLiteral("Dokumendi sõltuvused puuduvad")));
    return FDocDep->CalculateAll();
}

int TdmKanne::AskDocDep()
{
    return RecalcDocDep();
}

bool TdmKanne::DocDepValue(const QString &name, QString &text)
{
    return FDocDep && FDocDep->ValueText(name, text);
}

bool TdmKanne::DocDepNumber(const QString &name, double &value)
{
    return FDocDep && FDocDep->ValueNumber(name, value);
}
