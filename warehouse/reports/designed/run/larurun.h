#pragma once

// The designed stock and cash reports' menu commands and links. Run once as
// the program starts.

namespace warehouse
{

// "Aruanded" > "Lao aruanded" and "Kassa aruanded".
void InstallDesignedReportCommands();

} // namespace warehouse
