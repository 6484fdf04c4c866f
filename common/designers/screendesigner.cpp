/*
 * Builds the window in which a screen form's description is edited: header texts, a list of fields
 * and a list of extra variables, each list paired with a frame showing one entry. Both pairs run
 * through the same Cycle methods, which get a TCycle holding references to the current index and
 * the edited flag plus the store, show and refresh calls. Edits move from frame to FormDesc
 * (Store), and from FormDesc to a byte stream that goes to a file or database row; loading runs
 * the other way and ends in ShowAll. FormDesc must exist, through InitDescription, before anything
 * is shown or stored.
 */
#include "common/designers/screendesigner.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/smalldialogs.h"
#include "platform/ui/uiservice.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

// --- radio group ------------------------------------------------------------------

TDesignerRadioGroup::TDesignerRadioGroup(
    const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
{
    // Fills the columns from top to bottom. With 7 items and 3 columns perColumn is (7 + 2) / 3 =
    // 3, so item 4 lands in row 1 of column 1 and item 6 stands alone at the top of column 2. The
    // button id equals the item's position, which is what ItemIndex returns.
    auto *layout = new QGridLayout(this);
    const int perColumn = (int(items.size()) + columns - 1) / std::max(columns, 1);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        button->setObjectName(QStringLiteral("rb%1").arg(i));
        m_group->addButton(button, i);
        layout->addWidget(button, i % std::max(perColumn, 1), i / std::max(perColumn, 1));
    }
    // idClicked comes from a click and not from setChecked, so SetItemIndex can show a value
    // without OnClick marking the frame edited.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick) OnClick();
    });
}

// Gives -1 when no button is checked, which is the group's answer after SetItemIndex with an index
// outside the items.
int TDesignerRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

// Checks the button with this id; an index without a button, such as -1, leaves the group with
// nothing chosen.
void TDesignerRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = m_group->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusiveness is lifted
    // while they are cleared and then restored.
    m_group->setExclusive(false);
    for (QAbstractButton *button : m_group->buttons())
        button->setChecked(false);
    m_group->setExclusive(true);
}

int TDesignerRadioGroup::Count() const
{
    return int(m_group->buttons().size());
}

QRadioButton *TDesignerRadioGroup::Item(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

// Underlines the label and gives it the palette's link colour. It starts from the font the label
// has at the time of the call, so a font set later would replace the underline.
void SetDesignerLinkLook(QLabel *label)
{
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    label->setPalette(palette);
}

// Moves the highlight without telling the window: currentRowChanged is what loads an entry, and a
// row set by the program must not start that. A row outside the list, -1 included, leaves no
// current row.
void SelectDesignerListRow(QListWidget *list, int row)
{
    const QSignalBlocker block(list);
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
    else
        list->setCurrentRow(-1);
}

// --- frames -------------------------------------------------------------------------

TDesignerFrame::TDesignerFrame(QWidget *parent)
    : QFrame(parent)
{
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
}

// Raises the flag the window lent through EditedFlag, then lets the window react. The flag comes
// first because OnEdited is wired to UpdateButtons, which reads it.
void TDesignerFrame::MarkEdited()
{
    if (EditedFlag) *EditedFlag = true;
    if (OnEdited) OnEdited();
}

// textChanged also fires when the program calls setText, so showing another entry raises the
// edited flag as well. CycleShown clears it again once the frame is filled.
void TDesignerFrame::WatchEdit(QLineEdit *edit)
{
    connect(edit, &QLineEdit::textChanged, this, [this] { MarkEdited(); });
}

// Unlike the line edits, a box reports through clicked, so setChecked while an entry is being
// shown does not count as an edit.
void TDesignerFrame::WatchBox(QCheckBox *box)
{
    connect(box, &QCheckBox::clicked, this, [this] { MarkEdited(); });
}

void TDesignerFrame::WatchRadios(TDesignerRadioGroup *group)
{
    group->OnClick = [this] { MarkEdited(); };
}

// Makes the caption that works as a link to a larger editor for the formula. A QLabel has no
// clicked signal, so the frame watches its events itself. One formula is kept per frame: a second
// call would replace the label and edit that lbValemClick uses.
QLabel *TDesignerFrame::MakeFormulaLabel(QLineEdit *formula)
{
    m_formulaLabel = new QLabel(QStringLiteral("Arvutusvalem:"), this);
    m_formulaLabel->setObjectName(QStringLiteral("lbValem"));
    m_formulaLabel->installEventFilter(this);
    m_formulaEdit = formula;
    return m_formulaLabel;
}

// Hands the formula edit itself to the dialog, titled with the label's text. Text put back into
// the edit goes through textChanged and so counts as an edit like typing does.
void TDesignerFrame::lbValemClick()
{
    EditTextInDialog(m_formulaEdit, m_formulaLabel->text(), false, false);
}

bool TDesignerFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_formulaLabel && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // An exception must not leave an event handler and pass through Qt's event loop, so it is
        // shown here.
        try {
            lbValemClick();
        } catch (...) {
            ui::showCurrentException();
        }
        // The release is consumed; other events, and releases of other buttons, go on to QFrame.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

namespace
{

// Adds a captioned edit in the given row and moves row on by one, so calls made one after another
// stack downwards. The object name is the member's name, and the buddy ties the caption to its
// edit.
QLineEdit *addDesignerEdit(
    QWidget *owner, QGridLayout *layout, int &row, const char *name, const QString &label)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QLatin1String(name));
    auto *caption = new QLabel(label, owner);
    caption->setBuddy(edit);
    layout->addWidget(caption, row, 0);
    layout->addWidget(edit, row, 1);
    ++row;
    return edit;
}

// Puts the box in column 1, under the edits, since it carries its own caption; row advances as in
// addDesignerEdit.
QCheckBox *addDesignerBox(
    QWidget *owner, QGridLayout *layout, int &row, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, owner);
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box, row, 1);
    ++row;
    return box;
}

