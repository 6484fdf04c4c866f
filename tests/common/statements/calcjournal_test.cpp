// The journal values of statement rows, checked against a query per row
// written the plain way: each phase summed by the database with its own
// date limit and conversion, the row's filters as a hand-written condition.

#include "common/finders/filtertext.h"
#include "common/statements/arucache.h"
#include "common/statements/calcaruanne.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/apperror.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace calcjournal_test
{

// Sixty entry rows from January 2024 to December 2025 over five accounts,
// with sub-accounts, partners, a contract, two currencies, a few corrected
// rows (STATE 1) and explanations that look like SQL.
QStringList seed()
{
    // The USD rate changes every half year, so an amount converted at 2024-12-31 differs from the
    // same amount converted at 2025-06-30. That difference lets the tests tell which day's rate
    // was used.
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'Dollar')"),
        QStringLiteral(
            "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K) VALUES ('USD', '2024-01-01', 0.5)"),
        QStringLiteral(
            "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K) VALUES ('USD', '2024-07-01', 0.6)"),
        QStringLiteral(
            "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K) VALUES ('USD', '2025-01-01', 0.8)"),
        QStringLiteral(
            "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K) VALUES ('USD', '2025-07-01', 0.9)"),
        QStringLiteral("INSERT INTO ISIK (ISIK_ID, NIMI) VALUES (7, 'Mari')"),
        QStringLiteral("INSERT INTO ISIK (ISIK_ID, NIMI) VALUES (8, 'Jüri')"),
    };
    for (const char *account : { "1000", "1100", "2000", "3000", "4000" })
        out << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Konto %1')")
                   .arg(QLatin1String(account));
    // Only sub-account 1 gets a name here, while the entry rows below also use number 2.
    // GroupNames relies on that gap to see a sub-account shown by its bare number.
    out << QStringLiteral(
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1100', 1, 'Ostja')");
    const char *accounts[] = { "1000", "1100", "2000", "3000", "4000" };
    // The remainders of i decide each row's properties, so changing a divisor moves rows between
    // the groups the tests expect. Rows are 12 days apart, from 2024-01-05 (i = 0) to 2025-12-13
    // (i = 59). Contract 5 falls on i % 5 == 1, which is exactly the rows of account 1100.
    for (int i = 0; i < 60; ++i) {
        const QString account = QLatin1String(accounts[i % 5]);
        const bool usd = i % 3 == 1;
        // No two rows share an amount: i = 0 gives 100, i = 1 gives 137.25 and i = 59 gives
        // 2297.75. A wrongly included or dropped row therefore changes the sums.
        const double amount = 100 + i * 37.25;
        // Apostrophes are doubled because the text is pasted into an SQL literal; the stored value
        // is Arve O'Brien with a single one.
        const QString explanation = i % 7 == 0 ? QStringLiteral("Arve O''Brien")
            : i % 7 == 3                       ? QStringLiteral("x'' OR 1=1 --")
                                               : QStringLiteral("Rida %1").arg(i);
        const auto orNull
            = [](bool present, const QString &value) { return present ? value : QStringLiteral("NULL"); };
        // Each arg call fills the lowest-numbered markers left, so the calls must keep the order
        // of the column list. The first fills both places of %1, giving REA_ID and HEAD_ID the
        // same number. Odd i puts the amount on the debit side and even i on the credit side. USD
        // rows carry 1.25 times the amount in the _VAL columns, which keeps the Val sums apart
        // from the others.
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, "
            "ISIK_ID, LEPING_ID, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, "
            "REA_SELGITUS) VALUES (%1, %1, %2, '%3', '%4', %5, %6, %7, '%8', 'EUR', %9, %10, "
            "%11, %12, '%13')")
                   .arg(i + 1)
                   .arg(i % 11 == 5 ? 1 : 0)
                   .arg(QDate(2024, 1, 5).addDays(i * 12).toString(Qt::ISODate), account,
                       orNull(account == QLatin1String("1100") && i % 3 != 0, QString::number(i % 3)),
                       orNull(i % 4 != 0, QString::number(7 + i % 2)),
                       orNull(i % 5 == 1, QStringLiteral("5")),
                       usd ? QStringLiteral("USD") : QStringLiteral("EUR"))
                   .arg(i % 2 ? amount : 0)
                   .arg(i % 2 ? 0 : amount)
                   .arg(i % 2 ? amount * (usd ? 1.25 : 1) : 0)
                   .arg(i % 2 ? 0 : amount * (usd ? 1.25 : 1))
                   .arg(explanation);
    }
    return out;
}

