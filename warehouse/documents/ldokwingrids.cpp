/*
 * Drives the two grids of the document window, the goods rows and the VAT rows: keys, mouse
 * presses, focus changes and menu actions end up as edits of the datasets behind them. A key goes
 * from the event filter to gridsEvent, then grReadKeyDown, then a lookup, whose result is written
 * once CanEditGridField agrees. The view's current row and the dataset's record follow each other
 * through signals connected once, so the grids must have their models before connectGridCommands
 * runs. FGridColumnMoved carries state from press to title click, and updateGridState ties the
 * commands to the document's state.
 */
#include "warehouse/documents/ldokwindow.h"

#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace
{

// The grids' keys, title presses and cell presses reach the window through
// this filter, so that the window keeps no event handler of its own that
// other command families would have to share.
class TGridsEventFilter : public QObject
{
public:
    using Handler = std::function<bool(QObject *, QEvent *)>;
    // The parent owns the filter, and Qt drops a destroyed filter from the objects it watched. The
    // handler is called without a test, so it must not be empty.
    TGridsEventFilter(QObject *parent, Handler handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

protected:
    // True from the handler stops the event here; false lets the watched widget process it as
    // usual.
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

bool gridsEditingState(int state)
{
    return state == 3 || state == 5;
}

// The fields whose Alt+O is the finder's own lookup of the field.
bool gridsFinderLookupField(const QString &name)
{
    // The list is built once and compared case-sensitively, so callers pass the field name in
    // upper case, as gridsOwnKey does. A field added here gets both the Alt+O key and the finder
    // branch of grReadKeyDown.
    static const QStringList fields { QStringLiteral("ART_RIIGI_KOOD_P"),
        QStringLiteral("ISTAT_TEH_LIIK_KOOD"), QStringLiteral("TEGEVUSALA_KOOD"),
        QStringLiteral("EMTAK_KOOD"), QStringLiteral("MM_KOOD"), QStringLiteral("RIDA_LEPING_ID"),
        QStringLiteral("RIDA_PROJEKT_ID"), QStringLiteral("OBJKL_KOOD"), QStringLiteral("LAHTE_LADU"),
        QStringLiteral("SIHT_LADU") };
    return fields.contains(name);
}

// The name each coded column is known by in the hint under the rows.
QString gridsHintName(const QString &name)
{
    static const QHash<QString, QString> names {
        { QStringLiteral("SN_NUM"), QStringLiteral("Partii/seeria") },
        { QStringLiteral("ART_RIIGI_KOOD_P"), QString::fromUtf8("Artikli päritoluriik") },
        { QStringLiteral("ISTAT_TEH_LIIK_KOOD"), QStringLiteral("INTRASTAT tehinguliik") },
        { QStringLiteral("TEGEVUSALA_KOOD"), QStringLiteral("Tegevusala") },
        { QStringLiteral("EMTAK_KOOD"), QStringLiteral("EMTAK") },
        { QStringLiteral("MM_KOOD"), QString::fromUtf8("Müügimaks") },
        { QStringLiteral("RIDA_LEPING_ID"), QStringLiteral("Leping") },
        { QStringLiteral("RIDA_PROJEKT_ID"), QStringLiteral("Projekt") },
        { QStringLiteral("OBJKL_KOOD"), QStringLiteral("Objekti klassifikaator") },
        { QStringLiteral("LAHTE_LADU"), QString::fromUtf8("Lähteladu") },
        { QStringLiteral("SIHT_LADU"), QStringLiteral("Sihtladu") },
    };
    // An unlisted name gives an empty string, which grReadColEnter takes as "no hint for this
    // column".
    return names.value(name);
}

warehouse::TDocGridModel *gridsModelOf(QTableView *grid)
{
    // Null for a missing grid and also for a grid with some other kind of model, so callers test
    // one result for both cases.
    return grid ? qobject_cast<warehouse::TDocGridModel *>(grid->model()) : nullptr;
}

// Finds a column by its field name, ignoring case and surrounding blanks: " art_id" matches
// ART_ID. The result is the model's column index, or -1 when the grid has no document model or no
// such column.
int gridsColumnOf(QTableView *grid, const QString &field)
{
    warehouse::TDocGridModel *model = gridsModelOf(grid);
    if (!model) return -1;
    for (int i = 0; i < model->columns().size(); ++i)
        if (model->columns()[i].FieldName.trimmed().compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Whether the key is a command of the grids on a column of that field.
bool gridsOwnKey(const db::Field *field, int key, Qt::KeyboardModifiers modifiers)
{
    if (!field) return false;
    // The keypad flag is removed first, since the comparisons below ask for exactly Ctrl or
    // exactly Alt. Ctrl+Shift+N is therefore not taken, and Ctrl+N outside the two price columns
    // is left to whatever else uses it.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const QString name = field->FieldName().toUpper();
    if (key == Qt::Key_N && mods == Qt::ControlModifier)
        return name == QLatin1String("HIND_VAL") || name == QLatin1String("HIND_VAL_KM");
    if (key != Qt::Key_O || mods != Qt::AltModifier) return false;
    return name == QLatin1String("KM_ID") || name == QLatin1String("KM_KOOD")
        || name == QLatin1String("ART_ID") || name == QLatin1String("SN_NUM") || gridsFinderLookupField(name);
}

bool gridsFieldSet(const db::Field *field)
{
    // Text of blanks counts as unset, just like null, so chooseRowBatch passes over a padded empty
    // code and tries its next source.
    return field && !field->IsNull() && !field->AsString().trimmed().isEmpty();
}

} // namespace

void TfmLDokMDI::connectGridCommands()
{
    for (QTableView *grid : { grRead, grKaibemaksud }) {
        // The view's current row is the dataset's, both ways, so that the
        // row commands act on the row the user sees.
        QItemSelectionModel *selection = grid->selectionModel();
        // The signal comes from the selection model the view has now. Setting another model on the
        // view would create a new selection model, and these connections would not follow it.
        connect(selection, &QItemSelectionModel::currentChanged, this,
            [this, grid](const QModelIndex &current, const QModelIndex &previous) {
                warehouse::TDocGridModel *model = gridsModelOf(grid);
                db::DataSet *ds = model ? model->dataSetModel()->dataSet() : nullptr;
                // A row differing from RecNo means the user moved in the view; equal rows mean the
                // dataset moved first, and stopping there ends the echo. A row being inserted is
                // allowed for beyond the count: with 3 records and a pending insert, row index 3
                // passes because 3 < 3 + 1.
                if (current.isValid() && ds && ds->Active() && current.row() != ds->RecNo()
                    && current.row() < ds->RecordCount() + (ds->State() == db::DataSetState::Insert ? 1 : 0))
                    guarded([ds, &current] { ds->setRecNo(current.row()); });
                // The hint depends on the column, so moving up or down within one column keeps it.
                // An invalid previous index means the grid had no current cell yet, and then the
                // hint is set even if the columns agree.
                if (current.column() == previous.column() && previous.isValid()) return;
                grReadColExit();
                if (grid->hasFocus()) grReadColEnter(grid);
            });
        if (warehouse::TDocGridModel *model = gridsModelOf(grid))
            connect(model->dataSetModel(), &db::DataSetModel::currentRowMoved, grid, [grid](int row) {
                // Keeps the user's column while the row follows the dataset. Without a current
                // cell the column is -1, which qMax turns into 0 so that a valid index can be
                // made.
                const int column = qMax(0, grid->currentIndex().column());
                if (row >= 0 && row < grid->model()->rowCount() && row != grid->currentIndex().row())
                    grid->setCurrentIndex(grid->model()->index(row, column));
            });
    }
    // Entering and leaving a grid: its cell editors count as the grid, and a
    // box or list that takes the focus from another window leaves it alone.
    auto *filter = new TGridsEventFilter(
        this, [this](QObject *watched, QEvent *event) { return gridsEvent(watched, event); });
    // Held by the rows grid, so that a window being taken apart hears no more.
    connect(qApp, &QApplication::focusChanged, grRead, [this, filter](QWidget *old, QWidget *now) {
        if (FReleased || !now || !isAncestorOf(now)) return;
        for (QTableView *grid : { grRead, grKaibemaksud }) {
            const bool wasIn = old && (old == grid || grid->isAncestorOf(old));
            // Moving between a grid and its own cell editor leaves both wasIn and isIn true, so
            // neither branch below runs and the row is not posted in the middle of typing.
            const bool isIn = now == grid || grid->isAncestorOf(now);
            // A cell editor takes the grid's keys while it is open.
            if (isIn && now != grid) now->installEventFilter(filter);
            // Leaving the rows grid also posts a changed row, through grReadExit, while leaving
            // the VAT grid just clears the hint.
            if (wasIn && !isIn) {
                if (grid == grRead)
                    grReadExit();
                else
                    grReadColExit();
            } else if (!wasIn && isIn) {
                grReadColEnter(grid);
            }
        }
    });

    // Keys arrive at the grid itself, but mouse presses in a scroll area arrive at its viewport,
    // so the cells and the titles need the filter on their viewports as well.
    grRead->installEventFilter(filter);
    grKaibemaksud->installEventFilter(filter);
    grRead->viewport()->installEventFilter(filter);
    grRead->horizontalHeader()->viewport()->installEventFilter(filter);

    QHeaderView *titles = grRead->horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    connect(titles, &QHeaderView::sectionMoved, this, [this] { FGridColumnMoved = true; });
    connect(titles, &QHeaderView::sectionClicked, this,
        [this](int section) { guarded([this, section] { grReadTitleClick(section); }); });
    connect(grRead, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        guarded([this, index] { grReadDblClick(grRead, index.column()); });
    });
    // An insert can also start inside the grid, not just from the menu. The new view row is the
    // sign of it, and dsReadStateChange then moves the cursor to the article column.
    if (QAbstractItemModel *rows = grRead->model())
        connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { dsReadStateChange(); });

    connect(Lisarida1, &QAction::triggered, this, [this] { guarded([this] { Lisarida1Click(); }); });
    connect(Salvestarida1, &QAction::triggered, this, [this] { guarded([this] { Salvestarida1Click(); }); });
    connect(Kustutarida1, &QAction::triggered, this, [this] { guarded([this] { Kustutarida1Click(); }); });
    connect(
        mnuAsetaRetsept, &QAction::triggered, this, [this] { guarded([this] { mnuAsetaRetseptClick(); }); });
    connect(btLisaKaibemaks, &QPushButton::clicked, this,
        [this] { guarded([this] { btLisaKaibemaksClick(); }); });
    connect(btKustutaKaibemaks, &QPushButton::clicked, this,
        [this] { guarded([this] { btKustutaKaibemaksClick(); }); });
    // The row commands follow the state whenever the menu opens, whatever
    // changed it.
    connect(Dokument1, &QMenu::aboutToShow, this, [this] { updateGridState(); });
    updateGridState();
}

// Takes in presses and keys from the filter. True means the event is used up; any key that
// gridsOwnKey does not claim passes on to the grid or its editor unchanged.
bool TfmLDokMDI::gridsEvent(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && (watched == grRead->viewport() || watched == grRead->horizontalHeader()->viewport())) {
        // A new press starts a new gesture. Clearing the flag here keeps an earlier column drag
        // that ended without a title click from swallowing the next real one.
        FGridColumnMoved = false;
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    QTableView *grid = nullptr;
    for (QTableView *g : { grRead, grKaibemaksud })
        if (widget && (widget == g || g->isAncestorOf(widget))) grid = g;
    // The viewports are watched for their presses alone. Keys are handled from the grid or from an
    // open editor, which lies inside the grid and so was found by the loop above.
    if (!grid || widget == grid->viewport() || widget == grid->horizontalHeader()->viewport()) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!gridsOwnKey(gridField(grid, grid->currentIndex().column()), key->key(), key->modifiers()))
        return false;
    // Qt sends this event before it tries shortcuts, and accepting it makes the key arrive again
    // as an ordinary KeyPress. The command waits for that second event; run here too, it would be
    // carried out twice.
    if (event->type() == QEvent::ShortcutOverride) {
        // The grids' own keys win over shortcuts of the menus.
        event->accept();
        return true;
    }
    if (widget != grid) {
        // The lookup writes the field itself: what the editor holds is
        // dropped, as it would otherwise overwrite the choice on closing.
        if (QAbstractItemDelegate *delegate = grid->itemDelegateForIndex(grid->currentIndex()))
            emit delegate->closeEditor(widget, QAbstractItemDelegate::RevertModelCache);
        // The focus goes from the editor to its own grid, which the focus handler treats as
        // staying inside, so the row is still in its edit state when the lookup writes to it.
        grid->setFocus();
    }
    bool taken = false;
    guarded([&] { taken = grReadKeyDown(grid, key->key(), key->modifiers()); });
    return taken;
}

void TfmLDokMDI::updateGridState()
{
    // Without a desktop the state is -1, which is no editing state, so all the commands below are
    // switched off.
    const int state = FDesktop ? FDesktop->GetLDokState() : -1;
    const bool editing = gridsEditingState(state);
    warehouse::TDocGridModel *rows = gridsModelOf(grRead);
    // isVisibleTo asks whether the grid is hidden within this window. Unlike isVisible it stays
    // true while the window itself is not shown, so the actions can be set correctly beforehand.
    const bool rowsEditable = editing && grRead->isVisibleTo(this) && rows && !rows->readOnly();
    for (QAction *item : { Lisarida1, Salvestarida1, Kustutarida1, mnuAsetaRetsept })
        item->setEnabled(rowsEditable);
    auto *f = dynamic_cast<TDocFormDescGrids *>(form());
    TGridDesc *vat = f ? f->FindGrid(QStringLiteral("L_DOK_KM")) : nullptr;
    // The VAT buttons follow the form's description of the L_DOK_KM grid. A form of another kind,
    // or one without that grid, gives a null description and disables them.
    const bool vatByHand = editing && vat && vat->GridIsVisible && vat->GridEnabled;
    btLisaKaibemaks->setEnabled(vatByHand);
    btKustutaKaibemaks->setEnabled(vatByHand);
}

db::Field *TfmLDokMDI::gridField(QTableView *grid, int column) const
{
    // Null stands for a missing model, a column out of range (-1 when no cell is current), a
    // closed dataset and an unknown field alike, so callers need a single test before they use the
    // field.
    warehouse::TDocGridModel *model = gridsModelOf(grid);
    if (!model || column < 0 || column >= model->columns().size()) return nullptr;
    db::DataSet *ds = model->dataSetModel()->dataSet();
    if (!ds || !ds->Active()) return nullptr;
    return ds->FindField(model->columns()[column].FieldName.trimmed());
}

bool TfmLDokMDI::gridEditable(QTableView *grid, int column) const
{
    warehouse::TDocGridModel *model = gridsModelOf(grid);
    const db::Field *field = gridField(grid, column);
    // Three separate locks can make a cell read-only: the model's, the column's and the field's.
    // One of them is enough.
    return model && field && !model->readOnly() && !model->columns()[column].ReadOnly && !field->ReadOnly;
}

// --- hints ------------------------------------------------------------------------------------

void TfmLDokMDI::grReadColEnter(QTableView *grid)
{
    // Builds the two hint lines from the current column. On an editable KM_ID column the first
    // reads "Käibemaks, sisesta kood, määr või nime osa"; on a read-only one just "Käibemaks". The
    // early returns leave the labels as they are, so a column change clears them through
    // grReadColExit first.
    const int column = grid ? grid->currentIndex().column() : -1;
    db::Field *field = gridField(grid, column);
    if (!field) return;
    const bool editable = gridEditable(grid, column);
    const QString name = field->FieldName().toUpper();
    const QString typing = QStringLiteral(", sisesta kood");
    QString n, h = editable ? typing : QString();
    QString k = QStringLiteral("otsimiseks/vaatamiseks vajuta Alt+O");
    if (name == QLatin1String("KM_ID") || name == QLatin1String("KM_KOOD")) {
        n = QString::fromUtf8("Käibemaks");
        if (editable) h += QString::fromUtf8(", määr või nime osa");
    } else if (name == QLatin1String("ART_ID")) {
        n = QStringLiteral("Artikkel");
        if (editable) h += QStringLiteral(", joonkood või nime osa");
        k += QStringLiteral(", laojäägid: Ctrl+J");
    } else if (name == QLatin1String("HIND_VAL") || name == QLatin1String("HIND_VAL_KM")) {
        // Only a column that takes the price-list price has something to say.
        if (!FDesktop || !FDesktop->UsesListPrice(name)) return;
        n = QStringLiteral("Artikli hind");
        h.clear();
        k = editable ? QStringLiteral("hinnakirjast otsimiseks/väärtustamiseks vajuta Ctrl+N") : QString();
    } else {
        n = gridsHintName(name);
        if (n.isEmpty()) return;
    }
    lbInfo1->setText(n + h);
    lbInfo2->setText(k);
}

void TfmLDokMDI::grReadColExit()
{
    lbInfo1->clear();
    lbInfo2->clear();
}

void TfmLDokMDI::grReadExit()
{
    grReadColExit();
    if (!FDesktop) return;
    db::DataSet &rows = FDesktop->quLDokRead;
    // Modified is tested besides Editing so that leaving an untouched new row does not store an
    // empty record; that row stays pending.
    if (rows.Active() && rows.Editing() && rows.Modified()) guarded([&rows] { rows.Post(); });
}

// --- keys -------------------------------------------------------------------------------------

bool TfmLDokMDI::grReadKeyDown(QTableView *grid, int key, Qt::KeyboardModifiers modifiers)
{
    db::Field *field = gridField(grid, grid ? grid->currentIndex().column() : -1);
    // gridsOwnKey is false for a null field, so the field can be used below. It also guarantees
    // that Key_N comes from a price column and that the remaining branches mean Alt+O.
    if (!FDesktop || !gridsOwnKey(field, key, modifiers)) return false;
    const QString name = field->FieldName().toUpper();
    if (key == Qt::Key_N) {
        FDesktop->CalcSalesPrice(name, true);
    } else if (name == QLatin1String("KM_ID") || name == QLatin1String("KM_KOOD")) {
        ChooseVatRate(*field);
    } else if (name == QLatin1String("ART_ID")) {
        ChooseArticles(*field);
    } else if (name == QLatin1String("SN_NUM")) {
        chooseRowBatch(*field);
    } else if (dmOtsija) {
        // The finder writes the key and its names itself, and only when the
        // document takes changes.
        const bool readOnly = !gridsEditingState(FDesktop->GetLDokState());
        dmOtsija->LookupField(*field, QString(), true, nullptr, readOnly);
    }
    // The key counts as used even if the user cancelled the choice; otherwise it would go on to
    // the grid as typing.
    return true;
}

void TfmLDokMDI::chooseRowBatch(db::Field &field)
{
    db::DataSet &rows = *field.dataSet();
    db::DataSet &head = FDesktop->quLDokHead;
    const db::Field *art = rows.FindField(QStringLiteral("ART_ID"));
    const db::Field *date = head.Active() ? head.FindField(QStringLiteral("DOK_KUUP")) : nullptr;
    // A batch is looked up for an article in a warehouse on the document's date, so without an
    // article or a date there is nothing to ask for.
    if (!gridsFieldSet(art) || !date || date->IsNull()) return;
    // The row's own warehouse before the head's, the source before the target.
    int ladu = 0;
    // The first field that is set wins. With the row's LAHTE_LADU empty, the head's LAHTE_LADU 2
    // and the row's SIHT_LADU 5, warehouse 2 is used: the head's source comes before the row's
    // target.
    for (const auto &[ds, name] : { std::pair { &rows, "LAHTE_LADU" }, std::pair { &head, "LAHTE_LADU" },
             std::pair { &rows, "SIHT_LADU" }, std::pair { &head, "SIHT_LADU" } }) {
        const db::Field *f = ds->FindField(QLatin1String(name));
        if (gridsFieldSet(f)) {
            ladu = f->AsInteger();
            break;
        }
    }
    if (ladu == 0) return;
    const QString chosen = FDesktop->FindPartii(
        art->AsString().trimmed(), ladu, field.AsString(), false, 0, rtl::toDateTime(date->AsDateTime()));
    // Two blanks say that no batch applies: nothing was chosen.
    if (chosen.isEmpty() || chosen == QLatin1String("  ")) return;
    // Permission is asked after the choice, so batches can be looked at in a document that is not
    // being edited, and a cancelled choice does not put the row into edit.
    if (CanEditGridField(field, QStringLiteral("L_DOK_READ"))) field.setAsString(chosen);
}

// --- choices ----------------------------------------------------------------------------------

bool TfmLDokMDI::CanEditGridField(db::Field &field, const QString &tableName)
{
    if (!tableName.isEmpty()) {
        auto *f = dynamic_cast<TDocFormDescGrids *>(form());
        if (TGridDesc *grid = f ? f->FindGrid(tableName) : nullptr) {
            if (!grid->GridEnabled) return false;
            for (TGridColDesc *c : grid->Columns)
                if (c->FieldName.trimmed().compare(field.FieldName(), Qt::CaseInsensitive) == 0) {
                    if (!c->Enabled) return false;
                    break;
                }
        }
    }
    if (!FDesktop || !gridsEditingState(FDesktop->GetLDokState())) return false;
    db::DataSet &ds = *field.dataSet();
    if (!ds.Editing()) {
        // An empty dataset has no record to edit, so a new one is started to hold the value.
        if (ds.IsEmpty())
            ds.Insert();
        else
            ds.Edit();
    }
    return true;
}

void TfmLDokMDI::ChooseVatRate(db::Field &field)
{
    if (!FDesktop || !dmOtsija) return;
    const QString name = field.FieldName().toUpper();
    int intKey = name == QLatin1String("KM_KOOD") ? 1 : 0;
    QString chosenName, extra1, extra2, extra3;
    const QString chosen = dmOtsija
                               ->FindByKind(12, field.Text(true).trimmed(), &FDesktop->trKanne, intKey,
                                   chosenName, true, false, extra1, extra2, extra3, nullptr, QString())
                               .trimmed();
    if (chosen.isEmpty()) return;
    db::DataSet *ds = field.dataSet();
    // The chosen key belongs in KM_ID even when the lookup began in the KM_KOOD column; the
    // starting field is used if the dataset has no KM_ID.
    db::Field *target = ds->FindField(QStringLiteral("KM_ID"));
    if (!target) target = &field;
    QString table;
    if (ds == &FDesktop->quLDokRead)
        table = QStringLiteral("L_DOK_READ");
    else if (ds == &FDesktop->quLDokKM || ds == &FDesktop->quKMStatic)
        table = QStringLiteral("L_DOK_KM");
    // The table name selects the grid description that CanEditGridField checks. For a dataset that
    // is neither the rows nor one of the two VAT sets nothing is written, since an empty name
    // would skip that check.
    if (table.isEmpty()) return;
    if (CanEditGridField(*target, table)) target->setAsString(chosen);
}

void TfmLDokMDI::ChooseArticles(db::Field &field)
{
    if (!FDesktop || !dmOtsijaLadu) return;
    // Several articles may be picked only while the document is edited; otherwise no list is
    // passed and the finder serves for viewing.
    const bool several = gridsEditingState(FDesktop->GetLDokState());
    QStringList pairs;
    QString unit;
    const QString first = dmOtsijaLadu->ChooseArticle(field.AsString().trimmed(), &FDesktop->trKanne,
        several ? &pairs : nullptr, QString(), false, 0, true, &unit, nullptr);
    // After this test the current row is in edit or insert, and the loop below relies on it: the
    // first article goes into that row instead of an appended one.
    if (first.isEmpty() || !CanEditGridField(field, QStringLiteral("L_DOK_READ"))) return;
    if (pairs.isEmpty()) pairs << first + QLatin1Char('=') + unit;
    db::DataSet &rows = *field.dataSet();
    const int back = rows.RecNo();
    for (const QString &pair : std::as_const(pairs)) {
        // A pair is article=unit, cut at the first equals sign: "A12=tk" gives article A12 and
        // unit tk. A pair without the sign is all article, and the row's unit is emptied.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString article = (eq < 0 ? pair : pair.left(eq)).trimmed();
        if (!rows.Editing()) rows.Append();
        // The unit first: the article's change recalculates the row's
        // formulas, which read it.
        if (db::Field *yhik = rows.FindField(QStringLiteral("YHIK")))
            yhik->setAsString(eq < 0 ? QString() : pair.mid(eq + 1));
        rows.FieldByName(QStringLiteral("ART_ID"))->setAsString(article);
        // With several articles each row is posted so that the next round finds the dataset out of
        // edit and appends. A single article leaves its row open for the user to go on with.
        if (pairs.size() > 1 && rows.Editing()) rows.Post();
    }
    // Appending moved the dataset to the last new row; this returns to the row the choice started
    // from, provided its number still exists.
    if (pairs.size() > 1 && back >= 0 && back < rows.RecordCount()) rows.setRecNo(back);
}

// --- rows and VAT rows ------------------------------------------------------------------------

void TfmLDokMDI::dsReadStateChange()
{
    // A row inserted while the focus is elsewhere must not move the grid's cursor, hence the focus
    // test.
    if (!FDesktop || FDesktop->quLDokRead.State() != db::DataSetState::Insert || !grRead->hasFocus()) return;
    gridsStartRow();
}

void TfmLDokMDI::gridsStartRow()
{
    const int column = gridsColumnOf(grRead, QStringLiteral("ART_ID"));
    const int row = FDesktop->quLDokRead.RecNo();
    if (column >= 0 && row >= 0 && row < grRead->model()->rowCount())
        grRead->setCurrentIndex(grRead->model()->index(row, column));
}

void TfmLDokMDI::Lisarida1Click()
{
    if (!FDesktop) return;
    db::DataSet &rows = FDesktop->quLDokRead;
    if (!rows.Active()) return;
    // The new row starts where the user types: in the rows grid, on the
    // article; one empty new row at a time, as the grid's Insert key has it.
    grRead->setFocus();
    // An insert that nobody has typed in is reused: choosing the command twice in a row gives one
    // empty row, not two. Otherwise pending changes are stored first, the head before the row, and
    // then the new row is appended.
    if (rows.State() != db::DataSetState::Insert || rows.Modified()) {
        db::DataSet &head = FDesktop->quLDokHead;
        if (head.Editing()) head.Post();
        if (rows.Editing()) rows.Post();
        rows.Append();
    }
    gridsStartRow();
    updateGridState();
}

void TfmLDokMDI::Salvestarida1Click()
{
    if (!FDesktop) return;
    db::DataSet &rows = FDesktop->quLDokRead;
    if (rows.Active() && rows.Editing()) rows.Post();
}

void TfmLDokMDI::Kustutarida1Click()
{
    if (!FDesktop) return;
    db::DataSet &rows = FDesktop->quLDokRead;
    // A pending new row can be the sole row of a set that still counts as empty, so the insert
    // state is let through and that row can be removed too.
    if (!rows.Active() || (rows.IsEmpty() && rows.State() != db::DataSetState::Insert)) return;
    if (ui::messageBox(
            ui::mtConfirmation, ui::titleConfirm(), QStringLiteral("Kustutame dokumendi rea? "), ui::mbYesNo)
        != ui::mrYes)
        return;
    rows.Delete();
}

void TfmLDokMDI::btLisaKaibemaksClick()
{
    if (!FDesktop) return;
    db::DataSet &vat = FDesktop->quLDokKM;
    if (!vat.Active()) return;
    // If the rows grid still has the focus, moving it away runs grReadExit, so a changed goods row
    // is posted before the VAT row is added.
    grKaibemaksud->setFocus();
    vat.Append();
}

void TfmLDokMDI::btKustutaKaibemaksClick()
{
    if (!FDesktop) return;
    db::DataSet &vat = FDesktop->quLDokKM;
    if (!vat.Active() || (vat.IsEmpty() && vat.State() != db::DataSetState::Insert)) return;
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), QString::fromUtf8("Kustutame käibemaksurea?"),
            ui::mbYesNo)
        != ui::mrYes)
        return;
    vat.Delete();
}

