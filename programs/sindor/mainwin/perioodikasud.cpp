/*
 * Runs the pay computations over a period the user chooses. Each command checks that a company is
 * open for writing, asks for the period through the record shared with the working-time commands,
 * builds a short-lived TPerioodiArvutus and ties its callbacks to the main window before starting
 * it. The engine reports through those callbacks, so cards and lists on screen follow the run.
 */
#include "programs/sindor/mainwin/perioodikasud.h"

#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "payroll/paycalc/perioodiarvutus.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/tooaeg/pperparamsdlg.h"
#include "payroll/tooaeg/tehtudandmed.h"
#include "payroll/tooaeg/tooaegaknad.h"
#include "payroll/tooaeg/tooaegandmed.h"
#include "platform/db/dataset.h"
#include "programs/sindor/mainwin/fmainpalk.h"
#include "programs/sindor/mainwin/tooaegkasud.h"

#include <QPointer>

// Named apart: the folder's sources are compiled together.
namespace perioodikasud
{
namespace
{

bool firmaAvatud(TfmMainPalk &main)
{
    // A nonzero Lugeja means read-only, so these commands do nothing then, while the list windows
    // still open.
    return !main.Lugeja && dmTooPalkFirma && dmTolvarMainData && dmTolvarMainData->dbFirma.Connected();
}

// Only open periods are offered: a confirmed one has nothing to compute.
bool kusiPeriood(TfmMainPalk &main, int fixedKind)
{
    // This is a reference to the shared record, so the limits are set again for every command; a
    // fixed kind left by an earlier one would otherwise carry over.
    TPalgaPerArvutParams &params = PerioodiKasudeParams();
    params.unconfirmedAllowed = true;
    params.confirmedAllowed = false;
    params.freeTextMode = false;
    params.fixedSelectionKind = fixedKind;
    // The one-person command also moves the current choice to kind 1, so that it agrees with the
    // fixed one.
    if (fixedKind == 1) params.selectionKind = 1;
    return AskPPerArvutParams(&main, params,
        [&main](const QString &initial, bool unconfirmed, bool confirmed, TValitudPeriood &chosen) {
            TfmMainPalk::TChosenPeriod period;
            const QString id = main.ChoosePalgaPeriood(initial, unconfirmed, confirmed, &period);
            // An empty id means that no period was chosen, and the earlier one is left as it was.
            if (!id.isEmpty()) chosen = { period.Name, period.Start, period.End, period.Confirmed };
            return id;
        });
}

// The computation as the main window runs it: cards open in their windows,
// an open card window reloads, the card list and the work units read
// their rows again.
void kytke(TPerioodiArvutus &a, TfmMainPalk &main)
{
    // The callbacks hold a QPointer, which turns null when the window is destroyed, so a late call
    // does nothing.
    QPointer<TfmMainPalk> self(&main);
    a.AvaKaart = [self](int headId) {
        if (self) self->OpenPalgaArvestKaart(headId, 0, true);
    };
    a.KaartMuutus = [self](int headId) {
        if (self) self->NotifyPalgaArvestKaartWindow(headId, nullptr);
    };
    a.KaardidMuutusid = [self] {
        if (self) self->RefreshPalgaArvestKaardid(0, nullptr);
    };
    a.TooYhikudMuutusid = [] {
        db::DataSet &yhikud = TehtudTood().quTehtudTooYhikuid;
        // A list that is not open is left closed; an open one runs its query again.
        if (yhikud.Active()) {
            yhikud.Close();
            yhikud.Open();
        }
    };
}

void arvutaKaardid(TfmMainPalk &main, int fixedKind)
{
    if (!firmaAvatud(main) || !kusiPeriood(main, fixedKind)) return;
    const TPalgaPerArvutParams &params = PerioodiKasudeParams();
    // Declared outside the block so that the totals window opens only after the engine and the
    // hourglass are gone.
    bool arvutatud = true;
    {
        TMyHourGlass wait;
        TPerioodiArvutus a(*dmTooPalkFirma, TooAegAndmed());
        kytke(a, main);
        // A failed check of the pay packages ends the command before any card is computed.
        if (!a.KontrolliPalgapaketid(params)) return;
        arvutatud = a.ArvutaPerioodiKaardid(params);
    }
    // Stopped at the working-time check: the totals are to be put right.
    if (!arvutatud) main.ShowMdiChild(TooAjadKokkuAken(main.Lugeja));
}

void kannaTooted(TfmMainPalk &main)
{
    if (!firmaAvatud(main) || !kusiPeriood(main, -1)) return;
    TMyHourGlass wait;
    TPerioodiArvutus a(*dmTooPalkFirma, TooAegAndmed());
    kytke(a, main);
    a.ArvutaTooYhikud(PerioodiKasudeParams());
}

} // namespace
} // namespace perioodikasud

void InstallPerioodiKasud()
{
    using namespace perioodikasud;
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Arvutaperioodiasjad1Click"), [](TfmMainPalk &main) { arvutaKaardid(main, -1); });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(QStringLiteral("Arvutaisikuleperioodikaart1Click"),
        [](TfmMainPalk &main) { arvutaKaardid(main, 1); });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Kannaperiooditootedthikuteks1Click"), &kannaTooted);
}
