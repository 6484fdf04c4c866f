// Speed of the warehouse document module: sales invoices of five rows made
// through TdmLDokDesktop as a generator makes them (a new document, its rows
// appended and priced from the articles' sales prices, confirmed and posted
// into the journal entry of the kind's posting description), against the
// same heads, rows and entries written with raw prepared inserts, in one
// company database made for the run.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/screenform.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/ladumaindata.h"
#include "common/printdata/descprovider.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/installation.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/docrouter.h"

#include <QBuffer>
#include <QDate>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{

constexpr int kRows = 5;
constexpr int kKmId = 22;
constexpr double kKmMaar = 22;

// The articles the rows sell, one per row, with their base prices, which the
// price lists give a partner without a price list of its own. Multiples of
// 50 cents keep the 22% tax in whole cents, so that the entry balances
// without a rounding row.
struct Article {
    const char *id;
    double price;
};
constexpr std::array<Article, kRows> kArticles { {
    { "LAUD", 12.50 },
    { "KRUVI", 0.50 },
    { "POST", 7.00 },
    { "LIIST", 3.50 },
    { "PLAAT", 24.00 },
} };

double Kogus(int invoice, int row)
{
    return 1 + (invoice + row) % 7;
}
double Cents(double v)
{
    return std::round(v * 100) / 100;
}

// The sales form: the rows' typed net price column, without formulas (the
// bench writes the amounts as a generator does), and the VAT rows computed
// from the rows. It expects a receipt and moves stock out.
QByteArray SalesForm()
{
    LDokForm f;
    f.MuudabLadu = true;
    f.TahabLaekumist = true;
    TGridDesc *rows = f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    rows->DefineColumn(QStringLiteral("HIND_VAL"), QStringLiteral("Hind"), QStringLiteral("HIND_VAL"), true,
        true, kAlignRight, 64, true, QString(), false);
    TGridDesc *km = f.DefineGrid(QStringLiteral("Käibemaksud"), QStringLiteral("L_DOK_KM"));
    km->GridIsVisible = true;
    km->SQL << QStringLiteral("SELECT KM_ID FROM KM_MAARAD");
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    f.SaveToStream(buffer);
    return buffer.data();
}

// The module with the price function's arguments (ART_ID, PART_ID, KOGUS
// and the rest) read from the current row and the head while a row is
// priced: outside a window no form variable answers them.
class BenchLDok : public TdmLDokDesktop
{
public:
    using TdmLDokDesktop::TdmLDokDesktop;

    bool Pricing = false;

    QString GetVarValue(const QString &name, bool &found) override
    {
        if (Pricing)
            for (db::DataSet *ds :
                { static_cast<db::DataSet *>(&quLDokRead), static_cast<db::DataSet *>(&quLDokHead) })
                if (const db::Field *f = ds->Active() ? ds->FindField(name) : nullptr) {
                    // A row not yet saved has no copies of the head's values.
                    if (f->IsNull() && ds == &quLDokRead && quLDokHead.FindField(name)) continue;
                    found = true;
                    if (f->DataType() == db::FieldType::Date)
                        return f->IsNull() ? QString() : f->AsDate().toString(QStringLiteral("dd.MM.yyyy"));
                    if (f->IsNull() && f->DataType() != db::FieldType::String) return QStringLiteral("0");
                    return f->AsString();
                }
        return TdmLDokDesktop::GetVarValue(name, found);
    }
};

// Receivable = taxable + VAT on 1200, revenue on 4000, VAT on 2410.
QByteArray SalesPosting()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Müük");
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("Müük");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddRow(*head, QStringLiteral("Nõue"), QStringLiteral("1200"))->Dsumma
        = QStringLiteral("SUM_KM_MAKSUST + SUM_KM");
    AddRow(*head, QStringLiteral("Tulu"), QStringLiteral("4000"))->Ksumma = QStringLiteral("SUM_KM_MAKSUST");
    AddRow(*head, QStringLiteral("Käibemaks"), QStringLiteral("2410"))->Ksumma = QStringLiteral("SUM_KM");
    return desc.SaveToBytes();
}

