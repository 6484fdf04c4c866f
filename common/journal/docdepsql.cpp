#include "common/journal/docdep.h"
#include "common/journal/docdepvalues.h"

#include "common/journal/kanne.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/query.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace docdep_detail;

namespace
{

bool DepIsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
        || c == QLatin1Char('\r');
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

} // namespace

namespace docdep_detail
{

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

void DepBindParams(db::Query &query, const TBoundSql &bound)
{
    for (const auto &[name, value] : bound.params)
        query.ParamByName(name).setValue(DepParamValue(value));
}

} // namespace docdep_detail

namespace
{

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

// The characters the walk of a formula stops at; the text between them is
// the statement's own and is copied as it stands.
bool StartsSqlPart(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('-') || c == QLatin1Char('/')
        || c == QLatin1Char(';') || c == DepTagOpen.front();
}

// A tag of a formula as it was read, with the value it gave; a tag inside a
// quoted literal is bound as the text of its value.
struct TTagRead {
    QString name;
    VarData value;
    bool quoted = false;
};

// A tag inside a literal is bound as its value's text.
VarData QuotedTagValue(const VarData &value)
{
    VarData text(vtText);
    text.SetText(value.AsText());
    return text;
}

TBoundSql BindSqlTagsOnce(const QString &formula,
    const std::function<bool(const QString &, VarData &)> &valueOf, std::vector<TTagRead> &read)
{
    const auto notSingleSelect
        = [] { return EAppError(_(QStringLiteral("Arvutusvalem peab olema üks SELECT-lause"))); };
    if (!IsSqlFormula(formula)) throw notSingleSelect();

    TBoundSql bound;
    QString skeleton; // the text outside quotes and comments, to look for row locks
    const auto tagValue = [&](int open, int &next, bool quoted) {
        const int close = formula.indexOf(DepTagClose, open + DepTagOpen.size());
        if (close < 0) throw EAppError(QStringLiteral("Tag end expected"));
        const QString name = formula.mid(open + DepTagOpen.size(), close - open - DepTagOpen.size());
        VarData value;
        if (!valueOf(name, value)) throw EAppError(QStringLiteral("Invalid tag: ") + name);
        read.push_back({ name, value, quoted });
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
                    VarData value = tagValue(j, next, true);
                    if (!text.isEmpty()) pieces << db::QuoteLiteral(text);
                    text.clear();
                    pieces << addParam(QuotedTagValue(value));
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
            const VarData value = tagValue(i, next, false);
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
        // A run of plain text goes over whole, up to the next character that
        // may open a literal, a name, a comment or a tag, or end the statement.
        int j = i + 1;
        while (j < n && !StartsSqlPart(formula[j]))
            ++j;
        const QStringView run = view.sliced(i, j - i);
        bound.sql += run;
        skeleton += run;
        i = j;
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
// character by character cost more than running it. A formula is found by
// comparing it with the kept ones, which its callers share: a hash of a
// long text on every binding cost more than the comparisons.
struct TBoundMemo {
    QString formula;
    std::vector<TTagRead> read;
    TBoundSql bound;
};

std::vector<std::shared_ptr<TBoundMemo>> &BoundMemos()
{
    static std::vector<std::shared_ptr<TBoundMemo>> memos;
    return memos;
}

// The parameters of the statement last bound for the tag values now read,
// where the statement's text stays as it was: each value is bound as the
// same type (and a text as the same length) as before. The next document
// of a form binds its statements again with its own key.
bool RebindValues(TBoundMemo &memo, std::vector<TTagRead> &now)
{
    if (now.size() != memo.read.size() || memo.bound.params.size() != now.size()) return false;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i].name != memo.read[i].name || now[i].quoted != memo.read[i].quoted) return false;
        const VarData param = now[i].quoted ? QuotedTagValue(now[i].value) : now[i].value;
        if (DepParamType(param) != DepParamType(memo.bound.params[i].second)) return false;
    }
    for (size_t i = 0; i < now.size(); ++i)
        memo.bound.params[i].second = now[i].quoted ? QuotedTagValue(now[i].value) : now[i].value;
    memo.read = std::move(now);
    return true;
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
    const auto kept = [&memos, &formula] {
        const auto it = std::find_if(memos.begin(), memos.end(),
            [&formula](const std::shared_ptr<TBoundMemo> &memo) { return memo->formula == formula; });
        return it == memos.end() ? nullptr : *it;
    };
    // Held while the tags are read: reading one may bind another formula.
    if (const std::shared_ptr<TBoundMemo> memo = kept()) {
        const std::vector<TTagRead> tags = memo->read;
        bool same = true, found = true;
        for (const TTagRead &tag : tags) {
            TPreRead &pre = preRead.emplace_back();
            pre.found = valueOf(tag.name, pre.value);
            if (!pre.found) {
                found = false;
                break;
            }
            if (same && !SameTagValue(pre.value, tag.value)) same = false;
        }
        if (found && same && memo->read.size() == tags.size()) return memo->bound;
        if (found) {
            std::vector<TTagRead> now;
            now.reserve(preRead.size());
            for (size_t i = 0; i < preRead.size(); ++i)
                now.push_back({ tags[i].name, preRead[i].value, tags[i].quoted });
            if (RebindValues(*memo, now)) return memo->bound;
        }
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
    if (const std::shared_ptr<TBoundMemo> memo = kept()) {
        memo->read = std::move(read);
        memo->bound = bound;
    } else {
        if (memos.size() >= 64) memos.clear();
        memos.push_back(std::make_shared<TBoundMemo>(TBoundMemo { formula, std::move(read), bound }));
    }
    return bound;
}
