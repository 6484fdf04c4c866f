#include "common/designers/screengrid.h"

#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The lines of a memo as a string list: no line for an empty text, and a
// closing line break adds no empty line.
QStringList gridMemoLines(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty()) return {};
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

} // namespace

// --- the column frame ------------------------------------------------------------------

TfrGridiColumn::TfrGridiColumn(QWidget *parent)
    : TfrVormiVali(parent)
{
    setObjectName(QStringLiteral("frGridiColumn"));
    rgAlign = new TDesignerRadioGroup(QStringLiteral("Joondamine"),
        { QStringLiteral("Vasakule"), QStringLiteral("Keskele"), QStringLiteral("Paremale ") }, 3, this);
    rgAlign->setObjectName(QStringLiteral("rgAlign"));
    m_layout->addWidget(rgAlign, m_row++, 0, 1, 2);
    edWidth = new QLineEdit(this);
    edWidth->setObjectName(QStringLiteral("edWidth"));
    auto *caption = new QLabel(QStringLiteral("Laius:"), this);
    caption->setBuddy(edWidth);
    m_layout->addWidget(caption, m_row, 0);
    m_layout->addWidget(edWidth, m_row++, 1);
    WatchRadios(rgAlign);
    WatchEdit(edWidth);
}

void TfrGridiColumn::clearEdited()
{
    if (EditedFlag) *EditedFlag = false;
    if (OnEdited) OnEdited();
}

void TfrGridiColumn::ShowColumn(const TGridColDesc &column)
{
    ShowControl(column);
    rgAlign->SetItemIndex(column.Align);
    edWidth->setText(QString::number(column.Width));
    clearEdited();
}

void TfrGridiColumn::StoreColumn(TGridColDesc &column)
{
    // The width is read before anything is stored, so that a bad width
    // leaves the whole column as it was.
    const int width = StrToIntChecked(edWidth->text().trimmed());
    StoreControl(column);
    column.Align = rgAlign->ItemIndex();
    column.Width = width;
    clearEdited();
}

// --- the designer with grids -------------------------------------------------------------

