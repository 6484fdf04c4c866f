#include "warehouse/reports/fixedreportsinstall.h"

namespace warehouse
{

void InstallAgentReports()
{
}

} // namespace warehouse