// One company that keeps a warehouse, with the sales kind MYYK (document
// type MYA, screen form 700, posting description 800 posted at once), the
// articles, VAT 22%, partner 900 and warehouse 1.
struct Env {
    companytest::Installation site;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmLaduMainData> md;

    Env()
    {
        kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
        const QString file = QStringLiteral("benldok.fdb");
        site.addCompany(QStringLiteral("BENL"), file, {},
            QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"));
        for (const char *sql : {
                 "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('MYA', 'Müügiarve', "
                 "2)",
                 "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                 "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) "
                 "VALUES ('MYYK', 'Müügiarve', 'MYA', 1, 700, 2, 800, 2, 1, 2)",
                 "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (22, 22, 'Käibemaks 22%', '22')",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Ostjad', 1)",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Müügitulu')",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('2410', 'Käibemaks')",
                 "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
                 "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
             })
            site.companySql(file, QString::fromUtf8(sql));
        for (const Article &a : kArticles)
            site.companySql(file,
                QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, BAASHIND) "
                               "VALUES ('%1', '%1', 'tk', 1, 1, %2)")
                    .arg(QLatin1String(a.id))
                    .arg(a.price));
        dm = site.openCompany(QStringLiteral("BENL"));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        md = std::make_unique<TdmLaduMainData>(*dm);
        store(
            QStringLiteral("EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (:ID, 2, 'Müük', "
                           ":SISU) MATCHING (VORM_ID)"),
            700, SalesForm());
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Müük', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            800, SalesPosting());
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    ~Env()
    {
        md.reset();
        dm.reset();
        kanne::SetProgramKind(kanne::TProgramKind::Finance);
    }

    void store(const QString &target, int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(QStringLiteral("UPDATE OR INSERT INTO ") + target);
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }
};

Env *g_env = nullptr;

// The count of invoices is the argument: --benchmark_filter picks one side,
// and a shorter run passes another count through TOLVAR_BENCH_LDOK_INVOICES.
int Invoices()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TOLVAR_BENCH_LDOK_INVOICES", &ok);
    return ok && n > 0 ? n : 10000;
}

// What the posting-problem log says of the document, for a refused run.
QString PostingProblem(int headId)
{
    db::Transaction t(&g_env->dm->dbFirma);
    t.StartTransaction();
    db::SqlStatement q(&t);
    q.setSQL(QStringLiteral("SELECT ERR_DESC FROM KONTER_PROB WHERE DOK_ID = :ID"));
    q.ParamByName(QStringLiteral("ID")).setValue(headId);
    q.ExecQuery();
    const QString text = q.Eof() ? QString() : q.AsString(0).trimmed();
    q.Close();
    t.Commit();
    return text;
}

db::Field &F(db::DataSet &ds, const char *name)
{
    return *ds.FieldByName(QLatin1String(name));
}

