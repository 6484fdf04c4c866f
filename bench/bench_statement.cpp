// A designed statement of 60 rows on the company of a million entry rows,
// against the bare aggregate over the same rows in the same run: one GROUP
// BY statement that sums the period's and the comparison's phases of every
// account, sub-account and currency the rows read.

#include "bench/benchcompany.h"
#include "bench/benchrun.h"
#include "common/statements/calcaruanne.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{

benchcompany::Company *g_company = nullptr;

// The second half of the year, compared with the first.
const QDate kPerAlgus(benchcompany::kYear, 7, 1);
const QDate kPerLopp(benchcompany::kYear, 12, 31);
const QDate kVPerAlgus(benchcompany::kYear, 1, 1);
const QDate kVPerLopp(benchcompany::kYear, 6, 30);

// Sixty rows over the chart "1000".."1199": account ranges of several
// widths naming each amount basis, sums of the sub-account accounts by
// sub-account, and the whole chart by account and by currency.
void describe(TCalcAruanne &aru)
{
    const auto add = [&aru](const QString &konto, int grouping, const QString &formula) {
        auto *row = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
        row->ReaNr = aru.RowCount() + 1;
        row->Konto = konto;
        row->GRAlus = grouping;
        row->Sum(1) = formula;
        aru.InsertRow(row);
    };
    const QString formulas[] = { QStringLiteral("LoppsaldoBPK"), QStringLiteral("MuutBPK - VPMuutBPK"),
        QStringLiteral("LoppsaldoTPK"), QStringLiteral("KPerVal") };
    for (int i = 0; i < 54; ++i) {
        const int from = 1000 + (i * 7) % 190;
        const int width = 1 + (i % 6) * 2;
        add(QStringLiteral("%1..%2").arg(from).arg(std::min(from + width, 1199)), 0, formulas[i % 4]);
    }
    add(QStringLiteral("1100..1109"), 7, formulas[0]);
    add(QStringLiteral("1110..1119"), 7, formulas[1]);
    add(QStringLiteral("1100..1119"), 2, formulas[0]);
    add(QStringLiteral("1000..1199"), 1, formulas[0]);
    add(QStringLiteral("1000..1099"), 6, formulas[3]);
    add(QStringLiteral("1000"), 0, formulas[2]);
}

// The books are kept in euros; a statement in another currency converts
// the rows at their own days' rates and the balances at the balance days'.
void runStatement(benchmark::State &state, const QString &currency)
{
    db::Transaction t(&g_company->dm().dbFirma);
    t.Params = db::ReadCommittedNoWait();
    db::SqlStatement q(&t);
    qint64 rows = 0;
    for (auto _ : state) {
        TCalcAruanne aru;
        describe(aru);
        TCalcRunArgs args;
        args.Query = &q;
        args.PerAlgus = rtl::toDateTime(kPerAlgus);
        args.PerLopp = rtl::toDateTime(kPerLopp);
        args.VPerAlgus = rtl::toDateTime(kVPerAlgus);
        args.VPerLopp = rtl::toDateTime(kVPerLopp);
        args.Vordlus = true;
        args.EsitusValuuta = currency;
        if (!aru.Calculate(args)) state.SkipWithError("the statement failed");
        for (int i = 0; i < aru.RowCount(); ++i)
            rows += 1 + aru.CalcRow(i)->RowCount();
        benchmark::DoNotOptimize(aru.CalcRow(0)->Container.Values[2]);
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_Statement(benchmark::State &state)
{
    runStatement(state, QStringLiteral("EUR"));
}

void BM_StatementInDollars(benchmark::State &state)
{
    runStatement(state, QStringLiteral("USD"));
}

// The same journal rows summed once by hand: each phase a column of its
// own, by account, sub-account and currency.
void BM_StatementBareSql(benchmark::State &state)
{
    db::Transaction t(&g_company->dm().dbFirma);
    t.Params = db::ReadCommittedNoWait();
    t.StartTransaction();
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral(
        "SELECT R.KONTO_NR, R.ALLKONTO_NR, R.VAL_KOOD,\n"
        "  SUM(IIF(R.KANDE_KUUP < :VA, R.D_SUM, 0)), SUM(IIF(R.KANDE_KUUP < :VA, R.K_SUM, 0)),\n"
        "  SUM(IIF(R.KANDE_KUUP < :PA, R.D_SUM, 0)), SUM(IIF(R.KANDE_KUUP < :PA, R.K_SUM, 0)),\n"
        "  SUM(R.D_SUM), SUM(R.K_SUM), SUM(R.D_SUM_VAL), SUM(R.K_SUM_VAL)\n"
        "FROM KANDE_READ R\n"
        "WHERE R.STATE = 0 AND R.KANDE_KUUP <= :PL AND R.KONTO_NR BETWEEN '1000' AND '1199'\n"
        "GROUP BY R.KONTO_NR, R.ALLKONTO_NR, R.VAL_KOOD"));
    qint64 rows = 0;
    for (auto _ : state) {
        s.ParamByName(QStringLiteral("VA")).setAsDate(kVPerAlgus);
        s.ParamByName(QStringLiteral("PA")).setAsDate(kPerAlgus);
        s.ParamByName(QStringLiteral("PL")).setAsDate(kPerLopp);
        for (s.ExecQuery(); !s.Eof(); s.Next())
            ++rows;
        s.Close();
    }
    t.Commit();
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_Statement)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_StatementInDollars)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_StatementBareSql)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_statement", g_company);
}
