#pragma once

#include "common/dbcore/programstart.h"

#include <memory>

class TfmMainPV;

// Amblet's start up to its message loop (StartProgram) under the title
// "Tolvar Põhivara": its modules after the sign-in are the finder, the
// master data module, the asset data module and the information links.
// None when the program must end; errors reach the caller.
std::unique_ptr<TStartedProgram> StartAmblet();

// The started program's main window.
TfmMainPV &AmbletFrame(TStartedProgram &program);

// The whole program as main runs it; always 0.
int AmbletMain(int argc, char *argv[]);
