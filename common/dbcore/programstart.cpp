#include "common/dbcore/programstart.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "common/dbcore/updatecheck.h"
#include "common/dbcore/versionhistory.h"
#include "common/shell/errortexts.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/mailer.h"
#include "common/shell/programframe.h"
#include "common/shell/smallwindows.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/estoniantexts.h"
#include "platform/ui/quitsignals.h"
#include "platform/ui/textlines.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>

bool BeginProgramStart(const QString &title)
{
    // Errors of the database layer reach the user in the program's words
    // from the first box on, and Qt's own buttons, choosers and menus too.
    InstallErrorTexts();
    ui::InstallEstonianTexts(*QCoreApplication::instance());
    ui::KeepWindowAcceleratorsOwn(*QCoreApplication::instance());
    ui::KeepMarksWithinTextLines();
    ui::setApplicationTitle(title);
    SetVersionHistoryShower(&ShowVersionHistory);
    // The about box's version line opens the whole history.
    TAboutBox::ShowVersionHistory = [] { ShowVersionHistory(false, QString()); };
    return !CheckForUpdates(true, true) && !ui::QuitRequested();
}

void ShowProgramWindow(QWidget &window)
{
    // A placement the user left un-maximised sized the window.
    const bool ownSize = window.testAttribute(Qt::WA_Resized)
        && !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    if (!ownSize) {
        // Its normal bounds fill the screen as well, for a desktop whose
        // window manager does not maximise.
        const QRect room = ui::windowRoom(window);
        window.move(room.topLeft());
        window.resize(room.size());
        window.showMaximized();
        return;
    }
    ui::fitWindow(window);
    window.show();
}

int RunOwnWindowProgram(int argc, char *argv[], const QString &name, const TOwnWindowStart &start)
{
    rtl::readLocalZoneOnce();
    QApplication app(argc, argv);
    ui::QuitOnSignals();
    app.setApplicationName(name);
    // Attachment copies that a mail program of an earlier run has long taken.
    RemoveStaleMailFolders(TXdgEmailMailer().AttachmentsKeptSeconds);
    try {
        QWidget *window = nullptr;
        // The program's modules go before the application.
        const std::shared_ptr<void> program = start(window);
        if (!program || !window) return 0;
        ShowProgramWindow(*window);
        app.exec();
    } catch (...) {
        ui::showCurrentException();
    }
    return 0;
}

TStartedProgram::TStartedProgram() = default;

TStartedProgram::~TStartedProgram()
{
    // The modules use the main data module and the window.
    Modules.reset();
    Preferences.reset();
    FirstModules.reset();
    MainData.reset();
    Frame.reset();
    Messenger.reset();
    Base.reset();
}

std::unique_ptr<TStartedProgram> StartProgram(const TProgramStartParts &parts)
{
    if (!BeginProgramStart(parts.Title)) return nullptr;

    auto program = std::make_unique<TStartedProgram>();
    if (parts.MakeBase) program->Base = parts.MakeBase();
    if (parts.RegisterCommands) parts.RegisterCommands();
    // The frame answers links from its first moment on.
    program->Messenger = std::make_unique<TMessageSenderKelTs>();
    program->Frame = parts.MakeFrame();
    program->MainData = std::make_unique<TdmTolvarMainData>();
    dmTolvarMainData = program->MainData.get();
    if (!ExecuteSignIn(*program->MainData, program->Frame.get()) || ui::QuitRequested()) {
        if (parts.SignInFailed) parts.SignInFailed();
        return nullptr;
    }

    TdmTolvarMainData &dm = *program->MainData;
    TProgramFrame *frame = program->Frame.get();
    frame->SetStatusText(0, dm.UserFirstName + QLatin1Char(' ') + dm.UserLastName);
    if (parts.MakeFirstModules) program->FirstModules = parts.MakeFirstModules(dm, *frame);
    program->Preferences
        = parts.MakePreferences ? parts.MakePreferences(frame) : std::make_unique<TfmEelistused>(frame);
    program->Preferences->hide();
    if (parts.MakeModules) program->Modules = parts.MakeModules(dm, *frame);
    QTimer::singleShot(0, frame, [frame] { frame->OnAppIdle(); });
    return program;
}

int RunProgram(
    int argc, char *argv[], const QString &name, std::function<std::unique_ptr<TStartedProgram>()> start)
{
    return RunOwnWindowProgram(argc, argv, name, [&start](QWidget *&window) -> std::shared_ptr<void> {
        std::shared_ptr<TStartedProgram> program = start();
        if (program) window = program->Frame.get();
        return program;
    });
}
