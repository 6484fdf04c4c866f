// The values of posting-description expressions: variables by name (tags,
// arguments of "$" calls, defaults of hidden input variables), the numeric
// variables of formulas with the running totals, and the "$" function calls
// with the general date, text and logic functions.
//
// Numbers travel between variables as VarData values, never through text,
// so that a value keeps every digit whatever the user's decimal separator.

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/journal/docdep.h"
#include "common/journal/kanne.h"
#include "common/journal/kannefunc.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/streamstring.h"
#include "platform/db/query.h"
#include "platform/rtl/formatsettings.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Both marks are two characters long, and ReadArgText relies on that when it cuts two characters
// off each end of a tagged name.
const QString TemplTagOpen = QStringLiteral("<#");
const QString TemplTagClose = QStringLiteral("#>");

// The formula evaluator calls back through plain function pointers, so the module travels as an
// untyped context. EvalExpression passes its own this there, and the cast holds only while that
// stays so.
double TemplVariable(const QString &name, bool &found, void *context)
{
    return static_cast<TdmKanne *>(context)->GetSystemVar(name, found);
}

double TemplNumFunction(const QString &name, const double *arguments, int count, bool &found, void *context)
{
    // GetFuncValue takes its arguments as text. Seventeen significant digits are enough for a
    // double to be read back unchanged, and QString::number writes a decimal point whatever the
    // locale is.
    QStringList args;
    for (int i = 0; i < count; ++i)
        args << QString::number(arguments[i], 'g', 17);
    found = false;
    return static_cast<TdmKanne *>(context)->GetFuncValue(name, args, found);
}

bool TemplBoolVariable(const QString &name, bool &found, void *context)
{
    // The flag is cleared first, so a lookup that leaves it untouched counts as not found. An
    // unknown name then makes the condition false.
    found = false;
    const double value = static_cast<TdmKanne *>(context)->GetWordValue(name, found);
    return found && value != 0;
}

// What a text gives that depends on nothing but the text, kept by the text
// for this thread: a form's formulas hand the same texts over at every
// calculation. The store is emptied when full; a long text is worked out
// each time.
template <class T> class TTextMemo
{
public:
    // The result may depend on nothing but the text, because a later call with the same text gets
    // the stored item without make being run. The caller receives a share of the item, so it stays
    // alive even when a nested evaluation empties the store.
    template <class Make> std::shared_ptr<const T> Get(const QString &text, Make make)
    {
        if (text.size() > LongestKept) return std::make_shared<const T>(make(text));
        if (const auto it = FItems.constFind(text); it != FItems.constEnd()) return it.value();
        // The item is made before the store is touched, so a make that throws leaves no entry
        // behind and the next call tries again.
        auto item = std::make_shared<const T>(make(text));
        if (FItems.size() >= MaxKept) FItems.clear();
        FItems.insert(text, item);
        return item;
    }

private:
    // This is a count of texts; LongestKept below is a length in characters. Together they bound
    // how much text one store can hold on to.
    static constexpr int MaxKept = 2000;
    static constexpr int LongestKept = 4000;
    QHash<QString, std::shared_ptr<const T>> FItems;
};

// The call of a text from a "$" to the end of what the formula evaluator
// evaluates: the part up to its closing parenthesis.
QString DollarCallOf(const QString &text)
{
    // For "$STRLEN('ab')+1" this gives "$STRLEN('ab')". A text without a parenthesis, or with one
    // that is never closed, comes back whole.
    const int open = int(text.indexOf(QLatin1Char('(')));
    if (open >= 0) {
        const int close = FindClosingParen(text, open);
        if (close >= 0) return text.left(close + 1);
    }
    return text;
}

double TemplDollarFunction(const QString &text, bool &found, void *context)
{
    // One store for each thread, so no lock is needed.
    thread_local TTextMemo<QString> calls;
    const std::shared_ptr<const QString> call = calls.Get(text, DollarCallOf);
    // Asking for vtFloat tells the function that a number is wanted; FnIf, for one, looks at this
    // type before it decides how to hand its value over.
    const VarData value = static_cast<TdmKanne *>(context)->EvalFunction(*call, vtFloat);
    found = value.HasValue();
    return found ? value.AsDouble() : 0;
}

// A text value of one of the fixed names of leasing contracts.
bool IsLeasingName(const QString &name, bool &arve)
{
    // The flag is written whether or not the name matches, and it is true just for the name with
    // ARVE in it. It tells LeasingVarValue which of the two currencies to fetch.
    arve = name == QLatin1String("$Y$_LEP_ARVE_VAL");
    return arve || name == QLatin1String("$Y$_LEP_VAL");
}

// The date suffixes of a date variable, as the date formats they stand for.
QString DateSuffixFormat(const QString &suffix)
{
    static const QStringList suffixes = { "d", "dd", "m", "mm", "yy", "yyyy" };
    // The suffix is matched in any case, so "YYYY" and "yyyy" both work. An empty result means
    // that it is no date suffix at all.
    const QString lower = suffix.toLower();
    if (!suffixes.contains(lower)) return QString();
    QString format = lower;
    // In Qt date formats a small m stands for minutes and a capital M for months, so "mm" must
    // become "MM".
    format.replace(QLatin1Char('m'), QLatin1Char('M'));
    return format;
}

QString IntOrEmpty(int value)
{
    // Zero and negative numbers count as no account and give an empty text rather than "0".
    return value > 0 ? QString::asprintf("%i", value) : QString();
}

// A quoted argument without its apostrophes, doubled ones made single.
QString UnquoteArg(const QString &text)
{
    // The first character is dropped unseen, so the caller must have checked that it is an
    // apostrophe. A missing closing one is tolerated. 'it''s' becomes it's.
    QString inner = text.mid(1);
    if (inner.endsWith(QLatin1Char('\''))) inner.chop(1);
    inner.replace(QStringLiteral("''"), QStringLiteral("'"));
    return inner;
}

QString CannotCalculate(const QString &expression)
{
    return QStringLiteral("Cannot calculate function '") + expression + QLatin1Char('\'');
}

bool IsZero(double value)
{
    // The run time's float-equals-zero test.
    return std::fabs(value) < 1e-12;
}

// --- the general functions

using kanne::TFuncCall;

