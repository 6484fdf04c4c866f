#include "common/exchange/dragdrop.h"

#include "common/shell/helperfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/ui/uiservice.h"

#include <QAbstractScrollArea>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QTableView>

TShiftState ShiftStateOf(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons)
{
    TShiftState s;
    if (keys & Qt::ShiftModifier) s |= ssShift;
    if (keys & Qt::ControlModifier) s |= ssCtrl;
    if (keys & Qt::AltModifier) s |= ssAlt;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

QMimeData *MakeTextMimeData(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

TDragResult MakeUnicodeTextMedium(QObject *source, const QString &text, Qt::DropActions okEffects)
{
    // The drag owns the data and goes with the drag's end.
    auto *drag = new QDrag(source);
    drag->setMimeData(MakeTextMimeData(text));
    const Qt::DropAction effect = drag->exec(okEffects);
    drag->deleteLater();
    return TDragResult { effect != Qt::IgnoreAction, effect };
}

// --- TGenericVCLDropTarget ------------------------------------------------

TGenericVCLDropTarget::TGenericVCLDropTarget(QObject *owner)
    : QObject(owner)
{
}

TGenericVCLDropTarget::~TGenericVCLDropTarget()
{
    // The control may outlive us; it must not keep sending drags here.
    release();
}

void TGenericVCLDropTarget::release()
{
    QObject::disconnect(m_watch);
    if (m_control) {
        m_control->removeEventFilter(this);
        m_control->setAcceptDrops(m_controlAcceptedDrops);
    }
    if (m_viewport) {
        m_viewport->removeEventFilter(this);
        m_viewport->setAcceptDrops(m_viewportAcceptedDrops);
    }
    m_viewport = nullptr;
    m_registered = false;
}

void TGenericVCLDropTarget::SetDropTarget(QWidget *control)
{
    if (m_registered) release();
    m_control = control;
    if (!control) return;
    m_controlAcceptedDrops = control->acceptDrops();
    control->installEventFilter(this);
    control->setAcceptDrops(true);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) {
        m_viewport = area->viewport();
        m_viewportAcceptedDrops = m_viewport->acceptDrops();
        m_viewport->installEventFilter(this);
        m_viewport->setAcceptDrops(true);
    }
    m_watch = connect(control, &QObject::destroyed, this, [this] { m_registered = false; });
    m_registered = true;
}

bool TGenericVCLDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver || (receiver != m_control && receiver != m_viewport)) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave
        && type != QEvent::Drop)
        return false;
    // A handler's error (a link the window cannot take, a record that cannot
    // be left) must not run through Qt's event delivery: the user sees it
    // and the drag is refused.
    try {
        switch (type) {
        case QEvent::DragEnter:
            DragEnter(receiver, static_cast<QDragEnterEvent *>(event));
            break;
        case QEvent::DragMove:
            DragOver(receiver, static_cast<QDragMoveEvent *>(event));
            break;
        case QEvent::DragLeave:
            DragLeave(static_cast<QDragLeaveEvent *>(event));
            break;
        default:
            Drop(receiver, static_cast<QDropEvent *>(event));
            break;
        }
    } catch (const EAppError &e) {
        event->ignore();
        ui::ShowError(e.message());
    } catch (const std::exception &e) {
        event->ignore();
        ui::ShowError(QString::fromUtf8(e.what()));
    }
    return true;
}

// --- TBaseTextDropTarget -------------------------------------------------

namespace
{
QPoint screenPoint(QWidget *receiver, const QDropEvent *event)
{
    return receiver->mapToGlobal(event->position().toPoint());
}
} // namespace

