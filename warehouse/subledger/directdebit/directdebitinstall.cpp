/*
 * Connects the direct debit module with its dialogs and with the commands of the warehouse main
 * window. Installing only stores functions: three hooks on the module class that show a modal
 * dialog or list and report the answer, and three commands. The commands share one module, which
 * the first of them makes and which needs the main data module to exist by then. The hooks answer
 * false when the user backs out, and any choices passed in are then left as they were.
 */
#include "warehouse/subledger/directdebit/directdebitinstall.h"

#include "common/dbcore/maindata.h"
#include "common/registers/selectionlists.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/subledger/directdebit/okdialogs.h"
#include "warehouse/subledger/directdebit/otsekorraldused.h"

#include <QPointer>
#include <QPushButton>

namespace warehouse
{
namespace
{

QPointer<TdmOtseKorraldused> ddModule;

TdmOtseKorraldused &ddModuleForCompany(TLaduFrame &main)
{
    // Has to come first in a command: the lines below and ddFolder use dmTolvarMainData without a
    // test of their own.
    if (!dmTolvarMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    // Made once per main window and gone with it: a module outliving the
    // main data module would keep a database that is no more.
    if (!ddModule) ddModule = new TdmOtseKorraldused(&main, &dmTolvarMainData->dbFirma);
    return *ddModule;
}

// "<company documents folder>/Otsekorr/"; the folder is made by the run
// that writes into it.
QString ddFolder()
{
    // A slash is added only where the folder lacks one, so "/docs/firm" and "/docs/firm/" both
    // give "/docs/firm/Otsekorr/". The closing slash matters because the import dialog joins file
    // names straight onto this text in its messages.
    QString dir = dmTolvarMainData->GetCompanyDocDir(true);
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + QStringLiteral("Otsekorr/");
}

} // namespace

TdmOtseKorraldused *DirectDebitModule()
{
    return ddModule.data();
}

void InstallDirectDebits()
{
    TdmOtseKorraldused::ContractDialog
        = [](TdmOtseKorraldused &module, const QString &sourceDir, directdebit::TContractChoices &choices) {
              TfmOkLepImpParams dialog(nullptr, module, sourceDir);
              if (ui::execModal(&dialog) != ui::mrOk) return false;
              // Bank ids start at 1 and the arrays at 0, so the answer for bank 1 goes to index 0.
              for (int id = 1; id <= directdebit::kBankCount; ++id) {
                  choices.Action[id - 1] = dialog.Action(id);
                  choices.FileName[id - 1] = dialog.FileName(id);
              }
              return true;
          };
    TdmOtseKorraldused::ClaimsDialog = [](const QString &caption, int mode, const QString &targetDir,
                                           directdebit::TClaimsChoices &choices) {
        TfmOkExpParams dialog(nullptr, caption, mode, targetDir);
        if (ui::execModal(&dialog) != ui::mrOk) return false;
        // The dialog fills these fields when its OK passes the checks, so they are read after mrOk
        // and not before.
        choices.First = dialog.AlatesKuup;
        choices.Last = dialog.KuniKuup;
        choices.Output = dialog.Tegevus;
        choices.Preview = dialog.Preview;
        return true;
    };
    TdmOtseKorraldused::ShowList = [](db::DataSet &rows, const QString &caption, const QString &key,
                                       const QString &name, const QString &section, bool okEnabled) {
        TfmLihtValikuList list(nullptr, &rows, caption, key, name, QString(), false, section);
        if (list.btOk) list.btOk->setEnabled(okEnabled);
        return ui::execModal(&list) == ui::mrOk;
    };
    TLaduFrame::InstallCommand(QStringLiteral("Impordilepingud1Click"), [](TLaduFrame &main) {
        TdmOtseKorraldused &m = ddModuleForCompany(main);
        m.ImportContractsDialog(ddFolder(), &dmTolvarMainData->dbFirma);
    });
    TLaduFrame::InstallCommand(QStringLiteral("Ekspordimaksenuded1Click"), [](TLaduFrame &main) {
        TdmOtseKorraldused &m = ddModuleForCompany(main);
        const QString dir = ddFolder();
        const int answer = ui::messageBox(ui::mtConfirmation, main.windowTitle(),
            _(QStringLiteral("Impordime/kontrollime enne otsekorralduslepingud?")), ui::mbYesNoCancel);
        if (answer == ui::mrCancel) return;
        // Yes runs the import first, and a false result ends the command before the export; No
        // goes straight to the export.
        if (answer == ui::mrYes && !m.ImportContractsDialog(dir, &dmTolvarMainData->dbFirma)) return;
        m.ExportClaimsDialog(dir, &dmTolvarMainData->dbFirma);
    });
    TLaduFrame::InstallCommand(QStringLiteral("mnuNaitaKellelOnOkClick"), [](TLaduFrame &main) {
        TdmOtseKorraldused &m = ddModuleForCompany(main);
        m.ContractReport(&dmTolvarMainData->dbFirma, dmTolvarMainData->UsesLeasing);
    });
}

} // namespace warehouse
