/*
 * Checks how two record types copy a table row into their own members, stripping the padding from
 * texts. Each test builds an in-memory table, appends and posts a row, and hands the table to the
 * reader.
 */
#include "common/shell/cachedrecords.h"

#include "platform/db/dberror.h"
#include "platform/db/memtable.h"

#include <gtest/gtest.h>

namespace
{

TEST(RecordReading, DokTyypDataTrimsTheCode)
{
    db::MemTable table;
    table.addField(QStringLiteral("DOK_TYYP_KOOD"), db::FieldType::String, 20);
    table.addField(QStringLiteral("TEKITAB_TASU"), db::FieldType::Integer);
    table.CreateDataSet();
    table.Append();
    // Blanks, a tab and control characters surround the code, while the space inside ARVE 1 has to
    // survive. The literal is split because the hex escape would otherwise swallow the A, itself a
    // hex digit.
    table.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))
        ->setAsString(QStringLiteral(" \t\x01"
                                     "ARVE 1\x1f "));
    table.FieldByName(QStringLiteral("TEKITAB_TASU"))->setAsInteger(2);
    table.Post();

    DokTyypData dok;
    dok.LoadFromRow(&table);
    EXPECT_EQ(dok.Code, QStringLiteral("ARVE 1"));
    EXPECT_EQ(dok.TekitabTasu, 2);
}

TEST(RecordReading, ProblemAccountReadsSixteenTrimmedTextsAndTheDirection)
{
    db::MemTable table;
    // The text columns go in first, so Fields(i) and GetField(i) mean the same column; SUUND comes
    // after them, outside the loops.
    for (const char *column : TProbleemiKontoInfo::FieldColumns())
        table.addField(QLatin1String(column), db::FieldType::String, 40);
    table.addField(QStringLiteral("SUUND"), db::FieldType::Integer);
    table.CreateDataSet();
    table.Append();
    for (int i = 0; i < TProbleemiKontoInfo::FieldCount; ++i)
        table.Fields(i)->setAsString(QStringLiteral("  v%1 ").arg(i));
    table.FieldByName(QStringLiteral("SUUND"))->setAsInteger(1);
    table.Post();

    TProbleemiKontoInfo rec;
    rec.Read(&table);
    for (int i = 0; i < TProbleemiKontoInfo::FieldCount; ++i)
        EXPECT_EQ(rec.GetField(i), QStringLiteral("v%1").arg(i));
    EXPECT_EQ(rec.Suund, 1);

    // A row without one of the columns is refused by the dataset.
    db::MemTable partial;
    partial.addField(QStringLiteral("ALGNE_KONTO"), db::FieldType::String, 20);
    partial.CreateDataSet();
    partial.Append();
    partial.Post();
    EXPECT_THROW(rec.Read(&partial), db::DbError);
}

} // namespace
