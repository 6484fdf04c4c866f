/*
 * Shows a print form as a page with rulers, element and data lists, a property panel and menus,
 * and saves the edited layout. The general window passes its edits to QRepDesigner1, redraws its
 * lists and status line when that reports a change, and keeps its layout in a plain file. The
 * window for a document class builds on it: it adds the form's name, owns the printer data behind
 * the preview, and replaces the file save with one that follows its Keeper to a file, a company
 * row or a common row. Keeper, the stored name and the modified flag move together, and only after
 * a load or save has succeeded. The functions at the end choose the printer data for a class
 * number and open a designer on a stored form.
 */
#include "common/designers/printdesigner.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/translinks.h"
#include "common/designers/descchoosers.h"
#include "common/printdata/descstorage.h"
#include "common/printdata/docprinterdata.h"
#include "common/printdata/ldokprinterdata.h"
#include "common/printdata/payprinterdata.h"
#include "common/printdata/printerdata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/printconfirm.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

using report::BandType;
using report::FormItemKind;

namespace
{

// Data roles of the tree lines. In the element list the first holds the band's index and the
// second the item's index within it, with -1 for the line of the band itself. The third holds the
// field name in the data list.
constexpr int pdRoleBand = Qt::UserRole;
constexpr int pdRoleItem = Qt::UserRole + 1;
constexpr int pdRoleField = Qt::UserRole + 2;

QString pdCommonRefused()
{
    return _(
        QStringLiteral("Üldbaasi salvestamine ei ole lubatud.\nKasuta \"Salvesta nimega\" menüüvalikut"));
}

QString pdNoPlace()
{
    return _(QStringLiteral("Ei tea kuhu salvestada.\nKasuta \"Salvesta nimega\" menüüvalikut"));
}

// Without the main data module nobody counts as an administrator, so writing to the common
// database is refused.
bool pdUserIsAdmin()
{
    return dmMainData && dmMainData->UserIsAdmin;
}

} // namespace

// The class number is the index into the table, so the order of the entries must not change: 1
// gives "rdt" and 11 "pot". Classes without an extension of their own give "*.*", and a number
// outside 0 to 19 gives an empty string.
QString PrintFormExtension(int dokKlass)
{
    static const char *const extensions[] = { "*.*", "rdt", "ldt", "hkt", "llt", "lgt", "pet", "*.*", "*.*",
        "mtt", "pat", "pot", "*.*", "*.*", "mkt", "stt", "istat_t", "*.*", "*.*", "mmd_t" };
    if (dokKlass < 0 || dokKlass >= int(std::size(extensions))) return QString();
    return QString::fromLatin1(extensions[dokKlass]);
}

// --- the designer window --------------------------------------------------------------

TReportDesignerForm_e_pas::TReportDesignerForm_e_pas(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("ReportDesignerForm"));
    setWindowTitle(_(QStringLiteral("Trükivorm")));
    // Created before buildWindow, since the page and the property panel built there are given a
    // pointer to it.
    QRepDesigner1 = new TQRepDesigner(this);
    QRepDesigner1->setObjectName(QStringLiteral("QRepDesigner1"));
    buildWindow();
    // Connected only after buildWindow, because both refreshes write into the lists and labels
    // created there.
    connect(QRepDesigner1, &TQRepDesigner::Changed, this, [this] {
        refreshElementList();
        refreshStatus();
    });
    connect(QRepDesigner1, &TQRepDesigner::SelectionChanged, this, [this] {
        refreshElementList();
        refreshStatus();
    });
    refreshElementList();
    resize(1000, 700);
}

TReportDesignerForm_e_pas::~TReportDesignerForm_e_pas() = default;

QMdiSubWindow *TReportDesignerForm_e_pas::ShowInMdiArea(QMdiArea *area)
{
    QMdiSubWindow *frame = ui::addFittedSubWindow(*area, *this);
    frame->showNormal();
    return frame;
}

// Handlers run through here so that an exception ends as a message and does not travel on into
// Qt's event loop. FormError has to be caught first, since the general branch would take it too
// and its own text would not be shown this way.
void TReportDesignerForm_e_pas::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const report::FormError &e) {
        ui::ShowError(e.Message());
    } catch (...) {
        ui::showCurrentException();
    }
}

// The handler is copied into the connection, so a temporary lambda may be passed. The object name
// is independent of the text, which is translated.
QAction *TReportDesignerForm_e_pas::addHandler(
    QMenu *menu, const char *name, const QString &text, const std::function<void()> &handler)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, [this, handler] { guarded(handler); });
    return a;
}

