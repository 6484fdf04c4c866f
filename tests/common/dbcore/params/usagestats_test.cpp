/*
 * Checks the usage statistics: monthly activity per company and user, the lists of collecting
 * runs, and the count of document rows by age. The datasets form chains in which a master row
 * decides what its details show, so the tests open the month or the run before the lists below it.
 * The company list and the detailed list also move each other while StatisticsCoupled is set. The
 * seeded rows are shared by the whole suite, so a test that edits them rolls back.
 */
#include "tests/common/dbcore/params/paramsfixture.h"

#include "common/dbcore/usagestats.h"
#include "platform/db/memtable.h"

namespace
{

class Statistics : public ParamsDatabase
{
public:
    static void SetUpTestSuite()
    {
        ParamsDatabase::SetUpTestSuite();
        // The numbers make wrong sums stand out. January's activity is 100 throughout, so a
        // January row leaking into February would be obvious, and F_K_STAT3 row 4 belongs to an
        // earlier run than the other three.
        for (const char *sql : {
                 "INSERT INTO KOGUTUD (AASTA, KUU) VALUES (2021, 1)",
                 "INSERT INTO KOGUTUD (AASTA, KUU) VALUES (2021, 2)",
                 "INSERT INTO FIR_KAS_ACT VALUES (2021, 2, 'ABC', 'ADMIN', 3, 4, 1)",
                 "INSERT INTO FIR_KAS_ACT VALUES (2021, 2, 'ABC', 'RAAMAT', 1, 1, 1)",
                 "INSERT INTO FIR_KAS_ACT VALUES (2021, 2, 'XYZ', 'ADMIN', 10, 0, 2)",
                 "INSERT INTO FIR_KAS_ACT VALUES (2021, 1, 'ABC', 'ADMIN', 100, 100, 100)",
                 "INSERT INTO F_K_STAT3 (F_K_STAT3_ID, FIR_KOOD, IMP_TYYP, KOOSTATUD, POHI, LISA, TEGEMATA, "
                 "MADE_BY) "
                 "VALUES (1, 'ABC', 'PANK', '2021-03-01', 10, 1, 2, 'A')",
                 "INSERT INTO F_K_STAT3 (F_K_STAT3_ID, FIR_KOOD, IMP_TYYP, KOOSTATUD, POHI, LISA, TEGEMATA, "
                 "MADE_BY) "
                 "VALUES (2, 'ABC', 'OST', '2021-03-01', 5, 0, 1, 'B')",
                 "INSERT INTO F_K_STAT3 (F_K_STAT3_ID, FIR_KOOD, IMP_TYYP, KOOSTATUD, POHI, LISA, TEGEMATA, "
                 "MADE_BY) "
                 "VALUES (3, 'XYZ', 'PANK', '2021-03-01', 7, 2, 0, 'A')",
                 "INSERT INTO F_K_STAT3 (F_K_STAT3_ID, FIR_KOOD, IMP_TYYP, KOOSTATUD, POHI, LISA, TEGEMATA, "
                 "MADE_BY) "
                 "VALUES (4, 'ABC', 'PANK', '2021-02-01', 1, 1, 1, 'A')",
             })
            commonSql(QString::fromLatin1(sql));
    }

protected:
    static int value(db::DataSet &ds, const char *field)
    {
        return ds.FieldByName(QString::fromLatin1(field))->AsInteger();
    }
    static QString code(db::DataSet &ds)
    {
        // Trimmed, so that blanks padding a stored code do not spoil the comparison.
        return ds.FieldByName(QStringLiteral("FIR_KOOD"))->AsString().trimmed();
    }
    // The row of the set whose key column holds the value.
    static int valueWhere(db::DataSet &ds, const char *key, const QString &keyValue, const char *field)
    {
        // The scan below moves the cursor through the whole set, and moving it may drag linked
        // lists along, so the position is kept to be put back.
        const int saved = ds.RecNo();
        // Stays -1 when no row matches, which no seeded sum can equal. If several rows match, the
        // last one wins.
        int found = -1;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(QString::fromLatin1(key))->AsString().trimmed() == keyValue)
                found = value(ds, field);
        ds.setRecNo(saved);
        return found;
    }
};

} // namespace

