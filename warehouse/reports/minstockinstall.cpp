#include "warehouse/mainwin/fmainladu.h"
#include "warehouse/reports/artminkogus.h"
#include "warehouse/reports/fixedreportsinstall.h"
#include "warehouse/reports/pakkogus.h"

namespace warehouse
{

void InstallMinStock()
{
    TfmMainLadu::InstallCommand(
        QStringLiteral("Artikliteminkogused1Click"), [](TfmMainLadu &main) { ShowArtMinKogusAru(main); });
}

void InstallPackaging()
{
    TfmMainLadu::InstallCommand(QStringLiteral("Pakendiliikidekogusedperioodil1Click"),
        [](TfmMainLadu &main) { ShowPakKogusAru(main); });
}

} // namespace warehouse
