/*
 * Fixes the behaviour of db::DataSet, seen through VectorSet, a set that serves rows from memory
 * and records what is fetched, posted and deleted. The tests go from fetching and navigation to
 * fields, searching, editing, observers and master-detail links. Rows are numbered from 0 and
 * fetched on demand, so RecordCount grows as the set is read. An edit works on the current row
 * until Post stores it or Cancel drops it; a move away settles it as well. EventLog collects event
 * names in order, and its take returns and empties the list.
 */
#include "vectorset.h"

#include <gtest/gtest.h>

using db::DataEvent;
using db::DataSetState;

namespace
{

// The filled sets number their IDs from 1, so row 0 has ID 1 until a test changes it.
int currentId(VectorSet &s)
{
    return s.FieldByName(QStringLiteral("ID"))->AsInteger();
}

} // namespace

TEST(DataSetFetch, RowsComeOnDemandAndRecordCountIsWhatWasFetched)
{
    VectorSet s;
    VectorSet::fill(s, 5);
    s.Open();
    // Opening fetches one row, which is enough to stand on and to know that the set is not empty.
    EXPECT_EQ(s.fetches, 1);
    EXPECT_EQ(s.RecordCount(), 1);
    EXPECT_FALSE(s.Eof());
    EXPECT_FALSE(s.IsEmpty());
    s.Next();
    s.Next();
    // One fetch for the opening and one for each Next.
    EXPECT_EQ(s.fetches, 3);
    EXPECT_EQ(s.RecordCount(), 3);
    EXPECT_EQ(currentId(s), 3);
    s.Last();
    // Last has to read to the end, which makes RecordCount the true total.
    EXPECT_EQ(s.fetches, 5);
    EXPECT_EQ(s.RecordCount(), 5);
    EXPECT_TRUE(s.FetchedAll());
    EXPECT_EQ(currentId(s), 5);
    s.Close();
    // A closed set lists no fields, yet the Field objects live on, as the reopening test shows.
    EXPECT_EQ(s.FieldCount(), 0);
    EXPECT_EQ(s.RecordCount(), 0);
}

// Eof and Bof tell how the last move ended, not merely where the set stands, so the same row can
// be read with either flag set or clear.
TEST(DataSetNavigation, EofAndBofFollowTheVclRules)
{
    VectorSet empty;
    VectorSet::fill(empty, 0);
    empty.Open();
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.IsEmpty());
    // There is no row to number, and -1 says so.
    EXPECT_EQ(empty.RecNo(), -1);
    // Moving on an empty set is allowed, and its fields then read as null.
    empty.Next();
    EXPECT_TRUE(empty.FieldByName(QStringLiteral("ID"))->IsNull());

    VectorSet s;
    VectorSet::fill(s, 3);
    s.Open();
    EXPECT_TRUE(s.Bof());
    EXPECT_FALSE(s.Eof());
    s.Next();
    EXPECT_FALSE(s.Bof());
    s.Last();
    // Last sets Eof at once, while standing on the last row.
    EXPECT_TRUE(s.Eof());
    s.First();
    EXPECT_TRUE(s.Bof());
    EXPECT_FALSE(s.Eof());

    // Next on the last row sets Eof and stays there; Prior on the first sets Bof.
    s.setRecNo(2);
    EXPECT_FALSE(s.Eof());
    s.Next();
    EXPECT_TRUE(s.Eof());
    EXPECT_EQ(currentId(s), 3);
    s.Prior();
    EXPECT_FALSE(s.Eof());
    EXPECT_EQ(currentId(s), 2);
    // The first Prior goes from row 1 to row 0; the second has nowhere to go and sets Bof.
    s.Prior();
    s.Prior();
    EXPECT_TRUE(s.Bof());
    EXPECT_EQ(currentId(s), 1);

    // The classic loop visits every row once.
    QList<int> seen;
    // Eof comes from the Next that finds no further row, so the last row is still handled inside
    // the loop.
    for (s.First(); !s.Eof(); s.Next())
        seen << currentId(s);
    EXPECT_EQ(seen, QList<int>({ 1, 2, 3 }));

    s.MoveBy(-10);
    EXPECT_TRUE(s.Bof());
    EXPECT_EQ(s.RecNo(), 0);
    // From row 0 a move by 10 stops at row 2, the last, and counts as running past the end.
    s.MoveBy(10);
    EXPECT_TRUE(s.Eof());
    EXPECT_EQ(s.RecNo(), 2);
    s.setRecNo(99); // clamped, as a query does
    EXPECT_EQ(s.RecNo(), 2);
}

