#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The work of TolvarUpdater: a program of the suite has downloaded its new
// file beside itself as "<name>.upd", checked its digest, made it executable,
// started the updater with its file name and ended. The updater renames the
// new file over the old one and starts the program again with "update_done",
// or with "update_err" when there was nothing ready to put in place.
namespace updater
{

enum ExitCode {
    Updated = 0, // replaced and started with update_done
    NotUpdated = 1, // started with update_err
    Refused = 2, // bad arguments or a target outside the folder: nothing started
    StartFailed = 3, // the program could not be started
};

// Starts a program detached, its arguments as a list; false with a reason.
using StartProgram
    = std::function<bool(const QString &program, const QStringList &arguments, QString &error)>;

// folder: the updater's own folder; arguments: its command line without the
// program. Messages for a log go to report.
int run(const QString &folder, const QStringList &arguments, const StartProgram &start,
    const std::function<void(const QString &)> &report);

} // namespace updater
