/*
 * Binds two command names of the main window to small functions, each passing the calling window
 * on to the routine that shows its report.
 */
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/artminkogus.h"
#include "warehouse/reports/fixedreportsinstall.h"
#include "warehouse/reports/pakkogus.h"

namespace warehouse
{

void InstallMinStock()
{
    TLaduFrame::InstallCommand(
        QStringLiteral("Artikliteminkogused1Click"), [](TLaduFrame &main) { ShowArtMinKogusAru(main); });
}

void InstallPackaging()
{
    TLaduFrame::InstallCommand(QStringLiteral("Pakendiliikidekogusedperioodil1Click"),
        [](TLaduFrame &main) { ShowPakKogusAru(main); });
}

} // namespace warehouse