TEST(DataSetNavigation, ScrollEventsFireAroundMoves)
{
    EventLog log;
    VectorSet s;
    VectorSet::fill(s, 2);
    log.attach(s);
    s.Open();
    // Opening reports an AfterScroll for the first row, with no BeforeScroll since no row was
    // left.
    EXPECT_EQ(log.take(), QStringLiteral("BeforeOpen AfterOpen AfterScroll"));
    s.Next();
    EXPECT_EQ(log.take(), QStringLiteral("BeforeScroll AfterScroll"));
    s.Last();
    s.Next(); // already at the end: no move
    // The first pair belongs to Last. The Next after it announces a move that does not happen, so
    // its AfterScroll is missing.
    EXPECT_EQ(log.take(), QStringLiteral("BeforeScroll AfterScroll BeforeScroll"));
    s.Close();
    EXPECT_EQ(log.take(), QStringLiteral("BeforeClose AfterClose"));
}

TEST(DataSetErrors, ClosedSetsAndUnknownFieldsNameTheDataSet)
{
    VectorSet s;
    VectorSet::fill(s, 1);
    // The message begins with the set's name, quTest, which tells the reader which of many sets
    // was closed.
    EXPECT_EQ(dbErrorOf([&] { s.First(); }), QStringLiteral("quTest: Dataset not open"));
    EXPECT_EQ(dbErrorOf([&] { s.Edit(); }), QStringLiteral("quTest: Dataset not open"));
    s.Open();
    EXPECT_EQ(dbErrorOf([&] { s.FieldByName(QStringLiteral("NOPE")); }),
        QStringLiteral("quTest: Field 'NOPE' not found"));
    // Firebird upper-cases names; code writes them as it likes.
    EXPECT_EQ(s.FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("row 1"));
    // FindField answers an unknown name with a null pointer, where FieldByName throws.
    EXPECT_EQ(s.FindField(QStringLiteral("nope")), nullptr);
    // The name as the set keys it, and with blanks around it, find the same field.
    ASSERT_NE(s.FindField(QStringLiteral("NAME")), nullptr);
    EXPECT_EQ(s.FindField(QStringLiteral(" NAME\t")), s.FindField(QStringLiteral("NAME")));
    EXPECT_EQ(s.FindField(QStringLiteral("Name ")), s.FindField(QStringLiteral("NAME")));
    s.Close();
    // On a closed set the complaint is that it is not open, not that the field is unknown.
    EXPECT_NE(
        dbErrorOf([&] { s.FieldByName(QStringLiteral("ID")); }).indexOf(QStringLiteral("not open")), -1);
}

