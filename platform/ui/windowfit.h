#pragma once

// How every window of the suite takes its size and place as it first shows:
// an MDI child within its area, a dialog or another top-level window within
// the screen. No window needs a size of its own for it.

#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace ui
{

// What a window manager's title bar takes of the screen: reserved below the
// frame that Qt knows, since a window that is not yet shown knows none.
inline constexpr int TitleBarRoom = 30;

// The room a window's frame may take: for an MDI child (its QMdiSubWindow)
// the viewport of its area, in the viewport's coordinates; for a top-level
// window the available geometry of its screen less a title bar.
QRect windowRoom(const QWidget &window);

// Sizes and places the window the first time it is asked (later calls leave
// it alone, so a window the user moved stays where he put it):
// - the size is the contents' size hint, or the size the window was given
//   (asked for or remembered) where that is larger, at least the contents'
//   minimum size hint, and never more than the room;
// - a position the window was given (a remembered one) is kept, moved into
//   the room as far as needed; an MDI child without one keeps the place its
//   area chose, within the area; a top-level window without one opens
//   centred over its program's window, or the screen when it has none.
// A maximised, minimised or full-screen window is left to its area or the
// window manager. Call it just before the window shows; the shell's bases
// and execModal do.
void fitWindow(QWidget &window);

// The widget framed as a child of the area, freed as its frame closes, and
// sized and placed by fitWindow; shown by the caller.
QMdiSubWindow *addFittedSubWindow(QMdiArea &area, QWidget &contents);

// The window that holds the widget (its MDI frame, or its top-level window)
// grows to what its contents ask for now, within its room, when fitWindow
// placed it and it shows: a grid whose columns came after its window opened
// asks for them so. It never shrinks.
void widenToContents(QWidget &inside);

// The width a title bar needs to show the window's whole title beside its
// icon and buttons: a title cut short may hide which window it is.
int titleWidth(const QWidget &window);

// Whether fitWindow has already placed the window.
bool windowFitted(const QWidget &window);

// Where a rectangle of the given size lands inside the room when it wants to
// be at `at`: moved in as far as needed, the room's top-left corner winning
// when it is larger than the room.
QRect keptInside(QRect at, const QRect &room);

} // namespace ui
