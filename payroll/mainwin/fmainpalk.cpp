/*
 * Runs the payroll program's main window: its two menus, its child windows, the open company and
 * the links sent by other programs. Menu tables name handlers as text, and the builder ties each
 * name to a method here or to a command installed by another unit, so commands are installed
 * before the menus are built. Choosing a company opens its data, switches the menu and sets the
 * reader flag that later commands pass on; closing it undoes this. Document windows are reached
 * through registered functions per kind, which lets the window open, find and refresh them without
 * knowing their classes.
 */
#include "payroll/mainwin/fmainpalk.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/filterquery.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/taxregisters.h"
#include "common/dbcore/valifirma.h"
#include "common/infolinks/tsdata.h"
#include "common/registers/banks.h"
#include "common/registers/companyform.h"
#include "common/registers/personcards.h"
#include "common/registers/selectionlists.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/mainwindowparts.h"
#include "common/shell/mdibaas.h"
#include "common/shell/mdilistbaas.h"
#include "common/shell/savecomplist.h"
#include "common/shell/smallwindows.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/mainwin/arvestatudkasud.h"
#include "payroll/mainwin/eraldiskasud.h"
#include "payroll/mainwin/haiguskasud.h"
#include "payroll/mainwin/keskmkasud.h"
#include "payroll/mainwin/kinnipkasud.h"
#include "payroll/mainwin/lopetamiskasud.h"
#include "payroll/mainwin/maksmisekasud.h"
#include "payroll/mainwin/makstudkasud.h"
#include "payroll/mainwin/palgaakkasud.h"
#include "payroll/mainwin/palgaorderkasud.h"
#include "payroll/mainwin/palkmenus.h"
#include "payroll/mainwin/perioodikasud.h"
#include "payroll/mainwin/puhkusekasud.h"
#include "payroll/mainwin/puhkusetasukasud.h"
#include "payroll/mainwin/tooaegkasud.h"
#include "payroll/paydata/palkimport.h"
#include "payroll/paydata/payregisters.h"
#include "payroll/paydata/payregistersfirma.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/periodwin/newperiod.h"
#include "payroll/registers/palkregistrid.h"
#include "payroll/registers/palkregistrilist.h"
#include "payroll/registers/paysettingsdlg.h"
#include "payroll/tooaeg/tooaegandmed.h"
#include "payroll/tooaegaruanded/isikutooaeg.h"
#include "platform/db/dataset.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

// Set by the constructor; the destructor clears it only while it still points to the window being
// destroyed.
TfmMainPalk *fmMainPalk = nullptr;

namespace
{

// Compared with the trimmed role of the open company. The comparison is exact, letter case
// included.
const QString kAdminRole = QStringLiteral("ADMINN");

using TMethod = void (TfmMainPalk::*)();

// Ties the handler names of the menu tables to methods of this class. A name must match its menu
// row exactly, otherwise the item is built disabled. Entries here win over an installed command of
// the same name.
const QHash<QString, TMethod> &Commands()
{
    static const QHash<QString, TMethod> commands = {
        { QStringLiteral("Valifirma1Click"), &TfmMainPalk::Valifirma1Click },
        { QStringLiteral("Vlju1Click"), &TfmMainPalk::Vlju1Click },
        { QStringLiteral("mnuInfoAbout1Click"), &TfmMainPalk::mnuInfoAbout1Click },
        { QStringLiteral("Eelistused1Click"), &TfmMainPalk::Eelistused1Click },
        { QStringLiteral("Firmaandmed1Click"), &TfmMainPalk::Firmaandmed1Click },
        { QStringLiteral("Pangad1Click"), &TfmMainPalk::Pangad1Click },
        { QStringLiteral("Pangakontod1Click"), &TfmMainPalk::Pangakontod1Click },
        { QStringLiteral("Riigiphad1Click"), &TfmMainPalk::Riigiphad1Click },
        { QStringLiteral("Uusldineksimus1Click"), &TfmMainPalk::Uusldineksimus1Click },
        { QStringLiteral("Uusinstruktsioon1Click"), &TfmMainPalk::Uusinstruktsioon1Click },
        { QStringLiteral("Krvuti1Click"), &TfmMainPalk::Krvuti1Click },
        { QStringLiteral("Hunnikusse1Click"), &TfmMainPalk::Hunnikusse1Click },
        { QStringLiteral("Sulgekik1Click"), &TfmMainPalk::Sulgekik1Click },
        { QStringLiteral("mnuImpordiPPerAndmedClick"), &TfmMainPalk::mnuImpordiPPerAndmedClick },
        { QStringLiteral("Seaded1Click"), &TfmMainPalk::Seaded1Click },
        { QStringLiteral("Puhkuseliigid1Click"), &TfmMainPalk::Puhkuseliigid1Click },
        { QStringLiteral("Tlepingupeatumiseliigid1Click"), &TfmMainPalk::Tlepingupeatumiseliigid1Click },
        { QStringLiteral("Ttasuliigid1Click"), &TfmMainPalk::Ttasuliigid1Click },
        { QStringLiteral("Thikud1Click"), &TfmMainPalk::Thikud1Click },
        { QStringLiteral("Tootehikud1Click"), &TfmMainPalk::Tootehikud1Click },
        { QStringLiteral("Palgapaketid1Click"), &TfmMainPalk::Palgapaketid1Click },
        { QStringLiteral("palgakonstandid1Click"), &TfmMainPalk::palgakonstandid1Click },
        { QStringLiteral("Uuspalgaperiood1Click"), &TfmMainPalk::Uuspalgaperiood1Click },
        { QStringLiteral("Kinnitapalgaperiood1Click"), &TfmMainPalk::Kinnitapalgaperiood1Click },
        { QStringLiteral("Vtapalgaperioodikinnitusmaha1Click"),
            &TfmMainPalk::Vtapalgaperioodikinnitusmaha1Click },
        { QStringLiteral("Isikutaegkokku1Click"), &TfmMainPalk::Isikutaegkokku1Click },
    };
    return commands;
}

// A static inside a function is created at its first use, so commands can be installed at any
// moment of the program's start without depending on the order in which units are initialised.
QHash<QString, TfmMainPalk::TCommand> &InstalledCommands()
{
    static QHash<QString, TfmMainPalk::TCommand> commands;
    return commands;
}

// Holds, by document kind, the functions that make a window, tell whether it shows a given
// document and reload it. A kind without an entry simply has no windows.
QHash<int, TPalkDocWindowKind> &DocWindowKinds()
{
    static QHash<int, TPalkDocWindowKind> kinds;
    return kinds;
}

QHash<int, TPalkDocListWindow> &DocListWindows()
{
    static QHash<int, TPalkDocListWindow> windows;
    return windows;
}

// The value of the first "name=value" line of the name read as a number;
// 0 when there is none or it is no number.
int LinkNumber(const QStringList &params, QLatin1String name)
{
    for (const QString &line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first line with the name decides: "I_K_ID = 42" gives 42, and "I_K_ID=abc" gives 0
        // even if a good line follows. A line that starts with "=" has no name and is passed over.
        if (eq > 0 && line.left(eq).trimmed() == name) {
            bool ok = false;
            const int value = line.mid(eq + 1).trimmed().toInt(&ok);
            return ok ? value : 0;
        }
    }
    return 0;
}

} // namespace

