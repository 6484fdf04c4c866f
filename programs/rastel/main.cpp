#include "common/shell/errortexts.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallErrorTexts();
    app.setApplicationName(QStringLiteral("Rastel"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Rastel"));
    w.setCentralWidget(new QMdiArea(&w));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
