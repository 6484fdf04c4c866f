/*
 * Checks the in-memory table: sorting, filtering, editing, emptying and copying from another
 * dataset. The fixture creates a three-column table, and its helpers add rows and read one column
 * back as a single string, so each expectation shows the visible order of rows. Several tests
 * switch a sort or filter on and off again to prove that the full list behind the visible rows
 * stayed right.
 */
#include "platform/db/memtable.h"
#include "vectorset.h"

#include <QCollator>
#include <gtest/gtest.h>

using db::FieldType;

namespace
{

// NAME, SUM, NO (the order in which rows were added).
struct Table : ::testing::Test {
    db::MemTable t;
    void SetUp() override
    {
        t.Name = QStringLiteral("mtList");
        t.addField(QStringLiteral("NAME"), FieldType::String, 20);
        t.addField(QStringLiteral("SUM"), FieldType::Float, 0, 2);
        t.addField(QStringLiteral("NO"), FieldType::Integer);
        t.CreateDataSet();
    }
    void add(const QVariant &name, const QVariant &sum)
    {
        t.Append();
        t.FieldByName(QStringLiteral("NAME"))->setValue(name);
        t.FieldByName(QStringLiteral("SUM"))->setValue(sum);
        // The pending row is not counted until it is posted, so the first row gets 0 + 1 = 1. With
        // a filter on, only visible rows count, and the number is then no longer the order of
        // adding.
        t.FieldByName(QStringLiteral("NO"))->setAsInteger(t.RecordCount() + 1);
        t.Post();
    }
    QString column(const char *field)
    {
        // Moves the table's cursor and leaves it at the end.
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QString::fromLatin1(field))->AsString();
        return out.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(Table, SortsBySeveralFieldsDescendingStableWithNullsFirst)
{
    add(QStringLiteral("b"), 2);
    add(QStringLiteral("a"), 2);
    add(QVariant(), 1);
    add(QStringLiteral("b"), 1);
    add(QStringLiteral("a"), 2);
    EXPECT_EQ(t.RecordCount(), 5);

    t.setSortFields(QStringLiteral("NAME;SUM DESC"));
    // The NULL name (3) leads, then both "a" rows with equal sums in order of adding (2, 5), then
    // "b" with sum 2 (1) before "b" with sum 1 (4).
    EXPECT_EQ(column("NO"), QStringLiteral("3 2 5 1 4"));
    // Field names and the direction word are accepted in lower case.
    t.setSortFields(QStringLiteral("sum desc"));
    EXPECT_EQ(column("NO"), QStringLiteral("1 2 5 3 4")) << "ties keep the order of adding";
    // An empty list of fields restores the order of adding.
    t.setSortFields(QString());
    EXPECT_EQ(column("NO"), QStringLiteral("1 2 3 4 5"));
    EXPECT_THROW(t.setSortFields(QStringLiteral("NOPE")), db::DbError);
}

TEST_F(Table, TextsSortByEstonianRules)
{
    for (const char *s : { "ü", "y", "õ", "t", "z", "ä", "a", "ö", "š", "w" })
        add(QString::fromUtf8(s), 0);
    t.setSortFields(QStringLiteral("NAME"));
    // Estonian puts z before t, so this one comparison tells whether the collation data is present
    // on the machine running the test.
    const QCollator probe(QLocale(QLocale::Estonian, QLocale::Estonia));
    if (probe.compare(QStringLiteral("z"), QStringLiteral("t")) < 0) {
        EXPECT_EQ(column("NAME"), QString::fromUtf8("a š z t w õ ä ö ü y"));
    } else {
        // Without Estonian collation data the letters still sort, after the plain ones.
        const QStringList got = column("NAME").split(QLatin1Char(' '));
        EXPECT_EQ(got.first(), QStringLiteral("a"));
        EXPECT_GT(got.indexOf(QStringLiteral("ü")), got.indexOf(QStringLiteral("t")));
    }
}

TEST_F(Table, APostedRowMovesToItsSortedPlaceWithTheCursor)
{
    add(QStringLiteral("a"), 1);
    add(QStringLiteral("c"), 3);
    t.setSortFields(QStringLiteral("NAME"));
    add(QStringLiteral("b"), 2);
    // RecNo counts from 0. The row was added last but lands between "a" and "c", and the cursor
    // goes with it.
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("b"));
    t.First();
    t.Edit();
    // Turning "a" into "d" moves the row from place 0 to place 2, behind "b" and "c".
    t.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("d"));
    t.Post();
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(column("NAME"), QStringLiteral("b c d"));
}

