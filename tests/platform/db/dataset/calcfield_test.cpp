/*
 * Checks calculated fields, whose values an OnCalcFields handler works out from the other columns
 * of a row. They are declared on a closed set, take their places after the columns and lookups at
 * opening, and are then recomputed as rows are read, edited, cancelled or sorted. With
 * CalcFieldsWhenRead the recomputing waits for the next read. Calc supplies a handler that counts
 * its runs, Sets pairs two kinds of data set with a lookup table, and the label function reads the
 * result on the current row.
 */
#include "platform/db/memtable.h"
#include "vectorset.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using db::FieldType;

namespace
{

// LABEL is NAME, "#" and ID, cut to 8 characters; TWICE is 2 x ID. runs
// counts the handler's runs.
struct Calc {
    // Tests set it back to 0 before the steps they count, since opening a set and starting an edit
    // may run the handler too.
    int runs = 0;
    // Call it before Open, because an open set refuses new calculated fields. The handler keeps a
    // pointer to this object, so the Calc must live as long as the set may still run it.
    void declare(db::DataSet &ds)
    {
        ds.AddCalcField(QStringLiteral("LABEL"), FieldType::String, 8);
        ds.AddCalcField(QStringLiteral("TWICE"), FieldType::Integer);
        ds.OnCalcFields = [this](db::DataSet &d) {
            ++runs;
            const db::Field *id = d.FieldByName(QStringLiteral("ID"));
            // A null ID or NAME adds nothing to the text, so a row with both null gets just "#".
            d.FieldByName(QStringLiteral("LABEL"))
                ->setAsString(
                    d.FieldByName(QStringLiteral("NAME"))->AsString() + QLatin1Char('#') + id->AsString());
            // With a null ID the field is left unwritten and reads as null rather than 0.
            if (!id->IsNull()) d.FieldByName(QStringLiteral("TWICE"))->setAsInteger(2 * id->AsInteger());
        };
    }
};

QString label(const db::DataSet &ds)
{
    return ds.FieldByName(QStringLiteral("LABEL"))->AsString();
}

// A query stand-in and a memory table (which keeps a row id after its
// columns), each with a lookup field before the calculated ones, so that a
// calculated value sharing a cell with a column, a lookup or the row id
// shows.
struct Sets {
    // Declared first and so destroyed last, after the sets whose lookup fields refer to it.
    db::MemTable names;
    VectorSet vector;
    db::MemTable table;
    Sets()
    {
        names.addField(QStringLiteral("ID"), FieldType::Integer);
        names.addField(QStringLiteral("NAME"), FieldType::String, 20);
        names.CreateDataSet();
        // The IDs 1 to 3 are those of the rows in the other two sets, so each lookup finds its
        // name.
        for (int id : { 1, 2, 3 })
            add(names, id, QStringLiteral("n%1").arg(id));
        VectorSet::fill(vector, 3);
        // Just the columns for now: the test adds its lookup and calculated fields before opening
        // the table.
        table.addField(QStringLiteral("ID"), FieldType::Integer);
        table.addField(QStringLiteral("NAME"), FieldType::String, 20);
    }
    // Works on an open set only, and posts each row so that the next Append starts clean.
    static void add(db::DataSet &ds, int id, const QString &name)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("ID"))->setAsInteger(id);
        ds.FieldByName(QStringLiteral("NAME"))->setAsString(name);
        ds.Post();
    }
};

} // namespace

