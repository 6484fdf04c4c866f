/*
 * Checks controls that are each bound to one field of a dataset: they show its value and write a
 * change back at once, without a separate save step. FlagRecord supplies a posted row, and after
 * binding a control follows its field, whoever changes it. A change made through a control moves
 * the table from Browse to Edit, and Cancel restores the posted row in table and controls alike.
 * Tests use that to reset between steps, and bind several controls to one field to see a change
 * reach the others.
 */
#include "common/shell/dbcontrols.h"

#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"

#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

// One browsing record: a 1/0 flag, a J/E flag, a short comment, a number
// with its word and a zone.
struct FlagRecord {
    // Tests declare the record before the controls, so the bound controls are destroyed before the
    // table.
    db::MemTable table;
    FlagRecord()
    {
        table.addField(QStringLiteral("FLAG"), db::FieldType::SmallInt);
        table.addField(QStringLiteral("JE"), db::FieldType::String, 1);
        table.addField(QStringLiteral("MEMO"), db::FieldType::String, 5);
        table.addField(QStringLiteral("KOOD"), db::FieldType::Integer);
        table.CreateDataSet();
        // The code column shows and takes words.
        db::Field *code = table.FieldByName(QStringLiteral("KOOD"));
        // Only 1 has a word of its own: every other number, 0 and 3 included, reads as kaks, and
        // null as empty text. Code that needs the number has to use AsInteger.
        code->OnGetText = [](const db::Field &f, bool) {
            return f.IsNull()        ? QString()
                : f.AsInteger() == 1 ? QStringLiteral("üks")
                                     : QStringLiteral("kaks");
        };
        code->OnSetText = [](db::Field &f, const QString &text) {
            if (text.isEmpty())
                f.Clear();
            else
                f.setAsInteger(text == QLatin1String("üks") ? 1 : 2);
        };
        table.Append();
        field("FLAG")->setAsInteger(1);
        field("JE")->setAsString(QStringLiteral("E"));
        field("KOOD")->setAsInteger(1);
        // Posting leaves the table in Browse, so a later move to Edit can be put down to a
        // control, and gives Cancel a row to return to.
        table.Post();
    }
    db::Field *field(const char *name) { return table.FieldByName(QLatin1String(name)); }
};

} // namespace

TEST(DBCheckBox, ShowsAndStoresItsValuesAtOnce)
{
    FlagRecord r;
    TDBCheckBox flag(QStringLiteral("Lipp"));
    flag.setDataSource(&r.table, QStringLiteral("FLAG"));
    TDBCheckBox je;
    // The first box relies on the default pair 1 and 0; this column holds letters, so the pair is
    // set before binding.
    je.ValueChecked = QStringLiteral("J");
    je.ValueUnchecked = QStringLiteral("E");
    je.setDataSource(&r.table);
    je.setDataField(QStringLiteral("JE"));
    EXPECT_TRUE(flag.isChecked());
    EXPECT_FALSE(je.isChecked());
    EXPECT_TRUE(flag.isEnabled());

    flag.click();
    EXPECT_EQ(r.table.State(), db::DataSetState::Edit);
    EXPECT_EQ(r.field("FLAG")->AsInteger(), 0);
    je.click();
    EXPECT_EQ(r.field("JE")->AsString(), QStringLiteral("J"));

    // Any value that is not the ticked one shows cleared.
    r.field("FLAG")->setAsInteger(5);
    EXPECT_FALSE(flag.isChecked());
    r.field("FLAG")->Clear();
    EXPECT_FALSE(flag.isChecked());
    // A null field and a stored 0 look the same in the box. This call writes the shown state into
    // the empty field, turning null into 0.
    flag.StoreShownWhenEmpty();
    EXPECT_EQ(r.field("FLAG")->AsString(), QStringLiteral("0"));
    // Cancel drops everything since the first click, so FLAG is 1 and JE is E again and both boxes
    // follow.
    r.table.Cancel();
    EXPECT_TRUE(flag.isChecked());
    EXPECT_FALSE(je.isChecked());

    // A read-only link disables the box; a box not bound yet is disabled.
    flag.setReadOnlyLink(true);
    EXPECT_FALSE(flag.isEnabled());
    // Unlike a click, setChecked also works on a disabled box, so here the link itself must
    // refuse: the tick returns and the table isn't put into Edit.
    flag.setChecked(false);
    EXPECT_EQ(r.table.State(), db::DataSetState::Browse);
    EXPECT_TRUE(flag.isChecked());
    EXPECT_FALSE(TDBCheckBox().isEnabled());
}

TEST(DBCheckBox, RefusedValueIsShownAsAnErrorAndTakenBack)
{
    ui::ScriptedScope boxes;
    FlagRecord r;
    // Set after FlagRecord has stored its 1, because from here on a value written to FLAG is
    // refused.
    r.field("FLAG")->OnValidate = [](db::Field &) { throw std::runtime_error("Ei sobi"); };
    TDBCheckBox flag;
    flag.setDataSource(&r.table, QStringLiteral("FLAG"));
    flag.click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ei sobi"));
    EXPECT_TRUE(flag.isChecked());
    EXPECT_EQ(r.field("FLAG")->AsInteger(), 1);
}

