#include "common/subledger/multiacctdata.h"
#include "common/subledger/probdebt.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>

namespace
{

// Company PRB, customers' side. Problem accounts: 1210 and 1215 (both to
// 1290). Rows before today unless told:
//   51: debits 100 due 01.03.2024 and 100 due 01.04.2024, credit 50 due
//       10.04.2024 (balance 150); a finished and an open case;
//   52: debit 40 due 05.01.2024 on 1215; an open case;
//   53: debit 30.05 and credit 30 (differs by less than 0.1); no case;
//   54: debit 80 due today; no case;
//   55: debit 60 due 01.01.2024; no case;
//   56: debit 90 due 01.02.2024; an open case with two actions done and one
//       planned.
class ProbDebt : public companytest::ProgramSuite<ProbDebt>
{
public:
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        for (const char *konto : { "1210", "1215" })
            commonSql(QStringLiteral("INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, "
                                     "SUUND) VALUES ('EE', '%1', '1290', 1)")
                          .arg(QLatin1String(konto)));
        // A row without an initial account adds nothing to the conditions.
        commonSql(
            QStringLiteral("INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, SUUND) "
                           "VALUES ('EE', ' ', '1291', 1)"));
        QStringList seed;
        for (const char *konto : { "1210", "1215", "1290" })
            seed << QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'K', 0)")
                        .arg(QLatin1String(konto));
        for (int ak : { 51, 53, 54, 55, 56 })
            seed << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', %1, 'Partner %1')").arg(ak);
        seed << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1215', 52, 'Partner 52')");
        struct Row {
            const char *konto;
            int ak;
            double d, k;
            const char *due; // a date literal or CURRENT_DATE
        };
        const Row rows[] = {
            { "1210", 51, 100, 0, "'2024-03-01'" },
            { "1210", 51, 100, 0, "'2024-04-01'" },
            { "1210", 51, 0, 50, "'2024-04-10'" },
            { "1215", 52, 40, 0, "'2024-01-05'" },
            { "1210", 53, 30.05, 0, "'2024-01-05'" },
            { "1210", 53, 0, 30, "'2024-01-06'" },
            { "1210", 54, 80, 0, "CURRENT_DATE" },
            { "1210", 55, 60, 0, "'2024-01-01'" },
            { "1210", 56, 90, 0, "'2024-02-01'" },
        };
        int id = 800000;
        for (const Row &r : rows) {
            ++id;
            seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, VAL_KOOD) "
                                   "VALUES (%1, %1, 0, '2024-01-01', 'EUR')")
                        .arg(id);
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, "
                "PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, KANDE_NR, "
                "RES_KUUP) VALUES (%1, %1, '%2', %3, 'EUR', 'EUR', %4, %5, %4, %5, 0, "
                "'2024-01-01', %1, %6)")
                        .arg(id)
                        .arg(QLatin1String(r.konto))
                        .arg(r.ak)
                        .arg(r.d)
                        .arg(r.k)
                        .arg(QLatin1String(r.due));
        }
        seed
            << QStringLiteral(
                   "INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, LOPETATUD, "
                   "SUUND) VALUES (-1, '1210', 51, '2024-05-01', 1)")
            << QStringLiteral("INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, SUUND) "
                              "VALUES (-2, '1210', 51, 1)")
            << QStringLiteral("INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, SUUND) "
                              "VALUES (-3, '1215', 52, 1)")
            << QStringLiteral("INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, SUUND) "
                              "VALUES (-6, '1210', 56, 1)")
            << QStringLiteral("INSERT INTO LAEKUMISTE_TEGEVUSED (LAEK_TEG_ID, LAEK_PROB_ID, PLANEERITUD_AEG, "
                              "TEOSTATUD_AEG) VALUES (-1, -6, '2024-03-01', '2024-03-02')")
            << QStringLiteral("INSERT INTO LAEKUMISTE_TEGEVUSED (LAEK_TEG_ID, LAEK_PROB_ID, PLANEERITUD_AEG, "
                              "TEOSTATUD_AEG) VALUES (-2, -6, '2024-04-01', '2024-04-03')")
            << QStringLiteral("INSERT INTO LAEKUMISTE_TEGEVUSED (LAEK_TEG_ID, LAEK_PROB_ID, PLANEERITUD_AEG) "
                              "VALUES (-3, -6, '2024-05-02')")
            // A planned action of 52's case: the choice of a planned day
            // finds 52.
            << QStringLiteral("INSERT INTO LAEKUMISTE_TEGEVUSED (LAEK_TEG_ID, LAEK_PROB_ID, PLANEERITUD_AEG) "
                              "VALUES (-4, -3, '2024-06-07')");
        addCompany({ .code = QStringLiteral("PRB"),
            .file = QStringLiteral("prb.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
};

// The credit-control window as the module sees it.
class FakeWindow : public TMitukontotVorm
{
public:
    void BindMitukontot(TdmOMReskMitukontot *) override { }
};

class ProbModule : public TdmOMReskMitukontot
{
public:
    explicit ProbModule(bool window)
        : withWindow(window)
    {
        SetDirection(1);
    }
    ~ProbModule() override { SetProbleemiVorm(nullptr); }
    TMitukontotVorm *InnerTeeProbleemiVorm() override { return withWindow ? &window : nullptr; }
    bool withWindow;
    FakeWindow window;
};

// Sub-account -> (balance, days overdue) of the debtor list.
QMap<int, QPair<double, int>> debtors(TdmOMReskMitukontot &m)
{
    QMap<int, QPair<double, int>> out;
    db::DataSet &t = m.tamProbleemsedPartnerid;
    for (t.First(); !t.Eof(); t.Next())
        out.insert(t.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger(),
            { t.FieldByName(QStringLiteral("PROBL_SALDO"))->AsFloat(),
                t.FieldByName(QStringLiteral("VOLA_PAEVI"))->IsNull()
                    ? -1
                    : t.FieldByName(QStringLiteral("VOLA_PAEVI"))->AsInteger() });
    return out;
}

int daysSince(int y, int mo, int d)
{
    return int(QDate(y, mo, d).daysTo(QDate::currentDate()));
}

} // namespace

TEST(ProbDebtText, AccountListConditions)
{
    struct Case {
        const char *text, *expected;
    } cases[] = {
        { "1211;1212", "K IN('1211','1212')" },
        { " 1211 \n\n1212;", "K IN('1211','1212')" },
        { "12'11", "K IN('12''11')" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildAccountListCondition(QString::fromUtf8(c.text), QStringLiteral("K")),
            QString::fromUtf8(c.expected))
            << c.text;
    // Comparisons and ranges go through the filter translation.
    const QString range = BuildAccountListCondition(QStringLiteral("1200..1299"), QStringLiteral("K"));
    EXPECT_TRUE(range.startsWith(QLatin1Char('('))) << range.toStdString();
    EXPECT_FALSE(range.contains(QStringLiteral(" IN("))) << range.toStdString();
}

TEST_F(ProbDebt, ProblemAccountConditions)
{
    ProbModule m(false);
    EXPECT_EQ(m.GetProblemAccountCondition(QStringLiteral("KANDE_READ.KONTO_NR"), QString()),
        QStringLiteral("KANDE_READ.KONTO_NR IN('1210','1215')"));
    EXPECT_EQ(m.GetProblemAccountCondition(QStringLiteral("F"), QStringLiteral("X")),
        QStringLiteral("(F='1210' AND X OR F='1215' AND X)"));
    EXPECT_EQ(m.GetProblemAccountList(), QStringLiteral("1210;1215"));
    // The suppliers' side has no problem accounts here.
    ProbModule other(false);
    other.SetDirection(0);
    try {
        other.GetProblemAccountList();
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("Probleemikontod määramata")), -1)
            << e.what();
    }
}