void FnEncodeDate(TFuncCall &c)
{
    // A missing argument reads as 0, so a call without arguments gives a null date just as year 0
    // does.
    const int year = c.Int(1);
    if (year == 0) {
        c.Result.SetNull();
        return;
    }
    // Month and day fall back to 1 when missing or zero: (2024;0;0) gives 1 January 2024, and
    // (2024;5) gives 1 May 2024.
    const int month = c.Int(2) == 0 ? 1 : c.Int(2);
    const int day = c.Int(3) == 0 ? 1 : c.Int(3);
    // QDate does not roll over into the next month, so 30 February is invalid and raises the error
    // below.
    const QDate date(year, month, day);
    if (!date.isValid())
        throw EAppError(
            QStringLiteral("Invalid argument to date encode: %1-%2-%3").arg(year).arg(month).arg(day));
    c.Result.SetDateTime(rtl::toDateTime(date));
}

void FnStrToDate(TFuncCall &c)
{
    // The text is first filtered with the module's own date separator. One that still cannot be
    // read gives the date value 0, not an error as in FnEncodeDate.
    const QString filtered = FilterDateText(c.Text(1), c.Module.KuupEraldaja);
    const QDate date = rtl::dateFromText(filtered);
    c.Result.SetDateTime(date.isValid() ? rtl::toDateTime(date) : 0);
}

void FnConcatenate(TFuncCall &c)
{
    // RawText keeps the blanks around each argument, so a quoted ' ' can be used as a separator
    // between two names.
    QString text;
    for (int i = 1; i <= c.Count(); ++i)
        text += c.RawText(i);
    c.Result.SetText(text);
}

QString TrimByMode(const QString &text, int mode)
{
    // Mode 1 trims the left side, 2 the right and 3 both; any other mode, 0 included, leaves the
    // text as it is. For ' ab ' modes 1 and 2 leave three characters and mode 3 leaves two.
    int from = 0;
    int to = int(text.size());
    if (mode == 1 || mode == 3)
        while (from < to && text[from].isSpace())
            ++from;
    // The bound is from, not 0: in a text of nothing but blanks the first loop may already have
    // used them all up, and the result is then empty.
    if (mode == 2 || mode == 3)
        while (to > from && text[to - 1].isSpace())
            --to;
    return text.mid(from, to - from);
}

