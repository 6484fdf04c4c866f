#pragma once

#include <QObject>
#include <memory>

class TfmMainPV;
class TdmTolvarMainData;
class TfmEelistused;
class TMessageSenderKelTs;

// The fixed-asset program's modules made at its start, owned for the whole
// run and destroyed in the reverse order of their making.
struct TAmbletProgram {
    std::unique_ptr<TMessageSenderKelTs> Messenger;
    std::unique_ptr<TfmMainPV> Main;
    std::unique_ptr<TdmTolvarMainData> MainData;
    std::unique_ptr<TfmEelistused> Preferences;
    // The finder, the master data module, the asset data module and the
    // information links.
    std::unique_ptr<QObject> Modules;

    TAmbletProgram();
    ~TAmbletProgram();
    TAmbletProgram(const TAmbletProgram &) = delete;
    TAmbletProgram &operator=(const TAmbletProgram &) = delete;
};

// Amblet's start up to its message loop: the title "Tolvar Põhivara", the
// update check, the link messenger, the main window, the main data module,
// the sign-in round of ten tries and the modules after sign-in. None when
// the program must end (the updater took over, the sign-in failed or was
// cancelled); errors reach the caller.
std::unique_ptr<TAmbletProgram> StartAmblet();

// The whole program as main runs it; always 0.
int AmbletMain(int argc, char *argv[]);