// A debtor with a finished and an open case has its rows counted once; the
// days overdue are those of the oldest debt the balance still holds when
// it covers the newest first; a partner without a case is no debtor.
TEST_F(ProbDebt, DebtorBalanceCountsEachRowOnce)
{
    ProbModule m(false);
    m.RefreshProblems(0);
    const auto list = debtors(m);
    ASSERT_TRUE(list.contains(51));
    EXPECT_DOUBLE_EQ(list[51].first, 150);
    EXPECT_EQ(list[51].second, daysSince(2024, 3, 1));
    ASSERT_TRUE(list.contains(52));
    EXPECT_DOUBLE_EQ(list[52].first, 40);
    EXPECT_FALSE(list.contains(53));
    // Sorted by balance, largest first.
    m.tamProbleemsedPartnerid.First();
    double previous = 1e18;
    for (; !m.tamProbleemsedPartnerid.Eof(); m.tamProbleemsedPartnerid.Next()) {
        const double saldo = m.tamProbleemsedPartnerid.FieldByName(QStringLiteral("PROBL_SALDO"))->AsFloat();
        EXPECT_LE(saldo, previous);
        previous = saldo;
    }
    // The cases of the current debtor follow it.
    ASSERT_TRUE(m.tamProbleemsedPartnerid.Locate(QStringLiteral("ALLKONTO_NR"), 51));
    int cases = 0;
    for (m.quProbleemid.First(); !m.quProbleemid.Eof(); m.quProbleemid.Next())
        ++cases;
    EXPECT_EQ(cases, 2);
}

