/*
 * Sends synthetic drag events to real widgets and checks which handlers of the text drop targets
 * run, with what arguments, and what answer goes back to the sender. The handlers append strings
 * to a list, so one comparison covers both the order and the values of the calls. A struct ties a
 * table, its model, a grid view and a grid target together; the grid tests first ask that target
 * directly about screen points and then go through drag events on the viewport. Handlers get
 * screen points while events carry widget-local ones, so points are mapped between the two
 * throughout.
 */
#include "common/exchange/dragdrop.h"
#include "common/shell/helperfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace dragdroptest
{

TEST(TextDropTarget, TakesTextWithScreenPointsAndShiftAndRefusesOtherData)
{
    QWidget window;
    // Window and label both sit away from the origin so that local and screen points differ: a
    // handler given the local 5, 7 would not match the strings built from mapToGlobal below.
    window.setGeometry(120, 80, 300, 200);
    auto *edit = new QLabel(QStringLiteral("Summa"), &window);
    edit->setGeometry(10, 20, 200, 30);
    window.show();

    TTextDropTarget target;
    target.SetDropTarget(edit);
    ASSERT_TRUE(target.Registered());
    EXPECT_TRUE(edit->acceptDrops());

    QStringList seen;
    bool accept = true;
    target.OnDragEnter = [&](QWidget *sender, int x, int y, TShiftState shift) {
        seen << QStringLiteral("enter %1 %2 %3 %4").arg(sender == edit).arg(x).arg(y).arg(int(shift));
    };
    target.OnDragOver = [&](QWidget *, int x, int y, TShiftState, bool &a) {
        seen << QStringLiteral("over %1 %2").arg(x).arg(y);
        a = accept;
    };
    target.OnDrop = [&](QWidget *, int x, int y, TShiftState shift, const QString &text) {
        seen << QStringLiteral("drop %1 %2 %3 %4").arg(x).arg(y).arg(int(shift)).arg(text);
    };
    target.OnDragLeave = [&](QWidget *) { seen << QStringLiteral("leave"); };

    const QPoint at(5, 7);
    const QPoint screen = edit->mapToGlobal(at);
    QMimeData text;
    // The text carries a null character in the middle. The expected drop string stops at the
    // closing bracket, so what follows the null must not reach OnDrop.
    text.setText(QStringLiteral("=S(õäöüšž)") + QChar(0) + QStringLiteral("prügi"));
    const testsupport::DragAnswer enter
        = testsupport::sendDrag(edit, QEvent::DragEnter, at, text, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(enter.accepted);
    EXPECT_NE(enter.action, Qt::IgnoreAction);
    EXPECT_TRUE(testsupport::sendDrag(edit, QEvent::DragMove, at, text).accepted);
    accept = false;
    // A refused move still runs the handler, hence the two "over" entries in the expected list,
    // and the action has to become IgnoreAction together with the cleared accept flag.
    const testsupport::DragAnswer refused = testsupport::sendDrag(edit, QEvent::DragMove, at, text);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.action, Qt::IgnoreAction);
    // The drop goes through although the last move was refused: that answer is not carried over.
    // Alt and the right button arrive as ssAlt | ssRight, while the enter above, sent with the
    // helper's default button, shows ssLeft.
    EXPECT_TRUE(
        testsupport::sendDrag(edit, QEvent::Drop, at, text, Qt::AltModifier, Qt::RightButton).accepted);
    // Qt passes a leave on only while its own drag runs; handed as it would.
    QDragLeaveEvent leave;
    static_cast<QObject &>(target).eventFilter(edit, &leave);

    const QString xy = QStringLiteral("%1 %2").arg(screen.x()).arg(screen.y());
    EXPECT_EQ(seen,
        QStringList({ "enter 1 " + xy + QStringLiteral(" %1").arg(int(ssShift | ssCtrl | ssLeft)),
            "over " + xy, "over " + xy,
            "drop " + xy + QStringLiteral(" %1 =S(õäöüšž)").arg(int(ssAlt | ssRight)), "leave" }));

    // Data without text is refused at enter and never dropped.
    seen.clear();
    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    EXPECT_FALSE(testsupport::sendDrag(edit, QEvent::DragEnter, at, picture).accepted);
    EXPECT_FALSE(testsupport::sendDrag(edit, QEvent::Drop, at, picture).accepted);
    EXPECT_TRUE(seen.isEmpty());

    // Another control takes over the registration; the first one is as it was.
    QLabel other(&window);
    target.SetDropTarget(&other);
    EXPECT_FALSE(edit->acceptDrops());
    testsupport::sendDrag(edit, QEvent::DragEnter, at, text);
    EXPECT_TRUE(seen.isEmpty());
}

// Covers both orders of destruction, target before control and control before target. Neither owns
// the other, so in both cases it is the target that has to undo the registration.
TEST(TextDropTarget, ReleasesAControlThatOutlivesIt)
{
    QLabel edit;
    {
        TTextDropTarget target;
        target.SetDropTarget(&edit);
        EXPECT_TRUE(edit.acceptDrops());
    }
    EXPECT_FALSE(edit.acceptDrops());
    QMimeData text;
    text.setText(QStringLiteral("x"));
    testsupport::sendDrag(&edit, QEvent::DragEnter, QPoint(1, 1), text); // no target left to call

    TTextDropTarget target;
    {
        // The label dies while still registered. The target must give up its pointer by itself, as
        // nobody calls SetDropTarget again; both getters below show that it did.
        QLabel gone;
        target.SetDropTarget(&gone);
    }
    EXPECT_FALSE(target.Registered());
    EXPECT_EQ(target.TargetControl(), nullptr);
}

TEST(DragSource, OffersTheTextAsPlainText)
{
    std::unique_ptr<QMimeData> data(MakeTextMimeData(QStringLiteral("=S(Müük)")));
    EXPECT_TRUE(data->hasText());
    EXPECT_EQ(data->text(), "=S(Müük)");
}

// A grid over a table of the given rows with columns A, B and C, narrow
// enough to leave room right of the last column.
struct Grid {
    // Members are destroyed in reverse order: the target goes first, then the view it is
    // registered on, the model and last the table. Another order could leave one of them pointing
    // at an object already gone.
    db::MemTable table;
    db::DataSetModel model;
    QTableView view;
    TDBGridTextDropTarget target;

    explicit Grid(int rows)
    {
        table.addField(QStringLiteral("A"), db::FieldType::Integer);
        table.addField(QStringLiteral("B"), db::FieldType::String, 20);
        table.addField(QStringLiteral("C"), db::FieldType::String, 20);
        table.CreateDataSet();
        for (int i = 0; i < rows; ++i) {
            table.Append();
            table.FieldByName(QStringLiteral("A"))->setAsInteger(i);
            table.FieldByName(QStringLiteral("B"))->setAsString(QStringLiteral("b%1").arg(i));
            table.FieldByName(QStringLiteral("C"))->setAsString(QStringLiteral("c%1").arg(i));
            table.Post();
        }
        table.First();
        model.setDataSet(&table);
        view.setModel(&model);
        // Scrolling per item makes the scroll bar's value a row number, which the title row test
        // relies on to put row 10 on top.
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        // Three columns of 60 pixels end at 180, so in the viewport x = 70 falls in column B (60
        // to 119) and x = 300 lies right of the last column.
        for (int c = 0; c < 3; ++c)
            view.setColumnWidth(c, 60);
        view.setGeometry(200, 100, 400, 260);
        view.show();
        view.setCurrentIndex(model.index(0, 0));
        target.SetDropTarget(&view);
    }
    // Where the record is current, in the column.
    void moveTo(int row, int column)
    {
        table.setRecNo(row);
        view.setCurrentIndex(model.index(row, column));
    }
    QPoint cell(int row, int column) const
    {
        return view.viewport()->mapToGlobal(view.visualRect(model.index(row, column)).center());
    }
    QPoint title(int column) const
    {
        const QHeaderView *h = view.horizontalHeader();
        return h->mapToGlobal(QPoint(h->sectionViewportPosition(column) + 10, h->height() / 2));
    }
    QPoint indicator(int row) const
    {
        const QHeaderView *h = view.verticalHeader();
        return h->mapToGlobal(QPoint(h->width() / 2, h->sectionViewportPosition(row) + 5));
    }
    // Record and column the grid stands on.
    std::pair<int, int> at() const { return { table.RecNo(), view.currentIndex().column() }; }
};

TEST(DBGridTextDropTarget, FieldUnderTheMouseAndTheGridFollowing)
{
    Grid g(40);
    ASSERT_GT(g.view.rowAt(g.view.viewport()->height() - 1), 3) << "the grid shows a few rows";

    // A data cell: its field; the record and column follow only when asked.
    const QPoint cell = g.cell(2, 1);
    EXPECT_EQ(g.target.GetDBGridFieldAtMousePos(cell.x(), cell.y(), false), g.table.FieldByName("B"));
    EXPECT_EQ(g.at(), std::make_pair(0, 0));
    EXPECT_EQ(g.target.GetDBGridFieldAtMousePos(cell.x(), cell.y(), true), g.table.FieldByName("B"));
    EXPECT_EQ(g.at(), std::make_pair(2, 1));

    // The title row: no field; one record above the top one shown, a move
    // at a time, in the column under the mouse.
    g.moveTo(15, 0);
    // Scrolled after moveTo, since making a cell current may scroll the view on its own.
    g.view.verticalScrollBar()->setValue(10);
    ASSERT_EQ(g.view.rowAt(0), 10);
    QPoint p = g.title(2);
    EXPECT_EQ(g.target.GetDBGridFieldAtMousePos(p.x(), p.y(), true), nullptr);
    // Counted from the top row shown, 10 - 1 = 9, and not from the current record 15. The view
    // scrolls along to row 9, so the next call on the same point reaches 8.
    EXPECT_EQ(g.at(), std::make_pair(9, 2));
    EXPECT_EQ(g.view.rowAt(0), 9);
    g.target.GetDBGridFieldAtMousePos(p.x(), p.y(), true);
    EXPECT_EQ(g.at(), std::make_pair(8, 2));

    // The indicator column: no field; the row under the mouse and the
    // column to the left, down to the first column.
    p = g.indicator(12);
    EXPECT_EQ(g.target.GetDBGridFieldAtMousePos(p.x(), p.y(), true), nullptr);
    // The column was 2 after the title row. Three calls take it to 1, then to 0, then leave it at
    // 0, while the record stays on row 12.
    EXPECT_EQ(g.at(), std::make_pair(12, 1));
    g.target.GetDBGridFieldAtMousePos(p.x(), p.y(), true);
    g.target.GetDBGridFieldAtMousePos(p.x(), p.y(), true);
    EXPECT_EQ(g.at(), std::make_pair(12, 0));
}

TEST(DBGridTextDropTarget, BelowTheLastRowMovesOnAndDropsCarryTheField)
{
    Grid g(3);
    const int y = g.view.viewport()->height() - 3;
    ASSERT_LT(g.view.rowAt(y), 0) << "room below the last row";
    const QPoint below = g.view.viewport()->mapToGlobal(QPoint(70, y)); // column B
    EXPECT_EQ(g.target.GetDBGridFieldAtMousePos(below.x(), below.y(), true), nullptr);
    EXPECT_EQ(g.at(), std::make_pair(1, 1));
    // The first call went from record 0 to 1. These two reach 2 and stay there, as it is the last
    // record.
    g.target.GetDBGridFieldAtMousePos(below.x(), below.y(), true);
    g.target.GetDBGridFieldAtMousePos(below.x(), below.y(), true);
    EXPECT_EQ(g.at(), std::make_pair(2, 1));
    // Right of the last column nothing moves.
    const QPoint right = g.view.viewport()->mapToGlobal(QPoint(300, y));
    g.moveTo(0, 0);
    g.target.GetDBGridFieldAtMousePos(right.x(), right.y(), true);
    EXPECT_EQ(g.at(), std::make_pair(0, 0));

    // Through the drag events of the grid's cells.
    QStringList seen;
    g.target.OnDragOver = [&](QWidget *, int, int, TShiftState, db::Field *f, bool &accept) {
        seen << QStringLiteral("over ") + (f ? f->FieldName() : QStringLiteral("-"));
        accept = f != nullptr;
    };
    g.target.OnDrop = [&](QWidget *, int, int, TShiftState, db::Field *f, const QString &text) {
        seen << QStringLiteral("drop ") + (f ? f->FieldName() : QStringLiteral("-")) + QLatin1Char(' ')
                + text;
    };
    QMimeData text;
    text.setText(QStringLiteral("=S(Käive)"));
    QWidget *viewport = g.view.viewport();
    const QPoint c = viewport->mapFromGlobal(g.cell(1, 2));
    EXPECT_TRUE(testsupport::sendDrag(viewport, QEvent::DragEnter, c, text).accepted);
    EXPECT_TRUE(testsupport::sendDrag(viewport, QEvent::DragMove, c, text).accepted);
    EXPECT_FALSE(
        testsupport::sendDrag(viewport, QEvent::DragMove, viewport->mapFromGlobal(right), text).accepted);
    EXPECT_TRUE(testsupport::sendDrag(viewport, QEvent::Drop, c, text).accepted);
    EXPECT_EQ(seen, QStringList({ "over C", "over -", "drop C =S(Käive)" }));
    // The grid stood on 0, 0 before the events, so it followed the mouse inside the drag handling
    // itself, with no direct call of the lookup.
    EXPECT_EQ(g.at(), std::make_pair(1, 2));

    // A handler's error is shown and the drop refused.
    ui::ScriptedScope boxes;
    g.target.OnDrop = [](QWidget *, int, int, TShiftState, db::Field *, const QString &) {
        // Qt does not support exceptions that leave an event handler, so the target has to catch
        // this one, show its message and answer the drop as refused. The scope above must exist
        // before the drop, because it collects the text of the box.
        throw EAppError(QStringLiteral("Link ei sobi"));
    };
    testsupport::sendDrag(viewport, QEvent::DragEnter, c, text);
    EXPECT_FALSE(testsupport::sendDrag(viewport, QEvent::Drop, c, text).accepted);
    EXPECT_EQ(boxes->texts(), QStringList({ "Link ei sobi" }));
}

} // namespace dragdroptest
