/*
 * Lets a user edit one posting description: its variables, the head of the posting and its rows,
 * with variables and rows held in groups. The fields show one variable and one row of the chosen
 * group, and GroupIndex, VarIndex and RowIndex say which, -1 meaning none. Control runs in a
 * cycle: a commit method checks the fields and writes them into Desc, the index or the data
 * changes, the lists are refilled and a show method loads the fields again. Commit methods throw
 * on bad input, which stops the action before anything moves, and button and list handlers run
 * inside guarded, which displays the error. While a show method fills fields it raises
 * UpdateDepth, so that MarkModified does not take its own writing for a user's edit.
 */
#include "common/designers/postingeditor.h"

#include "common/printdata/descstorage.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/smalldialogs.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace
{

// Joins name and caption in a variable list line; FillVariableNames is given it to write and the
// delegate's paint looks for it, so both have to use the same character.
const QString ContTab = QStringLiteral("\t");

// The variable list shows a line "name<tab>caption" in two columns, the
// caption starting where the header's second section starts.
class TContVarLineDelegate : public QStyledItemDelegate
{
public:
    // Keeps a reference to the width, not a copy: the form changes the number when the header is
    // dragged, and the next paint uses it. The argument must therefore be a variable that lives as
    // long as painting goes on.
    TContVarLineDelegate(QObject *parent, const int &tabWidth)
        : QStyledItemDelegate(parent)
        , m_tabWidth(tabWidth)
    {
    }

    // Draws in two passes: the style paints the item with its text emptied, which gives background
    // and selection, then the two halves of the line go on top at their own positions.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString line = opt.text;
        // Without this the style would draw the raw line, tab included, underneath the two
        // columns.
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const int tab = line.indexOf(ContTab);
        // A line with no tab is shown whole in the first column and leaves the second empty.
        const QString first = tab < 0 ? line : line.left(tab);
        const QString second = tab < 0 ? QString() : line.mid(tab + 1);
        painter->save();
        painter->setPen(opt.palette.color(QPalette::Normal,
            (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        QRect r = opt.rect.adjusted(2, 0, -2, 0);
        // Until a section width is known the row is halved. With a width of 120 and r 300 wide,
        // the first text gets 116 pixels and the second starts at 120 with 180 left; with width 0
        // the split falls at 150.
        const int split = m_tabWidth > 0 ? m_tabWidth : r.width() / 2;
        painter->drawText(QRect(r.left(), r.top(), split - 4, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
            opt.fontMetrics.elidedText(first, Qt::ElideRight, split - 4));
        painter->drawText(QRect(r.left() + split, r.top(), r.width() - split, r.height()),
            Qt::AlignVCenter | Qt::AlignLeft, second);
        painter->restore();
    }

private:
    const int &m_tabWidth;
};

// A label that opens the text dialog of its edit when clicked.
class TContClickLabel : public QLabel
{
public:
    TContClickLabel(const QString &text, QWidget *parent)
        : QLabel(text, parent)
    {
        setCursor(Qt::PointingHandCursor);
    }
    // May stay empty, in which case a click does nothing beyond the label's own handling.
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (OnClick) OnClick();
    }
};

// The Delete key takes the combo's choice away.
class TContDeleteClears : public QObject
{
public:
    using QObject::QObject;
    // Needed because clearing a combo from code emits neither activated nor textEdited, the two
    // signals the form listens to for user changes.
    std::function<void(QComboBox *)> OnCleared;

protected:
    // Has to be installed on the combo and, for an editable one, on its line edit as well, since
    // the line edit is what receives the keys there.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            auto *combo = qobject_cast<QComboBox *>(watched);
            // When the key came to the inner line edit, the combo is its parent.
            if (!combo && watched->parent()) combo = qobject_cast<QComboBox *>(watched->parent());
            if (combo) {
                combo->setCurrentIndex(-1);
                // Takes effect in an editable combo; one without a line edit ignores it and is
                // already cleared by the index.
                combo->setEditText(QString());
                if (OnCleared) OnCleared(combo);
                // Swallows the key; otherwise the line edit would go on to handle Delete as the
                // removal of a character.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The order is part of the stored data: a button's position is written to DataType as it is.
// Position 3 is the date type, the same 3 that RefreshVariableLists passes to collect date
// variables, so captions may be translated but not reordered.
QStringList ContDataTypeCaptions()
{
    return { QStringLiteral("Defineerimata"), QStringLiteral("Täisarv"), QStringLiteral("Raha"),
        QStringLiteral("Kuupäev"), QStringLiteral("Tekst"), QStringLiteral("Kellaaeg"),
        QStringLiteral("Kuupäev ja kell") };
}

// Positions 0 to 2 are stored as the usage of partner, project and currency, so a new choice
// belongs at the end.
QStringList ContUsageCaptions()
{
    return { QStringLiteral("Sisemine ID"), QStringLiteral("Välimine ID"), QStringLiteral("Nimi") };
}

} // namespace

// --- choice columns --------------------------------------------------------------------

TContRadioGroup::TContRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent)
{
    m_group = new QButtonGroup(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(1);
    for (const QString &item : items)
        AddItem(item);
    // idClicked comes from clicking a button and not from setChecked, so setItemIndex can fill the
    // group without calling OnClick.
    connect(m_group, &QButtonGroup::idClicked, this, [this] {
        if (OnClick) OnClick();
    });
}

// Uses the current number of buttons as the id before appending, which keeps id and position in
// Buttons equal. ItemIndex and setItemIndex both rely on that.
void TContRadioGroup::AddItem(const QString &caption)
{
    auto *button = new QRadioButton(caption, this);
    button->setObjectName(objectName() + QString::number(Buttons.size()));
    m_group->addButton(button, int(Buttons.size()));
    layout()->addWidget(button);
    Buttons << button;
}

int TContRadioGroup::ItemIndex() const
{
    // The button group answers -1 when nothing is checked, which is also the value setItemIndex
    // takes for no choice.
    return m_group->checkedId();
}

void TContRadioGroup::setItemIndex(int index)
{
    // An index outside the list, such as -1 or an unknown stored code, falls through and leaves no
    // button checked.
    if (index >= 0 && index < Buttons.size()) {
        Buttons[index]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; no choice needs it off.
    m_group->setExclusive(false);
    for (QRadioButton *b : Buttons)
        b->setChecked(false);
    m_group->setExclusive(true);
}

// Formats the date part alone, using the short date format of the current settings. A value that
// gives no valid date becomes an empty string, so the date fields stay blank.
QString ContDescDateText(rtl::TDateTime value)
{
    const QDate date = rtl::toQDate(value);
    if (!date.isValid()) return QString();
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

// --- combos of variable names ----------------------------------------------------------

void SetNameComboText(QComboBox *combo, const QString &text)
{
    // Drops the earlier choice first, so that free text set below is not left beside the index of
    // another item.
    combo->setCurrentIndex(-1);
    const QString trimmed = text.trimmed();
    int found = -1;
    if (!trimmed.isEmpty()) found = combo->findText(trimmed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        combo->setCurrentIndex(found);
    else
        combo->setEditText(text);
}

// Reads the text rather than the index, so a typed name that is not in the list counts too.
QString NameComboText(const QComboBox *combo)
{
    return combo->currentText().trimmed();
}

// --- the form ----------------------------------------------------------------------------

namespace
{
// One slot for the whole process, created on first use. All editor windows share it, which is how
// a row copied in one window can be pasted in another.
std::unique_ptr<TRowDesc> &ContRowClipboardSlot()
{
    static std::unique_ptr<TRowDesc> clipboard;
    return clipboard;
}
} // namespace

// Gives null until the first copy. The slot keeps ownership, so callers must not delete the row.
TRowDesc *TfmContDesc::RowClipboard()
{
    return ContRowClipboardSlot().get();
}

// The order matters: the main layout has to exist before buildTop adds to it, and all three pages
// before connectHandlers, which dereferences their widgets. The pages are built in tab order, and
// the rows page uses a label made by the variables page.
TfmContDesc::TfmContDesc(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("fmContDesc"));
    SetDesktopFont(this);
    Desc = std::make_unique<ContDesc>();
    Storage = std::make_unique<TStorageKeeper>(TStorageKeeper::ForPostingDescs());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildTop();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildVariablesPage(), QStringLiteral("Muutujad"));
    PageControl1->addTab(buildHeaderPage(), QStringLiteral("Kande päise moodustamine"));
    PageControl1->addTab(buildRowsPage(), QStringLiteral("Kanderidade moodustamine"));
    layout->addWidget(PageControl1, 1);
    connectHandlers();

    UpdateCopyButtons();
    edLoodud->setText(ContDescDateText(Desc->Created));
    Modified = false;
    UpdateCaption();

    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmContDesc::~TfmContDesc() = default;

// Builds the part above the tabs. The two date fields are disabled because they are filled from
// the description and never read back.
void TfmContDesc::buildTop()
{
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(top);
    grid->setContentsMargins(0, 0, 0, 0);
    // Ties each caption to its field, so that a mnemonic in the caption moves the focus there.
    auto label = [top](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, top);
        l->setBuddy(buddy);
        return l;
    };
    edContName = new QLineEdit(top);
    edContName->setObjectName(QStringLiteral("edContName"));
    edLoodud = new QLineEdit(top);
    edLoodud->setObjectName(QStringLiteral("edLoodud"));
    edLoodud->setEnabled(false);
    edViimatiSalvestatud = new QLineEdit(top);
    edViimatiSalvestatud->setObjectName(QStringLiteral("edViimatiSalvestatud"));
    edViimatiSalvestatud->setEnabled(false);
    mDescription = new QPlainTextEdit(top);
    mDescription->setObjectName(QStringLiteral("mDescription"));
    mDescription->setMaximumHeight(60);
    edKPLAAN_ID = new TEditBtn(top);
    edKPLAAN_ID->setObjectName(QStringLiteral("edKPLAAN_ID"));
    cbScrollSlave = new QCheckBox(QStringLiteral("<->"), top);
    cbScrollSlave->setObjectName(QStringLiteral("cbScrollSlave"));
    cbScrollSlave->setToolTip(QStringLiteral("Keri teist konteeringut sünkroonis"));

    grid->addWidget(label(QStringLiteral("Konteeringu nimi:"), edContName), 0, 0);
    grid->addWidget(edContName, 0, 1, 1, 3);
    grid->addWidget(cbScrollSlave, 0, 4);
    grid->addWidget(label(QStringLiteral("Loodud:"), edLoodud), 1, 0);
    grid->addWidget(edLoodud, 1, 1);
    grid->addWidget(label(QStringLiteral("Viimati salvestatud:"), edViimatiSalvestatud), 1, 2);
    grid->addWidget(edViimatiSalvestatud, 1, 3);
    grid->addWidget(label(QStringLiteral("Kontoplaani liik:"), edKPLAAN_ID), 2, 0);
    grid->addWidget(edKPLAAN_ID, 2, 1);
    grid->addWidget(label(QStringLiteral("Komment:"), mDescription), 3, 0, Qt::AlignTop);
    grid->addWidget(mDescription, 3, 1, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The cast holds because the constructor installs a QVBoxLayout on the form before calling
    // this.
    static_cast<QVBoxLayout *>(layout())->addWidget(top);
}

namespace
{
QPushButton *ContButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Inside a dialog push buttons are auto-default, and Enter in a field could press one of them.
    // The one Enter that has a meaning here, in the group name, is connected by hand.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *ContEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QListWidget *ContList(QWidget *parent, const char *name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// A list with its caption panel above and its buttons below.
QWidget *ContListPanel(QWidget *parent, const QString &caption, QWidget *header, QListWidget *list,
    const QList<QPushButton *> &buttons)
{
    auto *panel = new QWidget(parent);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(caption, panel);
    title->setFrameShape(QFrame::Panel);
    v->addWidget(title);
    if (header) v->addWidget(header);
    v->addWidget(list, 1);
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons)
        row->addWidget(b);
    v->addLayout(row);
    return panel;
}
} // namespace

// Made with the form as a temporary parent; the layout it is added to later moves it to its page.
QComboBox *TfmContDesc::newNameCombo(const char *name)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // Enter on a typed name must not add it to the items, since these are to hold just the names
    // of existing variables. The typed text itself stays in the edit.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Lays out groups, variables and the fields of the shown variable side by side. The page has no
// parent here; addTab takes it over.
QWidget *TfmContDesc::buildVariablesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsMuutujad"));
    auto *h = new QHBoxLayout(page);

    // groups
    lbGrupidVar = ContList(page, "lbGrupidVar");
    btNewGroup = ContButton(page, "btNewGroup", QStringLiteral("Lisa"));
    btDelGroup = ContButton(page, "btDelGroup", QStringLiteral("Kustuta"));
    btPost = ContButton(page, "btPost", QStringLiteral("OK"));
    btGroupUp = ContButton(page, "btGroupUp", QStringLiteral("Ülesse"));
    btGroupDown = ContButton(page, "btGroupDown", QStringLiteral("Alla"));
    edGrupiNimi = ContEdit(page, "edGrupiNimi");
    auto *groups = ContListPanel(page, QStringLiteral("  Grupid"), nullptr, lbGrupidVar,
        { btNewGroup, btDelGroup, btGroupUp, btGroupDown });
    auto *groupName = new QHBoxLayout;
    auto *groupLabel = new QLabel(QStringLiteral("Grupi nimi:"), groups);
    groupLabel->setBuddy(edGrupiNimi);
    groupName->addWidget(groupLabel);
    groupName->addWidget(edGrupiNimi, 1);
    groupName->addWidget(btPost);
    // Adding the row to the panel's layout also moves the name field and its button from the page
    // to the panel.
    static_cast<QVBoxLayout *>(groups->layout())->addLayout(groupName);
    h->addWidget(groups, 1);

    // variables
    lbVarNames = ContList(page, "lbVarNames");
    // Hands over the member itself, so a header resize reaches the delegate without another call.
    lbVarNames->setItemDelegate(new TContVarLineDelegate(lbVarNames, m_tabWidth));
    HeaderControl1 = new QHeaderView(Qt::Horizontal, page);
    HeaderControl1->setObjectName(QStringLiteral("HeaderControl1"));
    // The model has two columns and no rows: it exists to give the header its sections, while the
    // lines live in the list below.
    auto *sections = new QStandardItemModel(0, 2, HeaderControl1);
    sections->setHorizontalHeaderLabels({ QStringLiteral("Süsteemne nimi"), QStringLiteral("Kirjeldus") });
    HeaderControl1->setModel(sections);
    HeaderControl1->setStretchLastSection(true);
    // The signal for section resizing is not connected yet at this point; connectHandlers picks
    // this width up by calling the handler once at its end.
    HeaderControl1->resizeSection(0, 120);
    btNewVar = ContButton(page, "btNewVar", QStringLiteral("Lisa"));
    btDelVar = ContButton(page, "btDelVar", QStringLiteral("Kustuta"));
    btVarUp = ContButton(page, "btVarUp", QStringLiteral("Ülesse"));
    btVarDown = ContButton(page, "btVarDown", QStringLiteral("Alla"));
    h->addWidget(ContListPanel(page, QStringLiteral("  Muutujad"), HeaderControl1, lbVarNames,
                     { btNewVar, btDelVar, btVarUp, btVarDown }),
        2);

    // the shown variable
    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("pnMuutuja"));
    auto *form = new QFormLayout(panel);
    edVarName = ContEdit(panel, "edVarName");
    edVarLabel = ContEdit(panel, "edVarLabel");
    form->addRow(QStringLiteral("Süsteemne nimi:"), edVarName);
    form->addRow(QStringLiteral("Nähtav nimi:"), edVarLabel);
    auto *choices = new QHBoxLayout;
    rgDataType = new TContRadioGroup(QStringLiteral("Andmetüüp"), ContDataTypeCaptions(), panel);
    rgDataType->setObjectName(QStringLiteral("rgDataType"));
    QStringList lookups;
    // Buttons follow the order of LookupSourceChoices, so a button index is also an index into
    // that table. CommitVariable and ShowVariable translate between that index and the stored
    // Kind.
    for (const TLookupSourceChoice &choice : LookupSourceChoices)
        lookups << QString::fromUtf8(choice.Caption);
    rgLookupSource = new TContRadioGroup(QStringLiteral("Otsimiseallikas"), lookups, panel);
    rgLookupSource->setObjectName(QStringLiteral("rgLookupSource"));
    choices->addWidget(rgDataType);
    choices->addWidget(rgLookupSource);
    form->addRow(choices);
    cbRequired = new QCheckBox(QStringLiteral("Muutuja kohustuslik"), panel);
    cbRequired->setObjectName(QStringLiteral("cbRequired"));
    cbLookupForced = new QCheckBox(QStringLiteral("Otsimine kohustuslik"), panel);
    cbLookupForced->setObjectName(QStringLiteral("cbLookupForced"));
    cbHidden = new QCheckBox(QStringLiteral("On varjatud"), panel);
    cbHidden->setObjectName(QStringLiteral("cbHidden"));
    auto *flags = new QHBoxLayout;
    flags->addWidget(cbRequired);
    flags->addWidget(cbLookupForced);
    flags->addWidget(cbHidden);
    form->addRow(flags);
    lbBaseDate = newNameCombo("lbBaseDate");
    form->addRow(QStringLiteral("Baaskuupäev:"), lbBaseDate);
    edAkOtsinguKonto = ContEdit(panel, "edAkOtsinguKonto");
    form->addRow(QStringLiteral("Allkonto otsingu konto:"), edAkOtsinguKonto);
    lbAKG = new QComboBox(panel);
    lbAKG->setObjectName(QStringLiteral("lbAKG"));
    lbAKG->addItems({ QStringLiteral("Vaba"), QStringLiteral("Partner"), QStringLiteral("Klient"),
        QStringLiteral("Hankija"), QStringLiteral("Kaup või teenus"), QStringLiteral("Kaup"),
        QStringLiteral("Teenus"), QStringLiteral("Aruandev isik, töötaja"), QStringLiteral("Aruandev isik"),
        QStringLiteral("Töötaja") });
    lbAKG->setVisible(false);
    edCheckExpression = ContEdit(panel, "edCheckExpression");
    edCheckFailedMess = ContEdit(panel, "edCheckFailedMess");
    edWarnExpression = ContEdit(panel, "edWarnExpression");
    edWarnMess = ContEdit(panel, "edWarnMess");
    auto *check = new QGroupBox(QStringLiteral("Kohustav kontroll"), panel);
    auto *checkForm = new QFormLayout(check);
    checkForm->addRow(QStringLiteral("Avaldis:"), edCheckExpression);
    checkForm->addRow(QStringLiteral("Teade:"), edCheckFailedMess);
    form->addRow(check);
    auto *warn = new QGroupBox(QStringLiteral("Hoiatav kontroll"), panel);
    auto *warnForm = new QFormLayout(warn);
    warnForm->addRow(QStringLiteral("Avaldis:"), edWarnExpression);
    warnForm->addRow(QStringLiteral("Teade:"), edWarnMess);
    form->addRow(warn);
    edDefaultValue = ContEdit(panel, "edDefaultValue");
    auto *defLabel = new TContClickLabel(QStringLiteral("Vaikeväärtus:"), panel);
    defLabel->setObjectName(QStringLiteral("lblDefaultValue"));
    defLabel->OnClick = [this] { lblDefaultValueClick(); };
    lblDefaultValue = defLabel;
    form->addRow(lblDefaultValue, edDefaultValue);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setWidget(panel);
    h->addWidget(scroll, 3);
    return page;
}

// Builds the combos that name the variables supplying the head. They are left empty here and get
// their items from RefreshVariableLists once a group is chosen.
QWidget *TfmContDesc::buildHeaderPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsKandePais"));
    auto *form = new QFormLayout(page);
    lbKandeKuupVar = newNameCombo("lbKandeKuupVar");
    lbDokKuupVar = newNameCombo("lbDokKuupVar");
    lbMakseKuupVar = newNameCombo("lbMakseKuupVar");
    lbDokTegNrVar = newNameCombo("lbDokTegNrVar");
    lbDokTegNimiVar = newNameCombo("lbDokTegNimiVar");
    lbPartNimiVar = newNameCombo("lbPartNimiVar");
    lbProjektVar = newNameCombo("lbProjektVar");
    lbValVar = newNameCombo("lbValVar");
    edKandeSelgitus = ContEdit(page, "edKandeSelgitus");
    edDefProjekt = ContEdit(page, "edDefProjekt");
    edDefVal = ContEdit(page, "edDefVal");
    rgPartNimiKasutus = new TContRadioGroup(QStringLiteral("Kasutamine"), ContUsageCaptions(), page);
    rgPartNimiKasutus->setObjectName(QStringLiteral("rgPartNimiKasutus"));
    rgProjektiKasutus = new TContRadioGroup(QStringLiteral("Kasutamine"), ContUsageCaptions(), page);
    rgProjektiKasutus->setObjectName(QStringLiteral("rgProjektiKasutus"));
    rgValKasutus = new TContRadioGroup(QStringLiteral("Kasutamine"), ContUsageCaptions(), page);
    rgValKasutus->setObjectName(QStringLiteral("rgValKasutus"));

    form->addRow(QStringLiteral("Kande kuupäev:"), lbKandeKuupVar);
    form->addRow(QStringLiteral("Dokumendi kuupäev:"), lbDokKuupVar);
    form->addRow(QStringLiteral("Maksetähtaeg:"), lbMakseKuupVar);
    form->addRow(QStringLiteral("Kande selgitus:"), edKandeSelgitus);
    form->addRow(QStringLiteral("Dokumendi tegelik number:"), lbDokTegNrVar);
    form->addRow(QStringLiteral("Dokumendi tegelik nimi:"), lbDokTegNimiVar);
    // Builds one box with the input on the left and the usage choice on the right. The default
    // value is optional: partner passes null and gets no such line.
    auto group
        = [page, form](const QString &caption, QComboBox *input, TContRadioGroup *usage, QLineEdit *def) {
              auto *box = new QGroupBox(caption, page);
              auto *h = new QHBoxLayout(box);
              auto *f = new QFormLayout;
              f->addRow(QStringLiteral("Sisendväli:"), input);
              if (def) f->addRow(QStringLiteral("Vaikimisi väärtus:"), def);
              h->addLayout(f, 1);
              h->addWidget(usage);
              form->addRow(box);
          };
    group(QStringLiteral("Partner"), lbPartNimiVar, rgPartNimiKasutus, nullptr);
    group(QStringLiteral("Projekt"), lbProjektVar, rgProjektiKasutus, edDefProjekt);
    group(QStringLiteral("Valuuta"), lbValVar, rgValKasutus, edDefVal);
    return page;
}

// Builds the group list, the row list with its copy buttons and the fields of the shown row. Its
// group list mirrors the one on the variables page, and both lead to the same selection.
QWidget *TfmContDesc::buildRowsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsKandeRead"));
    auto *h = new QHBoxLayout(page);
    lbGupidRead = ContList(page, "lbGupidRead");
    h->addWidget(ContListPanel(page, QStringLiteral("  Grupid"), nullptr, lbGupidRead, {}), 1);

    lbRowNames = ContList(page, "lbRowNames");
    btAddRow = ContButton(page, "btAddRow", QStringLiteral("  Lisa     "));
    btDelRow = ContButton(page, "btDelRow", QStringLiteral("  Kustuta"));
    btRowUp = ContButton(page, "btRowUp", QStringLiteral("  Ülesse  "));
    btRowDown = ContButton(page, "btRowDown", QStringLiteral("  Alla       "));
    btKopeeri = ContButton(page, "btKopeeri", QStringLiteral(" Kopeeri "));
    btAseta = ContButton(page, "btAseta", QStringLiteral("  Aseta    "));
    btLisaKoopia = ContButton(page, "btLisaKoopia", QStringLiteral("Lisa koopia"));
    btKoopiaLoppu = ContButton(page, "btKoopiaLoppu", QStringLiteral("Koopia lõppu"));
    auto *rows = ContListPanel(
        page, QStringLiteral("  Kanderead"), nullptr, lbRowNames, { btAddRow, btDelRow, btRowUp, btRowDown });
    auto *copies = new QHBoxLayout;
    for (QPushButton *b : { btKopeeri, btAseta, btLisaKoopia, btKoopiaLoppu })
        copies->addWidget(b);
    // Puts the four copy buttons in a second line under the usual ones, as ContListPanel makes a
    // single button line.
    static_cast<QVBoxLayout *>(rows->layout())->addLayout(copies);
    h->addWidget(rows, 1);

    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("pnRida"));
    auto *form = new QFormLayout(panel);
    auto edit = [panel, form](const char *name, const QString &caption) {
        QLineEdit *e = ContEdit(panel, name);
        form->addRow(caption, e);
        return e;
    };
    // Like edit, but the caption opens the field's text in a dialog. The label is also handed out
    // through labelSlot, since the form needs it later for fonts and for its click methods.
    auto clickable = [this, panel, form](const char *name, const char *labelName, const QString &caption,
                         QLabel *&labelSlot) {
        QLineEdit *e = ContEdit(panel, name);
        auto *l = new TContClickLabel(caption, panel);
        l->setObjectName(QLatin1String(labelName));
        labelSlot = l;
        // Label and edit are captured by value: both are local pointers that are gone when the
        // click comes, while the widgets they point to remain.
        l->OnClick = [this, l, e] { guarded([this, l, e] { editLabelledText(l, e); }); };
        form->addRow(l, e);
        return e;
    };
    edReaNimi = edit("edReaNimi", QStringLiteral("Süsteemne nimi:"));
    edReaString = edit("edReaString", QStringLiteral("Rea selgitus:"));
    edUseCond = clickable("edUseCond", "lblMoodustaKui", QStringLiteral("Moodusta kui:"), lblMoodustaKui);
    edRepeatCond = clickable("edRepeatCond", "lblKordaKuni", QStringLiteral("Korda kuni:"), lblKordaKuni);
    edKonto = edit("edKonto", QStringLiteral("Konto:"));
    edAllkonto = edit("edAllkonto", QStringLiteral("Allkonto:"));
    edProjektVar = edit("edProjektVar", QStringLiteral("Projekt:"));
    edLepingVar = edit("edLepingVar", QStringLiteral("Leping:"));
    edViideVar = edit("edViideVar", QStringLiteral("Viide:"));
    // The chosen position, 0 to 3, is what goes into ViiteOtsing, so the order of these captions
    // must stay.
    rgViiteOtsing = new TContRadioGroup(QStringLiteral("Viite otsing"),
        { QStringLiteral("Ei tegele"), QStringLiteral("Vaba"), QStringLiteral("Deebetsaldo"),
            QStringLiteral("Kreeditsaldo  ") },
        panel);
    rgViiteOtsing->setObjectName(QStringLiteral("rgViiteOtsing"));
    form->addRow(rgViiteOtsing);
    edValVar = edit("edValVar", QStringLiteral("Valuuta:"));
    edDsumma = clickable("edDsumma", "lblDSumma", QStringLiteral("Deebetsumma:"), lblDSumma);
    edKsumma = clickable("edKsumma", "lblKSumma", QStringLiteral("Kreeditsumma:"), lblKSumma);
    edRVKlass = edit("edRVKlass", QStringLiteral("Rahavoo kl:"));
    edKMMaar = edit("edKMMaar", QStringLiteral("KM määr:"));
    edRiik = edit("edRiik", QStringLiteral("Riik:"));
    auto *state = new QGroupBox(QStringLiteral("Riigi rmtp"), panel);
    auto *stateForm = new QFormLayout(state);
    edRRmtpAllikas = ContEdit(state, "edRRmtpAllikas");
    edRRmtpRvKood = ContEdit(state, "edRRmtpRvKood");
    edRRmtpTegAla = ContEdit(state, "edRRmtpTegAla");
    edRRmtpTehPart = ContEdit(state, "edRRmtpTehPart");
    stateForm->addRow(QStringLiteral("Allikas:"), edRRmtpAllikas);
    stateForm->addRow(QStringLiteral("Rahavoo kood:"), edRRmtpRvKood);
    stateForm->addRow(QStringLiteral("Tegevusala:"), edRRmtpTegAla);
    stateForm->addRow(QStringLiteral("Tehingupartner:"), edRRmtpTehPart);
    form->addRow(state);
    edPVKlass = edit("edPVKlass", QStringLiteral("Põhivara kl:"));
    edOmaKapitaliKlass = edit("edOmaKapitaliKlass", QStringLiteral("Omakapit.kl:"));
    edObjKlass = edit("edObjKlass", QStringLiteral("Obj.kl:"));
    edFirTegevusAla = edit("edFirTegevusAla", QStringLiteral("Teg.ala.kl:"));
    edFirEMTAK = edit("edFirEMTAK", QStringLiteral("EMTAK:"));
    edMyygiMaksuLiik = edit("edMyygiMaksuLiik", QStringLiteral("Müügimaksu kl:"));
    // Takes only the family from the form and keeps size and style of each label. The list
    // includes lblDefaultValue, which buildVariablesPage creates, so that page has to be built
    // before this one.
    for (QLabel *l : { lblMoodustaKui, lblKordaKuni, lblDSumma, lblKSumma, lblDefaultValue }) {
        QFont f = l->font();
        f.setFamily(font().family());
        l->setFont(f);
    }
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setWidget(panel);
    h->addWidget(scroll, 2);
    return page;
}

