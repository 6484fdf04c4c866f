// A document grid laid out from a grid description: the visible column
// descriptions only, in their order, with their fields, titles, widths and
// alignment; what may be typed into by the usable marks and the grid's own
// filled-by-hand mark; a new layout replaces the old one whole.

#include "common/docdesc/screenform.h"
#include "common/shell/helperfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/memtable.h"
#include "warehouse/documents/applygriddesc.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>
#include <gtest/gtest.h>

namespace griddesctest
{
namespace
{

// One row held in memory, shown by a view. The helpers ask the view's model, so they report what a
// user would see in that row, counted by the columns of the current layout.
class DocGridLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows.addField(QStringLiteral("ART_ID"), db::FieldType::String, 20);
        rows.addField(QStringLiteral("KOGUS"), db::FieldType::Float);
        rows.addField(QStringLiteral("HIND"), db::FieldType::Float);
        rows.CreateDataSet();
        rows.Append();
        rows.FieldByName(QStringLiteral("ART_ID"))->setAsString(QStringLiteral("LAUD"));
        rows.FieldByName(QStringLiteral("KOGUS"))->setAsString(QStringLiteral("3"));
        rows.FieldByName(QStringLiteral("HIND"))->setAsString(QStringLiteral("2.5"));
        rows.Post();
        // The plain model a view has before any layout. The view is its parent and frees it.
        view.setModel(new db::DataSetModel(&rows, &view));
    }

    // Columns as "field title visible usable align width".
    static void addColumn(TGridDesc &grid, const char *field, const char *title, bool visible, bool usable,
        int align, int width)
    {
        auto column = std::make_unique<TGridColDesc>(QString::fromUtf8(field), QString::fromUtf8(title),
            QString::fromUtf8(field), visible, usable, align, width, QString(), false);
        // The description is moved in, so the grid owns it from here on.
        grid.Columns.Add(std::move(column));
    }

    QStringList headers() const
    {
        QStringList titles;
        for (int c = 0; c < view.model()->columnCount(); ++c)
            titles << view.model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }
    db::DataSetModel &rowsModel() const
    {
        // Valid only after a layout was applied: the cast is unchecked, and the model set in SetUp
        // is of another type.
        return *static_cast<warehouse::TDocGridModel *>(view.model())->dataSetModel();
    }
    QString cell(int column) const { return view.model()->index(0, column).data().toString(); }
    bool editable(int column) const
    {
        return view.model()->flags(view.model()->index(0, column)) & Qt::ItemIsEditable;
    }
    Qt::Alignment alignment(int column) const
    {
        // The vertical part is masked off, so the result can be compared with a bare
        // Qt::AlignRight.
        return Qt::Alignment(view.model()->index(0, column).data(Qt::TextAlignmentRole).toInt())
            & Qt::AlignHorizontal_Mask;
    }
    Qt::Alignment headerAlignment(int column) const
    {
        return Qt::Alignment(view.model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
            & Qt::AlignHorizontal_Mask;
    }
    bool shaded(int column) const
    {
        // A cell without a background gives an invalid colour, which does not equal the button
        // colour and so counts as not shaded.
        return view.model()->index(0, column).data(Qt::BackgroundRole).value<QColor>()
            == view.palette().color(QPalette::Button);
    }

    // Declared before the view, so it is destroyed after the view and the models reading from it.
    db::MemTable rows;
    QTableView view;
};

} // namespace