// Code may hold a Field pointer and set its label once: closing, refreshing and reopening keep the
// object as long as the column name returns.
TEST(DataSetFields, PointersAndPresentationSurviveReopenAndRefresh)
{
    VectorSet s;
    VectorSet::fill(s, 4);
    s.Open();
    db::Field *name = s.FieldByName(QStringLiteral("NAME"));
    name->DisplayLabel = QStringLiteral("Nimi");
    s.setRecNo(2);
    s.Refresh();
    // Refresh stays on the row it was on.
    EXPECT_EQ(s.RecNo(), 2);
    EXPECT_EQ(s.FieldByName(QStringLiteral("NAME")), name);
    EXPECT_EQ(name->AsString(), QStringLiteral("row 3"));
    s.Close();
    s.Open();
    EXPECT_EQ(s.FieldByName(QStringLiteral("NAME")), name);
    EXPECT_EQ(name->DisplayLabel, QStringLiteral("Nimi"));

    // The same columns with another width: the field takes the new one.
    db::Field *id = s.FieldByName(QStringLiteral("ID"));
    s.Close();
    s.defs[1].size = 40;
    s.Open();
    EXPECT_EQ(s.FieldByName(QStringLiteral("NAME")), name);
    EXPECT_EQ(name->Size(), 40);
    // The columns in another order: each name finds its own field at its
    // new place, also after a further opening in that order.
    for (int round = 0; round < 2; ++round) {
        // The first round opens with the columns in a new order, the second opens with that order
        // unchanged.
        s.Close();
        if (round == 0) {
            // The definitions and the cells of each row are swapped together, otherwise NAME would
            // read the ID values.
            std::swap(s.defs[0], s.defs[1]);
            for (db::Row &row : s.source)
                std::swap(row[0], row[1]);
        }
        s.Open();
        EXPECT_EQ(s.FindField(QStringLiteral("NAME")), name);
        EXPECT_EQ(s.FindField(QStringLiteral("id")), id);
        EXPECT_EQ(name->Index(), 0);
        EXPECT_EQ(id->Index(), 1);
        // Access by number follows the new order, while the pointers held from before still follow
        // their names.
        EXPECT_EQ(s.Fields(0), name);
        EXPECT_EQ(id->AsInteger(), 1);
    }
}

TEST(DataSetLocate, SeveralFieldsCaseAndPartialKey)
{
    VectorSet s;
    s.defs = { { QStringLiteral("CODE"), db::FieldType::String, 10 },
        { QStringLiteral("YEAR"), db::FieldType::Integer } };
    // Two rows share the code, so a search for "Aken" in 2024 is decided by the year.
    s.source = { { QStringLiteral("Aken"), 2023 }, { QStringLiteral("Aken"), 2024 },
        { QStringLiteral("Uks"), 2024 } };
    s.Open();
    // Just the first row is here yet; the search below has to fetch further to find its match.
    EXPECT_EQ(s.RecordCount(), 1);
    // The year is given as text and still matches the integer column.
    EXPECT_TRUE(s.Locate(QStringLiteral("CODE;YEAR"), { QStringLiteral("Aken"), QStringLiteral("2024") }));
    EXPECT_EQ(s.RecNo(), 1);
    EXPECT_FALSE(s.Locate(QStringLiteral("CODE"), QVariant(QStringLiteral("uks"))));
    EXPECT_EQ(s.RecNo(), 1) << "a failed search does not move";
    // The last two arguments ignore case and accept a partial key; "uk" needs both to match "Uks".
    EXPECT_TRUE(s.Locate(QStringLiteral("code"), QVariantList { QStringLiteral("uk") }, true, true));
    EXPECT_EQ(s.RecNo(), 2);
    // "Ak" begins "Aken", but without the partial key the whole value must match.
    EXPECT_FALSE(s.Locate(QStringLiteral("CODE"), QVariantList { QStringLiteral("Ak") }, false, false));
    // Two fields with one value is an error, not a search that finds nothing.
    EXPECT_NE(
        dbErrorOf([&] { s.Locate(QStringLiteral("CODE;YEAR"), QVariantList { QStringLiteral("Aken") }); }),
        QString());
    // Text that is no number cannot be compared with an integer column, and the error names that
    // column.
    EXPECT_NE(dbErrorOf([&] {
        s.Locate(QStringLiteral("YEAR"), QVariantList { QStringLiteral("abc") });
    }).indexOf(QStringLiteral("YEAR")),
        -1);
}

