/*
 * Exercises editing of the general chart in the common database and the rules for copied
 * transaction kinds. The chart tests work through the module's linked datasets: SetUp places the
 * chart-kind query on T1, new accounts and classes take their chart from it, and posting an
 * account feeds the detail lists of allowed classes. The link rules are tested on an in-memory
 * table without a database, then again in a real copy from the common database to the company. The
 * common database outlives each test, so tests clear rows there before relying on them.
 */
#include "tests/common/dbcore/accounts/accountsfixture.h"

#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/transaction.h"

#include <gtest/gtest.h>

using accountstest::AccountsTest;

namespace
{

// The chart registers on a chart kind of their own, "T1", so that the
// general chart EE of the other tests stays as it is.
class GeneralChart : public AccountsTest
{
protected:
    // open() has to come first because the queries belong to dm. If Locate fails, the ASSERT ends
    // the set-up and GoogleTest skips the test body, so no account is written under another chart.
    void SetUp() override
    {
        open();
        commonSql(
            QStringLiteral("UPDATE OR INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI) VALUES ('T1', 'Test') "
                           "MATCHING (KPLAAN_ID)"));
        // A test of this suite commits its account, so leftovers have to go before the same
        // numbers are used again. Accounts are deleted ahead of the classes they may name as
        // defaults.
        commonSql(QStringLiteral("DELETE FROM KONTOPLAAN WHERE KPLAAN_ID = 'T1'"));
        commonSql(QStringLiteral("DELETE FROM RV_KLASS WHERE KPLAAN_ID = 'T1'"));
        for (const char *rvk : { "D1", "D2", "K1" })
            commonSql(
                QStringLiteral("INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('T1', '%1', 'x')")
                    .arg(QLatin1String(rvk)));
        dm->GeneralChart->quKPLiigid.Open();
        // KPLAAN_ID is a CHAR(10) column.
        ASSERT_TRUE(dm->GeneralChart->quKPLiigid.Locate(
            QStringLiteral("KPLAAN_ID"), QStringLiteral("T1").leftJustified(10)));
        // Opened once the chart kind is on T1, so it starts out on that chart.
        dm->GeneralChart->quKPlaan.Open();
    }

    // Supplies values for a row that can be posted; tests then clear or add single fields. The
    // dataset must already be in insert or edit state.
    void fillRequired(db::DataSet &ds, const char *number)
    {
        ds.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(QLatin1String(number));
        ds.FieldByName(QStringLiteral("KONTO_NIMI"))
            ->setAsString(QStringLiteral("Konto ") + QLatin1String(number));
        ds.FieldByName(QStringLiteral("KT_KOOD"))->setAsString(QStringLiteral("A"));
        ds.FieldByName(QStringLiteral("KL_KOOD"))->setAsString(QStringLiteral("1"));
        ds.FieldByName(QStringLiteral("AKG_ID"))->setAsInteger(0);
    }

    QStringList lists() const
    {
        // Debit first, credit second. Both are read from the chart's current row, so a cursor that
        // moved would give another account's lists.
        return { dm->GeneralChart->quKPlaan.FieldByName(QStringLiteral("LUBATUD_RVK_D_LIST"))->AsString(),
            dm->GeneralChart->quKPlaan.FieldByName(QStringLiteral("LUBATUD_RVK_K_LIST"))->AsString() };
    }
};

} // namespace