TEST_F(DocGridLayout, TheVisibleColumnsInTheirOrderWithTheirTitlesWidthsAndAlignment)
{
    TGridDesc grid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    // Written in lower case on purpose of the match: it must still find the field HIND.
    addColumn(grid, "hind", "Hind", true, true, kAlignRight, 90);
    addColumn(grid, "KOGUS", "Kogus", false, true, kAlignLeft, 50);
    addColumn(grid, "ART_ID", "Artikkel", true, true, kAlignCenter, 120);
    // An unknown field keeps its place and title instead of being dropped, so the columns after it
    // would not shift.
    addColumn(grid, "POLE", "Puudub", true, true, kAlignLeft, 40);
    warehouse::ApplyGridDesc(view, grid);

    EXPECT_EQ(headers(), (QStringList { "Hind", "Artikkel", "Puudub" }));
    // Layout column 0 is HIND, which is column 2 of the rows. The text is compared with the rows'
    // own, so the way a number is written out does not matter here.
    EXPECT_EQ(cell(0), rowsModel().index(0, 2).data().toString());
    EXPECT_EQ(cell(1), QStringLiteral("LAUD"));
    // A field the rows do not have shows nothing and takes no typing.
    EXPECT_EQ(cell(2), QString());
    EXPECT_FALSE(editable(2));
    EXPECT_EQ(view.columnWidth(0), 90);
    EXPECT_EQ(view.columnWidth(1), 120);
    for (const auto &[column, expected] :
        { std::pair { 0, Qt::AlignRight }, { 1, Qt::AlignHCenter }, { 2, Qt::AlignLeft } }) {
        EXPECT_EQ(alignment(column), expected) << column;
        EXPECT_EQ(headerAlignment(column), expected) << column;
    }

    // A width too narrow for its title widens to show all of it.
    TGridDesc narrow(QStringLiteral("Lisakulud"), QStringLiteral("L_LISA_KULUD"));
    addColumn(narrow, "ART_ID", "Dokumendi nimi", true, true, kAlignRight, 20);
    addColumn(narrow, "KOGUS", "Summa", true, true, kAlignRight, 15);
    warehouse::ApplyGridDesc(view, narrow);
    const QFontMetrics metrics = view.horizontalHeader()->fontMetrics();
    // The asked widths are 20 and 15. The result must exceed the bare text width, as a header
    // needs some room around its title.
    EXPECT_GT(view.columnWidth(0), metrics.horizontalAdvance(QStringLiteral("Dokumendi nimi")));
    EXPECT_GT(view.columnWidth(1), metrics.horizontalAdvance(QStringLiteral("Summa")));

    // Laid out again: the old columns go, the typed value reaches the rows.
    TGridDesc other(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    addColumn(other, "KOGUS", "Kogus", true, true, kAlignRight, 70);
    warehouse::ApplyGridDesc(view, other);
    EXPECT_EQ(headers(), QStringList { "Kogus" });
    // Column 0 is KOGUS in this layout, so the value 3 from SetUp becomes 7 in the rows.
    EXPECT_TRUE(view.model()->setData(view.model()->index(0, 0), 7.0));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("KOGUS"))->AsFloat(), 7.0);
}

TEST_F(DocGridLayout, WhatMayBeTypedIntoFollowsTheUsableMarksAndTheGridsOwnMark)
{
    // The grid's own mark outranks the column's: with it off, even the usable column takes no
    // typing. The closed column is shaded just in a grid filled by hand, where it has to stand out
    // from the open one.
    struct Case {
        bool byHand;
        bool usableEditable, closedEditable, closedShaded, gridTypes;
    } cases[] = {
        { true, true, false, true, true },
        { false, false, false, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.byHand ? "filled by hand" : "computed rows");
        TGridDesc grid(QStringLiteral("Käibemaksud"), QStringLiteral("L_DOK_KM"));
        grid.GridEnabled = c.byHand;
        addColumn(grid, "KOGUS", "Kogus", true, true, kAlignRight, 60);
        addColumn(grid, "HIND", "Hind", true, false, kAlignRight, 60);
        warehouse::ApplyGridDesc(view, grid);

        EXPECT_EQ(editable(0), c.usableEditable);
        EXPECT_FALSE(shaded(0));
        EXPECT_EQ(editable(1), c.closedEditable);
        EXPECT_EQ(shaded(1), c.closedShaded);
        EXPECT_EQ(view.editTriggers() != QAbstractItemView::NoEditTriggers, c.gridTypes);
        // Writing through the model is refused as well, not just typing in the view, so HIND stays
        // at 2.5 in both cases.
        EXPECT_FALSE(view.model()->setData(view.model()->index(0, 1), 9.0));
        EXPECT_EQ(rows.FieldByName(QStringLiteral("HIND"))->AsFloat(), 2.5);
    }
    // Filled by hand again after a computed layout: typing comes back.
    TGridDesc again(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    // GridEnabled is left at its default here, which counts as filled by hand. The last case has
    // turned the view's edit triggers off, so this layout must turn them on again.
    addColumn(again, "KOGUS", "Kogus", true, true, kAlignRight, 60);
    warehouse::ApplyGridDesc(view, again);
    EXPECT_TRUE(editable(0));
    EXPECT_NE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(DocGridModelless, AViewWithoutRowsIsRefused)
{
    QTableView view;
    TGridDesc grid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    // A layout is built over the rows the view already shows, so a caller must set the model
    // first; otherwise the refusal comes as an exception.
    EXPECT_THROW(warehouse::ApplyGridDesc(view, grid), EAppError);
}

} // namespace griddesctest
