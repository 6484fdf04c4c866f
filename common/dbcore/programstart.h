#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TdmTolvarMainData;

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
