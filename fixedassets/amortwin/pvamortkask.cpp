/*
 * Takes the user from the depreciation dialog to a finished run. The period setting decides which
 * day the chosen date becomes, and nothing is computed unless the dialog is accepted and the other
 * windows have closed. The run and the removal of empty acts add to one text, which is shown when
 * it holds more than white space.
 */
#include "fixedassets/amortwin/pvamortkask.h"

#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "fixedassets/amortwin/amordiarvutparams.h"
#include "fixedassets/amortwin/pvamortarvutus.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/ui/uiservice.h"

#include <memory>

TPvAmortParams &pvamort::Params()
{
    static TPvAmortParams params;
    return params;
}

void pvamort::ArvutaAmortKask(QWidget *owner, TdmTolvarMainData &dm, TdmPohiVarad &pv, TdmOtsija *otsija,
    const std::function<bool()> &sulgeAknad)
{
    const int periood = dm.AssetDepreciationPeriod;
    if (periood != 0 && periood != 1) {
        ui::ShowMessage(_(QStringLiteral("Tundmatu amortisatsiooniperiood")));
        return;
    }
    TPvAmortParams &params = Params();
    {
        TdlgAmordiArvutParams dialog(owner, params);
        if (ui::execModal(&dialog) != ui::mrOk) return;
    }
    QDate kuni = params.kuni;
    // Period 0 runs to the end of the chosen month: 10 February 2024 becomes 29 February 2024.
    if (periood == 0) kuni = QDate(kuni.year(), kuni.month(), kuni.daysInMonth());
    if (sulgeAknad && !sulgeAknad()) return;

    QString hoiatused;
    {
        TMyHourGlass wait;
        pv.SetMooduliAlgus(QDate());
        TPvAmortArvutus run(dm, pv, otsija);
        const TPvAmortValik valik = static_cast<TPvAmortValik>(params.filtTyyp);
        if (run.ArvutaAmortisatsioon(params.koikYle, valik, false, hoiatused, params.filtKood, kuni))
            run.KustutaAmortAktid(hoiatused);
    }
    if (!hoiatused.trimmed().isEmpty()) {
        TdlgAmortHoiatused dialog(owner, hoiatused);
        ui::execModal(&dialog);
    }
}
