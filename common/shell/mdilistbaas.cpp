/*
 * Builds a list window, with filter row, grid and button row, around one master dataset.
 * SetMasterDataSet ties that dataset to the grid's model and observes it, so that its events come
 * back as a fresh calculation of the button states. Clicks and keys pass through guarded() to the
 * handlers; adding and changing first offer the work to OpenDocument and edit in the grid if it
 * declines, while searching goes through ApplyFilter. Closing asks what to do with edits still
 * open in the master or the other data sources.
 */
#include "common/shell/mdilistbaas.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/listbaas.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

TfmMDIListBaas::TfmMDIListBaas(QWidget *parent)
    : TfmMDIBaas(parent)
{
    setObjectName(QStringLiteral("fmMDIListBaas"));
    setWindowTitle(QStringLiteral("fmMDIListBaas"));
    // An accepted close deletes the window, so a pointer kept elsewhere is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto connectButton = [this](QPushButton *b, void (TfmMDIListBaas::*handler)()) {
        connect(b, &QPushButton::clicked, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };

    panFilter = new QWidget(this);
    panFilter->setObjectName(QStringLiteral("panFilter"));
    auto *filterRow = new QHBoxLayout(panFilter);
    filterRow->addStretch();
    btOtsi = new QPushButton(QStringLiteral("Otsi"), panFilter);
    btOtsi->setObjectName(QStringLiteral("btOtsi"));
    btOtsi->setToolTip(QStringLiteral("Kehtesta filtritingimused"));
    filterRow->addWidget(btOtsi);
    connectButton(btOtsi, &TfmMDIListBaas::btOtsiClick);

    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new db::DataSetModel(nullptr, this);
    DBGrid1->setModel(m_model);
    // Both filters are needed: key presses reach the table view itself, mouse presses its
    // viewport.
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { DBGrid1DblClick(); }); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { guarded([this, column] { DBGrid1TitleClick(column); }); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { DBGrid1ColumnMoved(); });
    // A press on a title is a mouse-down on the grid too: a drag ends without
    // a title click, so the next press starts afresh.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionPressed, this, [this] { DBGrid1MouseDown(); });
    // setModel creates the selection model, so this connection has to come after it.
    // SetMasterDataSet later changes the dataset inside m_model and not the model, which keeps the
    // connection valid.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &i) {
            // RecNo counts from 0 like the model's rows. When the dataset already stands on the
            // row it is left alone, so btLisaClick can put the cursor on a newly inserted row
            // without moving the dataset in the middle of the insert.
            if (m_master && m_master->Active() && i.isValid() && i.row() != m_master->RecNo())
                guarded([this, i] { m_master->setRecNo(i.row()); });
        });

    panButtons = new QWidget(this);
    panButtons->setObjectName(QStringLiteral("panButtons"));
    auto *row = new QHBoxLayout(panButtons);
    auto button = [this, row](const char *name, const QString &text) {
        auto *b = new QPushButton(text, panButtons);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    btLisa = button("btLisa", QStringLiteral("&Lisa"));
    btKustuta = button("btKustuta", QStringLiteral("&Kustuta"));
    btMuuda = button("btMuuda", QStringLiteral("&Muuda"));
    dbnavMaster = new QWidget(panButtons);
    dbnavMaster->setObjectName(QStringLiteral("dbnavMaster"));
    auto *nav = new QHBoxLayout(dbnavMaster);
    nav->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char *, void (db::DataSet::*)()> moves[] = { { "|<", &db::DataSet::First },
        { "<", &db::DataSet::Prior }, { ">", &db::DataSet::Next }, { ">|", &db::DataSet::Last } };
    for (const auto &[text, move] : moves) {
        auto *b = new QPushButton(QLatin1String(text), dbnavMaster);
        nav->addWidget(b);
        // The move is copied because the array ends with the constructor. m_master is read at the
        // time of the click, so the buttons follow a dataset that is set or replaced later.
        connect(b, &QPushButton::clicked, this, [this, move = move] {
            guarded([this, move] {
                if (m_master && m_master->Active()) (m_master->*move)();
            });
        });
    }
    row->addWidget(dbnavMaster);
    row->addStretch();
    btSalvesta = button("btSalvesta", QStringLiteral("&Salvesta"));
    // UpdateButtons changes just the enabled state of this button and btCancel; they stay hidden
    // until a window that edits in the grid shows them.
    btSalvesta->setVisible(false);
    btSalvesta->setEnabled(false);
    btCancel = button("btCancel", QStringLiteral("Jä&ta"));
    btCancel->setVisible(false);
    btCancel->setEnabled(false);
    connectButton(btLisa, &TfmMDIListBaas::btLisaClick);
    connectButton(btKustuta, &TfmMDIListBaas::btKustutaClick);
    connectButton(btMuuda, &TfmMDIListBaas::btMuudaClick);
    connectButton(btSalvesta, &TfmMDIListBaas::btSalvestaClick);
    connectButton(btCancel, &TfmMDIListBaas::btCancelClick);

    ClientLayout()->addWidget(panFilter);
    ClientLayout()->addWidget(DBGrid1, 1);
    ClientLayout()->addWidget(panButtons);

    Trki1->setText(QStringLiteral("Nimekirja väljatrükk"));
    Vaata1->setText(QStringLiteral("Nimekirja väljatrüki eelvaade"));
    Ekspordi1->setText(QStringLiteral("Nimekirja eksport"));
    mnuPDF->setTitle(QStringLiteral("Nimekiri PDF"));
    mnuPDF->menuAction()->setVisible(false);
    msepAvaDokBefore = Dokument1->addSeparator();
    msepAvaDokBefore->setObjectName(QStringLiteral("msepAvaDokBefore"));
    msepAvaDokBefore->setVisible(false);
    mnuAvaDokument = Dokument1->addAction(QStringLiteral("Ava dokument"));
    mnuAvaDokument->setObjectName(QStringLiteral("mnuAvaDokument"));
    mnuAvaDokument->setShortcut(QKeySequence(Qt::Key_F3));
    // Limits F3 to the window that holds the focus, so that several open lists don't compete for
    // the key. The shortcut works on the widgets the action is added to, hence the addAction
    // below.
    mnuAvaDokument->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(mnuAvaDokument);
    mnuAvaDokument->setVisible(false);
    connect(
        mnuAvaDokument, &QAction::triggered, this, [this] { guarded([this] { mnuAvaDokumentClick(); }); });

    setFocusProxy(DBGrid1);
    // No dataset is attached yet, so Muuda, Kustuta, Salvesta and Jäta start disabled, while Lisa
    // stays enabled.
    UpdateButtons(GetMasterState());
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmMDIListBaas::~TfmMDIListBaas()
{
    // The dataset can be gone before this runs, for example when it is a member of a derived
    // window, whose members are destroyed first. The expired life token tells so; m_master itself
    // would still look valid.
    if (m_master && m_observer >= 0 && !m_masterLife.expired()) m_master->removeObserver(m_observer);
    // The model is a child object and is destroyed after this body, so it must let go of the
    // dataset here.
    m_model->setDataSet(nullptr);
}

// Replaces the observed dataset; null just detaches. The old subscription is removed before
// m_master changes, so setting the same dataset twice doesn't leave two observers. The dataset is
// not opened here.
void TfmMDIListBaas::SetMasterDataSet(db::DataSet *dataSet)
{
    if (m_master && m_observer >= 0 && !m_masterLife.expired()) m_master->removeObserver(m_observer);
    m_master = dataSet;
    m_masterLife = dataSet ? dataSet->lifeToken() : std::weak_ptr<const void>();
    // The old number means nothing to the new dataset; -1 stands for no subscription.
    m_observer = -1;
    m_model->setDataSet(dataSet);
    // The event's kind is ignored, as the buttons are worked out from the dataset's current state.
    // The callback holds this window's pointer, which is why the destructor has to unsubscribe.
    if (m_master) m_observer = m_master->addObserver([this](db::DataEvent, int) { refreshButtons(); });
    refreshButtons();
}

void TfmMDIListBaas::refreshButtons()
{
    UpdateButtons(GetMasterState());
}

void TfmMDIListBaas::SetGridReadOnly(bool readOnly)
{
    // The edit triggers are the sole record of the read-only state: GridReadOnly reads them back,
    // and quick search and F2 depend on it. Setting triggers directly on the grid therefore
    // changes those too.
    DBGrid1->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                | QAbstractItemView::AnyKeyPressed);
}

