/*
 * Checks lookup fields, whose values come from matching the row's key columns against key columns
 * of a second dataset. The fixture fills the lookup table and declares LEVEL_NAME while the
 * persons dataset is still closed, because a declaration on an open one is refused; tests that
 * read persons therefore open it themselves. They then follow the looked-up value through reading,
 * editing, the grid model, sorting, filtering and copying. The last test covers what is refused at
 * declaration, what is refused only at Open, and a lookup list that is destroyed while in use.
 */
#include "platform/db/datasetmodel.h"
#include "platform/db/memtable.h"
#include "vectorset.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using db::FieldType;

namespace
{

// Persons with the code of their education level and a list of the levels to
// look the names up in. Codes come padded as CHAR columns give them.
struct Lookup : ::testing::Test {
    // Members are destroyed in reverse order, so the lookup table goes first, possibly while
    // persons is still open and refers to it.
    VectorSet persons;
    db::MemTable levels;

    void SetUp() override
    {
        persons.defs = { { QStringLiteral("ID"), FieldType::Integer },
            { QStringLiteral("LEVEL_CODE"), FieldType::String, 3 } };
        // One row for each outcome: a padded code that matches "B", a NULL key, a code with no
        // level, and an exact match.
        persons.source = { { 1, QStringLiteral("B  ") }, { 2, QVariant() }, { 3, QStringLiteral("X") },
            { 4, QStringLiteral("A") } };
        levels.Name = QStringLiteral("mtLevels");
        levels.addField(QStringLiteral("CODE"), FieldType::String, 3);
        levels.addField(QStringLiteral("NAME"), FieldType::String, 40);
        levels.CreateDataSet();
        addLevel(QStringLiteral("A"), QStringLiteral("basic"));
        addLevel(QStringLiteral("B"), QStringLiteral("secondary"));
        addLevel(QStringLiteral("C"), QStringLiteral("higher"));
        // No type or size is given, so the field takes both from NAME: a string of 40.
        persons.AddLookupField(QStringLiteral("LEVEL_NAME"), QStringLiteral("LEVEL_CODE"), levels,
            QStringLiteral("CODE"), QStringLiteral("NAME"));
    }
    void addLevel(const QString &code, const QString &name)
    {
        levels.Append();
        levels.FieldByName(QStringLiteral("CODE"))->setValue(code);
        levels.FieldByName(QStringLiteral("NAME"))->setValue(name);
        levels.Post();
    }
    // "name" of every row, "-" for NULL.
    static QString names(db::DataSet &ds, const char *field = "LEVEL_NAME")
    {
        // Walks the dataset with its own cursor and leaves it at the end, so a caller that needs a
        // certain row must move there afterwards.
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const db::Field *f = ds.FieldByName(QString::fromLatin1(field));
            out << (f->IsNull() ? QStringLiteral("-") : f->AsString());
        }
        return out.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(Lookup, IsAReadOnlyFieldAfterTheColumnsWithTheLookedUpValueOfEachRow)
{
    persons.Open();
    ASSERT_EQ(persons.FieldCount(), 3);
    // The lower-case name finds the field too: field names match regardless of case.
    db::Field *name = persons.FieldByName(QStringLiteral("level_name"));
    EXPECT_EQ(name->Index(), 2);
    EXPECT_TRUE(name->IsLookup());
    EXPECT_FALSE(persons.FieldByName(QStringLiteral("LEVEL_CODE"))->IsLookup());
    EXPECT_EQ(name->DataType(), FieldType::String) << "the result field's type";
    EXPECT_EQ(name->Size(), 40);
    EXPECT_TRUE(name->ReadOnly);
    // A padded code finds its row; a NULL or unknown code gives NULL.
    EXPECT_EQ(names(persons), QStringLiteral("secondary - - basic"));
    // Row and column count from 0: row 3 is the person with ID 4, column 2 is LEVEL_NAME after ID
    // and LEVEL_CODE.
    EXPECT_EQ(persons.valueAt(3, 2).toString(), QStringLiteral("basic"));
    EXPECT_EQ(persons.textAt(0, 2), QStringLiteral("secondary"));
    EXPECT_TRUE(persons.Locate(QStringLiteral("LEVEL_NAME"), QStringLiteral("basic")));
    EXPECT_EQ(persons.FieldByName(QStringLiteral("ID"))->AsInteger(), 4);

    persons.First();
    // The dataset is put into edit first, so the refusals below come from the field and not from a
    // missing edit state.
    persons.Edit();
    EXPECT_THROW(name->setValue(QStringLiteral("other")), db::DbError);
    name->ReadOnly = false;
    EXPECT_THROW(name->setAsString(QStringLiteral("other")), db::DbError)
        << "read-only whatever the flag says";
    persons.Cancel();

    // The field lives on through a re-open with what was set on it.
    name->DisplayLabel = QStringLiteral("Level");
    persons.Close();
    persons.Open();
    // Compares pointers: the very same field object must survive Close and Open, so a pointer held
    // by a caller stays usable.
    EXPECT_EQ(persons.FieldByName(QStringLiteral("LEVEL_NAME")), name);
    EXPECT_EQ(name->DisplayLabel, QStringLiteral("Level"));
    EXPECT_EQ(names(persons), QStringLiteral("secondary - - basic"));
}

TEST_F(Lookup, FollowsTheKeyInAnEditAndTheGridShowsIt)
{
    persons.Open();
    persons.FieldByName(QStringLiteral("ID"))->DisplayLabel = QStringLiteral("Nr");
    db::DataSetModel model(&persons);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Level nimi"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("secondary"));
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("other")));

