#include "warehouse/mainwin/fmainladu.h"
#include "warehouse/reports/arthistory.h"
#include "warehouse/reports/costerrors.h"
#include "warehouse/reports/fixedreportsinstall.h"
#include "warehouse/reports/overheads.h"

namespace warehouse
{

void InstallCostErrors()
{
    TfmMainLadu::InstallCommand(QStringLiteral("LadumyydudmiinusesseAruClick"),
        [](TfmMainLadu &main) { ShowSoetArvutVead(main, TfmSoetArvutVeadAru::KindNegativeStock); });
    TfmMainLadu::InstallCommand(QStringLiteral("mnuMyygiSoetuseArvutKontrollAruClick"),
        [](TfmMainLadu &main) { ShowSoetArvutVead(main, TfmSoetArvutVeadAru::KindCostDiffers); });
    // A row of either report opens the article's movements around it.
    TfmSoetArvutVeadAru::ShowHistory = [](const TfmSoetArvutVeadAru::THistoryRequest &r) {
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
    TfmMainLadu::InstallCommand(
        QStringLiteral("mnuYldKuludeAruanneClick"), [](TfmMainLadu &main) { ShowYldKuludAru(main); });
}

} // namespace warehouse
