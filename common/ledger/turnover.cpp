/*
 * Builds the turnover window and runs its report: accounts above, the entry rows of the current
 * account below, totals underneath. SetData takes the data module over, binds the grids and works
 * out from the filter whether the period balances must sum to zero. Refresh then restarts the
 * transaction, reruns the accounts with their controls disabled, shows the totals and lets the
 * details open for the first account. Printing borrows the module that the window owns, so the
 * module has to outlive the reports. The currency window derives from this one and replaces
 * CloseDetails, OpenDetails and the report factory.
 */
#include "common/ledger/turnover.h"

#include "common/dbcore/maindata.h"
#include "common/ledger/turnoverprint.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/lihtarubaas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCheckBox>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

// --- the window -----------------------------------------------------------------

TfmKaibmik::TfmKaibmik(QWidget *owner)
    : TBalanceWindow(owner, "fmKaibmik", _("Käibeandmik"))
{
    // The splitter orders its panes by creation: the accounts get index 0 and the rows index 1.
    // The currency window relies on this when it inserts its own grid at index 1, so creating the
    // grids in another order would misplace that pane.
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    grHead = new TDataSetGrid(m_splitter);
    grHead->setObjectName(QStringLiteral("grHead"));
    dsKaibmikPais = new ledger::TLedgerGrid(grHead,
        { { QStringLiteral("KONTO_NR"), QStringLiteral("Konto nr.") },
            { QStringLiteral("KONTO_NIMI"), QStringLiteral("Konto nimi") },
            { QStringLiteral("ALGSALDO"), QStringLiteral("Algsaldo") },
            { QStringLiteral("D_SUM"), QStringLiteral("D. käive") },
            { QStringLiteral("K_SUM"), QStringLiteral("K. käive") },
            { QStringLiteral("PER_SALDO"), QStringLiteral("Per. saldo") },
            { QStringLiteral("LOPPSALDO"), QStringLiteral("Lõppsaldo") } },
        this);
    grRead = new TDataSetGrid(m_splitter);
    grRead->setObjectName(QStringLiteral("grRead"));
    dsKaibmikRead = new ledger::TLedgerGrid(grRead,
        { { QStringLiteral("KANDE_KUUP"), QStringLiteral("Kuup.") },
            { QStringLiteral("KANDE_NR"), QStringLiteral("Kande nr.") },
            { QStringLiteral("DOK_TYYP_NIMI"), QStringLiteral("Dok .tüüp.") },
            { QStringLiteral("DOK_TEG_NR"), QStringLiteral("Dok. nr.") },
            { QStringLiteral("REA_SELGITUS"), QStringLiteral("Selgitus") },
            { QStringLiteral("ALLKONTO_NR"), QStringLiteral("Ak. nr.") },
            { QStringLiteral("D_SUM"), QStringLiteral("Deebet") },
            { QStringLiteral("K_SUM"), QStringLiteral("Kreedit") },
            { QStringLiteral("SALDO"), QStringLiteral("Saldo") },
            { QStringLiteral("VAL_KOOD"), QStringLiteral("Val") },
            { QStringLiteral("D_SUM_VAL"), QStringLiteral("D. Val.") },
            { QStringLiteral("K_SUM_VAL"), QStringLiteral("K. Val.") },
            { QStringLiteral("SALDO_VAL"), QStringLiteral("Saldo. val.") } },
        this);
    // The running balance in currency makes sense only when the rows are of one currency, so it
    // starts hidden here; the currency window shows it.
    dsKaibmikRead->SetFieldShown(QStringLiteral("SALDO_VAL"), false);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    ClientLayout()->addWidget(m_splitter, 1);
    SetGrids(dsKaibmikPais, dsKaibmikRead);

    // The totals are added to the layout without a stretch factor, outside the splitter, so the
    // two grids take the spare height.
    QWidget *totals = ledger::BuildTotalsPanel(*this, this, false, dsKaibmikPais);
    ClientLayout()->addWidget(totals);
}

TfmKaibmik::~TfmKaibmik()
{
    // Before the module goes with the members.
    BindGrids(nullptr, nullptr);
}

void TfmKaibmik::SetData(TdmKaibmik *dataModule)
{
    // On null the grids are unbound first, then release() gives the module up without deleting it:
    // from then on its lifetime is the caller's concern.
    if (!dataModule) {
        BindGrids(nullptr, nullptr);
        (void)m_dm.release();
        return;
    }
    // Setting the module already held must skip reset(), which would delete the very object that
    // is then used below.
    if (m_dm.get() != dataModule) m_dm.reset(dataModule);
    db::Query *query = m_dm->quKaibmikPais.get();
    BindGrids(query, m_dm->quKaibmikRead.get());
    m_dm->RRmtpFiltText = ShowFilter(query);

    // A presentation currency that is the books' own currency converts
    // nothing, so it leaves the sheet one of the whole ledger; the filter
    // proposes it by default.
    const db::Param &periodEnd = query->ParamByName(QStringLiteral("P_KUUP_LOPP"));
    // The books' currency is looked up as of the end of the period. Without the main data module
    // the text stays empty, and then a presentation currency that is set counts as a filter.
    const QString baseCurrency = dmMainData ? dmMainData->GetBaseCurrency(periodEnd.AsDate()) : QString();
    static const QStringList options
        = { QStringLiteral("P_LEP_NULL"), QStringLiteral("P_PROJ_NULL"), QStringLiteral("P_PEIDA_NULLID") };
    // Starts true and falls to false at the first parameter that narrows or converts the sheet.
    // With the two dates set, the three options at 0 and "eur " as presentation currency over
    // books in EUR, it stays true; with an option at 1 or another currency it becomes false.
    CheckBalance = true;
    db::Params &params = query->params();
    for (int i = 0; i < params.Count() && CheckBalance; ++i) {
        const db::Param &param = params[i];
        const QString name = param.Name().toUpper();
        if (param.IsNull() || name == QLatin1String("P_KUUP_ALG") || name == QLatin1String("P_KUUP_LOPP"))
            continue;
        // These three are switches that carry 0 when off, so a value that is not null does not yet
        // mean a filter.
        if (options.contains(name) && param.AsInteger() == 0) continue;
        if (name == QLatin1String("P_ESITUS_VAL") && !baseCurrency.isEmpty()
            && param.AsString().trimmed().compare(baseCurrency, Qt::CaseInsensitive) == 0)
            continue;
        CheckBalance = false;
    }
}