int Sign(int value)
{
    // QString::compare promises only the sign of its result, not its size. Formulas get exactly
    // -1, 0 or 1.
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// 1-based position of part in text, 0 when absent.
int Position(const QString &text, const QString &part, Qt::CaseSensitivity cs)
{
    // indexOf gives -1 when nothing is found, so adding one yields 0 for absent and 1 for a match
    // at the very start.
    return int(text.indexOf(part, 0, cs)) + 1;
}

void FnStrPos(TFuncCall &c, Qt::CaseSensitivity cs)
{
    int pos = Position(c.RawText(1), c.RawText(2), cs);
    // The offset is added only to a real match, so that 0 keeps meaning absent. $STRPOS('abc';'b')
    // gives 2, and with a third argument of 1 it gives 3.
    if (pos > 0 && c.Has(3)) pos += c.Int(3);
    c.Result.SetInt(pos);
}

// From the 1-based start, count characters; what lies outside the text is cut.
QString CharsFrom(const QString &text, int start, int count)
{
    if (count <= 0) return QString();
    if (start < 1) {
        // Positions before the text use up part of the count. Start -1 with count 4 covers
        // positions -1, 0, 1 and 2, so count becomes 2 and the first two characters are returned.
        count += start - 1;
        start = 1;
    }
    // The count is tested again because the cut above may have brought it down to zero or below.
    // mid() itself stops at the end of the text.
    if (count <= 0 || start > text.size()) return QString();
    return text.mid(start - 1, count);
}

void FnSubstrSepar(TFuncCall &c)
{
    const QString text = c.RawText(1);
    const QString first = c.RawText(2);
    const QString second = c.RawText(3);
    // Without a first separator the part starts at the beginning, and without a second it runs to
    // the end. A separator that is given but does not occur makes the whole result empty. 'A-B'
    // with '-' alone starts at position 3 and gives B.
    int start = 1;
    if (!first.isEmpty()) {
        const int at = int(text.indexOf(first));
        if (at < 0) return (void)c.Result.SetText(QString());
        start = at + int(first.size()) + 1;
    }
    int end = int(text.size());
    if (!second.isEmpty()) {
        const int at = int(text.indexOf(second));
        if (at < 0) return (void)c.Result.SetText(QString());
        end = at + 1;
    }
    c.Result.SetText(CharsFrom(text, start, end - start + 1));
}

void FnSymbols(TFuncCall &c, bool replace)
{
    const QString text = c.RawText(1);
    // The second argument is a set of single characters, not a word, and case matters. Each hit is
    // replaced by the whole third text: 'a.b,c' with '.,' and '-' gives a-b-c. Removing is the
    // same walk with an empty replacement.
    const QString symbols = c.RawText(2);
    const QString with = replace ? c.RawText(3) : QString();
    QString out;
    for (QChar ch : text)
        if (symbols.contains(ch))
            out += with;
        else
            out += ch;
    c.Result.SetText(out);
}

void FnIf(TFuncCall &c)
{
    // A nonzero condition picks argument 2, zero picks argument 3, and no condition picks nothing.
    // EvalFunction has evaluated all the arguments by now, so an error in the branch not chosen
    // has already stopped the call.
    const int chosen = !c.Has(1) ? 0 : IsZero(c.Float(1)) ? 3 : 2;
    const VarData *value = chosen ? c.Arg(chosen) : nullptr;
    if (!value) return (void)c.Result.SetText(QString());
    // A number chosen for a number result goes over as it is; text would
    // keep only what the money format shows.
    const bool numeric = value->Type() == vtInt || value->Type() == vtFloat;
    // An undefined result type counts as numeric. ArgumentValue asks nested calls for that type,
    // so a number picked by an inner $IF reaches the outer function undamaged.
    const bool numericResult
        = c.Result.Type() == vtInt || c.Result.Type() == vtFloat || c.Result.Type() == vtUndefined;
    if (numeric && numericResult && value->HasValue())
        c.Result.Assign(*value);
    else
        c.Result.SetText(value->AsText());
}

void FnAndOr(TFuncCall &c, bool isAnd)
{
    // $AND starts at 1 and falls to 0 at the first zero; $OR starts at 0 and rises to 1 at the
    // first nonzero value. Without arguments both give 0.
    int result = isAnd && c.Count() > 0 ? 1 : 0;
    for (int i = 1; i <= c.Count(); ++i) {
        const bool nonZero = !IsZero(c.Float(i));
        if (isAnd && !nonZero) {
            result = 0;
            break;
        }
        if (!isAnd && nonZero) {
            result = 1;
            break;
        }
    }
    c.Result.SetInt(result);
}

void AddGeneralFunctions(kanne::TFuncTable &t)
{
    using C = TFuncCall;
    // The two numbers of each entry are the least and the greatest count of arguments.
    // EvalFunction enforces them before the function runs, so a function has to deal only with
    // missing arguments within its own range.
    t.Add(QStringLiteral("$NOW"), 0, 0,
        [](C &c) { c.Result.SetDateTime(rtl::toDateTime(QDateTime::currentDateTime())); });
    t.Add(QStringLiteral("$NOW_DATE"), 0, 0,
        [](C &c) { c.Result.SetDateTime(rtl::toDateTime(QDate::currentDate())); });
    t.Add(QStringLiteral("$NOW_TIME"), 0, 0, [](C &c) {
        const rtl::TDateTime now = rtl::toDateTime(QDateTime::currentDateTime());
        // A date-time value counts days with the time as the fraction, so taking off the whole
        // days leaves the time: 45000.75 becomes 0.75, which is 18:00.
        c.Result.SetDateTime(now - std::floor(now));
    });
    t.Add(QStringLiteral("$ENCODEDATE"), 0, 3, FnEncodeDate);
    t.Add(QStringLiteral("$STRTODATE"), 1, 1, FnStrToDate);
    t.Add(QStringLiteral("$CONCATENATE"), 0, kanne::MaxFuncArgs, FnConcatenate);
    t.Add(QStringLiteral("$UPPERCASE"), 1, 1, [](C &c) { c.Result.SetText(c.RawText(1).toUpper()); });
    t.Add(QStringLiteral("$LOWERCASE"), 1, 1, [](C &c) { c.Result.SetText(c.RawText(1).toLower()); });
    // A missing second argument reads as mode 0, so the blanks at both ends are counted too.
    t.Add(QStringLiteral("$STRLEN"), 1, 2,
        [](C &c) { c.Result.SetInt(int(TrimByMode(c.RawText(1), c.Int(2)).size())); });
    t.Add(QStringLiteral("$STRCMP"), 2, 2,
        [](C &c) { c.Result.SetFloat(Sign(QString::compare(c.Text(1), c.Text(2), Qt::CaseSensitive))); });
    t.Add(QStringLiteral("$STRICMP"), 2, 2, [](C &c) {
        c.Result.SetFloat(
            Sign(QString::compare(c.Text(1).toUpper(), c.Text(2).toUpper(), Qt::CaseSensitive)));
    });
    // The value comes first, then the lower and upper bound, and both bounds count as inside. The
    // comparison follows the user's locale, unlike $STRCMP, which goes by character codes. Bounds
    // in the wrong order give 0.
    auto between = [](C &c, bool upper) {
        auto text = [&c, upper](int i) { return upper ? c.Text(i).toUpper() : c.Text(i); };
        const QString value = text(1);
        const bool inside = QString::localeAwareCompare(text(2), value) <= 0
            && QString::localeAwareCompare(value, text(3)) <= 0;
        c.Result.SetFloat(inside ? 1 : 0);
    };
    // The helper is captured by copy because the stored functions outlive this one, where it is a
    // local.
    t.Add(QStringLiteral("$STR_BETWEEN"), 3, 3, [between](C &c) { between(c, false); });
    t.Add(QStringLiteral("$TEXT_BETWEEN"), 3, 3, [between](C &c) { between(c, true); });
    t.Add(QStringLiteral("$SAMESTR"), 2, 2, [](C &c) { c.Result.SetFloat(c.Text(1) == c.Text(2) ? 1 : 0); });
    t.Add(QStringLiteral("$SAMETEXT"), 2, 2, [](C &c) {
        c.Result.SetFloat(QString::compare(c.Text(1), c.Text(2), Qt::CaseInsensitive) == 0 ? 1 : 0);
    });
    // $STRSTR and $STRISTR only tell whether the part occurs, and they trim both texts first.
    // $STRPOS and $STRIPOS below search the texts as given, since blanks count in a position.
    t.Add(QStringLiteral("$STRSTR"), 2, 2,
        [](C &c) { c.Result.SetFloat(Position(c.Text(1), c.Text(2), Qt::CaseSensitive) > 0 ? 1 : 0); });
    t.Add(QStringLiteral("$STRISTR"), 2, 2,
        [](C &c) { c.Result.SetFloat(Position(c.Text(1), c.Text(2), Qt::CaseInsensitive) > 0 ? 1 : 0); });
    t.Add(QStringLiteral("$STRPOS"), 2, 3, [](C &c) { FnStrPos(c, Qt::CaseSensitive); });
    t.Add(QStringLiteral("$STRIPOS"), 2, 3, [](C &c) { FnStrPos(c, Qt::CaseInsensitive); });
    // These give a text whatever type the caller asked for.
    t.Add(QStringLiteral("$SUBSTRING"), 3, 3, [](C &c) {
        c.Result = VarData(vtText);
        c.Result.SetText(CharsFrom(c.RawText(1), c.Int(2), c.Int(3)));
    });
    // The third argument is the last position here, not a count as in $SUBSTRING. ('abcdef';2;4)
    // takes 4 - 2 + 1 = 3 characters and gives bcd.
    t.Add(QStringLiteral("$SUBSTRINGP"), 3, 3, [](C &c) {
        c.Result = VarData(vtText);
        c.Result.SetText(CharsFrom(c.RawText(1), c.Int(2), c.Int(3) - c.Int(2) + 1));
    });
    t.Add(QStringLiteral("$SUBSTR_SEPAR"), 1, 3, [](C &c) {
        c.Result = VarData(vtText);
        FnSubstrSepar(c);
    });
    t.Add(QStringLiteral("$REMOVE_SYMBOLS"), 2, 2, [](C &c) {
        c.Result = VarData(vtText);
        FnSymbols(c, false);
    });
    t.Add(QStringLiteral("$REPLACE_SYMBOLS"), 3, 3, [](C &c) {
        c.Result = VarData(vtText);
        FnSymbols(c, true);
    });
    t.Add(QStringLiteral("$IF"), 0, 3, FnIf);
    t.Add(QStringLiteral("$AND"), 0, kanne::MaxFuncArgs, [](C &c) { FnAndOr(c, true); });
    t.Add(QStringLiteral("$OR"), 0, kanne::MaxFuncArgs, [](C &c) { FnAndOr(c, false); });
}

} // namespace

