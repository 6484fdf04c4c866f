// The other end of the link tests.
//
//   links_peer receive <link folder> <allowed program> [company]
//       announces itself, prints "READY" and then one line for every link it
//       receives: LINK <tab> sender program <tab> sender company <tab> text.
//       Ends when its standard input closes.
//   links_peer send <link folder> <allowed program> <program> <company> <text> <all 0|1>
//       sends one link and prints "RESULT <result> <receivers reached>".
//   links_peer send-on-input <the arguments of send>
//       announces itself, prints "READY", and sends when a line comes on its
//       standard input.
//   links_peer busy <link folder> <allowed program> [company]
//       announces itself, prints "READY" and then never takes a link: it
//       waits in a blocking read of its standard input, as a program busy
//       with something else, and ends when the input closes.
//   links_peer   (no arguments, as a messenger starts a missing program)
//       takes the link folder, the allowed program and an output file from
//       TOLVAR_LINKS_PEER_DIR, TOLVAR_LINKS_PEER_ALLOW and
//       TOLVAR_LINKS_PEER_OUT, receives one link, writes its line there and
//       ends.
//
// Every mode ends by itself after a while, so a failed test leaves nothing
// running. TOLVAR_LINKS_PEER_REPLY_MS, when set, is the peer's reply timeout
// as a sender.

#include "common/shell/linkmessenger.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace
{

QString linkLine(const QString &program, const QString &company, const QString &text)
{
    return QStringLiteral("LINK\t%1\t%2\t%3\n").arg(program, company, text);
}

void print(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(2); });

    if (args.isEmpty()) {
        TMessageSenderKelTs::SetLinkFolder(qEnvironmentVariable("TOLVAR_LINKS_PEER_DIR"));
        TMessageSenderKelTs::AllowProgram(qEnvironmentVariable("TOLVAR_LINKS_PEER_ALLOW"));
        const QString out = qEnvironmentVariable("TOLVAR_LINKS_PEER_OUT");
        TMessageSenderKelTs messenger;
        messenger.SetReceiveHandler(
            [out](const QString &program, const QString &company, const QString &text) {
                QFile file(out);
                if (file.open(QIODevice::Append)) file.write(linkLine(program, company, text).toUtf8());
                // Leave time for the answer to reach the sender.
                QTimer::singleShot(500, qApp, &QCoreApplication::quit);
            });
        return app.exec();
    }

    QString mode = args.value(0);
    TMessageSenderKelTs::SetLinkFolder(args.value(1));
    TMessageSenderKelTs::AllowProgram(args.value(2));
    if (qEnvironmentVariableIsSet("TOLVAR_LINKS_PEER_REPLY_MS"))
        TMessageSenderKelTs::SetReplyTimeout(qEnvironmentVariableIntValue("TOLVAR_LINKS_PEER_REPLY_MS"));
    TMessageSenderKelTs messenger;

    if (mode == QLatin1String("receive")) {
        messenger.SetCompany(args.value(3));
        messenger.SetReceiveHandler([](const QString &program, const QString &company, const QString &text) {
            print(linkLine(program, company, text));
        });
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
            char buffer[256];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                input.setEnabled(false);
                QCoreApplication::quit();
            }
        });
        print(messenger.IsRegistered() ? QStringLiteral("READY\n") : QStringLiteral("NOT REGISTERED\n"));
        return app.exec();
    }

    if (mode == QLatin1String("busy")) {
        messenger.SetCompany(args.value(3));
        print(messenger.IsRegistered() ? QStringLiteral("READY\n") : QStringLiteral("NOT REGISTERED\n"));
        alarm(30); // the event loop never runs, so neither does its timer
        char buffer[256];
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) { }
        return 0;
    }

    if (mode == QLatin1String("send-on-input")) {
        print(QStringLiteral("READY\n"));
        alarm(30);
        char c = 0;
        if (::read(STDIN_FILENO, &c, 1) <= 0) return 1;
        alarm(0);
        mode = QStringLiteral("send");
    }

    if (mode == QLatin1String("send")) {
        const int result = messenger.SendLink(
            args.value(3), args.value(4), args.value(5), false, args.value(6) == QLatin1String("1"));
        print(QStringLiteral("RESULT %1 %2\n").arg(result).arg(messenger.DeliveryCount()));
        return 0;
    }
    return 1;
}
