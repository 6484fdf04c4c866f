/*
 * Runs the sub-account calls of dm->Accounts, the group lookup of dm->GeneralChart and two stored
 * procedures of dm->Finance against a company database holding three accounts. The usual course is
 * to lay down rows with companySql, make the call, and read the tables back with companyColumn or
 * companyRows. Calls that are handed trBaasAndmed leave their work pending there, so the test
 * commits before it reads back. DeleteSubAccount called without a transaction finishes its own.
 * Where a failure shows a message box, ScriptedScope answers and records it.
 */
#include "tests/common/dbcore/accounts/accountsfixture.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"

#include <gtest/gtest.h>

using accountstest::AccountsTest;

namespace
{

// Company accounts: 1500 and 1510 share group 5 (goods), 4000 has no group.
const QStringList SubAccountChart = {
    QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1500', 'Kaubad', 5)"),
    QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1510', 'Kaubad teel', 5)"),
    QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4000', 'Kulud', 0)"),
};

// The chart brings accounts but no sub-accounts, so the ALLKONTOD rows a test counts are the ones
// it made itself.
class SubAccounts : public AccountsTest
{
protected:
    void SetUp() override { open(SubAccountChart); }
};

} // namespace

// One counter serves a whole group. The calls here give 1 on 1500, 2 on 1510, 3 on 1500 (rolled
// back) and 4 on 1500, while ungrouped 4000 starts its own count at 1.
TEST_F(SubAccounts, NumbersAreSharedByTheGroupAndNeverHandedOutTwice)
{
    db::Transaction &tr = dm->trBaasAndmed;
    // The number comes back through this variable and the return value only tells the outcome.
    // Starting at -1 keeps a call that leaves it untouched from passing the first check.
    int number = -1;
    // Trimmed of no-break spaces, tabs and line breaks at both ends only.
    EXPECT_EQ(dm->Accounts->GetNextSubAccountNumber(
                  number, QStringLiteral("1500"), QStringLiteral("\u00a0\tKaup  A\r\n"), &tr),
        0);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(
        dm->Accounts->GetNextSubAccountNumber(number, QStringLiteral("1510"), QStringLiteral("Kaup B"), &tr),
        0);
    EXPECT_EQ(number, 2) << "the group's numbering goes on on its other account";
    EXPECT_EQ(
        dm->Accounts->GetNextSubAccountNumber(number, QStringLiteral("4000"), QStringLiteral("Rent"), &tr),
        0);
    EXPECT_EQ(number, 1) << "an account without a group numbers by itself";
    tr.Commit();
    // The two spaces inside the name survive the trimming. One row for 1500 also shows that number
    // 2, handed out on 1510, put no row on this account.
    EXPECT_EQ(companyColumn("select ALLKONTO_NIMI from ALLKONTOD where KONTO_NR = '1500'"),
        QStringList { QStringLiteral("Kaup  A") });

    // A number whose sub-account was rolled back stays used.
    EXPECT_EQ(
        dm->Accounts->GetNextSubAccountNumber(number, QStringLiteral("1500"), QStringLiteral("Kaup C"), &tr),
        0);
    EXPECT_EQ(number, 3);
    tr.Rollback();
    // The stored rows of the group now end at 2, so taking the highest stored number plus one
    // would give 3 again. Getting 4 shows that the count is kept where a rollback does not reach
    // it.
    EXPECT_EQ(
        dm->Accounts->GetNextSubAccountNumber(number, QStringLiteral("1500"), QStringLiteral("Kaup D"), &tr),
        0);
    EXPECT_EQ(number, 4);
    tr.Commit();
}

