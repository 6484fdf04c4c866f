#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/agentreports.h"
#include "warehouse/reports/fixedreportsinstall.h"

namespace warehouse
{

void InstallAgentReports()
{
    TLaduFrame::InstallCommand(
        QStringLiteral("Klientidesnnipevad1Click"), [](TLaduFrame &main) { ShowSynnipaevadAru(main); });
}

} // namespace warehouse