// The combos whose items depend on the chosen group; they are refilled and watched for changes
// through this list. It is usable only after buildHeaderPage has run.
QList<QComboBox *> TfmContDesc::HeadCombos() const
{
    return { lbKandeKuupVar, lbDokKuupVar, lbMakseKuupVar, lbDokTegNrVar, lbDokTegNimiVar, lbPartNimiVar,
        lbProjektVar, lbValVar };
}

// Lists the text fields of a row for clearing and for change tracking. A new row field has to be
// added here and also in CommitRow and ShowRow, which name each field by themselves.
QList<QLineEdit *> TfmContDesc::RowEdits() const
{
    return { edReaNimi, edReaString, edUseCond, edRepeatCond, edKonto, edAllkonto, edProjektVar, edLepingVar,
        edViideVar, edValVar, edDsumma, edKsumma, edRVKlass, edKMMaar, edRiik, edRRmtpAllikas, edRRmtpRvKood,
        edRRmtpTegAla, edRRmtpTehPart, edPVKlass, edOmaKapitaliKlass, edObjKlass, edFirTegevusAla, edFirEMTAK,
        edMyygiMaksuLiik };
}

// Connects widgets to methods once all pages exist. Handlers that can throw on a commit go through
// guarded, because an exception must not escape from a slot into Qt's event loop.
void TfmContDesc::connectHandlers()
{
    auto click = [this](QPushButton *b, void (TfmContDesc::*handler)()) {
        connect(b, &QPushButton::clicked, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    click(btNewVar, &TfmContDesc::btNewVarClick);
    click(btDelVar, &TfmContDesc::btDelVarClick);
    click(btVarUp, &TfmContDesc::btVarUpClick);
    click(btVarDown, &TfmContDesc::btVarDownClick);
    click(btAddRow, &TfmContDesc::btAddRowClick);
    click(btDelRow, &TfmContDesc::btDelRowClick);
    click(btRowUp, &TfmContDesc::btRowUpClick);
    click(btRowDown, &TfmContDesc::btRowDownClick);
    click(btNewGroup, &TfmContDesc::btNewGroupClick);
    click(btDelGroup, &TfmContDesc::btDelGroupClick);
    click(btGroupUp, &TfmContDesc::btGroupUpClick);
    click(btGroupDown, &TfmContDesc::btGroupDownClick);
    click(btPost, &TfmContDesc::btPostClick);
    click(btKopeeri, &TfmContDesc::btKopeeriClick);
    click(btAseta, &TfmContDesc::btAsetaClick);
    click(btLisaKoopia, &TfmContDesc::btLisaKoopiaClick);
    click(btKoopiaLoppu, &TfmContDesc::btKoopiaLoppuClick);
    // Enter in the group name takes it, as the panel's default button.
    connect(edGrupiNimi, &QLineEdit::returnPressed, this, [this] { guarded([this] { btPostClick(); }); });

    auto listClick = [this](QListWidget *list, void (TfmContDesc::*handler)(int)) {
        connect(list, &QListWidget::itemClicked, this, [this, list, handler](QListWidgetItem *item) {
            // The row number is taken before the handler runs: a commit refills the list, which
            // destroys the clicked item.
            const int line = list->row(item);
            guarded([this, handler, line] { (this->*handler)(line); });
        });
    };
    listClick(lbVarNames, &TfmContDesc::lbVarNamesClick);
    listClick(lbRowNames, &TfmContDesc::lbRowNamesClick);
    listClick(lbGrupidVar, &TfmContDesc::lbGrupidVarClick);
    listClick(lbGupidRead, &TfmContDesc::lbGupidReadClick);

    // textChanged fires for setText as well as for typing, so these handlers also run while the
    // form fills its fields. UpdateDepth tells the two cases apart.
    connect(edVarName, &QLineEdit::textChanged, this, [this] { edVarNameChange(); });
    connect(edGrupiNimi, &QLineEdit::textChanged, this, [this] { MarkModified(); });
    connect(edVarLabel, &QLineEdit::textChanged, this, [this] { edVarLabelChange(); });
    for (QLineEdit *e : { edCheckExpression, edCheckFailedMess, edWarnExpression, edWarnMess })
        connect(e, &QLineEdit::textChanged, this, [this] { edCheckExpressionChange(); });
    // These three mark the description changed like every other edit, so
    // that closing asks before an edit of them is lost.
    for (QLineEdit *e : { edDefaultValue, edAkOtsinguKonto })
        connect(e, &QLineEdit::textChanged, this, [this] { MarkModified(); });
    connect(mDescription, &QPlainTextEdit::textChanged, this, [this] { MarkModified(); });
    for (TContRadioGroup *g : { rgDataType, rgLookupSource })
        g->OnClick = [this] { rgDataTypeClick(); };
    for (QCheckBox *c : { cbRequired, cbLookupForced, cbHidden })
        connect(c, &QCheckBox::clicked, this, [this] { rgDataTypeClick(); });
    // A combo counts as changed when the user picks or types, not when the
    // form fills it.
    auto userChange = [this](QComboBox *c, void (TfmContDesc::*handler)()) {
        connect(c, &QComboBox::activated, this, [this, handler] { (this->*handler)(); });
        // A non-editable combo such as lbAKG has no line edit, and activated is enough for it.
        if (c->lineEdit())
            connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, handler] { (this->*handler)(); });
    };
    for (QComboBox *c : { lbBaseDate, lbAKG })
        userChange(c, &TfmContDesc::lbBaseDateChange);
    auto *deleteClears = new TContDeleteClears(this);
    deleteClears->OnCleared = [this](QComboBox *) { lbBaseDateChange(); };
    for (QComboBox *c : { lbBaseDate, lbAKG }) {
        c->installEventFilter(deleteClears);
        if (c->lineEdit()) c->lineEdit()->installEventFilter(deleteClears);
    }

    connect(edContName, &QLineEdit::textChanged, this, [this] { edContNameChange(); });
    for (QLineEdit *e : { edKandeSelgitus, edDefProjekt, edDefVal })
        connect(e, &QLineEdit::textChanged, this, [this] { edKandeSelgitusChange(); });
    for (QComboBox *c : HeadCombos())
        userChange(c, &TfmContDesc::lbKandeKuupVarChange);
    for (TContRadioGroup *g : { rgPartNimiKasutus, rgProjektiKasutus, rgValKasutus })
        g->OnClick = [this] { rgProjektiKasutusClick(); };
    for (QLineEdit *e : RowEdits())
        connect(e, &QLineEdit::textChanged, this, [this] { edReaNimiChange(); });
    rgViiteOtsing->OnClick = [this] { rgViiteOtsingClick(); };

    connect(edKPLAAN_ID, &QLineEdit::textChanged, this, [this] { edKPLAAN_IDChange(); });
    edKPLAAN_ID->OnBtnClick = [this](QObject *) { guarded([this] { edKPLAAN_IDBtnClick(); }); };
    connect(HeaderControl1, &QHeaderView::sectionResized, this, [this] { HeaderControl1SectionResize(); });
    connect(PageControl1, &QTabWidget::currentChanged, this,
        [this] { guarded([this] { PageControl1Change(); }); });
    connect(cbScrollSlave, &QCheckBox::clicked, this, [this] { guarded([this] { cbScrollSlaveClick(); }); });
    // Takes over the width set when the header was built, which no signal has reported.
    HeaderControl1SectionResize();
}