// Append alone must fill in the chart and the value 2 for each dimension, before the test sets any
// field.
TEST_F(GeneralChart, ANewAccountAllowsEveryDimensionAndRequiredFieldsAreCheckedInOrder)
{
    db::Query &chart = dm->GeneralChart->quKPlaan;
    chart.Append();
    EXPECT_EQ(chart.FieldByName(QStringLiteral("KPLAAN_ID"))->AsString().trimmed(), QStringLiteral("T1"));
    EXPECT_EQ(chart.FieldByName(QStringLiteral("ON_RAHA_KONTO"))->AsInteger(), 0);
    for (const char *name : { "ARVE_K", "ISIK_K", "LEPING_K", "PROJEKT_K", "AK_K", "KM_KOOD_K",
             "RIIGI_KOOD_K", "PVK_KOOD_K", "R_TEH_PART_K", "R_ALLIKAS_K", "R_TEGEVUSALA_K", "R_RAHAVOOG_K" })
        EXPECT_EQ(chart.FieldByName(QLatin1String(name))->AsInteger(), 2) << name;

    // Fields are not refilled between cases, so the gaps add up. With KT_KOOD empty the message
    // names "Konto liik"; once ARVE_K is empty too it names "Arve", and still does when AK_K is
    // added. ARVE_K is therefore checked before both others.
    const struct {
        const char *cleared;
        const char *label;
    } cases[] = { { "KT_KOOD", "Konto liik" }, { "ARVE_K", "Arve" }, { "AK_K", "Arve" } };
    fillRequired(chart, "1111");
    for (const auto &c : cases) {
        chart.FieldByName(QLatin1String(c.cleared))->Clear();
        try {
            chart.Post();
            ADD_FAILURE() << "posted without " << c.cleared;
        } catch (const std::exception &e) {
            // Only the label between the angle marks is compared, which leaves the rest of the
            // wording free.
            EXPECT_TRUE(
                QString::fromUtf8(e.what()).contains(QStringLiteral(">%1<").arg(QLatin1String(c.label))))
                << e.what();
        }
    }
    // The row was never posted, and Cancel leaves insert state without trying again.
    chart.Cancel();
}

// Follows one account through several posts. Defaults only ever add to the allowed lists here; a
// class leaves a list by an explicit delete, and only if it is not that side's default.
TEST_F(GeneralChart, DefaultClassesJoinTheAllowedListsAndCannotLeaveThem)
{
    db::Query &chart = dm->GeneralChart->quKPlaan;
    chart.Append();
    fillRequired(chart, "1100");
    chart.FieldByName(QStringLiteral("DEF_RVK_ID_D"))->setAsString(QStringLiteral("D1"));
    chart.Post();
    // The cursor must still be on the posted account for lists() to describe it.
    EXPECT_EQ(chart.FieldByName(QStringLiteral("KONTO_NR"))->AsString(), QStringLiteral("1100"));
    EXPECT_EQ(lists(), (QStringList { QStringLiteral("D1"), QString() }));

    // A default already allowed adds nothing; a new credit default adds one row.
    chart.Edit();
    chart.FieldByName(QStringLiteral("DEF_RVK_ID_K"))->setAsString(QStringLiteral("K1"));
    chart.Post();
    // D1 was the debit default before this post as well, so a count of 1 shows it was not added a
    // second time.
    EXPECT_EQ(dm->GeneralChart->quLubatRvkDeb.RecordCount(), 1);
    EXPECT_EQ(dm->GeneralChart->quLubatRvkKre.RecordCount(), 1);
    EXPECT_EQ(lists(), (QStringList { QStringLiteral("D1"), QStringLiteral("K1") }));

    // Another default keeps the old class allowed.
    chart.Edit();
    chart.FieldByName(QStringLiteral("DEF_RVK_ID_D"))->setAsString(QStringLiteral("D2"));
    chart.Post();
    // The lists are joined with a comma and a space: D1 stays although D2 has replaced it as the
    // default.
    EXPECT_EQ(lists(), (QStringList { QStringLiteral("D1, D2"), QStringLiteral("K1") }));

    // D2 is the debit default: refused. D2 as a credit class may go.
    db::Query &debit = dm->GeneralChart->quLubatRvkDeb;
    // Delete acts on the current row, so the test must be sure that this is D2 and not D1, which
    // could be deleted.
    ASSERT_TRUE(debit.Locate(QStringLiteral("RVK_ID"), QStringLiteral("D2")));
    EXPECT_THROW(debit.Delete(), std::exception);
    EXPECT_EQ(debit.RecordCount(), 2);
    db::Query &credit = dm->GeneralChart->quLubatRvkKre;
    // The same class goes into the credit list, where K1 is the default. Its removal there shows
    // that the refusal looks at the default of its own side only.
    credit.Append();
    credit.FieldByName(QStringLiteral("RVK_ID"))->setAsString(QStringLiteral("D2"));
    credit.Post();
    EXPECT_EQ(lists().value(1), QStringLiteral("D2, K1"));
    ASSERT_TRUE(credit.Locate(QStringLiteral("RVK_ID"), QStringLiteral("D2")));
    credit.Delete();
    EXPECT_EQ(lists().value(1), QStringLiteral("K1"));
    // Changes in a detail list must refresh the list text without moving the chart to another
    // account.
    EXPECT_EQ(chart.FieldByName(QStringLiteral("KONTO_NR"))->AsString(), QStringLiteral("1100"));
    // The rows are checked in the table itself, outside the edited datasets, so they have to be
    // committed first.
    dm->GeneralChart->trKontoplaan.Commit();
    EXPECT_EQ(commonColumn("select RVK_ID from LUBATUD_RVK_D where KPLAAN_ID = 'T1' order by 1"),
        (QStringList { QStringLiteral("D1"), QStringLiteral("D2") }));
}