void TfmLDokMDI::mnuAsetaRetseptClick()
{
    if (!FDesktop || !dmOtsijaLadu || !FDesktop->quLDokRead.Active()) return;
    dmOtsijaLadu->ChooseRecipe(FDesktop->quLDokRead, FDesktop->trKanne, QString());
}

// --- ordering and referred documents -----------------------------------------------------------

void TfmLDokMDI::grReadTitleClick(int section)
{
    // The release that ends a column's drag is no request to order.
    if (FGridColumnMoved) {
        // Used up by this one click: a drag sets the flag, the click at its end clears it, and the
        // next click on a title orders the rows again.
        FGridColumnMoved = false;
        return;
    }
    warehouse::TDocGridModel *model = gridsModelOf(grRead);
    if (!model || !FDesktop || section < 0 || section >= model->columns().size()) return;
    const QString field = model->columns()[section].FieldName.trimmed();
    if (field.isEmpty()) return;
    FDesktop->SortRowsBy(field);
}

void TfmLDokMDI::grReadDblClick(QTableView *grid, int column)
{
    db::Field *field = gridField(grid, column);
    TLaduFrame *main = MainLadu();
    if (!field || !FDesktop || !main || field->IsNull()) return;
    const QString name = field->FieldName().toUpper();
    if (name == QLatin1String("KOONDATAV_DOK")) {
        // The cell's number is resolved to a document and a row in it, and that document opens at
        // that row. If no document is found, the double click does nothing.
        if (auto source = FDesktop->GetKoondatudDokData(field->AsInteger()))
            main->DocRouter().OpenLDokAtRow(source->HeadId, source->ReaId, false);
    } else if (name == QLatin1String("TELL_REA_NUM")) {
        if (auto order = FDesktop->GetTellDokData(field->AsInteger()))
            main->DocRouter().OpenLDokAtRow(order->HeadId, order->ReaId, false);
    }
}
