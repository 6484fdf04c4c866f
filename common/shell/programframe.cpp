/*
 * Runs a program's main window: an MDI area, status panels, menus, the open company and the links
 * that other programs send. The constructor builds the window and registers its commands;
 * FinishFrame must follow, as it supplies the two menus. SelectCompany and CloseCompany switch the
 * frame between its company state and its start state, with the real opening and closing done by
 * the functions in m_company. A link that comes in waits in PendingLink until OnAppIdle takes it,
 * which may open the link's company first.
 */
#include "common/shell/programframe.h"

#include "common/shell/helperfun.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/mainwindowparts.h"
#include "common/shell/savecomplist.h"
#include "common/shell/smallwindows.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace
{

const QString kNoCompany = QStringLiteral("firma pole aktiivne");

void RegisterFrameCommands(TCommandRegistry &commands)
{
    commands.RegisterMethod<TProgramFrame>(QStringLiteral("Valifirma1Click"), &TProgramFrame::ChooseCompany);
    commands.RegisterFor<TProgramFrame>(
        QStringLiteral("Vlju1Click"), [](TProgramFrame &frame) { frame.close(); });
    commands.RegisterFor<TProgramFrame>(QStringLiteral("mnuInfoAbout1Click"), [](TProgramFrame &) {
        TAboutBox box(nullptr);
        ui::execModal(&box);
    });
    commands.RegisterFor<TProgramFrame>(
        QStringLiteral("Krvuti1Click"), [](TProgramFrame &frame) { frame.MdiArea->tileSubWindows(); });
    commands.RegisterFor<TProgramFrame>(
        QStringLiteral("Hunnikusse1Click"), [](TProgramFrame &frame) { frame.MdiArea->cascadeSubWindows(); });
    commands.RegisterFor<TProgramFrame>(
        QStringLiteral("Sulgekik1Click"), [](TProgramFrame &frame) { frame.CloseAllMdiChildren(); });
    // The information system's questions and instructions go out through the
    // link messenger, as every window's do.
    commands.RegisterFor<TProgramFrame>(QStringLiteral("Uusldineksimus1Click"), [](TProgramFrame &) {
        if (TMessageSenderKelTs *messenger = TMessageSenderKelTs::Instance())
            messenger->SendKysimusLink(QString(), QString(), QString(), false, QString());
    });
    commands.RegisterFor<TProgramFrame>(QStringLiteral("Uusinstruktsioon1Click"), [](TProgramFrame &) {
        if (TMessageSenderKelTs *messenger = TMessageSenderKelTs::Instance())
            messenger->SendInstruktsioonLink(QString(), QString(), false, QString());
    });
}

// Lets the constructor's initializer list register the frame's commands before Menus is built on
// the registry.
const TCommandRegistry &WithFrameCommands(TCommandRegistry &commands)
{
    RegisterFrameCommands(commands);
    return commands;
}

} // namespace

TProgramFrame::TProgramFrame(TCommandRegistry &commands, const TLook &look, QWidget *owner)
    : QMainWindow(owner)
    , Menus(*this, WithFrameCommands(commands), look.Menus)
    , m_quitQuestion(look.QuitQuestion)
    , m_companyPanel(look.CompanyPanel)
{
    setObjectName(look.ObjectName);

    MdiArea = new TBackgroundMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(bar);
    // A negative StretchPanel picks the last panel: with 4 panels, -1 becomes index 3.
    const int stretch = look.StretchPanel < 0 ? look.StatusPanels - 1 : look.StretchPanel;
    for (int i = 0; i < look.StatusPanels; ++i) {
        auto *panel = new QLabel(bar);
        // The object names count from 1 but the list from 0, so StatusPanels[0] is StatusPanel1.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        bar->addWidget(panel, i == stretch ? 1 : 0);
        StatusPanels << panel;
    }
    if (!StatusPanels.isEmpty()) StatusPanels[0]->setMinimumWidth(look.FirstPanelWidth);

    SetDesktopFontSetting(true);
    SetDesktopFont(this);
    MdiArea->Position = 2;
    MdiArea->LoadBackground();

    Hooks = new TMainWindowHooks(this);
    // The hooks watch the events of the whole application, so the destructor has to take them out
    // again.
    qApp->installEventFilter(Hooks);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { OnActiveFormChange(); });
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { OnActiveFormChange(); });

    // The window answers links from its first moment on.
    Messenger = TMessageSenderKelTs::Instance();
    if (Messenger) {
        // The messenger holds this handler and is not the frame's own, so the handler checks that
        // the window still exists.
        QPointer<TProgramFrame> self(this);
        Messenger->SetReceiveHandler(
            [self](const QString &program, const QString &company, const QString &text) {
                if (self) self->OnLinkReceived(program, company, text);
            });
    }

    // AppTitle stays free of any company: SelectCompany builds the longer title from it and
    // CloseCompany goes back to it.
    AppTitle = ui::applicationTitle();
    if (AppTitle.isEmpty()) AppTitle = look.FallbackTitle;
    setWindowTitle(AppTitle);
}

