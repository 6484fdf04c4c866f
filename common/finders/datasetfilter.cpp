/*
 * Filters and sorts open queries by rewriting the text of their select. Each dataset is tied to a
 * filter object in a registry, which keeps the select as it stood before the first rewrite, the
 * condition and sort in force, and the conditions set but not yet applied. Conditions are
 * collected on that object and joined by Apply, sorts come from a grid column or a field name, and
 * both paths end in RewriteDataSetSQL. That builds the new text from the kept select, sets it and
 * reopens the query. The helpers find clauses by a map of the statement, so keywords in quotes,
 * comments or subselects don't mislead them.
 */
#include "common/finders/datasetfilter.h"

#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/mdibaas.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QAbstractProxyModel>
#include <QRegularExpression>
#include <QStringList>
#include <QTableView>

#include <algorithm>

namespace
{
namespace datasetfilter_impl
{

// The list holds its filters by unique_ptr, so a pointer given out by GetDataSetFilter still holds
// when the list grows.
std::vector<std::unique_ptr<TMySQLDataSetFilter>> &registry()
{
    static std::vector<std::unique_ptr<TMySQLDataSetFilter>> filters;
    return filters;
}

// The key is the dataset's name, or for an unnamed one "@" and its address in hex.
QString keyOf(const db::DataSet *dataSet)
{
    // A dataset without a name has nothing to be found again by: it keeps
    // an object of its own.
    if (dataSet->Name.isEmpty()) return QStringLiteral("@%1").arg(quintptr(dataSet), 0, 16);
    return dataSet->Name;
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Which characters of a statement are SQL (not inside a quoted text, a
// quoted name or a comment), and how deep in parentheses each stands.
struct SqlMap {
    std::vector<int> depth;
    std::vector<bool> code;
};

// One pass over the text. Characters in quotes or comments keep code false and depth 0, so depth
// means something only where code is true. A quote or a block comment that is never closed runs to
// the end of the text.
SqlMap mapSql(const QString &s)
{
    const int n = int(s.size());
    SqlMap map { std::vector<int>(size_t(n), 0), std::vector<bool>(size_t(n), false) };
    int depth = 0;
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (s.at(i) == c) {
                    // A doubled quote is part of the text: in 'O''K' the pair in the middle
                    // doesn't end it.
                    if (i + 1 < n && s.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : int(close) + 2;
            continue;
        }
        // The depth falls before a closing parenthesis is recorded and rises after an opening one,
        // so both carry the depth outside them: A(B)C gives 0, 0, 1, 0, 0.
        if (c == QLatin1Char(')')) --depth;
        map.depth[size_t(i)] = depth;
        map.code[size_t(i)] = true;
        if (c == QLatin1Char('(')) ++depth;
        ++i;
    }
    return map;
}

// The word at position p, whole, as SQL of the top level.
bool wordAt(const QString &s, const SqlMap &map, int p, const QString &word, bool topLevel)
{
    const int n = int(s.size());
    const int len = int(word.size());
    if (p < 0 || p + len > n) return false;
    // A name character just before means the word is only the tail of a longer one, as in MYWHERE.
    if (p > 0 && map.code[size_t(p - 1)] && isIdentChar(s.at(p - 1))) return false;
    if (topLevel && map.depth[size_t(p)] > 0) return false;
    // The text is upper-cased for the comparison but the word is not, so the word has to come in
    // capitals.
    for (int k = 0; k < len; ++k)
        if (!map.code[size_t(p + k)] || s.at(p + k).toUpper() != word.at(k)) return false;
    return p + len >= n || !isIdentChar(s.at(p + len));
}

// The result counts from 1 so that 0 can mean "not found", while from and end count from 0. In
// "SELECT A FROM T WHERE B=1" the search for WHERE returns 17 and sets end to 21, the index just
// after the word. When nothing is found, end is left untouched.
int findKeyword(
    const QString &s, const SqlMap &map, const QString &keyword, int from, int *end, bool topLevel)
{
    // A keyword of several words is matched word by word, so ORDER BY is also found when a line
    // break or several spaces part the two.
    const QStringList words = keyword.trimmed().toUpper().split(QRegularExpression(QStringLiteral("\\s+")));
    if (words.isEmpty() || words.first().isEmpty()) return 0;
    const int n = int(s.size());
    for (int p = std::max(0, from); p < n; ++p) {
        if (!wordAt(s, map, p, words.first(), topLevel)) continue;
        int q = p + int(words.first().size());
        bool all = true;
        for (int w = 1; w < words.size() && all; ++w) {
            const int gap = q;
            while (q < n && s.at(q).isSpace())
                ++q;
            // At least one space has to stand between the words.
            all = q > gap && wordAt(s, map, q, words.at(w), topLevel);
            if (all) q += int(words.at(w).size());
        }
        if (!all) continue;
        if (end) *end = q;
        return p + 1;
    }
    return 0;
}

// Where the clause that starts at from ends: at the next clause of the
// top level, else at the end.
int clauseEnd(const QString &s, const SqlMap &map, int from, std::initializer_list<const char *> followers)
{
    // The earliest follower wins whatever its place in the list; the search gives positions from
    // 1, hence the minus one.
    int end = int(s.size());
    for (const char *keyword : followers) {
        const int at = findKeyword(s, map, QLatin1String(keyword), from, nullptr, true);
        if (at > 0) end = std::min(end, at - 1);
    }
    return end;
}

bool endsInSpace(const QString &text)
{
    return text.isEmpty() || text.back().isSpace();
}

// The select with the condition at the head of its WHERE.
QString withCondition(const QString &base, const QString &condition)
{
    if (condition.isEmpty()) return base;
    // An empty condition has already returned the base as it is, which is how a filter is taken
    // off.
    const SqlMap map = mapSql(base);
    // Traced with the condition D=3: "SELECT A FROM T WHERE B=1 OR C=2 ORDER BY A" becomes "SELECT
    // A FROM T WHERE D=3 AND (B=1 OR C=2) ORDER BY A".
    int keywordEnd = 0;
    if (const int where = findKeyword(base, map, QStringLiteral("WHERE"), 0, &keywordEnd, true)) {
        (void)where;
        int restStart = keywordEnd;
        QString head = base.left(keywordEnd);
        if (restStart < base.size() && base.at(restStart).isSpace())
            head += base.at(restStart++);
        else
            head += QLatin1Char(' ');
        // The conditions already there go behind an AND: an OR of theirs
        // would otherwise let rows past the new condition.
        const int end = clauseEnd(base, map, restStart,
            { "GROUP BY", "HAVING", "WINDOW", "PLAN", "UNION", "ORDER BY", "ROWS", "OFFSET", "FETCH",
                "FOR UPDATE", "WITH LOCK" });
        QString existing = base.mid(restStart, end - restStart);
        const QString tail = base.mid(end);
        // The map is made anew because positions in the cut-out piece start from 0. An OR that is
        // already inside parentheses needs no further pair.
        if (findKeyword(existing, mapSql(existing), QStringLiteral("OR"), 0, nullptr, true) > 0) {
            // The closing parenthesis goes before the trailing white space, which stays to part it
            // from the clause that follows.
            qsizetype body = existing.size();
            while (body > 0 && existing.at(body - 1).isSpace())
                --body;
            existing = QLatin1Char('(') + existing.left(body) + QLatin1Char(')') + existing.mid(body);
        }
        return head + condition + QLatin1String(" AND ") + existing + tail;
    }
    // GROUP BY is looked for first because it stands before ORDER BY, and the new WHERE has to
    // come ahead of both. With neither present the WHERE goes at the end.
    int at = findKeyword(base, map, QStringLiteral("GROUP BY"), 0, nullptr, true);
    if (at == 0) at = findKeyword(base, map, QStringLiteral("ORDER BY"), 0, nullptr, true);
    if (at > 0) {
        QString head = base.left(at - 1);
        // Without the break the last word of the head and WHERE would run together.
        if (!endsInSpace(head)) head += QLatin1Char('\n');
        return head + QLatin1String("WHERE ") + condition + QLatin1Char('\n') + base.mid(at - 1);
    }
    return base + (endsInSpace(base) ? QString() : QStringLiteral("\n")) + QLatin1String("WHERE ") + condition
        + QLatin1Char('\n');
}

// The select with its ORDER BY replaced; what must follow an ORDER BY
// (ROWS, FOR UPDATE, ...) stays behind the new one.
QString withOrder(const QString &statement, const QString &order)
{
    // With the order "A DESC", "SELECT A FROM T ORDER BY B ROWS 10" keeps "SELECT A FROM T ", gets
    // the new ORDER BY on it, and then "ROWS 10" on a line of its own.
    const SqlMap map = mapSql(statement);
    const int orderAt = findKeyword(statement, map, QStringLiteral("ORDER BY"), 0, nullptr, true);
    const int tailAt = clauseEnd(statement, map, orderAt > 0 ? orderAt - 1 : 0,
        { "ROWS", "OFFSET", "FETCH", "FOR UPDATE", "WITH LOCK" });
    // With no ORDER BY yet, the new one goes in right before the tail, or at the end when there is
    // no tail.
    QString head = statement.left(orderAt > 0 ? orderAt - 1 : tailAt);
    if (!endsInSpace(head)) head += QLatin1Char('\n');
    return head + QLatin1String("ORDER BY ") + order + QLatin1Char('\n') + statement.mid(tailAt);
}

// A field name as an ORDER BY names it: as it stands when the server
// reads it so unquoted, else quoted.
QString sqlName(const QString &name)
{
    // KOOD stays as it is, while Kood becomes "Kood" in quotes, since unquoted it would be read as
    // KOOD. A quote inside a name is doubled.
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (plain.match(name).hasMatch()) return name;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A sort text not naming a field goes into the statement only when it is
// plain names and column numbers, each with an optional direction.
bool plainSortText(const QString &text)
{
    // "A;T.B DESC,3" passes, while "A+1" or "UPPER(A)" does not. Empty pieces between separators
    // are let through here and dropped in orderText.
    static const QRegularExpression piece(
        QStringLiteral(
            "^(?:[A-Za-z][A-Za-z0-9_$]*(?:\\.[A-Za-z][A-Za-z0-9_$]*)?|[0-9]+)(?:\\s+(?:ASC|DESC))?$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &p : text.split(QRegularExpression(QStringLiteral("[;,]")))) {
        const QString t = p.trimmed();
        if (!t.isEmpty() && !piece.match(t).hasMatch()) return false;
    }
    return true;
}

// The sort column of step one; ok false when it cannot be named.
QString sortColumn(const db::DataSet &dataSet, const QString &sortField, bool byColumnNumber, bool &ok)
{
    ok = true;
    // No sort field is a valid case: the empty column leaves the ORDER BY of the kept select
    // alone.
    if (sortField.isEmpty()) return QString();
    const db::Field *field = dataSet.FindField(sortField);
    if (!field) {
        ok = plainSortText(sortField);
        return sortField;
    }
    if (field->IsLookup() || field->IsCalculated()) {
        // Its key is the dataset's business and not to be read from the
        // field: the server has no column of this name to sort by.
        ok = false;
        return QString();
    }
    // Field indexes count from 0 and the column numbers of an ORDER BY from 1, so the first field
    // gives "1".
    if (byColumnNumber) return QString::number(field->Index() + 1);
    return sqlName(field->FieldName());
}

// The direction goes on every piece, not just the last: "A;B" descending gives "A DESC, B DESC". A
// piece that already says DESC doesn't get a second one.
QString orderText(const QString &column, bool descending)
{
    QStringList pieces;
    for (const QString &p : column.split(QRegularExpression(QStringLiteral("[;,]")))) {
        QString t = p.trimmed();
        if (t.isEmpty()) continue;
        if (descending && !t.toUpper().contains(QLatin1String(" DESC"))) t += QLatin1String(" DESC");
        pieces << t;
    }
    return pieces.join(QLatin1String(", "));
}

// Only a db::Query has a statement to rewrite; for other datasets the null makes the callers
// return false.
db::Query *databaseDataSet(db::DataSet *dataSet)
{
    return dynamic_cast<db::Query *>(dataSet);
}

// The dataset model under a grid's model, which may show it through
// proxies (titles of its own, a column order); the column follows.
db::DataSetModel *gridDataSetModel(QTableView *grid, int *column = nullptr)
{
    QAbstractItemModel *model = grid ? grid->model() : nullptr;
    // Column numbers differ from one proxy to the next, so the number is translated at each step
    // down, before the step is taken.
    while (auto *proxy = qobject_cast<QAbstractProxyModel *>(model)) {
        if (column && *column >= 0) {
            const QModelIndex source = proxy->mapToSource(proxy->index(0, *column));
            if (source.isValid()) *column = source.column();
        }
        model = proxy->sourceModel();
    }
    return dynamic_cast<db::DataSetModel *>(model);
}

// A negative column stands for the grid's current one. With no current cell it stays negative and
// the result is null.
db::Field *gridField(QTableView *grid, int column)
{
    if (grid && column < 0) column = grid->currentIndex().column();
    db::DataSetModel *model = gridDataSetModel(grid, &column);
    if (!model) return nullptr;
    return column < 0 ? nullptr : model->fieldOfColumn(column);
}

bool sortGridDataSet(
    QTableView *grid, db::DataSet *dataSet, int column, bool descending, bool byColumnNumber, bool toggle)
{
    if (!databaseDataSet(dataSet)) return false;
    db::Field *field = gridField(grid, column);
    if (!field) {
        // The message is for the case where the column was left to the grid's selection and there
        // was none; a column given by number fails silently.
        if (column < 0)
            ui::messageBox(ui::mtInformation, _(QStringLiteral("Sorteerimine")),
                _(QStringLiteral("Ühtegi välja pole valitud !")), ui::mbOK);
        return false;
    }
    // Lookup and calculated fields have no column on the server, so a click on one changes
    // nothing.
    if (field->IsLookup() || field->IsCalculated()) return false;
    return SortDataSetByField(dataSet, field->FieldName(), descending, byColumnNumber, toggle);
}

} // namespace datasetfilter_impl
} // namespace

// --- the filter object ----------------------------------------------------------------

TMySQLDataSetFilter::TMySQLDataSetFilter(const QString &key, db::DataSet *dataSet)
    : Key(key)
    , DataSet(dataSet)
    , m_life(dataSet ? dataSet->lifeToken() : std::weak_ptr<const void>())
{
}

// The address alone is not enough: a new dataset may be created where a destroyed one stood. The
// expired token tells the two apart.
bool TMySQLDataSetFilter::Serves(const db::DataSet *dataSet) const
{
    return dataSet && DataSet == dataSet && !m_life.expired();
}

void TMySQLDataSetFilter::Rebind(db::DataSet *dataSet)
{
    // The new dataset's select is its own and nothing is in force on it;
    // the applied conditions stay, for its list to show them again.
    DataSet = dataSet;
    m_life = dataSet ? dataSet->lifeToken() : std::weak_ptr<const void>();
    // With BaseSaved off, the next rewrite takes the new dataset's own select as its base; the old
    // one may belong to a different statement.
    BaseStatement.clear();
    BaseSaved = false;
    SortField.clear();
    SortDescending = false;
    SortByColumnNumber = false;
    Condition.clear();
}

// A null list gives null even with create set. The atoms are held by pointer, so one returned
// earlier stays valid when others are added.
MYSQLFILTERATOM *TMySQLDataSetFilter::FindAtom(TFilterAtoms *atoms, const QString &key, bool create)
{
    if (!atoms) return nullptr;
    for (const auto &atom : *atoms)
        if (atom->Key == key) return atom.get();
    if (!create) return nullptr;
    atoms->push_back(std::make_unique<MYSQLFILTERATOM>());
    atoms->back()->Key = key;
    return atoms->back().get();
}

void TMySQLDataSetFilter::SetCondition(
    const QString &key, const QString &text, const QString &description, const QString &condition)
{
    // The pending list starts empty, not as a copy of the applied one. Apply replaces the whole
    // set, so a condition that should stay in force has to be set again.
    if (!PendingConditions) PendingConditions = std::make_unique<TFilterAtoms>();
    MYSQLFILTERATOM *atom = FindAtom(PendingConditions.get(), key, true);
    atom->Text = text;
    atom->Description = description;
    atom->Condition = condition;
    Changed = true;
}

// Reads the applied conditions, so one that is set but not yet applied is not seen here. When the
// key is missing, text and description keep what they held.
bool TMySQLDataSetFilter::GetCondition(const QString &key, QString &text, QString &description) const
{
    const MYSQLFILTERATOM *atom = FindAtom(AppliedConditions.get(), key, false);
    if (!atom) return false;
    text = atom->Text;
    description = atom->Description;
    return true;
}

void TMySQLDataSetFilter::ResetConditions()
{
    // ClearPending switches Changed off, so it is switched on after it. Changed with an empty
    // pending list is what lets the next Apply remove the condition altogether.
    if (Changed) ClearPending();
    Changed = true;
}

void TMySQLDataSetFilter::ClearPending()
{
    if (!Changed) return;
    FreeAtoms(PendingConditions.get());
    PendingConditions.reset();
    Changed = false;
}

bool TMySQLDataSetFilter::Apply()
{
    if (!Changed) return true;
    // The dataset it was made for is gone: nothing to put the conditions on.
    if (m_life.expired()) return false;
    // On failure Changed and the pending list stay as they are, so Apply can be tried again. The
    // pending atoms become the applied ones only once the dataset has taken the condition.
    if (!SetDataSetWhere(DataSet, JoinAtomConditions(PendingConditions.get()))) return false;
    Changed = false;
    FreeAtoms(AppliedConditions.get());
    AppliedConditions = std::move(PendingConditions);
    return true;
}

// --- the datasetfilter_impl::registry ---------------------------------------------------------------------

TMySQLDataSetFilter *GetDataSetFilter(db::DataSet *dataSet)
{
    if (!dataSet) return nullptr;
    const QString key = datasetfilter_impl::keyOf(dataSet);
    auto &filters = datasetfilter_impl::registry();
    TMySQLDataSetFilter *orphan = nullptr;
    // The search goes on past an orphan, because a filter bound to this very dataset may stand
    // further on and comes first.
    for (const auto &filter : filters) {
        if (filter->Key != key) continue;
        if (filter->Serves(dataSet)) return filter.get();
        // A filter that doesn't serve even its own dataset has lost it. Taking it over is how a
        // dataset created again under the same name gets back the conditions applied before.
        if (!orphan && !filter->Serves(filter->DataSet)) orphan = filter.get();
    }
    // Two live datasets of one name keep apart: each rewrites its own
    // select.
    if (orphan) {
        orphan->Rebind(dataSet);
        return orphan;
    }
    filters.push_back(std::make_unique<TMySQLDataSetFilter>(key, dataSet));
    return filters.back().get();
}

// Pointers got from GetDataSetFilter are dead after this. The queries keep whatever statement they
// have at the time.
void FreeDataSetFilters()
{
    datasetfilter_impl::registry().clear();
}

QString JoinAtomConditions(const TFilterAtoms *atoms)
{
    if (!atoms) return QString();
    QStringList parts;
    // Atoms with an empty condition are passed over, so "A=1", "" and "B=2" give "A=1 AND B=2",
    // with no stray AND.
    for (const auto &atom : *atoms)
        if (!atom->Condition.isEmpty()) parts << atom->Condition;
    return parts.join(QLatin1String(" AND "));
}

void FreeAtoms(TFilterAtoms *atoms)
{
    if (atoms) atoms->clear();
}

// --- rewriting ------------------------------------------------------------------------

int FindTopLevelKeyword(const QString &statement, const QString &keyword, int from, int *end)
{
    return datasetfilter_impl::findKeyword(
        statement, datasetfilter_impl::mapSql(statement), keyword, from, end, true);
}

bool DataSetHasUnion(const db::DataSet *dataSet)
{
    const auto *query = dynamic_cast<const db::Query *>(dataSet);
    if (!query) return false;
    const QString text = query->sqlText();
    // Not limited to the top level: a UNION inside a subselect counts too, one in a quoted text or
    // a comment does not.
    return datasetfilter_impl::findKeyword(
               text, datasetfilter_impl::mapSql(text), QStringLiteral("UNION"), 0, nullptr, false)
        > 0;
}

bool RewriteDataSetSQL(db::DataSet *dataSet, const QString &condition, const QString &sortField,
    TMySQLDataSetFilter &filter, bool byColumnNumber, bool descending)
{
    db::Query *query = datasetfilter_impl::databaseDataSet(dataSet);
    if (!query) return false;

    bool nameable = true;
    // The sort is settled before anything is touched, so a field that can't be named leaves both
    // the filter and the query as they were.
    const QString column = datasetfilter_impl::sortColumn(*query, sortField, byColumnNumber, nameable);
    if (!nameable) return false;

    const QString current = query->sqlText();
    // The base is kept once, at the first rewrite. Later rewrites start from it and not from the
    // current text, else each new condition would pile up on the one before.
    if (!filter.BaseSaved) {
        filter.BaseStatement = current;
        filter.BaseSaved = true;
    }
    QString statement = datasetfilter_impl::withCondition(filter.BaseStatement, condition);
    if (!column.isEmpty()) {
        const QString order = datasetfilter_impl::orderText(column, descending);
        if (!order.isEmpty()) statement = datasetfilter_impl::withOrder(statement, order);
    }
    // Nothing to change, so the query is not run again and keeps its place.
    if (statement == current) return true;

    // A closed query just gets the new text and stays closed, so an error in the statement shows
    // only when it is opened.
    const bool wasOpen = query->Active();
    if (wasOpen) query->DisableControls();
    // The guard turns the controls on again on every way out, also when an exception passes
    // through, and after the old statement has been reopened.
    const auto enable = rtl::onScopeExit([&] {
        if (wasOpen) query->EnableControls();
    });
    TMyHourGlassSQL wait;
    query->setSQL(statement);
    try {
        if (wasOpen) query->Open();
    } catch (const db::DbError &e) {
        // The old statement goes back before the reopening, so the user has the former rows again.
        // The false tells the callers not to record the new condition or sort.
        query->setSQL(current);
        ui::messageBox(ui::mtError, QStringLiteral("SQL Error"), e.message(), ui::mbOK);
        if (wasOpen) query->Open();
        return false;
    } catch (...) {
        // For other exceptions the text is put back too, but the query is not reopened here and
        // the exception goes on to the caller.
        query->setSQL(current);
        throw;
    }
    return true;
}

bool SetDataSetWhere(db::DataSet *dataSet, const QString &condition)
{
    if (!datasetfilter_impl::databaseDataSet(dataSet)) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(dataSet);
    // The sort in force goes along with the new condition, since the statement is built anew from
    // the base and would otherwise lose it. SortDataSetByField passes the condition for the same
    // reason.
    if (!RewriteDataSetSQL(dataSet, condition, filter->SortField, *filter, filter->SortByColumnNumber,
            filter->SortDescending))
        return false;
    filter->Condition = condition;
    return true;
}

bool SortDataSetByField(
    db::DataSet *dataSet, const QString &fieldName, bool descending, bool byColumnNumber, bool toggle)
{
    if (!datasetfilter_impl::databaseDataSet(dataSet)) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(dataSet);
    // With toggle and descending false, the first sort by a field is ascending, the second
    // descending, the third ascending again; another field starts from the direction given.
    const bool direction = toggle && fieldName == filter->SortField ? !filter->SortDescending : descending;
    if (!RewriteDataSetSQL(dataSet, filter->Condition, fieldName, *filter, byColumnNumber, direction))
        return false;
    // Recorded only after success, so a failed sort doesn't turn the direction of the next one.
    filter->SortField = fieldName;
    filter->SortDescending = direction;
    filter->SortByColumnNumber = byColumnNumber;
    return true;
}

bool SortGridByColumn(QTableView *grid, int column, bool descending, bool byColumnNumber, bool toggle)
{
    db::DataSetModel *model = datasetfilter_impl::gridDataSetModel(grid);
    if (!model) return false;
    return datasetfilter_impl::sortGridDataSet(
        grid, model->dataSet(), column, descending, byColumnNumber, toggle);
}

void InstallDataSetGridSorting()
{
    // Puts the sorting behind the environment's grid hook, with toggle on: repeated calls for one
    // column turn its direction.
    MDIBaasEnvironment().SortGridByColumn
        = [](QTableView *grid, db::DataSet *dataSet, int column, bool byPosition) {
              datasetfilter_impl::sortGridDataSet(grid, dataSet, column, false, byPosition, true);
          };
}

void RemoveDataSetGridSorting()
{
    MDIBaasEnvironment().SortGridByColumn = nullptr;
}
