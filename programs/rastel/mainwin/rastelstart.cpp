#include "programs/rastel/mainwin/rastelstart.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/dbcore/programstart.h"
#include "common/desktop/copybuffer.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/entrystats.h"
#include "common/desktop/entrywindow.h"
#include "common/exchange/exportmodules.h"
#include "common/finders/otsija.h"
#include "common/infolinks/tsdata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/payments/paymentfilewindow.h"
#include "common/payments/paymentnoticefile.h"
#include "common/registers/personcards.h"
#include "common/registers/programmodules.h"
#include "common/services/lookupservices.h"
#include "common/services/tolvar2com.h"
#include "common/shell/languagemodule.h"
#include "common/shell/owncontrols.h"
#include "common/statements/arucache.h"
#include "common/subledger/creditctl.h"
#include "common/subledger/debtstates.h"
#include "common/subledger/kredliis.h"
#include "common/subledger/kredvar.h"
#include "common/subledger/multiwin.h"
#include "common/subledger/referencechoosers.h"
#include "common/subledger/taxnoticewindow.h"
#include "platform/ui/uiservice.h"
#include "programs/rastel/mainwin/fmain.h"
#include "programs/rastel/mainwin/mainmenus.h"

#include <QApplication>
#include <QLineEdit>
#include <climits>
#include <map>
#include <vector>

namespace
{

std::multimap<int, TSignedInModuleMaker> &SignedInMakers()
{
    static std::multimap<int, TSignedInModuleMaker> makers;
    return makers;
}

// The preferences window is made between the steps up to this one and the
// later ones.
constexpr int PreferencesStep = 2;

// The signed-in modules of some steps, destroyed in the reverse order of
// their making.
class TSignedInModules : public QObject
{
public:
    TSignedInModules(int firstStep, int lastStep)
    {
        for (auto &[step, maker] : SignedInMakers())
            if (step >= firstStep && step <= lastStep)
                if (auto module = maker()) m_modules.push_back(std::move(module));
    }
    ~TSignedInModules() override
    {
        while (!m_modules.empty())
            m_modules.pop_back();
    }

private:
    std::vector<std::unique_ptr<QObject>> m_modules;
};

// What the finance program makes before its messenger and window; the hub
// goes before the language module.
struct TFinanceBase {
    std::unique_ptr<TLangModuleTolvar2> LangModule = std::make_unique<TLangModuleTolvar2>();
    std::unique_ptr<TdmTolvar2Com> Automation = std::make_unique<TdmTolvar2Com>();
};

} // namespace

void RegisterSignedInModule(int step, TSignedInModuleMaker maker)
{
    SignedInMakers().emplace(step, std::move(maker));
}

std::unique_ptr<TStartedProgram> StartFinanceProgram()
{
    return StartProgram({
        .Title = QStringLiteral("Tolvar Finants"),
        .MakeBase = [] { return std::static_pointer_cast<void>(std::make_shared<TFinanceBase>()); },
        // The window must not need a connection to be made: it comes
        // before the main data module.
        .MakeFrame = [] { return std::make_unique<TfmMain>(); },
        // The hub hears that the program ends without a company.
        .SignInFailed =
            [] {
                if (dmTolvar2Com) dmTolvar2Com->AnnounceProgram();
            },
        .MakeFirstModules = [](TdmTolvarMainData &, TProgramFrame &) -> std::unique_ptr<QObject> {
            return std::make_unique<TSignedInModules>(INT_MIN, PreferencesStep);
        },
        .MakeModules = [](TdmTolvarMainData &, TProgramFrame &) -> std::unique_ptr<QObject> {
            return std::make_unique<TSignedInModules>(PreferencesStep + 1, INT_MAX);
        },
    });
}