TfmMainPalk::TfmMainPalk(QWidget *owner)
    : QMainWindow(owner)
{
    setObjectName(QStringLiteral("fmMainPalk"));
    setWindowTitle(QStringLiteral("Sindor"));
    fmMainPalk = this;

    MdiArea = new TBackgroundMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(bar);
    // Panel numbers count from 0 while the object names count from 1. The second panel stretches,
    // since it shows the company name.
    for (int i = 0; i < 2; ++i) {
        StatusPanel[i] = new QLabel(bar);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        bar->addWidget(StatusPanel[i], i == 1 ? 1 : 0);
    }
    StatusPanel[0]->setMinimumWidth(200);
    SetStatusText(1, QStringLiteral("firma pole aktiivne"));

    SetDesktopFontSetting(true);
    SetDesktopFont(this);
    MdiArea->Position = 2;
    MdiArea->LoadBackground();

    auto *hooks = new TMainWindowHooks(this);
    // A notch moves the previewed page a little, not a page at a time.
    hooks->WheelCase = [](QWidget *control, bool up) { return ScrollPrintPreview(control, up, 50); };
    m_hooks = hooks;
    // The filter sits on the whole application, not just this window, so the destructor has to
    // take it off again.
    qApp->installEventFilter(m_hooks);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { OnActiveFormChange(); });
    connect(MdiArea, &QMdiArea::subWindowActivated, this, &TfmMainPalk::OnActiveFormChange);
    // The preferences compare a typed colour with the one the window shows.
    TfmEelistused::MainWindowColor = [this] { return MdiArea->background().color(); };

    m_messenger = TMessageSenderKelTs::Instance();
    if (m_messenger) {
        // The messenger holds on to this handler, so it looks at the window through a guarded
        // pointer, which turns null once the window is destroyed.
        QPointer<TfmMainPalk> self(this);
        m_messenger->SetReceiveHandler([self](const QString &, const QString &, const QString &text) {
            if (self) self->OnLinkReceived(text);
        });
    }

    // A window made before any title was set keeps its own caption.
    AppTitle = ui::applicationTitle();
    // AppTitle stays the title without a company. Opening a company builds the longer title from
    // it, and closing the company puts it back.
    if (AppTitle.isEmpty()) AppTitle = windowTitle();
    setWindowTitle(AppTitle);

    // These come before the menus because the builder looks each handler up once. A command
    // installed after that would leave its item disabled.
    InstallTooAegKasud();
    InstallKeskmAruandeKasud();
    InstallArvestatudKasud();
    InstallMaksmiseKasud();
    InstallPuhkusteKasud();
    InstallHaiguseKasud();
    InstallPuhkusetasuKasud();
    InstallPalgaAkKasud();
    InstallPerioodiKasud();
    InstallEraldisteKasud();
    InstallKinniPidamisteKasud();
    InstallPalgaOrderKasud();
    InstallLopetamiseKasud();
    InstallMakstudKasud();
    const auto start = PalkStartMenuTable();
    const auto company = PalkCompanyMenuTable();
    BuildMenu(mnAlgMenu, QStringLiteral("mnAlgMenu"), start.data(), start.size());
    BuildMenu(mnFirManu, QStringLiteral("mnFirManu"), company.data(), company.size());
    // The window list is filled when the menu is about to open, so it follows the child windows of
    // that moment. A menu table without this item stops the constructor with an error.
    if (QMenu *windows = Item(QStringLiteral("miAknad"))->menu())
        connect(
            windows, &QMenu::aboutToShow, this, [this, windows] { FillWindowListMenu(*windows, *MdiArea); });
    ShowMenu(mnAlgMenu);

    LoadMainWindowPlacement(this);
}

TfmMainPalk::~TfmMainPalk()
{
    // The handler, the event filter and the colour function are all held outside the window, so
    // each is withdrawn before the window is gone.
    if (m_messenger) m_messenger->SetReceiveHandler({});
    qApp->removeEventFilter(m_hooks);
    TfmEelistused::MainWindowColor = nullptr;
    if (fmMainPalk == this) fmMainPalk = nullptr;
}

// The panel number is 0 or 1 and is not checked here.
void TfmMainPalk::SetStatusText(int panel, const QString &text)
{
    StatusPanel[panel]->setText(text);
}

QString TfmMainPalk::StatusText(int panel) const
{
    return StatusPanel[panel]->text();
}

// Throws for an unknown name instead of returning null, so callers use the result directly.
// Renaming a menu row therefore also means changing the places that ask for it by name.
QAction *TfmMainPalk::Item(const QString &name) const
{
    QAction *item = m_items.value(name);
    if (!item) throw EAppError(QStringLiteral("Menüüs pole käsku '%1'").arg(name));
    return item;
}

