#include "warehouse/reports/fixedreportsinstall.h"

namespace warehouse
{

void InstallIntrastat()
{
}

void InstallCN8List()
{
}

} // namespace warehouse
