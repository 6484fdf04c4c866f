/*
 * Turns a filter dialog's answers into an opened ledger report, started either from a menu handler
 * or from a link that brings a saved list of conditions. Four launchers bind the answers as query
 * parameters and show the dialog again until the queries take them or the user cancels; the
 * dimension report and RunRRmtpKontoKaibmik ask once and copy the answers into fields of a module
 * or window. The Run methods that build a filter here start by checking the globals fmEelistused
 * and dmMainData, which the helpers then use freely. A failure while a window is being filled or
 * shown disposes of that window and passes the exception on. RegisterReportLaunchers ties link
 * keys to the launchers.
 */
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/declarations/declarationwindows.h"
#include "common/declarations/notekinds.h"
#include "common/declarations/noterun.h"
#include "common/ledger/daybook.h"
#include "common/ledger/daybookdata.h"
#include "common/ledger/dimreport.h"
#include "common/ledger/dimreportwindow.h"
#include "common/ledger/generalledger.h"
#include "common/ledger/publicturnover.h"
#include "common/ledger/turnover.h"
#include "common/ledger/turnovercurrency.h"
#include "common/reportfilters/filters.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "common/shell/queryparams.h"
#include "common/statements/kujuarurun.h"
#include "common/subledger/recpay.h"
#include "common/subledger/recpaydata.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"
#include "programs/rastel/mainwin/fmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>

#include <memory>

// The ledger report launchers: the report's filter dialog, its conditions
// into the parameters of the report's queries, and the report window, which
// keeps the conditions as its link keys.

namespace
{

// Sets the filter's conditions in the queries of a report module in the
// launchers' order; the first one that a query refuses ends the attempt
// (its message has been shown) and the filter is shown again.
class TReportParams
{
public:
    // The queries are borrowed, not owned, so the module that holds them must outlive this object;
    // the launchers build a new one on each pass of their loop. List order matters, because the
    // first entry is the one that firstOnly calls address.
    explicit TReportParams(QList<db::Query *> queries)
        : m_queries(std::move(queries))
    {
    }