// An empty command removes the entry. Menus that are already built do not change, because their
// items hold their own copy of the command.
void TfmMainPalk::InstallCommand(const QString &handler, TCommand command)
{
    if (command)
        InstalledCommands().insert(handler, std::move(command));
    else
        InstalledCommands().remove(handler);
}

// Looks in the same two tables as the menu builder, so it tells whether a handler name would get a
// working command.
bool TfmMainPalk::RunsHandler(const QString &handler)
{
    return Commands().contains(handler) || InstalledCommands().contains(handler);
}

// A second installation for the same kind replaces the first.
void TfmMainPalk::InstallDocWindowKind(TPalkDocKind kind, TPalkDocWindowKind windows)
{
    DocWindowKinds().insert(int(kind), std::move(windows));
}

void TfmMainPalk::InstallDocListWindow(TPalkDocKind kind, TPalkDocListWindow window)
{
    DocListWindows().insert(int(kind), std::move(window));
}

// Turns a flat table into a menu tree in one pass. The rows stand in display order and carry their
// depth, so a row belongs to the nearest submenu above it that is one level higher. Top-level
// items are only collected here; the menu bar gets them when the menu is shown.
void TfmMainPalk::BuildMenu(TPalkMainMenu &menu, const QString &name, const TPalkMenuItem *rows, size_t count)
{
    menu.Name = name;
    QList<QMenu *> parents;
    for (size_t i = 0; i < count; ++i) {
        const TPalkMenuItem &row = rows[i];
        const QString itemName = QString::fromUtf8(row.Name);
        const QString handler = QString::fromUtf8(row.Handler);
        QAction *item = nullptr;
        QMenu *submenu = nullptr;
        // A submenu is handled through its menu action, so naming, hiding and placing work the
        // same way for both sorts of rows.
        if (row.Flags & pmSubmenu) {
            submenu = new QMenu(QString::fromUtf8(row.Caption), this);
            submenu->setObjectName(itemName);
            submenu->setToolTipsVisible(true);
            item = submenu->menuAction();
        } else {
            item = new QAction(QString::fromUtf8(row.Caption), this);
        }
        item->setObjectName(itemName);
        item->setProperty("menuGroup", row.Group);
        if (*row.Hint) item->setToolTip(QString::fromUtf8(row.Hint));
        // A command works when the window runs its handler; the others stay
        // in their place, disabled, so that the menu shows what is to come.
        bool works = !(row.Flags & pmDisabled);
        // A submenu has no command of its own and is disabled only by its flag.
        if (!(row.Flags & pmSubmenu)) {
            TCommand run;
            if (const auto own = Commands().constFind(handler); own != Commands().constEnd())
                run = [method = *own](TfmMainPalk &window) { (window.*method)(); };
            else
                run = InstalledCommands().value(handler);
            works = works && bool(run);
            // The command is copied into the connection. Errors are shown right here, since an
            // exception must not travel through Qt's event handling.
            if (works)
                connect(item, &QAction::triggered, this, [this, run] {
                    try {
                        run(*this);
                    } catch (...) {
                        ui::showCurrentException();
                    }
                });
        }
        // What the item can do at all; the reader flag narrows it further.
        item->setData(works);
        item->setEnabled(works);
        item->setVisible(!(row.Flags & pmHidden));
        m_items.insert(itemName, item);

        // Keeps only the open submenus above this row. For a row at level 2 the list is cut to two
        // entries and the row goes into entry 1; if the row is itself a submenu, it becomes entry
        // 2. A row may thus be at most one level deeper than the submenu before it, or its parent
        // would be null.
        parents.resize(row.Level);
        if (row.Level == 0)
            menu.TopItems << item;
        else
            parents[row.Level - 1]->addAction(item);
        if (submenu) parents << submenu;
    }
}

// Taking an action off the bar does not delete it, so both menus stay whole and can be exchanged
// again and again. Showing the active menu once more is harmless, as its items are removed before
// they are added. The address of the menu is kept, so it must live as long as the window.
void TfmMainPalk::ShowMenu(TPalkMainMenu &menu)
{
    QMenuBar *bar = menuBar();
    if (m_activeMenu)
        for (QAction *top : m_activeMenu->TopItems)
            bar->removeAction(top);
    for (QAction *top : menu.TopItems)
        bar->addAction(top);
    m_activeMenu = &menu;
}

void TfmMainPalk::OnActiveFormChange()
{
    // A modal window is preferred to the active one. A print preview keeps its own font.
    QWidget *active = QApplication::activeModalWidget();
    if (!active) active = QApplication::activeWindow();
    if (active && !IsPrintPreview(active)) SetDesktopFont(active);
}

// --- company ------------------------------------------------------------------------------

