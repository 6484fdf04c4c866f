#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace db { class Database; }

// The administration work behind `tolvar-admin`: databases made from the
// db/ scripts, database users and their roles, companies registered for
// users, and the demo installation. Test fixtures make their databases
// through the same functions, so a test database is built as a real one.
//
// Database names are a bare path (embedded engine, no password checked) or
// host[/port]:path (a server).
namespace admin {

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

// --- connections

// Who does the work. For a bare path the password may be empty; the
// owner of new databases is this user.
struct Login
{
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
void createDatabase(DatabaseKind kind, const QString &databaseName, const Login &login,
                    const QString &schemaDir);
// Runs the kind's scripts on a connected database.
void applySchema(db::Database &database, DatabaseKind kind, const QString &schemaDir);

// --- users and roles

// Creates a database user with a password on the server that holds the
// database (CREATE USER needs a server: the embedded engine checks no
// password). The password never appears in an error text.
void createUser(const QString &databaseName, const Login &sysdba, const QString &userName,
                const QString &password);
// Grants SQL roles to a user name in one database; works embedded too.
void grantRoles(const QString &databaseName, const Login &login, const QString &userName,
                const QStringList &roles);

// A row of KASUTAJAD.
struct User
{
    QString code;        // KAS_KOOD
    QString sysName;     // database user name (SYSNIMI)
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

// A row of FIRMAD.
struct Company
{
    QString code;        // FIR_KOOD, at most 5 characters
    QString name;        // NIMI
    QString legalForm;   // OMVORM
    QString fileName;    // FILE_NAME, relative to DataDir
    QString chartId;     // KPLAAN_ID, empty for none
};
// Registers a company for a user: the company's row when the code is new
// (an existing row is kept as it is), and the user's access to it under a
// role ("ADMINN" or "ACCOUNTANT"), as a reader when asked. The user must
// have a row in KASUTAJAD.
void registerCompany(const QString &commonDatabase, const Login &login, const Company &company,
                     const QString &userName, const QString &roleName, bool reader);

// --- demo

struct DemoResult
{
    bool changed = false;    // anything was made or written
    QStringList lines;       // what was made (or that nothing was), for the user
};
// The demo installation in `dir`: the embedded common database tolvar.fdb,
// two company databases with a small chart of accounts, the update database
// FinUpdates.fdb, three users (administrator, accountant, reader) with
// their companies, and the [Main] section of `iniFile`. What is already
// present is left alone.
DemoResult makeDemo(const QString &dir, const QString &iniFile, const QString &schemaDir);

// Sets keys of one section of a UTF-8 ini file, keeping every other line.
// Returns false when the file already held these values (nothing written).
bool writeIniSection(const QString &iniFile, const QString &section,
                     const QList<QPair<QString, QString>> &values);

// --- command line

// Runs one command of `tolvar-admin` (args without the program name);
// returns the exit code. Reports go to `out`, errors to `err`.
int runCommandLine(const QStringList &args, const std::function<void(const QString &)> &out,
                   const std::function<void(const QString &)> &err);

} // namespace admin