void TReportDesignerForm_e_pas::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(MainMenu1);
    // The menus come first, because the tool bars show some of the same action objects. The
    // actions may mention widgets that do not exist yet, as their handlers run only when
    // triggered.
    buildMenus();
    buildToolBars();
    layout->addWidget(ToolBar1);
    layout->addWidget(ElementPanel);
    // Left empty here as a slot above the page; the window of a document class puts its name row
    // into it.
    TopLayout = new QVBoxLayout;
    TopLayout->setContentsMargins(4, 2, 4, 2);
    layout->addLayout(TopLayout);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    ElementTabs = new QTabWidget(Splitter1);
    ElementTabs->setObjectName(QStringLiteral("ElementTabs"));
    ElementList = new QTreeWidget;
    ElementList->setObjectName(QStringLiteral("ElementList"));
    ElementList->setHeaderHidden(true);
    ElementTabs->addTab(ElementList, _(QStringLiteral("Elemendid")));
    DataList = new QTreeWidget;
    DataList->setObjectName(QStringLiteral("DataList"));
    DataList->setHeaderHidden(true);
    ElementTabs->addTab(DataList, _(QStringLiteral("Andmed")));

    auto *centre = new QWidget(Splitter1);
    auto *grid = new QGridLayout(centre);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Created without a parent. The scroll area takes ownership in setWidget, while the rulers
    // just keep a pointer to read from.
    QuickReport = new TDesignQuickReport(QRepDesigner1);
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidget(QuickReport);
    // The page keeps its own size and is scrolled, instead of being stretched to the visible area.
    ScrollBox1->setWidgetResizable(false);
    HorizontalRuler = new TDesignRuler(Qt::Horizontal, QuickReport);
    VerticalRuler = new TDesignRuler(Qt::Vertical, QuickReport);
    // Fills the cell where the two rulers meet, so that each ruler starts level with the page.
    auto *corner = new QWidget;
    corner->setFixedSize(24, 20);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(HorizontalRuler, 0, 1);
    grid->addWidget(VerticalRuler, 1, 0);
    grid->addWidget(ScrollBox1, 1, 1);
    // The rulers lie outside the scroll area, so the scroll position has to be passed to them as
    // an offset. Without this their marks would stay still while the page moves.
    connect(ScrollBox1->horizontalScrollBar(), &QScrollBar::valueChanged, HorizontalRuler,
        &TDesignRuler::SetOffset);
    connect(
        ScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, VerticalRuler, &TDesignRuler::SetOffset);
    connect(QRepDesigner1, &TQRepDesigner::Changed, VerticalRuler, qOverload<>(&QWidget::update));
    connect(QRepDesigner1, &TQRepDesigner::Changed, HorizontalRuler, qOverload<>(&QWidget::update));

    auto *propertyScroll = new QScrollArea(Splitter1);
    propertyScroll->setWidgetResizable(true);
    PropertyPanel = new TDesignPropertyPanel(QRepDesigner1);
    propertyScroll->setWidget(PropertyPanel);
    Splitter1->setStretchFactor(0, 0);
    // Only the middle pane grows with the window; the lists and the properties keep their width.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setStretchFactor(2, 0);
    Splitter1->setSizes({ 200, 560, 240 });
    layout->addWidget(Splitter1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusPosition = new QLabel;
    StatusElement = new QLabel;
    StatusBar1->addWidget(StatusElement, 1);
    StatusBar1->addPermanentWidget(StatusPosition);
    layout->addWidget(StatusBar1);
    connect(QuickReport, &TDesignQuickReport::PointerMoved, StatusPosition, &QLabel::setText);
    connect(QuickReport, &TDesignQuickReport::ZoomChanged, this, [this](int z) {
        const int index = cbZoom->findData(z);
        // The page tells its zoom to the box here, and the box sets the page's zoom in its own
        // handler. Blocking the box's signals keeps one change from running round in a circle.
        const QSignalBlocker block(cbZoom);
        if (index >= 0) {
            cbZoom->setCurrentIndex(index);
        } else {
            cbZoom->setEditText(QStringLiteral("%1%").arg(z));
            cbZoom->setCurrentIndex(-1);
        }
    });

    // The line carries indexes and not pointers, so a click still works after the tree has been
    // rebuilt. An item index of -1 stands for the band.
    connect(ElementList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (m_refreshingList || !item) return;
        const int band = item->data(0, pdRoleBand).toInt();
        const int element = item->data(0, pdRoleItem).toInt();
        if (element >= 0)
            QRepDesigner1->SelectItems({ { band, element } });
        else
            QRepDesigner1->SelectBand(band);
    });
    connect(DataList, &QTreeWidget::itemExpanded, this, &TReportDesignerForm_e_pas::dataListExpanded);
    connect(DataList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Only a field line has a parent. A double click on a dataset line adds nothing.
        if (!item || !item->parent()) return;
        const QString field = item->data(0, pdRoleField).toString();
        const QString dataSet = item->parent()->text(0);
        guarded([&] { AddDataField(dataSet, field); });
    });
}