// The window's choices narrow the list; a date or partner left out lists
// every debtor. The chosen values reach the block bound, never as text.
TEST_F(ProbDebt, WindowChoicesAreBoundIntoTheBlock)
{
    ProbModule m(true);
    ASSERT_TRUE(m.ShowProbleemiVorm());
    struct Case {
        int choice;
        QDate plan;
        int partner;
        QList<int> present, absent;
    } cases[] = {
        { 5, {}, 52, { 52 }, { 51, 56 } },
        { 5, {}, 0, { 51, 52, 56 }, {} },
        { 3, QDate(2024, 6, 7), 0, { 52 }, { 51, 56 } },
        { 3, {}, 0, { 51, 52, 56 }, {} },
        { 2, {}, 0, { 51 }, { 52, 56 } },
    };
    for (const Case &c : cases) {
        m.ProbleemiValikud.ProblemChoice = c.choice;
        m.ProbleemiValikud.PlanDate = c.plan;
        m.ProbleemiValikud.ChosenPartner = c.partner;
        m.RefreshProblems(1);
        const auto list = debtors(m);
        for (int ak : c.present)
            EXPECT_TRUE(list.contains(ak)) << c.choice << " " << ak;
        for (int ak : c.absent)
            EXPECT_FALSE(list.contains(ak)) << c.choice << " " << ak;
        const QString sql = m.quProbleemsedPartnerid.sqlText();
        EXPECT_FALSE(sql.contains(QStringLiteral("2024"))) << c.choice;
        EXPECT_FALSE(sql.contains(QStringLiteral("= 52"))) << c.choice;
    }
    m.ProbleemiValikud.ProblemChoice = 9;
    EXPECT_THROW(m.RefreshProblems(1), std::exception);
}

// The subledger beside the window follows the current debtor over the
// problem accounts, from the first day to today.
TEST_F(ProbDebt, PartnerSubledgerFollowsTheDebtor)
{
    ProbModule m(true);
    ASSERT_TRUE(m.ShowProbleemiVorm());
    ASSERT_TRUE(m.tamProbleemsedPartnerid.Locate(QStringLiteral("ALLKONTO_NR"), 51));
    m.ShowPartnerSubledger();
    EXPECT_EQ(m.GetAccountFilter(), QStringLiteral("1210;1215"));
    EXPECT_EQ(m.GetEndDateValue(), QDate::currentDate());
    ASSERT_TRUE(m.mdPais.Locate(QStringLiteral("KOOD"), 51));
    EXPECT_DOUBLE_EQ(m.mdPais.FieldByName(QStringLiteral("SALDO_LOPUKS"))->AsFloat(), 150);
    EXPECT_FALSE(m.mdPais.Locate(QStringLiteral("KOOD"), 52));
}

