/*
 * Handles application events for a main window and lists its MDI children in a menu. The filter
 * swallows a wheel event only when RouteMouseWheel reports it handled, and each menu filling first
 * takes out the entries marked by the one before.
 */
#include "common/shell/mainwindowparts.h"

#include "common/shell/smallwindows.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace
{

// Marks the menu's entries of the children, so a new filling finds them.
const char *const kChildEntry = "mdiChildEntry";

} // namespace

bool TMainWindowHooks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        bool handled = false;
        RouteMouseWheel(event, handled, WheelCase);
        return handled;
    }
    if (event->type() == QEvent::ApplicationStateChange && watched == qApp
        && QGuiApplication::applicationState() == Qt::ApplicationActive)
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isMinimized())
            modal->showNormal();
    return false;
}

void FillWindowListMenu(QMenu &menu, QMdiArea &area)
{
    // actions() returns a copy, so removing entries does not disturb the loop. deleteLater keeps
    // alive an action that may still be delivering its signal.
    for (QAction *action : menu.actions())
        if (action->property(kChildEntry).toBool()) {
            menu.removeAction(action);
            action->deleteLater();
        }
    const QList<QMdiSubWindow *> children = area.subWindowList();
    if (children.isEmpty()) return;
    menu.addSeparator()->setProperty(kChildEntry, true);
    int number = 0;
    for (QMdiSubWindow *child : children) {
        // The title is filled in last, so a "%1" inside it stays as it is.
        QAction *entry = menu.addAction(QStringLiteral("&%1 %2").arg(++number).arg(child->windowTitle()));
        entry->setProperty(kChildEntry, true);
        entry->setCheckable(true);
        entry->setChecked(child == area.activeSubWindow());
        // The child may be closed while its entry is still in the menu; the QPointer is then null
        // and the click does nothing.
        QObject::connect(entry, &QAction::triggered, &area, [&area, target = QPointer<QMdiSubWindow>(child)] {
            if (target) area.setActiveSubWindow(target);
        });
    }
}

bool IsPrintPreview(const QWidget *form)
{
    return form->inherits("QPrintPreviewDialog") || form->property("PrintPreview").toBool();
}
