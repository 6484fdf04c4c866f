// Speed of the warehouse-document finder's search: the select the finder
// builds for a partner and a date range (its joins for the partner, place,
// project, payment term and agent names, its parameters), against the bare
// select of the same heads, over 200,000 documents in one company database
// made for the run. Both fetch every row they find.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/installation.h"
#include "warehouse/docfinders/rdokfinder.h"

#include <QDate>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace
{

constexpr int kDocuments = 200000;
constexpr int kPartners = 500;
// One partner's documents of one quarter: about a hundred rows.
constexpr int kPartner = 123;
const char kDates[] = "01.04.2025..30.06.2025";

struct Env {
    companytest::Installation site;
    std::unique_ptr<TdmTolvarMainData> dm;

    Env()
    {
        const QString file = QStringLiteral("bendocfind.fdb");
        site.addCompany(
            QStringLiteral("BENF"), file, {}, QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"));
        site.companySql(file,
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, FULL_NAME) VALUES (:I, 'P' || :I, "
                           "'Partner ' || :I, 'Partner ' || :I || ' OÜ'); I = I + 1; END END")
                .arg(kPartners));
        // Documents spread over the year and the partners; one in twenty is
        // a corrected version, which the finder leaves out.
        site.companySql(file,
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, "
                "VERSIOON, STATE, DOK_KUUP, PART_ID, KOIK_KOKKU, KOIK_KOKKU_VAL, VAL_KOOD, SELGITUS) "
                "VALUES (:I, :I, 'MYA', 'MYYK', 1, IIF(MOD(:I, 20) = 0, 1, 0), "
                "DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), MOD(:I * 7, %2) + 1, "
                "MOD(:I, 1000) + 0.5, MOD(:I, 1000) + 0.5, 'EUR', 'Müük ' || :I); "
                "I = I + 1; END END")
                .arg(kDocuments)
                .arg(kPartners));
        dm = site.openCompany(QStringLiteral("BENF"));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
    }
    ~Env() { dm.reset(); }
};

Env *g_env = nullptr;
int g_finderRows = -1;

int fetchAll(db::Query &q)
{
    q.Open();
    q.FetchAll();
    const int rows = q.RecordCount();
    q.Close();
    return rows;
}

void BM_FinderQuery(benchmark::State &state)
{
    db::Transaction t(&g_env->dm->dbFirma);
    t.StartTransaction();
    db::Query q(&g_env->dm->dbFirma, &t);
    int rows = 0;
    for (auto _ : state) {
        warehouse::TDocFinderFilter f;
        f.partner = QString::number(kPartner);
        f.kuupaev = QLatin1String(kDates);
        const warehouse::TDocFinderQuery built = warehouse::BuildLDokFinderQuery(f);
        q.setSQL(built.lines.join(QLatin1Char('\n')));
        for (const TFilterParam &p : built.params)
            q.ParamByName(p.name).setValue(p.value);
        rows = fetchAll(q);
    }
    t.Commit();
    g_finderRows = rows;
    state.counters["rows"] = rows;
}

void BM_BareSelect(benchmark::State &state)
{
    db::Transaction t(&g_env->dm->dbFirma);
    t.StartTransaction();
    db::Query q(&g_env->dm->dbFirma, &t);
    q.setSQL(QStringLiteral("SELECT L_DOK_HEAD_ID, DOK_NR, DOK_KUUP, PART_ID, KOIK_KOKKU_VAL FROM L_DOK_HEAD "
                            "WHERE PART_ID = :P AND DOK_KUUP BETWEEN :A AND :B AND STATE = 0"));
    int rows = 0;
    for (auto _ : state) {
        q.ParamByName(QStringLiteral("P")).setValue(kPartner);
        q.ParamByName(QStringLiteral("A")).setValue(QDate(2025, 4, 1));
        q.ParamByName(QStringLiteral("B")).setValue(QDate(2025, 6, 30));
        rows = fetchAll(q);
    }
    t.Commit();
    state.counters["rows"] = rows;
    if (g_finderRows >= 0 && g_finderRows != rows) {
        static std::string why;
        why = "the finder found " + std::to_string(g_finderRows) + " rows, the bare select "
            + std::to_string(rows);
        state.SkipWithError(why.c_str());
    }
}

} // namespace

BENCHMARK(BM_FinderQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSelect)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_docfinder", g_env);
}
