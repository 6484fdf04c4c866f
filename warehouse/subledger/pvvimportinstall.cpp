#include "warehouse/subledger/pvvimportinstall.h"

#include "common/payments/pvvtabledata.h"
#include "common/registers/choosers.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/subledger/pvvimportresk.h"

#include <QPointer>

namespace warehouse
{

void InstallPvvImportResk()
{
    WatchStatementImports();
    TLaduFrame::InstallCommand(QStringLiteral("mnuPvvImpVaheTabelClick"), [](TLaduFrame &main) {
        // Made once and kept for the run: closing the modal window only
        // hides it, and the list is searched again each time it opens.
        static QPointer<TfmPvvImportResk> window;
        TdmPvvImport &module = payments::PvvImportModule();
        if (!window)
            window = TfmListBaas::NewList<TfmPvvImportResk>(
                &main, &module.trPvvImport, true, registers::CompanyReadOnly());
        window->btOtsiClick();
        ui::execModal(window.data());
    });
}

} // namespace warehouse
