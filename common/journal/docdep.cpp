#include "common/journal/docdep.h"

#include "common/docdesc/screenform.h"
#include "common/journal/kanne.h"
#include "common/journal/kanneprogram.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace
{

const QString DepTagOpen = QStringLiteral("<#");
const QString DepTagClose = QStringLiteral("#>");
const QString DepFloatFormat = QStringLiteral("#,##0.00");

bool DepIsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
        || c == QLatin1Char('\r');
}

// The document container above a grid's own.
DepContainer *DepRoot(DepContainer *container)
{
    while (DepGrid *grid = container->AsGrid())
        container = grid->Owner();
    return container;
}

// The value a node gives an SQL parameter, by its type; no value stays
// without one (bound as null).
VarData DepNodeValue(DepBase &node)
{
    const int type = node.GetValueType();
    VarData value(type == vtUndefined ? vtText : type);
    if (!node.HasValue()) return value;
    switch (type) {
    case vtInt:
        value.SetInt(node.AsInt());
        break;
    case vtFloat:
        value.SetFloat(node.AsDouble());
        break;
    case vtDate:
    case vtTime:
    case vtDateTime:
        value.SetDateTime(node.AsDateTime());
        break;
    default:
        value.SetText(node.AsText());
        break;
    }
    return value;
}

// A tag's value for SQL: a node of the document by name, else the entry
// module's variable as text.
bool DepSqlTagValue(DepContainer *container, const QString &name, VarData &value)
{
    DepContainer *root = DepRoot(container);
    if (DepBase *node = root->Find(name)) {
        value = DepNodeValue(*node);
        return true;
    }
    TdmKanne *module = root->GetEntryModule();
    if (!module) return false;
    bool found = false;
    const QString text = module->GetVarValue(name, found);
    if (!found) return false;
    value = VarData(vtText);
    value.SetText(text);
    return true;
}

QVariant DepParamValue(const VarData &value)
{
    if (!value.HasValue() || value.IsNull()) return QVariant();
    switch (value.Type()) {
    case vtInt:
        return value.AsInt();
    case vtFloat:
        return value.AsDouble();
    case vtDate:
        return rtl::toQDateTime(value.AsDateTime()).date();
    case vtTime:
        return rtl::toQDateTime(value.AsDateTime()).time();
    case vtDateTime:
        return rtl::toQDateTime(value.AsDateTime());
    default:
        return value.AsText();
    }
}

QString DepParamType(const VarData &value)
{
    switch (value.Type()) {
    case vtInt:
        return QStringLiteral("INTEGER");
    case vtFloat:
        return QStringLiteral("DOUBLE PRECISION");
    case vtDate:
        return QStringLiteral("DATE");
    case vtTime:
        return QStringLiteral("TIME");
    case vtDateTime:
        return QStringLiteral("TIMESTAMP");
    default:
        return QStringLiteral("VARCHAR(%1)").arg(std::clamp(int(value.AsText().size()), 1, 8191));
    }
}

void DepBindParams(db::Query &query, const TBoundSql &bound)
{
    for (const auto &[name, value] : bound.params)
        query.ParamByName(name).setValue(DepParamValue(value));
}

bool DepSameFloat(double a, double b)
{
    const double epsilon = std::max(std::min(std::abs(a), std::abs(b)) * 1e-12, 1e-12);
    return std::abs(a - b) <= epsilon;
}

rtl::TDateTime DepFieldDateTime(const db::Field &field)
{
    switch (field.DataType()) {
    case db::FieldType::Date:
        return rtl::toDateTime(field.AsDate());
    case db::FieldType::Time:
        return field.AsTime().msecsSinceStartOfDay() / 86400000.0;
    case db::FieldType::DateTime:
        return rtl::toDateTime(field.AsDateTime());
    default:
        return field.AsFloat();
    }
}

