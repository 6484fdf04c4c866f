/*
 * Checks how the record cache grows, drops and finds its records, and that an article record comes
 * with its own containers for batches and country rates.
 */
#include "common/masterdata/articlerecords.h"

#include <gtest/gtest.h>

namespace
{

TEST(ArticleRecords, TheArticleCacheGrowsInStepsOf100UpTo10000BeforeDropping)
{
    TRecordCache<ArtData> articles(ArtData::CacheLimit);
    for (int i = 0; i < 10000; ++i) {
        auto *art = new ArtData;
        art->Code = QString::number(i);
        articles.Add(art, -1);
        // Records 0 to 99 fill the first 100 places; the one with i = 100 is the 101st, so it
        // forces a single step to 200.
        if (i == 100) {
            EXPECT_EQ(articles.Capacity(), 200);
        }
    }
    EXPECT_EQ(articles.Capacity(), 10000);
    auto *extra = new ArtData;
    extra->Code = QStringLiteral("extra");
    articles.Add(extra, -1);
    EXPECT_EQ(articles.Count(), 10000);
    EXPECT_EQ(articles.Capacity(), 10000);
    // The count stays at 10000, so one record made room for the new one: the lookup shows it was
    // the last added, '9999'.
    EXPECT_EQ(articles.Find(QStringLiteral("9999")), nullptr);
    EXPECT_EQ(articles.Find(QStringLiteral("extra")), extra);
}

TEST(ArticleRecords, AnArticleOwnsItsBatchesAndItsRatesByCountry)
{
    ArtData art;
    // Fatal, since the lines below dereference both.
    ASSERT_TRUE(art.Partiid && art.KmMaarRiik);
    EXPECT_EQ(art.Partiid->Limit(), 100);
    EXPECT_TRUE(art.KmMaarRiik->OwnsElements());
    auto *batch = new ArtPartiiData { QStringLiteral("SN-1") };
    art.Partiid->Add(batch, -1);
    art.KmMaarRiik->Insert(new ArtKmMaarRiikData { 42 }, -1);
    EXPECT_EQ(art.Partiid->Find(QStringLiteral("SN-1")), batch);
    EXPECT_EQ(art.KmMaarRiik->FindObject(42)->ArtKmMaaradId, 42);
    // The record and its contents go with art (leak checkers see it).
}

TEST(ArticleRecords, OwnWarehousesAreKeyedByTheirId)
{
    TRecordCache<OmaLaduData> warehouses(OmaLaduData::CacheLimit);
    EXPECT_EQ(OmaLaduData::CacheLimit, 100);
    auto *store = new OmaLaduData;
    store->Id = 7;
    warehouses.Add(store, -1);
    EXPECT_EQ(warehouses.Find(7), store);
    EXPECT_EQ(warehouses.Find(8), nullptr);
}

} // namespace
