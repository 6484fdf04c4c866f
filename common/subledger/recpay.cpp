#include "common/subledger/recpay.h"

#include "common/desktop/entrysearch.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/recpayprint.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// 1-based as the window keeps them; 0: not taken.
int recPayRecNo(const db::DataSet *dataSet)
{
    return dataSet && dataSet->Active() ? dataSet->RecNo() + 1 : 0;
}

const char *const kRecPayCurrencyFields[] = { "VAL_KOOD", "ALGSALDO", "D_SUM", "K_SUM", "PER_SALDO",
    "LOPPSALDO", "ALGSALDO_VAL", "D_SUM_VAL", "K_SUM_VAL", "PER_SALDO_VAL", "LOPPSALDO_VAL" };

} // namespace

// --- the window ---------------------------------------------------------------------

TfmReskontra::TfmReskontra(QWidget *owner)
    : TfmMDIBaas(owner)
{
    setObjectName(QStringLiteral("fmReskontra"));
    setWindowTitle(_("Reskontra"));
    setAttribute(Qt::WA_DeleteOnClose);

    QWidget *panel = ledger::BuildFilterPanel(*this);
    ClientLayout()->addWidget(panel);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    grHead = new QTableView(Splitter1);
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

    grRead = new QTableView(lower);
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
    dsResRead->SetFieldShown(QStringLiteral("DOK_NR"), false);
    dsResRead->SetFieldShown(QStringLiteral("DOK_TEG_NIMI"), false);
    dsResRead->SetFieldShown(QStringLiteral("SALDO_VAL"), false);
    lowerLayout->addWidget(grRead, 1);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    ClientLayout()->addWidget(Splitter1, 1);
    connect(grRead, &QTableView::doubleClicked, this, [this] { guarded([this] { OpenEntry(); }); });

    mnuAvaKanne = AddDocumentCommand(
        "mnuAvaKanne", _("Ava kanne"), QKeySequence(Qt::Key_F3), [this] { OpenEntry(); });
}

TfmReskontra::TfmReskontra(QWidget *owner, TdmReskontra *dataModule)
    : TfmReskontra(owner)
{
    SetDataModule(dataModule);
}

TfmReskontra::~TfmReskontra()
{
    dsResPais->SetDataSet(nullptr);
    dsResRead->SetDataSet(nullptr);
}

void TfmReskontra::SetDataModule(TdmReskontra *dataModule)
{
    if (!dataModule) {
        dsResPais->SetDataSet(nullptr);
        dsResRead->SetDataSet(nullptr);
        (void)m_dm.release();
        return;
    }
    if (m_dm.get() != dataModule) m_dm.reset(dataModule);
    db::Query *heads = m_dm->quResPais.get();
    dsResPais->SetDataSet(heads);
    dsResRead->SetDataSet(m_dm->quResRead.get());

    const ledger::TFilterTexts t = ledger::FilterTexts(heads, ledger::CompanyStateAccounting());
    ledger::ShowFilterTexts(*this, t);
    m_dm->RRmtpFiltText = t.RRmtpFilt;
}

QTableView *TfmReskontra::GetExtraGrid(QString *)
{
    return nullptr;
}

void TfmReskontra::OpenEntry()
{
    db::DataSet *rows = dsResRead->DataSet();
    if (!rows || !rows->Active() || rows->IsEmpty()) return;
    db::Field *head = rows->FindField(QStringLiteral("HEAD_ID"));
    db::Field *kind = rows->FindField(QStringLiteral("REA_TYYP"));
    if (!head || !kind || kind->AsInteger() != 1) return;
    desktop::OpenEntryVersion(head->AsInteger());
}