// A run of the statement and what the reference query needs of it.
struct JRun {
    const char *name;
    // The comparison dates may be left empty when vordlus is false; reference() and args() then
    // read only the period's dates.
    QDate perAlgus, perLopp, vperAlgus, vperLopp;
    bool vordlus;
    const char *cur;
    bool withCache;
    bool onlyWithoutContract;
    // An empty string means no contract range. The text goes as it is both into the run's
    // arguments and into the reference SQL, so blanks around the number, as in " 5 ", are part of
    // what is tested.
    const char *contract = ""; // the run's range: this one contract
};

// The debit and credit sums of each basis and phase, per group.
struct Reference {
    QVariant groupA, groupB;
    // Indexed [basis][phase], with the bases in the order BPK, TPK, Val. The phases are running
    // totals from the first entry: 0 before the period, 1 to the period's end, 2 before the
    // comparison period, 3 to its end.
    double d[3][4] = {}, k[3][4] = {};
};

// The 42 values the reading rules give from the sums.
std::map<QString, double> expectedValues(const Reference &r, bool vordlus)
{
    // Fourteen names for each of three bases. The sums are cumulative, so turnover is a
    // difference: with d[0] = 100 and d[1] = 250, DEnne is 100 and DPer is 150. Every value is
    // linear in the sums, which lets a caller add up groups first and derive the total's values
    // afterwards.
    std::map<QString, double> v;
    // The order must match the order in which reference() builds and reads the three columns of
    // each side.
    const char *bases[] = { "BPK", "TPK", "Val" };
    for (int b = 0; b < 3; ++b) {
        const QString x = QLatin1String(bases[b]);
        const double *d = r.d[b], *k = r.k[b];
        v[QStringLiteral("Algsaldo") + x] = d[0] - k[0];
        v[QStringLiteral("Loppsaldo") + x] = d[1] - k[1];
        v[QStringLiteral("Muut") + x] = (d[1] - k[1]) - (d[0] - k[0]);
        v[QStringLiteral("DEnne") + x] = d[0];
        v[QStringLiteral("KEnne") + x] = k[0];
        v[QStringLiteral("DPer") + x] = d[1] - d[0];
        v[QStringLiteral("KPer") + x] = k[1] - k[0];
        // Without a comparison, reference() fills phases 2 and 3 from the period itself, so those
        // sums need not be zero. The factor turns the comparison values into the 0 that the
        // statement is expected to give.
        const double c = vordlus ? 1 : 0;
        v[QStringLiteral("VPAlgSaldo") + x] = c * (d[2] - k[2]);
        v[QStringLiteral("VPLoppSaldo") + x] = c * (d[3] - k[3]);
        v[QStringLiteral("VPMuut") + x] = c * ((d[3] - k[3]) - (d[2] - k[2]));
        v[QStringLiteral("DEnneVP") + x] = c * d[2];
        v[QStringLiteral("KEnneVP") + x] = c * k[2];
        v[QStringLiteral("DVPer") + x] = c * (d[3] - d[2]);
        v[QStringLiteral("KVPer") + x] = c * (k[3] - k[2]);
    }
    return v;
}

// Gives the tests one seeded company and two renderings of the same JRun: reference() turns it
// into a plain SQL query, args() into the arguments of Calculate. A new field in JRun has to be
// carried into both, or the two sides answer different questions.
class CalcJournal : public companytest::CompanySuite<CalcJournal>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("CJ"), .file = QStringLiteral("cj.fdb"), .seed = seed() });
    }