TProgramFrame::~TProgramFrame()
{
    // The steps run last added first, while the frame's members still exist.
    for (auto undo = m_atDestruction.rbegin(); undo != m_atDestruction.rend(); ++undo)
        (*undo)();
    if (Messenger) Messenger->SetReceiveHandler({});
    qApp->removeEventFilter(Hooks);
}

void TProgramFrame::FinishFrame(
    const TFrameMenu &startMenu, const TFrameMenu &companyMenu, const QString &windowMenu)
{
    // Only the addresses are kept, so both menus must live as long as the frame switches between
    // them.
    m_startMenu = &startMenu;
    m_companyMenu = &companyMenu;
    // The window list is filled anew each time its menu opens; a name that leads to no submenu is
    // passed over.
    if (QAction *windows = Menus.FindItem(windowMenu); windows && windows->menu())
        connect(windows->menu(), &QMenu::aboutToShow, this,
            [this, menu = windows->menu()] { FillWindowListMenu(*menu, *MdiArea); });
    ShowMainMenu(startMenu);
    LoadMainWindowPlacement(this);
}

void TProgramFrame::OnActiveFormChange()
{
    QWidget *active = QApplication::activeModalWidget();
    if (!active) active = QApplication::activeWindow();
    // The print preview is left out and keeps its own font.
    if (active && !IsPrintPreview(active)) SetDesktopFont(active);
}

void TProgramFrame::SetStatusText(int panel, const QString &text)
{
    // The panel counts from 0 and must be one of StatusPanels; the same holds for StatusText.
    StatusPanels[panel]->setText(text);
}

QString TProgramFrame::StatusText(int panel) const
{
    return StatusPanels[panel]->text();
}

void TProgramFrame::ShowMainMenu(const TFrameMenu &menu)
{
    Menus.Show(*menuBar(), menu);
}

// --- the company ----------------------------------------------------------------------

bool TProgramFrame::SelectCompany(const QString &code, bool automatic)
{
    if (!m_company.Open) return false;
    const std::optional<TOpenedCompany> opened = m_company.Open(*this, code, automatic);
    // Nothing in the frame has changed up to here, so a failed or cancelled opening leaves menu,
    // title and panels as they were.
    if (!opened) return false;

    // The frame's own state is filled first, so that Opened and CompanyOpened at the end already
    // find the reader, the role, the title and the messenger's company in place.
    OpenedCompany = *opened;
    Lugeja = opened->Reader;
    CompanyRole = opened->Role;
    SetStatusText(m_companyPanel, opened->Name);
    // Code "01", name "Mets" and title "Pood" give "01-Mets :: Pood".
    const QString title = opened->Code + QLatin1Char('-') + opened->Name + QStringLiteral(" :: ") + AppTitle;
    ui::setApplicationTitle(title);
    setWindowTitle(title);
    if (m_companyMenu) ShowMainMenu(*m_companyMenu);
    if (Messenger) Messenger->SetCompany(opened->Code);
    if (m_company.Opened) m_company.Opened();
    CompanyOpened();
    return true;
}

void TProgramFrame::CloseCompany()
{
    // Runs first, while OpenedCompany, Lugeja and CompanyRole still describe the company.
    CompanyClosing();
    if (m_company.Close) m_company.Close();
    if (Messenger) Messenger->SetCompany(QString());
    Lugeja = 0;
    CompanyRole.clear();
    OpenedCompany = {};
    if (m_startMenu) ShowMainMenu(*m_startMenu);
    SetStatusText(m_companyPanel, kNoCompany);
    setWindowTitle(AppTitle);
    ui::setApplicationTitle(AppTitle);
}

