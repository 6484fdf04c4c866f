#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TfmMain;
class TdmTolvarMainData;
class TLangModuleTolvar2;
class TfmEelistused;
class TdmTolvar2Com;
class TMessageSenderKelTs;

// The finance program's modules made at its start, owned for the whole run
// and destroyed in the reverse order of their making.
struct TFinanceProgram {
    std::unique_ptr<TLangModuleTolvar2> LangModule;
    std::unique_ptr<TdmTolvar2Com> Automation;
    std::unique_ptr<TMessageSenderKelTs> Messenger;
    std::unique_ptr<TfmMain> Main;
    std::unique_ptr<TdmTolvarMainData> MainData;
    std::unique_ptr<TfmEelistused> Preferences;
    // Modules of later subsystems made after the sign-in, in step order.
    std::vector<std::unique_ptr<QObject>> SignedInModules;

    TFinanceProgram();
    ~TFinanceProgram();
    TFinanceProgram(const TFinanceProgram &) = delete;
    TFinanceProgram &operator=(const TFinanceProgram &) = delete;
};

// The modules that need a signed-in user, made in the order of their step:
// 1 finder, 2 preferences window (built in), 3 master data module, 4
// employee-card module, 5 bank-statement import module, 6 information-system
// link module. Each later module registers its maker under its step; a
// maker returns the module the program keeps until it ends.
using TSignedInModuleMaker = std::function<std::unique_ptr<QObject>()>;
void RegisterSignedInModule(int step, TSignedInModuleMaker maker);

// The start of the finance program up to its message loop: title, update
// check, language module, main window, main data module, the sign-in round
// of ten tries and the modules after sign-in. Returns the program when it
// may run, or none when it must end (the updater took over, sign-in failed
// or was cancelled). Errors reach the caller.
std::unique_ptr<TFinanceProgram> StartFinanceProgram();

// The whole program: the application, a start (StartFinanceProgram unless
// the program gives its own), then the message loop. Errors of the start are
// shown and end the program. Always 0.
using TFinanceStart = std::unique_ptr<TFinanceProgram> (*)();
int RunFinanceProgram(int argc, char *argv[], TFinanceStart start = &StartFinanceProgram);
