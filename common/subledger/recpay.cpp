/*
 * Shows account heads in an upper grid and their entries in a lower one, both fed by queries of a
 * data module the window holds. Setting the module binds the grids, refreshing rereads the queries
 * and returns to the old rows, and closing unbinds the grids before the queries, the transaction
 * and the module go. The currency window builds on this by putting a grid of currency lines
 * between the two, and it replaces the steps for binding, print setup and reports. Either report
 * works on the same module as the window, so the module has to be set before one is made.
 */
#include "common/subledger/recpay.h"

#include "common/reportfilters/printsetups.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/recpayprint.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// 1-based as the window keeps them; 0: not taken.
int recPayRecNo(const db::DataSet *dataSet)
{
    // The data set counts from 0, so the third row, RecNo 2, is kept as 3 and Refresh goes back to
    // it with setRecNo(3 - 1).
    return dataSet && dataSet->Active() ? dataSet->RecNo() + 1 : 0;
}

} // namespace

// --- the window ---------------------------------------------------------------------

TfmReskontra::TfmReskontra(QWidget *owner)
    : TBalanceWindow(owner, "fmReskontra", _("Reskontra"))
{
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    grHead = new TDataSetGrid(Splitter1);
    grHead->setObjectName(QStringLiteral("grHead"));
    dsResPais = new ledger::TLedgerGrid(grHead,
        { { QStringLiteral("P_KONTO"), QStringLiteral("Konto nr.") },
            { QStringLiteral("KONTO_NIMI"), QStringLiteral("Konto nimi") },
            { QStringLiteral("P_AK"), QStringLiteral("Allkonto nr.") },
            { QStringLiteral("ALLKONTO_NIMI"), QStringLiteral("Allkonto nimi") },
            { QStringLiteral("ALGSALDO"), QStringLiteral("Algsaldo") },
            { QStringLiteral("D_SUM"), QStringLiteral("D. käibed") },
            { QStringLiteral("K_SUM"), QStringLiteral("K. käibed") },
            { QStringLiteral("PER_SALDO"), QStringLiteral("Per. saldo") },
            { QStringLiteral("LOPPSALDO"), QStringLiteral("Lõppsaldo") } },
        this);

    auto *lower = new QWidget(Splitter1);
    lower->setObjectName(QStringLiteral("pnAlumine"));
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);

    QWidget *totals = ledger::BuildTotalsPanel(*this, lower, true);
    lowerLayout->addWidget(totals);

    grRead = new TDataSetGrid(lower);
    grRead->setObjectName(QStringLiteral("grRead"));
    dsResRead = new ledger::TLedgerGrid(grRead,
        { { QStringLiteral("KANDE_KUUP"), QStringLiteral("Kuupäev") },
            { QStringLiteral("KANDE_NR"), QStringLiteral("Kande nr.") },
            { QStringLiteral("DOK_TYYP_NIMI"), QStringLiteral("Dok. tüüp") },
            { QStringLiteral("DOK_NR"), QStringLiteral("Dok.süs.nr.") },
            { QStringLiteral("DOK_TEG_NIMI"), QStringLiteral("DokTegNimi") },
            { QStringLiteral("DOK_TEG_NR"), QStringLiteral("Dok. nr.") },
            { QStringLiteral("REA_SELGITUS"), QStringLiteral("Selgitus") },
            { QStringLiteral("MAKSE_KUUP"), QStringLiteral("Maksta") },
            { QStringLiteral("D_SUM"), QStringLiteral("Deebet") },
            { QStringLiteral("K_SUM"), QStringLiteral("Kreedit") },
            { QStringLiteral("SALDO"), QStringLiteral("Saldo") },
            { QStringLiteral("D_SUM_VAL"), QStringLiteral("D. val.") },
            { QStringLiteral("K_SUM_VAL"), QStringLiteral("K. val") },
            { QStringLiteral("SALDO_VAL"), QStringLiteral("Saldo val.") },
            { QStringLiteral("VAL_KOOD"), QStringLiteral("Val") } },
        this);
    // These columns exist but start hidden; the currency window turns SALDO_VAL back on when its
    // module is set.
    dsResRead->SetFieldShown(QStringLiteral("DOK_NR"), false);
    dsResRead->SetFieldShown(QStringLiteral("DOK_TEG_NIMI"), false);
    dsResRead->SetFieldShown(QStringLiteral("SALDO_VAL"), false);
    lowerLayout->addWidget(grRead, 1);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    ClientLayout()->addWidget(Splitter1, 1);
    SetGrids(dsResPais, dsResRead);
}

