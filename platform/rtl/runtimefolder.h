#pragma once

#include <QList>
#include <QString>

namespace rtl
{

// A user's private runtime folder ($XDG_RUNTIME_DIR) holds what the programs
// load and trust without asking: the Firebird root whose libraries the
// database client loads, the lock folder of the embedded engine, the sockets
// of the program links. A folder that another user can swap must never be
// taken for it (a program run as root with another user's XDG_RUNTIME_DIR
// would load that user's libraries), so the folder is checked first.

// What the check needs to know of one folder on the path.
struct FolderFacts {
    bool exists = false;
    bool isDir = false; // a folder, not a link to one
    bool isSymLink = false;
    uint owner = 0;
    uint mode = 0; // permission bits with the sticky bit
};

// The decision: the folder is a folder (not a link) of `user` that nobody else
// may write to, and every folder above it up to "/" belongs to `user` or to
// root and is closed to other writers, or is sticky as /tmp is (where nobody
// can rename or remove another user's entry). `ancestors` run from the parent
// up to "/".
bool IsTrustedRuntimeFolder(const FolderFacts &folder, const QList<FolderFacts> &ancestors, uint user);

// The facts of one path, read without following a link at its end.
FolderFacts ReadFolderFacts(const QString &path);

// The check on the file system: the absolute path with the folders above it
// resolved (links there followed) when the folder may be trusted by `user`,
// else an empty text. Callers use the path returned, never the one given, so
// that a link above the folder cannot be turned elsewhere after the check.
QString TrustedRuntimeFolder(const QString &path, uint user);
// ... by the effective user of the process.
QString TrustedRuntimeFolder(const QString &path);

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is trusted,
// else /run/user/<uid> when that is (so that a process started without the
// variable, by su or cron, still agrees with the desktop's programs on where
// shared state lives); empty when neither is.
QString UserRuntimeFolder();

} // namespace rtl