bool TfmMainPalk::SelectCompany(const QString &code, bool automatic)
{
    // Needs the main data module. The common database is connected only for the choice if it was
    // not connected already, and then disconnected again. The result tells whether a company is
    // open at the end.
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm) return false;
    bool connectedHere = false;
    if (!dm->dbMainData.Connected()) {
        dm->dbMainData.Connect();
        connectedHere = true;
    }
    {
        // The block destroys the chooser before the common database may be disconnected below.
        TfmValiFirma chooser(this);
        if (chooser.SelectCompany(code, automatic)) {
            TMyHourGlassSQL wait;
            // The reader flag is reduced to 0 or 1 and set before the company is opened. Windows
            // and registers receive it from here as their read-only argument.
            Lugeja = chooser.ResultLugeja != 0 ? 1 : 0;
            CompanyRole = chooser.ResultRoleName.trimmed();
            dm->OpenCompany(chooser.ResultFirKood, dm->UserName, dm->UserPassword, chooser.ResultRoleName, 0);
        }
    }
    if (connectedHere) dm->dbMainData.Disconnect();
    // The connection decides, not the chooser's answer. After a cancelled choice with no company
    // open, the window is left as it was.
    if (!dm->dbFirma.Connected()) return false;

    TMyHourGlassSQL wait;
    const QString companyCode = dm->CompanyCode.trimmed();
    SetStatusText(1, dm->Company.FIR_KOGUNIMI);
    // With code F1 and name Firma the title becomes "F1-Firma :: " followed by the program's own
    // title.
    const QString title
        = companyCode + QLatin1Char('-') + dm->Company.FIR_KOGUNIMI + QStringLiteral(" :: ") + AppTitle;
    ui::setApplicationTitle(title);
    setWindowTitle(title);

    ShowMenu(mnFirManu);
    // The item's data says whether it has a working command at all, so a writer does not get an
    // enabled item that does nothing, and a reader gets both disabled.
    for (const char *name : { "Isikud1", "Tprotsess1" }) {
        QAction *item = Item(QLatin1String(name));
        item->setEnabled(Lugeja == 0 && item->data().toBool());
    }

    // The payroll registers follow the company.
    if (dmTooPalkFirma) OpenPalgaRegistrid(*dmTooPalkFirma);
    // Incoming links are compared with this code, so it is set only once the company is open.
    if (m_messenger) m_messenger->SetCompany(companyCode);
    if (fmEelistused) fmEelistused->LoadSettings();
    Item(QStringLiteral("mnuTeabeSysteem1"))->setVisible(dmTsData && dmTsData->LinksEnabled());

    if (!dm->UsesPayroll)
        ui::ShowMessage(QStringLiteral("HOIATUS:") + QLatin1Char(' ')
            + QStringLiteral("Firma '%s' palgamoodul ei ole sisse lülitatud!")
                  .replace(QLatin1String("%s"), companyCode));

    // Both values belong to one company. They are reset so that neither the scheme nor the period
    // number of the company before is carried over.
    ImportScheme = 0;
    LastImportPeriod = 0;
    dm->Params->GetParamInt(QStringLiteral("PALK_TOOYHIKUTE_IMP_SKEEM"), ImportScheme, 0);
    QAction *import = Item(QStringLiteral("mnuImpordiPPerAndmed"));
    // An unknown scheme has no caption and its item stays hidden: scheme 1 is shown, 0 and 2 are
    // not.
    const QString importCaption = GetImportSchemeCaption(ImportScheme);
    import->setVisible(ImportScheme >= 1 && !importCaption.isEmpty());
    if (import->isVisible()) {
        import->setProperty("Tag", ImportScheme);
        import->setText(importCaption);
    }
    return true;
}

// The caption also decides whether the menu item is visible, so a new scheme needs a caption here
// as well as its import in RunImportScheme.
QString TfmMainPalk::GetImportSchemeCaption(int scheme)
{
    return scheme == 1 ? QStringLiteral("Impordi tehtud tööühikud") : QString();
}

void TfmMainPalk::RunImportScheme(int scheme)
{
    // Only scheme 1, the roster file, has an import.
    if (scheme != 1 || !dmTooPalkFirma) return;
    TdmPalkImport1 import(*dmTooPalkFirma, qApp);
    import.PeriodChooser = [this](TPalkImportPeriood & chosen) { TChosenPeriod period;
    // Offers only unconfirmed periods and starts at the one used last. A number of 0 means that
    // none was used yet for this company, and the list then opens without a starting row.
    const QString id = ChoosePalgaPeriood(
        LastImportPeriod > 0 ? QString::number(LastImportPeriod) : QString(), true, false, &period);
    // A cancelled choice keeps the remembered period and tells the import that there is none.
    if (id.isEmpty()) return false;
    LastImportPeriod = id.toInt();
    chosen = { LastImportPeriod, period.Name, period.Start, period.End };
    return true;
};
import.Import();
}

void TfmMainPalk::Isikutaegkokku1Click()
{
    IsikuTooaegKokku(this);
}

void TfmMainPalk::mnuImpordiPPerAndmedClick()
{
    // The scheme number was put on the item when the company was opened. Without it the property
    // reads as 0, for which nothing is run.
    RunImportScheme(Item(QStringLiteral("mnuImpordiPPerAndmed"))->property("Tag").toInt());
}

// Asks each child window to close, newest first, and returns whether all of them went. A window
// may refuse, for instance to keep unsaved work, so callers that go on to close the company must
// check the result.
bool TfmMainPalk::CloseAllMdiChildren()
{
    const QList<QMdiSubWindow *> children = MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (int i = int(children.size()) - 1; i >= 0; --i)
        children[i]->close();
    // A closed window may be deleted by a posted event. Those events are handled now, so that the
    // count below does not include windows that are already closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return MdiArea->subWindowList().isEmpty();
}

