#include "warehouse/mainwin/fmainladu.h"
#include "warehouse/reports/agentreports.h"
#include "warehouse/reports/fixedreportsinstall.h"

namespace warehouse
{

void InstallAgentReports()
{
    TfmMainLadu::InstallCommand(
        QStringLiteral("Klientidesnnipevad1Click"), [](TfmMainLadu &main) { ShowSynnipaevadAru(main); });
}

} // namespace warehouse
