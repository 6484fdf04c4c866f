/*
 * Runs the main window of the fixed-asset program: an MDI area with a status bar and two menus,
 * one for when no company is open and one for an open company. Menu tables name handlers as text,
 * and BuildMenu binds each name to a method here or to a command installed from outside, so
 * installed commands must be in place before the window is constructed. SelectCompany and
 * CloseCompanyState move the window between its two states and keep the title, status bar,
 * messenger and rights in step. Cards, acts and lists are opened through installed makers and
 * hooks, and report changes back so that open windows can be refreshed.
 */
#include "fixedassets/mainwin/fmainpv.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/periodlocks.h"
#include "common/dbcore/valifirma.h"
#include "common/infolinks/tsdata.h"
#include "common/registers/banks.h"
#include "common/registers/companyform.h"
#include "common/registers/periodlocks.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/mainwindowparts.h"
#include "common/shell/savecomplist.h"
#include "common/shell/smallwindows.h"
#include "fixedassets/documents/pohivarakaart.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvaruanded/pvaruanded.h"
#include "fixedassets/pvkaartwin/pvkaartwin.h"
#include "fixedassets/registers/pvregistrid.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

// Set by the window's constructor and cleared by its destructor. Callbacks that can fire at other
// times test it before use.
TfmMainPV *fmMainPV = nullptr;