void TfmMainPalk::ShowMdiChild(QWidget *form)
{
    if (!form) return;
    QMdiSubWindow *sub = nullptr;
    // Climbs from the form through its parents. A form that is already in the area is found in its
    // frame and is not wrapped a second time.
    for (QWidget *w = form; w && !sub; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow *>(w);
    if (!sub) sub = MdiArea->addSubWindow(form);
    // Its remembered place first, then sized to its contents within the
    // area and kept inside it, as every window of the program opens.
    if (auto *window = qobject_cast<TfmMDIBaas *>(form)) window->AfterConstruction();
    ui::fitWindow(*sub);
    // The new window takes the state of the one in front: maximised stays
    // maximised, a minimised one is no model.
    QMdiSubWindow *active = MdiArea->activeSubWindow();
    if (active && active != sub && active->isMaximized())
        sub->showMaximized();
    else
        sub->showNormal();
    // A form that was hidden explicitly would stay hidden inside its visible frame, so it is shown
    // as well.
    form->show();
    MdiArea->setActiveSubWindow(sub);
}

// Takes the window back to the state without a company. The modules that work on the company's
// data are told first, while its database is still open, and the database is closed after them.
// The caller makes sure that the main data module exists and that the child windows are gone.
void TfmMainPalk::CloseCompanyState()
{
    if (dmTooPalkFirma) {
        ClosePalgaRegistrid(*dmTooPalkFirma);
        SulgeTooAegAndmed(*dmTooPalkFirma);
        dmTooPalkFirma->CompanyClosing();
    }
    if (dmIsikuKaardid) dmIsikuKaardid->CompanyClosing();
    dmTolvarMainData->CloseCompany();
    if (m_messenger) m_messenger->SetCompany(QString());
    Lugeja = 0;
    CompanyRole.clear();
    ShowMenu(mnAlgMenu);
    SetStatusText(1, QStringLiteral("firma pole aktiivne"));
    setWindowTitle(AppTitle);
    ui::setApplicationTitle(AppTitle);
}

void TfmMainPalk::Valifirma1Click()
{
    // A child window that refuses to close keeps the present company open. Once it is closed, a
    // cancelled choice leaves the program without a company and with the start menu.
    if (!CloseAllMdiChildren()) return;
    if (dmTolvarMainData && dmTolvarMainData->dbFirma.Connected()) CloseCompanyState();
    SelectCompany(QString(), false);
}

// --- links ----------------------------------------------------------------------------------

void TfmMainPalk::OnLinkReceived(const QString &link)
{
    // There is one place for a waiting link, so a second link that arrives before the first has
    // run replaces it.
    PendingLink = link;
    // The link runs once the message that brought it is done.
    QTimer::singleShot(0, this, [this] { OnAppIdle(); });
}

// Runs the waiting link, or else opens the company by itself when the user has just one. The work
// is started by a timer, so errors are shown here and do not leave the function.
void TfmMainPalk::OnAppIdle()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm) return;
    try {
        if (!PendingLink.isEmpty()) {
            // A link also uses up the automatic choice, so that it does not open a company the
            // link may not be meant for.
            m_companyChoiceTried = true;
            // Waits for the common database, as after the sign-in.
            if (!dm->dbMainData.Connected()) return;
            const QString link = PendingLink;
            // Cleared before the link is run, so a link that fails is not tried again, and events
            // handled during the run do not start it twice.
            PendingLink.clear();
            QString program, company, command, params;
            bool hadScheme = false;
            if (!ParseLinkText(link, program, company, command, params, hadScheme)) return;
            // With no company open, the link's own company is opened first without asking. With
            // another one open the link is dropped: F2 is not opened over F1.
            if (m_messenger && m_messenger->Company().isEmpty() && !SelectCompany(company, true)) return;
            if (!m_messenger || m_messenger->Company() != company.trimmed()) return;
            QStringList list;
            LinkTextToParams(params, list);
            ExecuteLink(command, list);
            return;
        }
        // Only when exactly one company is allowed and none is open. The mark is set before the
        // attempt, so a failed or cancelled opening is not repeated.
        if (!m_companyChoiceTried && dm->AllowedCompanyCount == 1 && dm->dbMainData.Connected()
            && !dm->dbFirma.Connected()) {
            m_companyChoiceTried = true;
            SelectCompany(QString(), true);
        }
    } catch (...) {
        ui::showCurrentException();
    }
}

// Finds the document that a link names by number and opens its window. Each known command has a
// row with its parameter, the message for a number not found and the document kind, so another
// link to a document needs a row and a way to find its id.
void TfmMainPalk::ExecuteLink(const QString &command, const QStringList &params)
{
    if (command.isEmpty()) return;
    struct TLinkCommand {
        const char *command, *param, *missing;
        TPalkDocKind kind;
    };
    static const TLinkCommand links[] = {
        { "PALGA_AK", "PALGA_AK_NR", "Ei leia palga arvestuskaarti nr %s", TPalkDocKind::PalgaArvestKaart },
        { "PALGAORDER", "PALGAORDERI_NR", "Ei leia palgaorderit nr %s", TPalkDocKind::PalgaOrder },
        { "ISIKU_KAART", "I_K_ID", "Ei leia isikukaarti nr %s", TPalkDocKind::IsikuKaart },
    };
    for (const TLinkCommand &link : links) {
        if (command != QLatin1String(link.command)) continue;
        const int number = LinkNumber(params, QLatin1String(link.param));
        // A missing, unreadable, zero or negative number ends the link without a message.
        if (number <= 0) return;
        int id = 0, version = 0;
        if (dmOtsijaPalk && dmTooPalkFirma) {
            db::Transaction &t = dmTooPalkFirma->GetTransaction();
            switch (link.kind) {
            case TPalkDocKind::PalgaArvestKaart:
                id = dmOtsijaPalk->FindPalgaAkByNr(number, t, &version);
                break;
            case TPalkDocKind::PalgaOrder:
                id = dmOtsijaPalk->FindPalgaOrderByNr(number, t, &version);
                break;
            case TPalkDocKind::IsikuKaart:
                // Here the number is already the person's id. The version is looked up to learn
                // whether a card exists, and 0 leaves the id at 0 as not found.
                version = dmOtsijaPalk->GetIsikuKaardiVersioon(number, t);
                id = version > 0 ? number : 0;
                break;
            }
        }
        // This is also reached when the finder or the payroll module is absent, since the id then
        // keeps its first value.
        if (id <= 0) {
            ui::ShowMessage(QStringLiteral("Viga:") + QLatin1Char(' ')
                + QString::fromUtf8(link.missing).replace(QLatin1String("%s"), QString::number(number)));
            return;
        }
        OpenDocWindow(link.kind, id, version, false);
        BringAppToFront();
        return;
    }
    // A command that matches no row is shown to the user as it came, with its parameters one to a
    // line.
    QString text;
    for (const QString &line : params)
        text += line + QLatin1Char('\n');
    ui::ShowMessage(QStringLiteral("TS: Message: ") + command + QLatin1Char('?') + text);
}

void TfmMainPalk::BringAppToFront()
{
    BringToFront(*this);
}

// --- openers and refreshes ----------------------------------------------------------------