TEST_F(Statistics, MonthlyActivityCountsBothKindsInto)
{
    dm->UsageStats->quKogutud.Open();
    // The details opened next therefore show February.
    ASSERT_EQ(value(dm->UsageStats->quKogutud, "KUU"), 2); // newest first
    dm->UsageStats->quFirmaKokku.Open();
    dm->UsageStats->quKasutajaKokku.Open();
    dm->UsageStats->quFirmaKokku.FetchAll();
    dm->UsageStats->quFirmaKokku.First();
    ASSERT_EQ(dm->UsageStats->quFirmaKokku.RecordCount(), 2);
    EXPECT_EQ(code(dm->UsageStats->quFirmaKokku), QStringLiteral("ABC"));
    // The last number of an activity row goes into both sums. For ABC in February this one is (4 +
    // 1) + (1 + 1) = 7, and KANDE_KUUP is (3 + 1) + (1 + 1) = 6.
    EXPECT_EQ(value(dm->UsageStats->quFirmaKokku, "TEGEMISE_KUUP"), 5 + 2);
    EXPECT_EQ(value(dm->UsageStats->quFirmaKokku, "KANDE_KUUP"), 4 + 2);
    // ADMIN works in two companies: 3 + 10 entries, plus 1 + 2 that count in both sums.
    EXPECT_EQ(valueWhere(dm->UsageStats->quKasutajaKokku, "KAS_KOOD", QStringLiteral("ADMIN"), "KANDE_KUUP"),
        13 + 3);
    EXPECT_EQ(
        valueWhere(dm->UsageStats->quKasutajaKokku, "KAS_KOOD", QStringLiteral("ADMIN"), "TEGEMISE_KUUP"),
        4 + 3);

    // The details follow the month.
    dm->UsageStats->quKogutud.Next();
    // Moving the month was enough to change the details; they are not reopened here.
    dm->UsageStats->quFirmaKokku.FetchAll();
    EXPECT_EQ(dm->UsageStats->quFirmaKokku.RecordCount(), 1);
    dm->UsageStats->quFirmaKokku.First();
    // The one January row gives 100 + 100.
    EXPECT_EQ(value(dm->UsageStats->quFirmaKokku, "KANDE_KUUP"), 200);
}

TEST_F(Statistics, RunListsFollowEachOther)
{
    dm->UsageStats->KOOSTAMISED.Open();
    // Four rows make two runs, because three of them share the date 2021-03-01.
    EXPECT_EQ(dm->UsageStats->KOOSTAMISED.RecordCount(), 2);
    EXPECT_TRUE(dm->UsageStats->KOOSTAMISED.FetchedAll());
    EXPECT_EQ(
        dm->UsageStats->KOOSTAMISED.FieldByName(QStringLiteral("KOOSTATUD"))->AsDate(), QDate(2021, 3, 1));
    dm->UsageStats->DETAILNE.Open();
    dm->UsageStats->FIRMA_KOKKU.Open();
    dm->UsageStats->DETAILNE.FetchAll();
    // Just the rows of the current run, in the order ABC, ABC, XYZ.
    ASSERT_EQ(dm->UsageStats->DETAILNE.RecordCount(), 3);

    dm->UsageStats->FIRMA_KOKKU.Next();
    EXPECT_EQ(code(dm->UsageStats->FIRMA_KOKKU), QStringLiteral("XYZ"));
    // RecNo counts from 0, so 2 is the third and last row.
    EXPECT_EQ(dm->UsageStats->DETAILNE.RecNo(), 2);
    EXPECT_EQ(code(dm->UsageStats->DETAILNE), QStringLiteral("XYZ"));

    // The link works in the other direction too: moving the detailed list takes the company list
    // back to ABC.
    dm->UsageStats->DETAILNE.First();
    EXPECT_EQ(code(dm->UsageStats->FIRMA_KOKKU), QStringLiteral("ABC"));
    // The second ABC row belongs to the same company, so the company list stays where it is.
    dm->UsageStats->DETAILNE.Next();
    EXPECT_EQ(code(dm->UsageStats->FIRMA_KOKKU), QStringLiteral("ABC"));
    // The moves above drove the lists both ways, and the flag must come out of that still set.
    EXPECT_TRUE(dm->UsageStats->StatisticsCoupled);

    // A company without rows in the other list leaves it at its end.
    db::MemTable other;
    // The source list needs no more than the key field that the two lists are matched on.
    other.addField(QStringLiteral("FIR_KOOD"), db::FieldType::String, 5);
    other.CreateDataSet();
    other.Append();
    other.FieldByName(QStringLiteral("FIR_KOOD"))->setAsString(QStringLiteral("QQQ"));
    other.Post();
    dm->UsageStats->SyncStatisticsCursor(other, dm->UsageStats->DETAILNE, QStringLiteral("FIR_KOOD"));
    EXPECT_TRUE(dm->UsageStats->DETAILNE.Eof());
    // At the end the cursor rests on the last row, so Eof and not RecNo tells that the company was
    // not found.
    EXPECT_EQ(dm->UsageStats->DETAILNE.RecNo(), 2);
    EXPECT_TRUE(dm->UsageStats->StatisticsCoupled);

    // Uncoupled, nothing moves.
    dm->UsageStats->StatisticsCoupled = false;
    // The company list goes back to ABC while the detailed list stays on XYZ.
    dm->UsageStats->FIRMA_KOKKU.First();
    EXPECT_EQ(dm->UsageStats->DETAILNE.RecNo(), 2);
    dm->UsageStats->StatisticsCoupled = true;
}

