// Speed of a designed stock report of three levels (article group,
// warehouse, article; the quantity and the acquisition cost at the end of
// the period), run as the result window runs it, against the bare GROUP BY
// of the same sums over the same document rows, in one company database
// made for the run. Two measures: the run as the window opens (every group,
// the warehouses of the first group, the articles of its first warehouse)
// and the whole report as printing walks it (every row of every level).
// Each pair's second bench says both times and their ratio.
//
// Measured (RelWithDebInfo, a shared machine under the load of other builds,
// so a bare time moves by a third between runs; report against bare, ratio):
//   with the per-row PSQL calls (PER_P_K_SV and ESITUS_SUM4 in every sum)
//     200,000 rows: opening 18.5 s / 3.7 s = 5.0, whole 54.6 s / 12.8 s = 4.3
//     20,000 rows:  opening 1.40 s / 0.34 s = 4.1, whole 5.00 s / 1.45 s = 3.4
//   with the movement and the currency test written inline
//     200,000 rows: opening 7.15 s / 2.89 s = 2.5, whole 31.6 s / 8.79 s = 3.6
//     20,000 rows:  opening 0.57 s / 0.25 s = 2.3, whole 2.90 s / 0.88 s = 3.3
//   with the stocked articles inner-joined and the rows under a group
//   picked through its articles (three runs, one after another)
//     200,000 rows: opening 4.20 s / 2.42 s = 1.74, 3.92 / 3.32 = 1.18,
//                   4.17 / 3.03 = 1.38;
//                   whole 10.4 s / 8.80 s = 1.18, 13.2 / 8.58 = 1.53,
//                   10.3 / 8.70 = 1.18
//     20,000 rows:  opening 0.59 s / 0.41 s = 1.44, 0.43 / 0.30 = 1.40,
//                   0.57 / 0.41 = 1.40;
//                   whole 1.68 s / 1.02 s = 1.65, 1.75 / 1.24 = 1.41,
//                   1.71 / 1.19 = 1.44
//   so within twice the bare GROUP BY at both sizes, and the whole report
//   costs 85 microseconds a row at 20,000 rows and 52 to 66 at 200,000.
//
// What the levels cost before: each read every row up to the period's end,
// because outer joins fixed the document rows as the outer stream, and the
// levels under a group filtered by the group only after all the joins. The
// changed statements are the three level selects:
//   groups: the article join is an inner join (only stocked articles are
//   read, so every row has its article) ahead of the outer ones; its plan is
//   still a full read, as the bare statement's is:
//     PLAN SORT (JOIN (JOIN (JOIN (L_DOK_READ NATURAL, ARTIKKEL INDEX
//     (PK_ARTIKKEL)), OMA_LADU INDEX (PK_OMA_LADU, PK_OMA_LADU)), ART_GRUPP
//     INDEX (PK_ART_GRUPP)))
//   warehouses of a group and articles of a warehouse: besides the group's
//   code from the outer-joined group, the same code looked up from the
//   article, COALESCE((SELECT FIRST 1 VANEM0.ART_G_ID FROM ART_GRUPP VANEM0
//   WHERE VANEM0.ART_G_ID = ARTIKKEL.ART_G_ID), -1) = :PARAMETER0, so the
//   articles come first and their rows by the article index:
//     PLAN (VANEM0 INDEX (PK_ART_GRUPP))
//     PLAN SORT (JOIN (JOIN (JOIN (ARTIKKEL NATURAL, L_DOK_READ INDEX
//     (L_DOK_READ_ART)), OMA_LADU INDEX (PK_OMA_LADU, PK_OMA_LADU)),
//     ART_GRUPP INDEX (PK_ART_GRUPP)))
//   and for the articles the same with the sort inside:
//     PLAN JOIN (JOIN (SORT (JOIN (ARTIKKEL NATURAL, L_DOK_READ INDEX
//     (L_DOK_READ_ART))), OMA_LADU INDEX (PK_OMA_LADU, PK_OMA_LADU)),
//     ART_GRUPP INDEX (PK_ART_GRUPP))
// against the bare statements' PLAN SORT (SORT (JOIN (D RDB$DATABASE
// NATURAL, D RDB$DATABASE NATURAL, JOIN (R NATURAL, A INDEX (PK_ARTIKKEL)))))
// for the groups and PLAN SORT (JOIN (D RDB$DATABASE NATURAL, D RDB$DATABASE
// NATURAL, JOIN (A NATURAL, R INDEX (L_DOK_READ_ART)))) below them. The
// lookup is not COALESCE(ARTIKKEL.ART_G_ID, -1): an article may keep the
// code of a group that is gone, and it counts under no group. Tried and
// left: grouping by the code alone with MAX of the name (about 5 % on the
// group level, within the noise); written with an OR for the missing code
// the condition no longer lets the articles come first. What is left is the
// joins themselves: a level reads its rows joined to the article, both
// warehouses (an OR of two lookups) and the group, where the bare statement
// joins only the article; the sums on top cost little.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/demodesignedreports.h"
#include "tests/support/installation/installation.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/larudata.h"

