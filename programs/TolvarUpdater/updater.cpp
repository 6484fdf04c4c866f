#include "programs/TolvarUpdater/updater.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace updater
{

namespace
{

const QString DoneSwitch = QStringLiteral("update_done");
const QString ErrSwitch = QStringLiteral("update_err");
const QString DownloadSuffix = QStringLiteral(".upd");

// A plain file name: no folder part, nothing that climbs out.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QChar(0));
}

// The file itself lies in the folder: a link that leads elsewhere does not.
bool staysInFolder(const QString &path, const QString &folder)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return true;
    const QString real = info.canonicalFilePath();
    return !real.isEmpty() && QFileInfo(real).absolutePath() == folder;
}

} // namespace

int run(const QString &folderPath, const QStringList &arguments, const StartProgram &start,
    const std::function<void(const QString &)> &report)
{
    if (arguments.size() != 1) {
        report(QStringLiteral("Kasutus: TolvarUpdater <programmi failinimi>"));
        return Refused;
    }
    const QString name = arguments.first().trimmed();
    const QString folder = QFileInfo(folderPath).canonicalFilePath();
    if (folder.isEmpty() || !isPlainName(name)) {
        report(QStringLiteral("Programm '%1' ei asu uuendaja kataloogis, uuendust ei tehtud").arg(name));
        return Refused;
    }
    const QString target = folder + QLatin1Char('/') + name;
    const QString staged = target + DownloadSuffix;
    if (!staysInFolder(target, folder) || !staysInFolder(staged, folder)) {
        report(QStringLiteral("Programm '%1' ei asu uuendaja kataloogis, uuendust ei tehtud").arg(name));
        return Refused;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isFile()) {
        report(QStringLiteral("'%1' ei ole programmifail, uuendust ei tehtud").arg(target));
        return Refused;
    }

    // The program made the new file executable only after its digest
    // matched; a file that is not executable was never checked. Renaming
    // over a program that is still ending is safe: it keeps its old file
    // until it exits.
    bool updated = false;
    const QFileInfo stagedInfo(staged);
    if (!stagedInfo.exists()) {
        report(QStringLiteral("Uut versiooni '%1' ei leitud").arg(staged));
    } else if (stagedInfo.isSymLink() || !stagedInfo.isFile() || !stagedInfo.isExecutable()) {
        report(QStringLiteral("'%1' ei ole kontrollitud programmifail, uuendust ei tehtud").arg(staged));
    } else {
        std::error_code error;
        std::filesystem::rename(
            QFile::encodeName(staged).toStdString(), QFile::encodeName(target).toStdString(), error);
        if (error)
            report(QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(error.message())));
        else
            updated = true;
    }

    if (!QFileInfo(target).isExecutable()) {
        report(QStringLiteral("Programmi '%1' ei saa käivitada").arg(target));
        return StartFailed;
    }
    QString error;
    if (!start(target, QStringList { updated ? DoneSwitch : ErrSwitch }, error)) {
        report(QStringLiteral("Viga programmi käivitamisel (%1)").arg(error));
        return StartFailed;
    }
    return updated ? Updated : NotUpdated;
}

} // namespace updater