void TBaseTextDropTarget::DragEnter(QWidget *receiver, QDragEnterEvent *event)
{
    // Without text there is nothing to hand over; refusing here keeps the
    // rest of the drag away from us.
    if (!event->mimeData() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    if (OnDragEnter) {
        const QPoint p = screenPoint(receiver, event);
        OnDragEnter(TargetControl(), p.x(), p.y(), ShiftStateOf(event->modifiers(), event->buttons()));
    }
    event->acceptProposedAction();
}

void TBaseTextDropTarget::DragOver(QWidget *receiver, QDragMoveEvent *event)
{
    bool accept = true;
    const QPoint p = screenPoint(receiver, event);
    DoDragOver(p.x(), p.y(), ShiftStateOf(event->modifiers(), event->buttons()), accept);
    if (accept) {
        event->acceptProposedAction();
    } else {
        // The no-drop cursor; the next move asks again.
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void TBaseTextDropTarget::DragLeave(QDragLeaveEvent *event)
{
    if (OnDragLeave) OnDragLeave(TargetControl());
    event->accept();
}

void TBaseTextDropTarget::Drop(QWidget *receiver, QDropEvent *event)
{
    if (!event->mimeData() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    QString text = event->mimeData()->text();
    // Other programs may hand over a buffer longer than its text.
    const qsizetype end = text.indexOf(QChar(0));
    if (end >= 0) text.truncate(end);
    const QPoint p = screenPoint(receiver, event);
    DoDrop(p.x(), p.y(), ShiftStateOf(event->modifiers(), event->buttons()), text);
    event->acceptProposedAction();
}

void TBaseTextDropTarget::DoDragOver(int, int, TShiftState, bool &)
{
}

void TBaseTextDropTarget::DoDrop(int, int, TShiftState, const QString &)
{
}

// --- TTextDropTarget -----------------------------------------------------

void TTextDropTarget::DoDragOver(int x, int y, TShiftState shift, bool &accept)
{
    if (OnDragOver) OnDragOver(TargetControl(), x, y, shift, accept);
}

void TTextDropTarget::DoDrop(int x, int y, TShiftState shift, const QString &dropText)
{
    if (OnDrop) OnDrop(TargetControl(), x, y, shift, dropText);
}

// --- TDBGridTextDropTarget -----------------------------------------------

namespace
{

// The grid's cells counted as the drag sees them: column 0 is the indicator
// column and row 0 the title row, data columns and rows follow from 1; -1
// is outside.
struct GridCell {
    int column = -1;
    int row = -1;
};

// Our grids show the vertical header as the indicator column. A grid
// without it has no such column, so a point left of the first data column
// (its frame) is taken for the indicator.
int gridColumnAt(const QTableView &grid, const QPoint &inGrid, const QPoint &inView)
{
    const QHeaderView *indicator = grid.verticalHeader();
    if (indicator && !indicator->isHidden()) {
        const QRect r = indicator->geometry();
        if (inGrid.x() >= r.left() && inGrid.x() <= r.right()) return 0;
    } else if (inView.x() < 0 && inGrid.x() >= 0) {
        return 0;
    }
    if (inView.x() < 0 || inView.x() >= grid.viewport()->width()) return -1;
    const int column = grid.columnAt(inView.x());
    return column < 0 ? -1 : column + 1;
}

int gridRowAt(const QTableView &grid, const QPoint &inGrid, const QPoint &inView)
{
    const QHeaderView *title = grid.horizontalHeader();
    if (title && !title->isHidden()) {
        const QRect r = title->geometry();
        if (inGrid.y() >= r.top() && inGrid.y() <= r.bottom()) return 0;
    }
    if (inView.y() < 0 || inView.y() >= grid.viewport()->height()) return -1;
    const int row = grid.rowAt(inView.y());
    return row < 0 ? -1 : row + 1;
}

// The shown column left of the given one in the order the user sees; -1
// when there is none.
int columnLeftOf(const QTableView &grid, int column)
{
    if (column < 0) return -1;
    const QHeaderView *header = grid.horizontalHeader();
    for (int v = header->visualIndex(column) - 1; v >= 0; --v) {
        const int logical = header->logicalIndex(v);
        if (!grid.isColumnHidden(logical)) return logical;
    }
    return -1;
}

} // namespace

db::Field *TDBGridTextDropTarget::GetDBGridFieldAtMousePos(int x, int y, bool moveCurrent)
{
    auto *grid = qobject_cast<QTableView *>(TargetControl());
    auto *model = grid ? qobject_cast<db::DataSetModel *>(grid->model()) : nullptr;
    if (!model) return nullptr;
    db::DataSet *ds = model->dataSet();

    const QPoint screen(x, y);
    const QPoint inGrid = grid->mapFromGlobal(screen);
    const QPoint inView = grid->viewport()->mapFromGlobal(screen);
    GridCell cell { gridColumnAt(*grid, inGrid, inView), gridRowAt(*grid, inGrid, inView) };
    if (cell.column < 0 || cell.row < 0) cell = GridCell();

    const int selected = grid->currentIndex().isValid() ? grid->currentIndex().column() : -1;
    const int current = ds && ds->Active() ? ds->RecNo() : -1;
    int select = selected;
    int step = 0;
    db::Field *field = nullptr;

    if (cell.column >= 0) {
        if (cell.column > 0 && cell.row > 0) field = model->fieldOfColumn(cell.column - 1);
        select = cell.column > 0 ? cell.column - 1 : columnLeftOf(*grid, selected);
        // The title row stands for the record above the top one shown.
        const int target = cell.row > 0 ? cell.row - 1 : grid->rowAt(0) - 1;
        step = target - current;
    } else {
        // Outside the cells. The column is found by x alone; below the last
        // row of a data column the drag moves on a record a move.
        const int column = gridColumnAt(*grid, inGrid, inView);
        const bool topRow
            = (grid->horizontalHeader() && !grid->horizontalHeader()->isHidden()) || model->rowCount() > 0;
        if (column > 0 && topRow) {
            select = column - 1;
            step = 1;
        }
    }

    if (!moveCurrent || current < 0) return field;
    if (step != 0) ds->MoveBy(step);
    const int row = ds->RecNo();
    while (row >= model->rowCount() && model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    const QModelIndex at = model->index(row, select >= 0 ? select : std::max(0, selected));
    if (at.isValid()) {
        if (at != grid->currentIndex()) grid->setCurrentIndex(at);
        grid->scrollTo(at);
    }
    return field;
}

void TDBGridTextDropTarget::DoDragOver(int x, int y, TShiftState shift, bool &accept)
{
    db::Field *field = GetDBGridFieldAtMousePos(x, y, true);
    if (OnDragOver) OnDragOver(TargetControl(), x, y, shift, field, accept);
}

void TDBGridTextDropTarget::DoDrop(int x, int y, TShiftState shift, const QString &dropText)
{
    db::Field *field = GetDBGridFieldAtMousePos(x, y, true);
    if (OnDrop) OnDrop(TargetControl(), x, y, shift, field, dropText);
}
