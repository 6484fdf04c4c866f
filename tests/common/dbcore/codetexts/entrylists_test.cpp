/*
 * Opens the erroneous-entries list, the entry search list and the posting-problem log of
 * dm->CodeTexts on a real company database. That database is built once for the suite from
 * scripted entry versions, and each test signs in to it anew as an accountant. TearDown rolls back
 * whatever a test left pending, but what a test commits stays for those after it. The tests read
 * the columns as text, so they cover the SQL and the field handlers together.
 */
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include "common/dbcore/codetexts.h"
#include "tests/support/installation/installation.h"

#include <gtest/gtest.h>

using companytest::Installation;

namespace
{

// Entry versions by entry number: 1 corrected then valid, 2 only
// corrected, 3 valid twice, 4 deleted, 5 only being edited, 6 valid and
// being corrected. Each head has one row.
// Entries 3 and 6 carry two versions in the books, which only a database
// made before entry numbers were kept unique holds.
const QStringList EntryVersions = {
    QStringLiteral("ALTER TRIGGER KANDE_HEAD_NUMBER INACTIVE"),
    QStringLiteral("ALTER INDEX KANDE_HEAD_KEHTIV_NR INACTIVE"),
    QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_TYYP, TEH_LIIK, "
        "DOK_TEG_NR, DOK_TEG_NIMI) VALUES (10, 1, 1, 1, '2024-01-05', 'ARVE', 'MYYK', 'P1', 'Partner 1')"),
    QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_TYYP, TEH_LIIK, "
        "DOK_TEG_NR, DOK_TEG_NIMI) VALUES (11, 1, 2, 0, '2024-01-05', 'ARVE', 'MYYK', 'P1', 'Partner 1')"),
    QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, DOK_TYYP, TEH_LIIK, DOK_TEG_NR, "
        "DOK_TEG_NIMI) VALUES (20, 2, 1, 1, 'ARVE', 'OST', 'P2', 'Partner 2')"),
    QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, DOK_TYYP, TEH_LIIK, DOK_TEG_NR, "
        "DOK_TEG_NIMI) VALUES (30, 3, 1, 0, 'MK', 'LAEKUM', 'P3', 'Partner 3')"),
    QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, DOK_TYYP, TEH_LIIK, DOK_TEG_NR, "
        "DOK_TEG_NIMI) VALUES (31, 3, 2, 0, 'MK', 'LAEKUM', 'P3', 'Partner 3')"),
    QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (40, 4, 1, 2)"),
    QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, DOK_TEG_NR) VALUES (50, 5, 1, 3, 'P5')"),
    QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (60, 6, 1, 0)"),
    QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (61, 6, 2, 4)"),
    QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1', 'Konto')"),
    // One row per head; every other required column of the row gets a
    // plain value, whatever the journal's scripts made required.
    QStringLiteral(
        "EXECUTE BLOCK AS\n"
        "  DECLARE COLS VARCHAR(4000) = 'HEAD_ID';\n"
        "  DECLARE VALS VARCHAR(4000) = 'HEAD_ID';\n"
        "  DECLARE COL VARCHAR(31);\n"
        "  DECLARE TYP SMALLINT;\n"
        "BEGIN\n"
        "  FOR SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE\n"
        "      FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE\n"
        "      WHERE RF.RDB$RELATION_NAME = 'KANDE_READ' AND RF.RDB$FIELD_NAME <> 'HEAD_ID'\n"
        "        AND (RF.RDB$NULL_FLAG = 1 OR F.RDB$NULL_FLAG = 1)\n"
        "        AND RF.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NULL\n"
        "      INTO :COL, :TYP\n"
        "  DO BEGIN\n"
        "    COLS = COLS || ', ' || COL;\n"
        "    VALS = VALS || ', ' || IIF(TYP IN (14, 37), '''1''', 'HEAD_ID * 10');\n"
        "  END\n"
        "  EXECUTE STATEMENT 'INSERT INTO KANDE_READ (' || COLS || ') SELECT ' || VALS || ' FROM "
        "KANDE_HEAD';\n"
        "END"),
};

// The installation is shared through the static pointer, while dm belongs to a single test.
class EntryLists : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        site = new Installation;
        // The scripts depend on their order. The numbering trigger and the unique index go off
        // first, since entry 3 could not get two valid versions with them on, and the rows of
        // KANDE_READ come last because they are selected from KANDE_HEAD.
        site->addCompany(QStringLiteral("KNT"), QStringLiteral("knt.fdb"), EntryVersions);
    }
    static void TearDownTestSuite()
    {
        // By now the fixture object of the last test is gone, and its dm with it, so nothing uses
        // the installation any more.
        delete site;
        site = nullptr;
    }

