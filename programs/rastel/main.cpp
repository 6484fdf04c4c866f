#include "common/dbcore/preferences.h"
#include "common/desktop/copybuffer.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/entrystats.h"
#include "common/desktop/entrywindow.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/payments/paymentfilewindow.h"
#include "common/registers/personcards.h"
#include "common/registers/programmodules.h"
#include "common/subledger/debtstates.h"
#include "common/subledger/referencechoosers.h"
#include "platform/ui/quitsignals.h"
#include "programs/rastel/mainwin/finstart.h"
#include "programs/rastel/mainwin/fmain.h"
#include "programs/rastel/mainwin/mainmenus.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // SIGTERM and SIGINT end the program through its normal quit path; the
    // handler joins the application when RunFinanceProgram makes it.
    ui::QuitOnSignals();
    RegisterSignedInModule(1, [] {
        auto finder = std::make_unique<TdmOtsija>(*dmTolvarMainData);
        registers::InstallRegisterWindows();
        subledger::InstallReferenceWindows();
        subledger::InstallDebtStateChooser();
        desktop::InstallRateDialog();
        return finder;
    });
    RegisterSignedInModule(3, [] { return std::make_unique<TdmLaduMainData>(*dmTolvarMainData); });
    RegisterSignedInModule(4, [] { return std::make_unique<TdmIsikuKaardid>(*dmTolvarMainData); });
    TfmMain::RegisterReportLaunchers();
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
    });
    return RunFinanceProgram(argc, argv);
}