// AddSubAccount takes the number from its caller and reports by its return value, without
// throwing: 0 for stored, 2 when the account already has that number, -1 when the account is not
// in the chart.
TEST_F(SubAccounts, AddingAnswersTheProcedureResult)
{
    db::Transaction &tr = dm->trBaasAndmed;
    // 150 characters with a tab in front: cut to 100, not trimmed.
    const QString longName = QStringLiteral("\t") + QString(149, QLatin1Char('x'));
    // The name is 1 tab plus 149 letters. Its first 100 characters are the tab and 99 letters, and
    // that is what the row must hold.
    EXPECT_EQ(dm->Accounts->AddSubAccount(7, QStringLiteral("4000"), longName, &tr), 0);
    EXPECT_EQ(dm->Accounts->AddSubAccount(7, QStringLiteral("4000"), QStringLiteral("Teine"), &tr), 2);
    EXPECT_EQ(dm->Accounts->AddSubAccount(7, QStringLiteral("9999"), QStringLiteral("Kuhu?"), &tr), -1);
    tr.Commit();
    const auto rows = companyRows("select ALLKONTO_NIMI from ALLKONTOD where KONTO_NR = '4000'");
    // A single row shows that the refused second call neither added to nor replaced the first. The
    // assertion also keeps rows[0] from being read when nothing came back.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), longName.left(100));

    // The number is passed as text and may have blanks around it. The stored name still begins
    // with the tab, so reading it through GetSubAccountName trims it to the 99 letters.
    EXPECT_EQ(dm->Accounts->GetSubAccountName(QStringLiteral("4000"), QStringLiteral(" 7 "), nullptr),
        longName.left(100).trimmed());
    // The quotes must stay part of the value being looked up. Taken as SQL, the condition would
    // match the stored row and a name would come back.
    EXPECT_EQ(
        dm->Accounts->GetSubAccountName(QStringLiteral("4000"), QStringLiteral("7' or '1'='1"), nullptr),
        QString());
    EXPECT_EQ(dm->Accounts->GetAccountName(QStringLiteral("1510")), QStringLiteral("Kaubad teel"));
    EXPECT_EQ(dm->Accounts->GetAccountName(QStringLiteral("9999")), QString());
    EXPECT_EQ(dm->Accounts->GetAccountSubAccountGroup(QStringLiteral("1510"), nullptr), 5);
    // An unknown account gives -1, which keeps it apart from the 0 that the chart stores for an
    // account without a group.
    EXPECT_EQ(dm->Accounts->GetAccountSubAccountGroup(QStringLiteral("9999"), nullptr), -1);
}

// Sub-account 3 exists on all three accounts, so the test can tell a change limited to the group
// from one that goes by the number alone.
TEST_F(SubAccounts, RenamingReachesEveryAccountOfTheGroup)
{
    companySql("INSERT INTO ALLKONTOD VALUES ('1500', 3, 'Vana')");
    companySql("INSERT INTO ALLKONTOD VALUES ('1510', 3, 'Vana')");
    companySql("INSERT INTO ALLKONTOD VALUES ('4000', 3, 'Vana')");
    // The new name is 3 + 120 = 123 characters long and is cut to 100, as in AddSubAccount.
    dm->Accounts->ChangeSubAccount(
        QStringLiteral("1500"), 3, QStringLiteral("Uus") + QString(120, QLatin1Char('!')), &dm->trBaasAndmed);
    dm->trBaasAndmed.Commit();
    // Only the lengths are compared: 100 on 1500 and 1510, which share group 5, and still the 4 of
    // 'Vana' on 4000.
    EXPECT_EQ(companyColumn("select KONTO_NR || ':' || char_length(ALLKONTO_NIMI) from ALLKONTOD order by 1"),
        (QStringList { QStringLiteral("1500:100"), QStringLiteral("1510:100"), QStringLiteral("4000:4") }));

    // Renaming a number the account does not have is an error, not a silent change of no rows. The
    // exception leaves ending the transaction to the caller, hence the rollback after it.
    EXPECT_THROW(
        dm->Accounts->ChangeSubAccount(QStringLiteral("4000"), 99, QStringLiteral("X"), &dm->trBaasAndmed),
        db::DbError);
    dm->trBaasAndmed.Rollback();
}