TEST_F(GeneralChart, ANewCashFlowClassIsNeverADefaultOfNewCompanies)
{
    db::Query &classes = dm->GeneralChart->quRVKlass;
    classes.Open();
    classes.Append();
    EXPECT_EQ(classes.FieldByName(QStringLiteral("DEFAULT_IN"))->AsInteger(), 0);
    EXPECT_EQ(classes.FieldByName(QStringLiteral("KPLAAN_ID"))->AsString().trimmed(), QStringLiteral("T1"));
    // Entered as text with trailing blanks, as a user might type it; after posting the code has to
    // read "N9".
    classes.FieldByName(QStringLiteral("RVK_ID"))->setText(QStringLiteral("N9  "));
    // The refused post leaves the row in insert state, so the name can be added and the same row
    // posted again.
    EXPECT_THROW(classes.Post(), std::exception) << "a class needs a name";
    classes.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Uus"));
    classes.Post();
    EXPECT_EQ(classes.FieldByName(QStringLiteral("RVK_ID"))->AsString(), QStringLiteral("N9"));
    classes.Delete();
}

// Each link is a pair of an id and an ownership flag. The rule before posting sets the flag to 1
// when there is a link but the flag is null or 0, and leaves every other pair alone.
TEST(TransactionKinds, ACopiedLinkNeverStaysWithoutItsOwnership)
{
    db::MemTable kind;
    for (const char *name : { "KONT_ID", "KONT_OMA", "EKR_VORMI_ID", "EKR_OMA", "TRYKIVORM_ID",
             "TRYKIVORM_OMA", "TRYKIVORM_ID_2", "TRYKIVORM_OMA_2", "TRYKIVORM_ID_3", "TRYKIVORM_OMA_3" })
        kind.addField(QLatin1String(name), db::FieldType::Integer);
    kind.addField(QStringLiteral("MAN_TYYPLAUSEND"), db::FieldType::Integer); // SMALLINT, 1: offered
    kind.CreateDataSet();
    // The handler is attached to a memory table, so it must find its fields by name and not count
    // on a particular query.
    kind.BeforePost = &TGeneralChartModule::quInsTehLiikBeforePost;
    kind.Append();
    kind.FieldByName(QStringLiteral("KONT_ID"))->setAsInteger(5); // flag null
    kind.FieldByName(QStringLiteral("EKR_VORMI_ID"))->setAsInteger(0); // no link
    kind.FieldByName(QStringLiteral("EKR_OMA"))->setAsInteger(0);
    kind.FieldByName(QStringLiteral("TRYKIVORM_ID_2"))->setAsInteger(3);
    kind.FieldByName(QStringLiteral("TRYKIVORM_OMA_2"))->setAsInteger(0);
    kind.FieldByName(QStringLiteral("TRYKIVORM_ID_3"))->setAsInteger(4);
    kind.FieldByName(QStringLiteral("TRYKIVORM_OMA_3"))->setAsInteger(2); // the company's own copy
    kind.FieldByName(QStringLiteral("TRYKIVORM_OMA"))->setAsInteger(0); // id null
    kind.Post();
    // The five pairs after posting: id 5 with a null flag gives 1, id 0 keeps 0, a null id keeps
    // 0, id 3 with flag 0 gives 1, and id 4 keeps its flag 2.
    EXPECT_EQ(kind.FieldByName(QStringLiteral("KONT_OMA"))->AsInteger(), 1);
    EXPECT_EQ(kind.FieldByName(QStringLiteral("EKR_OMA"))->AsInteger(), 0);
    EXPECT_EQ(kind.FieldByName(QStringLiteral("TRYKIVORM_OMA"))->AsInteger(), 0);
    EXPECT_EQ(kind.FieldByName(QStringLiteral("TRYKIVORM_OMA_2"))->AsInteger(), 1);
    EXPECT_EQ(kind.FieldByName(QStringLiteral("TRYKIVORM_OMA_3"))->AsInteger(), 2);

    // The manual template needs a posting description.
    TGeneralChartModule::dsTehLiikDataChange(kind);
    // KONT_ID is 5, so the field may be edited. Once the id is cleared and the row posted, the
    // same call has to lock it.
    EXPECT_FALSE(kind.FieldByName(QStringLiteral("MAN_TYYPLAUSEND"))->ReadOnly);
    kind.Edit();
    kind.FieldByName(QStringLiteral("KONT_ID"))->Clear();
    kind.Post();
    TGeneralChartModule::dsTehLiikDataChange(kind);
    EXPECT_TRUE(kind.FieldByName(QStringLiteral("MAN_TYYPLAUSEND"))->ReadOnly);
}