QWidget *TfmMainPalk::FindDocWindow(TPalkDocKind kind, int id) const
{
    // Asks the child windows in the order they were made whether they hold the document, and
    // returns the first that does. Without the test function for the kind, no window can be
    // recognised.
    const auto found = DocWindowKinds().constFind(int(kind));
    if (found == DocWindowKinds().constEnd() || !found->Holds) return nullptr;
    for (QMdiSubWindow *sub : MdiArea->subWindowList(QMdiArea::CreationOrder))
        if (QWidget *window = sub->widget(); window && found->Holds(*window, id)) return window;
    return nullptr;
}

// Gives one window per document: an open one is brought to the front and read again only on
// request, otherwise a new one is made. The version matters only for a new window. Null comes back
// for id 0 and for a kind that has no maker.
QWidget *TfmMainPalk::OpenDocWindow(TPalkDocKind kind, int id, int version, bool refresh)
{
    if (id == 0) return nullptr;
    const auto found = DocWindowKinds().constFind(int(kind));
    if (found == DocWindowKinds().constEnd() || !found->Make) return nullptr;
    TMyHourGlass wait;
    if (QWidget *open = FindDocWindow(kind, id)) {
        ShowMdiChild(open);
        if (refresh && found->Reload) found->Reload(*open);
        return open;
    }
    QWidget *window = found->Make(id, version);
    ShowMdiChild(window);
    return window;
}

QWidget *TfmMainPalk::OpenIsikuKaart(int personId, int version)
{
    return OpenDocWindow(TPalkDocKind::IsikuKaart, personId, version, false);
}

QWidget *TfmMainPalk::OpenPalgaArvestKaart(int headId, int version, bool refresh)
{
    return OpenDocWindow(TPalkDocKind::PalgaArvestKaart, headId, version, refresh);
}

QWidget *TfmMainPalk::OpenPalgaOrder(int headId, int version)
{
    return OpenDocWindow(TPalkDocKind::PalgaOrder, headId, version, false);
}

QWidget *TfmMainPalk::FindPalgaArvestKaartWindow(int headId) const
{
    return FindDocWindow(TPalkDocKind::PalgaArvestKaart, headId);
}

QWidget *TfmMainPalk::FindPalgaOrderWindow(int headId) const
{
    return FindDocWindow(TPalkDocKind::PalgaOrder, headId);
}

void TfmMainPalk::NotifyDocWindow(TPalkDocKind kind, int id, QObject *caller)
{
    QWidget *window = FindDocWindow(kind, id);
    // The calling window is left out, because it made the change and asked for the others to
    // follow.
    if (!window || window == caller) return;
    // The entry exists for certain here, as a window can only have been found through it.
    const auto found = DocWindowKinds().constFind(int(kind));
    if (found->Reload) found->Reload(*window);
}

void TfmMainPalk::NotifyPalgaArvestKaartWindow(int headId, QObject *caller)
{
    NotifyDocWindow(TPalkDocKind::PalgaArvestKaart, headId, caller);
}

void TfmMainPalk::NotifyPalgaOrderWindow(int headId, QObject *caller)
{
    NotifyDocWindow(TPalkDocKind::PalgaOrder, headId, caller);
}

// Brings the shared list up to date after a document has changed, then tells the document's own
// window. A closed list is left alone, since it reads fresh rows when it is opened.
void TfmMainPalk::RefreshDocList(TPalkDocKind kind, int id, QObject *caller)
{
    // The list dataset every window of the kind shares, and its key.
    db::DataSet *list = nullptr;
    QString key;
    switch (kind) {
    case TPalkDocKind::PalgaArvestKaart:
        if (dmTooPalkFirma) list = &dmTooPalkFirma->quPalgaArvestKaardid;
        key = QStringLiteral("PALGA_AK_HEAD_ID");
        break;
    case TPalkDocKind::PalgaOrder:
        if (dmTooPalkFirma) list = &dmTooPalkFirma->quPalgaOrderid;
        key = QStringLiteral("PALGAORDERI_HEAD_ID");
        break;
    case TPalkDocKind::IsikuKaart:
        if (dmIsikuKaardid) list = &dmIsikuKaardid->quIsikuKaardidMdi;
        key = QStringLiteral("I_K_ID");
        break;
    }
    if (list && list->Active()) {
        TMyHourGlass wait;
        // Tests the current row first, so the list does not search when it already stands on the
        // document.
        const auto current = [&] { return !list->IsEmpty() && list->FieldByName(key)->AsInteger() == id; };
        // Looking a kind up this way adds an empty entry when none was installed. The test below
        // then treats it as a kind without a list window.
        const TPalkDocListWindow &windowOf = DocListWindows()[int(kind)];
        TfmMDIListBaas *window = windowOf ? windowOf() : nullptr;
        if (id != 0 && (current() || list->Locate(key, id))) {
            // The document is among the rows read, so refreshing the dataset is enough and the
            // window's query is not built again.
            list->Refresh();
        } else if (window && window != caller) {
            // The list reads its rows again and stays where the user was.
            list->DisableControls();
            // The controls are switched on again on both ways out; otherwise the grid would stay
            // frozen after a failed query. The error itself goes on to the caller.
            try {
                window->RunQuery();
                // After the new reading the document may have appeared, for example one just
                // created, and the list then moves to it.
                if (id != 0 && !current()) list->Locate(key, id);
            } catch (...) {
                list->EnableControls();
                throw;
            }
            list->EnableControls();
        } else {
            // Its next user opens it again.
            list->Close();
        }
    }
    // An open person card is not told about the change; the other kinds are.
    if (id != 0 && kind != TPalkDocKind::IsikuKaart) NotifyDocWindow(kind, id, caller);
}

void TfmMainPalk::RefreshPalgaArvestKaardid(int headId, QObject *caller)
{
    RefreshDocList(TPalkDocKind::PalgaArvestKaart, headId, caller);
}

