/*
 * Builds the window where the open company's formulas of the report rows are edited, with the
 * report types in the upper grid and the mapping rows of the chosen type below. It keeps no data
 * itself: both grids show queries of the shared data module, drops and the delete action call that
 * module, and the buttons save or discard there before closing the frame. Any other close passes
 * FormCloseQuery, which asks about unsaved changes, and FormClose, which rolls back a transaction
 * still open.
 */
#include "common/statements/fimappingwin.h"

#include "common/exchange/dragdrop.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/language.h"
#include "common/statements/fimapping.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// The QPointer turns null by itself when the window is destroyed, so Instance needs no cleanup in
// the destructor.
QPointer<TfmFI_AruFirEdit> g_window;

} // namespace

// --- the window ---------------------------------------------------------------

TfmFI_AruFirEdit *TfmFI_AruFirEdit::Instance()
{
    return g_window;
}

TfmFI_AruFirEdit::TfmFI_AruFirEdit(QWidget *parent)
    : TfmMDIBaas(parent)
{
    setObjectName(QStringLiteral("fmFI_AruFirEdit"));
    setWindowTitle(QStringLiteral("FI aruandesummade mappingud"));
    setAttribute(Qt::WA_DeleteOnClose);
    g_window = this;

    auto grid = [this](const char *name) {
        auto *g = new TDataSetGrid(this);
        g->setObjectName(QLatin1String(name));
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    DBGrid2 = grid("DBGrid2");
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    ClientLayout()->addWidget(DBGrid2, 1);
    lbAruandesummad = new QLabel(QStringLiteral("  Aruandesummad:"), this);
    lbAruandesummad->setObjectName(QStringLiteral("lbAruandesummad"));
    ClientLayout()->addWidget(lbAruandesummad);
    FI_AruMainFirMuutGrid = grid("FI_AruMainFirMuutGrid");
    ClientLayout()->addWidget(FI_AruMainFirMuutGrid, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btSalvesta = new QPushButton(QStringLiteral("&Salvesta"), this);
    btSalvesta->setObjectName(QStringLiteral("btSalvesta"));
    btCancel = new QPushButton(QStringLiteral("Jä&ta"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btSalvesta);
    buttons->addWidget(btCancel);
    ClientLayout()->addLayout(buttons);
    connect(btSalvesta, &QPushButton::clicked, this, [this] { guarded([this] { btSalvestaClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, [this] { guarded([this] { btCancelClick(); }); });

    // Removing a company formula shows the row's general formula again.
    auto *remove = new QAction(QStringLiteral("Kustuta firma valem"), FI_AruMainFirMuutGrid);
    remove->setObjectName(QStringLiteral("mnuKustuta"));
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Ctrl+Delete acts only while the focus is in the mapping grid or one of its children, not in
    // the types grid.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FI_AruMainFirMuutGrid->addAction(remove);
    FI_AruMainFirMuutGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(remove, &QAction::triggered, this, [this] { guarded([this] { m_dm->DeleteMapping(); }); });

    // A module left from earlier use is closed and opened again, so that the rows are read for the
    // company open now.
    m_dm = dmFI_Aru_Yld;
    if (m_dm)
        m_dm->CloseTypes();
    else
        m_dm = &FI_Aru_Yld();
    m_dm->OpenTypes();
    m_typesModel = new db::DataSetModel(&m_dm->quFI_AruTyyp, this);
    DBGrid2->setModel(m_typesModel);
    m_mappingModel = new db::DataSetModel(&m_dm->quFI_AruMainFirMuut, this);
    FI_AruMainFirMuutGrid->setModel(m_mappingModel);
    // The selection model exists only after setModel; setting another model later would replace it
    // and lose this connection.
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            // The grid row serves as the record number unchanged; an invalid index, when no row is
            // current, leaves the type as it is.
            if (current.isValid()) guarded([&] { m_dm->quFI_AruTyyp.setRecNo(current.row()); });
        });

    tdtFI_AruMainFirMuutGrid = new TDBGridTextDropTarget(this);
    tdtFI_AruMainFirMuutGrid->setObjectName(QStringLiteral("tdtFI_AruMainFirMuutGrid"));
    tdtFI_AruMainFirMuutGrid->OnDragOver = [this](QWidget *, int, int, TShiftState, db::Field *field,
                                               bool &accept) { accept = m_dm->IsMappingDropField(field); };
    tdtFI_AruMainFirMuutGrid->OnDrop
        = [this](QWidget *sender, int, int, TShiftState, db::Field *field, const QString &text) {
              guarded([&] { m_dm->HandleDropTxtLink(sender, field, text); });
          };
    tdtFI_AruMainFirMuutGrid->SetDropTarget(FI_AruMainFirMuutGrid);
}

TfmFI_AruFirEdit::~TfmFI_AruFirEdit()
{
    // The models are children of the window and are deleted only after this body, so they let go
    // of the module's queries here.
    m_typesModel->setDataSet(nullptr);
    m_mappingModel->setDataSet(nullptr);
}

void TfmFI_AruFirEdit::btSalvestaClick()
{
    // An error from Save leaves before the flag is set and the frame closed, so the window stays
    // open.
    m_dm->Save();
    m_closingByButton = true;
    FrameWindow()->close();
}

void TfmFI_AruFirEdit::btCancelClick()
{
    m_dm->Discard();
    m_closingByButton = true;
    FrameWindow()->close();
}

bool TfmFI_AruFirEdit::FormCloseQuery()
{
    if (m_closingByButton) return true;
    // The post comes before the test of Modified because it is the post that sets it; an edit
    // still pending in the grid would otherwise go unasked.
    if (db::IsEditing(&m_dm->quFI_AruMainFirMuut)) m_dm->quFI_AruMainFirMuut.Post();
    if (!m_dm->Modified) return true;
    switch (ui::messageBox(ui::mtConfirmation, Caption(),
        _(QStringLiteral("Andmeid on muudetud!\r\nKas salvestada ?")), ui::mbYes | ui::mbNo | ui::mbCancel)) {
    case ui::mrYes:
        m_dm->Save();
        return true;
    case ui::mrNo:
        m_dm->Discard();
        return true;
    // Cancel keeps the window open, with the changes neither saved nor rolled back.
    default:
        return false;
    }
}

void TfmFI_AruFirEdit::FormClose()
{
    m_closingByButton = false;
    // Covers a close without changes, where no button or question has ended the transaction.
    if (m_dm->trFI_Aru.InTransaction()) m_dm->Discard();
    TfmMDIBaas::FormClose();
}