TfmReskontra::TfmReskontra(QWidget *owner, TdmReskontra *dataModule)
    : TfmReskontra(owner)
{
    // Within this constructor the call runs this class's own version, even while a derived window
    // is being built. That is why the currency window starts from the other constructor and sets
    // its module itself.
    SetDataModule(dataModule);
}

TfmReskontra::~TfmReskontra()
{
    // Before the module goes with the members.
    BindGrids(nullptr, nullptr);
}

void TfmReskontra::SetDataModule(TdmReskontra *dataModule)
{
    // A null module unbinds the grids and lets go of the held one without deleting it, so whoever
    // passes null must already have another owner for it.
    if (!dataModule) {
        BindGrids(nullptr, nullptr);
        (void)m_dm.release();
        return;
    }
    // Setting the module already held must skip the reset, which would delete the very object
    // about to be bound.
    if (m_dm.get() != dataModule) m_dm.reset(dataModule);
    db::Query *heads = m_dm->quResPais.get();
    BindGrids(heads, m_dm->quResRead.get());
    m_dm->RRmtpFiltText = ShowFilter(heads);
}

void TfmReskontra::Refresh()
{
    if (!m_dm) return;
    TMyHourGlass wait;
    db::Query &heads = *m_dm->quResPais;
    db::Query &rows = *m_dm->quResRead;
    // Stays null when the window has no extra grid; otherwise it is the data set behind that grid,
    // found through the ledger grid whose view it is.
    db::DataSet *extra = nullptr;
    if (QTableView *extraGrid = GetExtraGrid())
        for (ledger::TLedgerGrid *grid : findChildren<ledger::TLedgerGrid *>())
            if (grid->View() == extraGrid) extra = grid->DataSet();

    // Positions have to be read before the queries close. A first opening leaves them at 0, which
    // later means the first head and no search for a row.
    int headNo = 0;
    int extraNo = 0;
    int rowNo = 0;
    if (heads.Active()) {
        headNo = recPayRecNo(&heads);
        extraNo = recPayRecNo(extra);
        rowNo = recPayRecNo(&rows);
    }
    // The details close before their heads, and both before the transaction they read in is
    // restarted.
    if (rows.Active()) rows.Close();
    if (heads.Active()) heads.Close();
    ledger::RestartReportTransaction(*m_dm->trAruTrans);

    heads.DisableControls();
    try {
        heads.Open();
        if (!ShowTotalsOrClose(heads)) return;
    } catch (...) {
        // If opening or totalling fails with the heads still open, the position is put back and
        // the controls are freed before the error goes on, so the grid isn't left frozen.
        if (heads.Active()) {
            if (headNo < 1)
                heads.First();
            else
                heads.setRecNo(headNo - 1);
        }
        while (heads.ControlsDisabled())
            heads.EnableControls();
        throw;
    }

    // Back to the head, currency and row the user stood on: the head first
    // with the details held, then the details follow it as the controls
    // come back, and then the currency line and the row are found again.
    if (headNo < 1)
        heads.First();
    else
        heads.setRecNo(headNo - 1);
    // Disabling nests, so this repeats until no hold is left.
    while (heads.ControlsDisabled())
        heads.EnableControls();
    if (extra && extraNo >= 1 && extra->Active()) extra->setRecNo(extraNo - 1);
    // Without currency lines, entries that didn't open when the head moved are opened here by
    // calling the module's handler directly; the row below can only be found once they are open.
    if (!extra && !rows.Active()) m_dm->dsResPaisDataChange();
    if (rowNo >= 1 && rows.Active()) rows.setRecNo(rowNo - 1);
}

std::unique_ptr<TfmBaasQReport> TfmReskontra::NewReport(TfmDetPrint &setup)
{
    // With details chosen the report can start each head band on a new page; without them it takes
    // the totals from the window instead. Both get a plain pointer, and the window keeps the
    // module.
    if (setup.cbDetailid->isChecked()) {
        auto report = std::make_unique<TfmResDetRep>();
        report->SetDataModule(m_dm.get());
        report->QRBand2->ForceNewPage = setup.cbLeheVahetus->isChecked();
        return report;
    }
    auto report = std::make_unique<TfmReskRep>();
    report->SetDataModule(m_dm.get());
    ledger::CopyTotals(*this, *report);
    return report;
}

