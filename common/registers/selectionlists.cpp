/*
 * Shows modal choice lists: one over a dataset with an optional detail grid, a variant that can
 * also answer "for all", and a dialog of tickable items. In the dataset lists the chosen row is
 * copied into ResultCode and ResultName before the modal result is set, and the caller reads them
 * after the window closes. InstallSelectionLists offers the first list to other windows through
 * Links() and also installs the grids' quick search and sorting; RemoveSelectionLists takes all of
 * that back.
 */
#include "common/registers/selectionlists.h"

#include "common/finders/datasetfilter.h"
#include "common/registers/registerlinks.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/quicksearch.h"
#include "common/shell/savecomplist.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace
{
namespace selectionlists_impl
{

// The keys of the saved layout in the list's section.
const QString WindowKey = QStringLiteral("VALIKULIST");
const QString SplitterKey = QStringLiteral("DETAILID");

// A field the dataset does not have reads as empty text, just like a blank value, so callers need
// one check for both.
QString trimmedText(const db::DataSet &dataSet, const QString &fieldName)
{
    const db::Field *field = dataSet.FindField(fieldName);
    return field ? field->AsString().trimmed() : QString();
}

} // namespace selectionlists_impl
} // namespace

// --- TfmLihtValikuList -----------------------------------------------------------------

TfmLihtValikuList::TfmLihtValikuList(QWidget *owner, db::DataSet *listDataSet, const QString &caption,
    const QString &keyFieldName, const QString &nameFieldName, const QString &searchText, bool locate,
    const QString &settingsSection, db::DataSet *detailDataSet, const QString &detailCaption)
    : TfmListBaas(owner)
    , m_settingsSection(settingsSection)
    , m_keyField(keyFieldName)
    , m_nameField(nameFieldName)
    , m_detail(detailDataSet)
{
    setObjectName(QStringLiteral("fmLihtValikuList"));
    Panel1->setVisible(false);
    btPrint->setVisible(true);
    btEkspordi->setVisible(true);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Guarded([this] { btOkClick(); }); });

    // The list grid and the detail panel share the room between the
    // splitter; the buttons stay below both.
    auto *root = static_cast<QVBoxLayout *>(layout());
    splDetailid = new QSplitter(Qt::Vertical, this);
    splDetailid->setObjectName(QStringLiteral("splDetailid"));
    splDetailid->setChildrenCollapsible(false);
    // The splitter must take the grid's place while the grid is still in the layout. Moving the
    // grid into the splitter first would take it out of the layout and leave no place to replace.
    root->replaceWidget(DBGrid1, splDetailid);
    splDetailid->addWidget(DBGrid1);
    panDetailid = new QWidget(splDetailid);
    panDetailid->setObjectName(QStringLiteral("panDetailid"));
    panDetailid->setMinimumHeight(50);
    auto *detail = new QVBoxLayout(panDetailid);
    detail->setContentsMargins(0, 0, 0, 0);
    panDetailCaption = new QLabel(QStringLiteral(" Detailid:"), panDetailid);
    panDetailCaption->setObjectName(QStringLiteral("panDetailCaption"));
    dgrDetailid = new TDataSetGrid(panDetailid);
    dgrDetailid->setObjectName(QStringLiteral("dgrDetailid"));
    dgrDetailid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Starts without a dataset; the model gets one below only when the caller passed a detail, and
    // otherwise the panel stays hidden.
    dsDetailid = new db::DataSetModel(nullptr, dgrDetailid);
    dgrDetailid->setModel(dsDetailid);
    detail->addWidget(panDetailCaption);
    detail->addWidget(dgrDetailid, 1);
    splDetailid->addWidget(panDetailid);
    splDetailid->setStretchFactor(0, 1);
    panDetailid->setVisible(false);

    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);

    setWindowTitle(caption);
    SetDataSet(listDataSet);
    if (m_detail) {
        dsDetailid->setDataSet(m_detail);
        if (!detailCaption.isEmpty())
            panDetailCaption->setText(QStringLiteral("  ") + detailCaption + QLatin1Char(':'));
        panDetailid->setVisible(true);
    }
    // The layout is the saved one from here on.
    AfterConstruction();

    // Only closed datasets are opened, so one the caller already has open keeps its rows and
    // position.
    if (listDataSet && !listDataSet->Active()) listDataSet->Open();
    if (m_detail && !m_detail->Active()) m_detail->Open();
    // Ready at once: Enter takes the current row. The caller's position
    // stays unless the list is to stand on a key.
    const int row = listDataSet ? listDataSet->RecNo() : -1;
    AfterSearch();
    // Rows count from 0, so only a position past the first row is put back; 0 and the -1 used for
    // no list are left alone.
    if (listDataSet && row > 0) listDataSet->setRecNo(row);
    // The result is ignored on purpose: when the key is not found the list still opens, on the row
    // it has.
    if (locate) LocateKey(searchText);
}