// --- the function table and one call

namespace kanne
{

TFuncCall::TFuncCall(TdmKanne &module, const QString &name, std::vector<VarData> args, VarData &result)
    : Module(module)
    , Name(name)
    , Result(result)
    , FArgs(std::move(args))
{
}

TFuncCall::~TFuncCall()
{
    // Runs also when the function throws, so a query lent for the call goes back to the module's
    // store either way.
    if (FQuery) Module.ReturnFuncQuery(std::move(FQuery));
}

QString TFuncCall::Text(int position) const
{
    // Text suits comparisons, where blanks at the ends should not matter. Functions that count or
    // cut characters must use RawText.
    return RawText(position).trimmed();
}

QString TFuncCall::RawText(int position) const
{
    // A missing argument reads as an empty text, so optional arguments need no check of their own.
    const VarData *a = Arg(position);
    return a ? a->AsText() : QString();
}

qint32 TFuncCall::Int(int position) const
{
    const VarData *a = Arg(position);
    // Missing and blank arguments both read as 0; a function that must tell them from a real 0 has
    // to ask Has(). Text is trimmed and parsed, other types convert themselves.
    if (!a) return 0;
    if (a->Type() != vtText) return a->AsInt();
    const QString text = a->AsText().trimmed();
    return text.isEmpty() ? 0 : StrToIntChecked(text);
}

double TFuncCall::Float(int position) const
{
    const VarData *a = Arg(position);
    if (!a) return 0;
    // Numeric values are taken directly and keep all their digits; only a text argument is parsed.
    if (a->Type() != vtText) return a->AsDouble();
    const QString text = a->AsText().trimmed();
    return text.isEmpty() ? 0 : StrToFloatChecked(text);
}

rtl::TDateTime TFuncCall::Date(int position) const
{
    const VarData *a = Arg(position);
    // A missing argument goes on as 0, so it is GetKandeKuup that decides which date the function
    // gets.
    rtl::TDateTime value = a ? a->AsDateTime() : 0;
    return Module.GetKandeKuup(value);
}

db::Query &TFuncCall::Select(const QString &sql)
{
    // The check comes before any query is borrowed or transaction started. Functions that run a
    // statement taken from a formula should come through here, as Change does not look at what the
    // statement does.
    if (!IsSingleSelect(sql)) throw EAppError(QStringLiteral("Only a single SELECT may run here: ") + sql);
    return Change(sql);
}

db::Query &TFuncCall::Change(const QString &sql)
{
    // A call holds one query at a time. Asking for another statement gives the earlier query back,
    // so a reference got before must no longer be used. Asking for the same statement again reuses
    // the query and drops its open result.
    if (FQuery && FQuery->sqlText() != sql) Module.ReturnFuncQuery(std::move(FQuery));
    if (!FQuery) FQuery = Module.LendFuncQuery(sql);
    FQuery->Close();
    // The query runs in the module's posting transaction, which is started here if need be.
    // Nothing in this class ends it; that is left to the code that owns the posting.
    if (!Module.trKanne.InTransaction()) Module.trKanne.StartTransaction();
    FQuery->setSQL(sql);
    // A query lent again starts as a new one would: without values.
    db::Params &params = FQuery->params();
    for (int i = 0; i < params.Count(); ++i)
        params[i].Clear();
    return *FQuery;
}

void TFuncTable::Add(const QString &name, int minArgs, int maxArgs, std::function<void(TFuncCall &)> run)
{
    // A name added twice keeps its last definition. The upper limit is capped at MaxFuncArgs
    // whatever the caller asks for.
    FDefs.insert(name, TFuncDef { minArgs, qMin(maxArgs, MaxFuncArgs), std::move(run) });
}

const TFuncDef *TFuncTable::Find(const QString &name) const
{
    // Names match exactly, case included, so $strlen is not $STRLEN. The pointer leads into the
    // table and holds only until another function is added.
    const auto it = FDefs.constFind(name);
    return it == FDefs.constEnd() ? nullptr : &it.value();
}

TFuncTable &TemplateFunctions()
{
    // Built once, at the first use; the language makes that step safe between threads. The groups
    // are added in this order, so a name in a later group would replace the same name from an
    // earlier one.
    static TFuncTable table = [] {
        TFuncTable t;
        AddGeneralFunctions(t);
        AddArticleFunctions(t);
        AddVatFunctions(t);
        AddBankFunctions(t);
        AddPartnerFunctions(t);
        return t;
    }();
    return table;
}

bool IsSingleSelect(const QString &sql)
{
    // The dependency engine's reading of a formula's SQL is the one rule:
    // a statement with a tag in it is no plain query either.
    try {
        // The callback answers no tag, which is how a statement with a tag ends up refused. Only
        // EAppError is read as a no; other exceptions go on to the caller.
        BindSqlTags(sql, [](const QString &, VarData &) { return false; });
        return true;
    } catch (const EAppError &) {
        return false;
    }
}

} // namespace kanne

// --- variables

void TdmKanne::ResolveContInpVar(ContInpVar *var)
{
    // Cheap to call before every read: a variable already resolved, or one without a lookup,
    // returns at once.
    if (!var || var->Resolved || var->LookupSource == 0 || !dmOtsija) return;
    // An AkOtsinguKonto of -1 means that no account goes with the search. The extra key is then
    // left empty and passed as a null pointer further down.
    int intKey = var->AkOtsinguKonto;
    QString extraKey = var->AkOtsinguKonto == -1 ? QString() : QString::number(var->AkOtsinguKonto);
    QString name, extra1, extra2, extra3;
    const QString key = dmOtsija
                            ->FindByKind(var->LookupSource, var->HasValue() ? var->AsString() : QString(),
                                &trKanne, intKey, name, var->LookupForced, false, extra1, extra2, extra3,
                                var->AkOtsinguKonto == -1 ? nullptr : &extraKey, QString())
                            .trimmed();
    // Nothing found leaves the variable as it was and unresolved, so the next read searches again.
    if (key.isEmpty()) return;
    // The key found replaces the value that was searched with, and the name is kept beside it.
    // SuffixVarValue later serves KOOD from the first and NIMI from the second.
    var->SetText(key);
    var->LookupText->SetText(name);
    var->Resolved = true;
}