    // Empty text clears the parameter; firstOnly: only the module's first
    // (head) query takes it.
    bool Text(const char *name, const QString &value, const QString &label, bool firstOnly = false)
    {
        // The name comes in as Latin-1, which the ASCII parameter names satisfy; labels are passed
        // as QString because they can hold letters such as õ.
        const QString param = QString::fromLatin1(name);
        for (db::Query *query : targets(firstOnly)) {
            // A query without the parameter is passed over, not counted as a refusal, so one call
            // can serve modules whose queries differ. It also means that a name found in no query
            // sets nothing and still returns true.
            if (!query->params().FindParam(param)) continue;
            // Queries earlier in the list keep the new value when a later one refuses. That does
            // no harm to a retry, since the next pass sets the conditions again from the start.
            if (!SetQueryParam(*query, param, value, label)) return false;
        }
        return true;
    }
    // A missing edit counts as empty text and so clears the parameter. The text goes on untrimmed,
    // unlike in Date.
    bool Edit(const char *name, const QLineEdit *edit, const QString &label, bool firstOnly = false)
    {
        return Text(name, edit ? edit->text() : QString(), label, firstOnly);
    }
    // A typed date, expanded as the main data module reads dates.
    bool Date(const char *name, const QLineEdit *edit, const QString &label)
    {
        // Trimming comes first so that an edit holding only blanks counts as empty and clears the
        // parameter instead of being sent to the date expansion. dmMainData is used unchecked for
        // a non-empty text, which the launchers' opening test covers.
        const QString text = edit ? edit->text().trimmed() : QString();
        return Text(name, text.isEmpty() ? text : dmMainData->ExpandDateText(text), label);
    }
    // "NULL" asks for the rows without the dimension.
    bool Code(const char *name, const QCheckBox *undefined, const QLineEdit *edit, const QString &label,
        bool firstOnly = false)
    {
        // The ticked box wins over the edit: with the box ticked and "EE" typed, the parameter
        // gets "NULL" and "EE" is ignored. Without a box, or with it clear, the edit decides as in
        // Edit.
        if (undefined && undefined->isChecked()) return Text(name, QStringLiteral("NULL"), label, firstOnly);
        return Edit(name, edit, label, firstOnly);
    }
    // Returns nothing because there is no refusal here: the value is already a number, and a query
    // without the parameter is skipped. Callers can therefore place it between checked conditions
    // without testing it.
    void Integer(const char *name, int value, bool firstOnly = false)
    {
        const QString param = QString::fromLatin1(name);
        for (db::Query *query : targets(firstOnly))
            if (db::Param *p = query->params().FindParam(param)) p->setAsInteger(value);
    }
    // A ticked box gives 1; a clear or missing box gives 0, so the parameter is written in both
    // cases and a tick from an earlier attempt does not linger in a reused module.
    void Flag(const char *name, const QCheckBox *box, bool firstOnly = false)
    {
        Integer(name, box && box->isChecked() ? 1 : 0, firstOnly);
    }

private:
    // With firstOnly and queries A, B and C the result is just A. The emptiness test keeps front()
    // from being called on an empty list; the empty list itself is returned then, and the callers'
    // loops do nothing.
    QList<db::Query *> targets(bool firstOnly) const
    {
        return firstOnly && !m_queries.isEmpty() ? QList<db::Query *> { m_queries.front() } : m_queries;
    }
    QList<db::Query *> m_queries;
};

// The four state-accounting codes reach the queries only for a company that
// keeps state accounting, so that the others see the queries' defaults.
bool SetStateAccountingParams(TReportParams &params, const TfmBaasFil &filter)
{
    // Not keeping state accounting counts as success, so the caller's && chain goes on. The chain
    // below stops at the first refusal, which leaves the user with one message per attempt.
    if (!dmMainData || !dmMainData->StateAccounting) return true;
    return params.Edit("P_R_TEH_PART_KOOD", filter.edP_R_TEH_PART_KOOD, QStringLiteral("TP"))
        && params.Edit("P_R_TEGEVUSALA_KOOD", filter.edP_R_TEGEVUSALA_KOOD, QStringLiteral("TT"))
        && params.Edit("P_R_ALLIKAS_KOOD", filter.edP_R_ALLIKAS_KOOD, QStringLiteral("A"))
        && params.Edit("P_R_RAHAVOO_KOOD", filter.edP_R_RAHAVOO_KOOD, QStringLiteral("R"));
}

// The general ledger's and the turnover sheet's conditions after the
// period, the accounts and the sub-accounts.
bool SetLedgerDimensionParams(TReportParams &params, const TfmPeaFil &filter, bool setCurrency)
{
    // The labels are translated once here because each names both ends of a range, or is long
    // enough to clutter the chain of calls.
    const QString projekt = _(QStringLiteral("projekti number"));
    const QString leping = _(QStringLiteral("lepingu number"));
    const QString pvk = _(QStringLiteral("põhivara kl"));
    if (!params.Edit("P_PROJ_ALG", filter.ed_P_PROJEKT_ALG, projekt)
        || !params.Edit("P_PROJ_LOPP", filter.ed_P_PROJEKT_LOPP, projekt))
        return false;
    // The reports split by currency pass false for setCurrency, and then P_VAL_KOOD is not touched
    // at all, not even cleared. The other callers pass true and send the edit's text, empty or
    // not.
    if (setCurrency && !params.Edit("P_VAL_KOOD", filter.ed_P_VAL_KOOD, _(QStringLiteral("valuuta kood"))))
        return false;
    if (!params.Edit("P_LEP_ALG", filter.ed_P_LEP_ALG, leping)
        || !params.Edit("P_LEP_LOPP", filter.ed_P_LEP_LOPP, leping))
        return false;
    // The two flags cannot be refused, so they stand between the checked groups without affecting
    // the result.
    params.Flag("P_LEP_NULL", filter.cb_P_LEP_NULL);
    params.Flag("P_PROJ_NULL", filter.cb_P_PROJ_NULL);
    // The one cbP_PVK_NULL box governs both ends of its range: ticked, it sends "NULL" as
    // P_PVK_ALG and as P_PVK_LOPP, whatever the two edits hold.
    return params.Code("P_KM_KOOD", filter.cbP_KM_KOOD_NULL, filter.edP_KM_KOOD, _(QStringLiteral("KM kood")))
        && params.Code(
            "P_RIIGI_KOOD", filter.cbP_RIIGI_KOOD_NULL, filter.edP_RIIGI_KOOD, _(QStringLiteral("Riik")))
        && params.Code("P_PVK_ALG", filter.cbP_PVK_NULL, filter.edP_PVK_ALG, pvk)
        && params.Code("P_PVK_LOPP", filter.cbP_PVK_NULL, filter.edP_PVK_LOPP, pvk);
}

// Works from a table with one row per classifier, each joining two parameter names, their two
// edits, the box for rows without the classifier and a label. Adding a classifier range means
// adding a row. The controls are only pointed to, so the table must not outlive the filter.
bool SetClassifierParams(TReportParams &params, const TfmBaasFil &filter)
{
    struct TRange {
        const char *alg, *lopp;
        QLineEdit *edAlg, *edLopp;
        QCheckBox *undefined;
        const char *label;
    };
    const TRange ranges[] = {
        { "P_OBJKL_ALG", "P_OBJKL_LOPP", filter.edP_OBJKL_KOOD_ALG, filter.edP_OBJKL_KOOD_LOPP,
            filter.cbP_OBJKL_KOOD_NULL, "objekti kl" },
        { "P_OMAKAPIT_ALG", "P_OMAKAPIT_LOPP", filter.edP_OMAKAPIT_KOOD_ALG, filter.edP_OMAKAPIT_KOOD_LOPP,
            filter.cbP_OMAKAPIT_KOOD_NULL, "omakapitali kl" },
        { "P_TEGEVUSALA_ALG", "P_TEGEVUSALA_LOPP", filter.edP_TEGEVUSALA_KOOD_ALG,
            filter.edP_TEGEVUSALA_KOOD_LOPP, filter.cbP_TEGEVUSALA_KOOD_NULL, "tegevusala kl" },
        { "P_EMTAK_ALG", "P_EMTAK_LOPP", filter.edP_EMTAK_KOOD_ALG, filter.edP_EMTAK_KOOD_LOPP,
            filter.cbP_EMTAK_KOOD_NULL, "EMTAK kl" },
    };
    for (const TRange &r : ranges) {
        // The table holds the labels as plain UTF-8 text; they are translated here, when used, so
        // the table rows must contain the untranslated wording that the translation looks up.
        const QString label = _(QString::fromUtf8(r.label));
        // Both ends are given the same box, so a ticked cbP_EMTAK_KOOD_NULL puts "NULL" into
        // P_EMTAK_ALG and P_EMTAK_LOPP alike. The first refusal leaves the remaining rows unset,
        // and the caller then asks again.
        if (!params.Code(r.alg, r.undefined, r.edAlg, label)
            || !params.Code(r.lopp, r.undefined, r.edLopp, label))
            return false;
    }
    return true;
}

// Binds a filter to the report's two preference boxes and entry name and
// loads its values, from a link's list when one came.
void PrepareFilter(TfmBaasFil &filter, QCheckBox *save, QCheckBox *separately, const QString &entryName,
    const QStringList *params)
{
    filter.SalvestamiseJuhtbox = save;
    filter.EraldiSalvestamiseJuhtbox = separately;
    filter.EntryName = entryName;
    // LoadParams takes a pointer to a list it may change, while the caller's list is const, hence
    // the copy. A null pointer is kept null and not turned into an empty list, so that a start
    // from the menu stays distinct from a link that came with no conditions.
    QStringList list = params ? *params : QStringList();
    filter.LoadParams(params ? &list : nullptr);
}

// The report window gets the report key and the filter's conditions, so
// that it can be repeated or passed on as a link.
void HandOver(TfmBaasFil &filter, TfmMDIBaas &window)
{
    // The key is the EntryName that PrepareFilter put into the filter, so PrepareFilter must have
    // run on the same filter. SaveParams writes straight into the window's own key list through
    // the reference that GetTsKeys gives.
    window.LinkCommand = filter.EntryName;
    filter.SaveParams(&window.GetTsKeys());
}

// The report window shows with the filter's conditions and reads its rows;
// one that fails on the way is closed. The ledger books take the conditions
// before they show, the balance reports after.
enum class THandOver { BeforeShowing, AfterShowing };
// Expects a window that is already built and has its data module; the filter stays with the
// launcher, which frees it on return. Refresh comes last in both orders, so by the time the rows
// are read the window has been shown and has its link keys.
void OpenReport(TfmMain &main, TfmBaasFil &filter, TfmMDIBaas *window, THandOver when)
{
    try {
        if (when == THandOver::BeforeShowing) HandOver(filter, *window);
        main.ShowMDIChild(window);
        if (when == THandOver::AfterShowing) HandOver(filter, *window);
        window->Refresh();
    } catch (...) {
        // The close covers a failure in any of the three steps, including a hand-over that fails
        // before the window was shown. The exception is then passed on, so the launcher's caller
        // still learns of it.
        window->close();
        throw;
    }
}

// The period and the account range the balance reports ask first, in that
// order; the sub-accounts too where the report needs them.
bool BalancePeriodAndAccounts(TReportParams &p, const TfmPeaFilVal &f, bool subAccounts)
{
    const QString konto = _(QStringLiteral("kontonumber"));
    const QString allkonto = _(QStringLiteral("allkontonumber"));
    // The dates go to every query that has the parameters, while the accounts and sub-accounts go
    // to the head query alone (the last argument true). The && chain fixes the order in which a
    // refusal is reported: start date, end date, accounts, then sub-accounts.
    return p.Date("P_KUUP_ALG", f.edP_KUUP_ALG, _(QStringLiteral("kuupäev")))
        && p.Date("P_KUUP_LOPP", f.ed_P_KUUP_LOPP, _(QStringLiteral("kuupäev")))
        && p.Edit("P_KONTO_ALG", f.edP_KONTO_ALG, konto, true)
        && p.Edit("P_KONTO_LOPP", f.edP_KONTO_LOPP, konto, true)
        && (!subAccounts
            || (p.Edit("P_AK_ALG", f.ed_P_AK_ALG, allkonto, true)
                && p.Edit("P_AK_LOPP", f.ed_P_AK_LOPP, allkonto, true)));
}

QString DimEditText(const QLineEdit *edit)
{
    return edit ? edit->text().trimmed() : QString();
}

// 0 for an empty edit; a text that is no whole number is refused.
int DimEditInt(const QLineEdit *edit)
{
    // The edit is trimmed before the test, so " 12 " gives 12 and a blank edit gives 0. An empty
    // edit and a typed 0 cannot be told apart afterwards.
    const QString text = DimEditText(edit);
    return text.isEmpty() ? 0 : StrToIntChecked(text);
}

// No date for an empty edit.
QDate DimEditDate(const QLineEdit *edit)
{
    const QString text = DimEditText(edit);
    // An empty edit gives a null QDate, for which isValid() is false, so code reading the result
    // can tell an open end of the period from a real date.
    return text.isEmpty() ? QDate() : rtl::toQDate(StrToDateSafe(text));
}

} // namespace