// The position in this list is the number stored as TVariableDesc::DataType: "Raha" is 2, "String"
// is 4. Inserting or reordering entries would change the meaning of descriptions already saved; a
// new type belongs at the end.
const QStringList &dataTypeItems()
{
    static const QStringList items { QStringLiteral("Defineerimata"), QStringLiteral("Täisarv"),
        QStringLiteral("Raha"), QStringLiteral("Kuupäev"), QStringLiteral("String"),
        QStringLiteral("Kellaaeg"), QStringLiteral("Kuupäev ja kell") };
    return items;
}

} // namespace

TfrVormiVali::TfrVormiVali(QWidget *parent)
    : TDesignerFrame(parent)
{
    setObjectName(QStringLiteral("frVormiVali"));
    edFieldName = addDesignerEdit(this, m_layout, m_row, "edFieldName", QStringLiteral("Välja nimi:"));
    edLabel = addDesignerEdit(this, m_layout, m_row, "edLabel", QStringLiteral("Tiitel:"));
    edSysName = addDesignerEdit(this, m_layout, m_row, "edSysName", QStringLiteral("Süsteemne nimi:"));
    // The formula row is laid out by hand, because its caption is the clickable label from
    // MakeFormulaLabel and not the plain one addDesignerEdit makes. m_row must then be advanced
    // here too, or the first box would share the row.
    edCalcFormula = new QLineEdit(this);
    edCalcFormula->setObjectName(QStringLiteral("edCalcFormula"));
    lbValem = MakeFormulaLabel(edCalcFormula);
    m_layout->addWidget(lbValem, m_row, 0);
    m_layout->addWidget(edCalcFormula, m_row, 1);
    ++m_row;
    cbVisible = addDesignerBox(this, m_layout, m_row, "cbVisible", QStringLiteral("On nähtav"));
    cbEnabled = addDesignerBox(this, m_layout, m_row, "cbEnabled", QStringLiteral("On kasutatav"));
    cbRequired = addDesignerBox(this, m_layout, m_row, "cbRequired", QStringLiteral("On kohustuslik"));
    cbAutoCalc = addDesignerBox(this, m_layout, m_row, "cbAutoCalc", QStringLiteral("Automaatne ülearvutus"));
    // Watching starts once the widgets exist; a new input that is not added to one of these two
    // loops would be editable without ever enabling the OK button.
    for (QLineEdit *edit : { edFieldName, edLabel, edSysName, edCalcFormula })
        WatchEdit(edit);
    for (QCheckBox *box : { cbVisible, cbEnabled, cbRequired, cbAutoCalc })
        WatchBox(box);
}

// Copies the entry into the inputs. A setText that changes the text raises the edited flag, so the
// caller must follow with CycleShown, as ShowField does.
void TfrVormiVali::ShowControl(const TFormControlDesc &field)
{
    edFieldName->setText(field.FieldName);
    edLabel->setText(field.Label);
    edSysName->setText(field.SysName);
    edCalcFormula->setText(field.CalcFormula);
    cbVisible->setChecked(field.Visible);
    cbEnabled->setChecked(field.Enabled);
    cbRequired->setChecked(field.Required);
    cbAutoCalc->setChecked(field.AutoCalc);
}

// The mirror of ShowControl: a property added to one must be added to the other, otherwise storing
// would lose it or write what the previous entry showed.
void TfrVormiVali::StoreControl(TFormControlDesc &field) const
{
    field.FieldName = edFieldName->text();
    field.Label = edLabel->text();
    field.SysName = edSysName->text();
    field.CalcFormula = edCalcFormula->text();
    field.Visible = cbVisible->isChecked();
    field.Enabled = cbEnabled->isChecked();
    field.Required = cbRequired->isChecked();
    field.AutoCalc = cbAutoCalc->isChecked();
}

TfrLisaMuutujaKirjeldus::TfrLisaMuutujaKirjeldus(QWidget *parent)
    : TDesignerFrame(parent)
{
    setObjectName(QStringLiteral("frLisaMuutujaKirjeldus"));
    edSysName = addDesignerEdit(this, m_layout, m_row, "edSysName", QStringLiteral("Süsteemne nimi:"));
    edCalcFormula = new QLineEdit(this);
    edCalcFormula->setObjectName(QStringLiteral("edCalcFormula"));
    lbValem = MakeFormulaLabel(edCalcFormula);
    m_layout->addWidget(lbValem, m_row, 0);
    m_layout->addWidget(edCalcFormula, m_row, 1);
    ++m_row;
    // Seven types in three columns give three rows, and the group spans both grid columns. m_row
    // moves on within the call, so the box below gets the next row.
    rgDataType = new TDesignerRadioGroup(QStringLiteral("Andmetüüp"), dataTypeItems(), 3, this);
    rgDataType->setObjectName(QStringLiteral("rgDataType"));
    m_layout->addWidget(rgDataType, m_row++, 0, 1, 2);
    cbAutoCalc = addDesignerBox(this, m_layout, m_row, "cbAutoCalc", QStringLiteral("Automaatne ülearvutus"));
    WatchEdit(edSysName);
    WatchEdit(edCalcFormula);
    WatchRadios(rgDataType);
    WatchBox(cbAutoCalc);
}

void TfrLisaMuutujaKirjeldus::ShowVariable(const TVariableDesc &variable)
{
    edSysName->setText(variable.SysName);
    edCalcFormula->setText(variable.CalcFormula);
    // A DataType outside the list shows as no choice, and StoreVariable would then write -1 unless
    // the user picks a type.
    rgDataType->SetItemIndex(variable.DataType);
    cbAutoCalc->setChecked(variable.AutoCalc);
}

void TfrLisaMuutujaKirjeldus::StoreVariable(TVariableDesc &variable) const
{
    variable.SysName = edSysName->text();
    variable.CalcFormula = edCalcFormula->text();
    variable.DataType = rgDataType->ItemIndex();
    variable.AutoCalc = cbAutoCalc->isChecked();
}

// --- the designer window ----------------------------------------------------------------

