/*
 * Installs two main window commands, one that runs the ending of a person's employment contract
 * and one that lists such endings. Both do nothing without a connected company database, and the
 * first also stops when Lugeja is set.
 */
#include "payroll/mainwin/lopetamiskasud.h"

#include "common/dbcore/maindata.h"
#include "common/registers/personcardwindows.h"
#include "common/shell/hourglass.h"
#include "payroll/lopetamine/toolepinglopetamdlg.h"
#include "payroll/mainwin/fmainpalk.h"
#include "payroll/paydata/toopalkfirma.h"

#include <QPointer>

void InstallLopetamiseKasud()
{
    TfmMainPalk::InstallCommand(QStringLiteral("ToolepinguLopetamine1Click"), [](TfmMainPalk &main) {
        if (main.Lugeja || !dmTooPalkFirma || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected())
            return;
        // A QPointer turns null when the window is destroyed, so a late callback does nothing.
        QPointer<TfmMainPalk> self(&main);
        IsikuTooLepinguLopetamine(&main, [self](int headId) {
            if (self) self->OpenPalgaArvestKaart(headId, 0, true);
        });
    });
    TfmMainPalk::InstallCommand(QStringLiteral("T1Click"), [](TfmMainPalk &main) {
        if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
        TMyHourGlass wait;
        auto *list = new TfmTLLopetamLiigid();
        main.ShowMdiChild(list);
        // A handful of rows: shown at once rather than after a search.
        list->RunQuery(false);
    });
}