protected:
    // The row's sums by the plain query: every phase a SUM of its own over
    // the entries up to the later end, converted by the database.
    std::vector<Reference> reference(const JRun &run, const QString &condition, const QString &groupBy)
    {
        const auto lit
            = [](const QDate &d) { return QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\''); };
        const QString cur = QLatin1Char('\'') + QLatin1String(run.cur) + QLatin1Char('\'');
        // The later end bounds the rows read. With a period to 2025-06-30 and a comparison to
        // 2025-12-31 it is the latter; stopping at the period's end would lose half a year from
        // phase 3.
        const QDate last = run.vordlus ? std::max(run.perLopp, run.vperLopp) : run.perLopp;
        // An empty QDate would be written as '' in the SQL, so a run without comparison repeats
        // the period's dates to keep the query valid.
        const QDate vperAlgus = run.vordlus ? run.vperAlgus : run.perAlgus;
        const QDate vperLopp = run.vordlus ? run.vperLopp : run.perLopp;
        // The end limits are moved one day on because IS_TRANS_BEFORE takes a day to stay before:
        // for a period ending 2025-06-28 the limit is 2025-06-29, which still counts entries of
        // the 28th.
        const QDate limits[] = { run.perAlgus, run.perLopp.addDays(1), vperAlgus, vperLopp.addDays(1) };
        // For BPK, the opening and closing sums of a period are both converted at the period's
        // last day. MuutBPK then shows movement alone, not a change of rate between the two
        // balances.
        const QDate balanceDays[] = { run.perLopp, run.perLopp, vperLopp, vperLopp };
        QStringList cols;
        // Produces 24 columns ordered by phase, then side, then basis. The loop that reads the
        // records below walks the same order and must change together with this one.
        for (int ph = 0; ph < 4; ++ph)
            for (const char *side : { "D", "K" }) {
                const QString before = QStringLiteral("IS_TRANS_BEFORE(%1_SUM, KANDE_KUUP, %2)")
                                           .arg(QLatin1String(side), lit(limits[ph]));
                // The three columns are BPK, converted at the balance day; TPK, converted at each
                // entry's own day; and Val, the _VAL amounts summed with no conversion.
                cols << QStringLiteral("SUM(ESITUS_SUMD(%1, PVAL_KOOD, %2, %3))")
                            .arg(lit(balanceDays[ph]), cur, before)
                     << QStringLiteral("SUM(ESITUS_SUMD(KANDE_KUUP, PVAL_KOOD, %1, %2))").arg(cur, before)
                     << QStringLiteral("SUM(IS_TRANS_BEFORE(%1_SUM_VAL, KANDE_KUUP, %2))")
                            .arg(QLatin1String(side), lit(limits[ph]));
            }
        // The condition stands in parentheses because it may contain OR, as in "LEPING_ID = 5 OR 1
        // = 0". Without them the OR would split the whole WHERE clause and bypass the STATE and
        // date limits.
        QString sql = QStringLiteral("SELECT ")
            + (groupBy.isEmpty() ? QString() : groupBy + QStringLiteral(", "))
            + cols.join(QStringLiteral(", "))
            + QStringLiteral(" FROM KANDE_READ WHERE STATE = 0 AND KANDE_KUUP <= ") + lit(last)
            + QStringLiteral(" AND (") + condition + QLatin1Char(')');
        if (run.onlyWithoutContract) sql += QStringLiteral(" AND LEPING_ID IS NULL");
        if (*run.contract) sql += QStringLiteral(" AND LEPING_ID = ") + QLatin1String(run.contract);
        // The groups are compared with the statement's detail rows by index, so the query needs a
        // fixed order and not just the grouping.
        if (!groupBy.isEmpty())
            sql += QStringLiteral(" GROUP BY ") + groupBy + QStringLiteral(" ORDER BY ") + groupBy;
        // Counts commas to find how many leading columns are group keys: "KONTO_NR, ALLKONTO_NR"
        // gives 2, an empty text 0.
        const int groupCols = groupBy.isEmpty() ? 0 : int(groupBy.count(QLatin1Char(',')) + 1);
        std::vector<Reference> out;
        for (const QVariantList &rec : rows(sql)) {
            Reference r;
            if (groupCols > 0) r.groupA = rec[0];
            if (groupCols > 1) r.groupB = rec[1];
            int i = groupCols;
            for (int ph = 0; ph < 4; ++ph)
                for (int side = 0; side < 2; ++side)
                    for (int b = 0; b < 3; ++b)
                        (side ? r.k : r.d)[b][ph] = rec[i++].toDouble();
            out.push_back(r);
        }
        return out;
    }

    // The arguments keep a pointer to q, so the statement must outlive the Calculate call that
    // receives them.
    TCalcRunArgs args(const JRun &run, db::SqlStatement &q) const
    {
        TCalcRunArgs a;
        a.Query = &q;
        a.PerAlgus = rtl::toDateTime(run.perAlgus);
        a.PerLopp = rtl::toDateTime(run.perLopp);
        a.VPerAlgus = run.vordlus ? rtl::toDateTime(run.vperAlgus) : 0;
        a.VPerLopp = run.vordlus ? rtl::toDateTime(run.vperLopp) : 0;
        a.Vordlus = run.vordlus;
        a.EsitusValuuta = QLatin1String(run.cur);
        a.Leping.AinultMaaramata = run.onlyWithoutContract;
        a.Leping.Alates = QLatin1String(run.contract);
        return a;
    }
};