protected:
    void SetUp() override
    {
        SetExeDir(site->dir());
        // The accountant's role: the objects must be granted to it.
        dm = site->signIn(QStringLiteral("RAAMAT"), QStringLiteral("ACCOUNTANT"));
        dm->OpenCompany(QStringLiteral("KNT"), dm->UserName, QString(), QStringLiteral("ACCOUNTANT"), 0);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no query runs against a
        // company that did not open.
        ASSERT_TRUE(dm->CompanyOpen);
    }
    void TearDown() override
    {
        // dm is still empty if signing in failed. The rollback keeps pending rows, such as the
        // direct insert of the posting-problem test, out of the shared database.
        if (dm && dm->trBaasAndmed.InTransaction()) dm->trBaasAndmed.Rollback();
    }

    static Installation *site;
    std::unique_ptr<TdmTolvarMainData> dm;
};

Installation *EntryLists::site = nullptr;

// Goes through the dataset from its first row and leaves it standing at the end, so a caller that
// needs a certain row has to find it again. With display false it collects the editing texts, such
// as "3" for a state.
QStringList columnTexts(db::DataSet &ds, const QString &field, bool display = true)
{
    QStringList texts;
    for (ds.First(); !ds.Eof(); ds.Next())
        texts << ds.FieldByName(field)->Text(display).trimmed();
    return texts;
}

} // namespace

