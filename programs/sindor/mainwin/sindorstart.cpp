/*
 * Describes Sindor to the common program start: its title, how its window commands are registered,
 * and how its frame and modules are made. StartProgram calls these pieces; the modules come last,
 * since they need both the main data module and the frame. The module object also clears the
 * global hooks that refer to the frame when it goes.
 */
#include "programs/sindor/mainwin/sindorstart.h"

#include "common/dbcore/maindata.h"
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
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/registers/palkvalijad.h"
#include "programs/sindor/mainwin/fmainpalk.h"
#include "programs/sindor/mainwin/palkaknad.h"

#include <QLineEdit>

namespace
{

// Sindor's modules above the main data module, in the order their users
// need them: the finder first, since the others resolve codes through it;
// they go in the opposite order.
class TSindorModules : public QObject
{
public:
    // Members are built in the order of their declaration, whatever the order written here, so the
    // two lists must be kept alike.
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
        // These two hooks hold a reference to the main window, so they are emptied before the
        // modules are taken down.
        registers::SetCompanyReadOnlySource({});
        SetDatePicker({});
        // The resets spell out the reverse order, payroll data first and the finder last, so that
        // no module outlives one it uses.
        m_payroll.reset();
        m_infoLinks.reset();
        m_cards.reset();
        m_masterData.reset();
        m_finder.reset();
        // The lists' filters live as long as the program, not its windows.
        FreeDataSetFilters();
    }

private:
    std::unique_ptr<TdmOtsijaPalk> m_finder;
    std::unique_ptr<TdmLaduMainData> m_masterData;
    std::unique_ptr<TdmIsikuKaardid> m_cards;
    std::unique_ptr<TdmTsData> m_infoLinks;
    std::unique_ptr<TdmTooPalkFirma> m_payroll;
};

} // namespace

std::unique_ptr<TStartedProgram> StartSindor()
{
    return StartProgram({
        .Title = QStringLiteral("Tolvar Palk"),
        .RegisterCommands = &InstallPalkAknad,
        .MakeFrame = [] { return std::make_unique<TfmMainPalk>(); },
        .MakeModules = [](TdmTolvarMainData &dm, TProgramFrame &frame) -> std::unique_ptr<QObject> {
            auto modules = std::make_unique<TSindorModules>(dm);
            // The cast holds because MakeFrame above makes a TfmMainPalk and nothing else.
            auto &main = static_cast<TfmMainPalk &>(frame);
            // The source is asked each time, not once, since Lugeja can change with the company.
            registers::SetCompanyReadOnlySource([&main] { return main.Lugeja; });
            InstallPalgaValijad([&main] { return main.Lugeja; });
            // The calendar of every date edit reads typed dates as the main
            // data module does.
            SetDatePicker([&main](QLineEdit *edit) { return main.PickDateControl(edit); });
            return modules;
        },
    });
}

TfmMainPalk &SindorFrame(TStartedProgram &program)
{
    // Valid only for a program made by StartSindor, whose frame is a TfmMainPalk; the cast itself
    // checks nothing.
    return static_cast<TfmMainPalk &>(*program.Frame);
}

int SindorMain(int argc, char *argv[])
{
    return RunProgram(argc, argv, QStringLiteral("Tolvar Palk"), &StartSindor);
}