// The filter object lives through all the attempts, so the user's entries are still there when the
// dialog returns after a refusal. Every continue below leads back to the dialog, and cancelling it
// is the only way to return without opening the report.
void TfmMain::RunPaevaraamat(const QStringList *params)
{
    if (!fmEelistused || !dmMainData) return;
    auto filter = std::make_unique<TfmPaeFil>(nullptr, _(QStringLiteral("Päevaraamatu tingimused")));
    PrepareFilter(*filter, fmEelistused->cbPaevaraamat, fmEelistused->cbPaevaraamatEraldi,
        QStringLiteral("PAEVARAAMAT"), params);
    std::unique_ptr<TdmPaevaraamat> module;
    for (;;) {
        if (ui::execModal(filter.get()) != ui::mrOk) return;
        // The module is made only after the first OK, so a cancelled dialog costs none, and is
        // then kept for later attempts. That works because each attempt writes its conditions
        // again over those of the one before.
        if (!module) module = std::make_unique<TdmPaevaraamat>(*dmMainData);
        // The presentation currency goes to the module through its own setter, not as a query
        // parameter as in the other looping launchers.
        module->SetEsitusValuuta(filter->GetEsitusValuuta());
        TReportParams p({ &module->quPaevaraamat });
        const TfmPaeFil &f = *filter;
        const QString kuupaev = _(QStringLiteral("kuupäev"));
        const QString konto = _(QStringLiteral("kontonumber"));
        const QString kandenr = _(QStringLiteral("kandenumber"));
        const QString doknr = _(QStringLiteral("dokumendinumber"));
        const QString projekt = _(QStringLiteral("projekti number"));
        const QString leping = _(QStringLiteral("lepingu number"));
        const QString pvk = _(QStringLiteral("põhivara kl"));
        // These are || chains of negated calls: the first refusal ends the chain, so the
        // conditions after it are neither set nor reported in that attempt.
        if (!p.Date("P_KUUP_ALG", f.edP_KUUP_ALG, kuupaev)
            || !p.Date("P_KUUP_LOPP", f.ed_P_KUUP_LOPP, kuupaev)
            || !p.Edit("P_KONTO_ALG", f.edP_KONTO_ALG, konto)
            || !p.Edit("P_KONTO_LOPP", f.edP_KONTO_LOPP, konto)
            || !p.Edit("P_KNR_ALG", f.edP_KANDE_NR_ALG, kandenr)
            || !p.Edit("P_KNR_LOPP", f.edP_KANDE_NR_LOPP, kandenr)
            || !p.Edit("P_DOK_TYYP", f.ed_P_DOK_TYYP, _(QStringLiteral("dokumenditüüp")))
            || !p.Edit("P_DOK_NR_ALG", f.ed_P_DOK_NR_ALG, doknr)
            || !p.Edit("P_DOK_NR_LOPP", f.ed_P_DOK_NR_LOPP, doknr)
            || !p.Edit("P_PROJ_ALG", f.ed_P_PROJEKT_ALG, projekt)
            || !p.Edit("P_PROJ_LOPP", f.ed_P_PROJEKT_LOPP, projekt))
            continue;
        p.Integer("P_ORDER_CODE", f.OrderIndex());
        if (!p.Date("P_MADE_ALG", f.edKoostAlgus, _(QStringLiteral("Koostamise vahemiku algus")))
            || !p.Date("P_MADE_LOPP", f.edKoostLopp, _(QStringLiteral("Koostamise vahemiku lõpp")))
            || !p.Edit("P_MADE_BY", f.edKoostaja, _(QStringLiteral("Koostaja")))
            || !p.Edit("P_LEP_ALG", f.ed_P_LEP_ALG, leping) || !p.Edit("P_LEP_LOPP", f.ed_P_LEP_LOPP, leping))
            continue;
        p.Flag("P_LEP_NULL", f.cb_P_LEP_NULL);
        p.Flag("P_PROJ_NULL", f.cb_P_PROJ_NULL);
        // The last group is written the other way round: only when all of its conditions are taken
        // does the break leave the loop; otherwise control falls off the end of the body and the
        // dialog shows again.
        if (p.Code("P_KM_KOOD", f.cbP_KM_KOOD_NULL, f.edP_KM_KOOD, _(QStringLiteral("KM kood")))
            && p.Code("P_RIIGI_KOOD", f.cbP_RIIGI_KOOD_NULL, f.edP_RIIGI_KOOD, _(QStringLiteral("Riik")))
            && p.Code("P_PVK_ALG", f.cbP_PVK_NULL, f.edP_PVK_ALG, pvk)
            && p.Code("P_PVK_LOPP", f.cbP_PVK_NULL, f.edP_PVK_LOPP, pvk) && SetStateAccountingParams(p, f))
            break;
    }
    // The module moves into the window here, so it must not be used after this line. The filter is
    // still needed, because OpenReport reads the conditions from it.
    OpenReport(*this, *filter, new TfmPaevaraamat(nullptr, std::move(module)), THandOver::BeforeShowing);
}

