/*
 * Connects the main window's menu commands to the editors of designed report descriptions. A
 * command either makes a new description or lets the user pick a stored one, and both ways hand an
 * editor to dre_show, which puts it into the MDI area. The editor stays in a unique_ptr until
 * then, so a cancelled choice or a failed load shows nothing.
 */
#include "warehouse/reports/designed/editors/laruedit.h"

#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/designed/editors/laoarukir.h"
#include "warehouse/reports/designed/editors/valiarul.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace warehouse
{

namespace
{

constexpr int dre_stock = 2;
constexpr int dre_cash = 1;

void dre_show(TLaduFrame &main, std::unique_ptr<TfmLaruDescBaas> editor)
{
    // Null is the ordinary result of a cancelled choice or a description that did not load.
    if (!editor) return;
    // Ownership leaves the unique_ptr before the window is shown; kept there, the editor would be
    // deleted on return from this function.
    TfmLaruDescBaas *window = editor.release();
    if (QMdiSubWindow *frame = window->ShowInMdiArea(main.MdiArea)) main.MdiArea->setActiveSubWindow(frame);
}

} // namespace

std::unique_ptr<TfmLaruDescBaas> NewDescriptionEditor(int kind)
{
    std::unique_ptr<TfmLaruDescBaas> editor;
    // Kind 2 gets the stock editor; any other value falls through to the cash editor without an
    // error.
    if (kind == dre_stock)
        editor = std::make_unique<TfmLaoAruKir>();
    else
        editor = std::make_unique<TfmKassaAruKir>();
    editor->NewDescription(-1, -1);
    return editor;
}

std::unique_ptr<TfmLaruDescBaas> OpenDescriptionEditor(QWidget *owner, int kind, bool common)
{
    db::Query &query = common ? TfmLaruDescBaas::GetYldLAruQuery() : TfmLaruDescBaas::GetFirLAruQuery();
    db::Transaction &tr
        = common ? TfmLaruDescBaas::GetYldDokTransaction() : TfmLaruDescBaas::GetFirmaDokTransaction();
    int chosen = 0;
    {
        // The block ends the chooser's life before LoadFromDb reuses the query its list was
        // running on.
        TfmValiAruL chooser(owner, kind, false, &tr, &query, true);
        if (common && !TfmLaruDescBaas::CanWriteCommon()) chooser.SetReadOnly(1);
        if (ui::execModal(&chooser) != ui::mrOk) return nullptr;
        chosen = chooser.FAruId;
    }
    std::unique_ptr<TfmLaruDescBaas> editor;
    if (kind == dre_stock)
        editor = std::make_unique<TfmLaoAruKir>();
    else
        editor = std::make_unique<TfmKassaAruKir>();
    if (!editor->LoadFromDb(query, chosen, common ? QString() : TfmLaruDescBaas::OpenCompanyCode()))
        return nullptr;
    return editor;
}

void InstallDesignedReportEditorCommands()
{
    struct Command {
        const char *handler;
        int kind;
        int place; // 0 new, 1 company database, 2 common database
    };
    static const Command commands[] = {
        { "mnuAruLaduUusClick", dre_stock, 0 },
        { "Avafirmabaasisit1Click", dre_stock, 1 },
        { "Avakeskbaasist1Click", dre_stock, 2 },
        { "mnuAruKassaUusClick", dre_cash, 0 },
        { "Avafirmabaasist1Click", dre_cash, 1 },
        { "Avakeskbaasist2Click", dre_cash, 2 },
    };
    // The lambda takes its own copy of the row, because the loop reference is gone when the
    // command runs. "Avakeskbaasist1Click", with kind 2 and place 2, opens the stock chooser with
    // common set to true.
    for (const Command &c : commands)
        TLaduFrame::InstallCommand(QLatin1String(c.handler), [c](TLaduFrame &main) {
            if (c.place == 0)
                dre_show(main, NewDescriptionEditor(c.kind));
            else
                dre_show(main, OpenDescriptionEditor(&main, c.kind, c.place == 2));
        });
}

} // namespace warehouse
