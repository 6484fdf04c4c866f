#include "warehouse/mainwin/fmainladu.h"
#include "warehouse/reports/costerrors.h"
#include "warehouse/reports/fixedreportsinstall.h"
#include "warehouse/reports/overheads.h"

namespace warehouse
{

void InstallCostErrors()
{
    TfmMainLadu::InstallCommand(QStringLiteral("LadumyydudmiinusesseAruClick"),
        [](TfmMainLadu &main) { ShowSoetArvutVead(main, TfmSoetArvutVeadAru::KindNegativeStock); });
    TfmMainLadu::InstallCommand(QStringLiteral("mnuMyygiSoetuseArvutKontrollAruClick"),
        [](TfmMainLadu &main) { ShowSoetArvutVead(main, TfmSoetArvutVeadAru::KindCostDiffers); });
}

void InstallOverheads()
{
    TfmMainLadu::InstallCommand(
        QStringLiteral("mnuYldKuludeAruanneClick"), [](TfmMainLadu &main) { ShowYldKuludAru(main); });
}

} // namespace warehouse