// The descriptions come back through reference parameters, which are compared only after the call
// has returned true.
TEST(TransactionKinds, DescribedLinkKinds)
{
    QString id, name, own, caption;
    int count = 0;
    ASSERT_TRUE(TGeneralChartModule::DescribeLinkedTransactionKind(3, id, name, own, count, caption));
    EXPECT_EQ(QStringList({ id, name, own, caption }),
        (QStringList { QStringLiteral("TRYKIVORM_ID"), QStringLiteral("TRYKIVORM_NIMI"),
            QStringLiteral("TRYKIVORM_OMA"), QStringLiteral("Trükivorm") }));
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(TGeneralChartModule::DescribeLinkedTransactionKind(1, id, name, own, count, caption));
    EXPECT_EQ(caption, QStringLiteral("Konteering"));
    // A number without a link kind is reported by the return value, not by an exception.
    EXPECT_FALSE(TGeneralChartModule::DescribeLinkedTransactionKind(4, id, name, own, count, caption));
}

// TEH_LIIK has one shape in both databases (db/common/038_transkinds.sql):
// a kind of the common database is copied into the company through
// quInsTehLiik column for column, and the import definitions show its name.
TEST_F(GeneralChart, ATransactionKindOfTheCommonDatabaseIsCopiedIntoTheCompany)
{
    // Import rows name both a definition and a kind, so they go first and the kinds last.
    commonSql(QStringLiteral("DELETE FROM IMP_TEHINGUD"));
    commonSql(QStringLiteral("DELETE FROM IMP_DEFS"));
    commonSql(QStringLiteral("DELETE FROM TEH_LIIK"));
    commonSql(QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, KONT_ID, "
                             "KONT_OMA, TRYKIVORM_ID_2, "
                             "TRYKIVORM_OMA_2, MAN_TYYPLAUSEND, ISTAT_TEH_LIIK_KOOD) "
                             "VALUES ('MYYK', 'Müügiarve', 'ARVE', 7, 0, 3, 0, 1, '11')"));
    // A second kind without a posting description. It must be missing from the choice below, which
    // is why one row is expected there and not two.
    commonSql(
        QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI) VALUES ('KASSA', 'Kassa')"));
    commonSql(QStringLiteral("INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI) VALUES (1, 'Pank')"));
    commonSql(QStringLiteral("INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI, TEH_LIIK_KOOD) "
                             "VALUES (1, 1, 'MK', 'MYYK')"));
    companySql("DELETE FROM TEH_LIIK");

    // The general kinds with a posting description, and an import's kind by name.
    db::Query &choice = dm->GeneralChart->quValiImpTehinguLiik;
    choice.Open();
    ASSERT_EQ(choice.RecordCount(), 1);
    EXPECT_EQ(choice.FieldByName(QStringLiteral("TEH_LIIK_NIMI"))->AsString(), QStringLiteral("Müügiarve"));
    choice.Close();
    dm->GeneralChart->quImpDefs.Open();
    // Opened after the definitions, whose current row is the import this transaction belongs to.
    dm->GeneralChart->quImpTehingud.Open();
    ASSERT_EQ(dm->GeneralChart->quImpTehingud.RecordCount(), 1);
    EXPECT_EQ(dm->GeneralChart->quImpTehingud.FieldByName(QStringLiteral("TEH_LIIK_NIMI"))->AsString(),
        QStringLiteral("Müügiarve"));
    dm->GeneralChart->quImpTehingud.Close();
    dm->GeneralChart->quImpDefs.Close();
    // Ends the import transaction before the rest of the test goes on to copy and finally delete
    // these rows.
    dm->GeneralChart->trImpordid.Rollback();

    // Copied column for column into the company's TEH_LIIK.
    db::Query source(&dm->dbMainData, &dm->trDefault);
    source.setSQL(QStringLiteral("select * from TEH_LIIK where TEH_LIIK_KOOD = 'MYYK'"));
    source.Open();
    db::Query &target = dm->GeneralChart->quInsTehLiik;
    // The parameter must be set before opening. The company's table was emptied above, so the
    // query gives no row, only the columns to append to.
    target.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setAsString(QStringLiteral("MYYK"));
    target.Open();
    EXPECT_TRUE(target.IsEmpty());
    target.Append();
    // Driven by the target's columns: one that the common table lacks stops the test with its
    // name, instead of being silently left null.
    for (int i = 0; i < target.FieldCount(); ++i) {
        db::Field *to = target.Fields(i);
        db::Field *from = source.FindField(to->FieldName());
        ASSERT_NE(from, nullptr) << to->FieldName().toStdString()
                                 << " is not a column of the common TEH_LIIK";
        to->setValue(from->Value());
    }
    target.Post();
    // The target query writes in trBuild, so this is the commit that makes the copied row visible
    // to the check below.
    dm->trBuild.Commit();
    source.Close();

    // Equal to the source except for the two ownership flags: KONT_OMA and TRYKIVORM_OMA_2 are 0
    // there and 1 here, because both have a link, 7 and 3. Two codes are compared with blanks up
    // to ten characters, as the columns return them.
    EXPECT_EQ(
        companyRows("select TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, KONT_ID, KONT_OMA, TRYKIVORM_ID_2, "
                    "TRYKIVORM_OMA_2, MAN_TYYPLAUSEND, ISTAT_TEH_LIIK_KOOD from TEH_LIIK"),
        (QList<QVariantList> {
            { QStringLiteral("MYYK"), QStringLiteral("Müügiarve"), QStringLiteral("ARVE").leftJustified(10),
                7, 1, 3, 1, 1, QStringLiteral("11").leftJustified(10) } }));
    // The same columns on both sides.
    const char *columns = "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                          "where RDB$RELATION_NAME = 'TEH_LIIK' order by RDB$FIELD_POSITION";
    // Sorted by position, so a difference in column order fails as well as a missing or extra
    // column.
    EXPECT_EQ(companyColumn(columns), commonColumn(columns));
    EXPECT_TRUE(companyColumn(columns).contains(QStringLiteral("TEH_LIIK_NIMI")));
    EXPECT_FALSE(companyColumn(columns).contains(QStringLiteral("NIMI")));
    // Leaves neither database with kinds that another test could pick up, again deleting the
    // import rows before what they name.
    companySql("DELETE FROM TEH_LIIK");
    commonSql(QStringLiteral("DELETE FROM IMP_TEHINGUD"));
    commonSql(QStringLiteral("DELETE FROM IMP_DEFS"));
    commonSql(QStringLiteral("DELETE FROM TEH_LIIK"));
}