TEST(DataSetEdit, InsertAppendEditDeleteWithEventsInOrder)
{
    EventLog log; // outlives the set, which closes on destruction
    VectorSet s;
    VectorSet::fill(s, 3);
    s.Open();
    s.Next(); // on row 2
    log.attach(s);
    // Runs inside Insert and Append, before their After events, and may fill in defaults.
    s.OnNewRecord = [&](db::DataSet &ds) {
        log.seen << QStringLiteral("OnNewRecord");
        ds.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("uus"));
    };

    // The new row goes in front of the current one, so it takes position 1 and pushes row 2 down.
    s.Insert();
    EXPECT_EQ(log.take(), QStringLiteral("BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll"));
    EXPECT_EQ(s.State(), DataSetState::Insert);
    EXPECT_FALSE(s.Modified()) << "defaults of OnNewRecord are not the user's changes";
    // Two of the three rows have been fetched; the third is still waiting.
    EXPECT_EQ(s.RecordCount(), 2) << "the new row is not counted before Post";
    s.FieldByName(QStringLiteral("ID"))->setAsInteger(10);
    s.Post();
    EXPECT_EQ(log.take(), QStringLiteral("BeforePost AfterPost"));
    EXPECT_EQ(s.RecNo(), 1);
    EXPECT_EQ(currentId(s), 10);

    // Row 3 was unfetched at the Insert. The order 1, 10, 2, 3, 20 below shows that the appended
    // row still ends up behind it.
    s.Append();
    s.FieldByName(QStringLiteral("ID"))->setAsInteger(20);
    s.Post();
    log.take();
    s.Last();
    EXPECT_EQ(currentId(s), 20);
    s.First();
    QList<int> ids;
    for (; !s.Eof(); s.Next())
        ids << currentId(s);
    EXPECT_EQ(ids, QList<int>({ 1, 10, 2, 3, 20 }));
    log.take();

    // In that order position 2 holds the row with ID 2.
    s.setRecNo(2);
    s.Edit();
    s.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("muudetud"));
    s.Cancel();
    EXPECT_EQ(
        log.take(), QStringLiteral("BeforeScroll AfterScroll BeforeEdit AfterEdit BeforeCancel AfterCancel"));
    EXPECT_EQ(s.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("row 2"));

    // The set moves on to the row that followed the deleted one, which is why scroll events are
    // mixed in.
    s.Delete();
    EXPECT_EQ(log.take(), QStringLiteral("BeforeDelete BeforeScroll AfterDelete AfterScroll"));
    EXPECT_EQ(currentId(s), 3);
    ASSERT_EQ(s.deleted.size(), 1u);
    // The store is handed the row as it was before the deletion.
    EXPECT_EQ(s.deleted[0][0].toInt(), 2);
    EXPECT_EQ(s.RecordCount(), 4);
}

// A value the caller wrote to the database by a statement of its own is
// kept in the current row as it stands there: not an edit, not a post, and
// the row's views hear of it; a row being edited, a set without a current
// row and a field outside the rows refuse it.
TEST(DataSetEdit, AWrittenValueIsKeptWithoutAnEditOrAPost)
{
    EventLog log;
    VectorSet s;
    VectorSet::fill(s, 3);
    // Depends on ID, so it shows whether the stored value also leads to a recalculation.
    s.AddCalcField(QStringLiteral("KAHEKORDNE"), db::FieldType::Integer);
    s.OnCalcFields = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("KAHEKORDNE"))
            ->setAsInteger(2 * ds.FieldByName(QStringLiteral("ID"))->AsInteger());
    };
    s.Open();
    s.Next();
    log.attach(s);
    int changed = 0;
    // Counts just the changes reported for row 1, the current one.
    const int observer = s.addObserver([&](DataEvent e, int row) {
        if (e == DataEvent::RowChanged && row == 1) ++changed;
    });
    s.StoreWrittenValue(QStringLiteral("ID"), 7);
    // Removed before the moves that follow, so the count covers the one call.
    s.removeObserver(observer);
    EXPECT_EQ(currentId(s), 7);
    EXPECT_EQ(s.FieldByName(QStringLiteral("KAHEKORDNE"))->AsInteger(), 14);
    EXPECT_EQ(s.State(), DataSetState::Browse);
    EXPECT_FALSE(s.Modified());
    EXPECT_TRUE(s.posted.empty());
    // The log is empty: no edit, post or scroll event was raised.
    EXPECT_EQ(log.take(), QString());
    EXPECT_EQ(changed, 1);
    s.First();
    s.Next();
    EXPECT_EQ(currentId(s), 7) << "the row keeps it when scrolled back to";

    // A calculated field has no stored cell that could keep the value.
    EXPECT_THROW(s.StoreWrittenValue(QStringLiteral("KAHEKORDNE"), 1), db::DbError);
    s.Edit();
    // During an edit the value would compete with what is being typed, so it is refused until the
    // edit ends.
    EXPECT_THROW(s.StoreWrittenValue(QStringLiteral("ID"), 8), db::DbError);
    s.Cancel();
    VectorSet empty;
    VectorSet::fill(empty, 0);
    empty.Open();
    EXPECT_THROW(empty.StoreWrittenValue(QStringLiteral("ID"), 1), db::DbError);
}

