/*
 * Serves the working-time part of the menu: commands that open a list window, and bulk runs that
 * change data over a chosen period. The bulk runs share tooAegKaivita, which asks for the period,
 * runs the given step, commits, refreshes the list concerned and then reports. They refuse a
 * read-only company, while the windows open for it and are told so through Lugeja. The period
 * record kept here also serves the pay computations, so a choice made in one command is offered in
 * the next.
 */
#include "programs/sindor/mainwin/tooaegkasud.h"

#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "common/shell/listtransbaas.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/tooaeg/pperparamsdlg.h"
#include "payroll/tooaeg/tgkirjeldused.h"
#include "payroll/tooaeg/tooaegaknad.h"
#include "payroll/tooaeg/tooaegandmed.h"
#include "payroll/tooaeg/tooaegvalijad.h"
#include "platform/db/dataset.h"
#include "platform/ui/uiservice.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include <optional>

TPalgaPerArvutParams &PerioodiKasudeParams()
{
    // One record lives for the whole run. Callers get a reference and change it in place, which is
    // how their choices are kept; ForCompany is handed the current company code so that choices do
    // not pass from one company to another.
    static TKeptPerArvutParams kept;
    return kept.ForCompany(dmTolvarMainData ? dmTolvarMainData->CompanyCode : QString());
}

namespace
{

TPalgaPerArvutParams &tooAegArvutused()
{
    return PerioodiKasudeParams();
}

bool tooAegPeriood(TfmMainPalk &main, TPalgaPerArvutParams &params)
{
    params.unconfirmedAllowed = true;
    params.confirmedAllowed = false;
    // The one-person card command leaves 1 in this shared record, so the value is set back here to
    // offer the choice of persons again.
    params.fixedSelectionKind = -1;
    params.freeTextMode = false;
    return AskPPerArvutParams(&main, params,
        [&main](const QString &initial, bool unconfirmed, bool confirmed, TValitudPeriood &chosen) {
            TfmMainPalk::TChosenPeriod period;
            const QString id = main.ChoosePalgaPeriood(initial, unconfirmed, confirmed, &period);
            // Only a real choice is copied out; with an empty id the caller's period stays
            // untouched.
            if (!id.isEmpty()) chosen = { period.Name, period.Start, period.End, period.Confirmed };
            return id;
        });
}

bool tooAegFirmaAvatud()
{
    // The modules are tested before the connection, since they are missing until sign-in is done.
    return dmTooPalkFirma && dmTolvarMainData && dmTolvarMainData->dbFirma.Connected();
}

// What a run did, in one box: what it made first, then what it passed
// over. A run the user cancelled says nothing.
void tooAegTeade(const TTooaegTulemus &tulemus, const QString &tehtud)
{
    QStringList lines;
    // What was made is told only if the run reports success, but its warnings are shown either
    // way.
    if (tulemus.tehtud && !tehtud.isEmpty()) lines << tehtud;
    lines << tulemus.hoiatused;
    if (lines.isEmpty()) return;
    const QString text = lines.join(QStringLiteral("\r\n"));
    // One warning is enough to turn the whole box into a warning.
    if (tulemus.hoiatused.isEmpty())
        ui::ShowMessage(text);
    else
        ui::ShowWarning(text);
}

// A bulk run is committed at its end; an open list reads its rows again.
void tooAegLopeta(db::DataSet &list)
{
    // CommitRetaining makes the changes permanent while keeping the transaction's context, so
    // lists open in it need not be closed. The data module is used without a test here, so callers
    // must have checked tooAegFirmaAvatud first.
    if (dmTooPalkFirma->trTooPalkFirma.InTransaction()) dmTooPalkFirma->trTooPalkFirma.CommitRetaining();
    if (list.Active()) list.Refresh();
}

// A bulk run over the period the user chooses, under the hourglass, and its
// warnings; the list it fills is read again. Nothing when the user left the
// period dialog.
template <class Run, class Said>
std::optional<TTooaegTulemus> tooAegKaivita(
    TfmMainPalk &main, TPalkQuery TdmTooGraafikud::*list, Run run, Said said)
{
    TPalgaPerArvutParams &params = tooAegArvutused();
    // An empty result means that the user left the dialog, which callers can tell apart from a run
    // that did nothing.
    if (!tooAegPeriood(main, params)) return std::nullopt;
    TdmTooGraafikud &andmed = TooAegAndmed();
    TTooaegTulemus tulemus;
    {
        // The commit and the refresh belong to the wait as well; the block ends before the message
        // box opens. An exception from the run skips the commit, the refresh and the message.
        TMyHourGlassSQL wait;
        tulemus = run(andmed, params);
        // The list comes as a pointer to member, so a command can name it before the data module
        // is fetched.
        tooAegLopeta(andmed.*list);
    }
    tooAegTeade(tulemus, said(tulemus));
    return tulemus;
}

void genereeriGraafikud(TfmMainPalk &main)
{
    if (main.Lugeja || !tooAegFirmaAvatud()) return;
    tooAegKaivita(
        main, &TdmTooGraafikud::quTooGraafik,
        [](TdmTooGraafikud &andmed, const TPalgaPerArvutParams &params) {
            return andmed.GenereeriTooGraafikud(params);
        },
        [](const TTooaegTulemus &tulemus) {
            return QStringLiteral("Töögraafikud genereeritud: isikuid %1, vahetusi %2.")
                .arg(tulemus.isikuid)
                .arg(tulemus.ridu);
        });
}

void kopeeriTooajad(TfmMainPalk &main)
{
    if (main.Lugeja || !tooAegFirmaAvatud()) return;
    // The question comes before the period dialog, because the copy deletes existing actual times;
    // there is still a way out in that dialog.
    const QString question = QStringLiteral("Kopeerime isikute töögraafikud tegelikuks tööajaks?")
        + QStringLiteral("\r\n") + QStringLiteral("NB!") + QLatin1Char(' ')
        + QStringLiteral("Olemasolevad tegelikud tööajad kustutatakse!") + QStringLiteral("\r\n")
        + QStringLiteral("Toimingut ei tehta isikutele, kellel märgitud tööaja käsitsisisestus.");
    if (ui::messageBox(ui::mtConfirmation, QStringLiteral("Kinnita"), question, ui::mbYesNo, ui::mbNo)
        != ui::mrYes)
        return;
    tooAegKaivita(
        main, &TdmTooGraafikud::quTooAeg,
        [](TdmTooGraafikud &andmed, const TPalgaPerArvutParams &params) {
            return andmed.KopeeriTooajadGraafikust(params);
        },
        [](const TTooaegTulemus &tulemus) {
            return QStringLiteral("Tööajad kopeeritud töögraafikust: isikuid %1, tööaja ridu %2.")
                .arg(tulemus.isikuid)
                .arg(tulemus.ridu);
        });
}

void arvutaKokku(TfmMainPalk &main)
{
    if (main.Lugeja || !tooAegFirmaAvatud()) return;
    const std::optional<TTooaegTulemus> tulemus = tooAegKaivita(
        main, &TdmTooGraafikud::quTooAegKokku,
        [](TdmTooGraafikud &andmed, const TPalgaPerArvutParams &params) {
            return andmed.KontrolliTooajad(params, true, true, false);
        },
        [](const TTooaegTulemus &tulemus) {
            return QStringLiteral("Tööajad kokku arvutatud: isikuid %1.").arg(tulemus.isikuid);
        });
    // The usual message has been shown by now. A list of blank characters counts as empty;
    // otherwise the persons still to be checked are named and the totals window opens for that
    // work.
    if (tulemus && !tulemus->nimekiri.trimmed().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Järgmiseks on vaja kontrollida / kinnitada isikute tööajad:")
            + QStringLiteral("\r\n") + tulemus->nimekiri);
        main.ShowMdiChild(TooAjadKokkuAken(main.Lugeja));
    }
}

