/*
 * Installs the command that shows KinniPidamisedAken as an MDI child. The click does nothing
 * unless both data modules exist and the company database is connected.
 */
#include "payroll/mainwin/kinnipkasud.h"

#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "payroll/mainwin/fmainpalk.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/puhkused/kinnipidamised.h"

void InstallKinniPidamisteKasud()
{
    TfmMainPalk::InstallCommand(QStringLiteral("mnuKinnipidamisedClick"), [](TfmMainPalk &main) {
        if (!dmTooPalkFirma || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
        TMyHourGlass wait;
        main.ShowMdiChild(KinniPidamisedAken(main.Lugeja));
    });
}
