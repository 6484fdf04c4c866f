/*
 * Builds the setup dialogs shown before a text or print export, and the dialog that edits the
 * separators. A caller fills the base dialog with AddGroup and AddColumn, runs the table-choice
 * rule once, shows the dialog and, after OK, reads the ticks and the column order back from the
 * list items. Items in the column list carry the address of a record the dialog owns, so lists and
 * records must be cleared together. OK passes through accept() and the virtual CheckSettings(),
 * which keeps the dialog open while the choice is incomplete. The separators dialog instead writes
 * straight into the caller's record on OK.
 */
#include "common/exchange/exportsetup.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace
{

// The two lists keep different things under this one role: lbGroups the table's group index as an
// int, lbColumns the address of a TExpColumnInfo. A header row in lbColumns stores nothing here,
// and that is how it is told from a column.
constexpr int kInfoRole = Qt::UserRole;

// Flags are written only when they differ, so an item already in the wanted state does not emit
// itemChanged.
void setItemEnabled(QListWidgetItem *item, bool enabled)
{
    const Qt::ItemFlags flags = item->flags();
    const Qt::ItemFlags wanted = enabled ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled;
    if (wanted != flags) item->setFlags(wanted);
}

// An item that never got a check state, such as a header, counts as unticked.
bool itemTicked(const QListWidgetItem *item)
{
    return item->checkState() == Qt::Checked;
}

// A name without a dot after its last folder separator has no extension; a
// name that ends with a dot has an empty one and is left alone.
bool hasExtension(const QString &fileName)
{
    // The dot must come after the last slash: "a.b/list" has its dot at 1 and its slash at 3, so
    // it has no extension, while "list." has its dot at 4 and no slash (-1), so it has one.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype slash = fileName.lastIndexOf(u'/');
    return dot >= 0 && dot > slash;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QComboBox *makeSeparatorCombo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // A user may type any character; what is typed must not become an item.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

// The item the combo's text stands for, as a list box with an edit counts
// it: the selected item while its text is shown, an item whose text was typed
// exactly, else none (-1).
int chosenItem(const QComboBox *combo)
{
    // Editing the text of an editable combo can leave its current index behind, so the index
    // counts only while its item's text is still shown. With item 0 current and ";" typed over it,
    // the lookup decides instead, and gives -1 if no item reads ";". Case matters: "tab" is not
    // the item "TAB".
    const QString text = combo->currentText();
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemText(current) == text) return current;
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void showTyped(QComboBox *combo, QChar ch)
{
    // This replaces the text and leaves the current index where it was, which is why chosenItem()
    // compares the text before it trusts the index.
    combo->setEditText(QString(ch));
}

} // namespace

// --- the column list ------------------------------------------------------------

TExpColumnList::TExpColumnList(QWidget *parent)
    : QListWidget(parent)
{
    // Single selection keeps a drag to one row, which the drag handlers then read from
    // currentRow().
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
}

TExpColumnInfo *TExpColumnList::ColumnAt(int row) const
{
    // item() gives null for a row out of range, including the -1 that targetRow() returns for
    // empty space.
    const QListWidgetItem *it = item(row);
    if (!it) return nullptr;
    // A header has no value under the role, so the conversion gives 0 and the result is null. For
    // a column the record belongs to the dialog's m_columns; the pointer is good until
    // ClearLists().
    return reinterpret_cast<TExpColumnInfo *>(it->data(kInfoRole).value<quintptr>());
}

bool TExpColumnList::CanDropOn(int from, int to) const
{
    // With a header at row 0, columns of table 0 at rows 1 to 3 and the next header at row 4,
    // moving 1 to 3 is allowed. Moving 1 to 4 is refused because a header has no record, and
    // moving 1 to 5 because the group differs.
    if (from == to) return false;
    const TExpColumnInfo *dragged = ColumnAt(from);
    const TExpColumnInfo *target = ColumnAt(to);
    return dragged && target && dragged->GroupIndex == target->GroupIndex;
}

bool TExpColumnList::DropColumn(int from, int to)
{
    if (!CanDropOn(from, to)) return false;
    // takeItem() hands the item over and shifts the rows below it up by one, so the insertion
    // counts rows without it. For A, B, C at rows 1 to 3, moving 1 to 3 gives B, C, A and moving 3
    // to 1 gives C, A, B: the item always ends at row to, after the target when moved down and
    // before it when moved up.
    QListWidgetItem *moved = takeItem(from);
    insertItem(to, moved);
    setCurrentRow(to);
    return true;
}

int TExpColumnList::targetRow(const QDropEvent *event) const
{
    // The event's position is in viewport coordinates, as itemAt() expects. Below the last item
    // there is nothing, and the -1 makes CanDropOn() refuse.
    const QListWidgetItem *under = itemAt(event->position().toPoint());
    return under ? row(under) : -1;
}

void TExpColumnList::dragEnterEvent(QDragEnterEvent *event)
{
    // Drags from other widgets are turned away here, since the later steps take the source row
    // from this list's own current row.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TExpColumnList::dragMoveEvent(QDragMoveEvent *event)
{
    // This is the same test DropColumn() makes, so the cursor shows beforehand whether a drop on
    // this row would be taken.
    if (event->source() == this && CanDropOn(currentRow(), targetRow(event)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TExpColumnList::dropEvent(QDropEvent *event)
{
    // The source is checked first, so a foreign drag never moves a row of this list.
    if (event->source() != this || !DropColumn(currentRow(), targetRow(event))) {
        event->ignore();
        return;
    }
    // The move is done here; a move action would make the view remove the
    // dragged row once more after the drag ends.
    event->setDropAction(Qt::CopyAction);
    // accept() keeps the copy action set above; acceptProposedAction() would put the proposed
    // action back in its place.
    event->accept();
}

// --- the base dialog ------------------------------------------------------------

TfmBaasTxtExportSetup::TfmBaasTxtExportSetup(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmBaasTxtExportSetup"));
    setWindowTitle(QStringLiteral("Ekspordi seadistused"));
    SetDesktopFont(this);
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    panTop = new QWidget(this);
    panTop->setObjectName(QStringLiteral("panTop"));

    panColumns = new QWidget(this);
    panColumns->setObjectName(QStringLiteral("panColumns"));
    lblTables = new QLabel(QStringLiteral(" Tabelid ja tabeliveerud:"), panColumns);
    lblTables->setObjectName(QStringLiteral("lblTables"));
    cbGroupLineBreaks = new QCheckBox(QStringLiteral("tabelid hierarhiliselt, eraldi ridadel"), panColumns);
    cbGroupLineBreaks->setObjectName(QStringLiteral("cbGroupLineBreaks"));
    // Hidden in the base dialog; the text export's dialog shows it again.
    cbGroupLineBreaks->hide();

    Splitter1 = new QSplitter(Qt::Horizontal, panColumns);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither list can be dragged down to zero width.
    Splitter1->setChildrenCollapsible(false);
    lbGroups = new QListWidget(Splitter1);
    lbGroups->setObjectName(QStringLiteral("lbGroups"));
    lbColumns = new TExpColumnList(Splitter1);
    lbColumns->setObjectName(QStringLiteral("lbColumns"));
    // Extra width is shared 2 to 3: of 100 more pixels the tables get about 40 and the columns 60.
    Splitter1->setStretchFactor(0, 2);
    Splitter1->setStretchFactor(1, 3);
    // itemChanged reports a change of tick, but also of any other item data. While m_filling is
    // set the rule is not run, so it does not work on lists that are half filled or half cleared.
    connect(lbGroups, &QListWidget::itemChanged, this, [this] {
        if (!m_filling) lbGroupsClickCheck();
    });

    popColumns = new QMenu(this);
    popColumns->setObjectName(QStringLiteral("popColumns"));
    const std::pair<int, const char16_t *> commands[] = {
        { ptTickAll, u"Grupp: vali kõik" },
        { ptUntickAll, u"Grupp: eemalda kõik" },
        { ptInvert, u"Grupp: valik vastupidiseks" },
    };
    for (const auto &[tag, text] : commands) {
        QAction *action = popColumns->addAction(QString::fromUtf16(text));
        action->setObjectName(QStringLiteral("miGroup%1").arg(tag));
        action->setData(tag);
        // The tag is copied into the lambda because the commands array is gone once the
        // constructor ends, while the action lives on with the menu.
        connect(action, &QAction::triggered, this, [this, tag] { popColumnsClick(tag); });
    }
    lbColumns->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbColumns, &QWidget::customContextMenuRequested, this, &TfmBaasTxtExportSetup::OpenColumnsPopup);

    auto *caption = new QHBoxLayout;
    caption->addWidget(lblTables);
    caption->addStretch();
    caption->addWidget(cbGroupLineBreaks);
    auto *columnsLayout = new QVBoxLayout(panColumns);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    columnsLayout->addLayout(caption);
    columnsLayout->addWidget(Splitter1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panTop);
    layout->addWidget(panColumns, 1);
    // The button row is made here, so panBottom and its layout already exist when a derived
    // constructor adds a button to them.
    layout->addWidget(makeBottomButtons());
    // Called once this level's widgets exist. Each derived constructor makes the same call with
    // its own meta object after adding its widgets.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmBaasTxtExportSetup::~TfmBaasTxtExportSetup()
{
    // The members are destroyed before the child widgets, so without this the column items would
    // outlive the records they point to.
    ClearLists();
}

QWidget *TfmBaasTxtExportSetup::makeBottomButtons()
{
    panBottom = new QWidget(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    btOk = makeButton(panBottom, "btOk", QStringLiteral("&OK"));
    btOk->setDefault(true);
    btCancel = makeButton(panBottom, "btCancel", QStringLiteral("&Loobu"));
    // The call is virtual and goes through CheckSettings(), so OK may leave the dialog open.
    // Cancel goes straight to reject() and checks nothing.
    connect(btOk, &QPushButton::clicked, this, &TfmBaasTxtExportSetup::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout(panBottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    return panBottom;
}

void TfmBaasTxtExportSetup::AddGroup(const QString &title, int groupIndex, bool ticked, bool enabled)
{
    // One table becomes two items: a bold header in the column list and a tickable row in the
    // table list. AddColumn() appends at the end, so a table's columns must be added before the
    // next AddGroup() to stand under their own header.
    m_filling = true;
    auto *header = new QListWidgetItem(title);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    // A header is neither ticked nor dragged; it only names the columns below.
    header->setFlags(Qt::ItemIsEnabled);
    header->setBackground(palette().brush(QPalette::Button));
    lbColumns->addItem(header);

    auto *table = new QListWidgetItem(title);
    // Without the enabled flag the user cannot change the tick, but the initial tick still counts
    // for GroupTicked() and for the table-choice rule.
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    if (enabled) flags |= Qt::ItemIsEnabled;
    table->setFlags(flags);
    // The index is stored with the item, so readers need not assume that it equals the row.
    table->setData(kInfoRole, groupIndex);
    table->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    lbGroups->addItem(table);
    m_filling = false;
}

void TfmBaasTxtExportSetup::AddColumn(
    const QString &caption, const QString &fieldName, const QString &displayName, int groupIndex, bool ticked)
{
    // The record is allocated on its own, so its address stays the same when m_columns grows and
    // moves its pointers. The item below can therefore keep that address.
    auto info = std::make_unique<TExpColumnInfo>(
        TExpColumnInfo { caption, fieldName, displayName, groupIndex, ticked });
    auto *item = new QListWidgetItem(caption);
    // A new column starts enabled whatever its table's state; lbGroupsClickCheck() disables it
    // later where the rule asks for it.
    item->setFlags(
        Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    item->setData(kInfoRole, QVariant::fromValue(reinterpret_cast<quintptr>(info.get())));
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    m_columns.push_back(std::move(info));
    lbColumns->addItem(item);
}

void TfmBaasTxtExportSetup::ClearLists()
{
    // The items go before the records, so no item is left holding the address of a freed record.
    // m_filling keeps the table-choice rule from running meanwhile.
    m_filling = true;
    lbColumns->clear();
    lbGroups->clear();
    m_columns.clear();
    m_filling = false;
}

void TfmBaasTxtExportSetup::lbGroupsClickCheck()
{
    // Starting at the row count stands for "none ticked": with tables 0, 1 and 2 and no tick,
    // lowest stays 3 and the columns of 0 and 1 are disabled. With only table 1 ticked, lowest is
    // 1 and just table 0's columns are disabled. With 0 and 2 ticked, lowest is 0, so the columns
    // of the unticked table 1 can be chosen too.
    int lowest = lbGroups->count();
    int top = -1;
    for (int r = 0; r < lbGroups->count(); ++r) {
        const int group = GroupIndexAt(r);
        top = std::max(top, group);
        if (GroupTicked(r)) lowest = std::min(lowest, group);
    }
    // The top table's columns keep their state: its columns are offered
    // whatever is ticked below it.
    for (int r = 0; r < lbColumns->count(); ++r) {
        const TExpColumnInfo *info = lbColumns->ColumnAt(r);
        // Only the enabled state changes here. A disabled column keeps its tick, which counts
        // again once its table comes back into range.
        if (info && info->GroupIndex < top) setItemEnabled(lbColumns->item(r), info->GroupIndex >= lowest);
    }
}

bool TfmBaasTxtExportSetup::CheckSettings()
{
    // With the column panel hidden there is no choice to make, so the check passes.
    if (panColumns->isHidden()) return true;
    for (int r = 0; r < lbColumns->count(); ++r) {
        const QListWidgetItem *item = lbColumns->item(r);
        // One column that is both ticked and enabled is enough. A ticked column that the
        // table-choice rule disabled does not count.
        if (lbColumns->ColumnAt(r) && (item->flags() & Qt::ItemIsEnabled) && itemTicked(item)) return true;
    }
    ui::ShowMessage(_(QStringLiteral("Ühtegi veergu pole valitud")));
    return false;
}

void TfmBaasTxtExportSetup::OpenColumnsPopup(const QPoint &pos)
{
    // popup() returns at once and the command arrives later, so the point is kept for
    // popColumnsClick(). It is in viewport coordinates, as mapToGlobal() and itemAt() need.
    m_popupPoint = pos;
    popColumns->popup(lbColumns->viewport()->mapToGlobal(pos));
}

void TfmBaasTxtExportSetup::popColumnsClick(int tag)
{
    // A menu opened over empty space has no table to act on, so its commands do nothing.
    const QListWidgetItem *under = lbColumns->itemAt(m_popupPoint);
    if (!under) return;
    int row = lbColumns->row(under);
    // A header stands for the table below it.
    if (!lbColumns->ColumnAt(row) && row < lbColumns->count() - 1) ++row;
    // A header without a column below it still leads to a row with no record, and applyToGroup()
    // then changes nothing.
    applyToGroup(row, tag);
}

void TfmBaasTxtExportSetup::applyToGroup(int row, int tag)
{
    // The row only names the table: its group index picks the columns, wherever they stand. An
    // unknown tag is ignored.
    const TExpColumnInfo *chosen = lbColumns->ColumnAt(row);
    if (!chosen || tag < ptTickAll || tag > ptInvert) return;
    for (int r = 0; r < lbColumns->count(); ++r) {
        const TExpColumnInfo *info = lbColumns->ColumnAt(r);
        if (!info || info->GroupIndex != chosen->GroupIndex) continue;
        QListWidgetItem *item = lbColumns->item(r);
        // Invert turns on, off, on into off, on, off; otherwise the tick is true for ptTickAll and
        // false for ptUntickAll. Disabled columns are changed as well.
        const bool tick = tag == ptInvert ? !itemTicked(item) : tag == ptTickAll;
        item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
}

int TfmBaasTxtExportSetup::GroupCount() const
{
    return lbGroups->count();
}

int TfmBaasTxtExportSetup::GroupIndexAt(int row) const
{
    const QListWidgetItem *item = lbGroups->item(row);
    // A row out of range gives -1, which is below the index of any registered table.
    return item ? item->data(kInfoRole).toInt() : -1;
}

bool TfmBaasTxtExportSetup::GroupTicked(int row) const
{
    const QListWidgetItem *item = lbGroups->item(row);
    return item && itemTicked(item);
}

std::vector<TfmBaasTxtExportSetup::ColumnChoice> TfmBaasTxtExportSetup::Columns() const
{
    // The rows are read from top to bottom, so the result follows the order the user dragged the
    // columns into. The tick comes from the item, since Info->Ticked holds just the initial one.
    // Info is borrowed from the dialog and is valid until ClearLists().
    std::vector<ColumnChoice> columns;
    for (int r = 0; r < lbColumns->count(); ++r) {
        const TExpColumnInfo *info = lbColumns->ColumnAt(r);
        if (!info) continue;
        const QListWidgetItem *item = lbColumns->item(r);
        columns.push_back({ info, itemTicked(item), bool(item->flags() & Qt::ItemIsEnabled) });
    }
    return columns;
}

void TfmBaasTxtExportSetup::accept()
{
    // A refused check returns without closing, so the user can correct the choice in the same
    // dialog.
    if (!CheckSettings()) return;
    QDialog::accept();
}

// --- the text export's setup ----------------------------------------------------

TfmTxtExportSetup::TfmTxtExportSetup(QWidget *owner, TTxtExportSetupModule *module)
    : TfmBaasTxtExportSetup(owner)
    , m_module(module)
{
    setObjectName(QStringLiteral("fmTxtExportSetup"));
    cbGroupLineBreaks->show();

    lblDestFileName = new QLabel(QStringLiteral("Failinimi"), panTop);
    lblDestFileName->setObjectName(QStringLiteral("lblDestFileName"));
    edDestFileName = new QLineEdit(panTop);
    edDestFileName->setObjectName(QStringLiteral("edDestFileName"));
    lblDestFileName->setBuddy(edDestFileName);
    btnSelectFileName = makeButton(panTop, "btnSelectFileName", QStringLiteral("..."));
    // Push buttons in a QDialog are auto-default and would take Enter over from OK while they have
    // the focus.
    btnSelectFileName->setAutoDefault(false);
    cbAddToFileEnd = new QCheckBox(QStringLiteral("Lisa faili lõppu"), panTop);
    cbAddToFileEnd->setObjectName(QStringLiteral("cbAddToFileEnd"));
    cbCopyToClipBoard = new QCheckBox(QStringLiteral("Kopeeri tulemus lõikelauale"), panTop);
    cbCopyToClipBoard->setObjectName(QStringLiteral("cbCopyToClipBoard"));
    btFormatSettings = makeButton(panTop, "btFormatSettings", QStringLiteral("Eraldajad"));
    btFormatSettings->setAutoDefault(false);
    // Without a module there are no separators to edit, so the button is greyed.
    btFormatSettings->setEnabled(module != nullptr);

    SaveDialog1.mode = ui::FileRequest::Save;
    // CheckSettings() also appends this extension to a typed name that has none.
    SaveDialog1.defaultExt = QStringLiteral("csv");
    SaveDialog1.filter = _(QStringLiteral("CSV-tekstifailid (*.txt, *.csv)|*.csv;*.txt|Kõik failid|*.*"));
    SaveDialog1.overwritePrompt = true;

    connect(btnSelectFileName, &QPushButton::clicked, this, &TfmTxtExportSetup::btnSelectFileNameClick);
    connect(btFormatSettings, &QPushButton::clicked, this, &TfmTxtExportSetup::btFormatSettingsClick);
    // toggled is emitted for a change made in code too, so the file controls follow the box
    // however it was set.
    connect(cbCopyToClipBoard, &QCheckBox::toggled, this, &TfmTxtExportSetup::cbCopyToClipBoardClick);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(lblDestFileName);
    fileRow->addWidget(edDestFileName, 1);
    fileRow->addWidget(btnSelectFileName);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(cbAddToFileEnd);
    choiceRow->addWidget(cbCopyToClipBoard);
    choiceRow->addStretch();
    choiceRow->addWidget(btFormatSettings);
    auto *top = new QVBoxLayout(panTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addLayout(fileRow);
    top->addLayout(choiceRow);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

bool TfmTxtExportSetup::CheckSettings()
{
    // The column check comes first, so a missing column is reported before a missing file name.
    // Output to the clipboard needs no name and skips the rest.
    if (!TfmBaasTxtExportSetup::CheckSettings()) return false;
    if (cbCopyToClipBoard->isChecked()) return true;
    const QString name = edDestFileName->text().trimmed();
    if (name.isEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Failinimi määramata")));
        return false;
    }
    // The completed name goes back into the edit, where it is read after OK: "list" becomes
    // "list.csv", while "list.txt" stays as it is.
    if (!hasExtension(name)) edDestFileName->setText(name + u'.' + SaveDialog1.defaultExt);
    return true;
}

void TfmTxtExportSetup::cbCopyToClipBoardClick()
{
    // The controls are only greyed, so the typed name is there again when the box is unticked.
    const bool toFile = !cbCopyToClipBoard->isChecked();
    edDestFileName->setEnabled(toFile);
    btnSelectFileName->setEnabled(toFile);
    cbAddToFileEnd->setEnabled(toFile);
    lblDestFileName->setEnabled(toFile);
}

void TfmTxtExportSetup::btnSelectFileNameClick()
{
    // A copy is filled in, so the name and folder of one showing do not stay in SaveDialog1. The
    // initial folder is used only while no name is typed.
    ui::FileRequest request = SaveDialog1;
    const QString name = edDestFileName->text().trimmed();
    request.fileName = name;
    if (name.isEmpty() && !InitialDir.isEmpty()) request.folder = InitialDir;
    const ui::FileChoice choice = ui::chooseFile(request);
    // A cancelled choice leaves the typed name alone.
    if (choice.accepted) edDestFileName->setText(choice.files.first());
}

void TfmTxtExportSetup::btFormatSettingsClick()
{
    if (m_module) m_module->EditSeparators();
}

// --- the print export's setup ---------------------------------------------------

TfmTxtPrintExportSetup::TfmTxtPrintExportSetup(QWidget *owner)
    : TfmBaasTxtExportSetup(owner)
{
    setObjectName(QStringLiteral("fmTxtPrintExportSetup"));
    setWindowTitle(QStringLiteral("Väljatrüki seadistused"));
    panTop->hide();
    btPrinter = makeButton(panBottom, "btPrinter", QStringLiteral("Printer"));
    btPrinter->setAutoDefault(false);
    btPrinter->hide();
    // The cast relies on makeBottomButtons() giving panBottom a QHBoxLayout. Index 0 is before the
    // stretch, so "Printer" stands at the left edge, away from OK and Cancel.
    static_cast<QHBoxLayout *>(panBottom->layout())->insertWidget(0, btPrinter);
    connect(btPrinter, &QPushButton::clicked, this, &TfmTxtPrintExportSetup::btPrinterClick);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmTxtPrintExportSetup::showEvent(QShowEvent *event)
{
    // Decided at every showing, because ReportPrinterSetup can be set or emptied between two
    // showings of the same dialog.
    btPrinter->setVisible(bool(ReportPrinterSetup));
    TfmBaasTxtExportSetup::showEvent(event);
}

void TfmTxtPrintExportSetup::btPrinterClick()
{
    // Calling an empty std::function would throw, so the click is checked as well as the button's
    // visibility.
    if (ReportPrinterSetup) ReportPrinterSetup();
}

// --- the separators -------------------------------------------------------------

TdlgTxtExpSeparators::TdlgTxtExpSeparators(QWidget *owner, TTxtExpSepSettings &settings)
    : QDialog(owner)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("dlgTxtExpSeparators"));
    setWindowTitle(QStringLiteral("TXT-eksport: eraldajad"));
    SetDesktopFont(this);
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    // The texts are translated, but accept() goes by item positions, so the order of the items
    // must stay: item 0 is the default, TAB for fields and "not used" for the text quote, and item
    // 1 of cbThousandSep is "not used".
    const QString byDefault = _(QStringLiteral("(vaikimisi)"));
    const QString notUsed = _(QStringLiteral("(ei kasuta)"));
    cbThousandSep = makeSeparatorCombo(this, "cbThousandSep", { byDefault, notUsed });
    cbDecimalSep
        = makeSeparatorCombo(this, "cbDecimalSep", { byDefault, QStringLiteral(","), QStringLiteral(".") });
    cbDateSep
        = makeSeparatorCombo(this, "cbDateSep", { byDefault, QStringLiteral("."), QStringLiteral("/") });
    cbTimeSep = makeSeparatorCombo(this, "cbTimeSep", { byDefault, QStringLiteral(":") });
    cbFieldSep = makeSeparatorCombo(
        this, "cbFieldSep", { QStringLiteral("TAB"), QStringLiteral(";"), QStringLiteral(",") });
    cbStringSep
        = makeSeparatorCombo(this, "cbStringSep", { notUsed, QStringLiteral("\""), QStringLiteral("'") });

    auto *form = new QFormLayout;
    const std::pair<const char16_t *, QComboBox *> rows[] = {
        { u"Tuhandete eraldaja:", cbThousandSep },
        { u"Murdosa eraldaja:", cbDecimalSep },
        { u"Kuupäevaeraldaja:", cbDateSep },
        { u"Kellaaja eraldaja:", cbTimeSep },
        { u"Väljade eraldaja:", cbFieldSep },
        { u"Teksti eraldaja:", cbStringSep },
    };
    int n = 1;
    for (const auto &[text, combo] : rows) {
        auto *label = new QLabel(QString::fromUtf16(text), this);
        label->setObjectName(QStringLiteral("Label%1").arg(n++));
        label->setBuddy(combo);
        form->addRow(label, combo);
    }

    btOk = makeButton(this, "btOk", QStringLiteral("&OK"));
    btOk->setDefault(true);
    btCancel = makeButton(this, "btCancel", QStringLiteral("&Loobu"));
    connect(btOk, &QPushButton::clicked, this, &TdlgTxtExpSeparators::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(320);

    // The combos must exist by now, as the current record is shown in them.
    readSettings();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TdlgTxtExpSeparators::readSettings()
{
    const TTxtExpSepSettings &s = m_settings;
    // A TAB would be invisible in the edit, so it is shown as the "TAB" item, and so is a
    // separator that was never set.
    if (!s.FieldSep.isNull() && s.FieldSep != u'\t')
        showTyped(cbFieldSep, s.FieldSep);
    else
        cbFieldSep->setCurrentIndex(0);

    if (!s.StringSep.isNull())
        showTyped(cbStringSep, s.StringSep);
    else
        cbStringSep->setCurrentIndex(0);

    // "Not used" comes first: with UseThousandSep false, item 1 is shown even if ThousandSep still
    // holds a character.
    if (!s.UseThousandSep)
        cbThousandSep->setCurrentIndex(1);
    else if (!s.ThousandSep.isNull())
        showTyped(cbThousandSep, s.ThousandSep);
    else
        cbThousandSep->setCurrentIndex(0);

    for (const auto &[combo, ch] : { std::pair { cbDecimalSep, s.DecimalSep },
             std::pair { cbDateSep, s.DateSep }, std::pair { cbTimeSep, s.TimeSep } }) {
        // A null character means the writer's default and is shown as item 0; any other is shown
        // as typed text.
        if (!ch.isNull())
            showTyped(combo, ch);
        else
            combo->setCurrentIndex(0);
    }
}

void TdlgTxtExpSeparators::accept()
{
    TTxtExpSepSettings &s = m_settings;

    // Only the first character counts, so ";;" gives ";". An empty text falls back to TAB. The
    // text is not trimmed, so a blank can separate fields.
    const QString field = cbFieldSep->currentText();
    if (chosenItem(cbFieldSep) == 0 || field.isEmpty() || field == cbFieldSep->itemText(0))
        s.FieldSep = u'\t';
    else
        s.FieldSep = field.front();

    // Here blanks are trimmed: a text of blanks alone means no quoting, and a quote typed after a
    // blank is still found.
    const QString quote = cbStringSep->currentText();
    const QString quoteTrimmed = quote.trimmed();
    if (chosenItem(cbStringSep) == 0 || quoteTrimmed.isEmpty() || quote == cbStringSep->itemText(0))
        s.StringSep = QChar(0);
    else
        s.StringSep = quoteTrimmed.front();

    // A blank is a thousand separator of its own, so this text is not trimmed.
    const int thousandItem = chosenItem(cbThousandSep);
    const QString thousand = cbThousandSep->currentText();
    // Set before ThousandSep, which reads it. "Not used" gives false and 0, the default gives true
    // and 0, a typed blank gives true and the blank, and an empty text acts like the default.
    s.UseThousandSep = thousandItem != 1;
    s.ThousandSep
        = s.UseThousandSep && thousandItem != 0 && !thousand.isEmpty() ? thousand.front() : QChar(0);

    // Unlike the thousand separator, a blank is no decimal separator: after trimming it is empty
    // and stands for the default.
    const QString decimal = cbDecimalSep->currentText().trimmed();
    s.DecimalSep = chosenItem(cbDecimalSep) == 0 || decimal.isEmpty() ? QChar(0) : decimal.front();

    for (const auto &[combo, target] :
        { std::pair { cbDateSep, &s.DateSep }, std::pair { cbTimeSep, &s.TimeSep } }) {
        // Date and time separators are taken untrimmed, so a typed blank is kept; item 0 or an
        // empty text gives 0, the default.
        const QString text = combo->currentText();
        *target = chosenItem(combo) == 0 || text.isEmpty() ? QChar(0) : text.front();
    }
    // The record is changed only on this path; Cancel goes to reject() and leaves it as it was.
    QDialog::accept();
}

bool EditTxtExpSeparators(QWidget *owner, TTxtExpSepSettings &settings)
{
    // The dialog holds a reference to the caller's record, so nothing has to be copied back after
    // OK.
    TdlgTxtExpSeparators dialog(owner, settings);
    return ui::execModal(&dialog) == ui::mrOk;
}