void TReportDesignerForm_e_pas::buildMenus()
{
    Fail1 = MainMenu1->addMenu(_(QStringLiteral("&Fail")));
    Fail1->setObjectName(QStringLiteral("Fail1"));
    Uus1 = addHandler(Fail1, "Uus1", _(QStringLiteral("&Uus...")), [this] { NewSpeedButtonClick(); });
    Ava1 = addHandler(
        Fail1, "Ava1", _(QStringLiteral("&Ava...originaal")), [this] { LoadSpeedButtonClick(); });
    Salvesta1
        = addHandler(Fail1, "Salvesta1", _(QStringLiteral("&Salvesta")), [this] { SaveSpeedButtonClick(); });
    // With this context the shortcut works only while the focus is inside this window, so several
    // designers open in one main window do not compete for Ctrl+S. It also requires the action to
    // be added to the window itself, as is done below.
    Salvesta1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Salvesta1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Salvesta1);
    // The submenu is created empty; the window of a document class adds its targets to it.
    Salvestanimega1 = Fail1->addMenu(_(QStringLiteral("Salvesta nimega")));
    Salvestanimega1->setObjectName(QStringLiteral("Salvestanimega1"));
    Salvestauuena1 = addHandler(
        Fail1, "Salvestauuena1", _(QStringLiteral("Sa&lvesta uuena...")), [this] { Salvestauuena1Click(); });
    Fail1->addSeparator();
    Vaata1 = addHandler(Fail1, "Vaata1", _(QStringLiteral("&Vaata")), [this] { PreviewSpeedButtonClick(); });
    Trki1 = addHandler(Fail1, "Trki1", _(QStringLiteral("&Trüki")), [this] { PrintSpeedButtonClick(); });
    Printeriseaded1 = addHandler(
        Fail1, "Printeriseaded1", _(QStringLiteral("Printeri seaded")), [this] { Printeriseaded1Click(); });
    Fail1->addSeparator();
    // Inside an MDI area the frame is closed and takes this window with it. On its own the window
    // closes itself. Either way closeEvent gets to ask about unsaved changes.
    Valja1 = addHandler(Fail1, "Valja1", _(QStringLiteral("Väl&ja")), [this] {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->close();
        else
            close();
    });

    Redigeerida1 = MainMenu1->addMenu(_(QStringLiteral("&Redigeerida")));
    Redigeerida1->setObjectName(QStringLiteral("Redigeerida1"));
    Kustuta1 = addHandler(Redigeerida1, "Kustuta1", _(QStringLiteral("&Kustuta")),
        [this] { QRepDesigner1->DeleteSelection(); });
    SelectAllSpeedButton = addHandler(Redigeerida1, "SelectAllSpeedButton",
        _(QStringLiteral("Vali kõik alamelemendid")), [this] { SelectAllSpeedButtonClick(); });
    SelectAllSpeedButton->setToolTip(_(QStringLiteral("Vali kõik alamelemendid")));
    Redigeerida1->addSeparator();
    auto addKind = [this](const char *name, const QString &text, FormItemKind kind) {
        return addHandler(Redigeerida1, name, text, [this, kind] {
            // A picture's file is chosen and read before the item is added, so a cancelled dialog
            // or an unreadable file leaves no empty picture in the form.
            if (kind == FormItemKind::Picture) {
                const QString file = ui::GetOpenFileName(_(QStringLiteral("Pilt")), QString(),
                    _(QStringLiteral("Pildid (*.png;*.jpg;*.jpeg)|*.png;*.jpg;*.jpeg")));
                if (file.isEmpty()) return;
                QFile f(file);
                if (!f.open(QIODevice::ReadOnly))
                    throw EAppError(_(QStringLiteral("Faili '%1' ei saa lugeda")).arg(file));
                const QByteArray bytes = f.readAll();
                const TDesignRef ref = QRepDesigner1->AddItem(kind);
                // Changed through the designer by reference and not on the item directly, so the
                // designer knows of the change.
                QRepDesigner1->ChangeItem(ref, [&](report::FormItem &i) { i.Picture = bytes; });
                return;
            }
            QRepDesigner1->AddItem(kind);
        });
    };
    LisaTekst1 = addKind("LisaTekst1", _(QStringLiteral("Lisa tekst")), FormItemKind::Label);
    LisaAndmevali1 = addKind("LisaAndmevali1", _(QStringLiteral("Lisa andmeväli")), FormItemKind::DBText);
    LisaAvaldis1 = addKind("LisaAvaldis1", _(QStringLiteral("Lisa avaldis")), FormItemKind::Expression);
    LisaSysteemivali1
        = addKind("LisaSysteemivali1", _(QStringLiteral("Lisa süsteemiväli")), FormItemKind::SysData);
    LisaKujund1 = addKind("LisaKujund1", _(QStringLiteral("Lisa kujund")), FormItemKind::Shape);
    LisaPilt1 = addKind("LisaPilt1", _(QStringLiteral("Lisa pilt...")), FormItemKind::Picture);
    LisaRiba1 = Redigeerida1->addMenu(_(QStringLiteral("Lisa riba")));
    LisaRiba1->setObjectName(QStringLiteral("LisaRiba1"));
    // The type is copied into the handler, so each entry keeps its own. The entry's text comes
    // from the designer and matches the type shown in the element list.
    for (BandType type : { BandType::PageHeader, BandType::Title, BandType::ColumnHeader, BandType::Detail,
             BandType::SubDetail, BandType::Summary, BandType::PageFooter, BandType::Child }) {
        QAction *a = LisaRiba1->addAction(TQRepDesigner::BandTypeName(type));
        connect(
            a, &QAction::triggered, this, [this, type] { guarded([&] { QRepDesigner1->AddBand(type); }); });
    }

    VaataMenu = MainMenu1->addMenu(_(QStringLiteral("&Vaata")));
    VaataMenu->setObjectName(QStringLiteral("VaataMenu"));
    // The switches start checked because the parts they control start visible. What they do is
    // connected in buildToolBars.
    auto switchFor = [this](const char *name, const QString &text) {
        QAction *a = VaataMenu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        a->setChecked(true);
        return a;
    };
    ToolBarSwitch = switchFor("ToolBarSwitch", _(QStringLiteral("Tööriistariba")));
    ElementPanelSwitch = switchFor("ElementPanelSwitch", _(QStringLiteral("Elementide paneel")));
    PropertyPanelSwitch = switchFor("PropertyPanelSwitch", _(QStringLiteral("Omaduste paneel")));
    ElementListSwitch = switchFor("ElementListSwitch", _(QStringLiteral("Elementide loend")));
    VaataMenu->addSeparator();
    // Moves the zoom by 25 points. From 100 this reaches 125, which the zoom box lists, while from
    // 150 it reaches 175, which it does not.
    ZoomIn1 = addHandler(VaataMenu, "ZoomIn1", _(QStringLiteral("Suurenda")),
        [this] { QuickReport->SetZoom(QuickReport->Zoom() + 25); });
    ZoomOut1 = addHandler(VaataMenu, "ZoomOut1", _(QStringLiteral("Vähenda")),
        [this] { QuickReport->SetZoom(QuickReport->Zoom() - 25); });

    Aruanne1 = MainMenu1->addMenu(_(QStringLiteral("&Aruanne")));
    Aruanne1->setObjectName(QStringLiteral("Aruanne1"));
    AruandeSeaded1 = addHandler(Aruanne1, "AruandeSeaded1", _(QStringLiteral("Aruande seaded")), [this] {
        // The selection is dropped so that no element is chosen when the property panel, which may
        // have been hidden, comes into view.
        QRepDesigner1->ClearSelection();
        PropertyPanelSwitch->setChecked(true);
    });
    Andmestikud1 = addHandler(Aruanne1, "Andmestikud1", _(QStringLiteral("Andmestikud")), [this] {
        // The pane is shown and the list filled again before the tab is turned, so datasets added
        // since the last filling appear as well.
        ElementListSwitch->setChecked(true);
        refreshDataList();
        ElementTabs->setCurrentWidget(DataList);
    });

    Abi1 = MainMenu1->addMenu(_(QStringLiteral("&Abi")));
    Abi1->setObjectName(QStringLiteral("Abi1"));
    Abi2 = addHandler(Abi1, "Abi2", _(QStringLiteral("Abi")), [this] { Abi2Click(); });
}

void TReportDesignerForm_e_pas::buildToolBars()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Makes actions that belong to the tool bar alone. They are separate from the menu entries
    // with the same task, so hiding one does not hide the other.
    auto button = [this](const char *name, const QString &text, const std::function<void()> &handler) {
        QAction *a = ToolBar1->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, handler] { guarded(handler); });
        return a;
    };
    NewSpeedButton = button("NewSpeedButton", _(QStringLiteral("Uus")), [this] { NewSpeedButtonClick(); });
    LoadSpeedButton = button("LoadSpeedButton", _(QStringLiteral("Ava")), [this] { LoadSpeedButtonClick(); });
    SaveSpeedButton
        = button("SaveSpeedButton", _(QStringLiteral("Salvesta")), [this] { SaveSpeedButtonClick(); });
    PreviewSpeedButton
        = button("PreviewSpeedButton", _(QStringLiteral("Vaata")), [this] { PreviewSpeedButtonClick(); });
    PrintSpeedButton
        = button("PrintSpeedButton", _(QStringLiteral("Trüki")), [this] { PrintSpeedButtonClick(); });
    ToolBar1->addSeparator();
    // The same action objects as in the menu, so their state is shared between the two places.
    ToolBar1->addAction(SelectAllSpeedButton);
    ToolBar1->addAction(Kustuta1);
    ToolBar1->addSeparator();
    cbZoom = new QComboBox;
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    // The percentage is stored as the entry's data, so the handler does not have to parse the
    // shown text.
    for (int z : { 50, 75, 100, 125, 150, 200 })
        cbZoom->addItem(QStringLiteral("%1%").arg(z), z);
    // Index 2 is 100 percent. The signal is connected only afterwards, since filling and
    // presetting the box would otherwise call SetZoom on a page that buildWindow has not created
    // yet.
    cbZoom->setCurrentIndex(2);
    ToolBar1->addWidget(cbZoom);
    connect(cbZoom, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means that the zoom is not among the entries, and then the page keeps its own.
        if (index >= 0) QuickReport->SetZoom(cbZoom->itemData(index).toInt());
    });

    ElementPanel = new QToolBar(this);
    ElementPanel->setObjectName(QStringLiteral("ElementPanel"));
    for (QAction *a : { LisaTekst1, LisaAndmevali1, LisaAvaldis1, LisaSysteemivali1, LisaKujund1, LisaPilt1 })
        ElementPanel->addAction(a);
    ElementPanel->addAction(LisaRiba1->menuAction());

    // The two bars exist already and can be connected directly. The property panel and the tabs
    // are created later in buildWindow, so their switches go through lambdas that look them up
    // when toggled.
    connect(ToolBarSwitch, &QAction::toggled, ToolBar1, &QWidget::setVisible);
    connect(ElementPanelSwitch, &QAction::toggled, ElementPanel, &QWidget::setVisible);
    // A widget inside a scroll area is a child of its viewport, so the scroll area is two parents
    // up. Hiding the panel alone would leave an empty frame.
    connect(PropertyPanelSwitch, &QAction::toggled, this,
        [this](bool on) { PropertyPanel->parentWidget()->parentWidget()->setVisible(on); });
    connect(ElementListSwitch, &QAction::toggled, this, [this](bool on) { ElementTabs->setVisible(on); });
}

