#pragma once

#include "common/shell/smallwindows.h"

#include <QObject>

class QEvent;
class QMdiArea;
class QMenu;
class QWidget;

// The application's message hook of a program's main window: the mouse
// wheel goes to the control under the pointer, and a minimised modal window
// comes back when the program is activated, or the program would stay
// locked behind it. Installed on the application by the main window.
class TMainWindowHooks : public QObject
{
public:
    using QObject::QObject;

    // The program's own case of the wheel (RouteMouseWheel).
    TWheelCase WheelCase;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The window menu's entries of the open MDI children, below the menu's own
// items: a separator, then the numbered titles with the active one ticked;
// choosing one brings it forward. The entries of the last filling go first.
void FillWindowListMenu(QMenu &menu, QMdiArea &area);

// Whether the form is a print preview, which keeps its own font.
bool IsPrintPreview(const QWidget *form);
