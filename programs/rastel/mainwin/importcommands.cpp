/*
 * Connects the import and entry-check menu commands of the main window to the modules and windows
 * that do the work. Commands that open a window only need an open company connection, while the
 * two that start an import here also refuse in read-only mode or while other work is unfinished.
 * Each import module is registered with a work guard before it runs, and the guard reads the
 * module's own state whenever it is asked. That same check is handed to the payments code through
 * hooks, so statement work started there is held to the same rule.
 */
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/desktop/importsessions.h"
#include "common/desktop/kannedesktop.h"
#include "common/desktop/problementries.h"
#include "common/einvoiceimport/earveimplist.h"
#include "common/payments/pvvpartners.h"
#include "common/payments/pvvtable.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "programs/rastel/mainwin/fmain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <memory>

// The import commands of "Kanded": the company's import definitions, the
// text-file import, the import sessions, and the lists of entries that fail
// a check.

namespace
{

// Dynamic property that marks the menu actions built from definitions. An action without it yields
// an invalid variant, which toBool() reads as false, so entries that belong to the menu itself
// survive a refill.
const char *const kImportDefItem = "importDefinitionItem";

// The desktop module of an import is busy until its session is finished:
// no other import starts and the company stays open meanwhile.
void GuardImport(TdmKanneDesktop *module)
{
    // The lambda reports the definition's name as well as the busy state, and both are read at the
    // time of the check, so a handle that returns to 0 ends the busy state without another call.
    TfmMain::RegisterWorkGuard(module, TfmMain::TWorkKind::EntryImport, [module](QString &name) {
        name = module->ImportDefName;
        return module->SessionHandle != 0;
    });
}

// A statement posting is busy while it has lines to go through.
void GuardStatementPosting(TdmKanneDesktop *module)
{
    TfmMain::RegisterWorkGuard(module, TfmMain::TWorkKind::StatementPosting,
        [module](QString &) { return module->SourceDataSet != nullptr; });
}

} // namespace

// Rebuilds the definition items from the current company's rows. Without a connected company the
// old items are still removed and none are added.
void TfmMain::FillImpordidMenu()
{
    QAction *submenu = Item(QStringLiteral("ImpordidMenu1"));
    QMenu *menu = submenu->menu();
    if (!menu) return;
    // actions() returns the list by value, so removing entries inside the loop does not disturb
    // the iteration.
    for (QAction *action : menu->actions())
        if (action->property(kImportDefItem).toBool()) {
            menu->removeAction(action);
            // Deletion waits for the event loop, so an action is not destroyed while its own
            // signal may still be running.
            action->deleteLater();
        }
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (dm && dm->dbFirma.Connected() && dm->Finance) {
        db::Query &query = dm->Finance->quFirmaImpDefs;
        query.Close();
        query.Open();
        // Closes the query on every way out, including an exception while a row is read.
        auto closeQuery = rtl::onScopeExit([&query] { query.Close(); });
        for (; !query.Eof(); query.Next()) {
            // Definitions of the statement table run from its own window.
            if (query.FieldByName(QStringLiteral("PVV_VAHETABEL"))->AsInteger() == 1) continue;
            const int id = query.FieldByName(QStringLiteral("IMP_DEF_ID"))->AsInteger();
            QAction *item = menu->addAction(query.FieldByName(QStringLiteral("IMP_DEF_NIMI"))->AsString());
            item->setProperty(kImportDefItem, true);
            item->setData(id);
            // The id is captured by value because the query has moved on and closed by the time
            // the item is clicked.
            connect(item, &QAction::triggered, this, [this, id] { ImpordidMenuItemClick(id); });
        }
    }
    // Counts whatever is left in the menu, so one fixed entry keeps the submenu enabled even with
    // no definitions.
    submenu->setEnabled(!menu->actions().isEmpty());
}

void TfmMain::ImpordidMenuItemClick(int impDefId)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (FReadOnly != 0 || !dm || !dm->dbFirma.Connected() || HasUnfinishedWork(true)) return;
    TMyHourGlass wait;
    // The module frees itself when the definition cannot be used and
    // otherwise stays for the import's windows.
    auto *module = new TdmKanneDesktop(*dm, nullptr, qApp);
    GuardImport(module);
    try {
        module->RunImport(impDefId);
    } catch (...) {
        delete module;
        throw;
    }
}

void TfmMain::mnuTolvar1StiilisImportClick()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (FReadOnly != 0 || !dm || !dm->dbFirma.Connected() || HasUnfinishedWork(true)) return;
    const QString panel = StatusText(1);
    // Declared before the module, so it runs after the module is destroyed: the old panel text
    // comes back last, also when the import throws.
    auto restore = rtl::onScopeExit([this, panel] { SetStatusText(1, panel); });
    auto module = std::make_unique<TdmKanneDesktop>(*dm);
    module->OnImportProgress = [this](const QString &text) { SetStatusText(1, text); };
    GuardImport(module.get());
    module->ImportTextEntries();
}

void TfmMain::Impordisessioonid1Click()
{
    if (dmTolvarMainData && dmTolvarMainData->dbFirma.Connected()) desktop::ShowImportSessions(this);
}

// The kind alone selects the check; the six handlers below pass 1 to 6.
void TfmMain::OpenProblemEntry(int kind)
{
    if (dmTolvarMainData && dmTolvarMainData->dbFirma.Connected()) desktop::OpenProblemEntry(this, kind);
}

void TfmMain::Otsihaiged1Click()
{
    OpenProblemEntry(1);
}

void TfmMain::Otsitasakaalustvljas1Click()
{
    OpenProblemEntry(2);
}

void TfmMain::Otsisamadokkanded1Click()
{
    OpenProblemEntry(3);
}

void TfmMain::mnuOtsiSamaDokKandedLaostClick()
{
    OpenProblemEntry(4);
}

void TfmMain::Rahavoodjaallikadtasakaalustvljas1Click()
{
    OpenProblemEntry(5);
}

void TfmMain::Rahavooklassifikaatorvaleskohas1Click()
{
    OpenProblemEntry(6);
}

void TfmMain::Konteerimiseprobleemid1Click()
{
    if (dmTolvarMainData && dmTolvarMainData->dbFirma.Connected()) desktop::ShowPostingProblems(this);
}

void TfmMain::mnuPvvImpVaheTabelClick()
{
    if (dmTolvarMainData && dmTolvarMainData->dbFirma.Connected()) payments::ShowPvvImpordiVahe(this);
}

void TfmMain::mnuEArveteImportClick()
{
    if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
    // The window clears the pointer when it is closed; the module stays.
    if (!fmEArveImpList) new TfmEArveImpList(nullptr);
    ShowMDIChild(fmEArveImpList);
}

void TfmMain::Pangavljavttepartnerid1Click()
{
    if (dmTolvarMainData && dmTolvarMainData->dbFirma.Connected()) payments::ShowPvvPartVasted(this);
}

void TfmMain::InstallStatementHooks()
{
    payments::SetStatementWorkCheck([this](bool showReason) { return HasUnfinishedWork(showReason); });
    payments::SetStatementModuleHook([](TdmKanneDesktop *module, bool posting) {
        if (posting)
            GuardStatementPosting(module);
        else
            GuardImport(module);
    });
}