void TfmMain::RunPearaamat(const QStringList *params)
{
    if (!fmEelistused || !dmMainData) return;
    auto filter = std::make_unique<TfmPeaFil>(nullptr, _(QStringLiteral("Pearaamatu tingimused")));
    PrepareFilter(*filter, fmEelistused->cbPearaamat, fmEelistused->cbPearaamatEraldi,
        QStringLiteral("PEARAAMAT"), params);
    std::unique_ptr<TdmPearaamat> module;
    for (;;) {
        if (ui::execModal(filter.get()) != ui::mrOk) return;
        if (!module) module = std::make_unique<TdmPearaamat>();
        // A single query stands in the list, so firstOnly would make no difference here and the
        // accounts and sub-accounts are set without it.
        TReportParams p({ module->quPearaamat.get() });
        const TfmPeaFil &f = *filter;
        const QString konto = _(QStringLiteral("kontonumber"));
        const QString allkonto = _(QStringLiteral("allkontonumber"));
        if (p.Date("P_KUUP_ALG", f.edP_KUUP_ALG, _(QStringLiteral("kuupäev")))
            && p.Date("P_KUUP_LOPP", f.ed_P_KUUP_LOPP, _(QStringLiteral("kuupäev")))
            && p.Edit("P_KONTO_ALG", f.edP_KONTO_ALG, konto)
            && p.Edit("P_KONTO_LOPP", f.edP_KONTO_LOPP, konto) && p.Edit("P_AK_ALG", f.ed_P_AK_ALG, allkonto)
            && p.Edit("P_AK_LOPP", f.ed_P_AK_LOPP, allkonto) && SetLedgerDimensionParams(p, f, true)
            && SetStateAccountingParams(p, f)) {
            // The presentation currency's refusal does not stop the report.
            p.Text("P_ESITUS_VAL", f.GetEsitusValuuta(), _(QStringLiteral("esitusvaluuta")));
            break;
        }
    }
    // release() gives the module to the window as a bare pointer, and the local unique_ptr is
    // empty from then on.
    OpenReport(*this, *filter, new TfmPearaamat(nullptr, module.release()), THandOver::BeforeShowing);
}