void DepSetFieldDateTime(db::Field &field, rtl::TDateTime value)
{
    switch (field.DataType()) {
    case db::FieldType::Date:
        field.setAsDate(rtl::toQDateTime(value).date());
        break;
    case db::FieldType::Time:
        field.setValue(rtl::toQDateTime(value).time());
        break;
    case db::FieldType::DateTime:
        field.setAsDateTime(rtl::toQDateTime(value));
        break;
    default:
        field.setAsFloat(value);
        break;
    }
}

bool DepIsFloatField(const db::Field &field)
{
    return FieldValueType(field) == vtFloat;
}

} // namespace

// --- SQL formulas

bool IsSqlFormula(const QString &formula)
{
    int i = 0;
    while (i < formula.size() && DepIsBlank(formula[i]))
        ++i;
    static const QString select = QStringLiteral("SELECT");
    if (formula.size() < i + select.size() + 1) return false;
    return formula.mid(i, select.size()).compare(select, Qt::CaseInsensitive) == 0
        && DepIsBlank(formula[i + select.size()]);
}

namespace
{

// A tag of a formula as it was read, with the value it gave.
struct TTagRead {
    QString name;
    VarData value;
};

TBoundSql BindSqlTagsOnce(const QString &formula,
    const std::function<bool(const QString &, VarData &)> &valueOf, std::vector<TTagRead> &read)
{
    const auto notSingleSelect
        = [] { return EAppError(_(QStringLiteral("Arvutusvalem peab olema üks SELECT-lause"))); };
    if (!IsSqlFormula(formula)) throw notSingleSelect();

    TBoundSql bound;
    QString skeleton; // the text outside quotes and comments, to look for row locks
    const auto tagValue = [&](int open, int &next) {
        const int close = formula.indexOf(DepTagClose, open + DepTagOpen.size());
        if (close < 0) throw EAppError(QStringLiteral("Tag end expected"));
        const QString name = formula.mid(open + DepTagOpen.size(), close - open - DepTagOpen.size());
        VarData value;
        if (!valueOf(name, value)) throw EAppError(QStringLiteral("Invalid tag: ") + name);
        read.push_back({ name, value });
        next = close + DepTagClose.size();
        return value;
    };
    const auto addParam = [&](const VarData &value) {
        const QString name = QStringLiteral("DEPTAG%1").arg(bound.params.size() + 1);
        bound.params.emplace_back(name, value);
        return QStringLiteral("CAST(:%1 AS %2)").arg(name, DepParamType(value));
    };

    // Compared in place: a copy of two characters at every position made the
    // binding of a long statement cost more than running it.
    const QStringView view(formula);
    const int n = int(formula.size());
    bound.sql.reserve(n + 64);
    skeleton.reserve(n);
    int i = 0;
    while (i < n) {
        const QChar c = formula[i];
        if (c == QLatin1Char('\'')) {
            // A literal: its text pieces stay literals, its tags become text
            // parameters joined to them.
            QStringList pieces;
            QString text;
            bool hasTag = false;
            int j = i + 1;
            for (;;) {
                if (j >= n) throw EAppError(_(QStringLiteral("Lõpetamata tekst arvutusvalemis")));
                if (formula[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && formula[j + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                if (view.mid(j, DepTagOpen.size()) == DepTagOpen) {
                    int next = j;
                    VarData value = tagValue(j, next);
                    if (!text.isEmpty()) pieces << db::QuoteLiteral(text);
                    text.clear();
                    VarData asText(vtText);
                    asText.SetText(value.AsText());
                    pieces << addParam(asText);
                    hasTag = true;
                    j = next;
                    continue;
                }
                text += formula[j++];
            }
            if (!hasTag) {
                bound.sql += formula.mid(i, j - i);
            } else {
                if (!text.isEmpty()) pieces << db::QuoteLiteral(text);
                bound.sql += pieces.size() == 1
                    ? pieces.first()
                    : QLatin1Char('(') + pieces.join(QStringLiteral(" || ")) + QLatin1Char(')');
            }
            skeleton += QLatin1Char(' ');
            i = j;
            continue;
        }
        if (c == QLatin1Char('"')) {
            const int close = formula.indexOf(QLatin1Char('"'), i + 1);
            const int end = close < 0 ? n : close + 1;
            bound.sql += formula.mid(i, end - i);
            skeleton += QLatin1Char(' ');
            i = end;
            continue;
        }
        if (view.mid(i, 2) == QLatin1String("--")) {
            const int close = formula.indexOf(QLatin1Char('\n'), i);
            const int end = close < 0 ? n : close;
            i = end;
            skeleton += QLatin1Char(' ');
            bound.sql += QLatin1Char(' ');
            continue;
        }
        if (view.mid(i, 2) == QLatin1String("/*")) {
            const int close = formula.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            skeleton += QLatin1Char(' ');
            bound.sql += QLatin1Char(' ');
            continue;
        }
        if (view.mid(i, DepTagOpen.size()) == DepTagOpen) {
            int next = i;
            const VarData value = tagValue(i, next);
            bound.sql += addParam(value);
            skeleton += QLatin1Char(' ');
            i = next;
            continue;
        }
        if (c == QLatin1Char(';')) {
            // Only a closing separator with nothing after it.
            for (int j = i + 1; j < n; ++j)
                if (!DepIsBlank(formula[j])) throw notSingleSelect();
            break;
        }
        bound.sql += c;
        skeleton += c;
        ++i;
    }
    static const QRegularExpression rowLock(
        QStringLiteral("\\b(WITH\\s+LOCK|FOR\\s+UPDATE)\\b"), QRegularExpression::CaseInsensitiveOption);
    if (rowLock.match(skeleton).hasMatch()) throw notSingleSelect();
    return bound;
}

// Whether two tag values give the same text and the same parameter.
bool SameTagValue(const VarData &a, const VarData &b)
{
    if (a.Type() != b.Type() || a.HasValue() != b.HasValue() || a.IsNull() != b.IsNull()) return false;
    if (!a.HasValue() || a.IsNull()) return true;
    switch (a.Type()) {
    case vtInt:
        return a.AsInt() == b.AsInt();
    case vtText:
        return a.AsText() == b.AsText();
    case vtUndefined:
        return true;
    default: {
        // Bit for bit: a date or a number that prints the same is not enough.
        const double x = a.AsDouble(), y = b.AsDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    }
}

// The statements last bound, by their formula: a grid's statement or a
// formula is bound again after every change of the document, mostly with
// the same values (the document's own key), and walking a long text
// character by character cost more than running it.
struct TBoundMemo {
    std::vector<TTagRead> read;
    TBoundSql bound;
};

std::unordered_map<QString, TBoundMemo> &BoundMemos()
{
    static std::unordered_map<QString, TBoundMemo> memos;
    return memos;
}

} // namespace

TBoundSql BindSqlTags(const QString &formula, const std::function<bool(const QString &, VarData &)> &valueOf)
{
    // Each tag is read once, in its turn, either way: a node read may work
    // out its value first, and a failed calculation warns.
    struct TPreRead {
        bool found;
        VarData value;
    };
    std::vector<TPreRead> preRead;
    auto &memos = BoundMemos();
    if (const auto it = memos.find(formula); it != memos.end()) {
        bool same = true;
        for (const TTagRead &tag : it->second.read) {
            TPreRead &pre = preRead.emplace_back();
            pre.found = valueOf(tag.name, pre.value);
            if (!pre.found || !SameTagValue(pre.value, tag.value)) {
                same = false;
                break;
            }
        }
        if (same) return it->second.bound;
    }
    size_t next = 0;
    const auto readOnce = [&](const QString &name, VarData &value) {
        if (next >= preRead.size()) return valueOf(name, value);
        const TPreRead &pre = preRead[next++];
        value = pre.value;
        return pre.found;
    };
    std::vector<TTagRead> read;
    TBoundSql bound = BindSqlTagsOnce(formula, readOnce, read);
    if (memos.size() >= 256) memos.clear();
    memos[formula] = { std::move(read), bound };
    return bound;
}

int FieldValueType(const db::Field &field)
{
    switch (field.DataType()) {
    case db::FieldType::String:
    case db::FieldType::Memo:
        return vtText;
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
        return vtInt;
    case db::FieldType::Float:
        return vtFloat;
    case db::FieldType::Date:
        return vtDate;
    case db::FieldType::Time:
        return vtTime;
    case db::FieldType::DateTime:
        return vtDateTime;
    default:
        return vtUndefined;
    }
}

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

void DepContainer::SortByDependency(TDyn_mas<DepBase> &list)
{
    list.DependantSort([](DepBase *a, DepBase *b) { return a->DependsOn(b); });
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
    TdmKanne *module = GetEntryModule();
    TdmKanne::TLDokDepRows *ldok = module ? module->LDokDepRows() : nullptr;
    // Whatever the head held unsaved before this change is the user's own
    // unless the module says it is only the rows' totals: that is posted.
    const bool pendingIsTotals = ldok && ldok->Head && ldok->HeadPendingIsTotals
        && (!ldok->Head->Modified() || ldok->HeadPendingIsTotals());
    bool rowsChanged = false;
    {
        SetSuspended(true);
        const auto done = rtl::onScopeExit([this] {
            Marked.reset();
            SetSuspended(false);
        });
        SortByDependency(*Marked);
        const std::vector<DepBase *> walk(Marked->begin(), Marked->end());
        DepGrid *pending = nullptr;
        const auto calcGrid = [&rowsChanged](DepGrid *grid) {
            grid->Calculate();
            rowsChanged = rowsChanged || grid->RowPosted;
        };
        for (DepBase *node : walk) {
            if (node->Owner() == this) {
                if (pending) calcGrid(std::exchange(pending, nullptr));
                if (DepGrid *grid = node->AsGrid())
                    calcGrid(grid);
                else
                    node->Calculate();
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
    // A change of the rows reaches the stored head: a pending head edit is
    // posted, unless a row is being edited, the head is itself posting or
    // the module keeps the head's new totals for its next save.
    const bool fromGrid = GetChangedNode() && GetChangedNode()->AsGrid();
    if (!(fromGrid || rowsChanged) || !ldok || !ldok->Head || !ldok->Rows || ldok->HeadPosting) return;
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

// --- fields

DepField::DepField(const QString &name, DepContainer *owner, const QString &formula)
    : DepCalculated(name, owner, formula)
{
}

DepField::~DepField()
{
    if (Alive()) FField->OnChange = FPrevOnChange;
}

bool DepField::Alive() const
{
    return FField && !FDataSetLife.expired();
}

// Whether the dataset has the field, or its select (the grid's own lines, or
// the query's statement) names it and will have it once opened.
bool DepField::Expected(db::DataSet &dataSet, const QString &fieldName, const QStringList &gridSql)
{
    if (dataSet.FindField(fieldName)) return true;
    QString sql = gridSql.join(QLatin1Char('\n'));
    if (sql.isEmpty())
        if (auto *query = dynamic_cast<db::Query *>(&dataSet)) sql = query->sqlText();
    // Every column of a grid asks of the same text, and every document
    // builds its grids again: the tokens of each text are kept.
    static QHash<QString, QSet<QString>> known;
    auto it = known.find(sql);
    if (it == known.end()) {
        if (known.size() >= 64) known.clear();
        const QStringList tokens = SplitTokens(sql, true, true);
        it = known.insert(sql, QSet<QString>(tokens.begin(), tokens.end()));
    }
    return it->contains(fieldName.toUpper());
}

void DepField::Bind(db::DataSet *dataSet, const QString &fieldName, const QStringList &gridSql)
{
    if (!dataSet) return;
    FField = dataSet->FindField(fieldName);
    if (FField) {
        FDataSetLife = dataSet->lifeToken();
        FHasValue = !FField->IsNull();
        FPrevOnChange = FField->OnChange;
        FField->OnChange = [this](db::Field &field) { OnFieldChange(field); };
        if (DepIsFloatField(*FField) && FField->DisplayFormat.trimmed().isEmpty())
            FField->DisplayFormat = DepFloatFormat;
        return;
    }
    // A field of a select not yet opened is expected later.
    if (Expected(*dataSet, fieldName, gridSql)) return;
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
        _(QString::fromUtf8(docdep_text::FieldNotFound)) + fieldName + QStringLiteral(" DataSet: ")
            + dataSet->Name,
        ui::mbOK);
}

void DepField::OnFieldChange(db::Field &field)
{
    if (FPrevOnChange) FPrevOnChange(field);
    FHasValue = !field.IsNull();
    DepContainer *root = DepRoot(FOwner);
    if (root->IsSuspended()) return;
    root->NodeChanged(this);
    root->RecalcMarked();
}

bool DepField::EnsureValue()
{
    if (!Alive()) return DepBase::EnsureValue();
    if (FField->IsNull()) Calculate();
    return FHasValue;
}

bool DepField::HasValue()
{
    EnsureValue();
    if (!Alive()) return false;
    if (GetValueType() == vtText) return !FField->AsString().trimmed().isEmpty();
    return !FField->IsNull();
}

qint32 DepField::AsInt()
{
    EnsureValue();
    return Alive() ? FField->AsInteger() : 0;
}

double DepField::AsDouble()
{
    EnsureValue();
    return Alive() ? FField->AsFloat() : 0;
}

QString DepField::AsText()
{
    EnsureValue();
    return Alive() ? FField->AsString() : QString();
}

rtl::TDateTime DepField::AsDateTime()
{
    EnsureValue();
    return Alive() ? DepFieldDateTime(*FField) : 0;
}

int DepField::GetValueType()
{
    return Alive() ? FieldValueType(*FField) : vtUndefined;
}

bool DepField::CanEdit()
{
    if (!Alive() || FField->ReadOnly) return false;
    db::DataSet *dataSet = FField->dataSet();
    if (!dataSet) return false;
    if (dataSet->Editing()) return true;
    if (dataSet->ReadOnly || !dataSet->Active() || dataSet->IsEmpty()) return false;
    if (auto *query = dynamic_cast<db::Query *>(dataSet); query && query->Update.ModifySQL.isEmpty())
        return false;
    try {
        dataSet->Edit();
        return true;
    } catch (...) {
        return false;
    }
}

void DepField::ClearValue()
{
    FHasValue = false;
    if (Alive() && !FField->IsNull() && CanEdit()) FField->Clear();
}

void DepField::SetText(const QString &value)
{
    if (!Alive()) return;
    if (!FField->IsNull() && FField->AsString() == value) return;
    if (CanEdit()) FField->setAsString(value);
}

void DepField::SetInt(qint32 value)
{
    if (!Alive()) return;
    if (!FField->IsNull() && FField->AsInteger() == value) return;
    if (CanEdit()) FField->setAsInteger(value);
}

void DepField::SetFloat(double value)
{
    if (!Alive()) return;
    if (!FField->IsNull() && DepSameFloat(FField->AsFloat(), value)) return;
    if (CanEdit()) FField->setAsFloat(value);
}

void DepField::SetDateTime(rtl::TDateTime value)
{
    if (!Alive()) return;
    if (!FField->IsNull() && DepFieldDateTime(*FField) == value) return;
    if (CanEdit()) DepSetFieldDateTime(*FField, value);
}

void DepField::Assign(const VarData &value)
{
    if (!value.HasValue() || value.IsNull()) {
        ClearValue();
        return;
    }
    switch (GetValueType()) {
    case vtInt:
        SetInt(value.AsInt());
        break;
    case vtFloat:
        SetFloat(value.AsDouble());
        break;
    case vtDate:
    case vtTime:
    case vtDateTime:
        SetDateTime(value.AsDateTime());
        break;
    case vtText:
        SetText(value.AsText());
        break;
    default:
        break;
    }
}

void DepField::Refresh(bool force)
{
    if (!Alive()) return;
    db::DataSet *dataSet = FField->dataSet();
    if (dataSet && dataSet->Editing()) {
        if (FField->IsNull() || (force && !FField->ReadOnly))
            Calculate();
        else
            FHasValue = true;
        return;
    }
    if (!force) FHasValue = !FField->IsNull();
}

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
    dataSet->AfterPost = [this](db::DataSet &ds) { RowAfterPost(ds); };
    dataSet->AfterInsert = [this](db::DataSet &ds) { RowAfterInsert(ds); };
    dataSet->AfterDelete = [this](db::DataSet &ds) { RowAfterDelete(ds); };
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
        DepContainer *root = DepRoot(FOwner);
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

DepGrid::~DepGrid()
{
    if (!DataSet || FDataSetLife.expired()) return;
    DataSet->AfterPost = FPrevAfterPost;
    DataSet->AfterDelete = FPrevAfterDelete;
    DataSet->AfterInsert = FPrevAfterInsert;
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
    bool disabled = false;
    TRowsWalk walk(LDokRows());
    const auto done = rtl::onScopeExit([&] {
        if (rows.Editing()) rows.Cancel();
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
    const int current = rows.RecNo();
    rows.DisableControls();
    disabled = true;
    const auto calcRow = [&] {
        for (DepBase *column : columns)
            column->Calculate();
        if (rows.Editing()) {
            rows.Post();
            RowPosted = true;
        }
    };
    if (inHand) {
        CalcRowKeepingTyped(columns, calcRow);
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

// A column of one row changed, and the columns to recalculate read nothing
// outside the row that the change reaches, nor the database: the other rows
// keep their values, and only this row is recalculated.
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
bool DepGrid::ReadsChangeOutside(DepBase *column, DepBase *changed)
{
    for (DepBase *node : column->Reached())
        if (!IsColumn(node) && node->DependsOn(changed)) return true;
    return false;
}

void DepGrid::CalculateQuery()
{
    auto *query = dynamic_cast<db::Query *>(DataSet);
    if (!query || FDataSetLife.expired()) return;
    const TBoundSql bound = BindSqlTags(GetFormula(),
        [this](const QString &name, VarData &value) { return DepSqlTagValue(FOwner, name, value); });
    // A change of the head reaches the grid through the rows' columns that
    // read it; while no row, nor the head, was stored since the query last
    // ran with the same values, it would read the same rows again.
    const TdmKanne::TLDokDepRows *ldok = LDokRows();
    const std::optional<quint64> stamp
        = ldok && ldok->WriteStamp ? std::optional<quint64>(ldok->WriteStamp()) : std::nullopt;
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

void DocDep::Finish()
{
    if (!BuildGraph()) FindCycles();
    SetSuspended(false);
}

void DocDep::BuildDeps(TDocFormDesc *desc)
{
    BuildNodes(desc, true);
}

void DocDep::Propagate(DepBase *trigger)
{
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

bool DocDep::ValueText(const QString &name, QString &text)
{
    DepBase *node = Find(name);
    if (!node) return false;
    text = node->AsText();
    return true;
}

bool DocDep::ValueNumber(const QString &name, double &value)
{
    DepBase *node = Find(name);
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
    FreeDocDep();
    DocForm = desc;
    if (desc) FDocDep = new DocDep(&quCalcQuery, this, desc, DocDep::WithGrids);
}

int DocDep::CalcAll(bool initial)
{
    if (!initial) return CalculateAll();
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
