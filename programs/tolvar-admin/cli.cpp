/*
 * Turns the words of one command line into calls of the admin functions, and their outcome into
 * report lines and an exit code. runCommandLine refuses passwords given as arguments, parses the
 * rest, packs the result into a CommandContext and hands it to the function that kCommands pairs
 * with the command's name. That function checks its arguments, gets its passwords through the
 * context where it needs them, and then does the work. Refusals and failures travel up as
 * exceptions and become an exit code in one place; only install also returns 1 itself, for steps
 * left undone.
 */
#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/importlibs.h"

#include "platform/db/dberror.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace admin
{

namespace
{

// Printed through QString::fromLatin1, so the text has to stay within Latin-1. The defaults it
// names (SYSDBA, tolvarini.ini beside the programs) are set elsewhere, in addCommandOptions and
// programIni, and have to be changed together with it.
const char kUsage[]
    = "Usage: tolvar-admin COMMAND ...\n"
      "\n"
      "Databases are a bare path (embedded engine) or host[/port]:path (server).\n"
      "\n"
      "  install --server HOST[/PORT] --dir FOLDER --admin NAME [--ini FILE]\n"
      "           [--first-name N] [--last-name N] [--email E] [--code C] [--update-user NAME]\n"
      "                                   set up a firm's installation on a Firebird server:\n"
      "                                   the common database FOLDER/tolvar.fdb with its roles,\n"
      "                                   the chart kind EE with its general chart, the update\n"
      "                                   database FOLDER/FinUpdates.fdb and its read-only user,\n"
      "                                   the server's row and base database (FOLDER/alusbaas.fdb)\n"
      "                                   for the password change, the administrator NAME (role\n"
      "                                   ADMINN) and the [Main] section of FILE (default:\n"
      "                                   tolvarini.ini beside the programs), mode 0600. What\n"
      "                                   exists is left as it is: running it again changes nothing.\n"
      "  create KIND DATABASE             make a database of KIND common, company or updates\n"
      "                                   from the schema scripts, in file order\n"
      "  create-user DATABASE USER --roles R1[,R2]\n"
      "                                   make a database user on the server of DATABASE and\n"
      "                                   grant it roles in DATABASE (ADMINN, ACCOUNTANT, READER:\n"
      "                                   a user without a role could not sign in)\n"
      "  grant DATABASE USER R1[,R2]      grant roles to a user name in DATABASE\n"
      "  add-user DATABASE USER --code C [--first-name N] [--last-name N] [--email E]\n"
      "           [--admin] [--full-access] [--own-employee]\n"
      "                                   add or update the user's row in the common DATABASE\n"
      "  register-company DATABASE CODE USER [--name N] [--legal-form F] [--file F]\n"
      "           [--chart ID] [--role ADMINN|ACCOUNTANT] [--reader] [--company-database DB]\n"
      "                                   register a company for a user in the common DATABASE\n"
      "                                   (and grant the role in the company database DB, or\n"
      "                                   READER for a reader, who may only read there); a\n"
      "                                   new company is linked to its server's row. A user who\n"
      "                                   only reads her companies signs in under READER, one who\n"
      "                                   writes in any under ACCOUNTANT: the role moves with it\n"
      "  demo --dir DIR --ini INIFILE     make the demo installation in DIR and write INIFILE\n"
      "\n"
      "Options of every command:\n"
      "  --schema DIR                     the schema folder (default: found beside the program)\n"
      "  --sysdba-user NAME               who does the work (default SYSDBA, or ISC_USER of the\n"
      "                                   password file)\n"
      "  --sysdba-password-file FILE      that user's password (else TOLVAR_SYSDBA_PASSWORD):\n"
      "                                   a file holding the password on its first line, or\n"
      "                                   Debian's /etc/firebird/3.0/SYSDBA.password (ISC_PASSWORD=);\n"
      "                                   \"-\" reads standard input; the embedded engine needs none\n"
      "  --password-file FILE             password of the new user of create-user and install\n"
      "                                   (else TOLVAR_ADMIN_PASSWORD); \"-\" reads standard input\n"
      "\n"
      "Passwords are never taken as arguments: other users of the machine could read them.\n";

// A command line that cannot be run as typed. It is a type apart from AdminError so that
// runCommandLine can answer it with the usage text and exit code 2, where a refusal of the work
// itself gives its message alone and 1. The QString is kept beside what() so that the message
// reaches the report without a trip through an 8-bit encoding.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &m)
        : std::runtime_error(m.toStdString())
        , message(m)
    {
    }
    QString message;
};

// A password from a file (the whole file, see parseSecret) or from the
// first line of standard input for "-".
Secret readSecret(const QString &file, const QString &what)
{
    // `what` and the file name go into the error texts, the content never does. The bytes are
    // passed on undecoded; parseSecret does the decoding and takes off the line end that readLine
    // leaves.
    QByteArray data;
    QString source = file;
    if (file == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            throw AdminError(QStringLiteral("Cannot read the %1 from standard input").arg(what));
        // One line only, so that a password typed at a terminal is complete at Enter, without an
        // end-of-file.
        data = in.readLine();
        source = QStringLiteral("standard input");
    } else {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw AdminError(
                QStringLiteral("Cannot read the %1 from %2: %3").arg(what, file, f.errorString()));
        // The read is bounded: of a longer file only the first 65536 bytes are looked at, so a
        // wrong or endless file cannot fill the memory.
        data = f.read(64 * 1024);
    }
    return parseSecret(data, source);
}

// Items are trimmed and blank ones dropped: "ADMINN, ,READER" gives ADMINN and READER, and " , "
// gives an empty list, which the callers refuse.
QStringList splitList(const QString &text)
{
    QStringList items;
    for (const QString &s : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!s.trimmed().isEmpty()) items << s.trimmed();
    }
    return items;
}

