#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TdmTolvarMainData;
class TfmEelistused;
class TMessageSenderKelTs;
class TProgramFrame;

// The first steps of every program's start, before its windows: the error
// texts and Qt's own texts in the program's language, the application title,
// the version history behind the about box, and the update check. False when
// the program must end (the updater took over, or a quit was asked for).
bool BeginProgramStart(const QString &title);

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

// The start every program with a frame of its own runs, up to its message
// loop: the title, the update check, the link messenger, the main window,
// the main data module, the sign-in round of ten tries, the preferences and
// then the program's own modules. What the program brings:
struct TProgramStartParts {
    QString Title = {};
    // What the program makes before its messenger and window (its language
    // module, an automation hub), kept until everything else has gone.
    std::function<std::shared_ptr<void>()> MakeBase = {};
    // The commands of windows above the frame, registered before the frame
    // builds its menus from them.
    std::function<void()> RegisterCommands = {};
    std::function<std::unique_ptr<TProgramFrame>()> MakeFrame = {};
    // The preferences window of the program; none: the shared one.
    std::function<std::unique_ptr<TfmEelistused>(QWidget *owner)> MakePreferences = {};
    // Told when the sign-in failed or was cancelled, before the program ends.
    std::function<void()> SignInFailed = {};
    // The program's modules above the main data module that the preferences
    // window reads, made after the sign-in and before it.
    std::function<std::unique_ptr<QObject>(TdmTolvarMainData &, TProgramFrame &)> MakeFirstModules = {};
    // The program's modules above the main data module, made after the
    // sign-in; what they install outside themselves they take back when
    // they go.
    std::function<std::unique_ptr<QObject>(TdmTolvarMainData &, TProgramFrame &)> MakeModules = {};
};

// A started program: owned for the whole run and destroyed in the reverse
// order of its making, except that the main data module goes before the
// window, as after a failed sign-in.
struct TStartedProgram {
    std::shared_ptr<void> Base;
    std::unique_ptr<TMessageSenderKelTs> Messenger;
    std::unique_ptr<TProgramFrame> Frame;
    std::unique_ptr<TdmTolvarMainData> MainData;
    std::unique_ptr<QObject> FirstModules;
    std::unique_ptr<TfmEelistused> Preferences;
    std::unique_ptr<QObject> Modules;

    TStartedProgram();
    ~TStartedProgram();
    TStartedProgram(const TStartedProgram &) = delete;
    TStartedProgram &operator=(const TStartedProgram &) = delete;
};

// None when the program must end (the updater took over, the sign-in failed
// or was cancelled); errors reach the caller. A user of one company gets it
// on the first idle moment.
std::unique_ptr<TStartedProgram> StartProgram(const TProgramStartParts &parts);

// The program started as RunOwnWindowProgram runs it; always 0.
int RunProgram(
    int argc, char *argv[], const QString &name, std::function<std::unique_ptr<TStartedProgram>()> start);