TEST(DataSetEdit, EditOnAnEmptySetInsertsAndDeleteOfAnInsertCancels)
{
    VectorSet s;
    VectorSet::fill(s, 0);
    s.Open();
    // With no row to edit, Edit starts a new one.
    s.Edit();
    EXPECT_EQ(s.State(), DataSetState::Insert);
    // The row was never stored, so deleting it amounts to a cancel, and nothing is left.
    s.Delete();
    EXPECT_EQ(s.State(), DataSetState::Browse);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_NE(dbErrorOf([&] { s.Delete(); }).indexOf(QStringLiteral("empty dataset")), -1);
}

TEST(DataSetEdit, RefusedPostOrDeleteLeavesEverythingAsItWas)
{
    VectorSet s;
    VectorSet::fill(s, 3);
    s.Open();
    // With the rows fetched, a change in RecordCount can come only from the posts below.
    s.FetchAll();

    // A refused insert: still inserting, the typed values kept, no row stored.
    s.refusePost = true;
    s.Insert();
    s.FieldByName(QStringLiteral("ID"))->setAsInteger(99);
    EXPECT_EQ(dbErrorOf([&] { s.Post(); }), QStringLiteral("refused by the server"));
    EXPECT_EQ(s.State(), DataSetState::Insert);
    EXPECT_EQ(s.FieldByName(QStringLiteral("ID"))->AsInteger(), 99);
    EXPECT_EQ(s.RecordCount(), 3);
    s.refusePost = false;
    // The same insert goes through without retyping: the refused Post kept its values.
    s.Post();
    EXPECT_EQ(s.RecordCount(), 4);
    ASSERT_EQ(s.posted.size(), 1u);
    EXPECT_EQ(s.posted[0][0].toInt(), 99);

    // A refused edit: the buffered row keeps its old value.
    s.refusePost = true;
    // The current row is the one just inserted, with ID 99 and no NAME.
    s.Edit();
    s.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("uus"));
    EXPECT_NE(dbErrorOf([&] { s.Post(); }), QString());
    EXPECT_EQ(s.State(), DataSetState::Edit);
    EXPECT_EQ(s.valueAt(s.RecNo(), 1).toString(), QStringLiteral("uus")) << "the grid still shows the edit";
    s.Cancel();
    // The old value is back, and that value was null.
    EXPECT_TRUE(s.FieldByName(QStringLiteral("NAME"))->IsNull());

    // BeforePost that aborts: the abort reaches the caller, nothing is stored.
    s.refusePost = false;
    // Abort is an exception type of its own; it must reach the caller as such and not turned into
    // another error.
    s.BeforePost = [](db::DataSet &) { throw db::Abort(); };
    s.Edit();
    s.FieldByName(QStringLiteral("ID"))->setAsInteger(5);
    EXPECT_THROW(s.Post(), db::Abort);
    EXPECT_EQ(s.State(), DataSetState::Edit);
    s.Cancel();
    s.BeforePost = nullptr;

    s.refuseDelete = true;
    // Count, position and key are noted first, to be compared after the refused Delete.
    const int count = s.RecordCount();
    const int at = s.RecNo();
    const QVariant id = s.FieldByName(QStringLiteral("ID"))->Value();
    EXPECT_EQ(dbErrorOf([&] { s.Delete(); }), QStringLiteral("foreign key"));
    EXPECT_EQ(s.RecordCount(), count);
    EXPECT_EQ(s.RecNo(), at);
    EXPECT_EQ(s.FieldByName(QStringLiteral("ID"))->Value(), id);
}