TfmDokFormDesc1::TfmDokFormDesc1(QWidget *parent)
    : TfmDokFormDesc(parent)
{
    setObjectName(QStringLiteral("fmDokFormDesc1"));

    auto makeList = [this](const char *name) {
        auto *list = new QListWidget(this);
        list->setObjectName(QLatin1String(name));
        return list;
    };
    auto makeButton = [this](const char *name, const QString &text) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    auto makeTool = [this](const char *name, QStyle::StandardPixmap icon, const QString &hint) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(hint);
        return button;
    };

    // The left panel: grids and their columns below the fields.
    lblTabelid = new QLabel(QStringLiteral("  Tabelid"), this);
    lblTabelid->setObjectName(QStringLiteral("lblTabelid"));
    lblTabelid->setAutoFillBackground(true);
    QPalette palette = lblTabelid->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    lblTabelid->setPalette(palette);
    lbGrids = makeList("lbGrids");
    lbGridCols = makeList("lbGridCols");
    btNewVar = makeTool("btNewVar", QStyle::SP_FileIcon, QStringLiteral("Lisa"));
    btDelVar = makeTool("btDelVar", QStyle::SP_TrashIcon, QStringLiteral("Kustuta"));
    btVarUp = makeTool("btVarUp", QStyle::SP_ArrowUp, QString());
    btVarDown = makeTool("btVarDown", QStyle::SP_ArrowDown, QString());
    LeftLayout()->addWidget(lblTabelid);
    LeftLayout()->addWidget(lbGrids);
    LeftLayout()->addWidget(lbGridCols, 1);
    auto *bottom = new QHBoxLayout;
    for (QToolButton *b : { btNewVar, btDelVar, btVarUp, btVarDown })
        bottom->addWidget(b);
    bottom->addStretch();
    LeftLayout()->addLayout(bottom);

    // The right panel: the grid editor and the column frame.
    gbTabel = new QGroupBox(this);
    gbTabel->setObjectName(QStringLiteral("gbTabel"));
    auto *gridLayout = new QGridLayout(gbTabel);
    auto addEdit = [&](const char *name, const QString &label, int row) {
        auto *edit = new QLineEdit(gbTabel);
        edit->setObjectName(QLatin1String(name));
        gridLayout->addWidget(new QLabel(label, gbTabel), row, 0);
        gridLayout->addWidget(edit, row, 1);
        return edit;
    };
    edGridName = addEdit("edGridName", QStringLiteral("Tabeli nimi:"), 0);
    edTableCaption = addEdit("edTableCaption", QStringLiteral("Tabeli pealkiri:"), 1);
    edDepName = addEdit("edDepName", QStringLiteral("Süsteeminimi:"), 2);
    cbGridEnabled = new QCheckBox(QStringLiteral("On käsitsi täidetav"), gbTabel);
    cbGridEnabled->setObjectName(QStringLiteral("cbGridEnabled"));
    cbGridIsVisible = new QCheckBox(QStringLiteral("On nähtav"), gbTabel);
    cbGridIsVisible->setObjectName(QStringLiteral("cbGridIsVisible"));
    gridLayout->addWidget(cbGridEnabled, 3, 1);
    gridLayout->addWidget(cbGridIsVisible, 4, 1);
    gbTabeliSQL = new QGroupBox(QStringLiteral("Tabeli SQL"), gbTabel);
    gbTabeliSQL->setObjectName(QStringLiteral("gbTabeliSQL"));
    auto *sqlLayout = new QVBoxLayout(gbTabeliSQL);
    memSQL = new QPlainTextEdit(gbTabeliSQL);
    memSQL->setObjectName(QStringLiteral("memSQL"));
    memSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    memSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memSQL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sqlLayout->addWidget(memSQL);
    gridLayout->addWidget(gbTabeliSQL, 5, 0, 1, 2);
    auto *gridButtons = new QHBoxLayout;
    btGridOK = makeButton("btGridOK", QStringLiteral("OK"));
    btGridLoobu = makeButton("btGridLoobu", QStringLiteral("Loobu"));
    gridButtons->addWidget(btGridOK);
    gridButtons->addWidget(btGridLoobu);
    gridButtons->addStretch();
    gridLayout->addLayout(gridButtons, 6, 0, 1, 2);
    RightLayout()->addWidget(gbTabel);

    gbTabeliVeerg = new QGroupBox(QStringLiteral("Tabeli veerg"), this);
    gbTabeliVeerg->setObjectName(QStringLiteral("gbTabeliVeerg"));
    auto *columnLayout = new QVBoxLayout(gbTabeliVeerg);
    frGridiColumn1 = new TfrGridiColumn(gbTabeliVeerg);
    frGridiColumn1->setObjectName(QStringLiteral("frGridiColumn1"));
    columnLayout->addWidget(frGridiColumn1);
    auto *columnButtons = new QHBoxLayout;
    btVeergOK = makeButton("btVeergOK", QStringLiteral("OK"));
    btVeerLoobu = makeButton("btVeerLoobu", QStringLiteral("Loobu"));
    columnButtons->addWidget(btVeergOK);
    columnButtons->addWidget(btVeerLoobu);
    columnButtons->addStretch();
    columnLayout->addLayout(columnButtons);
    RightLayout()->addWidget(gbTabeliVeerg);

    frGridiColumn1->EditedFlag = &ColumnEdited;
    frGridiColumn1->OnEdited = [this] { UpdateButtons(); };
    SetDesignerLinkLook(frGridiColumn1->lbValem);

    auto onClick = [this](QAbstractButton *button, void (TfmDokFormDesc1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
            [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
    };
    connect(lbGrids, &QListWidget::currentRowChanged, this, [this] { Guard([this] { lbGridsClick(); }); });
    connect(
        lbGridCols, &QListWidget::currentRowChanged, this, [this] { Guard([this] { lbGridColsClick(); }); });
    onClick(btGridOK, &TfmDokFormDesc1::btGridOKClick);
    onClick(btGridLoobu, &TfmDokFormDesc1::btGridLoobuClick);
    onClick(btVeergOK, &TfmDokFormDesc1::btVeergOKClick);
    onClick(btVeerLoobu, &TfmDokFormDesc1::btVeerLoobuClick);
    onClick(btNewVar, &TfmDokFormDesc1::btNewVarClick);
    onClick(btDelVar, &TfmDokFormDesc1::btDelVarClick);
    onClick(btVarUp, &TfmDokFormDesc1::btVarUpClick);
    onClick(btVarDown, &TfmDokFormDesc1::btVarDownClick);
    for (QLineEdit *edit : { edGridName, edTableCaption, edDepName })
        connect(edit, &QLineEdit::textChanged, this, [this] { edGridNameChange(); });
    connect(memSQL, &QPlainTextEdit::textChanged, this, [this] { edGridNameChange(); });
    for (QCheckBox *box : { cbGridEnabled, cbGridIsVisible })
        connect(box, &QCheckBox::clicked, this, [this] { cbGridEnabledClick(); });
}

TDocFormDescGrids &TfmDokFormDesc1::Grids() const
{
    return static_cast<TDocFormDescGrids &>(*FormDesc);
}

TGridDesc &TfmDokFormDesc1::currentGridDesc() const
{
    TGridDesc *grid = Grids().Grids[CurrentGrid];
    if (!grid) throw EAppError(_(QStringLiteral("Ei suuda leida tabelikirjeldust")));
    return *grid;
}

// --- virtual operations ----------------------------------------------------------------

void TfmDokFormDesc1::UpdateButtons()
{
    TfmDokFormDesc::UpdateButtons();
    btVeergOK->setEnabled(ColumnEdited);
    btVeerLoobu->setEnabled(ColumnEdited && lbGridCols->count() > 0);
    btGridOK->setEnabled(ColumnEdited || GridEdited);
    btGridLoobu->setEnabled(ColumnEdited || (GridEdited && lbGrids->count() > 0));
    memSQL->setEnabled(!cbGridEnabled->isChecked());
}

void TfmDokFormDesc1::StoreAll()
{
    TfmDokFormDesc::StoreAll();
    if (lbGrids->count() > 0) StoreGrid(-1);
    UpdateButtons();
}

void TfmDokFormDesc1::ShowAll()
{
    TfmDokFormDesc::ShowAll();
    CurrentGrid = -1;
    CurrentColumn = -1;
    RefreshGridList();
    if (lbGrids->count() > 0) {
        ShowGrid(0);
        SelectDesignerListRow(lbGrids, 0);
    } else {
        const QSignalBlocker block(lbGridCols);
        lbGridCols->clear();
    }
    UpdateButtons();
}

// --- the grid cycle ------------------------------------------------------------------------

bool TfmDokFormDesc1::ConfirmGridChanges()
{
    if (!GridEdited) return true;
    switch (ui::messageBox(ui::mtWarning, ui::titleWarning(),
        _(QStringLiteral("Hetkel nähtava tabeli andmeid on muudetud.\n Kas salvestame?")),
        ui::mbYesNoCancel)) {
    case ui::mrYes:
        StoreGrid(-1);
        GridEdited = false;
        return true;
    case ui::mrNo:
        GridEdited = false;
        return true;
    default:
        return false;
    }
}

void TfmDokFormDesc1::StoreGrid(int index)
{
    StoreColumn(-1);
    if (!GridEdited) return;
    if (edGridName->text().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Tabeli nimi peab olema määratud")));
    if (index == -1) index = CurrentGrid;
    TGridDesc *grid = Grids().Grids[index];
    if (!grid) throw EAppError(_(QStringLiteral("Ei suuda leida tabelikirjeldust")));
    grid->GridName = edGridName->text().trimmed();
    grid->TableCaption = edTableCaption->text().trimmed();
    grid->DepName = edDepName->text().trimmed();
    grid->GridEnabled = cbGridEnabled->isChecked();
    grid->GridIsVisible = cbGridIsVisible->isChecked();
    grid->SQL = gridMemoLines(memSQL);
    GridEdited = false;
    Modified = true;
    RefreshGridList();
    UpdateButtons();
}

void TfmDokFormDesc1::ShowGrid(int index)
{
    if (!ConfirmGridChanges()) return;
    if (index == -1) index = CurrentGrid;
    TGridDesc *grid = Grids().Grids[index];
    if (!grid) throw EAppError(_(QStringLiteral("Ei suuda leida tabelikirjeldust")));
    edGridName->setText(grid->GridName);
    edDepName->setText(grid->DepName);
    edTableCaption->setText(grid->TableCaption);
    cbGridEnabled->setChecked(grid->GridEnabled);
    cbGridIsVisible->setChecked(grid->GridIsVisible);
    memSQL->setPlainText(grid->SQL.join(QLatin1Char('\n')));
    if (index != CurrentGrid) CurrentColumn = -1;
    CurrentGrid = index;
    RefreshColumnList();
    if (lbGridCols->count() > 0) {
        SelectDesignerListRow(lbGridCols, 0);
        ShowColumn(0);
    }
    GridEdited = false;
    UpdateButtons();
}

void TfmDokFormDesc1::RefreshGridList()
{
    QStringList lines;
    Grids().FillGridList(lines);
    const QSignalBlocker block(lbGrids);
    lbGrids->clear();
    lbGrids->addItems(lines);
    SelectDesignerListRow(lbGrids, CurrentGrid);
}

// --- the column cycle ------------------------------------------------------------------------

bool TfmDokFormDesc1::ConfirmColumnChanges()
{
    if (!ColumnEdited) return true;
    switch (ui::messageBox(ui::mtWarning, ui::titleWarning(),
        _(QStringLiteral("Hetkel nähtava veeru andmeid on muudetud.\n Kas salvestame?")),
        ui::mbYesNoCancel)) {
    case ui::mrYes:
        StoreColumn(-1);
        ColumnEdited = false;
        return true;
    case ui::mrNo:
        ColumnEdited = false;
        return true;
    default:
        return false;
    }
}

void TfmDokFormDesc1::StoreColumn(int index)
{
    if (!ColumnEdited) return;
    if (frGridiColumn1->edFieldName->text().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Veeru väljanimi peab olema määratud")));
    TGridDesc &grid = currentGridDesc();
    if (index == -1) index = CurrentColumn;
    TGridColDesc *column = grid.Columns[index];
    if (!column) throw EAppError(_(QStringLiteral("Ei suuda leida veerukirjeldust")));
    frGridiColumn1->StoreColumn(*column);
    ColumnEdited = false;
    Modified = true;
    RefreshColumnList();
    UpdateButtons();
}

void TfmDokFormDesc1::ShowColumn(int index)
{
    if (!ConfirmColumnChanges()) return;
    TGridDesc &grid = currentGridDesc();
    if (index == -1) index = CurrentColumn;
    TGridColDesc *column = grid.Columns[index];
    if (!column) throw EAppError(_(QStringLiteral("Ei suuda leida veerukirjeldust")));
    frGridiColumn1->ShowColumn(*column);
    CurrentColumn = index;
    ColumnEdited = false;
    UpdateButtons();
}

void TfmDokFormDesc1::RefreshColumnList()
{
    TGridDesc &grid = currentGridDesc();
    QStringList lines;
    grid.FillColumnList(lines, QStringLiteral("\t"));
    const QSignalBlocker block(lbGridCols);
    lbGridCols->clear();
    lbGridCols->addItems(lines);
    if (lbGridCols->count() > 0) SelectDesignerListRow(lbGridCols, CurrentColumn);
}

// --- column list operations ---------------------------------------------------------------------

void TfmDokFormDesc1::btNewVarClick()
{
    TGridDesc &grid = currentGridDesc();
    if (!ConfirmColumnChanges()) return;
    const int index = grid.NewColumn();
    if (index < 0) return;
    ShowColumn(index);
    Modified = true;
    RefreshColumnList();
}

void TfmDokFormDesc1::btDelVarClick()
{
    TGridDesc &grid = currentGridDesc();
    if (CurrentColumn == -1) return;
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _(QStringLiteral("Kustutame veeru kirjelduse?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    TGridColDesc *column = grid.Columns[CurrentColumn];
    grid.Columns.Remove(CurrentColumn);
    delete column;
    // The frame's pending changes belonged to the deleted column.
    ColumnEdited = false;
    if (CurrentColumn > 0) --CurrentColumn;
    RefreshColumnList();
    if (grid.Columns.Count() > 0)
        ShowColumn(-1);
    else
        CurrentColumn = -1;
    Modified = true;
    UpdateButtons();
}

void TfmDokFormDesc1::moveColumn(int step)
{
    TGridDesc &grid = currentGridDesc();
    const int selected = lbGridCols->currentRow();
    if (step < 0 && selected <= 0) return;
    if (step > 0 && selected + 1 >= lbGridCols->count()) return;
    const int moved = step < 0 ? grid.Columns.MoveUp(CurrentColumn) : grid.Columns.MoveDown(CurrentColumn);
    if (moved == CurrentColumn) return;
    CurrentColumn = moved;
    RefreshColumnList();
    SelectDesignerListRow(lbGridCols, CurrentColumn);
    ShowColumn(-1);
    Modified = true;
}

void TfmDokFormDesc1::btVarUpClick()
{
    moveColumn(-1);
}

void TfmDokFormDesc1::btVarDownClick()
{
    moveColumn(1);
}

// --- handlers ---------------------------------------------------------------------------------

void TfmDokFormDesc1::btGridOKClick()
{
    StoreGrid(-1);
}

void TfmDokFormDesc1::btGridLoobuClick()
{
    GridEdited = false;
    ShowGrid(-1);
}

void TfmDokFormDesc1::btVeergOKClick()
{
    StoreColumn(-1);
}

void TfmDokFormDesc1::btVeerLoobuClick()
{
    ColumnEdited = false;
    ShowColumn(-1);
}

void TfmDokFormDesc1::edGridNameChange()
{
    GridEdited = true;
    UpdateButtons();
}

void TfmDokFormDesc1::cbGridEnabledClick()
{
    GridEdited = true;
    UpdateButtons();
}

void TfmDokFormDesc1::lbGridsClick()
{
    const int row = lbGrids->currentRow();
    if (row == CurrentGrid) return;
    try {
        if (!ConfirmColumnChanges()) {
            SelectDesignerListRow(lbGrids, CurrentGrid);
            return;
        }
        ShowGrid(row);
        SelectDesignerListRow(lbGrids, CurrentGrid);
        if (lbGrids->currentRow() >= 0)
            if (auto *partner = qobject_cast<TfmDokFormDesc1 *>(GetScrollPartner()))
                partner->SelectPartnerGrid(edGridName->text());
    } catch (...) {
        SelectDesignerListRow(lbGrids, CurrentGrid);
        throw;
    }
}

void TfmDokFormDesc1::lbGridColsClick()
{
    const int row = lbGridCols->currentRow();
    if (row == CurrentColumn) return;
    try {
        if (!ConfirmColumnChanges()) {
            SelectDesignerListRow(lbGridCols, CurrentColumn);
            return;
        }
        ShowColumn(row);
        SelectDesignerListRow(lbGridCols, CurrentColumn);
        if (lbGridCols->currentRow() >= 0)
            if (auto *partner = qobject_cast<TfmDokFormDesc1 *>(GetScrollPartner()))
                partner->SelectPartnerColumn(edGridName->text(), frGridiColumn1->edFieldName->text());
    } catch (...) {
        SelectDesignerListRow(lbGridCols, CurrentColumn);
        throw;
    }
}

// --- the scroll partner -------------------------------------------------------------------------

bool TfmDokFormDesc1::SelectPartnerGrid(const QString &gridName)
{
    int line = -1;
    for (int i = 0; i < lbGrids->count(); ++i)
        if (lbGrids->item(i)->text() == gridName) {
            line = i;
            break;
        }
    if (line < 0) return false;
    const int selected = lbGrids->currentRow();
    if (selected < 0 || lbGrids->item(selected)->text() != gridName) {
        SelectDesignerListRow(lbGrids, line);
        Guard([this] { lbGridsClick(); });
    }
    return true;
}

void TfmDokFormDesc1::SelectPartnerColumn(const QString &gridName, const QString &fieldName)
{
    if (!SelectPartnerGrid(gridName)) return;
    const QString prefix = fieldName + QLatin1Char('\t');
    int line = -1;
    for (int i = 0; i < lbGridCols->count(); ++i)
        if (lbGridCols->item(i)->text().startsWith(prefix)) {
            line = i;
            break;
        }
    if (line < 0) return;
    const int selected = lbGridCols->currentRow();
    if (selected >= 0 && lbGridCols->item(selected)->text().startsWith(prefix)) return;
    SelectDesignerListRow(lbGridCols, line);
    Guard([this] { lbGridColsClick(); });
}

// --- closing -------------------------------------------------------------------------------------

bool TfmDokFormDesc1::FormCloseQuery()
{
    // A column or a grid typed and not confirmed is asked about as the
    // fields and variables are.
    if (!ConfirmColumnChanges()) return false;
    if (!ConfirmGridChanges()) return false;
    return TfmDokFormDesc::FormCloseQuery();
}