// Unquotes a value of a KEY=VALUE line as a shell would read a simple one.
QString unquoted(QString value)
{
    value = value.trimmed();
    // The size test matters for a value that is one lone quote: it both starts and ends with the
    // quote, yet holds no pair to take off. Between single quotes everything is literal,
    // backslashes too.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
        const QString inner = value.mid(1, value.size() - 2);
        QString out;
        // Between double quotes a backslash disappears only before a double quote, a backslash, $
        // or `. So "a\$b" gives a$b, while "a\nb" keeps its backslash and its n. A backslash at
        // the very end has nothing to escape and is kept.
        for (int i = 0; i < inner.size(); ++i) {
            if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size()
                && QStringLiteral("\"\\$`").contains(inner[i + 1]))
                ++i;
            out += inner[i];
        }
        return out;
    }
    return value;
}

// The programs' folder: where the programs read tolvarini.ini.
QString programIni()
{
    // applicationDirPath needs an application object. A caller that runs commands without one,
    // which runCommandLine permits, gets the current folder instead.
    const QString dir
        = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(dir).filePath(QStringLiteral("tolvarini.ini"));
}

} // namespace

// Works in two passes: the first decides which of the two forms the text has, the second reads it.
// The form has to be known first, because a bare password may itself contain "=" or begin with
// "#".
Secret parseSecret(const QByteArray &data, const QString &source)
{
    // Splitting always gives at least one line, so an empty text arrives below as one empty line
    // and is refused as an empty password.
    QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (QString &l : lines) {
        // Only the carriage return of a Windows line end goes. Spaces stay, since in the bare form
        // they belong to the password.
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    }
    // Counts the lines that are not blank. It tells a password that begins with "#" from a
    // comment: "#abc" alone is one filled line and stays a bare password, while "# note" followed
    // by another filled line is read as KEY=VALUE and never yields the comment as the password.
    int filled = 0;
    bool keyed = false;
    for (const QString &l : lines) {
        const QString t = l.trimmed();
        if (!t.isEmpty()) ++filled;
        if (t.startsWith(QLatin1String("ISC_PASSWORD=")) || t.startsWith(QLatin1String("ISC_USER=")))
            keyed = true;
    }
    // A file of several lines that begins with a comment is Debian's form
    // too, even when its ISC_PASSWORD line is missing.
    if (!keyed && filled > 1 && lines.value(0).trimmed().startsWith(QLatin1Char('#'))) keyed = true;

    Secret secret;
    if (!keyed) {
        // The first line exactly as it stands, with no trimming and no unquoting; later lines are
        // ignored. A blank first line is not skipped in search of a later one.
        secret.password = lines.value(0);
        if (secret.password.isEmpty())
            throw AdminError(QStringLiteral("The password given in %1 is empty").arg(source));
        return secret;
    }
    // Kept apart from the value so that a missing ISC_PASSWORD line and one with an empty value
    // get different errors.
    bool found = false;
    for (const QString &l : lines) {
        const QString t = l.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) continue;
        // The first "=" divides the line, so the value may hold more of them: ISC_PASSWORD=a=b
        // gives the password a=b. Lines without one are passed over, as are keys other than the
        // two below.
        const int eq = t.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = t.left(eq).trimmed();
        const QString value = unquoted(t.mid(eq + 1));
        if (key == QLatin1String("ISC_PASSWORD")) {
            // When a key is repeated, the last line wins.
            secret.password = value;
            found = true;
        } else if (key == QLatin1String("ISC_USER")) {
            secret.user = value;
        }
    }
    if (!found) throw AdminError(QStringLiteral("%1 has no line ISC_PASSWORD=...").arg(source));
    if (secret.password.isEmpty())
        throw AdminError(QStringLiteral("The password given in %1 (ISC_PASSWORD) is empty").arg(source));
    return secret;
}