TEST(DataSetEdit, RulesRefuseWritesWithNamedErrors)
{
    VectorSet s;
    VectorSet::fill(s, 2);
    s.defs[1].required = true;
    s.Open();
    db::Field *id = s.FieldByName(QStringLiteral("ID"));
    db::Field *name = s.FieldByName(QStringLiteral("NAME"));

    // In browse state a field cannot be written; the message has to name the set, the reason and
    // the field.
    const QString browse = dbErrorOf([&] { id->setAsInteger(3); });
    EXPECT_TRUE(browse.contains(QStringLiteral("quTest"))
        && browse.contains(QStringLiteral("Dataset not in edit or insert mode"))
        && browse.contains(QStringLiteral("ID")))
        << browse.toStdString();

    s.Append();
    id->setAsInteger(3);
    name->DisplayLabel = QStringLiteral("Nimetus");
    // The required NAME is still null. The same failure carries two texts, a technical one and one
    // in Estonian for the user, and both use the display label.
    EXPECT_EQ(dbErrorOf([&] { s.Post(); }), QStringLiteral("quTest: Field 'Nimetus' must have a value"));
    EXPECT_EQ(userErrorOf([&] { s.Post(); }), QStringLiteral("Väli \"Nimetus\" peab olema täidetud"));
    EXPECT_EQ(s.State(), DataSetState::Insert);
    s.Cancel();

    // A read-only field is refused even though the set is in edit state.
    id->ReadOnly = true;
    s.Edit();
    EXPECT_EQ(
        dbErrorOf([&] { id->setAsInteger(7); }), QStringLiteral("quTest: Field 'ID' cannot be modified"));
    id->DisplayLabel = QStringLiteral("Kood");
    EXPECT_EQ(userErrorOf([&] { id->setAsInteger(7); }), QStringLiteral("Välja \"Kood\" ei saa muuta"));
    // Without a label of its own the field goes by its name again.
    id->DisplayLabel.clear();
    s.Cancel();
    id->ReadOnly = false;

    // A read-only set refuses before its state changes, which is why it is still browsing at the
    // end.
    s.ReadOnly = true;
    EXPECT_NE(dbErrorOf([&] { s.Edit(); }).indexOf(QStringLiteral("read-only")), -1);
    EXPECT_NE(dbErrorOf([&] { s.Append(); }).indexOf(QStringLiteral("read-only")), -1);
    EXPECT_NE(dbErrorOf([&] { s.Delete(); }).indexOf(QStringLiteral("read-only")), -1);
    EXPECT_EQ(s.State(), DataSetState::Browse);
}

TEST(DataSetEdit, ValidateRefusesAndChangeFollows)
{
    VectorSet s;
    VectorSet::fill(s, 1);
    s.Open();
    db::Field *id = s.FieldByName(QStringLiteral("ID"));
    QStringList seen;
    // The field already reads as the new value here, so the handler can judge it; throwing puts
    // the former value back.
    id->OnValidate = [&](db::Field &f) {
        seen << QStringLiteral("validate %1").arg(f.AsInteger());
        if (f.AsInteger() < 0) throw db::DbError(QStringLiteral("negative"));
    };
    id->OnChange = [&](db::Field &f) { seen << QStringLiteral("change %1").arg(f.AsInteger()); };
    s.Edit();
    id->setAsInteger(5);
    EXPECT_EQ(dbErrorOf([&] { id->setAsInteger(-1); }), QStringLiteral("negative"));
    // Still the 5 accepted before, not the refused -1.
    EXPECT_EQ(id->AsInteger(), 5);
    // There is no "change -1": OnChange follows only a value that passed validation.
    EXPECT_EQ(seen,
        QStringList(
            { QStringLiteral("validate 5"), QStringLiteral("change 5"), QStringLiteral("validate -1") }));
}

