#include "programs/tolvar-admin/admin.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace admin {

AdminError::AdminError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString kindName(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::Common: return QStringLiteral("common");
    case DatabaseKind::Company: return QStringLiteral("company");
    case DatabaseKind::Updates: return QStringLiteral("updates");
    }
    return QString();
}

bool parseKind(const QString &text, DatabaseKind *kind)
{
    for (DatabaseKind k : {DatabaseKind::Common, DatabaseKind::Company, DatabaseKind::Updates}) {
        if (text.compare(kindName(k), Qt::CaseInsensitive) == 0) {
            *kind = k;
            return true;
        }
    }
    return false;
}

// --- schema scripts

bool isSchemaDir(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    const QDir d(dir);
    for (DatabaseKind k : {DatabaseKind::Common, DatabaseKind::Company, DatabaseKind::Updates}) {
        if (!d.exists(kindName(k)))
            return false;
    }
    return true;
}

namespace {

QString programDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object (library users, tests): the executable
    // as the kernel knows it.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

} // namespace

QString findSchemaDir()
{
    const QString bin = programDir();
    QStringList candidates;
    if (!bin.isEmpty()) {
        candidates << QDir::cleanPath(bin + QStringLiteral("/../share/tolvar/db"))
                   << QDir::cleanPath(bin + QStringLiteral("/db"));
    }
#ifdef TOLVAR_DEFAULT_SCHEMA_DIR
    candidates << QStringLiteral(TOLVAR_DEFAULT_SCHEMA_DIR);
#endif
    for (const QString &c : candidates) {
        if (isSchemaDir(c))
            return c;
    }
    throw AdminError(QStringLiteral("No schema folder (db) found; looked in: %1").arg(candidates.join(QStringLiteral(", "))));
}

QStringList schemaScripts(const QString &schemaDir, DatabaseKind kind)
{
    const QDir d(schemaDir + QLatin1Char('/') + kindName(kind));
    if (!d.exists())
        throw AdminError(QStringLiteral("Schema folder %1 does not exist").arg(d.path()));
    QStringList files = d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // File order is the order of the names as bytes, whatever the locale.
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    QStringList paths;
    for (const QString &f : files)
        paths << d.filePath(f);
    if (paths.isEmpty())
        throw AdminError(QStringLiteral("Schema folder %1 holds no .sql scripts").arg(d.path()));
    return paths;
}

// --- connections

bool isRemote(const QString &databaseName)
{
    return db::parseDatabaseName(databaseName).isRemote();
}

QString normalizeDatabaseName(const QString &databaseName)
{
    if (databaseName.trimmed().isEmpty())
        throw AdminError(QStringLiteral("No database name given"));
    if (isRemote(databaseName))
        return databaseName;
    return QFileInfo(databaseName).absoluteFilePath();
}

void setupConnection(db::Database &database, const QString &databaseName, const Login &login)
{
    database.DatabaseName = normalizeDatabaseName(databaseName);
    database.Params.clear();
    database.setParam(QStringLiteral("user_name"), login.user);
    if (!login.password.isEmpty())
        database.setParam(QStringLiteral("password"), login.password);
    if (!login.role.isEmpty())
        database.setParam(QStringLiteral("sql_role_name"), login.role);
    database.setParam(QStringLiteral("lc_ctype"), QStringLiteral("UTF8"));
}

QString checkedName(const QString &name, const QString &what)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!re.match(name).hasMatch())
        throw AdminError(QStringLiteral("%1 \"%2\" is not a plain SQL name (a letter, then letters, digits, _ or $; at most 31)")
                             .arg(what, name));
    return name.toUpper();
}

