/*
 * Shows the day book's entries in a grid and restates their filter in a panel of labels. The
 * window owns its data module: SetData binds it and fills the labels, but the entries are read
 * first in Refresh, which opens the query in a new transaction. The grid's cursor moves the
 * dataset's record, and opening an entry reads that record. Rows and totals are opened just for
 * the length of a print, preview or PDF export. Closing the window, destroying it or giving it
 * another module all end in forgetModule.
 */
#include "common/ledger/daybook.h"

#include "common/desktop/entrysearch.h"
#include "common/ledger/daybookreport.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/lihtarubaas.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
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
        // Fills columns of five from the top: the seventh label has at = 6 and goes to row 1,
        // column 1. The order of the calls below therefore decides the layout.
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

    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    ClientLayout()->addWidget(DBGrid1, 1);
    m_model = new db::DataSetModel(nullptr, this);
    // The model is set before the selection signal is connected, because setModel gives the view a
    // new selection model; a connection made earlier would miss it.
    DBGrid1->setModel(m_model);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { DBGrid1DblClick(); }); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            db::DataSet *ds = m_model->dataSet();
            // Moves the dataset to the row picked in the grid. When the dataset is already there,
            // nothing is done, so a move that started in the dataset is not sent back to it.
            if (ds && ds->Active() && current.isValid() && current.row() != ds->RecNo())
                guarded([ds, current] { ds->setRecNo(current.row()); });
        });

    mnuAvaAlusDok = new QAction(_(QStringLiteral("Ava kanne")), this);
    mnuAvaAlusDok->setObjectName(QStringLiteral("mnuAvaAlusDok"));
    mnuAvaAlusDok->setShortcut(QKeySequence(Qt::Key_F3));
    Dokument1->addAction(mnuAvaAlusDok);
    // The action is added to the window as well as to the menu, which makes F3 work from the
    // window itself.
    addAction(mnuAvaAlusDok);
    connect(mnuAvaAlusDok, &QAction::triggered, this, [this] { guarded([this] { mnuAvaAlusDokClick(); }); });

    // Comes last because it binds m_model and writes to the labels, which must all exist by now.
    SetData(std::move(module));
}

TfmPaevaraamat::~TfmPaevaraamat()
{
    forgetModule();
}

// The order matters: the model points at a query inside the module, so it lets go first; then the
// query is closed, its transaction ended and the module freed. A second call, as from the
// destructor after FormClose, finds no module and returns early.
void TfmPaevaraamat::forgetModule()
{
    m_model->setDataSet(nullptr);
    if (!m_module) return;
    if (m_module->quPaevaraamat.Active()) m_module->quPaevaraamat.Close();
    if (m_module->trAruTrans.Active()) m_module->trAruTrans.Commit();
    m_module.reset();
}

// A null module unbinds the window and leaves the old label texts in place. Parameters should be
// set before this call, since the labels are filled from them here and Refresh does not fill them
// again.
void TfmPaevaraamat::SetData(std::unique_ptr<TdmPaevaraamat> module)
{
    if (module.get() != m_module.get()) {
        forgetModule();
        m_module = std::move(module);
    }
    if (!m_module) return;
    m_model->setDataSet(&m_module->quPaevaraamat);
    fillLabels();
}

void TfmPaevaraamat::fillLabels()
{
    TdmPaevaraamat &dm = *m_module;
    // Must precede the loop: the lblRRmtpFilt label is answered from this stored text.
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

// The deduced return type lets one helper serve both void and bool operations, but requires this
// definition to stand above its first use. Without a module the operation runs with nothing
// opened.
template <class F> auto TfmPaevaraamat::withDetails(F &&operation)
{
    if (!m_module) return operation();
    // Created before the queries are opened, so both are closed again even when the second Open or
    // the operation throws. A returned value is worked out before the closing.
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
    // The dialog holds a plain pointer to the report. Being declared later, it is destroyed first,
    // so the pointer does not outlive the report on a cancel.
    setup.Report = report.get();
    if (ui::execModal(&setup) != ui::mrOk) return nullptr;
    report->SetData(m_module.get());
    report->SetArchivePrint(setup.cbArhiiviRtykk->isChecked());
    // Without its own records the report prints the entry under the cursor.
    if (setup.TrykiIndex() == 1) report->QuickRep1->DataSet = nullptr;
    // An archive copy stretches the explanations whether or not their own box is ticked.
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

// Closes the query before committing the transaction it reads in, then reopens it in a new one.
// Should Open throw, the transaction stays active and the next Refresh commits it before starting
// another.
void TfmPaevaraamat::Refresh()
{
    if (!m_module) return;
    TMyHourGlass wait;
    TdmPaevaraamat &dm = *m_module;
    if (dm.quPaevaraamat.Active()) dm.quPaevaraamat.Close();
    if (dm.trAruTrans.Active()) dm.trAruTrans.Commit();
    dm.trAruTrans.StartTransaction();
    dm.quPaevaraamat.Open();
    m_model->setDataSet(&dm.quPaevaraamat);
}

void TfmPaevaraamat::FormClose()
{
    TfmMDIBaas::FormClose();
    // Frees the module at close already, without waiting for the window's deletion; the
    // destructor's own call then has nothing left to do.
    forgetModule();
}
