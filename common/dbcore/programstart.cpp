#include "common/dbcore/programstart.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "common/dbcore/updatecheck.h"
#include "common/shell/errortexts.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

int RunProgram(int argc, char *argv[], const QString &title)
{
    QApplication app(argc, argv);
    app.setApplicationName(title);
    ui::setApplicationTitle(title);
    InstallErrorTexts();
    try {
        if (CheckForUpdates(true, true))
            return 0;

        QMainWindow main;
        main.setWindowTitle(title);
        main.setCentralWidget(new QMdiArea(&main));
        main.resize(1024, 700);

        auto *dm = new TdmTolvarMainData(&app);
        dmTolvarMainData = dm;
        if (!ExecuteSignIn(*dm, &main))
            return 0;

        main.statusBar()->addWidget(new QLabel(dm->UserName.trimmed(), &main));
        main.show();
        return app.exec();
    } catch (...) {
        ui::showCurrentException();
        return 1;
    }
}
