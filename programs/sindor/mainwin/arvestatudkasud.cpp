/*
 * Connects the accrued pay summary command to its report and supplies what the report needs from
 * the main window. The report gets callbacks for choosing a period, opening a pay card and showing
 * its window. Its parameters live in one record kept per company for the program's lifetime.
 */
#include "programs/sindor/mainwin/arvestatudkasud.h"

#include "common/dbcore/maindata.h"
#include "payroll/tasudearuanded/arvestatudtasud.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include <QAction>

TPalgaPerArvutParams &TasudeAruanneteParams()
{
    static TKeptPerArvutParams kept;
    return kept.ForCompany(dmTolvarMainData ? dmTolvarMainData->CompanyCode : QString());
}

void InstallArvestatudKasud()
{
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Arvestatudtasudekoond1Click"), [](TfmMainPalk &main) {
            if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
            ShowArvestatudTasudAru(
                &main, TasudeAruanneteParams(), main.Item(QStringLiteral("Arvestatudtasudekoond1"))->text(),
                [&main](const QString &initial, bool unconfirmed, bool confirmed, TValitudPeriood &chosen) {
                    TfmMainPalk::TChosenPeriod period;
                    const QString id = main.ChoosePalgaPeriood(initial, unconfirmed, confirmed, &period);
                    // An empty id means that no period was chosen; chosen then keeps its earlier
                    // contents.
                    if (!id.isEmpty()) chosen = { period.Name, period.Start, period.End, period.Confirmed };
                    return id;
                },
                main.ImportScheme,
                [](int headId) {
                    // Goes through the global pointer, which the main window's destructor clears,
                    // so a call after that does nothing. The card is opened with version 0 and is
                    // reloaded if it is already open.
                    if (fmMainPalk) fmMainPalk->OpenPalgaArvestKaart(headId, 0, true);
                },
                [&main](TfmArvestatudTasudAru *window) {
                    // Framed and fitted to its columns first: the main window
                    // then only gives it the state of the window in front.
                    window->ShowInMdiArea(main.MdiArea);
                    main.ShowMdiChild(window);
                });
        });
}