bool TfmMDIListBaas::GridReadOnly() const
{
    return DBGrid1->editTriggers() == QAbstractItemView::NoEditTriggers;
}

void TfmMDIListBaas::AttachFilterEdit(QWidget *edit)
{
    if (!edit || m_filterEdits.contains(edit)) return;
    m_filterEdits << edit;
    edit->installEventFilter(this);
}

bool TfmMDIListBaas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == DBGrid1) {
            guarded([&] { DBGrid1KeyDown(key->key(), key->modifiers()); });
            bool taken = false;
            // Ctrl and Alt combinations are left out so that shortcuts don't count as typed search
            // text. If the handler doesn't finish, taken stays false and the key goes on to the
            // grid.
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                guarded([&] { taken = DBGrid1KeyPress(key->text()); });
            if (taken) return true;
        } else if (m_filterEdits.contains(watched)) {
            // Enter on the numeric keypad carries KeypadModifier; without it the handler sees a
            // plain key. The event isn't consumed, so the edit still receives it.
            const auto mods = key->modifiers() & ~Qt::KeypadModifier;
            guarded([&] { UpdateFilterOnKeyDown(watched, key->key(), mods); });
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == DBGrid1->viewport()) {
        DBGrid1MouseDown();
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

void TfmMDIListBaas::AttachFinderEdit(TEditBtn *edit, int lookupKind)
{
    if (!edit) return;
    // DoFilterSelection reads the lookup kind back from this property, so both must use the same
    // name.
    edit->setProperty("Tag", lookupKind);
    edit->OnBtnClick = [this](QObject *sender) { guarded([this, sender] { DoFilterSelection(sender); }); };
    AttachFilterEdit(edit);
}

QString TfmMDIListBaas::DateRangeCondition(
    const QString &fieldExpr, bool notNullWhenOpen, rtl::TDateTime startDate, rtl::TDateTime endDate)
{
    return ListDateRangeCondition(fieldExpr, notNullWhenOpen, startDate, endDate);
}

void TfmMDIListBaas::DoFilterSelection(QObject *sender)
{
    auto *edit = qobject_cast<QLineEdit *>(sender);
    if (!edit) return;
    auto *query = dynamic_cast<db::Query *>(m_master);
    QString name;
    const QString code = ListChooseByKind(
        edit->property("Tag").toInt(), edit->text(), query ? query->transaction() : nullptr, name);
    // An empty code leaves the old text and tooltip in place. A chosen one just fills the edit;
    // the list is not filtered until the user presses Enter or Otsi.
    if (code.isEmpty()) return;
    edit->setText(code);
    edit->setToolTip(name);
}

bool TfmMDIListBaas::DBGrid1KeyPress(const QString &typed)
{
    // In an editable grid a typed character starts the cell editor, so quick search is limited to
    // a read-only one.
    return GridReadOnly() && GridQuickSearchKeyPress(this, DBGrid1, typed);
}

// Puts the master first, so it is posted or cancelled before the others. It is skipped if it also
// stands in DataSources, as are null entries.
std::vector<db::DataSet *> TfmMDIListBaas::allDataSets() const
{
    std::vector<db::DataSet *> all;
    if (m_master) all.push_back(m_master);
    for (db::DataSet *ds : DataSources)
        if (ds && ds != m_master) all.push_back(ds);
    return all;
}

void TfmMDIListBaas::BeforeSettingsLoad()
{
    OpenQuery();
}

std::unique_ptr<TfmBaasQReport> TfmMDIListBaas::CreateReport()
{
    return nullptr;
}

bool TfmMDIListBaas::PrepareExport(TBaasTxtExport &exporter)
{
    // The print set-up names the table by the list, not by its dataset.
    exporter.AddGrid(DBGrid1, Caption());
    return true;
}

bool TfmMDIListBaas::PdfAllowed()
{
    return false;
}

void TfmMDIListBaas::Refresh()
{
    RunQuery();
}

void TfmMDIListBaas::Trki1Click()
{
    PrintText(false);
}

void TfmMDIListBaas::Vaata1Click()
{
    PrintText(true);
}

void TfmMDIListBaas::OpenQuery()
{
    // An open list is left as it is, without rereading or filtering; RunQuery does that.
    if (!m_master || m_master->Active()) return;
    TMyHourGlass wait;
    m_master->Open();
}

bool TfmMDIListBaas::ConfirmDelete()
{
    return ui::messageBox(ui::mtConfirmation, Caption(), _("Kustutame kirje?"), ui::mbYesNo) == ui::mrYes;
}

db::DataSetState TfmMDIListBaas::GetMasterState()
{
    // Lets UpdateButtons work without a dataset: the state then counts as closed.
    return m_master ? m_master->State() : db::DataSetState::Inactive;
}

void TfmMDIListBaas::UpdateButtons(db::DataSetState state)
{
    // An open but empty list disables both Muuda and Kustuta. While a row is being edited Muuda is
    // off and the other three are on; during an insert Kustuta is off too.
    const bool hasRecords = m_master && m_master->Active() && !m_master->IsEmpty();
    btMuuda->setEnabled(state == db::DataSetState::Browse && hasRecords);
    btSalvesta->setEnabled(state == db::DataSetState::Edit || state == db::DataSetState::Insert);
    btCancel->setEnabled(btSalvesta->isEnabled());
    btKustuta->setEnabled(
        (state == db::DataSetState::Browse || state == db::DataSetState::Edit) && hasRecords);
}

bool TfmMDIListBaas::CanSortBy(QTableView *, const QString &)
{
    return true;
}

bool TfmMDIListBaas::SortByPosition(QTableView *, const QString &)
{
    return true;
}

bool TfmMDIListBaas::ApplyFilter()
{
    return false;
}

bool TfmMDIListBaas::OpenDocument(bool)
{
    return false;
}

void TfmMDIListBaas::RunQuery()
{
    TMyHourGlass wait;
    auto *query = dynamic_cast<db::Query *>(m_master);
    // Has to be read before ApplyFilter, which may change the text.
    const QString before = query ? query->sqlText() : QString();
    // A true result with changed SQL ends the work here, so such an ApplyFilter must itself leave
    // the query open with the new rows. With unchanged text the list is still reread below, so
    // pressing Otsi twice with the same filter fetches the data again. A master that isn't a Query
    // always goes on to that step.
    if (ApplyFilter() && query && query->sqlText() != before) return;
    if (!m_master) return;
    // Refresh reopens a query and keeps the rows of an in-memory list, which
    // a close would drop.
    if (m_master->Active())
        m_master->Refresh();
    else
        m_master->Open();
}

void TfmMDIListBaas::btLisaClick()
{
    // True means that the derived window has handled the request, and nothing is inserted in the
    // grid.
    if (OpenDocument(true) || !m_master) return;
    if (!m_master->Active()) m_master->Open();
    m_master->Insert();
    // The grid's cursor goes onto the new row, so that what the user types
    // next lands in it.
    const int column = qMax(0, DBGrid1->currentIndex().column());
    // Without a current cell the column is -1, which qMax turned into 0. A row number outside the
    // model leaves the cursor where it was.
    if (m_master->RecNo() >= 0 && m_master->RecNo() < m_model->rowCount())
        DBGrid1->setCurrentIndex(m_model->index(m_master->RecNo(), column));
    DBGrid1->setFocus();
}

void TfmMDIListBaas::btMuudaClick()
{
    // Unlike btLisaClick, this doesn't open a closed list.
    if (OpenDocument(false) || !m_master || !m_master->Active()) return;
    m_master->Edit();
    DBGrid1->setFocus();
}

void TfmMDIListBaas::btKustutaClick()
{
    if (!m_master || !m_master->Active() || m_master->IsEmpty()) return;
    if (ConfirmDelete()) m_master->Delete();
}

void TfmMDIListBaas::btSalvestaClick()
{
    for (db::DataSet *ds : allDataSets())
        if (db::IsEditing(ds)) ds->Post();
}

void TfmMDIListBaas::btCancelClick()
{
    for (db::DataSet *ds : allDataSets())
        if (db::IsEditing(ds)) ds->Cancel();
}

void TfmMDIListBaas::btOtsiClick()
{
    RunQuery();
}

void TfmMDIListBaas::DBGrid1DblClick()
{
    // The result is ignored: if no document opens, there is no fallback to Edit as in
    // btMuudaClick.
    OpenDocument(false);
}

void TfmMDIListBaas::mnuAvaDokumentClick()
{
    OpenDocument(false);
}

void TfmMDIListBaas::DBGrid1KeyDown(int key, Qt::KeyboardModifiers)
{
    // The event filter runs before the grid sees the key, so the dataset is already in edit when
    // F2 opens the cell editor.
    if (key == Qt::Key_F2 && !GridReadOnly() && m_master && m_master->Active() && !m_master->IsEmpty())
        m_master->Edit();
}

void TfmMDIListBaas::UpdateFilterOnKeyDown(QObject *, int key, Qt::KeyboardModifiers shift)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter)
        || (shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)))
        return;
    TMyHourGlass wait;
    // Just the filter is applied; the rereading that RunQuery does for an unchanged filter is left
    // out.
    ApplyFilter();
}

