#include "programs/tolvar-admin/admin.h"

#include "platform/db/dberror.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

namespace admin {

namespace {

const char kUsage[] =
    "Usage: tolvar-admin COMMAND ...\n"
    "\n"
    "Databases are a bare path (embedded engine) or host[/port]:path (server).\n"
    "\n"
    "  create KIND DATABASE             make a database of KIND common, company or updates\n"
    "                                   from the schema scripts, in file order\n"
    "  create-user DATABASE USER [--roles R1,R2]\n"
    "                                   make a database user on the server of DATABASE and\n"
    "                                   grant it roles in DATABASE\n"
    "  grant DATABASE USER R1[,R2]      grant roles to a user name in DATABASE\n"
    "  add-user DATABASE USER --code C [--first-name N] [--last-name N] [--email E]\n"
    "           [--admin] [--full-access] [--own-employee]\n"
    "                                   add or update the user's row in the common DATABASE\n"
    "  register-company DATABASE CODE USER [--name N] [--legal-form F] [--file F]\n"
    "           [--chart ID] [--role ADMINN|ACCOUNTANT] [--reader] [--company-database DB]\n"
    "                                   register a company for a user in the common DATABASE\n"
    "                                   (and grant the role in the company database DB)\n"
    "  demo --dir DIR --ini INIFILE     make the demo installation in DIR and write INIFILE\n"
    "\n"
    "Options of every command:\n"
    "  --schema DIR                     the schema folder (default: found beside the program)\n"
    "  --sysdba-user NAME               who does the work (default SYSDBA)\n"
    "  --sysdba-password-file FILE      that user's password (else TOLVAR_SYSDBA_PASSWORD);\n"
    "                                   the embedded engine needs none\n"
    "  --password-file FILE             password of the new user of create-user (else\n"
    "                                   TOLVAR_ADMIN_PASSWORD); \"-\" reads standard input\n"
    "\n"
    "Passwords are never taken as arguments: other users of the machine could read them.\n";

class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &m) : std::runtime_error(m.toStdString()), message(m) {}
    QString message;
};

// The first line of a file, or of standard input for "-".
QString readSecret(const QString &file, const QString &what)
{
    QByteArray data;
    if (file == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            throw AdminError(QStringLiteral("Cannot read the %1 from standard input").arg(what));
        data = in.readLine();
    } else {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw AdminError(QStringLiteral("Cannot read the %1 from %2: %3").arg(what, file, f.errorString()));
        data = f.readLine();
    }
    while (data.endsWith('\n') || data.endsWith('\r'))
        data.chop(1);
    const QString secret = QString::fromUtf8(data);
    if (secret.isEmpty())
        throw AdminError(QStringLiteral("The %1 given in %2 is empty").arg(what, file == QLatin1String("-") ? QStringLiteral("standard input") : file));
    return secret;
}

QStringList splitList(const QString &text)
{
    QStringList items;
    for (const QString &s : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!s.trimmed().isEmpty())
            items << s.trimmed();
    }
    return items;
}

} // namespace

