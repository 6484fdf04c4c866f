/*
 * Walks the program to the day book report and logs what it meets on the way: the menus, the box
 * the report asks with, the open windows and the active window's actions. It checks nothing with
 * expectations, so its result is the log to be read.
 */
#include "programs/rastel/mainwin/fmain.h"
#include "tests/support/road/road.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMenu>
#include <gtest/gtest.h>

namespace
{
void dump(QWidget &w, const char *what)
{
    qWarning() << "DUMP" << what << w.metaObject()->className() << w.windowTitle() << w.size();
    for (QWidget *c : w.findChildren<QWidget *>()) {
        // isVisible() is also false for a child whose parent is hidden, so controls on a tab page
        // not in front are left out.
        if (!c->isVisible()) continue;
        QString text;
        if (auto *l = qobject_cast<QLabel *>(c)) text = l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(c)) text = b->text();
        if (auto *e = qobject_cast<QLineEdit *>(c)) text = e->text();
        if (auto *v = qobject_cast<QAbstractItemView *>(c)) text = road::headers(*v).join("|") + QString(" rows=%1").arg(v->model() ? v->model()->rowCount() : -1);
        qWarning() << "  " << c->metaObject()->className() << c->objectName() << text;
    }
}
TEST(Explore, DayBook)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    for (QAction *top : rastel.main().menuBar()->actions()) {
        if (!top->menu()) continue;
        // Sent by hand, since menus that fill or enable their entries on this signal would
        // otherwise be listed as they stood before opening.
        emit top->menu()->aboutToShow();
        for (QAction *a : top->menu()->actions()) qWarning() << "MENU" << top->text() << "/" << a->text() << a->isEnabled() << a->isVisible() << a->shortcut();
    }
    // Queued before the menu call, which brings up the box this handler answers.
    rastel.boxes().handle([](QWidget &box) { dump(box, "params"); road::click(box, "OK"); });
    rastel.menu({ "Aruanded", "Muud aruanded", "Päevaraamat" });
    road::settle(500);
    for (auto *w : rastel.windows()) dump(*w, "window");
    for (QAction *a : rastel.activeWindow()->findChildren<QAction *>()) qWarning() << "WACTION" << a->text() << a->isEnabled() << a->isVisible();
    rastel.boxes().handle([](QWidget &box) { dump(box, "x"); });
}
}
