/*
 * Connects menu commands to the print-form designer for four document classes. A table maps each
 * command name to a class and a source; a command either starts an empty designer or lets the user
 * pick a stored form, and showDesigner puts the result into the main window. A null designer
 * stands for "nothing to open" throughout, so cancelling needs no handling of its own.
 */
#include "warehouse/reports/printformcmds.h"

#include "common/dbcore/maindata.h"
#include "common/designers/descchoosers.h"
#include "common/designers/printdesigner.h"
#include "common/designers/tehliigid.h"
#include "common/printdata/descstorage.h"
#include "common/printdata/printerdata.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/intrastatprint.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace warehouse
{

namespace
{

constexpr int kPriceLists = 3;
constexpr int kSpecialPrices = 6;
// The letters' print data is the reminder letters' own; their install
// gives it to the designers.
constexpr int kReminderLetters = 14;

// Takes over the designer and gives up ownership when it is shown, so the unique_ptr does not
// delete a window that is on screen.
void showDesigner(TLaduFrame &main, std::unique_ptr<TReportDesignerForm_e_cpp> designer)
{
    if (!designer) return;
    if (QMdiSubWindow *frame = designer.release()->ShowInMdiArea(main.MdiArea))
        main.MdiArea->setActiveSubWindow(frame);
}

} // namespace

std::unique_ptr<TReportDesignerForm_e_cpp> NewPrintFormDesigner(int dokKlass)
{
    return CreatePrintFormDesigner(dokKlass);
}

std::unique_ptr<TReportDesignerForm_e_cpp> ChoosePrintFormDesigner(
    QWidget *owner, int dokKlass, TDescPlace place)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    // The company database must be connected even when the form comes from the common one, which
    // is connected only on demand.
    if (!dm || !dm->dbFirma.Connected()) return nullptr;
    const bool common = place == TDescPlace::Common;
    if (common && !dm->dbMainData.Connected()) dm->dbMainData.Connect();
    int id = 0;
    {
        db::Transaction tr(common ? &dm->dbMainData : &dm->dbFirma);
        tr.Params = db::ReadCommittedWait();
        int result = ui::mrCancel;
        {
            // The chooser works on tr, so this inner block destroys it before the transaction is
            // committed. Its result and chosen id are copied out first.
            TfmValiTrykiVorm chooser(owner, dokKlass, 0, 1, &tr, nullptr);
            if (common && !dm->UserIsAdmin) chooser.SetReadOnly(1);
            result = ui::execModal(&chooser);
            id = chooser.ChosenId;
        }
        // A row the list added is committed already; the reading is over.
        if (tr.InTransaction()) tr.Commit();
        // OK without a selected row counts as cancelled.
        if (result != ui::mrOk || id <= 0) return nullptr;
    }
    // The form is loaded only after the reading transaction has gone out of scope. If loading
    // fails, the unique_ptr deletes the unused designer.
    auto designer = NewPrintFormDesigner(dokKlass);
    if (!designer || !designer->LoadFromDatabase(place, id)) return nullptr;
    return designer;
}

// Loads before showing, so a form that cannot be read never leaves an empty designer window.
void EditDocFormDesc(int sourceFlag, int formId, int dokKlass)
{
    if (!fmMainLadu) return;
    auto designer = NewPrintFormDesigner(dokKlass);
    if (!designer) return;
    if (!designer->LoadFromDatabase(sourceFlag == 1 ? TDescPlace::Common : TDescPlace::Company, formId))
        return;
    showDesigner(*fmMainLadu, std::move(designer));
}

void InstallOtherPrintForms()
{
    InstallIStatPrinterData();
    TfmFirmaTehingudMDI::Links().OpenFormDesigner = &EditDocFormDesc;
    struct Command {
        const char *handler;
        int dokKlass;
        int place; // 0 new, 1 the company database, 2 the common database
    };
    // The names are the keys under which the commands are installed. For example,
    // Avakeskbaasist4Click opens a special price form (class 6) from the common database (2).
    static const Command commands[] = {
        { "Avafirmabaasist2Click", kPriceLists, 1 },
        { "Avakeskbaasist3Click", kPriceLists, 2 },
        { "mnuTrykivormHinnakUusClick", kPriceLists, 0 },
        { "Avafirmabaasist3Click", kSpecialPrices, 1 },
        { "Avakeskbaasist4Click", kSpecialPrices, 2 },
        { "mnuTrykivormParehEriHUusClick", kSpecialPrices, 0 },
        { "Avafirmabaasist4Click", kReminderLetters, 1 },
        { "Avakeskbaasist5Click", kReminderLetters, 2 },
        { "mnuTrykivormLResMkUusClick", kReminderLetters, 0 },
        { "Avafirmabaasist5Click", TfmIStatPrinterData::DokKlass, 1 },
        { "Avakeskbaasist6Click", TfmIStatPrinterData::DokKlass, 2 },
        { "Uus1Click", TfmIStatPrinterData::DokKlass, 0 },
    };
    // The row is captured by value, so each command keeps its own class and source.
    for (const Command &c : commands)
        TLaduFrame::InstallCommand(QLatin1String(c.handler), [c](TLaduFrame &main) {
            if (c.place == 0)
                showDesigner(main, NewPrintFormDesigner(c.dokKlass));
            else
                showDesigner(main,
                    ChoosePrintFormDesigner(
                        &main, c.dokKlass, c.place == 2 ? TDescPlace::Common : TDescPlace::Company));
        });
}

} // namespace warehouse
