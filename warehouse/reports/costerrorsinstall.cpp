#include "warehouse/reports/fixedreportsinstall.h"

namespace warehouse
{

void InstallCostErrors()
{
}

void InstallOverheads()
{
}

} // namespace warehouse