void BM_ModulePost(benchmark::State &state)
{
    BenchLDok m(*g_env->dm, *g_env->md);
    const QDate kuup(2026, 5, 4);
    const int invoices = int(state.range(0));
    qint64 made = 0;
    // Where an invoice's time goes: the new document, its rows with their
    // prices, confirming and posting.
    qint64 newNs = 0, rowsNs = 0, postNs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        try {
            for (int i = 0; i < invoices; ++i) {
                clock.start();
                m.CreateLDok(QStringLiteral("MYYK"));
                F(m.quLDokHead, "PART_ID").setAsInteger(900);
                F(m.quLDokHead, "LAHTE_LADU").setAsInteger(1);
                F(m.quLDokHead, "DOK_KUUP").setAsDate(kuup);
                m.quLDokHead.Post();
                newNs += clock.nsecsElapsed();

                clock.start();
                // The price function reads its arguments through the
                // document variables, as a generator's run does.
                m.BatchMode = true;
                for (int r = 0; r < kRows; ++r) {
                    db::Query &rows = m.quLDokRead;
                    rows.Append();
                    F(rows, "ART_ID").setAsString(QLatin1String(kArticles[r].id));
                    const double kogus = Kogus(i, r);
                    F(rows, "KOGUS").setAsFloat(kogus);
                    F(rows, "KM_ID").setAsInteger(kKmId);
                    rows.Post();
                    m.Pricing = true;
                    const bool priced = m.CalcSalesPrice(QStringLiteral("HIND_VAL"), false);
                    m.Pricing = false;
                    if (!priced) {
                        state.SkipWithError("CalcSalesPrice found no price");
                        return;
                    }
                    if (rows.State() == db::DataSetState::Browse) rows.Edit();
                    const double maksust = Cents(kogus * F(rows, "HIND_VAL").AsFloat());
                    F(rows, "KM_MAKSUST").setAsFloat(maksust);
                    F(rows, "KM_MAKSUST_VAL").setAsFloat(maksust);
                    rows.Post();
                }
                m.BatchMode = false;
                rowsNs += clock.nsecsElapsed();

                clock.start();
                if (const int result = m.PostLDok(); result != 0) {
                    // The benchmark keeps the pointer until it reports.
                    static std::string why;
                    why = ("PostLDok refused: " + m.GetResultText(result) + ' '
                        + PostingProblem(m.OpenHeadId))
                              .toStdString();
                    state.SkipWithError(why.c_str());
                    return;
                }
                postNs += clock.nsecsElapsed();
                ++made;
            }
            m.CloseLDok();
        } catch (const std::exception &e) {
            static std::string why;
            why = e.what();
            state.SkipWithError(why.c_str());
            return;
        }
    }
    state.SetItemsProcessed(made);
    if (made > 0) {
        state.counters["new_ms"] = double(newNs) / 1e6 / double(made);
        state.counters["rows_ms"] = double(rowsNs) / 1e6 / double(made);
        state.counters["post_ms"] = double(postNs) / 1e6 / double(made);
    }
}

