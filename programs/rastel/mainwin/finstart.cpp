#include "programs/rastel/mainwin/finstart.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "common/dbcore/programstart.h"
#include "common/services/tolvar2com.h"
#include "common/shell/languagemodule.h"
#include "common/shell/linkmessenger.h"
#include "platform/ui/uiservice.h"
#include "programs/rastel/mainwin/fmain.h"

#include <QApplication>
#include <map>

namespace
{

std::multimap<int, TSignedInModuleMaker> &SignedInMakers()
{
    static std::multimap<int, TSignedInModuleMaker> makers;
    return makers;
}

constexpr int PreferencesStep = 2;

} // namespace

void RegisterSignedInModule(int step, TSignedInModuleMaker maker)
{
    SignedInMakers().emplace(step, std::move(maker));
}

TFinanceProgram::TFinanceProgram() = default;

TFinanceProgram::~TFinanceProgram()
{
    // The later modules and the preferences window use the main data module
    // and the main window; the main data module goes before the window, as
    // after a failed sign-in.
    while (!SignedInModules.empty())
        SignedInModules.pop_back();
    Preferences.reset();
    MainData.reset();
    Main.reset();
    Messenger.reset();
    Automation.reset();
    LangModule.reset();
}

std::unique_ptr<TFinanceProgram> StartFinanceProgram()
{
    if (!BeginProgramStart(QStringLiteral("Tolvar Finants"))) return nullptr;

    auto program = std::make_unique<TFinanceProgram>();
    program->LangModule = std::make_unique<TLangModuleTolvar2>();
    program->Automation = std::make_unique<TdmTolvar2Com>();
    // The window answers links from its first moment on.
    program->Messenger = std::make_unique<TMessageSenderKelTs>();
    // The window comes before the main data module: it must not need a
    // connection to be made.
    program->Main = std::make_unique<TfmMain>();
    program->MainData = std::make_unique<TdmTolvarMainData>();
    dmTolvarMainData = program->MainData.get();

    if (!ExecuteSignIn(*program->MainData, program->Main.get())) {
        program->Automation->AnnounceProgram();
        return nullptr;
    }
    TdmTolvarMainData &dm = *program->MainData;
    program->Main->SetStatusText(0, dm.UserFirstName + QLatin1Char(' ') + dm.UserLastName);

    for (auto &[step, maker] : SignedInMakers()) {
        if (step > PreferencesStep && !program->Preferences) {
            program->Preferences = std::make_unique<TfmEelistused>(program->Main.get());
            program->Preferences->hide();
        }
        if (auto module = maker()) program->SignedInModules.push_back(std::move(module));
    }
    if (!program->Preferences) {
        program->Preferences = std::make_unique<TfmEelistused>(program->Main.get());
        program->Preferences->hide();
    }
    return program;
}

int RunFinanceProgram(int argc, char *argv[], TFinanceStart start)
{
    return RunOwnWindowProgram(argc, argv, QStringLiteral("Tolvar Finants"), [start](QWidget *&window) {
        std::shared_ptr<TFinanceProgram> program = start();
        if (program) window = program->Main.get();
        return program;
    });
}