namespace
{

// Compared exactly, case included, with FCompanyRole, which SelectCompany stores trimmed, so
// padding around the role name does not matter.
const QString kAdminRole = QStringLiteral("ADMINN");

// mnAlgMenu: before a company is open.
const TPvMenuItem kStartMenu[] = {
    { 0, "Ssteem1", "Süsteem", "", pmSubmenu, 0, "" },
    { 1, "Valifirma1", "Vali firma", "Valifirma1Click", 0, 0, "" },
    { 1, "N14", "-", "", 0, 0, "" },
    { 1, "mnuInfoAbout1", "Info", "mnuInfoAboutClick", 0, 0, "" },
    { 1, "Vlju1", "Välju", "Vlju1Click", 0, 0, "" },
};

// mnFirManu: while a company is open.
const TPvMenuItem kCompanyMenu[] = {
    { 0, "MenuItem1", "&Süsteem", "", pmSubmenu, 0, "Süsteemi juhtimised ja seadistused" },
    { 1, "MenuItem2", "Vali &firma", "Valifirma1Click", 0, 0,
        "Vali loetelust firma, mille raamatupidamisega tegeleda" },
    { 1, "N1", "-", "", 0, 0, "" },
    { 1, "Eelistused1", "Eelistused", "Eelistused1Click", 0, 0, "Igasugu seadistused" },
    { 1, "Seaded1", "Seaded", "Seaded1Click", 0, 0, "" },
    { 1, "N2", "-", "", 0, 0, "" },
    { 1, "PhivaradeimportTXTfailist1", "Põhivarade import TXT-failist ", "PhivaradeimportTXTfailist1Click", 0,
        0, "" },
    { 1, "N3", "-", "", 0, 0, "" },
    { 1, "Firmaandmed1", "Oma firma andmed", "Firmaandmed1Click", 0, 0, "" },
    { 1, "Pangad1", "Pangad", "Pangad1Click", pmHidden, 0, "" },
    { 1, "Pangakontod1", "Oma pangakontod", "Pangakontod1Click", pmHidden, 0, "" },
    { 1, "N4", "-", "", 0, 0, "" },
    { 1, "mnuPerioodideLukustamine", "Perioodide lukustamine", "mnuPerioodideLukustamineClick", 0, 0, "" },
    { 1, "N5", "-", "", 0, 0, "" },
    { 1, "mnuInfoAbout2", "Info", "mnuInfoAboutClick", 0, 0, "" },
    { 0, "Dokument1", "&Dokument", "", pmSubmenu | pmDisabled, 1, "" },
    { 0, "Registrid1", "Baasa&ndmed", "", pmSubmenu, 2, "" },
    { 1, "Amordiphimtted1", "Amordi põhimõtted", "Amordiphimtted1Click", 0, 0, "" },
    { 1, "Phivaragrupid1", "Põhivara grupid", "Phivaragrupid1Click", 0, 0, "" },
    { 1, "Phivararessursihikud1", "Põhivara ressursi ühikud", "Phivararessursihikud1Click", 0, 0, "" },
    { 0, "Phivarad1", "Põhivarad", "", pmSubmenu, 2, "" },
    { 1, "Otsi1", "Otsi / ava põhivara kaart", "Otsi1Click", 0, 0, "" },
    { 1, "Otsiavaakt1", "Otsi / ava akt", "Otsiavaakt1Click", 0, 0, "" },
    { 1, "N6", "-", "", 0, 0, "" },
    { 1, "mnuUusPvArveleAkt", "Uue põhivara arvelevõtt", "mnuUusPvArveleAktClick", 0, 0, "" },
    { 1, "N7", "-", "", 0, 0, "" },
    { 1, "Phivararessursikasutused1", "Põhivara ressursi kulu", "Phivararessursikasutused1Click", 0, 0, "" },
    { 1, "N8", "-", "", 0, 0, "" },
    { 1, "mnuArvutaAmort", "Arvuta amortisatsioon", "mnuArvutaAmortClick", 0, 0, "" },
    { 0, "mnuAruanded", "Aruanded", "", pmSubmenu, 4, "" },
    { 1, "Phivaradenimekiri1", "Põhivarade nimekiri", "Phivaradenimekiri1Click", 0, 0, "" },
    { 1, "Phivaradeamortisatsioonperioodil1", "Põhivarade amortisatsioon perioodil",
        "Phivaradeamortisatsioonperioodil1Click", 0, 0, "" },
    { 0, "mnuTeabeSysteem1", "Teabesüsteem", "", pmSubmenu | pmHidden, 4, "" },
    { 1, "Uusldineksimus1", "Uus üldine küsimus", "Uusldineksimus1Click", 0, 0, "" },
    { 1, "Uusinstruktsioon1", "Uus üldine instruktsioon", "Uusinstruktsioon1Click", 0, 0, "" },
    { 0, "miAknad", "Aknad", "", pmSubmenu, 4, "" },
    { 1, "Krvuti1", "Kõrvuti", "Krvuti1Click", 0, 0, "" },
    { 1, "Hunnikusse1", "Hunnikusse", "Hunnikusse1Click", 0, 0, "" },
    { 1, "Sulgekik1", "Sulge kõik", "Sulgekik1Click", 0, 0, "" },
    { 1, "N9", "-", "", 0, 0, "" },
    { 0, "MenuItem3", "&Välju", "Vlju1Click", 0, 5, "" },
};

using TMethod = void (TfmMainPV::*)();

// Handler names from the menu tables mapped to this window's own methods. A table row whose
// handler is neither here nor among the installed commands is shown disabled.
const QHash<QString, TMethod> &OwnCommands()
{
    static const QHash<QString, TMethod> commands = {
        { QStringLiteral("Valifirma1Click"), &TfmMainPV::Valifirma1Click },
        { QStringLiteral("Vlju1Click"), &TfmMainPV::Vlju1Click },
        { QStringLiteral("Eelistused1Click"), &TfmMainPV::Eelistused1Click },
        { QStringLiteral("Seaded1Click"), &TfmMainPV::Seaded1Click },
        { QStringLiteral("Firmaandmed1Click"), &TfmMainPV::Firmaandmed1Click },
        { QStringLiteral("Pangad1Click"), &TfmMainPV::Pangad1Click },
        { QStringLiteral("Pangakontod1Click"), &TfmMainPV::Pangakontod1Click },
        { QStringLiteral("mnuPerioodideLukustamineClick"), &TfmMainPV::mnuPerioodideLukustamineClick },
        { QStringLiteral("mnuInfoAboutClick"), &TfmMainPV::mnuInfoAboutClick },
        { QStringLiteral("Amordiphimtted1Click"), &TfmMainPV::Amordiphimtted1Click },
        { QStringLiteral("Phivaragrupid1Click"), &TfmMainPV::Phivaragrupid1Click },
        { QStringLiteral("Uusldineksimus1Click"), &TfmMainPV::Uusldineksimus1Click },
        { QStringLiteral("Uusinstruktsioon1Click"), &TfmMainPV::Uusinstruktsioon1Click },
        { QStringLiteral("Krvuti1Click"), &TfmMainPV::Krvuti1Click },
        { QStringLiteral("Hunnikusse1Click"), &TfmMainPV::Hunnikusse1Click },
        { QStringLiteral("Sulgekik1Click"), &TfmMainPV::Sulgekik1Click },
        { QStringLiteral("Otsi1Click"), &TfmMainPV::Otsi1Click },
        { QStringLiteral("PhivaradeimportTXTfailist1Click"), &TfmMainPV::PhivaradeimportTXTfailist1Click },
        { QStringLiteral("Phivaradenimekiri1Click"), &TfmMainPV::Phivaradenimekiri1Click },
        { QStringLiteral("Phivaradeamortisatsioonperioodil1Click"),
            &TfmMainPV::Phivaradeamortisatsioonperioodil1Click },
        { QStringLiteral("Phivararessursihikud1Click"), &TfmMainPV::Phivararessursihikud1Click },
        { QStringLiteral("Phivararessursikasutused1Click"), &TfmMainPV::Phivararessursikasutused1Click },
        { QStringLiteral("mnuArvutaAmortClick"), &TfmMainPV::mnuArvutaAmortClick },
    };
    return commands;
}

// The tables below are function-local statics, made at first use, so other modules can fill them
// before any main window exists. They belong to no window and outlive each one.
QHash<QString, TfmMainPV::TCommand> &InstalledCommands()
{
    static QHash<QString, TfmMainPV::TCommand> commands;
    return commands;
}

// Keyed by the act kind; AvaPvAkt accepts only kinds 1 to 4, whatever else is registered.
QHash<int, TfmMainPV::TActWindowMaker> &ActMakers()
{
    static QHash<int, TfmMainPV::TActWindowMaker> makers;
    return makers;
}

TfmMainPV::TCardWindowMaker &CardMaker()
{
    static TfmMainPV::TCardWindowMaker maker;
    return maker;
}

// The hooks start out empty, so callers must test each one before calling it.
TfmMainPV::TListHooks &AssetListHooks()
{
    static TfmMainPV::TListHooks hooks;
    return hooks;
}

TfmMainPV::TListHooks &ActListHooks()
{
    static TfmMainPV::TListHooks hooks;
    return hooks;
}

// Marks the window's own entries of the window list, below its commands.
int intField(db::DataSet &dataSet, const char *name)
{
    // A missing field and a null one both give 0, which AvaPvKaart and AvaPvAkt take as "no such
    // id": a row without PV_KOMP_ID opens the card without picking a component.
    const db::Field *f = dataSet.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

TfmMainPV::TfmMainPV(QWidget *owner)
    : QMainWindow(owner)
{
    setObjectName(QStringLiteral("fmMainPV"));
    // Set first, because the callbacks installed further down reach the window through this
    // pointer.
    fmMainPV = this;

    MdiArea = new TBackgroundMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(bar);
    // The third panel gets stretch 1 and takes the spare width; the first two keep to their
    // contents, the first with a minimum of 200 pixels.
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(bar);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        bar->addWidget(StatusPanel[i], i == 2 ? 1 : 0);
    }
    StatusPanel[0]->setMinimumWidth(200);

    SetDesktopFontSetting(true);
    SetDesktopFont(this);
    MdiArea->Position = 2;
    MdiArea->LoadBackground();

    m_hooks = new TMainWindowHooks(this);
    // The filter sees the events of the whole application, so the destructor has to take it off
    // again.
    qApp->installEventFilter(m_hooks);
    // Two signals are needed: one reports a change of top-level window, the other a change of
    // child inside the MDI area, which leaves the focused top-level window the same.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { OnActiveFormChange(); });
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { OnActiveFormChange(); });
    // The preferences compare a typed colour with the one the window shows.
    TfmEelistused::MainWindowColor = [this] { return MdiArea->background().color(); };

