/*
 * Checks how accounts, their cash-flow classes and allowed lists are copied from the general chart
 * into a company. Most tests put rows into the company, script the answers to the message boxes,
 * call the account choice or a copy routine on trBaasAndmed, and compare the company's tables
 * afterwards. Where a copy is refused, the test commits the transaction before reading, so that
 * any half-done write would show. The sub-account move is a replaceable callback outside the
 * fixture, which TearDown clears.
 */
#include "tests/common/dbcore/accounts/accountsfixture.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"

#include <gtest/gtest.h>

using accountstest::AccountsTest;

namespace
{

// Opens the company with an empty chart for every test, so any account found later was put there
// by the test or by the copy.
class ChartCopy : public AccountsTest
{
protected:
    void SetUp() override { open(); }
    void TearDown() override
    {
        // The callback is not part of dm and would outlive the test, while one test's lambda
        // captures its locals by reference. Clearing it keeps the next test from calling into dead
        // variables.
        SetSubAccountMassOperation(nullptr);
        AccountsTest::TearDown();
    }

    // The company's account row as "column=value" texts of a few columns.
    QStringList account(const char *number) const
    {
        // Left joins keep the account's row even if its kind or class was not copied; the missing
        // name then shows as NULL. Tests index the result by position: 0 is the name, 6 the
        // sub-account group, 10 and 11 the validity dates, 12 and 13 the debit and credit default
        // classes.
        const QString sql = QStringLiteral(
            "select K.KONTO_NIMI, K.KONTO_NIMI2, K.KT_KOOD, T.KT_NIMI, K.KL_KOOD, L.KL_NIMI, K.AKG_ID, "
            "K.ARVE_K, "
            "K.LEPING_K, K.EMTAK_K, K.KASUTUSEL_ALATES, K.KASUTUSEL_KUNI, K.DEF_RVK_ID_D, K.DEF_RVK_ID_K "
            "from KONTOPLAAN K left join K_TYYP T on T.KT_KOOD = K.KT_KOOD "
            "left join K_KLASS L on L.KL_KOOD = K.KL_KOOD where K.KONTO_NR = '%1'")
                                .arg(QLatin1String(number));
        const auto rows = testsupport::selectRows(dm->dbFirma, sql);
        // A missing account gives an empty list, so value(0) on it yields an empty string rather
        // than reading out of range.
        if (rows.isEmpty()) return {};
        QStringList out;
        // Trimming removes the padding of fixed-width columns, and the word NULL keeps a null
        // apart from an empty text.
        for (const QVariant &v : rows[0])
            out << (v.isValid() && !v.isNull() ? v.toString().trimmed() : QStringLiteral("NULL"));
        return out;
    }
    // Gives texts such as "1200:R2", sorted, so the comparison does not depend on insert order.
    // The table name is put into the SQL text because a table cannot be a bound parameter.
    QStringList allowed(const char *table) const
    {
        return testsupport::selectColumn(dm->dbFirma,
            QStringLiteral("select KONTO_NR || ':' || RVK_ID from %1 order by 1").arg(QLatin1String(table)));
    }
};

} // namespace

// Needs no installation: the builder only fills the list and returns the word with which the
// caller's next condition has to start.
TEST(AccountChoiceSql, ConditionsFollowTheSelect)
{
    TdmTolvarMainData dm;
    QStringList lines { QStringLiteral("old") };
    // The old content is replaced and the number trimmed: seven lines of select plus one condition
    // make eight, and a further condition must begin with AND.
    EXPECT_EQ(dm.Accounts->BuildAccountChoiceSql(lines, QString(), QStringLiteral(" 1000 ")),
        QStringLiteral("AND "));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("SELECT KONTO_NR, KONTO_NIMI,")));
    EXPECT_EQ(lines[7], QStringLiteral("WHERE KONTO_NR='1000'"));

    // Two conditions make nine lines, the chart first with WHERE and the account second with AND.
    // The quote in 10'0 is doubled, so it stays inside the SQL literal.
    EXPECT_EQ(dm.Accounts->BuildAccountChoiceSql(lines, QStringLiteral("EE"), QStringLiteral("10'0")),
        QStringLiteral("AND "));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[7], QStringLiteral("WHERE KONTOPLAAN.KPLAAN_ID='EE'"));
    EXPECT_EQ(lines[8], QStringLiteral("AND KONTO_NR='10''0'"));

    // A blank number counts as no condition: only the seven select lines remain, and the returned
    // word is WHERE because none has been used yet.
    EXPECT_EQ(
        dm.Accounts->BuildAccountChoiceSql(lines, QString(), QStringLiteral("  ")), QStringLiteral("WHERE "));
    EXPECT_EQ(lines.size(), 7);
}