// --- small helpers ---------------------------------------------------------------------

bool TfmContDesc::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (...) {
        ui::showCurrentException();
        return false;
    }
}

// For change handlers: does nothing while a show or refresh method is writing to the fields.
void TfmContDesc::MarkModified()
{
    if (UpdateDepth == 0) Modified = true;
}

// For actions that change the description for certain, such as adding or moving; it sets the flag
// whatever the update depth is.
void TfmContDesc::SetModified()
{
    Modified = true;
}

// Moves the highlight with the list's signals blocked. Any line outside the list, -1 included,
// means no selection, so an index of "none" can be passed straight in.
void TfmContDesc::selectListLine(QListWidget *list, int line)
{
    const QSignalBlocker block(list);
    if (line >= 0 && line < list->count())
        list->setCurrentRow(line);
    else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

// Gives null when no group is chosen or the index no longer fits, so callers test the pointer
// instead of checking the range again.
ContVarGroup *TfmContDesc::CurrentGroup() const
{
    if (GroupIndex < 0 || GroupIndex >= Desc->Groups.Count()) return nullptr;
    return Desc->Groups[GroupIndex];
}

namespace
{
// Raises the form's update depth for a scope, also when it is left by an error.
class TContUpdating
{
public:
    explicit TContUpdating(int &depth)
        : m_depth(depth)
    {
        // A count and not a flag, because the scopes nest: SelectGroup raises it to 1,
        // ShowVariable inside it to 2, and when the inner scope ends it is back to 1 and the
        // filling is still covered.
        ++m_depth;
    }
    ~TContUpdating() { --m_depth; }
    TContUpdating(const TContUpdating &) = delete;
    TContUpdating &operator=(const TContUpdating &) = delete;

private:
    int &m_depth;
};

const QString NoVariableText = QStringLiteral("Ei suuda leida muutujakirjeldust");
const QString NoRowText = QStringLiteral("Ei suuda leida reakirjeldust");
} // namespace

// --- variables ----------------------------------------------------------------------------

void TfmContDesc::CommitVariable()
{
    if (VarIndex == -1) return;
    if (edVarName->text().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Muutuja süsteemne nimi peab olema määratud")));
    // A hidden variable needs a default value, and a value of blanks counts as missing.
    if (cbHidden->isChecked() && edDefaultValue->text().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Varjatud muutuja vaikeväärtus peab olema määratud")));
    ContVarGroup *group = CurrentGroup();
    if (!group || VarIndex < 0 || VarIndex >= group->Variables.Count()) throw EAppError(_(NoVariableText));
    // The number is read before anything is taken over, so that a bad one
    // leaves the variable as it was.
    const QString akText = edAkOtsinguKonto->text().trimmed();
    // An empty field is stored as -1, and ShowVariable turns -1 back into an empty field.
    const qint32 akKonto = akText.isEmpty() ? -1 : StrToIntChecked(akText);
    ContVariableDesc *v = group->Variables[VarIndex];
    v->VarName = edVarName->text();
    v->VarLabel = edVarLabel->text();
    // No choice is no type: the stream never holds a code no value has.
    v->DataType = std::max(0, rgDataType->ItemIndex());
    v->Required = cbRequired->isChecked();
    v->BaseDate = NameComboText(lbBaseDate);
    const int lookup = rgLookupSource->ItemIndex();
    // Stores the Kind found at the button's position, not the position. No choice, index -1,
    // becomes 0.
    v->LookupSource
        = lookup >= 0 && lookup < int(std::size(LookupSourceChoices)) ? LookupSourceChoices[lookup].Kind : 0;
    v->LookupForced = cbLookupForced->isChecked();
    v->AkOtsinguKonto = akKonto;
    v->CheckExpression = edCheckExpression->text();
    v->CheckFailedMess = edCheckFailedMess->text();
    v->WarnExpression = edWarnExpression->text();
    v->WarnMess = edWarnMess->text();
    v->DefaultValue = edDefaultValue->text();
    v->Hidden = cbHidden->isChecked();
    // The name may have changed, and it appears in the variable list, in the base date combo and
    // in the head combos.
    RefreshVariableLists();
    UpdateCopyButtons();
}

// Loads a variable into the fields, or empties them for -1 or when there is no group. It reads
// from the description and overwrites the fields, so callers commit first where edits are to be
// kept.
void TfmContDesc::ShowVariable(int index)
{
    QString shownName;
    {
        TContUpdating updating(UpdateDepth);
        ContVarGroup *group = CurrentGroup();
        // The empty state: required and forced lookup are ticked and hidden is not. VarIndex
        // becomes -1, which makes a following CommitVariable do nothing.
        if (!group || index == -1) {
            for (QLineEdit *e : { edVarName, edVarLabel, edAkOtsinguKonto, edCheckExpression,
                     edCheckFailedMess, edWarnExpression, edWarnMess, edDefaultValue })
                e->clear();
            rgDataType->setItemIndex(-1);
            rgLookupSource->setItemIndex(-1);
            cbRequired->setChecked(true);
            cbLookupForced->setChecked(true);
            cbHidden->setChecked(false);
            lbBaseDate->setCurrentIndex(-1);
            lbBaseDate->setEditText(QString());
            lbAKG->setCurrentIndex(-1);
            VarIndex = -1;
            LastVarName.clear();
            selectListLine(lbVarNames, -1);
            return;
        }
        // Thrown before any field is written; the scope object lowers the update depth on the way
        // out.
        if (index < 0 || index >= group->Variables.Count()) throw EAppError(_(NoVariableText));
        const ContVariableDesc *v = group->Variables[index];
        edVarName->setText(v->VarName);
        edVarLabel->setText(v->VarLabel);
        rgDataType->setItemIndex(v->DataType);
        cbRequired->setChecked(v->Required);
        // Looks up the button whose Kind equals the stored value, the reverse of the step in
        // CommitVariable.
        for (int i = 0; i < int(std::size(LookupSourceChoices)); ++i)
            if (LookupSourceChoices[i].Kind == v->LookupSource) rgLookupSource->setItemIndex(i);
        cbLookupForced->setChecked(v->LookupForced);
        edAkOtsinguKonto->setText(v->AkOtsinguKonto == -1 ? QString() : QString::number(v->AkOtsinguKonto));
        edCheckExpression->setText(v->CheckExpression);
        edCheckFailedMess->setText(v->CheckFailedMess);
        edWarnExpression->setText(v->WarnExpression);
        edWarnMess->setText(v->WarnMess);
        edDefaultValue->setText(v->DefaultValue);
        cbHidden->setChecked(v->Hidden);
        SetNameComboText(lbBaseDate, v->BaseDate);
        VarIndex = index;
        // Sets the starting point for edVarNameChange, which returns early while this method fills
        // the name field.
        LastVarName = v->VarName;
        shownName = v->VarName;
        selectListLine(lbVarNames, index);
    }
    // Called after the scope above has closed, with the name saved in a local, and skipped when
    // the fields were emptied.
    LinkedSelectVariable(shownName);
}

// Rebuilds the lists that contain variable names of the current group. VarIndex has to be right
// before the call, because the highlight and the base date are taken from it. With no group
// nothing is touched.
void TfmContDesc::RefreshVariableLists()
{
    ContVarGroup *group = CurrentGroup();
    if (!group) return;
    TContUpdating updating(UpdateDepth);
    QStringList lines;
    group->FillVariableNames(lines, ContTab);
    lbVarNames->clear();
    lbVarNames->addItems(lines);
    selectListLine(lbVarNames, VarIndex);
    QStringList dates;
    // Kind 3 is the position of the date type in rgDataType. The same names serve the base date
    // here and the three date combos of the head below.
    group->FillVariableNamesOfKind(dates, 3);
    lbBaseDate->clear();
    lbBaseDate->addItems(dates);
    lbBaseDate->setCurrentIndex(-1);
    if (VarIndex >= 0 && VarIndex < group->Variables.Count()) {
        // clear has emptied the combo, so the base date is put back from the stored variable. An
        // unsaved choice in the combo is gone unless a commit came first, as it does in
        // CommitVariable.
        const QString base = group->Variables[VarIndex]->BaseDate.trimmed();
        if (!base.isEmpty()) SetNameComboText(lbBaseDate, base);
    }

    // The head page offers the variables of the group chosen here; what was
    // typed there is kept through the refill.
    TransHeaderDesc &h = Desc->Header;
    // The texts have to be read before the loop below, since clear wipes them. They go through
    // Desc->Header, so the combos must already show the header of this description when this runs.
    h.KandeKuupVar = lbKandeKuupVar->currentText();
    h.DokKuupVar = lbDokKuupVar->currentText();
    h.MakseKuupVar = lbMakseKuupVar->currentText();
    h.DokTegNrVar = lbDokTegNrVar->currentText();
    h.DokTegNimiVar = lbDokTegNimiVar->currentText();
    h.PartNimiVar = lbPartNimiVar->currentText();
    h.ProjektVar = lbProjektVar->currentText();
    h.ValVar = lbValVar->currentText();
    QStringList all;
    // Kind 0 fills the list for the combos that are not bound to dates.
    group->FillVariableNamesOfKind(all, 0);
    for (QComboBox *c : HeadCombos()) {
        const bool dateCombo = c == lbKandeKuupVar || c == lbDokKuupVar || c == lbMakseKuupVar;
        c->clear();
        c->addItems(dateCombo ? dates : all);
    }
    ShowHeadVariables(h);
}

// Puts back names after a refill. A name that the chosen group does not have stays as free text,
// so changing groups does not lose it.
void TfmContDesc::ShowHeadVariables(const TransHeaderDesc &h)
{
    SetNameComboText(lbKandeKuupVar, h.KandeKuupVar);
    SetNameComboText(lbDokKuupVar, h.DokKuupVar);
    SetNameComboText(lbMakseKuupVar, h.MakseKuupVar);
    SetNameComboText(lbDokTegNrVar, h.DokTegNrVar);
    SetNameComboText(lbDokTegNimiVar, h.DokTegNimiVar);
    SetNameComboText(lbPartNimiVar, h.PartNimiVar);
    SetNameComboText(lbProjektVar, h.ProjektVar);
    SetNameComboText(lbValVar, h.ValVar);
}

void TfmContDesc::btNewVarClick()
{
    // Stores the shown variable first; if its fields are not valid this throws and no new variable
    // is added.
    CommitVariable();
    ContVarGroup *group = CurrentGroup();
    if (!group) throw EDynMasError(QString::fromLatin1(dynmas_text::OutOfBounds));
    const int index = group->AddVariable();
    // Set before the refill so that the new line is the one highlighted.
    VarIndex = index;
    RefreshVariableLists();
    ShowVariable(index);
    SetModified();
}

void TfmContDesc::btDelVarClick()
{
    if (ContVarGroup *group = CurrentGroup())
        DeleteFrom(group->Variables, VariableList(), _(QStringLiteral("Kustutame muutuja kirjelduse?")));
}

void TfmContDesc::btVarUpClick()
{
    if (ContVarGroup *group = CurrentGroup()) MoveIn(group->Variables, VariableList(), -1);
}

void TfmContDesc::btVarDownClick()
{
    if (ContVarGroup *group = CurrentGroup()) MoveIn(group->Variables, VariableList(), 1);
}

// Clicking the line already shown keeps the edits as they are; another line commits them first.
void TfmContDesc::lbVarNamesClick(int line)
{
    SwitchListLine(line, VariableList());
}

// Bundles what the shared list methods need: the index, the list widget and the three steps
// commit, refresh and show. The index is passed through, so assigning to it in DeleteFrom or
// MoveIn changes VarIndex itself before the callbacks read it.
TfmContDesc::TGroupList TfmContDesc::VariableList()
{
    return { VarIndex, lbVarNames, [this] { CommitVariable(); }, [this] { RefreshVariableLists(); },
        [this](int at) { ShowVariable(at); } };
}

// The same bundle for rows, working on RowIndex, so that rows and variables share deleting, moving
// and switching.
TfmContDesc::TGroupList TfmContDesc::RowList()
{
    return { RowIndex, lbRowNames, [this] { CommitRow(); }, [this] { RefreshRowList(); },
        [this](int at) { ShowRow(at); } };
}

// Asks, then removes the shown item and selects a neighbour. There is no commit, as the fields
// belong to the item being deleted and may hold invalid input.
template <class Items>
void TfmContDesc::DeleteFrom(Items &items, const TGroupList &list, const QString &question)
{
    if (list.Index == -1) return;
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), question, ui::mbYesNo) != ui::mrYes) return;
    // The pointer is fetched before Remove, because the index means another item afterwards. The
    // object is then deleted here.
    auto *item = items[list.Index];
    items.Remove(list.Index);
    delete item;
    const int count = items.Count();
    // Prefers the item before the deleted one. Deleting index 2 of 3 leaves a count of 2 and gives
    // min(1, 1) = 1; index 0 of 3 gives max(0, min(-1, 1)) = 0; deleting the only item gives -1.
    list.Index = count == 0 ? -1 : std::max(0, std::min(list.Index - 1, count - 1));
    ListChanged(list);
}

