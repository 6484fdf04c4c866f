#include "warehouse/reports/fixedreportsinstall.h"

namespace warehouse
{

void InstallMinStock()
{
}

void InstallPackaging()
{
}

} // namespace warehouse
