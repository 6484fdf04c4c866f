/*
 * Runs a designed stock or cash report from start to end and hooks both reports into the main
 * window's commands and links. A run passes two modal dialogs, first the description and then its
 * conditions; only then is a record loaded from the stored bytes, prepared with a data module of
 * its own and shown in a result window. That window carries the link key and the choices of both
 * dialogs, so its link can lead back into the same run with the fields already filled.
 */
#include "warehouse/reports/designed/run/larurun.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/larudata.h"
#include "warehouse/reports/designed/run/larumdi.h"
#include "warehouse/reports/designed/run/laruparams.h"
#include "warehouse/reports/designed/run/maaralaru.h"

#include <QPointer>

namespace warehouse
{
namespace
{

const QString drrStockKey = QStringLiteral("LAOARUANNE");
const QString drrCashKey = QStringLiteral("KASSAARUANNE");

// R is the report's class and needs LoadFromBytes, Prepare and ShowInWindow, which are called in
// that order. The kind has to fit R and the key: 2 goes with LaoAruanne, 1 with KassaAruanne.
template <class R>
void drrRun(TLaduFrame &main, const QStringList *keys, int kind, const QString &key,
    const std::vector<AruParamDef> &paramRows, TfmLAruMDI::DocumentOpener opener)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;

    auto chooser = std::make_unique<TfmMaaraLAru>(nullptr, kind);
    chooser->SettingsName = key;
    chooser->LoadParams(keys);
    if (ui::execModal(chooser.get()) != ui::mrOk) return;
    // The chooser has to live on until the end of the run: its key field, chosen id and SaveParams
    // are still needed after the second dialog.
    db::Query *chosen = chooser->ChosenList;
    if (!chosen) return;

    if (kind == 2 && dmLaduMainData) MakeArtKontKlassExpr(*dmLaduMainData);
    // The dialog only borrows this list and writes the typed values into it on OK. Ownership
    // passes to the record in Prepare.
    std::unique_ptr<AruParamList> params = MakeAruParamList(paramRows);
    auto dialog = std::make_unique<TfmLAruParamsInput>(
        nullptr, chooser->ChosenName, chooser->ChosenName, params.get());
    dialog->ReportKey = key;
    dialog->ReportKind = kind;
    dialog->LoadParams(keys);
    if (ui::execModal(dialog.get()) != ui::mrOk) return;

    TMyHourGlassSQL wait;
    std::shared_ptr<R> record;
    QPointer<TfmLAruMDI> window;
    try {
        // The chooser's list may have moved while the dialog was open.
        if (!chosen->Locate(chooser->KeyFieldName, chooser->ChosenId))
            throw EAppError(QStringLiteral("Valitud aruannet ei leitud"));
        record = std::make_shared<R>();
        record->LoadFromBytes(chosen->FieldByName(QStringLiteral("ARU_BIN"))->AsBytes());
        record->Prepare(std::make_unique<TdmLaruData>(*dm), dialog->StartDate, dialog->EndDate,
            std::move(params), dialog->GetEsitusValuuta());
        // Created only after Prepare has succeeded, so a failure before this point has no window
        // to remove.
        window = new TfmLAruMDI(nullptr, std::move(opener));
        window->RunRecord = record;
        record->ShowInWindow(*window);
        window->LinkCommand = key;
        dialog->SaveParams(&window->GetTsKeys());
        chooser->SaveParams(&window->GetTsKeys());
    } catch (...) {
        // The window holds the description, the description its data
        // module: whichever exists first goes, and takes the rest with it.
        if (window) {
            delete window;
        } else {
            record.reset();
        }
        throw;
    }
    window->ShowInMdiArea(main.MdiArea);
    window->BringToFront();
}

// The opener is kept by the result window and can be called after the main frame is gone. The
// QPointer is null by then and the call does nothing.
TfmLAruMDI::DocumentOpener drrOpener(TLaduFrame &main, bool stock)
{
    QPointer<TLaduFrame> owner(&main);
    return [owner, stock](int headId) {
        if (!owner) return;
        if (stock)
            owner->DocRouter().OpenLDok(headId);
        else
            owner->DocRouter().OpenRDok(headId);
    };
}

} // namespace

void RunLaoAruanne(TLaduFrame &main, const QStringList *keys)
{
    drrRun<LaoAruanne>(main, keys, 2, drrStockKey, LaoAruParamDefs(), drrOpener(main, true));
}

void RunKassaAruanne(TLaduFrame &main, const QStringList *keys)
{
    drrRun<KassaAruanne>(main, keys, 1, drrCashKey, KassaAruParamDefs(), drrOpener(main, false));
}

void InstallDesignedReportCommands()
{
    TLaduFrame::InstallCommand(
        QStringLiteral("Laoaruanded1Click"), [](TLaduFrame &main) { RunLaoAruanne(main, nullptr); });
    TLaduFrame::InstallCommand(
        QStringLiteral("Kassaaruanded1Click"), [](TLaduFrame &main) { RunKassaAruanne(main, nullptr); });
    TLaduFrame::InstallLinkHandler(
        drrStockKey, [](TLaduFrame &main, const QStringList &keys) { RunLaoAruanne(main, &keys); });
    TLaduFrame::InstallLinkHandler(
        drrCashKey, [](TLaduFrame &main, const QStringList &keys) { RunKassaAruanne(main, &keys); });
}

} // namespace warehouse