namespace
{

// One option set serves the commands, so an option that a command does not read is accepted and
// has no effect there. An entry with a value name takes a value; one without is a switch. A
// default is returned by value() but leaves isSet() false, which CommandContext::sysdba relies on
// to tell a typed user from the default.
void addCommandOptions(QCommandLineParser &p, bool installing)
{
    p.addOptions({
        { QStringLiteral("schema"), QString(), QStringLiteral("dir") },
        { QStringLiteral("sysdba-user"), QString(), QStringLiteral("name"), QStringLiteral("SYSDBA") },
        { QStringLiteral("sysdba-password-file"), QString(), QStringLiteral("file") },
        { QStringLiteral("password-file"), QString(), QStringLiteral("file") },
        { QStringLiteral("roles"), QString(), QStringLiteral("list") },
        { QStringLiteral("code"), QString(), QStringLiteral("code") },
        { QStringLiteral("first-name"), QString(), QStringLiteral("name") },
        { QStringLiteral("last-name"), QString(), QStringLiteral("name") },
        { QStringLiteral("email"), QString(), QStringLiteral("address") },
        { QStringLiteral("full-access"), QString() },
        { QStringLiteral("own-employee"), QString() },
        { QStringLiteral("name"), QString(), QStringLiteral("name") },
        { QStringLiteral("legal-form"), QString(), QStringLiteral("form") },
        { QStringLiteral("file"), QString(), QStringLiteral("file") },
        { QStringLiteral("chart"), QString(), QStringLiteral("id") },
        { QStringLiteral("role"), QString(), QStringLiteral("role"), QStringLiteral("ACCOUNTANT") },
        { QStringLiteral("reader"), QString() },
        { QStringLiteral("company-database"), QString(), QStringLiteral("database") },
        { QStringLiteral("dir"), QString(), QStringLiteral("dir") },
        { QStringLiteral("ini"), QString(), QStringLiteral("file") },
        { QStringLiteral("server"), QString(), QStringLiteral("host") },
        { QStringLiteral("update-user"), QString(), QStringLiteral("name"),
            QStringLiteral("VERSIONUPDATER") },
    });
    // "--admin NAME" names the administrator of install; elsewhere "--admin"
    // is the switch of add-user.
    if (installing)
        p.addOption({ QStringLiteral("admin"), QString(), QStringLiteral("name") });
    else
        p.addOption({ QStringLiteral("admin"), QString() });
}

// What a command works with: the parsed options, its positional arguments
// and where it reports.
struct CommandContext {
    // The members are references to locals and parameters of runCommandLine, so a context must not
    // outlive that call. `pos` does not contain the command: for "create company a.fdb" it holds
    // "company" and "a.fdb".
    const QCommandLineParser &p;
    const QStringList &pos;
    const QString &command;
    const std::function<void(const QString &)> &out;
    const std::function<void(const QString &)> &err;

