/*
 * Checks the pointer list TDyn_mas, the keyed TIdDyn_mas and the cache TSpeedDynMas with small
 * records. The destructor of Rec writes its code to the global g_destroyed, and the ownership
 * tests read from there what was deleted and in which order, so the log has to be cleared before
 * the part under test. The helpers turn a container into text, which lets a table row state the
 * whole expected order. Position -1 means "append" throughout.
 */
#include "common/shell/dynmas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dynmastest
{

namespace
{

// Records the destruction of every element, in order.
std::vector<QString> g_destroyed;

struct Rec {
    explicit Rec(QString code, int id = 0)
        : Code(std::move(code))
        , Id(id)
    {
    }
    // Runs for records on the stack as well, so their codes also reach the log when a test ends.
    ~Rec() { g_destroyed.push_back(Code); }
    const QString &GetKey() const { return Code; }
    QString Code;
    int Id;
};

// A key that is a plain number, returned by value, where Rec returns a reference to a string.
struct IdRec {
    int Id;
    int GetKey() const { return Id; }
};

using List = TDyn_mas<Rec>;
using TextList = TIdDyn_mas<Rec, QString>;
using Cache = TSpeedDynMas<Rec, QString>;

// The codes of the list's elements in order; "-" for a null position.
template <class L> QString codes(const L &list)
{
    QStringList out;
    for (Rec *r : list)
        out << (r ? r->Code : QStringLiteral("-"));
    return out.join(QLatin1Char(','));
}

// Chosen over the template for a Cache, whose elements are holders with the record inside. Walking
// the holders counts no hits, so a test may call this between lookups.
QString codes(const Cache &cache)
{
    QStringList out;
    for (const auto *h : cache)
        out << h->Object->Code;
    return out.join(QLatin1Char(','));
}

// Reads the counters from the holders, because looking a record up would change the number being
// checked.
QString hits(const Cache &cache)
{
    QStringList out;
    for (const auto *h : cache)
        out << QString::number(h->Hits);
    return out.join(QLatin1Char(','));
}

// Catches EDynMasError alone; another exception goes on and fails the test. A call that returns
// quietly gives "<no error>", so a missing exception shows up as a difference in the text.
template <class F> QString errorText(F &&f)
{
    try {
        f();
    } catch (const EDynMasError &e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// Elements A, B, C, ... kept alive by the fixture; lists made from them do
// not own them.
class DynMas : public ::testing::Test
{
protected:
    // The records in m_recs die after the test body and write to the log, so each test has to
    // start by clearing it.
    void SetUp() override { g_destroyed.clear(); }
    // The vector holds pointers, so the returned address stays good while more records are added.
    Rec *rec(const char *code)
    {
        m_recs.push_back(std::make_unique<Rec>(QString::fromLatin1(code)));
        return m_recs.back().get();
    }
    // One record per letter: "ABC" appends three. The temporary string lives until the call is
    // over, and rec copies its text.
    void fill(List &list, const char *codesText)
    {
        for (const char *c = codesText; *c; ++c)
            list.Insert(rec(std::string(1, *c).c_str()), -1);
    }
    std::vector<std::unique_ptr<Rec>> m_recs;
};

TEST_F(DynMas, InsertPositions)
{
    struct Case {
        int position;
        int returned;
        const char *order;
    };
    // Insert returns the index really used. With three elements, 4 and 100 lie past the end and
    // both append, giving 3, the same as -1.
    const Case cases[] = {
        { -1, 3, "A,B,C,X" },
        { 3, 3, "A,B,C,X" },
        { 4, 3, "A,B,C,X" },
        { 100, 3, "A,B,C,X" },
        { 0, 0, "X,A,B,C" },
        { 1, 1, "A,X,B,C" },
    };
    for (const Case &c : cases) {
        List list(false);
        fill(list, "ABC");
        EXPECT_EQ(list.Insert(rec("X"), c.position), c.returned) << c.position;
        EXPECT_EQ(codes(list), QString::fromLatin1(c.order)) << c.position;
    }
}

TEST_F(DynMas, CapacityGrowsByHundredAndClearStartsOver)
{
    // The first 100 places are there from the start; the 101st element takes the capacity to 200.
    List list(false);
    EXPECT_EQ(list.Capacity(), 100);
    std::vector<Rec *> inserted;
    for (int i = 0; i < 101; ++i) {
        inserted.push_back(rec("r"));
        list.Insert(inserted.back(), -1);
    }
    EXPECT_EQ(list.Capacity(), 200);
    ASSERT_EQ(list.Count(), 101);
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(list[i], inserted[i]);
    // Inserting at 0 when full keeps the order too.
    for (int i = 101; i < 200; ++i)
        list.Insert(rec("r"), -1);
    // The list holds exactly 200 now, so this insert has to enlarge the array and shift every
    // element in one step.
    Rec *front = rec("F");
    EXPECT_EQ(list.Insert(front, 0), 0);
    EXPECT_EQ(list.Capacity(), 300);
    EXPECT_EQ(list[0], front);
    EXPECT_EQ(list[1], inserted[0]);

    while (list.Count() > 0)
        list.Remove(0);
    // Removing the elements gives no room back; Clear is what returns the capacity to 100.
    EXPECT_EQ(list.Capacity(), 300);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 100);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(g_destroyed.empty()); // not owning
}

TEST_F(DynMas, IndexOfByIdentity)
{
    List list(false);
    fill(list, "AB");
    Rec *a = list[0];
    // The same pointer now stands at 0 and 2, and the search has to return the first of them.
    list.Insert(a, -1);
    // Equal in code but at another address, so it is not in the list.
    Rec sameContent(QStringLiteral("A"));
    EXPECT_EQ(list.IndexOf(a), 0);
    EXPECT_EQ(list.IndexOf(&sameContent), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    g_destroyed.clear();
}

TEST_F(DynMas, MoveUpAndDown)
{
    struct Case {
        bool up;
        int index;
        int returned;
        const char *order;
    };
    // The result is the element's new index, or the given one if nothing moved. Index 2 moved up
    // swaps B and C and returns 1, while 3 and -1 are outside the list and come back unchanged
    // without an error.
    const Case cases[] = {
        { true, 0, 0, "A,B,C" },
        { true, 2, 1, "A,C,B" },
        { true, 3, 3, "A,B,C" },
        { true, -1, -1, "A,B,C" },
        { false, 2, 2, "A,B,C" },
        { false, 0, 1, "B,A,C" },
        { false, -1, -1, "A,B,C" },
        { false, 5, 5, "A,B,C" },
    };
    for (const Case &c : cases) {
        List list(false);
        fill(list, "ABC");
        EXPECT_EQ(c.up ? list.MoveUp(c.index) : list.MoveDown(c.index), c.returned);
        EXPECT_EQ(codes(list), QString::fromLatin1(c.order)) << c.up << c.index;
    }
}

TEST_F(DynMas, BubleSortIsStableAndRestoresOrderWhenCompareThrows)
{
    List list(false);
    // The compare function returns true when the first element belongs after the second. "B" was
    // before "b" at the start and has to stay there.
    fill(list, "dBaCb");
    // Case-blind order: equal letters keep their order.
    list.BubleSort([](Rec *a, Rec *b) { return a->Code.toLower() > b->Code.toLower(); });
    EXPECT_EQ(codes(list), QStringLiteral("a,B,b,C,d"));

    list.BubleSort([](Rec *, Rec *) { return false; });
    EXPECT_EQ(codes(list), QStringLiteral("a,B,b,C,d"));

    // The function asks for two swaps and throws on the third call, so the order has already been
    // disturbed when the error comes; the sort must put it back before passing the error on.
    int calls = 0;
    EXPECT_THROW(list.BubleSort([&](Rec *, Rec *) {
        if (++calls == 3) throw std::runtime_error("compare failed");
        return true;
    }),
        std::runtime_error);
    EXPECT_EQ(codes(list), QStringLiteral("a,B,b,C,d"));

    // With no elements there is nothing to compare, even for a function that always says "swap".
    List empty(false);
    empty.BubleSort([](Rec *, Rec *) { return true; });
    EXPECT_EQ(empty.Count(), 0);
}

// Dependencies as "XY": X depends on Y.
bool dependsOn(Rec *a, Rec *b, const char *edges)
{
    for (const char *e = edges; e[0] && e[1]; e += 3)
        if (a->Code == QLatin1Char(e[0]) && b->Code == QLatin1Char(e[1])) return true;
    return false;
}

TEST_F(DynMas, DependantSortPutsDependenciesFirst)
{
    struct Case {
        const char *start;
        const char *edges;
        const char *order;
    };
    // The expected orders come from swapping an element with the later one it depends on. In
    // "ABCD" with "AD CD", A changes places with D, giving D,B,C,A, and C then has D before it
    // already. Moving D to the front would give D,A,B,C instead, so the rows fix the method as
    // well as the rule.
    const Case cases[] = {
        { "AB", "AB", "B,A" },
        { "BA", "AB", "B,A" },
        { "ABC", "AB BC", "C,B,A" },
        { "ABCD", "AD CD", "D,B,C,A" },
        { "DCBA", "AB BC CD", "D,C,B,A" },
        { "ABCDE", "AE BE CA", "E,B,A,D,C" },
        { "ABC", "", "A,B,C" },
    };
    for (const Case &c : cases) {
        List list(false);
        fill(list, c.start);
        const char *edges = c.edges;
        // Here true means that the first element depends on the second, so the second has to stand
        // before it.
        list.DependantSort([edges](Rec *a, Rec *b) { return dependsOn(a, b, edges); });
        EXPECT_EQ(codes(list), QString::fromLatin1(c.order)) << c.start << " / " << c.edges;
        // Nothing stands before an element it depends on.
        for (int i = 0; i < list.Count(); ++i)
            for (int j = i + 1; j < list.Count(); ++j)
                EXPECT_FALSE(dependsOn(list[i], list[j], edges)) << c.start << " / " << c.edges;
    }
}

TEST_F(DynMas, DependantSortRefusesACycleAndKeepsTheOrder)
{
    // Cycles of two and of three elements; the last one doesn't include A, so the sort can't find
    // it at the first position. D belongs to none of them and must keep its place too.
    const char *cycles[] = { "AB BA", "AB BC CA", "BC CB" };
    for (const char *edges : cycles) {
        List list(false);
        fill(list, "ABCD");
        EXPECT_EQ(errorText([&] {
            list.DependantSort([edges](Rec *a, Rec *b) { return dependsOn(a, b, edges); });
        }),
            QStringLiteral("Circular dependency in DependantSort"))
            << edges;
        EXPECT_EQ(codes(list), QStringLiteral("A,B,C,D")) << edges;
    }

    // The same element at two positions, depending on itself.
    List list(false);
    fill(list, "AB");
    // The pointer stands at 0 and 2, so the element at 0 depends on a later one, itself, and no
    // swap can settle that.
    list.Insert(list[0], -1);
    EXPECT_THROW(list.DependantSort([](Rec *a, Rec *b) { return a == b; }), EDynMasError);
    EXPECT_EQ(codes(list), QStringLiteral("A,B,A"));
}

TEST_F(DynMas, FindByKey)
{
    TextList list(false);
    Rec *upper = rec("ABC");
    Rec *first = rec("abc");
    Rec *second = rec("abc");
    // The null takes position 0, which puts "abc " at 1, "ABC" at 2 and the first "abc" at 3.
    list.Insert(nullptr, -1); // null positions never match
    for (Rec *r : { rec("abc "), upper, first, second })
        list.Insert(r, -1);

    // Of two equal keys the earlier wins. Case and blanks at the end count, so "ABC" and "abc "
    // are other keys.
    EXPECT_EQ(list.FindObject(QStringLiteral("abc")), first);
    EXPECT_EQ(list.IndexOf(QStringLiteral("abc")), 3);
    EXPECT_EQ(list.FindObject(QStringLiteral("ABC")), upper);
    EXPECT_EQ(list.FindObject(QStringLiteral("Abc")), nullptr);
    EXPECT_EQ(list.IndexOf(QStringLiteral("ab")), -1);
    EXPECT_EQ(list.IndexOf(upper), 2); // by pointer still works

    TIdDyn_mas<IdRec, int> ids(true);
    ids.Insert(new IdRec { 7 }, -1);
    ids.Insert(new IdRec { 0 }, -1);
    // The literal 0 could also be a null pointer; as an int it has to pick the search by key,
    // which finds the record at 1.
    EXPECT_EQ(ids.IndexOf(0), 1);
    EXPECT_EQ(ids.FindObject(7)->Id, 7);
    EXPECT_EQ(ids.FindObject(8), nullptr);
}

TEST_F(DynMas, CursorWalk)
{
    List empty(false);
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Next(), nullptr);
    EXPECT_EQ(empty.Prev(), nullptr);

    List one(false);
    fill(one, "A");
    EXPECT_EQ(one.First()->Code, QStringLiteral("A"));
    EXPECT_EQ(one.Next(), nullptr);
    EXPECT_EQ(one.Prev(), nullptr);
    // Neither step found a neighbour, and a step that returns null leaves the cursor where it was.
    EXPECT_EQ(one.Cursor(), 0);

    List list(false);
    fill(list, "ABCD");
    QStringList walked;
    for (Rec *r = list.First(); r; r = list.Next())
        walked << r->Code;
    EXPECT_EQ(walked.join(QLatin1Char(',')), QStringLiteral("A,B,C,D"));
    // The Next that ended the loop did not go past the last element, so Prev gives C and not D.
    EXPECT_EQ(list.Cursor(), 3);
    EXPECT_EQ(list.Prev()->Code, QStringLiteral("C"));

    // Insert does not move the cursor: it keeps its number.
    list.Insert(rec("X"), 0);
    // The list is X,A,B,C,D now and cursor 2, which stood on C, stands on B. That is why Next
    // gives C a second time.
    EXPECT_EQ(list.Cursor(), 2);
    EXPECT_EQ(list.Next()->Code, QStringLiteral("C"));
}

TEST_F(DynMas, PrevAfterRemoveBeyondTheEndRaises)
{
    List list(false);
    fill(list, "ABCD");
    list.First();
    // Runs the cursor to the last position, 3; the two removals below do not pull it back.
    while (list.Next()) { }
    list.Remove(3);
    list.Remove(2); // cursor 3, Count 2
    // Prev lowers the cursor from 3 to 2 before it reads, and with two elements left 2 is still
    // outside. The next Prev reaches 1 and works.
    EXPECT_EQ(errorText([&] { list.Prev(); }), QStringLiteral("Out of bounds"));
    EXPECT_EQ(list.Cursor(), 2); // already stepped back
    EXPECT_EQ(list.Prev()->Code, QStringLiteral("B"));
}

TEST_F(DynMas, OutOfBounds)
{
    List list(false);
    fill(list, "AB");
    // Two elements have the indexes 0 and 1, so 2, the count itself, is already refused.
    for (int index : { -1, 2, 3 }) {
        EXPECT_EQ(errorText([&] { list[index]; }), QStringLiteral("Out of bounds")) << index;
        EXPECT_EQ(errorText([&] { list.Remove(index); }), QStringLiteral("Out of bounds")) << index;
    }
    EXPECT_EQ(codes(list), QStringLiteral("A,B"));
    // The text is also available through the standard what(), for code that catches
    // std::exception.
    EXPECT_STREQ(EDynMasError(QStringLiteral("Out of bounds")).what(), "Out of bounds");
}

TEST(DynMasOwnership, OwningDeletesNonNullElementsOnceInPositionOrder)
{
    g_destroyed.clear();
    Rec *kept = nullptr;
    {
        List list(true);
        list.Insert(new Rec(QStringLiteral("A")), -1);
        list.Insert(nullptr, -1);
        Rec *b = new Rec(QStringLiteral("B"));
        list.Insert(b, -1);
        // Deleting position by position would free this record twice; the log below must show "B"
        // once.
        list.Insert(b, -1); // one element at two positions
        kept = new Rec(QStringLiteral("R"));
        list.Insert(kept, 0);
        // From here the record belongs to the test again, which deletes it after the list is gone.
        list.Remove(0); // Remove never deletes
        list.Insert(new Rec(QStringLiteral("C")), -1);
        EXPECT_TRUE(g_destroyed.empty());
    }
    EXPECT_EQ(g_destroyed, (std::vector<QString> { "A", "B", "C" }));
    delete kept;

    // Deleting kept has just written "R" to the log.
    g_destroyed.clear();
    List list(true);
    list.Insert(new Rec(QStringLiteral("X")), -1);
    list.Insert(nullptr, -1);
    list.Clear();
    EXPECT_EQ(g_destroyed, (std::vector<QString> { "X" }));
    EXPECT_EQ(list.Count(), 0);
    list.Insert(new Rec(QStringLiteral("Y")), -1); // usable after Clear
    EXPECT_EQ(list.Count(), 1);
}

TEST(DynMasOwnership, NonOwningDeletesNothing)
{
    g_destroyed.clear();
    // Lives on the stack, so a list that deleted it would free memory that was never allocated.
    // The second insert lets the destructor be tried as well as Clear.
    Rec a(QStringLiteral("A"));
    {
        List list(false);
        list.Insert(&a, -1);
        list.Clear();
        list.Insert(&a, -1);
    }
    EXPECT_TRUE(g_destroyed.empty());
}

// --- the cache

class SpeedDynMas : public ::testing::Test
{
protected:
    void SetUp() override { g_destroyed.clear(); }

    // Appends one record per code with the given hit counts.
    void fill(Cache &cache, std::initializer_list<std::pair<const char *, int>> entries)
    {
        // Each record is appended first and its counter overwritten afterwards, through the index
        // that Add returned; no lookup is involved, so the records stay in the given order.
        for (const auto &[code, hitCount] : entries) {
            const int at = cache.Add(new Rec(QString::fromLatin1(code)), -1);
            cache[at]->Hits = hitCount;
        }
    }
};

TEST_F(SpeedDynMas, PromotionOrder)
{
    struct Case {
        std::initializer_list<std::pair<const char *, int>> start;
        const char *find;
        const char *order;
        const char *hits;
    };
    // The find adds a hit, then the record passes a neighbour if its lead in hits is at least 5
    // per cent in whole numbers. With A 6, B 5, C 9, C gets 10 hits: the lead of 5 over B is 50
    // per cent of 10, and the lead of 4 over A is then measured against B's 5, which is 80, so C
    // comes first.
    const Case cases[] = {
        { { { "A", 1 }, { "B", 1 } }, "B", "B,A", "2,1" }, // d = 50
        { { { "A", 1 }, { "B", 1 } }, "A", "A,B", "2,1" }, // the front only counts
        { { { "A", 10 }, { "B", 10 } }, "B", "B,A", "11,10" }, // d = 100/11 = 9
        { { { "A", 20 }, { "B", 20 } }, "B", "A,B", "20,21" }, // d = 100/21 = 4
        { { { "A", 6 }, { "B", 5 }, { "C", 9 } }, "C", "C,A,B", "10,6,5" }, // 50, then 80 of B's 5
        { { { "A", 30 }, { "B", 1 }, { "C", 1 } }, "C", "A,C,B", "30,2,1" }, // a neighbour with more stops it
        { { { "A", 19 }, { "B", 19 }, { "C", 19 } }, "C", "C,A,B", "20,19,19" }, // 5 per cent passes
        { { { "A", 20 }, { "B", 19 }, { "C", 20 } }, "C", "C,A,B", "21,20,19" }, // 100/19 of B, not 100/21
        { { { "A", 0 }, { "B", 0 } }, "B", "B,A", "1,0" },
        { { { "A", 5 }, { "B", 0 }, { "C", 1 } }, "C", "A,C,B",
            "5,2,0" }, // then B, with 0 hits, stands at the start
    };
    for (const Case &c : cases) {
        Cache cache;
        fill(cache, c.start);
        EXPECT_EQ(cache.Find(QString::fromLatin1(c.find))->Code, QString::fromLatin1(c.find));
        EXPECT_EQ(codes(cache), QString::fromLatin1(c.order)) << c.order;
        EXPECT_EQ(hits(cache), QString::fromLatin1(c.hits)) << c.order;
        // The flag has to be off again once Find has returned.
        EXPECT_FALSE(cache.FindAllowed());
    }
}

TEST_F(SpeedDynMas, IndexOfCountsAHitAndMoves)
{
    Cache cache;
    fill(cache, { { "A", 1 }, { "B", 1 } });
    Rec *b = cache[1]->Object;
    // The result is the position after the move: B goes from 1 to 0.
    EXPECT_EQ(cache.IndexOf(b), 0);
    EXPECT_EQ(hits(cache), QStringLiteral("2,1"));
    EXPECT_EQ(cache.IndexOf(QStringLiteral("A")), 1); // 2 against 2: stays
    EXPECT_EQ(cache.IndexOf(QStringLiteral("A")), 0); // 3 against 2 passes
    EXPECT_EQ(codes(cache), QStringLiteral("A,B"));
    EXPECT_EQ(hits(cache), QStringLiteral("3,2"));

    // Has the code of a cached record but another address, so the search by pointer misses. A miss
    // adds no hit and moves nothing.
    Rec stranger(QStringLiteral("A"));
    EXPECT_EQ(cache.IndexOf(&stranger), -1);
    EXPECT_EQ(cache.IndexOf(QStringLiteral("Z")), -1);
    EXPECT_EQ(cache.Find(QStringLiteral("Z")), nullptr);
    EXPECT_EQ(codes(cache), QStringLiteral("A,B"));
    EXPECT_EQ(hits(cache), QStringLiteral("3,2"));
    // The holder itself is found by pointer without counting.
    EXPECT_EQ(cache.IndexOf(cache[1]), 1);
    EXPECT_EQ(hits(cache), QStringLiteral("3,2"));
    g_destroyed.clear();
}

TEST_F(SpeedDynMas, FullCacheDropsAndDeletesTheLast)
{
    Cache cache;
    EXPECT_EQ(cache.Limit(), 100);
    for (int i = 0; i < 100; ++i)
        cache.Add(new Rec(QStringLiteral("r%1").arg(i)), -1);
    // The last record, r99, leaves before the new one is appended, so the new one gets index 99
    // and the count stays at the limit.
    EXPECT_EQ(cache.Add(new Rec(QStringLiteral("new")), -1), 99);
    EXPECT_EQ(cache.Count(), 100);
    EXPECT_EQ(g_destroyed, (std::vector<QString> { "r99" }));
    EXPECT_EQ(cache[99]->Object->Code, QStringLiteral("new"));
    EXPECT_EQ(cache[98]->Object->Code, QStringLiteral("r98"));

    // A found record is no longer last: the next Add drops its neighbour.
    Cache small(3);
    fill(small, { { "A", 1 }, { "B", 1 }, { "C", 1 } });
    // C has 2 hits now and the order is C,A,B, which makes B the next to go.
    small.Find(QStringLiteral("C")); // C passes B and A
    g_destroyed.clear();
    // Asking for position 0 still drops the record at the end. D starts with 1 hit.
    EXPECT_EQ(small.Add(new Rec(QStringLiteral("D")), 0), 0);
    EXPECT_EQ(g_destroyed, (std::vector<QString> { "B" }));
    EXPECT_EQ(codes(small), QStringLiteral("D,C,A"));
    EXPECT_EQ(hits(small), QStringLiteral("1,2,1"));
}

TEST_F(SpeedDynMas, HolderOwnershipChain)
{
    Rec *kept = new Rec(QStringLiteral("K"));
    {
        Cache cache;
        cache.Add(new Rec(QStringLiteral("A")), -1);
        // The setting applies to holders made from now on: A's holder already owns its record, the
        // one for kept will not.
        cache.SetHolderOwns(false);
        cache.Add(kept, -1);
        cache.SetHolderOwns(true);
        Rec *b = new Rec(QStringLiteral("B"));
        cache.Add(b, -1);
        // Remove frees neither holder nor element: the caller does.
        const int at = cache.IndexOf(b);
        Cache::Holder *holder = cache[at];
        cache.Remove(at);
        EXPECT_TRUE(g_destroyed.empty());
        // This holder was made while owning was on, so it takes the record with it.
        delete holder;
        EXPECT_EQ(g_destroyed, (std::vector<QString> { "B" }));
    }
    // The cache frees A when it ends and leaves kept alone, which the test then deletes.
    EXPECT_EQ(g_destroyed, (std::vector<QString> { "B", "A" }));
    delete kept;
}

TEST_F(SpeedDynMas, DirectCallsAreRefusedAndChangeNothing)
{
    Cache cache;
    fill(cache, { { "A", 1 }, { "B", 1 } });
    // Would turn A,B into B,A if a sort ran, so the unchanged order shows that the refusal comes
    // before any work. The two moves below would swap the records as well.
    const auto byCode = [](Rec *a, Rec *b) { return a->Code < b->Code; };
    struct Case {
        const char *text;
        std::function<void()> call;
    };
    const Case cases[] = {
        { "FindObject called directly from TSpeedDynMas", [&] { cache.FindObject(QStringLiteral("B")); } },
        { "MoveUp called directly from TSpeedDynMas", [&] { cache.MoveUp(1); } },
        { "MoveDown called directly from TSpeedDynMas", [&] { cache.MoveDown(0); } },
        { "BubleSort called directly from TSpeedDynMas", [&] { cache.BubleSort(byCode); } },
        { "DependantSort called directly from TSpeedDynMas", [&] { cache.DependantSort(byCode); } },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(errorText(c.call), QString::fromLatin1(c.text));
        EXPECT_EQ(codes(cache), QStringLiteral("A,B"));
        EXPECT_EQ(hits(cache), QStringLiteral("1,1"));
    }

    // The holder-level sorts of the keyed array still work.
    cache.BubleSort([](Cache::Holder *a, Cache::Holder *b) { return a->Object->Code < b->Object->Code; });
    EXPECT_EQ(codes(cache), QStringLiteral("B,A"));
}

TEST_F(SpeedDynMas, BadLimitIsRefused)
{
    // A cache needs room for at least one record.
    EXPECT_THROW(Cache(0), EDynMasError);
    EXPECT_THROW(Cache(-5), EDynMasError);
    Cache one(1);
    one.Add(new Rec(QStringLiteral("A")), -1);
    // With a limit of 1 the only record is also the last, so each Add replaces it.
    one.Add(new Rec(QStringLiteral("B")), -1);
    EXPECT_EQ(codes(one), QStringLiteral("B"));
    EXPECT_EQ(g_destroyed, (std::vector<QString> { "A" }));
}

TEST_F(SpeedDynMas, PromoteOutOfBounds)
{
    Cache cache;
    // The index is checked even when the cache is empty, before any holder is read.
    EXPECT_EQ(errorText([&] { cache.Promote(0); }), QStringLiteral("Out of bounds"));
}

} // namespace

} // namespace dynmastest
