/*
 * Runs the warehouse program's main window: its menus, its child windows, the opening and closing
 * of a company and the links that arrive from other programs. Menu rows become actions whose
 * handler names are looked up among the window's own methods and then among commands installed by
 * other modules, so those must be installed before the window is made. SelectCompany opens a
 * company, settles the role and read-only flags and only then switches the menus by them;
 * CloseCompanyState takes all this back. Each action's data() records whether the item can work at
 * all, and SetEnabled respects it. Links are stored on arrival and acted on from a zero timer.
 */
#include "warehouse/mainwin/fmainladu.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/usagestats.h"
#include "common/dbcore/valifirma.h"
#include "common/einvoiceop/eakerp.h"
#include "common/masterdata/ladumaindata.h"
#include "common/printdata/descprovider.h"
#include "common/registers/banks.h"
#include "common/registers/businessregisterlinks.h"
#include "common/registers/companycodes.h"
#include "common/registers/companyform.h"
#include "common/registers/contracts.h"
#include "common/registers/partnerlist.h"
#include "common/registers/partnersatellites.h"
#include "common/registers/simplelists.h"
#include "common/registers/vatrateslist.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/inifiles.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/mainwindowparts.h"
#include "common/shell/savecomplist.h"
#include "common/shell/smalldialogs.h"
#include "common/shell/smallwindows.h"
#include "common/subledger/debtstates.h"
#include "platform/ui/uiservice.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduaknad.h"
#include "warehouse/mainwin/ladumenus.h"
#include "warehouse/mainwin/todolistdata.h"
#include "warehouse/mainwin/todolistwin.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <functional>

// Set by the constructor and cleared by the destructor. PostDocClosed posts to this window and
// drops the message while the pointer is null.
TfmMainLadu *fmMainLadu = nullptr;

namespace
{

// Compared with the role name after trimming, in exactly this spelling and case.
const QString kPictureRole = QStringLiteral("DOVAVIVIZARIZE");
const QString kAdminRole = QStringLiteral("ADMINN");

using TMethod = void (TfmMainLadu::*)();

// Maps the handler names used in the menu tables to methods of this window. The name must match
// the table's text exactly: a row found neither here nor in InstalledCommands stays in the menu
// but disabled. A new command therefore needs both its row and its entry.
const QHash<QString, TMethod> &Commands()
{
    static const QHash<QString, TMethod> commands = {
        { QStringLiteral("Valifirma1Click"), &TfmMainLadu::Valifirma1Click },
        { QStringLiteral("Vlju1Click"), &TfmMainLadu::Vlju1Click },
        { QStringLiteral("Vlj1Click"), &TfmMainLadu::Vlj1Click },
        { QStringLiteral("Eelistused1Click"), &TfmMainLadu::Eelistused1Click },
        { QStringLiteral("mnuAboutInfo1Click"), &TfmMainLadu::mnuAboutInfo1Click },
        { QStringLiteral("Loendadokmendiread1Click"), &TfmMainLadu::Loendadokmendiread1Click },
        { QStringLiteral("Krvuti1Click"), &TfmMainLadu::Krvuti1Click },
        { QStringLiteral("mnuAknadKohakutiClick"), &TfmMainLadu::mnuAknadKohakutiClick },
        { QStringLiteral("Hunnikusse1Click"), &TfmMainLadu::Hunnikusse1Click },
        { QStringLiteral("Sulgekik1Click"), &TfmMainLadu::Sulgekik1Click },
        { QStringLiteral("Partnerid1Click"), &TfmMainLadu::Partnerid1Click },
        { QStringLiteral("Pangad1Click"), &TfmMainLadu::Pangad1Click },
        { QStringLiteral("Pangakontod1Click"), &TfmMainLadu::Pangakontod1Click },
        { QStringLiteral("Firmaandmed1Click"), &TfmMainLadu::Firmaandmed1Click },
        { QStringLiteral("Omafirmagaseotudpartnerid1Click"), &TfmMainLadu::Omafirmagaseotudpartnerid1Click },
        { QStringLiteral("Kibemaksumrad1Click"), &TfmMainLadu::Kibemaksumrad1Click },
        { QStringLiteral("Tegevusalaklassifikaatorid1Click"),
            &TfmMainLadu::Tegevusalaklassifikaatorid1Click },
        { QStringLiteral("EMTAKklassifikaatorid1Click"), &TfmMainLadu::EMTAKklassifikaatorid1Click },
        { QStringLiteral("Objektiklassifikaatorid1Click"), &TfmMainLadu::Objektiklassifikaatorid1Click },
        { QStringLiteral("LaduProjektidClick"), &TfmMainLadu::LaduProjektidClick },
        { QStringLiteral("LaduLepingudClick"), &TfmMainLadu::LaduLepingudClick },
        { QStringLiteral("Partneritegrupid1Click"), &TfmMainLadu::Partneritegrupid1Click },
        { QStringLiteral("miKontaktIsikudClick"), &TfmMainLadu::miKontaktIsikudClick },
        { QStringLiteral("mnuVolaSeisundidClick"), &TfmMainLadu::mnuVolaSeisundidClick },
        { QStringLiteral("Seaded1Click"), &TfmMainLadu::Seaded1Click },
        { QStringLiteral("mnuTodoListClick"), &TfmMainLadu::mnuTodoListClick },
        { QStringLiteral("Agendid1Click"), &TfmMainLadu::Agendid1Click },
        { QStringLiteral("Kaugmgipiirkonnadkmkr1Click"), &TfmMainLadu::Kaugmgipiirkonnadkmkr1Click },
        { QStringLiteral("mnuPerioodideLukustamineClick"), &TfmMainLadu::mnuPerioodideLukustamineClick },
        { QStringLiteral("mnuPuhastaDokClick"), &TfmMainLadu::mnuPuhastaDokClick },
    };
    return commands;
}

// Created at the first call, so a module may install a command before any window exists, even
// during static initialisation.
QHash<QString, TfmMainLadu::TCommand> &InstalledCommands()
{
    static QHash<QString, TfmMainLadu::TCommand> commands;
    return commands;
}

QHash<QString, TfmMainLadu::TLinkHandler> &InstalledLinkHandlers()
{
    static QHash<QString, TfmMainLadu::TLinkHandler> handlers;
    return handlers;
}

} // namespace

