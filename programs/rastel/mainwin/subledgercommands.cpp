/*
 * Carries the subledger menu commands of the main window from the click to the report, list or
 * batch that does the work. Every command first asks CompanyOpen, directly or through its Run
 * method, and quietly does nothing while no company database is connected. The Run methods that
 * take a parameter list can be started with saved conditions; the menu clicks pass null instead.
 * Commands that need the preference controls of fmEelistused also stop when that form does not
 * exist. The two batches over debts ask for confirmation first and report their progress in a
 * small window that lives as long as the command.
 */
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/smallwindows.h"
#include "common/subledger/creditctl.h"
#include "common/subledger/debtsreport.h"
#include "common/subledger/debtstates.h"
#include "common/subledger/interimpoints.h"
#include "common/subledger/memowin.h"
#include "common/subledger/multiwin.h"
#include "common/subledger/prepay.h"
#include "common/subledger/saldoteatis.h"
#include "common/subledger/subledger.h"
#include "common/subledger/subledgerdata.h"
#include "common/subledger/subrefs.h"
#include "common/subledger/subrefsdata.h"
#include "common/subledger/taxnoticeparams.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"
#include "programs/rastel/mainwin/fmain.h"

#include <QAction>

#include <memory>

// The subledger commands of the main window: the debts and prepayments
// report, the account debt groups and the interest interim-point entries.

namespace
{

// The pointer is tested before the connection, so the check also holds before the main data module
// exists. Callers rely on it before they dereference dmTolvarMainData.
bool CompanyOpen()
{
    return dmTolvarMainData && dmTolvarMainData->dbFirma.Connected();
}

// The progress window of a batch over the receivables: the account and the
// partner being worked on.
std::unique_ptr<TfmKaksLabelit> ProgressWindow(const QString &caption)
{
    // The caller owns the window, so it goes away on every return from the batch, including a
    // cancelled date question. It is shown with show(), not modally, so the batch can run on and
    // write to lbContent1 and lbContent2.
    auto window = std::make_unique<TfmKaksLabelit>();
    window->setWindowTitle(caption);
    window->lbTitle1->setText(_(QStringLiteral("Konto:")));
    window->lbTitle2->setText(_(QStringLiteral("Partner:")));
    window->show();
    return window;
}

bool Confirmed(const QString &question)
{
    // Any answer other than OK, closing the box included, counts as a refusal.
    return ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), question, ui::mbOKCancel)
        == ui::mrOk;
}

} // namespace

void TfmMain::RunVolgEtteAru(int side, const QString &caption)
{
    // The side goes through unchanged: the two menu commands below differ only in passing 1 or 2
    // and in the caption.
    if (CompanyOpen()) subledger::RunDebtsReport(side, caption, MdiArea);
}

void TfmMain::Klientidevladjaettemaksud1Click()
{
    // The report takes the item's caption as its own.
    RunVolgEtteAru(1, Item(QStringLiteral("Klientidevladjaettemaksud1"))->text());
}

void TfmMain::Vladjaettemaksudpartneritele1Click()
{
    RunVolgEtteAru(2, Item(QStringLiteral("Vladjaettemaksudpartneritele1"))->text());
}

void TfmMain::mnuKontodeVolaGrupidClick()
{
    if (CompanyOpen()) subledger::ShowVolaGrupid(ListReadOnly(QStringLiteral("mnuKontodeVolaGrupidClick")));
}

void TfmMain::mnuKoostaIntrVahePunktiKandedClick()
{
    if (CompanyOpen()) subledger::KoostaIntrVahepunktiKanded();
}

