#include "platform/ui/quitsignals.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

constexpr int QuitSignals[] = { SIGTERM, SIGINT };

// The self-pipe: the handler writes into [1], the notifier reads [0].
int g_pipe[2] = { -1, -1 };
volatile std::sig_atomic_t g_requested = 0;

extern "C" void onQuitSignal(int)
{
    const int saved = errno;
    g_requested = 1;
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        // A full pipe already holds a request: nothing is lost.
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

bool makePipe()
{
    if (g_pipe[0] >= 0) return true;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return false;
    g_pipe[0] = fds[0];
    g_pipe[1] = fds[1];
    return true;
}

void installHandlers()
{
    for (const int sig : QuitSignals) {
        if (ui::QuitHandlerInstalled(sig)) continue;
        struct sigaction action {
        };
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        // A read or write that the signal interrupts goes on: the program
        // ends through its event loop, not through a failed system call.
        action.sa_flags = SA_RESTART;
        ::sigaction(sig, &action, nullptr);
    }
}

// Leaves every running event loop, the main one included, with code 0. A
// loop that starts later (the main loop after a modal phase of start-up)
// is left too, through the queued call.
void requestQuit()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) return;
    QCoreApplication::exit(0);
    QMetaObject::invokeMethod(
        app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

QPointer<QSocketNotifier> &notifier()
{
    static QPointer<QSocketNotifier> n;
    return n;
}

// Joins the signal pipe to the application: the notifier that turns a
// signal into a quit, and the guard that puts our handlers back whenever
// the database client replaced them.
void attachToApplication()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || g_pipe[0] < 0 || notifier()) return;
    auto *n = new QSocketNotifier(qintptr(g_pipe[0]), QSocketNotifier::Read, app);
    notifier() = n;
    QObject::connect(n, &QSocketNotifier::activated, app, [] {
        char buffer[64];
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) { }
        requestQuit();
    });
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(app->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app, &installHandlers);
    // A signal that came before the application existed.
    if (g_requested) requestQuit();
}

} // namespace

namespace ui
{

void QuitOnSignals()
{
    static std::atomic_bool registered { false };
    if (!makePipe()) return;
    installHandlers();
    if (!registered.exchange(true)) {
        // Runs now when the application exists, else when it is made.
        qAddPreRoutine(&attachToApplication);
    } else {
        attachToApplication();
    }
}

bool QuitRequested()
{
    return g_requested != 0;
}

bool QuitHandlerInstalled(int signalNumber)
{
    struct sigaction current {
    };
    if (::sigaction(signalNumber, nullptr, &current) != 0) return false;
    return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == onQuitSignal;
}

} // namespace ui