// The allowed difference grows with the value: about 1e-6 near zero and about 0.002 at 2000. This
// absorbs floating-point noise from summing in a different order.
void expectValues(
    const TCalcContainer &c, const std::map<QString, double> &expected, const std::string &where)
{
    for (const auto &[name, value] : expected)
        EXPECT_NEAR(c.GetValue(name), value, 1e-6 * (1 + std::abs(value)))
            << where << " " << name.toStdString();
}

// A description row, its filters set by the test, and the same filters as
// the reference condition.
struct RowCase {
    const char *name;
    // set and condition must state the same filter, one in the statement's filter syntax and the
    // other in SQL. In the same way, grouping and groupBy have to name the same keys: 1 for
    // account, 3 for partner, 7 for account with sub-account.
    std::function<void(TCalcAruMasterRida &)> set;
    const char *condition;
    int grouping = 0;
    const char *groupBy = "";
};

// Calculates all the cases as rows of one statement for every run, then compares each row with its
// own reference query. Some combinations match nothing on purpose of the data: contract 5 sits
// only on account 1100, so the "one contract" run leaves "by partner" over 1000 and 2000 with no
// groups and a zero total.
TEST_F(CalcJournal, RowValuesEqualTheRowByRowQuery)
{
    // "Adjacent" means that the comparison ends the day before the period begins. In "limits on
    // entry days", 2024-12-30 is the day of row i = 30, a credit of 1217.5, which must appear in
    // the period's turnover and not in the opening balance.
    const JRun runs[] = {
        { "period only", { 2025, 1, 1 }, { 2025, 6, 30 }, {}, {}, false, "EUR", false, false },
        { "adjacent comparison, rates differ", { 2025, 1, 1 }, { 2025, 6, 30 }, { 2024, 1, 1 },
            { 2024, 12, 31 }, true, "USD", true, false },
        { "adjacent comparison, one currency", { 2025, 1, 1 }, { 2025, 6, 30 }, { 2024, 1, 1 },
            { 2024, 12, 31 }, true, "EUR", true, false },
        { "overlapping later comparison", { 2025, 1, 1 }, { 2025, 6, 30 }, { 2025, 3, 1 }, { 2025, 12, 31 },
            true, "USD", false, false },
        { "only without contract", { 2024, 7, 1 }, { 2025, 6, 30 }, { 2024, 1, 1 }, { 2024, 6, 30 }, true,
            "USD", false, true },
        { "one contract", { 2025, 1, 1 }, { 2025, 12, 31 }, {}, {}, false, "USD", false, false, " 5 " },
        // Every limit falls on a day with entry rows: a row of the first
        // day is the period's, not the opening balance's, and a row of the
        // last day is in the closing balance, as IS_TRANS_BEFORE with the
        // first day and the day after the last states it.
        { "limits on entry days", { 2024, 12, 30 }, { 2025, 6, 28 }, { 2024, 6, 9 }, { 2024, 12, 18 }, true,
            "USD", false, false },
    };
    const RowCase cases[] = {
        { "account range", [](auto &r) { r.Konto = QStringLiteral("1000..1999"); },
            "KONTO_NR BETWEEN '1000' AND '1999'" },
        { "sub-account numbers",
            [](auto &r) { r.Konto = QStringLiteral("1100"), r.Allkonto = QStringLiteral("1;2"); },
            "KONTO_NR = '1100' AND ALLKONTO_NR IN (1, 2)" },
        { "partner excluded", [](auto &r) { r.Isik = QStringLiteral("<>7"); }, "ISIK_ID <> 7" },
        { "currency", [](auto &r) { r.Valuuta = QStringLiteral("USD"), r.Konto = QStringLiteral(">=2000"); },
            "VAL_KOOD = 'USD' AND KONTO_NR >= '2000'" },
        // A contract filter gives way to a run of entries without a contract.
        { "contract", [](auto &r) { r.Leping = QStringLiteral("5"); }, "LEPING_ID = 5 OR 1 = 0" },
        { "text in apostrophes", [](auto &r) { r.Tekst = QStringLiteral("'o''brien'"); },
            "REA_SELGITUS CONTAINING 'O''Brien'" },
        { "text that looks like SQL", [](auto &r) { r.Tekst = QStringLiteral("x' OR 1=1 --"); },
            "REA_SELGITUS CONTAINING 'x'' OR 1=1 --'" },
        { "by account", [](auto &r) { r.Konto = QStringLiteral("<3000"); }, "KONTO_NR < '3000'", 1,
            "KONTO_NR" },
        { "by account and sub-account", [](auto &r) { r.Konto = QStringLiteral("1100"); },
            "KONTO_NR = '1100'", 7, "KONTO_NR, ALLKONTO_NR" },
        { "by partner", [](auto &r) { r.Konto = QStringLiteral("1000;2000"); },
            "KONTO_NR IN ('1000', '2000')", 3, "ISIK_ID" },
    };

    ui::ScopedService<ui::ScriptedUiService> boxes;
    db::Transaction tr(&dm->dbFirma);
    tr.Params = db::ReadCommittedWait();
    db::SqlStatement q(&tr);
    for (const JRun &run : runs) {
        // The cache has to exist before Calculate, and it is cleared again within the same pass so
        // that the following run starts without it.
        if (run.withCache) CreateKujuAruCache({});
        TCalcAruanne aru;
        std::vector<TCalcAruMasterRida *> made;
        // Rows are collected in the order of cases, so made[i] later belongs to cases[i]. The
        // pointers are used only while aru, declared in this pass, is alive.
        for (const RowCase &c : cases) {
            auto *row = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
            row->ReaNr = int(made.size()) + 1;
            // Together the two formulas name all three bases. That is needed for checking all 42
            // values, since bases that no formula names stay 0.
            row->Sum(1) = QStringLiteral("LoppsaldoBPK + AlgsaldoTPK");
            row->Sum(2) = QStringLiteral("DPerVal");
            row->GRAlus = c.grouping;
            c.set(*row);
            aru.InsertRow(row);
            made.push_back(row);
        }
        ASSERT_TRUE(aru.Calculate(args(run, q))) << run.name;
        EXPECT_FALSE(tr.InTransaction());
        if (run.withCache) {
            ASSERT_TRUE(KujuAruCache());
            EXPECT_TRUE(KujuAruCache()->KursidKontrollitud);
            // The entries' PVAL_KOOD is EUR throughout, so showing EUR involves no differing
            // rates. Showing USD does, because the ends 2024-12-31 and 2025-06-30 lie on either
            // side of the 2025-01-01 rate.
            EXPECT_EQ(KujuAruCache()->KursidErinevad, QLatin1String(run.cur) == QLatin1String("USD"))
                << run.name;
            ClearKujuAruCache();
        }

        for (size_t i = 0; i < made.size(); ++i) {
            const RowCase &c = cases[i];
            const TCalcAruMasterRida &row = *made[i];
            QString condition = QLatin1String(c.condition);
            // The run itself already restricts the reference to rows without a contract. Keeping
            // LEPING_ID = 5 beside that would match nothing, whereas the statement ignores the
            // row's filter here.
            if (run.onlyWithoutContract && QLatin1String(c.name) == QLatin1String("contract"))
                condition = QStringLiteral("1 = 1");
            const std::string where = std::string(run.name) + " / " + c.name;
            const std::vector<Reference> ref = reference(run, condition, QLatin1String(c.groupBy));
            if (c.grouping == 0) {
                // An aggregate query without GROUP BY returns one record even when nothing
                // matches, so ref[0] exists for empty cases too.
                ASSERT_EQ(ref.size(), 1u);
                expectValues(row.Container, expectedValues(ref[0], run.vordlus), where);
                EXPECT_EQ(row.RowCount(), 0);
                continue;
            }
            // Stops the test on a mismatch, because the loop below uses the same index for both
            // lists.
            ASSERT_EQ(row.RowCount(), int(ref.size())) << where;
            Reference total;
            for (size_t g = 0; g < ref.size(); ++g) {
                const TCalcContainer &detail = row.DetailRow(int(g))->Container;
                expectValues(
                    detail, expectedValues(ref[g], run.vordlus), where + " group " + std::to_string(g));
                if (c.grouping == 1) {
                    EXPECT_EQ(detail.GroupCode, ref[g].groupA.toString()) << where;
                }
                if (c.grouping == 3) {
                    // A group of entries without a partner has a NULL key, which toInt turns into
                    // 0; the detail's GroupId is expected to be 0 as well.
                    EXPECT_EQ(detail.GroupId, ref[g].groupA.toInt()) << where;
                }
                if (c.grouping == 7) {
                    EXPECT_EQ(detail.GroupCode, ref[g].groupA.toString()) << where;
                    EXPECT_EQ(detail.GroupId, ref[g].groupB.toInt()) << where;
                }
                for (int b = 0; b < 3; ++b)
                    for (int ph = 0; ph < 4; ++ph) {
                        // Adds the raw sums over all groups; the master row's container is then
                        // checked against the values derived from them.
                        total.d[b][ph] += ref[g].d[b][ph];
                        total.k[b][ph] += ref[g].k[b][ph];
                    }
            }
            expectValues(row.Container, expectedValues(total, run.vordlus), where + " total");
        }
    }
}