TEST(DBMemo, KeepsToTheColumnAndEmptiesByTheColumnsRule)
{
    FlagRecord r;
    TDBMemo memo;
    memo.setDataSource(&r.table, QStringLiteral("MEMO"));
    // The limit comes from the size of the column. The ten characters of "pikk tekst" are cut to
    // five, and the blank at the end is kept.
    EXPECT_EQ(memo.MaxLength, 5);
    EXPECT_FALSE(memo.isReadOnly());

    memo.setPlainText(QStringLiteral("pikk tekst"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("pikk "));
    EXPECT_EQ(r.field("MEMO")->AsString(), QStringLiteral("pikk "));
    memo.clear();
    EXPECT_TRUE(r.field("MEMO")->IsNull());
    // Clearing an optional column stores null, but a required one gets an empty string. The letter
    // typed first gives clear() something to remove.
    r.field("MEMO")->Required = true;
    memo.setPlainText(QStringLiteral("a"));
    memo.clear();
    EXPECT_FALSE(r.field("MEMO")->IsNull());
    EXPECT_EQ(r.field("MEMO")->AsString(), QString());

    r.table.Cancel();
    r.table.ReadOnly = true;
    // The link is set to writable, so what keeps the memo read-only is the table.
    memo.setReadOnlyLink(false);
    EXPECT_TRUE(memo.isReadOnly());
}

TEST(DBRadioGroup, ItemsStandForTheirStoredValues)
{
    FlagRecord r;
    const QStringList items
        = { QStringLiteral("Keelatud"), QStringLiteral("Lubatud"), QStringLiteral("Kohustuslik") };
    TDBRadioGroup byPosition(QStringLiteral("Kood"), items);
    byPosition.setDataSource(&r.table, QStringLiteral("KOOD"));
    TDBRadioGroup byValue(
        QStringLiteral("Kood"), items, { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
    byValue.setDataSource(&r.table, QStringLiteral("KOOD"));
    EXPECT_EQ(
        byPosition.Values(), QStringList({ QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") }));
    // The stored 1 is the second of the counted values 0, 1, 2 but the first of the given 1, 2, 3.
    // The number is compared, not the word that OnGetText would show.
    EXPECT_EQ(byPosition.ItemIndex(), 1);
    EXPECT_EQ(byValue.ItemIndex(), 0);

    // The third item stores 3, which the group counting from 0 to 2 doesn't have, so that one
    // shows no choice. Storing 0 next does the same to the other group.
    byValue.Items[2]->click();
    EXPECT_EQ(r.field("KOOD")->AsInteger(), 3);
    EXPECT_EQ(byPosition.ItemIndex(), -1);
    byPosition.ChooseItem(0);
    EXPECT_EQ(r.field("KOOD")->AsInteger(), 0);
    EXPECT_EQ(byValue.ItemIndex(), -1);
    for (QRadioButton *item : byValue.Items)
        EXPECT_FALSE(item->isChecked());

    r.table.Cancel();
    r.table.ReadOnly = true;
    byValue.setReadOnlyLink(false);
    EXPECT_FALSE(byValue.isEnabled());
    // Called directly, the choice doesn't depend on the disabled buttons. It is still refused: the
    // index stays 0 for the stored 1 and no edit begins.
    byValue.ChooseItem(1);
    EXPECT_EQ(byValue.ItemIndex(), 0);
    EXPECT_EQ(r.table.State(), db::DataSetState::Browse);
}

TEST(DBWordBoxAndText, WordsGoThroughTheFieldsText)
{
    FlagRecord r;
    TDBWordBox words({ QString(), QStringLiteral("üks"), QStringLiteral("kaks") });
    words.setDataSource(&r.table, QStringLiteral("KOOD"));
    TDBText text;
    text.setDataSource(&r.table, QStringLiteral("KOOD"));
    EXPECT_EQ(words.currentText(), QStringLiteral("üks"));
    EXPECT_EQ(text.text(), QStringLiteral("üks"));

    // The word goes through OnSetText and is stored as 2; the label then gets kaks back through
    // OnGetText.
    words.ChooseWord(QStringLiteral("kaks"));
    EXPECT_EQ(r.field("KOOD")->AsInteger(), 2);
    EXPECT_EQ(text.text(), QStringLiteral("kaks"));
    words.ChooseWord(QString());
    EXPECT_TRUE(r.field("KOOD")->IsNull());
    // This word isn't in the list. OnSetText would have turned it into 2, so the field staying
    // null shows that it never got there.
    words.ChooseWord(QStringLiteral("kolm"));
    EXPECT_TRUE(r.field("KOOD")->IsNull());
    r.table.Cancel();
    EXPECT_EQ(words.currentText(), QStringLiteral("üks"));
}