namespace
{

// "ALUSDOKUMENT" or "ALUSDOKUMENT.FIELD": asked of every name a formula
// reads, so compared in place instead of cut out of the name.
bool NamesBaseDocument(const QString &name)
{
    static const QLatin1String base("ALUSDOKUMENT");
    // The character after the base name is checked so that a longer name such as ALUSDOKUMENTX is
    // not taken for the base document. The size test comes first and keeps at() within the text.
    return name.startsWith(base) && (name.size() == base.size() || name.at(base.size()) == QLatin1Char('.'));
}

// What one kind of variable name gives: nothing when the name is not of
// that kind (answered false), else the value and whether it was found.
struct TVarAnswer {
    // There are three outcomes: not answered lets the next step try, answered but not found ends
    // the search without a value, and found may still carry an empty text.
    bool answered = false;
    bool found = false;
    QString value;
};

// $LEP_VAL and $LEP_ARVE_VAL: the currencies of the row's contract.
TVarAnswer LeasingVarValue(TdmKanne &k, bool arve)
{
    if (!k.Main.UsesLeasing)
        throw EAppError(arve ? _(QStringLiteral(
                            "Muutujat $LEP_ARVE_VAL tohib kasutada ainult liisingumooduli konteeringutes"))
                             : _(QStringLiteral(
                                 "Muutujat $LEP_VAL tohib kasutada ainult liisingumooduli konteeringutes")));
    // The row's own contract comes first, then the first one in LepValList. With neither the call
    // throws instead of giving an empty currency, which could slip into a posting unnoticed.
    const int lepingId = k.GetReaLepingId();
    if (lepingId > 0)
        return { true, true, arve ? k.GetLepingArvVal(lepingId) : k.GetLepingGraafVal(lepingId) };
    if (!k.LepValList.empty())
        return { true, true, arve ? k.LepValList.front()->ArvVal : k.LepValList.front()->GraafVal };
    throw EAppError(arve ? _(QStringLiteral("Muutuja $LEP_ARVE_VAL kasutamine määramata lepinguga"))
                         : _(QStringLiteral("Muutuja $LEP_VAL kasutamine määramata lepinguga")));
}

TVarAnswer RefLookupVarValue(TdmKanne &k, const QString &name)
{
    // The table points into the module's fields and so cannot be static; it reads what the latest
    // lookup left there.
    const struct {
        const char *name;
        const QString *value;
    } refLookups[] = {
        { "$Y$_REF_LOOKUP_NAME", &k.RefLookupName },
        { "$Y$_REF_LOOKUP_KONTO_NR", &k.RefLookupKontoNr },
        { "$Y$_REF_LOOKUP_ALLKONTO_NR", &k.RefLookupAllkontoNr },
        { "$Y$_REF_LOOKUP_ARVE_ID", &k.RefLookupArveId },
    };
    for (const auto &r : refLookups)
        if (name == QLatin1String(r.name)) return { true, true, *r.value };
    return {};
}

// The fixed paths of the partner, place and article variables.
TVarAnswer FixedPathVarValue(TdmKanne &k, const QString &name)
{
    if (name == QLatin1String("PART_ID.PART_AK")) {
        const ContInpVar *var = k.FindContInpVar(QStringLiteral("PART_ID"));
        // Answered but not found: GetVarValue stops at this and does not go on to the suffix rules
        // or the document's variables.
        if (!var) return { true, false, QString() };
        return { true, true, IntOrEmpty(k.GetPartnerAllkonto(var->AsInt(), k.GetReaKontoNr())) };
    }
    // The order must match the texts array below, because the position of the name in this list
    // picks the value there.
    static const QStringList partnerPaths = { "PART_ID.PART_NIMI", "PART_ID.PART_KOOD", "PART_ID.RIIGI_KOOD",
        "PART_ID.PART_G_KOOD", "PART_ID.PART_SUB_KOOD" };
    if (const int at = int(partnerPaths.indexOf(name)); at >= 0) {
        const ContInpVar *var = k.FindContInpVar(QStringLiteral("PART_ID"));
        if (!var) return { true, false, QString() };
        const auto p = k.GetPartnerData(var->AsInt());
        // An unknown partner gives a found, empty text, while an unknown place or article further
        // down is reported as not found.
        if (!p) return { true, true, QString() };
        const QString texts[]
            = { p->Name, p->Values.code, p->Values.countryCode, p->Values.groupCode, p->Values.subGroupCode };
        return { true, true, texts[at] };
    }
    if (name == QLatin1String("PART_KOHT_ID.NIMI") || name == QLatin1String("PART_KOHT_ID.PART_KOHT_NIMI")) {
        const ContInpVar *var = k.FindContInpVar(QStringLiteral("PART_KOHT_ID"));
        if (!var) return { true, false, QString() };
        const int kohtId = var->AsInt();
        // No place chosen is a normal state and gives an empty text; only a nonzero id without
        // data counts as not found.
        if (kohtId == 0) return { true, true, QString() };
        const auto koht = k.GetPartKohtData(kohtId);
        return { true, koht != nullptr, koht ? koht->Name : QString() };
    }
    if (name == QLatin1String("ART_ID.KULU_KONTO") || name == QLatin1String("ART_ID.NIMI")
        || name == QLatin1String("RIDA_ART_ID.KULU_KONTO") || name == QLatin1String("RIDA_ART_ID.NIMI")) {
        // The part before the dot, ART_ID or RIDA_ART_ID, is the input variable to read, so one
        // branch serves both.
        const ContInpVar *var = k.FindContInpVar(name.section(QLatin1Char('.'), 0, 0));
        if (!var) return { true, false, QString() };
        const auto art = k.GetArtData(var->HasValue() ? var->AsString() : QString());
        if (!art) return { true, false, QString() };
        return { true, true, name.contains(QLatin1String(".KULU_KONTO")) ? art->LisakuluKonto : art->Name };
    }
    return {};
}

// A variable's field by the suffix after its name.
TVarAnswer SuffixVarValue(TdmKanne &k, const QString &name)
{
    // The name is split at its first dot, KUUP.YYYY into KUUP and YYYY. The search starts at 1
    // because a dot in front leaves no variable name.
    const int dot = int(name.indexOf(QLatin1Char('.'), 1));
    if (dot <= 0) return {};
    const QString suffix = name.mid(dot + 1);
    ContInpVar *x = k.FindContInpVar(name.left(dot));
    if (!x) return {};
    bool found = false;
    QString value;
    // Must come before the value is read: the lookup may replace what was typed with the key, and
    // it also fills the name that NIMI gives.
    k.ResolveContInpVar(x);
    const QString xText = x->HasValue() ? x->AsString() : QString();
    const QString dateFormat = DateSuffixFormat(suffix);
    if (suffix == QLatin1String("KOOD")) {
        found = true;
        value = xText;
    } else if (suffix == QLatin1String("NIMI")) {
        found = true;
        value = x->LookupText->AsText();
    } else if (!dateFormat.isEmpty() && x->Value->Type() == vtDate) {
        found = true;
        // A date variable without a value gives an empty text, not the zero date.
        value
            = x->HasValue() && !x->IsNull() ? rtl::toQDate(x->AsDateTime()).toString(dateFormat) : QString();
    } else if (suffix == QLatin1String("PANGAKONTO_AK")) {
        found = true;
        if (dmOtsija) value = dmOtsija->FindPankAllkonto(xText, k.trKanne, k.GetReaKontoNr());
    } else if (suffix == QLatin1String("PANGA_NIMI")) {
        found = true;
        if (dmOtsija) {
            if (name.left(dot) == QLatin1String("OMA_PANGAKONTO"))
                dmOtsija->FindOmaPangaKontoImp(xText, k.trKanne, &value);
            else
                dmOtsija->GetPankData(xText, k.trKanne, &value);
        }
    } else if (suffix == QLatin1String("ISIKUKAART_AK")) {
        const auto kaart = k.GetIsikuKaartData(x->AsInt());
        // Unlike most suffixes here, this one counts as found only when the card exists.
        found = kaart != nullptr;
        if (kaart) value = IntOrEmpty(kaart->AllkontoNr);
    } else if (suffix == QLatin1String("KM_MAAR")) {
        found = true;
        // Without a stock module or its VAT rates the name is still found, with an empty text. The
        // rate is written with the user's decimal separator, as it goes into a text.
        if (k.Ladu && k.Ladu->Vat)
            value = QString::number(k.Ladu->Vat->GetVatRatePercent(x->AsInt()), 'g', 15)
                        .replace(QLatin1Char('.'), rtl::formatSettings().DecimalSeparator);
    } else if (suffix == QLatin1String("PART_AK")) {
        found = true;
        value = IntOrEmpty(k.GetPartnerAllkonto(x->AsInt(), k.GetReaKontoNr()));
    } else if (suffix == QLatin1String("PART_NIMI")) {
        found = true;
        if (const auto p = k.GetPartnerData(x->AsInt())) value = p->Name;
    } else if (suffix == QLatin1String("KM_VABASTUS_TOEND")) {
        found = true;
        const auto p = k.GetPartnerData(x->AsInt());
        value = QString::asprintf("%i", p ? p->Values.vatExemption : 0);
    }
    // A suffix not handled above leaves found false, and that also makes the answer count as not
    // given, so GetVarValue goes on to its other sources.
    return { found, found, value };
}

} // namespace

