/*
 * Pins down a growing list of untyped pointers with a cursor, and a stack of such pointers. The
 * elements are addresses of variables owned by the tests, so comparing pointers proves identity,
 * while order() spells out a list's contents for comparison. Inserting and removing move the
 * cursor as well as the elements, so those tests check both. A walk through the elements is driven
 * by a callback whose return value decides whether it goes on.
 */
#include "common/shell/vektor.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace vektortest
{

namespace
{

char A = 'A', B = 'B', C = 'C', D = 'D', P = 'P';

QString order(const Vektor &v)
{
    QString out;
    for (int i = 0; i < v.Count(); ++i)
        out += QLatin1Char(*static_cast<char *>(v.At(i)));
    return out;
}

// Position -1 appends, which also leaves the cursor on the last element added. Tests that need
// another starting point move it themselves.
Vektor &fill(Vektor &v, std::initializer_list<char *> items)
{
    for (char *p : items)
        v.Insert(p, -1);
    return v;
}

TEST(Vektor, InsertGrowsByTenAndMovesTheCursor)
{
    Vektor v;
    EXPECT_EQ(v.Capacity(), 10);
    EXPECT_EQ(v.Cursor(), -1);
    char letters[25];
    for (int i = 0; i < 25; ++i) {
        letters[i] = char('a' + i);
        EXPECT_EQ(v.Insert(&letters[i], -1), &letters[i]);
        // The tenth element still fits the first ten places; the eleventh (i = 10) raises the
        // capacity to 20 and the twenty-first (i = 20) to 30.
        EXPECT_EQ(v.Capacity(), i < 10 ? 10 : i < 20 ? 20 : 30) << i;
    }
    EXPECT_EQ(order(v), QStringLiteral("abcdefghijklmnopqrstuvwxy"));

    struct Case {
        int position;
        const char *result;
        int cursor;
    };
    // Position 3 equals the count and appends. Position 4, past the end, and -1 append too, and
    // the cursor then holds the real index 3, not the one asked for.
    const Case cases[]
        = { { 0, "XABC", 0 }, { 2, "ABXC", 2 }, { 3, "ABCX", 3 }, { 4, "ABCX", 3 }, { -1, "ABCX", 3 } };
    for (const Case &c : cases) {
        Vektor w;
        char X = 'X';
        fill(w, { &A, &B, &C });
        w.Insert(&X, c.position);
        EXPECT_EQ(order(w), QString::fromLatin1(c.result)) << c.position;
        EXPECT_EQ(w.Cursor(), c.cursor) << c.position;
    }
}

TEST(Vektor, RemoveEveryOccurrence)
{
    struct Case {
        std::initializer_list<char *> start;
        const char *result;
        int cursor;
    };
    // The cursor ends where the last match was taken out, counted after the earlier removals. In
    // the second row the P at 0 goes first and leaves A P B C, so the next P is at 1 and the
    // cursor stays there, now on B.
    const Case cases[] = {
        { { &A, &P, &B, &P, &C }, "ABC", 2 }, // the last P was at 2 once the first had gone
        { { &P, &A, &P, &B, &C }, "ABC", 1 },
        { { &A, &B, &P }, "AB", 1 }, // past the end: the last element
        { { &P, &P }, "", -1 },
    };
    for (const Case &c : cases) {
        Vektor v;
        fill(v, c.start);
        v.Remove(&P);
        EXPECT_EQ(order(v), QString::fromLatin1(c.result));
        EXPECT_EQ(v.Cursor(), c.cursor) << c.result;
    }

    Vektor v;
    fill(v, { &A, &B });
    // The cursor was on 1 after filling; moving it to 0 makes a change by the failed removal
    // visible.
    v.Seek(0);
    v.Remove(&C); // absent: nothing changes
    EXPECT_EQ(order(v), QStringLiteral("AB"));
    EXPECT_EQ(v.Cursor(), 0);
}

TEST(Vektor, CursorOperations)
{
    Vektor empty;
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Next(), nullptr);
    EXPECT_EQ(empty.Current(), nullptr);
    EXPECT_EQ(empty.Cursor(), -1);

    Vektor v;
    fill(v, { &A, &B, &C });
    EXPECT_EQ(v.First(), &A);
    EXPECT_EQ(v.Next(), &B);
    EXPECT_EQ(v.Next(), &C);
    // Running off the end gives null but leaves the cursor on the last element, so Current() still
    // returns C.
    EXPECT_EQ(v.Next(), nullptr);
    EXPECT_EQ(v.Cursor(), 2);
    EXPECT_EQ(v.Current(), &C);

    EXPECT_EQ(v.Seek(1), &B);
    // An index out of range is refused without disturbing the cursor, which stays on 1 from the
    // Seek before.
    EXPECT_EQ(v.Seek(3), nullptr);
    EXPECT_EQ(v.Seek(-1), nullptr);
    EXPECT_EQ(v.Cursor(), 1);
    EXPECT_EQ(v.At(0), &A);
    EXPECT_EQ(v.At(3), nullptr);
    EXPECT_EQ(v.Cursor(), 1);
    EXPECT_EQ(v.IndexOf(&C), 2);
    EXPECT_EQ(v.IndexOf(&D), -1);
}

TEST(Vektor, MoveUpAndDown)
{
    Vektor v;
    fill(v, { &A, &B, &C });
    // The first element can't go up, the last can't go down and an absent one can't move at all;
    // each gives false and keeps the order.
    EXPECT_FALSE(v.MoveUp(&A));
    EXPECT_FALSE(v.MoveDown(&C));
    EXPECT_FALSE(v.MoveUp(&D));
    EXPECT_FALSE(v.MoveDown(&D));
    EXPECT_EQ(order(v), QStringLiteral("ABC"));
    EXPECT_TRUE(v.MoveUp(&C));
    EXPECT_EQ(order(v), QStringLiteral("ACB"));
    EXPECT_TRUE(v.MoveDown(&A));
    EXPECT_EQ(order(v), QStringLiteral("CAB"));

    Vektor one;
    fill(one, { &A });
    EXPECT_FALSE(one.MoveUp(&A));
    EXPECT_FALSE(one.MoveDown(&A));
}

// The context is the QString that collects the letters. The letter is added before the test, so C
// itself is recorded when 0 ends the walk.
int collectUntilC(void *context, void *element)
{
    auto *seen = static_cast<QString *>(context);
    *seen += QLatin1Char(*static_cast<char *>(element));
    return *static_cast<char *>(element) == 'C' ? 0 : 1;
}

TEST(Vektor, ForEachStopsAtZero)
{
    Vektor v;
    fill(v, { &A, &B, &C, &D });
    QString seen;
    // True means the callback stopped the walk; a walk that reaches the end gives false, as does a
    // null callback.
    EXPECT_TRUE(v.ForEach(collectUntilC, &seen));
    EXPECT_EQ(seen, QStringLiteral("ABC"));

    Vektor w;
    fill(w, { &A, &B });
    seen.clear();
    EXPECT_FALSE(w.ForEach(collectUntilC, &seen));
    EXPECT_EQ(seen, QStringLiteral("AB"));
    EXPECT_FALSE(w.ForEach(nullptr, nullptr));
}

TEST(Pinu, LastInFirstOut)
{
    Pinu stack;
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Top(), nullptr);
    stack.Push(&A);
    stack.Push(&B);
    stack.Push(&A); // the same pointer twice: Pop takes only the top one
    EXPECT_EQ(stack.Top(), &A);
    QString seen;
    EXPECT_FALSE(stack.ForEach(collectUntilC, &seen));
    EXPECT_EQ(seen, QStringLiteral("ABA")); // bottom to top
    EXPECT_EQ(stack.Pop(), &A);
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Pop(), &B);
    EXPECT_EQ(stack.Pop(), &A);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Count(), 0);
}

} // namespace

} // namespace vektortest
