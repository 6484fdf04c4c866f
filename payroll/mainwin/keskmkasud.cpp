/*
 * Hooks two main window commands to their reports, each run with the window as owner and its
 * Lugeja value passed on.
 */
#include "payroll/mainwin/keskmkasud.h"

#include "payroll/keskmaruanded/keskmaruanded.h"
#include "payroll/mainwin/fmainpalk.h"

void InstallKeskmAruandeKasud()
{
    TfmMainPalk::InstallCommand(QStringLiteral("Isikupuhkuseseistest1Click"),
        [](TfmMainPalk &main) { IsikuPuhkuseSeis(&main, main.Lugeja); });
    TfmMainPalk::InstallCommand(QStringLiteral("mnuKeskmiseTooTasuAruClick"),
        [](TfmMainPalk &main) { KeskmiseTooTasuAruanne(&main, main.Lugeja); });
}
