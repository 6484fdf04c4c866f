// The ledger reports on a company of a million entry rows, each against the
// bare aggregate over the same rows in the same run: one GROUP BY statement
// in its best plan. The report is opened through its data module with the
// parameters Rastel's filter gives it, and every row is fetched.
//
// The turnover sheet at two sizes, the first quarter (its accounts sum the
// 250,000 rows up to its end) and the year (the million), each against one
// GROUP BY of the same rows per account (BM_TurnoverBareSql, which says
// both times and their ratio and fails when an account's debit, credit or
// closing balance is not the aggregate's). Medians of five repetitions,
// RelWithDebInfo, on the machine shared with seven other developers:
//   before (three repetitions, load 15 to 18), the million rows sorted by
//   the account, the base currency, the side of the period start and, for
//   a row the presentation currency would convert, its day: the year
//   2,198 ms against 1,551 ms (1.42), the quarter 1,084 against 925 ms
//   (1.17);
//   books of which no row is converted (asked once through
//   KANDE_READ_PVAL_IDX, under 5 ms) sorted by the account and the side
//   alone (load 15): the year 1,686 against 1,535 ms (1.10), the quarter
//   949 against 922 ms (1.03); again (load 7 to 14): 1,682 against
//   1,513 ms (1.11) and 950 against 916 ms (1.05), the general ledger in
//   the same run 316 against 225 ms (1.41) and 1,101 against 897 ms (1.23).
// Of the year's remaining tenth nearly all is the side's key in the sort:
// in isql the statement by itself takes 1.69 s against the bare 1.53 s, the
// procedures around it and the account names about 15 ms more, and the
// module's dataset with the current account's first rows no more than the
// runs vary. The side as a boolean key, or three sums per account each over
// one side instead of the key, cost the same; the four keys of the books
// that convert cost 2.11 s. Grouped by account and day (73,000 groups) the
// statement alone takes 1.61 s, but the procedure would then have to walk
// its groups one by one (not tried: a loop costs about a microsecond a
// group, as much as it saves, and the groups grow with the years kept).
//
// The general ledger of the busy account at two sizes, against the same
// lines read by one bare statement (BM_GeneralLedgerBareLines: the rows with
// their heads joined, in the ledger's order, nothing taken out of the fetch
// buffer, and beside it module_x, the module's time over its own), same
// run, RelWithDebInfo, on a machine shared with four other
// builds and benches (load 6 to 9 on 15 cores: single runs of one bench
// vary by a third and more, so each figure is the best of five or seven
// repetitions, the median beside it). Three runs, the last two with the
// statements kept prepared:
//   second quarter (32,236 lines, the first quarter's rows in the opening):
//     module 441 / 411 / 394 ms (medians 506 / 471 / 523), bare lines
//     301 / 250 / 260 ms (313 / 287 / 304): 1.47 / 1.64 / 1.52 times;
//   the year (129,288 lines): module 1,499 / 1,298 / 2,018 ms (1,624 /
//     1,683 / 2,339), bare lines 1,128 / 1,137 / 1,025 ms (1,235 / 1,415 /
//     1,285): 1.33 / 1.14 / 1.97 times.
// A single run at a quieter moment gave the year 1,404 ms against 938 ms
// (1.50). Measured again (this machine shared, load 5 to 6, five
// repetitions): the quarter 351 ms against 247 ms (1.42; medians 360 and
// 258, 1.40), the year 1,246 against 1,007 ms (1.24; medians 1,301 and
// 1,028, 1.27); two thirds of the module's time is then the engine's.
// Again on a quiet machine (load under 1): the quarter 355 ms against
// 233 ms (medians, 1.52; means 358 and 236), the year 1,233 against
// 1,032 ms (1.19). The quarter's opening, 32,000 rows summed before its
// start, is about 50 ms of the 355; the lines alone are 1.3 times theirs.
// Later, quiet (load under 1), five repetitions, medians: the quarter
// 356 ms against 230 ms (1.55), the year 1,228 against 910 ms (1.35).
// Sampled (perf), the quarter's module time is the lines' fetch 59 %, the
// opening's sum 17 % (60 ms, a quarter of it reading pages the engine's
// cache no longer holds), our own rows 14 %.
// With the engine's own page cache on the company, as a company's database
// has it (the runs above had the templates' fifty pages; the figures hardly
// moved), and a column's repeated texts decoded once, quiet, five
// repetitions, medians: the quarter 334 ms against 221 ms (1.51), the year
// 1,170 against 900 ms (1.30), the turnover sheet 1,976 against 1,414 ms
// (1.40); again, means: module_x 1.51 and 1.31. Of the quarter's 334 ms the lines' statement alone is 224 to
// 228 ms (its LEFT JOIN of the heads 75 ms of it, the heads' CHAR column
// DOK_TYYP 18 ms), the opening's sum 40 to 42 ms, our own rows about 70 ms
// (about 6,000 instructions a line, half of it the texts of the line).
// PEARAAMAT_L, which the module read before, takes 2.3 to 3.8 s for the
// year and 0.9 to 1.3 s for the quarter in the same runs
// (BM_GeneralLedgerProcedure): two to three times the module.
//
// Later, the one account's lines read through the index's bitmap and put
// in the ledger's order by the module instead of walked in the index's
// order (the engine's instructions for them 1,648 -> 1,495 million), quiet,
// five repetitions: the quarter 334 ms against 246 ms (means, module_x
// 1.36; medians 329 and 249), the year 1,137 against 926 ms (1.23); run
// beside the index walk, three times each, the quarter 1.45 / 1.41 / 1.41
// against 1.50 / 1.41 / 1.74 and the year 1.25 / 1.17 / 1.20 against
// 1.27 / 1.30 / 1.39. Two runs more, right after a full build and test
// run beside it had ended (load 2.7, then 1.9): the quarter 1.42 / 1.51
// (means; medians 1.46 / 1.48), the year 1.47 / 1.22 (the module's year
// 1,318 then 1,159 ms, the same 2.09 billion instructions for the quarter
// under callgrind): a quarter's module time moves by a tenth from run to
// run on this machine, the bare lines' by less.
//
// What the module runs for a ledger filtered by accounts and dates only,
// with no presentation currency or one that every row is in already:
//   the lines of one account, one plain select with the head's columns and
//   the row's id, in the order the index's bitmap finds them, sorted by the
//   module by day, entry number and row:
//     SELECT ..., R.REA_ID FROM KANDE_READ R LEFT JOIN KANDE_HEAD H ON
//     H.HEAD_ID = R.HEAD_ID WHERE R.KONTO_NR = :A AND R.STATE = 0 AND
//     R.KANDE_KUUP BETWEEN :S AND :E
//     PLAN JOIN (R INDEX (KANDE_READ_KONTO_SALDO_IDX), H INDEX (PK_KANDE_HEAD))
//   the opening of one account, one ungrouped sum before the start:
//     PLAN (R INDEX (KANDE_READ_KONTO_SALDO_IDX))
//     (49 ms for the quarter's opening of 32,000 rows; grouped, walked in
//     the index's order, it took twice that);
//   a range of accounts goes through the chart, each account bounded as one
//   is, and its period's rows sorted (reading every row of the range in
//   the index's order took 12.4 s for the whole chart's quarter, this way
//   8.2 s; PEARAAMAT_L 13.0 s):
//     PLAN JOIN (SORT (JOIN (P INDEX (PK_KONTOPLAAN),
//       R INDEX (KANDE_READ_KONTO_SALDO_IDX))), H INDEX (PK_KANDE_HEAD))
//     and its openings
//     PLAN JOIN (P ORDER PK_KONTOPLAAN, R INDEX (KANDE_READ_KONTO_SALDO_IDX));
//   with a presentation currency, once per run, whether any row of the books
//   would be converted (a stated base currency below or above it, or an
//   empty one on a day of another base currency); when one would, the
//   ledger is left to PEARAAMAT_L:
//     SELECT FIRST 1 1 FROM KANDE_READ R WHERE R.PVAL_KOOD < :E
//       OR R.PVAL_KOOD >= :AFTER OR R.PVAL_KOOD IS NULL AND ...
//     PLAN (R INDEX (KANDE_READ_PVAL_IDX, KANDE_READ_PVAL_IDX,
//       KANDE_READ_PVAL_IDX))
//     (under 1 ms; "> :E" instead of ">= :AFTER" walked every euro row of
//     the index, 12 ms).
// The row's and the head's texts come as two columns and are joined as the
// rows pass, with the running balance in the columns' own ten-thousandths;
// the opening and closing lines are added there too. Every line, type and
// value is PEARAAMAT_L's on this company for the whole chart over the
// quarter and the year, with and without the euro as presentation
// currency, a range of accounts and the busy account alone.
//
// What is left: the bare lines leave every value in the fetch buffer, the
// module keeps 18 cells a line in its dataset (about 800 bytes a line,
// 100 MB for the year, made and freed again by every opening), which is
// most of the difference and what grows with the load of the machine; the
// quarter also pays its opening's 32,000 rows (53 ms, a fifth of its bare
// lines). With the cells left unfilled but for two the quarter took 349 to
// 375 ms against bare lines of 256 to 258 ms.
// Tried and left before: a selectable procedure that only SUSPENDs the bare
// lines' columns costs 1.9 times the bare select by itself; the running
// balance and the per-account lines as window sums cost the server 3.5 s on
// the year; the server's string joins of the texts 0.6 s, and the
// presentation-currency test per row 0.7 s.