void TProgramFrame::ChooseCompany()
{
    // A child window that refuses to close stops the change, and the present company stays open.
    // If the choice after it fails, the frame remains in its start state.
    if (!CloseAllMdiChildren()) return;
    if (m_company.IsOpen && m_company.IsOpen()) CloseCompany();
    SelectCompany(QString(), false);
}

// --- links ----------------------------------------------------------------------------

void TProgramFrame::OnLinkReceived(
    const QString &senderProgram, const QString &senderCompany, const QString &link)
{
    LinkSenderProgram = senderProgram;
    LinkSenderCompany = senderCompany;
    // There is one slot: a second link that comes before the first is taken replaces it.
    PendingLink = link;
    // The link is acted on once the message that brought it is done.
    QTimer::singleShot(0, this, [this] { OnAppIdle(); });
}

void TProgramFrame::OnAppIdle()
{
    if (!m_company.CommonReady) return;
    try {
        if (!PendingLink.isEmpty()) {
            // A link takes the place of the automatic choice of a single company. The flag is set
            // even when the common database is not ready and the link has to wait for a later
            // call.
            m_companyChoiceTried = true;
            // Waits for the common database, as after the sign-in.
            if (!m_company.CommonReady()) return;
            const QString link = PendingLink;
            // Emptied before anything else happens: the steps below can show a dialog, whose event
            // loop could bring control back here and run the same link twice.
            PendingLink.clear();
            QString program, company, command, params;
            bool hadScheme = false;
            if (!ParseLinkText(link, program, company, command, params, hadScheme)) return;
            if (Messenger && Messenger->Company().isEmpty() && !SelectCompany(company, true)) return;
            // An open company is never changed for a link. With "01" open, a link for " 01 " goes
            // on, while one for "02" is dropped.
            if (!Messenger || Messenger->Company().compare(company.trimmed(), Qt::CaseInsensitive) != 0)
                return;
            QStringList lines;
            LinkTextToParams(params, lines);
            ExecuteLink(command, lines);
            return;
        }
        if (!m_companyChoiceTried && m_company.SingleCompany && m_company.SingleCompany()) {
            // Set before the attempt, so the automatic choice is made once even if it fails.
            m_companyChoiceTried = true;
            SelectCompany(QString(), true);
        }
    } catch (...) {
        // This runs from a timer, and an exception must not escape into Qt's event loop.
        ui::showCurrentException();
    }
}

void TProgramFrame::ExecuteLink(const QString &command, const QStringList &lines)
{
    if (command.isEmpty()) return;
    QString text;
    // Command "ava" with the lines "a=1" and "b=2" shows "TS: Message: ava?a=1" and then "b=2" on
    // its own line.
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    ui::ShowMessage(QStringLiteral("TS: Message: ") + command + QLatin1Char('?') + text);
}

void TProgramFrame::BringAppToFront()
{
    BringToFront(*this);
}

// --- the children -----------------------------------------------------------------------

bool TProgramFrame::CloseAllMdiChildren()
{
    const QList<QMdiSubWindow *> children = MdiArea->subWindowList(QMdiArea::CreationOrder);
    // The newest window closes first; one that refuses does not keep the others from being asked.
    for (int i = int(children.size()) - 1; i >= 0; --i)
        children[i]->close();
    // Closed windows are only marked for deletion. Deleting them now means their forms are gone
    // before ChooseCompany closes the company.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return MdiArea->subWindowList().isEmpty();
}

void TProgramFrame::ShowMdiChild(QWidget *form)
{
    if (!form) return;
    QMdiSubWindow *active = MdiArea->activeSubWindow();
    // Read before the new window is added, as that can change the active one; a child opened over
    // a maximised window is maximised too.
    const bool maximised = active && active->isMaximized();
    // A form shown before already sits in its sub-window, which is used again instead of a second
    // one.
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

void TProgramFrame::closeEvent(QCloseEvent *event)
{
    if (!ui::AskYesNo(m_quitQuestion)) {
        event->ignore();
        return;
    }
    // Saved only once the user has agreed to quit, while the window still has its place on the
    // screen.
    SaveMainWindowPlacement(this);
    event->accept();
}
