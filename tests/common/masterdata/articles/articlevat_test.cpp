/*
 * Checks which VAT rate an article has on a given day and how rates are listed, deleted, changed
 * and added. Most tests first give LAUD a set of dated rates through plain SQL in the base-data
 * transaction, then compare either the stored procedure GET_ART_KM_MAAR or the module's own
 * queries with the expected keys. The rate and exemption queries follow the current row of the
 * article register, so the register is opened first. One test commits rows for real and has to
 * remove them itself.
 */
#include "common/masterdata/articles.h"
#include "common/masterdata/articlevat.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "tests/common/masterdata/articles/articlesite.h"

#include <QDate>

namespace
{

class ArticleVat : public ArticlesSuite
{
protected:
    // These are the module's live queries, not copies, so edits and deletes made through them run
    // the module's own rules.
    TFilterQuery &articles() { return md->Articles->quArtiklid; }
    db::Query &rates() { return md->ArticleVat->quArtKMMaarad; }

    // LAUD's rates: EE '9' without start date, '20' from 2010 (the fixture's
    // undated '20' row is dated here), '22' from 2015; FI '24' from 2012.
    void giveLaudDatedRates()
    {
        // Must run before the inserts below: it finds the row by article, as its key came from a
        // generator, and would otherwise date the other rows too. The helper named for reading
        // also runs updates and inserts, in the base-data transaction, so they go away with it.
        scalar(QStringLiteral(
            "update ART_KM_MAARAD set ART_KM_ALATES_KUUP = '2010-01-01' where ART_ID = 'LAUD'"));
        // The fixed keys let the tests name single rows. Row 101 has no date and so is the oldest
        // rate, although it is entered after the '20' row.
        for (const char *row : {
                 "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD) VALUES (101, 'LAUD', '9')",
                 "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
                 "VALUES (102, 'LAUD', '22', '2015-01-01')",
                 "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
                 "VALUES (103, 'LAUD', 'FI24', '2012-01-01')",
             })
            scalar(QString::fromLatin1(row));
    }

    void openLaud()
    {
        // The register comes first, since the rate query shows the rows of the article it stands
        // on.
        openArticles(QStringLiteral("A.ART_ID = 'LAUD'"));
        rates().Open();
    }

    QStringList rateRows()
    {
        // Walking the rows moves the query's cursor to the end, so a caller that needs a certain
        // row afterwards has to locate it again.
        QStringList rows;
        for (rates().First(); !rates().Eof(); rates().Next())
            rows << rates().FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString() + QLatin1Char(' ')
                    + rates().FieldByName(QStringLiteral("KM_KOOD"))->AsString();
        return rows;
    }
};

} // namespace

TEST_F(ArticleVat, TheRateInForceDependsOnCountryAndDate)
{
    giveLaudDatedRates();
    // The pairs around each change show that a start date counts from that very day: on 2014-12-31
    // rate 1 still holds, on 2015-01-01 it is rate 3. Finland has no undated row, so nothing is
    // found before 2012, and Latvia has no rates at all.
    const struct {
        const char *country;
        const char *date;
        int vatRate; // 0: none
    } cases[] = {
        { "EE", "2009-12-31", 2 }, // only the undated row is in force
        { "EE", "2010-01-01", 1 },
        { "EE", "2014-12-31", 1 },
        { "EE", "2015-01-01", 3 },
        { "EE", "2030-06-01", 3 },
        { "FI", "2011-12-31", 0 },
        { "FI", "2012-01-01", 4 },
        { "LV", "2020-01-01", 0 },
    };
    for (const auto &c : cases) {
        const QVariant found = scalar(QStringLiteral("select KM_ID from GET_ART_KM_MAAR('LAUD', '%1', '%2')")
                                          .arg(QLatin1String(c.country), QLatin1String(c.date)));
        // Null is folded to 0, which cannot be mistaken for a rate because the seeded KM_ID values
        // start at 1.
        EXPECT_EQ(found.isNull() ? 0 : found.toInt(), c.vatRate) << c.country << " " << c.date;
    }
    // The register shows today's rate of the company's country.
    openArticles(QStringLiteral("A.ART_ID = 'LAUD'"));
    // This reads the clock's date, yet stays stable: the newest Estonian row starts in 2015, so
    // any later day gives row 102 with rate 3.
    EXPECT_EQ(articles().FieldByName(QStringLiteral("KM_ID"))->AsInteger(), 3);
    EXPECT_EQ(articles().FieldByName(QStringLiteral("ART_KM_MAARAD_ID"))->AsInteger(), 102);
    // The base price 100 plus 22% is 122.
    EXPECT_DOUBLE_EQ(articles().FieldByName(QStringLiteral("BAASHIND_KM"))->AsFloat(), 122);
}