void TfmMain::RunKaibeandmik(const QStringList *params)
{
    if (!fmEelistused || !dmMainData) return;
    auto filter = std::make_unique<TfmPeaFilVal>(nullptr, _(QStringLiteral("Käibeandmiku tingimused")));
    PrepareFilter(*filter, fmEelistused->cbKaibeandmik, fmEelistused->cbKaibeandmikEraldi,
        QStringLiteral("KAIBEANDMIK"), params);
    std::unique_ptr<TdmKaibmik> module;
    // Declared outside the loop because the choice made in the last attempt also decides the
    // window class after it.
    bool byCurrency = false;
    for (;;) {
        if (ui::execModal(filter.get()) != ui::mrOk) return;
        // The module of a refused attempt goes: the currency split may have
        // changed.
        byCurrency = filter->cbValEraldi->isChecked();
        // The reset frees the old module before the new one is built, so the two never exist
        // together. The parameter object is made after this step, since it keeps pointers to the
        // queries of the new module.
        module.reset();
        module = byCurrency ? std::make_unique<TdmKaibmikVal>() : std::make_unique<TdmKaibmik>();
        TReportParams p(module->Queries());
        const TfmPeaFilVal &f = *filter;
        const QString allkonto = _(QStringLiteral("allkontonumber"));
        // The sub-accounts are left out of this call (false) because here they go to every query
        // that has them, in the calls below, and not only to the head query.
        if (!BalancePeriodAndAccounts(p, f, false)) continue;
        p.Flag("P_PEIDA_NULLID", f.cbPeidaNullid, true);
        // Splitting by currency turns the currency condition off: with cbValEraldi ticked,
        // byCurrency is true and setCurrency false, so P_VAL_KOOD is not set.
        if (p.Edit("P_AK_ALG", f.ed_P_AK_ALG, allkonto) && p.Edit("P_AK_LOPP", f.ed_P_AK_LOPP, allkonto)
            && SetLedgerDimensionParams(p, f, !byCurrency) && SetClassifierParams(p, f)
            && SetStateAccountingParams(p, f)) {
            // The result is dropped on purpose of the flow: whether or not the currency is taken,
            // the break follows and the report opens.
            p.Text("P_ESITUS_VAL", f.GetEsitusValuuta(), _(QStringLiteral("esitusvaluuta")));
            break;
        }
    }
    // The window class must match the module class chosen in the loop; both follow byCurrency,
    // which cannot change after the loop ends.
    TfmKaibmik *window = byCurrency ? new TfmKaibmikVal(nullptr) : new TfmKaibmik(nullptr);
    try {
        // SetData runs before OpenReport, outside the reach of its catch, so it needs this handler
        // of its own to close the window on failure.
        window->SetData(module.release());
    } catch (...) {
        window->close();
        throw;
    }
    OpenReport(*this, *filter, window, THandOver::AfterShowing);
}

