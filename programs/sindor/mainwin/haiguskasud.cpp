/*
 * Registers one menu command that, with a company open, shows the certificates window as an MDI
 * child and gives the benefit code a route back to the main window's pay card opener.
 */
#include "programs/sindor/mainwin/haiguskasud.h"

#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "payroll/haigus/haigusaknad.h"
#include "payroll/haigus/haigusandmed.h"
#include "payroll/paydata/toopalkfirma.h"
#include "programs/sindor/mainwin/fmainpalk.h"

void InstallHaiguseKasud()
{
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Haiguslehed1Click"), [](TfmMainPalk &main) {
            if (!dmTooPalkFirma || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
            TMyHourGlass wait;
            // The card of a benefit opens in the main window's card window.
            HaigusLehed(*dmTooPalkFirma).AvaKaart = [](int head, int version) {
                // fmMainPalk is read when the callback runs, not captured at the click, so without
                // a main window it does nothing.
                if (fmMainPalk) fmMainPalk->OpenPalgaArvestKaart(head, version, false);
            };
            main.ShowMdiChild(HaigusLehedAken(main.Lugeja));
        });
}