// Of the rows in force from one date the later one holds, but for one whose
// code another country has, however late.
TEST_F(ArticleVat, OfRatesFromOneDateTheLaterRowOfTheCountryHolds)
{
    giveLaudDatedRates();
    // Together with row 102 there are now three Estonian rows from 2015-01-01: 99, 102 and 104.
    // Row 105 starts on the same day with the highest key, but is Finnish.
    for (const char *row : {
             "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
             "VALUES (99, 'LAUD', '20', '2015-01-01')",
             "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
             "VALUES (104, 'LAUD', '9', '2015-01-01')",
             "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
             "VALUES (105, 'LAUD', 'FI24', '2015-01-01')",
         })
        scalar(QString::fromLatin1(row));
    // For Estonia 104 wins over 99 and 102, giving rate 2, and 105 is passed over. For Finland row
    // 103 holds until the end of 2014 and 105 after that.
    const struct {
        const char *country, *date, *found; // "KM_ID row"
    } cases[] = {
        { "EE", "2015-01-01", "2 104" },
        { "FI", "2014-12-31", "4 103" },
        { "FI", "2015-06-01", "4 105" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            scalar(QStringLiteral("select KM_ID || ' ' || ART_KM_MAARAD_ID from GET_ART_KM_MAAR('LAUD', "
                                  "'%1', '%2')")
                       .arg(QLatin1String(c.country), QLatin1String(c.date)))
                .toString(),
            QLatin1String(c.found))
            << c.country << " " << c.date;
}

TEST_F(ArticleVat, MetalProductsCountAsNoSpecialTreatmentBefore2017)
{
    // Only code 36 depends on the date, changing to 0 up to 2016-12-31 and staying 36 from
    // 2017-01-01. Code 34 on the same last day of 2016 is left as it is.
    const struct {
        int code;
        QDate date;
        int applied;
    } cases[] = {
        { 36, QDate(2016, 12, 31), 0 },
        { 36, QDate(2017, 1, 1), 36 },
        { 36, QDate(2024, 5, 1), 36 },
        { 34, QDate(2016, 12, 31), 34 },
        { 1, QDate(2000, 1, 1), 1 },
        { 0, QDate(2017, 1, 1), 0 },
    };
    // The same rule exists twice, in the C++ function and in the stored procedure. Giving LAUD
    // code 36 lets the loop hold both to one table, so a change to one has to be made to the
    // other.
    scalar(QStringLiteral("update ARTIKKEL set ART_KMS_ERI = 36 where ART_ID = 'LAUD'"));
    for (const auto &c : cases) {
        EXPECT_EQ(TArticleVatModule::AdjustVatKindForDate(c.code, c.date), c.applied)
            << c.code << " " << c.date.toString(Qt::ISODate).toStdString();
        // The article row holds 36 throughout, so the procedure can be compared for the cases with
        // that code only.
        if (c.code == 36) {
            EXPECT_EQ(scalar(QStringLiteral("select ART_KMS_ERI from GET_ART_KM_MAAR('LAUD', 'EE', '%1')")
                                 .arg(c.date.toString(Qt::ISODate)))
                          .toInt(),
                c.applied)
                << c.date.toString(Qt::ISODate).toStdString();
        }
    }
    // The card's list: no 35.
    QList<int> values;
    for (const auto &kind : TArticleVatModule::ArticleVatKinds())
        values << kind.value;
    // The comparison covers the order as well as the values.
    EXPECT_EQ(values, (QList<int> { 0, 1, 2, 3, 31, 32, 33, 34, 36 }));
}

TEST_F(ArticleVat, TheCompanysCountryComesFirstAndTheNewestRateFirst)
{
    giveLaudDatedRates();
    openLaud();
    // Finland's 2012 rate is newer than Estonia's from 2010 and still comes last, as country goes
    // before date. The undated '9' counts as the oldest of the Estonian rates.
    EXPECT_EQ(rateRows(),
        (QStringList { QStringLiteral("EE 22"), QStringLiteral("EE 20"), QStringLiteral("EE 9"),
            QStringLiteral("FI FI24") }));
}

TEST_F(ArticleVat, OnlyTheNewestRateOfACountryCanBeDeleted)
{
    giveLaudDatedRates();
    // Leaves two Estonian rows, '20' from 2010 and '22' from 2015, and one Finnish row.
    scalar(QStringLiteral("delete from ART_KM_MAARAD where ART_KM_MAARAD_ID = 101"));
    openLaud();
    ASSERT_TRUE(rates().Locate(QStringLiteral("KM_KOOD"), QStringLiteral("20")));
    // Caught by hand rather than with EXPECT_THROW because the message text is checked too.
    try {
        rates().Delete();
        ADD_FAILURE() << "an older rate was deleted";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Kustutada saab ainult riigis kehtivuselt uusimat määra!"));
    }
    // The refusal moves the cursor to the newest rate instead of leaving it on the row that was
    // asked for. The next Delete relies on this and removes '22' without a new Locate.
    EXPECT_EQ(rates().FieldByName(QStringLiteral("KM_KOOD"))->AsString(), QStringLiteral("22"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ART_KM_MAARAD where ART_ID = 'LAUD'")).toInt(), 3);

    rates().Delete(); // the newest, 2015
    // With '22' gone, '20' is the newest Estonian rate.
    EXPECT_EQ(rateRows(), (QStringList { QStringLiteral("EE 20"), QStringLiteral("FI FI24") }));
    // The article's rate for today follows.
    EXPECT_EQ(articles().FieldByName(QStringLiteral("KM_ID"))->AsInteger(), 1);

    // An article with a single rate deletes it whatever its date.
    articles().setSQL(TArticlesModule::ArticleSelectSql(QStringLiteral("A.ART_ID = 'TOOL'"), true));
    // Entered before the register and the rates are opened, so that both read it.
    scalar(QStringLiteral("INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
                          "VALUES (200, 'TOOL', '9', '1999-01-01')"));
    articles().Open();
    rates().Open();
    ASSERT_EQ(rates().RecordCount(), 1);
    // The row dates from 1999, but with no other rate of its country it is also the newest.
    rates().Delete();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ART_KM_MAARAD where ART_ID = 'TOOL'")).toInt(), 0);
}

TEST_F(ArticleVat, ARateChosenOnTheCardIsWrittenToTheArticlesRows)
{
    giveLaudDatedRates();
    openArticles(QStringLiteral("A.ART_ID in ('LAUD', 'TOOL')"));
    // The reference stays good through the edits and the move to the next article: the field
    // belongs to the query and shows whichever row is current.
    db::Field &vat = *articles().FieldByName(QStringLiteral("KM_ID"));

    // The rate it has: nothing is written.
    articles().Edit();
    // Rate 3 is what row 102 already gives LAUD today. The edit ends without a Post here, and the
    // codes listed in key order stay the same.
    vat.setAsInteger(3);
    EXPECT_EQ(articles().State(), db::DataSetState::Browse); // saved at once
    EXPECT_EQ(scalar(QStringLiteral("select list(KM_KOOD, ',') from (select KM_KOOD from ART_KM_MAARAD "
                                    "where ART_ID = 'LAUD' order by ART_KM_MAARAD_ID)"))
                  .toString(),
        QStringLiteral("20,9,22,FI24"));

    // Another rate: today's row takes the new code and keeps its date.
    articles().Edit();
    vat.setAsInteger(2);
    // Row 102 changes from '22' to '9'. The undated row 101 has code '9' as well, which does not
    // matter: the row in force is rewritten, none is added or merged, and the count stays at 4.
    EXPECT_EQ(scalar(QStringLiteral("select KM_KOOD || ' ' || ART_KM_ALATES_KUUP from ART_KM_MAARAD "
                                    "where ART_KM_MAARAD_ID = 102"))
                  .toString(),
        QStringLiteral("9 2015-01-01"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ART_KM_MAARAD where ART_ID = 'LAUD'")).toInt(), 4);
    EXPECT_EQ(vat.AsInteger(), 2);
    // The price follows the new rate at once: 100 plus 9% is 109.
    EXPECT_DOUBLE_EQ(articles().FieldByName(QStringLiteral("BAASHIND_KM"))->AsFloat(), 109);

    // An article without a rate gets one row without a start date.
    articles().Next();
    // The steps below are about the article without rates, so the test stops here if the register
    // puts another one second.
    ASSERT_EQ(articles().FieldByName(QStringLiteral("ART_ID"))->AsString(), QStringLiteral("TOOL"));
    EXPECT_TRUE(vat.IsNull());
    articles().Edit();
    vat.setAsInteger(1);
    // The missing date is shown as '-', because joining a null to text in SQL would make the whole
    // result null.
    EXPECT_EQ(
        scalar(
            QStringLiteral(
                "select list(KM_KOOD || ':' || coalesce(cast(ART_KM_ALATES_KUUP as varchar(10)), '-'), ',') "
                "from ART_KM_MAARAD where ART_ID = 'TOOL'"))
            .toString(),
        QStringLiteral("20:-"));
    EXPECT_EQ(vat.AsInteger(), 1);
    // 25 plus 20% is 30.
    EXPECT_DOUBLE_EQ(articles().FieldByName(QStringLiteral("BAASHIND_KM"))->AsFloat(), 30);
    // The test has not opened the rate query itself; after the choice it already stands on the new
    // row.
    EXPECT_EQ(rates().FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString(), QStringLiteral("EE"));
}

TEST_F(ArticleVat, ARateAddedForTheJournalCommitsOnlyItself)
{
    // Work of another window pending in the base-data transaction.
    scalar(QStringLiteral("update ARTIKKEL set NIMI = 'Pooleli' where ART_ID = 'LAUD'"));

    // The module adds these rows in trLisaArtKmKood, a transaction apart from the base-data one,
    // which is what lets it commit them alone.
    TArticleVatModule &vat = *md->ArticleVat;
    const int first = vat.AddArticleVatCode(QStringLiteral("TOOL"), QStringLiteral("9"));
    EXPECT_GT(first, 0);
    // The insert stays prepared after the first call, ready for the second.
    EXPECT_TRUE(vat.sqlLisaArtKmKood.Prepared());
    const int second = vat.AddArticleVatCode(QStringLiteral("BAAS"), QStringLiteral("FI24"));
    EXPECT_GT(second, first);

    // Visible to others at once, without a start date; the pending work is
    // not committed with it.
    EXPECT_EQ(committedScalar(
                  QStringLiteral(
                      "select KM_KOOD || ':' || coalesce(cast(ART_KM_ALATES_KUUP as varchar(10)), '-') from "
                      "ART_KM_MAARAD where ART_KM_MAARAD_ID = %1")
                      .arg(first))
                  .toString(),
        QStringLiteral("9:-"));
    EXPECT_EQ(committedScalar(
                  QStringLiteral("select ART_ID from ART_KM_MAARAD where ART_KM_MAARAD_ID = %1").arg(second))
                  .toString(),
        QStringLiteral("BAAS"));
    // Read from outside, the name is still 'Laud', so 'Pooleli' was not committed along with the
    // rate.
    EXPECT_EQ(committedScalar(QStringLiteral("select NIMI from ARTIKKEL where ART_ID = 'LAUD'")).toString(),
        QStringLiteral("Laud"));
    EXPECT_TRUE(dm->trBaasAndmed.InTransaction());

    // A refused row commits nothing and reaches the caller.
    EXPECT_THROW(vat.AddArticleVatCode(QStringLiteral("POLE"), QStringLiteral("9")), db::DbError);
    EXPECT_EQ(
        committedScalar(QStringLiteral("select count(*) from ART_KM_MAARAD where ART_ID = 'POLE'")).toInt(),
        0);
    EXPECT_FALSE(vat.trLisaArtKmKood.InTransaction());

    // Committed rows outlive the test's transaction: take them away again.
    dm->trBaasAndmed.Rollback();
    // The company is shared by the whole suite. Left in place, these rows would give TOOL a rate
    // and break the tests that expect it to have none.
    site->companySql(QStringLiteral("art.fdb"),
        QStringLiteral("delete from ART_KM_MAARAD where ART_KM_MAARAD_ID in (%1, %2)")
            .arg(first)
            .arg(second));
}

TEST_F(ArticleVat, SalesTaxExemptionsFollowTheArticle)
{
    scalar(QStringLiteral(
        "INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_NIMI, MM_MAAR) VALUES ('LINN', 'Linna müügimaks', 1)"));
    openArticles(QStringLiteral("A.ART_ID in ('LAUD', 'TOOL')"));
    db::Query &exemptions = md->ArticleVat->quArtMMVabast;
    exemptions.Open();
    // A new exemption gets the article from the register's current row; the test fills in only the
    // tax code.
    exemptions.Append();
    EXPECT_EQ(exemptions.FieldByName(QStringLiteral("ART_ID"))->AsString(), QStringLiteral("LAUD"));
    exemptions.FieldByName(QStringLiteral("MM_KOOD"))->setText(QStringLiteral("LINN"));
    exemptions.Post();
    EXPECT_GT(exemptions.FieldByName(QStringLiteral("ART_MM_VABAST_ID"))->AsInteger(), 0);
    // The name was not typed in: it comes from the MYYGIMAKSUD row with the code LINN.
    EXPECT_EQ(
        exemptions.FieldByName(QStringLiteral("MM_NIMI"))->AsString(), QStringLiteral("Linna müügimaks"));

    articles().Next();
    EXPECT_TRUE(exemptions.IsEmpty()); // TOOL's
    // Closing the register closes the queries that depend on it.
    articles().Close();
    EXPECT_FALSE(exemptions.Active());
    EXPECT_FALSE(rates().Active());
}
