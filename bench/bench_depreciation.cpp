// Amblet's monthly depreciation run over every asset, at two sizes of the
// register (200 and 2,000 assets of three components, acquired on the first
// day of the month), against plain prepared inserts of the same acts, act
// rows and journal entries in the same run. The run computes each component
// by its principle's formula, writes one act of three rows an asset and
// posts it through the entry engine; the time per asset is what stays flat
// as the register grows. Between iterations, untimed, the acts and entries
// go and the components are computed nowhere again.
//
// Measured (RelWithDebInfo, offscreen, a shared machine at a load of two to
// eight), one run each:
//     200 assets:  1.6 to 1.7 s,  7.9 to 8.3 ms an asset (plain inserts 0.70
//                  to 0.76 ms: 11 times);
//   2,000 assets: 19.3 to 23.0 s, 9.7 to 11.5 ms an asset (plain inserts 0.75
//                  to 0.96 ms: 11 to 13 times); within one run each block of
//                  200 assets takes the same 1.9 to 2.0 s. What an asset
//                  costs more than at 200 (10 to 30 %) the plain inserts
//                  cost more too: the larger file in the same cache.
// Before, with the test templates' page cache of 50 pages, it was 9 to 13.5
// ms an asset at 200 and 14 to 17.6 ms at 2,000 (plain inserts 1.5 to 2.5
// ms): the cost an asset rose 30 to 60 % with the register, block after
// block of the same run, and the second iteration started where the first
// ended. Kept at the engine's default cache the old code took 11.3 and 12.8
// ms an asset; the statements below took 3 ms of that off.
//
// What changed, with the plans on a company database:
// - the asset's act on a day (select first 1 ... order by PV_AKT_HEAD_ID)
//   walked the key's index over every act of the company,
//     PLAN (H ORDER PK_PV_AKT_HEAD INDEX (PV_AKT_HEAD_PV)),
//   16 times an asset, 11 us a lookup at 200 assets and 61 us at 2,000;
//   ordered by PV_AKT_HEAD_ID + 0 it is
//     PLAN SORT (H INDEX (PV_AKT_HEAD_PV));
// - the acts a component's recomputation takes rows off joined every act
//   head first,
//     PLAN SORT (JOIN (H NATURAL, R INDEX (FK_PV_AKT_READ_HEAD, PV_AKT_READ_KOMP))),
//   and are now led by the component's rows with the head by its key,
//     PLAN SORT (R INDEX (PV_AKT_READ_KOMP)), PLAN (H INDEX (PK_PV_AKT_HEAD));
// - statements prepared once and kept instead of once a component or act:
//   the component values (PV_KOMP_SUMMAD, 140 us a prepare, three an
//   asset), the act and act-row ids (85 us, four an asset) and the posting's
//   transaction-kind lookup (one an asset).
// Where an asset's time goes now: about half is the posting through the
// entry engine (the row inserts, POST_KANNE, its savepoints and the
// statements it prepares for each entry), and the act's head select with
// the asset's values (PV_SUMMAD) is read nine times an asset as the act is
// opened, saved and posted.
// The posting makes a new entry module for every act, which prepared all of
// its statements again (a quarter of the posting's time). They are now kept
// prepared on the connection when a module goes and taken by the next one
// (the module's transactions keep them, Database::keepStatement), the
// savepoints around a post that re-reads its row are prepared once, and the
// posting description's texts in plain ASCII are read without opening a
// code-page converter for each. No statement's text changed. Prepares fell
// to 2 % of the posting; what is left of it is the server's work (the row
// inserts, POST_KANNE and the commit). Before and after, run one after the
// other on the same loaded machine:
//     200 assets: 9.5, 12.6 and 13.0 ms an asset before, 7.3 ms after;
//   2,000 assets: 11.6 ms an asset before, 9.2 ms after.
//
// One asset run to the end of 2031 (BM_OneAssetTo2031: three components, 70
// months each, 60 acts with amounts, each posted), one run after the other
// on the same machine:
//     before:  1.40 s at 200 and at 2,000 assets, 23.3 ms an act;
//     after:   0.38 s at 200 and 0.40 to 0.43 s at 2,000, 6.3 to 7.2 ms an
//              act (the plain inserts too cost 8 % more at 2,000).
// The same changes took the monthly run of every asset from 7.3 to 4.2 ms
// an asset at 200 and from 9.2 to 4.8 ms at 2,000.
// Where a run went, statement by statement (executes, rows): each act's
// head (450 a run) read the asset's values through PV_SUMMAD, which walked
// the acts of every component of the asset, each value of each act through
// a currency conversion it did not need; the depreciation kind and the
// formula were looked up for every interval (210 each) through the same
// procedure; every saved act was read back (head and rows) though the next
// interval opened it anew, and every row written re-read all rows of its act.
// Now the head asks PV_SUMMAD for the asset's own values only (no component
// is read), values convert only for an act of another currency, the kind and
// formula are read once per component and hold until a day an acquisition
// or revaluation of the asset could change its principle, and the run's acts
// are not read back. What is left is mostly the act rows' values (each row
// reads its component's acts before the act), the posting and the commits.
//
// Then, one run after the other on the same machine (load 2 to 4), the
// monthly run of every asset against its plain inserts (0.59 to 0.65 ms):
//     200 assets:  3.9 ms an asset before (6.6 times), 2.9 to 3.1 after
//                  (4.8 to 5.1 times);
//   2,000 assets:  4.8 ms an asset before (7.6 times), 3.3 to 3.4 after
//                  (5.0 to 5.3 times).
// The components of an asset write into the act the run has just saved
// without opening it again, and its posting takes it as it is: each of the
// four openings an asset read the head's values (PV_SUMMAD) and every row's
// (PV_KOMP_SUMMAD) anew. An act's save no longer reads the module's start
// (a parameter and two transactions, three an asset); it is read once a
// run. The depreciation kind of an asset's day is looked up once for all its
// components, a component with nothing stored from its start day has no
// rows taken off (an update and a commit each), and the head is not read
// back after the entry's id is stored in it. Of what is left, about half an
// asset's time is the posting through the entry engine: POST_KANNE alone is
// 0.75 ms (it writes the entry's head twice and each of its rows once more
// after their insert), and the entry rows' inserts cost what the plain ones
// do. The rest is the act's rows read back after their insert (their
// component's values, which the posting books), each component's values
// before the act, and the commits of each act and component.
//
// Then, with the plain inserts beside the run at each size (their counters
// say both times an asset and the ratio), medians of three runs, the code
// before on a load of 9 to 10 and after on 11 to 14:
//     200 assets:  2.85 ms an asset before against 0.55 (5.1 times), 2.23
//                  after against 0.50 (4.4 times);
//   2,000 assets:  3.01 ms before against 0.65 (4.6 times), 2.29 after
//                  against 0.59 (3.9 times).
// The clear between iterations now ends the modules' transactions and
// collects what it deleted, as a month's run finds the server: left open,
// the deleted entries' numbers lay above the run's and each posting walked
// them to find the highest (0.5 ms an asset more at 2,000).
// What changed: a new entry's rows are inserted with their head's copies,
// so the posting moves them only in the indexes of their state and number;
// POST_KANNE writes a numbered head once; a row's lock check reads no head
// while the journal has no lock date (it serves the plain inserts too); and
// the run posts every act through one entry module, which reads the kind
// and its description once. POST_KANNE went from 0.59 to 0.25 ms an entry
// and the module's making and reading from 0.4 ms an act to none.
// What is left, an asset at 200: the six entry rows' inserts 0.38 ms (what
// the plain ones cost), POST_KANNE 0.25 ms (numbering, the head and the
// six rows' state written), eight commits 0.22 ms (each component's act
// save and its computed-to day, the entry, the entry's id on the act), the
// act's rows read back after each insert 0.13 ms and the head's values
// twice 0.1 ms, each component's values before the act 0.09 ms, the
// entry's head made and filled in two statements 0.08 ms, and 0.5 ms in the
// program (the formulas, the description's expansion, binding and reading).
// Counted statement by statement over two runs of 200 (400 assets), the
// run made 55 statements an asset, commits and savepoints included. Then
// the asset's act of the day is looked up once an asset instead of four
// times (its other components and its posting take the act the engine
// holds as it saved it), the principle's change days are read once an
// asset instead of once a component, and a new entry's head is one insert
// with its values instead of UUS_KANNE and an update: 50 statements an
// asset, 0.09 ms less of the statements' own time. On the clock it is lost
// in the spread of a shared machine; medians of three runs each, the code
// before and after one after the other (load 7 to 16):
//     200 assets: 2.17 ms an asset before against 0.50 (4.4 times), 2.19
//                 to 2.20 after against 0.49 to 0.52 (4.3 to 4.4 times);
//   2,000 assets: 2.29 ms before against 0.60 (3.9 times), 2.30 to 2.33
//                 after against 0.60 to 0.62 (3.7 to 3.9 times).
// The asset-card code of the run's kind, which each new act takes, is then
// read once a run (49 statements an asset); medians of three runs at a load
// of 4 to 6: 2.33 ms an asset against 0.51 at 200 (4.3 times), 2.37
// against 0.60 at 2,000 (3.9 times), the same as before within the spread.
// The largest parts left, an asset at 200: the six entry rows 0.39 ms,
// POST_KANNE 0.24, eight commits 0.18, the act's three rows read back
// after their insert and the empty row set of a new act 0.15, the head
// read back after its insert and the empty head of a new act 0.12, each
// component's values before the act 0.12, the act rows' inserts 0.11, and
// 0.35 ms in the program.
// Then, counted the same way over two runs of 200 (savepoints and commits
// counted: 58 statements an asset before, 39 after): a new act's head and
// rows open without running their selects (db::Query::OpenEmpty); an act
// row is not read back after its insert, nor its savepoint set, and the
// act's rows are read again only when the posting asks what they did not
// store (this bench's posting asks the amounts alone; a company's own
// description asks the component's sub-account and reads them once an
// act); a component's computed-to day goes into the commit of its last act
// (eight commits an asset to five); the acts that could cut a component's
// month are looked up only when its asset has an acquisition or
// revaluation in it; the kind's posting settings are read once a run, and
// an act the run made itself is not checked for emptiness after it. The
// code before and after, the same build, one after the other, five pairs
// at a load of 10 to 14, medians:
//     200 assets: 4.90 ms an asset before against 1.03 (4.9 times), 2.52
//                 after against 0.64 (4.1 times);
//   2,000 assets: 3.70 ms before against 0.70 (5.3 times), 2.76 after
//                 against 0.67 (4.0 times).
// The whole change alone, three runs at a load of 18 to 20, where the plain
// inserts took 0.85 to 1.13 ms an asset: 2.49 to 3.07 ms an asset at 200
// (2.9 to 3.2 times), 2.86 to 4.15 ms at 2,000 (2.5 to 4.1 times); at the
// plain inserts' usual 0.55 to 0.65 ms this is about four times, not yet
// three. What is left an asset (traced, at a load of 20): the six entry
// rows 0.40 ms, POST_KANNE 0.28 (it writes each new row once more, with its
// state and number), the five commits, the act rows' inserts 0.12, each
// component's values before the act 0.11, the head read back after its
// insert 0.09 (its formulas and the posting read the asset's joined
// values), the asset's depreciation kind 0.07 (PV_SUMMAD), the head's
// insert 0.07 and the computed-to days 0.06.
// Then the entry module posts a new entry's head before it writes the rows
// it has built (kept in the module until then), and each row is inserted
// once with the posted head's copies; POST_KANNE finds no row to move, and
// a row that names a sub-account is checked afterwards with the posting's
// refusal. Timed statement by statement (2,000 assets, two runs), POST_KANNE
// went from 0.27 to 0.09 ms an entry while the rows' inserts stayed at
// about 0.46 ms an asset (0.41 for the plain ones). The code before and
// after, one after the other, five pairs at a load of 4 to 6, medians:
//     200 assets: 1.79 ms an asset before against 0.51 (3.5 times), 1.67
//                 after against 0.52 (3.2 times);
//   2,000 assets: 1.90 ms before against 0.60 (3.1 times), 1.78 after
//                 against 0.61 (2.9 times).
// What is left an asset at 2,000 (timed the same way): the six entry rows
// 0.46 ms, five commits 0.17 (each component's act save, the entry, the
// entry's id on the act), the act rows' inserts 0.12, the components' values
// before the act 0.09 and their state in the run's list 0.08, POST_KANNE
// 0.09 (numbering and the head), the head read back after its insert 0.07,
// the head's and the entry head's inserts 0.05 each, the depreciation kind
// 0.05, the computed-to days 0.05, the rows the component's acts may lose
// 0.04 and about 0.3 ms in the program. The run costs about the same an
// asset at both sizes; the ratio is the higher at 200 because the plain
// inserts cost less there.
// Then the run writes each act's entry id onto the act in the posting's
// own transaction, so the act's transaction neither writes the head again
// nor commits (four commits an asset). Four pairs at a load of 5 to 10:
// 1.81 to 1.72 ms an asset at 200, 1.92 to 1.83 at 2,000. Both changes
// against the tree before them, eight pairs at a load of 5.5 to 7.3,
// medians: 1.96 to 1.78 ms an asset at 200 (3.60 to 3.45 times the plain
// inserts), 2.07 to 1.81 at 2,000 (3.25 to 2.83 times).
// Then a new act's head and rows take their keys from their triggers and
// get them back from their inserts (RETURNING), four statements an asset
// fewer. Six pairs, the code before and after one after the other, at a
// load of 3 to 9, medians: 1.58 ms an asset against 0.51 before and 1.59
// against 0.51 after at 200 (3.14 to 3.12 times), 1.67 against 0.61 and
// 1.71 against 0.61 at 2,000 (2.75 times both): embedded, a generator's
// select costs too little to show in the spread. Tried and left out, as
// it showed no gain either (six pairs): the run's list reading each
// component's acquisition and write-off days by index instead of through
// PV_KOMP_SUMMAD. A profile of the run at 2,000 puts 64 % of its time in
// the engine and 8 % in the program, spread over binding, field lookups
// and the formulas; what is left to cut is the server's work for the
// entry rows, POST_KANNE and the commits.
// Then an asset is one unit of work, as the plain inserts commit it: the
// run's act module writes in its posting module's transaction (a
// transaction that shares another's), so the acts of its components,
// their computed-to days, the entry and the act's link are committed once
// (four commits an asset to one; an interval with nothing to depreciate
// takes back its own writes to a savepoint), and a new act's head is not
// read back after its insert (the asset's joined values are read when a
// formula or the posting asks for one, which this bench's posting does
// not). Timed statement by statement at 2,000 (load 6), the commits went
// from 0.19 to 0.07 ms an asset and the head's read-back (0.08) is gone.
// The code before and after one after the other, five pairs at a load of
// 7 to 11, medians: 1.77 ms an asset against 0.51 before and 1.56 against
// 0.54 after at 200 (3.19 to 2.81 times), 1.79 against 0.62 and 1.61
// against 0.65 at 2,000 (2.92 to 2.49 times). Left an asset: the six
// entry rows 0.46 ms, the act rows' inserts 0.12, POST_KANNE 0.09, the
// components' values before the act 0.09 and their rows in the run's list
// 0.08, the commit 0.07, the depreciation kind 0.06, the act head's and
// the entry head's inserts 0.06 and 0.05, the computed-to days 0.05.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/inputvars.h"
#include "common/docdesc/vardata.h"
#include "common/finders/otsija.h"
#include "fixedassets/amortwin/pvamortarvutus.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/installation.h"

