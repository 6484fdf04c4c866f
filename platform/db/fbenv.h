#pragma once

#include <QString>

namespace db
{

// The folders of this user's own Firebird client setup (design.md,
// "Database"): the root whose firebird.conf says ServerMode = SuperClassic,
// and beside it the lock folder of the embedded engine. Both lie in the
// user's trusted runtime folder ($XDG_RUNTIME_DIR or /run/user/<uid>), else
// in the temporary folder with the user id in their names, so each user has
// his own and every process of one user picks the same.
struct ClientFolders {
    QString root;
    QString lock;
};
ClientFolders clientFolders();

} // namespace db
