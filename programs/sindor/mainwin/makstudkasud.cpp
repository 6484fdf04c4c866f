/*
 * Runs the paid-out totals report from the menu: it fills the report parameters, asks the user for
 * the rest in a dialog, runs the report in a new window and shows that window once the run
 * succeeds. The parameters are held by reference and outlive the call, so the flags this report
 * needs are set afresh on each run.
 */
#include "programs/sindor/mainwin/makstudkasud.h"

#include "common/dbcore/maindata.h"
#include "payroll/tasudearuanded/makstudtasud.h"
#include "platform/ui/uiservice.h"
#include "programs/sindor/mainwin/arvestatudkasud.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include <QAction>
#include <QScopeGuard>

namespace
{

void makstudTasudeKoond(TfmMainPalk &main)
{
    if (!dmTooPalkFirma || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
    TPalgaPerArvutParams &params = TasudeAruanneteParams();
    params.caption = main.Item(QStringLiteral("Vljamakstudtasudekoond1"))->text();
    // The menu text may carry an accelerator mark that must not show in a title: "&Koond" becomes
    // "Koond".
    const int amp = params.caption.indexOf(QLatin1Char('&'));
    if (amp >= 0) params.caption.remove(amp, 1);
    params.unconfirmedAllowed = true;
    params.confirmedAllowed = true;
    params.fixedSelectionKind = -1;
    params.periodRequired = false;
    // A range of period numbers may be typed for the dialog and the run it
    // starts; the period computations never see it.
    params.freeTextMode = true;
    // The guard clears the flag on each way out, a cancel or an exception included.
    const auto off = qScopeGuard([&params] { params.freeTextMode = false; });
    const bool ok = AskMakstudTasudAruParams(&main, params,
        [&main](const QString &initial, bool unconfirmed, bool confirmed, TValitudPeriood &chosen) {
            TfmMainPalk::TChosenPeriod period;
            const QString id = main.ChoosePalgaPeriood(initial, unconfirmed, confirmed, &period);
            if (!id.isEmpty()) chosen = { period.Name, period.Start, period.End, period.Confirmed };
            return id;
        });
    if (!ok) return;
    auto *window = new TfmMakstudTasudAru(nullptr, params);
    window->AvaOrder = [&main](int headId) { main.OpenPalgaOrder(headId, 0); };
    try {
        window->RunReport();
    } catch (...) {
        // The window has no parent yet, so nothing else would free it when the run throws; the
        // error then goes on to the caller.
        window->deleteLater();
        throw;
    }
    main.ShowMdiChild(window);
}

} // namespace

void InstallMakstudKasud()
{
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Vljamakstudtasudekoond1Click"), &makstudTasudeKoond);
}
