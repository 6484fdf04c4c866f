// Amblet's acquisition act saved as the act window saves it the first time:
// a new act module, an act of two components for a new asset, each
// component given a new sub-account of its own, saved and posted at once,
// on registers of 200 and 2,000 assets (each with an acquisition act),
// against bare prepared inserts of the same asset, components, head and
// rows. Every iteration makes the act module anew, so each is a first save;
// the time per act is what stays flat as the register grows.
//
// Measured (RelWithDebInfo, offscreen, a shared machine at a load of four),
// twenty acts each:
//     200 assets: 8.4 ms an act (bare inserts 0.62 ms);
//   2,000 assets: 8.5 ms an act (bare inserts 0.77 ms).
// On the demo, through the act window, the first save of a new acquisition
// of two components, posted, takes 60 ms from the click; the register
// import of twenty rows 240 ms from the click (bench_pvimport).

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/inputvars.h"
#include "common/docdesc/vardata.h"
#include "common/finders/otsija.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/installation.h"

#include <QDate>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace
{

// The constructor builds one database for each entry here, while the registrations at the foot
// pick the entries by index. A third size would therefore be filled at start but measured only
// once it has an Arg of its own.
const int kSizes[] = { 200, 2000 };
// The bare head insert repeats this day as the literal '2026-05-04', so a change here has to be
// made there too for both sides to write the same act.
const QDate kPaev(2026, 5, 4);

// The size in hundreds keeps the code short: 200 gives BS2 and 2000 gives BS20. The division drops
// the remainder, so two sizes within the same hundred would get the same company code.
QString CompanyCode(int assets)
{
    return QStringLiteral("BS%1").arg(assets / 100);
}

// Each component's cost on the asset account, the total owed.
QByteArray SoetusDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Soetus");
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("<#SELGITUS#>");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("SELGITUS"), vtText);
    // The debit row belongs to the group of the act's rows and so comes once for each component,
    // while the credit row below sits in the summary group and takes the debits' total. Components
    // of 8000 and 4000 give two debits on 1290 and one credit of 12000 on 2110.
    ContVarGroup *read = AddGroup(desc, QStringLiteral("AKTI_READ"));
    AddVar(*read, QStringLiteral("AKTI_READ_SOETUSMAKSUMUS"), vtFloat);
    TRowDesc *r = AddRow(*read, QStringLiteral("Vara"), QStringLiteral("1290"));
    r->Dsumma = QStringLiteral("AKTI_READ_SOETUSMAKSUMUS");
    r = AddRow(*AddGroup(desc, SummaryGroupName), QStringLiteral("Võlg"), QStringLiteral("2110"));
    r->Ksumma = QStringLiteral("$Y$_TOTAL_D");
    return desc.SaveToBytes();
}

// Both benchmarks share one Env. It keeps the databases of all sizes but the modules of one
// company at a time, and `open` holds the size they belong to, 0 when there are none.
struct Env {
    companytest::Installation site;
    int open = 0;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmOtsija> otsija;
    std::unique_ptr<TdmPohiVarad> pv;
    // Numbers the names of the new assets. It isn't reset when the size changes, so a name isn't
    // used twice in a run.
    int next = 0;

