/*
 * Builds a throwaway set of databases in one folder and runs SQL on them as the owner. Statements
 * go through execute, which asks attachment for a connection kept per path in m_attachments;
 * closeAttachments empties that map, and with it ends every reference got from attachment. The
 * constructor makes the common database first, since addCompany registers its companies there.
 * signIn and openCompany leave the owner's connections alone and hand out a data module connected
 * on its own.
 */
#include "tests/support/installation/installation.h"

#include "common/shell/inifiles.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QFile>

namespace companytest
{

namespace
{

const admin::Login Owner;

} // namespace

db::Database &Installation::attachment(const QString &path) const
{
    // The slot is filled only once Connect has returned: when it throws, the slot stays null and
    // the next call for the path tries again. The reference returned holds until the path is
    // erased or the map cleared.
    std::unique_ptr<db::Database> &database = m_attachments[path];
    if (!database) {
        auto attachment = std::make_unique<db::Database>();
        admin::setupConnection(*attachment, path, Owner);
        attachment->Connect();
        database = std::move(attachment);
    }
    return *database;
}

// One statement in a transaction of its own; ":" is no parameter, so PSQL
// bodies pass as they are.
void Installation::execute(const QString &path, const QString &sql) const
{
    db::Transaction t(&attachment(path));
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.ParamCheck = false;
    s.setSQL(sql);
    s.ExecQuery();
    s.Close();
    scope.commit();
}

void Installation::closeAttachments() const
{
    m_attachments.clear();
}

void Installation::setCompanyFileParam(const QString &file, const QString &name, const QString &value) const
{
    closeAttachments();
    db::Database database;
    admin::setupConnection(database, companyPath(file), Owner);
    database.setParam(name, value);
    database.Connect();
    database.Disconnect();
}

void Installation::useEngineCache(const QString &file) const
{
    setCompanyFileParam(file, QStringLiteral("set_page_buffers"), QStringLiteral("0"));
}

void Installation::writeThroughCommits(const QString &file, bool on) const
{
    setCompanyFileParam(file, QStringLiteral("force_write"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

// m_common is built from m_dir, so m_dir has to stay declared before it.
Installation::Installation()
    : m_common(m_dir.filePath(QStringLiteral("tolvar.fdb")))
{
    testsupport::createSchemaDatabase(admin::DatabaseKind::Common, m_common, Owner);
    for (const char *name : { "ADMIN", "RAAMAT" }) {
        admin::User user;
        user.code = user.sysName = QString::fromLatin1(name);
        user.firstName = QStringLiteral("Eesnimi");
        user.lastName = QString::fromLatin1(name);
        admin::addUser(attachment(m_common), user);
    }
    admin::grantRoles(attachment(m_common), QStringLiteral("ADMIN"), { QStringLiteral("ADMINN") });
    admin::grantRoles(attachment(m_common), QStringLiteral("RAAMAT"), { QStringLiteral("ACCOUNTANT") });
    commonSql(QStringLiteral(
        "INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI, KPLAAN_LIIK_R) VALUES ('EE', 'Eesti', 0)"));
    commonSql(QStringLiteral(
        "INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI, KPLAAN_LIIK_R) VALUES ('RIIK', 'Riik', 1)"));

    // The program folder is set before the ini name is asked for, so that the file lands in this
    // installation's folder.
    SetExeDir(m_dir.path());
    QFile ini(GetIniFileName());
    if (ini.open(QIODevice::WriteOnly)) ini.write("[Main]\nEncodedDbNames=0\n");
}

Installation::~Installation()
{
    // The connections end here, before the member m_dir, whose folder holds the database files, is
    // destroyed.
    closeAttachments();
    SetExeDir(QString());
}

void Installation::addCompany(
    const QString &code, const QString &file, const QStringList &schemaSql, const QString &rowAssignments)
{
    const QString fileName = file.isEmpty() ? code + QStringLiteral("_missing.fdb") : file;
    if (!file.isEmpty()) {
        // A connection still held to an earlier database of this name is dropped before the file
        // is made anew.
        m_attachments.erase(companyPath(file));
        testsupport::createSchemaDatabase(admin::DatabaseKind::Company, companyPath(file), Owner);
        for (const QString &sql : schemaSql)
            companySql(file, sql);
        db::Database &database = attachment(companyPath(file));
        admin::grantRoles(database, QStringLiteral("ADMIN"), { QStringLiteral("ADMINN") });
        admin::grantRoles(database, QStringLiteral("RAAMAT"), { QStringLiteral("ACCOUNTANT") });
    }
    const admin::Company company { code, QStringLiteral("Firma ") + code, QStringLiteral("OÜ"), fileName,
        QStringLiteral("EE") };
    admin::registerCompany(
        attachment(m_common), company, QStringLiteral("ADMIN"), QStringLiteral("ADMINN"), false);
    admin::registerCompany(
        attachment(m_common), company, QStringLiteral("RAAMAT"), QStringLiteral("ACCOUNTANT"), false);
    // Comes after the registering, which makes the row. With code F1 and "KASUTA_LADU = 1" the
    // statement ends in SET KASUTA_LADU = 1 WHERE FIR_KOOD = 'F1'.
    if (!rowAssignments.isEmpty())
        commonSql(QStringLiteral("UPDATE FIRMAD SET %1 WHERE FIR_KOOD = '%2'").arg(rowAssignments, code));
}

void Installation::commonSql(const QString &sql) const
{
    execute(m_common, sql);
}

void Installation::companySql(const QString &file, const QString &sql) const
{
    execute(companyPath(file), sql);
}

std::unique_ptr<TdmTolvarMainData> Installation::signIn(const QString &user, const QString &role) const
{
    auto dm = std::make_unique<TdmTolvarMainData>();
    dm->dbMainData.DatabaseName = m_common;
    dm->dbMainData.Params = QStringList { QStringLiteral("user_name=") + user,
        QStringLiteral("sql_role_name=") + role, QStringLiteral("lc_ctype=UTF8") };
    dm->dbMainData.Connect();
    dm->UserName = user;
    // Padded to ten characters: RAAMAT gets four spaces. A longer name stays whole, since
    // leftJustified does not cut by default.
    dm->UserCode = user.leftJustified(10, QLatin1Char(' '));
    dm->MainCS = QStringLiteral("UTF8");
    dm->DataDir = m_dir.path();
    return dm;
}

std::unique_ptr<TdmTolvarMainData> Installation::openCompany(const QString &code) const
{
    // Set again, since another Installation made or destroyed in the meantime has changed the
    // program folder.
    SetExeDir(dir());
    auto dm = signIn();
    dm->OpenCompany(code, dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    return dm;
}

} // namespace companytest
