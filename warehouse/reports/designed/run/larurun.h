#pragma once

// The designed stock and cash reports' menu commands and links. Run once as
// the program starts.

#include <QStringList>

class TLaduFrame;

namespace warehouse
{

// "Aruanded" > "Lao aruanded" and "Kassa aruanded", and the links
// "LAOARUANNE" and "KASSAARUANNE" that reopen a report with its choices.
void InstallDesignedReportCommands();

// The run of a designed report: the description chosen, the conditions
// asked, the levels opened and shown in a new result window. keys: a link's
// lines, which preselect the description and fill the conditions; null from
// the menu. Cancel in either dialog leaves nothing; a failure afterwards
// leaves nothing either and reaches the caller.
void RunLaoAruanne(TLaduFrame &main, const QStringList *keys);
void RunKassaAruanne(TLaduFrame &main, const QStringList *keys);

} // namespace warehouse
