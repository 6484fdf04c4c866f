#include "common/ledger/daybook.h"

#include "common/desktop/entrysearch.h"
#include "common/ledger/daybookreport.h"
#include "common/ledger/generalledger.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/lihtarubaas.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>

// --- TfmPaevaraamat ------------------------------------------------------------------

TfmPaevaraamat::TfmPaevaraamat(QWidget *owner, std::unique_ptr<TdmPaevaraamat> module)
    : TfmMDIBaas(owner)
{
    setObjectName(QStringLiteral("fmPaevaraamat"));
    setWindowTitle(_(QStringLiteral("Päevaraamat")));
    setAttribute(Qt::WA_DeleteOnClose);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *labels = new QGridLayout(Panel1);
    int at = 0;
    const auto label = [&](const char *name) {
        auto *l = new QLabel(Panel1);
        l->setObjectName(QLatin1String(name));
        labels->addWidget(l, at % 5, at / 5);
        ++at;
        return l;
    };
    lbKuupaev = label("lbKuupaev");
    lbKandeNr = label("lbKandeNr");
    lbDokTyyp = label("lbDokTyyp");
    lbDokNr = label("lbDokNr");
    lbKonto = label("lbKonto");
    lbProjekt = label("lbProjekt");
    lbLeping = label("lbLeping");
    lbKoostatud = label("lbKoostatud");
    lbKoostaja = label("lbKoostaja");
    lbEsitusVal = label("lbEsitusVal");
    lbKMKood = label("lbKMKood");
    lbRiik = label("lbRiik");
    lbPVKlass = label("lbPVKlass");
    lblRRmtpFilt = label("lblRRmtpFilt");
    ClientLayout()->addWidget(Panel1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    ClientLayout()->addWidget(DBGrid1, 3);
    m_model = new db::DataSetModel(nullptr, this);
    DBGrid1->setModel(m_model);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { DBGrid1DblClick(); }); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            db::DataSet *ds = m_model->dataSet();
            if (ds && ds->Active() && current.isValid() && current.row() != ds->RecNo())
                guarded([ds, current] { ds->setRecNo(current.row()); });
        });

    // The entry's rows and totals under the titles of the printed day book;
    // the queries follow the entry under the cursor.
    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    ClientLayout()->addWidget(DBGrid2, 2);
    m_rows = new ledger::TLedgerGrid(DBGrid2,
        { { QStringLiteral("KONTO_NR"), QStringLiteral("Konto") },
            { QStringLiteral("ALLKONTO_NR"), QStringLiteral("Allkonto") },
            { QStringLiteral("D_SUM"), QStringLiteral("Deebet") },
            { QStringLiteral("K_SUM"), QStringLiteral("Kreedit") },
            { QStringLiteral("REA_SELGITUS"), QStringLiteral("Selgitus") },
            { QStringLiteral("ALLKONTO_NIMI"), QStringLiteral("Allkonto nimi") },
            { QStringLiteral("NIMI"), QStringLiteral("Viite nimi") } },
        this);

    pnKokku = new QWidget(this);
    pnKokku->setObjectName(QStringLiteral("pnKokku"));
    auto *totals = new QHBoxLayout(pnKokku);
    totals->setContentsMargins(0, 0, 0, 0);
    lbKaibedJaSaldo = new QLabel(_(QStringLiteral("Käibed ja saldo:")), pnKokku);
    lbKaibedJaSaldo->setObjectName(QStringLiteral("lbKaibedJaSaldo"));
    totals->addWidget(lbKaibedJaSaldo);
    DBGrid3 = new QTableView(pnKokku);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setFocusPolicy(Qt::NoFocus);
    DBGrid3->verticalHeader()->hide();
    DBGrid3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totals->addWidget(DBGrid3);
    totals->addStretch(1);
    m_totals = new ledger::TLedgerGrid(DBGrid3,
        { { QStringLiteral("D_SUM"), QStringLiteral("Deebet") },
            { QStringLiteral("K_SUM"), QStringLiteral("Kreedit") },
            { QStringLiteral("SALDO"), QStringLiteral("Saldo") } },
        this);
    DBGrid3->setSelectionMode(QAbstractItemView::NoSelection);
    ClientLayout()->addWidget(pnKokku);

    mnuAvaAlusDok = new QAction(_(QStringLiteral("Ava kanne")), this);
    mnuAvaAlusDok->setObjectName(QStringLiteral("mnuAvaAlusDok"));
    mnuAvaAlusDok->setShortcut(QKeySequence(Qt::Key_F3));
    Dokument1->addAction(mnuAvaAlusDok);
    addAction(mnuAvaAlusDok);
    connect(mnuAvaAlusDok, &QAction::triggered, this, [this] { guarded([this] { mnuAvaAlusDokClick(); }); });

    SetData(std::move(module));
}

QSize TfmPaevaraamat::sizeHint() const
{
    return ReportWindowSize();
}

TfmPaevaraamat::~TfmPaevaraamat()
{
    forgetModule();
}

void TfmPaevaraamat::fitTotals()
{
    // One line of totals: the titles and one row, as wide as the columns;
    // the titles take their height once the columns are there.
    const int frame = 2 * DBGrid3->frameWidth();
    DBGrid3->setFixedHeight(DBGrid3->horizontalHeader()->sizeHint().height()
        + DBGrid3->verticalHeader()->defaultSectionSize() + frame);
    const int columns = 3;
    DBGrid3->setFixedWidth(columns * DBGrid3->horizontalHeader()->defaultSectionSize() + frame);
}

