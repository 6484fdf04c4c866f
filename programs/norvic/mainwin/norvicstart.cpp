/*
 * Starts the warehouse program by filling in the hooks of the shared start-up and leaving their
 * timing to it. NorvicMain hands StartNorvic to RunProgram as a function pointer, and StartNorvic
 * passes StartProgram a title and the functions that register commands and make the window, the
 * preferences and the modules. The hook for the modules gets the main data module and the frame,
 * builds TNorvicModules and then links the registers to the window. That link lasts as long as the
 * modules do: the destructor of TNorvicModules takes it away.
 */
#include "programs/norvic/mainwin/norvicstart.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "common/dbcore/programstart.h"
#include "common/exchange/exportmodules.h"
#include "common/finders/filtertext.h"
#include "common/infolinks/tsdata.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/pricelists.h"
#include "common/registers/choosers.h"
#include "common/registers/programmodules.h"
#include "common/shell/linkmessenger.h"
#include "platform/ui/quitsignals.h"
#include "platform/ui/uiservice.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "warehouse/articles/artgroupsinstall.h"
#include "warehouse/articles/articleinstall.h"
#include "warehouse/articles/cashregisters.h"
#include "warehouse/articles/partnerpricesinstall.h"
#include "warehouse/articles/pricelistinstall.h"
#include "warehouse/channels/cardterminal/cardterminalinstall.h"
#include "warehouse/channels/einvoice/einvoiceinstall.h"
#include "warehouse/channels/einvoicein/einvoiceininstall.h"
#include "warehouse/channels/orders/ordersinstall.h"
#include "warehouse/channels/webshop/webshopinstall.h"
#include "warehouse/docfinders/ldokfinder.h"
#include "warehouse/documents/balancedefs.h"
#include "warehouse/documents/cashdesks.h"
#include "warehouse/documents/descsaving.h"
#include "warehouse/documents/docterms.h"
#include "warehouse/documents/koondarve.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/documents/problemdocs.h"
#include "warehouse/documents/rdokwindow.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mail/emailforms.h"
#include "warehouse/mail/ldokmail.h"
#include "warehouse/mainwin/eelistusedladu.h"
#include "warehouse/mainwin/laduaknad.h"
#include "warehouse/reports/designed/editors/laruedit.h"
#include "warehouse/reports/designed/run/larurun.h"
#include "warehouse/reports/fixedreportsinstall.h"
#include "warehouse/reports/packinglist.h"
#include "warehouse/reports/printformcmds.h"
#include "warehouse/stockcount/invaktfinder.h"
#include "warehouse/stockcount/invaktwindow.h"
#include "warehouse/stockcount/uusinventuur.h"
#include "warehouse/subledger/directdebit/directdebitinstall.h"
#include "warehouse/subledger/laoreskontra.h"
#include "warehouse/subledger/pvvimportinstall.h"
#include "warehouse/subledger/reminders/lresmkliigid.h"
#include "warehouse/subledger/reminders/lresmklist.h"
#include "warehouse/subledger/reminders/remindergen.h"
#include "warehouse/subledger/reskontrawin.h"