QString TdmKanne::GetVarValue(const QString &name, bool &found)
{
    found = false;
    QString value;
    // In batch mode the sources are asked in a fixed order: fixed names, paths and suffixes, input
    // variables, document variables, numeric variables. Outside it only the document's variables
    // and the base document are asked.
    if (BatchMode) {
        if (name == QLatin1String("$POHI_VAL_KANDE_KUUP")) {
            found = true;
            return GetPValKood(0);
        }
        bool arve = false;
        const TVarAnswer special
            = IsLeasingName(name, arve) ? LeasingVarValue(*this, arve) : RefLookupVarValue(*this, name);
        found = special.found;
        value = special.value;
        // The first step that answers ends the search, even when it answers that there is no
        // value. The fixed paths go before the general suffix rule, so PART_ID.PART_AK is served
        // by the former.
        if (!found)
            for (const auto step : { FixedPathVarValue, SuffixVarValue })
                if (const TVarAnswer answer = step(*this, name); answer.answered) {
                    found = answer.found;
                    return answer.value;
                }

        // An input variable of the whole name replaces what a fixed name gave.
        if (ContInpVar *var = FindContInpVar(name)) {
            ResolveContInpVar(var);
            found = true;
            return var->HasValue() ? var->AsString() : QString();
        }
        if (found) return value;
        if (DocDepValue(name, value)) {
            found = true;
            return value;
        }
        // Running totals and other numeric variables come last and are turned into text here.
        // Formulas read them through GetSystemVar directly and so skip this conversion.
        bool numeric = false;
        const double number = GetSystemVar(name, numeric);
        if (numeric) {
            found = true;
            return FloatToText(number);
        }
    }

    if (DocDepValue(name, value)) {
        found = true;
        return value;
    }
    if (NamesBaseDocument(name)) {
        // The name counts as found even if the document cannot be opened or lacks the field; the
        // text is then empty.
        found = true;
        if (!OpenAlusDokAndmed()) return QString();
        const db::Field *f = quAlusdokAndmed.FindField(name.section(QLatin1Char('.'), 1, 1));
        return f ? f->AsString() : QString();
    }
    return QString();
}

double TdmKanne::GetSystemVar(const QString &name, bool &found)
{
    // A handler set from outside is asked first and can override every name below. The flag is
    // cleared again after it, since a handler that declines may have left anything there.
    if (OnGetSystemVar) {
        found = false;
        const double value = OnGetSystemVar(name, found);
        if (found) return value;
    }
    if (name.size() > 1 && name.startsWith(QLatin1Char('\'')) && name.endsWith(QLatin1Char('\''))
        && IsFloatText(name)) {
        found = true;
        return StrToFloatChecked(name);
    }
    found = false;
    if (NamesBaseDocument(name)) {
        found = true;
        // An unopened document, a missing field and a null all read as 0 and still count as found,
        // so a formula goes on calculating.
        if (!OpenAlusDokAndmed()) return 0;
        const db::Field *f = quAlusdokAndmed.FindField(name.section(QLatin1Char('.'), 1, 1));
        return f && !f->IsNull() ? f->AsFloat() : 0;
    }
    if (BatchMode) {
        // Filled anew at each call, so a formula sees the totals as they stand at that moment of
        // the posting.
        const struct {
            const char *name;
            double value;
        } totals[] = {
            { "$Y$_TOTAL_D", Jooksvad.TotalD },
            { "$Y$_TOTAL_K", Jooksvad.TotalK },
            { "$Y$_CURRENT_D", Jooksvad.CurrentD },
            { "$Y$_CURRENT_K", Jooksvad.CurrentK },
            { "$Y$_CURRENT_D_VAL", Jooksvad.CurrentDVal },
            { "$Y$_CURRENT_K_VAL", Jooksvad.CurrentKVal },
            { "$Y$_GROUP_D", Jooksvad.GroupD },
            { "$Y$_GROUP_K", Jooksvad.GroupK },
            { "$Y$_GROUP_D_VAL", Jooksvad.GroupDVal },
            { "$Y$_GROUP_K_VAL", Jooksvad.GroupKVal },
            { "$Y$_REF_LOOKUP_SUM", Jooksvad.RefLookupSum },
        };
        for (const auto &t : totals)
            if (name == QLatin1String(t.name)) {
                found = true;
                return t.value;
            }
        if (const ContInpVar *var = FindContInpVar(name)) {
            found = true;
            // An input variable left empty counts as 0 in a formula rather than as an unknown
            // name.
            return var->HasValue() && !var->IsNull() ? var->AsFloat() : 0;
        }
    }
    double value = 0;
    // The document's variables come last, so in batch mode an input variable of the same name
    // wins.
    if (DocDepNumber(name, value)) {
        found = true;
        return value;
    }
    return 0;
}

