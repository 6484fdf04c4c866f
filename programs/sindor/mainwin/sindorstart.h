#pragma once

#include "common/dbcore/programstart.h"

#include <memory>

class TfmMainPalk;

// Sindor's start up to its message loop (StartProgram) under the title
// "Tolvar Palk": its modules after the sign-in are the finder, the master
// data module, the employee cards, the information links and the payroll
// company data, in that order. None when the program must end; errors reach
// the caller.
std::unique_ptr<TStartedProgram> StartSindor();

// The started program's main window.
TfmMainPalk &SindorFrame(TStartedProgram &program);

// The whole program as main runs it; always 0.
int SindorMain(int argc, char *argv[]);