// An entry is in order with exactly one valid version or a deleted one. So 1, 4 and 6 are left
// out, while 2 has only a corrected version, 3 has two valid ones and 5 is only being edited.
TEST_F(EntryLists, ErroneousEntriesAreThoseWithoutOneValidOrDeletedVersion)
{
    dm->CodeTexts->quHaigedKanded.Open();
    dm->CodeTexts->quHaigedKanded.FetchAll();
    QStringList numbers = columnTexts(dm->CodeTexts->quHaigedKanded, QStringLiteral("KANDE_NR"));
    // Sorted because the order of the query is not what is being checked.
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList { QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5") }));
    // A text without STATE opens as it is.
    EXPECT_EQ(dm->CodeTexts->quHaigedKanded.FindField(QStringLiteral("STATE")), nullptr);
    dm->CodeTexts->quHaigedKanded.Close();

    // The window's own text with the state column gets the state words.
    dm->CodeTexts->quHaigedKanded.setSQL(
        QStringLiteral("select KANDE_NR, STATE from KANDE_HEAD where KANDE_NR = 5"));
    // Opening again runs the AfterOpen handler on the new columns, and this time it finds STATE.
    // Entry 5 is in state 3, which shows as "REDIGEERIMISEL" and is edited as "3".
    dm->CodeTexts->quHaigedKanded.Open();
    EXPECT_EQ(dm->CodeTexts->quHaigedKanded.FieldByName(QStringLiteral("STATE"))->Text(),
        QStringLiteral("REDIGEERIMISEL"));
    EXPECT_EQ(
        dm->CodeTexts->quHaigedKanded.FieldByName(QStringLiteral("STATE"))->Text(false), QStringLiteral("3"));
}

TEST_F(EntryLists, EntrySearchListShowsStateWordsAndNeedsTheStateColumn)
{
    // The query's own text ends before any WHERE, so conditions and an order can be added as
    // further lines.
    const QStringList base = dm->CodeTexts->quAvaKanne.SQL;
    dm->CodeTexts->quAvaKanne.SQL
        = base + QStringList { QStringLiteral("WHERE KANDE_HEAD.KANDE_NR = 6 ORDER BY KANDE_HEAD.VERSIOON") };
    dm->CodeTexts->quAvaKanne.Open();
    // Entry 6 has version 1 in state 0 and version 2 in state 4, and the order by VERSIOON fixes
    // which word comes first.
    EXPECT_EQ(columnTexts(dm->CodeTexts->quAvaKanne, QStringLiteral("STATE")),
        (QStringList { QStringLiteral("KEHTIV"), QStringLiteral("PARANDAMISEL") }));
    EXPECT_EQ(columnTexts(dm->CodeTexts->quAvaKanne, QStringLiteral("STATE"), false),
        (QStringList { QStringLiteral("0"), QStringLiteral("4") }));
    dm->CodeTexts->quAvaKanne.Close();

    dm->CodeTexts->quAvaKanne.setSQL(QStringLiteral("SELECT KANDE_NR FROM KANDE_HEAD"));
    // Unlike the erroneous-entries list, this one refuses to open when its text selects no STATE.
    EXPECT_THROW(dm->CodeTexts->quAvaKanne.Open(), db::DbError);
}

// Follows rows of the log from being added, through being settled and unsettled, to being deleted.
// The test never fills in the key or the stamps itself; it reads them from the dataset after Post.
TEST_F(EntryLists, PostingProblemsAreKeyedStampedAndSettled)
{
    db::Query &log = dm->CodeTexts->quKonteerProblems;
    log.Open();
    EXPECT_EQ(log.FieldByName(QStringLiteral("OK_MADE"))->DisplayName(), QStringLiteral("KorrasMärkimAeg"));
    EXPECT_EQ(log.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->DisplayName(), QStringLiteral("DokTüüp"));

    log.Append();
    // Class 4 has no key text, so the column is expected to show the number itself further down.
    log.FieldByName(QStringLiteral("DOK_KLASS"))->setAsInteger(4);
    log.FieldByName(QStringLiteral("DOK_NR"))->setAsString(QStringLiteral("L-17"));
    log.FieldByName(QStringLiteral("ERR_DESC"))->setAsString(QStringLiteral("Tehinguliik puudu"));
    log.FieldByName(QStringLiteral("IS_OK"))->setAsInteger(0);
    log.Post();
    // Later keys are compared with this one, so the test does not depend on where the numbering
    // starts.
    const int firstKey = log.FieldByName(QStringLiteral("KP_ID"))->AsInteger();
    EXPECT_GT(firstKey, 0);
    // The row and its author come back from the database.
    EXPECT_EQ(log.FieldByName(QStringLiteral("MADE_BY"))->AsString(), QStringLiteral("RAAMAT"));
    EXPECT_FALSE(log.FieldByName(QStringLiteral("MADE"))->IsNull());
    EXPECT_TRUE(log.FieldByName(QStringLiteral("OK_MADE_BY"))->IsNull());
    EXPECT_EQ(log.FieldByName(QStringLiteral("DOK_KLASS"))->Text(), QStringLiteral("4"));

    log.Append();
    log.FieldByName(QStringLiteral("DOK_KLASS"))->setAsInteger(2);
    log.FieldByName(QStringLiteral("IS_OK"))->setAsInteger(0);
    log.Post();
    // Each new row takes the next key, with no gap between the two.
    EXPECT_EQ(log.FieldByName(QStringLiteral("KP_ID"))->AsInteger(), firstKey + 1);
    EXPECT_EQ(log.FieldByName(QStringLiteral("DOK_KLASS"))->Text(), QStringLiteral("LADU"));

    // Settling stamps who and when; un-settling forgets them.
    log.Edit();
    log.FieldByName(QStringLiteral("IS_OK"))->setAsInteger(1);
    log.Post();
    EXPECT_EQ(log.FieldByName(QStringLiteral("OK_MADE_BY"))->AsString(), QStringLiteral("RAAMAT"));
    // The expected word goes through the translation function too, so the check holds in whatever
    // language is set.
    EXPECT_EQ(log.FieldByName(QStringLiteral("IS_OK"))->Text(), _(QStringLiteral("Jah")));
    log.Edit();
    log.FieldByName(QStringLiteral("IS_OK"))->setAsInteger(0);
    log.Post();
    // Setting IS_OK back to 0 has to clear the stamp; otherwise an open problem would still carry
    // the time it was settled.
    EXPECT_TRUE(log.FieldByName(QStringLiteral("OK_MADE"))->IsNull());
    EXPECT_EQ(log.FieldByName(QStringLiteral("IS_OK"))->Text(), _(QStringLiteral("Ei")));

    // The current row is the second one, of class 2. The first, L-17, stays and is committed,
    // which is why it is in the list read below.
    log.Delete();
    dm->trBaasAndmed.Commit();

    // A document module's insert leaves out the key and the flag.
    db::Query insert(&dm->dbFirma, &dm->trBaasAndmed);
    // This insert bypasses the dataset, so a key and a 0 in IS_OK can come only from the database
    // itself.
    insert.setSQL(
        QStringLiteral("INSERT INTO KONTER_PROB (DOK_KLASS, DOK_NR, ERR_DESC) VALUES (1, 'K-1', 'x')"));
    insert.ExecSQL();
    // Opened again so that the list contains the row that was inserted past it.
    log.Open();
    log.FetchAll();
    QStringList numbers = columnTexts(log, QStringLiteral("DOK_NR"));
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList { QStringLiteral("K-1"), QStringLiteral("L-17") }));
    // The checks after this read the current row, so they make sense only if K-1 was found.
    ASSERT_TRUE(log.Locate(QStringLiteral("DOK_NR"), QStringLiteral("K-1")));
    // L-17 took firstKey and the deleted row firstKey + 1. The deleted row's key is not given out
    // again, so K-1 gets firstKey + 2.
    EXPECT_EQ(log.FieldByName(QStringLiteral("KP_ID"))->AsInteger(), firstKey + 2);
    EXPECT_EQ(log.FieldByName(QStringLiteral("IS_OK"))->AsInteger(), 0);
    EXPECT_EQ(log.FieldByName(QStringLiteral("DOK_KLASS"))->Text(), QStringLiteral("RAHA"));
}
