/*
 * Finds the user's runtime folder and gives its path, or an empty string when no candidate passes
 * the checks. TrustedRuntimeFolder resolves the path and reads the facts of the folder and its
 * ancestors; IsTrustedRuntimeFolder then decides from those facts alone, without touching the
 * disk. XDG_RUNTIME_DIR is tried before the folder under /run/user.
 */
#include "platform/rtl/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl
{

namespace
{

bool closedToOthers(uint mode)
{
    // Only write access counts: 0755 passes, 0775 does not.
    return (mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

bool IsTrustedRuntimeFolder(const FolderFacts &folder, const QList<FolderFacts> &ancestors, uint user)
{
    if (!folder.exists || folder.isSymLink || !folder.isDir || folder.owner != user
        || !closedToOthers(folder.mode))
        return false;
    if (ancestors.isEmpty()) return false;
    for (const FolderFacts &a : ancestors) {
        if (!a.exists || a.isSymLink || !a.isDir) return false;
        if (a.owner != user && a.owner != 0) return false;
        // With the sticky bit, other users cannot rename or remove entries they do not own, so
        // 1777 passes where 0777 fails.
        if (!closedToOthers(a.mode) && (a.mode & S_ISVTX) == 0) return false;
    }
    return true;
}

FolderFacts ReadFolderFacts(const QString &path)
{
    FolderFacts f;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return f;
    f.exists = true;
    f.isSymLink = S_ISLNK(st.st_mode);
    f.isDir = S_ISDIR(st.st_mode);
    f.owner = uint(st.st_uid);
    // The mask keeps the sticky bit, which the ancestor check needs, beside the permissions.
    f.mode = uint(st.st_mode & 07777);
    return f;
}

QString TrustedRuntimeFolder(const QString &path, uint user)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return QString();
    const QString clean = QDir::cleanPath(path);
    const QFileInfo info(clean);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".")) return QString();
    char resolved[PATH_MAX];
    // Only the parent is resolved, and it must exist. The last name stays as given, so that a
    // symbolic link there is still seen as one and refused.
    if (!::realpath(QFile::encodeName(info.path()).constData(), resolved)) return QString();
    const QString parent = QFile::decodeName(resolved);
    const QString folder = parent == QLatin1String("/") ? parent + name : parent + QLatin1Char('/') + name;

    QList<FolderFacts> ancestors;
    for (QString p = parent;;) {
        ancestors << ReadFolderFacts(p);
        if (p == QLatin1String("/")) break;
        p = QFileInfo(p).path();
    }
    return IsTrustedRuntimeFolder(ReadFolderFacts(folder), ancestors, user) ? folder : QString();
}

QString TrustedRuntimeFolder(const QString &path)
{
    return TrustedRuntimeFolder(path, uint(::geteuid()));
}

QString UserRuntimeFolder()
{
    const QString fromEnvironment = TrustedRuntimeFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return TrustedRuntimeFolder(QStringLiteral("/run/user/%1").arg(uint(::geteuid())));
}

} // namespace rtl