    // The spy is set up only now, so the signals it holds come from the edit below.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    persons.First();
    persons.Edit();
    persons.FieldByName(QStringLiteral("LEVEL_CODE"))->setValue(QStringLiteral("C"));
    EXPECT_EQ(persons.FieldByName(QStringLiteral("LEVEL_NAME"))->AsString(), QStringLiteral("higher"));
    ASSERT_FALSE(changed.isEmpty());
    // Argument 1 of dataChanged is the bottom-right index. The key edited is column 1, so the
    // reported range has to reach column 2 for the name to be redrawn.
    EXPECT_EQ(changed.last().at(1).value<QModelIndex>().column(), 2) << "the grid repaints the lookup column";
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("higher"));
    // Cancel brings back the key "B  ", and the name follows it without being stored itself.
    persons.Cancel();
    EXPECT_EQ(persons.FieldByName(QStringLiteral("LEVEL_NAME"))->AsString(), QStringLiteral("secondary"));

    persons.Append();
    // A new row has a NULL key, hence no name yet.
    EXPECT_TRUE(persons.FieldByName(QStringLiteral("LEVEL_NAME"))->IsNull());
    persons.FieldByName(QStringLiteral("ID"))->setValue(5);
    persons.FieldByName(QStringLiteral("LEVEL_CODE"))->setValue(QStringLiteral("A"));
    // The appended row stands at position 4, after the four source rows, and shows its name before
    // it is posted.
    EXPECT_EQ(model.data(model.index(4, 2)).toString(), QStringLiteral("basic"));
    persons.Post();
    EXPECT_EQ(persons.FieldByName(QStringLiteral("LEVEL_NAME"))->AsString(), QStringLiteral("basic"));
    // The cancelled edit sent nothing to the source; only the appended row arrived.
    ASSERT_EQ(persons.posted.size(), 1u);

    // The names are read as the lookup list is now.
    levels.First();
    // The first level is "A", the one person 4 refers to. Its new name must show in persons
    // without a refresh there.
    levels.Edit();
    levels.FieldByName(QStringLiteral("NAME"))->setValue(QStringLiteral("primary"));
    levels.Post();
    EXPECT_EQ(persons.valueAt(3, 2).toString(), QStringLiteral("primary"));
    levels.Close();
    EXPECT_TRUE(persons.valueAt(3, 2).isNull()) << "a closed lookup list gives no names";
}

