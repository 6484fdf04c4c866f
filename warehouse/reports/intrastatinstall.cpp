/*
 * Ties menu commands of the main window to the report windows they open; each handler gets the
 * main window when the command runs.
 */
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/cn8list.h"
#include "warehouse/reports/fixedreportsinstall.h"
#include "warehouse/reports/intrastatwin.h"

namespace warehouse
{

void InstallIntrastat()
{
    TLaduFrame::InstallCommand(
        QStringLiteral("mnuIntrastatAruandedClick"), [](TLaduFrame &main) { ShowIntrastatAru(main, 0); });
    // Same window as above; mode 1 turns it into the movements report.
    TLaduFrame::InstallCommand(QStringLiteral("Kaubalhetamisedsaabumised1Click"),
        [](TLaduFrame &main) { ShowIntrastatAru(main, 1); });
}

void InstallCN8List()
{
    // The read-only state is read at each click, not at installation.
    TLaduFrame::InstallCommand(
        QStringLiteral("CN8Koodid1Click"), [](TLaduFrame &main) { ShowCN8List(main.FReadOnly ? 1 : 0); });
}

} // namespace warehouse