TEST(DataSetEdit, MovingAwayPostsChangesAndDropsAnUntouchedNewRow)
{
    VectorSet s;
    VectorSet::fill(s, 2);
    s.Open();
    s.Edit();
    s.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("muudetud"));
    // A move during a changed edit posts it first. Had the post been refused, the move could not
    // have finished with the row stored.
    s.Next();
    EXPECT_EQ(s.State(), DataSetState::Browse);
    EXPECT_EQ(s.posted.size(), 1u);
    EXPECT_EQ(s.valueAt(0, 1).toString(), QStringLiteral("muudetud"));

    s.Append();
    // The appended row was not touched, so moving away drops it: still one post and two rows.
    s.First();
    EXPECT_EQ(s.posted.size(), 1u);
    EXPECT_EQ(s.RecordCount(), 2);
}

TEST(DataSetObservers, EventsAndDisableControls)
{
    VectorSet s;
    VectorSet::fill(s, 3);
    std::vector<std::pair<DataEvent, int>> events;
    const int h = s.addObserver([&](DataEvent e, int row) { events.emplace_back(e, row); });
    s.Open();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().first, DataEvent::Opened);
    events.clear();
    s.Next();
    // Row 1 had to be fetched, so its arrival is reported before the move onto it.
    EXPECT_EQ(events,
        (std::vector<std::pair<DataEvent, int>> {
            { DataEvent::RowsAppended, 1 }, { DataEvent::Scrolled, 1 } }));
    events.clear();

    // The calls nest: two to disable need two to enable, and the first EnableControls below
    // releases nothing.
    s.DisableControls();
    s.DisableControls();
    s.Last();
    s.First();
    s.EnableControls();
    EXPECT_TRUE(events.empty());
    s.EnableControls();
    // The fetches and moves made meanwhile are not replayed; a single Reset tells views to read
    // afresh.
    EXPECT_EQ(events, (std::vector<std::pair<DataEvent, int>> { { DataEvent::Reset, 0 } }));
    s.EnableControls(); // one too many does nothing
    EXPECT_EQ(events.size(), 1u);
    events.clear();

    s.removeObserver(h);
    s.Next();
    EXPECT_TRUE(events.empty());
}

// An observer told of an event may remove itself or another: one removed
// is not told again, not even of the event under way.
TEST(DataSetObservers, AnObserverMayRemoveItselfOrAnotherWhileBeingTold)
{
    VectorSet s;
    VectorSet::fill(s, 3);
    s.Open();
    const std::vector<int> tag(1000, 7); // held outside the observer's own storage
    int alone = 0;
    int h = 0;
    // It takes tag by value, so the elements belong to the observer itself, and h by reference,
    // because the handle is known only after addObserver returns.
    h = s.addObserver([&s, &alone, &h, tag](DataEvent, int) {
        s.removeObserver(h);
        // Read after the removal: the observer and what it captured must stay alive until its call
        // returns.
        alone += tag.back();
    });
    s.Next();
    s.Next();
    // Told once: a second call would have made it 14.
    EXPECT_EQ(alone, 7);

    int first = 0, second = 0;
    int h2 = 0;
    // Added first and so told first. It removes the other in the middle of the event, and on the
    // next event it passes a handle that is already gone, which must do no harm.
    s.addObserver([&](DataEvent, int) {
        ++first;
        s.removeObserver(h2);
    });
    h2 = s.addObserver([&](DataEvent, int) { ++second; });
    s.Prior();
    s.Prior();
    EXPECT_EQ(first, 2);
    // The other was still registered when the first Prior began, yet it was not reached.
    EXPECT_EQ(second, 0);
}

TEST(DataSetMasterDetail, DetailFollowsMasterMovesAndPostsAndMasterPostsFirst)
{
    VectorSet master, detail;
    VectorSet::fill(master, 3);
    VectorSet::fill(detail, 0);
    detail.setMaster(&master);
    master.Open();
    // masterChanges counts how often the detail is told; opening the master counts as one.
    EXPECT_EQ(detail.masterChanges, 1);
    master.Next();
    EXPECT_EQ(detail.masterChanges, 2);
    master.Edit();
    master.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("x"));
    EXPECT_EQ(detail.masterChanges, 2) << "typing is not a move";
    master.Post();
    // The Post tells the detail, since the stored row may now hold another key.
    EXPECT_EQ(detail.masterChanges, 3);

    detail.Open();
    master.Append();
    master.FieldByName(QStringLiteral("ID"))->setAsInteger(4);
    // Starting a detail row posts the master's pending row first, so the detail has a stored row
    // to belong to. The two posts are the edit above and this new row.
    detail.Insert();
    EXPECT_EQ(master.State(), DataSetState::Browse);
    EXPECT_EQ(master.posted.size(), 2u);
    detail.Cancel();

    master.DisableControls();
    const int before = detail.masterChanges;
    master.First();
    // While the master's controls are disabled the detail is not told of moves; enabling them
    // tells it once.
    EXPECT_EQ(detail.masterChanges, before);
    master.EnableControls();
    EXPECT_EQ(detail.masterChanges, before + 1);

    // The detail already follows this master, so the reverse link would close a circle.
    EXPECT_THROW(master.setMaster(&detail), db::DbError);
}

