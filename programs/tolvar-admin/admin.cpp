/*
 * Creates the suite's Firebird databases from ordered SQL scripts and manages the server's users,
 * their roles and the rows of the common database that tie users to companies. Work runs on
 * db::Database attachments that setupConnection prepares, and names pass checkedName before they
 * are put into SQL. Several jobs come in two forms: one takes a login, checks its input and opens
 * an attachment, then hands over to the one that works on an attachment already open. A Firebird
 * error that throwInOwnWords knows becomes an AdminError with an administrator's wording, while
 * other codes go on as DbError. For a new user the order is createUser, addUser, then
 * registerCompany, which needs the user's KASUTAJAD row and afterwards settles the sign-in role.
 */
#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/adminsql.h"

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

// The source tree's db/ folder, for programs run from the build folder; a
// generated unit of its own, so that no other unit has the path compiled in.
extern const char TolvarDefaultSchemaDir[];

namespace admin
{

// Keeps the QString beside the std::string that what() gives, so that the message can be had
// without converting it back.
AdminError::AdminError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

// The word serves twice: parseKind accepts it as input and schemaScripts uses it as the folder
// name below the schema folder. Changing one here means renaming the folder too.
QString kindName(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::Common:
        return QStringLiteral("common");
    case DatabaseKind::Company:
        return QStringLiteral("company");
    case DatabaseKind::Updates:
        return QStringLiteral("updates");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return QString();
}

// Compares with kindName without regard to case, so "Company" gives DatabaseKind::Company. On
// false *kind is left untouched. The kinds are written out in this loop and again in isSchemaDir,
// so a new kind must be added to both.
bool parseKind(const QString &text, DatabaseKind *kind)
{
    for (DatabaseKind k : { DatabaseKind::Common, DatabaseKind::Company, DatabaseKind::Updates }) {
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
    // An empty path is refused at once, because QDir takes it for the current folder. After that
    // the names of all three kinds must be there, so a folder with only "common" and "company"
    // does not pass.
    if (dir.isEmpty()) return false;
    const QDir d(dir);
    for (DatabaseKind k : { DatabaseKind::Common, DatabaseKind::Company, DatabaseKind::Updates }) {
        if (!d.exists(kindName(k))) return false;
    }
    return true;
}

namespace
{

QString programDir()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Without an application object (library users, tests): the executable
    // as the kernel knows it.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

} // namespace

// The first candidate that passes isSchemaDir wins: the installed place, then a db folder beside
// the program, then the compiled-in path. With the program in /usr/bin the first two are
// /usr/share/tolvar/db and /usr/bin/db. The error lists each place tried.
QString findSchemaDir()
{
    const QString bin = programDir();
    QStringList candidates;
    if (!bin.isEmpty()) {
        candidates << QDir::cleanPath(bin + QStringLiteral("/../share/tolvar/db"))
                   << QDir::cleanPath(bin + QStringLiteral("/db"));
    }
    if (*TolvarDefaultSchemaDir) candidates << QString::fromUtf8(TolvarDefaultSchemaDir);
    for (const QString &c : candidates) {
        if (isSchemaDir(c)) return c;
    }
    throw AdminError(QStringLiteral("No schema folder (db) found; looked in: %1")
                         .arg(candidates.join(QStringLiteral(", "))));
}

// Gives the full paths in the order in which the scripts must run, and throws rather than return
// an empty list. Byte order puts "10.sql" before "2.sql", so numbers in script names need leading
// zeros to run in sequence.
QStringList schemaScripts(const QString &schemaDir, DatabaseKind kind)
{
    const QDir d(schemaDir + QLatin1Char('/') + kindName(kind));
    if (!d.exists()) throw AdminError(QStringLiteral("Schema folder %1 does not exist").arg(d.path()));
    QStringList files = d.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name);
    // File order is the order of the names as bytes, whatever the locale.
    std::sort(files.begin(), files.end(),
        [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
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

// A local name is made absolute against the current folder, so "data/a.fdb" run from /srv becomes
// /srv/data/a.fdb. A remote name goes back unchanged, since its path belongs to the server's disk.
QString normalizeDatabaseName(const QString &databaseName)
{
    if (databaseName.trimmed().isEmpty()) throw AdminError(QStringLiteral("No database name given"));
    if (isRemote(databaseName)) return databaseName;
    return QFileInfo(databaseName).absoluteFilePath();
}

// Clears the parameters first, so nothing remains from an earlier use of the object. For that
// reason further parameters, such as force_write in createDatabase, must be set after this call.
// The user_name set here is read back by the second form of onAttachment. An empty password or
// role is left out altogether.
void setupConnection(db::Database &database, const QString &databaseName, const Login &login)
{
    database.DatabaseName = normalizeDatabaseName(databaseName);
    database.Params.clear();
    database.setParam(QStringLiteral("user_name"), login.user);
    if (!login.password.isEmpty()) database.setParam(QStringLiteral("password"), login.password);
    if (!login.role.isEmpty()) database.setParam(QStringLiteral("sql_role_name"), login.role);
    database.setParam(QStringLiteral("lc_ctype"), QStringLiteral("UTF8"));
}

// Gives the name in upper case, the form the later lookups and quoted identifiers rely on:
// "pos_user" comes back as "POS_USER". One letter and up to 30 further characters make the limit
// of 31. The parameter what only names the thing in the error, for instance "Role".
QString checkedName(const QString &name, const QString &what)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!re.match(name).hasMatch())
        throw AdminError(QStringLiteral(
            "%1 \"%2\" is not a plain SQL name (a letter, then letters, digits, _ or $; at most 31)")
                             .arg(what, name));
    return name.toUpper();
}

namespace detail
{

// Runs one statement in a transaction of its own and commits it. A caller that runs several, as
// grantRoles does, therefore keeps the earlier ones when a later one fails.
void execute(db::Database &database, const QString &sql)
{
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    // Set before the text is given, so that the statement is taken as it stands and not searched
    // for :NAME parameters. Statements with values to bind go through firstValue.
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

namespace
{

void bind(db::SqlStatement &s, const QList<QPair<QString, QString>> &params)
{
    for (const auto &[name, value] : params)
        s.ParamByName(name).setAsString(value);
}

// "... on table "PLG$SRP"" and the like: the object a message names.
QString objectOf(const QString &message, const QString &pattern)
{
    // If the server's wording does not fit the pattern the result is empty, and the message built
    // from it then simply lacks the name.
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(message);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Only for messages: host "srv" with port "3051" gives "srv/3051", and without a port just "srv".
QString serverOf(const QString &databaseName)
{
    const db::DatabaseLocation l = db::parseDatabaseName(databaseName);
    if (!l.isRemote()) return QStringLiteral("(embedded)");
    return l.port.isEmpty() ? l.host : l.host + QLatin1Char('/') + l.port;
}

} // namespace

// RDB$DATABASE has exactly one row, so the wrapped query gives either a single 1 or nothing,
// however many rows sql would find. That 1 is never blank, which lets an empty firstValue stand
// for "no row".
bool hasRow(db::Database &database, const QString &sql, const QList<QPair<QString, QString>> &params)
{
    return !firstValue(
        database, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (%1)").arg(sql), params)
                .isEmpty();
}

// The value is trimmed because CHAR columns come padded with blanks. A blank value and a missing
// row therefore look the same to the caller. It reads in its own transaction, so changes that the
// caller has not yet committed elsewhere are not seen.
QString firstValue(db::Database &database, const QString &sql, const QList<QPair<QString, QString>> &params)
{
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(sql);
    bind(s, params);
    s.ExecQuery();
    const QString value = s.Eof() ? QString() : s.AsString(0).trimmed();
    s.Close();
    scope.commit();
    return value;
}

// Never returns: each branch throws. The Firebird code chooses the case, and the object's name is
// then picked out of the message text, since the code alone does not tell it. The parameters
// databaseName and user serve the wording only.
void throwInOwnWords(const db::DbError &error, const QString &databaseName, const QString &user)
{
    const QString message = error.message();
    const QString path = db::parseDatabaseName(databaseName).path;
    switch (error.gdsCode()) {
    case db::gds::login:
        throw AdminError(
            QStringLiteral("The server %1 does not accept the user name %2 with the password given%3")
                .arg(serverOf(databaseName), user,
                    user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral(": check the SYSDBA password (--sysdba-password-file FILE, "
                                         "TOLVAR_SYSDBA_PASSWORD or \"-\" for standard input)")
                        : QString()));
    case db::gds::network_error:
        throw AdminError(
            QStringLiteral("Cannot reach the Firebird server %1: is it running, are its name and port "
                           "right, and does it take connections from this machine? (Debian's server "
                           "listens on localhost only until RemoteBindAddress is changed in "
                           "/etc/firebird/3.0/firebird.conf)")
                .arg(serverOf(databaseName)));
    case db::gds::io_error:
        if (!db::parseDatabaseName(databaseName).isRemote())
            throw AdminError(
                QStringLiteral("Cannot open or create the database file %1: does its folder exist, and "
                               "may this user write there?")
                    .arg(path));
        throw AdminError(
            QStringLiteral("The server %1 cannot open or create the database file %2: does its folder "
                           "exist on the server, and may the server's user (firebird) write there?")
                .arg(serverOf(databaseName), path));
    case db::gds::no_priv: {
        // Takes the right, the kind of object and its name from the server's sentence. "no
        // permission for INSERT access to TABLE FIRMAD" becomes "has no INSERT permission on table
        // FIRMAD". When the wording differs, the general message below is used.
        const QRegularExpressionMatch m = QRegularExpression(
            QStringLiteral("no permission for (\\S+) access to (\\S+) \"?([^\"\\s]+)\"?"))
                                              .match(message);
        if (m.hasMatch())
            throw AdminError(
                QStringLiteral("User %1 has no %2 permission on %3 %4 in %5")
                    .arg(user, m.captured(1), m.captured(2).toLower(), m.captured(3), databaseName));
        throw AdminError(
            QStringLiteral("User %1 lacks a permission for this work in %2").arg(user, databaseName));
    }
    case db::gds::unique_key: {
        const QString table = objectOf(message, QStringLiteral("on table \"?([^\"\\s]+)\"?"));
        // In these tables Firebird's user managers keep the accounts, so a duplicate key there
        // means the user name is taken, not a row of the suite's own tables.
        if (table == QLatin1String("PLG$SRP") || table == QLatin1String("PLG$USERS"))
            throw AdminError(QStringLiteral("The server %1 already has a database user of that name")
                                 .arg(serverOf(databaseName)));
        throw AdminError(
            QStringLiteral("A row with the same key is already in table %1 of %2").arg(table, databaseName));
    }
    case 335544349L: { // a duplicate value in a unique index
        const QString index = objectOf(message, QStringLiteral("unique index \"?([^\"\\s]+)\"?"));
        // addUserRow matches rows by KAS_KOOD, so the same SYSNIMI under another code is not an
        // update but an insert that ends at this index.
        if (index == QLatin1String("KASUTAJAD_SYSNIMI"))
            throw AdminError(
                QStringLiteral("The database user of this row already has a row in KASUTAJAD of %1 "
                               "(under another code)")
                    .arg(databaseName));
        throw AdminError(
            QStringLiteral("The value is already in unique index %1 of %2").arg(index, databaseName));
    }
    case db::gds::foreign_key: {
        const QString table = objectOf(message, QStringLiteral("on table \"?([^\"\\s]+)\"?"));
        throw AdminError(
            QStringLiteral("A value refers to a row that table %1 of %2 does not have or still needs (%3)")
                .arg(table, databaseName, objectOf(message, QStringLiteral("constraint \"?([^\"\\s]+)\"?"))));
    }
    default:
        // Codes without a wording of their own go on as DbError, so callers must be ready for both
        // that and AdminError.
        throw error;
    }
}

} // namespace detail

using detail::execute;
using detail::identifier;
using detail::inOwnWords;

namespace
{

QString readScript(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AdminError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

// A statement that carries a password: the server or the layer may quote
// the statement in an error, and the password must not reach a log or a
// terminal.
void runWithPassword(db::Database &database, const QString &databaseName, const QString &user,
    const QString &password, const QString &sql)
{
    try {
        execute(database, sql);
    } catch (const db::DbError &e) {
        // The quoted form goes first: SQL doubles a quote inside a literal, so the password a'b
        // stands in the statement as 'a''b', where a search for the bare password would miss it.
        // The second replacement catches the password outside a literal. It needs a password that
        // is not empty, which both callers check, because replacing an empty string would put
        // stars between all characters.
        QString msg = e.message();
        msg.replace(db::QuoteLiteral(password), QStringLiteral("'***'"));
        msg.replace(password, QStringLiteral("***"));
        // The error is built anew around the cleaned text but keeps both codes, so throwInOwnWords
        // still finds the right case.
        detail::throwInOwnWords(db::DbError(msg, e.sqlCode(), e.gdsCode()), databaseName, user);
    }
}

} // namespace

// --- databases

void applySchema(db::Database &database, DatabaseKind kind, const QString &schemaDir)
{
    // The first script that fails ends the loop by its exception. The scripts commit statement by
    // statement, so what ran before it stays in the database.
    for (const QString &path : schemaScripts(schemaDir, kind))
        db::executeScript(database, readScript(path), QFileInfo(path).fileName());
}

// Runs a single script of the kind's schema, found by its exact file name, case included. Going
// through schemaScripts limits the choice to the .sql files of that folder; a name with a path in
// it matches nothing and is refused.
void applySchemaScript(
    db::Database &database, DatabaseKind kind, const QString &schemaDir, const QString &fileName)
{
    for (const QString &path : schemaScripts(schemaDir, kind))
        if (QFileInfo(path).fileName() == fileName) {
            db::executeScript(database, readScript(path), fileName);
            return;
        }
    throw AdminError(QStringLiteral("The schema in %1 has no script %2").arg(schemaDir, fileName));
}

// Leaves either a finished database or, as far as the drop succeeds, none. The checks for an
// existing file and for its folder are made only for local names, as this machine cannot look at
// the server's disk; there CreateDatabase itself has to report the trouble.
void createDatabase(
    DatabaseKind kind, const QString &databaseName, const Login &login, const QString &schemaDir)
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
    setupConnection(database, name, Login { login.user, login.password, QString() });
    // The scripts commit after each statement: written through to the disk
    // every time, they took most of the time of making a database. A
    // database that is not finished is dropped anyway, so it is written
    // through only from the end on, as every database is.
    database.setParam(QStringLiteral("force_write"), QStringLiteral("0"));
    // Stands outside the try block on purpose of order: when creation fails, perhaps because the
    // server already has that file, control must not reach DropDatabase below, which would then be
    // aimed at a database not made here.
    inOwnWords(name, login.user, [&] { database.CreateDatabase(QStringLiteral("UTF8")); });
    try {
        for (const QString &path : scripts)
            db::executeScript(database, readScript(path), QFileInfo(path).fileName());
        // force_write is a connection parameter, so the new value takes effect only on a fresh
        // attachment.
        database.Disconnect();
        database.setParam(QStringLiteral("force_write"), QStringLiteral("1"));
        database.Connect();
    } catch (...) {
        // A half-built database must not pass for a finished one later.
        try {
            // The failure may have come between Disconnect and the second Connect, and dropping
            // needs an attachment. Errors of this clean-up are swallowed so that the throw below
            // passes on the first error, the one that explains what went wrong.
            if (!database.Connected()) database.Connect();
            database.DropDatabase();
        } catch (...) {
        }
        throw;
    }
    database.Disconnect();
}

// --- users and roles

void createUser(
    const QString &databaseName, const Login &sysdba, const QString &userName, const QString &password)
{
    const QString user = checkedName(userName, QStringLiteral("User name"));
    if (!isRemote(databaseName))
        throw AdminError(QStringLiteral(
            "Database users are made on a server (host:path); the embedded engine checks no password"));
    if (password.isEmpty()) throw AdminError(QStringLiteral("No password given for user %1").arg(user));
    db::Database database;
    // The role of the login is left out here, as the work rests on the rights of the user itself.
    setupConnection(database, databaseName, Login { sysdba.user, sysdba.password, QString() });
    inOwnWords(databaseName, sysdba.user, [&] { database.Connect(); });
    // Asking first gives a message that names the user and points to "grant". Should another
    // session make the same user between this question and CREATE USER, the duplicate key case of
    // throwInOwnWords answers instead.
    if (inOwnWords(databaseName, sysdba.user, [&] {
            return detail::hasRow(database,
                QStringLiteral("SELECT 1 FROM SEC$USERS WHERE SEC$USER_NAME = :NAME"),
                { { QStringLiteral("NAME"), user } });
        }))
        throw AdminError(QStringLiteral("The server %1 already has a database user %2; it is left as it is "
                                        "(grant it roles with \"grant\")")
                             .arg(db::parseDatabaseName(databaseName).host, user));
    runWithPassword(database, databaseName, sysdba.user, password,
        QStringLiteral("CREATE USER %1 PASSWORD %2").arg(identifier(user), db::QuoteLiteral(password)));
    database.Disconnect();
}

// Asks the server's own list of users, SEC$USERS, not the KASUTAJAD table. A user may thus exist
// here and still have no row in the common database. The name is compared in upper case.
bool userExists(const QString &databaseName, const Login &sysdba, const QString &userName)
{
    const QString user = checkedName(userName, QStringLiteral("User name"));
    return inOwnWords(databaseName, sysdba.user, [&] {
        db::Database database;
        setupConnection(database, databaseName, Login { sysdba.user, sysdba.password, QString() });
        database.Connect();
        const bool found
            = detail::hasRow(database, QStringLiteral("SELECT 1 FROM SEC$USERS WHERE SEC$USER_NAME = :NAME"),
                { { QStringLiteral("NAME"), user } });
        database.Disconnect();
        return found;
    });
}

// Does not look for the user first; ALTER USER itself answers for a name the server does not know.
// The empty password is refused before connecting, and runWithPassword depends on that.
void setUserPassword(
    const QString &databaseName, const Login &sysdba, const QString &userName, const QString &password)
{
    const QString user = checkedName(userName, QStringLiteral("User name"));
    if (password.isEmpty()) throw AdminError(QStringLiteral("No password given for user %1").arg(user));
    db::Database database;
    setupConnection(database, databaseName, Login { sysdba.user, sysdba.password, QString() });
    inOwnWords(databaseName, sysdba.user, [&] { database.Connect(); });
    runWithPassword(database, databaseName, sysdba.user, password,
        QStringLiteral("ALTER USER %1 PASSWORD %2").arg(identifier(user), db::QuoteLiteral(password)));
    database.Disconnect();
}

namespace
{

// Trims and checks every name, so " adminn" becomes "ADMINN". One bad name throws and no list
// comes back; an empty list stays empty, which grantRoles takes as nothing to do and
// checkSignInRoles as an error.
QStringList checkedRoleNames(const QStringList &roles)
{
    QStringList checked;
    for (const QString &r : roles)
        checked << checkedName(r.trimmed(), QStringLiteral("Role"));
    return checked;
}

// Expects names from checkedRoleNames, as RDB$ROLES is compared in upper case. It stops at the
// first role missing. Roles belong to one database, so the answer holds for this attachment only.
void requireRolesExist(db::Database &database, const QString &databaseName, const QStringList &roles)
{
    for (const QString &r : roles) {
        if (!detail::hasRow(database, QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = :ROLE"),
                { { QStringLiteral("ROLE"), r } }))
            throw AdminError(QStringLiteral(
                "Role %1 does not exist in %2; the roles of the suite are ADMINN and ACCOUNTANT")
                                 .arg(r, databaseName));
    }
}

} // namespace

// Changes nothing; it tells in advance whether a user with these roles could sign in. Existence of
// the roles is checked in any database, the right to sign in only where the sign-in view is
// present.
void checkSignInRoles(const QString &databaseName, const Login &login, const QStringList &roles)
{
    const QStringList checked = checkedRoleNames(roles);
    if (checked.isEmpty())
        throw AdminError(
            QStringLiteral("No role given: a user without a role cannot sign in; give --roles ADMINN "
                           "(administrator) or ACCOUNTANT"));
    inOwnWords(databaseName, login.user, [&] {
        db::Database database;
        setupConnection(database, databaseName, Login { login.user, login.password, QString() });
        database.Connect();
        requireRolesExist(database, databaseName, checked);
        // The common database is known by its KASUTAJA_LOGIN_VIEW and not by its name or path.
        const bool isCommon = detail::hasRow(database,
            QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KASUTAJA_LOGIN_VIEW'"));
        if (isCommon) {
            bool canSignIn = false;
            for (const QString &r : checked) {
                // One role with the right is enough: of ADMINN and a role without it, the pair
                // passes. Once canSignIn is true the remaining roles are not queried. In
                // RDB$USER_PRIVILEGES the letter S stands for SELECT.
                canSignIn = canSignIn
                    || detail::hasRow(database,
                        QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = :ROLE "
                                       "AND RDB$USER_TYPE = 13 AND RDB$PRIVILEGE = 'S' "
                                       "AND RDB$RELATION_NAME = 'KASUTAJA_LOGIN_VIEW'"),
                        { { QStringLiteral("ROLE"), r } });
            }
            if (!canSignIn)
                throw AdminError(
                    QStringLiteral("None of the roles %1 may read KASUTAJA_LOGIN_VIEW in %2: a user with "
                                   "only these roles could not sign in")
                        .arg(checked.join(QStringLiteral(", ")), databaseName));
        }
        database.Disconnect();
    });
}

namespace
{

// Runs work on a new attachment of the login, in the administrator's words.
template <typename Work> void onAttachment(const QString &databaseName, const Login &login, Work &&work)
{
    // Connecting is inside inOwnWords too, so a refused login or an unreachable server is worded
    // like a failure of the work itself. The login's role is used as given; callers that want none
    // pass an empty one.
    inOwnWords(databaseName, login.user, [&] {
        db::Database database;
        setupConnection(database, databaseName, login);
        database.Connect();
        work(database);
        database.Disconnect();
    });
}

// Runs work on the caller's attachment, in the administrator's words.
template <typename Work> void onAttachment(db::Database &database, Work &&work)
{
    // Reads the user name from the parameters, so the attachment should have been prepared by
    // setupConnection; it is neither opened nor closed here.
    inOwnWords(database.DatabaseName, database.param(QStringLiteral("user_name")), [&] { work(database); });
}

} // namespace

void grantRoles(
    const QString &databaseName, const Login &login, const QString &userName, const QStringList &roles)
{
    // A bad name is refused before anything is connected.
    checkedName(userName, QStringLiteral("User name"));
    if (checkedRoleNames(roles).isEmpty()) return;
    onAttachment(databaseName, Login { login.user, login.password, QString() },
        [&](db::Database &database) { grantRoles(database, userName, roles); });
}

// All roles are checked before the first GRANT, so one unknown role in the list means that none is
// granted. The GRANTs themselves commit one by one.
void grantRoles(db::Database &database, const QString &userName, const QStringList &roles)
{
    const QString user = checkedName(userName, QStringLiteral("User name"));
    const QStringList checked = checkedRoleNames(roles);
    if (checked.isEmpty()) return;
    onAttachment(database, [&](db::Database &d) {
        requireRolesExist(d, d.DatabaseName, checked);
        for (const QString &r : checked)
            execute(d, QStringLiteral("GRANT %1 TO USER %2").arg(identifier(r), identifier(user)));
    });
}

namespace
{
// Declared ahead because addUser and registerCompany call them before their bodies. They expect
// arguments already checked: codes trimmed and within length, names in upper case.
void addUserRow(db::Database &database, const User &user, const QString &code, const QString &sysName);
void registerCompanyRows(db::Database &database, const Company &company, const QString &code,
    const QString &sysName, const QString &role, bool reader);
} // namespace

namespace
{

// The user's code, after the checks of its code and name.
QString checkedUserCode(const User &user)
{
    // The length is taken after trimming, so " A1 " counts as two characters and is stored as
    // "A1". Only the code is returned; the name is checked here and put into upper case by the
    // caller.
    const QString code = user.code.trimmed();
    if (code.isEmpty() || code.size() > 10)
        throw AdminError(QStringLiteral("User code \"%1\" must have 1 to 10 characters").arg(user.code));
    checkedName(user.sysName, QStringLiteral("User name"));
    return code;
}

// The company's code, after the checks of its code and of the names.
QString checkedCompanyCode(const Company &company, const QString &userName, const QString &roleName)
{
    const QString code = company.code.trimmed();
    if (code.isEmpty() || code.size() > 5)
        throw AdminError(QStringLiteral("Company code \"%1\" must have 1 to 5 characters").arg(company.code));
    checkedName(userName, QStringLiteral("User name"));
    checkedName(roleName, QStringLiteral("Role"));
    return code;
}

} // namespace

// Checks the input before connecting, so a bad code is reported without touching the server. The
// other form checks again, since it can be called directly.
void addUser(const QString &commonDatabase, const Login &login, const User &user)
{
    checkedUserCode(user);
    onAttachment(commonDatabase, login, [&](db::Database &database) { addUser(database, user); });
}

void addUser(db::Database &commonDatabase, const User &user)
{
    const QString code = checkedUserCode(user);
    const QString sysName = checkedName(user.sysName, QStringLiteral("User name"));
    onAttachment(commonDatabase, [&](db::Database &database) { addUserRow(database, user, code, sysName); });
}

// The returned text describes a change of the sign-in role and is empty when there was none; it is
// not a sign of failure, which comes as an exception.
QString registerCompany(const QString &commonDatabase, const Login &login, const Company &company,
    const QString &userName, const QString &roleName, bool reader)
{
    checkedCompanyCode(company, userName, roleName);
    QString moved;
    onAttachment(commonDatabase, login, [&](db::Database &database) {
        moved = registerCompany(database, company, userName, roleName, reader);
    });
    return moved;
}

QString registerCompany(db::Database &commonDatabase, const Company &company, const QString &userName,
    const QString &roleName, bool reader)
{
    const QString code = checkedCompanyCode(company, userName, roleName);
    const QString sysName = checkedName(userName, QStringLiteral("User name"));
    const QString role = checkedName(roleName, QStringLiteral("Role"));
    onAttachment(commonDatabase,
        [&](db::Database &database) { registerCompanyRows(database, company, code, sysName, role, reader); });
    // Runs after registerCompanyRows has committed, because it reads the registrations through its
    // own transactions and must see the new one. If it throws, the registration stays.
    return settleSignInRole(commonDatabase, sysName);
}

// Keeps the user's role in the common database in step with her registrations: READER when she
// only reads in every company, ACCOUNTANT when she writes in at least one. Returns a sentence on
// the change, or an empty string when nothing moved.
QString settleSignInRole(db::Database &commonDatabase, const QString &userName)
{
    const QString user = checkedName(userName, QStringLiteral("User name"));
    QString moved;
    onAttachment(commonDatabase, [&](db::Database &d) {
        // This return leaves only the lambda; moved is still empty then, so the caller learns that
        // nothing changed. A common database without the READER role has nothing to settle.
        if (!detail::hasRow(d, QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'READER'")))
            return;
        const QList<QPair<QString, QString>> name { { QStringLiteral("U"), user } };
        const QString registrations
            = QStringLiteral("SELECT 1 FROM KAS_FIRMAD KF JOIN KASUTAJAD K ON K.KAS_KOOD = KF.KAS_KOOD "
                             "WHERE UPPER(TRIM(K.SYSNIMI)) = :U");
        // No registration says nothing of her work yet.
        if (!detail::hasRow(d, registrations, name)) return;
        // The added condition fits because the query ends in its WHERE clause. Registrations with
        // LUGEJA 1 and 1 and KLIENDIHALDUR 0 find no row, so she is a reader only; a single LUGEJA
        // 0, or a KLIENDIHALDUR above 0, makes her a writer.
        const bool readerOnly = !detail::hasRow(
            d, registrations + QStringLiteral(" AND (KF.LUGEJA = 0 OR KF.KLIENDIHALDUR > 0)"), name);
        // Membership in a role is the privilege M in RDB$USER_PRIVILEGES, with the role's name in
        // RDB$RELATION_NAME.
        const auto holds = [&](const QString &role) {
            return detail::hasRow(d,
                QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = :U AND RDB$USER_TYPE = 8 "
                               "AND RDB$RELATION_NAME = :R AND RDB$PRIVILEGE = 'M'"),
                { { QStringLiteral("U"), user }, { QStringLiteral("R"), role } });
        };
        const QString from = readerOnly ? QStringLiteral("ACCOUNTANT") : QStringLiteral("READER");
        const QString to = readerOnly ? QStringLiteral("READER") : QStringLiteral("ACCOUNTANT");
        // Only a user who holds the role to be left is moved. One who has ADMINN alone holds
        // neither of the two and is not touched, and a second run after a move stops here as well.
        if (!holds(from)) return;
        // The new role first: she is never left without one.
        if (!holds(to)) execute(d, QStringLiteral("GRANT %1 TO USER %2").arg(to, identifier(user)));
        execute(d, QStringLiteral("REVOKE %1 FROM USER %2").arg(from, identifier(user)));
        moved = QStringLiteral("%1 signs in to %2 under %3 instead of %4 (%5)")
                    .arg(user, d.DatabaseName, to, from,
                        readerOnly ? QStringLiteral("a reader in every company registered")
                                   : QStringLiteral("a writer in a company registered"));
    });
    return moved;
}

// A reader gets READER whatever role was asked for. The role asked for is not lost:
// registerCompanyRows stores it as ROLE_ID, with LUGEJA beside it.
QString companyDatabaseRole(const QString &roleName, bool reader)
{
    return reader ? QStringLiteral("READER") : roleName;
}

// Leaves the rights to the database's own procedure GRANT_READER_RIGHTS, which must exist there.
// No inOwnWords is used, so a Firebird error reaches the caller as DbError.
void grantReaderRights(db::Database &companyDatabase)
{
    db::Transaction t(&companyDatabase);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("EXECUTE PROCEDURE GRANT_READER_RIGHTS"));
    s.ExecQuery();
    s.Close();
    scope.commit();
}

namespace
{

// KAS_KOOD decides between update and insert, so a second call with the same code rewrites that
// user's row, the login name and the flags included.
void addUserRow(db::Database &database, const User &user, const QString &code, const QString &sysName)
{
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral(
        "UPDATE OR INSERT INTO KASUTAJAD (KAS_KOOD, SYSNIMI, EESNIMI, PERENIMI, E_POST, IS_ADMIN, FULL_ACC, "
        "OMA_TOOTAJA)\n"
        "VALUES (:KAS_KOOD, :SYSNIMI, :EESNIMI, :PERENIMI, :E_POST, :IS_ADMIN, :FULL_ACC, :OMA_TOOTAJA)\n"
        "MATCHING (KAS_KOOD)"));
    s.ParamByName(QStringLiteral("KAS_KOOD")).setAsString(code);
    s.ParamByName(QStringLiteral("SYSNIMI")).setAsString(sysName);
    s.ParamByName(QStringLiteral("EESNIMI")).setAsString(user.firstName);
    s.ParamByName(QStringLiteral("PERENIMI")).setAsString(user.lastName);
    // Bound only when given, so that no empty string is stored as an address.
    if (!user.email.isEmpty()) s.ParamByName(QStringLiteral("E_POST")).setAsString(user.email);
    s.ParamByName(QStringLiteral("IS_ADMIN")).setAsInteger(user.isAdmin ? 1 : 0);
    s.ParamByName(QStringLiteral("FULL_ACC")).setAsInteger(user.fullAccess ? 1 : 0);
    s.ParamByName(QStringLiteral("OMA_TOOTAJA")).setAsInteger(user.ownEmployee ? 1 : 0);
    s.ExecQuery();
    s.Close();
    scope.commit();
}

// The server row of SERVERS that a common database on a server belongs to:
// the row of its host and port, else the primary row; empty for none.
QString serverIdOf(db::Database &database, const QString &commonDatabase)
{
    const db::DatabaseLocation l = db::parseDatabaseName(commonDatabase);
    if (!l.isRemote()) return QString();
    // The host is compared without regard to case, the port as text. A name without a port matches
    // only rows whose SERVER_PORT is blank or NULL, which COALESCE makes equal. If several rows
    // fit, the lowest SERVER_ID is taken.
    QString id = detail::firstValue(database,
        QStringLiteral("SELECT SERVER_ID FROM SERVERS WHERE UPPER(TRIM(SERVER_HOST)) = UPPER(:HOST) "
                       "AND COALESCE(TRIM(SERVER_PORT), '') = :PORT ORDER BY SERVER_ID"),
        { { QStringLiteral("HOST"), l.host }, { QStringLiteral("PORT"), l.port } });
    if (id.isEmpty())
        id = detail::firstValue(database,
            QStringLiteral("SELECT SERVER_ID FROM SERVERS WHERE IS_PRIMARY > 0 ORDER BY SERVER_ID"));
    return id;
}

// Makes the company's row if it is missing and then the user's link to it, both in one
// transaction, so an error before the commit leaves neither. The helpers hasRow and serverIdOf
// read in transactions of their own; they are called before the first write, so they miss nothing
// of this one.
void registerCompanyRows(db::Database &database, const Company &company, const QString &code,
    const QString &sysName, const QString &role, bool reader)
{
    const QString &commonDatabase = database.DatabaseName;
    db::Transaction t(&database);
    db::TransactionScope scope(t);

    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("SELECT KAS_KOOD FROM KASUTAJAD WHERE UPPER(TRIM(SYSNIMI)) = :SYSNIMI"));
    s.ParamByName(QStringLiteral("SYSNIMI")).setAsString(sysName);
    s.ExecQuery();
    // The link is stored under the user's code, not the login name, hence the demand that addUser
    // has run before.
    if (s.Eof())
        throw AdminError(QStringLiteral("User %1 has no row in KASUTAJAD; add the user first").arg(sysName));
    const QString userCode = s.AsString(0);
    s.Close();

    s.setSQL(QStringLiteral("SELECT ROLE_ID FROM ROLLID WHERE ROLE_NAME = :ROLE_NAME"));
    s.ParamByName(QStringLiteral("ROLE_NAME")).setAsString(role);
    s.ExecQuery();
    // The role must be listed in ROLLID, which supplies the ROLE_ID for the link. That the
    // database has an SQL role of this name is not enough.
    if (s.Eof())
        throw AdminError(QStringLiteral("Role %1 is not one of the company roles (ROLLID)").arg(role));
    const QString roleId = s.AsString(0);
    s.Close();

    s.setSQL(QStringLiteral("SELECT 1 FROM FIRMAD WHERE FIR_KOOD = :FIR_KOOD"));
    s.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(code);
    s.ExecQuery();
    const bool exists = !s.Eof();
    s.Close();
    // For a company already there, the name, legal form, file and chart passed in are ignored;
    // only the link below is written.
    if (!exists) {
        if (company.name.trimmed().isEmpty())
            throw AdminError(QStringLiteral("Company %1 is new: give its name").arg(code));
        const QString chart = company.chartId.trimmed();
        // An empty chart is allowed and passes. An unknown one is refused before the insert, and
        // the kinds on hand are read just to be listed in the message.
        if (!chart.isEmpty()
            && !detail::hasRow(database, QStringLiteral("SELECT 1 FROM KPLAAN_TYYP WHERE KPLAAN_ID = :ID"),
                { { QStringLiteral("ID"), chart } })) {
            QStringList known;
            db::Transaction rt(&database);
            db::TransactionScope readScope(rt);
            db::SqlStatement r(&rt);
            r.setSQL(QStringLiteral("SELECT KPLAAN_ID FROM KPLAAN_TYYP ORDER BY KPLAAN_ID"));
            r.ExecQuery();
            for (; !r.Eof(); r.Next())
                known << r.AsString(0).trimmed();
            r.Close();
            throw AdminError(
                QStringLiteral("Chart kind %1 is not in KPLAAN_TYYP of %2 (%3)")
                    .arg(chart, commonDatabase,
                        known.isEmpty() ? QStringLiteral("it has none; \"install\" makes EE")
                                        : QStringLiteral("it has ") + known.join(QStringLiteral(", "))));
        }
        // The company's server, and whether it is the first company there
        // that can serve as the base database of a password change.
        const QString serverId = serverIdOf(database, commonDatabase);
        // The first company with a file on a server gets 1. A later one gets 0 while the server
        // has a base company with STAATUS 0 and a file. Without a server row or a file name the
        // answer is 0 at once, and the query is not run.
        const bool base = !serverId.isEmpty() && !company.fileName.trimmed().isEmpty()
            && !detail::hasRow(database,
                QStringLiteral("SELECT 1 FROM FIRMAD WHERE SERVER_ID = :ID AND ON_ALUSBAAS > 0 "
                               "AND STAATUS = 0 AND FILE_NAME IS NOT NULL"),
                { { QStringLiteral("ID"), serverId } });
        s.setSQL(QStringLiteral(
            "INSERT INTO FIRMAD (FIR_KOOD, NIMI, OMVORM, FILE_NAME, KPLAAN_ID, ON_UNIKOOD, SERVER_ID, "
            "ON_ALUSBAAS)\n"
            "VALUES (:FIR_KOOD, :NIMI, :OMVORM, :FILE_NAME, :KPLAAN_ID, 1, :SERVER_ID, :ON_ALUSBAAS)"));
        // Empty for an embedded database or when SERVERS has no fitting row; toInt would turn that
        // into 0, a server number nobody chose, so the parameter is then not set.
        if (!serverId.isEmpty()) s.ParamByName(QStringLiteral("SERVER_ID")).setAsInteger(serverId.toInt());
        s.ParamByName(QStringLiteral("ON_ALUSBAAS")).setAsInteger(base ? 1 : 0);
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

    // Matching on user and company together means that registering the same pair again changes its
    // role and reader flag instead of adding a second link.
    s.setSQL(
        QStringLiteral("UPDATE OR INSERT INTO KAS_FIRMAD (KAS_KOOD, FIR_KOOD, ROLE_ID, LUGEJA)\n"
                       "VALUES (:KAS_KOOD, :FIR_KOOD, :ROLE_ID, :LUGEJA) MATCHING (KAS_KOOD, FIR_KOOD)"));
    s.ParamByName(QStringLiteral("KAS_KOOD")).setAsString(userCode);
    s.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(code);
    s.ParamByName(QStringLiteral("ROLE_ID")).setAsString(roleId);
    s.ParamByName(QStringLiteral("LUGEJA")).setAsInteger(reader ? 1 : 0);
    s.ExecQuery();
    s.Close();
    scope.commit();
}

} // namespace

} // namespace admin
