#include "common/dbcore/programstart.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "common/dbcore/updatecheck.h"
#include "common/dbcore/versionhistory.h"
#include "common/shell/errortexts.h"
#include "common/shell/mailer.h"
#include "platform/ui/estoniantexts.h"
#include "platform/ui/quitsignals.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

int RunProgram(int argc, char *argv[], const QString &title, const TAfterSignIn &afterSignIn)
{
    QApplication app(argc, argv);
    // SIGTERM and SIGINT leave the loops below with code 0 (the handler is
    // put back after the database client library took the signals over).
    ui::QuitOnSignals();
    app.setApplicationName(title);
    ui::setApplicationTitle(title);
    InstallErrorTexts();
    ui::InstallEstonianTexts(app);
    // Attachment copies that a mail program of an earlier run has long taken.
    RemoveStaleMailFolders(TXdgEmailMailer().AttachmentsKeptSeconds);
    try {
        SetVersionHistoryShower(&ShowVersionHistory);
        if (CheckForUpdates(true, true) || ui::QuitRequested()) return 0;

        QMainWindow main;
        main.setWindowTitle(title);
        main.setCentralWidget(new QMdiArea(&main));
        main.resize(1024, 700);

        auto *dm = new TdmTolvarMainData(&app);
        dmTolvarMainData = dm;
        if (!ExecuteSignIn(*dm, &main) || ui::QuitRequested()) return 0;
        ui::QuitOnSignals();
        const std::unique_ptr<QObject> modules = afterSignIn ? afterSignIn(*dm) : nullptr;

        main.statusBar()->addWidget(
            new QLabel(dm->UserFirstName + QLatin1Char(' ') + dm->UserLastName, &main));
        main.show();
        return app.exec();
    } catch (...) {
        ui::showCurrentException();
        return 1;
    }
}
