#include "common/dbcore/programstart.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "common/dbcore/updatecheck.h"
#include "common/dbcore/versionhistory.h"
#include "common/shell/errortexts.h"
#include "common/shell/mailer.h"
#include "common/shell/smallwindows.h"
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