TfmMainLadu::TfmMainLadu(QWidget *owner)
    : QMainWindow(owner)
{
    setObjectName(QStringLiteral("fmMainLadu"));
    setWindowTitle(QStringLiteral("Tolvar2 Ladu"));
    fmMainLadu = this;

    MdiArea = new TBackgroundMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(bar);
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(bar);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        // Only the third panel stretches and takes the free width.
        bar->addWidget(StatusPanel[i], i == 2 ? 1 : 0);
    }
    StatusPanel[0]->setMinimumWidth(200);

    SetDesktopFontSetting(true);
    SetDesktopFont(this);
    MdiArea->Position = 2;
    LoadBackground();

    // Built on the application's title; a window made before any title was
    // set keeps its own caption.
    FBaseTitle = ui::applicationTitle();
    if (FBaseTitle.isEmpty()) FBaseTitle = windowTitle();
    setWindowTitle(FBaseTitle);

    m_hooks = new TMainWindowHooks(this);
    qApp->installEventFilter(m_hooks);
    // Naming this window as the context ends the connection when the window is destroyed.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { OnActiveFormChange(); });
    connect(MdiArea, &QMdiArea::subWindowActivated, this, &TfmMainLadu::OnActiveFormChange);
    // The preferences compare a typed colour with the one the window shows.
    TfmEelistused::MainWindowColor = [this] { return MdiArea->background().color(); };

    m_messenger = TMessageSenderKelTs::Instance();
    if (m_messenger) {
        // The handler is held by the messenger, not by the window. The QPointer becomes null when
        // the window is destroyed, so a late message is dropped instead of reaching a dead object.
        QPointer<TfmMainLadu> self(this);
        m_messenger->SetReceiveHandler(
            [self](const QString &program, const QString &company, const QString &text) {
                if (self) self->OnLinkReceived(program, company, text);
            });
    }

    // The router receives a function and not a value, because FReadOnly changes with each company
    // that is opened.
    m_router = std::make_unique<warehouse::TLaduDocRouter>(MdiArea, [this] { return FReadOnly; });

    // All three menus are built once, here, and kept for the life of the window; ShowMenu later
    // only swaps which one the bar shows.
    CreateMenus();
    ShowMenu(AlgMenu);

    LoadMainWindowPlacement(this);
}

TfmMainLadu::~TfmMainLadu()
{
    if (m_messenger) m_messenger->SetReceiveHandler({});
    // The filter sits on the whole application, so it is taken off while m_hooks, a child of this
    // window, still exists.
    qApp->removeEventFilter(m_hooks);
    // The stored function captured this window and must not outlive it.
    TfmEelistused::MainWindowColor = nullptr;
    // Left alone if another window has taken the pointer over in the meantime.
    if (fmMainLadu == this) fmMainLadu = nullptr;
}

void TfmMainLadu::OnActiveFormChange()
{
    // A modal dialog takes precedence over the active window, and print previews keep their own
    // font. Focus changes and child activation both lead here, so one window may be given the font
    // repeatedly.
    QWidget *active = QApplication::activeModalWidget();
    if (!active) active = QApplication::activeWindow();
    if (active && !IsPrintPreview(active)) SetDesktopFont(active);
}

void TfmMainLadu::SetStatusText(int panel, const QString &text)
{
    // The panel must be 0, 1 or 2, the indexes the constructor fills.
    StatusPanel[panel]->setText(text);
}

QString TfmMainLadu::StatusText(int panel) const
{
    return StatusPanel[panel]->text();
}

QAction *TfmMainLadu::Item(const QString &name) const
{
    // An unknown name raises an error instead of returning null, so callers use the result
    // directly, and a misspelt name in SetVisible or SetEnabled shows up at the first call.
    QAction *item = m_items.value(name);
    if (!item) throw EAppError(QStringLiteral("Menüüs pole käsku '%1'").arg(name));
    return item;
}

bool TfmMainLadu::RunsHandler(const QString &handler)
{
    return Commands().contains(handler) || InstalledCommands().contains(handler);
}

