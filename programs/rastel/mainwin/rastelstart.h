#pragma once

#include <functional>
#include <memory>

class QObject;
class TfmMain;
struct TStartedProgram;

// The modules that need a signed-in user, made in the order of their step:
// 1 finder, 2 preferences window (built in), 3 master data module, 4
// employee-card module, 5 bank-statement import module, 6 information-system
// link module. Each later module registers its maker under its step; a
// maker returns the module the program keeps until it ends.
using TSignedInModuleMaker = std::function<std::unique_ptr<QObject>()>;
void RegisterSignedInModule(int step, TSignedInModuleMaker maker);

// The finance program's start through the suite's program start: its
// language module and automation hub before the window, its frame TfmMain,
// the hub told when the sign-in fails, the signed-in modules in their steps
// around the preferences window. None when the program must end (the updater
// took over, sign-in failed or was cancelled). Errors reach the caller.
std::unique_ptr<TStartedProgram> StartFinanceProgram();

// Everything Rastel gives its modules before it starts: the modules made
// after sign-in, the windows that lower modules open through their hooks and
// the links between windows. Installed once per process; StartRastel calls
// it, so whoever starts Rastel gets the program as its users do.
void InstallRastel();

// Rastel's start up to its message loop: InstallRastel, then
// StartFinanceProgram.
std::unique_ptr<TStartedProgram> StartRastel();
TfmMain &RastelFrame(TStartedProgram &program);

// The whole program as main runs it.
int RastelMain(int argc, char *argv[]);
