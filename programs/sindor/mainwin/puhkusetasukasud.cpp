/*
 * Takes one vacation from dialog to written records, with a single TIsikPuhkuseleParams carrying
 * the data all the way. The dialog fills it, the vacation kind decides between paid and unpaid,
 * the paid branch adds the daily rate, days and sum, and LisaPuhkusetasu gets it only after the
 * user says Yes. The menu and the plan window both enter through SendIsikPuhkusele.
 */
#include "programs/sindor/mainwin/puhkusetasukasud.h"

#include "common/shell/conversions.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paycalc/puhkusetasu.h"
#include "payroll/paydata/isikpuhkusele.h"
#include "payroll/paydata/puhkusekeskm.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/puhkused/isikpuhkuseledlg.h"
#include "payroll/puhkused/puhkuseaknad.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include <QDateTime>

namespace
{

// Gives the date in the user's short format, and an empty string for an invalid date.
QString lyhikuup(const QDate &date)
{
    if (!date.isValid()) return QString();
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

} // namespace

void SendIsikPuhkusele(TfmMainPalk &main, TIsikPuhkuseleParams &params)
{
    if (!dmTooPalkFirma || main.Lugeja) return;
    TdmTooPalkFirma &palk = *dmTooPalkFirma;
    {
        // The dialog works on the caller's record through a pointer; what follows reads the
        // choices from that record after the dialog is gone.
        TdlgIsikPuhkusele dlg(&main, &params);
        if (ui::execModal(&dlg) != QDialog::Accepted) return;
    }
    db::Transaction &tr = palk.GetTransaction();
    QString text = params.IsikNimi + QStringLiteral(", ") + lyhikuup(params.PerAlgus) + QStringLiteral(" - ")
        + lyhikuup(params.PerLopp) + QStringLiteral("\r\n");

    // Both start as false, so without the finder the vacation goes on as unpaid.
    bool tasustatud = false, korraline = false;
    if (dmOtsijaPalk) dmOtsijaPalk->GetPuhkuseLiigiAndmed(params.PuhkuseLiik, tr, &tasustatud, &korraline);
    params.OnTasustatud = tasustatud;
    params.OnKorraline = korraline;

    if (params.OnTasustatud) {
        params.PaevaTasu = 0;
        // The base is the six months before the calculation month; a card of
        // them still unconfirmed would change the average once confirmed.
        const QDate kuu(params.PuhkTasuArvutKuup.year(), params.PuhkTasuArvutKuup.month(), 1);
        QString kinnitamata;
        // For a calculation date of 15 July, kuu is 1 July and the bounds passed are 31 December
        // and 30 June. The call below for missing cards uses the same bounds, so both notes speak
        // of one period.
        KontrolliKinnitamataAlused(
            palk, params.IsikId, tr, kuu.addMonths(-6).addDays(-1), kuu.addDays(-1), &kinnitamata);
        const QString puuduvad
            = PuuduvadAlusKaardid(params.IsikId, tr, kuu.addMonths(-6).addDays(-1), kuu.addDays(-1));
        if (!puuduvad.isEmpty())
            kinnitamata += (kinnitamata.isEmpty() ? QString() : QStringLiteral("\r\n")) + puuduvad;
        TPuhkuseKeskmine keskmine;
        {
            // The block ends the hourglass before a message box can open.
            TMyHourGlass wait;
            TPuhkuseKeskmiseValik valik;
            valik.laeTasuliigid = true;
            keskmine = palk.ArvutaPuhkuseKeskmine(params.IsikId, tr, params.PuhkTasuArvutKuup, valik);
        }
        params.PaevaTasu = keskmine.puhkusePaevatasu;
        params.AlusPaevi = keskmine.puhkAlusPaevi;
        // Without a valid average there is no sum to offer, so the errors are shown and nothing is
        // written.
        if (!keskmine.ok) {
            ui::ShowMessage(
                _(QStringLiteral("Puhkusetasu arvutusel tekkisid vead:")) + QLatin1Char(' ') + keskmine.vead);
            return;
        }
        // Both end days count: the 1st to the 14th is 13 + 1 = 14 days. If CountPuhaPaevad returns
        // 1, 13 days are paid, and a daily rate of 50 gives 650.
        int paevi = int(params.PerAlgus.daysTo(params.PerLopp)) + 1;
        if (paevi > 0) paevi -= palk.CountPuhaPaevad(params.PerAlgus, params.PerLopp);
        params.PuhkusePaevi = paevi;
        params.ValKood = palk.GetBaasValuuta(params.PuhkTasuArvutKuup);
        params.Puhkusetasu = RoundMoney(paevi * params.PaevaTasu);
        text += _(QStringLiteral("Puhkusetasu")) + QLatin1Char('=') + FloatToText(params.Puhkusetasu)
            + QStringLiteral(" (") + _(QStringLiteral("päevatasu")) + QLatin1Char('=')
            + FloatToText(params.PaevaTasu) + QStringLiteral(", ") + _(QStringLiteral("päevi"))
            + QLatin1Char('=') + QString::number(paevi) + QLatin1Char(')');
        if (!kinnitamata.isEmpty())
            text += QStringLiteral("\r\n\r\n") + _(QStringLiteral("NB!")) + QLatin1Char(' ') + kinnitamata
                + QStringLiteral("\r\n");
    } else {
        text += _(QStringLiteral("Palgata puhkus"));
    }

    // The text has gathered the person, the dates, the sum and any note on unconfirmed or missing
    // cards, so the user decides knowing them. Any answer but Yes leaves the database without the
    // new records.
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Isiku puhkusele saatmine")),
            text + QStringLiteral("\r\n") + _(QStringLiteral("Jätkame ?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    LisaPuhkusetasu(palk, params, tr);
}

void InstallPuhkusetasuKasud()
{
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Isikupuhkuselesaatmine1Click"), [](TfmMainPalk &main) {
            TIsikPuhkuseleParams params;
            SendIsikPuhkusele(main, params);
        });
    // The hooks test fmMainPalk at each call, because they can be called when no main window
    // exists.
    TfmPuhkuseGraafikud::SaadaPuhkusele = [](TIsikPuhkuseleParams &params) {
        if (fmMainPalk) SendIsikPuhkusele(*fmMainPalk, params);
    };
    AvaPuhkusetasuKaart = [](int headId) {
        if (fmMainPalk && headId > 0) fmMainPalk->OpenPalgaArvestKaart(headId, 0, true);
    };
}