// Tries to stand the list on the row whose key equals the text. Empty text asks for nothing and
// counts as success; a closed or missing dataset, an unknown key field or text that does not fit
// the key's type gives false without moving the list.
bool TfmLihtValikuList::LocateKey(const QString &searchText)
{
    if (searchText.isEmpty()) return true;
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return false;
    // The current row is tested first, ignoring case and outer spaces: "ab1 " in the row matches a
    // typed "AB1". With duplicate keys this keeps the caller's row instead of searching for
    // another.
    if (!ds->IsEmpty()
        && selectionlists_impl::trimmedText(*ds, m_keyField).toUpper() == searchText.trimmed().toUpper())
        return true;
    db::Field *key = ds->FindField(m_keyField);
    if (!key) return false;
    // A typed name is no number key: the list stays where it is.
    try {
        // Called only for the exception it throws on unsuitable text; the converted value is not
        // used.
        key->convert(searchText);
    } catch (const db::DbError &) {
        return false;
    }
    return ds->Locate(m_keyField, QVariantList { searchText }, true, false);
}

// Both results are emptied first, so each early return leaves no trace of an earlier choice. A row
// without a code gives no name either, which means an empty ResultCode is enough to tell that
// nothing was chosen.
void TfmLihtValikuList::StoreSelection()
{
    ResultCode.clear();
    ResultName.clear();
    if (m_keyField.isEmpty()) return;
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = selectionlists_impl::trimmedText(*ds, m_keyField);
    if (ResultCode.isEmpty()) return;
    if (!m_nameField.isEmpty()) ResultName = selectionlists_impl::trimmedText(*ds, m_nameField);
}

void TfmLihtValikuList::AcceptSelection()
{
    StoreSelection();
    // A row without a code cannot be chosen: the list stays open, and the
    // user learns why OK did not close it.
    if (ResultCode.isEmpty()) {
        const db::DataSet *ds = GetDataSet();
        ui::messageBox(ui::mtInformation, _(QStringLiteral("Teade")),
            !ds || !ds->Active() || ds->IsEmpty()
                ? _(QStringLiteral("Nimekiri on tühi, valida pole midagi."))
                : _(QStringLiteral("Valitud real pole koodi, seda rida ei saa valida.")));
        return;
    }
    SetModalResult(ui::mrOk);
}

void TfmLihtValikuList::RegisterSortSettings()
{
    // The window and the splitter are saved under separate keys, so the height given to the detail
    // panel is remembered apart from the window's own layout.
    AddSaveControl(this, selectionlists_impl::WindowKey, QString());
    AddSaveControl(splDetailid, selectionlists_impl::SplitterKey, QString());
}

QString TfmLihtValikuList::GetSettingsSection()
{
    return m_settingsSection;
}

bool TfmLihtValikuList::ResearchOnSort()
{
    return true;
}

// Sorts by the first column showing exactly this field name, case included; when no column
// matches, the order stays as it was.
void TfmLihtValikuList::SortByField(const QString &fieldName)
{
    for (int column = 0; column < DBGrid1Model->columnCount(); ++column) {
        const db::Field *field = DBGrid1Model->fieldOfColumn(column);
        if (field && field->FieldName() == fieldName) {
            sortByColumn(column);
            return;
        }
    }
}

