/*
 * Checks the record classes kept in TRecordCache and TRecordList: which of their fields forms the
 * key, how many a cache holds, and who frees them. Records are made with new and handed to a
 * container, which then finds them through that key. TProbleemiKontoInfo differs from the rest, as
 * static settings shared by all its records decide the key, so a lookup can change its result
 * without any change to a record.
 */
#include "common/shell/cachedrecords.h"

#include <gtest/gtest.h>

namespace
{

TEST(CachedRecords, AllkontoIDKeyNeedsBothPartsExactly)
{
    TRecordCache<AllkontoInfoBuff> cache(AllkontoInfoBuff::CacheLimit);
    // The three differ from each other in one part only: the number, or a blank at the end of the
    // code. Neither may be rounded off in the comparison.
    auto *a = new AllkontoInfoBuff(QStringLiteral("1000"), 1);
    auto *b = new AllkontoInfoBuff(QStringLiteral("1000"), 2);
    auto *c = new AllkontoInfoBuff(QStringLiteral("1000 "), 1);
    for (auto *r : { a, b, c })
        cache.Add(r, -1);
    EXPECT_EQ(cache.Find(AllkontoID(QStringLiteral("1000"), 2)), b);
    EXPECT_EQ(cache.Find(AllkontoID(QStringLiteral("1000 "), 1)), c);
    EXPECT_EQ(cache.Find(AllkontoID(QStringLiteral("1000"), 3)), nullptr);
    // The beginning of a code is not a match.
    EXPECT_EQ(cache.Find(AllkontoID(QStringLiteral("100"), 1)), nullptr);
}

TEST(CachedRecords, LimitsOfTheCaches)
{
    EXPECT_EQ(KontoAndmedBuff::CacheLimit, 100);
    EXPECT_EQ(RVKalssData::CacheLimit, 100);
    EXPECT_EQ(PartnerData::CacheLimit, 100);
    EXPECT_EQ(DokTyypData::CacheLimit, 100);
    EXPECT_EQ(AgentData::CacheLimit, 10);

    // Ten agents fit; the eleventh drops the one at the last position.
    TRecordCache<AgentData> agents(AgentData::CacheLimit);
    // Ids 1 to 10 fill the cache in order, so 10 stands last and is the one that goes when 11 is
    // added.
    for (int id = 1; id <= 10; ++id) {
        auto *agent = new AgentData;
        agent->Id = id;
        agents.Add(agent, -1);
    }
    auto *eleventh = new AgentData;
    eleventh->Id = 11;
    agents.Add(eleventh, -1);
    // Count is compared with the limit of 10: the new record took the place of the dropped one.
    EXPECT_EQ(agents.Count(), 10);
    EXPECT_EQ(agents.IndexOf(10), -1);
    EXPECT_EQ(agents.Find(11), eleventh);
    EXPECT_NE(agents.Find(9), nullptr);
}

TEST(CachedRecords, RecordsOwnTheirInnerContainers)
{
    // The inner cache comes with the record; nobody has to create it first.
    PartnerData partner;
    ASSERT_TRUE(partner.PartKontoAllk);
    EXPECT_EQ(partner.PartKontoAllk->Limit(), 100);
    // Handed over to the inner cache, so the test must not delete it.
    auto *allk = new PartKontoAllkData { QStringLiteral("2110"), 3 };
    partner.PartKontoAllk->Add(allk, -1);
    EXPECT_EQ(partner.PartKontoAllk->Find(QStringLiteral("2110")), allk);

    // The record and its contents go with partner (leak checkers see it).
}

TEST(CachedRecords, ProblemAccountKeyFollowsTheClassSettings)
{
    TProbleemiKontoInfo rec;
    for (int i = 0; i < TProbleemiKontoInfo::FieldCount; ++i)
        rec.Fields[i] = QStringLiteral("f%1").arg(i);
    rec.Suund = 2;

    struct Case {
        int selector;
        int filter;
        const char *key;
    };
    // The selector picks the field and the filter must be -1 or equal to Suund, here 2: selector 8
    // gives "f8" with filter 2 and an empty key with filter 1. Index 15 is the last that gives a
    // field; 16 and -1 give an empty key.
    const Case cases[] = {
        { 0, -1, "f0" },
        { 15, -1, "f15" },
        { 8, 2, "f8" },
        { 8, 1, "" },
        { 16, -1, "" },
        { -1, 2, "" },
    };
    for (const Case &c : cases) {
        // Static, so the values outlast the loop and the test; set both before relying on a key.
        TProbleemiKontoInfo::FieldSelector = c.selector;
        TProbleemiKontoInfo::DirectionFilter = c.filter;
        EXPECT_EQ(rec.GetKey(), QString::fromLatin1(c.key)) << c.selector << " " << c.filter;
    }

    // A filter that matches no row finds nothing.
    TRecordList<TProbleemiKontoInfo> list(true);
    auto *row = new TProbleemiKontoInfo;
    row->Fields[0] = QStringLiteral("1210");
    row->Suund = 1;
    list.Insert(row, -1);
    // The field matches but the filter 2 does not fit Suund 1, so the row's key is empty and the
    // lookup misses. Filters 1 and -1 below find the same row.
    TProbleemiKontoInfo::FieldSelector = 0;
    TProbleemiKontoInfo::DirectionFilter = 2;
    EXPECT_EQ(list.FindObject(QStringLiteral("1210")), nullptr);
    TProbleemiKontoInfo::DirectionFilter = 1;
    EXPECT_EQ(list.FindObject(QStringLiteral("1210")), row);
    TProbleemiKontoInfo::DirectionFilter = -1;
    EXPECT_EQ(list.FindObject(QStringLiteral("1210")), row);
    // An index outside the fields gives an empty string, not an error.
    EXPECT_EQ(row->GetField(-1), QString());
}

TEST(CachedRecords, KeysOfTheMainModuleLists)
{
    TRecordList<KasutajaAndmed> users(true);
    auto *user = new KasutajaAndmed;
    user->Eesnimi = QStringLiteral("Mari");
    user->Perenimi = QStringLiteral("Maasikas");
    // The key is the user code compared with case, so "Mari", the first name, finds nobody.
    user->KasKood = QStringLiteral("MARI");
    users.Insert(user, -1);
    EXPECT_EQ(users.FindObject(QStringLiteral("MARI")), user);
    EXPECT_EQ(users.FindObject(QStringLiteral("Mari")), nullptr);
    EXPECT_EQ(user->FullName(), QStringLiteral("Mari Maasikas"));

    TRecordList<TValInfo> currencies(true);
    // The key is the second member, the code; the name before it is not searched.
    currencies.Insert(new TValInfo { QStringLiteral("euro"), QStringLiteral("EUR"), 0.01 }, -1);
    EXPECT_EQ(currencies.FindObject(QStringLiteral("EUR"))->Name, QStringLiteral("euro"));
    EXPECT_EQ(currencies.FindObject(QStringLiteral("euro")), nullptr);

    TRecordList<TRiikInfo> countries(true);
    auto *ee = new TRiikInfo;
    ee->Code = QStringLiteral("EE");
    ee->Name = QStringLiteral("Eesti");
    countries.Insert(ee, -1);
    EXPECT_EQ(countries.FindObject(QStringLiteral("EE")), ee);
    EXPECT_EQ(countries.FindObject(QStringLiteral("Eesti")), nullptr);
}

TEST(CachedRecords, TrimBlanksAndControls)
{
    // Blanks and control characters go from both ends, inner blanks stay, and 0x7f is not counted
    // as a control character. The literals are split because a hex escape would otherwise swallow
    // the "A" that follows as another digit.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral(" \t\x01"
                         "ARV \r\n\x1f"),
            QStringLiteral("ARV") },
        { QStringLiteral("  A B  "), QStringLiteral("A B") },
        { QStringLiteral("\x7f"
                         "A"),
            QStringLiteral("\x7f"
                           "A") },
        { QStringLiteral(" \x02 "), QString() },
        { QString(), QString() },
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TrimBlanksAndControls(in), out) << in.toStdString();
}

TEST(CachedRecords, ReadersGivenNoDatasetChangeNothing)
{
    // Starts with values that are not the defaults, so a reader that cleared the record would be
    // noticed.
    DokTyypData dok { QStringLiteral("ARVE"), 1 };
    dok.LoadFromRow(nullptr);
    EXPECT_EQ(dok.Code, QStringLiteral("ARVE"));
    EXPECT_EQ(dok.TekitabTasu, 1);

    TProbleemiKontoInfo rec;
    rec.Fields[0] = QStringLiteral("1000");
    rec.Read(nullptr);
    EXPECT_EQ(rec.Fields[0], QStringLiteral("1000"));
}

} // namespace