#include "bench/benchcompany.h"
#include "bench/benchrun.h"
#include "common/ledger/daybookdata.h"
#include "common/ledger/generalledgerdata.h"
#include "common/ledger/turnoverdata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace
{

benchcompany::Company *g_company = nullptr;

const QDate kMonthStart(benchcompany::kYear, 3, 1);
const QDate kMonthEnd(benchcompany::kYear, 3, 31);

// Runs one aggregate statement to its end; the rows it gives are counted so
// that the fetch cannot be left out. Gives the milliseconds a run took.
double RunBare(benchmark::State &state, const QString &sql, const QVariantList &params)
{
    db::Transaction t(&g_company->dm().dbFirma);
    t.Params = db::ReadCommittedNoWait();
    t.StartTransaction();
    db::SqlStatement s(&t);
    s.setSQL(sql);
    qint64 rows = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (int i = 0; i < params.size(); ++i)
            s.params()[i].setValue(params[i]);
        for (s.ExecQuery(); !s.Eof(); s.Next())
            ++rows;
        s.Close();
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6 / double(state.iterations());
    t.Commit();
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    return ms;
}

void FetchAll(benchmark::State &state, db::DataSet &ds, qint64 &rows)
{
    ds.Open();
    ds.Last();
    rows += ds.RecordCount();
    ds.Close();
    benchmark::DoNotOptimize(rows);
    (void)state;
}

// The turnover sheet's two sizes: the first quarter, whose accounts sum the
// rows up to its end (a quarter of the books), and the whole year (all of
// them). Both start with the year, so that a sheet's debit and credit are
// the bare aggregate's and its closing balance their difference.
QDate TurnoverEnd(const benchmark::State &state)
{
    return state.range(0) == 0 ? QDate(benchcompany::kYear, 3, 31) : benchcompany::YearEnd();
}

// A module's time of each size over all its runs, which the bare bench run
// after it sets its own beside.
struct Spent {
    double seconds = 0;
    qint64 runs = 0;
};

// Per account the debit and credit turnover and the closing balance.
struct Sums {
    double debit = 0, credit = 0, closing = 0;
};
using AccountSums = std::map<QString, Sums>;

struct TurnoverRun {
    Spent spent;
    AccountSums sums;
};
std::map<int64_t, TurnoverRun> g_turnover;

// The turnover sheet as Rastel opens it: the filter's default presentation
// currency is the euro, the currency of the books, and the rows of the
// current account follow the accounts.
void BM_TurnoverSheet(benchmark::State &state)
{
    TdmKaibmik m(nullptr);
    m.SetParam(QStringLiteral("P_KUUP_ALG"), benchcompany::YearStart());
    m.SetParam(QStringLiteral("P_KUUP_LOPP"), TurnoverEnd(state));
    m.SetParam(QStringLiteral("P_ESITUS_VAL"), QStringLiteral("EUR"));
    m.SetParam(QStringLiteral("P_LEP_NULL"), 0);
    m.SetParam(QStringLiteral("P_PROJ_NULL"), 0);
    m.SetParam(QStringLiteral("P_PEIDA_NULLID"), 1);
    m.trAruTrans->StartTransaction();
    qint64 rows = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        FetchAll(state, *m.quKaibmikPais, rows);
    TurnoverRun &run = g_turnover[state.range(0)];
    run.spent.seconds += double(clock.nsecsElapsed()) / 1e9;
    run.spent.runs += state.iterations();
    // The sheet's figures once more, outside the time, for the bare
    // aggregate to be compared with.
    run.sums.clear();
    db::Query &q = *m.quKaibmikPais;
    for (q.Open(); !q.Eof(); q.Next())
        run.sums[q.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed()]
            = { q.FieldByName(QStringLiteral("D_SUM"))->AsFloat(),
                  q.FieldByName(QStringLiteral("K_SUM"))->AsFloat(),
                  q.FieldByName(QStringLiteral("LOPPSALDO"))->AsFloat() };
    q.Close();
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// The one GROUP BY over the same rows, after the sheet of the same size:
// both times and their ratio, and the sheet's figures compared with its own
// (an account the sheet leaves out must be all zero).
void BM_TurnoverBareSql(benchmark::State &state)
{
    const QString sql = QStringLiteral("SELECT R.KONTO_NR, SUM(R.D_SUM), SUM(R.K_SUM) FROM KANDE_READ R\n"
                                       "WHERE R.STATE = 0 AND R.KANDE_KUUP <= :P0\n"
                                       "GROUP BY R.KONTO_NR\n"
                                       "PLAN SORT (R NATURAL)");
    const double bareMs = RunBare(state, sql, { TurnoverEnd(state) });
    const auto module = g_turnover.find(state.range(0));
    if (module == g_turnover.end() || module->second.spent.runs == 0 || bareMs <= 0) return;
    const double moduleMs = module->second.spent.seconds * 1e3 / double(module->second.spent.runs);
    state.counters["module_ms"] = moduleMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["ratio"] = moduleMs / bareMs;

    db::Transaction t(&g_company->dm().dbFirma);
    t.Params = db::ReadCommittedNoWait();
    t.StartTransaction();
    db::SqlStatement s(&t);
    s.setSQL(sql);
    s.params()[0].setValue(TurnoverEnd(state));
    AccountSums bare;
    for (s.ExecQuery(); !s.Eof(); s.Next())
        bare[s.AsString(0).trimmed()] = { s.AsFloat(1), s.AsFloat(2), s.AsFloat(1) - s.AsFloat(2) };
    s.Close();
    t.Commit();
    const AccountSums &sheet = module->second.sums;
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.005; };
    static std::string why;
    why.clear();
    for (const auto &[account, sums] : sheet)
        if (!bare.count(account))
            why = "the sheet has account " + account.toStdString() + ", the aggregate not";
    for (const auto &[account, b] : bare) {
        const auto found = sheet.find(account);
        const Sums seen = found == sheet.end() ? Sums {} : found->second;
        const bool zero = near(b.debit, 0) && near(b.credit, 0);
        if (found == sheet.end() ? !zero
                                 : !near(seen.debit, b.debit) || !near(seen.credit, b.credit)
                    || !near(seen.closing, b.closing))
            why = "account " + account.toStdString() + ": the sheet " + std::to_string(seen.debit) + " / "
                + std::to_string(seen.credit) + " / " + std::to_string(seen.closing) + ", the aggregate "
                + std::to_string(b.debit) + " / " + std::to_string(b.credit) + " / "
                + std::to_string(b.closing);
    }
    if (!why.empty()) state.SkipWithError(why.c_str());
}

// The general ledger's two sizes: the busy account over the second quarter,
// with the first quarter in its opening balance, and over the whole year.
QDate LedgerStart(const benchmark::State &state)
{
    return state.range(0) == 0 ? QDate(benchcompany::kYear, 4, 1) : benchcompany::YearStart();
}
QDate LedgerEnd(const benchmark::State &state)
{
    return state.range(0) == 0 ? QDate(benchcompany::kYear, 6, 30) : benchcompany::YearEnd();
}

// The general ledger's conditions: the busy account over the period, in the euro.
QList<QPair<QString, QVariant>> LedgerParams(const benchmark::State &state)
{
    const QString account = QString::fromLatin1(benchcompany::kBusyAccount);
    return { { QStringLiteral("P_KUUP_ALG"), LedgerStart(state) },
        { QStringLiteral("P_KUUP_LOPP"), LedgerEnd(state) }, { QStringLiteral("P_KONTO_ALG"), account },
        { QStringLiteral("P_KONTO_LOPP"), account },
        { QStringLiteral("P_ESITUS_VAL"), QStringLiteral("EUR") }, { QStringLiteral("P_LEP_NULL"), 0 },
        { QStringLiteral("P_PROJ_NULL"), 0 } };
}

std::map<int64_t, Spent> g_ledgerSpent;

void BM_GeneralLedger(benchmark::State &state)
{
    TdmPearaamat m(nullptr);
    for (const auto &[name, value] : LedgerParams(state))
        m.SetParam(name, value);
    m.trAruTrans->StartTransaction();
    qint64 rows = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        FetchAll(state, *m.quPearaamat, rows);
    Spent &spent = g_ledgerSpent[state.range(0)];
    spent.seconds += double(clock.nsecsElapsed()) / 1e9;
    spent.runs += state.iterations();
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// The same ledger fetched straight from PEARAAMAT_L, with no dataset behind
// it: what the procedure, which the module leaves the other filters to,
// costs for the record.
void BM_GeneralLedgerProcedure(benchmark::State &state)
{
    TdmPearaamat m(nullptr);
    db::Transaction t(&g_company->dm().dbFirma);
    t.Params = db::ReadCommittedNoWait();
    t.StartTransaction();
    db::SqlStatement s(&t);
    s.setSQL(m.quPearaamat->sqlText());
    qint64 rows = 0;
    for (auto _ : state) {
        for (const QString &name : s.params().names())
            s.ParamByName(name).setValue(QVariant());
        for (const auto &[name, value] : LedgerParams(state))
            s.ParamByName(name).setValue(value);
        for (s.ExecQuery(); !s.Eof(); s.Next())
            ++rows;
        s.Close();
    }
    t.Commit();
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// The ledger's lines of the same account and period as one bare statement:
// the rows with their heads' texts in the ledger's order, with none of the
// ledger's sums.
void BM_GeneralLedgerBareLines(benchmark::State &state)
{
    const double bareMs = RunBare(state,
        QStringLiteral(
            "SELECT R.KANDE_KUUP, R.KANDE_NR, H.DOK_TYYP, H.DOK_TEG_NR, R.REA_SELGITUS, H.KANDE_SELGITUS,\n"
            "  R.KONTO_NR, R.ALLKONTO_NR, R.D_SUM, R.K_SUM, R.D_SUM_VAL, R.K_SUM_VAL, R.VAL_KOOD,\n"
            "  R.HEAD_ID, H.DOK_NR, H.DOK_TEG_NIMI\n"
            "FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID\n"
            "WHERE R.KONTO_NR = :P0 AND R.STATE = 0 AND R.KANDE_KUUP BETWEEN :P1 AND :P2\n"
            "ORDER BY R.KONTO_NR, R.STATE, R.KANDE_KUUP, R.KANDE_NR, R.REA_ID"),
        { QString::fromLatin1(benchcompany::kBusyAccount), LedgerStart(state), LedgerEnd(state) });
    const auto module = g_ledgerSpent.find(state.range(0));
    if (module != g_ledgerSpent.end() && module->second.runs > 0 && bareMs > 0) {
        const double moduleMs = module->second.seconds * 1e3 / double(module->second.runs);
        state.counters["module_ms"] = moduleMs;
        state.counters["module_x"] = moduleMs / bareMs;
    }
}

// One account's rows are best found through the account index and sorted;
// the natural scan is timed too, for the record.
void BM_GeneralLedgerBareSql(benchmark::State &state)
{
    RunBare(state,
        QStringLiteral("SELECT R.KONTO_NR, SUM(R.D_SUM), SUM(R.K_SUM) FROM KANDE_READ R\n"
                       "WHERE R.KONTO_NR = :P0 AND R.STATE = 0 AND R.KANDE_KUUP <= :P1\n"
                       "GROUP BY R.KONTO_NR\n"
                       "PLAN SORT (R INDEX (KANDE_READ_KONTO_SALDO_IDX))"),
        { QString::fromLatin1(benchcompany::kBusyAccount), benchcompany::YearEnd() });
}

// The ledger's lines as one GROUP BY statement: the same rows with the same
// columns and texts, one group a row, in the ledger's order, without the
// opening and closing lines and the running balance.
void BM_GeneralLedgerBareSqlLines(benchmark::State &state)
{
    RunBare(state,
        QStringLiteral(
            "SELECT R.KANDE_KUUP, R.KANDE_NR, H.DOK_TYYP, H.DOK_TEG_NR, R.REA_SELGITUS, H.KANDE_SELGITUS,\n"
            "  R.KONTO_NR, R.ALLKONTO_NR, SUM(R.D_SUM), SUM(R.K_SUM), SUM(R.D_SUM_VAL), SUM(R.K_SUM_VAL),\n"
            "  R.VAL_KOOD, R.HEAD_ID, H.DOK_NR, H.DOK_TEG_NIMI\n"
            "FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID\n"
            "WHERE R.KONTO_NR = :P0 AND R.STATE = 0 AND R.KANDE_KUUP BETWEEN :P1 AND :P2\n"
            "GROUP BY R.KANDE_KUUP, R.KANDE_NR, R.REA_ID, H.DOK_TYYP, H.DOK_TEG_NR, R.REA_SELGITUS,\n"
            "  H.KANDE_SELGITUS, R.KONTO_NR, R.ALLKONTO_NR, R.VAL_KOOD, R.HEAD_ID, H.DOK_NR, H.DOK_TEG_NIMI"),
        { QString::fromLatin1(benchcompany::kBusyAccount), benchcompany::YearStart(),
            benchcompany::YearEnd() });
}

void BM_GeneralLedgerBareSqlNatural(benchmark::State &state)
{
    RunBare(state,
        QStringLiteral("SELECT R.KONTO_NR, SUM(R.D_SUM), SUM(R.K_SUM) FROM KANDE_READ R\n"
                       "WHERE R.KONTO_NR = :P0 AND R.STATE = 0 AND R.KANDE_KUUP <= :P1\n"
                       "GROUP BY R.KONTO_NR\n"
                       "PLAN SORT (R NATURAL)"),
        { QString::fromLatin1(benchcompany::kBusyAccount), benchcompany::YearEnd() });
}

// The day book of March: the month's entries with their rows' totals.
void BM_DayBook(benchmark::State &state)
{
    TdmPaevaraamat m(g_company->dm());
    m.SetParam(QStringLiteral("P_KUUP_ALG"), kMonthStart.toString(QStringLiteral("dd.MM.yyyy")));
    m.SetParam(QStringLiteral("P_KUUP_LOPP"), kMonthEnd.toString(QStringLiteral("dd.MM.yyyy")));
    m.trAruTrans.StartTransaction();
    qint64 rows = 0;
    for (auto _ : state)
        FetchAll(state, m.quPaevaraamat, rows);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_DayBookBareSql(benchmark::State &state)
{
    RunBare(state,
        QStringLiteral("SELECT R.HEAD_ID, SUM(R.D_SUM), SUM(R.K_SUM) FROM KANDE_READ R\n"
                       "WHERE R.STATE = 0 AND R.KANDE_KUUP BETWEEN :P0 AND :P1\n"
                       "GROUP BY R.HEAD_ID\n"
                       "PLAN SORT (R NATURAL)"),
        { kMonthStart, kMonthEnd });
}

BENCHMARK(BM_TurnoverSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_TurnoverBareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_GeneralLedger)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_GeneralLedgerProcedure)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK(BM_GeneralLedgerBareLines)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK(BM_GeneralLedgerBareSql)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_GeneralLedgerBareSqlLines)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_GeneralLedgerBareSqlNatural)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_DayBook)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_DayBookBareSql)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_ledger", g_company);
}
