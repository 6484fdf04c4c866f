/*
 * Helpers for suites on a shared test server: logins, connections, a statement's answer and the
 * clean-up. The drop functions connect as the owner and swallow database errors, so a half-built
 * suite can still be cleaned up. dropUsers needs a database that still exists, so it goes before
 * dropDatabases on the same path.
 */
#include "tests/support/installation/serversuite.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QUuid>

namespace serversuite
{

using testsupport::TestServer;

admin::Login sysdba()
{
    return admin::Login { QStringLiteral("SYSDBA"), TestServer::sysdbaPassword(), QString() };
}

std::unique_ptr<db::Database> connect(const QString &path, const admin::Login &login)
{
    auto d = std::make_unique<db::Database>();
    admin::setupConnection(*d, path, login);
    d->Connect();
    return d;
}

QString answer(db::Database &d, const QString &sql, Then then)
{
    try {
        db::Transaction t(&d);
        db::TransactionScope scope(t);
        db::SqlStatement s(&t);
        s.ParamCheck = false; // PSQL variables are no parameters
        s.setSQL(sql);
        s.ExecQuery();
        s.Close();
        // The commit is inside the try as well, so an error the server raises only at commit also
        // becomes the answer.
        if (then == Then::Commit)
            scope.commit();
        else
            scope.rollback();
    } catch (const db::DbError &e) {
        return e.gdsCode() == db::gds::no_priv ? QStringLiteral("no_priv") : e.userText();
    }
    return QString();
}

QString newTag(int length)
{
    // Id128 gives 32 hex digits without braces or dashes, so the tag holds only 0-9 and A-F:
    // 3f9a1c... becomes 3F9A1C.
    return QUuid::createUuid().toString(QUuid::Id128).left(length).toUpper();
}

void dropUsers(const QString &path, const QStringList &users)
{
    try {
        auto d = connect(path, sysdba());
        for (const QString &user : users) {
            // Each user has a try of its own, so one failed drop does not keep the rest.
            try {
                QString name = user;
                name.replace(QLatin1Char('"'), QLatin1String("\"\""));
                testsupport::executeSql(*d, QStringLiteral("DROP USER \"%1\"").arg(name));
            } catch (const db::DbError &) {
            }
        }
        d->Disconnect();
    } catch (const db::DbError &) {
    }
}

void dropDatabases(const QStringList &paths)
{
    for (const QString &path : paths) {
        try {
            connect(path, sysdba())->DropDatabase();
        } catch (const db::DbError &) {
        }
    }
}

ServerFolder ServerFolder::make(const QString &stem)
{
    ServerFolder f;
    f.tag = newTag();
    f.dir = TestServer::dataDir() + QLatin1Char('/') + stem + QLatin1Char('_') + f.tag;
    QDir().mkpath(f.dir);
    return f;
}

QString ServerFolder::path(const QString &file) const
{
    return TestServer::address() + QLatin1Char(':') + dir + QLatin1Char('/') + file;
}

void ServerFolder::remove() const
{
    // A ServerFolder not filled by make has an empty dir, which QDir takes as the working
    // directory; without the check that would be deleted.
    if (!dir.isEmpty()) QDir(dir).removeRecursively();
}

void ServerFolder::placeInstallationDatabases() const
{
    testsupport::createServerSchemaDatabase(
        admin::DatabaseKind::Common, path(admin::commonFileName()), sysdba());
    testsupport::createServerSchemaDatabase(
        admin::DatabaseKind::Updates, path(admin::updatesFileName()), sysdba());
    testsupport::createServerSchemaDatabase(
        admin::DatabaseKind::Company, path(admin::baseFileName()), sysdba());
}

} // namespace serversuite