void TfmLihtValikuList::sortByColumn(int column)
{
    // A negative column stands for the grid's current one, which is how Ctrl+A calls this. With no
    // current cell it remains -1, hence the second check further down.
    if (column < 0) column = DBGrid1->currentIndex().column();
    if (!SortGridByColumn(DBGrid1, column, false, DataSetHasUnion(GetDataSet()), true)) return;
    // The select was opened anew: the column sorted by stays the selected
    // one, for the next Ctrl+A and the quick search.
    db::DataSet *ds = GetDataSet();
    // The model's row equals RecNo, and max turns a RecNo of -1 into row 0, so the column stays
    // selected even when the dataset has no current record.
    if (column >= 0 && ds && ds->Active())
        DBGrid1->setCurrentIndex(DBGrid1Model->index(std::max(0, ds->RecNo()), column));
}

void TfmLihtValikuList::DBGrid1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_A && (shift & Qt::ControlModifier)) sortByColumn(-1);
}

bool TfmLihtValikuList::DBGrid1KeyPress(const QString &typed)
{
    return OpenQuickSearch(this, DBGrid1, typed);
}

// Runs each time the window is hidden, not just on a confirmed choice, so settings are kept after
// a cancel as well.
void TfmLihtValikuList::FormClose()
{
    SaveSearchSettings();
}

// The base watches every key of the application: the grid's keys come
// here once, before the grid has them.
bool TfmLihtValikuList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            // Ctrl combinations are handled here and still go on to the base class, whereas text
            // the quick search has taken stops in this filter.
            Guarded([&] { DBGrid1KeyDown(key->key(), key->modifiers()); });
        } else if (!(key->modifiers() & Qt::AltModifier)) {
            // Stays false if the handler throws, since Guarded shows the error and returns; the
            // key then takes its normal way through the base class.
            bool taken = false;
            Guarded([&] { taken = DBGrid1KeyPress(key->text()); });
            if (taken) return true;
        }
    }
    return TfmListBaas::eventFilter(watched, event);
}

void TfmLihtValikuList::hideEvent(QHideEvent *event)
{
    // While the application is shutting down nothing is saved, as the objects that saving relies
    // on may already be going away.
    if (!QCoreApplication::closingDown()) Guarded([this] { FormClose(); });
    TfmListBaas::hideEvent(event);
}

// --- TfmValikuListYksKoik --------------------------------------------------------------

TfmValikuListYksKoik::TfmValikuListYksKoik(QWidget *owner, db::DataSet *listDataSet, const QString &caption,
    const QString &keyFieldName, const QString &nameFieldName, const QString &searchText, bool locate,
    const QString &settingsSection)
    : TfmLihtValikuList(
        owner, listDataSet, caption, keyFieldName, nameFieldName, searchText, locate, settingsSection)
{
    setObjectName(QStringLiteral("fmValikuListYksKoik"));
    btOk->setText(QStringLiteral("Ü&hele"));
    // Enter is to mean "for all" here, so the default moves to btAll. Switching off autoDefault as
    // well keeps this button from becoming the default again when it gets the focus.
    btOk->setDefault(false);
    btOk->setAutoDefault(false);
    btAll = new QPushButton(QStringLiteral("&Kõigile"), Panel2);
    btAll->setObjectName(QStringLiteral("btAll"));
    btAll->setDefault(true);
    auto *bottom = static_cast<QHBoxLayout *>(Panel2->layout());
    // Inserting at the index of btCancel puts the new button just before it: if btCancel is at 2,
    // btAll takes 2 and btCancel moves to 3.
    bottom->insertWidget(bottom->indexOf(btCancel), btAll);
    connect(btAll, &QPushButton::clicked, this, [this] { Guarded([this] { btAllClick(); }); });
    // The base constructor made this call before btAll and the new btOk text existed, so it is
    // repeated with this class's own meta-object.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Unlike the plain list, this one closes with mrOk even when no row or code could be stored, so
// its caller must be ready for an empty ResultCode.
void TfmValikuListYksKoik::AcceptSelection()
{
    StoreSelection();
    SetModalResult(ui::mrOk);
}

void TfmValikuListYksKoik::btAllClick()
{
    // The answer is carried by mrAll alone; emptying the results keeps a row stored earlier from
    // being taken for the choice.
    ResultCode.clear();
    ResultName.clear();
    SetModalResult(ui::mrAll);
}

// --- TdlgValiMitu ----------------------------------------------------------------------

TdlgValiMitu::TdlgValiMitu(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgValiMitu"));
    auto *root = new QVBoxLayout(this);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    root->addWidget(CheckListBox1, 1);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *buttons = new QHBoxLayout(Panel2);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    btOk = new QPushButton(QStringLiteral("&OK"), Panel2);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("&Loobu"), Panel2);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    root->addWidget(Panel2);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    // Created last, when the list and the buttons already exist under their object names; the
    // dialog owns it.
    auto *language = new TmunLanguage(this, &staticMetaObject);
    language->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
}

