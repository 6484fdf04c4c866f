/*
 * Connects the payout window to the main window: a menu command opens it or brings the open one
 * forward, and static callbacks let it open pay orders and person cards and report changed orders.
 * The callbacks are set at installation, and each tests fmMainPalk when it is called.
 */
#include "programs/sindor/mainwin/maksmisekasud.h"

#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "payroll/maksmine/tuletamaksmised.h"
#include "payroll/paydata/toopalkfirma.h"
#include "programs/sindor/mainwin/fmainpalk.h"

void InstallMaksmiseKasud()
{
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Vajavljamaksta1Click"), [](TfmMainPalk &main) {
            if (!dmTooPalkFirma || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
            // The menu brings the open window forward instead of a second one.
            if (TfmTuletaMaksmised::Instance) {
                TfmTuletaMaksmised::Instance->BringToFront();
                return;
            }
            TMyHourGlass wait;
            main.ShowMdiChild(new TfmTuletaMaksmised(*dmTooPalkFirma, &main));
        });
    TfmTuletaMaksmised::AvaPalgaOrder = [](int headId, int version) {
        if (fmMainPalk) fmMainPalk->OpenPalgaOrder(headId, version);
    };
    TfmTuletaMaksmised::AvaIsikuKaart = [](int personId, int version) {
        if (fmMainPalk) fmMainPalk->OpenIsikuKaart(personId, version);
    };
    TfmTuletaMaksmised::OrderidMuutusid = [](const QList<int> &heads) {
        if (!fmMainPalk) return;
        for (int head : heads)
            fmMainPalk->NotifyPalgaOrderWindow(head, nullptr);
        // The list is refreshed once after the loop, with 0 in place of an order's id, so ten
        // changed orders cost ten window notices but one list refresh.
        fmMainPalk->RefreshPalgaOrderid(0, nullptr);
    };
}