void TfmMainPalk::RefreshPalgaOrderid(int headId, QObject *caller)
{
    RefreshDocList(TPalkDocKind::PalgaOrder, headId, caller);
}

void TfmMainPalk::RefreshIsikuKaardid(int personId, QObject *caller)
{
    RefreshDocList(TPalkDocKind::IsikuKaart, personId, caller);
}

// This and the two functions below return false when the date pickers are not there, just as when
// no date is picked.
bool TfmMainPalk::PickDateDbEdit(TDBEdit *edit)
{
    return dmMainData && dmMainData->DatePickers && dmMainData->DatePickers->PickDateForDBEdit(edit);
}

bool TfmMainPalk::PickDateField(db::Field *field)
{
    return dmMainData && dmMainData->DatePickers && dmMainData->DatePickers->PickDateForField(field);
}

bool TfmMainPalk::PickDateControl(QWidget *control)
{
    return dmMainData && dmMainData->DatePickers && dmMainData->DatePickers->PickDateForControl(control);
}

// Lets the user pick a pay period from the module's shared dataset. The two flags are set in the
// module for the time of the list and cleared afterwards, also after an error. Returns the
// period's key, or an empty text when nothing is chosen or the payroll module is absent.
QString TfmMainPalk::ChoosePalgaPeriood(
    const QString &initialKey, bool listUnconfirmed, bool listConfirmed, TChosenPeriod *chosen)
{
    TdmTooPalkFirma *payroll = dmTooPalkFirma;
    if (!payroll) return QString();
    db::DataSet &periods = payroll->quPalgaPerioodid;
    QString caption = QStringLiteral("Palgaperioodid");
    // The caption names the restriction only when there is one: true and false give
    // "Palgaperioodid: kinnitamata", while two equal flags leave "Palgaperioodid".
    if (listUnconfirmed != listConfirmed)
        caption += QStringLiteral(": ")
            + (listUnconfirmed ? QStringLiteral("kinnitamata") : QStringLiteral("kinnitatud"));
    // The filter judges rows as they are read: an open list reads them
    // again under the new flags, and again under none afterwards.
    const auto filter = [&](bool unconfirmed, bool confirmed) {
        payroll->ShowOpenPeriods = unconfirmed;
        payroll->ShowConfirmedPeriods = confirmed;
        if (periods.Active()) periods.Refresh();
    };
    QString result;
    filter(listUnconfirmed, listConfirmed);
    try {
        TfmLihtValikuList list(nullptr, &periods, caption, QStringLiteral("P_PER_ID"),
            QStringLiteral("P_PER_NIMI"), initialKey, !initialKey.isEmpty(),
            QStringLiteral("PALGAPERIOODID_VALIK"));
        if (ui::execModal(&list) == QDialog::Accepted && !list.ResultCode.isEmpty()) {
            result = list.ResultCode;
            // The details are copied while the chosen row is still current. Clearing the filter
            // below reads the rows again and may move the dataset.
            if (chosen && periods.Active() && !periods.IsEmpty()) {
                chosen->Name = periods.FieldByName(QStringLiteral("P_PER_NIMI"))->AsString();
                chosen->Start = periods.FieldByName(QStringLiteral("P_PER_ALGUS"))->AsDate();
                chosen->End = periods.FieldByName(QStringLiteral("P_PER_LOPP"))->AsDate();
                chosen->Confirmed = periods.FieldByName(QStringLiteral("P_PER_LOPETATUD"))->AsInteger() != 0;
            }
        }
    } catch (...) {
        filter(false, false);
        throw;
    }
    filter(false, false);
    // The chosen period stays the current row for the command that asked.
    if (!result.isEmpty() && periods.Active()) periods.Locate(QStringLiteral("P_PER_ID"), result.toInt());
    return result;
}

void TfmMainPalk::Seaded1Click()
{
    if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
    // The second argument is true for each role but the administrator's.
    TdlgPalkSetupParams dialog(this, CompanyRole != kAdminRole);
    ui::execModal(&dialog);
}

namespace
{

// A payroll register list in register mode, searched at once, shown
// modally and freed; read-only for a reader. It works in the transaction of
// its dataset: the company's registers in the company module's, the rule
// set of the common database in its own.
void ShowPalkRegister(int readOnly, db::Query &(*dataSet)(), const std::function<TfmListTransBaas *()> &make)
{
    // The checks stand before the call of dataSet, because the functions passed in use the modules
    // without testing them.
    if (!dmTooPalkFirma || !dmPalgaRegistrid || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected())
        return;
    ShowListForm(make, dataSet().transaction(), true, readOnly, true, true);
}

// Gives the company module as its base class. It must be called only after the module is known to
// exist. The register commands pass plain function pointers, which can capture nothing, so their
// lambdas reach the module through this function.
TdmTooPalk &Registers()
{
    return *dmTooPalkFirma;
}

} // namespace

// Like the register commands below, this passes two functions: one names the dataset whose
// transaction is used, the other makes the list. Neither is called unless a company is open.
void TfmMainPalk::Puhkuseliigid1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return Registers().quPuhkuseLiigid; },
        [] { return new TfmPuhkuseLiigid(nullptr); });
}

void TfmMainPalk::Tlepingupeatumiseliigid1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return Registers().quTLPeatumLiigid; },
        [] { return new TfmTLPeatumLiigid(nullptr); });
}

void TfmMainPalk::Ttasuliigid1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return Registers().quTTLSise; },
        [] { return new TfmTooTasuLiigid(nullptr); });
}

void TfmMainPalk::Thikud1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return Registers().quTooYhikud; },
        [] { return new TfmTooYhikud(nullptr); });
}

void TfmMainPalk::Tootehikud1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return Registers().quTooteYhikud; },
        [] { return new TfmTooteYhikud(nullptr); });
}

// This register and the next one live in the separate register module, which is why
// ShowPalkRegister requires that module too.
void TfmMainPalk::Palgapaketid1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return dmPalgaRegistrid->quPalgaPaketid; },
        [] { return new TfmPalgaPaketid(nullptr); });
}