TEST(CalcField, StandsAfterTheLookupsAndFollowsEachRowAsItIsReadScrolledAndShown)
{
    for (bool memTable : { false, true }) {
        SCOPED_TRACE(memTable ? "memory table" : "query stand-in");
        Sets sets;
        // The cast brings both branches to DataSet, so that the rest of the loop is the same for
        // either kind.
        db::DataSet &ds = memTable ? static_cast<db::DataSet &>(sets.table) : sets.vector;
        // Added before the calculated fields, although the order expected below is by kind:
        // columns, lookups, calculated.
        ds.AddLookupField(QStringLiteral("SHORT"), QStringLiteral("ID"), sets.names, QStringLiteral("ID"),
            QStringLiteral("NAME"));
        Calc calc;
        calc.declare(ds);
        ds.Open();
        if (memTable) {
            for (int id : { 1, 2, 3 })
                Sets::add(ds, id, QStringLiteral("row %1").arg(id));
            ds.First();
        }

        // ID 0, NAME 1, SHORT 2, LABEL 3 and TWICE 4; the valueAt calls below use these numbers.
        ASSERT_EQ(ds.FieldCount(), 5);
        const db::Field *lab = ds.FieldByName(QStringLiteral("label"));
        EXPECT_EQ(lab->Index(), 3);
        EXPECT_TRUE(lab->IsCalculated());
        EXPECT_FALSE(lab->IsLookup());
        EXPECT_TRUE(lab->ReadOnly);
        EXPECT_FALSE(ds.FieldByName(QStringLiteral("SHORT"))->IsCalculated());
        EXPECT_EQ(lab->Size(), 8);

        EXPECT_EQ(label(ds), QStringLiteral("row 1#1"));
        // The lookup and the plain column are read after the calculated field, to show that
        // writing it did not overwrite their cells.
        EXPECT_EQ(ds.FieldByName(QStringLiteral("SHORT"))->AsString(), QStringLiteral("n1"));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 1);
        ds.Next();
        EXPECT_EQ(label(ds), QStringLiteral("row 2#2"));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("TWICE"))->AsInteger(), 4);
        // A grid reads rows fetched but never scrolled to.
        ds.FetchAll();
        // Row 2 is the third row, read while the set still stands on the second.
        EXPECT_EQ(ds.valueAt(2, 3).toString(), QStringLiteral("row 3#3"));
        EXPECT_EQ(ds.valueAt(0, 4).toInt(), 2);
        EXPECT_EQ(ds.textAt(2, 4), QStringLiteral("6"));
        // A calculated value can be searched for like a stored one.
        EXPECT_TRUE(ds.Locate(QStringLiteral("LABEL"), QStringLiteral("row 3#3")));
        EXPECT_EQ(ds.RecNo(), 2);
        if (memTable) {
            // Sorting reverses the rows to 3, 2, 1; a label kept by position instead of by row
            // would still say "row 1#1".
            sets.table.setSortFields(QStringLiteral("ID DESC"));
            ds.First();
            EXPECT_EQ(label(ds), QStringLiteral("row 3#3")) << "re-sorted rows are worked out again";
            EXPECT_EQ(ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
        }
        ds.Refresh();
        // The grid's way of reading and the field's must agree after the refresh. The check that
        // follows keeps two empty texts from passing as agreement.
        EXPECT_EQ(ds.valueAt(ds.RecNo(), 3).toString(), label(ds));
        EXPECT_FALSE(label(ds).isEmpty());
    }
}

