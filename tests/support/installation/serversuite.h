#pragma once
// The ground of the suites that check what the test server itself keeps
// (rights, locks, entry numbers, the closed records): a folder of the suite's
// own on the server with a tag that keeps its users apart from another
// suite's, the owner's login, connections, what the server answers to a
// statement, and the clean-up after the suite.
#include "programs/tolvar-admin/admin.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

namespace db
{
class Database;
}

namespace serversuite
{

// The server's owner, who makes the installation and drops it afterwards.
admin::Login sysdba();

// An open connection to `path` ("host/port:file") as the login.
std::unique_ptr<db::Database> connect(const QString &path, const admin::Login &login);

enum class Then { RollBack, Commit };
// What the server answers to the statement: empty when it went through,
// "no_priv" for a missing right, otherwise the text a user reads. The
// statement's transaction is rolled back unless told otherwise, so that
// what it did is gone and only the answer is left.
QString answer(db::Database &d, const QString &sql, Then then = Then::RollBack);

// Random capitals and digits that keep one run's users and databases apart
// from another's on the shared server.
QString newTag(int length = 6);

// The users dropped through the database `path` as its owner; a user
// already gone is no fault. Names are delimited, so that one made exactly
// as given (a quote or lower case in it) goes too.
void dropUsers(const QString &path, const QStringList &users);
// The databases dropped as their owner; one that cannot be reached (never
// made, or dropped already) is left.
void dropDatabases(const QStringList &paths);

// A folder of one suite's databases in the server's data folder,
// `<stem>_<tag>`, with the tag: six random capitals and digits that the
// suite adds to its users' names.
struct ServerFolder {
    QString tag;
    QString dir;
    static ServerFolder make(const QString &stem);
    // "host/port:<dir>/<file>"
    QString path(const QString &file) const;
    // The folder and what the server left in it.
    void remove() const;
    // The databases that `tolvar-admin install` makes from the scripts (the
    // common, update and base databases), put in the folder as copies of
    // the tests' templates: install finds them present and makes the rest.
    // For suites that only work in an installation; running the scripts on
    // the server took it some four seconds of its processor an installation.
    void placeInstallationDatabases() const;
};

// A suite whose tests share one installation made once: Own::make()
// builds it when the server is there; a test skips without a server and
// fails with what went wrong when it could not be made.
template <class Own> class ServerSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!testsupport::TestServer::available()) return;
        try {
            Own::make();
            s_ready = true;
        } catch (const std::exception &e) {
            s_failure = QString::fromUtf8(e.what());
        }
    }

    void SetUp() override
    {
        if (!testsupport::TestServer::available()) GTEST_SKIP() << "no test server";
        ASSERT_TRUE(s_ready) << s_failure.toStdString();
    }

    static inline bool s_ready = false;
    static inline QString s_failure;
};

} // namespace serversuite
