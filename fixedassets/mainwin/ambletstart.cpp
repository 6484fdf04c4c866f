#include "fixedassets/mainwin/ambletstart.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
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
#include "fixedassets/mainwin/fmainpv.h"
#include "fixedassets/pvaktwin/pvaktidlist.h"
#include "fixedassets/pvaktwin/pvaktwin.h"
#include "fixedassets/pvaruanded/pvaruanded.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "fixedassets/pvkaartwin/pvkaartwin.h"
#include "fixedassets/registers/pvregistrid.h"
#include "platform/ui/quitsignals.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QTimer>

TAmbletProgram::TAmbletProgram() = default;

TAmbletProgram::~TAmbletProgram()
{
    // The later modules use the main data module and the window; the main
    // data module goes before the window, as after a failed sign-in.
    registers::SetCompanyReadOnlySource({});
    TdmOtsijaPV::SetReaderSource({});
    Modules.reset();
    Preferences.reset();
    MainData.reset();
    Main.reset();
    Messenger.reset();
}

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
    TfmMainPV::InstallCommand(
        QStringLiteral("Otsiavaakt1Click"), [](TfmMainPV &) { pvaktwin::ShowActList(); });
    TfmMainPV::InstallCommand(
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

std::unique_ptr<TAmbletProgram> StartAmblet()
{
    if (!BeginProgramStart(QStringLiteral("Tolvar Põhivara"))) return nullptr;

    auto program = std::make_unique<TAmbletProgram>();
    // The menu takes the commands installed before the window is made.
    installActWindows();
    // The window answers links from its first moment on.
    program->Messenger = std::make_unique<TMessageSenderKelTs>();
    program->Main = std::make_unique<TfmMainPV>();
    program->MainData = std::make_unique<TdmTolvarMainData>();
    dmTolvarMainData = program->MainData.get();
    if (!ExecuteSignIn(*program->MainData, program->Main.get()) || ui::QuitRequested()) return nullptr;

    TdmTolvarMainData &dm = *program->MainData;
    program->Main->SetStatusText(0, dm.UserFirstName + QLatin1Char(' ') + dm.UserLastName);
    program->Preferences = std::make_unique<TfmEelistused>(program->Main.get());
    program->Preferences->hide();
    program->Modules = std::make_unique<TAmbletModules>(dm);
    // A reader's lists, choosers and acts open read-only.
    TfmMainPV *main = program->Main.get();
    registers::SetCompanyReadOnlySource([main] { return main->Lugeja != 0 ? 1 : 0; });
    TdmOtsijaPV::SetReaderSource([main] { return main->Lugeja != 0 ? 1 : 0; });
    // A user of one company gets it on the first idle moment.
    QTimer::singleShot(0, main, [main] { main->OnAppIdle(); });
    return program;
}

int AmbletMain(int argc, char *argv[])
{
    return RunOwnWindowProgram(argc, argv, QStringLiteral("Amblet"), [](QWidget *&window) {
        std::shared_ptr<TAmbletProgram> program = StartAmblet();
        if (program) window = program->Main.get();
        return program;
    });
}