// The arguments are the account, the number to delete, the name and number of its replacement, and
// the contract for the moved entries. Naming 1500 is enough to act on 1510 as well, since both are
// in group 5.
TEST_F(SubAccounts, DeletingMovesEntriesToTheReplacementAndTiesTheContract)
{
    companySql("INSERT INTO ALLKONTOD VALUES ('1500', 1, 'Kaup A')");
    companySql("INSERT INTO ALLKONTOD VALUES ('1510', 1, 'Kaup A')");
    companySql("INSERT INTO ALLKONTOD VALUES ('1500', 2, 'Kaup B')");
    companySql("INSERT INTO ALLKONTOD VALUES ('4000', 1, 'Kulu 1')");
    // Entry rows: two of sub-account 1 in the group without a contract, one
    // with its own contract, one of the same number on an ungrouped account.
    companySql("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR) VALUES (1, 1, '1500', 1)");
    companySql("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR) VALUES (2, 1, '1510', 1)");
    companySql("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, LEPING_ID) VALUES (3, 1, "
               "'1510', 1, 5)");
    companySql("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR) VALUES (4, 1, '4000', 1)");

    // No transaction is passed, so the call must commit by itself; the checks below read the
    // result with no commit in between.
    EXPECT_TRUE(dm->Accounts->DeleteSubAccount(QStringLiteral("1500"), 1, QStringLiteral("Kaup B"), 2, 42));

    // Each text is entry:account/sub-account:contract. Entries 1 and 2 move to sub-account 2 and
    // take contract 42, entry 3 moves but keeps its own contract 5, and entry 4 on 4000 is left
    // alone.
    EXPECT_EQ(companyColumn("select REA_ID || ':' || KONTO_NR || '/' || ALLKONTO_NR || ':' || "
                            "coalesce(LEPING_ID, '-') from KANDE_READ order by REA_ID"),
        (QStringList { QStringLiteral("1:1500/2:42"), QStringLiteral("2:1510/2:42"),
            QStringLiteral("3:1510/2:5"), QStringLiteral("4:4000/1:-") }));
    // The replacement joined the group's account that lacked it.
    EXPECT_EQ(companyColumn("select KONTO_NR || '/' || ALLKONTO_NR || ' ' || ALLKONTO_NIMI from ALLKONTOD "
                            "order by KONTO_NR, ALLKONTO_NR"),
        (QStringList { QStringLiteral("1500/2 Kaup B"), QStringLiteral("1510/2 Kaup B"),
            QStringLiteral("4000/1 Kulu 1") }));
}

// Both 4000 and 4100 have AKG_ID 0, which means no group rather than a shared one. Matching
// accounts by equal group ids alone would pull 4100 into the deletion.
TEST_F(SubAccounts, AContractOnAnUngroupedAccountTouchesOnlyThatAccount)
{
    companySql("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4100', 'Muud kulud', 0)");
    companySql("INSERT INTO ALLKONTOD VALUES ('4000', 1, 'A')");
    companySql("INSERT INTO ALLKONTOD VALUES ('4000', 2, 'B')");
    companySql("INSERT INTO ALLKONTOD VALUES ('4100', 1, 'A')");
    companySql("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR) VALUES (1, 1, '4000', 1)");
    companySql("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR) VALUES (2, 1, '4100', 1)");

    // Entry 1 on 4000 goes from sub-account 1 to 2 and gets contract 9. Entry 2 has the same
    // number on 4100 and must keep it, with no contract.
    EXPECT_TRUE(dm->Accounts->DeleteSubAccount(QStringLiteral("4000"), 1, QStringLiteral("B"), 2, 9));
    EXPECT_EQ(companyColumn("select REA_ID || ':' || ALLKONTO_NR || ':' || coalesce(LEPING_ID, '-') "
                            "from KANDE_READ order by REA_ID"),
        (QStringList { QStringLiteral("1:2:9"), QStringLiteral("2:1:-") }));
}

