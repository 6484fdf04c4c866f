/*
 * Shows a dimension report on screen and feeds its printing and export, all from one data module
 * that the window owns. SetData comes first: it hooks the four grids to the module's queries, and
 * without a module the other methods do nothing or return an empty result. ShowFilters and
 * ShowAruanne then copy the filter texts and totals into labels; SetData calls neither. Picking a
 * grid row moves the dataset behind it, which the grids below follow. FormClose gives the module
 * up, after which the window is unbound again.
 */
#include "common/ledger/dimreportwindow.h"

#include "common/desktop/entrysearch.h"
#include "common/ledger/dimreport.h"
#include "common/ledger/dimreportprint.h"
#include "common/ledger/generalledger.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/language.h"
#include "common/shell/lihtarubaas.h"
#include "common/shell/reportlabels.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

QLabel *headerLabel(QWidget *owner, const char *name)
{
    auto *label = new QLabel(owner);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLabel *amountLabel(QWidget *owner, const char *name)
{
    auto *label = headerLabel(owner, name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

QString amountText(double value)
{
    return db::formatFloat(QStringLiteral("#,##0.00"), value);
}

} // namespace

TfmKMAruanne::TfmKMAruanne(QWidget *owner)
    : TfmMDIBaas(owner)
{
    setObjectName(QStringLiteral("fmKMAruanne"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(50);
    auto *header = new QGridLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->setVerticalSpacing(0);
    // Each inner list is one row of the header grid and pairs the member to fill with its object
    // name. The position in the list is the cell, so lbRiik, fourth in the first list, lands in
    // row 0, column 3.
    const std::vector<std::vector<std::pair<QLabel **, const char *>>> rows = {
        { { &lbKuupaev, "lbKuupaev" }, { &lbAllkontod, "lbAllkontod" }, { &lbValuuta, "lbValuuta" },
            { &lbRiik, "lbRiik" }, { &lblRRmtpFilt, "lblRRmtpFilt" } },
        { { &lbKontod, "lbKontod" }, { &lbProjekt, "lbProjekt" }, { &lbLeping, "lbLeping" },
            { &lbKMKood, "lbKMKood" }, { &lbPVKlass, "lbPVKlass" } },
        { { &lbEsitusVal, "lbEsitusVal" }, { &lbRahavood, "lbRahavood" },
            { &lbOkklObklTaklEMTAKFilt, "lbOkklObklTaklEMTAKFilt" } },
    };
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c) {
            const auto &[slot, name] = rows[size_t(r)][size_t(c)];
            *slot = headerLabel(Panel1, name);
            header->addWidget(*slot, r, c);
        }

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // makeGrid appends to the splitter, so the order of these calls is the order on screen, and
    // the four sizes set below are matched to the grids by it.
    grAruPais = makeGrid("grAruPais", dsAruPais);
    grKontod = makeGrid("grKontod", dsKontod);
    grValuutad = makeGrid("grValuutad", dsValuutad);
    grRead = makeGrid("grRead", dsKandeRead);
    // Stretch 0 keeps the three upper grids at their height when the window grows; the entry rows
    // take the extra space.
    for (QTableView *grid : { grAruPais, grKontod, grValuutad })
        Splitter1->setStretchFactor(Splitter1->indexOf(grid), 0);
    Splitter1->setStretchFactor(Splitter1->indexOf(grRead), 1);
    Splitter1->setSizes({ 120, 120, 120, 300 });

    // The totals stand under the head rows' columns of the balances they sum.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // The head grid sits directly on a dataset model, so the column lookup is passed in as a
    // function. It runs at every relayout and thus follows whatever dataset is bound then; -1 for
    // a field that is absent hides its total.
    auto *totals = new ledger::TColumnTotals(Panel2, grAruPais, [this](const QString &field) {
        for (int column = 0; column < dsAruPais->columnCount(); ++column)
            if (db::Field *f = dsAruPais->fieldOfColumn(column))
                if (f->FieldName().compare(field, Qt::CaseInsensitive) == 0) return column;
        return -1;
    });
    const char *captions[] = { "Kõik kokku:", "Kokku pluss - saldod:", "Kokku miinus - saldod:" };
    for (int r = 0; r < 3; ++r)
        totals->AddCaption(new QLabel(_(QString::fromUtf8(captions[r])), Panel2), r);
    // The row numbers match the captions above: 0 net, 1 plus, 2 minus. Cells naming the same
    // field stand under the same column, and D_SUM and K_SUM appear on the net row alone.
    const struct {
        QLabel **slot;
        const char *name;
        int row;
        const char *field;
    } cells[] = { { &lbASKokku, "lbASKokku", 0, "A_SALDO" }, { &lbDSum, "lbDSum", 0, "D_SUM" },
        { &lbKSum, "lbKSum", 0, "K_SUM" }, { &lbPSKokku, "lbPSKokku", 0, "P_SALDO" },
        { &lbLSKokku, "lbLSKokku", 0, "L_SALDO" }, { &lbASPluss, "lbASPluss", 1, "A_SALDO" },
        { &lbPSPluss, "lbPSPluss", 1, "P_SALDO" }, { &lbLSPluss, "lbLSPluss", 1, "L_SALDO" },
        { &lbASMiinus, "lbASMiinus", 2, "A_SALDO" }, { &lbPSMiinus, "lbPSMiinus", 2, "P_SALDO" },
        { &lbLSMiinus, "lbLSMiinus", 2, "L_SALDO" } };
    for (const auto &cell : cells) {
        *cell.slot = amountLabel(Panel2, cell.name);
        totals->AddTotal(*cell.slot, QLatin1String(cell.field), cell.row);
    }
    connect(grRead, &QTableView::doubleClicked, this, [this] { guarded([this] { grReadDblClick(); }); });

    // The totals are placed above the grids although they are built after them: TColumnTotals
    // needs grAruPais to exist first.
    ClientLayout()->addWidget(Panel1);
    ClientLayout()->addWidget(Panel2);
    ClientLayout()->addWidget(Splitter1, 1);

    Avakanne1 = new QAction(_(QStringLiteral("Ava kanne")), this);
    Avakanne1->setObjectName(QStringLiteral("Avakanne1"));
    Avakanne1->setShortcut(QKeySequence(Qt::Key_F3));
    // With this context the key works while the focus is in a widget that carries the action or in
    // one of its children. The action is therefore added to the window as well as to the menu.
    Avakanne1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Dokument1->addAction(Avakanne1);
    addAction(Avakanne1);
    connect(Avakanne1, &QAction::triggered, this, [this] { guarded([this] { grReadDblClick(); }); });
}

// m_data is destroyed as soon as this body ends, while the models, as child objects, live on until
// the base destructor. They must let go of the module's queries before that.
TfmKMAruanne::~TfmKMAruanne()
{
    for (db::DataSetModel *model : { dsAruPais, dsKontod, dsValuutad, dsKandeRead })
        model->setDataSet(nullptr);
}

// Creates a grid with its own empty model and stores the model in the caller's member. The member
// is assigned before the connect because the lambda copies the pointer, and the connect follows
// setModel because that call creates the selection model.
QTableView *TfmKMAruanne::makeGrid(const char *name, db::DataSetModel *&model)
{
    auto *grid = new TDataSetGrid(Splitter1);
    grid->setObjectName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont titles = grid->horizontalHeader()->font();
    titles.setFamily(QStringLiteral("Tahoma"));
    grid->horizontalHeader()->setFont(titles);
    grid->setMinimumHeight(40);
    model = new db::DataSetModel(nullptr, this);
    grid->setModel(model);
    Splitter1->addWidget(grid);
    // The row the user picks is the dataset's current row: the grids below
    // follow it.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this, model](const QModelIndex &index) {
            // Grid rows and RecNo are compared directly, so row 3 is record 3. An invalid index or
            // a row that is already current moves nothing.
            db::DataSet *ds = model->dataSet();
            if (ds && ds->Active() && index.isValid() && index.row() != ds->RecNo())
                guarded([ds, index] { ds->setRecNo(index.row()); });
        });
    return grid;
}

// Passing null frees the current module. The early return matters for ownership too: resetting the
// pointer to the module it already holds would delete the module in use.
void TfmKMAruanne::SetData(TdmKMAruanne *data)
{
    if (data == m_data.get()) return;
    // The models are detached before the reset, which deletes the old module together with the
    // queries they show.
    for (db::DataSetModel *model : { dsAruPais, dsKontod, dsValuutad, dsKandeRead })
        model->setDataSet(nullptr);
    m_data.reset(data);
    if (!data) return;
    setWindowTitle(data->ReportCaption);
    dsAruPais->setDataSet(data->quAruPais.get());
    if (data->KontodEraldi)
        dsKontod->setDataSet(data->quKontod.get());
    else
        grKontod->setVisible(false);
    if (data->ValEraldi) {
        dsValuutad->setDataSet(data->quValuutad.get());
    } else {
        grValuutad->setVisible(false);
        // Without a currency breakdown the entry rows drop SALDO_VAL too, before their grid gets
        // the query. A query without that field is left as it is.
        if (db::Field *f = data->quKandeRead->FindField(QStringLiteral("SALDO_VAL"))) f->Visible = false;
    }
    dsKandeRead->setDataSet(data->quKandeRead.get());
}

void TfmKMAruanne::ShowFilters()
{
    if (!m_data) return;
    const TKMAruFilterTexts t = m_data->FilterTexts();
    lbEsitusVal->setText(t.EsitusVal);
    lbKuupaev->setText(t.Kuupaev);
    lbKontod->setText(t.Kontod);
    lbAllkontod->setText(t.Allkontod);
    lbProjekt->setText(t.Projekt);
    lbLeping->setText(t.Leping);
    lbRahavood->setText(t.Rahavood);
    lbValuuta->setText(t.Valuuta);
    lbKMKood->setText(t.KMKood);
    lbRiik->setText(t.Riik);
    lbPVKlass->setText(t.PVKlass);
    m_data->OkklObklTaklEMTAKFiltText = t.OkklObklTaklEMTAK;
    m_data->RRmtpFiltText = t.RRmtp;
    lbOkklObklTaklEMTAKFilt->setText(m_data->OkklObklTaklEMTAKFiltText);
    lblRRmtpFilt->setText(m_data->RRmtpFiltText);
}

// The nets are worked out here, not in the module: the minus sum is subtracted, so a plus of 500
// and a minus of 120 show a net of 380. D_SUM and K_SUM are shown as the module holds them.
void TfmKMAruanne::ShowAruanne()
{
    if (!m_data) return;
    const TdmKMAruanne &d = *m_data;
    lbASKokku->setText(amountText(d.ASPluss - d.ASMiinus));
    lbASPluss->setText(amountText(d.ASPluss));
    lbASMiinus->setText(amountText(d.ASMiinus));
    lbDSum->setText(amountText(d.DSum));
    lbKSum->setText(amountText(d.KSum));
    lbPSKokku->setText(amountText(d.PSPluss - d.PSMiinus));
    lbPSPluss->setText(amountText(d.PSPluss));
    lbPSMiinus->setText(amountText(d.PSMiinus));
    lbLSKokku->setText(amountText(d.LSPluss - d.LSMiinus));
    lbLSPluss->setText(amountText(d.LSPluss));
    lbLSMiinus->setText(amountText(d.LSMiinus));
}

// Opens something only for a row with REA_TYYP 1 and a nonzero HEAD_ID. A closed or empty dataset,
// or one lacking either field, is passed over silently.
void TfmKMAruanne::OpenCurrentEntry()
{
    db::DataSet *rows = dsKandeRead->dataSet();
    if (!rows || !rows->Active() || rows->IsEmpty()) return;
    const db::Field *head = rows->FindField(QStringLiteral("HEAD_ID"));
    const db::Field *kind = rows->FindField(QStringLiteral("REA_TYYP"));
    if (!head || !kind || kind->AsInteger() != 1 || head->AsInteger() == 0) return;
    desktop::OpenEntryVersion(head->AsInteger());
}

void TfmKMAruanne::grReadDblClick()
{
    OpenCurrentEntry();
}

// Returns null without a module, on a cancelled dialog and on an exception. The report is created
// before the dialog, which needs it as setup.Report. It only borrows the module, so it must not be
// used after the window has freed it.
std::unique_ptr<TfmBaasQReport> TfmKMAruanne::CreateReport()
{
    if (!m_data) return nullptr;
    try {
        auto report = std::make_unique<TqrKMAruanne>();
        TfmPaevarPrint setup;
        setup.Report = report.get();
        if (ui::execModal(&setup) != ui::mrOk) return nullptr;
        report->SetData(m_data.get());
        report->SetArchivePrint(setup.cbArhiiviRtykk->isChecked());
        // "Valitud": only the head row under the cursor, with its details.
        if (setup.TrykiIndex() == 1) report->QuickRep1->DataSet = nullptr;
        // Read after SetArchivePrint, since ArchivePrint takes part in the choice: the compact
        // layout stretches the explanations even with the dialog's own box unticked.
        report->SetStretchExplanations(report->ArchivePrint || setup.cbSelgitusMitmelReal->isChecked());
        return report;
    } catch (...) {
        // The print commands take no report as nothing to print.
        return nullptr;
    }
}

// The grids are added from the bottom of the window upwards, entry rows first and head rows last.
// A breakdown the report doesn't have is left out, and without a module nothing is added.
bool TfmKMAruanne::PrepareExport(TBaasTxtExport &exporter)
{
    if (!m_data) return true;
    exporter.AddGrid(grRead, _(QStringLiteral("Kanderead")));
    if (m_data->ValEraldi) exporter.AddGrid(grValuutad, _(QStringLiteral("Valuutad")));
    if (m_data->KontodEraldi) exporter.AddGrid(grKontod, _(QStringLiteral("Kontod")));
    exporter.AddGrid(grAruPais, m_data->ExportTitle);
    return true;
}

// The totals are copied again because the labels hold plain text and don't follow the module. The
// filter lines stay as they were.
void TfmKMAruanne::Refresh()
{
    if (!m_data) return;
    m_data->Refresh();
    ShowAruanne();
}

// SetData(nullptr) detaches the grids and deletes the module, so later calls on the window find no
// module and return.
void TfmKMAruanne::FormClose()
{
    TfmMDIBaas::FormClose();
    SetData(nullptr);
}