TEST_F(ChartCopy, AnAccountArrivesWithItsRulesClassesAllowedListsAndDependents)
{
    EXPECT_TRUE(
        dm->Accounts->OpenAccountChoice(QStringLiteral("1200"), &dm->trBaasAndmed, true, false, QString()));
    // Position 9 is EMTAK_K and position 10 the start date; the general row sets neither, so both
    // must arrive as NULL and not as zero or an empty date.
    EXPECT_EQ(account("1200"),
        (QStringList { QStringLiteral("Ostjad"), QStringLiteral("Customers"), QStringLiteral("A"),
            QStringLiteral("Aktiva"), QStringLiteral("1"), QStringLiteral("Käibevara"), QStringLiteral("2"),
            QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("NULL"), QStringLiteral("NULL"),
            QStringLiteral("2030-12-31"), QStringLiteral("R2"), QStringLiteral("R3") }));
    // The problem and late-interest accounts of 1200 came along.
    EXPECT_EQ(companyColumn("select KONTO_NR from KONTOPLAAN order by 1"),
        (QStringList { QStringLiteral("1200"), QStringLiteral("1210"), QStringLiteral("3900") }));
    EXPECT_EQ(allowed("LUBATUD_RVK_D"), QStringList { QStringLiteral("1200:R2") });
    EXPECT_EQ(
        allowed("LUBATUD_RVK_K"), (QStringList { QStringLiteral("1200:R1"), QStringLiteral("1200:R3") }));
    // R1 is not a default of 1200 but stands in its credit list, so its class has to come too. R4
    // belongs to other accounts and stays out.
    EXPECT_EQ(companyColumn("select RVK_ID || ' ' || NIMI from RV_KLASS order by 1"),
        (QStringList {
            QStringLiteral("R1 Äritegevus"), QStringLiteral("R2 Laekumised"), QStringLiteral("R3 Maksed") }));
    EXPECT_FALSE(dm->Accounts->trValiKonto.InTransaction()) << "the choice's own transaction is rolled back";
}

// The counterpart of 1200: this account has a start date but no end date, and a debit default but
// no credit default.
TEST_F(ChartCopy, EmptyDatesAndDefaultClassesArriveAsNull)
{
    EXPECT_TRUE(
        dm->Accounts->OpenAccountChoice(QStringLiteral("1000"), &dm->trBaasAndmed, true, false, QString()));
    const QStringList row = account("1000");
    // Stops the test before the fixed positions below are read from a shorter list.
    ASSERT_EQ(row.size(), 14);
    EXPECT_EQ(row[10], QStringLiteral("2020-01-01"));
    EXPECT_EQ(row[11], QStringLiteral("NULL"));
    EXPECT_EQ(row[13], QStringLiteral("NULL"));
    // 2000 comes along through its row in SOLTUVAD_KONTOD, which links it to 1000.
    EXPECT_EQ(companyColumn("select KONTO_NR from KONTOPLAAN order by 1"),
        (QStringList { QStringLiteral("1000"), QStringLiteral("2000") }));
}

TEST_F(ChartCopy, AnExistingAccountStaysWhenNotOverwrittenButMissingDependentsCome)
{
    // The company's own row differs from the general one in name and group, which makes an
    // unwanted overwrite visible.
    companySql("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Meie ostjad', 0)");
    EXPECT_TRUE(
        dm->Accounts->OpenAccountChoice(QStringLiteral("1200"), &dm->trBaasAndmed, true, false, QString()));
    // With the fourth argument false the existing row is kept, yet the two accounts tied to 1200
    // are still added.
    EXPECT_EQ(account("1200").value(0), QStringLiteral("Meie ostjad"));
    EXPECT_EQ(companyColumn("select KONTO_NR from KONTOPLAAN order by 1"),
        (QStringList { QStringLiteral("1200"), QStringLiteral("1210"), QStringLiteral("3900") }));
    // The allowed lists belong to the account that was kept, so the general chart's R1 and R3 are
    // not added to it.
    EXPECT_EQ(allowed("LUBATUD_RVK_K"), QStringList {});
}

