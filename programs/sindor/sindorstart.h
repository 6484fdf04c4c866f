#pragma once

#include <QObject>
#include <memory>

class TfmMainPalk;
class TdmTolvarMainData;
class TfmEelistused;
class TMessageSenderKelTs;

// The payroll program's modules made at its start, owned for the whole run
// and destroyed in the reverse order of their making.
struct TSindorProgram {
    std::unique_ptr<TMessageSenderKelTs> Messenger;
    std::unique_ptr<TfmMainPalk> Main;
    std::unique_ptr<TdmTolvarMainData> MainData;
    std::unique_ptr<TfmEelistused> Preferences;
    // The finder, the master data module, the employee cards, the
    // information links and the payroll company data, in that order.
    std::unique_ptr<QObject> Modules;

    TSindorProgram();
    ~TSindorProgram();
    TSindorProgram(const TSindorProgram &) = delete;
    TSindorProgram &operator=(const TSindorProgram &) = delete;
};

// Sindor's start up to its message loop: the title "Tolvar Palk", the update
// check, the link messenger, the main window, the main data module, the
// sign-in round of ten tries and the modules after sign-in. None when the
// program must end (the updater took over, the sign-in failed or was
// cancelled); errors reach the caller.
std::unique_ptr<TSindorProgram> StartSindor();

// The whole program as main runs it; always 0.
int SindorMain(int argc, char *argv[]);
