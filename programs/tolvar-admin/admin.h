#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace db
{
class Database;
}

// The administration work behind `tolvar-admin`: databases made from the
// db/ scripts, database users and their roles, companies registered for
// users, and the demo installation. Test fixtures make their databases
// through the same functions, so a test database is built as a real one.
//
// Database names are a bare path (embedded engine, no password checked) or
// host[/port]:path (a server).
namespace admin
{

// A refusal of the tool's own checks (bad names, files in the way, a
// missing schema). Failures of the server come as db::DbError.
class AdminError : public std::runtime_error
{
public:
    explicit AdminError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

enum class DatabaseKind { Common, Company, Updates };

// "common", "company", "updates": the schema sub-folder and the word of
// the command line.
QString kindName(DatabaseKind kind);
bool parseKind(const QString &text, DatabaseKind *kind);

// --- schema scripts

// A folder holding the common/, company/ and updates/ script folders.
bool isSchemaDir(const QString &dir);
// The schema folder of an installation: <bin>/../share/tolvar/db or
// <bin>/db beside the running program, else the source tree's db/ folder
// compiled in. Raises AdminError when none of them holds the scripts.
QString findSchemaDir();
// The .sql files of one kind, in file-name order (full paths).
QStringList schemaScripts(const QString &schemaDir, DatabaseKind kind);

// --- passwords

// What a password file gives: the password, and the user it is for when the
// file names one.
struct Secret {
    QString user; // ISC_USER of a Debian-style file, else empty
    QString password;
};
// The text of a password file or of standard input, in one of two forms:
// - a bare password on the first line (the line end is not part of it);
// - the form of Debian's /etc/firebird/3.0/SYSDBA.password: lines
//   KEY=VALUE (ISC_USER, ISC_PASSWORD; the value may stand in double or
//   single quotes), empty lines and comment lines that begin with "#".
// `source` names the file in errors; the password never appears in one.
// Raises AdminError for an empty password or a Debian-style file without
// ISC_PASSWORD.
Secret parseSecret(const QByteArray &text, const QString &source);

// --- connections

// Who does the work. For a bare path the password may be empty; the
// owner of new databases is this user.
struct Login {
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
};

bool isRemote(const QString &databaseName);
// A bare path made absolute; a server name as it is.
QString normalizeDatabaseName(const QString &databaseName);
// Sets name and parameters (user, password when given, role when given,
// lc_ctype UTF8) without connecting.
void setupConnection(db::Database &database, const QString &databaseName, const Login &login);

// A plain SQL name as the server stores it unquoted: a letter, then letters,
// digits, "_" or "$", at most 31 characters. Returns it in upper case;
// raises AdminError naming `what` otherwise.
QString checkedName(const QString &name, const QString &what);

// --- databases

// Creates a UTF8 database and runs the kind's scripts on it in file order.
// A bare path that already exists is refused (nothing is overwritten).
void createDatabase(
    DatabaseKind kind, const QString &databaseName, const Login &login, const QString &schemaDir);
// Runs the kind's scripts on a connected database.
void applySchema(db::Database &database, DatabaseKind kind, const QString &schemaDir);
// Runs one script of the kind, by its file name, on a connected database:
// the scripts written to run again on a database made before them.
void applySchemaScript(
    db::Database &database, DatabaseKind kind, const QString &schemaDir, const QString &fileName);

// --- users and roles

// Creates a database user with a password on the server that holds the
// database (CREATE USER needs a server: the embedded engine checks no
// password). A user of that name that the server already knows is refused
// with an AdminError. The password never appears in an error text.
void createUser(
    const QString &databaseName, const Login &sysdba, const QString &userName, const QString &password);
// Sets a new password for a database user on the server of the database.
void setUserPassword(
    const QString &databaseName, const Login &sysdba, const QString &userName, const QString &password);
// Whether the server of the database knows a database user of that name.
bool userExists(const QString &databaseName, const Login &sysdba, const QString &userName);
// Checks, before anything is made, that a user given these roles in the
// common database could sign in: at least one role, every role defined
// there, and at least one of them granted SELECT on KASUTAJA_LOGIN_VIEW.
// Raises AdminError naming the role or the view otherwise. A database
// without the login view (not a common database) is only checked for the
// roles.
void checkSignInRoles(const QString &databaseName, const Login &login, const QStringList &roles);
// Grants SQL roles to a user name in one database; works embedded too. A
// role the database does not define is refused with an AdminError.
void grantRoles(
    const QString &databaseName, const Login &login, const QString &userName, const QStringList &roles);
// The same on an attachment that the caller keeps open as a user who may
// grant them (as addUser and registerCompany below): each new attachment
// loads the database's metadata afresh, so a caller that adds many users or
// companies connects once.
void grantRoles(db::Database &database, const QString &userName, const QStringList &roles);

// A row of KASUTAJAD.
struct User {
    QString code; // KAS_KOOD
    QString sysName; // database user name (SYSNIMI)
    QString firstName;
    QString lastName;
    QString email;
    bool isAdmin = false;
    bool fullAccess = false;
    bool ownEmployee = false;
};
// Adds the user's row to the common database, or updates the row of that
// code.
void addUser(const QString &commonDatabase, const Login &login, const User &user);
void addUser(db::Database &commonDatabase, const User &user);

// A row of FIRMAD.
struct Company {
    QString code; // FIR_KOOD, at most 5 characters
    QString name; // NIMI
    QString legalForm; // OMVORM
    QString fileName; // FILE_NAME, relative to DataDir
    QString chartId; // KPLAAN_ID, empty for none
};
// Registers a company for a user: the company's row when the code is new
// (an existing row is kept as it is), and the user's access to it under a
// role ("ADMINN" or "ACCOUNTANT"), as a reader when asked. The user must
// have a row in KASUTAJAD; a chart kind must be one of KPLAAN_TYYP. A new
// company of a common database on a server is linked to that server's row
// of SERVERS (SERVER_ID), so that a password change reaches it; when the
// server has no base database for the password change yet, the company
// becomes it (ON_ALUSBAAS).
// The user's sign-in role then follows the registration (settleSignInRole);
// the line it says, empty when it stayed.
QString registerCompany(const QString &commonDatabase, const Login &login, const Company &company,
    const QString &userName, const QString &roleName, bool reader);
QString registerCompany(db::Database &commonDatabase, const Company &company, const QString &userName,
    const QString &roleName, bool reader);
// A user who only reads (every company she is registered for, as a reader
// and no client manager) signs in to the common database under READER,
// which writes nothing there; one who writes in some company under
// ACCOUNTANT. Moves a user who holds the other of the two; ADMINN and a
// user without either role are left as they are, as is a common database
// made before it had the role READER. Gives the line of the move, empty
// when nothing moved.
QString settleSignInRole(db::Database &commonDatabase, const QString &userName);
// The role a user registered under `roleName` opens the company database
// with: READER for a reader, whose rights there are reading only.
QString companyDatabaseRole(const QString &roleName, bool reader);
// Grants READER what a reader may use of everything the company database
// holds now; for objects added after the schema scripts (the optional parts).
void grantReaderRights(db::Database &companyDatabase);

// --- chart of accounts

// The general chart that an installation starts from (and the demo's
// companies use): account number and name.
QList<QPair<QString, QString>> startingChart();
// The chart kind of the starting chart: "EE", "Eesti üldine kontoplaan".
QString startingChartId();
QString startingChartName();

// --- installation on a server

// The files of an installation in its folder on the server.
QString commonFileName(); // tolvar.fdb
QString updatesFileName(); // FinUpdates.fdb, beside the common database
QString baseFileName(); // alusbaas.fdb, the base database of the server

struct InstallOptions {
    QString server; // host[/port] as the desktops reach the server
    QString dir; // folder of the databases on the server
    QString adminName; // database user of the first administrator
    QString adminPassword; // needed only when that user is made
    QString adminCode; // KAS_KOOD; empty: the name, at most 10 characters
    QString firstName;
    QString lastName;
    QString email;
    QString iniFile; // the tolvarini.ini to write ([Main])
    QString updateUser = QStringLiteral("VERSIONUPDATER");
};

// The installation of an accounting firm on a Firebird server, made step by
// step and only where a step's result is missing, so that running it again
// changes nothing that exists:
// 1. the common database <dir>/tolvar.fdb with its roles ADMINN, ACCOUNTANT;
// 2. the chart kind EE with the starting chart as its general chart;
// 3. the update database <dir>/FinUpdates.fdb and its read-only database
//    user (VERSIONUPDATER) with a password of its own;
// 4. the server's row in SERVERS and its base database <dir>/alusbaas.fdb
//    (a company database registered with ON_ALUSBAAS) for the password
//    change;
// 5. the first administrator: database user, role ADMINN, row in KASUTAJAD;
// 6. the [Main] section of the ini file with the update password, mode 0600.
// `progress` hears of each step before it is taken. Returns what was done.
struct InstallResult {
    bool changed = false;
    QStringList lines;
    // Steps left undone because the data stands in their way, each with
    // what to mend first; the rest of the installation is done.
    QStringList problems;
};
InstallResult install(const InstallOptions &options, const Login &sysdba, const QString &schemaDir,
    const std::function<void(const QString &)> &progress);

// --- demo

struct DemoResult {
    bool changed = false; // anything was made or written
    QStringList lines; // what was made (or that nothing was), for the user
};
// The demo installation in `dir`: the embedded common database tolvar.fdb,
// two company databases (DEMO1 with partners, four months of books, open
// items, saved report sets and a bank statement beside it), the update database
// FinUpdates.fdb, three users (administrator, accountant, reader) with
// their companies, and the [Main] section of `iniFile`. What is already
// present is left alone.
DemoResult makeDemo(const QString &dir, const QString &iniFile, const QString &schemaDir);

// Sets keys of one section of a UTF-8 ini file, keeping every other line.
// Returns false when the file already held these values (nothing written).
// A private file (it holds a password) is written with mode 0600 from its
// first byte on, and an existing one is brought to that mode.
bool writeIniSection(const QString &iniFile, const QString &section,
    const QList<QPair<QString, QString>> &values, bool privateFile = false);
// The value of a key of one section of an ini file, empty when missing.
QString readIniValue(const QString &iniFile, const QString &section, const QString &key);

// --- command line

// Runs one command of `tolvar-admin` (args without the program name);
// returns the exit code. Reports go to `out`, errors to `err`.
int runCommandLine(const QStringList &args, const std::function<void(const QString &)> &out,
    const std::function<void(const QString &)> &err);

} // namespace admin