    // Read once, here. The messenger must therefore be made before the window, or links are not
    // received and the link commands do nothing.
    m_messenger = TMessageSenderKelTs::Instance();
    if (m_messenger) {
        QPointer<TfmMainPV> self(this);
        // The messenger keeps this handler, so it holds a guarded pointer, which turns null when
        // the window is destroyed.
        m_messenger->SetReceiveHandler(
            [self](const QString &program, const QString &company, const QString &text) {
                if (self) self->OnLinkReceived(program, company, text);
            });
    }

    // Kept as the bare title: SelectCompany builds each company title from it and
    // CloseCompanyState returns to it, so company names never pile up in the caption.
    FBaseTitle = ui::applicationTitle();
    if (FBaseTitle.isEmpty()) FBaseTitle = QStringLiteral("Tolvar Põhivara");
    setWindowTitle(FBaseTitle);

    // The asset card, the asset list and the import live below this window:
    // what they ask of it goes through the services given them here.
    InstallCardWindow(&pvkaartwin::LooPvKaart);
    // In the order of the hook fields: is the list open, run it again, refresh one row.
    InstallAssetListHooks({ &pvkaartwin::PohiVaradListAvatud, &pvkaartwin::UuendaPohiVaradList,
        &pvkaartwin::UuendaPohiVaraRida });
    // These services capture the window itself, so they may be called only while it lives.
    pvkaartwin::Paigalda({
        .AvaAkt = [this](int headId, int kind, int rowId) { AvaPvAkt(headId, kind, rowId); },
        .UusAkt = [this](int kind, TdmPohiVaraKaart *card) { UusAkt(kind, card); },
        .AvaKaart = [this](db::DataSet &row) { AvaPvKaartDataSetist(row); },
        .UusSoetus =
            [this] {
                // Goes through the menu item rather than straight to UusAkt, so a new acquisition
                // obeys the item's enabled state and shares its error handling. Item throws on an
                // unknown name, which is why the item must be in the company menu's table.
                QAction *item = Item(QStringLiteral("mnuUusPvArveleAkt"));
                if (item->isEnabled()) item->trigger();
            },
        .Ala = [this]() -> QMdiArea * { return MdiArea; },
    });
    ::PvMuudetud = [](int pvId, bool deleted) {
        if (fmMainPV) fmMainPV->PvMuudetud(pvId, deleted);
    };
    ::PvAktMuudetud = [](int headId, int kind, bool deleted, int pvId) {
        if (fmMainPV) fmMainPV->AktMuudetud(headId, kind, deleted, pvId);
    };