// A detail that does not follow its master's posts still follows its
// moves; a stamp moves with every opening and every row stored or deleted.
TEST(DataSetMasterDetail, ADetailMayFollowOnlyTheMovesAndAStampEveryWrite)
{
    VectorSet master, detail;
    VectorSet::fill(master, 3);
    VectorSet::fill(detail, 0);
    detail.setMaster(&master);
    detail.FollowsMasterPosts = false;
    // Taken before opening; the checks below look at the distance from it, not at its own value.
    const quint64 closed = master.ChangeStamp();
    master.Open();
    EXPECT_EQ(master.ChangeStamp(), closed + 1);
    const int opened = detail.masterChanges;
    master.Edit();
    master.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("y"));
    EXPECT_EQ(master.ChangeStamp(), closed + 1) << "typing stores nothing";
    master.Post();
    // The detail was not told of the Post, yet the stamp below moved because a row was stored.
    EXPECT_EQ(detail.masterChanges, opened);
    EXPECT_EQ(master.ChangeStamp(), closed + 2);
    master.Next();
    EXPECT_EQ(detail.masterChanges, opened + 1);
    master.Delete();
    // One step each for the opening, the post and the delete; the Next between them added none.
    EXPECT_EQ(master.ChangeStamp(), closed + 3);
}

TEST(DataSetMasterDetail, EitherSideMayGoFirst)
{
    // Held by pointer so that the test can destroy it before its second master.
    auto detail = std::make_unique<VectorSet>();
    {
        VectorSet master;
        VectorSet::fill(master, 1);
        detail->setMaster(&master);
        master.Open();
    }
    // The master that went out of scope cleared the link, so the detail is not left pointing at
    // it.
    EXPECT_EQ(detail->master(), nullptr);
    VectorSet master;
    VectorSet::fill(master, 2);
    detail->setMaster(&master);
    // The other order: the detail goes while the master still lives, and has to take itself off
    // the master's list.
    detail.reset();
    master.Open();
    master.Next(); // no detail left to tell
    EXPECT_EQ(master.RecNo(), 1);
}

TEST(DataSetRows, ShownRowsIncludeTheRowBeingInserted)
{
    VectorSet s;
    VectorSet::fill(s, 3);
    s.Open();
    // The rows are fetched beforehand, so the counts below differ only by the row being inserted.
    s.FetchAll();
    s.setRecNo(1);
    s.Insert();
    s.FieldByName(QStringLiteral("ID"))->setAsInteger(42);
    // Three stored rows and the new one, which RecordCount would leave out.
    EXPECT_EQ(s.shownRowCount(), 4);
    EXPECT_EQ(s.valueAt(0, 0).toInt(), 1);
    // The new row is shown at the position where it was inserted, and the rows from there on move
    // down by one: 1, 42, 2, 3.
    EXPECT_EQ(s.valueAt(1, 0).toInt(), 42);
    EXPECT_EQ(s.valueAt(2, 0).toInt(), 2);
    EXPECT_EQ(s.valueAt(3, 0).toInt(), 3);
    s.Cancel();
    EXPECT_EQ(s.shownRowCount(), 3);
    // After the Cancel the set is back on the row it stood on before the Insert.
    EXPECT_EQ(s.RecNo(), 1);
    EXPECT_EQ(currentId(s), 2);
}