#include <QDate>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace
{

const int kSizes[] = { 200, 2000 };
const QDate kKuu(2026, 3, 31);
// 1,200.00 at 20 % a year: a whole month of each component.
const double kKuuAmort = 20.0;
// The one asset's run: its life of 60 months ends in February 2031.
const QDate kViimane(2031, 12, 31);
const int kAkte = 60;

QString CompanyCode(int assets)
{
    return QStringLiteral("BA%1").arg(assets / 100);
}

// The depreciation's posting: each row from the expense account to the
// contra-asset account.
QByteArray AmortDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Amortisatsioon");
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("<#SELGITUS#>");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("SELGITUS"), vtText);
    ContVarGroup *read = AddGroup(desc, QStringLiteral("AKTI_READ"));
    AddVar(*read, QStringLiteral("AKTI_READ_AMORT"), vtFloat);
    TRowDesc *r = AddRow(*read, QStringLiteral("Kulu"), QStringLiteral("6000"));
    r->Dsumma = QStringLiteral("AKTI_READ_AMORT");
    r = AddRow(*read, QStringLiteral("Kulum"), QStringLiteral("1219"));
    r->Ksumma = QStringLiteral("AKTI_READ_AMORT");
    return desc.SaveToBytes();
}

struct Env {
    companytest::Installation site;
    int open = 0;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmOtsija> otsija;
    std::unique_ptr<TdmPohiVarad> pv;