    Env()
    {
        for (int n : kSizes) {
            const QString file = QStringLiteral("benakt%1.fdb").arg(n);
            site.addCompany(CompanyCode(n), file, {}, QStringLiteral("KPLAAN_ID = 'EE'"));
            for (const QString &sql :
                {
                    QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1290', "
                                   "'Põhivarad', 10)"),
                    QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', "
                                   "'Võlad', 0)"),
                    QStringLiteral(
                        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('PVA', 'Akt')"),
                    QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, x'")
                        + QString::fromLatin1(SoetusDesc().toHex()) + QStringLiteral("', 'Soetus')"),
                    QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, KONT_ID, KONT_OMA, "
                                   "DOK_TYYP_KOOD, KONTEERI_KOHE, TEH_LIIK_KASUTUS) VALUES ('PVSOET', "
                                   "'Soetus', 1, 2, 'PVA', 1, 1)"),
                    QStringLiteral(
                        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES ('LIN', "
                        "'Lineaarne', 'SOETUSMAKSUMUS*AMORDI_MAAR/100*PAEVI_ARVUTUSES/PAEVI_AASTAS')"),
                    QStringLiteral(
                        "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, PV_AKTIVAKONTO, "
                        "AP_KOOD) VALUES ('MASIN', 'Masinad', '1290', 'LIN')"),
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (:I, 'Vara ' || "
                                   ":I, 'MASIN'); "
                                   "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                                   "TEH_LIIK_KOOD, PVAL_KOOD) VALUES (:I, '2026-01-02', 1, :I, 'PVSOET', "
                                   "'EUR'); "
                                   "INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI) VALUES (:I, "
                                   ":I, 'Osa'); "
                                   "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, "
                                   "SOETUSMAKSUMUS, AMORDI_MAAR) VALUES (:I, :I, :I, 1200, 20); "
                                   "I = I + 1; END END")
                        .arg(n),
                    QStringLiteral("SET GENERATOR POHIVARA_ID_GEN TO %1").arg(n + 1),
                    QStringLiteral("SET GENERATOR POHIVARA_KOMPONENT_ID_GEN TO %1").arg(n + 1),
                    QStringLiteral("SET GENERATOR GEN_PV_AKT_HEAD_ID TO %1").arg(n + 1),
                    QStringLiteral("SET GENERATOR GEN_PV_AKT_READ_ID TO %1").arg(n + 1),
                })
                site.companySql(file, sql);
            site.useEngineCache(file);
        }
    }
    ~Env() { close(); }

    // The finder and the asset module were built on *dm, so they go before it. Setting `open` to 0
    // makes the next use() build everything again; a second call finds null pointers and changes
    // nothing.
    void close()
    {
        pv.reset();
        otsija.reset();
        dm.reset();
        open = 0;
    }

    // Called before the timed loop, so opening a company isn't part of the measured time. The
    // benchmarks run in the order 200, 2000, 200, 2000, so each of them changes the size and opens
    // its company anew.
    void use(int assets)
    {
        if (open == assets) return;
        close();
        dm = site.openCompany(CompanyCode(assets));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        otsija = std::make_unique<TdmOtsija>(*dm);
        pv = std::make_unique<TdmPohiVarad>(*dm);
        pv->SetMooduliAlgus(QDate(2026, 1, 1));
        // Set last: if the opening throws, `open` stays 0 and the next call starts over instead of
        // taking half-built modules for ready ones.
        open = assets;
    }
};

// Both benchmarks dereference this without a check, so it has to point at an Env before either of
// them runs.
Env *g_env = nullptr;

void BM_FirstActSave(benchmark::State &state)
{
    const int assets = int(state.range(0));
    g_env->use(assets);
    for (auto _ : state) {
        // Made inside the loop, so building, opening and destroying the module count in the time
        // of an act along with the save.
        TdmPvAkt akt(*g_env->dm, *g_env->pv, g_env->otsija.get());
        akt.AllkontoKasutajalt = false;
        akt.AktiLiik = 1;
        akt.Open(true);
        akt.New();
        db::DataSet &h = akt.quPvAktiHead;
        const QString name = QStringLiteral("Pressliin %1").arg(++g_env->next);
        h.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(kPaev);
        h.FieldByName(QStringLiteral("PV_NIMI"))->setText(name);
        h.FieldByName(QStringLiteral("PV_GR_KOOD"))->setAsString(QStringLiteral("MASIN"));
        // This kind was filled with KONT_ID 1, which leads to the Soetus description, and with
        // KONTEERI_KOHE 1. The posting checked after the save rests on that row.
        h.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(QStringLiteral("PVSOET"));
        h.FieldByName(QStringLiteral("SELGITUS"))->setText(name);
        for (const auto &[part, cost] :
            { std::pair { "Press", 8000.0 }, std::pair { "Juhtseade", 4000.0 } }) {
            akt.quPvAktiRead.Append();
            akt.quPvAktiRead.FieldByName(QStringLiteral("PVK_NIMI"))->setText(QString::fromUtf8(part));
            akt.quPvAktiRead.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(cost);
            akt.quPvAktiRead.FieldByName(QStringLiteral("AMORDI_MAAR"))->setAsFloat(20);
            akt.quPvAktiRead.Post();
        }
        // SkipWithError marks the run as failed but doesn't leave the iteration, so the check of
        // the posting is made after a failed save too.
        if (!akt.Save()) state.SkipWithError("the act is not saved");
        if (h.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger() == 0)
            state.SkipWithError("the act is not posted");
    }
    benchenv::perItem(state, "acts", "per_act", 1);
}