// A second command under the same name replaces the first, and an empty one removes it. BuildMenu
// copies the function into the action, so a change made here does not reach the menus of a window
// that already exists.
void TfmMainLadu::InstallCommand(const QString &handler, TCommand command)
{
    if (command)
        InstalledCommands().insert(handler, std::move(command));
    else
        InstalledCommands().remove(handler);
}

// Unlike commands, these are looked up when a link arrives, so installing or removing one takes
// effect at once. "LDOK" cannot be taken over, since ExecuteLink tests for it first.
void TfmMainLadu::InstallLinkHandler(const QString &command, TLinkHandler handler)
{
    if (handler)
        InstalledLinkHandlers().insert(command, std::move(handler));
    else
        InstalledLinkHandlers().remove(command);
}

namespace
{

TfmMainLadu::TLDokChooser &installedLDokChooser()
{
    static TfmMainLadu::TLDokChooser chooser;
    return chooser;
}

} // namespace

void TfmMainLadu::InstallLDokChooser(TLDokChooser chooser)
{
    installedLDokChooser() = std::move(chooser);
}

bool TfmMainLadu::HasLDokChooser()
{
    return static_cast<bool>(installedLDokChooser());
}

warehouse::TLaduDocWindow *TfmMainLadu::ChooseAndOpenLDok()
{
    // Null also stands for "no chooser installed"; HasLDokChooser tells the cases apart.
    return installedLDokChooser() ? installedLDokChooser()(*this) : nullptr;
}

void TfmMainLadu::CreateMenus()
{
    const auto start = LaduStartMenuTable();
    const auto company = LaduCompanyMenuTable();
    const auto picture = LaduPictureMenuTable();
    // The three tables share m_items. Item names must differ across all of them, as a repeated
    // name would leave Item() finding only the action made last.
    BuildMenu(AlgMenu, QStringLiteral("AlgMenu"), start.data(), start.size());
    BuildMenu(MainMenu1, QStringLiteral("MainMenu1"), company.data(), company.size());
    BuildMenu(
        MainMenuDovavIvizarize, QStringLiteral("MainMenuDovavIvizarize"), picture.data(), picture.size());
    // Filled just before it opens, so the list needs no upkeep while child windows come and go.
    if (QMenu *windows = Item(QStringLiteral("Aknad1"))->menu())
        connect(windows, &QMenu::aboutToShow, this, &TfmMainLadu::FillWindowList);
}

// Turns a flat table into a menu tree by the level of each row. Take rows of levels 0 (a submenu),
// 1, 1 and 0: the first becomes a top item and its submenu enters parents, the next two are added
// to parents[0], and the last cuts parents back to nothing and becomes a second top item.
void TfmMainLadu::BuildMenu(TLaduMainMenu &menu, const QString &name, const TLaduMenuItem *rows, size_t count)
{
    menu.Name = name;
    // The open submenu of each level while the rows are read.
    QList<QMenu *> parents;
    for (size_t i = 0; i < count; ++i) {
        const TLaduMenuItem &row = rows[i];
        const QString itemName = QString::fromUtf8(row.Name);
        const QString handler = QString::fromUtf8(row.Handler);
        QAction *item = nullptr;
        QMenu *submenu = nullptr;
        if (row.Flags & lmSubmenu) {
            submenu = new QMenu(QString::fromUtf8(row.Caption), this);
            submenu->setObjectName(itemName);
            item = submenu->menuAction();
        } else {
            item = new QAction(QString::fromUtf8(row.Caption), this);
            if (row.Flags & lmSeparator) item->setSeparator(true);
        }
        item->setObjectName(itemName);
        item->setProperty("menuGroup", row.Group);
        // Shortcut must point to a string, empty for no shortcut, because its first character is
        // read without a null test.
        if (*row.Shortcut) item->setShortcut(QKeySequence(QString::fromUtf8(row.Shortcut)));
        // A command works when the window runs its handler; the others stay
        // in their place, disabled, so that the menu shows what is to come.
        bool works = !(row.Flags & lmDisabled);
        // Submenus and separators have no handler to look for, so only lmDisabled decides about
        // them.
        if (!(row.Flags & (lmSubmenu | lmSeparator))) {
            TCommand run;
            // The window's own method wins over an installed command of the same name.
            if (const auto own = Commands().constFind(handler); own != Commands().constEnd())
                run = [method = *own](TfmMainLadu &window) { (window.*method)(); };
            else
                run = InstalledCommands().value(handler);
            works = works && bool(run);
            if (works)
                connect(item, &QAction::triggered, this, [this, run] {
                    try {
                        run(*this);
                    } catch (...) {
                        ui::showCurrentException();
                    }
                });
        }
        // The lasting verdict, kept separately from the enabled state, which changes from company
        // to company.
        item->setData(works);
        item->setEnabled(works);
        item->setVisible(!(row.Flags & lmHidden));
        m_items.insert(itemName, item);

        // Drops the submenus deeper than this row. A row may lie only one level below the submenu
        // it belongs to: level 2 straight after a level 0 submenu would grow the list with a null
        // entry, and the row would be added through it.
        parents.resize(row.Level);
        if (row.Level == 0)
            menu.TopItems << item;
        else
            parents[row.Level - 1]->addAction(item);
        if (submenu) parents << submenu;
    }
    // An empty submenu ("Uus" before the company's kinds are read) offers
    // nothing to choose.
    for (QAction *item : std::as_const(m_items))
        if (item->menu() && item->menu()->isEmpty()) {
            // The verdict is not final for the two document submenus: RebuildDocumentMenus records
            // it anew after filling them.
            item->setData(false);
            item->setEnabled(false);
        }
}