    // Both menus are built once and kept; later only the top-level entries on the menu bar are
    // swapped. Handlers are looked up now, so a command installed after this point stays disabled.
    BuildMenu(mnAlgMenu, kStartMenu, std::size(kStartMenu));
    BuildMenu(mnFirManu, kCompanyMenu, std::size(kCompanyMenu));
    if (QMenu *windows = Item(QStringLiteral("miAknad"))->menu())
        connect(windows, &QMenu::aboutToShow, this, &TfmMainPV::FillWindowList);
    ShowMenu(mnAlgMenu);

    LoadMainWindowPlacement(this);
}

TfmMainPV::~TfmMainPV()
{
    ::PvMuudetud = nullptr;
    ::PvAktMuudetud = nullptr;
    // The messenger may outlive the window, so its handler is taken away here.
    if (m_messenger) m_messenger->SetReceiveHandler({});
    qApp->removeEventFilter(m_hooks);
    TfmEelistused::MainWindowColor = nullptr;
    // Clears the global only if it still points at this window, so that destroying an older window
    // does not disconnect a newer one.
    if (fmMainPV == this) fmMainPV = nullptr;
}

// Gives the window that has just become active the desktop font. A modal dialog comes before the
// active window, and the print preview is left with its own font.
void TfmMainPV::OnActiveFormChange()
{
    QWidget *active = QApplication::activeModalWidget();
    if (!active) active = QApplication::activeWindow();
    if (active && !active->inherits("QPrintPreviewDialog")) SetDesktopFont(active);
}

// The panel index must be 0 to 2 and is not checked. Panel 1 shows the company name, or that no
// company is active.
void TfmMainPV::SetStatusText(int panel, const QString &text)
{
    StatusPanel[panel]->setText(text);
}

QString TfmMainPV::StatusText(int panel) const
{
    return StatusPanel[panel]->text();
}

// Throws on an unknown name instead of returning null, so callers may use the result directly.
// Both menus share the one lookup table, so item names must differ between them too; a repeated
// name would hide the earlier item.
QAction *TfmMainPV::Item(const QString &name) const
{
    QAction *item = m_items.value(name);
    if (!item) throw EAppError(QStringLiteral("Menüüs pole käsku '%1'").arg(name));
    return item;
}

// An empty command removes the entry. Installing under an existing name replaces the earlier
// command, but a menu already built keeps the copy it was given.
void TfmMainPV::InstallCommand(const QString &handler, TCommand command)
{
    if (command)
        InstalledCommands().insert(handler, std::move(command));
    else
        InstalledCommands().remove(handler);
}

bool TfmMainPV::RunsHandler(const QString &handler)
{
    return OwnCommands().contains(handler) || InstalledCommands().contains(handler);
}

void TfmMainPV::InstallActWindow(int kind, TActWindowMaker maker)
{
    if (maker)
        ActMakers().insert(kind, std::move(maker));
    else
        ActMakers().remove(kind);
}

void TfmMainPV::InstallCardWindow(TCardWindowMaker maker)
{
    CardMaker() = std::move(maker);
}

void TfmMainPV::InstallAssetListHooks(TListHooks hooks)
{
    AssetListHooks() = std::move(hooks);
}

void TfmMainPV::InstallActListHooks(TListHooks hooks)
{
    ActListHooks() = std::move(hooks);
}

// Turns a flat table into a menu tree. Top-level entries go into the given list, for ShowMenu to
// put on the bar, and deeper ones into the submenu above them.
void TfmMainPV::BuildMenu(QList<QAction *> &menu, const TPvMenuItem *rows, size_t count)
{
    // The chain of open submenus, one for each level above the current row.
    QList<QMenu *> parents;
    for (size_t i = 0; i < count; ++i) {
        const TPvMenuItem &row = rows[i];
        const QString name = QString::fromUtf8(row.Name);
        const QString handler = QString::fromUtf8(row.Handler);
        const QString caption = QString::fromUtf8(row.Caption);
        QAction *item = nullptr;
        QMenu *submenu = nullptr;
        if (row.Flags & pmSubmenu) {
            submenu = new QMenu(caption, this);
            submenu->setObjectName(name);
            submenu->setToolTipsVisible(true);
            item = submenu->menuAction();
        } else {
            const bool separator = caption == QLatin1String("-");
            item = new QAction(separator ? QString() : caption, this);
            item->setSeparator(separator);
        }
        item->setObjectName(name);
        item->setProperty("menuGroup", row.Group);
        if (*row.Hint) {
            item->setToolTip(QString::fromUtf8(row.Hint));
            item->setStatusTip(QString::fromUtf8(row.Hint));
        }
        // A command works when someone runs its handler; the others stay in
        // their place, disabled, so that the menu shows what is to come.
        bool works = !(row.Flags & pmDisabled);
        if (!handler.isEmpty()) {
            TCommand run;
            // The window's own method wins over an installed command of the same name.
            if (const auto own = OwnCommands().constFind(handler); own != OwnCommands().constEnd())
                run = [method = *own](TfmMainPV &window) { (window.*method)(); };
            else
                run = InstalledCommands().value(handler);
            works = works && bool(run);
            // The action keeps its own copy of the command, so a later InstallCommand does not
            // change it.
            if (works)
                connect(item, &QAction::triggered, this, [this, run] {
                    // Errors end here as a message, because an exception must not pass through
                    // Qt's signal and event handling.
                    try {
                        run(*this);
                    } catch (...) {
                        ui::showCurrentException();
                    }
                });
        }
        // Remembers whether the command can work at all; SetEnabled reads this back.
        item->setData(works);
        item->setEnabled(works);
        item->setVisible(!(row.Flags & pmHidden));
        m_items.insert(name, item);

        // Cuts the chain back to the row's level. In the start menu, "Ssteem1" at level 0 empties
        // it and then adds its submenu; "Valifirma1" at level 1 keeps that one entry and goes into
        // parents[0]. A row at level 1 must therefore come after a submenu at level 0, or its
        // parent would be null.
        parents.resize(row.Level);
        if (row.Level == 0)
            menu << item;
        else
            parents[row.Level - 1]->addAction(item);
        if (submenu) parents << submenu;
    }
}