namespace
{

// Norvic's modules above the main data module: the master data module
// first, since the warehouse finder reads its caches, the finder in the
// shared finder's place, the information links; they go in the opposite
// order.
class TNorvicModules : public QObject
{
public:
    // Members are initialised in the order of their declaration, not of this list. The finder's
    // initialiser dereferences m_masterData, so that pointer has to be filled by then. The body
    // runs when all three modules exist; if one of their constructors throws, the body is skipped
    // and the modules already made are destroyed.
    explicit TNorvicModules(TdmTolvarMainData &mainData)
        : m_masterData(std::make_unique<TdmLaduMainData>(mainData))
        , m_finder(std::make_unique<TdmOtsijaLadu>(mainData, *m_masterData))
        , m_infoLinks(std::make_unique<TdmTsData>(mainData))
    {
        // The price-list rules filter articles as the finders' filters do.
        m_masterData->PriceLists->FilterToSql = &FilterTextToSQL;
        registers::InstallRegisterWindows();
        InstallTxtExportModules();
    }
    ~TNorvicModules() override
    {
        // The source set in StartNorvic refers to the main window. An empty function replaces it
        // before any module goes, so the registers are not left with a reference that may outlive
        // the window. This also runs when a step after the making of the modules throws, before a
        // source was set.
        registers::SetCompanyReadOnlySource({});
        // The finder was given a reference to the master data module, so it has to be gone before
        // that module is. The explicit resets keep this order visible and independent of the order
        // of the members.
        m_infoLinks.reset();
        m_finder.reset();
        m_masterData.reset();
    }

private:
    // Has to stay declared above m_finder, whose construction uses it.
    std::unique_ptr<TdmLaduMainData> m_masterData;
    std::unique_ptr<TdmOtsijaLadu> m_finder;
    std::unique_ptr<TdmTsData> m_infoLinks;
};

// Each library above the main window (articles, documents, reports, sales
// channels, subledger) installs the menu commands of its windows here,
// before the window builds its menus.
void InstallNorvicCommands()
{
    // None of these calls is given the window or the main data module, so a command can only look
    // for them when it is used. A library whose call is left out here gets no commands from this
    // function.
    InstallWarehouseSubledger();
    InstallWarehouseSubledgerWindows();
    warehouse::InstallArticleRegister();
    warehouse::InstallArticleGroups();
    warehouse::InstallCashRegisters();
    warehouse::InstallPriceLists();
    warehouse::InstallPartnerPrices();
    warehouse::InstallBalanceDefinitions();
    warehouse::InstallDescriptionSaving();
    warehouse::InstallPackingList();
    warehouse::InstallLDokWindow();
    warehouse::InstallProblemDocs();
    warehouse::InstallCashDesks();
    warehouse::InstallDocTerms();
    warehouse::InstallRDokWindow();
    warehouse::InstallKoondArved();
    warehouse::InstallDocFinders();
    InstallInvAktWindows();
    InstallInvAktFinder();
    InstallNewStockCount();
    cardterminal::InstallCardTerminal();
    warehouse::InstallLDokEInvoices();
    warehouse::InstallLaduEArveImport();
    warehouse::InstallVolasTellimused();
    warehouse::InstallVajaOstuTellimused();
    warehouse::InstallWebShopOrders();
    warehouse::InstallWebShopRegisters();
    warehouse::InstallDesignedReportCommands();
    warehouse::InstallDesignedReportEditorCommands();
    warehouse::InstallArticleHistory();
    warehouse::InstallPriceDeviations();
    warehouse::InstallIntrastat();
    warehouse::InstallCN8List();
    warehouse::InstallMinStock();
    warehouse::InstallPackaging();
    warehouse::InstallCostErrors();
    warehouse::InstallOverheads();
    warehouse::InstallAgentReports();
    warehouse::InstallUnpaidInvoices();
    warehouse::InstallEmailTemplates();
    warehouse::InstallOtherPrintForms();
    warehouse::InstallPvvImportResk();
    warehouse::InstallReminderKinds();
    warehouse::InstallReminderGeneration();
    warehouse::InstallDocumentMail();
    warehouse::InstallDirectDebits();
    warehouse::InstallReminderLetterList();
}

} // namespace

std::unique_ptr<TStartedProgram> StartNorvic()
{
    // Every journal module made from here on is the warehouse program's.
    kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
    // The fields are named, and C++ requires them in the order in which the options type declares
    // them; a new hook has to go in at its own place.
    return StartProgram({
        .Title = QStringLiteral("Tolvar Ladu"),
        .RegisterCommands = &InstallNorvicCommands,
        .MakeFrame = [] { return std::make_unique<TfmMainLadu>(); },
        .MakePreferences = [](QWidget *owner) -> std::unique_ptr<TfmEelistused> {
            return std::make_unique<TfmEelistusedLadu>(owner);
        },
        .MakeModules = [](TdmTolvarMainData &dm, TProgramFrame &frame) -> std::unique_ptr<QObject> {
            // The local pointer owns the modules until the return, so an exception from one of the
            // installs below destroys them again.
            auto modules = std::make_unique<TNorvicModules>(dm);
            InstallLaduRegisterLinks();
            InstallLaduChoosers();
            // The cast is unchecked. It holds because MakeFrame above makes a TfmMainLadu; the two
            // hooks have to change together.
            auto &main = static_cast<TfmMainLadu &>(frame);
            // The capture binds to the window itself, not to the local name, so it stays valid
            // after this hook returns. FReadOnly is read at each call: a later change of the flag
            // is seen at once, as 1 for read-only and 0 otherwise.
            registers::SetCompanyReadOnlySource([&main] { return main.FReadOnly ? 1 : 0; });
            return modules;
        },
    });
}

TfmMainLadu &NorvicFrame(TStartedProgram &program)
{
    // Unchecked as well: the program has to come from StartNorvic and its Frame must not be null.
    // The caller gets a reference only, and the frame stays with the program.
    return static_cast<TfmMainLadu &>(*program.Frame);
}

int NorvicMain(int argc, char *argv[])
{
    // The title also stands in the options of StartNorvic, so a new name has to be entered in both
    // places.
    return RunProgram(argc, argv, QStringLiteral("Tolvar Ladu"), &StartNorvic);
}