TfmDokFormDesc::TfmDokFormDesc(QWidget *parent)
    : TfmMDIBaas(parent)
    , Keeper(std::make_unique<TStorageKeeper>(
          QStringLiteral("eff"), QString::fromUtf8(screendesigner_text::FileFilter)))
{
    setObjectName(QStringLiteral("fmDokFormDesc"));
    setWindowTitle(QString::fromUtf8(screendesigner_text::WindowCaption));
    // The designer prints nothing: the base's document commands stay hidden,
    // and the document windows put their save commands into the menu.
    for (QAction *action : Dokument1->actions()) {
        action->setVisible(false);
        action->setEnabled(false);
    }
    // The frames are created in here, so the flags and callbacks below can only be attached
    // afterwards. Each frame raises its own flag, which keeps an unconfirmed field apart from an
    // unconfirmed variable.
    buildWindow();
    frVormiVali1->EditedFlag = &FieldEdited;
    frVormiVali1->OnEdited = [this] { UpdateButtons(); };
    frLisaMuutujaKirjeldus1->EditedFlag = &VariableEdited;
    frLisaMuutujaKirjeldus1->OnEdited = [this] { UpdateButtons(); };
    SetDesktopFont(this);
    // The link look copies the label's font, so it comes after the desktop font is set.
    SetDesignerLinkLook(frVormiVali1->lbValem);
    SetDesignerLinkLook(frLisaMuutujaKirjeldus1->lbValem);
}

TfmDokFormDesc::~TfmDokFormDesc() = default;

