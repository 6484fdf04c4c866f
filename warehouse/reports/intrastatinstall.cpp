#include "warehouse/mainwin/fmainladu.h"
#include "warehouse/reports/cn8list.h"
#include "warehouse/reports/fixedreportsinstall.h"
#include "warehouse/reports/intrastatwin.h"

namespace warehouse
{

void InstallIntrastat()
{
    TfmMainLadu::InstallCommand(
        QStringLiteral("mnuIntrastatAruandedClick"), [](TfmMainLadu &main) { ShowIntrastatAru(main, 0); });
    TfmMainLadu::InstallCommand(QStringLiteral("Kaubalhetamisedsaabumised1Click"),
        [](TfmMainLadu &main) { ShowIntrastatAru(main, 1); });
}

void InstallCN8List()
{
    TfmMainLadu::InstallCommand(
        QStringLiteral("CN8Koodid1Click"), [](TfmMainLadu &main) { ShowCN8List(main.FReadOnly ? 1 : 0); });
}

} // namespace warehouse
