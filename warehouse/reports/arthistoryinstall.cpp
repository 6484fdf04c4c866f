/*
 * Registers two main-window commands under their names; each runs a modal parameter dialog and,
 * only when it ends with OK, starts its report window with a copy of the dialog's parameters.
 */
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/arthistory.h"
#include "warehouse/reports/fixedreportsinstall.h"
#include "warehouse/reports/pricedeviations.h"

namespace warehouse
{

void InstallArticleHistory()
{
    TLaduFrame::InstallCommand(QStringLiteral("Artikliajalugu1Click"), [](TLaduFrame &main) {
        TfmArtAjalAruParams dialog(&main);
        if (ui::execModal(&dialog) != ui::mrOk) return;
        TArtAjaluguParams params = dialog.Params;
        // Params does not supply this value here: it is read from the dialog's own getter, so it
        // must be set before the report starts.
        params.EsitusVal = dialog.GetEsitusValuuta();
        ShowArtikliAjalugu(main, params);
    });
}

void InstallPriceDeviations()
{
    TLaduFrame::InstallCommand(QStringLiteral("mnuHinnaHalbedAruClick"), [](TLaduFrame &main) {
        TfmHinnaHalbedAruParams dialog(&main);
        if (ui::execModal(&dialog) != ui::mrOk) return;
        warehouse::THinnaHalbedParams params = dialog.Params;
        params.EsitusVal = dialog.GetEsitusValuuta();
        ShowHinnaHalbed(main, params);
    });
}

} // namespace warehouse