    // The count must match exactly; a surplus argument is refused like a missing one. Each command
    // calls this first, because the indexing of `pos` that follows depends on it.
    void needArgs(int n, const char *shape) const
    {
        if (pos.size() != n)
            throw UsageError(QStringLiteral("%1 takes %2").arg(command, QString::fromLatin1(shape)));
    }
    QString schemaDir() const
    {
        return p.isSet(QStringLiteral("schema")) ? p.value(QStringLiteral("schema")) : findSchemaDir();
    }
    // Who does the work on `database`. A server always asks for a password:
    // a missing one is said here, not by the server.
    Login sysdba(const QString &database) const
    {
        // The user is chosen in this order: --sysdba-user when typed, else ISC_USER of the
        // password file in upper case, else the default SYSDBA. A given password file also settles
        // the password: the environment variable is then not looked at.
        Login l;
        l.user = p.value(QStringLiteral("sysdba-user"));
        QString source;
        if (p.isSet(QStringLiteral("sysdba-password-file"))) {
            const Secret s = readSecret(
                p.value(QStringLiteral("sysdba-password-file")), QStringLiteral("SYSDBA password"));
            l.password = s.password;
            if (!p.isSet(QStringLiteral("sysdba-user")) && !s.user.trimmed().isEmpty())
                l.user = s.user.trimmed().toUpper();
        } else {
            l.password = qEnvironmentVariable("TOLVAR_SYSDBA_PASSWORD");
        }
        // An empty `database` stands for work that is always on a server, as runInstall passes it.
        // For a bare path an empty password goes through.
        if (l.password.isEmpty() && (database.isEmpty() || isRemote(database)))
            throw AdminError(
                QStringLiteral("No password for %1 on the server: give --sysdba-password-file FILE "
                               "(Debian's /etc/firebird/3.0/SYSDBA.password will do), set "
                               "TOLVAR_SYSDBA_PASSWORD, or give --sysdba-password-file - and type it")
                    .arg(l.user));
        return l;
    }
    // May return an empty text, which the callers treat differently: runCreateUser refuses it,
    // while runInstall passes it on, since install needs it only when the administrator's database
    // user has yet to be made.
    QString newPassword() const
    {
        if (p.isSet(QStringLiteral("password-file")))
            return readSecret(p.value(QStringLiteral("password-file")), QStringLiteral("password")).password;
        return qEnvironmentVariable("TOLVAR_ADMIN_PASSWORD");
    }
};

int runInstall(const CommandContext &c)
{
    c.needArgs(0, "--server HOST[/PORT] --dir FOLDER --admin NAME");
    // The trimming makes an option given as blanks count as missing.
    for (const char *option : { "server", "dir", "admin" }) {
        if (c.p.value(QLatin1String(option)).trimmed().isEmpty())
            throw UsageError(
                QStringLiteral("install needs --server HOST[/PORT], --dir FOLDER and --admin NAME"));
    }
    InstallOptions o;
    o.server = c.p.value(QStringLiteral("server"));
    o.dir = c.p.value(QStringLiteral("dir"));
    o.adminName = c.p.value(QStringLiteral("admin"));
    o.adminCode = c.p.value(QStringLiteral("code"));
    o.firstName = c.p.value(QStringLiteral("first-name"));
    o.lastName = c.p.value(QStringLiteral("last-name"));
    o.email = c.p.value(QStringLiteral("email"));
    // --ini is tested with isSet because its default is not fixed: it depends on where the program
    // stands.
    o.iniFile = c.p.isSet(QStringLiteral("ini")) ? c.p.value(QStringLiteral("ini")) : programIni();
    o.updateUser = c.p.value(QStringLiteral("update-user"));
    const Login login = c.sysdba(QString());
    o.adminPassword = c.newPassword();
    const InstallResult r = install(o, login, c.schemaDir(), c.out);
    // A problem is a step left undone, not a stop: the other steps are finished by now. The exit
    // code is still 1, so that a calling script notices.
    if (!r.problems.isEmpty()) {
        for (const QString &problem : r.problems)
            c.err(QStringLiteral("tolvar-admin: %1").arg(problem));
        return 1;
    }
    return 0;
}

int runCreate(const CommandContext &c)
{
    c.needArgs(2, "KIND DATABASE");
    DatabaseKind kind;
    if (!parseKind(c.pos[0], &kind))
        throw UsageError(QStringLiteral("Unknown kind \"%1\": common, company or updates").arg(c.pos[0]));
    // The password and the schema folder are settled before the first report, so that a missing
    // one is said at once and not after a line that announces the work.
    const Login login = c.sysdba(c.pos[1]);
    const QString dir = c.schemaDir();
    c.out(QStringLiteral("Making the %1 database %2 from the schema scripts (this takes a while) ...")
              .arg(kindName(kind), normalizeDatabaseName(c.pos[1])));
    QElapsedTimer timer;
    timer.start();
    createDatabase(kind, c.pos[1], login, dir);
    // Milliseconds are shown as seconds with one decimal: 12345 gives 12.3.
    c.out(QStringLiteral("Made the %1 database %2 (%3 s)")
              .arg(kindName(kind), normalizeDatabaseName(c.pos[1]))
              .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    return 0;
}

int runCreateUser(const CommandContext &c)
{
    c.needArgs(2, "DATABASE USER --roles R1[,R2]");
    // Roles, server name and password are checked first, as none of these needs a connection.
    const QStringList roles = splitList(c.p.value(QStringLiteral("roles")));
    if (roles.isEmpty())
        throw UsageError(QStringLiteral("create-user needs --roles: ADMINN for an administrator, ACCOUNTANT "
                                        "for a bookkeeper (a user without a role could not sign in)"));
    if (!isRemote(c.pos[0]))
        throw AdminError(
            QStringLiteral("Database users are made on a server (host:path); the embedded engine "
                           "checks no password"));
    const QString password = c.newPassword();
    if (password.isEmpty())
        throw AdminError(QStringLiteral("No password for the new user: set TOLVAR_ADMIN_PASSWORD or give "
                                        "--password-file FILE (\"-\" reads standard input)"));
    const Login login = c.sysdba(c.pos[0]);
    // Nothing is made for a user who could not sign in.
    checkSignInRoles(c.pos[0], login, roles);
    // The user comes before the grant, and each is reported as soon as it is done. If the grant
    // fails, the first line shows that the user exists; create-user would then refuse the name,
    // and the grant command can give the roles.
    createUser(c.pos[0], login, c.pos[1], password);
    c.out(QStringLiteral("Made the database user %1").arg(c.pos[1].toUpper()));
    grantRoles(c.pos[0], login, c.pos[1], roles);
    c.out(QStringLiteral("Granted %1 to %2 in %3")
              .arg(roles.join(QStringLiteral(", ")).toUpper(), c.pos[1].toUpper(), c.pos[0]));
    return 0;
}

int runGrant(const CommandContext &c)
{
    c.needArgs(3, "DATABASE USER ROLES");
    const QStringList roles = splitList(c.pos[2]);
    if (roles.isEmpty()) throw UsageError(QStringLiteral("No roles given"));
    grantRoles(c.pos[0], c.sysdba(c.pos[0]), c.pos[1], roles);
    c.out(QStringLiteral("Granted %1 to %2 in %3")
              .arg(roles.join(QStringLiteral(", ")).toUpper(), c.pos[1].toUpper(), c.pos[0]));
    return 0;
}

int runAddUser(const CommandContext &c)
{
    c.needArgs(2, "DATABASE USER");
    // The code identifies the row: addUser updates the row that has this code, and otherwise adds
    // one.
    if (!c.p.isSet(QStringLiteral("code"))) throw UsageError(QStringLiteral("add-user needs --code"));
    User u;
    u.code = c.p.value(QStringLiteral("code"));
    u.sysName = c.pos[1];
    u.firstName = c.p.value(QStringLiteral("first-name"));
    u.lastName = c.p.value(QStringLiteral("last-name"));
    u.email = c.p.value(QStringLiteral("email"));
    // A switch here, since runCommandLine registers "admin" with a value for install only.
    u.isAdmin = c.p.isSet(QStringLiteral("admin"));
    u.fullAccess = c.p.isSet(QStringLiteral("full-access"));
    u.ownEmployee = c.p.isSet(QStringLiteral("own-employee"));
    addUser(c.pos[0], c.sysdba(c.pos[0]), u);
    c.out(QStringLiteral("User %1 (%2) is in %3").arg(c.pos[1].toUpper(), u.code, c.pos[0]));
    return 0;
}

int runRegisterCompany(const CommandContext &ctx)
{
    ctx.needArgs(3, "DATABASE CODE USER");
    Company c;
    c.code = ctx.pos[1];
    c.name = ctx.p.value(QStringLiteral("name"));
    c.legalForm = ctx.p.value(QStringLiteral("legal-form"));
    c.fileName = ctx.p.value(QStringLiteral("file"));
    c.chartId = ctx.p.value(QStringLiteral("chart"));
    const QString role = ctx.p.value(QStringLiteral("role"));
    const bool reader = ctx.p.isSet(QStringLiteral("reader"));
    // One login for the whole command: it registers in the common database and also grants in the
    // company database.
    const Login login = ctx.sysdba(ctx.pos[0]);
    // The registration comes first and stands even if the grant below fails. Running the command
    // again is then possible, because registerCompany keeps an existing company row.
    const QString moved = registerCompany(ctx.pos[0], login, c, ctx.pos[2], role, reader);
    ctx.out(QStringLiteral("Company %1 is registered for %2 under role %3%4")
                .arg(c.code, ctx.pos[2].toUpper(), role.toUpper(),
                    reader ? QStringLiteral(" as a reader") : QString()));
    if (!moved.isEmpty()) ctx.out(moved);
    if (ctx.p.isSet(QStringLiteral("company-database"))) {
        // The role in the company database can differ from the registered one: with --reader it is
        // READER, whatever --role says.
        const QString companyRole = companyDatabaseRole(role, reader);
        grantRoles(ctx.p.value(QStringLiteral("company-database")), login, ctx.pos[2], { companyRole });
        ctx.out(QStringLiteral("Granted %1 to %2 in %3")
                    .arg(companyRole.toUpper(), ctx.pos[2].toUpper(),
                        ctx.p.value(QStringLiteral("company-database"))));
        // The company's own bank-statement import, as the installation's base database has it;
        // a second registration finds it there and changes nothing.
        for (const QString &line :
            registerImportLibraries(ctx.pos[0], { ctx.p.value(QStringLiteral("company-database")) }, login))
            ctx.out(line);
    }
    return 0;
}

int runDemo(const CommandContext &c)
{
    c.needArgs(0, "--dir DIR --ini INIFILE");
    // isSet is the test, so neither folder nor ini file is ever assumed. No login is read, because
    // the demo's databases are embedded.
    if (!c.p.isSet(QStringLiteral("dir")) || !c.p.isSet(QStringLiteral("ini")))
        throw UsageError(QStringLiteral("demo needs --dir DIR and --ini INIFILE"));
    const DemoResult r
        = makeDemo(c.p.value(QStringLiteral("dir")), c.p.value(QStringLiteral("ini")), c.schemaDir());
    for (const QString &l : r.lines)
        c.out(l);
    return 0;
}

// The commands by name; each gives the program's exit code.
const std::pair<const char *, int (*)(const CommandContext &)> kCommands[] = {
    { "install", runInstall },
    { "create", runCreate },
    { "create-user", runCreateUser },
    { "grant", runGrant },
    { "add-user", runAddUser },
    { "register-company", runRegisterCompany },
    { "demo", runDemo },
};

} // namespace

// Returns 0 when the command did its work or help was asked for, 1 when the work was refused or
// failed, and 2 when the command line was wrong. Exceptions derived from std::exception that a
// command throws end here as one line to `err`.
int runCommandLine(const QStringList &args, const std::function<void(const QString &)> &out,
    const std::function<void(const QString &)> &err)
{
    // Comes before everything else, help included, and looks at each argument whole. Cutting at
    // "=" catches both spellings: "--password=x" gives "--password" and is refused, while
    // "--password-file=f" gives "--password-file" and passes. The message does not repeat the
    // argument, so the password is not printed.
    for (const QString &a : args) {
        const QString name = a.section(QLatin1Char('='), 0, 0);
        if (name == QLatin1String("--password") || name == QLatin1String("--sysdba-password")
            || name == QLatin1String("-p")) {
            err(QStringLiteral("tolvar-admin: passwords are not taken on the command line, where other users "
                               "could read them: use TOLVAR_ADMIN_PASSWORD / TOLVAR_SYSDBA_PASSWORD or "
                               "--password-file / --sysdba-password-file (\"-\" reads standard input)"));
            return 2;
        }
    }
    // The same text serves two cases: asked for, it is a result (`out`, 0); with no arguments it
    // is an error (`err`, 2). Only the first word is looked at.
    if (args.isEmpty() || args.first() == QLatin1String("help") || args.first() == QLatin1String("--help")
        || args.first() == QLatin1String("-h")) {
        (args.isEmpty() ? err : out)(QString::fromLatin1(kUsage));
        return args.isEmpty() ? 2 : 0;
    }

    const QString command = args.first();
    // Has to be known before parsing, because the option table decides whether the word after
    // --admin is its value. With install's table, "--admin --code 5" would take "--code" as the
    // administrator's name.
    const bool installing = command == QLatin1String("install");
    QCommandLineParser p;
    // Makes "-dir x" mean --dir; by default Qt would read it as the short options d, i and r.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addCommandOptions(p, installing);

    try {
        QStringList argv = args;
        argv.removeFirst();
        // The parser skips the first element as the program's name, so one has to stand there in
        // place of the command, or the first real argument would be lost.
        argv.prepend(QStringLiteral("tolvar-admin"));
        // parse() only reports an error, whereas process() would print it and end the program
        // itself, past `err` and the exit codes here.
        if (!p.parse(argv)) throw UsageError(p.errorText());
        const QStringList pos = p.positionalArguments();
        const CommandContext context { p, pos, command, out, err };
        for (const auto &[name, run] : kCommands)
            if (command == QLatin1String(name)) return run(context);
        // Reached only after a successful parse, so with an unknown command and an unknown option
        // together it is the option that is reported.
        throw UsageError(QStringLiteral("Unknown command \"%1\"").arg(command));
    } catch (const UsageError &e) {
        // UsageError and AdminError both derive from std::runtime_error, so their handlers must
        // stay ahead of the one for std::exception, which would otherwise take them and lose the
        // usage text and the code 2.
        err(QStringLiteral("tolvar-admin: %1\n\n%2").arg(e.message, QString::fromLatin1(kUsage)));
        return 2;
    } catch (const AdminError &e) {
        err(QStringLiteral("tolvar-admin: %1").arg(e.message()));
        return 1;
    } catch (const db::DbError &e) {
        err(QStringLiteral("tolvar-admin: %1").arg(e.message()));
        return 1;
    } catch (const std::exception &e) {
        err(QStringLiteral("tolvar-admin: %1").arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }
    return 0;
}

} // namespace admin