// The same invoices as the module leaves them confirmed: the valid head, its
// five priced rows and its posted three-row entry, each invoice committed on
// its own.
void BM_RawInsert(benchmark::State &state)
{
    db::Transaction t(&g_env->dm->dbFirma);
    t.Params = db::ReadCommittedWait();
    db::SqlStatement ids(&t), head(&t), row(&t), entry(&t), entryRow(&t);
    ids.setSQL(QStringLiteral("SELECT NEXT VALUE FOR GEN_L_DOK_HEAD_ID, GEN_ID(L_DOK_READ_ID, 5), NEXT VALUE "
                              "FOR KAN_HEAD_ID_GEN, NEXT VALUE FOR KANDE_NR_GEN, GEN_ID(REA_ID_GEN, 3) FROM "
                              "RDB$DATABASE"));
    head.setSQL(
        QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, "
                       "VERSIOON, STATE, DOK_KUUP, "
                       "PART_ID, LAHTE_LADU, VAL_KOOD, PVAL_KOOD, MUUDAB_LADU, MUUDAB_BRONNI, "
                       "TAHAB_LAEKUMIST, TAHAB_TASUMIST, "
                       "YMARDA, KANDE_HEAD_ID, RES_OPT, KAUBAD_KOKKU, KAUBAD_KOKKU_VAL) VALUES (:ID, "
                       ":DOK_NR, 'MYA', 'MYYK', 1, "
                       "0, :KUUP, 900, 1, 'EUR', 'EUR', 1, 0, 1, 0, 0, :KANDE_HEAD_ID, 2, :SUMMA, :SUMMA)"));
    row.setSQL(QStringLiteral(
        "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, DOK_TYYP_KOOD, DOK_KUUP, "
        "PART_ID, "
        "LAHTE_LADU, STATE, MUUDAB_LADU, TAHAB_LAEKUMIST, KOGUS, PVAL_KOOD, HIND_VAL, KM_ID, KM_MAKSUST, "
        "KM_MAKSUST_VAL) VALUES (:ID, :HEAD_ID, :REA_NR, :ART_ID, 'MYA', :KUUP, 900, 1, 0, 1, 1, :KOGUS, "
        "'EUR', "
        ":HIND, 22, :MAKSUST, :MAKSUST)"));
    entry.setSQL(QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_KUUP, DOK_TYYP, "
        "TEH_LIIK, "
        "DOK_NR, KANDE_SELGITUS, PVAL_KOOD) VALUES (:HEAD_ID, :KANDE_NR, 1, 0, :KUUP, :KUUP, 'MYA', 'MYYK', "
        ":DOK_NR, 'Müük', 'EUR')"));
    entryRow.setSQL(QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, "
                                   "D_SUM_VAL, K_SUM_VAL, D_SUM, "
                                   "K_SUM, STATE, KANDE_NR, VERSIOON, KANDE_KUUP) VALUES (:REA_ID, :HEAD_ID, "
                                   ":KONTO_NR, 'EUR', 'EUR', :D, :K, "
                                   ":D, :K, 0, :KANDE_NR, 1, :KUUP)"));
    const QDate kuup(2026, 5, 4);
    const int invoices = int(state.range(0));
    // Numbers apart from the module's, which the same run made.
    constexpr int kNumberBase = 1000000;
    qint64 made = 0;
    for (auto _ : state) {
        t.StartTransaction();
        for (int i = 0; i < invoices; ++i) {
            ids.ExecQuery();
            const int headId = ids.AsInteger(0), lastRowId = ids.AsInteger(1), kandeHeadId = ids.AsInteger(2),
                      kandeNr = ids.AsInteger(3), lastReaId = ids.AsInteger(4);
            ids.Close();
            const int dokNr = kNumberBase + headId;

            std::array<double, kRows> maksust {};
            double summa = 0;
            for (int r = 0; r < kRows; ++r) {
                maksust[r] = Cents(Kogus(i, r) * kArticles[r].price);
                summa += maksust[r];
            }
            const double km = Cents(summa * kKmMaar / 100);

            head.ParamByName(QStringLiteral("ID")).setValue(headId);
            head.ParamByName(QStringLiteral("DOK_NR")).setValue(dokNr);
            head.ParamByName(QStringLiteral("KUUP")).setValue(kuup);
            head.ParamByName(QStringLiteral("KANDE_HEAD_ID")).setValue(kandeHeadId);
            head.ParamByName(QStringLiteral("SUMMA")).setValue(summa);
            head.ExecQuery();
            for (int r = 0; r < kRows; ++r) {
                row.ParamByName(QStringLiteral("ID")).setValue(lastRowId - kRows + 1 + r);
                row.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
                row.ParamByName(QStringLiteral("REA_NR")).setValue(r + 1);
                row.ParamByName(QStringLiteral("ART_ID")).setValue(QLatin1String(kArticles[r].id));
                row.ParamByName(QStringLiteral("KUUP")).setValue(kuup);
                row.ParamByName(QStringLiteral("KOGUS")).setValue(Kogus(i, r));
                row.ParamByName(QStringLiteral("HIND")).setValue(kArticles[r].price);
                row.ParamByName(QStringLiteral("MAKSUST")).setValue(maksust[r]);
                row.ExecQuery();
            }

            entry.ParamByName(QStringLiteral("HEAD_ID")).setValue(kandeHeadId);
            entry.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
            entry.ParamByName(QStringLiteral("KUUP")).setValue(kuup);
            entry.ParamByName(QStringLiteral("DOK_NR")).setValue(dokNr);
            entry.ExecQuery();
            const struct {
                const char *konto;
                double d, k;
            } lines[] = { { "1200", summa + km, 0 }, { "4000", 0, summa }, { "2410", 0, km } };
            for (int r = 0; r < 3; ++r) {
                entryRow.ParamByName(QStringLiteral("REA_ID")).setValue(lastReaId - 2 + r);
                entryRow.ParamByName(QStringLiteral("HEAD_ID")).setValue(kandeHeadId);
                entryRow.ParamByName(QStringLiteral("KONTO_NR")).setValue(QLatin1String(lines[r].konto));
                entryRow.ParamByName(QStringLiteral("D"))
                    .setValue(lines[r].d != 0 ? QVariant(lines[r].d) : QVariant());
                entryRow.ParamByName(QStringLiteral("K"))
                    .setValue(lines[r].k != 0 ? QVariant(lines[r].k) : QVariant());
                entryRow.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
                entryRow.ParamByName(QStringLiteral("KUUP")).setValue(kuup);
                entryRow.ExecQuery();
            }
            t.CommitRetaining();
            ++made;
        }
        t.Commit();
    }
    state.SetItemsProcessed(made);
}

} // namespace

BENCHMARK(BM_ModulePost)->Arg(Invoices())->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RawInsert)->Arg(Invoices())->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_ldok", g_env);
}
