#include "platform/ui/windowfit.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSplitter>
#include <QWidget>
#include <algorithm>

namespace ui
{

namespace
{

const char *const FittedProperty = "tolvarWindowFitted";

QScreen *screenOf(const QWidget &window)
{
    if (QWidget *parent = window.parentWidget())
        if (QScreen *screen = parent->window()->screen()) return screen;
    if (QScreen *screen = window.screen()) return screen;
    return QGuiApplication::primaryScreen();
}

// The area a frame belongs to, when it is an MDI child's.
QMdiArea *areaOf(const QWidget &window)
{
    auto *frame = qobject_cast<const QMdiSubWindow *>(&window);
    return frame ? frame->mdiArea() : nullptr;
}

// The contents' own wish: the layout's hint, or for a window placed by hand
// the extent of its children, as Qt's own adjustSize reads it.
QSize contentsHint(QWidget &w)
{
    // The layouts keep the hints they read last, and hear of a change only
    // through events that have not run yet (columns that came with the data).
    for (QWidget *child : w.findChildren<QWidget *>())
        if (!child->isWindow()) child->updateGeometry();
    if (QLayout *layout = w.layout()) {
        layout->invalidate();
        layout->activate();
    }
    QSize hint = w.sizeHint();
    if (!hint.isValid()) {
        const QRect children = w.childrenRect();
        if (!children.isNull()) hint = children.size() + QSize(2 * children.x(), 2 * children.y());
    }
    return hint;
}

QSize contentsMinimum(const QWidget &w)
{
    const QSize least = w.minimumSizeHint();
    return least.isValid() ? least : QSize(0, 0);
}

// The frame Qt draws round a top-level window, known once the window exists
// on the screen.
QMargins frameMarginsOf(QWidget &window)
{
    if (!window.testAttribute(Qt::WA_WState_Created)) window.winId();
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(std::max(0, inner.left() - frame.left()), std::max(0, inner.top() - frame.top()),
        std::max(0, frame.right() - inner.right()), std::max(0, frame.bottom() - inner.bottom()));
}

// Contents whose height follows their width (a search row that goes on
// in a next row) take the height they need at the width they get.
QSize withHeightForWidth(QWidget &contents, QSize size)
{
    QLayout *layout = contents.layout();
    if (layout && layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    return size;
}

// The size the contents want within the most they may have.
QSize wantedSize(QWidget &contents, QSize given, QSize most)
{
    QSize wanted = contentsHint(contents);
    if (!wanted.isValid()) wanted = contents.size();
    if (given.isValid()) wanted = wanted.expandedTo(given);
    wanted = wanted.expandedTo(contentsMinimum(contents)).expandedTo(contents.minimumSize());
    return withHeightForWidth(contents, wanted.boundedTo(most)).boundedTo(most);
}

// A splitter laid out before its panes knew what they hold shares its room
// as it did then; once it has room for what each pane asks, each gets it.
void shareSplitters(QWidget &contents)
{
    for (QSplitter *splitter : contents.findChildren<QSplitter *>()) {
        const bool across = splitter->orientation() == Qt::Horizontal;
        QList<int> wanted;
        bool cramped = false;
        int total = 0;
        for (int i = 0; i < splitter->count(); ++i) {
            QWidget *pane = splitter->widget(i);
            const int hint
                = pane->isHidden() ? 0 : (across ? pane->sizeHint().width() : pane->sizeHint().height());
            const int has = across ? pane->width() : pane->height();
            if (!pane->isHidden() && has < hint) cramped = true;
            wanted << std::max(0, hint);
            total += std::max(0, hint);
        }
        const int room = across ? splitter->width() : splitter->height();
        if (cramped && total > 0 && total <= room) splitter->setSizes(wanted);
    }
}

// What a window's own show handlers fill in (a list opened as it shows)
// is known once it is shown: the window then grows to that, before the
// user has it in front of him.
class WidenAfterShow : public QObject
{
public:
    explicit WidenAfterShow(QWidget &window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent && watched == parent()) {
            watched->removeEventFilter(this);
            deleteLater();
            widenToContents(*static_cast<QWidget *>(watched));
        }
        return false;
    }
};

void fitSubWindow(QMdiSubWindow &frame)
{
    QMdiArea *area = frame.mdiArea();
    // An area that is not on the screen yet has no size to keep a window in.
    const bool areaShown = area && area->isVisible();
    const QRect room = windowRoom(frame);
    const QMargins m = frame.contentsMargins();
    const QSize decoration(m.left() + m.right(), m.top() + m.bottom());
    QWidget *contents = frame.widget();
    QSize wanted = frame.sizeHint();
    if (contents) {
        contents->ensurePolished();
        // A size the window asked for before it was framed.
        const QSize asked = contents->testAttribute(Qt::WA_Resized) ? contents->size() : QSize();
        wanted = wanted.expandedTo(wantedSize(*contents, asked, room.size() - decoration) + decoration);
    }
    if (frame.testAttribute(Qt::WA_Resized)) wanted = wanted.expandedTo(frame.size());
    wanted.setWidth(std::max(wanted.width(), titleWidth(frame)));
    wanted = wanted.expandedTo(frame.minimumSizeHint()).boundedTo(room.size());
    wanted = wanted.expandedTo(frame.minimumSize()).boundedTo(frame.maximumSize());
    frame.resize(wanted);
    if (areaShown) frame.move(keptInside(frame.geometry(), room).topLeft());
}

void fitTopLevel(QWidget &window)
{
    window.ensurePolished();
    const QMargins m = frameMarginsOf(window);
    const QSize frameExtra(m.left() + m.right(), m.top() + m.bottom());
    const QRect room = windowRoom(window);
    const QSize given = window.testAttribute(Qt::WA_Resized) ? window.size() : QSize();
    QSize size = wantedSize(window, given, room.size() - frameExtra);
    size.setWidth(std::max(size.width(), std::min(titleWidth(window), room.width() - frameExtra.width())));
    size = size.expandedTo(window.minimumSize()).boundedTo(window.maximumSize());

    // The frame as the screen holds it: Qt's frame with the title bar below.
    const QSize outer = size + frameExtra + QSize(0, TitleBarRoom);
    QRect at(window.pos(), outer);
    if (!window.testAttribute(Qt::WA_Moved)) {
        QWidget *program = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        if (!program || !program->isVisible()) program = QApplication::activeWindow();
        if (program == &window || (program && !program->isVisible())) program = nullptr;
        at.moveCenter(program ? program->frameGeometry().center() : room.center());
    }
    window.resize(size);
    window.move(keptInside(at, room).topLeft());
}

} // namespace

int titleWidth(const QWidget &window)
{
    const QString title = window.windowTitle();
    if (title.isEmpty()) return 0;
    // Title bars write the title in bold, and the frame's own title bar
    // keeps room on both sides of it.
    constexpr int IconAndButtons = 5 * TitleBarRoom;
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + IconAndButtons;
}

QRect windowRoom(const QWidget &window)
{
    if (QMdiArea *area = areaOf(window)) {
        if (area->isVisible()) return area->viewport()->rect();
    } else if (!window.isWindow()) {
        if (QWidget *parent = window.parentWidget()) return parent->rect();
    }
    QScreen *screen = screenOf(window);
    QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    room.setHeight(room.height() - TitleBarRoom);
    return room;
}

QRect keptInside(QRect at, const QRect &room)
{
    if (at.right() > room.right()) at.moveRight(room.right());
    if (at.bottom() > room.bottom()) at.moveBottom(room.bottom());
    if (at.left() < room.left()) at.moveLeft(room.left());
    if (at.top() < room.top()) at.moveTop(room.top());
    return at;
}

// The part of the room a window may grow into without covering the windows
// that stand beside it, left or right, in the same area: windows put side
// by side stay so as their contents grow, as long as they have room for
// what their contents need.
static QRect roomBesideOthers(const QMdiSubWindow &frame, QRect room)
{
    QMdiArea *area = frame.mdiArea();
    if (!area) return room;
    const QRect mine = frame.geometry();
    for (QMdiSubWindow *other : area->subWindowList()) {
        if (other == &frame || !other->isVisible() || other->isMinimized() || other->isMaximized()) continue;
        const QRect beside = other->geometry();
        if (beside.intersects(mine)) continue;
        if (beside.left() > mine.right()) room.setRight(std::min(room.right(), beside.left() - 1));
        if (beside.right() < mine.left()) room.setLeft(std::max(room.left(), beside.right() + 1));
    }
    return room;
}

bool windowFitted(const QWidget &window)
{
    return window.property(FittedProperty).toBool();
}

void fitWindow(QWidget &window)
{
    QWidget *target = &window;
    if (!window.isWindow()) {
        // An MDI child is fitted by its frame.
        auto *frame = qobject_cast<QMdiSubWindow *>(&window);
        if (!frame) frame = qobject_cast<QMdiSubWindow *>(window.parentWidget());
        if (!frame) return;
        target = frame;
    }
    if (windowFitted(*target)) return;
    if (target->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    target->setProperty(FittedProperty, true);
    if (!target->isVisible()) new WidenAfterShow(*target);
    if (auto *frame = qobject_cast<QMdiSubWindow *>(target))
        fitSubWindow(*frame);
    else
        fitTopLevel(*target);
}

QMdiSubWindow *addFittedSubWindow(QMdiArea &area, QWidget &contents)
{
    QMdiSubWindow *frame = area.addSubWindow(&contents);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    fitWindow(*frame);
    return frame;
}

void widenToContents(QWidget &inside)
{
    QWidget *target = inside.window();
    for (QWidget *w = &inside; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w)) {
            target = w;
            break;
        }
    if (!target || !windowFitted(*target) || !target->isVisible()) return;
    if (target->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    QRect room = windowRoom(*target);
    if (auto *frame = qobject_cast<QMdiSubWindow *>(target)) {
        // A window whose contents need more than the room beside the others
        // takes the whole area: it never stays smaller than its contents.
        const QRect beside = roomBesideOthers(*frame, room);
        if (frame->minimumSizeHint().width() <= beside.width()) room = beside;
        QWidget *contents = frame->widget();
        if (!contents) return;
        const QMargins m = frame->contentsMargins();
        const QSize decoration(m.left() + m.right(), m.top() + m.bottom());
        const QSize most = room.size() - decoration;
        QSize grown = frame->size().expandedTo((contentsHint(*contents) + decoration).boundedTo(room.size()));
        grown.setHeight(std::max(grown.height(),
            withHeightForWidth(*contents, (grown - decoration).boundedTo(most)).boundedTo(most).height()
                + decoration.height()));
        if (grown != frame->size()) {
            frame->resize(grown);
            if (frame->mdiArea() && frame->mdiArea()->isVisible())
                frame->move(keptInside(frame->geometry(), room).topLeft());
        }
        shareSplitters(*contents);
        return;
    }
    const QMargins m = frameMarginsOf(*target);
    const QSize frameExtra(m.left() + m.right(), m.top() + m.bottom());
    const QSize hint = contentsHint(*target);
    if (!hint.isValid()) return;
    const QSize most = room.size() - frameExtra;
    QSize grown = target->size().expandedTo(hint.boundedTo(most));
    grown.setHeight(std::max(
        grown.height(), withHeightForWidth(*target, grown.boundedTo(most)).boundedTo(most).height()));
    if (grown == target->size()) {
        shareSplitters(*target);
        return;
    }
    // It grows round its middle, as a dialog centred over its program stays so.
    QRect at(target->frameGeometry().topLeft(), target->frameGeometry().size() + QSize(0, TitleBarRoom));
    const QPoint middle = at.center();
    at.setSize(grown + frameExtra + QSize(0, TitleBarRoom));
    at.moveCenter(middle);
    target->resize(grown);
    target->move(keptInside(at, room).topLeft());
    shareSplitters(*target);
}

} // namespace ui