TEST_F(Lookup, SeveralKeysOfOtherNumberTypesFromAListThatOpenOpens)
{
    VectorSet rates;
    rates.Name = QStringLiteral("quRates");
    // The key columns are BigInt and SmallInt while the rows below hold Integer, so keys have to
    // match by value and not by type.
    rates.defs = { { QStringLiteral("YEAR"), FieldType::BigInt },
        { QStringLiteral("KIND"), FieldType::SmallInt }, { QStringLiteral("RATE"), FieldType::Float, 0, 2 } };
    rates.source = { { qint64(2024), short(1), 20.0 }, { qint64(2024), short(2), 9.0 },
        { qint64(2025), short(1), 22.0 } };

    VectorSet rows;
    rows.defs = { { QStringLiteral("Y"), FieldType::Integer }, { QStringLiteral("K"), FieldType::Integer } };
    // Expected in turn: 2024 with 2 gives 9, 2025 with 1 gives 22, 2025 with 2 has no rate, and a
    // key that is partly NULL finds nothing.
    rows.source = { { 2024, 2 }, { 2025, 1 }, { 2025, 2 }, { 2024, QVariant() } };
    // The blank after the semicolon in "Y; K" is not part of the field name.
    rows.AddLookupField(QStringLiteral("RATE"), QStringLiteral("Y; K"), rates, QStringLiteral("YEAR;KIND"),
        QStringLiteral("RATE"), FieldType::String, 10);
    rows.Open();
    // Nothing here opens the rates; opening the rows does so and reads the list to its end.
    EXPECT_TRUE(rates.Active());
    EXPECT_TRUE(rates.FetchedAll());
    EXPECT_EQ(rows.FieldByName(QStringLiteral("RATE"))->DataType(), FieldType::String) << "the type given";
    EXPECT_EQ(names(rows, "RATE"), QStringLiteral("9 22 - -"));
}

TEST_F(Lookup, SortsLocatesAndCopiesInAMemoryTable)
{
    db::MemTable list;
    list.addField(QStringLiteral("CODE"), FieldType::String, 3);
    list.AddLookupField(QStringLiteral("LEVEL_NAME"), QStringLiteral("CODE"), levels, QStringLiteral("CODE"),
        QStringLiteral("NAME"));
    list.CreateDataSet();
    for (const char *code : { "C", "A", "B", "Q" }) {
        list.Append();
        list.FieldByName(QStringLiteral("CODE"))->setValue(QString::fromLatin1(code));
        list.Post();
    }
    EXPECT_EQ(names(list), QStringLiteral("higher basic secondary -"));
    // Sorting goes by the looked-up name, not by the code: codes in descending order would have
    // put "Q", the row without a name, first. A NULL comes last when descending.
    list.setSortFields(QStringLiteral("LEVEL_NAME DESC"));
    EXPECT_EQ(names(list), QStringLiteral("secondary higher basic -"));
    list.setFilter([](db::DataSet &ds) { return !ds.FieldByName(QStringLiteral("LEVEL_NAME"))->IsNull(); });
    list.setFiltered(true);
    // The filter sees lookup values as well, so the row with code "Q" drops out and three of four
    // remain.
    EXPECT_EQ(list.RecordCount(), 3);
    EXPECT_TRUE(list.Locate(QStringLiteral("LEVEL_NAME"), QStringLiteral("basic")));
    EXPECT_EQ(list.FieldByName(QStringLiteral("CODE"))->AsString(), QStringLiteral("A"));

    // Rows copied in keep their own keys; the names are looked up, not copied.
    persons.Open();
    list.CopyFrom(persons);
    // The copied rows have no names, so the filter would hide all of them; it and the sort order
    // are taken off before counting.
    list.setFiltered(false);
    list.setSortFields(QString());
    EXPECT_EQ(list.RecordCount(), 4);
    // The persons do have a LEVEL_NAME with values, so the dashes prove that a lookup field is not
    // filled from a source field of the same name.
    EXPECT_EQ(names(list), QStringLiteral("- - - -")) << "persons have no CODE column";
    list.Last();
    list.Edit();
    list.FieldByName(QStringLiteral("CODE"))->setValue(QStringLiteral("B"));
    list.Post();
    EXPECT_EQ(list.FieldByName(QStringLiteral("LEVEL_NAME"))->AsString(), QStringLiteral("secondary"));
}

