/*
 * Ties menu command names to the reports they open and supplies the cost reports with their
 * history window. InstallCostErrors registers the same dialog and report under two commands that
 * differ only in the kind, and sets the static ShowHistory, without which the history action stays
 * disabled. InstallOverheads adds the overheads report.
 */
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/arthistory.h"
#include "warehouse/reports/costerrors.h"
#include "warehouse/reports/fixedreportsinstall.h"
#include "warehouse/reports/overheads.h"

namespace warehouse
{

void InstallCostErrors()
{
    TLaduFrame::InstallCommand(QStringLiteral("LadumyydudmiinusesseAruClick"),
        [](TLaduFrame &main) { ShowSoetArvutVead(main, TfmSoetArvutVeadAru::KindNegativeStock); });
    TLaduFrame::InstallCommand(QStringLiteral("mnuMyygiSoetuseArvutKontrollAruClick"),
        [](TLaduFrame &main) { ShowSoetArvutVead(main, TfmSoetArvutVeadAru::KindCostDiffers); });
    // A row of either report opens the article's movements around it.
    TfmSoetArvutVeadAru::ShowHistory = [](const TfmSoetArvutVeadAru::THistoryRequest &r) {
        // The main window is looked up at the call, not at installation; without one the request
        // is dropped.
        if (!fmMainLadu) return;
        TArtAjaluguParams params;
        params.ArtId = r.ArtId;
        params.OmaLadu = r.Ladu;
        params.PartiiValik = r.PartiiValik;
        params.PerAlgus = r.Algus;
        params.PerLopp = r.Lopp;
        params.Partii = r.Partii;
        params.EsitusVal = r.EsitusVal;
        ShowArtikliAjalugu(*fmMainLadu, params);
    };
}

void InstallOverheads()
{
    TLaduFrame::InstallCommand(
        QStringLiteral("mnuYldKuludeAruanneClick"), [](TLaduFrame &main) { ShowYldKuludAru(main); });
}

} // namespace warehouse
