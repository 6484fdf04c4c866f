#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <iostream>

// One main for every test program: a QApplication on the offscreen platform,
// and a strict scripted UI service so that a box that no test expected fails
// that test instead of blocking the run. Tests that expect boxes install a
// scripted service of their own for their scope. When tests were skipped and
// none failed, a last line says so, for CTest to report the program as
// skipped (SKIP_REGULAR_EXPRESSION in cmake/Tolvar.cmake).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    auto guard = std::make_unique<ui::ScriptedUiService>();
    guard->setStrict(true);
    guard->setFailureHandler(
        [](const QString &what) { ADD_FAILURE() << "unexpected dialog: " << what.toStdString(); });
    ui::setService(std::move(guard));
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest &run = *testing::UnitTest::GetInstance();
    if (result == 0 && run.skipped_test_count() > 0)
        std::cout << TOLVAR_TEST_SKIP_MARK << ' ' << run.skipped_test_count() << " of "
                  << run.test_to_run_count() << " tests skipped" << std::endl;
    return result;
}
