#include "common/dbcore/programstart.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "common/dbcore/updatecheck.h"
#include "common/dbcore/versionhistory.h"
#include "common/shell/errortexts.h"
#include "common/shell/mailer.h"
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

TStartedProgram::TStartedProgram() = default;

TStartedProgram::~TStartedProgram()
{
    Modules.reset();
    MainData.reset();
    Main.reset();
}

std::unique_ptr<TStartedProgram> StartProgram(const QString &title, const TAfterSignIn &afterSignIn)
{
    ui::setApplicationTitle(title);
    InstallErrorTexts();
    ui::InstallEstonianTexts(*QCoreApplication::instance());
    ui::KeepMarksWithinTextLines();
    SetVersionHistoryShower(&ShowVersionHistory);
    if (CheckForUpdates(true, true) || ui::QuitRequested()) return nullptr;

    auto program = std::make_unique<TStartedProgram>();
    program->Main = std::make_unique<QMainWindow>();
    program->Main->setWindowTitle(title);
    program->Main->setCentralWidget(new QMdiArea(program->Main.get()));

    program->MainData = std::make_unique<TdmTolvarMainData>();
    dmTolvarMainData = program->MainData.get();
    if (!ExecuteSignIn(*program->MainData, program->Main.get()) || ui::QuitRequested()) return nullptr;
    ui::QuitOnSignals();
    TdmTolvarMainData &dm = *program->MainData;
    if (afterSignIn) program->Modules = afterSignIn(dm);
    program->Main->statusBar()->addWidget(
        new QLabel(dm.UserFirstName + QLatin1Char(' ') + dm.UserLastName, program->Main.get()));
    return program;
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

int RunProgram(int argc, char *argv[], const QString &title, const TAfterSignIn &afterSignIn)
{
    QApplication app(argc, argv);
    // SIGTERM and SIGINT leave the loops below with code 0 (the handler is
    // put back after the database client library took the signals over).
    ui::QuitOnSignals();
    app.setApplicationName(title);
    // Attachment copies that a mail program of an earlier run has long taken.
    RemoveStaleMailFolders(TXdgEmailMailer().AttachmentsKeptSeconds);
    try {
        const auto program = StartProgram(title, afterSignIn);
        if (!program) return 0;
        ShowProgramWindow(*program->Main);
        return app.exec();
    } catch (...) {
        ui::showCurrentException();
        return 1;
    }
}

int RunOwnWindowProgram(int argc, char *argv[], const QString &name, const TOwnWindowStart &start)
{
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
