#pragma once

// The menu commands of the description editors. Run once as the program
// starts.

namespace warehouse
{

// "Süsteem" > "Aruandekirjeldused" > "Lao aruanded" and "Kassa aruanded".
void InstallDesignedReportEditorCommands();

} // namespace warehouse
