#pragma once

#include <QObject>
#include <memory>

class TfmMainLadu;
class TdmTolvarMainData;
class TfmEelistused;
class TMessageSenderKelTs;

// The warehouse program's modules made at its start, owned for the whole run
// and destroyed in the reverse order of their making.
struct TNorvicProgram {
    std::unique_ptr<TMessageSenderKelTs> Messenger;
    std::unique_ptr<TfmMainLadu> Main;
    std::unique_ptr<TdmTolvarMainData> MainData;
    std::unique_ptr<TfmEelistused> Preferences;
    // The finder, the master data module and the information links.
    std::unique_ptr<QObject> Modules;

    TNorvicProgram();
    ~TNorvicProgram();
    TNorvicProgram(const TNorvicProgram &) = delete;
    TNorvicProgram &operator=(const TNorvicProgram &) = delete;
};

// Norvic's start up to its message loop: the title "Tolvar Ladu", the update
// check, the link messenger, the main window, the main data module, the
// sign-in round of ten tries and the modules after sign-in. None when the
// program must end (the updater took over, the sign-in failed or was
// cancelled); errors reach the caller.
std::unique_ptr<TNorvicProgram> StartNorvic();

// The whole program as main runs it; always 0.
int NorvicMain(int argc, char *argv[]);
