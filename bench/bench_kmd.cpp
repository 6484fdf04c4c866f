// The VAT return's window for a month run as the menu's command runs it:
// the partner list of the annex, its sales and purchase lists and the main
// part valued through a designed statement whose rows read the journal, at
// two sizes of the month, against the bare GROUP BY of the month's coded
// rows per entry and code. Every invoice is three rows: a sale on 4000 at
// 24 % with its VAT and its receivable on a partner's sub-account, or a
// purchase with its input VAT on 1560 and its payable; a fifth of them
// name their partner only by name. The month before holds as many rows, which
// the return must leave alone. The time per journal row of the month is
// what stays flat as the month grows.
//
// The bare aggregate's bench prints the window's time beside its own and
// their ratio; the file of the month is timed on its own, per invoice.
//
// Measured (RelWithDebInfo, offscreen, a shared machine, medians of three
// runs at a load average of 9 to 19), 10,000 / 100,000 rows:
//   the partner list a statement that ran both lists again inside:
//     window 447 / 4,347 ms against 26.4 / 257 ms, 16.9x / 16.9x
//   the partner list summed from the lists the window read:
//     window 282 / 2,422 ms; the file 0.2 / 9.8 s, walked once a partner
//   the entry subqueries of rules that take no row left out: 273 / 2,320 ms
//   an invoice's rows grouped by its entry, its texts joined afterwards:
//     245 / 2,086 ms
//   the partner found through the indexes on sub-account and names alone:
//     231 / 1,894 ms against 26.1 / 260 ms, 8.8x / 7.3x
//   the chart joined once an entry row in the entry subqueries:
//     224 / 1,835 ms against 26.1 / 259 ms, 8.6x / 7.1x
//   the file, each list walked once and elements appended without counting
//   the siblings: 62 / 796 ms (19 / 24 us an invoice)
// At 100,000 rows the sales and the purchase list take 0.65 s each, the
// partner list 0.05 s, the main sheet 0.46 s: its designed statement reads
// every journal row up to the month's end, the month before too, and grows
// with the books' history rather than with the month.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "common/declarations/kmdinf.h"
#include "common/shell/mdibaas.h"
#include "common/statements/arucache.h"
#include "common/statements/calcaruanne.h"
#include "common/statements/kujuarurun.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/installation.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace
{

// Journal rows of the month.
const int kSizes[] = { 10000, 100000 };

const int kPartners = 400;
const int kFormId = 1;

QString CompanyCode(int rows)
{
    return QStringLiteral("BK%1").arg(rows / 1000);
}

// Invoices of the month, half of them sales; a sale's taxable sum is 1000.
int Invoices(int rows)
{
    return rows / 3;
}
int Sales(int rows)
{
    return (Invoices(rows) + 1) / 2;
}

QStringList Seed(int rows)
{
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"),
        QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (1, 24, 'KM 24%', "
                       "'24', 'EE')"),
        QStringLiteral(
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (2, 9, 'KM 9%', '9', 'EE')"),
    };
    for (const char *account : { "1710", "2211" })
        out << QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'Konto %1', 1)")
                   .arg(QLatin1String(account));
    for (const char *account : { "4000", "1560", "2210", "5000" })
        out << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Konto %1')")
                   .arg(QLatin1String(account));
    // Partner p is sub-account p of the receivables and of the payables.
    out << QStringLiteral(
        "EXECUTE BLOCK AS DECLARE P INTEGER = 1; BEGIN WHILE (P <= %1) DO BEGIN "
        "INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME, REGNR, ISIKU_TYYP, TYYP_KOOD) VALUES (:P, "
        "'Partner ' || :P, 'Partner ' || :P || ' OÜ', 10000000 + :P, 0, 1); "
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1710', :P, 'Ostja ' || :P); "
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2211', :P, 'Hankija ' || :P); "
        "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (:P, 1, :P); "
        "P = P + 1; END END")
               .arg(kPartners);
    // Invoice i of the month and, as many, of the month before; odd ones are
    // sales, even ones purchases.
    out << QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE H INTEGER = 0; DECLARE R INTEGER = 0; "
        "DECLARE M INTEGER; DECLARE D DATE; DECLARE P INTEGER; DECLARE AK INTEGER; BEGIN "
        "M = 0; WHILE (M <= 1) DO BEGIN I = 1; WHILE (I <= %1) DO BEGIN "
        "H = H + 1; P = MOD(I, %2) + 1; D = DATEADD(MOD(I, 28) DAY TO DATEADD(-:M MONTH TO DATE "
        "'2026-11-01')); "
        "AK = IIF(MOD(I, 5) = 0, NULL, P); "
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_KUUP, DOK_TYYP, DOK_TEG_NR, "
        "PART_NIMI, KANDE_SELGITUS) VALUES (:H, :H, 0, :D, :D, 'ARVE', 'A-' || :H, 'Partner ' || :P, "
        "'Arve ' || :H); "
        "IF (MOD(I, 2) = 1) THEN BEGIN "
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, D_SUM, "
        "K_SUM, KM_KOOD, VAL_KOOD, PVAL_KOOD) VALUES (:R + 1, :H, :H, 0, :D, '1710', :AK, 1240, 0, NULL, "
        "'EUR', 'EUR'); "
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, D_SUM, "
        "K_SUM, KM_KOOD, VAL_KOOD, PVAL_KOOD) VALUES (:R + 2, :H, :H, 0, :D, '4000', NULL, 0, 1000, '24', "
        "'EUR', 'EUR'); "
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, D_SUM, "
        "K_SUM, KM_KOOD, VAL_KOOD, PVAL_KOOD) VALUES (:R + 3, :H, :H, 0, :D, '2210', NULL, 0, 240, '24', "
        "'EUR', 'EUR'); "
        "END ELSE BEGIN "
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, D_SUM, "
        "K_SUM, KM_KOOD, VAL_KOOD, PVAL_KOOD) VALUES (:R + 1, :H, :H, 0, :D, '2211', :AK, 0, 1240, "
        "NULL, 'EUR', 'EUR'); "
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, D_SUM, "
        "K_SUM, KM_KOOD, VAL_KOOD, PVAL_KOOD) VALUES (:R + 2, :H, :H, 0, :D, '1560', NULL, 240, 0, '24', "
        "'EUR', 'EUR'); "
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, D_SUM, "
        "K_SUM, KM_KOOD, VAL_KOOD, PVAL_KOOD) VALUES (:R + 3, :H, :H, 0, :D, '5000', NULL, 1000, 0, NULL, "
        "'EUR', 'EUR'); "
        "END R = R + 3; I = I + 1; END M = M + 1; END END")
               .arg(Invoices(rows))
               .arg(kPartners);
    return out;
}

