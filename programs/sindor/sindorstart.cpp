#include "programs/sindor/sindorstart.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "common/dbcore/programstart.h"
#include "common/exchange/exportmodules.h"
#include "common/finders/datasetfilter.h"
#include "common/infolinks/tsdata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/choosers.h"
#include "common/registers/partneredit.h"
#include "common/registers/personcards.h"
#include "common/registers/programmodules.h"
#include "common/services/lookupservices.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/linkmessenger.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/mainwin/fmainpalk.h"
#include "payroll/mainwin/palkaknad.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/registers/palkvalijad.h"
#include "platform/ui/quitsignals.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

TSindorProgram::TSindorProgram() = default;

TSindorProgram::~TSindorProgram()
{
    // The later modules use the main data module and the window; the main
    // data module goes before the window, as after a failed sign-in.
    registers::SetCompanyReadOnlySource({});
    SetDatePicker({});
    Modules.reset();
    // The lists' filters live as long as the program, not its windows.
    FreeDataSetFilters();
    Preferences.reset();
    MainData.reset();
    Main.reset();
    Messenger.reset();
}

namespace
{

// Sindor's modules above the main data module, in the order their users
// need them: the finder first, since the others resolve codes through it;
// they go in the opposite order.
class TSindorModules : public QObject
{
public:
    explicit TSindorModules(TdmTolvarMainData &mainData)
        : m_finder(std::make_unique<TdmOtsijaPalk>(mainData))
        , m_masterData(std::make_unique<TdmLaduMainData>(mainData))
        , m_cards(std::make_unique<TdmIsikuKaardid>(mainData))
        , m_infoLinks(std::make_unique<TdmTsData>(mainData))
        , m_payroll(std::make_unique<TdmTooPalkFirma>(mainData))
    {
        services::MakePensionAware(*m_cards);
        registers::SetPayrollPartnerForms(true);
        registers::InstallRegisterWindows();
        InstallTxtExportModules();
    }
    ~TSindorModules() override
    {
        m_payroll.reset();
        m_infoLinks.reset();
        m_cards.reset();
        m_masterData.reset();
        m_finder.reset();
    }

private:
    std::unique_ptr<TdmOtsijaPalk> m_finder;
    std::unique_ptr<TdmLaduMainData> m_masterData;
    std::unique_ptr<TdmIsikuKaardid> m_cards;
    std::unique_ptr<TdmTsData> m_infoLinks;
    std::unique_ptr<TdmTooPalkFirma> m_payroll;
};

} // namespace

std::unique_ptr<TSindorProgram> StartSindor()
{
    if (!BeginProgramStart(QStringLiteral("Tolvar Palk"))) return nullptr;

    auto program = std::make_unique<TSindorProgram>();
    // The commands of windows above the main window are there when it builds
    // its menus.
    InstallPalkAknad();
    // The window answers links from its first moment on.
    program->Messenger = std::make_unique<TMessageSenderKelTs>();
    program->Main = std::make_unique<TfmMainPalk>();
    program->MainData = std::make_unique<TdmTolvarMainData>();
    dmTolvarMainData = program->MainData.get();
    if (!ExecuteSignIn(*program->MainData, program->Main.get()) || ui::QuitRequested()) return nullptr;

    TdmTolvarMainData &dm = *program->MainData;
    program->Main->SetStatusText(0, dm.UserFirstName + QLatin1Char(' ') + dm.UserLastName);
    program->Preferences = std::make_unique<TfmEelistused>(program->Main.get());
    program->Preferences->hide();
    program->Modules = std::make_unique<TSindorModules>(dm);
    registers::SetCompanyReadOnlySource([main = program->Main.get()] { return main->Lugeja; });
    InstallPalgaValijad([main = program->Main.get()] { return main->Lugeja; });
    // The calendar of every date edit reads typed dates as the main data
    // module does.
    SetDatePicker([main = program->Main.get()](QLineEdit *edit) { return main->PickDateControl(edit); });
    // A user of one company gets it on the first idle moment.
    QTimer::singleShot(0, program->Main.get(), [main = program->Main.get()] { main->OnAppIdle(); });
    return program;
}

int SindorMain(int argc, char *argv[])
{
    return RunOwnWindowProgram(argc, argv, QStringLiteral("Tolvar Palk"), [](QWidget *&window) {
        std::shared_ptr<TSindorProgram> program = StartSindor();
        if (program) window = program->Main.get();
        return program;
    });
}
