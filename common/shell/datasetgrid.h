#pragma once

#include "platform/ui/windowfit.h"

#include <QHeaderView>
#include <QSize>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

class QWidget;

namespace db
{
class DataSetModel;
}

// The rows a grid asks room for, whatever it holds when its window opens,
// and the most it asks for when it holds more: a report reads best whole,
// as far as its window's room goes.
inline constexpr int GridHintRows = 10;
inline constexpr int GridHintMostRows = 30;

// What a grid asks of its window: its columns side by side (as far as its
// screen is wide) and its rows, at least GridHintRows and at most
// GridHintMostRows, with its frame, headers and scroll bars; the view's own
// hint while it has no columns.
QSize GridSizeHint(const QTableView &grid, QSize viewHint);

// A grid that asks for its columns, so that its window opens wide enough to
// show them (as far as the screen allows) and follows as they come and go.
template <class View> class TColumnsGrid : public View
{
public:
    template <class... Args>
    explicit TColumnsGrid(Args &&...args)
        : View(std::forward<Args>(args)...)
    {
        QHeaderView *columns = View::horizontalHeader();
        QObject::connect(columns, &QHeaderView::sectionCountChanged, this, [this](int, int count) {
            View::updateGeometry();
            // Columns that come once the window is open (a report's query
            // ran after it showed) widen it, once their widths are set.
            if (count > 0 && !m_askedRoom) {
                m_askedRoom = true;
                QTimer::singleShot(0, this, [this] { ui::widenToContents(*this); });
            }
        });
        QObject::connect(columns, &QHeaderView::sectionResized, this, [this] { View::updateGeometry(); });
    }
    QSize sizeHint() const override { return GridSizeHint(*this, View::sizeHint()); }

private:
    bool m_askedRoom = false;
};

// The grids of the suite's windows: over a dataset or any other model, and
// over items of their own.
using TDataSetGrid = TColumnsGrid<QTableView>;
using TStringGrid = TColumnsGrid<QTableWidget>;

// A read-only grid of whole rows over a dataset model: choosing a row moves
// the dataset to it, so the window's buttons work on the row the user sees.
// An error while moving is shown, not raised out of the selection signal.
QTableView *MakeDataSetGrid(QWidget *parent, const char *name, db::DataSetModel *model);

// The same row following for a grid made elsewhere: the dataset moves with
// the grid's current row, whichever dataset the model shows at the time.
void FollowDataSetRow(QTableView *grid);