void TfmReskontra::Refresh()
{
    if (!m_dm) return;
    TMyHourGlass wait;
    db::Query &heads = *m_dm->quResPais;
    db::Query &rows = *m_dm->quResRead;
    db::DataSet *extra = nullptr;
    if (QTableView *extraGrid = GetExtraGrid())
        for (ledger::TLedgerGrid *grid : findChildren<ledger::TLedgerGrid *>())
            if (grid->View() == extraGrid) extra = grid->DataSet();

    int headNo = 0;
    int extraNo = 0;
    int rowNo = 0;
    if (heads.Active()) {
        headNo = recPayRecNo(&heads);
        extraNo = recPayRecNo(extra);
        rowNo = recPayRecNo(&rows);
    }
    if (rows.Active()) rows.Close();
    if (heads.Active()) heads.Close();
    ledger::RestartReportTransaction(*m_dm->trAruTrans);

    heads.DisableControls();
    try {
        heads.Open();
        if (heads.IsEmpty()) {
            heads.EnableControls();
            ui::messageBox(ui::mtCustom, QString(), _("Antud tingimustele vastab tühi aruanne"), ui::mbOK);
            FrameWindow()->close();
            return;
        }
        ledger::ShowBalanceTotals(*this, heads);
    } catch (...) {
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
    while (heads.ControlsDisabled())
        heads.EnableControls();
    if (extra && extraNo >= 1 && extra->Active()) extra->setRecNo(extraNo - 1);
    if (!extra && !rows.Active()) m_dm->dsResPaisDataChange();
    if (rowNo >= 1 && rows.Active()) rows.setRecNo(rowNo - 1);
}

std::unique_ptr<TfmDetPrint> TfmReskontra::NewPrintSetup()
{
    auto setup = std::make_unique<TfmDetPrint>(this);
    setup->cbNaitaNullised->setVisible(true);
    return setup;
}

std::unique_ptr<TfmBaasQReport> TfmReskontra::NewReport(TfmDetPrint &setup)
{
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

std::unique_ptr<TfmBaasQReport> TfmReskontra::CreateReport()
{
    if (!m_dm) return nullptr;
    std::unique_ptr<TfmDetPrint> setup = NewPrintSetup();
    if (ui::execModal(setup.get()) != ui::mrOk) return nullptr;
    std::unique_ptr<TfmBaasQReport> report = NewReport(*setup);
    setup->ApplyTo(*report);
    return report;
}

void TfmReskontra::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    if (TSaveCompList *list = SaveCompList()) list->AddControl(Splitter1, QString(), QString());
}

bool TfmReskontra::PrepareExport(TTxtExporter &exporter)
{
    // The rows go whole, hidden columns too; the other grids as shown.
    exporter.AddDataSet(dsResRead->DataSet(), _("Read"));
    QString title;
    if (QTableView *extra = GetExtraGrid(&title)) exporter.AddGrid(extra, title);
    exporter.AddGrid(grHead, _("Päised"));
    return true;
}

void TfmReskontra::FormClose()
{
    TfmMDIBaas::FormClose();
    if (!m_dm) return;
    dsResPais->SetDataSet(nullptr);
    dsResRead->SetDataSet(nullptr);
    if (m_dm->quResRead->Active()) m_dm->quResRead->Close();
    if (m_dm->quResPais->Active()) m_dm->quResPais->Close();
    if (m_dm->trAruTrans->Active()) m_dm->trAruTrans->Commit();
    m_dm.reset();
}

QString TfmReskontra::GetDokTyyp()
{
    return QStringLiteral(" ARUANNE");
}

QString TfmReskontra::GetTehLiik()
{
    return QString();
}

bool TfmReskontra::AskCopies()
{
    return false;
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
    build();
    SetDataModule(dataModule);
}

void TfmReskontraVal::build()
{
    setObjectName(QStringLiteral("fmReskontraVal"));
    auto *lowerLayout = qobject_cast<QVBoxLayout *>(grRead->parentWidget()->layout());
    lowerLayout->removeWidget(grRead);
    Splitter2 = new QSplitter(Qt::Vertical, grRead->parentWidget());
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    grValRead = new QTableView(Splitter2);
    grValRead->setObjectName(QStringLiteral("grValRead"));
    Splitter2->addWidget(grRead);
    lowerLayout->addWidget(Splitter2, 1);
    const QStringList titles = { QStringLiteral("Val."), QStringLiteral("Algsaldo"),
        QStringLiteral("D. käive"), QStringLiteral("K. käive"), QStringLiteral("Per. saldo"),
        QStringLiteral("Lõppsaldo"), QStringLiteral("Algsaldo val."), QStringLiteral("D. käive val."),
        QStringLiteral("K. käive val."), QStringLiteral("Per. saldo val."),
        QStringLiteral("Lõppsaldo val.") };
    QList<ledger::TGridColumn> columns;
    for (int i = 0; i < titles.size(); ++i)
        columns << ledger::TGridColumn { QString::fromLatin1(kRecPayCurrencyFields[i]), titles.at(i) };
    dsResVal = new ledger::TLedgerGrid(grValRead, columns, this);
}

TfmReskontraVal::~TfmReskontraVal()
{
    dsResVal->SetDataSet(nullptr);
}

void TfmReskontraVal::SetDataModule(TdmReskontra *dataModule)
{
    TfmReskontra::SetDataModule(dataModule);
    if (auto *module = dynamic_cast<TdmReskontraVal *>(dataModule))
        dsResVal->SetDataSet(module->quResVal.get());
    else if (!dataModule)
        dsResVal->SetDataSet(nullptr);
    dsResRead->SetFieldShown(QStringLiteral("SALDO_VAL"), true);
    dsResRead->SetFieldShown(QStringLiteral("VAL_KOOD"), false);
}

QTableView *TfmReskontraVal::GetExtraGrid(QString *title)
{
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
        if (setup.SummadeValikIndex() == 1) report->UseCurrencyAmounts();
        return report;
    }
    auto report = std::make_unique<TfmReskRepVal>();
    report->SetDataModule(m_dm.get());
    ledger::CopyTotals(*this, *report);
    return report;
}