// Finishing a case keeps the actions done and drops the one only planned.
TEST_F(ProbDebt, CloseProblemKeepsDoneActions)
{
    ProbModule m(false);
    m.RefreshProblems(0);
    ASSERT_TRUE(m.tamProbleemsedPartnerid.Locate(QStringLiteral("ALLKONTO_NR"), 56));
    ASSERT_TRUE(m.quProbleemid.Locate(QStringLiteral("LAEK_PROB_ID"), -6));
    m.CloseProblem();
    EXPECT_EQ(
        value(QStringLiteral("SELECT LOPETATUD FROM LAEKUMISE_PROBLEEMID WHERE LAEK_PROB_ID = -6")).toDate(),
        QDate::currentDate());
    EXPECT_EQ(rows(QStringLiteral(
                       "SELECT LAEK_TEG_ID FROM LAEKUMISTE_TEGEVUSED WHERE LAEK_PROB_ID = -6 ORDER BY 1"))
                  .size(),
        2);
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM LAEKUMISTE_TEGEVUSED WHERE LAEK_TEG_ID = -3")).isEmpty());
}

// Setting an action's planned date stamps the planner; clearing it clears
// the planner. What is saved shows in the list of all actions.
TEST_F(ProbDebt, ActionDatesStampTheUser)
{
    ProbModule m(false);
    m.RefreshProblems(0);
    ASSERT_TRUE(m.tamProbleemsedPartnerid.Locate(QStringLiteral("ALLKONTO_NR"), 52));
    ASSERT_TRUE(m.quProbleemid.Locate(QStringLiteral("LAEK_PROB_ID"), -3));
    db::DataSet &a = m.quValitudTegevused;
    a.Append();
    a.FieldByName(QStringLiteral("PLANEERITUD_AEG"))->setAsDate(QDate(2024, 7, 1));
    a.Post();
    const QString sql
        = QStringLiteral("SELECT PLANEERIS FROM LAEKUMISTE_TEGEVUSED WHERE LAEK_PROB_ID = -3 AND "
                         "PLANEERITUD_AEG = '2024-07-01'");
    EXPECT_EQ(value(sql).toString().trimmed(), dm->UserCode.trimmed());
    EXPECT_TRUE(m.quKoikTegevused.Locate(QStringLiteral("PLANEERITUD_AEG"), QDate(2024, 7, 1)));
    ASSERT_TRUE(a.Locate(QStringLiteral("PLANEERITUD_AEG"), QDate(2024, 7, 1)));
    a.Edit();
    a.FieldByName(QStringLiteral("PLANEERITUD_AEG"))->Clear();
    a.Post();
    EXPECT_TRUE(value(QStringLiteral("SELECT COALESCE(PLANEERIS, '') FROM LAEKUMISTE_TEGEVUSED WHERE "
                                     "LAEK_PROB_ID = -3 AND PLANEERITUD_AEG IS NULL"))
                    .toString()
                    .isEmpty());
}