void TfmMain::RunReskontra(const QStringList *params)
{
    if (!fmEelistused || !dmMainData) return;
    auto filter = std::make_unique<TfmPeaFilVal>(nullptr, _(QStringLiteral("Reskontro tingimused")));
    PrepareFilter(*filter, fmEelistused->cbReskontra, fmEelistused->cbReskontraEraldi,
        QStringLiteral("RESKONTRA"), params);
    std::unique_ptr<TdmReskontra> module;
    bool byCurrency = false;
    for (;;) {
        if (ui::execModal(filter.get()) != ui::mrOk) return;
        byCurrency = filter->cbValEraldi->isChecked();
        module.reset();
        module = byCurrency ? std::make_unique<TdmReskontraVal>() : std::make_unique<TdmReskontra>();
        TReportParams p(module->Queries());
        const TfmPeaFilVal &f = *filter;
        // The true argument sets the sub-accounts along with the accounts, on the head query only.
        if (!BalancePeriodAndAccounts(p, f, true)) continue;
        p.Flag("P_PEIDA_NULLID", f.cbPeidaNullid, true);
        if (SetLedgerDimensionParams(p, f, !byCurrency) && SetClassifierParams(p, f)
            && SetStateAccountingParams(p, f)) {
            p.Text("P_ESITUS_VAL", f.GetEsitusValuuta(), _(QStringLiteral("esitusvaluuta")));
            break;
        }
    }
    // The cast relies on byCurrency having been read in the same pass that built the module: when
    // it is true, the object really is a TdmReskontraVal. Changing one of the two choices without
    // the other would make the cast invalid.
    TfmReskontra *window = byCurrency
        ? new TfmReskontraVal(nullptr, static_cast<TdmReskontraVal *>(module.release()))
        : new TfmReskontra(nullptr, module.release());
    OpenReport(*this, *filter, window, THandOver::AfterShowing);
}

void TfmMain::Reskontro1Click()
{
    RunReskontra(nullptr);
}

// One launcher serves several reports: kind selects the filter, the caption and the module's
// behaviour, and later becomes the window's link key. There is no retry loop, because the
// conditions are copied into module fields and no query can refuse them one by one.
void TfmMain::RunDimensionReport(const QString &kind, const QStringList *params)
{
    if (!fmEelistused || !dmMainData) return;
    std::unique_ptr<TfmKMAruFil> filter = CreateDimensionReportFilter(nullptr, kind, *fmEelistused);
    QStringList list = params ? *params : QStringList();
    filter->LoadParams(params ? &list : nullptr);
    if (ui::execModal(filter.get()) != ui::mrOk) return;

    const TfmKMAruFil &f = *filter;
    auto module = std::make_unique<TdmKMAruanne>(qApp, _(KMAruanneCaption(kind)), kind);
    // The module has its own marker for rows without the dimension, kmaru::NullMarker, instead of
    // the "NULL" text used by Code. As there, a ticked box overrides the typed text.
    auto code = [](const QCheckBox *undefined, const QLineEdit *edit) {
        return undefined && undefined->isChecked() ? kmaru::NullMarker : DimEditText(edit);
    };
    TdmKMAruanne &m = *module;
    m.KontodEraldi = f.cbKontodEraldi->isChecked();
    m.ValEraldi = f.cbValEraldi->isChecked();
    m.KuupAlg = DimEditDate(f.edP_KUUP_ALG);
    m.KuupLopp = DimEditDate(f.ed_P_KUUP_LOPP);
    m.KontoAlg = DimEditText(f.edP_KONTO_ALG);
    m.KontoLopp = DimEditText(f.edP_KONTO_LOPP);
    m.AkAlg = DimEditInt(f.ed_P_AK_ALG);
    m.AkLopp = DimEditInt(f.ed_P_AK_LOPP);
    m.ProjAlg = DimEditInt(f.ed_P_PROJEKT_ALG);
    m.ProjLopp = DimEditInt(f.ed_P_PROJEKT_LOPP);
    m.ValKood = DimEditText(f.ed_P_VAL_KOOD);
    m.LepAlg = DimEditInt(f.ed_P_LEP_ALG);
    m.LepLopp = DimEditInt(f.ed_P_LEP_LOPP);
    m.LepNull = f.cb_P_LEP_NULL->isChecked() ? 1 : 0;
    m.ProjNull = f.cb_P_PROJ_NULL->isChecked() ? 1 : 0;
    m.RvAlg = DimEditText(f.edP_RV_ALG);
    m.RvLopp = DimEditText(f.edP_RV_LOPP);
    m.KmKood = code(f.cbP_KM_KOOD_NULL, f.edP_KM_KOOD);
    m.RiigiKood = code(f.cbP_RIIGI_KOOD_NULL, f.edP_RIIGI_KOOD);
    m.PvkAlg = code(f.cbP_PVK_NULL, f.edP_PVK_ALG);
    m.PvkLopp = code(f.cbP_PVK_NULL, f.edP_PVK_LOPP);
    m.OmakapitAlg = code(f.cbP_OMAKAPIT_KOOD_NULL, f.edP_OMAKAPIT_KOOD_ALG);
    m.OmakapitLopp = code(f.cbP_OMAKAPIT_KOOD_NULL, f.edP_OMAKAPIT_KOOD_LOPP);
    m.ObjklAlg = code(f.cbP_OBJKL_KOOD_NULL, f.edP_OBJKL_KOOD_ALG);
    m.ObjklLopp = code(f.cbP_OBJKL_KOOD_NULL, f.edP_OBJKL_KOOD_LOPP);
    m.TegevusalaAlg = code(f.cbP_TEGEVUSALA_KOOD_NULL, f.edP_TEGEVUSALA_KOOD_ALG);
    m.TegevusalaLopp = code(f.cbP_TEGEVUSALA_KOOD_NULL, f.edP_TEGEVUSALA_KOOD_LOPP);
    m.EmtakAlg = code(f.cbP_EMTAK_KOOD_NULL, f.edP_EMTAK_KOOD_ALG);
    m.EmtakLopp = code(f.cbP_EMTAK_KOOD_NULL, f.edP_EMTAK_KOOD_LOPP);
    m.MmAlg = code(f.cbP_MM_KOOD_NULL, f.edP_MM_KOOD_ALG);
    m.MmLopp = code(f.cbP_MM_KOOD_NULL, f.edP_MM_KOOD_LOPP);
    // Without state accounting the four fields keep the values the module was built with.
    if (dmMainData->StateAccounting) {
        m.RTehPartKood = DimEditText(f.edP_R_TEH_PART_KOOD);
        m.RTegevusalaKood = DimEditText(f.edP_R_TEGEVUSALA_KOOD);
        m.RAllikasKood = DimEditText(f.edP_R_ALLIKAS_KOOD);
        m.RRahavooKood = DimEditText(f.edP_R_RAHAVOO_KOOD);
    }
    m.EsitusVal = f.GetEsitusValuuta();
    m.PeidaNullid = f.cbPeidaNullid->isChecked();

    // The report is computed before any window exists, so an empty result ends with a message
    // alone, and the module is freed with its unique_ptr.
    if (!m.Execute(false)) {
        ui::messageBox(
            ui::mtInformation, ui::applicationTitle(), _(QStringLiteral("Tühi aruanne")), ui::mbOK);
        return;
    }
    auto *window = new TfmKMAruanne(nullptr);
    try {
        // The window takes the module first, as the following steps display its data; ShowMDIChild
        // comes last, so the window appears already filled and with its link key and conditions in
        // place.
        window->SetData(module.release());
        window->ShowFilters();
        window->ShowAruanne();
        window->LinkCommand = kind;
        filter->SaveParams(&window->GetTsKeys());
        ShowMDIChild(window);
    } catch (...) {
        window->close();
        throw;
    }
}