namespace {

// One statement in a transaction of its own, committed.
void execute(db::Database &database, const QString &sql)
{
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.ParamCheck = false;
    s.setSQL(sql);
    s.ExecQuery();
    s.Close();
    scope.commit();
}

// Names go into DDL in double quotes: a user may well be called ADMIN or
// USER, words that the parser would otherwise take for its own. The names
// are already upper case, so quoting does not change them.
QString identifier(const QString &checkedName)
{
    return QLatin1Char('"') + checkedName + QLatin1Char('"');
}

QString quoted(const QString &text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString readScript(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AdminError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

} // namespace

// --- databases

void applySchema(db::Database &database, DatabaseKind kind, const QString &schemaDir)
{
    for (const QString &path : schemaScripts(schemaDir, kind))
        db::executeScript(database, readScript(path), QFileInfo(path).fileName());
}

void createDatabase(DatabaseKind kind, const QString &databaseName, const Login &login,
                    const QString &schemaDir)
{
    const QString name = normalizeDatabaseName(databaseName);
    // Read the scripts before anything is made, so that a missing schema
    // leaves no empty database behind.
    const QStringList scripts = schemaScripts(schemaDir, kind);
    if (!isRemote(name)) {
        if (QFileInfo::exists(name))
            throw AdminError(QStringLiteral("%1 already exists; it is left as it is").arg(name));
        if (!QFileInfo(QFileInfo(name).absolutePath()).isDir())
            throw AdminError(QStringLiteral("Folder of %1 does not exist").arg(name));
    }
    db::Database database;
    setupConnection(database, name, Login{login.user, login.password, QString()});
    database.CreateDatabase(QStringLiteral("UTF8"));
    try {
        for (const QString &path : scripts)
            db::executeScript(database, readScript(path), QFileInfo(path).fileName());
    } catch (...) {
        // A half-built database must not pass for a finished one later.
        try {
            database.DropDatabase();
        } catch (...) {
        }
        throw;
    }
    database.Disconnect();
}

// --- users and roles

void createUser(const QString &databaseName, const Login &sysdba, const QString &userName,
                const QString &password)
{
    const QString user = checkedName(userName, QStringLiteral("User name"));
    if (!isRemote(databaseName))
        throw AdminError(QStringLiteral("Database users are made on a server (host:path); the embedded engine checks no password"));
    if (password.isEmpty())
        throw AdminError(QStringLiteral("No password given for user %1").arg(user));
    db::Database database;
    setupConnection(database, databaseName, Login{sysdba.user, sysdba.password, QString()});
    database.Connect();
    try {
        execute(database, QStringLiteral("CREATE USER %1 PASSWORD %2").arg(identifier(user), quoted(password)));
    } catch (const db::DbError &e) {
        // The server or the layer may quote the statement; the password
        // must not reach a log or a terminal.
        QString msg = e.message();
        msg.replace(quoted(password), QStringLiteral("'***'"));
        msg.replace(password, QStringLiteral("***"));
        throw db::DbError(msg, e.sqlCode(), e.gdsCode());
    }
    database.Disconnect();
}

void grantRoles(const QString &databaseName, const Login &login, const QString &userName,
                const QStringList &roles)
{
    const QString user = checkedName(userName, QStringLiteral("User name"));
    QStringList checked;
    for (const QString &r : roles)
        checked << checkedName(r.trimmed(), QStringLiteral("Role"));
    if (checked.isEmpty())
        return;
    db::Database database;
    setupConnection(database, databaseName, Login{login.user, login.password, QString()});
    database.Connect();
    for (const QString &r : checked)
        execute(database, QStringLiteral("GRANT %1 TO USER %2").arg(identifier(r), identifier(user)));
    database.Disconnect();
}

void addUser(const QString &commonDatabase, const Login &login, const User &user)
{
    const QString code = user.code.trimmed();
    if (code.isEmpty() || code.size() > 10)
        throw AdminError(QStringLiteral("User code \"%1\" must have 1 to 10 characters").arg(user.code));
    const QString sysName = checkedName(user.sysName, QStringLiteral("User name"));
    db::Database database;
    setupConnection(database, commonDatabase, login);
    database.Connect();
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral(
        "UPDATE OR INSERT INTO KASUTAJAD (KAS_KOOD, SYSNIMI, EESNIMI, PERENIMI, E_POST, IS_ADMIN, FULL_ACC, OMA_TOOTAJA)\n"
        "VALUES (:KAS_KOOD, :SYSNIMI, :EESNIMI, :PERENIMI, :E_POST, :IS_ADMIN, :FULL_ACC, :OMA_TOOTAJA)\n"
        "MATCHING (KAS_KOOD)"));
    s.ParamByName(QStringLiteral("KAS_KOOD")).setAsString(code);
    s.ParamByName(QStringLiteral("SYSNIMI")).setAsString(sysName);
    s.ParamByName(QStringLiteral("EESNIMI")).setAsString(user.firstName);
    s.ParamByName(QStringLiteral("PERENIMI")).setAsString(user.lastName);
    if (!user.email.isEmpty())
        s.ParamByName(QStringLiteral("E_POST")).setAsString(user.email);
    s.ParamByName(QStringLiteral("IS_ADMIN")).setAsInteger(user.isAdmin ? 1 : 0);
    s.ParamByName(QStringLiteral("FULL_ACC")).setAsInteger(user.fullAccess ? 1 : 0);
    s.ParamByName(QStringLiteral("OMA_TOOTAJA")).setAsInteger(user.ownEmployee ? 1 : 0);
    s.ExecQuery();
    s.Close();
    scope.commit();
    database.Disconnect();
}

void registerCompany(const QString &commonDatabase, const Login &login, const Company &company,
                     const QString &userName, const QString &roleName, bool reader)
{
    const QString code = company.code.trimmed();
    if (code.isEmpty() || code.size() > 5)
        throw AdminError(QStringLiteral("Company code \"%1\" must have 1 to 5 characters").arg(company.code));
    const QString sysName = checkedName(userName, QStringLiteral("User name"));
    const QString role = checkedName(roleName, QStringLiteral("Role"));

    db::Database database;
    setupConnection(database, commonDatabase, login);
    database.Connect();
    db::Transaction t(&database);
    db::TransactionScope scope(t);

    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("SELECT KAS_KOOD FROM KASUTAJAD WHERE UPPER(TRIM(SYSNIMI)) = :SYSNIMI"));
    s.ParamByName(QStringLiteral("SYSNIMI")).setAsString(sysName);
    s.ExecQuery();
    if (s.Eof())
        throw AdminError(QStringLiteral("User %1 has no row in KASUTAJAD; add the user first").arg(sysName));
    const QString userCode = s.AsString(0);
    s.Close();

