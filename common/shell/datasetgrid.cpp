#include "common/shell/datasetgrid.h"

#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/ui/uiservice.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <algorithm>

QSize GridSizeHint(const QTableView &grid, QSize viewHint)
{
    const QHeaderView *columns = grid.horizontalHeader();
    if (!columns || columns->length() <= 0) return viewHint;
    const QHeaderView *rows = grid.verticalHeader();
    const int frame = 2 * grid.frameWidth();
    const int bar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    const int rowHeaders = rows && !rows->isHidden() ? rows->sizeHint().width() : 0;
    const int columnHeaders = columns->isHidden() ? 0 : columns->sizeHint().height();
    const int rowHeight = rows ? rows->defaultSectionSize() : grid.fontMetrics().height() + 6;
    int width = frame + rowHeaders + columns->length() + bar;
    // No window is wider than its screen, whatever its columns.
    if (const QScreen *screen = grid.screen()) width = std::min(width, screen->availableGeometry().width());
    const int shownRows
        = grid.model() ? std::clamp(grid.model()->rowCount(), GridHintRows, GridHintMostRows) : GridHintRows;
    int rowsHeight = 0;
    for (int r = 0; r < shownRows; ++r)
        rowsHeight += grid.model() && r < grid.model()->rowCount() && rows ? rows->sectionSize(r) : rowHeight;
    return QSize(width, std::max(viewHint.height(), frame + columnHeaders + rowsHeight + bar));
}

namespace
{

// The widest value of a column among the first rows, as a cell writes it.
int shownValuesWidth(const QTableView &grid, int column)
{
    const QAbstractItemModel *model = grid.horizontalHeader()->model();
    if (!model) return 0;
    const QFontMetrics metrics(grid.font());
    const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 6;
    int widest = 0;
    const int rows = std::min(model->rowCount(), GridHintMostRows);
    for (int r = 0; r < rows; ++r) {
        const QString text = model->data(model->index(r, column), Qt::DisplayRole).toString();
        if (!text.isEmpty()) widest = std::max(widest, metrics.horizontalAdvance(text) + margin);
    }
    return widest;
}

} // namespace

bool WidenColumnsToCaptions(QTableView &grid, QVector<int> &madeWidths)
{
    QHeaderView *columns = grid.horizontalHeader();
    if (!columns || columns->isHidden()) return false;
    bool changed = false;
    const int normal = columns->defaultSectionSize();
    madeWidths.resize(columns->count(), -1);
    for (int c = 0; c < columns->count(); ++c) {
        const int size = columns->sectionSize(c);
        if (columns->isSectionHidden(c) || (size != normal && size != madeWidths[c])) continue;
        const int wanted = std::clamp(
            std::max(columns->sectionSizeHint(c), shownValuesWidth(grid, c)), normal, 3 * normal);
        if (wanted != size) {
            columns->resizeSection(c, wanted);
            changed = true;
        }
        madeWidths[c] = wanted;
    }
    return changed;
}

QTableView *MakeDataSetGrid(QWidget *parent, const char *name, db::DataSetModel *model)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    FollowDataSetRow(grid);
    return grid;
}

void FollowDataSetRow(QTableView *grid)
{
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
        [grid](const QModelIndex &current) {
            auto *model = qobject_cast<db::DataSetModel *>(grid->model());
            db::DataSet *ds = model ? model->dataSet() : nullptr;
            if (!ds || !ds->Active() || !current.isValid() || ds->RecNo() == current.row()) return;
            try {
                ds->setRecNo(current.row());
            } catch (...) {
                ui::showCurrentException();
            }
        });
}