void TfmMDIListBaas::DBGrid1ColumnMoved()
{
    // The header also reports moves made by code. The flag they leave is cleared by the next press
    // on a title, so that a real click still sorts.
    m_columnMoved = true;
}

void TfmMDIListBaas::DBGrid1MouseDown()
{
    m_columnMoved = false;
}

void TfmMDIListBaas::DBGrid1TitleClick(int column)
{
    // The click that ends a column drag is no sort request.
    if (m_columnMoved) {
        m_columnMoved = false;
        return;
    }
    // The header passes the logical column, so the field is right even after columns were dragged
    // to other places.
    db::Field *field = m_model->fieldOfColumn(column);
    if (!field || !m_master || !CanSortBy(DBGrid1, field->FieldName())) return;
    // Keeps the current row, or takes row 0 when there is none; a changed row also moves the
    // dataset through currentRowChanged.
    DBGrid1->setCurrentIndex(m_model->index(qMax(0, DBGrid1->currentIndex().row()), column));
    // An in-memory list sorts itself by the field. Other datasets need the environment's sort
    // function; where none is set, the click just moves the current cell.
    if (auto *mem = dynamic_cast<db::MemTable *>(m_master)) {
        mem->setSortFields(field->FieldName());
        return;
    }
    const auto &env = MDIBaasEnvironment();
    if (env.SortGridByColumn)
        env.SortGridByColumn(DBGrid1, m_master, column, SortByPosition(DBGrid1, field->FieldName()));
}

// Returns true when the window may close, without a question if no dataset is in edit. Yes posts
// and No cancels the open edits before closing; any other answer keeps the window open with the
// edits untouched.
bool TfmMDIListBaas::FormCloseQuery()
{
    bool changed = false;
    for (db::DataSet *ds : allDataSets())
        changed = changed || db::IsEditing(ds);
    if (!changed) return true;
    const int answer = ui::messageBox(ui::mtConfirmation, Caption(),
        _("Andmeid on muudetud!") + QStringLiteral("\r\n") + _("Kas salvestada ?"), ui::mbYesNoCancel);
    if (answer == ui::mrYes)
        btSalvestaClick();
    else if (answer == ui::mrNo)
        btCancelClick();
    else
        return false;
    return true;
}
