#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TdmTolvarMainData;

// The start of every program of the suite as far as the database core
// carries it: the error texts, the update check (the program ends when the
// updater took over), the main data module and the sign-in round (Cancel or
// ten failed tries end the program). Returns the program's exit code.
// afterSignIn makes the modules of higher layers that every program keeps
// from the sign-in to its end (the master data module); they go before the
// main data module.
using TAfterSignIn = std::function<std::unique_ptr<QObject>(TdmTolvarMainData &)>;
int RunProgram(int argc, char *argv[], const QString &title, const TAfterSignIn &afterSignIn = {});

class QMainWindow;
class QWidget;

// Shows a program's main window as its users have it: maximised on the
// screen, unless its remembered placement keeps it at a size of its own
// (then within the screen). Every program's start and the tests that start
// a program show it through this.
void ShowProgramWindow(QWidget &window);

// The message loop of a program whose start makes a main window of its own:
// the application named name, SIGTERM and SIGINT through the normal quit
// path, the mail attachment folders of earlier runs removed, then start,
// which gives the owner of all it made and sets the window to show; none
// when the program must end. Errors of the start are shown. Always 0.
using TOwnWindowStart = std::function<std::shared_ptr<void>(QWidget *&window)>;
int RunOwnWindowProgram(int argc, char *argv[], const QString &name, const TOwnWindowStart &start);

// A program started up to its message loop: its window, its main data
// module and the modules made after the sign-in, which go first.
struct TStartedProgram {
    std::unique_ptr<QMainWindow> Main;
    std::unique_ptr<TdmTolvarMainData> MainData;
    std::unique_ptr<QObject> Modules;

    TStartedProgram();
    ~TStartedProgram();
    TStartedProgram(const TStartedProgram &) = delete;
    TStartedProgram &operator=(const TStartedProgram &) = delete;
};

// RunProgram's start within a running application: none when the program
// must end (the updater took over, the sign-in failed or was cancelled).
// Errors reach the caller.
std::unique_ptr<TStartedProgram> StartProgram(const QString &title, const TAfterSignIn &afterSignIn = {});