template <class Items> void TfmContDesc::MoveIn(Items &items, const TGroupList &list, int step)
{
    // With three items, up works from 1 and 2 and down from 0 and 1. An index of -1 is refused in
    // both directions.
    const bool can = step < 0 ? list.Index > 0 : list.Index >= 0 && list.Index < items.Count() - 1;
    if (!can) return;
    // The fields are loaded again from the item after the move, so without this commit the user's
    // edits would be overwritten.
    list.Commit();
    list.Index = step < 0 ? items.MoveUp(list.Index) : items.MoveDown(list.Index);
    ListChanged(list);
}

// Refills before showing, because Show highlights a line that must already be in the list.
void TfmContDesc::ListChanged(const TGroupList &list)
{
    list.Refresh();
    list.Show(list.Index);
    SetModified();
}

// Leaves the shown entry for the clicked line. If the commit throws, the entry stays shown and its
// index does not change.
void TfmContDesc::SwitchListLine(int line, const TGroupList &list)
{
    if (line == list.Index) return;
    try {
        list.Commit();
    } catch (...) {
        // Qt has already highlighted the clicked line by now, so the highlight goes back to the
        // entry the fields still belong to.
        selectListLine(list.List, list.Index);
        throw;
    }
    list.Show(line);
}

// Lets the caption follow the name as long as the two are equal. With both "Sum", typing "Summ"
// finds the caption equal to LastVarName and changes it too; a caption "Kokku" differs and is left
// alone.
void TfmContDesc::edVarNameChange()
{
    MarkModified();
    if (UpdateDepth > 0) return;
    if (edVarLabel->text() == LastVarName) edVarLabel->setText(edVarName->text());
    // Has to follow every keystroke; with an old value here the comparison would fail at the
    // second character.
    LastVarName = edVarName->text();
}

