/*
 * Answers the names and functions that a statement's formulas use, computes sums on demand and
 * decides which rows are shown. The evaluator calls back into the TCalcAruanne, and a name that
 * means a sum leads on into ComputeSum, so sums are computed in the order of their references and
 * kept with a Computed flag. RowStack and RecStack carry the state of this nesting: the top row
 * resolves unprefixed names, and a sum met again among the pending ones is a recursion error.
 * Employee, car and asset limit figures are likewise read at first use, with index 0 for the
 * period and 1 for the comparison.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/shell/conversions.h"
#include "common/shell/evaluator.h"
#include "common/shell/vektor.h"
#include "common/statements/arucache.h"
#include "common/statements/calcaruanne.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QRegularExpression>

// Holds copies of the stack entries, because the entries themselves are deleted when the stacks
// are freed.
TRekEx::TRekEx(const QList<TCalcSumRef> &stack, const TCalcSumRef &found)
    : EAppError(QStringLiteral("Rekursioon aruande kirjelduses"))
    , Stack(stack)
    , Found(found)
{
}

namespace
{

// The comma belongs to numbers, so arguments need another separator: ROUNDTO(2,5; 1) has two
// arguments, 2.5 and 1.
const QChar DecimalComma = QLatin1Char(',');
const QChar ArgumentSeparator = QLatin1Char(';');

// Formulas computed outside the formula pass (a hide-if expression or a value
// read after a failed run) still need stacks to find recursion; they are made
// for the outermost sum and freed with whatever an error left on them.
class StackScope
{
public:
    StackScope(Pinu *&rows, Pinu *&refs)
        : m_rows(rows)
        , m_refs(refs)
    {
        // Stacks that exist belong to the formula pass or to an outer sum; a nested sum must share
        // them, or it would not see the sums that wait for it.
        if (m_refs) return;
        m_owns = true;
        m_rows = new Pinu;
        m_refs = new Pinu;
    }
    ~StackScope()
    {
        if (!m_owns) return;
        // Only the sum entries are deleted. The row stack holds pointers to rows of the statement,
        // which it does not own.
        while (auto *ref = static_cast<TCalcSumRef *>(m_refs->Pop()))
            delete ref;
        delete m_refs;
        delete m_rows;
        m_refs = nullptr;
        m_rows = nullptr;
    }
    StackScope(const StackScope &) = delete;
    StackScope &operator=(const StackScope &) = delete;

private:
    Pinu *&m_rows;
    Pinu *&m_refs;
    bool m_owns = false;
};

enum Comparison { cmpNone, cmpLess, cmpGreater, cmpLessEqual, cmpGreaterEqual, cmpEqual, cmpNotEqual };

// A variable text split into its name, comparison and bound; false for a
// comparison that is written wrong ("<>", "=<", "5>" ...).
bool splitComparison(const QString &text, QString &name, Comparison &op, QString &bound)
{
    op = cmpNone;
    for (const QChar c : text.trimmed()) {
        // Spaces are dropped anywhere in the text, so "Sum1 > 5" and "Sum1>5" are split alike.
        if (c == u' ') continue;
        if (c == u'<' || c == u'>' || c == u'!') {
            if (op != cmpNone) return false;
            // A "!" alone already means not equal; the "=" of "!=" then changes nothing.
            op = c == u'<' ? cmpLess : c == u'>' ? cmpGreater : cmpNotEqual;
        } else if (c == u'=') {
            // An "=" is accepted only before the bound begins: "Sum1>=5" passes and "Sum1>5=" is
            // refused.
            if (!bound.isEmpty()) return false;
            if (op == cmpNone)
                op = cmpEqual;
            else if (op == cmpLess)
                op = cmpLessEqual;
            else if (op == cmpGreater)
                op = cmpGreaterEqual;
        } else if (op == cmpNone) {
            name += c;
        } else {
            bound += c == u',' ? QChar(u'.') : c;
        }
    }
    return true;
}

// The number the bound begins with; 0 when it begins with none.
double leadingNumber(const QString &text)
{
    // Whatever follows the number is ignored: "12abc" gives 12, "-1.5e3" gives -1500 and "abc"
    // gives 0.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).toDouble() : 0;
}

// No comparison counts as fulfilled, so a plain reference keeps its value. Equality is exact, with
// no tolerance.
bool holds(double value, Comparison op, double bound)
{
    switch (op) {
    case cmpLess:
        return value < bound;
    case cmpGreater:
        return value > bound;
    case cmpLessEqual:
        return value <= bound;
    case cmpGreaterEqual:
        return value >= bound;
    case cmpEqual:
        return value == bound;
    case cmpNotEqual:
        return value != bound;
    case cmpNone:
        break;
    }
    return true;
}

// Cuts off the time of day, as the figures are read by whole days.
QDate dayOf(rtl::TDateTime date)
{
    return rtl::toQDate(rtl::dateOf(date));
}

} // namespace

// From 10 January to 20 March this gives 1 January to 31 March. From 16 January to 15 March it
// gives 1 February to the last day of February. From 20 January to 10 February it gives 1 February
// and 31 January, so no month is left.
void EmployeeAverageMonths(const QDate &start, const QDate &end, QDate &first, QDate &last)
{
    const QDate startMonth(start.year(), start.month(), 1);
    first = start.day() == 1 ? start : start.day() > 15 ? startMonth.addMonths(1) : startMonth;
    const QDate endMonth(end.year(), end.month(), 1);
    last = end.day() > 15 ? endMonth.addMonths(1).addDays(-1) : endMonth.addDays(-1);
}

// --- sums ------------------------------------------------------------------

double TCalcAruanne::ComputeSum(TCalcAruMasterRida &row, int n)
{
    // Negative numbers address journal values, which have no formula to compute. A column title
    // row has no sums and gives 0 whatever the number.
    if (n < 0 || row.OnVeerutiitel) return 0;
    if (n < 1 || n > TAruMasterRida::SumCount)
        throw EAppError(QStringLiteral("Ootamatu summa indeks: ") + QString::number(n));
    TCalcMasterContainer &c = row.Container;
    // Besides saving work, this lets many formulas refer to one sum without being taken for
    // recursion: a finished sum is no longer on RecStack.
    if (c.Computed[n - 1]) return c.Sums[n - 1];

    const QString text = row.Sum(n).trimmed();
    // A text that begins with an apostrophe is not evaluated; like an empty one it counts as a
    // computed 0.
    if (text.isEmpty() || text.startsWith(QLatin1Char('\''))) {
        c.Sums[n - 1] = 0;
        c.Computed[n - 1] = true;
        return 0;
    }

    StackScope scope(RowStack, RecStack);
    // If Sum1 refers to Sum2 and Sum2 back to Sum1, the stack holds Sum1 and Sum2 when Sum1 is
    // asked for again. The error then carries both entries and the repeated Sum1.
    for (int i = 0; i < RecStack->Count(); ++i) {
        const auto *ref = static_cast<const TCalcSumRef *>(RecStack->At(i));
        if (ref->Row != &row || ref->SumNr != n) continue;
        QList<TCalcSumRef> pending;
        for (int k = 0; k < RecStack->Count(); ++k)
            pending << *static_cast<const TCalcSumRef *>(RecStack->At(k));
        throw TRekEx(pending, *ref);
    }
    // Both entries must be in place before the evaluation: one lets a nested call find the
    // recursion, the other tells which row an unprefixed name belongs to.
    RecStack->Push(new TCalcSumRef { &row, n });
    RowStack->Push(&row);

    // An error leaves both entries on the stacks: the report lists them as
    // the chain of sums that were waiting.
    double value = EvalFormulaValue(text, 0, -1, ExEvalVariable, this, DecimalComma, ExEvalFunction, this,
        ArgumentSeparator, nullptr, nullptr, QLatin1Char('?'), QLatin1Char(':'), nullptr, QChar());
    // The coefficient is applied before rounding and the sign after it. A formula value of 2469
    // with coefficient 0.5 gives 1234.5, in whole units 1235, and -1235 with MuudaMark. Sums that
    // refer to this one work from the rounded figure.
    value = CalcRound(value * row.Koef, RoundingMode);
    if (row.MuudaMark) value = -value;
    c.Sums[n - 1] = value;
    c.Computed[n - 1] = true;
    // Leaves the stacks as they were found, so that the waiting formula reads its own row again.
    delete static_cast<TCalcSumRef *>(RecStack->Pop());
    RowStack->Pop();
    return value;
}

// --- variables -------------------------------------------------------------

double TCalcAruanne::PrecisionStep() const
{
    switch (Run.Tapsus) {
    case 1:
        return 1;
    case 2:
        return 1000;
    default:
        return 0.01;
    }
}

TCalcAruMasterRida *TCalcAruanne::currentFormulaRow() const
{
    // The innermost evaluation decides: a sum that a hide-if expression
    // computes on demand reads its own row, not the hidden one.
    if (RowStack && RowStack->Count() > 0) return static_cast<TCalcAruMasterRida *>(RowStack->Top());
    return HideIfRow;
}

double TCalcAruanne::EvalVariable(const QString &name, bool &found)
{
    found = true;
    // Only "VPer" selects the comparison period; the names ending in a plain "Per" give index 0.
    const int period = name.endsWith(QLatin1String("VPer")) ? 1 : 0;
    if (name == u"TAPSUS") return PrecisionStep();
    if (name == u"KeskmTootajaidPer" || name == u"KeskmTootajaidVPer") return AverageEmployees(period);
    if (name == u"AutodeArv100ePer" || name == u"AutodeArv100eVPer") return CarCount(period, 1);
    if (name == u"AutodeArvEmePer" || name == u"AutodeArvEmeVPer") return CarCount(period, 2);
    if (name == u"PvArveleAlampiirPer" || name == u"PvArveleAlampiirVPer") return CapitalisationLimit(period);

    static const QString taxPrefix = QStringLiteral("MAKSU_MAAR_");
    if (name.startsWith(taxPrefix)) {
        QString code = name.mid(taxPrefix.size());
        QString choice;
        // The search starts at the second character, so a dot in first place stays part of the
        // code. "MAKSU_MAAR_X.Vpl" gives the code "X" and the choice "Vpl".
        const int dot = int(code.indexOf(QLatin1Char('.'), 1));
        if (dot > 0) {
            choice = code.mid(dot + 1);
            code.truncate(dot);
        }
        // The end of the period serves when there is no choice or an unknown one, and for the
        // comparison choices when the run has no comparison.
        rtl::TDateTime date = Run.PerLopp;
        if (choice == u"Apa")
            date = Run.PerAlgus;
        else if (choice == u"Vpl" && Run.Vordlus)
            date = Run.VPerLopp;
        else if (choice == u"Vpa" && Run.Vordlus)
            date = Run.VPerAlgus;
        if (date == 0) date = Run.PerLopp;
        return TaxConstant(code, found, dayOf(date));
    }
    return referenceValue(name, found);
}

// "R120:Sum3>=100,5" takes Sum3 of the row numbered 120 and returns it when it is at least 100.5:
// 250 stays 250, while 100 becomes 0. A comparison that does not hold still leaves the name found.
double TCalcAruanne::referenceValue(const QString &text, bool &found)
{
    found = false;
    QString name, boundText;
    Comparison op = cmpNone;
    if (!splitComparison(text, name, op, boundText)) return 0;
    const double bound = leadingNumber(boundText);

    QString aruTyyp, reference;
    qint32 aruId = 0, omaYld = 0;
    if (ParseKujuAruLink(name, aruTyyp, aruId, omaYld, reference)) {
        TExtKujuAruCache *cache = KujuAruCache();
        if (!cache) return 0;
        return cache->GetValue(aruTyyp, aruId, found, reference, omaYld);
    }

    TCalcAruMasterRida *row = nullptr;
    const int colon = int(name.indexOf(QLatin1Char(':')));
    if (name.startsWith(QLatin1Char('R')) && colon > 0) {
        const QString digits = name.mid(1, colon - 1);
        bool ok = false;
        const int nr = digits.toInt(&ok);
        if (!ok) throw EConvertError(QStringLiteral("Sobimatu väärtus täisarvule: ") + digits);
        // The first row with the number wins when several share it.
        for (int i = 0; i < RowCount() && !row; ++i)
            if (CalcRow(i)->ReaNr == nr) row = CalcRow(i);
        if (!row) return 0;
        name = name.mid(colon + 1);
    } else {
        row = currentFormulaRow();
        if (!row) return 0;
    }

    double value = 0;
    try {
        const int index = TCalcContainer::ValueIndexOf(name);
        // A positive index is a sum that may not be computed yet; a negative one is a journal
        // value and is read as it stands.
        if (index > 0) ComputeSum(*row, index);
        value = row->Container.GetValue(index);
    } catch (const TRekEx &) {
        // A sum that waits for itself is a fault of the description, not an
        // unknown name: it goes to the report with the cycle.
        throw;
    } catch (...) {
        // Any other error, from an unknown value name or from the formula of the sum, leaves found
        // false.
        return 0;
    }
    found = true;
    return holds(value, op, bound) ? value : 0;
}

double TCalcAruanne::EvalFunction(const QString &name, const double *arguments, int count, bool &found)
{
    // Other names leave found as the caller set it.
    if (name.trimmed().compare(u"ROUNDTO", Qt::CaseInsensitive) != 0 || count < 1) return 0;
    found = true;
    // With one argument the run's precision is the step, for example 1000 when Tapsus is 2.
    const double step = count == 1 ? PrecisionStep() : arguments[1];
    if (step == 0) throw TEvalExpError(eeDivideByZero, 0, name);
    return RoundTo(arguments[0], step);
}

double ExEvalVariable(const QString &name, bool &found, void *statement)
{
    if (!statement) throw EAppError(QStringLiteral("ExEvalVariable: puudub ptParam"));
    return static_cast<TCalcAruanne *>(statement)->EvalVariable(name, found);
}

double ExEvalFunction(const QString &name, const double *arguments, int count, bool &found, void *statement)
{
    if (!statement) return 0;
    return static_cast<TCalcAruanne *>(statement)->EvalFunction(name, arguments, count, found);
}

// --- company figures -------------------------------------------------------

namespace
{

// Runs a read on the statement's query in the caller's transaction, or in
// one of its own that it commits; the query is closed either way.
template <class Read> void readFigure(db::SqlStatement &q, const QString &sql, Read read)
{
    db::TransactionScope scope(*q.transaction(), db::TransactionScope::Join);
    try {
        q.setSQL(sql);
        read(q);
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
    // Reached only after a successful read, and with the query already closed.
    scope.commit();
}

} // namespace

double TCalcAruanne::AverageEmployees(int period)
{
    TCalcFigure &figure = Employees[period];
    if (figure.Computed) return figure.Value;
    figure.Value = 0;
    if (Run.Query && (period == 0 || Run.Vordlus)) {
        QDate first, last;
        EmployeeAverageMonths(dayOf(period == 0 ? Run.PerAlgus : Run.VPerAlgus),
            dayOf(period == 0 ? Run.PerLopp : Run.VPerLopp), first, last);
        double hours = 0;
        readFigure(*Run.Query,
            QStringLiteral("select SUM(TA_KOKKU_TUNDE) from TOOAEG_KOKKU"
                           " where P_PER_LOPP >= :ALGUS and P_PER_LOPP <= :LOPP"),
            [&](db::SqlStatement &q) {
                q.ParamByName(QStringLiteral("ALGUS")).setAsDate(first);
                q.ParamByName(QStringLiteral("LOPP")).setAsDate(last);
                q.ExecQuery();
                // SUM over no rows still returns one row, holding null; the hours then stay 0.
                if (!q.Eof() && !q.IsNull(0)) hours = q.AsFloat(0);
            });
        if (hours != 0 && dmMainData) {
            const double workHours = dmMainData->Rates->CountWorkHours(first, last);
            // 1600 hours worked against 160 working hours in the same months give an average of
            // 10.
            if (workHours != 0) figure.Value = hours / workHours;
        }
    }
    // A missing query, comparison or working time is kept as 0 too. A database error skips this
    // line, so the next use reads again.
    figure.Computed = true;
    return figure.Value;
}

// One query fills both kinds, whichever is asked for first. The kind must be 1 or 2, as it indexes
// the array.
double TCalcAruanne::CarCount(int period, int kind)
{
    TCalcFigure(&counts)[2] = Cars[period];
    if (!counts[0].Computed) {
        // Clears what a read that failed halfway may have left behind.
        counts[0] = counts[1] = TCalcFigure {};
        if (Run.Query && (period == 0 || Run.Vordlus)) {
            const QDate start = dayOf(period == 0 ? Run.PerAlgus : Run.VPerAlgus);
            const QDate end = dayOf(period == 0 ? Run.PerLopp : Run.VPerLopp);
            readFigure(*Run.Query,
                QStringLiteral("select KASUTUSOTSTARVE, COUNT(DISTINCT REGISTRIMARK) from SOIDUAUTOD"
                               " where (KUNI_KUUP is null or KUNI_KUUP >= :ALGUS)"
                               " and (ALATES_KUUP is null or ALATES_KUUP <= :LOPP)"
                               " group by KASUTUSOTSTARVE"),
                [&](db::SqlStatement &q) {
                    q.ParamByName(QStringLiteral("ALGUS")).setAsDate(start);
                    q.ParamByName(QStringLiteral("LOPP")).setAsDate(end);
                    q.ExecQuery();
                    for (; !q.Eof(); q.Next()) {
                        const int use = q.AsInteger(0);
                        if (use == 1 || use == 2) counts[use - 1].Value = q.AsFloat(1);
                    }
                });
        }
        counts[0].Computed = counts[1].Computed = true;
    }
    return counts[kind - 1].Value;
}

// The limit is taken as of the last day of the period, in the presentation currency.
double TCalcAruanne::CapitalisationLimit(int period)
{
    TCalcFigure &figure = AssetLimit[period];
    if (figure.Computed) return figure.Value;
    figure.Value = 0;
    if (dmTolvarMainData && (period == 0 || Run.Vordlus))
        figure.Value = dmTolvarMainData->Caches->GetAssetCapitalisationLimit(
            Run.EsitusValuuta, dayOf(period == 0 ? Run.PerLopp : Run.VPerLopp));
    figure.Computed = true;
    return figure.Value;
}

double TCalcAruanne::TaxConstant(const QString &code, bool &found, const QDate &date)
{
    found = false;
    if (!dmTolvarMainData) return 0;
    return dmTolvarMainData->Caches->GetTaxConstantValue(code, &found, date, Run.EsitusValuuta);
}

// --- hiding ----------------------------------------------------------------

bool TCalcAruanne::IsRowIncluded(int position) const
{
    const int index = position < 0 ? m_visiblePos : position;
    if (index < 0 || index >= RowCount()) return false;
    TCalcAruMasterRida &row = *CalcRow(index);
    if (!row.Naita) return false;

    const QString expression = row.PeidaKui.trimmed();
    if (!expression.isEmpty()) {
        // A failing expression would fail on every repaint: it is reported
        // once and its row stays shown for the rest of the run.
        if (FailedHideIf.contains(&row)) return true;
        // Evaluating may compute sums on demand and store them in the rows, so this const method
        // can change the statement.
        auto *self = const_cast<TCalcAruanne *>(this);
        QString fault;
        // Unprefixed names in the expression mean this row; the pointer must be cleared on success
        // and on failure alike, or later evaluations would read a stale row.
        HideIfRow = &row;
        try {
            const bool hide = EvalCondition(expression, 0, -1, ExEvalVariable, self, DecimalComma,
                ExEvalFunction, self, ArgumentSeparator, nullptr, nullptr, nullptr, QChar());
            HideIfRow = nullptr;
            if (hide) return false;
        } catch (const TEvalExpError &e) {
            fault = QStringLiteral("alusel tekkis viga:\n") + FormulaErrorText(e) + QStringLiteral("  : ")
                + e.detail;
        } catch (...) {
            fault = QStringLiteral("alusel tekkis tundmatu viga");
        }
        if (!fault.isEmpty()) {
            HideIfRow = nullptr;
            // Recorded before the message is shown, so that a repaint in the meantime returns at
            // the check above.
            FailedHideIf.insert(&row);
            ui::ShowError(QStringLiteral("Rea: ") + row.GetListText()
                + QStringLiteral(" peitmisvajaduse hindamisel avaldise:\" \n") + expression
                + QStringLiteral("\" \n") + fault);
            return true;
        }
    }

    if (row.NaitaNullid || row.OnVeerutiitel) return true;
    // The sums are read as held and not computed here, so sums not yet computed count as zero. One
    // sum beyond the tolerance, of either sign, is enough to show the row.
    for (double sum : row.Container.Sums)
        if (sum > 0.0001 || sum < -0.0001) return true;
    return false;
}
