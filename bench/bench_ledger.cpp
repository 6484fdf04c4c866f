// The ledger reports on a company of a million entry rows, each against the
// bare aggregate over the same rows in the same run: one GROUP BY statement
// in its best plan. The report is opened through its data module with the
// parameters Rastel's filter gives it, and every row is fetched.

#include "bench/benchcompany.h"
#include "bench/benchrun.h"
#include "common/ledger/daybookdata.h"
#include "common/ledger/generalledgerdata.h"
#include "common/ledger/turnoverdata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{

benchcompany::Company *g_company = nullptr;

const QDate kMonthStart(benchcompany::kYear, 3, 1);
const QDate kMonthEnd(benchcompany::kYear, 3, 31);

// Runs one aggregate statement to its end; the rows it gives are counted so
// that the fetch cannot be left out.
void RunBare(benchmark::State &state, const QString &sql, const QVariantList &params)
{
    db::Transaction t(&g_company->dm().dbFirma);
    t.Params = db::ReadCommittedNoWait();
    t.StartTransaction();
    db::SqlStatement s(&t);
    s.setSQL(sql);
    qint64 rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < params.size(); ++i)
            s.params()[i].setValue(params[i]);
        for (s.ExecQuery(); !s.Eof(); s.Next())
            ++rows;
        s.Close();
    }
    t.Commit();
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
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

// The turnover sheet of the year as Rastel opens it: the filter's default
// presentation currency is the euro, the currency of the books.
void BM_TurnoverSheet(benchmark::State &state)
{
    TdmKaibmik m(nullptr);
    m.SetParam(QStringLiteral("P_KUUP_ALG"), benchcompany::YearStart());
    m.SetParam(QStringLiteral("P_KUUP_LOPP"), benchcompany::YearEnd());
    m.SetParam(QStringLiteral("P_ESITUS_VAL"), QStringLiteral("EUR"));
    m.SetParam(QStringLiteral("P_LEP_NULL"), 0);
    m.SetParam(QStringLiteral("P_PROJ_NULL"), 0);
    m.SetParam(QStringLiteral("P_PEIDA_NULLID"), 1);
    m.trAruTrans->StartTransaction();
    qint64 rows = 0;
    for (auto _ : state)
        FetchAll(state, *m.quKaibmikPais, rows);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_TurnoverBareSql(benchmark::State &state)
{
    RunBare(state,
        QStringLiteral("SELECT R.KONTO_NR, SUM(R.D_SUM), SUM(R.K_SUM) FROM KANDE_READ R\n"
                       "WHERE R.STATE = 0 AND R.KANDE_KUUP <= :P0\n"
                       "GROUP BY R.KONTO_NR\n"
                       "PLAN SORT (R NATURAL)"),
        { benchcompany::YearEnd() });
}

// The general ledger's conditions: the busy account over the year, in the euro.
QList<QPair<QString, QVariant>> LedgerParams()
{
    const QString account = QString::fromLatin1(benchcompany::kBusyAccount);
    return { { QStringLiteral("P_KUUP_ALG"), benchcompany::YearStart() },
        { QStringLiteral("P_KUUP_LOPP"), benchcompany::YearEnd() },
        { QStringLiteral("P_KONTO_ALG"), account }, { QStringLiteral("P_KONTO_LOPP"), account },
        { QStringLiteral("P_ESITUS_VAL"), QStringLiteral("EUR") }, { QStringLiteral("P_LEP_NULL"), 0 },
        { QStringLiteral("P_PROJ_NULL"), 0 } };
}

void BM_GeneralLedger(benchmark::State &state)
{
    TdmPearaamat m(nullptr);
    for (const auto &[name, value] : LedgerParams())
        m.SetParam(name, value);
    m.trAruTrans->StartTransaction();
    qint64 rows = 0;
    for (auto _ : state)
        FetchAll(state, *m.quPearaamat, rows);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// The same ledger fetched straight from the statement the module runs, with
// no dataset behind it: what the database does apart from the grid's data.
void BM_GeneralLedgerStatement(benchmark::State &state)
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
        for (const auto &[name, value] : LedgerParams())
            s.ParamByName(name).setValue(value);
        for (s.ExecQuery(); !s.Eof(); s.Next())
            ++rows;
        s.Close();
    }
    t.Commit();
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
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

BENCHMARK(BM_TurnoverSheet)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_TurnoverBareSql)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_GeneralLedger)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_GeneralLedgerStatement)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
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