void TfmReskontra::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    if (TSaveCompList *list = SaveCompList()) list->AddControl(Splitter1, QString(), QString());
}

void TfmReskontra::FormClose()
{
    TfmMDIBaas::FormClose();
    if (!m_dm) return;
    // The grids let go first, then entries, heads and transaction end in that order, and the
    // module is destroyed last. Afterwards m_dm is empty, so a second close or a Refresh returns
    // early.
    BindGrids(nullptr, nullptr);
    if (m_dm->quResRead->Active()) m_dm->quResRead->Close();
    if (m_dm->quResPais->Active()) m_dm->quResPais->Close();
    if (m_dm->trAruTrans->Active()) m_dm->trAruTrans->Commit();
    m_dm.reset();
}

// --- the currency window ------------------------------------------------------------

TfmReskontraVal::TfmReskontraVal(QWidget *owner)
    : TfmReskontra(owner)
{
    build();
}

TfmReskontraVal::TfmReskontraVal(QWidget *owner, TdmReskontraVal *dataModule)
    : TfmReskontra(owner)
{
    // The grid for currency lines must exist before the module is set, because SetDataModule binds
    // it.
    build();
    SetDataModule(dataModule);
}

void TfmReskontraVal::build()
{
    setObjectName(QStringLiteral("fmReskontraVal"));
    auto *lowerLayout = qobject_cast<QVBoxLayout *>(grRead->parentWidget()->layout());
    // The entries grid leaves the layout here and moves into the splitter below. The currency
    // grid, created with the splitter as its parent, is already the first pane, so the entries end
    // up beneath it.
    lowerLayout->removeWidget(grRead);
    Splitter2 = new QSplitter(Qt::Vertical, grRead->parentWidget());
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    grValRead = new TDataSetGrid(Splitter2);
    grValRead->setObjectName(QStringLiteral("grValRead"));
    Splitter2->addWidget(grRead);
    lowerLayout->addWidget(Splitter2, 1);
    dsResVal = new ledger::TLedgerGrid(grValRead, ledger::CurrencyLineColumns(), this);
}

TfmReskontraVal::~TfmReskontraVal()
{
    dsResVal->SetDataSet(nullptr);
}

void TfmReskontraVal::SetDataModule(TdmReskontra *dataModule)
{
    TfmReskontra::SetDataModule(dataModule);
    // A null module also gives a null cast, hence the separate test that unbinds. A module of
    // another kind leaves the currency grid's binding as it was.
    if (auto *module = dynamic_cast<TdmReskontraVal *>(dataModule))
        dsResVal->SetDataSet(module->quResVal.get());
    else if (!dataModule)
        dsResVal->SetDataSet(nullptr);
    dsResRead->SetFieldShown(QStringLiteral("SALDO_VAL"), true);
    dsResRead->SetFieldShown(QStringLiteral("VAL_KOOD"), false);
}

QTableView *TfmReskontraVal::GetExtraGrid(QString *title)
{
    // The title is optional. Refresh asks only for the grid, and uses it to find and restore the
    // currency line.
    if (title) *title = _("Valuutaread");
    return grValRead;
}

void TfmReskontraVal::RestoreFormPos()
{
    TfmReskontra::RestoreFormPos();
    if (TSaveCompList *list = SaveCompList()) list->AddControl(Splitter2, QString(), QString());
}

std::unique_ptr<TfmDetPrint> TfmReskontraVal::NewPrintSetup()
{
    std::unique_ptr<TfmDetPrint> setup = TfmReskontra::NewPrintSetup();
    setup->rgSummadeValik->setVisible(true);
    return setup;
}

std::unique_ptr<TfmBaasQReport> TfmReskontraVal::NewReport(TfmDetPrint &setup)
{
    if (setup.cbDetailid->isChecked()) {
        auto report = std::make_unique<TfmResDetRepVal>();
        report->SetDataModule(m_dm.get());
        report->QRBand2->ForceNewPage = setup.cbLeheVahetus->isChecked();
        // Index 1 of the choice shown by NewPrintSetup switches the detailed report to currency
        // amounts; the report without details doesn't look at it.
        if (setup.SummadeValikIndex() == 1) report->UseCurrencyAmounts();
        return report;
    }
    auto report = std::make_unique<TfmReskRepVal>();
    report->SetDataModule(m_dm.get());
    ledger::CopyTotals(*this, *report);
    return report;
}