TEST_F(Statistics, OpenWorkEditedUpdatesTheSums)
{
    dm->UsageStats->KOOSTAMISED.Open();
    dm->UsageStats->DETAILNE.Open();
    dm->UsageStats->FIRMA_KOKKU.Open();
    dm->UsageStats->KOKKU_IMPLIIK.Open();
    dm->UsageStats->FIRMA_IMPLIIK.Open();

    // Only the open work can be changed.
    dm->UsageStats->DETAILNE.Last();
    ASSERT_EQ(code(dm->UsageStats->DETAILNE), QStringLiteral("XYZ"));
    dm->UsageStats->DETAILNE.Edit();
    // The refusal comes when the value is set, before any Post.
    EXPECT_ANY_THROW(dm->UsageStats->DETAILNE.FieldByName(QStringLiteral("POHI"))->setAsInteger(99));
    // XYZ was seeded with 0 here, so every 4 below comes from this edit.
    dm->UsageStats->DETAILNE.FieldByName(QStringLiteral("TEGEMATA"))->setAsInteger(4);
    dm->UsageStats->DETAILNE.Post();

    // The sums are read again and the company list stays on the company.
    EXPECT_EQ(code(dm->UsageStats->FIRMA_KOKKU), QStringLiteral("XYZ"));
    EXPECT_EQ(value(dm->UsageStats->FIRMA_KOKKU, "TEGEMATA"), 4);
    // Still the seeded 7: the refused 99 left no trace.
    EXPECT_EQ(value(dm->UsageStats->FIRMA_KOKKU, "POHI"), 7);
    // PANK has 2 from ABC and the new 4 from XYZ. The February PANK row is outside the current run
    // and adds nothing.
    EXPECT_EQ(
        valueWhere(dm->UsageStats->KOKKU_IMPLIIK, "IMP_TYYP", QStringLiteral("PANK"), "TEGEMATA"), 2 + 4);
    dm->UsageStats->FIRMA_IMPLIIK.FetchAll();
    // This list follows the company, and XYZ has PANK rows alone.
    EXPECT_EQ(dm->UsageStats->FIRMA_IMPLIIK.RecordCount(), 1);
    EXPECT_EQ(value(dm->UsageStats->FIRMA_IMPLIIK, "TEGEMATA"), 4);
    EXPECT_TRUE(dm->UsageStats->StatisticsCoupled);
    // The rows are seeded once for the suite, so the edit must not be committed.
    dm->UsageStats->trYldStat.Rollback();
}

TEST_F(Statistics, DocumentRowsOfThisMonthLastMonthAndEarlier)
{
    for (const char *sql : {
             "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, MADE) VALUES (1, 1, 0, CURRENT_TIMESTAMP)",
             "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, MADE) VALUES "
             "(2, 2, 0, DATEADD(-1 MONTH TO CURRENT_DATE))",
             "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, MADE) VALUES (3, 3, 0, '2000-01-01')",
             // A version that a correction replaced counts no more.
             "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, MADE) VALUES (4, 1, 1, CURRENT_TIMESTAMP)",
         })
        companySql(QString::fromLatin1(sql));
    companySql(QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')"));
    // Pairs of HEAD_ID and number of rows. The amounts differ so that swapped periods would show,
    // and counting the replaced version would make this month 2 + 5 = 7.
    const int rows[][2] = { { 1, 2 }, { 2, 1 }, { 3, 3 }, { 4, 5 } };
    int id = 0;
    for (const auto &r : rows)
        for (int i = 0; i < r[1]; ++i)
            companySql(
                QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR) VALUES (%1, %2, '1000')")
                    .arg(++id)
                    .arg(r[0]));

    // Starting at -1 shows up a count that was not filled in, which 0 could hide.
    int thisMonth = -1, lastMonth = -1, earlier = -1;
    dm->UsageStats->RefreshDocumentCounts(thisMonth, lastMonth, earlier);
    EXPECT_EQ(thisMonth, 2);
    EXPECT_EQ(lastMonth, 1);
    EXPECT_EQ(earlier, 3);
    // Counting has to close its query and end its transaction by itself.
    EXPECT_FALSE(dm->UsageStats->quLoendaDok.Active());
    EXPECT_FALSE(dm->UsageStats->trLoendaDok.InTransaction());
}
