#pragma once

#include "common/dbcore/programstart.h"

#include <memory>

class TfmMainLadu;

// Norvic's start up to its message loop (StartProgram) under the title
// "Tolvar Ladu": the commands of every warehouse library registered before
// the window, the warehouse preferences, and after the sign-in the master
// data module, the warehouse finder and the information links. None when
// the program must end; errors reach the caller.
std::unique_ptr<TStartedProgram> StartNorvic();

// The started program's main window.
TfmMainLadu &NorvicFrame(TStartedProgram &program);

// The whole program as main runs it; always 0.
int NorvicMain(int argc, char *argv[]);
