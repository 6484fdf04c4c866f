#include "platform/rtl/datetime.h"
#include "programs/tolvar-admin/admin.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    rtl::readLocalZoneOnce();
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    auto print = [](FILE *to) {
        return [to](const QString &line) {
            const QByteArray bytes = line.toUtf8();
            std::fwrite(bytes.constData(), 1, bytes.size(), to);
            if (!line.endsWith(QLatin1Char('\n'))) std::fputc('\n', to);
            std::fflush(to);
        };
    };
    return admin::runCommandLine(args, print(stdout), print(stderr));
}
