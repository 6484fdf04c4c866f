// The e-invoice import command of the main window: the list of imported
// e-invoices, one window for the run.

#include "common/einvoiceimport/earveimplist.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/rastel/mainwin/fmain.h"
#include "tests/programs/rastel/menus/mainwindowsuite.h"
#include "tests/support/installation/installation.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace einvoicecommandstest
{
namespace
{

// Triggers the e-invoice import item twice and checks that both times the area holds the same
// single list window. The installation is made once for the suite, while the main window is opened
// and closed around each case through MainWindowSuite. The case ends by closing the list and
// checking that fmEArveImpList is null again.
class EInvoiceCommands : public MainWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        inst = new companytest::Installation;
        inst->addCompany(
            QStringLiteral("EK"), QStringLiteral("ek.fdb"), {}, QStringLiteral("KPLAAN_ID = 'EE'"));
    }
    static void TearDownTestSuite()
    {
        delete inst;
        inst = nullptr;
    }
    void SetUp() override
    {
        openMainWindow(*inst, [](TfmEelistused &) {});
    }

    static inline companytest::Installation *inst = nullptr;
};

TEST_F(EInvoiceCommands, ImportItemOpensTheListOnceForTheRun)
{
    QAction *item = main->Item(QStringLiteral("mnuEArveteImport"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(main->PendingMenuItems().contains(QStringLiteral("mnuEArveteImport")));
    ui::ScriptedScope boxes;
    item->trigger();
    auto *list = onlyWindow<TfmEArveImpList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list, fmEArveImpList);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Imporditud E-arved"));
    EXPECT_TRUE(list->MasterDataSet()->Active());
    item->trigger();
    // onlyWindow gives null as soon as the area holds two windows, so a second list would fail
    // here too.
    EXPECT_EQ(onlyWindow<TfmEArveImpList>(), list) << "the open list is brought forward";
    EXPECT_TRUE(boxes->messages().empty());
    main->MdiArea->closeAllSubWindows();
    // The list is destroyed by a deferred delete, which needs an event loop to deliver it; none
    // runs here, so the event is sent by hand before the global pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fmEArveImpList, nullptr);
}

} // namespace
} // namespace einvoicecommandstest