// Collecting opens a case for a debt before today, not for differences
// below 0.1 nor for a partner with an open case; a second run adds none.
TEST_F(ProbDebt, CollectOpensOneCasePerPartner)
{
    ProbModule m(false);
    m.RefreshProblems(0);
    m.CollectNewProblems();
    m.CollectNewProblems();
    const auto count = [this](int ak) {
        return value(QStringLiteral("SELECT COUNT(*) FROM LAEKUMISE_PROBLEEMID WHERE LOPETATUD IS NULL AND "
                                    "ALLKONTO_NR = %1")
                         .arg(ak))
            .toInt();
    };
    EXPECT_EQ(count(55), 1);
    EXPECT_EQ(count(53), 0);
    EXPECT_EQ(count(54), 0);
    EXPECT_EQ(count(51), 1);
    const auto row = rows(QStringLiteral(
        "SELECT KONTO_NR, SUUND, VAL_KOOD, KAS_KOOD FROM LAEKUMISE_PROBLEEMID WHERE ALLKONTO_NR = 55"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toString().trimmed(), QStringLiteral("1210"));
    EXPECT_EQ(row[0][1].toInt(), 1);
    EXPECT_EQ(row[0][2].toString().trimmed(), QStringLiteral("EUR"));
    EXPECT_EQ(row[0][3].toString().trimmed(), dm->UserCode.trimmed());
}

// A second open case for the same partner and group is refused by the
// database itself, whoever writes it; a finished case stops nothing.
TEST_F(ProbDebt, OneOpenCasePerPartnerAndGroup)
{
    EXPECT_THROW(companySql(QStringLiteral("INSERT INTO LAEKUMISE_PROBLEEMID (KONTO_NR, ALLKONTO_NR) "
                                           "VALUES ('1215', 51)")),
        std::exception);
    companySql(
        QStringLiteral("INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, LOPETATUD) "
                       "VALUES (-20, '1210', 53, '2024-01-01')"));
    companySql(QStringLiteral("INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR) "
                              "VALUES (-21, '1210', 53)"));
    // Two users at once: while the first one's case is not committed, the
    // second one's fails rather than standing beside it.
    ProbModule first(false), second(false);
    const auto insert = [](TdmOMReskMitukontot &m, int id) {
        db::SqlStatement s(&m.trAruanne);
        s.setSQL(QStringLiteral("INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR) "
                                "VALUES (:ID, '1210', 54)"));
        s.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        s.ExecQuery();
    };
    first.trAruanne.StartTransaction();
    second.trAruanne.StartTransaction();
    insert(first, -22);
    EXPECT_THROW(insert(second, -23), std::exception);
    first.trAruanne.Rollback();
    second.trAruanne.Rollback();
}

// Another user holds a case of one candidate, not yet committed: that one
// is passed over and named, the others get their cases.
TEST_F(ProbDebt, CollectPassesOverACaseAnotherUserHolds)
{
    for (int ak : { 57, 58 }) {
        const int id = 800100 + ak;
        companySql(QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', %1, 'Partner %1')").arg(ak));
        companySql(QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, VAL_KOOD) "
                                  "VALUES (%1, %1, 0, '2024-01-01', 'EUR')")
                       .arg(id));
        companySql(
            QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, "
                           "PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, "
                           "KANDE_NR, RES_KUUP) VALUES (%1, %1, '1210', %2, 'EUR', 'EUR', 70, 0, 70, 0, "
                           "0, '2024-01-01', %1, '2024-01-01')")
                .arg(id)
                .arg(ak));
    }
    const auto open = [this](int ak) {
        return value(QStringLiteral("SELECT COUNT(*) FROM LAEKUMISE_PROBLEEMID WHERE LOPETATUD IS NULL AND "
                                    "ALLKONTO_NR = %1")
                         .arg(ak))
            .toInt();
    };

    db::Database other;
    other.DatabaseName = dm->dbFirma.DatabaseName;
    other.Params = dm->dbFirma.Params;
    other.Connect();
    db::Transaction holder(&other);
    holder.Params = db::ReadCommittedWait();
    holder.StartTransaction();
    db::SqlStatement held(&holder);
    held.setSQL(QStringLiteral("INSERT INTO LAEKUMISE_PROBLEEMID (KONTO_NR, ALLKONTO_NR, SUUND) "
                               "VALUES ('1210', 57, 1)"));
    held.ExecQuery();

    ProbModule m(false);
    m.RefreshProblems(0);
    script().clearShown();
    ASSERT_NO_THROW(m.CollectNewProblems());
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().last().text,
        QStringLiteral(
            "Allkonto nr 57 (konto 1210) probleemi ei lisatud: teine kasutaja lisab või muudab seda praegu"));
    EXPECT_EQ(open(58), 1);
    EXPECT_EQ(open(57), 0);

    // Let go, the case is collected the next time.
    holder.Rollback();
    script().clearShown();
    m.CollectNewProblems();
    EXPECT_TRUE(script().shown().empty());
    EXPECT_EQ(open(57), 1);

    companySql(QStringLiteral("DELETE FROM LAEKUMISE_PROBLEEMID WHERE ALLKONTO_NR IN (57, 58)"));
    companySql(QStringLiteral("DELETE FROM KANDE_READ WHERE ALLKONTO_NR IN (57, 58)"));
    companySql(QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID IN (800157, 800158)"));
    companySql(QStringLiteral("DELETE FROM ALLKONTOD WHERE ALLKONTO_NR IN (57, 58)"));
}
