#pragma once

#include <QString>

// The start of every program of the suite as far as the database core
// carries it: the error texts, the update check (the program ends when the
// updater took over), the main data module and the sign-in round (Cancel or
// ten failed tries end the program). Returns the program's exit code.
int RunProgram(int argc, char *argv[], const QString &title);