// Here the window itself carries the conditions and computes the report, so there is no separate
// module to hand over. The dialog is asked once, without a retry.
void TfmMain::RunRRmtpKontoKaibmik(const QStringList *params)
{
    if (!fmEelistused || !dmMainData) return;
    auto filter = std::make_unique<TfmRRmtpKontoKaibmikFil>(nullptr);
    PrepareFilter(*filter, fmEelistused->cbSalvestaRRmtpKaibmikParam, fmEelistused->cbRRmtpKaibmikEraldi,
        QStringLiteral("RRMTP_KONTOKAIBMIK"), params);
    if (ui::execModal(filter.get()) != ui::mrOk) return;
    const TfmRRmtpKontoKaibmikFil &f = *filter;
    auto code = [](const QCheckBox *undefined, const QLineEdit *edit) {
        return undefined && undefined->isChecked() ? QStringLiteral("NULL") : DimEditText(edit);
    };
    auto *window = new TfmRRmtpKontoKaibmik(nullptr);
    try {
        window->FAlgKuup = DimEditDate(f.edP_KUUP_ALG);
        window->FLoppKuup = DimEditDate(f.ed_P_KUUP_LOPP);
        window->FKontoAlg = DimEditText(f.edP_KONTO_ALG);
        window->FKontoLopp = DimEditText(f.edP_KONTO_LOPP);
        window->FAkAlg = DimEditInt(f.ed_P_AK_ALG);
        window->FAkLopp = DimEditInt(f.ed_P_AK_LOPP);
        window->FProjektAlg = DimEditInt(f.ed_P_PROJEKT_ALG);
        window->FProjektLopp = DimEditInt(f.ed_P_PROJEKT_LOPP);
        window->FProjNull = f.cb_P_PROJ_NULL->isChecked();
        window->FLepAlg = DimEditInt(f.ed_P_LEP_ALG);
        window->FLepLopp = DimEditInt(f.ed_P_LEP_LOPP);
        window->FLepNull = f.cb_P_LEP_NULL->isChecked();
        window->FValKood = DimEditText(f.ed_P_VAL_KOOD);
        window->FKmKood = code(f.cbP_KM_KOOD_NULL, f.edP_KM_KOOD);
        window->FRiigiKood = code(f.cbP_RIIGI_KOOD_NULL, f.edP_RIIGI_KOOD);
        window->FPvkAlg = code(f.cbP_PVK_NULL, f.edP_PVK_ALG);
        window->FPvkLopp = code(f.cbP_PVK_NULL, f.edP_PVK_LOPP);
        window->FRTehPartKood = DimEditText(f.edP_R_TEH_PART_KOOD);
        window->FRTegevusalaKood = DimEditText(f.edP_R_TEGEVUSALA_KOOD);
        window->FRAllikasKood = DimEditText(f.edP_R_ALLIKAS_KOOD);
        window->FRRahavooKood = DimEditText(f.edP_R_RAHAVOO_KOOD);
        window->FEsitusValuuta = f.GetEsitusValuuta();
        // The link keys are stored before RunReport, and the window is shown only after it, so a
        // report that fails to compute never appears on screen.
        HandOver(*filter, *window);
        window->RunReport();
        ShowMDIChild(window);
    } catch (...) {
        delete window;
        throw;
    }
}