void TfmPaevaraamat::closeQueries()
{
    TdmPaevaraamat &dm = *m_module;
    for (db::Query *query : { &dm.quKokku, &dm.quPaevaRead, &dm.quPaevaraamat })
        if (query->Active()) query->Close();
}

void TfmPaevaraamat::forgetModule()
{
    m_model->setDataSet(nullptr);
    m_rows->SetDataSet(nullptr);
    m_totals->SetDataSet(nullptr);
    if (!m_module) return;
    closeQueries();
    if (m_module->trAruTrans.Active()) m_module->trAruTrans.Commit();
    m_module.reset();
}

void TfmPaevaraamat::SetData(std::unique_ptr<TdmPaevaraamat> module)
{
    if (module.get() != m_module.get()) {
        forgetModule();
        m_module = std::move(module);
    }
    if (!m_module) return;
    m_model->setDataSet(&m_module->quPaevaraamat);
    m_rows->SetDataSet(&m_module->quPaevaRead);
    m_totals->SetDataSet(&m_module->quKokku);
    fitTotals();
    fillLabels();
}

void TfmPaevaraamat::fillLabels()
{
    TdmPaevaraamat &dm = *m_module;
    dm.RRmtpFiltText = dm.BuildRRmtpFiltText();
    const std::pair<QLabel *, const char *> labels[] = { { lbEsitusVal, "lbEsitusVal" },
        { lbKuupaev, "lbKuupaev" }, { lbKandeNr, "lbKandeNr" }, { lbDokTyyp, "lbDokTyyp" },
        { lbDokNr, "lbDokNr" }, { lbKonto, "lbKonto" }, { lbProjekt, "lbProjekt" }, { lbLeping, "lbLeping" },
        { lbKoostatud, "lbKoostatud" }, { lbKoostaja, "lbKoostaja" }, { lbKMKood, "lbKMKood" },
        { lbRiik, "lbRiik" }, { lbPVKlass, "lbPVKlass" }, { lblRRmtpFilt, "lblRRmtpFilt" } };
    for (const auto &[label, name] : labels)
        label->setText(dm.FilterLabelText(QLatin1String(name), false));
}

void TfmPaevaraamat::OpenCurrentEntry()
{
    db::DataSet *ds = m_model->dataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    db::Field *head = ds->FindField(QStringLiteral("HEAD_ID"));
    if (!head || head->IsNull()) return;
    desktop::OpenEntryVersion(head->AsInteger());
}

void TfmPaevaraamat::DBGrid1DblClick()
{
    OpenCurrentEntry();
}

void TfmPaevaraamat::mnuAvaAlusDokClick()
{
    OpenCurrentEntry();
}

template <class F> auto TfmPaevaraamat::withDetails(F &&operation)
{
    // The rows and totals are open while the window shows the entries; a
    // print before the entries are read opens them for its own run only.
    if (!m_module || m_module->quPaevaRead.Active()) return operation();
    struct Closer {
        TdmPaevaraamat &dm;
        ~Closer()
        {
            dm.quPaevaRead.Close();
            dm.quKokku.Close();
        }
    } closer { *m_module };
    m_module->quPaevaRead.Open();
    m_module->quKokku.Open();
    return operation();
}

std::unique_ptr<TfmBaasQReport> TfmPaevaraamat::CreateReport()
{
    auto report = std::make_unique<TfmPaevaReport>();
    TfmPaevarPrint setup(this);
    setup.Report = report.get();
    if (ui::execModal(&setup) != ui::mrOk) return nullptr;
    report->SetData(m_module.get());
    report->SetArchivePrint(setup.cbArhiiviRtykk->isChecked());
    // Without its own records the report prints the entry under the cursor.
    if (setup.TrykiIndex() == 1) report->QuickRep1->DataSet = nullptr;
    report->SetStretchExplanations(
        setup.cbArhiiviRtykk->isChecked() || setup.cbSelgitusMitmelReal->isChecked());
    return report;
}

void TfmPaevaraamat::Print(int copies)
{
    withDetails([&] { TfmMDIBaas::Print(copies); });
}

void TfmPaevaraamat::Preview()
{
    withDetails([&] { TfmMDIBaas::Preview(); });
}

bool TfmPaevaraamat::ExportPdf(const QString &fileName, bool forMail)
{
    return withDetails([&] { return TfmMDIBaas::ExportPdf(fileName, forMail); });
}

bool TfmPaevaraamat::PrepareExport(TBaasTxtExport &exporter)
{
    // The exporter takes its first registration as the master level.
    exporter.AddGrid(DBGrid1, _(QStringLiteral("Päised")));
    if (m_module) exporter.AddDataSet(&m_module->quPaevaRead, _(QStringLiteral("Read")));
    return true;
}

void TfmPaevaraamat::Refresh()
{
    if (!m_module) return;
    TMyHourGlass wait;
    TdmPaevaraamat &dm = *m_module;
    closeQueries();
    if (dm.trAruTrans.Active()) dm.trAruTrans.Commit();
    dm.trAruTrans.StartTransaction();
    dm.quPaevaraamat.Open();
    dm.quPaevaRead.Open();
    dm.quKokku.Open();
    m_model->setDataSet(&dm.quPaevaraamat);
    m_rows->SetDataSet(&dm.quPaevaRead);
    m_totals->SetDataSet(&dm.quKokku);
    fitTotals();
}

void TfmPaevaraamat::FormClose()
{
    TfmMDIBaas::FormClose();
    forgetModule();
}
