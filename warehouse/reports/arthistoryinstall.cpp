#include "warehouse/reports/fixedreportsinstall.h"

namespace warehouse
{

void InstallArticleHistory()
{
}

void InstallPriceDeviations()
{
}

} // namespace warehouse
