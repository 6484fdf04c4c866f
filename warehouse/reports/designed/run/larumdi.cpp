/*
 * Shows a designed report's run as a parameter list above a stack of level grids, and turns the
 * same run into a printout or a text export. The run plugs itself in through OnClose, FillPrint
 * and RunRecord, so the window calls it without knowing its type. Grids are made on demand and
 * found again by object name, which makes the names part of the logic. FinishLayout must follow
 * once all grids are there, as it shares out the height between them.
 */
#include "warehouse/reports/designed/run/larumdi.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/printconfirm.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "platform/ui/uiservice.h"
#include "warehouse/reports/designed/laduprintbase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

// --- the print setup -----------------------------------------------------------

TfmLAruPrintSetup::TfmLAruPrintSetup(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmLAruPrintSetup"));
    setWindowTitle(QStringLiteral("Printimise seaded"));
    SetDesktopFont(this);
    // Only OK may answer the Enter key, so the other buttons lose the auto-default that Qt gives
    // push buttons in a dialog.
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btOK = button("btOK", QStringLiteral("&OK"));
    btOK->setDefault(true);
    btCancel = button("btCancel", QStringLiteral("&Loobu"));
    btPrinter = button("btPrinter", QStringLiteral("&Printer"));
    auto *buttons = new QHBoxLayout(this);
    buttons->addWidget(btPrinter);
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPrinter, &QPushButton::clicked, this, [this] {
        // Exceptions are shown here because they must not travel through Qt's event loop.
        try {
            btPrinterClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
}

report::Report *TfmLAruPrintSetup::GetQuickRep() const
{
    return Layout ? Layout->QuickRep1 : nullptr;
}

void TfmLAruPrintSetup::btPrinterClick()
{
    if (report::Report *rep = GetQuickRep()) ReportPrinterSetup(this, rep->PrinterSettings);
}

// --- the result window -----------------------------------------------------------

TfmLAruMDI::TfmLAruMDI(QWidget *owner, DocumentOpener opener)
    : TfmMDIBaas(owner)
    , OpenDocument(std::move(opener))
{
    setObjectName(QStringLiteral("fmLAruMDI"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The base class is named explicitly: a plain FormClose() would reach the override below,
    // which calls OnClose again without end.
    OnClose = [this] { TfmMDIBaas::FormClose(); };

    pnLevels = new QSplitter(Qt::Vertical, this);
    pnLevels->setObjectName(QStringLiteral("pnLevels"));
    // Dragging a level out of sight would hide its rows without a trace.
    pnLevels->setChildrenCollapsible(false);
    pnLevels->setHandleWidth(3);
    lbAruParams = new QListWidget(pnLevels);
    lbAruParams->setObjectName(QStringLiteral("lbAruParams"));
    lbAruParams->setFlow(QListView::TopToBottom);
    lbAruParams->setWrapping(true);
    lbAruParams->setResizeMode(QListView::Adjust);
    lbAruParams->setSelectionMode(QAbstractItemView::NoSelection);
    pnLevels->addWidget(lbAruParams);
    DBGrid1 = makeGrid(QStringLiteral("DBGrid1"));
    pnLevels->addWidget(DBGrid1);
    // Handle 1 is the one between the parameter list and the first grid; Qt keeps handle 0 hidden.
    pnLevels->handle(1)->setObjectName(QStringLiteral("Splitter1"));
    pnLevels->setStretchFactor(0, 0);
    pnLevels->setStretchFactor(1, 1);
    ClientLayout()->addWidget(pnLevels, 1);
}

TfmLAruMDI::~TfmLAruMDI()
{
    // The grids let go of the level queries before the run frees them.
    for (int i = 0; i < LevelCount(); ++i)
        if (auto *model = qobject_cast<db::DataSetModel *>(LevelGrid(i)->model())) model->setDataSet(nullptr);
    RunRecord.reset();
}

QTableView *TfmLAruMDI::makeGrid(const QString &name)
{
    // The model starts without a dataset and belongs to the window, so the grid stays empty until
    // the run binds a level query.
    auto *model = new db::DataSetModel(nullptr, this);
    QTableView *grid = MakeDataSetGrid(pnLevels, name.toLatin1().constData(), model);
    QFont title = grid->horizontalHeader()->font();
    title.setFamily(QStringLiteral("Tahoma"));
    grid->horizontalHeader()->setFont(title);
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->setAlternatingRowColors(false);
    grid->setShowGrid(true);
    return grid;
}

QTableView *TfmLAruMDI::AddLevelGrid(int level)
{
    if (level < 0 || level >= MaxLevels) return nullptr;
    if (level == 0) return DBGrid1;
    // Asking twice for a level returns the grid already there, so no second splitter part appears.
    // Level 3, for example, gets DBGrid4 and the handle Split4.
    if (QTableView *grid = LevelGrid(level)) return grid;
    QTableView *grid = makeGrid(QStringLiteral("DBGrid") + QString::number(level + 1));
    pnLevels->addWidget(grid);
    pnLevels->handle(pnLevels->indexOf(grid))
        ->setObjectName(QStringLiteral("Split") + QString::number(level + 1));
    return grid;
}

QTableView *TfmLAruMDI::LevelGrid(int level) const
{
    if (level < 0 || level >= MaxLevels) return nullptr;
    // The lookup goes by object name, with numbers one above the level: level 0 is DBGrid1.
    // Renaming a grid would make its level vanish for counting, export and refresh.
    return findChild<QTableView *>(QStringLiteral("DBGrid") + QString::number(level + 1));
}

int TfmLAruMDI::LevelCount() const
{
    // Counting stops at the first gap: with grids for levels 0, 1 and 3 the result is 2.
    int n = 0;
    while (n < MaxLevels && LevelGrid(n))
        ++n;
    return n;
}

void TfmLAruMDI::OpensDocuments(int level)
{
    QTableView *grid = LevelGrid(level);
    if (!grid) return;
    // Each call adds another connection, so call this once per level, after its grid has been
    // made.
    connect(grid, &QTableView::doubleClicked, this, [this, grid] { guarded([&] { GridDblClick(grid); }); });
}

void TfmLAruMDI::FinishLayout()
{
    const int count = LevelCount();
    // The list gets the height of three rows plus 8 pixels, so it needs at least one line by now;
    // ShowInWindow's currency line sees to that.
    QList<int> sizes { lbAruParams->sizeHintForRow(0) * 3 + 8 };
    for (int i = 0; i < count; ++i) {
        // Part 0 of the splitter is the parameter list, hence i + 1. With three grids the sizes
        // are 150, 150 and 10000; Qt scales them to the height there is, which leaves nearly all
        // of it to the last grid.
        pnLevels->setStretchFactor(i + 1, i + 1 == count ? 1 : 0);
        sizes << (i + 1 == count ? 10000 : 150);
    }
    pnLevels->setSizes(sizes);
}

void TfmLAruMDI::GridDblClick(QTableView *grid)
{
    if (!OpenDocument || !grid) return;
    db::DataSet *ds = DataSetOfGrid(grid);
    // An inactive or empty dataset has no current row to read a document number from.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const db::Field *kood = ds->FindField(QStringLiteral("KOOD"));
    if (!kood || kood->IsNull()) return;
    OpenDocument(kood->AsInteger());
}

std::unique_ptr<TfmBaasQReport> TfmLAruMDI::CreateReport()
{
    // The layout is declared before the dialog so that it is destroyed after it, as the dialog
    // holds a plain pointer to it.
    std::unique_ptr<TfmLBaasQReport> layout;
    std::unique_ptr<TfmLAruPrintSetup> dialog;
    try {
        layout = std::make_unique<TfmLBaasQReport>();
        dialog = std::make_unique<TfmLAruPrintSetup>();
        dialog->Layout = layout.get();
        // The dialog runs before the bands are built, so FillPrint finds the printer settings
        // already chosen. Cancel returns no report.
        if (ui::execModal(dialog.get()) != ui::mrOk) return nullptr;
        if (FillPrint) FillPrint(*layout);
    } catch (...) {
        // A layout that cannot be built is no report; the user has seen the
        // dialog and simply gets nothing.
        return nullptr;
    }
    return layout;
}

bool TfmLAruMDI::PrepareExport(TBaasTxtExport &exporter)
{
    // The innermost level is handed over first and the outermost last; levels without a grid are
    // skipped.
    for (int level = MaxLevels - 1; level >= 0; --level)
        if (QTableView *grid = LevelGrid(level)) exporter.AddGrid(grid, LevelTitles[size_t(level)]);
    return true;
}

void TfmLAruMDI::Refresh()
{
    TMyHourGlassSQL wait;
    // The level queries of a run share one transaction, so committing it through the first grid's
    // query ends it for all of them.
    auto *first = dynamic_cast<db::Query *>(DataSetOfGrid(DBGrid1));
    if (first && first->transaction() && first->transaction()->InTransaction())
        first->transaction()->Commit();
    // The levels are opened again from the outermost in, so a master has its rows before its
    // details.
    for (int level = 0; level < MaxLevels; ++level)
        if (QTableView *grid = LevelGrid(level))
            if (db::DataSet *ds = DataSetOfGrid(grid)) ds->Open();
}

void TfmLAruMDI::FormClose()
{
    // Closing goes through the replaceable OnClose, which lets a run do its own cleanup when the
    // window closes.
    if (OnClose) OnClose();
}