TEST_F(ChartCopy, AChangedGroupIsAskedAndNoLeavesEverythingAsItWas)
{
    // Group 3 here against group 2 in the general chart is what brings up the question; equal
    // groups would not test it.
    companySql("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Meie ostjad', 3)");
    ui::ScriptedScope boxes;
    // Answers are used in the order the boxes appear: No to the group question, then OK to the
    // error message that follows.
    boxes->answer(ui::mrNo).answer(ui::mrOk);
    EXPECT_FALSE(
        dm->Accounts->OpenAccountChoice(QStringLiteral("1200"), &dm->trBaasAndmed, true, true, QString()));
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("Konto ülekirjutamine"));
    EXPECT_EQ(boxes->shown()[0].text,
        QStringLiteral("NB! Olemasolev allkontogrupp erineb! Olemasolevad allkontod tõstetakse ümber uude "
                       "gruppi!\r\nJätkame?"));
    EXPECT_EQ(boxes->shown()[1].title, QStringLiteral("Viga"));
    // Committing makes anything the refused copy had left in the transaction permanent, so the
    // checks below would catch it. A count of 1 also shows that 1210 and 3900 were not brought in.
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(account("1200").value(0), QStringLiteral("Meie ostjad"));
    EXPECT_EQ(companyColumn("select count(*) from KONTOPLAAN"), QStringList { QStringLiteral("1") });
}

// Covers both outcomes of an overwrite with a changed group: first the callback accepts the move
// of the sub-accounts, then it refuses.
TEST_F(ChartCopy, YesRewritesTheAccountItsListsAndMovesItsSubAccounts)
{
    // R4 has to exist as a class before the allowed list can name it. It is not in the general
    // debit list of 1200, so it must be gone after the copy.
    companySql("INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R4', 'Investeeringud')");
    companySql("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Meie ostjad', 3)");
    companySql("INSERT INTO LUBATUD_RVK_D (KONTO_NR, RVK_ID) VALUES ('1200', 'R4')");
    companySql("INSERT INTO ALLKONTOD VALUES ('1200', 1, 'Ostja')");
    QStringList calls;
    // Stands in for the real move and records its arguments. The transaction is compared by
    // address, since the move must run in the same one as the copy to be undone with it.
    SetSubAccountMassOperation(
        [&](const QString &account, int oldGroup, int newGroup, db::Transaction *t, int mode1, int mode2) {
            calls << QStringLiteral("%1 %2->%3 %4 %5 %6")
                         .arg(account)
                         .arg(oldGroup)
                         .arg(newGroup)
                         .arg(t == &dm->trBaasAndmed ? QStringLiteral("tr") : QStringLiteral("other"))
                         .arg(mode1)
                         .arg(mode2);
            // True tells the copy that the move succeeded and that it may go on.
            return true;
        });
    ui::ScriptedScope boxes;
    boxes->answer(ui::mrYes);
    EXPECT_TRUE(
        dm->Accounts->OpenAccountChoice(QStringLiteral("1200"), &dm->trBaasAndmed, false, true, QString()));
    // One call, from the company's group 3 to the general chart's group 2, on the caller's
    // transaction.
    EXPECT_EQ(calls, QStringList { QStringLiteral("1200 3->2 tr 1 0") });
    EXPECT_EQ(account("1200").value(0), QStringLiteral("Ostjad"));
    EXPECT_EQ(account("1200").value(6), QStringLiteral("2"));
    EXPECT_EQ(allowed("LUBATUD_RVK_D"), QStringList { QStringLiteral("1200:R2") })
        << "replaced, not added to";

    // A refusal of the move undoes the whole copy.
    companySql("UPDATE KONTOPLAAN SET AKG_ID = 3, KONTO_NIMI = 'Tagasi' WHERE KONTO_NR = '1200'");
    // The account is back in group 3, so the question comes up again, but this time the move
    // reports failure.
    SetSubAccountMassOperation([](const QString &, int, int, db::Transaction *, int, int) { return false; });
    // Yes agrees to the overwrite; OK closes the message that reports the failed move.
    boxes->answer(ui::mrYes).answer(ui::mrOk);
    EXPECT_FALSE(
        dm->Accounts->OpenAccountChoice(QStringLiteral("1200"), &dm->trBaasAndmed, false, true, QString()));
    // After the commit the name is still the one set just before the call, so the rewrite of the
    // account was undone and not merely left pending.
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(account("1200").value(0), QStringLiteral("Tagasi"));
}