// Runs both the purchase and the sales subledger: a modal filter gives the conditions, a data
// module builds the query from them, and an MDI window shows the result. The sales flag picks the
// entry name, captions, preference boxes and classes.
void TfmMain::RunOmReskontra(bool sales, const QStringList *params)
{
    if (!CompanyOpen() || !fmEelistused) return;
    const QString entryName = sales ? QStringLiteral("MYYGIRESKONTRA") : QStringLiteral("OSTURESKONTRA");
    TfmOMResFil filter(nullptr, entryName,
        sales ? _(QStringLiteral("Müügireskontra tingimused"))
              : _(QStringLiteral("Ostureskontra tingimused")));
    filter.SalvestamiseJuhtbox = sales ? fmEelistused->cbMyygireskontra : fmEelistused->cbOstureskontra;
    filter.EraldiSalvestamiseJuhtbox
        = sales ? fmEelistused->cbMyygireskontraEraldi : fmEelistused->cbOstureskontraEraldi;
    // LoadParams takes a pointer to a list it may change, while params is const, so it gets a
    // local copy. Null is passed on as null, which keeps "no parameters" apart from an empty list.
    QStringList list = params ? *params : QStringList();
    filter.LoadParams(params ? &list : nullptr);
    if (ui::execModal(&filter) != ui::mrOk) return;

    // "Arved eraldi" puts the references between the heads and their rows.
    const bool byReference = filter.cbArvedEraldi->isChecked();
    // Module and window are chosen by the same flag and must stay paired. Sales with the box
    // ticked gives TdmMyResRef in a TfmOMResRef; purchases without it give the base TdmOMResBaas
    // in a TfmOMReskontra.
    std::unique_ptr<TdmOMResBaas> module;
    if (byReference)
        module = sales ? std::unique_ptr<TdmOMResBaas>(std::make_unique<TdmMyResRef>())
                       : std::make_unique<TdmOResRef>();
    else
        module = sales ? std::make_unique<TdmMyyRes>() : std::make_unique<TdmOMResBaas>();
    // The conditions must be in the module before BuildQuery, which has only the module to work
    // from.
    filter.FillModule(*module);
    module->BuildQuery();
    // The window takes the module over through release(); from here on the unique_ptr is empty.
    TfmOMReskontra *window = byReference ? new TfmOMResRef(nullptr, module.release())
                                         : new TfmOMReskontra(nullptr, module.release());
    try {
        window->SetCaption(sales ? _(QStringLiteral("Müügireskontra")) : QStringLiteral("Ostureskontra"));
        window->LinkCommand = entryName;
        // The conditions are stored in the window's keys next to its LinkCommand, which is the
        // same entry name the filter was opened with.
        filter.SaveParams(&window->GetTsKeys());
        ShowMDIChild(window);
        window->Refresh();
    } catch (...) {
        // A failure while showing or loading would leave a half-filled window in the area, so it
        // is closed before the error travels on.
        window->close();
        throw;
    }
}

void TfmMain::RunOstureskontra(const QStringList *params)
{
    RunOmReskontra(false, params);
}

void TfmMain::RunMyygireskontra(const QStringList *params)
{
    RunOmReskontra(true, params);
}

void TfmMain::Ostureskontro1Click()
{
    RunOstureskontra(nullptr);
}

void TfmMain::Mgireskontro1Click()
{
    RunMyygireskontra(nullptr);
}