    Env()
    {
        for (int n : kSizes) {
            const QString file = QStringLiteral("benam%1.fdb").arg(n);
            site.addCompany(CompanyCode(n), file, {}, QStringLiteral("KPLAAN_ID = 'EE'"));
            for (const QString &sql :
                {
                    QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1219', "
                                   "'Kulum', 0)"),
                    QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('6000', "
                                   "'Kulu', 0)"),
                    QStringLiteral(
                        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('PVA', 'Akt')"),
                    QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, x'")
                        + QString::fromLatin1(AmortDesc().toHex()) + QStringLiteral("', 'Amort')"),
                    QStringLiteral(
                        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES "
                        "('PVSOET', 'Soetus', 1)"),
                    QStringLiteral(
                        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, KONT_ID, KONT_OMA, "
                        "DOK_TYYP_KOOD, KONTEERI_KOHE, TEH_LIIK_KASUTUS) VALUES ('PVAM', 'Amort', 1, 2, "
                        "'PVA', 1, 4)"),
                    QStringLiteral("INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, AMORT_TEH_LIIK) "
                                   "VALUES ('LIN', 'Lineaarne', "
                                   "'SOETUSMAKSUMUS*AMORDI_MAAR/100/12*PAEVI_ARVUTUSES/PAEVI_AMORDI_PER', "
                                   "'PVAM')"),
                    QStringLiteral(
                        "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, AP_KOOD) VALUES "
                        "('MASIN', 'Masinad', 'LIN')"),
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; BEGIN "
                                   "WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (:I, 'Vara ' || "
                                   ":I, 'MASIN'); "
                                   "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                                   "TEH_LIIK_KOOD, "
                                   "PVAL_KOOD) VALUES (:I, '2026-03-01', 1, :I, 'PVSOET', 'EUR'); "
                                   "K = 1; WHILE (K <= 3) DO BEGIN "
                                   "INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI) VALUES (:I "
                                   "* 3 + :K, :I, "
                                   "'Osa ' || :K); "
                                   "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, "
                                   "SOETUSMAKSUMUS, "
                                   "AMORDI_MAAR) VALUES (:I * 3 + :K, :I, :I * 3 + :K, 1200, 20); "
                                   "K = K + 1; END I = I + 1; END END")
                        .arg(n),
                    QStringLiteral("SET GENERATOR GEN_PV_AKT_HEAD_ID TO %1").arg(n + 1),
                    QStringLiteral("SET GENERATOR GEN_PV_AKT_READ_ID TO %1").arg(3 * n + 10),
                })
                site.companySql(file, sql);
        }
        // Left at the templates' cache, the register of 2,000 assets no
        // longer fitted and every asset cost more the larger it was.
        for (int n : kSizes)
            site.useEngineCache(QStringLiteral("benam%1.fdb").arg(n));
    }
    ~Env() { close(); }

    void close()
    {
        pv.reset();
        otsija.reset();
        dm.reset();
        open = 0;
    }

    void use(int assets)
    {
        if (open == assets) return;
        close();
        dm = site.openCompany(CompanyCode(assets));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        otsija = std::make_unique<TdmOtsija>(*dm);
        pv = std::make_unique<TdmPohiVarad>(*dm);
        open = assets;
    }

    // The month as before any run: no depreciation act, no entry of one,
    // no component computed.
    void clear()
    {
        // A month's run begins long after the last one ended: no transaction
        // of the modules is still open, and what the clear deletes below is
        // collected before the run, as the server does between two months.
        // Left behind, the deleted entries' numbers lay above every number
        // the run gave, and each posting walked them to find the highest.
        const int assets = open;
        close();
        use(assets);
        db::Transaction t(&dm->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        for (const char *sql : { "DELETE FROM KANDE_READ WHERE HEAD_ID IN (SELECT HEAD_ID FROM KANDE_HEAD "
                                 "WHERE TEH_LIIK = 'PVAM')",
                 "DELETE FROM KANDE_HEAD WHERE TEH_LIIK = 'PVAM'",
                 "DELETE FROM PV_AKT_HEAD WHERE PV_AKTI_LIIK = 4",
                 "UPDATE POHIVARA_KOMPONENT SET ARVUTATUD_KUNI = NULL, ARVUTAM_AEG = NULL" }) {
            s.setSQL(QString::fromLatin1(sql));
            s.ExecQuery();
        }
        t.Commit();
        t.StartTransaction();
        for (const char *sql : { "SELECT COUNT(*) FROM KANDE_HEAD", "SELECT COUNT(*) FROM KANDE_READ",
                 "SELECT COUNT(*) FROM PV_AKT_HEAD", "SELECT COUNT(*) FROM PV_AKT_READ",
                 "SELECT COUNT(*) FROM POHIVARA_KOMPONENT" }) {
            s.setSQL(QString::fromLatin1(sql));
            s.ExecQuery();
            s.Close();
        }
        t.Commit();
    }

    double stored()
    {
        db::Transaction t(&dm->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(
            QStringLiteral("SELECT SUM(R.AMORT), (SELECT SUM(D_SUM) FROM KANDE_READ K JOIN KANDE_HEAD H ON "
                           "H.HEAD_ID = K.HEAD_ID WHERE H.TEH_LIIK = 'PVAM' AND H.STATE = 0) FROM "
                           "PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID WHERE "
                           "H.PV_AKTI_LIIK = 4"));
        s.ExecQuery();
        const double acts = s.AsFloat(0), entries = s.AsFloat(1);
        s.Close();
        t.Commit();
        return std::abs(acts - entries) < 0.005 ? acts : -1;
    }

    int acts()
    {
        db::Transaction t(&dm->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(
            QStringLiteral("SELECT COUNT(*) FROM PV_AKT_HEAD WHERE PV_AKTI_LIIK = 4 AND DELETED IS NULL"));
        s.ExecQuery();
        const int n = s.AsInteger(0);
        s.Close();
        t.Commit();
        return n;
    }
};

Env *g_env = nullptr;

// Each pair's second bench says both times and their ratio: the run's time
// an asset at each size, kept for the plain inserts of that size.
std::map<int, double> g_runMsPerAsset;

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void counters(benchmark::State &state, int assets)
{
    state.counters["assets"] = assets;
    state.counters["per_asset"] = benchmark::Counter(
        double(assets), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DepreciationRun(benchmark::State &state)
{
    const int assets = int(state.range(0));
    g_env->use(assets);
    QString text;
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        state.PauseTiming();
        g_env->clear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        TPvAmortArvutus run(*g_env->dm, *g_env->pv, g_env->otsija.get());
        text.clear();
        if (run.ArvutaAmortisatsioon(false, TPvAmortValik::Koik, false, text, QString(), kKuu))
            run.KustutaAmortAktid(text);
        spent += std::chrono::steady_clock::now() - start;
    }
    g_runMsPerAsset[assets] = Ms(spent) / double(state.iterations()) / assets;
    counters(state, assets);
    if (!text.isEmpty())
        state.SkipWithError(text.toStdString().c_str());
    else if (g_env->stored() != assets * 3 * kKuuAmort)
        state.SkipWithError("the acts or their entries are not a month of every component");
}

// One asset of the register, its three components from their acquisition
// on 1.03.2026 to the end of 2031, as "Arvuta amortisatsioon" runs it for
// one asset: 70 months of each component, 60 acts with amounts (the last
// ten have nothing left), each posted. The time per act is what stays flat
// as the register grows.
void BM_OneAssetTo2031(benchmark::State &state)
{
    const int assets = int(state.range(0));
    g_env->use(assets);
    QString text;
    for (auto _ : state) {
        state.PauseTiming();
        g_env->clear();
        state.ResumeTiming();
        TPvAmortArvutus run(*g_env->dm, *g_env->pv, g_env->otsija.get());
        text.clear();
        if (run.ArvutaAmortisatsioon(
                false, TPvAmortValik::Pohivara, false, text, QStringLiteral("1"), kViimane))
            run.KustutaAmortAktid(text);
    }
    state.counters["assets"] = assets;
    state.counters["acts"] = kAkte;
    state.counters["per_act"] = benchmark::Counter(
        double(kAkte), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (!text.isEmpty())
        state.SkipWithError(text.toStdString().c_str());
    else if (g_env->stored() != 3 * 1200.0 || g_env->acts() != kAkte)
        state.SkipWithError("the asset's acts or their entries are not its whole life");
}

// The same heads, rows and entries by prepared inserts in one transaction,
// each act committed as the run commits it.
void BM_PlainInserts(benchmark::State &state)
{
    const int assets = int(state.range(0));
    g_env->use(assets);
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        state.PauseTiming();
        g_env->clear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        db::Transaction t(&g_env->dm->dbFirma);
        t.Params = db::ReadCommittedWait();
        db::SqlStatement head(&t), row(&t), khead(&t), krow(&t), ids(&t), number(&t);
        head.setSQL(QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                                   "TEH_LIIK_KOOD, SELGITUS, "
                                   "PVAL_KOOD, KANDE_HEAD_ID) VALUES (:ID, :KUUP, 4, :PV_ID, 'PVAM', "
                                   "'Arvutatud amort', 'EUR', :KANNE)"));
        row.setSQL(
            QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, AMORT, "
                           "AMORT_RESURSIS, AMORT_RESURSIS_TEG) VALUES (NULL, :ID, :KOMP, :AMORT, 0, 0)"));
        khead.setSQL(QStringLiteral(
            "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_KUUP, TEH_LIIK, "
            "KANDE_SELGITUS, PVAL_KOOD, PARITOLU) VALUES (:HEAD_ID, :KANDE_NR, 1, 0, :KUUP, :KUUP, 'PVAM', "
            "'Arvutatud amort', 'EUR', 71)"));
        krow.setSQL(QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, "
                                   "D_SUM_VAL, K_SUM_VAL, D_SUM, "
                                   "K_SUM, STATE, KANDE_NR, VERSIOON, KANDE_KUUP) VALUES (NEXT VALUE FOR "
                                   "REA_ID_GEN, :HEAD_ID, :KONTO, "
                                   "'EUR', 'EUR', :D, :K, :D, :K, 0, :KANDE_NR, 1, :KUUP)"));
        ids.setSQL(QStringLiteral(
            "SELECT NEXT VALUE FOR KAN_HEAD_ID_GEN, NEXT VALUE FOR GEN_PV_AKT_HEAD_ID FROM RDB$DATABASE"));
        // The numbers go on from the highest one, counted here: only the
        // posting writes the counter of entry numbers.
        number.setSQL(QStringLiteral("SELECT COALESCE(MAX(KANDE_NR), 0) FROM KANDE_HEAD"));
        t.StartTransaction();
        number.ExecQuery();
        int lastNr = number.AsInteger(0);
        number.Close();
        for (int pvId = 1; pvId <= assets; ++pvId) {
            ids.ExecQuery();
            const int kanne = ids.AsInteger(0), akt = ids.AsInteger(1);
            ids.Close();
            const int kandeNr = ++lastNr;
            khead.ParamByName(QStringLiteral("HEAD_ID")).setValue(kanne);
            khead.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
            khead.ParamByName(QStringLiteral("KUUP")).setValue(kKuu);
            khead.ExecQuery();
            head.ParamByName(QStringLiteral("ID")).setValue(akt);
            head.ParamByName(QStringLiteral("KUUP")).setValue(kKuu);
            head.ParamByName(QStringLiteral("PV_ID")).setValue(pvId);
            head.ParamByName(QStringLiteral("KANNE")).setValue(kanne);
            head.ExecQuery();
            for (int k = 1; k <= 3; ++k) {
                row.ParamByName(QStringLiteral("ID")).setValue(akt);
                row.ParamByName(QStringLiteral("KOMP")).setValue(pvId * 3 + k);
                row.ParamByName(QStringLiteral("AMORT")).setValue(kKuuAmort);
                row.ExecQuery();
                for (int r = 0; r < 2; ++r) {
                    krow.ParamByName(QStringLiteral("HEAD_ID")).setValue(kanne);
                    krow.ParamByName(QStringLiteral("KONTO"))
                        .setValue(r == 0 ? QStringLiteral("6000") : QStringLiteral("1219"));
                    krow.ParamByName(QStringLiteral("D"))
                        .setValue(r == 0 ? QVariant(kKuuAmort) : QVariant(0.0));
                    krow.ParamByName(QStringLiteral("K"))
                        .setValue(r == 1 ? QVariant(kKuuAmort) : QVariant(0.0));
                    krow.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
                    krow.ParamByName(QStringLiteral("KUUP")).setValue(kKuu);
                    krow.ExecQuery();
                }
            }
            t.CommitRetaining();
        }
        t.Commit();
        spent += std::chrono::steady_clock::now() - start;
    }
    counters(state, assets);
    const double plain = Ms(spent) / double(state.iterations()) / assets;
    state.counters["plain_ms_per_asset"] = plain;
    if (const auto run = g_runMsPerAsset.find(assets); run != g_runMsPerAsset.end() && plain > 0) {
        state.counters["run_ms_per_asset"] = run->second;
        state.counters["ratio"] = run->second / plain;
    }
    if (g_env->stored() != assets * 3 * kKuuAmort) state.SkipWithError("the inserts are not the run's rows");
}

} // namespace

// The run and its plain inserts side by side at each size.
BENCHMARK(BM_DepreciationRun)->Arg(kSizes[0])->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainInserts)->Arg(kSizes[0])->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DepreciationRun)->Arg(kSizes[1])->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainInserts)->Arg(kSizes[1])->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneAssetTo2031)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_depreciation", g_env);
}