// The existence check has to come before the question: a user is not asked about an account that
// cannot be copied.
TEST_F(ChartCopy, AnAccountNeitherChartHasAsksNothingAndCopiesNothing)
{
    ui::ScriptedScope boxes;
    EXPECT_FALSE(dm->Accounts->OpenAccountChoice(QStringLiteral("8888"), &dm->trBaasAndmed, true, false,
        QStringLiteral("Kas võtta konto 8888 üldisest kontoplaanist?")));
    // No answer has been scripted up to here, and no box may have appeared.
    EXPECT_TRUE(boxes->shown().empty());

    // With the account there, the confirmation is asked; No copies nothing.
    boxes->answer(ui::mrNo);
    EXPECT_FALSE(dm->Accounts->OpenAccountChoice(QStringLiteral("3900"), &dm->trBaasAndmed, true, false,
        QStringLiteral("Kas võtta konto 3900 üldisest kontoplaanist?")));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
    EXPECT_EQ(companyColumn("select count(*) from KONTOPLAAN"), QStringList { QStringLiteral("0") });
}

// The allowed lists are copied for all accounts when the number is empty. The last argument
// decides whether accounts of fixed-asset groups are included along with the default ones.
TEST_F(ChartCopy, DefaultAccountListsTakeAssetGroupAccountsOnlyWhenAsked)
{
    // The list rows refer to both a class and an account, so the company gets these first.
    for (const char *rvk : { "R1", "R2", "R3", "R4" })
        companySql(
            QStringLiteral("INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('%1', 'x')").arg(QLatin1String(rvk)));
    // 1200 and 2000 exist as well but are not marked DEFAULT_IN, so their absence from the results
    // comes from the selection and not from missing accounts.
    for (const char *konto : { "1000", "1200", "1700", "2000" })
        companySql(QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'x')")
                       .arg(QLatin1String(konto)));
    dm->GeneralChart->CopyAllowedCashFlowLists(
        QString(), &dm->trBaasAndmed, true, &dm->trDefault, QStringLiteral("EE"), false);
    // Commits the rows but keeps the transaction usable. Only 1000 is marked as a default account,
    // hence the single row 1000:R1.
    dm->trBaasAndmed.CommitRetaining();
    EXPECT_EQ(allowed("LUBATUD_RVK_D"), QStringList { QStringLiteral("1000:R1") });
    EXPECT_EQ(allowed("LUBATUD_RVK_K"), QStringList {});

    // Rows are added, not merged: a row the company has is the database's
    // to refuse.
    EXPECT_THROW(dm->GeneralChart->CopyAllowedCashFlowLists(
                     QString(), &dm->trBaasAndmed, false, &dm->trDefault, QStringLiteral("EE"), true),
        db::DbError);
    // Drops whatever the failed copy wrote before it hit the existing 1000:R1, so the next attempt
    // starts clean.
    dm->trBaasAndmed.Rollback();

    // Only the debit list has rows at this point; the credit list was still empty after the first
    // copy.
    companySql("DELETE FROM LUBATUD_RVK_D");
    dm->GeneralChart->CopyAllowedCashFlowLists(
        QString(), &dm->trBaasAndmed, false, &dm->trDefault, QStringLiteral("EE"), true);
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(allowed("LUBATUD_RVK_D"), QStringList { QStringLiteral("1000:R1") });
    // 1700 is the asset account of the group MASIN, and its credit row R4 appears now that asset
    // accounts are asked for.
    EXPECT_EQ(allowed("LUBATUD_RVK_K"), QStringList { QStringLiteral("1700:R4") });

    // With an account and deleteFirst its company rows are replaced.
    companySql("INSERT INTO LUBATUD_RVK_D (KONTO_NR, RVK_ID) VALUES ('1200', 'R4')");
    dm->GeneralChart->CopyAllowedCashFlowLists(
        QStringLiteral("1200"), &dm->trBaasAndmed, true, &dm->trDefault, QStringLiteral("EE"), false);
    dm->trBaasAndmed.Commit();
    // Only the rows of 1200 are replaced: its R4 gives way to R2, while 1000:R1 and 1700:R4 from
    // the earlier copy remain.
    EXPECT_EQ(
        allowed("LUBATUD_RVK_D"), (QStringList { QStringLiteral("1000:R1"), QStringLiteral("1200:R2") }));
    EXPECT_EQ(allowed("LUBATUD_RVK_K"),
        (QStringList { QStringLiteral("1200:R1"), QStringLiteral("1200:R3"), QStringLiteral("1700:R4") }));
}

