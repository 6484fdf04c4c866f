// An income or expense account opens each financial year at zero, and what
// it held before is the earlier years' result in equity: in the turnover
// sheet, its rows and the general ledger, on every way they are read.

#include "common/ledger/generalledgerdata.h"
#include "common/ledger/turnoverdata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/support/balancefixture.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>

#include <map>

namespace
{

using namespace balancetest;

const QDate march1st(2026, 3, 1), yearEnd(2026, 12, 31);

// Company YO: a sale and an expense in 2025 (a result of 70), the same kinds
// in January, February and March 2026; 3300 takes the earlier years'
// result. Account 2000 has no kind: it keeps its balance as every other
// account of the balance sheet.
class YearOpening : public companytest::CompanySuite<YearOpening>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        for (const char *account : { "1000 AKT", "2000 -", "3300 PAS", "4000 TUL", "6000 KUL" }) {
            const QStringList parts = QString::fromLatin1(account).split(QLatin1Char(' '));
            seed << QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD) VALUES ('%1', 'K%1', %2)")
                        .arg(parts[0],
                            parts[1] == QLatin1String("-")
                                ? QStringLiteral("NULL")
                                : QLatin1Char('\'') + parts[1] + QLatin1Char('\''));
        }
        seed << QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES "
                               "('EELM_PER_TULEMUSE_KONTO', '3300')");
        seed << entrySeed(1, 1, 0, "2025-03-10",
            { "'1000', 'EUR', 100, 0, 100, 0, NULL", "'4000', 'EUR', 0, 100, 0, 100, NULL" });
        seed << entrySeed(2, 2, 0, "2025-06-01",
            { "'6000', 'EUR', 30, 0, 30, 0, NULL", "'1000', 'EUR', 0, 30, 0, 30, NULL" });
        seed << entrySeed(
            3, 3, 0, "2025-07-01", { "'1000', 'EUR', 5, 0, 5, 0, NULL", "'2000', 'EUR', 0, 5, 0, 5, NULL" });
        seed << entrySeed(4, 4, 0, "2026-01-15",
            { "'1000', 'EUR', 50, 0, 50, 0, NULL", "'4000', 'EUR', 0, 50, 0, 50, NULL" });
        seed << entrySeed(5, 5, 0, "2026-02-10",
            { "'6000', 'EUR', 20, 0, 20, 0, NULL", "'1000', 'EUR', 0, 20, 0, 20, NULL" });
        seed << entrySeed(6, 6, 0, "2026-03-05",
            { "'1000', 'EUR', 10, 0, 10, 0, NULL", "'4000', 'EUR', 0, 10, 0, 10, NULL" });
        addCompany(
            { QStringLiteral("YO"), QStringLiteral("yo.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    template <class Module> static void period(Module &m, const QDate &from, const QVariant &presentation)
    {
        m.SetParam(QStringLiteral("P_KUUP_ALG"), from);
        m.SetParam(QStringLiteral("P_KUUP_LOPP"), yearEnd);
        m.SetParam(QStringLiteral("P_LEP_NULL"), 0);
        m.SetParam(QStringLiteral("P_PROJ_NULL"), 0);
        m.SetParam(QStringLiteral("P_ESITUS_VAL"), presentation);
    }
    template <class Module> static void accounts(Module &m, const char *from, const char *to)
    {
        if (from) m.SetParam(QStringLiteral("P_KONTO_ALG"), QString::fromLatin1(from));
        if (to) m.SetParam(QStringLiteral("P_KONTO_LOPP"), QString::fromLatin1(to));
    }
    // Each account of the sheet with its opening and closing balance.
    static std::map<QString, std::pair<double, double>> sheet(TdmKaibmik &module)
    {
        db::Query &q = *module.quKaibmikPais;
        q.Open();
        std::map<QString, std::pair<double, double>> out;
        for (q.First(); !q.Eof(); q.Next())
            out[q.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed()]
                = { q.FieldByName(QStringLiteral("ALGSALDO"))->AsFloat(),
                      q.FieldByName(QStringLiteral("LOPPSALDO"))->AsFloat() };
        return out;
    }
    // The ledger's opening lines: account and balance.
    static std::map<QString, double> ledgerOpenings(TdmPearaamat &ledger)
    {
        db::Query &q = *ledger.quPearaamat;
        q.Close();
        q.Open();
        std::map<QString, double> out;
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(QStringLiteral("REA_TYYP"))->AsInteger() == 0)
                out[q.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed()]
                    = q.FieldByName(QStringLiteral("SALDO"))->AsFloat();
        return out;
    }
};

using Sheet = std::map<QString, std::pair<double, double>>;

TEST_F(YearOpening, TheTurnoverSheetOpensIncomeAndExpenseAtTheYearStart)
{
    // From March: the result accounts carry January and February only, the
    // 70 of 2025 opens the undistributed profit, and the openings balance.
    const Sheet march { { QStringLiteral("1000"), { 105, 115 } }, { QStringLiteral("2000"), { -5, -5 } },
        { QStringLiteral("3300"), { -70, -70 } }, { QStringLiteral("4000"), { -50, -60 } },
        { QStringLiteral("6000"), { 20, 20 } } };
    // From the year start nothing of 2025 is left in them.
    const Sheet january { { QStringLiteral("1000"), { 75, 115 } }, { QStringLiteral("2000"), { -5, -5 } },
        { QStringLiteral("3300"), { -70, -70 } }, { QStringLiteral("4000"), { 0, -60 } },
        { QStringLiteral("6000"), { 0, 20 } } };
    struct Case {
        const char *name;
        QDate from;
        const char *first, *last;
        QVariant presentation;
        Sheet expected;
    };
    const QList<Case> cases = {
        { "whole ledger from March", march1st, nullptr, nullptr, {}, march },
        { "whole ledger from March in euros", march1st, nullptr, nullptr, QStringLiteral("EUR"), march },
        { "whole ledger from January", QDate(2026, 1, 1), nullptr, nullptr, {}, january },
        { "a range with the equity account", march1st, "3000", "4000", {},
            { { QStringLiteral("3300"), { -70, -70 } }, { QStringLiteral("4000"), { -50, -60 } } } },
        // Without the equity account in the range the result is in none of
        // its accounts.
        { "a range of income and expense", march1st, "4000", "6000", {},
            { { QStringLiteral("4000"), { -50, -60 } }, { QStringLiteral("6000"), { 20, 20 } } } },
        // A period begun in 2025 opens that year.
        { "a period from 2025", QDate(2025, 7, 1), nullptr, nullptr, {},
            { { QStringLiteral("1000"), { 70, 115 } }, { QStringLiteral("2000"), { 0, -5 } },
                { QStringLiteral("4000"), { -100, -160 } }, { QStringLiteral("6000"), { 30, 50 } } } },
    };
    for (const Case &c : cases) {
        TdmKaibmik module;
        period(module, c.from, c.presentation);
        module.SetParam(QStringLiteral("P_PEIDA_NULLID"), 1);
        accounts(module, c.first, c.last);
        EXPECT_EQ(sheet(module), c.expected) << c.name;
    }
}

// The rows of an account run from its opening: the year's own for income,
// the earlier years' result for the undistributed profit.
TEST_F(YearOpening, TheAccountsRowsRunFromTheYearsOpening)
{
    const struct {
        const char *account;
        QStringList balances;
    } cases[] = {
        { "4000", { "-60" } },
        { "1000", { "115" } },
    };
    for (const auto &c : cases) {
        TdmKaibmik module;
        period(module, march1st, {});
        module.SetParam(QStringLiteral("P_PEIDA_NULLID"), 1);
        db::Query &accounts = *module.quKaibmikPais;
        accounts.Open();
        for (accounts.First(); !accounts.Eof(); accounts.Next())
            if (accounts.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed()
                == QLatin1String(c.account))
                break;
        ASSERT_FALSE(accounts.Eof()) << c.account;
        db::Query &rows = *module.quKaibmikRead;
        if (!rows.Active()) rows.Open();
        QStringList got;
        for (rows.First(); !rows.Eof(); rows.Next())
            got << QString::number(rows.FieldByName(QStringLiteral("SALDO"))->AsFloat());
        EXPECT_EQ(got, c.balances) << c.account;
    }
}

TEST_F(YearOpening, TheGeneralLedgerOpensTheYearAlike)
{
    struct Case {
        const char *name;
        const char *first, *last;
        QVariant presentation;
        std::map<QString, double> openings;
    };
    const QList<Case> cases = {
        { "one income account", "4000", "4000", {}, { { QStringLiteral("4000"), -50 } } },
        { "income and expense", "4000", "6000", {},
            { { QStringLiteral("4000"), -50 }, { QStringLiteral("6000"), 20 } } },
        { "the equity account with them", "3000", "6000", {},
            { { QStringLiteral("3300"), -70 }, { QStringLiteral("4000"), -50 },
                { QStringLiteral("6000"), 20 } } },
        { "the whole chart", nullptr, nullptr, {},
            { { QStringLiteral("1000"), 105 }, { QStringLiteral("2000"), -5 },
                { QStringLiteral("3300"), -70 }, { QStringLiteral("4000"), -50 },
                { QStringLiteral("6000"), 20 } } },
        { "income and expense in euros", "4000", "6000", QStringLiteral("EUR"),
            { { QStringLiteral("4000"), -50 }, { QStringLiteral("6000"), 20 } } },
    };
    for (const Case &c : cases) {
        TdmPearaamat ledger;
        period(ledger, march1st, c.presentation);
        accounts(ledger, c.first, c.last);
        EXPECT_EQ(ledgerOpenings(ledger), c.openings) << c.name;
        // A dimension condition leaves it to the procedure: the same result
        // accounts, the earlier years' result in no account.
        ledger.SetParam(QStringLiteral("P_PROJ_NULL"), 1);
        std::map<QString, double> filtered = c.openings;
        filtered.erase(QStringLiteral("3300"));
        EXPECT_EQ(ledgerOpenings(ledger), filtered) << c.name << " with a filter";
    }
}

// Without an account named for it, the earlier years' result is in no
// opening, and the result accounts still open the year at zero.
TEST_F(YearOpening, WithoutTheEquityAccountNoAccountTakesTheResult)
{
    companySql(QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME = 'EELM_PER_TULEMUSE_KONTO'"));
    TdmKaibmik module;
    period(module, march1st, {});
    module.SetParam(QStringLiteral("P_PEIDA_NULLID"), 1);
    const Sheet got = sheet(module);
    companySql(QStringLiteral(
        "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES ('EELM_PER_TULEMUSE_KONTO', '3300')"));
    EXPECT_EQ(got,
        (Sheet { { QStringLiteral("1000"), { 105, 115 } }, { QStringLiteral("2000"), { -5, -5 } },
            { QStringLiteral("4000"), { -50, -60 } }, { QStringLiteral("6000"), { 20, 20 } } }));
}

} // namespace
