#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <gtest/gtest.h>

// One main for every test program: a QApplication on the offscreen platform,
// and a strict scripted UI service so that a box that no test expected fails
// that test instead of blocking the run. Tests that expect boxes install a
// scripted service of their own for their scope.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    auto guard = std::make_unique<ui::ScriptedUiService>();
    guard->setStrict(true);
    guard->setFailureHandler([](const QString &what) { ADD_FAILURE() << "unexpected dialog: " << what.toStdString(); });
    ui::setService(std::move(guard));
    return RUN_ALL_TESTS();
}
