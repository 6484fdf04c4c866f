#include "common/ledger/turnover.h"

#include "common/dbcore/maindata.h"
#include "common/desktop/entrysearch.h"
#include "common/ledger/turnoverprint.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/conversions.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/lihtarubaas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

// --- the window -----------------------------------------------------------------

TfmKaibmik::TfmKaibmik(QWidget *owner)
    : TfmMDIBaas(owner)
{
    setObjectName(QStringLiteral("fmKaibmik"));
    setWindowTitle(_("Käibeandmik"));
    setAttribute(Qt::WA_DeleteOnClose);

    QWidget *panel = ledger::BuildFilterPanel(*this);
    ClientLayout()->addWidget(panel);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    grHead = new QTableView(m_splitter);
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
    grRead = new QTableView(m_splitter);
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
    dsKaibmikRead->SetFieldShown(QStringLiteral("SALDO_VAL"), false);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    ClientLayout()->addWidget(m_splitter, 1);
    connect(grRead, &QTableView::doubleClicked, this, [this] { guarded([this] { OpenCurrentEntry(); }); });

    QWidget *totals = ledger::BuildTotalsPanel(*this, this, false, dsKaibmikPais);
    ClientLayout()->addWidget(totals);

    mnuAvaKanne = AddDocumentCommand(
        "mnuAvaKanne", _("Ava kanne"), QKeySequence(Qt::Key_F3), [this] { OpenCurrentEntry(); });
}

QSize TfmKaibmik::sizeHint() const
{
    return ReportWindowSize();
}

TfmKaibmik::~TfmKaibmik()
{
    dsKaibmikPais->SetDataSet(nullptr);
    dsKaibmikRead->SetDataSet(nullptr);
}

void TfmKaibmik::SetData(TdmKaibmik *dataModule)
{
    if (!dataModule) {
        dsKaibmikPais->SetDataSet(nullptr);
        dsKaibmikRead->SetDataSet(nullptr);
        (void)m_dm.release();
        return;
    }
    if (m_dm.get() != dataModule) m_dm.reset(dataModule);
    db::Query *query = m_dm->quKaibmikPais.get();
    dsKaibmikPais->SetDataSet(query);
    dsKaibmikRead->SetDataSet(m_dm->quKaibmikRead.get());

    const ledger::TFilterTexts t = ledger::FilterTexts(query, ledger::CompanyStateAccounting());
    ledger::ShowFilterTexts(*this, t);
    m_dm->RRmtpFiltText = t.RRmtpFilt;

    // A presentation currency that is the books' own currency converts
    // nothing, so it leaves the sheet one of the whole ledger; the filter
    // proposes it by default.
    const db::Param &periodEnd = query->ParamByName(QStringLiteral("P_KUUP_LOPP"));
    const QString baseCurrency = dmMainData ? dmMainData->GetBaseCurrency(periodEnd.AsDate()) : QString();
    static const QStringList options
        = { QStringLiteral("P_LEP_NULL"), QStringLiteral("P_PROJ_NULL"), QStringLiteral("P_PEIDA_NULLID") };
    CheckBalance = true;
    db::Params &params = query->params();
    for (int i = 0; i < params.Count() && CheckBalance; ++i) {
        const db::Param &param = params[i];
        const QString name = param.Name().toUpper();
        if (param.IsNull() || name == QLatin1String("P_KUUP_ALG") || name == QLatin1String("P_KUUP_LOPP"))
            continue;
        if (options.contains(name) && param.AsInteger() == 0) continue;
        if (name == QLatin1String("P_ESITUS_VAL") && !baseCurrency.isEmpty()
            && param.AsString().trimmed().compare(baseCurrency, Qt::CaseInsensitive) == 0)
            continue;
        CheckBalance = false;
    }
}

QTableView *TfmKaibmik::GetExtraGrid(QString &)
{
    return nullptr;
}

void TfmKaibmik::OpenCurrentEntry()
{
    db::DataSet *ds = dsKaibmikRead->DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    db::Field *head = ds->FindField(QStringLiteral("HEAD_ID"));
    db::Field *kind = ds->FindField(QStringLiteral("REA_TYYP"));
    if (!head || !kind || kind->AsInteger() != 1) return;
    desktop::OpenEntryVersion(head->AsInteger());
}

void TfmKaibmik::CloseDetails()
{
    if (m_dm->quKaibmikRead->Active()) m_dm->quKaibmikRead->Close();
}

void TfmKaibmik::OpenDetails()
{
    // Enabling the accounts' controls has usually opened them already.
    if (!m_dm->quKaibmikRead->Active()) m_dm->AccountChanged();
}

void TfmKaibmik::Refresh()
{
    if (!m_dm) return;
    TMyHourGlass wait;
    db::Query &accounts = *m_dm->quKaibmikPais;
    CloseDetails();
    if (accounts.Active()) accounts.Close();
    ledger::RestartReportTransaction(*m_dm->trAruTrans);

    accounts.DisableControls();
    try {
        accounts.Open();
        if (accounts.IsEmpty()) {
            accounts.EnableControls();
            ui::messageBox(ui::mtCustom, QString(), _("Antud tingimustele vastab tühi aruanne"), ui::mbOK);
            FrameWindow()->close();
            return;
        }
        ledger::ShowBalanceTotals(*this, accounts);

        const bool unbalanced = CheckBalance && RoundTo2Dec(PSPluss - PSMiinus) != 0;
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
        while (accounts.ControlsDisabled())
            accounts.EnableControls();
        if (accounts.Active()) accounts.First();
        throw;
    }
}

std::unique_ptr<TfmDetPrint> TfmKaibmik::NewPrintSetup()
{
    auto setup = std::make_unique<TfmDetPrint>(this);
    setup->cbNaitaNullised->setVisible(true);
    return setup;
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
    ledger::CopyTotals(*this, *report);
    return report;
}

std::unique_ptr<TfmBaasQReport> TfmKaibmik::CreateReport()
{
    if (!m_dm) return nullptr;
    std::unique_ptr<TfmDetPrint> setup = NewPrintSetup();
    if (ui::execModal(setup.get()) != ui::mrOk) return nullptr;
    std::unique_ptr<TfmBaasQReport> report = NewReport(*setup);
    setup->ApplyTo(*report);
    return report;
}

void TfmKaibmik::EnableAfterPrint()
{
    if (!m_dm) return;
    while (m_dm->quKaibmikPais->ControlsDisabled())
        m_dm->quKaibmikPais->EnableControls();
}

bool TfmKaibmik::ExportPdf(const QString &fileName, bool forMail)
{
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

bool TfmKaibmik::PrepareExport(TTxtExporter &exporter)
{
    exporter.AddDataSet(dsKaibmikRead->DataSet(), _("Read"));
    QString title;
    if (QTableView *extra = GetExtraGrid(title)) exporter.AddGrid(extra, title);
    exporter.AddGrid(grHead, _("Päised"));
    return true;
}

void TfmKaibmik::FormClose()
{
    TfmMDIBaas::FormClose();
    if (!m_dm) return;
    dsKaibmikPais->SetDataSet(nullptr);
    dsKaibmikRead->SetDataSet(nullptr);
    CloseDetails();
    if (m_dm->quKaibmikPais->Active()) m_dm->quKaibmikPais->Close();
    if (m_dm->trAruTrans->Active()) m_dm->trAruTrans->Commit();
    m_dm.reset();
}

QString TfmKaibmik::GetDokTyyp()
{
    return QStringLiteral(" ARUANNE");
}

QString TfmKaibmik::GetTehLiik()
{
    return QString();
}

bool TfmKaibmik::AskCopies()
{
    return false;
}