// Removing an action from the bar does not delete it, so a menu can be shown again later with its
// states intact. The address of the argument is kept, which is why it must be a menu that lives as
// long as the window.
void TfmMainLadu::ShowMenu(TLaduMainMenu &menu)
{
    QMenuBar *bar = menuBar();
    if (m_activeMenu)
        for (QAction *top : m_activeMenu->TopItems)
            bar->removeAction(top);
    for (QAction *top : menu.TopItems)
        bar->addAction(top);
    m_activeMenu = &menu;
}

void TfmMainLadu::SetVisible(const char *name, bool visible)
{
    Item(QLatin1String(name))->setVisible(visible);
}

void TfmMainLadu::SetEnabled(const char *name, bool enabled)
{
    QAction *item = Item(QLatin1String(name));
    // Enabling succeeds only where BuildMenu or RebuildDocumentMenus found something to run. A row
    // without a handler stays grey even when the company would allow the command.
    item->setEnabled(enabled && item->data().toBool());
}

void TfmMainLadu::LoadBackground()
{
    MdiArea->LoadBackground();
}

bool TfmMainLadu::CloseAllChildren()
{
    // A copy of the list is walked from the newest child to the oldest, as closing changes the
    // area's own list.
    const QList<QMdiSubWindow *> children = MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (int i = int(children.size()) - 1; i >= 0; --i)
        children[i]->close();
    // Closed children may be waiting for deferred deletion, which processEvents() alone does not
    // deliver. Without this line they could still be counted below and look like windows that
    // refused to close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return MdiArea->subWindowList().isEmpty();
}

// Returns true when a company's database is open at the end. The code and autoChoose are handed to
// the chooser: a link passes its company and true, the menu command an empty code and false.
bool TfmMainLadu::SelectCompany(const QString &code, bool autoChoose)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm) return false;
    // Remembers who connected the common database, so that a connection already in use is not cut
    // when this call is finished with it.
    bool connectedHere = false;
    if (!dm->dbMainData.Connected()) {
        dm->dbMainData.Connect();
        connectedHere = true;
    }
    QString roleName;
    {
        // The inner block destroys the chooser before the common database may be disconnected
        // below.
        TfmValiFirma chooser(this);
        if (chooser.SelectCompany(code, autoChoose)) {
            TMyHourGlassSQL wait;
            FReadOnly = chooser.ResultLugeja != 0;
            roleName = chooser.ResultRoleName.trimmed();
            dm->OpenCompany(chooser.ResultFirKood, dm->UserName, dm->UserPassword, chooser.ResultRoleName, 0);
        }
    }
    if (connectedHere) dm->dbMainData.Disconnect();
    // Covers a cancelled choice as well as an opening that did not connect; titles, flags and
    // menus are then left as they are.
    if (!dm->dbFirma.Connected()) return false;

    SetStatusText(1, dm->Company.FIR_KOGUNIMI);
    const QString title = dm->CompanyCode.trimmed() + QLatin1Char('-') + dm->Company.FIR_KOGUNIMI
        + QStringLiteral(" :: ") + FBaseTitle;
    ui::setApplicationTitle(title);
    setWindowTitle(title);

    FCompanyRole = roleName;
    FArticlesReadOnly = FReadOnly;
    // The picture-maintenance role turns the flags round: everything is read-only except the
    // articles. With that role the result is FReadOnly true and FArticlesReadOnly false, whatever
    // the chooser said. With another role and a nonzero ResultLugeja both are true.
    FPictureRole = roleName == kPictureRole;
    if (FPictureRole) {
        FReadOnly = true;
        FArticlesReadOnly = false;
    }
    // The flags must be final by this point, because the menu choice, the company switches and the
    // router's read-only question all depend on them.
    SetMainMenu();
    if (fmEelistused) fmEelistused->LoadSettings();
    ApplyCompanySwitches();
    // RunIdlePass compares incoming links with this code, so it is announced only after the
    // company has really been opened.
    if (m_messenger) m_messenger->SetCompany(dm->CompanyCode.trimmed());
    // The master data follow the company; in the picture-maintenance role a
    // failure there keeps the articles usable.
    if (dmLaduMainData) {
        try {
            // Comes after ApplyCompanySwitches and adds the switches that depend on the document
            // kinds the company has.
            RebuildDocumentMenus(false);
        } catch (...) {
            if (!FPictureRole) throw;
        }
        try {
            dmLaduMainData->CheckLookupVersions(true);
        } catch (...) {
            if (!FPictureRole) throw;
        }
    }
    return true;
}

