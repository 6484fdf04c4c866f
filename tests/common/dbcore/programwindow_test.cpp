#include "common/dbcore/programstart.h"
#include "platform/ui/windowfit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <gtest/gtest.h>

namespace
{

TEST(ProgramWindow, OpensMaximisedUnlessItsPlacementKeepsASizeOfItsOwn)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QMainWindow fresh;
        ShowProgramWindow(fresh);
        QApplication::processEvents();
        EXPECT_TRUE(fresh.isMaximized());
    }
    {
        // Left maximised: the remembered bounds are its normal ones.
        QMainWindow maximised;
        maximised.setGeometry(10, 10, 500, 400);
        maximised.setWindowState(Qt::WindowMaximized);
        ShowProgramWindow(maximised);
        QApplication::processEvents();
        EXPECT_TRUE(maximised.isMaximized());
    }
    {
        // Left at a size of its own, partly off the screen: it stays that
        // size, on the screen.
        QMainWindow own;
        own.move(screen.right() - 100, 50);
        own.resize(700, 500);
        ShowProgramWindow(own);
        QApplication::processEvents();
        EXPECT_FALSE(own.isMaximized());
        EXPECT_EQ(own.size(), QSize(700, 500));
        const QRect outer(
            own.frameGeometry().topLeft(), own.frameGeometry().size() + QSize(0, ui::TitleBarRoom));
        EXPECT_TRUE(screen.contains(outer));
    }
}

} // namespace
