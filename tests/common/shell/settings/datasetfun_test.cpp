/*
 * Tests helpers that copy records between datasets and helpers that act on lookup boxes and group
 * boxes. The record tests use pairs of tables that share KOOD and NIMI and differ in a third
 * field, so they show both what is copied and what is left alone. The copy helpers read the
 * source's current record, and addRow leaves the cursor on the row it has just posted. The widget
 * tests call the helpers directly with keys and modifiers, or press keys in the open list, and
 * read the box and the bound record afterwards.
 */
#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/db/memtable.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

using db::FieldType;

// KOOD, NIMI and a column of its own.
std::unique_ptr<db::MemTable> table(const QString &ownField)
{
    // With a different ownField in each table, a copy between two of them meets a field that the
    // other side lacks.
    auto t = std::make_unique<db::MemTable>();
    t->addField(QStringLiteral("KOOD"), FieldType::String, 10);
    t->addField(QStringLiteral("NIMI"), FieldType::String, 40);
    t->addField(ownField, FieldType::Integer);
    t->CreateDataSet();
    return t;
}

void addRow(db::MemTable &t, const QVariant &kood, const QVariant &nimi)
{
    // The third field is never set, so it stays null unless a test fills it.
    t.Append();
    t.FieldByName(QStringLiteral("KOOD"))->setValue(kood);
    t.FieldByName(QStringLiteral("NIMI"))->setValue(nimi);
    t.Post();
}

QStringList codes(db::DataSet &t)
{
    QStringList out;
    // Reads by row number and does not move the cursor, which some tests depend on. A null prints
    // as nothing: a row with code A and no name gives "A/".
    for (int r = 0; r < t.RecordCount(); ++r)
        out << t.valueAt(r, 0).toString() + QLatin1Char('/') + t.valueAt(r, 1).toString();
    return out;
}

} // namespace

TEST(DataSetFun, CopyChangedFieldsCopiesSharedNamesAndWritesOnlyDifferences)
{
    auto source = table(QStringLiteral("AINULT_ALLIKAS"));
    auto target = table(QStringLiteral("AINULT_SIHT"));
    addRow(*source, QStringLiteral("A"), QVariant());
    addRow(*target, QStringLiteral("A"), QStringLiteral("vana"));

    // CopyChangedFields neither opens nor posts the record, so the caller brackets it with Edit
    // and Post.
    target->Edit();
    // Set before the copy, so the 7 found afterwards shows that a field missing from the source is
    // left as it was.
    target->FieldByName(QStringLiteral("AINULT_SIHT"))->setValue(7);
    CopyChangedFields(*source, *target);
    target->Post();
    EXPECT_EQ(codes(*target), QStringList { QStringLiteral("A/") });
    EXPECT_TRUE(target->FieldByName(QStringLiteral("NIMI"))->IsNull()); // null clears
    EXPECT_EQ(target->FieldByName(QStringLiteral("AINULT_SIHT"))->AsInteger(), 7); // not in the source

    // Equal values are not written, so the record is not marked changed.
    source->Edit();
    source->FieldByName(QStringLiteral("NIMI"))->setValue(QStringLiteral("uus"));
    source->Post();
    target->Edit();
    target->FieldByName(QStringLiteral("NIMI"))->setValue(QStringLiteral("uus"));
    target->Post();
    target->Edit();
    // Both records now hold A and uus. Writing equal values would still mark the record as
    // modified, so the helper has to compare before it writes.
    CopyChangedFields(*source, *target);
    EXPECT_FALSE(target->Modified());
    target->Cancel();
}

TEST(DataSetFun, CopyAllRecords)
{
    auto source = table(QStringLiteral("X"));
    auto target = table(QStringLiteral("Y"));
    addRow(*target, QStringLiteral("OLD"), QStringLiteral("vana"));
    // True empties the target first, even when the source has no rows to give; the result counts
    // copied rows, here 0.
    EXPECT_EQ(CopyAllRecords(*source, *target, true), 0);
    EXPECT_TRUE(target->IsEmpty());

    addRow(*source, QStringLiteral("A"), QStringLiteral("1"));
    addRow(*source, QStringLiteral("B"), QStringLiteral("2"));
    addRow(*target, QStringLiteral("OLD"), QStringLiteral("vana"));
    // False keeps what is there: the two new rows go behind OLD, and only the copied ones are
    // counted.
    EXPECT_EQ(CopyAllRecords(*source, *target, false), 2);
    EXPECT_EQ(codes(*target),
        (QStringList { QStringLiteral("OLD/vana"), QStringLiteral("A/1"), QStringLiteral("B/2") }));

    // Into itself it would never end.
    EXPECT_THROW(CopyAllRecords(*source, *source, false), EAppError);
    // The refusal comes before anything is written, so the table still has its two rows.
    EXPECT_EQ(source->RecordCount(), 2);
}