// Values of bases no formula names stay 0; a grouped row's sign selection
// keeps the groups with any positive (negative) balance and totals only
// such values.
TEST_F(CalcJournal, BasesAndSignSelection)
{
    // January 2024: a credit on 1000 and 2000, a debit on 1100.
    const JRun run { "january", { 2024, 1, 1 }, { 2024, 1, 31 }, {}, {}, false, "EUR", false, false };
    db::Transaction tr(&dm->dbFirma);
    db::SqlStatement q(&tr);
    TCalcAruanne aru;
    // Returns the row after inserting it, so a caller can still change it before Calculate, as is
    // done with noFilter below.
    const auto add = [&aru](int grouping, int sign, const QString &formula) {
        auto *row = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
        row->Konto = QStringLiteral("1000..4999");
        row->GRAlus = grouping;
        row->Eelmiselt = sign;
        row->Sum(1) = formula;
        aru.InsertRow(row);
        return row;
    };
    auto *onlyVal = add(0, 0, QStringLiteral("KPerVal"));
    // The leading apostrophe makes the formula plain text. The name LoppsaldoBPK inside it must
    // not cause a journal query.
    auto *label = add(0, 0, QStringLiteral("'LoppsaldoBPK"));
    auto *positive = add(1, 1, QStringLiteral("LoppsaldoBPK"));
    auto *negative = add(1, 2, QStringLiteral("LoppsaldoBPK"));
    auto *noFilter = add(0, 0, QStringLiteral("LoppsaldoBPK"));
    noFilter->Konto.clear();
    ASSERT_TRUE(aru.Calculate(args(run, q)));

    const std::vector<Reference> all
        = reference(run, QStringLiteral("KONTO_NR BETWEEN '1000' AND '4999'"), {});
    const std::map<QString, double> whole = expectedValues(all[0], false);
    EXPECT_NEAR(
        onlyVal->Container.GetValue(QStringLiteral("KPerVal")), whole.at(QStringLiteral("KPerVal")), 1e-6);
    // Guards the comparison above from passing on two zeros; the two EUR credits make this value
    // 274.5.
    EXPECT_NE(whole.at(QStringLiteral("KPerVal")), 0);
    for (const char *zero : { "LoppsaldoBPK", "AlgsaldoTPK", "KPerBPK" }) {
        EXPECT_EQ(onlyVal->Container.GetValue(QString::fromUtf8(zero)), 0) << zero;
        EXPECT_EQ(label->Container.GetValue(QString::fromUtf8(zero)), 0) << zero;
        EXPECT_EQ(noFilter->Container.GetValue(QString::fromUtf8(zero)), 0) << zero;
    }
    EXPECT_FALSE(label->NeedsJournalQuery());
    EXPECT_FALSE(noFilter->NeedsJournalQuery());

    const std::vector<Reference> groups
        = reference(run, QStringLiteral("KONTO_NR BETWEEN '1000' AND '4999'"), QStringLiteral("KONTO_NR"));
    for (const auto &[row, sign] : { std::pair { positive, 1 }, std::pair { negative, -1 } }) {
        QStringList kept;
        double opening = 0, closing = 0;
        for (const Reference &g : groups) {
            const std::map<QString, double> v = expectedValues(g, false);
            bool keep = false;
            // One balance of the right sign among the four is enough to keep a group, whichever
            // basis or end of the period it belongs to.
            for (const char *name : { "AlgsaldoBPK", "LoppsaldoBPK", "AlgsaldoTPK", "LoppsaldoTPK" })
                keep = keep || sign * v.at(QLatin1String(name)) > 0;
            if (!keep) continue;
            kept << g.groupA.toString();
            // Opening and closing are judged separately, so a kept group may add to one total
            // only. Account 1100 is kept for its positive closing balance, while its zero opening
            // balance adds nothing.
            if (sign * v.at(QStringLiteral("AlgsaldoBPK")) > 0)
                opening += v.at(QStringLiteral("AlgsaldoBPK"));
            if (sign * v.at(QStringLiteral("LoppsaldoBPK")) > 0)
                closing += v.at(QStringLiteral("LoppsaldoBPK"));
        }
        QStringList shown;
        for (int i = 0; i < row->RowCount(); ++i)
            shown << row->DetailRow(i)->Container.GroupCode;
        EXPECT_EQ(shown, kept) << sign;
        // Spells the accounts out, so an error shared by the statement and the reference
        // calculation above would still show.
        EXPECT_EQ(kept, sign > 0 ? QStringList({ "1100" }) : QStringList({ "1000", "2000" }));
        EXPECT_NEAR(row->Container.GetValue(QStringLiteral("AlgsaldoBPK")), opening, 1e-6) << sign;
        EXPECT_NEAR(row->Container.GetValue(QStringLiteral("LoppsaldoBPK")), closing, 1e-6) << sign;
        // The movement of the total follows from the selected opening and closing sums, not from
        // adding the movements of the groups.
        EXPECT_NEAR(row->Container.GetValue(QStringLiteral("MuutBPK")), closing - opening, 1e-6) << sign;
    }

    // Another sign selection is refused while the row is totalled.
    TCalcAruanne odd;
    auto *row = static_cast<TCalcAruMasterRida *>(odd.CreateRow());
    row->Konto = QStringLiteral("1000");
    row->GRAlus = 1;
    // The account filter and the formula are valid, so this value is the only reason for the
    // refusal.
    row->Eelmiselt = 3;
    row->Sum(1) = QStringLiteral("LoppsaldoBPK");
    odd.InsertRow(row);
    EXPECT_EQ(testsupport::appErrorOf([&] { odd.Calculate(args(run, q)); }),
        QStringLiteral("Ootamatu iEelmiselt väärtus"));
}