// Takes the old top-level entries off the bar without deleting them, so each menu can come back
// later. The address of the list is kept, so it must be a list that lives as long as the window,
// such as mnAlgMenu or mnFirManu.
void TfmMainPV::ShowMenu(const QList<QAction *> &menu)
{
    QMenuBar *bar = menuBar();
    if (m_activeMenu)
        for (QAction *top : *m_activeMenu)
            bar->removeAction(top);
    for (QAction *top : menu)
        bar->addAction(top);
    m_activeMenu = &menu;
}

void TfmMainPV::SetEnabled(const char *name, bool enabled)
{
    QAction *item = Item(QLatin1String(name));
    // Rights can only narrow what is possible: an item with no working handler stays disabled even
    // when enabled is true.
    item->setEnabled(enabled && item->data().toBool());
}

// Closes the children from newest to oldest and tells whether all of them went. A child that
// refuses to close stays, and the result is then false.
bool TfmMainPV::CloseAllMdiChildren()
{
    const QList<QMdiSubWindow *> children = MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (int i = int(children.size()) - 1; i >= 0; --i)
        children[i]->close();
    // Closed children are deleted through deferred events. They are delivered at once, so that the
    // check below does not count windows already closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return MdiArea->subWindowList().isEmpty();
}

// Wraps a new form in a subwindow, which deletes it on closing; a form that already has one is
// only brought forward. Callers must not keep the form's pointer past its closing.
void TfmMainPV::ShowMdiChild(QWidget *form)
{
    if (!form) return;
    QMdiSubWindow *active = MdiArea->activeSubWindow();
    // Read before the new child is added, since adding may change the active one. The child then
    // opens maximised if the one before it was.
    const bool maximised = active && active->isMaximized();
    QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    if (!sub) {
        sub = MdiArea->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (maximised)
        sub->showMaximized();
    else
        sub->showNormal();
    MdiArea->setActiveSubWindow(sub);
}

// Lets the user choose a company, or takes it by code, then opens it and switches the window to
// it. Call it with no company open: success is judged by whether dbFirma is connected afterwards,
// not by the chooser's answer.
bool TfmMainPV::SelectCompany(const QString &code, bool autoChoose)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm) return false;
    // The common database is disconnected at the end only if it was connected here; a connection
    // the caller already had is left alone.
    bool connectedHere = false;
    if (!dm->dbMainData.Connected()) {
        dm->dbMainData.Connect();
        connectedHere = true;
    }
    QString role;
    int reader = 0;
    {
        TfmValiFirma chooser(this);
        if (chooser.SelectCompany(code, autoChoose)) {
            TMyHourGlassSQL wait;
            reader = chooser.ResultLugeja;
            role = chooser.ResultRoleName.trimmed();
            dm->OpenCompany(chooser.ResultFirKood, dm->UserName, dm->UserPassword, chooser.ResultRoleName, 0);
        }
    }
    if (connectedHere) dm->dbMainData.Disconnect();
    // A cancelled choice ends here, with the start menu still showing.
    if (!dm->dbFirma.Connected()) return false;

    Lugeja = reader;
    FCompanyRole = role;
    SetStatusText(1, dm->Company.FIR_KOGUNIMI);
    // Code "12" and name "Firma" give "12-Firma :: Tolvar Põhivara" when that is the base title.
    const QString title = dm->CompanyCode.trimmed() + QLatin1Char('-') + dm->Company.FIR_KOGUNIMI
        + QStringLiteral(" :: ") + FBaseTitle;
    ui::setApplicationTitle(title);
    setWindowTitle(title);
    ShowMenu(mnFirManu);
    // A reader, with Lugeja other than 0, loses period locking and the whole asset menu. Set on
    // each opening, because the same user may have other rights in the next company.
    SetEnabled("mnuPerioodideLukustamine", Lugeja == 0);
    SetEnabled("Phivarad1", Lugeja == 0);
    // The trimmed code is what OnAppIdle later compares with the company named in a link.
    if (m_messenger) m_messenger->SetCompany(dm->CompanyCode.trimmed());
    if (fmEelistused) fmEelistused->LoadSettings();
    Item(QStringLiteral("mnuTeabeSysteem1"))->setVisible(dmTsData && dmTsData->LinksEnabled());
    return true;
}

