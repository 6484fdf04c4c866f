#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/entrywindow.h"
#include "common/registers/choosers.h"
#include "common/shell/listtransbaas.h"
#include "common/subledger/references.h"
#include "programs/rastel/mainwin/fmain.h"

#include <QCheckBox>

// The journal commands of the main window: a new entry, the references
// register and the entry search.

void TfmMain::Uus1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected() || FReadOnly) return;
    desktop::OpenNewEntryWindow(*dm, MdiArea);
}

void TfmMain::Arved1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    ShowListForm([] { return new TfmArvedList(nullptr); }, &dm->trBaasAndmed, true,
        ListReadOnly(QStringLiteral("Arved1Click")), true, true);
}

void TfmMain::Ava1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    // One search for the whole run: a second use shows it again.
    if (FEntrySearchForm) {
        if (FEntrySearchForm->isMinimized()) FEntrySearchForm->showNormal();
        FEntrySearchForm->raise();
        FEntrySearchForm->activateWindow();
        return;
    }
    const bool asChild = fmEelistused && fmEelistused->cbAvaKanneAsMDI->isChecked();
    if (asChild) {
        auto *search
            = TfmListBaas::NewList<TfmOtsiKanneListMDI>(nullptr, &dm->Finance->trAvaKanne, FReadOnly);
        FEntrySearchForm = search;
        ShowMDIChild(search);
        return;
    }
    auto *search = TfmListBaas::NewList<TfmOtsiKanneList>(nullptr, &dm->Finance->trAvaKanne, FReadOnly);
    search->setAttribute(Qt::WA_DeleteOnClose);
    if (fmEelistused && fmEelistused->cbAvaKanneOnTop->isChecked())
        search->setWindowFlag(Qt::WindowStaysOnTopHint);
    FEntrySearchForm = search;
    search->show();
}
