#pragma once

#include "common/dbcore/maindata.h"
#include "common/shell/inifiles.h"
#include "tests/support/testsupport.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace db
{
class Database;
}

namespace companytest
{

// A small installation in a folder of its own: the common database
// tolvar.fdb with the users ADMIN (role ADMINN) and RAAMAT (role
// ACCOUNTANT), company databases beside it, and the program folder's
// tolvarini.ini (database names not encoded). The program folder points at
// the installation's folder while the object lives.
class Installation
{
public:
    Installation();
    ~Installation();
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    QString dir() const { return m_dir.path(); }
    QString commonPath() const { return m_common; }
    QString companyPath(const QString &file) const { return m_dir.filePath(file); }

    // A company database made from db/ plus the statements, registered in
    // the common database for ADMIN (ADMINN) and RAAMAT (ACCOUNTANT), its
    // FIRMAD row then changed by the assignments ("KASUTA_LADU = 1, ...").
    // No database is made when file is empty: the row names a missing file.
    void addCompany(const QString &code, const QString &file, const QStringList &schemaSql = {},
        const QString &rowAssignments = QString());

    // Runs one statement on the common database as its owner.
    void commonSql(const QString &sql) const;
    // Runs one statement on a company database as its owner.
    void companySql(const QString &file, const QString &sql) const;
    // The owner's attachments that the two keep open between statements:
    // each new attachment of the multi-process engine loads the database's
    // metadata afresh, which made seeding rows the slow part of many suites.
    // A test that needs a database to itself (or its file replaced) closes
    // them first.
    void closeAttachments() const;
    // The test templates keep a page cache of 50 pages for their few rows;
    // a bench that fills a company to a real size gives it back the
    // engine's own cache, as a company the program makes has. Closes the
    // owner's attachments first.
    void useEngineCache(const QString &file) const;
    // The templates are not written through at each commit; a company the
    // program makes is. A bench whose time lies partly in its commits says
    // which it measures. Closes the owner's attachments first.
    void writeThroughCommits(const QString &file, bool on) const;

    // A main data module signed in to the common database as the user under
    // the role, as sign-in leaves it.
    std::unique_ptr<TdmTolvarMainData> signIn(
        const QString &user = QStringLiteral("ADMIN"), const QString &role = QStringLiteral("ADMINN")) const;

    // The program folder set to the installation's, signed in as ADMIN and the
    // company opened under ADMINN, as the chooser leaves it.
    std::unique_ptr<TdmTolvarMainData> openCompany(const QString &code) const;

private:
    db::Database &attachment(const QString &path) const;
    // One attachment of the owner to the company's file with the parameter
    // given, which the engine keeps in the file.
    void setCompanyFileParam(const QString &file, const QString &name, const QString &value) const;
    void execute(const QString &path, const QString &sql) const;

    testsupport::TempDir m_dir;
    QString m_common;
    mutable std::map<QString, std::unique_ptr<db::Database>> m_attachments;
};

} // namespace companytest