void TfmMainLadu::RebuildDocumentMenus(bool reload)
{
    if (!dmLaduMainData) return;
    warehouse::LoadDocDescSets(*dmLaduMainData, reload, StoredDescProvider(*dmLaduMainData->Main));
    TDocDescsModule &descs = *dmLaduMainData->DocDescs;
    const auto rebuild
        = [this](const char *name, const TDocDescSetBase &set, void (TfmMainLadu::*click)(int)) {
              QAction *item = Item(QLatin1String(name));
              // The menu passes back only the position of the chosen kind, and the click method
              // hands it on to the router.
              warehouse::BuildNewDokMenu(
                  set, *item->menu(), [this, click](int position) { (this->*click)(position); });
              const bool any = !item->menu()->isEmpty();
              // Replaces the verdict BuildMenu gave while the submenu was still empty. Without it
              // a later SetEnabled would keep the filled submenu disabled.
              item->setData(any);
              item->setEnabled(any);
          };
    rebuild("UusKassadokument", descs.CashDocDescs, &TfmMainLadu::NewRDokMenuClick);
    rebuild("UusLaodokument", descs.StockDocDescs, &TfmMainLadu::NewLDokMenuClick);

    const TStockDocDescSet &stock = descs.StockDocDescs;
    SetEnabled("mnuKoondArveteKoostamine", stock.HasConsolidatingKind);
    SetVisible("mnuIntrastatAruanded", stock.HasIntrastatKind);
    // Needs both the document kind and the right to write: a company with sales orders opened
    // read-only gives true && false, so the item is disabled.
    SetEnabled("mnuVolasMyygiTellimused1", stock.HasSalesOrderKind && !FReadOnly);
    SetEnabled("mnuVolasOstuTellimused1", stock.HasPurchaseOrderKind && !FReadOnly);
    SetEnabled(
        "mnuVajaOstuTellimused1", (stock.HasSalesOrderKind || stock.HasPurchaseOrderKind) && !FReadOnly);
}

void TfmMainLadu::NewRDokMenuClick(int position)
{
    // The position counts within the cash document kinds, while NewLDokMenuClick counts within the
    // stock kinds; the two numberings must not be mixed.
    m_router->NewRDok(position, nullptr, false, false);
}

void TfmMainLadu::NewLDokMenuClick(int position)
{
    m_router->NewLDok(position, nullptr, false, false);
}

void TfmMainLadu::SetMainMenu()
{
    if (FPictureRole) {
        ShowMenu(MainMenuDovavIvizarize);
        return;
    }
    ShowMenu(MainMenu1);
    // Reached only with the company menu showing, as the picture-maintenance role returns above.
    SetEnabled("Dokument1", !FReadOnly);
}

void TfmMainLadu::ApplyCompanySwitches()
{
    // Requires an open company, which SelectCompany has made sure of. The menus outlive the
    // company, so every switch is set in both directions: an item hidden for one company has to
    // come back for the next. Keep to this when adding a switch.
    TdmTolvarMainData *dm = dmTolvarMainData;
    const bool admin = FCompanyRole == kAdminRole;
    for (const char *name : { "miReskontrad", "mnuReskontraAruanded", "mnuPvvImpVaheTabel", "mnuSepReskAfter",
             "mnuLResMkLiigid", "mnuTrykiVormLResVolaMeenutusKirjale" })
        SetVisible(name, dm->UsesSubledger);
    SetVisible("mnuOtseKorraldused", dm->DirectDebitAllowed);
    SetEnabled("mnuOtseKorraldused", !FReadOnly);
    SetVisible("mnuKauplusteKassad", dm->HasCashRegisters);
    SetEnabled("mnuKauplusteKassad", !FReadOnly);
    for (const char *name :
        { "mnuTehinguliigidJaKonteeringud", "mnuAruandeKirjeldused", "mnuMuudLaoTrykivormid" })
        SetVisible(name, admin);
    const bool balances = admin && dm->UsesInvoiceBalances;
    SetVisible("mnuLDokSaldoArvutus", balances);
    SetVisible("msepDisainiAsjadAfter", admin || balances);
    const bool cleaning = admin && dm->DocumentCleanupAllowed;
    SetVisible("mnuPuhastaDok", cleaning);
    SetVisible("mnuHooldus", cleaning);
    for (const char *name : { "mnuPerioodideLukustamine", "mnuTooProtsess", "mnuEArveteImport" })
        SetEnabled(name, !FReadOnly);
    // The shop must be enabled and its orders present; one without the other hides the whole set,
    // separator included.
    const bool webShop = dm->WebShopEnabled && dm->HasWebShopOrders;
    for (const char *name : { "mnuVeebiPoeMakseViisid", "mnuVeebiPoeTehinguLiigid", "mnuVeebiPoeTellimused",
             "mSepVeebiPoeTellimusedAfter" })
        SetVisible(name, webShop);
    SetVisible("miKontaktIsikud", !dm->ContactsArePartners);
}

void TfmMainLadu::CloseCompanyState()
{
    // The task list's transaction is on the company's database.
    warehouse::FreeTodoListModule();
    dmTolvarMainData->CloseCompany();
    // An empty company also tells RunIdlePass that the next link may choose one.
    if (m_messenger) m_messenger->SetCompany(QString());
    // Reset together, so that nothing of the old role carries over to the time without a company.
    FReadOnly = FArticlesReadOnly = FPictureRole = false;
    FCompanyRole.clear();
    ShowMenu(AlgMenu);
    SetStatusText(1, QStringLiteral("firma pole aktiivne"));
    setWindowTitle(FBaseTitle);
    ui::setApplicationTitle(FBaseTitle);
}

