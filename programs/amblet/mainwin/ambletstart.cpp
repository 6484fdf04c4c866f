#include "programs/amblet/mainwin/ambletstart.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/programstart.h"
#include "common/exchange/exportmodules.h"
#include "common/infolinks/tsdata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/choosers.h"
#include "common/registers/partneredit.h"
#include "common/registers/programmodules.h"
#include "common/shell/linkmessenger.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/finder/otsijapv.h"
#include "fixedassets/pvaktwin/pvaktidlist.h"
#include "fixedassets/pvaktwin/pvaktwin.h"
#include "fixedassets/pvaruanded/pvaruanded.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "fixedassets/pvkaartwin/pvkaartwin.h"
#include "fixedassets/registers/pvregistrid.h"
#include "programs/amblet/mainwin/fmainpv.h"

namespace
{

// Amblet's modules above the main data module: its finder in the shared
// finder's place, the master data module, the asset data module, the
// information links; they go in the opposite order.
class TAmbletModules : public QObject
{
public:
    explicit TAmbletModules(TdmTolvarMainData &mainData)
        : m_finder(std::make_unique<TdmOtsijaPV>(mainData))
        , m_masterData(std::make_unique<TdmLaduMainData>(mainData))
        , m_assets(std::make_unique<TdmPohiVarad>(mainData))
        , m_infoLinks(std::make_unique<TdmTsData>(mainData))
    {
        // Amblet keeps partners only as the payroll program does: no web
        // accounts of a shop, and the list's special prices left in place.
        registers::SetPayrollPartnerForms(true);
        registers::InstallRegisterWindows();
        InstallTxtExportModules();
        // The program's own lists come after the shared ones.
        pvregisters::InstallPvRegisterChoosers();
        pvkaartwin::InstallPohiVaraChooser();
        pvaruanded::InstallPvResursiChoosers();
    }
    ~TAmbletModules() override
    {
        registers::SetCompanyReadOnlySource({});
        TdmOtsijaPV::SetReaderSource({});
        registers::SetPayrollPartnerForms(false);
        m_infoLinks.reset();
        m_assets.reset();
        m_masterData.reset();
        m_finder.reset();
    }

private:
    std::unique_ptr<TdmOtsijaPV> m_finder;
    std::unique_ptr<TdmLaduMainData> m_masterData;
    std::unique_ptr<TdmPohiVarad> m_assets;
    std::unique_ptr<TdmTsData> m_infoLinks;
};

// The act windows of every kind, the act list and the new acquisition live
// in the act windows' library; the main window opens them, and they reach
// the main window back, through these.
void installActWindows()
{
    for (int kind = 1; kind <= 4; ++kind)
        TfmMainPV::InstallActWindow(kind, [](int headId, int aktiLiik, bool readOnly) -> QWidget * {
            TfmPvAktBaas *window = pvaktwin::MakeActWindow(aktiLiik, headId, false);
            if (window && readOnly) {
                window->ReadOnlyMode = true;
                window->UpdateButtons();
            }
            return window;
        });
    TCommandRegistry &commands = TfmMainPV::Commands();
    commands.RegisterFor<TfmMainPV>(
        QStringLiteral("Otsiavaakt1Click"), [](TfmMainPV &) { pvaktwin::ShowActList(); });
    commands.RegisterFor<TfmMainPV>(
        QStringLiteral("mnuUusPvArveleAktClick"), [](TfmMainPV &main) { main.UusAkt(1, nullptr); });
    // An act dataset left open by a list that is gone is closed rather than
    // run again for no one.
    TfmMainPV::InstallActListHooks({ [] { return dmPohiVarad && dmPohiVarad->quOtsiPvAkt.Active(); },
        [] {
            if (TfmPvAktidList *list = TfmPvAktidList::Instance)
                list->Rerun();
            else
                dmPohiVarad->quOtsiPvAkt.Close();
        },
        [](int aktiId) {
            return TfmPvAktidList::Instance && TfmPvAktidList::Instance->RefreshAct(aktiId);
        } });
    pvaktwin::TServices &services = pvaktwin::Services();
    services.OpenCard = [](int pvId, int kompId) {
        if (fmMainPV) fmMainPV->AvaPvKaart(pvId, kompId);
    };
    services.OpenAct = [](db::DataSet &row) {
        if (fmMainPV) fmMainPV->AvaPvAktDataSetist(row);
    };
    services.ShowChild = [](QWidget *window) {
        if (fmMainPV) fmMainPV->ShowMdiChild(window);
    };
    PvAktMuudetud = [](int aktiId, int aktiLiik, bool deleted, int pvId) {
        if (fmMainPV) fmMainPV->AktMuudetud(aktiId, aktiLiik, deleted, pvId);
    };
}

} // namespace

std::unique_ptr<TStartedProgram> StartAmblet()
{
    return StartProgram({
        .Title = QStringLiteral("Tolvar Põhivara"),
        .RegisterCommands = &installActWindows,
        .MakeFrame = [] { return std::make_unique<TfmMainPV>(); },
        .MakeModules = [](TdmTolvarMainData &dm, TProgramFrame &frame) -> std::unique_ptr<QObject> {
            auto modules = std::make_unique<TAmbletModules>(dm);
            // A reader's lists, choosers and acts open read-only.
            registers::SetCompanyReadOnlySource([&frame] { return frame.Lugeja != 0 ? 1 : 0; });
            TdmOtsijaPV::SetReaderSource([&frame] { return frame.Lugeja != 0 ? 1 : 0; });
            return modules;
        },
    });
}

TfmMainPV &AmbletFrame(TStartedProgram &program)
{
    return static_cast<TfmMainPV &>(*program.Frame);
}

int AmbletMain(int argc, char *argv[])
{
    return RunProgram(argc, argv, QStringLiteral("Amblet"), &StartAmblet);
}