void InstallRastel()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    InstallTxtExportModules();
    RegisterSignedInModule(1, [] {
        auto finder = std::make_unique<TdmOtsija>(*dmTolvarMainData);
        registers::InstallRegisterWindows();
        subledger::InstallReferenceWindows();
        subledger::InstallDebtStateChooser();
        subledger::InstallMultiAccountWindow();
        subledger::InstallCreditControlWindow();
        subledger::InstallWarehouseCreditControl();
        subledger::InstallLeasingCreditControl();
        desktop::InstallRateDialog();
        // Over the register windows' own simple address splitter.
        services::InstallLookupServices();
        return finder;
    });
    RegisterSignedInModule(3, [] { return std::make_unique<TdmLaduMainData>(*dmTolvarMainData); });
    RegisterSignedInModule(4, [] {
        auto cards = std::make_unique<TdmIsikuKaardid>(*dmTolvarMainData);
        services::MakePensionAware(*cards);
        return cards;
    });
    RegisterSignedInModule(6, [] {
        TfmMain::InfoLinksEnabled = [] { return dmTsData && dmTsData->LinksEnabled(); };
        return std::make_unique<TdmTsData>(*dmTolvarMainData);
    });
    TfmMain::RegisterReportLaunchers();
    // A link's "KANNE" opens the entry of its number, as the entry search does.
    TfmMain::OpenEntryByNumberLauncher
        = [](TfmMain &main, int number) { return main.OpenEntryByNumber(number); };
    // A tax notice's payment file is written in the payments' dialog.
    taxnotice::SetPaymentFileDialog(
        [](QWidget *owner, const TMaksuTeatisMakseFail &p, db::DataSet &accounts) {
            TfmMaksuTeatMakseFail dialog(owner, *dmTolvarMainData, &accounts);
            dialog.edMakseSaajaNimi->setText(p.Payee);
            dialog.edMakseVaartusPaev->setText(p.ValueDate);
            dialog.edSumma->setText(p.Amount);
            dialog.edValuuta->setText(p.Currency);
            dialog.edViiteNumber->setText(p.Reference);
            dialog.edMakseSelgitus->setText(p.Explanation);
            ui::execModal(&dialog);
        });
    ShowTehtudKandeidRidu = [](const QDate &first, const QDate &last) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<TfmMain *>(top)) {
                desktop::ShowTehtudKandeidRidu(*dmTolvarMainData, window->MdiArea, first, last);
                return;
            }
    };
    TfmMain::CompanyOpenedHandlers.push_back([](TfmMain &) {
        if (dmLaduMainData) dmLaduMainData->CompanyOpened();
    });
    // The entry search and the version history open entries through the
    // main window, which reuses a window already showing the version.
    TfmMain::CompanyOpenedHandlers.push_back([](TfmMain &window) {
        desktop::InstallEntryWindows(*dmTolvarMainData, window.MdiArea);
        // Supplier debts of the debts report go into the payment-file window.
        payments::InstallPaymentFileOpener(*dmTolvarMainData, [&window] { return window.MdiArea; });
        desktop::SetEntryOpener([&window](int headId) { window.OpenEntryWindow(headId); });
        desktop::SetCopyBufferStatus([&window](const QString &text) { window.SetStatusText(1, text); });
        desktop::SetEmptyBufferAfterPaste(
            [] { return ProgramPreferences() && ProgramPreferences()->EmptyBufferWhenPasted; });
    });
    TfmMain::CompanyClosingHandlers.push_back([](TfmMain &) {
        if (dmIsikuKaardid) dmIsikuKaardid->CompanyClosing();
        // Computed statements belong to the company that computed them.
        ClearKujuAruCache();
    });
}

std::unique_ptr<TStartedProgram> StartRastel()
{
    InstallRastel();
    return StartFinanceProgram();
}

TfmMain &RastelFrame(TStartedProgram &program)
{
    return static_cast<TfmMain &>(*program.Frame);
}

int RastelMain(int argc, char *argv[])
{
    return RunProgram(argc, argv, QStringLiteral("Tolvar Finants"), &StartRastel);
}