void TfmKaibmik::CloseDetails()
{
    // Relies on a module being present; Refresh and FormClose check m_dm before they call this.
    if (m_dm->quKaibmikRead->Active()) m_dm->quKaibmikRead->Close();
}

void TfmKaibmik::OpenDetails()
{
    // Enabling the accounts' controls has usually opened them already.
    if (!m_dm->quKaibmikRead->Active()) m_dm->AccountChanged();
}

void TfmKaibmik::Refresh()
{
    // Details close before the accounts, and both before the transaction restarts, so that no
    // query here is open across the restart. Reopening goes the other way, accounts first.
    if (!m_dm) return;
    TMyHourGlass wait;
    db::Query &accounts = *m_dm->quKaibmikPais;
    CloseDetails();
    if (accounts.Active()) accounts.Close();
    ledger::RestartReportTransaction(*m_dm->trAruTrans);

    // Disabled controls keep the grids and details from following the accounts while they are
    // opened and totalled; otherwise rows could be read for accounts nobody has chosen yet.
    accounts.DisableControls();
    try {
        accounts.Open();
        if (!ShowTotalsOrClose(accounts)) return;

        // The difference is rounded before the comparison because sums of fractions leave tiny
        // remainders: 1250.30 against 1250.3000001 rounds to 0 and counts as balanced, while
        // 1250.30 against 1250.29 leaves 0.01 and is marked.
        const bool unbalanced = CheckBalance && RoundTo2Dec(PSPluss - PSMiinus) != 0;
        // Weight and colour are set in both cases, so a balanced run clears the red bold left by
        // an earlier one.
        QFont font = lbPSKokku->font();
        font.setBold(unbalanced);
        lbPSKokku->setFont(font);
        QPalette palette = lbPSKokku->palette();
        palette.setColor(
            QPalette::WindowText, unbalanced ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
        lbPSKokku->setPalette(palette);

        accounts.EnableControls();
        accounts.First();
        OpenDetails();
    } catch (...) {
        // Controls may be disabled more than once, hence the loop: one remaining level would leave
        // the grids frozen after the error. The exception then goes on to the caller.
        while (accounts.ControlsDisabled())
            accounts.EnableControls();
        if (accounts.Active()) accounts.First();
        throw;
    }
}

std::unique_ptr<TfmBaasQReport> TfmKaibmik::NewReport(TfmDetPrint &setup)
{
    if (setup.cbDetailid->isChecked()) {
        auto report = std::make_unique<TfmKaibmikDetRep>();
        report->SetData(m_dm.get());
        report->QRBand2->ForceNewPage = setup.cbLeheVahetus->isChecked();
        return report;
    }
    auto report = std::make_unique<TfmKaibmikKoond>();
    report->SetData(m_dm.get());
    // The summary prints the totals the window already worked out; the detailed report above gets
    // none.
    ledger::CopyTotals(*this, *report);
    return report;
}

void TfmKaibmik::EnableAfterPrint()
{
    // May be called when nothing is disabled, or after the module is gone; it then does nothing.
    if (!m_dm) return;
    while (m_dm->quKaibmikPais->ControlsDisabled())
        m_dm->quKaibmikPais->EnableControls();
}

bool TfmKaibmik::ExportPdf(const QString &fileName, bool forMail)
{
    // The controls are enabled on both ways out, so a failed export does not leave the window
    // frozen. The result is returned only after that.
    bool written = false;
    try {
        written = TfmMDIBaas::ExportPdf(fileName, forMail);
    } catch (...) {
        EnableAfterPrint();
        throw;
    }
    EnableAfterPrint();
    return written;
}

void TfmKaibmik::FormClose()
{
    TfmMDIBaas::FormClose();
    if (!m_dm) return;
    // The grids let go of the queries before these close, the queries close before the commit, and
    // the module is deleted last because it owns both the queries and the transaction.
    BindGrids(nullptr, nullptr);
    CloseDetails();
    if (m_dm->quKaibmikPais->Active()) m_dm->quKaibmikPais->Close();
    if (m_dm->trAruTrans->Active()) m_dm->trAruTrans->Commit();
    m_dm.reset();
}
