#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace
{

// One test program holds the tests of several folders of tests/; CTest runs
// it once per folder, naming the folder in TOLVAR_TEST_FOLDER. Unless a
// filter was given by hand, only the tests whose source lies in that folder
// run: a filter of their full names. A test folder may hold the folders of
// other tests (the suites of one source folder's parts lie under its own):
// their tests are theirs, not the outer folder's.
void RunOnlyTheFolder()
{
    const std::string folder = qEnvironmentVariable("TOLVAR_TEST_FOLDER").toStdString();
    if (folder.empty() || GTEST_FLAG_GET(filter) != "*") return;
    const std::string mark = folder + '/';
    std::string filter;
    const testing::UnitTest &all = *testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const testing::TestSuite &suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo &test = *suite.GetTestInfo(t);
            const std::string file = test.file();
            const auto at = file.find(mark);
            if (at == std::string::npos || (at > 0 && file[at - 1] != '/')) continue;
            if (file.find('/', at + mark.size()) != std::string::npos) continue;
            if (!filter.empty()) filter += ':';
            filter += std::string(test.test_suite_name()) + '.' + test.name();
        }
    }
    // A folder without tests runs none, rather than every test of the program.
    GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
}

} // namespace

// One main for every test program: a QApplication on the offscreen platform,
// and a strict scripted UI service so that a box that no test expected fails
// that test instead of blocking the run. Tests that expect boxes install a
// scripted service of their own for their scope. When tests were skipped and
// none failed, a last line says so, for CTest to report the program as
// skipped (SKIP_REGULAR_EXPRESSION in cmake/Tolvar.cmake).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the programs write into the user's configuration folder stays
    // with this run, not in the home of whoever runs the tests.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    RunOnlyTheFolder();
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