// A number filter that is no number is refused with the translator's words
// before anything is asked of the database; nothing typed becomes SQL.
TEST_F(CalcJournal, BadNumberFilterIsRefused)
{
    const JRun run { "year", { 2025, 1, 1 }, { 2025, 12, 31 }, {}, {}, false, "EUR", false, false };
    db::Transaction tr(&dm->dbFirma);
    db::SqlStatement q(&tr);
    for (const char *bad : { "7 OR 1=1", "7a", "1..x" }) {
        TCalcAruanne aru;
        auto *row = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
        row->Isik = QString::fromUtf8(bad);
        row->Sum(1) = QStringLiteral("LoppsaldoBPK");
        aru.InsertRow(row);
        // The expected message is taken from the translator itself, called with the same text and
        // number kind, so the test does not depend on the exact wording for each input.
        const QString refusal = testsupport::appErrorOf(
            [&] { FilterTextToSQL(QString::fromUtf8(bad), QStringLiteral("ISIK_ID"), false, fvkInteger); });
        // Checks that the text is a real refusal; otherwise the next comparison could succeed on
        // any two equal strings.
        EXPECT_TRUE(refusal.startsWith(QLatin1String("VIGA:")) || refusal == QLatin1String("vigane avaldis"))
            << bad;
        EXPECT_EQ(testsupport::appErrorOf([&] { aru.Calculate(args(run, q)); }), refusal) << bad;
        EXPECT_FALSE(tr.InTransaction());
    }
}