void TfmContDesc::edVarLabelChange()
{
    MarkModified();
}

void TfmContDesc::edCheckExpressionChange()
{
    MarkModified();
}

void TfmContDesc::rgDataTypeClick()
{
    MarkModified();
}

void TfmContDesc::lbBaseDateChange()
{
    MarkModified();
}

void TfmContDesc::HeaderControl1SectionResize()
{
    // The delegate reads this number while painting, so a repaint of the viewport is all that is
    // needed.
    m_tabWidth = HeaderControl1->sectionSize(0);
    lbVarNames->viewport()->update();
}

// --- head ---------------------------------------------------------------------------------

void TfmContDesc::ShowHeader()
{
    const TransHeaderDesc &h = Desc->Header;
    ShowHeadVariables(h);
    edKandeSelgitus->setText(h.KandeSelgitus);
    edDefProjekt->setText(h.DefProjekt);
    edDefVal->setText(h.DefVal);
    rgPartNimiKasutus->setItemIndex(h.PartNimiKasutus);
    rgProjektiKasutus->setItemIndex(h.ProjektiKasutus);
    rgValKasutus->setItemIndex(h.ValKasutus);
    // Filling the edits above has set the flag through their change handlers when no update scope
    // is open, so it is taken back here.
    if (UpdateDepth <= 0) Modified = false;
}

