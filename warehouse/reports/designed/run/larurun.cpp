#include "warehouse/reports/designed/run/larurun.h"

namespace warehouse
{

void InstallDesignedReportCommands()
{
}

} // namespace warehouse