void TReportDesignerForm_e_pas::refreshElementList()
{
    // Raised while the tree is rebuilt, so that the click handler does not act on lines that are
    // only half filled.
    m_refreshingList = true;
    ElementList->clear();
    QTreeWidgetItem *selected = nullptr;
    // The lines follow the print order but carry the designer's own index. If a detail band is
    // stored as 0 and a title as 1, the title comes first in the list with 1 as its data.
    for (int b : QRepDesigner1->BandsInPrintOrder()) {
        const report::FormBand *band = QRepDesigner1->Band(b);
        auto *bandItem = new QTreeWidgetItem(ElementList,
            { band->Name + QStringLiteral(" (") + TQRepDesigner::BandTypeName(band->Type)
                + QLatin1Char(')') });
        bandItem->setData(0, pdRoleBand, b);
        bandItem->setData(0, pdRoleItem, -1);
        // A reference with item -1 means the band as a whole, as it does in the line's data.
        if (QRepDesigner1->IsSelected({ b, -1 })) selected = bandItem;
        for (int i = 0; i < int(band->Items.size()); ++i) {
            const report::FormItem &it = band->Items[size_t(i)];
            QString text = it.Name + QStringLiteral(": ") + TQRepDesigner::ItemKindName(it.Kind);
            const QString shown = QRepDesigner1->ItemDisplayText(it);
            // Items without a display text are listed with their name and kind alone, without a
            // pair of empty quotes.
            if (!shown.isEmpty()) text += QStringLiteral(" \"") + shown + QLatin1Char('"');
            auto *child = new QTreeWidgetItem(bandItem, { text });
            child->setData(0, pdRoleBand, b);
            child->setData(0, pdRoleItem, i);
            if (QRepDesigner1->IsSelected({ b, i })) child->setSelected(true);
        }
        bandItem->setExpanded(true);
    }
    // The band's line is selected last, after its children have been added and it has been
    // expanded.
    if (selected) selected->setSelected(true);
    m_refreshingList = false;
}