void TfmMainLadu::Valifirma1Click()
{
    // A child that stays open stops the change before anything of the current company is closed.
    if (!CloseAllChildren()) return;
    CloseCompanyState();
    // The old company is closed by now, so cancelling the chooser leaves the start menu and no
    // company.
    SelectCompany(QString(), false);
}

void TfmMainLadu::OnLinkReceived(
    const QString &senderProgram, const QString &senderCompany, const QString &link)
{
    // There is room for one link: a second one that arrives before the first is acted on replaces
    // it.
    FLinkSenderProgram = senderProgram;
    FLinkSenderCompany = senderCompany;
    FPendingLink = link;
    // The link is acted on once the message that brought it is done.
    QTimer::singleShot(0, this, [this] { RunIdlePass(); });
}

// Acts on a waiting link, or else opens the company by itself when the user has exactly one to
// choose from. Errors are shown here because the timer that calls this has no one to pass them to.
void TfmMainLadu::RunIdlePass()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm) return;
    try {
        if (!FPendingLink.isEmpty()) {
            // The link names its own company, so the automatic choice is given up for good, even
            // if the link turns out to be unreadable.
            m_companyChoiceTried = true;
            // Waits for the common database, as after the sign-in.
            if (!dm->dbMainData.Connected()) return;
            // Taken and cleared before acting on it. SelectCompany can show a dialog whose event
            // loop runs this pass again, and the same link would then be handled twice.
            const QString link = FPendingLink;
            FPendingLink.clear();
            QString program, company, command, params;
            bool hadScheme = false;
            if (!ParseLinkText(link, program, company, command, params, hadScheme)) return;
            // A link may open a company when there is none but does not switch away from an open
            // one. With "ABC" open, a link for "abc" goes on and one for "XYZ" is dropped
            // silently. A cancelled choice fails the comparison below in the same way.
            if (m_messenger && m_messenger->Company().isEmpty()) SelectCompany(company, true);
            if (!m_messenger || m_messenger->Company().compare(company.trimmed(), Qt::CaseInsensitive) != 0)
                return;
            QStringList list;
            LinkTextToParams(params, list);
            ExecuteLink(command, list);
            return;
        }
        // The flag makes this a single attempt. A user who later closes the company on purpose
        // does not get it reopened by the next pass.
        if (!m_companyChoiceTried && dm->AllowedCompanyCount == 1 && dm->dbMainData.Connected()
            && !dm->dbFirma.Connected()) {
            // Set before the call, so neither a failure nor a nested pass leads to another try.
            m_companyChoiceTried = true;
            SelectCompany(QString(), true);
        }
    } catch (...) {
        ui::showCurrentException();
    }
}