void TdlgValiMitu::AddItem(const QString &text, bool ticked)
{
    // Passing the list to the constructor appends the item, so indexes follow the order of the
    // AddItem calls, starting at 0.
    auto *item = new QListWidgetItem(text, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// An index outside the list gives no item and reads as not ticked; SetChecked ignores such an
// index in the same way.
bool TdlgValiMitu::Checked(int index) const
{
    const QListWidgetItem *item = CheckListBox1->item(index);
    return item && item->checkState() == Qt::Checked;
}

void TdlgValiMitu::SetChecked(int index, bool ticked)
{
    if (QListWidgetItem *item = CheckListBox1->item(index))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

int TdlgValiMitu::Count() const
{
    return CheckListBox1->count();
}

// Closes only when something is ticked or AllowNone is set; otherwise the click has no effect and
// the dialog stays open. With three items and only the second ticked, the loop ends after index 1.
// With AllowNone it does not run at all.
void TdlgValiMitu::btOkClick()
{
    bool any = AllowNone;
    for (int i = 0; i < Count() && !any; ++i)
        any = Checked(i);
    if (any) done(ui::mrOk);
}

// --- installing ------------------------------------------------------------------------

namespace registers
{

void InstallSelectionLists()
{
    Links().LihtValikuList
        = [](const QString &caption, db::DataSet &list, const QString &keyField, const QString &displayField,
              const QString &settingsSection, const QString &detailCaption, db::DataSet *detail,
              const QString *initialSearch, QString &chosenCode, QString &chosenName) {
              // A null initialSearch switches locating off. A pointer to empty text switches it
              // on, but LocateKey then returns at once, so the list keeps its position in both
              // cases.
              std::unique_ptr<TfmLihtValikuList> window(new TfmLihtValikuList(QApplication::activeWindow(),
                  &list, caption, keyField, displayField, initialSearch ? *initialSearch : QString(),
                  initialSearch != nullptr, settingsSection, detail, detailCaption));
              // On any other result the caller's chosenCode and chosenName keep their old values.
              // After mrOk the code is not empty, because AcceptSelection refuses a row without
              // one.
              if (ui::execModal(window.get()) != ui::mrOk) return false;
              chosenCode = window->ResultCode;
              chosenName = window->ResultName;
              return true;
          };
    SetGridQuickSearch([](QWidget *owner, const QString &typed, QTableView *grid) {
        TfQuickSearch popup(owner, typed, grid);
        ui::execModal(&popup);
    });
    InstallDataSetGridSorting();
}

// Undoes what InstallSelectionLists set. From then on a window that fetches the list link through
// Require gets the "ei ole saadaval" error instead of calling an empty function.
void RemoveSelectionLists()
{
    Links().LihtValikuList = nullptr;
    SetGridQuickSearch(nullptr);
    RemoveDataSetGridSorting();
}

} // namespace registers