void TfmMain::mnuVolgadeProbleemseksKandmineClick()
{
    // The connection is tested first, so the question is not asked when there is no company to
    // work on.
    if (!CompanyOpen() || !Confirmed(_(QStringLiteral("Kanname võlad probleemseteks?")))) return;
    TMyHourGlass wait;
    std::unique_ptr<TfmKaksLabelit> progress
        = ProgressWindow(_(QStringLiteral("Võlgade probleemseks kandmine")));
    const QDate yesterday = QDate::currentDate().addDays(-1);
    QDate proposal = yesterday;
    // Asks until a usable date is given or the user cancels. The latest date accepted is
    // yesterday: on 15 March, entering 15 March brings the message and proposes 14 March again,
    // while 14 March goes on to the period lock check.
    for (;;) {
        QString text
            = db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(proposal, QTime()));
        if (!ui::InputQuery(
                progress->windowTitle(), _(QStringLiteral("Sisestage kuupäev milleni arvutada")), text))
            return;
        // Blank or unreadable input asks again with the proposal unchanged, without a message.
        if (text.trimmed().isEmpty()) continue;
        const QDate date = rtl::dateFromText(dmTolvarMainData->ExpandDateText(text));
        if (!date.isValid()) continue;
        if (date > yesterday) {
            ui::ShowMessage(_(QStringLiteral("Ei saa tulevikku arvutada!")));
            proposal = yesterday;
            continue;
        }
        // A locked period says so itself.
        if (!dmTolvarMainData->CheckPeriodLock(0, true, date)) {
            // The refused date is proposed again, so the user can correct it instead of typing it
            // anew.
            proposal = date;
            continue;
        }
        TdmMyResRef module;
        module.KannaProbleemseksKuni(progress->lbContent1, progress->lbContent2, QString(), date);
        return;
    }
}

void TfmMain::mnuViivisteArvutusClick()
{
    if (!CompanyOpen() || !Confirmed(_(QStringLiteral("Arvutame ületähtaegsetele võlgadele viivised?"))))
        return;
    TMyHourGlass wait;
    std::unique_ptr<TfmKaksLabelit> progress = ProgressWindow(_(QStringLiteral("Viiviste arvutus")));
    // The run asks its date and checks the company's interest settings.
    TdmMyResRef module;
    module.CalcViivisAll(progress->lbContent1, progress->lbContent2);
}

void TfmMain::RunMaksuTeatised(const QStringList *params)
{
    if (CompanyOpen()) taxnotice::OpenTaxNotices(*dmTolvarMainData, this, MdiArea, params);
}

void TfmMain::Maksuteatised1Click()
{
    RunMaksuTeatised(nullptr);
}

void TfmMain::RunSaldoteatised(const QStringList *params)
{
    if (!CompanyOpen()) return;
    QStringList list = params ? *params : QStringList();
    // The callee takes a non-const list, so it works on a copy; null still means that no
    // parameters were given.
    subledger::RunSaldoTeatised(this, MdiArea, params ? &list : nullptr);
}

void TfmMain::Saldoteatised1Click()
{
    RunSaldoteatised(nullptr);
}

void TfmMain::RunEttemaksud(const QStringList *params)
{
    if (!CompanyOpen() || !fmEelistused) return;
    subledger::RunPrepayments(
        fmEelistused->cbSalvestaEttemaksuOtsing, fmEelistused->cbEttemaksudEraldi, MdiArea, params);
}

void TfmMain::Ettemaksud1Click()
{
    RunEttemaksud(nullptr);
}

void TfmMain::RunMituKontotReskontra(bool sales, const QStringList *params)
{
    if (!CompanyOpen() || !fmEelistused) return;
    subledger::RunMultiAccountSubledger(
        sales ? 1 : 0, fmEelistused->cbSalvestaMKResk, fmEelistused->cbSalvestaMKReskEraldi, MdiArea, params);
}

void TfmMain::Ostureskontromitmevlakontoga1Click()
{
    RunMituKontotReskontra(false, nullptr);
}

void TfmMain::Mgireskontromitmevlakontoga1Click()
{
    RunMituKontotReskontra(true, nullptr);
}

void TfmMain::Probleemsedvlglased1Click()
{
    if (!CompanyOpen() || !fmEelistused) return;
    // The two preferences are handed over as the text now in their edit fields, with no conversion
    // here.
    subledger::RunCreditControl(
        fmEelistused->edProbViiviseMaar->text(), fmEelistused->edMurdepunktid->text(), MdiArea);
}

void TfmMain::mnuProbleemiMemodClick()
{
    if (CompanyOpen()) subledger::ShowProblMemoList(MdiArea);
}