// Writes the head fields into the description. Nothing is checked and nothing throws over a
// missing value: variable names are trimmed, texts are kept as typed, and a usage with no button
// checked is stored as -1.
void TfmContDesc::CommitHeader()
{
    TransHeaderDesc &h = Desc->Header;
    h.KandeKuupVar = NameComboText(lbKandeKuupVar);
    h.DokKuupVar = NameComboText(lbDokKuupVar);
    h.MakseKuupVar = NameComboText(lbMakseKuupVar);
    h.DokTegNrVar = NameComboText(lbDokTegNrVar);
    h.DokTegNimiVar = NameComboText(lbDokTegNimiVar);
    h.PartNimiVar = NameComboText(lbPartNimiVar);
    h.ProjektVar = NameComboText(lbProjektVar);
    h.ValVar = NameComboText(lbValVar);
    h.KandeSelgitus = edKandeSelgitus->text();
    h.DefProjekt = edDefProjekt->text();
    h.DefVal = edDefVal->text();
    h.PartNimiKasutus = rgPartNimiKasutus->ItemIndex();
    h.ProjektiKasutus = rgProjektiKasutus->ItemIndex();
    h.ValKasutus = rgValKasutus->ItemIndex();
}

void TfmContDesc::edKandeSelgitusChange()
{
    MarkModified();
}