#include <QDate>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{

// The count of document rows; a shorter run passes another through
// TOLVAR_BENCH_DESIGNED_ROWS.
int Rows()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TOLVAR_BENCH_DESIGNED_ROWS", &ok);
    return ok && n > 0 ? n : 200000;
}
constexpr int kGroups = 5;
constexpr int kArticles = 400;
constexpr int kWarehouses = 2;
constexpr int kRowsPerDocument = 20;
const QDate kStart(2025, 1, 1);
const QDate kEnd(2025, 9, 30);

struct Env {
    companytest::Installation site;
    std::unique_ptr<TdmTolvarMainData> dm;

    Env()
    {
        const QString file = QStringLiteral("bendesigned.fdb");
        site.addCompany(
            QStringLiteral("BEND"), file, {}, QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"));
        site.companySql(file,
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (:I, 'Ladu ' || :I); "
                           "I = I + 1; END END")
                .arg(kWarehouses));
        site.companySql(file,
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (:I, 'Grupp ' || :I); "
                           "I = I + 1; END END")
                .arg(kGroups));
        site.companySql(file,
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, ART_G_ID) "
                           "VALUES ('A' || :I, 'Kaup ' || :I, 'tk', 1, 1, MOD(:I, %2) + 1); "
                           "I = I + 1; END END")
                .arg(kArticles)
                .arg(kGroups));
        // Documents of twenty rows through the year: one in three a
        // receipt into a warehouse, one a sale out of it, one a transfer to
        // the next; one row in fifty an older version that counts nowhere.
        site.companySql(file,
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; DECLARE W INTEGER; "
                "DECLARE D DATE; BEGIN WHILE (I <= %1) DO BEGIN "
                "K = MOD(:I, 3); W = MOD(:I / 3, %2) + 1; D = DATEADD(MOD(:I, 365) DAY TO DATE "
                "'2025-01-01'); "
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP, LAHTE_LADU, SIHT_LADU, VAL_KOOD, PVAL_KOOD, MUUDAB_LADU) VALUES (:I, :I, 'LADU', "
                "DECODE(:K, 0, 'OST', 1, 'MYYK', 'LIIK'), 1, 0, :D, IIF(:K = 0, NULL, :W), "
                "DECODE(:K, 0, :W, 1, NULL, MOD(:W, %2) + 1), 'EUR', 'EUR', 1); "
                "I = I + 1; END END")
                .arg((Rows() + kRowsPerDocument - 1) / kRowsPerDocument)
                .arg(kWarehouses));
        site.companySql(file,
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE H INTEGER; DECLARE K INTEGER; BEGIN "
                "WHILE (I <= %1) DO BEGIN H = (:I - 1) / %2 + 1; K = MOD(H, 3); "
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, DOK_TYYP_KOOD, "
                "DOK_KUUP, LAHTE_LADU, SIHT_LADU, STATE, MUUDAB_LADU, KOGUS, SOETUS_SISSE, SOETUS_VALJA, "
                "KOKKU, "
                "PVAL_KOOD) SELECT :I, H.L_DOK_HEAD_ID, MOD(:I, %2) + 1, 'A' || (MOD(:I * 7, %3) + 1), "
                "'LADU', "
                "H.DOK_KUUP, H.LAHTE_LADU, H.SIHT_LADU, IIF(MOD(:I, 50) = 0, 1, 0), 1, "
                "IIF(:K = 0, 20, 1) + MOD(:I, 5), IIF(:K = 1, NULL, 1 + MOD(:I, 13)), "
                "IIF(:K = 0, NULL, 2 + MOD(:I, 11)), (IIF(:K = 0, 20, 1) + MOD(:I, 5)) * (1 + MOD(:I, 13)), "
                "'EUR' FROM L_DOK_HEAD H WHERE H.L_DOK_HEAD_ID = :H; "
                "I = I + 1; END END")
                .arg(Rows())
                .arg(kRowsPerDocument)
                .arg(kArticles));
        dm = site.openCompany(QStringLiteral("BEND"));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
    }
    ~Env() { dm.reset(); }
};