// --- expressions and calls

VarData TdmKanne::EvalExpression(const QString &expression, int valueType)
{
    VarData result(valueType);
    // A call wanted as a number is left to the formula evaluator below, since more may follow it,
    // as in $STRLEN('ab')+1. For other types the whole expression is taken as one call.
    if (valueType != vtFloat && expression.trimmed().startsWith(QLatin1Char('$'))) {
        result.Assign(EvalFunction(expression, valueType));
        return result;
    }
    if (valueType == vtText) {
        // Text outside the tags stays as written; each <#NAME#> is replaced by what GetVarValue
        // gives for NAME.
        result.SetText(ExpandTags(
            expression, [this](const QString &tag, bool &found) { return GetVarValue(tag, found); },
            TemplTagOpen, TemplTagClose));
        return result;
    }
    // Each callback is passed with this as its context and casts it back to TdmKanne. Arguments
    // are parted by a semicolon because the comma may be the decimal separator, and the question
    // mark and colon form a choice.
    const double value = EvalFormulaValue(expression, 0, -1, TemplVariable, this,
        rtl::formatSettings().DecimalSeparator, TemplNumFunction, this, QLatin1Char(';'), TemplBoolVariable,
        this, QLatin1Char('?'), QLatin1Char(':'), TemplDollarFunction, QLatin1Char('$'));
    result.SetFloat(value);
    return result;
}