// An empty name with number -1 stands for no replacement. The call then succeeds only for a
// sub-account that no entry uses.
TEST_F(SubAccounts, WithoutAReplacementEntriesRefuseTheDeletionAndTheContractIsDropped)
{
    companySql("INSERT INTO ALLKONTOD VALUES ('4000', 1, 'A')");
    companySql("INSERT INTO ALLKONTOD VALUES ('4000', 2, 'B')");
    companySql("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR) VALUES (1, 1, '4000', 1)");

    ui::ScriptedScope boxes;
    // The answer must be in place before the call, because the box is shown while the deletion is
    // still running.
    boxes->answer(ui::mrOk);
    EXPECT_FALSE(dm->Accounts->DeleteSubAccount(QStringLiteral("4000"), 1, QString(), -1, 42));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    // Just the start of the text is compared, since the error message that follows it is not fixed
    // here.
    EXPECT_TRUE(boxes->last().text.startsWith(QStringLiteral(
        "Tekkis viga, kas keegi teine ei tee antud konto või allkontoga kandeid?\r\nVeateade: ")))
        << boxes->last().text.toStdString();
    // The refused deletion ran in its own transaction and has to end it, or the half-done work
    // would stay open behind the next deletion.
    EXPECT_FALSE(dm->Accounts->trKustutaAllkonto.InTransaction());
    // Contract 42 was passed along with the refused deletion, so it must not be left on the entry
    // that stayed.
    EXPECT_EQ(companyColumn("select coalesce(LEPING_ID, '-') from KANDE_READ"),
        QStringList { QStringLiteral("-") });
    EXPECT_EQ(companyColumn("select count(*) from ALLKONTOD"), QStringList { QStringLiteral("2") });

    // One without entries goes; a caller's running transaction is left to
    // the caller.
    dm->trBaasAndmed.StartTransaction();
    // No entry uses number 2, so it can go without a replacement. The last argument makes the
    // deletion run in the caller's transaction instead of its own.
    EXPECT_TRUE(
        dm->Accounts->DeleteSubAccount(QStringLiteral("4000"), 2, QString(), -1, 0, &dm->trBaasAndmed));
    EXPECT_TRUE(dm->trBaasAndmed.InTransaction());
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(companyColumn("select ALLKONTO_NR from ALLKONTOD"), QStringList { QStringLiteral("1") });
}