// Goes through three calls: a confirmation answered No, an empty class code, and a copy without a
// question.
TEST_F(ChartCopy, ClassCopyUpdatesAnExistingClassAndHonoursNo)
{
    companySql("INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R2', 'Vana nimi')");
    ui::ScriptedScope boxes;
    boxes->answer(ui::mrNo);
    EXPECT_FALSE(dm->GeneralChart->CopyCashFlowClassesFromGeneralChart(
        QStringLiteral("R2"), &dm->trBaasAndmed, QStringLiteral("Kopeerin?"), QString()));
    // An empty code copies nothing and returns false. The question text is empty too, and no
    // further answer is scripted.
    EXPECT_FALSE(dm->GeneralChart->CopyCashFlowClassesFromGeneralChart(
        QString(), &dm->trBaasAndmed, QString(), QString()));

    EXPECT_TRUE(dm->GeneralChart->CopyCashFlowClassesFromGeneralChart(
        QStringLiteral("R2"), &dm->trBaasAndmed, QString(), QString()));
    // The copy was given trBaasAndmed, yet afterwards the insert query must be on trBuild, so that
    // later users of the query do not write into the caller's transaction.
    EXPECT_EQ(dm->GeneralChart->quInsDefRVKLass.transaction(), &dm->trBuild);
    dm->trBaasAndmed.Commit();
    // One row with the general chart's name: the existing R2 was updated, not duplicated.
    EXPECT_EQ(companyColumn("select RVK_ID || ' ' || NIMI from RV_KLASS"),
        QStringList { QStringLiteral("R2 Laekumised") });
}

// Works on the company's own chart rather than on a copy: posting an account with default classes
// has to add them to its allowed lists.
TEST_F(ChartCopy, TheCompanyChartKeepsDefaultClassesAllowed)
{
    companySql("INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R1', 'x')");
    companySql("INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R2', 'x')");
    db::Query &chart = dm->Accounts->quFKontoplaan;
    chart.Open();
    chart.Append();
    chart.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(QStringLiteral("1100"));
    chart.FieldByName(QStringLiteral("KONTO_NIMI"))->setAsString(QStringLiteral("Pank"));
    chart.FieldByName(QStringLiteral("AKG_ID"))->setAsInteger(0);
    chart.FieldByName(QStringLiteral("DEF_RVK_ID_D"))->setAsString(QStringLiteral("R1"));
    chart.FieldByName(QStringLiteral("DEF_RVK_ID_K"))->setAsString(QStringLiteral("R2"));
    chart.Post();
    // Posting must leave the cursor on the new account, since the list and group columns below are
    // read from the current row.
    EXPECT_EQ(chart.FieldByName(QStringLiteral("KONTO_NR"))->AsString(), QStringLiteral("1100"));
    EXPECT_EQ(chart.FieldByName(QStringLiteral("LUBATUD_RVK_D_LIST"))->AsString(), QStringLiteral("R1"));
    EXPECT_EQ(chart.FieldByName(QStringLiteral("LUBATUD_RVK_K_LIST"))->AsString(), QStringLiteral("R2"));
    // Group 0 is shown under the name "Vaba", with no group row inserted by this test.
    EXPECT_EQ(chart.FieldByName(QStringLiteral("AKG_NIMI"))->AsString(), QStringLiteral("Vaba"));

    db::Query &debit = dm->Accounts->quFLubatRvkDeb;
    // The test has not opened this query itself; it must already be active and show the rows of
    // the current account.
    ASSERT_TRUE(debit.Active());
    ASSERT_EQ(debit.RecordCount(), 1);
    // A plain catch instead of EXPECT_THROW, because the text shown to the user is checked as
    // well.
    try {
        debit.Delete();
        ADD_FAILURE() << "the default class was deleted";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Vaikimisi kasutatavat rahavoo klassifikaatorit ei saa kustutada!"));
    }
    // The refused delete must leave the row in place, both in the dataset and, after the commit
    // below, in the table.
    EXPECT_EQ(debit.RecordCount(), 1);
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(allowed("LUBATUD_RVK_D"), QStringList { QStringLiteral("1100:R1") });
    EXPECT_EQ(allowed("LUBATUD_RVK_K"), QStringList { QStringLiteral("1100:R2") });
}