TEST_F(Table, FilterHidesRowsAndEditsReachTheFullList)
{
    for (int i = 1; i <= 6; ++i)
        add(QStringLiteral("n%1").arg(i), i);
    t.setFilter([](db::DataSet &ds) { return ds.FieldByName(QStringLiteral("SUM"))->AsFloat() > 3; });
    EXPECT_EQ(t.RecordCount(), 6) << "a predicate alone does not filter";
    t.setFiltered(true);
    EXPECT_EQ(column("NO"), QStringLiteral("4 5 6"));

    // First and Last go by visible rows: the edit hits n4 and the delete hits n6.
    t.First();
    t.Edit();
    t.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("muudetud"));
    t.Post();
    t.Last();
    t.Delete();
    add(QStringLiteral("uus"), 10);
    add(QStringLiteral("peidus"), 0); // posted, then hidden by the filter
    EXPECT_EQ(column("NAME"), QStringLiteral("muudetud n5 uus"));

    t.setFiltered(false);
    // The changed row kept its place among the hidden ones, and the deleted one is gone from the
    // full list too.
    EXPECT_EQ(column("NAME"), QStringLiteral("n1 n2 n3 muudetud n5 uus peidus"));
    t.setFiltered(true);
    // A new predicate set while filtering is on takes effect at once and is tested against all
    // rows, so n1 to n3 come back.
    t.setFilter([](db::DataSet &ds) {
        return ds.FieldByName(QStringLiteral("NAME"))->AsString().startsWith(QLatin1Char('n'));
    });
    EXPECT_EQ(column("NAME"), QStringLiteral("n1 n2 n3 n5"));
}

TEST_F(Table, InsertStandsBeforeTheCurrentRowAlsoInTheFullList)
{
    add(QStringLiteral("a"), 1);
    add(QStringLiteral("c"), 3);
    t.Last();
    t.Insert();
    t.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("b"));
    t.Post();
    EXPECT_EQ(column("NAME"), QStringLiteral("a b c"));
    // A filter that passes everything makes the visible rows come from the full list, which would
    // reveal a "b" put in the wrong place there.
    t.setFilter([](db::DataSet &) { return true; });
    t.setFiltered(true);
    EXPECT_EQ(column("NAME"), QStringLiteral("a b c"));
}

TEST_F(Table, EmptyCloseAndCreate)
{
    add(QStringLiteral("a"), 1);
    t.EmptyTable();
    EXPECT_TRUE(t.Active());
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof());
    add(QStringLiteral("b"), 1);
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 1) << "a refresh keeps the rows";
    // Unlike a refresh, closing discards the rows.
    t.Close();
    t.Open();
    EXPECT_TRUE(t.IsEmpty());

    db::MemTable bare;
    bare.Name = QStringLiteral("mtBare");
    // A table without columns cannot open, and the message has to name it.
    EXPECT_NE(dbErrorOf([&] { bare.Open(); }).indexOf(QStringLiteral("mtBare")), -1);
    EXPECT_FALSE(bare.Active());
}

TEST(MemTableCopy, CopiesColumnsAndRowsAndLeavesTheSourceWhereItWas)
{
    VectorSet q;
    VectorSet::fill(q, 4);
    q.Open();
    // Moves off the first row, so that a copy which failed to restore the source's cursor would be
    // noticed.
    q.Next();
    q.FieldByName(QStringLiteral("NAME"))->DisplayLabel = QStringLiteral("Nimi");

    db::MemTable copy;
    // The copy has no columns of its own, so it takes them from the source, display labels
    // included.
    copy.CopyFrom(q);
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_EQ(copy.FieldNames(), QStringList({ QStringLiteral("ID"), QStringLiteral("NAME") }));
    EXPECT_EQ(copy.RecordCount(), 4);
    EXPECT_EQ(copy.FieldByName(QStringLiteral("NAME"))->DisplayLabel, QStringLiteral("Nimi"));
    copy.Last();
    EXPECT_EQ(copy.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("row 4"));

    // Given columns take the source's fields of the same name only; the rest stay NULL.
    db::MemTable picked;
    // Lower case on purpose: columns are paired by name regardless of case.
    picked.addField(QStringLiteral("name"), FieldType::String, 20);
    picked.addField(QStringLiteral("EXTRA"), FieldType::Integer);
    picked.CopyFrom(q);
    picked.CopyFrom(q); // replaces, does not add
    EXPECT_EQ(picked.RecordCount(), 4);
    // Read without moving first: after a copy the cursor stands on the first row, which the edit
    // below relies on as well.
    EXPECT_EQ(picked.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("row 1"));
    EXPECT_TRUE(picked.FieldByName(QStringLiteral("EXTRA"))->IsNull());

    // A copy is a table of its own.
    picked.Edit();
    picked.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("muudetud"));
    picked.Post();
    EXPECT_EQ(q.valueAt(0, 1).toString(), QStringLiteral("row 1"));
}