// Names are filled in by LoadGroupNames, a separate step after Calculate has built the detail
// rows. Account 1100 has entries with no sub-account, with 1 and with 2; account 1000 has entries
// with no partner, with 7 and with 8.
TEST_F(CalcJournal, GroupNames)
{
    const JRun run { "year", { 2025, 1, 1 }, { 2025, 12, 31 }, {}, {}, false, "EUR", false, false };
    db::Transaction tr(&dm->dbFirma);
    db::SqlStatement q(&tr);
    TCalcAruanne aru;
    auto *pairs = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
    pairs->Konto = QStringLiteral("1100");
    pairs->GRAlus = 7;
    pairs->Sum(1) = QStringLiteral("LoppsaldoBPK");
    aru.InsertRow(pairs);
    auto *partners = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
    partners->Konto = QStringLiteral("1000");
    partners->GRAlus = 3;
    partners->Sum(1) = QStringLiteral("LoppsaldoBPK");
    aru.InsertRow(partners);
    ASSERT_TRUE(aru.Calculate(args(run, q)));

    const auto names = [](TCalcAruMasterRida *row) {
        QStringList out;
        for (int i = 0; i < row->RowCount(); ++i)
            out << row->DetailRow(i)->Container.GroupName;
        return out;
    };
    // Both calls reuse the statement that Calculate worked with; the checks at the end confirm
    // that it is left closed and the transaction ended.
    pairs->LoadGroupNames(q);
    partners->LoadGroupNames(q);
    // A sub-account without a name shows its number; none shows nothing.
    EXPECT_EQ(names(pairs), QStringList({ "1100 : ", "1100 : 1 : Ostja", "1100 : 2" }));
    EXPECT_EQ(names(partners), QStringList({ "", "Mari", "Jüri" }));
    EXPECT_FALSE(tr.InTransaction());
    EXPECT_FALSE(q.Open());
}

} // namespace calcjournal_test
