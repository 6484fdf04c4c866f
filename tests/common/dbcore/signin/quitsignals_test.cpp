// SIGTERM and SIGINT leave the event loops with code 0, also after the
// database client library put handlers of its own on both signals. Each
// case runs in a child process of its own (a death test): the signal ends
// the child's loops for good.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/quitsignals.h"
#include "tests/support/testsupport.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace
{

// The database client puts its handlers on the signals at its first
// attachment, also a failed one.
void attachOnce()
{
    testsupport::TempDir dir;
    db::Database d;
    d.DatabaseName = dir.filePath(QStringLiteral("puudub/x.fdb"));
    d.Params = QStringList { QStringLiteral("user_name=SYSDBA") };
    try {
        d.Connect();
    } catch (const db::DbError &) {
    }
}

// Runs in the child: ends it with 0 only when the signal left the loop
// with 0 after every handler swap.
[[noreturn]] void quitOn(int signalNumber, bool installFirst)
{
    if (installFirst) ui::QuitOnSignals();
    attachOnce();
    if (ui::QuitHandlerInstalled(signalNumber)) {
        std::fprintf(stderr, "the client library took no signal\n");
        std::_Exit(3);
    }
    ui::QuitOnSignals();
    if (!ui::QuitHandlerInstalled(signalNumber)) {
        std::fprintf(stderr, "our handler is not back\n");
        std::_Exit(4);
    }
    // Something replaces it again: the next wait of the loop puts it back.
    std::signal(signalNumber, SIG_IGN);
    QEventLoop loop;
    QTimer::singleShot(100, [signalNumber] {
        if (!ui::QuitHandlerInstalled(signalNumber)) {
            std::fprintf(stderr, "the loop did not put our handler back\n");
            std::_Exit(5);
        }
        std::raise(signalNumber);
    });
    QTimer::singleShot(5000, [] {
        std::fprintf(stderr, "the signal did not end the loop\n");
        std::_Exit(6);
    });
    const int code = loop.exec();
    std::fprintf(stderr, "loop left with %d, quit requested %d\n", code, int(ui::QuitRequested()));
    std::_Exit(code == 0 && ui::QuitRequested() ? 0 : 7);
}

TEST(QuitOnSignals, SigtermEndsTheLoopAfterTheClientLibraryTookIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitOn(SIGTERM, false), ::testing::ExitedWithCode(0), "loop left with 0, quit requested 1");
}

TEST(QuitOnSignals, SigintEndsTheLoopWhenInstalledBeforeTheClientLibrary)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitOn(SIGINT, true), ::testing::ExitedWithCode(0), "loop left with 0, quit requested 1");
}

// The handler installed in a program that never sees a signal changes
// nothing: no quit is asked for.
TEST(QuitOnSignals, NoSignalNoQuit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ui::QuitOnSignals();
            QEventLoop loop;
            QTimer::singleShot(200, &loop, [&loop] { loop.exit(42); });
            const int code = loop.exec();
            std::fprintf(stderr, "left with %d, quit requested %d\n", code, int(ui::QuitRequested()));
            std::_Exit(code == 42 && !ui::QuitRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "left with 42, quit requested 0");
}

} // namespace
