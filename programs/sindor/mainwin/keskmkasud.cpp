/*
 * Binds two menu commands to the payroll library's report functions about a person, handing each
 * the main window and its read-only flag.
 */
#include "programs/sindor/mainwin/keskmkasud.h"

#include "payroll/keskmaruanded/keskmaruanded.h"
#include "programs/sindor/mainwin/fmainpalk.h"

void InstallKeskmAruandeKasud()
{
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(QStringLiteral("Isikupuhkuseseistest1Click"),
        [](TfmMainPalk &main) { IsikuPuhkuseSeis(&main, main.Lugeja); });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(QStringLiteral("mnuKeskmiseTooTasuAruClick"),
        [](TfmMainPalk &main) { KeskmiseTooTasuAruanne(&main, main.Lugeja); });
}
