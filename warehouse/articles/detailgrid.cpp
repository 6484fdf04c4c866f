/*
 * Puts a grid with add, delete, save and cancel buttons over a dataset owned by someone else. The
 * grid's current row and the dataset's record follow each other: selection changes call setRecNo,
 * while dataset moves go through followDataSet, with m_syncing marking grid moves that must not be
 * sent back. The owner adapts the panel through hooks: OnInsert replaces adding, OnEditButton
 * answers a double click or Ctrl+Enter, and OnStyleRow alters how rows are painted.
 */
#include "warehouse/articles/detailgrid.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/language.h"
#include "common/shell/picklist.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace warehouse
{

namespace
{

// A button's work: a silent abandon says nothing, any other error is shown.
void guardedRun(const std::function<void()> &work)
{
    try {
        work();
    } catch (const db::Abort &) {
    } catch (...) {
        ui::showCurrentException();
    }
}

// Lets the owner of the grid style whole rows.
class TRowStyler : public TPickListDelegate
{
public:
    TRowStyler(TDetailGrid *grid)
        : TPickListDelegate(grid)
        , m_grid(grid)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base fills the option first, so what OnStyleRow sets has the last word.
        TPickListDelegate::initStyleOption(option, index);
        db::DataSet *ds = m_grid->DataSet();
        // The row is compared with the record count so that the hook is never asked about a row
        // the dataset does not have.
        if (m_grid->OnStyleRow && ds->Active() && index.row() < ds->RecordCount())
            m_grid->OnStyleRow(*option, index.row());
    }

private:
    TDetailGrid *m_grid;
};

} // namespace

// The dataset is only borrowed and must outlive the panel, whose destructor still calls it. The
// name goes to the grid, and the panel gets it with a suffix: "grDocs" gives "grDocsPanel".
TDetailGrid::TDetailGrid(QWidget *parent, db::DataSet *dataSet, const QString &name)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
    setObjectName(name + QStringLiteral("Panel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *objectName, const char *caption, const char *hint) {
        auto *b = new QPushButton(_(QString::fromUtf8(caption)), this);
        b->setObjectName(QLatin1String(objectName));
        b->setToolTip(_(QString::fromUtf8(hint)));
        buttons->addWidget(b);
        return b;
    };
    btLisa = button("btLisa", "Lisa", "Lisa rida");
    btKustuta = button("btKustuta", "Kustuta", "Kustuta rida");
    btSalvesta = button("btSalvesta", "Salvesta", "Salvesta rida");
    btTyhista = button("btTyhista", "Tühista", "Tühista muudatused");
    buttons->addStretch();
    layout->addLayout(buttons);

    Grid = new TDataSetGrid(this);
    Grid->setObjectName(name);
    Model = new db::DataSetModel(dataSet, Grid);
    Grid->setModel(Model);
    Grid->setItemDelegate(new TRowStyler(this));
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    // Needed for Ctrl+Enter, which eventFilter has to see before the grid handles the key.
    Grid->installEventFilter(this);
    layout->addWidget(Grid, 1);

    connect(btLisa, &QPushButton::clicked, this, [this] { guardedRun([this] { Insert(); }); });
    connect(btKustuta, &QPushButton::clicked, this, [this] {
        guardedRun([this] {
            // The Editing test lets the button work on a first row still being added, even when
            // the dataset counts as empty.
            if (m_dataSet->Active() && (!m_dataSet->IsEmpty() || m_dataSet->Editing())) m_dataSet->Delete();
        });
    });
    connect(btSalvesta, &QPushButton::clicked, this, [this] {
        guardedRun([this] {
            if (m_dataSet->Editing()) m_dataSet->Post();
        });
    });
    connect(btTyhista, &QPushButton::clicked, this, [this] {
        guardedRun([this] {
            if (m_dataSet->Editing()) m_dataSet->Cancel();
        });
    });
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            // A change made by followDataSet or FocusField arrives here too; m_syncing stops it
            // from moving the dataset again.
            if (m_syncing || !current.isValid() || !m_dataSet->Active()) return;
            if (current.row() == m_dataSet->RecNo()) return;
            guardedRun([&] { m_dataSet->setRecNo(current.row()); });
        });
    connect(Grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!OnEditButton) return;
        if (db::Field *f = Model->fieldOfColumn(index.column()))
            guardedRun([&] { OnEditButton(f->FieldName()); });
    });
    connect(Model, &db::DataSetModel::currentRowMoved, this, [this] { followDataSet(); });
    // One move may be reported both by the model and by this observer. That does no harm, as
    // followDataSet returns when the grid is already on the row.
    m_observer = dataSet->addObserver([this](db::DataEvent e, int) {
        if (e == db::DataEvent::Scrolled || e == db::DataEvent::Opened || e == db::DataEvent::Reset)
            followDataSet();
    });
}

TDetailGrid::~TDetailGrid()
{
    m_dataSet->removeObserver(m_observer);
}

void TDetailGrid::Insert()
{
    // The hook takes over completely: opening the dataset, appending and setting the focus are
    // then its own business.
    if (OnInsert) {
        OnInsert();
        return;
    }
    if (!m_dataSet->Active()) m_dataSet->Open();
    m_dataSet->Append();
    Grid->setFocus();
}

// Goes to the first column showing the field, on the dataset's current row. A field without a
// column changes nothing, not even the focus.
void TDetailGrid::FocusField(const QString &field)
{
    for (int c = 0; c < Model->columnCount(); ++c) {
        db::Field *f = Model->fieldOfColumn(c);
        if (!f || f->FieldName() != field) continue;
        // With no current record RecNo may be negative; row 0 is used then.
        const int row = std::max(0, m_dataSet->RecNo());
        m_syncing = true;
        Grid->setCurrentIndex(Model->index(row, c));
        m_syncing = false;
        Grid->setFocus();
        return;
    }
}

// Switches typing and the row buttons only. OnEditButton is still called by a double click or
// Ctrl+Enter, so the owner's hook has to allow for a read-only grid.
void TDetailGrid::SetReadOnly(bool readOnly)
{
    for (QPushButton *b : { btLisa, btKustuta, btSalvesta, btTyhista })
        b->setVisible(!readOnly);
    Grid->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                | QAbstractItemView::AnyKeyPressed);
}

bool TDetailGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid && event->type() == QEvent::KeyPress && OnEditButton) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers().testFlag(Qt::ControlModifier)) {
            if (db::Field *f = Model->fieldOfColumn(Grid->currentIndex().column()))
                guardedRun([&] { OnEditButton(f->FieldName()); });
            // The key is consumed even if the column has no field, so the grid never acts on
            // Ctrl+Enter while the hook is set. Plain Enter passes through.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDetailGrid::followDataSet()
{
    if (!m_dataSet->Active() || m_dataSet->RecNo() < 0) return;
    const int row = m_dataSet->RecNo();
    // Returning here keeps the current column and avoids a needless selection change.
    if (Grid->currentIndex().row() == row) return;
    m_syncing = true;
    // Only the row changes: from row 2, column 3, a dataset at record 5 leads to row 5, column 3.
    // With no current cell the column is -1, and 0 is taken.
    Grid->setCurrentIndex(Model->index(row, std::max(0, Grid->currentIndex().column())));
    m_syncing = false;
}

} // namespace warehouse