namespace
{

// What an argument text of a "$" call says before any variable is asked:
// a quoted text, or a name (its tag marks taken off) with what the name is
// taken as where no variable answers to it.
struct TArgText {
    enum Rest : unsigned char { NestedCall, Formula, Whole, Fraction, Unknown };
    bool quoted = false;
    QString text; // the quoted text's value; else the name
    bool lepVal = false; // the name is $Y$_LEP_VAL in any case
    // Used only after no variable has answered to the name; ArgumentValue asks for those first.
    Rest rest = Unknown;
    QString formula; // a Formula's text as evaluated
    int whole = 0;
    double fraction = 0;
};

TArgText ReadArgText(const QString &text)
{
    TArgText arg;
    if (text.startsWith(QLatin1Char('\''))) {
        arg.quoted = true;
        arg.text = UnquoteArg(text);
        return arg;
    }
    QString a = text;
    // The length test matters for "<#>", which begins and ends with a mark although the two share
    // one character. Its length of 3 would otherwise give mid() a count of -1, which means the
    // whole rest.
    if (a.startsWith(TemplTagOpen) && a.endsWith(TemplTagClose) && a.size() >= 4) a = a.mid(2, a.size() - 4);
    arg.text = a;
    arg.lepVal = a.toUpper() == QLatin1String("$Y$_LEP_VAL");
    // Must be tested before the formula characters, because the parentheses of a nested call would
    // otherwise make it a formula.
    if (a.startsWith(QLatin1Char('$'))) {
        arg.rest = TArgText::NestedCall;
        return arg;
    }
    static const QString formulaChars = QStringLiteral("()+-*/<>=!&|");
    for (QChar ch : a)
        if (formulaChars.contains(ch)) {
            // A bare comparison such as SUMMA>0 is a condition giving 1 or 0;
            // the formula evaluator takes conditions only before a choice.
            static const QString conditionChars = QStringLiteral("<>=!&|");
            // Only a comparison or logic sign without a choice needs the addition. SUMMA>0 becomes
            // "SUMMA>0 ? 1 : 0", while A+B and A>0?5:6 stay as they are.
            bool condition = !a.contains(QLatin1Char('?'));
            if (condition) {
                condition = false;
                for (QChar c2 : a)
                    condition = condition || conditionChars.contains(c2);
            }
            arg.rest = TArgText::Formula;
            arg.formula = condition ? a + QStringLiteral(" ? 1 : 0") : a;
            return arg;
        }
    // A bare number is taken as written, as in $STRLEN(' ab ';3); a name
    // never starts with a digit, so no variable is hidden by it.
    static const QRegularExpression bareNumber(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    if (bareNumber.match(a).hasMatch()) {
        bool whole = false;
        const int n = a.toInt(&whole);
        // A whole number too large for an int fails the conversion and is kept as a double
        // instead: 3000000000 lands in the branch below, as does 2,5.
        if (whole) {
            arg.rest = TArgText::Whole;
            arg.whole = n;
        } else {
            arg.rest = TArgText::Fraction;
            arg.fraction = QString(a).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        }
    }
    return arg;
}

// A call's name and arguments as read from its text; split is false where
// the text is no call.
struct TCallText {
    bool split = false;
    QString name;
    std::vector<TArgText> args;
};

TCallText ReadCallText(const QString &call)
{
    TCallText read;
    QStringList texts;
    read.split = SplitFunctionCall(call.trimmed(), read.name, texts, QStringLiteral(";"));
    // A text that is no call is remembered as well; EvalFunction raises the error each time it
    // meets it.
    if (!read.split) return read;
    read.name = read.name.trimmed();
    read.args.reserve(size_t(texts.size()));
    for (const QString &text : std::as_const(texts))
        read.args.push_back(ReadArgText(text));
    return read;
}

VarData ArgumentValue(TdmKanne &k, const TArgText &arg)
{
    // A quoted text is never looked up as a name, and its blanks are kept, which is what RawText
    // passes on.
    if (arg.quoted) {
        VarData v(vtText);
        v.SetText(arg.text);
        return v;
    }
    const QString &a = arg.text;
    // A document variable gives its value as the document keeps it.
    if (DepBase *node = k.GetDocDep() ? k.GetDocDep()->Find(a) : nullptr) {
        VarData v(node->GetValueType());
        // A variable without a value keeps its type, so the function can still tell a missing
        // number from a missing text.
        if (!node->HasValue()) return v;
        switch (node->GetValueType()) {
        case vtInt:
            v.SetInt(node->AsInt());
            break;
        case vtFloat:
            v.SetFloat(node->AsDouble());
            break;
        case vtDate:
        case vtTime:
        case vtDateTime:
            v.SetDateTime(node->AsDateTime());
            break;
        default:
            v.SetText(node->AsText());
            break;
        }
        return v;
    }
    if (k.BatchMode) {
        // An input variable is handed over with its own type. It is asked before GetVarValue,
        // which could only give its text.
        if (const ContInpVar *var = k.FindContInpVar(a)) {
            VarData v(var->Value->Type());
            v.Assign(*var->Value);
            return v;
        }
        bool found = false;
        // Names with a path, such as PART_ID.PART_NIMI, are answered here, as trimmed text.
        const QString value = k.GetVarValue(a, found);
        if (found) {
            VarData v(vtText);
            v.SetText(value.trimmed());
            return v;
        }
        // The exact spelling has been dealt with by GetVarValue above, so this serves the same
        // name written in other letter cases. The contract then comes from the LEPING_ID variable,
        // and an empty currency is an error.
        if (k.Main.UsesLeasing && arg.lepVal) {
            const ContInpVar *leping = k.FindContInpVar(QStringLiteral("LEPING_ID"));
            const QString val = leping ? k.GetLepingGraafVal(leping->AsInt()) : QString();
            if (val.isEmpty()) throw EAppError(_(QStringLiteral("Tundmatu muutuja:")) + QLatin1Char(' ') + a);
            VarData v(vtText);
            v.SetText(val);
            return v;
        }
    }
    switch (arg.rest) {
    case TArgText::NestedCall: {
        // The nested call keeps the kind of value it gave, so that a number
        // reaches the outer function without passing through text.
        VarData v = k.EvalFunction(a, vtUndefined);
        // Text from a nested call loses the blanks at its ends, unlike a quoted argument.
        if (v.Type() == vtText || v.Type() == vtUndefined) {
            VarData t(vtText);
            t.SetText(v.AsText().trimmed());
            return t;
        }
        return v;
    }
    case TArgText::Formula: {
        VarData v(vtFloat);
        v.Assign(k.EvalExpression(arg.formula, vtFloat));
        return v;
    }
    case TArgText::Whole: {
        VarData v(vtInt);
        v.SetInt(arg.whole);
        return v;
    }
    case TArgText::Fraction: {
        VarData v(vtFloat);
        v.SetFloat(arg.fraction);
        return v;
    }
    case TArgText::Unknown:
        break;
    }
    // An unknown name stops the evaluation, so that a misspelt variable does not quietly post a
    // zero.
    throw EAppError(_(QStringLiteral("Tundmatu muutuja:")) + QLatin1Char(' ') + a);
}

} // namespace

VarData TdmKanne::EvalFuncArgument(const QString &text)
{
    thread_local TTextMemo<TArgText> args;
    // The shared pointer lives until the whole statement ends, so the argument read stays valid
    // even if a nested call empties the store meanwhile.
    return ArgumentValue(*this, *args.Get(text, ReadArgText));
}

VarData TdmKanne::EvalFunction(const QString &call, int valueType)
{
    // The result has the wanted type before the function runs, and functions may look at that
    // type. Most only fill it; some put a text value in its place.
    VarData result(valueType);
    // The call's texts are read once; what they name is asked at every call.
    thread_local TTextMemo<TCallText> calls;
    // The pointer is held for the whole call because evaluating the arguments may come back here
    // and empty the store, while name and args still refer into it.
    const std::shared_ptr<const TCallText> read = calls.Get(call, ReadCallText);
    if (!read->split) throw EAppError(CannotCalculate(call.trimmed()));
    const QString &name = read->name;

    kanne::TFuncTable &table = kanne::TemplateFunctions();
    const kanne::TFuncDef *def = table.Find(name);
    // A name the table does not know gives no value.
    if (!def) return result;
    // A call of the wrong size is the evaluator's error, before any argument
    // is evaluated.
    const int count = int(read->args.size());
    if (count > def->MaxArgs) throw TEvalExpError(eeExtraParameter, 0, name);
    if (count < def->MinArgs) throw TEvalExpError(eeMissingParameter, 0, name);

    // Arguments are evaluated from left to right and all of them before the function starts.
    std::vector<VarData> args;
    args.reserve(size_t(count));
    for (const TArgText &arg : read->args)
        args.push_back(ArgumentValue(*this, arg));

    // The function writes through Result into the local result. The object must live until Run is
    // over, since its destructor gives the query back.
    kanne::TFuncCall fc(*this, name, std::move(args), result);
    def->Run(fc);
    return result;
}

namespace
{
// Enough for the statements of a document's formulas; the oldest goes first.
constexpr size_t KeptFuncQueries = 32;
} // namespace

std::unique_ptr<db::Query> TdmKanne::LendFuncQuery(const QString &sql)
{
    // The search runs from the newest, as the statement used last is the likeliest to come again.
    for (auto it = FFuncQueries.rbegin(); it != FFuncQueries.rend(); ++it)
        if ((*it)->sqlText() == sql) {
            // A lent query leaves the store, so a nested call with the same statement gets a query
            // of its own and does not close the one being read.
            std::unique_ptr<db::Query> query = std::move(*it);
            // The base of a reverse iterator points one element further on, so next() is needed to
            // erase the very element that was found.
            FFuncQueries.erase(std::next(it).base());
            return query;
        }
    return std::make_unique<db::Query>(&Main.dbFirma, &trKanne);
}

void TdmKanne::ReturnFuncQuery(std::unique_ptr<db::Query> query)
{
    try {
        // Closed before it is stored, so that a waiting query holds no open result. If closing
        // fails, the query is destroyed on return.
        query->Close();
    } catch (...) {
        return; // a query that cannot close is not lent again
    }
    // The newest goes to the end, where LendFuncQuery starts looking. The store grows by one at a
    // time, so dropping the first is enough to stay within the limit.
    FFuncQueries.push_back(std::move(query));
    if (FFuncQueries.size() > KeptFuncQueries) FFuncQueries.erase(FFuncQueries.begin());
}