void TReportDesignerForm_e_pas::refreshDataList()
{
    // Clearing also throws away the field lines read so far; they are read again when a dataset is
    // next expanded.
    DataList->clear();
    for (const QString &name : QRepDesigner1->DataSetNames()) {
        auto *item = new QTreeWidgetItem(DataList, { name });
        // The fields are read when the dataset is opened in the list.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void TReportDesignerForm_e_pas::dataListExpanded(QTreeWidgetItem *item)
{
    // Fields are read once per dataset line. If the read failed or gave none, the line still has
    // no children, and the next expansion tries again.
    if (!item || item->parent() || item->childCount() > 0) return;
    guarded([&] {
        for (const QString &field : QRepDesigner1->FieldNames(item->text(0))) {
            auto *child = new QTreeWidgetItem(item, { field });
            child->setData(0, pdRoleField, field);
        }
    });
}

// Shows one of three things: for one selected item its name, position and size, as in "Tekst1: 10,
// 5  80 x 20", for several their number, and for none the name of the current band. An edited form
// has "Muudetud" put in front.
void TReportDesignerForm_e_pas::refreshStatus()
{
    const QList<TDesignRef> selection = QRepDesigner1->Selection();
    QString text;
    if (selection.size() == 1) {
        const report::FormItem *it = QRepDesigner1->Item(selection.first());
        text = QStringLiteral("%1: %2, %3  %4 x %5")
                   .arg(it->Name)
                   .arg(it->Left)
                   .arg(it->Top)
                   .arg(it->Width)
                   .arg(it->Height);
    } else if (selection.size() > 1) {
        text = _(QStringLiteral("Valitud %1 elementi")).arg(selection.size());
    } else if (const report::FormBand *band = QRepDesigner1->Band(QRepDesigner1->CurrentBand())) {
        text = band->Name;
    }
    if (QRepDesigner1->Modified())
        text = _(QStringLiteral("Muudetud")) + (text.isEmpty() ? QString() : QStringLiteral("  ") + text);
    StatusElement->setText(text);
}

void TReportDesignerForm_e_pas::AddDataField(const QString &dataSet, const QString &field)
{
    QRepDesigner1->AddItem(FormItemKind::DBText, dataSet, field);
}

// An empty result means that the form could not be written and the user knows why, so callers just
// stop. Only form errors are handled here; other exceptions go on to the caller.
QByteArray TReportDesignerForm_e_pas::CheckedLayout()
{
    try {
        return QRepDesigner1->SaveToBytes();
    } catch (const report::FormError &e) {
        ui::ShowError(e.Message());
        return QByteArray();
    }
}

void TReportDesignerForm_e_pas::NewSpeedButtonClick()
{
    // A no leaves both the form and its file name as they are.
    if (QRepDesigner1->Modified()
        && !ui::AskYesNo(_(QStringLiteral("Trükivormi on muudetud. Kas loobume muudatustest?"))))
        return;
    QRepDesigner1->NewReport();
    // The new form has no file, so the next save asks for a name and does not write over the
    // previous file.
    StockFileName.clear();
}

void TReportDesignerForm_e_pas::LoadSpeedButtonClick()
{
    const QString file = ui::GetOpenFileName(
        _(QStringLiteral("Ava")), QString(), _(QStringLiteral("Trükivormi failid (*.*)|*.*")));
    if (file.isEmpty()) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EAppError(_(QStringLiteral("Faili '%1' ei saa lugeda")).arg(file));
    QRepDesigner1->LoadFromStream(f);
    // Set only after the load has gone through; a file that could not be read does not become the
    // target of the next save.
    StockFileName = file;
}

void TReportDesignerForm_e_pas::SaveSpeedButtonClick()
{
    // The two save methods call each other: without a name this one asks through
    // Salvestauuena1Click, which sets the name and comes back here. A cancelled dialog does not
    // come back, so there is no endless loop.
    if (StockFileName.isEmpty()) {
        Salvestauuena1Click();
        return;
    }
    // The layout is built before the file is opened, because opening truncates it. A form that
    // cannot be written thus leaves the old file whole.
    const QByteArray bytes = CheckedLayout();
    if (bytes.isEmpty()) return;
    QFile f(StockFileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw EAppError(_(QStringLiteral("Faili '%1' ei saa kirjutada")).arg(StockFileName));
    // Reached only after all bytes were written. A short write throws above and leaves the form
    // modified.
    QRepDesigner1->SetModified(false);
}

void TReportDesignerForm_e_pas::Salvestauuena1Click()
{
    const QString file = ui::GetSaveFileName(
        _(QStringLiteral("Salvesta")), QString(), _(QStringLiteral("Trükivormi failid (*.*)|*.*")));
    if (file.isEmpty()) return;
    // The chosen name is kept even if the write that follows fails, so the next save goes to the
    // same file.
    StockFileName = file;
    SaveSpeedButtonClick();
}

void TReportDesignerForm_e_pas::PreviewSpeedButtonClick()
{
    // The preview uses the layout as it stands in the window, whether it has been saved or not.
    const QByteArray bytes = CheckedLayout();
    if (bytes.isEmpty()) return;
    TfmBaasPrinterData *data = QRepDesigner1->DatabaseOwner;
    // A designer opened without a document class has no printer data, so it can edit forms but not
    // show or print them.
    if (!data) throw EAppError(_(QStringLiteral("Trükivormil puuduvad andmed")));
    // The transactions have to run before the datasets are opened. Those already open from an
    // earlier preview are left as they are.
    data->StartTransactions();
    // The datasets every print form has show their rows; the document's own
    // print empty while designing.
    if (!data->OMA_FIRMA->Active()) data->TfmBaasPrinterData::OpenData(0);
    data->PreviewForm(bytes);
}

void TReportDesignerForm_e_pas::PrintSpeedButtonClick()
{
    const QByteArray bytes = CheckedLayout();
    if (bytes.isEmpty()) return;
    TfmBaasPrinterData *data = QRepDesigner1->DatabaseOwner;
    if (!data) throw EAppError(_(QStringLiteral("Trükivormil puuduvad andmed")));
    data->StartTransactions();
    // The call names the base class, so it does not run the version of the document's own printer
    // data, which would look for a document.
    if (!data->OMA_FIRMA->Active()) data->TfmBaasPrinterData::OpenData(0);
    data->PrintForm(bytes);
}

void TReportDesignerForm_e_pas::Printeriseaded1Click()
{
    TfmBaasPrinterData *data = QRepDesigner1->DatabaseOwner;
    if (!data) return;
    TReportPrinterDialog &dialog = *data->ReportPrinterDialog1;
    // The dialog edits a copy, and cancelling leaves the printer data with its former settings.
    report::PrinterSettings settings = dialog.PrinterSettings;
    if (!ReportPrinterSetup(this, settings)) return;
    dialog.PrinterSettings = settings;
    // Set together with the settings, so the later print knows that they were chosen here.
    dialog.UsePrinterSettings = true;
}

void TReportDesignerForm_e_pas::SelectAllSpeedButtonClick()
{
    QRepDesigner1->SelectAllChildren();
}

void TReportDesignerForm_e_pas::Abi2Click()
{
    ui::ShowInfo(_(QStringLiteral(
        "Riba valimiseks klõpsa selle pealkirjal, elemendi lisamiseks vali \"Redigeerida\" menüüst element "
        "või "
        "tee topeltklõps väljal loendis \"Andmed\".\nElemente liigutatakse hiire või nooleklahvidega, suurus "
        "muutub elemendi alumisest nurgast või Shift ja nooleklahviga.")));
}

bool TReportDesignerForm_e_pas::FormCloseQuery()
{
    if (!QRepDesigner1->Modified()) return true;
    const int answer = ui::messageBox(ui::mtWarning, ui::titleWarning(),
        _(QStringLiteral("Trükivormi on muudetud.\n Kas salvestame?")), ui::mbYesNoCancel);
    if (answer == ui::mrNo) return true;
    if (answer != ui::mrYes) return false;
    // The save may be cancelled or refused without an exception, so the flag afterwards, and not
    // the call itself, decides whether the window may close.
    SaveSpeedButtonClick();
    return !QRepDesigner1->Modified();
}

// Does nothing here. closeEvent calls it once the closing is settled, so a derived window can add
// its own last steps.
void TReportDesignerForm_e_pas::FormClose()
{
}

void TReportDesignerForm_e_pas::closeEvent(QCloseEvent *event)
{
    // Starts as false, so an error while asking or saving keeps the window and its edits.
    bool canClose = false;
    guarded([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    // An error in this step is shown but no longer stops the closing.
    guarded([this] { FormClose(); });
    event->accept();
}

// --- the print form of a document class -------------------------------------------------

std::function<void()> &TReportDesignerForm_e_cpp::OnTyypLausendidChanged()
{
    // One callback for the whole program, created on first use. It may stay empty; saveToDb tests
    // it before the call.
    static std::function<void()> hook;
    return hook;
}

TReportDesignerForm_e_cpp::TReportDesignerForm_e_cpp(
    QWidget *owner, int dokKlass, std::unique_ptr<TfmBaasPrinterData> printerData)
    : TReportDesignerForm_e_pas(owner)
    , PrinterData(std::move(printerData))
    , DokKlass(dokKlass)
    , Keeper(std::make_unique<TStorageKeeper>(TStorageKeeper::ForPrintForms(PrintFormExtension(dokKlass))))
{
    setObjectName(QStringLiteral("ReportDesignerForm_e_cpp"));
    // The designer only borrows the printer data, which this window owns. The destructor therefore
    // has to take the pointer away again.
    QRepDesigner1->DatabaseOwner = PrinterData.get();
    // These two callbacks carry the form's name inside the layout: saving appends it to the user
    // data, and loading takes it back from there.
    QRepDesigner1->OnSaveReport = [this](QStringList &userData) { QRepDesigner1SaveReport(userData); };
    QRepDesigner1->OnLoadReport = [this](const QStringList &userData) { QRepDesigner1LoadReport(userData); };

    auto *nameRow = new QHBoxLayout;
    lbVormiNimi = new QLabel(_(QStringLiteral("Nimi:")));
    edVormiNimi = new QLineEdit;
    edVormiNimi->setObjectName(QStringLiteral("edVormiNimi"));
    lbVormiNimi->setBuddy(edVormiNimi);
    nameRow->addWidget(lbVormiNimi);
    nameRow->addWidget(edVormiNimi, 1);
    TopLayout->addLayout(nameRow);
    connect(edVormiNimi, &QLineEdit::textChanged, this, [this] { guarded([this] { edVormiNimiChange(); }); });
    // Typing a name is an edit of the form; a loaded name is not.
    connect(edVormiNimi, &QLineEdit::textEdited, this, [this] { QRepDesigner1->SetModified(true); });

    // These entries fill the submenu that the base class left empty.
    Faili1 = addHandler(Salvestanimega1, "Faili1", _(QStringLiteral("Faili")), [this] { Faili1Click(); });
    ldisesseandmebaasi1 = addHandler(Salvestanimega1, "ldisesseandmebaasi1",
        _(QStringLiteral("Üldisesse andmebaasi")), [this] { ldisesseandmebaasi1Click(); });
    Firmaandmebaasi1 = addHandler(Salvestanimega1, "Firmaandmebaasi1", _(QStringLiteral("Firma andmebaasi")),
        [this] { Firmaandmebaasi1Click(); });

    // The base class's commands that work on a plain file are hidden, because this window's place
    // is in Keeper and not in StockFileName. Menu entries and tool buttons are separate actions,
    // so both kinds are listed.
    for (QAction *a : { LoadSpeedButton, NewSpeedButton, Uus1, Ava1, Salvestauuena1 })
        a->setVisible(false);

    // Possible only now, as the dataset names are asked of a designer whose printer data has been
    // set.
    refreshDataList();
    // Clears whatever the setup has marked as changed, so an untouched window closes without a
    // question.
    QRepDesigner1->SetModified(false);
    UpdateCaption();
}

TReportDesignerForm_e_cpp::~TReportDesignerForm_e_cpp()
{
    // The members of this class are destroyed before the base part that holds the designer, so
    // without this line the designer would for a time point at freed printer data.
    QRepDesigner1->DatabaseOwner = nullptr;
    if (PrinterData) {
        try {
            // The datasets are closed before the transactions they read in are rolled back. A
            // destructor must not let an exception out, hence the catch around both.
            PrinterData->CloseAll();
            PrinterData->RollbackTransactions();
        } catch (...) {
            // The window goes whatever the database says.
        }
    }
}

QString TReportDesignerForm_e_cpp::GetContentField()
{
    // The column names come from the table description of print forms, so the methods here do not
    // repeat them.
    return DescTable(TDescKind::PrintForm).ContentColumn;
}

QString TReportDesignerForm_e_cpp::GetNameField()
{
    return DescTable(TDescKind::PrintForm).NameColumn;
}

// This number tells the relinking in saveToDb that the ids it gets are those of print forms.
int TReportDesignerForm_e_cpp::StorageKind()
{
    return int(TDescKind::PrintForm);
}

TDescStorage &TReportDesignerForm_e_cpp::Storage()
{
    // Created on first use and then kept for the life of the window, so loading, saving and
    // relinking work through the same transactions.
    if (!m_storage) m_storage = std::make_unique<TDescStorage>();
    return *m_storage;
}

void TReportDesignerForm_e_cpp::UpdateCaption()
{
    // Each prefix brings its own separator, so a nameless form adds none.
    QString caption;
    // At most one prefix is used. A form named "Arve" gives "arve.rdt - Arve - Dokumendi
    // trükivorm" from a file and "ABC : Arve - Dokumendi trükivorm" from company ABC. One without
    // any place begins with "uus - ", and a common row has no prefix.
    if (Keeper->RecordId == -1 && !Keeper->FileName.trimmed().isEmpty())
        caption = Keeper->FileName + QStringLiteral(" - ");
    else if (!Keeper->CompanyCode.isEmpty())
        caption = Keeper->CompanyCode + QStringLiteral(" : ");
    else if (Keeper->RecordId == -1)
        caption = _(QStringLiteral("uus - "));
    if (!FormName.trimmed().isEmpty()) caption += FormName.trimmed() + QStringLiteral(" - ");
    setWindowTitle(caption + _(QStringLiteral("Dokumendi trükivorm")));
}

// Every change of the name goes through here, whether typed, loaded or taken from a row. The name
// field is written only if it differs and with its signals blocked, so typing does not reset the
// cursor and a loaded name does not come back as a change.
void TReportDesignerForm_e_cpp::SetFormName(const QString &name)
{
    FormName = name;
    if (edVormiNimi->text() != name) {
        const QSignalBlocker block(edVormiNimi);
        edVormiNimi->setText(name);
    }
    UpdateCaption();
}

void TReportDesignerForm_e_cpp::edVormiNimiChange()
{
    SetFormName(edVormiNimi->text());
}

void TReportDesignerForm_e_cpp::QRepDesigner1SaveReport(QStringList &userData)
{
    // The name has to be the first string in the list, since loading reads the first one.
    userData.append(FormName);
}

void TReportDesignerForm_e_cpp::QRepDesigner1LoadReport(const QStringList &userData)
{
    // A layout without user data clears the name, so that of the form shown before does not
    // remain. LoadFromDatabase then falls back on the row's name.
    SetFormName(userData.isEmpty() ? QString() : userData.first());
}

void TReportDesignerForm_e_cpp::SaveToStream(QIODevice &stream)
{
    QRepDesigner1->SaveToStream(stream);
    // The caption is drawn again here, and the modified flag is left to the caller.
    UpdateCaption();
}

void TReportDesignerForm_e_cpp::LoadFromStream(QIODevice &stream)
{
    QRepDesigner1->LoadFromStream(stream);
    UpdateCaption();
}

bool TReportDesignerForm_e_cpp::LoadFromDatabase(TDescPlace place, int id, int historyId)
{
    // The place is read into a copy and becomes the window's own only at the end, so after a
    // missing row or a broken layout a save does not go to the row that failed.
    TStorageKeeper read = *Keeper;
    const std::optional<TDescRow> row
        = Storage().LoadRow(read, TDescKind::PrintForm, place, id, historyId, DokKlass);
    if (!row) {
        ui::ShowError(_(QStringLiteral("Ei leia sobivat kirjeldust andmebaasis")));
        return false;
    }
    try {
        if (row->Content.isEmpty()) {
            // A row a chooser has just made holds no layout yet.
            QRepDesigner1->NewReport();
            // An empty layout carries no name, so the row's name is taken.
            SetFormName(row->Name.trimmed());
        } else {
            QRepDesigner1->LoadFromBytes(row->Content);
            // The name inside the layout goes before that of the row. The test relies on the load
            // having just set FormName through QRepDesigner1LoadReport.
            if (FormName.isEmpty()) SetFormName(row->Name.trimmed());
        }
    } catch (const report::FormError &e) {
        ui::ShowError(e.Message());
        return false;
    }
    *Keeper = read;
    // Keeps the row's name and not the one from the layout, since a later save in place compares
    // with what the row holds.
    m_storedName = row->Name;
    QRepDesigner1->SetModified(false);
    UpdateCaption();
    return true;
}

bool TReportDesignerForm_e_cpp::SaveToDb(TDescPlace place, int id)
{
    // Passes the form's current name as the one expected in the row, which suits a row chosen from
    // the list. SaveInPlace passes the stored name instead, so that renaming a form in its own row
    // brings no question.
    return saveToDb(place, id, FormName);
}

bool TReportDesignerForm_e_cpp::saveToDb(TDescPlace place, int id, const QString &expectedName)
{
    // A common form that goes into the company database: the company's
    // kinds that use the common one may move to the new row.
    int oldId = -1;
    const QString oldName = FormName;
    // Noted before the save, because Keeper describes the new place afterwards. It applies only to
    // a form that came from a common row: files and new forms have -1, and company rows have a
    // company code.
    if (Keeper->RecordId != -1 && Keeper->CompanyCode.isEmpty() && place == TDescPlace::Company)
        oldId = Keeper->RecordId;

    const QByteArray bytes = CheckedLayout();
    if (bytes.isEmpty()) return false;
    TDescValues values;
    values.Name = FormName;
    values.Content = bytes;
    values.DokKlass = DokKlass;
    TDescSaveOptions options;
    options.ExpectedName = expectedName;
    // The save works on a copy of the place, so a refusal at any point below leaves the window
    // where it was.
    TStorageKeeper target = *Keeper;
    for (;;) {
        const TDescSaveStatus status
            = Storage().SaveRow(target, TDescKind::PrintForm, place, id, values, options);
        if (status == TDescSaveStatus::Saved) break;
        // Inside this switch, continue goes on with the surrounding loop and so tries the save
        // again with one check lifted. Each other case returns. A new status without a case of its
        // own is shown as an error and ends the save.
        switch (status) {
        case TDescSaveStatus::NameDiffers:
            if (ui::messageBox(ui::mtWarning, ui::titleWarning(),
                    DescSaveStatusText(status, TDescKind::PrintForm, FormName), ui::mbYesNo)
                != ui::mrYes)
                return false;
            // Without an expected name the next round no longer compares names, but it can still
            // ask about a change since reading.
            options.ExpectedName.reset();
            continue;
        case TDescSaveStatus::ChangedSinceRead:
            if (ui::messageBox(ui::mtWarning, ui::titleWarning(),
                    DescSaveStatusText(status, TDescKind::PrintForm, FormName), ui::mbYesNo)
                != ui::mrYes)
                return false;
            options.Overwrite = true;
            continue;
        case TDescSaveStatus::CommonNotAllowed:
            ui::ShowError(pdCommonRefused());
            return false;
        case TDescSaveStatus::NoLocation:
        case TDescSaveStatus::OtherCompany:
            // A missing place and a row of a company that is not open get the same advice, to use
            // the "Salvesta nimega" menu.
            ui::ShowError(pdNoPlace());
            return false;
        default:
            ui::ShowError(DescSaveStatusText(status, TDescKind::PrintForm, FormName));
            return false;
        }
    }
    *Keeper = target;
    // From now on the row holds this name, so the next save in place has to expect it.
    m_storedName = FormName;
    QRepDesigner1->SetModified(false);
    UpdateCaption();

    if (oldId > 0 && oldId != id && dmMainData) {
        // The kinds that used the common form are moved to the new row through the same storage
        // that wrote it, and the scope joins its company transaction. The new row must exist by
        // then, so this follows the save.
        db::Transaction &tr = Storage().TransactionOf(TDescPlace::Company);
        db::TransactionScope scope(tr, db::TransactionScope::Join);
        dmMainData->TransLinks->PropagateDescriptionLinks(StorageKind(), oldId, oldName, id, tr);
        scope.commit();
    }
    // Told last, after the relinking, so that a refresh sees the kinds with their new form.
    if (OnTyypLausendidChanged()) OnTyypLausendidChanged()();
    return true;
}

// Takes the target by value: SaveFile may alter it, and it replaces Keeper only after success.
// Cancelling the question about overwriting therefore leaves the window with its former place.
bool TReportDesignerForm_e_cpp::writeFile(TStorageKeeper target, const QByteArray &bytes)
{
    TDescSaveOptions options;
    for (;;) {
        const TDescSaveStatus status = SaveFile(target, bytes, options);
        if (status == TDescSaveStatus::Saved) break;
        if (status == TDescSaveStatus::ChangedSinceRead) {
            if (ui::messageBox(ui::mtWarning, ui::titleWarning(),
                    DescSaveStatusText(status, TDescKind::PrintForm, FormName), ui::mbYesNo)
                != ui::mrYes)
                return false;
            // The next round writes regardless of the change, so a yes to the question is normally
            // asked for once.
            options.Overwrite = true;
            continue;
        }
        ui::ShowError(pdNoPlace());
        return false;
    }
    *Keeper = target;
    QRepDesigner1->SetModified(false);
    UpdateCaption();
    return true;
}

bool TReportDesignerForm_e_cpp::SaveToFile()
{
    const QByteArray bytes = CheckedLayout();
    if (bytes.isEmpty()) return false;
    // Keeper is copied into the parameter, so saving in place and saving under a new name share
    // the same code.
    return writeFile(*Keeper, bytes);
}

bool TReportDesignerForm_e_cpp::SaveToFileAs()
{
    TStorageKeeper target = *Keeper;
    // Cancelling ends the save before the layout is built.
    if (!target.AskFileName()) return false;
    const QByteArray bytes = CheckedLayout();
    if (bytes.isEmpty()) return false;
    return writeFile(target, bytes);
}

void TReportDesignerForm_e_cpp::Faili1Click()
{
    SaveToFileAs();
}

void TReportDesignerForm_e_cpp::saveUnderName(TDescPlace place)
{
    // The name and the right to write are checked before the list opens, because the list can add
    // a row, and a save refused afterwards would leave that row empty.
    if (FormName.trimmed().isEmpty()) {
        ui::ShowError(_(QStringLiteral("Vormi kirjeldusel peab olema nimi")));
        return;
    }
    if (place == TDescPlace::Common && !pdUserIsAdmin()) {
        ui::ShowError(pdCommonRefused());
        return;
    }
    if (!dmMainData) return;
    int id = 0;
    {
        // The list gets a transaction of its own on the database it shows. It ends within this
        // block, before SaveToDb starts to write through the window's storage.
        db::Transaction tr(place == TDescPlace::Common ? &dmMainData->dbMainData : &dmMainData->dbFirma);
        tr.Params = db::ReadCommittedWait();
        int result = ui::mrCancel;
        {
            // The inner block destroys the list before its transaction is committed, so the result
            // and the chosen id are copied out first.
            TfmValiTrykiVorm list(this, DokKlass, 0, 1, &tr, nullptr);
            result = ui::execModal(&list);
            id = list.ChosenId;
        }
        // A row the list added is committed already; its reading is over.
        if (tr.InTransaction()) tr.Commit();
        // Tested only after the commit, so the transaction is ended for a cancelled list as well.
        if (result != ui::mrOk || id <= 0) return;
    }
    // A refused save has already shown its own message or question, so the advice appears only
    // after success.
    if (SaveToDb(place, id))
        ui::ShowWarning(
            _(QStringLiteral("Uude kohta salvestatud vormide kasutuselevõtt ei toimu automaatselt. \n"
                             "Vali vajalike tehinguliikide juures uus vorm käsitsi!")));
}

void TReportDesignerForm_e_cpp::ldisesseandmebaasi1Click()
{
    saveUnderName(TDescPlace::Common);
}

void TReportDesignerForm_e_cpp::Firmaandmebaasi1Click()
{
    saveUnderName(TDescPlace::Company);
}

bool TReportDesignerForm_e_cpp::SaveInPlace()
{
    // The cases go from no place over file and company row to common row. Each one returns, so the
    // lines at the end can rely on a common row being left.
    if (!Keeper->HasLocation()) {
        ui::ShowError(pdNoPlace());
        return false;
    }
    if (Keeper->InFile()) return SaveToFile();
    if (!Keeper->CompanyCode.isEmpty()) {
        // A company's row can be written only while that company is open.
        if (!Keeper->IsOpenCompanyRow()) {
            ui::ShowError(pdNoPlace());
            return false;
        }
        // The form's own row: renaming the form needs no question.
        return saveToDb(TDescPlace::Company, Keeper->RecordId, m_storedName);
    }
    if (!pdUserIsAdmin()) {
        ui::ShowError(pdCommonRefused());
        return false;
    }
    // A common form is shared, so overwriting it needs a confirmation in addition to the
    // administrator's right. The company's own row is written without one.
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _(QStringLiteral("Kirjutame üldbaasi vormi üle?")), ui::mbOKCancel)
        != ui::mrOk)
        return false;
    return saveToDb(TDescPlace::Common, Keeper->RecordId, m_storedName);
}

// Replaces the base class's file save, so the menu entry, the shortcut and the tool button all
// save to the form's own place.
void TReportDesignerForm_e_cpp::SaveSpeedButtonClick()
{
    SaveInPlace();
}

bool TReportDesignerForm_e_cpp::FormCloseQuery()
{
    if (!QRepDesigner1->Modified()) return true;
    const int answer = ui::messageBox(ui::mtWarning, ui::titleWarning(),
        _(QStringLiteral("Trükivormi on muudetud.\n Kas salvestame?")), ui::mbYesNoCancel);
    if (answer == ui::mrNo) return true;
    if (answer != ui::mrYes) return false;
    // Checked before the save is tried, so the message can tell the user who is closing which menu
    // to use, and the window stays open.
    if (!Keeper->HasLocation()) {
        ui::ShowError(
            _(QStringLiteral("Ei tea kuhu salvestada,\n kasuta \"Salvesta nimega\" menüüvalikut?")));
        return false;
    }
    try {
        // The result is not used: a refusal, a cancelled question and a shown error all leave the
        // form modified, and the flag below then keeps the window open.
        SaveInPlace();
    } catch (const report::FormError &e) {
        ui::ShowError(e.Message());
    } catch (...) {
        ui::showCurrentException();
    }
    return !QRepDesigner1->Modified();
}

namespace
{

QHash<int, TPrinterDataMaker> &registeredPrinterData()
{
    // Created on first use, so a class can be registered from any point of the program's start
    // without regard to the order in which files are initialised.
    static QHash<int, TPrinterDataMaker> makers;
    return makers;
}

} // namespace

// Registering a class again replaces its maker, and an empty maker removes it. After that
// CreatePrinterData gives null for the class, unless it is one of the built-in ones.
void RegisterPrinterData(int dokKlass, TPrinterDataMaker maker)
{
    if (maker)
        registeredPrinterData().insert(dokKlass, std::move(maker));
    else
        registeredPrinterData().remove(dokKlass);
}

std::unique_ptr<TfmBaasPrinterData> CreatePrinterData(int dokKlass)
{
    // The built-in classes are looked at first, so a maker registered for one of these numbers is
    // not used. Each call makes a new object that belongs to the caller.
    switch (dokKlass) {
    case 1:
        return std::make_unique<TfmRDokPrinterData>();
    case 2:
        return std::make_unique<TfmLDokPrinterData>();
    case 3:
        return std::make_unique<TfmHKiriPrinterData>();
    case 6:
        return std::make_unique<TfmPartEriHindPrinterData>();
    case 9:
        return std::make_unique<TfmMaksuTeatisPrinterData>();
    case 10:
        return std::make_unique<TfmPalgaAkPrinterData>();
    case 11:
        return std::make_unique<TfmPalgaOrdPrinterData>();
    default: {
        const auto it = registeredPrinterData().constFind(dokKlass);
        // An unknown class gives null and no exception, so callers have to test the result.
        return it == registeredPrinterData().constEnd() ? nullptr : (*it)();
    }
    }
}

std::unique_ptr<TReportDesignerForm_e_cpp> CreatePrintFormDesigner(int dokKlass)
{
    auto printerData = CreatePrinterData(dokKlass);
    // Null means that the class has no printer data; no message is shown for it here.
    if (!printerData) return nullptr;
    // The window takes over the printer data and has no parent. It belongs to the caller until
    // that passes it on.
    return std::make_unique<TReportDesignerForm_e_cpp>(nullptr, dokKlass, std::move(printerData));
}

std::unique_ptr<TReportDesignerForm_e_cpp> OpenPrintFormDesigner(int dokKlass, TDescPlace place, int id)
{
    auto designer = CreatePrintFormDesigner(dokKlass);
    // Null has two causes: an unknown class, which is silent, and a form that could not be loaded,
    // which LoadFromDatabase has already reported. In the second case the half-opened window is
    // freed here.
    if (!designer || !designer->LoadFromDatabase(place, id)) return nullptr;
    return designer;
}
