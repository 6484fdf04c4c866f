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