    s.setSQL(QStringLiteral("SELECT ROLE_ID FROM ROLLID WHERE ROLE_NAME = :ROLE_NAME"));
    s.ParamByName(QStringLiteral("ROLE_NAME")).setAsString(role);
    s.ExecQuery();
    if (s.Eof())
        throw AdminError(QStringLiteral("Role %1 is not one of the company roles (ROLLID)").arg(role));
    const QString roleId = s.AsString(0);
    s.Close();

    s.setSQL(QStringLiteral("SELECT 1 FROM FIRMAD WHERE FIR_KOOD = :FIR_KOOD"));
    s.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(code);
    s.ExecQuery();
    const bool exists = !s.Eof();
    s.Close();
    if (!exists) {
        if (company.name.trimmed().isEmpty())
            throw AdminError(QStringLiteral("Company %1 is new: give its name").arg(code));
        s.setSQL(QStringLiteral(
            "INSERT INTO FIRMAD (FIR_KOOD, NIMI, OMVORM, FILE_NAME, KPLAAN_ID, ON_UNIKOOD)\n"
            "VALUES (:FIR_KOOD, :NIMI, :OMVORM, :FILE_NAME, :KPLAAN_ID, 1)"));
        s.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(code);
        s.ParamByName(QStringLiteral("NIMI")).setAsString(company.name.trimmed());
        if (!company.legalForm.trimmed().isEmpty())
            s.ParamByName(QStringLiteral("OMVORM")).setAsString(company.legalForm.trimmed());
        if (!company.fileName.trimmed().isEmpty())
            s.ParamByName(QStringLiteral("FILE_NAME")).setAsString(company.fileName.trimmed());
        if (!company.chartId.trimmed().isEmpty())
            s.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(company.chartId.trimmed());
        s.ExecQuery();
        s.Close();
    }

    s.setSQL(QStringLiteral(
        "UPDATE OR INSERT INTO KAS_FIRMAD (KAS_KOOD, FIR_KOOD, ROLE_ID, LUGEJA)\n"
        "VALUES (:KAS_KOOD, :FIR_KOOD, :ROLE_ID, :LUGEJA) MATCHING (KAS_KOOD, FIR_KOOD)"));
    s.ParamByName(QStringLiteral("KAS_KOOD")).setAsString(userCode);
    s.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(code);
    s.ParamByName(QStringLiteral("ROLE_ID")).setAsString(roleId);
    s.ParamByName(QStringLiteral("LUGEJA")).setAsInteger(reader ? 1 : 0);
    s.ExecQuery();
    s.Close();
    scope.commit();
    database.Disconnect();
}

} // namespace admin