namespace
{

// The value of the first "name=value" line of the name (in any case); empty
// when there is none.
QString LinkValue(const QStringList &params, QLatin1String name)
{
    for (const QString &line : params) {
        // The first "=" divides the line, so "a=b=c" gives "b=c". The name is trimmed but the
        // value is not: "dok_nr = 12" matches DOK_NR and yields " 12", which is why callers trim
        // it. A line that starts with "=" has no name and is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

} // namespace

// Command names are compared with case, unlike the parameter names in LinkValue. An unknown
// command is not dropped but shown: "X" with the single line "a=1" appears as "TS: Message: X?a=1"
// and a line break.
void TfmMainLadu::ExecuteLink(const QString &command, const QStringList &params)
{
    if (command == QLatin1String("LDOK")) {
        OpenLinkedLDok(params);
        return;
    }
    if (const auto installed = InstalledLinkHandlers().constFind(command);
        installed != InstalledLinkHandlers().constEnd()) {
        BringAppToFront();
        (*installed)(*this, params);
        return;
    }
    // The list as text: every line followed by a line break.
    QString text;
    for (const QString &line : params)
        text += line + QLatin1Char('\n');
    ui::ShowMessage(QStringLiteral("TS: Message: ") + command + QLatin1Char('?') + text);
}

void TfmMainLadu::OpenLinkedLDok(const QStringList &params)
{
    bool ok = false;
    // Conversion fails for a missing number, for "12a" and for a value too large for an int. All
    // of them end as 0 and are ignored without a message, as is a missing document type.
    int number = LinkValue(params, QLatin1String("DOK_NR")).trimmed().toInt(&ok);
    if (!ok) number = 0;
    if (number <= 0) return;
    const QString type = LinkValue(params, QLatin1String("DOK_TYYP")).trimmed();
    if (type.isEmpty() || !dmOtsijaLadu) return;
    // The number alone does not settle which document is meant, so the type is passed too. Zero or
    // less means that nothing was found.
    const int head = dmOtsijaLadu->FindLDokByNr(number, type);
    if (head <= 0) {
        ui::ShowMessage(
            QStringLiteral("Ei leia dokumenti ") + type + QStringLiteral(" nr.") + QString::number(number));
        return;
    }
    // The window comes forward only when there is a document to show.
    BringAppToFront();
    // In a read-only company the router opens nothing, without a word.
    m_router->OpenLDok(head);
}

void TfmMainLadu::BringAppToFront()
{
    BringToFront(*this);
}

void TfmMainLadu::Vlju1Click()
{
    close();
}

void TfmMainLadu::Vlj1Click()
{
    close();
}

namespace
{

// A posted application message and its argument, as a generated document's
// window leaves them.
class TLaduDocClosedEvent : public QEvent
{
public:
    // The number is registered once and kept. Registering at each call would give a new number
    // every time, and event() would never recognise what PostDocClosed had posted.
    static QEvent::Type Type()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    TLaduDocClosedEvent(int message, int headId)
        : QEvent(Type())
        , Message(message)
        , HeadId(headId)
    {
    }
    const int Message;
    const int HeadId;
};

} // namespace

void TfmMainLadu::PostDocClosed(int message, int headId)
{
    // Posting returns at once and the event is delivered later from the event loop, so the
    // document's window can finish closing before the generator goes on. Qt takes ownership of the
    // event and deletes it.
    if (fmMainLadu) QCoreApplication::postEvent(fmMainLadu, new TLaduDocClosedEvent(message, headId));
}

bool TfmMainLadu::event(QEvent *event)
{
    if (event->type() == TLaduDocClosedEvent::Type()) {
        // The type number belongs to this class alone, which makes the static cast valid.
        const auto *closed = static_cast<TLaduDocClosedEvent *>(event);
        // A copy: the generator may end its run, and so clear the handler,
        // while it handles the message.
        if (auto run = GeneratorRun) {
            try {
                run(closed->Message, closed->HeadId);
            } catch (...) {
                ui::showCurrentException();
            }
        }
        // Reported as handled even when no generator is running; the message then simply ends
        // here.
        return true;
    }
    return QMainWindow::event(event);
}

void TfmMainLadu::closeEvent(QCloseEvent *event)
{
    // Both exit commands and the window's close button arrive here, so the question is asked in
    // this one place. The window placement is saved only after a yes.
    if (!ui::AskYesNo(QStringLiteral("Kas soovid töö lõpetada? "))) {
        event->ignore();
        return;
    }
    SaveMainWindowPlacement(this);
    event->accept();
}

void TfmMainLadu::Eelistused1Click()
{
    if (!fmEelistused) return;
    // False means the dialog was not confirmed, and nothing is applied.
    if (!fmEelistused->Execute()) return;
    if (fmEelistused->BackgroundChanged) {
        // Cleared before loading, so one change of background is not applied again the next time
        // the window is confirmed.
        fmEelistused->BackgroundChanged = false;
        LoadBackground();
    }
    if (fmEelistused->cbUseDesktopFont
        && fmEelistused->cbUseDesktopFont->isChecked() != DesktopFontSetting()) {
        SetDesktopFontSetting(true);
        SetDesktopFont(this);
    }
}

void TfmMainLadu::mnuAboutInfo1Click()
{
    TAboutBox box(nullptr);
    ui::execModal(&box);
}

void TfmMainLadu::Loendadokmendiread1Click()
{
    if (!dmMainData) return;
    int thisMonth = 0, lastMonth = 0, earlier = 0;
    {
        // The inner block ends the hourglass before the message opens, which would otherwise wait
        // for the user under a busy cursor.
        TMyHourGlassSQL wait;
        dmMainData->UsageStats->RefreshDocumentCounts(thisMonth, lastMonth, earlier);
    }
    ui::ShowMessage(LaduDocumentCountText(thisMonth, lastMonth, earlier));
}

void TfmMainLadu::Krvuti1Click()
{
    MdiArea->tileSubWindows();
}

void TfmMainLadu::mnuAknadKohakutiClick()
{
    // One above the other: the children share the height.
    QList<QMdiSubWindow *> children;
    // Minimised and hidden children get no share of the height, so they leave no gaps.
    for (QMdiSubWindow *child : MdiArea->subWindowList())
        if (child->isVisible() && !child->isMinimized()) children << child;
    if (children.isEmpty()) return;
    const QRect area = MdiArea->viewport()->rect();
    // The empty list has been turned away above, so there is no division by zero. The division
    // rounds down: 700 pixels for 3 children give 233 each, placed at 0, 233 and 466, and one
    // pixel stays free at the bottom.
    const int h = area.height() / int(children.size());
    for (int i = 0; i < int(children.size()); ++i) {
        // A maximised child has to return to its normal state before it can take the geometry
        // given to it.
        children[i]->showNormal();
        children[i]->setGeometry(area.left(), area.top() + i * h, area.width(), h);
    }
}

void TfmMainLadu::Hunnikusse1Click()
{
    MdiArea->cascadeSubWindows();
}

void TfmMainLadu::Sulgekik1Click()
{
    CloseAllChildren();
}

void TfmMainLadu::FillWindowList()
{
    // Shares the name "Aknad1" with CreateMenus, which connects this method to that menu; renaming
    // the row means changing both.
    FillWindowListMenu(*Item(QStringLiteral("Aknad1"))->menu(), *MdiArea);
}

// --- registers of the shared code ---------------------------------------------

namespace
{

// A register list over the base-data transaction in register mode, searched
// at once, shown modally and freed.
void ShowRegister(int readOnly, const std::function<TfmListTransBaas *()> &make)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    // Menu commands that need the company's database do nothing without it.
    if (!dm || !dm->dbFirma.Connected()) return;
    // The factory is handed on and not called here, so no form is created when the test above
    // returns. Callers often pass FReadOnly itself, which arrives as 0 or 1.
    ShowListForm(make, &dm->trBaasAndmed, true, readOnly, true, true);
}

} // namespace

// Gives 1 for read-only and 0 for editable. An administrator or the company's own employee gets 0
// in a writable company. Any other user gets 1 whatever FReadOnly says, and in a read-only company
// everyone does.
int TfmMainLadu::AdminOrOwnReadOnly() const
{
    if (FCompanyRole != kAdminRole && !(dmTolvarMainData && dmTolvarMainData->UserIsOwnEmployee)) return 1;
    return FReadOnly ? 1 : 0;
}

void TfmMainLadu::mnuTodoListClick()
{
    warehouse::ShowTodoList(MdiArea);
}

void TfmMainLadu::Agendid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmAgendidList(nullptr); });
}