template <class Make> TfmMainPalk::TCommand tooAegAken(Make make)
{
    // The command keeps its own copy of the maker and reads Lugeja when it runs, so one
    // registration serves whichever company is open.
    return [make](TfmMainPalk &main) {
        if (!tooAegFirmaAvatud()) return;
        TMyHourGlass wait;
        main.ShowMdiChild(make(main.Lugeja));
    };
}

} // namespace

void InstallTooAegKasud()
{
    // The finder's list asks for the read-only state when it needs it, and gets 0 while there is
    // no main window.
    InstallTooAegValijad([] { return fmMainPalk ? fmMainPalk->Lugeja : 0; });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("TooGraafikud1Click"), tooAegAken(&TooGraafikudAken));
    // Two menu rows use this id, "Tööajad" and "Sisesta tööajad", so both open the same window.
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("mnuTooAjad1Click"), tooAegAken(&TooAjadAken));
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("mnuTooAjadKokkuClick"), tooAegAken(&TooAjadKokkuAken));
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("mnuTehtudTooYhikudClick"), tooAegAken(&TehtudTooYhikudAken));
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Tehtudtooted1Click"), tooAegAken(&TehtudTootedAken));
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("IsikuteTooGraafikuKirjeld1Click"), tooAegAken(&IsikuteTooGraafikuKirjeldusedAken));
    // This one does not go through tooAegAken, because ShowListForm makes the form itself from a
    // factory and wants the transaction of its query. The data module is fetched only after the
    // company check.
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("TooGraafikuKirjeldused1Click"), [](TfmMainPalk &main) {
            if (!tooAegFirmaAvatud()) return;
            TdmTooGraafikud &andmed = TooAegAndmed();
            ShowListForm([] { return new TfmTooGraafikuKirjeldused(nullptr); },
                andmed.quTgKirjeldused.transaction(), true, main.Lugeja, true, true);
        });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Genereeriperiooditgraafikud1Click"), &genereeriGraafikud);
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("mnuKopeeriTooAjadGraafikustClick"), &kopeeriTooajad);
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("mnuArvutataTooAjadKokkuClick"), &arvutaKokku);
}
