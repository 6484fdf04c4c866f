#pragma once

#include "platform/db/datasetmodel.h"
#include "platform/ui/windowfit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPointer>
#include <QSize>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVector>

class QWidget;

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

// Columns widen to show their whole caption and the values of the rows in
// sight, up to three default widths: a cut caption leaves the user guessing
// what the column holds. Only a column at the header's default width, or at
// the width this gave it before (kept in madeWidths), is widened: one the
// window or the user's saved layout set is left as it is. True when a width
// changed.
bool WidenColumnsToCaptions(QTableView &grid, QVector<int> &madeWidths);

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
        QObject::connect(columns, &QHeaderView::sectionCountChanged, this, [this](int, int) {
            // A dataset's columns that come and go in runs are taken in once
            // they all stand.
            auto *model = qobject_cast<db::DataSetModel *>(View::horizontalHeader()->model());
            watchCaptions();
            if (model && model->syncingColumns())
                m_columnsPending = true;
            else
                columnsChanged();
        });
        QObject::connect(columns, &QHeaderView::sectionResized, this, [this] { View::updateGeometry(); });
    }
    // The view's own model goes with its children, after this part of the
    // grid is gone: what it says then is heard no more.
    ~TColumnsGrid() override
    {
        if (m_watched) QObject::disconnect(m_watched, nullptr, this, nullptr);
    }
    QSize sizeHint() const override { return GridSizeHint(*this, View::sizeHint()); }

private:
    // Captions given once the grid stands, and the rows that come, are
    // widened to as well.
    void watchCaptions()
    {
        // The header hears of a new model before the view holds it.
        QAbstractItemModel *model = View::horizontalHeader()->model();
        if (!model || model == m_watched) return;
        m_watched = model;
        auto widen = [this, model] {
            if (View::horizontalHeader()->model() == model) widenColumns();
        };
        // Captions a pass of the columns changed wait for the pass's end,
        // which widens once.
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, this,
            [this, widen](Qt::Orientation orientation, int, int) {
                if (orientation == Qt::Horizontal && !m_columnsPending) widen();
            });
        QObject::connect(model, &QAbstractItemModel::modelReset, this, widen);
        if (auto *dataSetModel = qobject_cast<db::DataSetModel *>(model))
            QObject::connect(dataSetModel, &db::DataSetModel::columnsSynced, this, [this, model] {
                if (!m_columnsPending || View::horizontalHeader()->model() != model) return;
                m_columnsPending = false;
                columnsChanged();
            });
        QObject::connect(
            model, &QAbstractItemModel::rowsInserted, this, [widen](const QModelIndex &, int first, int) {
                if (first == 0) widen();
            });
    }

    void columnsChanged()
    {
        widenColumns();
        View::updateGeometry();
        // Columns that come once the window is open (a report's query ran
        // after it showed) widen it, once their widths are set.
        if (View::horizontalHeader()->count() > 0 && !m_askedRoom) {
            m_askedRoom = true;
            QTimer::singleShot(0, this, [this] { ui::widenToContents(*this); });
        }
    }

    // A shown window widens with its columns at once, as far as its room
    // goes: the user never sees the columns run past a window that could
    // have made room for them.
    void widenColumns()
    {
        if (WidenColumnsToCaptions(*this, m_madeWidths) && View::isVisible()) ui::widenToContents(*this);
    }

    bool m_askedRoom = false;
    bool m_columnsPending = false;
    QPointer<QAbstractItemModel> m_watched;
    QVector<int> m_madeWidths;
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