TEST(DataSetFun, UpsertRecordCopyUpdatesOrAppends)
{
    auto source = table(QStringLiteral("X"));
    auto target = table(QStringLiteral("Y"));
    addRow(*target, QStringLiteral("A"), QStringLiteral("vana"));
    addRow(*target, QStringLiteral("B"), QStringLiteral("teine"));
    addRow(*source, QStringLiteral("A"), QStringLiteral("uus"));
    // The target stands on B at this point, so the helper has to find the row with key A by
    // itself. It updates that row and leaves B alone.
    UpsertRecordCopy(*source, *target, QStringLiteral("KOOD"));
    EXPECT_EQ(codes(*target), (QStringList { QStringLiteral("A/uus"), QStringLiteral("B/teine") }));

    source->Edit();
    source->FieldByName(QStringLiteral("KOOD"))->setValue(QStringLiteral("a")); // exact match only
    source->Post();
    UpsertRecordCopy(*source, *target, QStringLiteral("KOOD"));
    // The key a does not match A, so a third record is appended instead of an update.
    EXPECT_EQ(target->RecordCount(), 3);
}

TEST(DataSetFun, FailedCopyLeavesNoRecordBehind)
{
    auto source = table(QStringLiteral("X"));
    auto target = table(QStringLiteral("Y"));
    addRow(*source, QStringLiteral("A"), QStringLiteral("1"));
    // Fails at the last step, when the new record is already appended and filled.
    target->BeforePost = [](db::DataSet &) { throw db::DbError(QStringLiteral("refused")); };
    EXPECT_THROW(AppendRecordCopy(*source, *target), db::DbError);
    // The exception reaches the caller, but the half-made record is cancelled first; otherwise the
    // target would be stuck in insert state.
    EXPECT_EQ(target->State(), db::DataSetState::Browse);
    EXPECT_TRUE(target->IsEmpty());
}

TEST(DataSetFun, DeleteAllRecordsOpensAndEmpties)
{
    auto t = table(QStringLiteral("X"));
    addRow(*t, QStringLiteral("A"), QStringLiteral("1"));
    addRow(*t, QStringLiteral("B"), QStringLiteral("2"));
    // The table stays open afterwards, so a caller can add rows straight away.
    DeleteAllRecords(*t);
    EXPECT_TRUE(t->Active());
    EXPECT_TRUE(t->IsEmpty());
}

// Covers a list shorter than the drop-down, a list that fills it exactly, and a widget that is no
// lookup box.
TEST(DataSetFun, FitLookupDropDownRowsMovesOnlyAShortList)
{
    auto list = table(QStringLiteral("X"));
    for (int i = 0; i < 3; ++i)
        addRow(*list, QStringLiteral("K%1").arg(i), QStringLiteral("nimi %1").arg(i));
    TDBLookupComboBox box;
    box.ListSource = list.get();
    box.KeyField = QStringLiteral("KOOD");
    box.ListField = QStringLiteral("NIMI");
    list->First();
    FitLookupDropDownRows(&box);
    // RecNo counts from 0, so 2 is the last of the three rows.
    EXPECT_EQ(list->RecNo(), 2); // moved forward, as far as there are rows

    // Three rows fill a drop-down of three, so the cursor stays on the first row.
    box.DropDownRows = 3;
    list->First();
    FitLookupDropDownRows(&box);
    EXPECT_EQ(list->RecNo(), 0);

    // Any widget may be passed in; one that is not a lookup box is ignored.
    QLineEdit notALookup;
    EXPECT_NO_THROW(FitLookupDropDownRows(&notALookup));
}