Env *g_env = nullptr;

// What a measure fetched: rows and the sum of its quantities, so that the
// two sides of a pair can be seen to give the same report.
struct Seen {
    int rows = 0;
    double quantity = 0;
};

std::unique_ptr<LaoAruanne> Prepared()
{
    auto report = admin::demoStockReport();
    report->Prepare(std::make_unique<TdmLaruData>(*g_env->dm), rtl::toDateTime(kStart), rtl::toDateTime(kEnd),
        MakeAruParamList(LaoAruParamDefs()), QStringLiteral("EUR"));
    return report;
}

void Take(db::DataSet &level, Seen &seen)
{
    ++seen.rows;
    seen.quantity += level.FieldByName(QStringLiteral("SUM0"))->AsFloat();
}

// The rows the window shows when it opens: every row of the outer level,
// the rows under its first row and so on down. Read where they stand: a
// move in a level would open the levels below it again.
Seen OpenedRows(LaoAruanne &report)
{
    Seen seen;
    for (db::Query *q : report.Levels) {
        q->FetchAll();
        const int sum = q->FieldByName(QStringLiteral("SUM0"))->Index();
        for (int row = 0; row < q->RecordCount(); ++row) {
            ++seen.rows;
            seen.quantity += q->valueAt(row, sum).toDouble();
        }
    }
    return seen;
}

Seen AllRows(LaoAruanne &report)
{
    Seen seen;
    std::function<void(size_t)> walk = [&](size_t level) {
        db::Query &q = *report.Levels[level];
        for (q.First(); !q.Eof(); q.Next()) {
            Take(q, seen);
            if (level + 1 < report.Levels.size()) walk(level + 1);
        }
    };
    walk(0);
    return seen;
}

// The same sums by a plain GROUP BY: every row counted once for the
// warehouse it enters and once for the one it leaves, by the levels' codes
// from the outermost to depth, restricted to the codes given for the levels
// above.
QString BareSql(int depth, const QStringList &above)
{
    const QStringList keys { QStringLiteral("COALESCE(A.ART_G_ID, -1)"),
        QStringLiteral("IIF(D.SUUND = 1, R.SIHT_LADU, R.LAHTE_LADU)"), QStringLiteral("R.ART_ID") };
    QString where;
    for (int i = 0; i < above.size(); ++i)
        where += QStringLiteral(" AND ") + keys[i] + QStringLiteral(" = '") + above[i] + QLatin1Char('\'');
    return QStringLiteral("SELECT ") + keys[depth - 1]
        + QStringLiteral(
            ", SUM(D.SUUND * R.KOGUS), SUM(IIF(D.SUUND = 1, COALESCE(R.KOKKU, 0), "
            "-COALESCE(R.SOETUS_VALJA, 0))) FROM L_DOK_READ R JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID "
            "CROSS JOIN (SELECT 1 AS SUUND FROM RDB$DATABASE UNION ALL SELECT -1 FROM RDB$DATABASE) D "
            "WHERE IIF(D.SUUND = 1, R.SIHT_LADU, R.LAHTE_LADU) IS NOT NULL AND R.STATE IN (0, 4) "
            "AND R.MUUDAB_LADU = 1 AND A.LADUSTATUD = 1 AND R.DOK_KUUP <= '")
        + kEnd.toString(Qt::ISODate) + QLatin1Char('\'') + where + QStringLiteral(" GROUP BY ")
        + keys[depth - 1] + QStringLiteral(" ORDER BY 1");
}

