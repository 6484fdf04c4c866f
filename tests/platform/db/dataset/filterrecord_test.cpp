// The record filter of a dataset: refused rows are passed over as they are
// read, after their calculated fields, so that no move, count or grid read
// reaches them.

#include "platform/db/memtable.h"
#include "vectorset.h"

#include <gtest/gtest.h>

using db::FieldType;

namespace
{

// TWICE is 2 x ID; the filter keeps rows whose TWICE is a multiple of 4
// (even IDs), so it can only pass when the calculated field is there.
void drlEvenByCalc(db::DataSet &ds)
{
    ds.AddCalcField(QStringLiteral("TWICE"), FieldType::Integer);
    ds.OnCalcFields = [](db::DataSet &d) {
        d.FieldByName(QStringLiteral("TWICE"))
            ->setAsInteger(2 * d.FieldByName(QStringLiteral("ID"))->AsInteger());
    };
    ds.OnFilterRecord
        = [](db::DataSet &d) { return d.FieldByName(QStringLiteral("TWICE"))->AsInteger() % 4 == 0; };
    ds.Filtered = true;
}

QList<int> drlIds(db::DataSet &ds)
{
    QList<int> ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids << ds.FieldByName(QStringLiteral("ID"))->AsInteger();
    return ids;
}

} // namespace

TEST(DataSetRecordFilter, RefusedRowsAreNeverReachedAndCountNothing)
{
    VectorSet set;
    VectorSet::fill(set, 7);
    drlEvenByCalc(set);
    set.Open();
    // The first row read is already one that passes.
    EXPECT_EQ(set.RecordCount(), 1);
    EXPECT_EQ(set.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    EXPECT_EQ(drlIds(set), (QList<int> { 2, 4, 6 }));
    EXPECT_EQ(set.RecordCount(), 3);
    EXPECT_EQ(set.fetches, 7); // every source row was looked at once
    set.Last();
    EXPECT_EQ(set.FieldByName(QStringLiteral("ID"))->AsInteger(), 6);
    EXPECT_TRUE(set.Locate(QStringLiteral("ID"), 4));
    EXPECT_FALSE(set.Locate(QStringLiteral("ID"), 3));
    // A grid reads rows by position: refused ones take no place.
    EXPECT_EQ(set.valueAt(1, 0).toInt(), 4);
}

TEST(DataSetRecordFilter, SwitchingTakesEffectAtTheNextRead)
{
    VectorSet set;
    VectorSet::fill(set, 4);
    drlEvenByCalc(set);
    set.Filtered = false;
    set.Open();
    EXPECT_EQ(drlIds(set), (QList<int> { 1, 2, 3, 4 }));
    set.Filtered = true;
    EXPECT_EQ(set.RecordCount(), 4); // rows read already stay
    set.Refresh();
    EXPECT_EQ(drlIds(set), (QList<int> { 2, 4 }));
    // Filtered without a handler passes everything.
    set.OnFilterRecord = nullptr;
    set.Close();
    set.Open();
    EXPECT_EQ(drlIds(set), (QList<int> { 1, 2, 3, 4 }));
}

TEST(DataSetRecordFilter, AFilterThatFailsLeavesTheDataSetClosed)
{
    VectorSet set;
    VectorSet::fill(set, 3);
    set.OnFilterRecord = [](db::DataSet &) -> bool { throw db::DbError(QStringLiteral("bad filter")); };
    set.Filtered = true;
    EXPECT_EQ(dbErrorOf([&] { set.Open(); }), QStringLiteral("bad filter"));
    EXPECT_FALSE(set.Active());
}

// A memory table re-sorts by replacing its rows; the record filter holds
// there too, beside the table's own filter.
TEST(DataSetRecordFilter, HoldsInAMemoryTableBesideItsOwnFilterAndOverSorting)
{
    db::MemTable table;
    table.addField(QStringLiteral("ID"), FieldType::Integer);
    table.CreateDataSet();
    for (int id : { 5, 2, 8, 3, 4, 6 }) {
        table.Append();
        table.FieldByName(QStringLiteral("ID"))->setAsInteger(id);
        table.Post();
    }
    // The table's own Filtered() hides the dataset's switch.
    db::DataSet &base = table;
    base.OnFilterRecord
        = [](db::DataSet &d) { return d.FieldByName(QStringLiteral("ID"))->AsInteger() % 2 == 0; };
    base.Filtered = true;
    table.setSortFields(QStringLiteral("ID"));
    EXPECT_EQ(drlIds(table), (QList<int> { 2, 4, 6, 8 }));
    table.setFilter([](db::DataSet &d) { return d.FieldByName(QStringLiteral("ID"))->AsInteger() > 3; });
    table.setFiltered(true);
    EXPECT_TRUE(table.Filtered());
    EXPECT_EQ(drlIds(table), (QList<int> { 4, 6, 8 }));
    table.setSortFields(QStringLiteral("ID DESC"));
    EXPECT_EQ(drlIds(table), (QList<int> { 8, 6, 4 }));
}