void TfmContDesc::lbKandeKuupVarChange()
{
    MarkModified();
}

void TfmContDesc::rgProjektiKasutusClick()
{
    MarkModified();
}

// --- rows ---------------------------------------------------------------------------------

void TfmContDesc::RefreshRowList()
{
    ContVarGroup *group = CurrentGroup();
    QStringList names;
    if (group) group->FillRowNames(names);
    lbRowNames->clear();
    lbRowNames->addItems(names);
    selectListLine(lbRowNames, RowIndex);
    UpdateCopyButtons();
}

// The counterpart of CommitVariable for rows: returns at once when no row is shown, and checks
// name and index before the first write, so an error changes nothing in the row.
void TfmContDesc::CommitRow()
{
    if (RowIndex == -1) return;
    if (edReaNimi->text().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Rea süsteemne nimi peab olema määratud")));
    ContVarGroup *group = CurrentGroup();
    if (!group || RowIndex < 0 || RowIndex >= group->Rows.Count()) throw EAppError(_(NoRowText));
    TRowDesc *r = group->Rows[RowIndex];
    r->ReaNimi = edReaNimi->text();
    r->ReaString = edReaString->text();
    r->UseCond = edUseCond->text();
    r->RepeatCond = edRepeatCond->text();
    r->Konto = edKonto->text();
    r->Allkonto = edAllkonto->text();
    r->ProjektVar = edProjektVar->text();
    r->LepingVar = edLepingVar->text();
    r->ViideVar = edViideVar->text();
    r->ValVar = edValVar->text();
    // Holds the button position 0 to 3, or -1 with none checked; ShowRow hands the value back to
    // setItemIndex, which understands both.
    r->ViiteOtsing = rgViiteOtsing->ItemIndex();
    r->Dsumma = edDsumma->text();
    r->Ksumma = edKsumma->text();
    r->RVKlass = edRVKlass->text();
    r->KMMaar = edKMMaar->text();
    r->Riik = edRiik->text();
    r->RRmtpAllikas = edRRmtpAllikas->text();
    r->RRmtpRvKood = edRRmtpRvKood->text();
    r->RRmtpTegAla = edRRmtpTegAla->text();
    r->RRmtpTehPart = edRRmtpTehPart->text();
    r->PVKlass = edPVKlass->text();
    r->OmaKapitaliKlass = edOmaKapitaliKlass->text();
    r->ObjKlass = edObjKlass->text();
    r->FirTegevusAla = edFirTegevusAla->text();
    r->FirEMTAK = edFirEMTAK->text();
    r->MyygiMaksuLiik = edMyygiMaksuLiik->text();
    RefreshRowList();
}

// Loads a row into the fields, or empties them for -1 or without a group. The fields are
// overwritten, so pending edits have to be committed by the caller.
void TfmContDesc::ShowRow(int index)
{
    QString shownName;
    {
        TContUpdating updating(UpdateDepth);
        ContVarGroup *group = CurrentGroup();
        if (!group || index == -1) {
            for (QLineEdit *e : RowEdits())
                e->clear();
            // The radio group is not in RowEdits, so it is reset separately.
            rgViiteOtsing->setItemIndex(-1);
            RowIndex = -1;
            selectListLine(lbRowNames, -1);
            return;
        }
        if (index < 0 || index >= group->Rows.Count()) throw EAppError(_(NoRowText));
        const TRowDesc *r = group->Rows[index];
        edReaNimi->setText(r->ReaNimi);
        edReaString->setText(r->ReaString);
        edUseCond->setText(r->UseCond);
        edRepeatCond->setText(r->RepeatCond);
        edKonto->setText(r->Konto);
        edAllkonto->setText(r->Allkonto);
        edProjektVar->setText(r->ProjektVar);
        edLepingVar->setText(r->LepingVar);
        edViideVar->setText(r->ViideVar);
        edValVar->setText(r->ValVar);
        rgViiteOtsing->setItemIndex(r->ViiteOtsing);
        edDsumma->setText(r->Dsumma);
        edKsumma->setText(r->Ksumma);
        edRVKlass->setText(r->RVKlass);
        edKMMaar->setText(r->KMMaar);
        edRiik->setText(r->Riik);
        edRRmtpAllikas->setText(r->RRmtpAllikas);
        edRRmtpRvKood->setText(r->RRmtpRvKood);
        edRRmtpTegAla->setText(r->RRmtpTegAla);
        edRRmtpTehPart->setText(r->RRmtpTehPart);
        edPVKlass->setText(r->PVKlass);
        edOmaKapitaliKlass->setText(r->OmaKapitaliKlass);
        edObjKlass->setText(r->ObjKlass);
        edFirTegevusAla->setText(r->FirTegevusAla);
        edFirEMTAK->setText(r->FirEMTAK);
        edMyygiMaksuLiik->setText(r->MyygiMaksuLiik);
        RowIndex = index;
        shownName = r->ReaNimi;
        selectListLine(lbRowNames, index);
    }
    // Skipped for the empty state, which returns earlier; the name is copied out because the row
    // pointer belongs to the inner scope.
    LinkedSelectRow(shownName);
}

// Adds a row and leaves it selected in the list, on which the copy methods depend. The shown row
// is committed first, so invalid fields stop the adding. Without a group it returns quietly.
void TfmContDesc::AddRowAt(int position)
{
    ContVarGroup *group = CurrentGroup();
    if (!group) return;
    CommitRow();
    const int index = group->AddRow(position);
    RowIndex = index;
    RefreshRowList();
    ShowRow(index);
    SetModified();
}

void TfmContDesc::btAddRowClick()
{
    AddRowAt(-1);
}

void TfmContDesc::btDelRowClick()
{
    if (ContVarGroup *group = CurrentGroup())
        DeleteFrom(group->Rows, RowList(), _(QStringLiteral("Kustutame rea kirjelduse?")));
}

void TfmContDesc::btRowUpClick()
{
    if (ContVarGroup *group = CurrentGroup()) MoveIn(group->Rows, RowList(), -1);
}

void TfmContDesc::btRowDownClick()
{
    if (ContVarGroup *group = CurrentGroup()) MoveIn(group->Rows, RowList(), 1);
}

void TfmContDesc::lbRowNamesClick(int line)
{
    SwitchListLine(line, RowList());
}

void TfmContDesc::edReaNimiChange()
{
    MarkModified();
}

void TfmContDesc::rgViiteOtsingClick()
{
    MarkModified();
}

// --- copying rows -----------------------------------------------------------------------

void TfmContDesc::btKopeeriClick()
{
    ContVarGroup *group = CurrentGroup();
    const int line = lbRowNames->currentRow();
    if (!group || line < 0 || line >= group->Rows.Count())
        throw EDynMasError(QString::fromLatin1(dynmas_text::OutOfBounds));
    std::unique_ptr<TRowDesc> &clipboard = ContRowClipboardSlot();
    if (!clipboard) clipboard = std::make_unique<TRowDesc>();
    clipboard->Assign(*group->Rows[line]);
    // The first copy is what makes the paste buttons available.
    UpdateCopyButtons();
}

// Overwrites the highlighted row with the copied one and gives it a free name. It works on the
// list's current row, so the methods that add a copy first add an empty row, which becomes
// current, and then call this.
void TfmContDesc::PasteRow()
{
    TRowDesc *clipboard = RowClipboard();
    ContVarGroup *group = CurrentGroup();
    const int line = lbRowNames->currentRow();
    if (!clipboard || !group || line < 0 || line >= group->Rows.Count())
        throw EDynMasError(QString::fromLatin1(dynmas_text::OutOfBounds));
    TRowDesc *row = group->Rows[line];
    row->Assign(*clipboard);
    // The list still shows the names from before the paste, the overwritten
    // row's own among them.
    auto taken = [this](const QString &name) {
        for (int i = 0; i < lbRowNames->count(); ++i)
            if (lbRowNames->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    const QString pasted = row->ReaNimi;
    // Tries the copied name itself, then adds 2, 3 and so on to that same base. If the list shows
    // "Rida" and "Rida2", a copied "Rida" becomes "Rida3". The comparison ignores case, so "rida"
    // is taken as well.
    for (int n = 2; taken(row->ReaNimi); ++n)
        row->ReaNimi = pasted + QString::number(n);
    // Set before the refill, which highlights RowIndex; ShowRow then replaces the old field
    // contents with the pasted ones.
    RowIndex = line;
    RefreshRowList();
    ShowRow(line);
    SetModified();
}

void TfmContDesc::btAsetaClick()
{
    PasteRow();
}

void TfmContDesc::btLisaKoopiaClick()
{
    // Passes the highlighted row as the position for the new one, and -1 when the list is empty.
    const int line = lbRowNames->count() == 0 ? -1 : lbRowNames->currentRow();
    AddRowAt(line);
    // Relies on AddRowAt having made the new row current; the paste lands there and not on the row
    // that was highlighted before.
    PasteRow();
}

void TfmContDesc::btKoopiaLoppuClick()
{
    AddRowAt(-1);
    PasteRow();
}

// Copying needs a row, pasting over needs both a row and something copied, and adding a copy needs
// only something copied. Call it after a change to the group, the rows or the clipboard.
void TfmContDesc::UpdateCopyButtons()
{
    const ContVarGroup *group = CurrentGroup();
    const bool rows = group && group->Rows.Count() > 0;
    const bool copied = RowClipboard() != nullptr;
    btKopeeri->setEnabled(rows);
    btAseta->setEnabled(copied && rows);
    btLisaKoopia->setEnabled(copied);
    btKoopiaLoppu->setEnabled(copied);
}

// --- groups -------------------------------------------------------------------------------

void TfmContDesc::RefreshGroupLists()
{
    QStringList names;
    Desc->FillGroupNames(names);
    for (QListWidget *list : { lbGrupidVar, lbGupidRead }) {
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(names);
        selectListLine(list, GroupIndex);
    }
}

// Switches both pages to a group, or to none for -1, and shows its first variable and first row.
// Pass commit as true only while the fields still belong to the group at GroupIndex; after a
// delete or move they would be written to the wrong group.
void TfmContDesc::SelectGroup(int index, bool commit)
{
    if (commit) CommitGroup();
    {
        TContUpdating updating(UpdateDepth);
        // The old indexes belong to the previous group. Cleared here, they cannot highlight a line
        // of the new group while its lists are filled.
        VarIndex = -1;
        RowIndex = -1;
        if (index != -1 && (index < 0 || index >= Desc->Groups.Count()))
            throw EDynMasError(QString::fromLatin1(dynmas_text::OutOfBounds));
        if (index == -1) {
            GroupIndex = -1;
            lbVarNames->clear();
            lbRowNames->clear();
            edGrupiNimi->clear();
            ShowVariable(-1);
            ShowRow(-1);
        } else {
            // Set before the refills below, which find the group through CurrentGroup.
            GroupIndex = index;
            ContVarGroup *group = Desc->Groups[index];
            edGrupiNimi->setText(group->Name);
            RefreshVariableLists();
            RefreshRowList();
            // An empty group passes -1, which clears the fields.
            ShowVariable(group->Variables.Count() > 0 ? 0 : -1);
            ShowRow(group->Rows.Count() > 0 ? 0 : -1);
        }
        selectListLine(lbGrupidVar, GroupIndex);
        selectListLine(lbGupidRead, GroupIndex);
        UpdateCopyButtons();
    }
    LinkedSelectGroup();
}

// Commits the shown variable and row and then the group name. Either of the first two can throw,
// and then the name is not taken over and GroupIndex stays. Without a group it does nothing.
void TfmContDesc::CommitGroup()
{
    ContVarGroup *group = CurrentGroup();
    if (!group) return;
    CommitVariable();
    CommitRow();
    group->Name = edGrupiNimi->text();
    RefreshGroupLists();
}

void TfmContDesc::lbGrupidVarClick(int line)
{
    try {
        SelectGroup(line, true);
    } catch (...) {
        // The clicked list already highlights the new line; refilling both lists sets them back to
        // GroupIndex, which a failed commit has not changed.
        RefreshGroupLists();
        throw;
    }
}

// The groups are the same on both pages, so a click on either list does the same.
void TfmContDesc::lbGupidReadClick(int line)
{
    lbGrupidVarClick(line);
}

void TfmContDesc::btNewGroupClick()
{
    CommitGroup();
    const int index = Desc->AddGroup();
    // Comes before SelectGroup, which highlights a line but does not add one, so the new group's
    // line has to exist by then.
    RefreshGroupLists();
    SelectGroup(index, false);
    SetModified();
}

void TfmContDesc::btDelGroupClick()
{
    if (!CurrentGroup()) return;
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _(QStringLiteral("Kustutame grupi kirjelduse?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    // As with rows and variables, the pointer is saved, the group taken out of the collection and
    // then deleted, with no commit of its fields.
    ContVarGroup *group = Desc->Groups[GroupIndex];
    Desc->Groups.Remove(GroupIndex);
    delete group;
    const int count = Desc->Groups.Count();
    // Same rule as for deleting items: the previous group, or the first. Deleting group 1 of 3
    // gives min(0, 1) = 0.
    GroupIndex = count == 0 ? -1 : std::max(0, std::min(GroupIndex - 1, count - 1));
    RefreshGroupLists();
    // No commit here: the fields still show the deleted group, and GroupIndex already names
    // another one.
    SelectGroup(GroupIndex, false);
    SetModified();
}

void TfmContDesc::btGroupUpClick()
{
    // Any group but the first moves; the first stays and nothing changes.
    if (!CurrentGroup() || GroupIndex == 0) return;
    // Selecting the group after the move reloads the fields from the description, so pending edits
    // have to be stored before it.
    CommitGroup();
    GroupIndex = Desc->Groups.MoveUp(GroupIndex);
    RefreshGroupLists();
    SelectGroup(GroupIndex, false);
    SetModified();
}

void TfmContDesc::btGroupDownClick()
{
    // The last group cannot go further down, and without a group there is nothing to move.
    if (!CurrentGroup() || GroupIndex >= Desc->Groups.Count() - 1) return;
    CommitGroup();
    GroupIndex = Desc->Groups.MoveDown(GroupIndex);
    RefreshGroupLists();
    SelectGroup(GroupIndex, false);
    SetModified();
}

void TfmContDesc::btPostClick()
{
    CommitGroup();
    RefreshGroupLists();
    SetModified();
}

// --- expressions and the chart-of-accounts kind -------------------------------------------

void TfmContDesc::editLabelledText(QLabel *label, QLineEdit *edit)
{
    QString caption = label->text();
    caption.remove(QLatin1Char('&'));
    EditTextInDialog(edit, caption, true, true);
}

void TfmContDesc::lblMoodustaKuiClick()
{
    editLabelledText(lblMoodustaKui, edUseCond);
}

void TfmContDesc::lblKordaKuniClick()
{
    editLabelledText(lblKordaKuni, edRepeatCond);
}

void TfmContDesc::lblDSummaClick()
{
    editLabelledText(lblDSumma, edDsumma);
}

void TfmContDesc::lblKSummaClick()
{
    editLabelledText(lblKSumma, edKsumma);
}

void TfmContDesc::lblDefaultValueClick()
{
    editLabelledText(lblDefaultValue, edDefaultValue);
}

void TfmContDesc::edKPLAAN_IDChange()
{
    MarkModified();
}

void TfmContDesc::edContNameChange()
{
    MarkModified();
    UpdateCaption();
}

// --- whole description ------------------------------------------------------------------

void TfmContDesc::ShowDescription()
{
    Modified = false;
    edContName->setText(Desc->Name);
    edLoodud->setText(ContDescDateText(Desc->Created));
    edViimatiSalvestatud->setText(ContDescDateText(Desc->Changed));
    mDescription->setPlainText(Desc->Comment);
    edKPLAAN_ID->setText(KplaanId);
    // Must come before SelectGroup, which through RefreshVariableLists reads the head combos back
    // into Desc->Header. With the combos still showing earlier texts, the header just loaded would
    // be overwritten by them.
    ShowHeader();
    RefreshGroupLists();
    // A window shows only its own description: nothing of one shown before
    // is taken over.
    VarIndex = -1;
    RowIndex = -1;
    GroupIndex = -1;
    // The fields do not belong to the new groups yet, so this selects without a commit.
    SelectGroup(Desc->Groups.Count() > 0 ? 0 : -1, false);
    // Setting the name and the comment above ran their change handlers outside any update scope
    // and marked the form changed, so the flag is cleared once more at the end.
    Modified = false;
    UpdateCopyButtons();
}

// Collects the shown fields into the description. The group part comes last and can throw on an
// incomplete variable or row; name, chart kind and head have been written by then.
void TfmContDesc::CommitAll()
{
    Desc->Name = edContName->text();
    KplaanId = edKPLAAN_ID->text();
    CommitHeader();
    CommitGroup();
}

// Another window may have copied a row since this one was last active. The clipboard is shared and
// sends no notice, so the buttons are checked again on activation.
void TfmContDesc::FormActivate()
{
    UpdateCopyButtons();
}

bool TfmContDesc::event(QEvent *event)
{
    // The event is only observed here and still goes on to QWidget, which needs it for its own
    // handling.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::FocusIn) FormActivate();
    return QWidget::event(event);
}