// Connects a button to a member function and runs it inside guarded, the same wrapper the list
// signals use. Handlers such as btValiOKClick may raise EAppError and rely on it.
void TfmDokFormDesc::OnClicked(QPushButton *button, void (TfmDokFormDesc::*handler)())
{
    connect(button, &QPushButton::clicked, this,
        [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

// Creates the widgets and only then connects their signals, so nothing set up here reaches a
// handler. Widgets made with the window as parent are handed over to the panel or group whose
// layout takes them.
void TfmDokFormDesc::buildWindow()
{
    auto makeButton = [this](const char *name, const QString &text) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    auto makeList = [this](const char *name) {
        auto *list = new QListWidget(this);
        list->setObjectName(QLatin1String(name));
        return list;
    };

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    ClientLayout()->addWidget(Splitter1);

    pnLeft = new QWidget(Splitter1);
    pnLeft->setObjectName(QStringLiteral("pnLeft"));
    pnLeft->setMinimumWidth(100);
    m_leftLayout = new QVBoxLayout(pnLeft);
    m_leftLayout->setContentsMargins(0, 0, 0, 0);
    lbFieldNames = makeList("lbFieldNames");
    m_leftLayout->addWidget(lbFieldNames, 1);

    // The field's and the variable's descriptions are taller than a screen:
    // the right side scrolls.
    auto *rightScroll = new QScrollArea(Splitter1);
    rightScroll->setObjectName(QStringLiteral("sbRight"));
    rightScroll->setWidgetResizable(true);
    rightScroll->setFrameShape(QFrame::NoFrame);
    rightScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnRight = new QWidget;
    pnRight->setObjectName(QStringLiteral("pnRight"));
    m_rightLayout = new QVBoxLayout(pnRight);

    auto *header = new QGridLayout;
    edCaption = new QLineEdit(this);
    edCaption->setObjectName(QStringLiteral("edCaption"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    header->addWidget(new QLabel(QStringLiteral("Vormi tiitel:"), this), 0, 0);
    header->addWidget(edCaption, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Vormikirjelduse nimi:"), this), 1, 0);
    header->addWidget(edName, 1, 1);
    cbScrollSlave = new QCheckBox(QStringLiteral("<->"), this);
    cbScrollSlave->setObjectName(QStringLiteral("cbScrollSlave"));
    cbScrollSlave->setToolTip(QStringLiteral("Keri teist vormi sünkroonis"));
    header->addWidget(cbScrollSlave, 0, 2);
    m_rightLayout->addLayout(header);

    gbVali = new QGroupBox(QStringLiteral("Väli"), this);
    gbVali->setObjectName(QStringLiteral("gbVali"));
    auto *fieldLayout = new QVBoxLayout(gbVali);
    frVormiVali1 = new TfrVormiVali(gbVali);
    frVormiVali1->setObjectName(QStringLiteral("frVormiVali1"));
    fieldLayout->addWidget(frVormiVali1);
    auto *fieldButtons = new QHBoxLayout;
    btValiOK = makeButton("btValiOK", QStringLiteral("OK"));
    btValiLoobu = makeButton("btValiLoobu", QStringLiteral("Loobu"));
    btLisaVali = makeButton("btLisaVali", QStringLiteral("Lisa"));
    btKustutaVali = makeButton("btKustutaVali", QStringLiteral("Kustuta"));
    for (QPushButton *b : { btValiOK, btValiLoobu, btLisaVali, btKustutaVali })
        fieldButtons->addWidget(b);
    fieldLayout->addLayout(fieldButtons);
    m_rightLayout->addWidget(gbVali);

    gbLisamuutujad = new QGroupBox(QStringLiteral("Lisamuutujad"), this);
    gbLisamuutujad->setObjectName(QStringLiteral("gbLisamuutujad"));
    auto *varLayout = new QHBoxLayout(gbLisamuutujad);
    lbLisaMuutujad = makeList("lbLisaMuutujad");
    varLayout->addWidget(lbLisaMuutujad);
    auto *varRight = new QVBoxLayout;
    frLisaMuutujaKirjeldus1 = new TfrLisaMuutujaKirjeldus(gbLisamuutujad);
    frLisaMuutujaKirjeldus1->setObjectName(QStringLiteral("frLisaMuutujaKirjeldus1"));
    varRight->addWidget(frLisaMuutujaKirjeldus1);
    auto *varButtons = new QHBoxLayout;
    btVarOK = makeButton("btVarOK", QStringLiteral("OK"));
    btVarCancel = makeButton("btVarCancel", QStringLiteral("Loobu"));
    btAddLVar = makeButton("btAddLVar", QStringLiteral("Lisa"));
    btDelLVar = makeButton("btDelLVar", QStringLiteral("Kustuta"));
    for (QPushButton *b : { btVarOK, btVarCancel, btAddLVar, btDelLVar })
        varButtons->addWidget(b);
    varRight->addLayout(varButtons);
    varLayout->addLayout(varRight, 1);
    m_rightLayout->addWidget(gbLisamuutujad);

    mDescription = new QPlainTextEdit(this);
    mDescription->setObjectName(QStringLiteral("mDescription"));
    mDescription->setToolTip(QStringLiteral("Selgitus omale"));
    mDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rightLayout->addWidget(mDescription);

    rightScroll->setWidget(pnRight);
    // As wide as its contents, so that only the height scrolls.
    rightScroll->setMinimumWidth(pnRight->minimumSizeHint().width()
        + rightScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rightScroll));
    // The order of these two calls fixes the splitter indexes: the field list is 0 and the
    // scrolling side is 1, the one given the stretch, so widening the window widens the
    // descriptions and not the list.
    Splitter1->addWidget(pnLeft);
    Splitter1->addWidget(rightScroll);
    Splitter1->setStretchFactor(1, 1);

    // The row change is used and not the click, so moving through the list with the keyboard loads
    // entries too. In return each change of row made by the program has to block signals.
    connect(lbFieldNames, &QListWidget::currentRowChanged, this,
        [this] { guarded([this] { lbFieldNamesClick(); }); });
    connect(lbLisaMuutujad, &QListWidget::currentRowChanged, this,
        [this] { guarded([this] { lbLisaMuutujadClick(); }); });
    OnClicked(btValiOK, &TfmDokFormDesc::btValiOKClick);
    OnClicked(btValiLoobu, &TfmDokFormDesc::btValiLoobuClick);
    OnClicked(btLisaVali, &TfmDokFormDesc::btLisaValiClick);
    OnClicked(btKustutaVali, &TfmDokFormDesc::btKustutaValiClick);
    OnClicked(btVarOK, &TfmDokFormDesc::btVarOKClick);
    OnClicked(btVarCancel, &TfmDokFormDesc::btVarCancelClick);
    OnClicked(btAddLVar, &TfmDokFormDesc::btAddLVarClick);
    OnClicked(btDelLVar, &TfmDokFormDesc::btDelLVarClick);
    connect(edCaption, &QLineEdit::textChanged, this, [this] { edCaptionChange(); });
    connect(edName, &QLineEdit::textChanged, this, [this] { edNameChange(); });
    connect(mDescription, &QPlainTextEdit::textChanged, this, [this] { mDescriptionChange(); });
    connect(cbScrollSlave, &QCheckBox::clicked, this, [this] { guarded([this] { cbScrollSlaveClick(); }); });
}

// Gives the window its first description. Modified is cleared last, because filling the header
// edits in ShowAll runs their change handlers, which set it.
void TfmDokFormDesc::InitDescription()
{
    FormDesc = CreateDescription();
    ShowAll();
    Modified = false;
}

// The storage is made at first use and kept for later calls, so a window that works with files
// alone does not create one.
TDescStorage &TfmDokFormDesc::Storage()
{
    if (!m_storage) m_storage = std::make_unique<TDescStorage>();
    return *m_storage;
}

// --- virtual operations ----------------------------------------------------------------

void TfmDokFormDesc::UpdateButtons()
{
    btValiOK->setEnabled(FieldEdited);
    btValiLoobu->setEnabled(FieldEdited);
    btVarOK->setEnabled(VariableEdited);
    btVarCancel->setEnabled(VariableEdited);
}

// Copies the header without looking at an edited flag: the header has no OK button, and its inputs
// are the newest state whenever a save begins.
void TfmDokFormDesc::StoreHeader()
{
    FormDesc->Caption = edCaption->text();
    FormDesc->Name = edName->text();
    FormDesc->Description = mDescription->toPlainText();
}

// Each setter here may set Modified through the change handlers, and the name also renews the
// window title. Callers that load a description clear Modified afterwards.
void TfmDokFormDesc::ShowHeader()
{
    edCaption->setText(FormDesc->Caption);
    edName->setText(FormDesc->Name);
    mDescription->setPlainText(FormDesc->Description);
}

// Brings FormDesc up to date before it is written; -1 stands for the current entry. The two stores
// do nothing without pending edits, but StoreField raises EAppError on an empty field name, which
// stops the save before a byte is written.
void TfmDokFormDesc::StoreAll()
{
    StoreHeader();
    StoreField(-1);
    StoreVariable(-1);
    UpdateButtons();
}

void TfmDokFormDesc::ShowAll()
{
    ShowHeader();
    // A description read anew has no current items of the one before it.
    CurrentField = -1;
    // With both indexes at -1 the refreshes below select no row, and an empty list keeps -1 as its
    // current item.
    CurrentVariable = -1;
    RefreshFieldList();
    if (lbFieldNames->count() > 0) {
        ShowField(0);
        // RefreshFieldList ran while nothing was current, so the row is highlighted here, after
        // ShowField.
        SelectDesignerListRow(lbFieldNames, 0);
    }
    RefreshVariableList();
    if (lbLisaMuutujad->count() > 0) {
        ShowVariable(0);
        SelectDesignerListRow(lbLisaMuutujad, 0);
    }
    UpdateCaption();
    UpdateButtons();
}

void TfmDokFormDesc::MakeDefault()
{
}

// --- caption and streams ------------------------------------------------------------------

void TfmDokFormDesc::UpdateCaption()
{
    // Joins what is known of the place and the name. Company ABC, record 12 and the name Arve give
    // "ABC : 12 : Arve - " followed by the window caption; the file name appears only when
    // RecordId is -1.
    QString caption;
    if (!Keeper->CompanyCode.isEmpty()) caption += Keeper->CompanyCode + QStringLiteral(" : ");
    if (Keeper->RecordId > 0) caption += QString::number(Keeper->RecordId) + QStringLiteral(" : ");
    const QString name = edName->text().trimmed();
    // The typed name wins over the stored one, so the title follows the typing. FormDesc is tested
    // because the name edit can change before InitDescription has made a description.
    caption += name.isEmpty() ? (FormDesc ? FormDesc->Name : QString()) : name;
    if (Keeper->RecordId == -1 && !Keeper->FileName.trimmed().isEmpty())
        caption += QStringLiteral(" : ") + Keeper->FileName;
    if (!caption.isEmpty()) caption += QStringLiteral(" - ");
    caption += QString::fromUtf8(screendesigner_text::WindowCaption);
    setWindowTitle(caption);
}

// Pending edits are stored first, so the stream holds what the window shows. Modified is cleared
// as soon as the stream is written, which is too early for a caller that still has to put the
// bytes somewhere; the save functions therefore remember it themselves.
void TfmDokFormDesc::WriteToStream(QIODevice &stream)
{
    StoreAll();
    FormDesc->SaveToStream(stream);
    UpdateCaption();
    Modified = false;
}

// Replaces the description and shows it from its first entries. Modified is cleared last, since
// showing the header sets it.
void TfmDokFormDesc::ReadFromStream(QIODevice &stream)
{
    FormDesc->Clear();
    FormDesc->LoadFromStream(stream);
    ShowAll();
    Modified = false;
}

namespace
{

// The description as the stream a row or a file stores. Writing it runs the
// pending edits' checks first.
QByteArray writeDesignerStream(TfmDokFormDesc &designer)
{
    // The bytes are collected in memory so that a check that fails, such as an empty field name,
    // raises before the file or row is touched.
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    designer.WriteToStream(buffer);
    return content;
}

} // namespace

// --- files ----------------------------------------------------------------------------

bool TfmDokFormDesc::Save()
{
    // Returns false without a message when there is no file to write to yet; the caller has to
    // take that as not saved.
    if (!Keeper->HasLocation() || Keeper->FileName.trimmed().isEmpty()) return false;
    return SaveToFile();
}

bool TfmDokFormDesc::SaveToFile()
{
    // The stream is made first, so that a failing check replaces nothing, and
    // Modified is cleared only once the file holds it.
    const bool wasModified = Modified;
    const QByteArray content = writeDesignerStream(*this);
    TDescSaveOptions options;
    for (;;) {
        TDescSaveStatus status;
        try {
            status = SaveFile(*Keeper, content, options);
        } catch (...) {
            Modified = wasModified;
            throw;
        }
        if (status == TDescSaveStatus::Saved) break;
        // A file changed since it was read is overwritten only after the user agrees. Yes sets
        // Overwrite and tries again with the same content.
        if (status == TDescSaveStatus::ChangedSinceRead
            && ui::messageBox(ui::mtConfirmation, windowTitle(),
                   DescSaveStatusText(status, TDescKind::ScreenForm, FormDesc->Name), ui::mbYesNo)
                == ui::mrYes) {
            options.Overwrite = true;
            continue;
        }
        // After a No to the question above the user already knows why nothing was saved, so only
        // the other statuses are reported.
        if (status != TDescSaveStatus::ChangedSinceRead)
            ui::ShowError(DescSaveStatusText(status, TDescKind::ScreenForm, FormDesc->Name));
        Modified = wasModified;
        return false;
    }
    Modified = false;
    UpdateCaption();
    return true;
}

// The file name is asked first and SaveToFile then uses what the keeper holds; if AskFileName
// gives false, nothing is written.
bool TfmDokFormDesc::SaveAs()
{
    if (!Keeper->AskFileName()) return false;
    return SaveToFile();
}

// --- database -------------------------------------------------------------------------

bool TfmDokFormDesc::LoadFromDatabase(TDescPlace place, int formId, int historyId)
{
    // The row is read with a copy of the keeper, so a missing row or a failed query leaves the
    // window tied to the place it had before.
    TStorageKeeper read = *Keeper;
    std::optional<TDescRow> row;
    try {
        row = Storage().LoadRow(read, TDescKind::ScreenForm, place, formId, historyId, GetDokKlass());
        // No row is an expected outcome and is answered with a message and false. Exceptions are
        // shown further down and also end in false, so callers need to look at the result only.
        if (!row) {
            ui::ShowError(DescSaveStatusText(TDescSaveStatus::NoRow, TDescKind::ScreenForm));
            return false;
        }
        QBuffer buffer(&row->Content);
        buffer.open(QIODevice::ReadOnly);
        // The keeper first, so that the caption ShowAll makes names the row.
        const TStorageKeeper before = *Keeper;
        *Keeper = read;
        try {
            ReadFromStream(buffer);
        } catch (...) {
            *Keeper = before;
            // Raised again after the old keeper is back, so the outer handler shows the message.
            throw;
        }
    } catch (...) {
        ui::showCurrentException();
        return false;
    }
    return true;
}

bool TfmDokFormDesc::SaveToDatabase(TDescPlace place, int formId)
{
    return SaveToDatabase(Storage(), place, formId);
}

// Saves the description as a database row and asks again whenever the storage wants a
// confirmation. A failed check of the pending edits is raised to the caller, while an error from
// the storage is shown here and gives false; a caller must be ready for both.
bool TfmDokFormDesc::SaveToDatabase(TDescStorage &storage, TDescPlace place, int formId)
{
    StoreHeader();
    const bool wasModified = Modified;
    QByteArray content;
    try {
        content = writeDesignerStream(*this);
    } catch (...) {
        Modified = wasModified;
        throw;
    }
    TDescValues values;
    values.Name = FormDesc->Name;
    values.Content = content;
    TDescSaveOptions options;
    // Taken after the stream was made, when FormDesc already holds the name typed in the header.
    // SaveRow gets it for its name check and answers NameDiffers when that needs the user's
    // consent.
    options.ExpectedName = FormDesc->Name;
    for (;;) {
        TDescSaveStatus status = TDescSaveStatus::Saved;
        try {
            status = storage.SaveRow(*Keeper, TDescKind::ScreenForm, place, formId, values, options);
        } catch (...) {
            Modified = wasModified;
            ui::showCurrentException();
            return false;
        }
        if (status == TDescSaveStatus::Saved) break;
        const QString text = DescSaveStatusText(status, TDescKind::ScreenForm, FormDesc->Name);
        if (status == TDescSaveStatus::NameDiffers || status == TDescSaveStatus::ChangedSinceRead) {
            // A Yes lifts just the check that was asked about, and options keeps it for the next
            // try. If SaveRow first answers NameDiffers and then ChangedSinceRead, the user gets
            // two questions, and the second one does not undo the first answer.
            if (ui::messageBox(ui::mtConfirmation, windowTitle(), text, ui::mbYesNo) == ui::mrYes) {
                if (status == TDescSaveStatus::NameDiffers)
                    options.ExpectedName.reset();
                else
                    options.Overwrite = true;
                continue;
            }
        } else if (status == TDescSaveStatus::NoRow) {
            ui::messageBox(ui::mtError, windowTitle(), _(QStringLiteral("Viga: ")) + text, ui::mbOK);
        } else if (status != TDescSaveStatus::OtherCompany) {
            // Reached for the remaining failures. OtherCompany is left out and ends with false and
            // no message from this function.
            ui::ShowError(text);
        }
        Modified = wasModified;
        return false;
    }
    Modified = false;
    UpdateCaption();
    return true;
}

// --- the field cycle --------------------------------------------------------------------

bool TfmDokFormDesc::ConfirmFieldChanges()
{
    return ConfirmChanges(FieldCycle(), ui::mtWarning, ui::titleWarning(),
        _(QStringLiteral("Hetkel nähtava välja andmeid on muudetud.\n Kas salvestame?")));
}

// Settles unconfirmed edits before the frame is used for something else. True means go on: nothing
// was edited, the edits were stored, or they were given up. False is Cancel, and the caller must
// then leave the frame and the current entry alone.
bool TfmDokFormDesc::ConfirmChanges(
    const TCycle &cycle, ui::DialogKind kind, const QString &title, const QString &question)
{
    if (!cycle.Edited) return true;
    switch (ui::messageBox(kind, title, question, ui::mbYesNoCancel)) {
    case ui::mrYes:
        // Stores into the entry still current. If the store raises, as for an empty field name,
        // the flag stays set and the edits remain pending.
        cycle.Store(-1);
        cycle.Edited = false;
        return true;
    case ui::mrNo:
        cycle.Edited = false;
        return true;
    default:
        return false;
    }
}

// Bundles what the shared Cycle methods need for fields. CurrentField and FieldEdited are bound by
// reference, so a change through the cycle changes the window's own members even though the cycle
// is passed as const.
TfmDokFormDesc::TCycle TfmDokFormDesc::FieldCycle()
{
    return { CurrentField, FieldEdited, lbFieldNames, [this] { return ConfirmFieldChanges(); },
        [this](int at) { StoreField(at); }, [this](int at) { ShowField(at); }, [this] { RefreshFieldList(); },
        [this](TfmDokFormDesc &partner) { partner.SelectPartnerField(frVormiVali1->edFieldName->text()); } };
}

TfmDokFormDesc::TCycle TfmDokFormDesc::VariableCycle()
{
    return { CurrentVariable, VariableEdited, lbLisaMuutujad, [this] { return ConfirmVariableChanges(); },
        [this](int at) { StoreVariable(at); }, [this](int at) { ShowVariable(at); },
        [this] { RefreshVariableList(); },
        [this](TfmDokFormDesc &partner) {
            partner.SelectPartnerVariable(frLisaMuutujaKirjeldus1->edSysName->text());
        } };
}

// Finds the entry for an index, with -1 meaning the current one. The index is a reference on
// purpose: with entry 3 current, ShowField(-1) comes back with 3, which CycleShown can then
// record. A null entry raises EAppError with the given text.
template <class Items>
auto &TfmDokFormDesc::CycleItem(Items &items, const TCycle &cycle, int &index, const QString &missing)
{
    if (index == -1) index = cycle.Current;
    auto *item = items[index];
    if (!item) throw EAppError(missing);
    return *item;
}

// Must run after the frame is filled: filling the line edits raises the edited flag, and here it
// is lowered again so that the freshly shown entry does not look changed.
void TfmDokFormDesc::CycleShown(const TCycle &cycle, int index)
{
    cycle.Current = index;
    cycle.Edited = false;
    UpdateButtons();
}

// Confirms a store: the entry is no longer pending, but the description as a whole now differs
// from what was saved. The list is rebuilt because the stored name may be part of its line.
void TfmDokFormDesc::CycleStored(const TCycle &cycle)
{
    cycle.Edited = false;
    Modified = true;
    cycle.Refresh();
    UpdateButtons();
}

// Signals are blocked around the rebuild, since clear and addItems can move the current row and
// each move would load an entry or ask about edits. The highlight is then put back on the current
// entry.
void TfmDokFormDesc::FillCycleList(const TCycle &cycle, const QStringList &lines)
{
    const QSignalBlocker block(cycle.List);
    cycle.List->clear();
    cycle.List->addItems(lines);
    SelectDesignerListRow(cycle.List, cycle.Current);
}

// Reacts to a new row in the list: settles pending edits, shows the entry and lets the partner
// window follow. On Cancel or an exception the highlight returns to the entry the frame still
// shows.
void TfmDokFormDesc::CycleListClick(const TCycle &cycle)
{
    // The row is read before Confirm, because answering Yes stores the entry and rebuilds the list
    // with the old row highlighted. Going from row 2 to row 5 the highlight is back on 2 by then,
    // and the selection after Show puts it on 5.
    const int row = cycle.List->currentRow();
    if (row == cycle.Current) return;
    try {
        if (!cycle.Confirm()) {
            SelectDesignerListRow(cycle.List, cycle.Current);
            return;
        }
        cycle.Show(row);
        SelectDesignerListRow(cycle.List, row);
        // The partner runs the same method and may select back in this window. That ends at once,
        // because the row selected here already matches the name it looks for.
        if (cycle.List->currentRow() >= 0)
            if (TfmDokFormDesc *partner = GetScrollPartner()) cycle.SelectInPartner(*partner);
    } catch (...) {
        SelectDesignerListRow(cycle.List, cycle.Current);
        throw;
    }
}

// The flag is lowered first, or Show would ask whether to save the edits being dropped. Show(-1)
// then fills the frame again from the stored entry.
void TfmDokFormDesc::CycleCancel(const TCycle &cycle)
{
    cycle.Edited = false;
    cycle.Show(-1);
}

// Pending edits are stored without a question, and if that raises, nothing is added. Show makes
// the new index current, so the refresh that follows both lists the new entry and highlights it.
void TfmDokFormDesc::CycleAdd(const TCycle &cycle, const std::function<int()> &make)
{
    cycle.Store(-1);
    cycle.Show(make());
    Modified = true;
    cycle.Refresh();
}

template <class Items>
void TfmDokFormDesc::CycleDelete(Items &items, const TCycle &cycle, const QString &question)
{
    if (cycle.Current == -1) return;
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), question, ui::mbYesNo) != ui::mrYes) return;
    // The pointer is fetched before Remove, which takes the entry out of the list; the object
    // itself is freed here.
    auto *item = items[cycle.Current];
    items.Remove(cycle.Current);
    delete item;
    // What the frame held belonged to the deleted one: it must not be
    // offered for storing into the one shown next.
    cycle.Edited = false;
    // Moves to the entry before the deleted one: after deleting 2 of 0 to 4, entry 1 is shown. At
    // 0 the index stays, and the former entry 1 is shown in its place. When none are left the
    // index becomes -1.
    if (cycle.Current > 0) --cycle.Current;
    cycle.Refresh();
    if (items.Count() > 0)
        cycle.Show(cycle.Current);
    else
        cycle.Current = -1;
    Modified = true;
    UpdateButtons();
}

// Writes the frame into a field entry, the current one for -1. Without pending edits it does
// nothing, so StoreAll and CycleAdd may call it freely. The name is checked before the entry is
// touched, so a refused store leaves the old values.
void TfmDokFormDesc::StoreField(int index)
{
    if (!FieldEdited) return;
    if (frVormiVali1->edFieldName->text().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Välja nimi peab olema määratud")));
    const TCycle cycle = FieldCycle();
    frVormiVali1->StoreControl(
        CycleItem(FormDesc->Controls, cycle, index, _(QStringLiteral("Ei suuda leida väljakirjeldust"))));
    CycleStored(cycle);
}

// Shows an entry after settling the pending one; on Cancel it returns with the frame and
// CurrentField unchanged. Callers that have confirmed already, such as CycleListClick, are not
// asked twice, because the flag is down by then.
void TfmDokFormDesc::ShowField(int index)
{
    if (!ConfirmFieldChanges()) return;
    const TCycle cycle = FieldCycle();
    frVormiVali1->ShowControl(
        CycleItem(FormDesc->Controls, cycle, index, _(QStringLiteral("Ei suuda leida väljakirjeldust"))));
    CycleShown(cycle, index);
}

void TfmDokFormDesc::RefreshFieldList()
{
    QStringList lines;
    // The tab parts the columns of a line, and SelectPartnerField relies on the field name
    // standing before the first one.
    FormDesc->FillControlList(lines, QStringLiteral("\t"));
    FillCycleList(FieldCycle(), lines);
}

// --- the variable cycle --------------------------------------------------------------------

bool TfmDokFormDesc::ConfirmVariableChanges()
{
    // Same questions and answers as for fields, but kept as its own step, since a field and a
    // variable can be pending at the same time.
    return ConfirmChanges(VariableCycle(), ui::mtConfirmation, windowTitle(),
        _(QStringLiteral("Hetkel nähtava muutuja andmeid on muudetud.\n Kas salvestame?")));
}

void TfmDokFormDesc::StoreVariable(int index)
{
    if (!VariableEdited) return;
    const TCycle cycle = VariableCycle();
    frLisaMuutujaKirjeldus1->StoreVariable(
        CycleItem(FormDesc->Variables, cycle, index, _(QStringLiteral("Ei suuda leida muutujat"))));
    CycleStored(cycle);
}

// Works as ShowField does, on the variable list and its own current index and flag.
void TfmDokFormDesc::ShowVariable(int index)
{
    if (!ConfirmVariableChanges()) return;
    const TCycle cycle = VariableCycle();
    frLisaMuutujaKirjeldus1->ShowVariable(
        CycleItem(FormDesc->Variables, cycle, index, _(QStringLiteral("Ei suuda leida muutujat"))));
    CycleShown(cycle, index);
}

void TfmDokFormDesc::RefreshVariableList()
{
    QStringList lines;
    FormDesc->FillVariableList(lines);
    FillCycleList(VariableCycle(), lines);
}

// --- handlers -------------------------------------------------------------------------------

void TfmDokFormDesc::lbFieldNamesClick()
{
    CycleListClick(FieldCycle());
}

void TfmDokFormDesc::btValiOKClick()
{
    StoreField(-1);
}

void TfmDokFormDesc::btValiLoobuClick()
{
    CycleCancel(FieldCycle());
}

void TfmDokFormDesc::btLisaValiClick()
{
    CycleAdd(FieldCycle(), [this] { return FormDesc->NewControl(); });
}

void TfmDokFormDesc::btKustutaValiClick()
{
    CycleDelete(FormDesc->Controls, FieldCycle(), _(QStringLiteral("Kustutame välja kirjelduse?")));
}

void TfmDokFormDesc::lbLisaMuutujadClick()
{
    CycleListClick(VariableCycle());
}

void TfmDokFormDesc::btVarOKClick()
{
    StoreVariable(-1);
}

void TfmDokFormDesc::btVarCancelClick()
{
    CycleCancel(VariableCycle());
}

void TfmDokFormDesc::btAddLVarClick()
{
    CycleAdd(VariableCycle(), [this] { return FormDesc->NewVariable(); });
}

void TfmDokFormDesc::btDelLVarClick()
{
    CycleDelete(FormDesc->Variables, VariableCycle(), _(QStringLiteral("Kustutame muutuja kirjelduse?")));
}

void TfmDokFormDesc::edCaptionChange()
{
    Modified = true;
}

void TfmDokFormDesc::edNameChange()
{
    // Set before the title is renewed; this also runs when ShowHeader fills in a loaded name, and
    // the loading functions clear the flag afterwards.
    Modified = true;
    UpdateCaption();
}

void TfmDokFormDesc::mDescriptionChange()
{
    Modified = true;
}

// --- closing --------------------------------------------------------------------------------

bool TfmDokFormDesc::SaveForClose()
{
    // Returns whether the window may close. Without a file the user is told to use the save-as
    // command and false keeps the window open, so the changes are not lost.
    if (Keeper->InFile()) return SaveToFile();
    ShowNoPlaceToSave();
    return false;
}

void TfmDokFormDesc::ShowNoPlaceToSave()
{
    ui::messageBox(ui::mtWarning, windowTitle(),
        _(QStringLiteral("Ei tea kuhu salvestada,\n kasuta \"Salvesta nimega\" menüüvalikut?")), ui::mbOK);
}

bool TfmDokFormDesc::FormCloseQuery()
{
    // Every frame with unconfirmed changes is asked about, not only the
    // field's: a variable typed and not confirmed would otherwise be lost.
    if (!ConfirmFieldChanges()) return false;
    // Both confirmations come before the test of Modified, because a Yes stores the entry and sets
    // it, and the question about saving the description must then follow.
    if (!ConfirmVariableChanges()) return false;
    if (!Modified) return true;
    switch (ui::messageBox(ui::mtConfirmation, windowTitle(),
        _(QStringLiteral("Hetkel nähtavat kirjeldust on muudetud.\n Kas salvestame?")), ui::mbYesNoCancel)) {
    case ui::mrYes:
        return SaveForClose();
    case ui::mrNo:
        return true;
    default:
        return false;
    }
}

// --- the scroll partner ---------------------------------------------------------------------

QList<TfmDokFormDesc *> TfmDokFormDesc::DesignerSiblings() const
{
    QList<TfmDokFormDesc *> siblings;
    // The designer sits inside a QMdiSubWindow, which is its parent widget. Outside an MDI area
    // the list is empty, and so no partner can be found.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    if (!area) return siblings;
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    // Walks backwards through the creation order, so the newest designer comes first and is the
    // first one considered as a partner.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto *designer = qobject_cast<TfmDokFormDesc *>((*it)->widget()))
            if (designer != this) siblings << designer;
    return siblings;
}

// Finds the window that follows this one's selection. The link goes one way: after ticking the box
// in A, B follows A; ticking it in B as well makes A follow B.
void TfmDokFormDesc::cbScrollSlaveClick()
{
    if (!cbScrollSlave->isChecked()) {
        ScrollPartner = nullptr;
        return;
    }
    const char *myClass = metaObject()->className();
    const QList<TfmDokFormDesc *> siblings = DesignerSiblings();
    TfmDokFormDesc *found = nullptr;
    // A window that already follows this one is preferred, so that two windows end up paired with
    // each other.
    for (TfmDokFormDesc *w : siblings)
        if (qstrcmp(w->metaObject()->className(), myClass) == 0 && w->ScrollPartner == this) {
            found = w;
            break;
        }
    // Otherwise the first window of the same class that has no partner, or whose partner is not
    // among the siblings, is taken. Comparing class names keeps different kinds of designers from
    // being linked.
    if (!found)
        for (TfmDokFormDesc *w : siblings)
            if (qstrcmp(w->metaObject()->className(), myClass) == 0
                && (!w->ScrollPartner || !siblings.contains(w->ScrollPartner.data()))) {
                found = w;
                break;
            }
    ScrollPartner = found;
    // With no candidate the box goes back to unticked, so it does not show a link that does not
    // exist. setChecked does not emit clicked, so this handler is not entered again.
    if (!found) cbScrollSlave->setChecked(false);
}

// Gives the partner only while it is still among the siblings; otherwise the link is dropped and
// the box unticked. Checked at each use, because the other window can be closed at any time.
TfmDokFormDesc *TfmDokFormDesc::GetScrollPartner()
{
    if (QCoreApplication::closingDown()) return nullptr;
    if (!ScrollPartner || !DesignerSiblings().contains(ScrollPartner.data())) {
        // Closed, or no longer one of the main window's children.
        ScrollPartner = nullptr;
        cbScrollSlave->setChecked(false);
        return nullptr;
    }
    return ScrollPartner.data();
}

void TfmDokFormDesc::SelectPartnerField(const QString &fieldName)
{
    // The tab closes the name, so looking for "Sum" does not stop at a line that starts with
    // "SumTotal".
    const QString prefix = fieldName + QLatin1Char('\t');
    int line = -1;
    for (int i = 0; i < lbFieldNames->count(); ++i)
        if (lbFieldNames->item(i)->text().startsWith(prefix)) {
            line = i;
            break;
        }
    if (line < 0) return;
    const int selected = lbFieldNames->currentRow();
    // A current row that already matches is kept, even if an earlier line has the same name. This
    // is also what stops two linked windows from calling each other without end.
    if (selected >= 0 && lbFieldNames->item(selected)->text().startsWith(prefix)) return;
    // The selection is made with signals blocked, so the handler is called by hand. It sees a row
    // that differs from CurrentField and loads it, asking about this window's pending edits as
    // after a click.
    SelectDesignerListRow(lbFieldNames, line);
    guarded([this] { lbFieldNamesClick(); });
}

// Follows the same steps as SelectPartnerField, but compares the whole line, since a variable is
// matched only when its line is exactly the system name.
void TfmDokFormDesc::SelectPartnerVariable(const QString &sysName)
{
    int line = -1;
    for (int i = 0; i < lbLisaMuutujad->count(); ++i)
        if (lbLisaMuutujad->item(i)->text() == sysName) {
            line = i;
            break;
        }
    if (line < 0) return;
    const int selected = lbLisaMuutujad->currentRow();
    if (selected >= 0 && lbLisaMuutujad->item(selected)->text() == sysName) return;
    SelectDesignerListRow(lbLisaMuutujad, line);
    guarded([this] { lbLisaMuutujadClick(); });
}
