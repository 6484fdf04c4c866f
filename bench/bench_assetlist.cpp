// Amblet's asset list, the asset data module's quOtsiPohiVara opened and
// walked whole, at two sizes of the asset register, against the bare
// aggregate of the same acts' amounts. Every asset has two components, each
// acquired once and depreciated by the month for a year, so the list's
// values come from 26 act rows an asset that PV_SUMMAD and PV_KOMP_SUMMAD
// add up; the time per asset is what stays flat as the register grows.
//
// Measured (RelWithDebInfo, offscreen, a shared machine), a whole list:
//     500 assets: 233 ms, 466 us an asset (bare aggregate 123 us);
//   2,000 assets: 784 ms, 392 us an asset (bare aggregate 163 us).
// Before the procedures compared dates as DOK_KUUP + 0 a plan walked every
// act by date for each component, and an asset of the larger register cost
// twice as much.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/installation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace
{

const int kSizes[] = { 500, 2000 };

QString CompanyCode(int assets)
{
    return QStringLiteral("BP%1").arg(assets / 100);
}

struct Env {
    companytest::Installation site;
    int open = 0;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmPohiVarad> pv;

    Env()
    {
        for (int n : kSizes) {
            const QString file = QStringLiteral("benpv%1.fdb").arg(n);
            site.addCompany(CompanyCode(n), file, {}, QStringLiteral("KPLAAN_ID = 'EE'"));
            site.companySql(file,
                QStringLiteral("INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES ('LIN', "
                               "'Lineaarne', 'SOETUSMAKSUMUS*AMORDI_MAAR/100')"));
            site.companySql(file,
                QStringLiteral("INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, AP_KOOD) VALUES "
                               "('MASIN', 'Masinad', 'LIN')"));
            site.companySql(file,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; DECLARE M INTEGER; "
                    "DECLARE H INTEGER = 0; DECLARE R INTEGER = 0; BEGIN "
                    "WHILE (I <= %1) DO BEGIN "
                    "INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (:I, 'Vara ' || :I, 'MASIN'); "
                    "K = 1; WHILE (K <= 2) DO BEGIN INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, "
                    "PVK_NIMI) "
                    "VALUES (:I * 2 + :K, :I, 'Osa ' || :K); K = K + 1; END "
                    "M = 0; WHILE (M <= 12) DO BEGIN H = H + 1; "
                    "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD, "
                    "PVAL_KOOD) VALUES (:H, DATEADD(:M MONTH TO DATE '2025-01-31'), IIF(:M = 0, 1, 4), :I, "
                    "'PV', 'EUR'); "
                    "K = 1; WHILE (K <= 2) DO BEGIN R = R + 1; "
                    "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, SOETUSMAKSUMUS, "
                    "AMORT) VALUES (:R, :H, :I * 2 + :K, IIF(:M = 0, 1200, NULL), IIF(:M = 0, NULL, 10)); "
                    "K = K + 1; END M = M + 1; END I = I + 1; END END")
                    .arg(n));
        }
    }
    ~Env() { close(); }

    void close()
    {
        pv.reset();
        dm.reset();
        open = 0;
    }

    void use(int assets)
    {
        if (open == assets) return;
        close();
        dm = site.openCompany(CompanyCode(assets));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        pv = std::make_unique<TdmPohiVarad>(*dm);
        open = assets;
    }
};

Env *g_env = nullptr;

void BM_AssetList(benchmark::State &state)
{
    const int assets = int(state.range(0));
    g_env->use(assets);
    db::Query &list = g_env->pv->quOtsiPohiVara;
    double total = 0;
    for (auto _ : state) {
        list.Close();
        list.Open();
        total = 0;
        for (list.First(); !list.Eof(); list.Next())
            total += list.FieldByName(QStringLiteral("JAAKVAARTUS_K"))->AsFloat();
        list.Close();
        g_env->pv->trPohiVarad.Commit();
    }
    benchenv::perItem(state, "assets", "per_asset", assets);
    if (total != assets * 2 * (1200 - 12 * 10))
        state.SkipWithError("the list's residual values are not the acts'");
}

void BM_BareAggregate(benchmark::State &state)
{
    const int assets = int(state.range(0));
    g_env->use(assets);
    double total = 0;
    for (auto _ : state) {
        db::Transaction t(&g_env->dm->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral(
            "SELECT P.PV_ID, SUM(COALESCE(R.SOETUSMAKSUMUS, 0) - COALESCE(R.AMORT, 0)) FROM POHIVARA P "
            "JOIN PV_AKT_HEAD H ON H.PV_ID = P.PV_ID AND H.DELETED IS NULL "
            "JOIN PV_AKT_READ R ON R.PV_AKT_HEAD_ID = H.PV_AKT_HEAD_ID AND R.DELETED IS NULL "
            "GROUP BY P.PV_ID ORDER BY P.PV_ID"));
        s.ExecQuery();
        total = 0;
        for (; !s.Eof(); s.Next())
            total += s.AsFloat(1);
        s.Close();
        t.Commit();
    }
    benchenv::perItem(state, "assets", "per_asset", assets);
    if (total != assets * 2 * (1200 - 12 * 10)) state.SkipWithError("the aggregate is not the acts' sum");
}

} // namespace

BENCHMARK(BM_AssetList)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BareAggregate)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_assetlist", g_env);
}
