/*
 * Gives the main window what it needs to handle pay cards, and the pay card library what it needs
 * from the main window. Installation fills the library's service callbacks, then registers how
 * card windows are made, recognised and reloaded, where the list window is found, and three menu
 * commands. The service callbacks keep no window pointer: they read fmMainPalk at each call and do
 * nothing, or return an empty result, when it is null.
 */
#include "programs/sindor/mainwin/palgaakkasud.h"

#include "common/dbcore/maindata.h"
#include "common/shell/language.h"
#include "payroll/paycardwin/palgaarvestkaardid.h"
#include "payroll/paycardwin/palgaarvestkaart.h"
#include "payroll/paycardwin/paycardwin.h"
#include "payroll/paydata/palgaperparams.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/tooaeg/pperparamsdlg.h"
#include "platform/ui/uiservice.h"
#include "programs/sindor/mainwin/fmainpalk.h"

namespace
{

bool companyOpen()
{
    // Tested left to right, so the connection is asked only of a data module that exists.
    return fmMainPalk && dmTooPalkFirma && dmTolvarMainData && dmTolvarMainData->dbFirma.Connected();
}

// The choices of the new blank card's dialog stay for the next one, until
// another company opens.
TPalgaPerArvutParams &newCardParams()
{
    // The object is static and handed out by reference, so what the dialog writes into it is what
    // the next call finds.
    static TKeptPerArvutParams kept;
    return kept.ForCompany(dmTolvarMainData ? dmTolvarMainData->CompanyCode : QString());
}

void newBlankCard(TfmMainPalk &main)
{
    if (main.Lugeja || !companyOpen()) return;
    TPalgaPerArvutParams &params = newCardParams();
    // These limits are set on each call because the kept object carries over whatever was left in
    // it. A new card can go only into an unconfirmed period, so confirmed ones are not allowed.
    params.unconfirmedAllowed = true;
    params.confirmedAllowed = false;
    params.selectionKind = 1;
    params.fixedSelectionKind = 1;
    params.freeTextMode = false;
    const bool chosen = AskPPerArvutParams(&main, params,
        [&main](const QString &initial, bool unconfirmed, bool confirmed, TValitudPeriood &period) {
            TfmMainPalk::TChosenPeriod got;
            const QString id = main.ChoosePalgaPeriood(initial, unconfirmed, confirmed, &got);
            // An empty id means the choice was cancelled; period then keeps its earlier values.
            if (!id.isEmpty()) period = { got.Name, got.Start, got.End, got.Confirmed };
            return id;
        });
    // An id of 0 counts as not chosen: even an accepted dialog makes no card without both a person
    // and a period.
    if (!chosen || params.personId == 0 || params.periodId == 0) return;
    paycardwin::NewPalgaArvestKaart(
        params.personId, params.personName, params.periodId, params.periodStart, params.periodEnd);
}

void installServices()
{
    // InstallPalgaOrderKasud adds OpenTuletaPalgaOrderid to this same object, so the entries are
    // assigned one by one; replacing the whole object could wipe out that one.
    paycardwin::TServices &s = paycardwin::Services();
    s.OpenPalgaArvestKaart = [](int headId, int version, bool refresh) -> QWidget * {
        return fmMainPalk ? fmMainPalk->OpenPalgaArvestKaart(headId, version, refresh) : nullptr;
    };
    s.RefreshPalgaArvestKaardid = [](int headId, QObject *caller) {
        if (fmMainPalk) fmMainPalk->RefreshPalgaArvestKaardid(headId, caller);
    };
    s.OpenIsikuKaart = [](int personId, int version) {
        if (fmMainPalk) fmMainPalk->OpenIsikuKaart(personId, version);
    };
    s.OpenPalgaOrder = [](int headId) {
        if (fmMainPalk) fmMainPalk->OpenPalgaOrder(headId, 0);
    };
    s.ChoosePalgaPeriood
        = [](const QString &initial, QString &name, QDate &start, QDate &end, bool &confirmed) {
              if (!fmMainPalk) return QString();
              TfmMainPalk::TChosenPeriod got;
              // Both flags are true, which lists every period. The out values are written only
              // after a choice, so on cancel the caller keeps what it passed in.
              const QString id = fmMainPalk->ChoosePalgaPeriood(initial, true, true, &got);
              if (!id.isEmpty()) {
                  name = got.Name;
                  start = got.Start;
                  end = got.End;
                  confirmed = got.Confirmed;
              }
              return id;
          };
    s.PickDateDbEdit = [](TDBEdit *edit) { return fmMainPalk && fmMainPalk->PickDateDbEdit(edit); };
    s.ShowChild = [](QWidget *window) {
        if (fmMainPalk) fmMainPalk->ShowMdiChild(window);
    };
    s.Lugeja = [] { return fmMainPalk ? fmMainPalk->Lugeja : 0; };
}

} // namespace

void InstallPalgaAkKasud()
{
    installServices();

    TPalkDocWindowKind cards;
    // The version is dropped here: a card window is built from the id alone, unlike the order and
    // person card windows, which are given both.
    cards.Make = [](int id, int) -> QWidget * { return new TfmPalgaArvestKaart(nullptr, id, false); };
    cards.Holds = [](QWidget &window, int id) {
        auto *card = qobject_cast<TfmPalgaArvestKaart *>(&window);
        return card && card->HasDokId(id);
    };
    cards.Reload = [](QWidget &window) {
        if (auto *card = qobject_cast<TfmPalgaArvestKaart *>(&window)) card->Refresh();
    };
    TfmMainPalk::InstallDocWindowKind(TPalkDocKind::PalgaArvestKaart, std::move(cards));
    // Instance is read at each call, since the list window comes and goes while this registration
    // stays.
    TfmMainPalk::InstallDocListWindow(
        TPalkDocKind::PalgaArvestKaart, []() -> TfmMDIListBaas * { return TfmPalgaArvestKaardid::Instance; });

    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("mnuPalgaArvestusKaardidClick"), [](TfmMainPalk &) {
            if (companyOpen()) paycardwin::ShowPalgaArvestKaardid();
        });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Kinnitapalgaarvestuskaardid1Click"), [](TfmMainPalk &) {
            if (!companyOpen()) return;
            // Nothing is confirmed by this command itself: it opens the card list and then tells
            // the user to filter out the suitable cards.
            paycardwin::ShowPalgaArvestKaardid();
            ui::ShowMessage(_("Valige filtriga sobivad kaardid"));
        });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(QStringLiteral("Uus1Click"), &newBlankCard);
}
