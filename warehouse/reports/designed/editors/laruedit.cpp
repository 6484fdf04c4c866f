#include "warehouse/reports/designed/editors/laruedit.h"

namespace warehouse
{

void InstallDesignedReportEditorCommands()
{
}

} // namespace warehouse