int runCommandLine(const QStringList &args, const std::function<void(const QString &)> &out,
                   const std::function<void(const QString &)> &err)
{
    for (const QString &a : args) {
        const QString name = a.section(QLatin1Char('='), 0, 0);
        if (name == QLatin1String("--password") || name == QLatin1String("--sysdba-password") || name == QLatin1String("-p")) {
            err(QStringLiteral("tolvar-admin: passwords are not taken on the command line, where other users "
                               "could read them: use TOLVAR_ADMIN_PASSWORD / TOLVAR_SYSDBA_PASSWORD or "
                               "--password-file / --sysdba-password-file (\"-\" reads standard input)"));
            return 2;
        }
    }
    if (args.isEmpty() || args.first() == QLatin1String("help") || args.first() == QLatin1String("--help")
        || args.first() == QLatin1String("-h")) {
        (args.isEmpty() ? err : out)(QString::fromLatin1(kUsage));
        return args.isEmpty() ? 2 : 0;
    }

    const QString command = args.first();
    QCommandLineParser p;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOptions({
        {QStringLiteral("schema"), QString(), QStringLiteral("dir")},
        {QStringLiteral("sysdba-user"), QString(), QStringLiteral("name"), QStringLiteral("SYSDBA")},
        {QStringLiteral("sysdba-password-file"), QString(), QStringLiteral("file")},
        {QStringLiteral("password-file"), QString(), QStringLiteral("file")},
        {QStringLiteral("roles"), QString(), QStringLiteral("list")},
        {QStringLiteral("code"), QString(), QStringLiteral("code")},
        {QStringLiteral("first-name"), QString(), QStringLiteral("name")},
        {QStringLiteral("last-name"), QString(), QStringLiteral("name")},
        {QStringLiteral("email"), QString(), QStringLiteral("address")},
        {QStringLiteral("admin"), QString()},
        {QStringLiteral("full-access"), QString()},
        {QStringLiteral("own-employee"), QString()},
        {QStringLiteral("name"), QString(), QStringLiteral("name")},
        {QStringLiteral("legal-form"), QString(), QStringLiteral("form")},
        {QStringLiteral("file"), QString(), QStringLiteral("file")},
        {QStringLiteral("chart"), QString(), QStringLiteral("id")},
        {QStringLiteral("role"), QString(), QStringLiteral("role"), QStringLiteral("ACCOUNTANT")},
        {QStringLiteral("reader"), QString()},
        {QStringLiteral("company-database"), QString(), QStringLiteral("database")},
        {QStringLiteral("dir"), QString(), QStringLiteral("dir")},
        {QStringLiteral("ini"), QString(), QStringLiteral("file")},
    });

    try {
        QStringList argv = args;
        argv.removeFirst();
        argv.prepend(QStringLiteral("tolvar-admin"));
        if (!p.parse(argv))
            throw UsageError(p.errorText());
        const QStringList pos = p.positionalArguments();
        auto needArgs = [&](int n, const char *shape) {
            if (pos.size() != n)
                throw UsageError(QStringLiteral("%1 takes %2").arg(command, QString::fromLatin1(shape)));
        };
        auto schemaDir = [&] { return p.isSet(QStringLiteral("schema")) ? p.value(QStringLiteral("schema")) : findSchemaDir(); };
        auto sysdba = [&] {
            Login l;
            l.user = p.value(QStringLiteral("sysdba-user"));
            if (p.isSet(QStringLiteral("sysdba-password-file")))
                l.password = readSecret(p.value(QStringLiteral("sysdba-password-file")), QStringLiteral("SYSDBA password"));
            else
                l.password = qEnvironmentVariable("TOLVAR_SYSDBA_PASSWORD");
            return l;
        };

        if (command == QLatin1String("create")) {
            needArgs(2, "KIND DATABASE");
            DatabaseKind kind;
            if (!parseKind(pos[0], &kind))
                throw UsageError(QStringLiteral("Unknown kind \"%1\": common, company or updates").arg(pos[0]));
            createDatabase(kind, pos[1], sysdba(), schemaDir());
            out(QStringLiteral("Made the %1 database %2").arg(kindName(kind), normalizeDatabaseName(pos[1])));
        } else if (command == QLatin1String("create-user")) {
            needArgs(2, "DATABASE USER");
            QString password;
            if (p.isSet(QStringLiteral("password-file")))
                password = readSecret(p.value(QStringLiteral("password-file")), QStringLiteral("password"));
            else
                password = qEnvironmentVariable("TOLVAR_ADMIN_PASSWORD");
            if (password.isEmpty())
                throw AdminError(QStringLiteral("No password for the new user: set TOLVAR_ADMIN_PASSWORD or give "
                                                "--password-file FILE (\"-\" reads standard input)"));
            const Login login = sysdba();
            createUser(pos[0], login, pos[1], password);
            out(QStringLiteral("Made the database user %1").arg(pos[1].toUpper()));
            const QStringList roles = splitList(p.value(QStringLiteral("roles")));
            if (!roles.isEmpty()) {
                grantRoles(pos[0], login, pos[1], roles);
                out(QStringLiteral("Granted %1 to %2 in %3").arg(roles.join(QStringLiteral(", ")), pos[1].toUpper(), pos[0]));
            }
        } else if (command == QLatin1String("grant")) {
            needArgs(3, "DATABASE USER ROLES");
            const QStringList roles = splitList(pos[2]);
            if (roles.isEmpty())
                throw UsageError(QStringLiteral("No roles given"));
            grantRoles(pos[0], sysdba(), pos[1], roles);
            out(QStringLiteral("Granted %1 to %2 in %3").arg(roles.join(QStringLiteral(", ")), pos[1].toUpper(), pos[0]));
        } else if (command == QLatin1String("add-user")) {
            needArgs(2, "DATABASE USER");
            if (!p.isSet(QStringLiteral("code")))
                throw UsageError(QStringLiteral("add-user needs --code"));
            User u;
            u.code = p.value(QStringLiteral("code"));
            u.sysName = pos[1];
            u.firstName = p.value(QStringLiteral("first-name"));
            u.lastName = p.value(QStringLiteral("last-name"));
            u.email = p.value(QStringLiteral("email"));
            u.isAdmin = p.isSet(QStringLiteral("admin"));
            u.fullAccess = p.isSet(QStringLiteral("full-access"));
            u.ownEmployee = p.isSet(QStringLiteral("own-employee"));
            addUser(pos[0], sysdba(), u);
            out(QStringLiteral("User %1 (%2) is in %3").arg(pos[1].toUpper(), u.code, pos[0]));
        } else if (command == QLatin1String("register-company")) {
            needArgs(3, "DATABASE CODE USER");
            Company c;
            c.code = pos[1];
            c.name = p.value(QStringLiteral("name"));
            c.legalForm = p.value(QStringLiteral("legal-form"));
            c.fileName = p.value(QStringLiteral("file"));
            c.chartId = p.value(QStringLiteral("chart"));
            const QString role = p.value(QStringLiteral("role"));
            const bool reader = p.isSet(QStringLiteral("reader"));
            const Login login = sysdba();
            registerCompany(pos[0], login, c, pos[2], role, reader);
            out(QStringLiteral("Company %1 is registered for %2 under role %3%4")
                    .arg(c.code, pos[2].toUpper(), role.toUpper(), reader ? QStringLiteral(" as a reader") : QString()));
            if (p.isSet(QStringLiteral("company-database"))) {
                grantRoles(p.value(QStringLiteral("company-database")), login, pos[2], {role});
                out(QStringLiteral("Granted %1 to %2 in %3").arg(role.toUpper(), pos[2].toUpper(), p.value(QStringLiteral("company-database"))));
            }
        } else if (command == QLatin1String("demo")) {
            needArgs(0, "--dir DIR --ini INIFILE");
            if (!p.isSet(QStringLiteral("dir")) || !p.isSet(QStringLiteral("ini")))
                throw UsageError(QStringLiteral("demo needs --dir DIR and --ini INIFILE"));
            const DemoResult r = makeDemo(p.value(QStringLiteral("dir")), p.value(QStringLiteral("ini")), schemaDir());
            for (const QString &l : r.lines)
                out(l);
        } else {
            throw UsageError(QStringLiteral("Unknown command \"%1\"").arg(command));
        }
    } catch (const UsageError &e) {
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