// The statement the form's lines read: the standard rate's turnover, the
// reduced one's and the input VAT, by account and VAT code.
QByteArray Statement()
{
    TAruanne aru;
    aru.AruNimi = QStringLiteral("KMD read");
    aru.AruTiitel = aru.AruNimi;
    const struct {
        int nr;
        const char *accounts, *codes, *formula;
    } rows[] = { { 10, "4000..4499", "24", "KPerBPK-DPerBPK" }, { 20, "4000..4499", "9", "KPerBPK-DPerBPK" },
        { 60, "1560", "24;9", "DPerBPK-KPerBPK" } };
    for (const auto &r : rows) {
        auto *row = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
        row->ReaNr = r.nr;
        row->ReaString = QStringLiteral("Rida %1").arg(r.nr);
        row->Sum(1) = QLatin1String(r.formula);
        row->Konto = QLatin1String(r.accounts);
        row->KMKoodFilt = QLatin1String(r.codes);
        aru.InsertRow(row);
    }
    return aru.SaveToBytes();
}

struct Env {
    companytest::Installation site;
    int open = 0;
    std::unique_ptr<TdmTolvarMainData> dm;

    Env()
    {
        for (int n : kSizes) {
            const QString file = QStringLiteral("benkmd%1.fdb").arg(n);
            site.addCompany(CompanyCode(n), file, {}, QStringLiteral("KPLAAN_ID = 'EE', REGNR = '12345678'"));
            for (const QString &sql : Seed(n))
                site.companySql(file, sql);
        }
        site.commonSql(QStringLiteral("INSERT INTO KMD_ARU_TYYP (KMD_ARU_TYYP_ID, KMD_ARU_NIMI, KPLAAN_ID, "
                                      "KASUTUSEL_ALATES) VALUES (%1, 'KMD', 'EE', '2017-01-01')")
                           .arg(kFormId));
        const struct {
            int id;
            const char *symbol, *link;
        } lines[] = { { 1, "transactions20", "Oma71:R10:Sum1" }, { 2, "transactions9", "Oma71:R20:Sum1" },
            { 3, "inputVatTotal", "Oma71:R60:Sum1" } };
        for (const auto &l : lines)
            site.commonSql(QStringLiteral("INSERT INTO KMD_MAIN (KMD_MAIN_ID, KMD_ARU_TYYP_ID, ROW_SYMBOL, "
                                          "FORMULA_STRING, SELGITUS) VALUES (%1, %2, '%3', '%4', 'Rida')")
                               .arg(l.id)
                               .arg(kFormId)
                               .arg(QLatin1String(l.symbol), QLatin1String(l.link)));
    }
    ~Env() { close(); }

    void close()
    {
        ClearKujuAruCache();
        MDIBaasEnvironment().CompanyDatabase = nullptr;
        dmTolvarMainData = nullptr;
        dm.reset();
        open = 0;
    }

    void use(int rows)
    {
        if (open == rows) return;
        close();
        dm = site.openCompany(CompanyCode(rows));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        // The designed statements of the main part's links run on the
        // program's company.
        dmTolvarMainData = dm.get();
        MDIBaasEnvironment().CompanyDatabase = [this] { return &dm->dbFirma; };
        dm->LoadPresentationCurrencies();
        InstallDesignedStatements();
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement s(&tr);
        s.setSQL(QStringLiteral("UPDATE OR INSERT INTO ARU_TIITEL (ARU_ID, ARU_BIN, ARU_NIMI, ARU_TIITEL, "
                                "KEHTIV_ALATES) VALUES (71, :BIN, 'KMD read', 'KMD read', '2017-01-01') "
                                "MATCHING (ARU_ID)"));
        s.ParamByName(QStringLiteral("BIN")).setAsBytes(Statement());
        s.ExecQuery();
        tr.Commit();
        open = rows;
    }
};