// Undoes what SelectCompany set. The rights go back to 0 and an empty role, so nothing carries
// over to the next company. Needs the main data module to exist.
void TfmMainPV::CloseCompanyState()
{
    dmTolvarMainData->CloseCompany();
    if (m_messenger) m_messenger->SetCompany(QString());
    Lugeja = 0;
    FCompanyRole.clear();
    ShowMenu(mnAlgMenu);
    SetStatusText(1, QStringLiteral("firma pole aktiivne"));
    setWindowTitle(FBaseTitle);
    ui::setApplicationTitle(FBaseTitle);
}

void TfmMainPV::Valifirma1Click()
{
    // A child that refuses to close stops the change, and the current company stays open.
    if (!CloseAllMdiChildren()) return;
    CloseCompanyState();
    // The old company is already closed, so cancelling here leaves the program without one.
    SelectCompany(QString(), false);
}

void TfmMainPV::OnLinkReceived(
    const QString &senderProgram, const QString &senderCompany, const QString &link)
{
    FLinkSenderProgram = senderProgram;
    FLinkSenderCompany = senderCompany;
    // Only the newest link is kept; one that arrives before the last was handled replaces it.
    FPendingLink = link;
    // The link is acted on once the message that brought it is done.
    QTimer::singleShot(0, this, [this] { OnAppIdle(); });
}

// Acts on a waiting link, or else opens the only company a user may use. It runs from single-shot
// timers, at start and after each link, not continuously.
void TfmMainPV::OnAppIdle()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm) return;
    try {
        if (!FPendingLink.isEmpty()) {
            // A link settles the choice of company, so the automatic opening below no longer
            // applies.
            m_companyChoiceDone = true;
            // Waits for the common database, as after the sign-in.
            if (!dm->dbMainData.Connected()) return;
            const QString link = FPendingLink;
            // Cleared before the link is acted on, because the company chooser can run its own
            // event loop and a nested call must not handle the same link twice.
            FPendingLink.clear();
            QString program, company, command, params;
            bool hadScheme = false;
            if (!ParseLinkText(link, program, company, command, params, hadScheme)) return;
            // With no company open, the one named in the link is opened first.
            if (m_messenger && m_messenger->Company().isEmpty() && !SelectCompany(company, true)) return;
            // A link for another company is dropped rather than switching away from the open one.
            // With "AB" open, "ab " passes and "CD" does not.
            if (!m_messenger || m_messenger->Company().compare(company.trimmed(), Qt::CaseInsensitive) != 0)
                return;
            QStringList lines;
            LinkTextToParams(params, lines);
            ExecuteLink(command.toUpper(), lines);
            return;
        }
        // Done at most once, so a user who later closes the company or cancels the choice is not
        // sent back into it.
        if (!m_companyChoiceDone && dm->AllowedCompanyCount == 1 && dm->dbMainData.Connected()
            && !dm->dbFirma.Connected()) {
            m_companyChoiceDone = true;
            SelectCompany(QString(), true);
        }
    } catch (...) {
        ui::showCurrentException();
    }
}

void TfmMainPV::ExecuteLink(const QString &command, const QStringList &lines)
{
    if (command.isEmpty()) return;
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    ui::ShowMessage(QStringLiteral("TS: Message: ") + command + QLatin1Char('?') + text);
}

// --- services -------------------------------------------------------------------------

QWidget *TfmMainPV::FindChildWindow(const char *property, int value) const
{
    for (QMdiSubWindow *sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        QWidget *w = sub->widget();
        // The isValid test matters because a window without the property would read as 0 and match
        // a search for 0.
        if (w && w->property(property).isValid() && w->property(property).toInt() == value) return w;
    }
    return nullptr;
}

QWidget *TfmMainPV::LeiaPvKaart(int pvId) const
{
    return FindChildWindow("pvId", pvId);
}

void TfmMainPV::AvaPvKaart(int pvId, int pvKompId)
{
    // A reader does not get asset cards, and id 0 means the row named no asset.
    if (Lugeja != 0 || pvId == 0) return;
    QWidget *card = LeiaPvKaart(pvId);
    if (!card) {
        if (!CardMaker()) return;
        card = CardMaker()(pvId, Lugeja != 0);
        if (!card) return;
        // This mark lets LeiaPvKaart find the card next time, so an asset has one window and is
        // brought forward instead of opened twice.
        card->setProperty("pvId", pvId);
    }
    // Called by name, so the window's class need not be known here. The card must declare
    // ShowComponent(int) as a slot or invokable method, otherwise the call has no effect.
    if (pvKompId != 0) QMetaObject::invokeMethod(card, "ShowComponent", Q_ARG(int, pvKompId));
    ShowMdiChild(card);
}

