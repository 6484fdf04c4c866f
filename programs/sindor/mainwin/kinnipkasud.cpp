/*
 * Registers one menu command that opens the deduction descriptions window as an MDI child, passing
 * on the read-only flag.
 */
#include "programs/sindor/mainwin/kinnipkasud.h"

#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/puhkused/kinnipidamised.h"
#include "programs/sindor/mainwin/fmainpalk.h"

void InstallKinniPidamisteKasud()
{
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("mnuKinnipidamisedClick"), [](TfmMainPalk &main) {
            // The connection is asked last, after both pointers are known to be set; with no
            // company open the click does nothing.
            if (!dmTooPalkFirma || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
            TMyHourGlass wait;
            main.ShowMdiChild(KinniPidamisedAken(main.Lugeja));
        });
}