Env *g_env = nullptr;

// The window's time of an iteration by the month's rows, for the bare
// aggregate's bench to set beside its own.
std::map<int, double> g_windowMs;

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Sum(db::DataSet &ds, const char *field)
{
    double total = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (const db::Field *f = ds.FindField(QLatin1String(field)); f && !f->IsNull()) total += f->AsFloat();
    return total;
}

void BM_KmdWindow(benchmark::State &state)
{
    const int rows = int(state.range(0));
    g_env->use(rows);
    double sales = 0, lines = 0, invoices = 0;
    int mainLines = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        TfmKMD_INF w;
        w.SetReportParams(2026, 11, true, QStringLiteral("EUR"), kFormId);
        w.RunReport();
        // The walk below is the bench's: the user stands on one partner at
        // a time, and each step would filter the lists again.
        w.tamAruanne->AfterScroll = nullptr;
        sales = Sum(*w.tamAruanne, "MARVED_SUM");
        lines = Sum(*w.tamPohiOsa, "SUMMA");
        mainLines = w.tamPohiOsa->RecordCount();
        w.tamMyygid->setFiltered(false);
        w.tamOstud->setFiltered(false);
        invoices = w.tamMyygid->RecordCount() + w.tamOstud->RecordCount();
    }
    g_windowMs[rows] = Ms(std::chrono::steady_clock::now() - start) / double(state.iterations());
    benchenv::perItem(state, "rows", "per_row", rows);
    const int purchases = Invoices(rows) - Sales(rows);
    if (std::llround(sales) != 1000LL * Sales(rows) || invoices != Invoices(rows)
        || std::llround(lines) != 1000LL * Sales(rows) + 240LL * purchases) {
        // The library keeps the text, not a copy of it.
        static std::string message;
        auto *script = dynamic_cast<ui::ScriptedUiService *>(&ui::service());
        const QString boxes = script ? script->texts().join(QLatin1Char('|')) : QString();
        message
            = QStringLiteral("the return is not the month's invoices: sales %1, main part %2 in %3 lines, "
                             "invoices %4; %5")
                  .arg(sales, 0, 'f', 2)
                  .arg(lines, 0, 'f', 2)
                  .arg(mainLines)
                  .arg(invoices)
                  .arg(boxes)
                  .toStdString();
        state.SkipWithError(message.c_str());
    }
}

void BM_BareAggregate(benchmark::State &state)
{
    const int rows = int(state.range(0));
    g_env->use(rows);
    int groups = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        db::Transaction t(&g_env->dm->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral(
            "SELECT R.HEAD_ID, R.KM_KOOD, SUM(COALESCE(R.K_SUM, 0) - COALESCE(R.D_SUM, 0)) FROM KANDE_READ R "
            "WHERE R.STATE = 0 AND R.KANDE_KUUP BETWEEN '2026-11-01' AND '2026-11-30' AND R.KM_KOOD IS NOT "
            "NULL GROUP BY R.HEAD_ID, R.KM_KOOD"));
        s.ExecQuery();
        groups = 0;
        for (; !s.Eof(); s.Next())
            ++groups;
        s.Close();
        t.Commit();
    }
    const double ms = Ms(std::chrono::steady_clock::now() - start) / double(state.iterations());
    benchenv::perItem(state, "rows", "per_row", rows);
    if (const auto window = g_windowMs.find(rows); window != g_windowMs.end() && ms > 0) {
        state.counters["window_ms"] = window->second;
        state.counters["groupby_ms"] = ms;
        state.counters["ratio"] = window->second / ms;
    }
    if (groups != Invoices(rows)) state.SkipWithError("the aggregate is not the month's invoices");
}

// The file of the month with its main part and both annexes, made from the
// window's lists: the time per invoice stays flat.
void BM_KmdFile(benchmark::State &state)
{
    const int rows = int(state.range(0));
    g_env->use(rows);
    TfmKMD_INF w;
    w.SetReportParams(2026, 11, true, QStringLiteral("EUR"), kFormId);
    w.RunReport();
    int lines = 0;
    for (auto _ : state) {
        const QByteArray text = w.BuildXml(true, true, true, true, true)->SaveToXML();
        state.PauseTiming();
        lines = int(text.count("<saleLine>") + text.count("<purchaseLine>"));
        state.ResumeTiming();
    }
    benchenv::perItem(state, "invoices", "per_invoice", Invoices(rows));
    if (lines != Invoices(rows)) state.SkipWithError("the file is not the month's invoices");
}

} // namespace

BENCHMARK(BM_KmdWindow)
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
BENCHMARK(BM_KmdFile)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_kmd", g_env);
}