TEST(CalcField, AnEditWorksThemOutAgainWithoutCountingAsAChangeAndCancelRestores)
{
    VectorSet ds;
    VectorSet::fill(ds, 2);
    Calc calc;
    calc.declare(ds);
    int nameChanges = 0;
    QString seenInOnChange;
    ds.Open();
    db::Field *name = ds.FieldByName(QStringLiteral("NAME"));
    // Reads LABEL inside the event, which shows whether the recalculation comes before or after
    // OnChange.
    name->OnChange = [&](db::Field &) {
        ++nameChanges;
        seenInOnChange = label(ds);
    };

    ds.Edit();
    EXPECT_EQ(label(ds), QStringLiteral("row 1#1"));
    // Starting the edit may recalculate, but that does not make the row a changed one.
    EXPECT_FALSE(ds.Modified());
    // Counting starts here, leaving out the runs made by opening the set and starting the edit.
    calc.runs = 0;
    name->setAsString(QStringLiteral("x"));
    EXPECT_EQ(calc.runs, 1) << "one change, one run: writing the results changes nothing more";
    EXPECT_EQ(nameChanges, 1);
    EXPECT_EQ(seenInOnChange, QStringLiteral("x#1")) << "OnChange sees the worked-out values";
    EXPECT_EQ(ds.valueAt(0, 2).toString(), QStringLiteral("x#1")) << "a grid shows the edit";
    ds.FieldByName(QStringLiteral("ID"))->setAsInteger(7);
    // The change to ID alone brings TWICE to 2 x 7 = 14.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TWICE"))->AsInteger(), 14);
    ds.Cancel();
    // Cancel puts back NAME and ID, and the calculated fields return with them.
    EXPECT_EQ(label(ds), QStringLiteral("row 1#1"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TWICE"))->AsInteger(), 2);

    // A new row starts from its defaults and follows what is typed.
    ds.Append();
    // NAME and ID are both null here, so what remains is the separator.
    EXPECT_EQ(label(ds), QStringLiteral("#"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("TWICE"))->IsNull());
    EXPECT_FALSE(ds.Modified());
    ds.FieldByName(QStringLiteral("ID"))->setAsInteger(3);
    name->setAsString(QStringLiteral("new"));
    ds.Post();
    EXPECT_EQ(label(ds), QStringLiteral("new#3"));
    // The two rows of the fill are 0 and 1, so the appended one is 2.
    EXPECT_EQ(ds.RecNo(), 2);
    ASSERT_EQ(ds.posted.size(), 1u);
    // What reaches the store carries the typed NAME in its own cell, not the label.
    EXPECT_EQ(ds.posted[0][1].toString(), QStringLiteral("new"));
}

TEST(CalcField, WorkedOutWhenReadAnEditsChangesWaitForTheRead)
{
    VectorSet ds;
    VectorSet::fill(ds, 2);
    Calc calc;
    calc.declare(ds);
    // Set before the set is opened; from here on a change merely marks the results as out of date.
    ds.CalcFieldsWhenRead = true;
    ds.Open();
    db::Field *name = ds.FieldByName(QStringLiteral("NAME"));
    db::Field *id = ds.FieldByName(QStringLiteral("ID"));

    ds.Edit();
    // Three changes follow without a read between them, and together they must cost a single run.
    calc.runs = 0;
    name->setAsString(QStringLiteral("x"));
    id->setAsInteger(7);
    name->setAsString(QStringLiteral("y"));
    EXPECT_EQ(calc.runs, 0) << "nothing read them yet";
    EXPECT_EQ(label(ds), QStringLiteral("y#7")) << "a read works them out from the row as it stands";
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TWICE"))->AsInteger(), 14);
    EXPECT_EQ(ds.valueAt(0, 3).toInt(), 14) << "a grid's read too";
    EXPECT_EQ(calc.runs, 1) << "once for the changes before";
    // The earlier results are out of date again, and this time the grid's read is the first to
    // notice.
    id->setAsInteger(8);
    EXPECT_EQ(ds.valueAt(0, 2).toString(), QStringLiteral("y#8"));
    ds.Post();
    EXPECT_EQ(label(ds), QStringLiteral("y#8"));
    // 2 x 8 = 16, from the last ID typed before the Post.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TWICE"))->AsInteger(), 16);

    // A change left unread is not carried into the next edit or a new row.
    ds.Next();
    ds.Edit();
    // Changed and cancelled without a read in between; 5 must not show in the label afterwards.
    id->setAsInteger(5);
    ds.Cancel();
    EXPECT_EQ(label(ds), QStringLiteral("row 2#2"));
    ds.Append();
    EXPECT_EQ(label(ds), QStringLiteral("#"));
    // Posted with this change still unread, so TWICE has to be worked out from the stored row: 2 x
    // 4 = 8.
    id->setAsInteger(4);
    ds.Post();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TWICE"))->AsInteger(), 8);
    ds.Edit();
    // NAME was left null, which gives an empty text before the separator.
    EXPECT_EQ(label(ds), QStringLiteral("#4"));
    ds.Cancel();
}

TEST(CalcField, OnlyTheHandlerSetsThemAndItSetsNothingElse)
{
    VectorSet ds;
    VectorSet::fill(ds, 1);
    // Eleven characters, for a field that holds eight.
    ds.source[0][1] = QStringLiteral("a long name");
    ds.AddCalcField(QStringLiteral("LABEL"), FieldType::String, 8);
    ds.AddCalcField(QStringLiteral("DAY"), FieldType::Date);
    QString refused;
    ds.OnCalcFields = [&](db::DataSet &d) {
        EXPECT_TRUE(d.Calculating());
        d.FieldByName(QStringLiteral("LABEL"))->setValue(d.FieldByName(QStringLiteral("NAME"))->Value());
        // Given as text; the field converts it to a date.
        d.FieldByName(QStringLiteral("DAY"))->setValue(QStringLiteral("2024-03-01"));
        // The error is caught inside the handler, so the calculation finishes and the opening
        // succeeds in spite of the refused write.
        refused = userErrorOf([&] { d.FieldByName(QStringLiteral("ID"))->setAsInteger(9); });
    };
    ds.Open();
    // True while the handler runs, as checked inside it, and false again afterwards.
    EXPECT_FALSE(ds.Calculating());
    EXPECT_EQ(label(ds), QStringLiteral("a long n")) << "cut to the field's size";
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DAY"))->AsDate(), QDate(2024, 3, 1));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 1);
    EXPECT_EQ(refused, QStringLiteral("Välja \"ID\" ei saa arvutatud väljade arvutamise ajal muuta"));

    ds.Edit();
    // The field is closed to ordinary writes even during an edit, and the refused write leaves the
    // row unmodified.
    EXPECT_EQ(userErrorOf([&] { ds.FieldByName(QStringLiteral("LABEL"))->setAsString(QStringLiteral("x")); }),
        QStringLiteral("Välja \"Label\" ei saa muuta"))
        << "named by the caption made from its name";
    EXPECT_EQ(label(ds), QStringLiteral("a long n"));
    EXPECT_FALSE(ds.Modified());
    ds.Cancel();

    // Opened again, a column that now has a calculated field's name is
    // refused as at the first opening; with its own name back it opens.
    ds.Close();
    // Lower case on purpose: "day" clashes with DAY because names are compared without case.
    ds.defs[1].name = QStringLiteral("day");
    EXPECT_EQ(dbErrorOf([&] { ds.Open(); }),
        QStringLiteral("quTest: Calculated field 'DAY' has the name of another field"));
    ds.defs[1].name = QStringLiteral("NAME");
    ds.Open();
    EXPECT_EQ(label(ds), QStringLiteral("a long n"));

    // Declared while closed, with a name of its own.
    EXPECT_FALSE(dbErrorOf([&] { ds.AddCalcField(QStringLiteral("MORE"), FieldType::Float); }).isEmpty());
    ds.Close();
    // Closed now, but a calculated field called LABEL is already declared, and case does not set
    // them apart.
    EXPECT_FALSE(dbErrorOf([&] { ds.AddCalcField(QStringLiteral("label"), FieldType::Float); }).isEmpty());
    // A clash with a column passes at this point and is found by Open, where calculated fields and
    // columns meet.
    ds.AddCalcField(QStringLiteral("NAME"), FieldType::String, 5);
    EXPECT_EQ(dbErrorOf([&] { ds.Open(); }),
        QStringLiteral("quTest: Calculated field 'NAME' has the name of another field"));
    // An opening that fails leaves the set closed.
    EXPECT_FALSE(ds.Active());
}