TEST(DataSetFun, DeleteKeyClearsALookupBox)
{
    auto list = table(QStringLiteral("X"));
    addRow(*list, QStringLiteral("K1"), QStringLiteral("Esimene"));
    TDBLookupComboBox box;
    box.ListSource = list.get();
    box.KeyField = QStringLiteral("KOOD");
    box.ListField = QStringLiteral("NIMI");
    // The items have to be loaded before the key is set, so that K1 can be shown as Esimene.
    box.reloadList();
    box.setKeyValue(QStringLiteral("K1"));
    EXPECT_EQ(box.currentText(), QStringLiteral("Esimene"));

    // None of these may clear the box: Control or Shift held down, or a key other than Delete and
    // Backspace.
    ClearLookupOnDeleteKey(&box, Qt::Key_Delete, Qt::ControlModifier);
    ClearLookupOnDeleteKey(&box, Qt::Key_Backspace, Qt::ShiftModifier);
    ClearLookupOnDeleteKey(&box, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(box.KeyValue().toString(), QStringLiteral("K1"));
    // A read-only box keeps its key even for a plain Delete.
    box.ReadOnly = true;
    ClearLookupOnDeleteKey(&box, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(box.KeyValue().toString(), QStringLiteral("K1"));
    box.ReadOnly = false;
    // The keypad modifier only tells which Delete key was pressed, so it does not block the
    // clearing.
    ClearLookupOnDeleteKey(&box, Qt::Key_Delete, Qt::KeypadModifier);
    EXPECT_TRUE(box.KeyValue().isNull());
    EXPECT_EQ(box.currentIndex(), -1);

    // Bound to a record field: the record goes into edit state, the field is cleared.
    auto record = table(QStringLiteral("LADU"));
    addRow(*record, QStringLiteral("K1"), QStringLiteral("x"));
    box.DataSource = record.get();
    box.DataField = QStringLiteral("KOOD");
    // Once bound, the box takes its key from the record's field and no longer from the earlier
    // clearing.
    EXPECT_EQ(box.KeyValue().toString(), QStringLiteral("K1"));
    ClearLookupOnDeleteKey(&box, Qt::Key_Backspace, Qt::NoModifier);
    // The change is left unposted, so the user can still cancel it.
    EXPECT_EQ(record->State(), db::DataSetState::Edit);
    EXPECT_TRUE(record->FieldByName(QStringLiteral("KOOD"))->IsNull());
}

// Opened with nothing chosen, the list highlights nothing: what looks
// chosen is chosen. A row taken from the list is the box's key.
TEST(DataSetFun, ALookupBoxShowsNoChoiceItHasNotMade)
{
    auto list = table(QStringLiteral("X"));
    addRow(*list, QStringLiteral("K1"), QStringLiteral("Ainus konto"));
    TDBLookupComboBox box;
    box.ListSource = list.get();
    box.KeyField = QStringLiteral("KOOD");
    box.ListField = QStringLiteral("NIMI");
    box.reloadList();
    box.show();
    box.showPopup();
    QAbstractItemView *popup = box.view();
    // Both the current row and the selection are checked, as either of them would make the only
    // account look chosen.
    EXPECT_FALSE(popup->currentIndex().isValid());
    EXPECT_FALSE(popup->selectionModel()->hasSelection());
    // Closing the list without picking a row must leave the key null.
    box.hidePopup();
    EXPECT_TRUE(box.KeyValue().isNull());
    EXPECT_EQ(box.currentIndex(), -1);

    box.showPopup();
    // Moving to a row only highlights it; the Return key below is what makes it the box's choice.
    popup->setCurrentIndex(popup->model()->index(0, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(box.KeyValue().toString(), QStringLiteral("K1"));
    EXPECT_EQ(box.currentText(), QStringLiteral("Ainus konto"));
    // Opened again, the list shows the choice.
    box.showPopup();
    EXPECT_EQ(box.view()->currentIndex().row(), 0);
    box.hidePopup();
}

TEST(DataSetFun, IsShiftEmpty)
{
    EXPECT_TRUE(IsShiftEmpty(Qt::NoModifier));
    // Keys of the numeric pad carry this flag without any shift key being held, so it counts as
    // empty.
    EXPECT_TRUE(IsShiftEmpty(Qt::KeypadModifier));
    for (Qt::KeyboardModifier m :
        { Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier })
        EXPECT_FALSE(IsShiftEmpty(m)) << m;
    // A pressed mouse button counts as well, even with no modifier at all.
    EXPECT_FALSE(IsShiftEmpty(Qt::NoModifier, Qt::LeftButton));
}

TEST(DataSetFun, GroupBoxes)
{
    // The children belong to the box, which deletes them at the end of the test.
    QGroupBox box;
    auto *edit = new QLineEdit(&box);
    auto *memo = new QPlainTextEdit(&box);
    auto *button = new QPushButton(&box);
    auto *inner = new QWidget(&box);
    auto *nested = new QLineEdit(inner);
    nested->setText(QStringLiteral("not a direct child"));
    // The only text so far sits one level deeper, inside inner, and direct children alone are
    // searched.
    EXPECT_FALSE(GroupBoxHasText(&box));
    memo->setPlainText(QStringLiteral("x"));
    EXPECT_TRUE(GroupBoxHasText(&box));
    // Cleared so that the line edit alone accounts for the next answer.
    memo->clear();
    edit->setText(QStringLiteral("y"));
    EXPECT_TRUE(GroupBoxHasText(&box));

    EnableGroupBox(&box, false);
    EXPECT_FALSE(box.isEnabled());
    EXPECT_TRUE(button->testAttribute(Qt::WA_Disabled)); // set on the child itself
    EnableGroupBox(&box, true);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
}