void TfmMainPV::AvaPvKaartDataSetist(db::DataSet &dataSet)
{
    AvaPvKaart(intField(dataSet, "PV_ID"), intField(dataSet, "PV_KOMP_ID"));
}

QWidget *TfmMainPV::LeiaPvAkt(int headId) const
{
    return FindChildWindow("pvAktHeadId", headId);
}

void TfmMainPV::AvaPvAkt(int headId, int kind, int rowId)
{
    if (headId == 0) return;
    // An open act is found by its head id alone; the kind matters only when a new window has to be
    // made.
    QWidget *act = LeiaPvAkt(headId);
    if (!act) {
        const auto maker = ActMakers().constFind(kind);
        if (kind < 1 || kind > 4 || maker == ActMakers().constEnd()) return;
        // A reader sees the act; what it holds is not the reader's to change.
        act = (*maker)(headId, kind, Lugeja != 0);
        if (!act) return;
        act->setProperty("pvAktHeadId", headId);
    }
    if (rowId != 0) QMetaObject::invokeMethod(act, "ShowActRow", Q_ARG(int, rowId));
    ShowMdiChild(act);
}

void TfmMainPV::AvaPvAktDataSetist(db::DataSet &dataSet)
{
    AvaPvAkt(intField(dataSet, "PV_AKT_HEAD_ID"), intField(dataSet, "PV_AKTI_LIIK"),
        intField(dataSet, "PV_AKT_READ_ID"));
}

void TfmMainPV::UuendaPvList()
{
    const TListHooks &list = AssetListHooks();
    if (list.IsOpen && list.IsOpen() && list.Rerun) list.Rerun();
}

void TfmMainPV::UuendaAktiList()
{
    const TListHooks &list = ActListHooks();
    if (list.IsOpen && list.IsOpen() && list.Rerun) list.Rerun();
}

void TfmMainPV::PvMuudetud(int pvId, bool deleted)
{
    // One changed row is refreshed in place where possible. The whole list runs again after a
    // deletion or when the row refresh reports false.
    const TListHooks &list = AssetListHooks();
    if (ImportKaimas || pvId == 0 || !list.IsOpen || !list.IsOpen()) return;
    if (!deleted && list.RefreshRow && list.RefreshRow(pvId)) return;
    UuendaPvList();
}

void TfmMainPV::AktMuudetud(int headId, int kind, bool deletedOrRestored, int pvId)
{
    Q_UNUSED(kind);
    // During an import the lists stay as they are; the import command runs them again when it
    // ends.
    if (ImportKaimas || headId == 0) return;
    const TListHooks &list = ActListHooks();
    if (list.IsOpen && list.IsOpen()) {
        // A deleted or restored act changes which rows belong in the list, so refreshing a single
        // row is not enough.
        if (deletedOrRestored || !list.RefreshRow || !list.RefreshRow(headId)) UuendaAktiList();
    }
    if (pvId != 0) {
        // The asset's card, if open, reloads first, then its row in the asset list. The asset
        // itself still exists, hence false for deleted, even when the act was deleted.
        if (QWidget *card = LeiaPvKaart(pvId))
            QMetaObject::invokeMethod(card, "ReloadAfterAct", Q_ARG(int, headId), Q_ARG(int, kind));
        PvMuudetud(pvId, false);
    }
}

bool TfmMainPV::PickDateControl(QWidget *edit)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    return dm && edit && dm->DatePickers->PickDateForControl(edit);
}

// --- commands ---------------------------------------------------------------------------

void TfmMainPV::Vlju1Click()
{
    // Goes through closeEvent, so the menu command asks the same question as the window's close
    // button.
    close();
}

void TfmMainPV::closeEvent(QCloseEvent *event)
{
    // Anything but Yes keeps the program running, and the window placement is saved only on a
    // confirmed exit.
    if (ui::messageBox(ui::mtConfirmation, QStringLiteral("Kinnita"),
            QStringLiteral("Kas soovid töö lõpetada?"), ui::mbYesNo)
        != ui::mrYes) {
        event->ignore();
        return;
    }
    SaveMainWindowPlacement(this);
    event->accept();
}

void TfmMainPV::Eelistused1Click()
{
    if (!fmEelistused || !fmEelistused->Execute()) return;
    // The flag is reset once used, so the background is not loaded again the next time the
    // preferences are accepted.
    if (fmEelistused->BackgroundChanged) {
        fmEelistused->BackgroundChanged = false;
        MdiArea->LoadBackground();
    }
    if (fmEelistused->cbUseDesktopFont
        && fmEelistused->cbUseDesktopFont->isChecked() != DesktopFontSetting()) {
        SetDesktopFontSetting(true);
        SetDesktopFont(this);
    }
}

