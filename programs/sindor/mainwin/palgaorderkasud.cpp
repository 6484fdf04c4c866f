/*
 * Ties the pay order windows to the main window and defines its OpenTuletaPalgaOrderid, which the
 * menu, the order windows and the pay card all go through. That method keeps a single order-making
 * window. Installation fills the order library's services, adds one entry to the pay card
 * library's, registers how order windows are made, recognised and reloaded, and adds three
 * commands. The service callbacks do nothing while fmMainPalk is null.
 */
#include "programs/sindor/mainwin/palgaorderkasud.h"

#include "common/dbcore/maindata.h"
#include "common/shell/language.h"
#include "payroll/orderwin/orderwin.h"
#include "payroll/orderwin/palgaorderaken.h"
#include "payroll/orderwin/palgaorderid.h"
#include "payroll/orderwin/tuletapalgaorderid.h"
#include "payroll/paycardwin/paycardwin.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/ui/uiservice.h"
#include "programs/sindor/mainwin/fmainpalk.h"

namespace
{

bool orderCompanyOpen()
{
    return fmMainPalk && dmTooPalkFirma && dmTolvarMainData && dmTolvarMainData->dbFirma.Connected();
}

} // namespace

void TfmMainPalk::OpenTuletaPalgaOrderid(
    int personId, const QString &personName, const QString &currency, int orderHeadId, int orderNr)
{
    if (!orderCompanyOpen()) return;
    if (TfmTuletaPalgaOrderid *open = TfmTuletaPalgaOrderid::Instance) {
        // Without a person the order head does not count and is compared as 0: a request with
        // person 0 and head 55 matches an open window that has person 0 and head 0.
        const int wantedHead = personId < 1 ? 0 : orderHeadId;
        // The same request again just brings the window forward; another person, order head or
        // currency shows the message first. The wanted currency is trimmed, so "EUR " matches
        // "EUR". The person's name and the order number are not compared.
        if (open->IsikId() != personId || open->OrderHeadId() != wantedHead
            || open->Valuuta() != currency.trimmed())
            ui::ShowMessage(_("Palgaorderite koostamine on juba käimas!"));
        open->BringToFront();
        return;
    }
    ShowMdiChild(new TfmTuletaPalgaOrderid(nullptr, personId, personName, currency, orderHeadId, orderNr));
}

void InstallPalgaOrderKasud()
{
    orderwin::TServices &s = orderwin::Services();
    s.RefreshPalgaOrderid = [](int headId, QObject *caller) {
        if (fmMainPalk) fmMainPalk->RefreshPalgaOrderid(headId, caller);
    };
    s.NotifyPalgaArvestKaart = [](int headId, QObject *caller) {
        if (fmMainPalk) fmMainPalk->RefreshPalgaArvestKaardid(headId, caller);
    };
    s.OpenTuletaPalgaOrderid
        = [](int personId, const QString &name, const QString &currency, int headId, int nr) {
              if (fmMainPalk) fmMainPalk->OpenTuletaPalgaOrderid(personId, name, currency, headId, nr);
          };
    // The pay card's "Koosta palgaorder": the card's person, every currency.
    paycardwin::Services().OpenTuletaPalgaOrderid = [](int personId, const QString &name) {
        if (fmMainPalk) fmMainPalk->OpenTuletaPalgaOrderid(personId, name, QString(), 0, 0);
    };

    TPalkDocWindowKind orders;
    orders.Make = [](int id, int version) -> QWidget * { return new TfmPalgaOrder(nullptr, id, version); };
    orders.Holds = [](QWidget &window, int id) {
        // The type is tested before the id, so an open pay card with id 12 is not taken for order
        // 12.
        auto *order = qobject_cast<TfmPalgaOrder *>(&window);
        return order && order->HasDokId(id);
    };
    orders.Reload = [](QWidget &window) {
        if (auto *order = qobject_cast<TfmPalgaOrder *>(&window)) order->Refresh();
    };
    TfmMainPalk::InstallDocWindowKind(TPalkDocKind::PalgaOrder, std::move(orders));
    TfmMainPalk::InstallDocListWindow(
        TPalkDocKind::PalgaOrder, []() -> TfmMDIListBaas * { return TfmPalgaOrderid::Instance; });

    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Koostapalgaorderid1Click"), [](TfmMainPalk &main) {
            // Person 0 stands for no person, so a window already open for one person gives the
            // "already under way" message here instead of being replaced.
            if (orderCompanyOpen()) main.OpenTuletaPalgaOrderid(0, QString(), QString(), 0, 0);
        });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(QStringLiteral("Avaotsi2Click"), [](TfmMainPalk &) {
        if (orderCompanyOpen()) orderwin::ShowPalgaOrderid();
    });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("mnuUusPalgaOrderClick"), [](TfmMainPalk &main) {
            if (main.Lugeja || !orderCompanyOpen()) return;
            // Id -1 with a final true asks for a new order; Make above passes the id and version
            // of an existing one and leaves that argument out.
            main.ShowMdiChild(new TfmPalgaOrder(nullptr, -1, 0, true));
        });
}
