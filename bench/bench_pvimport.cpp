// Amblet's register import: a spreadsheet's file of assets read, checked and
// made into assets, components and acquisition acts in one unit of work, at
// two sizes of the file, against bare prepared inserts of the same assets,
// components, heads and rows. Each run adds its assets to the company; the
// time per asset is what stays flat as the file grows.
//
// Measured (RelWithDebInfo, offscreen, a shared machine), a whole import:
//     200 assets: 372 ms, 1.86 ms an asset (bare inserts 186 us);
//   1,000 assets: 2035 ms, 2.03 ms an asset (bare inserts 160 us).
// While every new sub-account asked the server for the group's next number,
// which reads all of the group's sub-accounts, an asset of the larger file
// cost 5.0 ms against 2.3 ms.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "fixedassets/documents/pvimport.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/installation.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace
{

const int kSizes[] = { 200, 1000 };

struct Env {
    companytest::Installation site;
    QTemporaryDir folder;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmOtsija> otsija;
    std::unique_ptr<TdmPohiVarad> pv;

    Env()
    {
        const QString file = QStringLiteral("benpvimp.fdb");
        site.addCompany(QStringLiteral("BPI"), file, {}, QStringLiteral("KPLAAN_ID = 'EE'"));
        for (const char *sql : {
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1290', 'Põhivarad', 10)",
                 "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVULE', "
                 "'Üleminek', 1)",
                 "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES ('LIN', 'Lineaarne', "
                 "'SOETUSMAKSUMUS*AMORDI_MAAR/100')",
                 "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, AP_KOOD) VALUES ('MASIN', "
                 "'Masinad', "
                 "'LIN')",
             })
            site.companySql(file, QString::fromUtf8(sql));
        dm = site.openCompany(QStringLiteral("BPI"));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        otsija = std::make_unique<TdmOtsija>(*dm);
        pv = std::make_unique<TdmPohiVarad>(*dm);
        for (int n : kSizes) {
            QFile out(path(n));
            if (!out.open(QIODevice::WriteOnly)) throw std::runtime_error("no file");
            QStringList lines { QStringLiteral(
                "Põhivara grupp;Põhivara nimi;Soetusmaksumus;Amordimäär;Esmane arvelevõtt;jääkväärtus") };
            for (int i = 1; i <= n; ++i)
                lines << QStringLiteral("MASIN;Seade %1;1 234,56;20%;01.03.2022;534,56").arg(i);
            out.write(lines.join(QStringLiteral("\r\n")).toUtf8());
        }
    }
    ~Env()
    {
        pv.reset();
        otsija.reset();
        dm.reset();
    }
    QString path(int rows) const { return folder.filePath(QStringLiteral("register%1.csv").arg(rows)); }
};

Env *g_env = nullptr;

void BM_Import(benchmark::State &state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        TdmPohivaradImp imp(*g_env->dm, *g_env->pv, g_env->otsija.get());
        imp.tiImportija.SetFileName(g_env->path(rows));
        imp.TehLiik = QStringLiteral("PVULE");
        QStringList errors;
        if (!imp.Loe(errors)) state.SkipWithError("the file is not read");
        imp.UleminekuKuup = QDate(2025, 1, 1);
        if (!imp.KontrolliRead(errors)) state.SkipWithError("the rows are refused");
        if (imp.LooPohivarad(errors).size() != rows) state.SkipWithError("not every row became an asset");
    }
    benchenv::perItem(state, "assets", "per_asset", rows);
}

void BM_BareInserts(benchmark::State &state)
{
    const int rows = int(state.range(0));
    static int next = 10000000;
    for (auto _ : state) {
        db::Transaction t(&g_env->dm->dbFirma);
        t.StartTransaction();
        db::SqlStatement asset(&t), component(&t), head(&t), row(&t);
        asset.setSQL(
            QStringLiteral("INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (:ID, :NIMI, 'MASIN')"));
        component.setSQL(QStringLiteral("INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI, "
                                        "AMORT_ALATES) VALUES (:ID, :ID, :NIMI, "
                                        "'2025-01-01')"));
        head.setSQL(QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                                   "TEH_LIIK_KOOD, PVAL_KOOD) "
                                   "VALUES (:ID, '2025-01-01', 1, :ID, 'PVULE', 'EUR')"));
        row.setSQL(QStringLiteral(
            "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, SOETUSMAKSUMUS, AMORT, "
            "JAAKVAARTUS, AMORDI_MAAR, KASULIK_ELUIGA) VALUES (:ID, :ID, :ID, 1234.56, 700, 534.56, 20, 5)"));
        for (int i = 0; i < rows; ++i) {
            const int id = ++next;
            const QString name = QStringLiteral("Paljas %1").arg(id);
            for (db::SqlStatement *s : { &asset, &component, &head, &row }) {
                s->ParamByName(QStringLiteral("ID")).setAsInteger(id);
                if (db::Param *p = s->params().FindParam(QStringLiteral("NIMI"))) p->setAsString(name);
                s->ExecQuery();
            }
        }
        t.Commit();
    }
    benchenv::perItem(state, "assets", "per_asset", rows);
}

} // namespace

BENCHMARK(BM_Import)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BareInserts)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_pvimport", g_env);
}