void TfmMainLadu::Kaugmgipiirkonnadkmkr1Click()
{
    ShowKaugMyykKmRegList(AdminOrOwnReadOnly());
}

void TfmMainLadu::mnuPerioodideLukustamineClick()
{
    ShowFirPerLukustLadu(this);
}

void TfmMainLadu::mnuPuhastaDokClick()
{
    const QString question
        = QStringLiteral("Kustutame ladokumentide ja kannete mittekehtivad (sh kinnitamata) "
                         "versioonid?\n\nNB! Kustutamine on lõplik, tegevus ei ole tagasi "
                         "pööratav!");
    // Deleted versions cannot be brought back, so any answer other than OK ends the command.
    // ApplyCompanySwitches offers it to administrators only, and only where the company allows
    // cleaning.
    if (ui::messageBox(ui::mtWarning, windowTitle(), question, ui::mbOKCancel, ui::mbCancel) != ui::mrOk)
        return;
    // Created after the question, so the busy cursor covers just the deletion.
    TMyHourGlassSQL wait;
    dmTolvarMainData->CleanDocuments();
}

void TfmMainLadu::Partnerid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmPartneridList(nullptr); });
}

void TfmMainLadu::Pangad1Click()
{
    ShowRegister(FCompanyRole == kAdminRole ? 0 : 1, [] { return new TfmPangad(nullptr); });
}

void TfmMainLadu::Pangakontod1Click()
{
    registers::ShowFirPangaKontod(this, AdminOrOwnReadOnly());
}

void TfmMainLadu::Firmaandmed1Click()
{
    // The company form gets the bank-account command as a callback, so accounts opened from there
    // follow the same read-only rule as those opened from the menu.
    registers::ShowAktiivneFirma(this, [this] { Pangakontod1Click(); });
}

void TfmMainLadu::Omafirmagaseotudpartnerid1Click()
{
    ShowRegister(FReadOnly ? 1 : AdminOrOwnReadOnly(), [] { return new TfmSeotudPartnList(nullptr); });
}

void TfmMainLadu::Kibemaksumrad1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmKMMaaradList(nullptr); });
}

void TfmMainLadu::Tegevusalaklassifikaatorid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmFirTegevusalad(nullptr); });
}

void TfmMainLadu::EMTAKklassifikaatorid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmFirEMTAKID(nullptr); });
}

void TfmMainLadu::Objektiklassifikaatorid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmObjKlList(nullptr); });
}

void TfmMainLadu::LaduProjektidClick()
{
    ShowRegister(FReadOnly, [] { return new TfmProjektidList(nullptr); });
}

void TfmMainLadu::LaduLepingudClick()
{
    ShowRegister(FReadOnly, [] { return new TfmLepingudList(nullptr); });
}

void TfmMainLadu::Partneritegrupid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmPartGrupList(nullptr); });
}

void TfmMainLadu::miKontaktIsikudClick()
{
    // Where contact persons are partners, the partner register keeps them.
    if (dmTolvarMainData && dmTolvarMainData->ContactsArePartners) return;
    ShowRegister(FReadOnly, [] { return new TfmKontaktisikudList(nullptr); });
}

void TfmMainLadu::mnuVolaSeisundidClick()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected() || !dmLaduMainData) return;
    // Does not go through ShowRegister, because the list works in the trLResMk transaction of the
    // warehouse data and not in trBaasAndmed. For the same reason dmLaduMainData must exist as
    // well.
    ShowListForm(
        [] { return new TfmVolaSeisundid(nullptr); }, &dmLaduMainData->trLResMk, true, FReadOnly, true, true);
}

void TfmMainLadu::Seaded1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    // The two uses below take the role in opposite senses: the form's constructor receives !admin,
    // SetSecretParams receives admin.
    const bool admin = FCompanyRole == kAdminRole;
    TfmSetupParams form(this, &dm->dbFirma, !admin);
    // The access phrases of the outside services are the company's keys:
    // only its administrators change them, and nobody sees them.
    form.SetSecretParams({ QLatin1String(eakerp::kAuth), QLatin1String(eakerp::kOperatorAuth),
                             QLatin1String(registers::kAriregPasswordParam) },
        admin);
    // Runs last, since it returns only when the dialog closes, and the secret parameters must be
    // named before the form is seen.
    ui::execModal(&form);
}
