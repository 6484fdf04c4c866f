#pragma once

#include <memory>

struct TFinanceProgram;

// Everything Rastel gives its modules before it starts: the modules made
// after sign-in, the windows that lower modules open through their hooks and
// the links between windows. Installed once per process; StartRastel calls
// it, so whoever starts Rastel gets the program as its users do.
void InstallRastel();

// Rastel's start up to its message loop: InstallRastel, then the finance
// program's start (StartFinanceProgram). None when the program must end.
std::unique_ptr<TFinanceProgram> StartRastel();

// The whole program as main runs it.
int RastelMain(int argc, char *argv[]);
