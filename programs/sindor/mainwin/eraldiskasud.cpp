/*
 * Adds two vacation-pay accrual commands to the main window: one calculates the accruals of a
 * period, the other shows them. The calculation asks for its parameters, runs in the company
 * payroll module and then brings the accruals window or its dataset up to date. Both need the
 * payroll module and a connected company; only the calculation is closed to readers.
 */
#include "programs/sindor/mainwin/eraldiskasud.h"

#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "common/shell/textviewer.h"
#include "payroll/eraldised/eraldisedaken.h"
#include "payroll/eraldised/eraldisedandmed.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/tooaeg/pperparamsdlg.h"
#include "platform/db/dataset.h"
#include "programs/sindor/mainwin/fmainpalk.h"
#include "programs/sindor/mainwin/tooaegkasud.h"

// Named apart: the folder's sources are compiled together.
namespace eraldiskasud
{
namespace
{

bool firmaAvatud(TfmMainPalk &)
{
    return dmTooPalkFirma && dmTolvarMainData && dmTolvarMainData->dbFirma.Connected();
}

void arvutaEraldised(TfmMainPalk &main)
{
    if (main.Lugeja || !firmaAvatud(main)) return;
    // The record is held by reference and outlives this command, so the settings this dialog
    // depends on are set again on every run.
    TPalgaPerArvutParams &params = PerioodiKasudeParams();
    params.unconfirmedAllowed = true;
    params.confirmedAllowed = true;
    params.freeTextMode = false;
    params.fixedSelectionKind = -1;
    const bool valitud = AskPPerArvutParams(&main, params,
        [&main](const QString &initial, bool unconfirmed, bool confirmed, TValitudPeriood &chosen) {
            TfmMainPalk::TChosenPeriod period;
            const QString id = main.ChoosePalgaPeriood(initial, unconfirmed, confirmed, &period);
            if (!id.isEmpty()) chosen = { period.Name, period.Start, period.End, period.Confirmed };
            return id;
        });
    if (!valitud) return;
    bool tehtud = false;
    // The inner block ends the hourglass before the text viewer opens.
    QString vead;
    {
        TMyHourGlass wait;
        tehtud = dmTooPalkFirma->ArvutaPuhkusetasuEraldised(params, nullptr, &vead);
    }
    // Messages are shown whether or not the run succeeded; the refresh below follows only a
    // successful one.
    if (!vead.isEmpty()) ShowTextViewer(vead, true, true);
    if (!tehtud) return;
    // An open window reads its rows again. Without one the dataset is closed, so old rows do not
    // stay in it.
    if (TfmPuhkTasuEraldised::Instance)
        TfmPuhkTasuEraldised::Instance->RunQuery();
    else
        PuhkTasuEraldised(*dmTooPalkFirma).quPuhkTasuErald.Close();
}

} // namespace
} // namespace eraldiskasud

void InstallEraldisteKasud()
{
    using namespace eraldiskasud;
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Arvutaperioodipuhkusetasueraldised1Click"), &arvutaEraldised);
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Puhkusetasueraldised1Click"), [](TfmMainPalk &main) {
            if (!firmaAvatud(main)) return;
            TMyHourGlass wait;
            // Readers may look at the accruals; their flag is passed on to the window.
            main.ShowMdiChild(PuhkTasuEraldisedAken(main.Lugeja));
        });
}
