#include "programs/TolvarUpdater/updater.h"

#include "tolvarversion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

// TolvarUpdater <program file name>: puts the program's downloaded new file
// in place and starts the program again. Started by the program itself,
// which then ends.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const auto start = [](const QString &program, const QStringList &arguments, QString &error) {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(QFileInfo(program).absolutePath());
        if (process.startDetached()) return true;
        error = process.errorString();
        return false;
    };
    const auto report = [](const QString &message) {
        std::fprintf(stderr, "TolvarUpdater: %s\n", message.toLocal8Bit().constData());
    };
    return updater::run(QCoreApplication::applicationDirPath(), app.arguments().mid(1), start, report);
}