void TfmMainPV::Seaded1Click()
{
    // The server keeps the same rule: only the administrator writes them.
    pvregisters::ShowPvSetupParams(this, FCompanyRole != kAdminRole || Lugeja != 0);
}

void TfmMainPV::Firmaandmed1Click()
{
    // The company form reaches the bank accounts through the same command as the hidden menu item,
    // so the rule on who may change them holds there too.
    registers::ShowAktiivneFirma(this, [this] { Pangakontod1Click(); });
}

void TfmMainPV::Pangad1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    ShowListForm([] { return new TfmPangad(nullptr); }, &dm->trBaasAndmed, true, Lugeja, true, true);
}

void TfmMainPV::Pangakontod1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    // The administrator or the user's own-employee mark lets the company's reader flag decide;
    // everyone else gets 1, read-only. An administrator with Lugeja 0 passes 0, another user
    // without the mark passes 1.
    const bool mayChange = FCompanyRole == kAdminRole || (dm && dm->UserIsOwnEmployee);
    registers::ShowFirPangaKontod(this, mayChange ? Lugeja : 1);
}

void TfmMainPV::mnuPerioodideLukustamineClick()
{
    // Repeats the rule SelectCompany applies to the menu item, for calls that do not come from the
    // menu.
    if (Lugeja != 0) return;
    TfmFirPerLukust form(this);
    ui::execModal(&form);
}

void TfmMainPV::mnuInfoAboutClick()
{
    TAboutBox box(nullptr);
    ui::execModal(&box);
}

void TfmMainPV::Amordiphimtted1Click()
{
    pvregisters::ShowAmordiPohimList(Lugeja);
}

void TfmMainPV::Phivaragrupid1Click()
{
    pvregisters::ShowPohivaraGrupid(Lugeja);
}

void TfmMainPV::Uusldineksimus1Click()
{
    if (m_messenger) m_messenger->SendKysimusLink(QString(), QString(), QString(), false, QString());
}

void TfmMainPV::Uusinstruktsioon1Click()
{
    if (m_messenger) m_messenger->SendInstruktsioonLink(QString(), QString(), false, QString());
}

void TfmMainPV::Krvuti1Click()
{
    MdiArea->tileSubWindows();
}

void TfmMainPV::Hunnikusse1Click()
{
    MdiArea->cascadeSubWindows();
}

void TfmMainPV::Sulgekik1Click()
{
    // The result is ignored on purpose of the command: a child that refuses to close simply stays,
    // and the company remains open.
    CloseAllMdiChildren();
}

void TfmMainPV::Otsi1Click()
{
    pvkaartwin::AvaPohiVaradList();
}

void TfmMainPV::PhivaradeimportTXTfailist1Click()
{
    // The lists follow once, at the end, rather than after every act.
    ImportKaimas = true;
    bool created = false;
    try {
        created = pvkaartwin::ImpordiPohivarad(this);
    } catch (...) {
        // The flag must fall on failure too, or every later change would be ignored by the lists.
        // The error goes on to the menu action, which shows it.
        ImportKaimas = false;
        throw;
    }
    ImportKaimas = false;
    // An import that created nothing leaves the lists as they were.
    if (created) {
        TMyHourGlass wait;
        UuendaPvList();
        UuendaAktiList();
    }
}

void TfmMainPV::FillWindowList()
{
    // Runs each time the menu is about to show, so the entries match the children open at that
    // moment.
    FillWindowListMenu(*Item(QStringLiteral("miAknad"))->menu(), *MdiArea);
}

// --- the reports and the resource windows ------------------------------------------------

namespace
{
// Gives the report windows their way back to the main window: showing a child, opening a card from
// a row, picking a date. The callbacks hold a reference, so a host must not be used after the main
// window is gone.
pvaruanded::TPvAruHost aruHost(TfmMainPV &main)
{
    pvaruanded::TPvAruHost host;
    host.ShowMdiChild = [&main](QWidget *window) { main.ShowMdiChild(window); };
    host.AvaPvKaart = [&main](db::DataSet &row) { main.AvaPvKaartDataSetist(row); };
    host.PickDate = [&main](QWidget *edit) { return main.PickDateControl(edit); };
    return host;
}
} // namespace

void TfmMainPV::Phivaradenimekiri1Click()
{
    pvaruanded::ShowPvKompList(aruHost(*this));
}

void TfmMainPV::Phivaradeamortisatsioonperioodil1Click()
{
    pvaruanded::ShowPvAmortPer(aruHost(*this));
}

void TfmMainPV::Phivararessursihikud1Click()
{
    // Takes only the reader flag and no host, unlike the other commands of this group.
    pvaruanded::ShowPvResursiYhikud(Lugeja);
}

void TfmMainPV::Phivararessursikasutused1Click()
{
    pvaruanded::ShowPvResursiKasutused(aruHost(*this));
}