// Rows of one bare statement whose sums are not both zero (the report
// hides those); their codes in order.
QStringList BareLevel(db::Transaction &t, int depth, const QStringList &above, Seen &seen)
{
    db::Query q(&g_env->dm->dbFirma, &t);
    q.setSQL(BareSql(depth, above));
    q.Open();
    QStringList codes;
    for (q.First(); !q.Eof(); q.Next()) {
        const double quantity = q.Fields(1)->AsFloat(), cost = q.Fields(2)->AsFloat();
        if (std::abs(quantity) < 0.00005 && std::abs(cost) < 0.00005) continue;
        ++seen.rows;
        seen.quantity += quantity;
        codes << q.Fields(0)->AsString().trimmed();
    }
    q.Close();
    return codes;
}

Seen BareOpened(db::Transaction &t)
{
    Seen seen;
    QStringList above;
    for (int depth = 1; depth <= 3; ++depth) {
        const QStringList codes = BareLevel(t, depth, above, seen);
        if (codes.isEmpty()) break;
        above << codes.first();
    }
    return seen;
}

Seen BareAll(db::Transaction &t)
{
    Seen seen;
    std::function<void(int, const QStringList &)> walk = [&](int depth, const QStringList &above) {
        for (const QString &code : BareLevel(t, depth, above, seen))
            if (depth < 3) walk(depth + 1, above + QStringList { code });
    };
    walk(1, {});
    return seen;
}

double g_reportOpenMs = -1, g_reportAllMs = -1;
Seen g_reportOpen, g_reportAll;

// The report and the GROUP BY must have given the same rows.
void Compare(benchmark::State &state, const Seen &report, const Seen &bare)
{
    if (report.rows > 0 && (report.rows != bare.rows || std::abs(report.quantity - bare.quantity) > 0.01)) {
        static std::string why;
        why = "the report gave " + std::to_string(report.rows) + " rows of quantity "
            + std::to_string(report.quantity) + ", the GROUP BY " + std::to_string(bare.rows) + " of "
            + std::to_string(bare.quantity);
        state.SkipWithError(why.c_str());
    }
}

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The report's run timed on its own, then the bare GROUP BY beside it with
// both times and their ratio as counters.
template <class Walk> void TimeReport(benchmark::State &state, Walk walk, Seen &seen, double &ms)
{
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto report = Prepared();
        seen = walk(*report);
        spent += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        report.reset();
        state.ResumeTiming();
    }
    ms = Ms(spent) / double(state.iterations());
    state.counters["rows"] = seen.rows;
}

template <class Bare>
void TimeBareGroupBy(benchmark::State &state, Bare bare, const Seen &report, double reportMs)
{
    db::Transaction t(&g_env->dm->dbFirma);
    t.StartTransaction();
    Seen seen;
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        seen = bare(t);
        spent += std::chrono::steady_clock::now() - start;
    }
    t.Commit();
    const double ms = Ms(spent) / double(state.iterations());
    state.counters["rows"] = seen.rows;
    state.counters["report_ms"] = reportMs;
    state.counters["groupby_ms"] = ms;
    if (reportMs >= 0 && ms > 0) state.counters["ratio"] = reportMs / ms;
    Compare(state, report, seen);
}

void BM_ReportOpens(benchmark::State &state)
{
    TimeReport(state, OpenedRows, g_reportOpen, g_reportOpenMs);
}

void BM_BareGroupByOpens(benchmark::State &state)
{
    TimeBareGroupBy(state, BareOpened, g_reportOpen, g_reportOpenMs);
}

void BM_ReportWhole(benchmark::State &state)
{
    TimeReport(state, AllRows, g_reportAll, g_reportAllMs);
}

void BM_BareGroupByWhole(benchmark::State &state)
{
    TimeBareGroupBy(state, BareAll, g_reportAll, g_reportAllMs);
}

} // namespace

BENCHMARK(BM_ReportOpens)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareGroupByOpens)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReportWhole)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareGroupByWhole)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_designedreport", g_env);
}
