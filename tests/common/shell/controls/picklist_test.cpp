/*
 * Checks that SetFieldPickList gives the cells of one grid column an editable combo box. An
 * in-memory table feeds the grid through a DataSetModel, and the tests ask the grid's item
 * delegate for editors directly, so no window has to be shown. One test uses the delegate found on
 * the grid after the call; the other installs its own first and expects it to stay.
 */
#include "common/shell/picklist.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"

#include <QComboBox>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{

// Documents with their purpose, in a grid whose purpose cells offer the
// company's purposes.
struct PurposeGrid {
    // Declared before the grid so that it is destroyed after it: the grid's model reads from this
    // table.
    db::MemTable table;
    QTableView grid;
    db::DataSetModel *model = nullptr;
    PurposeGrid()
    {
        table.addField(QStringLiteral("FILE_NAME"), db::FieldType::String, 40);
        table.addField(QStringLiteral("FILE_PURPOSE"), db::FieldType::String, 40);
        table.CreateDataSet();
        table.Append();
        table.FieldByName(QStringLiteral("FILE_NAME"))->setAsString(QStringLiteral("pilt.jpg"));
        table.FieldByName(QStringLiteral("FILE_PURPOSE"))->setAsString(QStringLiteral("Pilt"));
        table.Post();
        model = new db::DataSetModel(&table, &grid);
        grid.setModel(model);
    }
    // The name must match in case as well. A miss gives -1, which is no valid column.
    int column(const char *name) const
    {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldOfColumn(c)->FieldName() == QLatin1String(name)) return c;
        return -1;
    }
};

TEST(PickList, TheFieldsCellsOfferTheListAndTakeAnyText)
{
    PurposeGrid g;
    // The field is named in lower case here but is FILE_PURPOSE in the table, so the lookup must
    // ignore case.
    SetFieldPickList(
        g.grid, QStringLiteral("file_purpose"), { QStringLiteral("Pilt"), QStringLiteral("Juhend") });
    QStyledItemDelegate *delegate = qobject_cast<QStyledItemDelegate *>(g.grid.itemDelegate());
    ASSERT_TRUE(delegate);
    const QModelIndex purpose = g.model->index(0, g.column("FILE_PURPOSE"));
    std::unique_ptr<QWidget> editor(delegate->createEditor(g.grid.viewport(), {}, purpose));
    auto *box = qobject_cast<QComboBox *>(editor.get());
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->count(), 2);
    delegate->setEditorData(box, purpose);
    EXPECT_EQ(box->currentText(), QStringLiteral("Pilt"));
    // A purpose the list lacks is still taken.
    box->setCurrentText(QStringLiteral("Sertifikaat"));
    delegate->setModelData(box, g.model, purpose);
    EXPECT_EQ(g.table.FieldByName(QStringLiteral("FILE_PURPOSE"))->AsString(), QStringLiteral("Sertifikaat"));

    // Another column keeps its plain editor; an empty list takes the pick list away.
    std::unique_ptr<QWidget> plain(
        delegate->createEditor(g.grid.viewport(), {}, g.model->index(0, g.column("FILE_NAME"))));
    EXPECT_FALSE(qobject_cast<QComboBox *>(plain.get()));
    SetFieldPickList(g.grid, QStringLiteral("FILE_PURPOSE"), {});
    // The delegate fetched at the start is asked again, so emptying the list must leave that
    // object alive.
    std::unique_ptr<QWidget> gone(delegate->createEditor(g.grid.viewport(), {}, purpose));
    EXPECT_FALSE(qobject_cast<QComboBox *>(gone.get()));
}

// A grid that draws its rows through a delegate of its own keeps it.
TEST(PickList, AGridsOwnDelegateTakesTheList)
{
    PurposeGrid g;
    auto *own = new TPickListDelegate(&g.grid);
    g.grid.setItemDelegate(own);
    SetFieldPickList(g.grid, QStringLiteral("FILE_PURPOSE"), { QStringLiteral("Pilt") });
    EXPECT_EQ(g.grid.itemDelegate(), own);
    std::unique_ptr<QWidget> editor(
        own->createEditor(g.grid.viewport(), {}, g.model->index(0, g.column("FILE_PURPOSE"))));
    EXPECT_TRUE(qobject_cast<QComboBox *>(editor.get()));
}

} // namespace