void TfmMain::mnuRiigiRmtpKontoKaibmikClick()
{
    RunRRmtpKontoKaibmik(nullptr);
}

void TfmMain::Pevaraamat1Click()
{
    RunPaevaraamat(nullptr);
}

void TfmMain::RunCashFlowReport()
{
    RunDimensionReport(kmaru::Rahavoog, nullptr);
}

void TfmMain::Pearaamat1Click()
{
    RunPearaamat(nullptr);
}

void TfmMain::Kibeandmik1Click()
{
    RunKaibeandmik(nullptr);
}

void TfmMain::Rahavoogudeglobaalnelevaade1Click()
{
    RunCashFlowReport();
}

// Each launcher takes the main window, the link's key and its conditions. The lambdas capture
// nothing and get all they need through these arguments, so they do not depend on this method's
// locals after it returns.
void TfmMain::RegisterReportLaunchers()
{
    RegisterLinkLauncher(QStringLiteral("PAEVARAAMAT"),
        [](TfmMain &main, const QString &, const QStringList *params) { main.RunPaevaraamat(params); });
    RegisterLinkLauncher(QStringLiteral("RRMTP_KONTOKAIBMIK"),
        [](TfmMain &main, const QString &, const QStringList *params) { main.RunRRmtpKontoKaibmik(params); });
    RegisterLinkLauncher(QStringLiteral("PEARAAMAT"),
        [](TfmMain &main, const QString &, const QStringList *params) { main.RunPearaamat(params); });
    RegisterLinkLauncher(QStringLiteral("KAIBEANDMIK"),
        [](TfmMain &main, const QString &, const QStringList *params) { main.RunKaibeandmik(params); });
    // The same lambda serves every kind in the list, because the key that comes back as command is
    // also the kind that RunDimensionReport expects. A further kind needs only a further entry
    // here.
    for (const QString &kind : { kmaru::KmAruanne, kmaru::LepinguAruanne, kmaru::ProjektiAruanne,
             kmaru::PvKlassAruanne, kmaru::RiikideAruanne, kmaru::OmakapitKlAruanne, kmaru::ObjKlAruanne,
             kmaru::TegAlaKlAruanne, kmaru::EmtakKlAruanne, kmaru::MmklAruanne })
        RegisterLinkLauncher(kind, [](TfmMain &main, const QString &command, const QStringList *params) {
            main.RunDimensionReport(command, params);
        });
    // A designed statement: by a link, and computed for the statement cache
    // when another statement's value link names it.
    InstallDesignedStatements();
    // The review and annex choice dialogs that the declaration modules ask
    // for.
    InstallDeclarationWindows();
    RegisterLinkLauncher(
        QStringLiteral("KUJUARU"), [](TfmMain &main, const QString &, const QStringList *params) {
            // The called method takes a changeable list, so the link's const list is copied; a
            // null pointer is passed on as null, as in PrepareFilter. The copy lives until the
            // call returns.
            QStringList lines = params ? *params : QStringList();
            main.RunDesignedStatement(params ? &lines : nullptr);
        });
    // The annual-report notes: by a link, and the related parties and sales
    // revenue notes computed for the statement cache on a value link.
    InstallNotes();
    InstallNoteMakers();
    // Both keys lead to one method, which receives the key as command and can tell the two notes
    // apart by it.
    for (const char *type : { "XBRL_LISA_8", "XBRL_LISA_9" })
        RegisterLinkLauncher(
            QLatin1String(type), [](TfmMain &main, const QString &command, const QStringList *params) {
                QStringList lines = params ? *params : QStringList();
                main.RunTytarSidusAru(command, params ? &lines : nullptr);
            });
    RegisterLinkLauncher(
        QStringLiteral("XBRL_LISA_43"), [](TfmMain &main, const QString &, const QStringList *params) {
            QStringList lines = params ? *params : QStringList();
            main.RunRelatedPartiesReport(params ? &lines : nullptr);
        });
    RegisterLinkLauncher(
        QStringLiteral("XBRL_LISA_32"), [](TfmMain &main, const QString &, const QStringList *params) {
            QStringList lines = params ? *params : QStringList();
            main.RunSalesIncomeReport(params ? &lines : nullptr);
        });
    RegisterLinkLauncher(QStringLiteral("OSTURESKONTRA"),
        [](TfmMain &main, const QString &, const QStringList *params) { main.RunOstureskontra(params); });
    RegisterLinkLauncher(QStringLiteral("MYYGIRESKONTRA"),
        [](TfmMain &main, const QString &, const QStringList *params) { main.RunMyygireskontra(params); });
    RegisterLinkLauncher(QStringLiteral("MAKSUTEATIS"),
        [](TfmMain &main, const QString &, const QStringList *params) { main.RunMaksuTeatised(params); });
    // The cash-flow link carries no parameters.
    RegisterLinkLauncher(kmaru::Rahavoog,
        [](TfmMain &main, const QString &, const QStringList *) { main.RunCashFlowReport(); });
}