TEST_F(Lookup, RefusesWhatCannotWork)
{
    // Returns the error text of a declaration, or an empty string when it was accepted.
    const auto declare = [&](db::DataSet &ds, const char *name, const char *keys, const char *lookupKeys) {
        return dbErrorOf([&] {
            ds.AddLookupField(QString::fromLatin1(name), QString::fromLatin1(keys), levels,
                QString::fromLatin1(lookupKeys), QStringLiteral("NAME"));
        });
    };
    EXPECT_FALSE(declare(persons, "OTHER", "LEVEL_CODE;ID", "CODE").isEmpty()) << "one lookup key per key";
    EXPECT_FALSE(declare(persons, "level_name", "LEVEL_CODE", "CODE").isEmpty()) << "declared twice";
    VectorSet self;
    // A dataset cannot be its own lookup list.
    EXPECT_FALSE(dbErrorOf([&] {
        self.AddLookupField(
            QStringLiteral("SELF"), QStringLiteral("ID"), self, QStringLiteral("ID"), QStringLiteral("NAME"));
    }).isEmpty());

    // Faults that show only at Open leave the dataset closed.
    struct Case {
        const char *name, *keys, *lookupKeys, *result;
    };
    // In turn: a name already used by a column, an unknown key, an unknown lookup key and an
    // unknown result field.
    for (const Case &c : { Case { "ID", "LEVEL_CODE", "CODE", "NAME" }, Case { "N1", "NOPE", "CODE", "NAME" },
             Case { "N2", "LEVEL_CODE", "NOPE", "NAME" }, Case { "N3", "LEVEL_CODE", "CODE", "NOPE" } }) {
        VectorSet s;
        s.defs = persons.defs;
        // Stands outside dbErrorOf on purpose of the check: the declaration itself must pass,
        // since the dataset's columns are known only once it opens.
        s.AddLookupField(QString::fromLatin1(c.name), QString::fromLatin1(c.keys), levels,
            QString::fromLatin1(c.lookupKeys), QString::fromLatin1(c.result));
        EXPECT_FALSE(dbErrorOf([&] { s.Open(); }).isEmpty()) << c.name;
        EXPECT_FALSE(s.Active()) << c.name;
    }

    // Opens without error, so the refused declarations above left nothing behind.
    persons.Open();
    EXPECT_FALSE(declare(persons, "LATE", "LEVEL_CODE", "CODE").isEmpty()) << "only while closed";
    persons.Close();

    // A lookup list that is gone gives NULL to an open dataset and refuses the next Open.
    auto gone = std::make_unique<db::MemTable>();
    gone->addField(QStringLiteral("CODE"), FieldType::String, 3);
    gone->addField(QStringLiteral("NAME"), FieldType::String, 10);
    gone->CreateDataSet();
    gone->Append();
    gone->FieldByName(QStringLiteral("CODE"))->setValue(QStringLiteral("A"));
    gone->FieldByName(QStringLiteral("NAME"))->setValue(QStringLiteral("a"));
    gone->Post();
    VectorSet s;
    s.defs = persons.defs;
    s.source = persons.source;
    s.AddLookupField(QStringLiteral("N"), QStringLiteral("LEVEL_CODE"), *gone, QStringLiteral("CODE"),
        QStringLiteral("NAME"));
    s.Open();
    // Reads every row now, so that row 3 is there both before and after the list goes.
    s.FetchAll();
    EXPECT_EQ(s.valueAt(3, 2).toString(), QStringLiteral("a"));
    gone.reset();
    EXPECT_TRUE(s.valueAt(3, 2).isNull());
    s.Close();
    EXPECT_FALSE(dbErrorOf([&] { s.Open(); }).isEmpty());
}
