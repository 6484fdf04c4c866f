#include "warehouse/mainwin/fmainladu.h"
#include "warehouse/reports/cn8list.h"
#include "warehouse/reports/fixedreportsinstall.h"

namespace warehouse
{

void InstallIntrastat()
{
}

void InstallCN8List()
{
    TfmMainLadu::InstallCommand(
        QStringLiteral("CN8Koodid1Click"), [](TfmMainLadu &main) { ShowCN8List(main.FReadOnly ? 1 : 0); });
}

} // namespace warehouse