TEST_F(SubAccounts, TheGroupsAccountIsTheOneWithTheMostSubAccounts)
{
    // 1500 gets three sub-accounts and 1510 seven, so 1510 wins although it has the higher account
    // number.
    for (int i = 1; i <= 3; ++i)
        companySql(QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1500', %1, 'A')").arg(i));
    for (int i = 1; i <= 7; ++i)
        companySql(QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1510', %1, 'A')").arg(i));
    EXPECT_EQ(dm->GeneralChart->FindAccountBySubAccountGroup(5, nullptr), QStringLiteral("1510"));
    // No account in the chart has group 4 or 6, yet the call with both finds 1510 of group 5, so
    // the search is not for group 4 alone.
    EXPECT_EQ(
        dm->GeneralChart->FindAccountBySubAccountGroup(4, &dm->trBaasAndmed, 6), QStringLiteral("1510"));
    // The call before this ran in trBaasAndmed. A query left on it would tie later lookups to the
    // caller's transaction.
    EXPECT_EQ(dm->GeneralChart->quKontoAKGJargi.transaction(), &dm->trBuild)
        << "its own transaction comes back";

    // Numbers 1 to 3 remain on 1510, which makes it three against three.
    companySql("DELETE FROM ALLKONTOD WHERE KONTO_NR = '1510' AND ALLKONTO_NR > 3");
    EXPECT_EQ(dm->GeneralChart->FindAccountBySubAccountGroup(5, nullptr), QStringLiteral("1500"))
        << "a tie takes the lower number";

    ui::ScriptedScope boxes;
    boxes->answer(ui::mrOk);
    // Group 1 is on no account: the result is an empty account number, and the box names the group
    // by its text, not by its number.
    EXPECT_EQ(dm->GeneralChart->FindAccountBySubAccountGroup(1, nullptr), QString());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ei leia kontot, millel oleks allkontogrupp 'Partner'"));
}

// Runs numbering and deletion as a user with the accountant's role, so the database rights of that
// role have to cover what both of them touch.
TEST_F(SubAccounts, AnAccountantMayNumberAndDeleteWithReplacement)
{
    // SetUp has already opened the company for its default user; that module is let go before
    // another one is opened for RAAMAT.
    dm.reset();
    open(SubAccountChart, QStringLiteral("RAAMAT"), QStringLiteral("ACCOUNTANT"));
    // The entry names sub-account 1 before it exists. This works because a fresh group hands out 1
    // first, so the deletion of first below finds this entry.
    companySql("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR) VALUES (1, 1, '1500', 1)");
    int first = 0, second = 0;
    EXPECT_EQ(dm->Accounts->GetNextSubAccountNumber(
                  first, QStringLiteral("1500"), QStringLiteral("A"), &dm->trBaasAndmed),
        0);
    EXPECT_EQ(dm->Accounts->GetNextSubAccountNumber(
                  second, QStringLiteral("1500"), QStringLiteral("B"), &dm->trBaasAndmed),
        0);
    // DeleteSubAccount works in a transaction of its own here and can see the two new sub-accounts
    // only once they are committed.
    dm->trBaasAndmed.Commit();
    EXPECT_TRUE(
        dm->Accounts->DeleteSubAccount(QStringLiteral("1500"), first, QStringLiteral("B"), second, 3));
    // The expected text is built from the number handed out as second, followed by contract 3.
    EXPECT_EQ(companyColumn("select ALLKONTO_NR || ':' || LEPING_ID from KANDE_READ"),
        QStringList { QStringLiteral("%1:3").arg(second) });
}

TEST_F(SubAccounts, TheChooserListsTheGroupsSubAccountsAndStoresTheOneTheAccountLacks)
{
    // Number 1 is spelled differently on the two accounts of the group, and number 2 exists only
    // on 1510. The calls below depend on both differences.
    companySql("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1500', 1, 'Kaup A')");
    companySql(
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1510', 1, 'Kaup A teel')");
    companySql("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1510', 2, 'Kaup B')");
    companySql("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('4000', 3, 'Rent')");

    // The account is put in quotes here, while number and name go in as SQL text. A caller
    // therefore writes NULL as it is and a name with its own quotes, such as 'teel'.
    const auto chooser = [&](const char *account, const char *number, const char *name) {
        return companyColumn(
            QStringLiteral("select ALLKONTO_NR || ':' || ALLKONTO_NIMI from OTSI_ALLKONTO('%1', %2, %3)")
                .arg(QLatin1String(account), QLatin1String(number), QLatin1String(name))
                .toUtf8()
                .constData());
    };
    // The account's own name wins over the group's other spelling.
    EXPECT_EQ(chooser("1500", "NULL", "NULL"),
        (QStringList { QStringLiteral("1:Kaup A"), QStringLiteral("2:Kaup B") }));
    // A number narrows the list to that one sub-account. It is offered for 1500 although only 1510
    // has it.
    EXPECT_EQ(chooser("1500", "2", "NULL"), QStringList { QStringLiteral("2:Kaup B") });
    // The name filter matches a part of the name. For 1510 its own spelling 'Kaup A teel' is the
    // one searched and shown.
    EXPECT_EQ(chooser("1510", "NULL", "'teel'"), QStringList { QStringLiteral("1:Kaup A teel") });
    EXPECT_EQ(chooser("4000", "NULL", "''"), QStringList { QStringLiteral("3:Rent") })
        << "no group: its own only";
    EXPECT_TRUE(chooser("9999", "NULL", "NULL").isEmpty());

    // The module's dataset reads the same list.
    dm->Finance->quAllkonto.ParamByName(QStringLiteral("KONTO_NR")).setAsString(QStringLiteral("1500"));
    dm->Finance->quAllkonto.Open();
    int rows = 0;
    for (dm->Finance->quAllkonto.First(); !dm->Finance->quAllkonto.Eof(); dm->Finance->quAllkonto.Next())
        ++rows;
    EXPECT_EQ(rows, 2);
    dm->Finance->quAllkonto.Close();

    db::Transaction &tr = dm->trBaasAndmed;
    // The procedure is run directly here, not through a module method, so the test sees to it that
    // a transaction is running.
    if (!tr.InTransaction()) tr.StartTransaction();
    db::StoredProc &store = dm->Finance->spKontrolliSalvestaAllkonto;
    store.setTransaction(&tr);
    // Account 1500 lacks number 2 in the first round, which stores 'Kaup B'. The second round
    // finds it there and must leave the name alone.
    for (const char *name : { "Kaup B", "Teine nimi" }) {
        store.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(2);
        store.ParamByName(QStringLiteral("KONTO_NR")).setAsString(QStringLiteral("1500"));
        store.ParamByName(QStringLiteral("ALLKONTO_NIMI")).setAsString(QString::fromUtf8(name));
        store.ExecProc();
    }
    tr.Commit();
    EXPECT_EQ(
        companyColumn("select ALLKONTO_NIMI from ALLKONTOD where KONTO_NR = '1500' and ALLKONTO_NR = 2"),
        QStringList { QStringLiteral("Kaup B") })
        << "stored once, and a sub-account the account has stays as it is";
}

// The same code is stored twice. The single row expected at the end shows that the second run
// updated the first row instead of adding another.
TEST_F(SubAccounts, ACurrencyFromTheCommonListIsStoredOrUpdated)
{
    db::Transaction &tr = dm->trBaasAndmed;
    if (!tr.InTransaction()) tr.StartTransaction();
    db::StoredProc &store = dm->Finance->spSalvestaValuuta;
    store.setTransaction(&tr);
    const auto storeCurrency = [&](const char *name, const QVariant &step) {
        store.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(QStringLiteral("NOK"));
        store.ParamByName(QStringLiteral("NIMI")).setAsString(QString::fromUtf8(name));
        store.ParamByName(QStringLiteral("FIX_KURSS")).Clear();
        // An invalid QVariant stands for an unknown rounding step and is sent as NULL. The
        // parameter has to be cleared, as the procedure object keeps its parameters from run to
        // run.
        if (step.isValid())
            store.ParamByName(QStringLiteral("YMARDUSTAPSUS")).setAsFloat(step.toDouble());
        else
            store.ParamByName(QStringLiteral("YMARDUSTAPSUS")).Clear();
        store.ParamByName(QStringLiteral("YMARDUSTAPSUSSULA")).Clear();
        store.ExecProc();
    };
    storeCurrency("Norra kroon", QVariant());
    storeCurrency("Norra kroon (NOK)", 0.1);
    tr.Commit();
    // YMARDUSTAPSUSSULA reads 0.050 although both runs sent it empty.
    EXPECT_EQ(companyColumn("select NIMI || ':' || YMARDUSTAPSUS || ':' || YMARDUSTAPSUSSULA from VALUUTAD "
                            "where VAL_KOOD = 'NOK'"),
        QStringList { QStringLiteral("Norra kroon (NOK):0.100:0.050") });
}

// Nothing ties this table to ALLKONTOD but its column names KONTO_NR and ALLKONTO_NR. The deletion
// has to find it by them and double the quote in its name when it writes the update.
TEST_F(SubAccounts, ATableWhoseNameHoldsAQuoteFollowsTheDeletionToo)
{
    // A table of the company's own that names sub-accounts; its name holds a
    // double quote. It goes at the end, with the company closed.
    companySql("CREATE TABLE \"AK\"\"VAHE\" (KONTO_NR VARCHAR(10), ALLKONTO_NR INTEGER)");
    // The guard runs even when the test ends early. It calls TearDown itself, since the company
    // must be closed before the drop, and GoogleTest calls TearDown once more afterwards, so that
    // has to bear a second call.
    const auto dropTable = rtl::onScopeExit([this] {
        TearDown();
        companySql("DROP TABLE \"AK\"\"VAHE\"");
    });
    // A new table belongs to its creator alone, so the role needs this grant before a deletion run
    // under it can change the rows.
    companySql("GRANT ALL ON \"AK\"\"VAHE\" TO ROLE ADMINN");
    companySql("INSERT INTO ALLKONTOD VALUES ('4000', 1, 'A')");
    companySql("INSERT INTO ALLKONTOD VALUES ('4000', 2, 'B')");
    companySql("INSERT INTO \"AK\"\"VAHE\" VALUES ('4000', 1)");
    // The row with number 3 is the control: only 4000/1 may become 4000/2.
    companySql("INSERT INTO \"AK\"\"VAHE\" VALUES ('4000', 3)");

    ui::ScriptedScope boxes;
    EXPECT_TRUE(dm->Accounts->DeleteSubAccount(QStringLiteral("4000"), 1, QStringLiteral("B"), 2, 0));
    // The texts of unexpected boxes are printed, so a failure shows what the deletion complained
    // about.
    EXPECT_TRUE(boxes->texts().isEmpty()) << qPrintable(boxes->texts().join('\n'));
    EXPECT_EQ(companyColumn("select KONTO_NR || '/' || ALLKONTO_NR from \"AK\"\"VAHE\" order by ALLKONTO_NR"),
        (QStringList { QStringLiteral("4000/2"), QStringLiteral("4000/3") }));
}
