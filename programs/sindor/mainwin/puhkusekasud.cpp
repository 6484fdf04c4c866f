/*
 * Opens the vacation and suspension windows from the menu and leads from an actual vacation to its
 * pay card. The window commands share one template that differs only in the function making the
 * window.
 */
#include "programs/sindor/mainwin/puhkusekasud.h"

#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/puhkused/puhkuseaknad.h"
#include "programs/sindor/mainwin/fmainpalk.h"

namespace
{

template <class Make> TfmMainPalk::TCommand puhkuseAken(Make make)
{
    // The maker is copied into the command, which outlives this call. Lugeja is read at each run,
    // so the window follows the company open at that moment.
    return [make](TfmMainPalk &main) {
        if (!dmTooPalkFirma || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
        TMyHourGlass wait;
        main.ShowMdiChild(make(main.Lugeja));
    };
}

} // namespace

void InstallPuhkusteKasud()
{
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("pUHKUSEGRAAFIKUD1Click"), puhkuseAken(&PuhkuseGraafikudAken));
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Tegelikudpuhkused1Click"), puhkuseAken(&TegelikudPuhkusedAken));
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Vljateenitudpuhkustekorrektsioonid1Click"), puhkuseAken(&VtpKorrAken));
    // "Töölepingu peatumised" and "Sisesta muud töölepingu peatumised" both.
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Tlepingupeatumised1Click"), puhkuseAken(&TLPeatumisedAken));
    // An open window of the card is only brought forward.
    TfmTegelikudPuhkused::AvaPalgaKaart = [](int number) {
        if (!fmMainPalk || !dmOtsijaPalk || !dmTooPalkFirma) return;
        int version = 0;
        // The card is looked up by its number, and the search also fills in the version to open; a
        // head of 0 means none was found, and nothing opens.
        const int head = dmOtsijaPalk->FindPalgaAkByNr(number, dmTooPalkFirma->GetTransaction(), &version);
        if (head != 0) fmMainPalk->OpenPalgaArvestKaart(head, version, false);
    };
}