void TfmMainPalk::palgakonstandid1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return dmPalgaRegistrid->quPalgaKonst; },
        [] { return new TfmPalgaKonstandid(nullptr); });
}

void TfmMainPalk::Uuspalgaperiood1Click()
{
    TdmTooPalkFirma *payroll = dmTooPalkFirma;
    // A reader cannot start a period.
    if (Lugeja || !payroll) return;
    QDate lastStart, lastEnd;
    // The id of the last period is read before the dialog and handed on with the new dates, so the
    // new period is made in relation to that one.
    const int lastId = payroll->GetViimanePeriood(lastStart, lastEnd);
    QDate start, end;
    payroll->ProposeNewPeriod(start, end);
    // The proposed dates go to the dialog, and a cancelled dialog creates nothing.
    if (!AskNewPayPeriod(this, start, end)) return;
    TMyHourGlassSQL wait;
    payroll->UusPalgaPeriood(lastId, start, end);
}

namespace
{

// Confirms or un-confirms a period chosen among those that can take the
// change, after the user's OK.
void ChangePeriodConfirmation(TfmMainPalk &main, bool confirm)
{
    TdmTooPalkFirma *payroll = dmTooPalkFirma;
    if (!payroll) return;
    TfmMainPalk::TChosenPeriod period;
    // Confirming lists only unconfirmed periods and un-confirming only confirmed ones, so the
    // flags are always opposite.
    const QString id = main.ChoosePalgaPeriood(QString(), confirm, !confirm, &period);
    if (id.isEmpty()) return;
    const QString question = confirm ? QStringLiteral("Kinnitame palgaperioodi %1?")
                                     : QStringLiteral("Võtame palgaperioodi %1 kinnitatuse maha?");
    // The period's name was copied during the choice. Any answer but OK leaves the period as it
    // is.
    if (ui::messageBox(ui::mtConfirmation, main.windowTitle(), question.arg(period.Name), ui::mbOKCancel)
        != ui::mrOk)
        return;
    TMyHourGlassSQL wait;
    payroll->KinnitaPeriood(id.toInt(), confirm);
}

} // namespace

void TfmMainPalk::Kinnitapalgaperiood1Click()
{
    ChangePeriodConfirmation(*this, true);
}

void TfmMainPalk::Vtapalgaperioodikinnitusmaha1Click()
{
    ChangePeriodConfirmation(*this, false);
}

// --- commands -------------------------------------------------------------------------------

void TfmMainPalk::Vlju1Click()
{
    // Goes through closeEvent, so the question about ending the work is asked here too.
    close();
}

void TfmMainPalk::closeEvent(QCloseEvent *event)
{
    // The window's place is saved only after a yes; a no keeps the program running and the stored
    // place unchanged.
    if (!ui::AskYesNo(QStringLiteral("Kas soovid töö lõpetada?"))) {
        event->ignore();
        return;
    }
    SaveMainWindowPlacement(this);
    event->accept();
}

void TfmMainPalk::mnuInfoAbout1Click()
{
    TAboutBox box(nullptr);
    ui::execModal(&box);
}

void TfmMainPalk::Eelistused1Click()
{
    if (!fmEelistused || !fmEelistused->Execute()) return;
    if (fmEelistused->BackgroundChanged) {
        // The mark is cleared here, so the next visit to the preferences does not load the
        // background again without a change.
        fmEelistused->BackgroundChanged = false;
        MdiArea->LoadBackground();
    }
    if (fmEelistused->cbUseDesktopFont
        && fmEelistused->cbUseDesktopFont->isChecked() != DesktopFontSetting()) {
        SetDesktopFontSetting(true);
        SetDesktopFont(this);
    }
}

void TfmMainPalk::Firmaandmed1Click()
{
    // The company window gets the bank account command as a function, so it can open the accounts
    // without knowing this window.
    registers::ShowAktiivneFirma(this, [this] { Pangakontod1Click(); });
}

void TfmMainPalk::Pangad1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    ShowListForm([] { return new TfmPangad(nullptr); }, &dm->trBaasAndmed, true, Lugeja, true, true);
}

void TfmMainPalk::Pangakontod1Click()
{
    if (!dmTolvarMainData) return;
    // Whether the accounts can be edited is worked out from the main data and the reader flag
    // together, not from the flag alone.
    registers::ShowFirPangaKontod(this, registers::FirPangaKontodReadOnly(*dmTolvarMainData, Lugeja));
}

void TfmMainPalk::Riigiphad1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm) return;
    TFilterQuery &holidays = dm->TaxRegisters->quRiigiPyhad;
    // The dataset is shared with other users, so it is closed afterwards only if it was closed
    // before. The list is destroyed first, by the end of its block.
    const bool wasOpen = holidays.Active();
    // Only the holidays of the company's regulation country.
    holidays.setFiltered(true);
    {
        TfmLihtValikuList list(nullptr, &holidays, QStringLiteral("Riigipühad"), QStringLiteral("KUUPAEV"),
            QStringLiteral("PYHA_NIMI"), QString(), false, QStringLiteral("RIIGIPYHAD_ARU"));
        ui::execModal(&list);
    }
    if (!wasOpen) holidays.Close();
}

void TfmMainPalk::Uusldineksimus1Click()
{
    if (m_messenger) m_messenger->SendKysimusLink(QString(), QString(), QString(), false, QString());
}

void TfmMainPalk::Uusinstruktsioon1Click()
{
    if (m_messenger) m_messenger->SendInstruktsioonLink(QString(), QString(), false, QString());
}

void TfmMainPalk::Krvuti1Click()
{
    MdiArea->tileSubWindows();
}

void TfmMainPalk::Hunnikusse1Click()
{
    MdiArea->cascadeSubWindows();
}

void TfmMainPalk::Sulgekik1Click()
{
    // The result is not needed here: a window that refuses to close just stays open, and the
    // company does too.
    CloseAllMdiChildren();
}