// The same asset, components, head and rows by prepared inserts, one unit
// of work an act.
void BM_BareInserts(benchmark::State &state)
{
    const int assets = int(state.range(0));
    g_env->use(assets);
    // One counter serves assets and components, starting far above the filled and generated
    // numbers. The first act takes 50000001 for the asset and 50000002 and 50000003 for its
    // components, the next asset 50000004. Being static it runs on from one size to the other.
    static int id = 50000000;
    for (auto _ : state) {
        db::Transaction t(&g_env->dm->dbFirma);
        t.StartTransaction();
        // The statements are prepared again for every act, so their preparation is in the bare
        // time as well.
        db::SqlStatement asset(&t), component(&t), head(&t), row(&t);
        asset.setSQL(
            QStringLiteral("INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (:ID, :NIMI, 'MASIN')"));
        component.setSQL(QStringLiteral(
            "INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI) VALUES (:KOMP, :ID, :NIMI)"));
        // The asset's number serves as the head's too: the one parameter :ID fills both columns.
        // The row does the same with :KOMP for its own key and its component's.
        head.setSQL(QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                                   "TEH_LIIK_KOOD, PVAL_KOOD) VALUES (:ID, '2026-05-04', 1, :ID, 'PVSOET', "
                                   "'EUR')"));
        row.setSQL(QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, "
                                  "SOETUSMAKSUMUS, AMORDI_MAAR) VALUES (:KOMP, :ID, :KOMP, 4000, 20)"));
        const int pvId = ++id;
        asset.ParamByName(QStringLiteral("ID")).setAsInteger(pvId);
        asset.ParamByName(QStringLiteral("NIMI")).setAsString(QStringLiteral("Paljas %1").arg(pvId));
        asset.ExecQuery();
        head.ParamByName(QStringLiteral("ID")).setAsInteger(pvId);
        head.ExecQuery();
        for (int k = 0; k < 2; ++k) {
            const int komp = ++id;
            component.ParamByName(QStringLiteral("KOMP")).setAsInteger(komp);
            component.ParamByName(QStringLiteral("ID")).setAsInteger(pvId);
            component.ParamByName(QStringLiteral("NIMI")).setAsString(QStringLiteral("Osa"));
            component.ExecQuery();
            row.ParamByName(QStringLiteral("KOMP")).setAsInteger(komp);
            row.ParamByName(QStringLiteral("ID")).setAsInteger(pvId);
            row.ExecQuery();
        }
        t.Commit();
    }
    benchenv::perItem(state, "acts", "per_act", 1);
}

} // namespace

// The count is fixed because every act stays in the register: twenty saves take 200 assets to 220,
// and a count chosen by the library would let the register grow by an unknown number. Real time is
// used since waiting for the database doesn't show in the processor's time.
BENCHMARK(BM_FirstActSave)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The same count, unit and clock as above, so that the two times can be compared. These run after
// the saves, on registers that already hold the saved acts.
BENCHMARK(BM_BareInserts)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_pvakt", g_env);
}
